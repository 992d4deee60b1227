// Numbers, tokens and key rows as the reader takes them from text lines.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "support/fixture_scene.h"
#include "support/reader_support.h"
#include "token.h"
#include "zqrfile.h"

namespace {

TEST(ReaderValues, DecimalFloatsRoundToNearestWithoutExponent) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {" 0.100000", 0.1f},
        {"-2.500000", -2.5f},
        {"+.5", 0.5f},
        {"7.", 7.0f},
        {"1e5", 1.0f},                                        // no exponent: the mantissa
        {"3.25f", 3.25f},                                     // a trailing letter ends the number
        {"16777217.000000", 16777216.0f},                     // ties to even
        {"100000000000000000000.000000", 1e20f},              // beyond 64-bit integers
        {"340282346638528859811704183484516925440.000000", FLT_MAX},
        {"0.000000", 0.0f},
        {"", 0.0f},
        {"abc", 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(zquFIOParseFloat(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isinf(zqFileParseFloat(std::string(60, '9') + ".0")));
    EXPECT_TRUE(std::signbit(zqFileParseFloat("-0.000000")));
}

// Every float the writer prints ("% 4.06f" and the short "%.6f" forms) reads
// back to the float nearest the printed text.
TEST(ReaderValues, PrintedFloatsReadBackToTheirNearestFloat) {
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    char text[128];
    for (int i = 0; i < 20000; ++i) {
        float f = std::bit_cast<float>(bits(random));
        if (!std::isfinite(f)) continue;
        std::snprintf(text, sizeof text, "% 4.06f", static_cast<double>(f));
        EXPECT_EQ(zquFIOParseFloat(text), std::strtof(text, nullptr)) << text;
        // Values with six decimals or fewer survive exactly.
        const float six = std::strtof(text, nullptr);
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(six));
        if (std::strtof(text, nullptr) == six) {
            EXPECT_EQ(zquFIOParseFloat(text), six) << text;
        }
    }
}

TEST(ReaderValues, IntegersFollowCRulesAndSaturate) {
    EXPECT_EQ(zqFileParseDecimal("   42,"), 42);
    EXPECT_EQ(zqFileParseDecimal("-7h"), -7);
    EXPECT_EQ(zqFileParseDecimal("99999999999"), INT32_MAX);
    EXPECT_EQ(zqFileParseDecimal("-99999999999"), INT32_MIN);
    EXPECT_EQ(zqFileParseHex("3F800000h"), 0x3F800000u);
    EXPECT_EQ(zqFileParseHex(" 0h"), 0u);
    EXPECT_EQ(zqFileParseHex("FFFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(zqFileParseHex("zz"), 0u);
}

TEST(ReaderValues, TokensFollowStrtok) {
    ZqTokenizer t(",,a,b)\tc");
    std::string_view tok;
    ASSERT_TRUE(t.Next(",)", tok));
    EXPECT_EQ(tok, "a");
    ASSERT_TRUE(t.Next(",)", tok));
    EXPECT_EQ(tok, "b");
    ASSERT_TRUE(t.Next(",)", tok));
    EXPECT_EQ(tok, "\tc");
    EXPECT_FALSE(t.Next(",)", tok));
}

std::string Header(uint32_t attribute, int root) {
    char text[160];
    std::snprintf(text, sizeof text, "ZQRFormatText\nVersion\t\t1.0.3.34\n\nAttribute\t%08X\n\nRootData\t%d\n\n",
                  attribute, root);
    return text;
}

class ReaderKeyRows : public testing::Test {
protected:
    void SetUp() override { ResetSceneLibrary(); }
};

// Key rows in decimal and hexadecimal files, with and without key names.
TEST_F(ReaderKeyRows, ItemIdKeysCarryTheItemFirstInEveryForm) {
    struct Case {
        uint32_t attribute;
        const char* rows;
    };
    const Case cases[] = {
        {0x04000000, " 2.500000,    7,    1,\n"},
        {0x04000000 | 0x1, "40200000h,00000007h,00000001h,\t// 2.5f, 7, 1\n"},
        {0, "itemidkey 2.5, 7, 1\n"},
    };
    for (const Case& c : cases) {
        const std::string scene = Header(c.attribute, 0x1000) + "#Scene\n{\nCameraChangeNumber\t1\n}\n" +
                                  "#ItemIDKey\n\t\t{\n\t\t" + c.rows + "\t\t}\n";
        ZQR_HANDLE h, keys;
        const ReadResult r = ReadSceneBytes(scene, &h);
        ASSERT_EQ(r.code, 0) << c.rows;
        ASSERT_EQ(zqGetHandle(&h, 0, ZQM_CAMERACHANGE, &keys), 0);
        float frame = 0;
        ASSERT_EQ(zqGetValueFloat(&keys, 0, ZQM_FRAME, &frame), 0);
        EXPECT_EQ(frame, 2.5f) << c.rows;
        EXPECT_EQ(zqGetSint32(&keys, 0, ZQM_ITEM), 7) << c.rows;
        EXPECT_EQ(zqGetSint32(&keys, 0, ZQM_OBJECT), 1) << c.rows;
    }
}

// A key row whose key name is missing where it is required takes no key.
TEST_F(ReaderKeyRows, RowsWithoutTheirKeyNameArePassedOver) {
    const std::string scene = Header(0, 0x1000) + "#Scene\n{\nCameraChangeNumber\t1\n}\n#ItemIDKey\n{\n" +
                              "1.0, 3, 0\nitemidkey 2.0, 4, 0\n}\n";
    ZQR_HANDLE h, keys;
    ASSERT_EQ(ReadSceneBytes(scene, &h).code, 0);
    ASSERT_EQ(zqGetHandle(&h, 0, ZQM_CAMERACHANGE, &keys), 0);
    EXPECT_EQ(zqGetSint32(&keys, 0, ZQM_ITEM), 4);
}

// Typical key interpolations by name or number; booleans of three members.
TEST_F(ReaderKeyRows, InterpolationNamesAndBooleanTriples) {
    const std::string motion = Header(0x04000000, 0x18000) +
                               "#Motion\n{\nDisplayDataType\tTypicalKey\nDisplayNumber\t2\n}\n#TypicalKey\n{\n" +
                               "1.0,XSI_Bezier,1,0,0,0,0,0,0\n2.0,514,2,0,0,0,0,0,0\n}\n";
    ZQR_HANDLE m, keys;
    ASSERT_EQ(ReadSceneBytes(motion, &m).code, 0);
    ASSERT_EQ(zqGetHandle(&m, 0, ZQM_DISPLAY, &keys), 0);
    EXPECT_EQ(zqGetSint32(&keys, 0, ZQM_TYPE), 0x202);
    EXPECT_EQ(zqGetSint32(&keys, 1, ZQM_TYPE), 0x202);

    const std::string node = Header(0x04000000, 0x3000) + "#Node\n{\nID\t0\nScaleInherit\tFalse,True_,False\n}\n";
    ZQR_HANDLE n;
    ASSERT_EQ(ReadSceneBytes(node, &n).code, 0);
    int32_t x = -1, y = -1, z = -1;
    zqGetValueBool(&n, 0, ZQM_PARENTINHERITSX, &x);
    zqGetValueBool(&n, 0, ZQM_PARENTINHERITSY, &y);
    zqGetValueBool(&n, 0, ZQM_PARENTINHERITSZ, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 0);
}

// An enumeration value that has no name is written as a number, in a
// hexadecimal file as its image with a comment: it reads back as written.
TEST_F(ReaderKeyRows, UnnamedEnumerationValuesReadInTheFileNumberForm) {
    for (uint32_t attribute : {0x04000000u, 0x04000001u}) {
        const char* line = attribute & 1 ? "BlendType\t\t\t0000000Bh\t// 11\n" : "BlendType\t\t\t   11\n";
        const std::string scene = Header(attribute, 0x1000) +
                                  "#Scene\n{\nObjectNumber\t1\n}\n#Object\n{\nMaterialNumber\t1\n}\n" +
                                  "#Material\n{\nTextureNumber\t1\n}\n#Texture\n{\n" + line + "}\n";
        ZQR_HANDLE h, object, material, texture;
        ASSERT_EQ(ReadSceneBytes(scene, &h).code, 0);
        zqGetHandle(&h, 0, ZQM_OBJECT, &object);
        zqGetHandle(&object, 0, ZQM_MATERIAL, &material);
        zqGetHandle(&material, 0, ZQM_TEXTURE, &texture);
        EXPECT_EQ(zqGetSint32(&texture, 0, ZQM_BLENDTYPE), 11) << attribute;
    }
}

}  // namespace
