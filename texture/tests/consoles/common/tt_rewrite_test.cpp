#include <gtest/gtest.h>

#include <cstring>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {
std::vector<uint8_t> Pvrt(uint32_t type, std::vector<uint8_t> payload) {
    std::vector<uint8_t> v = {'P', 'V', 'R', 'T', 0, 0, 0, 0, static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
                              0, 0, 2, 0, 2, 0};
    v.insert(v.end(), payload.begin(), payload.end());
    uint32_t length = static_cast<uint32_t>(v.size() - 8);
    std::memcpy(&v[4], &length, 4);
    return v;
}
}  // namespace

TEST(TtRewrite, IndexChunkAddedOrUpdated) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("rewrite");
    auto pvr = Pvrt(0x0901, {1, 2, 3, 4, 5, 6, 7, 8});
    tttest::WriteFile(dir / "a.pvr", pvr);
    const int32_t values[2] = {5, -1};
    ASSERT_EQ(TTUpdateIndexChunk((dir / "a.pvr").c_str(), (dir / "b.pvr").c_str(), values), 0);
    auto out = tttest::ReadFile(dir / "b.pvr");
    ASSERT_EQ(out.size(), pvr.size() + 16);
    EXPECT_EQ(std::memcmp(out.data(), "GBIX\x08\0\0\0\x05\0\0\0\0\0\0\0", 16), 0);
    EXPECT_TRUE(std::equal(pvr.begin(), pvr.end(), out.begin() + 16));
    EXPECT_NE(c.All().find("[UPDATE GLOBAL INDEX 0x0 -> 0x5]\n"), std::string::npos);

    // In place, the bank id only.
    const int32_t bank[2] = {-1, 3};
    ASSERT_EQ(TTUpdateIndexChunk((dir / "b.pvr").c_str(), nullptr, bank), 0);
    out = tttest::ReadFile(dir / "b.pvr");
    EXPECT_EQ(out.size(), pvr.size() + 16);
    EXPECT_EQ(out[8], 5);
    EXPECT_EQ(out[12], 3);

    const int32_t none[2] = {-1, -1};
    EXPECT_EQ(TTUpdateIndexChunk((dir / "missing.pvr").c_str(), nullptr, none), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TTUpdateIndexChunk((dir / "missing.pvr").c_str(), nullptr, values), 999);
    testing::internal::GetCapturedStderr();
}

TEST(TtRewrite, GcixStaysBigEndian) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("rewrite_gc");
    std::vector<uint8_t> gvr = {'G', 'C', 'I', 'X', 8, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 'G', 'V', 'R', 'T', 0, 0, 0, 0};
    tttest::WriteFile(dir / "a.gvr", gvr);
    ASSERT_EQ(TTUpdateGcGlobalIndex((dir / "a.gvr").c_str(), nullptr, 7), 0);
    auto out = tttest::ReadFile(dir / "a.gvr");
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 7}));
    EXPECT_NE(c.All().find("[UPDATE GLOBAL INDEX 0x5 -> 0x7]\n"), std::string::npos);
}

TEST(TtRewrite, TwiddledMipmapLayouts) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("dma");
    auto old = Pvrt(0x0201, {1, 2, 3, 4});
    tttest::WriteFile(dir / "old.pvr", old);
    ASSERT_EQ(TTConvertTwiddledMipmapDma((dir / "old.pvr").c_str(), (dir / "dma.pvr").c_str(), 1), 0);
    auto dma = tttest::ReadFile(dir / "dma.pvr");
    auto expected = Pvrt(0x1201, {0, 0, 0, 0, 1, 2, 3, 4});
    EXPECT_EQ(dma, expected);

    ASSERT_EQ(TTConvertTwiddledMipmapDma((dir / "dma.pvr").c_str(), (dir / "back.pvr").c_str(), 0), 0);
    EXPECT_EQ(tttest::ReadFile(dir / "back.pvr"), old);

    EXPECT_EQ(TTConvertTwiddledMipmapDma((dir / "dma.pvr").c_str(), (dir / "again.pvr").c_str(), 1), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "again.pvr"));
    EXPECT_EQ(c.warnings.back(), "already converted to Twiddled-Mipmap DMA, abort\n");

    tttest::WriteFile(dir / "tw.pvr", Pvrt(0x0101, {1, 2}));
    EXPECT_EQ(TTConvertTwiddledMipmapDma((dir / "tw.pvr").c_str(), (dir / "x.pvr").c_str(), 1), 0);
    EXPECT_EQ(c.warnings.back(), "incorrect type, must be inputted Twiddled-Mipmap format\n");

    tttest::WriteFile(dir / "none.pvr", {'G', 'B', 'I', 'X', 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(TTConvertTwiddledMipmapDma((dir / "none.pvr").c_str(), (dir / "x.pvr").c_str(), 1), 2005);
    std::vector<uint8_t> cut = {'P', 'V', 'R', 'T', 8, 0, 0, 0, 1, 0x12, 0, 0};
    tttest::WriteFile(dir / "cut.pvr", cut);
    EXPECT_EQ(TTConvertTwiddledMipmapDma((dir / "cut.pvr").c_str(), (dir / "x.pvr").c_str(), 0), 2009);

    EXPECT_EQ(TTSetConvertToDma(1), 0);
    EXPECT_EQ(TTSetConvertToDma(0), 1);
}

namespace {

TEST(TtRewriteSwitches, TwiddledMipmapsThroughTheDmaAndOldLayouts) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_rewrite_switches");
    tttest::WritePng(dir / "m.png", 32, 32, [](int x, int y) -> uint32_t {
        return 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | (x ^ y);
    });
    auto convert = [&](const std::filesystem::path& source, const char* folder, void (*switches)()) {
        TTResetConvertSettings();
        TTSelectPvrTarget();
        TTSetPvrTwiddled();
        TTSetMipmapOn();
        switches();
        TTConvertSettings* s = TTGetConvertSettings();
        std::snprintf(s->inputPath, sizeof s->inputPath, "%s", source.c_str());
        std::filesystem::create_directories(dir / folder);
        TTSetOutputFolder((dir / folder / "x").c_str());
        return TTConvertTexture(s);
    };
    auto decode = [](const std::filesystem::path& path, uint32_t* type) {
        auto file = tttest::ReadFile(path);
        PVR_Input in{};
        EXPECT_EQ(TTDecodeContainerImage(&in, type, nullptr, nullptr, nullptr, file.data(), static_cast<int32_t>(file.size())), 0);
        std::vector<uint8_t> all;
        for (int i = 0; i < in.MipmapCnt; ++i)
            all.insert(all.end(), in.levels[i].texels, in.levels[i].texels + in.levels[i].width * in.levels[i].height * 4);
        TTFreeDecodedInput(&in);
        return all;
    };
    ASSERT_EQ(convert(dir / "m.png", "old", [] { TTSetOldTwiddledMipmap(1); }), 0) << captured.All();
    uint32_t type = 0;
    auto original = decode(dir / "old" / "m.pvr", &type);
    ASSERT_EQ(type >> 8, 0x02u);

    ASSERT_EQ(convert(dir / "old" / "m.pvr", "dma", [] { TTSetConvertToDma(1); }), 0) << captured.All();
    EXPECT_EQ(decode(dir / "dma" / "m.pvr", &type), original);
    EXPECT_EQ(type >> 8, 0x12u);

    ASSERT_EQ(convert(dir / "dma" / "m.pvr", "back", [] { TTSetConvertToOldMipmap(1); }), 0) << captured.All();
    EXPECT_EQ(decode(dir / "back" / "m.pvr", &type), original);
    EXPECT_EQ(type >> 8, 0x02u);
    EXPECT_EQ(tttest::ReadFile(dir / "back" / "m.pvr"), tttest::ReadFile(dir / "old" / "m.pvr"));
    TTSetConvertToDma(0);
    TTSetConvertToOldMipmap(0);
    TTResetConvertSettings();
}

}  // namespace
