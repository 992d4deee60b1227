// The material attribute builder: defaults, glossiness, custom shader names,
// the double-side rule and the attributes every target shares, then each
// target's own attributes and the tags.
#include "attr_reader.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace mth {

void AttrReader::Int(const char* name, int32_t* word) const {
  int value = *word;
  if (source_.GetInt(name, &value)) *word = value;
}

void AttrReader::Float(const char* name, float* value) const {
  float read = *value;
  if (source_.GetFloat(name, &read)) *value = read;
}

void AttrReader::Float(const char* name, int32_t* word) const {
  float value;
  std::memcpy(&value, word, sizeof value);
  if (!source_.GetFloat(name, &value)) return;
  std::memcpy(word, &value, sizeof value);
}

void AttrReader::Text(const char* name, MString* value) const {
  MString read = *value;
  if (source_.GetText(name, &read)) *value = read;
}

void AttrReader::Text(const char* name, int32_t* word) const {
  int value = *word;
  if (source_.GetTextNumber(name, &value)) *word = value;
}

}  // namespace mth

namespace {

// (log2(cosine power) - 2) / 10; a power of 0 or below has none.
float PhongGlossiness(float cosinePower) {
  if (!(cosinePower > 0)) return 0;
  return static_cast<float>((std::log2(static_cast<double>(cosinePower)) - 2.0) / 10.0);
}

float Glossiness(const mth::AttrReader& read) {
  if (read.source().CosinePowerHasFile()) return 0.6f;
  float cosinePower = 0;
  if (read.source().PhongCosinePower(&cosinePower)) return PhongGlossiness(cosinePower);
  float glossiness = 0;
  read.Float("kxSpecularGlossiness", &glossiness);
  return glossiness;
}

// 1: first value, 2: second value, anything else neither.
void SetDoubleSide(MaterialNameAttrBlock& b, int32_t value) {
  const int32_t first = value == 1, second = value == 2;
  b.ps2.material.doubleSide = b.gc.material.doubleSide = b.xbox.material.doubleSide = first;
  b.board.material.doubleSide = b.psp.doubleSide = first;
  b.ps2.material.doubleSide2 = b.gc.material.doubleSide2 = b.xbox.material.doubleSideDup = second;
  b.board.material.doubleSide2 = b.psp.doubleSideDup = second;
}

// Read into the PlayStation 2 record, then the same values into the others.
void ReadCommonAttrs(const mth::AttrReader& read, MaterialNameAttrBlock& b) {
  KXPs2MaterialNameAttrMaterial& m = b.ps2.material;
  read.Int("kxIgnoreLight", &m.ignoreLight);
  read.Int("kxDisableFogging", &m.disableFogging);
  read.Int("kxAlphaFlag", &m.alphaFlag);
  read.Int("kxSpecularType", &m.specularType);
  read.Int("kxSortKey", &m.sortKey);
  read.Int("kxCallBack", &m.callBack);
  read.Text("kxUserData", &m.userData);

  KXGcMaterialNameAttrMaterial& gc = b.gc.material;
  gc.ignoreLight = m.ignoreLight, gc.disableFogging = m.disableFogging, gc.alphaFlag = m.alphaFlag;
  gc.specularType = m.specularType, gc.sortKey = m.sortKey, gc.callBack = m.callBack, gc.userData = m.userData;
  KXXboxMaterialAttr& xb = b.xbox.material;
  xb.noLighting = m.ignoreLight, xb.noFog = m.disableFogging, xb.transparency = m.alphaFlag;
  xb.specular = m.specularType, xb.sortKey = m.sortKey, xb.callback = m.callBack, xb.userData = m.userData;
  KXPspMaterialNameAttr& psp = b.psp;
  psp.noLighting = m.ignoreLight, psp.noFog = m.disableFogging, psp.transparency = m.alphaFlag;
  psp.specular = m.specularType, psp.specularValue = m.sortKey, psp.callback = m.callBack, psp.userData = m.userData;
  KXMaterialNameAttrMaterial& q = b.board.material;
  q.ignoreLight = m.ignoreLight, q.disableFogging = m.disableFogging, q.alphaFlag = m.alphaFlag;
  q.specularType = m.specularType, q.sortKey = m.sortKey, q.callBack = m.callBack, q.userData = m.userData;
}

// The encoders refuse a buffer that is too small and leave it as it was:
// give them room and try again with more.
template <class R>
void EncodeInto(std::string& name, int (*encode)(char*, size_t, const R*), const R& record) {
  std::vector<char> buffer(name.size() + 1024);
  for (;;) {
    std::memcpy(buffer.data(), name.c_str(), name.size() + 1);
    if (encode(buffer.data(), buffer.size(), &record) >= 0) break;
    buffer.resize(buffer.size() * 2);
  }
  name = buffer.data();
}

}  // namespace

void mthEncodeMaterialNameTags(MaterialNameAttrBlock& block) {
  EncodeInto(block.name, kxEncodePs2MaterialNameAttr, block.ps2);
  EncodeInto(block.name, kxEncodeGcMaterialNameAttr, block.gc);
  EncodeInto(block.name, kxEncodeXboxMaterialNameAttr, block.xbox);
  EncodeInto(block.name, kxEncodeMaterialNameAttr, block.board);
  EncodeInto(block.name, kxEncodePspMaterialNameAttr, block.psp);
}

void mthBuildMaterialNameAttr(const char* rowName, const MthAttrSource& shader, MaterialNameAttrBlock& block,
                              unsigned char backPair) {
  const mth::AttrReader read(shader);
  kxInitPs2MaterialNameAttr(&block.ps2);
  kxInitGcMaterialNameAttr(&block.gc);
  kxInitXboxMaterialNameAttr(&block.xbox);
  kxInitMaterialNameAttr(&block.board);
  kxInitPspMaterialNameAttr(&block.psp);
  block.specularLevel = 1.0f;
  block.glossiness = Glossiness(read);

  block.customShaderName.clear();
  block.shaderFxName.clear();
  block.techniqueName.clear();
  read.Text("kxCusShaderName", &block.customShaderName);
  read.Text("kxShaderFXName", &block.shaderFxName);
  read.Text("kxTechniqueName", &block.techniqueName);

  int32_t doubleSide = 0;
  if (!backPair) read.Int("kxDoubleSidePolygon", &doubleSide);
  SetDoubleSide(block, doubleSide);

  ReadCommonAttrs(read, block);
  mth::ReadPs2Attrs(read, &block.ps2);
  mth::ReadGcAttrs(read, &block.gc);
  mth::ReadXboxAttrs(read, &block.xbox);
  mth::ReadBoardAttrs(read, &block.board.material);
  mth::ReadPspAttrs(read, &block.psp);

  block.name = rowName ? rowName : "";
  mthEncodeMaterialNameTags(block);
}
