// GameCube type rows, format names, the size rule and palette conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// For plain and CLUT types the low byte selects the format, as 0x05 gives RGB5A3. Bind types use
// low byte 8 or 9 for 4-bit or 8-bit indices, so their format name comes from the top digit and
// tells the palette's format: 0x1909 gives RGB565 and 0x2909 gives RGB5A3.
TEST(TtGcTypes, RowsAndQueries) {
    struct Case {
        uint32_t type;
        // paletteBytes counts a palette embedded in the texture at two bytes an entry: 16 x 2 = 32
        // for 4-bit indices, 256 x 2 = 512 for 8-bit. CLUT types expect 0.
        int mipmap, palette, bind, bits, paletteBytes;
        const char* name;
        const char* format;
    } cases[] = {
        {0x0005, 0, 0, 0, 16, 0, "GC", "RGB5A3"},
        {0x010E, 1, 0, 0, 16, 0, "GC Mipmap", "CMPR"},
        {0x0208, 0, 1, 0, 4, 0, "GC CLUT4", "C4"},
        {0x0309, 1, 1, 0, 8, 0, "GC CLUT8 Mipmap", "C8"},
        {0x040A, 0, 0, 0, 16, 0, "BUMP", "C14X2"},
        {0x0808, 0, 1, 1, 4, 32, "GC BIND4", "IA8"},
        {0x1909, 1, 1, 1, 8, 512, "GC BIND8 Mipmap", "RGB565"},
        {0x2909, 1, 1, 1, 8, 512, "GC BIND8 Mipmap", "RGB5A3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(TTIsGcMipmapType(c.type), c.mipmap);
        EXPECT_EQ(TTIsGcPaletteType(c.type), c.palette);
        EXPECT_EQ(TTIsGcBindType(c.type), c.bind);
        EXPECT_EQ(TTGetGcTypeBpp(c.type), c.bits);
        EXPECT_EQ(TTGetGcEmbeddedPaletteSize(c.type), c.paletteBytes);
        EXPECT_EQ(TTIsGcTypeDefined(c.type), 1);
        EXPECT_STREQ(TTGetGcTypeName(c.type), c.name);
        EXPECT_STREQ(TTGetGcFormatName(c.type), c.format);
    }
    EXPECT_EQ(TTGcTypeRow(0x2909), 0x1B00u);
    EXPECT_EQ(TTIsGcTypeDefined(0x0600), 0);
    EXPECT_EQ(TTGetGcTypeName(0x1C00), nullptr);  // past the table
    EXPECT_EQ(TTGcFormatHasAlpha(0x0005), 1);
    EXPECT_EQ(TTGcFormatHasAlpha(0x0004), 0);
    EXPECT_EQ(TTGetGcFormatBpp(0x0006), 32);
    EXPECT_EQ(TTGcPaletteFormatHasAlpha(1), 0);
    EXPECT_EQ(TTGcPaletteFormatHasAlpha(2), 1);
}

TEST(TtGcTypes, SizeRule) {
    tttest::Captured captured;
    EXPECT_EQ(TTCheckGcSize(0, 1, 1024), 0);
    EXPECT_EQ(TTCheckGcSize(0, 1024, 1), 0);
    EXPECT_EQ(TTCheckGcSize(0, 2048, 2048), 2000);
    // back() on an empty vector is undefined, so the test has to stop here if nothing was logged.
    ASSERT_FALSE(captured.errors.empty());
    EXPECT_EQ(captured.errors.back(), "2048x2048 GAMECUBE textures not supported");
    EXPECT_EQ(TTCheckGcSize(0, 100, 64), 2000);
    EXPECT_EQ(TTCheckGcSize(0, 64, 0), 2000);
}

TEST(TtGcTypes, PaletteConversionRepacksEntries) {
    // RGBA8 entries (blue, green, red, alpha) to RGB5A3 and IA8, and a same-format copy.
    uint8_t argb[2][4] = {{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0x80}};
    // The entries point at the local array, so only the three converted palettes are handed to
    // TTFree below.
    TTPalette source{6, 3, 2, 1, argb};
    TTPalette out{};
    ASSERT_EQ(TTConvertGcPalette(&out, &source, 5), 0);
    auto* words = static_cast<uint8_t*>(out.entries);
    EXPECT_EQ(words[0] | words[1] << 8, 0xFFFF);
    // Alpha 0x80 is not opaque, so the entry takes the form with bit 15 clear: three alpha bits
    // (0x80 >> 5 = 4) above four bits each of red, green and blue, giving 0x4FFF.
    EXPECT_EQ(words[2] | words[3] << 8, 0x4FFF);
    EXPECT_EQ(out.pixelFormat, 5);
    EXPECT_EQ(out.bankId, 3);
    EXPECT_EQ(out.start, 1);
    TTPalette ia8{};
    ASSERT_EQ(TTConvertGcPalette(&ia8, &out, 3), 0);
    auto* ia = static_cast<uint8_t*>(ia8.entries);
    EXPECT_EQ(ia[0] | ia[1] << 8, 0xFFFF);
    // Alpha is scaled as 4 * 255 / 7 = 145 = 0x91, rounded down; repeating the three bits would
    // give 0x92 instead.
    EXPECT_EQ(ia[2] | ia[3] << 8, 0x91FF);  // 4/7 alpha expanded, intensity from red
    TTPalette copy{};
    ASSERT_EQ(TTConvertGcPalette(&copy, &out, 5), 0);
    EXPECT_EQ(std::memcmp(copy.entries, out.entries, 4), 0);
    for (TTPalette* p : {&out, &ia8, &copy}) TTFree(p->entries);

    uint8_t bytes[4] = {1, 2, 3, 4};
    // Each pair of bytes is exchanged, so 1, 2, 3, 4 becomes 2, 1, 4, 3.
    TTSwapGcWords(5, bytes, 2);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[3], 3);
    TTSwapGcWords(6, bytes, 2);  // 32-bit formats stay
    EXPECT_EQ(bytes[0], 2);
}

TEST(TtGcTypes, TexelsExpandToArgb) {
    uint8_t out[4];
    TTGcTexelToArgb(5, 0x3F0F, out, 0);  // A3RGB4
    EXPECT_EQ(out[3], 109);
    EXPECT_EQ(out[2], 255);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[0], 255);
    // With a last argument of 1 the alpha byte comes first: alpha 7 of 7 is 255 in out[0], where
    // the call above put alpha in out[3].
    TTGcTexelToArgb(5, 0x7000, out, 1);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1] | out[2] | out[3], 0);

    const uint8_t i4[2] = {0x1F, 0x00};
    uint8_t texels[4 * 4];
    ASSERT_EQ(TTExpandGcTexels(texels, 4, 1, 4, i4, 0), 0);
    EXPECT_EQ(texels[0], 17);       // high nibble first, x 17
    EXPECT_EQ(texels[4 + 3], 255);  // intensity in alpha too
    // Pure red, then pure blue. Output texels are ordered blue, green, red, alpha, so red shows at
    // byte 2 and the second texel's blue at byte 4.
    const uint16_t rgb565[2] = {0xF800, 0x001F};
    ASSERT_EQ(TTExpandGcTexels(texels, 2, 1, 16, reinterpret_cast<const uint8_t*>(rgb565), 4), 0);
    EXPECT_EQ(texels[2], 255);
    EXPECT_EQ(texels[4], 255);
    EXPECT_EQ(TTExpandGcTexels(texels, 2, 1, 12, i4, 4), 999);
}

}  // namespace
