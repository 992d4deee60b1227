/*
 * Runs the console encoders on small generated images and checks the type code, level count and
 * selected bytes they produce, then checks the Xbox texture header separately. A test builds an
 * Input, encodes it to a TTEncodedTexture, in some cases assembles that into one data block, and
 * frees both results. The encoders read options from a working settings object shared by the whole
 * process. The Settings guard therefore has to be created before a test changes options or
 * encodes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// A direct-colour input whose texels survive 16-bit packing unchanged
// (channels on the 5/6-bit grids, alpha 255).
struct Input {
    // levels[0] points into the texels vector of the same object, so a copied Input would still
    // refer to the original's memory.
    PVR_Input input{};
    std::vector<uint8_t> texels;
    Input(int w, int h, bool exact8888 = false) {
        texels.resize(static_cast<size_t>(w) * h * 4);
        for (int i = 0; i < w * h; ++i) {
            uint8_t* t = &texels[static_cast<size_t>(i) * 4];
            // Uses all eight bits of each channel, wrapping modulo 256, so these texels only
            // survive a 32-bit format.
            if (exact8888) {
                t[0] = static_cast<uint8_t>(i * 7), t[1] = static_cast<uint8_t>(i * 13),
                t[2] = static_cast<uint8_t>(i * 29), t[3] = static_cast<uint8_t>(i * 3);
            } else {
                // Texel 1 gets blue 3 * 255 / 31 = 24, green 5 * 255 / 63 = 20 and red 255 / 31 =
                // 8.
                t[0] = static_cast<uint8_t>((i * 3 % 32) * 255 / 31);
                t[1] = static_cast<uint8_t>((i * 5 % 64) * 255 / 63);
                t[2] = static_cast<uint8_t>((i % 32) * 255 / 31);
                t[3] = 255;
            }
        }
        input.MipmapCnt = 1;
        input.bits = 32;
        input.levels[0] = {w, h, texels.data()};
    }
};

// Resets the shared settings on entry and again on exit. The destructor also runs when a failed
// ASSERT returns early, so changed options don't reach the next test.
struct Settings {
    Settings() {
        auto* s = TTGetWorkingSettings();
        s->target = 0;
        TTInitPvrSettings(s);
    }
    ~Settings() {
        auto* s = TTGetWorkingSettings();
        s->target = 0;
        TTInitPvrSettings(s);
    }
};

}  // namespace

TEST(TtEncode, QuorlaneCategoriesAndLevels) {
    tttest::Captured c;
    Settings settings;
    Input in(8, 8);
    TTEncodedTexture* t = nullptr;
    ASSERT_EQ(TTEncodePvrTexture(&t, &in.input, 16, 1, 0x0100, 1, 0), 0);
    // Requesting mipmaps turns category 0x01 into 0x12, while the low byte keeps format 1. With
    // oldTwiddledMipmap set, the same call below gives 0x02.
    EXPECT_EQ(t->typeCode, 0x1201);
    EXPECT_EQ(t->levelCount, 4);
    EXPECT_EQ(t->levels[3].width, 1);
    uint8_t* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(TTAssemblePvrData(&data, &size, t, 1), 0);
    // This category puts four zero bytes ahead of the levels, so they count towards the size on
    // top of the level total.
    EXPECT_EQ(size, 4 + TTLevelOffsetsSmallFirst(8, 8, 1, 16, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(data, data + 4), std::vector<uint8_t>(4, 0));
    TTFree(data);
    TTFreeEncodedTexture(&t);
    EXPECT_EQ(t, nullptr);
    // Freeing clears the caller's pointer, and a second call reports 1000 instead of freeing
    // twice.
    EXPECT_EQ(TTFreeEncodedTexture(&t), 1000);

    TTGetWorkingSettings()->oldTwiddledMipmap = 1;
    ASSERT_EQ(TTEncodePvrTexture(&t, &in.input, 16, 1, 0x0100, 1, 0), 0);
    EXPECT_EQ(t->typeCode, 0x0201);
    TTFreeEncodedTexture(&t);

    // A mipmap request on a rectangle isn't an error: the call succeeds with one level and a
    // warning.
    ASSERT_EQ(TTEncodePvrTexture(&t, &in.input, 16, 1, 0x0900, 1, 0), 0);
    EXPECT_EQ(t->typeCode, 0x0901);
    EXPECT_EQ(t->levelCount, 1);
    EXPECT_EQ(c.warnings.back(), "rectangle texture doesn't support Mipmap\n");
    TTFreeEncodedTexture(&t);
    EXPECT_EQ(TTEncodePvrTexture(&t, &in.input, 24, 0, 0x0100, 1, 0), 999);
}

TEST(TtEncode, MipmapOffsetsOfTinySquares) {
    Settings settings;
    // 2x2 level texels 1..4 and 1x1 level texel 9, given as separate input slots.
    struct Case {
        // Both depths start the 2x2 level at byte 4. The 1x1 level sits directly before it, at 2
        // when it takes two bytes and at 3 when it takes one.
        int bits, smallAt, topAt;
    } cases[] = {{16, 2, 4}, {8, 3, 4}};
    for (const auto& k : cases) {
        std::vector<uint8_t> top = {1, 2, 3, 4}, small = {9};
        std::vector<uint8_t> top32(16), small32(4);
        PVR_Input in{};
        if (k.bits == 8) {
            in.levels[0] = {2, 2, top.data()};
            in.levels[1] = {1, 1, small.data()};
        } else {
            for (int i = 0; i < 4; ++i) top32[i * 4 + 3] = 255, top32[i * 4] = static_cast<uint8_t>(8 * (i + 1));
            // Blue 72 packs to 72 >> 3 = 9, a value the top level doesn't contain, so finding it
            // shows that the supplied second level was used.
            small32[3] = 255, small32[0] = 72;
            in.levels[0] = {2, 2, top32.data()};
            in.levels[1] = {1, 1, small32.data()};
        }
        TTEncodedTexture* t = nullptr;
        ASSERT_EQ(TTEncodePvrTexture(&t, &in, k.bits, 1, k.bits == 8 ? 0x0700 : 0x0100, 1, 0), 0);
        TTGetWorkingSettings()->oldTwiddledMipmap = 0;
        uint8_t* data = nullptr;
        int32_t size = 0;
        // Category 0x12 adds its 4-byte pad; the palette type has none.
        ASSERT_EQ(TTAssemblePvrData(&data, &size, t, 1), 0);
        int pad = k.bits == 16 ? 4 : 0;
        if (k.bits == 8) {
            EXPECT_EQ(data[k.smallAt], 9);
            EXPECT_EQ(data[k.topAt], 1);
            EXPECT_EQ(data[k.topAt + 1], 3);  // twiddled: A, C, B, D
        } else {
            EXPECT_EQ(data[pad + k.smallAt], 72 >> 3);
            EXPECT_EQ(data[pad + k.topAt], 8 >> 3);
        }
        TTFree(data);
        TTFreeEncodedTexture(&t);
    }
}

TEST(TtEncode, ReductionFlipAndConsoleRules) {
    tttest::Captured c;
    Settings settings;
    Input big(16, 16, true);
    TTGetWorkingSettings()->baseLevel = 1;
    TTEncodedTexture* t = nullptr;
    ASSERT_EQ(TTEncodeXvrTexture(&t, &big.input, 32, 0, 0x7200, 6, 1), 0);
    // With baseLevel 1 the full-size slot stays empty and the first texels are in slot 1, at half
    // size.
    EXPECT_EQ(t->levels[0].texels, nullptr);
    ASSERT_NE(t->levels[1].texels, nullptr);
    EXPECT_EQ(t->levels[1].width, 8);
    // Flipped row 0 of 8 rows reads source row 7 << 1 = 14, column 1 reads column 2.
    EXPECT_EQ(std::memcmp(t->levels[1].texels + 4, &big.texels[(14 * 16 + 2) * 4], 4), 0);
    TTFreeEncodedTexture(&t);
    TTGetWorkingSettings()->baseLevel = 0;

    c.warnings.clear();
    // With report mode 0 the unsupported mipmap request still falls back to one level, but no
    // warning may be recorded. Mode 1 is pushed again afterwards.
    TTPushReportMode(0);
    ASSERT_EQ(TTEncodeXvrTexture(&t, &big.input, 32, 1, 0x7200, 6, 0), 0);
    EXPECT_EQ(t->levelCount, 1);
    EXPECT_TRUE(c.warnings.empty());
    TTFreeEncodedTexture(&t);
    TTPushReportMode(1);

    Input small(4, 4);
    ASSERT_EQ(TTEncodeSvrTexture(&t, &small.input, 16, 1, 0x6000, 8, 0), 0);
    // A 4x4 mipmap request on PS2 succeeds with no levels at all, so callers can't assume that
    // levels[0] is filled.
    EXPECT_EQ(t->levelCount, 0);
    TTFreeEncodedTexture(&t);

    Input psp(32, 32);
    std::vector<uint8_t> indices(32 * 32, 3);
    // Replaces the colour texels with one index byte per texel. The encoder packs two 4-bit
    // indices into a byte, so index 3 twice gives 0x33.
    psp.input.levels[0].texels = indices.data();
    ASSERT_EQ(TTEncodeUvrTexture(&t, &psp.input, 4, 1, 0x8200, 0, 0), 0);
    EXPECT_EQ(t->typeCode, 0x8200);
    EXPECT_EQ(t->levelCount, 1);
    EXPECT_EQ(t->levels[0].texels[0], 0x33);
    TTFreeEncodedTexture(&t);

    // The limit is the highest level number, so 2 allows levels 0, 1 and 2, although 64x16 could
    // be halved down to seven levels.
    TTGetWorkingSettings()->maxMipLevel = 2;
    Input xb(64, 16);
    ASSERT_EQ(TTEncodeXvrTexture(&t, &xb.input, 16, 1, 0x7000, 5, 0), 0);
    EXPECT_EQ(t->typeCode, 0x7105);
    EXPECT_EQ(t->levelCount, 3);
    TTFreeEncodedTexture(&t);
}

TEST(TtEncode, XboxHeader) {
    uint8_t header[32];
    TTMakeXboxHeader(256, 128, 0x7006, 32, 1, TTGetXboxFormatCode(0x7006), 0x20000, header);
    // In this little-endian word, bits 24-27 hold 7 for height 2^7 = 128, bits 20-23 hold 8 for
    // width 2^8 = 256, and bits 16-19 hold the level count 1.
    EXPECT_EQ(header[12] | header[13] << 8 | header[14] << 16 | static_cast<uint32_t>(header[15]) << 24, 0x0781062Au);
    EXPECT_EQ(TTGetXboxHeaderLevels(header), 1);
    EXPECT_EQ(header[0], 0x01);
    EXPECT_EQ(header[2], 0x84);
    EXPECT_EQ(header[20], 1);

    const int codes[][2] = {{0x7009, 11}, {0x7209, -1}, {0x7219, 36}, {0x7019, -1},
                            {0x7306, 18}, {0x7316, -1}, {0x7305, 17}, {0x7505, -1}, {0x7216, 18}};
    // The code depends on category and format together: format 9 has code 11 under 0x70 but none,
    // shown as -1, under 0x72.
    for (const auto& k : codes) EXPECT_EQ(TTGetXboxFormatCode(static_cast<uint32_t>(k[0])), k[1]) << std::hex << k[0];

    TTMakeXboxHeader(64, 16, 0x7206, 32, 1, 18, 4096, header);
    uint32_t word16 = header[16] | header[17] << 8 | header[18] << 16 | static_cast<uint32_t>(header[19]) << 24;
    // A linear texture stores its size directly: width 64 - 1 = 63, height 16 - 1 = 15 from bit
    // 12, and the pitch from bit 24 as 64 * 4 / 64 - 1 = 3.
    EXPECT_EQ(word16, (3u << 24) | (15u << 12) | 63u);
    EXPECT_EQ(header[12], 0x29);
}
