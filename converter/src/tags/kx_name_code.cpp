// The code reader shared by the material name tags.
#include "tags/kx_name_code.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kxtag {

namespace {

// Number of a code: optional "0x", then hex digits, ten characters at most.
uint32_t ReadNumber(const char* s, int n, int* used) {
    int i = 0;
    if (n >= 2 && s[0] == '0' && s[1] == 'x') i = 2;
    while (i < n && i < 10 && HexDigit(s[i]) >= 0) ++i;
    char text[12];
    std::memcpy(text, s, static_cast<size_t>(i));
    text[i] = '\0';
    *used = i;
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
}

// Whether the row accepts the code whole; its values are stored then.
bool RowAccepts(const Row& row, const char* code, int length, int32_t* fields) {
    std::vector<int32_t> values;
    int pos = 0;
    for (const char* f = row.format; *f; ++f) {
        if (pos >= length) return false;
        const char* s = code + pos;
        int rest = length - pos;
        switch (*f) {
            case '#': values.push_back(row.value); break;
            case '$': {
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
            case '!': return row.decode(fields + row.field, s, rest, row);
            default:
                if (*s != *f) return false;
                ++pos;
        }
    }
    if (pos != length) return false;
    if (values.empty()) fields[row.field] = row.value;
    for (size_t i = 0; i < values.size() && static_cast<int>(i) < row.fieldCount; ++i)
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

bool IsSpecial(char c) { return c != '\0' && std::strchr("#$%*/+:!", c) != nullptr; }

int CodeLength(const char* s) {
    if (!IsUpper(s[0])) return 0;
    int n = 1;
    while (IsCodeTail(s[n])) ++n;
    return n;
}

bool DecodeCode(const Table& table, const char* code, int length, int32_t* fields) {
    for (int i = 0; i < table.count; ++i)
        if (RowAccepts(table.rows[i], code, length, fields)) return true;
    return false;
}

}  // namespace kxtag
