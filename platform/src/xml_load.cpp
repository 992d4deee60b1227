#include "xml_load.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/codepage.h"

namespace kxplat::xml::detail {

namespace {

void Silent(void*, const char*, ...) {}

// The encoding named by the XML declaration, "" when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml") return "";
    const size_t end = bytes.find("?>");
    const std::string_view decl = bytes.substr(0, end == std::string_view::npos ? std::min<size_t>(bytes.size(), 256) : end);
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return "";
    size_t i = decl.find_first_of("\"'", at);
    if (i == std::string_view::npos) return "";
    const char quote = decl[i];
    const size_t close = decl.find(quote, i + 1);
    if (close == std::string_view::npos) return "";
    return std::string(decl.substr(i + 1, close - i - 1));
}

bool IsAscii(std::string_view bytes) {
    // CP932 and UTF-8 agree on every byte below 0x80.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        __builtin_memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
}

}  // namespace

bool IsShiftJisName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "cp932" ||
           name == "windows-31j" || name == "x-sjis" || name == "ms_kanji" || name == "csshiftjis";
}

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

QuietErrors::QuietErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, Silent);
}

QuietErrors::~QuietErrors() { xmlSetGenericErrorFunc(context_, handler_); }

bool Prepare(std::string_view input, Prepared* out, std::string* error) {
    out->bytes = input;
    out->encoding = nullptr;
    if (IsShiftJisName(DeclaredEncoding(input))) {
        if (!IsAscii(input)) {
            std::optional<std::string> utf8 = Cp932ToUtf8(input);
            if (!utf8) {
                if (error) *error = "the document is not valid Shift_JIS";
                return false;
            }
            out->converted = std::move(*utf8);
            out->bytes = out->converted;
        }
        out->encoding = "UTF-8";
    }
    if (out->bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "the document is too large";
        return false;
    }
    return true;
}

std::string LastErrorText() {
    const xmlError* e = xmlGetLastError();
    std::string text = e && e->message ? std::string(e->message) : std::string("the document is not well-formed");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace kxplat::xml::detail
