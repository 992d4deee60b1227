// The GUI layer every program with windows uses: windows made of controls
// addressed by numeric ids, notifications back to plain dialog classes, and
// the few application services (message boxes, beep, cursor, timers,
// choosers). Two implementations: wxWidgets (gui_wx.h) and a display-free
// one for tests (headless.h).
//
// Texts are bytes as the records hold them (CP932); only the wx
// implementation converts. Controls marked `path`, chooser results and
// dropped files carry the file system's own bytes instead, whole, with no
// length cut.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <platform/message.h>

namespace kxgui {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

enum class ControlKind {
  Label,
  Button,
  DefaultButton,  // pressed by Enter
  Check,
  Edit,
  MultiLineEdit,
  ComboList,      // drop-down list: the text is one of the items
  ComboEdit,      // drop-down with an editable text
  Group,          // a frame with a caption around other controls; in a grid window
                  // its members (ControlSpec::group) lie in its own grid, and
                  // one without a caption only holds them together, unframed
  Progress,
  Radio,          // radio button; consecutive radios in a WindowSpec form one group
  ListBox,        // list of items with multiple selection
  Tab,            // a row of tabs: items are the tab texts, the selection the shown tab;
                  // each tab holds one page window (Window::CreatePage)
  Slider,         // a trackbar: range and position through the progress calls, from 1
  ToolCheck,      // flat image button that stays pressed; checked through the check calls
  ToolButton,     // flat image push button
};

// A place in a window laid out as a grid (WindowSpec::grid).
struct Cell {
  int row = -1, column = -1;  // -1: not in the grid; the rect places it
  int rowSpan = 1, columnSpan = 1;
};

struct ControlSpec {
  int id = 0;
  ControlKind kind = ControlKind::Label;
  std::string text{};
  Rect rect{};          // client coordinates, pixels
  bool path = false;    // text is a file system path (see top of file)
  bool readOnly = false;
  int image = -1;       // tool buttons: index into the window's image strip
  std::string tip{};    // tool buttons: tooltip
  Cell cell{};          // grid windows; controls sharing a cell are twins, one shown at a time
  int group = 0;        // grid windows: the Group whose grid holds this cell; 0 the window's
};

// Square images side by side in one strip, 0xAARRGGBB, row by row over the
// whole strip (width size * count).
struct ImageStrip {
  int size = 0;
  int count = 0;
  std::vector<std::uint32_t> pixels;
};

enum class MenuItemKind { Normal, Check, Separator };

struct MenuItemSpec {
  int command = 0;
  std::string text;  // "&Save Resource\tCtrl+S": a key after the tab also works as accelerator
  MenuItemKind kind = MenuItemKind::Normal;
};

struct MenuSpec {
  std::string title;
  std::vector<MenuItemSpec> items;
};

struct WindowSpec {
  std::string title;
  int width = 0, height = 0;  // client size
  std::vector<ControlSpec> controls{};
  std::vector<MenuSpec> menus{};  // a menu bar when not empty
  bool modal = false;           // run with RunModal, ended by EndModal
  std::shared_ptr<const ImageStrip> images{};  // for the tool buttons
  bool resizable = false;       // the user may size the frame (Resized notifications)
  // Controls placed by cell, each sized for the implementation's font (fields
  // keep at least their rect's width); rects are what a fixed layout shows.
  // A grid top window takes the size its controls need, up to what a
  // 1024 x 768 screen (or a smaller display) holds, and scrolls the rest.
  bool grid = false;
};

// Modifier bits and the keys that are not characters; letters and digits
// are their upper-case ASCII codes.
inline constexpr int kAlt = 1, kCtrl = 2, kShift = 4;
enum Key : int { kKeyTab = 9, kKeyEscape = 27, kKeyF1 = 0x101 /* .. kKeyF1 + 11 is F12 */ };

struct Accelerator {
  int modifiers = 0;
  int key = 0;
  int command = 0;
};

enum class Event {
  Clicked,        // button or check box pressed by the user
  TextChanged,    // edit or combo text; also after SetText, as the system did
  SelectionChanged,  // combo item chosen by the user
  FocusGained,
  FocusLost,
  Command,        // menu item or accelerator: id is the command
  Timer,          // id is the timer id
  FilesDropped,   // id is the control under the drop point, 0 for none
  Close,          // the window's close box or Escape in a modal window
  Moved,          // the window has moved; window rectangle via GetRect
  Activated,
  Deactivated,
  MouseMoved,     // over the window's own surface (labels included): x, y
  Scrolled,       // a slider moved by the user
  Resized,        // x, y: the new client width and height
  AppActivated,   // the program became the active one: sent to its active window
  Minimized,      // x: 1 the window was minimised, 0 restored
};

struct Notification {
  Event event = Event::Command;
  int id = 0;
  std::vector<std::string> files{};  // FilesDropped: every path, whole
  int x = 0, y = 0;                // FilesDropped, MouseMoved: client point; Resized: size
  int modifiers = 0;               // Scrolled: kAlt, kCtrl, kShift held while the slider moved
};

class Window {
 public:
  virtual ~Window() = default;

  // The one handler of the window's notifications; the owner dispatches by
  // event and id.
  virtual void SetHandler(std::function<void(const Notification&)> handler) = 0;

  // Controls. An id the window does not have is a programming error.
  virtual std::string GetText(int id) const = 0;
  virtual void SetText(int id, std::string_view text) = 0;
  virtual void AppendText(int id, std::string_view text) = 0;
  virtual void SetMaxLength(int id, int length) = 0;  // edits; 0 lifts the limit
  virtual void GetTextSelection(int id, int& start, int& end) const = 0;
  virtual void SetTextSelection(int id, int start, int end) = 0;  // end -1: to the end
  virtual bool IsChecked(int id) const = 0;
  virtual void SetChecked(int id, bool checked) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual bool IsShown(int id) const = 0;
  // Edits: typing refused while read-only; the program still writes them.
  virtual void SetReadOnly(int id, bool readOnly) { (void)id, (void)readOnly; }
  virtual bool IsReadOnly(int id) const {
    (void)id;
    return false;
  }
  virtual void Show(int id, bool shown) = 0;
  virtual void SetFocus(int id) = 0;
  virtual int GetFocus() const = 0;  // id of the focused control, 0 for none
  virtual void SetDefaultButton(int id) = 0;
  virtual Rect GetControlRect(int id) const = 0;
  virtual void SetControlRect(int id, const Rect& rect) = 0;  // client coordinates
  // Tool buttons: the strip image shown (out-of-strip indices show none).
  virtual void SetControlImage(int id, int image) = 0;
  virtual int GetControlImage(int id) const = 0;

  // Combo boxes.
  virtual void ClearItems(int id) = 0;
  virtual void AppendItem(int id, std::string_view text) = 0;
  virtual void RemoveItem(int id, int index) = 0;
  virtual int GetItemCount(int id) const = 0;
  virtual std::string GetItemText(int id, int index) const = 0;
  virtual int GetSelection(int id) const = 0;  // -1 when none
  virtual void SetSelection(int id, int index) = 0;  // -1 clears

  // Progress bars.
  virtual void SetProgressRange(int id, int maximum) = 0;  // from 0
  virtual int GetProgressRange(int id) const = 0;
  virtual void SetProgress(int id, int position) = 0;
  virtual int GetProgress(int id) const = 0;

  // Menus, addressed by command.
  virtual void CheckMenuItem(int command, bool checked) = 0;  // check items only
  virtual bool IsMenuItemChecked(int command) const = 0;
  virtual void EnableMenuItem(int command, bool enabled) = 0;
  virtual bool IsMenuItemEnabled(int command) const = 0;
  virtual bool HasMenuItem(int command) const = 0;
  virtual void RemoveMenuItem(int command) = 0;
  virtual void AppendMenuItem(int menuIndex, const MenuItemSpec& item) = 0;
  // The item's text as its WindowSpec gave it; "" when there is none.
  virtual std::string GetMenuItemText(int command) const {
    (void)command;
    return {};
  }

  // The window itself.
  virtual void SetTitle(std::string_view title) = 0;
  virtual std::string GetTitle() const = 0;
  virtual void ShowWindow(bool shown) = 0;  // shows without activating
  virtual bool IsWindowShown() const = 0;
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;
  // To the top of the z-order, neither activated, moved nor sized.
  virtual void Raise() = 0;
  // Minimises (true) or restores (false) a top window; a Minimized
  // notification follows.
  virtual void Minimize(bool minimized) = 0;
  virtual bool IsMinimized() const = 0;
  virtual Rect GetRect() const = 0;  // screen rectangle
  virtual void SetRect(const Rect& rect) = 0;
  // The part of the screen windows may take (panels and docks aside); an
  // empty rectangle when the implementation cannot tell.
  virtual Rect GetScreenArea() const { return {}; }
  // Sizes a top window so that its client area is this big, keeping its
  // top-left corner. Where the whole window is client area, as here, that
  // is the window's own size.
  virtual void SetClientSize(int width, int height) {
    const Rect r = GetRect();
    SetRect(Rect{r.left, r.top, r.left + width, r.top + height});
  }
  virtual void SetAccelerators(const std::vector<Accelerator>& table) = 0;
  virtual void AcceptFiles(bool accept) = 0;  // FilesDropped notifications
  // Timer notifications every `periodMs` until stopped; a second start of
  // the same id restarts it.
  virtual void StartTimer(int timerId, int periodMs) = 0;
  virtual void StopTimer(int timerId) = 0;

  // Modal windows: RunModal returns the value given to EndModal.
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;

  // List boxes (items through the combo calls above); several items may be
  // selected at once. Changing a selection here does not notify.
  virtual bool IsItemSelected(int id, int index) const = 0;
  virtual void SelectItem(int id, int index, bool selected) = 0;
  // Paints what changed now, without handling any other input: for progress
  // shown while the window thread is busy.
  virtual void Repaint() {}
  // A page: a window without a frame that fills tab `index` of the Tab
  // control `tabId` (its item must exist). It is hidden until ShowWindow,
  // has no menus, and goes away when the returned object is destroyed.
  virtual std::unique_ptr<Window> CreatePage(int tabId, int index, const WindowSpec& spec) = 0;
  // Whether the window has a control of this id.
  virtual bool HasControl(int id) const = 0;

  // The client area's pixels as 0xRRGGBB, row by row; false when the
  // implementation has none to give.
  virtual bool CapturePixels(std::vector<unsigned>& pixels, int& width, int& height) const {
    (void)pixels, (void)width, (void)height;
    return false;
  }
};

struct FileFilter {
  std::string description;  // "ZQRファイル (*.zqa, *.zqb)" in CP932
  std::string patterns;     // "*.zqa;*.zqb"
};

enum class Cursor { Arrow, Wait };

// Added to a message box's flags: the second button is the default one, the
// answer to Enter (and the display-free answer when none is scripted).
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;

class Gui {
 public:
  virtual ~Gui() = default;

  virtual std::unique_ptr<Window> CreateWindow(const WindowSpec& spec) = 0;

  // kxplat's MB_* flags and ID* answers; the owner may be null.
  virtual int MessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned flags) = 0;
  virtual void Beep(unsigned flags) = 0;  // MB_ICONWARNING and the like
  virtual void SetCursor(Cursor cursor) = 0;

  // `path` holds the start and receives the choice; false when cancelled.
  virtual bool ChooseFile(Window* owner, const std::vector<FileFilter>& filters, std::string_view defaultExtension,
                          std::string& path) = 0;
  virtual bool ChooseFolder(Window* owner, std::string_view title, std::string& path) = 0;

  // Runs the event loop until Quit; returns Quit's code. Each Quit ends one
  // Run (one made before Run ends the next Run at once), so Run may be
  // called again.
  virtual int Run() = 0;
  virtual void Quit(int code) = 0;

  // While the caller waits (for a file lock, say): the windows repaint and
  // the timers run, user input held off until the wait ends.
  virtual void ProcessPendingEvents() {}
};

// Sends kxplat::MessageBox to `gui` while it lives; null restores standard
// error.
void RouteMessageBoxes(Gui* gui);

// "%1.6f" of 2.25 is "2.250000" shown as "2.25": trailing zeros after the
// point go, keeping one digit after it ("1.0", "100.0").
std::string FormatFloatTrimmed(const char* format, double value);

// A float edit's text: "%1.6f" trimmed as above ("%f" untrimmed when
// `trimmed` is false), unless storing that text again (atof) would change
// the value; then the fewest digits that keep it ("1e-07", "1.2345678").
// Opening a dialog and pressing OK changes nothing.
std::string FormatFloatKept(float value, bool trimmed = true);

// Starts a program (argv[0] looked up in PATH) without waiting; 0 or an errno.
using Spawner = std::function<int(const std::vector<std::string>& argv)>;
int SpawnDetached(const std::vector<std::string>& argv);

// Opens an existing folder in the desktop's file manager (xdg-open, the path
// as one argument). False without spawning when the path is not a folder.
bool OpenFolderInShell(const std::string& path, const Spawner& spawn = SpawnDetached);

}  // namespace kxgui
