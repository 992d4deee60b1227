#include <gtest/gtest.h>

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

TEST(PlatformCodepage, BadInputFailsAndUnmappableCharactersAreReplaced) {
    EXPECT_FALSE(kxplat::Cp932ToUtf8("\x93"));          // lead byte without its trail
    EXPECT_FALSE(kxplat::Utf8ToCp932("\xe6\x97"));      // truncated UTF-8
    EXPECT_EQ(kxplat::Utf8ToCp932("a\xf0\x9f\x98\x80z"), std::optional<std::string>("a?z"));  // emoji
    EXPECT_EQ(kxplat::Utf8ToCp932("\xf0\x9f\x98\x80", '_'), std::optional<std::string>("_"));
    EXPECT_EQ(kxplat::Utf8ToCp932Xml("\xc3\xa9\xe3\x82\xbd\xf0\x9f\x98\x80"),
              std::optional<std::string>("&#xE9;\x83\x5c&#x1F600;"));
}

}  // namespace
