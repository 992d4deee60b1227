// TRS motion items, layer motion lists, layer lists and display motions.
#include "writer/trs_motion_writer.h"

#include <xsi/mixer.h>

#include "writer/motion_writer.h"
#include "xe/cstring_ex.h"
#include "xe/export_options.h"
#include "xe/xe_node.h"

namespace XSItoZQR {

using namespace xsiexp;

namespace {

// Bits of outputNodeMotion: R* for the top node, C* for the others.
constexpr unsigned kRootTranslation = 0x1u, kRootRotation = 0x2u, kRootScaling = 0x4u;
constexpr unsigned kChildTranslation = 0x8u, kChildRotation = 0x10u, kChildScaling = 0x20u;

// Without export options no bit is set, so only cameras and lights still get channels.
unsigned NodeBits() { return CurrentExportOptions ? static_cast<unsigned>(CurrentExportOptions->outputNodeMotion) : 0u; }

}  // namespace

// Key type 0 selects sampled keys. The channels read this flag through a pointer, so it applies to
// all three.
TRSMotion::TRSMotion(XENode* node) : XETRSMotion(node), ZQRHandle(ZQM_TRSMOTION) {
  SetSampled(CurrentExportOptions && CurrentExportOptions->nodeMotionKeyType == 0);
}

// Does nothing if the channel exists. A camera or light gets translation whatever the option says;
// other nodes need the bit for their place in the tree. With bits 0x8, a child gets the channel
// and the top node does not.
void TRSMotion::CreateTranslationChannel() {
  if (translation_) return;
  const unsigned bits = NodeBits();
  if (!(cameraOrLight_ || (IsRoot() ? bits & kRootTranslation : bits & kChildTranslation))) return;
  translation_ = new Vector3Anim(L"posx", L"posy", L"posz");
  translation_->SetDefaultValuesFrom(node_->Translation());
  translation_->SetSampledFrom(&sampled_);
}

// Follows the same rules as translation, with its own bits, and also turns on degree conversion
// for the values.
void TRSMotion::CreateRotationChannel() {
  if (rotation_) return;
  const unsigned bits = NodeBits();
  if (!(cameraOrLight_ || (IsRoot() ? bits & kRootRotation : bits & kChildRotation))) return;
  rotation_ = new Vector3Anim(L"rotx", L"roty", L"rotz");
  rotation_->SetDefaultValuesFrom(node_->Rotation());
  rotation_->SetSampledFrom(&sampled_);
  rotation_->SetConvertDegrees(true);
}

// Cameras and lights never get a scaling channel, even when the scaling bits are set.
void TRSMotion::CreateScalingChannel() {
  if (scaling_ || cameraOrLight_) return;
  const unsigned bits = NodeBits();
  if (!(IsRoot() ? bits & kRootScaling : bits & kChildScaling)) return;
  scaling_ = new Vector3Anim(L"sclx", L"scly", L"sclz");
  scaling_->SetDefaultValuesFrom(node_->Scaling());
  scaling_->SetSampledFrom(&sampled_);
}

void TRSMotion::Output() {
  // The base class has to run first, because the test for remaining animation and the key handles
  // linked below depend on its result.
  XETRSMotion::Output();
  if (!IsAnimated()) return;
  CreateHandle(1, ZQM_TRSMOTION);
  // Members and channels are paired by position, so both arrays must keep the same order. A
  // channel that was not created is skipped.
  const uint32_t members[3] = {ZQM_TRANSLATION, ZQM_ROTATION, ZQM_SCALE};
  XEVector3Anim* channels[3] = {translation_, rotation_, scaling_};
  for (int i = 0; i < 3; ++i)
    if (channels[i])
      zqSetValueDataHandleX3(&handle_, 0, members[i], static_cast<Vector3Anim*>(channels[i])->GetKeyHandles());
}

// ---- layer motions

XETRSMotion* TRSMotionArray::NewMotion(XENode* node, const XSI::CRefArray& clips, double start, int frameCount) {
  auto* motion = new TRSMotion(node);
  motion->ReadClips(clips, start, frameCount);
  return motion;
}

void TRSMotionArray::Output() {
  // The list starts empty and grows by appending, because a motion without keys has no valid item
  // and is left out. If the middle one of layers 0, 1 and 2 is still, the list holds two items
  // with IDs 0 and 2, so readers must go by ID and not by position.
  zqInitHandle(&handle_, ZQM_TRSMOTION);
  for (int i = 0; i < GetCount(); ++i) {
    auto* motion = static_cast<TRSMotion*>(GetAt(i));
    if (!motion) continue;
    motion->Output();
    ZQR_HANDLE* item = motion->GetHandle();
    if (!zqIsValidHandle(item)) continue;
    // The ID is set while the item still stands alone, where its position is known to be 0.
    zqSetValueSint32(item, 0, ZQM_ID, LayerOf(i));
    zqAppendHandle(&handle_, item);
  }
}

// ---- layers

void TRSMotionLayer::CreateChildren() {
  // A repeated call replaces the weight motion, so pointers to the earlier one become invalid.
  // Deleting null on the first call does nothing.
  delete weight_;
  weight_ = new Motion(2);
}

XEMotion* TRSMotionLayer::NewWeightMotion() const { return new Motion(2); }

void TRSMotionLayer::Output() {
  // Weight keys are written without reduction, whatever the optimize option says.
  if (weight_) weight_->OutputKeys(false);
}

ZQR_HANDLE* TRSMotionLayer::WeightItem() {
  // The static cast relies on weights being created as Motion, which both CreateChildren and
  // NewWeightMotion do.
  auto* weight = static_cast<Motion*>(weight_);
  return weight && zqIsValidHandle(weight->GetHandle()) ? weight->GetHandle() : nullptr;
}

void TRSMotionLayerArray::Output() {
  const int n = GetCount();
  if (n < 1) return;
  zqCreateHandle(&handle_, n, ZQM_TRSMOTIONLAYER);
  for (int i = 0; i < n; ++i) {
    auto* layer = static_cast<TRSMotionLayer*>(GetAt(i));
    // Must run before WeightItem below, since it writes the key list that WeightItem returns.
    layer->Output();
    std::string name = CStringToMultiByte(XSI::SIObject(layer->GetTrack()).GetName());
    zqSetValueString(&handle_, i, ZQM_NAME, name.c_str());
    zqSetValueFloat(&handle_, i, ZQM_MINFRAME, static_cast<float>(layer->GetStartFrame()));
    zqSetValueFloat(&handle_, i, ZQM_MAXFRAME, static_cast<float>(layer->GetEndFrame()));
    // A single clip with a constant weight leaves the layer without one.
    if (ZQR_HANDLE* weight = layer->WeightItem()) zqSetValueDataHandle(&handle_, i, ZQM_WEIGHT, weight);
  }
}

// ---- display

void DisplayMotion::CreateChildren() {
  // As with layer weights, calling this again discards the earlier motion and its key list.
  delete motion_;
  motion_ = new Motion(2);
}

ZQR_HANDLE* DisplayMotion::GetKeyHandle() { return motion_ ? static_cast<Motion*>(motion_)->GetHandle() : nullptr; }

}  // namespace XSItoZQR
