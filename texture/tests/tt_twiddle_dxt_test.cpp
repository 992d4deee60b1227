#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtTwiddle, SmallSquares) {
    const uint8_t abcd[4] = {'A', 'B', 'C', 'D'};
    uint8_t out[4] = {};
    ASSERT_EQ(TTTwiddleSquare(out, abcd, 2, 8), 0);
    EXPECT_EQ(std::string(out, out + 4), "ACBD");

    const uint8_t nibbles[2] = {0x12, 0x34};
    uint8_t packed[2] = {};
    ASSERT_EQ(TTTwiddleSquare(packed, nibbles, 2, 4), 0);
    EXPECT_EQ(packed[0], 0x31);
    EXPECT_EQ(packed[1], 0x42);
    EXPECT_EQ(TTTwiddleSquare(out, abcd, 2, 32), 999);
    EXPECT_EQ(TTTwiddleSquare(out, abcd, 3, 8), 999);
}

TEST(TtTwiddle, RoundTripsAndWideLevels) {
    struct Case {
        int w, h, bits;
    } cases[] = {{8, 8, 8}, {8, 8, 4}, {16, 16, 16}, {16, 8, 8}, {8, 32, 16}, {32, 8, 4}, {1, 16, 4}, {16, 1, 4}};
    for (const auto& k : cases) {
        size_t bytes = static_cast<size_t>(k.w) * k.h * k.bits / 8;
        std::vector<uint8_t> linear(bytes), twiddled(bytes), back(bytes);
        std::iota(linear.begin(), linear.end(), 1);
        ASSERT_EQ(TTTwiddleRect(twiddled.data(), linear.data(), k.w, k.h, k.bits), 0);
        EXPECT_NE(twiddled, linear);
        ASSERT_EQ(TTUntwiddleRect(back.data(), twiddled.data(), k.w, k.h, k.bits), 0);
        EXPECT_EQ(back, linear) << k.w << "x" << k.h << "@" << k.bits;
    }
    // 16x8: the left 8x8 square comes first, twiddled by itself.
    std::vector<uint8_t> wide(128), out(128), square(64), left(64);
    std::iota(wide.begin(), wide.end(), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) square[y * 8 + x] = wide[y * 16 + x];
    TTTwiddleRect(out.data(), wide.data(), 16, 8, 8);
    TTTwiddleSquare(left.data(), square.data(), 8, 8);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), out.begin()));
}

TEST(TtTwiddle, Helpers) {
    EXPECT_EQ(TTLog2Side(1), 0);
    EXPECT_EQ(TTLog2Side(2), 1);
    EXPECT_EQ(TTLog2Side(4096), 12);
    EXPECT_EQ(TTLog2Side(48), 0);
    EXPECT_EQ(TTMipmapTailSize(0, 8, 8), 21);
}

namespace {
struct Texel {
    int b, g, r, a;
};
Texel At(const std::vector<uint8_t>& t, int x, int y, int w) {
    const uint8_t* p = t.data() + (y * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
}  // namespace

TEST(TtDxt, Dxt1Colours) {
    // Row 0 indices 0,1,2,3.
    const uint8_t block[8] = {0xFF, 0xFF, 0x00, 0x00, 0b11100100, 0, 0, 0};
    std::vector<uint8_t> out(64);
    ASSERT_EQ(TTDecodeDxt1Image(out.data(), block, 4, 4), 0);
    Texel c0 = At(out, 0, 0, 4), c2 = At(out, 2, 0, 4), c3 = At(out, 3, 0, 4);
    EXPECT_EQ(c0.r, 248);
    EXPECT_EQ(c0.g, 252);
    EXPECT_EQ(c0.b, 248);
    EXPECT_EQ(c2.r, 165);
    EXPECT_EQ(c2.g, 168);
    EXPECT_EQ(c2.b, 165);
    EXPECT_EQ(c3.r, 82);
    EXPECT_EQ(c3.g, 84);

    const uint8_t equal[8] = {0x1F, 0x00, 0x1F, 0x00, 0b11000000, 0, 0, 0};
    ASSERT_EQ(TTDecodeDxt1Image(out.data(), equal, 4, 4), 0);
    Texel t = At(out, 3, 0, 4);
    EXPECT_EQ(t.a, 0);
    EXPECT_EQ(t.g, 255);
    EXPECT_EQ(t.b, 255);
    EXPECT_EQ(t.r, 0);

    tttest::Captured c;
    std::vector<uint8_t> untouched(16, 0xEE);
    EXPECT_EQ(TTDecodeDxt1Image(untouched.data(), block, 2, 4), 999);
    EXPECT_EQ(c.errors.back(), "Size Error! iMapW == 2, iMapH == 4\n");
    EXPECT_EQ(untouched[0], 0xEE);
}

TEST(TtDxt, AlphaBlocks) {
    // DXT5: a0 = 0, a1 = 255 selects the six-value rule; texel 0 index 6, texel 1 index 7.
    uint8_t block5[16] = {0, 255, 0x3E, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    std::vector<uint8_t> out(64);
    ASSERT_EQ(TTDecodeDxt5Image(out.data(), block5, 4, 4, 0), 0);
    EXPECT_EQ(At(out, 0, 0, 4).a, 0);
    EXPECT_EQ(At(out, 1, 0, 4).a, 255);
    EXPECT_EQ(At(out, 2, 0, 4).a, 0);  // index 0 is a0

    // DXT3 row 0: alphas 0xF, 0x8; DXT2 premultiplied divides the colour back out.
    uint8_t block3[16] = {0x8F, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x84, 0x10, 0x84, 0, 0, 0, 0};
    ASSERT_EQ(TTDecodeDxt3Image(out.data(), block3, 4, 4, 0), 0);
    EXPECT_EQ(At(out, 0, 0, 4).a, 255);
    EXPECT_EQ(At(out, 1, 0, 4).a, 136);
    EXPECT_EQ(At(out, 1, 0, 4).r, 128);
    ASSERT_EQ(TTDecodeDxt3Image(out.data(), block3, 4, 4, 1), 0);
    EXPECT_EQ(At(out, 1, 0, 4).r, 240);  // 128 * 255 / 136
    EXPECT_EQ(At(out, 2, 0, 4).r, 0);    // alpha 0 clears the colour
}
