/*
 * Checks the functions that dump a file as a C array, derive output paths, merge two files and
 * decode size codes. The file tests write small inputs into a scratch folder made current, so they
 * can pass bare names, and compare the complete output text or bytes. Head builds the expected top
 * of a dump and Text reads the real one back.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools_support.h"

namespace {

namespace fs = std::filesystem;
using tttools_test::Has;
using tttools_test::Tools;

// A file that can't be opened reads as an empty text, so the comparison fails instead of the
// helper.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ends right after the opening brace, so a caller appends the value lines and the closing "\n};\n"
// itself.
std::string Head(const std::string& input, const char* description, const char* symbol) {
    return "/*******************************************************************\n  File name      : " + input +
           " \n  Description    : " + description +
           " \n *******************************************************************/\n\nconst Uint16 " + symbol + "[]={";
}

class TtDataFiles : public Tools {
protected:
    void SetUp() override {
        Tools::SetUp();
        dir = tttest::ScratchDir("tt_data_files");
        old = fs::current_path();
        fs::current_path(dir);
    }
    // Leaves the scratch folder first, as the current folder would otherwise carry over into other
    // tests.
    void TearDown() override {
        fs::current_path(old);
        Tools::TearDown();
    }
    fs::path dir, old;
};

TEST_F(TtDataFiles, Uint16DumpLinesAndNames) {
    std::vector<uint8_t> bytes;
    // 33 words are one more than a line holds, which forces a second line. The first byte of a
    // pair is printed as the high one: 0x47, 0x42 gives 0x4742.
    for (int i = 0; i < 33; ++i) bytes.push_back(0x47), bytes.push_back(0x42);
    tttest::WriteFile(dir / "logo.pvr", bytes);
    ASSERT_EQ(TTWriteUint16Header("out.h", "logo.pvr", "a logo"), 1);
    std::string values;
    for (int i = 0; i < 32; ++i) values += std::string(i ? "," : "") + " 0x4742";
    EXPECT_EQ(Text(dir / "out.h"), Head("logo.pvr", "a logo", "logo_pvr") + "\n\t" + values + ",\n\t 0x4742\n};\n");

    // A path with a folder names the array after the base name.
    std::string full = (dir / "logo.pvr").string();
    ASSERT_EQ(TTWriteUint16Header("full.h", full.c_str(), "d"), 1);
    EXPECT_EQ(Text(dir / "full.h").find(Head(full, "d", "logo")), 0u);

    tttest::WriteFile(dir / "empty.bin", {});
    // An empty input is no failure: it gives an array without values.
    ASSERT_EQ(TTWriteUint16Header("empty.h", "empty.bin", "e"), 1);
    EXPECT_EQ(Text(dir / "empty.h"), Head("empty.bin", "e", "empty_bin") + "\n};\n");

    // An odd last byte is padded with a zero low byte: 0x03 becomes 0x0300.
    tttest::WriteFile(dir / "odd.bin", {0x01, 0x02, 0x03});
    ASSERT_EQ(TTWriteUint16Header("odd.h", "odd.bin", "o"), 1);
    EXPECT_EQ(Text(dir / "odd.h"), Head("odd.bin", "o", "odd_bin") + "\n\t 0x0102, 0x0300\n};\n");

    EXPECT_EQ(TTWriteUint16Header("x.h", "missing.bin", "m"), 0);
    EXPECT_TRUE(Has(captured.errors, "Error : Could not open missing.bin\n"));
    // A missing input must not leave an output file behind.
    EXPECT_FALSE(fs::exists(dir / "x.h"));
}

// The bitmap path swaps the extension only when the path has a folder, with either slash:
// "/tex/logo.pvr" gives "xlogo.bmp" in that folder, but a bare "logo.pvr" gives "xlogo.pvr.bmp".
TEST(TtDataPaths, PathMakers) {
    char out[TT_JOIN_PATH_MAX];
    struct Case {
        char* (*make)(char*, const char*);
        const char *path, *result;
    } cases[] = {
        {TTMakePvr0Path, "/a/b.tga", "/a/b_0.pvr"},
        {TTMakePvr1Path, "/a/b.tga", "/a/b_1.pvr"},
        {TTMakeBasePath, "/a/b.tga", "/a/b"},
        {TTMakeBitmapPath, "/tex/logo.pvr", "/tex/xlogo.bmp"},
        {TTMakeBitmapPath, "C:\\tex\\logo.pvr", "C:\\tex\\xlogo.bmp"},
        {TTMakeBitmapPath, "logo.pvr", "xlogo.pvr.bmp"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.make(out, c.path), nullptr) << c.path;
        EXPECT_STREQ(out, c.result) << c.path;
    }
    EXPECT_STREQ(TTMakeCustomPath(out, "/a/b.tga", ".ptp"), "/a/b.ptp");
    EXPECT_STREQ(TTMakeCustomPath(out, "/a/b.tga", ""), "/a/b");
    EXPECT_EQ(TTMakeBitmapPath(out, std::string(300, 'n').c_str()), nullptr);
}

TEST_F(TtDataFiles, MergeIsAsLongAsTheShorterInput) {
    std::vector<uint8_t> a(300), b(100);
    // One input holds only high nibbles and the other only low ones, so byte i of the merge is i
    // again: 0x50 | 0x03 = 0x53.
    for (int i = 0; i < 300; ++i) a[i] = static_cast<uint8_t>(i & 0xF0);
    for (int i = 0; i < 100; ++i) b[i] = static_cast<uint8_t>(i & 0x0F);
    tttest::WriteFile(dir / "a.bin", a);
    tttest::WriteFile(dir / "b.bin", b);
    ASSERT_EQ(TTMergeFilesOr("m.bin", "a.bin", "b.bin"), 1);
    auto merged = tttest::ReadFile(dir / "m.bin");
    ASSERT_EQ(merged.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(merged[i], static_cast<uint8_t>(i));
    EXPECT_EQ(TTMergeFilesOr("n.bin", "a.bin", "none.bin"), 0);
    EXPECT_TRUE(Has(captured.errors, "Error : Could not open none.bin\n"));
}

TEST_F(Tools, SizeCodes) {
    uint16_t w = 0, h = 0;
    // The low nibble codes the width and the high one the height, each as 4 << code: 5 gives 128
    // and 3 gives 32.
    TTDecodeSizeCode(0x35, &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 32);
    // 7 is no valid size, so it shows that a nibble without a size, here height code 0, leaves its
    // output alone and only warns.
    w = h = 7;
    TTDecodeSizeCode(0x08, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 7);
    EXPECT_TRUE(Has(captured.warnings, "warning : applied height not found\n")) << captured.All();
    TTDecodeSizeCode(0x88, &w, &h);
    EXPECT_EQ(h, 1024);
    // Code 8 is a width of 1024 for the decoder above but unknown to this one; the height code 1
    // is still decoded, to 8.
    TTDecodeSizeCode512(0x18, &w, &h);
    EXPECT_EQ(h, 8);
    EXPECT_TRUE(Has(captured.warnings, "warning : applied width not found\n"));
    EXPECT_EQ(TTGetFirstEntryData(), nullptr);  // the list is empty
    EXPECT_EQ(TTGetFirstEntryDataSize(), 0);
}

}  // namespace
