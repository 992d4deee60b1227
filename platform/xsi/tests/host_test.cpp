// The test plug-in in the host: registration, the command and the menu
// item in process and through xsihost, failures and exit statuses.
#include "xsi_test_support.h"

#include <xsi/testing/plugin_exports.h>
#include <xsi/testing/run_host.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using namespace XSI;

using kxxsi_testing::HostRun;
using Lines = std::vector<std::string>;

// Runs the real xsihost program as a child process, so these tests see what a user of the command
// line sees: exit status, printed log and error text.
HostRun Start(const std::string& args) { return kxxsi_testing::RunXsiHost(KXXSI_HOST, args); }

// The macros must be string literals, as they are joined to their neighbours by the compiler.
// Single quotes keep paths with blanks whole in the shell.
std::string SceneArgs(const std::string& fixture = "scene.json") {
  return "--plugin '" KXXSI_TEST_PLUGIN "' --scene '" + kxxsi_test::FixturePath(fixture) + "'";
}

TEST(XsiHostProgram, RunsTheCommandAndTheMenuItemAndPrintsTheLog) {
  // Two levels of quoting: the shell strips the single quotes, and the host reads the double ones,
  // so my folder arrives as one value.
  HostRun run = Start(SceneArgs() + " --command 'KxTest kxr=a.kxr out=\"my folder\" fname=Shot'");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The whole log is compared, so an extra line or a changed order fails as well.
  EXPECT_EQ(run.lines, (Lines{"// INFO : KX Test Plug-in loaded", "// INFO : kxr=a.kxr out=my folder fname=Shot",
                              "// WARNING : current 7"}));
  EXPECT_EQ(run.errors, "");

  run = Start(SceneArgs() + " --menu 'Export Test...'");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The menu item runs the same command, so the same lines appear between its own first line and
  // the returned result.
  EXPECT_EQ(run.lines, (Lines{"// INFO : KX Test Plug-in loaded", "// INFO : menu", "// INFO : kxr=menu.kxr out= fname=",
                              "// WARNING : current 7", "// INFO : returned True"}));
}

TEST(XsiHostProgram, DumpsTheStatesAPlugInSwitchesBeforeAndAfterItsRun) {
  // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
  char pattern[] = "/tmp/xsihost_dump_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  HostRun run = Start(SceneArgs("shapes.json") + " --command 'KxMute face Smile' --dump-before '" + folder +
                      "/before.json' --dump '" + folder + "/after.json'");
  EXPECT_EQ(run.status, 0) << run.errors;
  // Soloed with the result off, the key moves its point by its whole offset.
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "// INFO : point 2 y 3"), run.lines.end());
  // Parsing without exceptions turns a missing or broken file into a discarded value, which the
  // assertions further down report.
  auto read = [&](const char* name) {
    std::ifstream in(folder + "/" + name);
    return nlohmann::json::parse(in, nullptr, false);
  };
  nlohmann::json before = read("before.json"), after = read("after.json");
  // Removed before the assertions, since a failing ASSERT leaves the test at once and would leave
  // the folder behind.
  std::system(("rm -rf '" + folder + "'").c_str());
  ASSERT_FALSE(before.is_discarded());
  ASSERT_FALSE(after.is_discarded());
  struct Row {
    const char* state;
    nlohmann::json before, after;
  };
  // The first three rows are the switches the command changes: the envelope is muted, the result
  // is hidden and SoloIndex goes from 0 to 1. The others must stay the same, which shows that the
  // other object and the mixer are not touched.
  const Row rows[] = {
      {"face.polymsh.Envelope Operator.Mute", false, true},
      {"face.polymsh.clustershapecombiner.ShowResult", true, false},
      {"face.polymsh.clustershapecombiner.SoloIndex", 0, 1},
      {"blob.polymsh.clustershapecombiner.SoloIndex", 0, 0},
      {"Scene_Root.Mixer.ShapeTrack.mute", false, false},
      {"Scene_Root.Mixer.Layered.mute", true, true},
      {"Scene_Root.Mixer.Layered.Combo.Inner.mute", false, false},
  };
  for (const auto& row : rows) {
    // A state absent from the dump reads as null and equals none of the expected values, so a
    // missing name fails too.
    EXPECT_EQ(before["states"][row.state], row.before) << row.state;
    EXPECT_EQ(after["states"][row.state], row.after) << row.state;
  }
  EXPECT_EQ(after["frame"], 1.0);
}

TEST(XsiHostProgram, FailuresExitNonZeroWithAMessage) {
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  // Status 1 stands for a run that failed, 2 for a command line without a command or menu item.
  // Scene errors name the place in the file by its path: polygons/1/3 is the fourth corner of the
  // second polygon.
  const Case cases[] = {
      {SceneArgs("bad_type.json") + " --command KxTest", 1, "/objects/0/children/0/type"},
      {SceneArgs() + " --command 'KxTest kxr=fail'", 1, "KxTest failed"},
      {SceneArgs() + " --command 'KxTest colour=red'", 1, "no argument \"colour\""},
      {SceneArgs() + " --command 'Nothing'", 1, "no command \"Nothing\""},
      {SceneArgs() + " --menu 'Import...'", 1, "no menu item \"Import...\""},
      {"--plugin KxXsiTestPlugin.so --scene '" + kxxsi_test::FixturePath("scene.json") + "' --command KxTest", 1,
       "absolute path"},
      {"--plugin /nonexistent/Plugin.so --scene '" + kxxsi_test::FixturePath("scene.json") + "' --command KxTest", 1,
       "cannot load"},
      {SceneArgs(), 2, "usage"},
      {SceneArgs("bad_facet.json") + " --command KxTest", 1, "/objects/0/mesh/polygons/1/3: point 4 is not on the mesh"},
  };
  for (const auto& c : cases) {
    HostRun run = Start(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    // Only a part of the message is compared, so its wording around that part may change.
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.args << "\n" << run.errors;
  }
}

class XsiPlugin : public kxxsi_test::HostTest {};

TEST_F(XsiPlugin, RegistersACommandOfThreeArgumentsAndAMenuItemAt1002) {
  Load();
  std::string error;
  ASSERT_TRUE(kxxsi::LoadPlugin(KXXSI_TEST_PLUGIN, &error)) << error;
  EXPECT_EQ(kxxsi::RegisteredCommands(), (std::vector<std::string>{"KxTest", "KxMute"}));
  EXPECT_EQ(kxxsi::MenuItems(), (std::vector<std::pair<long, std::string>>{{1002, "Export Test..."}}));

  // Positional values fill the arguments in order; the rest keep defaults.
  ASSERT_TRUE(kxxsi::RunCommandLine("KxTest one two", &error)) << error;
  std::vector<kxxsi::LogLine> log = kxxsi::TakeScriptLog();
  // Three lines because the log still holds the one written on loading: index 0 is that line, 1
  // the arguments and 2 the current frame.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].text, "kxr=one out=two fname=");

  // What the plug-in wrote, the host reads.
  ASSERT_TRUE(kxxsi::RunCommandLine("KxTest fname=written.zqa", &error)) << error;
  EXPECT_EQ(static_cast<double>(Parameter(Ref(L"PlayControl.current")).GetValue()), 7.0);
  EXPECT_EQ(CString(Parameter(Ref(L"root.KxResult.written")).GetValue()), CString(L"written.zqa"));
  // Calls are logged as they were given, with arguments left out shown empty. The named fname
  // lands in third place, behind two empty ones.
  EXPECT_EQ(kxxsi::CommandLog(), (std::vector<std::string>{"KxTest(one, two, )", "KxTest(, , written.zqa)"}));

  // Through ExecuteCommand the missing arguments take their defaults too.
  CValue result;
  CValueArray args;
  // One value for three arguments, to show that the other two may be left out here as well.
  args.Add(CValue(L"script.kxr"));
  EXPECT_EQ(Application().ExecuteCommand(L"KxTest", args, result), CStatus::OK);
  EXPECT_TRUE(static_cast<bool>(result));
  // The text alone, without the severity prefix that xsihost prints before it.
  EXPECT_EQ(kxxsi::TakeScriptLog().back().text, "current 7");
}

TEST(XsiPluginExports, PluginsExportTheirEntriesAndTheLibraryOnlyTheApi) {
  std::set<std::string> plugin = kxxsi_testing::ExportedSymbols(KXXSI_TEST_PLUGIN);
  // An exact set: a helper that becomes visible by accident fails the test just like a lost entry
  // point.
  EXPECT_EQ(plugin, (std::set<std::string>{"XSILoadPlugin", "KxTest_Init", "KxTest_Execute", "KxTestMenu_Init",
                                           "OnKxTestMenu", "KxMute_Init", "KxMute_Execute"}));
  // Demangled so that the namespaces can be read. The search covers the whole name because symbols
  // such as virtual tables carry words before the namespace.
  for (const std::string& name : kxxsi_testing::ExportedSymbols(KXXSI_LIBRARY, true))
    EXPECT_TRUE(name.find("XSI::") != std::string::npos || name.find("kxxsi::") != std::string::npos) << name;
}

}  // namespace
