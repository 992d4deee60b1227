// Texture list items.
#include "writer/texture_writer.h"

#include <kxmaterialattr.h>

#include <string>

#include "writer/motion_writer.h"
#include "xe/export_options.h"

namespace XSItoZQR {

using namespace xsiexp;

namespace {

// Writes a material's textures as one item list, with optional animation items hanging off the
// entries. Creating a texture also creates its animation when the option's output bit is set, and
// the bits below then decide which channels exist. TextureArray::Output drives the rest: it
// outputs each texture first, copies its record into the item and links the animation if that
// produced a valid handle. Reading a QV tag changes the texture's name in the record, so it has to
// happen before Output copies that name.
constexpr unsigned kTexUOffset = 0x1u, kTexVOffset = 0x2u, kTexPicture = 0x4u, kTexBlend = 0x8u;

}  // namespace

// The item position j advances only for keys that are kept, so the written keys stay packed. With
// keys 0, 1 and 2 and key 1 dropped, keys 0 and 2 go to positions 0 and 1.
void PicChangeMotion::Output() {
  if (!IsAnimated()) return;
  const int n = GetCount();
  CreateHandle(n, ZQM_IDKEY);
  int j = 0;
  for (int k = 0; k < n && k < static_cast<int>(keys_.size()); ++k) {
    if (keys_[k].dropped) continue;
    zqSetValueFloat(&handle_, j, ZQM_FRAME, static_cast<float>(keys_[k].frame));
    zqSetValueSint32(&handle_, j, ZQM_KEY, PictureIndexOf(keys_[k].value));
    ++j;
  }
}

// Without export options the bits are 0 and no channel is created. A value of 0x5 creates the U
// offset and the picture change and leaves the other two pointers unset, which is why each later
// use tests for null.
TextureAnim::TextureAnim() : ZQRHandle(ZQM_TEXANIM) {
  const ZQRExportOptions* o = CurrentExportOptions;
  SetSampled(o && o->textureAnimationKeyType == 0);
  const unsigned bits = o ? o->outputTextureAnimation : 0u;
  if (bits & kTexUOffset) uOffset_ = new Motion(2);
  if (bits & kTexVOffset) vOffset_ = new Motion(2);
  if (bits & kTexPicture) pictureChange_ = new PicChangeMotion;
  if (bits & kTexBlend) blend_ = new Motion(2);
  // The channels get a pointer to this object's sampled flag, so they share one setting and rely
  // on this object staying alive. The cast gives the list a single element type, without which the
  // braces would not compile.
  for (XEMotion* m : {uOffset_, vOffset_, static_cast<XEMotion*>(pictureChange_), blend_})
    if (m) m->SetSampledFrom(&sampled_);
}

void TextureAnim::Output() {
  if (!IsAnimated()) return;
  // Scaling has to come before OutputKeys, so that the blend keys are written with the weight
  // factor already applied.
  if (blend_ && blendParameter_.IsValid()) blend_->MultiplyValues(weightFactor_);
  // The node motion optimize setting governs texture keys too. Picture changes take no part in it,
  // since their Output has no reduce argument.
  const bool reduce = CurrentExportOptions && CurrentExportOptions->nodeMotOptimize == 1;
  if (uOffset_) uOffset_->OutputKeys(reduce);
  if (vOffset_) vOffset_->OutputKeys(reduce);
  if (pictureChange_) pictureChange_->Output();
  if (blend_) blend_->OutputKeys(reduce);
  CreateHandle(1, ZQM_TEXANIM);
  // Links a channel only if it exists and its output left a valid key list, so the item carries no
  // empty members. The channels must therefore be output before this point.
  auto link = [&](uint32_t member, ZQRHandle* part) {
    if (part && zqIsValidHandle(part->GetHandle())) zqSetValueDataHandle(&handle_, 0, member, part->GetHandle());
  };
  link(ZQM_UOFFSET, dynamic_cast<Motion*>(uOffset_));
  link(ZQM_VOFFSET, dynamic_cast<Motion*>(vOffset_));
  link(ZQM_PICTURECHANGE, dynamic_cast<PicChangeMotion*>(pictureChange_));
  link(ZQM_BLEND, dynamic_cast<Motion*>(blend_));
}

Texture::Texture(const XSI::CString& basePath, XECluster* owner, XEPicture* pictures)
    : XETexture(basePath, owner, pictures) {
  if (CurrentExportOptions && (CurrentExportOptions->outputTextureAnimation & kOptOutput)) animation_ = new TextureAnim;
}

// An index out of range, a null `out` or an empty name returns false and leaves both the name and
// `out` untouched. Otherwise the record's name is rewritten, even when the tag held only defaults
// and the result is false.
bool TextureArray::ReadTextureQvAttribute(int i, CKXMaterialQV* out) {
  XETexture* texture = i >= 0 && i < GetCount() ? TextureAt(i) : nullptr;
  if (!texture || !out || texture->Record().name.IsEmpty()) return false;
  std::string name = texture->Record().name.GetAsciiText();
  out->DecodeFromName(name.c_str());
  // A record at its defaults takes every tag off and appends none.
  CKXMaterialQV plain;
  plain.EncodeToName(name);
  texture->Record().name.Assign(name.c_str());
  return !out->IsDefault();
}

int TextureArray::GetTypeCode(const XETexture* texture) {
  int kind = texture->Record().kind;
  return kind == 15 ? 99 : kind;
}

// Values up to 10 pass unchanged, 11 becomes 12 and 12 becomes 13, so code 11 is never written.
int TextureArray::GetBlendCode(const XETexture* texture) {
  int blend = texture->Record().blend;
  return blend >= 11 ? blend + 1 : blend;
}

// The range test guards the table lookup: projection 1 gives 7, while 2, -1 and 3 all give 99.
int TextureArray::GetMappingCode(const XETexture* texture) {
  static const int kCodes[3] = {3, 7, 99};
  int projection = texture->Record().projection;
  return projection >= 0 && projection < 3 ? kCodes[projection] : 99;
}

void TextureArray::Output() {
  const int n = GetCount();
  CreateHandle(n, ZQM_TEXTURE);
  for (int i = 0; i < n; ++i) {
    XETexture* texture = TextureAt(i);
    // A missing texture leaves its item without values but keeps its place, so item i still
    // belongs to texture i.
    if (!texture) continue;
    texture->Output();
    XETextureRecord& r = texture->Record();
    std::string name = r.name.GetAsciiText();
    zqSetValue(&handle_, i, ZQM_NAME, name.data());
    zqSetValueSint32(&handle_, i, ZQM_PICTURE, r.picture);
    zqSetValueSint32(&handle_, i, ZQM_TYPE, GetTypeCode(texture));
    zqSetValueSint32(&handle_, i, ZQM_UV, r.uvSet);
    zqSetValueSint32(&handle_, i, ZQM_BLENDTYPE, GetBlendCode(texture));
    zqSetValueSint32(&handle_, i, ZQM_UVDIRECTION, 1);
    zqSetValueSint32(&handle_, i, ZQM_MAPPINGMETHOD, GetMappingCode(texture));
    zqSetValueFloat(&handle_, i, ZQM_UREPEAT, static_cast<float>(r.uRepeat));
    zqSetValueFloat(&handle_, i, ZQM_VREPEAT, static_cast<float>(r.vRepeat));
    zqSetValueBool(&handle_, i, ZQM_UALTERNATE, r.uAlternate ? 1 : 0);
    zqSetValueBool(&handle_, i, ZQM_VALTERNATE, r.vAlternate ? 1 : 0);
    zqSetValueFloat(&handle_, i, ZQM_UMINCROP, static_cast<float>(r.uMin));
    zqSetValueFloat(&handle_, i, ZQM_UMAXCROP, static_cast<float>(r.uMax));
    zqSetValueFloat(&handle_, i, ZQM_VMINCROP, static_cast<float>(r.vMin));
    zqSetValueFloat(&handle_, i, ZQM_VMAXCROP, static_cast<float>(r.vMax));
    zqSetValueFloat(&handle_, i, ZQM_USCALE, static_cast<float>(r.uScale));
    zqSetValueFloat(&handle_, i, ZQM_VSCALE, static_cast<float>(r.vScale));
    zqSetValueFloat(&handle_, i, ZQM_UOFFSET, static_cast<float>(r.uOffset));
    zqSetValueFloat(&handle_, i, ZQM_VOFFSET, static_cast<float>(r.vOffset));
    zqSetValueFloat(&handle_, i, ZQM_BLEND, static_cast<float>(r.blendWeight));
    // The cast yields null for a texture without animation, and the handle test covers an
    // animation that returned early from Output because nothing moved.
    if (auto* animation = dynamic_cast<TextureAnim*>(texture->GetTextureAnim()); animation && animation->GetCount() > 0 &&
        zqIsValidHandle(animation->GetHandle()))
      zqSetHandle(&handle_, i, ZQM_TEXANIM, animation->GetHandle());
  }
}

}  // namespace XSItoZQR
