// XECluster: the clusters of one mesh: which polygons carry which material
// (material clusters, numbered into the object's one index space), which
// are left out ("QL_" clusters), the UV sets and the vertex-colour sets.
// XEClusterArray: one cluster per mesh read, for one exported object.
#pragma once

#include <vector>

#include "xe/material_list.h"
#include "xe/xe_base.h"

namespace xsiexp {

class XEPicture;
class XETextureProjectionArray;

class XECluster : public XEBase {
 public:
  XECluster(XEMaterialArray* materials, int clusterBase);
  ~XECluster() override;

  // Assigns a material to every material cluster.
  void Read() override;
  void CreateChildren() override;

  virtual void AddMaterialCluster(const XSI::SceneItem& item, int localIndex);
  virtual void ReadFromPrimitive(const XSI::Primitive& primitive);
  virtual void ReadFromObject(const XSI::X3DObject& object);
  virtual bool IsFacetExported(int facet) const;
  // False for names beginning with "QL_".
  virtual bool IsMaterialClusterName(const XSI::CString& name) const;
  virtual int GetColorSetCount() const { return static_cast<int>(colorProperties_.GetCount()); }
  virtual XSI::CDoubleArray GetColorSetValues(int i) const;
  virtual XSI::CString GetColorSetName(int i) const;
  virtual int GetFacetOrder(int facet) const;
  // Object-wide material-cluster index of a polygon.
  virtual int GetFacetMaterialCluster(int facet) const;
  // Material of an object-wide material-cluster index; -1 outside this mesh.
  virtual int GetClusterMaterial(int cluster) const;
  virtual XEMaterialArray* GetMaterials() const { return materials_; }
  virtual int FindClusterOfMaterial(int material) const;
  virtual int FindDefaultUVSet(const XSI::CString& imageName);
  virtual int FindUVSetForTexture(const XSI::CString& imageName, const XSI::CString& projectionName,
                                  XSI::CRef& outProperty);
  virtual int GetUVSetCount(int cluster) const;
  virtual int GetUVPropertyCount() const { return static_cast<int>(uvProperties_.GetCount()); }
  virtual XSI::CString GetUVSetName(int i) const;
  virtual void GetUVs(XSI::MATH::CUVArray& out, int cluster, int uvSet, const XSI::CLongArray& samples) const;
  // Every point cluster that holds a shape key, in the geometry's order:
  // keys made on different point selections live on clusters of their own.
  virtual XSI::CRefArray FindShapeClusters() const;
  virtual XSI::CRef FindUVProperty(const XSI::CString& name, XSI::CRef& outCluster) const;
  virtual XSI::CRef FindDefaultProjection(XSI::CRef& outCluster) const;

  XETextureProjectionArray* GetProjections() const { return projections_; }
  int ClusterBase() const { return clusterBase_; }
  bool HasDefaultCluster() const { return hasDefaultCluster_; }
  bool UsesProjections() const { return useProjections_; }

 protected:
  XEMaterialArray* materials_ = nullptr;  // not owned
  XETextureProjectionArray* projections_ = nullptr;  // owned
  XSI::Geometry geometry_;
  XSI::CRefArray allClusters_;
  XSI::CRefArray materialClusters_;
  XSI::CRefArray uvProperties_;
  XSI::Cluster uvCluster_;
  XSI::CRefArray colorProperties_;
  std::vector<XSI::CDoubleArray> colorValues_;
  int clusterCount_ = 0;
  int facetCount_ = 0;
  int clusterBase_ = 0;
  std::vector<int> facetCluster_;
  std::vector<bool> facetExported_;
  std::vector<int> facetOrder_;
  std::vector<int> clusterMaterial_;
  bool hasDefaultCluster_ = false;
  // UVs through the texture projections instead of straight from the UV
  // properties.
  bool useProjections_ = false;
};

class XEClusterArray : public XEBaseArray {
 public:
  explicit XEClusterArray(XEPicture* pictures) : pictures_(pictures) {}
  ~XEClusterArray() override;
  bool IsAnyAnimated() const override { return false; }
  bool IsAnySampled() const override { return false; }
  // The object's total number of material clusters.
  int GetCount() const override;
  // By element position (one per mesh), not by material cluster.
  XEBase* GetAt(int index) override { return ClusterAt(index); }
  const XEBase* GetAt(int index) const override { return ClusterAt(index); }
  XEBase* NewElement() override;
  // Reads the mesh's clusters into a new element; its index, -1 when none
  // could be made.
  virtual int AddMeshClusters(const XSI::X3DObject& object);
  virtual XEMaterialArray* GetMaterials() const { return materials_; }
  virtual XEPicture* GetPictures() const { return pictures_; }

  int ElementCount() const { return static_cast<int>(items_.size()); }
  XECluster* ClusterAt(int i) const { return i >= 0 && i < ElementCount() ? static_cast<XECluster*>(items_[i]) : nullptr; }

 protected:
  XEMaterialArray* materials_ = nullptr;  // owned; none in the plain list
  XEPicture* pictures_ = nullptr;         // not owned
};

}  // namespace xsiexp
