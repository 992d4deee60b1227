// BMP texels, with an optional translucent bitmap whose red channel gives alpha.
#include <cstring>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"

namespace {

int LastErrorCode() {
    int code = TTErrorCode(TTGetLastError());
    return code ? code : TT_ERR_OPEN;
}

int32_t RowBytes(int32_t width, int bits) {
    int64_t bytes = (static_cast<int64_t>(width) * bits + 7) / 8;
    return static_cast<int32_t>((bytes + 3) & ~int64_t{3});
}

struct BmpHeader {
    int32_t width = 0, height = 0, bits = 0;
    uint32_t colorsUsed = 0;
};

// Reads the 54 header bytes; 1003 when short, 2001 for sizes out of range.
int ReadHeader(FILE* file, BmpHeader* h) {
    uint8_t b[54];
    if (!TTFileRead(file, b, 54)) return TT_ERR_READ;
    h->width = static_cast<int32_t>(ttGet32(b + 18));
    h->height = static_cast<int32_t>(ttGet32(b + 22));
    h->bits = ttGet16(b + 28);
    h->colorsUsed = ttGet32(b + 46);
    if (!ttSideOk(h->width) || !ttSideOk(h->height)) return TT_ERR_CONTENT;
    return TT_OK;
}

// 256 zeroed entries whatever the file holds, so any 8-bit index stays inside.
int ReadPalette(FILE* file, int bits, uint32_t count, uint8_t** out) {
    *out = static_cast<uint8_t*>(TTMalloc(256 * 4));
    if (!*out) return TT_ERR_MEMORY;
    if (bits != 4 && bits != 8) return TT_OK;
    uint32_t limit = 1u << bits;
    if (count == 0) count = limit;
    if (count > limit) return TT_ERR_CONTENT;
    return TTFileRead(file, *out, static_cast<int32_t>(count * 4)) ? TT_OK : TT_ERR_READ;
}

// Blue, green, red of pixel x of a file row.
void PixelColor(const uint8_t* row, int32_t x, int bits, const uint8_t* palette, uint8_t bgr[3]) {
    const uint8_t* entry;
    switch (bits) {
        case 4: entry = palette + 4 * ((x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4)); break;
        case 8: entry = palette + 4 * row[x]; break;
        case 16: {
            // 5 bits per channel, top bit unused.
            uint32_t v = ttGet16(row + 2 * x);
            uint32_t c[3] = {v & 31, (v >> 5) & 31, (v >> 10) & 31};
            for (int i = 0; i < 3; ++i) bgr[i] = static_cast<uint8_t>(c[i] << 3 | c[i] >> 2);
            return;
        }
        case 32: entry = row + 4 * x; break;
        default: entry = row + 3 * x; break;
    }
    std::memcpy(bgr, entry, 3);
}

bool DecodableBits(int bits) { return bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

struct Scratch {
    uint8_t* row = nullptr;
    uint8_t* palette = nullptr;
    FILE* file = nullptr;
    ~Scratch() {
        TTFree(row);
        TTFree(palette);
        if (file) TTFileClose(file);
    }
};

int ReadAlphaBitmap(const char* path, int32_t width, int32_t height, uint8_t* texels) {
    Scratch s;
    s.file = TTFileOpen(path, "rb");
    if (!s.file) return LastErrorCode();
    uint8_t b[54];
    if (!TTFileRead(s.file, b, 54)) return TT_ERR_READ;
    if (static_cast<int32_t>(ttGet32(b + 18)) != width || static_cast<int32_t>(ttGet32(b + 22)) != height) {
        TTError("Error : %s. The translucent bitmap is not the same size", path);
        return TT_ERR_CONTENT;
    }
    int bits = ttGet16(b + 28);
    if (bits == 1) return TT_ERR_CONTENT;
    if (!DecodableBits(bits)) return TT_ERR_UNSUPPORTED;
    // The mask's palette is always a full one, whatever its colours-used field says.
    if (int rc = ReadPalette(s.file, bits, 0, &s.palette)) return rc;
    ttMarkReadAlpha();
    int32_t rowBytes = RowBytes(width, bits);
    s.row = static_cast<uint8_t*>(TTMalloc(rowBytes));
    if (!s.row) return TT_ERR_MEMORY;
    bool keep = TTGetWorkingSettings()->bmpAlphaSwitch != 0;
    for (int32_t y = height - 1; y >= 0; --y) {
        if (!TTFileRead(s.file, s.row, rowBytes)) return TT_ERR_READ;
        uint8_t* out = texels + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t bgr[3];
            PixelColor(s.row, x, bits, s.palette, bgr);
            out[4 * x + 3] = keep ? bgr[2] : static_cast<uint8_t>(255 - bgr[2]);
        }
    }
    return TT_OK;
}

}  // namespace

int TTGetBmpSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits) {
    uint8_t b[30];
    if (!TTFileSeek(file, 0, 0)) return TTErrorCode(TTGetLastError());
    if (!TTFileRead(file, b, 30)) return TT_ERR_READ;
    if (b[0] != 'B' || b[1] != 'M') return TT_ERR_CONTENT;
    if (width) *width = static_cast<int32_t>(ttGet32(b + 18));
    if (height) *height = static_cast<int32_t>(ttGet32(b + 22));
    if (bits) *bits = ttGet16(b + 28);
    return TT_OK;
}

int TTLoadBmpTexels(TTTexelLevel* level, const char* path) {
    level->width = level->height = 0;
    level->texels = nullptr;
    Scratch s;
    s.file = TTFileOpen(path, "rb");
    if (!s.file) return LastErrorCode();
    BmpHeader h;
    if (int rc = ReadHeader(s.file, &h)) return rc;
    if (h.bits == 1) return TT_ERR_CONTENT;
    if (!DecodableBits(h.bits)) return TT_ERR_UNSUPPORTED;
    if (int rc = ReadPalette(s.file, h.bits, h.colorsUsed, &s.palette)) return rc;

    const int32_t w = h.width, hgt = h.height;
    auto* texels = static_cast<uint8_t*>(TTMalloc(w * hgt * 4));
    int32_t rowBytes = RowBytes(w, h.bits);
    s.row = static_cast<uint8_t*>(TTMalloc(rowBytes));
    if (!texels || !s.row) {
        TTFree(texels);
        return TT_ERR_MEMORY;
    }
    for (int32_t y = hgt - 1; y >= 0; --y) {
        if (!TTFileRead(s.file, s.row, rowBytes)) {
            TTFree(texels);
            return TT_ERR_READ;
        }
        uint8_t* out = texels + static_cast<size_t>(y) * w * 4;
        for (int32_t x = 0; x < w; ++x) {
            PixelColor(s.row, x, h.bits, s.palette, out + 4 * x);
            out[4 * x + 3] = 255;
        }
    }
    TTFileClose(s.file);
    s.file = nullptr;

    const char* alphaPath = TTGetWorkingSettings()->maskPath;
    if (alphaPath[0]) {
        if (int rc = ReadAlphaBitmap(alphaPath, w, hgt, texels)) {
            TTFree(texels);
            return rc;
        }
    }
    level->width = w;
    level->height = hgt;
    level->texels = texels;
    return TT_OK;
}
