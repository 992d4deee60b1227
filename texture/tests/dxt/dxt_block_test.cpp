#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ttlib.h"

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16; }

// One 4x4 block of 0xAARRGGBB pixels (source format 18) encoded to destFormat.
std::vector<uint8_t> EncodeBlock(const uint32_t (&argb)[16], uint32_t destFormat, uint32_t flags = 0) {
    std::vector<uint8_t> out(16, 0xCD);
    EXPECT_EQ(TTDxtEncodeRect(out.data(), destFormat, 0, 4, 4, argb, 18, 0, 0.0f, flags), 0);
    return out;
}

void Fill(uint32_t (&px)[16], uint32_t v) {
    for (uint32_t& p : px) p = v;
}

}  // namespace

TEST(DxtBlock, SingleColourBlocks) {
    uint32_t px[16];
    // Exactly representable: the equal endpoints become a three-colour pair at index 0,
    // and white wraps to color0 0, color1 0xFFFF with every index 1.
    struct Case {
        uint32_t argb;
        uint16_t c0, c1;
        uint32_t indices;
    } cases[] = {
        {0xFFFFFFFF, 0x0000, 0xFFFF, 0x55555555},
        {0xFF000000, 0x0000, 0x0001, 0x00000000},
        {0xFFFF0000, 0xF800, 0xF801, 0x00000000},
    };
    for (const Case& k : cases) {
        Fill(px, k.argb);
        auto out = EncodeBlock(px, 12);
        EXPECT_EQ(U16(out.data()), k.c0) << std::hex << k.argb;
        EXPECT_EQ(U16(out.data() + 2), k.c1) << std::hex << k.argb;
        EXPECT_EQ(U32(out.data() + 4), k.indices) << std::hex << k.argb;
    }
    // A value between codes is reached through an interpolated entry, decoded within one step.
    Fill(px, 0xFF808080);
    auto out = EncodeBlock(px, 12);
    uint16_t colours[2] = {U16(out.data()), U16(out.data() + 2)};
    uint32_t palette[4];
    TTDxtDecodeColorBlock(colours, palette);
    uint32_t idx = U32(out.data() + 4) & 3;
    for (uint32_t k = 1; k < 16; ++k) EXPECT_EQ((U32(out.data() + 4) >> (2 * k)) & 3, idx);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((palette[idx] >> shift) & 255), 0x80, 1) << shift;
}

TEST(DxtBlock, TransparencyAndAlphaBlocks) {
    uint32_t px[16];
    // Every pixel transparent: no points, endpoints 0 and 1, every index 3.
    Fill(px, 0x00123456);
    auto out = EncodeBlock(px, 12);
    EXPECT_EQ(U16(out.data()), 0);
    EXPECT_EQ(U16(out.data() + 2), 1);
    EXPECT_EQ(U32(out.data() + 4), 0xFFFFFFFFu);

    // Half transparent: the opaque half keeps a three-colour block, the rest index 3.
    for (int k = 0; k < 16; ++k) px[k] = k < 8 ? 0xFF00FF00 : 0x00000000;
    out = EncodeBlock(px, 12);
    EXPECT_LE(U16(out.data()), U16(out.data() + 2));
    EXPECT_EQ(U32(out.data() + 4) >> 16, 0xFFFFu);
    for (int k = 0; k < 8; ++k) EXPECT_NE((U32(out.data() + 4) >> (2 * k)) & 3, 3u) << k;

    // Interpolated alpha: all opaque, all clear, and 0/255 only.
    struct Case {
        uint32_t a, b;
        uint8_t alpha0, alpha1;
    } cases[] = {{0xFF, 0xFF, 254, 255}, {0x00, 0x00, 0, 1}};
    for (const Case& k : cases) {
        for (int i = 0; i < 16; ++i) px[i] = (i % 2 ? k.b : k.a) << 24 | 0x404040;
        out = EncodeBlock(px, 15);
        EXPECT_EQ(out[0], k.alpha0);
        EXPECT_EQ(out[1], k.alpha1);
        uint8_t fill = k.a == 0xFF ? 0x49 : 0x00;  // index 1 in every 3-bit field
        for (int i = 2; i < 8; ++i) EXPECT_EQ(out[i], i % 3 == 2 ? fill : k.a == 0xFF ? (i % 3 == 0 ? 0x92 : 0x24) : 0) << i;
    }
    for (int i = 0; i < 16; ++i) px[i] = (i % 2 ? 0xFFu : 0u) << 24;
    out = EncodeBlock(px, 15);
    EXPECT_EQ(out[0] == 255 ? out[1] : out[0], 0);
    EXPECT_EQ(out[0] == 255 ? out[0] : out[1], 255);
    EXPECT_GT(out[0], out[1]);  // eight-value palette

    // Explicit alpha: 128 of 255 gives 8; a source without alpha gives 0xFF bytes.
    Fill(px, 0x80FFFFFF);
    out = EncodeBlock(px, 14);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 0x88) << i;
    uint32_t rgb[16];
    Fill(rgb, 0x00FFFFFF);
    std::vector<uint8_t> b3(16), b5(16);
    ASSERT_EQ(TTDxtEncodeRect(b3.data(), 14, 0, 4, 4, rgb, 30, 0, 0.0f, 0), 0);
    ASSERT_EQ(TTDxtEncodeRect(b5.data(), 15, 0, 4, 4, rgb, 30, 0, 0.0f, 0), 0);
    EXPECT_EQ(std::vector<uint8_t>(b3.begin(), b3.begin() + 8), std::vector<uint8_t>(8, 0xFF));
    EXPECT_EQ(std::vector<uint8_t>(b5.begin(), b5.begin() + 8),
              (std::vector<uint8_t>{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Premultiplied: alpha 0 colour takes part as black.
    for (int i = 0; i < 16; ++i) px[i] = i < 8 ? 0x00FFFFFF : 0xFF000000;
    out = EncodeBlock(px, 15, 1);
    EXPECT_EQ(U16(out.data() + 8), 0);
}

TEST(DxtBlock, TwoColoursAndFourColourOnly) {
    // Two representable colours come back exactly; the rectangle entry always uses four colours.
    uint32_t px[16];
    for (int i = 0; i < 16; ++i) px[i] = i % 3 ? 0xFFFF0000 : 0xFF0000FF;
    auto out = EncodeBlock(px, 12);
    EXPECT_GT(U16(out.data()), U16(out.data() + 2));
    uint16_t colours[2] = {U16(out.data()), U16(out.data() + 2)};
    uint32_t palette[4];
    TTDxtDecodeColorBlock(colours, palette);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(palette[(U32(out.data() + 4) >> (2 * i)) & 3], px[i]) << i;

    // The fit itself, without fourColorOnly, keeps the three-colour rounding first.
    TTDxtColorBlock b{};
    b.count = 16;
    b.modeIn = 4;
    b.weights[0] = 0.3086, b.weights[1] = 0.6094, b.weights[2] = 0.0820;
    for (int i = 0; i < 16; ++i) {
        b.points[i][0] = i % 3 ? 1.0 : 0.0;
        b.points[i][2] = i % 3 ? 0.0 : 1.0;
        b.pixelMap[i] = i;
    }
    TTDxtFitColorBlock(&b, 0);
    EXPECT_EQ(b.modeOut, 3);
    uint8_t bytes[8];
    TTDxtWriteColorBlock(bytes, &b);
    EXPECT_LE(U16(bytes), U16(bytes + 2));

    // Same block twice gives the same bytes, whatever was encoded between.
    TTDxtColorBlock again = b;
    TTDxtColorBlock other = b;
    other.points[0][1] = 0.5;
    TTDxtFitColorBlock(&other, 0);
    TTDxtFitColorBlock(&again, 0);
    EXPECT_EQ(0, std::memcmp(again.endpoints, b.endpoints, sizeof b.endpoints));
    EXPECT_EQ(0, std::memcmp(again.indices, b.indices, sizeof b.indices));
}

// The interpolated alpha block: the fit is made before rounding, so a block may
// come out a little worse than a plain min/max ramp, but never by much and
// not over many blocks.
TEST(DxtBlock, AlphaRoundTripBeatsAPlainRamp) {
    auto palette = [](int a0, int a1, int (&p)[8]) {
        p[0] = a0, p[1] = a1;
        if (a0 > a1) {
            for (int i = 2; i < 8; ++i) p[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
        } else {
            for (int i = 2; i < 6; ++i) p[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
            p[6] = 0, p[7] = 255;
        }
    };
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    double total = 0, refTotal = 0;
    for (int trial = 0; trial < 300; ++trial) {
        uint32_t px[16];
        int lo = static_cast<int>(next() % 256), span = static_cast<int>(next() % 256);
        for (uint32_t& p : px) {
            int a = lo + static_cast<int>(next() % static_cast<uint32_t>(span + 1));
            if (trial % 3 == 0 && next() % 4 == 0) a = next() % 2 ? 255 : 0;
            p = static_cast<uint32_t>(std::min(a, 255)) << 24 | 0x202020;
        }
        auto out = EncodeBlock(px, 15);
        int p[8];
        palette(out[0], out[1], p);
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(out[2 + i]) << (8 * i);
        int amin = 255, amax = 0;
        for (uint32_t v : px) amin = std::min(amin, static_cast<int>(v >> 24)), amax = std::max(amax, static_cast<int>(v >> 24));
        int ref[8];
        palette(amax, amin, ref);
        if (amax == amin) ref[2] = ref[0];
        double err = 0, refErr = 0;
        for (int k = 0; k < 16; ++k) {
            int a = static_cast<int>(px[k] >> 24), got = p[(bits >> (3 * k)) & 7];
            err += (got - a) * (got - a);
            int best = 1 << 20;
            for (int r : ref) best = std::min(best, (r - a) * (r - a));
            refErr += best;
        }
        EXPECT_LE(err, refErr * 1.15 + 4) << "trial " << trial;
        total += err, refTotal += refErr;
    }
    EXPECT_LT(total, refTotal);
}

// Repeated blocks reuse earlier fits: a block that differs from the one
// before it in any single input must still get its own result.
TEST(DxtBlock, RepeatedBlocksKeepTheirOwnFit) {
    TTDxtColorBlock base{};
    base.count = 16;
    base.modeIn = 4;
    base.weights[0] = 0.3086, base.weights[1] = 0.6094, base.weights[2] = 0.0820;
    for (int i = 0; i < 16; ++i) {
        base.points[i][0] = (i % 4) / 3.0;
        base.points[i][1] = (i / 4) / 6.0;
        base.points[i][2] = 0.25;
        base.pixelMap[i] = i;
    }
    // The last point black: a stored copy that ignored the count would look
    // the same with it or without it.
    base.points[15][0] = base.points[15][1] = base.points[15][2] = 0.0;
    // Each case changes the second block (and its fourColorOnly flag) from the first.
    struct Case {
        const char* what;
        bool twoColours;
        void (*change)(TTDxtColorBlock&, int&);
    } cases[] = {
        {"last point", false, [](TTDxtColorBlock& b, int&) { b.points[15][1] = 1.0; }},
        {"count", false, [](TTDxtColorBlock& b, int&) { b.count = 15; }},
        {"weight", false, [](TTDxtColorBlock& b, int&) { b.weights[1] = 0.0; }},
        {"modeIn", false, [](TTDxtColorBlock& b, int&) { b.modeIn = 3; }},
        {"fourColorOnly", true, [](TTDxtColorBlock&, int& four) { four = 0; }},
    };
    // Results compared over the 15 points every case has, so that a shorter
    // block handed a longer one's result cannot differ by length alone.
    auto fit = [](TTDxtColorBlock b, int four) {
        TTDxtFitColorBlock(&b, four);
        std::vector<int> r{b.modeOut};
        r.insert(r.end(), b.endpoints, b.endpoints + 6);
        r.insert(r.end(), b.indices, b.indices + 15);
        return r;
    };
    for (const Case& c : cases) {
        TTDxtColorBlock x = base;
        if (c.twoColours)
            for (int i = 0; i < 16; ++i) x.points[i][0] = i % 2, x.points[i][1] = x.points[i][2] = 0;
        TTDxtColorBlock y = x;
        int fourX = 1, fourY = 1;
        c.change(y, fourY);
        auto rx = fit(x, fourX), ry = fit(y, fourY);
        EXPECT_NE(rx, ry) << c.what << ": fixture must give different fits";
        EXPECT_EQ(fit(x, fourX), rx) << c.what;
        EXPECT_EQ(fit(y, fourY), ry) << c.what;
    }

    // Alpha: a changed value or a shorter list after the same leading values.
    TTDxtAlphaBlock a{};
    a.count = 16;
    for (int i = 0; i < 16; ++i) a.values[i] = i < 15 ? 0.05f * static_cast<float>(i + 1) : 0.0f;
    TTDxtAlphaBlock changed = a, shorter = a;
    changed.values[15] = 1.0f;
    shorter.count = 15;
    auto fitAlpha = [](TTDxtAlphaBlock b) {
        TTDxtFitAlphaBlock(&b);
        std::vector<int> r{b.modeOut, b.alpha0, b.alpha1};
        r.insert(r.end(), b.indices, b.indices + 15);
        return r;
    };
    auto ra = fitAlpha(a);
    for (const TTDxtAlphaBlock& y : {changed, shorter}) {
        auto ry = fitAlpha(y);
        EXPECT_NE(ry, ra);
        EXPECT_EQ(fitAlpha(a), ra);
        EXPECT_EQ(fitAlpha(y), ry);
    }
}
