/*
 * Runs PixloPrepareTexture on small images in a scratch folder and checks its return code, the
 * PixloImageInfo it fills, the captured messages and what appears in the output folder. A test
 * writes its source, fills a PixloTexSettings and converts; later calls in the same test often
 * depend on files left by earlier ones, so their order matters. The convert settings are shared
 * state, which the fixture resets around each test. The last test also puts an options resource
 * beside the image and reads it back through PixloReadTexOptions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The options files beside the images are option resources; the test writes them.
#include "kxr.h"
#include "kxr_records.h"
#include "pixlo.h"
#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

namespace fs = std::filesystem;

// Reads four bytes low byte first. The top byte is cast before its shift because shifting it as an
// int could run into the sign bit.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

using tttest::WritePng;

// For sides up to 64 both products fit a byte, 63 * 4 being 252. In the 100-wide image x * 4 runs
// past the red byte, but only into alpha bits that are already set.
uint32_t Smooth(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | (y * 4) << 8 | 0x40; }
// Splits a 64 x 64 image into 4 x 4 blocks of 16 texels a side. Block numbers 0 to 15 times 16
// give exactly 16 different blues, from 0 to 240.
uint32_t Sixteen(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(((x / 16) * 4 + y / 16) * 16); }
// y * 64 + x is different for each texel of a 64 x 64 image, which gives 4096 colours.
uint32_t Many(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y * 64 + x); }

// Settings for a .dds output with mipmaps. Fields not named here are zero, and the index 5 is what
// the tests look for in info.
PixloTexSettings Dds(int pixelFormat) {
    PixloTexSettings s{};
    s.globalIndex = 5;
    s.pixelFormat = pixelFormat;
    s.mipmapOn = 1;
    s.target = 6;
    return s;
}

class Pixlo : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("pixlo");
        out = dir / "out";
        // The output folder is separate from the sources, so a file found in it was put there by
        // the conversion.
        fs::create_directories(out);
        TTResetConvertSettings();
    }
    void TearDown() override { TTResetConvertSettings(); }
    tttest::Captured captured;
    fs::path dir, out;
    PixloImageInfo info{};
};

TEST_F(Pixlo, PngBecomesTheDdsTheSettingsAskFor) {
    WritePng(dir / "wood.png", 64, 64, Smooth);
    PixloTexSettings s = Dds(32);  // DXT1
    ASSERT_EQ(PixloPrepareTexture(&info, 0, (dir / "wood.png").c_str(), out.c_str(), &s), 0) << captured.All();
    auto file = tttest::ReadFile(out / "wood.dds");
    // DXT1 takes 8 bytes for each 4 x 4 block: 64 x 64 is 256 blocks or 2048 bytes. The 2 x 2 and
    // 1 x 1 levels still fill one whole block, hence the three eights at the end.
    ASSERT_EQ(file.size(), 128u + 2048 + 512 + 128 + 32 + 8 + 8 + 8);
    EXPECT_EQ(std::memcmp(&file[84], "DXT1", 4), 0);
    // Byte 28 of a DDS file holds the level count; 64 halves down to 1 in 7 levels.
    EXPECT_EQ(U32(&file[28]), 7u);
    EXPECT_STREQ(info.fileName, "wood.dds");
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.globalIndex, 5);
    EXPECT_EQ(info.mipmapped, 1);
    EXPECT_EQ(info.fileKind, 6);  // the texels went in from memory
    EXPECT_NE(captured.All().find("[OUTPUT] "), std::string::npos);

    // An existing output without the reconvert flag is only described.
    auto stamp = fs::last_write_time(out / "wood.dds");
    // Asks for another format than the file has, so an unchanged write time shows that the new
    // settings were not applied.
    PixloTexSettings a8 = Dds(1);
    ASSERT_EQ(PixloPrepareTexture(&info, 0, (dir / "wood.png").c_str(), out.c_str(), &a8), 0);
    EXPECT_EQ(fs::last_write_time(out / "wood.dds"), stamp);
    EXPECT_EQ(info.fileKind, 21);
    EXPECT_EQ(info.width, 64);
    // With it, converted again as asked: A8R8G8B8 now.
    ASSERT_EQ(PixloPrepareTexture(&info, 1, (dir / "wood.png").c_str(), out.c_str(), &a8), 0);
    // At 4 bytes a texel the seven levels hold 5461 texels, 21844 bytes after the header.
    EXPECT_EQ(tttest::ReadFile(out / "wood.dds").size(), 128u + 4 * (64 * 64 + 32 * 32 + 16 * 16 + 64 + 16 + 4 + 1));
}

TEST_F(Pixlo, InvalidSizeIsNotConverted) {
    // 100 is not a power of two. The call refuses the image, yet info must still carry its real
    // width.
    WritePng(dir / "odd.png", 100, 64, Smooth);
    PixloTexSettings s = Dds(1);
    EXPECT_EQ(PixloPrepareTexture(&info, 0, (dir / "odd.png").c_str(), out.c_str(), &s), 2001);
    EXPECT_EQ(info.typeCode, 0xFFFFu);
    EXPECT_EQ(info.globalIndex, -1);
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.fileKind, 21);
    EXPECT_FALSE(fs::exists(out / "odd.dds"));
}

TEST_F(Pixlo, MissingImageIsReportedAfterTheCaseRetry) {
    WritePng(dir / "Stone.PNG", 8, 8, Smooth);
    PixloTexSettings s = Dds(1);
    // Only the letter case differs: found and converted.
    EXPECT_EQ(PixloPrepareTexture(&info, 0, (dir / "stone.png").c_str(), out.c_str(), &s), 0) << captured.All();
    // The output takes its name from the path asked for, not from the spelling on disk.
    EXPECT_TRUE(fs::exists(out / "stone.dds"));
    EXPECT_EQ(PixloPrepareTexture(&info, 0, (dir / "none.png").c_str(), out.c_str(), &s), 1002);
    EXPECT_NE(captured.All().find("Error: Can't open file " + (dir / "none.png").string()), std::string::npos);
    // The output name is filled in even though nothing was written.
    EXPECT_STREQ(info.fileName, "none.dds");
    EXPECT_FALSE(fs::exists(out / "none.dds"));
}

TEST_F(Pixlo, AutomaticPaletteByColourCount) {
    // PS2 "PALETTE_AUTO": the driver resolves the mode from the colours.
    struct Case {
        uint32_t (*colour)(int, int);
        int mode;
        // Null means that the palette message must not appear.
        const char* text;
    } cases[] = {{Sixteen, 15, "[PALETTE COLOR : \"16\"]"}, {Many, 14, nullptr}};
    for (const Case& k : cases) {
        WritePng(dir / "pal.png", 64, 64, k.colour);
        PixloTexSettings s{};
        s.textureType = 4;
        s.mipmapOn = 0;
        s.target = 0;
        // Without this the message from the 16-colour case would still be found in the second
        // case.
        captured.messages.clear();
        // Both cases use the same file names, so the reconvert flag is needed to get past the
        // first case's output. The return code is not checked; the test is about the mode chosen.
        PixloPrepareTexture(&info, 1, (dir / "pal.png").c_str(), out.c_str(), &s);
        EXPECT_EQ(TTGetWorkingSettings()->textureMode, k.mode);
        if (k.text) {
            EXPECT_NE(captured.All().find(k.text), std::string::npos) << captured.All();
        } else {
            EXPECT_EQ(captured.All().find("[PALETTE COLOR"), std::string::npos);
        }
    }
}

TEST_F(Pixlo, TargetFilesAreCopiedWithTheirTimes) {
    WritePng(dir / "src.png", 32, 32, Smooth);
    PixloTexSettings s = Dds(1);
    // Converts into the source folder to obtain a genuine .dds, which is the input of the copies
    // below.
    ASSERT_EQ(PixloPrepareTexture(&info, 0, (dir / "src.png").c_str(), dir.c_str(), &s), 0);
    // A time far in the past tells a copy that keeps its source's time from one stamped when it
    // was made.
    struct utimbuf old = {1000000000, 1000000000};
    ASSERT_EQ(utime((dir / "src.dds").c_str(), &old), 0);
    ASSERT_EQ(PixloPrepareTexture(&info, 0, (dir / "src.dds").c_str(), out.c_str(), &s), 0) << captured.All();
    EXPECT_EQ(tttest::ReadFile(out / "src.dds"), tttest::ReadFile(dir / "src.dds"));
    struct stat st;
    ASSERT_EQ(stat((out / "src.dds").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(info.fileKind, 21);

    // Already in the output folder under its texture name: left as it is.
    const auto before = tttest::ReadFile(dir / "src.dds");
    ASSERT_EQ(stat((dir / "src.dds").c_str(), &st), 0);
    // Equal bytes alone would not reveal a file that was removed and written again, so the inode
    // is compared too, here with the reconvert flag set.
    const ino_t inode = st.st_ino;
    ASSERT_EQ(PixloPrepareTexture(&info, 1, (dir / "src.dds").c_str(), dir.c_str(), &s), 0) << captured.All();
    EXPECT_EQ(tttest::ReadFile(dir / "src.dds"), before);
    ASSERT_EQ(stat((dir / "src.dds").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
}

TEST_F(Pixlo, MisnamedTargetFileIsNotCopied) {
    // Plain text under a .dds name: the extension alone must not be enough for a copy.
    tttest::WriteFile(dir / "notes.dds", {'h', 'e', 'l', 'l', 'o', '\n'});
    PixloTexSettings s = Dds(1);
    EXPECT_NE(PixloPrepareTexture(&info, 0, (dir / "notes.dds").c_str(), out.c_str(), &s), 0);
    EXPECT_FALSE(fs::exists(out / "notes.dds"));
    EXPECT_NE(captured.All().find("notes.dds\" is not a readable .dds file"), std::string::npos) << captured.All();
}

TEST_F(Pixlo, LockedOptionsStopTheConversion) {
    WritePng(dir / "lock.png", 32, 32, Smooth);
    KXRTexConvertOptions options{};
    // A null path must answer KXR_FILE_NOFILE. The same options struct is then changed and written
    // out below.
    ASSERT_EQ(kxrReadFile(nullptr, &options, nullptr, kxrGetPS2TexConvertOptionsType), KXR_FILE_NOFILE);
    options.lockOn = 1;
    // The options file shares the image's folder and stem, which ties it to lock.png.
    ASSERT_GT(kxrWriteFile((dir / "lock.vrr").c_str(), &options, "lock", kxrGetPS2TexConvertOptionsType), 0);
    PixloTexSettings s{};
    s.target = 0;
    // The lock wins even with the reconvert flag set, and info keeps a width of 0.
    EXPECT_EQ(PixloPrepareTexture(&info, 1, (dir / "lock.png").c_str(), out.c_str(), &s), 1004);
    EXPECT_EQ(info.width, 0);
    EXPECT_STREQ(info.fileName, "lock.svr");
    EXPECT_FALSE(fs::exists(out / "lock.svr"));

    PixloTexSettings read{};
    // Unlocks the file and stores an index of 77, a value easy to recognise when it is read back.
    options.lockOn = 0, options.overWrite = 0, options.autoGlobalIndex = 0, options.globalIndex = 77;
    ASSERT_GT(kxrWriteFile((dir / "lock.vrr").c_str(), &options, "lock", kxrGetPS2TexConvertOptionsType), 0);
    // The codes here are nonzero even when options were read: 1006 comes with the index filled in.
    // Swapping the last two arguments gives 1002, and third argument 6 instead of 0 gives 2000.
    EXPECT_EQ(PixloReadTexOptions(&read, (dir / "lock.png").c_str(), 0, 1, 0), 1006);
    EXPECT_EQ(read.globalIndex, 77);
    EXPECT_EQ(PixloReadTexOptions(&read, (dir / "lock.png").c_str(), 0, 0, 1), 1002);
    EXPECT_EQ(PixloReadTexOptions(&read, (dir / "lock.png").c_str(), 6, 1, 0), 2000);
}

}  // namespace
