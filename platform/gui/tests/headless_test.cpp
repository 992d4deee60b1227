// The display-free GUI: what dialog tests rely on when they play the user.
#include <platform/gui/headless.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kxgui {
namespace {

using kxplat::IDCANCEL;
using kxplat::IDNO;
using kxplat::IDOK;
using kxplat::IDYES;

WindowSpec SmallDialog(bool modal = false) {
  WindowSpec spec;
  spec.title = "Small";
  spec.width = 300;
  spec.height = 200;
  spec.modal = modal;
  spec.controls = {
      {1000, ControlKind::Edit, "start", {10, 10, 200, 30}, true},
      {1100, ControlKind::Check, "All", {10, 40, 100, 60}},
      {1003, ControlKind::ComboList, "", {10, 70, 200, 90}},
      {1102, ControlKind::ComboEdit, "", {10, 100, 200, 120}},
      {1158, ControlKind::Progress, "", {10, 130, 200, 150}},
      {1, ControlKind::DefaultButton, "&Apply", {210, 160, 290, 190}},
  };
  spec.menus = {{"&File",
                 {{40013, "Open Source File\tCtrl+O"},
                  {0, "", MenuItemKind::Separator},
                  {2, "E&xit\tAlt+F4"}}},
                {"&Tool", {{118, "Read Chache ZQR File", MenuItemKind::Check}}}};
  return spec;
}

struct Recorder {
  std::vector<Notification> seen;
  std::function<void(const Notification&)> Handler() {
    return [this](const Notification& n) { seen.push_back(n); };
  }
  std::vector<std::pair<Event, int>> Events() const {
    std::vector<std::pair<Event, int>> out;
    for (const Notification& n : seen) out.emplace_back(n.event, n.id);
    return out;
  }
};

TEST(HeadlessWindow, ControlsKeepTheirStateById) {
  HeadlessGui gui;
  auto window = gui.CreateWindow(SmallDialog());
  EXPECT_EQ(window->GetText(1000), "start");
  window->SetText(1000, "\x83\x65\x83\x58\x83\x67");  // CP932 bytes stay bytes
  EXPECT_EQ(window->GetText(1000), "\x83\x65\x83\x58\x83\x67");

  window->SetChecked(1100, true);
  EXPECT_TRUE(window->IsChecked(1100));

  for (const char* item : {"TEXT", "BINARY", "TEXT/BINARY"}) window->AppendItem(1003, item);
  EXPECT_EQ(window->GetSelection(1003), -1);
  EXPECT_EQ(window->GetText(1003), "");
  window->SetSelection(1003, 1);
  EXPECT_EQ(window->GetText(1003), "BINARY");
  window->SetText(1003, "TEXT/BINARY");  // a list's text picks its item
  EXPECT_EQ(window->GetSelection(1003), 2);
  window->RemoveItem(1003, 0);
  EXPECT_EQ(window->GetSelection(1003), 1);
  EXPECT_EQ(window->GetItemCount(1003), 2);
  EXPECT_EQ(window->GetItemText(1003, 0), "BINARY");
  window->SetSelection(1003, 5);
  EXPECT_EQ(window->GetSelection(1003), -1);

  window->AppendItem(1102, "default");
  window->SetText(1102, "renamed");
  EXPECT_EQ(window->GetText(1102), "renamed");
  window->ClearItems(1102);
  EXPECT_EQ(window->GetText(1102), "");

  window->Enable(1100, false);
  window->Show(1000, false);
  EXPECT_FALSE(window->IsEnabled(1100));
  EXPECT_FALSE(window->IsShown(1000));
  EXPECT_TRUE(window->IsEnabled(1000));

  window->SetProgressRange(1158, 4);
  window->SetProgress(1158, 9);
  EXPECT_EQ(window->GetProgress(1158), 4);
  window->SetProgressRange(1158, 2);
  EXPECT_EQ(window->GetProgress(1158), 2);

  EXPECT_THROW(window->GetText(4242), std::out_of_range);
}

TEST(HeadlessWindow, NotifiesWhatTheSystemNotified) {
  HeadlessGui gui;
  auto owned = gui.CreateWindow(SmallDialog());
  auto& window = static_cast<HeadlessWindow&>(*owned);
  for (const char* item : {"UP", "DOWN"}) window.AppendItem(1003, item);
  Recorder rec;
  window.SetHandler(rec.Handler());

  // Programs setting a text are told, as with the system's edits; setting a
  // check or a selection is silent.
  window.SetText(1000, "a.zqa");
  window.SetChecked(1100, true);
  window.SetSelection(1003, 0);
  EXPECT_EQ(rec.Events(), (std::vector<std::pair<Event, int>>{{Event::TextChanged, 1000}}));

  rec.seen.clear();
  EXPECT_TRUE(window.Click(1100));
  EXPECT_FALSE(window.IsChecked(1100));
  EXPECT_TRUE(window.Choose(1003, 1));
  EXPECT_TRUE(window.Type(1102, "New Entry"));
  EXPECT_EQ(rec.Events(), (std::vector<std::pair<Event, int>>{{Event::Clicked, 1100},
                                                              {Event::SelectionChanged, 1003},
                                                              {Event::FocusGained, 1102},
                                                              {Event::TextChanged, 1102}}));
  EXPECT_EQ(window.GetText(1003), "DOWN");
}

TEST(HeadlessWindow, DisabledOrHiddenControlsTakeNoInput) {
  HeadlessGui gui;
  auto owned = gui.CreateWindow(SmallDialog());
  auto& window = static_cast<HeadlessWindow&>(*owned);
  Recorder rec;
  window.SetHandler(rec.Handler());
  window.AppendItem(1003, "UP");

  window.Enable(1100, false);
  window.Show(1003, false);
  EXPECT_FALSE(window.Click(1100));
  EXPECT_FALSE(window.Choose(1003, 0));
  EXPECT_FALSE(window.IsChecked(1100));
  EXPECT_TRUE(rec.seen.empty());

  // The focus leaves a control that is disabled.
  window.Focus(1000);
  window.Enable(1000, false);
  EXPECT_EQ(window.GetFocus(), 0);
  EXPECT_FALSE(window.Type(1000, "x"));
}

TEST(HeadlessWindow, FocusMovesWithLostThenGained) {
  HeadlessGui gui;
  auto owned = gui.CreateWindow(SmallDialog());
  auto& window = static_cast<HeadlessWindow&>(*owned);
  Recorder rec;
  window.SetHandler(rec.Handler());
  window.Focus(1000);
  window.Focus(1102);
  window.SetFocus(1102);  // already there: nothing
  EXPECT_EQ(rec.Events(), (std::vector<std::pair<Event, int>>{
                              {Event::FocusGained, 1000}, {Event::FocusLost, 1000}, {Event::FocusGained, 1102}}));
  EXPECT_EQ(window.GetFocus(), 1102);
}

TEST(HeadlessWindow, TypingLeavesTheCaretWhereTheTestSays) {
  HeadlessGui gui;
  auto owned = gui.CreateWindow(SmallDialog());
  auto& window = static_cast<HeadlessWindow&>(*owned);
  int start = -1, end = -1;
  window.Type(1000, "1-2", 2);
  window.GetTextSelection(1000, start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(2, 2));
  window.SetTextSelection(1000, 0, -1);
  window.GetTextSelection(1000, start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 3));

  window.SetMaxLength(1000, 4);
  window.Type(1000, "123456");
  EXPECT_EQ(window.GetText(1000), "1234");
  // A program's text is not cut: paths are kept whole.
  const std::string longPath = "/" + std::string(300, 'p');
  window.SetText(1000, longPath);
  EXPECT_EQ(window.GetText(1000), longPath);
}

TEST(HeadlessWindow, MenusByCommand) {
  HeadlessGui gui;
  auto owned = gui.CreateWindow(SmallDialog());
  auto& window = static_cast<HeadlessWindow&>(*owned);
  window.CheckMenuItem(118, true);
  window.CheckMenuItem(40013, true);  // not a check item
  EXPECT_TRUE(window.IsMenuItemChecked(118));
  EXPECT_FALSE(window.IsMenuItemChecked(40013));
  window.EnableMenuItem(40013, false);
  EXPECT_FALSE(window.IsMenuItemEnabled(40013));

  // The history is rebuilt by removing and appending its commands.
  window.AppendMenuItem(0, {105, "&1 /scenes/a.zqa"});
  window.AppendMenuItem(0, {106, "&2 /scenes/b.zqa"});
  window.RemoveMenuItem(105);
  EXPECT_FALSE(window.HasMenuItem(105));
  EXPECT_EQ(window.MenuTexts(0),
            (std::vector<std::string>{"Open Source File\tCtrl+O", "-", "E&xit\tAlt+F4", "&2 /scenes/b.zqa"}));
}

TEST(HeadlessWindow, AcceleratorsDropsMouseAndCloseBecomeNotifications) {
  HeadlessGui gui;
  auto owned = gui.CreateWindow(SmallDialog());
  auto& window = static_cast<HeadlessWindow&>(*owned);
  Recorder rec;
  window.SetHandler(rec.Handler());
  window.SetAccelerators({{kAlt, '1', 40025}, {kCtrl | kShift, kKeyTab, 104}, {0, kKeyF1 + 4, 40001}});
  EXPECT_TRUE(window.Press(kAlt, '1'));
  EXPECT_TRUE(window.Press(0, kKeyF1 + 4));
  EXPECT_FALSE(window.Press(kCtrl, kKeyTab));

  const std::string deep = "/data/" + std::string(280, 'd') + "/scene.zqa";
  EXPECT_FALSE(window.DropFiles(1000, {deep}));  // drops not accepted yet
  window.AcceptFiles(true);
  EXPECT_TRUE(window.DropFiles(1000, {deep, "/data/b.kxr"}));
  window.MoveMouse(15, 25);
  window.CloseBox();

  ASSERT_EQ(rec.Events(), (std::vector<std::pair<Event, int>>{{Event::Command, 40025},
                                                              {Event::Command, 40001},
                                                              {Event::FilesDropped, 1000},
                                                              {Event::MouseMoved, 0},
                                                              {Event::Close, 0}}));
  EXPECT_EQ(rec.seen[2].files, (std::vector<std::string>{deep, "/data/b.kxr"}));
  EXPECT_EQ(std::make_pair(rec.seen[3].x, rec.seen[3].y), std::make_pair(15, 25));
}

TEST(HeadlessGui, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
  HeadlessGui gui;
  // Without a script the first button of the set is taken.
  const struct {
    unsigned flags;
    int answer;
  } defaults[] = {
      {kxplat::MB_OK | kxplat::MB_ICONERROR, IDOK},
      {kxplat::MB_OKCANCEL, IDOK},
      {kxplat::MB_YESNO | kxplat::MB_ICONWARNING, IDYES},
      {kxplat::MB_YESNOCANCEL, IDYES},
  };
  for (const auto& d : defaults) EXPECT_EQ(gui.MessageBox(nullptr, "t", "c", d.flags), d.answer) << d.flags;

  gui.AnswerBox(IDNO);
  gui.AnswerBox(IDCANCEL);
  auto window = gui.CreateWindow(SmallDialog());
  EXPECT_EQ(gui.MessageBox(window.get(), "Do you want to save the kxr file?", "Protected kxr mode.",
                           kxplat::MB_YESNO | kxplat::MB_ICONWARNING),
            IDNO);
  // Boxes of kxplat::MessageBox reach the GUI while it is routed there.
  RouteMessageBoxes(&gui);
  EXPECT_EQ(kxplat::MessageBox("error Save KXR File.", "Write KXR File Error!", kxplat::MB_ICONWARNING), IDCANCEL);
  RouteMessageBoxes(nullptr);

  ASSERT_EQ(gui.Boxes().size(), 6u);
  EXPECT_EQ(gui.Boxes()[4].owner, window.get());
  EXPECT_EQ(gui.Boxes()[4].caption, "Protected kxr mode.");
  EXPECT_EQ(gui.Boxes()[5].text, "error Save KXR File.");
  EXPECT_EQ(gui.Boxes()[5].owner, nullptr);

  gui.Beep(kxplat::MB_ICONWARNING);
  EXPECT_EQ(gui.Beeps(), std::vector<unsigned>{kxplat::MB_ICONWARNING});
  gui.SetCursor(Cursor::Wait);
  EXPECT_EQ(gui.CurrentCursor(), Cursor::Wait);
}

TEST(HeadlessGui, TimersFireAsTheTestMovesTheClock) {
  HeadlessGui gui;
  auto owned = gui.CreateWindow(SmallDialog());
  auto& window = static_cast<HeadlessWindow&>(*owned);
  std::vector<int> fired;
  window.SetHandler([&](const Notification& n) {
    if (n.event != Event::Timer) return;
    fired.push_back(n.id);
    if (n.id == 7 && std::count(fired.begin(), fired.end(), 7) == 2) window.StopTimer(7);
  });
  window.StartTimer(1024, 1000);
  window.StartTimer(7, 300);
  gui.AdvanceTime(299);
  EXPECT_TRUE(fired.empty());
  gui.AdvanceTime(1);
  EXPECT_EQ(fired, std::vector<int>{7});
  // The second firing of 7 stops it; 1024 goes on once a second.
  gui.AdvanceTime(2700);
  EXPECT_EQ(fired, (std::vector<int>{7, 7, 1024, 1024, 1024}));
  EXPECT_EQ(window.Timers(), (std::map<int, int>{{1024, 1000}}));
}

TEST(HeadlessGui, ChoosersAndModalWindowsFollowTheScript) {
  HeadlessGui gui;
  auto window = gui.CreateWindow(SmallDialog());
  std::string path = "/scenes/old.zqa";
  EXPECT_FALSE(gui.ChooseFile(window.get(), {{"ZQR (*.zqa, *.zqb)", "*.zqa;*.zqb"}}, "zqa", path));
  EXPECT_EQ(path, "/scenes/old.zqa");

  const std::string deep = "/" + std::string(270, 'f');
  gui.AnswerChooser(deep);
  gui.AnswerChooser(std::nullopt);
  EXPECT_TRUE(gui.ChooseFolder(window.get(), "title", path));
  EXPECT_EQ(path, deep);
  EXPECT_FALSE(gui.ChooseFolder(window.get(), "title", path));
  ASSERT_EQ(gui.Choosers().size(), 3u);
  EXPECT_EQ(gui.Choosers()[0].start, "/scenes/old.zqa");
  EXPECT_EQ(gui.Choosers()[0].filters[0].patterns, "*.zqa;*.zqb");
  EXPECT_EQ(gui.Choosers()[1].start, "/scenes/old.zqa");
  EXPECT_TRUE(gui.Choosers()[2].folder);

  auto modal = gui.CreateWindow(SmallDialog(true));
  gui.OnModal([](HeadlessWindow& w) {
    w.Type(1000, "typed");
    w.EndModal(IDOK);
  });
  EXPECT_EQ(modal->RunModal(), IDOK);
  EXPECT_EQ(modal->GetText(1000), "typed");
  EXPECT_EQ(modal->RunModal(), IDCANCEL);  // no script: closed
}

}  // namespace
}  // namespace kxgui
