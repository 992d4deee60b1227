// The strip sub-panel of every object page: "New Strip" and "Old Strip",
// and which strip builder the record asks for.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "frontend/dialogs.h"
#include "frontend/panels.h"

namespace zqkg {
namespace {

using kxgui::ControlKind;
using kxgui::Event;

// Each cost has an edit field and a slider, and OnNewStrip pairs the two by these ids.
constexpr int kSearchMode = 1043, kNumCost = 1235, kVertexNumCost = 1234;
constexpr int kNumCostBar = 1178, kVertexNumCostBar = 1179;
constexpr int kConnectLevel = 1042, kPriority = 1040, kSearchLevel = 1041;

kxgui::WindowSpec NewStripSpec() {
  kxgui::WindowSpec w;
  w.width = 390;
  w.height = 170;
  w.controls = {
      {2101, ControlKind::Label, "Search Mode :", {8, 11, 140, 29}},
      {kSearchMode, ControlKind::ComboList, "", {144, 6, 300, 34}},
      {2102, ControlKind::Label, "Num Cost :", {8, 47, 140, 65}},
      {kNumCost, ControlKind::Edit, "", {144, 44, 200, 68}},
      {kNumCostBar, ControlKind::Slider, "", {204, 40, 380, 74}},
      {2103, ControlKind::Label, "1", {204, 76, 230, 92}},
      {2104, ControlKind::Label, "100", {350, 76, 380, 92}},
      {2105, ControlKind::Label, "Vertex Num Cost :", {8, 107, 140, 125}},
      {kVertexNumCost, ControlKind::Edit, "", {144, 104, 200, 128}},
      {kVertexNumCostBar, ControlKind::Slider, "", {204, 100, 380, 134}},
      {2106, ControlKind::Label, "1", {204, 136, 230, 152}},
      {2107, ControlKind::Label, "100", {350, 136, 380, 152}},
  };
  return w;
}

// The controls must alternate label, combo, because the loop derives the grid cell from the index:
// entry 3, the Priority combo, lands in row 1, column 1.
kxgui::WindowSpec OldStripSpec() {
  kxgui::WindowSpec w;
  w.width = 390;
  w.height = 110;
  w.controls = {
      {2201, ControlKind::Label, "Connect Level :", {8, 11, 140, 29}},
      {kConnectLevel, ControlKind::ComboList, "", {144, 6, 380, 34}},
      {2202, ControlKind::Label, "Priority :", {8, 43, 140, 61}},
      {kPriority, ControlKind::ComboList, "", {144, 38, 380, 66}},
      {2203, ControlKind::Label, "Search Level :", {8, 75, 140, 93}},
      {kSearchLevel, ControlKind::ComboList, "", {144, 70, 380, 98}},
  };
  w.grid = true;
  for (size_t i = 0; i < w.controls.size(); ++i) w.controls[i].cell = {int(i / 2), int(i % 2)};
  return w;
}

// Ties a combo to a record field; page is the index into pages_, 0 for New Strip and 1 for Old
// Strip.
struct StripEnum {
  int page, id;
  const char* field;
  size_t offset;
};
// The constructor, Load and Store all walk this table, so an enum combo added to a page spec needs
// only a row here to be filled, loaded and stored.
const StripEnum kEnums[] = {
    {0, kSearchMode, ZQKG_FIELD(stripSearchMode)},
    {1, kConnectLevel, ZQKG_FIELD(connectStripLevel)},
    {1, kPriority, ZQKG_FIELD(stripPriority)},
    {1, kSearchLevel, ZQKG_FIELD(stripSearchLevel)},
};

PageControl EnumControl(const StripEnum& e) {
  PageControl c;
  c.id = e.id;
  c.kind = Bind::Enum;
  c.field = e.field;
  c.offset = e.offset;
  return c;
}

}  // namespace

// The tabs are appended before the pages that attach to them, and the combos are filled here so
// that Load has entries to select from. Only the New Strip page gets a handler, as it alone has
// fields and sliders to keep in step.
StripSubHost::StripSubHost(kxgui::Window& page, int row, kxgui::Gui&) : page_(page), row_(row) {
  page_.AppendItem(kTab, "New Strip");
  page_.AppendItem(kTab, "Old Strip");
  pages_[0] = page_.CreatePage(kTab, 0, NewStripSpec());
  pages_[1] = page_.CreatePage(kTab, 1, OldStripSpec());
  for (const StripEnum& e : kEnums) FillTargetEnumCombo(*pages_[e.page], e.field, e.id, row_);
  for (int id : {kNumCostBar, kVertexNumCostBar}) pages_[0]->SetProgressRange(id, 100);
  pages_[0]->SetHandler([this](const kxgui::Notification& n) { OnNewStrip(n); });
  page_.SetSelection(kTab, current_);
  ShowSelected();
}

// The handler captures this, so it is removed before the object goes and a late notification from
// the page cannot reach it.
StripSubHost::~StripSubHost() {
  if (pages_[0]) pages_[0]->SetHandler(nullptr);
}

void StripSubHost::Load() {
  const KXRConvertOptions* record = GetTargetOptions(row_);
  if (!record) return;
  for (const StripEnum& e : kEnums) LoadPageControl(*pages_[e.page], EnumControl(e), *record, row_);
  // The costs are shown as unsigned: a stored -1 appears as 4294967295, and Store turns that text
  // back into -1.
  pages_[0]->SetText(kNumCost, std::to_string(uint32_t(record->stripNumCost)));
  pages_[0]->SetText(kVertexNumCost, std::to_string(uint32_t(record->stripVertexNumCost)));
  // A third tab (NvTriStrip) is not offered: asking for it keeps the tab.
  int tab = -1;
  // newStrip is tested first, so it wins when both flags are 1. With both at 0 the Old Strip tab
  // is chosen.
  if (record->newStrip == 1) tab = 0;
  else if (record->useNvTriStirp != 1) tab = 1;
  if (tab >= 0) page_.SetSelection(kTab, tab);
  // Runs even if the tab was left alone, so that the visible page and current_ agree with the tab
  // control.
  ShowSelected();
}

// Writes the controls of both pages, not just the visible one, so settings on the hidden tab are
// kept too. A missing record makes this a no-op.
void StripSubHost::Store() {
  KXRConvertOptions* record = GetTargetOptions(row_);
  if (!record) return;
  for (const StripEnum& e : kEnums) StorePageControl(*pages_[e.page], EnumControl(e), *record, row_);
  // Text that does not start with a number is stored as 0.
  record->stripNumCost = int32_t(uint32_t(std::strtoul(pages_[0]->GetText(kNumCost).c_str(), nullptr, 10)));
  record->stripVertexNumCost =
      int32_t(uint32_t(std::strtoul(pages_[0]->GetText(kVertexNumCost).c_str(), nullptr, 10)));
  const int tab = page_.GetSelection(kTab);
  // The two flags are derived from the selected tab: tab 0 gives newStrip 1 and useNvTriStirp 0,
  // tab 1 gives 0 and 0.
  record->newStrip = tab == 1 || tab == 2 ? 0 : 1;
  record->useNvTriStirp = tab == 2 ? 1 : 0;
}

// Reads the selection back from the tab control instead of taking an index, so user clicks and
// selections made in code share one path. If the selection matches no page, all pages are hidden
// and current_ keeps its old value.
void StripSubHost::ShowSelected() {
  const int selected = page_.GetSelection(kTab);
  for (int i = 0; i < int(pages_.size()); ++i) {
    pages_[i]->ShowWindow(i == selected);
    if (i == selected) current_ = i;
  }
}

// Returns true only for a tab change of this sub-panel, which tells the caller that the
// notification was used up.
bool StripSubHost::OnNotify(const kxgui::Notification& n) {
  if (n.event != Event::SelectionChanged || n.id != kTab) return false;
  ShowSelected();
  return true;
}

// Keeps each cost field and its slider in step, in both directions. The focus test lets only edits
// in the focused field move the slider; without it, the SetText of the slider branch would feed
// back into the slider being dragged.
void StripSubHost::OnNewStrip(const kxgui::Notification& n) {
  kxgui::Window& w = *pages_[0];
  // 0 means the notification came from neither cost field.
  const int bar = n.id == kNumCost ? kNumCostBar : n.id == kVertexNumCost ? kVertexNumCostBar : 0;
  if (n.event == Event::TextChanged && bar && w.GetFocus() == n.id) {
    w.SetProgress(bar, int(std::strtoul(w.GetText(n.id).c_str(), nullptr, 10)));
  } else if (n.event == Event::Scrolled && (n.id == kNumCostBar || n.id == kVertexNumCostBar)) {
    const int field = n.id == kNumCostBar ? kNumCost : kVertexNumCost;
    // The lowest value a slider can write is 1, matching the label at its left end; a slider
    // position of 0 becomes "1".
    w.SetText(field, std::to_string(std::max(w.GetProgress(n.id), 1)));
  }
}

}  // namespace zqkg
