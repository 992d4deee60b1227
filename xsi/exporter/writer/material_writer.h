// XSItoZQR::Material and XSItoZQR::MaterialArray: an object's material
// list item (ZQM_MATERIAL), each material with its texture list.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/material_anim.h"
#include "xe/material_list.h"

namespace XSItoZQR {

// The material animation item (ZQM_MATANI) linking its channels' key lists.
class MaterialAnim : public xsiexp::XEMaterialAnim, public ZQRHandle {
 public:
  // The channels the material animation option selects.
  MaterialAnim();
  void Output() override;
};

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
