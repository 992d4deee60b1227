/*
 * Checks the level arithmetic: side exponents, mip counts, level offsets for several console
 * layouts, size codes, and how many stored mips a given file size allows. The offset functions
 * return the total size and fill an array supplied by the caller, which the tests reuse, so
 * offsets have to be checked before the next call overwrites them. The console test also changes
 * maxMipLevel in the shared working settings, so it saves the old value first and puts it back
 * last.
 */
#include <gtest/gtest.h>

#include "ttlib.h"

TEST(TtLevels, ExponentsAndCounts) {
    struct Case {
        const char* what;
        // The calls run while the table is built, and the loop merely compares. An 8x8 chain has
        // 64 + 16 + 4 + 1 = 85 texels; the 16-bit case expects 3 more, 88, and the 4-bit case
        // expects 85 + 11 halved, 48.
        int got, expected;
    } cases[] = {
        {"Log2Min 8x64", TTLog2Min(8, 64), 3},
        {"Log2Max 8x8", TTLog2Max(8, 8), 3},
        {"Log2Max 4096x16", TTLog2Max(4096, 16), 12},
        {"Log2Min 2048x2048 unlisted", TTLog2Min(2048, 2048), 3},
        {"From8 4x64", TTMipCountFrom8(4, 64), -1},
        {"From8 1024x2048", TTMipCountFrom8(1024, 2048), 6},
        {"From8 64", TTMipCountFrom8(64, 64), 3},
        {"From8 2048 unlisted", TTMipCountFrom8(2048, 2048), 3},
        {"BySize 16x16@4", TTMipCountBySize(16, 16, 4), -1},
        {"BySize 32x64@16", TTMipCountBySize(32, 64, 16), 3},
        {"BySize 64x64@8", TTMipCountBySize(64, 64, 8), 3},
        {"BySize other bits", TTMipCountBySize(64, 64, 24), -1},
        {"TexelCountPvr 8x8", TTTexelCountPvr(8, 8, 1, 16), 88},
        {"TexelCountPvr 8x8@4", TTTexelCountPvr(8, 8, 1, 4), (85 + 11) / 2},
        {"TexelCountPvr 1x1@4", TTTexelCountPvr(1, 1, 0, 4), 1},
        {"SizeLimits 4 16x16", TTCheckSizeLimits(4, 16, 16), 0},
        {"SizeLimits 32 8x512", TTCheckSizeLimits(32, 8, 512), 1},
        {"TypeBits BIND4 PSP", TTTypeBits(0x8800), 4},
        {"TypeBits CLUT8 PSP", TTTypeBits(0x8A00), 8},
        {"TypeBits CLUT4", TTTypeBits(0x8300), 4},
        {"TypeBits DXT1", TTTypeBits(0x800A), 4},
        {"TypeBits 565", TTTypeBits(0x8001), 16},
        {"TypeBits 8888", TTTypeBits(0x8003), 32},
    };
    for (const auto& k : cases) EXPECT_EQ(k.got, k.expected) << k.what;
}

TEST(TtLevels, OffsetsSmallestFirst) {
    int32_t offsets[16] = {};
    // The offsets count texels while the result counts bytes. One texel of padding comes first,
    // then 1x1 at 1, 2x2 at 2, 4x4 at 6 and 8x8 at 22, which ends at 86 texels, or 172 bytes.
    EXPECT_EQ(TTLevelOffsetsSmallFirst(8, 8, 1, 16, offsets), 86 * 2);
    const int32_t expected[] = {1, 2, 6, 22};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(offsets[i], expected[i]) << i;
    // The levels are 2x1, 4x2, 8x4 and 16x8: 2 + 8 + 32 + 128 = 170 bytes.
    EXPECT_EQ(TTLevelOffsetsSmallFirst(16, 8, 1, 8, offsets), 170);  // no 1x1 level, no pad
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(TTLevelOffsetsSmallFirst(8, 8, 0, 32, offsets), 256);
}

TEST(TtLevels, DdsLevelSizes) {
    int32_t offsets[8] = {};
    int last = 0;
    // Levels smaller than a 4x4 block still take a whole 8-byte block, so the offsets rise by 8 at
    // each step although the sides shrink.
    EXPECT_EQ(TTLevelSizesDds(4, 4, 3, 32, offsets, &last, 0x7300), 32);
    const int32_t expected[] = {0, 8, 16, 24};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(offsets[i], expected[i]) << i;
    EXPECT_EQ(last, 2);
    EXPECT_EQ(TTLevelSizesDds(4, 4, 1, 32, offsets, &last, 0x7300), 8);
    // This category uses 16-byte blocks: 8x8 is four of them, 64 bytes, and the smaller levels
    // take one each.
    EXPECT_EQ(TTLevelSizesDds(8, 8, 2, 32, offsets, &last, 0x7500), 64 + 16 + 16);
    EXPECT_EQ(TTLevelSizesDds(2, 2, 1, 4, offsets, &last, 0), 2);
    // Half a byte is rounded up to 1.
    EXPECT_EQ(TTLevelSizesDds(1, 1, 1, 4, offsets, &last, 0), 1);
}

TEST(TtLevels, SizeCodes) {
    // The high digit stands for the height and the low digit for the width, counting 8 as 1, 16 as
    // 2, 32 as 3 and so on: 256x32 gives 6 and 3, hence 0x36.
    EXPECT_EQ(TTGetSizeCode(256, 32), 0x36);
    EXPECT_EQ(TTGetSizeCode(512, 8), 0x17);
    // Here 1024 gets the same digit 7 as 512 above; the 512 variant tells them apart as 8 and 7,
    // and also gives 8 for the unlisted side 3.
    EXPECT_EQ(TTGetSizeCode(8, 1024), 0x71);
    EXPECT_EQ(TTGetSizeCode512(512, 1024), 0x87);
    EXPECT_EQ(TTGetSizeCode512(3, 64), 0x48);
}

TEST(TtLevels, ConsoleLevelOffsets) {
    auto* s = TTGetWorkingSettings();
    int savedMax = s->maxMipLevel;
    // Zero sets no limit on the chain. The EXPECT checks below do not stop the test, so the
    // restore at its end is still reached when one of them fails.
    s->maxMipLevel = 0;
    int32_t offsets[TT_MAX_LEVELS] = {};
    int count = -1;
    // 16x16 16-bit GS mipmap: 512, then 128, 32 bytes (From8 gives 1 further level).
    EXPECT_EQ(TTLevelOffsetsPs2(16, 16, 1, 16, offsets, &count, 0x6100), 512 + 128);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(offsets[1], 512);
    EXPECT_EQ(TTLevelOffsetsPs2(16, 16, 1, 16, offsets, &count, 0x6000), 512);  // not a mipmap category
    // 8-bit CLUT mipmap 32x32: 1024, 256, 64 and never below 16 bytes.
    EXPECT_EQ(TTLevelOffsetsPs2Indexed(32, 32, 1, 8, offsets, &count, 0x6500), 1024 + 256 + 64);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(TTLevelOffsetsPs2Indexed(8, 8, 0, 4, offsets, &count, 0x6200), 32);
    // The texels need 8 bytes, which the 16-byte minimum raises to 16.
    EXPECT_EQ(TTLevelOffsetsPs2Indexed(4, 4, 0, 4, offsets, &count, 0x6200), 16);
    // The settings' maximum limits the chain.
    s->maxMipLevel = 1;
    EXPECT_EQ(TTLevelOffsetsPs2Indexed(32, 32, 1, 8, offsets, &count, 0x6500), 1024 + 256);
    EXPECT_EQ(count, 1);
    s->maxMipLevel = 0;
    // PSP 16-bit 8x8 mipmap: one side at or above 8, so one further level.
    EXPECT_EQ(TTLevelOffsetsPsp(8, 8, 1, 16, offsets, &count, 0x8100), 128 + 32);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(offsets[1], 128);
    EXPECT_EQ(TTLevelOffsetsPsp(8, 8, 1, 16, offsets, &count, 0x8000), 128);
    EXPECT_EQ(TTLevelOffsetsPspIndexed(64, 64, 1, 8, offsets, &count, 0x8500), 4096 + 1024 + 256);
    EXPECT_EQ(count, 3);
    s->maxMipLevel = savedMax;
}

// A mip counts only if at least 31 bytes are left after it. With 8x8 at 32 bits the base takes 256
// bytes; 94 more would leave 30 after the 64-byte mip, so it is not counted and the remainder
// stays 94.
TEST(TtLevels, StoredMipsFitWithThirtyOneBytesToSpare) {
    struct {
        int w, h;
        uint32_t type;
        int32_t fileSize;
        int count, remainder, count2, remainder2;
    } cases[] = {
        {8, 8, 0x8003, 256 + 64 + 31, 1, 31, 1, 31},    // 64 fits with exactly 31 left, 16 does not
        {8, 8, 0x8003, 256 + 64 + 30, 0, 94, 0, 94},
        {4, 4, 0x8003, 10000, 3, 10000 - 64 - 21, 2, 10000 - 64 - 20},  // quarters 16, 4, 1; the twin stops at 1
        {16, 16, 0x8A00, 512 + 256 + 64 + 31, 1, 31, 1, 31},  // past the BIND palette
        {0, 0, 0x8003, 100, 0, 100, 0, 100},
    };
    for (const auto& c : cases) {
        // No case expects -1, so an output that is never written shows up as a failure.
        int32_t remainder = -1, remainder2 = -1;
        EXPECT_EQ(TTCountStoredMips(c.w, c.h, c.type, c.fileSize, &remainder), c.count) << c.w << " " << c.fileSize;
        EXPECT_EQ(remainder, c.remainder) << c.w << " " << c.fileSize;
        EXPECT_EQ(TTCountStoredMips2(c.w, c.h, c.type, c.fileSize, &remainder2), c.count2) << c.w << " " << c.fileSize;
        EXPECT_EQ(remainder2, c.remainder2) << c.w << " " << c.fileSize;
    }
}
