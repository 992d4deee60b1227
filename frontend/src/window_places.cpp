// Window places in the settings file: position or whole rectangle under a
// section of their own.
#include <algorithm>

#include "frontend/dialogs.h"

namespace zqkg {
namespace {

// A place kept while the window lay partly off the screen (or on a larger
// one) comes back onto the screen, keeping its size where it fits.
kxgui::Rect OntoScreen(const kxgui::Window& w, const kxgui::Rect& r) {
  const kxgui::Rect area = w.GetScreenArea();
  if (area.Width() <= 0 || area.Height() <= 0) return r;
  const int left = std::max(area.left, std::min(r.left, area.right - r.Width()));
  const int top = std::max(area.top, std::min(r.top, area.bottom - r.Height()));
  return {left, top, left + r.Width(), top + r.Height()};
}

}  // namespace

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
  w.SetRect(OntoScreen(w, {left, top, left + own.Width(), top + own.Height()}));
}

void RestoreWindowRect(kxgui::Window& w, const char* section) {
  const kxgui::Rect r = w.GetRect();
  kxgui::Rect kept{ReadSettingInt(section, "left", r.left), ReadSettingInt(section, "top", r.top),
                   ReadSettingInt(section, "right", r.right), ReadSettingInt(section, "bottom", r.bottom)};
  // A kept rectangle turned inside out would make the window vanish.
  if (kept.Width() > 0 && kept.Height() > 0) w.SetRect(OntoScreen(w, kept));
}

}  // namespace zqkg
