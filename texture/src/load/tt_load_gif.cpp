// GIF texels: the first image, LZW-decoded with a code table.
#include <cstdio>
#include <cstring>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"

namespace {

// Concatenated sub-block data, read least significant bit first. A zero-length
// sub-block or the end of the data ends the stream.
struct CodeReader {
    const uint8_t* data;
    int32_t size, pos;
    int32_t blockLeft = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    bool ended = false;

    int NextByte() {
        if (blockLeft == 0) {
            if (pos >= size || data[pos] == 0) return -1;
            blockLeft = data[pos++];
        }
        if (pos >= size) return -1;
        --blockLeft;
        return data[pos++];
    }
    // -1 at the end of the stream.
    int Code(int width) {
        while (bitCount < width) {
            int b = NextByte();
            if (b < 0) {
                ended = true;
                return -1;
            }
            bits |= static_cast<uint32_t>(b) << bitCount;
            bitCount += 8;
        }
        int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        return code;
    }
};

// Puts indices left to right, rows in order or in the four interlace passes.
struct Placer {
    uint8_t* indices;
    int32_t width, height, stride;
    bool interlaced;
    int32_t x = 0, y = 0;
    int pass = 0;
    bool full = false;
    int32_t rowsDone = 0;

    void NextRow() {
        x = 0;
        ++rowsDone;
        if (!interlaced) {
            if (++y >= height) full = true;
            return;
        }
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        y += step[pass];
        while (y >= height) {
            // A pass whose first row lies outside the image is skipped.
            if (++pass >= 4) {
                full = true;
                return;
            }
            y = start[pass];
        }
    }
    void Put(uint8_t index) {
        if (full) return;
        indices[static_cast<size_t>(y) * stride + x] = index;
        if (++x >= width) NextRow();
    }
};

}  // namespace

namespace {

// The rows the stream filled completely.
int32_t DecodeRows(uint8_t* indices, const uint8_t* data, int32_t width, int32_t height, int32_t stride,
                   int interlaced, int32_t dataLength) {
    if (dataLength < 1 || width < 1 || height < 1) return 0;
    const int minSize = data[0];
    if (minSize < 1 || minSize > 11) return 0;
    const int clear = 1 << minSize, end = clear + 1;
    // Each entry is a prefix code and a last pixel; strings are built backwards.
    static thread_local uint16_t prefix[4096];
    static thread_local uint8_t suffix[4096], first[4096], stack[4096];
    static thread_local uint16_t length[4096];
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0xFFFF;
        suffix[i] = first[i] = static_cast<uint8_t>(i);
        length[i] = 1;
    }
    CodeReader in{data, dataLength, 1};
    Placer out{indices, width, height, stride, interlaced != 0};
    int codeWidth = minSize + 1, next = end + 1, previous = -1;
    while (!out.full) {
        int code = in.Code(codeWidth);
        if (code < 0 || code == end) break;
        if (code == clear) {
            codeWidth = minSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        int entry = code;
        if (previous < 0) {
            if (code >= clear) break;  // nothing to refer to yet
        } else if (code > next || (code == next && next >= 4096)) {
            break;
        } else if (next < 4096) {
            // The new entry is the previous string plus the first pixel of this one;
            // for the code being defined that first pixel is the previous string's.
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = code == next ? first[previous] : first[code];
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(length[previous] + 1);
            ++next;
            if (next == (1 << codeWidth) && codeWidth < 12) ++codeWidth;
        }
        int n = 0;
        for (int c = entry; c != 0xFFFF && n < 4096; c = prefix[c]) stack[n++] = suffix[c];
        while (n > 0 && !out.full) out.Put(stack[--n]);
        previous = code;
    }
    return out.rowsDone;
}

}  // namespace

extern "C" int TTGifDecode(uint8_t* indices, const uint8_t* data, int32_t width, int32_t height, int32_t stride,
                           int interlaced, int32_t dataLength) {
    DecodeRows(indices, data, width, height, stride, interlaced, dataLength);
    return TT_OK;
}

namespace {

struct GifImage {
    int32_t width = 0, height = 0;
    int transparent = -1;
    const uint8_t* table = nullptr;
    int tableEntries = 0;
    bool interlaced = false;
    int32_t dataStart = 0;
};

// Steps over the blocks before the first image descriptor; false when the file ends first.
bool ParseGif(const uint8_t* d, int32_t size, GifImage* g) {
    if (size < 13) return false;
    g->width = ttGet16(d + 6);
    g->height = ttGet16(d + 8);
    int32_t pos = 13;
    if (d[10] & 0x80) {
        g->tableEntries = 2 << (d[10] & 7);
        if (size - pos < 3 * g->tableEntries) return false;
        g->table = d + pos;
        pos += 3 * g->tableEntries;
    }
    while (pos < size) {
        const uint8_t intro = d[pos];
        if (intro == ',') {
            if (size - pos < 10) return false;
            const uint8_t flags = d[pos + 9];
            pos += 10;
            g->interlaced = (flags & 0x40) != 0;
            if (flags & 0x80) {
                int entries = 2 << (flags & 7);
                if (size - pos < 3 * entries) return false;
                g->table = d + pos;
                g->tableEntries = entries;
                pos += 3 * entries;
            }
            g->dataStart = pos;
            return true;
        }
        if (intro == ';' || size - pos < 2) return false;
        const int32_t block = pos;
        pos += 2;
        if (intro == '!' && d[block + 1] == 0xF9 && size - block >= 7)
            g->transparent = (d[block + 3] & 1) ? d[block + 6] : -1;
        while (pos < size && d[pos] != 0) pos += 1 + d[pos];
        if (pos >= size) return false;
        ++pos;
    }
    return false;
}

}  // namespace

int TTGetGifSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits) {
    uint8_t h[13];
    if (!TTFileSeek(file, 0, 0) || !TTFileRead(file, h, 13)) return TT_ERR_READ;
    if (width) *width = ttGet16(h + 6);
    if (height) *height = ttGet16(h + 8);
    if (bits) *bits = 32;
    return TT_OK;
}

int TTLoadGifTexels(TTTexelLevel* level, const char* path) {
    level->width = level->height = 0;
    level->texels = nullptr;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TT_ERR_OPEN;
    int32_t size = TTFileGetSize(file);
    uint8_t* data = size > 0 ? static_cast<uint8_t*>(TTMalloc(size)) : nullptr;
    int rc = size <= 0 ? TT_ERR_READ : !data ? TT_ERR_MEMORY : TTFileRead(file, data, size) ? TT_OK : TT_ERR_READ;
    TTFileClose(file);
    GifImage g;
    if (rc == TT_OK && !ParseGif(data, size, &g)) rc = TT_ERR_READ;
    if (rc == TT_OK && (!ttSideOk(g.width) || !ttSideOk(g.height))) rc = TT_ERR_CONTENT;
    // The data must be able to fill the picture before it is allocated. A code
    // read at w bits (w <= 12) is below 2^w and an entry's string is shorter than
    // its number, so a code stands for at most 2^w pixels and a byte of data for
    // at most 8 * 4096 / 12.
    if (rc == TT_OK && int64_t{size - g.dataStart} * 8 * 4096 < ttPictureBytes(g.width, g.height, 12))
        rc = TT_ERR_READ;
    uint8_t* indices = nullptr;
    uint8_t* texels = nullptr;
    const int32_t stride = (g.width + 3) & ~3;
    if (rc == TT_OK) {
        indices = static_cast<uint8_t*>(ttMallocPicture(ttPictureBytes(stride, g.height, 1)));
        texels = static_cast<uint8_t*>(ttMallocPicture(ttPictureBytes(g.width, g.height, 4)));
        if (!indices || !texels) rc = TT_ERR_MEMORY;
    }
    if (rc != TT_OK) {
        TTFree(data);
        TTFree(indices);
        TTFree(texels);
        return rc;
    }
    const int32_t rows = DecodeRows(indices, data + g.dataStart, g.width, g.height, stride, g.interlaced,
                                    size - g.dataStart);
    // The picture keeps what the stream gave; the rest reads index 0, and says so.
    if (rows < g.height) {
        char text[TT_PATH_FIELD + 96];
        std::snprintf(text, sizeof text, "truncated GIF \"%s\": %d of %d rows missing (index 0)", path,
                      static_cast<int>(g.height - rows), static_cast<int>(g.height));
        TTReportError(__FILE__, __LINE__, text, 3);
    }
    for (int32_t y = 0; y < g.height; ++y) {
        for (int32_t x = 0; x < g.width; ++x) {
            const int index = indices[static_cast<size_t>(y) * stride + x];
            uint8_t* t = texels + 4 * (static_cast<size_t>(y) * g.width + x);
            // Indices past the table (or without one) read black.
            if (index < g.tableEntries) {
                t[0] = g.table[3 * index + 2];
                t[1] = g.table[3 * index + 1];
                t[2] = g.table[3 * index];
            }
            t[3] = index == g.transparent ? 0 : 255;
        }
    }
    TTFree(data);
    TTFree(indices);
    level->width = g.width;
    level->height = g.height;
    level->texels = texels;
    return TT_OK;
}
