// PlayStation 2 material attributes: the blend types, the states a map's
// settings give its parameters, the map texts and the tag a material's
// property gives its name under the name's own tag.
#include <cstring>

#include "material_test_support.h"

namespace {

using namespace XSI;
using kxmat_test::MaterialTest;
using kxmat_test::Value;

using Ps2Material = MaterialTest;

TEST(Ps2BlendTypes, NameTheBlendWordsAndKeepAFreeFixedValue) {
  struct Case {
    int32_t words[5];  // A, B, C, fixed value, D
    int32_t type;
  };
  // The fixed value takes part in the match for some types and is free for others. With words 0,
  // 2, 2 and 2 a value of 128 is type 1 and 64 is type 25, while 0, 1, 2 and 1 is type 4 even with
  // 99. Type 0 stands for no match, as for 0, 1, 0 and 1 with a fixed value of 50.
  const Case found[] = {
      {{0, 2, 2, 128, 2}, 1}, {{0, 2, 2, 64, 2}, 25}, {{0, 2, 2, 128, 1}, 8},  {{0, 2, 2, 50, 1}, 9},
      {{2, 0, 2, 128, 1}, 15}, {{2, 0, 2, 7, 1}, 17}, {{2, 1, 2, 128, 0}, 16}, {{2, 1, 2, 9, 0}, 18},
      {{0, 1, 0, 0, 1}, 2},   {{0, 1, 0, 50, 1}, 0},  {{0, 1, 2, 99, 1}, 4},   {{1, 2, 2, 3, 2}, 28},
  };
  for (const Case& c : found) {
    // Starts at a value that no row expects, so a call that leaves it unwritten is noticed.
    int32_t type = -1;
    kxGetPs2AlphaBlendType(&type, c.words);
    EXPECT_EQ(type, c.type) << c.words[0] << c.words[1] << c.words[2] << " " << c.words[3] << " " << c.words[4];
  }
  struct Apply {
    int32_t type;
    int32_t after[5];
  };
  // Type 1 brings its own fixed value and overwrites the 64 with 128. Types 0 and 29 must leave
  // the five words exactly as they were.
  const Apply applied[] = {
      {1, {0, 2, 2, 128, 2}}, {25, {0, 2, 2, 64, 2}}, {5, {1, 0, 0, 0, 0}}, {0, {2, 2, 2, 64, 2}}, {29, {2, 2, 2, 64, 2}},
  };
  for (const Apply& a : applied) {
    int32_t words[5] = {2, 2, 2, 64, 2};
    kxSetPs2AlphaBlendType(words, a.type);
    EXPECT_EQ(std::memcmp(words, a.after, sizeof words), 0) << "type " << a.type;
  }
}

TEST_F(Ps2Material, ABlendTypeSetsTheFactorsAndTheStatesFollow) {
  CustomProperty property = Defined<CKXMaterialPS2>(Wood());
  EXPECT_EQ(Int(property, L"AlphaBlending1"), 2) << "the default blend words are type 2";
  // The fixed value is set before the editor reads the property and the blend type after it.
  // UpdateParameterStates therefore has to pick up the new type itself, while the 64 has to
  // survive because type 4 leaves it free.
  Set(property, L"AlphaBlendingFix1", CValue(64));
  CKXMaterialPS2 editor;
  editor.ReadFromProperty(property);
  Set(property, L"AlphaBlending1", CValue(4));
  editor.UpdateParameterStates(property);
  const KXPs2MaterialNameAttrTexture& m = *editor.GetEditorMap(0);
  EXPECT_EQ((std::vector<int32_t>{m.blendA, m.blendB, m.blendC, m.blendFix, m.blendD}),
            (std::vector<int32_t>{0, 1, 2, 64, 1}));
  const wchar_t* factors[] = {L"AlphaBlendingTypeA", L"AlphaBlendingTypeB", L"AlphaBlendingTypeC",
                              L"AlphaBlendingTypeD"};
  const int values[] = {0, 1, 2, 1};
  // The type now determines the four factors, so they show its words and are locked against
  // editing.
  for (int i = 0; i < 4; ++i) {
    const std::wstring name = std::wstring(factors[i]) + L"1";
    EXPECT_EQ(Int(property, name.c_str()), values[i]);
    EXPECT_TRUE(ReadOnly(property, name.c_str()));
  }
  EXPECT_EQ(Int(property, L"AlphaBlendingFix1"), 64);
  EXPECT_FALSE(ReadOnly(property, L"AlphaBlendingFix1")) << "type 4 blends by the free fixed value";
  // The map text is already current after UpdateParameterStates, with no separate call to write
  // the texts.
  EXPECT_EQ(Text(property, L"MaterialNameAttribute1"), "__KsAbsd64d");
  // Writing the map back must find type 4 again from its words, and not fall back to another type
  // that uses the same factors.
  editor.PutMapParameters(property, 0);
  EXPECT_EQ(Int(property, L"AlphaBlending1"), 4);

  // Type 1 fixes the value, so it cannot be edited.
  Set(property, L"AlphaBlending2", CValue(1));
  editor.UpdateParameterStates(property);
  EXPECT_EQ(Int(property, L"AlphaBlendingFix2"), 128);
  EXPECT_TRUE(ReadOnly(property, L"AlphaBlendingFix2"));
}

TEST_F(Ps2Material, AFixedMipmapLevelKeepsKInItsRange) {
  struct Case {
    int k;
    int shown;
  };
  // With the level fixed, K is shown within 0 to 6: 10 becomes 6, -5 becomes 0 and 3 stays. Only
  // the parameter is limited. The editor map keeps the number that was entered.
  for (const Case& c : {Case{10, 6}, Case{-5, 0}, Case{3, 3}}) {
    Load(kxmat_test::kScene);
    CustomProperty property = Defined<CKXMaterialPS2>(Wood());
    SetAll(property, {{L"ManualMipmapParam1", CValue(true)}, {L"MipmapLCM1", CValue(1)}, {L"MipmapK1", CValue(c.k)}});
    CKXMaterialPS2 editor;
    editor.ReadFromProperty(property);
    editor.UpdateParameterStates(property);
    EXPECT_EQ(Int(property, L"MipmapK1"), c.shown) << c.k;
    EXPECT_EQ(editor.GetEditorMap(0)->mipmapK, c.k) << "the editor map keeps its K";
    EXPECT_TRUE(ReadOnly(property, L"MipmapL1"));
    EXPECT_FALSE(ReadOnly(property, L"MipmapK1"));
  }
}

TEST_F(Ps2Material, MapTextsCarryTheirOwnSection) {
  CustomProperty property = Defined<CKXMaterialPS2>(Wood());
  EXPECT_EQ(Text(property, L"MipmapK_Text"), "0~6 or -2048~2047");
  // The hint text exists once for the property and has no copy for each map, unlike the parameters
  // with a map number.
  EXPECT_FALSE(property.GetParameter(L"MipmapK_Text1").IsValid());
  SetAll(property, {{L"AlphaTest1", CValue(false)}, {L"AlphaTest2", CValue(false)}});
  CKXMaterialPS2 editor;
  editor.ReadFromProperty(property);
  editor.PutAllNameAttributes(property);
  // The alpha test of map 1 is written directly after "__Ks", while map 2 needs its "_T2" section.
  EXPECT_EQ(Text(property, L"MaterialNameAttribute1"), "__KsAtf");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute2"), "__Ks_T2Atf");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute"), "") << "the editor record's own parts are at their defaults";

  Set(property, L"MaterialNameAttribute", CValue(L"__KsD2Nl"));
  editor.OnNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute"));
  EXPECT_EQ(Int(property, L"DoubleSide"), 2);
  EXPECT_TRUE(static_cast<bool>(property.GetParameterValue(L"IgnoreLight")));
}

TEST_F(Ps2Material, ExportsThePropertyUnderTheNamesOwnTag) {
  struct Case {
    const char* name;
    std::vector<Value> values;
    const char* result;
  };
  // The name's own values win and the property adds what they leave open, so Nl and the property's
  // Nf end up together in "__KsNlNf", behind the foreign tag. Two values of one map share a
  // section, as in "_T2BdZt1". A palette bank of map 1 does get a "_T1" section, and it is padded
  // to two digits.
  const Case cases[] = {
      {"m", {}, "m"},
      {"m", {{L"DoubleSide", CValue(2)}}, "m__KsD2"},
      {"wall__KsNl", {{L"IgnoreLight", CValue(false)}}, "wall__KsNl"},
      {"wall__KsAtr", {{L"AlphaMode", CValue(3)}}, "wall__KsAtr"},
      {"m__KsNl__KgNf", {{L"DisableFogging", CValue(true)}}, "m__KgNf__KsNlNf"},
      {"m", {{L"BlendMode2", CValue(2)}, {L"ZBufferTestMode2", CValue(1)}}, "m__Ks_T2BdZt1"},
      {"m", {{L"UsePalette1", CValue(true)}, {L"PaletteBank1", CValue(7)}}, "m__Ks_T1Pb07"},
  };
  for (const Case& c : cases) {
    Load(kxmat_test::kScene);
    CustomProperty property = Defined<CKXMaterialPS2>(Wood());
    SetAll(property, c.values);
    std::string name = c.name;
    // The exporter is kept in a variable because its record is compared below with what the
    // finished name decodes to.
    CKXMaterialPS2 exporter;
    exporter.EncodeToName(Wood(), name);
    EXPECT_EQ(name, c.result) << c.name;
    EXPECT_EQ(Warnings(), "") << c.name;
    KXPs2MaterialNameAttr back;
    kxDecodePs2MaterialNameAttr(&back, name.c_str());
    EXPECT_EQ(std::memcmp(&back, &exporter.NameRecord(), sizeof back), 0) << "the tag decodes to its record: " << c.name;
  }
  std::string name = "stone__KsNl";
  CKXMaterialPS2().EncodeToName(Stone(), name);
  EXPECT_EQ(name, "stone__KsNl") << "no property, no change";
}

TEST_F(Ps2Material, ATextureAlphaTheTagCannotCarryIsLeftOutAndLogged) {
  CustomProperty property = Defined<CKXMaterialPS2>(Wood());
  // With this as the only change, leaving the value out means that no tag is written at all.
  Set(property, L"TextureAlpha1", CValue(256));
  std::string name = "box";
  CKXMaterialPS2().EncodeToName(Wood(), name);
  EXPECT_EQ(name, "box");
  const std::string warnings = Warnings();
  EXPECT_NE(warnings.find("box.Wood: the PlayStation 2 tag cannot carry TextureAlpha1 (256)"), std::string::npos)
      << warnings;
}

TEST_F(Ps2Material, AnOlderPropertyKeepsTheDefaultsOfWhatItLacks) {
  CustomProperty property = Empty(Wood(), L"KXMaterialPS2");
  Parameter added;
  // IgnoreLight is the only value parameter given to this property. The rest cannot be read from
  // it, and the expected name shows that they count as defaults and not as zeros that would add
  // codes of their own.
  property.AddParameter(L"IgnoreLight", siBool, siPersistable, L"", L"", CValue(true), added);
  std::string name = "old";
  CKXMaterialPS2().EncodeToName(Wood(), name);
  EXPECT_EQ(name, "old__KsNl");
}

}  // namespace
