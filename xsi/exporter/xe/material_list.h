// Materials: the shader network of an XSI material walked once into one
// flat record (shading kind, colours, transparency, shininess, emission,
// reflection, refraction, vertex-colour use) and a texture list; and the
// material list of an object, one material per material cluster.
#pragma once

#include "xe/xe_base.h"

namespace xsiexp {

class XECluster;
class XEPicture;
class XETextureArray;
class XEMaterialAnim;

struct XEMaterialRecord {
  CStringEX name;
  int shading = 1;  // 0 phong, 1 lambert, 2 blinn, 3 constant, 4 soft_material mode 4
  double diffuse[4] = {1, 1, 1, 0};
  double specular[4] = {0, 0, 0, 0};
  double ambient[4] = {0, 0, 0, 0};
  double transparency = 0;
  double shininess = 0;
  double emission[4] = {0, 0, 0, 1};
  double reflectivity = 0;
  double refraction = 1;
  double specularLevel = 1;
  bool useVertexColor = false;
};

// Texture kinds by the port or parameter leading to the texture.
enum XETextureKind {
  kTexAmbient = 0,
  kTexDiffuse = 1,
  kTexSpecular = 2,
  kTexOpacity = 4,
  kTexBump = 5,
  kTexReflect = 6,
  kTexDisplacement = 7,
  kTexIncandescenceIntensity = 8,
  kTexNormal = 9,
  kTexTransparency = 10,
  kTexIncandescence = 11,
  kTexShiny = 12,
  kTexEnvironment = 14,
  kTexOther = 15,
};

class XEMaterial : public XEBase {
 public:
  XEMaterial(XECluster* owner, XEPicture* pictures) : owner_(owner), pictures_(pictures) {}
  ~XEMaterial() override;
  bool IsAnimated() const override;
  bool IsSampled() const override;
  void Sample(int frameIndex, double frame) override;
  void Output() override;

  virtual void ReadMaterial(const XSI::SceneItem& item);
  virtual XSI::Material GetMaterial() const { return item_.GetMaterial(); }
  virtual XECluster* GetOwner() const { return owner_; }
  virtual XEMaterialAnim* GetMaterialAnim() const { return animation_; }
  virtual XETextureArray* GetTextures() const { return textures_; }
  virtual const XEMaterialRecord& GetRecord() const { return record_; }
  virtual bool UsesVertexColor() const { return record_.useVertexColor; }
  virtual void SetNameFromMaterial(const XSI::Material& material);
  virtual void ReadShaderTree(const XSI::CRef& owner, const XSI::CRef& shader, int kind);
  virtual bool ReadMixerPort(const XSI::CRef& owner, const XSI::Shader& mixer, const XSI::CString& port, int index,
                             int kind, bool layered);
  virtual void ReadMixer(const XSI::CRef& owner, const XSI::Shader& mixer, int kind);
  virtual int KindFromPortName(const XSI::CString& name) const;
  virtual void ReadShaderLayers(const XSI::Shader& shader, int kind, bool whole);
  virtual int ReadTextureLayers(const XSI::CRefArray& layers, int kind, bool whole);
  virtual bool ReadTransparency(const XSI::CRef& owner, const XSI::Shader& shader);
  virtual bool ReadColorParameter(const XSI::Shader& shader, const XSI::CString& name, int kind, double* target);
  virtual void SetIncandescence(const XSI::Shader& shader, float r, float g, float b);
  virtual void SetShadingFromMode(const XSI::Parameter& mode);
  virtual void SetShadingFromProgID(const XSI::Shader& shader);

  const XEMaterialRecord& Record() const { return record_; }
  const XSI::SceneItem& Item() const { return item_; }
  XECluster* Owner() const { return owner_; }

 protected:
  // AddTexture of the list; -1 without a list.
  int AddTexture(const XSI::CRef& source, int kind, int projection);

  XSI::SceneItem item_;
  XECluster* owner_ = nullptr;      // not owned
  XEPicture* pictures_ = nullptr;   // not owned
  XEMaterialRecord record_;
  XEMaterialAnim* animation_ = nullptr;  // owned; only when material animation is written
  XETextureArray* textures_ = nullptr;   // owned; none in the plain material
};

class XEMaterialArray : public XEBaseArray {
 public:
  explicit XEMaterialArray(XEPicture* pictures = nullptr) : pictures_(pictures) {}
  // Appends a material made elsewhere; -1 for none.
  virtual int AddMaterial(XEMaterial* material);
  // A new material read from the item's material; its index, -1 when none
  // was made.
  virtual int AddFromItem(const XSI::SceneItem& item, XECluster* owner);
  virtual XEMaterial* NewMaterial(XECluster* owner) = 0;
  XEMaterial* MaterialAt(int i) const { return static_cast<XEMaterial*>(const_cast<XEMaterialArray*>(this)->GetAt(i)); }
  XEPicture* GetPictures() const { return pictures_; }

 protected:
  XEPicture* pictures_ = nullptr;  // the object's; not owned
};

}  // namespace xsiexp
