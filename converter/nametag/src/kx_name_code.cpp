// The code reader and writer shared by the material name tags.
#include "kx_name_code.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kxtag {

namespace {

// Number of a code: optional "0x", then hex digits, ten characters at most.
uint32_t ReadNumber(const char* s, int n, int* used) {
    int i = 0;
    // The prefix counts towards the ten characters, so "0x" leaves room for eight digits, a full
    // 32-bit word.
    if (n >= 2 && s[0] == '0' && s[1] == 'x') i = 2;
    while (i < n && i < 10 && HexDigit(s[i]) >= 0) ++i;
    char text[12];
    std::memcpy(text, s, static_cast<size_t>(i));
    text[i] = '\0';
    *used = i;
    // Base 0 lets the text choose: "0x64" and "100" both give 100, while a leading 0 without 'x'
    // means octal.
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
}

// Whether the row accepts the code whole; its values are stored then.
bool RowAccepts(const Row& row, const char* code, int length, int32_t* fields) {
    // Values are collected first, so a mismatch late in the pattern leaves fields untouched.
    std::vector<int32_t> values;
    int pos = 0;
    for (const char* f = row.code; *f; ++f) {
        // Applies to '#' too, though it reads no text: "Ar" alone does not match "Ar#$".
        if (pos >= length) return false;
        const char* s = code + pos;
        int rest = length - pos;
        switch (*f) {
            case '#': values.push_back(row.expected); break;
            case '$': {
                // The next character may already belong to another code, so it is read only within
                // length. With "Ar8", pos then passes the end and the row is refused.
                char text[3] = {s[0], rest > 1 ? s[1] : '\0', '\0'};
                values.push_back(static_cast<int32_t>(std::strtoul(text, nullptr, 16)));
                pos += 2;
                break;
            }
            case '%': {
                int value = 0, digits = 0;
                while (digits < 2 && digits < rest && s[digits] >= '0' && s[digits] <= '9')
                    value = value * 10 + (s[digits++] - '0');
                if (value >= 64) return false;
                values.push_back(value);
                pos += digits;
                break;
            }
            case '*':
            case '/':
            case '+':
            case ':': {
                int used = 0;
                values.push_back(static_cast<int32_t>(ReadNumber(s, rest, &used)));
                pos += used;
                break;
            }
            // The custom reader decides about the rest of the text, so the length check below is
            // bypassed.
            case '!': return row.decode(fields + row.field, s, rest, row);
            default:
                if (*s != *f) return false;
                ++pos;
        }
    }
    if (pos != length) return false;
    // A pattern without value characters stores the row's fixed value, as "Atr" stores 2.
    if (values.empty()) fields[row.field] = row.expected;
    for (size_t i = 0; i < values.size() && static_cast<int>(i) < row.count; ++i)
        fields[row.field + static_cast<int>(i)] = values[i];
    return true;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsCodeTail(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// strchr would also find the terminating NUL, so that is excluded first.
bool IsSpecial(char c) { return c != '\0' && std::strchr("#$%*/+:!", c) != nullptr; }

// A code is one capital followed by lower-case letters and digits: "Sk100Bla45" gives 5. Hex
// values must therefore be written in lower case, since a capital would begin a new code. 0 means
// no code starts here.
int CodeLength(const char* s) {
    if (!IsUpper(s[0])) return 0;
    int n = 1;
    while (IsCodeTail(s[n])) ++n;
    return n;
}

// The first row that accepts the whole code wins.
bool DecodeCode(const Table& table, const char* code, int length, int32_t* fields) {
    for (int i = 0; i < table.count; ++i)
        if (RowAccepts(table.rows[i], code, length, fields)) return true;
    return false;
}

namespace {

bool PureLetters(const char* code) {
    for (const char* p = code; *p; ++p)
        if (IsSpecial(*p)) return false;
    return true;
}

}  // namespace

// Appends at most one code for the row, and nothing if its words equal the defaults.
void EncodeCode(const KXMatNameAttrCode& row, const int32_t* fields, const int32_t* defaults, std::string* out) {
    bool changed = false;
    for (int i = 0; i < row.count; ++i) changed |= fields[row.field + i] != defaults[row.field + i];
    if (!changed) return;
    if (PureLetters(row.code)) {
        // Rows for the same word all see the change, but only the one with the matching value
        // writes. For alpha flag 2 that is "Atr".
        if (fields[row.field] == row.expected) *out += row.code;
        return;
    }
    // Built separately so that an early return leaves no partial code in out.
    std::string code;
    int field = row.field;
    char text[64];
    for (const char* f = row.code; *f; ++f) {
        // Only value characters read a word: letters may follow the last one.
        const uint32_t value = IsSpecial(*f) && *f != '!' ? static_cast<uint32_t>(fields[field]) : 0;
        switch (*f) {
            case '#':
                if (fields[field++] != row.expected) return;
                break;
            case '$':
                // The value is unsigned, so a negative word is refused here as well.
                if (value > 255) return;
                std::snprintf(text, sizeof text, "%02x", value);
                code += text;
                ++field;
                break;
            case '%':
                if (value > 63) return;
                std::snprintf(text, sizeof text, "%02u", value);
                code += text;
                ++field;
                break;
            case '*':
            case '/':
                std::snprintf(text, sizeof text, "0x%08x", value);
                code += text;
                ++field;
                break;
            case '+':
                // Unsigned output keeps negative words readable: -1 becomes 4294967295, exactly
                // the ten characters ReadNumber takes.
                std::snprintf(text, sizeof text, "%u", value);
                code += text;
                ++field;
                break;
            case ':':
                if (value > 0xffffffu) return;
                std::snprintf(text, sizeof text, "0x%06x", value);
                code += text;
                ++field;
                break;
            case '!':
                // The writer gets the row's first word, and a result of 0 or less drops the code
                // with its letters.
                if (!row.writer || row.writer(text, sizeof text, fields + row.field) <= 0) return;
                *out += code;
                *out += text;
                return;
            default: code += *f;
        }
    }
    *out += code;
}

// Removes each occurrence up to, but not including, the terminator. With "__" as terminator,
// "wall__KqD__KmNl" without "__Kq" becomes "wall__KmNl".
void RemoveTag(std::string* name, const char* tag, const char* terminator) {
    const size_t tagLength = std::strlen(tag);
    for (size_t at; (at = name->find(tag)) != std::string::npos;) {
        // Searching behind the tag keeps its own leading "__" from being taken as the end.
        const size_t end = name->find(terminator, at + tagLength);
        if (end == std::string::npos) {
            name->resize(at);
            return;
        }
        name->erase(at, end - at);
    }
}

int EncodeTag(char* name, size_t size, const char* tag, const Section* sections, int count) {
    std::string work(name);
    RemoveTag(&work, tag, "__");
    std::string text = tag;
    for (int i = 0; i < count; ++i) {
        const Section& s = sections[i];
        if (i == 0) {
            EncodeCodes(s.rows, s.count, s.fields, s.defaults, &text);
            continue;
        }
        // Untouched sections are skipped whole, so a default texture leaves no marker.
        if (std::memcmp(s.fields, s.defaults, s.words * sizeof(int32_t)) == 0) continue;
        std::string section = s.marker;
        // A section can differ in ways no code expresses; its marker is then left out too.
        if (EncodeCodes(s.rows, s.count, s.fields, s.defaults, &section) > 0) text += section;
    }
    // With no codes the bare tag is dropped, so the old tag is removed and 0 returned.
    if (text.size() == std::strlen(tag)) text.clear();
    // The check precedes the copy, so name stays unchanged on failure.
    if (work.size() + text.size() + 1 > size) return -1;
    work += text;
    std::memcpy(name, work.c_str(), work.size() + 1);
    return static_cast<int>(text.size());
}

// Writes the whole value or an empty string, never a cut one.
int PutText(char* text, size_t size, const char* value) {
    const size_t length = std::strlen(value);
    if (!text || size <= length) {
        if (text && size > 0) text[0] = '\0';
        return 0;
    }
    std::memcpy(text, value, length + 1);
    return static_cast<int>(length);
}

}  // namespace kxtag

int kxEncodeMatNameAttrCodes(char* text, size_t size, const int32_t* part, const int32_t* defaults,
                             const KXMatNameAttrCode* rows, int rowCount) {
    if (!text || size == 0) return -1;
    std::string out;
    // Null inputs give an empty text and a result of 0, not an error.
    if (part && defaults && rows) kxtag::EncodeCodes(rows, rowCount, part, defaults, &out);
    if (out.size() + 1 > size) {
        text[0] = '\0';
        return -1;
    }
    std::memcpy(text, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}

int kxEncodeLogicOpValue(char* text, size_t size, const int32_t* values) {
    // One hex digit has room; a larger operation could not be read back.
    if (values[0] == 0 || values[1] < 0 || values[1] > 15) return 0;
    // Operation 5 yields "5", so the full code is "Lo5".
    char code[2] = {"0123456789abcdef"[values[1]], '\0'};
    return kxtag::PutText(text, size, code);
}
