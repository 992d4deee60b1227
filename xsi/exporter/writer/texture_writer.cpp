// Texture list items.
#include "writer/texture_writer.h"

#include <string>

namespace XSItoZQR {

using namespace xsiexp;

int TextureArray::GetTypeCode(const XETexture* texture) {
  int kind = texture->Record().kind;
  return kind == 15 ? 99 : kind;
}

int TextureArray::GetBlendCode(const XETexture* texture) {
  int blend = texture->Record().blend;
  return blend >= 11 ? blend + 1 : blend;
}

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
  }
}

}  // namespace XSItoZQR
