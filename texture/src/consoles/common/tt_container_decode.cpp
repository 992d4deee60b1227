// Container texel decoding: the texel chunk of a .pvr, .svr, .xvr or .uvr
// back into the levels of a PVR_Input, undoing the console's memory order.
// Every count and offset read from the file is checked against the payload.
#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// The product is computed in 64 bits, so large sides cannot overflow it, and the result is at
// least one byte: a 1x1 level at 4 bits gives 4 / 8 = 0 and counts as 1.
int64_t Bytes(int width, int height, int bits) {
    int64_t n = static_cast<int64_t>(width) * height * bits / 8;
    return n < 1 ? 1 : n;
}

// Sides round down but stop at 1, so a 4x1 level is followed by 2x1 and then 1x1.
int Half(int v) { return v > 1 ? v / 2 : 1; }

// Reserves a level block; 32-bit texels for direct colour, the stored bytes for indices.
uint8_t* NewLevel(PVR_Input* input, int i, int width, int height, int64_t bytes) {
    // TTMalloc takes a 32-bit size, so a larger level is refused before the cast below could wrap.
    if (bytes > 0x7FFFFFFF) return nullptr;
    auto* block = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes)));
    // The block is recorded in the input at once, so DecodeError can free it when a later step
    // fails. A null return is reported by the callers as TT_ERR_MEMORY.
    if (block) input->levels[i] = {width, height, block};
    return block;
}

uint8_t* NewDirectLevel(PVR_Input* input, int i, int width, int height) {
    return NewLevel(input, i, width, height, static_cast<int64_t>(width) * height * 4);
}

// Needed for 4-bit PS2 and PSP levels, which the encoder writes with the first texel of a byte in
// the low nibble. After the swap it sits in the high nibble, as in the Quorlane levels.
void SwapNibbles(uint8_t* data, int64_t n) {
    for (int64_t i = 0; i < n; ++i) TTSwapNibbles(&data[i]);
}

// Internal texels lie in memory as B, G, R, A, the reverse of the argument order.
void Store(uint8_t* out, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    out[0] = b, out[1] = g, out[2] = r, out[3] = a;
}


// Quorlane offsets of mipmapped square levels: one pad texel, then smaller levels first.
const int32_t kPvrMipTexels[12] = {2, 1, 2, 6, 22, 86, 342, 1366, 5462, 21846, 87382, 349526};

// n is 1 for the 1x1 level, 2 for 2x2 and so on. An 8x8 level has n = 4 and starts after 22 texels
// (1 pad + 1 + 4 + 16): byte 44 at 16 bits, 24 at 8 bits, 12 at 4 bits. The clamp keeps n inside
// the table.
int64_t PvrMipByte(int n, int bits) {
    int64_t t = kPvrMipTexels[n < 0 ? 0 : n > 11 ? 11 : n];
    switch (bits) {
        case 4: return (t + 2) / 2;
        case 8: return t + 2;
        case 16: return 2 * t;
        default: return 4 * t;
    }
}

// The encoder stores Quorlane 32-bit texels as blue, alpha, red, green from the top byte.
void ExpandPvr(uint8_t* out, const uint8_t* data, int width, int height, int bits, int format) {
    int64_t count = static_cast<int64_t>(width) * height;
    for (int64_t i = 0; i < count; ++i) {
        uint8_t* t = out + i * 4;
        if (bits == 32) {
            // Undoes the word PackTexel builds for this console, b << 24 | a << 16 | r << 8 | g;
            // the two must change together.
            uint32_t v = ttGet32(data + i * 4);
            Store(t, static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                  static_cast<uint8_t>(v >> 24));
        } else if (format == 3) {
            if ((i & 1) || i + 1 >= count) continue;  // pairs; a lone last texel stays 0
            // Two neighbouring texels share two 16-bit words, so the even index decodes both and
            // writes 8 bytes, and the odd index has nothing left to do.
            uint8_t pair[8];
            TTUnpackPvrTexel(pair, data + i * 2, 3, 1);
            memcpy(t, pair, 8);
        } else {
            TTUnpackPvrTexel(t, data + i * bits / 8, format, 1);
        }
    }
}

// Frees what the input owns and hands `result` back, so a decoder can clean up and return in one
// statement. Each level pointer must be null or a TTMalloc block on entry, so the input has to be
// initialised before a decoder sees it. Freed pointers are cleared, which makes a second call
// harmless.
int DecodeError(PVR_Input* input, int result) {
    for (auto& level : input->levels) {
        TTFree(level.texels);
        level = TTTexelLevel{};
    }
    // The entries go first, then the bank array that points to them, then the list itself; any
    // other order would read freed memory.
    if (input->paletteBanks) {
        for (int i = 0; i < input->paletteBanks->count; ++i) TTFree(input->paletteBanks->banks[i].entries);
        TTFree(input->paletteBanks->banks);
        TTFree(input->paletteBanks);
        input->paletteBanks = nullptr;
    }
    return result;
}

// Byte offsets of the levels that really fit, counted from the first texel byte after an embedded
// palette. A count of 0 means that not even level 0 fits, which the callers report as
// TT_ERR_TRUNCATED.
struct Chain {
    int count;
    int64_t offsets[TT_MAX_LEVELS];
};

// Levels that fit in `length` bytes, each at least `minimum` bytes, at most `further` after level 0.
Chain Sequential(int width, int height, int bits, int further, int64_t minimum, int64_t length) {
    Chain c{};
    int64_t at = 0;
    for (int i = 0; i <= further && i < TT_MAX_LEVELS; ++i) {
        int64_t size = Bytes(width, height, bits);
        // Small levels are padded in the file. A 32x32 chain at 4 bits with a minimum of 16 takes
        // 512, 128, 32 and then 16 bytes instead of 8, so its offsets are 0, 512, 640 and 672.
        if (size < minimum) size = minimum;
        if (at + size > length) break;
        c.offsets[c.count++] = at;
        at += size;
        width = Half(width);
        height = Half(height);
    }
    return c;
}

// Clearing the lowest set bit leaves 0 for a power of two: 8 & 7 is 0, while 12 & 11 is 8. Zero
// and negative values are refused.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// VQ: a codebook of 2x2 blocks (four 16-bit texels each), then twiddled index maps
// at half the texture's size, smallest first for mipmaps.
int DecodeVq(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height, uint32_t type) {
    int format = static_cast<int>(type & 0xFF);
    // Codebook texels are unpacked one at a time, so format 3, whose texels decode in pairs,
    // cannot be used here.
    if (TTGetPvrFormatBpp(format) != 16 || format == 3) return TT_ERR_UNSUPPORTED;
    bool mipmapped = TTIsMipmapType(type) != 0;
    int entries = 0;
    // Silences reports during the size check. The pop has to come before the early return, or the
    // caller would be left with reports switched off.
    TTPushReportMode(0);
    int checked = TTCheckVqSize(width, height, mipmapped, TTIsSmallVqType(type), &entries);
    TTPopReportMode();
    if (checked) return checked;
    // Each entry is four 16-bit texels, 8 bytes, so 256 entries take 2048 bytes. Unpacked to 32
    // bits an entry fills the 16 bytes of a codebook row.
    int64_t book = static_cast<int64_t>(entries) * 8;
    if (book > length) return TT_ERR_TRUNCATED;
    uint8_t codebook[256][16];
    for (int e = 0; e < entries; ++e)
        for (int k = 0; k < 4; ++k) {
            // Blocks are stored twiddled: (0,0), (0,1), (1,0), (1,1).
            static const int kSlot[4] = {0, 2, 1, 3};
            TTUnpackPvrTexel(codebook[e] + 4 * kSlot[k], payload + e * 8 + k * 2, format, 1);
        }
    const uint8_t* maps = payload + book;
    int64_t size = length - book;
    int count = 1;
    if (mipmapped) {
        int n = TTLog2Side(width);
        // A logarithm of 0 is right for width 1 alone; for another width it is replaced by 3,
        // which gives four levels.
        count = (n ? n : width == 1 ? 0 : 3) + 1;
        if (count > TT_MAX_LEVELS) count = TT_MAX_LEVELS;
    }
    input->texelType = 0;
    input->bits = 32;
    // The height matters to TTCheckVqSize alone; from here each level is a square of side w.
    int w = width;
    for (int i = 0; i < count; ++i, w = Half(w)) {
        int side = Half(w);  // one index per 2x2 block
        int64_t bytes = static_cast<int64_t>(side) * side;
        // n counts down as levels shrink. With w = 8 and four levels, n is 4 and the map starts at
        // entry 3 of the table, byte 6: one index for 1x1, one for 2x2 and four for 4x4 come
        // before it.
        int n = count - i;
        // The 1x1 level's index comes first, the 2x2 level's right after it.
        int64_t at = !mipmapped || w == 1 ? 0 : kPvrMipTexels[n - 1 > 11 ? 11 : n - 1];
        if (at + bytes > size) {
            // Without level 0 there is no image, so that is an error; a missing smaller level just
            // ends the chain.
            if (i == 0) return DecodeError(input, TT_ERR_TRUNCATED);
            break;
        }
        std::string indices(static_cast<size_t>(bytes), '\0');
        auto* flat = reinterpret_cast<uint8_t*>(indices.data());
        int r = TTUntwiddleSquare(flat, maps + at, side, 8);
        if (r) return DecodeError(input, r);
        uint8_t* level = NewDirectLevel(input, i, w, w);
        if (!level) return DecodeError(input, TT_ERR_MEMORY);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x) {
                // Texel (x 3, y 2) of a 4x4 level has side 2, so it takes index flat[1 * 2 + 1]
                // and the block's texel 0 * 2 + 1, the upper right one.
                int index = flat[(y / 2) * side + x / 2];
                // An index past a small codebook reads as transparent black.
                if (index < entries) memcpy(level + (static_cast<size_t>(y) * w + x) * 4, codebook[index] + 4 * ((y & 1) * 2 + (x & 1)), 4);
            }
        // Raised after each finished level, so a chain cut short still reports the right count.
        input->MipmapCnt = i + 1;
    }
    return TT_OK;
}

}  // namespace

// The embedded palette of BIND types becomes the input's only bank.
int ttAddOnlyBank(PVR_Input* input, const uint8_t* data, int bytes, int entries, int format) {
    // The three blocks are requested together and the input is changed after the last check, so a
    // failure leaves it as it was. The caller must already have checked that `bytes` bytes are
    // readable at `data`, and the input must not own a bank list yet, as the pointer is
    // overwritten.
    auto* list = static_cast<TTPaletteBankList*>(TTMalloc(sizeof(TTPaletteBankList)));
    auto* bank = static_cast<TTPalette*>(TTMalloc(sizeof(TTPalette)));
    auto* copy = static_cast<uint8_t*>(TTMalloc(bytes));
    if (!list || !bank || !copy) {
        TTFree(list);
        TTFree(bank);
        TTFree(copy);
        return TT_ERR_MEMORY;
    }
    // The bank gets its own copy because the payload belongs to the caller, and the PS2 path
    // reorders the entries in place.
    memcpy(copy, data, static_cast<size_t>(bytes));
    *bank = TTPalette{};
    bank->pixelFormat = format;
    bank->entryCount = entries;
    bank->entries = copy;
    list->count = 1;
    list->banks = bank;
    input->paletteBanks = list;
    return TT_OK;
}

extern "C" {

// Releases the levels and palette banks but not the PVR_Input itself. Null is accepted.
void TTFreeDecodedInput(PVR_Input* input) {
    if (input) DecodeError(input, 0);
}

int TTDecodePvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type) {
    if (!input || !payload || width < 1 || height < 1) return TT_ERR_NULL;
    if (TTIsVqType(type)) return DecodeVq(input, payload, length, width, height, type);
    unsigned category = (type >> 8) & 0xFF;
    int format = static_cast<int>(type & 0xFF);
    bool palette = TTIsPaletteType(type);
    // Palette types take their depth from the type code, direct colour takes it from the pixel
    // format in the low byte.
    int bits = palette ? TTGetTypeBpp(type) : TTGetPvrFormatBpp(format);
    if (bits != 4 && bits != 8 && bits != 16 && bits != 32) return TT_ERR_UNSUPPORTED;
    bool twiddled = TTIsTwiddledType(type);
    // Twiddled order interleaves the bits of x and y, which needs sides that are powers of two.
    if (twiddled && (!PowerOfTwo(width) || !PowerOfTwo(height))) return TT_ERR_UNSUPPORTED;
    const uint8_t* data = payload;
    int64_t size = length;
    // This category has four more bytes ahead of its levels. Skipping them here lets the offsets
    // below serve both twiddled mipmap categories.
    if (category == 0x12) data += 4, size -= 4;
    if (size < 0) return TT_ERR_TRUNCATED;
    int count = 1;
    // A mipmap type with unequal sides is read as a single level.
    if (TTIsMipmapType(type) && width == height) {
        int n = TTLog2Side(width);
        count = (n ? n : width == 1 ? 0 : 3) + 1;
        if (count > TT_MAX_LEVELS) count = TT_MAX_LEVELS;
    }
    input->texelType = palette ? 2 : 0;
    input->bits = palette ? bits : 32;
    int64_t sequential = 0;
    int w = width, h = height;
    for (int i = 0; i < count; ++i, w = Half(w), h = Half(h)) {
        int64_t bytes = Bytes(w, h, bits);
        // Twiddled chains store the smallest level first, so offsets come from the table; an 8x8
        // texture at 16 bits has its levels at bytes 44, 12, 4 and 2. Other chains run from the
        // largest level down, and `sequential` follows them.
        int64_t at = twiddled && count > 1 ? PvrMipByte(count - i, bits) : sequential;
        sequential += bytes;
        if (at + bytes > size) {
            if (i == 0) return DecodeError(input, TT_ERR_TRUNCATED);
            break;  // a shorter chain than the size promises: keep what is there
        }
        std::string linear(static_cast<size_t>(bytes), '\0');
        auto* flat = reinterpret_cast<uint8_t*>(linear.data());
        int r = TT_OK;
        if (!twiddled)
            memcpy(flat, data + at, static_cast<size_t>(bytes));
        else if (w == h)
            r = TTUntwiddleSquare(flat, data + at, w, bits);
        else
            r = TTUntwiddleRect(flat, data + at, w, h, bits);
        if (r) return DecodeError(input, r);
        // Indexed levels keep their packed indices, direct colour grows to four bytes per texel.
        uint8_t* level = palette ? NewLevel(input, i, w, h, bytes) : NewDirectLevel(input, i, w, h);
        if (!level) return DecodeError(input, TT_ERR_MEMORY);
        if (palette)
            memcpy(level, flat, static_cast<size_t>(bytes));
        else
            ExpandPvr(level, flat, w, h, bits, format);
        input->MipmapCnt = i + 1;
    }
    return TT_OK;
}

int TTDecodeSvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type) {
    if (!input || !payload || width < 1 || height < 1) return TT_ERR_NULL;
    // The size check below passes other families' types unchecked.
    if (!TTIsSvrType(type)) return TT_ERR_UNSUPPORTED;
    // TTCheckPs2Size must pass before the payload is touched; its error code is returned
    // unchanged.
    if (int r = TTCheckPs2Size(type, width, height)) return r;
    int format = static_cast<int>(type & 0xFF);
    bool palette = TTIsPaletteType(type);
    int bits = palette ? TTGetTypeBpp(type) : format == 8 ? 16 : format == 10 ? 24 : 32;
    int paletteBytes = TTGetSvrBindPaletteSize(type);
    if (paletteBytes > length) return TT_ERR_TRUNCATED;
    input->texelType = palette ? 2 : 0;
    input->bits = bits;
    if (paletteBytes) {
        // 32 and 64 bytes are 16 entries of 2 or 4 bytes; other sizes are taken as 256 entries. So
        // 512 bytes give 2-byte entries (format 8) and 1024 bytes give 4-byte entries (format 9).
        int entries = paletteBytes == 32 || paletteBytes == 64 ? 16 : 256;
        int entryFormat = paletteBytes / entries == 2 ? 8 : 9;
        int r = ttAddOnlyBank(input, payload, paletteBytes, entries, entryFormat);
        if (r) return DecodeError(input, r);
        // 256-entry palettes are stored in the console's own entry order and are put right in the
        // copy, before an index is looked up. 16-entry ones are left alone.
        if (entries == 256) TTSwizzlePs2Clut(entryFormat, input->paletteBanks->banks[0].entries, entries);
    }
    bool mipmapped = TTIsMipmapType(type) != 0;
    // A negative count from TTMipCountFrom8 is lowered to no further levels in the call below, so
    // level 0 is still tried.
    int further = mipmapped ? TTMipCountFrom8(width, height) : 0;
    Chain chain = Sequential(width, height, bits, further < 0 ? 0 : further, 16, length - paletteBytes);
    if (!chain.count) return DecodeError(input, TT_ERR_TRUNCATED);
    const uint8_t* data = payload + paletteBytes;
    int w = width, h = height;
    for (int i = 0; i < chain.count; ++i, w = Half(w), h = Half(h)) {
        int64_t bytes = Bytes(w, h, bits);
        std::string linear(static_cast<size_t>(bytes), '\0');
        auto* flat = reinterpret_cast<uint8_t*>(linear.data());
        int r = TTUnswizzleSvrLevel(flat, data + chain.offsets[i], w, h, bits, type);
        if (r) return DecodeError(input, r);
        if (bits == 4) SwapNibbles(flat, bytes);
        uint8_t* level = palette ? NewLevel(input, i, w, h, bytes) : NewDirectLevel(input, i, w, h);
        if (!level) return DecodeError(input, TT_ERR_MEMORY);
        if (palette) {
            memcpy(level, flat, static_cast<size_t>(bytes));
        } else {
            // Maps the depth back to the unpacker's format number, which also covers the formats
            // that fell through to 32 bits above.
            int unpack = bits == 16 ? 8 : bits == 24 ? 10 : 9;
            for (int64_t k = 0; k < static_cast<int64_t>(w) * h; ++k) {
                const uint8_t* p = flat + k * bits / 8;
                // The 24-bit case joins three bytes by hand, lowest first, because a 32-bit read
                // at the last texel would run past the buffer.
                uint32_t v = bits == 16 ? ttGet16(p) : bits == 24 ? (p[0] | p[1] << 8 | p[2] << 16) : ttGet32(p);
                uint8_t a = 255, red = 0, g = 0, b = 0;
                TTUnpackPvrPixel(&a, &red, &g, &b, v, unpack, 1);
                Store(level + k * 4, a, red, g, b);
            }
        }
        input->MipmapCnt = i + 1;
    }
    return TT_OK;
}

int TTDecodeXvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type) {
    if (!input || !payload || width < 1 || height < 1) return TT_ERR_NULL;
    if (!PowerOfTwo(width) || !PowerOfTwo(height) || width > 4096 || height > 4096) return TT_ERR_UNSUPPORTED;
    // The header has to be complete before its byte 20 and its level count are read.
    if (length < 32) return TT_ERR_TRUNCATED;
    // The low bit of byte 20 tells whether the texels follow the 32-byte header directly;
    // otherwise they start 1984 bytes later, at 2016.
    int skip = (payload[20] & 1) ? 32 : 32 + 1984;
    if (length < skip) return TT_ERR_TRUNCATED;
    unsigned category = (type >> 8) & 0xFF;
    int format = static_cast<int>(type & 0xFF);
    bool dxt = category >= 0x73 && category <= 0x7C;
    // Categories 0x73 and 0x74 are DXT1, 0x75 to 0x78 DXT3 and 0x79 to 0x7C DXT5. The first two of
    // each of the latter groups are the premultiplied ones.
    int scheme = !dxt ? 0 : category <= 0x74 ? 1 : category <= 0x78 ? 3 : 5;
    int premultiplied = category == 0x75 || category == 0x76 || category == 0x79 || category == 0x7A;
    int bits = dxt ? (scheme == 1 ? 4 : 8) : TTGetXvrFormatBpp(format);
    if (!dxt && bits != 8 && bits != 16 && bits != 32) return TT_ERR_UNSUPPORTED;
    int count = TTGetXboxHeaderLevels(payload);
    // The count comes from the file, so it is held between 1 and the size of the level array.
    if (count < 1) count = 1;
    if (count > TT_MAX_LEVELS) count = TT_MAX_LEVELS;
    bool swizzled = category == 0x70 || category == 0x71;
    input->texelType = 0;
    input->bits = 32;
    const uint8_t* data = payload + skip;
    int64_t size = length - skip, at = 0;
    int w = width, h = height;
    for (int i = 0; i < count; ++i, w = Half(w), h = Half(h)) {
        // DXT sizes go by whole blocks of 8 or 16 bytes: an 8x8 DXT1 level takes 2 * 2 * 8 = 32
        // bytes and a 2x2 one still takes 8.
        int64_t bytes = dxt ? static_cast<int64_t>((w + 3) / 4) * ((h + 3) / 4) * (scheme == 1 ? 8 : 16)
                            : Bytes(w, h, bits);
        if (at + bytes > size) {
            if (i == 0) return DecodeError(input, TT_ERR_TRUNCATED);
            break;
        }
        uint8_t* level = NewDirectLevel(input, i, w, h);
        if (!level) return DecodeError(input, TT_ERR_MEMORY);
        if (dxt) {
            // Levels below one block decode from a whole 4x4 block and keep its top-left corner.
            int bw = w < 4 ? 4 : w, bh = h < 4 ? 4 : h;
            std::string full(static_cast<size_t>(bw) * bh * 4, '\0');
            auto* out = reinterpret_cast<uint8_t*>(full.data());
            int r = scheme == 1 ? TTDecodeDxt1Image(out, data + at, bw, bh)
                    : scheme == 3 ? TTDecodeDxt3Image(out, data + at, bw, bh, premultiplied)
                                  : TTDecodeDxt5Image(out, data + at, bw, bh, premultiplied);
            if (r) return DecodeError(input, r);
            // Copies row by row since the decoded rows can be wider than the level: for w = 2 they
            // are 16 bytes apart and 8 are kept.
            for (int y = 0; y < h; ++y)
                memcpy(level + static_cast<size_t>(y) * w * 4, out + static_cast<size_t>(y) * bw * 4,
                       static_cast<size_t>(w) * 4);
        } else {
            std::string linear(static_cast<size_t>(bytes), '\0');
            auto* flat = reinterpret_cast<uint8_t*>(linear.data());
            if (swizzled) {
                int r = TTUnswizzleXvrLevel(flat, data + at, w, h, bits);
                if (r) return DecodeError(input, r);
            } else {
                memcpy(flat, data + at, static_cast<size_t>(bytes));
            }
            int64_t n = static_cast<int64_t>(w) * h;
            for (int64_t k = 0; k < n; ++k) {
                uint8_t* t = level + k * 4;
                if (format == 25 || format == 26) {
                    // As in ExpandPvr, the even texel decodes its right-hand neighbour too.
                    if ((k & 1) || k + 1 >= n) continue;
                    uint8_t pair[8];
                    if (format == 25)
                        TTDecodeYuv422YLow(pair, ttGet16(flat + k * 2), ttGet16(flat + k * 2 + 2), 2);
                    else
                        TTDecodeYuv422YHigh(pair, ttGet16(flat + k * 2), ttGet16(flat + k * 2 + 2), 2);
                    memcpy(t, pair, 8);
                    continue;
                }
                const uint8_t* p = flat + k * bits / 8;
                uint32_t v = bits == 8 ? p[0] : bits == 16 ? ttGet16(p) : ttGet32(p);
                uint8_t a = 255, r = 0, g = 0, b = 0;
                TTUnpackXvrPixel(&a, &r, &g, &b, v, format, 1);
                Store(t, a, r, g, b);
            }
        }
        at += bytes;
        input->MipmapCnt = i + 1;
    }
    return TT_OK;
}

int TTDecodeUvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type) {
    if (!input || !payload || width < 1 || height < 1) return TT_ERR_NULL;
    if (int r = TTCheckPspSize(type, width, height)) return r;
    int format = static_cast<int>(type & 0xFF);
    bool palette = TTIsPaletteType(type);
    int bits = TTTypeBits(type);
    // The DXT numbers apply to direct colour alone; in a palette type the low byte does not select
    // DXT.
    bool dxt = !palette && ((format >= 10 && format <= 12) || (format >= 26 && format <= 28));
    int paletteBytes = TTGetUvrBindPaletteSize(type);
    if (paletteBytes > length) return TT_ERR_TRUNCATED;
    input->texelType = palette ? 2 : 0;
    input->bits = bits;
    if (paletteBytes) {
        int entries = paletteBytes == 32 || paletteBytes == 64 ? 16 : 256;
        // Four-byte entries are format 3; two-byte entries use the format from the type's low
        // byte.
        int r = ttAddOnlyBank(input, payload, paletteBytes, entries, paletteBytes / entries == 4 ? 3 : format);
        if (r) return DecodeError(input, r);
    }
    int further = 0;
    if (TTIsMipmapType(type)) {
        // The count includes level 0; the direct size rule reserves one level more than is written.
        further = TTMipCountBySize(width, height, bits) - 1;
        if (further < 0) further = 0;
    }
    Chain chain = Sequential(width, height, bits, further, 16, length - paletteBytes);
    if (!chain.count) return DecodeError(input, TT_ERR_TRUNCATED);
    const uint8_t* data = payload + paletteBytes;
    int w = width, h = height;
    for (int i = 0; i < chain.count; ++i, w = Half(w), h = Half(h)) {
        int64_t bytes = Bytes(w, h, bits);
        if (dxt) {
            int64_t stored = TTPspDxtDataSize(format, w, h);
            // A DXT level can need more than Bytes() gives, because blocks are whole. Its room
            // runs to the next level's offset, or to the end of the data for the last one, and the
            // decoder is called when the level fits in it.
            int64_t room = (i + 1 < chain.count ? chain.offsets[i + 1] : length - paletteBytes) - chain.offsets[i];
            if (stored > room) return DecodeError(input, TT_ERR_TRUNCATED);
            uint8_t* level = NewDirectLevel(input, i, w, h);
            if (!level) return DecodeError(input, TT_ERR_MEMORY);
            TTPspDxtDecode(level, data + chain.offsets[i], format, w, h);
            input->MipmapCnt = i + 1;
            continue;
        }
        std::string linear(static_cast<size_t>(bytes), '\0');
        auto* flat = reinterpret_cast<uint8_t*>(linear.data());
        int r = TTUnswizzleUvrLevel(flat, data + chain.offsets[i], w, h, bits, type);
        if (r) return DecodeError(input, r);
        // Must follow the unswizzle, which works on the bytes as stored.
        if (bits == 4) SwapNibbles(flat, bytes);
        uint8_t* level = palette ? NewLevel(input, i, w, h, bytes) : NewDirectLevel(input, i, w, h);
        if (!level) return DecodeError(input, TT_ERR_MEMORY);
        if (palette) {
            memcpy(level, flat, static_cast<size_t>(bytes));
        } else {
            for (int64_t k = 0; k < static_cast<int64_t>(w) * h; ++k) {
                const uint8_t* p = flat + k * bits / 8;
                uint32_t v = bits == 16 ? ttGet16(p) : ttGet32(p);
                uint8_t a = 255, red = 0, g = 0, b = 0;
                TTUnpackUvrPixel(&a, &b, &g, &red, v, format, 1);  // PSP words hold blue where others hold red
                Store(level + k * 4, a, red, g, b);
            }
        }
        input->MipmapCnt = i + 1;
    }
    return TT_OK;
}

}  // extern "C"
