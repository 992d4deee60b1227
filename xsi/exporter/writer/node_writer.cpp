// Node items: creation, export switches, members and links.
#include "writer/node_writer.h"

#include "writer/model_writer.h"

#include "progress.h"
#include "xe/export_options.h"
#include "xe/xe_object.h"
#include "xe/xsi_helpers.h"

namespace XSItoZQR {

using namespace XSI;
using namespace xsiexp;

Node::Node(XEObject* owner) : XENode(owner), ZQRHandle(ZQM_NODE) { Start(); }

Node::Node(XEObject* owner, const CRef& ref, Node* parent) : XENode(owner, ref, parent), ZQRHandle(ZQM_NODE) {
  Start();
}

void Node::Start() {
  CreateHandle(1, ZQM_NODE);
  zqSetValueString(&handle_, 0, ZQM_NAME, GetName());
  if (CurrentExportOptions && CurrentExportOptions->xsiIsSI3DObject == 1) skipCurveLists_ = true;
  Build();
}

XENode* Node::NewChild(XEObject* owner, const CRef& ref, XENode* parent) {
  return new Node(owner, ref, static_cast<Node*>(parent));
}

int Node::SceneRotationType(int hostOrder) {
  if (hostOrder == 2) return 3;
  if (hostOrder == 3) return 2;
  return hostOrder;
}

int Node::GetKind(bool* exportable) {
  int kind = XENode::GetKind(exportable);
  if ((kind == kKindMesh || kind == kKindCamera || kind == kKindLight) && !IsVisible() && CurrentExportOptions &&
      CurrentExportOptions->xsiOutputHideObject == 0)
    kind = kKindNoPayload;
  return kind;
}

void Node::CreateTRSMotion() { CreateNodeMotion(); }

void Node::CreateModel() {
  const ZQRExportOptions* o = CurrentExportOptions;
  if (!o || !((o->outputNode & kNodeModel) || o->outputMorphWtMotion || o->outputMaterialAnimation ||
              o->outputTextureAnimation))
    return;
  auto* model = new Model(owner_, ref_);
  if (model->GetCount() <= 0) {
    kind_ = kKindNoPayload;
    delete model;
    return;
  }
  payload_ = model;
  if (model->HasEnvelopeMute()) ComputeRestTransform();
}


CRefArray Node::GetExportChildren() const {
  CRefArray all = XENode::GetExportChildren(), kept;
  for (long i = 0; i < all.GetCount(); ++i) {
    CString type = SIObject(all[i]).GetType();
    if (type == siCameraInterestType || type == siSpotInterestType) continue;
    kept.Add(all[i]);
  }
  return kept;
}

void Node::Read() {
  if (CurrentExportOptions && CurrentExportOptions->outputDisplayMotion == 1 && !displayMotion_)
    displayMotion_ = NewDisplayMotion();
  XENode::Read();
}

ZQR_HANDLE* Node::EnsureMotionItem(ZQR_HANDLE* motion) {
  if (!zqIsValidHandle(motion)) zqCreateHandle(motion, 1, ZQM_MOTION);
  return motion;
}

void Node::Output() {
  ProgressSetText(std::string("output node >> ") + GetName() + "...");
  auto f = [](double v) { return static_cast<float>(v); };
  ZQR_HANDLE* h = &handle_;
  zqSetValueSint32(h, 0, ZQM_ID, GetIndex());
  zqSetValueSint32(h, 0, ZQM_ROTATIONTYPE, SceneRotationType(rotationOrder_));
  zqSetValueFloatX3(h, 0, ZQM_TRANSLATION, f(translation_[0]), f(translation_[1]), f(translation_[2]));
  zqSetValueFloatX3(h, 0, ZQM_INITTRANSLATION, f(restTranslation_[0]), f(restTranslation_[1]),
                    f(restTranslation_[2]));
  zqSetValueFloatX3(h, 0, ZQM_ROTATION, f(rotation_[0]), f(rotation_[1]), f(rotation_[2]));
  zqSetValueFloatX3(h, 0, ZQM_INITROTATION, f(restRotation_[0]), f(restRotation_[1]), f(restRotation_[2]));
  zqSetValueFloatX3(h, 0, ZQM_SCALE, f(scaling_[0]), f(scaling_[1]), f(scaling_[2]));
  zqSetValueFloatX3(h, 0, ZQM_INITSCALE, f(restScaling_[0]), f(restScaling_[1]), f(restScaling_[2]));
  for (uint32_t m : {ZQM_PARENTINHERITTX, ZQM_PARENTINHERITTY, ZQM_PARENTINHERITTZ})
    zqSetValueBool(h, 0, m, InheritsTranslation());
  for (uint32_t m : {ZQM_PARENTINHERITRX, ZQM_PARENTINHERITRY, ZQM_PARENTINHERITRZ})
    zqSetValueBool(h, 0, m, InheritsRotation());
  for (uint32_t m : {ZQM_PARENTINHERITSX, ZQM_PARENTINHERITSY, ZQM_PARENTINHERITSZ})
    zqSetValueBool(h, 0, m, InheritsScaling());
  zqSetValueBool(h, 0, ZQM_ROTATIONRESET, !keepsParentRotation_);
  if (const ZQRExportOptions* o = CurrentExportOptions) {
    if (o->siResetScalingX) zqSetValueBool(h, 0, ZQM_PARENTINHERITSX, 0);
    if (o->siResetScalingY) zqSetValueBool(h, 0, ZQM_PARENTINHERITSY, 0);
    if (o->siResetScalingZ) zqSetValueBool(h, 0, ZQM_PARENTINHERITSZ, 0);
  }

  ZQR_HANDLE motion{};
  zqInitHandle(&motion, ZQM_MOTION);
  auto itemOf = [](void* part) -> ZQR_HANDLE* {
    auto* writer = dynamic_cast<ZQRHandle*>(static_cast<XEBase*>(part));
    return writer ? writer->GetHandle() : nullptr;
  };
  if (layerMotions_) {
    layerMotions_->Output();
    auto* list = dynamic_cast<ZQRHandle*>(layerMotions_);
    if (layerMotions_->IsAnyAnimated() && list) {
      zqSetValueDataHandle(EnsureMotionItem(&motion), 0, ZQM_TRSMOTION, list->GetHandle());
      zqSetValueDataHandle(h, 0, ZQM_MOTION, &motion);
    }
  } else if (trsMotion_) {
    trsMotion_->Output();
    if (trsMotion_->IsAnimated() && itemOf(trsMotion_)) {
      zqSetValueDataHandle(EnsureMotionItem(&motion), 0, ZQM_TRSMOTION, itemOf(trsMotion_));
      zqSetValueDataHandle(h, 0, ZQM_MOTION, &motion);
    }
  }
  if (displayMotion_) {
    displayMotion_->Output();
    if (ZQR_HANDLE* keys = DisplayKeys(); displayMotion_->IsAnimated() && keys) {
      zqSetValueDataHandle(EnsureMotionItem(&motion), 0, ZQM_DISPLAY, keys);
      zqSetValueDataHandle(h, 0, ZQM_MOTION, &motion);
    }
  }
  if (payload_) {
    payload_->Output();
    payloadHandle_ = itemOf(payload_);
    if (payloadHandle_ && zqIsValidHandle(payloadHandle_)) zqSetValueDataHandle(h, 0, ZQM_ITEM, payloadHandle_);
    if (payload_->IsAnimated()) {
      if (ZQR_HANDLE* item = PayloadMotionItem()) zqSetValueDataHandle(EnsureMotionItem(&motion), 0, ZQM_ITEM, item);
      else EnsureMotionItem(&motion);
      zqSetValueDataHandle(h, 0, ZQM_MOTION, &motion);
    }
  }
  if (firstChild_) {
    auto* first = static_cast<Node*>(firstChild_);
    first->Output();
    zqSetValueDataHandle(h, 0, ZQM_CHILD, first->GetHandle());
    Node* previous = first;
    for (XENodeInfo* child : further_) {
      auto* next = static_cast<Node*>(child);
      next->Output();
      zqSetValueDataHandle(previous->GetHandle(), 0, ZQM_SIBLING, next->GetHandle());
      previous = next;
    }
  }
  ProgressStep();
}

}  // namespace XSItoZQR
