// Instavel's windows on a real display (xvfb-run in the test run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <platform/gui/gui_wx.h>

#include "installer/dialog.h"
#include "support.h"

// GTK and its libraries keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libX11.so\nleak:libatk\n"
         "leak:libgio-2.0.so\nleak:libdbus-1.so\nleak:libwx_\n";
}

namespace instavel {
namespace {

TEST(InstavelWindows, OpenAndCloseEndsWithZero) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display; ./test.sh runs this under xvfb-run";
  int argc = 1;
  char name[] = "Instavel";
  char* argv[] = {name, nullptr};
  std::unique_ptr<kxgui::Gui> gui = kxgui::StartWxGui(argc, argv);
  ASSERT_TRUE(gui);

  instavel_test::TempTree tree;
  tree.Folder("XSI_7.0/Application/Plugins");
  tree.Folder("XSI_7.0/Data");
  InstallerState state{BuiltinCatalog(), tree.Root(), {}};
  CheckSourceFiles(state.catalog, state.packageFolder);
  MainDialog dialog(*gui, state);
  dialog.Start();

  // Once the loop runs: name an installation, Apply with nothing selected
  // (the log window opens, no message), then Close.
  bool allShown = false, radiosGrouped = false, listPicks = false;
  std::vector<int> cutInstall;
  kxgui::Rect instruction, appsClient;
  std::unique_ptr<kxgui::Window> clock = gui->CreateWindow({"clock", 10, 10, {}, {}, false});
  clock->SetHandler([&](const kxgui::Notification& n) {
    if (n.event != kxgui::Event::Timer) return;
    clock->StopTimer(1);
    // The two-line install instruction fits in the Japanese font the
    // display has (IPA Gothic): a label grows to its text, so the text is
    // whole only when the grown label stays inside the window.
    cutInstall = kxgui::CutControls(dialog.Applications());
    instruction = dialog.Applications().GetControlRect(kIdInstruction);
    appsClient = dialog.Applications().GetControlRect(kIdApplications);
    // The radio buttons are one group; the list takes several items.
    dialog.Main().SetChecked(kIdUninstall, true);
    radiosGrouped = !dialog.Main().IsChecked(kIdInstall);
    dialog.Main().SetChecked(kIdInstall, true);
    kxgui::Window& apps = dialog.Applications();
    for (const char* item : {"a", "b", "c"}) apps.AppendItem(kIdApplications, item);
    apps.SelectItem(kIdApplications, 0, true);
    apps.SelectItem(kIdApplications, 2, true);
    listPicks = apps.IsItemSelected(kIdApplications, 0) && !apps.IsItemSelected(kIdApplications, 1) &&
                apps.IsItemSelected(kIdApplications, 2) && apps.GetSelection(kIdApplications) == 0;

    dialog.Main().SetText(kIdFolder, tree.Root());
    dialog.OnMain({kxgui::Event::Clicked, kIdApply});
    allShown = dialog.Main().IsWindowShown() && dialog.Applications().IsWindowShown() &&
               dialog.LogWindow().IsWindowShown();
    dialog.OnMain({kxgui::Event::Clicked, kIdClose});
  });
  clock->StartTimer(1, 200);
  EXPECT_EQ(gui->Run(), 0);
  EXPECT_TRUE(allShown);
  EXPECT_EQ(cutInstall, std::vector<int>{});
  EXPECT_GT(instruction.Width(), 0);
  EXPECT_LE(instruction.right, appsClient.right) << "the instruction runs past the list's right edge";
  EXPECT_LE(instruction.bottom, appsClient.top);
  EXPECT_TRUE(radiosGrouped);
  EXPECT_TRUE(listPicks);
  EXPECT_EQ(dialog.Main().GetText(kIdFolder), tree.Root());
}

}  // namespace
}  // namespace instavel
