// Value parts of the codes several material tags share: "Lo" (logic switch
// and operation), "Cw" (the four colour write switches) and "F" (filter
// set-up switch, magnification, minification, anisotropy).
#include <cstdio>
#include <cstring>

#include "kx_name_code.h"

namespace kxtag {

namespace {

// A form's place in this list is its stored value, so the order is fixed.
constexpr const char* kMinFilters[] = {"n", "l", "nn", "nl", "ln", "ll"};
constexpr char kAnisotropy[] = "1248";

}  // namespace

bool kxParseMatNameAttrLogicOp(int32_t* f, const char* s, int n, const Row&) {
    int operation = n >= 1 ? HexDigit(s[0]) : -1;
    if (operation < 0) return false;
    f[0] = 1;
    f[1] = operation;
    return true;
}

bool kxParseMatNameAttrColorWrite(int32_t* f, const char* s, int n, const Row&) {
    int mask = n >= 1 ? HexDigit(s[0]) : -1;
    if (mask < 0) return false;
    // The digit's top bit goes to f[0], so "a" (binary 1010) gives 1, 0, 1, 0.
    for (int i = 0; i < 4; ++i) f[i] = (mask >> (3 - i)) & 1;
    return true;
}

int kxFormatMatNameAttrColorWrite(char* out, size_t size, const int32_t* f) {
    // All four switches on writes no code, though the reader accepts "f" for that state. Otherwise
    // the digit is built in the reader's bit order: 1, 0, 1, 1 gives "b".
    if (f[0] && f[1] && f[2] && f[3]) return 0;
    const int mask = (f[0] ? 8 : 0) | (f[1] ? 4 : 0) | (f[2] ? 2 : 0) | (f[3] ? 1 : 0);
    const char text[2] = {"0123456789abcdef"[mask], '\0'};
    return PutText(out, size, text);
}

// Reads from the front of s and reports the length through used, which is set only on success. The
// longer form wins: "nl1" gives 3 with 2 letters used, while "n1" gives 0 with 1.
int ReadMinFilter(const char* s, int n, int* used) {
    // Two letters when both are filter letters, else one.
    const int letters = n >= 2 && (s[0] == 'n' || s[0] == 'l') && (s[1] == 'n' || s[1] == 'l') ? 2 : 1;
    if (n < letters) return -1;
    for (int i = 0; i < 6; ++i)
        if (static_cast<int>(std::strlen(kMinFilters[i])) == letters &&
            std::strncmp(kMinFilters[i], s, static_cast<size_t>(letters)) == 0) {
            *used = letters;
            return i;
        }
    return -1;
}

const char* MinFilterText(int32_t minification) {
    return minification >= 0 && minification <= 5 ? kMinFilters[minification] : nullptr;
}

// "ln4" gives magnification 1, minification 0 and anisotropy 2; "lnl8" gives 1, 3 and 3. The last
// value is the digit's place in kAnisotropy, not the digit itself.
bool kxParseMatNameAttrFilter(int32_t* f, const char* s, int n, const Row&) {
    if (n < 3) return false;
    int magnification = s[0] == 'l' ? 1 : s[0] == 'n' ? 0 : -1;
    if (magnification < 0) return false;
    // One or two minification letters, then the anisotropy digit.
    int letters = (s[2] == 'n' || s[2] == 'l') ? 2 : 1;
    if (n < 2 + letters) return false;
    int minification = -1;
    for (int i = 0; i < 6; ++i)
        if (static_cast<int>(std::strlen(kMinFilters[i])) == letters &&
            std::strncmp(kMinFilters[i], s + 1, static_cast<size_t>(letters)) == 0)
            minification = i;
    // strchr also finds the terminator, so a zero character is ruled out first.
    const char* digit = s[1 + letters] ? std::strchr(kAnisotropy, s[1 + letters]) : nullptr;
    if (minification < 0 || !digit) return false;
    f[0] = 1;
    f[1] = magnification;
    f[2] = minification;
    f[3] = static_cast<int32_t>(digit - kAnisotropy);
    return true;
}

int kxFormatMatNameAttrFilter(char* out, size_t size, const int32_t* f) {
    // The range tests also keep f[2] and f[3] inside their arrays. A cleared switch or a value out
    // of range writes nothing.
    if (f[0] == 0 || f[1] < 0 || f[1] > 1 || f[2] < 0 || f[2] > 5 || f[3] < 0 || f[3] > 3) return 0;
    char text[8];
    std::snprintf(text, sizeof text, "%c%s%c", f[1] ? 'l' : 'n', kMinFilters[f[2]], kAnisotropy[f[3]]);
    return PutText(out, size, text);
}

}  // namespace kxtag
