#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <random>
#include <vector>

#include "ttlib.h"

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 255); }

// 64x64 0xAARRGGBB: smooth gradients (left), a vertical gradient that
// repeats along rows (top right), few-level noise with cut-outs (bottom right).
std::vector<uint32_t> SmoothFixture() {
    std::vector<uint32_t> px(64 * 64);
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            uint32_t r, g, b, a;
            if (x < 32) {
                r = x * 255 / 63, g = y * 255 / 63, b = (x + y) * 255 / 126, a = 255 - x * 4;
            } else if (y < 32) {
                r = 40 + y * 3, g = 200 - y * 5, b = 90 + y, a = 128 + y * 3;
            } else {
                r = next() % 4 * 85, g = next() % 3 * 127, b = 60, a = next() % 5 == 0 ? 0 : 255;
            }
            px[y * 64 + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t v : bytes) h = (h ^ v) * 0x100000001b3ull;
    return h;
}

// DXT1, DXT3 and DXT5 through the rectangle entry, then DXT1 through the surface entry.
std::vector<uint64_t> EncodeFixture(const std::vector<uint32_t>& px) {
    std::vector<uint64_t> hashes;
    for (uint32_t format : {12u, 14u, 15u}) {
        std::vector<uint8_t> out(format == 12 ? 2048 : 4096);
        EXPECT_EQ(TTDxtEncodeRect(out.data(), format, 0, 64, 64, px.data(), 18, 0, 0.0f, 0), 0);
        hashes.push_back(Fnv(out));
    }
    TTSetDxtColorWeights(0.3086f, 0.6094f, 0.0820f);  // the settings other tests may have changed
    TTSetDxtAlphaRef(0);
    TTDxtSurface src{}, info{};
    src.width = 64, src.height = 64, src.pitch = 256, src.pixels = const_cast<uint32_t*>(px.data());
    src.flags = 1, src.bitsPerPixel = 32;
    src.redMask = 0xFF0000, src.greenMask = 0xFF00, src.blueMask = 0xFF, src.alphaMask = 0xFF000000u;
    std::vector<uint8_t> out(2048);
    TTDxtEncode(&src, &info, out.data(), 2);
    hashes.push_back(Fnv(out));
    return hashes;
}

}  // namespace

TEST(DxtImage, SizesAndRefusals) {
    EXPECT_EQ(TTDxtDataSize(5, 3, 2), 16u);
    EXPECT_EQ(TTDxtDataSize(5, 3, 0x200), 32u);
    EXPECT_EQ(TTDxtDataSize(8, 8, 0x10000), 32u);

    std::vector<uint32_t> src(16 * 16, 0xFF336699);
    std::vector<uint8_t> dest(2048, 0xCD);
    struct Case {
        void* dest;
        const void* src;
        uint32_t destFormat, destPitch, width, height, srcFormat;
    } refused[] = {
        {dest.data(), nullptr, 12, 0, 16, 16, 18}, {nullptr, src.data(), 12, 0, 16, 16, 18},
        {dest.data(), src.data(), 13, 0, 16, 16, 18}, {dest.data(), src.data(), 12, 0, 12, 16, 18},
        {dest.data(), src.data(), 12, 0, 16, 12, 18}, {dest.data(), src.data(), 12, 0, 16, 16, 19},
        {dest.data(), src.data(), 12, 24, 16, 16, 18},
    };
    for (const Case& k : refused)
        EXPECT_EQ(TTDxtEncodeRect(k.dest, k.destFormat, k.destPitch, k.width, k.height, k.src, k.srcFormat, 0, 0.0f,
                                  0),
                  static_cast<int32_t>(0x80070057));
    EXPECT_EQ(dest, std::vector<uint8_t>(2048, 0xCD));
    EXPECT_EQ(TTDxtEncodeRect(dest.data(), 12, 0, 0, 16, src.data(), 18, 0, 0.0f, 0), 0);
    EXPECT_EQ(dest, std::vector<uint8_t>(2048, 0xCD));

    TTDxtSourceMasks m{};
    EXPECT_EQ(TTDxtSourceFormat(64, &m), 0);
    EXPECT_EQ(m.red, 0x0000ff00u);
    EXPECT_EQ(m.alpha, 0x000000ffu);
    EXPECT_EQ(m.bytes, 4);
    EXPECT_EQ(TTDxtMaskShift(0x03e0), 5);
}

TEST(DxtImage, PitchesNarrowImagesAndEdgeBlocks) {
    // Width 2: one block per row of blocks, two valid columns, blocks back to back.
    std::vector<uint16_t> narrow(2 * 8, 0xF800);  // format 17, red
    std::vector<uint8_t> out(24, 0xCD);
    ASSERT_EQ(TTDxtEncodeRect(out.data(), 12, 0, 2, 8, narrow.data(), 17, 0, 0.0f, 0), 0);
    for (int b = 0; b < 2; ++b) {
        uint32_t word = out[8 * b + 4] | out[8 * b + 5] << 8 | out[8 * b + 6] << 16 | static_cast<uint32_t>(out[8 * b + 7]) << 24;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ((word >> (2 * k)) & 3, k % 4 < 2 ? 0u : 3u) << "block " << b << " pixel " << k;
    }
    EXPECT_EQ(out[16], 0xCD);

    // A destination pitch wider than the row leaves the gap untouched.
    std::vector<uint32_t> src(8 * 8, 0xFF00FF00);
    std::vector<uint8_t> wide(2 * 24, 0xCD);
    ASSERT_EQ(TTDxtEncodeRect(wide.data(), 12, 24, 8, 8, src.data(), 30, 0, 0.0f, 0), 0);
    for (int i = 16; i < 24; ++i) EXPECT_EQ(wide[i], 0xCD) << i;
    EXPECT_EQ(std::vector<uint8_t>(wide.begin(), wide.begin() + 16),
              std::vector<uint8_t>(wide.begin() + 24, wide.begin() + 40));

    // The surface entry: alpha reference 1 makes alpha 0 and 1 transparent, 2 opaque.
    uint32_t px[4 * 4];
    for (int i = 0; i < 16; ++i) px[i] = (i < 4 ? 0u : i < 8 ? 1u : i < 12 ? 2u : 255u) << 24 | 0x00FF0000;
    TTDxtSurface s{4, 4, 16, px, 1, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    TTDxtSurface info{};
    uint8_t blk[8];
    TTSetDxtAlphaRef(1);
    EXPECT_EQ(TTDxtEncode(&s, &info, blk, 2), 0);
    TTSetDxtAlphaRef(0);
    EXPECT_EQ(info.flags, 4);
    EXPECT_EQ(info.bitsPerPixel, 2);
    uint32_t word = blk[4] | blk[5] << 8 | blk[6] << 16 | static_cast<uint32_t>(blk[7]) << 24;
    EXPECT_EQ(word & 0xFFFF, 0xFFFFu);
    for (int k = 8; k < 16; ++k) EXPECT_NE((word >> (2 * k)) & 3, 3u) << k;
}

TEST(DxtImage, DecodesPalettesAndImages) {
    struct Case {
        uint16_t c0, c1;
        uint32_t p2, p3;
    } cases[] = {
        {0xF800, 0x001F, 0xFFAA0055, 0xFF5500AA},
        {0x0000, 0xFFFF, 0xFF7F7F7F, 0x00FF00FF},
        {0x07E0, 0x07E0, 0xFF00FF00, 0x00FF00FF},
    };
    for (const Case& k : cases) {
        uint16_t colours[2] = {k.c0, k.c1};
        uint32_t palette[4];
        TTDxtDecodeColorBlock(colours, palette);
        EXPECT_EQ(palette[2], k.p2) << std::hex << k.c0;
        EXPECT_EQ(palette[3], k.p3) << std::hex << k.c0;
    }
    // A 6x5 image: two by two blocks, only the inside pixels written.
    uint8_t blocks[32] = {};
    for (int b = 0; b < 4; ++b) {
        blocks[8 * b] = 0xFF, blocks[8 * b + 1] = 0xFF;  // white, index 0
    }
    blocks[8 * 3] = 0, blocks[8 * 3 + 1] = 0;  // last block three-colour: first row transparent
    blocks[8 * 3 + 2] = 0xFF, blocks[8 * 3 + 3] = 0xFF, blocks[8 * 3 + 4] = 0xFF;
    std::vector<uint32_t> pixels(6 * 5 + 1, 0x12345678);
    TTDxtSurface src{6, 5, 0, blocks, 0, 0, 0, 0, 0, 0}, out{};
    TTDxtDecode(&src, &out, pixels.data());
    EXPECT_EQ(out.pitch, 24);
    EXPECT_EQ(TTDxtDecodedSize(6, 5), 120u);
    EXPECT_EQ(pixels[6 * 4 + 4], 0x00FF00FFu);
    EXPECT_EQ(pixels[6 * 4 + 5], 0x00FF00FFu);
    EXPECT_EQ(pixels[6 * 4 + 3], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[30], 0x12345678u);
}

// Decoding what the encoder wrote stays within the format's error: exact for
// colours the format holds, half a code step for one colour, and no worse
// than plain min/max endpoints for arbitrary blocks.
TEST(DxtImage, RoundTripStaysWithinTheFormatsError) {
    std::mt19937 rng(1234);
    auto rnd = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    auto expand = [](int v, int bits) {
        int c = v >> (8 - bits);
        return bits == 5 ? (c << 3 | c >> 2) : (c << 2 | c >> 4);
    };
    const double w[3] = {0.0820, 0.6094, 0.3086};  // blue, green, red as the shifts 0, 8, 16
    auto weighted = [&](uint32_t a, uint32_t b) {
        double e = 0;
        for (int c = 0; c < 3; ++c) {
            double d = Channel(a, 8 * c) - Channel(b, 8 * c);
            e += w[c] * w[c] * d * d;
        }
        return e;
    };
    // Reference: endpoints at the rounded channel minimum and maximum, nearest of four colours.
    auto reference = [&](const uint32_t* px) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], Channel(px[i], 8 * c)), hi[c] = std::max(hi[c], Channel(px[i], 8 * c));
        uint16_t col[2] = {static_cast<uint16_t>((hi[2] >> 3) << 11 | (hi[1] >> 2) << 5 | hi[0] >> 3),
                           static_cast<uint16_t>((lo[2] >> 3) << 11 | (lo[1] >> 2) << 5 | lo[0] >> 3)};
        uint32_t pal[4];
        TTDxtDecodeColorBlock(col, pal);
        int n = col[0] > col[1] ? 4 : 3;
        double total = 0;
        for (int i = 0; i < 16; ++i) {
            double best = 1e30;
            for (int k = 0; k < n; ++k) best = std::min(best, weighted(px[i], pal[k]));
            total += best;
        }
        return total;
    };
    for (int trial = 0; trial < 400; ++trial) {
        uint32_t px[16];
        int kind = trial % 4;
        uint32_t base = rng() & 0xFFFFFF, other = rng() & 0xFFFFFF;
        for (int i = 0; i < 16; ++i) {
            if (kind == 0) px[i] = rng() & 0xFFFFFF;                         // noise
            else if (kind == 1) px[i] = base;                                // one colour
            else if (kind == 2) px[i] = rnd(2) ? base : other;              // two colours
            else {                                                          // a ramp with jitter
                int t = rnd(256);
                uint32_t v = 0;
                for (int c = 0; c < 3; ++c) {
                    int a = Channel(base, 8 * c), b = Channel(other, 8 * c);
                    int x = a + (b - a) * t / 255 + rnd(9) - 4;
                    v |= static_cast<uint32_t>(std::clamp(x, 0, 255)) << (8 * c);
                }
                px[i] = v;
            }
            px[i] |= 0xFF000000u;
        }
        if (kind == 2) {  // representable colours
            for (uint32_t* c : {&base, &other}) {
                uint32_t v = 0;
                for (int ch = 0; ch < 3; ++ch) v |= static_cast<uint32_t>(expand(Channel(*c, 8 * ch), ch == 1 ? 6 : 5)) << (8 * ch);
                *c = v | 0xFF000000u;
            }
            for (int i = 0; i < 16; ++i) px[i] = rnd(2) ? base : other;
        }
        uint8_t blk[8];
        ASSERT_EQ(TTDxtEncodeRect(blk, 12, 0, 4, 4, px, 18, 0, 0.0f, 0), 0);
        // Opaque blocks keep four colours, unless one colour sits best on a midpoint.
        if (kind != 1) {
            EXPECT_GT(U16(blk), U16(blk + 2)) << trial;
        }
        uint32_t back[16];
        TTDxtSurface s{4, 4, 0, blk, 0, 0, 0, 0, 0, 0}, info{};
        TTDxtDecode(&s, &info, back);
        double total = 0;
        for (int i = 0; i < 16; ++i) {
            total += weighted(px[i], back[i]);
            ASSERT_EQ(back[i] >> 24, 0xFFu);
            if (kind == 2) {
                ASSERT_EQ(back[i], px[i]) << trial << " pixel " << i;
            }
            if (kind == 1) {
                for (int c = 0; c < 3; ++c)
                    ASSERT_LE(std::abs(Channel(back[i], 8 * c) - Channel(px[i], 8 * c)), c == 1 ? 2 : 4) << trial;
            }
        }
        if (kind == 0 || kind == 3) {
            EXPECT_LE(total, reference(px) * 1.0001 + 1e-9) << "trial " << trial;
        }
    }
}

// The encoder's shortcuts (skipped rounding candidates, reused fits of
// repeated blocks) must not change a byte: these are the bytes of the full
// search, whatever order the blocks come in.
TEST(DxtImage, SmoothImagesEncodeToKnownBytes) {
    const std::vector<uint64_t> expected = {0xc86da4275c915689ull, 0xb60ba961f2cf0f2full, 0x0489c637b493691full,
                                            0x5639d0f3314bc795ull};
    auto px = SmoothFixture();
    EXPECT_EQ(EncodeFixture(px), expected);
    EXPECT_EQ(EncodeFixture(px), expected);  // every block now seen before
}

// A DXT3 or DXT5 reader decodes every colour block as four colours: the
// encoder never leaves one in the three-colour order (c0 <= c1) unless all
// its pixels take colour 0. A plain four-colour decoder (bit replication, as
// common readers expand) stays as close to the source as the library's own.
TEST(DxtImage, Dxt3AndDxt5ColourBlocksAreReadAsFourColours) {
    auto expand = [](uint32_t code, int bits) {
        return bits == 5 ? (code << 3 | code >> 2) : (code << 2 | code >> 4);
    };
    // R, G, B of entry k of a four-colour palette.
    auto palette = [&](uint16_t c0, uint16_t c1, int k, int channel) {
        const int shift[3] = {11, 5, 0}, bits[3] = {5, 6, 5};
        const uint32_t mask = (1u << bits[channel]) - 1;
        const int a = static_cast<int>(expand(c0 >> shift[channel] & mask, bits[channel]));
        const int b = static_cast<int>(expand(c1 >> shift[channel] & mask, bits[channel]));
        switch (k) {
            case 0: return a;
            case 1: return b;
            case 2: return (2 * a + b) / 3;
            default: return (a + 2 * b) / 3;
        }
    };
    std::mt19937 rng(99);
    struct Picture {
        const char* name;
        std::vector<uint32_t> px;
    };
    std::vector<Picture> pictures;
    for (uint32_t flat : {0xFFFFD800u, 0xFF7F7F7Fu, 0xFF0A1B2Cu, 0xFFFF00FFu, 0xFF123456u}) {
        pictures.push_back({"flat", std::vector<uint32_t>(32 * 32, flat)});
    }
    Picture gradient{"gradient", std::vector<uint32_t>(32 * 32)};
    Picture photo{"photo-like", std::vector<uint32_t>(32 * 32)};
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            gradient.px[y * 32 + x] = 0xFF000000u | (x * 8) << 16 | (y * 8) << 8 | ((x + y) * 4);
            // Smooth areas with noise and a few flat patches.
            const uint32_t base = (x / 8 + y / 8) % 2 ? 0x00C08040u : 0x00305070u;
            const uint32_t noise = (x / 4 + y / 4) % 3 == 0 ? 0 : rng() % 24;
            photo.px[y * 32 + x] = 0xFF000000u | (base + noise * 0x010101u);
        }
    pictures.push_back(gradient);
    pictures.push_back(photo);

    for (uint32_t format : {14u, 15u}) {
        for (const Picture& p : pictures) {
            SCOPED_TRACE(std::string(format == 14 ? "DXT3 " : "DXT5 ") + p.name);
            std::vector<uint8_t> blocks(32 * 32);
            ASSERT_EQ(TTDxtEncodeRect(blocks.data(), format, 0, 32, 32, p.px.data(), 18, 0, 0.0f, 0), 0);
            std::vector<uint8_t> library(32 * 32 * 4);
            if (format == 14) ASSERT_EQ(TTDecodeDxt3Image(library.data(), blocks.data(), 32, 32, 0), 0);
            else ASSERT_EQ(TTDecodeDxt5Image(library.data(), blocks.data(), 32, 32, 0), 0);
            double errorOwn = 0, errorPlain = 0;
            for (int by = 0; by < 8; ++by)
                for (int bx = 0; bx < 8; ++bx) {
                    const uint8_t* colour = &blocks[size_t(by * 8 + bx) * 16 + 8];
                    const uint16_t c0 = U16(colour), c1 = U16(colour + 2);
                    const uint32_t word = uint32_t(colour[4]) | uint32_t(colour[5]) << 8 | uint32_t(colour[6]) << 16 |
                                          uint32_t(colour[7]) << 24;
                    EXPECT_TRUE(c0 > c1 || word == 0) << "block " << bx << "," << by << " is in three-colour order";
                    for (int i = 0; i < 16; ++i) {
                        const int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                        const int k = static_cast<int>(word >> (2 * i) & 3);
                        const uint32_t source = p.px[size_t(y * 32 + x)];
                        for (int ch = 0; ch < 3; ++ch) {
                            const int plain = palette(c0, c1, k, ch);
                            const int own = library[size_t(y * 32 + x) * 4 + size_t(2 - ch)];
                            const double want = Channel(source, 16 - 8 * ch);
                            errorPlain += (plain - want) * (plain - want);
                            errorOwn += (own - want) * (own - want);
                        }
                    }
                }
            const double rmsePlain = std::sqrt(errorPlain / (32 * 32 * 3)), rmseOwn = std::sqrt(errorOwn / (32 * 32 * 3));
            EXPECT_LE(rmsePlain, rmseOwn * 1.02 + 0.01);
            if (std::string(p.name) == "flat") {
                EXPECT_LE(rmsePlain, 3.0) << "a flat colour stays near itself";
            }
        }
    }
}

