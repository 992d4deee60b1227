// MQ12 material attributes: the tag a material's property gives its name,
// merged under the name's own tag, and the property's texts.
#include <functional>
#include <vector>

#include "material_test_support.h"

namespace {

using namespace XSI;
using kxmat_test::MaterialTest;
using kxmat_test::Value;

using Mq12Material = MaterialTest;

TEST_F(Mq12Material, ExportsThePropertyIntoTheName) {
  struct Case {
    const char* name;
    std::vector<Value> values;
    const char* result;
  };
  // In "Bl41" the 4 is the untouched source factor and the 1 is DstFactor. GreenWriting = false
  // clears bit 4 of the mask f, which leaves b. The border colour is packed red first, so 1.0,
  // 0.5, 0.0 and 1.0 become ff7f00ff. In the merge rows Sk5 beats the property's 200 while Blf is
  // added from the property. Sk100 is the default, so that tag vanishes, and a new tag goes behind
  // the foreign one.
  const Case cases[] = {
      {"box", {}, "box"},
      {"box", {{L"SortKey", CValue(200)}}, "box__KmSk200"},
      {"glass", {{L"AlphaMode", CValue(2)}, {L"DstFactor", CValue(1)}, {L"DepthWriting", CValue(false)}},
       "glass__KmAtrBl41Zwf"},
      {"floor",
       {{L"WrapType_U2", CValue(0)}, {L"SetupFilterMode2", CValue(true)}, {L"MagFilter2", CValue(1)},
        {L"MinFilter2", CValue(5)}},
       "floor__Km_T2UcFlll"},
      {"sign",
       {{L"fBorderColor1", CValue(true)}, {L"BorderColorR1", CValue(1.0)}, {L"BorderColorG1", CValue(0.5)},
        {L"BorderColorB1", CValue(0.0)}, {L"BorderColorA1", CValue(1.0)}},
       "sign__Km_T1Bc0xff7f00ff"},
      {"mask", {{L"GreenWriting", CValue(false)}}, "mask__KmCwb"},
      {"dual", {{L"DoubleSide", CValue(2)}}, "dual__KmD2"},
      // The name's own values off their defaults win; a default one does not.
      {"lit__KmNl", {}, "lit__KmNl"},
      {"lit__KmNlSk5", {{L"SortKey", CValue(200)}, {L"Blend", CValue(false)}}, "lit__KmNlSk5Blf"},
      {"old__KmSk100__KxD", {}, "old__KxD"},
      {"old__KmSk100__KxD", {{L"IgnoreLight", CValue(true)}}, "old__KxD__KmNl"},
  };
  for (const Case& c : cases) {
    // Load also empties the script log, so the warning check at the end of the loop concerns this
    // row alone.
    Load(kxmat_test::kScene);
    CustomProperty property = Defined<CKXMaterialMQ12>(Wood());
    for (const Value& v : c.values) Set(property, v.name, v.value);
    std::string name = c.name;
    CKXMaterialMQ12().EncodeToName(Wood(), name);
    EXPECT_EQ(name, c.result) << c.name;
    EXPECT_EQ(Warnings(), "") << c.name;
  }
  // Without the property the name keeps even its old tag.
  std::string name = "stone__KmNl";
  CKXMaterialMQ12().EncodeToName(Stone(), name);
  EXPECT_EQ(name, "stone__KmNl");
}

TEST_F(Mq12Material, DecodesTheNameRecord) {
  CKXMaterialMQ12 mq12;
  // The count covers codes and not sections: Atr, Bl41 and Zwf in the material part, then Uc and
  // Flll for texture 2, makes five.
  EXPECT_EQ(mq12.DecodeFromName("glass__KmAtrBl41Zwf_T2UcFlll"), 5);
  // Section "_T2" is stored at index 1, because the sections count from one and the array from
  // zero.
  EXPECT_EQ(mq12.NameRecord().texture[1].minFilter, 5);
  EXPECT_EQ(mq12.NameRecord().material.dstFactor, 1);
}

TEST_F(Mq12Material, NameAttributeTextsAndEdits) {
  CustomProperty property = Defined<CKXMaterialMQ12>(Wood());
  // 26 parameters belong to the material and 22 to each of the two maps, 70 in all.
  EXPECT_EQ(property.GetParameters().GetCount(), 26 + 2 * 22);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"WrapType_U1")), 1);
  EXPECT_NEAR(static_cast<double>(property.GetParameterValue(L"ChromaKeyHiB2")), 1.0, 1e-9);
  Set(property, L"EnvironmentMap1", CValue(true));
  CKXMaterialMQ12 editor;
  // The editor has to read the property before it writes the texts. Only EnvironmentMap1 is off
  // its default, so just the text of map 1 may be filled.
  editor.ReadFromProperty(property);
  editor.PutAllNameAttributes(property);
  EXPECT_EQ(Text(property, L"MaterialNameAttribute"), "");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute1"), "__Km_T1Me");
  EXPECT_EQ(Text(property, L"MaterialNameAttribute2"), "");

  // An edited text becomes the record and the parameters; "DD2" shows as 1.
  Set(property, L"MaterialNameAttribute", CValue(L"__KmDD2Sk7Ar40"));
  // The number after Sk is decimal and the one after Ar is hexadecimal, so "Ar40" gives 0x40,
  // which is 64. Reading Ar also turns on ManualAlphaRef, since the reference value depends on
  // that switch.
  editor.OnNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute"));
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"DoubleSide")), 1);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"SortKey")), 7);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"AlphaRef")), 0x40);
  EXPECT_TRUE(static_cast<bool>(property.GetParameterValue(L"ManualAlphaRef")));
  // A map text takes only its own section.
  Set(property, L"MaterialNameAttribute2", CValue(L"__KmNl_T1Ue_T2Ve"));
  // Of this text only "_T2Ve" may count for map 2. WrapType_U2 staying at 1 shows that the code
  // for texture 1 did not leak in, and IgnoreLight staying false shows the same for the material
  // code Nl.
  editor.OnMapNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute2"), 1);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"WrapType_V2")), 2);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"WrapType_U2")), 1);
  EXPECT_FALSE(static_cast<bool>(property.GetParameterValue(L"IgnoreLight")));
}

TEST_F(Mq12Material, ValuesTheTagCannotCarryAreNamedInAWarning) {
  CustomProperty property = Defined<CKXMaterialMQ12>(Wood());
  Set(property, L"SrcFactor", CValue(10));
  // A value that the tag can carry is set beside one that it cannot, to show that one bad value
  // neither blocks the others nor gets them named in the warning.
  Set(property, L"SortKey", CValue(3));
  std::string name = "box";
  CKXMaterialMQ12().EncodeToName(Wood(), name);
  EXPECT_EQ(name, "box__KmSk3");
  // The log can be read just once, so both searches below work on this copy.
  const std::string warnings = Warnings();
  EXPECT_NE(warnings.find("box.Wood: the MQ12 tag cannot carry SrcFactor (10)"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("SortKey"), std::string::npos) << warnings;
}

}  // namespace
