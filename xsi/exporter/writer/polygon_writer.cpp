// Polygon and poly-vertex items.
#include "writer/polygon_writer.h"

#include <cmath>

#include "progress.h"
#include "xe/cluster.h"

namespace XSItoZQR {

using namespace XSI;
using namespace xsiexp;

void PolyVertex::Output() {
  const int count = GetCount();
  CreateHandle(count, ZQM_POLYVTX);
  XEColorMap* colors = polygons_ ? polygons_->GetColorMap() : nullptr;
  XETexCoord* uvs = polygons_ ? polygons_->GetTexCoord() : nullptr;
  const int colorSets = GetColorSetCount(), uvSets = GetUVSetCount();
  for (int i = 0; i < count; ++i) {
    zqSetSint32(&handle_, i, ZQM_VERTEX, GetVertex(i));
    zqSetSint32(&handle_, i, ZQM_NORMAL, GetNormal(i));
    // Only the first two colour sets have a place in the scene.
    for (int s = 0; s < colorSets && s < 2; ++s) {
      XEColorArray* set = colors ? colors->GetSet(s) : nullptr;
      int mapped = set ? set->GetMappedIndex(GetColor(s, i)) : -1;
      zqSetSint32(&handle_, i, s == 0 ? ZQM_DIFFUSE : ZQM_SPECULAR, mapped);
    }
    if (uvSets > 0) {
      ZQR_HANDLE layers{};
      zqCreateHandle(&layers, uvSets, ZQM_UVLAYER);
      XEUVArray* list = uvs ? uvs->GetList(0) : nullptr;
      for (int u = 0; u < uvSets; ++u)
        zqSetSint32(&layers, u, ZQM_UV, list ? list->GetMappedIndex(GetUV(u, i)) : -1);
      zqSetValueDataHandle(&handle_, i, ZQM_UVLAYER, &layers);
    }
  }
}

void Polygon::CreateChildren() {
  polygonNormals_ = new Vector3Array;
  nodeNormals_ = new Vector3Array;
  auto* colors = new ColorMap;
  colorMap_ = colors;
  colors->Bind(cluster_);
  auto* uvs = new TexCoord;
  texCoord_ = uvs;
  uvs->Bind(cluster_);
  for (XEPolyVertex*& p : polyVertices_) p = new PolyVertex(3, this);
}

void Polygon::Output() {
  const int count = GetCount();
  if (count <= 0) return;
  CreateHandle(count - excludedCount_, ZQM_POLYGON);
  if (polygonNormals_) polygonNormals_->Finalize();
  if (nodeNormals_) nodeNormals_->Finalize();
  if (colorMap_) colorMap_->Output();
  if (texCoord_) texCoord_->Output();

  const int p0 = ProgressGetPosition();
  double acc = progressStep_;
  int last = p0;
  int k = 0, j = 0;
  for (int ti = 0; ti < count; ++ti) {
    Triangle triangle = triangles_[ti];
    const long polygon = triangle.GetPolygonIndex();
    const bool exported = cluster_ ? cluster_->IsFacetExported(polygon) : true;
    auto* pv = static_cast<PolyVertex*>(polyVertices_[ti]);
    const CLongArray& samples = triangleSamples_[ti];
    const int colorSets = pv->GetColorSetCount();
    for (int c = 0; c < pv->GetCount(); ++c) {
      pv->SetNormal(c, nodeNormals_ ? nodeNormals_->GetMappedIndex(k) : k);
      if (c < samples.GetCount())
        for (int s = 0; s < colorSets; ++s) pv->SetColor(s, c, samples[c]);
      ++k;
    }
    pv->Output();
    if (exported) {
      zqSetSint32(&handle_, j, ZQM_ID, static_cast<int32_t>(triangle.GetIndex()));
      zqSetSint32(&handle_, j, ZQM_MATERIALCLUSTER, pv->GetMaterialCluster());
      zqSetSint32(&handle_, j, ZQM_TYPE, 1);
      zqSetSint32(&handle_, j, ZQM_NORMAL, static_cast<int32_t>(polygon));
      zqSetValueDataHandle(&handle_, j, ZQM_POLYVTX, pv->GetHandle());
      int position = static_cast<int>(std::trunc(p0 + acc));
      if (position != last) {
        ProgressSetPosition(position);
        last = position;
      }
      ++j;
    }
    acc += progressStep_;
  }
}

}  // namespace XSItoZQR
