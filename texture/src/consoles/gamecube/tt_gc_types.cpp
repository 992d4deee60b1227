// GameCube type codes: the property table behind the row map, the pixel and
// palette format tables, and the size rule.
#include "ttlib.h"

namespace {

// Answers questions about a type code from constant tables. The row map turns the code into a row
// of type properties, while the low byte separately selects the pixel format; for bind types, bits
// 12-15 select the palette format. Lookups outside the tables yield 0 or null instead of failing.
struct GcRow {
    int mipmap, palette, direct, bump, bind, bits, paletteBytes, defined;
    const char* symbol;
    const char* name;
};

// The position in this table is the row number, so entries must keep their order. Each even row is
// followed by its mipmap variant, and undefined rows hold places with empty strings. Palette bytes
// are 2 per entry: 16 entries make 32, 256 make 512.
const GcRow kRows[28] = {
    {0, 0, 1, 0, 0, 16, 0, 1, "GAMECUBE", "GC"},
    {1, 0, 1, 0, 0, 16, 0, 1, "GAMECUBE_MM", "GC Mipmap"},
    {0, 1, 0, 0, 0, 16, 0, 1, "GAMECUBE_CLUT", "GC CLUT"},
    {1, 1, 0, 0, 0, 16, 0, 1, "GAMECUBE_CLUT_MM", "GC CLUT Mipmap"},
    {0, 0, 0, 1, 0, 16, 0, 1, "GAMECUBE_BUMP", "BUMP"},
    {1, 0, 0, 1, 0, 16, 0, 1, "GAMECUBE_BUMP_MM", "BUMP Mipmap"},
    {0, 0, 0, 0, 0, 0, 0, 0, "", ""},
    {0, 0, 0, 0, 0, 0, 0, 0, "", ""},
    {0, 1, 0, 0, 1, 16, 0, 1, "GAMECUBE_BIND", "GC BIND"},
    {1, 1, 0, 0, 1, 16, 0, 1, "GAMECUBE_BIND_MM", "GC BIND Mipmap"},
    {0, 1, 0, 0, 0, 4, 0, 1, "GAMECUBE_CLUT4", "GC CLUT4"},
    {1, 1, 0, 0, 0, 4, 0, 1, "GAMECUBE_CLUT4_MM", "GC CLUT4 Mipmap"},
    {0, 1, 0, 0, 0, 8, 0, 1, "GAMECUBE_CLUT8", "GC CLUT8"},
    {1, 1, 0, 0, 0, 8, 0, 1, "GAMECUBE_CLUT8_MM", "GC CLUT8 Mipmap"},
    {0, 0, 0, 0, 0, 0, 0, 0, "", ""},
    {0, 0, 0, 0, 0, 0, 0, 0, "", ""},
    {0, 1, 0, 0, 1, 4, 32, 1, "GAMECUBE_BIND4", "GC BIND4"},
    {1, 1, 0, 0, 1, 4, 32, 1, "GAMECUBE_BIND4_MM", "GC BIND4 Mipmap"},
    {0, 1, 0, 0, 1, 4, 32, 1, "GAMECUBE_BIND4", "GC BIND4"},
    {1, 1, 0, 0, 1, 4, 32, 1, "GAMECUBE_BIND4_MM", "GC BIND4 Mipmap"},
    {0, 1, 0, 0, 1, 4, 32, 1, "GAMECUBE_BIND4", "GC BIND4"},
    {1, 1, 0, 0, 1, 4, 32, 1, "GAMECUBE_BIND4_MM", "GC BIND4 Mipmap"},
    {0, 1, 0, 0, 1, 8, 512, 1, "GAMECUBE_BIND8", "GC BIND8"},
    {1, 1, 0, 0, 1, 8, 512, 1, "GAMECUBE_BIND8_MM", "GC BIND8 Mipmap"},
    {0, 1, 0, 0, 1, 8, 512, 1, "GAMECUBE_BIND8", "GC BIND8"},
    {1, 1, 0, 0, 1, 8, 512, 1, "GAMECUBE_BIND8_MM", "GC BIND8 Mipmap"},
    {0, 1, 0, 0, 1, 8, 512, 1, "GAMECUBE_BIND8", "GC BIND8"},
    {1, 1, 0, 0, 1, 8, 512, 1, "GAMECUBE_BIND8_MM", "GC BIND8 Mipmap"},
};

const GcRow* Row(uint32_t type) {
    // The row number sits in bits 8-15 of the mapped code, so a mapped 0x1B00 reaches row 27, the
    // last one, and 0x1C00 gives null.
    uint32_t row = (TTGcTypeRow(type) >> 8) & 0xFF;
    return row < 28 ? &kRows[row] : nullptr;
}

struct Format {
    int alpha, bits;
    const char* name;
};
// Indexed by the low byte of the type. A null name marks a gap, which PixelFormat treats like a
// code past the end.
const Format kFormats[15] = {
    {0, 4, "I4"},   {0, 8, "I8"},    {1, 8, "IA4"}, {1, 16, "IA8"}, {0, 16, "RGB565"},
    {1, 16, "RGB5A3"}, {1, 32, "RGBA8"}, {0, 0, nullptr}, {0, 4, "C4"}, {0, 8, "C8"},
    {0, 8, "C14X2"}, {0, 0, nullptr}, {0, 0, nullptr}, {0, 0, nullptr}, {1, 32, "CMPR"},
};
// Only alpha and name are read from these entries; bits stays 0.
const Format kPaletteFormats[3] = {{1, 0, "IA8"}, {0, 0, "RGB565"}, {1, 0, "RGB5A3"}};

const Format* PixelFormat(uint32_t type) {
    uint32_t f = type & 0xFF;
    return f < 15 && kFormats[f].name ? &kFormats[f] : nullptr;
}

// v & (v - 1) clears the lowest set bit, leaving 0 only for a power of two: 64 passes, 96 leaves
// 64 and fails. Zero would pass that test, hence the lower bound.
bool PowerOfTwoUpTo1024(int v) { return v >= 1 && v <= 1024 && (v & (v - 1)) == 0; }

}  // namespace

extern "C" {

int TTIsGcMipmapType(uint32_t type) { return Row(type) ? Row(type)->mipmap : 0; }
int TTIsGcPaletteType(uint32_t type) { return Row(type) ? Row(type)->palette : 0; }
// A row can exist and still be undefined, so a non-null Row is not enough to accept a type.
int TTIsGcTypeDefined(uint32_t type) { return Row(type) ? Row(type)->defined : 0; }
int TTGetGcTypeBpp(uint32_t type) { return Row(type) ? Row(type)->bits : 0; }
int TTIsGcBindType(uint32_t type) { return Row(type) ? Row(type)->bind : 0; }
int TTGetGcTypeDirect(uint32_t type) { return Row(type) ? Row(type)->direct : 0; }
int TTGetGcTypeBump(uint32_t type) { return Row(type) ? Row(type)->bump : 0; }
int TTGetGcPaletteBytes(uint32_t type) { return Row(type) ? Row(type)->paletteBytes : 0; }
// Null means the row is out of range; an undefined row returns an empty string.
const char* TTGetGcTypeName(uint32_t type) { return Row(type) ? Row(type)->name : nullptr; }
const char* TTGetGcTypeSymbol(uint32_t type) { return Row(type) ? Row(type)->symbol : nullptr; }

int TTGetGcEmbeddedPaletteSize(uint32_t type) {
    // Matches the low 16 bits directly, without the row map. The top nibble is the palette format,
    // 0 to 2, so 0x2809 gives 512 but 0x3809 gives 0.
    switch (type & 0xFFFF) {
        case 0x808: case 0x908: case 0x1808: case 0x1908: case 0x2808: case 0x2908: return 32;
        case 0x809: case 0x909: case 0x1809: case 0x1909: case 0x2809: case 0x2909: return 512;
        default: return 0;
    }
}

int TTGcFormatHasAlpha(uint32_t type) { return PixelFormat(type) ? PixelFormat(type)->alpha : 0; }
int TTGetGcFormatBpp(uint32_t type) { return PixelFormat(type) ? PixelFormat(type)->bits : 0; }
int TTGcPaletteFormatHasAlpha(int format) { return format >= 0 && format < 3 ? kPaletteFormats[format].alpha : 0; }

const char* TTGetGcFormatName(uint32_t type) {
    // A bind type is named after its palette format instead of its index format: with 2 in bits
    // 12-15 the name is RGB5A3.
    if (TTIsGcBindType(type)) {
        uint32_t palette = (type >> 12) & 0xF;
        return palette < 3 ? kPaletteFormats[palette].name : nullptr;
    }
    uint32_t f = type & 0xFF;
    if (f >= 15) return nullptr;
    // A gap inside the table gives an empty string, while codes from 15 up give null.
    return kFormats[f].name ? kFormats[f].name : "";
}

int TTCheckGcSize(uint32_t type, int width, int height) {
    (void)type;  // every GameCube type shares the rule
    // The sides are tested independently, so 1024x8 is accepted and need not be square.
    if (PowerOfTwoUpTo1024(width) && PowerOfTwoUpTo1024(height)) return TT_OK;
    TTShowError("%dx%d GAMECUBE textures not supported", width, height);
    return TT_ERR_UNSUPPORTED;
}

}  // extern "C"
