// Radio groups, multi-selection list boxes and the second default button of
// the display-free implementation.
#include <platform/gui/headless.h>

#include <gtest/gtest.h>

namespace kxgui {
namespace {

TEST(HeadlessChoices, RadiosInARunFormOneGroup) {
  HeadlessGui gui;
  WindowSpec spec;
  spec.controls = {{1, ControlKind::Radio, "a"}, {2, ControlKind::Radio, "b"}, {3, ControlKind::Label, "-"},
                   {4, ControlKind::Radio, "c"}, {5, ControlKind::Radio, "d"}};
  std::unique_ptr<Window> w = gui.CreateWindow(spec);
  auto& window = static_cast<HeadlessWindow&>(*w);
  std::vector<int> clicked;
  window.SetHandler([&](const Notification& n) {
    if (n.event == Event::Clicked) clicked.push_back(n.id);
  });
  window.SetChecked(1, true);
  window.SetChecked(4, true);
  ASSERT_TRUE(window.Click(2));
  EXPECT_FALSE(window.IsChecked(1));
  EXPECT_TRUE(window.IsChecked(2));
  EXPECT_TRUE(window.IsChecked(4)) << "another group";
  window.SetChecked(5, true);
  EXPECT_FALSE(window.IsChecked(4));
  window.SetChecked(5, false);
  EXPECT_FALSE(window.IsChecked(5));
  EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST(HeadlessChoices, ListBoxKeepsSeveralSelectedItems) {
  HeadlessGui gui;
  WindowSpec spec;
  spec.controls = {{7, ControlKind::ListBox}};
  std::unique_ptr<Window> w = gui.CreateWindow(spec);
  auto& window = static_cast<HeadlessWindow&>(*w);
  int changes = 0;
  window.SetHandler([&](const Notification& n) { changes += n.event == Event::SelectionChanged; });
  for (const char* item : {"a", "b", "c", "d"}) window.AppendItem(7, item);
  ASSERT_TRUE(window.SelectItems(7, {0, 2, 9}));
  EXPECT_EQ(changes, 1);
  auto picked = [&] {
    std::vector<int> out;
    for (int i = 0; i < window.GetItemCount(7); ++i)
      if (window.IsItemSelected(7, i)) out.push_back(i);
    return out;
  };
  EXPECT_EQ(picked(), (std::vector<int>{0, 2}));
  window.RemoveItem(7, 1);  // later items move up with their marks
  EXPECT_EQ(picked(), (std::vector<int>{0, 1}));
  window.SelectItem(7, 0, false);
  window.SelectItem(7, 2, true);
  window.SelectItem(7, 5, true);
  EXPECT_EQ(picked(), (std::vector<int>{1, 2}));
  EXPECT_EQ(changes, 1) << "the program's changes do not notify";
  window.ClearItems(7);
  window.AppendItem(7, "e");
  EXPECT_FALSE(window.IsItemSelected(7, 0));
}

TEST(HeadlessChoices, UnscriptedBoxesTakeTheDefaultButton) {
  HeadlessGui gui;
  EXPECT_EQ(gui.MessageBox(nullptr, "?", "", kxplat::MB_YESNO), kxplat::IDYES);
  EXPECT_EQ(gui.MessageBox(nullptr, "?", "", kxplat::MB_YESNO | MB_DEFBUTTON2), kxplat::IDNO);
  EXPECT_EQ(gui.MessageBox(nullptr, "?", "", kxplat::MB_OKCANCEL | MB_DEFBUTTON2), kxplat::IDCANCEL);
  gui.AnswerBox(kxplat::IDYES);
  EXPECT_EQ(gui.MessageBox(nullptr, "?", "", kxplat::MB_YESNO | MB_DEFBUTTON2), kxplat::IDYES);
}

}  // namespace
}  // namespace kxgui
