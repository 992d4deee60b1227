#include <gtest/gtest.h>

#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtImageInfo, ExpectedFileSizesFromHeaders) {
    auto tga = [](int depth) {
        std::vector<uint8_t> h(18);
        h[12] = 0, h[13] = 1, h[14] = 0, h[15] = 1, h[16] = static_cast<uint8_t>(depth);  // 256 x 256
        return TTGetTgaMemSize(h.data(), 18);
    };
    EXPECT_EQ(tga(8), 66324);
    EXPECT_EQ(tga(32), 262164);
    EXPECT_EQ(tga(15), 0);
    EXPECT_EQ(TTGetTgaMemSize("short", 5), 0);

    std::vector<uint8_t> pic(108);
    pic[88] = 0, pic[89] = 64, pic[90] = 0, pic[91] = 32;  // big-endian 64 x 32
    pic[104] = 0, pic[105] = 8, pic[106] = 0, pic[107] = 0xF0;
    EXPECT_EQ(TTGetPicMemSize(pic.data(), 108), 8300);
    pic[104] = 1;  // the chain never ends within the header's packets
    EXPECT_EQ(TTGetPicMemSize(pic.data(), 108), 0);
}

namespace {

// A PIX file: big-endian header, then 24-bit runs {count, B, G, R}.
std::vector<uint8_t> Pix(int w, int h) {
    std::vector<uint8_t> f = {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), static_cast<uint8_t>(h >> 8),
                              static_cast<uint8_t>(h), 0, 0, 0, 0, 0, 24};
    for (int64_t left = static_cast<int64_t>(w) * h, i = 0; left > 0; ++i) {
        int n = left > 200 ? 200 : static_cast<int>(left);
        f.insert(f.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(i), 2, 3});
        left -= n;
    }
    return f;
}

}  // namespace

TEST(TtImageInfo, PixPreviewSizes) {
    auto dir = tttest::ScratchDir("pix_preview");
    tttest::WriteFile(dir / "a.pix", Pix(256, 128));
    const struct {
        int inW, inH, outW, outH;
    } kCases[] = {{-64, -64, 64, 32}, {64, 64, 64, 64}, {0, 0, 256, 128}, {512, 0, 256, 128}};
    for (const auto& c : kCases) {
        uint8_t* texels = nullptr;
        int32_t w = c.inW, h = c.inH, depth = 0;
        ASSERT_EQ(TTReadPixPreview(&texels, &w, &h, &depth, (dir / "a.pix").c_str()), TT_OK);
        EXPECT_EQ(w, c.outW) << c.inW << "," << c.inH;
        EXPECT_EQ(h, c.outH);
        EXPECT_EQ(depth, 24);
        ASSERT_NE(texels, nullptr);
        EXPECT_EQ(texels[1], 2);
        EXPECT_EQ(texels[3], 255);
        TTFree(texels);
    }
    int32_t w = -64, h = -64, depth = 0;
    ASSERT_EQ(TTReadPixPreview(nullptr, &w, &h, &depth, (dir / "a.pix").c_str()), TT_OK);
    EXPECT_EQ(w, 256);  // without texels only the image's size
    auto cut = Pix(256, 128);
    cut.resize(10);
    tttest::WriteFile(dir / "cut.pix", cut);
    uint8_t* texels = nullptr;
    EXPECT_EQ(TTReadPixPreview(&texels, &w, &h, &depth, (dir / "cut.pix").c_str()), TT_ERR_READ);
    EXPECT_EQ(texels, nullptr);
}

TEST(TtImageInfo, ContainerTexelCounts) {
    auto dir = tttest::ScratchDir("pvr_info");
    tttest::WriteFile(dir / "mip.pvr", tttest::TextureChunk("PVRT", 0x0200, 64, 64, {}));
    int32_t w = 0, h = 0, bits = 0, texels = 0;
    ASSERT_EQ(TTGetPvrInfoFile((dir / "mip.pvr").c_str(), &w, &h, &bits, &texels), TT_OK);
    EXPECT_EQ(texels, 5461);  // 64 x 64 and its mip tail
    EXPECT_EQ(bits, 16);
    int32_t depth = 0;
    ASSERT_EQ(TTGetImageInfoFile(&texels, &w, &h, &depth, 0, (dir / "mip.pvr").c_str()), TT_OK);
    EXPECT_EQ(texels, 5461);
    tttest::WriteFile(dir / "none.pvr", tttest::Chunk("GBIX", std::vector<uint8_t>(8)));
    EXPECT_EQ(TTGetPvrInfoFile((dir / "none.pvr").c_str(), &w, &h, &bits, &texels), TT_ERR_NO_CHUNK);
    EXPECT_EQ(TTGetPvrInfoFile((dir / "missing.pvr").c_str(), &w, &h, &bits, &texels), TT_ERR_OPEN);
}
