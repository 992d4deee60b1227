// Model and model-motion items.
#include "writer/model_writer.h"

#include "progress.h"
#include "writer/polygon_writer.h"
#include "writer/shape_key_writer.h"
#include "writer/vertex_writer.h"
#include "xe/cluster.h"
#include "xe/export_options.h"

namespace XSItoZQR {

using namespace xsiexp;

namespace {

void LinkIfValid(ZQR_HANDLE* item, uint32_t member, ZQR_HANDLE* part) {
  if (part && zqIsValidHandle(part)) zqSetValueDataHandle(item, 0, member, part);
}

}  // namespace

Model::Model(XEObject* owner, const XSI::CRef& ref) : XEModel(owner, ref), ZQRHandle(ZQM_MODEL) {
  zqInitHandle(&motion_, ZQM_MODELMOT);
  ReadMesh();
}

void Model::CreatePolygons() { polygons_ = new Polygon; }

void Model::CreateVertices() { vertices_ = new Vertex(owner_); }

void Model::CreateShapeKeys(XECluster* cluster) {
  const ZQRExportOptions* o = CurrentExportOptions;
  if (!o || !(o->outputMorphWtMotion & kOptOutput)) return;
  shapeKeys_ = new ShapeKey(cluster ? cluster->FindShapeClusters() : XSI::CRefArray(), this);
}

void Model::Output() {
  if (auto* keys = static_cast<ShapeKey*>(shapeKeys_)) {
    keys->Output();
    ProgressSetText(std::string("output node >> ") + GetName() + "...");
    if (keys->IsAnimated()) {
      zqCreateHandle(&motion_, 1, ZQM_MODELMOT);
      LinkIfValid(&motion_, ZQM_MORPHTARGET, keys->GetHandle());
      LinkIfValid(&motion_, ZQM_SHAPEKEY, keys->GetShapeKeyList());
    }
  }
  const ZQRExportOptions* o = CurrentExportOptions;
  if (o && (o->outputNode & kNodeModel)) {
    CreateHandle(1, ZQM_MODEL);
    if (auto* vertices = static_cast<Vertex*>(vertices_)) {
      vertices->Output();
      LinkIfValid(&handle_, ZQM_VERTEX, vertices->GetHandle());
    }
    if (auto* polygons = static_cast<Polygon*>(polygons_)) {
      polygons->Output();
      LinkIfValid(&handle_, ZQM_POLYGON, polygons->GetHandle());
      if (Vector3Array* normals = polygons->PolygonNormalList(); normals && normals->GetCount() > 0)
        LinkIfValid(&handle_, ZQM_POLYNORMAL, normals->GetHandle());
      if (Vector3Array* normals = polygons->NodeNormalList(); normals && normals->GetCount() > 0)
        LinkIfValid(&handle_, ZQM_NORMAL, normals->GetHandle());
      if (ColorMap* colors = polygons->Colors()) {
        if (colors->GetCount() >= 1) LinkIfValid(&handle_, ZQM_DIFFUSE, colors->SetHandle(0));
        if (colors->GetCount() >= 2) LinkIfValid(&handle_, ZQM_SPECULAR, colors->SetHandle(1));
      }
      if (TexCoord* uvs = polygons->UVs(); uvs && uvs->GetCount() > 0) LinkIfValid(&handle_, ZQM_UV, uvs->GetHandle());
    }
  }
  RestoreDeformers();
}

}  // namespace XSItoZQR
