// PS2 GS memory order, page cutting and strip reordering.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

using Step = int (*)(int, int, const uint8_t*, uint8_t*);

// 131 is odd, so each run of 256 bytes holds every value once, and the second term shifts each
// later run by 7: byte 0 is 0 and byte 256 is 7. Moved runs therefore differ from the ones they
// replace.
std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 131 + i / 256 * 7);
    return v;
}

// Reads a little-endian word, with x, y and width counted in words, not source texels. The cast
// keeps the top byte from being shifted into the sign bit of an int.
uint32_t Word(const std::vector<uint8_t>& image, int width, int x, int y) {
    const uint8_t* p = &image[(static_cast<size_t>(y) * width + x) * 4];
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The offset argument is fixed at 0 so that all conversions share the Step type.
int To16Wrapper(int w, int h, const uint8_t* s, uint8_t* d) { return TTGsConvert32To16(w, h, s, d, 0); }

}  // namespace

TEST(TtGs, ConversionsRoundTrip) {
    struct {
        Step to, from;
        int bits, w, h;
    } cases[] = {{TTGsConvert4To32, TTGsConvert32To4, 4, 128, 128},   {TTGsConvert4To32, TTGsConvert32To4, 4, 256, 512},
                 {TTGsConvert8To32, TTGsConvert32To8, 8, 128, 64},    {TTGsConvert8To32, TTGsConvert32To8, 8, 256, 256},
                 {TTGsConvert16To32, To16Wrapper, 16, 64, 64},        {TTGsConvert16To32, To16Wrapper, 16, 128, 256}};
    for (const auto& c : cases) {
        auto image = Ramp(static_cast<size_t>(c.w) * c.h * c.bits / 8);
        // Packing texels into words does not change the byte count: 128 x 128 at 4 bits is 8,192
        // bytes, as is 64 x 32 words.
        std::vector<uint8_t> converted(image.size()), back(image.size());
        ASSERT_EQ(c.to(c.w, c.h, image.data(), converted.data()), 0);
        // Without this a pair of plain copies would pass the round trip.
        EXPECT_NE(converted, image);
        ASSERT_EQ(c.from(c.w, c.h, converted.data(), back.data()), 0);
        ASSERT_EQ(back, image) << c.bits << "-bit " << c.w << "x" << c.h;
    }
}

TEST(TtGs, TexelsLandInTheirThirtyTwoBitWords) {
    struct {
        int x, y, wordX, wordY, shift;
    } marks[] = {
        {0, 16, 8, 0, 0},  // block 1 (source column 0, row 1) goes to 32-bit block column 1, row 0
        {32, 0, 0, 8, 0},  // block 2 (source column 1, row 0) goes to 32-bit block column 0, row 1
        {4, 2, 0, 0, 4},   // odd nibbles come from two rows further down
        {8, 0, 0, 0, 8},
        {5, 4, 1, 2, 0},   // group 1 swaps the column halves
    };
    for (const auto& m : marks) {
        std::vector<uint8_t> image(128 * 128 / 2), out(128 * 128 / 2);
        // A single texel of value 9 is set in a zeroed image, in the high nibble for odd x and the
        // low one for even x.
        image[(m.y * 128 + m.x) / 2] = static_cast<uint8_t>(m.x & 1 ? 0x90 : 0x09);
        ASSERT_EQ(TTGsConvert4To32(128, 128, image.data(), out.data()), 0);
        // The whole word is compared, so the value must land at the right shift with nothing
        // beside it: texel (4, 2) gives 9 << 4 = 0x90. The 64 is the width in words of a page 128
        // texels wide.
        EXPECT_EQ(Word(out, 64, m.wordX, m.wordY), 9u << m.shift) << m.x << "," << m.y;
    }

    std::vector<uint8_t> bytes(128 * 64);
    bytes[2 * 128 + 4] = 0x44;  // (4, 2)
    bytes[0 * 128 + 8] = 0x88;  // (8, 0)
    std::vector<uint8_t> out8(bytes.size());
    ASSERT_EQ(TTGsConvert8To32(128, 64, bytes.data(), out8.data()), 0);
    // Texel (4, 2) lands in byte 1 and texel (8, 0) in byte 2 of the first word, which gives
    // 0x00884400.
    EXPECT_EQ(Word(out8, 64, 0, 0), 0x00880000u | 0x4400u);

    std::vector<uint8_t> halves(64 * 64 * 2);
    halves[8 * 2] = 0x34, halves[8 * 2 + 1] = 0x12;  // (8, 0)
    std::vector<uint8_t> out16(halves.size());
    ASSERT_EQ(TTGsConvert16To32(64, 64, halves.data(), out16.data()), 0);
    EXPECT_EQ(Word(out16, 64, 0, 0), 0x12340000u);
}

// Sides are checked before any data is touched, which the 16-byte buffers depend on, being far
// smaller than the sizes passed. A height of 2048 gets the same message as 3, and when both sides
// are bad, as in 96 x 2048, only the width is reported.
TEST(TtGs, BadSidesFailBeforeWriting) {
    Step steps[] = {TTGsConvert4To32, TTGsConvert8To32,  TTGsConvert16To32, TTGsConvert32To4,
                    TTGsConvert32To8, To16Wrapper,       TTGsSplitPages4,   TTGsSplitPages32,
                    TTGsJoinPages8,   TTGsReorderStrips4, TTGsRestoreStrips16};
    std::vector<uint8_t> source(16, 1);
    struct {
        int w, h;
        const char* message;
    } cases[] = {{128, 2048, "Error : height is not 2^n\n"}, {128, 3, "Error : height is not 2^n\n"},
                 {96, 2048, "Error : width is not 2^n\n"}};
    for (const auto& c : cases)
        for (Step step : steps) {
            std::vector<uint8_t> destination(16, 0xEE);
            // A new capture for each call lets the log be compared with exactly one message.
            tttest::Captured log;
            // Google Test allows one stdout capture at a time, so each must be collected before
            // the next step starts another.
            testing::internal::CaptureStdout();
            EXPECT_EQ(step(c.w, c.h, source.data(), destination.data()), -1);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the library prints nothing of its own
            EXPECT_EQ(log.errors, std::vector<std::string>{c.message});
            EXPECT_EQ(destination, std::vector<uint8_t>(16, 0xEE));
        }
}

TEST(TtGs, PagesAndStripsMoveWholeRuns) {
    // 8-bit 256 x 64: the right page follows the left one as an 8,192-byte run.
    auto image = Ramp(256 * 64);
    std::vector<uint8_t> pages(image.size()), back(image.size());
    ASSERT_EQ(TTGsSplitPages8(256, 64, image.data(), pages.data()), 0);
    // In the split form a page's rows are contiguous, so row 1 of the left page follows after 128
    // bytes, while in the image it starts at 256.
    EXPECT_EQ(pages[128], image[256]);
    EXPECT_EQ(pages[8192], image[128]);
    EXPECT_EQ(pages[8192 + 128], image[256 + 128]);
    ASSERT_EQ(TTGsJoinPages8(256, 64, pages.data(), back.data()), 0);
    EXPECT_EQ(back, image);

    // 4-bit 256 x 128: chunk 1 (strip 0, right) to strip 1 left; chunk 4 (strip 2, left) to strip 0 right.
    std::vector<uint8_t> texels(256 * 128 / 2), moved(texels.size());
    // A row is 128 bytes, so byte 64 is texel 128, the start of the right half. Strips are 32 rows
    // high, which puts row 64 at the start of strip 2.
    texels[0 * 128 + 64] = 0x11;
    texels[64 * 128 + 0] = 0x44;
    ASSERT_EQ(TTGsReorderStrips4(256, 128, texels.data(), moved.data()), 0);
    EXPECT_EQ(moved[32 * 128 + 0], 0x11);
    EXPECT_EQ(moved[0 * 128 + 64], 0x44);

    struct {
        Step reorder, restore;
        int bits, w, h;
    } cases[] = {{TTGsReorderStrips4, TTGsRestoreStrips4, 4, 256, 128},  {TTGsReorderStrips4, TTGsRestoreStrips4, 4, 512, 512},
                 {TTGsReorderStrips8, TTGsRestoreStrips8, 8, 512, 64},   {TTGsReorderStrips16, TTGsRestoreStrips16, 16, 128, 64},
                 {TTGsReorderStrips16, TTGsRestoreStrips16, 16, 256, 256}};
    for (const auto& c : cases) {
        auto in = Ramp(static_cast<size_t>(c.w) * c.h * c.bits / 8);
        std::vector<uint8_t> out(in.size()), restored(in.size());
        ASSERT_EQ(c.reorder(c.w, c.h, in.data(), out.data()), 0);
        // The reordering must really move something, or the restore check below would also pass
        // for two copies.
        EXPECT_NE(out, in) << c.bits << "-bit " << c.w << "x" << c.h;
        ASSERT_EQ(c.restore(c.w, c.h, out.data(), restored.data()), 0);
        ASSERT_EQ(restored, in) << c.bits << "-bit " << c.w << "x" << c.h;
    }
}
