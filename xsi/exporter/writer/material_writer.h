// XSItoZQR::Material and XSItoZQR::MaterialArray: an object's material
// list item (ZQM_MATERIAL), each material with its texture list.
#pragma once

#include <string>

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
  // The XSI name with the target tags the material's properties give it.
  void SetNameFromMaterial(const XSI::Material& material) override;
};

// Rewrites the tags of `name`: the Pelta code prefix alone when the export
// asks for Pelta names; otherwise the board's tag (from the name, then the
// first 8 texture names, then the "KXMaterialQV" property), then the MQ12,
// PlayStation 2, GameCube, Xbox, PSP and OpenGL ES 1.1 tags. The name grows
// with its tags.
void BuildMaterialNameAttribute(Material* material, const XSI::Material& xsiMaterial, std::string& name);
// The board's tag from the "KXMaterialQV" property, each texture taking the
// property's map that its kind, projection and blend choose.
void BuildQvAttributeFromMaterial(Material* material, const XSI::Material& xsiMaterial, std::string& name);

class MaterialArray : public xsiexp::XEMaterialArray, public ZQRHandle {
 public:
  explicit MaterialArray(xsiexp::XEPicture* pictures) : XEMaterialArray(pictures), ZQRHandle(ZQM_MATERIAL) {}
  xsiexp::XEMaterial* NewMaterial(xsiexp::XECluster* owner) override { return new Material(owner, pictures_); }
  void Output() override;
};

}  // namespace XSItoZQR
