/*
 * Checks the texture tools' support calls on small inputs whose results can be worked out by hand.
 * The tests that reshape or load build their data, make the call, compare the texels or sizes,
 * then free what they were given. Tests on the Tools fixture can also read the messages and errors
 * it captured, while the plain tests look at return values alone.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools_support.h"

namespace {

using tttools_test::Has;
using tttools_test::Tools;

// A level of w x h 32-bit texels, texel(x, y) = 0xFF000000 | y << 8 | x.
TTTexelLevel Level(int w, int h) {
    // The caller owns the texels and frees them through the level, since reshaping may have put
    // another buffer there.
    TTTexelLevel level{w, h, static_cast<uint8_t*>(TTMalloc(w * h * 4))};
    auto* t = reinterpret_cast<uint32_t*>(level.texels);
    // Coordinates stay below 256, so x and y keep to separate bytes and each texel names its own
    // position.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t[y * w + x] = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    return level;
}

uint32_t At(const TTTexelLevel& level, int x, int y) {
    return reinterpret_cast<const uint32_t*>(level.texels)[y * level.width + x];
}

TEST_F(Tools, StretchMapsEveryRowAndColumnToItsSource) {
    struct Case {
        int w, h;
    } cases[] = {{64, 16}, {16, 64}, {48, 32}, {32, 48}};
    for (const Case& c : cases) {
        // 64x16 and 16x64 both report 64x64, so a message left from the first would let the second
        // pass.
        captured.messages.clear();
        TTTexelLevel level = Level(c.w, c.h);
        ASSERT_EQ(TTStretchToSquare(&level), 1);
        int side = c.w > c.h ? c.w : c.h;
        ASSERT_EQ(level.width, side);
        ASSERT_EQ(level.height, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The longer axis maps one to one and the shorter repeats, rounding down: for
                // 48x32, rows 0 and 1 read source row 0, and row 47 reads 47 * 32 / 48 = 31.
                int sx = c.w > c.h ? x : x * c.w / side, sy = c.w > c.h ? y * c.h / side : y;
                ASSERT_EQ(At(level, x, y), 0xFF000000u | static_cast<uint32_t>(sy << 8 | sx))
                    << c.w << "x" << c.h << " at " << x << "," << y;
            }
        char text[32];
        std::snprintf(text, sizeof text, "[CHANGESIZE %dx%d]", side, side);
        EXPECT_TRUE(Has(captured.messages, text));
        TTFree(level.texels);
    }
}

TEST_F(Tools, ShrinkAveragesEachByte) {
    TTTexelLevel level{8, 2, static_cast<uint8_t*>(TTMalloc(8 * 2 * 4))};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c) level.texels[i * 4 + c] = static_cast<uint8_t>(i * 10 + c);
    ASSERT_EQ(TTShrinkToSquare(&level), 1);
    ASSERT_EQ(level.width, 2);
    ASSERT_EQ(level.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                // Each result texel averages four neighbours in its row, byte by byte: for y = 0,
                // x = 1, c = 2 that is (42 + 52 + 62 + 72) / 4 = 57.
                for (int k = 0; k < 4; ++k) sum += (y * 8 + x * 4 + k) * 10 + c;
                EXPECT_EQ(level.texels[(y * 2 + x) * 4 + c], sum / 4);
            }
    TTFree(level.texels);
    TTTexelLevel square = Level(4, 4);
    uint8_t* same = square.texels;
    EXPECT_EQ(TTShrinkToSquare(&square), 1);
    // A level that is already square succeeds and keeps its buffer.
    EXPECT_EQ(square.texels, same);
    TTFree(square.texels);
}

TEST_F(Tools, NewLoadedInput) {
    auto dir = tttest::ScratchDir("tt_new_input");
    tttest::WritePng(dir / "in.png", 8, 4, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x << 8 | y); });
    TTInitPvrLibrary();
    PVR_Input* input = nullptr;
    ASSERT_EQ(TTNewLoadedInput(&input, (dir / "in.png").c_str()), 0) << captured.All();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->levels[0].width, 8);
    EXPECT_EQ(input->levels[0].height, 4);
    // The contents go first, because the second call frees the struct that holds them.
    PVR_FreeInput(input);
    TTFree(input);
    EXPECT_NE(TTNewLoadedInput(&input, (dir / "none.png").c_str()), 0);
    // The pointer still held the freed input, so null here shows that a failed load clears it.
    EXPECT_EQ(input, nullptr);
}

TEST(TtSupport, SymbolNamesAndSizeCodes) {
    char name[] = "3d-tex.bmp";
    EXPECT_STREQ(TTMakeSymbolNameInPlace(name), "_d_tex.bmp");
    // The two high bytes become one underscore each, and the space a third.
    char japanese[] = "\x82\xa0x y.tga";
    EXPECT_STREQ(TTMakeSymbolNameInPlace(japanese), "__x_y.tga");
    char bare[] = "noext";
    EXPECT_EQ(TTMakeSymbolNameInPlace(bare), nullptr);

    struct Case {
        // For powers of two the code is the exponent of the shorter side, so 64x256 gives 6. 48 is
        // not one and gives 3, the same as 8.
        int w, h, code;
    } cases[] = {{8, 8, 3}, {64, 256, 6}, {1, 1024, 0}, {1024, 1024, 10}, {48, 48, 3}};
    for (const Case& c : cases) EXPECT_EQ(TTGetMinSizeCode(c.w, c.h), c.code) << c.w << "x" << c.h;
}

TEST(TtSupport, AlphaClasses) {
    const uint16_t argb1555[] = {0x8000, 0x0000, 0xFFFF};
    const uint16_t argb4444[] = {0xF000, 0x7000};
    const uint32_t argb8888[] = {0xFF000000u, 0x00123456u};
    const uint32_t ps2[] = {0x80FFFFFFu, 0x00000000u};
    const uint16_t ps2Opaque[] = {0x8000, 0xFFFF};
    const uint8_t a8[] = {255, 255};
    // Here 1 means all opaque, 2 only clear or opaque texels, and 3 some alpha in between, such as
    // the 7 in 0x7000.
    EXPECT_EQ(TTAnalyzeXboxAlpha(argb1555, 3, 2), 2);
    EXPECT_EQ(TTAnalyzeXboxAlpha(argb4444, 2, 4), 3);
    EXPECT_EQ(TTAnalyzeXboxAlpha(argb8888, 2, 6), 2);
    EXPECT_EQ(TTAnalyzeXboxAlpha(a8, 2, 10), 1);
    // The same texels gave 2 as format 6, but format 99 gives 1 whatever they hold.
    EXPECT_EQ(TTAnalyzeXboxAlpha(argb8888, 2, 99), 1);
    // Alpha 0x80 counts as fully opaque here, so with 0 beside it the class is 2, not 3.
    EXPECT_EQ(TTAnalyzePaletteAlpha(ps2, 2, 9), 2);
    EXPECT_EQ(TTAnalyzePaletteAlpha(ps2Opaque, 2, 8), 1);
    EXPECT_EQ(TTAnalyzePspAlpha(argb8888, 0, 3), 1);
    EXPECT_EQ(TTAnalyzePspAlpha(argb4444, 2, 2), 3);
    EXPECT_EQ(TTAnalyzePspAlpha(nullptr, 16, 12), 3);  // DXT5: graded without looking
}

TEST_F(Tools, Bmp24Check) {
    for (int bits : {24, 8}) {
        FILE* f = std::tmpfile();
        uint8_t header[54] = {'B', 'M'};
        // Byte 28 is the low byte of a BMP header's bit depth.
        header[28] = static_cast<uint8_t>(bits);
        std::fwrite(header, 1, sizeof header, f);
        // The file is not rewound after the write, so the check has to find the header from any
        // position.
        EXPECT_EQ(TTCheckBmp24(f, "rgb"), bits == 24 ? 1 : 0);
        std::fclose(f);
    }
    EXPECT_TRUE(Has(captured.errors, "Error: Not support BMP type rgb depth 8\n")) << captured.All();
    EXPECT_EQ(TTCheckBmp24(nullptr, "rgb"), 0);
}

}  // namespace
