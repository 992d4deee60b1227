// The object's material list as far as its clusters reach it: one material
// per material cluster, holding the scene item whose material it is, the
// material's name and the vertex-colour switch.
#pragma once

#include "xe/xe_base.h"

namespace xsiexp {

class XECluster;

struct XEMaterialRecord {
  CStringEX name;
  bool useVertexColor = false;
};

class XEMaterial : public XEBase {
 public:
  explicit XEMaterial(XECluster* owner) : owner_(owner) {}
  ~XEMaterial() override;
  // Takes the item's material: its name, and vertex colours when its "CAV"
  // names a colour set.
  virtual void ReadMaterial(const XSI::SceneItem& item);
  const XEMaterialRecord& Record() const { return record_; }
  const XSI::SceneItem& Item() const { return item_; }
  XECluster* Owner() const { return owner_; }

 protected:
  XSI::SceneItem item_;
  XECluster* owner_ = nullptr;  // not owned
  XEMaterialRecord record_;
};

class XEMaterialArray : public XEBaseArray {
 public:
  XEMaterialArray() = default;
  // Appends a material made elsewhere; -1 for none.
  virtual int AddMaterial(XEMaterial* material);
  // A new material read from the item's material; its index, -1 when none
  // was made.
  virtual int AddFromItem(const XSI::SceneItem& item, XECluster* owner);
  virtual XEMaterial* NewMaterial(XECluster* owner) = 0;
  XEMaterial* MaterialAt(int i) const { return static_cast<XEMaterial*>(const_cast<XEMaterialArray*>(this)->GetAt(i)); }
};

}  // namespace xsiexp
