// The option pages of the nine targets and what holds them: the page
// framework (bindings of controls to record fields), the strip sub-panel of
// every object page, and the target tab host that keeps the four tabbed
// setting dialogs (and User Customize) on the same target.
//
// A target's pages are one row of the table in target_pages.cpp: a function
// that describes its object, material, texture and morph pages. Adding a
// target's own pages is that row plus the file that describes them.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <platform/gui/gui.h>

#include "frontend/zqkg.h"

namespace zqkg {

// ---- bindings ------------------------------------------------------------------

enum class Bind {
  Enum,       // combo of the target's enum names
  Check,      // 0/1 check box
  Int,        // unsigned decimal edit
  Float,      // "%1.6f" edit, filtered while typing
  Auto,       // "manual" box + edit; -1 is automatic
  UniteNode,  // box: NODE (3) or OBJECT (0)
  FillOnly,   // enum combo filled and bound to nothing
  Toggle,     // push-like box bound to nothing (the page's rules use it)
  Custom,     // combo that the page's own load and store bind
};

struct PageControl {
  int id = 0;
  Bind kind = Bind::Int;
  const char* label = "";
  const char* field = nullptr;  // option field name: enum lookups and the record place
  size_t offset = 0;            // in KXRConvertOptions
  int box = 0;                  // Auto: the "manual" check box
  const char* defaultText = "";  // Auto: shown while automatic
  long long lower = LLONG_MIN, upper = LLONG_MAX;  // put back on leaving the field
  long long minusOneShows = -1;  // Int: a stored -1 shows, and stores back, as this
  bool hidden = false;           // hidden by init (load and store still run)
  bool limit = true;             // edits take at most 256 characters
  int labelId = 0;               // 0: a label of the page's own numbering
  const char* group = nullptr;   // caption of the group the control is drawn in
};

enum class PageKind { Object = 0, Material = 1, Texture = 2, Morph = 3 };

class OptionPage;
struct PageSpec {
  int dialog = 0;  // the page's dialog number
  int focus = 0;   // control focused when the page comes up
  std::vector<PageControl> controls;
  bool strip = false;  // object pages carry the strip sub-panel (tab 1252)
  // Target rules beyond the bindings: after init, and on each notification
  // of the page (after the range checks and filters).
  std::function<void(OptionPage&)> init;
  std::function<void(OptionPage&, const kxgui::Notification&)> onNotify;
  // After the bindings' load and store (before the strip sub-panel's).
  std::function<void(OptionPage&, const KXRConvertOptions&)> load;
  std::function<void(OptionPage&, KXRConvertOptions&)> store;
};

// One target's row: its tab text and its page descriptions.
using PageDescriber = PageSpec (*)(int row, PageKind kind);
struct TargetPageRow {
  const char* tabText;
  PageDescriber describe;
};
const TargetPageRow& GetTargetPageRow(int row);

// Descriptions every target shares or starts from.
// Object pages: the frame (focus, strip sub-panel) and the shared controls,
// which each target's page takes, adjusts and puts in its own order.
struct ObjectRows {
  PageControl spin, manual, sort, bones, uniform, matrices, pliable, unite, uniteNode, lighting;
};
PageSpec ObjectPageFrame(int dialog);
ObjectRows SharedObjectRows(const char* matrixDefault);
PageSpec SharedMaterialPage(int dialog);
PageSpec MorphPage();                    // dialog 158
PageSpec D3DTargetPage(int row, PageKind kind);     // Xbox 360, DirectX Generation 2.0, PlayStation 3
PageSpec Ps2TargetPage(int row, PageKind kind);
PageSpec GcTargetPage(int row, PageKind kind);
PageSpec XboxTargetPage(int row, PageKind kind);
PageSpec TorvelineTargetPage(int row, PageKind kind);
PageSpec PspTargetPage(int row, PageKind kind);
PageSpec Gles11TargetPage(int row, PageKind kind);
// Deletes the item of a value's name from a target enum combo.
void RemoveTargetEnumItem(kxgui::Window& w, int id, const char* field, int32_t value, int row);
// Page dialog numbers by target row and kind.
int PageDialog(int row, PageKind kind);
// The Direct3D pixel list of the pixel combos, in order.
const std::vector<std::string>& Direct3DPixelList();

// Control builders for page tables (offsets by field name).
#define ZQKG_FIELD(f) #f, offsetof(KXRConvertOptions, f)

inline PageControl BoundRow(Bind kind, int id, const char* label, const char* field, size_t offset) {
  PageControl c;
  c.id = id;
  c.kind = kind;
  c.label = label;
  c.field = field;
  c.offset = offset;
  return c;
}
inline PageControl EnumRow(int id, const char* label, const char* field, size_t offset) {
  return BoundRow(Bind::Enum, id, label, field, offset);
}
inline PageControl CheckRow(int id, const char* label, const char* field, size_t offset) {
  return BoundRow(Bind::Check, id, label, field, offset);
}
inline PageControl IntRow(int id, const char* label, const char* field, size_t offset) {
  return BoundRow(Bind::Int, id, label, field, offset);
}
inline PageControl FloatRow(int id, const char* label, const char* field, size_t offset) {
  return BoundRow(Bind::Float, id, label, field, offset);
}
inline PageControl LabelledRow(PageControl c, int labelId) {
  c.labelId = labelId;
  return c;
}
inline PageControl GroupedRow(PageControl c, const char* group) {
  c.group = group;
  return c;
}
inline PageControl HiddenRow(PageControl c) {
  c.hidden = true;
  return c;
}
inline PageControl AutoRow(int box, int id, const char* label, const char* field, size_t offset,
                           const char* defaultText) {
  PageControl c = BoundRow(Bind::Auto, id, label, field, offset);
  c.box = box;
  c.defaultText = defaultText;
  return c;
}

// Window layout of a page from its controls: one labelled row each.
kxgui::WindowSpec PageWindowSpec(const PageSpec& spec);

// Load and store of one bound control of a target page.
void LoadPageControl(kxgui::Window& w, const PageControl& c, const KXRConvertOptions& record, int row);
void StorePageControl(const kxgui::Window& w, const PageControl& c, KXRConvertOptions& record, int row);

// ---- pages and hosts ---------------------------------------------------------------

// What a host shows in a tab: a page with its load and store.
class TabPage {
 public:
  virtual ~TabPage() = default;
  virtual kxgui::Window& Win() = 0;
  virtual void Load() = 0;
  virtual void Store() = 0;
  int focusId = 0;  // the page's last focused control
};

class TargetTabHost;

// Services a page reaches outside itself.
struct PageContext {
  kxgui::Gui* gui = nullptr;
  std::function<void(bool)> showUserMap;  // "User Map Setting" box
  std::function<void(bool)> enableMipmap;  // Texture Setting's "&MipmapOn :"
};

class StripSubHost {
 public:
  static constexpr int kTab = 1252;
  StripSubHost(kxgui::Window& page, int row, kxgui::Gui& gui);
  ~StripSubHost();
  void Load();   // the sub-pages, then the tab the record asks for
  void Store();  // the sub-pages, then newStrip/useNvTriStirp from the tab
  void ShowSelected();
  bool OnNotify(const kxgui::Notification& n);  // the page's; true when taken
  int Current() const { return current_; }
  kxgui::Window& SubPage(int i) { return *pages_[i]; }

 private:
  void OnNewStrip(const kxgui::Notification& n);
  kxgui::Window& page_;
  int row_;
  int current_ = 0;
  std::array<std::unique_ptr<kxgui::Window>, 2> pages_;
};

class OptionPage : public TabPage {
 public:
  OptionPage(kxgui::Window& owner, int tabId, int index, PageSpec spec, int row, PageContext context,
             TargetTabHost* host);
  ~OptionPage() override;
  kxgui::Window& Win() override { return *window_; }
  void Load() override;
  void Store() override;
  int Row() const { return row_; }
  const PageSpec& Spec() const { return spec_; }
  StripSubHost* Strip() { return strip_.get(); }
  const PageContext& Context() const { return context_; }

 private:
  void OnNotify(const kxgui::Notification& n);
  PageSpec spec_;
  int row_;
  PageContext context_;
  TargetTabHost* host_;
  std::unique_ptr<kxgui::Window> window_;
  std::unique_ptr<StripSubHost> strip_;
  std::vector<std::pair<int, std::string>> remembered_;  // range-checked field -> text on entry
};

class TargetTabHost {
 public:
  static constexpr int kMaxHosts = 14;
  using PageMaker = std::function<std::unique_ptr<TabPage>(kxgui::Window& owner, int tabId, int index,
                                                           TargetTabHost& host)>;
  // Inserts the nine tabs and their pages, shows `current` and registers
  // the host; with kMaxHosts registered already it does nothing.
  TargetTabHost(kxgui::Window& owner, int tabId, int current, const PageMaker& make);
  ~TargetTabHost();  // destroys the pages and leaves the registry
  TargetTabHost(const TargetTabHost&) = delete;
  TargetTabHost& operator=(const TargetTabHost&) = delete;

  bool Registered() const { return registered_; }
  void Load();
  void Store();
  void ShowSelected();
  void Sync();  // this host's selection on every registered host
  static void SelectAll(int index);
  static int RegisteredCount();
  // Next or previous page and Sync; false on the last (first) page, where
  // the caller activates the next (previous) dialog instead.
  bool NextTab();
  bool PreviousTab();
  int Current() const { return current_; }
  int TabId() const { return tabId_; }
  kxgui::Window& Owner() { return owner_; }
  TabPage* Page(int index) { return index >= 0 && index < int(pages_.size()) ? pages_[index].get() : nullptr; }
  bool OnNotify(const kxgui::Notification& n);  // the owner's; true when taken
  // Focus on a control of a page (index) or of the owner (-1).
  void ControlFocus(int page, int id, bool gained);

  // "CurrentTab" of a settings section.
  void SaveCurrentTab(const char* section) const;
  static int LoadCurrentTab(const char* section);

 private:
  void Select(int index);
  kxgui::Window& owner_;
  int tabId_;
  int current_ = 0;
  int lastSeen_ = 0;
  bool registered_ = false;
  std::vector<std::unique_ptr<TabPage>> pages_;
};

// ---- the Version dialog ---------------------------------------------------------------

std::string VersionCaption();
std::string VersionText();
void RunVersionDialog(kxgui::Gui& gui);

}  // namespace zqkg
