#include <gtest/gtest.h>

#include <string>

#include "ttlib.h"

TEST(ConvertCode, FieldsAndFileKinds) {
    struct Case {
        int type, format, mipmap, target, maxMip;
        uint32_t code;
        int fileKind;
    } cases[] = {
        // PS2 "PALETTE_AUTO", "RGBA8888", no mipmaps, level limit 3.
        {4, 2, 0, 0, 3, 0x80000000u | 19u << 25 | 8u << 19 | 3u << 12, 7},
        {0, 0, 1, 0, 16, 16u << 25, 7},                       // 16 and more: unlimited
        {3, 4, 1, 1, 0, 34u << 25 | 23u << 19, 8},            // GameCube "BIND8", "CMPR8881"
        {3, 16, 1, 2, 0, 51u << 25 | 32u << 19, 9},           // Xbox "Compress1", "L8"
        {0, 2, 1, 4, 15, 39u << 25 | 50u << 19 | 15u << 12, 22},  // PSP "RGBA8888"
        {0, 19, 1, 6, 0, 56u << 25 | 32u << 19, 21},          // DDS "L8"
        {0, 32, 0, 6, 0, 0x80000000u | 56u << 25 | 58u << 19, 21},  // DDS "DXT1"
        {5, 5, 1, 3, 2, 2u << 12, 5},                         // other targets: mip fields only
    };
    for (const Case& k : cases) {
        uint32_t code = TTMakeConvertCode(k.type, k.format, k.mipmap, k.target, 0, k.maxMip);
        EXPECT_EQ(code, k.code) << "target " << k.target << " type " << k.type;
        EXPECT_EQ(TTCodeFileKind(code), k.fileKind) << "target " << k.target;
    }
    struct KindCase {
        int kind, fileKind;
    } kinds[] = {{0, 5}, {10, 5}, {16, 7}, {24, 7}, {25, 5}, {32, 8}, {35, 5}, {37, 8},
                 {39, 22}, {47, 22}, {48, 5}, {49, 9}, {55, 9}, {56, 21}, {63, 5}};
    for (const KindCase& k : kinds) EXPECT_EQ(TTCodeFileKind(static_cast<uint32_t>(k.kind) << 25), k.fileKind) << k.kind;
}

TEST(ConvertCode, MappersSwitchTheAutomaticPixelFormat) {
    TTConvertSettings* s = TTGetConvertSettings();
    int saved = s->autoForm;
    struct Case {
        int (*map)(int, int, int);
        int type, format, mode, code, autoForm;
    } cases[] = {
        {TTXboxPixelFormat, 0, 16, 0, 32, -16},  {TTXboxPixelFormat, 4, 0, 4, 0, 1},
        {TTXboxPixelFormat, 1, 0, 5, 0, 1},      {TTXboxPixelFormat, 0, 20, 25, 51, -16},
        {TTPspPixelFormat, 0, 1, 0, 46, -16},    {TTPspPixelFormat, 0, 0, 0, 0, 1},
        {TTPspPixelFormat, 0, 11, 8, 0, 1},      {TTDdsPixelFormat, 0, 1, 2, 25, -16},
        {TTDdsPixelFormat, 0, 99, 2, 25, -16},   {TTDdsPixelFormat, 0, 15, 16, 56, -16},
    };
    for (const Case& k : cases) {
        s->autoForm = 0;
        EXPECT_EQ(k.map(k.type, k.format, 1), k.mode) << k.format;
        EXPECT_EQ(s->autoForm, k.autoForm) << k.format;
        EXPECT_EQ(k.map(k.type, k.format, 0), k.code) << k.format;
    }
    s->autoForm = 0;
    EXPECT_EQ(TTPs2PixelFormat(7, 1), 8);
    EXPECT_EQ(s->autoForm, 1);
    EXPECT_EQ(TTGcPixelFormat(4, 1), 14);
    EXPECT_EQ(s->autoForm, -16);
    s->autoForm = saved;
}

TEST(ConvertCode, OutputPathsStayInTheOutputFolder) {
    struct Case {
        const char* source;
        const char* folder;
        int target;
        const char* expected;
    } cases[] = {
        {"C:\\art\\wood.tga", "out", 0, "out/wood.svr"},
        {"C:\\art\\wood.tga", "out\\", 1, "out\\wood.gvr"},
        {"C:\\art\\wood.tga", "out/", 2, "out/wood.xvr"},
        {"C:\\art\\wood.tga", nullptr, 4, "./wood.uvr"},
        {"wood", "", 6, "/wood.dds"},
        {"../../etc/passwd.tga", "out", 9, "out/passwd.pvr"},
        {"art.v2/wood", "out", 3, "out/wood.pvr"},
    };
    for (const Case& k : cases) {
        char buffer[TT_JOIN_PATH_MAX];
        EXPECT_EQ(TTMakeOutputPath(k.source, k.folder, buffer, k.target), TT_OK);
        EXPECT_STREQ(buffer, k.expected) << k.source;
    }
    // Too long for the buffer: refused, not cut or overrun.
    std::string longFolder(300, 'f');
    char buffer[TT_JOIN_PATH_MAX] = "x";
    EXPECT_EQ(TTMakeOutputPath("a.tga", longFolder.c_str(), buffer, 0), TT_ERR_NO_NAME);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(TTMakeSuffixedPath(buffer, (longFolder + "/a.tga").c_str(), ".dds"), nullptr);

    EXPECT_STREQ(TTMakeDdsPath(buffer, "D:\\tex\\wood.tga"), "D:\\tex\\wood.dds");
    EXPECT_STREQ(TTMakeSvrPath(buffer, "tex.d/wood"), "tex.d/wood.svr");
    EXPECT_STREQ(TTMakeSuffixedPath(buffer, "tex/wood.tga", nullptr), "tex/wood");
}
