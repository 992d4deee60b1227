// Option actions beyond the library's plain setters: palette setting and
// alpha-zero lists read straight from the argument list, colour lists,
// reverse-alpha toggles, switch setters, saved settings and conversion
// wrappers.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tt_tools_internal.h"

namespace {

// Holds one full copy of the settings, which counts only while gSavedMark is true. There is a
// single slot, so a second save replaces the first.
TTConvertSettings gSaved;
bool gSavedMark = false;

// Gives the settings as they stand, without the set-up step that Ready runs first.
TTConvertSettings* S() { return TTGetConvertSettings(); }

// Most handlers first make sure the Quorlane settings were set up once.
TTConvertSettings* Ready() {
    TTEnsureTargetSettings(TT_TARGET_PVR);
    return S();
}

void DefaultPaletteTexts() {
    TTMessage("USE DEFAULT SETTING!!\n");
    TTMessage("BANK NO = 0");
    TTMessage("PALETTE START NO = 0\n");
}

void AllocationTexts() {
    TTMessage("Error Memory Allocation \n");
    TTMessage("use Default Palette Setting !!\n");
    TTMessage("bank no = 0,start palette no = 0 \n");
}

// These modes accept bank numbers up to 65534 in TTParsePaletteSetting; the others stop at 63.
bool IsBankWideMode(int mode) {
    switch (mode) {
        case 15: case 16: case 22: case 23: case 38: case 39: case -2: case -8: case -10: return true;
        default: return false;
    }
}

// Only 1 becomes 0. Every other value becomes 1, so a switch holding 2 still ends up as 0 or 1.
int Flip(int value) { return value == 1 ? 0 : 1; }

}  // namespace

using tttools::ParseInt;
using tttools::StoreField;

extern "C" {

// Reads "bank,start,count" after the first -ps or -palsetting and replaces values outside the
// limits of the current texture mode. The mode must therefore be set before this runs. Call it
// once per argument list: it overwrites the first character of the value, so "2,4,8" would read as
// "-,4,8" the second time and lose its bank.
void TTParsePaletteSetting(int argc, char** argv) {
    TTConvertSettings* s = Ready();
    // Cleared before the search so that both early returns leave the bank and start that the
    // default texts announce. paletteEntries keeps its earlier value on those paths.
    s->paletteBank = 0;
    s->paletteStart = 0;
    int at = -1;
    for (int i = 1; argv && i < argc; ++i)
        if (argv[i] && (std::strcmp(argv[i], "-ps") == 0 || std::strcmp(argv[i], "-palsetting") == 0)) {
            at = i;
            break;
        }
    if (at < 0) {
        TTWarning("WARNING: cannot search -ps or -palsetting option !!\n");
        DefaultPaletteTexts();
        return;
    }
    if (at + 1 >= argc || !argv[at + 1]) {
        TTWarning("WARNING: cannot search palette setting data!!\n");
        DefaultPaletteTexts();
        return;
    }
    s->paletteEntries = 0;
    char* value = argv[at + 1];
    // The fields are read from this copy because the argument itself is changed next.
    std::string copy = value;
    // Later scans for file names pass over the value.
    if (value[0]) value[0] = '-';

    // Fields past the int range count as out of range; they never wrap.
    long long fields[3] = {0, 0, 0};
    int field = 0;
    bool comma = false;
    for (char c : copy) {
        if (c == ',') {
            comma = true;
            // A third comma ends the scan, so "1,2,3,4" gives 1, 2 and 3, and the index never
            // passes the end of fields.
            if (++field > 2) break;
            continue;
        }
        long long& f = fields[field];
        // A minus sign is not treated as a sign. It adds 45 - 48 = -3, so "-5" becomes -3 and then
        // -25. Later digits keep it negative, and the range checks below then reject it.
        f = f * 10 + (c - 48);
        // Pinning after each character keeps the next multiplication by ten well inside long long,
        // and a pinned value stays out of range whatever digits follow.
        if (f > INT_MAX) f = static_cast<long long>(INT_MAX) + 1;
        if (f < INT_MIN) f = static_cast<long long>(INT_MIN) - 1;
    }
    auto clamp = [](long long v) { return v > INT_MAX ? -1 : v < INT_MIN ? -1 : static_cast<int>(v); };
    long long bank = fields[0], start = fields[1], count = fields[2];
    // A value without a comma is not taken as a bank number: "5" ends as bank 0, start 0, count 0.
    if (!comma) {
        bank = start = 0;
        AllocationTexts();
    }
    int limit = IsBankWideMode(s->textureMode) ? 65534 : 63;
    if (bank < 0 || bank > limit) {
        TTMessage("Error Bank No!! \n");
        TTMessage("Bank set no.0!!\n");
        bank = 0;
    }
    bool outOfRange = start < 0 || count < 0 || start > INT_MAX || count > INT_MAX;
    // Mode 7 allows start plus count up to 256, and a failure resets the bank too: "3,250,10" sums
    // to 260 and becomes bank 0, start 0, count 256.
    if (s->textureMode == 7) {
        if (outOfRange || start + count > 256) {
            count = 256, start = 0, bank = 0;
            TTMessage("Error Palette Setting \n");
            TTMessage("use Default Palette Setting !!\n");
            TTMessage("start palette no = 0 palette count = 256\n");
            TTMessage("bank no = 0,start palette no = 0 palette count = 256\n");
        }
    } else if (outOfRange || start + count > 16) {
        // Outside mode 7 the limit is 16 and the bank survives: "3,10,8" sums to 18 and becomes
        // bank 3, start 0, count 16.
        count = 16, start = 0;
        TTMessage("Error Palette Setting \n");
        TTMessage("use Default Palette Setting !!\n");
        TTMessage("start palette no = 0 palette count = 16 \n");
    }
    s->paletteBank = clamp(bank);
    s->paletteStart = clamp(start);
    s->paletteEntries = clamp(count);
}

// Takes the palette setting as numbers and corrects it without any message. Only modes 7 and 6 are
// checked; in other modes start and count are stored as given and paletteBank keeps its value.
void TTSetPaletteSetting(int bank, int start, int count) {
    TTConvertSettings* s = Ready();
    s->paletteStart = start;
    s->paletteEntries = count;
    // Added in 64 bits, so two large int arguments cannot overflow before the comparison.
    long long sum = static_cast<long long>(start) + count;
    if (s->textureMode == 7) {
        // Mode 7 banks go down to a multiple of 16: 37 becomes 32. A result below 0 or from 64 up
        // becomes 0.
        bank = bank / 16 * 16;
        s->paletteBank = bank < 0 || bank >= 64 ? 0 : bank;
        if (sum > 256) s->paletteEntries = 256, s->paletteStart = 0;
    } else if (s->textureMode == 6) {
        s->paletteBank = bank < 0 || bank >= 64 ? 0 : bank;
        if (sum > 16) s->paletteEntries = 16, s->paletteStart = 0;
    }
}

// Clears the paletteEntryFlags of the listed entries: "3,10_12" clears 3, 10, 11 and 12. The value
// is turned into dashes while it is read, so a second call on the same arguments would find no
// digits and clear entry 0 instead.
void TTParsePaletteAlphaZero(int argc, char** argv) {
    TTConvertSettings* s = Ready();
    int at = -1;
    for (int i = 1; argv && i < argc; ++i)
        if (argv[i] && (std::strcmp(argv[i], "-pa0") == 0 || std::strcmp(argv[i], "-palalpha0") == 0)) {
            at = i;
            break;
        }
    if (at < 0 || at + 1 >= argc || !argv[at + 1]) {
        TTWarning("WARNING: cannot search -pa0 or -palalpha0 option !!\n");
        TTMessage("USE DEFAULT ALPHA 0xFF!!\n");
        return;
    }
    s->paletteAlphaZero = 1;
    char* p = argv[at + 1];
    int number = 0, start = 0;
    bool range = false;
    // Ends one piece of the list, either a single entry or a range, and resets the state for the
    // next. A piece without digits counts as entry 0; the converter's command line check refuses
    // such pieces beforehand.
    auto close = [&] {
        if (!range) {
            s->paletteEntryFlags[number] = 0;
        } else {
            int a = start, b = number;
            // Lets a range be typed backwards: "12_10" clears the same entries as "10_12".
            if (a > b) std::swap(a, b);
            for (int i = a; i <= b; ++i) s->paletteEntryFlags[i] = 0;
        }
        number = start = 0;
        range = false;
    };
    for (; *p; ++p) {
        char c = *p;
        *p = '-';
        if (c == ',') {
            close();
        } else if (c >= '0' && c <= '9') {
            // The remainder is taken at each digit, which keeps the index within 0 to 255: "300"
            // goes 3, 30, 44.
            number = (number * 10 + (c - '0')) % 256;
        } else if (c == '_') {
            // The number so far becomes the start of the range. With "1_2_3" the second underscore
            // replaces that start, leaving the range 2 to 3.
            start = number, number = 0, range = true;
        }
    }
    // The last piece has no comma after it, so it is closed here.
    close();
}

// Splits text at any of the separator characters and reads each piece as an int. On 1 the caller
// owns the array and must release it with TTFree. On 0 the array pointer is null, but count may
// still hold the number of pieces found, so test the result and not the count.
int TTParseNumberList(int32_t** numbers, int* count, const char* text, const char* separators) {
    if (numbers) *numbers = nullptr;
    if (count) *count = 0;
    if (!numbers || !count || !separators) return 0;
    char* copy = TTStrDup(text);
    if (!copy) return 0;
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* p = copy;; ++p) {
        if (*p == '\0' || std::strchr(separators, *p)) {
            // Empty pieces are dropped, so "1, 2" split at comma and space gives two numbers, not
            // three.
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
            if (*p == '\0') break;
        } else {
            piece += *p;
        }
    }
    TTFree(copy);
    *count = static_cast<int>(pieces.size());
    if (pieces.empty()) return 0;
    auto* out = static_cast<int32_t*>(TTMalloc(static_cast<int32_t>(sizeof(int32_t) * pieces.size())));
    if (!out) return 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& t = pieces[i];
        // Checks which characters occur, not their order: "1-2" passes here and its value is left
        // to ParseInt.
        if (t.find_first_not_of("0123456789+-") != std::string::npos) {
            TTFree(out);
            return 0;
        }
        out[i] = ParseInt(t.c_str());
    }
    *numbers = out;
    return 1;
}

// One number is stored unchanged as a palette index; three are packed as opaque R,G,B, so
// "255,128,0" gives 0xFFFF8000. Failure leaves -1, which has the same bits as "255,255,255", so
// callers must go by the return value.
int TTParseColorList(int32_t* value, const char* text) {
    int32_t dummy = 0;
    // A null value pointer still gets the text checked; the result goes into the dummy.
    if (!value) value = &dummy;
    *value = -1;
    int32_t* numbers = nullptr;
    int count = 0;
    if (!TTParseNumberList(&numbers, &count, text, ", ")) {
        if (TTGetReportMode()) TTError("invalid color number (must be decimal)\n");
        return 0;
    }
    int result = 1;
    if (count == 1) {
        *value = numbers[0];
    } else if (count == 3) {
        *value = static_cast<int32_t>(0xFF000000u | (static_cast<uint32_t>(numbers[0]) & 0xFF) << 16 |
                                      (static_cast<uint32_t>(numbers[1]) & 0xFF) << 8 |
                                      (static_cast<uint32_t>(numbers[2]) & 0xFF));
    } else {
        if (TTGetReportMode())
            TTError("invalid amount of specified numbers.\nmust be 1(in palette index) or 3(in R,G,B value).\n");
        result = 0;
    }
    // Reached for a wrong amount of numbers as well, so the array is released on both paths.
    TTFree(numbers);
    return result;
}

void TTSetTransparentColor(int on, uint32_t value) {
    TTConvertSettings* s = Ready();
    s->transparentColorOn = on;
    // Stored little-endian: blue, green, red, alpha, as the texels are.
    for (int i = 0; i < 4; ++i) s->transparentColor[i] = static_cast<uint8_t>(value >> (8 * i));
}

int TTSetOutputFolderPath(const char* folder) {
    if (!folder) return 0;
    return StoreField(Ready()->outputFolder, folder, "output folder") ? 1 : 0;
}

int TTSetSearchFolder(const char* folder) {
    if (!folder) return 0;
    return StoreField(Ready()->searchFolder, folder, "search folder") ? 1 : 0;
}

// Builds the image's folder followed by whatever TTGetFileName returns for it. The out buffer
// needs room for TT_PATH_FIELD bytes.
void TTMakeOptionFilePath(const char* imagePath, char* out) {
    if (!out) return;
    out[0] = '\0';
    if (!imagePath) return;
    char* folder = TTGetPathPart(imagePath, 1);
    std::string path = folder ? folder : "";
    if (folder) TTFree(folder);
    path += TTGetFileName(imagePath);
    // A path that does not fit with its terminating zero is not cut short; out stays empty.
    if (path.size() < TT_PATH_FIELD) std::memcpy(out, path.c_str(), path.size() + 1);
}

void TTSaveSettings(void) {
    gSaved = *S();
    gSavedMark = true;
}
// Does nothing without a save. The mark stays set, so the same copy can be restored repeatedly
// until it is forgotten.
void TTRestoreSettings(void) {
    if (gSavedMark) *S() = gSaved;
}
void TTForgetSavedSettings(void) { gSavedMark = false; }

// The image info is copied out even when the conversion fails, so check the result before using
// it.
int TTConvertCurrent(TTImageInfo* info) {
    int result = TTConvertTexture(S());
    if (info) *info = S()->info;
    return result;
}

int TTConvertFile(const char* path, TTImageInfo* info) {
    TTSetInputFileName(path);
    return TTConvertCurrent(info);
}

int TTEndLibrary(void) {
    vbqFreeAll();
    return 1;
}

int TTSetPalettizedFormat(void) {
    TTConvertSettings* s = Ready();
    s->mipmap = 1;
    s->pixelFormat = 1;
    return 1;
}

void TTSetVqAlgorithm(int number) { Ready()->vqKind = number; }

void TTSetPvrPaletteMode20(void) {
    TTConvertSettings* s = Ready();
    s->paletteBank = s->paletteStart = s->paletteEntries = 0;
    TTSetPvrTextureMode(20);
}

void TTSetGradedAlphaFormat(int format) { Ready()->gradedPixelFormat = format; }
void TTGradedAlphaFormat4444(void) { Ready()->gradedPixelFormat = 2; }
void TTBilevelAlphaFormat1555(void) { Ready()->bilevelPixelFormat = 0; }

// Only mode 1 demands a square image: 64x64 passes, 64x32 does not. The answer depends on the
// width and height held in the settings at the time of the call.
int TTMipmapAllowed(void) {
    TTConvertSettings* s = S();
    return s->textureMode != 1 || s->info.width == s->info.height ? 1 : 0;
}

void TTSetMipmap(int value) {
    TTConvertSettings* s = Ready();
    // A request for 1 is stored as 0 when the current mode and size do not allow mipmaps. Other
    // values are stored unchecked, and a later change of size or mode does not repeat this test.
    s->mipmap = value == 1 ? TTMipmapAllowed() : value;
}
int TTGetMipmap(void) { return Ready()->mipmap; }
void TTMakeMipmapOn(void) { S()->forceMipmap = 1; }
void TTSetVqMipmap(int value) { Ready()->vqAutoMipmap = value; }
int TTGetVqMipmap(void) { return Ready()->vqAutoMipmap; }
void TTDitherOff(void) { Ready()->dither = 0; }
int TTGetDither(void) { return Ready()->dither; }
void TTAlphaDitherOff(void) { Ready()->alphaDither = 0; }
int TTGetAlphaDither(void) { return Ready()->alphaDither; }
void TTSetNoSuffix(int value) { Ready()->noSuffix = value; }
void TTNoSuffixOn(void) { Ready()->noSuffix = 1; }
void TTNoSuffixOff(void) { Ready()->noSuffix = 0; }
void TTFlipOff(void) { Ready()->textureFlip = 0; }
void TTRepeatOff(void) { S()->writerSwitch2 = 0; }
void TTOverBankOn(void) { Ready()->overBankOn = 1; }
void TTExcludePaletteOutput(void) { Ready()->excludePalette = 1; }
void TTSetOutputMode8(void) { S()->baseLevel = 8; }

// The remainder keeps 65534, but turns 65535 into 0 and 65536 into 1. The setters for the other
// targets store the value unchanged.
void TTSetPvrOverBankId(int value) { Ready()->globalIndexWord2 = value % 65535; }
void TTSetPs2OverBankId(int value) {
    TTEnsureTargetSettings(TT_TARGET_PS2);
    S()->globalIndexWord2 = value;
}
void TTSetGcOverBankId(int value) {
    TTEnsureTargetSettings(TT_TARGET_GC);
    S()->globalIndexWord2 = value;
}
void TTSetPspOverBankId(int value) {
    TTEnsureTargetSettings(TT_TARGET_PSP);
    S()->globalIndexWord2 = value;
}
// All four setters write this one field, so the last one called decides what is returned.
int TTGetOverBankId(void) { return S()->globalIndexWord2; }

void TTResetPvrSettings(void) { TTInitPvrSettings(S()); }
void TTResetPs2Settings(void) { TTInitPs2Settings(S()); }
void TTResetGcSettings(void) { TTInitGcSettings(S()); }
void TTResetXboxSettings(void) { TTInitXboxSettings(S()); }
void TTResetPspSettings(void) { TTInitPspSettings(S()); }
// This and the four functions below reset only the image info inside the settings, unlike the
// resets above, which are handed the whole structure.
void TTResetPvrImageInfo(void) { TTInitImageInfo(&S()->info); }
void TTResetPs2ImageInfo(void) { TTInitPs2ImageInfo(&S()->info); }
void TTResetGcImageInfo(void) { TTInitGcImageInfo(&S()->info); }
void TTResetXboxImageInfo(void) { TTInitXboxImageInfo(&S()->info); }
void TTResetPspImageInfo(void) { TTInitPspImageInfo(&S()->info); }

// Reverse alpha: reverseAlpha for every source, loaderSwitch for TGA (and the
// other loaders that read it), bmpAlphaSwitch for BMP.
void TTToggleReverseAlpha(void) {
    TTConvertSettings* s = Ready();
    // Each switch flips on its own, so switches that differ still differ afterwards: 1, 0, 0
    // becomes 0, 1, 1.
    s->reverseAlpha = Flip(s->reverseAlpha);
    s->loaderSwitch = Flip(s->loaderSwitch);
    s->bmpAlphaSwitch = Flip(s->bmpAlphaSwitch);
    TTMessage("[REVERSE ALPHA]");
}
void TTReverseAlphaOff(void) {
    // Clears only this switch; loaderSwitch and bmpAlphaSwitch keep whatever an earlier toggle
    // left in them.
    Ready()->reverseAlpha = 0;
    TTMessage("[REVERSE ALPHA OFF]");
}
void TTToggleTgaReverseAlpha(void) {
    TTConvertSettings* s = Ready();
    s->loaderSwitch = Flip(s->loaderSwitch);
    TTMessage("[TGA REVERSE ALPHA]");
}
void TTTgaReverseAlphaOn(void) {
    TTConvertSettings* s = Ready();
    // Any nonzero value counts as already on, so the message appears only when the switch really
    // changes.
    if (s->loaderSwitch != 0) return;
    s->loaderSwitch = 1;
    TTMessage("[TGA REVERSE ALPHA ON]");
}
void TTTgaReverseAlphaOff(void) {
    TTConvertSettings* s = Ready();
    // Only the value 1 is switched off; anything else is left as it is, without a message.
    if (s->loaderSwitch != 1) return;
    s->loaderSwitch = 0;
    TTMessage("[TGA REVERSE ALPHA OFF]");
}
void TTToggleBmpReverseAlpha(void) {
    TTConvertSettings* s = Ready();
    s->bmpAlphaSwitch = Flip(s->bmpAlphaSwitch);
    TTMessage("[BMP REVERSE ALPHA]");
}
void TTBmpReverseAlphaOn(void) {
    TTConvertSettings* s = Ready();
    // The same rule as for TGA: the change and its message come only from 0.
    if (s->bmpAlphaSwitch != 0) return;
    s->bmpAlphaSwitch = 1;
    TTMessage("[BMP REVERSE ALPHA ON]");
}
void TTBmpReverseAlphaOff(void) {
    TTConvertSettings* s = Ready();
    if (s->bmpAlphaSwitch != 1) return;
    s->bmpAlphaSwitch = 0;
    TTMessage("[BMP REVERSE ALPHA OFF]");
}

}  // extern "C"
