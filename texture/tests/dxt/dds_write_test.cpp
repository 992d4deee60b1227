#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

// A mip chain of 32-bit texels (B, G, R, A bytes) halving down to 1x1.
struct Chain {
    std::vector<std::vector<uint32_t>> texels;
    TTEncodedTexture packed{};
    Chain(uint32_t type, int width, int height, int levels, uint32_t (*texel)(int x, int y, int level)) {
        packed.typeCode = static_cast<int32_t>(type);
        packed.levelCount = levels;
        packed.bits = 32;
        texels.resize(levels);
        for (int l = 0; l < levels; ++l) {
            int w = std::max(1, width >> l), h = std::max(1, height >> l);
            texels[l].resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) texels[l][static_cast<size_t>(y) * w + x] = texel(x, y, l);
            packed.levels[l] = {w, h, reinterpret_cast<uint8_t*>(texels[l].data())};
        }
    }
};

uint32_t Photo(int x, int y, int level) {
    int s = 1 << level;
    double fx = x * s / 256.0, fy = y * s / 256.0;
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(127.5 + 127.5 * std::sin(v))); };
    return 0xFF000000u | c(fx * 5 + fy * 2) << 16 | c(fy * 4 - fx) << 8 | c((fx + fy) * 3);
}

}  // namespace

TEST(DdsWrite, HeaderFieldsByType) {
    struct Case {
        uint32_t type;
        int width, height, levels;
        uint32_t flags, pitch, mips, pfFlags, bits, alphaMask, caps;
    } cases[] = {
        {0xA121, 256, 256, 9, 0xA1007, 32768, 9, 0x4, 0, 0, 0x401008},
        {0xA021, 256, 256, 1, 0x81007, 32768, 1, 0x4, 0, 0, 0x1000},
        {0xA025, 2, 2, 1, 0x81007, 16, 1, 0x4, 0, 0, 0x1000},
        {0xA002, 64, 32, 1, 0x100F, 256, 1, 0x41, 32, 0xFF000000, 0x1000},
        {0xA004, 64, 32, 1, 0x100F, 128, 1, 0x40, 16, 0, 0x1000},
        {0xA009, 16, 16, 1, 0x100F, 16, 1, 0x2, 8, 0xFF, 0x1000},
        {0xA014, 16, 16, 1, 0x1007, 16, 1, 0x20000, 8, 0, 0x1000},
        {0xA015, 16, 16, 1, 0x100F, 32, 1, 0x20001, 16, 0xFF00, 0x1000},
    };
    for (const Case& k : cases) {
        TTEncodedTexture packed{};
        packed.levelCount = k.levels;
        int32_t size = 0;
        uint8_t* h = TTMakeDdsHeader(&size, k.type, k.width, k.height, &packed);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(size, 128);
        EXPECT_EQ(std::memcmp(h, "DDS ", 4), 0);
        EXPECT_EQ(U32(h + 4), 124u);
        EXPECT_EQ(U32(h + 8), k.flags) << std::hex << k.type;
        EXPECT_EQ(U32(h + 12), static_cast<uint32_t>(k.height));
        EXPECT_EQ(U32(h + 16), static_cast<uint32_t>(k.width));
        EXPECT_EQ(U32(h + 20), k.pitch) << std::hex << k.type;
        EXPECT_EQ(U32(h + 28), k.mips);
        EXPECT_EQ(U32(h + 76), 32u);
        EXPECT_EQ(U32(h + 80), k.pfFlags) << std::hex << k.type;
        EXPECT_EQ(U32(h + 88), k.bits) << std::hex << k.type;
        EXPECT_EQ(U32(h + 104), k.alphaMask) << std::hex << k.type;
        EXPECT_EQ(U32(h + 108), k.caps) << std::hex << k.type;
        if ((k.type & 0xFF) == 0x21) {
            EXPECT_EQ(std::memcmp(h + 84, "DXT1", 4), 0);
        }
        std::free(h);
    }
    // Dropped top levels are not counted.
    TTConvertSettings* s = TTGetWorkingSettings();
    int saved = s->baseLevel;
    s->baseLevel = 2;
    TTEncodedTexture packed{};
    packed.levelCount = 9;
    uint8_t* h = TTMakeDdsHeader(nullptr, 0xA121, 64, 64, &packed);
    s->baseLevel = saved;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(U32(h + 28), 7u);
    std::free(h);
}

TEST(DdsWrite, Dxt1FileWithMipsDecodesBackNearTheSource) {
    Chain chain(0xA121, 256, 256, 9, Photo);
    uint8_t* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(TTCompressDdsLevels(&data, &size, 9, &chain.packed, 1), 0);
    int32_t expected = 0;
    for (int l = 0; l < 9; ++l) expected += std::max(1, (256 >> l) / 4) * std::max(1, (256 >> l) / 4) * 8;
    ASSERT_EQ(size, expected);

    auto dir = tttest::ScratchDir("dds_write");
    auto path = (dir / "photo.dds").string();
    ASSERT_EQ(TTWriteDdsFile(path.c_str(), 0, 0xA121, 256, 256, &chain.packed, data, size), 1);
    auto file = tttest::ReadFile(path);
    ASSERT_EQ(file.size(), 128u + static_cast<size_t>(size));
    EXPECT_EQ(U32(file.data() + 8), 0xA1007u);
    EXPECT_EQ(U32(file.data() + 20), 32768u);
    EXPECT_EQ(U32(file.data() + 28), 9u);
    EXPECT_EQ(U32(file.data() + 108), 0x401008u);

    // Every level decodes; the large ones, smooth at block scale, within DXT1 error of their source.
    const uint8_t* at = file.data() + 128;
    for (int l = 0; l < 9; ++l) {
        int w = std::max(1, 256 >> l), h = std::max(1, 256 >> l);
        std::vector<uint32_t> back(static_cast<size_t>(w) * h);
        TTDxtSurface src{w, h, 0, const_cast<uint8_t*>(at), 0, 0, 0, 0, 0, 0}, info{};
        TTDxtDecode(&src, &info, back.data());
        double sum = 0;
        for (size_t i = 0; i < back.size(); ++i)
            for (int c = 0; c < 24; c += 8) {
                double d = static_cast<int>((back[i] >> c) & 255) - static_cast<int>((chain.texels[l][i] >> c) & 255);
                sum += d * d;
            }
        double rmse = std::sqrt(sum / (3.0 * back.size()));
        if (w >= 64) {
            EXPECT_LT(rmse, 6.0) << "level " << l;
        }
        at += std::max(1, w / 4) * std::max(1, h / 4) * 8;
    }

    // Global index -1: data only. A folder that is missing: failure, nothing left behind.
    ASSERT_EQ(TTWriteDdsFile(path.c_str(), -1, 0xA121, 256, 256, &chain.packed, data, size), 1);
    EXPECT_EQ(tttest::ReadFile(path).size(), static_cast<size_t>(size));
    auto missing = (dir / "no" / "such.dds").string();
    EXPECT_EQ(TTWriteDdsFile(missing.c_str(), 0, 0xA121, 256, 256, &chain.packed, data, size), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::free(data);
}

TEST(DdsWrite, NarrowLevelsAndUncompressedCopies) {
    // 8x32 halves to 2x8 and 1x4: one block per row of blocks, nothing past the level's bytes.
    Chain dxt(0xA125, 8, 32, 4, [](int x, int y, int) { return (x + y) % 2 ? 0x80FF0000u : 0xFF0000FFu; });
    uint8_t* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(TTCompressDdsLevels(&data, &size, 4, &dxt.packed, 0), 0);
    EXPECT_EQ(size, (2 * 8 + 1 * 4 + 1 * 2 + 1 * 1) * 16);
    std::free(data);

    Chain plain(0xA002, 4, 2, 2, [](int x, int y, int l) { return static_cast<uint32_t>(l << 16 | y << 8 | x); });
    ASSERT_EQ(TTCompressDdsLevels(&data, &size, 2, &plain.packed, 0), 0);
    ASSERT_EQ(size, (8 + 2) * 4);
    EXPECT_EQ(std::memcmp(data, plain.texels[0].data(), 32), 0);
    EXPECT_EQ(std::memcmp(data + 32, plain.texels[1].data(), 8), 0);
    std::free(data);

    // A level that is not a power of two is refused by the encoder.
    Chain odd(0xA021, 12, 4, 1, [](int, int, int) { return 0xFFFFFFFFu; });
    EXPECT_EQ(TTCompressDdsLevels(&data, &size, 1, &odd.packed, 0), static_cast<int>(0x80070057));
    EXPECT_EQ(data, nullptr);
}
