// The decimal float reader against the plain from_chars reading it replaced:
// every text gives the same float, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "token.h"

namespace {

// The reading before the shortcut: the digits and the point through
// from_chars, out-of-range results as infinity or zero.
float PlainParseFloat(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v' ||
                               text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    size_t end = i;
    while (digit(end)) ++end;
    const size_t intDigits = end - i;
    size_t fracDigits = 0;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (digit(end)) ++end, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return negative ? -0.0f : 0.0f;
    float value = 0.0f;
    const auto r = std::from_chars(text.data() + i, text.data() + end, value, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        bool large = false;
        for (size_t k = i; k < i + intDigits; ++k) large |= text[k] != '0';
        value = large ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return negative ? -value : value;
}

void ExpectSame(const std::string& text) {
    EXPECT_EQ(std::bit_cast<uint32_t>(zqFileParseFloat(text)), std::bit_cast<uint32_t>(PlainParseFloat(text)))
        << '"' << text << '"';
}

TEST(ReaderNumberEquivalence, TrickyTexts) {
    const char* const texts[] = {
        // signs, empty and partial forms
        "", "-", "+", ".", "-.", "+.", " \t-0", "-0.000000", "0", "00000000000000000000000.0", "7.", ".5", "-.5",
        // no exponent, no hexadecimal, no inf or nan: the number ends there
        "1e5", "1.5E-3", "5.e3", "0x1p3", "inf", "-nan", "3.25f", "12h", "4,5", "1.2.3",
        // float midpoints (ties to even) and their neighbours
        "16777217.000000", "16777219.0", "8388608.5", "8388609.5", "4194304.25", "4194304.75", "0.5000000000000001",
        "16777217.000001", "16777216.999999", "33554435.000000", "1.00000005960464477539062500",
        "1.0000000596046447753906249", "1.0000000596046447753906251",
        // near float midpoints: the nearest double is the midpoint itself
        "672.6157531738281", "55.11615562438965", "58.80494499206543", "30.49031162261963", "348.6307830810547",
        "254.3524398803711", "89.03665542602539", "234.3653793334961",
        // values that take every digit of a 53-bit integer, and beyond it
        "9007199254740992", "9007199254740993", "900719925474099.3", "0.9007199254740993",
        "18446744073709551615", "18446744073709551616.5", "1234567890123456789.0",
        // the float range: largest float, past it, and below the smallest
        "340282346638528859811704183484516925440.000000", "340282356779733661637539395458142568447.9",
        "340282356779733661637539395458142568448.0", "999999999999999999999999999999999999999999.0",
        "0.0000000000000000000000000000000000000000000014012984643248170709",
        "0.0000000000000000000000000000000000000000000007006492321624085354",
        "0.0000000000000000000000000000000000000000000007006492321624085355",
        "0.00000000000000000000000000000000000001175494350822287507968736537222245677818665556772087521508751706278417259454727172851560500000",
        "0.0000000000000000000001", "0.00000000000000000000001", "1e-50",
        // what the writer prints
        " 0.100000", "-2.500000", " 123456.789062", "-0.000001", " 0.333333", "1000000.000000",
    };
    for (const char* t : texts) ExpectSame(t);
}

// Random digit strings of every length the shortcut takes and beyond, and
// floats printed as the writer and as %.9g print them.
TEST(ReaderNumberEquivalence, RandomTexts) {
    std::mt19937_64 random(28);
    std::uniform_int_distribution<int> length(0, 24), digit(0, 9), sign(0, 2);
    std::uniform_int_distribution<uint32_t> bits;
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        const int s = sign(random);
        if (s == 1) text += '-';
        if (s == 2) text += '+';
        for (int k = length(random); k > 0; --k) text += char('0' + digit(random));
        text += '.';
        for (int k = length(random); k > 0; --k) text += char('0' + digit(random));
        ExpectSame(text);
    }
    char text[128];
    for (int n = 0; n < 100000; ++n) {
        const float f = std::bit_cast<float>(bits(random));
        std::snprintf(text, sizeof text, "% 4.06f", static_cast<double>(f));
        ExpectSame(text);
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
        ExpectSame(text);
        // The exact decimal value of a float midpoint.
        const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, INFINITY))) / 2;
        std::snprintf(text, sizeof text, "%.40f", mid);
        ExpectSame(text);
    }
}

}  // namespace
