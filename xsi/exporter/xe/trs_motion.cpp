// Channels, clip keys, chain rules and sampling of TRS motions; display
// motions.
#include "xe/trs_motion.h"

#include "xe/camera_light.h"
#include "xe/chain.h"
#include "xe/export_options.h"
#include "xe/motion_layer.h"
#include "xe/xe_node.h"

namespace xsiexp {

using namespace XSI;

// Builds a node's transform keys and writes them out. Construction classifies the node, which
// needs a non-null node and settles whether rotation and scaling channels are wanted. Keys then
// come either from the node's own parameters or from a layer's clips, and both routes end in
// PrepareSampling, which applies the chain rules and reserves frames for baking. Sample fills
// those frames one at a time, and Output follows. The layer array finds its motions through a
// parallel list of layer indices, and visibility keys are handled by a small separate motion.
XETRSMotion::XETRSMotion(XENode* node) : XEBase(*node->GetRef()), node_(node) { Classify(); }

XETRSMotion::~XETRSMotion() {
  delete translation_;
  delete rotation_;
  delete scaling_;
}

int XETRSMotion::GetCount() const {
  int n = 0;
  for (const XEVector3Anim* c : {translation_, rotation_, scaling_})
    if (c) n += c->GetTotalKeyCount();
  return n;
}

bool XETRSMotion::IsRoot() const { return node_->Parent() == nullptr; }

// Runs from the constructor, so an override in a derived class is not reached there.
// cameraOrLight_ suppresses the scaling channel and noRotation_ the rotation channel.
void XETRSMotion::Classify() {
  CString type = SIObject(ref_).GetType();
  if (type == siLightPrimType || type == siSpotInterestType) {
    cameraOrLight_ = true;
    if (static_cast<int>(X3DObject(ref_).GetActivePrimitive().GetParameterValue(L"Type")) == 2) noRotation_ = true;
  } else if (type == siCameraInterestType) {
    cameraOrLight_ = true;
    noRotation_ = true;
  } else if (type == siCameraPrimType) {
    cameraOrLight_ = true;
    // A payload that is not an XECamera gives null, and the camera keeps its rotation. The payload
    // therefore has to be attached before the motion is constructed.
    auto* camera = dynamic_cast<const XECamera*>(node_->GetPayload());
    if (camera && camera->HasTarget()) noRotation_ = true;
  }
}

// Only raises flags, so one still channel does not undo what another has set.
void XETRSMotion::TakeFlags(const XEVector3Anim* channel) {
  if (channel->IsAnyAnimated()) SetAnimated(true);
  if (channel->IsAnySampled()) SetSampled(true);
}

// The Create functions are virtual and do nothing in this class, so a channel still null
// afterwards means it is not exported.
void XETRSMotion::ReadChannels() {
  X3DObject object(ref_);
  CreateTranslationChannel();
  if (translation_) {
    translation_->ReadNodeParameters(object);
    TakeFlags(translation_);
  }
  if (!noRotation_) {
    CreateRotationChannel();
    if (rotation_) {
      const XEChainInfo* chain = node_->ChainInfo();
      if (ref_.GetClassID() == siChainBoneID && chain && chain->IsSIIK()) {
        // The solver drives the bone: only its roll is kept, as the X angle.
        rotation_->SetName(0, L"roll");
        XEMotion* roll = rotation_->Channel(0);
        roll->ReadParameter(ChainBone(ref_).GetJoint().GetParameter(L"roll"));
        // The roll was read straight into one component, bypassing ReadNodeParameters, so the
        // vector's flag is set by hand for TakeFlags to find.
        rotation_->SetAnyAnimated(roll->IsAnimated());
      } else {
        rotation_->ReadNodeParameters(object);
      }
      TakeFlags(rotation_);
    }
  }
  if (!cameraOrLight_) {
    CreateScalingChannel();
    if (scaling_) {
      scaling_->ReadNodeParameters(object);
      TakeFlags(scaling_);
    }
  }
}

// Reserves frameCount keys for Sample to fill and hands the channel the address of this motion's
// sampled flag.
void XETRSMotion::Bake(XEVector3Anim* channel, int frameCount) {
  if (!channel) return;
  channel->SetKeyCount(frameCount);
  SetSampled(true);
  channel->SetSampledFrom(&sampled_);
}

void XETRSMotion::ClearAll() {
  for (XEVector3Anim* c : {translation_, rotation_, scaling_})
    if (c) c->Clear();
}

// Must run after the keys are read and before Sample, which skips channels without keys. The order
// of the tests matters: an effector reaches the last chain case only when neither special chain
// form applies.
void XETRSMotion::PrepareSampling(int frameCount) {
  const XEChainInfo* chain = node_->ChainInfo();
  const siClassID id = ref_.GetClassID();
  if (id == siChainBoneID && chain && chain->IsSIIK()) {
    if (translation_) translation_->Clear();
    if (rotation_) {
      // Y and Z go because the solver supplies them; roll keeps its curve keys unless the node
      // bakes.
      if (XEMotion* y = rotation_->Channel(1)) y->Clear();
      if (XEMotion* z = rotation_->Channel(2)) z->Clear();
      XEMotion* roll = rotation_->Channel(0);
      if (roll && bake_) {
        roll->SetKeyCount(frameCount);
        SetSampled(true);
        roll->SetSampledFrom(&sampled_);
      }
    }
    return;
  }
  if (id == siChainBoneID) {
    // Outside that solver a bone's rotation is baked even when bake_ is off; the other channels
    // still follow bake_.
    Bake(rotation_, frameCount);
  } else if (id == siChainEffectorID && chain && chain->IsSIIK()) {
    globalTranslation_ = true;
    if (chain->GetEffectorOrientation()) {
      delete rotation_;
      // Nulled so that the baking loop below, Sample and the destructor pass over it.
      rotation_ = nullptr;
    }
  } else if (id == siChainEffectorID && chain && chain->HasEffectorUnderJoint()) {
    // The chain's own solution places it: no keys of its own.
    ClearAll();
    bake_ = false;
    return;
  } else if (id == siChainEffectorID) {
    // Any other effector, including one without chain info, is baked on all its channels.
    bake_ = true;
  }
  if (bake_)
    for (XEVector3Anim* c : {translation_, rotation_, scaling_}) Bake(c, frameCount);
}

void XETRSMotion::Read() {
  ReadChannels();
  PrepareSampling(playControl_.frameCount);
}

void XETRSMotion::ReadClips(const CRefArray& clips, double start, int frameCount) {
  // Keys come first because a second clip on one component switches bake_ on, and PrepareSampling
  // acts on that.
  ReadClipKeys(clips, start, frameCount);
  PrepareSampling(frameCount);
}

void XETRSMotion::ReadClipKeys(const CRefArray& clips, double start, int frameCount) {
  // The channels a node's own read would make; their keys come from the
  // clips instead.
  CreateTranslationChannel();
  if (!noRotation_) CreateRotationChannel();
  if (!cameraOrLight_) CreateScalingChannel();

  const CString own = SIObject(ref_).GetName();
  for (long c = 0; c < clips.GetCount(); ++c) {
    CValueArray args;
    args.Add(CValue(SIObject(clips[c]).GetFullName() + L".ActionClip"));
    args.Add(CValue(true));
    CValue result;
    Application().ExecuteCommand(L"EnumElements", args, result);
    CRefArray elements = result;
    ActionSource source;
    // The first ActionSource found is used; a clip without one contributes nothing.
    for (long e = 0; e < elements.GetCount(); ++e)
      if (elements[e].GetClassIDName() == L"ActionSource") {
        source = ActionSource(elements[e]);
        break;
      }
    if (!source.IsValid()) continue;
    CRefArray items = source.GetItems();
    for (long i = 0; i < items.GetCount(); ++i) {
      AnimationSourceItem item(items[i]);
      if (!item.GetIsActive()) continue;
      // Compared over the node's name only: "arm" also takes "arm2.posx".
      const CString targetText = item.GetTarget();
      const std::wstring& target = targetText.Wide();
      if (target.compare(0, own.Wide().size(), own.Wide()) != 0) continue;
      // The text after the last dot names the component: a target ending in ".local.posx" gives
      // "posx", which is compared with each channel's component names.
      size_t dot = target.rfind(L'.');
      if (dot == std::wstring::npos) continue;
      CString parameter(target.substr(dot + 1));
      FCurve curve(item.GetSource());
      const double* current[3] = {node_->Translation(), node_->Rotation(), node_->Scaling()};
      XEVector3Anim* channels[3] = {translation_, rotation_, scaling_};
      for (int k = 0; k < 3; ++k) {
        if (!channels[k]) continue;
        for (int j = 0; j < 3; ++j)
          ReadClipCurve(parameter, channels[k]->Name(j), channels[k]->Channel(j), curve, current[k][j], start,
                        frameCount);
      }
    }
  }
}

void XETRSMotion::ReadClipCurve(const CString& parameterName, const CString& componentName, XEMotion* component,
                                const FCurve& curve, double defaultValue, double start, int frameCount) {
  if (!component || parameterName != componentName) return;
  // Two clips cannot share one key list, so the curve is not read here. PrepareSampling later
  // reserves frames under the chain rules, and Sample supplies the values.
  if (component->GetCount() > 0 && !bake_) {
    // A second clip on the same component: the layer bakes.
    bake_ = true;
    return;
  }
  component->SetDefaultValue(defaultValue);
  component->ReadFCurve(curve);
  // A sampled component takes one key per frame of the layer, not of the
  // scene: keys past the layer would stay at frame 0 with value 0.
  if (!bake_ && component->IsSampled() && component->GetCount() > 0) component->SetKeyCount(frameCount);
  // Once baking is on, the curve's own keys are dropped for one slot per layer frame.
  if (bake_) {
    component->Clear();
    component->SetKeyCount(frameCount);
    SetSampled(true);
    component->SetSampledFrom(&sampled_);
  } else {
    // Clip frames count from 1: in a layer starting at frame 11, a key at frame 1 moves by 10 to
    // frame 11.
    component->AddToFrames(static_cast<float>(start - 1.0));
  }
  if (component->IsAnimated()) SetAnimated(true);
}

void XETRSMotion::Sample(int frameIndex, double frame) {
  double x, y, z;
  // Channels emptied by the chain rules have no keys and are left alone.
  if (translation_ && translation_->GetTotalKeyCount() != 0) {
    if (globalTranslation_)
      node_->GetGlobalTranslation(x, y, z, frame);
    else
      node_->GetLocalTranslation(x, y, z, frame);
    translation_->SampleValues(frameIndex, frame, x, y, z);
  }
  if (rotation_ && rotation_->GetTotalKeyCount() != 0) {
    node_->GetLocalRotation(x, y, z, frame);
    if (rotation_->IsConvertDegrees()) {
      // The angles come in radians already.
      rotation_->SetConvertDegrees(false);
      rotation_->SampleValues(frameIndex, frame, x, y, z);
      // Put back so that the next frame takes this branch again; otherwise later frames would be
      // handed degrees, mixing units within one channel.
      rotation_->SetConvertDegrees(true);
    } else {
      // Without conversion in the channel the caller's side supplies degrees, so pi / 2 is passed
      // as 90.
      rotation_->SampleValues(frameIndex, frame, x * kRadiansToDegrees, y * kRadiansToDegrees, z * kRadiansToDegrees);
    }
  }
  if (scaling_ && scaling_->GetTotalKeyCount() != 0) {
    // A node that does not inherit scaling is sampled with its global scaling instead of its local
    // one.
    if (node_->InheritsScaling())
      node_->GetLocalScaling(x, y, z, frame);
    else
      node_->GetGlobalScaling(x, y, z, frame);
    scaling_->SampleValues(frameIndex, frame, x, y, z);
  }
}

void XETRSMotion::Output() {
  // Without export options, keys are written unreduced.
  const bool reduce = CurrentExportOptions && CurrentExportOptions->nodeMotOptimize == 1;
  for (XEVector3Anim* c : {translation_, rotation_, scaling_})
    if (c) c->OutputKeys(reduce);
}

void XETRSMotion::UpdateKeyRange() {
  for (const XEVector3Anim* c : {translation_, rotation_, scaling_})
    if (c)
      for (int j = 0; j < 3; ++j) UpdateKeyRangeOf(c->Channel(j));
}

// Widens the range and does not shrink it: components with keys 5 to 40 and 1 to 20 give 1 to 40.
// Empty components are skipped, so they cannot pull the start to 0.
void XETRSMotion::UpdateKeyRangeOf(const XEMotion* component) {
  if (!component || component->GetCount() <= 0) return;
  double first = component->GetFirstKeyFrame(), last = component->GetLastKeyFrame();
  if (!firstKey_ || first < *firstKey_) firstKey_ = first;
  if (!lastKey_ || last > *lastKey_) lastKey_ = last;
}

// ---- layer motions

int XETRSMotionArray::AddLayerMotion(XENode* node, XETRSMotionLayer* layer) {
  if (!layer) return -1;
  int index = GetCount();
  // A fractional duration is cut, so 24.9 frames reserve 24.
  XETRSMotion* motion =
      NewMotion(node, Track(layer->GetTrack()).GetClips(), layer->GetStartFrame(), static_cast<int>(layer->GetDuration()));
  Add(motion);
  // Pushed together with Add, since SampleLayer uses the same index for both lists.
  layers_.push_back(layer->GetIndex());
  return index;
}

// Virtual so that an array can supply a derived motion; XETRSMotion's own Create functions make no
// channels.
XETRSMotion* XETRSMotionArray::NewMotion(XENode* node, const CRefArray& clips, double start, int frameCount) {
  auto* motion = new XETRSMotion(node);
  motion->ReadClips(clips, start, frameCount);
  return motion;
}

void XETRSMotionArray::SampleLayer(int frameIndex, double frame, int layer) {
  for (int i = 0; i < GetCount(); ++i)
    if (layers_[i] == layer) {
      if (XEBase* motion = GetAt(i)) motion->Sample(frameIndex, frame);
      // Stops at the first motion of the layer; an unknown layer samples nothing.
      return;
    }
}

void XETRSMotionArray::ClearRotationKeys() {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* motion = static_cast<XETRSMotion*>(GetAt(i)); motion && motion->Rotation()) motion->Rotation()->Clear();
}

// ---- display motion

XEDisplayMotion::~XEDisplayMotion() { delete motion_; }

void XEDisplayMotion::Read() {
  // Gives a derived class the chance to make motion_; while it is null, there are no visibility
  // keys to read or write.
  CreateChildren();
  if (motion_) motion_->ReadItemParameter(ProjectItem(ref_), L"viewvis");
}

void XEDisplayMotion::Output() {
  if (motion_) motion_->OutputKeys(false);
}

}  // namespace xsiexp
