// The option pages, setting dialogs and tab hosts without a display: what
// each binding kind makes of odd record values, which records a dialog
// stores into, the tabs moving together, and the Version and User Customize
// dialogs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <platform/gui/headless.h>

#include "frontend/dialogs.h"
#include "frontend/panels.h"
#include "platform/message.h"
#include "setting_dialogs.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;
using fetest::TempDir;
using kxgui::HeadlessGui;
using kxgui::HeadlessWindow;
using zqkg::GetTargetOptions;

constexpr int kObject = 1, kMaterial = 2, kTexture = 3, kUserMap = 4, kMorph = 8, kCamera = 9, kTest = 11;
constexpr int kX360 = 5, kDxg20 = 6, kPs3 = 7, kGles = 8;

class Panels : public ::testing::Test {
 protected:
  // A source typed in makes its folder the current one, and the folder goes.
  void SetUp() override { cwd_ = std::filesystem::current_path(); }
  void TearDown() override {
    std::filesystem::current_path(cwd_);
    fe_.reset();
    gui_.reset();
    zqkg::FreeTargetOptionLists();
    for (int row = 0; row < zqkg::kTargetCount; ++row) zqkg::UnbindTargetLibraryIfIdle(row);
    zqkg::SetProgramPath("");
    ::unsetenv("ZQKG_STUB_LOG");
  }
  void Open(const std::string& ini = "") {
    fetest::UseProgramIn(dir_, ini);
    Start();
  }
  void Start() {
    zqkg::InitTargetOptionLists();
    zqkg::LoadOptionResource("default");
    zqkg::ReadTargetLibrarySettings();
    gui_ = std::make_unique<HeadlessGui>();
    fe_ = std::make_unique<zqkg::DialogFrontEnd>(*gui_);
  }
  // Closes the program as Exit does and starts it again on the same settings.
  void Restart() {
    fe_->Command(zqkg::kIdClose);
    fe_.reset();
    gui_.reset();
    Start();
  }
  HeadlessWindow& Dialog(int row) { return static_cast<HeadlessWindow&>(fe_->Setting(row)->Win()); }
  zqkg::TargetTabHost& Host(int row) { return *fe_->Setting(row)->Host(); }
  HeadlessWindow& Page(int dialogRow, int target) {
    return static_cast<HeadlessWindow&>(Host(dialogRow).Page(target)->Win());
  }
  zqkg::OptionPage& Option(int dialogRow, int target) {
    return dynamic_cast<zqkg::OptionPage&>(*Host(dialogRow).Page(target));
  }
  HeadlessWindow& Sub(int target, int index) {
    return static_cast<HeadlessWindow&>(Option(kObject, target).Strip()->SubPage(index));
  }
  void LoadAll() { fe_->LoadAll(); }
  void StoreAll() { fe_->StoreAll(); }

  TempDir dir_;
  std::filesystem::path cwd_;
  std::unique_ptr<HeadlessGui> gui_;
  std::unique_ptr<zqkg::DialogFrontEnd> fe_;
};

TEST(FolderPaths, CreateDirectoryPathResults) {
  TempDir dir;
  EXPECT_EQ(zqkg::CreateDirectoryPath(dir.Path().string()), 0);
  EXPECT_EQ(zqkg::CreateDirectoryPath(dir / "a"), 0);
  EXPECT_EQ(zqkg::CreateDirectoryPath(dir / "a/b/c"), 0);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/c"));
  EXPECT_EQ(zqkg::CreateDirectoryPath(dir / "a\\b\\d\\"), 0);  // Windows separators and a trailing one
  EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/d"));
  EXPECT_EQ(zqkg::CreateDirectoryPath(dir / "a/b/c/"), 0);  // exists already

  // A read-only parent: root may write anywhere, so a child drops to nobody.
  fs::create_directories(dir.Path() / "ro");
  ::chmod(dir.Path().c_str(), 0755);
  ::chmod((dir.Path() / "ro").c_str(), 0555);
  const std::string target = dir / "ro/x/y";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    ::_exit(zqkg::CreateDirectoryPath(target) == -1 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(dir.Path() / "ro/x"));
  ::chmod((dir.Path() / "ro").c_str(), 0755);
}

TEST_F(Panels, BindingKindsOnOddValues) {
  Open();
  KXRConvertOptions* shared = GetTargetOptions(0);  // PlayStation 2: the shared object controls
  KXRConvertOptions* dxg = GetTargetOptions(kDxg20);
  shared->stripSpinType = 7;         // no name
  shared->vtxMaxBoneUniform = 2;     // neither 0 nor 1
  dxg->vtxMaxBoneUniform = -1;
  shared->vtxMaxBoneCount = -1;      // automatic, shown as a plain number
  shared->stripMaxCount = -1;        // automatic with its box
  dxg->uniteVertexList = 3;          // NODE
  LoadAll();
  HeadlessWindow& page = Page(kObject, 0);
  EXPECT_EQ(page.GetSelection(1030), 0);
  EXPECT_FALSE(page.IsChecked(1261));
  EXPECT_FALSE(Page(kObject, kDxg20).IsChecked(1261));
  EXPECT_EQ(page.GetText(1092), "4294967295");
  EXPECT_FALSE(page.IsChecked(1022));
  EXPECT_FALSE(page.IsEnabled(1024));
  EXPECT_EQ(page.GetText(1024), "3");
  EXPECT_TRUE(Page(kObject, kDxg20).IsChecked(1249));
  StoreAll();
  EXPECT_EQ(shared->stripSpinType, 1);  // the first item, RIGHT
  EXPECT_EQ(shared->vtxMaxBoneUniform, 0);
  EXPECT_EQ(dxg->vtxMaxBoneUniform, 0);
  EXPECT_EQ(shared->stripMaxCount, -1);
  EXPECT_EQ(dxg->uniteVertexList, 3);

  // The box takes its field along; a checked box stores the number.
  ASSERT_TRUE(page.Click(1022));
  EXPECT_TRUE(page.IsEnabled(1024));
  page.Type(1024, "12");
  StoreAll();
  EXPECT_EQ(shared->stripMaxCount, 12);

  // Anything but NODE unchecks the unite-node box and stores OBJECT.
  for (int32_t value : {0, 1, 2}) {
    dxg->uniteVertexList = value;
    LoadAll();
    EXPECT_FALSE(Page(kObject, kDxg20).IsChecked(1249)) << value;
    StoreAll();
    EXPECT_EQ(dxg->uniteVertexList, 0) << value;
  }
}

TEST_F(Panels, StripSubPanelFollowsTheRecord) {
  Open();
  KXRConvertOptions* r = GetTargetOptions(kX360);
  HeadlessWindow& page = Page(kObject, kX360);
  r->newStrip = 1;
  r->useNvTriStirp = 0;
  LoadAll();
  EXPECT_EQ(page.GetSelection(zqkg::StripSubHost::kTab), 0);
  EXPECT_EQ(page.GetItemText(zqkg::StripSubHost::kTab, 0), "New Strip");
  EXPECT_TRUE(Sub(kX360, 0).IsWindowShown());
  EXPECT_FALSE(Sub(kX360, 1).IsWindowShown());
  // The third tab does not exist: the previous one stays.
  r->newStrip = 0;
  r->useNvTriStirp = 1;
  LoadAll();
  EXPECT_EQ(page.GetSelection(zqkg::StripSubHost::kTab), 0);
  ASSERT_TRUE(page.Choose(zqkg::StripSubHost::kTab, 1));
  EXPECT_TRUE(Sub(kX360, 1).IsWindowShown());
  EXPECT_FALSE(Sub(kX360, 0).IsWindowShown());
  StoreAll();
  EXPECT_EQ(r->newStrip, 0);
  EXPECT_EQ(r->useNvTriStirp, 0);

  // A trackbar follows its field while the user types; a moved bar writes
  // its position, at least 1, into the field.
  HeadlessWindow& fresh = Sub(kX360, 0);
  r->stripNumCost = 40;
  LoadAll();
  EXPECT_EQ(fresh.GetText(1235), "40");
  EXPECT_EQ(fresh.GetProgress(1178), 1);  // load sets the fields only
  fresh.Type(1235, "77");
  EXPECT_EQ(fresh.GetProgress(1178), 77);
  ASSERT_TRUE(fresh.Slide(1179, 25));
  EXPECT_EQ(fresh.GetText(1234), "25");
  StoreAll();
  EXPECT_EQ(r->stripNumCost, 77);
  EXPECT_EQ(r->stripVertexNumCost, 25);
}

TEST_F(Panels, SettingDialogsStoreIntoTheCurrentEntriesOfAllTargets) {
  Open();
  fe_->Command(zqkg::kIdAdd);  // "New Entry" is current; "default" is the other entry
  auto each = [](auto&& f) {
    for (int row = 0; row < zqkg::kTargetCount; ++row) {
      const KxrOptions* list = zqkg::GetTargetList(row);
      for (int e = 0; e < list->count; ++e)
        f(row, e == list->current, *static_cast<KXRConvertOptions*>(list->entries[e].data));
    }
  };
  each([](int, bool, KXRConvertOptions& r) { r.cameraMotOptimize = 0; });
  LoadAll();
  ASSERT_TRUE(Dialog(kCamera).Click(1073));
  StoreAll();
  int current = 0, others = 0;
  each([&](int row, bool isCurrent, KXRConvertOptions& r) {
    EXPECT_EQ(r.cameraMotOptimize, isCurrent ? 1 : 0) << row;
    ++(isCurrent ? current : others);
  });
  EXPECT_EQ(current, 9);
  EXPECT_EQ(others, 9);
}

TEST_F(Panels, OutputTextureThreeWays) {
  Open();
  KXRConvertOptions* r = zqkg::GetCurrentOptions();
  struct Case {
    int32_t output, force;
    const char* shown;
  };
  for (const Case& c : {Case{0, 0, "without"}, Case{1, 0, "on"}, Case{1, 1, "overwrite"}, Case{0, 1, "overwrite"}}) {
    r->outputTexture = c.output;
    r->forceTexConv = c.force;
    LoadAll();
    EXPECT_EQ(Dialog(kTexture).GetText(1245), c.shown) << c.output << c.force;
  }
  struct Stored {
    int index;
    int32_t output, force;
  };
  for (const Stored& s : {Stored{0, 0, 0}, Stored{1, 1, 0}, Stored{2, 1, 1}}) {
    ASSERT_TRUE(Dialog(kTexture).Choose(1245, s.index));
    StoreAll();
    for (int row = 0; row < zqkg::kTargetCount; ++row) {
      EXPECT_EQ(GetTargetOptions(row)->outputTexture, s.output) << s.index << " row " << row;
      EXPECT_EQ(GetTargetOptions(row)->forceTexConv, s.force) << s.index << " row " << row;
    }
  }
}

TEST_F(Panels, UserMapChoiceReachesItsFourTargets) {
  Open();
  std::vector<int32_t> before;
  for (int row = 0; row < zqkg::kTargetCount; ++row) before.push_back(GetTargetOptions(row)->user1MapPixelFormat);
  HeadlessWindow& map = Dialog(kUserMap);
  ASSERT_GT(map.GetItemCount(1225), 1);
  const int index = map.GetSelection(1225) == 1 ? 2 : 1;
  const std::string name = map.GetItemText(1225, index);
  ASSERT_TRUE(map.Choose(1225, index));
  StoreAll();
  int changed = 0;
  for (int row = 0; row < zqkg::kTargetCount; ++row) {
    const int32_t now = GetTargetOptions(row)->user1MapPixelFormat;
    changed += now != before[row];
    if (row == 3 || row == kX360 || row == kDxg20 || row == kPs3) {
      int32_t expected = -99;
      const KXRField* f = kxrFindField(zqkg::GetTargetChunkType(row), "user1MapPixelFormat");
      for (int32_t i = 0; f && i < f->enumCount; ++i)
        if (name == f->enumItems[i].name) expected = f->enumItems[i].value;
      EXPECT_EQ(now, expected == -99 ? before[row] : expected) << row;
    } else {
      EXPECT_EQ(now, before[row]) << row;
    }
  }
  EXPECT_GE(changed, 1);
}

TEST_F(Panels, ObjectAndMotionSettingRules) {
  Open();
  // "Assign Vertex Color :" counts only while every colour is output (ALL).
  HeadlessWindow& object = Dialog(kObject);
  for (int i = 0; i < object.GetItemCount(1038); ++i) {
    ASSERT_TRUE(object.Choose(1038, i));
    int32_t value = -1;
    zqkg::ReadEnumCombo(object, 1038, "outputVtxColor", &value);
    EXPECT_EQ(object.IsEnabled(1058), value == 2) << i;
    if (value == 2) object.SetChecked(1058, true);
  }
  StoreAll();
  for (int row = 0; row < zqkg::kTargetCount; ++row)
    EXPECT_EQ(GetTargetOptions(row)->assignVtxColor, object.IsEnabled(1058) ? 1 : 0) << row;

  // Motion Setting: the base file is chosen among "*.tvo", or dropped.
  HeadlessWindow& motion = Dialog(5);
  fe_->Row(5).show(true);
  if (!motion.IsChecked(1081)) {
    ASSERT_TRUE(motion.Click(1081));
  }
  gui_->AnswerChooser(dir_ / "base.tvo");
  ASSERT_TRUE(motion.Click(1007));
  ASSERT_FALSE(gui_->Choosers().empty());
  EXPECT_EQ(gui_->Choosers().back().filters.at(0).patterns, "*.tvo");
  EXPECT_EQ(motion.GetText(1061), dir_ / "base.tvo");
  ASSERT_TRUE(motion.DropFiles(0, {dir_ / "a.tvo", dir_ / "scene.zqa", dir_ / "b.tvo"}));
  EXPECT_EQ(motion.GetText(1061), dir_ / "b.tvo");
  EXPECT_EQ(motion.GetFocus(), 1061);
  StoreAll();
  EXPECT_EQ(std::string(GetTargetOptions(kPs3)->motBaseInfoFilename), dir_ / "b.tvo");
  // Its push-like box opens "Node Name Rotation Epsilon".
  ASSERT_TRUE(motion.Click(115));
  EXPECT_TRUE(fe_->Row(6).isShown());
  EXPECT_TRUE(static_cast<HeadlessWindow&>(fe_->Main()).IsMenuItemChecked(115));
}

TEST_F(Panels, TestWordsReachTheLibraryButNotTheFile) {
  fs::create_directories(dir_.Path() / "bin");
  zqkg::SetProgramPath(dir_ / "bin/ZqrToKxGui");
  fetest::WriteText(dir_ / "bin/ZqrToKxGui.ini", "[UserCustomize]\nSearchDLLPath=" + std::string(ZQKG_STUB_DIR) +
                                                     "\n[DLLName]\nDirectX Generation2.0=ZqrToKxRecordTest\n"
                                                     "[MainDialog]\noutput_ps2=0\noutput_dxg20=1\n");
  ::setenv("ZQKG_STUB_LOG", (dir_ / "stub.log").c_str(), 1);
  Start();
  fetest::CopySample(dir_ / "t");
  static_cast<HeadlessWindow&>(fe_->Main()).Type(zqkg::kIdSource, dir_ / "t/scene.zqa");
  HeadlessWindow& test = Dialog(kTest);
  const int ids[] = {1148, 1150, 1152, 1154};
  for (int i = 0; i < 4; ++i) test.Type(ids[i], std::to_string(7 + i));
  test.Type(1148, "7x");  // digits only
  EXPECT_EQ(test.GetText(1148), "7");
  fe_->Command(zqkg::kIdApply);
  EXPECT_NE(fetest::ReadText(dir_ / "stub.log").find("reserved 7 8 9 10\n"), std::string::npos)
      << fetest::ReadText(dir_ / "stub.log");
  for (int row = 0; row < zqkg::kTargetCount; ++row) {
    uint32_t words[4];
    zqkg::GetTestWords(GetTargetOptions(row), words);
    EXPECT_EQ(words[3], 10u) << row;
  }
  // Saved and read back: the option file has no place for them.
  const std::string resource = dir_ / "t/scene.kxr";
  ASSERT_EQ(zqkg::WriteOptionResource(resource.c_str()), 1);
  zqkg::FreeTargetOptionLists();
  zqkg::InitTargetOptionLists();
  zqkg::LoadOptionResource(resource.c_str());
  LoadAll();
  for (int id : ids) EXPECT_EQ(test.GetText(id), "0") << id;
}

TEST_F(Panels, TabsMoveTogether) {
  Open("[MainDialog]\ntab_nextkey=1\n");
  ASSERT_TRUE(Dialog(kMaterial).Choose(1212, 4));
  for (auto [row, tab] : {std::pair{kObject, 1211}, {kMaterial, 1212}, {kTexture, 1214}, {kMorph, 1215}}) {
    EXPECT_EQ(Dialog(row).GetItemText(tab, Dialog(row).GetSelection(tab)), "PSP") << row;
    EXPECT_TRUE(Page(row, 4).IsWindowShown()) << row;
    EXPECT_FALSE(Page(row, 0).IsWindowShown()) << row;
  }
  // The focus goes along to the same control on the next target's page.
  HeadlessWindow& psp = Page(kMaterial, 4);
  ASSERT_TRUE(psp.Focus(1114));
  ASSERT_TRUE(Dialog(kMaterial).Press(kxgui::kCtrl, kxgui::kKeyTab));
  EXPECT_EQ(Host(kObject).Current(), 5);
  EXPECT_EQ(Page(kMaterial, 5).GetFocus(), 1114);

  // On the last page the next shown dialog comes up and the tab stays.
  fe_->Row(kTexture).show(true);
  fe_->Row(kMaterial).show(true);
  ASSERT_TRUE(Dialog(kMaterial).Choose(1212, kGles));
  Dialog(kMaterial).Activate();
  ASSERT_TRUE(Dialog(kMaterial).Press(kxgui::kCtrl, kxgui::kKeyTab));
  EXPECT_EQ(Host(kMaterial).Current(), kGles);
  EXPECT_TRUE(Dialog(kTexture).IsActive());
  EXPECT_EQ(gui_->ActiveWindow(), &Dialog(kTexture));

  // "CurrentTab" comes back after a restart.
  ASSERT_TRUE(Dialog(kMorph).Choose(1215, 2));
  Restart();
  EXPECT_EQ(Host(kObject).Current(), 2);
  EXPECT_EQ(Dialog(kMorph).GetSelection(1215), 2);
  EXPECT_TRUE(Page(kMorph, 2).IsWindowShown());
}

TEST_F(Panels, WithoutTheNextKeySwitchCtrlTabLeavesTheTab) {
  Open();
  fe_->Row(kTexture).show(true);
  ASSERT_TRUE(Dialog(kObject).Choose(1211, 3));
  ASSERT_TRUE(Dialog(kObject).Press(kxgui::kCtrl, kxgui::kKeyTab));
  EXPECT_EQ(Host(kObject).Current(), 3);
  EXPECT_TRUE(Dialog(kTexture).IsActive());
}

TEST_F(Panels, UserCustomizeOpenedOftenStillShowsNinePages) {
  Open();
  const int before = zqkg::TargetTabHost::RegisteredCount();
  EXPECT_EQ(before, 4);
  for (int i = 0; i < 20; ++i) {
    int pages = -1;
    gui_->OnModal([&pages](HeadlessWindow& w) {
      pages = w.GetItemCount(1156);
      w.Choose(1156, 6);
      w.EndModal(2);
    });
    fe_->Command(zqkg::kCmdCustomize);
    EXPECT_EQ(pages, 9) << i;
  }
  EXPECT_EQ(zqkg::TargetTabHost::RegisteredCount(), before);
  // Its tab moved the setting dialogs along, and is kept.
  EXPECT_EQ(Host(kObject).Current(), 6);
  EXPECT_EQ(zqkg::ReadSettingInt("UserCustomize", "CurrentTab", -1), 6);

}

TEST_F(Panels, Direct3DPages) {
  Open();
  KXRConvertOptions* dxg = GetTargetOptions(kDxg20);
  dxg->vtxMaxBoneCount = -1;
  LoadAll();
  HeadlessWindow& page = Page(kObject, kDxg20);
  EXPECT_EQ(page.GetText(1092), "4");
  StoreAll();
  EXPECT_EQ(dxg->vtxMaxBoneCount, 4);
  EXPECT_FALSE(page.IsShown(1093));
  EXPECT_FALSE(page.IsShown(1248));
  EXPECT_FALSE(page.IsShown(1247));

  // Out of bounds on leaving the field: the number from before comes back.
  struct Bound {
    int id;
    const char* typed;
    const char* kept;
  };
  ASSERT_TRUE(page.Click(1022));
  page.Type(1024, "5");
  page.Focus(1030);
  for (const Bound& b : {Bound{1092, "5", "4"}, Bound{1024, "2", "5"}}) {
    const size_t beeps = gui_->Beeps().size();
    ASSERT_TRUE(page.Focus(b.id));
    page.Type(b.id, b.typed);
    ASSERT_TRUE(page.Focus(1030));
    EXPECT_EQ(page.GetText(b.id), b.kept) << b.id;
    ASSERT_EQ(gui_->Beeps().size(), beeps + 1) << b.id;
    EXPECT_EQ(gui_->Beeps().back(), kxplat::MB_ICONWARNING);
  }

  // A value PlayStation 3 has no name for: the first item, stored back.
  KXRConvertOptions* ps3 = GetTargetOptions(kPs3);
  ps3->vtxUvFormat = 3;
  LoadAll();
  EXPECT_EQ(Page(kObject, kPs3).GetText(1027), "FLOAT");
  StoreAll();
  EXPECT_EQ(ps3->vtxUvFormat, 0);

  for (int row : {kX360, kDxg20, kPs3}) {
    std::vector<std::string> items;
    HeadlessWindow& texture = Page(kTexture, row);
    for (int i = 0; i < texture.GetItemCount(1151); ++i) items.push_back(texture.GetItemText(1151, i));
    EXPECT_EQ(items, zqkg::Direct3DPixelList()) << row;
  }

  // "User Map Setting" shows and hides the User Map dialog.
  HeadlessWindow& texture = Page(kTexture, kDxg20);
  ASSERT_TRUE(texture.Click(1235));
  EXPECT_TRUE(fe_->Row(kUserMap).isShown());
  EXPECT_TRUE(Dialog(kUserMap).IsWindowShown());
  ASSERT_TRUE(texture.Click(1235));
  EXPECT_FALSE(Dialog(kUserMap).IsWindowShown());
}

TEST_F(Panels, VersionText) {
  Open();
  EXPECT_EQ(zqkg::VersionCaption(), "Zqr 1.03 to KX GUI Version 0.93.00/M00");
  const std::string text = zqkg::VersionText();
  EXPECT_EQ(text.rfind("[Zqr 1.03 to KX GUI]\r\n\r\nVersion 0.93.00/M00 Build: ", 0), 0u) << text;
  for (const char* version : {zqSysGetVersion(), kxrGetVersion()})
    EXPECT_NE(text.find(std::string("\r\n\r\n") + version), std::string::npos) << version;
  const std::string head = "\r\n\r\n" + std::string(59, '-') + "\r\n\r\n[ZqrToKxDXG20.DLL]";
  const size_t at = text.find(head);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.compare(at + head.size(), 4, "\r\n\r\n"), 0);
  EXPECT_EQ(text.find(std::string(60, '-')), std::string::npos);

  // The dialog shows it; Ctrl+A selects it all.
  std::string shown, title;
  int start = -1, end = -1;
  gui_->OnModal([&](HeadlessWindow& w) {
    title = w.GetTitle();
    w.Press(kxgui::kCtrl, 'A');
    shown = w.GetText(1058);
    w.GetTextSelection(1058, start, end);
    w.Click(1);
  });
  fe_->Command(zqkg::kCmdVersion);
  EXPECT_EQ(title, "Zqr 1.03 to KX GUI Version 0.93.00/M00");
  EXPECT_EQ(shown.substr(0, 20), "[Zqr 1.03 to KX GUI]");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, int(shown.size()));
}

}  // namespace
