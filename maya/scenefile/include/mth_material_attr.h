// The scene-file exporter's material attribute builder: a shader's "kx"
// attributes become the five target records of the name-tag library and
// the tags that follow the material's name.
#pragma once

#include <kxnametag.h>

#include <maya/graph.h>

#include <string>

// Where the builder reads a shader's attributes from: the host's plugs in the
// plug-ins, a table in tests. A getter answers false when the shader has no
// such attribute, leaving `value` as it was.
class MthAttrSource {
 public:
  virtual ~MthAttrSource() = default;
  virtual bool GetInt(const char* name, int* value) const = 0;
  virtual bool GetFloat(const char* name, float* value) const = 0;
  virtual bool GetText(const char* name, MString* value) const = 0;
  // A text attribute (a colour or mask) as a number: hexadecimal after "0x"
  // or "0X", else decimal.
  virtual bool GetTextNumber(const char* name, int* value) const = 0;
  // Whether a file texture drives the shader's "cosinePower".
  virtual bool CosinePowerHasFile() const = 0;
  // A Phong shader's cosine power; false for every other shader.
  virtual bool PhongCosinePower(float* cosinePower) const = 0;
};

// The host's attributes of one shader node. Its user links the plug-in
// shell, which reads text numbers and finds the texture on an attribute.
class MthShaderAttrSource : public MthAttrSource {
 public:
  explicit MthShaderAttrSource(const MObject& shader);
  bool GetInt(const char* name, int* value) const override;
  bool GetFloat(const char* name, float* value) const override;
  bool GetText(const char* name, MString* value) const override;
  bool GetTextNumber(const char* name, int* value) const override;
  bool CosinePowerHasFile() const override;
  bool PhongCosinePower(float* cosinePower) const override;

 private:
  MObject shader_;
  MFnDependencyNode node_;
};

// One material's records and tagged name. The caller keeps one block and
// reuses it; every field is rewritten for each material.
struct MaterialNameAttrBlock {
  KXPs2MaterialNameAttr ps2;  // "__Ks"
  KXGcMaterialNameAttr gc;    // "__Kg"
  KXXboxMaterialNameAttr xbox;  // "__Kx"
  KXMaterialNameAttr board;   // "__Kq"
  KXPspMaterialNameAttr psp;  // "__Ku"
  std::string name;           // the material's name and its tags
  float specularLevel;
  float glossiness;
  MString customShaderName;   // "kxCusShaderName"
  MString shaderFxName;       // "kxShaderFXName"; a custom shader only when not empty
  MString techniqueName;      // "kxTechniqueName"
};

// Fills the block from the shader's attributes and names it `rowName` with
// the tags of every record that differs from its defaults. With `backPair`
// set the material is single-sided whatever "kxDoubleSidePolygon" says.
void mthBuildMaterialNameAttr(const char* rowName, const MthAttrSource& shader, MaterialNameAttrBlock& block,
                              unsigned char backPair);
void mthBuildMaterialNameAttr(const char* rowName, const MObject& shader, MaterialNameAttrBlock& block,
                              unsigned char backPair);

// Rewrites the block's name tags from its records: PlayStation 2, GameCube,
// Xbox, arcade board, PSP, each replacing its own old tag. The name grows as
// the tags need.
void mthEncodeMaterialNameTags(MaterialNameAttrBlock& block);
