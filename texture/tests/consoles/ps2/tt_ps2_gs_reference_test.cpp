// The block-wise GS conversion against the per-texel reference it replaced:
// the same bytes for every depth, size and direction.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ttlib.h"

namespace reference {

// The per-texel walk: each texel's word and bit position computed from the
// block tables, and a read-modify-write of the word (or nibble).
const int kT32[4][8] = {{0, 1, 4, 5, 16, 17, 20, 21},
                        {2, 3, 6, 7, 18, 19, 22, 23},
                        {8, 9, 12, 13, 24, 25, 28, 29},
                        {10, 11, 14, 15, 26, 27, 30, 31}};
// Block numbers by [row][column] for the 4-bit and 16-bit layouts. A number is looked up again in
// kT32 to find the 32-bit block: 4-bit block column 1, row 0 is number 2, which kT32 holds at
// column 0, row 1.
const int kT16[8][4] = {{0, 2, 8, 10},   {1, 3, 9, 11},   {4, 6, 12, 14},  {5, 7, 13, 15},
                        {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31}};

// Page and block sizes are in texels, and across and down count blocks in a page, so across *
// blockW = pageW and down * blockH = pageH. In each layout a block is 256 bytes (32 x 16 x 4 bits,
// 16 x 16 x 8, 16 x 8 x 16) and a page 8,192 bytes, the same as 64 x 32 words of 32 bits.
struct Layout {
    int bits, pageW, pageH, blockW, blockH, across, down;
    bool table16;
};

const Layout kLayout4 = {4, 128, 128, 32, 16, 4, 8, true};
// Only the 8-bit layout has 8 x 4 blocks to a page, the shape of kT32, so it reads its block
// numbers from that table.
const Layout kLayout8 = {8, 128, 64, 16, 16, 8, 4, false};
const Layout kLayout16 = {16, 64, 64, 16, 8, 4, 8, true};

uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16), p[3] = static_cast<uint8_t>(v >> 24);
}

// Inverts kT32 by searching it. The table holds each of 0 to 31 once, so a valid n is found; for
// another n the outputs would stay as the caller set them.
void T32Position(int n, int* column, int* row) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            if (kT32[r][c] == n) {
                *column = c;
                *row = r;
                return;
            }
}

// Calls fn(x, y, wordX, wordY, shift) once for each texel of the whole pages: the texel's place in
// the linear image, then the 32-bit word and bit position that hold it. Both directions use this
// one walk, so they cannot disagree about positions.
template <typename Fn>
void ForEachTexel(const Layout& l, int width, int height, Fn fn) {
    // The division drops partial pages. A 64 x 128 image at 4 bits has 64 / 128 = 0 pages across,
    // so fn is never called and the destination stays untouched.
    int pagesX = width / l.pageW, pagesY = height / l.pageH;
    for (int py = 0; py < pagesY; ++py)
        for (int px = 0; px < pagesX; ++px)
            for (int by = 0; by < l.down; ++by)
                for (int bx = 0; bx < l.across; ++bx) {
                    int n = l.table16 ? kT16[by][bx] : kT32[by][bx];
                    int c = 0, r = 0;
                    T32Position(n, &c, &r);
                    int sx = px * l.pageW + bx * l.blockW, sy = py * l.pageH + by * l.blockH;
                    // In 32-bit terms a page is 64 x 32 words and a block 8 x 8 words. Block
                    // number 2 sits at c = 0, r = 1, so on the first page it starts at word (0,
                    // 8).
                    int dx = px * 64 + c * 8, dy = py * 32 + r * 8;
                    for (int j = 0; j < 4; ++j) {
                        // A block is cut into four groups of 64 bytes. A group covers four texel
                        // rows at 4 and 8 bits, but two at 16 bits, where the block is only 8 rows
                        // high.
                        int groupY = sy + (l.bits == 16 ? 2 * j : 4 * j);
                        // Odd groups exchange the left and right four columns of each eight: with
                        // s = 4, m = 1 reads column 5. The 16-bit case ignores s.
                        int s = (j & 1) ? 4 : 0;
                        // The 64 bytes of a group are 16 words, laid out as two rows (h) of eight
                        // (m).
                        for (int w = 0; w < 16; ++w) {
                            int h = w / 8, m = w % 8;
                            int wx = dx + m, wy = dy + 2 * j + h;
                            switch (l.bits) {
                                case 4:
                                    for (int k = 0; k < 4; ++k) {
                                        // Step k fills byte k of the word from texels 8 * k
                                        // further right. The low nibble comes from row h and the
                                        // high nibble from two rows lower with the column halves
                                        // exchanged: word 0 takes (0, 0) at bit 0, (4, 2) at bit 4
                                        // and (8, 0) at bit 8.
                                        fn(sx + (m ^ s) + 8 * k, groupY + h, wx, wy, 8 * k);
                                        fn(sx + (m ^ 4 ^ s) + 8 * k, groupY + h + 2, wx, wy, 8 * k + 4);
                                    }
                                    break;
                                case 8:
                                    // For the first word the four bytes come, lowest first, from
                                    // texels (0, 0), (4, 2), (8, 0) and (12, 2).
                                    fn(sx + (m ^ s), groupY + h, wx, wy, 0);
                                    fn(sx + (m ^ 4 ^ s), groupY + h + 2, wx, wy, 8);
                                    fn(sx + (m ^ s) + 8, groupY + h, wx, wy, 16);
                                    fn(sx + (m ^ 4 ^ s) + 8, groupY + h + 2, wx, wy, 24);
                                    break;
                                default:
                                    // Two texels of one row, eight columns apart, share a word:
                                    // (0, 0) in the low half and (8, 0) in the high half.
                                    fn(sx + m, groupY + h, wx, wy, 0);
                                    fn(sx + m + 8, groupY + h, wx, wy, 16);
                                    break;
                            }
                        }
                    }
                }
}

// At 4 bits an even x is the low nibble. Testing x alone is enough because the visited widths are
// multiples of a page, so y * width is even.
uint32_t GetTexel(const uint8_t* image, int width, int bits, int x, int y) {
    size_t row = static_cast<size_t>(y) * width;
    switch (bits) {
        case 4: {
            uint8_t b = image[(row + x) / 2];
            return (x & 1) ? b >> 4 : b & 15;
        }
        case 8: return image[row + x];
        default: return image[(row + x) * 2] | image[(row + x) * 2 + 1] << 8;
    }
}

void SetTexel(uint8_t* image, int width, int bits, int x, int y, uint32_t v) {
    size_t row = static_cast<size_t>(y) * width;
    switch (bits) {
        case 4: {
            uint8_t& b = image[(row + x) / 2];
            // Two texels share the byte, so the neighbour's nibble has to be kept.
            b = (x & 1) ? static_cast<uint8_t>((b & 0x0F) | (v & 15) << 4) : static_cast<uint8_t>((b & 0xF0) | (v & 15));
            break;
        }
        case 8: image[row + x] = static_cast<uint8_t>(v); break;
        default:
            image[(row + x) * 2] = static_cast<uint8_t>(v), image[(row + x) * 2 + 1] = static_cast<uint8_t>(v >> 8);
            break;
    }
}

uint32_t Mask(int bits) { return bits == 16 ? 0xFFFFu : (1u << bits) - 1; }

void To32(const Layout& l, int width, int height, const uint8_t* source, uint8_t* destination) {
    int outWidth = width / l.pageW * 64;
    ForEachTexel(l, width, height, [&](int x, int y, int wx, int wy, int shift) {
        uint8_t* word = destination + (static_cast<size_t>(wy) * outWidth + wx) * 4;
        // A word is completed over eight, four or two calls, so only this texel's bits may change.
        // They are cleared first because the destination starts with random bytes, not zeros.
        uint32_t v = Get32(word) & ~(Mask(l.bits) << shift);
        Put32(word, v | GetTexel(source, width, l.bits, x, y) << shift);
    });
}

void From32(const Layout& l, int width, int height, const uint8_t* source, uint8_t* destination) {
    int inWidth = width / l.pageW * 64;
    ForEachTexel(l, width, height, [&](int x, int y, int wx, int wy, int shift) {
        uint32_t v = Get32(source + (static_cast<size_t>(wy) * inWidth + wx) * 4);
        SetTexel(destination, width, l.bits, x, y, (v >> shift) & Mask(l.bits));
    });
}

}  // namespace reference

namespace {

// Fixes the byte offset at 0 so that the five-argument function fits the Step signature.
int From32To16(int w, int h, const uint8_t* s, uint8_t* d) { return TTGsConvert32To16(w, h, s, d, 0); }

}  // namespace

// Random contents at random power-of-two sizes (most of them below one page
// in a direction, where nothing may change) plus the edge sizes; both
// directions start from the same random destination bytes.
TEST(TtGsReference, BlockWiseConversionGivesTheReferenceBytes) {
    using Step = int (*)(int, int, const uint8_t*, uint8_t*);
    struct {
        const char* name;
        const reference::Layout& layout;
        Step to, from;
    } depths[] = {{"4-bit", reference::kLayout4, TTGsConvert4To32, TTGsConvert32To4},
                  {"8-bit", reference::kLayout8, TTGsConvert8To32, TTGsConvert32To8},
                  {"16-bit", reference::kLayout16, TTGsConvert16To32, From32To16}};
    struct Size {
        int w, h;
    };
    std::vector<Size> sizes = {{1, 1}, {2, 1}, {1, 1024}, {64, 64}, {128, 64}, {64, 128}, {128, 128},
                               {1024, 128}, {128, 512}, {256, 256}, {1024, 1024}};
    // A fixed seed and the standard's defined mt19937 sequence give the same sizes and bytes on
    // each run. Random sides go from 1 to 512.
    std::mt19937 random(41);
    for (int i = 0; i < 24; ++i) sizes.push_back({1 << (random() % 10), 1 << (random() % 10)});
    for (const auto& d : depths)
        for (const Size& size : sizes) {
            // The extra byte keeps the buffers non-empty: 1 x 1 at 4 bits would round down to 0.
            // The destination gets 16 more bytes, and since whole vectors are compared, a write
            // past the image shows as well.
            size_t bytes = static_cast<size_t>(size.w) * size.h * d.layout.bits / 8 + 1;
            std::vector<uint8_t> linear(bytes), start(bytes + 16);
            for (auto& b : linear) b = static_cast<uint8_t>(random());
            for (auto& b : start) b = static_cast<uint8_t>(random());

            // Equal random starting bytes make untouched bytes count too: a size below one page
            // must return 0 and leave all of them alone.
            std::vector<uint8_t> expected = start, actual = start;
            reference::To32(d.layout, size.w, size.h, linear.data(), expected.data());
            ASSERT_EQ(d.to(size.w, size.h, linear.data(), actual.data()), 0);
            ASSERT_EQ(actual, expected) << d.name << " to 32-bit, " << size.w << "x" << size.h;

            // Random words back, so no pairing with the forward step can hide a fault.
            std::vector<uint8_t> words(bytes);
            for (auto& b : words) b = static_cast<uint8_t>(random());
            // Both buffers go back to the starting bytes, or the results of the forward step would
            // remain in them.
            expected = start, actual = start;
            reference::From32(d.layout, size.w, size.h, words.data(), expected.data());
            ASSERT_EQ(d.from(size.w, size.h, words.data(), actual.data()), 0);
            ASSERT_EQ(actual, expected) << d.name << " from 32-bit, " << size.w << "x" << size.h;
        }

    // The 16-bit inverse writes at a byte offset into its destination.
    std::vector<uint8_t> words(64 * 64 * 2), expected(words.size() + 40, 0x5A), actual(expected);
    for (auto& b : words) b = static_cast<uint8_t>(random());
    // One page is 8,192 bytes, which leaves 37 bytes of 0x5A before it and 3 after it to reveal
    // stray writes. The odd offset also means the destination is not aligned to a texel.
    reference::From32(reference::kLayout16, 64, 64, words.data(), expected.data() + 37);
    ASSERT_EQ(TTGsConvert32To16(64, 64, words.data(), actual.data(), 37), 0);
    EXPECT_EQ(actual, expected);
}
