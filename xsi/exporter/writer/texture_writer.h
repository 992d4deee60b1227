// XSItoZQR::Texture and XSItoZQR::TextureArray: a material's texture list
// item (ZQM_TEXTURE) with each texture's picture, type, blending, mapping
// and UV placement.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/texture.h"

namespace XSItoZQR {

class Texture : public xsiexp::XETexture {
 public:
  using XETexture::XETexture;
};

class TextureArray : public xsiexp::XETextureArray, public ZQRHandle {
 public:
  TextureArray(xsiexp::XECluster* owner, xsiexp::XEPicture* pictures)
      : XETextureArray(owner, pictures), ZQRHandle(ZQM_TEXTURE) {}
  xsiexp::XEBase* NewElement() override { return NewTexture(); }
  xsiexp::XETexture* NewTexture() override { return new Texture(basePath_, owner_, pictures_); }
  void Output() override;

  // Kind 15 is written as 99.
  static int GetTypeCode(const xsiexp::XETexture* texture);
  // Kinds from 11 on move up by one.
  static int GetBlendCode(const xsiexp::XETexture* texture);
  // UV 3, environment 7, other 99.
  static int GetMappingCode(const xsiexp::XETexture* texture);
};

}  // namespace XSItoZQR
