// Shared by the material attribute tests: a host scene of two meshes with
// one material each, made fresh for every test, and small helpers.
#pragma once

#include <xsi/host.h>
#include <xsi/scene.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kxmaterialattr.h"

namespace XSI {
inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << text.GetUtf8String() << '"'; }
}  // namespace XSI

namespace kxmat_test {

// "box" and "ball" carry the materials "Wood" and "Stone"; "group" is a null
// above "ball".
inline constexpr const char* kScene = R"({
  "objects": [
    {"name": "box", "type": "polymsh", "material": {"name": "Wood"}},
    {"name": "group", "type": "null", "children": [
      {"name": "ball", "type": "polymsh", "material": {"name": "Stone"}}]}
  ]
})";

// One parameter value to set on a property.
struct Value {
  const wchar_t* name;
  XSI::CValue value;
};

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override { Load(kScene); }
  void TearDown() override {
    kxxsi::ResetScene();
    kxxsi::TakeScriptLog();
  }
  void Load(const char* fixture) {
    kxxsi::ResetScene();
    kxxsi::TakeScriptLog();
    std::string error;
    ASSERT_TRUE(kxxsi::LoadFixtureText(fixture, ".", &error)) << error;
  }
  static XSI::CRef Ref(const wchar_t* fullName) {
    XSI::CRef ref;
    ref.Set(fullName);
    return ref;
  }
  static XSI::Material Wood() { return XSI::X3DObject(Ref(L"box")).GetMaterial(); }
  static XSI::Material Stone() { return XSI::X3DObject(Ref(L"ball")).GetMaterial(); }

  // A property of the object's type on the material, its parameters defined
  // by a fresh object of the same class.
  template <class C>
  static XSI::CustomProperty Defined(XSI::Material material) {
    C editor;
    XSI::CustomProperty property;
    editor.AddPropertyToMaterial(material, property);
    return property;
  }
  // An empty property of that type (as an older editor might leave one).
  static XSI::CustomProperty Empty(XSI::Material material, const wchar_t* type) {
    XSI::Property added;
    material.AddProperty(type, false, L"", added);
    return XSI::CustomProperty(added.GetRef());
  }
  static void Set(XSI::CustomProperty property, const wchar_t* name, const XSI::CValue& value) {
    ASSERT_EQ(property.PutParameterValue(name, value), XSI::CStatus::OK) << XSI::CString(name).GetUtf8String();
  }
  static void SetAll(XSI::CustomProperty property, const std::vector<Value>& values) {
    for (const Value& v : values) Set(property, v.name, v.value);
  }
  static bool ReadOnly(XSI::CustomProperty property, const wchar_t* name) {
    return property.GetParameter(name).GetCapabilityFlag(XSI::siReadOnly);
  }
  static int Int(XSI::CustomProperty property, const wchar_t* name) {
    return static_cast<int>(property.GetParameterValue(name));
  }
  static std::string Text(XSI::CustomProperty property, const wchar_t* name) {
    return XSI::CString(property.GetParameterValue(name)).GetUtf8String();
  }
  static std::string Warnings() {
    std::string text;
    for (const kxxsi::LogLine& line : kxxsi::TakeScriptLog())
      if (line.severity == XSI::siWarningMsg) text += line.text + "\n";
    return text;
  }
};

}  // namespace kxmat_test
