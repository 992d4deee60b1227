// The Export Log window, the Output Status window with its progress texts,
// and the question asked before a converter replaces a file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/dialogs.h"
#include "platform/message.h"

namespace zqkg {
namespace {

using kxgui::ControlKind;

// Builds and drives the log and status windows and runs the modal overwrite question. Log text is
// appended to an edit control, while progress calls turn an index into a text, advance the bar and
// repaint at once. The status window's shown state is remembered so that the overwrite question
// can bring it back to the front afterwards. The windows must be created before they are shown or
// updated; only appending and clearing log text tolerate a log that does not exist yet.
constexpr int kLogEdit = 1059;
constexpr int kLogOk = 1;
constexpr int kStatusBar = 1158;
constexpr int kStatusText = 1159;

}  // namespace

std::string ProgressText(int index) {
  static const char* const kFixed[] = {
      "Initialize...",          "Read ZQR File ...",
      "Output %s Format...",    "Read XML File ZQR Format ...",
      "Output XML File ZQR Format ...", "Read ZQR 0.90 File ...",
      "Convert ZQR 0.90 to 1.03 ...",   "", "", "", "", "",
      "Read VAF File ZQR Format ...",
  };
  // The only fixed text with a placeholder; the version string is filled in here, cut to fit the
  // buffer.
  if (index == 2) {
    char text[160];
    std::snprintf(text, sizeof text, kFixed[2], zqSysGetVersion());
    return text;
  }
  if (index >= 0 && index < 13) return kFixed[index];
  // From 13 on, each target row owns four consecutive indexes. Index 18 gives row 1 and step 1,
  // "KXC Convert for " and that row's display name. Negative indexes give a negative row and so an
  // empty text.
  const int row = (index - 13) / 4;
  if (row < 0 || row >= kTargetCount) return "";
  static const char* const kSteps[] = {"ZQR to KXC for ", "KXC Convert for ", "Texture Convert for ",
                                       "KX Deta Output for "};
  return kSteps[(index - 13) % 4] + GetLibrarySettings(row).displayName + " ...";
}

void DialogFrontEnd::CreateExportLog() {
  kxgui::WindowSpec spec;
  spec.title = "Export Log";
  spec.width = 520;
  spec.height = 320;
  spec.resizable = true;
  spec.controls = {{kLogEdit, ControlKind::MultiLineEdit, "", {6, 8, 514, 250}, false, true},
                   {kLogOk, ControlKind::Button, "&OK", {210, 248, 310, 288}}};
  log_ = gui_.CreateWindow(spec);
  log_->SetAccelerators(DialogAccelerators());
  log_->SetRect({0, 0, 520, 320});
  RestoreWindowRect(*log_, "ErrorDialog");
  log_->SetHandler([this](const kxgui::Notification& n) { OnExportLog(n); });
  WindowRow& row = rows_[kExportLogRow];
  row.window = log_.get();
  row.show = [this](bool show) { ShowErrorWindow(show); };
  row.isShown = [this] { return IsErrorWindowShown(); };
  // Saves under the same key that RestoreWindowRect reads above, so the two names must stay equal.
  row.destroy = [this] { SaveWindowRect(*log_, "ErrorDialog"); };
}

void DialogFrontEnd::OnExportLog(const kxgui::Notification& n) {
  using kxgui::Event;
  if (n.event == Event::AppActivated) return RaiseOtherWindows(log_.get());
  if (n.event == Event::Resized) return LayOutExportLog(n.x, n.y);
  const bool command = n.event == Event::Command || n.event == Event::Clicked;
  // OK, Escape and closing the window all just hide the log, so its text survives, and then pass
  // on to the next window.
  if ((command && (n.id == kLogOk || n.id == kCmdEscape || n.id == kIdClose)) || n.event == Event::Close) {
    ShowErrorWindow(false);
    CycleWindowNext(kExportLogRow);
    return;
  }
  if (!command) return;
  if (n.id == kCmdNextWindow) return CycleWindowNext(kExportLogRow);
  if (n.id == kCmdPreviousWindow) return CycleWindowPrevious(kExportLogRow);
  if (n.id == kCmdSelectAll) return log_->SetTextSelection(kLogEdit, 0, -1);
  // The accelerators of every window reach the main window's commands.
  if (n.id != kCmdEscape) Command(n.id);
}

void DialogFrontEnd::LayOutExportLog(int width, int height) {
  const kxgui::Rect ok = log_->GetControlRect(kLogOk);
  // At 520 by 320 with a button 100 wide, x is 210 and y is 260, while the edit below ends at 258.
  // The max calls keep the edit's size from going negative in a tiny window.
  const int x = (width - ok.Width()) / 2, y = height - 60;
  log_->SetControlRect(kLogOk, {x, y, x + ok.Width(), y + ok.Height()});
  log_->SetControlRect(kLogEdit, {6, 8, 6 + std::max(width - 12, 0), 8 + std::max(height - 70, 0)});
}

void DialogFrontEnd::AppendErrorText(const std::string& prefix, const std::string& text) {
  if (!log_) return;
  log_->AppendText(kLogEdit, prefix + " " + text + "\n");
}

void DialogFrontEnd::ClearErrorText() {
  if (log_) log_->SetText(kLogEdit, "");
}

void DialogFrontEnd::ShowErrorWindow(bool show) {
  logShown_ = show;
  log_->ShowWindow(show);
  // The menu's check mark changes here together with the window, so showing or hiding the log
  // should go through this method.
  main_->CheckMenuItem(kCmdExportLog, show);
}

// ---- Output Status -------------------------------------------------------------------

void DialogFrontEnd::CreateOutputStatus() {
  kxgui::WindowSpec spec;
  spec.title = "Output Status";
  spec.width = 360;
  spec.height = 80;
  spec.controls = {{kStatusText, ControlKind::Label, "Message", {10, 10, 350, 30}},
                   {kStatusBar, ControlKind::Progress, "", {10, 40, 350, 64}}};
  status_ = gui_.CreateWindow(spec);
  status_->SetRect({0, 0, 360, 80});
}

void DialogFrontEnd::ShowOutputStatus(bool show) {
  statusShown_ = show;
  if (show) {
    // Centred again at each showing, since the main window may have moved in between.
    status_->SetRect(CenterRectOver(main_->GetRect(), status_->GetRect()));
    status_->ShowWindow(true);
    status_->Activate();
  } else {
    status_->ShowWindow(false);
    main_->Activate();
  }
}

void DialogFrontEnd::AddProgressStep() {
  // Raises the range by one, the same amount by which each ShowProgressText call moves the bar, so
  // one step should be added for each text to come.
  status_->SetProgressRange(kStatusBar, status_->GetProgressRange(kStatusBar) + 1);
}

void DialogFrontEnd::ShowProgressText(int index) {
  // Index 49 is the first past nine rows of four steps (13 + 36) and ends the display instead of
  // naming a step. The bar still advances below.
  if (index >= 49) {
    ShowOutputStatus(false);
  } else {
    status_->SetText(kStatusText, ProgressText(index));
  }
  status_->SetProgress(kStatusBar, status_->GetProgress(kStatusBar) + 1);
  // The run holds the window thread: paint now, take no other input.
  status_->Repaint();
}

// ---- the overwrite question -------------------------------------------------------------

std::string WrapPath(const std::string& path, size_t width) {
  // Here line never exceeds width, which keeps width - line from wrapping around. The width must
  // be at least 1, or the cutting loop could not advance. With width 10, "/home/abc/defgh" fills
  // the first line with "/home/abc/" and puts "defgh" on the second.
  std::string out;
  size_t line = 0;  // bytes on the current line
  for (size_t i = 0; i < path.size();) {
    // The next piece: up to and with the next '/', else the rest.
    size_t end = path.find('/', i);
    end = end == std::string::npos ? path.size() : end + 1;
    // A piece that fits on a line of its own starts one; a longer one fills
    // this line first.
    if (line > 0 && line + (end - i) > width && end - i <= width) {
      out += '\n';
      line = 0;
    }
    while (end - i > width - line) {
      // A folder or file name longer than a line is cut between characters.
      size_t cut = i + (width - line);
      while (cut > i && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80) --cut;
      // No whole character fits in what is left of this line, so retry with a full empty one.
      if (cut == i && line > 0) {
        out += '\n';
        line = 0;
        continue;
      }
      // Even an empty line is too short for the character; cutting inside it keeps the loop
      // moving.
      if (cut == i) cut = i + width;
      out.append(path, i, cut - i);
      out += '\n';
      line = 0;
      i = cut;
    }
    out.append(path, i, end - i);
    line += end - i;
    i = end;
  }
  return out;
}

int DialogFrontEnd::AskOverwrite(const KXCOutputFileInfo& info) {
  // Answers are 0 for Yes, 1 for Yes All, 2 for No and 3 for No All. A stored Yes All replies for
  // later files without a dialog.
  if (overwriteAnswer_ == 1) return 1;
  kxgui::WindowSpec spec;
  int row = GetConvertingRow();
  spec.title = GetLibrarySettings(row == kNoTarget ? 0 : row).dllName;
  spec.width = 460;
  spec.height = 170;
  spec.modal = true;
  // Wrapped at its folders, a long path shows whole on the screen.
  const std::string path = WrapPath(std::string(info.path, strnlen(info.path, sizeof info.path)), kOverwritePathWidth);
  spec.grid = true;
  spec.controls = {
      {1168, ControlKind::Label, path, {10, 10, 450, 30}, true},
      {1169, ControlKind::Label, std::string("FileType : ") + FileTypeName(info.fileType), {10, 34, 450, 54}},
      {1170, ControlKind::Label, DataKindText(info.dataKind), {10, 58, 450, 78}},
      {2001, ControlKind::Label, "This filename is in use. Do you want to overwrite the file?", {10, 86, 450, 106}},
      {1, ControlKind::DefaultButton, "&Yes", {10, 126, 110, 154}},
      {2, ControlKind::Button, "&No", {120, 126, 220, 154}},
      {1166, ControlKind::Button, "Yes All", {230, 126, 330, 154}},
      {1167, ControlKind::Button, "No All", {340, 126, 440, 154}},
  };
  for (size_t i = 0; i < spec.controls.size(); ++i)
    spec.controls[i].cell = i < 4 ? kxgui::Cell{int(i), 0, 1, 4} : kxgui::Cell{4, int(i) - 4};
  std::unique_ptr<kxgui::Window> dialog = gui_.CreateWindow(spec);
  kxgui::Window* d = dialog.get();
  // The handler holds a plain pointer, which stays valid because dialog lives until this method
  // returns, after RunModal has ended.
  dialog->SetHandler([d](const kxgui::Notification& n) {
    if (n.event == kxgui::Event::Close) return d->EndModal(2);
    if (n.event != kxgui::Event::Clicked && n.event != kxgui::Event::Command) return;
    switch (n.id) {
      case 1: return d->EndModal(0);
      case 2: return d->EndModal(2);
      case 1166: return d->EndModal(1);
      case 1167: return d->EndModal(3);
      default: return;
    }
  });
  const kxgui::Rect own = dialog->GetRect();
  dialog->SetRect(CenterRectOver(main_->GetRect(), {0, 0, own.Width(), own.Height()}));
  int answer = dialog->RunModal();
  // Any result outside the four answers counts as No, so an unexpected end of the dialog never
  // permits overwriting.
  if (answer < 0 || answer > 3) answer = 2;
  overwriteAnswer_ = answer;
  // Shows the status window again, centred and active, if it was up when the question was asked.
  if (statusShown_) ShowOutputStatus(true);
  return answer;
}

}  // namespace zqkg
