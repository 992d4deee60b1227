// Target option pages: the window made from a page's control table, the
// load and store of each binding kind, range checks on leaving a field and
// the number filter while typing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/dialogs.h"
#include "frontend/panels.h"
#include "grid_layout.h"
#include "platform/message.h"

namespace zqkg {
namespace {

using kxgui::ControlKind;
using kxgui::Event;

constexpr int kRowsPerColumn = 12;
constexpr int kColumnWidth = 390;
constexpr int kFirstLabelId = 30000;
constexpr int kFirstGroupId = 33000;

int32_t& Word(KXRConvertOptions& record, const PageControl& c) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(&record) + c.offset);
}
int32_t Word(const KXRConvertOptions& record, const PageControl& c) {
  return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(&record) + c.offset);
}

bool IsEdit(Bind kind) { return kind == Bind::Int || kind == Bind::Float || kind == Bind::Auto; }

int LabelId(const PageSpec& spec, size_t index) {
  const int id = spec.controls[index].labelId;
  return id ? id : kFirstLabelId + int(index);
}

std::string UnsignedText(int32_t value) { return std::to_string(uint32_t(value)); }

// Unsigned decimal as the system's conversion read it: digits up to the
// first other character, 0 for none.
int32_t ReadUnsigned(const std::string& text) {
  return int32_t(uint32_t(std::strtoul(text.substr(0, 256).c_str(), nullptr, 10)));
}

}  // namespace

kxgui::WindowSpec PageWindowSpec(const PageSpec& spec) {
  kxgui::WindowSpec w;
  w.grid = true;
  // Each row: label, field, second field.
  std::vector<LayoutRow> rows;
  for (size_t i = 0; i < spec.controls.size(); ++i) {
    const PageControl& c = spec.controls[i];
    LayoutRow r{c.group, {}};
    auto add = [&r](kxgui::ControlSpec cell, int column, int columnSpan = 1) {
      cell.cell = {0, column, 1, columnSpan};
      r.cells.push_back(std::move(cell));
    };
    if (c.kind == Bind::Toggle) {
      add({c.id, ControlKind::Check, c.label, {0, 0, 200, 22}}, 0, 3);
      rows.push_back(std::move(r));
      continue;
    }
    // Wide enough for the longest label in the platform's GUI font.
    add({LabelId(spec, i), ControlKind::Label, c.label, {0, 5, 206, 23}}, 0);
    constexpr int cx = 210;
    switch (c.kind) {
      case Bind::Enum:
      case Bind::Custom:
      case Bind::FillOnly: add({c.id, ControlKind::ComboList, "", {cx, 0, cx + 160, 28}}, 1, 2); break;
      case Bind::Check:
      case Bind::UniteNode: add({c.id, ControlKind::Check, "", {cx, 0, cx + 40, 28}}, 1); break;
      case Bind::Auto:
        add({c.box, ControlKind::Check, "", {cx, 0, cx + 40, 28}}, 1);
        add({c.id, ControlKind::Edit, "", {cx + 44, 0, cx + 160, 28}}, 2);
        break;
      default: add({c.id, ControlKind::Edit, "", {cx, 0, cx + 160, 28}}, 1, 2); break;
    }
    rows.push_back(std::move(r));
  }
  RowLayout layout = LayOutRows(rows, kRowsPerColumn, kColumnWidth, kFirstGroupId);
  w.controls = std::move(layout.controls);
  w.width = layout.width;
  w.height = layout.height;
  if (spec.strip) {
    const int top = w.height;
    kxgui::ControlSpec tab{StripSubHost::kTab, ControlKind::Tab, "", {8, top, 8 + 400, top + 220}};
    tab.cell = {layout.nextRow, 0, 1, layout.gridColumns};
    w.controls.push_back(std::move(tab));
    w.height += 228;
  }
  return w;
}

void LoadPageControl(kxgui::Window& w, const PageControl& c, const KXRConvertOptions& record, int row) {
  const int32_t value = Word(record, c);
  switch (c.kind) {
    case Bind::Enum: w.SetSelection(c.id, TargetEnumComboIndex(w, c.id, c.field, value, row)); break;
    case Bind::Check: SetCheckValue(w, c.id, value); break;
    case Bind::Int:
      w.SetText(c.id, value == -1 && c.minusOneShows >= 0 ? std::to_string(c.minusOneShows) : UnsignedText(value));
      break;
    case Bind::Float: {
      float f;
      std::memcpy(&f, &value, sizeof f);
      w.SetText(c.id, kxgui::FormatFloatKept(f));
      break;
    }
    case Bind::Auto:
      w.SetChecked(c.box, value != -1);
      w.Enable(c.id, value != -1);
      w.SetText(c.id, value == -1 ? std::string(c.defaultText) : UnsignedText(value));
      break;
    case Bind::UniteNode: w.SetChecked(c.id, value == 3); break;
    case Bind::FillOnly:
    case Bind::Toggle:
    case Bind::Custom: break;
  }
}

void StorePageControl(const kxgui::Window& w, const PageControl& c, KXRConvertOptions& record, int row) {
  int32_t& value = Word(record, c);
  switch (c.kind) {
    case Bind::Enum: ReadTargetEnumCombo(w, c.id, c.field, &value, row); break;
    case Bind::Check: GetCheckValue(w, c.id, &value); break;
    case Bind::Int: value = ReadUnsigned(w.GetText(c.id)); break;
    case Bind::Float: {
      const float f = float(std::atof(w.GetText(c.id).substr(0, 256).c_str()));
      std::memcpy(&value, &f, sizeof f);
      break;
    }
    case Bind::Auto: value = w.IsChecked(c.box) ? ReadUnsigned(w.GetText(c.id)) : -1; break;
    case Bind::UniteNode: value = w.IsChecked(c.id) ? 3 : 0; break;
    case Bind::FillOnly:
    case Bind::Toggle:
    case Bind::Custom: break;
  }
}

void RemoveTargetEnumItem(kxgui::Window& w, int id, const char* field, int32_t value, int row) {
  w.RemoveItem(id, TargetEnumComboIndex(w, id, field, value, row));
}

// ---- the page ------------------------------------------------------------------------

OptionPage::OptionPage(kxgui::Window& owner, int tabId, int index, PageSpec spec, int row, PageContext context,
                       TargetTabHost* host)
    : spec_(std::move(spec)), row_(row), context_(std::move(context)), host_(host) {
  focusId = spec_.focus;
  window_ = owner.CreatePage(tabId, index, PageWindowSpec(spec_));
  kxgui::Window& w = *window_;
  for (size_t i = 0; i < spec_.controls.size(); ++i) {
    const PageControl& c = spec_.controls[i];
    if (c.kind == Bind::Enum || c.kind == Bind::FillOnly) FillTargetEnumCombo(w, c.field, c.id, row_);
    if (IsEdit(c.kind) && c.limit) w.SetMaxLength(c.id, 256);
    if (c.hidden) {
      w.Show(c.id, false);
      if (c.kind != Bind::Toggle) w.Show(LabelId(spec_, i), false);
      if (c.kind == Bind::Auto) w.Show(c.box, false);
    }
    if (c.lower != LLONG_MIN || c.upper != LLONG_MAX) remembered_.emplace_back(c.id, std::string());
  }
  if (spec_.strip) strip_ = std::make_unique<StripSubHost>(w, row_, *context_.gui);
  if (spec_.init) spec_.init(*this);
  w.SetHandler([this](const kxgui::Notification& n) { OnNotify(n); });
  Load();
}

OptionPage::~OptionPage() {
  if (window_) window_->SetHandler(nullptr);
  strip_.reset();
}

void OptionPage::Load() {
  const KXRConvertOptions* record = GetTargetOptions(row_);
  if (!record) return;
  for (const PageControl& c : spec_.controls) LoadPageControl(*window_, c, *record, row_);
  if (spec_.load) spec_.load(*this, *record);
  if (strip_) strip_->Load();
}

void OptionPage::Store() {
  KXRConvertOptions* record = GetTargetOptions(row_);
  if (!record) return;
  for (const PageControl& c : spec_.controls) StorePageControl(*window_, c, *record, row_);
  if (spec_.store) spec_.store(*this, *record);
  if (strip_) strip_->Store();
}

void OptionPage::OnNotify(const kxgui::Notification& n) {
  kxgui::Window& w = *window_;
  if (strip_ && strip_->OnNotify(n)) return;
  if (n.event == Event::FocusGained || n.event == Event::FocusLost) {
    if (host_) host_->ControlFocus(row_, n.id, n.event == Event::FocusGained);
    for (auto& [id, text] : remembered_) {
      if (id != n.id) continue;
      if (n.event == Event::FocusGained) {
        text = w.GetText(id);
        continue;
      }
      for (const PageControl& c : spec_.controls) {
        if (c.id != id) continue;
        const long long number = std::strtoll(w.GetText(id).c_str(), nullptr, 10);
        if (number < c.lower || number > c.upper) {
          w.SetText(id, std::to_string(std::strtoll(text.c_str(), nullptr, 10)));
          context_.gui->Beep(kxplat::MB_ICONWARNING);
        }
      }
    }
  }
  for (const PageControl& c : spec_.controls) {
    if (n.event == Event::Clicked && c.kind == Bind::Auto && n.id == c.box) EnableByCheck(w, c.box, {c.id});
    if (n.event == Event::TextChanged && c.kind == Bind::Float && n.id == c.id && w.GetFocus() == c.id)
      FilterNumberEdit(w, c.id, true, *context_.gui);
  }
  if (spec_.onNotify) spec_.onNotify(*this, n);
}

}  // namespace zqkg
