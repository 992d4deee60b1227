// Lays encoded levels out as the texel block of a container chunk.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Lower slots may be empty, so the search stops at the first one with texels. On failure it
// returns null and leaves *slot untouched, so callers set it to 0 beforehand.
const TTTexelLevel* FirstLevel(const TTEncodedTexture* t, int* slot) {
    for (int i = 0; i < TT_MAX_LEVELS; ++i)
        if (t->levels[i].texels) {
            *slot = i;
            return &t->levels[i];
        }
    return nullptr;
}

// The product is taken in 64 bits before narrowing. A 1x1 level at 4 bits works out to 4 / 8 = 0
// and is raised to one byte, so every level takes up space.
int32_t LevelBytes(const TTTexelLevel& level, int bits) {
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

// Turns the texel position into a byte offset, with two more texels of lead at 4 and 8 bits. At 8
// bits the 1x1, 2x2 and 4x4 levels start at bytes 3, 4 and 8, so each ends exactly where the next
// begins.
int64_t SmallFirstByte(int below, int bits) {
    int64_t t = SmallFirstTexel(below);
    switch (bits) {
        case 4: return (t + 2) / 2;
        case 8: return t + 2;
        case 16: return 2 * t;
        default: return 4 * t;
    }
}

// Rounds up to the next power of two's exponent: 8 gives 3 and 5 also gives 3. Values of 1 or less
// give 0.
int Log2(int v) {
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

bool XboxDxtCategory(unsigned c) { return c >= 0x73 && c <= 0x7C; }

// Source masks of the Xbox pixel formats the DXT compressor reads; 0 for none.
int DxtSourceFormat(int format) {
    switch (format) {
        case 2: return 16;
        case 3: return 28;
        case 4: return 29;
        case 5: return 17;
        case 6: return 18;
        case 7: return 30;
        case 12: return 55;
        case 19: return 61;
        case 20: return 62;
        case 21: return 63;
        case 23: return 64;
        case 24: return 65;
        default: return 0;
    }
}

// At least one 4x4 block per side.
int64_t DxtLevelBytes(int width, int height, int dxtCode) {
    int64_t across = (width + 3) / 4, down = (height + 3) / 4;
    return (across ? across : 1) * (down ? down : 1) * (dxtCode == 12 ? 8 : 16);
}

}  // namespace

extern "C" {

// On success the caller owns *data, which comes from TTMalloc. On any error the two outputs are
// left as they were.
int TTAssemblePvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture, int twiddle) {
    int slot = 0;
    const TTTexelLevel* top = texture ? FirstLevel(texture, &slot) : nullptr;
    if (!top || !data || !size) return TT_ERR_NULL;
    int bits = texture->bits;
    int count = texture->levelCount;
    // The levels used are the count slots from the first filled one, so this bound keeps later
    // indexing inside the array.
    if (count < 1 || slot + count > TT_MAX_LEVELS) return TT_ERR_LAST;
    bool mipmapped = count > 1;
    unsigned category = (static_cast<uint32_t>(texture->typeCode) >> 8) & 0xFF;
    int pad = category == 0x12 ? 4 : 0;
    // Either result is used as a byte count for the body, without the pad.
    int32_t body = bits <= 8 ? TTTexelCountPvr(top->width, top->height, mipmapped, bits)
                             : TTLevelOffsetsSmallFirst(top->width, top->height, mipmapped, bits, nullptr);
    // The levels must fit whatever the size rule says for odd shapes.
    int64_t needed = 0;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        if (!level.texels) return TT_ERR_LAST;
        // Slots run from large to small while the data runs small first, so slot i has count - 1 -
        // i levels before it. With 4x4, 2x2 and 1x1 at 16 bits the ends are 44, 12 and 4, and the
        // largest, 44, is what must fit.
        int64_t end = (mipmapped && twiddle && level.width == level.height ? SmallFirstByte(count - 1 - i, bits) : 0) +
                      LevelBytes(level, bits);
        if (end > needed) needed = end;
    }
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

// The high byte of the type's low half picks the table and the low byte indexes it. Returns -1 for
// combinations without a code.
int TTGetXboxFormatCode(uint32_t type) {
    static const int kSwizzled[27] = {0,  1,  2,  3,  4,  5,  6,  7,  7,  11, 25, 26, 39, 39,
                                      40, 40, 41, 50, 51, 56, 57, 58, 58, 59, 60, -1, -1};
    static const int kLinear[27] = {19, 27, 16, 28, 29, 17, 18, 30, 30, -1, 31, 32, 55, 55,
                                    23, 23, 22, 53, 54, 61, 62, 63, 18, 64, 65, 36, 37};
    unsigned c = (type >> 8) & 0xFF, f = type & 0xFF;
    // Both tables have 27 entries, so this check must come before any lookup.
    if (f > 26) return -1;
    if (c == 0x70 || c == 0x71) return kSwizzled[f];
    if (c == 0x72) return kLinear[f];
    if (XboxDxtCategory(c)) {
        bool dxt1 = c == 0x73 || c == 0x74;
        // These formats are accepted only for the first two DXT categories: 0x7302 gives 16, but
        // 0x7502 gives -1. The next test applies to every DXT category.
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
    // Packs code, level count and the two side exponents into one word; a 256x128 texture stores 8
    // and 7. Level count and exponents have four bits each, so larger values would be cut off.
    uint32_t format = (linear ? 0x29u : 0x2Au) | (static_cast<uint32_t>(formatCode) & 0xFF) << 8 |
                      (static_cast<uint32_t>(levelCount) & 15) << 16 | (static_cast<uint32_t>(Log2(width)) & 15) << 20 |
                      (static_cast<uint32_t>(Log2(height)) & 15) << 24;
    ttPut32(header + 12, format);
    if (linear) {
        // Pitch is counted in 64-byte units and stored less one, like both sides: 256 texels at 16
        // bits are 512 bytes, 8 units, stored as 7.
        uint32_t pitch = static_cast<uint32_t>(width) * (bits / 8) / 64;
        ttPut32(header + 16, (pitch - 1) << 24 | (static_cast<uint32_t>(height) - 1) << 12 |
                                 (static_cast<uint32_t>(width) - 1));
    }
    ttPut32(header + 20, 1);
    ttPut32(header + 28, dataSize);
}

// Reads back the level count that TTMakeXboxHeader puts in bits 16 to 19 of the word at byte 12,
// stored low byte first.
int TTGetXboxHeaderLevels(const uint8_t header[32]) { return header[14] & 15; }

// Mode 0 swizzles each level, mode 1 copies it as is and mode 2 compresses it to DXT. The block is
// a 32-byte header followed by the levels, largest slot first, and passes to the caller on
// success.
int TTAssembleXvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture, int mode) {
    int slot = 0;
    const TTTexelLevel* top = texture ? FirstLevel(texture, &slot) : nullptr;
    if (!top || !data || !size) return TT_ERR_NULL;
    if (mode < 0 || mode > 2) return TT_ERR_UNSUPPORTED;
    int bits = texture->bits, count = texture->levelCount;
    if (count < 1 || slot + count > TT_MAX_LEVELS) return TT_ERR_LAST;
    auto type = static_cast<uint32_t>(texture->typeCode);
    unsigned category = (type >> 8) & 0xFF;
    int format = static_cast<int>(type & 0xFF);
    int dxtCode = 0, sourceFormat = 0;
    uint32_t flags = 0;
    if (mode == 2) {
        if (!XboxDxtCategory(category)) return TT_ERR_UNSUPPORTED;
        dxtCode = category <= 0x74 ? 12 : category <= 0x78 ? 14 : 15;
        flags = category == 0x75 || category == 0x76 || category == 0x79 || category == 0x7A ? 1u : 0u;
        sourceFormat = DxtSourceFormat(format);
        TTDxtSourceMasks masks{};
        // The source texel size must match the texture's bits, because the row pitch given to the
        // compressor is computed from bits.
        if (!sourceFormat || TTDxtSourceFormat(static_cast<uint32_t>(sourceFormat), &masks) != 0 ||
            masks.bytes * 8 != bits)
            return TT_ERR_UNSUPPORTED;
    }
    int64_t offsets[TT_MAX_LEVELS], sizes[TT_MAX_LEVELS];
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        if (!level.texels) return TT_ERR_UNSUPPORTED;
        // Levels are packed without gaps. At 16 bits, 4x4, 2x2 and 1x1 start at 0, 32 and 40, for
        // a total of 42.
        offsets[i] = total;
        sizes[i] = mode == 2 ? DxtLevelBytes(level.width, level.height, dxtCode) : LevelBytes(level, bits);
        total += sizes[i];
    }
    // Only the texel part is rounded up to 16 bytes: 42 becomes 48, and the block 80. The header
    // still records the unrounded 42.
    int64_t blockSize = 32 + ((total + 15) & ~static_cast<int64_t>(15));
    // The size is returned as an int32_t, so anything larger is refused before allocating.
    if (blockSize > 0x7FFFFFFF) return TT_ERR_UNSUPPORTED;
    auto* block = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(blockSize)));
    if (!block) return TT_ERR_MEMORY;
    int formatCode = mode == 2 ? dxtCode : TTGetXboxFormatCode(type);
    TTMakeXboxHeader(top->width, top->height, type, bits, count, formatCode, static_cast<uint32_t>(total), block);
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        uint8_t* at = block + 32 + offsets[i];
        int result = TT_OK;
        if (mode == 1) {
            memcpy(at, level.texels, static_cast<size_t>(sizes[i]));
        } else if (mode == 0) {
            result = TTSwizzleXvrLevel(at, level.texels, level.width, level.height, bits);
        } else {
            // The compressor writes whole blocks, so its buffer is the level's block size.
            memset(at, 0xFF, static_cast<size_t>(sizes[i]));
            int blockBytes = dxtCode == 12 ? 8 : 16;
            // Widths below 4 divide to 0 but still fill one block, so the row pitch is never less
            // than one block.
            int across = level.width / 4 > 0 ? level.width / 4 : 1;
            int32_t r = TTDxtEncodeRect(at, static_cast<uint32_t>(dxtCode), static_cast<uint32_t>(across * blockBytes),
                                        static_cast<uint32_t>(level.width), static_cast<uint32_t>(level.height),
                                        level.texels, static_cast<uint32_t>(sourceFormat),
                                        static_cast<uint32_t>(level.width * (bits / 8)), 0.0f, flags);
            result = r;
        }
        // A failure at any level discards the whole block, so a partly filled one is never handed
        // out.
        if (result) {
            TTFree(block);
            return result;
        }
    }
    *data = block;
    *size = static_cast<int32_t>(blockSize);
    return TT_OK;
}

}  // extern "C"
