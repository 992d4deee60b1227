// Custom properties as the material attribute editor uses them: parameter
// definitions, capabilities, adding to a material and deleting; the script
// log; texts through Shift_JIS.
#include "xsi_test_support.h"

#include <xsi/scene.h>

namespace {

using namespace XSI;

class XsiProperties : public kxxsi_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Load();
  }
};

TEST_F(XsiProperties, AddParameterKeepsOrderTypesDefaultsRangesAndCapabilities) {
  Material material = X3DObject(Ref(L"child")).GetMaterial();
  ASSERT_TRUE(material.IsValid());
  EXPECT_EQ(material.GetFullName(), CString(L"child.Skin"));
  Property added;
  ASSERT_EQ(material.AddProperty(L"KXMaterialPS2", false, L"", added), CStatus::OK);
  CustomProperty prop(added.GetRef());
  ASSERT_TRUE(prop.IsValid());
  EXPECT_EQ(prop.GetClassID(), siCustomPropertyID);
  EXPECT_EQ(prop.GetType(), CString(L"KXMaterialPS2"));
  EXPECT_EQ(prop.GetFullName(), CString(L"child.Skin.KXMaterialPS2"));

  struct Def {
    const wchar_t* name;
    siValueType type;
    long caps;
    CValue def, min, max;
  };
  const Def defs[] = {
      {L"Alpha", siInt4, siPersistable, CValue(-3), CValue(-10), CValue(10)},
      {L"Gain", siFloat, siPersistable, CValue(0.5), CValue(0.0), CValue(1.0)},
      {L"Scale", siDouble, siPersistable, CValue(2), CValue(), CValue()},
      {L"EditorVersion", siString, siNotPresetPersistable, CValue(L"Core Version 0.34.00"), CValue(), CValue()},
      {L"Enable", siBool, siPersistable, CValue(1), CValue(), CValue()},
      {L"Mask", siUInt4, siPersistable, CValue(0xFFFFFFFFu), CValue(0u), CValue(0xFFFFFFFFu)},
  };
  for (const auto& d : defs) {
    Parameter out;
    CStatus status = d.min.IsEmpty()
                         ? prop.AddParameter(d.name, d.type, d.caps, L"", L"", d.def, out)
                         : prop.AddParameter(d.name, d.type, d.caps, L"", L"", d.def, d.min, d.max, d.min, d.max, out);
    ASSERT_EQ(status, CStatus::OK);
    EXPECT_EQ(out.GetScriptName(), CString(d.name));
  }
  Parameter again;
  EXPECT_NE(prop.AddParameter(L"Gain", siFloat, 4, L"", L"", CValue(1.0), again), CStatus::OK);

  CParameterRefArray params = prop.GetParameters();
  ASSERT_EQ(params.GetCount(), 6);
  for (long i = 0; i < 6; ++i) {
    Parameter p(params[i]);
    const Def& d = defs[i];
    EXPECT_EQ(p.GetScriptName(), CString(d.name));
    EXPECT_EQ(p.GetValueType(), d.type);
    EXPECT_EQ(p.GetCapabilities(), d.caps);
    CValue def = d.def;
    def.ChangeType(d.type);
    EXPECT_EQ(p.GetDefault(), def);
    EXPECT_EQ(p.GetValue(), def);
    if (!d.min.IsEmpty()) {
      EXPECT_EQ(p.GetMin().GetType(), d.type);
      EXPECT_EQ(p.GetMax().GetAsText(), d.max.GetAsText());
      EXPECT_EQ(p.GetSuggestedMin().GetAsText(), d.min.GetAsText());
    }
  }
  EXPECT_EQ(static_cast<double>(Parameter(params[1]).GetValue()), 0.5);
  EXPECT_EQ(static_cast<unsigned int>(Parameter(params[5]).GetValue()), 0xFFFFFFFFu);

  // Values are stored in the parameter's own type.
  Parameter mask(params[5]);
  ASSERT_EQ(mask.PutValue(CValue(-1)), CStatus::OK);
  EXPECT_EQ(mask.GetValue().GetType(), siUInt4);
  EXPECT_EQ(static_cast<unsigned int>(mask.GetValue()), 0xFFFFFFFFu);
  EXPECT_NE(Parameter(params[0]).PutValue(CValue(L"x")), CStatus::OK);

  // Read-only comes and goes with capability 2.
  Parameter gain(params[1]);
  ASSERT_EQ(gain.PutCapabilityFlag(siReadOnly, true), CStatus::OK);
  EXPECT_TRUE(gain.GetCapabilityFlag(siReadOnly));
  EXPECT_EQ(gain.GetCapabilities(), siPersistable | siReadOnly);
  gain.PutCapabilityFlag(siReadOnly, false);
  EXPECT_FALSE(gain.GetCapabilityFlag(siReadOnly));
  EXPECT_EQ(gain.GetCapabilities(), siPersistable);
}

TEST_F(XsiProperties, FixturePropertiesAreFoundAmongTheMaterialsProperties) {
  Material material = X3DObject(Ref(L"child")).GetMaterial();
  CRefArray props = material.GetProperties();
  ASSERT_EQ(props.GetCount(), 1);
  EXPECT_EQ(props[0].GetClassID(), siCustomPropertyID);
  CustomProperty qv(props[0]);
  EXPECT_EQ(static_cast<int>(qv.GetParameterValue(L"BlendMode")), 2);
  EXPECT_EQ(qv.GetParameter(L"BlendMode").GetValueType(), siInt4);
  CustomProperty tags(X3DObject(Ref(L"hidden")).GetProperties().GetItem(CString(L"Tags")));
  ASSERT_TRUE(tags.IsValid());
  EXPECT_EQ(CString(tags.GetParameterValue(L"label")).GetUtf8String(), "ほげ");
  EXPECT_EQ(tags.GetParameter(L"count").GetValueType(), siUInt4);
  // Not a custom property: the wrapper is invalid.
  EXPECT_FALSE(CustomProperty(X3DObject(Ref(L"child")).GetKinematics().GetRef()).IsValid());
}

TEST_F(XsiProperties, DeleteObjRemovesThePropertyAndIsRecorded) {
  Material material = X3DObject(Ref(L"child")).GetMaterial();
  CRef qv = material.GetProperties()[0];
  Application app;
  CValueArray args;
  args.Add(CValue(CString(L"child.Skin.KXMaterialQV")));
  CValue result;
  ASSERT_EQ(app.ExecuteCommand(L"DeleteObj", args, result), CStatus::OK);
  EXPECT_FALSE(qv.IsValid());
  EXPECT_EQ(material.GetProperties().GetCount(), 0);
  EXPECT_FALSE(Ref(L"child.Skin.KXMaterialQV").IsValid());
  EXPECT_NE(app.ExecuteCommand(L"DeleteObj", args, result), CStatus::OK);  // gone already
  args[0] = CValue(L"");
  app.ExecuteCommand(L"Refresh", args, result);
  EXPECT_EQ(kxxsi::CommandLog(), (std::vector<std::string>{"DeleteObj(child.Skin.KXMaterialQV)",
                                                           "DeleteObj(child.Skin.KXMaterialQV)", "Refresh()"}));
}

TEST_F(XsiProperties, LogMessagesComeBackInOrderWithTheirSeverity) {
  Application app;
  app.LogMessage(L"first");
  app.LogMessage(CString::FromAscii("\x83\x65\x83\x58\x83\x67"), siWarningMsg);
  app.LogMessage(L"third", siErrorMsg);
  std::vector<kxxsi::LogLine> lines = kxxsi::TakeScriptLog();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(kxxsi::FormatLogLine(lines[0]), "// INFO : first");
  EXPECT_EQ(kxxsi::FormatLogLine(lines[1]), "// WARNING : テスト");
  EXPECT_EQ(kxxsi::FormatLogLine(lines[2]), "// ERROR : third");
  EXPECT_TRUE(kxxsi::ScriptLog().empty());
}

TEST_F(XsiProperties, ShiftJisNamesRoundTrip) {
  const char bytes[] = "\x94\xa0";  // 箱
  std::string error;
  ASSERT_TRUE(kxxsi::LoadFixture(kxxsi_test::FixturePath("ja.json"), &error)) << error;
  X3DObject box(Application().GetActiveSceneRoot().GetChildren()[0]);
  EXPECT_EQ(box.GetName().GetAsciiString(), bytes);
  CRef byName;
  ASSERT_EQ(byName.Set(CString::FromAscii(bytes)), CStatus::OK);
  EXPECT_EQ(byName, box.GetRef());
  CustomProperty prop;
  ASSERT_EQ(box.AddCustomProperty(CString::FromAscii("\x83\x65\x83\x58\x83\x67"), false, prop), CStatus::OK);
  EXPECT_EQ(prop.GetFullName().GetAsciiString(), std::string(bytes) + ".\x83\x65\x83\x58\x83\x67");
}

}  // namespace
