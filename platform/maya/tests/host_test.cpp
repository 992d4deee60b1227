// mayahost with the test plug-in: loading, commands, the writer, unloading,
// refusals and failures, scene dumps, and what the libraries export.
#include "maya_test_support.h"

#include <maya/testing/plugin_exports.h>
#include <platform_testing/run_command.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using HostRun = kxplat_test::CommandRun;

class MayaHost : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mayahost_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  // mayahost with the test plug-in, the fixture and further arguments.
  HostRun Start(const std::string& args, const std::string& fixture = "scene.json",
            const std::string& plugin = KXMAYA_TEST_PLUGIN) {
    std::string command = "cd '" + folder_ + "' && '" KXMAYA_HOST "' --plugin '" + plugin + "' --scene '" +
                          kxmaya_test::FixturePath(fixture) + "' " + args + " 2>'" + folder_ + "/stderr'";
    return kxplat_test::RunCommand(command, folder_ + "/stderr");
  }

  std::string folder_;
};

using Lines = std::vector<std::string>;

TEST_F(MayaHost, RunsCommandsAndTheWriterBetweenLoadAndUnload) {
  HostRun run = Start("--command 'kxTestList first \"second word\" 3' --export out.kxt --options 'x=1;y=2' --selected");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines, (Lines{"KxTestPlugin is loaded.", "first", "second word", "3", "2010",
                              "writer out.kxt mode 6 options x=1;y=2", "selected |a|b", "auto keyframe was 1",
                              "KxTestPlugin is unloaded."}));
  EXPECT_EQ(run.errors, "");
  run = Start("--command kxTestWalk --export " + folder_ + "/all.kxt --options '' --mode 1");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines, (Lines{"KxTestPlugin is loaded.", "|a", "|a|b", "|a|b|boxShape", "|a|lightShape", "|c",
                              "|c|boxShape", "writer all.kxt mode 1 options ", "auto keyframe was 1",
                              "KxTestPlugin is unloaded."}));
}

TEST_F(MayaHost, JapaneseMessagesPrintAsUtf8) {
  HostRun run = Start("", "ja.json");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.front(), "KxTestPlugin がロードされた。");
}

TEST_F(MayaHost, DumpsShowWhatTheRunChanged) {
  HostRun run = Start("--dump-before before.json --export out.kxt --options '' --dump after.json");
  ASSERT_EQ(run.status, 0) << run.errors;
  nlohmann::ordered_json before = nlohmann::ordered_json::parse(std::ifstream(folder_ + "/before.json"));
  nlohmann::ordered_json after = nlohmann::ordered_json::parse(std::ifstream(folder_ + "/after.json"));
  EXPECT_EQ(before["session"]["autoKeyframe"], true);
  EXPECT_EQ(after["session"]["autoKeyframe"], false);
  EXPECT_EQ(before["nodes"], after["nodes"]);
  EXPECT_EQ(after["commands"], (nlohmann::ordered_json{"about -uiLanguage", "resetAE", "autoKeyframe -query -state",
                                                       "autoKeyframe -state false", "resetAE"}));
  // The dump is a fixture of its own.
  std::string error;
  EXPECT_TRUE(kxmaya::LoadFixture(folder_ + "/after.json", &error)) << error;
  kxmaya::ResetScene();
}

TEST_F(MayaHost, DumpShowsKeysAttributesAndTimeAPlugInSet) {
  HostRun run = Start("--command kxTestAnimate --dump after.json");
  ASSERT_EQ(run.status, 0) << run.errors;
  nlohmann::ordered_json after = nlohmann::ordered_json::parse(std::ifstream(folder_ + "/after.json"));
  EXPECT_EQ(after["frames"]["current"], 12);
  int seen = 0;
  for (const auto& node : after["nodes"]) {
    if (node["name"] == "moveX" && ++seen) {
      EXPECT_EQ(node["keys"].back(), (nlohmann::ordered_json{30, 5, "linear", "linear"}));
    }
    if (node["name"] == "a" && ++seen) {
      EXPECT_EQ(node["attributes"]["translate"]["value"], (nlohmann::ordered_json{1, 7, 3}));
    }
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(MayaHost, RefusedRegistrations) {
  HostRun run = Start("--refuse kxTestWalk");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines, (Lines{"kxTestWalk: registerCommand"}));
  EXPECT_NE(run.errors.find("initializePlugin failed"), std::string::npos) << run.errors;
  // A refused translator alone does not stop the loading.
  run = Start("--refuse KxTestTranslator --command 'kxTestList'");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines, (Lines{"KxTestTranslator: registerFileTranslator", "KxTestPlugin is loaded.", "2010",
                              "KxTestTranslator: deregisterFileTranslator", "KxTestPlugin is unloaded."}));
}

TEST_F(MayaHost, FailuresEndWithAnError) {
  struct Case {
    const char* name;
    std::string args, fixture, plugin, message;
    int status;
  } cases[] = {
      {"failed command", "--fail kxTestList --command 'kxTestList a'", "scene.json", KXMAYA_TEST_PLUGIN,
       "command failed: kxTestList a", 1},
      {"unknown command", "--command 'noSuch'", "scene.json", KXMAYA_TEST_PLUGIN, "Cannot find procedure", 1},
      {"Japanese name", "--command 'getAttr ボーン.translateX'", "scene.json", KXMAYA_TEST_PLUGIN,
       "no object matches name: ボーン", 1},
      {"no translator", "--refuse KxTestTranslator --export x.kxt --options ''", "scene.json", KXMAYA_TEST_PLUGIN,
       "no file translator", 1},
      {"bad fixture", "", "bad_type.json", KXMAYA_TEST_PLUGIN, "bad_type.json: /nodes/0/type: unknown node type", 1},
      {"face past points", "", "bad_mesh.json", KXMAYA_TEST_PLUGIN,
       "bad_mesh.json: /nodes/0/mesh/faces/0/2: index 3 outside the points", 1},
      {"relative plug-in", "", "scene.json", "KxMayaTestPlugin.so", "must be named by an absolute path", 1},
      {"not a library", "", "scene.json", kxmaya_test::FixturePath("scene.json"), "cannot load", 1},
      {"no entries", "", "scene.json", KXMAYA_LIBRARY, "no initializePlugin", 1},
      {"usage", "--mode x", "scene.json", KXMAYA_TEST_PLUGIN, "usage: mayahost", 2},
  };
  for (const Case& c : cases) {
    HostRun run = Start(c.args, c.fixture, c.plugin);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ": " << run.errors;
  }
}

TEST(MayaExports, PluginExportsOnlyItsEntries) {
  EXPECT_EQ(kxmaya_testing::ExportedSymbols(KXMAYA_TEST_PLUGIN),
            (std::set<std::string>{"MApiVersion", "initializePlugin", "uninitializePlugin"}));
}

TEST(MayaExports, HostLibraryExportsTheApiOnly) {
  std::set<std::string> names = kxmaya_testing::ExportedSymbols(KXMAYA_LIBRARY, true);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    bool api = name[0] == 'M' || name.rfind("kxmaya::", 0) == 0 || name.rfind("typeinfo for M", 0) == 0 ||
               name.rfind("typeinfo name for M", 0) == 0 || name.rfind("vtable for M", 0) == 0 ||
               name.rfind("IL", 0) == 0 || name.rfind("FL", 0) == 0;
    EXPECT_TRUE(api) << name;
    EXPECT_EQ(name.find("kxmaya::detail"), std::string::npos) << name;
  }
  EXPECT_TRUE(names.count("MString::asInt() const"));
}

}  // namespace
