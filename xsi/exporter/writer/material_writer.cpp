// Material list items.
#include "writer/material_writer.h"

#include <string>

#include "writer/texture_writer.h"

namespace XSItoZQR {

using namespace xsiexp;

Material::Material(XECluster* owner, XEPicture* pictures) : XEMaterial(owner, pictures) {
  textures_ = new TextureArray(owner, pictures);
}

void MaterialArray::Output() {
  const int n = GetCount();
  CreateHandle(n, ZQM_MATERIAL);
  // By the record's shading: phong, lambert, blinn, constant, mode 4.
  static const int kShadingTypes[5] = {3, 2, 4, 0, 5};
  for (int i = 0; i < n; ++i) {
    XEMaterial* material = MaterialAt(i);
    if (!material) continue;
    material->Output();
    XEMaterialRecord r = material->GetRecord();
    const int shading = r.shading >= 0 && r.shading < 5 ? kShadingTypes[r.shading] : 2;
    std::string name = r.name.GetAsciiText();
    zqSetValueSint32(&handle_, i, ZQM_ID, i);
    zqSetValue(&handle_, i, ZQM_NAME, name.data());
    zqSetValueSint32(&handle_, i, ZQM_SHADINGTYPE, shading);
    if (shading == 0) zqSetValueBool(&handle_, i, ZQM_IGNORELIGHT, 1);
    auto f = [](double v) { return static_cast<float>(v); };
    zqSetValueFloatX3(&handle_, i, ZQM_AMBIENT, f(r.ambient[0]), f(r.ambient[1]), f(r.ambient[2]));
    zqSetValueFloatX3(&handle_, i, ZQM_DIFFUSE, f(r.diffuse[0]), f(r.diffuse[1]), f(r.diffuse[2]));
    zqSetValueFloatX3(&handle_, i, ZQM_SPECULAR, f(r.specular[0]), f(r.specular[1]), f(r.specular[2]));
    zqSetValueFloatX4(&handle_, i, ZQM_EMISSIVE, f(r.emission[0]), f(r.emission[1]), f(r.emission[2]),
                      f(r.emission[3]));
    zqSetValueFloat(&handle_, i, ZQM_TRANSPARENCY, f(r.transparency));
    zqSetValueFloat(&handle_, i, ZQM_REFLECTION, f(r.reflectivity));
    zqSetValueFloat(&handle_, i, ZQM_REFRACTION, f(r.refraction));
    zqSetValueFloat(&handle_, i, ZQM_SPECULARGLOSSINESS, f(r.shininess / 100.0));
    zqSetValueFloat(&handle_, i, ZQM_SPECULARLEVEL, f(r.specularLevel));
    if (auto* textures = dynamic_cast<TextureArray*>(material->GetTextures()); textures && textures->GetCount() > 0)
      zqSetHandle(&handle_, i, ZQM_TEXTURE, textures->GetHandle());
  }
}

}  // namespace XSItoZQR
