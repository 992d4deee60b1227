// Container files and C-source texts of every console: chunk order, lengths,
// byte order, alignment declarations and texts a C compiler takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// Reads a length or field in file order. Only the top byte needs the cast, as the other three fit
// into an int at any value.
uint32_t Little32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

std::string Text(const std::filesystem::path& p) {
    auto bytes = tttest::ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
}

// Fixture that makes the generated texts repeatable. The text writers put the creation time into
// their header, so clock and time zone are fixed before a test and the expected header can be a
// literal. The hook and the output paths belong to the library and outlive a test, which is why
// TearDown clears them.
class TtContainerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("tt_container_files");
        TTSetClockHook([]() -> int64_t { return 1767323045; });  // 2026-01-02 03:04:05 UTC
        setenv("TZ", "UTC", 1);
        // Applies the new TZ at once, since a function such as localtime_r is not required to look
        // at the variable again.
        tzset();
    }
    void TearDown() override {
        TTSetClockHook(nullptr);
        // A zero in the first character is enough to make both paths empty strings.
        TTGetWorkingSettings()->outputPath[0] = TTGetWorkingSettings()->paletteOutputPath[0] = '\0';
    }
    // Sets both output paths in the working settings. The text test gives the same file for both,
    // because a case there writes either a texture or a palette.
    void Outputs(const char* texture, const char* palette) {
        TTConvertSettings* s = TTGetWorkingSettings();
        std::snprintf(s->outputPath, sizeof s->outputPath, "%s", (dir / texture).c_str());
        std::snprintf(s->paletteOutputPath, sizeof s->paletteOutputPath, "%s", (dir / palette).c_str());
    }
    tttest::Captured captured;
    std::filesystem::path dir;
};

TEST_F(TtContainerFiles, IndexChunkThenTextureChunk) {
    std::vector<uint8_t> indices(64 * 64, 3);
    auto path = dir / "clut.svr";
    // 64 x 64 one-byte indices give 4096 bytes. With a global index of 5 the file starts with a
    // 16-byte index chunk that also holds bank id 2.
    ASSERT_EQ(TTWritePvrFile(path.c_str(), 5, 2, 0x6409, 64, 64, 4096, indices.data(), 0), 1);
    auto file = tttest::ReadFile(path);
    ASSERT_EQ(file.size(), 16u + 16u + 4096u);
    EXPECT_EQ(std::memcmp(file.data(), "GBIX", 4), 0);
    EXPECT_EQ(Little32(&file[4]), 8u);
    EXPECT_EQ(Little32(&file[8]), 5u);
    EXPECT_EQ(Little32(&file[12]), 2u);
    EXPECT_EQ(std::memcmp(&file[16], "PVRT", 4), 0);
    // The length counts the 8 bytes of type and size fields plus the texels, but not the id or the
    // length field itself.
    EXPECT_EQ(Little32(&file[20]), 8u + 4096u);
    EXPECT_EQ(Little32(&file[24]), 0x6409u);

    // Index -1 drops the whole index chunk, and the bank id 2 goes with it. The smaller size also
    // shows that the old file was replaced, not overwritten in place.
    ASSERT_EQ(TTWritePvrFile(path.c_str(), -1, 2, 0x6409, 64, 64, 4096, indices.data(), 0), 1);
    file = tttest::ReadFile(path);
    ASSERT_EQ(file.size(), 16u + 4096u);
    EXPECT_EQ(std::memcmp(file.data(), "PVRT", 4), 0);
}

TEST_F(TtContainerFiles, PaletteChunkSizes) {
    // Large enough for 256 entries of 4 bytes, so no case below can read past its end.
    std::vector<uint8_t> entries(256 * 4, 0x5A);
    // The expected size is 16 bytes of header plus count times entry size: 16 entries of 2 bytes
    // give 48, 16 of 4 bytes give 80 and 256 of 2 bytes give 528. Three 2-byte entries make 22,
    // padded to 24.
    struct Case {
        const char* name;
        int family, format, count;
        size_t size;
    } cases[] = {
        {"PVPL RGBA5551", 0, 8, 16, 48}, {"PVPL RGBA8888", 0, 9, 16, 80}, {"UVPL RGBA8888", 1, 3, 16, 80},
        {"UVPL RGB565", 1, 1, 256, 528}, {"GVPL IA8", 2, 3, 16, 48},      {"GVPL RGB5A3 of 3", 2, 5, 3, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = dir / "p.bin";
        int ok = c.family == 0   ? TTWritePvplFile(path.c_str(), c.format, 1, 0, c.count, entries.data())
                 : c.family == 1 ? TTWriteUvplFile(path.c_str(), c.format, 1, 0, c.count, entries.data())
                                 : TTWriteGvplFile(path.c_str(), c.format, 1, 0, c.count, entries.data());
        ASSERT_EQ(ok, 1);
        auto file = tttest::ReadFile(path);
        ASSERT_EQ(file.size(), c.size);
        EXPECT_EQ(std::memcmp(file.data(), c.family == 0 ? "PVPL" : c.family == 1 ? "UVPL" : "GVPL", 4), 0);
        EXPECT_EQ(Little32(&file[4]), c.size - 8);
    }
    // A GameCube IA8 BIND palette holds 2-byte entries in the texture chunk.
    int32_t size = 0;
    // 16 bytes of header, 16 palette entries of 2 bytes and 32 bytes of indices, which is 8 x 8
    // texels at 4 bits.
    uint8_t* chunk = TTBuildGvrtBindChunk(&size, 0x0808, 8, 8, 32, entries.data(), 3, 16, entries.data());
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(size, 16 + 32 + 32);
    TTFree(chunk);
}

TEST_F(TtContainerFiles, TextHeadersAndDeclarations) {
    // 256 bytes cover the largest request below, a texture of 128 bytes.
    std::vector<uint8_t> data(16 * 16, 0x21);
    // The name is more than a label: its first letters and the word "palette" choose the writer
    // further down, so a new case has to follow the same pattern.
    struct Case {
        const char* name;
        const char* file;
        const char* declaration;
    } cases[] = {
        {"PS2 texture", "a.str", "char a_Binary[] __attribute__((aligned( 16 ))) = {\n"},
        {"GameCube texture", "b.gtr", "char b_Binary[] ATTRIBUTE_ALIGN(32) = {\n"},
        {"Quorlane texture", "c.ptr", "char c_Binary[] = {\n"},
        {"PSP texture", "d.utr", "char d_Binary[] = {\n"},
        {"PS2 palette", "e.stp", "char e_Binary[] __attribute__((aligned( 16 ))) = {\n"},
        {"PSP palette", "f.utp", "char f_Binary[] __attribute__((aligned( 16 ))) = {\n"},
        {"GameCube palette", "g.gtp", "char g_Binary[] ATTRIBUTE_ALIGN(32) = {\n"},
        {"Quorlane palette", "h.ptp", "char h_Binary[] = {\n"},
    };
    std::string sources;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outputs(c.file, c.file);
        auto path = dir / c.file;
        int ok = 0;
        // Names starting with PS2 go to 0, other names starting with PS to 1, those starting with
        // G to 2 and the rest to 3.
        switch (c.name[0] == 'P' && c.name[1] == 'S' ? (c.name[2] == '2' ? 0 : 1) : c.name[0] == 'G' ? 2 : 3) {
            case 0:
                ok = std::strstr(c.name, "palette")
                         ? TTWritePvplText(path.c_str(), 0x6409, 8, 2, 0, 16, data.data())
                         : TTWritePvrText(path.c_str(), 5, 0, 0x6009, 8, 8, 128, data.data(), 0);
                break;
            case 1:
                ok = std::strstr(c.name, "palette") ? TTWriteUvplText(path.c_str(), 0x8409, 3, 2, 0, 16, data.data())
                                                    : TTWriteUvrText(path.c_str(), 5, 0, 0x8000, 8, 8, 128, data.data(), 0);
                break;
            case 2:
                ok = std::strstr(c.name, "palette") ? TTWriteGvplText(path.c_str(), 5, 2, 0, 16, data.data())
                                                    : TTWriteGvrText(path.c_str(), 5, 0, 0x0005, 8, 8, 128, data.data());
                break;
            default:
                ok = std::strstr(c.name, "palette")
                         ? TTWritePvplText(path.c_str(), 0x0701, 1, 2, 0, 16, data.data())
                         : TTWritePvrText(path.c_str(), 5, 0, 0x0100, 8, 8, 128, data.data(), 0);
        }
        ASSERT_EQ(ok, 1);
        std::string text = Text(path);
        // Searching backwards from position 0 can match only at the start of the text, so this is
        // a prefix check. Day and time are padded with spaces, not zeros.
        EXPECT_EQ(text.rfind("/*\n\tTexture Library\n\n\tCreate\t\t: Jan  2 2026  3: 4: 5\n\n\tInfomation\t: ", 0), 0u)
            << text.substr(0, 120);
        EXPECT_NE(text.find(c.declaration), std::string::npos) << text.substr(0, 300);
        EXPECT_EQ(text.substr(text.size() - 3), "};\n");
        sources += " " + path.string();
    }
    EXPECT_NE(Text(dir / "b.gtr").find("\tInfomation\t: 8x8 GID(0x00000005) BANKID(0x0000) GC RGB5A3\n"), std::string::npos);
    // The 16 entries and bank id 2 passed to TTWriteGvplText appear in the header comment as
    // PALETTE(16) and BANKID(0x0002).
    EXPECT_NE(Text(dir / "g.gtp").find("\tInfomation\t: PALETTE(16) BANKID(0x0002) RGB5A3\n"), std::string::npos);
    // PSP formats 0 and 3 carry PSP names, not the Quorlane ARGB1555 and YUV422.
    EXPECT_NE(Text(dir / "d.utr").find("\tInfomation\t: 8x8 GID(0x00000005) BANKID(0x0000) GE RGBA5551\n"),
              std::string::npos);
    EXPECT_NE(Text(dir / "f.utp").find("\tInfomation\t: PALETTE(16) BANKID(0x0002) RGBA8888\n"), std::string::npos);
    EXPECT_NE(Text(dir / "c.ptr").find(" ARGB1555\n"), std::string::npos);

    // Every text is a C translation unit.
    if (std::system("command -v cc > /dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
    for (const Case& c : cases) {
        // The option -x c is needed because a compiler does not know suffixes such as .gtr as C.
        // ATTRIBUTE_ALIGN is a macro the GameCube texts expect from outside, so it is defined
        // here, in quotes that keep the shell away from its parentheses. With -Werror a mere
        // warning fails the case too.
        std::string command = "cc -x c -c -Wall -Werror '-DATTRIBUTE_ALIGN(n)=__attribute__((aligned(n)))' -o " +
                              (dir / "t.o").string() + " " + (dir / c.file).string();
        EXPECT_EQ(std::system(command.c_str()), 0) << c.name;
    }
}

TEST_F(TtContainerFiles, TextOfTwentyOneBytesEndsWithAShortLine) {
    uint8_t bytes[21] = {};
    int32_t length = 0;
    // The data comes in two pieces of 16 and 5 bytes, which the text must join into one array
    // without a break between them.
    char* text = TTMakeSourceText(&length, "", 0, bytes, 16, bytes, 5);
    ASSERT_NE(text, nullptr);
    // The length does not count a closing NUL, since the text is expected to end with the newline
    // itself.
    std::string s(text, static_cast<size_t>(length));
    TTFree(text);
    // Starting the backward search at size - 2 skips the final newline, so it finds the one that
    // ends the line before. The last line holds the five remaining values and closes the array
    // right behind them.
    EXPECT_EQ(s.substr(s.rfind('\n', s.size() - 2) + 1), "\t0x00,0x00,0x00,0x00,0x00,};\n");
}

TEST(TtTextPaths, SuffixesByConsole) {
    char buffer[TT_JOIN_PATH_MAX];
    // The makers share one signature, so a table of function pointers covers them all. Each keeps
    // the folder and puts its own suffix in place of .tga.
    struct Case {
        char* (*make)(char*, const char*);
        const char* out;
    } cases[] = {
        {TTMakePtrPath, "dir/wood.ptr"}, {TTMakeStrPath, "dir/wood.str"}, {TTMakeGtrPath, "dir/wood.gtr"},
        {TTMakeXtrPath, "dir/wood.xtr"}, {TTMakeUtrPath, "dir/wood.utr"}, {TTMakePtpPath, "dir/wood.ptp"},
        {TTMakeStpPath, "dir/wood.stp"}, {TTMakeGtpPath, "dir/wood.gtp"}, {TTMakeUtpPath, "dir/wood.utp"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.make(buffer, "dir/wood.tga"), nullptr);
        EXPECT_STREQ(buffer, c.out);
    }
}

}  // namespace
