// Geometry, clusters, cluster properties, shape keys, envelopes and
// operators over the scene's objects.
#include "mesh.h"

#include <xsi/scene.h>

namespace XSI {

using namespace kxxsi::detail;
using MATH::CVector3;
using MATH::CVector3Array;

namespace {

ObjPtr P(const CBase& b) { return b.GetRef().IsValid() ? b.GetRef().Obj() : nullptr; }

CRefArray Alive(const std::vector<ObjPtr>& list) {
  CRefArray refs;
  for (const auto& o : list)
    if (o->alive) refs.Add(CRef(o));
  return refs;
}

CRef Only(const CRef& ref, bool (*accept)(const Obj&)) {
  return ref.IsValid() && accept(*ref.Obj()) ? ref : CRef();
}

const MeshTopology* Topo(const MeshShapePtr& m) { return m ? m->topology.get() : nullptr; }

CVector3Array Vectors(const std::vector<CVector3>& all, const int* indices, long count) {
  CVector3Array out;
  out.Resize(count);
  for (long i = 0; i < count; ++i) out[i] = all[indices[i]];
  return out;
}

}  // namespace

// ---- points, samples, facets, triangles

bool Point::IsValid() const { return mesh_ && index_ >= 0 && index_ < static_cast<long>(mesh_->points.size()); }
CVector3 Point::GetPosition() const { return IsValid() ? mesh_->points[index_] : CVector3(); }

CPointRefArray::CPointRefArray(MeshShapePtr mesh, CLongArray indices, bool all)
    : mesh_(std::move(mesh)), indices_(std::move(indices)), all_(all) {}

long CPointRefArray::GetCount() const {
  if (!mesh_) return 0;
  return all_ ? static_cast<long>(mesh_->points.size()) : indices_.GetCount();
}

Point CPointRefArray::GetItem(long i) const {
  if (i < 0 || i >= GetCount()) return Point();
  return Point(mesh_, all_ ? i : indices_[i]);
}

CVector3Array CPointRefArray::GetPositionArray() const {
  CVector3Array out;
  if (!mesh_) return out;
  if (all_) {
    out.Resize(static_cast<long>(mesh_->points.size()));
    for (size_t i = 0; i < mesh_->points.size(); ++i) out[static_cast<long>(i)] = mesh_->points[i];
    return out;
  }
  return Vectors(mesh_->points, indices_.GetArray(), indices_.GetCount());
}

CLongArray CPointRefArray::GetIndexArray() const {
  if (!all_) return indices_;
  CLongArray out(GetCount());
  for (long i = 0; i < out.GetCount(); ++i) out[i] = static_cast<int>(i);
  return out;
}

CVector3Array CSampleRefArray::GetNormalArray() const {
  if (!mesh_) return CVector3Array();
  return Vectors(mesh_->nodeNormals, indices_.GetArray(), indices_.GetCount());
}

bool Facet::IsValid() const { return Topo(mesh_) && index_ >= 0 && index_ < Topo(mesh_)->PolygonCount(); }

CPointRefArray Facet::GetPoints() const {
  if (!IsValid()) return CPointRefArray();
  const MeshTopology& t = *Topo(mesh_);
  CLongArray points;
  for (int s = t.polyStart[index_]; s < t.polyStart[index_ + 1]; ++s) points.Add(t.corners[s]);
  return CPointRefArray(mesh_, std::move(points), false);
}

CSampleRefArray Facet::GetSamples() const {
  if (!IsValid()) return CSampleRefArray();
  const MeshTopology& t = *Topo(mesh_);
  CLongArray samples;
  for (int s = t.polyStart[index_]; s < t.polyStart[index_ + 1]; ++s) samples.Add(s);
  return CSampleRefArray(mesh_, std::move(samples));
}

CVector3 Facet::GetNormal() const { return IsValid() ? mesh_->facetNormals[index_] : CVector3(); }

long CFacetRefArray::GetCount() const { return Topo(mesh_) ? Topo(mesh_)->PolygonCount() : 0; }
Facet CFacetRefArray::GetItem(long i) const { return i >= 0 && i < GetCount() ? Facet(mesh_, i) : Facet(); }

CVector3Array CFacetRefArray::GetNormalArray() const {
  CVector3Array out;
  if (!mesh_) return out;
  out.Resize(static_cast<long>(mesh_->facetNormals.size()));
  for (size_t i = 0; i < mesh_->facetNormals.size(); ++i) out[static_cast<long>(i)] = mesh_->facetNormals[i];
  return out;
}

bool Triangle::IsValid() const { return Topo(mesh_) && index_ >= 0 && index_ < Topo(mesh_)->TriangleCount(); }
long Triangle::GetPolygonIndex() const { return IsValid() ? Topo(mesh_)->triPoly[index_] : -1; }

CLongArray Triangle::GetPolygonNodeIndexArray() const {
  CLongArray out;
  if (!IsValid()) return out;
  for (int k = 0; k < 3; ++k) out.Add(Topo(mesh_)->triSamples[index_ * 3 + k]);
  return out;
}

CLongArray Triangle::GetIndexArray() const {
  CLongArray out;
  if (!IsValid()) return out;
  for (int k = 0; k < 3; ++k) out.Add(Topo(mesh_)->corners[Topo(mesh_)->triSamples[index_ * 3 + k]]);
  return out;
}

CTriangleVertexRefArray Triangle::GetPoints() const { return CPointRefArray(mesh_, GetIndexArray(), false); }
CVector3Array Triangle::GetPositionArray() const { return GetPoints().GetPositionArray(); }

CVector3Array Triangle::GetPolygonNodeNormalArray() const {
  if (!IsValid()) return CVector3Array();
  return Vectors(mesh_->nodeNormals, &Topo(mesh_)->triSamples[index_ * 3], 3);
}

long CTriangleRefArray::GetCount() const { return Topo(mesh_) ? Topo(mesh_)->TriangleCount() : 0; }
Triangle CTriangleRefArray::GetItem(long i) const {
  return i >= 0 && i < GetCount() ? Triangle(mesh_, i) : Triangle();
}

// ---- geometry

Geometry::Geometry(const CRef& ref) {
  ref_ = Only(ref, [](const Obj& o) { return o.classId == siPolygonMeshID || o.classId == siNurbsSurfaceMeshID; });
}
PolygonMesh::PolygonMesh(const CRef& ref) {
  ref_ = Only(ref, [](const Obj& o) { return o.classId == siPolygonMeshID; });
}

Geometry Primitive::GetGeometry(double time) const {
  ObjPtr primitive = P(*this);
  if (!primitive || !primitive->mesh) return Geometry();
  // Made for the caller alone: outside the name index, gone when dropped.
  auto geometry = std::make_shared<Obj>();
  geometry->classId = primitive->type == siSrfMeshPrimType ? siNurbsSurfaceMeshID : siPolygonMeshID;
  geometry->name = primitive->name;
  geometry->type = primitive->type;
  geometry->parent = primitive->parent;
  geometry->primitive = primitive;
  geometry->mesh = MeshAt(*primitive, time);
  return Geometry(CRef(geometry));
}

namespace {
MeshShapePtr MeshOf(const CBase& b) { return P(b) ? P(b)->mesh : nullptr; }
}  // namespace

CRefArray Geometry::GetClusters() const {
  ObjPtr o = P(*this);
  return o && o->primitive ? Alive(o->primitive->clusters) : CRefArray();
}
CFacetRefArray Geometry::GetFacets() const { return CFacetRefArray(MeshOf(*this)); }
CTriangleRefArray Geometry::GetTriangles() const { return CTriangleRefArray(MeshOf(*this)); }
CPointRefArray Geometry::GetPoints() const { return CPointRefArray(MeshOf(*this), CLongArray(), true); }

CSampleRefArray Geometry::GetSamples() const {
  MeshShapePtr mesh = MeshOf(*this);
  if (!mesh) return CSampleRefArray();
  CLongArray all(Topo(mesh)->SampleCount());
  for (long i = 0; i < all.GetCount(); ++i) all[i] = static_cast<int>(i);
  return CSampleRefArray(mesh, std::move(all));
}

// ---- clusters and their properties

Cluster::Cluster(const CRef& ref) { ref_ = Only(ref, [](const Obj& o) { return o.classId == siClusterID; }); }

CClusterElementArray Cluster::GetElements() const {
  ObjPtr o = P(*this);
  if (!o) return CClusterElementArray();
  CLongArray items(static_cast<long>(o->elements.size()));
  for (size_t i = 0; i < o->elements.size(); ++i) items[static_cast<long>(i)] = o->elements[i];
  return CClusterElementArray(std::move(items));
}

CStatus Cluster::FindIndices(const CLongArray& indices, CLongArray& positions) const {
  ObjPtr o = P(*this);
  if (!o) return CStatus::Fail;
  const std::vector<int>& where = ElementPositions(*o);
  positions = CLongArray(indices.GetCount());
  for (long i = 0; i < indices.GetCount(); ++i) {
    int index = indices[i];
    positions[i] = index >= 0 && index < static_cast<int>(where.size()) ? where[index] : -1;
  }
  return CStatus::OK;
}

CClusterPropertyElementArray::CClusterPropertyElementArray(std::shared_ptr<const std::vector<double>> values,
                                                           long valueSize)
    : values_(std::move(values)), size_(valueSize > 0 ? valueSize : 0) {}

long CClusterPropertyElementArray::GetCount() const {
  return values_ && size_ > 0 ? static_cast<long>(values_->size()) / size_ : 0;
}

CDoubleArray CClusterPropertyElementArray::GetArray() const {
  CDoubleArray out(values_ ? static_cast<long>(values_->size()) : 0);
  for (long i = 0; i < out.GetCount(); ++i) out[i] = (*values_)[i];
  return out;
}

CDoubleArray CClusterPropertyElementArray::GetItem(long element) const {
  CDoubleArray out;
  if (element < 0 || element >= GetCount()) return out;
  for (long k = 0; k < size_; ++k) out.Add((*values_)[element * size_ + k]);
  return out;
}

CDoubleArray CClusterPropertyElementArray::GetItemsByIndex(const CLongArray& positions) const {
  CDoubleArray out(positions.GetCount() * size_);
  long count = GetCount();
  for (long i = 0; i < positions.GetCount(); ++i) {
    long e = positions[i];
    if (e < 0 || e >= count) continue;
    for (long k = 0; k < size_; ++k) out[i * size_ + k] = (*values_)[e * size_ + k];
  }
  return out;
}

ClusterProperty::ClusterProperty(const CRef& ref) {
  ref_ = Only(ref, [](const Obj& o) { return o.classId == siClusterPropertyID; });
}
CClusterPropertyElementArray ClusterProperty::GetElements() const {
  ObjPtr o = P(*this);
  return o ? CClusterPropertyElementArray(o->values, o->valueSize) : CClusterPropertyElementArray();
}

ShapeKey::ShapeKey(const CRef& ref) {
  ref_ = Only(ref, [](const Obj& o) { return o.classId == siClusterPropertyID && o.type == siClsKeyType; });
}
CString ShapeKey::GetShapeGroupName() const { return P(*this) ? CString(P(*this)->group) : CString(); }

// ---- operators, ports, envelopes

Operator::Operator(const CRef& ref) {
  ref_ = Only(ref, [](const Obj& o) { return o.classId == siOperatorID || o.classId == siEnvelopeID; });
}
CRefArray Operator::GetInputPorts() const { return P(*this) ? Alive(P(*this)->ports) : CRefArray(); }

Port::Port(const CRef& ref) { ref_ = Only(ref, [](const Obj& o) { return o.classId == siPortID; }); }
CRef Port::GetTarget() const {
  ObjPtr target = P(*this) ? P(*this)->target.lock() : nullptr;
  return target && target->alive ? CRef(target) : CRef();
}
long Port::GetGroupInstance() const { return P(*this) ? P(*this)->groupInstance : -1; }

Envelope::Envelope(const CRef& ref) { ref_ = Only(ref, [](const Obj& o) { return o.classId == siEnvelopeID; }); }

CRefArray Envelope::GetDeformers() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& w : o->deformers)
      if (ObjPtr d = w.lock(); d && d->alive) refs.Add(CRef(d));
  return refs;
}

CClusterPropertyElementArray Envelope::GetWeights(const CTime&) const {
  ObjPtr o = P(*this);
  return o ? CClusterPropertyElementArray(o->values, o->valueSize) : CClusterPropertyElementArray();
}

CRefArray SceneItem::GetEnvelopes() const {
  CRefArray refs;
  ObjPtr o = P(*this);
  if (!o) return refs;
  ObjPtr primitive = o->classId == siClusterID ? o->parent.lock() : o->primitive;
  if (!primitive) return refs;
  for (const auto& op : primitive->operators)
    if (op->alive && op->classId == siEnvelopeID && (o->classId != siClusterID || op->target.lock() == o))
      refs.Add(CRef(op));
  return refs;
}

}  // namespace XSI
