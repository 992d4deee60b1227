// The value lists of the mesh classes: vectors (normals, positions), UVs
// and colours, each with an index map that, after the merge pass, gives
// every value as it was added its position in the list; and the UV and
// colour containers of a polygon list.
#pragma once

#include <xsi/scene.h>

#include <vector>

#include "xe/xe_base.h"

namespace xsiexp {

class XECluster;

class XEVector3Array {
 public:
  explicit XEVector3Array(bool merge = false) : merge_(merge) {}
  XEVector3Array(const XEVector3Array&) = delete;
  XEVector3Array& operator=(const XEVector3Array&) = delete;
  virtual ~XEVector3Array();
  virtual void AddAll(const XSI::MATH::CVector3Array& vectors);
  virtual void Add(const XSI::MATH::CVector3& vector);
  virtual void SetAll(const XSI::MATH::CVector3Array& vectors, const XSI::CLongArray& indexMap);
  virtual void Assign(const XSI::MATH::CVector3Array& vectors);
  virtual int GetCount() const { return static_cast<int>(vectors_.size()); }
  // -1 outside the map.
  virtual int GetMappedIndex(int i) const;
  virtual XSI::MATH::CVector3 Get(int i) const { return GetOrZero(i); }
  virtual void Finalize();
  virtual bool Equal(const XSI::MATH::CVector3& a, const XSI::MATH::CVector3& b) const;
  virtual bool EqualAt(int i, const XSI::MATH::CVector3& v) const;
  virtual XSI::MATH::CVector3 GetOrZero(int i) const;
  virtual void Merge();

  void Reserve(size_t count) {
    vectors_.reserve(count);
    indexMap_.reserve(count);
  }

 protected:
  std::vector<XSI::MATH::CVector3> vectors_;
  std::vector<int> indexMap_;
  int merge_ = 0;
};

class XEUVArray {
 public:
  explicit XEUVArray(bool merge = false) : merge_(merge) {}
  XEUVArray(const XEUVArray&) = delete;
  XEUVArray& operator=(const XEUVArray&) = delete;
  virtual ~XEUVArray();
  virtual int AddWithIndex(const XSI::MATH::CUV& uv, int entry);
  virtual int Add(const XSI::MATH::CUV& uv);
  virtual void Assign(const XSI::MATH::CUVArray& uvs);
  virtual void ReadFromProperty(const XSI::ClusterProperty& property);
  virtual void ReadFromCluster(const XSI::Cluster& cluster);
  virtual int GetCount() const { return static_cast<int>(uvs_.size()); }
  // -1 outside the map.
  virtual int GetMappedIndex(int i) const;
  virtual void SetMappedIndex(int i, int entry);
  virtual XSI::MATH::CUV Get(int i) const;
  virtual void SetName(const XSI::CString& name) { name_ = name; }
  virtual XSI::CString GetName() const { return name_; }
  virtual void Output() {}
  virtual void Merge();
  virtual bool Equal(const XSI::MATH::CUV& a, const XSI::MATH::CUV& b) const;

 protected:
  XSI::CString name_;
  std::vector<XSI::MATH::CUV> uvs_;
  std::vector<int> indexMap_;
  int merge_ = 0;
};

class XEColorArray {
 public:
  explicit XEColorArray(bool merge = false) : merge_(merge) {}
  XEColorArray(const XEColorArray&) = delete;
  XEColorArray& operator=(const XEColorArray&) = delete;
  virtual ~XEColorArray();
  virtual int AddWithIndex(const XSI::MATH::CColor& color, int entry);
  virtual int AddBytes(unsigned char r, unsigned char g, unsigned char b, unsigned char a, int entry);
  // Four values (r, g, b, a) per colour; entries count from 0 in this call.
  virtual void AddValues(const XSI::CDoubleArray& values);
  virtual void Assign(const XSI::MATH::CColorArray& colors);
  virtual void AddVertexColors(const XSI::MATH::CVertexColorArray& colors);
  virtual XSI::CString GetName() const { return name_; }
  virtual void SetName(const XSI::CString& name) { name_ = name; }
  virtual int GetCount() const { return static_cast<int>(colors_.size()); }
  // -1 outside the map.
  virtual int GetMappedIndex(int i) const;
  virtual XSI::MATH::CColor Get(int i) const;
  virtual void Output();
  virtual void Merge();
  virtual bool Equal(const XSI::MATH::CColor& a, const XSI::MATH::CColor& b) const;

 protected:
  XSI::CString name_;
  std::vector<XSI::MATH::CColor> colors_;
  std::vector<int> indexMap_;
  int merge_ = 0;
};

// The UV lists of a polygon list, named after the cluster's UV sets.
class XETexCoord : public XEBase {
 public:
  XETexCoord() = default;
  ~XETexCoord() override;
  void Read() override;
  void Output() override;
  void CreateChildren() override;
  virtual void Bind(XECluster* cluster);
  virtual int AddUV(int uvSet, const XSI::MATH::CUV& uv);
  virtual XEUVArray* GetList(int i) const;

 protected:
  std::vector<XEUVArray*> lists_;  // owned
  XECluster* cluster_ = nullptr;
};

// One colour list per vertex-colour set of the mesh.
class XEColorMap : public XEBase {
 public:
  XEColorMap() = default;
  ~XEColorMap() override;
  void Read() override;
  void Output() override;
  void CreateChildren() override;
  virtual void Bind(XECluster* cluster);
  virtual XEColorArray* GetSet(int i) const;

 protected:
  std::vector<XEColorArray*> sets_;  // owned
  XECluster* cluster_ = nullptr;
};

// The merge flag of the UV and colour lists the export writes.
bool ObjectOptimizeOn();

}  // namespace xsiexp
