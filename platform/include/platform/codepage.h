// Conversion between the single-byte/Shift_JIS texts of scenes and options
// and Unicode, at the boundaries that need Unicode (XML, the GUI). Shift_JIS
// is taken as Windows writes it (CP932).
#pragma once

#include <cstddef>
#include <cstdint>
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

// The first character of a CP932 text that does not come back from Unicode
// as the same bytes.
struct Cp932Fault {
    size_t at = 0;      // offset of its first byte
    size_t length = 0;  // its bytes: 1, or 2 for a double-byte character
    // What Unicode gives back for it (an NEC-selected IBM character comes
    // back as its IBM code, an NEC row 13 sign as its JIS code); empty when
    // the bytes are no CP932 character (a lone lead byte, 0x80, 0xA0,
    // 0xFD-0xFF, an unassigned pair).
    std::string givesBack;
};
// The UTF-8 of `bytes` when every character of it converts back to the same
// bytes, which is what a Unicode document can carry; else nullopt and, when
// `fault` is given, the first character that cannot be carried.
std::optional<std::string> Cp932ToUtf8Exact(std::string_view bytes, Cp932Fault* fault = nullptr);
// The CP932 of UTF-8 `text` when it converts back to the same text; else
// nullopt and, when `codePoint` is given, the first character that has no
// CP932 code of its own (U+00A5 would become the backslash 0x5C, U+301C the
// code of U+FF5E), or 0 when the text is no UTF-8.
std::optional<std::string> Utf8ToCp932Exact(std::string_view text, uint32_t* codePoint = nullptr);

// Bytes as messages name them: "0x8540".
std::string HexBytes(std::string_view bytes);
// What messages say of bytes that are no CP932 character: "the byte 0xE9,
// which is no Shift_JIS (CP932) character" ("the bytes ..., which are" for
// a pair).
std::string NoCp932CharacterText(std::string_view bytes);

}  // namespace kxplat
