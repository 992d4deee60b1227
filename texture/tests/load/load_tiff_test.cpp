#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "load/tt_load_api.h"
#include "support/tt_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Page {
    int w, h, samples;  // 3 RGB, 4 RGBA
    Bytes pixels;       // rows top first
    uint16_t alphaKind = EXTRASAMPLE_ASSOCALPHA;
};

void WriteTiff(const std::string& path, const std::vector<Page>& pages) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    for (const Page& p : pages) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(p.w));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(p.h));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(p.samples));
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
        if (p.samples == 4) {
            // Associated alpha comes back as stored; libtiff would premultiply unassociated alpha.
            uint16_t extra = p.alphaKind;
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        }
        for (int y = 0; y < p.h; ++y)
            TIFFWriteScanline(t, const_cast<uint8_t*>(p.pixels.data() + size_t(y) * p.w * p.samples), uint32_t(y), 0);
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
}

// RGB page of w x h whose pixel i is (base + i, base + 2i, base + 3i).
Page Rgb(int w, int h, int base) {
    Page p{w, h, 3, {}};
    for (int i = 0; i < w * h; ++i) p.pixels.insert(p.pixels.end(), {uint8_t(base + i), uint8_t(base + 2 * i), uint8_t(base + 3 * i)});
    return p;
}
Bytes Texel(int base, int i) { return {uint8_t(base + 3 * i), uint8_t(base + 2 * i), uint8_t(base + i), 255}; }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class LoadTiff : public ::testing::Test {
protected:
    void SetUp() override {
        TTGetWorkingSettings()->readAlpha = 0;
        dir = tttest::ScratchDir("load_tiff");
    }
    void TearDown() override { TTFree(level.texels); }
    int Load(const std::string& name) {
        TTFree(level.texels);
        level = {};
        PVR_Input input{};
        int rc = TTLoadTexelsOfKind(&input, TT_KIND_TIF, (dir / name).c_str());
        level = input.levels[0];
        return rc;
    }
    Bytes Texels() const {
        return level.texels ? Bytes(level.texels, level.texels + size_t(level.width) * level.height * 4) : Bytes{};
    }
    tttest::Captured captured;
    std::filesystem::path dir;
    TTTexelLevel level{};
};

TEST_F(LoadTiff, LastPageWinsInsideTheFirstPageSize) {
    struct Case {
        const char* name;
        std::vector<Page> pages;
        Bytes texels;
    };
    const Case cases[] = {
        {"one_page", {Rgb(2, 2, 10)}, Cat({Texel(10, 0), Texel(10, 1), Texel(10, 2), Texel(10, 3)})},
        {"two_pages", {Rgb(2, 2, 10), Rgb(2, 2, 100)},
         Cat({Texel(100, 0), Texel(100, 1), Texel(100, 2), Texel(100, 3)})},
        // A larger second page is clipped to its top-left 2x2: pixels 0, 1, 4, 5 of a 4-wide page.
        {"larger_second", {Rgb(2, 2, 10), Rgb(4, 3, 100)},
         Cat({Texel(100, 0), Texel(100, 1), Texel(100, 4), Texel(100, 5)})},
        // A smaller second page overwrites only what it covers.
        {"smaller_second", {Rgb(2, 2, 10), Rgb(1, 1, 100)},
         Cat({Texel(100, 0), Texel(10, 1), Texel(10, 2), Texel(10, 3)})},
        {"rgba", {{1, 1, 4, {10, 20, 30, 40}, EXTRASAMPLE_UNASSALPHA}}, {30, 20, 10, 40}},
    };
    for (const Case& c : cases) {
        std::string path = (dir / (std::string(c.name) + ".tif")).string();
        WriteTiff(path, c.pages);
        ASSERT_EQ(Load(std::string(c.name) + ".tif"), 0) << c.name;
        EXPECT_EQ(level.width, c.pages[0].w) << c.name;
        EXPECT_EQ(level.height, c.pages[0].h) << c.name;
        EXPECT_EQ(Texels(), c.texels) << c.name;
    }
    EXPECT_EQ(TTGetWorkingSettings()->readAlpha, 0);
}

// Unassociated alpha keeps colour and alpha as stored (libtiff's RGBA reader
// would premultiply the colour); associated alpha is made straight.
TEST_F(LoadTiff, AlphaOfEitherKindComesBackStraight) {
    struct Case {
        uint16_t kind;
        Bytes stored, texels;
    } cases[] = {
        {EXTRASAMPLE_UNASSALPHA,
         {200, 100, 50, 64, 10, 20, 30, 0, 255, 255, 255, 255, 7, 8, 9, 128},
         {50, 100, 200, 64, 30, 20, 10, 0, 255, 255, 255, 255, 9, 8, 7, 128}},
        // White at alpha 32 is stored as 32, 32, 32.
        {EXTRASAMPLE_ASSOCALPHA,
         {32, 32, 32, 32, 0, 0, 0, 0, 64, 16, 0, 128, 100, 50, 25, 200},
         {255, 255, 255, 32, 0, 0, 0, 0, 0, 32, 128, 128, 32, 64, 128, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WriteTiff((dir / "alpha.tif").string(), {Page{2, 2, 4, c.stored, c.kind}});
        ASSERT_EQ(Load("alpha.tif"), 0);
        EXPECT_EQ(Texels(), c.texels);
    }
}

// One 16 x 16 page with unassociated alpha in the layout asked for; channel
// values v are stored as v (8 bits) or v * 257 (16 bits).
struct Layout {
    const char* name;
    int bits;
    bool planar;
    int tile;  // side of the square tiles; 0: strips of 4 rows
    bool grey;
    uint16_t alphaKind = EXTRASAMPLE_UNASSALPHA;
};

// Red, green, blue, alpha of pixel i; every fourth pixel is clear, with colour under it.
Bytes Stored(int i) {
    return {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i % 4 ? i * 3 % 256 : 0)};
}

// Straight colour of pixel i for associated alpha: alpha from 40 up, every
// fourth pixel clear (and so black once premultiplied).
Bytes Straight(int i) {
    return {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i % 4 ? 40 + i * 5 % 216 : 0)};
}

void WriteLayout(const std::string& path, const Layout& l) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    const int channels = l.grey ? 2 : 4, bytes = l.bits / 8;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(16));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(16));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(l.bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(l.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(l.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    uint16_t extra = l.alphaKind;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    if (l.tile) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(l.tile));
        TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(l.tile));
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(4));
    }
    // Sample c of pixel i: grey pictures store green as the grey and the alpha after it.
    // Associated alpha stores each colour times alpha, rounded at the sample's depth.
    const bool associated = l.alphaKind == EXTRASAMPLE_ASSOCALPHA;
    const int top = bytes == 1 ? 255 : 65535;
    auto sample = [&](int i, int c) {
        const size_t k = size_t(l.grey ? (c ? 3 : 1) : c);
        if (!associated) return Stored(i)[k] * (top / 255);
        const Bytes v = Straight(i);
        const int alpha = v[3] * (top / 255);
        return k == 3 ? alpha : int((int64_t(v[k]) * (top / 255) * alpha + top / 2) / top);
    };
    auto put = [&](Bytes& out, int value) {
        if (bytes == 1) out.push_back(uint8_t(value));
        else out.insert(out.end(), {uint8_t(value), uint8_t(value >> 8)});
    };
    const int planes = l.planar ? channels : 1, perPixel = l.planar ? 1 : channels;
    for (int plane = 0; plane < planes; ++plane) {
        // Rows of the tile's width: a tile wider than the picture is padded.
        const int across = l.tile ? l.tile : 16, down = l.tile ? l.tile : 16;
        Bytes data;
        for (int y = 0; y < down; ++y)
            for (int x = 0; x < across; ++x)
                for (int c = 0; c < perPixel; ++c) put(data, x < 16 && y < 16 ? sample(y * 16 + x, l.planar ? plane : c) : 0x55);
        if (l.tile) {
            ASSERT_GE(TIFFWriteTile(t, data.data(), 0, 0, 0, uint16_t(plane)), 0) << l.name;
        } else {
            const size_t row = size_t(16) * perPixel * bytes;
            for (int y = 0; y < 16; ++y)
                ASSERT_EQ(TIFFWriteScanline(t, data.data() + row * y, uint32_t(y), uint16_t(plane)), 1) << l.name;
        }
    }
    TIFFWriteDirectory(t);
    TIFFClose(t);
}

TEST_F(LoadTiff, UnassociatedAlphaAsStoredInEveryLayout) {
    const Layout layouts[] = {
        {"8-bit strips", 8, false, 0, false},       {"8-bit tiles", 8, false, 16, false},
        {"8-bit planar strips", 8, true, 0, false}, {"8-bit planar tiles", 8, true, 16, false},
        {"16-bit strips", 16, false, 0, false},     {"16-bit planar tiles", 16, true, 16, false},
        {"8-bit grey", 8, false, 0, true},          {"16-bit grey tiles", 16, false, 16, true},
        {"16-bit grey in a larger tile", 16, false, 32, true},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        WriteLayout((dir / "layout.tif").string(), l);
        const int rc = Load("layout.tif");
        EXPECT_EQ(rc, 0) << captured.All();
        if (rc || level.width != 16) continue;
        int wrong = 0;
        for (int i = 0; i < 256; ++i) {
            Bytes s = Stored(i);
            const uint8_t* t = level.texels + 4 * i;
            Bytes want = l.grey ? Bytes{s[1], s[1], s[1], s[3]} : Bytes{s[2], s[1], s[0], s[3]};
            wrong += Bytes(t, t + 4) != want;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Premultiplied colour comes back straight, within what the stored rounding
// leaves at the pixel's alpha; clear pixels stay black.
TEST_F(LoadTiff, AssociatedAlphaComesBackStraightInEveryLayout) {
    const Layout layouts[] = {
        {"8-bit strips", 8, false, 0, false, EXTRASAMPLE_ASSOCALPHA},
        {"8-bit tiles", 8, false, 16, false, EXTRASAMPLE_ASSOCALPHA},
        {"8-bit planar tiles", 8, true, 16, false, EXTRASAMPLE_ASSOCALPHA},
        {"16-bit strips", 16, false, 0, false, EXTRASAMPLE_ASSOCALPHA},
        {"16-bit planar tiles", 16, true, 16, false, EXTRASAMPLE_ASSOCALPHA},
        {"16-bit grey tiles", 16, false, 16, true, EXTRASAMPLE_ASSOCALPHA},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        WriteLayout((dir / "layout.tif").string(), l);
        const int rc = Load("layout.tif");
        EXPECT_EQ(rc, 0) << captured.All();
        if (rc || level.width != 16) continue;
        int wrong = 0;
        for (int i = 0; i < 256; ++i) {
            const Bytes s = Straight(i);
            const uint8_t* t = level.texels + 4 * i;
            const Bytes want = l.grey ? Bytes{s[1], s[1], s[1], s[3]} : Bytes{s[2], s[1], s[0], s[3]};
            // Half a stored step (a whole one at 16 bits, whose low byte is dropped) grows by 255 / alpha.
            const int slack = s[3] ? 255 / s[3] + 1 : 0;
            for (int c = 0; c < 4; ++c) wrong += std::abs(t[c] - (s[3] || c == 3 ? want[c] : 0)) > (c == 3 ? 0 : slack);
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A real picture with soft edges (assimp-testmodels), written premultiplied by
// ImageMagick in strips, in tiles and at 16 bits, loads as the straight colour
// ImageMagick reads back from the same file.
TEST_F(LoadTiff, ImageMagickPremultipliedFilesLoadAsItReadsThem) {
    const std::string picture = "/usr/share/assimp/models/Collada/teapots_reference.png";
    ASSERT_TRUE(std::filesystem::exists(picture)) << "assimp-testmodels holds the picture; ./test.sh installs it";
    const struct {
        const char *name, *options;
    } variants[] = {{"strips.tif", ""},
                    {"tiles.tif", "-define tiff:tile-geometry=64x64"},
                    {"deep.tif", "-depth 16"}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        const std::string file = (dir / v.name).string(), rgba = (dir / "straight.rgba").string();
        const std::string command = "convert '" + picture + "' -type TrueColorAlpha -define tiff:alpha=associated " +
                                    v.options + " '" + file + "' && convert '" + file + "' -depth 8 rgba:'" + rgba + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "ImageMagick makes the files; ./test.sh installs it";
        ASSERT_EQ(Load(v.name), 0) << captured.All();
        const Bytes straight = tttest::ReadFile(rgba);
        ASSERT_EQ(straight.size(), size_t(level.width) * level.height * 4);
        int far = 0, compared = 0;
        double squares = 0;
        for (size_t i = 0; i < straight.size(); i += 4) {
            const uint8_t* t = level.texels + i;
            const int alpha = straight[i + 3];
            far += t[3] != alpha;
            if (alpha == 0) continue;
            const int slack = 255 / alpha + 1;  // the 8-bit premultiplied value's rounding, grown by 1 / alpha
            for (int c = 0; c < 3; ++c) {
                const int d = t[2 - c] - straight[i + c];
                far += std::abs(d) > slack;
                if (alpha >= 32) squares += d * d, ++compared;
            }
        }
        EXPECT_EQ(far, 0);
        ASSERT_GT(compared, 0);
        EXPECT_LT(std::sqrt(squares / compared), 1.0);
    }
}

TEST_F(LoadTiff, BadFiles) {
    WriteTiff((dir / "good.tif").string(), {Rgb(8, 8, 10)});
    Bytes good = tttest::ReadFile(dir / "good.tif");
    tttest::WriteFile(dir / "garbage.tif", Bytes(64, 'x'));
    tttest::WriteFile(dir / "cut.tif", Bytes(good.begin(), good.begin() + 60));
    WriteTiff((dir / "huge.tif").string(), {Rgb(5000, 1, 0)});
    EXPECT_EQ(Load("garbage.tif"), TT_ERR_OPEN);
    EXPECT_NE(Load("cut.tif"), 0);
    EXPECT_EQ(level.texels, nullptr);
    EXPECT_EQ(Load("huge.tif"), TT_ERR_CONTENT);
    EXPECT_EQ(Load("missing.tif"), TT_ERR_OPEN);
}

}  // namespace
