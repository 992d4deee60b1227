// Polygon meshes at a frame (points, facets, samples, XSI's triangles and
// their normals), clusters with their properties, shape keys, envelopes and
// operators with their ports.
//
// A mesh's samples are its polygons' corners numbered in polygon order.
// Each polygon is triangulated as a fan from its first corner; triangles are
// numbered in polygon order. The ref arrays below are views of one geometry
// read at one frame; they stay valid as long as any of them is kept.
#pragma once

#include <xsi/scene.h>

#include <memory>

namespace kxxsi::detail {
struct MeshShape;
}

namespace XSI {

using MeshShapePtr = std::shared_ptr<const kxxsi::detail::MeshShape>;

class KXXSI_API Point {
 public:
  Point() = default;
  Point(MeshShapePtr mesh, long index) : mesh_(std::move(mesh)), index_(index) {}
  bool IsValid() const;
  long GetIndex() const { return index_; }
  MATH::CVector3 GetPosition() const;

 private:
  MeshShapePtr mesh_;
  long index_ = -1;
};
using Vertex = Point;
using TriangleVertex = Point;

// Points: all of a geometry's, or those of one facet or triangle.
class KXXSI_API CPointRefArray {
 public:
  CPointRefArray() = default;
  CPointRefArray(MeshShapePtr mesh, CLongArray indices, bool all);
  long GetCount() const;
  Point GetItem(long i) const;
  Point operator[](long i) const { return GetItem(i); }
  MATH::CVector3Array GetPositionArray() const;
  // The point indices.
  CLongArray GetIndexArray() const;

 private:
  MeshShapePtr mesh_;
  CLongArray indices_;
  bool all_ = false;
};
using CVertexRefArray = CPointRefArray;
using CTriangleVertexRefArray = CPointRefArray;

// Samples (polygon nodes) by index; normals are the node normals.
class KXXSI_API CSampleRefArray {
 public:
  CSampleRefArray() = default;
  CSampleRefArray(MeshShapePtr mesh, CLongArray indices) : mesh_(std::move(mesh)), indices_(std::move(indices)) {}
  long GetCount() const { return indices_.GetCount(); }
  CLongArray GetIndexArray() const { return indices_; }
  MATH::CVector3Array GetNormalArray() const;

 private:
  MeshShapePtr mesh_;
  CLongArray indices_;
};
using CPolygonNodeRefArray = CSampleRefArray;

class KXXSI_API Facet {
 public:
  Facet() = default;
  Facet(MeshShapePtr mesh, long index) : mesh_(std::move(mesh)), index_(index) {}
  bool IsValid() const;
  long GetIndex() const { return index_; }
  CPointRefArray GetPoints() const;
  CSampleRefArray GetSamples() const;
  CSampleRefArray GetNodes() const { return GetSamples(); }
  MATH::CVector3 GetNormal() const;

 private:
  MeshShapePtr mesh_;
  long index_ = -1;
};
using PolygonFace = Facet;

class KXXSI_API CFacetRefArray {
 public:
  CFacetRefArray() = default;
  explicit CFacetRefArray(MeshShapePtr mesh) : mesh_(std::move(mesh)) {}
  long GetCount() const;
  Facet GetItem(long i) const;
  Facet operator[](long i) const { return GetItem(i); }
  // One normal per facet, in facet order.
  MATH::CVector3Array GetNormalArray() const;

 private:
  MeshShapePtr mesh_;
};
using CPolygonFaceRefArray = CFacetRefArray;

class KXXSI_API Triangle {
 public:
  Triangle() = default;
  Triangle(MeshShapePtr mesh, long index) : mesh_(std::move(mesh)), index_(index) {}
  bool IsValid() const;
  long GetIndex() const { return index_; }
  long GetPolygonIndex() const;
  // Point indices of the three corners.
  CLongArray GetIndexArray() const;
  CTriangleVertexRefArray GetPoints() const;
  MATH::CVector3Array GetPositionArray() const;
  // Sample indices of the corners and their node normals.
  CLongArray GetPolygonNodeIndexArray() const;
  MATH::CVector3Array GetPolygonNodeNormalArray() const;

 private:
  MeshShapePtr mesh_;
  long index_ = -1;
};

class KXXSI_API CTriangleRefArray {
 public:
  CTriangleRefArray() = default;
  explicit CTriangleRefArray(MeshShapePtr mesh) : mesh_(std::move(mesh)) {}
  long GetCount() const;
  Triangle GetItem(long i) const;
  Triangle operator[](long i) const { return GetItem(i); }

 private:
  MeshShapePtr mesh_;
};

// A primitive's geometry at one frame (class id 25 for polygon meshes).
class KXXSI_API Geometry : public SIObject {
 public:
  Geometry() = default;
  Geometry(const CRef& ref);
  CRefArray GetClusters() const;
  CFacetRefArray GetFacets() const;
  CTriangleRefArray GetTriangles() const;
  CPointRefArray GetPoints() const;
  CSampleRefArray GetSamples() const;
};

class KXXSI_API PolygonMesh : public Geometry {
 public:
  PolygonMesh() = default;
  PolygonMesh(const CRef& ref);
  CVertexRefArray GetVertices() const { return GetPoints(); }
  CPolygonNodeRefArray GetNodes() const { return GetSamples(); }
  CPolygonFaceRefArray GetPolygons() const { return GetFacets(); }
};

// A cluster's element indices (polygons, samples or points by its type).
class KXXSI_API CClusterElementArray {
 public:
  CClusterElementArray() = default;
  explicit CClusterElementArray(CLongArray items) : items_(std::move(items)) {}
  long GetCount() const { return items_.GetCount(); }
  CLongArray GetArray() const { return items_; }
  long GetItem(long i) const { return i >= 0 && i < items_.GetCount() ? items_[i] : -1; }

 private:
  CLongArray items_;
};

class KXXSI_API Cluster : public SceneItem {
 public:
  Cluster() = default;
  Cluster(const CRef& ref);
  CClusterElementArray GetElements() const;
  // For each index, its position among the cluster's elements, -1 when it
  // is no element.
  CStatus FindIndices(const CLongArray& indices, CLongArray& positions) const;
};

// Values of a cluster property: GetValueSize numbers per element.
class KXXSI_API CClusterPropertyElementArray {
 public:
  CClusterPropertyElementArray() = default;
  CClusterPropertyElementArray(std::shared_ptr<const std::vector<double>> values, long valueSize);
  long GetCount() const;
  long GetValueSize() const { return size_; }
  CDoubleArray GetArray() const;
  // The values of one element; empty when out of range.
  CDoubleArray GetItem(long element) const;
  // The values of the elements at these positions, one after the other;
  // a position out of range gives zeros.
  CDoubleArray GetItemsByIndex(const CLongArray& positions) const;

 private:
  std::shared_ptr<const std::vector<double>> values_;
  long size_ = 0;
};

// UV spaces (u, v, w per sample), vertex colours (r, g, b, a per sample),
// shape keys (x, y, z offsets per point): class id 58.
class KXXSI_API ClusterProperty : public Property {
 public:
  ClusterProperty() = default;
  ClusterProperty(const CRef& ref);
  CClusterPropertyElementArray GetElements() const;
};

class KXXSI_API ShapeKey : public ClusterProperty {
 public:
  ShapeKey() = default;
  ShapeKey(const CRef& ref);
  CString GetShapeGroupName() const;
};

// An operator: the cluster shape combiner, copy-shape operators and
// envelopes.
class KXXSI_API Operator : public ProjectItem {
 public:
  Operator() = default;
  Operator(const CRef& ref);
  CRefArray GetInputPorts() const;
};

class KXXSI_API Port : public ProjectItem {
 public:
  Port() = default;
  Port(const CRef& ref);
  // What the port reads: a shape key, another mesh's primitive ...
  CRef GetTarget() const;
  long GetGroupInstance() const;
};

// Envelope deformation (class id 54, "Envelope Operator"): its deformers
// and, per point, one weight in percent for every deformer.
class KXXSI_API Envelope : public Operator {
 public:
  Envelope() = default;
  Envelope(const CRef& ref);
  CRefArray GetDeformers() const;
  CClusterPropertyElementArray GetWeights(const CTime& time = CTime()) const;
};

}  // namespace XSI
