// Object items: the node tree and, with separate motion tracks, the layers.
#include "writer/object_writer.h"

#include "writer/cluster_writer.h"
#include "writer/node_writer.h"
#include "writer/picture_writer.h"
#include "writer/trs_motion_writer.h"
#include "xe/export_options.h"

namespace XSItoZQR {

using namespace xsiexp;

Object::Object(const XSI::CRef& ref) : XEObject(ref), ZQRHandle(1, ZQM_OBJECT) {
  zqSetValueString(&handle_, 0, ZQM_NAME, GetName());
  Object::CreateChildren();
  Object::Read();
}

void Object::CreateChildren() {
  pictures_ = new Picture;
  clusters_ = new ClusterArray(pictures_);
  node_ = new Node(this);
  if (CurrentExportOptions && CurrentExportOptions->xsiSeparateMotionTrack == 1) layers_ = new TRSMotionLayerArray;
}

void Object::Read() {
  const ZQRExportOptions* o = CurrentExportOptions;
  if (!o) return;
  bool any = (o->outputNodeMotion & kOptOutput) || (o->outputMorphWtMotion & kOptOutput) ||
             (o->outputMaterialAnimation & kOptOutput) || (o->outputTextureAnimation & kOptOutput) ||
             o->outputDisplayMotion == 1 || (o->outputLightMotion & kOptOutput) ||
             (o->outputCameraMotion & kOptOutput);
  if (any) XEObject::Read();
}

void Object::Output() {
  zqSetValueSint32(&handle_, 0, ZQM_SCALEINHERITTYPE, scaleInheritOff_ == 0 ? 1 : 0);
  if (auto* node = static_cast<Node*>(node_)) {
    node->Output();
    zqSetValueDataHandle(&handle_, 0, ZQM_NODE, node->GetHandle());
  }
  if (auto* pictures = static_cast<Picture*>(pictures_); pictures && pictures->GetCount() > 0) {
    pictures->Output();
    zqSetValueDataHandle(&handle_, 0, ZQM_PICTURE, pictures->GetHandle());
  }
  if (auto* clusters = static_cast<ClusterArray*>(clusters_); clusters && clusters->GetCount() > 0) {
    clusters->Output();
    zqSetValueDataHandle(&handle_, 0, ZQM_MATERIALCLUSTER, clusters->GetHandle());
    if (auto* materials = static_cast<MaterialArray*>(clusters->GetMaterials()); materials && materials->GetCount() > 0) {
      materials->Output();
      zqSetValueDataHandle(&handle_, 0, ZQM_MATERIAL, materials->GetHandle());
    }
  }
  if (layers_ && layers_->GetCount() > 0) {
    layers_->Output();
    if (auto* list = dynamic_cast<ZQRHandle*>(layers_)) zqSetValueDataHandle(&handle_, 0, ZQM_TRSMOTIONLAYER, list->GetHandle());
  }
}

}  // namespace XSItoZQR
