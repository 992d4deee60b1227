// Containers made by the encoders read back to the same texels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

std::vector<uint8_t> GridTexels(int w, int h, bool any8888) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        uint8_t* p = &t[static_cast<size_t>(i) * 4];
        if (any8888) {
            p[0] = static_cast<uint8_t>(i * 7), p[1] = static_cast<uint8_t>(i * 13), p[2] = static_cast<uint8_t>(i * 29),
            p[3] = static_cast<uint8_t>(200 - i);
        } else {
            p[0] = static_cast<uint8_t>((i % 32) * 255 / 31), p[1] = static_cast<uint8_t>((i * 7 % 64) * 255 / 63),
            p[2] = static_cast<uint8_t>((i * 3 % 32) * 255 / 31), p[3] = 255;
        }
    }
    return t;
}

// Reads the PVRT chunk of a file and gives its header and texel block.
std::vector<uint8_t> ReadTexels(const char* path, TTTextureHeader* header, TTIndexHeader* index) {
    FILE* f = TTFileOpen(path, "rb");
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    EXPECT_EQ(TTReadGbixHeader(index, f, 0, 1), 8u);
    TTFileSeek(f, 0, 0);
    int kind = 0;
    uint32_t length = TTReadTextureHeader(header, f, &kind, 0, 1);
    std::vector<uint8_t> data(length - 8);
    EXPECT_EQ(TTFileRead(f, data.data(), static_cast<int32_t>(data.size())), 1);
    TTFileClose(f);
    return data;
}

}  // namespace

TEST(TtRoundTrip, QuorlaneTwiddledThroughIndexRewrite) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("roundtrip_pvr");
    TTGetWorkingSettings()->target = 0;
    TTInitPvrSettings(TTGetWorkingSettings());
    struct Case {
        int w, h;
        uint32_t category;
    } cases[] = {{16, 16, 0x0100}, {16, 8, 0x0D00}, {8, 8, 0x0900}};
    for (const auto& k : cases) {
        auto texels = GridTexels(k.w, k.h, false);
        PVR_Input in{};
        in.levels[0] = {k.w, k.h, texels.data()};
        TTEncodedTexture* t = nullptr;
        ASSERT_EQ(TTEncodePvrTexture(&t, &in, 16, 0, k.category, 1, 0), 0);
        uint8_t* data = nullptr;
        int32_t size = 0;
        bool twiddled = TTIsTwiddledType(static_cast<uint32_t>(t->typeCode));
        ASSERT_EQ(TTAssemblePvrData(&data, &size, t, twiddled), 0);
        auto path = (dir / "t.pvr").string();
        ASSERT_EQ(TTWritePvrFile(path.c_str(), -1, 0, static_cast<uint32_t>(t->typeCode), k.w, k.h, size, data, 0), 1);
        TTFree(data);
        TTFreeEncodedTexture(&t);

        ASSERT_EQ(TTUpdateGlobalIndex(path.c_str(), (dir / "u.pvr").c_str(), 42), 0);
        TTTextureHeader header{};
        TTIndexHeader index{};
        auto block = ReadTexels((dir / "u.pvr").c_str(), &header, &index);
        EXPECT_EQ(index.globalIndex, 42u);
        ASSERT_EQ(header.width, k.w);
        std::vector<uint8_t> linear(block.size());
        if (twiddled)
            ASSERT_EQ(TTUntwiddleRect(linear.data(), block.data(), k.w, k.h, 16), 0);
        else
            linear = block;
        for (int i = 0; i < k.w * k.h; ++i) {
            uint8_t out[4];
            TTUnpackPvrTexel(out, &linear[static_cast<size_t>(i) * 2], 1, 1);
            ASSERT_EQ(std::memcmp(out, &texels[static_cast<size_t>(i) * 4], 4), 0) << k.w << "x" << k.h << " texel " << i;
        }
    }
}

TEST(TtRoundTrip, XboxLinear8888) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("roundtrip_xvr");
    TTGetWorkingSettings()->target = 0;
    TTInitXboxSettings(TTGetWorkingSettings());
    auto texels = GridTexels(32, 4, true);
    PVR_Input in{};
    in.levels[0] = {32, 4, texels.data()};
    for (int format : {6, 21, 23, 24}) {
        TTEncodedTexture* t = nullptr;
        ASSERT_EQ(TTEncodeXvrTexture(&t, &in, 32, 0, 0x7200, format, 0), 0);
        uint8_t* data = nullptr;
        int32_t size = 0;
        ASSERT_EQ(TTAssembleXvrData(&data, &size, t, 1), 0);
        auto path = (dir / "t.xvr").string();
        ASSERT_EQ(TTWritePvrFile(path.c_str(), 7, 0, static_cast<uint32_t>(t->typeCode), 32, 4, size, data, 0), 1);
        TTFree(data);
        TTFreeEncodedTexture(&t);

        TTTextureHeader header{};
        TTIndexHeader index{};
        auto block = ReadTexels(path.c_str(), &header, &index);
        ASSERT_EQ(block.size(), 32u + 512);
        EXPECT_EQ(block[12], 0x29);
        for (int i = 0; i < 128; ++i) {
            const uint8_t* p = &block[32 + static_cast<size_t>(i) * 4];
            uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
            uint8_t a = 0, r = 0, g = 0, b = 0;
            TTUnpackXvrPixel(&a, &r, &g, &b, v, format, 1);
            const uint8_t* src = &texels[static_cast<size_t>(i) * 4];
            ASSERT_TRUE(b == src[0] && g == src[1] && r == src[2] && a == src[3]) << "format " << format << " texel " << i;
        }
    }
    TTGetWorkingSettings()->target = 0;
    TTInitPvrSettings(TTGetWorkingSettings());
}
