/*
 * Checks the conversion between packed texels and 8-bit channels in both directions, for PVR and
 * PS2, Xbox, PSP and GameCube formats, and then the palette operations built on such values.
 * Format numbers belong to a function family: 3 is a 32-bit format for the PSP functions but YUV
 * for TTUnpackPvrTexel. Channel order is chosen by a flag, and several tests run the same values
 * through both orders. Palette conversions allocate their output entries, so each successful one
 * is followed by TTFree before the next reuses the record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {
// The channels are int rather than uint8_t so that a failed comparison prints numbers, not
// characters.
struct Argb {
    int a, r, g, b;
    bool operator==(const Argb&) const = default;
};
// It sits in the namespace of Argb because GoogleTest finds a printer through argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& o, const Argb& c) {
    return o << c.a << "," << c.r << "," << c.g << "," << c.b;
}
}  // namespace

// With expand set, a field is widened to 8 bits: 0x0821 holds 1 in each RGB565 field, giving 8, 4
// and 8, and a full field gives 255. Without it the raw field comes back, so a 1-bit alpha stays
// 1. PS2 alpha is doubled: 0x40 gives 0x80, 0x80 is held at 255, and 0x81 gives 258, which is 2 in
// eight bits.
TEST(TtPixels, UnpackTable) {
    using Fn = void (*)(uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint32_t, int, int);
    struct Case {
        const char* what;
        Fn fn;
        uint32_t value;
        int format, expand;
        Argb expected;  // channels the format does not have stay 0
    } cases[] = {
        {"RGB565 0x0821", TTUnpackPvrPixel, 0x0821, 1, 1, {255, 8, 4, 8}},
        {"RGB565 white", TTUnpackPvrPixel, 0xFFFF, 1, 1, {255, 255, 255, 255}},
        {"ARGB1555 alpha", TTUnpackPvrPixel, 0x8000, 0, 1, {255, 0, 0, 0}},
        {"ARGB1555 raw", TTUnpackPvrPixel, 0x8000, 0, 0, {1, 0, 0, 0}},
        {"PS2 alpha 0x80", TTUnpackPvrPixel, 0x80000000, 9, 1, {255, 0, 0, 0}},
        {"PS2 alpha 0x40", TTUnpackPvrPixel, 0x40000000, 9, 1, {0x80, 0, 0, 0}},
        {"PS2 alpha 0x81", TTUnpackPvrPixel, 0x81000000, 9, 1, {2, 0, 0, 0}},
        {"PS2 RGBA5551", TTUnpackPvrPixel, 0x801F, 8, 1, {255, 255, 0, 0}},
        {"RGB888", TTUnpackPvrPixel, 0x0000FF, 10, 1, {255, 255, 0, 0}},
        {"Xbox L8", TTUnpackXvrPixel, 0x40, 0, 1, {255, 0x40, 0x40, 0x40}},
        {"Xbox A8", TTUnpackXvrPixel, 0x40, 10, 1, {0x40, 255, 255, 255}},
        {"Xbox AL88", TTUnpackXvrPixel, 0x8011, 11, 1, {0x80, 0x11, 0x11, 0x11}},
        {"Xbox RGB655", TTUnpackXvrPixel, 0xFC00, 12, 1, {255, 255, 0, 0}},
        {"Xbox L16", TTUnpackXvrPixel, 0x1234, 17, 1, {255, 255, 0x12, 0x34}},
        {"Xbox RGBA5551", TTUnpackXvrPixel, 0x0001, 19, 1, {255, 0, 0, 0}},
        {"Xbox BGRA", TTUnpackXvrPixel, 0x11223344, 23, 1, {0x44, 0x33, 0x22, 0x11}},
        {"PSP 3", TTUnpackUvrPixel, 0x11223344, 3, 1, {0x11, 0x22, 0x33, 0x44}},
    };
    for (const auto& k : cases) {
        // The channels are cleared for each case so that a value left by the previous one cannot
        // pass for a result.
        uint8_t a = 0, r = 0, g = 0, b = 0;
        k.fn(&a, &r, &g, &b, k.value, k.format, k.expand);
        EXPECT_EQ((Argb{a, r, g, b}), k.expected) << k.what;
    }
}

// PS2 alpha is halved on the way in, with 255 giving the full 0x80 while 254 gives 0x7F. ARGB4444
// keeps the upper four bits of each channel, so 0xFF, 0x10, 0x20, 0x30 become 0xF123. An unlisted
// format yields 0, which looks the same as a packed transparent black.
TEST(TtPixels, PackTable) {
    struct Case {
        const char* what;
        bool psp;
        Argb in;
        int format;
        uint32_t expected;
    } cases[] = {
        {"RGBA5551 white, alpha 0x80", false, {0x80, 255, 255, 255}, 8, 0xFFFF},
        {"ARGB1555 alpha 1 is opaque", false, {1, 0, 0, 0}, 0, 0x8000},
        {"PS2 alpha 255", false, {255, 0, 0, 0}, 9, 0x80000000},
        {"PS2 alpha 254", false, {254, 0, 0, 0}, 9, 0x7F000000},
        {"RGB565", false, {0, 255, 0, 0}, 1, 0xF800},
        {"ARGB4444", false, {0xFF, 0x10, 0x20, 0x30}, 2, 0xF123},
        {"RGB888", false, {0, 1, 2, 3}, 10, 0x030201},
        {"PSP 565 puts red low", true, {0, 255, 0, 0}, 1, 0x001F},
        {"PSP 8888", true, {4, 1, 2, 3}, 3, 0x04030201},
        {"unlisted format", false, {1, 1, 1, 1}, 5, 0},
    };
    for (const auto& k : cases) {
        auto fn = k.psp ? TTPackUvrPixel : TTPackPvrPixel;
        // Braces and arguments here start from int, so the narrowing to a byte is made explicit.
        auto c = [](int v) { return static_cast<uint8_t>(v); };
        EXPECT_EQ(fn(c(k.in.a), c(k.in.r), c(k.in.g), c(k.in.b), k.format, 0), k.expected) << k.what;
        // The internal order (B, G, R, A) gives the same value.
        EXPECT_EQ(fn(c(k.in.b), c(k.in.g), c(k.in.r), c(k.in.a), k.format, 1), k.expected) << k.what;
    }
}

TEST(TtPixels, TexelsAndYuv) {
    uint8_t out[8];
    // Luma 128 with neutral chroma 128 has to give mid grey. The pair of words describes two
    // texels, hence eight output bytes.
    const uint16_t yuv[2] = {0x8080, 0x8080};
    TTUnpackPvrTexel(out, yuv, 3, 1);
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(out[4 * t + 0], 128);
        EXPECT_EQ(out[4 * t + 1], 128);
        EXPECT_EQ(out[4 * t + 2], 128);
        EXPECT_EQ(out[4 * t + 3], 255);
    }
    // The bytes are stored low first, so this is the value 0x0821 from the unpack table.
    const uint8_t rgb565[2] = {0x21, 0x08};
    // A last argument of 1 writes B, G, R, A and 0 writes A, R, G, B, which is why the indices are
    // reversed in the first check and not in the second.
    TTUnpackPvrTexel(out, rgb565, 1, 1);
    EXPECT_EQ((Argb{out[3], out[2], out[1], out[0]}), (Argb{255, 8, 4, 8}));
    TTUnpackPvrTexel(out, rgb565, 1, 0);
    EXPECT_EQ((Argb{out[0], out[1], out[2], out[3]}), (Argb{255, 8, 4, 8}));
    const uint8_t bump[2] = {0x00, 0x7F};
    // The high byte 0x7F is repeated in the three colour channels and alpha is opaque.
    TTUnpackPvrTexel(out, bump, 4, 0);
    EXPECT_EQ((Argb{out[0], out[1], out[2], out[3]}), (Argb{255, 0x7F, 0x7F, 0x7F}));
    TTDecodeYuv422YLow(out, 0x8080, 0x8080, 0);
    EXPECT_EQ(out[2], 128);
}

TEST(TtPixels, Palettes) {
    uint16_t entries[32];
    for (int i = 0; i < 32; ++i) entries[i] = static_cast<uint16_t>(i);
    // Within 32 entries, 8 to 15 change places with 16 to 23, while the first and last eight stay.
    TTSwizzlePs2Clut(8, entries, 32);
    EXPECT_EQ(entries[16], 8);
    EXPECT_EQ(entries[8], 16);
    for (int i : {0, 7, 24, 31}) EXPECT_EQ(entries[i], i);
    uint16_t partial[12];
    for (int i = 0; i < 12; ++i) partial[i] = static_cast<uint16_t>(i);
    // Entries 8 to 11 would pair with 16 to 19, so swapping them here would reach outside the
    // array.
    TTSwizzlePs2Clut(8, partial, 12);  // partners past the end stay put
    for (int i = 0; i < 12; ++i) EXPECT_EQ(partial[i], i);

    uint16_t source[2] = {0x801F, 0x7C00};  // format 0: blue, red
    TTPalette in{0, 1, 2, 0, source}, out{};
    // Converting to the same format still gives a separate copy that has to be freed.
    ASSERT_EQ(TTConvertPalette(&out, &in, 0), 0);
    EXPECT_EQ(std::memcmp(out.entries, source, 4), 0);
    TTFree(out.entries);
    // The PSP order has red in the low bits: 0x801F keeps its alpha bit and moves the 31 from the
    // low to the high field, giving 0xFC00.
    ASSERT_EQ(TTConvertUvrPalette(&out, &in, 0), 0);
    auto* converted = static_cast<uint16_t*>(out.entries);
    EXPECT_EQ(converted[0], 0xFC00);  // red and blue exchanged
    EXPECT_EQ(converted[1], 0x001F);
    TTFree(out.entries);
    ASSERT_EQ(TTConvertPalette(&out, &in, 6), 0);
    // Alpha bit and full blue widen to opaque blue in a 32-bit entry.
    EXPECT_EQ(static_cast<uint32_t*>(out.entries)[0], 0xFF0000FFu);
    EXPECT_EQ(out.pixelFormat, 6);
    EXPECT_EQ(out.bankId, 1);
    TTFree(out.entries);
    // The record claims 300 entries but source holds two, so the count has to be refused before
    // any entry is read.
    TTPalette tooMany{0, 0, 300, 0, source};
    EXPECT_EQ(TTConvertPalette(&out, &tooMany, 6), 2000);

    uint16_t entry = 0xFFFF;  // RGB565 white
    // A channel of -1 is left as it is. Only red is set, to 0, which clears the top five bits of
    // 0xFFFF.
    TTSetPaletteEntry(&entry, -1, 0, -1, -1, 1);
    EXPECT_EQ(entry, 0x07FF);
    uint8_t byte = 0x12;
    TTSwapNibbles(&byte);
    EXPECT_EQ(byte, 0x21);
}

// RGB5A3 has two layouts chosen by the top bit. Opaque texels set it and use five bits per colour;
// others clear it and hold three alpha bits and four per colour, so white with alpha 0x80 becomes
// 4 and three F digits, 0x4FFF. Going back, 0x3F0F has alpha 3, widened to 109.
TEST(TtPixels, GameCubeTexels) {
    struct {
        const char* what;
        uint8_t bgra[4];
        uint32_t type, packed;
    } packs[] = {
        {"RGB5A3 opaque white", {255, 255, 255, 255}, 0x0005, 0xFFFF},
        {"RGB5A3 white, alpha 0x80", {255, 255, 255, 0x80}, 0x0005, 0x4FFF},
        {"IA8", {0, 0, 0x12, 0x34}, 0x0003, 0x3412},
        {"RGB565", {0, 0, 255, 0}, 0x0004, 0xF800},
        {"RGBA8", {1, 2, 3, 4}, 0x0006, 0x04030201},
        {"I8 has no packing", {1, 2, 3, 4}, 0x0001, 0},
    };
    for (const auto& k : packs) {
        EXPECT_EQ(TTPackGcTexel(k.bgra, k.type, 0), k.packed) << k.what;
        // The same texel in A, R, G, B order, which the flag value 1 selects, has to pack to the
        // same number.
        const uint8_t reversed[4] = {k.bgra[3], k.bgra[2], k.bgra[1], k.bgra[0]};
        EXPECT_EQ(TTPackGcTexel(reversed, k.type, 1), k.packed) << k.what;
    }
    struct {
        const char* what;
        uint32_t type, texel;
        int expand;
        Argb want;
    } unpacks[] = {
        {"RGB5A3 alpha 7 is opaque black", 5, 0x7000, 1, {255, 0, 0, 0}},
        {"RGB5A3 A3RGB4", 5, 0x3F0F, 1, {109, 255, 0, 255}},
        {"RGB5A3 RGB555", 5, 0xFC00, 1, {255, 255, 0, 0}},
        {"RGB5A3 raw fields", 5, 0x3F0F, 0, {3, 15, 0, 15}},
        {"I4", 0, 0x0A, 1, {170, 170, 170, 170}},
        {"IA4", 2, 0x3C, 1, {51, 204, 204, 204}},
        {"IA8", 3, 0x8011, 1, {0x80, 0x11, 0x11, 0x11}},
        {"RGB565 green", 4, 0x07E0, 1, {255, 0, 255, 0}},
        {"CMPR words split", 14, 0x01020304, 1, {1, 2, 3, 4}},
    };
    for (const auto& k : unpacks) {
        uint8_t a = 0, r = 0, g = 0, b = 0;
        TTUnpackGcTexel(k.type, k.texel, &a, &r, &g, &b, k.expand);
        EXPECT_EQ((Argb{a, r, g, b}), k.want) << k.what;
    }
}
