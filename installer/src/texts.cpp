// Conversion of the user texts for the GUI layer.
#include "installer/texts.h"

#include <platform/codepage.h>

namespace instavel {

std::string Cp932(std::string_view utf8) { return kxplat::Utf8ToCp932(utf8).value_or(std::string(utf8)); }

std::string Cp932Format(std::string_view utf8, std::string_view arg) {
  std::string text(utf8);
  if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, arg);
  return Cp932(text);
}

}  // namespace instavel
