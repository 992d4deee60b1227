#include <gtest/gtest.h>

#include <vector>

#include "load/tt_load_api.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Dither : public ::testing::Test {
protected:
    void SetUp() override {
        TTConvertSettings* s = TTGetWorkingSettings();
        savedMode = s->textureMode;
        savedType = *TTWorkingOutputType();
    }
    void TearDown() override {
        TTGetWorkingSettings()->textureMode = savedMode;
        *TTWorkingOutputType() = savedType;
    }
    // Dithers a w x h level of the given texels (blue, green, red, alpha) for mode and
    // the pixel format being written.
    static Bytes Run(int mode, int format, int w, int h, Bytes texels, int alphaDither) {
        TTGetWorkingSettings()->textureMode = mode;
        *TTWorkingOutputType() = 0x0100u | static_cast<uint32_t>(format);
        TTTexelLevel level{w, h, texels.data()};
        TTDitherLevel(&level, alphaDither);
        return texels;
    }
    static Bytes Flat(int n, Bytes texel) {
        Bytes all;
        for (int i = 0; i < n; ++i) all.insert(all.end(), texel.begin(), texel.end());
        return all;
    }
    int savedMode = 0;
    uint32_t savedType = 0;
};

TEST_F(Dither, ErrorsSpreadRightAndDownPerChannel) {
    // RGB565 at 0x86: red and blue errors +2, +3, then 0x88 overshoots to 0x8C (-4) and
    // pulls the last texel back; green (6 bits) is exact.
    Bytes out = Run(0, 1, 2, 2, Flat(4, {0x86, 0x86, 0x86, 255}), 1);
    EXPECT_EQ(out, (Bytes{0x86, 0x86, 0x86, 255, 0x87, 0x86, 0x87, 255, 0x88, 0x86, 0x88, 255, 0x86, 0x86, 0x86, 255}));
}

TEST_F(Dither, ReconstructionValuesAndThinLevelsStay) {
    struct Case {
        const char* name;
        int mode, format, w, h;
        Bytes texel;
    };
    const Case cases[] = {
        {"exact_555", 0, 0, 4, 4, {0x84, 0x84, 0x84, 77}},
        {"exact_4444_high", 0, 2, 4, 4, {0x8C, 0x8C, 0x8C, 0x8C}},
        {"exact_4444_low", 28, 4, 4, 4, {0x44, 0x44, 0x44, 0x44}},
        {"one_row", 0, 1, 8, 1, {0x81, 0x81, 0x81, 0x81}},
        {"one_column", 0, 1, 1, 8, {0x81, 0x81, 0x81, 0x81}},
        {"eight_bit_format", 28, 6, 4, 4, {0x81, 0x81, 0x81, 0x81}},
    };
    for (const Case& c : cases) {
        Bytes in = Flat(c.w * c.h, c.texel);
        EXPECT_EQ(Run(c.mode, c.format, c.w, c.h, in, 1), in) << c.name;
    }
}

TEST_F(Dither, KeepsTheAverageColour) {
    // 5-bit channels of a flat 0x86 (reconstruction 0x84) average back to 0x86.
    Bytes out = Run(28, 3, 16, 16, Flat(256, {0x86, 0x86, 0x86, 255}), 1);  // Xbox XRGB1555
    double sum = 0;
    for (int i = 0; i < 256; ++i) sum += (out[size_t(4 * i)] & 0xF8) | 4;
    EXPECT_NEAR(sum / 256, 0x86, 0.75);
}

TEST_F(Dither, AlphaRules) {
    // GameCube format 5, alpha 200: 3-bit alpha (level 5 = 191, error 9, 3 to the right).
    Bytes in = {0x44, 0x44, 0x44, 200, 0x44, 0x44, 0x44, 100, 0x44, 0x44, 0x44, 100, 0x44, 0x44, 0x44, 100};
    Bytes out = Run(21, 5, 2, 2, in, 1);
    EXPECT_EQ(out[3], 200);
    EXPECT_EQ(out[7], 103);
    // Without alpha dithering every alpha stays as stored.
    out = Run(21, 5, 2, 2, in, 0);
    EXPECT_EQ((Bytes{out[3], out[7], out[11], out[15]}), (Bytes{200, 100, 100, 100}));
    // Formats whose alpha is never dithered.
    Bytes a = Flat(4, {0x84, 0x84, 0x84, 0x81});
    for (int format : {2, 19}) EXPECT_EQ(Run(28, format, 2, 2, a, 1), a) << format;
}

}  // namespace
