// The "Version" dialog: the program's and its libraries' version texts, then
// those of every converter library that binds.
#include <algorithm>
#include <string>

#include "frontend/dialogs.h"
#include "frontend/panels.h"
#include "library.h"
#include "pixlo.h"
#include "zqrfile.h"
#include "zqrupgrade.h"

namespace zqkg {
namespace {

constexpr int kText = 1058;
constexpr int kOk = 1;
constexpr char kBreak[] = "\r\n\r\n";

// The text keeps its margins, OK stays centred above the bottom.
void LayOutVersionDialog(kxgui::Window& w, int width, int height) {
  const kxgui::Rect ok = w.GetControlRect(kOk);
  const int x = (width - ok.Width()) / 2, y = height - 60;
  w.SetControlRect(kOk, {x, y, x + ok.Width(), y + ok.Height()});
  w.SetControlRect(kText, {50, 50, 50 + std::max(width - 100, 0), 50 + std::max(height - 120, 0)});
}

}  // namespace

std::string VersionCaption() { return std::string(kExporterTool) + " Version " + kExporterVersion; }

std::string VersionText() {
  std::string text = std::string("[") + kExporterTool + "]" + kBreak + "Version " + kExporterVersion +
                     " Build: " + __DATE__ + " " + __TIME__;
  for (const char* part : {zqSysGetVersion(), zquFIOGetVersion(), PixloGetVersion(), kxrGetVersion(),
                           zqUpgradeGetVersion()})
    text += std::string(kBreak) + (part ? part : "");
  for (int row = 0; row < kTargetCount; ++row) {
    const bool wasBound = IsTargetLibraryBound(row);
    if (!BindTargetLibrary(row)) continue;
    text += std::string(kBreak) + std::string(59, '-') + kBreak + "[" + GetLibrarySettings(row).dllName + ".DLL]";
    int count = 0;
    const char** list = GetTargetRow(row).fn->getVersionList(&count);
    for (int i = 0; list && i < count; ++i) text += std::string(kBreak) + (list[i] ? list[i] : "");
    if (!wasBound) UnbindTargetLibraryIfIdle(row);
  }
  return text;
}

void RunVersionDialog(kxgui::Gui& gui) {
  kxgui::WindowSpec spec;
  spec.title = VersionCaption();
  spec.modal = true;
  spec.resizable = true;
  spec.width = 520;
  spec.height = 420;
  spec.controls = {{kText, kxgui::ControlKind::MultiLineEdit, "", {16, 16, 504, 360}, false, true},
                   {kOk, kxgui::ControlKind::DefaultButton, "OK", {220, 376, 300, 404}}};
  std::unique_ptr<kxgui::Window> w = gui.CreateWindow(spec);
  w->SetAccelerators({{kxgui::kCtrl, 'A', kCmdSelectAll}});
  w->SetText(kText, VersionText());
  w->SetRect({0, 0, spec.width, spec.height});
  RestoreWindowRect(*w, "VersionDialog");
  kxgui::Window* self = w.get();
  w->SetHandler([self](const kxgui::Notification& n) {
    if (n.event == kxgui::Event::Close || (n.event == kxgui::Event::Clicked && n.id == kOk)) self->EndModal(kOk);
    if (n.event == kxgui::Event::Command && n.id == kCmdSelectAll) self->SetTextSelection(kText, 0, -1);
    if (n.event == kxgui::Event::Resized) LayOutVersionDialog(*self, n.x, n.y);
  });
  w->RunModal();
  SaveWindowRect(*w, "VersionDialog");
}

}  // namespace zqkg
