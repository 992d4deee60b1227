// Lays encoded levels out as the texel block of a container chunk.
#include <cstring>

#include "tt_internal.h"
#include "ttlib.h"

namespace {

// The largest level need not sit in slot 0, so callers address level i as slot + i. `slot` is left
// alone when no level has texels.
const TTTexelLevel* FirstLevel(const TTEncodedTexture* t, int* slot) {
    for (int i = 0; i < TT_MAX_LEVELS; ++i)
        if (t->levels[i].texels) {
            *slot = i;
            return &t->levels[i];
        }
    return nullptr;
}

int32_t LevelBytes(const TTTexelLevel& level, int bits) {
    // The product is taken in 64 bits. A 1 x 1 level at 4 bits gives 4 / 8 = 0, which is raised to
    // one byte.
    int64_t size = static_cast<int64_t>(level.width) * level.height * bits / 8;
    return static_cast<int32_t>(size < 1 ? 1 : size);
}

// Texel position of a level with `below` smaller levels in smallest-first data.
int64_t SmallFirstTexel(int below) {
    int64_t t = 1, step = 1;
    for (int k = 0; k < below; ++k) {
        t += step;
        step *= 4;
    }
    return t;
}

// Byte offset of a square level in a twiddled chain. With 0 to 3 smaller levels it is 1, 2, 4, 12
// at 4 bits, 3, 4, 8, 24 at 8 bits and 2, 4, 12, 44 at 16 bits, so each level starts where the one
// before it ends.
int64_t SmallFirstByte(int below, int bits) {
    int64_t t = SmallFirstTexel(below);
    switch (bits) {
        case 4: return (t + 2) / 2;
        case 8: return t + 2;
        case 16: return 2 * t;
        default: return 4 * t;
    }
}

// Rounds up when v is not a power of two; the Xbox header stores these exponents.
int Log2(int v) {
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

bool XboxDxtCategory(unsigned c) { return c >= 0x73 && c <= 0x7C; }

}  // namespace

extern "C" {

// Builds the texel block in three steps: the expected size, the size the levels really need, then
// the copy or twiddle of each level. The outputs are written only on success, and the caller then
// owns the block.
int TTAssemblePvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture, int twiddle) {
    int slot = 0;
    const TTTexelLevel* top = texture ? FirstLevel(texture, &slot) : nullptr;
    if (!top || !data || !size) return TT_ERR_NULL;
    int bits = texture->bits;
    int count = texture->levelCount;
    // Guards the slot + i lookups below.
    if (count < 1 || slot + count > TT_MAX_LEVELS) return TT_ERR_LAST;
    bool mipmapped = count > 1;
    unsigned category = (static_cast<uint32_t>(texture->typeCode) >> 8) & 0xFF;
    // Category 0x12 has four more bytes in front. At 16 bits its 1 x 1 level therefore starts at 4
    // + 2 = 6, which is where the preview decoder looks for it.
    int pad = category == 0x12 ? 4 : 0;
    int32_t body = bits <= 8 ? TTTexelCountPvr(top->width, top->height, mipmapped, bits)
                             : TTLevelOffsetsSmallFirst(top->width, top->height, mipmapped, bits, nullptr);
    // The levels must fit whatever the size rule says for odd shapes.
    int64_t needed = 0;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        if (!level.texels) return TT_ERR_LAST;
        // Levels run from large to small in the array, so level i has count - 1 - i smaller ones
        // before it. For an 8 x 8 chain of four levels at 16 bits, level 0 ends at 44 + 128 = 172.
        int64_t end = (mipmapped && twiddle && level.width == level.height ? SmallFirstByte(count - 1 - i, bits) : 0) +
                      LevelBytes(level, bits);
        if (end > needed) needed = end;
    }
    // The block may grow past the size rule but never shrinks below it.
    if (needed > body) body = static_cast<int32_t>(needed);
    auto* block = static_cast<uint8_t*>(TTMalloc(body + pad));
    if (!block) return TT_ERR_MEMORY;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        int result = TT_OK;
        if (!twiddle) {
            memcpy(block + pad, level.texels, static_cast<size_t>(LevelBytes(level, bits)));
        } else if (level.width != level.height) {
            result = TTTwiddleRect(block + pad, level.texels, level.width, level.height, bits);
        } else {
            // Must be the same offset as in the sizing loop, or a level could be written past the
            // end of the block.
            int64_t offset = mipmapped ? SmallFirstByte(count - 1 - i, bits) : 0;
            result = TTTwiddleSquare(block + pad + offset, level.texels, level.width, bits);
        }
        if (result) {
            TTFree(block);
            return result;
        }
    }
    *data = block;
    *size = body + pad;
    return TT_OK;
}

// Returns -1 for a type with no code. The low byte indexes the tables, so the bound of 26 must
// follow their length.
int TTGetXboxFormatCode(uint32_t type) {
    static const int kSwizzled[27] = {0,  1,  2,  3,  4,  5,  6,  7,  7,  11, 25, 26, 39, 39,
                                      40, 40, 41, 50, 51, 56, 57, 58, 58, 59, 60, -1, -1};
    static const int kLinear[27] = {19, 27, 16, 28, 29, 17, 18, 30, 30, -1, 31, 32, 55, 55,
                                    23, 23, 22, 53, 54, 61, 62, 63, 18, 64, 65, 36, 37};
    unsigned c = (type >> 8) & 0xFF, f = type & 0xFF;
    if (f > 26) return -1;
    if (c == 0x70 || c == 0x71) return kSwizzled[f];
    if (c == 0x72) return kLinear[f];
    if (XboxDxtCategory(c)) {
        // Categories 0x73 and 0x74 accept both lists below, the other DXT ones only the second:
        // type 0x7305 gives 17, while 0x7505 gives -1.
        bool dxt1 = c == 0x73 || c == 0x74;
        if (dxt1 && (f == 2 || f == 3 || f == 5 || f == 12 || f == 19)) return kLinear[f];
        if (f == 4 || f == 6 || f == 7 || f == 20 || f == 21 || f == 23 || f == 24) return kLinear[f];
    }
    return -1;
}

void TTMakeXboxHeader(int width, int height, uint32_t type, int bits, int levelCount, int formatCode,
                      uint32_t dataSize, uint8_t header[32]) {
    bool linear = ((type >> 8) & 0xFF) == 0x72;
    memset(header, 0, 32);
    ttPut32(header + 0, 0x00840001u);
    // The low byte tells linear from the rest, the format code comes next, and then four bits each
    // for the level count and the exponents of width and height. At 256 x 128 the exponents are 8
    // and 7.
    uint32_t format = (linear ? 0x29u : 0x2Au) | (static_cast<uint32_t>(formatCode) & 0xFF) << 8 |
                      (static_cast<uint32_t>(levelCount) & 15) << 16 | (static_cast<uint32_t>(Log2(width)) & 15) << 20 |
                      (static_cast<uint32_t>(Log2(height)) & 15) << 24;
    ttPut32(header + 12, format);
    if (linear) {
        // The pitch counts units of 64 bytes and is stored less one: 640 texels of 32 bits give
        // 40, stored as 39. Width and height are also stored less one, in 12 bits each, so 4096 is
        // the largest that fits.
        uint32_t pitch = static_cast<uint32_t>(width) * (bits / 8) / 64;
        ttPut32(header + 16, (pitch - 1) << 24 | (static_cast<uint32_t>(height) - 1) << 12 |
                                 (static_cast<uint32_t>(width) - 1));
    }
    ttPut32(header + 20, 1);
    ttPut32(header + 28, dataSize);
}

// Byte 14 holds bits 16 to 23 of the format word at offset 12, and its low half is the level
// count.
int TTGetXboxHeaderLevels(const uint8_t header[32]) { return header[14] & 15; }

int TTAssembleXvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture, int mode) {
    int slot = 0;
    const TTTexelLevel* top = texture ? FirstLevel(texture, &slot) : nullptr;
    if (!top || !data || !size) return TT_ERR_NULL;
    // Only the linear layout is laid out here; swizzling and DXT compression
    // come with the Xbox swizzle engine and the DXT compressor.
    if (mode != 1) return TT_ERR_UNSUPPORTED;
    int bits = texture->bits, count = texture->levelCount;
    if (count < 1 || slot + count > TT_MAX_LEVELS) return TT_ERR_LAST;
    int64_t offsets[TT_MAX_LEVELS];
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        if (!level.texels) return TT_ERR_UNSUPPORTED;
        // Levels follow one another without gaps, in array order.
        offsets[i] = total;
        total += LevelBytes(level, bits);
    }
    // 32 bytes of header, then the texels rounded up to 16: a total of 100 becomes 112 and the
    // block 144. The header itself records the unrounded 100.
    int64_t blockSize = 32 + ((total + 15) & ~static_cast<int64_t>(15));
    // The size is handed over as int32_t, so a larger block has to be refused before the cast.
    if (blockSize > 0x7FFFFFFF) return TT_ERR_UNSUPPORTED;
    auto* block = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(blockSize)));
    if (!block) return TT_ERR_MEMORY;
    TTMakeXboxHeader(top->width, top->height, static_cast<uint32_t>(texture->typeCode), bits, count,
                     TTGetXboxFormatCode(static_cast<uint32_t>(texture->typeCode)), static_cast<uint32_t>(total), block);
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        memcpy(block + 32 + offsets[i], level.texels, static_cast<size_t>(LevelBytes(level, bits)));
    }
    *data = block;
    *size = static_cast<int32_t>(blockSize);
    return TT_OK;
}

}  // extern "C"
