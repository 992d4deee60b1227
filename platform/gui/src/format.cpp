// Number texts of the option fields.
#include <platform/gui/gui.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

std::string FormatFloatKept(float value, bool trimmed) {
  std::string text;
  if (trimmed) {
    text = FormatFloatTrimmed("%1.6f", value);
  } else {
    char fixed[64];  // a float's "%f" has at most 46 characters
    std::snprintf(fixed, sizeof fixed, "%f", static_cast<double>(value));
    text = fixed;
  }
  if (!std::isfinite(value) || static_cast<float>(std::atof(text.c_str())) == value) return text;
  char digits[32];
  for (int precision = 7; precision <= 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
    if (static_cast<float>(std::atof(digits)) == value) break;
  }
  return digits;
}

}  // namespace kxgui
