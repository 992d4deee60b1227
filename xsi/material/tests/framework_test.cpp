// The shared operations: finding the target's property, defining and
// writing parameters, collecting the properties of a selection, ensuring a
// property on a material, and the text conversions.
#include "material_test_support.h"

namespace {

using namespace XSI;
using kxmat_test::MaterialTest;

using Framework = MaterialTest;

TEST_F(Framework, EditorVersionTexts) {
  EXPECT_EQ(g_KXEditorVersionQV,
            CString(L"ZI Vuvididu Vorareviz Ovodiv for Torveline Version 1.03.00 (Core Version 0.34.00)"));
  EXPECT_EQ(g_KXEditorVersionGLES11,
            CString(L"ZI Vuvididu Vorareviz Ovodiv for OpenGL ES 1.1 Version 1.00.00 (Core Version 0.34.00)"));
  // DefineTexts receives this text for a new Pelta property, so a change of wording here changes
  // what is stored in scenes.
  EXPECT_EQ(g_KXEditorVersionPelta, CString(L"Material Attribute Editor for Pelta Version 0.82.00 (Core Version 0.34.00)"));
  EXPECT_EQ(CString(g_KXMaterialMapNamesQV[11]), CString(L"EnvironmentMap"));
}

TEST_F(Framework, FindsTheFirstCustomPropertyOfItsType) {
  // Two decoys come first: "Other" has the right type but is not a custom property, and the next
  // is custom but of another type. "First" must win by its type, since its name differs, and by
  // its place before "Second".
  Load(R"({"objects": [{"name": "box", "type": "polymsh", "material": {"name": "Wood", "properties": [
      {"name": "Other", "type": "KXMaterialQV", "custom": false, "parameters": {"SortKey": 1}},
      {"name": "KXMaterialMQ12", "parameters": {"SortKey": 2}},
      {"name": "First", "type": "KXMaterialQV", "parameters": {"SortKey": 3}},
      {"name": "Second", "type": "KXMaterialQV", "parameters": {"SortKey": 4}}]}}]})");
  CKXMaterialQV qv;
  CustomProperty found;
  ASSERT_TRUE(qv.FindPropertyOnMaterial(Wood(), found));
  EXPECT_EQ(found.GetFullName(), CString(L"box.Wood.First"));

  // Here the name fits but the property is not custom, so the search fails and must leave the
  // caller's reference invalid.
  Load(R"({"objects": [{"name": "box", "type": "polymsh", "material": {"name": "Wood", "properties": [
      {"name": "KXMaterialQV", "custom": false}]}}]})");
  CustomProperty untouched;
  EXPECT_FALSE(qv.FindPropertyOnMaterial(Wood(), untouched));
  EXPECT_FALSE(untouched.IsValid());
  EXPECT_FALSE(CKXMaterialGLES11().FindPropertyOnMaterial(Wood(), untouched));
}

TEST_F(Framework, EditorVersionIsWrittenOnlyWhenCreated) {
  // Stands for a property made by an earlier editor, with just two of its parameters present and
  // values that differ from the defaults.
  CustomProperty old = Empty(Wood(), L"KXMaterialQV");
  Parameter out;
  ASSERT_EQ(old.AddParameter(L"EditorVersion", siString, 128, L"", L"", CValue(L"old editor"), out), CStatus::OK);
  ASSERT_EQ(old.AddParameter(L"SortKey", siInt4, 4, L"", L"", CValue(7), out), CStatus::OK);
  CKXMaterialQV qv;
  qv.DefineParameters(old);
  // An existing version text survives, because parameters already there are not added again.
  // SortKey does not keep its 7: defining ends by writing the new editor's record, whose value is
  // 100.
  EXPECT_EQ(Text(old, L"EditorVersion"), "old editor");
  EXPECT_EQ(static_cast<int>(old.GetParameterValue(L"SortKey")), 100);  // rewritten from the record
  // The same count as for a property created from nothing, so the two old parameters were
  // completed and not doubled.
  EXPECT_EQ(old.GetParameters().GetCount(), 312);

  CustomProperty fresh = Defined<CKXMaterialMQ12>(Stone());
  EXPECT_EQ(CString(fresh.GetParameterValue(L"EditorVersion")), g_KXEditorVersionMQ12);
  EXPECT_EQ(fresh.GetParameter(L"EditorVersion").GetCapabilities(), 128);
}

TEST_F(Framework, WriteParameterConvertsToTheParametersType) {
  CustomProperty property = Defined<CKXMaterialQV>(Wood());
  CKXMaterialQV qv;
  // UserData is unsigned, so -1 must arrive with the same 32 bits, as 0xffffffff.
  EXPECT_TRUE(qv.WriteParameterLong(property, L"UserData", -1));
  EXPECT_EQ(property.GetParameter(L"UserData").GetValue().GetType(), siUInt4);
  EXPECT_EQ(static_cast<unsigned int>(property.GetParameterValue(L"UserData")), 0xffffffffu);
  // The value takes the type of the parameter and not that of the call, so 5 is stored as a
  // boolean.
  EXPECT_TRUE(qv.WriteParameterLong(property, L"IgnoreLight", 5));
  EXPECT_EQ(property.GetParameter(L"IgnoreLight").GetValue().GetType(), siBool);
  // An unknown name is reported through the result and not by adding a parameter.
  EXPECT_FALSE(qv.WriteParameterLong(property, L"NoSuchParameter", 1));
}

TEST_F(Framework, CollectsThePropertiesOfASelection) {
  CKXMaterialQV qv;
  qv.CollectProperties(CRefArray());
  EXPECT_EQ(qv.GetCollectedNames(), CString(L""));

  CRefArray one;
  one.Add(Ref(L"box"));
  // Selecting the object is enough: the property is found through its material, and the result is
  // its full name.
  qv.CollectProperties(one);
  EXPECT_EQ(qv.GetCollectedNames(), CString(L"box.Wood.KXMaterialQV"));

  // A null contributes its children; a material reached twice is listed twice.
  CRefArray items;
  items.Add(Ref(L"group"));
  items.Add(Ref(L"box"));
  items.Add(Wood().GetRef());
  // The group yields ball, whose material is Stone; box and its material Wood both lead to the
  // same property, hence the repeated entry. The order follows the selection.
  qv.CollectProperties(items);
  EXPECT_EQ(qv.GetCollectedNames(), CString(L"ball.Stone.KXMaterialQV,box.Wood.KXMaterialQV,box.Wood.KXMaterialQV"));
  // Wood was reached three times in the two calls yet holds one property, so collecting reuses
  // what it finds.
  EXPECT_EQ(Wood().GetProperties().GetCount(), 1);
  // Stone's property was not defined in this test before, so collecting must also have filled in
  // the full parameter set.
  EXPECT_EQ(CustomProperty(Stone().GetProperties()[0]).GetParameters().GetCount(), 312);
}

TEST_F(Framework, EnsureMovesASourcePropertyOntoAMaterial) {
  CustomProperty source = Defined<CKXMaterialMQ12>(Wood());
  Set(source, L"SortKey", CValue(42));
  kxxsi::CommandLog();
  CKXMaterialMQ12 editor;
  // The record has to be filled from the source first, as it is what carries the 42 over to Stone.
  editor.ReadFromProperty(source);
  editor.EnsurePropertyOnMaterial(Stone(), source);
  CustomProperty moved;
  ASSERT_TRUE(editor.FindPropertyOnMaterial(Stone(), moved));
  EXPECT_EQ(static_cast<int>(moved.GetParameterValue(L"SortKey")), 42);
  // The move ends with the source deleted, so the caller's reference to it is dead afterwards. The
  // last logged command confirms that the deletion comes at the end.
  EXPECT_FALSE(source.IsValid());
  EXPECT_EQ(kxxsi::CommandLog().back(), "DeleteObj(box.Wood.KXMaterialMQ12)");
}

TEST_F(Framework, ShiftJisTextsConvertWhole) {
  const CString name = CString::FromUtf8("木目の材質_テスト");
  const std::string bytes = CKXMaterialBase::ToAnsiText(name);
  // Eight two-byte characters and one "_", 17 bytes in all. The second bytes 0x65, 0x58 and 0x67
  // are also the ASCII letters "e", "X" and "g", so code that works byte by byte would split these
  // characters.
  EXPECT_EQ(bytes, "\x96\xd8\x96\xda\x82\xcc\x8d\xde\x8e\xbf_\x83\x65\x83\x58\x83\x67");
  CString back = L"unchanged";
  // An empty input leaves the output as it was instead of clearing it, so callers should pass a
  // fresh string if they need an empty result.
  CKXMaterialBase::FromAnsiText("", back);
  EXPECT_EQ(back, CString(L"unchanged"));
  CKXMaterialBase::FromAnsiText(bytes.c_str(), back);
  EXPECT_EQ(back, name);
  EXPECT_EQ(CKXMaterialBase::ToAnsiText(CString()), "");
}

TEST_F(Framework, EnableStatesFollowTheRecord) {
  CustomProperty property = Defined<CKXMaterialGLES11>(Wood());
  // A disabled parameter is one with the read-only flag. UserData waits for CallBack and AlphaRef
  // for ManualAlphaRef, both off after defining, while AlphaFunc shows that not everything is
  // locked.
  EXPECT_TRUE(property.GetParameter(L"UserData").GetCapabilityFlag(siReadOnly));
  EXPECT_FALSE(property.GetParameter(L"AlphaFunc").GetCapabilityFlag(siReadOnly));
  EXPECT_TRUE(property.GetParameter(L"AlphaRef").GetCapabilityFlag(siReadOnly));
  Set(property, L"CallBack", CValue(true));
  Set(property, L"ManualAlphaRef", CValue(true));
  CKXMaterialGLES11 editor;
  // The states are worked out from the editor's record, so the changed switches must be read into
  // it before the update; setting them on the property alone is not enough.
  editor.ReadFromProperty(property);
  editor.UpdateParameterStates(property);
  EXPECT_FALSE(property.GetParameter(L"UserData").GetCapabilityFlag(siReadOnly));
  EXPECT_FALSE(property.GetParameter(L"AlphaRef").GetCapabilityFlag(siReadOnly));
}

}  // namespace
