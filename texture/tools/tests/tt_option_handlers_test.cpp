/*
 * Calls the option handlers inside the test process and checks what each leaves behind: the
 * working settings, read through S(), and the texts written, which the Tools fixture collects as
 * messages, warnings and errors. The settings outlive a single call, so a test runs a library init
 * before it relies on them, and some table loops reset them between cases. The TtOptionFile
 * fixture adds a KXR file on disk for the handlers that take settings from a stored record.
 */
#include <cstring>
#include <filesystem>

#include "kxr.h"
#include "kxr_records.h"
#include "tools_support.h"

namespace {

namespace fs = std::filesystem;
using tttools_test::Args;
using tttools_test::Has;
using tttools_test::Tools;

// The value reads bank,start,count, and its limits depend on the texture mode. In mode 7,
// "1,10,250" would end at 10 + 250 = 260, past 256 entries, so bank 0, start 0 and count 256 come
// out. In mode 6, "3,8,16" ends at 24, past 16; there only the start falls back to 0 and bank 3
// stays.
TEST_F(Tools, PaletteSettingLimits) {
    struct Case {
        int mode;
        const char* value;
        int bank, start, count;
        const char* message;  // one of the texts written, or null for none
    } cases[] = {
        {6, "2,0,16", 2, 0, 16, nullptr},
        {6, "70,0,16", 0, 0, 16, "Error Bank No!! \n"},
        {6, "3,8,16", 3, 0, 16, "start palette no = 0 palette count = 16 \n"},
        {16, "0,0,256", 0, 0, 16, "Error Palette Setting \n"},
        {16, "300,0,16", 300, 0, 16, nullptr},  // CLUT modes take wide banks
        {7, "1,10,250", 0, 0, 256, "bank no = 0,start palette no = 0 palette count = 256\n"},
        {6, "5", 0, 0, 0, "Error Memory Allocation \n"},
        {6, "99999999999,0,16", 0, 0, 16, "Error Bank No!! \n"},  // past the int range: out of range
        {6, "0,99999999999,4", 0, 0, 16, "Error Palette Setting \n"},
    };
    for (const Case& c : cases) {
        TTResetConvertSettings();
        TTInitPvrLibrary();
        // Cleared after the reset and the init, so a text either of them writes cannot spoil a
        // case that expects none.
        captured.messages.clear();
        S()->textureMode = c.mode;
        Args args{"pvrconv", "a.bmp", "-ps", c.value};
        TTParsePaletteSetting(args.argc(), args.argv());
        EXPECT_EQ(S()->paletteBank, c.bank) << c.value;
        EXPECT_EQ(S()->paletteStart, c.start) << c.value;
        EXPECT_EQ(S()->paletteEntries, c.count) << c.value;
        if (c.message) {
            EXPECT_TRUE(Has(captured.messages, c.message)) << c.value << " " << captured.All();
        } else {
            EXPECT_TRUE(captured.messages.empty()) << c.value << " " << captured.All();
        }
        EXPECT_EQ(args.texts[3][0], '-');  // later file-name scans pass over it
    }
    Args none{"pvrconv", "a.bmp", "-ps"};
    TTParsePaletteSetting(none.argc(), none.argv());
    EXPECT_TRUE(Has(captured.warnings, "WARNING: cannot search palette setting data!!\n"));
}

// Commas separate entries and an underscore spans a range with both ends included, in either
// order: "12_10" clears 10, 11 and 12. Numbers wrap at 256, so 300 clears 300 - 256 = 44, and an
// empty item counts as entry 0.
TEST_F(Tools, PaletteAlphaZeroLists) {
    struct Case {
        const char* value;
        std::vector<int> cleared;
    } cases[] = {{"3,10_12,300", {3, 10, 11, 12, 44}}, {"12_10", {10, 11, 12}}, {",5", {0, 5}}};
    for (const Case& c : cases) {
        TTResetConvertSettings();
        TTInitPvrLibrary();
        Args args{"pvrconv", "-pa0", c.value, "a.bmp"};
        TTParsePaletteAlphaZero(args.argc(), args.argv());
        EXPECT_EQ(S()->paletteAlphaZero, 1);
        std::vector<int> cleared;
        for (int i = 0; i < 256; ++i)
            if (S()->paletteEntryFlags[i] == 0) cleared.push_back(i);
        EXPECT_EQ(cleared, c.cleared) << c.value;
        EXPECT_EQ(args.texts[2], std::string(std::strlen(c.value), '-'));
    }
}

TEST_F(Tools, ColourLists) {
    struct Case {
        const char* text;
        int result;
        uint32_t value;
        const char* error;
    } cases[] = {
        {"255,0,255", 1, 0xFFFF00FFu, nullptr},
        {"17", 1, 17, nullptr},
        {"1,2", 0, 0xFFFFFFFFu, "invalid amount of specified numbers.\nmust be 1(in palette index) or 3(in R,G,B value).\n"},
        {"1a", 0, 0xFFFFFFFFu, "invalid color number (must be decimal)\n"},
    };
    for (const Case& c : cases) {
        captured.errors.clear();
        // Starts at 0, so the 0xFFFFFFFF expected of a refused list must come from the parser
        // itself.
        int32_t value = 0;
        EXPECT_EQ(TTParseColorList(&value, c.text), c.result) << c.text;
        EXPECT_EQ(static_cast<uint32_t>(value), c.value) << c.text;
        if (c.error) {
            EXPECT_TRUE(Has(captured.errors, c.error)) << captured.All();
        }
    }
    // A refused list stops the option walk: "-di" comes after "-tc".
    TTInitPvrLibrary();
    Args refused{"pvrconv", "-tc", "1a", "-di", "a.png"};
    EXPECT_EQ(TTParsePvrOptions(refused.argc(), refused.argv()), 0);
    EXPECT_EQ(S()->dither, 0);
    EXPECT_EQ(S()->transparentColorOn, 0);
    // No reset in between: the refused run left both switches at 0, so the 1s below come from this
    // walk alone.
    Args accepted{"pvrconv", "-tc", "255,0,255", "-di", "a.png"};
    EXPECT_EQ(TTParsePvrOptions(accepted.argc(), accepted.argv()), 1);
    EXPECT_EQ(S()->dither, 1);
    EXPECT_EQ(S()->transparentColorOn, 1);
    const uint8_t key[4] = {0xFF, 0x00, 0xFF, 0xFF};  // blue, green, red, alpha
    EXPECT_EQ(std::memcmp(S()->transparentColor, key, 4), 0);
}

TEST_F(Tools, ReverseAlphaToggles) {
    TTInitPvrLibrary();
    TTToggleReverseAlpha();
    EXPECT_EQ(S()->reverseAlpha, 1);
    EXPECT_EQ(S()->loaderSwitch, 1);
    EXPECT_EQ(S()->bmpAlphaSwitch, 1);
    // The general toggle has set loaderSwitch to 1, so this one turns it back to 0 and leaves
    // bmpAlphaSwitch on for the BMP call below.
    TTToggleTgaReverseAlpha();
    EXPECT_EQ(S()->loaderSwitch, 0);
    TTTgaReverseAlphaOff();  // already off: no text
    TTBmpReverseAlphaOff();
    EXPECT_EQ(S()->bmpAlphaSwitch, 0);
    std::vector<std::string> expected = {"[REVERSE ALPHA]", "[TGA REVERSE ALPHA]", "[BMP REVERSE ALPHA OFF]"};
    EXPECT_EQ(captured.messages, expected);
}

TEST_F(Tools, TextureLockAndQuorlaneRecord) {
    TTInitPvrLibrary();
    S()->globalIndex = 5;
    KXRTexConvertOptions record{};
    record.lockOn = 1;
    record.textureType = 8;
    // A whole copy, so the comparison is not limited to chosen fields: a locked record may not
    // even replace global index 5 with its own 0.
    TTConvertSettings before = *S();
    EXPECT_EQ(TTApplyQLTexOptions(&record), 0);
    EXPECT_EQ(std::memcmp(&before, S(), sizeof before), 0);
    EXPECT_TRUE(Has(captured.messages, "[TEXTURE LOCK] "));

    // The same record, unlocked, now applies. Its numbers are not the ones the settings hold:
    // texture type 8 becomes mode 12 and pixel format 3 becomes 2.
    record.lockOn = 0;
    record.pixelFormat = 3;  // ARGB4444
    record.globalIndex = 42;
    record.mipmapOn = 1;
    record.dither = 1;
    EXPECT_EQ(TTApplyQLTexOptions(&record), 1);
    EXPECT_EQ(S()->target, TT_TARGET_PVR);
    EXPECT_EQ(TTGetWorkingSettings()->target, TT_TARGET_PVR);
    EXPECT_EQ(S()->textureMode, 12);  // Twiddled_DMA
    EXPECT_EQ(S()->pixelFormat, 2);
    EXPECT_EQ(S()->autoForm, -16);
    EXPECT_EQ(S()->globalIndex, 42);
    EXPECT_EQ(S()->dither, 1);
    EXPECT_EQ(S()->mipmap, 1);
}

// Writes a KXR file whose single entry is of the PS2 type, so a PS2 lookup succeeds and one for
// another target finds nothing.
class TtOptionFile : public Tools {
protected:
    void SetUp() override {
        Tools::SetUp();
        dir = tttest::ScratchDir("tt_option_file");
        file = (dir / "tex.kxr").string();
        KXRTexConvertOptions record{};
        record.globalIndex = 77;
        record.textureType = 5;  // PALETTE4
        ASSERT_GT(kxrWriteFile(file.c_str(), &record, nullptr, kxrGetPS2TexConvertOptionsType), 0);
    }
    fs::path dir;
    std::string file;
};

TEST_F(TtOptionFile, TargetsFindTheirEntriesOrReportThem) {
    TTInitPs2Library();
    EXPECT_EQ(TTFindTexOptions(file.c_str(), TT_TARGET_PS2), 1);
    EXPECT_EQ(S()->globalIndex, 77);
    EXPECT_EQ(S()->textureMode, 15);
    EXPECT_TRUE(Has(captured.messages, "[FIND RESOURCE] "));

    // The front end's build reads no PSP texture entries.
    EXPECT_EQ(TTFindTexOptions(file.c_str(), TT_TARGET_PSP), 0);
    EXPECT_TRUE(Has(captured.errors, "not found \"PSPTexConvertOptions\" chunk\n")) << captured.All();
    EXPECT_EQ(TTFindTexOptions(file.c_str(), TT_TARGET_GC), 0);
    EXPECT_TRUE(Has(captured.errors, "not found \"GCTexConvertOptions\" chunk\n"));
    EXPECT_EQ(TTFindTexOptions((dir / "missing.kxr").c_str(), TT_TARGET_PS2), 0);
    EXPECT_TRUE(Has(captured.errors, "not found kxr(vrr) file\n"));
}

// Reading the options loads the record after the file names were stored in the same settings, so
// this order shows that the paths are kept while global index 77 arrives.
TEST_F(TtOptionFile, CommandLineFilesSurviveTheRecord) {
    TTInitPs2Library();
    Args args{"svrconv", (dir / "in.png").string(), "-kxr", file, "-p", "/out"};
    ASSERT_EQ(TTParseSvrFileNames(args.argc(), args.argv()), 1);
    ASSERT_EQ(TTParseSvrOptions(args.argc(), args.argv()), 1);
    EXPECT_EQ(S()->globalIndex, 77);
    EXPECT_EQ(S()->inputPath, (dir / "in.png").string());
    EXPECT_STREQ(S()->outputFolder, "/out");
}

TEST_F(Tools, MipmapFollowsTheImageAndOverBankWraps) {
    TTInitPvrLibrary();
    S()->textureMode = 1;
    // The size must be in place before TTSetMipmap, which looks at it together with the mode: 64 x
    // 32 is denied mip levels in mode 1 and gets them in mode 2.
    S()->info.width = 64, S()->info.height = 32;
    TTSetMipmap(1);
    EXPECT_EQ(S()->mipmap, 0);  // a twiddled rectangle has no mip levels
    S()->textureMode = 2;
    TTSetMipmap(1);
    EXPECT_EQ(S()->mipmap, 1);
    // Ids wrap at 65535, not at 65536: 65538 - 65535 = 3, where a 16-bit cut would give 2.
    TTSetPvrOverBankId(65535 + 3);
    EXPECT_EQ(TTGetOverBankId(), 3);
}

TEST_F(Tools, SavedSettings) {
    TTInitPvrLibrary();
    TTRestoreSettings();  // nothing saved yet: no change
    S()->dither = 1;
    TTSaveSettings();
    S()->dither = 0;
    TTRestoreSettings();
    EXPECT_EQ(S()->dither, 1);
    TTForgetSavedSettings();
    S()->dither = 0;
    TTRestoreSettings();
    EXPECT_EQ(S()->dither, 0);
}

}  // namespace
