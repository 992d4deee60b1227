// Twiddled (bit-interleaved) texel order of Quorlane containers.
#include <cstring>

#include "ttlib.h"

namespace {

bool PowerOfTwo(int v) { return v >= 1 && (v & (v - 1)) == 0; }

// Row y on the even bits, column x on the odd bits.
uint32_t TwiddleIndex(uint32_t x, uint32_t y) {
    uint32_t t = 0;
    for (int bit = 0; bit < 16; ++bit) {
        t |= ((y >> bit) & 1u) << (2 * bit);
        t |= ((x >> bit) & 1u) << (2 * bit + 1);
    }
    return t;
}

uint8_t GetNibble(const uint8_t* data, uint32_t index, bool lowFirst) {
    uint8_t byte = data[index / 2];
    bool low = (index & 1) ? !lowFirst : lowFirst;
    return low ? (byte & 15) : (byte >> 4);
}

void PutNibble(uint8_t* data, uint32_t index, bool lowFirst, uint8_t value) {
    uint8_t& byte = data[index / 2];
    bool low = (index & 1) ? !lowFirst : lowFirst;
    if (low)
        byte = static_cast<uint8_t>((byte & 0xF0) | (value & 15));
    else
        byte = static_cast<uint8_t>((byte & 0x0F) | (value << 4));
}

int Square(uint8_t* destination, const uint8_t* source, int side, int bits, bool twiddle) {
    if (bits != 4 && bits != 8 && bits != 16) return TT_ERR_LAST;
    if (!PowerOfTwo(side)) return TT_ERR_LAST;  // the interleaved index only stays in range for powers of two
    uint32_t n = static_cast<uint32_t>(side);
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
int Rect(uint8_t* destination, const uint8_t* source, int width, int height, int bits, bool twiddle) {
    if (bits != 4 && bits != 8 && bits != 16) return TT_ERR_LAST;
    if (!PowerOfTwo(width) || !PowerOfTwo(height)) return TT_ERR_LAST;
    int side = width < height ? width : height;
    int count = (width > height ? width : height) / side;
    if (side == 1 && bits == 4) {
        // Single-texel squares are half a byte: both orders run texel by
        // texel, only the nibble order within a byte differs.
        for (uint32_t k = 0; k < static_cast<uint32_t>(count); ++k)
            PutNibble(destination, k, twiddle, GetNibble(source, k, !twiddle));
        return TT_OK;
    }
    size_t squareBytes = static_cast<size_t>(side) * side * bits / 8;
    if (width <= height) {
        for (int k = 0; k < count; ++k) {
            int r = Square(destination + k * squareBytes, source + k * squareBytes, side, bits, twiddle);
            if (r) return r;
        }
        return TT_OK;
    }
    size_t total = squareBytes * count;
    auto* regrouped = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(total)));
    if (!regrouped) return TT_ERR_MEMORY;
    size_t rowBytes = static_cast<size_t>(width) * bits / 8, squareRow = static_cast<size_t>(side) * bits / 8;
    if (twiddle) {
        for (int k = 0; k < count; ++k)
            for (int y = 0; y < side; ++y)
                memcpy(regrouped + k * squareBytes + y * squareRow, source + y * rowBytes + k * squareRow, squareRow);
        for (int k = 0; k < count; ++k) {
            int r = Square(destination + k * squareBytes, regrouped + k * squareBytes, side, bits, true);
            if (r) {
                TTFree(regrouped);
                return r;
            }
        }
    } else {
        for (int k = 0; k < count; ++k) {
            int r = Square(regrouped + k * squareBytes, source + k * squareBytes, side, bits, false);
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

int TTLog2Side(int side) {
    for (int n = 1; n <= 12; ++n)
        if (side == (1 << n)) return n;
    return 0;
}

int32_t TTMipmapTailSize(int shift, int width, int height) {
    return static_cast<int32_t>((static_cast<int64_t>(width >> shift) * (height >> shift)) / 3);
}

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
