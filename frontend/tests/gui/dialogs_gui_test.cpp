// The dialogs on a real display (xvfb-run in the test run): the main window
// opens, paints, and "&Apply" converts the sample for DirectX Generation 2.0;
// every target's pages open in the tab hosts and paint.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <platform/gui/gui_wx.h>

#include "frontend/dialogs.h"
#include "platform/message.h"
#include "frontend/panels.h"
#include "setting_dialogs.h"
#include "support/fe_support.h"

// GTK and its libraries keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libX11.so\nleak:libatk\n"
         "leak:libgio-2.0.so\nleak:libdbus-1.so\nleak:libwx_\n";
}

namespace {

namespace fs = std::filesystem;

// Lets the event loop run for a while: windows map and paint.
void RunFor(kxgui::Gui& gui, int ms) {
  kxgui::WindowSpec spec;
  spec.title = "clock";
  auto clock = gui.CreateWindow(spec);
  clock->SetHandler([&gui](const kxgui::Notification& n) {
    if (n.event == kxgui::Event::Timer) gui.Quit(0);
  });
  clock->StartTimer(1, ms);
  gui.Run();
}

TEST(DialogsOnADisplay, MainWindowConvertsTheSample) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display; ./test.sh runs this under xvfb-run";
  fetest::TempDir dir;
  fetest::UseProgramIn(dir);
  fetest::CopySample(dir / "t");
  int argc = 1;
  char name[] = "frontend_gui_tests";
  char* argv[] = {name, nullptr};
  std::unique_ptr<kxgui::Gui> gui = kxgui::StartWxGui(argc, argv);
  ASSERT_TRUE(gui);
  kxgui::RouteMessageBoxes(gui.get());
  zqkg::InitTargetOptionLists();
  zqkg::LoadOptionResource("default");
  zqkg::ReadTargetLibrarySettings();
  {
    zqkg::DialogFrontEnd fe(*gui);
    kxgui::Window& main = fe.Main();
    EXPECT_EQ(main.GetTitle(), "Zqr 1.03 to KX GUI Version 0.93.00/M00 (KXR Version 0.87.00)");
    EXPECT_EQ(main.GetMenuItemText(zqkg::kCmdOpenSource), "Open Source File     \tCtrl+O");
    EXPECT_FALSE(main.HasMenuItem(zqkg::kCmdTest));
    EXPECT_FALSE(main.HasMenuItem(zqkg::kCmdOutputMq12));

    RunFor(*gui, 700);
    std::vector<unsigned> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(main.CapturePixels(pixels, width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(std::set<unsigned>(pixels.begin(), pixels.end()).size(), 1u) << "the window shows one colour";

    // Only DirectX Generation 2.0, with the log and the file list.
    for (int row = 0; row < zqkg::kTargetCount; ++row)
      if (fe.Switch(zqkg::GetTargetRow(row).command) != (row == 6)) fe.Command(zqkg::GetTargetRow(row).command);
    for (int row = 0; row < zqkg::kTargetCount; ++row) EXPECT_EQ(fe.IsTargetOn(row), row == 6) << row;
    main.SetText(zqkg::kIdSource, dir / "t/scene.zqa");
    main.SetChecked(1065, true);
    main.SetChecked(1064, true);
    fe.Command(zqkg::kIdApply);
    const fs::path out = dir.Path() / "t/DirectX Generation2.0";
    EXPECT_TRUE(fs::exists(out / "scene.log"));
    ASSERT_TRUE(fs::exists(out / "scene.lst"));
    const std::string list = fetest::ReadText((out / "scene.lst").string());
    EXPECT_NE(list.find("\t\t/* DataType : Object"), std::string::npos) << list;
    size_t data = 0;
    for (const auto& e : fs::directory_iterator(out)) data += e.path().extension() != ".log" && e.path().extension() != ".lst";
    EXPECT_GT(data, 0u);
    EXPECT_FALSE(fe.OutputStatus().IsWindowShown());

    // A tab clicked in one tabbed dialog switches all four; Object Setting
    // paints its DirectX Generation 2.0 page.
    kxgui::ChooseAsUser(fe.Setting(2)->Win(), 1212, 6);
    for (auto [row, tab] : {std::pair{1, 1211}, {2, 1212}, {3, 1214}, {8, 1215}})
      EXPECT_EQ(fe.Setting(row)->Win().GetSelection(tab), 6) << row;
    kxgui::Window& object = fe.Setting(1)->Win();
    fe.Row(1).show(true);
    main.ShowWindow(false);  // it lies over the dialog's place
    object.Activate();
    RunFor(*gui, 700);
    EXPECT_TRUE(fe.Setting(1)->Host()->Page(6)->Win().IsWindowShown());
    pixels.clear();
    ASSERT_TRUE(object.CapturePixels(pixels, width, height));
    EXPECT_GT(std::set<unsigned>(pixels.begin(), pixels.end()).size(), 1u) << "Object Setting shows one colour";

    // Every target's pages, each shown by its tab; the texture pages paint.
    kxgui::Window& texture = fe.Setting(3)->Win();
    fe.Row(1).show(false);
    fe.Row(3).show(true);
    for (int target = 0; target < zqkg::kTargetCount; ++target) {
      kxgui::ChooseAsUser(texture, 1214, target);
      texture.Activate();
      RunFor(*gui, 400);
      for (auto [row, tab] : {std::pair{1, 1211}, {2, 1212}, {3, 1214}, {8, 1215}}) {
        zqkg::TabPage* page = fe.Setting(row)->Host()->Page(target);
        ASSERT_NE(page, nullptr) << row << " " << target;
        EXPECT_EQ(fe.Setting(row)->Win().GetSelection(tab), target) << row;
        EXPECT_EQ(page->Win().IsWindowShown(), true) << row << " " << target;
      }
      pixels.clear();
      ASSERT_TRUE(fe.Setting(3)->Host()->Page(target)->Win().CapturePixels(pixels, width, height)) << target;
      EXPECT_GT(std::set<unsigned>(pixels.begin(), pixels.end()).size(), 1u) << "texture page " << target;
    }

    // QM on the PlayStation 2 object page takes the position format away.
    kxgui::Window& ps2 = fe.Setting(1)->Host()->Page(0)->Win();
    kxgui::ChooseAsUser(ps2, 1088, 1);
    EXPECT_TRUE(ps2.IsEnabled(1033));
    kxgui::ChooseAsUser(ps2, 1088, 0);
    EXPECT_FALSE(ps2.IsEnabled(1033));
    EXPECT_EQ(zqkg::GetTargetOptions(0)->objectFormat, 0);

    fe.Command(zqkg::kIdClose);
    EXPECT_TRUE(fe.Exited());
  }
  kxgui::RouteMessageBoxes(nullptr);
  zqkg::FreeTargetOptionLists();
  zqkg::SetProgramPath("");
  gui.reset();
}

// Writes what the window shows as a binary PPM beside the test program.
void SaveShot(kxgui::Window& w, const std::string& name) {
  std::vector<unsigned> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(w.CapturePixels(pixels, width, height)) << name;
  fs::create_directories(ZQKG_SHOT_DIR);
  const std::string path = std::string(ZQKG_SHOT_DIR) + "/" + name + ".ppm";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (unsigned p : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

// A captioned group of a window: some control with the caption whose
// rectangle holds every member.
::testing::AssertionResult HasGroup(kxgui::Window& w, const std::string& caption, const std::vector<int>& members) {
  for (int id : members)
    if (!w.HasControl(id)) return ::testing::AssertionFailure() << "no control " << id;
  for (int id = 1; id < 40000; ++id) {
    if (!w.HasControl(id) || w.GetText(id) != caption || !w.IsShown(id)) continue;
    const kxgui::Rect box = w.GetControlRect(id);
    bool all = true;
    for (int m : members) {
      const kxgui::Rect r = w.GetControlRect(m);
      all = all && r.left >= box.left && r.top >= box.top && r.right <= box.right && r.bottom <= box.bottom;
    }
    if (all) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no group \"" << caption << "\" around its fields";
}

std::vector<int> Ids(int first, int last, int step = 1) {
  std::vector<int> ids;
  for (int id = first; id <= last; id += step) ids.push_back(id);
  return ids;
}

// Every window and page as a new user meets them: each group the fields
// belong to drawn around them, no text cut, nothing larger than a 1024 x 768
// screen unless it scrolls. Screenshots of the main window and Material
// Setting go beside the test program.
TEST(DialogsOnADisplay, WindowsShowTheirGroupsWholeAndFitTheScreen) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display; ./test.sh runs this under xvfb-run";
  fetest::TempDir dir;
  fetest::UseProgramIn(dir);
  int argc = 1;
  char name[] = "frontend_gui_tests";
  char* argv[] = {name, nullptr};
  std::unique_ptr<kxgui::Gui> gui = kxgui::StartWxGui(argc, argv);
  ASSERT_TRUE(gui);
  zqkg::InitTargetOptionLists();
  zqkg::LoadOptionResource("default");
  zqkg::ReadTargetLibrarySettings();
  {
    // What the toolkit prints while the windows open and show.
    const std::string errPath = (dir.Path() / "stderr.txt").string();
    std::fflush(stderr);
    const int savedErr = ::dup(2);
    FILE* errFile = std::fopen(errPath.c_str(), "w");
    ASSERT_NE(errFile, nullptr);
    ::dup2(::fileno(errFile), 2);
    zqkg::DialogFrontEnd fe(*gui);
    RunFor(*gui, 500);
    std::fflush(stderr);
    ::dup2(savedErr, 2);
    ::close(savedErr);
    std::fclose(errFile);
    EXPECT_EQ(fetest::ReadText(errPath), "") << "standard error at start";
    struct Group {
      int row;  // window row
      const char* caption;
      std::vector<int> members;
    };
    const std::vector<Group> groups = {
        {0, "&Name List", {1070, 1025, 1112, 1078, 1113, 1079, 1114}},
        {0, "&User Data Motion", {1018, 1023, 1092}},
        {1, "Vertex Epsilon", {1094, 1096, 1111, 1098, 1100}},
        {5, "Key Type", {1089, 1090, 1091}},
        {5, "Epsilon", {1077, 1079, 1075, 1103}},
        {6, "&Rotate", Ids(1199, 1215, 2)},
        {6, "&Quaternion", Ids(1217, 1233, 2)},
        {7, "Key Type", {1123, 1125, 1127, 1129}},
        {7, "Epsilon", {1106, 1107, 1111, 1113, 1115, 1117, 1119, 1121}},
        {8, "Epsilon", {1094, 1098, 1096, 1100}},
        {9, "Key Type", {1068, 1070, 1105, 1101, 1072}},
        {9, "Epsilon", {1077, 1079, 1074, 1103, 1065, 1066, 1075, 1090, 1088, 1092, 1094}},
        {10, "Key Type", {1068, 1070, 1105, 1181}},
        {10, "Epsilon", {1077, 1079, 1074, 1103, 1183, 1185, 1187, 1189, 1194, 1192, 1093, 1196, 1094}},
    };
    for (const Group& g : groups) {
      EXPECT_TRUE(HasGroup(*fe.Row(g.row).window, g.caption, g.members)) << fe.Row(g.row).caption;
    }
    // The pages' groups, on every target.
    for (int target = 0; target < zqkg::kTargetCount; ++target) {
      kxgui::Window& material = fe.Setting(2)->Host()->Page(target)->Win();
      EXPECT_TRUE(HasGroup(material, "Texture Filter Mode", {1082, 1084})) << target;
      EXPECT_TRUE(HasGroup(material, "Alpha Compare Reference", {1158, 1114})) << target;
      EXPECT_TRUE(HasGroup(fe.Setting(8)->Host()->Page(target)->Win(), "Morph Vertex Format", {1045, 1052}))
          << target;
    }
    EXPECT_TRUE(HasGroup(fe.Setting(2)->Host()->Page(0)->Win(), "Alpha Fail Mode", {1124, 1127}));
    EXPECT_TRUE(HasGroup(fe.Setting(3)->Host()->Page(0)->Win(), "Mipmap Setting", {1118, 1120, 1122, 1116}));

    // Each window shown alone, and each page of the tabbed ones.
    for (int row = 0; row < zqkg::kWindowCount; ++row) {
      kxgui::Window& w = *fe.Row(row).window;
      for (int other = 0; other < zqkg::kWindowCount; ++other) fe.Row(other).window->ShowWindow(other == row);
      w.Activate();
      RunFor(*gui, 300);
      const kxgui::Rect r = w.GetRect();
      EXPECT_TRUE((r.Width() <= 1024 && r.Height() <= 768) || kxgui::Scrolls(w))
          << fe.Row(row).caption << " is " << r.Width() << " x " << r.Height() << " without scroll bars";
      EXPECT_EQ(kxgui::CutControls(w), std::vector<int>{}) << fe.Row(row).caption;
      zqkg::SettingDialog* setting = fe.Setting(row);
      if (!setting || !setting->Host()) continue;
      for (int target = 0; target < zqkg::kTargetCount; ++target) {
        kxgui::ChooseAsUser(w, setting->Host()->TabId(), target);
        RunFor(*gui, 100);
        EXPECT_EQ(kxgui::CutControls(setting->Host()->Page(target)->Win()), std::vector<int>{})
            << fe.Row(row).caption << " page " << target;
      }
      kxgui::ChooseAsUser(w, setting->Host()->TabId(), 0);
      RunFor(*gui, 100);
      if (row == 2) SaveShot(w, "material_setting");
    }
    for (int other = 0; other < zqkg::kWindowCount; ++other) fe.Row(other).window->ShowWindow(other == 0);
    fe.Main().Activate();
    RunFor(*gui, 300);
    SaveShot(fe.Main(), "main_window");
    fe.Command(zqkg::kIdClose);
  }
  zqkg::FreeTargetOptionLists();
  zqkg::SetProgramPath("");
  gui.reset();
}

// The display's GUI with message boxes answered in place of the user (a
// modal box would wait for a click that never comes), and its waits counted.
class ScriptedBoxes : public kxgui::Gui {
 public:
  explicit ScriptedBoxes(kxgui::Gui& real) : real_(real) {}
  std::unique_ptr<kxgui::Window> CreateWindow(const kxgui::WindowSpec& spec) override {
    return real_.CreateWindow(spec);
  }
  int MessageBox(kxgui::Window*, std::string_view text, std::string_view caption, unsigned) override {
    boxes.push_back(std::string(caption) + ": " + std::string(text));
    return kxplat::IDOK;
  }
  void Beep(unsigned flags) override { real_.Beep(flags); }
  void SetCursor(kxgui::Cursor cursor) override { real_.SetCursor(cursor); }
  bool ChooseFile(kxgui::Window*, const std::vector<kxgui::FileFilter>&, std::string_view, std::string&) override {
    return false;
  }
  bool ChooseFolder(kxgui::Window*, std::string_view, std::string&) override { return false; }
  int Run() override { return real_.Run(); }
  void Quit(int code) override { real_.Quit(code); }
  void ProcessPendingEvents() override {
    ++waits;
    real_.ProcessPendingEvents();
  }
  std::vector<std::string> boxes;
  int waits = 0;

 private:
  kxgui::Gui& real_;
};

using fetest::RunBatchProcess;

// The dialogs on a display and batch runs changing one resource in turn:
// Apply keeps what a batch run stored since the resource was read; with the
// lock held by another program the windows keep running while Apply waits,
// and the wait ends with a box naming the lock.
TEST(DialogsOnADisplay, ApplyAndBatchRunsShareOneResource) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display; ./test.sh runs this under xvfb-run";
  fetest::TempDir dir;
  fetest::UseProgramIn(dir, "[MainDialog]\noutput_ps2=0\noutput_dxg20=1\n");
  fetest::CopySample(dir / "t");
  const std::string scene = dir / "t/scene.zqa", kxr = dir / "t/scene.kxr";
  int argc = 1;
  char name[] = "frontend_gui_tests";
  char* argv[] = {name, nullptr};
  std::unique_ptr<kxgui::Gui> wx = kxgui::StartWxGui(argc, argv);
  ASSERT_TRUE(wx);
  ScriptedBoxes gui(*wx);
  zqkg::InitTargetOptionLists();
  zqkg::LoadOptionResource("default");
  zqkg::ReadTargetLibrarySettings();
  {
    zqkg::DialogFrontEnd fe(gui);
    kxgui::Window& main = fe.Main();
    ASSERT_EQ(RunBatchProcess({scene, "-xe", "-dd", dir / "o_b"}), 0);
    main.SetText(zqkg::kIdSource, scene);
    main.SetText(zqkg::kIdResource, kxr);
    fe.Command(zqkg::kCmdReset);  // the resource read
    RunFor(*wx, 200);
    ASSERT_EQ(RunBatchProcess({scene, "-ps3", "-dd", dir / "o_ps3"}), 0);
    main.SetText(1031, "2.0");
    fe.Command(zqkg::kIdApply);
    KXRConvertOptions ps3{};
    ASSERT_EQ(kxrReadFile(kxr.c_str(), &ps3, "default", zqkg::GetTargetRow(7).getType), KXR_FILE_DONE);
    EXPECT_STREQ(ps3.outputDirName, (dir / "o_ps3").c_str());
    EXPECT_EQ(ps3.globalScale, 2.0f);
    EXPECT_TRUE(gui.boxes.empty()) << gui.boxes.at(0);

    // Another program holds the lock; a clock keeps ticking meanwhile.
    const std::string lock = kxr + ".lock";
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
    kxgui::WindowSpec spec;
    spec.title = "clock";
    auto clock = wx->CreateWindow(spec);
    int ticks = 0;
    clock->SetHandler([&ticks](const kxgui::Notification& n) { ticks += n.event == kxgui::Event::Timer; });
    clock->StartTimer(1, 50);
    kxrSetLockWait(200, 1200);
    std::filesystem::remove_all(dir / "o_b");  // no question of replacing the data
    main.SetText(1031, "3.0");
    fe.Command(zqkg::kIdApply);
    kxrSetLockWait(-1, -1);
    clock->StopTimer(1);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_GT(gui.waits, 5);
    EXPECT_GT(ticks, 5) << "the windows ran while Apply waited";
    ASSERT_EQ(gui.boxes.size(), 1u);
    EXPECT_EQ(gui.boxes[0].find("Write KXR File Error!: The option resource \"" + kxr + "\" is not saved:\nwaiting for " +
                                lock + " ended after "),
              0u)
        << gui.boxes[0];
    ASSERT_EQ(kxrReadFile(kxr.c_str(), &ps3, "default", zqkg::GetTargetRow(7).getType), KXR_FILE_DONE);
    EXPECT_EQ(ps3.globalScale, 2.0f) << "nothing written without the lock";
    fe.Command(zqkg::kIdClose);
  }
  zqkg::FreeTargetOptionLists();
  zqkg::SetProgramPath("");
  wx.reset();
}

}  // namespace
