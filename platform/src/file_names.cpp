#include "platform/file_names.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/path.h"
#include "sjis.h"

namespace kxplat {

namespace {

bool Ascii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> FileNameFromText(std::string_view text, std::string* why) {
    if (Ascii(text)) return std::string(text);
    if (std::optional<std::string> utf8 = Cp932ToUtf8(text)) return utf8;
    if (why) {
        *why = "is no Shift_JIS (CP932) text";
        for (size_t i = 0; i < text.size();) {
            const size_t n = detail::CharLen(text, i);
            const std::string_view one = text.substr(i, n);
            if (!Cp932ToUtf8(one)) {
                *why = "holds " + NoCp932CharacterText(one);
                break;
            }
            i += n;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TextFromFileName(std::string_view name, std::string* why) {
    uint32_t codePoint = 0;
    if (std::optional<std::string> bytes = Utf8ToCp932Exact(name, &codePoint)) return bytes;
    if (why) {
        char text[96];
        if (codePoint)
            std::snprintf(text, sizeof text, "holds the character U+%04X, which Shift_JIS (CP932) has no code for",
                          static_cast<unsigned>(codePoint));
        else
            std::snprintf(text, sizeof text, "is no UTF-8 text");
        *why = text;
    }
    return std::nullopt;
}

std::optional<std::string> NativePathFromText(std::string_view text, std::string* why) {
    std::optional<std::string> name = FileNameFromText(text, why);
    if (!name) return std::nullopt;
    return ToNativePath(*name);
}

}  // namespace kxplat
