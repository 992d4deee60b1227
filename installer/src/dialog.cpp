// The main dialog and its companion windows.
#include "installer/dialog.h"

#include <platform/message.h>

#include "installer/shortcut.h"
#include "installer/texts.h"

namespace instavel {

using kxgui::ControlKind;
using kxgui::Event;
using kxgui::Notification;
using kxgui::Rect;

namespace {

// Builds the three windows and turns their notifications into changes of the shared
// InstallerState. Typing, browsing and dropping all end in the folder edit, whose change rescans
// the root, updates the catalog and refills the application list. Apply hands the selected names
// to the Installer, which writes to the log shown in the third window. Start must run before the
// other methods that use the windows, since the constructor creates none.
constexpr int kMainWidth = 420, kMainHeight = 250;
constexpr int kLogWidth = 420, kLogHeight = 160;

kxgui::WindowSpec MainSpec() {
  kxgui::WindowSpec spec;
  spec.title = Cp932(kCaption);
  spec.width = kMainWidth;
  spec.height = kMainHeight;
  spec.controls = {
      {kIdInstruction, ControlKind::Label, Cp932(kInstruction), {10, 8, 410, 80}},
      {kIdExamples, ControlKind::Label, Cp932(kExamples), {10, 84, 300, 136}},
      {kIdFolderLabel, ControlKind::Label, "SoftImage|XSI &Folder :", {10, 144, 250, 162}},
      {kIdFolder, ControlKind::Edit, "", {10, 166, 330, 192}, true},
      {kIdSelect, ControlKind::Button, "&Select", {336, 165, 410, 193}},
      {kIdInstall, ControlKind::Radio, "Install", {10, 210, 110, 232}},
      {kIdUninstall, ControlKind::Radio, "UnInstall", {115, 210, 215, 232}},
      {kIdApply, ControlKind::DefaultButton, "&Apply", {240, 206, 320, 236}},
      {kIdClose, ControlKind::Button, "&Close", {330, 206, 410, 236}},
  };
  return spec;
}

kxgui::WindowSpec ApplicationsSpec() {
  kxgui::WindowSpec spec;
  spec.title = Cp932(kInstallCaption);
  // Wide enough for the longer line of the install instruction in a
  // Japanese font (IPA Gothic at the desktop's 10 points takes 443 pixels).
  spec.width = 470;
  spec.height = 330;
  spec.controls = {
      {kIdInstruction, ControlKind::Label, "", {10, 8, 460, 60}},
      {kIdApplications, ControlKind::ListBox, "", {10, 64, 460, 320}},
  };
  return spec;
}

kxgui::WindowSpec LogSpec() {
  kxgui::WindowSpec spec;
  spec.title = Cp932(kLogCaption);
  spec.width = kLogWidth;
  spec.height = kLogHeight;
  // The log holds paths: file system bytes, shown whole.
  spec.controls = {{kIdLog, ControlKind::MultiLineEdit, "", {0, 0, kLogWidth, kLogHeight}, true, true}};
  return spec;
}

// At most one separator goes, so "/xsi//" becomes "/xsi/".
std::string StripOneSeparator(std::string text) {
  if (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

}  // namespace

// With main at {40, 240, 460, 490} and a window of 470 by 330, the result is {460, 240, 930, 570}.
Rect PlaceApplicationsWindow(const Rect& main, const Rect& window) {
  return {main.right, main.top, main.right + window.Width(), main.top + window.Height()};
}

// The log's bottom edge is main's top edge, so a main top of 240 and a height of 160 put the log's
// top at 80.
Rect PlaceLogWindow(const Rect& main, const Rect& window) {
  return {main.left, main.top - window.Height(), main.left + window.Width(), main.top};
}

// Only the top-left corners are compared, so resizing main by its right or bottom edge moves
// nothing. From left 40 to left 100, the window shifts by 60.
Rect FollowMainWindow(const Rect& window, const Rect& from, const Rect& to) {
  const int dx = to.left - from.left, dy = to.top - from.top;
  return {window.left + dx, window.top + dy, window.right + dx, window.bottom + dy};
}

// installer_ keeps a reference to logText_, which is declared before it and so is constructed
// first and destroyed last.
MainDialog::MainDialog(kxgui::Gui& gui, InstallerState& state)
    : gui_(gui), state_(state), installer_(gui, state, logText_) {}

void MainDialog::Start() {
  main_ = gui_.CreateWindow(MainSpec());
  apps_ = gui_.CreateWindow(ApplicationsSpec());
  log_ = gui_.CreateWindow(LogSpec());
  logText_.Attach(log_.get(), kIdLog);

  // Room above the main window for the log.
  Rect start = main_->GetRect();
  // The top becomes 40 + 160 + 40 = 240, which leaves 80 pixels above a log of height 160.
  start = {40, 40 + kLogHeight + 40, 40 + start.Width(), 40 + kLogHeight + 40 + start.Height()};
  main_->SetRect(start);
  // This is the position from which MainMoved measures the first move.
  mainRect_ = main_->GetRect();
  apps_->SetRect(PlaceApplicationsWindow(mainRect_, apps_->GetRect()));
  log_->SetRect(PlaceLogWindow(mainRect_, log_->GetRect()));

  main_->SetChecked(kIdInstall, true);
  main_->SetChecked(kIdUninstall, false);
  main_->SetTitle(Cp932(kCaption));
  main_->AcceptFiles(true);
  apps_->SetAccelerators({{kxgui::kCtrl, 'A', kCmdSelectAll}});
  log_->SetAccelerators({{kxgui::kCtrl, 'A', kCmdSelectAll}, {0, kxgui::kKeyEscape, kCmdHideLog}});
  SetInstallMode(false);

  // The handlers are set after the controls are filled, so notifications raised by the setup above
  // do not reach the On methods.
  main_->SetHandler([this](const Notification& n) { OnMain(n); });
  apps_->SetHandler([this](const Notification& n) { OnApplications(n); });
  log_->SetHandler([this](const Notification& n) { OnLog(n); });
  apps_->ShowWindow(true);
  // A package without its files would offer an empty list and no reason.
  if (std::string report = EmptyPackageReport(state_.catalog, state_.packageFolder); !report.empty()) {
    // Each pass takes one line and resumes after its newline. A line needs at least one character
    // other than a space, because substr throws when find_first_not_of finds none.
    for (size_t at = 0, end; at < report.size(); at = end + 1) {
      end = report.find('\n', at);
      if (end == std::string::npos) end = report.size();
      const std::string line = report.substr(at, end - at);
      logText_.Append("Package:", line.substr(line.find_first_not_of(' ')));
    }
    log_->ShowWindow(true);
  }
  main_->Activate();
}

// Both modes rebuild the list, so the previous selection is lost. The uninstall list depends on
// the installed flags, which must be marked afresh for the current folders before it is read.
void MainDialog::SetInstallMode(bool uninstall) {
  if (uninstall) {
    apps_->SetTitle(Cp932(kUninstallCaption));
    apps_->SetText(kIdInstruction, Cp932(kUninstallInstruction));
    MarkInstalledApplications(state_.catalog, state_.folders);
    FillList(ListInstalledApplications(state_.catalog));
  } else {
    apps_->SetTitle(Cp932(kInstallCaption));
    apps_->SetText(kIdInstruction, Cp932(kInstallInstruction));
    FillList(ListInstallableApplications(state_.catalog, state_.folders));
  }
}

// listed_ keeps the names as the catalog spells them, while the list box gets them in CP932. Item
// i of the box must stay listed_[i], because SelectedNames maps by index.
void MainDialog::FillList(const std::vector<std::string>& names) {
  listed_ = names;
  apps_->ClearItems(kIdApplications);
  for (const std::string& name : names) apps_->AppendItem(kIdApplications, Cp932(name));
}

// Returns the catalog's spelling, not the CP932 text on screen, because the Installer looks
// applications up by display name.
std::vector<std::string> MainDialog::SelectedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(listed_.size()); ++i)
    if (apps_->IsItemSelected(kIdApplications, i)) names.push_back(listed_[i]);
  return names;
}

std::string MainDialog::FolderText() const { return StripOneSeparator(main_->GetText(kIdFolder)); }

void MainDialog::OnMain(const Notification& n) {
  switch (n.event) {
    case Event::TextChanged:
      if (n.id == kIdFolder) FolderChanged();
      break;
    case Event::Clicked:
      if (n.id == kIdSelect) Browse();
      if (n.id == kIdInstall || n.id == kIdUninstall) {
        // Both radio buttons lead here, and the mode is read from the Install button's state
        // rather than from which one was clicked.
        SetInstallMode(!main_->IsChecked(kIdInstall));
        main_->Activate();
      }
      if (n.id == kIdApply) Apply();
      if (n.id == kIdClose) Close();
      break;
    case Event::Close: Close(); break;
    case Event::FilesDropped: Drop(n.files); break;
    case Event::Moved: MainMoved(); break;
    default: break;
  }
}

void MainDialog::OnApplications(const Notification& n) {
  if (n.event == Event::Command && n.id == kCmdSelectAll)
    for (int i = 0; i < apps_->GetItemCount(kIdApplications); ++i) apps_->SelectItem(kIdApplications, i, true);
  // The window lives as long as the main dialog; its close box does nothing.
}

void MainDialog::OnLog(const Notification& n) {
  if (n.event == Event::Command && n.id == kCmdSelectAll) log_->SetTextSelection(kIdLog, 0, -1);
  // Closing only hides the window, so the pointer held by logText_ stays valid and Apply can show
  // the log again.
  if ((n.event == Event::Command && n.id == kCmdHideLog) || n.event == Event::Close) log_->ShowWindow(false);
}

// Runs on each change of the edit, including half-typed paths; Scan then finds nothing and the
// list falls back to testing the root. The scan and the new root must come before SetInstallMode,
// which builds the list from them.
void MainDialog::FolderChanged() {
  const std::string root = FolderText();
  state_.folders.Scan(root);
  SetInstallRoot(state_.catalog, root);
  SetInstallMode(!main_->IsChecked(kIdInstall));
}

void MainDialog::Browse() {
  std::string path = main_->GetText(kIdFolder);
  // path is both the starting folder and the result. "C:\XSI" is passed as "C:\XSI/", and an empty
  // field as "/".
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  if (!gui_.ChooseFolder(main_.get(), Cp932(kBrowseTitle), path)) return;
  TakeRoot(path);
}

// The root may still end in a separator here; FolderChanged then stores it again without one.
void MainDialog::TakeRoot(const std::string& root) {
  SetInstallRoot(state_.catalog, root);
  main_->SetText(kIdFolder, root);  // the edit's change rescans
}

void MainDialog::Apply() {
  // Cleared before the checks, so a declined question also leaves the log empty.
  logText_.Clear();
  const std::string root = FolderText();
  // The question appears only when neither an XSI nor a SOFTIMAGE|3D layout is found, and No is
  // the default button. Any answer but Yes ends the run.
  if (!state_.folders.AnyHasXsiApp(root) && !state_.folders.AnyHasSoft3d(root) &&
      gui_.MessageBox(main_.get(), Cp932(kNoSoftimageFolder), Cp932(kBoxCaption),
                      kxplat::MB_YESNO | kxplat::MB_ICONQUESTION | kxgui::MB_DEFBUTTON2) != kxplat::IDYES)
    return;
  // Agreeing to go on does not make the path a folder, so this is tested even after a Yes.
  if (!IsFolder(root)) {
    gui_.MessageBox(main_.get(), Cp932(kNotAFolder), Cp932(kBoxCaption), kxplat::MB_OK | kxplat::MB_ICONEXCLAMATION);
    return;
  }
  log_->ShowWindow(true);
  if (main_->IsChecked(kIdUninstall)) {
    installer_.UninstallSelected(main_.get(), SelectedNames());
    // Marking again drops the applications whose files are gone; one with a file left at a
    // destination stays listed.
    MarkInstalledApplications(state_.catalog, state_.folders);
    FillList(ListInstalledApplications(state_.catalog));
  } else {
    installer_.InstallSelected(main_.get(), SelectedNames());
  }
}

void MainDialog::Close() {
  state_.folders.Clear();
  // Ends the loop in main, where 0 becomes the program's exit code.
  gui_.Quit(0);
}

void MainDialog::Drop(const std::vector<std::string>& files) {
  // The first entry that gives a root wins and the rest are ignored. A folder is taken as it is,
  // without a look for Softimage inside; Apply asks about that later.
  for (const std::string& name : files) {
    if (IsFolder(name)) {
      TakeRoot(name);
      return;
    }
    if (SetRootFromDrop(name)) return;
  }
}

// Each step can refuse, and the current root changes only when all succeed. A link to
// "/opt/XSI_7.0/Application/bin/xsi.bat" gives the root "/opt/XSI_7.0" if that folder exists.
bool MainDialog::SetRootFromDrop(const std::string& path) {
  if (!IsFile(path)) return false;
  const std::optional<std::string> target = ResolveShortcut(path);
  if (!target) return false;
  const std::optional<std::string> root = RootFromShortcutTarget(*target);
  if (!root) return false;
  TakeRoot(*root);
  return true;
}

void MainDialog::MainMoved() {
  const Rect now = main_->GetRect();
  // An unchanged rectangle needs no work, and before Start has created the companions there is
  // nothing to move.
  if (now == mainRect_ || !apps_) return;
  // Moving by the offset, instead of placing the windows anew, keeps any position the user has
  // dragged them to. mainRect_ must be updated last, since both moves measure from the old value.
  apps_->SetRect(FollowMainWindow(apps_->GetRect(), mainRect_, now));
  log_->SetRect(FollowMainWindow(log_->GetRect(), mainRect_, now));
  mainRect_ = now;
}

}  // namespace instavel
