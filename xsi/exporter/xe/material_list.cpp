// Materials as the clusters make them.
#include "xe/material_list.h"

namespace xsiexp {

using namespace XSI;

XEMaterial::~XEMaterial() = default;

void XEMaterial::ReadMaterial(const SceneItem& item) {
  item_ = item;
  Material material = item.GetMaterial();
  SetRef(material.GetRef());
  record_.name.Assign(material.GetName());
  Parameter cav = material.GetParameter(L"CAV");
  if (cav.IsValid() && !static_cast<CString>(cav.GetValue()).IsEmpty()) record_.useVertexColor = true;
}

int XEMaterialArray::AddMaterial(XEMaterial* material) {
  if (!material) return -1;
  Add(material);
  return GetCount() - 1;
}

int XEMaterialArray::AddFromItem(const SceneItem& item, XECluster* owner) {
  XEMaterial* material = NewMaterial(owner);
  if (!material) return -1;
  material->ReadMaterial(item);
  return AddMaterial(material);
}

}  // namespace xsiexp
