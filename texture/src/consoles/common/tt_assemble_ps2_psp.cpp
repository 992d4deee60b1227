// PS2 and PSP texel blocks: each level rearranged into the console's memory
// order at the offset its size rule gives.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Converts single texel levels between linear order and the PS2 or PSP memory order, and packs the
// levels of an encoded texture into one newly allocated block. Both assemblers hand Assemble an
// offset rule, a byte count and a placer, and the placer calls the same swizzle function that is
// exported for single levels. PS2 levels go through SvrLevel, which picks the GS steps by bit
// depth and size; PSP levels go to the PSP swizzler unless their type is DXT. A plain size is at
// least one byte, so a 1x1 level of 4 bits, 0 by the division, counts as 1.
int64_t PlainBytes(int width, int height, int bits) {
    int64_t size = static_cast<int64_t>(width) * height * bits / 8;
    return size < 1 ? 1 : size;
}

// Only the second byte of the type decides: 0x9104 gives 0x91 and passes, 0x6904 gives 0x69 and
// does not.
bool KxCategory(uint32_t type) {
    unsigned c = (type >> 8) & 0xFF;
    return c >= 0x90 && c <= 0x9D;
}

bool PspDirect(uint32_t type) {
    unsigned c = (type >> 8) & 0xFF;
    return c == 0x80 || c == 0x81;
}

// The low byte marks DXT only inside the direct categories, so 0x800A passes (category 0x80,
// format 10) while 0x8A0A fails on its category.
bool PspDxt(uint32_t type) {
    int f = static_cast<int>(type & 0xFF);
    return PspDirect(type) && ((f >= 10 && f <= 12) || (f >= 26 && f <= 28));
}

// Bytes a PSP level occupies in its encoded form.
int64_t PspLevelBytes(int width, int height, int bits, uint32_t type) {
    // The larger of the two sizes wins. Assemble's room check and the DXT copies below both use
    // this length, so they must keep sharing it.
    int64_t size = PlainBytes(width, height, bits);
    if (PspDxt(type)) {
        int64_t compressed = TTPspDxtDataSize(static_cast<int>(type & 0xFF), width, height);
        if (compressed > size) size = compressed;
    }
    return size;
}

using GsStep = int (*)(int, int, const uint8_t*, uint8_t*);

// GS conversion, with the strip reordering before it and the page cut after it for KX types;
// the way back passes the inverse steps in the same order.
int GsLevel(uint8_t* destination, const uint8_t* source, int width, int height, size_t bytes, bool kx,
            GsStep reorder, GsStep convert, GsStep split) {
    // Without KX the one conversion writes straight to the destination and needs no scratch
    // memory. A step signals failure with any non-zero value.
    if (!kx) return convert(width, height, source, destination) ? TT_ERR_UNSUPPORTED : TT_OK;
    // The three steps run source to a, a to b, b to destination, so the caller's source stays
    // unchanged and the chain stops at the first step that fails.
    auto* a = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes)));
    auto* b = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes)));
    int result = TT_OK;
    if (!a || !b)
        result = TT_ERR_MEMORY;
    else if (reorder(width, height, source, a) || convert(width, height, a, b) || split(width, height, b, destination))
        result = TT_ERR_UNSUPPORTED;
    TTFree(a);
    TTFree(b);
    return result;
}

// The first filled slot need not be slot 0; it becomes the base that Assemble counts its levels
// from. The slot is left unwritten when no level has texels.
const TTTexelLevel* FirstLevel(const TTEncodedTexture* t, int* slot) {
    for (int i = 0; i < TT_MAX_LEVELS; ++i)
        if (t->levels[i].texels) {
            *slot = i;
            return &t->levels[i];
        }
    return nullptr;
}

// Checks everything before it allocates, then places the levels one by one. The outputs are
// written only on success, and the block then belongs to the caller.
template <typename Rule, typename Bytes, typename Place>
int Assemble(uint8_t** data, int32_t* size, const TTEncodedTexture* texture, Rule rule, Bytes levelBytes,
             Place place) {
    int slot = 0;
    const TTTexelLevel* top = texture ? FirstLevel(texture, &slot) : nullptr;
    if (!top || !data || !size) return TT_ERR_NULL;
    int count = texture->levelCount;
    // The levels must lie in consecutive slots from the first filled one, so the last index read,
    // slot + count - 1, has to stay inside the array.
    if (count < 1 || slot + count > TT_MAX_LEVELS) return TT_ERR_LAST;
    int32_t offsets[TT_MAX_LEVELS + 1];
    // Marks each offset as unset, so a level the rule does not fill in is still negative at the
    // check below.
    for (int32_t& o : offsets) o = -1;
    int further = 0;
    // The rule fills the offsets and returns the size of the whole block; zero or less means it
    // has no layout for these dimensions.
    int32_t total = rule(top->width, top->height, count > 1, offsets, &further);
    if (total <= 0) return TT_ERR_UNSUPPORTED;
    for (int i = 0; i < count; ++i) {
        // The byte count is 64-bit, so the sum cannot wrap. A level of 4096 bytes at offset 1360
        // needs a total of at least 5456.
        const TTTexelLevel& level = texture->levels[slot + i];
        // A level the rule gives no room for is refused rather than written past the block.
        if (!level.texels || offsets[i] < 0 || offsets[i] + levelBytes(level) > total) return TT_ERR_UNSUPPORTED;
    }
    auto* block = static_cast<uint8_t*>(TTMalloc(total));
    if (!block) return TT_ERR_MEMORY;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        // A level that cannot be placed discards the whole block, and the placer's own code goes
        // back to the caller.
        int result = place(block + offsets[i], level);
        if (result) {
            TTFree(block);
            return result;
        }
    }
    *data = block;
    *size = total;
    return TT_OK;
}

// The inverse of the 16-bit conversion takes a destination offset besides.
int Convert32To16(int width, int height, const uint8_t* source, uint8_t* destination) {
    // Accepts powers of two from 1 to 1024: 128 & 127 is 0, but 96 & 95 is 64 and is refused. The
    // -1 reaches the caller of GsLevel as TT_ERR_UNSUPPORTED.
    if (width < 1 || width > 1024 || (width & (width - 1)) || height < 1 || height > 1024 || (height & (height - 1)))
        return -1;
    return TTGsConvert32To16(width, height, source, destination, 0);
}

// One switch serves both directions, so the size limits that select conversion are the same for
// swizzling and unswizzling. A level below its limit breaks out to the plain copy.
int SvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type,
             bool forward) {
    if (!destination || !source) return TT_ERR_NULL;
    if (width < 1 || height < 1) return TT_ERR_LAST;
    size_t bytes = static_cast<size_t>(PlainBytes(width, height, bits));
    bool kx = KxCategory(type);
    switch (bits) {
        case 4:
            // The limits differ by depth: a 128x64 level is converted at 8 bits, but at 4 bits it
            // is copied as 4096 linear bytes. One mipmap chain can therefore hold both kinds of
            // level.
            if (width >= 128 && height >= 128)
                return forward ? GsLevel(destination, source, width, height, bytes, kx, TTGsReorderStrips4,
                                         TTGsConvert4To32, TTGsSplitPages4)
                               : GsLevel(destination, source, width, height, bytes, kx, TTGsJoinPages4,
                                         TTGsConvert32To4, TTGsRestoreStrips4);
            break;
        case 8:
            if (width >= 128 && height >= 64)
                return forward ? GsLevel(destination, source, width, height, bytes, kx, TTGsReorderStrips8,
                                         TTGsConvert8To32, TTGsSplitPages8)
                               : GsLevel(destination, source, width, height, bytes, kx, TTGsJoinPages8,
                                         TTGsConvert32To8, TTGsRestoreStrips8);
            break;
        case 16:
            if (width >= 64 && height >= 64)
                return forward ? GsLevel(destination, source, width, height, bytes, kx, TTGsReorderStrips16,
                                         TTGsConvert16To32, TTGsSplitPages16)
                               : GsLevel(destination, source, width, height, bytes, kx, TTGsJoinPages16,
                                         Convert32To16, TTGsRestoreStrips16);
            break;
        case 32:
            // 32-bit texels need no depth conversion, so only the page step remains, and only for
            // KX types.
            if (kx && width >= 64 && height >= 64) {
                int r = forward ? TTGsSplitPages32(width, height, source, destination)
                                : TTGsJoinPages32(width, height, source, destination);
                return r ? TT_ERR_UNSUPPORTED : TT_OK;
            }
            break;
        case 24: break;
        default: return TT_ERR_LAST;
    }
    memcpy(destination, source, bytes);
    return TT_OK;
}

}  // namespace

extern "C" {

int TTSwizzleSvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type) {
    return SvrLevel(destination, source, width, height, bits, type, true);
}

int TTUnswizzleSvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type) {
    return SvrLevel(destination, source, width, height, bits, type, false);
}

int TTSwizzleUvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type) {
    if (!destination || !source) return TT_ERR_NULL;
    // DXT data keeps its order and is copied whole, so the source must hold the full PspLevelBytes
    // length, not just the plain size.
    if (PspDxt(type)) {
        memcpy(destination, source, static_cast<size_t>(PspLevelBytes(width, height, bits, type)));
        return TT_OK;
    }
    return TTPspSwizzle(destination, source, width, height, bits);
}

int TTUnswizzleUvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type) {
    if (!destination || !source) return TT_ERR_NULL;
    if (PspDxt(type)) {
        memcpy(destination, source, static_cast<size_t>(PspLevelBytes(width, height, bits, type)));
        return TT_OK;
    }
    // Folds any failure into TT_ERR_LAST, whereas the swizzling direction returns the swizzler's
    // result as it is.
    return TTPspUnswizzle(destination, source, width, height, bits) ? TT_ERR_LAST : TT_OK;
}

int TTAssembleSvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture) {
    // Assemble tests the texture too, but the bit depth and type are read before it runs.
    if (!texture) return TT_ERR_NULL;
    int bits = texture->bits;
    auto type = static_cast<uint32_t>(texture->typeCode);
    uint32_t category = type & 0xFF00;
    return Assemble(
        data, size, texture,
        [&](int w, int h, bool mip, int32_t* offsets, int* further) {
            // PS2 picks the offset rule by bit depth: 4 and 8 bits take the indexed one.
            return bits <= 8 ? TTLevelOffsetsPs2Indexed(w, h, mip, bits, offsets, further, category)
                             : TTLevelOffsetsPs2(w, h, mip, bits, offsets, further, category);
        },
        [&](const TTTexelLevel& l) { return PlainBytes(l.width, l.height, bits); },
        [&](uint8_t* at, const TTTexelLevel& l) {
            return TTSwizzleSvrLevel(at, l.texels, l.width, l.height, bits, type);
        });
}

int TTAssembleUvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture) {
    if (!texture) return TT_ERR_NULL;
    int bits = texture->bits;
    auto type = static_cast<uint32_t>(texture->typeCode);
    uint32_t category = type & 0xFF00;
    return Assemble(
        data, size, texture,
        [&](int w, int h, bool mip, int32_t* offsets, int* further) {
            // PSP picks the rule by type category instead, so a type outside 0x80 and 0x81 takes
            // the indexed rule whatever its depth.
            return PspDirect(type) ? TTLevelOffsetsPsp(w, h, mip, bits, offsets, further, category)
                                   : TTLevelOffsetsPspIndexed(w, h, mip, bits, offsets, further, category);
        },
        [&](const TTTexelLevel& l) { return PspLevelBytes(l.width, l.height, bits, type); },
        [&](uint8_t* at, const TTTexelLevel& l) {
            return TTSwizzleUvrLevel(at, l.texels, l.width, l.height, bits, type);
        });
}

}  // extern "C"
