/*
 * Checks the output of textures as C source text: the symbol name derived from a path, the hex
 * lines, and the complete file with its comment, size variable and array. The file test reads the
 * result back from a scratch directory and looks for exact fragments, so tabs, commas and line
 * breaks are part of what is fixed here. It also sets outputPath in the shared working settings
 * and empties it when done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {
// The string is built from the byte range, so a zero byte in the file is kept and can be searched
// for.
std::string Read(const std::filesystem::path& p) {
    auto bytes = tttest::ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// The folder and the last suffix are dropped, and what cannot stand in an identifier becomes an
// underscore. That includes a leading digit, so "3d-tex" becomes "_d_tex", while a dollar sign is
// kept.
TEST(TtSourceText, SymbolNames) {
    struct Case {
        const char* path;
        const char* symbol;
    } cases[] = {
        {"out/3d-tex.str", "_d_tex"},
        {"C:\\out\\wood.grain.ptr", "wood_grain"},
        {"$a b.ptr", "$a_b"},
        {"\x82\xa0x.ptr", "__x"},  // one double-byte character, two underscores
    };
    for (const auto& k : cases) {
        char symbol[64];
        TTMakeSymbolName(k.path, symbol);
        EXPECT_STREQ(symbol, k.symbol) << k.path;
    }
}

TEST(TtSourceText, HexLinesAcrossParts) {
    uint8_t first[16], second[3] = {0xAB, 0xCD, 0xEF};
    for (int i = 0; i < 16; ++i) first[i] = static_cast<uint8_t>(i);
    int32_t length = 0;
    // Eight bytes go on a line, and the second part continues after the first. The last line holds
    // three bytes, so the closing brace follows directly on it.
    char* text = TTMakeSourceText(&length, "H\n", 2, first, 16, second, 3);
    ASSERT_NE(text, nullptr);
    // The text is copied by its reported length before the buffer is freed.
    std::string s(text, static_cast<size_t>(length));
    TTFree(text);
    EXPECT_EQ(s,
              "H\n\t0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,\n\t0x08,0x09,0x0a,0x0b,0x0c,0x0d,0x0e,0x0f,\n"
              "\t0xab,0xcd,0xef,};\n");
}

TEST(TtSourceText, Ps2TextureText) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("text");
    TTConvertSettings* s = TTGetWorkingSettings();
    std::snprintf(s->outputPath, sizeof s->outputPath, "%s", (dir / "3d-tex.svr").c_str());
    std::vector<uint8_t> data(64 * 64 * 2, 0x11);
    auto path = dir / "3d-tex.str";
    ASSERT_EQ(TTWritePvrText(path.c_str(), 0x10, 0, 0x6008, 64, 64, static_cast<int32_t>(data.size()), data.data(), 0), 1);
    std::string text = Read(path);
    EXPECT_NE(text.find("\tInfomation\t: 64x64 GID(0x00000010) BANKID(0x0000) GS RGBA5551\n*/\n\n"), std::string::npos);
    // Index chunk, texture chunk header, then 64 * 64 texels of two bytes.
    const int size = 16 + 16 + 8192;
    // The first line is "GBIX" followed by the chunk length 8, low byte first; the next starts
    // with the global index 0x10. The alignment attribute belongs to this PS2 type and is absent
    // for the type written below.
    EXPECT_NE(text.find("int _d_tex_Size = " + std::to_string(size) +
                        ";\n\nchar _d_tex_Binary[] __attribute__((aligned( 16 ))) = {\n"
                        "\t0x47,0x42,0x49,0x58,0x08,0x00,0x00,0x00,\n\t0x10,"),
              std::string::npos);
    // The 8224 bytes fill whole lines of eight, so the brace stands on its own line here.
    EXPECT_EQ(text.substr(text.size() - 5), ",\n};\n");
    EXPECT_EQ(text.find('\0'), std::string::npos);

    // Without an index chunk the array starts with the texture chunk.
    ASSERT_EQ(TTWritePvrText(path.c_str(), -1, 0, 0x0101, 8, 8, 128, data.data(), 0), 1);
    text = Read(path);
    EXPECT_NE(text.find("int _d_tex_Size = 144;\n\nchar _d_tex_Binary[] = {\n\t0x50,0x56,0x52,0x54,"), std::string::npos);
    s->outputPath[0] = '\0';
}

TEST(TtSourceText, DateAndTimeShapes) {
    char date[16], time[16];
    TTGetDateText(date);
    TTGetTimeText(time);
    EXPECT_EQ(std::strlen(date), 11u);  // "Dec 17 2026"
    EXPECT_EQ(std::strlen(time), 8u);   // " 9: 5: 3" pads with spaces
    EXPECT_EQ(time[2], ':');
}
