// XEPolygon: a mesh as XSI's own triangles, each with a poly-vertex list of
// its three corners (point, normal, colour per colour set, UV per UV set),
// and the value lists those indices point into.
#pragma once

#include <unordered_map>
#include <vector>

#include "xe/value_lists.h"
#include "xe/xe_base.h"

namespace xsiexp {

class XECluster;

// Numbers per corner; a triangle's three live inside the poly-vertex, so a
// million triangles do not make millions of small blocks.
class CornerInts {
 public:
  void Assign(int count, int value);
  int Size() const { return size_; }
  int& operator[](int i) { return size_ <= kInline ? inline_[i] : heap_[i]; }
  int operator[](int i) const { return size_ <= kInline ? inline_[i] : heap_[i]; }

 private:
  static constexpr int kInline = 3;
  int inline_[kInline] = {};
  int size_ = 0;
  std::vector<int> heap_;
};

class XEPolyVertex : public XEBase {
 public:
  explicit XEPolyVertex(int corners);
  ~XEPolyVertex() override;
  void Reset(int count) override;
  virtual void SetUVSetCount(int n);
  virtual int GetUVSetCount() const { return static_cast<int>(uvIndices_.size()); }
  virtual void AddUV(int uvSet, int index);
  virtual int GetUV(int uvSet, int corner) const;
  virtual void SetMaterialCluster(int cluster) { materialCluster_ = cluster; }
  virtual int GetMaterialCluster() const { return materialCluster_; }
  virtual void SetVertices(const XSI::CLongArray& points);
  virtual int GetVertex(int corner) const;
  virtual void SetNormal(int corner, int index);
  virtual int GetNormal(int corner) const;
  virtual void SetColorSetCount(int n);
  virtual void SetColor(int set, int corner, int index);
  virtual int GetColor(int set, int corner) const;
  virtual int GetColorSetCount() const { return static_cast<int>(colorIndices_.size()); }

 protected:
  int materialCluster_ = 0;
  CornerInts vertexIndices_;
  CornerInts normalIndices_;
  std::vector<CornerInts> colorIndices_;
  std::vector<std::vector<int>> uvIndices_;
};

class XEPolygon : public XEBase {
 public:
  XEPolygon() = default;
  ~XEPolygon() override;
  void Read() override;
  void Output() override;
  virtual void ReadFromGeometry(const XSI::Geometry& geometry, XECluster* cluster);
  virtual void ReadFromObject(const XSI::X3DObject& object, XECluster* cluster, double time);
  virtual void ReadFromPrimitive(const XSI::Primitive& primitive, XECluster* cluster, double time);
  virtual XEVector3Array* GetPolygonNormals() const { return polygonNormals_; }
  virtual XEVector3Array* GetNodeNormals() const { return nodeNormals_; }
  virtual XEColorMap* GetColorMap() const { return colorMap_; }
  virtual XETexCoord* GetTexCoord() const { return texCoord_; }
  virtual const XSI::CLongArray& GetTriangleSamples(int triangle) const;
  virtual XSI::CTriangleRefArray GetTriangles() const { return triangles_; }
  virtual int GetExcludedCount() const { return excludedCount_; }
  virtual double GetProgressStep() const { return progressStep_; }
  virtual XSI::CLongArray ReadTriangleSamples(int triangle);

  XEPolyVertex* PolyVertexAt(int i) const {
    return i >= 0 && i < static_cast<int>(polyVertices_.size()) ? polyVertices_[i] : nullptr;
  }
  XECluster* GetCluster() const { return cluster_; }

 protected:
  XEVector3Array* polygonNormals_ = nullptr;  // owned
  XEVector3Array* nodeNormals_ = nullptr;     // owned
  XEColorMap* colorMap_ = nullptr;            // owned
  XETexCoord* texCoord_ = nullptr;            // owned
  std::vector<XEPolyVertex*> polyVertices_;   // owned
  XECluster* cluster_ = nullptr;              // not owned
  XSI::CFacetRefArray facets_;
  XSI::CTriangleRefArray triangles_;
  std::vector<XSI::CLongArray> triangleSamples_;
  int excludedCount_ = 0;
  double progressStep_ = 0.0;

 private:
  static constexpr long kFacetSearchLimit = 16;
  void LoadFacet(long polygon);
  long FacetCornerOf(long point) const;
  // The facet whose samples and points were read last (-1: none yet).
  long facetRead_ = -1;
  XSI::CLongArray facetNodes_, facetPoints_;
  std::unordered_map<long, long> facetCorner_;  // point -> its first corner
};

}  // namespace xsiexp
