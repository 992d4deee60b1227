// Target tab hosts: nine pages on a tab control, every registered host on
// the same target, and the keyboard focus following the tab to the same
// control on the new page.
#include <algorithm>
#include <vector>

#include "frontend/panels.h"

namespace zqkg {
namespace {

std::vector<TargetTabHost*>& Registry() {
  static std::vector<TargetTabHost*> hosts;
  return hosts;
}

// The control that has the focus while it sits in a tabbed dialog or on
// one of its pages; page -1 is the dialog's own control.
struct FocusHook {
  TargetTabHost* host = nullptr;
  int page = -1;
  int id = 0;
};
FocusHook gHook;

}  // namespace

TargetTabHost::TargetTabHost(kxgui::Window& owner, int tabId, int current, const PageMaker& make)
    : owner_(owner), tabId_(tabId) {
  if (int(Registry().size()) >= kMaxHosts) return;
  current_ = lastSeen_ = std::clamp(current, 0, kTargetCount - 1);
  for (int row = 0; row < kTargetCount; ++row) owner_.AppendItem(tabId_, GetTargetPageRow(row).tabText);
  for (int row = 0; row < kTargetCount; ++row) pages_.push_back(make(owner_, tabId_, row, *this));
  owner_.SetSelection(tabId_, current_);
  ShowSelected();
  kxgui::Window& page = pages_[current_]->Win();
  if (page.HasControl(pages_[current_]->focusId)) page.SetFocus(pages_[current_]->focusId);
  Registry().push_back(this);
  registered_ = true;
}

TargetTabHost::~TargetTabHost() {
  if (gHook.host == this) gHook = {};
  std::erase(Registry(), this);
  pages_.clear();
}

int TargetTabHost::RegisteredCount() { return int(Registry().size()); }

void TargetTabHost::Load() {
  for (auto& page : pages_) page->Load();
}

void TargetTabHost::Store() {
  for (auto& page : pages_) page->Store();
}

void TargetTabHost::ShowSelected() {
  const int selected = owner_.GetSelection(tabId_);
  for (int i = 0; i < int(pages_.size()); ++i) {
    pages_[i]->Win().ShowWindow(i == selected);
    if (i == selected) current_ = i;
  }
}

void TargetTabHost::Sync() {
  // Hiding the page takes the focus away; note where it was first.
  const FocusHook hook = gHook;
  ShowSelected();
  const int index = owner_.GetSelection(tabId_);
  for (TargetTabHost* other : Registry()) {
    if (other == this || !other->registered_) continue;
    other->owner_.SetSelection(other->tabId_, index);
    other->ShowSelected();
  }
  // The focus follows the tab to the control of the same id on the new page,
  // else to the one last focused there.
  TargetTabHost* host = hook.host;
  if (!host || hook.page < 0 || host->current_ == host->lastSeen_) return;
  host->lastSeen_ = host->current_;
  TabPage* page = host->Page(host->current_);
  if (!page) return;
  kxgui::Window& w = page->Win();
  const auto focusable = [&w](int id) { return id && w.HasControl(id) && w.IsEnabled(id) && w.IsShown(id); };
  if (focusable(hook.id)) {
    w.SetFocus(hook.id);
    page->focusId = hook.id;
  } else if (focusable(page->focusId)) {
    w.SetFocus(page->focusId);
  }
}

void TargetTabHost::Select(int index) {
  owner_.SetSelection(tabId_, index);
  Sync();
}

void TargetTabHost::SelectAll(int index) {
  for (TargetTabHost* host : Registry()) {
    host->owner_.SetSelection(host->tabId_, index);
    host->ShowSelected();
  }
}

bool TargetTabHost::NextTab() {
  if (current_ >= kTargetCount - 1) return false;
  Select(current_ + 1);
  return true;
}

bool TargetTabHost::PreviousTab() {
  if (current_ <= 0) return false;
  Select(current_ - 1);
  return true;
}

bool TargetTabHost::OnNotify(const kxgui::Notification& n) {
  if (n.event == kxgui::Event::SelectionChanged && n.id == tabId_) {
    Sync();
    return true;
  }
  if (n.event == kxgui::Event::FocusGained || n.event == kxgui::Event::FocusLost)
    ControlFocus(-1, n.id, n.event == kxgui::Event::FocusGained);
  return false;
}

void TargetTabHost::ControlFocus(int page, int id, bool gained) {
  if (gained) {
    gHook = {this, page, id};
    lastSeen_ = current_;
    if (TabPage* p = Page(page)) p->focusId = id;
  } else if (gHook.host == this && gHook.page == page && gHook.id == id) {
    gHook = {};
  }
}

void TargetTabHost::SaveCurrentTab(const char* section) const { WriteSettingInt(section, "CurrentTab", current_); }

int TargetTabHost::LoadCurrentTab(const char* section) {
  return std::clamp(ReadSettingInt(section, "CurrentTab", 0), 0, kTargetCount - 1);
}

}  // namespace zqkg
