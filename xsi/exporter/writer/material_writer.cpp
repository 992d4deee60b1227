// Material list items.
#include "writer/material_writer.h"

#include <kxmaterialattr.h>

#include <string>

#include "writer/motion_writer.h"
#include "writer/texture_writer.h"
#include "xe/export_options.h"

namespace XSItoZQR {

using namespace xsiexp;

namespace {

constexpr unsigned kMatTrans = 0x1u, kMatSpecular = 0x4u, kMatDiffuse = 0x8u, kMatAmbient = 0x10u;

}  // namespace

// Without options bits is 0, so no channel is made and sampling is off. Channels whose bit is
// clear stay null, and Output skips them.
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

// Keys are output before the item is made and linked, since the links need the handles of the
// finished key lists. An animation without movement returns early and creates no item, which
// MaterialArray::Output detects by the handle.
void MaterialAnim::Output() {
  if (!IsAnimated()) return;
  const bool reduce = CurrentExportOptions && CurrentExportOptions->nodeMotOptimize == 1;
  if (transparency_) transparency_->OutputKeys(reduce);
  for (XERGBAnim* c : {diffuse_, specular_, ambient_})
    if (c) c->OutputKeys(reduce);
  CreateHandle(1, ZQM_MATANI);
  if (auto* t = static_cast<Motion*>(transparency_); t && zqIsValidHandle(t->GetHandle()))
    zqSetValueDataHandle(&handle_, 0, ZQM_TRANSPARENCY, t->GetHandle());
  // The two arrays run in parallel, so their order must match; swapping entries in one alone would
  // link, say, the diffuse keys as specular.
  const uint32_t members[3] = {ZQM_DIFFUSE, ZQM_SPECULAR, ZQM_AMBIENT};
  XERGBAnim* colours[3] = {diffuse_, specular_, ambient_};
  for (int i = 0; i < 3; ++i)
    if (auto* c = static_cast<RGBAnim*>(colours[i])) zqSetValueDataHandleX3(&handle_, 0, members[i], c->GetKeyHandles());
}

Material::Material(XECluster* owner, XEPicture* pictures) : XEMaterial(owner, pictures) {
  // The animation is made only when the output switch is set and is otherwise left null, whereas
  // the texture list always exists.
  if (CurrentExportOptions && (CurrentExportOptions->outputMaterialAnimation & kOptOutput)) animation_ = new MaterialAnim;
  textures_ = new TextureArray(owner, pictures);
}

// The base class fills record_.name first. The attributes are then encoded into a copy of that
// name, which replaces the record's, so the written material name carries them.
void Material::SetNameFromMaterial(const XSI::Material& material) {
  XEMaterial::SetNameFromMaterial(material);
  std::string name = record_.name.GetAsciiText();
  BuildMaterialNameAttribute(this, material, name);
  record_.name.Assign(name.c_str());
}

namespace {

constexpr int kQvTextures = KX_MATERIAL_NAME_ATTR_TEXTURES;

// The editor maps of the "KXMaterialQV" property.
enum QvMap {
  kBaseMap = 0,
  kDecalMap = 1,
  kAddMap = 4,
  kMultiplyMap = 5,
  kNormalMap = 6,
  kOpacityMap = 7,
  kSpecularMap = 8,
  kShininessMap = 9,
  kReflectionMap = 10,
  kEnvironmentMap = 11,
  kNoMap = -1,
};

// The map a texture takes; `decals` counts the decal textures so far.
int QvMapOf(const XETexture* texture, int& decals) {
  switch (TextureArray::GetTypeCode(texture)) {
    case kTexDiffuse:
      if (TextureArray::GetMappingCode(texture) == 7) return kEnvironmentMap;
      switch (TextureArray::GetBlendCode(texture)) {
        case 0: return kBaseMap;
        case 1: return decals < 3 ? kDecalMap + decals++ : kNoMap;
        case 4: return kAddMap;
        case 7: return kMultiplyMap;
        default: return kNoMap;
      }
    case kTexSpecular: return kSpecularMap;
    case kTexOpacity: return kOpacityMap;
    case kTexReflect: return kReflectionMap;
    case kTexNormal: return kNormalMap;
    case kTexShiny: return kShininessMap;
    default: return kNoMap;
  }
}

TextureArray* TexturesOf(Material* material) {
  return material ? dynamic_cast<TextureArray*>(material->GetTextures()) : nullptr;
}

}  // namespace

// Adds the material attributes to the name in place. With the Pelta option set, that encoding is
// the only one applied. Otherwise the record starts from what the name already holds, is overlaid
// with the attributes read from the textures, and is followed by the encodings of the other
// platforms.
void BuildMaterialNameAttribute(Material* material, const XSI::Material& xsiMaterial, std::string& name) {
  if (CurrentExportOptions && CurrentExportOptions->xsiGetPeltaMatAttr) {
    CPeltaMaterial().EncodeToName(xsiMaterial, name);
    return;
  }
  CKXMaterialQV result;
  result.DecodeFromName(name.c_str());
  if (TextureArray* textures = TexturesOf(material)) {
    // Texture i fills map slot i. Each texture is read into a fresh work object, whose slot 0
    // holds its record, so nothing carries over from the texture before.
    for (int i = 0; i < kQvTextures && i < textures->GetCount(); ++i) {
      CKXMaterialQV work;
      if (textures->ReadTextureQvAttribute(i, &work)) result.SetMapRecord(work.GetMapRecord(0), i);
    }
  }
  const XSI::CString fullName = xsiMaterial.GetFullName();
  result.EncodeToName(name, fullName);
  // When neither the name nor the textures gave anything beyond the defaults, the attribute is
  // built from the material's own property and encoded into the same name.
  if (result.IsDefault()) BuildQvAttributeFromMaterial(material, xsiMaterial, name);

  CKXMaterialMQ12().EncodeToName(xsiMaterial, name);
  CKXMaterialPS2().EncodeToName(xsiMaterial, name);
  CKXMaterialGC().EncodeToName(xsiMaterial, name);
  CKXMaterialXB().EncodeToName(xsiMaterial, name);
  CKXMaterialPSP().EncodeToName(xsiMaterial, name);
  CKXMaterialGLES11().EncodeToName(xsiMaterial, name);
}

// The property keeps its maps by purpose, while the result keeps them by texture index, so each
// record is moved from one order to the other. With a decal as texture 0 and a normal map as
// texture 1, editor map 1 goes to slot 0 and map 6 to slot 1.
void BuildQvAttributeFromMaterial(Material* material, const XSI::Material& xsiMaterial, std::string& name) {
  CKXMaterialQV property;
  property.ReadFromMaterial(xsiMaterial);
  CKXMaterialQV result;
  property.MergeRecordInto(result);
  if (TextureArray* textures = TexturesOf(material)) {
    int decals = 0;
    for (int i = 0; i < kQvTextures && i < textures->GetCount(); ++i) {
      const XETexture* texture = textures->TextureAt(i);
      // Missing textures and those without a matching map leave their slot as it was, and later
      // textures keep their own index.
      if (!texture) continue;
      const int map = QvMapOf(texture, decals);
      if (map != kNoMap) MergeMapRecordQV(property.GetEditorMap(map), result.GetMapRecord(i));
    }
  }
  result.EncodeToName(name, xsiMaterial.GetFullName());
}

// Item i always belongs to material i, so the ZQM_ID values agree with the indices written by the
// cluster list. A null material leaves its item unfilled instead of moving the later ones up.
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
    // A shading value outside 0 to 4 falls back to 2, the same type as lambert. Constant shading,
    // record value 3, maps to 0 and is the one case that also sets the ignore-light flag below.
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
    // The record's shininess is divided by 100, so 50 is written as 0.5.
    zqSetValueFloat(&handle_, i, ZQM_SPECULARGLOSSINESS, f(r.shininess / 100.0));
    zqSetValueFloat(&handle_, i, ZQM_SPECULARLEVEL, f(r.specularLevel));
    // The texture and animation members are linked only when there is something to link.
    // dynamic_cast gives null for a missing object, so that case needs no separate test.
    if (auto* textures = dynamic_cast<TextureArray*>(material->GetTextures()); textures && textures->GetCount() > 0)
      zqSetHandle(&handle_, i, ZQM_TEXTURE, textures->GetHandle());
    // An animation object may exist without an item, because MaterialAnim::Output creates none
    // when nothing is animated; hence the handle check as well as the count.
    if (auto* animation = dynamic_cast<MaterialAnim*>(material->GetMaterialAnim()); animation && animation->GetCount() != 0 &&
        zqIsValidHandle(animation->GetHandle()))
      zqSetHandle(&handle_, i, ZQM_MATANI, animation->GetHandle());
  }
}

}  // namespace XSItoZQR
