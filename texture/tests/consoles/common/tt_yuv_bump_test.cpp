// BUMP normal angles and YUV pairs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// Fills every byte with v, then sets each fourth byte to 255, so blue, green and red are equal and
// the texel is opaque.
std::vector<uint8_t> Grey(int w, int h, uint8_t v) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4, v);
    for (size_t i = 3; i < t.size(); i += 4) t[i] = 255;
    return t;
}

// Puts the low byte first, so in 0xFF80 the byte 0x80 lies at p[0] and 0xFF at p[1].
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

TEST(TtBump, FlatAndSloped) {
    auto flat = Grey(4, 4, 90);
    // A level surface gives 255 in the high byte and 0 in the low one; at the corner (3, 3) the
    // wrapped neighbours are equally flat.
    EXPECT_EQ(TTEncodeBump(flat.data(), 0, 0, 4, 4), 0xFF00);
    EXPECT_EQ(TTEncodeBump(flat.data(), 3, 3, 4, 4), 0xFF00);

    // Right neighbour brighter: negative dx, angle above pi.
    auto step = Grey(4, 4, 0);
    // Column 2 is bright in every row, so the slope is purely horizontal.
    for (int y = 0; y < 4; ++y)
        for (int c = 0; c < 3; ++c) step[(y * 4 + 2) * 4 + c] = 200;
    uint16_t t = TTEncodeBump(step.data(), 1, 1, 4, 4);
    EXPECT_GT(t & 0xFF, 127);
    EXPECT_LT(t >> 8, 255);
    // Column 3 sees column 0 wrapped around as its right neighbour, and column 2 on its left.
    uint16_t wrapped = TTEncodeBump(step.data(), 3, 1, 4, 4);
    EXPECT_LT(wrapped & 0xFF, 128);
}

TEST(TtYuv, Pairs) {
    const uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255};
    uint8_t out[4];
    TTEncodeYuv422Pair(out, white, white);
    // White has Y 255 and chroma 128. This encoder keeps Y in the high byte, while the low variant
    // below swaps the two.
    EXPECT_EQ(U16(out), 0xFF80);
    EXPECT_EQ(U16(out + 2), 0xFF80);
    TTEncodeXboxYuvPairLow(out, white, white);
    EXPECT_EQ(U16(out), 0x80FF);
    EXPECT_EQ(U16(out + 2), 0x80FF);
    TTEncodeXboxYuvPair(out, white, white);
    EXPECT_EQ(U16(out), 0xFF80);

    // Neighbours share the averaged U and V; each keeps its own Y.
    const uint8_t blue[4] = {255, 0, 0, 255}, red[4] = {0, 0, 255, 255};
    TTEncodeYuv422Pair(out, blue, red);
    // 2 * 255 / 17 is 30 for blue and 5 * 255 / 17 is 75 for red, both without remainder.
    EXPECT_EQ(out[1], 2 * 255 / 17);
    EXPECT_EQ(out[3], 5 * 255 / 17);
    // 339 / 2 truncates to 169.
    EXPECT_EQ(out[0], (255 + 84) / 2);  // blue's U clamps at 255
    TTEncodeYuv422Pair(out, black, white);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[0], 128);
    EXPECT_EQ(out[2], 128);
}

TEST(TtYuv, EncodersPackPairsAndBump) {
    tttest::Captured c;
    TTGetWorkingSettings()->target = 0;
    TTInitPvrSettings(TTGetWorkingSettings());
    std::vector<uint8_t> texels = Grey(3, 2, 255);
    PVR_Input in{};
    in.levels[0] = {3, 2, texels.data()};
    struct {
        int console, format;
        uint16_t first, last;
    } cases[] = {{0, 3, 0xFF80, 0}, {2, 25, 0x80FF, 0}, {2, 26, 0xFF80, 0}, {0, 4, 0xFF00, 0xFF00}};
    // Both consoles go through one loop; t is freed in each round because the next encode makes a
    // new texture.
    for (const auto& k : cases) {
        TTEncodedTexture* t = nullptr;
        int r = k.console == 0 ? TTEncodePvrTexture(&t, &in, 16, 0, 0x0900, k.format, 0)
                               : TTEncodeXvrTexture(&t, &in, 16, 0, 0x7200, k.format, 0);
        ASSERT_EQ(r, 0);
        const uint8_t* d = t->levels[0].texels;
        EXPECT_EQ(U16(d), k.first) << k.format;
        // The image is 3 texels wide, so the third texel of row 0, at byte 4, has no partner. The
        // YUV formats leave 0 there, while BUMP works texel by texel and still writes 0xFF00.
        EXPECT_EQ(U16(d + 2 * 2), k.last) << "odd last texel of format " << k.format;
        TTFreeEncodedTexture(&t);
    }
}
