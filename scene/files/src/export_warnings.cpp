// Refusals of the writer: texts and numbers a text scene file cannot hold.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <zqrfile.h>

#include "detail_code.h"
#include "export.h"
#include "text_bytes.h"

namespace {

zquFIOWarningCallback g_warningCallback = nullptr;

// What in `text` the text form cannot carry, joined by "and"; empty when the
// line reads back as written. The reader ends a value at a tab or the line
// end, drops everything after "//" as a comment, ends the block at a "}" and
// drops a carriage return before the line end (and tools that change line
// ends drop others).
std::string UnkeptInText(const char* text) {
    std::string what;
    auto add = [&](const char* part) {
        if (!what.empty()) what += " and ";
        what += part;
    };
    const std::string_view t(text);
    if (t.find('\t') != t.npos) add("a tab");
    if (t.find('\n') != t.npos) add("a line feed");
    if (t.find('\r') != t.npos) add("a carriage return");
    if (t.find("//") != t.npos) add("\"//\"");
    if (zqFileFindBrace(t) != t.npos) add("\"}\"");
    return what;
}

}  // namespace

// The text on one line: control characters as escapes.
std::string zqFilePrintable(std::string_view text) {
    std::string s;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\t': s += "\\t"; break;
            case '\n': s += "\\n"; break;
            case '\r': s += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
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

extern "C" void zquFIOSetWarningCallback(zquFIOWarningCallback callback) { g_warningCallback = callback; }

void zqFileReport(int32_t itemType, const char* text) {
    if (g_warningCallback) g_warningCallback(itemType, text);
}

std::string zqFileItemLabel(ZQR_HANDLE* h, int32_t e, const char* itemName, bool elementWithoutId) {
    std::string label = itemName && *itemName ? itemName : "Item";
    int32_t id = 0;
    char number[32];
    if (zqHasMember(h, ZQM_ID) && zqGetValueSint32(h, e, ZQM_ID, &id) == 0) {
        std::snprintf(number, sizeof number, " ID %d", id);
        label += number;
    } else if (elementWithoutId && zqGetHandleDataCount(h) > 1) {
        std::snprintf(number, sizeof number, " element %d", e);
        label += number;
    }
    return label;
}

void ZQR_AsciiExport::ReportRefusal(const char* keyword, const std::string& value, const std::string& what,
                                    const char* form, const char* keeps) {
    if (!g_warningCallback) return;
    const int32_t itemType = zqGetHandleType(root_);
    std::string message = zqFileItemLabel(root_, element_, BlockName(itemType), true);
    if (keyword && *keyword) {
        message += ' ';
        message.append(keyword, std::strcspn(keyword, "\t"));
    }
    message += ' ' + value + " holds " + what + ", which " + form + " cannot hold: the write fails. " + keeps;
    g_warningCallback(itemType, message.c_str());
}

bool ZQR_AsciiExport::TextCanHold(const ZQR_KeywordRow* row, int32_t e, const char* text) {
    if (HasAttribute(ZQRFILE_ATTR_BINARY)) return true;
    const std::string what = UnkeptInText(text);
    if (what.empty()) return true;
    // The form has no escape: such a text would come back cut or end its
    // block, so the write fails and leaves the target as it was.
    element_ = e;
    std::string value(1, '"');
    value += zqFilePrintable(text);
    value += '"';
    ReportRefusal(row->keyword, value, what, "a text scene file (.zqa)", "Binary (.zqb) and XML scene files keep it.");
    return false;
}

bool ZQR_AsciiExport::DecimalCanHold(const char* keyword, const uint32_t* words, int32_t n) {
    if (HasAttribute(ZQRFILE_ATTR_HEX)) return true;
    for (int32_t i = 0; i < n; ++i) {
        float f;
        std::memcpy(&f, &words[i], sizeof f);
        if (std::isfinite(f)) continue;
        // Decimal text has no word for them: they would read back as 0.
        const char* what = std::isnan(f) ? "NaN" : f > 0 ? "+infinity" : "-infinity";
        char value[64];
        std::snprintf(value, sizeof value, "value %d", int(i + 1));
        ReportRefusal(keyword, value, what, "decimal numbers of a text scene file (.zqa)",
                      "The hexadecimal text form, binary (.zqb) and XML scene files keep it.");
        return false;
    }
    return true;
}
