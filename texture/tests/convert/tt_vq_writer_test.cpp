/*
 * Drives texture conversion to VQ PVR files and checks the outcome in the bytes on disk, the
 * captured log texts and the library's working settings. The fixture gives a test its scratch
 * folder and default convert settings, and Vq selects the PVR target, a texture mode and RGB565
 * before TTConvertTexture runs. Settings and texture list are state held by the library, so
 * TearDown clears both, or one test's choices would reach the next. One test skips conversion and
 * hands a small hand-made codebook to the writer, where each byte offset can be worked out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

namespace fs = std::filesystem;

// The top byte is widened to uint32_t before its shift, because a value of 0x80 or more moved up
// by 24 would reach the sign bit of an int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

using tttest::WritePng;

// Opaque gradient with red = x, green = y and blue their mean, so neighbouring texels are close
// and a small codebook can approximate them. Coordinates must stay below 256, or x would spill
// into alpha and y into red.
uint32_t Smooth(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x) << 16 | y << 8 | (x + y) / 2; }

class TtVqWriter : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("tt_vq_writer");
        TTResetConvertSettings();
    }
    void TearDown() override {
        TTResetConvertSettings();
        TTFreeTextureList();
    }
    // Returns the library's own settings object, so a test can still change fields such as
    // autoSmallVq between this call and TTConvertTexture.
    TTConvertSettings* Vq(const fs::path& source, int mode) {
        TTSelectPvrTarget();
        TTSetPvrTextureMode(mode);
        TTSetPvrPixelFormatRGB565();
        TTConvertSettings* s = TTGetConvertSettings();
        std::snprintf(s->inputPath, sizeof s->inputPath, "%s", source.c_str());
        TTSetOutputFolder((dir / "x").c_str());  // the folder of this path
        return s;
    }
    tttest::Captured captured;
    fs::path dir;
};

TEST_F(TtVqWriter, PngBecomesAVqFileThatReadsBack) {
    WritePng(dir / "wood.png", 256, 256, Smooth);
    TTConvertSettings* s = Vq(dir / "wood.png", 4);
    ASSERT_EQ(TTConvertTexture(s), 0) << captured.All();
    EXPECT_NE(captured.All().find("[VQ4]"), std::string::npos);
    auto bytes = tttest::ReadFile(dir / "wood.pvr");
    ASSERT_GT(bytes.size(), 16u);
    size_t at = bytes[0] == 'G' ? 16 : 0;  // past the index chunk
    ASSERT_EQ(std::string(bytes.begin() + at, bytes.begin() + at + 4), "PVRT");
    // 256 entries, index maps of 128x128 down to 1x1 (9 levels), ten zero bytes.
    EXPECT_EQ(U32(&bytes[at + 4]), 8u + 8 * 256 + (128 * 128 + 64 * 64 + 32 * 32 + 16 * 16 + 64 + 16 + 4 + 1 + 1) + 10);
    EXPECT_EQ(U32(&bytes[at + 8]) & 0xFFFF, 0x0401u);
    PVR_Input back{};
    ASSERT_EQ(TTLoadContainerTexels(&back, 5, (dir / "wood.pvr").c_str()), 0) << captured.All();
    ASSERT_EQ(back.levels[0].width, 256);
    double error = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint32_t want = Smooth(x, y), got = U32(&back.levels[0].texels[(y * 256 + x) * 4]);
            for (int c = 0; c < 3; ++c) {
                // Both channels become int before the subtraction, since an unsigned 3 - 5 would
                // wrap to a huge value and swamp the sum.
                double d = static_cast<int>(got >> (8 * c) & 255) - static_cast<int>(want >> (8 * c) & 255);
                error += d * d;
            }
        }
    EXPECT_LT(error / (256 * 256 * 3), 40.0);  // a codebook error, not a misplaced texel
    PVR_FreeInput(&back);
}

TEST_F(TtVqWriter, OneLevelFileLength) {
    PVR_VQOutput vq{};
    vq.categoryCode = 0x1001, vq.MipmapCnt = 1, vq.codebookSize = 16;
    std::vector<uint8_t> indices(64, 3);
    vq.levels[0] = {8, 8, indices.data()};
    // The four colours differ and use channel values that RGB565 keeps exactly, so a swapped
    // position shows up as a wrong word below.
    uint32_t texels[4] = {0xFFF80000u, 0xFF00FC00u, 0xFF0000F8u, 0xFFFFFFFFu};  // (0,0) (1,0) (0,1) (1,1)
    std::memcpy(vq.codebook[0], texels, 16);
    // With -1 no index chunk is written, so PVRT starts at byte 0 and the fixed offsets below
    // hold.
    TTGetWorkingSettings()->globalIndex = -1;
    auto path = dir / "one.pvr";
    ASSERT_EQ(PVR_WriteVQPVRFile(path.c_str(), &vq), 0);
    auto bytes = tttest::ReadFile(path);
    ASSERT_EQ(bytes.size(), 16u + 8 * 16 + 64);
    EXPECT_EQ(U32(&bytes[4]), 8u + 8 * 16 + 64);
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 16);  // twice the index map's width
    // The block is stored twiddled: (0,0), (0,1), (1,0), (1,1) as RGB565.
    std::vector<uint16_t> block(4);
    std::memcpy(block.data(), &bytes[16], 8);
    EXPECT_EQ(block, (std::vector<uint16_t>{0xF800, 0x001F, 0x07E0, 0xFFFF}));
    EXPECT_EQ(bytes.back(), 3);

    tttest::Captured log;
    vq.categoryCode = 0x1003;
    EXPECT_EQ(PVR_WriteVQPVRFile(path.c_str(), &vq), 2000);
    vq.MipmapCnt = 0;
    // The category code is still the unknown 0x1003, so 2003 instead of 2000 shows that the level
    // count is checked first.
    EXPECT_EQ(PVR_WriteVQPVRFile(path.c_str(), &vq), 2003);
    EXPECT_EQ(PVR_WriteVQPVRFile(path.c_str(), nullptr), 1000);
    EXPECT_NE(log.All().find("PVR_WriteVQPVRFile: Unknown categoryCode"), std::string::npos);
}

TEST_F(TtVqWriter, SizeRulesOfModeFour) {
    struct Case {
        int w, h, smallAuto;
        const char* text;
        int mode;
    } cases[] = {
        {128, 64, 0, "Warning : Bad size. Ignore VQ option.\n", 1},
        {32, 32, 0, "Warning : Too small size. Use Twiddled.\n", 1},
        {32, 32, 1, "Automatic SmallVQ(32x32).\n", 5},
        {8, 8, 1, "Warning : Too small size. Use Twiddled.\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tttest::Captured log;
        // The flag is part of the name because 32x32 occurs twice; with a shared name, the file
        // left by the first case would satisfy the exists check of the second.
        auto name = "s" + std::to_string(c.w) + "x" + std::to_string(c.h) + "_" + std::to_string(c.smallAuto) + ".png";
        WritePng(dir / name, c.w, c.h, Smooth);
        TTResetConvertSettings();
        TTConvertSettings* s = Vq(dir / name, 4);
        s->autoSmallVq = c.smallAuto;
        ASSERT_EQ(TTConvertTexture(s), 0) << log.All();
        EXPECT_NE(log.All().find(c.text), std::string::npos) << log.All();
        EXPECT_EQ(TTGetWorkingSettings()->textureMode, c.mode);
        auto pvr = dir / (name.substr(0, name.size() - 4) + ".pvr");
        EXPECT_TRUE(fs::exists(pvr));
    }
}

TEST_F(TtVqWriter, TextureListTakesTheResultInsteadOfAFile) {
    WritePng(dir / "listed.png", 64, 64, Smooth);
    TTConvertSettings* s = Vq(dir / "listed.png", 4);
    s->addToTextureList = 1;
    ASSERT_EQ(TTConvertTexture(s), 0) << captured.All();
    EXPECT_FALSE(fs::exists(dir / "listed.pvr"));
    const TTTextureList* list = TTGetTextureList();
    ASSERT_EQ(list->count, 1);
    // The list entry carries the same type word that the conversion to a file puts in its PVRT
    // chunk.
    EXPECT_EQ(list->head->type, 0x0401);
}

}  // namespace
