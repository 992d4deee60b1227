// Values: conversions between the value types, texts through Shift_JIS,
// references by full name.
#include "xsi_test_support.h"

#include <xsi/scene.h>

namespace {

using namespace XSI;

struct Conversion {
  CValue from;
  siValueType to;
  bool ok;
  const wchar_t* text;  // the converted value as text
};

TEST(XsiValues, ChangeTypeConvertsAmongTheParameterTypes) {
  const Conversion cases[] = {
      {CValue(-1), siUInt4, true, L"4294967295"},
      {CValue(3.75), siInt4, true, L"3"},
      {CValue(-3.75), siInt4, true, L"-3"},
      {CValue(2), siBool, true, L"True"},
      {CValue(0.0), siBool, true, L"False"},
      {CValue(true), siDouble, true, L"1"},
      {CValue(0.1), siFloat, true, L"0.1"},
      {CValue(1e300), siFloat, true, L"inf"},
      {CValue(L"12.5"), siDouble, true, L"12.5"},
      {CValue(L" 7 "), siInt4, true, L"7"},
      {CValue(L"True"), siBool, true, L"True"},
      {CValue(L"seven"), siInt4, false, L"seven"},
      {CValue(L""), siDouble, false, L""},
      {CValue(1.5), siString, true, L"1.5"},
      {CValue(42u), siString, true, L"42"},
      {CValue(), siString, false, L""},
  };
  for (const auto& c : cases) {
    CValue v = c.from;
    siValueType before = v.GetType();
    CStatus status = v.ChangeType(c.to);
    EXPECT_EQ(status == CStatus::OK, c.ok) << CString(c.text).GetUtf8String();
    EXPECT_EQ(v.GetType(), c.ok ? c.to : before);
    EXPECT_EQ(v.GetAsText(), CString(c.text));
  }
}

TEST(XsiValues, ArraysAndReferencesTravelInsideValues) {
  CValueArray args;
  args.Add(CValue(L"a"));
  args.Add(CValue(2));
  CValue packed(args);
  EXPECT_EQ(packed.GetType(), siArray);
  CValueArray back = packed;
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(CString(back[0]), CString(L"a"));
  EXPECT_EQ(static_cast<int>(back[1]), 2);
  EXPECT_EQ(packed.GetAsText(), CString(L"a,2"));
  EXPECT_EQ(CValueArray(CValue(5)).GetCount(), 0);
}

TEST(XsiValues, ShiftJisTextsRoundTrip) {
  const char bytes[] = "\x83\x65\x83\x58\x83\x67 ok";  // テスト ok
  CString text = CString::FromAscii(bytes);
  EXPECT_EQ(text.Length(), 6u);
  EXPECT_EQ(text.GetAsciiString(), bytes);
  EXPECT_EQ(text.GetUtf8String(), "テスト ok");
  EXPECT_EQ(CString(L"\u00e9t\u00e9").GetAsciiString(), "?t?");  // no Shift_JIS form
  EXPECT_TRUE(CString(L"Default").IsEqualNoCase(L"dEFAULT"));
  EXPECT_EQ(CString(L"abcabc").FindString(L"ca"), 2);
  EXPECT_EQ(CString(L"abc").FindString(L"x"), -1);
}

class XsiRefs : public kxxsi_test::HostTest {};

TEST_F(XsiRefs, SetFindsObjectsByFullNameAndForgetsDeletedOnes) {
  Load();
  CRef ref;
  EXPECT_EQ(ref.Set(L"Rig.bone1"), CStatus::OK);
  EXPECT_EQ(ref.GetClassID(), siChainBoneID);
  EXPECT_EQ(ref.GetClassIDName(), CString(L"ChainBone"));
  EXPECT_EQ(ref.GetAsText(), CString(L"Rig.bone1"));
  EXPECT_NE(ref.Set(L"bone1"), CStatus::OK);  // named within its model
  EXPECT_FALSE(ref.IsValid());
  CRef copy = Ref(L"root");
  EXPECT_EQ(copy, Ref(L"root"));
  EXPECT_NE(copy, Ref(L"child"));
  CRef shader = Parameter(Ref(L"spot.light.LightShader")).GetSource();
  ASSERT_TRUE(shader.IsValid());
  CValue result;
  CValueArray args;
  args.Add(CValue(L"root,spot"));
  ASSERT_EQ(Application().ExecuteCommand(L"DeleteObj", args, result), CStatus::OK);
  EXPECT_FALSE(copy.IsValid());
  EXPECT_FALSE(Ref(L"child").IsValid());  // went with its parent
  EXPECT_FALSE(shader.IsValid());         // and a light's shader with the light
  EXPECT_EQ(Application().GetActiveSceneRoot().GetChildren().GetCount(), 5);
}

}  // namespace
