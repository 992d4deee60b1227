// Shared by the host stand-in's tests: fixtures of the test folder and a
// clean host for every test.
#pragma once

#include <xsi/host.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace XSI {
// Readable texts in test failures.
inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << text.GetUtf8String() << '"'; }
}  // namespace XSI

namespace kxxsi_test {

inline std::string FixturePath(const std::string& name) { return std::string(KXXSI_FIXTURES) + "/" + name; }

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxxsi::UnloadPlugins();
    kxxsi::ResetScene();
    kxxsi::TakeScriptLog();
  }
  void TearDown() override {
    kxxsi::UnloadPlugins();
    kxxsi::ResetScene();
    kxxsi::TakeScriptLog();
  }
  void Load(const std::string& name = "scene.json") {
    std::string error;
    ASSERT_TRUE(kxxsi::LoadFixture(FixturePath(name), &error)) << error;
  }
  static XSI::CRef Ref(const wchar_t* fullName) {
    XSI::CRef ref;
    ref.Set(fullName);
    return ref;
  }
};

}  // namespace kxxsi_test
