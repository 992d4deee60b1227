// XSItoZQR::Material and XSItoZQR::MaterialArray: an object's material
// list item (ZQM_MATERIAL), each material with its texture list.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/material_list.h"

namespace XSItoZQR {

class Material : public xsiexp::XEMaterial {
 public:
  Material(xsiexp::XECluster* owner, xsiexp::XEPicture* pictures);
};

class MaterialArray : public xsiexp::XEMaterialArray, public ZQRHandle {
 public:
  explicit MaterialArray(xsiexp::XEPicture* pictures) : XEMaterialArray(pictures), ZQRHandle(ZQM_MATERIAL) {}
  xsiexp::XEMaterial* NewMaterial(xsiexp::XECluster* owner) override { return new Material(owner, pictures_); }
  void Output() override;
};

}  // namespace XSItoZQR
