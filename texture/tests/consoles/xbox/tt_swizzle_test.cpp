// Xbox swizzled order: masks, texel positions and the per-level wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ttlib.h"

namespace {

// The closed form the accelerated paths use; it must agree with the bit walk.
void ClosedForm(uint32_t w, uint32_t h, uint32_t* mu, uint32_t* mv) {
    // a and b are the bit counts of the two sides. The lower 2 * m bits alternate between x and y,
    // and the longer side takes every bit above them. For 16x4, a = 4, b = 2, low = 0xF and total
    // = 0x3F, which gives mu = 0x35 and mv = 0xA.
    int a = 0, b = 0;
    while ((1u << a) < w) ++a;
    while ((1u << b) < h) ++b;
    int m = a < b ? a : b;
    // Shifted in 64 bits because a + b may reach 32, where a 32-bit shift would be undefined.
    uint32_t total = static_cast<uint32_t>((uint64_t{1} << (a + b)) - 1);
    uint32_t low = static_cast<uint32_t>((uint64_t{1} << (2 * m)) - 1);
    *mu = b < a ? (0x55555555u | ~low) & total : 0x55555555u & low;
    *mv = a < b ? (0xAAAAAAAAu | ~low) & total : 0xAAAAAAAAu & low;
}

std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    // i * 37 alone repeats every 256 bytes; the slowly growing i / 251 breaks that up, so data
    // displaced by 256 does not look correct.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + i / 251);
    return v;
}

}  // namespace

TEST(TtSwizzle, MasksFollowTheBitWalkAndTheClosedForm) {
    struct {
        uint32_t w, h, mu, mv;
    } cases[] = {{8, 8, 0x15, 0x2A}, {8, 2, 0xD, 0x2}, {2, 8, 0x1, 0xE}, {16, 4, 0x35, 0xA}, {1, 1, 0, 0}};
    for (const auto& c : cases) {
        // mw starts nonzero so that the expected 0 for a depth of 1 has to be written by the call.
        uint32_t mu = 0, mv = 0, mw = 7;
        TTSwizzleMasks(c.w, c.h, 1, &mu, &mv, &mw);
        EXPECT_EQ(mu, c.mu) << c.w << "x" << c.h;
        EXPECT_EQ(mv, c.mv) << c.w << "x" << c.h;
        EXPECT_EQ(mw, 0u);
    }
    // Covers all 169 pairs of power-of-two sides up to 4096, and passes null for the depth mask.
    for (uint32_t w = 1; w <= 4096; w *= 2)
        for (uint32_t h = 1; h <= 4096; h *= 2) {
            uint32_t mu = 0, mv = 0, cu = 0, cv = 0;
            TTSwizzleMasks(w, h, 1, &mu, &mv, nullptr);
            ClosedForm(w, h, &cu, &cv);
            ASSERT_EQ(mu, cu) << w << "x" << h;
            ASSERT_EQ(mv, cv) << w << "x" << h;
        }
}

TEST(TtSwizzle, TexelsLandAtTheirInterleavedOffsets) {
    // Offsets are in texels. In 16x4, y uses up its two bits at positions 1 and 3, so x = 4 moves
    // from bit 2 to bit 4 and lands at 16, while y = 2 lands at 8.
    struct {
        uint32_t w, h, bytes;
        int x, y, offset;
    } cases[] = {{4, 4, 4, 1, 0, 1}, {4, 4, 4, 0, 1, 2}, {4, 4, 4, 2, 0, 4}, {4, 4, 4, 3, 3, 15},
                 {16, 4, 2, 4, 0, 16}, {16, 4, 2, 0, 2, 8}};
    for (const auto& c : cases) {
        std::vector<uint8_t> linear(c.w * c.h * c.bytes, 0), swizzled(linear.size(), 0);
        linear[(c.y * c.w + c.x) * c.bytes] = 0xAB;
        TTSwizzleRect(linear.data(), 0, swizzled.data(), c.w, c.h, c.bytes);
        EXPECT_EQ(swizzled[c.offset * c.bytes], 0xAB) << c.w << "x" << c.h << " (" << c.x << "," << c.y << ")";
    }
}

TEST(TtSwizzle, NarrowImagesStayLinearAndEverySizeRoundTrips) {
    for (uint32_t bytes : {1u, 2u, 4u})
        for (uint32_t w = 1; w <= 64; w *= 2)
            for (uint32_t h = 1; h <= 64; h *= 2) {
                auto linear = Ramp(w * h * bytes);
                std::vector<uint8_t> swizzled(linear.size()), back(linear.size());
                TTSwizzleRect(linear.data(), 0, swizzled.data(), w, h, bytes);
                // With width 1 or 2, or a single row, the interleaved offset equals the linear
                // one. 4x2 is the smallest size that differs: x = 2 moves to offset 4.
                if (w <= 2 || h == 1) {
                    EXPECT_EQ(swizzled, linear) << w << "x" << h;
                } else {
                    EXPECT_NE(swizzled, linear) << w << "x" << h;
                }
                TTUnswizzleRect(swizzled.data(), w, h, back.data(), 0, bytes);
                ASSERT_EQ(back, linear) << w << "x" << h << " bytes " << bytes;
            }
}

TEST(TtSwizzle, LevelWrappersMapDepthsAndRefuseOthers) {
    auto linear = Ramp(32 * 8 * 4);
    for (int bits : {8, 16, 32}) {
        // The additional byte in wrapped is a guard: at 8 bits the level ends at 256, and
        // wrapped[256] must still be 0xEE.
        std::vector<uint8_t> direct(linear.size()), wrapped(linear.size() + 1, 0xEE), back(linear.size());
        size_t n = 32 * 8 * bits / 8;
        TTSwizzleRect(linear.data(), 0, direct.data(), 32, 8, bits / 8);
        ASSERT_EQ(TTSwizzleXvrLevel(wrapped.data(), linear.data(), 32, 8, bits), 0);
        EXPECT_TRUE(std::equal(direct.begin(), direct.begin() + n, wrapped.begin())) << bits;
        EXPECT_EQ(wrapped[n], 0xEE) << "wrote past the level at " << bits;
        ASSERT_EQ(TTUnswizzleXvrLevel(back.data(), wrapped.data(), 32, 8, bits), 0);
        EXPECT_TRUE(std::equal(linear.begin(), linear.begin() + n, back.begin())) << bits;
    }
    // 4-bit levels are walked a byte per texel but only their own half-size block is touched.
    std::vector<uint8_t> out(64, 0xEE);
    ASSERT_EQ(TTSwizzleXvrLevel(out.data(), linear.data(), 8, 8, 4), 0);
    EXPECT_EQ(out[32], 0xEE);
    uint8_t scratch[64];
    EXPECT_EQ(TTSwizzleXvrLevel(scratch, linear.data(), 4, 4, 24), 999);
    EXPECT_EQ(TTSwizzleXvrLevel(scratch, linear.data(), 6, 4, 8), 999);  // masks would reach past 6x4
}
