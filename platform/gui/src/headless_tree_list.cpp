// The display-free tree list.
#include <platform/gui/tree_list.h>

#include <algorithm>

namespace kxgui {

void HeadlessTreeList::DeleteAllItems() {
  items_.clear();
  selected_ = 0;
}

int HeadlessTreeList::InsertItem(int parent, const std::vector<std::string>& texts) {
  if (parent != 0 && !Exists(parent)) parent = 0;
  const int id = next_++;
  items_[id] = Item{parent, texts, false, false, order_++};
  return id;
}

void HeadlessTreeList::DeleteItem(int item) {
  if (!Exists(item)) return;
  for (int child : Children(item)) DeleteItem(child);
  items_.erase(item);
  if (selected_ == item) selected_ = 0;
}

std::string HeadlessTreeList::GetItemText(int item, int column) const {
  auto it = items_.find(item);
  if (it == items_.end() || column < 0 || column >= int(it->second.texts.size())) return {};
  return it->second.texts[size_t(column)];
}

void HeadlessTreeList::SetCheck(int item, bool checked) {
  if (auto it = items_.find(item); it != items_.end()) it->second.checked = checked;
}

bool HeadlessTreeList::GetCheck(int item) const {
  auto it = items_.find(item);
  return it != items_.end() && it->second.checked;
}

void HeadlessTreeList::Expand(int item) {
  if (auto it = items_.find(item); it != items_.end()) it->second.expanded = true;
}

void HeadlessTreeList::SelectItem(int item) { selected_ = Exists(item) ? item : 0; }

void HeadlessTreeList::ClickCheck(int item) {
  if (!Exists(item)) return;
  SetCheck(item, !GetCheck(item));
  Notify({TreeEvent::CheckClicked, item});
}

void HeadlessTreeList::Press(int item) {
  Notify({TreeEvent::LeftDown, item});
  if (Exists(item)) selected_ = item;
}

void HeadlessTreeList::DragOver(int item) { Notify({TreeEvent::MouseMoved, Exists(item) ? item : 0}); }

void HeadlessTreeList::Release() { Notify({TreeEvent::LeftUp, 0}); }

void HeadlessTreeList::DoubleClick(int item) {
  if (Exists(item)) selected_ = item;
  Notify({TreeEvent::DoubleClicked, item});
}

bool HeadlessTreeList::DropFiles(std::vector<std::string> files) {
  if (!acceptFiles_) return false;
  Notify({TreeEvent::FilesDropped, 0, std::move(files)});
  return true;
}

std::vector<int> HeadlessTreeList::Children(int parent) const {
  std::vector<std::pair<long long, int>> found;
  for (const auto& [id, item] : items_)
    if (item.parent == parent) found.emplace_back(item.order, id);
  std::sort(found.begin(), found.end());
  std::vector<int> ids;
  for (const auto& f : found) ids.push_back(f.second);
  return ids;
}

int HeadlessTreeList::Parent(int item) const {
  auto it = items_.find(item);
  return it == items_.end() ? 0 : it->second.parent;
}

bool HeadlessTreeList::IsExpanded(int item) const {
  auto it = items_.find(item);
  return it != items_.end() && it->second.expanded;
}

}  // namespace kxgui
