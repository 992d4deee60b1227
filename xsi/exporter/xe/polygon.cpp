// Polygon lists: XSI's triangles with their corners' samples, normals,
// colours and UVs.
#include "xe/polygon.h"

#include <cmath>

#include "progress.h"
#include "xe/cluster.h"

namespace xsiexp {

using namespace XSI;
using namespace XSI::MATH;

// ---- poly-vertices

void CornerInts::Assign(int count, int value) {
  size_ = count > 0 ? count : 0;
  if (size_ <= kInline) {
    heap_.clear();
    for (int& v : inline_) v = value;
  } else {
    heap_.assign(size_, value);
  }
}

XEPolyVertex::XEPolyVertex(int corners) {
  XEBase::Reset(corners);
  XEPolyVertex::Reset(corners);
}

XEPolyVertex::~XEPolyVertex() = default;

void XEPolyVertex::Reset(int count) {
  if (count < 0) count = 0;
  XEBase::Reset(count);
  vertexIndices_.Assign(count, 0);
  normalIndices_.Assign(count, 0);
}

void XEPolyVertex::SetUVSetCount(int n) { uvIndices_.assign(n > 0 ? n : 0, {}); }

void XEPolyVertex::AddUV(int uvSet, int index) {
  if (uvSet >= 0 && uvSet < GetUVSetCount()) uvIndices_[uvSet].push_back(index);
}

int XEPolyVertex::GetUV(int uvSet, int corner) const {
  if (uvSet < 0 || uvSet >= GetUVSetCount()) return -1;
  const std::vector<int>& set = uvIndices_[uvSet];
  return corner >= 0 && corner < static_cast<int>(set.size()) ? set[corner] : -1;
}

void XEPolyVertex::SetVertices(const CLongArray& points) {
  Reset(points.GetCount());
  for (long i = 0; i < points.GetCount(); ++i) vertexIndices_[i] = points[i];
}

int XEPolyVertex::GetVertex(int corner) const {
  return corner >= 0 && corner < vertexIndices_.Size() ? vertexIndices_[corner] : 0;
}

void XEPolyVertex::SetNormal(int corner, int index) {
  if (corner >= 0 && corner < normalIndices_.Size()) normalIndices_[corner] = index;
}

int XEPolyVertex::GetNormal(int corner) const {
  return corner >= 0 && corner < normalIndices_.Size() ? normalIndices_[corner] : 0;
}

void XEPolyVertex::SetColorSetCount(int n) {
  if (n <= 0) return;
  colorIndices_.assign(n, CornerInts());
  for (CornerInts& set : colorIndices_) set.Assign(GetCount(), -1);
}

void XEPolyVertex::SetColor(int set, int corner, int index) {
  if (set < 0 || set >= GetColorSetCount()) return;
  CornerInts& indices = colorIndices_[set];
  if (corner >= 0 && corner < indices.Size()) indices[corner] = index;
}

int XEPolyVertex::GetColor(int set, int corner) const {
  if (set < 0 || set >= GetColorSetCount()) return -1;
  const CornerInts& indices = colorIndices_[set];
  return corner >= 0 && corner < indices.Size() ? indices[corner] : -1;
}

// ---- polygon list

XEPolygon::~XEPolygon() {
  for (XEPolyVertex* p : polyVertices_) delete p;
  delete polygonNormals_;
  delete nodeNormals_;
  delete colorMap_;
  delete texCoord_;
}

void XEPolygon::ReadFromObject(const X3DObject& object, XECluster* cluster, double time) {
  ReadFromPrimitive(object.GetActivePrimitive(), cluster, time);
}

void XEPolygon::ReadFromPrimitive(const Primitive& primitive, XECluster* cluster, double time) {
  ReadFromGeometry(primitive.GetGeometry(time), cluster);
}

void XEPolygon::ReadFromGeometry(const Geometry& geometry, XECluster* cluster) {
  polygonNormals_ = nodeNormals_ = nullptr;
  colorMap_ = nullptr;
  texCoord_ = nullptr;
  excludedCount_ = 0;
  cluster_ = cluster;
  facets_ = geometry.GetFacets();
  triangles_ = geometry.GetTriangles();
  facetRead_ = -1;
  const int count = static_cast<int>(triangles_.GetCount());
  SetCount(count);
  polyVertices_.assign(count, nullptr);
  if (count == 0) {
    Application().LogMessage(L"PoryMesh Face Count of Zero : " + geometry.GetFullName(), siWarningMsg);
    return;
  }
  progressStep_ = 1.0 / (count / 100.0);
  CreateChildren();
  triangleSamples_.assign(count, CLongArray());
  if (cluster_) {
    int sets = cluster_->GetColorSetCount();
    for (XEPolyVertex* p : polyVertices_)
      if (p) p->SetColorSetCount(sets);
  }
  Read();
}

// XSI numbers a polygon's triangles one after another, so its samples and
// points are read once for all of them; a many-cornered one has its points
// indexed, or every triangle would search the whole polygon.
void XEPolygon::LoadFacet(long polygon) {
  if (polygon == facetRead_) return;
  facetRead_ = polygon;
  Facet facet = facets_[polygon];
  facetNodes_ = facet.GetSamples().GetIndexArray();
  facetPoints_ = facet.GetPoints().GetIndexArray();
  facetCorner_.clear();
  const long count = facetPoints_.GetCount();
  if (count <= kFacetSearchLimit) return;
  facetCorner_.reserve(static_cast<size_t>(count));
  // The first corner on a point wins, as the search finds it.
  for (long j = 0; j < count; ++j) facetCorner_.emplace(facetPoints_[j], j);
}

long XEPolygon::FacetCornerOf(long point) const {
  if (facetPoints_.GetCount() > kFacetSearchLimit) {
    auto found = facetCorner_.find(point);
    return found == facetCorner_.end() ? -1 : found->second;
  }
  for (long j = 0; j < facetPoints_.GetCount(); ++j)
    if (facetPoints_[j] == point) return j;
  return -1;
}

CLongArray XEPolygon::ReadTriangleSamples(int ti) {
  Triangle triangle = triangles_[ti];
  LoadFacet(triangle.GetPolygonIndex());
  CLongArray corners = triangle.GetIndexArray();
  CLongArray& samples = triangleSamples_[ti];
  for (long k = 0; k < corners.GetCount(); ++k) {
    const long j = FacetCornerOf(corners[k]);
    if (j >= 0) samples.Add(facetNodes_[j]);
  }
  return samples;
}

const CLongArray& XEPolygon::GetTriangleSamples(int triangle) const {
  static const CLongArray kNone;
  return triangle >= 0 && triangle < static_cast<int>(triangleSamples_.size()) ? triangleSamples_[triangle] : kNone;
}

void XEPolygon::Read() {
  if (!nodeNormals_) return;
  if (polygonNormals_) polygonNormals_->Assign(facets_.GetNormalArray());
  const int p0 = ProgressGetPosition();
  double acc = progressStep_;
  int last = p0;
  const int colorSets = colorMap_ ? colorMap_->GetCount() : 0;
  const int count = GetCount();
  nodeNormals_->Reserve(static_cast<size_t>(count) * 3);
  CUVArray uvs;
  for (int ti = 0; ti < count; ++ti) {
    CLongArray samples = ReadTriangleSamples(ti);
    Triangle triangle = triangles_[ti];
    CLongArray corners = triangle.GetIndexArray();
    XEPolyVertex* pv = polyVertices_[ti];
    int mc = 0;
    if (cluster_) {
      long polygon = triangle.GetPolygonIndex();
      if (!cluster_->IsFacetExported(polygon)) ++excludedCount_;
      mc = cluster_->GetFacetMaterialCluster(polygon);
    }
    CVector3Array normals = triangle.GetPolygonNodeNormalArray();
    for (long k = 0; k < normals.GetCount(); ++k) {
      nodeNormals_->Add(normals[k]);
      if (pv && k < samples.GetCount())
        for (int s = 0; s < colorSets; ++s) pv->SetColor(s, k, samples[k]);
    }
    if (pv) {
      pv->SetVertices(corners);
      int uvSets = 0;
      if (cluster_) {
        pv->SetMaterialCluster(mc);
        uvSets = cluster_->GetUVSetCount(mc);
      }
      pv->SetUVSetCount(uvSets);
      for (int u = 0; u < uvSets; ++u) {
        cluster_->GetUVs(uvs, mc, u, samples);
        for (long j = 0; j < uvs.GetCount(); ++j) pv->AddUV(u, texCoord_ ? texCoord_->AddUV(u, uvs[j]) : 0);
      }
    }
    int position = static_cast<int>(std::trunc(p0 + acc));
    if (position != last) {
      ProgressSetPosition(position);
      last = position;
    }
    acc += progressStep_;
  }
  if (colorMap_) colorMap_->Read();
  if (texCoord_) texCoord_->Read();
}

void XEPolygon::Output() {
  if (GetCount() <= 0) return;
  if (polygonNormals_) polygonNormals_->Finalize();
  if (nodeNormals_) nodeNormals_->Finalize();
  if (colorMap_) colorMap_->Output();
  if (texCoord_) texCoord_->Output();
}

}  // namespace xsiexp
