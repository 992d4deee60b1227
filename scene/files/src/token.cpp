#include "token.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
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

bool ZqTokenizer::Next(std::string_view delims, std::string_view& token) {
    while (pos_ < text_.size() && delims.find(text_[pos_]) != std::string_view::npos) ++pos_;
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && delims.find(text_[pos_]) == std::string_view::npos) ++pos_;
    token = text_.substr(start, pos_ - start);
    if (pos_ < text_.size()) ++pos_;  // the delimiter that ended the token
    return true;
}
