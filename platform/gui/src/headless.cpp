// The display-free GUI: controls as plain state, the user and the clock
// played by the test.
#include <platform/gui/headless.h>

#include <algorithm>
#include <stdexcept>

namespace kxgui {

HeadlessWindow::HeadlessWindow(HeadlessGui& gui, const WindowSpec& spec)
    : gui_(gui), title_(spec.title), rect_{0, 0, spec.width, spec.height} {
  int group = 0;
  ControlKind previous = ControlKind::Label;
  for (const ControlSpec& c : spec.controls) {
    Control& control = controls_[c.id];
    control.spec = c;
    if (c.kind != ControlKind::ComboList && c.kind != ControlKind::Progress) control.text = c.text;
    if (c.kind == ControlKind::Slider) control.position = 1;
    control.image = c.image;
    if (c.kind == ControlKind::Radio) control.radioGroup = previous == ControlKind::Radio ? group : ++group;
    previous = c.kind;
  }
  for (const MenuSpec& m : spec.menus) {
    std::vector<MenuItem>& items = menus_.emplace_back();
    for (const MenuItemSpec& item : m.items) items.push_back({item});
  }
  gui_.windows_.push_back(this);
  gui_.zOrder_.insert(gui_.zOrder_.begin(), this);
}

HeadlessWindow::~HeadlessWindow() {
  std::erase(gui_.windows_, this);
  std::erase(gui_.zOrder_, this);
  if (gui_.active_ == this) gui_.active_ = nullptr;
}

HeadlessWindow::Control& HeadlessWindow::At(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) throw std::out_of_range("no control " + std::to_string(id) + " in \"" + title_ + "\"");
  return it->second;
}

const HeadlessWindow::Control& HeadlessWindow::At(int id) const { return const_cast<HeadlessWindow*>(this)->At(id); }

void HeadlessWindow::Notify(const Notification& n) {
  if (handler_) handler_(n);
}

void HeadlessWindow::SetHandler(std::function<void(const Notification&)> handler) { handler_ = std::move(handler); }

std::string HeadlessWindow::GetText(int id) const {
  const Control& c = At(id);
  if (c.spec.kind == ControlKind::ComboList) return c.selection >= 0 ? c.items[c.selection] : std::string();
  return c.text;
}

void HeadlessWindow::SetText(int id, std::string_view text) {
  Control& c = At(id);
  if (c.spec.kind == ControlKind::ComboList) {
    auto it = std::find(c.items.begin(), c.items.end(), text);
    if (it != c.items.end()) c.selection = static_cast<int>(it - c.items.begin());
    return;
  }
  c.text = text;
  if (c.spec.kind == ControlKind::Edit || c.spec.kind == ControlKind::MultiLineEdit ||
      c.spec.kind == ControlKind::ComboEdit) {
    c.selStart = c.selEnd = 0;
    Notify({Event::TextChanged, id});
  }
}

void HeadlessWindow::AppendText(int id, std::string_view text) {
  Control& c = At(id);
  c.text += text;
  Notify({Event::TextChanged, id});
}

void HeadlessWindow::SetMaxLength(int id, int length) { At(id).maxLength = length; }
int HeadlessWindow::MaxLength(int id) const { return At(id).maxLength; }

void HeadlessWindow::GetTextSelection(int id, int& start, int& end) const {
  const Control& c = At(id);
  start = c.selStart;
  end = c.selEnd;
}

void HeadlessWindow::SetTextSelection(int id, int start, int end) {
  Control& c = At(id);
  const int size = static_cast<int>(c.text.size());
  c.selStart = std::clamp(start, 0, size);
  c.selEnd = end < 0 ? size : std::clamp(end, c.selStart, size);
}

bool HeadlessWindow::IsChecked(int id) const { return At(id).checked; }
void HeadlessWindow::SetChecked(int id, bool checked) {
  Control& c = At(id);
  // Checking a radio clears the others of its group, as wx does.
  if (checked && c.radioGroup)
    for (auto& [otherId, other] : controls_)
      if (other.radioGroup == c.radioGroup) other.checked = false;
  c.checked = checked;
}
bool HeadlessWindow::IsEnabled(int id) const { return At(id).enabled; }

void HeadlessWindow::Enable(int id, bool enabled) {
  At(id).enabled = enabled;
  // A disabled control cannot keep the focus; the system leaves none.
  if (!enabled && focus_ == id) focus_ = 0;
}

bool HeadlessWindow::IsShown(int id) const { return At(id).shown; }

void HeadlessWindow::Show(int id, bool shown) {
  At(id).shown = shown;
  if (!shown && focus_ == id) focus_ = 0;
}

void HeadlessWindow::SetFocus(int id) {
  At(id);
  if (focus_ == id) return;
  // One focus per top window: the page or owner that had it loses it.
  auto top = [](HeadlessWindow* w) {
    while (w->parent_) w = w->parent_;
    return w;
  };
  HeadlessWindow* mine = top(this);
  for (HeadlessWindow* other : std::vector<HeadlessWindow*>(gui_.windows_))
    if (other != this && other->focus_ && top(other) == mine) {
      const int lost = other->focus_;
      other->focus_ = 0;
      other->Notify({Event::FocusLost, lost});
    }
  const int previous = focus_;
  focus_ = id;
  if (previous) Notify({Event::FocusLost, previous});
  Notify({Event::FocusGained, id});
}

int HeadlessWindow::GetFocus() const { return focus_; }
void HeadlessWindow::SetDefaultButton(int id) { defaultButton_ = id ? (At(id), id) : 0; }
Rect HeadlessWindow::GetControlRect(int id) const { return At(id).spec.rect; }
void HeadlessWindow::SetControlRect(int id, const Rect& rect) { At(id).spec.rect = rect; }
void HeadlessWindow::SetControlImage(int id, int image) { At(id).image = image; }
int HeadlessWindow::GetControlImage(int id) const { return At(id).image; }

void HeadlessWindow::ClearItems(int id) {
  Control& c = At(id);
  c.items.clear();
  c.picked.clear();
  c.selection = -1;
  // Emptying a drop-down with a text empties the text too.
  if (c.spec.kind == ControlKind::ComboEdit) c.text.clear();
}

void HeadlessWindow::AppendItem(int id, std::string_view text) { At(id).items.emplace_back(text); }

void HeadlessWindow::RemoveItem(int id, int index) {
  Control& c = At(id);
  if (index < 0 || index >= static_cast<int>(c.items.size())) return;
  c.items.erase(c.items.begin() + index);
  if (index < static_cast<int>(c.picked.size())) c.picked.erase(c.picked.begin() + index);
  if (c.selection == index) c.selection = -1;
  else if (c.selection > index) --c.selection;
}

int HeadlessWindow::GetItemCount(int id) const { return static_cast<int>(At(id).items.size()); }

std::string HeadlessWindow::GetItemText(int id, int index) const {
  const Control& c = At(id);
  if (index < 0 || index >= static_cast<int>(c.items.size())) return {};
  return c.items[index];
}

int HeadlessWindow::GetSelection(int id) const { return At(id).selection; }

void HeadlessWindow::SetSelection(int id, int index) {
  Control& c = At(id);
  c.selection = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
  if (c.spec.kind == ControlKind::ComboEdit && c.selection >= 0) c.text = c.items[c.selection];
}

void HeadlessWindow::SetProgressRange(int id, int maximum) {
  Control& c = At(id);
  c.range = std::max(maximum, 0);
  c.position = std::min(c.position, c.range);
}

int HeadlessWindow::GetProgressRange(int id) const { return At(id).range; }
void HeadlessWindow::SetProgress(int id, int position) { At(id).position = std::clamp(position, 0, At(id).range); }
int HeadlessWindow::GetProgress(int id) const { return At(id).position; }

HeadlessWindow::MenuItem* HeadlessWindow::FindMenuItem(int command) {
  for (auto& menu : menus_)
    for (MenuItem& item : menu)
      if (item.spec.kind != MenuItemKind::Separator && item.spec.command == command) return &item;
  return nullptr;
}

const HeadlessWindow::MenuItem* HeadlessWindow::FindMenuItem(int command) const {
  return const_cast<HeadlessWindow*>(this)->FindMenuItem(command);
}

void HeadlessWindow::CheckMenuItem(int command, bool checked) {
  MenuItem* item = FindMenuItem(command);
  if (item && item->spec.kind == MenuItemKind::Check) item->checked = checked;
}

bool HeadlessWindow::IsMenuItemChecked(int command) const {
  const MenuItem* item = FindMenuItem(command);
  return item && item->checked;
}

void HeadlessWindow::EnableMenuItem(int command, bool enabled) {
  if (MenuItem* item = FindMenuItem(command)) item->enabled = enabled;
}

bool HeadlessWindow::IsMenuItemEnabled(int command) const {
  const MenuItem* item = FindMenuItem(command);
  return item && item->enabled;
}

bool HeadlessWindow::HasMenuItem(int command) const { return FindMenuItem(command) != nullptr; }

void HeadlessWindow::RemoveMenuItem(int command) {
  for (auto& menu : menus_)
    std::erase_if(menu, [&](const MenuItem& item) {
      return item.spec.kind != MenuItemKind::Separator && item.spec.command == command;
    });
}

void HeadlessWindow::AppendMenuItem(int menuIndex, const MenuItemSpec& item) {
  if (menuIndex < 0 || menuIndex >= static_cast<int>(menus_.size())) return;
  menus_[menuIndex].push_back({item});
}

std::vector<std::string> HeadlessWindow::MenuTexts(int menuIndex) const {
  std::vector<std::string> texts;
  if (menuIndex < 0 || menuIndex >= static_cast<int>(menus_.size())) return texts;
  for (const MenuItem& item : menus_[menuIndex])
    texts.push_back(item.spec.kind == MenuItemKind::Separator ? "-" : item.spec.text);
  return texts;
}

void HeadlessWindow::SetTitle(std::string_view title) { title_ = title; }
std::string HeadlessWindow::GetTitle() const { return title_; }
void HeadlessWindow::ShowWindow(bool shown) {
  shown_ = shown;
  if (!shown && parent_ && focus_) {
    const int lost = focus_;
    focus_ = 0;
    Notify({Event::FocusLost, lost});
  }
  if (!shown && gui_.active_ == this) gui_.active_ = nullptr;
}
bool HeadlessWindow::IsWindowShown() const { return shown_; }

void HeadlessWindow::Activate() {
  shown_ = true;
  Raise();
  if (gui_.active_ == this) return;
  HeadlessWindow* previous = gui_.active_;
  if (previous) previous->Notify({Event::Deactivated, 0});
  gui_.active_ = this;
  Notify({Event::Activated, 0});
  if (!previous && gui_.active_ == this) Notify({Event::AppActivated, 0});
}

bool HeadlessWindow::IsActive() const { return gui_.active_ == this; }

void HeadlessWindow::Minimize(bool minimized) {
  if (parent_ || minimized_ == minimized) return;
  minimized_ = minimized;
  Notification n{Event::Minimized, 0};
  n.x = minimized ? 1 : 0;
  Notify(n);
}

void HeadlessWindow::Raise() {
  std::erase(gui_.zOrder_, this);
  gui_.zOrder_.insert(gui_.zOrder_.begin(), this);
}
Rect HeadlessWindow::GetRect() const { return rect_; }
Rect HeadlessWindow::GetScreenArea() const { return gui_.ScreenArea(); }

void HeadlessWindow::SetRect(const Rect& rect) {
  const bool moved = rect.left != rect_.left || rect.top != rect_.top;
  rect_ = rect;
  if (moved) Notify({Event::Moved, 0});
}

void HeadlessWindow::SetAccelerators(const std::vector<Accelerator>& table) { accelerators_ = table; }
void HeadlessWindow::AcceptFiles(bool accept) { acceptFiles_ = accept; }

void HeadlessWindow::StartTimer(int timerId, int periodMs) {
  if (periodMs <= 0) return;
  timers_[timerId] = {periodMs, gui_.now_ + periodMs};
}

void HeadlessWindow::StopTimer(int timerId) { timers_.erase(timerId); }

std::map<int, int> HeadlessWindow::Timers() const {
  std::map<int, int> periods;
  for (const auto& [id, t] : timers_) periods[id] = t.period;
  return periods;
}

int HeadlessWindow::RunModal() {
  modalResult_.reset();
  shown_ = true;
  HeadlessWindow* previous = gui_.active_;
  gui_.active_ = this;
  Raise();
  if (!gui_.modalScripts_.empty()) {
    auto script = std::move(gui_.modalScripts_.front());
    gui_.modalScripts_.pop_front();
    script(*this);
  }
  shown_ = false;
  gui_.active_ = previous;
  return modalResult_.value_or(kxplat::IDCANCEL);
}

void HeadlessWindow::EndModal(int result) { modalResult_ = result; }

bool HeadlessWindow::IsItemSelected(int id, int index) const {
  const Control& c = At(id);
  return index >= 0 && index < static_cast<int>(c.picked.size()) && c.picked[index];
}

void HeadlessWindow::SelectItem(int id, int index, bool selected) {
  Control& c = At(id);
  if (index < 0 || index >= static_cast<int>(c.items.size())) return;
  c.picked.resize(c.items.size());
  c.picked[index] = selected;
}

bool HeadlessWindow::TakesInput(int id) const {
  const Control& c = At(id);
  return c.enabled && c.shown;
}

bool HeadlessWindow::Click(int id) {
  if (!TakesInput(id)) return false;
  Control& c = At(id);
  if (c.spec.kind == ControlKind::Check || c.spec.kind == ControlKind::ToolCheck) c.checked = !c.checked;
  if (c.spec.kind == ControlKind::Radio) SetChecked(id, true);
  Notify({Event::Clicked, id});
  return true;
}

bool HeadlessWindow::Type(int id, std::string_view text, int caret) {
  if (!TakesInput(id) || At(id).spec.readOnly) return false;
  Focus(id);
  Control& c = At(id);
  c.text = text;
  if (c.maxLength > 0 && static_cast<int>(c.text.size()) > c.maxLength) c.text.resize(c.maxLength);
  const int size = static_cast<int>(c.text.size());
  c.selStart = c.selEnd = caret < 0 ? size : std::min(caret, size);
  Notify({Event::TextChanged, id});
  return true;
}

bool HeadlessWindow::Choose(int id, int index) {
  if (!TakesInput(id)) return false;
  Control& c = At(id);
  if (index < 0 || index >= static_cast<int>(c.items.size())) return false;
  SetSelection(id, index);
  Notify({Event::SelectionChanged, id});
  return true;
}

bool HeadlessWindow::SelectItems(int id, const std::vector<int>& indices) {
  if (!TakesInput(id)) return false;
  Control& c = At(id);
  c.picked.assign(c.items.size(), false);
  for (int index : indices)
    if (index >= 0 && index < static_cast<int>(c.items.size())) c.picked[index] = true;
  Notify({Event::SelectionChanged, id});
  return true;
}

bool HeadlessWindow::Focus(int id) {
  if (!TakesInput(id)) return false;
  SetFocus(id);
  return true;
}

bool HeadlessWindow::Slide(int id, int position, int modifiers) {
  if (!TakesInput(id)) return false;
  Control& c = At(id);
  c.position = std::clamp(position, 1, std::max(c.range, 1));
  Notification n{Event::Scrolled, id};
  n.modifiers = modifiers;
  Notify(n);
  return true;
}

std::unique_ptr<Window> HeadlessWindow::CreatePage(int tabId, int index, const WindowSpec& spec) {
  const Control& tab = At(tabId);
  if (tab.spec.kind != ControlKind::Tab || index < 0 || index >= static_cast<int>(tab.items.size()))
    throw std::out_of_range("no tab " + std::to_string(index) + " in control " + std::to_string(tabId));
  auto page = std::make_unique<HeadlessWindow>(gui_, spec);
  page->parent_ = this;
  page->parentTab_ = tabId;
  page->parentIndex_ = index;
  return page;
}

bool HeadlessWindow::Press(int modifiers, int key) {
  // Keys typed on a page reach the accelerators of the window around it.
  if (parent_ && accelerators_.empty()) return parent_->Press(modifiers, key);
  for (const Accelerator& a : accelerators_) {
    if (a.modifiers == modifiers && a.key == key) {
      SendCommand(a.command);
      return true;
    }
  }
  return false;
}

bool HeadlessWindow::DropFiles(int id, std::vector<std::string> files) {
  if (!acceptFiles_) return false;
  Notification n{Event::FilesDropped, id};
  if (id) {
    const Rect& r = At(id).spec.rect;
    n.x = r.left + r.Width() / 2;
    n.y = r.top + r.Height() / 2;
  }
  n.files = std::move(files);
  Notify(n);
  return true;
}

void HeadlessWindow::MoveMouse(int x, int y) {
  Notification n{Event::MouseMoved, 0};
  n.x = x;
  n.y = y;
  Notify(n);
}

void HeadlessWindow::SendCommand(int command) { Notify({Event::Command, command}); }
void HeadlessWindow::CloseBox() { Notify({Event::Close, 0}); }

void HeadlessWindow::Resize(int width, int height) {
  rect_.right = rect_.left + width;
  rect_.bottom = rect_.top + height;
  Notification n{Event::Resized, 0};
  n.x = width;
  n.y = height;
  Notify(n);
}

void HeadlessGui::SwitchAway() {
  HeadlessWindow* previous = active_;
  active_ = nullptr;
  if (previous) previous->Notify({Event::Deactivated, 0});
}

std::vector<HeadlessWindow*> HeadlessGui::ZOrder() const {
  std::vector<HeadlessWindow*> tops;
  for (HeadlessWindow* w : zOrder_)
    if (!w->parent_) tops.push_back(w);
  return tops;
}

HeadlessGui::HeadlessGui() = default;
HeadlessGui::~HeadlessGui() = default;

std::unique_ptr<Window> HeadlessGui::CreateWindow(const WindowSpec& spec) {
  return std::make_unique<HeadlessWindow>(*this, spec);
}

int HeadlessGui::MessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned flags) {
  boxes_.push_back({std::string(text), std::string(caption), flags, owner});
  if (!boxAnswers_.empty()) {
    const int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
  }
  const bool second = (flags & MB_DEFBUTTON2) != 0;
  switch (flags & 0x0F) {
    case kxplat::MB_YESNO:
    case kxplat::MB_YESNOCANCEL:
      return second ? kxplat::IDNO : kxplat::IDYES;
    case kxplat::MB_OKCANCEL:
      return second ? kxplat::IDCANCEL : kxplat::IDOK;
    default:
      return kxplat::IDOK;
  }
}

void HeadlessGui::Beep(unsigned flags) { beeps_.push_back(flags); }
void HeadlessGui::SetCursor(Cursor cursor) { cursor_ = cursor; }

bool HeadlessGui::ChooseFile(Window*, const std::vector<FileFilter>& filters, std::string_view defaultExtension,
                             std::string& path) {
  choosers_.push_back({false, std::string(defaultExtension), filters, path});
  if (chooserAnswers_.empty()) return false;
  std::optional<std::string> answer = std::move(chooserAnswers_.front());
  chooserAnswers_.pop_front();
  if (!answer) return false;
  path = *answer;
  return true;
}

bool HeadlessGui::ChooseFolder(Window*, std::string_view title, std::string& path) {
  choosers_.push_back({true, std::string(title), {}, path});
  if (chooserAnswers_.empty()) return false;
  std::optional<std::string> answer = std::move(chooserAnswers_.front());
  chooserAnswers_.pop_front();
  if (!answer) return false;
  path = *answer;
  return true;
}

int HeadlessGui::Run() { return quitCode_.value_or(0); }
void HeadlessGui::Quit(int code) { quitCode_ = code; }

void HeadlessGui::AdvanceTime(int ms) {
  const long long end = now_ + ms;
  for (;;) {
    // The earliest due timer of any window; a handler may start, stop or
    // destroy timers and windows, so look again after every firing.
    HeadlessWindow* window = nullptr;
    int timerId = 0;
    long long due = end + 1;
    for (HeadlessWindow* w : windows_)
      for (const auto& [id, t] : w->timers_)
        if (t.due < due) {
          due = t.due;
          window = w;
          timerId = id;
        }
    if (!window) break;
    now_ = due;
    auto& t = window->timers_[timerId];
    t.due += t.period;
    window->Notify({Event::Timer, timerId});
  }
  now_ = end;
}

}  // namespace kxgui
