// Window order, the program's activation, frames the user sizes and image
// tool buttons in the display-free GUI.
#include <platform/gui/headless.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kxgui {
namespace {

WindowSpec Named(const char* title) {
  WindowSpec spec;
  spec.title = title;
  spec.width = 200;
  spec.height = 100;
  return spec;
}

std::vector<std::string> Titles(const HeadlessGui& gui) {
  std::vector<std::string> titles;
  for (HeadlessWindow* w : gui.ZOrder()) titles.push_back(w->GetTitle());
  return titles;
}

TEST(HeadlessOrder, ActivationRaisesAndTheProgramsActivationIsTold) {
  HeadlessGui gui;
  auto a = gui.CreateWindow(Named("a"));
  auto b = gui.CreateWindow(Named("b"));
  auto c = gui.CreateWindow(Named("c"));
  EXPECT_EQ(Titles(gui), (std::vector<std::string>{"c", "b", "a"}));

  std::vector<Event> seenByA, seenByB;
  a->SetHandler([&](const Notification& n) { seenByA.push_back(n.event); });
  b->SetHandler([&](const Notification& n) { seenByB.push_back(n.event); });

  // Nothing of ours was active: this is the program's activation.
  a->Activate();
  EXPECT_EQ(Titles(gui), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(seenByA, (std::vector<Event>{Event::Activated, Event::AppActivated}));

  // Between our own windows it is not.
  b->Activate();
  EXPECT_EQ(seenByB, (std::vector<Event>{Event::Activated}));
  EXPECT_EQ(seenByA.back(), Event::Deactivated);

  // Raising neither activates nor tells anyone.
  const size_t before = seenByA.size();
  a->Raise();
  EXPECT_EQ(Titles(gui), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(b->IsActive());
  EXPECT_EQ(seenByA.size(), before);

  // Back from another program.
  gui.SwitchAway();
  EXPECT_EQ(gui.ActiveWindow(), nullptr);
  seenByB.clear();
  b->Activate();
  EXPECT_EQ(seenByB, (std::vector<Event>{Event::Activated, Event::AppActivated}));
}

TEST(HeadlessOrder, PagesAreNeitherOrderedNorMinimised) {
  HeadlessGui gui;
  WindowSpec spec = Named("tabs");
  spec.controls = {{10, ControlKind::Tab, "", {0, 0, 200, 100}}};
  auto top = gui.CreateWindow(spec);
  top->AppendItem(10, "one");
  auto page = top->CreatePage(10, 0, Named("page"));
  EXPECT_EQ(Titles(gui), (std::vector<std::string>{"tabs"}));

  // Minimising is for top windows, told once per change.
  std::vector<int> told;
  top->SetHandler([&](const Notification& n) {
    if (n.event == Event::Minimized) told.push_back(n.x);
  });
  top->Minimize(true);
  top->Minimize(true);
  page->Minimize(true);
  EXPECT_TRUE(top->IsMinimized());
  EXPECT_FALSE(page->IsMinimized());
  top->Minimize(false);
  EXPECT_EQ(told, (std::vector<int>{1, 0}));
}

TEST(HeadlessTools, ImageButtonsAndSizedFrames) {
  HeadlessGui gui;
  WindowSpec spec = Named("bar");
  spec.resizable = true;
  spec.controls = {{40001, ControlKind::ToolCheck, "", {0, 0, 36, 36}, false, false, 31, "Object Setting[F5]"},
                   {40008, ControlKind::ToolButton, "", {36, 0, 72, 36}, false, false, 48, "Version[F1]"}};
  auto w = gui.CreateWindow(spec);
  auto* hw = static_cast<HeadlessWindow*>(w.get());
  std::vector<Notification> seen;
  w->SetHandler([&](const Notification& n) { seen.push_back(n); });

  EXPECT_EQ(w->GetControlImage(40001), 31);
  w->SetControlImage(40001, 32);
  EXPECT_EQ(w->GetControlImage(40001), 32);

  // A check tool flips on its click; a push tool does not.
  EXPECT_TRUE(hw->Click(40001));
  EXPECT_TRUE(w->IsChecked(40001));
  EXPECT_TRUE(hw->Click(40008));
  EXPECT_FALSE(w->IsChecked(40008));
  w->Enable(40001, false);
  EXPECT_FALSE(hw->Click(40001));

  hw->Resize(640, 480);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().event, Event::Resized);
  EXPECT_EQ(std::make_pair(seen.back().x, seen.back().y), std::make_pair(640, 480));
  EXPECT_EQ(w->GetRect().Width(), 640);

  w->SetControlRect(40008, {100, 0, 136, 36});
  EXPECT_EQ(w->GetControlRect(40008), (Rect{100, 0, 136, 36}));
}

}  // namespace
}  // namespace kxgui
