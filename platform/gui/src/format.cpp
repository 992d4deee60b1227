// Number texts of the option fields.
#include <platform/gui/gui.h>

#include <cstdio>

namespace kxgui {

std::string FormatFloatTrimmed(const char* format, double value) {
  char small[64];
  int length = std::snprintf(small, sizeof small, format, value);
  if (length < 0) return {};
  std::string text;
  if (static_cast<size_t>(length) < sizeof small) {
    text.assign(small, static_cast<size_t>(length));
  } else {
    text.resize(static_cast<size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<size_t>(length));
  }
  if (text.find('.') == std::string::npos) return text;
  while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  return text;
}

}  // namespace kxgui
