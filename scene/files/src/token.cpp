#include "token.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

constexpr ZqDelims kSpace(" \t\n\v\f\r");  // isspace in the C locale
bool IsSpace(char c) { return kSpace.Has(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Skips white space and an optional sign; true when the sign was "-".
bool SkipSign(std::string_view text, size_t& i) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return negative;
}

// The digits as an integer divided by a power of ten, both exact in a
// double: the quotient is the double nearest the text. Rounding that double
// to a float gives the float nearest the text unless the double lies exactly
// halfway between two floats (then the text may lie on either side, and
// from_chars decides). False when the shortcut does not apply.
bool FastDecimal(const char* p, size_t intDigits, size_t fracDigits, float* out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (intDigits + fracDigits > 19 || fracDigits >= std::size(kPow10)) return false;
    uint64_t m = 0;
    for (size_t k = 0; k < intDigits; ++k) m = m * 10 + static_cast<uint64_t>(p[k] - '0');
    for (size_t k = 0; k < fracDigits; ++k) m = m * 10 + static_cast<uint64_t>(p[intDigits + 1 + k] - '0');
    if (m > (uint64_t(1) << 53)) return false;
    const double d = static_cast<double>(m) / kPow10[fracDigits];
    // In the float's normal range the double keeps 29 bits more; a pattern
    // of 1 and 28 zeros there is a float midpoint.
    if ((std::bit_cast<uint64_t>(d) & 0x1FFFFFFFu) == 0x10000000u) return false;
    *out = static_cast<float>(d);
    return true;
}

}  // namespace

float zqFileParseFloat(std::string_view text) {
    size_t i = 0;
    const bool negative = SkipSign(text, i);
    // Only digits and one point belong to the number; from_chars would also
    // take "inf", "nan" and exponents, which the format does not have.
    size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    const size_t intDigits = end - i;
    size_t fracDigits = 0;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return negative ? -0.0f : 0.0f;
    if (float fast = 0.0f; FastDecimal(text.data() + i, intDigits, fracDigits, &fast))
        return negative ? -fast : fast;
    float value = 0.0f;
    const auto r = std::from_chars(text.data() + i, text.data() + end, value, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large for a float (a non-zero integer part), or below the
        // smallest one.
        bool large = false;
        for (size_t k = i; k < i + intDigits; ++k) large |= text[k] != '0';
        value = large ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return negative ? -value : value;
}

float zquFIOParseFloat(const char* text) {
    if (!text) return 0.0f;
    return zqFileParseFloat(std::string_view(text, std::strlen(text)));
}

int32_t zqFileParseDecimal(std::string_view text) {
    size_t i = 0;
    const bool negative = SkipSign(text, i);
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<int32_t>(-value);
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(value);
}

uint32_t zqFileParseHex(std::string_view text) {
    size_t i = 0;
    const bool negative = SkipSign(text, i);
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0)
        i += 2;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) break;
        value = value * 16 + static_cast<uint64_t>(d);
        if (value > 0xFFFFFFFFull) value = 0x100000000ull;
    }
    if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    const auto v = static_cast<uint32_t>(value);
    return negative ? 0u - v : v;
}
