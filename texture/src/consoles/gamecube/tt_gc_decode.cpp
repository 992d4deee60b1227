// GameCube texel chunk ("GVRT" payload) back into levels: tiles undone,
// CMPR blocks decoded, direct texels expanded to 32 bits, BIND palettes
// turned into a bank. Every read is checked against the payload.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

int Half(int v) { return v > 1 ? v / 2 : 1; }
int Min(int a, int b) { return a < b ? a : b; }
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

void Store(uint8_t* out, uint8_t a, uint8_t r, uint8_t g, uint8_t b) { out[0] = b, out[1] = g, out[2] = r, out[3] = a; }

// Hands everything stored in the input so far to the release call and passes the code through, so
// an error path is a single return.
int Fail(PVR_Input* input, int result) {
    TTFreeDecodedInput(input);
    return result;
}

// Stored bits per texel of a level; CMPR packs 4 bits per texel.
int StoredBits(uint32_t type, bool palette) {
    // Zero marks a type that can't be decoded. With a palette the low byte gives the index depth
    // instead of a texel format: 8 means 4 bits, 9 means 8 bits.
    int format = static_cast<int>(type & 0xFF);
    if (palette) return format == 8 ? 4 : format == 9 ? 8 : 0;
    switch (format) {
        case 0: case 14: return 4;
        case 1: case 2: return 8;
        case 3: case 4: case 5: return 16;
        case 6: return 32;
        default: return 0;
    }
}

// Bytes a level occupies; tiles never shrink below one tile. CMPR counts as
// 4 bits in 8x8 tiles.
int64_t LevelBytes(int w, int h, int bits) { return ttGcLevelBytes(w, h, bits); }

int64_t TexelAt(int x, int y, int w, int h, int bits) { return ttGcTexelAt(x, y, w, h, bits); }

// CMPR: 8x8 tiles of four big-endian DXT1 blocks with mirrored index bits.
int DecodeCmpr(uint8_t* level, const uint8_t* data, int64_t room, int w, int h) {
    // A tile holds 2x2 blocks, so a side shorter than 8 is decoded as a full tile and cropped at
    // the end.
    int pw = w < 8 ? 8 : w, ph = h < 8 ? 8 : h;
    int64_t stored = static_cast<int64_t>(w) * h / 2;
    if (stored < 32) stored = 32;
    int tilesAcross = (pw + 7) / 8, tileRows = (ph + 7) / 8;
    int64_t needed = static_cast<int64_t>(tilesAcross) * tileRows * 32;
    if (needed > stored) needed = stored;  // the padded image reads zero blocks past the data
    if (needed > room) return TT_ERR_TRUNCATED;
    std::vector<uint8_t> tiles(static_cast<size_t>(tilesAcross) * tileRows * 32, 0);
    memcpy(tiles.data(), data, static_cast<size_t>(needed));
    std::vector<uint8_t> dxt(static_cast<size_t>(pw / 4) * (ph / 4) * 8);
    // The image has to carry the padded size: the block walk derives its linear row length from
    // it, and both the dxt buffer and the decoder expect that same length.
    TTGcImage image{pw, ph, tiles.data()};
    TTGcCmprToDxt1(dxt.data(), &image);
    std::vector<uint8_t> full(static_cast<size_t>(pw) * ph * 4);
    // The GameCube's own DXT1 rule: endpoints widened by bit replication, rounded thirds.
    TTDxtSurface blocks{pw, ph, 0, dxt.data(), 0, 0, 0, 0, 0, 0}, decoded{};
    TTDxtDecode(&blocks, &decoded, full.data());
    // Source rows are pw texels long and level rows w, so each row is copied on its own. A 4x4
    // level takes the first 16 of every 32 bytes from the top four rows.
    for (int y = 0; y < h; ++y)
        memcpy(level + static_cast<size_t>(y) * w * 4, full.data() + static_cast<size_t>(y) * pw * 4,
               static_cast<size_t>(w) * 4);
    return TT_OK;
}

// GameCube palettes are big-endian 16-bit entries; the bank keeps them little-endian.
int AddBindBank(PVR_Input* input, const uint8_t* data, int entries, int format) {
    // The bank must exist before its entries can be touched, so a failure returns first. The swap
    // turns the stored bytes 12 34 into 34 12, both meaning 0x1234.
    if (int r = ttAddOnlyBank(input, data, entries * 2, entries, format)) return r;
    auto* copy = static_cast<uint8_t*>(input->paletteBanks->banks[0].entries);
    for (int i = 0; i < entries; ++i) std::swap(copy[2 * i], copy[2 * i + 1]);
    return TT_OK;
}

}  // namespace

extern "C" {

// Looks up palette types by their low 16 bits, so higher bits don't prevent a match: 0x0209 gives
// 0x0C00. A type without a row comes back whole and unchanged.
uint32_t TTGcTypeRow(uint32_t type) {
    static const uint16_t kRows[][2] = {
        {0x0208, 0x0A00}, {0x0209, 0x0C00}, {0x0308, 0x0B00}, {0x0309, 0x0D00}, {0x0808, 0x1000}, {0x0809, 0x1600},
        {0x0908, 0x1100}, {0x0909, 0x1700}, {0x1808, 0x1200}, {0x1809, 0x1800}, {0x1908, 0x1300}, {0x1909, 0x1900},
        {0x2808, 0x1400}, {0x2809, 0x1A00}, {0x2908, 0x1500}, {0x2909, 0x1B00}};
    for (const auto& row : kRows)
        if (row[0] == (type & 0xFFFF)) return row[1];
    return type;
}

// Checks the type first, then takes an embedded palette off the front of the payload, then decodes
// levels from largest to smallest. Results land in the input level by level. Errors found once
// storing has begun release it through Fail.
int TTDecodeGvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type) {
    if (!input || !payload || width < 1 || height < 1) return TT_ERR_NULL;
    if (!PowerOfTwo(width) || !PowerOfTwo(height) || width > 1024 || height > 1024) return TT_ERR_UNSUPPORTED;
    // For type 0x1909 the category is 9 (embedded palette with mipmaps), the low byte 9 means
    // 8-bit indices and bits 12-15 give palette format 1. Odd categories are the mipmapped ones.
    unsigned category = (type >> 8) & 0xF;
    bool palette = category == 2 || category == 3 || category == 8 || category == 9;
    bool bind = category == 8 || category == 9;
    bool mipmapped = category & 1;
    int format = static_cast<int>(type & 0xFF);
    int bits = StoredBits(type, palette);
    if (!bits || category == 4 || category == 5 || category > 9) return TT_ERR_UNSUPPORTED;
    int64_t size = length;
    const uint8_t* data = payload;
    input->texelType = palette ? 2 : 0;
    input->bits = palette ? bits : 32;
    if (bind) {
        int entries = bits == 4 ? 16 : 256;
        // The type stores 0, 1 or 2 for the palette formats that the rest of the code numbers 3, 4
        // and 5, hence the + 3 below.
        int paletteFormat = static_cast<int>((type >> 12) & 0xF);
        if (paletteFormat > 2) return TT_ERR_UNSUPPORTED;
        if (entries * 2 > size) return TT_ERR_TRUNCATED;
        if (int r = AddBindBank(input, data, entries, paletteFormat + 3)) return Fail(input, r);
        // Pointer and size move together so that the room for each level is counted from the first
        // texel, not from the palette.
        data += entries * 2, size -= entries * 2;
    }
    // The chain ends when the shorter side reaches 1. A 64x16 texture has 5 levels, the last one
    // 4x1.
    int count = 1;
    if (mipmapped)
        for (int side = Min(width, height); side > 1; side /= 2) ++count;
    if (count > TT_MAX_LEVELS) count = TT_MAX_LEVELS;
    int64_t at = 0;
    int w = width, h = height;
    for (int i = 0; i < count; ++i, w = Half(w), h = Half(h)) {
        int64_t bytes = LevelBytes(w, h, bits);
        int64_t room = size - at;
        bool cmpr = !palette && format == 14;
        if (bytes > room) {  // every texel lies inside the level's tiles
            // A missing top level is an error, whereas a missing smaller level merely ends the
            // chain with the levels already decoded.
            if (i == 0) return Fail(input, TT_ERR_TRUNCATED);
            break;  // a shorter chain than the type promises: keep what is there
        }
        const uint8_t* src = data + at;
        int64_t texels = static_cast<int64_t>(w) * h;
        int64_t outBytes = palette ? static_cast<int64_t>(w) * h * bits / 8 : texels * 4;
        // A 1x1 level of 4-bit indices works out at 0 bytes but still needs one to hold its
        // nibble.
        if (outBytes < 1) outBytes = 1;
        auto* level = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(outBytes)));
        if (!level) return Fail(input, TT_ERR_MEMORY);
        // The level is registered before it is filled, so that Fail can release it if decoding
        // goes wrong.
        input->levels[i] = {w, h, level};
        input->MipmapCnt = i + 1;
        if (cmpr) {
            if (int r = DecodeCmpr(level, src, room, w, h)) return Fail(input, r);
            at += bytes;
            continue;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // p is the place in the tiled data and k the linear texel number. For 4-bit texels
                // p is already a byte offset; for 16 and 32 bits it counts texels and is scaled
                // below.
                int64_t p = TexelAt(x, y, w, h, bits);
                int64_t k = static_cast<int64_t>(y) * w + x;
                uint32_t v;
                if (bits == 4) {
                    // The left texel of a pair sits in the high nibble: byte 0xA3 gives 10 for
                    // even x and 3 for odd x.
                    v = x & 1 ? src[p] & 15 : src[p] >> 4;
                    if (palette) {
                        uint8_t& out = level[k / 2];
                        // Packed by texel number: one-wide levels have x even throughout.
                        out = static_cast<uint8_t>(k & 1 ? (out & 0xF0) | v : (out & 0x0F) | v << 4);
                        continue;
                    }
                } else if (bits == 8) {
                    v = src[p];
                    if (palette) {
                        level[k] = static_cast<uint8_t>(v);
                        continue;
                    }
                } else if (bits == 16) {
                    v = static_cast<uint32_t>(src[p * 2]) << 8 | src[p * 2 + 1];
                } else {
                    // A 32-bit tile is 64 bytes: 16 alpha/red pairs, then 16 green/blue pairs. For
                    // p = 21 this is tile 1, texel 5, so the pairs lie at offsets 74 and 106.
                    const uint8_t* ar = src + (p / 16) * 64 + (p % 16) * 2;
                    const uint8_t* gb = ar + 32;
                    v = static_cast<uint32_t>(ar[0]) << 24 | static_cast<uint32_t>(ar[1]) << 16 |
                        static_cast<uint32_t>(gb[0]) << 8 | gb[1];
                }
                uint8_t a, r, g, b;
                TTUnpackGcTexel(static_cast<uint32_t>(format), v, &a, &r, &g, &b, 1);
                Store(level + k * 4, a, r, g, b);
            }
        at += bytes;
    }
    return TT_OK;
}

}  // extern "C"
