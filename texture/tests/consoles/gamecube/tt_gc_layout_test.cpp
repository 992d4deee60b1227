/*
 * Checks how GameCube levels lie in memory, from single texels in a tile to the offsets of a whole
 * mip chain. The tiling tests send linear bytes through a tile function, look them up where the
 * shared addressing says they belong, and only then untile them; the lookup catches a pair of
 * moves that is wrong the same way in both directions. The CMPR tests go from DXT1 blocks or
 * pixels to tiles and back. The size test changes the shared working settings and must restore
 * them, while the settings test uses its own structs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/tt_internal.h"
#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

using Tiler = int (*)(int, int, const uint8_t*, uint8_t*);

TEST(TtGcLayout, SmallLevelsStayInsideTheirTile) {
    // 16-bit 2x2: rows at texels 0 and 4; 4x2 likewise (not 6 apart).
    for (int w : {2, 4}) {
        std::vector<uint8_t> linear(static_cast<size_t>(w) * 2 * 2), tiles(32, 0);
        // Values start at 1, so a zero in the tile means a byte that was not written.
        for (size_t i = 0; i < linear.size(); ++i) linear[i] = static_cast<uint8_t>(i + 1);
        ASSERT_EQ(TTGcTile16(w, 2, linear.data(), tiles.data()), 0);
        EXPECT_EQ(tiles[0], 2);          // texel (0,0) big-endian
        // Texel (0, 1) starts at linear byte w * 2, and its high byte comes next with the value w
        // * 2 + 2: 6 for width 2 and 10 for width 4.
        EXPECT_EQ(tiles[8], w * 2 + 2);  // texel (0,1) is tile texel 4
    }
    // 8-bit 8x4 fills its 32-byte tile row by row, both ways; the reader agrees.
    std::vector<uint8_t> linear(32), tiles(32), back(32);
    for (int i = 0; i < 32; ++i) linear[i] = static_cast<uint8_t>(i * 5);
    ASSERT_EQ(TTGcTile8(8, 4, linear.data(), tiles.data()), 0);
    EXPECT_EQ(tiles, linear);
    ASSERT_EQ(TTGcUntile8(8, 4, tiles.data(), back.data()), 0);
    EXPECT_EQ(back, linear);
    PVR_Input in{};
    ASSERT_EQ(TTDecodeGvrTexels(&in, tiles.data(), 32, 8, 4, 0x0101), 0);  // I8, one level
    // An I8 texel is spread over the colour channels, so the green byte alone shows the stored
    // intensity.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(in.levels[0].texels[i * 4 + 1], linear[i]) << i;
    TTFreeDecodedInput(&in);
}

TEST(TtGcLayout, RandomSizesRoundTripPerDepth) {
    struct Depth {
        int bits;
        Tiler tile, untile;
    } depths[] = {{4, TTGcTile4, TTGcUntile4}, {8, TTGcTile8, TTGcUntile8},
                  {16, TTGcTile16, TTGcUntile16}, {32, TTGcTile32, TTGcUntile32}};
    std::mt19937 random(32);
    for (const Depth& d : depths)
        for (int n = 0; n < 40; ++n) {
            // Sides are powers of two from 1 to 128, so many levels are smaller than a tile in one
            // or both directions.
            int w = 1 << (random() % 8), h = 1 << (random() % 8);
            if (d.bits == 4 && w == 1) w = 2;  // bytes hold two texels
            SCOPED_TRACE(std::to_string(d.bits) + ": " + std::to_string(w) + "x" + std::to_string(h));
            size_t bytes = static_cast<size_t>(w) * h * d.bits / 8;
            // tiles is sized in whole tiles and is often larger than the linear data: 1x1 at 16
            // bits is 2 bytes in a 32-byte tile.
            std::vector<uint8_t> linear(bytes), tiles(static_cast<size_t>(ttGcLevelBytes(w, h, d.bits))), back(bytes);
            for (auto& b : linear) b = static_cast<uint8_t>(random());
            ASSERT_EQ(d.tile(w, h, linear.data(), tiles.data()), 0);
            // Every texel where the shared addressing puts it, whole tiles or not.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; x += d.bits == 4 ? 2 : 1) {
                    // The address is in bytes up to 8 bits and in texels above that, hence the
                    // scaling in the branches.
                    int64_t p = ttGcTexelAt(x, y, w, h, d.bits);
                    size_t k = static_cast<size_t>(y) * w + x;
                    if (d.bits <= 8) {
                        ASSERT_EQ(tiles[p], linear[d.bits == 4 ? k / 2 : k]);
                    } else if (d.bits == 16) {
                        // The high byte of a 16-bit texel comes first in the tile but second in
                        // the linear image.
                        ASSERT_EQ(tiles[p * 2], linear[k * 2 + 1]);
                    } else {
                        // Each group of 16 texels takes 64 bytes, and the texel's alpha and red
                        // sit at twice its place in the group.
                        size_t ar = static_cast<size_t>(p / 16) * 64 + (p % 16) * 2;
                        ASSERT_EQ(tiles[ar], linear[k * 4 + 3]);
                        // Blue ends the green and blue pair, 33 bytes after alpha.
                        ASSERT_EQ(tiles[ar + 33], linear[k * 4]);
                    }
                }
            ASSERT_EQ(d.untile(w, h, tiles.data(), back.data()), 0);
            ASSERT_EQ(back, linear);
            // From 8x8 upwards a power-of-two size is made of whole tiles at every depth, so there
            // is no padding.
            if (w >= 8 && h >= 8) {
                EXPECT_EQ(tiles.size(), bytes);  // whole tiles are packed
            }
        }
}

TEST(TtGcLayout, CmprAndDxt1RegroupBothWays) {
    std::mt19937 random(7);
    for (int n = 0; n < 12; ++n) {
        // Sides run from 8 to 128 and are always multiples of the 8-texel CMPR tile. The data
        // takes half a byte a texel.
        int w = 8 << (random() % 5), h = 8 << (random() % 5);
        std::vector<uint8_t> dxt(static_cast<size_t>(w) * h / 2), cmpr(dxt.size()), back(dxt.size());
        for (auto& b : dxt) b = static_cast<uint8_t>(random());
        TTGcImage source{w, h, dxt.data()};
        TTDxt1ToGcCmpr(&source, cmpr.data());
        TTGcImage tiled{w, h, cmpr.data()};
        TTGcCmprToDxt1(back.data(), &tiled);
        ASSERT_EQ(back, dxt) << w << "x" << h;
    }
    // One block: colours swapped to big-endian, index fields mirrored.
    std::vector<uint8_t> block = {0x12, 0x34, 0x56, 0x78, 0x1B, 0, 0, 0}, out(32, 0);
    // An 8x8 image needs four blocks of 8 bytes, so the one under test is filled up with zeros.
    block.resize(32, 0);
    TTGcImage one{8, 8, block.data()};
    TTDxt1ToGcCmpr(&one, out.data());
    // DXT1 keeps the leftmost texel in the lowest index bits and CMPR in the highest, so 00 01 10
    // 11 turns into 11 10 01 00: 0x1B becomes 0xE4.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5), (std::vector<uint8_t>{0x34, 0x12, 0x78, 0x56, 0xE4}));
}

TEST(TtGcLayout, CmprOfLevelsBelowEightTexels) {
    tttest::Captured log;
    // 4x4 red: the padded 8x8 image is compressed; its extra texels are opaque white.
    std::vector<uint32_t> red(16, 0xFFFF0000u);
    std::vector<uint8_t> cmpr(32);
    EXPECT_EQ(TTCompressDxtImage(4, 4, reinterpret_cast<const uint8_t*>(red.data()), cmpr.data()), 32);
    std::vector<uint32_t> full(64);
    EXPECT_EQ(TTDecodeGcCmpr(8, 8, cmpr.data(), reinterpret_cast<uint8_t*>(full.data())), 256);
    // CMPR widens 565 colours by bit replication, so pure red and white come back whole.
    EXPECT_EQ(full[0], 0xFFFF0000u);
    // Texel 4 of the first row is the first one right of the 4x4 picture, already in the white
    // padding.
    EXPECT_EQ(full[4], 0xFFFFFFFFu);
    EXPECT_EQ(full[63], 0xFFFFFFFFu);
    // Decoding 4x4 reads one 32-byte tile and writes only 4x4 texels.
    std::vector<uint32_t> small(16);
    // The result still counts the full 8x8 tile, 256 bytes, although only the 64 bytes of the 4x4
    // level reach the output.
    EXPECT_EQ(TTDecodeGcCmpr(4, 4, cmpr.data(), reinterpret_cast<uint8_t*>(small.data())), 256);
    EXPECT_EQ(small, std::vector<uint32_t>(16, 0xFFFF0000u));
    // Memory that cannot be had is 1001, with nothing written.
    std::vector<uint8_t> untouched(32, 0xEE);
    // The next two calls are meant to fail, so the report mode is changed just for them and popped
    // afterwards.
    TTPushReportMode(0);
    // 4 * 2^28 texels at 4 bytes each come to 2^32 bytes. The source holds only 16 texels, so the
    // call has to give up before it reads them.
    EXPECT_EQ(TTCompressDxtImage(4, 1 << 28, reinterpret_cast<const uint8_t*>(red.data()), untouched.data()), 1001);
    EXPECT_EQ(TTDecodeGcCmpr(1 << 16, 1 << 16, cmpr.data(), untouched.data()), 1001);
    TTPopReportMode();
    EXPECT_EQ(untouched, std::vector<uint8_t>(32, 0xEE));
}

TEST(TtGcLayout, LevelSizesAndOffsets) {
    int32_t offsets[TT_MAX_LEVELS] = {};
    int count = 0;
    TTConvertSettings* W = TTGetWorkingSettings();
    // The limit lives in the shared settings. The checks up to the restore are EXPECTs, which do
    // not leave the test early, so the old value is always put back.
    int saved = W->maxMipLevel;
    W->maxMipLevel = 0;
    // With a limit of 0 the chain goes down to 1x1. The levels take 8192, 2048, 512 and 128 bytes
    // and then 32 for each of the last three, because no level is smaller than a tile.
    EXPECT_EQ(TTGcDataSize16(64, 64, 16, 1, offsets, &count), 10976);
    // The count leaves out level 0: it is 6 while seven offsets are filled in.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::vector<int32_t>(offsets, offsets + 7),
              (std::vector<int32_t>{0, 8192, 10240, 10752, 10880, 10912, 10944}));
    EXPECT_EQ(TTGcDataSize16(2, 2, 32, 0, offsets, &count), 64);  // a 32-bit tile's two halves
    EXPECT_EQ(TTGcDataSize8(16, 2, 8, 0, offsets, &count), 64);   // two tiles side by side
    EXPECT_EQ(TTGcDataSize16(2, 2, 16, 0, offsets, &count), 32);
    EXPECT_EQ(TTGcDataSize16(4, 4, 32, 1, offsets, &count), 64 + 64 + 64);  // 32-bit levels below one tile: 64
    EXPECT_EQ(TTGcDataSize8(8, 8, 4, 0, offsets, &count), 32);
    W->maxMipLevel = 2;
    // A limit of 2 stops after two levels below the full size, at 16x16.
    EXPECT_EQ(TTGcDataSize4(64, 64, 1, offsets, &count), 2048 + 512 + 128);
    EXPECT_EQ(count, 2);
    W->maxMipLevel = saved;
    // For power-of-two sizes the result is how often the smaller side can be halved before it is
    // 1: 16x64 gives 4.
    struct {
        int w, h, levels;
    } counts[] = {{1, 1, 0}, {2, 8, 1}, {4, 4, 2}, {8, 8, 3}, {16, 64, 4}, {1024, 1024, 10}, {3, 5, 3}};
    for (const auto& c : counts) EXPECT_EQ(TTGcLevelCount(c.w, c.h), c.levels) << c.w << "x" << c.h;
}

TEST(TtGcLayout, GameCubeSettingsReset) {
    TTConvertSettings s{};
    s.target = 0, s.paletteBankCheck = 0, s.pixelFormat = 9;
    // Settings with target 0 become GameCube settings: the target turns into 21, is returned as
    // well, and the old pixel format 9 is replaced by 4.
    EXPECT_EQ(TTInitGcSettings(&s), 21);
    EXPECT_EQ(s.target, 21);
    EXPECT_EQ(s.pixelFormat, 4);
    EXPECT_EQ(s.bilevelPixelFormat, 5);
    EXPECT_EQ(s.gradedPixelFormat, 5);
    EXPECT_EQ(s.paletteBankCheck, 1);
    EXPECT_EQ(s.info.pixelFormat, 4);
    TTConvertSettings ps2{};
    TTInitPs2Settings(&ps2);
    // Settings prepared for the PS2 come out with target 14 and pixel format 8 instead of the
    // GameCube values, and the result reports that target.
    EXPECT_EQ(TTInitGcSettings(&ps2), 14);
    EXPECT_EQ(ps2.target, 14);
    EXPECT_EQ(ps2.pixelFormat, 8);
}

}  // namespace
