// XSItoZQR::Texture and XSItoZQR::TextureArray: a material's texture list
// item (ZQM_TEXTURE) with each texture's picture, type, blending, mapping
// and UV placement.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/texture.h"
#include "xe/texture_anim.h"

class CKXMaterialQV;

namespace XSItoZQR {

// Picture-change keys (ZQM_IDKEY): a frame and a picture-list position each.
class PicChangeMotion : public xsiexp::XEPicChangeMotion, public ZQRHandle {
 public:
  PicChangeMotion() : ZQRHandle(ZQM_IDKEY) {}
  PicChangeMotion(const PicChangeMotion& other) : XEPicChangeMotion(other), ZQRHandle(ZQM_IDKEY) {}
  xsiexp::XEBase* Clone() const override { return new PicChangeMotion(*this); }
  void Output() override;
};

// The texture animation item (ZQM_TEXANIM) with the channels the texture
// animation option selects.
class TextureAnim : public xsiexp::XETextureAnim, public ZQRHandle {
 public:
  TextureAnim();
  void Output() override;
};

class Texture : public xsiexp::XETexture {
 public:
  Texture(const XSI::CString& basePath, xsiexp::XECluster* owner, xsiexp::XEPicture* pictures);
};

class TextureArray : public xsiexp::XETextureArray, public ZQRHandle {
 public:
  TextureArray(xsiexp::XECluster* owner, xsiexp::XEPicture* pictures)
      : XETextureArray(owner, pictures), ZQRHandle(ZQM_TEXTURE) {}
  xsiexp::XEBase* NewElement() override { return NewTexture(); }
  xsiexp::XETexture* NewTexture() override { return new Texture(basePath_, owner_, pictures_); }
  void Output() override;
  // Decodes texture i's QV tag into `out` and takes the tag off the
  // texture's name (the whole name kept, however long); true when the tag
  // held anything but the defaults.
  bool ReadTextureQvAttribute(int i, CKXMaterialQV* out);

  // Kind 15 is written as 99.
  static int GetTypeCode(const xsiexp::XETexture* texture);
  // Kinds from 11 on move up by one.
  static int GetBlendCode(const xsiexp::XETexture* texture);
  // UV 3, environment 7, other 99.
  static int GetMappingCode(const xsiexp::XETexture* texture);
};

}  // namespace XSItoZQR
