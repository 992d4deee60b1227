// The main window: its controls and menus, the window table, the commands,
// the recent-file history, dropped files, windows moving together, the
// library availability tick and Exit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "frontend/dialogs.h"
#include "frontend/panels.h"
#include "setting_dialogs.h"
#include "library.h"
#include "toolbar_images.h"
#include "platform/codepage.h"
#include "platform/message.h"
#include "platform/module.h"
#include "platform/path.h"

namespace zqkg {
namespace {

using kxgui::ControlKind;
using kxgui::MenuItemKind;

// The front end now alive, or null. The constructor sets it and the destructor clears it, so
// ReportToWindow can reach the windows without holding a pointer that outlives them.
DialogFrontEnd* gCurrent = nullptr;

// The "MainDialog" switches by their menu command, in the order of the keys.
constexpr int kSwitchCommands[] = {kCmdAutoResName, kCmdAutoDirName, kCmdOutputAddPath, kCmdAutoMove,
                                   kCmdHideMove,    kCmdOutputZqr,   kCmdOutputXml,     kCmdOutputFbx,
                                   40025,           40026,           40027,             40036,
                                   kCmdOutputMq12,  40039,           40040,             40045,
                                   40042,           40046,           kCmdTabLink,       kCmdTabNextKey,
                                   kCmdReadCache,   kCmdMeasureTime, kCmdProtected};

// Text that cannot be converted comes back as an empty string, so a caller sees an empty label and
// not an error.
std::string Cp932(const char* utf8) { return kxplat::Utf8ToCp932(utf8).value_or(std::string()); }

// The two toolbars: image buttons addressed by their commands. Target
// buttons take their images from the target rows.
struct ToolButton {
  int command;
  // Image -1 means the table holds no picture: MainWindowSpec replaces the image of a button whose
  // command belongs to a target row with that row's own image.
  int image;
  const char* tip;
};
constexpr ToolButton kWindowButtons[] = {
    {40001, 31, "Object Setting[F5]"},      {40009, 43, "Material Setting[F6]"},
    {40003, 44, "Texture Setting[F7]"},     {40002, 15, "Node Motion Setting[F8]"},
    {40023, 45, "Material Motion Setting[F9]"}, {40010, 37, "Morph Setting[F10]"},
    {40021, 33, "Camera Motion Setting[F11]"},  {40037, 35, "Light Motion Setting[F12]"},
    {kCmdVersion, 48, "Version[F1]"},
};
constexpr ToolButton kOutputButtons[] = {
    {kCmdOutputZqr, 9, "ZQR File"},     {kCmdOutputXml, 19, "ZQR XML Format"}, {kCmdOutputFbx, 1, "FBX File"},
    {40025, -1, "PlayStation2"},        {40026, -1, "GAMECUBE"},               {40027, -1, "DirectX Generation1.1"},
    {40036, -1, "Torveline"},           {40039, -1, "PSP"},                    {40040, -1, "Xbox 360"},
    {40045, -1, "DirectX Generation2.0"}, {40042, -1, "PLAYSTATION3"},        {40046, -1, "OpenGL ES 1.1"},
};
// A button is 36 wide and the step 38, which leaves a gap of 2. Button 3 starts at x = 4 + 3 * 38
// = 118.
constexpr int kToolStep = 38;
// The FBX button is not a target row, so its two images are kept here; LibraryAvailabilityTick
// swaps them as the library is found or not.
constexpr int kFbxImageOn = 1, kFbxImageOff = 2;

std::vector<kxgui::MenuSpec> MainMenus() {
  const auto item = [](int command, const char* text, MenuItemKind kind = MenuItemKind::Normal) {
    return kxgui::MenuItemSpec{command, text, kind};
  };
  const auto check = [&](int command, const char* text) { return item(command, text, MenuItemKind::Check); };
  const kxgui::MenuItemSpec sep{0, "", MenuItemKind::Separator};
  // File has to stay the first menu and end in a separator, because BuildHistoryMenu appends the
  // recent files to menu 0. The Test and MQ12 items are listed here but CreateMainWindow takes
  // them out again.
  return {
      {"&File",
       {item(kCmdOpenSource, "Open Source File     \tCtrl+O"), item(kCmdOpenResource, "Open Resource\tCtrl+R"),
        item(kCmdOutputDirectory, "Output Directory\tCtrl+D"), sep, item(kIdSaveResource, "&Save Resource\tCtrl+S"),
        check(kCmdProtected, "Protected Resource\tAlt+P"), item(kCmdReset, "&Reset\tCtrl+F5"),
        item(kCmdInitialize, "&Initialize\tShift+F5"), sep, item(kIdClose, "E&xit\tAlt+F4"), sep}},
      {"Out&put",
       {check(kCmdOutputZqr, "ZQR"), check(kCmdOutputXml, "XML"), check(kCmdOutputFbx, "FBX"), sep,
        check(40025, "PlayStation2\tAlt+1"), check(40026, "GAMECUBE\tAlt+2"),
        check(40027, "DirectX Generation1.1\tAlt+3"), check(40036, "Torveline\tAlt+4"),
        check(kCmdOutputMq12, "MQ12 Model\tAlt+5"), check(40039, "PSP\tAlt+6"), check(40040, "Xbox360\tAlt+7"),
        check(40045, "DirectX Generation2.0\tAlt+8"), check(40042, "PlayStation3\tAlt+9"),
        check(40046, "OpenGL ES 1.1\tAlt+0")}},
      {"&Tool",
       {check(kCmdAutoResName, "Auto Res Name"), check(kCmdAutoDirName, "Auto Dir Name"),
        check(kCmdOutputAddPath, "Output Add Path"), sep, check(kCmdReadCache, "Read Chache ZQR File"),
        check(kCmdMeasureTime, "Measure Convert Time"), sep, item(kCmdCustomize, "User &Customize\tCtrl+U")}},
      {"&Window",
       {check(40001, "Object\tF5"), check(40009, "Material\tF6"), check(40003, "Texture\tF7"),
        check(40002, "Node Motion\tF8"), check(40023, "Material Motion\tF9"), check(40010, "Morph\tF10"),
        check(40021, "Camera Motion\tF11"), check(40037, "Light Motion\tF12"), sep,
        check(kCmdRotationEpsilon, "Node Name Rotation Epsilon"), check(kCmdExportLog, "Export Log\tCtrl+L"),
        check(kCmdTest, "Test"), sep, check(kCmdAutoMove, "Auto Window Move"),
        check(kCmdHideMove, "Auto Hide Window Move"), check(kCmdTabLink, "Output Tab Link"),
        check(kCmdTabNextKey, "Include Tab Next Key")}},
      {"&Version", {item(kCmdVersion, "&Version")}},
  };
}

}  // namespace

std::vector<kxgui::Accelerator> DialogAccelerators() {
  using kxgui::kAlt, kxgui::kCtrl, kxgui::kShift, kxgui::kKeyF1;
  // Function keys count from F1, so kKeyF1 + 4 is F5. Some keys send the id of the window's button
  // where the menu sends its own command, as Ctrl+O does with kIdSelectSource against
  // kCmdOpenSource; Command handles both ids in one case, and the pairs must stay together there.
  std::vector<kxgui::Accelerator> t = {
      {kAlt, '1', 40025}, {kAlt, '2', 40026}, {kAlt, '3', 40027}, {kAlt, '4', 40036}, {kAlt, '5', 40038},
      {kAlt, '6', 40039}, {kAlt, '7', 40040}, {kAlt, '8', 40045}, {kAlt, '9', 40042}, {kAlt, '0', 40046},
      {kCtrl, 'A', kCmdSelectAll}, {kCtrl, 'D', kIdSelectOutputDir}, {kCtrl, 'L', kCmdExportLog},
      {kCtrl, 'O', kIdSelectSource}, {kAlt, 'P', kCmdProtected}, {kCtrl, 'R', kIdSelectResource},
      {kCtrl, 'S', kIdSaveResource}, {kCtrl, 'U', kCmdCustomize}, {0, kxgui::kKeyEscape, kCmdEscape},
      {0, kKeyF1, kCmdVersion}, {0, kKeyF1 + 4, 40001}, {kCtrl, kKeyF1 + 4, kCmdReset},
      {kShift, kKeyF1 + 4, kCmdInitialize}, {0, kKeyF1 + 5, 40009}, {0, kKeyF1 + 6, 40003},
      {0, kKeyF1 + 7, 40002}, {0, kKeyF1 + 8, 40023}, {0, kKeyF1 + 9, 40010}, {0, kKeyF1 + 10, 40021},
      {0, kKeyF1 + 11, 40037}, {kCtrl, kxgui::kKeyTab, kCmdNextWindow},
      {kCtrl | kShift, kxgui::kKeyTab, kCmdPreviousWindow},
  };
  return t;
}

namespace {

// The three path rows start at 86 and take 30 each, and the entry row covers 180 to 204, so the
// option fields begin 10 below it. Moving a band above means changing this number too.
constexpr int kFieldsTop = 214;
constexpr int kWidth = 1024;

// Searches the target rows for the command and gives -1 when it is no target. Callers test for row
// >= 0 before they use the answer as an index.
int TargetRowOfCommand(int command) {
  for (int row = 0; row < kTargetCount; ++row)
    if (GetTargetRow(row).command == command) return row;
  return -1;
}

// Uncaptioned groups that hold the window's bands together in its grid.
enum Band : int { kWindowBar = 2100, kOutputBar, kPathBand, kEntryBand, kFieldBand, kButtonBand };

kxgui::WindowSpec MainWindowSpec() {
  kxgui::WindowSpec spec;
  spec.title = "ZQR to KX GUI";
  spec.grid = true;
  auto& c = spec.controls;
  // Puts a control in a band: the cell counts rows and columns inside that band, not in the
  // window. The control is a copy, so the caller's braces can leave group and cell unset.
  auto in = [&c](int band, kxgui::ControlSpec control, int row, int column, int columnSpan = 1) {
    control.group = band;
    control.cell = {row, column, 1, columnSpan};
    c.push_back(std::move(control));
  };
  // A band is itself a control, placed in column 0 of the window's own grid. Its id is what the
  // controls inside name as their group.
  auto band = [&c](int id, int row) {
    kxgui::ControlSpec b{id, ControlKind::Group, ""};
    b.cell = {row, 0};
    c.push_back(std::move(b));
  };
  spec.images = ToolbarImages();
  band(kWindowBar, 0);
  for (size_t i = 0; i < std::size(kWindowButtons); ++i) {
    const ToolButton& b = kWindowButtons[i];
    const int x = 4 + int(i) * kToolStep;
    // Version opens a dialog and has no state to show, so it is a plain button; the others stay
    // pressed while their window is shown.
    const ControlKind kind = b.command == kCmdVersion ? ControlKind::ToolButton : ControlKind::ToolCheck;
    in(kWindowBar, {b.command, kind, "", {x, 2, x + 36, 38}, false, false, b.image, b.tip}, 0, int(i));
  }
  band(kOutputBar, 1);
  for (size_t i = 0; i < std::size(kOutputButtons); ++i) {
    const ToolButton& b = kOutputButtons[i];
    const int x = 4 + int(i) * kToolStep;
    int image = b.image;
    // The first picture follows the row's mark at this moment. Later the tick changes the picture
    // only together with the mark, so the two must agree from the start.
    if (const int row = TargetRowOfCommand(b.command); row >= 0)
      image = GetTargetRow(row).available ? GetTargetRow(row).imageAvailable : GetTargetRow(row).imageUnavailable;
    in(kOutputBar, {b.command, ControlKind::ToolCheck, "", {x, 44, x + 36, 80}, false, false, image, b.tip}, 0,
       int(i));
  }
  struct PathRow {
    int label, button, edit, select;
    const char* text;
  };
  const PathRow rows[] = {{kIdSourceLabel, kIdOpenSource, kIdSource, kIdSelectSource, "Source &File :"},
                          {kIdResourceLabel, kIdOpenResource, kIdResource, kIdSelectResource, "Resource File :"},
                          {kIdOutputDirLabel, kIdOpenOutputDir, kIdOutputDir, kIdSelectOutputDir, "Output Dir :"}};
  band(kPathBand, 2);
  int y = 86, row = 0;
  for (const PathRow& r : rows) {
    // The label and the button that takes its place share one cell.
    in(kPathBand, {r.label, ControlKind::Label, r.text, {8, y + 3, 104, y + 21}}, row, 0);
    // CreateMainWindow hides this button at the start; UpdateLabelButtons then swaps it with the
    // label as the pointer passes over.
    in(kPathBand, {r.button, ControlKind::Button, r.text, {8, y, 104, y + 24}}, row, 0);
    in(kPathBand, {r.edit, ControlKind::Edit, "", {108, y, 708, y + 24}, true}, row, 1);
    in(kPathBand, {r.select, ControlKind::Button, "Select", {712, y, 792, y + 24}}, row, 2);
    y += 30;
    ++row;
  }
  y = 180;
  band(kEntryBand, 3);
  in(kEntryBand, {kIdAll, ControlKind::Check, "All", {8, y, 60, y + 24}}, 0, 0);
  in(kEntryBand, {2001, ControlKind::Label, "Entry :", {64, y + 3, 120, y + 21}}, 0, 1);
  in(kEntryBand, {kIdPrev, ControlKind::Button, "Prev", {124, y, 184, y + 24}}, 0, 2);
  in(kEntryBand, {kIdEntryList, ControlKind::ComboEdit, "", {188, y, 460, y + 24}}, 0, 3);
  in(kEntryBand, {kIdNext, ControlKind::Button, "Next", {464, y, 524, y + 24}}, 0, 4);
  in(kEntryBand, {kIdDel, ControlKind::Button, "Del", {528, y, 588, y + 24}}, 0, 5);
  in(kEntryBand, {kIdAdd, ControlKind::Button, "Add", {592, y, 652, y + 24}}, 0, 6);
  band(kFieldBand, 4);
  // MainWindowFieldControls fills in both sizes as it builds the controls, so the width and the
  // button band can be worked out only after this loop.
  int fieldsWidth = 0, fieldsHeight = 0;
  for (kxgui::ControlSpec& f : MainWindowFieldControls(kFieldsTop, kFieldBand, &fieldsWidth, &fieldsHeight))
    c.push_back(std::move(f));
  // Wide fields widen the window, and the right-hand buttons follow because they are measured from
  // the right edge. At width 1024 Preview spans 676 to 786, Apply 792 to 902 and Close 908 to
  // 1016.
  const int width = std::max(kWidth, fieldsWidth);
  y = kFieldsTop + fieldsHeight;
  band(kButtonBand, 5);
  in(kButtonBand, {kIdSaveResource, ControlKind::Button, "Save Resouce", {8, y, 128, y + 28}}, 0, 0);
  in(kButtonBand, {kIdPreview, ControlKind::Button, "Pre&view", {width - 348, y, width - 238, y + 28}}, 0, 1);
  in(kButtonBand, {kIdApply, ControlKind::DefaultButton, "&Apply", {width - 232, y, width - 122, y + 28}}, 0, 2);
  in(kButtonBand, {kIdClose, ControlKind::Button, "Close", {width - 116, y, width - 8, y + 28}}, 0, 3);
  spec.width = width;
  // The buttons are 28 high, which leaves a margin of 12 below them.
  spec.height = y + 40;
  spec.menus = MainMenus();
  return spec;
}

// The kinds that may go into the source field. SourceChanged and DropFiles both ask here, so a
// kind added here is accepted by typing and by dropping.
bool IsSceneKind(FileKind kind) {
  return kind == kKindScene || kind == kKindXmlScene || kind == kKindFbx || kind == kKindAnimation;
}

// The sink for messages, installed by the constructor. With no front end alive the text is
// dropped.
void ReportToWindow(const std::string& prefix, const char* text) {
  if (DialogFrontEnd* d = DialogFrontEnd::Current()) {
    d->ShowErrorWindow(true);
    d->AppendErrorText(prefix, text);
  }
}

// The files a row's tick answer depends on: the library and the viewer with
// their folders (a folder's time changes when a file comes or goes).
std::string TickKey(int row) {
  std::string key;
  auto add = [&key](const std::string& path) {
    struct stat st {};
    // The path goes in even when the file does not exist, so a changed setting changes the key.
    // The zero byte cannot occur in a path and keeps the path apart from the numbers after it.
    key += path;
    key += '\0';
    // A missing file adds no numbers. When it appears, its device, inode, size and time join the
    // key, which then differs from the one remembered; a file replaced by another is noticed the
    // same way.
    if (::stat(path.c_str(), &st) == 0) {
      key += std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
             std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
    }
    key += '\n';
  };
  const std::string library = TargetLibraryPath(row);
  add(library);
  add(kxplat::DirName(library));
  // The setting is turned into a native path first, since stat and JoinPath work on the path as
  // this system writes it.
  const std::string viewerFolder = kxplat::ToNativePath(gSearchViewerDllPath);
  add(viewerFolder);
  add(kxplat::JoinPath(viewerFolder, GetLibrarySettings(row).viewerDllName + ".so"));
  return key;
}

bool ProbeFbxLibrary() {
  const std::string folder = GetProgramFolder();
  // Looks beside the program first, then in the folder above it. The first path is made by plain
  // joining, so GetProgramFolder has to end in a slash.
  for (const std::string& path : {folder + "ZqrToFBX.so", MakeAbsolutePath("../ZqrToFBX.so", folder)}) {
    kxplat::Module m;
    // Being loadable is the test, not merely being there: a file that exists but cannot be loaded
    // counts as missing.
    if (m.Load(path)) return true;
  }
  return false;
}

// The entries of the list, the current one chosen; the resource's names
// (CP932) as the windows show text.
void ShowEntryList(kxgui::Window& w, const KxrOptions* list) {
  // Callers set loading_ around this, because refilling the list and setting its text may raise
  // the same notifications as a user's choice. An empty list leaves the box without items.
  w.ClearItems(kIdEntryList);
  for (int i = 0; i < list->count; ++i) w.AppendItem(kIdEntryList, ShownEntryName(list->entries[i].name));
  if (list->count > 0) {
    w.SetSelection(kIdEntryList, list->current);
    w.SetText(kIdEntryList, ShownEntryName(list->entries[list->current].name));
  }
}

}  // namespace

std::string MainWindowCaption() {
  return std::string(kExporterTool) + " Version " + kExporterVersion + " (KXR " + kKxrVersion + ")";
}

// Null before the front end is built and after it is destroyed; callers have to test for it.
DialogFrontEnd* DialogFrontEnd::Current() { return gCurrent; }

DialogFrontEnd::DialogFrontEnd(kxgui::Gui& gui) : gui_(gui) {
  // Set before anything else, so that code run while the windows are being created can already
  // find the front end.
  gCurrent = this;
  static const char* const kCaptions[kWindowCount] = {
      "main window",          "Object Setting",          "Material Setting", "Texture Setting",
      "User Map Setting",     "Motion Setting",          "Node Name Rotation Epsilon",
      "Material Motion Setting", "Morph Setting",        "Camera Motion Setting", "Light Motion Setting",
      "Test",                 "Export Log"};
  static const int kDialogs[kWindowCount] = {101, 118, 110, 106, 143, 104, 144, 116, 111, 113, 142, 117, 112};
  // The command that shows or hides the window of the same row. The three tables go by row number,
  // so a new window needs an entry at the same place in all of them. Row 0, the main window, has
  // no such command.
  static const int kCommands[kWindowCount] = {0,     40001, 40009, 40003, 1235,  40002, 115,
                                              40023, 40010, 40021, 40037, 40032, 40031};
  for (int r = 0; r < kWindowCount; ++r) {
    rows_[r].dialog = kDialogs[r];
    rows_[r].caption = kCaptions[r];
    rows_[r].command = kCommands[r];
  }
  zqSysInitSystem();
  SetConvertingRow(kNoTarget);
  // From here on a message can open the error window, and the destructor takes the sink away first
  // for the same reason.
  SetMessageWindowSink(&ReportToWindow);
  CreateMainWindow();
  CreateSettingDialogs();
  CreateExportLog();
  // Showing a window in the state it already has changes nothing on screen but lets its show
  // function bring the menu mark and toolbar button into line.
  for (const WindowRow& r : rows_)
    if (r.window && r.show && r.isShown) r.show(r.isShown());
  // Run once by hand so that buttons and Preview are right before the window appears, not a second
  // later with the first timer event.
  LibraryAvailabilityTick();
  main_->StartTimer(kTickTimer, 1000);
  CreateOutputStatus();
  main_->ShowWindow(true);
  main_->Activate();
  // The starting point for MainMoved, which works out distances from it. Taken last, after the
  // window has its final place.
  keptRect_ = main_->GetRect();
}

DialogFrontEnd::~DialogFrontEnd() {
  SetMessageWindowSink(nullptr);
  // Exit has already released the scene and closed the system; doing it again here would release
  // them twice. This branch serves a front end destroyed without Exit.
  if (!exited_) {
    if (sceneHeld_) zqDeleteHandle(&scene_);
    zqSysExitSystem();
  }
  gCurrent = nullptr;
}

void DialogFrontEnd::CreateSettingDialogs() {
  // Row 0 is the main window and kExportLogRow is made by CreateExportLog, so the loop covers the
  // rows between.
  for (int r = 1; r < kExportLogRow; ++r) {
    settings_[r] = std::make_unique<SettingDialog>(*this, gui_, r);
    // The functions below capture this plain pointer. They stay valid because settings_ owns the
    // dialog; replacing an entry of settings_ means setting the row's functions again.
    SettingDialog* d = settings_[r].get();
    WindowRow& row = rows_[r];
    row.window = &d->Win();
    row.load = [d] { d->Load(); };
    row.store = [d] { d->Store(); };
    row.show = [d](bool shown) { d->Show(shown); };
    row.isShown = [d] { return d->IsShown(); };
    row.destroy = [d] { d->Destroy(); };
  }
}

void DialogFrontEnd::CreateMainWindow() {
  main_ = gui_.CreateWindow(MainWindowSpec());
  // The main row gets a window, load and store but no show, isShown or destroy. The loops over
  // rows_ test for each function, and that is how they pass over the main window.
  rows_[kMainRow].window = main_.get();
  rows_[kMainRow].load = [this] { LoadMain(); };
  rows_[kMainRow].store = [this] { StoreMain(); };
  main_->SetHandler([this](const kxgui::Notification& n) { OnMain(n); });
  main_->SetAccelerators(DialogAccelerators());
  main_->AcceptFiles(true);

  // The "MainDialog" switches and history.
  const auto& keys = MainDialogSwitches();
  // Keys and commands are paired by position alone, here and in WriteMainDialogSettings. The two
  // lists need the same order, and kSwitchCommands at least as many entries as there are keys.
  for (size_t i = 0; i < keys.size(); ++i) switches_.emplace_back(kSwitchCommands[i], ReadMainSwitch(keys[i].key) != 0);
  for (int i = 0; i < kHistorySize; ++i) {
    const std::string key = "History[" + std::to_string(i) + "]";
    history_[i] = ReadSettingText("MainDialog", key.c_str(), "", 4096);
  }
  // The switches were filled directly and not through SetSwitch, so the two that also act outside
  // this class are passed on by hand.
  SetProtectedMode(Switch(kCmdProtected));
  SetOutputAddPathSwitch(Switch(kCmdOutputAddPath));
  static const std::pair<int, const char*> kEnumCombos[] = {
      {1003, "outputFileType"},      {1175, "sortSiblingNodeType"},      {1112, "nodeNameListSortType"},
      {1113, "matNameListSortType"}, {1114, "morphTgtNameListSortType"}, {1083, "vertexFormat"},
      {1076, "motionRepeatType"},    {1092, "nodeUserDataMotIntp"},      {1093, "lightFileType"},
      {1091, "cameraFileType"}};
  for (const auto& [id, field] : kEnumCombos) FillEnumCombo(*main_, field, id);
  // Typed texts hold 255 characters; path fields keep any path whole.
  for (int id : {1031, 1032, 1177}) main_->SetMaxLength(id, 255);
  for (const auto& [command, on] : switches_) {
    if (main_->HasMenuItem(command)) main_->CheckMenuItem(command, on);
    for (const ToolButton& b : kOutputButtons)
      if (b.command == command) main_->SetChecked(command, on);
  }
  // The tick changes a target's button and item only when its mark changes.
  for (int row = 0; row < kTargetCount; ++row) {
    // Menu item and button start from the row's present mark, as the tick leaves them alone while
    // the mark stays the same.
    main_->Enable(GetTargetRow(row).command, GetTargetRow(row).available != 0);
    main_->EnableMenuItem(GetTargetRow(row).command, GetTargetRow(row).available != 0);
  }
  main_->SetTitle(MainWindowCaption());
  LoadMain();
  // The items go, but their switches stay in switches_ and are written back at Exit. HasMenuItem
  // guards the later marks, so setting such a switch still works.
  main_->RemoveMenuItem(kCmdTest);
  main_->RemoveMenuItem(kCmdOutputMq12);
  BuildHistoryMenu();
  const kxgui::Rect size = main_->GetRect();
  // Resets the position and keeps the size the window has given itself.
  main_->SetRect({0, 0, size.Width(), size.Height()});
  RestoreWindowPos(*main_, nullptr, "MainDialog");
  // At the start the pointer counts as outside, so the labels show and the buttons in the same
  // cells are hidden. The cast only marks the label as used.
  for (auto [label, button] : {std::pair{kIdSourceLabel, kIdOpenSource}, {kIdResourceLabel, kIdOpenResource},
                               {kIdOutputDirLabel, kIdOpenOutputDir}})
    main_->Show(button, false), (void)label;
}

// A command that is not in the table reads as off.
bool DialogFrontEnd::Switch(int command) const {
  for (const auto& [c, on] : switches_)
    if (c == command) return on;
  return false;
}

// The one place that changes a switch after the start: value, menu mark, toolbar button and the
// two outside settings move together. Writing to switches_ directly would leave them apart.
void DialogFrontEnd::SetSwitch(int command, bool on) {
  for (auto& [c, value] : switches_)
    if (c == command) value = on;
  if (main_->HasMenuItem(command)) main_->CheckMenuItem(command, on);
  for (const ToolButton& b : kOutputButtons)
    if (b.command == command) main_->SetChecked(command, on);
  if (command == kCmdProtected) SetProtectedMode(on);
  if (command == kCmdOutputAddPath) SetOutputAddPathSwitch(on);
}

// A target whose library is missing counts as off even while its button is pressed. The button
// keeps its state, so the target is on again once the library returns.
bool DialogFrontEnd::IsTargetOn(int row) const {
  const TargetRow& r = GetTargetRow(row);
  return r.available && main_->IsChecked(r.command);
}

// A preview takes the current entry alone, even with All ticked.
bool DialogFrontEnd::IsAllEntriesMode(bool preview) const { return main_->IsChecked(kIdAll) && !preview; }

// Moves what the windows show into the options of the current entry. It has to run before another
// entry becomes current, or the edits would be lost or land in the wrong entry; LoadAll then shows
// the new one.
void DialogFrontEnd::StoreAll() {
  for (WindowRow& r : rows_)
    if (r.window && r.store) r.store();
}

void DialogFrontEnd::LoadAll() {
  for (WindowRow& r : rows_)
    if (r.window && r.load) r.load();
}

void DialogFrontEnd::LoadMain() {
  kxgui::Window& w = *main_;
  // While this is set, OnMain ignores text and selection changes. Without it, filling the fields
  // would act like typing and could load a resource or change folder in the middle of the load.
  loading_ = true;
  const KxrOptions* list = GetCurrentTargetList();
  ShowEntryList(w, list);
  SetEntryButtons();
  LoadMainWindowFields(w);
  loading_ = false;
}

void DialogFrontEnd::StoreMain() { StoreMainWindowFields(*main_); }

void DialogFrontEnd::SetEntryButtons() {
  const KxrOptions* list = GetTargetList(0);
  const struct {
    int id;
    // With three entries and the last one current (current 2, count 3), Prev and Del are on and
    // Next is off. A single entry cannot be deleted, so the list never becomes empty this way.
    bool on;
  } buttons[] = {{kIdPrev, list->current > 0}, {kIdNext, list->current < list->count - 1}, {kIdDel, list->count > 1}};
  for (const auto& b : buttons) {
    // A button about to be disabled must not keep the keyboard focus, or keys would go nowhere.
    // Focus moves to the list and Apply becomes the default button again.
    if (!b.on && main_->GetFocus() == b.id) {
      main_->SetFocus(kIdEntryList);
      main_->SetDefaultButton(kIdApply);
    }
    main_->Enable(b.id, b.on);
  }
}

// ---- commands ----------------------------------------------------------------

void DialogFrontEnd::OnMain(const kxgui::Notification& n) {
  using kxgui::Event;
  switch (n.event) {
    case Event::Clicked:
      // An output toolbar button has flipped itself; its switch follows.
      for (const ToolButton& b : kOutputButtons)
        if (b.command == n.id) {
          // The button holds the new state already, so it is copied and not inverted; sending this
          // click through Command would flip it back.
          SetSwitch(n.id, main_->IsChecked(n.id));
          const int row = TargetRowOfCommand(n.id);
          // The outputs without a target row, such as ZQR, give -1 and have no tab to select.
          if (row >= 0 && main_->IsChecked(n.id) && Switch(kCmdTabLink)) TargetTabHost::SelectAll(row);
          return;
        }
      // A window button has flipped itself too; the window's show function
      // sets it back to what is shown.
      Command(n.id);
      break;
    case Event::Command: Command(n.id); break;
    case Event::TextChanged:
      if (loading_) break;
      if (n.id == kIdSource) SourceChanged();
      if (n.id == kIdResource) ResourceChanged();
      // The filter runs only while the user is in the field, not when the program changes the
      // text.
      if (n.id == 1031 && main_->GetFocus() == 1031) FilterNumberEdit(*main_, 1031, true, gui_);
      break;
    case Event::SelectionChanged:
      if (n.id == kIdEntryList && !loading_) {
        const int chosen = main_->GetSelection(kIdEntryList);
        const KxrOptions* list = GetCurrentTargetList();
        if (chosen < 0 || chosen >= list->count) break;
        // The name is copied before StoreAll, so the choice does not hang on memory in the list
        // while the windows write to it.
        const std::string name = list->entries[chosen].name;
        StoreAll();
        SelectEntryByName(name.c_str());
        LoadAll();
      }
      break;
    case Event::FocusLost:
      // A typed name takes effect when the box loses focus, not at each key, so half-typed names
      // are never stored.
      if (n.id == kIdEntryList && !loading_) RenameCurrentEntry();
      break;
    case Event::FilesDropped: DropFiles(n.files, n.id); break;
    case Event::Moved: MainMoved(); break;
    case Event::MouseMoved: UpdateLabelButtons(n.x, n.y); break;
    case Event::Activated:
    // The point -1, -1 lies outside the labels, so the buttons turn back into labels when the
    // window gains or loses activation.
    case Event::Deactivated: UpdateLabelButtons(-1, -1); break;
    case Event::AppActivated: RaiseOtherWindows(main_.get()); break;
    case Event::Timer:
      if (n.id == kTickTimer) LibraryAvailabilityTick();
      break;
    case Event::Close: Exit(); break;
    default: break;
  }
}

void DialogFrontEnd::Command(int id) {
  // Exit frees the option lists, so a command still arriving afterwards must not touch them.
  if (exited_) return;
  // The order matters: targets first, then history, then windows, and last the fixed commands. An
  // id caught by an earlier test never reaches the switch below.
  if (int row = TargetRowOfCommand(id); row >= 0) return ToggleTargetOutput(row);
  if (id >= kCmdHistoryFirst && id < kCmdHistoryFirst + kHistorySize) {
    // Copied, because the text change that follows may go on to alter the history.
    const std::string path = history_[id - kCmdHistoryFirst];
    if (!path.empty()) main_->SetText(kIdSource, path);
    return;
  }
  // The window is shown if hidden and hidden if shown. The test for show and isShown leaves out
  // the main window and rows that were never created.
  for (const WindowRow& r : rows_)
    if (r.command == id && r.window && r.show && r.isShown) return r.show(!r.isShown());
  switch (id) {
    case kIdApply: return ConvertInDialogs(0);
    case kIdPreview: return ConvertInDialogs(1);
    case kIdClose: return Exit();
    case kIdSelectSource:
    case kCmdOpenSource: return ChooseFileInto(0, kIdSource);
    case kIdSelectResource:
    case kCmdOpenResource: return ChooseFileInto(1, kIdResource);
    case kIdSelectOutputDir:
    case kCmdOutputDirectory: return ChooseFolderIntoEdit(kIdSource, kIdOutputDir, "出力ファイル格納先：");
    case kIdOpenSource:
    case kIdOpenResource:
    case kIdOpenOutputDir: return OpenInShell(id);
    case kIdSaveResource: return SaveResource();
    case kCmdReset: {
      const std::string path = main_->GetText(kIdResource);
      if (GetFileKind(path) == kKindOptionResource && IsRegularFile(path)) return ResourceChanged();
      return LoadResource(path);
    }
    case kCmdInitialize: {
      // The output folder outlives Initialize: it is read before the defaults replace the fields
      // and put back after them.
      const std::string dir = main_->GetText(kIdOutputDir);
      LoadResource("default");
      // The defaults are what the next save stores, over what the file holds.
      ReplaceOnNextSave();
      main_->SetText(kIdOutputDir, dir);
      return;
    }
    case kIdPrev:
      // Store, move, load: the edits belong to the entry being left, so they are saved before the
      // current entry changes.
      StoreAll();
      SelectPreviousEntry();
      return LoadAll();
    case kIdNext:
      StoreAll();
      SelectNextEntry();
      return LoadAll();
    case kIdDel: {
      const int chosen = main_->GetSelection(kIdEntryList);
      const KxrOptions* list = GetCurrentTargetList();
      // A typed text that matches no item leaves no selection, and then nothing is deleted. There
      // is no StoreAll before this, as the edits belong to the entry that goes.
      if (chosen < 0 || chosen >= list->count) return;
      const std::string name = list->entries[chosen].name;
      DeleteEntryByName(name.c_str());
      return LoadAll();
    }
    case kIdAdd: {
      int noted[kTargetCount];
      // Each target has its own list and its own current index. They are noted now because
      // SelectOrAddEntry changes them, and the new entry is to start as a copy of the one shown
      // before.
      for (int row = 0; row < kTargetCount; ++row) noted[row] = GetTargetList(row)->current;
      StoreAll();
      SelectOrAddEntry("New Entry");
      for (int row = 0; row < kTargetCount; ++row) {
        KxrOptions* list = GetTargetList(row);
        KXRConvertOptions* to = GetTargetOptions(row);
        // Skips a target whose noted index no longer fits its list or that has no options to fill.
        if (noted[row] < 0 || noted[row] >= list->count || !to) continue;
        const void* from = list->entries[noted[row]].data;
        // If "New Entry" was already the current one, both pointers can be the same, and memcpy
        // must not be given overlapping memory.
        if (from != to) std::memcpy(to, from, sizeof(KXRConvertOptions));
      }
      return LoadAll();
    }
    case kCmdProtected:
    case kCmdAutoResName:
    case kCmdAutoDirName:
    case kCmdOutputAddPath:
    case kCmdTabLink:
    case kCmdTabNextKey:
    case kCmdReadCache:
    case kCmdMeasureTime:
    case kCmdAutoMove:
    case kCmdHideMove:
    case kCmdOutputZqr:
    case kCmdOutputXml:
    // Menu and key commands arrive with the switch still in its old state, so it is inverted here;
    // a click on a toolbar button takes its own path in OnMain.
    case kCmdOutputFbx: return SetSwitch(id, !Switch(id));
    case kCmdCustomize: return RunUserCustomize();
    case kCmdVersion: return RunVersionDialog(gui_);
    case kCmdNextWindow: return CycleWindowNext(kMainRow);
    case kCmdPreviousWindow: return CycleWindowPrevious(kMainRow);
    default: break;
  }
  // Check boxes of the option fields.
  ApplyMainWindowEnabling(*main_, id);
}

void DialogFrontEnd::ToggleTargetOutput(int row) {
  const int command = GetTargetRow(row).command;
  // The way in from the menu and the Alt keys. Turning a target on with Output Tab Link set also
  // brings its tab to the front in the tabbed windows; turning it off leaves the tabs alone.
  const bool on = !Switch(command);
  SetSwitch(command, on);
  if (on && Switch(kCmdTabLink)) TargetTabHost::SelectAll(row);
}

void DialogFrontEnd::SourceChanged() {
  const std::string source = main_->GetText(kIdSource);
  // This runs at every change of the text, so a path still being typed is ignored until it names
  // an existing scene file.
  if (!IsRegularFile(source) || !IsSceneKind(GetFileKind(source))) return;
  const std::string folder = GetDirectoryPart(source);
  // Relative paths now start from the folder of the source file.
  if (::chdir(folder.c_str()) != 0) { /* the folder stays as it was */ }
  if (Switch(kCmdAutoDirName)) {
    main_->SetText(kIdOutputDir, folder);
    main_->SetTextSelection(kIdOutputDir, 0, -1);
  }
  if (Switch(kCmdAutoResName)) {
    // For /work/a.zqb the resource becomes /work/a.kxr. The change of text reaches
    // ResourceChanged, which loads the resource if that file exists.
    main_->SetText(kIdResource, ReplaceExtensionPart(source, ".kxr"));
    main_->SetTextSelection(kIdResource, 0, -1);
  }
  main_->SetTextSelection(kIdSource, 0, -1);
}

void DialogFrontEnd::ResourceChanged() {
  const std::string path = main_->GetText(kIdResource);
  // An unfinished path, another kind of file or a missing file leaves the options as they are.
  if (GetFileKind(path) != kKindOptionResource || !IsRegularFile(path)) return;
  LoadResource(path);
}

void DialogFrontEnd::RenameCurrentEntry() {
  KxrOptions* list = GetCurrentTargetList();
  if (list->count == 0) return;
  const std::string typed = main_->GetText(kIdEntryList);
  // Points into the entry itself, so the rename below is made in place.
  char* name = list->entries[list->current].name;
  // Leaving the box without a change ends here, with no warning and no refill.
  if (typed == ShownEntryName(name)) return;
  std::string why;
  const std::optional<std::string> text = EntryNameText(typed, &why);
  // The option resource stores names in quotes, with no escape.
  if (typed.empty() || typed.find('"') != std::string::npos) {
    gui_.Beep(kxplat::MB_ICONWARNING);
  } else if (!text) {
    gui_.MessageBox(main_.get(), "The entry name \"" + typed + "\" " + why + ": an option resource cannot hold it.",
                    "Entry", kxplat::MB_OK | kxplat::MB_ICONWARNING);
  } else {
    // Clearing the whole field removes the tail of a longer old name and leaves zeros after the
    // new one. The copy has no length check of its own: it relies on EntryNameText to refuse a
    // text that does not fit.
    std::memset(name, 0, KXR_NAME_SIZE);
    std::memcpy(name, text->data(), text->size());
  }
  // Runs after a refused name too and puts the stored one back in the box. loading_ keeps the
  // refill from counting as a choice by the user.
  loading_ = true;
  ShowEntryList(*main_, list);
  loading_ = false;
}

void DialogFrontEnd::SaveResource() {
  // The fields go into the options before the question is asked, so answering No keeps the edits
  // in memory and writes no file.
  StoreAll();
  const bool wasProtected = GetProtectedMode();
  if (wasProtected) {
    const int answer = gui_.MessageBox(main_.get(), "Do you want to save the kxr file?", "Protected kxr mode.",
                                       kxplat::MB_YESNO | kxplat::MB_ICONWARNING);
    if (answer != kxplat::IDYES) return main_->SetFocus(kIdResource);
    // Lifted for this one save and restored below, also when the save fails. SetSwitch is not
    // used, so the menu mark and the stored switch stay as they were.
    SetProtectedMode(false);
  }
  if (!SaveOptionResource()) main_->SetFocus(kIdResource);
  SetProtectedMode(wasProtected);
}

// ---- choosers and the shell ------------------------------------------------------

void DialogFrontEnd::ChooseFileInto(int kind, int id) {
  std::vector<kxgui::FileFilter> filters;
  if (kind == 0)
    filters.push_back({Cp932("ZQRファイル (*.zqa, *.zqb)"), "*.zqa;*.zqb"});
  else
    filters.push_back({Cp932("KXリソースファイル (*.kxr)"), "*.kxr"});
  filters.push_back({Cp932("すべてのファイル (*.*)"), "*.*"});
  std::string path = main_->GetText(id);
  // The present text is what the chooser starts from; the field changes only if the user accepts.
  if (gui_.ChooseFile(main_.get(), filters, kind == 0 ? "zqa" : "kxr", path)) main_->SetText(id, path);
}

void DialogFrontEnd::ChooseFolderIntoEdit(int baseId, int id, const char* title) {
  // Without a base field the program's own path is the base.
  const std::string base = baseId ? main_->GetText(baseId) : GetProgramPath();
  const std::string text = main_->GetText(id);
  // A leading slash, a backslash or a drive such as C: makes the path absolute. An empty field is
  // not relative either, so the chosen folder is then stored whole.
  const bool relative = !text.empty() && text[0] != '/' && text[0] != '\\' && !(text.size() > 1 && text[1] == ':');
  std::string path = MakeAbsoluteToBase(text, base);
  if (!gui_.ChooseFolder(main_.get(), Cp932(title), path)) return;
  if (relative) {
    std::string folder = GetDirectoryPart(base);
    // The slash keeps /work from matching /work2. With the base file /work/a.zqa and a relative
    // field, choosing /work/out stores "out", while /work2/out stays absolute.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Choosing the base folder itself would leave an empty text, so the full path is kept in that
    // case.
    if (path.rfind(folder, 0) == 0 && path.size() > folder.size()) path = path.substr(folder.size());
  }
  main_->SetText(id, path);
}

void DialogFrontEnd::OpenInShell(int button) {
  int field = kIdSource;
  std::string folder;
  if (button == kIdOpenOutputDir) {
    field = kIdOutputDir;
    // A relative output folder is taken from the source file's place, as ChooseFolderIntoEdit does
    // when it stores one.
    folder = MakeAbsoluteToBase(main_->GetText(kIdOutputDir), main_->GetText(kIdSource));
  } else {
    field = button == kIdOpenSource ? kIdSource : kIdResource;
    folder = GetDirectoryPart(main_->GetText(field));
  }
  kxgui::OpenFolderInShell(kxplat::ToNativePath(folder));
  main_->SetFocus(field);
}

void DialogFrontEnd::UpdateLabelButtons(int x, int y) {
  for (auto [label, button] : {std::pair{kIdSourceLabel, kIdOpenSource}, {kIdResourceLabel, kIdOpenResource},
                               {kIdOutputDirLabel, kIdOpenOutputDir}}) {
    // The label's rectangle decides even while the label is hidden, since the button stands in the
    // same cell. The edges count as inside.
    const kxgui::Rect r = main_->GetControlRect(label);
    const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    // Mouse moves come in great numbers; a pair already in the right state is left alone to avoid
    // needless redrawing.
    if (main_->IsShown(button) == inside && main_->IsShown(label) != inside) continue;
    main_->Show(label, !inside);
    main_->Show(button, inside);
  }
}

// ---- history and drops --------------------------------------------------------------

void DialogFrontEnd::UpdateHistory(const std::string& path) {
  // Finds the place that may be overwritten: the path's old position, the first empty one, or else
  // the last. With A, B, C stored, adding C again gives C, A, B; in a full list a new path pushes
  // out the oldest.
  int n = kHistorySize - 1;
  for (int i = 0; i < kHistorySize; ++i)
    if (history_[i] == path || history_[i].empty()) {
      n = i;
      break;
    }
  for (int i = n; i > 0; --i) history_[i] = history_[i - 1];
  history_[0] = path;
  BuildHistoryMenu();
}

void DialogFrontEnd::BuildHistoryMenu() {
  if (history_[0].empty()) return;
  // The old items go first, otherwise each update would add a second set with the same commands.
  for (int i = 0; i < kHistorySize; ++i)
    if (main_->HasMenuItem(kCmdHistoryFirst + i)) main_->RemoveMenuItem(kCmdHistoryFirst + i);
  for (int i = 0; i < kHistorySize && !history_[i].empty(); ++i) {
    std::string text = "&";
    // The number is the item's access key: entries one to nine get 1 to 9, and a tenth would get
    // 0.
    text.append(std::to_string((i + 1) % 10)).append(" ").append(history_[i]);
    main_->AppendMenuItem(0, {kCmdHistoryFirst + i, text});
  }
}

void DialogFrontEnd::WriteHistory() {
  for (int i = 0; i < kHistorySize; ++i) {
    const std::string key = "History[" + std::to_string(i) + "]";
    // Empty places are written too, so a shorter history leaves no old paths behind in the
    // settings.
    WriteSettingText("MainDialog", key.c_str(), history_[i].c_str());
  }
}

void DialogFrontEnd::WriteMainDialogSettings() {
  const auto& keys = MainDialogSwitches();
  for (size_t i = 0; i < keys.size(); ++i) WriteSettingInt("MainDialog", keys[i].key, Switch(kSwitchCommands[i]));
  WriteHistory();
}

void DialogFrontEnd::DropFiles(const std::vector<std::string>& files, int controlUnderPoint) {
  for (const std::string& path : files) {
    int field = 0;
    // The kind of file decides the field, wherever it was dropped. Files of other kinds go to the
    // path field under the pointer, and elsewhere they are ignored. Of several files for one
    // field, the last one stays.
    const FileKind kind = GetFileKind(path);
    if (IsSceneKind(kind)) field = kIdSource;
    else if (kind == kKindOptionResource) field = kIdResource;
    else if (kind == kKindFolder) field = kIdOutputDir;
    else if (controlUnderPoint == kIdSource || controlUnderPoint == kIdResource || controlUnderPoint == kIdOutputDir)
      field = controlUnderPoint;
    if (!field) continue;
    // The resource field reads the resource again as "&Reset" does.
    if (field == kIdResource && main_->GetText(kIdResource) == path) Command(kCmdReset);
    else main_->SetText(field, path);
    main_->SetTextSelection(field, 0, -1);
    main_->SetFocus(field);
  }
}

// ---- windows together ------------------------------------------------------------------

void DialogFrontEnd::MainMoved() {
  const kxgui::Rect now = main_->GetRect();
  if (!Switch(kCmdAutoMove) || now == keptRect_) {
    // Kept up to date even while Auto Window Move is off. Otherwise switching it on would make the
    // other windows jump by all the distance covered in between.
    keptRect_ = now;
    return;
  }
  // A move from (100, 50) to (130, 40) gives dx 30 and dy -10, and the other windows shift by the
  // same amounts, so the layout between them is kept.
  const int dx = now.left - keptRect_.left, dy = now.top - keptRect_.top;
  for (int r = 1; r < kWindowCount; ++r) {
    WindowRow& row = rows_[r];
    if (!row.window || !row.isShown) continue;
    // Hidden windows come along only with Auto Hide Window Move; otherwise they reappear where
    // they were left.
    if (!row.isShown() && !Switch(kCmdHideMove)) continue;
    kxgui::Rect rect = row.window->GetRect();
    rect.left += dx, rect.right += dx, rect.top += dy, rect.bottom += dy;
    row.window->SetRect(rect);
  }
  keptRect_ = now;
}

void DialogFrontEnd::RaiseOtherWindows(const kxgui::Window* active) {
  // The active window is left out so that it is not covered by the ones being raised.
  for (const WindowRow& r : rows_)
    if (r.window && r.window != active) r.window->Raise();
}

void DialogFrontEnd::CycleWindowNext(int row) {
  for (int k = 1; k < kWindowCount; ++k) {
    // Wraps past the last row to the main window: with 13 windows, row 11 tries 12, then 0, then
    // 1.
    const int r = (row + k) % kWindowCount;
    const WindowRow& w = rows_[r];
    if (r == row || !w.window) continue;
    // A window without isShown, such as the main one, counts as shown, so the round can always
    // stop there.
    if (!w.isShown || w.isShown()) return w.window->Activate();
  }
  main_->Activate();
}

void DialogFrontEnd::CycleWindowPrevious(int row) {
  for (int k = 1; k < kWindowCount; ++k) {
    // The count is added because % gives a negative result for a negative number in C++. From row
    // 0 with 13 windows the first try is (0 - 1 + 13) % 13 = 12.
    const int r = (row - k + kWindowCount) % kWindowCount;
    const WindowRow& w = rows_[r];
    if (r == row || !w.window) continue;
    if (!w.isShown || w.isShown()) return w.window->Activate();
  }
  main_->Activate();
}

// ---- the availability tick --------------------------------------------------------------

void DialogFrontEnd::LibraryAvailabilityTick() {
  bool canPreview = false;
  for (int row = 0; row < kTargetCount; ++row) {
    TargetRow& r = GetTargetRow(row);
    // Loading a library costs milliseconds: while none of the files it
    // depends on has changed, its last answers stand.
    TickMemo& memo = tickMemo_[row];
    std::string key = TickKey(row);
    // A library that is still bound is asked again each time even with the same files, because its
    // preview may have been closed since.
    if (!IsTargetLibraryBound(row) && key == memo.key) {
      if (memo.bound && memo.previewCheck == 1) canPreview = true;
      // The remembered answer can differ from the mark if other code has changed it; the controls
      // are then brought back to the memo.
      if (bool(r.available) != memo.bound) {
        main_->Enable(r.command, memo.bound);
        main_->SetControlImage(r.command, memo.bound ? r.imageAvailable : r.imageUnavailable);
        main_->EnableMenuItem(r.command, memo.bound);
        r.available = memo.bound;
      }
      continue;
    }
    // The memo starts as a failure under the new key. If binding fails, that answer stands until
    // the files change, and the load is not tried again every second.
    memo = {std::move(key), false, 0};
    if (!IsTargetLibraryBound(row)) ++libraryLoads_;
    BindTargetLibrary(row);
    if (!IsTargetLibraryBound(row)) {
      // Controls are touched only when the mark changes, here and further down, so a steady state
      // causes no redrawing.
      if (r.available) {
        main_->Enable(r.command, false);
        main_->SetControlImage(r.command, r.imageUnavailable);
        main_->EnableMenuItem(r.command, false);
        r.available = 0;
      }
      continue;
    }
    LibraryFunctions& fn = *r.fn;
    // The viewer's folder and name are handed over before previewCheck, whose answer the memo then
    // keeps.
    fn.setPreviewDllPath(gSearchViewerDllPath.c_str());
    fn.setPreviewDllName(GetLibrarySettings(row).viewerDllName.c_str());
    memo.bound = true;
    memo.previewCheck = fn.previewCheck();
    if (memo.previewCheck == 1) canPreview = true;
    // The library reports that its preview is no longer running, so the preview is closed and the
    // row forgets its viewer. This comes before the unbinding below, which depends on the row
    // being idle.
    if (r.previewViewer && fn.isPreview() == 0) {
      fn.previewExit();
      r.previewViewer = nullptr;
    }
    if (!r.available) {
      main_->Enable(r.command, true);
      main_->SetControlImage(r.command, r.imageAvailable);
      main_->EnableMenuItem(r.command, true);
      r.available = 1;
    }
    // Last for this row: fn must not be called once the library may have been released.
    UnbindTargetLibraryIfIdle(row);
  }
  // One target able to preview is enough to turn the button on.
  main_->Enable(kIdPreview, canPreview);
  // FBX has no target row and no memo, so it is probed on each tick.
  const bool fbx = ProbeFbxLibrary();
  main_->Enable(kCmdOutputFbx, fbx);
  main_->SetControlImage(kCmdOutputFbx, fbx ? kFbxImageOn : kFbxImageOff);
  main_->EnableMenuItem(kCmdOutputFbx, fbx);
}

// ---- Exit ----------------------------------------------------------------------------------

void DialogFrontEnd::Exit() {
  if (exited_) return;
  // Set before the work starts, so that a second Close or a command raised while the windows go
  // down returns at once.
  exited_ = true;
  // Stopped first, as a tick would bind libraries again while they are being released.
  main_->StopTimer(kTickTimer);
  FreeTargetOptionLists();
  for (int row = 0; row < kTargetCount; ++row)
    if (IsTargetLibraryBound(row)) {
      // A bound library may still run its preview, so this is closed and forgotten before the
      // library can be unbound.
      GetTargetRow(row).fn->previewExit();
      GetTargetRow(row).previewViewer = nullptr;
      UnbindTargetLibraryIfIdle(row);
    }
  // The scene goes while the system is still up; zqSysExitSystem has to come after it. Clearing
  // sceneHeld_ records that the handle is gone.
  if (sceneHeld_) zqDeleteHandle(&scene_);
  sceneHeld_ = false;
  cachePath_.clear();
  zqSysExitSystem();
  WriteMainDialogSettings();
  // Has to come before the main window is hidden, while its place on screen can still be read.
  SaveWindowPos(*main_, "MainDialog");
  // The main row has no destroy function, so that window is hidden below and lives on until main_
  // is released.
  for (WindowRow& r : rows_)
    if (r.window && r.destroy) r.destroy();
  main_->ShowWindow(false);
  gui_.Quit(0);
}

}  // namespace zqkg
