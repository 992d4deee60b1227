// Control helpers shared by the main window, the option pages and the
// setting dialogs: enum combos by field name, check boxes as 0/1, number
// filtering while typing, centring.
#include <cstring>
#include <string>

#include "frontend/dialogs.h"
#include "platform/message.h"

namespace zqkg {
namespace {

// Translates between enum values in option records and the texts shown in combo boxes, and filters
// number input. Fill, IndexOfValue and Read do the work for both the common options type and a
// target's own type; the public functions differ only in which type they pass. Matching is by
// name, not position, so it still works for lists from which items were left out.
const KXRField* EnumField(const KXRChunkType* type, const char* field) {
  if (!type || !field) return nullptr;
  const KXRField* f = kxrFindField(type, field);
  return f && f->type == KXR_FIELD_ENUM ? f : nullptr;
}

const KXRChunkType* CommonType() { return kxrGetKXRConvertOptionsType(); }

void Fill(kxgui::Window& w, const KXRChunkType* type, const char* field, int id) {
  const KXRField* f = EnumField(type, field);
  if (!f) return;
  for (int32_t i = 0; i < f->enumCount; ++i) w.AppendItem(id, f->enumItems[i].name);
}

// Goes from value to name to list index. If the enum holds A, B, C and the combo only B and C, the
// value of C gives 1, not 2.
int IndexOfValue(const kxgui::Window& w, const KXRChunkType* type, int id, const char* field, int32_t value) {
  std::string name;
  if (const KXRField* f = EnumField(type, field))
    for (int32_t i = 0; i < f->enumCount; ++i)
      if (f->enumItems[i].value == value) {
        name = f->enumItems[i].name;
        break;
      }
  return FindComboString(w, id, 0, name);
}

// Returns 1 and writes the value only on a match. Otherwise it returns 0 and leaves the output
// alone, so callers can preset a default.
int Read(const kxgui::Window& w, const KXRChunkType* type, int id, const char* field, int32_t* value) {
  const KXRField* f = EnumField(type, field);
  const int selected = w.GetSelection(id);
  if (!f || selected < 0) return 0;
  const std::string text = w.GetItemText(id, selected).substr(0, 256);
  for (int32_t i = 0; i < f->enumCount; ++i)
    if (text == f->enumItems[i].name) {
      *value = f->enumItems[i].value;
      return 1;
    }
  return 0;
}

}  // namespace

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Checks the character just before the end of the selection, taken as the one just typed. Returns
// 0 if there is none to check, and 1 otherwise, whether it was kept or removed.
int FilterNumberEdit(kxgui::Window& w, int id, bool decimals, kxgui::Gui& gui) {
  int start = 0, end = 0;
  w.GetTextSelection(id, start, end);
  if (start == 0 && end == 0) return 0;
  std::string text = w.GetText(id).substr(0, 256);
  if (text.empty() || end < 1 || end > int(text.size())) return 0;
  const size_t at = size_t(end - 1);
  const char c = text[at];
  bool refused = !IsNumberChar(c);
  if (!refused && c == '.') {
    const bool another = text.find('.') != at || text.find('.', at + 1) != std::string::npos;
    // With "1.5." and the caret at 4, at is 3 and the first point is at 1, so the new one is
    // removed. A point needs something other than a minus before it.
    refused = !decimals || another || at == 0 || text[at - 1] == '-';
  }
  if (!refused && c == '-') refused = at != 0 || text.find('-', 1) != std::string::npos;
  // Catches input in front of a leading minus: "5-3" with the caret at 1 goes back to "-3".
  if (!refused && at + 1 < text.size() && text[at + 1] == '-') refused = true;
  if (!refused) return 1;
  text.erase(at, 1);
  gui.Beep(kxplat::MB_ICONWARNING);
  w.SetText(id, text);
  // Set after the text, and moved back by one for the erased character.
  w.SetTextSelection(id, start - 1, end - 1);
  return 1;
}

kxgui::Rect CenterRectOver(const kxgui::Rect& ref, const kxgui::Rect& window) {
  kxgui::Rect r;
  // A window wider than the reference sticks out equally on both sides: widths 100 and 140 give an
  // offset of -20.
  r.left = ref.left + ((ref.Width() - window.Width()) >> 1);
  r.top = ref.top + ((ref.Height() - window.Height()) >> 1);
  r.right = r.left + window.Width();
  r.bottom = r.top + window.Height();
  return r;
}

void FillEnumCombo(kxgui::Window& w, const char* field, int id) { Fill(w, CommonType(), field, id); }

void FillTargetEnumCombo(kxgui::Window& w, const char* field, int id, int row) {
  Fill(w, GetTargetChunkType(row), field, id);
}

// Returns 0 both for a match on the first item and for no match, so callers cannot tell them
// apart. A negative start counts as 0.
int FindComboString(const kxgui::Window& w, int id, int first, const std::string& text) {
  const int count = w.GetItemCount(id);
  for (int i = first < 0 ? 0 : first; i < count; ++i)
    if (w.GetItemText(id, i) == text) return i;
  return 0;
}

int EnumComboIndex(const kxgui::Window& w, int id, const char* field, int32_t value) {
  return IndexOfValue(w, CommonType(), id, field, value);
}

int TargetEnumComboIndex(const kxgui::Window& w, int id, const char* field, int32_t value, int row) {
  const KXRChunkType* type = GetTargetChunkType(row);
  return type ? IndexOfValue(w, type, id, field, value) : 0;
}

int ReadEnumCombo(const kxgui::Window& w, int id, const char* field, int32_t* value) {
  return Read(w, CommonType(), id, field, value);
}

int ReadTargetEnumCombo(const kxgui::Window& w, int id, const char* field, int32_t* value, int row) {
  return Read(w, GetTargetChunkType(row), id, field, value);
}

void GetCheckValue(const kxgui::Window& w, int id, int32_t* value) { *value = w.IsChecked(id) ? 1 : 0; }

// Only 1 checks the box; a stored 2 shows as clear, and GetCheckValue would then give back 0.
void SetCheckValue(kxgui::Window& w, int id, int32_t value) { w.SetChecked(id, value == 1); }

void EnableByCheck(kxgui::Window& w, int check, std::initializer_list<int> ids) {
  const bool on = w.IsChecked(check);
  for (int id : ids) w.Enable(id, on);
}

}  // namespace zqkg
