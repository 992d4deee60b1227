#include <gtest/gtest.h>

#include "support/tt_fixture.h"
#include "ttlib.h"

TEST(TtTypes, PredicatesAndProperties) {
    EXPECT_FALSE(TTIsPvrType(0x0A01));
    EXPECT_FALSE(TTIsMipmapType(0x0A01));
    EXPECT_FALSE(TTIsMipmapType(0x0C01));
    EXPECT_TRUE(TTIsMipmapType(0x1201));
    EXPECT_EQ(TTGetTypeBpp(0x6601), 4);
    EXPECT_EQ(TTGetSvrBindPaletteSize(0x6601), 32);
    EXPECT_EQ(TTGetTypeBpp(0x9601), 4);
    EXPECT_EQ(TTGetSvrBindPaletteSize(0x9601), 32);
    EXPECT_STREQ(TTGetTypeName(0x9601), "BIND4_KX");
    EXPECT_STREQ(TTGetTypeName(0x0A00), "Rectangle MipMap");
    EXPECT_EQ(TTGetTypeName(0x5000), nullptr);
    EXPECT_EQ(TTGetTypeBpp(0xA021), 32);
    EXPECT_EQ(TTGetTypeBpp(0xA03C), 0);
    EXPECT_TRUE(TTIsDxtType(0x7C00));
    EXPECT_FALSE(TTIsPaletteType(0x7000));
    EXPECT_EQ(TTGetPvrPixelFormatName(11), nullptr);
    EXPECT_EQ(TTGetXvrPixelFormatName(32), nullptr);
    EXPECT_EQ(TTGetPvrFormatBpp(200), 0);  // outside the table, not past it
    EXPECT_EQ(TTPaletteDataSize(9, 256), 1024);
    EXPECT_EQ(TTUvrPaletteDataSize(3, 16), 64);
}

TEST(TtTypes, VqCodebookRule) {
    tttest::Captured c;
    int entries = 0;
    EXPECT_EQ(TTCheckVqSize(64, 64, 0, 1, &entries), 0);
    EXPECT_EQ(entries, 128);
    EXPECT_EQ(TTCheckVqSize(128, 128, 0, 1, &entries), 2000);
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(c.errors[0], "VQ compression of small codebook 128x128 single textures not supported");
    EXPECT_EQ(TTCheckVqSize(2048, 2048, 0, 0, &entries), 2000);
    EXPECT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(TTCheckVqSize(64, 32, 0, 0, &entries), 2002);
}

TEST(TtTypes, ConsoleSizeRules) {
    tttest::Captured c;
    struct Case {
        uint32_t type;
        int w, h, result;
    } cases[] = {
        {0x6006, 32, 64, 2000}, {0x6006, 32, 32, 0}, {0x6006, 64, 32, 0},  // 32-bit direct colour
        {0x8000, 1024, 1024, 2000}, {0x8200, 16, 64, 2000}, {0x8400, 16, 64, 0},
        {0x7005, 3, 8, 2000},   {0x0100, 3, 3, 0},  // not a PS2/PSP/Xbox type for the other rules
    };
    for (const auto& k : cases) {
        int r = TTIsUvrType(k.type) ? TTCheckPspSize(k.type, k.w, k.h)
                : TTIsXvrType(k.type) ? TTCheckXboxSize(k.type, k.w, k.h)
                                      : TTCheckPs2Size(k.type, k.w, k.h);
        EXPECT_EQ(r, k.result) << std::hex << k.type << " " << std::dec << k.w << "x" << k.h;
    }
    c.errors.clear();
    EXPECT_EQ(TTCheckXboxLinearWidth(0x7206, 16), 2000);
    EXPECT_EQ(TTCheckXboxSize(0x7206, 16, 16), 2000);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_EQ(TTCheckXboxSize(0x7206, 32, 16), 0);
}

TEST(TtTypes, GeneralSizeAndModeRules) {
    tttest::Captured c;
    EXPECT_EQ(TTCheckTextureSize(4, 8), 0);
    EXPECT_EQ(TTCheckTextureSize(8, 8192), 0);
    EXPECT_EQ(TTCheckTextureSize(8, 4096), 1);
    ASSERT_EQ(c.warnings.size(), 2u);
    EXPECT_EQ(c.warnings[0], "invalid width 4\n");
    EXPECT_EQ(c.warnings[1], "invalid height 8192\n");

    int mode = 14;
    EXPECT_EQ(TTResolvePaletteMode(&mode, 8), 0);
    EXPECT_EQ(mode, 16);
    mode = -9;
    TTResolvePaletteMode(&mode, 4);
    EXPECT_EQ(mode, 26);
    mode = 28;
    EXPECT_EQ(TTResolvePaletteMode(&mode, 4), 2000);

    EXPECT_EQ(TTCheckSvrPixelFormat(14, 10), 0);
    EXPECT_EQ(TTCheckSvrPixelFormat(15, 9), 0);
    EXPECT_EQ(TTCheckSvrPixelFormat(15, 10), 2000);
    EXPECT_EQ(TTCheckSvrPixelFormat(28, 8), 2000);
    EXPECT_EQ(TTCheckXvrPixelFormat(30, 19), 0);
    EXPECT_EQ(TTCheckXvrPixelFormat(31, 5), 2000);
    EXPECT_EQ(TTCheckUvrPixelFormat(36, 10), 0);
    EXPECT_EQ(TTCheckUvrPixelFormat(28, 3), 2000);
    EXPECT_EQ(c.errors.back(), "Error : Not Parameter for PSP.This Color type support PSP format Only.\n");
}
