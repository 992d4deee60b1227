// The dialogs on a real display (xvfb-run in the test run): the main window
// opens, paints, and "&Apply" converts the sample for DirectX Generation 2.0;
// every target's pages open in the tab hosts and paint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <platform/gui/gui_wx.h>

#include "frontend/dialogs.h"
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

}  // namespace
