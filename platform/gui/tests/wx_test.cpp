// The wx implementation on a real display (xvfb-run in the test run): one
// small dialog made and driven through the layer.
#include <platform/gui/gui_wx.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// GTK and its libraries keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libX11.so\nleak:libatk\n"
         "leak:libgio-2.0.so\nleak:libdbus-1.so\nleak:libwx_\n";
}

namespace kxgui {
namespace {

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

TEST(WxGui, DialogControlsByIdOnARealDisplay) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display; ./test.sh runs this under xvfb-run";
  int argc = 1;
  char name[] = "platform_gui_wx_tests";
  char* argv[] = {name, nullptr};
  std::unique_ptr<Gui> gui = StartWxGui(argc, argv);
  ASSERT_TRUE(gui);

  WindowSpec spec;
  spec.title = "\x83\x65\x83\x58\x83\x67";  // "テスト" in CP932
  spec.width = 320;
  spec.height = 160;
  spec.controls = {
      {1002, ControlKind::Edit, "", {10, 10, 300, 34}, true},
      {1031, ControlKind::Edit, "", {10, 40, 150, 64}},
      {1065, ControlKind::Check, "Output Log File", {10, 70, 200, 94}},
      {1003, ControlKind::ComboList, "", {10, 100, 150, 130}},
      {1, ControlKind::DefaultButton, "&Apply", {200, 100, 300, 130}},
  };
  std::unique_ptr<Window> window = gui->CreateWindow(spec);
  std::vector<std::pair<Event, int>> seen;
  window->SetHandler([&](const Notification& n) {
    if (n.event == Event::TextChanged || n.event == Event::Clicked) seen.emplace_back(n.event, n.id);
    if (n.event == Event::Timer) gui->Quit(7);
  });
  window->ShowWindow(true);
  EXPECT_EQ(window->GetTitle(), spec.title);

  // Record texts are CP932 on our side of the layer, paths whole.
  const std::string path = "/data/\xe3\x82\xb7\xe3\x83\xbc\xe3\x83\xb3/" + std::string(280, 'p');
  window->SetText(1002, path);
  window->SetText(1031, "1.5\x83\x65");
  EXPECT_EQ(window->GetText(1002), path);
  EXPECT_EQ(window->GetText(1031), "1.5\x83\x65");
  window->SetTextSelection(1031, 3, -1);
  int start = 0, end = 0;
  window->GetTextSelection(1031, start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(3, 5));

  window->SetChecked(1065, true);
  EXPECT_TRUE(window->IsChecked(1065));
  for (const char* item : {"TEXT", "BINARY", "TEXT/BINARY"}) window->AppendItem(1003, item);
  window->SetSelection(1003, 2);
  EXPECT_EQ(window->GetText(1003), "TEXT/BINARY");
  EXPECT_EQ(window->GetItemCount(1003), 3);

  window->Enable(1065, false);
  EXPECT_FALSE(window->IsEnabled(1065));

  // A tool button shows a strip image, stays pressed and moves.
  auto strip = std::make_shared<ImageStrip>();
  strip->size = 4;
  strip->count = 2;
  strip->pixels.assign(4 * 8, 0xff00ff00u);
  WindowSpec tools;
  tools.title = "Tools";
  tools.width = 120;
  tools.height = 60;
  tools.images = strip;
  tools.resizable = true;
  tools.controls = {{40045, ControlKind::ToolCheck, "", {4, 4, 40, 40}, false, false, 1, "DirectX Generation2.0"}};
  std::unique_ptr<Window> toolbar = gui->CreateWindow(tools);
  toolbar->ShowWindow(true);
  EXPECT_EQ(toolbar->GetControlImage(40045), 1);
  toolbar->SetControlImage(40045, 0);
  EXPECT_EQ(toolbar->GetControlImage(40045), 0);
  toolbar->SetChecked(40045, true);
  EXPECT_TRUE(toolbar->IsChecked(40045));
  toolbar->SetControlRect(40045, {50, 4, 86, 40});
  EXPECT_EQ(toolbar->GetControlRect(40045).left, 50);
  toolbar->Raise();
  EXPECT_FALSE(toolbar->IsActive());
  toolbar.reset();

  // A grid window sizes labels for the font and keeps fields' widths; of
  // two twins in a cell only the shown one takes room.
  WindowSpec grid;
  grid.title = "Grid";
  grid.grid = true;
  grid.width = 100;
  grid.height = 40;
  grid.controls = {{30000, ControlKind::Label, "A label far longer than its rectangle", {0, 0, 20, 16}},
                   {1031, ControlKind::Edit, "", {24, 0, 184, 24}},
                   {30001, ControlKind::Label, "Base File :", {0, 30, 20, 46}},
                   {1180, ControlKind::Button, "Base File :", {0, 30, 20, 56}}};
  grid.controls[0].cell = {0, 0};
  grid.controls[1].cell = {0, 1};
  grid.controls[2].cell = {1, 0};
  grid.controls[3].cell = {1, 0};
  std::unique_ptr<Window> form = gui->CreateWindow(grid);
  form->Show(1180, false);
  form->ShowWindow(true);
  const Rect label = form->GetControlRect(30000), edit = form->GetControlRect(1031);
  EXPECT_GT(label.Width(), 100);
  EXPECT_GE(edit.left, label.right);
  EXPECT_GE(edit.Width(), 160);
  EXPECT_EQ(form->GetControlRect(30001).left, label.left);
  form->Show(30001, false);
  form->Show(1180, true);
  EXPECT_EQ(form->GetControlRect(1180).left, label.left);
  form.reset();
  EXPECT_EQ(seen, (std::vector<std::pair<Event, int>>{{Event::TextChanged, 1002}, {Event::TextChanged, 1031}}));

  // The event loop runs until a timer ends it.
  window->StartTimer(1024, 20);
  EXPECT_EQ(gui->Run(), 7);

  window.reset();
  gui.reset();
}

TEST(WxGui, NoDisplayGivesNoGui) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  int argc = 1;
  char name[] = "platform_gui_wx_tests";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(StartWxGui(argc, argv), nullptr);
}

}  // namespace
}  // namespace kxgui
