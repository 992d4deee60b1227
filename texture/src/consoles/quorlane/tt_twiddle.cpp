// Twiddled (bit-interleaved) texel order of Quorlane containers.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Converts texels between row order and a twiddled order in which the bits of column and row
// alternate in the index. The public twiddle functions go through Square or Rect; Rect cuts an
// oblong level into squares of its shorter side, stored one after another. Texels of 8 and 16 bits
// are moved in 8 x 8 tiles by SquareWhole, while 4-bit texels go one nibble at a time. These paths
// share one table of spread coordinates, built on first use. Source and destination must be
// separate buffers. The last functions move 16-bit mip chains and do small size and bit
// calculations.
bool PowerOfTwo(int v) { return v >= 1 && (v & (v - 1)) == 0; }

// Bit k of a side coordinate spread to bit 2k; sides stay below 4096.
struct SpreadTable {
    // Twelve bits spread to at most 0x555555, so a column entry shifted left by one still fits 32
    // bits. Example: 5, binary 101, becomes 10001, which is 17.
    uint32_t bits[4096];
    SpreadTable() {
        for (uint32_t v = 0; v < 4096; ++v) {
            uint32_t t = 0;
            for (int bit = 0; bit < 12; ++bit) t |= ((v >> bit) & 1u) << (2 * bit);
            bits[v] = t;
        }
    }
};

// A function-local static is initialised once, on the first call, even if several threads arrive
// together. Afterwards the table is only read.
const uint32_t* Spread() {
    static const SpreadTable table;
    return table.bits;
}

// Row y on the even bits, column x on the odd bits.
uint32_t TwiddleIndex(uint32_t x, uint32_t y) {
    const uint32_t* spread = Spread();
    // For x = 3, y = 1 the entries are 5 and 1, giving 1 | 10 = 11. Both coordinates must be below
    // 4096, as nothing is checked here.
    return spread[y] | spread[x] << 1;
}

uint8_t GetNibble(const uint8_t* data, uint32_t index, bool lowFirst) {
    uint8_t byte = data[index / 2];
    // Odd texels take the half that even ones do not: with lowFirst, texel 3 is the high nibble of
    // byte 1.
    bool low = (index & 1) ? !lowFirst : lowFirst;
    return low ? (byte & 15) : (byte >> 4);
}

// Rewrites one half of the byte and keeps the other, so the two texels of a byte can be written in
// any order.
void PutNibble(uint8_t* data, uint32_t index, bool lowFirst, uint8_t value) {
    uint8_t& byte = data[index / 2];
    bool low = (index & 1) ? !lowFirst : lowFirst;
    if (low)
        byte = static_cast<uint8_t>((byte & 0xF0) | (value & 15));
    else
        byte = static_cast<uint8_t>((byte & 0x0F) | (value << 4));
}

// Texels of `Bytes` bytes; memcpy keeps unaligned buffers legal and compiles to one move.
// An aligned 8 x 8 tile is 64 consecutive twiddled texels, so the walk goes
// tile by tile: one side is read or written in order, the other touches
// eight rows that stay in cache.
typedef uint16_t Lanes16 __attribute__((vector_size(16)));

// The copy through memcpy lets p have any alignment, which dereferencing a vector pointer would
// not.
Lanes16 Load(const uint8_t* p) {
    Lanes16 v;
    memcpy(&v, p, sizeof v);
    return v;
}

void Store(uint8_t* p, Lanes16 v) { memcpy(p, &v, sizeof v); }

// One 8 x 8 tile of 16-bit texels, rows `pitch` bytes apart, to or from its
// 64 twiddled texels. Output vector j holds columns 2m, 2m + 1 (m from bits
// 0 and 2 of j) of rows 4 * bit 1 of j and the three below, texel by texel
// interleaved: whole 32-bit column pairs zipped, then 64-bit halves joined.
void Tile16(uint8_t* twiddled, uint8_t* rows, size_t pitch, bool twiddle) {
    // Row bit 2 becomes bit 5 of the texel index, which is bit 1 of the vector number. Rows 0 to 3
    // therefore fill vectors 0, 1, 4, 5 and rows 4 to 7 the others.
    static const int kVector[2][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}};
    for (int half = 0; half < 2; ++half) {
        uint8_t* r = rows + 4 * half * pitch;
        const int* j = kVector[half];
        if (twiddle) {
            Lanes16 r0 = Load(r), r1 = Load(r + pitch), r2 = Load(r + 2 * pitch), r3 = Load(r + 3 * pitch);
            // Lane numbers from 8 up pick from the second operand. Zipping two rows puts each
            // texel next to the one below it, because the lowest index bit is the row.
            Lanes16 z01lo = __builtin_shufflevector(r0, r1, 0, 8, 1, 9, 2, 10, 3, 11);
            Lanes16 z01hi = __builtin_shufflevector(r0, r1, 4, 12, 5, 13, 6, 14, 7, 15);
            Lanes16 z23lo = __builtin_shufflevector(r2, r3, 0, 8, 1, 9, 2, 10, 3, 11);
            Lanes16 z23hi = __builtin_shufflevector(r2, r3, 4, 12, 5, 13, 6, 14, 7, 15);
            // Joins columns 0 and 1 of the upper two rows with the same columns of the lower two:
            // twiddled texels 0 to 7.
            Store(twiddled + 16 * j[0], __builtin_shufflevector(z01lo, z23lo, 0, 1, 2, 3, 8, 9, 10, 11));
            Store(twiddled + 16 * j[1], __builtin_shufflevector(z01lo, z23lo, 4, 5, 6, 7, 12, 13, 14, 15));
            Store(twiddled + 16 * j[2], __builtin_shufflevector(z01hi, z23hi, 0, 1, 2, 3, 8, 9, 10, 11));
            Store(twiddled + 16 * j[3], __builtin_shufflevector(z01hi, z23hi, 4, 5, 6, 7, 12, 13, 14, 15));
        } else {
            Lanes16 v0 = Load(twiddled + 16 * j[0]), v1 = Load(twiddled + 16 * j[1]);
            Lanes16 v2 = Load(twiddled + 16 * j[2]), v3 = Load(twiddled + 16 * j[3]);
            // Undoes the joins first, so each vector again holds four columns of one row pair.
            Lanes16 z01lo = __builtin_shufflevector(v0, v1, 0, 1, 2, 3, 8, 9, 10, 11);
            Lanes16 z23lo = __builtin_shufflevector(v0, v1, 4, 5, 6, 7, 12, 13, 14, 15);
            Lanes16 z01hi = __builtin_shufflevector(v2, v3, 0, 1, 2, 3, 8, 9, 10, 11);
            Lanes16 z23hi = __builtin_shufflevector(v2, v3, 4, 5, 6, 7, 12, 13, 14, 15);
            // Even lanes belong to the upper row of a pair and odd lanes to the lower, so two
            // picks separate the zipped rows.
            Store(r, __builtin_shufflevector(z01lo, z01hi, 0, 2, 4, 6, 8, 10, 12, 14));
            Store(r + pitch, __builtin_shufflevector(z01lo, z01hi, 1, 3, 5, 7, 9, 11, 13, 15));
            Store(r + 2 * pitch, __builtin_shufflevector(z23lo, z23hi, 0, 2, 4, 6, 8, 10, 12, 14));
            Store(r + 3 * pitch, __builtin_shufflevector(z23lo, z23hi, 1, 3, 5, 7, 9, 11, 13, 15));
        }
    }
}

// `pitch` is the byte distance of the row-order side's rows (0: n texels),
// so a square inside a wider texture is walked where it lies.
template <size_t Bytes>
void SquareWhole(uint8_t* destination, const uint8_t* source, uint32_t n, bool twiddle, size_t pitch = 0) {
    const uint32_t* spread = Spread();
    if (!pitch) pitch = n * Bytes;
    // Squares of side 1, 2 or 4 do not fill a tile, so they are moved texel by texel.
    if (n < 8) {
        for (uint32_t y = 0; y < n; ++y)
            for (uint32_t x = 0; x < n; ++x) {
                size_t t = spread[y] | spread[x] << 1, linear = y * pitch + x * Bytes;
                if (twiddle)
                    memcpy(destination + t * Bytes, source + linear, Bytes);
                else
                    memcpy(destination + linear, source + t * Bytes, Bytes);
            }
        return;
    }
    // Byte offset in the row-order side for each twiddled position of a tile, worked out once
    // because it is the same in every tile. Position 6, binary 110, is row 2, column 1: 2 * pitch
    // + Bytes.
    size_t inTile[64];
    for (uint32_t k = 0; k < 64; ++k) {
        uint32_t x = 0, y = 0;
        for (int bit = 0; bit < 3; ++bit) {
            y |= ((k >> (2 * bit)) & 1u) << bit;
            x |= ((k >> (2 * bit + 1)) & 1u) << bit;
        }
        inTile[k] = y * pitch + x * Bytes;
    }
    for (uint32_t ty = 0; ty < n; ty += 8) {
        for (uint32_t tx = 0; tx < n; tx += 8) {
            // Tile corners are multiples of 8, so the low six index bits are zero and the tile is
            // one unbroken run. The corner at column 8, row 0 starts at texel 128.
            size_t tile = (spread[ty] | spread[tx] << 1) * Bytes;
            size_t corner = ty * pitch + tx * Bytes;
            // Tile16 takes both sides as writable pointers and the flag decides which one it
            // stores to, so the cast never leads to a write into the source.
            if constexpr (Bytes == 2) {
                if (twiddle)
                    Tile16(destination + tile, const_cast<uint8_t*>(source) + corner, pitch, true);
                else
                    Tile16(const_cast<uint8_t*>(source) + tile, destination + corner, pitch, false);
                continue;
            }
            if (twiddle) {
                uint8_t* out = destination + tile;
                const uint8_t* in = source + corner;
                for (int k = 0; k < 64; ++k) memcpy(out + k * Bytes, in + inTile[k], Bytes);
            } else {
                const uint8_t* in = source + tile;
                uint8_t* out = destination + corner;
                for (int k = 0; k < 64; ++k) memcpy(out + inTile[k], in + k * Bytes, Bytes);
            }
        }
    }
}

// Checks its arguments before writing, so an error leaves the destination untouched. With copy
// set, the square is moved unchanged.
int Square(uint8_t* destination, const uint8_t* source, int side, int bits, bool twiddle, bool copy = false) {
    if (bits != 4 && bits != 8 && bits != 16) return TT_ERR_LAST;
    // The interleaved index only stays in range for powers of two.
    if (!PowerOfTwo(side) || side > 4096) return TT_ERR_LAST;
    uint32_t n = static_cast<uint32_t>(side);
    if (copy) {
        memcpy(destination, source, static_cast<size_t>(n) * n * bits / 8);
        return TT_OK;
    }
    if (bits == 8) {
        SquareWhole<1>(destination, source, n, twiddle);
        return TT_OK;
    }
    if (bits == 16) {
        SquareWhole<2>(destination, source, n, twiddle);
        return TT_OK;
    }
    // The 4-bit path. For twiddling, texel x = 1, y = 0 goes from linear index 1 to twiddled index
    // 2.
    for (uint32_t y = 0; y < n; ++y) {
        for (uint32_t x = 0; x < n; ++x) {
            uint32_t t = TwiddleIndex(x, y), linear = y * n + x;
            uint32_t from = twiddle ? linear : t, to = twiddle ? t : linear;
            if (bits == 4) {
                // Row order keeps the first texel of a pair high; twiddled order low.
                PutNibble(destination, to, twiddle, GetNibble(source, from, !twiddle));
            } else {
                size_t bytes = static_cast<size_t>(bits / 8);
                memcpy(destination + to * bytes, source + from * bytes, bytes);
            }
        }
    }
    return TT_OK;
}

// Wide levels: move the rows of each square together (or back).
int Rect(uint8_t* destination, const uint8_t* source, int width, int height, int bits, bool twiddle,
         bool copy = false) {
    if (bits != 4 && bits != 8 && bits != 16) return TT_ERR_LAST;
    if (!PowerOfTwo(width) || !PowerOfTwo(height) || width > 4096 || height > 4096) return TT_ERR_LAST;
    int side = width < height ? width : height;
    // Both sides are powers of two, so the division is exact: 32 x 8 gives four squares of side 8.
    int count = (width > height ? width : height) / side;
    if (side == 1 && bits == 4) {
        // Single-texel squares are half a byte: both orders run texel by
        // texel, only the nibble order within a byte differs.
        for (uint32_t k = 0; k < static_cast<uint32_t>(count); ++k)
            PutNibble(destination, k, twiddle, GetNibble(source, k, !twiddle));
        return TT_OK;
    }
    // From side 2 upwards even a 4-bit square fills whole bytes, 2 * 2 * 4 / 8 = 2, so squares can
    // be addressed by byte offset.
    size_t squareBytes = static_cast<size_t>(side) * side * bits / 8;
    // In a tall or square level each square is already an unbroken run of full rows, so no
    // regrouping is needed.
    if (width <= height) {
        for (int k = 0; k < count; ++k) {
            int r = Square(destination + k * squareBytes, source + k * squareBytes, side, bits, twiddle, copy);
            if (r) return r;
        }
        return TT_OK;
    }
    if (!copy && (bits == 8 || bits == 16)) {
        // Each square is walked in place inside the wide rows.
        size_t rowBytes = static_cast<size_t>(width) * bits / 8, squareRow = static_cast<size_t>(side) * bits / 8;
        for (int k = 0; k < count; ++k) {
            // The wide side advances by one square's row and the twiddled side by a whole square.
            // The casts only allow one expression for both directions; the source is still read
            // through a const pointer.
            uint8_t* linear = (twiddle ? const_cast<uint8_t*>(source) : destination) + k * squareRow;
            uint8_t* blocks = (twiddle ? destination : const_cast<uint8_t*>(source)) + k * squareBytes;
            uint8_t* out = twiddle ? blocks : linear;
            const uint8_t* in = twiddle ? linear : blocks;
            if (bits == 8)
                SquareWhole<1>(out, in, static_cast<uint32_t>(side), twiddle, rowBytes);
            else
                SquareWhole<2>(out, in, static_cast<uint32_t>(side), twiddle, rowBytes);
        }
        return TT_OK;
    }
    size_t total = squareBytes * count;
    // Wide 4-bit levels and plain block copies pass through this scratch buffer, which is freed on
    // every return that follows.
    auto* regrouped = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(total)));
    if (!regrouped) return TT_ERR_MEMORY;
    size_t rowBytes = static_cast<size_t>(width) * bits / 8, squareRow = static_cast<size_t>(side) * bits / 8;
    if (twiddle) {
        // Collects each square's rows before twiddling. For 16 x 8 at 4 bits, row 1 of square 1
        // moves from byte 8 + 4 = 12 to byte 32 + 4 = 36.
        for (int k = 0; k < count; ++k)
            for (int y = 0; y < side; ++y)
                memcpy(regrouped + k * squareBytes + y * squareRow, source + y * rowBytes + k * squareRow, squareRow);
        for (int k = 0; k < count; ++k) {
            int r = Square(destination + k * squareBytes, regrouped + k * squareBytes, side, bits, true, copy);
            if (r) {
                TTFree(regrouped);
                return r;
            }
        }
    } else {
        // The reverse direction needs the reverse order: each square is untwiddled first, and only
        // then are its rows dealt back into the wide rows.
        for (int k = 0; k < count; ++k) {
            int r = Square(regrouped + k * squareBytes, source + k * squareBytes, side, bits, false, copy);
            if (r) {
                TTFree(regrouped);
                return r;
            }
        }
        for (int k = 0; k < count; ++k)
            for (int y = 0; y < side; ++y)
                memcpy(destination + y * rowBytes + k * squareRow, regrouped + k * squareBytes + y * squareRow, squareRow);
    }
    TTFree(regrouped);
    return TT_OK;
}

}  // namespace

// The table has static storage, so the pointer stays valid and must not be freed. Indices have to
// stay below 4096.
const uint32_t* ttTwiddleSpread() { return Spread(); }

extern "C" {

int TTTwiddleSquare(uint8_t* destination, const uint8_t* source, int side, int bits) {
    return Square(destination, source, side, bits, true);
}

int TTUntwiddleSquare(uint8_t* destination, const uint8_t* source, int side, int bits) {
    return Square(destination, source, side, bits, false);
}

int TTTwiddleRect(uint8_t* destination, const uint8_t* source, int width, int height, int bits) {
    return Rect(destination, source, width, height, bits, true);
}

int TTUntwiddleRect(uint8_t* destination, const uint8_t* source, int width, int height, int bits) {
    return Rect(destination, source, width, height, bits, false);
}

// Uses the regrouping of Rect without the bit interleave: a 16 x 8 level becomes two 8 x 8 squares
// in succession, each still in row order.
int TTCopyRectBlocks(uint8_t* destination, const uint8_t* source, int width, int height, int bits) {
    return Rect(destination, source, width, height, bits, true, true);
}

// Copies levels one by one, skipping the first source texel and adding offset to every second
// level. With texel counts 1, 4, 16, parity 0 and offset 100, the levels move from bytes 2, 4, 12
// to 6, 108, 16. Null pointers make it return without a copy.
void TTShiftMipLevels16(uint8_t* destination, const uint8_t* source, const TTSize* size, int parity, int32_t offset) {
    if (!destination || !source || !size) return;
    int last = TTGetMipLevelCount(size->width, size->height);
    // The extra 6 bytes apply to every level, but only if level 0 is a single texel.
    bool oneTexelFirst = TTMipLevelTexels(size->width, size->height, 0) == 1;
    int64_t before = 0;
    for (int level = 0; level <= last; ++level, parity ^= 1) {
        int64_t texels = TTMipLevelTexels(size->width, size->height, level);
        int64_t at = 2 * before + (oneTexelFirst ? 6 : 0) + (parity == 1 ? offset : 0);
        memcpy(destination + at, source + 2 * (before + 1), static_cast<size_t>(texels) * 2);
        before += texels;
    }
}

// The result 0 stands for side 1 as well as for anything that is no power of two up to 4096, so a
// caller must tell these apart itself.
int TTLog2Side(int side) {
    for (int n = 1; n <= 12; ++n)
        if (side == (1 << n)) return n;
    return 0;
}

// A third of the area equals the sum of all smaller levels: 64 x 64 with shift 0 gives 4096 / 3 =
// 1365 = 1024 + 256 + 64 + 16 + 4 + 1. The result counts texels, not bytes.
int32_t TTMipmapTailSize(int shift, int width, int height) {
    return static_cast<int32_t>((static_cast<int64_t>(width >> shift) * (height >> shift)) / 3);
}

// Reverses TwiddleIndex: 11, binary 1011, splits into odd = 3, the column, and even = 1, the row.
// Either output pointer may be null if that half is not wanted.
void TTSplitBits(uint32_t value, uint32_t* odd, uint32_t* even) {
    uint32_t o = 0, e = 0;
    for (int bit = 0; bit < 16; ++bit) {
        e |= ((value >> (2 * bit)) & 1u) << bit;
        o |= ((value >> (2 * bit + 1)) & 1u) << bit;
    }
    if (odd) *odd = o;
    if (even) *even = e;
}

}  // extern "C"
