// Pelta code prefixes: the codec's texts, and the prefix a material's
// property gives its name under the codes already in front of it.
#include <cstring>
#include <functional>
#include <vector>

#include "material_test_support.h"

namespace {

using namespace XSI;
using kxmat_test::MaterialTest;

using PeltaMaterial = MaterialTest;

// Gives a record with its defaults filled in by the codec. The tests change single words of it and
// then compare whole records byte by byte.
PeltaMaterialNameAttr Defaults() {
  PeltaMaterialNameAttr r;
  InitPeltaMaterialNameAttr(&r);
  return r;
}

// Indices into the word array of the record for the entries that the tests name. Some rows below
// use plain numbers for other entries, so a change in the word order has to be followed in both
// places.
enum { kAlphaSrc = 0, kAlphaDst = 1, kDoubleSide = 5, kMipmap = 9, kUsePalette = 10, kBank = 11, kBreak = 17,
       kUseAlpha = 24 };

TEST(PeltaCodes, WritesTheCodeString) {
  struct Case {
    std::function<void(PeltaMaterialNameAttr&)> change;
    const char* name;
    const char* result;
  };
  // A valid code prefix such as "A12_" is replaced, while "Dark_" is not a prefix and stays part
  // of the name. The mipmap adjust is written in steps of 25, rounded up and held between 25 and
  // 375: 101 gives 125, 0 gives 025 and 400 gives 375. The palette bank is padded to two digits
  // and appears once the palette is on.
  const Case cases[] = {
      {[](auto&) {}, "Wood", "A45GBiD100NNvc_Wood"},
      {[](auto&) {}, "A45GBiD100NNvc_Wood", "A45GBiD100NNvc_Wood"},
      {[](auto&) {}, "A12_Wood", "A45GBiD100NNvc_Wood"},
      {[](auto&) {}, "Dark_Wood", "A45GBiD100NNvc_Dark_Wood"},
      {[](auto&) {}, "", "A45GBiD100NNvc_"},
      {[](auto& r) { r.word[kMipmap] = 101; }, "w", "A45GBiD125NNvc_w"},
      {[](auto& r) { r.word[kMipmap] = 0; }, "w", "A45GBiD025NNvc_w"},
      {[](auto& r) { r.word[kMipmap] = 400; }, "w", "A45GBiD375NNvc_w"},
      {[](auto& r) { r.word[kUsePalette] = 1, r.word[kBank] = 5; }, "w", "A45GBiD100B05NNvc_w"},
      {[](auto& r) { r.word[kUsePalette] = 1, r.word[kBank] = 42; }, "w", "A45GBiD100B42NNvc_w"},
      {[](auto& r) { r.word[kUsePalette] = 1, r.word[kBank] = 5, r.word[kBreak] = 1; }, "", "A45GBiD100B05NNvcBk_"},
      {[](auto& r) {
         // Takes the words from 2 to 25 off their defaults, apart from the mipmap and palette
         // entries 9 to 11, so that one string shows the order in which the codes are written.
         for (int i = 2; i <= 5; ++i) r.word[i] = 1;
         r.word[6] = 2, r.word[7] = 0, r.word[8] = 3, r.word[12] = 1, r.word[13] = 1, r.word[kUseAlpha] = 2;
         for (int i = 14; i <= 23; ++i) r.word[i] = 1;
         r.word[25] = 1;
       },
       "w", "A45NlNsNaFDEnAnD100HVcCuCvUaGa2PEsSsHdBkEcKtKrKs_w"},
  };
  for (const Case& c : cases) {
    PeltaMaterialNameAttr r = Defaults();
    c.change(r);
    std::string name = c.name;
    EXPECT_EQ(EncodePeltaMaterialName(name, &r), 1);
    EXPECT_EQ(name, c.result) << c.name;
    // What was written reads back, the mipmap adjust as its step.
    PeltaMaterialNameAttr back;
    ASSERT_EQ(DecodePeltaMaterialName(&back, name.c_str()), 1);
    // Quantizing rounds down but writing rounds up, so 24 is added first: 101 + 24 = 125 stays
    // 125, while 100 + 24 = 124 falls back to 100. Values up to 25 go to the lowest step directly.
    r.word[kMipmap] = QuantizePeltaMipmapAdjust(r.word[kMipmap] <= 25 ? 25 : r.word[kMipmap] + 24);
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0) << c.result;
  }
  std::string name = "w";
  // Without a record the encoder returns 0 and must leave the name as it was.
  EXPECT_EQ(EncodePeltaMaterialName(name, nullptr), 0);
  EXPECT_EQ(name, "w");
}

TEST(PeltaCodes, ReadsTheCodesBeforeTheFirstUnderscore) {
  struct Case {
    const char* text;
    int result;
    std::function<void(PeltaMaterialNameAttr&)> expect;
  };
  // Reading rounds the mipmap adjust down, so D110 gives 100 and D37 gives 25. A bank above the
  // range is held at 63. In "A78L_" the 8 is out of range, so both alpha words keep their
  // defaults, yet the L after it is still read. A D without digits sets the double side word,
  // which is why "Dark_Wood" returns 1. Hd in "H_Hd" lies behind the first underscore and is
  // ignored.
  const Case cases[] = {
      {"Wood", 0, [](auto&) {}},
      {"D030_", 1, [](auto& r) { r.word[kMipmap] = 25; }},
      {"D110_", 1, [](auto& r) { r.word[kMipmap] = 100; }},
      {"D37_", 1, [](auto& r) { r.word[kMipmap] = 25; }},
      {"D9", 0, [](auto&) {}},
      {"B100_", 1, [](auto& r) { r.word[kUsePalette] = 1, r.word[kBank] = 63; }},
      {"B7_", 1, [](auto& r) { r.word[kUsePalette] = 1, r.word[kBank] = 7; }},
      {"A77Ua_", 1, [](auto& r) { r.word[kAlphaSrc] = r.word[kAlphaDst] = 7, r.word[kUseAlpha] = 1; }},
      {"A78L_", 1, [](auto& r) { r.word[2] = 1; }},
      {"Dark_Wood", 1, [](auto& r) { r.word[kDoubleSide] = 1; }},
      {"E_", 1, [](auto& r) { r.word[6] = 1; }},
      {"H_Hd", 1, [](auto& r) { r.word[12] = 1; }},
  };
  for (const Case& c : cases) {
    // The record to decode into is deliberately compared even when the result is 0: text without
    // an underscore must still leave it fully at the defaults.
    PeltaMaterialNameAttr expected = Defaults(), r;
    c.expect(expected);
    EXPECT_EQ(DecodePeltaMaterialName(&r, c.text), c.result) << c.text;
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0) << c.text;
  }
  PeltaMaterialNameAttr r;
  EXPECT_EQ(DecodePeltaMaterialName(&r, nullptr), 0);
  EXPECT_EQ(DecodePeltaMaterialName(nullptr, "A45_"), 0);
  // The prefix test is stricter than the decoder: it wants A, two digits from 0 to 7 and an
  // underscore. "Dark_Wood" decodes with result 1 but fails here, and the encoder likewise keeps
  // such a name whole.
  EXPECT_TRUE(HasPeltaCodePrefix("A07_x"));
  EXPECT_FALSE(HasPeltaCodePrefix("A08_x"));
  EXPECT_FALSE(HasPeltaCodePrefix("A07x"));
  EXPECT_FALSE(HasPeltaCodePrefix("Dark_Wood"));
  // The last value before a step still belongs to the step below, so 49 gives 25 and 74 gives 50.
  // Anything beyond the top is held at 375.
  EXPECT_EQ(QuantizePeltaMipmapAdjust(49), 25);
  EXPECT_EQ(QuantizePeltaMipmapAdjust(74), 50);
  EXPECT_EQ(QuantizePeltaMipmapAdjust(374), 350);
  EXPECT_EQ(QuantizePeltaMipmapAdjust(1000), 375);
}

TEST_F(PeltaMaterial, ExportsThePropertyUnderTheNamesOwnCodes) {
  struct Value {
    const wchar_t* name;
    CValue value;
  };
  struct Case {
    const char* name;
    std::vector<Value> values;
    const char* result;
  };
  // A code in the name wins when it is off its default: A77Ua beats source 1 and UseAlpha 2. In
  // "A45_Wood" both digits are defaults, so the property's destination 3 comes through and gives
  // A43. Codes missing from a short prefix such as "A12_" are filled in from the property.
  const Case cases[] = {
      {"Wood", {}, "A45GBiD100NNvc_Wood"},
      {"A45GBiD100NNvc_Wood", {}, "A45GBiD100NNvc_Wood"},
      {"A12_Wood", {}, "A12GBiD100NNvc_Wood"},
      {"A77Ua_Wood", {{L"AlphaInstructionSrc", CValue(1)}, {L"UseAlpha", CValue(2)}}, "A77GBiD100NNvcUa_Wood"},
      {"A45_Wood", {{L"AlphaInstructionDst", CValue(3)}}, "A43GBiD100NNvc_Wood"},
      {"Dark_Wood", {}, "A45GBiD100NNvc_Dark_Wood"},
      {"Wood", {{L"EvalBreak", CValue(true)}, {L"UsePalette", CValue(true)}, {L"PaletteBank", CValue(5)}},
       "A45GBiD100B05NNvcBk_Wood"},
  };
  for (const Case& c : cases) {
    Load(kxmat_test::kScene);
    CustomProperty property = Defined<CPeltaMaterial>(Wood());
    for (const Value& v : c.values) Set(property, v.name, v.value);
    std::string name = c.name;
    CPeltaMaterial().EncodeToName(Wood(), name);
    EXPECT_EQ(name, c.result) << c.name;
    EXPECT_EQ(Warnings(), "") << c.name;
  }
  // "Stone" has no property, so even its short prefix is kept and not expanded to the full code
  // string.
  std::string name = "A45_Stone";
  CPeltaMaterial().EncodeToName(Stone(), name);
  EXPECT_EQ(name, "A45_Stone");
}

TEST_F(PeltaMaterial, PropertyTextsAndEdits) {
  CustomProperty property = Defined<CPeltaMaterial>(Wood());
  EXPECT_EQ(property.GetParameters().GetCount(), 28);
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"Mipmap_D_Adjust")), 100);
  // The palette is off by default, so its bank starts out locked.
  EXPECT_TRUE(property.GetParameter(L"PaletteBank").GetCapabilityFlag(siReadOnly));
  CPeltaMaterial editor;
  editor.PutAllNameAttributes(property);
  EXPECT_EQ(Text(property, L"MaterialNameAttribute"), "A45GBiD100NNvc_");
  Set(property, L"MaterialNameAttribute", CValue(L"A45GBiD100B05NNvcBk_"));
  editor.OnNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute"));
  EXPECT_TRUE(static_cast<bool>(property.GetParameterValue(L"UsePalette")));
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"PaletteBank")), 5);
  // A text without "_" resets every parameter.
  Set(property, L"MaterialNameAttribute", CValue(L"A77"));
  // The digits of "A77" are valid in themselves, but without an underscore they do not count. The
  // source therefore returns to 4 and does not become 7.
  editor.OnNameAttributeChanged(property.GetParameter(L"MaterialNameAttribute"));
  EXPECT_FALSE(static_cast<bool>(property.GetParameterValue(L"UsePalette")));
  EXPECT_EQ(static_cast<int>(property.GetParameterValue(L"AlphaInstructionSrc")), 4);
}

TEST_F(PeltaMaterial, ValuesTheCodesCannotCarryAreNamedInAWarning) {
  CustomProperty property = Defined<CPeltaMaterial>(Wood());
  Set(property, L"ShadingType", CValue(2));
  Set(property, L"Mipmap_D_Adjust", CValue(110));
  std::string name = "Wood";
  CPeltaMaterial().EncodeToName(Wood(), name);
  // The G of the default string is missing because ShadingType 2 has no code. The mipmap adjust of
  // 110 is rounded up to 125, which counts as normal writing and must not cause a warning.
  EXPECT_EQ(name, "A45BiD125NNvc_Wood");
  const std::string warnings = Warnings();
  EXPECT_NE(warnings.find("box.Wood: the Pelta tag cannot carry ShadingType (2)"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("Mipmap"), std::string::npos) << warnings;
}

}  // namespace
