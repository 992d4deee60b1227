// The plug-in in the host: registration, its exports, and the command
// "ExportZQR" run by xsihost on fixtures, its scene files read back.
#include <xsi/testing/plugin_exports.h>
#include <xsi/testing/run_host.h>

#include <unistd.h>

#include <cmath>
#include <set>

#include "xsiexp_test_support.h"

namespace {

using namespace xsiexp_test;
using kxxsi_testing::HostRun;

class ExportCommand : public HostTest {
 protected:
  // xsihost in the test's folder, with the tool settings kept there too.
  HostRun Run(const std::string& fixture, const std::string& command) {
    return Host("--plugin '" XSIEXP_PLUGIN "' --scene '" + fixture + "' --command \"" + command + "\"");
  }
  HostRun Host(const std::string& args) {
    char* cwd = getcwd(nullptr, 0);
    setenv("KXPATH", dir_.c_str(), 1);
    EXPECT_EQ(chdir(dir_.c_str()), 0);
    HostRun run = kxxsi_testing::RunXsiHost(XSIEXP_HOST, args);
    EXPECT_EQ(chdir(cwd), 0);
    free(cwd);
    unsetenv("KXPATH");
    return run;
  }
  std::string Fixture(const std::string& json) {
    std::string path = dir_ + "/scene.json";
    WriteText(path, json);
    return path;
  }
};

TEST_F(ExportCommand, RegistersTheCommandAndTheMenuItemAndExportsOnlyItsEntries) {
  LoadFile("two_nulls.json");
  std::string error;
  ASSERT_TRUE(kxxsi::LoadPlugin(XSIEXP_PLUGIN, &error)) << error;
  EXPECT_EQ(kxxsi::RegisteredCommands(), (std::vector<std::string>{"ExportZQR"}));
  EXPECT_EQ(kxxsi::MenuItems(), (std::vector<std::pair<long, std::string>>{{1002, "Export ZQR..."}}));

  std::set<std::string> exported = kxxsi_testing::ExportedSymbols(XSIEXP_PLUGIN);
  for (const char* entry :
       {"XSILoadPlugin", "CPPExportZQRCommand_Init", "ExportZQR_Init", "ExportZQR_Execute", "OnExportZQRMenu"})
    EXPECT_EQ(exported.count(entry), 1u) << entry;
  for (const char* kxr : {"kxrReadFile", "kxrWriteFile", "kxrAllResCreate", "kxrInitZQRExportOptions"})
    EXPECT_EQ(exported.count(kxr), 1u) << kxr;
  for (const std::string& name : exported)
    EXPECT_TRUE(name.rfind("kxr", 0) == 0 || name == "XSILoadPlugin" || name == "CPPExportZQRCommand_Init" ||
                name == "ExportZQR_Init" || name == "ExportZQR_Execute" || name == "OnExportZQRMenu")
        << name;
}

TEST_F(ExportCommand, WritesTwoObjectsWithTheirNodeTrees) {
  WriteOptions(dir_ + "/opts.kxr");
  HostRun run = Run(FixturePath("two_nulls.json"), "ExportZQR kxr=opts.kxr out=" + dir_ + "/D fname=x");
  ASSERT_EQ(run.status, 0) << run.errors;

  SceneFile file(dir_ + "/D/x.zqb");
  ASSERT_EQ(file.result, 0);
  EXPECT_EQ(file.attribute, 0xBC000000u);
  ZQR_HANDLE* s = &file.scene;
  EXPECT_EQ(String(s, ZQM_TOOLNAME), "SOFTIMAGE|XSI");
  EXPECT_EQ(String(s, ZQM_TOOLVERSION), "6.0");
  EXPECT_EQ(String(s, ZQM_EDITORNAME), "ZQR Exporter for XSI 6.x Version 0.99.50.00");
  EXPECT_EQ(String(s, ZQM_NAME), "Shot1");
  EXPECT_EQ(Float(s, ZQM_STARTFRAME), 1.0f);
  EXPECT_EQ(Float(s, ZQM_ENDFRAME), 48.0f);
  EXPECT_EQ(Float(s, ZQM_FRAMERATE), 30.0f);

  std::vector<ZQR_HANDLE> objects = Objects(s);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(String(&objects[0], ZQM_NAME), "rig");
  EXPECT_EQ(String(&objects[1], ZQM_NAME), "prop");
  EXPECT_EQ(Tree(Link(&objects[0], ZQM_NODE)), "rig:0(arm:1(hand:2) leg:3)");
  EXPECT_EQ(Tree(Link(&objects[1], ZQM_NODE)), "prop:0(lid:1)");

  // The scene's numbering of rotation orders: YZX 2, YXZ 3.
  ZQR_HANDLE rig = Link(&objects[0], ZQM_NODE), prop = Link(&objects[1], ZQM_NODE);
  EXPECT_EQ(Int(&rig, ZQM_ROTATIONTYPE), 2);
  EXPECT_EQ(Int(&prop, ZQM_ROTATIONTYPE), 3);
  EXPECT_EQ(Float3(&rig, ZQM_TRANSLATION), (std::vector<float>{1, 2, 3}));
}

TEST_F(ExportCommand, TextFilesAndOptionsFromTheResources) {
  // outputFileType 0: a text file with the default attribute bits.
  WriteOptions(dir_ + "/text.kxr", [](ZQRExportOptions& o) { o.outputFileType = 0; });
  HostRun run = Run(FixturePath("two_nulls.json"), "ExportZQR kxr=text.kxr out=" + dir_ + "/T fname=x");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(ReadText(dir_ + "/T/x.zqa").find("Attribute\t3C000000"), std::string::npos);

  // Only "fname", and kxr "DEFAULT": the options come from the scene's own
  // resource, named after the project folder and the scene.
  std::string fixture = Fixture(R"({"frames": {"start": 5, "end": 9, "rate": 25}, "project": {"path": "."},
    "scene": {"name": "Shot2"}, "objects": [{"name": "a", "type": "null"}]})");
  WriteOptions(dir_ + "/Shot2.kxr", [this](ZQRExportOptions& o) {
    std::snprintf(o.outputDirName, sizeof o.outputDirName, "%s/F", dir_.c_str());
    o.useUserFps = 1;
    o.UserFps = 24.0f;
  });
  for (const char* command : {"ExportZQR fname=only", "ExportZQR kxr=DEFAULT fname=only2", "ExportZQR kxr=default"}) {
    run = Run(fixture, command);
    ASSERT_EQ(run.status, 0) << command << run.errors;
  }
  // kxr "default" alone is still the scripted road, named after the scene.
  for (const char* name : {"only", "only2", "Shot2"}) {
    SceneFile file(dir_ + "/F/" + name + ".zqb");
    ASSERT_EQ(file.result, 0) << name;
    EXPECT_EQ(Float(&file.scene, ZQM_FRAMERATE), 24.0f);
    EXPECT_EQ(Float(&file.scene, ZQM_STARTFRAME), 5.0f);
    EXPECT_EQ(Float(&file.scene, ZQM_ENDFRAME), 9.0f);
  }
}

TEST_F(ExportCommand, AnOutputFolderThatCannotBeMadeFailsTheCommand) {
  WriteOptions(dir_ + "/opts.kxr");
  WriteText(dir_ + "/blocked", "a file, not a folder");
  HostRun run = Run(FixturePath("two_nulls.json"), "ExportZQR kxr=opts.kxr out=" + dir_ + "/blocked/sub fname=x");
  EXPECT_NE(run.status, 0);
  bool named = false;
  for (const std::string& line : run.lines)
    if (line.find("// ERROR") == 0 && line.find(dir_ + "/blocked") != std::string::npos &&
        line.find("Not a directory") != std::string::npos)
      named = true;
  EXPECT_TRUE(named) << ::testing::PrintToString(run.lines);
}

TEST_F(ExportCommand, WithoutADisplayTheMenuItemAndTheBareCommandFailAndExportNothing) {
  WriteOptions(dir_ + "/Shot1.kxr", [this](ZQRExportOptions& o) {
    std::snprintf(o.outputDirName, sizeof o.outputDirName, "%s/M", dir_.c_str());
  });
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* v = std::getenv(name)) saved.push_back({name, v});
    unsetenv(name);
  }
  std::string args = "--plugin '" XSIEXP_PLUGIN "' --scene '" + FixturePath("two_nulls.json") + "' --menu 'Export ZQR...'";
  HostRun menu = Host(args);
  HostRun bare = Run(FixturePath("two_nulls.json"), "ExportZQR");
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  for (const HostRun* run : {&menu, &bare}) {
    EXPECT_EQ(run->status, 1) << run->errors;
    ASSERT_EQ(run->lines.size(), 1u) << ::testing::PrintToString(run->lines);
    EXPECT_EQ(run->lines[0].rfind("// ERROR", 0), 0u) << run->lines[0];
  }
  EXPECT_FALSE(Exists(dir_ + "/M"));
  EXPECT_FALSE(Exists(dir_ + "/DOVUVUzuze.kxr"));
}

}  // namespace
