// Warnings of the writer: texts that a text scene file cannot hold.
#include <cstdio>
#include <cstring>
#include <string>

#include <zqrfile.h>

#include "detail_code.h"
#include "export.h"

namespace {

zquFIOWarningCallback g_warningCallback = nullptr;

// What in `text` the text form cannot carry, joined by "and"; empty when the
// line reads back as written. The reader ends a value at a tab or the line
// end, drops everything after "//" as a comment, takes a line holding "}" for
// the end of the block and drops a carriage return before the line end.
std::string UnkeptInText(const char* text) {
    std::string what;
    auto add = [&](const char* part) {
        if (!what.empty()) what += " and ";
        what += part;
    };
    const size_t n = std::strlen(text);
    if (std::strchr(text, '\t')) add("a tab");
    if (std::strchr(text, '\n')) add("a line feed");
    if (std::strstr(text, "//")) add("\"//\"");
    if (std::strchr(text, '}')) add("\"}\"");
    if (n > 0 && text[n - 1] == '\r') add("a carriage return at its end");
    return what;
}

// The text on one line: control characters as escapes.
std::string Printable(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '\t': s += "\\t"; break;
            case '\n': s += "\\n"; break;
            case '\r': s += "\\r"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    s += buf;
                } else {
                    s += char(c);
                }
        }
    }
    return s;
}

}  // namespace

extern "C" void zquFIOSetWarningCallback(zquFIOWarningCallback callback) { g_warningCallback = callback; }

void zqFileReport(int32_t itemType, const char* text) {
    if (g_warningCallback) g_warningCallback(itemType, text);
}

bool ZQR_AsciiExport::TextCanHold(const ZQR_KeywordRow* row, int32_t e, const char* text) {
    if (HasAttribute(ZQRFILE_ATTR_BINARY)) return true;
    // The reader takes "//" anywhere as a comment and the form has no escape:
    // such a text would be lost, so the write fails instead.
    const bool refused = std::strstr(text, "//") != nullptr;
    if (!g_warningCallback) return !refused;
    const std::string what = UnkeptInText(text);
    if (what.empty()) return true;
    const int32_t itemType = zqGetHandleType(root_);
    const char* itemName = zqFileItemName(itemType);
    std::string message = itemName ? itemName : "Item";
    int32_t id = 0;
    char number[32];
    if (zqHasMember(root_, ZQM_ID) && zqGetValueSint32(root_, e, ZQM_ID, &id) == 0) {
        std::snprintf(number, sizeof number, " ID %d", id);
        message += number;
    } else if (zqGetHandleDataCount(root_) > 1) {
        std::snprintf(number, sizeof number, " element %d", e);
        message += number;
    }
    message += ' ';
    message.append(row->keyword, std::strcspn(row->keyword, "\t"));
    message += " \"" + Printable(text) + "\" holds " + what + ", which a text scene file (.zqa) cannot hold: " +
               (refused ? "the write fails. " : "it does not read back as written. ") +
               "Binary (.zqb) and XML scene files keep it.";
    g_warningCallback(itemType, message.c_str());
    return !refused;
}
