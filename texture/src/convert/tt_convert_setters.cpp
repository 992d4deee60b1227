// Option setters: every front of the library fills the one settings record
// through these before a conversion, and `TTSetInputFromMemory` adopts a
// texture the caller has already loaded.
#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Every setter below writes into this one record, and `TTGetConvertSettings` hands out its
// address, so a caller holding that pointer sees later changes at once.
TTConvertSettings gOptions;

// Initialised flags per target, kept outside the record.
struct Flags {
    // A flag says that the target's initialiser was run since the start or the last reset. It does
    // not say which target the record holds now, and several flags can be true together.
    bool pvr, ps2, gc, xbox, psp, dds;
} gInit;

// Works by borrowing the PVR initialiser and then putting the GameCube values on top. A record
// that already names one of the five other targets is left untouched.
void InitGcSettings(TTConvertSettings* s) {
    // GameCube defaults: no first-share initialiser exists for it; reuse the
    // common reset through the Quorlane one and restate the target's values.
    if (s->target != TT_TARGET_GC) {
        for (int t : {TT_TARGET_PVR, TT_TARGET_PS2, TT_TARGET_XBOX, TT_TARGET_PSP, TT_TARGET_DDS})
            if (s->target == t) return;
    }
    s->target = TT_TARGET_PVR;
    TTInitPvrSettings(s);
    s->target = TT_TARGET_GC;
    // Written after the borrowed initialiser, so these values win over whatever it stored. In the
    // GameCube numbering 4 is RGB565, as `TTSetGcPixelFormatRGB565` shows.
    s->pixelFormat = 4;
    s->info.pixelFormat = 4;
    s->info.textureMode = TT_TARGET_GC;
}

// The six Ensure functions run an initialiser the first time a target's option is touched and then
// do nothing until a reset, so later setters do not wipe earlier ones. The comma keeps the flag
// inside the `if` without braces.
void EnsurePvr() {
    if (!gInit.pvr) TTInitPvrSettings(&gOptions), gInit.pvr = true;
}
void EnsurePs2() {
    if (!gInit.ps2) TTInitPs2Settings(&gOptions), gInit.ps2 = true;
}
void EnsureGc() {
    if (!gInit.gc) InitGcSettings(&gOptions), gInit.gc = true;
}
void EnsureXbox() {
    if (!gInit.xbox) TTInitXboxSettings(&gOptions), gInit.xbox = true;
}
void EnsurePsp() {
    if (!gInit.psp) TTInitPspSettings(&gOptions), gInit.psp = true;
}
void EnsureDds() {
    if (!gInit.dds) TTInitDdsSettings(&gOptions), gInit.dds = true;
}

// Shared body of the format setters. `ensure` has to come first: it may run a whole initialiser,
// which could otherwise overwrite the format just stored.
void SetFormat(void (*ensure)(), int format) {
    ensure();
    gOptions.pixelFormat = format;
    // The driver takes `autoForm` 1 as the automatic choice and any other value as a format the
    // caller asked for, which makes it encode a container again instead of copying it.
    gOptions.autoForm = -16;
}

// Shared body of the palette setters. The mode setter goes first because it may run the target's
// initialiser, and the palette fields have to be written after that. `TTSetPs2Clut4`, for example,
// ends with mode 15, 16 entries and format 8.
void Palettized(void (*setMode)(int), int mode, int entries, int format) {
    setMode(mode);
    gOptions.paletteStart = 0;
    gOptions.paletteEntries = entries;
    gOptions.paletteBank = 0;
    // A negative format means "keep the current one"; the PVR setters pass -1. Since `autoForm` is
    // not touched, a format stored here does not count as one the caller asked for.
    if (format >= 0) gOptions.pixelFormat = format;
}

// The field must have room for `TT_PATH_FIELD` bytes and the text must not be null; the path
// setters test for null before they call.
void CopyField(char* field, const char* text) {
    // Texts longer than the field are cut, never overflow it.
    size_t n = std::strlen(text);
    // The comparison includes equality because the terminator needs a byte: a text of exactly
    // `TT_PATH_FIELD` characters loses its last one.
    if (n >= TT_PATH_FIELD) n = TT_PATH_FIELD - 1;
    std::memcpy(field, text, n);
    field[n] = '\0';
}

}  // namespace

extern "C" {

TTConvertSettings* TTGetConvertSettings(void) { return &gOptions; }

// Record and flags must be cleared together. With a flag left set, the Ensure functions would skip
// the initialiser and the setters would build on an all-zero record.
void TTResetConvertSettings(void) {
    std::memset(&gOptions, 0, sizeof gOptions);
    gInit = {};
}

// Gives 1 or 0 from the flag, and 0 for an unknown target.
int TTIsTargetInitialised(int target) {
    switch (target) {
        case TT_TARGET_PVR: return gInit.pvr;
        case TT_TARGET_PS2: return gInit.ps2;
        case TT_TARGET_GC: return gInit.gc;
        case TT_TARGET_XBOX: return gInit.xbox;
        case TT_TARGET_PSP: return gInit.psp;
        case TT_TARGET_DDS: return gInit.dds;
        default: return 0;
    }
}

// Lets other code ask for the lazy initialisation by target number; an unknown number changes
// nothing.
void TTEnsureTargetSettings(int target) {
    switch (target) {
        case TT_TARGET_PVR: EnsurePvr(); break;
        case TT_TARGET_PS2: EnsurePs2(); break;
        case TT_TARGET_GC: EnsureGc(); break;
        case TT_TARGET_XBOX: EnsureXbox(); break;
        case TT_TARGET_PSP: EnsurePsp(); break;
        case TT_TARGET_DDS: EnsureDds(); break;
        default: break;
    }
}

// Unlike the Ensure functions, the six Select functions run the initialiser on every call, so
// options set earlier may be replaced by defaults. Select the target first, then set its options.
int TTSelectPvrTarget(void) {
    gOptions.target = TT_TARGET_PVR, TTInitPvrSettings(&gOptions), gInit.pvr = true;
    return 1;
}
int TTSelectPs2Target(void) {
    gOptions.target = TT_TARGET_PS2, TTInitPs2Settings(&gOptions), gInit.ps2 = true;
    return 1;
}
// The target must be stored before the call, because `InitGcSettings` returns early when the
// record still names another target.
int TTSelectGcTarget(void) {
    gOptions.target = TT_TARGET_GC, InitGcSettings(&gOptions), gInit.gc = true;
    return 1;
}
int TTSelectXboxTarget(void) {
    gOptions.target = TT_TARGET_XBOX, TTInitXboxSettings(&gOptions), gInit.xbox = true;
    return 1;
}
int TTSelectPspTarget(void) {
    gOptions.target = TT_TARGET_PSP, TTInitPspSettings(&gOptions), gInit.psp = true;
    return 1;
}
int TTSelectDdsTarget(void) {
    gOptions.target = TT_TARGET_DDS, TTInitDdsSettings(&gOptions), gInit.dds = true;
    return 1;
}

// Returns 0 for modes 4 to 7 and 20, which the driver sends to the VQ and palettized writers, and
// 1 for everything else, including the negative automatic modes.
int TTIsBumpCompatibleMode(int mode) { return !((mode >= 4 && mode <= 7) || mode == 20); }

// While the pixel format is 4, a VQ or palettized mode is refused silently, and the target stays
// as it was too. `TTSetPvrPixelFormat` guards the same pair from the other side by changing the
// mode.
void TTSetPvrTextureMode(int mode) {
    EnsurePvr();
    if (gOptions.pixelFormat == 4 && !TTIsBumpCompatibleMode(mode)) return;
    gOptions.textureMode = mode;
    gOptions.target = TT_TARGET_PVR;
}
// Mode and target are stored together, here and in the three setters after it, so the record does
// not pair one target's mode number with another target. The mode itself is not checked at this
// level.
void TTSetPs2TextureMode(int mode) {
    EnsurePs2();
    gOptions.textureMode = mode, gOptions.target = TT_TARGET_PS2;
}
void TTSetGcTextureMode(int mode) {
    EnsureGc();
    gOptions.textureMode = mode, gOptions.target = TT_TARGET_GC;
}
void TTSetXboxTextureMode(int mode) {
    EnsureXbox();
    gOptions.textureMode = mode, gOptions.target = TT_TARGET_XBOX;
}
void TTSetPspTextureMode(int mode) {
    EnsurePsp();
    gOptions.textureMode = mode, gOptions.target = TT_TARGET_PSP;
}

void TTSetPvrTwiddled(void) { TTSetPvrTextureMode(1); }
void TTSetPvrRectangle(void) { TTSetPvrTextureMode(2); }
void TTSetPvrStride(void) { TTSetPvrTextureMode(3); }
// Asks for mode 4 and lets the driver step down for small squares. With VQ kind 3 or 4, a 16x16
// texture becomes mode 5 and an 8x8 one becomes twiddled mode 1.
void TTSetPvrVqAuto(void) {
    TTSetPvrTextureMode(4);
    gOptions.autoSmallVq = 1;
}
void TTSetPvrSmallVq(void) { TTSetPvrTextureMode(5); }
// Kinds 3 and 4 are the ones the driver's small-size rule applies to; with another kind a square
// texture stays in mode 4 whatever its size.
void TTSetVqAlgorithm3(void) { gOptions.vqKind = 3; }
void TTSetVqAlgorithm4(void) { gOptions.vqKind = 4; }
// The format is stored after the mode setter, which may still run the initialiser. Format 8 is
// RGBA5551 in the PS2 numbering.
void TTSetPs2GsFormat(void) {
    TTSetPs2TextureMode(14);
    gOptions.pixelFormat = 8;
}
// Accepts -7 to -2 and ignores other values. These modes stand for a CLUT or BIND layout whose
// final number is chosen once the source's bit depth is known.
void TTSetPs2AutoMode(int mode) {
    if (mode > -2 || mode < -7) return;
    TTSetPs2TextureMode(mode);
    gOptions.pixelFormat = 8;
}
void TTSetGcFormat(void) {
    TTSetGcTextureMode(21);
    gOptions.pixelFormat = 4;
}
// -8 leads to the CLUT modes 22 and 23, -9 to the BIND modes 26 and 27.
void TTSetGcAutoMode(int mode) {
    if (mode != -8 && mode != -9) return;
    TTSetGcTextureMode(mode);
    gOptions.pixelFormat = 4;
}
// Accepts 28 to 34: swizzled, linear and DXT1 to DXT5. Modes up to 30 get RGB565 (5), the later
// ones ARGB4444 (4). As this replaces the format, a caller wanting another one must set it
// afterwards.
void TTSetXboxMode(int mode) {
    if (mode < 28 || mode > 34) return;
    TTSetXboxTextureMode(mode);
    gOptions.pixelFormat = mode <= 30 ? 5 : 4;
}
void TTSetPspGeFormat(void) {
    TTSetPspTextureMode(36);
    gOptions.pixelFormat = 0;
}
// Accepts -15 to -10, the PSP range of automatic modes, and ignores the rest.
void TTSetPspAutoMode(int mode) {
    if (mode > -10 || mode < -15) return;
    TTSetPspTextureMode(mode);
    gOptions.pixelFormat = 0;
}

// The two PVR setters pass -1, so a palette colour format chosen earlier stays in place. The
// setters for the other targets below store a default format of their own.
void TTSetPvrPalette4(void) { Palettized(TTSetPvrTextureMode, 6, 16, -1); }
void TTSetPvrPalette8(void) { Palettized(TTSetPvrTextureMode, 7, 256, -1); }
void TTSetPs2Clut4(void) { Palettized(TTSetPs2TextureMode, 15, 16, 8); }
void TTSetPs2Clut8(void) { Palettized(TTSetPs2TextureMode, 16, 256, 8); }
// BIND modes take the same entry counts as CLUT modes, but the driver expects no palette file
// beside a BIND texture unless the source is itself a palette file.
void TTSetPs2Bind4(void) { Palettized(TTSetPs2TextureMode, 17, 16, 8); }
void TTSetPs2Bind8(void) { Palettized(TTSetPs2TextureMode, 18, 256, 8); }
// Format 4 is among those the driver accepts for a GameCube palette; it refuses 0, 1, 2, 6 and 14
// there.
void TTSetGcClut4(void) { Palettized(TTSetGcTextureMode, 22, 16, 4); }
void TTSetGcClut8(void) { Palettized(TTSetGcTextureMode, 23, 256, 4); }
void TTSetGcBind4(void) { Palettized(TTSetGcTextureMode, 26, 16, 4); }
void TTSetGcBind8(void) { Palettized(TTSetGcTextureMode, 27, 256, 4); }
void TTSetPspClut4(void) { Palettized(TTSetPspTextureMode, 38, 16, 0); }
void TTSetPspClut8(void) { Palettized(TTSetPspTextureMode, 39, 256, 0); }
void TTSetPspBind4(void) { Palettized(TTSetPspTextureMode, 40, 16, 0); }
void TTSetPspBind8(void) { Palettized(TTSetPspTextureMode, 41, 256, 0); }

// The format wins over the mode: if 4 is set while the mode is 7, the mode falls back to 1,
// twiddled.
void TTSetPvrPixelFormat(int value) {
    SetFormat(EnsurePvr, value);
    if (value == 4 && !TTIsBumpCompatibleMode(gOptions.textureMode)) gOptions.textureMode = 1;
}
// Format numbers belong to one target. RGB565 is 1 here and for the PSP, but 4 for GameCube and
// DDS and 5 for Xbox, so a number must not be carried over.
void TTSetPvrPixelFormatARGB1555(void) { TTSetPvrPixelFormat(0); }
void TTSetPvrPixelFormatRGB565(void) { TTSetPvrPixelFormat(1); }
void TTSetPvrPixelFormatARGB4444(void) { TTSetPvrPixelFormat(2); }
void TTSetPvrPixelFormatYUV422(void) { TTSetPvrPixelFormat(3); }
void TTSetPvrPixelFormatRGB555(void) { TTSetPvrPixelFormat(5); }
// Taken only when mode 6 or 7 is already set and otherwise ignored without a message, so the
// palettized mode has to be chosen before this call.
void TTSetPvrPixelFormatARGB8888(void) {
    EnsurePvr();
    if (gOptions.textureMode == 6 || gOptions.textureMode == 7) TTSetPvrPixelFormat(6);
}

void TTSetPs2PixelFormat(int format) { SetFormat(EnsurePs2, format); }
void TTSetPs2PixelFormatRGBA5551(void) { TTSetPs2PixelFormat(8); }
void TTSetPs2PixelFormatRGBA8888(void) { TTSetPs2PixelFormat(9); }
void TTSetPs2PixelFormatRGB888(void) { TTSetPs2PixelFormat(10); }

// Of these formats, IA8, RGB565 and RGB5A3 pass the driver's test for the palettized modes; the
// other five are refused there.
void TTSetGcPixelFormat(int format) { SetFormat(EnsureGc, format); }
void TTSetGcPixelFormatI4(void) { TTSetGcPixelFormat(0); }
void TTSetGcPixelFormatI8(void) { TTSetGcPixelFormat(1); }
void TTSetGcPixelFormatIA4(void) { TTSetGcPixelFormat(2); }
void TTSetGcPixelFormatIA8(void) { TTSetGcPixelFormat(3); }
void TTSetGcPixelFormatRGB565(void) { TTSetGcPixelFormat(4); }
void TTSetGcPixelFormatRGB5A3(void) { TTSetGcPixelFormat(5); }
void TTSetGcPixelFormatRGBA8(void) { TTSetGcPixelFormat(6); }
void TTSetGcPixelFormatCMPR(void) { TTSetGcPixelFormat(14); }

// The mode is forced after the format is stored, so YUY2 or UYVY replaces an earlier swizzled or
// DXT choice and makes Xbox the target as well.
void TTSetXboxPixelFormat(int format) {
    SetFormat(EnsureXbox, format);
    if (format == 25 || format == 26) TTSetXboxTextureMode(29);  // YUY2 and UYVY exist only linear
}
void TTSetXboxPixelFormatL8(void) { TTSetXboxPixelFormat(0); }
void TTSetXboxPixelFormatAL8(void) { TTSetXboxPixelFormat(1); }
void TTSetXboxPixelFormatARGB1555(void) { TTSetXboxPixelFormat(2); }
void TTSetXboxPixelFormatXRGB1555(void) { TTSetXboxPixelFormat(3); }
void TTSetXboxPixelFormatARGB4444(void) { TTSetXboxPixelFormat(4); }
void TTSetXboxPixelFormatRGB565(void) { TTSetXboxPixelFormat(5); }
void TTSetXboxPixelFormatARGB8888(void) { TTSetXboxPixelFormat(6); }
void TTSetXboxPixelFormatXRGB8888(void) { TTSetXboxPixelFormat(7); }
void TTSetXboxPixelFormatA8(void) { TTSetXboxPixelFormat(10); }
void TTSetXboxPixelFormatAL88(void) { TTSetXboxPixelFormat(11); }
void TTSetXboxPixelFormatRGB655(void) { TTSetXboxPixelFormat(12); }
void TTSetXboxPixelFormatGB88(void) { TTSetXboxPixelFormat(15); }
void TTSetXboxPixelFormatRB88(void) { TTSetXboxPixelFormat(16); }
void TTSetXboxPixelFormatL16(void) { TTSetXboxPixelFormat(17); }
void TTSetXboxPixelFormatRGBA5551(void) { TTSetXboxPixelFormat(19); }
void TTSetXboxPixelFormatRGBA4444(void) { TTSetXboxPixelFormat(20); }
void TTSetXboxPixelFormatABGR8888(void) { TTSetXboxPixelFormat(21); }
void TTSetXboxPixelFormatBGRA8888(void) { TTSetXboxPixelFormat(23); }
void TTSetXboxPixelFormatRGBA8888(void) { TTSetXboxPixelFormat(24); }
void TTSetXboxPixelFormatYUY2(void) { TTSetXboxPixelFormat(25); }
void TTSetXboxPixelFormatUYVY(void) { TTSetXboxPixelFormat(26); }

void TTSetPspPixelFormat(int format) { SetFormat(EnsurePsp, format); }
void TTSetPspPixelFormatRGBA5551(void) { TTSetPspPixelFormat(0); }
void TTSetPspPixelFormatRGB565(void) { TTSetPspPixelFormat(1); }
void TTSetPspPixelFormatRGBA4444(void) { TTSetPspPixelFormat(2); }
void TTSetPspPixelFormatRGBA8888(void) { TTSetPspPixelFormat(3); }
void TTSetPspPixelFormatDXT1(void) { TTSetPspPixelFormat(10); }
void TTSetPspPixelFormatDXT3(void) { TTSetPspPixelFormat(11); }
void TTSetPspPixelFormatDXT5(void) { TTSetPspPixelFormat(12); }
void TTSetPspPixelFormatDXT1EXT(void) { TTSetPspPixelFormat(26); }
void TTSetPspPixelFormatDXT3EXT(void) { TTSetPspPixelFormat(27); }
void TTSetPspPixelFormatDXT5EXT(void) { TTSetPspPixelFormat(28); }

void TTSetDdsPixelFormat(int format) { SetFormat(EnsureDds, format); }
void TTSetDdsPixelFormatR8G8B8(void) { TTSetDdsPixelFormat(1); }
void TTSetDdsPixelFormatA8R8G8B8(void) { TTSetDdsPixelFormat(2); }
void TTSetDdsPixelFormatX8R8G8B8(void) { TTSetDdsPixelFormat(3); }
void TTSetDdsPixelFormatR5G6B5(void) { TTSetDdsPixelFormat(4); }
void TTSetDdsPixelFormatX1R5G5B5(void) { TTSetDdsPixelFormat(5); }
void TTSetDdsPixelFormatA1R5G5B5(void) { TTSetDdsPixelFormat(6); }
void TTSetDdsPixelFormatA4R4G4B4(void) { TTSetDdsPixelFormat(7); }
void TTSetDdsPixelFormatR3G3B2(void) { TTSetDdsPixelFormat(8); }
void TTSetDdsPixelFormatA8(void) { TTSetDdsPixelFormat(9); }
void TTSetDdsPixelFormatA8R3G3B2(void) { TTSetDdsPixelFormat(10); }
void TTSetDdsPixelFormatX4R4G4B4(void) { TTSetDdsPixelFormat(11); }
void TTSetDdsPixelFormatA2R10G10B10(void) { TTSetDdsPixelFormat(16); }
void TTSetDdsPixelFormatL8(void) { TTSetDdsPixelFormat(20); }
void TTSetDdsPixelFormatA8L8(void) { TTSetDdsPixelFormat(21); }
// DXT1 to DXT5 map to formats 33 to 37; any other number leaves the record alone.
void TTSetDdsPixelFormatDxt(int n) {
    if (n >= 1 && n <= 5) TTSetDdsPixelFormat(32 + n);
}

// Both values use the PVR numbering: 0 is ARGB1555 and 2 is ARGB4444. The driver compares them
// with the target's defaults to tell whether the caller asked for a change.
void TTSetGradedAlphaFormat1555(void) { EnsurePvr(), gOptions.gradedPixelFormat = 0; }
void TTSetBilevelAlphaFormat4444(void) { EnsurePvr(), gOptions.bilevelPixelFormat = 2; }
void TTSetReverseAlpha(void) {
    EnsurePvr();
    gOptions.reverseAlpha = 1;
    TTMessage("[REVERSE ALPHA ON]");
}
void TTSetDither(void) { EnsurePvr(), gOptions.dither = 1; }
void TTSetAlphaDither(void) { EnsurePvr(), gOptions.alphaDither = 1; }
void TTSetRepeat(void) { gOptions.writerSwitch2 = 1; }
void TTSetFlip(void) { EnsurePvr(), gOptions.textureFlip = 1; }
void TTSetVqPriority(void) { gOptions.vqPriority = 1; }
void TTSetExcludeTexture(void) { EnsurePvr(), gOptions.paletteWriteSwitch = 1; }
void TTSetListByName(void) { EnsurePvr(), gOptions.addToTextureList = 1; }
void TTSetListWithData(void) { EnsurePvr(), gOptions.writerSwitch1 = 1; }
void TTSetTextOutput(void) { gOptions.makeSourceText = 1; }
// Values outside 1 to 7 are ignored, 0 included, so this setter cannot take back a skip made
// earlier.
void TTSetLevelSkip(int skip) {
    if (skip >= 1 && skip <= 7) gOptions.baseLevel = skip;
}
// Twiddled mode 1 needs a square for mipmaps: 64x32 gives 0 in mode 1 and 1 in mode 2. The answer
// depends on the size in the record, and while width and height are both still 0 they count as
// square.
int TTCanMipmap(void) {
    return !(gOptions.textureMode == 1 && gOptions.info.width != gOptions.info.height);
}
// Tests the mode and size known at this moment. The driver applies its own rules again to the real
// source, so a 1 stored here can still be cleared.
void TTSetMipmapOn(void) { EnsurePvr(), gOptions.mipmap = TTCanMipmap() ? 1 : 0; }
void TTSetMipmapOff(void) { EnsurePvr(), gOptions.mipmap = 0; }
void TTSetVqMipmapOn(void) { EnsurePvr(), gOptions.vqAutoMipmap = 1; }
void TTSetVqMipmapOff(void) { EnsurePvr(), gOptions.vqAutoMipmap = 0; }
void TTSetMaxMipLevel(int level) { EnsurePvr(), gOptions.maxMipLevel = level; }
void TTSetOldTwiddledMipmap(int value) { gOptions.oldTwiddledMipmap = value; }
// -1 stands for no index. The value held at the first conversion that identifies a file also
// decides how the driver numbers the files after it.
void TTSetGlobalIndex(int32_t index) { EnsurePvr(), gOptions.globalIndex = index; }
int32_t TTGetGlobalIndex(void) { return gOptions.globalIndex; }
// With 0 the driver takes over the bank number of a container source; any other value is kept.
void TTSetPaletteBankId(int id) { gOptions.paletteBank = id; }
void TTSetReadAlphaMark(void) { EnsurePvr(), gOptions.readAlpha = 1; }
void TTClearReadAlphaMark(void) { EnsurePvr(), gOptions.readAlpha = 0; }
// Null keeps the old path, while an empty text clears it, and the driver then builds a name from
// the input.
void TTSetOutputPath(const char* text) {
    if (text) CopyField(gOptions.outputPath, text);
}
void TTSetPaletteOutputPath(const char* text) {
    if (text) CopyField(gOptions.paletteOutputPath, text);
}
// Keeps what stands before the file name, so "out/a.pvr" leaves "out/". The subtraction relies on
// `TTGetFileName` returning a pointer into `path` itself.
void TTSetOutputFolder(const char* path) {
    if (!path) return;
    std::string text = path;
    CopyField(gOptions.outputFolder, text.substr(0, static_cast<size_t>(TTGetFileName(path) - path)).c_str());
}

// Clears the mark in the working record, not in the caller's options. The driver calls it just
// before writing, so a mark found afterwards was set during the write.
void TTBeginWrite(void) {
    EnsurePvr();
    TTGetWorkingSettings()->readAlpha = 0;
}

// Makes a deep copy, so the caller keeps ownership of `input`. The input must not be the working
// record itself, which is freed before copying. Set target and mode first: the suggestion and the
// palette mode both depend on them. The checks come before anything is freed, so a rejected input
// leaves the previous one in place.
int TTSetInputFromMemory(const char* name, const PVR_Input* input) {
    if (!name || !*name) {
        TTError("Error : Bad input filename.\n");
        return TT_ERR_NO_NAME;
    }
    if (!input) {
        TTError("Error : Bad PVR_Input image.\n");
        return TT_ERR_LAST;
    }
    if (!input->levels[0].texels) {
        TTError("Error : Bad PVR_Input pvTexel.\n");
        return TT_ERR_LAST;
    }
    if (input->MipmapCnt < 1) {
        TTError("Error : Bad PVR_Input MipmaplLevels.\n");
        return TT_ERR_LAST;
    }
    int w0 = input->levels[0].width, h0 = input->levels[0].height;
    if (!TTCheckTextureSize(w0, h0)) {
        TTError("Error : Bad texture size from memory input (%dx%d).\n", w0, h0);
        return TT_ERR_UNSUPPORTED;
    }
    if (input->texelType < 0 || input->texelType > 2) {
        TTError("undefined texel type inputed");
        return TT_ERR_UNSUPPORTED;
    }
    // Texel type 2 is the palettized one and needs a bank array, even if its count turns out to be
    // 0.
    if (input->texelType == 2 && (!input->paletteBanks || !input->paletteBanks->banks)) {
        TTError(!input->paletteBanks ? "Error : Bad palette bank list.\n" : "Error : Bad palette bank.\n");
        return TT_ERR_LAST;
    }

    PVR_Input* own = TTGetWorkingInput();
    // The old buffers are released before the record is zeroed, because zeroing first would lose
    // the pointers to them.
    PVR_FreeInput(own);
    std::memset(own, 0, sizeof *own);
    own->texelType = input->texelType;
    own->bits = input->bits;
    // The record holds 14 levels; more cannot be adopted.
    own->MipmapCnt = input->MipmapCnt > TT_MAX_LEVELS ? TT_MAX_LEVELS : input->MipmapCnt;
    // Frees whatever has been attached to `own` so far, which is why each new buffer is hung on
    // the record before the next step that can fail. Zeroing afterwards leaves no stale pointer
    // for the next call to free.
    auto fail = [&](const char* text) {
        TTError("%s", text);
        PVR_FreeInput(own);
        std::memset(own, 0, sizeof *own);
        return TT_ERR_MEMORY;
    };
    for (int i = 0; i < own->MipmapCnt; ++i) {
        const TTTexelLevel& from = input->levels[i];
        TTTexelLevel& to = own->levels[i];
        to.width = from.width, to.height = from.height;
        // A later level without texels or with an empty size keeps its dimensions and a null
        // pointer; it does not fail the call.
        if (!from.texels || from.width <= 0 || from.height <= 0) continue;
        // Computed in 64 bits, so that large sides cannot overflow before the limit is tested.
        int64_t texels = static_cast<int64_t>(from.width) * from.height;
        // Input marked as 16 bits must supply four bytes a texel: 64x64 copies 16384 bytes. Other
        // depths are packed, so the same size at 4 bits copies 2048.
        int64_t bytes = input->bits == 16 ? texels * 4 : texels * input->bits / 8;
        // A 1x1 level at 4 bits works out as 0 bytes, yet its single texel still occupies one.
        if (bytes < 1) bytes = 1;
        if (bytes > INT32_MAX) return fail("Error : Can't malloc input texture buffer.\n");
        to.texels = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes)));
        if (!to.texels) return fail("Error : Can't malloc input texture buffer.\n");
        std::memcpy(to.texels, from.texels, static_cast<size_t>(bytes));
    }

    TTImageInfo& info = gOptions.info;
    // Size before the suggestion: the suggested mode depends on it.
    info.width = w0, info.height = h0;
    info.bitsPerTexel = input->bits;
    if (input->texelType != 2) {
        // One byte per texel of level 0, and taken over only for input without a palette.
        if (input->priorityMap) {
            own->priorityMap = static_cast<uint8_t*>(TTMalloc(w0 * h0));
            if (!own->priorityMap) return fail("Error : Can't malloc input priority buffer.\n");
            std::memcpy(own->priorityMap, input->priorityMap, static_cast<size_t>(w0) * h0);
        }
        TTSuggestMode(gOptions.target, &info);
    } else {
        const TTPaletteBankList* from = input->paletteBanks;
        auto* list = static_cast<TTPaletteBankList*>(TTMalloc(sizeof(TTPaletteBankList)));
        if (!list) return fail("Error : Can't malloc input texture buffer.\n");
        own->paletteBanks = list;
        // A negative count is treated as an empty list.
        int count = from->count > 0 ? from->count : 0;
        if (count) {
            list->banks = static_cast<TTPalette*>(TTMalloc(static_cast<int32_t>(sizeof(TTPalette) * count)));
            if (!list->banks) return fail("Error : Can't malloc input texture buffer.\n");
        }
        list->count = count;
        bool gc = gOptions.textureMode >= 21 && gOptions.textureMode <= 27;
        for (int i = 0; i < count; ++i) {
            const TTPalette& b = from->banks[i];
            TTPalette& c = list->banks[i];
            c = b;
            // The struct copy above also brought the caller's pointer. It is cleared at once,
            // since a failure in this loop would otherwise free memory the caller owns.
            c.entries = nullptr;
            uint16_t n = static_cast<uint16_t>(b.entryCount);
            int32_t bytes = gc ? TTGcPaletteDataSize(b.pixelFormat, n) : TTPaletteDataSize(b.pixelFormat, n);
            if (b.entries && bytes > 0) {
                c.entries = TTMalloc(bytes);
                if (!c.entries) return fail("Error : Can't malloc input texture buffer.\n");
                std::memcpy(c.entries, b.entries, static_cast<size_t>(bytes));
            }
        }
        int& mode = gOptions.textureMode;
        bool four = input->bits == 4;
        // Turns an automatic mode into a final one. Some take the depth from the input, so -2 with
        // 8 bits becomes 16; -4 to -7 fix the depth themselves. `mode` is a reference, so the
        // options record changes directly, and modes that are already final stay.
        switch (mode) {
            case -1: mode = four ? 6 : 7; break;
            case -2: mode = four ? 15 : 16; break;
            case -4: mode = 15; break;
            case -5: mode = 16; break;
            case -3: mode = four ? 17 : 18; break;
            case -6: mode = 17; break;
            case -7: mode = 18; break;
            case -8: mode = four ? 22 : 23; break;
            case -9: mode = four ? 26 : 27; break;
            case -10: mode = four ? 38 : 39; break;
            case -11: mode = four ? 40 : 41; break;
            default: break;
        }
        info.textureMode = mode;
    }
    info.alphaKind = 1;
    // Kind 6 marks input from memory: the driver then skips identifying a file and the test of
    // outputs against source files.
    info.fileKind = 6;
    CopyField(info.foundPath, name);
    return TT_OK;
}

}  // extern "C"
