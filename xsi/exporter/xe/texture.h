// Textures of a material: the image shader behind a material port, texture
// layer, layer port or colour-mixer port reduced to one texture record,
// its image files registered in the object's picture list; the texture
// list of one material; and the functions that follow shader connections.
#pragma once

#include <xsi/shading.h>

#include "xe/xe_base.h"

namespace xsiexp {

class XECluster;
class XEPicture;
class XETextureAnim;

// ---- following shader connections

// 0 for nothing; a parameter's source's class id; else the object's own.
int SourceClassId(const XSI::CRef& ref);
// "SIGetShaderOnCnxPoint" on the point.
XSI::CValue GetShaderOnConnectionPoint(const XSI::CValue& point);
// 1 image shader, 2 connection point, 3 vertex-colour shader, 0 other.
int ClassifyTextureSource(const XSI::CRef& ref);
// The image-reading shader behind a parameter or below a shader.
XSI::CRef FindImageShader(const XSI::CRef& ref);
// "EnumElements" on a full name.
XSI::CRefArray EnumElementsOf(const XSI::CString& name);

// Longest digit count and most names an image sequence expands to; beyond
// either the file is one picture.
inline constexpr int kMaxSequenceDigits = 9;
inline constexpr int kMaxSequenceNames = 100000;

struct XETextureRecord {
  XSI::Shader shader;
  CStringEX name;
  int kind = 1;
  int projection = 0;  // 0 UV, 1 environment, 2 other
  int blend = 0;
  int picture = 0;
  int uvSet = 0;
  double uOffset = 0, vOffset = 0;
  double uScale = 1, vScale = 1;
  double uRepeat = 1, vRepeat = 1;
  double uMin = 0, vMin = 0;
  double uMax = 1, vMax = 1;
  bool uAlternate = false, vAlternate = false;
  double blendWeight = 1;
  bool spare1 = false, spare2 = false;
};

class XETexture : public XEBase {
 public:
  XETexture(const XSI::CString& basePath, XECluster* owner, XEPicture* pictures);
  ~XETexture() override;
  bool IsAnimated() const override;
  bool IsSampled() const override;
  void Sample(int frameIndex, double frame) override;
  void Output() override;

  virtual bool ReadLegacyTexture(const XSI::CString& path);
  virtual bool ReadFromShader(const XSI::CRef& source, const XSI::TextureLayer& layer,
                              const XSI::TextureLayerPort& port, const XSI::Shader& mixer, int mixerIndex, int kind,
                              int projection);
  bool ReadFromSource(const XSI::CRef& source, int kind, int projection) {
    return ReadFromShader(source, XSI::TextureLayer(), XSI::TextureLayerPort(), XSI::Shader(), 0, kind, projection);
  }
  virtual void OnShaderFound(const XSI::Shader& /*shader*/) {}
  virtual bool IsVertexColorSource() const { return vertexColor_; }
  virtual int GetPictureIndex() const { return record_.picture; }
  // Not an existing file, and its name holds "[", ";" and "]".
  virtual bool IsImageSequence(const XSI::CString& file) const;
  // prefix[first..last;digits]suffix as its file names; empty when the
  // form is off or beyond the limits.
  // firstNumber, when given, receives the number of the first name.
  virtual XSI::CStringArray ExpandImageSequence(const XSI::CString& file, long* firstNumber = nullptr) const;
  virtual int FindTextureSpace(const XSI::SIObject& shader, XSI::CRef& projection);
  virtual XSI::CString BuildShaderPath(const XSI::SIObject& shader) const;
  virtual XSI::CRef FindUVProjectionDef(const XSI::CRef& projection) const;

  XETextureAnim* GetTextureAnim() const { return animation_; }
  const XETextureRecord& Record() const { return record_; }
  XETextureRecord& Record() { return record_; }
  const XSI::CString& SourceFileName() const { return sourceFile_; }

 protected:
  // The picture of a clip's file: the sequence's names, or the file.
  void ReadClipFile(const XSI::CRef& clip, const XSI::CString& file);

  XETextureAnim* animation_ = nullptr;  // owned; only when texture animation is written
  XETextureRecord record_;
  XEPicture* pictures_ = nullptr;  // the object's; not owned
  XECluster* owner_ = nullptr;     // not owned
  bool vertexColor_ = false;
  XSI::Parameter textureSpace_;
  XSI::Shader imageShader_;
  XSI::CString basePath_;
  XSI::CString sourceFile_;
  bool fromLayer_ = false;
};

class XETextureArray : public XEBaseArray {
 public:
  XETextureArray(XECluster* owner, XEPicture* pictures) : pictures_(pictures), owner_(owner) {}
  virtual void SetBasePath(const XSI::CString& path) { basePath_ = path; }
  // The index of the new texture; -1 when none was read.
  virtual int AddTextureEx(const XSI::CRef& source, const XSI::TextureLayer& layer, const XSI::TextureLayerPort& port,
                           const XSI::Shader& mixer, int mixerIndex, int kind, int projection);
  int AddMixerLayerTexture(const XSI::CRef& source, const XSI::TextureLayer& layer, const XSI::Shader& mixer,
                           int mixerIndex, int kind, int projection) {
    return AddTextureEx(source, layer, XSI::TextureLayerPort(), mixer, mixerIndex, kind, projection);
  }
  int AddPortTexture(const XSI::CRef& source, const XSI::TextureLayer& layer, const XSI::TextureLayerPort& port,
                     int kind, int projection) {
    return AddTextureEx(source, layer, port, XSI::Shader(), 0, kind, projection);
  }
  int AddLayerTexture(const XSI::CRef& source, const XSI::TextureLayer& layer, int kind, int projection) {
    return AddTextureEx(source, layer, XSI::TextureLayerPort(), XSI::Shader(), 0, kind, projection);
  }
  int AddTexture(const XSI::CRef& source, int kind, int projection) {
    return AddTextureEx(source, XSI::TextureLayer(), XSI::TextureLayerPort(), XSI::Shader(), 0, kind, projection);
  }
  // False for a transparency texture whose image the list already has.
  virtual bool AcceptsTexture(const XSI::CRef& source, int kind) const;
  // A soft_material texture by the path of its "texture" entry.
  virtual int AddTextureByName(const XSI::CString& path);
  virtual XETexture* NewTexture() { return new XETexture(basePath_, owner_, pictures_); }

  bool MetVertexColor() const { return vertexColor_; }
  XETexture* TextureAt(int i) const {
    return static_cast<XETexture*>(const_cast<XETextureArray*>(this)->GetAt(i));
  }

 protected:
  XEPicture* pictures_ = nullptr;  // not owned
  XECluster* owner_ = nullptr;     // not owned
  bool vertexColor_ = false;
  XSI::CString basePath_;
};

}  // namespace xsiexp
