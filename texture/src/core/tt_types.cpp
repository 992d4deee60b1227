// Texture type codes: property tables, pixel format tables and size rules.
#include <cstring>

#include "ttlib.h"

namespace {

// Filled by position in the rows below, so moving a field shifts values in every row. mipmap to
// smallVq are 0 or 1; bits is the depth per texel.
struct PvrRow {
    const char* name;
    int mipmap, twiddled, palette, vq, smallVq, bits;
};
// Index = category; 0x0A and 0x0C have rows but are not valid types.
const PvrRow kPvrRows[0x13] = {
    {nullptr, 0, 0, 0, 0, 0, 0},
    {"Twiddled", 0, 1, 0, 0, 0, 16},
    {"Twiddled MipMap", 1, 1, 0, 0, 0, 16},
    {"VQ", 0, 1, 0, 1, 0, 8},
    {"VQ MipMap", 1, 1, 0, 1, 0, 8},
    {"Palette4", 0, 1, 1, 0, 0, 4},
    {"Palette4 MipMap", 1, 1, 1, 0, 0, 4},
    {"Palette8", 0, 1, 1, 0, 0, 8},
    {"Palette8 MipMap", 1, 1, 1, 0, 0, 8},
    {"Rectangle", 0, 0, 0, 0, 0, 16},
    {"Rectangle MipMap", 1, 0, 0, 0, 0, 16},
    {"Stride", 0, 0, 0, 0, 0, 16},
    {"Stride MipMap", 1, 0, 0, 0, 0, 16},
    {"Twiddled Rectangle", 0, 1, 0, 0, 0, 16},
    {"Doreb BMP", 0, 0, 0, 0, 0, 32},
    {"Doreb BMP MipMap", 1, 0, 0, 0, 0, 32},
    {"SmallVQ", 0, 1, 0, 1, 1, 8},
    {"SmallVQ MipMap", 1, 1, 0, 1, 1, 8},
    {"Twiddled DMA MipMap", 1, 1, 0, 0, 0, 16},
};

// paletteBytes is nonzero exactly where bind is 1: 32 and 64 are 16 entries of 2 or 4 bytes, 512
// and 1024 are 256 such entries.
struct ConsoleRow {
    const char* name;
    int mipmap, palette, bind, bits, paletteBytes;
};
const ConsoleRow kPs2Rows[14] = {
    {"GS", 0, 0, 0, 16, 0},          {"GS Mipmap", 1, 0, 0, 16, 0},
    {"GS CLUT4", 0, 1, 0, 4, 0},     {"GS CLUT4 Mipmap", 1, 1, 0, 4, 0},
    {"GS CLUT8", 0, 1, 0, 8, 0},     {"GS CLUT8 Mipmap", 1, 1, 0, 8, 0},
    {"GS BIND4", 0, 1, 1, 4, 32},    {"GS BIND4 Mipmap", 1, 1, 1, 4, 32},
    {"GS BIND4", 0, 1, 1, 4, 64},    {"GS BIND4 Mipmap", 1, 1, 1, 4, 64},
    {"GS BIND8", 0, 1, 1, 8, 512},   {"GS BIND8 Mipmap", 1, 1, 1, 8, 512},
    {"GS BIND8", 0, 1, 1, 8, 1024},  {"GS BIND8 Mipmap", 1, 1, 1, 8, 1024},
};
// Names only: the properties come from kPs2Rows at the same index, so both arrays must keep one
// order.
const char* const kPs2KxNames[14] = {
    "GS_KX",    "GS_KX Mipmap",    "CLUT4_KX", "CLUT4_KX Mipmap", "CLUT8_KX", "CLUT8_KX Mipmap", "BIND4_KX",
    "BIND4_KX Mipmap", "BIND4_KX", "BIND4_KX Mipmap", "BIND8_KX", "BIND8_KX Mipmap", "BIND8_KX", "BIND8_KX Mipmap",
};
const ConsoleRow kPspRows[14] = {
    {"GE", 0, 0, 0, 16, 0},       {"GE MipMap", 1, 0, 0, 16, 0},
    {"CLUT4", 0, 1, 0, 4, 0},     {"CLUT4 Mipmap", 1, 1, 0, 4, 0},
    {"CLUT8", 0, 1, 0, 8, 0},     {"CLUT8 Mipmap", 1, 1, 0, 8, 0},
    {"BIND4", 0, 1, 1, 4, 32},    {"BIND4 Mipmap", 1, 1, 1, 4, 32},
    {"BIND4", 0, 1, 1, 4, 64},    {"BIND4 Mipmap", 1, 1, 1, 4, 64},
    {"BIND8", 0, 1, 1, 8, 512},   {"BIND8 Mipmap", 1, 1, 1, 8, 512},
    {"BIND8", 0, 1, 1, 8, 1024},  {"BIND8 Mipmap", 1, 1, 1, 8, 1024},
};
struct XvrRow {
    const char* name;
    int mipmap, swizzled, dxt, bits;
};
// Linear has no mipmapped partner, so the later pairs start at odd indexes. bits is 16 throughout;
// the depth of a pixel format comes from kXvrFormats.
const XvrRow kXvrRows[13] = {
    {"Swizzled", 0, 1, 0, 16}, {"Swizzled Mipmap", 1, 1, 0, 16}, {"Linear", 0, 0, 0, 16},
    {"Dxt1", 0, 0, 1, 16},     {"Dxt1 Mipmap", 1, 0, 1, 16},     {"Dxt2", 0, 0, 1, 16},
    {"Dxt2 Mipmap", 1, 0, 1, 16}, {"Dxt3", 0, 0, 1, 16},         {"Dxt3 Mipmap", 1, 0, 1, 16},
    {"Dxt4", 0, 0, 1, 16},     {"Dxt4 Mipmap", 1, 0, 1, 16},     {"Dxt5", 0, 0, 1, 16},
    {"Dxt5 Mipmap", 1, 0, 1, 16},
};

struct FormatRow {
    const char* name;
    int alpha, bits;
};
// Entry 7 is a hole whose null name and zero depth answer like a number outside the table.
const FormatRow kPvrFormats[11] = {
    {"ARGB1555", 1, 16}, {"RGB565", 0, 16}, {"ARGB4444", 1, 16}, {"YUV422", 0, 16},
    {"BUMP", 0, 16},     {"RGB555", 0, 16}, {"ARGB8888", 1, 32}, {nullptr, 0, 0},
    {"RGBA5551", 1, 16}, {"RGBA8888", 1, 32}, {"RGB888", 0, 24},
};
const FormatRow kXvrFormats[32] = {
    {"L8", 0, 8},        {"AL8", 1, 8},       {"ARGB1555", 1, 16}, {"XRGB1555", 0, 16},
    {"ARGB4444", 1, 16}, {"RGB565", 0, 16},   {"ARGB8888", 1, 32}, {"XRGB8888", 0, 32},
    {"XLVU8888", 0, 32}, {"P8", 0, 8},        {"A8", 1, 8},        {"AL88", 1, 16},
    {"RGB655", 0, 16},   {"LVU655", 0, 16},   {"VU88", 0, 16},     {"GB88", 0, 16},
    {"RB88", 0, 16},     {"L16", 0, 16},      {"V16U16", 0, 32},   {"RGBA5551", 1, 16},
    {"RGBA4444", 1, 16}, {"ABGR8888", 1, 32}, {"QWVU8888", 0, 32}, {"BGRA8888", 1, 32},
    {"RGBA8888", 1, 32}, {"YUY2", 0, 16},     {"UYVY", 0, 16},     {"DXT1", 0, 16},
    {"DXT2", 1, 32},     {"DXT3", 1, 32},     {"DXT4", 1, 32},     {"DXT5", 1, 32},
};
// An unknown code yields bits 0, which ttUvrPixelFormatName takes as the sign of no such format.
// The names are string literals, so they outlive the returned row.
FormatRow PspFormat(int n) {
    switch (n) {
        case 0: return {"RGBA5551", 1, 16};
        case 1: return {"RGB565", 0, 16};
        case 2: return {"RGBA4444", 1, 16};
        case 3: return {"RGBA8888", 1, 32};
        case 10: return {"DXT1", 1, 4};
        case 11: return {"DXT3", 1, 8};
        case 12: return {"DXT5", 1, 8};
        case 26: return {"DXT1EXT", 1, 4};
        case 27: return {"DXT3EXT", 1, 8};
        case 28: return {"DXT5EXT", 1, 8};
        default: return {"dummy", 0, 0};
    }
}
// The length 60 is repeated as the bound in TTGetTypeBpp; change both together.
const unsigned char kDdsBits[60] = {16, 16, 32, 32, 16, 16, 16, 16, 8,  8,  16, 16, 32, 32, 32,
                                    32, 32, 64, 16, 8,  8,  16, 8,  16, 16, 32, 32, 32, 32, 32,
                                    32, 32, 32, 32, 32, 32, 32, 32, 16, 32, 16, 32, 32, 32, 16,
                                    32, 32, 16, 16, 16, 32, 64, 16, 16, 32, 64, 32, 64, 128, 16};

// The category sits in bits 8 to 15 and the pixel format below it: 0x0205 is category 0x02, format
// 0x05.
unsigned Category(uint32_t type) { return (type >> 8) & 0xFF; }
unsigned Low(uint32_t type) { return type & 0xFF; }

const PvrRow* PvrOf(uint32_t type) {
    unsigned c = Category(type);
    if (c >= 0x01 && c <= 0x12 && c != 0x0A && c != 0x0C) return &kPvrRows[c];
    return nullptr;
}
// Both PS2 ranges share 14 rows: 0x67 and 0x97 each give row 7, a mipmapped BIND4 with 32 palette
// bytes.
const ConsoleRow* Ps2Of(uint32_t type) {
    unsigned c = Category(type);
    if (c >= 0x60 && c <= 0x6D) return &kPs2Rows[c - 0x60];
    if (c >= 0x90 && c <= 0x9D) return &kPs2Rows[c - 0x90];
    return nullptr;
}
const ConsoleRow* PspOf(uint32_t type) {
    unsigned c = Category(type);
    return c >= 0x80 && c <= 0x8D ? &kPspRows[c - 0x80] : nullptr;
}
const XvrRow* XvrOf(uint32_t type) {
    unsigned c = Category(type);
    return c >= 0x70 && c <= 0x7C ? &kXvrRows[c - 0x70] : nullptr;
}

// 64 & 63 is 0, while 96 & 95 leaves 64. The v >= 1 test is needed because 0 would pass the bit
// test; 1 is accepted.
bool PowerOfTwoUpTo(int v, int limit) { return v >= 1 && v <= limit && (v & (v - 1)) == 0; }

// Rounds up: 64 gives 6, 65 would give 7. The caller limits v to 4096, which keeps the shift in
// range.
int Log2(int v) {
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

}  // namespace

const char* ttUvrPixelFormatName(int format) {
    FormatRow row = PspFormat(format & 0xFF);
    return row.bits ? row.name : nullptr;
}

extern "C" {

int TTIsPvrType(uint32_t type) { return PvrOf(type) != nullptr; }
int TTIsSvrType(uint32_t type) { return Ps2Of(type) != nullptr; }
int TTIsSvrKxType(uint32_t type) { return Category(type) >= 0x90 && Category(type) <= 0x9D; }
int TTIsXvrType(uint32_t type) { return XvrOf(type) != nullptr; }
int TTIsUvrType(uint32_t type) { return PspOf(type) != nullptr; }
int TTIsDdsType(uint32_t type) { return Category(type) == 0xA0; }

// The lookup order is free because no category has a row in two families. Without a row the answer
// is 0.
int TTIsMipmapType(uint32_t type) {
    if (auto* r = PvrOf(type)) return r->mipmap;
    if (auto* r = Ps2Of(type)) return r->mipmap;
    if (auto* r = XvrOf(type)) return r->mipmap;
    if (auto* r = PspOf(type)) return r->mipmap;
    return 0;
}
int TTIsTwiddledType(uint32_t type) { return PvrOf(type) ? PvrOf(type)->twiddled : 0; }
int TTIsPaletteType(uint32_t type) {
    if (auto* r = PvrOf(type)) return r->palette;
    if (auto* r = Ps2Of(type)) return r->palette;
    if (auto* r = PspOf(type)) return r->palette;
    return 0;
}
int TTIsVqType(uint32_t type) { return PvrOf(type) ? PvrOf(type)->vq : 0; }
int TTIsSmallVqType(uint32_t type) { return PvrOf(type) ? PvrOf(type)->smallVq : 0; }
int TTIsBindType(uint32_t type) { return Ps2Of(type) ? Ps2Of(type)->bind : 0; }
int TTIsUvrBindType(uint32_t type) { return PspOf(type) ? PspOf(type)->bind : 0; }
int TTIsSwizzledType(uint32_t type) { return XvrOf(type) ? XvrOf(type)->swizzled : 0; }
int TTIsDxtType(uint32_t type) { return XvrOf(type) ? XvrOf(type)->dxt : 0; }

// For the table families the category alone sets the depth, so 0x0500 gives 4 whatever its low
// byte. DDS has a single category here, so its low byte picks the value.
int TTGetTypeBpp(uint32_t type) {
    if (auto* r = PvrOf(type)) return r->bits;
    if (auto* r = Ps2Of(type)) return r->bits;
    if (auto* r = XvrOf(type)) return r->bits;
    if (auto* r = PspOf(type)) return r->bits;
    if (TTIsDdsType(type)) return Low(type) < 60 ? kDdsBits[Low(type)] : 0;
    return 0;
}
int TTGetSvrBindPaletteSize(uint32_t type) { return Ps2Of(type) ? Ps2Of(type)->paletteBytes : 0; }
int TTGetUvrBindPaletteSize(uint32_t type) { return PspOf(type) ? PspOf(type)->paletteBytes : 0; }

const char* TTGetTypeName(uint32_t type) {
    unsigned c = Category(type);
    // Tests the range directly, not through PvrOf, so 0x0A and 0x0C get a name although
    // TTIsPvrType rejects them.
    if (c >= 0x01 && c < 0x13) return kPvrRows[c].name;
    if (c >= 0x60 && c <= 0x6D) return kPs2Rows[c - 0x60].name;
    if (c >= 0x90 && c <= 0x9D) return kPs2KxNames[c - 0x90];
    if (auto* r = XvrOf(type)) return r->name;
    if (auto* r = PspOf(type)) return r->name;
    return nullptr;
}

// Numbers outside the tables answer 0 rather than reading past them.
int TTPvrFormatHasAlpha(int format) { return (format & 0xFF) < 11 ? kPvrFormats[format & 0xFF].alpha : 0; }
// The mask drops the category bits of a whole type word and turns a negative number into 0 to 255
// before the bound test.
int TTGetPvrFormatBpp(int format) { return (format & 0xFF) < 11 ? kPvrFormats[format & 0xFF].bits : 0; }
const char* TTGetPvrPixelFormatName(int format) {
    return (format & 0xFF) < 11 ? kPvrFormats[format & 0xFF].name : nullptr;
}
int TTXvrFormatHasAlpha(int format) { return (format & 0xFF) < 32 ? kXvrFormats[format & 0xFF].alpha : 0; }
int TTGetXvrFormatBpp(int format) { return (format & 0xFF) < 32 ? kXvrFormats[format & 0xFF].bits : 0; }
const char* TTGetXvrPixelFormatName(int format) {
    return (format & 0xFF) < 32 ? kXvrFormats[format & 0xFF].name : nullptr;
}
int TTUvrFormatHasAlpha(int format) { return PspFormat(format & 0xFF).alpha; }
int TTGetUvrFormatBpp(int format) { return PspFormat(format & 0xFF).bits; }

// Format 10 is listed at 24 bits but counts four bytes per entry here, so 256 entries make 1024
// bytes. The format is compared unmasked, so a whole type word would not match.
int32_t TTPaletteDataSize(int format, uint16_t count) {
    return (format == 6 || format == 9 || format == 10) ? count * 4 : count * 2;
}
int32_t TTUvrPaletteDataSize(int format, uint16_t count) {
    return (format == 3 || format == 6) ? count * 4 : count * 2;
}

// Answers 1 for valid and 0 for invalid, unlike the checks below, which return TT_OK or an error
// code. The sides are tested separately, so 8x4096 passes.
int TTCheckTextureSize(int width, int height) {
    auto ok = [](int v) { return v >= 8 && v <= 4096 && (v & (v - 1)) == 0; };
    if (!ok(width)) {
        if (TTGetReportMode()) TTWarning("invalid width %d\n", width);
        return 0;
    }
    if (!ok(height)) {
        if (TTGetReportMode()) TTWarning("invalid height %d\n", height);
        return 0;
    }
    return 1;
}

// Picks the codebook entry count from the side. Full codebooks give 256 for sides 64 to 1024;
// small ones give 16, 32 and 128 for 16, 32 and 64, or with mipmaps 16 and 64 for 16 and 32.
// entryCount may be null, and stays untouched if one of the first two tests fails.
int TTCheckVqSize(int width, int height, int mipmap, int smallCodebook, int* entryCount) {
    if (width != height) {
        TTShowError("Only square VQ textures supported");
        return TT_ERR_NOT_SQUARE;
    }
    if (!PowerOfTwoUpTo(width, 4096)) {
        TTShowError("%dx%d textures not supported", width, height);
        return TT_ERR_UNSUPPORTED;
    }
    int s = Log2(width);
    int count;
    // Sides 2048 and 4096 get 0 rather than -1, so they are refused below without an error
    // message.
    if (s >= 11)
        count = 0;
    else if (smallCodebook && !mipmap)
        count = s == 4 ? 16 : s == 5 ? 32 : s == 6 ? 128 : -1;
    else if (smallCodebook)
        count = s == 4 ? 16 : s == 5 ? 64 : -1;
    else
        count = s >= 6 ? 256 : -1;
    // Stored before the verdict, so 0 or -1 reaches the caller along with the error.
    if (entryCount) *entryCount = count;
    if (count == -1) {
        TTShowError(smallCodebook ? (mipmap ? "VQ compression of small codebook %dx%d mipmap textures not supported"
                                            : "VQ compression of small codebook %dx%d single textures not supported")
                                  : (mipmap ? "VQ compression of full codebook %dx%d mipmap textures not supported"
                                            : "VQ compression of full codebook %dx%d single textures not supported"),
                    width, height);
        return TT_ERR_UNSUPPORTED;
    }
    if (count == 0 || count > 256) return TT_ERR_UNSUPPORTED;
    return TT_OK;
}

// Types outside the PS2 family pass untested. Within it, power-of-two squares up to 4096 pass at
// any depth.
int TTCheckPs2Size(uint32_t type, int width, int height) {
    if (!TTIsSvrType(type)) return TT_OK;
    bool ok = false;
    if (PowerOfTwoUpTo(width, 4096) && PowerOfTwoUpTo(height, 4096)) {
        if (width == height) {
            ok = true;
        } else if (TTIsPaletteType(type)) {
            int bits = TTGetTypeBpp(type);
            // Width 128 allows any height; narrower textures are limited by depth. 64x128 passes
            // with 4-bit indexes but fails with 8-bit ones.
            ok = width >= 128 || (bits == 4 && height <= 128) || (bits == 8 && height <= 64);
        } else {
            // The type row says 16 bits for every PS2 type without a palette, so the real depth is
            // taken from the pixel format. 32x64 passes at 16 bits and fails at 32.
            int bits = TTGetPvrFormatBpp(static_cast<int>(Low(type)));
            ok = width >= 64 || (bits == 16 && height <= 64) || (bits == 32 && height <= 32);
        }
    }
    if (ok) return TT_OK;
    TTShowError("%dx%d PS2 textures not supported", width, height);
    return TT_ERR_UNSUPPORTED;
}

int TTCheckXboxLinearWidth(uint32_t type, int width) {
    if (Category(type) != 0x72) return TT_OK;
    int bits = TTGetXvrFormatBpp(static_cast<int>(Low(type)));
    // Each minimum makes a row of 128 bytes, such as 64 texels of 2 bytes. An unknown format has
    // depth 0, which leaves the minimum at 0 and is refused below.
    int minimum = bits == 8 ? 128 : bits == 16 ? 64 : bits == 32 ? 32 : 0;
    return minimum && width >= minimum ? TT_OK : TT_ERR_UNSUPPORTED;
}

int TTCheckXboxSize(uint32_t type, int width, int height) {
    int result = TTCheckXboxLinearWidth(type, width);
    // A width refusal is passed on without an error text.
    if (result) return result;
    if (PowerOfTwoUpTo(width, 4096) && PowerOfTwoUpTo(height, 4096)) return TT_OK;
    TTShowError("%dx%d Xbox textures not supported", width, height);
    return TT_ERR_UNSUPPORTED;
}

int TTCheckPspSize(uint32_t type, int width, int height) {
    if (!TTIsUvrType(type)) return TT_OK;
    unsigned c = Category(type);
    int minimum = 8;
    // These are the 4-bit palette categories. The minimum applies to height as well, so 64x16
    // passes for 8-bit category 0x84 and fails for 4-bit 0x82.
    if (c == 0x82 || c == 0x83 || (c >= 0x86 && c <= 0x89))
        minimum = 32;
    else if (TTIsPaletteType(type))
        minimum = 16;
    if (PowerOfTwoUpTo(width, 512) && PowerOfTwoUpTo(height, 512) && width >= minimum && height >= minimum)
        return TT_OK;
    TTShowError("%dx%d PSP textures not supported", width, height);
    return TT_ERR_UNSUPPORTED;
}

// Replaces *mode by its 4-bit or 8-bit variant: 14 becomes 15 or 16. Modes not listed, including
// earlier results such as 15, stay as they are, so a second call changes nothing.
int TTResolvePaletteMode(int* mode, int indexBits) {
    if (indexBits != 4 && indexBits != 8) return TT_OK;
    bool four = indexBits == 4;
    switch (*mode) {
        case 14: case -2: case -4: case -5: *mode = four ? 15 : 16; break;
        case 21: case -8: *mode = four ? 22 : 23; break;
        case -3: case -6: case -7: *mode = four ? 17 : 18; break;
        case -9: *mode = four ? 26 : 27; break;
        case 28:
            if (TTGetReportMode()) TTError("Error : Color LookUp Table Not Supported This Color Type.\n");
            return TT_ERR_UNSUPPORTED;
        default: break;
    }
    return TT_OK;
}

int TTCheckSvrPixelFormat(int mode, int format) {
    if (format < 8 || format > 10 || mode == 14) return TT_OK;
    // Accepts palette modes before and after TTResolvePaletteMode, which turns -7 to -2 into 15 to
    // 18.
    bool paletteMode = (mode >= 15 && mode <= 18) || (mode >= -7 && mode <= -2);
    if (paletteMode) {
        if (format != 10) return TT_OK;
        if (TTGetReportMode()) TTError("Error : Color LookUp Table Not Supported This Color Type.\n");
        return TT_ERR_UNSUPPORTED;
    }
    if (TTGetReportMode()) TTError("Error : Not Parameter for PS2.This Color type support PS2 format Only.\n");
    return TT_ERR_UNSUPPORTED;
}

// Modes outside 30 to 34 pass unjudged. Read against kXvrFormats, mode 30 takes formats with at
// most one alpha bit, the others those with four or eight.
int TTCheckXvrPixelFormat(int mode, int format) {
    bool ok;
    if (mode == 30)
        ok = format == 2 || format == 3 || format == 5 || format == 7 || format == 12 || format == 19;
    else if (mode >= 31 && mode <= 34)
        ok = format == 4 || format == 6 || format == 20 || format == 21 || format == 23 || format == 24;
    else
        return TT_OK;
    if (ok) return TT_OK;
    if (TTGetReportMode()) TTError("Error :This Color type not support Xbox format.\n");
    return TT_ERR_UNSUPPORTED;
}

// Starts from the format: the listed numbers are the ones PspFormat knows, and they need one of
// the accepted modes. Other formats pass with any mode.
int TTCheckUvrPixelFormat(int mode, int format) {
    bool pspOnly = (format >= 0 && format <= 3) || (format >= 10 && format <= 12) || (format >= 26 && format <= 28);
    if (!pspOnly) return TT_OK;
    if (mode == 36 || (mode >= 38 && mode <= 41) || (mode >= -15 && mode <= -10)) return TT_OK;
    if (TTGetReportMode()) TTError("Error : Not Parameter for PSP.This Color type support PSP format Only.\n");
    return TT_ERR_UNSUPPORTED;
}

}  // extern "C"
