// What a node makes by its kind and the export switches: chain, instance,
// camera and light payloads, TRS or layer motions and display motions.
#include "writer/camera_light_writer.h"
#include "writer/chain_writer.h"
#include "writer/model_writer.h"
#include "writer/node_writer.h"
#include "writer/trs_motion_writer.h"
#include "xe/export_options.h"
#include "xe/xe_object.h"
#include "xe/xsi_helpers.h"

namespace XSItoZQR {

using namespace xsiexp;

void Node::CreateChainRoot() {
  ComputeRestTransform();
  chainInfo_ = new XSItoZQR::ChainInfo(ref_, owner_->GetCounter());
  payload_ = new ChainRoot(this, ref_);
}

void Node::CreateJoint() {
  ComputeRestTransform();
  if (parent_) chainInfo_ = parent_->ChainInfo();
  if (chainInfo_) payload_ = new Joint(ref_);
}

void Node::CreateEffector() {
  ComputeRestTransform();
  if (parent_) chainInfo_ = parent_->ChainInfo();
  if (chainInfo_) payload_ = new Effector(ref_);
}

void Node::CreateInstance() {
  if (CurrentExportOptions && (CurrentExportOptions->outputNode & kNodeInstance)) payload_ = new Instance(ref_);
}

void Node::CreateCamera() {
  if (CurrentExportOptions && (CurrentExportOptions->outputNode & kNodeCamera)) payload_ = new Camera(ref_);
}

void Node::CreateLight() {
  if (CurrentExportOptions && (CurrentExportOptions->outputNode & kNodeLight)) payload_ = new Light(ref_);
}

void Node::CreateNodeMotion() {
  const ZQRExportOptions* o = CurrentExportOptions;
  if (!o || trsMotion_ || layerMotions_) return;
  unsigned switches = static_cast<unsigned>(o->outputNodeMotion);
  if (kind_ == kKindCamera) switches = o->outputCameraMotion;
  if (kind_ == kKindLight) switches = o->outputLightMotion;
  if (!(switches & kOptOutput)) return;
  if (o->xsiSeparateMotionTrack == 1)
    layerMotions_ = new TRSMotionArray;
  else
    trsMotion_ = new TRSMotion(this);
}

XEBase* Node::NewDisplayMotion() {
  auto* motion = new DisplayMotion;
  motion->SetRef(ref_);
  return motion;
}

ZQR_HANDLE* Node::DisplayKeys() {
  auto* display = dynamic_cast<DisplayMotion*>(displayMotion_);
  ZQR_HANDLE* keys = display ? display->GetKeyHandle() : nullptr;
  return keys && zqIsValidHandle(keys) ? keys : nullptr;
}

ZQR_HANDLE* Node::PayloadMotionItem() {
  ZQR_HANDLE* item = nullptr;
  if (auto* model = dynamic_cast<Model*>(payload_))
    item = model->GetModelMotionHandle();
  else if (auto* camera = dynamic_cast<Camera*>(payload_))
    item = camera->MotionItem();
  else if (auto* light = dynamic_cast<Light*>(payload_))
    item = light->MotionItem();
  return item && zqIsValidHandle(item) ? item : nullptr;
}

}  // namespace XSItoZQR
