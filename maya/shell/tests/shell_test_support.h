// Shared by the scene layer's tests: a clean host and empty tables for
// every test, fixtures of the test folder, and the layer's switches at the
// values the plug-in sets.
#pragma once

#include <mdt.h>

#include <maya/global.h>
#include <maya/host.h>

#include <gtest/gtest.h>

#include <string>

namespace mdt_test {

inline std::string FixturePath(const std::string& name) { return std::string(MAYA_SHELL_FIXTURES) + "/" + name; }

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DtSceneFree();
    kxmaya::ResetHostSwitches();
    kxmaya::ResetScene();
    DtExtSetWalkMode(0);
    DtExtSetTransformMode(2);
    DtExtSetShapeChildren(1);
    DtExtSetKeepEmptyTransforms(1);
    DtExtSetExportCameras(true);
    DtExtSetExportLights(true);
    DtExtSetCameraTable(0);
    DtSceneInit("scene");
    DtFrameSetStart(1);
    DtFrameSetEnd(1);
    DtFrameSetBy(1);
  }
  void TearDown() override {
    DtSceneFree();
    kxmaya::ResetHostSwitches();
    kxmaya::ResetScene();
  }
  void Load(const std::string& name) {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixture(FixturePath(name), &error)) << error;
  }
  void LoadText(const std::string& text) {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(text, MAYA_SHELL_FIXTURES, &error)) << error;
  }
  static MObject Node(const char* name) {
    MSelectionList list;
    MObject node;
    if (list.add(name)) list.getDependNode(0, node);
    return node;
  }
  // Full path names of the shape table, in index order.
  static std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (int i = 0; i < DtShapeGetCount(); ++i) {
      MDagPath path;
      DtShapeGetDagPath(i, path);
      out.push_back(path.fullPathName().str());
    }
    return out;
  }
  static int IndexOf(const std::string& path) {
    auto paths = Paths();
    for (size_t i = 0; i < paths.size(); ++i)
      if (paths[i] == path) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace mdt_test
