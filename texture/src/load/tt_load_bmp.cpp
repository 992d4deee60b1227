// BMP texels, with an optional translucent bitmap whose red channel gives alpha.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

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
    bool topDown = false;         // a negative height: rows stored top row first
    uint32_t colorsUsed = 0;
    uint32_t paletteAt = 54;      // the palette follows the information header
    uint32_t dataAt = 0;          // first pixel row; 0 when right after the palette
    uint32_t masks[4] = {};       // red, green, blue, alpha of 16- and 32-bit pixels; none: the plain layouts
};

// Compression names for the refusal message.
const char* CompressionName(uint32_t compression) {
    switch (compression) {
        case 1: return "RLE8";
        case 2: return "RLE4";
        case 4: return "JPEG";
        case 5: return "PNG";
        default: return "unknown";
    }
}

// Reads the file and information headers, whatever the information header's
// size; 1003 when short, 2001 for sizes out of range or a layout this loader
// does not decode (with a message naming it).
int ReadHeader(FILE* file, const char* path, BmpHeader* h) {
    uint8_t b[14 + 124] = {};
    if (!TTFileRead(file, b, 18)) return TT_ERR_READ;
    const uint32_t headerSize = ttGet32(b + 14);
    if (headerSize < 40 || headerSize > 124) {
        TTError("Error : \"%s\" has %s, which cannot be read\n", path, ttBmpHeaderKind(headerSize).c_str());
        return TT_ERR_CONTENT;
    }
    if (!TTFileRead(file, b + 18, static_cast<int32_t>(headerSize) - 4)) return TT_ERR_READ;
    h->width = static_cast<int32_t>(ttGet32(b + 18));
    const int32_t height = static_cast<int32_t>(ttGet32(b + 22));
    h->topDown = height < 0;
    h->height = h->topDown && height != INT32_MIN ? -height : height;
    h->bits = ttGet16(b + 28);
    const uint32_t compression = ttGet32(b + 30);
    h->colorsUsed = ttGet32(b + 46);
    h->paletteAt = 14 + headerSize;
    const uint32_t dataAt = ttGet32(b + 10);
    h->dataAt = dataAt >= h->paletteAt ? dataAt : 0;
    if (!ttSideOk(h->width) || !ttSideOk(h->height)) return TT_ERR_CONTENT;
    // Bit fields: in the header from the 52-byte form on, else right after it.
    if ((compression == 3 || compression == 6) && (h->bits == 16 || h->bits == 32)) {
        const int fields = compression == 6 || headerSize >= 56 ? 4 : 3;
        if (headerSize >= 52) {
            for (int i = 0; i < fields; ++i) h->masks[i] = ttGet32(b + 54 + 4 * i);
        } else {
            uint8_t m[16];
            if (!TTFileRead(file, m, 4 * fields)) return TT_ERR_READ;
            for (int i = 0; i < fields; ++i) h->masks[i] = ttGet32(m + 4 * i);
            h->paletteAt += 4 * static_cast<uint32_t>(fields);
        }
        if (!h->masks[0] && !h->masks[1] && !h->masks[2]) return TT_ERR_CONTENT;
    } else if (compression != 0) {
        TTError("Error : \"%s\" is compressed (%s), so cannot use", path, CompressionName(compression));
        return TT_ERR_CONTENT;
    }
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

// A masked channel scaled to 8 bits; 255 without a mask.
uint8_t MaskedChannel(uint32_t value, uint32_t mask, uint8_t none) {
    if (!mask) return none;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint64_t top = mask >> shift;
    return static_cast<uint8_t>(((value & mask) >> shift) * 255 / top);
}

// Blue, green, red (and alpha where the pixel holds one) of pixel x of a file row.
void PixelColor(const uint8_t* row, int32_t x, int bits, const uint8_t* palette, const uint32_t masks[4],
                uint8_t bgra[4]) {
    if ((bits == 16 || bits == 32) && (masks[0] | masks[1] | masks[2])) {
        const uint32_t v = bits == 16 ? ttGet16(row + 2 * x) : ttGet32(row + 4 * x);
        bgra[0] = MaskedChannel(v, masks[2], 0);
        bgra[1] = MaskedChannel(v, masks[1], 0);
        bgra[2] = MaskedChannel(v, masks[0], 0);
        bgra[3] = MaskedChannel(v, masks[3], 255);
        return;
    }
    const uint8_t* entry;
    switch (bits) {
        case 4: entry = palette + 4 * ((x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4)); break;
        case 8: entry = palette + 4 * row[x]; break;
        case 16: {
            // 5 bits per channel, top bit unused.
            uint32_t v = ttGet16(row + 2 * x);
            uint32_t c[3] = {v & 31, (v >> 5) & 31, (v >> 10) & 31};
            for (int i = 0; i < 3; ++i) bgra[i] = static_cast<uint8_t>(c[i] << 3 | c[i] >> 2);
            bgra[3] = 255;
            return;
        }
        case 32: entry = row + 4 * x; break;
        default: entry = row + 3 * x; break;
    }
    std::memcpy(bgra, entry, 3);
    bgra[3] = 255;
}

bool DecodableBits(int bits) { return bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Pixels of a 4- or 8-bit row whose index lies past the `entries` the palette has.
int32_t PastPalette(const uint8_t* row, int32_t width, int bits, uint32_t entries) {
    if (bits != 4 && bits != 8) return 0;
    int32_t count = 0;
    for (int32_t x = 0; x < width; ++x) {
        uint32_t index = bits == 8 ? row[x] : (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
        count += index >= entries;
    }
    return count;
}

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
    if (bits == 1) {
        TTError("Error : translucent bitmap \"%s\" is a 1-bit BMP, which cannot be read\n", path);
        return TT_ERR_CONTENT;
    }
    if (!DecodableBits(bits)) {
        TTError("Error : translucent bitmap \"%s\" is a BMP of %d bits per pixel, which cannot be read\n", path, bits);
        return TT_ERR_UNSUPPORTED;
    }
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
        static const uint32_t kNoMasks[4] = {};
        for (int32_t x = 0; x < width; ++x) {
            uint8_t bgra[4];
            PixelColor(s.row, x, bits, s.palette, kNoMasks, bgra);
            out[4 * x + 3] = keep ? bgra[2] : static_cast<uint8_t>(255 - bgra[2]);
        }
    }
    return TT_OK;
}

}  // namespace

std::string ttBmpHeaderKind(uint32_t headerSize) {
    char text[96];
    if (headerSize == 12)
        std::snprintf(text, sizeof text, "an OS/2 1.x BMP header (12 bytes)");
    else if (headerSize == 16 || headerSize == 64)
        std::snprintf(text, sizeof text, "an OS/2 2.x BMP header (%u bytes)", headerSize);
    else
        std::snprintf(text, sizeof text, "a BMP header of %u bytes", headerSize);
    return text;
}

int ttGetBmpSizeOf(FILE* file, const char* path, int32_t* width, int32_t* height, int32_t* bits) {
    uint8_t b[30];
    if (!TTFileSeek(file, 0, 0)) return TTErrorCode(TTGetLastError());
    if (!TTFileRead(file, b, 30)) return TT_ERR_READ;
    if (b[0] != 'B' || b[1] != 'M') {
        // Quiet while a source without a suffix is probed.
        if (path && TTGetReportMode()) TTError("Error : \"%s\" is not a BMP file (it does not begin with \"BM\")\n", path);
        return TT_ERR_CONTENT;
    }
    // Other header kinds place width and height elsewhere: read as Windows
    // fields they would give sizes such as 16777472.
    const uint32_t headerSize = ttGet32(b + 14);
    if (headerSize < 40 || headerSize > 124) {
        TTError("Error : \"%s\" has %s, which cannot be read\n", path ? path : "", ttBmpHeaderKind(headerSize).c_str());
        return TT_ERR_CONTENT;
    }
    if (width) *width = static_cast<int32_t>(ttGet32(b + 18));
    if (height) {
        // Rows stored top row first have a negative height.
        const int32_t h = static_cast<int32_t>(ttGet32(b + 22));
        *height = h < 0 && h != INT32_MIN ? -h : h;
    }
    if (bits) *bits = ttGet16(b + 28);
    return TT_OK;
}

int TTGetBmpSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits) {
    return ttGetBmpSizeOf(file, nullptr, width, height, bits);
}

int TTLoadBmpTexels(TTTexelLevel* level, const char* path) {
    level->width = level->height = 0;
    level->texels = nullptr;
    Scratch s;
    s.file = TTFileOpen(path, "rb");
    if (!s.file) return LastErrorCode();
    BmpHeader h;
    if (int rc = ReadHeader(s.file, path, &h)) return rc;
    if (h.bits == 1) {
        TTError("Error : \"%s\" is a 1-bit BMP, which cannot be read (4, 8, 16, 24 or 32 bits)\n", path);
        return TT_ERR_CONTENT;
    }
    if (!DecodableBits(h.bits)) {
        TTError("Error : \"%s\" is a BMP of %d bits per pixel, which cannot be read\n", path, h.bits);
        return TT_ERR_UNSUPPORTED;
    }
    if (h.paletteAt != static_cast<uint32_t>(TTFileTell(s.file)) && !TTFileSeek(s.file, static_cast<int32_t>(h.paletteAt), 0))
        return TT_ERR_READ;
    if (int rc = ReadPalette(s.file, h.bits, h.colorsUsed, &s.palette)) return rc;

    const int32_t w = h.width, hgt = h.height;
    const int32_t rowBytes = RowBytes(w, h.bits);
    // The rows must be in the file before anything the size of the picture is allocated.
    const int64_t dataAt = h.dataAt ? h.dataAt : TTFileTell(s.file);
    if (dataAt < 0 || dataAt + static_cast<int64_t>(rowBytes) * hgt > TTFileGetSize(s.file)) return TT_ERR_READ;
    if (!TTFileSeek(s.file, static_cast<int32_t>(dataAt), 0)) return TT_ERR_READ;
    auto* texels = static_cast<uint8_t*>(TTMalloc(static_cast<size_t>(w) * static_cast<size_t>(hgt) * 4));
    s.row = static_cast<uint8_t*>(TTMalloc(rowBytes));
    if (!texels || !s.row) {
        TTFree(texels);
        return TT_ERR_MEMORY;
    }
    const uint32_t entries = h.colorsUsed ? h.colorsUsed : 1u << (h.bits & 31);
    int64_t pastPalette = 0;
    for (int32_t i = 0; i < hgt; ++i) {
        if (!TTFileRead(s.file, s.row, rowBytes)) {
            TTFree(texels);
            return TT_ERR_READ;
        }
        const int32_t y = h.topDown ? i : hgt - 1 - i;
        uint8_t* out = texels + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        // An index past the palette reads its zeroed room: opaque black.
        for (int32_t x = 0; x < w; ++x) PixelColor(s.row, x, h.bits, s.palette, h.masks, out + 4 * x);
        pastPalette += PastPalette(s.row, w, h.bits, entries);
    }
    TTFileClose(s.file);
    s.file = nullptr;
    if (pastPalette) {
        char text[TT_PATH_FIELD + 128];
        std::snprintf(text, sizeof text, "BMP \"%s\": %lld pixels index past its %u-entry palette; read as opaque black",
                      path, static_cast<long long>(pastPalette), entries);
        TTReportError(__FILE__, __LINE__, text, 3);
    }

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

int TTReadBmpIndices(const char* path, uint8_t** indices, uint8_t** palette, int32_t* width, int32_t* height,
                     int32_t* bits, int32_t* paletteCount) {
    *indices = *palette = nullptr;
    Scratch s;
    s.file = TTFileOpen(path, "rb");
    if (!s.file) return LastErrorCode();
    BmpHeader h;
    if (int rc = ReadHeader(s.file, path, &h)) return rc;
    *bits = h.bits;
    if (h.bits != 4 && h.bits != 8) return TT_OK;  // the caller reports the depth
    if (h.paletteAt != static_cast<uint32_t>(TTFileTell(s.file)) && !TTFileSeek(s.file, static_cast<int32_t>(h.paletteAt), 0))
        return TT_ERR_READ;
    if (int rc = ReadPalette(s.file, h.bits, h.colorsUsed, &s.palette)) return rc;
    const int32_t w = h.width, hgt = h.height;
    const int32_t rowBytes = RowBytes(w, h.bits);
    const int64_t dataAt = h.dataAt ? h.dataAt : TTFileTell(s.file);
    if (dataAt < 0 || dataAt + static_cast<int64_t>(rowBytes) * hgt > TTFileGetSize(s.file)) return TT_ERR_READ;
    if (!TTFileSeek(s.file, static_cast<int32_t>(dataAt), 0)) return TT_ERR_READ;
    auto* out = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(static_cast<int64_t>(w) * hgt)));
    s.row = static_cast<uint8_t*>(TTMalloc(rowBytes));
    if (!out || !s.row) {
        TTFree(out);
        return TT_ERR_MEMORY;
    }
    for (int32_t i = 0; i < hgt; ++i) {
        if (!TTFileRead(s.file, s.row, rowBytes)) {
            TTFree(out);
            return TT_ERR_READ;
        }
        const int32_t y = h.topDown ? i : hgt - 1 - i;
        uint8_t* line = out + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x)
            line[x] = h.bits == 8 ? s.row[x] : static_cast<uint8_t>(x & 1 ? s.row[x / 2] & 15 : s.row[x / 2] >> 4);
    }
    *indices = out;
    *palette = s.palette;
    s.palette = nullptr;
    *width = w, *height = hgt;
    *paletteCount = h.colorsUsed ? static_cast<int32_t>(h.colorsUsed) : 1 << h.bits;
    return TT_OK;
}
