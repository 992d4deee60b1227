// PS2 GS memory order: 4/8/16-bit pages rewritten as the 32-bit pages that
// occupy the same local memory, page cutting and the strip reordering of the
// runtime library's own types, each with its inverse.
#include <cstdio>
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

const int kT32[4][8] = {{0, 1, 4, 5, 16, 17, 20, 21},
                        {2, 3, 6, 7, 18, 19, 22, 23},
                        {8, 9, 12, 13, 24, 25, 28, 29},
                        {10, 11, 14, 15, 26, 27, 30, 31}};
const int kT16[8][4] = {{0, 2, 8, 10},   {1, 3, 9, 11},   {4, 6, 12, 14},  {5, 7, 13, 15},
                        {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31}};

struct Layout {
    int bits, pageW, pageH, blockW, blockH, across, down;
    bool table16;  // source block numbers from T16, else T32
};

const Layout kLayout4 = {4, 128, 128, 32, 16, 4, 8, true};
const Layout kLayout8 = {8, 128, 64, 16, 16, 8, 4, false};
const Layout kLayout16 = {16, 64, 64, 16, 8, 4, 8, true};
const Layout kLayout32 = {32, 64, 32, 8, 8, 8, 4, false};

bool SideOk(int v) { return v >= 1 && v <= 1024 && (v & (v - 1)) == 0; }

bool CheckSize(int width, int height) {
    if (!SideOk(width)) {
        TTError("Error : width is not 2^n\n");
        return false;
    }
    if (!SideOk(height)) {
        TTError("Error : height is not 2^n\n");
        return false;
    }
    return true;
}

// Position of block number n in T32.
void T32Position(int n, int* column, int* row) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            if (kT32[r][c] == n) {
                *column = c;
                *row = r;
                return;
            }
}

// Calls fn(x, y, wordX, wordY, shift) for every texel of every whole page:
// texel (x, y) of the source image sits at bit `shift` of 32-bit word (wordX, wordY).
template <typename Fn>
void ForEachTexel(const Layout& l, int width, int height, Fn fn) {
    int pagesX = width / l.pageW, pagesY = height / l.pageH;
    for (int py = 0; py < pagesY; ++py)
        for (int px = 0; px < pagesX; ++px)
            for (int by = 0; by < l.down; ++by)
                for (int bx = 0; bx < l.across; ++bx) {
                    int n = l.table16 ? kT16[by][bx] : kT32[by][bx];
                    int c = 0, r = 0;
                    T32Position(n, &c, &r);
                    int sx = px * l.pageW + bx * l.blockW, sy = py * l.pageH + by * l.blockH;
                    int dx = px * 64 + c * 8, dy = py * 32 + r * 8;
                    for (int j = 0; j < 4; ++j) {
                        int groupY = sy + (l.bits == 16 ? 2 * j : 4 * j);
                        int s = (j & 1) ? 4 : 0;
                        for (int w = 0; w < 16; ++w) {
                            int h = w / 8, m = w % 8;
                            int wx = dx + m, wy = dy + 2 * j + h;
                            switch (l.bits) {
                                case 4:
                                    for (int k = 0; k < 4; ++k) {
                                        fn(sx + (m ^ s) + 8 * k, groupY + h, wx, wy, 8 * k);
                                        fn(sx + (m ^ 4 ^ s) + 8 * k, groupY + h + 2, wx, wy, 8 * k + 4);
                                    }
                                    break;
                                case 8:
                                    fn(sx + (m ^ s), groupY + h, wx, wy, 0);
                                    fn(sx + (m ^ 4 ^ s), groupY + h + 2, wx, wy, 8);
                                    fn(sx + (m ^ s) + 8, groupY + h, wx, wy, 16);
                                    fn(sx + (m ^ 4 ^ s) + 8, groupY + h + 2, wx, wy, 24);
                                    break;
                                default:
                                    fn(sx + m, groupY + h, wx, wy, 0);
                                    fn(sx + m + 8, groupY + h, wx, wy, 16);
                                    break;
                            }
                        }
                    }
                }
}

uint32_t GetTexel(const uint8_t* image, int width, int bits, int x, int y) {
    size_t row = static_cast<size_t>(y) * width;
    switch (bits) {
        case 4: {
            uint8_t b = image[(row + x) / 2];
            return (x & 1) ? b >> 4 : b & 15;
        }
        case 8: return image[row + x];
        default: return ttGet16(image + (row + x) * 2);
    }
}

void SetTexel(uint8_t* image, int width, int bits, int x, int y, uint32_t v) {
    size_t row = static_cast<size_t>(y) * width;
    switch (bits) {
        case 4: {
            uint8_t& b = image[(row + x) / 2];
            b = (x & 1) ? static_cast<uint8_t>((b & 0x0F) | (v & 15) << 4) : static_cast<uint8_t>((b & 0xF0) | (v & 15));
            break;
        }
        case 8: image[row + x] = static_cast<uint8_t>(v); break;
        default: ttPut16(image + (row + x) * 2, v); break;
    }
}

uint32_t Mask(int bits) { return bits == 16 ? 0xFFFFu : (1u << bits) - 1; }

int To32(const Layout& l, int width, int height, const uint8_t* source, uint8_t* destination) {
    if (!CheckSize(width, height)) return -1;
    int outWidth = width / l.pageW * 64;
    ForEachTexel(l, width, height, [&](int x, int y, int wx, int wy, int shift) {
        uint8_t* word = destination + (static_cast<size_t>(wy) * outWidth + wx) * 4;
        uint32_t v = ttGet32(word) & ~(Mask(l.bits) << shift);
        ttPut32(word, v | GetTexel(source, width, l.bits, x, y) << shift);
    });
    return 0;
}

int From32(const Layout& l, int width, int height, const uint8_t* source, uint8_t* destination) {
    int inWidth = width / l.pageW * 64;
    ForEachTexel(l, width, height, [&](int x, int y, int wx, int wy, int shift) {
        uint32_t v = ttGet32(source + (static_cast<size_t>(wy) * inWidth + wx) * 4);
        SetTexel(destination, width, l.bits, x, y, (v >> shift) & Mask(l.bits));
    });
    return 0;
}

// Pages of 8,192 bytes, rows one after the other, pages in row-major order.
int Pages(const Layout& l, int width, int height, const uint8_t* source, uint8_t* destination, bool split) {
    if (!CheckSize(width, height)) return -1;
    size_t pitch = static_cast<size_t>(width) * l.bits / 8, pageRow = static_cast<size_t>(l.pageW) * l.bits / 8;
    size_t run = 0;
    for (int py = 0; py < height / l.pageH; ++py)
        for (int px = 0; px < width / l.pageW; ++px)
            for (int r = 0; r < l.pageH; ++r, run += pageRow) {
                size_t image = (static_cast<size_t>(py) * l.pageH + r) * pitch + px * pageRow;
                if (split)
                    memcpy(destination + run, source + image, pageRow);
                else
                    memcpy(destination + image, source + run, pageRow);
            }
    return 0;
}

// Moves chunks of `chunkBytes` x 32 rows; target(k, &strip, &column) places chunk k.
template <typename Target>
int Strips(int width, int height, int bits, int chunkTexels, const uint8_t* source, uint8_t* destination,
           bool forward, Target target) {
    if (!CheckSize(width, height)) return -1;
    size_t pitch = static_cast<size_t>(width) * bits / 8, chunkBytes = static_cast<size_t>(chunkTexels) * bits / 8;
    int strips = height / 32, columns = width / chunkTexels;
    for (int k = 0; k < strips * columns; ++k) {
        int fromStrip = k / columns, fromColumn = k % columns, toStrip = 0, toColumn = 0;
        target(k, strips, columns, &toStrip, &toColumn);
        if (toStrip < 0 || toStrip >= strips || toColumn < 0 || toColumn >= columns) continue;
        for (int r = 0; r < 32; ++r) {
            size_t a = (static_cast<size_t>(fromStrip) * 32 + r) * pitch + fromColumn * chunkBytes;
            size_t b = (static_cast<size_t>(toStrip) * 32 + r) * pitch + toColumn * chunkBytes;
            if (forward)
                memcpy(destination + b, source + a, chunkBytes);
            else
                memcpy(destination + a, source + b, chunkBytes);
        }
    }
    return 0;
}

void Target4(int k, int strips, int columns, int* strip, int* column) {
    (void)strips;
    int d = 4 * columns;  // for a square image this is also the strip count
    *strip = k % 4 + 4 * (k / d);
    *column = (k % d) / 4;
}

void Target8(int k, int strips, int columns, int* strip, int* column) {
    (void)strips;
    int c = k % columns;
    *strip = k / columns;
    *column = (c % 2 == 0) ? c / 2 : columns / 2 + (c - 1) / 2;
}

void Target16(int k, int strips, int columns, int* strip, int* column) {
    (void)strips;
    int d = 2 * columns;  // for a square image this is also the strip count
    *strip = (k % d) % 2 + 2 * (k / d);
    *column = (k % d) / 2;
}

}  // namespace

extern "C" {

int TTGsConvert4To32(int width, int height, const uint8_t* source, uint8_t* destination) {
    return To32(kLayout4, width, height, source, destination);
}
int TTGsConvert8To32(int width, int height, const uint8_t* source, uint8_t* destination) {
    return To32(kLayout8, width, height, source, destination);
}
int TTGsConvert16To32(int width, int height, const uint8_t* source, uint8_t* destination) {
    return To32(kLayout16, width, height, source, destination);
}
int TTGsConvert32To4(int width, int height, const uint8_t* source, uint8_t* destination) {
    if (!CheckSize(width, height)) return -1;
    return From32(kLayout4, width, height, source, destination);
}
int TTGsConvert32To8(int width, int height, const uint8_t* source, uint8_t* destination) {
    if (!CheckSize(width, height)) return -1;
    return From32(kLayout8, width, height, source, destination);
}
int TTGsConvert32To16(int width, int height, const uint8_t* source, uint8_t* destination, int32_t offset) {
    if (!CheckSize(width, height) || offset < 0) return -1;
    return From32(kLayout16, width, height, source, destination + offset);
}

int TTGsSplitPages4(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout4, w, h, s, d, true); }
int TTGsSplitPages8(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout8, w, h, s, d, true); }
int TTGsSplitPages16(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout16, w, h, s, d, true); }
int TTGsSplitPages32(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout32, w, h, s, d, true); }
int TTGsJoinPages4(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout4, w, h, s, d, false); }
int TTGsJoinPages8(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout8, w, h, s, d, false); }
int TTGsJoinPages16(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout16, w, h, s, d, false); }
int TTGsJoinPages32(int w, int h, const uint8_t* s, uint8_t* d) { return Pages(kLayout32, w, h, s, d, false); }

int TTGsReorderStrips4(int w, int h, const uint8_t* s, uint8_t* d) { return Strips(w, h, 4, 128, s, d, true, Target4); }
int TTGsReorderStrips8(int w, int h, const uint8_t* s, uint8_t* d) { return Strips(w, h, 8, 64, s, d, true, Target8); }
int TTGsReorderStrips16(int w, int h, const uint8_t* s, uint8_t* d) {
    return Strips(w, h, 16, 64, s, d, true, Target16);
}
int TTGsRestoreStrips4(int w, int h, const uint8_t* s, uint8_t* d) { return Strips(w, h, 4, 128, s, d, false, Target4); }
int TTGsRestoreStrips8(int w, int h, const uint8_t* s, uint8_t* d) { return Strips(w, h, 8, 64, s, d, false, Target8); }
int TTGsRestoreStrips16(int w, int h, const uint8_t* s, uint8_t* d) {
    return Strips(w, h, 16, 64, s, d, false, Target16);
}

}  // extern "C"
