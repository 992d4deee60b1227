// Material and texture name-tag attributes read from shader and file
// texture nodes; every attribute is optional and keeps its default.
#include "material_attrs.h"

#include <mth_shading.h>
#include <mth_shell.h>

#include <maya/render.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Reads the attribute when the node has it; else the value stays.
template <class T, class Stored>
bool ReadAs(const MFnDependencyNode& fn, const char* attribute, Stored* value) {
  // False means the attribute is missing or could not be read; *value is then unchanged, which is
  // how defaults survive.
  MStatus found;
  MPlug plug = fn.findPlug(attribute, &found);
  if (!found || plug.isNull()) return false;
  // The plug is read as T, whatever type the field has, and converted back only after a successful
  // read.
  T read = static_cast<T>(*value);
  if (!plug.getValue(read)) return false;
  *value = static_cast<Stored>(read);
  return true;
}

bool ReadInt(const MFnDependencyNode& fn, const char* attribute, int32_t* value) {
  return ReadAs<int>(fn, attribute, value);
}

bool ReadFloat(const MFnDependencyNode& fn, const char* attribute, float* value) {
  return ReadAs<float>(fn, attribute, value);
}

// The attribute holds text but the tag field a number, so "12" is stored as 12.
bool ReadText(const MFnDependencyNode& fn, const char* attribute, int32_t* value) {
  MStatus found;
  MPlug plug = fn.findPlug(attribute, &found);
  MString text;
  if (!found || plug.isNull() || !plug.getValue(text)) return false;
  *value = static_cast<int32_t>(mthAtoi(text.asChar()));
  return true;
}

// Copies the bit pattern rather than converting the number: 1.0 becomes 0x3F800000, not 1. The
// integer tag fields can so carry a fraction.
int32_t FloatBits(float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A null node and a missing attribute both give 0, the same as an attribute set to 0.
int32_t IntOf(const MObject& node, const char* attribute) {
  int32_t value = 0;
  if (!node.isNull()) ReadInt(MFnDependencyNode(node), attribute, &value);
  return value;
}

// Encodes into a buffer that grows until the whole name and its tag fit.
void Encode(MthMaterialAttributes* out) {
  // Room for the name, the longest tag and the closing zero. taggedName is both input and result.
  std::vector<char> buffer(out->taggedName.size() + KX_MATERIAL_NAME_ATTR_TAG_MAX + 1);
  for (;;) {
    // Cleared and refilled on each pass, so that nothing an unsuccessful attempt wrote is encoded
    // again.
    std::fill(buffer.begin(), buffer.end(), '\0');
    std::memcpy(buffer.data(), out->taggedName.data(), out->taggedName.size());
    if (kxEncodeMaterialNameAttr(buffer.data(), buffer.size(), &out->nameAttr) >= 0) break;
    buffer.resize(buffer.size() * 2);
  }
  // Assigning from a char pointer stops at the first zero, which drops the unused rest of the
  // buffer.
  out->taggedName = buffer.data();
}

}  // namespace

// False for a null shader or one that is not a Phong, with *out at 0.
bool mthGetPhongGlossiness(const MObject& shader, float* out) {
  *out = 0;
  if (shader.isNull() || shader.apiType() != MFn::kPhong) return false;
  // Maps the cosine power to (log2(power) - 2) / 10: 4 gives 0, 64 gives 0.4 and 4096 gives 1.
  // Zero is caught apart because its logarithm is not finite.
  float power = MFnPhongShader(shader).cosPower();
  *out = power == 0 ? 0.0f : static_cast<float>((std::log(power) / std::log(2.0f) - 2) / 10);
  return true;
}

void mthGetMaterialNameAttributes(const char* name, const MObject& shader, MthMaterialAttributes* out) {
  kxInitMaterialNameAttr(&out->nameAttr);
  out->specularGlossiness = 0;
  // May wrap a null shader, so each use of fn below stands behind a null test.
  MFnDependencyNode fn(shader);
  MObject texture;
  float gloss = 0;
  // The order is a priority: a texture on the cosine power gives a fixed 0.6, then a Phong's own
  // power counts, and kxSpecularGlossiness is read only for what is left.
  if (!shader.isNull() && mthGetAttrTexture("cosinePower", shader, texture) == 1)
    out->specularGlossiness = 0.6f;
  else if (mthGetPhongGlossiness(shader, &gloss))
    out->specularGlossiness = gloss;
  else if (!shader.isNull())
    ReadFloat(fn, "kxSpecularGlossiness", &out->specularGlossiness);

  KXMaterialNameAttrMaterial& m = out->nameAttr.material;
  if (!shader.isNull()) {
    // One attribute is spread over three exclusive flags: 2 sets doubleSide2 alone, and 0 or a
    // value above 3 clears all three.
    int32_t sides = 0;
    ReadInt(fn, "kxDoubleSidePolygon", &sides);
    m.doubleSide = sides == 1;
    m.doubleSide2 = sides == 2;
    m.twoSidedLighting = sides == 3;
    ReadInt(fn, "kxIgnoreLight", &m.ignoreLight);
    ReadInt(fn, "kxDisableFogging", &m.disableFogging);
    ReadInt(fn, "kxAlphaFlag", &m.alphaFlag);
    ReadInt(fn, "kxSpecularType", &m.specularType);
    ReadInt(fn, "kxSortKey", &m.sortKey);
    ReadInt(fn, "kxCallBack", &m.callBack);
    ReadText(fn, "kxUserData", &m.userData);
    ReadInt(fn, "kxQVUserProfile", &m.userProfile);
    ReadInt(fn, "kxQVBlendFlag", &m.blendFlag);
    // Settings below a switch are read only while it is on; otherwise they keep what
    // kxInitMaterialNameAttr gave them, even if the node has values for them. The nested switches
    // follow the same rule.
    if (m.blendFlag) {
      ReadInt(fn, "kxQVBlendEquation", &m.blendEquation);
      ReadInt(fn, "kxQVBlendSrcFactorRGB", &m.blendSrcFactorRGB);
      ReadInt(fn, "kxQVBlendDstFactorRGB", &m.blendDstFactorRGB);
      ReadInt(fn, "kxQVBlendFuncSeparate", &m.blendFuncSeparate);
      if (m.blendFuncSeparate) {
        ReadInt(fn, "kxQVBlendSrcFactorA", &m.blendSrcFactorA);
        ReadInt(fn, "kxQVBlendDstFactorA", &m.blendDstFactorA);
      }
      ReadText(fn, "kxQVBlendConstColor", &m.blendConstColor);
      ReadInt(fn, "kxQVBlendLogicFlag", &m.blendLogicFlag);
      if (m.blendLogicFlag) ReadInt(fn, "kxQVBlendLogicOperation", &m.blendLogicOperation);
    }
    ReadInt(fn, "kxQVAlphaTest", &m.alphaTest);
    if (m.alphaTest) {
      ReadInt(fn, "kxQVAlphaTestMode", &m.alphaTestMode);
      ReadInt(fn, "kxQVManualSetting", &m.manualSetting);
      if (m.manualSetting) ReadInt(fn, "kxQVManualAlphaRef", &m.manualAlphaRef);
    }
    ReadInt(fn, "kxQVZBufferComp", &m.zBufferComp);
    if (m.zBufferComp) ReadInt(fn, "kxQVDepthCompFunction", &m.depthCompFunction);
    ReadInt(fn, "kxQVDepthWriting", &m.depthWriting);
    ReadInt(fn, "kxQVRWriting", &m.rWriting);
    ReadInt(fn, "kxQVGWriting", &m.gWriting);
    ReadInt(fn, "kxQVBWriting", &m.bWriting);
    ReadInt(fn, "kxQVAWriting", &m.aWriting);
  }
  // Starts again from the plain name, so a reused record does not carry the previous material's
  // tag along.
  out->taggedName = name ? name : "";
  Encode(out);
}

// Adds to a record that mthGetMaterialNameAttributes has already set up, as nameAttr is not
// initialised here. An index out of range changes nothing; a null file leaves the texture's
// settings alone but still encodes.
void mthGetTextureNameAttributes(MthMaterialAttributes* out, int index, const MObject& file) {
  if (index < 0 || index >= KX_MATERIAL_NAME_ATTR_TEXTURES) return;
  KXMaterialNameAttrTexture& t = out->nameAttr.texture[index];
  if (!file.isNull()) {
    MFnDependencyNode fn(file);
    ReadInt(fn, "kxReverseXAxis", &t.reverseXAxis);
    ReadInt(fn, "kxNormalMapAXLY", &t.normalMapAXLY);
    // At most one of the two flags is set, and kind 0 clears both.
    int32_t kind = mthGetEnvironmentMapKind(file);
    t.envMap = kind == 1;
    t.envMapDualParaboloid = kind == 2;
    ReadInt(fn, "kxQVWrapTypeU", &t.wrapTypeU);
    ReadInt(fn, "kxQVWrapTypeV", &t.wrapTypeV);
    // Components the node lacks count as 0, and the packed colour is stored even when all four are
    // missing.
    float border[4] = {0, 0, 0, 0};
    const char* const kBorder[4] = {"kxQVBorderColorRGBR", "kxQVBorderColorRGBG", "kxQVBorderColorRGBB",
                                    "kxQVBorderColorA"};
    for (int c = 0; c < 4; ++c) ReadFloat(fn, kBorder[c], &border[c]);
    t.borderColor = static_cast<int32_t>(mthPackBorderColor(border));
    ReadInt(fn, "kxQVFilterMode", &t.filterMode);
    if (t.filterMode) {
      ReadInt(fn, "kxQVMagFilterMode", &t.magFilterMode);
      ReadInt(fn, "kxQVMinFilterMode", &t.minFilterMode);
      ReadInt(fn, "kxQVAnisotopicFilter", &t.anisotropicFilter);
    }
    ReadInt(fn, "kxQVMipmapBaseLevel", &t.mipmapBaseLevel);
    ReadInt(fn, "kxQVMipmapMaxLevel", &t.mipmapMaxLevel);
    float lod = 0;
    // Written only after a successful read, so a missing attribute keeps the field's default
    // instead of the bits of lod.
    if (ReadFloat(fn, "kxQVMinLOD", &lod)) t.minLOD = FloatBits(lod);
    if (ReadFloat(fn, "kxQVMaxLOD", &lod)) t.maxLOD = FloatBits(lod);
    if (ReadFloat(fn, "kxQVLODBias", &lod)) t.lodBias = FloatBits(lod);
  }
  Encode(out);
}

// The first component ends in the top byte. Values are clamped and then truncated: 1, 0.5, 0, 1
// packs to 0xFF7F00FF, as 127.5 becomes 127.
uint32_t mthPackBorderColor(const float rgba[4]) {
  uint32_t packed = 0;
  for (int c = 0; c < 4; ++c) {
    // NaN is tested apart because std::clamp would let it through, and converting it to an integer
    // is undefined.
    float v = std::isnan(rgba[c]) ? 0.0f : std::clamp(rgba[c], 0.0f, 1.0f);
    packed = packed << 8 | static_cast<uint32_t>(v * 255);
  }
  return packed;
}

int32_t mthGetVertexColorAttr(const MObject& shader) { return IntOf(shader, "kxVertexColor"); }
int32_t mthGetVertexColor2Attr(const MObject& shader) { return IntOf(shader, "kxVertexColor2"); }
int32_t mthGetSpaceTypeAttr(const MObject& file) { return IntOf(file, "kxSpaceType"); }

// 0 means no environment map. The stored types 0 and 1 are shifted to 1 and 2 so that type 0
// differs from having none.
int32_t mthGetEnvironmentMapKind(const MObject& file) {
  if (IntOf(file, "kxQVEnviromentMap") == 0) return 0;
  int32_t type = IntOf(file, "kxQVEnviromentMapType");
  if (type == 0) return 1;
  if (type == 1) return 2;
  return type;
}

// Nonzero values are shifted by 69, so 1 gives 70, while 0 stays 0 for no user map.
int32_t mthGetUserMapType(const MObject& file) {
  int32_t value = IntOf(file, "kxQVUserMap");
  return value != 0 ? value + 69 : 0;
}
