// Xbox swizzled texel order: bit-interleaved offsets whose interleaving
// adapts to rectangles, and the per-level wrappers the assembler calls.
#include <cstdint>
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Moves one texel (or a run of them) between the linear and swizzled images.
template <bool kSwizzle, uint32_t kBytes>
void Move(uint8_t* destination, const uint8_t* source, size_t swizzled, size_t linear, uint32_t bytes) {
    if (kSwizzle)
        memcpy(destination + swizzled, source + linear, kBytes ? kBytes : bytes);
    else
        memcpy(destination + linear, source + swizzled, kBytes ? kBytes : bytes);
}

// Coordinates step through swizzled space with masked increments, so no
// offset is computed from scratch. Once the image is 3 wide and 2 high,
// offset bit 0 belongs to x and bit 1 to y: a 2x2 quad at even (x, y) is 4
// consecutive texels, moved as two 2-texel runs, and the quads step with the
// masks less those bits. An odd last column or row goes texel by texel.
// kBytes fixes the texel size at compile time (0: the run-time `bytes`).
template <bool kSwizzle, uint32_t kBytes = 0>
void Walk(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height, uint32_t pitch,
          uint32_t bytes) {
    if (kBytes) bytes = kBytes;
    if (width <= 2 || height <= 1) {
        // The swizzled order equals the linear order here.
        for (uint32_t y = 0; y < height; ++y) {
            if (kSwizzle)
                memcpy(destination + static_cast<size_t>(y) * width * bytes, source + static_cast<size_t>(y) * pitch,
                       static_cast<size_t>(width) * bytes);
            else
                memcpy(destination + static_cast<size_t>(y) * pitch, source + static_cast<size_t>(y) * width * bytes,
                       static_cast<size_t>(width) * bytes);
        }
        return;
    }
    uint32_t mu = 0, mv = 0, mw = 0;
    TTSwizzleMasks(width, height, 1, &mu, &mv, &mw);
    const uint32_t quadU = mu & ~1u, quadV = mv & ~2u;
    const size_t texel = bytes, pair = 2 * texel;
    uint32_t v = 0, y = 0;
    for (; y + 1 < height; y += 2) {
        size_t row = static_cast<size_t>(y) * pitch, next = row + pitch;
        uint32_t u = 0, x = 0;
        for (; x + 1 < width; x += 2) {
            size_t at = static_cast<size_t>(u | v) * texel;
            if (kBytes) {
                Move<kSwizzle, 2 * kBytes>(destination, source, at, row + x * texel, 0);
                Move<kSwizzle, 2 * kBytes>(destination, source, at + pair, next + x * texel, 0);
            } else {
                Move<kSwizzle, 0>(destination, source, at, row + x * texel, static_cast<uint32_t>(pair));
                Move<kSwizzle, 0>(destination, source, at + pair, next + x * texel, static_cast<uint32_t>(pair));
            }
            u = (u - quadU) & quadU;
        }
        if (x < width) {
            Move<kSwizzle, kBytes>(destination, source, static_cast<size_t>(u | v) * texel, row + x * texel, bytes);
            Move<kSwizzle, kBytes>(destination, source, static_cast<size_t>(u | v | 2) * texel, next + x * texel, bytes);
        }
        v = (v - quadV) & quadV;
    }
    if (y < height) {
        size_t row = static_cast<size_t>(y) * pitch;
        uint32_t u = 0;
        for (uint32_t x = 0; x < width; ++x) {
            Move<kSwizzle, kBytes>(destination, source, static_cast<size_t>(u | v) * texel, row + x * texel, bytes);
            u = (u - mu) & mu;
        }
    }
}

template <bool kSwizzle>
void Dispatch(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height, uint32_t pitch,
              uint32_t bytes) {
    switch (bytes) {
        case 1: return Walk<kSwizzle, 1>(source, destination, width, height, pitch, bytes);
        case 2: return Walk<kSwizzle, 2>(source, destination, width, height, pitch, bytes);
        case 4: return Walk<kSwizzle, 4>(source, destination, width, height, pitch, bytes);
        default: return Walk<kSwizzle>(source, destination, width, height, pitch, bytes);
    }
}

int BytesPerTexel(int bits) {
    switch (bits) {
        case 4: case 8: return 1;
        case 16: return 2;
        case 32: return 4;
        default: return 0;
    }
}

int Level(uint8_t* destination, const uint8_t* source, int width, int height, int bits, bool swizzle) {
    int bytes = BytesPerTexel(bits);
    // The masks address a power-of-two span only; another side would write past the level.
    if (!bytes || !PowerOfTwo(width) || !PowerOfTwo(height)) return TT_ERR_LAST;
    int64_t scratch = static_cast<int64_t>(width) * height * bytes;
    int64_t levelBytes = static_cast<int64_t>(width) * height * bits / 8;
    if (levelBytes < 1) levelBytes = 1;
    if (scratch > 0x7FFFFFFF) return TT_ERR_LAST;
    auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height), b = static_cast<uint32_t>(bytes);
    auto from = reinterpret_cast<uintptr_t>(source), to = reinterpret_cast<uintptr_t>(destination);
    bool apart = from + static_cast<uint64_t>(levelBytes) <= to || to + static_cast<uint64_t>(levelBytes) <= from;
    // The walk needs no aligned buffers, so whole-byte levels go straight
    // between the caller's buffers when they do not overlap.
    if (bits != 4 && apart) {
        if (swizzle)
            TTSwizzleRect(source, 0, destination, w, h, b);
        else
            TTUnswizzleRect(source, w, h, destination, 0, b);
        return TT_OK;
    }
    // 4-bit levels are walked as one byte per texel over a zeroed scratch
    // image twice their size; only their own bytes are copied in and out.
    // Overlapping buffers go through scratch too.
    auto* in = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(scratch)));
    auto* out = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(scratch)));
    if (!in || !out) {
        TTFree(in);
        TTFree(out);
        return TT_ERR_MEMORY;
    }
    memcpy(in, source, static_cast<size_t>(levelBytes));
    if (swizzle)
        TTSwizzleRect(in, 0, out, w, h, b);
    else
        TTUnswizzleRect(in, w, h, out, 0, b);
    memcpy(destination, out, static_cast<size_t>(levelBytes));
    TTFree(in);
    TTFree(out);
    return TT_OK;
}

}  // namespace

extern "C" {

void TTSwizzleMasks(uint32_t width, uint32_t height, uint32_t depth, uint32_t* mu, uint32_t* mv, uint32_t* mw) {
    uint32_t u = 0, v = 0, w = 0, bit = 1;
    for (uint64_t level = 1; bit; level <<= 1) {
        bool given = false;
        if (level < width) u |= bit, bit <<= 1, given = true;
        if (bit && level < height) v |= bit, bit <<= 1, given = true;
        if (bit && level < depth) w |= bit, bit <<= 1, given = true;
        if (!given) break;
    }
    if (mu) *mu = u;
    if (mv) *mv = v;
    if (mw) *mw = w;
}

void TTSwizzleRect(const void* source, uint32_t pitch, void* destination, uint32_t width, uint32_t height,
                   uint32_t bytesPerTexel) {
    if (!source || !destination || !bytesPerTexel) return;
    if (!pitch) pitch = width * bytesPerTexel;
    Dispatch<true>(static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), width, height, pitch,
                   bytesPerTexel);
}

void TTUnswizzleRect(const void* source, uint32_t width, uint32_t height, void* destination, uint32_t pitch,
                     uint32_t bytesPerTexel) {
    if (!source || !destination || !bytesPerTexel) return;
    if (!pitch) pitch = width * bytesPerTexel;
    Dispatch<false>(static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), width, height, pitch,
                    bytesPerTexel);
}

int TTSwizzleXvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits) {
    if (!destination || !source) return TT_ERR_NULL;
    return Level(destination, source, width, height, bits, true);
}

int TTUnswizzleXvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits) {
    if (!destination || !source) return TT_ERR_NULL;
    return Level(destination, source, width, height, bits, false);
}

}  // extern "C"
