// XETextureProjectionArray: per material-cluster slot of one mesh, the
// texture projections (UV properties with their clusters) its textures
// name; slots with one material share one list, and a slot whose material
// an earlier mesh made is answered by that mesh's cluster.
#pragma once

#include <xsi/geometry.h>
#include <xsi/scene.h>

#include <vector>

namespace xsiexp {

class XEMaterialArray;

class XETextureProjectionArray {
 public:
  XETextureProjectionArray(XEMaterialArray* materials, int base, int slotCount, int firstOwnMaterial);
  XETextureProjectionArray(const XETextureProjectionArray&) = delete;
  XETextureProjectionArray& operator=(const XETextureProjectionArray&) = delete;
  virtual ~XETextureProjectionArray();
  virtual void SetCurrentSlot(int slot);
  virtual void SetSlotMaterial(int slot, int material);
  // The property's UV-set index in the current slot, appended when new.
  virtual int AddProjection(const XSI::CRef& cluster, const XSI::CRef& property);
  virtual int GetUVSetCount(int slot) const;
  // By object-wide material-cluster index.
  virtual XSI::MATH::CUVArray GetUVs(int slot, int uvSet, const XSI::CLongArray& samples) const;
  virtual int FindSlotOfMaterial(int material) const;
  virtual XSI::CRefArray GetProjections(int material) const;

 private:
  // The slot a number stands for; the current one when out of range.
  int SlotOf(int slot) const { return slot < 0 || slot >= slotCount_ ? current_ : slot; }
  // The slot whose lists `slot` uses; -1 before its material is set.
  int ListsOf(int slot) const { return slot >= 0 && slot < slotCount_ ? shared_[slot] : -1; }

  XEMaterialArray* materials_ = nullptr;  // not owned
  std::vector<XSI::CRefArray> clusters_;
  std::vector<XSI::CRefArray> properties_;
  std::vector<int> slotMaterial_;
  std::vector<int> shared_;
  int base_ = 0;
  int current_ = 0;
  int slotCount_ = 0;
  int firstOwnMaterial_ = 0;
};

}  // namespace xsiexp
