// GameCube, Xbox and PSP material attributes: the tag each property gives a
// material's name under the name's own tag, the map texts and the states
// that follow the switches.
#include <cstring>
#include <functional>

#include "material_test_support.h"

namespace {

using namespace XSI;
using kxmat_test::MaterialTest;
using kxmat_test::Value;

// One export row: the values put on a fresh property, the name as it was before export and the
// exact name expected after it. Values that are not listed stay at the defaults that the material
// class defines.
struct Case {
  const char* name;
  std::vector<Value> values;
  const char* result;
  bool whole = true;  // false: a switched-off code drops a set value
};

// Exports every case through a fresh property on "Wood"; each tag written
// must decode back to the record that was encoded.
template <class C, class R>
void ExportCases(const std::vector<Case>& cases, int (*decode)(R*, const char*),
                 void (*load)(const char*)) {
  // The scene is loaded again for each row, so a row starts with a material that carries no
  // property from the row before.
  for (const Case& c : cases) {
    load(kxmat_test::kScene);
    XSI::CRef ref;
    ref.Set(L"box");
    Material wood = X3DObject(ref).GetMaterial();
    C editor;
    CustomProperty property;
    editor.AddPropertyToMaterial(wood, property);
    // A failed ASSERT returns from this function and not from the test that called it, so the
    // remaining rows are skipped while the caller still goes on to its own checks.
    for (const Value& v : c.values)
      ASSERT_EQ(property.PutParameterValue(v.name, v.value), CStatus::OK) << CString(v.name).GetUtf8String();
    std::string name = c.name;
    // Export goes through a second object, so the tag has to come from the property on the
    // material and not from state left in the editor that defined it.
    C exporter;
    exporter.EncodeToName(wood, name);
    EXPECT_EQ(name, c.result) << c.name;
    R back;
    decode(&back, name.c_str());
    // The comparison covers whole records byte by byte. It is skipped for a row such as
    // AlphaRefData0 = 0x40 without ManualAlphaRefData: the tag carries only "Ar120", so the 0x40
    // cannot come back from the text.
    if (c.whole) {
      EXPECT_EQ(std::memcmp(&back, &exporter.NameRecord(), sizeof back), 0) << "decodes to its record: " << c.result;
    }
  }
}

class ConsoleMaterial : public MaterialTest {
 protected:
  // Static, so that it can be passed as a plain function pointer to ExportCases, which is not a
  // member of the fixture. Unlike Load it does not take the script log, so it does not itself
  // discard the warnings of earlier rows.
  static void Reload(const char* fixture) {
    kxxsi::ResetScene();
    std::string error;
    ASSERT_TRUE(kxxsi::LoadFixtureText(fixture, ".", &error)) << error;
  }
};

// ---- GameCube ----------------------------------------------------------------

TEST_F(ConsoleMaterial, GameCubeExportsThePropertyUnderTheNamesOwnTag) {
  // A value at its default writes no code, and defaults can differ between maps: TexStage1 = 0
  // gives nothing while TexStage2 = 0 gives "_T2Bm". Mode 0 writes all four digits, "0455", where
  // 4, 5 and 5 are the defaults that the next row sets explicitly. In "Ar040" the first digit is
  // the index and "40" is hexadecimal. In the last row the name's Nl beats the property's false,
  // and the merged tag moves behind the foreign one.
  ExportCases<CKXMaterialGC, KXGcMaterialNameAttr>(
      {
          {"m", {}, "m"},
          {"m", {{L"Mode", CValue(0)}}, "m__KgAb0455"},
          {"m", {{L"Mode", CValue(1)}, {L"SrcFactor", CValue(4)}, {L"DstFactor", CValue(5)}, {L"Logic", CValue(5)}}, "m"},
          {"m",
           {{L"ManualAlphaRefData", CValue(true)}, {L"AlphaRefData0", CValue(0x40)}, {L"AlphaRefData1", CValue(0x20)}},
           "m__KgAr040Ar120"},
          {"m", {{L"AlphaRefData0", CValue(0x40)}, {L"AlphaRefData1", CValue(0x20)}}, "m__KgAr120", false},
          {"m", {{L"TexStage1", CValue(0)}}, "m"},
          {"m", {{L"TexStage2", CValue(0)}}, "m__Kg_T2Bm"},
          {"m", {{L"LightBlend1", CValue(true)}, {L"LightBlend2", CValue(false)}}, "m__Kg_T1Lbo_T2Lbf"},
          {"m", {{L"ZBufferComp", CValue(false)}}, "m__KgZcf"},
          {"m__KgNl__KsNf", {{L"IgnoreLight", CValue(false)}}, "m__KsNf__KgNl"},
      },
      kxDecodeGcMaterialNameAttr, Reload);
  EXPECT_EQ(Warnings(), "");
}

TEST_F(ConsoleMaterial, GameCubeStatesAndTexts) {
  CustomProperty property = Defined<CKXMaterialGC>(Wood());
  // Two switches go off before the states are computed. The parameters in the list below must then
  // be locked, while Mode stays editable.
  SetAll(property, {{L"ManualAlphaRefData", CValue(false)}, {L"ZBufferComp", CValue(false)}});
  CKXMaterialGC editor;
  editor.ReadFromProperty(property);
  editor.UpdateParameterStates(property);
  for (const wchar_t* name : {L"AlphaCompOperand", L"AlphaCompMode0", L"AlphaCompMode1", L"AlphaRefData0",
                              L"AlphaRefData1", L"ZBufferUpdate", L"ZBufferCompMode", L"ZBufferCompLoc", L"UserData"})
    EXPECT_TRUE(ReadOnly(property, name)) << CString(name).GetUtf8String();
  EXPECT_FALSE(ReadOnly(property, L"Mode"));
  editor.PutAllNameAttributes(property);
  EXPECT_EQ(Text(property, L"MaterialNameAttribute2"), "") << "map 2 at its own defaults (stage 6, light blend on)";

  // "Ar080" is index 0 with hexadecimal 80, which is 128. Reading it must also turn
  // ManualAlphaRefData back on, which was set to false above.
  Set(property, L"MaterialNameAttribute", CValue(L"__KgAr080"));
  editor.OnNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute"));
  EXPECT_TRUE(static_cast<bool>(property.GetParameterValue(L"ManualAlphaRefData")));
  EXPECT_EQ(Int(property, L"AlphaRefData0"), 128);
}

// ---- Xbox --------------------------------------------------------------------

TEST_F(ConsoleMaterial, XboxExportsThePropertyUnderTheNamesOwnTag) {
  // A bare "__Kx" has no codes and disappears. Colour channels are truncated after scaling by 255
  // and packed alpha first: A 0.999 gives fe, R 1.0 gives ff, the unset G gives 00 and B 0.5 gives
  // 7f. The LOD bias is written as the bits of a single-precision float, so 0.5 becomes
  // 0x3f000000.
  ExportCases<CKXMaterialXB, KXXboxMaterialNameAttr>(
      {
          {"m", {}, "m"},
          {"m__Kx", {}, "m"},
          {"m", {{L"DoubleSide", CValue(3)}}, "m__KxT"},
          {"m", {{L"DoubleSide", CValue(4)}}, "m"},
          {"m", {{L"ConstColorA", CValue(0.999)}, {L"ConstColorR", CValue(1.0)}, {L"ConstColorB", CValue(0.5)}},
           "m__KxAc0xfeff007f"},
          {"m", {{L"EnvironmentMap3", CValue(true)}}, "m__Kx_T3Me"},
          {"m", {{L"LODBias1", CValue(0.5)}}, "m__Kx_T1Lb0x3f000000"},
          {"m__KxNl__KuNf", {{L"IgnoreLight", CValue(false)}}, "m__KuNf__KxNl"},
      },
      kxDecodeXboxMaterialNameAttr, Reload);
  EXPECT_EQ(Warnings(), "");
}

TEST_F(ConsoleMaterial, XboxStatesAndTexts) {
  CustomProperty property = Defined<CKXMaterialXB>(Wood());
  SetAll(property, {{L"Blend", CValue(false)}, {L"AlphaTest", CValue(true)}, {L"ManualAlphaRefData", CValue(false)},
                    {L"EnvironmentMap3", CValue(true)}});
  CKXMaterialXB editor;
  editor.ReadFromProperty(property);
  editor.UpdateParameterStates(property);
  // Of the four constant colour channels, just R is expected to be locked here, so the channels
  // must not be treated as one group.
  EXPECT_TRUE(ReadOnly(property, L"ConstColorR"));
  for (const wchar_t* name : {L"ConstColorG", L"ConstColorB", L"ConstColorA"})
    EXPECT_FALSE(ReadOnly(property, name)) << CString(name).GetUtf8String();
  EXPECT_TRUE(ReadOnly(property, L"AlphaTestMode"));
  EXPECT_TRUE(ReadOnly(property, L"CompareData"));
  // The switch itself has to stay editable while it is off, or the user could not turn manual
  // reference data on again.
  EXPECT_FALSE(ReadOnly(property, L"ManualAlphaRefData"));
  editor.PutAllNameAttributes(property);
  EXPECT_EQ(Text(property, L"MaterialNameAttribute3"), "__Kx_T3Me");
  // Blend = false is the one material value that leaves a code. The environment map belongs to map
  // 3 and must not appear in this text.
  EXPECT_EQ(Text(property, L"MaterialNameAttribute"), "__KxAbf");

  // Codes in another map's section leave this map at its defaults.
  Set(property, L"MaterialNameAttribute3", CValue(L"__Kx_T1Me"));
  // The map index counts from zero, so 2 belongs to MaterialNameAttribute3.
  editor.OnMapNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute3"), 2);
  EXPECT_FALSE(static_cast<bool>(property.GetParameterValue(L"EnvironmentMap3")));
}

// ---- PSP ---------------------------------------------------------------------

TEST_F(ConsoleMaterial, PspExportsThePropertyUnderTheNamesOwnTag) {
  // Codes of layer 1 stand directly after "__Ku", while layer 2 and the textures have sections of
  // their own, "_L2", "_T1" and "_T2". A false in the property cannot remove the name's Cb, yet
  // the name's Mm0 gives way to MaxLevel1 = 3.
  ExportCases<CKXMaterialPSP, KXPspMaterialNameAttr>(
      {
          {"m", {}, "m"},
          {"m__Ku", {}, "m"},
          {"m", {{L"AlphaTest1", CValue(false)}}, "m__KuAtf"},
          {"m", {{L"DepthTest2", CValue(false)}}, "m__Ku_L2Dtf"},
          {"m__KuCb", {{L"CallBack", CValue(false)}}, "m__KuCb"},
          {"m__Ku_T1Mm0", {{L"MaxLevel1", CValue(3)}}, "m__Ku_T1Mm3"},
          {"m", {{L"DoubleSide", CValue(0)}}, "m"},
          {"m", {{L"EnvironmentMap2", CValue(true)}}, "m__Ku_T2Me"},
      },
      kxDecodePspMaterialNameAttr, Reload);
  EXPECT_EQ(Warnings(), "");
}

TEST_F(ConsoleMaterial, PspMapsNumberLayersThenTextures) {
  CustomProperty property = Defined<CKXMaterialPSP>(Wood());
  // Two layers and two textures share one numbering: texts 1 and 2 are the layers, texts 3 and 4
  // the textures. A parameter's own suffix counts within its kind, so EnvironmentMap1 shows up in
  // text 3.
  EXPECT_TRUE(property.GetParameter(L"MaterialNameAttribute4").IsValid());
  EXPECT_FALSE(property.GetParameter(L"MaterialNameAttribute5").IsValid());
  SetAll(property, {{L"AlphaTest1", CValue(false)}, {L"EnvironmentMap1", CValue(true)}, {L"TexFunc1", CValue(1)},
                    {L"CallBack", CValue(false)}});
  CKXMaterialPSP editor;
  EXPECT_EQ(editor.GetMapCount(), 4);
  editor.ReadFromProperty(property);
  editor.PutAllNameAttributes(property);
  EXPECT_EQ(Text(property, L"MaterialNameAttribute1"), "__KuAtf");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute2"), "");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute3"), "__Ku_T1BdMe");
  editor.UpdateParameterStates(property);
  EXPECT_TRUE(ReadOnly(property, L"TexEnvColorR1"));
  for (const wchar_t* name : {L"TexEnvColorG1", L"TexEnvColorB1", L"TexEnvColorA1"})
    EXPECT_FALSE(ReadOnly(property, name)) << CString(name).GetUtf8String();
  EXPECT_TRUE(ReadOnly(property, L"UserData"));
  EXPECT_TRUE(ReadOnly(property, L"AlphaTestFunc1"));
  // Only layer 1 had its alpha test turned off, so the lock must not spread to layer 2.
  EXPECT_FALSE(ReadOnly(property, L"AlphaTestFunc2"));

  Set(property, L"MaterialNameAttribute4", CValue(L"__Ku_T2Ss"));
  // Index 3 is the fourth map, which is texture 2, so the "_T2" section is read and the parameter
  // that changes ends in 2.
  editor.OnMapNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute4"), 3);
  EXPECT_TRUE(static_cast<bool>(property.GetParameterValue(L"SeparateSpecular2")));
  Set(property, L"MaterialNameAttribute", CValue(L""));
  // SortKey is moved off its default first, so that the reset below has something to undo.
  Set(property, L"SortKey", CValue(7u));
  editor.OnNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute"));
  EXPECT_EQ(Int(property, L"SortKey"), 100) << "an empty text returns the material part to its defaults";
}

TEST_F(ConsoleMaterial, ColourChannelsTruncateToTheirByte) {
  CustomProperty property = Defined<CKXMaterialPSP>(Wood());
  SetAll(property, {{L"PixelMaskR1", CValue(1.0)}, {L"PixelMaskG1", CValue(0.5)}, {L"PixelMaskB1", CValue(0.999)}});
  CKXMaterialPSP editor;
  editor.ReadFromProperty(property);
  editor.LoadNameRecord(property);
  // The bytes run red, green, blue, alpha: 1.0 gives ff, 0.5 * 255 = 127.5 gives 7f, 0.999 * 255 =
  // 254.745 gives fe, and the unset alpha gives 00. Rounding to nearest would give 80 and ff in
  // the middle bytes.
  EXPECT_EQ(static_cast<uint32_t>(editor.NameRecord().layer[0].pixelMask), 0xff7ffe00u);
}

}  // namespace

namespace {

TEST_F(ConsoleMaterial, ValuesATagCannotCarryAreNamedInAWarning) {
  // The three material classes are handled in one table through callables. They capture nothing,
  // because Defined and Wood are static members of the fixture.
  struct Lost {
    std::function<CustomProperty()> define;
    std::function<void(std::string&)> encode;
    std::vector<Value> values;
    const char* warning;
  };
  const Lost cases[] = {
      {[] { return Defined<CKXMaterialGC>(Wood()); }, [](std::string& n) { CKXMaterialGC().EncodeToName(Wood(), n); },
       {{L"UsePalette1", CValue(true)}, {L"PaletteBank1", CValue(64)}},
       "box.Wood: the GameCube tag cannot carry PaletteBank1 (64)"},
      {[] { return Defined<CKXMaterialXB>(Wood()); }, [](std::string& n) { CKXMaterialXB().EncodeToName(Wood(), n); },
       {{L"Operate", CValue(7)}}, "box.Wood: the Xbox tag cannot carry Operate (7)"},
      {[] { return Defined<CKXMaterialPSP>(Wood()); }, [](std::string& n) { CKXMaterialPSP().EncodeToName(Wood(), n); },
       {{L"MaxLevel1", CValue(9)}}, "box.Wood: the PSP tag cannot carry MaxLevel1 (9)"},
  };
  for (const Lost& c : cases) {
    Load(kxmat_test::kScene);
    // The property is made only after Load, because one made while the table was built would
    // belong to the scene that Load resets.
    CustomProperty property = c.define();
    for (const Value& v : c.values) property.PutParameterValue(v.name, v.value);
    std::string name = "box";
    c.encode(name);
    // Warnings empties the script log, so its text is taken once and used for both the search and
    // the failure message.
    const std::string warnings = Warnings();
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.warning << "\n" << warnings;
  }
}

}  // namespace
