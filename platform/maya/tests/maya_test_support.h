// Shared by the host stand-in's tests: fixtures of the test folder and a
// clean host for every test.
#pragma once

#include <maya/host.h>

#include <gtest/gtest.h>

#include <string>

namespace kxmaya_test {

inline std::string FixturePath(const std::string& name) { return std::string(KXMAYA_FIXTURES) + "/" + name; }

// Every test starts from the fixture (or an empty scene) with no switches
// set and no messages kept.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxmaya::ResetHostSwitches();
    kxmaya::SetOutputSink(nullptr);
    kxmaya::TakeMessages();
    kxmaya::ResetScene();
  }
  void TearDown() override {
    kxmaya::ResetHostSwitches();
    kxmaya::ForgetPlugins();
    kxmaya::ResetScene();
  }
  void Load(const std::string& name = "scene.json") {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixture(FixturePath(name), &error)) << error;
  }
  static MObject Node(const char* name) {
    MSelectionList list;
    MObject node;
    if (list.add(name)) list.getDependNode(0, node);
    return node;
  }
  static MDagPath Path(const char* name) {
    MSelectionList list;
    MDagPath path;
    if (list.add(name)) list.getDagPath(0, path);
    return path;
  }
  static MPlug Plug(const char* node, const char* attribute) {
    return MFnDependencyNode(Node(node)).findPlug(attribute);
  }
};

}  // namespace kxmaya_test
