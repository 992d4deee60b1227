// The installer's windows: the main dialog (installation folder, mode,
// Apply and Close), the applications window beside it and the log window
// above it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <platform/gui/gui.h>

#include "installer/install.h"
#include "installer/install_log.h"

namespace instavel {

// Control ids of the three windows.
enum : int {
  kIdApply = 1,
  kIdClose = 2,
  kIdFolder = 1000,
  kIdSelect = 1001,
  kIdInstruction = 1002,  // main dialog and applications window
  kIdApplications = 1004,
  kIdInstall = 1005,
  kIdUninstall = 1006,
  kIdLog = 1007,
  kIdExamples = 1100,
  kIdFolderLabel = 1101,
  kCmdSelectAll = 40001,
  kCmdHideLog = 40002,
};

// The applications window starts with its top-left corner at the main
// window's top-right corner; the log window sits on the main window's top
// edge, left edges aligned. Both keep their sizes.
kxgui::Rect PlaceApplicationsWindow(const kxgui::Rect& main, const kxgui::Rect& window);
kxgui::Rect PlaceLogWindow(const kxgui::Rect& main, const kxgui::Rect& window);
// `window` moved by the offset from `from` to `to`, size kept.
kxgui::Rect FollowMainWindow(const kxgui::Rect& window, const kxgui::Rect& from, const kxgui::Rect& to);

class MainDialog {
 public:
  MainDialog(kxgui::Gui& gui, InstallerState& state);

  // Makes the three windows and shows the main and applications windows.
  void Start();

  kxgui::Window& Main() { return *main_; }
  kxgui::Window& Applications() { return *apps_; }
  kxgui::Window& LogWindow() { return *log_; }
  const InstallLog& Log() const { return logText_; }

  // The windows' notifications.
  void OnMain(const kxgui::Notification& n);
  void OnApplications(const kxgui::Notification& n);
  void OnLog(const kxgui::Notification& n);

  // The applications window's caption, instruction and list for the mode.
  void SetInstallMode(bool uninstall);
  // A dropped shortcut that names an installation: true when it gave a root.
  bool SetRootFromDrop(const std::string& path);

 private:
  void FolderChanged();
  void Browse();
  void Apply();
  void Close();
  void Drop(const std::vector<std::string>& files);
  void TakeRoot(const std::string& root);
  void MainMoved();
  void FillList(const std::vector<std::string>& names);
  std::vector<std::string> SelectedNames() const;
  std::string FolderText() const;

  kxgui::Gui& gui_;
  InstallerState& state_;
  InstallLog logText_;
  Installer installer_;
  std::unique_ptr<kxgui::Window> main_, apps_, log_;
  kxgui::Rect mainRect_;
  std::vector<std::string> listed_;  // display names of the list's items
};

}  // namespace instavel
