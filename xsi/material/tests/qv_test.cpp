// The board's material attributes: the property's parameters and defaults,
// reading them into the records, the map texts and the tag a material gets.
#include <bit>
#include <cstring>

#include "material_test_support.h"

namespace {

using namespace XSI;
using kxmat_test::MaterialTest;

using QvMaterial = MaterialTest;

// The export's board tag for a material without textures: the name's own
// tag, or else the property's values.
std::string ExportName(Material material, std::string name) {
  // Decoding and encoding again normalises the name's own tag: fields at their default drop out,
  // and the tag moves to the end of the name.
  CKXMaterialQV fromName;
  fromName.DecodeFromName(name.c_str());
  fromName.EncodeToName(name);
  // A tag holding nothing but defaults counts as no tag, so the property is consulted next.
  if (!fromName.IsDefault()) return name;
  CKXMaterialQV property, tag;
  property.ReadFromMaterial(material);
  property.MergeRecordInto(tag);
  // The full name goes along so that a warning can say which material it concerns.
  tag.EncodeToName(name, material.GetFullName());
  return name;
}

TEST_F(QvMaterial, DefineParametersOnAnEmptyProperty) {
  CustomProperty property = Defined<CKXMaterialQV>(Wood());
  EXPECT_EQ(property.GetParameters().GetCount(), 312);
  EXPECT_EQ(Text(property, L"EditorVersion"),
            "ZI Vuvididu Vorareviz Ovodiv for Torveline Version 1.03.00 (Core Version 0.34.00)");
  struct Expect {
    const wchar_t* name;
    double value;
  };
  const Expect expected[] = {
      {L"SortKey", 100},         {L"MipmapMaxLevel1", 1000}, {L"MipmapMaxLevel12", 1000},
      {L"MinLOD3", -1000.0},     {L"MaxLOD3", 1000.0},       {L"WrapType_U1", 5},
      {L"WrapType_V12", 5},      {L"MagFilter5", 1},         {L"MinFilter5", 4},
      {L"AlphaFunc", 4},         {L"DepthFunc", 3},          {L"Blend", 1},
      {L"BlendOp", 2},           {L"AlphaWriting", 1},       {L"UserData", 0},
  };
  // Casting to double lets one table cover integer, float and boolean parameters; exact comparison
  // works because every expected value is a whole number.
  for (const Expect& e : expected)
    EXPECT_EQ(static_cast<double>(property.GetParameterValue(e.name)), e.value) << CString(e.name).GetUtf8String();
  EXPECT_EQ(property.GetParameter(L"MinLOD1").GetValueType(), siFloat);
  EXPECT_EQ(property.GetParameter(L"UserData").GetValueType(), siUInt4);
  EXPECT_EQ(property.GetParameter(L"MaterialNameAttribute12").GetCapabilities(), 128);
  EXPECT_EQ(CString(property.GetParameter(L"BorderColorR7").GetValue().GetAsText()), CString(L"0"));
}

TEST_F(QvMaterial, ReadsColoursEnvironmentAndKind) {
  CustomProperty property = Defined<CKXMaterialQV>(Wood());
  Set(property, L"BlendColorR", CValue(1.0));
  Set(property, L"BlendColorG", CValue(0.5));
  Set(property, L"BlendColorB", CValue(0.0));
  Set(property, L"BlendColorA", CValue(1.0));
  // Both parameters feed textureKind. Map 1 has 12 and 7 and the user map wins; map 2 has only the
  // 7.
  Set(property, L"UserMap1", CValue(12));
  Set(property, L"EnvMap1", CValue(7));
  Set(property, L"EnvMap2", CValue(7));
  // The type picks the flag: 6 sets envMapDualParaboloid and leaves envMap at 0, while 2 sets
  // envMap.
  Set(property, L"EnvironmentMap3", CValue(true));
  Set(property, L"EnvMapType3", CValue(6));
  Set(property, L"EnvironmentMap4", CValue(true));
  Set(property, L"EnvMapType4", CValue(2));
  CKXMaterialQV qv;
  qv.ReadFromProperty(property);
  // Red is the top byte and alpha the lowest. Green 0.5 * 255 = 127.5 is cut to 127, hence 7f and
  // not 80.
  EXPECT_EQ(static_cast<uint32_t>(qv.EditorRecord().material.blendConstColor), 0xff7f00ffu);
  EXPECT_EQ(qv.GetEditorMap(0)->textureKind, 12);
  EXPECT_EQ(qv.GetEditorMap(1)->textureKind, 7);
  EXPECT_EQ(qv.GetEditorMap(2)->envMapDualParaboloid, 1);
  EXPECT_EQ(qv.GetEditorMap(2)->envMap, 0);
  EXPECT_EQ(qv.GetEditorMap(3)->envMap, 1);
  // Editor maps are indexed from 0 while parameter names count from 1, so index 12 is one past the
  // last map.
  EXPECT_EQ(qv.GetEditorMap(12), nullptr);

  qv.PutAllNameAttributes(property);
  EXPECT_EQ(Text(property, L"MaterialNameAttribute"), "__KqBc0xff7f00ff");
  // Each map's text says T1 whatever the map's number, because a texture's tag describes its own
  // first record.
  EXPECT_EQ(Text(property, L"MaterialNameAttribute1"), "__Kq_T1Tu2");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute3"), "__Kq_T1Dp");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute4"), "__Kq_T1Me");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute5"), "");

  // Written back, the environment shows as its type; the kind is not shown.
  qv.PutToProperty(property);
  // The round trip loses detail: type 6 returns as 6, but type 2 returns as 0, as does the user
  // kind 12.
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"EnvMapType3")), 6);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"EnvMapType4")), 0);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"UserMap1")), 0);
  // The type can be edited only where the map is an environment map; map 5 is not, so its type is
  // locked.
  EXPECT_FALSE(property.GetParameter(L"EnvMapType3").GetCapabilityFlag(siReadOnly));
  EXPECT_TRUE(property.GetParameter(L"EnvMapType5").GetCapabilityFlag(siReadOnly));
  EXPECT_NEAR(static_cast<double>(property.GetParameterValue(L"BlendColorG")), 127 / 255.0, 1e-6);
}

TEST_F(QvMaterial, AnOlderPropertyKeepsTheDefaultsOfWhatItLacks) {
  CustomProperty old = Empty(Wood(), L"KXMaterialQV");
  Parameter out;
  old.AddParameter(L"IgnoreLight", siBool, 4, L"", L"", CValue(true), out);
  old.AddParameter(L"BlendColorR", siDouble, 4, L"", L"", CValue(1.0), out);
  old.AddParameter(L"WrapType_U1", siInt4, 4, L"", L"", CValue(1), out);
  CKXMaterialQV qv;
  qv.ReadFromProperty(old);
  const KXMaterialNameAttrMaterial& m = qv.EditorRecord().material;
  EXPECT_EQ(m.sortKey, 100);
  EXPECT_EQ(m.alphaTest, 1);
  EXPECT_EQ(m.depthWriting, 1);
  EXPECT_EQ(m.blendFlag, 1);
  EXPECT_EQ(m.ignoreLight, 1);
  // Only red was present. The missing channels, alpha included, read as 0, so this is red in the
  // top byte and not opaque black.
  EXPECT_EQ(static_cast<uint32_t>(m.blendConstColor), 0xff000000u);
  EXPECT_EQ(qv.GetEditorMap(0)->wrapTypeU, 1);
  EXPECT_EQ(qv.GetEditorMap(0)->wrapTypeV, 5);
  // The level-of-detail fields hold a float's bits in an integer, so they must be cast back before
  // comparing.
  EXPECT_EQ(std::bit_cast<float>(qv.GetEditorMap(0)->minLOD), -1000.0f);
  EXPECT_EQ(ExportName(Wood(), "wood"), "wood__KqNlBc0xff000000");
}

TEST_F(QvMaterial, ATagInTheNameBeatsTheProperty) {
  CustomProperty property = Defined<CKXMaterialQV>(Wood());
  Set(property, L"SortKey", CValue(200));
  EXPECT_EQ(ExportName(Wood(), "wood"), "wood__KqSk200");
  // The name's tag wins as a whole, not field by field: Sk100 equals the default and vanishes, yet
  // the property's 200 does not take its place.
  EXPECT_EQ(ExportName(Wood(), "wood__KqNlSk100__Kx"), "wood__Kx__KqNl");
  EXPECT_EQ(ExportName(Stone(), "stone"), "stone");
}

TEST_F(QvMaterial, TextureTagsAndMapMerges) {
  CKXMaterialQV texture;
  EXPECT_EQ(texture.DecodeFromName("wood__Kq_T1Ur"), 1);
  std::string textureName = "wood__Kq_T1Ur";
  RemoveMaterialNameTagQV(textureName);
  EXPECT_EQ(textureName, "wood");
  CKXMaterialQV material;
  // Index 2 comes out as T3 in the tag. The null record set next is accepted and adds nothing.
  material.SetMapRecord(texture.GetMapRecord(0), 2);
  material.SetMapRecord(nullptr, 3);
  // These records run out sooner than the editor's twelve maps: index 8 is already out of range.
  EXPECT_EQ(material.GetMapRecord(8), nullptr);
  std::string name = "m";
  material.EncodeToName(name);
  EXPECT_EQ(name, "m__Kq_T3Ur");

  // Map merges compare the level-of-detail words as floats: -0.0 is the
  // default bias.
  KXMaterialNameAttr defaults;
  kxInitMaterialNameAttr(&defaults);
  KXMaterialNameAttrTexture source = defaults.texture[0], destination = defaults.texture[0];
  // The bits of -0.0f are not zero, so an integer comparison would take the bias as set and
  // overwrite the destination's 0.5.
  source.lodBias = std::bit_cast<int32_t>(-0.0f);
  source.wrapTypeU = 2;
  destination.lodBias = std::bit_cast<int32_t>(0.5f);
  MergeMapRecordQV(&source, &destination);
  EXPECT_EQ(destination.wrapTypeU, 2);
  EXPECT_EQ(std::bit_cast<float>(destination.lodBias), 0.5f);
  // A null source must simply be tolerated; there is no result to check.
  MergeMapRecordQV(nullptr, &destination);
}

TEST_F(QvMaterial, ValuesTheTagCannotCarryAreNamedInAWarning) {
  CustomProperty property = Defined<CKXMaterialQV>(Wood());
  Set(property, L"SrcFactorRGB", CValue(15));
  Set(property, L"IgnoreLight", CValue(true));
  // The factor is left out of the tag, but the rest of the property is still encoded.
  EXPECT_EQ(ExportName(Wood(), "wood"), "wood__KqNl");
  const std::string warnings = Warnings();
  EXPECT_NE(warnings.find("box.Wood"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("Torveline"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("SrcFactorRGB"), std::string::npos) << warnings;
}

}  // namespace
