#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <random>
#include <string>

#include "platform/codepage.h"

namespace {

TEST(PlatformCodepage, ShiftJisRoundTripsThroughUtf8) {
    struct Case {
        const char* cp932;
        const char* utf8;
    } cases[] = {
        {"plain ascii", "plain ascii"},
        {"\x93\xfa\x96\x7b\x8c\xea", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},  // 日本語
        {"\x83\x5c", "\xe3\x82\xbd"},                                          // ソ: trail byte 0x5C
        {"\xb1", "\xef\xbd\xb1"},                                              // half-width katakana
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kxplat::Cp932ToUtf8(c.cp932), std::optional<std::string>(c.utf8)) << c.utf8;
        EXPECT_EQ(kxplat::Utf8ToCp932(c.utf8), std::optional<std::string>(c.cp932)) << c.utf8;
    }
}

// iconv over the whole text at once: what the conversion must give.
std::optional<std::string> WholeIconv(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char* dst = out.data();
    size_t room = out.size();
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - room);
    return out;
}

// ASCII runs are copied and only the rest goes through iconv: every pair of
// bytes, lead and trail bytes among them, between ASCII and after it, and
// long mixed texts convert as iconv converts the whole.
TEST(PlatformCodepage, ShiftJisConvertsAsIconvDoesOverAllBytePairs) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string text = std::string("x") + char(a) + char(b) + "y" + char(a);
            ASSERT_EQ(kxplat::Cp932ToUtf8(text), WholeIconv(text)) << a << " " << b;
        }
    }
    std::mt19937 random(932);
    const char pieces[][3] = {"a", "\\", "~", "\x93\xfa", "\x83\x5c", "\xb1", "\x81\x7e", " ", "\x80", "\xa0"};
    for (int k = 0; k < 200; ++k) {
        std::string text;
        for (int n = 0; n < 300; ++n) text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(kxplat::Cp932ToUtf8(text), WholeIconv(text)) << k;
    }
}

TEST(PlatformCodepage, BadInputFailsAndUnmappableCharactersAreReplaced) {
    EXPECT_FALSE(kxplat::Cp932ToUtf8("\x93"));          // lead byte without its trail
    EXPECT_FALSE(kxplat::Utf8ToCp932("\xe6\x97"));      // truncated UTF-8
    EXPECT_EQ(kxplat::Utf8ToCp932("a\xf0\x9f\x98\x80z"), std::optional<std::string>("a?z"));  // emoji
    EXPECT_EQ(kxplat::Utf8ToCp932("\xf0\x9f\x98\x80", '_'), std::optional<std::string>("_"));
    EXPECT_EQ(kxplat::Utf8ToCp932Xml("\xc3\xa9\xe3\x82\xbd\xf0\x9f\x98\x80"),
              std::optional<std::string>("&#xE9;\x83\x5c&#x1F600;"));
}

}  // namespace
