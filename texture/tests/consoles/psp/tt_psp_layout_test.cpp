// PSP swizzled order and the PSP DXT block codec.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ttlib.h"

namespace {

// 29 is odd, so the 256 bytes of the 32 x 8 image below all differ and a 16-byte run cannot match
// in the wrong place.
std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 29 + i / 256);
    return v;
}

// 32-bit texels (B, G, R, A) of one colour.
std::vector<uint8_t> Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < t.size(); i += 4) t[i] = b, t[i + 1] = g, t[i + 2] = r, t[i + 3] = a;
    return t;
}

// Reads a little-endian 16-bit value, used for the block's colour endpoints and its 4-bit alpha
// rows.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

TEST(TtPspLayout, SwizzleCutsSixteenByteBlocks) {
    auto linear = Ramp(32 * 8);
    std::vector<uint8_t> swizzled(linear.size()), back(linear.size());
    ASSERT_EQ(TTPspSwizzle(swizzled.data(), linear.data(), 32, 8, 8), 0);
    for (int r = 0; r < 8; ++r) {
        // A block is 16 bytes by 8 rows, or 128 bytes. The left block's rows are stored one after
        // another, and the right block starts at byte 128.
        EXPECT_EQ(std::memcmp(&swizzled[r * 16], &linear[r * 32], 16), 0) << "row " << r;
        EXPECT_EQ(std::memcmp(&swizzled[128 + r * 16], &linear[r * 32 + 16], 16), 0) << "row " << r;
    }
    // Besides whole blocks this covers 8 x 24 at 32 bits, which is three block rows, and 2 x 2 at
    // 16 bits, whose 4-byte rows are narrower than a block.
    struct {
        int w, h, bits;
    } sizes[] = {{32, 8, 8}, {64, 32, 4}, {16, 16, 16}, {8, 24, 32}, {2, 2, 16}};
    for (const auto& s : sizes) {
        auto in = Ramp(static_cast<size_t>(s.w) * s.h * s.bits / 8);
        std::vector<uint8_t> out(in.size()), restored(in.size());
        ASSERT_EQ(TTPspSwizzle(out.data(), in.data(), s.w, s.h, s.bits), 0);
        ASSERT_EQ(TTPspUnswizzle(restored.data(), out.data(), s.w, s.h, s.bits), 0);
        EXPECT_EQ(restored, in) << s.w << "x" << s.h << " " << s.bits;
    }
    uint8_t b[16] = {};
    // An unsupported depth gives 999 from one function and 1 from the other, so callers should
    // test for nonzero and not for one code.
    EXPECT_EQ(TTPspSwizzle(b, b, 4, 4, 24), 999);
    EXPECT_EQ(TTPspUnswizzle(b, b, 4, 4, 24), 1);
}

TEST(TtPspDxt, ColourBlocks) {
    // One opaque colour: four-colour mode with equal colours, indices 0, decoded in the three-colour branch.
    auto solid = Solid(4, 4, 0x40, 0x80, 0xC0, 255);
    // The index bytes come first here, one for each row at 0 to 3, then colour 0 at byte 4 and
    // colour 1 at byte 6.
    uint8_t block[8];
    TTPspDxtEncode(block, solid.data(), 10, 4, 4);
    EXPECT_EQ(U16(block + 4), U16(block + 6));
    // The channels reduce to 24, 32 and 8, which pack to 0xC408.
    EXPECT_EQ(U16(block + 4), (0xC0 >> 3) << 11 | (0x80 >> 2) << 5 | 0x40 >> 3);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(block[y], 0);
    std::vector<uint8_t> decoded(64);
    TTPspDxtDecode(decoded.data(), block, 10, 4, 4);
    // Expansion repeats the top bits in the low ones, so values come back close but not equal:
    // blue 64 becomes 8 * 33 >> 2 = 66, green 128 becomes 130 and red 192 becomes 198.
    EXPECT_EQ(decoded[0], (8 * 33) >> 2);
    EXPECT_EQ(decoded[1], (32 * 65) >> 4);
    EXPECT_EQ(decoded[2], (24 * 33) >> 2);
    EXPECT_EQ(decoded[3], 255);

    // One transparent texel: transparent mode, index 3, colour 0 below colour 1, decodes to 0.
    auto holed = solid;
    holed[5 * 4 + 3] = 0;
    TTPspDxtEncode(block, holed.data(), 10, 4, 4);
    EXPECT_LT(U16(block + 4), U16(block + 6));
    // Texel 5 is column 1 of row 1, so its two index bits are bits 2 and 3 of byte 1.
    EXPECT_EQ((block[1] >> 2) & 3, 3);
    TTPspDxtDecode(decoded.data(), block, 10, 4, 4);
    EXPECT_EQ(std::memcmp(&decoded[5 * 4], "\0\0\0\0", 4), 0);
    EXPECT_EQ(decoded[0 * 4 + 3], 255);

    // Opaque white with a hole cannot raise colour 1 past 0xFFFF.
    auto white = Solid(4, 4, 255, 255, 255, 255);
    // White packs to 0xFFFF, the largest endpoint. Transparent mode needs colour 0 strictly below
    // colour 1, so here colour 0 has to be the one that gives way.
    white[3] = 0;
    TTPspDxtEncode(block, white.data(), 10, 4, 4);
    EXPECT_LT(U16(block + 4), U16(block + 6));
    TTPspDxtDecode(decoded.data(), block, 10, 4, 4);
    EXPECT_EQ(decoded[4 + 3], 255);
    EXPECT_EQ(decoded[3], 0);

    // Two colours are kept exactly as the endpoints.
    auto two = Solid(4, 4, 0, 0, 255, 255);
    // Rows 2 and 3 turn from red to blue. Channels of 0 and 255 survive the cut to five bits (31 *
    // 33 >> 2 = 255), so the decoded block can equal the input exactly.
    for (int i = 8; i < 16; ++i) two[i * 4] = 255, two[i * 4 + 2] = 0;
    TTPspDxtEncode(block, two.data(), 26, 4, 4);
    TTPspDxtDecode(decoded.data(), block, 26, 4, 4);
    EXPECT_EQ(decoded, two);
}

TEST(TtPspDxt, AlphaBlocksAndClamping) {
    auto texels = Solid(4, 4, 10, 20, 30, 0);
    for (int i = 8; i < 16; ++i) texels[i * 4 + 3] = 255;
    uint8_t block[16];
    TTPspDxtEncode(block, texels.data(), 12, 4, 4);
    // The alpha endpoints sit at the end of the 16-byte block. With the first not above the
    // second, index 6 stands for 0 and index 7 for 255, which are the values checked below.
    EXPECT_EQ(block[14], 0);
    EXPECT_EQ(block[15], 255);
    uint64_t bits = 0;
    // The 48 index bits are gathered little-endian from bytes 8 to 13. Texel i uses bits 3 * i to
    // 3 * i + 2, so texel 15 is at bit 45.
    for (int k = 0; k < 6; ++k) bits |= static_cast<uint64_t>(block[8 + k]) << (8 * k);
    EXPECT_EQ(bits & 7, 6u);
    EXPECT_EQ((bits >> 45) & 7, 7u);
    std::vector<uint8_t> decoded(64);
    TTPspDxtDecode(decoded.data(), block, 12, 4, 4);
    EXPECT_EQ(decoded[3], 0);
    EXPECT_EQ(decoded[15 * 4 + 3], 255);

    auto half = Solid(4, 4, 10, 20, 30, 128);
    TTPspDxtEncode(block, half.data(), 28, 4, 4);
    EXPECT_EQ(block[14], 128);
    EXPECT_EQ(block[15], 128);
    bits = 0;
    for (int k = 0; k < 6; ++k) bits |= static_cast<uint64_t>(block[8 + k]) << (8 * k);
    EXPECT_EQ(bits, 0x249249249249u);  // every index 1
    TTPspDxtDecode(decoded.data(), block, 28, 4, 4);
    EXPECT_EQ(decoded[7], 128);

    // DXT3 keeps the top four alpha bits, x 17 on the way back.
    auto graded = Solid(4, 4, 0, 0, 0, 0);
    // Multiples of 17 have two equal hex digits, so keeping the top four bits and multiplying by
    // 17 restores them exactly: 51 = 0x33 is stored as 3 and returns as 51.
    for (int i = 0; i < 16; ++i) graded[i * 4 + 3] = static_cast<uint8_t>(i * 17);
    TTPspDxtEncode(block, graded.data(), 11, 4, 4);
    // The first texel's alpha is the lowest nibble, so the first row reads 0x3210.
    EXPECT_EQ(U16(block + 8), 0x3210);
    TTPspDxtDecode(decoded.data(), block, 11, 4, 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(decoded[i * 4 + 3], i * 17);

    // A 2x2 image repeats its last column and row; the decoder writes only the image.
    uint8_t small[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    uint8_t viaClamp[8], viaFull[8];
    TTPspDxtEncode(viaClamp, small, 10, 2, 2);
    std::vector<uint8_t> full(64);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) std::memcpy(&full[(y * 4 + x) * 4], &small[((y < 2 ? y : 1) * 2 + (x < 2 ? x : 1)) * 4], 4);
    TTPspDxtEncode(viaFull, full.data(), 10, 4, 4);
    EXPECT_EQ(std::memcmp(viaClamp, viaFull, 8), 0);
    // Four bytes follow the 16 that a 2 x 2 image takes; the decoder must not spill the block's
    // other texels into them.
    std::vector<uint8_t> out(16 + 4, 0xEE);
    TTPspDxtDecode(out.data(), viaClamp, 10, 2, 2);
    EXPECT_EQ(out[16], 0xEE);
    // The 2 x 2 image is one 8-byte block, yet the size reported is 16. The larger images give
    // plain block counts: 4 x 8 = 32 and 2 x 16 = 32.
    EXPECT_EQ(TTPspDxtDataSize(10, 2, 2), 16);
    EXPECT_EQ(TTPspDxtDataSize(10, 8, 8), 32);
    EXPECT_EQ(TTPspDxtDataSize(12, 8, 4), 32);
}
