// The material attribute builder over a table of attributes: which
// attributes reach which record, the gates, glossiness, shader names, and
// the tags, which the name-tag library's readers take back.
#include <mth_material_attr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A shader as a table; remembers every name asked for.
class TableSource : public MthAttrSource {
 public:
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> texts;
  bool fileOnCosinePower = false;
  std::optional<float> phongCosinePower;
  mutable std::set<std::string> asked;

  bool GetInt(const char* name, int* value) const override { return Get(ints, name, value); }
  bool GetFloat(const char* name, float* value) const override { return Get(floats, name, value); }
  bool GetText(const char* name, MString* value) const override {
    std::string text;
    if (!Get(texts, name, &text)) return false;
    *value = MString(text.c_str());
    return true;
  }
  bool GetTextNumber(const char* name, int* value) const override {
    std::string text;
    if (!Get(texts, name, &text)) return false;
    const bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    *value = static_cast<int>(std::strtoul(text.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10));
    return true;
  }
  bool CosinePowerHasFile() const override { return fileOnCosinePower; }
  bool PhongCosinePower(float* cosinePower) const override {
    if (phongCosinePower) *cosinePower = *phongCosinePower;
    return phongCosinePower.has_value();
  }

 private:
  template <class M, class T>
  bool Get(const M& table, const char* name, T* value) const {
    asked.insert(name);
    auto found = table.find(name);
    if (found == table.end()) return false;
    *value = found->second;
    return true;
  }
};

template <class R>
R Defaults(void (*init)(R*)) {
  R r;
  init(&r);
  return r;
}

template <class R>
bool Same(const R& a, const R& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

MaterialNameAttrBlock Build(const TableSource& source, const char* name = "mat", unsigned char backPair = 0) {
  MaterialNameAttrBlock block;
  mthBuildMaterialNameAttr(name, source, block, backPair);
  return block;
}

// The name with its tags removed, the five tags read back with the library's
// readers and written again in the builder's order.
std::string Reencoded(const std::string& name) {
  MaterialNameAttrBlock back;
  kxDecodePs2MaterialNameAttr(&back.ps2, name.c_str());
  kxDecodeGcMaterialNameAttr(&back.gc, name.c_str());
  kxDecodeXboxMaterialNameAttr(&back.xbox, name.c_str());
  kxDecodeMaterialNameAttr(&back.board, name.c_str());
  kxDecodePspMaterialNameAttr(&back.psp, name.c_str());
  back.name = name.substr(0, name.find("__K"));
  mthEncodeMaterialNameTags(back);
  return back.name;
}

struct Case {
  const char* what;
  std::function<void(TableSource&)> attributes;
  const char* name;  // the built name from "mat"
  std::function<void(const MaterialNameAttrBlock&)> check;
  std::vector<std::string> unread = {};  // present, but behind a closed gate
};

std::vector<std::string> Names(const TableSource& s) {
  std::vector<std::string> names;
  for (const auto& row : s.ints) names.push_back(row.first);
  for (const auto& row : s.floats) names.push_back(row.first);
  for (const auto& row : s.texts) names.push_back(row.first);
  return names;
}

float Bits(int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

std::vector<Case> Cases() {
  auto none = [](const MaterialNameAttrBlock&) {};
  return {
      {"the same attribute goes to every target", [](TableSource& s) { s.ints["kxIgnoreLight"] = 1; },
       "mat__KsNl__KgNl__KxNl__KqNl__KuNl", none},
      {"a value no code writes", [](TableSource& s) { s.ints["kxIgnoreLight"] = 2; }, "mat",
       [](const MaterialNameAttrBlock& b) {
         EXPECT_EQ(b.ps2.material.ignoreLight, 2);
         EXPECT_EQ(b.psp.noLighting, 2);
         EXPECT_EQ(b.board.material.ignoreLight, 2);
       }},
      {"sort key at its default", [](TableSource& s) { s.ints["kxSortKey"] = 100; }, "mat", none},
      {"sort key 101", [](TableSource& s) { s.ints["kxSortKey"] = 101; },
       "mat__KsSk101__KgSk101__KxSk101__KqSk101__KuSk101", none},
      {"user data as hexadecimal text", [](TableSource& s) { s.texts["kxUserData"] = "0x1F"; },
       "mat__KsX0x0000001f__KgX0x0000001f__KxX0x0000001f__KqX0x0000001f__KuX0x0000001f", none},
      {"alpha and specular kinds",
       [](TableSource& s) { s.ints["kxAlphaFlag"] = 2, s.ints["kxSpecularType"] = 1; },
       "mat__KsAtrSto__KgAtrSto__KxAtrSto__KqAtrSto__KuAtrSto", none},
      {"double side 1", [](TableSource& s) { s.ints["kxDoubleSidePolygon"] = 1; },
       "mat__KsD__KgD__KxD__KqD__KuD", none},
      {"double side 2", [](TableSource& s) { s.ints["kxDoubleSidePolygon"] = 2; },
       "mat__KsD2__KgD2__KxD2__KqD2__KuD2", none},
      {"double side 3 sets neither", [](TableSource& s) { s.ints["kxDoubleSidePolygon"] = 3; }, "mat", none},

      // PlayStation 2.
      {"manual mipmap with LCM", [](TableSource& s) {
         s.ints["kxPS2ManualMipmap1"] = 1, s.ints["kxPS2MipmapLCM1"] = 1, s.ints["kxPS2MipmapK11"] = 3;
         s.ints["kxPS2MipmapL1"] = 2, s.ints["kxPS2MipmapK01"] = 9;
       },
       "mat__Ks_T1Mp10030", [](const MaterialNameAttrBlock& b) {
         EXPECT_EQ(b.ps2.texture[0].mipmapK, 48);
         EXPECT_EQ(b.ps2.texture[0].mipmapL, 0);
       },
       {"kxPS2MipmapL1", "kxPS2MipmapK01"}},
      {"manual mipmap without LCM", [](TableSource& s) {
         s.ints["kxPS2ManualMipmap2"] = 1, s.ints["kxPS2MipmapL2"] = 2, s.ints["kxPS2MipmapK02"] = -1;
         s.ints["kxPS2MipmapK12"] = 5;
       },
       "mat__Ks_T2Mp02fff", none, {"kxPS2MipmapK12"}},
      {"mipmap values behind the manual switch", [](TableSource& s) {
         s.ints["kxPS2MipmapLCM1"] = 1, s.ints["kxPS2MipmapK11"] = 3;
       },
       "mat", none, {"kxPS2MipmapLCM1", "kxPS2MipmapK11"}},
      {"texture alphas", [](TableSource& s) {
         s.ints["kxPS2TextureAlpha0"] = 16, s.ints["kxPS2TextureAlpha1"] = 128;
       },
       "mat__KsTa1080", none},
      {"depth mode 1 in both slots", [](TableSource& s) {
         s.ints["kxPS2ZBufferTestMode1"] = 1, s.ints["kxPS2ZBufferTestMode2"] = 1;
       },
       "mat__KsZtl_T2Zt1", none},
      {"slot 1 blend in the material section", [](TableSource& s) { s.ints["kxPS2AlphaBlendingA1"] = 1; },
       "mat__KsAbddsd", none},
      {"colour clamp behind its switch", [](TableSource& s) {
         s.ints["kxPS2ColorClampRGB2"] = 16;
         s.ints["kxPS2ManualColorClamp1"] = 1, s.ints["kxPS2ColorClampA1"] = 64;
       },
       "mat__KsCc1ff40", none, {"kxPS2ColorClampRGB2"}},

      {"K times 16 wraps as a 32-bit word", [](TableSource& s) {
         s.ints["kxPS2ManualMipmap1"] = 1, s.ints["kxPS2MipmapLCM1"] = 1, s.ints["kxPS2MipmapK11"] = 0x7fffffff;
       },
       "mat__Ks_T1Mp10ff0", [](const MaterialNameAttrBlock& b) { EXPECT_EQ(b.ps2.texture[0].mipmapK, -16); }},

      // GameCube.
      {"light blend per slot", [](TableSource& s) {
         s.ints["kxGCLightBlend1"] = 1, s.ints["kxGCLightBlend2"] = 0;
       },
       "mat__Kg_T1Lbo_T2Lbf", none},
      {"manual alpha reference", [](TableSource& s) {
         s.ints["kxGCManualAlphaRef"] = 1, s.ints["kxGCAlphaRefData0"] = 128;
       },
       "mat__KgAr080", none},
      {"alpha compare values behind the manual reference", [](TableSource& s) {
         s.ints["kxGCAlphaRefData1"] = 32, s.ints["kxGCAlphaCompOperand"] = 2;
       },
       "mat", none, {"kxGCAlphaRefData1", "kxGCAlphaCompOperand"}},
      {"depth compare off", [](TableSource& s) {
         s.ints["kxGCZBufferComp"] = 0, s.ints["kxGCZBufferCompMode"] = 5, s.ints["kxGCZBufferCompLoc"] = 1;
       },
       "mat__KgZcf", none, {"kxGCZBufferCompMode", "kxGCZBufferCompLoc"}},
      {"palette bank above 63", [](TableSource& s) {
         s.ints["kxGCUsePalette1"] = 1, s.ints["kxGCPaletteBank1"] = 70;
       },
       "mat", none},
      {"blend and slot 4 mirror", [](TableSource& s) {
         s.ints["kxGCAlphaBlendingMode"] = 0, s.ints["kxGCVClamp4"] = 3;
       },
       "mat__KgAb0455_T4Vm", none},

      // Xbox.
      {"blend mode 0 without a light stage", [](TableSource& s) { s.ints["kxXBBlendMode1"] = 0; },
       "mat__Kx_T1BmLf", none},
      {"blend mode with a light stage", [](TableSource& s) {
         s.ints["kxXBBlendMode3"] = 2, s.ints["kxXBLightStage3"] = 5;
       },
       "mat__Kx_T3BrL", none},
      {"the largest blend mode wraps and writes no mode", [](TableSource& s) {
         s.ints["kxXBBlendMode1"] = 0x7fffffff;
       },
       "mat__Kx_T1Lf", none},
      {"blend mode 9", [](TableSource& s) { s.ints["kxXBBlendMode2"] = 9, s.ints["kxXBLightStage2"] = 1; },
       "mat", [](const MaterialNameAttrBlock& b) {
         EXPECT_EQ(b.xbox.texture[1].stage, 0);
         EXPECT_EQ(b.xbox.texture[1].lightStage, 0);
       },
       {"kxXBLightStage2"}},
      {"blend off", [](TableSource& s) {
         s.ints["kxXBBlendFlag"] = 0, s.ints["kxXBAlphaBlendingSrc"] = 7;
         s.texts["kxAlphaBlendingConstColor"] = "0xff";
       },
       "mat__KxAbf", none, {"kxXBAlphaBlendingSrc", "kxAlphaBlendingConstColor"}},
      {"blend constant colour", [](TableSource& s) { s.texts["kxAlphaBlendingConstColor"] = "0x80402010"; },
       "mat__KxAc0x80402010", none},
      {"LOD bias as float bits", [](TableSource& s) { s.floats["kxXBLODBias1"] = 1.0f; },
       "mat__Kx_T1Lb0x3f800000", none},
      {"alpha test mode needs the manual reference", [](TableSource& s) {
         s.ints["kxXBAlphaTest"] = 1, s.ints["kxXBAlphaTestMode"] = 2;
       },
       "mat", none, {"kxXBAlphaTestMode"}},
      {"filter behind its switch", [](TableSource& s) {
         s.ints["kxXBMagFilterMode1"] = 0;
         s.ints["kxXBFilterMode2"] = 1, s.ints["kxXBMagFilterMode2"] = 2, s.ints["kxXBMinFilterMode2"] = 8;
       },
       "mat__Kx_T2Faal", none, {"kxXBMagFilterMode1"}},

      // Arcade board.
      {"board blend off", [](TableSource& s) {
         s.ints["kxQVBlendFlag"] = 0, s.ints["kxQVBlendEquation"] = 1;
       },
       "mat__KqBlf", none, {"kxQVBlendEquation"}},
      {"board blend with separate alpha and logic", [](TableSource& s) {
         s.ints["kxQVBlendEquation"] = 1, s.ints["kxQVBlendSrcFactorRGB"] = 2, s.ints["kxQVBlendDstFactorRGB"] = 3;
         s.ints["kxQVBlendFuncSeparate"] = 1, s.ints["kxQVBlendSrcFactorA"] = 6, s.ints["kxQVBlendDstFactorA"] = 7;
         s.ints["kxQVBlendLogicFlag"] = 1, s.ints["kxQVBlendLogicOperation"] = 12;
         s.texts["kxQVBlendConstColor"] = "0xff0000ff";
       },
       "mat__KqBlx23Bs67Bc0xff0000ffLoc", none},
      {"board separate alpha factors behind their switch", [](TableSource& s) {
         s.ints["kxQVBlendSrcFactorA"] = 6, s.ints["kxQVBlendLogicOperation"] = 12;
       },
       "mat", none, {"kxQVBlendSrcFactorA", "kxQVBlendLogicOperation"}},
      {"board tests, profile and write mask", [](TableSource& s) {
         s.ints["kxQVUserProfile"] = 10, s.ints["kxQVAlphaTest"] = 1, s.ints["kxQVManualSetting"] = 1;
         s.ints["kxQVManualAlphaRef"] = 0x40, s.ints["kxQVZBufferComp"] = 0, s.ints["kxQVDepthCompFunction"] = 1;
         s.ints["kxQVAWriting"] = 0;
       },
       "mat__KqAr40ZcfCwePa", none, {"kxQVDepthCompFunction"}},

      // PSP.
      {"pass 1 blend off", [](TableSource& s) {
         s.ints["kxPSPBlendFlag1"] = 0, s.ints["kxPSPBlendOperand1"] = 4;
         s.texts["kxPSPBlendColorA1"] = "0x123456";
       },
       "mat__KuBlf", none, {"kxPSPBlendOperand1", "kxPSPBlendColorA1"}},
      {"pass 2 blend operation", [](TableSource& s) { s.ints["kxPSPBlendOperand2"] = 4; },
       "mat__Ku_L2Bl4", none},
      {"depth function 6 is pass 1's default only", [](TableSource& s) {
         s.ints["kxPSPDepthTestFunc1"] = 6, s.ints["kxPSPDepthTestFunc2"] = 6;
       },
       "mat__Ku_L2Dtg", none},
      {"pass 2 alpha reference behind the manual switch", [](TableSource& s) {
         s.ints["kxPSPAlphaTestRef2"] = 64;
         s.ints["kxPSPManualAlphaTestRef1"] = 1, s.ints["kxPSPAlphaTestRef1"] = 32;
       },
       "mat__KuAr20", none, {"kxPSPAlphaTestRef2"}},
      {"masks as text", [](TableSource& s) {
         s.texts["kxPSPPixelMask1"] = "0x11223344", s.texts["kxPSPAlphaTestMask2"] = "15";
       },
       "mat__KuPm0x11223344_L2Am0f", none},
      {"blend colour", [](TableSource& s) {
         s.ints["kxPSPBlendMode1"] = 2, s.ints["kxPSPTexEnvColor1"] = 255;
       },
       "mat__Ku_T1Bb0x000000ff", none},
      {"LOD slope at its default", [](TableSource& s) { s.ints["kxPSPLODType1"] = 2; },
       "mat__Ku_T1Ls0x3e99999a", none},
      {"LOD offset", [](TableSource& s) { s.floats["kxPSPLODOffset2"] = -0.5f; },
       "mat__Ku_T2Lo0xbf000000", [](const MaterialNameAttrBlock& b) {
         EXPECT_EQ(Bits(b.psp.texture[1].lodBias), -0.5f);
       }},
      {"colour component 0", [](TableSource& s) { s.ints["kxPSPColorComponent1"] = 0; }, "mat__Ku_T1Na", none},
      {"colour component 2", [](TableSource& s) { s.ints["kxPSPColorComponent1"] = 2; }, "mat", none},
      {"U wrap wraps both ways", [](TableSource& s) { s.ints["kxPSPWrapTypeU2"] = 1; }, "mat__Ku_T2UrVr", none},
      {"a V wrap of its own", [](TableSource& s) {
         s.ints["kxPSPWrapTypeU1"] = 1, s.ints["kxPSPWrapTypeV1"] = 0;
       },
       "mat__Ku_T1UrVc", none},
  };
}

TEST(MaterialAttrBuilder, AttributesGoToTheirRecordsAndTags) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    TableSource source;
    c.attributes(source);
    const MaterialNameAttrBlock block = Build(source);
    EXPECT_EQ(block.name, c.name);
    c.check(block);
    EXPECT_EQ(Reencoded(block.name), block.name);
    for (const std::string& name : c.unread) EXPECT_EQ(source.asked.count(name), 0u) << name;
    // Every other attribute of the case is read.
    for (const std::string& name : Names(source)) {
      if (std::find(c.unread.begin(), c.unread.end(), name) == c.unread.end()) {
        EXPECT_EQ(source.asked.count(name), 1u) << name;
      }
    }
  }
}

TEST(MaterialAttrBuilder, ASlotWithoutAlphaTestKeepsItsGatedDefaults) {
  TableSource source;
  source.ints = {{"kxPS2AlphaTest2", 0}, {"kxPS2ManualAlphaRef2", 1}, {"kxPS2AlphaTestMode2", 2},
                 {"kxPS2AlphaRefData2", 64}, {"kxPS2AlphaFailMode2", 1}};
  const MaterialNameAttrBlock block = Build(source);
  const KXPs2MaterialNameAttr defaults = Defaults(kxInitPs2MaterialNameAttr);
  EXPECT_EQ(block.ps2.texture[1].alphaTestMode, defaults.texture[1].alphaTestMode);
  EXPECT_EQ(block.ps2.texture[1].alphaRef, defaults.texture[1].alphaRef);
  EXPECT_EQ(block.ps2.texture[1].alphaFail, defaults.texture[1].alphaFail);
  // "Ar" needs the reference's own value with its switch: the default 0
  // still writes "Ar00".
  EXPECT_EQ(block.name, "mat__Ks_T2AtfAr00");
}

TEST(MaterialAttrBuilder, WithoutKxAttributesEverythingStaysDefault) {
  TableSource source;
  source.ints["colorR"] = 1;  // not ours
  MaterialNameAttrBlock block = Build(source, "wood");
  EXPECT_EQ(block.name, "wood");
  EXPECT_TRUE(Same(block.ps2, Defaults(kxInitPs2MaterialNameAttr)));
  EXPECT_TRUE(Same(block.gc, Defaults(kxInitGcMaterialNameAttr)));
  EXPECT_TRUE(Same(block.xbox, Defaults(kxInitXboxMaterialNameAttr)));
  EXPECT_TRUE(Same(block.board, Defaults(kxInitMaterialNameAttr)));
  EXPECT_TRUE(Same(block.psp, Defaults(kxInitPspMaterialNameAttr)));
  EXPECT_EQ(block.specularLevel, 1.0f);
  EXPECT_EQ(block.glossiness, 0.0f);
  EXPECT_EQ(block.customShaderName, "");
  EXPECT_EQ(block.shaderFxName, "");
  EXPECT_EQ(block.techniqueName, "");
}

TEST(MaterialAttrBuilder, OldTagsOfEveryKindAreReplaced) {
  TableSource plain;
  EXPECT_EQ(Build(plain, "mat__KsNf__KgNf__KxNf__KqNf__KuNf").name, "mat");
  EXPECT_EQ(Build(plain, "mat__KqNf__other").name, "mat__other");
  TableSource callback;
  callback.ints["kxCallBack"] = 1;
  EXPECT_EQ(Build(callback, "mat__KuNl__KsNl").name, "mat__KsCb__KgCb__KxCb__KqCb__KuCb");
}

TEST(MaterialAttrBuilder, Glossiness) {
  struct Row {
    const char* what;
    std::function<void(TableSource&)> shader;
    float glossiness;
  };
  const Row rows[] = {
      {"lambert or blinn", [](TableSource&) {}, 0.0f},
      {"phong, cosine power 20", [](TableSource& s) { s.phongCosinePower = 20.0f; }, 0.2322f},
      {"phong, cosine power 4", [](TableSource& s) { s.phongCosinePower = 4.0f; }, 0.0f},
      {"phong, cosine power 0", [](TableSource& s) { s.phongCosinePower = 0.0f; }, 0.0f},
      {"file on cosinePower", [](TableSource& s) { s.phongCosinePower = 20.0f, s.fileOnCosinePower = true; }, 0.6f},
      {"other shader with its own glossiness", [](TableSource& s) { s.floats["kxSpecularGlossiness"] = 0.4f; }, 0.4f},
      {"phong ignores the attribute",
       [](TableSource& s) { s.phongCosinePower = 20.0f, s.floats["kxSpecularGlossiness"] = 0.4f; }, 0.2322f},
  };
  for (const Row& row : rows) {
    TableSource source;
    row.shader(source);
    const MaterialNameAttrBlock block = Build(source);
    EXPECT_NEAR(block.glossiness, row.glossiness, 5e-5) << row.what;
    EXPECT_EQ(block.specularLevel, 1.0f) << row.what;
    EXPECT_EQ(block.name, "mat") << row.what;
  }
}

TEST(MaterialAttrBuilder, BackPairLeavesBothDoubleSideFieldsZero) {
  TableSource source;
  source.ints["kxDoubleSidePolygon"] = 2;
  const MaterialNameAttrBlock block = Build(source, "mat", 1);
  EXPECT_EQ(source.asked.count("kxDoubleSidePolygon"), 0u);
  EXPECT_EQ(block.name, "mat");
  EXPECT_EQ(block.ps2.material.doubleSide2, 0);
  EXPECT_EQ(block.gc.material.doubleSide2, 0);
  EXPECT_EQ(block.xbox.material.doubleSideDup, 0);
  EXPECT_EQ(block.board.material.doubleSide2, 0);
  EXPECT_EQ(block.psp.doubleSideDup, 0);
  EXPECT_EQ(block.board.material.doubleSide, 0);
}

TEST(MaterialAttrBuilder, AReusedBlockKeepsNothingOfTheLastMaterial) {
  TableSource custom;
  custom.texts = {{"kxShaderFXName", "fx.fx"}, {"kxCusShaderName", "cus"}, {"kxTechniqueName", "tech"}};
  custom.ints["kxIgnoreLight"] = 1;
  custom.phongCosinePower = 20.0f;
  MaterialNameAttrBlock block;
  mthBuildMaterialNameAttr("first", custom, block, 0);
  EXPECT_EQ(block.shaderFxName, "fx.fx");
  EXPECT_EQ(block.customShaderName, "cus");
  EXPECT_EQ(block.techniqueName, "tech");

  TableSource plain;
  mthBuildMaterialNameAttr("second", plain, block, 0);
  EXPECT_EQ(block.shaderFxName, "");
  EXPECT_EQ(block.customShaderName, "");
  EXPECT_EQ(block.techniqueName, "");
  EXPECT_EQ(block.glossiness, 0.0f);
  EXPECT_EQ(block.name, "second");
  EXPECT_TRUE(Same(block.psp, Defaults(kxInitPspMaterialNameAttr)));
}

TEST(MaterialAttrBuilder, TheNameGrowsWithItsTags) {
  // Far beyond the original's 1,536 bytes: a long name keeps every byte
  // and every tag follows it.
  const std::string longName(5000, 'n');
  TableSource source;
  source.ints = {{"kxIgnoreLight", 1}, {"kxSortKey", 7}};
  for (int n = 1; n <= 4; ++n) source.ints["kxGCUClamp" + std::to_string(n)] = 3;
  const MaterialNameAttrBlock block = Build(source, longName.c_str());
  EXPECT_EQ(block.name.substr(0, longName.size()), longName);
  EXPECT_EQ(block.name.substr(longName.size()),
            "__KsNlSk7__KgNlSk7_T1Um_T2Um_T3Um_T4Um__KxNlSk7__KqNlSk7__KuNlSk7");
}

// Any values at all: what the builder writes, the readers take back to a
// record that writes the same tags.
TEST(MaterialAttrBuilder, RandomAttributesWriteTagsThatReadBack) {
  std::mt19937 random(78);
  const int32_t extremes[] = {0, 1, 2, 9, 15, 16, 63, 64, 255, 256, -1, -2049, 0x7fffffff, INT32_MIN};
  auto value = [&]() -> int32_t {
    return random() % 4 == 0 ? extremes[random() % std::size(extremes)] : static_cast<int32_t>(random() % 12);
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    TableSource source;
    // Each pass opens gates, which ask for more names.
    for (int pass = 0; pass < 4; ++pass) {
      Build(source);
      for (const std::string& name : std::set<std::string>(source.asked)) {
        if (random() % 3 == 0 || source.ints.count(name) || source.floats.count(name) || source.texts.count(name))
          continue;
        source.ints[name] = value();
        source.floats[name] = static_cast<float>(value()) / 8.0f;
        char text[16];
        std::snprintf(text, sizeof text, random() % 2 ? "0x%x" : "%d", value());
        source.texts[name] = text;
      }
    }
    const MaterialNameAttrBlock block = Build(source);
    EXPECT_EQ(Reencoded(block.name), block.name);
  }
}

}  // namespace
