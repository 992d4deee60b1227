// GameCube texel layouts: 32-byte tiles per depth, CMPR (DXT1 blocks in 8x8
// tiles, big-endian) and the data sizes of mip chains. Reader and writer
// share one addressing.
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

int Half(int v) { return v > 1 ? v / 2 : 1; }

// Library memory for a size computed wide; sizes past 2 GB fail like memory.
uint8_t* Alloc(int64_t bytes) {
    return bytes <= 0x7FFFFFFF ? static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes))) : nullptr;
}

// Tile width and height per depth.
int TileW(int bits) { return bits == 4 || bits == 8 ? 8 : 4; }
int TileH(int bits) { return bits == 8 ? 4 : bits == 4 ? 8 : 4; }

// A DXT1 block and its CMPR form differ in colour byte order and index bit order.
void SwapBlock(uint8_t* out, const uint8_t* in) {
    out[0] = in[1], out[1] = in[0], out[2] = in[3], out[3] = in[2];
    for (int k = 4; k < 8; ++k) {
        uint8_t v = in[k];
        out[k] = static_cast<uint8_t>((v >> 6) | ((v >> 2) & 0x0C) | ((v << 2) & 0x30) | (v << 6));
    }
}

// Visits every DXT1 block of the image with its place in the CMPR tiles.
template <typename F>
void ForEachBlock(int width, int height, F f) {
    int blocksAcross = (width + 3) / 4, blockRows = (height + 3) / 4;
    int tilesAcross = (width + 7) / 8;
    for (int by = 0; by < blockRows; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            size_t tile = (static_cast<size_t>(by / 2) * tilesAcross + bx / 2) * 32 + ((by & 1) * 2 + (bx & 1)) * 8;
            f(static_cast<size_t>(by) * blocksAcross * 8 + static_cast<size_t>(bx) * 8, tile);
        }
}

static_assert(std::endian::native == std::endian::little, "the row moves below read texels little-endian");

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}
void Store64(uint8_t* p, uint64_t v) { memcpy(p, &v, 8); }

// Swaps the bytes of each 16-bit texel; its own inverse.
uint64_t Swap16(uint64_t v) { return (v >> 8 & 0x00FF00FF00FF00FFull) | (v & 0x00FF00FF00FF00FFull) << 8; }

// A tile row of four texels B G R A and its (alpha, red) pairs followed by
// its (green, blue) pairs: swapping the bytes of each 16-bit half makes the
// texel's halves (G, B) and (A, R), which are then sorted apart. Each
// shuffle is one that every vector unit has.
using V8 = uint16_t __attribute__((vector_size(16)));
using V4 = uint32_t __attribute__((vector_size(16)));
using V2 = uint64_t __attribute__((vector_size(16)));

V8 SwapHalfBytes(V8 v) { return v >> 8 | v << 8; }

void Split32(const uint8_t* texels, uint8_t* ar, uint8_t* gb) {
    V8 v;
    memcpy(&v, texels, 16);
    v = SwapHalfBytes(v);
    v = __builtin_shufflevector(v, v, 0, 2, 1, 3, 4, 6, 5, 7);                  // G G A A G G A A
    V2 pairs = (V2)__builtin_shufflevector((V4)v, (V4)v, 0, 2, 1, 3);           // G G G G A A A A
    Store64(gb, pairs[0]);
    Store64(ar, pairs[1]);
}
void Join32(const uint8_t* ar, const uint8_t* gb, uint8_t* texels) {
    V8 g = (V8)V2{Load64(gb), 0}, a = (V8)V2{Load64(ar), 0};
    V8 v = SwapHalfBytes(__builtin_shufflevector(g, a, 0, 8, 1, 9, 2, 10, 3, 11));
    memcpy(texels, &v, 16);
}

// Whole tiles, one after the other, so the tiled side is written (or read)
// in order: each tile row is one move of an image row's run (into the
// alpha/red and the green/blue halves for 32-bit texels), the same bytes as
// the texel walk below.
template <bool ToTiles, int kBits>
void MoveTiles(int width, int height, const uint8_t* source, uint8_t* destination) {
    constexpr int kTileW = kBits == 4 || kBits == 8 ? 8 : 4, kTileH = kBits == 8 ? 4 : kBits == 4 ? 8 : 4;
    constexpr size_t kRun = kTileW * kBits / 8;                   // linear bytes of one tile row
    constexpr size_t kTileRow = kBits == 32 ? 8 : kRun;           // its bytes in each half of the tile
    constexpr size_t kTileBytes = kBits == 32 ? 64 : 32;
    size_t pitch = static_cast<size_t>(width) * kBits / 8, tilesAcross = static_cast<size_t>(width / kTileW);
    const uint8_t* linearIn = ToTiles ? source : nullptr;
    uint8_t* linearOut = ToTiles ? nullptr : destination;
    size_t tile = 0;
    for (int ty = 0; ty < height; ty += kTileH)
        for (size_t t = 0; t < tilesAcross; ++t, tile += kTileBytes)
            for (int r = 0; r < kTileH; ++r) {
                size_t at = static_cast<size_t>(ty + r) * pitch + t * kRun, row = tile + r * kTileRow;
                if constexpr (kBits <= 8) {
                    if (ToTiles)
                        memcpy(destination + row, linearIn + at, kRun);
                    else
                        memcpy(linearOut + at, source + row, kRun);
                } else if constexpr (kBits == 16) {
                    if (ToTiles)
                        Store64(destination + row, Swap16(Load64(linearIn + at)));
                    else
                        Store64(linearOut + at, Swap16(Load64(source + row)));
                } else {
                    if (ToTiles)
                        Split32(linearIn + at, destination + row, destination + row + 32);
                    else
                        Join32(source + row, source + row + 32, linearOut + at);
                }
            }
}

template <bool ToTiles>
void MoveTiles(int width, int height, int bits, const uint8_t* source, uint8_t* destination) {
    switch (bits) {
        case 4: return MoveTiles<ToTiles, 4>(width, height, source, destination);
        case 8: return MoveTiles<ToTiles, 8>(width, height, source, destination);
        case 16: return MoveTiles<ToTiles, 16>(width, height, source, destination);
        default: return MoveTiles<ToTiles, 32>(width, height, source, destination);
    }
}

template <bool ToTiles>
void Move(int width, int height, int bits, const uint8_t* source, uint8_t* destination) {
    if (width % TileW(bits) == 0 && height % TileH(bits) == 0) return MoveTiles<ToTiles>(width, height, bits, source, destination);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += bits == 4 ? 2 : 1) {
            int64_t p = ttGcTexelAt(x, y, width, height, bits);
            size_t k = static_cast<size_t>(y) * width + x;
            if (bits == 4 || bits == 8) {
                size_t linear = bits == 4 ? (static_cast<size_t>(y) * ((width + 1) / 2) + x / 2) : k;
                if (ToTiles)
                    destination[p] = source[linear];
                else
                    destination[linear] = source[p];
            } else if (bits == 16) {
                if (ToTiles)
                    destination[p * 2] = source[k * 2 + 1], destination[p * 2 + 1] = source[k * 2];
                else
                    destination[k * 2] = source[p * 2 + 1], destination[k * 2 + 1] = source[p * 2];
            } else {
                size_t ar = static_cast<size_t>(p / 16) * 64 + (p % 16) * 2;
                uint8_t* linear = ToTiles ? nullptr : destination + k * 4;
                if (ToTiles) {
                    const uint8_t* t = source + k * 4;  // B G R A
                    destination[ar] = t[3], destination[ar + 1] = t[2];
                    destination[ar + 32] = t[1], destination[ar + 33] = t[0];
                } else {
                    linear[3] = source[ar], linear[2] = source[ar + 1];
                    linear[1] = source[ar + 32], linear[0] = source[ar + 33];
                }
            }
        }
}

int32_t LevelSize(int width, int height, int bits) {
    int64_t n = ttGcLevelBytes(width, height, bits);
    return n <= 0x7FFFFFFF ? static_cast<int32_t>(n) : -1;
}

int32_t DataSize(int width, int height, int mipmap, int32_t* offsets, int* count, int bits) {
    if (!mipmap) {
        if (count) *count = 1;
        if (offsets) offsets[0] = 0;
        return LevelSize(width, height, bits);
    }
    int n = TTGcLevelCount(width, height);
    int limit = TTGetWorkingSettings()->maxMipLevel;
    if (limit > 0 && n > limit) n = limit;
    if (n > TT_MAX_LEVELS - 1) n = TT_MAX_LEVELS - 1;
    int32_t total = LevelSize(width, height, bits);
    if (offsets) offsets[0] = 0;
    for (int k = 1; k <= n; ++k) {
        width = Half(width), height = Half(height);
        if (offsets) offsets[k] = total;
        total += LevelSize(width, height, bits);
    }
    if (count) *count = n;
    return total;
}

}  // namespace

// Every level is laid out in whole tiles, rows as the tile holds them; a level
// smaller than a tile sits in the top-left of one. (Packing the rows of flat or
// narrow levels closer, as a small-image rule would, overlaps rows or runs past
// the level's bytes.)
int64_t ttGcTexelAt(int x, int y, int w, int /*h*/, int bits) {
    int tw = TileW(bits), th = TileH(bits);
    int64_t tile = static_cast<int64_t>(y / th) * ((w + tw - 1) / tw) + x / tw;
    int inside = (y % th) * tw + x % tw;  // texel within the tile
    switch (bits) {
        case 4: return tile * 32 + inside / 2;
        case 8: return tile * 32 + inside;
        default: return tile * 16 + inside;
    }
}

int64_t ttGcLevelBytes(int w, int h, int bits) {
    int tw = TileW(bits), th = TileH(bits);
    return static_cast<int64_t>((w + tw - 1) / tw) * ((h + th - 1) / th) * (bits == 32 ? 64 : 32);
}

extern "C" {

int TTGcTile4(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<true>(width, height, 4, source, destination);
    return TT_OK;
}
int TTGcTile8(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<true>(width, height, 8, source, destination);
    return TT_OK;
}
int TTGcTile16(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<true>(width, height, 16, source, destination);
    return TT_OK;
}
int TTGcTile32(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<true>(width, height, 32, source, destination);
    return TT_OK;
}
int TTGcUntile4(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<false>(width, height, 4, source, destination);
    return TT_OK;
}
int TTGcUntile8(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<false>(width, height, 8, source, destination);
    return TT_OK;
}
int TTGcUntile16(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<false>(width, height, 16, source, destination);
    return TT_OK;
}
int TTGcUntile32(int width, int height, const uint8_t* source, uint8_t* destination) {
    Move<false>(width, height, 32, source, destination);
    return TT_OK;
}

void TTGcCmprToDxt1(uint8_t* destination, const TTGcImage* cmpr) {
    ForEachBlock(cmpr->width, cmpr->height,
                 [&](size_t dxt, size_t tile) { SwapBlock(destination + dxt, cmpr->data + tile); });
}

void TTDxt1ToGcCmpr(const TTGcImage* dxt1, uint8_t* destination) {
    ForEachBlock(dxt1->width, dxt1->height,
                 [&](size_t dxt, size_t tile) { SwapBlock(destination + tile, dxt1->data + dxt); });
}

int32_t TTGcCmprDataSize(int width, int height) {
    int64_t bytes = static_cast<int64_t>((width + 7) / 8) * ((height + 7) / 8) * 32;
    return bytes <= 0x7FFFFFFF ? static_cast<int32_t>(bytes) : -1;
}

int32_t TTDecodeGcCmpr(int width, int height, const uint8_t* source, uint8_t* destination) {
    int pw = width < 8 ? 8 : width, ph = height < 8 ? 8 : height;
    int64_t stored = static_cast<int64_t>(width) * height / 2;
    if (stored < 32) stored = 32;
    int64_t tiles = static_cast<int64_t>((pw + 7) / 8) * ((ph + 7) / 8) * 32;
    int64_t bytes = static_cast<int64_t>(pw) * ph * 4;
    uint8_t* padded = Alloc(tiles);
    uint8_t* dxt = Alloc(tiles);
    uint8_t* full = Alloc(bytes);
    int32_t result = static_cast<int32_t>(bytes);
    if (!padded || !dxt || !full) {
        result = TT_ERR_MEMORY;
    } else {
        memset(padded, 0, static_cast<size_t>(tiles));
        memcpy(padded, source, static_cast<size_t>(stored < tiles ? stored : tiles));
        TTGcImage image{pw, ph, padded};
        TTGcCmprToDxt1(dxt, &image);
        TTDxtSurface blocks{pw, ph, 0, dxt, 0, 0, 0, 0, 0, 0}, decoded{};
        TTDxtDecode(&blocks, &decoded, full);
        for (int y = 0; y < height; ++y)
            memcpy(destination + static_cast<size_t>(y) * width * 4, full + static_cast<size_t>(y) * pw * 4,
                   static_cast<size_t>(width) * 4);
    }
    TTFree(padded);
    TTFree(dxt);
    TTFree(full);
    return result;
}

int32_t TTCompressDxtImage(int width, int height, const uint8_t* texels, uint8_t* destination) {
    int pw = width < 8 ? 8 : width, ph = height < 8 ? 8 : height;
    uint8_t* padded = nullptr;
    const uint8_t* image = texels;
    if (pw != width || ph != height) {
        // Texels beyond the image are opaque white.
        padded = Alloc(static_cast<int64_t>(pw) * ph * 4);
        if (!padded) return TT_ERR_MEMORY;
        memset(padded, 0xFF, static_cast<size_t>(pw) * ph * 4);
        for (int y = 0; y < height; ++y)
            memcpy(padded + static_cast<size_t>(y) * pw * 4, texels + static_cast<size_t>(y) * width * 4,
                   static_cast<size_t>(width) * 4);
        image = padded;
    }
    TTDxtSurface src{}, info{};
    src.width = pw, src.height = ph, src.pitch = pw * 4, src.pixels = const_cast<uint8_t*>(image);
    src.flags = 1, src.bitsPerPixel = 32;
    src.redMask = 0xFF0000, src.greenMask = 0xFF00, src.blueMask = 0xFF, src.alphaMask = 0xFF000000u;
    TTSetDxtColorWeights(0.3086f, 0.6094f, 0.0820f);
    TTSetDxtAlphaRef(1);
    int64_t size = static_cast<int64_t>((pw + 3) / 4) * ((ph + 3) / 4) * 8;
    uint8_t* dxt = Alloc(size);
    if (!dxt) {
        TTFree(padded);
        return TT_ERR_MEMORY;
    }
    TTDxtEncode(&src, &info, dxt, 2);
    TTGcImage blocks{pw, ph, dxt};
    TTDxt1ToGcCmpr(&blocks, destination);
    TTFree(dxt);
    TTFree(padded);
    return static_cast<int32_t>(size);
}

int TTGcLevelCount(int width, int height) { return TTGetMipLevelCount(width, height); }

int32_t TTGcDataSize4(int width, int height, int mipmap, int32_t* offsets, int* count) {
    return DataSize(width, height, mipmap, offsets, count, 4);
}
int32_t TTGcDataSize16(int width, int height, int bits, int mipmap, int32_t* offsets, int* count) {
    return DataSize(width, height, mipmap, offsets, count, bits == 32 ? 32 : 16);
}
int32_t TTGcDataSize8(int width, int height, int bits, int mipmap, int32_t* offsets, int* count) {
    return DataSize(width, height, mipmap, offsets, count, bits == 4 ? 4 : 8);
}

}  // extern "C"
