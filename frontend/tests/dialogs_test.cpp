// The dialog mode without a display: the main window, its option fields and
// entry commands, and conversions and previews started from it, through the
// real DirectX Generation 2.0 library or a recording stand-in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <platform/gui/headless.h>

#include "frontend/dialogs.h"
#include "platform/message.h"
#include "support/fe_scenes.h"
#include "support/fe_support.h"
#include "support/read_scene_builder.h"
#include "zqrfile.h"

namespace {

namespace fs = std::filesystem;
using fetest::TempDir;
using kxgui::HeadlessGui;
using kxgui::HeadlessWindow;

constexpr int kDxg20 = 6;
constexpr int kDxg20Command = 40045;
const std::string kOnlyDxg20 = "[MainDialog]\noutput_ps2=0\noutput_dxg20=1\n";
const std::string kDxgFolder = "DirectX Generation2.0";

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { cwd_ = fs::current_path(); }
  void TearDown() override {
    fe_.reset();
    gui_.reset();
    zqkg::FreeTargetOptionLists();
    for (int row = 0; row < zqkg::kTargetCount; ++row) {
      zqkg::GetTargetRow(row).previewViewer = nullptr;
      zqkg::UnbindTargetLibraryIfIdle(row);
    }
    zqkg::SetProgramPath("");
    kxrSetValueWarningCallback(nullptr);
    kxrSetWriteRefusalCallback(nullptr);
    ::unsetenv("ZQKG_STUB_LOG");
    fs::current_path(cwd_);
  }

  // Starts the dialogs as the program does, the built libraries beside it.
  void Open(const std::string& ini = kOnlyDxg20) {
    fetest::UseProgramIn(dir_, ini);
    Start();
  }
  // The same with the recording stand-in as the DirectX Generation 2.0 library.
  void OpenWithRecorder(const std::string& ini = kOnlyDxg20) {
    fs::create_directories(dir_.Path() / "bin");
    zqkg::SetProgramPath(dir_ / "bin/ZqrToKxGui");
    fetest::WriteText(dir_ / "bin/ZqrToKxGui.ini", "[UserCustomize]\nSearchDLLPath=" + std::string(ZQKG_STUB_DIR) +
                                                       "\n[DLLName]\nDirectX Generation2.0=ZqrToKxRecordTest\n" + ini);
    ::setenv("ZQKG_STUB_LOG", (dir_ / "stub.log").c_str(), 1);
    Start();
  }
  void Start() {
    kxrSetValueWarningCallback(&zqkg::OptionValueWarning);
    kxrSetWriteRefusalCallback(&zqkg::OptionTextRefused);
    zqkg::InitTargetOptionLists();
    zqkg::LoadOptionResource("default");
    zqkg::ReadTargetLibrarySettings();
    gui_ = std::make_unique<HeadlessGui>();
    fe_ = std::make_unique<zqkg::DialogFrontEnd>(*gui_);
    // Each text as it was painted; the last paint of a run hides the window.
    Status().OnRepaint([this] {
      if (Status().IsWindowShown() && (texts_.empty() || texts_.back() != Status().GetText(1159)))
        texts_.push_back(Status().GetText(1159));
    });
  }
  HeadlessWindow& Main() { return static_cast<HeadlessWindow&>(fe_->Main()); }
  HeadlessWindow& Status() { return static_cast<HeadlessWindow&>(fe_->OutputStatus()); }
  std::string Log() { return fe_->ExportLog().GetText(1059); }
  // The sample scene as <dir>/t/scene.zqa, typed into the source field.
  std::string UseSample() {
    fetest::CopySample(dir_ / "t");
    const std::string source = dir_ / "t/scene.zqa";
    Main().Type(zqkg::kIdSource, source);
    return source;
  }
  void Apply() { ASSERT_TRUE(Main().Click(zqkg::kIdApply)); }
  std::string StubLog() { return fs::exists(dir_ / "stub.log") ? fetest::ReadText(dir_ / "stub.log") : ""; }
  bool Has(const std::string& rel) const { return fs::exists(dir_.Path() / rel); }

  TempDir dir_;
  fs::path cwd_;
  std::unique_ptr<HeadlessGui> gui_;
  std::unique_ptr<zqkg::DialogFrontEnd> fe_;
  std::vector<std::string> texts_;
};

TEST_F(Dialogs, MainWindowAtStart) {
  Open();
  EXPECT_EQ(Main().GetTitle(), "Zqr 1.03 to KX GUI Version 0.93.00/M00 (KXR Version 0.87.00)");
  const std::vector<std::string> file = Main().MenuTexts(0);
  EXPECT_EQ(file.at(0), "Open Source File     \tCtrl+O");
  for (int menu = 0; menu < 5; ++menu)
    for (const std::string& item : Main().MenuTexts(menu)) {
      EXPECT_NE(item, "Test");
      EXPECT_NE(item, "MQ12 Model\tAlt+5");
    }
  // Settings switch DirectX Generation 2.0 on and PlayStation 2 off; the
  // menu, the toolbar button and the switch agree.
  EXPECT_TRUE(Main().IsChecked(kDxg20Command));
  EXPECT_TRUE(Main().IsMenuItemChecked(kDxg20Command));
  EXPECT_FALSE(Main().IsChecked(40025));
  EXPECT_TRUE(fe_->IsTargetOn(kDxg20));
  EXPECT_FALSE(fe_->IsTargetOn(0));
  EXPECT_TRUE(Main().Press(kxgui::kAlt, '8'));
  EXPECT_FALSE(Main().IsChecked(kDxg20Command));
  EXPECT_FALSE(Main().IsMenuItemChecked(kDxg20Command));
  EXPECT_TRUE(Main().Click(kDxg20Command));
  EXPECT_TRUE(fe_->IsTargetOn(kDxg20));
  EXPECT_TRUE(Main().IsMenuItemChecked(kDxg20Command));
  // One "default" entry: nothing to step to or delete.
  EXPECT_EQ(Main().GetItemCount(zqkg::kIdEntryList), 1);
  EXPECT_FALSE(Main().IsEnabled(zqkg::kIdPrev));
  EXPECT_FALSE(Main().IsEnabled(zqkg::kIdNext));
  EXPECT_FALSE(Main().IsEnabled(zqkg::kIdDel));
  EXPECT_EQ(Main().Timers().at(zqkg::kTickTimer), 1000);
}

TEST_F(Dialogs, ApplyConvertsWithLogAndFileList) {
  Open();
  const std::string source = UseSample();
  // The automatic names follow the source.
  EXPECT_EQ(Main().GetText(zqkg::kIdResource), dir_ / "t/scene.kxr");
  EXPECT_EQ(Main().GetText(zqkg::kIdOutputDir), dir_ / "t");
  Main().SetChecked(1065, true);
  Main().SetChecked(1064, true);
  Apply();
  EXPECT_TRUE(gui_->Boxes().empty()) << gui_->Boxes().at(0).text;
  const fs::path out = dir_.Path() / "t" / kDxgFolder;
  EXPECT_TRUE(fs::exists(out / "scene.log"));
  const std::string list = fetest::ReadText((out / "scene.lst").string());
  EXPECT_NE(list.find("\t\t/* DataType : "), std::string::npos) << list;
  EXPECT_NE(list.find(" @Binary */\n"), std::string::npos) << list;
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(out)) files += e.path().extension() != ".log" && e.path().extension() != ".lst";
  EXPECT_GT(files, 0u);
  // The option resource was saved with the stored options.
  EXPECT_TRUE(Has("t/scene.kxr"));
  EXPECT_EQ(Status().GetProgressRange(1158), 5);
  EXPECT_EQ(texts_, (std::vector<std::string>{"Initialize...", "Read ZQR File ...",
                                              "ZQR to KXC for DirectX Generation2.0 ...",
                                              "KXC Convert for DirectX Generation2.0 ...",
                                              "Texture Convert for DirectX Generation2.0 ...",
                                              "KX Deta Output for DirectX Generation2.0 ..."}));
  EXPECT_GE(Status().Repaints(), 6);
  EXPECT_FALSE(Status().IsWindowShown());
  EXPECT_EQ(fe_->History()[0], source);
  EXPECT_EQ(zqkg::ReadSettingText("MainDialog", "History[0]", ""), source);
}

// What the converter did not keep is counted in the Export Log after the
// entry, as the batch counts it: an area light has no record. The entry is
// named as the windows show it, whatever text the resource holds it in.
TEST_F(Dialogs, ExportLogCountsWhatTheConverterDidNotKeep) {
  const struct {
    const char* folder;
    const char* stored;
    const char* shown;
  } cases[] = {{"t", "default", "default"}, {"t/jp", "\x93\xFA\x96{", "\xE6\x97\xA5\xE6\x9C\xAC"}};  // 日本
  // Written before the dialogs hold a scene: writing one starts the scene
  // library anew.
  for (const auto& c : cases) {
    fs::create_directories(dir_ / c.folder);
    const std::string folder = dir_ / c.folder;
    fetest::WriteScene(folder + "/scene.zqa", [] {
      readtest::SceneParts s = readtest::MakeScene("quad", "root");
      fetest::AddQuad(&s.root, "face");
      ZQR_HANDLE node = readtest::AddNode(&s.root, "panel");
      ZQR_HANDLE light = readtest::Make(ZQM_LIGHT);
      zqSetValueSint32(&light, 0, ZQM_TYPE, 2);
      zqSetHandle(&node, 0, ZQM_ITEM, &light);
      return s.scene;
    });
    fetest::WriteOptions(folder + "/scene.kxr", [](KXRConvertOptions& o) { o.outputLight = 1; }, kDxg20, c.stored);
  }
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = dir_ / c.folder;
    Main().Type(zqkg::kIdSource, folder + "/scene.zqa");
    Apply();
    const std::string counted = std::string("Warning! : Not kept: DirectX Generation 2.0, entry \"") + c.shown +
                                "\": 1 x \"no support light type\": a light of a kind the runtime data has no "
                                "record for is left out";
    EXPECT_NE(Log().find("Warning! : no support light type. light name : panel"), std::string::npos) << Log();
    EXPECT_NE(Log().find(counted), std::string::npos) << Log();
    EXPECT_NE(fetest::ReadText(folder + "/" + kDxgFolder + "/scene.log").find(counted), std::string::npos);
  }
}

TEST_F(Dialogs, SceneCacheReadsAnUnchangedSourceOnce) {
  OpenWithRecorder();
  const std::string source = UseSample();
  Apply();
  Apply();
  EXPECT_EQ(fe_->SceneReads(), 1);
  EXPECT_EQ(Status().GetProgressRange(1158), 4);
  EXPECT_EQ(std::count(texts_.begin(), texts_.end(), "Read ZQR File ..."), 1);
  // A new modification time, or another spelling of the same file, reads again.
  fs::last_write_time(source, fs::last_write_time(source) + std::chrono::milliseconds(5));
  Apply();
  EXPECT_EQ(fe_->SceneReads(), 2);
  Main().Type(zqkg::kIdSource, dir_ / "t/./scene.zqa");
  Apply();
  EXPECT_EQ(fe_->SceneReads(), 3);
  Main().SendCommand(zqkg::kCmdReadCache);
  EXPECT_FALSE(fe_->Switch(zqkg::kCmdReadCache));
  Apply();
  EXPECT_EQ(fe_->SceneReads(), 4);
  EXPECT_EQ(StubLog(), "output 30\noutput 30\noutput 30\noutput 30\noutput 30\n");
}

// An entry that fails puts none of its files in place and adds no line to
// the file list, and names what it did not write in the Export Log.
TEST_F(Dialogs, FailedEntryLeavesNeitherFilesNorListLines) {
  Open();
  UseSample();
  Main().SetChecked(1065, true);
  Main().SetChecked(1064, true);
  const fs::path out = dir_.Path() / "t" / kDxgFolder;
  fs::create_directories(out / "sample_cube.zko");  // the object's binary cannot be written
  gui_->OnModal([](HeadlessWindow& d) { d.Click(1); });  // overwrite it: yes
  Apply();
  ASSERT_EQ(gui_->Boxes().size(), 1u);
  EXPECT_EQ(gui_->Boxes().at(0).text, "error Zqr To KX convert.");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(out))
    if (e.is_regular_file()) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"scene.log"})) << "no list: there was none";
  EXPECT_NE(Log().find("Warning! : Output Files Not Written : the conversion failed, so none of its 2 files took "
                       "their place and the files there before are kept (in " + out.string() +
                       ": checker.dds, sample_cube.zto)"),
            std::string::npos)
      << Log();
}

// An output that is a link to the scene, as an artist may leave one: the
// scene is not written over, and the Export Log says why.
TEST_F(Dialogs, AnOutputThatIsTheSceneIsRefusedNamingIt) {
  Open();
  const std::string source = UseSample();
  const fs::path out = dir_.Path() / "t" / kDxgFolder;
  fs::create_directories(out);
  fs::create_symlink("../scene.zqa", out / "sample_cube.zto");
  const std::string before = fetest::ReadText(source);
  gui_->OnModal([](HeadlessWindow& d) { d.Click(1); });  // overwrite it: yes
  Apply();
  EXPECT_EQ(fetest::ReadText(source), before);
  EXPECT_TRUE(fs::is_symlink(out / "sample_cube.zto"));
  EXPECT_FALSE(Has("t/" + kDxgFolder + "/sample_cube.zko"));
  EXPECT_NE(Log().find("it is the scene '" + source + "' the run reads"), std::string::npos) << Log();
}

// The scene the front end keeps outlives each conversion of the library,
// which restarts its own scene memory at every call: Apply again, with the
// cached scene and with a scene read anew.
TEST_F(Dialogs, ApplyAgainConvertsTheSameGridWithTheCacheOnAndOff) {
  Open();
  const std::string source = dir_ / "t/scene.zqa";
  fetest::WriteScene(source, [] { return readtest::GridScene(40).scene; });
  Main().Type(zqkg::kIdSource, source);
  const fs::path object = dir_.Path() / "t" / kDxgFolder / "tiles_grid.zko";
  std::string first;
  for (bool cache : {true, false}) {
    SCOPED_TRACE(cache ? "cache on" : "cache off");
    if (fe_->Switch(zqkg::kCmdReadCache) != cache) Main().SendCommand(zqkg::kCmdReadCache);
    for (int apply = 0; apply < 2; ++apply) {
      Apply();
      ASSERT_TRUE(gui_->Boxes().empty()) << gui_->Boxes().at(0).text;
      if (first.empty()) first = fetest::ReadText(object.string());
      else EXPECT_EQ(fetest::ReadText(object.string()), first);
    }
  }
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(fe_->SceneReads(), 3);
}

TEST_F(Dialogs, FailedReadGivesUpTheCache) {
  OpenWithRecorder();
  const std::string good = UseSample();
  Apply();
  // A file of no scene format goes to the 0.90 reader, which refuses it too.
  fs::create_symlink(ZQKG_ZQR090_LIBRARY, dir_.Path() / "bin/Zqr0_90.so");
  const std::string bad = dir_ / "t/bad.zqa";
  fetest::WriteText(bad, "not a scene\n");
  Main().Type(zqkg::kIdSource, bad);
  Apply();
  ASSERT_EQ(gui_->Boxes().size(), 1u);
  const kxgui::RecordedBox& box = gui_->Boxes()[0];
  EXPECT_EQ(box.caption, "Read ZQR File Error!");
  EXPECT_EQ(box.text.rfind("bad zqr file!\nzqr file I/O error code = ", 0), 0u) << box.text;
  // The fixed text names the file; the reason follows below it.
  EXPECT_NE(box.text.find("\n" + bad + "\n\nnot a ZQR scene file (result 1007, detail 0); the 0.90 reader"),
            std::string::npos)
      << box.text;
  EXPECT_EQ(box.flags & 0xF0, kxplat::MB_ICONERROR);
  EXPECT_EQ(Main().GetFocus(), zqkg::kIdSource);
  EXPECT_FALSE(Status().IsWindowShown());
  // Back to the source held before the failure: no scene is held, so it is read.
  Main().Type(zqkg::kIdSource, good);
  Apply();
  EXPECT_EQ(fe_->SceneReads(), 3);
  EXPECT_EQ(StubLog(), "output 30\noutput 30\n");
  // A bad XML scene has its own box.
  fetest::WriteText(dir_ / "t/bad.xml", "<nothing/>");
  Main().Type(zqkg::kIdSource, dir_ / "t/bad.xml");
  Apply();
  ASSERT_EQ(gui_->Boxes().size(), 2u);
  EXPECT_EQ(gui_->Boxes()[1].text, "bad zqr xml file!\n\nnot a readable XML scene (not well-formed or no scene in it) "
                                   "(code 258)");
  EXPECT_EQ(gui_->Boxes()[1].caption, "Read XML File Error!");
  // An output folder the option record cannot hold whole stops the run.
  Main().Type(zqkg::kIdSource, good);
  Main().Type(zqkg::kIdOutputDir, "/" + std::string(300, 'd'));
  Apply();
  ASSERT_EQ(gui_->Boxes().size(), 3u);
  EXPECT_EQ(gui_->Boxes()[2].caption, "Output Dir");
  EXPECT_EQ(StubLog(), "output 30\noutput 30\n");
}

TEST_F(Dialogs, CachedRunWritesCopiesWithTheAttributeItWasReadWith) {
  OpenWithRecorder("[MainDialog]\noutput_ps2=0\noutput_dxg20=0\noutput_zqr=1\n");
  UseSample();
  fs::create_directories(dir_.Path() / "o");
  Main().Type(zqkg::kIdOutputDir, dir_ / "o");
  Main().SetSelection(1003, 2);  // TEXT/BINARY
  std::vector<uint32_t> attributes;
  auto readAttributes = [&] {
    for (const char* name : {"o/scene.zqa", "o/scene.zqb"}) {
      ZQR_HANDLE scene{};
      uint32_t attribute = 0;
      ASSERT_EQ(zquImportZQRFile(&scene, (dir_ / name).c_str(), &attribute, nullptr), 0) << name;
      zqDeleteHandle(&scene);
      attributes.push_back(attribute);
    }
  };
  Apply();
  readAttributes();
  Apply();
  EXPECT_EQ(fe_->SceneReads(), 1);
  readAttributes();
  ASSERT_EQ(attributes.size(), 4u);
  EXPECT_EQ(attributes[0] & 0x80000000u, 0u);
  EXPECT_EQ(attributes[1] & 0x80000000u, 0x80000000u);
  EXPECT_EQ(attributes[2], attributes[0]);
  EXPECT_EQ(attributes[3], attributes[1]);
}

TEST_F(Dialogs, UserFpsReachesOnlyItsEntry) {
  OpenWithRecorder();
  UseSample();
  Main().Click(zqkg::kIdAdd);
  Main().Click(1139);
  Main().Type(1032, "60");
  Main().Click(zqkg::kIdAll);
  Apply();
  // "default" first with the scene's rate, then "New Entry" with its own.
  EXPECT_EQ(StubLog(), "output 30\noutput 60\n");
  EXPECT_EQ(Status().GetProgressRange(1158), 1 + 2 * 4);
  // A preview converts the current entry alone, even with "All".
  fe_->Command(zqkg::kIdPreview);
  EXPECT_EQ(StubLog(), "output 30\noutput 60\npreview 60\n");
  EXPECT_EQ(Status().GetProgressRange(1158), 3);
}

TEST_F(Dialogs, PreviewWithoutAViewerSaysSo) {
  Open();
  UseSample();
  EXPECT_FALSE(Main().IsEnabled(zqkg::kIdPreview));  // no viewer anywhere
  fe_->ConvertInDialogs(1);
  ASSERT_EQ(gui_->Boxes().size(), 1u);
  EXPECT_EQ(gui_->Boxes()[0].text, "No Preview.");
  EXPECT_EQ(gui_->Boxes()[0].caption, "KXPCViewerDXG20.dll");
  EXPECT_EQ(gui_->Boxes()[0].flags & 0xF0, kxplat::MB_ICONWARNING);
}

TEST_F(Dialogs, OldSceneIsUpgradedThroughTheLibraryBesideTheProgram) {
  OpenWithRecorder();
  fs::create_directories(dir_.Path() / "t");
  fs::copy_file(ZQKG_OLD_SCENE, dir_.Path() / "t/old.zqa");
  Main().Type(zqkg::kIdSource, dir_ / "t/old.zqa");
  Apply();
  EXPECT_NE(Log().find("Warning! : Can not Load ZQR 0.90 DLL."), std::string::npos) << Log();
  EXPECT_TRUE(fe_->IsErrorWindowShown());
  EXPECT_EQ(StubLog(), "");
  fs::create_symlink(ZQKG_ZQR090_LIBRARY, dir_.Path() / "bin/Zqr0_90.so");
  Apply();
  EXPECT_TRUE(gui_->Boxes().empty());
  EXPECT_EQ(StubLog(), "output 30\n");
  EXPECT_NE(std::find(texts_.begin(), texts_.end(), "Convert ZQR 0.90 to 1.03 ..."), texts_.end());
  EXPECT_EQ(Status().GetProgressRange(1158), 1 + 2 + 4);
}

TEST_F(Dialogs, MeasuredTimesProtectedModeAndBothCopies) {
  OpenWithRecorder("[MainDialog]\noutput_ps2=0\noutput_dxg20=1\nmeasure_time=1\nprotected_kxr=1\noutput_zqr=1\n");
  UseSample();
  Main().Type(zqkg::kIdOutputDir, dir_ / "o");
  Main().SetSelection(1003, 2);
  Apply();
  EXPECT_TRUE(Has("o/scene.zqa"));
  EXPECT_TRUE(Has("o/scene.zqb"));
  EXPECT_FALSE(Has("t/scene.kxr"));  // protected: never written
  const std::string log = Log();
  EXPECT_NE(log.find("Info : Protected kxr mode.\n"), std::string::npos) << log;
  std::vector<std::string> timed;
  for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = log.substr(at, end - at);
    if (line.size() > 4 && line.compare(line.size() - 4, 4, " sec") == 0) timed.push_back(line);
  }
  ASSERT_FALSE(timed.empty()) << log;
  EXPECT_EQ(timed.front().rfind("Read ZQR File ", 0), 0u) << timed.front();
  EXPECT_EQ(timed.back().rfind("All Function ", 0), 0u) << timed.back();
  EXPECT_NE(log.find("Convert DirectX Generation2.0 "), std::string::npos);
  // "%10.3f sec": ten characters of number after the blank.
  EXPECT_EQ(timed.back().size(), std::string("All Function ").size() + 10 + 4);
  // Saving in protected mode asks first; No keeps the file unwritten.
  gui_->AnswerBox(kxplat::IDNO);
  Main().SendCommand(zqkg::kIdSaveResource);
  EXPECT_FALSE(Has("t/scene.kxr"));
  gui_->AnswerBox(kxplat::IDYES);
  Main().SendCommand(zqkg::kIdSaveResource);
  EXPECT_TRUE(Has("t/scene.kxr"));
  EXPECT_TRUE(zqkg::GetProtectedMode());
}

TEST_F(Dialogs, OverwriteQuestionAnswers) {
  Open();
  KXCOutputFileInfo info{};
  std::snprintf(info.path, sizeof info.path, "%s", "/data/scene.kxo");
  info.fileType = 0;
  info.dataKind = 1;
  struct Case {
    const char* name;
    std::function<void(HeadlessWindow&)> user;
    int answer;
  };
  const Case cases[] = {
      {"Yes", [](HeadlessWindow& d) { d.Click(1); }, 0},
      {"No", [](HeadlessWindow& d) { d.Click(2); }, 2},
      {"Esc", [](HeadlessWindow& d) { d.CloseBox(); }, 2},
      {"No All", [](HeadlessWindow& d) { d.Click(1167); }, 3},
  };
  for (const Case& c : cases) {
    fe_->ResetOverwriteAnswer();
    gui_->OnModal([&](HeadlessWindow& d) {
      EXPECT_EQ(d.GetTitle(), "ZqrToKxPS2");
      EXPECT_EQ(d.GetText(1168), "/data/scene.kxo");
      EXPECT_EQ(d.GetText(1169), "FileType : Binary");
      EXPECT_EQ(d.GetText(1170), "DataType : Object");
      c.user(d);
    });
    EXPECT_EQ(fe_->AskOverwrite(info), c.answer) << c.name;
  }
  // "Yes All" is not asked again for the same entry.
  fe_->ResetOverwriteAnswer();
  int asked = 0;
  gui_->OnModal([&](HeadlessWindow& d) {
    ++asked;
    d.Click(1166);
  });
  EXPECT_EQ(fe_->AskOverwrite(info), 1);
  EXPECT_EQ(fe_->AskOverwrite(info), 1);
  EXPECT_EQ(asked, 1);
}

TEST_F(Dialogs, HistoryKeepsTenNewestFirst) {
  Open();
  for (int i = 0; i < 11; ++i) fe_->UpdateHistory("/s/" + std::to_string(i) + ".zqa");
  EXPECT_EQ(fe_->History()[0], "/s/10.zqa");
  EXPECT_EQ(fe_->History()[9], "/s/1.zqa");  // "/s/0.zqa" dropped out
  fe_->UpdateHistory("/s/5.zqa");
  EXPECT_EQ(fe_->History()[0], "/s/5.zqa");
  EXPECT_EQ(fe_->History()[1], "/s/10.zqa");
  EXPECT_EQ(fe_->History()[9], "/s/1.zqa");
  const std::vector<std::string> file = Main().MenuTexts(0);
  ASSERT_GE(file.size(), 10u);
  EXPECT_EQ(file[file.size() - 10], "&1 /s/5.zqa");
  EXPECT_EQ(file.back(), "&0 /s/1.zqa");
  Main().SendCommand(zqkg::kCmdHistoryFirst + 1);
  EXPECT_EQ(Main().GetText(zqkg::kIdSource), "/s/10.zqa");
}

TEST_F(Dialogs, DroppedFilesGoByKind) {
  Open();
  fs::create_directories(dir_.Path() / "f");
  fetest::WriteText(dir_ / "f/a.kxr", "");
  fetest::WriteText(dir_ / "f/notes.txt", "");
  ASSERT_TRUE(Main().DropFiles(0, {dir_ / "f/a.kxr"}));
  EXPECT_EQ(Main().GetText(zqkg::kIdResource), dir_ / "f/a.kxr");
  Main().Type(zqkg::kIdResource, "");
  ASSERT_TRUE(Main().DropFiles(zqkg::kIdSource, {dir_ / "f/a.kxr"}));
  EXPECT_EQ(Main().GetText(zqkg::kIdResource), dir_ / "f/a.kxr");
  EXPECT_EQ(Main().GetText(zqkg::kIdSource), "");
  ASSERT_TRUE(Main().DropFiles(zqkg::kIdOutputDir, {dir_ / "f/notes.txt"}));
  EXPECT_EQ(Main().GetText(zqkg::kIdOutputDir), dir_ / "f/notes.txt");
  EXPECT_EQ(Main().GetFocus(), zqkg::kIdOutputDir);
  ASSERT_TRUE(Main().DropFiles(0, {(dir_ / "f")}));
  EXPECT_EQ(Main().GetText(zqkg::kIdOutputDir), dir_ / "f");
}

TEST_F(Dialogs, EnablingFollowsTheCheckBoxes) {
  Open();
  struct Rule {
    int check;
    std::vector<int> controls;
  };
  const Rule rules[] = {{1139, {1032}},       {1068, {1024}},       {1176, {1177}}, {1074, {1175}},
                        {1070, {1109, 1112, 1025}}, {1078, {1110, 1113}}, {1079, {1111, 1114}},
                        {1018, {1104, 1092, 1023}}};
  for (const Rule& r : rules)
    for (bool on : {true, false, true}) {
      if (Main().IsChecked(r.check) != on) {
        ASSERT_TRUE(Main().Click(r.check)) << r.check;
      }
      for (int id : r.controls) EXPECT_EQ(Main().IsEnabled(id), on) << r.check << " -> " << id;
    }
  // Morph target options need both "Output Object" and "Output Morph TargetList".
  Main().SetChecked(1039, false);
  Main().Click(1039);
  if (!Main().IsChecked(1011)) Main().Click(1011);
  EXPECT_TRUE(Main().IsEnabled(1040));
  Main().Click(1011);
  for (int id : {1039, 1080, 1040, 1157}) EXPECT_FALSE(Main().IsEnabled(id)) << id;
  // "Use Object FullName" takes the output name away.
  Main().Click(1260);
  EXPECT_FALSE(Main().IsEnabled(1176));
  EXPECT_FALSE(Main().IsEnabled(1177));
}

TEST_F(Dialogs, StoringWritesEveryTargetsCurrentRecord) {
  Open();
  Main().Type(zqkg::kIdOutputDir, "/out/here");
  if (!Main().IsChecked(1176)) Main().Click(1176);
  Main().Type(1031, "2.5");
  Main().Click(1260);
  fe_->StoreAll();
  for (int row = 0; row < zqkg::kTargetCount; ++row) {
    const KXRConvertOptions* o = zqkg::GetTargetOptions(row);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->outputDirName, "/out/here") << row;
    EXPECT_EQ(o->useOutputFileName, 0) << row;
    EXPECT_EQ(o->globalScale, 2.5f) << row;
  }
  fe_->LoadAll();
  EXPECT_EQ(Main().GetText(1031), "2.5");
  EXPECT_TRUE(Main().IsChecked(1260));
}

TEST_F(Dialogs, EntryCommandsAndExit) {
  Open();
  Main().Click(zqkg::kIdAdd);
  Main().Click(zqkg::kIdAdd);
  EXPECT_EQ(Main().GetItemCount(zqkg::kIdEntryList), 2);
  EXPECT_EQ(Main().GetText(zqkg::kIdEntryList), "New Entry");
  EXPECT_TRUE(Main().IsEnabled(zqkg::kIdPrev));
  EXPECT_TRUE(Main().IsEnabled(zqkg::kIdDel));
  ASSERT_TRUE(Main().Click(zqkg::kIdPrev));
  EXPECT_EQ(Main().GetText(zqkg::kIdEntryList), "default");
  ASSERT_TRUE(Main().Click(zqkg::kIdDel));
  EXPECT_EQ(Main().GetItemCount(zqkg::kIdEntryList), 1);
  EXPECT_EQ(Main().GetText(zqkg::kIdEntryList), "New Entry");
  EXPECT_FALSE(Main().IsEnabled(zqkg::kIdDel));
  // A typed name renames the entry once the list loses the focus; a name
  // the option resource cannot quote is refused.
  Main().Focus(zqkg::kIdEntryList);
  Main().Type(zqkg::kIdEntryList, "first");
  Main().Focus(zqkg::kIdSource);
  EXPECT_STREQ(zqkg::GetCurrentTargetList()->entries[0].name, "first");
  EXPECT_EQ(Main().GetItemText(zqkg::kIdEntryList, 0), "first");
  Main().Focus(zqkg::kIdEntryList);
  Main().Type(zqkg::kIdEntryList, "a\"b");
  Main().Focus(zqkg::kIdSource);
  EXPECT_STREQ(zqkg::GetCurrentTargetList()->entries[0].name, "first");
  EXPECT_EQ(gui_->Beeps().size(), 1u);

  Main().SendCommand(zqkg::kCmdAutoMove);
  Main().SendCommand(zqkg::kIdClose);
  EXPECT_EQ(gui_->QuitCode(), 0);
  EXPECT_TRUE(fe_->Exited());
  EXPECT_EQ(zqkg::ReadSettingInt("MainDialog", "auto_move", 1), 0);
  EXPECT_EQ(zqkg::ReadSettingInt("MainDialog", "output_dxg20", 0), 1);
  EXPECT_NE(zqkg::ReadSettingText("MainDialog", "left", "none"), "none");
  EXPECT_NE(zqkg::ReadSettingText("ErrorDialog", "right", "none"), "none");
}

// The resource holds entry names in Shift_JIS; the entry list shows them as
// the windows show text (UTF-8) and takes typed names back into the
// resource's text, refusing one it cannot hold in a box that names why.
TEST_F(Dialogs, EntryNamesAreShownAsTextAndHeldAsShiftJis) {
  Open();
  fetest::CopySample(dir_ / "t");
  const std::string kxr = dir_ / "t/scene.kxr";
  fetest::WriteOptions(kxr, [](KXRConvertOptions&) {}, kDxg20, "\x93\xFA\x96{");  // 日本
  Main().Type(zqkg::kIdSource, dir_ / "t/scene.zqa");
  ASSERT_EQ(Main().GetItemCount(zqkg::kIdEntryList), 1);
  EXPECT_EQ(Main().GetItemText(zqkg::kIdEntryList, 0), "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(Main().GetText(zqkg::kIdEntryList), "\xE6\x97\xA5\xE6\x9C\xAC");
  // Leaving the name as shown renames nothing.
  Main().Focus(zqkg::kIdEntryList);
  Main().Focus(zqkg::kIdSource);
  EXPECT_STREQ(zqkg::GetCurrentTargetList()->entries[0].name, "\x93\xFA\x96{");

  std::string tooLong;
  for (int i = 0; i < 128; ++i) tooLong += "\xE6\x97\xA5";
  const struct {
    std::string typed, why;
  } refused[] = {{"caf\xC3\xA9", "holds the character U+00E9, which Shift_JIS (CP932) has no code for"},
                 {tooLong, "is longer than 255 bytes"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.why);
    const size_t boxes = gui_->Boxes().size();
    Main().Focus(zqkg::kIdEntryList);
    Main().Type(zqkg::kIdEntryList, r.typed);
    Main().Focus(zqkg::kIdSource);
    ASSERT_EQ(gui_->Boxes().size(), boxes + 1);
    EXPECT_EQ(gui_->Boxes().back().text,
              "The entry name \"" + r.typed + "\" " + r.why + ": an option resource cannot hold it.");
    EXPECT_STREQ(zqkg::GetCurrentTargetList()->entries[0].name, "\x93\xFA\x96{");
    EXPECT_EQ(Main().GetText(zqkg::kIdEntryList), "\xE6\x97\xA5\xE6\x9C\xAC");
  }

  // The entry chosen by its shown name is the one deleted; a typed name
  // goes into the resource in its text.
  Main().Click(zqkg::kIdAdd);
  ASSERT_EQ(Main().GetItemCount(zqkg::kIdEntryList), 2);
  Main().SetSelection(zqkg::kIdEntryList, 0);
  ASSERT_TRUE(Main().Click(zqkg::kIdDel));
  ASSERT_EQ(zqkg::GetCurrentTargetList()->count, 1);
  EXPECT_STREQ(zqkg::GetCurrentTargetList()->entries[0].name, "New Entry");
  Main().Focus(zqkg::kIdEntryList);
  Main().Type(zqkg::kIdEntryList, "\xE6\x96\xB0");  // 新
  Main().Focus(zqkg::kIdSource);
  EXPECT_STREQ(zqkg::GetCurrentTargetList()->entries[0].name, "\x90V");
  EXPECT_EQ(Main().GetItemText(zqkg::kIdEntryList, 0), "\xE6\x96\xB0");
  ASSERT_TRUE(Main().Click(zqkg::kIdSaveResource));
  EXPECT_NE(fetest::ReadText(kxr).find("\"\x90V\""), std::string::npos) << fetest::ReadText(kxr);
  EXPECT_EQ(fetest::ReadText(kxr).find("\xE6\x96\xB0"), std::string::npos);
}

TEST_F(Dialogs, ExportLogAndWindowsTogether) {
  Open();
  HeadlessWindow& log = static_cast<HeadlessWindow&>(fe_->ExportLog());
  EXPECT_FALSE(fe_->IsErrorWindowShown());
  Main().Press(kxgui::kCtrl, 'L');
  EXPECT_TRUE(fe_->IsErrorWindowShown());
  EXPECT_TRUE(Main().IsMenuItemChecked(zqkg::kCmdExportLog));
  // The shown log moves with the main window; Esc hides it.
  const kxgui::Rect before = log.GetRect();
  kxgui::Rect main = Main().GetRect();
  main.left += 30, main.right += 30, main.top += 10, main.bottom += 10;
  Main().SetRect(main);
  const kxgui::Rect after = log.GetRect();
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 10);
  log.Press(0, kxgui::kKeyEscape);
  EXPECT_FALSE(fe_->IsErrorWindowShown());
  EXPECT_TRUE(Main().IsActive());
  // Ctrl+Tab with the log hidden comes back to the main window.
  Main().Press(kxgui::kCtrl, kxgui::kKeyTab);
  EXPECT_TRUE(Main().IsActive());
}

// Places kept while a window lay off the screen (the main window moved past
// the top-left corner, a dialog left on a larger display) come back onto it.
TEST_F(Dialogs, KeptPlacesOffTheScreenComeBackOntoIt) {
  Open(kOnlyDxg20 + "left=-50\ntop=-20\n[MotionDialog]\nleft=5000\ntop=3000\n[ErrorDialog]\nleft=-400\ntop=100\n"
       "right=-100\nbottom=400\n");
  const kxgui::Rect screen = gui_->ScreenArea();
  for (kxgui::Window* w : std::vector<kxgui::Window*>{&Main(), fe_->Row(5).window, &fe_->ExportLog()}) {
    const kxgui::Rect r = w->GetRect();
    SCOPED_TRACE(w->GetTitle());
    EXPECT_GE(r.left, screen.left);
    EXPECT_GE(r.top, screen.top);
    if (r.Width() <= screen.Width()) {
      EXPECT_LE(r.right, screen.right);
    }
    if (r.Height() <= screen.Height()) {
      EXPECT_LE(r.bottom, screen.bottom);
    }
  }
  EXPECT_EQ(Main().GetRect().left, 0);
  EXPECT_EQ(Main().GetRect().top, 0);
  EXPECT_EQ(fe_->ExportLog().GetRect().Width(), 300) << "the kept size stays";
}

TEST_F(Dialogs, WindowButtonsFollowTheirWindows) {
  Open();
  struct Case {
    int command, image, row;
  };
  for (const Case& c : {Case{40001, 31, 1}, Case{40009, 43, 2}, Case{40037, 35, 10}}) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Main().GetControlImage(c.command), c.image);
    EXPECT_TRUE(Main().Click(c.command));
    EXPECT_TRUE(fe_->Row(c.row).window->IsWindowShown());
    EXPECT_TRUE(Main().IsChecked(c.command));
    EXPECT_TRUE(Main().IsMenuItemChecked(c.command));
    // Closed from the window itself, the button comes up too.
    static_cast<HeadlessWindow*>(fe_->Row(c.row).window)->Press(0, kxgui::kKeyEscape);
    EXPECT_FALSE(fe_->Row(c.row).window->IsWindowShown());
    EXPECT_FALSE(Main().IsChecked(c.command));
  }
}

TEST_F(Dialogs, TheProgramsActivationBringsEveryWindowUp) {
  Open();
  auto other = gui_->CreateWindow({"another program", 100, 100});
  other->Activate();
  gui_->SwitchAway();
  Main().Activate();
  // Every window of the table is above the other program's, the main window
  // the only one activated.
  const std::vector<HeadlessWindow*> order = gui_->ZOrder();
  const auto foreign = std::find(order.begin(), order.end(), other.get());
  for (int row = 0; row < zqkg::kWindowCount; ++row)
    if (kxgui::Window* w = fe_->Row(row).window) {
      SCOPED_TRACE(row);
      EXPECT_LT(std::find(order.begin(), order.end(), w), foreign);
    }
  EXPECT_TRUE(Main().IsActive());
  // Moving between our own windows raises nothing.
  auto& log = static_cast<HeadlessWindow&>(fe_->ExportLog());
  log.Activate();
  EXPECT_EQ(gui_->ZOrder().front(), &log);
  Main().Activate();
  EXPECT_EQ(gui_->ZOrder().at(1), &log);
}

TEST_F(Dialogs, ExportLogLaysOutOnResize) {
  Open();
  auto& log = static_cast<HeadlessWindow&>(fe_->ExportLog());
  const int okWidth = log.GetControlRect(1).Width();
  log.Resize(600, 400);
  const kxgui::Rect ok = log.GetControlRect(1);
  EXPECT_EQ(ok.left, (600 - okWidth) / 2);
  EXPECT_EQ(ok.top, 340);
  EXPECT_EQ(ok.Width(), okWidth);
  EXPECT_EQ(log.GetControlRect(1059), (kxgui::Rect{6, 8, 594, 338}));
}

TEST_F(Dialogs, ApplySavesTheResourceOnlyWhenSomethingChanged) {
  OpenWithRecorder();
  UseSample();
  const std::string kxr = dir_ / "t/scene.kxr";
  // Each write replaces the file through a new one: the inode tells writes apart.
  auto inode = [&] {
    struct stat st {};
    return ::stat(kxr.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  Apply();
  const auto first = inode();
  ASSERT_NE(first, 0u);
  Apply();
  EXPECT_EQ(inode(), first);
  Main().Click(1073);
  Apply();
  EXPECT_NE(inode(), first);
  fs::remove(kxr);
  Apply();
  EXPECT_TRUE(fs::exists(kxr));
}

// A value another program stored with more digits than six decimals show
// comes back from an Apply as it was: the edit shows what keeps it.
TEST_F(Dialogs, ApplyKeepsAFloatSixDecimalsWouldChange) {
  Open();
  fetest::CopySample(dir_ / "t");
  const std::string kxr = dir_ / "t/scene.kxr";
  fetest::WriteOptions(kxr, [](KXRConvertOptions& o) { o.globalScale = 1.2345678f; });
  Main().Type(zqkg::kIdSource, dir_ / "t/scene.zqa");
  EXPECT_EQ(Main().GetText(1031), "1.2345678");
  Apply();
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(kDxg20).getType);
  ASSERT_EQ(kxrReadFileOptions(kxr.c_str(), &list), KXR_FILE_DONE);
  ASSERT_GT(list.count, 0);
  EXPECT_EQ(static_cast<KXRConvertOptions*>(list.entries[list.current].data)->globalScale, 1.2345678f);
  kxrFreeKxrOptions(&list);
}

// A resource of DirectX Generation 2.0 as the library writes it, with `edit` applied.
std::string WriteDxgResource(const std::string& path, const std::function<void(std::string&)>& edit = {}) {
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(kDxg20).getType);
  kxrAddEntryKxrOptions(&list, "default");
  EXPECT_NE(kxrWriteFileOptions(path.c_str(), &list), KXR_FILE_FAIL);
  kxrFreeKxrOptions(&list);
  std::string text = fetest::ReadText(path);
  if (edit) edit(text);
  fetest::WriteText(path, text);
  return text;
}

int ReadsBack(const std::string& path) {
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(kDxg20).getType);
  const int r = kxrReadFileOptions(path.c_str(), &list);
  kxrFreeKxrOptions(&list);
  return r;
}

// A broken resource beside the scene, and one a link shares: kept under the
// numbered backup name before the options replace it, the link written
// through, and both said in the Export Log and the log file.
TEST_F(Dialogs, BrokenResourceIsKeptAsBackupAndALinkIsWrittenThrough) {
  OpenWithRecorder();
  fetest::CopySample(dir_ / "t");
  fetest::WriteText(dir_ / "t/scene.kxr", "garbage\n");
  fetest::WriteText(dir_ / "t/scene.old", "an older backup\n");
  Main().Type(zqkg::kIdSource, dir_ / "t/scene.zqa");
  EXPECT_NE(Log().find("Warning! : the option resource " + (dir_ / "t/scene.kxr") +
                       " is not an option resource (no chunk in it); what it does not give takes the defaults"),
            std::string::npos)
      << Log();
  Apply();
  const std::string said = "the option resource " + (dir_ / "t/scene.kxr") +
                           " was not an option resource (no chunk in it); it is replaced with the options shown, the "
                           "old file is " + (dir_ / "t/scene.old1");
  EXPECT_EQ(fetest::ReadText(dir_ / "t/scene.old1"), "garbage\n");
  EXPECT_EQ(fetest::ReadText(dir_ / "t/scene.old"), "an older backup\n");
  EXPECT_EQ(ReadsBack(dir_ / "t/scene.kxr"), KXR_FILE_DONE);
  EXPECT_NE(Log().find("Warning! : " + said), std::string::npos) << Log();
  const std::string log = fetest::ReadText(dir_ / ("t/" + kDxgFolder + "/scene.log"));
  EXPECT_NE(log.find("Warning! : " + said + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("is not an option resource (no chunk in it); what it does not give"), std::string::npos) << log;

  fs::create_directories(dir_.Path() / "shared");
  fetest::WriteText(dir_ / "shared/team.kxr", "");
  fs::create_symlink("../shared/team.kxr", dir_ / "t/linked.kxr");
  Main().Type(zqkg::kIdResource, dir_ / "t/linked.kxr");
  Apply();
  EXPECT_TRUE(fs::is_symlink(dir_ / "t/linked.kxr"));
  EXPECT_EQ(ReadsBack(dir_ / "shared/team.kxr"), KXR_FILE_DONE);
  EXPECT_EQ(fetest::ReadText(dir_ / "shared/team.old"), "");
  EXPECT_NE(Log().find("the old file is " + (dir_ / "shared/team.old")), std::string::npos) << Log();
  EXPECT_TRUE(gui_->Boxes().empty()) << gui_->Boxes().at(0).text;
}

// What cannot be written is refused with its reason, and the files stay.
TEST_F(Dialogs, ResourceThatCannotBeWrittenIsRefusedAndSaid) {
  OpenWithRecorder();
  UseSample();
  fs::create_symlink(dir_ / "gone/team.kxr", dir_ / "t/dangling.kxr");
  fs::create_directories(dir_.Path() / "t/folder.kxr");
  const struct {
    const char* name;
    const char* why;  // in the Export Log, or "" when the box says it
    std::string box;
  } cases[] = {
      {"t/dangling.kxr",
       " is a link whose target cannot be reached (No such file or directory); it is left as it was and the options "
       "are not saved",
       "error Save KXR File."},
      {"t/folder.kxr", "", "The option resource \"" + (dir_ / "t/folder.kxr") + "\" is a folder; it is not written."},
      {"t/scene.zqa", "", "The option resource \"" + (dir_ / "t/scene.zqa") + "\" is the source scene; it is not written."},
  };
  const std::string scene = fetest::ReadText(dir_ / "t/scene.zqa");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Main().Type(zqkg::kIdResource, dir_ / c.name);
    const size_t boxes = gui_->Boxes().size();
    Apply();
    if (*c.why) {
      EXPECT_NE(Log().find("Warning! : the option resource " + (dir_ / c.name) + c.why), std::string::npos) << Log();
    }
    ASSERT_EQ(gui_->Boxes().size(), boxes + 1);
    EXPECT_EQ(gui_->Boxes().back().text, c.box);
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "t/dangling.kxr"));
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  EXPECT_TRUE(fs::is_directory(dir_ / "t/folder.kxr"));
  EXPECT_EQ(fetest::ReadText(dir_ / "t/scene.zqa"), scene);
  EXPECT_FALSE(fs::exists(dir_ / "t/scene.old"));
}

// A value the program does not know stays in the Export Log and reaches the
// log file; the file keeps the user's text until an option is changed, and
// then as the backup.
TEST_F(Dialogs, MisspeltValueIsKeptInSightAndInTheFile) {
  OpenWithRecorder();
  fetest::CopySample(dir_ / "t");
  WriteDxgResource(dir_ / "t/scene.kxr", [](std::string& t) {
    const size_t at = t.find("outputFileType ");
    ASSERT_NE(at, std::string::npos);
    t.replace(at, t.find('\n', at) - at, "outputFileType BINRY");
  });
  Main().Type(zqkg::kIdSource, dir_ / "t/scene.zqa");
  const std::string warning = "Warning! : option resource: chunk DirectXG20ConvertOptions, entry \"default\": "
                              "outputFileType \"BINRY\" is not one of its values; ";
  EXPECT_NE(Log().find(warning), std::string::npos) << Log();
  // The folder the file names, so that the options shown are the file's.
  Main().Type(zqkg::kIdOutputDir, ".");
  Apply();
  EXPECT_NE(Log().find(warning), std::string::npos) << Log();
  EXPECT_NE(fetest::ReadText(dir_ / ("t/" + kDxgFolder + "/scene.log")).find(warning), std::string::npos);
  // Nothing changed in its chunk: the user's text stays, the other targets are added.
  const std::string line = "\noutputFileType BINRY\n";
  EXPECT_NE(fetest::ReadText(dir_ / "t/scene.kxr").find(line), std::string::npos);
  EXPECT_FALSE(Has("t/scene.old"));
  Apply();
  EXPECT_NE(Log().find(warning), std::string::npos) << "still in sight on the next run";
  Main().Click(1073);
  Apply();
  EXPECT_NE(fetest::ReadText(dir_ / "t/scene.old").find(line), std::string::npos);
  EXPECT_EQ(fetest::ReadText(dir_ / "t/scene.kxr").find(line), std::string::npos);
  EXPECT_EQ(ReadsBack(dir_ / "t/scene.kxr"), KXR_FILE_DONE);
  EXPECT_NE(Log().find("Warning! : the option resource " + (dir_ / "t/scene.kxr") +
                       " was holding what this program cannot read (chunk DirectXG20ConvertOptions, line 7: "
                       "outputFileType \"BINRY\" is not one of its values; TEXT/BINARY is used); it is replaced with "
                       "the options shown, the old file is " + (dir_ / "t/scene.old")),
            std::string::npos)
      << Log();
}

// Apply on a source that is no scene writes no resource; on a path that
// names no file it says so.
TEST_F(Dialogs, SourceThatIsNoSceneGetsNoResourceAndAMissingOneIsSaid) {
  OpenWithRecorder();
  fs::create_directories(dir_.Path() / "t");
  fetest::WriteText(dir_ / "t/notes.xml", "<not closed");
  fetest::WriteText(dir_ / "t/notes.txt", "not a scene\n");
  Main().Type(zqkg::kIdSource, dir_ / "t/notes.xml");
  Apply();
  ASSERT_EQ(gui_->Boxes().size(), 1u);
  EXPECT_EQ(gui_->Boxes()[0].caption, "Read XML File Error!");
  EXPECT_FALSE(Has("t/notes.kxr"));
  const struct {
    std::string source, text;
  } cases[] = {
      {dir_ / "t/missing.zqa", "The source \"" + (dir_ / "t/missing.zqa") + "\" is missing or not a file."},
      {dir_ / "t", "The source \"" + (dir_ / "t") + "\" is missing or not a file."},
      {dir_ / "t/notes.txt", "The source \"" + (dir_ / "t/notes.txt") + "\" is not a scene file (.zqa, .zqb, .xml)."},
  };
  for (const auto& c : cases) {
    Main().Type(zqkg::kIdSource, c.source);
    Apply();
    EXPECT_EQ(gui_->Boxes().back().text, c.text);
    EXPECT_EQ(gui_->Boxes().back().caption, "Source File");
  }
  EXPECT_EQ(gui_->Boxes().size(), 4u);
  EXPECT_FALSE(Has("t/missing.kxr"));
  EXPECT_EQ(StubLog(), "") << "nothing converted";
}

TEST_F(Dialogs, OverwriteQuestionWrapsALongPath) {
  Open();
  std::string path = "/data";
  for (int i = 0; i < 12; ++i) path += "/folder " + std::to_string(i);
  path += "/" + std::string(90, 'n') + ".kxo";
  KXCOutputFileInfo info{};
  std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
  gui_->OnModal([&](HeadlessWindow& d) {
    const std::string shown = d.GetText(1168);
    std::string joined;
    size_t lines = 0;
    for (size_t at = 0; at <= shown.size();) {
      size_t end = shown.find('\n', at);
      if (end == std::string::npos) end = shown.size();
      EXPECT_LE(end - at, zqkg::kOverwritePathWidth) << shown;
      joined += shown.substr(at, end - at);
      ++lines;
      at = end + 1;
    }
    EXPECT_EQ(joined, path);
    EXPECT_GE(lines, 4u);
    d.Click(2);
  });
  EXPECT_EQ(fe_->AskOverwrite(info), 2);
}

TEST(WrapPath, BreaksAfterFoldersAndInsideLongNames) {
  const struct {
    std::string path, wrapped;
  } cases[] = {
      {"/a/b.x", "/a/b.x"},
      {"/abc/def/ghi", "/abc/\ndef/\nghi"},
      {"/ab/cdefghijklmn", "/ab/cd\nefghij\nklmn"},
      // A two-byte character is not cut apart.
      {"/abcd\xc3\xa9" "fg", "/abcd\n\xc3\xa9" "fg"},
  };
  for (const auto& c : cases) EXPECT_EQ(zqkg::WrapPath(c.path, 6), c.wrapped) << c.path;
}

TEST_F(Dialogs, TickFollowsTheLibraryFilesWithoutReloadingUnchangedOnes) {
  const fs::path libs = dir_.Path() / "libs";
  fs::create_directories(libs);
  const fs::path library = libs / "ZqrToKxRecordTest.so";
  fs::copy_file(fs::path(ZQKG_STUB_DIR) / "ZqrToKxRecordTest.so", library);
  fs::create_directories(dir_.Path() / "bin");
  zqkg::SetProgramPath(dir_ / "bin/ZqrToKxGui");
  fetest::WriteText(dir_ / "bin/ZqrToKxGui.ini", "[UserCustomize]\nSearchDLLPath=" + libs.string() +
                                                     "\n[DLLName]\nDirectX Generation2.0=ZqrToKxRecordTest\n" +
                                                     kOnlyDxg20);
  Start();
  EXPECT_TRUE(Main().IsEnabled(kDxg20Command));
  EXPECT_FALSE(Main().IsEnabled(40025));  // no PlayStation 2 library in that folder
  // Each button shows its row's image for the state, FBX its own two.
  EXPECT_EQ(Main().GetControlImage(kDxg20Command), 41);
  EXPECT_EQ(Main().GetControlImage(40025), 23);
  EXPECT_EQ(Main().GetControlImage(zqkg::kCmdOutputFbx), 2);
  const int loads = fe_->TickLibraryLoads();
  gui_->AdvanceTime(3000);
  EXPECT_EQ(fe_->TickLibraryLoads(), loads);  // nothing changed: nothing loaded
  fs::remove(library);
  gui_->AdvanceTime(1000);
  EXPECT_FALSE(Main().IsEnabled(kDxg20Command));
  EXPECT_FALSE(Main().IsMenuItemEnabled(kDxg20Command));
  EXPECT_EQ(Main().GetControlImage(kDxg20Command), 40);
  EXPECT_FALSE(fe_->IsTargetOn(kDxg20));
  fs::copy_file(fs::path(ZQKG_STUB_DIR) / "ZqrToKxRecordTest.so", library);
  gui_->AdvanceTime(1000);
  EXPECT_TRUE(Main().IsEnabled(kDxg20Command));
  EXPECT_EQ(Main().GetControlImage(kDxg20Command), 41);
  EXPECT_TRUE(fe_->IsTargetOn(kDxg20));
}

TEST(PanelHelpers, NumberFilterRefusesWhatCannotMakeANumber) {
  HeadlessGui gui;
  kxgui::WindowSpec spec;
  spec.controls = {{1031, kxgui::ControlKind::Edit, "", {0, 0, 100, 20}}};
  auto window = gui.CreateWindow(spec);
  auto& w = static_cast<HeadlessWindow&>(*window);
  struct Case {
    const char* typed;
    int caret;
    bool decimals;
    const char* kept;
  };
  const Case cases[] = {
      {"12", 2, true, "12"},    {"1-2", 2, true, "12"},  {"1.5.", 4, true, "1.5"}, {"-.", 2, true, "-"},
      {".5", 1, true, "5"},     {"1.5", 2, false, "15"}, {"9-5", 1, true, "-5"},   {"-5", 1, true, "-5"},
      {"1a", 2, true, "1"},
  };
  for (const Case& c : cases) {
    w.Type(1031, c.typed, c.caret);
    zqkg::FilterNumberEdit(w, 1031, c.decimals, gui);
    EXPECT_EQ(w.GetText(1031), c.kept) << c.typed;
  }
  EXPECT_EQ(gui.Beeps().size(), 7u);
  EXPECT_EQ(zqkg::CenterRectOver({10, 20, 110, 120}, {0, 0, 41, 30}), (kxgui::Rect{39, 55, 80, 85}));
}

TEST(PanelHelpers, EnumCombosByFieldName) {
  HeadlessGui gui;
  kxgui::WindowSpec spec;
  spec.controls = {{1003, kxgui::ControlKind::ComboList, "", {0, 0, 100, 20}}};
  auto window = gui.CreateWindow(spec);
  zqkg::FillEnumCombo(*window, "outputFileType", 1003);
  ASSERT_EQ(window->GetItemCount(1003), 3);
  EXPECT_EQ(window->GetItemText(1003, 2), "TEXT/BINARY");
  EXPECT_EQ(zqkg::EnumComboIndex(*window, 1003, "outputFileType", 1), 1);
  EXPECT_EQ(zqkg::EnumComboIndex(*window, 1003, "outputFileType", 77), 0);  // no name: first item
  int32_t value = -5;
  EXPECT_EQ(zqkg::ReadEnumCombo(*window, 1003, "outputFileType", &value), 0);  // nothing selected
  EXPECT_EQ(value, -5);
  window->SetSelection(1003, 2);
  EXPECT_EQ(zqkg::ReadEnumCombo(*window, 1003, "outputFileType", &value), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(zqkg::ReadEnumCombo(*window, 1003, "globalScale", &value), 0);  // not an enum
}

}  // namespace

namespace {

using fetest::RunBatchProcess;

KXRConvertOptions StoredEntry(const std::string& path, int row, const char* entry) {
  KXRConvertOptions o{};
  EXPECT_EQ(kxrReadFile(path.c_str(), &o, entry, zqkg::GetTargetRow(row).getType), KXR_FILE_DONE)
      << row << " " << entry;
  return o;
}

}  // namespace

// The batch writes no export file list: the one an Apply wrote stays as it
// is when a batch run converts into the same folder.
TEST_F(Dialogs, ABatchRunLeavesTheListAnApplyWrote) {
  Open();
  const std::string source = UseSample();
  Main().SetChecked(1064, true);
  Apply();
  const std::string list = (dir_.Path() / "t" / kDxgFolder / "scene.lst").string();
  const std::string text = fetest::ReadText(list);
  ASSERT_NE(text.find("sample_cube.zko"), std::string::npos) << text;
  fetest::WriteText(list, text + "a line of its own\n");
  fs::remove(dir_.Path() / "t" / kDxgFolder / "sample_cube.zko");
  ASSERT_EQ(RunBatchProcess({source, "-xe"}), 0);
  EXPECT_TRUE(fs::exists(dir_.Path() / "t" / kDxgFolder / "sample_cube.zko")) << "converted into the folder";
  EXPECT_EQ(fetest::ReadText(list), text + "a line of its own\n");
}

// The dialogs read the resource; a batch run adds its target's entry; the
// dialogs' Apply keeps it, with its folder, and says so.
TEST_F(Dialogs, ApplyKeepsWhatABatchRunStoredSinceTheResourceWasRead) {
  Open();
  fetest::CopySample(dir_ / "t");
  const std::string scene = dir_ / "t/scene.zqa", kxr = dir_ / "t/scene.kxr";
  ASSERT_EQ(RunBatchProcess({scene, "-xe", "-dd", dir_ / "o_b"}), 0);
  Main().Type(zqkg::kIdSource, scene);  // the resource beside it is read
  ASSERT_EQ(Main().GetText(zqkg::kIdResource), kxr);
  ASSERT_EQ(RunBatchProcess({scene, "-ps3", "-dd", dir_ / "o_ps3"}), 0);
  Main().Type(1031, "2.0");
  Apply();
  const KXRConvertOptions ps3 = StoredEntry(kxr, 7, "default"), dx = StoredEntry(kxr, 6, "default");
  EXPECT_STREQ(ps3.outputDirName, (dir_ / "o_ps3").c_str()) << "the batch run's folder stays";
  EXPECT_STREQ(dx.outputDirName, (dir_ / "o_b").c_str());
  // The change made here goes to every target's entry, as the field does.
  EXPECT_EQ(dx.globalScale, 2.0f);
  EXPECT_EQ(ps3.globalScale, 2.0f);
  EXPECT_NE(Log().find("Info : option resource " + kxr + ": entry \"default\": what another program stored since "
                       "this resource was read is kept (outputDirName"),
            std::string::npos)
      << Log();
  // The windows show what the file holds now.
  EXPECT_STREQ(zqkg::GetTargetOptions(7)->outputDirName, (dir_ / "o_ps3").c_str());
  EXPECT_TRUE(gui_->Boxes().empty()) << gui_->Boxes().at(0).text;
}

// Two dialog programs on one resource (the second a process of its own):
// an entry one adds stays when the other saves; a field both change is
// asked, and each answer is kept as given.
TEST_F(Dialogs, TwoDialogProgramsKeepEachOthersChanges) {
  Open();
  UseSample();
  const std::string kxr = dir_ / "t/scene.kxr";
  Apply();  // the resource now holds "default"
  ASSERT_TRUE(fs::exists(kxr));
  // The other program read the same file; it adds an entry and saves.
  auto other = [&](const std::function<void()>& act) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      act();
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  };
  other([&] {
    Main().Click(zqkg::kIdAdd);
    Main().Type(1031, "4.0");
    Main().Click(zqkg::kIdSaveResource);
  });
  Main().Type(1031, "2.0");
  Main().Click(zqkg::kIdSaveResource);
  EXPECT_EQ(StoredEntry(kxr, kDxg20, "New Entry").globalScale, 4.0f) << "the other program's entry stays";
  EXPECT_EQ(StoredEntry(kxr, kDxg20, "default").globalScale, 2.0f);
  EXPECT_TRUE(gui_->Boxes().empty());

  // Both change the same field of "default": the question, once for all targets.
  const struct {
    int answer;
    bool mineStored;  // else the other's, and with Cancel mine as "default_000"
  } answers[] = {{kxplat::IDYES, true}, {kxplat::IDNO, false}, {kxplat::IDCANCEL, false}};
  float value = 5.0f;
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    const float theirs = value += 1.0f, mine = value += 1.0f;
    other([&] {
      Main().Type(1031, std::to_string(theirs));
      Main().Click(zqkg::kIdSaveResource);
    });
    const size_t boxes = gui_->Boxes().size();
    gui_->AnswerBox(a.answer);
    Main().Type(1031, std::to_string(mine));
    Main().Click(zqkg::kIdSaveResource);
    ASSERT_EQ(gui_->Boxes().size(), boxes + 1);
    EXPECT_EQ(gui_->Boxes().back().caption, "Option Resource Conflict");
    EXPECT_NE(gui_->Boxes().back().text.find("Another program changed the entry \"default\""), std::string::npos);
    EXPECT_NE(gui_->Boxes().back().text.find("globalScale"), std::string::npos) << gui_->Boxes().back().text;
    const float stored = a.mineStored ? mine : theirs;
    EXPECT_EQ(StoredEntry(kxr, kDxg20, "default").globalScale, stored);
    EXPECT_EQ(zqkg::GetTargetOptions(kDxg20)->globalScale, stored) << "the windows show what is stored";
    KxrOptions list{};
    kxrInitKxrOptions(&list, zqkg::GetTargetRow(kDxg20).getType);
    kxrReadFileOptions(kxr.c_str(), &list);
    bool beside = false;
    for (int i = 0; i < list.count; ++i) beside = beside || std::string(list.entries[i].name) == "default_000";
    kxrFreeKxrOptions(&list);
    EXPECT_EQ(beside, a.answer == kxplat::IDCANCEL);
    if (beside) {
      EXPECT_EQ(StoredEntry(kxr, kDxg20, "default_000").globalScale, mine);
    }
  }
}

// Another program holds the resource's lock: Apply waits with the windows
// alive and the wait in sight, then says which lock, and converts anyway.
TEST_F(Dialogs, ApplyWaitsForAHeldLockWithAWordAndAnEnd) {
  OpenWithRecorder();
  UseSample();
  const std::string lock = dir_ / "t/scene.kxr.lock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::flock(::open(lock.c_str(), O_RDWR | O_CREAT, 0666), LOCK_EX);
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  kxrSetLockWait(100, 500);
  Apply();
  kxrSetLockWait(-1, -1);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_GT(gui_->PendingEventRuns(), 2) << "the windows ran while it waited";
  EXPECT_NE(std::find(texts_.begin(), texts_.end(), "waiting for " + lock + ", held by another program"),
            texts_.end());
  ASSERT_FALSE(gui_->Boxes().empty());
  EXPECT_EQ(gui_->Boxes().back().text.find("The option resource \"" + (dir_ / "t/scene.kxr") +
                                           "\" is not saved:\nwaiting for " + lock + " ended after "),
            0u)
      << gui_->Boxes().back().text;
  EXPECT_FALSE(fs::exists(dir_ / "t/scene.kxr"));
  EXPECT_NE(StubLog().find("output"), std::string::npos) << "the conversion went on";
}

// "Initialize" asks for the defaults: the next save stores them over what
// the file holds, not merged away as unchanged.
TEST_F(Dialogs, InitializeThenSaveStoresTheDefaults) {
  Open();
  UseSample();
  const std::string kxr = dir_ / "t/scene.kxr";
  Main().Type(1031, "3.0");
  Main().Click(zqkg::kIdSaveResource);
  ASSERT_EQ(StoredEntry(kxr, kDxg20, "default").globalScale, 3.0f);
  fe_->Command(zqkg::kCmdInitialize);
  Main().Click(zqkg::kIdSaveResource);
  EXPECT_EQ(StoredEntry(kxr, kDxg20, "default").globalScale, 1.0f);
  EXPECT_EQ(StoredEntry(kxr, 7, "default").globalScale, 1.0f);
}
