// The "User Customize" dialog: where the converter and viewer libraries are
// searched, and per target the library names and the output sub-folder.
#include <string>

#include "frontend/dialogs.h"
#include "frontend/panels.h"
#include "platform/codepage.h"

namespace zqkg {
namespace {

using kxgui::ControlKind;
using kxgui::Event;

constexpr int kOk = 1, kCancel = 2;
constexpr int kDllPathLabel = 1147, kDllPath = 1144, kDllPathSelect = 1145;
constexpr int kViewerPathLabel = 1153, kViewerPath = 1146, kViewerPathSelect = 1154;
constexpr int kTab = 1156;
// On each target's page.
constexpr int kDllName = 1157, kViewerName = 1146, kAddPath = 1156;
constexpr char kSection[] = "UserCustomize";

std::string Fixed(const std::string& text) { return text.substr(0, kPathSize - 1); }

class CustomizePage : public TabPage {
 public:
  CustomizePage(kxgui::Window& owner, int tabId, int row, TargetTabHost& host) : row_(row) {
    kxgui::WindowSpec spec;
    spec.width = 460;
    spec.height = 110;
    spec.controls = {{1149, ControlKind::Label, "DLL Name :", {8, 11, 150, 29}},
                     {kDllName, ControlKind::Edit, "", {154, 8, 450, 32}},
                     {1153, ControlKind::Label, "Viewer Name :", {8, 43, 150, 61}},
                     {kViewerName, ControlKind::Edit, "", {154, 40, 450, 64}},
                     {1155, ControlKind::Label, "Output &Add Path :", {8, 75, 150, 93}},
                     {kAddPath, ControlKind::Edit, "", {154, 72, 450, 96}, true}};
    spec.grid = true;
    for (size_t i = 0; i < spec.controls.size(); ++i) spec.controls[i].cell = {int(i / 2), int(i % 2)};
    window_ = owner.CreatePage(tabId, row, spec);
    for (int id : {kDllName, kViewerName, kAddPath}) window_->SetMaxLength(id, int(kPathSize) - 1);
    focusId = kDllName;
    window_->SetHandler([this, &host](const kxgui::Notification& n) {
      if (n.event == Event::FocusGained || n.event == Event::FocusLost)
        host.ControlFocus(row_, n.id, n.event == Event::FocusGained);
    });
  }
  ~CustomizePage() override { window_->SetHandler(nullptr); }
  kxgui::Window& Win() override { return *window_; }
  void Load() override {
    const TargetLibrarySettings& s = GetLibrarySettings(row_);
    window_->SetText(kDllName, s.dllName);
    window_->SetText(kViewerName, s.viewerDllName);
    window_->SetText(kAddPath, s.outputAddPath);
    const bool idle = IsTargetLibraryIdle(row_);
    window_->Enable(kDllName, idle);
    window_->Enable(kViewerName, idle);
  }
  void Store() override {
    TargetLibrarySettings& s = GetLibrarySettings(row_);
    s.dllName = Fixed(window_->GetText(kDllName));
    s.viewerDllName = Fixed(window_->GetText(kViewerName));
    s.outputAddPath = Fixed(window_->GetText(kAddPath));
  }

 private:
  int row_;
  std::unique_ptr<kxgui::Window> window_;
};

// A folder chosen while the edit held a relative path stays relative to the
// program's folder when it lies below it.
void ChooseSearchFolder(kxgui::Gui& gui, kxgui::Window& w, int id, const char* title) {
  const std::string text = w.GetText(id);
  const bool relative = !text.empty() && text[0] != '/' && text[0] != '\\' && !(text.size() > 1 && text[1] == ':');
  std::string path = MakeAbsolutePath(text, GetProgramFolder());
  if (!gui.ChooseFolder(&w, kxplat::Utf8ToCp932(title).value_or(std::string()), path)) return;
  if (relative) {
    const std::string folder = GetProgramFolder();
    if (path.rfind(folder, 0) == 0 && path.size() > folder.size()) path = path.substr(folder.size());
  }
  w.SetText(id, path);
}

}  // namespace

void DialogFrontEnd::RunUserCustomize() {
  ReadTargetLibrarySettings();
  kxgui::WindowSpec spec;
  spec.title = "User Customize";
  spec.modal = true;
  spec.width = 520;
  spec.height = 330;
  spec.controls = {{2001, ControlKind::Group, "DLL Path", {8, 4, 512, 84}},
                   {kDllPathLabel, ControlKind::Label, "ZqrToKx :", {16, 27, 100, 45}},
                   {kDllPath, ControlKind::Edit, "", {104, 24, 420, 48}, true},
                   {kDllPathSelect, ControlKind::Button, "Select", {424, 24, 504, 48}},
                   {kViewerPathLabel, ControlKind::Label, "Viewer :", {16, 55, 100, 73}},
                   {kViewerPath, ControlKind::Edit, "", {104, 52, 420, 76}, true},
                   {kViewerPathSelect, ControlKind::Button, "Select", {424, 52, 504, 76}},
                   {kTab, ControlKind::Tab, "", {8, 92, 512, 282}},
                   {kOk, ControlKind::DefaultButton, "&OK", {312, 292, 406, 320}},
                   {kCancel, ControlKind::Button, "&Cancel", {412, 292, 506, 320}}};
  std::unique_ptr<kxgui::Window> w = gui_.CreateWindow(spec);
  w->SetAccelerators({{kxgui::kCtrl, kxgui::kKeyTab, kCmdNextWindow},
                      {kxgui::kCtrl | kxgui::kShift, kxgui::kKeyTab, kCmdPreviousWindow}});
  for (int id : {kDllPath, kViewerPath}) w->SetMaxLength(id, int(kPathSize) - 1);
  TargetTabHost host(*w, kTab, TargetTabHost::LoadCurrentTab(kSection),
                     [](kxgui::Window& owner, int tabId, int index, TargetTabHost& h) -> std::unique_ptr<TabPage> {
                       return std::make_unique<CustomizePage>(owner, tabId, index, h);
                     });
  host.Load();
  w->SetText(kDllPath, gSearchDllPath);
  w->SetText(kViewerPath, gSearchViewerDllPath);
  const bool idle = AreAllTargetLibrariesIdle();
  for (int id : {kDllPathLabel, kDllPath, kDllPathSelect, kViewerPathLabel, kViewerPath, kViewerPathSelect})
    w->Enable(id, idle);
  if (idle) w->SetFocus(kDllPath);
  kxgui::Window* self = w.get();
  w->SetHandler([&](const kxgui::Notification& n) {
    if (host.OnNotify(n)) return;
    if (n.event == Event::Close) return self->EndModal(kCancel);
    if (n.event != Event::Clicked && n.event != Event::Command) return;
    switch (n.id) {
      case kOk:
        host.Store();
        gSearchDllPath = Fixed(self->GetText(kDllPath));
        gSearchViewerDllPath = Fixed(self->GetText(kViewerPath));
        WriteTargetLibrarySettings();
        return self->EndModal(kOk);
      case kCancel: return self->EndModal(kCancel);
      case kDllPathSelect:
        return ChooseSearchFolder(gui_, *self, kDllPath, "DLLを検索するフォルダの指定：");
      case kViewerPathSelect:
        return ChooseSearchFolder(gui_, *self, kViewerPath, "プレビューDLLを検索するフォルダの指定：");
      case kCmdNextWindow:
      case kCmdPreviousWindow: {
        // Wraps around: this dialog has no neighbour to move on to.
        const int step = n.id == kCmdNextWindow ? 1 : kTargetCount - 1;
        self->SetSelection(kTab, (host.Current() + step) % kTargetCount);
        return host.Sync();
      }
      default: return;
    }
  });
  w->RunModal();
  host.SaveCurrentTab(kSection);
  w->SetHandler(nullptr);
}

}  // namespace zqkg
