// Conversion between the single-byte/Shift_JIS texts of scenes and options
// and Unicode, at the boundaries that need Unicode (XML, the GUI). Shift_JIS
// is taken as Windows writes it (CP932).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kxplat {

// nullopt when the bytes are not valid CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view bytes);
// Characters CP932 cannot hold become `replacement`; nullopt for invalid UTF-8.
std::optional<std::string> Utf8ToCp932(std::string_view text, char replacement = '?');
// For XML text: characters CP932 cannot hold become character references.
std::optional<std::string> Utf8ToCp932Xml(std::string_view text);

}  // namespace kxplat
