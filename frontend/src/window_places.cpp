// Window places in the settings file: position or whole rectangle under a
// section of their own.
#include "frontend/dialogs.h"

namespace zqkg {

bool SaveWindowPos(const kxgui::Window& w, const char* section) {
  const kxgui::Rect r = w.GetRect();
  const bool left = WriteSettingInt(section, "left", r.left);
  return WriteSettingInt(section, "top", r.top) && left;
}

bool SaveWindowRect(const kxgui::Window& w, const char* section) {
  const kxgui::Rect r = w.GetRect();
  bool ok = WriteSettingInt(section, "left", r.left);
  ok = WriteSettingInt(section, "top", r.top) && ok;
  ok = WriteSettingInt(section, "right", r.right) && ok;
  return WriteSettingInt(section, "bottom", r.bottom) && ok;
}

void RestoreWindowPos(kxgui::Window& w, const kxgui::Window* reference, const char* section) {
  const kxgui::Rect own = w.GetRect();
  const kxgui::Rect from = reference ? reference->GetRect() : own;
  const int left = ReadSettingInt(section, "left", from.left);
  const int top = ReadSettingInt(section, "top", from.top);
  w.SetRect({left, top, left + own.Width(), top + own.Height()});
}

void RestoreWindowRect(kxgui::Window& w, const char* section) {
  const kxgui::Rect r = w.GetRect();
  kxgui::Rect kept{ReadSettingInt(section, "left", r.left), ReadSettingInt(section, "top", r.top),
                   ReadSettingInt(section, "right", r.right), ReadSettingInt(section, "bottom", r.bottom)};
  // A kept rectangle turned inside out would make the window vanish.
  if (kept.Width() > 0 && kept.Height() > 0) w.SetRect(kept);
}

}  // namespace zqkg
