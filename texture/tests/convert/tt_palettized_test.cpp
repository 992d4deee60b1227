// Palettized writers of every console: indexed sources, palette banks and
// their rules, CLUT and BIND containers read back through the decoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Appends the low byte first. Bits above the sixteenth are dropped, so callers can pass wider
// values.
void Put16(Bytes& b, uint32_t v) { b.push_back(v & 255), b.push_back(v >> 8 & 255); }
// Low half first, so 0x12345678 goes out as 78 56 34 12, the byte order BMP headers use.
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// An indexed BMP (bottom row first); colours 0xRRGGBB.
void WriteIndexedBmp(const fs::path& path, int w, int h, int bits, const std::vector<uint32_t>& colours,
                     uint8_t (*index)(int, int)) {
    // BMP rows are padded to a multiple of four bytes. Ten pixels of 4 bits take 5 bytes and are
    // stored as 8; without the padding each later row would be read shifted.
    int rowBytes = ((w * bits + 7) / 8 + 3) & ~3;
    // Each colour takes four bytes in the file, so the pixel data starts at 54 + paletteBytes,
    // which is 118 for 16 colours.
    int paletteBytes = static_cast<int>(colours.size()) * 4;
    Bytes b = {'B', 'M'};
    // The file size, a reserved zero and the offset of the pixels, which lie behind the 14 + 40
    // header bytes and the palette.
    Put32(b, 54 + paletteBytes + rowBytes * h), Put32(b, 0), Put32(b, 54 + paletteBytes);
    // A positive height tells readers that the bottom row comes first, which the loop over y below
    // has to match.
    Put32(b, 40), Put32(b, w), Put32(b, h), Put16(b, 1), Put16(b, bits), Put32(b, 0), Put32(b, rowBytes * h);
    // The colour count is stored explicitly, so a palette may be shorter than the bit depth
    // allows. The tests with 20 and 12 colours depend on this.
    Put32(b, 2835), Put32(b, 2835), Put32(b, static_cast<uint32_t>(colours.size())), Put32(b, 0);
    // Written low byte first, 0xRRGGBB becomes blue, green, red, zero, which is the order of a BMP
    // palette entry.
    for (uint32_t c : colours) Put32(b, c & 0xFFFFFF);
    // The file runs upwards, but index() still gets y counted from the top, so tests can compute
    // expected texels in top-down coordinates.
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < w; ++x) {
            uint8_t v = index(x, y);
            // Any depth other than 8 is packed as 4 bits, even x in the high half of the byte.
            // There v must be below 16: for odd x it is ORed in unmasked, and a larger value would
            // spill into the left neighbour.
            if (bits == 8)
                row[x] = v;
            else
                row[x / 2] |= static_cast<uint8_t>(x & 1 ? v : v << 4);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    tttest::WriteFile(path, b);
}

// The x and y steps differ, so swapped axes show up: (1,0) gives 3 and (0,1) gives 5. As 3 has no
// common factor with 16, sixteen pixels in a row use each index once.
uint8_t Index16(int x, int y) { return static_cast<uint8_t>((x * 3 + y * 5) & 15); }
// Wraps modulo 256 through the cast. The steps 7 and 13 again tell the axes apart.
uint8_t Index256(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 13); }

// Entry i depends on i alone, so tests call this again for the expected colours instead of keeping
// the list, and Colours(20) equals the start of Colours(256).
std::vector<uint32_t> Colours(int n) {
    std::vector<uint32_t> c;
    // Red, green and blue start at 0x10, 0x20 and 0x30 and grow by 11, 5 and 3, so entry 1 is
    // 0x1B2533 and exchanged channels are noticed. In long palettes the sums carry into the next
    // channel and the mask keeps 24 bits.
    for (int i = 0; i < n; ++i) c.push_back(static_cast<uint32_t>(i * 0x0B0503 + 0x102030) & 0xFFFFFF);
    return c;
}

// Reads texel k, counted row by row, from a decoded level. Four-bit levels hold two texels per
// byte with the even one in the high half, so k = 5 is the low half of byte 2. The shift binds
// tighter than the mask.
int IndexOf(const TTTexelLevel& level, int bits, int k) {
    return bits == 8 ? level.texels[k] : level.texels[k / 2] >> (k & 1 ? 0 : 4) & 15;
}

// The convert settings and the texture list are global to the library, so each test starts from
// reset settings in a scratch directory and clears both afterwards for whatever runs next in the
// process.
class TtPalettized : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("tt_palettized");
        TTResetConvertSettings();
    }
    void TearDown() override {
        TTResetConvertSettings();
        TTFreeTextureList();
    }
    // Points the shared settings at an input and sends the output to dir. The last path component
    // only stands in for a file name: tests find their results in dir, not in a folder "x". Call
    // it after the reset and the target selection; a test that wants another output folder must
    // set it after this call, which would otherwise overwrite it.
    TTConvertSettings* Source(const fs::path& path) {
        TTConvertSettings* s = TTGetConvertSettings();
        std::snprintf(s->inputPath, sizeof s->inputPath, "%s", path.c_str());
        TTSetOutputFolder((dir / "x").c_str());
        return s;
    }
    std::string Text() const { return captured.All(); }
    // Holds messages, warnings and errors in separate lists. Tests with several conversions clear
    // one of them before the next run, so that a match there comes from that run.
    tttest::Captured captured;
    fs::path dir;
};

// One row per container kind. The loop calls select before mode, and the lambdas capture nothing
// so that they convert to plain function pointers.
struct Target {
    const char* name;
    void (*select)();
    void (*mode)();
    const char* texture;
    const char* palette;  // null for BIND
    int bits;
    // Expected value of bits 8 and up of the decoded type without mipmaps; the mipmapped form is
    // one higher.
    uint32_t category;
};

// Round trip for each target, with and without mipmaps. Indices must survive exactly, because a
// palettized source is to be rearranged and not requantized, while colours may move by the
// rounding of the palette format.
TEST_F(TtPalettized, ContainersDecodeBackToTheirIndicesAndPalette) {
    const Target targets[] = {
        {"Quorlane 4", [] { TTSelectPvrTarget(); }, TTSetPvrPalette4, "src.pvr", "src.pvp", 4, 0x05},
        {"Quorlane 8", [] { TTSelectPvrTarget(); }, TTSetPvrPalette8, "src.pvr", "src.pvp", 8, 0x07},
        {"PS2 CLUT4", [] { TTSelectPs2Target(); }, TTSetPs2Clut4, "src.svr", "src.svp", 4, 0x62},
        {"PS2 CLUT8", [] { TTSelectPs2Target(); }, TTSetPs2Clut8, "src.svr", "src.svp", 8, 0x64},
        {"PS2 BIND4", [] { TTSelectPs2Target(); }, TTSetPs2Bind4, "src.svr", nullptr, 4, 0x66},
        {"PS2 BIND8", [] { TTSelectPs2Target(); }, TTSetPs2Bind8, "src.svr", nullptr, 8, 0x6A},
        {"GC CLUT4", [] { TTSelectGcTarget(); }, TTSetGcClut4, "src.gvr", "src.gvp", 4, 0x02},
        {"GC CLUT8", [] { TTSelectGcTarget(); }, TTSetGcClut8, "src.gvr", "src.gvp", 8, 0x02},
        {"GC BIND4", [] { TTSelectGcTarget(); }, TTSetGcBind4, "src.gvr", nullptr, 4, 0x08},
        {"GC BIND8", [] { TTSelectGcTarget(); }, TTSetGcBind8, "src.gvr", nullptr, 8, 0x08},
        {"PSP CLUT4", [] { TTSelectPspTarget(); }, TTSetPspClut4, "src.uvr", "src.uvp", 4, 0x82},
        {"PSP CLUT8", [] { TTSelectPspTarget(); }, TTSetPspClut8, "src.uvr", "src.uvp", 8, 0x84},
        {"PSP BIND4", [] { TTSelectPspTarget(); }, TTSetPspBind4, "src.uvr", nullptr, 4, 0x86},
        {"PSP BIND8", [] { TTSelectPspTarget(); }, TTSetPspBind8, "src.uvr", nullptr, 8, 0x8A},
    };
    // A square with power-of-two sides, so the width of level k is simply w >> k.
    const int w = 64, h = 64;
    for (const Target& t : targets)
        for (int mipmap : {0, 1}) {
            SCOPED_TRACE(std::string(t.name) + (mipmap ? " mipmapped" : ""));
            // Drops the target, mode and mipmap switch of the previous round, which would
            // otherwise still be in the global settings.
            TTResetConvertSettings();
            // Rounds of one console share file names, so a texture left by the 4-bit round could
            // pass for the result of the 8-bit one.
            fs::remove_all(dir / "out"), fs::create_directories(dir / "out");
            auto colours = Colours(t.bits == 4 ? 16 : 256);
            WriteIndexedBmp(dir / "src.bmp", w, h, t.bits, colours, t.bits == 4 ? Index16 : Index256);
            t.select();
            t.mode();
            mipmap ? TTSetMipmapOn() : TTSetMipmapOff();
            TTConvertSettings* s = Source(dir / "src.bmp");
            // Must follow Source(), which has just set the folder to dir.
            TTSetOutputFolder((dir / "out" / "x").c_str());
            ASSERT_EQ(TTConvertTexture(s), 0) << Text();
            auto file = tttest::ReadFile(dir / "out" / t.texture);
            ASSERT_FALSE(file.empty());
            EXPECT_EQ(fs::exists(dir / "out" / (t.palette ? t.palette : "none")), t.palette != nullptr);
            PVR_Input back{};
            uint32_t type = 0;
            ASSERT_EQ(TTDecodeContainerImage(&back, &type, nullptr, nullptr, nullptr, file.data(),
                                             static_cast<int32_t>(file.size())),
                      0);
            // The fifth character of the texture name is the first letter of its extension:
            // "src.gvr" gives 'g'.
            bool gc = t.texture[4] == 'g';
            // On the GameCube the upper half of this byte carries the palette's pixel format, so
            // only the lower half is compared. With mipmaps 0x62 becomes 0x63 and 0x02 becomes
            // 0x03.
            EXPECT_EQ((type >> 8) & (gc ? 0x0Fu : 0xFFu), t.category + static_cast<uint32_t>(mipmap));
            // The comparison below reads packed indices, so the decoder must have left the texels
            // unexpanded and at the depth of the source.
            ASSERT_EQ(back.texelType, 2);
            ASSERT_EQ(back.bits, t.bits);
            ASSERT_GE(back.MipmapCnt, mipmap ? 2 : 1);  // PSP stops where a level gets small
            for (int k = 0; k < back.MipmapCnt; ++k) {
                const TTTexelLevel& level = back.levels[k];
                ASSERT_EQ(level.width, w >> k);
                for (int i = 0; i < level.width * level.height; ++i) {
                    int x = i % level.width, y = i / level.width;
                    // Indices cannot be averaged, so a smaller level takes the top left texel of
                    // each block. Texel (3,1) of level 2 must be Index16(12,4), which is (36 + 20)
                    // & 15 = 8.
                    uint8_t want = t.bits == 4 ? Index16(x << k, y << k) : Index256(x << k, y << k);
                    ASSERT_EQ(IndexOf(level, t.bits, i), want) << "level " << k << " texel " << i;
                }
            }
            // The palette, embedded or beside, gives the source colours back within the format's steps.
            uint8_t argb[256 * 4] = {};
            int count = 0;
            if (t.palette) {
                auto pal = tttest::ReadFile(dir / "out" / t.palette);
                ASSERT_EQ(TTReadPaletteBank(nullptr, argb, nullptr, &count, pal.data(), static_cast<int32_t>(pal.size()), 0), 0);
            } else {
                ASSERT_NE(back.paletteBanks, nullptr);
                const TTPalette& bank = back.paletteBanks->banks[0];
                count = bank.entryCount;
                // Only BIND targets get here, so the fallback 5 serves the two PS2 rows.
                int kind = t.texture[4] == 'g' ? 8 : t.texture[4] == 'u' ? 22 : 5;
                ASSERT_EQ(TTExpandBankEntries(argb, bank.entries, count, bank.pixelFormat, kind), 0);
            }
            // The full palette of 16 or 256 entries must come back, whether embedded or in its own
            // file.
            ASSERT_EQ(count, static_cast<int>(colours.size()));
            // Byte 0 of an entry is blue, matching the low byte of 0xRRGGBB; alpha is not
            // compared. A tolerance of 8 covers a channel cut to five bits: red 27 keeps 27 >> 3 =
            // 3 and may come back as 24.
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(argb[i * 4 + c], colours[i] >> (8 * c) & 255, 8) << "entry " << i << " channel " << c;
            // Comes last because bank refers to memory held by back.
            TTFreeDecodedInput(&back);
        }
}

// A fixed mode insists on its own index width, while an automatic mode picks the one that fits the
// source.
TEST_F(TtPalettized, IndexWidthOfTheSourceDecidesOrRefuses) {
    WriteIndexedBmp(dir / "four.bmp", 16, 16, 4, Colours(16), Index16);
    TTSelectPs2Target();
    TTSetPs2Clut8();
    // The indices are not widened from 4 to 8 bits; the conversion stops with an error code.
    EXPECT_EQ(TTConvertTexture(Source(dir / "four.bmp")), 2001);
    EXPECT_NE(Text().find("unsuitable Bit/Pixel, must be 8 BPP. this file is 4."), std::string::npos) << Text();

    TTResetConvertSettings();
    TTSelectPs2Target();
    TTSetPs2AutoMode(-2);
    TTConvertSettings* s = Source(dir / "four.bmp");
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    // The negative request is replaced by the mode actually used, which the caller can read from
    // info after the conversion.
    EXPECT_EQ(s->info.textureMode, 15);
    EXPECT_NE(Text().find("[4BPP]"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "four.svr"));
    EXPECT_TRUE(fs::exists(dir / "four.svp"));

    // A colour-mapped TGA of 40 entries is 8-bit: mode -5 becomes 16.
    Bytes tga = {0, 1, 1, 0, 0, 40, 0, 24, 0, 0, 0, 0, 8, 0, 8, 0, 8, 0x20};
    // The palette follows the 18 header bytes directly: 40 entries of three bytes, 120 in total,
    // as the header declares 24 bits per entry.
    for (int i = 0; i < 40 * 3; ++i) tga.push_back(static_cast<uint8_t>(i * 5));
    // One byte per pixel of the 8 x 8 image, wrapping at 40 so that each index has an entry.
    for (int i = 0; i < 64; ++i) tga.push_back(static_cast<uint8_t>(i % 40));
    tttest::WriteFile(dir / "map.tga", tga);
    TTResetConvertSettings();
    TTSelectPs2Target();
    TTSetPs2AutoMode(-5);
    s = Source(dir / "map.tga");
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    EXPECT_EQ(s->info.textureMode, 16);
    // The depth sets the palette size here, not the 40 colours of the source.
    EXPECT_EQ(s->info.paletteEntries, 256);
}

// A range that starts inside the palette but runs over its end is cut with a warning, whereas a
// bank that does not exist is an error.
TEST_F(TtPalettized, BankRangeRules) {
    WriteIndexedBmp(dir / "pal.bmp", 16, 16, 4, Colours(16), Index16);
    TTSelectPs2Target();
    TTSetPs2Clut4();
    TTConvertSettings* s = Source(dir / "pal.bmp");
    s->paletteStart = 14;
    s->paletteEntries = 4;
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    // Entries 14 to 17 were asked for and 16 is the limit, so 14 and 15 remain.
    EXPECT_EQ(s->info.paletteEntries, 2);
    bool warned = false;
    // Other warnings may be in the list too, so it is searched for the exact text, line break
    // included.
    for (const auto& w : captured.warnings) warned |= w == "palette entry count is out of range\n";
    EXPECT_TRUE(warned);
    EXPECT_NE(Text().find("[Bank:0 Ofs:14 Cnt:2]"), std::string::npos) << Text();

    // Bank index 1 of a source with one bank.
    TTResetConvertSettings();
    TTSelectPs2Target();
    TTSetPs2Clut4();
    s = Source(dir / "pal.bmp");
    // Banks count from 0, so 1 is already one past the single bank of a BMP.
    s->paletteBankIndex = 1;
    EXPECT_EQ(TTConvertTexture(s), 2008);
}

// An 8-bit range may reach past the colours the source really has; the missing ones are filled in
// and the count is kept.
TEST_F(TtPalettized, EntriesPastTheSourcePaletteAreOpaqueBlack) {
    // The indices are the x positions 0 to 15, so the pixels stay within the 20 colours and only
    // the requested palette range goes beyond them.
    WriteIndexedBmp(dir / "short.bmp", 16, 16, 8, Colours(20), [](int x, int) { return static_cast<uint8_t>(x); });
    TTSelectPs2Target();
    TTSetPs2Clut8();
    // Eight bits per channel lose nothing, which allows the exact comparison of colours below.
    TTSetPs2PixelFormatRGBA8888();
    TTConvertSettings* s = Source(dir / "short.bmp");
    s->paletteStart = 8;
    s->paletteEntries = 32;
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    auto pal = tttest::ReadFile(dir / "short.svp");
    uint8_t argb[256 * 4] = {};
    int count = 0;
    ASSERT_EQ(TTReadPaletteBank(nullptr, argb, nullptr, &count, pal.data(), static_cast<int32_t>(pal.size()), 0), 0);
    // The range ends at 8 + 32 = 40, beyond the 20 source colours, yet it is not shortened.
    ASSERT_EQ(count, 32);
    auto colours = Colours(20);
    for (int i = 0; i < 32; ++i) {
        // Output entry i comes from source entry 8 + i. Entries 0 to 11 carry colours 8 to 19, and
        // from 12 on the colour is 0.
        uint32_t want = 8 + i < 20 ? colours[8 + i] : 0;
        // Puts the blue, green and red bytes back into 0xRRGGBB to compare with Colours().
        uint32_t got = static_cast<uint32_t>(argb[i * 4] | argb[i * 4 + 1] << 8 | argb[i * 4 + 2] << 16);
        EXPECT_EQ(got, want) << i;
        EXPECT_EQ(argb[i * 4 + 3], 255) << i;
    }
}

// The mask image contributes its palette, entry by entry, as the alpha of the source palette.
TEST_F(TtPalettized, PaletteAlphaImageGivesTheEntriesAlpha) {
    WriteIndexedBmp(dir / "src.bmp", 16, 16, 4, Colours(16), Index16);
    std::vector<uint32_t> alpha;
    // Only red is set, from 0 to 220. An average of the channels would give 73 for the last entry
    // instead of 220, so the test also fixes where alpha is taken from.
    for (int i = 0; i < 12; ++i) alpha.push_back(static_cast<uint32_t>(i * 20) << 16);
    WriteIndexedBmp(dir / "alpha.bmp", 16, 16, 4, alpha, Index16);
    WriteIndexedBmp(dir / "eight.bmp", 16, 16, 8, alpha, Index256);
    TTSelectPs2Target();
    TTSetPs2Clut4();
    TTSetPs2PixelFormatRGBA8888();
    TTConvertSettings* s = Source(dir / "src.bmp");
    std::snprintf(s->maskPath, sizeof s->maskPath, "%s", (dir / "alpha.bmp").c_str());
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    bool warned = false;
    for (const auto& w : captured.warnings) warned |= w == "number of palette entries does not match, adopt smaller\n";
    EXPECT_TRUE(warned) << Text();
    // With 16 colours and 12 alpha values the shorter palette decides, and the conversion still
    // succeeds.
    EXPECT_EQ(s->info.paletteEntries, 12);
    auto pal = tttest::ReadFile(dir / "src.svp");
    uint8_t argb[256 * 4] = {};
    int count = 0;
    ASSERT_EQ(TTReadPaletteBank(nullptr, argb, nullptr, &count, pal.data(), static_cast<int32_t>(pal.size()), 0), 0);
    ASSERT_EQ(count, 12);
    // On the reduced scale a step is worth about 2 after reading back, hence the tolerance.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(argb[i * 4 + 3], i * 20, 2) << i;  // PS2 alpha runs to 0x80

    // An alpha image of another depth is refused.
    TTResetConvertSettings();
    TTSelectPs2Target();
    TTSetPs2Clut4();
    s = Source(dir / "src.bmp");
    std::snprintf(s->maskPath, sizeof s->maskPath, "%s", (dir / "eight.bmp").c_str());
    EXPECT_EQ(TTConvertTexture(s), 2001);
    // The code 2001 is also returned for an unsuitable source depth, so the text is what
    // identifies the mask as the cause.
    EXPECT_NE(Text().find("difference in Bit/Pixel=8"), std::string::npos) << Text();
}

// Checks the raw bytes first and the library's reader second: a reader and writer that both forgot
// the reordering would agree with each other.
TEST_F(TtPalettized, Ps2EightBitPaletteGoesOutInGsOrder) {
    WriteIndexedBmp(dir / "gs.bmp", 16, 16, 8, Colours(256), Index256);
    TTSelectPs2Target();
    TTSetPs2Clut8();
    TTSetPs2PixelFormatRGBA8888();
    ASSERT_EQ(TTConvertTexture(Source(dir / "gs.bmp")), 0) << Text();
    auto pal = tttest::ReadFile(dir / "gs.svp");
    // 16 header bytes and 256 entries of four bytes. The offsets in red() rely on this layout.
    ASSERT_EQ(pal.size(), 16u + 1024u);
    auto colours = Colours(256);
    // Entries 8-15 and 16-23 trade places in every group of 32.
    auto red = [&](int slot) { return pal[16 + slot * 4]; };
    // Slot 8 holds source entry 16 and slot 16 holds entry 8, while slot 0 below keeps its place.
    EXPECT_EQ(red(8), colours[16] >> 16 & 255);
    EXPECT_EQ(red(16), colours[8] >> 16 & 255);
    EXPECT_EQ(red(0), colours[0] >> 16 & 255);
    // Read back as a bank list: linear again.
    TTPaletteBankList* list = nullptr;
    ASSERT_EQ(TTReadPvplBankFile(&list, (dir / "gs.svp").c_str()), 0);
    ASSERT_EQ(list->count, 1);
    // Needed before the entries are read: in the file red is byte 0 of an entry, after this call
    // it is byte 2.
    ASSERT_EQ(TTConvertBanksToArgb(list, 7), 0);
    auto* entries = static_cast<uint8_t*>(list->banks[0].entries);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i * 4 + 2], colours[i] >> 16 & 255) << i;
    // The entries pointer belongs to the list and must not be used after this.
    TTFreeBankList(list);
}

// In a palettized mode transparentColor[0] is a palette index, not a colour value.
TEST_F(TtPalettized, GameCubeBindIgnoresATransparentIndexPastItsEntries) {
    WriteIndexedBmp(dir / "t.bmp", 16, 16, 4, Colours(16), Index16);
    TTSelectGcTarget();
    TTSetGcBind4();
    TTConvertSettings* s = Source(dir / "t.bmp");
    s->transparentColorOn = 1;
    // The palette has entries 0 to 15, so 20 names none of them.
    s->transparentColor[0] = 20;
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    bool said = false;
    // The text goes to the error list although the conversion returns 0, so the return code alone
    // does not show it.
    for (const auto& e : captured.errors) said |= e == "transparent color index is over the num of entries, ignore\n";
    EXPECT_TRUE(said) << Text();
    auto file = tttest::ReadFile(dir / "t.gvr");
    PVR_Input back{};
    uint32_t type = 0;
    ASSERT_EQ(TTDecodeContainerImage(&back, &type, nullptr, nullptr, nullptr, file.data(), static_cast<int32_t>(file.size())),
              0);
    // The mask leaves out bit 8, which mipmaps set, and the top four bits with the palette format;
    // neither is the subject here.
    EXPECT_EQ(type & 0x0E0F, 0x0808u);
    uint8_t argb[16 * 4];
    const TTPalette& bank = back.paletteBanks->banks[0];
    TTExpandBankEntries(argb, bank.entries, 16, bank.pixelFormat, 8);
    // The ignored index must not have cleared some other entry, for instance by wrapping 20 round
    // to 4.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(argb[i * 4 + 3], 255) << i;
    // Released here because the same variable receives the second decode below.
    TTFreeDecodedInput(&back);

    // Index 3 inside the palette turns clear.
    TTResetConvertSettings();
    TTSelectGcTarget();
    TTSetGcBind4();
    s = Source(dir / "t.bmp");
    s->transparentColorOn = 1;
    s->transparentColor[0] = 3;
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    file = tttest::ReadFile(dir / "t.gvr");
    ASSERT_EQ(TTDecodeContainerImage(&back, &type, nullptr, nullptr, nullptr, file.data(), static_cast<int32_t>(file.size())),
              0);
    EXPECT_EQ(type >> 12, 2u);  // alpha asks for RGB5A3
    TTExpandBankEntries(argb, back.paletteBanks->banks[0].entries, 16, back.paletteBanks->banks[0].pixelFormat, 8);
    // Only the chosen entry loses its alpha; its neighbour, entry 2, stays opaque.
    EXPECT_EQ(argb[3 * 4 + 3], 0);
    EXPECT_EQ(argb[2 * 4 + 3], 255);
    TTFreeDecodedInput(&back);
}

// The library's own PS2 output serves as the source, first with its palette file beside it and
// then without.
TEST_F(TtPalettized, ContainerSourcesAndCompanionPalettes) {
    WriteIndexedBmp(dir / "c.bmp", 16, 16, 4, Colours(16), Index16);
    TTSelectPs2Target();
    TTSetPs2Clut4();
    ASSERT_EQ(TTConvertTexture(Source(dir / "c.bmp")), 0) << Text();
    fs::create_directories(dir / "src");
    fs::rename(dir / "c.svr", dir / "src" / "c.svr");
    fs::rename(dir / "c.svp", dir / "src" / "C.SVP");  // found whatever its letter case

    // A .svr source into a GameCube CLUT: indices kept, the companion's colours converted.
    TTResetConvertSettings();
    TTSelectGcTarget();
    TTSetGcClut4();
    TTSetOutputFolder((dir / "gc" / "x").c_str());
    fs::create_directories(dir / "gc");
    // Source() is not used here because it would set the output folder back to dir.
    TTConvertSettings* s = TTGetConvertSettings();
    std::snprintf(s->inputPath, sizeof s->inputPath, "%s", (dir / "src" / "c.svr").c_str());
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    EXPECT_TRUE(fs::exists(dir / "gc" / "c.gvp"));
    auto pal = tttest::ReadFile(dir / "gc" / "c.gvp");
    uint8_t argb[256 * 4] = {};
    int count = 0;
    ASSERT_EQ(TTReadPaletteBank(nullptr, argb, nullptr, &count, pal.data(), static_cast<int32_t>(pal.size()), 0), 0);
    EXPECT_EQ(count, 16);
    // Two conversions in a row may each round the colour, so twice the tolerance of the round trip
    // test is allowed. Entry 5 has red 16 + 5 * 11 = 71.
    EXPECT_NEAR(argb[5 * 4 + 2], Colours(16)[5] >> 16 & 255, 16);

    // Without its palette: noted, and no palette written.
    fs::remove(dir / "src" / "C.SVP");
    // Removes the c.gvp of the first conversion, which would otherwise make the last check fail.
    fs::remove_all(dir / "gc"), fs::create_directories(dir / "gc");
    TTResetConvertSettings();
    TTSelectGcTarget();
    TTSetGcClut4();
    TTSetOutputFolder((dir / "gc" / "x").c_str());
    s = TTGetConvertSettings();
    std::snprintf(s->inputPath, sizeof s->inputPath, "%s", (dir / "src" / "c.svr").c_str());
    // The note looked for below must come from this conversion.
    captured.messages.clear();
    // A missing companion is not an error: the indices are still converted and the texture is
    // written.
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    EXPECT_NE(Text().find("[NOT PALETTE FILE]"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "gc" / "c.gvr"));
    EXPECT_FALSE(fs::exists(dir / "gc" / "c.gvp"));
}

TEST_F(TtPalettized, PspPaletteSourceTakesThePspRule) {
    // A .uvp of RGBA8888 entries (red in the low byte) into a PS2 palette.
    std::vector<uint8_t> entries(16 * 4);
    // Red runs from 0 to 240 with green and blue at zero, so red and blue exchanged on the way
    // would be visible at once.
    for (int i = 0; i < 16; ++i) entries[i * 4] = static_cast<uint8_t>(i * 16), entries[i * 4 + 3] = 255;
    // This writer reports success as 1, unlike the conversion and read calls here, which return 0.
    // The 4 is the bank number expected back at the end.
    ASSERT_EQ(TTWriteUvplFile((dir / "p.uvp").c_str(), 3, 4, 0, 16, entries.data()), 1);
    TTSelectPs2Target();
    TTSetPs2Clut4();
    TTSetPs2PixelFormatRGBA8888();
    TTConvertSettings* s = Source(dir / "p.uvp");
    // The source holds a palette and no image; its colours go to a .svp of the same name.
    ASSERT_EQ(TTConvertTexture(s), 0) << Text();
    auto pal = tttest::ReadFile(dir / "p.svp");
    uint8_t argb[256 * 4] = {};
    int count = 0, bank = 0;
    ASSERT_EQ(TTReadPaletteBank(nullptr, argb, &bank, &count, pal.data(), static_cast<int32_t>(pal.size()), 0), 0);
    EXPECT_EQ(count, 16);
    // The bank number of the source is carried into the new file.
    EXPECT_EQ(bank, 4);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(argb[i * 4 + 2], i * 16) << i;  // red stays red
        EXPECT_EQ(argb[i * 4], 0) << i;
    }
}

// A VQ source has no palette to copy, so one must be built from the colours found in its texels.
TEST_F(TtPalettized, VqPvrSourceIsPalettized) {
    // A VQ texture of a few colours, written by the VQ writer from a PNG.
    tttest::WritePng(dir / "vq.png", 64, 64, [](int x, int y) -> uint32_t {
        // Squares of 16 pixels in four reds: 0x00, 0x40, 0x80 and 0xC0. They are uniform over
        // large areas, which keeps VQ from adding colours of its own.
        return 0xFF000000u | static_cast<uint32_t>(((x / 16 + y / 16) & 3) * 0x400000);
    });
    TTSelectPvrTarget();
    TTSetPvrTextureMode(4);
    TTSetMipmapOff();
    ASSERT_EQ(TTConvertTexture(Source(dir / "vq.png")), 0) << Text();
    ASSERT_TRUE(fs::exists(dir / "vq.pvr"));
    for (int eight : {0, 1}) {
        TTResetConvertSettings();
        captured.messages.clear();
        TTSelectPs2Target();
        eight ? TTSetPs2Clut8() : TTSetPs2Clut4();
        TTSetMipmapOff();
        TTConvertSettings* s = Source(dir / "vq.pvr");
        TTSetOutputFolder((dir / "ps2" / "x").c_str());
        fs::create_directories(dir / "ps2");
        // The palette size is printed to standard output, not passed to the captured callbacks.
        // The capture is ended before the first assertion, since a failing one leaves the test and
        // would leave the output redirected.
        testing::internal::CaptureStdout();
        int result = TTConvertTexture(s);
        std::string log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 0) << Text();
        EXPECT_NE(log.find("[PALETTE COLOR : \"16\"]"), std::string::npos) << log;  // four colours
        EXPECT_EQ(s->info.paletteEntries, 16);  // an 8-bit mode with few colours keeps 16 entries
        EXPECT_TRUE(fs::exists(dir / "ps2" / "vq.svp"));
    }
}

// The counterpart of the previous test: more than 16 colours make the 8-bit mode take its full
// size.
TEST_F(TtPalettized, VqPvrOfManyColoursTakesAFullPaletteInAnEightBitMode) {
    // 32 colours in uniform 2 x 2 blocks, each exact in five bits of red.
    tttest::WritePng(dir / "many.png", 64, 64, [](int x, int y) -> uint32_t {
        // Numbers the 8 x 8 tiles row by row modulo 32 and puts that number into the top five bits
        // of red. Pixel (16,8) lies in tile 2 + 8 = 10 and gets red 0x50.
        return 0xFF000000u | static_cast<uint32_t>((x / 8 + y / 8 * 8) % 32) << 19;
    });
    TTSelectPvrTarget();
    TTSetPvrTextureMode(4);
    TTSetMipmapOff();
    ASSERT_EQ(TTConvertTexture(Source(dir / "many.png")), 0) << Text();
    TTResetConvertSettings();
    TTSelectPs2Target();
    TTSetPs2Clut8();
    TTSetMipmapOff();
    TTConvertSettings* s = Source(dir / "many.pvr");
    TTSetOutputFolder((dir / "ps2" / "x").c_str());
    fs::create_directories(dir / "ps2");
    testing::internal::CaptureStdout();
    int result = TTConvertTexture(s);
    std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 0) << Text();
    EXPECT_NE(log.find("[PALETTE COLOR : \"256\"]"), std::string::npos) << log;
    EXPECT_EQ(s->info.paletteEntries, 256);
    auto pal = tttest::ReadFile(dir / "ps2" / "many.svp");
    int count = 0;
    // Without an output buffer the reader just reports the entry count.
    ASSERT_EQ(TTReadPaletteBank(nullptr, nullptr, nullptr, &count, pal.data(), static_cast<int32_t>(pal.size()), 0), 0);
    EXPECT_EQ(count, 256);
}

// Each skipped level halves both sides, so 64 with a skip of 2 gives 16. The PVR target applies
// the skip only when mipmaps are on.
TEST_F(TtPalettized, LevelSkipShrinksTheWrittenTexture) {
    struct Case {
        const char* name;
        void (*select)();
        void (*mode)();
        const char* texture;
        int w, h, skip, mipmap;
        // A nonzero result marks a refused case, whose width and height are not looked at.
        int result, width, height;
    } cases[] = {
        {"PS2", [] { TTSelectPs2Target(); }, TTSetPs2Clut4, "s.svr", 64, 64, 2, 0, 0, 16, 16},
        {"GameCube", [] { TTSelectGcTarget(); }, TTSetGcClut4, "s.gvr", 64, 64, 2, 0, 0, 16, 16},
        {"PSP", [] { TTSelectPspTarget(); }, TTSetPspBind4, "s.uvr", 64, 64, 1, 0, 0, 32, 32},
        // With mipmaps the chain starts at the first kept level.
        {"PS2 with mipmaps", [] { TTSelectPs2Target(); }, TTSetPs2Clut4, "s.svr", 64, 64, 2, 1, 0, 16, 16},
        {"GameCube with mipmaps", [] { TTSelectGcTarget(); }, TTSetGcClut4, "s.gvr", 64, 64, 2, 1, 0, 16, 16},
        {"PSP with mipmaps", [] { TTSelectPspTarget(); }, TTSetPspClut4, "s.uvr", 128, 128, 1, 1, 0, 64, 64},
        {"Quorlane square", [] { TTSelectPvrTarget(); }, TTSetPvrPalette4, "s.pvr", 64, 64, 2, 1, 0, 16, 16},
        {"Quorlane without mipmaps ignores it", [] { TTSelectPvrTarget(); }, TTSetPvrPalette4, "s.pvr", 64, 64, 2, 0,
         0, 64, 64},
        {"PS2 past the smallest level", [] { TTSelectPs2Target(); }, TTSetPs2Clut4, "s.svr", 8, 8, 4, 0, 2000, 0, 0},
        {"PSP past the smallest level", [] { TTSelectPspTarget(); }, TTSetPspClut4, "s.uvr", 8, 8, 4, 0, 2000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTResetConvertSettings();
        captured.errors.clear();
        fs::remove_all(dir / "out"), fs::create_directories(dir / "out");
        WriteIndexedBmp(dir / "s.bmp", c.w, c.h, 4, Colours(16), Index16);
        c.select();
        c.mode();
        c.mipmap ? TTSetMipmapOn() : TTSetMipmapOff();
        TTSetLevelSkip(c.skip);
        TTConvertSettings* s = Source(dir / "s.bmp");
        TTSetOutputFolder((dir / "out" / "x").c_str());
        ASSERT_EQ(TTConvertTexture(s), c.result) << Text();
        if (c.result) {
            // An 8 x 8 image has the levels 8, 4, 2 and 1, so at most 3 can be skipped and 4 is
            // refused before a texture is written.
            EXPECT_NE(Text().find("Error : Bat texture output level size = 4 3(MAX SIZE)"), std::string::npos) << Text();
            EXPECT_FALSE(fs::exists(dir / "out" / c.texture));
            continue;
        }
        PVR_Input back{};
        int w = 0, h = 0;
        // The size is read from the written file, so the container header is checked as well as
        // the decoded level.
        ASSERT_EQ(TTLoadContainerInputFile(&back, nullptr, &w, &h, nullptr, nullptr, (dir / "out" / c.texture).c_str()),
                  0);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(back.levels[0].width, c.width);
        if (c.mipmap) {
            // The next level must be half the first kept one: 8 after 16, not a level of the
            // unskipped chain.
            EXPECT_EQ(back.levels[1].width, c.width / 2);
        }
        TTFreeDecodedInput(&back);
    }
}

}  // namespace

namespace {

// With a list mode on, the container goes into an entry in memory in place of a file on disk.
TEST(TtTextureLists, DirectWritersAddOneEntryAndWriteNoFile) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_lists");
    tttest::WritePng(dir / "l.png", 16, 16, [](int x, int y) -> uint32_t { return 0xFF000000u | (x * 16) << 8 | y; });
    struct Case {
        const char* name;
        void (*setup)();
        const char* file;
        const char* chunk;
    } cases[] = {
        {"Quorlane", [] { TTSelectPvrTarget(); TTSetPvrTwiddled(); }, "l.pvr", "PVRT"},
        {"PS2", [] { TTSelectPs2Target(); TTSetPs2GsFormat(); }, "l.svr", "PVRT"},
        {"Xbox", [] { TTSelectXboxTarget(); TTSetXboxMode(28); }, "l.xvr", "PVRT"},
        {"GameCube", [] { TTSelectGcTarget(); TTSetGcFormat(); }, "l.gvr", "GVRT"},
    };
    for (int withData : {0, 1})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withData ? " with data" : " by name"));
            TTResetConvertSettings();
            // The list outlives a conversion, so without this the count would grow with each case
            // instead of being 1.
            TTFreeTextureList();
            c.setup();
            withData ? TTSetListWithData() : TTSetListByName();
            TTConvertSettings* s = TTGetConvertSettings();
            std::snprintf(s->inputPath, sizeof s->inputPath, "%s", (dir / "l.png").c_str());
            TTSetOutputFolder((dir / "x").c_str());
            ASSERT_EQ(TTConvertTexture(s), 0) << captured.All();
            const TTTextureList* list = TTGetTextureList();
            ASSERT_EQ(list->count, 1);
            const TTTextureEntry* e = list->head;
            // An entry carries a name in by-name mode and none when the data is listed directly.
            EXPECT_EQ(e->nameLength > 0, !withData);
            ASSERT_GE(e->dataSize, 16);
            const uint8_t* chunk = e->data + (withData ? 16 : 0);  // an index chunk first with data
            EXPECT_EQ(std::memcmp(chunk, c.chunk, 4), 0);
            EXPECT_FALSE(fs::exists(dir / c.file));
        }
    // There is no fixture here, so the global list and settings are cleaned up by hand.
    TTFreeTextureList();
    TTResetConvertSettings();
}

}  // namespace

namespace {

// Tiles of 4 x 4 pixels: (5,9) gives (1 + 2) & 3 = 3, the last colour. The same function paints
// the source and supplies the expected texels.
uint32_t FourColours(int x, int y) {
    static const uint32_t kColours[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    return kColours[(x / 4 + y / 4) & 3];
}

// A true-colour source under an automatic mode: the library has to choose the palettized format
// and build the palette itself.
TEST(TtAutomaticPalettes, ResolvedModesWriteTheirContainers) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_auto_palette");
    tttest::WritePng(dir / "four.png", 32, 32, FourColours);  // the PSP takes 4-bit textures from 32 wide
    struct Case {
        void (*setup)();
        const char* texture;
        const char* palette;
        int kind;
    } cases[] = {
        {[] { TTSelectPs2Target(); TTSetPs2AutoMode(-2); }, "four.svr", "four.svp", 7},
        {[] { TTSelectGcTarget(); TTSetGcAutoMode(-8); }, "four.gvr", "four.gvp", 8},
        {[] { TTSelectPspTarget(); TTSetPspAutoMode(-10); }, "four.uvr", "four.uvp", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        TTResetConvertSettings();
        c.setup();
        TTSetMipmapOff();
        TTConvertSettings* s = TTGetConvertSettings();
        std::snprintf(s->inputPath, sizeof s->inputPath, "%s", (dir / "four.png").c_str());
        TTSetOutputFolder((dir / "x").c_str());
        ASSERT_EQ(TTConvertTexture(s), 0) << captured.All();
        auto file = tttest::ReadFile(dir / c.texture);
        PVR_Input back{};
        ASSERT_EQ(TTDecodeContainerImage(&back, nullptr, nullptr, nullptr, nullptr, file.data(),
                                         static_cast<int32_t>(file.size())),
                  0);
        // Four colours fit in 4-bit indices, so the automatic modes must settle on that depth.
        ASSERT_EQ(back.bits, 4);
        auto pal = tttest::ReadFile(dir / c.palette);
        uint8_t argb[256 * 4] = {};
        int count = 0;
        ASSERT_EQ(TTReadPaletteBank(nullptr, argb, nullptr, &count, pal.data(), static_cast<int32_t>(pal.size()), 0), 0);
        // The palette file has the full size of the 4-bit mode, although just four colours are in
        // use.
        ASSERT_EQ(count, 16);
        // The order of a generated palette is not fixed, so each texel is looked up through its
        // index and the resulting colour is compared, not the index itself.
        for (int i = 0; i < 32 * 32; ++i) {
            int index = back.levels[0].texels[i / 2] >> (i & 1 ? 0 : 4) & 15;
            uint32_t want = FourColours(i % 32, i / 32);
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_NEAR(argb[index * 4 + ch], want >> (8 * ch) & 255, 8) << "texel " << i;
        }
        TTFreeDecodedInput(&back);
    }
    // Returns the automatic mode and the paths to their defaults for tests that follow.
    TTResetConvertSettings();
}

}  // namespace
