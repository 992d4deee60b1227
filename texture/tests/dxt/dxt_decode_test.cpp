// DXT1, DXT2/3 and DXT4/5 images decoded into internal texels.
#include <gtest/gtest.h>

#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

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
