// OpenGL ES 1.1 material attributes: the tag a material's property gives its
// name (an old tag replaced whole) and the property's texts.
#include <vector>

#include "material_test_support.h"

namespace {

using namespace XSI;
using kxmat_test::MaterialTest;
using kxmat_test::Value;

using Gles11Material = MaterialTest;

TEST_F(Gles11Material, ExportsThePropertyIntoTheName) {
  struct Case {
    const char* name;
    std::vector<Value> values;
    const char* result;
  };
  // Each row lists just the parameters that leave their defaults. RedWriting = false clears the
  // top bit of a four-bit mask, so f becomes 7. BlendColor is packed red first and truncated: 1.0
  // gives ff, 0.5 gives 7f, and the unset blue and alpha give 00. Anisotropy1 = 2 is written as 4,
  // so the code is not the raw parameter value. WrapType_U1 = 3 is the default and writes nothing.
  const Case cases[] = {
      {"m", {}, "m"},
      {"m", {{L"Blend", CValue(false)}}, "m__KiBlf"},
      {"m", {{L"BlendOp", CValue(1)}}, "m__KiBls45"},
      {"m", {{L"Logic", CValue(true)}}, "m__KiLo5"},
      {"m", {{L"RedWriting", CValue(false)}}, "m__KiCw7"},
      {"m", {{L"SetupFilterMode1", CValue(true)}}, "m__Ki_T1Flln1"},
      {"m", {{L"Anisotropy1", CValue(2)}}, "m__Ki_T1An4"},
      {"m", {{L"LODBias2", CValue(0.5)}}, "m__Ki_T2Lb0x3f000000"},
      {"m", {{L"WrapType_U1", CValue(3)}}, "m"},
      {"m", {{L"TwosidedLighting", CValue(true)}, {L"EnvironmentMap1", CValue(true)}}, "m__KiT_T1Me"},
      {"m", {{L"BlendColorR", CValue(1.0)}, {L"BlendColorG", CValue(0.5)}}, "m__KiBc0xff7f0000"},
      // An old tag goes whole, whatever its values; other tags stay.
      {"m__KiNl__Kx", {}, "m__Kx"},
      {"m__KiNlAtrSk9", {{L"DisableFogging", CValue(true)}}, "m__KiNf"},
  };
  for (const Case& c : cases) {
    Load(kxmat_test::kScene);
    CustomProperty property = Defined<CKXMaterialGLES11>(Wood());
    for (const Value& v : c.values) Set(property, v.name, v.value);
    std::string name = c.name;
    CKXMaterialGLES11().EncodeToName(Wood(), name);
    EXPECT_EQ(name, c.result) << c.name;
    EXPECT_EQ(Warnings(), "") << c.name;
  }
  // "Stone" has no property, so nothing replaces the old tag and the name must come back
  // unchanged.
  std::string name = "stone__KiNl";
  CKXMaterialGLES11().EncodeToName(Stone(), name);
  EXPECT_EQ(name, "stone__KiNl");

  CKXMaterialGLES11 decoder;
  // The result counts the codes read: T in the material part and Me in the section of texture 1,
  // which is stored at index 0.
  EXPECT_EQ(decoder.DecodeFromName("m__KiT_T1Me"), 2);
  EXPECT_EQ(decoder.NameRecord().texture[0].envMap, 1);
  // An invalid property must be refused by returning false, with no record loaded from it.
  EXPECT_FALSE(decoder.LoadNameRecord(CustomProperty(), nullptr));
}

TEST_F(Gles11Material, ParametersAndTexts) {
  CustomProperty property = Defined<CKXMaterialGLES11>(Wood());
  // The total is 52, and the last term is ten parameters for each of the two maps. A parameter
  // added to the class has to be counted here too.
  EXPECT_EQ(property.GetParameters().GetCount(), 2 + 30 + 2 * 10);
  EXPECT_EQ(static_cast<float>(property.GetParameterValue(L"LODBias1")), 0.0f);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"WrapType_V2")), 3);
  Set(property, L"TexEnvMode2", CValue(8));
  CKXMaterialGLES11 editor;
  editor.ReadFromProperty(property);
  editor.PutAllNameAttributes(property);
  EXPECT_EQ(Text(property, L"MaterialNameAttribute2"), "__Ki_T2Bs");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute"), "");
  // Writing map 2 back from the editor must reproduce the value it read, so the 8 has to survive
  // the round trip through the record.
  editor.PutMapParameters(property, 1);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"TexEnvMode2")), 8);

  // An empty text returns the map to its defaults.
  Set(property, L"MaterialNameAttribute2", CValue(L""));
  // Index 1 is the second map. TexEnvMode2 still holds 8 at this point, so the 0 expected below
  // can only come from the reset.
  editor.OnMapNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute2"), 1);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"TexEnvMode2")), 0);
  EXPECT_TRUE(property.GetParameter(L"AlphaRef").GetCapabilityFlag(siReadOnly));
  EXPECT_FALSE(property.GetParameter(L"AlphaFunc").GetCapabilityFlag(siReadOnly));
}

TEST_F(Gles11Material, ValuesTheTagCannotCarryAreNamedInAWarning) {
  CustomProperty property = Defined<CKXMaterialGLES11>(Wood());
  Set(property, L"TexEnvMode1", CValue(6));
  std::string name = "box";
  CKXMaterialGLES11().EncodeToName(Wood(), name);
  // The value that does not fit is dropped and not cut down to something that does. Nothing else
  // is off its default, so the name gets no tag at all.
  EXPECT_EQ(name, "box");
  const std::string warnings = Warnings();
  EXPECT_NE(warnings.find("box.Wood: the OpenGL ES 1.1 tag cannot carry TexEnvMode1 (6)"), std::string::npos)
      << warnings;
}

}  // namespace
