// GameCube level encoding: 32-bit texels or indices into linear levels of the
// type's texel format, then into the tiled layout of a .gvr texel block.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Format 14 counts as 32 bits because its linear levels stay full texels until TTTileGcLevels
// compresses them. Zero marks an unknown format, which the encoder rejects.
int DirectBits(int format) {
    switch (format) {
        case 0: return 4;
        case 1: case 2: return 8;
        case 3: case 4: case 5: return 16;
        case 6: case 14: return 32;
        default: return 0;
    }
}

const TTTexelLevel* FirstLevel(const TTEncodedTexture* t) {
    for (const TTTexelLevel& level : t->levels)
        if (level.texels) return &level;
    return nullptr;
}

// Bytes and offsets of the tiled chain; CMPR takes 4 bits a texel.
int32_t ChainSize(int width, int height, int bits, int mipmap, int32_t* offsets, int* further) {
    // With mipmap set, further receives the number of levels below the top one. Without it the
    // sizing code stores 1, so the value has meaning for chains alone.
    if (bits == 4) return TTGcDataSize4(width, height, mipmap, offsets, further);
    if (bits == 8) return TTGcDataSize8(width, height, bits, mipmap, offsets, further);
    return TTGcDataSize16(width, height, bits, mipmap, offsets, further);
}

}  // namespace

extern "C" {

// Builds linear, untiled levels, which TTTileGcLevels turns into the final block. On success the
// caller owns the record; on failure after the argument check out holds null.
int TTEncodeGcLevels(TTEncodedTexture** out, const PVR_Input* input, uint32_t category, int format, int mipmap,
                     int flip) {
    if (!out || !input) return TT_ERR_NULL;
    *out = nullptr;
    // Kind 0 is direct colour, 2 an index with a separate palette and 8 an index with an embedded
    // one. Mipmapped kinds are refused here, since the mipmap argument sets that bit itself.
    unsigned kind = (category >> 8) & 0xFF;
    bool indexed = kind == 0x02 || kind == 0x08;
    if (kind != 0 && !indexed) return TT_ERR_LAST;
    int bits = indexed ? input->bits : DirectBits(format);
    if (bits != 4 && bits != 8 && bits != 16 && bits != 32) return TT_ERR_LAST;
    if (indexed && bits > 8) return TT_ERR_LAST;
    const TTConvertSettings* s = TTGetWorkingSettings();
    int reduction = s->baseLevel;
    const TTTexelLevel& top = input->levels[0];
    if (reduction < 0 || reduction >= TT_MAX_LEVELS || !top.texels || top.width <= 0 || top.height <= 0 ||
        top.width > 0x8000 || top.height > 0x8000)
        return TT_ERR_LAST;

    uint32_t type;
    // An 8-bit index with an embedded palette of format 4 gives 0x1809, and 0x1909 once the mipmap
    // bit is added.
    if (kind == 0)
        type = static_cast<uint32_t>(format) & 0xFF;
    else if (kind == 0x02)
        type = bits == 4 ? 0x208 : 0x209;
    else  // the palette's format rides in bits 12-15
        type = (bits == 4 ? 0x808u : 0x809u) | (format == 4 ? 0x1000u : format == 5 ? 0x2000u : 0u);
    // The base level setting drops that many top levels: 256x64 with a setting of 2 starts at
    // 64x16.
    int width0 = top.width >> reduction, height0 = top.height >> reduction;
    if (width0 < 1) width0 = 1;
    if (height0 < 1) height0 = 1;
    int count = 1;
    if (mipmap) {
        type |= 0x100;
        int further = 0;
        // Only the level count is wanted, so no offsets are requested. The count leaves out the
        // top level, hence the + 1 after it.
        ChainSize(width0, height0, format == 14 && kind == 0 ? 4 : bits, 1, nullptr, &further);
        count = further + 1;
    }
    // Levels are stored from index reduction upwards, so the cap keeps the last one inside the
    // array.
    if (count > TT_MAX_LEVELS - reduction) count = TT_MAX_LEVELS - reduction;

    auto* record = static_cast<TTEncodedTexture*>(TTMalloc(sizeof(TTEncodedTexture)));
    if (!record) return TT_ERR_MEMORY;
    *record = TTEncodedTexture{};
    record->typeCode = static_cast<int32_t>(type);
    record->levelCount = count;
    record->bits = bits;
    int sourceBytes = indexed ? 1 : 4;
    int base = 0;
    for (int i = 0; i < count; ++i) {
        int m = reduction + i;
        // Level 0 is the source until the loop meets a supplied level, which then serves the
        // missing ones after it. With levels 0 and 2 supplied, level 3 is sampled from level 2
        // with d = 1, taking every second texel unfiltered.
        if (input->levels[m].texels) base = m;
        const TTTexelLevel& source = input->levels[base];
        int d = m - base;
        int width = source.width >> d, height = source.height >> d;
        if (width < 1) width = 1;
        if (height < 1) height = 1;
        // 4-bit rows start on a byte: a one-wide level keeps a byte a row.
        int64_t pitch = bits == 4 ? (width + 1) / 2 : static_cast<int64_t>(width) * bits / 8;
        int64_t size = pitch * height;
        auto* data = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(size)));
        if (!data) {
            TTFreeEncodedTexture(&record);
            return TT_ERR_MEMORY;
        }
        // Needed for 4-bit levels, whose nibbles are OR-ed into the byte below.
        memset(data, 0, static_cast<size_t>(size));
        // The slot is m, not i, so skipped top levels stay empty and the tiler finds the start by
        // looking for texels. Once stored here, the data is released along with the record.
        record->levels[m] = {width, height, data};
        for (int j = 0; j < height; ++j) {
            // The flip works on target rows before scaling up to source rows: with height 4 and d
            // = 1, the first target row reads source row 6.
            int row = (flip ? height - 1 - j : j) << d;
            if (row >= source.height) row = source.height - 1;
            uint8_t* line = data + pitch * j;
            for (int k = 0; k < width; ++k) {
                int column = k << d;
                if (column >= source.width) column = source.width - 1;
                const uint8_t* t = source.texels + (static_cast<size_t>(row) * source.width + column) * sourceBytes;
                if (bits == 4) {
                    // Direct 4-bit texels keep the top four bits of red, and red alone stands for
                    // the intensity. Even columns go into the high nibble, as the tiles expect.
                    uint8_t v = static_cast<uint8_t>(indexed ? t[0] & 15 : t[2] >> 4);
                    line[k / 2] |= static_cast<uint8_t>(k & 1 ? v : v << 4);
                } else if (bits == 8) {
                    // Format 2 packs the high nibbles of alpha and red: alpha 0xC8 and red 0x7F
                    // give 0xC7. Format 1 stores red as it is.
                    line[k] = indexed ? t[0] : format == 2 ? static_cast<uint8_t>((t[3] & 0xF0) | t[2] >> 4) : t[2];
                } else if (bits == 16) {
                    ttPut16(line + k * 2, TTPackGcTexel(t, static_cast<uint32_t>(format), 0));
                } else {
                    memcpy(line + k * 4, t, 4);
                }
            }
        }
    }
    *out = record;
    return TT_OK;
}

// Sizes the chain, clears one block for it and tiles each level at its offset. The caller owns the
// block; on errors after the argument check data is null and size 0.
int TTTileGcLevels(uint8_t** data, int32_t* size, const TTEncodedTexture* texture) {
    if (!data || !size || !texture) return TT_ERR_NULL;
    *data = nullptr, *size = 0;
    const TTTexelLevel* top = FirstLevel(texture);
    if (!top) return TT_ERR_NULL;
    int slot = static_cast<int>(top - texture->levels);
    int count = texture->levelCount;
    if (count < 1 || slot + count > TT_MAX_LEVELS) return TT_ERR_LAST;
    // The high type byte must be 0 or 1, direct colour with or without mipmaps. Such levels hold
    // 32-bit texels but occupy 4 bits a texel once compressed, so sizes and offsets use 4.
    bool cmpr = (texture->typeCode & 0xFF) == 14 && ((texture->typeCode >> 8) & 0xFF) <= 1;
    int bits = cmpr ? 4 : texture->bits;
    int32_t offsets[TT_MAX_LEVELS];
    // Levels that the sizing call gives no offset keep -1 and are refused in the loop.
    for (int32_t& o : offsets) o = -1;
    int further = 0;
    // The chain is computed afresh from the top size and the current maximum mip setting, so that
    // setting has to match the one in force when the levels were encoded.
    int32_t total = ChainSize(top->width, top->height, bits, count > 1, offsets, &further);
    if (total <= 0) return TT_ERR_UNSUPPORTED;
    auto* block = static_cast<uint8_t*>(TTMalloc(total));
    if (!block) return TT_ERR_MEMORY;
    memset(block, 0, static_cast<size_t>(total));
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = texture->levels[slot + i];
        // A gap ends the tiling without an error; the space of the remaining levels stays zero.
        if (!level.texels) break;
        // Guards the write: a level whose own size disagrees with the computed chain could
        // otherwise run past the block.
        if (i >= TT_MAX_LEVELS || offsets[i] < 0 || offsets[i] + ttGcLevelBytes(level.width, level.height, bits) > total) {
            TTFree(block);
            return TT_ERR_UNSUPPORTED;
        }
        uint8_t* at = block + offsets[i];
        int r = TT_OK;
        if (cmpr) {
            // The compressor returns a byte count on success, so its result must not be passed on
            // as a status.
            int32_t n = TTCompressDxtImage(level.width, level.height, level.texels, at);
            r = n == TT_ERR_MEMORY ? TT_ERR_MEMORY : TT_OK;
        } else if (bits == 4) {
            r = TTGcTile4(level.width, level.height, level.texels, at);
        } else if (bits == 8) {
            r = TTGcTile8(level.width, level.height, level.texels, at);
        } else if (bits == 16) {
            r = TTGcTile16(level.width, level.height, level.texels, at);
        } else {
            r = TTGcTile32(level.width, level.height, level.texels, at);
        }
        if (r) {
            TTFree(block);
            return r;
        }
    }
    *data = block, *size = total;
    return TT_OK;
}

}  // extern "C"
