// Bitmaps held in memory (information header, palette, pixel rows) into an
// input record level, and the DDS format names.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// A view over the caller's bytes; it owns nothing. The accessors don't check bounds and read up to
// byte 36, so the size must be known to be at least 40 before any is called.
struct Dib {
    const uint8_t* p;
    int32_t size;
    uint32_t headerSize() const { return ttGet32(p); }
    int32_t width() const { return static_cast<int32_t>(ttGet32(p + 4)); }
    // Signed, so a top-down bitmap's negative height shows as below 1 and is refused by the
    // readers.
    int32_t height() const { return static_cast<int32_t>(ttGet32(p + 8)); }
    int bits() const { return ttGet16(p + 14); }
    uint32_t compression() const { return ttGet32(p + 16); }
    uint32_t colorsUsed() const { return ttGet32(p + 32); }
};

// Bitmap rows are padded to 4 bytes: 5 pixels of 3 bytes are 15, stored as 16.
int64_t Padded(int64_t bytes) { return (bytes + 3) & ~int64_t{3}; }

bool Fits(const Dib& dib, int64_t at, int64_t bytes) { return at >= 0 && bytes >= 0 && at + bytes <= dib.size; }

// The record to fill: the caller's, or a new zeroed one.
PVR_Input* Target(PVR_Input** input, bool* made) {
    *made = false;
    if (*input) return *input;
    if (TTCreateInput(input, 0)) return nullptr;
    *made = true;
    return *input;
}

// Undoes Target on failure: a record made by this call is deleted, one the caller passed in stays.
int Drop(PVR_Input** input, bool made, int code) {
    if (made) TTDeleteInput(input);
    return code;
}

}  // namespace

extern "C" {

int TTReadDibInput(PVR_Input** input, const void* dib, int32_t size, const void* alphaDib, int32_t alphaSize,
                   int level) {
    if (!input) return TT_ERR_NULL;
    if (!dib || size < 40 || level < 0 || level >= TT_MAX_LEVELS) return TT_ERR_CONTENT;
    Dib d{static_cast<const uint8_t*>(dib), size};
    int32_t w = d.width(), h = d.height();
    if (w < 1 || w > 4096) {
        TTShowError("Image width %d not supported", w);
        return TT_ERR_CONTENT;
    }
    if (h < 1 || h > 4096) {
        TTShowError("Image height %d not supported", h);
        return TT_ERR_CONTENT;
    }
    if (d.compression() != 0) {
        TTShowError("%d is not uncompressed", static_cast<int>(d.compression()));
        return TT_ERR_CONTENT;
    }
    // Palettized bitmaps keep their indices and are handled whole by the other reader; only 24-bit
    // ones go on from here.
    if (d.bits() == 4 || d.bits() == 8) return TTReadDibPaletteInput(input, dib, size, alphaDib, alphaSize, level);
    if (d.bits() != 24 || d.headerSize() < 40) return TT_ERR_CONTENT;
    int64_t row = Padded(static_cast<int64_t>(w) * 3), at = d.headerSize();
    if (!Fits(d, at, row * h)) return TT_ERR_CONTENT;
    // The alpha bitmap: a byte a pixel behind its header and 256 palette entries.
    Dib a{static_cast<const uint8_t*>(alphaDib), alphaSize};
    int64_t alphaRow = Padded(w), alphaAt = 0;
    if (alphaDib) {
        if (alphaSize < 40) return TT_ERR_CONTENT;
        // The alpha bitmap must have the same width and height, as its rows are walked in step
        // with the colour rows. Its size is checked first because headerSize reads from it.
        alphaAt = static_cast<int64_t>(a.headerSize()) + 1024;
        if (a.width() != w || a.height() != h || !Fits(a, alphaAt, alphaRow * h)) return TT_ERR_CONTENT;
    }
    // Every check on the input is done before a record is made, so bad input never leaves a new
    // record behind.
    bool made = false;
    PVR_Input* record = Target(input, &made);
    if (!record) return TT_ERR_MEMORY;
    // The 4096 limit on each side keeps this within 32 bits: 4096 * 4096 * 4 is 67108864.
    auto* texels = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(static_cast<int64_t>(w) * h * 4)));
    if (!texels) {
        TTShowError("Can't allocate memory for image texels");
        return Drop(input, made, TT_ERR_MEMORY);
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* in = d.p + at + row * y;
        const uint8_t* alpha = alphaDib ? a.p + alphaAt + alphaRow * y : nullptr;
        // Bitmap rows run bottom-up, so file row 0 lands in texel row h - 1.
        uint8_t* t = texels + static_cast<int64_t>(h - 1 - y) * w * 4;
        for (int32_t x = 0; x < w; ++x, t += 4) {
            memcpy(t, in + x * 3, 3);
            t[3] = alpha ? alpha[x] : 255;
        }
    }
    // The level's old texels go only once the new ones are complete; an earlier failure leaves
    // them in place.
    TTFree(record->levels[level].texels);
    record->levels[level] = TTTexelLevel{w, h, texels};
    record->texelType = 0;
    record->bits = 32;
    // The count follows the level just read, so load levels in rising order: reading level 0 after
    // level 2 sets it back to 1.
    record->MipmapCnt = level + 1;
    return TT_OK;
}

int TTReadDibPaletteInput(PVR_Input** input, const void* dib, int32_t size, const void* alphaDib, int32_t alphaSize,
                          int level) {
    if (!input) return TT_ERR_NULL;
    if (!dib || size < 40 || level < 0 || level >= TT_MAX_LEVELS) return TT_ERR_CONTENT;
    Dib d{static_cast<const uint8_t*>(dib), size};
    int bits = d.bits();
    int32_t w = d.width(), h = d.height();
    if ((bits != 4 && bits != 8) || w < 1 || w > 4096 || h < 1 || h > 4096 || d.compression() != 0 ||
        d.headerSize() < 40)
        return TT_ERR_CONTENT;
    // A zero count means a full palette, 16 entries at 4 bits or 256 at 8. A larger count than
    // that is refused.
    uint32_t count = d.colorsUsed() ? d.colorsUsed() : 1u << bits;
    if (count > (1u << bits)) return TT_ERR_CONTENT;
    int64_t paletteAt = d.headerSize(), rowsAt = paletteAt + 4 * static_cast<int64_t>(count);
    // Five 4-bit pixels need (20 + 7) / 8 = 3 bytes, padded to 4 in the file; packedRow below
    // keeps the 3.
    int64_t row = Padded((static_cast<int64_t>(w) * bits + 7) / 8);
    if (!Fits(d, paletteAt, 4 * static_cast<int64_t>(count)) || !Fits(d, rowsAt, row * h)) return TT_ERR_CONTENT;
    Dib a{static_cast<const uint8_t*>(alphaDib), alphaSize};
    // Alpha comes from the first byte of the other bitmap's palette entries, not from its pixels,
    // so only its header and as many entries as the colour palette has must fit.
    if (alphaDib && (alphaSize < 40 || !Fits(a, a.headerSize(), 4 * static_cast<int64_t>(count)))) return TT_ERR_CONTENT;
    bool made = false;
    PVR_Input* record = Target(input, &made);
    if (!record) return TT_ERR_MEMORY;
    int64_t packedRow = (static_cast<int64_t>(w) * bits + 7) / 8;
    auto* indices = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(packedRow * h)));
    if (!indices) return Drop(input, made, TT_ERR_MEMORY);
    // Only level 0 brings the palette. Later levels store indices into it, and their own palette
    // is checked for size but not read.
    if (level == 0) {
        TTPalette* bank = nullptr;
        if (TTCreatePalette(&bank, 6, 0, static_cast<int>(count), 0, 1)) {
            TTFree(indices);
            return Drop(input, made, TT_ERR_MEMORY);
        }
        auto* entries = static_cast<uint8_t*>(bank->entries);
        for (uint32_t i = 0; i < count; ++i) {
            memcpy(entries + i * 4, d.p + paletteAt + i * 4, 3);
            entries[i * 4 + 3] = alphaDib ? a.p[a.headerSize() + i * 4] : 255;
        }
        TTPaletteBankList* list = nullptr;
        // Until the append succeeds the bank is this function's to release, entries before the
        // bank that points to them.
        if (TTAppendPalette(&list, bank, 1)) {
            TTFree(bank->entries);
            TTFree(bank);
            TTFree(indices);
            return Drop(input, made, TT_ERR_MEMORY);
        }
        TTFreeBankList(record->paletteBanks);
        record->paletteBanks = list;
    }
    // Bottom-up rows; four-bit pixels stay two a byte, the first one high.
    for (int32_t y = 0; y < h; ++y)
        memcpy(indices + static_cast<int64_t>(h - 1 - y) * packedRow, d.p + rowsAt + row * y,
               static_cast<size_t>(packedRow));
    TTFree(record->levels[level].texels);
    record->levels[level] = TTTexelLevel{w, h, indices};
    record->texelType = 2;
    record->bits = bits;
    record->MipmapCnt = level + 1;
    return TT_OK;
}

// Names of the 60 rows of the DDS format table, by the low byte of a DDS type.
const char* TTGetDdsFormatName(int row) {
    static const char* const kNames[60] = {
        "UNKNOWN",      "R8G8B8",        "A8R8G8B8",      "X8R8G8B8",     "R5G6B5",        "X1R5G5B5",
        "A1R5G5B5",     "A4R4G4B4",      "R3G3B2",        "A8",           "A8R3G3B2",      "X4R4G4B4",
        "A2B10G10R10",  "A8B8G8R8",      "X8B8G8R8",      "G16R16",       "A2R10G10B10",   "A16B16G16R16",
        "A8P8",         "P8",            "L8",            "A8L8",         "A4L4",          "V8U8",
        "L6V5U5",       "X8L8V8U8",      "Q8W8V8U8",      "V16U16",       "A2W10V10U10",   "UYVY",
        "R8G8_B8G8",    "YUY2",          "G8R8_G8B8",     "DXT1",         "DXT2",          "DXT3",
        "DXT4",         "DXT5",          "D16_LOCKABLE",  "D32",          "D15S1",         "D24S8",
        "D24X8",        "D24X4S4",       "D16",           "D32F_LOCKABLE", "D24FS8",       "L16",
        "VERTEXDATA",   "INDEX16",       "INDEX32",       "Q16W16V16U16", "MULTI2_ARGB8",  "R16F",
        "G16R16F",      "A16B16G16R16F", "R32F",          "G32R32F",      "A32B32G32R32F", "CxV8U8"};
    // Keeps the index within the 60 names; other rows give null, which callers must expect.
    if (row < 0 || row >= 60) return nullptr;
    return kNames[row];
}

const char* TTGetDdsKindName(void) { return "DDS"; }

}  // extern "C"
