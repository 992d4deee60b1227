#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "load/tt_load_api.h"
#include "support/tt_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Encodes rows of `components` samples at quality 100, without subsampling;
// four components are CMYK, stored as `space` (CMYK or YCCK) with the Adobe
// marker libjpeg writes for them.
Bytes MakeJpeg(int w, int h, int components, const Bytes& samples, J_COLOR_SPACE space = JCS_CMYK) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (components == 4) jpeg_set_colorspace(&info, space);
    jpeg_set_quality(&info, 100, TRUE);
    // No chroma subsampling, so colour edges on block borders stay sharp.
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * w * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

class LoadJpeg : public ::testing::Test {
protected:
    void SetUp() override { dir = tttest::ScratchDir("load_jpeg"); }
    void TearDown() override { TTFree(level.texels); }
    int Load(const std::string& name, const Bytes& bytes) {
        TTFree(level.texels);
        level = {};
        tttest::WriteFile(dir / name, bytes);
        PVR_Input input{};
        int rc = TTLoadTexelsOfKind(&input, TT_KIND_JPG, (dir / name).c_str());
        level = input.levels[0];
        return rc;
    }
    tttest::Captured captured;
    std::filesystem::path dir;
    TTTexelLevel level{};
};

TEST_F(LoadJpeg, ColourAndGreyWithinDecoderTolerance) {
    // Left half (200, 40, 10), right half (10, 90, 220): blocks of 8 keep edges clean.
    Bytes rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            Bytes p = x < 8 ? Bytes{200, 40, 10} : Bytes{10, 90, 220};
            rgb.insert(rgb.end(), p.begin(), p.end());
        }
    ASSERT_EQ(Load("rgb.jpg", MakeJpeg(16, 8, 3, rgb)), 0);
    ASSERT_EQ(level.width, 16);
    ASSERT_EQ(level.height, 8);
    for (int i = 0; i < 16 * 8; ++i) {
        const uint8_t* t = level.texels + 4 * i;
        const uint8_t* s = rgb.data() + 3 * i;
        EXPECT_NEAR(t[2], s[0], 6) << i;
        EXPECT_NEAR(t[1], s[1], 6) << i;
        EXPECT_NEAR(t[0], s[2], 6) << i;
        EXPECT_EQ(t[3], 255);
    }
    Bytes grey(8 * 16);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(i < 64 ? 30 : 180);
    ASSERT_EQ(Load("grey.jpg", MakeJpeg(8, 16, 1, grey)), 0);
    for (int i = 0; i < 8 * 16; ++i) {
        const uint8_t* t = level.texels + 4 * i;
        EXPECT_EQ(t[0], t[1]);
        EXPECT_EQ(t[1], t[2]);
        EXPECT_NEAR(t[0], grey[size_t(i)], 3) << i;
    }
    FILE* f = TTFileOpen((dir / "grey.jpg").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    int32_t w = 0, h = 0, bits = 0;
    EXPECT_EQ(TTGetJpegSize(f, &w, &h, &bits), 0);
    TTFileClose(f);
    EXPECT_EQ((std::vector<int32_t>{w, h, bits}), (std::vector<int32_t>{8, 16, 32}));
}

// CMYK and YCCK pictures become their RGB colours. With the Adobe marker the
// stored inks are inverted: 255 means no ink.
TEST_F(LoadJpeg, CmykAndYcckBecomeRgb) {
    struct Colour {
        Bytes inks;  // as stored: C, M, Y, K (inverted)
        Bytes rgb;
    };
    const Colour colours[] = {
        {{255, 255, 255, 128}, {128, 128, 128}},  // half black
        {{0, 255, 255, 255}, {0, 255, 255}},      // full cyan
        {{255, 128, 0, 255}, {255, 128, 0}},      // half magenta, full yellow
        {{255, 255, 255, 255}, {255, 255, 255}},  // no ink
    };
    for (J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
        for (const Colour& c : colours) {
            SCOPED_TRACE(testing::Message() << "space " << space << " rgb " << int(c.rgb[0]) << "," << int(c.rgb[1])
                                            << "," << int(c.rgb[2]));
            Bytes samples;
            for (int i = 0; i < 64; ++i) samples.insert(samples.end(), c.inks.begin(), c.inks.end());
            ASSERT_EQ(Load("cmyk.jpg", MakeJpeg(8, 8, 4, samples, space)), 0);
            for (int i = 0; i < 64; ++i) {
                const uint8_t* t = level.texels + 4 * i;
                EXPECT_NEAR(t[2], c.rgb[0], 3) << i;
                EXPECT_NEAR(t[1], c.rgb[1], 3) << i;
                EXPECT_NEAR(t[0], c.rgb[2], 3) << i;
                EXPECT_EQ(t[3], 255);
            }
        }
    }
}

TEST_F(LoadJpeg, CutFileKeepsItsRowsAndSaysHowManyAreMissing) {
    // Busy grey rows, so every block row costs about the same bytes.
    Bytes grey(16 * 64);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t((i * 37 + i / 16 * 11) % 251);
    Bytes whole = MakeJpeg(16, 64, 1, grey);
    ASSERT_EQ(Load("whole.jpg", whole), 0);
    EXPECT_TRUE(captured.warnings.empty()) << captured.All();

    Bytes cut(whole.begin(), whole.begin() + long(whole.size() / 2));
    ASSERT_EQ(Load("cut.jpg", cut), 0);  // the decoder's picture is kept
    ASSERT_EQ(captured.warnings.size(), 1u) << captured.All();
    const std::string& text = captured.warnings[0];
    const std::string head = "warning : truncated JPEG \"" + (dir / "cut.jpg").string() + "\" (Premature end of JPEG file): ";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    int missing = -1, height = -1;
    ASSERT_EQ(std::sscanf(text.c_str() + head.size(), "%d of %d rows missing", &missing, &height), 2) << text;
    EXPECT_EQ(height, 64);
    EXPECT_GE(missing, 16) << text;
    EXPECT_LE(missing, 48) << text;
    // The rows the data reached decode as the whole file does.
    for (int i = 0; i < 16 * (64 - missing); ++i) EXPECT_NEAR(level.texels[4 * i], grey[size_t(i)], 3) << i;
}

TEST_F(LoadJpeg, DamagedFilesComeBackAsCodes) {
    Bytes good = MakeJpeg(8, 8, 1, Bytes(64, 100));
    Bytes badPrecision = good;
    for (size_t i = 0; i + 4 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xC0) badPrecision[i + 4] = 7;  // sample precision
    struct Case {
        const char* name;
        Bytes file;
        int rc;
    };
    const Case cases[] = {
        {"not_jpeg", Bytes(100, 'x'), TT_ERR_READ},
        {"header_cut", Bytes(good.begin(), good.begin() + 20), TT_ERR_READ},
        {"bad_precision", badPrecision, TT_ERR_READ},
        {"too_wide", MakeJpeg(5000, 1, 1, Bytes(5000, 1)), TT_ERR_CONTENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(std::string(c.name) + ".jpg", c.file), c.rc) << c.name;
        EXPECT_EQ(level.texels, nullptr) << c.name;
    }
    // Data cut mid-scan is a libjpeg warning: the picture loads, padded.
    Bytes noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 37 % 251);
    Bytes big = MakeJpeg(64, 64, 1, noise);
    EXPECT_EQ(Load("scan_cut.jpg", Bytes(big.begin(), big.end() - 200)), 0);
    EXPECT_EQ(level.width, 64);
}

}  // namespace
