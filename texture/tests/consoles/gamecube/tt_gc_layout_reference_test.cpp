// The row-wise GameCube tile moves against the tile-by-tile byte moves they
// replaced: the same bytes for every depth and size, both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "ttlib.h"

namespace reference {

// Tiles are 8x8 at 4 bits, 8x4 at 8 bits and 4x4 at 16 and 32 bits. That is 32 bytes a tile, or 64
// at 32 bits.
int TileW(int bits) { return bits == 4 || bits == 8 ? 8 : 4; }
int TileH(int bits) { return bits == 8 ? 4 : bits == 4 ? 8 : 4; }

// Returns a byte offset for 4 and 8 bits but a texel number for 16 and 32, so callers scale the
// latter themselves. At 16 bits and width 8, texel (5, 6) lies in tile 1 * 2 + 1 = 3 at place 2 *
// 4 + 1 = 9, which gives 3 * 16 + 9 = 57.
int64_t TexelAt(int x, int y, int w, int bits) {
    int tw = TileW(bits), th = TileH(bits);
    // The tiles in a row are rounded up, so a width of 6 still takes two 4-texel tiles.
    int64_t tile = static_cast<int64_t>(y / th) * ((w + tw - 1) / tw) + x / tw;
    int inside = (y % th) * tw + x % tw;
    switch (bits) {
        case 4: return tile * 32 + inside / 2;
        case 8: return tile * 32 + inside;
        default: return tile * 16 + inside;
    }
}

// Whole tiles: tile after tile, each tile row byte by byte.
void MoveTiles(bool toTiles, int width, int height, int bits, const uint8_t* source, uint8_t* destination) {
    int tw = TileW(bits), th = TileH(bits);
    size_t rowBytes = static_cast<size_t>(tw) * bits / 8;
    // Correct only for whole tiles: an odd 4-bit width would lose half a byte in the division.
    size_t pitch = static_cast<size_t>(width) * bits / 8;
    size_t tileBytes = bits == 32 ? 64 : 32;
    size_t tile = 0;
    for (int ty = 0; ty < height; ty += th)
        for (int tx = 0; tx < width; tx += tw, ++tile) {
            // Only the pointer for the current direction is set; the other stays null and is not
            // used.
            uint8_t* t = toTiles ? destination + tile * tileBytes : nullptr;
            const uint8_t* u = toTiles ? nullptr : source + tile * tileBytes;
            for (int r = 0; r < th; ++r) {
                // Offset of tile row r in the linear image, whichever way the bytes move.
                size_t at = static_cast<size_t>(ty + r) * pitch + static_cast<size_t>(tx) * bits / 8;
                if (bits <= 8) {
                    if (toTiles)
                        memcpy(t + r * rowBytes, source + at, rowBytes);
                    else
                        memcpy(destination + at, u + r * rowBytes, rowBytes);
                } else if (bits == 16) {
                    for (int k = 0; k < 4; ++k) {
                        // p is the texel's place in the tile and q its place in the linear image,
                        // both in bytes. The two bytes swap because tiles are big-endian.
                        size_t p = static_cast<size_t>(r * 4 + k) * 2, q = at + static_cast<size_t>(k) * 2;
                        if (toTiles)
                            t[p] = source[q + 1], t[p + 1] = source[q];
                        else
                            destination[q] = u[p + 1], destination[q + 1] = u[p];
                    }
                } else {
                    for (int k = 0; k < 4; ++k) {
                        size_t p = static_cast<size_t>(r * 4 + k) * 2, q = at + static_cast<size_t>(k) * 4;
                        if (toTiles) {
                            // A 32-bit tile keeps alpha and red in its first 32 bytes and green
                            // and blue in the next 32. Row 1, column 2 has p = 12, so its bytes
                            // are at 12, 13, 44 and 45.
                            t[p] = source[q + 3], t[p + 1] = source[q + 2];
                            t[p + 32] = source[q + 1], t[p + 33] = source[q];
                        } else {
                            destination[q + 3] = u[p], destination[q + 2] = u[p + 1];
                            destination[q + 1] = u[p + 32], destination[q] = u[p + 33];
                        }
                    }
                }
            }
        }
}

// Other sizes: texel by texel through the shared addressing.
void Move(bool toTiles, int width, int height, int bits, const uint8_t* source, uint8_t* destination) {
    // MoveTiles copies complete tiles and would run past the linear image if a side were not a
    // multiple of the tile.
    if (width % TileW(bits) == 0 && height % TileH(bits) == 0)
        return MoveTiles(toTiles, width, height, bits, source, destination);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += bits == 4 ? 2 : 1) {
            // At 4 bits x advances by two, so each step moves one whole byte.
            int64_t p = TexelAt(x, y, width, bits);
            size_t k = static_cast<size_t>(y) * width + x;
            if (bits == 4 || bits == 8) {
                // A 4-bit row takes (width + 1) / 2 bytes, so it is rounded up to a full byte.
                size_t linear = bits == 4 ? (static_cast<size_t>(y) * ((width + 1) / 2) + x / 2) : k;
                if (toTiles)
                    destination[p] = source[linear];
                else
                    destination[linear] = source[p];
            } else if (bits == 16) {
                if (toTiles)
                    destination[p * 2] = source[k * 2 + 1], destination[p * 2 + 1] = source[k * 2];
                else
                    destination[k * 2] = source[p * 2 + 1], destination[k * 2 + 1] = source[p * 2];
            } else {
                // p counts texels here, 16 to a tile of 64 bytes. For p = 57 that is 3 * 64 + 9 *
                // 2 = 210, with green and blue 32 bytes further on.
                size_t ar = static_cast<size_t>(p / 16) * 64 + (p % 16) * 2;
                if (toTiles) {
                    const uint8_t* t = source + k * 4;
                    destination[ar] = t[3], destination[ar + 1] = t[2];
                    destination[ar + 32] = t[1], destination[ar + 33] = t[0];
                } else {
                    uint8_t* linear = destination + k * 4;
                    linear[3] = source[ar], linear[2] = source[ar + 1];
                    linear[1] = source[ar + 32], linear[0] = source[ar + 33];
                }
            }
        }
}

}  // namespace reference

// Random contents at random sizes (whole tiles, levels inside one tile and
// sides that are no multiple of the tile) plus the edge sizes; both
// directions start from the same random destination bytes.
TEST(TtGcLayoutReference, RowWiseTilesGiveTheReferenceBytes) {
    using Tiler = int (*)(int, int, const uint8_t*, uint8_t*);
    struct {
        int bits;
        Tiler tile, untile;
    } depths[] = {{4, TTGcTile4, TTGcUntile4},
                  {8, TTGcTile8, TTGcUntile8},
                  {16, TTGcTile16, TTGcUntile16},
                  {32, TTGcTile32, TTGcUntile32}};
    struct Size {
        int w, h;
    };
    // The fixed sizes cover levels smaller than a tile, exact tiles, very long or tall strips, and
    // 6x6, which fits no tile width.
    std::vector<Size> sizes = {{2, 1}, {1, 1}, {4, 4}, {8, 4}, {4, 8}, {8, 8}, {12, 4}, {4, 12},
                               {16, 8}, {8, 2}, {6, 6}, {1024, 4}, {4, 1024}, {256, 256}};
    // The seed is fixed, so every run tests the same sizes and bytes and a failure can be
    // repeated.
    std::mt19937 random(17);
    for (int i = 0; i < 30; ++i) {
        // Every third size has sides that are multiples of 4 up to 80, which are not always whole
        // tiles for the 8-texel wide depths. The others are powers of two from 1 to 256.
        if (i % 3 == 0)
            sizes.push_back({4 * (1 + static_cast<int>(random() % 20)), 4 * (1 + static_cast<int>(random() % 20))});
        else
            sizes.push_back({1 << (random() % 9), 1 << (random() % 9)});
    }
    for (const auto& d : depths)
        for (Size s : sizes) {
            // s is a copy, so widening it for 4 bits does not change the size the other depths
            // see.
            if (d.bits == 4 && s.w == 1) s.w = 2;  // bytes hold two texels
            int tw = reference::TileW(d.bits), th = reference::TileH(d.bits);
            size_t linearBytes = static_cast<size_t>(s.w) * s.h * d.bits / 8;
            size_t tileCount = static_cast<size_t>((s.w + tw - 1) / tw) * ((s.h + th - 1) / th);
            size_t tileBytes = tileCount * (d.bits == 32 ? 64 : 32);
            // All buffers have room for the larger of the two layouts and 8 spare bytes, so a
            // write just past the end shows up as a difference. A 2x1 level at 16 bits has 4
            // linear bytes and one 32-byte tile, hence 40.
            size_t n = (linearBytes > tileBytes ? linearBytes : tileBytes) + 8;
            std::vector<uint8_t> linear(n), tiles(n), start(n);
            for (auto* v : {&linear, &tiles, &start})
                for (auto& b : *v) b = static_cast<uint8_t>(random());

            // Both destinations begin with the same noise, so padding that one side writes and the
            // other leaves alone also counts as a difference.
            std::vector<uint8_t> expected = start, actual = start;
            reference::Move(true, s.w, s.h, d.bits, linear.data(), expected.data());
            ASSERT_EQ(d.tile(s.w, s.h, linear.data(), actual.data()), 0);
            ASSERT_EQ(actual, expected) << d.bits << "-bit to tiles, " << s.w << "x" << s.h;

            expected = start, actual = start;
            // The source is fresh noise and not the tiles made above, so an error in tiling cannot
            // be cancelled by the same error in untiling.
            reference::Move(false, s.w, s.h, d.bits, tiles.data(), expected.data());
            ASSERT_EQ(d.untile(s.w, s.h, tiles.data(), actual.data()), 0);
            ASSERT_EQ(actual, expected) << d.bits << "-bit from tiles, " << s.w << "x" << s.h;
        }
}
