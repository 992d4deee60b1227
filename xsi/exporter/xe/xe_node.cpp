// Building, reading and sampling a node tree; transforms and rest transforms.
#include "xe/xe_node.h"

#include "progress.h"
#include "xe/chain.h"
#include "xe/export_options.h"
#include "xe/motion_layer.h"
#include "xe/trs_motion.h"
#include "xe/xe_object.h"
#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

// Builds a tree of nodes from the host's objects and then reads and samples it. NewChild
// constructs a node and runs Build, which reads the transform, creates the part its kind calls for
// and recurses into the children. Read comes after, creates the motions and passes the animated
// and sampled flags up to the parents; Sample and SampleLayer rely on the animated flag to skip
// still subtrees, so they must follow Read. The nodes of a chain share one chain info, made by the
// root and handed down from parent to child.
XENode::XENode(XEObject* owner) : XENodeInfo(*owner->GetRef()) {
  Initialize();
  owner_ = owner;
}

XENode::XENode(XEObject* owner, const CRef& ref, XENode* parent) : XENodeInfo(ref) {
  Initialize();
  owner_ = owner;
  parent_ = parent;
  ProgressSetText(std::string("get node >> ") + GetName() + "...");
  ProgressAddRange(ProgressGetRange() + 2);
}

XENode::~XENode() {
  delete payload_;
  delete trsMotion_;
  delete layerMotions_;
  delete displayMotion_;
  // The chain root owns the information its bones and effector share.
  if (kind_ == kKindChainRoot) delete chainInfo_;
}

// Clears owner_ too, so the constructors store the owner only after it.
void XENode::Initialize() {
  for (int i = 0; i < 3; ++i) {
    restTranslation_[i] = restRotation_[i] = restScaling_[i] = 0.0;
    translation_[i] = rotation_[i] = scaling_[i] = 0.0;
  }
  kind_ = 0;
  owner_ = nullptr;
  payload_ = nullptr;
  trsMotion_ = nullptr;
  layerMotions_ = nullptr;
  displayMotion_ = nullptr;
  inheritsTranslation_ = inheritsRotation_ = inheritsScaling_ = keepsParentRotation_ = false;
  rotationOrder_ = 0;
  skipCurveLists_ = false;
}

XENode* XENode::NewChild(XEObject* owner, const CRef& ref, XENode* parent) {
  XENode* child = new XENode(owner, ref, parent);
  child->Build();
  return child;
}

void XENode::CreateChainRoot() {
  ComputeRestTransform();
  auto* info = new XEChainInfo;
  info->Read(ref_, owner_->GetCounter());
  // Set before Build reaches the children, since bones and effectors take this pointer from their
  // parent.
  chainInfo_ = info;
  payload_ = new XEChainRoot(this, ref_);
}

void XENode::CreateJoint() {
  ComputeRestTransform();
  // The pointer travels link by link; a bone whose parent has none gets no payload, and
  // ApplyChainRules then leaves it alone.
  if (parent_) chainInfo_ = parent_->ChainInfo();
  if (chainInfo_) payload_ = new XEJoint(ref_);
}

void XENode::CreateEffector() {
  ComputeRestTransform();
  if (parent_) chainInfo_ = parent_->ChainInfo();
  if (chainInfo_) payload_ = new XEEffector(ref_);
}

// Overrides values that ReadTransform stored, so it must run later. The rest values are already
// set by then and stay untouched.
void XENode::ApplyChainRules() {
  if (!chainInfo_) return;
  const bool solved = chainInfo_->IsSIIK() && chainInfo_->HasEffectorUnderRoot();
  if (kind_ == kKindChainBone) {
    // The roll as the host gives it.
    if (solved) rotation_[0] = static_cast<double>(ChainBone(ref_).GetJoint().GetParameter(L"roll").GetValue());
  } else if (kind_ == kKindChainEffector) {
    // Set whether or not the chain is solved; only the global translation and the zeroed rotation
    // below depend on that.
    inheritsRotation_ = keepsParentRotation_ = chainInfo_->GetEffectorOrientation();
    if (solved) {
      GetGlobalTranslation(translation_[0], translation_[1], translation_[2], kCurrentTime);
      if (chainInfo_->GetEffectorOrientation()) rotation_[0] = rotation_[1] = rotation_[2] = 0.0;
    }
  }
}

void XENode::Build() {
  rotationOrder_ = GetRotationOrder(kCurrentTime);
  // Indices follow the order of building, parent before children: counting from 0, a root's first
  // child is 1, that child's child 2 and the root's second child 3.
  SetIndex(owner_->GetCounter());
  owner_->IncrementCounter();
  kind_ = GetKind(nullptr);
  // Must precede the switch: it gives the rest values a fallback that ComputeRestTransform may
  // replace, and the chain rules overwrite parts of what it stores.
  ReadTransform();
  switch (kind_) {
    case kKindMesh:
      ProgressAddRange(ProgressGetRange() + 200);
      CreateModel();
      break;
    case kKindChainRoot: CreateChainRoot(); break;
    case kKindChainBone:
      CreateJoint();
      ApplyChainRules();
      break;
    case kKindChainEffector:
      CreateEffector();
      ApplyChainRules();
      break;
    case kKindCamera: CreateCamera(); break;
    case kKindLight: CreateLight(); break;
    case kKindInstance: CreateInstance(); break;
    default: {
      CString type = SIObject(ref_).GetType();
      if (type == siCrvListPrimType || type == siNullPrimType) ComputeRestTransform();
      break;
    }
  }
  CRefArray children = GetExportChildren();
  long n = children.GetCount();
  if (n > 0) firstChild_ = NewChild(owner_, children[0], this);
  if (n > 1) {
    further_.reserve(n - 1);
    for (long i = 1; i < n; ++i) further_.push_back(NewChild(owner_, children[i], this));
  }
}

void XENode::ReadTransform() {
  KinematicState local = X3DObject(ref_).GetKinematics().GetLocal();
  inheritsTranslation_ = static_cast<bool>(local.GetParameterValue(L"cnspos"));
  inheritsRotation_ = static_cast<bool>(local.GetParameterValue(L"cnsori"));
  inheritsScaling_ = static_cast<bool>(local.GetParameterValue(L"cnsscl"));
  keepsParentRotation_ = inheritsRotation_;
  GetLocalTranslation(translation_[0], translation_[1], translation_[2], kCurrentTime);
  GetLocalRotation(rotation_[0], rotation_[1], rotation_[2], kCurrentTime);
  // The local scaling is used only if the node inherits its parent's; otherwise the global one is
  // stored.
  if (inheritsScaling_)
    GetLocalScaling(scaling_[0], scaling_[1], scaling_[2], kCurrentTime);
  else
    GetGlobalScaling(scaling_[0], scaling_[1], scaling_[2], kCurrentTime);
  for (int i = 0; i < 3; ++i) {
    restTranslation_[i] = translation_[i];
    restRotation_[i] = rotation_[i];
    restScaling_[i] = scaling_[i];
  }
}

// Works out the rest pose relative to the parent from the static states. Without a parent or a
// static state of its own the node returns early and keeps the current values copied by
// ReadTransform.
void XENode::ComputeRestTransform() {
  if (!parent_) return;
  X3DObject self(ref_);
  if (!self.HasStaticKinematicState()) return;
  MATH::CTransformation t1 = self.GetStaticKinematicState().GetTransform();
  X3DObject parent(*parent_->GetRef());
  MATH::CTransformation t2 = parent.HasStaticKinematicState() ? parent.GetStaticKinematicState().GetTransform()
                                                               : parent_->GetGlobalTransform(kCurrentTime);
  MATH::CVector3 p1 = t1.GetTranslation(), p2 = t2.GetTranslation();
  MATH::CVector3 s1 = t1.GetScaling(), s2 = t2.GetScaling();
  MATH::CMatrix3 r1 = t1.GetRotationMatrix3();
  MATH::CMatrix3 inv = t2.GetRotationMatrix3();
  inv.InvertInPlace();
  MATH::CMatrix3 m = r1;
  m.MulInPlace(inv);

  const double dp[3] = {p1.GetX() - p2.GetX(), p1.GetY() - p2.GetY(), p1.GetZ() - p2.GetZ()};
  const double ds[3] = {s1.GetX() - s2.GetX(), s1.GetY() - s2.GetY(), s1.GetZ() - s2.GetZ()};
  for (short j = 0; j < 3; ++j) {
    restTranslation_[j] = dp[0] * inv.GetValue(0, j) + dp[1] * inv.GetValue(1, j) + dp[2] * inv.GetValue(2, j);
    // The scaling is the difference turned into the parent's axes, plus 1: with an unrotated
    // parent, 2.0 against 1.5 gives 1.5, and equal scalings give 1.
    restScaling_[j] = ds[0] * inv.GetValue(0, j) + ds[1] * inv.GetValue(1, j) + ds[2] * inv.GetValue(2, j) + 1.0;
  }
  // Order 0 is taken through a quaternion as XYZ angles; other orders are split from the matrix
  // itself.
  int order = GetLocalTransform(kCurrentTime).GetRotationOrder();
  if (order == 0) {
    m.GetQuaternion().GetRotation().GetXYZAngles(restRotation_[0], restRotation_[1], restRotation_[2]);
  } else {
    MatrixToEuler(m.Data(), order, restRotation_[0], restRotation_[1], restRotation_[2]);
  }
}

CRefArray XENode::GetExportChildren() const {
  CRefArray all = X3DObject(ref_).GetChildren(), kept;
  for (long i = 0; i < all.GetCount(); ++i) {
    CString type = SIObject(all[i]).GetType();
    if (type == siTxtSupportType) continue;
    if (type == siCrvListPrimType && skipCurveLists_) continue;
    kept.Add(all[i]);
  }
  return kept;
}

void XENode::Read() {
  CreateTRSMotion();
  if (auto* layers = dynamic_cast<XETRSMotionArray*>(layerMotions_)) {
    Model model = ProjectItem(ref_).GetModel();
    CRefArray tracks = model.GetMixer().GetTracks();
    for (long i = 0; i < tracks.GetCount(); ++i) {
      Track track(tracks[i]);
      if (static_cast<bool>(track.GetParameterValue(L"mute")) || track.GetClips().GetCount() == 0) continue;
      layers->AddLayerMotion(this, owner_->GetMotionLayer(tracks[i]));
    }
    if (layers->IsAnyAnimated()) SetAnimated(true);
    if (layers->IsAnySampled()) SetSampled(true);
  }
  if (trsMotion_) {
    trsMotion_->Read();
    if (trsMotion_->IsAnimated()) SetAnimated(true);
    if (trsMotion_->IsSampled()) SetSampled(true);
  }
  if (displayMotion_) {
    displayMotion_->Read();
    if (displayMotion_->IsAnimated()) SetAnimated(true);
  }
  // A flag set on a part also marks this node and, as reading returns up the tree, its ancestors.
  // Sample checks a child before entering it, so one animated leaf must mark the whole path down
  // to it.
  auto readPart = [this](XEBase* part) {
    if (!part) return;
    part->Read();
    if (part->IsAnimated()) SetAnimated(true);
    if (part->IsSampled()) SetSampled(true);
  };
  readPart(payload_);
  readPart(firstChild_);
  for (XENodeInfo* child : further_) readPart(child);
  ProgressStep();
}

void XENode::Sample(int frameIndex, double frame) {
  if (trsMotion_ && trsMotion_->IsAnimated()) trsMotion_->Sample(frameIndex, frame);
  if (payload_ && payload_->IsAnimated()) payload_->Sample(frameIndex, frame);
  if (firstChild_ && firstChild_->IsAnimated()) firstChild_->Sample(frameIndex, frame);
  for (XENodeInfo* child : further_)
    if (child->IsAnimated()) child->Sample(frameIndex, frame);
}

// Tests only the layers for its own part, so a node without animated layers still passes the call
// on to its children.
void XENode::SampleLayer(int frameIndex, double frame, int layer) {
  if (auto* layers = dynamic_cast<XETRSMotionArray*>(layerMotions_); layers && layers->IsAnyAnimated())
    layers->SampleLayer(frameIndex, frame, layer);
  // The cast holds because Build fills both child members from NewChild, which makes XENode
  // objects.
  auto sampleChild = [&](XENodeInfo* child) {
    if (child && child->IsAnimated()) static_cast<XENode*>(child)->SampleLayer(frameIndex, frame, layer);
  };
  sampleChild(firstChild_);
  for (XENodeInfo* child : further_) sampleChild(child);
}

}  // namespace xsiexp
