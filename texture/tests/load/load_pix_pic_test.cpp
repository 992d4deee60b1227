#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "load/tt_load_api.h"
#include "support/tt_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes PixHeader(int w, int h, int depth) {
    return {uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h), 0, 0, 0, 0, 0, uint8_t(depth)};
}

Bytes PicHeader(int w, int h) {
    Bytes b(104, 0);
    b[0] = 0x53, b[1] = 0x80, b[2] = 0xF6, b[3] = 0x34;
    b[92] = uint8_t(w >> 8), b[93] = uint8_t(w), b[94] = uint8_t(h >> 8), b[95] = uint8_t(h);
    return b;
}

class LoadRuns : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("load_runs");
        TTGetWorkingSettings()->maskPath[0] = 0;
        TTGetWorkingSettings()->readAlpha = 0;
    }
    void TearDown() override {
        TTGetWorkingSettings()->maskPath[0] = 0;
        TTFree(level.texels);
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        tttest::WriteFile(dir / name, bytes);
        return (dir / name).string();
    }
    int Load(int kind, const std::string& name, const Bytes& bytes) {
        TTFree(level.texels);
        level = {};
        PVR_Input input{};
        int rc = TTLoadTexelsOfKind(&input, kind, Write(name, bytes).c_str());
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

TEST_F(LoadRuns, PixRunsWithAndWithoutMask) {
    // A zero-count run is skipped; a run of 3 fills the rest of a 2x2 image.
    const Bytes image = Cat({PixHeader(2, 2, 24), {1, 10, 20, 30, 0, 99, 99, 99, 3, 40, 50, 60}});
    ASSERT_EQ(Load(TT_KIND_PIX, "a.pix", image), 0);
    EXPECT_EQ(Texels(), (Bytes{10, 20, 30, 255, 40, 50, 60, 255, 40, 50, 60, 255, 40, 50, 60, 255}));
    EXPECT_EQ(TTGetWorkingSettings()->readAlpha, 0);

    struct Case {
        const char* name;
        Bytes mask;
        Bytes alphas;
        int readAlpha;
    };
    const Case cases[] = {
        {"mask8", Cat({PixHeader(2, 2, 8), {2, 0, 0, 7, 2, 200}}), {255, 255, 55, 55}, 1},
        {"mask24", Cat({PixHeader(2, 2, 24), {4, 30, 60, 90}}), {195, 195, 195, 195}, 1},
        // Runs that stop early leave the rest opaque.
        {"short_mask", Cat({PixHeader(2, 2, 8), {1, 100}}), {155, 255, 255, 255}, 1},
        {"mask16_ignored", Cat({PixHeader(2, 2, 16), {4, 0}}), {255, 255, 255, 255}, 0},
    };
    for (const Case& c : cases) {
        TTGetWorkingSettings()->readAlpha = 0;
        std::strcpy(TTGetWorkingSettings()->maskPath, Write(std::string(c.name) + ".pix", c.mask).c_str());
        ASSERT_EQ(Load(TT_KIND_PIX, "a.pix", image), 0) << c.name;
        Bytes t = Texels();
        EXPECT_EQ((Bytes{t[3], t[7], t[11], t[15]}), c.alphas) << c.name;
        EXPECT_EQ(TTGetWorkingSettings()->readAlpha, c.readAlpha) << c.name;
    }
    EXPECT_NE(captured.All().find("[MASKFILE (8 bit-mode)]"), std::string::npos);
}

TEST_F(LoadRuns, PixRefusals) {
    struct Case {
        const char* name;
        Bytes file;
        int rc;
    };
    const Case cases[] = {
        {"negative", Cat({PixHeader(0xFFFF, 1, 24), {1, 1, 2, 3}}), TT_ERR_CONTENT},
        {"zero", PixHeader(0, 1, 24), TT_ERR_CONTENT},
        {"short_header", Bytes(6, 0), TT_ERR_READ},
        {"runs_short", Cat({PixHeader(2, 2, 24), {3, 1, 2, 3}}), TT_ERR_READ},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(TT_KIND_PIX, std::string(c.name) + ".pix", c.file), c.rc) << c.name;
        EXPECT_EQ(level.texels, nullptr) << c.name;
    }
    EXPECT_NE(captured.All().find("illegal pix size."), std::string::npos);
}

TEST_F(LoadRuns, PicPacketsGiveExactTexels) {
    struct Case {
        const char* name;
        Bytes file;
        int32_t w, h;
        Bytes texels;
        int readAlpha;
    };
    // Mixed run 128 with count 0x0100: one pixel 256 times (16x16).
    Bytes all256;
    for (int i = 0; i < 256; ++i) all256.insert(all256.end(), {3, 2, 1, 255});
    const Case cases[] = {
        {"raw_rgb", Cat({PicHeader(2, 1), {0, 8, 0, 0xE0}, {1, 2, 3, 4, 5, 6}}), 2, 1,
         {3, 2, 1, 255, 6, 5, 4, 255}, 0},
        // RGB and alpha packets, raw; each row gives the RGB pixels, then the alphas.
        {"raw_rgb_alpha", Cat({PicHeader(1, 2), {1, 8, 0, 0xE0, 0, 8, 0, 0x10}, {1, 2, 3, 9, 4, 5, 6, 8}}), 1, 2,
         {3, 2, 1, 9, 6, 5, 4, 8}, 1},
        // A repeat of 3 runs from row 0 into row 1 of a 2x2 image, then one literal.
        {"mixed_across_rows", Cat({PicHeader(2, 2), {0, 8, 2, 0xE0}, {130, 1, 2, 3, 0, 7, 8, 9}}), 2, 2,
         {3, 2, 1, 255, 3, 2, 1, 255, 3, 2, 1, 255, 9, 8, 7, 255}, 0},
        {"mixed_long", Cat({PicHeader(16, 16), {0, 8, 2, 0xE0}, {128, 1, 0, 1, 2, 3}}), 16, 16, all256, 0},
    };
    for (const Case& c : cases) {
        TTGetWorkingSettings()->readAlpha = 0;
        ASSERT_EQ(Load(TT_KIND_PIC, std::string(c.name) + ".pic", c.file), 0) << c.name;
        EXPECT_EQ(level.width, c.w) << c.name;
        EXPECT_EQ(level.height, c.h) << c.name;
        EXPECT_EQ(Texels(), c.texels) << c.name;
        EXPECT_EQ(TTGetWorkingSettings()->readAlpha, c.readAlpha) << c.name;
    }
    EXPECT_EQ(captured.warnings.size(), 0u);

    // A file cut short keeps what it decoded and warns.
    ASSERT_EQ(Load(TT_KIND_PIC, "cut.pic", Cat({PicHeader(2, 1), {0, 8, 0, 0xE0}, {1, 2, 3, 4}})), 0);
    EXPECT_EQ(Texels(), (Bytes{3, 2, 1, 255, 0, 0, 0, 255}));
    EXPECT_NE(captured.All().find("bad size of PIC file"), std::string::npos);

    FILE* f = TTFileOpen(Write("bits.pic", Cat({PicHeader(3, 4), {1, 8, 0, 0xE0, 0, 8, 0, 0x10}})).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    int32_t w = 0, h = 0, bits = 0;
    EXPECT_EQ(TTReadPicHeader(f, &w, &h, &bits), 0);
    TTFileClose(f);
    EXPECT_EQ((std::vector<int32_t>{w, h, bits}), (std::vector<int32_t>{3, 4, 32}));
}

TEST_F(LoadRuns, PicRefusals) {
    struct Case {
        const char* name;
        Bytes file;
        int rc;
        const char* message;
    };
    const Case cases[] = {
        {"no_channel", Cat({PicHeader(1, 1), {0, 8, 0, 0x08}}), TT_ERR_CONTENT, "illegal channel code"},
        {"endless_chain", Cat({PicHeader(1, 1), Bytes(16, 0)}), TT_ERR_CONTENT, "illegal channel code"},
        {"five_packets", Cat({PicHeader(1, 1), {1, 8, 0, 0x80, 1, 8, 0, 0x40, 1, 8, 0, 0x20, 1, 8, 0, 0x10}}),
         TT_ERR_CONTENT, "illegal channel information"},
        {"pure_rle", Cat({PicHeader(1, 1), {0, 8, 1, 0xE0}}), TT_ERR_CONTENT, "illegal encode type"},
        {"no_packets", PicHeader(1, 1), TT_ERR_READ, "cannot load channel infomation"},
        {"short_header", Bytes(50, 0), TT_ERR_READ, ""},
        {"zero_size", Cat({PicHeader(0, 1), {0, 8, 0, 0xE0}}), TT_ERR_CONTENT, ""},
        {"too_tall", Cat({PicHeader(1, 5000), {0, 8, 0, 0xE0}}), TT_ERR_CONTENT, ""},
    };
    for (const Case& c : cases) {
        captured.errors.clear();
        EXPECT_EQ(Load(TT_KIND_PIC, std::string(c.name) + ".pic", c.file), c.rc) << c.name;
        EXPECT_EQ(level.texels, nullptr) << c.name;
        EXPECT_NE(captured.All().find(c.message), std::string::npos) << c.name;
    }
}

}  // namespace
