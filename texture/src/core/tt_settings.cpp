// Conversion settings and image information: per-target defaults, the
// suggested mode of a source and the type-category to mode mapping.
#include <cstring>
#include <initializer_list>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Holds the shared working settings and working input, and fills settings records from one row of
// defaults per target. The TTInit settings functions reset a record unless another known target
// already holds it, then reset the layout switches and let the row's initInfo reset the nested
// image info. That last step also clears the working input, whichever record was passed.
// ttTargetDefaults runs the same reset on a scratch record and stops before the shared state. The
// remaining functions derive a texture mode from an image's size and depth or from a type code.
TTConvertSettings gWorkingSettings;
PVR_Input gWorkingInput;

// The rows further down are filled by position, so adding or moving a field here means changing
// each of them.
struct TargetDefaults {
    int target, maxMipLevel, pixelFormat, bilevel, graded, bankCheck;
    void (*initInfo)(TTImageInfo*);
};

// Only the six listed targets count as other; a record with a different value there can still be
// claimed.
bool IsOtherTarget(int current, int own) {
    static const int kTargets[] = {TT_TARGET_PVR, TT_TARGET_PS2, TT_TARGET_GC,
                                   TT_TARGET_XBOX, TT_TARGET_PSP, TT_TARGET_DDS};
    for (int t : kTargets)
        if (t != own && t == current) return true;
    return false;
}

// `own`: the record is the library's, so the layout switches and the working
// input go with it; a scratch record of defaults leaves them alone.
void InitSettings(TTConvertSettings* s, const TargetDefaults& d, bool own = true) {
    // Nothing is written before this test, so another target's record stays exactly as it was and
    // the caller is not told. TTInitGcSettings is the variant that reports it.
    if (!s || IsOtherTarget(s->target, d.target)) return;
    s->target = d.target;
    s->textureMode = 0;
    s->outputHasAlpha = 0;
    s->mipmap = 1;
    s->forceMipmap = 0;
    s->maxMipLevel = d.maxMipLevel;
    s->dither = s->alphaDither = 0;
    s->bmpAlphaMode = 1;
    s->pixelFormat = d.pixelFormat;
    s->addToTextureList = s->writerSwitch1 = s->writerSwitch2 = 0;
    s->autoForm = 1;
    s->bilevelPixelFormat = d.bilevel;
    s->gradedPixelFormat = d.graded;
    // Only the first character is cleared; older text stays behind it, so read these fields as
    // strings and not as whole buffers.
    for (char* text : {s->outputFolder, s->inputPath, s->extraPath, s->outputPath, s->paletteOutputPath, s->maskPath,
                       s->vqPath, s->textOutputPath, s->paletteTextOutputPath})
        text[0] = '\0';
    s->globalIndex = -1;
    s->globalIndexWord2 = s->noSuffix = s->readAlpha = s->reverseAlpha = 0;
    s->loaderSwitch = s->bmpAlphaSwitch = s->textureFlip = 0;
    s->vqKind = 4;
    s->vqAutoMipmap = 1;
    s->vqPriority = s->autoSmallVq = s->paletteAlphaZero = 0;
    memset(s->paletteEntryFlags, 1, sizeof s->paletteEntryFlags);
    s->paletteBankCheck = d.bankCheck;
    s->baseLevel = s->transparentColorOn = 0;
    memset(s->transparentColor, 0, sizeof s->transparentColor);
    s->oldTwiddledMipmap = s->paletteBankIndex = s->excludePalette = 0;
    s->paletteWriteSwitch = s->makeSourceText = 0;
    s->thirdInputPath[0] = '\0';
    s->alphaFileMark = s->overBankOn = 0;
    if (!own) return;
    TTSetConvertToDma(0);
    TTSetConvertToOldMipmap(0);
    d.initInfo(&s->info);
}

void InitInfo(TTImageInfo* info, int pixelFormat, int mode) {
    // A null info also leaves the working input as it is.
    if (!info) return;
    info->width = info->height = info->bitsPerTexel = info->alphaKind = 0;
    info->globalIndex = info->paletteBank = info->paletteEntries = 0;
    info->typeCode = 0;
    info->mipmapped = 0;
    info->sourceFlag = 1;
    info->fileKind = 0;
    info->foundPath[0] = '\0';
    info->pixelFormat = pixelFormat;
    info->textureMode = mode;
    // The working input is forgotten, not freed: its owner frees it.
    memset(&gWorkingInput, 0, sizeof gWorkingInput);
}

// By position: mip level 0, pixel format 1, bilevel 0, graded 2, no bank check. In the numbering
// of TTUnpackPvrPixel those formats are RGB565, ARGB1555 and ARGB4444, so they have no alpha, one
// bit and four bits.
const TargetDefaults kPvrDefaults{TT_TARGET_PVR, 0, 1, 0, 2, 0, TTInitImageInfo};
// Formats 8 and 9 are the 16-bit form with one alpha bit and the 32-bit form of TTUnpackPvrPixel;
// this row alone starts with a mip level other than 0.
const TargetDefaults kPs2Defaults{TT_TARGET_PS2, 3, 8, 8, 9, 1, TTInitPs2ImageInfo};
const TargetDefaults kGcDefaults{TT_TARGET_GC, 0, 4, 5, 5, 1, TTInitGcImageInfo};
// These numbers follow TTUnpackXvrPixel, where 5 is RGB565, 2 is ARGB1555 and 6 is ARGB8888.
const TargetDefaults kXboxDefaults{TT_TARGET_XBOX, 0, 5, 2, 6, 0, TTInitXboxImageInfo};
const TargetDefaults kPspDefaults{TT_TARGET_PSP, 0, 1, 0, 3, 0, TTInitPspImageInfo};
const TargetDefaults kDdsDefaults{TT_TARGET_DDS, 0, 2, 6, 2, 0, TTInitDdsImageInfo};

}  // namespace

void ttTargetDefaults(int target, TTConvertSettings* out) {
    std::memset(out, 0, sizeof *out);
    // An unknown target gets the PVR row.
    const TargetDefaults& d = target == TT_TARGET_PS2    ? kPs2Defaults
                              : target == TT_TARGET_GC   ? kGcDefaults
                              : target == TT_TARGET_XBOX ? kXboxDefaults
                              : target == TT_TARGET_PSP  ? kPspDefaults
                              : target == TT_TARGET_DDS  ? kDdsDefaults
                                                         : kPvrDefaults;
    // Because the record was just zeroed, this relies on 0 not being the code of a different
    // target; otherwise InitSettings would return without filling it.
    InitSettings(out, d, false);
}

extern "C" {

// This is the one shared record, not a copy, so changes through the pointer are seen by everyone
// who asks for it.
TTConvertSettings* TTGetWorkingSettings(void) { return &gWorkingSettings; }
PVR_Input* TTGetWorkingInput(void) { return &gWorkingInput; }

void TTInitImageInfo(TTImageInfo* info) { InitInfo(info, 1, TT_TARGET_PVR); }
void TTInitPs2ImageInfo(TTImageInfo* info) { InitInfo(info, 8, TT_TARGET_PS2); }
void TTInitXboxImageInfo(TTImageInfo* info) { InitInfo(info, 5, TT_TARGET_XBOX); }
void TTInitPspImageInfo(TTImageInfo* info) { InitInfo(info, 1, TT_TARGET_PSP); }
void TTInitDdsImageInfo(TTImageInfo* info) { InitInfo(info, 2, TT_TARGET_DDS); }
void TTInitGcImageInfo(TTImageInfo* info) { InitInfo(info, 4, TT_TARGET_GC); }

void TTInitPvrSettings(TTConvertSettings* s) { InitSettings(s, kPvrDefaults); }
void TTInitPs2Settings(TTConvertSettings* s) { InitSettings(s, kPs2Defaults); }
void TTInitXboxSettings(TTConvertSettings* s) { InitSettings(s, kXboxDefaults); }
void TTInitPspSettings(TTConvertSettings* s) { InitSettings(s, kPspDefaults); }
// The Xbox reset with GameCube formats; the GameCube checks palette banks.
int TTInitGcSettings(TTConvertSettings* s) {
    if (!s) return TT_TARGET_GC;
    // The return value names the target that holds the record afterwards; a value other than
    // TT_TARGET_GC means that nothing was reset.
    if (IsOtherTarget(s->target, TT_TARGET_GC)) return s->target;
    InitSettings(s, kGcDefaults);
    return TT_TARGET_GC;
}
void TTInitDdsSettings(TTConvertSettings* s) { InitSettings(s, kDdsDefaults); }

void TTSuggestMode(int target, TTImageInfo* info) {
    // Depth, width and height must be filled in before this call.
    int n = info->bitsPerTexel;
    bool square = info->width == info->height;
    switch (target) {
        case TT_TARGET_PS2: info->textureMode = n == 8 ? 16 : n == 4 ? 15 : 14; break;
        case TT_TARGET_GC: info->textureMode = n == 8 ? 23 : n == 4 ? 22 : 21; break;
        case TT_TARGET_XBOX: info->textureMode = square ? 28 : 29; break;
        case TT_TARGET_PSP: info->textureMode = n == 8 ? 39 : n == 4 ? 38 : 36; break;
        // Depth comes before shape: an 8-bit image gets 7 even if it is square. At 16 bits, 64x64
        // gives 1 and 64x32 gives 2.
        case TT_TARGET_PVR: info->textureMode = n == 8 ? 7 : n == 4 ? 6 : square ? 1 : 2; break;
        default: break;
    }
}

int TTCheckImageSize(TTImageInfo* info) {
    int result = TTCheckTextureSize(info->width, info->height);
    // The flag is only raised here; a good size does not clear one left by an earlier check.
    if (result != 1) info->sizeInvalid = 1;
    return result;
}

int TTCategoryToMode(uint32_t typeCode, int32_t* mode, int32_t* mipmapped) {
    *mipmapped = 0;
    // The category is the second byte; the lowest one is ignored here. A typeCode of 0x0203 gives
    // category 2, so mode 1 with mipmaps.
    unsigned c = (typeCode >> 8) & 0xFF;
    // For example, 0x91 becomes 0x61, which is mode 14 with mipmaps.
    if (c >= 0x90 && c <= 0x9D) c -= 0x30;  // the KX variants map like their GS rows
    int m = -1, mm = 0;
    switch (c) {
        case 0x01: m = 1; break;
        case 0x02: m = 1, mm = 1; break;
        case 0x03: m = 4; break;
        case 0x04: m = 4, mm = 1; break;
        case 0x05: m = 6; break;
        case 0x06: m = 6, mm = 1; break;
        case 0x07: m = 7; break;
        case 0x08: m = 7, mm = 1; break;
        case 0x09: m = 2; break;
        case 0x0A: m = 2, mm = 1; break;
        case 0x0B: m = 3; break;
        case 0x0C: m = 3, mm = 1; break;
        case 0x0D: m = 1; break;
        case 0x0E: m = 11; break;
        case 0x10: m = 4; break;
        case 0x11: m = 4, mm = 1; break;
        case 0x12: m = 12, mm = 1; break;
        // These pairs start on an even code, so the lowest bit is the mipmap flag: 0x63 gives mode
        // 15 with mipmaps.
        case 0x60: case 0x61: m = 14, mm = c & 1; break;
        case 0x62: case 0x63: m = 15, mm = c & 1; break;
        case 0x64: case 0x65: m = 16, mm = c & 1; break;
        // Four codes share one mode, and only the mipmap flag tells the odd ones from the even
        // ones.
        case 0x66: case 0x67: case 0x68: case 0x69: m = 17, mm = c & 1; break;
        case 0x6A: case 0x6B: case 0x6C: case 0x6D: m = 18, mm = c & 1; break;
        case 0x70: m = 28; break;
        case 0x71: m = 28, mm = 1; break;
        case 0x72: m = 29; break;
        case 0x80: case 0x81: m = 36, mm = c & 1; break;
        case 0x82: case 0x83: m = 38, mm = c & 1; break;
        case 0x84: case 0x85: m = 39, mm = c & 1; break;
        case 0x86: case 0x87: case 0x88: case 0x89: m = 40, mm = c & 1; break;
        case 0x8A: case 0x8B: case 0x8C: case 0x8D: m = 41, mm = c & 1; break;
        default:
            if (c >= 0x73 && c <= 0x7C) {
                // These pairs start on an odd code, so mode and flag come from the distance to
                // 0x73 and not from c itself. 0x76 is 3 away: mode 30 + 1 = 31, with mipmaps.
                m = 30 + static_cast<int>(c - 0x73) / 2;
                mm = (c - 0x73) & 1;
            }
            break;
    }
    // An unknown category leaves *mode as the caller had it and still returns 1, so the caller
    // should set a starting value and not rely on the result.
    if (m < 0) {
        TTWarning("Warning : Not Support categoryCode %d\n", static_cast<int>(typeCode));
        return 1;
    }
    *mode = m;
    *mipmapped = mm;
    return 1;
}

int TTGcCategoryToMode(uint32_t typeCode, int32_t* mode, int32_t* mipmapped) {
    *mipmapped = 0;
    // Only the low four bits of the category byte count here, so 0x12 is treated like 0x02.
    unsigned c = (typeCode >> 8) & 0x0F;
    int base;
    switch (c) {
        // Categories 0 and 1 have no index size to look at, so they return before the low byte is
        // read.
        case 0: *mode = 21; return 1;
        case 1: *mode = 21, *mipmapped = 1; return 1;
        case 2: case 3: base = 22; break;
        case 8: case 9: base = 26; break;
        default: TTWarning("Warning : Not Support categoryCode %d\n", static_cast<int>(typeCode)); return 1;
    }
    // The low byte selects the index size: 8 gives the base mode and 9 the next one. 0x0309 has
    // category 3 and low byte 9, so it gives mode 23 with mipmaps, the mode TTSuggestMode picks
    // for 8-bit GameCube images.
    unsigned low = typeCode & 0xFF;
    if (low == 8)
        *mode = base;
    else if (low == 9)
        *mode = base + 1;
    else
        return 1;  // an unknown index size leaves the mode and its mipmap flag alone
    *mipmapped = c & 1;
    return 1;
}

}  // extern "C"
