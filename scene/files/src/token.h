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

class ZqTokenizer {
public:
    explicit ZqTokenizer(std::string_view text) : text_(text) {}

    // Next token ended by any of `delims`; false when none is left.
    bool Next(std::string_view delims, std::string_view& token);
    // What is left after the last consumed delimiter.
    std::string_view Rest() const { return text_.substr(pos_); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};
