// Material list items.
#include "writer/material_writer.h"

#include <string>

#include "writer/motion_writer.h"
#include "writer/texture_writer.h"
#include "xe/export_options.h"

namespace XSItoZQR {

using namespace xsiexp;

namespace {

constexpr unsigned kMatTrans = 0x1u, kMatSpecular = 0x4u, kMatDiffuse = 0x8u, kMatAmbient = 0x10u;

}  // namespace

MaterialAnim::MaterialAnim() : ZQRHandle(ZQM_MATANI) {
  const ZQRExportOptions* o = CurrentExportOptions;
  SetSampled(o && o->materialAnimationKeyType == 0);
  const unsigned bits = o ? o->outputMaterialAnimation : 0u;
  if (bits & kMatTrans) transparency_ = new Motion(2);
  if (bits & kMatDiffuse) diffuse_ = new RGBAnim;
  if (bits & kMatSpecular) specular_ = new RGBAnim;
  if (bits & kMatAmbient) ambient_ = new RGBAnim;
  if (transparency_) transparency_->SetSampledFrom(&sampled_);
  for (XERGBAnim* c : {diffuse_, specular_, ambient_})
    if (c) c->SetSampledFrom(&sampled_);
}

void MaterialAnim::Output() {
  if (!IsAnimated()) return;
  const bool reduce = CurrentExportOptions && CurrentExportOptions->nodeMotOptimize == 1;
  if (transparency_) transparency_->OutputKeys(reduce);
  for (XERGBAnim* c : {diffuse_, specular_, ambient_})
    if (c) c->OutputKeys(reduce);
  CreateHandle(1, ZQM_MATANI);
  if (auto* t = static_cast<Motion*>(transparency_); t && zqIsValidHandle(t->GetHandle()))
    zqSetValueDataHandle(&handle_, 0, ZQM_TRANSPARENCY, t->GetHandle());
  const uint32_t members[3] = {ZQM_DIFFUSE, ZQM_SPECULAR, ZQM_AMBIENT};
  XERGBAnim* colours[3] = {diffuse_, specular_, ambient_};
  for (int i = 0; i < 3; ++i)
    if (auto* c = static_cast<RGBAnim*>(colours[i])) zqSetValueDataHandleX3(&handle_, 0, members[i], c->GetKeyHandles());
}

Material::Material(XECluster* owner, XEPicture* pictures) : XEMaterial(owner, pictures) {
  if (CurrentExportOptions && (CurrentExportOptions->outputMaterialAnimation & kOptOutput)) animation_ = new MaterialAnim;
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
    if (auto* animation = dynamic_cast<MaterialAnim*>(material->GetMaterialAnim()); animation && animation->GetCount() != 0 &&
        zqIsValidHandle(animation->GetHandle()))
      zqSetHandle(&handle_, i, ZQM_MATANI, animation->GetHandle());
  }
}

}  // namespace XSItoZQR
