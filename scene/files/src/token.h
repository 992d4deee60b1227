// Number and token readers of the .zqa text form.
//
// Tokens follow the C library's strtok rules the format was designed with:
// leading delimiters are skipped, a token ends at the next delimiter, and the
// delimiter that ended it is consumed. Numbers never depend on the locale.
#pragma once

#include <cstdint>
#include <string_view>

// Decimal float: optional sign, digits, optional point and digits; stops at
// the first other character (no exponent: "1e5" reads as 1). Rounds to the
// nearest float; values beyond the float range give an infinity.
float zquFIOParseFloat(const char* text);
float zqFileParseFloat(std::string_view text);

// C integer rules (leading white space, sign, digits; stops at the first
// other character; no digits gives 0). Out-of-range values saturate to the
// 32-bit range, as the 32-bit C library did.
int32_t zqFileParseDecimal(std::string_view text);
// Base 16 (optional "0x"), stops at the first non-digit such as the "h" of a
// hexadecimal image; saturates to 0xFFFFFFFF; a minus sign negates.
uint32_t zqFileParseHex(std::string_view text);

// A set of delimiter characters, tested with one table lookup per
// character (the tokenizer runs over every byte of a text file).
class ZqDelims {
public:
    constexpr explicit ZqDelims(std::string_view chars) {
        for (const char c : chars) in_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool Has(char c) const { return in_[static_cast<unsigned char>(c)]; }

private:
    bool in_[256] = {};
};

class ZqTokenizer {
public:
    explicit ZqTokenizer(std::string_view text, size_t pos = 0) : text_(text), pos_(pos) {}

    // Next token ended by any of `delims`; false when none is left.
    bool Next(const ZqDelims& delims, std::string_view& token) {
        const size_t n = text_.size();
        size_t pos = pos_;
        while (pos < n && delims.Has(text_[pos])) ++pos;
        if (pos >= n) {
            pos_ = pos;
            return false;
        }
        const size_t start = pos;
        while (pos < n && !delims.Has(text_[pos])) ++pos;
        token = text_.substr(start, pos - start);
        pos_ = pos < n ? pos + 1 : pos;  // the delimiter that ended the token
        return true;
    }
    bool Next(std::string_view delims, std::string_view& token) { return Next(ZqDelims(delims), token); }
    // Skips delimiters; false when nothing else is left (Next would fail).
    bool Skip(const ZqDelims& delims) {
        while (pos_ < text_.size() && delims.Has(text_[pos_])) ++pos_;
        return pos_ < text_.size();
    }
    // What is left after the last consumed delimiter.
    std::string_view Rest() const { return text_.substr(pos_); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};
