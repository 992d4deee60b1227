// The compact conversion entry: a conversion code turned into setter calls,
// then one conversion of a texture the caller has loaded.
#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Unpacks a 32-bit conversion code into calls on the shared conversion settings and then runs one
// conversion on them. TTConvertByCode drives the sequence: it selects the target, applies the
// kind, completes palette modes from the input, applies the pixel-format index, then the flags,
// mipmap options and paths. TTRunConversion comes last, since it hands those settings to the
// converter, and it can also be called alone once they have been prepared. The number tables must
// agree with the mappers that build the code.
bool In(int value, std::initializer_list<int> set) {
    for (int v : set)
        if (v == value) return true;
    return false;
}

// Applies the part of the kind that needs no knowledge of the input. TTConvertByCode must select
// the target first and, for a palettized input, call CompletePaletteMode afterwards.
void ApplyKind(int kind) {
    switch (kind) {
        case 1: case 2: case 3: TTSetPvrTextureMode(kind); break;
        case 4: TTSetPvrVqAuto(), TTSetVqAlgorithm3(); break;
        case 5: TTSetPvrSmallVq(), TTSetVqAlgorithm3(); break;
        case 6: TTSetPvrVqAuto(), TTSetVqAlgorithm4(); break;
        case 7: TTSetPvrSmallVq(), TTSetVqAlgorithm4(); break;
        case 10: TTSetOldTwiddledMipmap(1), TTSetPvrTwiddled(); break;
        case 16: TTSetPs2GsFormat(); break;
        // The automatic modes count downwards while the kinds count up: 19 gives -2, 20 gives -3
        // and 24 gives -7.
        case 19: case 20: case 21: case 22: case 23: case 24: TTSetPs2AutoMode(-2 - (kind - 19)); break;
        case 32: TTSetGcFormat(); break;
        case 36: TTSetGcAutoMode(-8); break;
        case 37: TTSetGcAutoMode(-9); break;
        case 39: TTSetPspGeFormat(); break;
        case 42: case 43: case 44: case 45: case 46: case 47: TTSetPspAutoMode(-10 - (kind - 42)); break;
        // Kinds 49 to 55 become modes 28 to 34, the two columns of TTXboxTextureMode.
        case 49: case 50: case 51: case 52: case 53: case 54: case 55: TTSetXboxMode(28 + (kind - 49)); break;
        default: break;  // 8, 9, 17, 18, 33, 34, 40, 41 are completed from the palette; 56 needs nothing
    }
}

// Chooses the palette mode that the kind leaves open, using the input's bits per pixel. Kind 17
// with 4 bits calls TTSetPs2Clut4 and kind 18 with 8 bits calls TTSetPs2Bind8. Kinds in none of
// the lists keep the PVR setters.
void CompletePaletteMode(int kind, int bits) {
    void (*set8)(void) = TTSetPvrPalette8, (*set4)(void) = TTSetPvrPalette4;
    void (*fallback)(int) = nullptr;
    int autoMode = 0;
    if (In(kind, {17, 19, 21, 22}))
        set8 = TTSetPs2Clut8, set4 = TTSetPs2Clut4, fallback = TTSetPs2AutoMode, autoMode = -2;
    else if (In(kind, {16, 18, 20, 23, 24}))
        set8 = TTSetPs2Bind8, set4 = TTSetPs2Bind4, fallback = TTSetPs2AutoMode, autoMode = -3;
    else if (In(kind, {33, 36}))
        set8 = TTSetGcClut8, set4 = TTSetGcClut4, fallback = TTSetGcAutoMode, autoMode = -8;
    else if (In(kind, {32, 34, 37}))
        set8 = TTSetGcBind8, set4 = TTSetGcBind4, fallback = TTSetGcAutoMode, autoMode = -9;
    else if (In(kind, {40, 42, 44, 45}))
        set8 = TTSetPspClut8, set4 = TTSetPspClut4, fallback = TTSetPspAutoMode, autoMode = -10;
    else if (In(kind, {39, 41, 43, 46, 47}))
        set8 = TTSetPspBind8, set4 = TTSetPspBind4, fallback = TTSetPspAutoMode, autoMode = -11;
    // Other depths can arrive here when the kind alone marks the texture as palettized. They take
    // the family's automatic mode, so kind 33 with 16 bits calls TTSetGcAutoMode(-8); the PVR case
    // has no such fallback and takes the 4-bit setter.
    if (bits == 8)
        set8();
    else if (bits == 4 || !fallback)
        set4();
    else
        fallback(autoMode);
}

// Suffix for a palette path derived from the texture's path. Null means that no path is derived,
// and TTConvertByCode then sets an empty one.
const char* PaletteSuffix(int kind) {
    if (In(kind, {16, 17, 19, 21, 22})) return ".svp";
    if (In(kind, {32, 33, 35, 36})) return ".gvp";
    if (In(kind, {39, 40, 42, 44, 45})) return ".uvp";
    if (In(kind, {18, 20, 23, 24, 34, 37, 41, 43, 46, 47})) return nullptr;
    return ".pvp";
}

// PSP codes reuse numbers that ApplyIndex reads differently: 46 is PSP format 0 here but Xbox
// format 19 there. An index without a row, such as 0, leaves the pixel format untouched.
void ApplyPspIndex(int index) {
    static const int kTable[][2] = {{42, 1},  {46, 0},  {47, 2},  {50, 3},  {58, 10},
                                    {59, 26}, {60, 11}, {61, 27}, {62, 12}, {63, 28}};
    for (const auto& row : kTable)
        if (row[0] == index) TTSetPspPixelFormat(row[1]);
}

// Reverses the code column of the format mappers for the non-PSP targets. Where a number has two
// meanings, kind decides; index 0 and the gaps call no setter, so the format set earlier stands.
void ApplyIndex(int index, int kind, bool palettized) {
    static const int kXbox[] = {/*34..39*/ 2, 3, 4, 5, 6, 7};
    static const int kGc[] = {0, 1, 2, 3, 4, 5, 6, 14};
    if (index == 1) {
        if (palettized) TTSetPvrPixelFormatARGB8888();
    } else if (index >= 2 && index <= 4) {
        // The order differs from the setter's numbers: 2, 3 and 4 become 1, 0 and 2.
        TTSetPvrPixelFormat(index == 2 ? 1 : index == 3 ? 0 : 2);
    } else if (index == 5 || index == 6) {
        if (!palettized) TTSetPvrPixelFormat(index - 2);
    } else if (index >= 7 && index <= 9) {
        TTSetPs2PixelFormat(index + 1);
    } else if (index >= 10 && index <= 15 && kind >= 49 && kind <= 55) {
        // Xbox formats without a packing, so the writer names the one asked for.
        static const int kUnpacked[] = {14, 13, 18, 8, 22, 9};
        // Index 10 selects format 14 and index 15 selects format 9, matching the last rows of
        // TTXboxPixelFormat. The kind test in the condition keeps other targets out.
        TTSetXboxPixelFormat(kUnpacked[index - 10]);
    } else if (index >= 16 && index <= 23) {
        TTSetGcPixelFormat(kGc[index - 16]);
    } else if (index >= 24 && index <= 31) {
        TTSetDdsPixelFormat(index - 23);
    } else if (index == 32) {
        // Index 32 is shared: with kind 56 it is DDS format 20, otherwise Xbox format 0. Index 41
        // is split the same way.
        kind == 56 ? TTSetDdsPixelFormat(20) : TTSetXboxPixelFormat(0);
    } else if (index == 33) {
        TTSetXboxPixelFormat(1);
    } else if (index >= 34 && index <= 39) {
        TTSetXboxPixelFormat(kXbox[index - 34]);
    } else if (index == 40) {
        TTSetXboxPixelFormat(10);
    } else if (index == 41) {
        kind == 56 ? TTSetDdsPixelFormat(21) : TTSetXboxPixelFormat(11);
    } else if (index == 42) {
        TTSetXboxPixelFormat(12);
    } else if (index >= 43 && index <= 45) {
        TTSetXboxPixelFormat(index - 28);
    } else if (index == 46 || index == 47) {
        TTSetXboxPixelFormat(index - 27);
    } else if (index == 48 || index == 49) {
        TTSetXboxPixelFormat(index == 48 ? 21 : 23);
    } else if (index == 50) {
        TTSetXboxPixelFormat(24);
    } else if (index == 51 || index == 52) {
        TTSetXboxPixelFormat(index - 26);  // also linear
    } else if (index >= 53 && index <= 55) {
        TTSetDdsPixelFormat(index - 44);
    } else if (index == 56) {
        TTSetDdsPixelFormat(16);
    } else if (index >= 58 && index <= 62) {
        TTSetDdsPixelFormatDxt(index - 57);
    }
}

// Bit n calls entry n, so the table's order is part of the code format and must not be rearranged.
// A clear bit calls nothing, which leaves an option enabled earlier as it was.
void ApplyFlags(uint32_t flags) {
    static void (*const kSetters[12])(void) = {
        TTSetGradedAlphaFormat1555, TTSetBilevelAlphaFormat4444, TTSetReverseAlpha, TTSetDither,
        TTSetAlphaDither,           TTSetRepeat,                 TTSetFlip,         TTSetVqPriority,
        TTSetExcludeTexture,        TTSetListByName,             TTSetListWithData, TTSetTextOutput};
    for (int bit = 0; bit < 12; ++bit)
        if (flags & (1u << bit)) kSetters[bit]();
}

}  // namespace

extern "C" {

int TTRunConversion(const char* name, const PVR_Input* input, TTImageInfo* info) {
    int result = TTSetInputFromMemory(name, input);
    // Nothing has been converted yet, so info is left unwritten on this path.
    if (result != TT_OK) return result;
    TTConvertSettings* s = TTGetConvertSettings();
    size_t n = std::strlen(name);
    // A longer name is cut to leave room for the terminator.
    if (n >= sizeof s->inputPath) n = sizeof s->inputPath - 1;
    std::memcpy(s->inputPath, name, n);
    s->inputPath[n] = '\0';
    result = TTConvertTexture(s);
    // The adopted copy ends with the conversion, also when it stopped early.
    PVR_FreeInput(TTGetWorkingInput());
    // Copied whatever the conversion returned, so the caller must check the result before relying
    // on info.
    if (info) *info = s->info;
    return result;
}

int TTConvertByCode(TTImageInfo* info, const char* outputPath, const char* paletteOutputPath, const PVR_Input* input,
                    int paletteBankIndex, int32_t globalIndex, int paletteBankId, TTConvertCode code) {
    if (!input || !outputPath) return TT_ERR_NULL;
    // Paths that would not fit the settings' fields are refused, not cut.
    if (std::strlen(outputPath) >= TT_JOIN_PATH_MAX ||
        (paletteOutputPath && std::strlen(paletteOutputPath) >= TT_JOIN_PATH_MAX)) {
        TTError("Error : path too long \"%s\"\n", outputPath);
        return TT_ERR_NO_NAME;
    }
    TTConvertSettings* s = TTGetConvertSettings();
    switch (TTCodeFileKind(code)) {
        case 7: TTSelectPs2Target(); break;
        case 8: TTSelectGcTarget(); break;
        case 9: TTSelectXboxTarget(); break;
        case 21: TTSelectDdsTarget(); break;
        case 22: TTSelectPspTarget(); break;
        default: TTSelectPvrTarget(); break;
    }
    int kind = static_cast<int>((code >> 25) & 63);
    ApplyKind(kind);

    // Either the kind or the input's depth can make the texture palettized, so a 4-bit or 8-bit
    // input needs a palette bank even when the kind is a plain one.
    bool palettized = In(kind, {8, 17, 18, 33, 34, 40, 41}) || input->bits == 4 || input->bits == 8;
    if (palettized) {
        if (!input->paletteBanks || !input->paletteBanks->banks || input->paletteBanks->count < 1)
            return TT_ERR_NO_BANK;
        s->paletteBankIndex = paletteBankIndex;
        CompletePaletteMode(kind, input->bits);
        char path[TT_JOIN_PATH_MAX];
        if (paletteOutputPath) {
            TTSetPaletteOutputPath(paletteOutputPath);
        } else if (const char* suffix = PaletteSuffix(kind)) {
            // A derived path that doesn't fit becomes an empty one instead of ending the
            // conversion.
            TTSetPaletteOutputPath(TTMakeSuffixedPath(path, outputPath, suffix) ? path : "");
        } else {
            TTSetPaletteOutputPath("");
        }
        // Takes the palette's own format from its first bank. ApplyIndex runs later and may then
        // set the format that the code asks for.
        if (!In(kind, {17, 18, 33, 40, 41})) TTSetPvrPixelFormat(input->paletteBanks->banks[0].pixelFormat);
    }

    int index = static_cast<int>((code >> 19) & 63);
    if (TTCodeFileKind(code) == 22)
        ApplyPspIndex(index);
    else
        ApplyIndex(index, kind, palettized);

    ApplyFlags(code & 0xFFFu);
    // Three bits, so 1 to 7; 0 makes no call and keeps the current skip.
    int skip = static_cast<int>((code >> 16) & 7);
    if (skip) TTSetLevelSkip(skip);
    // The top bit means off, so a code without it asks for mipmaps. The ordinary and VQ switches
    // are kept in step.
    if (code & 0x80000000u)
        TTSetMipmapOff(), TTSetVqMipmapOff();
    else
        TTSetMipmapOn(), TTSetVqMipmapOn();
    TTSetMaxMipLevel(static_cast<int>((code >> 12) & 15));

    TTSetOutputFolder(outputPath);
    TTSetOutputPath(outputPath);
    TTSetGlobalIndex(globalIndex);
    TTSetPaletteBankId(paletteBankId);
    return TTRunConversion(outputPath, input, info);
}

}  // extern "C"
