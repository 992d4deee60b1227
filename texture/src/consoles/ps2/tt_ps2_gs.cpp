// PS2 GS memory order: 4/8/16-bit pages rewritten as the 32-bit pages that
// occupy the same local memory, page cutting and the strip reordering of the
// runtime library's own types, each with its inverse.
#include <bit>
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

static_assert(std::endian::native == std::endian::little, "the texel moves below read words little-endian");

// 16 bytes seen as bytes, 16-bit units or 32-bit words. The shuffles below
// are the interleaves every vector unit has, so each is one instruction.
using V16 = uint8_t __attribute__((vector_size(16)));
using V8 = uint16_t __attribute__((vector_size(16)));
using V4 = uint32_t __attribute__((vector_size(16)));

V16 Load(const uint8_t* p) {
    V16 v;
    memcpy(&v, p, 16);
    return v;
}
void Store(uint8_t* p, V16 v) { memcpy(p, &v, 16); }

// Interleaves the low (high) halves of a and b, a's element first.
V16 LowBytes(V16 a, V16 b) {
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
V16 HighBytes(V16 a, V16 b) {
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}
V16 LowUnits(V16 a, V16 b) { return (V16)__builtin_shufflevector((V8)a, (V8)b, 0, 8, 1, 9, 2, 10, 3, 11); }
V16 HighUnits(V16 a, V16 b) { return (V16)__builtin_shufflevector((V8)a, (V8)b, 4, 12, 5, 13, 6, 14, 7, 15); }
V16 LowWords(V16 a, V16 b) { return (V16)__builtin_shufflevector((V4)a, (V4)b, 0, 4, 1, 5); }
V16 HighWords(V16 a, V16 b) { return (V16)__builtin_shufflevector((V4)a, (V4)b, 2, 6, 3, 7); }
V16 EvenWords(V16 a, V16 b) { return (V16)__builtin_shufflevector((V4)a, (V4)b, 0, 2, 4, 6); }
V16 OddWords(V16 a, V16 b) { return (V16)__builtin_shufflevector((V4)a, (V4)b, 1, 3, 5, 7); }
V16 SwapHalves(V16 v) { return (V16)__builtin_shufflevector((V4)v, (V4)v, 2, 3, 0, 1); }
V16 SwapWordPairs(V16 v) { return (V16)__builtin_shufflevector((V4)v, (V4)v, 1, 0, 3, 2); }

// Interleaving two vectors rotates the bits of the element index, so done 5
// times (bytes) or 4 times (16-bit units) it is the identity: 4 or 3 more
// rounds undo one.
void UnzipBytes(V16* a, V16* b) {
    for (int i = 0; i < 4; ++i) {
        V16 low = LowBytes(*a, *b), high = HighBytes(*a, *b);
        *a = low, *b = high;
    }
}
void UnzipUnits(V16* a, V16* b) {
    for (int i = 0; i < 3; ++i) {
        V16 low = LowUnits(*a, *b), high = HighUnits(*a, *b);
        *a = low, *b = high;
    }
}

// Transposes 4x4 bytes: byte k of word c = byte c of word k. Its own inverse.
V16 Transpose(V16 v) {
    V16 x = LowBytes(v, SwapHalves(v));
    return LowBytes(x, SwapHalves(x));
}

// One block between its linear texels (`pitch` bytes a row) and its 8 x 8
// words of the 32-bit page (`gsPitch`). Within a column group j the rows h
// and h + 2 of the group make word row 2j + h; odd groups swap the halves
// of each word row.

// 4-bit: the even word of a pair takes the low nibbles of four bytes spaced
// 4 apart (a column of the transposed row) from row h and, above them, those
// from row h + 2; the odd word takes the high nibbles of the same bytes.
template <bool kTo32>
void Block4(uint8_t* linear, size_t pitch, uint8_t* gs, size_t gsPitch) {
    const V16 low = (V16)(V4{} + 0x0F0F0F0Fu), high = ~low;
    for (int j = 0; j < 4; ++j)
        for (int h = 0; h < 2; ++h) {
            uint8_t* a = linear + (4 * j + h) * pitch;
            uint8_t* b = a + 2 * pitch;
            uint8_t* words = gs + (2 * j + h) * gsPitch;
            // Pair p takes column p ^ swap of row h and column p ^ swap ^ 2 of row h + 2.
            if (kTo32) {
                V16 x = Transpose(Load(a)), y = Transpose(Load(b));
                if (j & 1)
                    x = SwapHalves(x);
                else
                    y = SwapHalves(y);
                V16 even = (x & low) | (V16)((V4)(y & low) << 4), odd = (V16)((V4)x >> 4 & (V4)low) | (y & high);
                Store(words, LowWords(even, odd));
                Store(words + 16, HighWords(even, odd));
            } else {
                V16 first = Load(words), second = Load(words + 16);
                V16 even = EvenWords(first, second), odd = OddWords(first, second);
                V16 x = (even & low) | (V16)((V4)(odd & low) << 4), y = (V16)((V4)even >> 4 & (V4)low) | (odd & high);
                if (j & 1)
                    x = SwapHalves(x);
                else
                    y = SwapHalves(y);
                Store(a, Transpose(x));
                Store(b, Transpose(y));
            }
        }
}

// 8-bit: word c holds bytes c and c + 8 of row h with, after each, bytes
// c ^ 4 and (c ^ 4) + 8 of row h + 2.
template <bool kTo32>
void Block8(uint8_t* linear, size_t pitch, uint8_t* gs, size_t gsPitch) {
    for (int j = 0; j < 4; ++j)
        for (int h = 0; h < 2; ++h) {
            uint8_t* a = linear + (4 * j + h) * pitch;
            uint8_t* b = a + 2 * pitch;
            uint8_t* words = gs + (2 * j + h) * gsPitch;
            uint8_t *first = words + 16 * (j & 1), *second = words + 16 * (~j & 1);
            if (kTo32) {
                V16 x = Load(a), y = SwapWordPairs(Load(b));
                V16 low = LowBytes(x, y), high = HighBytes(x, y);
                Store(first, LowUnits(low, high));
                Store(second, HighUnits(low, high));
            } else {
                V16 x = Load(first), y = Load(second);
                UnzipUnits(&x, &y);
                UnzipBytes(&x, &y);
                Store(a, x);
                Store(b, SwapWordPairs(y));
            }
        }
}

// 16-bit: each row of 16 texels makes the word row of the same number,
// texel m in the low half and texel m + 8 in the high half of word m.
template <bool kTo32>
void Block16(uint8_t* linear, size_t pitch, uint8_t* gs, size_t gsPitch) {
    for (int r = 0; r < 8; ++r) {
        uint8_t* row = linear + r * pitch;
        uint8_t* words = gs + r * gsPitch;
        if (kTo32) {
            V16 x = Load(row), y = Load(row + 16);
            Store(words, LowUnits(x, y));
            Store(words + 16, HighUnits(x, y));
        } else {
            V16 x = Load(words), y = Load(words + 16);
            UnzipUnits(&x, &y);
            Store(row, x);
            Store(row + 16, y);
        }
    }
}

// Byte offsets of each block within its linear page and within the 32-bit
// page, by block number: blocks 4k to 4k + 3 make a 2x2 square on both
// sides, so taking them in turn fills whole cache lines.
struct BlockPlaces {
    size_t linear[32], gs[32];
};

BlockPlaces Places(const Layout& l, size_t pitch, size_t gsPitch) {
    int column[32] = {}, row[32] = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) column[kT32[r][c]] = c, row[kT32[r][c]] = r;
    BlockPlaces places;
    for (int by = 0; by < l.down; ++by)
        for (int bx = 0; bx < l.across; ++bx) {
            int n = l.table16 ? kT16[by][bx] : kT32[by][bx];
            places.linear[n] =
                static_cast<size_t>(by) * l.blockH * pitch + static_cast<size_t>(bx) * l.blockW * l.bits / 8;
            places.gs[n] = static_cast<size_t>(row[n]) * 8 * gsPitch + static_cast<size_t>(column[n]) * 8 * 4;
        }
    return places;
}

// Whole pages only; the rest of both images is left as it is.
template <int kBits, bool kTo32>
void Convert(const Layout& l, int width, int height, uint8_t* linear, uint8_t* gs) {
    size_t pitch = static_cast<size_t>(width) * kBits / 8;
    int pagesX = width / l.pageW, pagesY = height / l.pageH;
    size_t gsPitch = static_cast<size_t>(pagesX) * 64 * 4;
    BlockPlaces places = Places(l, pitch, gsPitch);
    for (int py = 0; py < pagesY; ++py)
        for (int px = 0; px < pagesX; ++px) {
            uint8_t* linearPage =
                linear + static_cast<size_t>(py) * l.pageH * pitch + static_cast<size_t>(px) * l.pageW * kBits / 8;
            uint8_t* gsPage = gs + static_cast<size_t>(py) * 32 * gsPitch + static_cast<size_t>(px) * 64 * 4;
            for (int i = 0; i < 32; ++i) {
                uint8_t *a = linearPage + places.linear[i], *b = gsPage + places.gs[i];
                if constexpr (kBits == 4)
                    Block4<kTo32>(a, pitch, b, gsPitch);
                else if constexpr (kBits == 8)
                    Block8<kTo32>(a, pitch, b, gsPitch);
                else
                    Block16<kTo32>(a, pitch, b, gsPitch);
            }
        }
}

template <bool kTo32>
void Convert(const Layout& l, int width, int height, uint8_t* linear, uint8_t* gs) {
    switch (l.bits) {
        case 4: return Convert<4, kTo32>(l, width, height, linear, gs);
        case 8: return Convert<8, kTo32>(l, width, height, linear, gs);
        default: return Convert<16, kTo32>(l, width, height, linear, gs);
    }
}

int To32(const Layout& l, int width, int height, const uint8_t* source, uint8_t* destination) {
    if (!CheckSize(width, height)) return -1;
    // The block routines serve both directions; this one only reads the source.
    Convert<true>(l, width, height, const_cast<uint8_t*>(source), destination);
    return 0;
}

int From32(const Layout& l, int width, int height, const uint8_t* source, uint8_t* destination) {
    Convert<false>(l, width, height, destination, const_cast<uint8_t*>(source));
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
