// Texture projection lists of a mesh's material clusters.
#include "xe/projection.h"

#include "xe/cluster.h"
#include "xe/material_list.h"

namespace xsiexp {

using namespace XSI;
using namespace XSI::MATH;

XETextureProjectionArray::XETextureProjectionArray(XEMaterialArray* materials, int base, int slotCount,
                                                   int firstOwnMaterial)
    : materials_(materials), base_(base), slotCount_(slotCount > 0 ? slotCount : 0), firstOwnMaterial_(firstOwnMaterial) {
  clusters_.resize(slotCount_);
  properties_.resize(slotCount_);
  slotMaterial_.assign(slotCount_, -1);
  shared_.assign(slotCount_, -1);
}

XETextureProjectionArray::~XETextureProjectionArray() = default;

void XETextureProjectionArray::SetCurrentSlot(int slot) {
  if (slot >= 0 && slot < slotCount_) current_ = slot;
}

void XETextureProjectionArray::SetSlotMaterial(int slot, int material) {
  if (slot < 0 || slot >= slotCount_) return;
  slotMaterial_[slot] = material;
  shared_[slot] = slot;
  for (int s = 0; s < slot; ++s)
    if (slotMaterial_[s] == material) {
      shared_[slot] = shared_[s];
      break;
    }
}

int XETextureProjectionArray::AddProjection(const CRef& cluster, const CRef& property) {
  if (slotCount_ < 1) return 0;
  // Textures look their projections up before the slot learns its
  // material: until then the slot keeps its own lists.
  const int s = ListsOf(current_) >= 0 ? ListsOf(current_) : current_;
  CRefArray& properties = properties_[s];
  const CString text = property.GetAsText();
  for (long i = 0; i < properties.GetCount(); ++i)
    if (properties[i].GetAsText() == text) return static_cast<int>(i);
  properties.Add(property);
  clusters_[s].Add(cluster);
  return static_cast<int>(properties.GetCount()) - 1;
}

int XETextureProjectionArray::GetUVSetCount(int slot) const {
  slot = SlotOf(slot);
  if (slotCount_ < 1) return 0;
  const int material = slotMaterial_[slot];
  if (material < firstOwnMaterial_) {
    XEMaterial* m = materials_ ? materials_->MaterialAt(material) : nullptr;
    XECluster* owner = m ? m->GetOwner() : nullptr;
    return owner ? owner->GetUVSetCount(owner->FindClusterOfMaterial(material)) : 0;
  }
  const int s = ListsOf(slot);
  return s >= 0 ? static_cast<int>(properties_[s].GetCount()) : 0;
}

CUVArray XETextureProjectionArray::GetUVs(int slot, int uvSet, const CLongArray& samples) const {
  CUVArray out;
  if (slotCount_ < 1) return out;
  slot = SlotOf(slot - base_);
  const int material = slotMaterial_[slot];
  if (material < firstOwnMaterial_) {
    XEMaterial* m = materials_ ? materials_->MaterialAt(material) : nullptr;
    XECluster* owner = m ? m->GetOwner() : nullptr;
    if (owner) owner->GetUVs(out, owner->FindClusterOfMaterial(material), uvSet, samples);
    return out;
  }
  const int s = ListsOf(slot);
  if (s < 0 || uvSet < 0 || uvSet >= properties_[s].GetCount()) return out;
  Cluster cluster(clusters_[s][uvSet]);
  if (!cluster.IsValid()) return out;
  CLongArray positions;
  cluster.FindIndices(samples, positions);
  CDoubleArray values = ClusterProperty(properties_[s][uvSet]).GetElements().GetItemsByIndex(positions);
  for (long i = 0; i + 3 <= values.GetCount(); i += 3) {
    double u = values[i], v = values[i + 1], w = values[i + 2];
    out.Add(w == 0.0 ? CUV{u, v} : CUV{u / w, v / w});
  }
  return out;
}

int XETextureProjectionArray::FindSlotOfMaterial(int material) const {
  for (int s = 0; s < slotCount_; ++s)
    if (slotMaterial_[s] == material) return s;
  return -1;
}

CRefArray XETextureProjectionArray::GetProjections(int material) const {
  int slot = FindSlotOfMaterial(material);
  int s = ListsOf(slot);
  return s >= 0 ? properties_[s] : CRefArray();
}

}  // namespace xsiexp
