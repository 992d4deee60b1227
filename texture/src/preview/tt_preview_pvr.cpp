// Target texture files decoded back into 32-bit pictures for a preview.
#include <cstring>
#include <vector>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

#if defined(KX_POOL_PASSTHROUGH)
constexpr int32_t kScratchBytes = 0;  // every request gets its own block, so overruns are seen
#else
// Requests of up to 699051 bytes can share the static buffer; anything larger goes to the heap.
constexpr int32_t kScratchBytes = 0xAAAAB;
#endif
// The array keeps one byte when kScratchBytes is 0, because C++ has no zero-length arrays.
alignas(8) uint8_t gScratch[kScratchBytes > 0 ? kScratchBytes : 1];
// Set while the buffer is lent out. There is one borrower at a time, and a second request
// meanwhile gets a heap block.
bool gScratchBusy = false;

// Channels must already lie in 0 to 255; nothing is masked, so a larger value would spill into the
// channel above.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Decodes one word on its own. Format 3 shares colour between two words, so it falls to the
// default here and has to go through YuvTexel. Five-bit channels scale by 255/31 rounding down (16
// gives 131, 31 gives 255), and four-bit ones by 17 (8 gives 136).
uint32_t PvrTexel(uint16_t v, int format) {
    switch (format) {
        case 0:
            return Argb(v & 0x8000 ? 255 : 0, ((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
        case 1: return Argb(255, (v >> 11) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31);
        case 2: return Argb((v >> 12) * 17, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
        // Only the high byte counts; it becomes an opaque grey.
        case 4: return Argb(255, v >> 8, v >> 8, v >> 8);
        default: return 0;
    }
}

// Texel of a pair of YUV422 words; `second` picks the right one.
uint32_t YuvTexel(uint16_t w0, uint16_t w1, int second) {
    // One call unpacks both texels of the pair, four bytes each with blue first. The fourth byte
    // is ignored and alpha is forced to 255.
    uint8_t out[8];
    uint16_t pair[2] = {w0, w1};
    TTUnpackPvrTexel(out, pair, 3, 1);
    const uint8_t* t = out + (second ? 4 : 0);
    return Argb(255, t[2], t[1], t[0]);
}

uint32_t Ps2Texel(const uint8_t* p, int format) {
    switch (format) {
        case 8: {
            uint16_t v = ttGet16(p);
            // Red sits in the low five bits here, whereas format 0 of PvrTexel has blue there.
            return Argb(v & 0x8000 ? 255 : 0, (v & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, ((v >> 10) & 31) * 255 / 31);
        }
        // Alpha runs to 0x80 for opaque, so 0x40 becomes 0x80. The value 0x80 needs its own case,
        // since doubling it gives 0x100, which the mask would turn into 0.
        case 9: return Argb(p[3] == 0x80 ? 255 : (p[3] * 2) & 0xFF, p[0], p[1], p[2]);
        case 10: return Argb(255, p[0], p[1], p[2]);
        default: return 0;
    }
}

// Formats other than 9 and 10 count as two bytes, so this does not validate the format; Decode
// checks the range before it calls.
int Ps2Bytes(int format) { return format == 9 ? 4 : format == 10 ? 3 : 2; }

// v & (v - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. Zero is refused by
// the first test.
bool PowerOfTwo(int v) { return v >= 1 && v <= 4096 && (v & (v - 1)) == 0; }

// Rounds up for sizes between powers of two: 8 gives 3 and so does 9 - 1, but 9 gives 4.
int Log2(int v) {
    int k = 0;
    while ((1 << k) < v) ++k;
    return k;
}

// Every 16-bit value of a direct-colour format as ARGB, built on first use.
const uint32_t* ConvertTable(int format) {
    // Indexed directly by format, so callers must have limited it to 0 to 4. A table takes 256 KiB
    // and stays for the life of the process, which keeps the returned pointer valid.
    static std::vector<uint32_t> tables[5];
    std::vector<uint32_t>& table = tables[format];
    if (table.empty()) {
        table.resize(65536);
        // The counter is 32 bits wide because a 16-bit one would wrap before reaching 65536 and
        // never end the loop.
        for (uint32_t v = 0; v < 65536; ++v) table[v] = PvrTexel(static_cast<uint16_t>(v), format);
    }
    return table.data();
}

// Row-order little-endian 16-bit texels to ARGB; YUV422 goes by pairs.
void Convert16(uint32_t* out, const uint8_t* texels, int64_t count, int format) {
    if (format == 3) {
        // Stops before an unpaired last texel. With a count of 5 the pairs are 0-1 and 2-3, and
        // texel 4 is left to the line after the loop.
        for (int64_t i = 0; i + 1 < count; i += 2) {
            uint16_t w0 = ttGet16(texels + 2 * i), w1 = ttGet16(texels + 2 * i + 2);
            out[i] = YuvTexel(w0, w1, 0);
            out[i + 1] = YuvTexel(w0, w1, 1);
        }
        // A lone texel serves as its own partner. This also covers the 1 x 1 level of a mipmap
        // chain, where TwiddledSquare passes a count of 1.
        if (count & 1) out[count - 1] = YuvTexel(ttGet16(texels + 2 * count - 2), ttGet16(texels + 2 * count - 2), 0);
        return;
    }
    const uint32_t* table = ConvertTable(format);
    for (int64_t i = 0; i < count; ++i) out[i] = table[ttGet16(texels + 2 * i)];
}

// A twiddled square of 16-bit texels into the picture at (x0, y0).
void TwiddledSquare(uint32_t* out, int64_t stride, int x0, int y0, const uint8_t* data, int side, int format) {
    std::vector<uint8_t> values(static_cast<size_t>(side) * side * 2);
    TTUntwiddleSquare(values.data(), data, side, 16);
    for (int y = 0; y < side; ++y)
        Convert16(out + (y0 + y) * stride + x0, values.data() + static_cast<size_t>(y) * side * 2, side, format);
}

// Codebook entries as ARGB texels, four each: top-left, bottom-left,
// top-right, bottom-right.
std::vector<uint32_t> Codebook(const uint8_t* codebook, int entries, int format) {
    // An entry is four 16-bit words, so 8 bytes of codebook become four texels.
    std::vector<uint32_t> out(static_cast<size_t>(entries) * 4);
    for (int i = 0; i < entries * 4; ++i) out[i] = PvrTexel(ttGet16(codebook + 2 * i), format);
    return out;
}

// One VQ level of side s (texels) from its twiddled index map.
void VqLevel(uint32_t* out, const std::vector<uint32_t>& book, const uint8_t* indices, int side) {
    // Small codebooks have fewer than 256 entries, yet an index is a whole byte. An index past the
    // end is read as entry 0 to keep the lookup inside `book`.
    int entries = static_cast<int>(book.size() / 4);
    // A 1 x 1 level still has an index byte, but only the top-left texel of its entry is used.
    if (side == 1) {
        out[0] = book[(indices[0] < entries ? indices[0] : 0) * 4];
        return;
    }
    // One index byte covers 2 x 2 texels, so an 8 x 8 level has a 4 x 4 map.
    int map = side / 2;
    const uint32_t* spread = ttTwiddleSpread();
    for (int y = 0; y < map; ++y) {
        uint32_t* top = out + static_cast<size_t>(2 * y) * side;
        uint32_t* bottom = top + side;
        for (int x = 0; x < map; ++x) {
            // Row and column bits are interleaved with the column one bit higher: cell x = 1, y =
            // 0 is byte 2 and x = 0, y = 1 is byte 1.
            int e = indices[spread[y] | spread[x] << 1];
            const uint32_t* t = &book[(e < entries ? e : 0) * 4];
            // Entries run down the columns, so t[1] belongs below t[0] and not to its right.
            top[2 * x] = t[0], bottom[2 * x] = t[1], top[2 * x + 1] = t[2], bottom[2 * x + 1] = t[3];
        }
    }
}

// Result of Decode. A null `texels` marks failure and `code` then tells why; otherwise the block
// passes to the caller.
struct Decoded {
    uint32_t* texels = nullptr;
    int64_t count = 0;
    // Index of the largest level's first texel, counted in texels and not bytes. It stays 0 for a
    // single level.
    int64_t offset = 0;
    int code = TT_OK;
};

// Reads `bytes` from the stream into the scratch buffer; null when the stream
// holds fewer.
uint8_t* ReadRaw(void* stream, int diskFlag, int64_t bytes) {
    int32_t at = ttTell(stream, diskFlag), size = ttSize(stream, diskFlag);
    // The remaining length is an int32_t, so a request that passes this test also survives the
    // narrowing casts below.
    if (bytes < 0 || at < 0 || size < at || bytes > size - at) return nullptr;
    auto* raw = static_cast<uint8_t*>(TTScratchAlloc(static_cast<int32_t>(bytes > 0 ? bytes : 1)));
    if (raw && bytes && !ttRead(stream, raw, static_cast<int32_t>(bytes), diskFlag)) {
        TTScratchFree(raw);
        return nullptr;
    }
    return raw;
}

uint32_t* NewTexels(int64_t count) {
    // 0x7FFFFFFF / 4 is 536870911, the largest count whose byte size still fits the int32_t passed
    // to TTMalloc.
    if (count <= 0 || count > 0x7FFFFFFF / 4) return nullptr;
    return static_cast<uint32_t*>(TTMalloc(static_cast<int32_t>(count * 4)));
}

// Levels 1 x 1 up to `top` x `top` of a square chain, smallest first.
int64_t ChainTexels(int top) { return (4 * static_cast<int64_t>(top) * top - 1) / 3; }

// Decodes the texel data at the current stream position, choosing the layout from the second byte
// of `type` and the pixel format from the lowest. A positive `topSide` below the width stops the
// square mipmap chains at that level; 0 decodes them whole. Mipmapped output is ordered smallest
// level first, whatever the order in the file.
Decoded Decode(void* stream, int diskFlag, int width, int height, uint32_t type, int topSide) {
    Decoded d;
    int category = static_cast<int>((type >> 8) & 0xFF), format = static_cast<int>(type & 0xFF);
    int64_t texels = static_cast<int64_t>(width) * height;
    // Callers judge success by `texels`, so a failure must clear the pointer as well as set the
    // code.
    auto fail = [&](int code) {
        TTFree(d.texels);
        d.texels = nullptr;
        d.code = code;
        return d;
    };
    // These bounds cap a picture at 16777216 texels, or 64 MiB of output, which keeps the later
    // size arithmetic within range.
    if (width < 1 || width > 4096 || height < 1 || height > 4096) return fail(TT_ERR_UNSUPPORTED);
    switch (category) {
        case 0x01: case 0x02: case 0x12: case 0x03: case 0x04: case 0x10: case 0x11:
            // The recursive twiddle walk covers square power-of-two sides only.
            if (width != height || !PowerOfTwo(width)) return fail(TT_ERR_UNSUPPORTED);
            break;
        default: break;
    }
    switch (category) {
        case 0x01: case 0x09: case 0x0B: {
            if (format > 4) return fail(TT_ERR_UNSUPPORTED);
            uint8_t* raw = ReadRaw(stream, diskFlag, texels * 2);
            if (!raw) return fail(TT_ERR_READ);
            d.texels = NewTexels(texels);
            if (d.texels) {
                if (category == 0x01) {
                    TwiddledSquare(d.texels, width, 0, 0, raw, width, format);
                } else {
                    Convert16(d.texels, raw, texels, format);
                }
            }
            // The scratch block goes back before the allocation is checked, because fail()
            // releases only d.texels and the static buffer would otherwise stay marked busy.
            TTScratchFree(raw);
            if (!d.texels) return fail(TT_ERR_MEMORY);
            d.count = texels;
            return d;
        }
        case 0x02: case 0x12: {
            if (format > 4) return fail(TT_ERR_UNSUPPORTED);
            // `lead` is the number of bytes in front of the 1 x 1 level.
            int lead = category == 0x12 ? 6 : 2, top = topSide > 0 && topSide < width ? topSide : width;
            // Small levels come first in the file, so a reduced preview reads just the front part:
            // top = 4 needs lead + 2 * 21 bytes.
            uint8_t* raw = ReadRaw(stream, diskFlag, lead + 2 * ChainTexels(top));
            if (!raw) return fail(TT_ERR_READ);
            d.count = ChainTexels(top);
            d.texels = NewTexels(d.count);
            if (d.texels) {
                int64_t at = 0;
                // `at` counts texels for both sides: 0, 1, 5, 21 and so on is the position in the
                // output, and twice that is the position after `lead` in the file.
                for (int side = 1; side <= top; side *= 2) {
                    TwiddledSquare(d.texels + at, side, 0, 0, raw + lead + 2 * at, side, format);
                    at += static_cast<int64_t>(side) * side;
                }
            }
            TTScratchFree(raw);
            if (!d.texels) return fail(TT_ERR_MEMORY);
            // Equals the sum of all smaller levels: for top = 8, 64 / 3 rounds down to 21, which
            // is 1 + 4 + 16.
            d.offset = static_cast<int64_t>(top) * top / 3;
            return d;
        }
        case 0x03: case 0x10: case 0x04: case 0x11: {
            if (format > 2) return fail(TT_ERR_UNSUPPORTED);
            bool mip = category == 0x04 || category == 0x11, small = category == 0x10 || category == 0x11;
            // Codebook size in bytes, at 8 bytes an entry: 2048 holds 256 entries and 128 holds
            // 16. It follows the full width of the texture and not `top`, since the file has the
            // same book however few levels are decoded.
            int book = !small ? 2048 : mip ? (width == 16 ? 128 : 512)
                                          : (width == 16 ? 128 : width == 32 ? 256 : 1024);
            int top = mip && topSide > 0 && topSide < width ? topSide : width;
            // For top = 8 this is 1 + 63 / 3 = 22 bytes: one each for the 1 x 1 and 2 x 2 levels,
            // then 4 and 16.
            int64_t indexBytes = mip ? 1 + (static_cast<int64_t>(top) * top - 1) / 3 : texels / 4;
            uint8_t* raw = ReadRaw(stream, diskFlag, book + indexBytes);
            if (!raw) return fail(TT_ERR_READ);
            d.count = mip ? ChainTexels(top) : texels;
            d.texels = NewTexels(d.count);
            if (d.texels) {
                std::vector<uint32_t> entries = Codebook(raw, book / 8, format);
                if (!mip) {
                    VqLevel(d.texels, entries, raw + book, width);
                } else {
                    // One index byte for the 1 x 1 level, then each level's map.
                    int64_t at = 0, index = 0;
                    for (int side = 1; side <= top; side *= 2) {
                        VqLevel(d.texels + at, entries, raw + book + index, side);
                        at += static_cast<int64_t>(side) * side;
                        // Index maps start at 0, 1, 2, 6, 22 while the texels start at 0, 1, 5,
                        // 21, 85, hence two separate counters.
                        index += side == 1 ? 1 : static_cast<int64_t>(side / 2) * (side / 2);
                    }
                    d.offset = static_cast<int64_t>(top) * top / 3;
                }
            }
            TTScratchFree(raw);
            if (!d.texels) return fail(TT_ERR_MEMORY);
            return d;
        }
        // These categories are refused with a read error and, unlike unknown ones, log no message.
        case 0x05: case 0x06: case 0x07: case 0x08: return fail(TT_ERR_READ);
        case 0x0D: {
            if ((format > 2 && format != 4) || !PowerOfTwo(width) || !PowerOfTwo(height)) return fail(TT_ERR_UNSUPPORTED);
            uint8_t* raw = ReadRaw(stream, diskFlag, texels * 2);
            if (!raw) return fail(TT_ERR_READ);
            d.texels = NewTexels(texels);
            if (d.texels) {
                // A rectangle is stored as consecutive twiddled squares of the shorter side. At
                // 256 x 64 there are 16384 / 64 / 64 = 4 blocks, placed at x = 0, 64, 128 and 192;
                // a tall picture stacks them downwards.
                int side = width < height ? width : height, blocks = static_cast<int>(texels / side / side);
                for (int k = 0; k < blocks; ++k) {
                    int x0 = width > height ? k * side : 0, y0 = width > height ? 0 : k * side;
                    TwiddledSquare(d.texels, width, x0, y0, raw + static_cast<int64_t>(k) * side * side * 2, side, format);
                }
            }
            TTScratchFree(raw);
            if (!d.texels) return fail(TT_ERR_MEMORY);
            d.count = texels;
            return d;
        }
        case 0x60: case 0x61: {
            if (format < 8 || format > 10) return fail(TT_ERR_UNSUPPORTED);
            int bytes = Ps2Bytes(format), bits = bytes * 8;
            int levels = 1;
            if (category == 0x61) {
                if (width != height || !PowerOfTwo(width)) return fail(TT_ERR_UNSUPPORTED);
                // A side of 64 gives 6 + 1 = 7 levels, down to 1 x 1.
                levels = Log2(width) + 1;
            }
            // Largest level first in the file; a level below 16 bytes takes 16.
            int64_t fileBytes = 0;
            // For 8 x 8 at 16 bits the levels take 128, 32, 16 and 16 bytes, 192 in all; the last
            // two hold just 8 and 2 bytes of texels.
            for (int i = 0, w = width, h = height; i < levels; ++i, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
                int64_t n = static_cast<int64_t>(w) * h * bytes;
                fileBytes += n < 16 ? 16 : n;
            }
            uint8_t* raw = ReadRaw(stream, diskFlag, fileBytes);
            if (!raw) return fail(TT_ERR_READ);
            d.count = levels == 1 ? texels : ChainTexels(width);
            d.texels = NewTexels(d.count);
            // Sized for the largest level and reused for the smaller ones.
            std::vector<uint8_t> flat(static_cast<size_t>(texels * bytes));
            int64_t at = 0;
            for (int i = 0, w = width, h = height; d.texels && i < levels; ++i, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
                int64_t n = static_cast<int64_t>(w) * h;
                // When the level is not unswizzled, its bytes are taken as already being in row
                // order.
                if (TTUnswizzleSvrLevel(flat.data(), raw + at, w, h, bits, type) != TT_OK)
                    memcpy(flat.data(), raw + at, static_cast<size_t>(n * bytes));
                // Turns the order round: the file runs from large to small and the output from
                // small to large. The 4 x 4 level lands at 21 - 16 = 5, after the 1 x 1 and 2 x 2
                // levels.
                uint32_t* out = d.texels + (levels == 1 ? 0 : ChainTexels(w) - n);
                for (int64_t k = 0; k < n; ++k) out[k] = Ps2Texel(flat.data() + k * bytes, format);
                // Must step by the same 16-byte minimum as the size loop above, or the small
                // levels would be read from the wrong place.
                at += n * bytes < 16 ? 16 : n * bytes;
            }
            TTScratchFree(raw);
            if (!d.texels) return fail(TT_ERR_MEMORY);
            d.offset = d.count - texels;
            return d;
        }
        default:
            TTError("ERROR : cannot load PVR file, unknown category(code=%04x)\n", static_cast<unsigned>(type & 0xFFFF));
            return fail(TT_ERR_UNSUPPORTED);
    }
}

int Preview(uint32_t** texels, int32_t* width, int32_t* height, int limit, void* stream, int diskFlag,
            int32_t* offset) {
    // Outputs are cleared before the first return, so a failed call leaves no stale pointer or
    // size behind.
    if (texels) *texels = nullptr;
    if (width) *width = 0;
    if (height) *height = 0;
    if (offset) *offset = 0;
    if (!texels || !stream) return TT_ERR_NULL;
    TTTextureHeader header{};
    // Both decoding paths start at the stream position this call leaves, so nothing may move the
    // stream in between.
    if (!TTReadPvrtHeader(&header, stream, 0, diskFlag)) return TT_ERR_NO_CHUNK;
    int w = header.width, h = header.height;
    if (w < 1 || h < 1) return TT_ERR_READ;
    uint32_t type = header.type & 0xFFFF;
    int top = 0;
    // A picture over the limit takes one of three ways. Types that are not twiddled PVR are
    // sampled row by row, a twiddled mipmapped one is decoded only up to the level of side
    // `limit`, and a twiddled one without mipmaps is decoded at full size.
    if (limit > 0 && (w > limit || h > limit)) {
        if (!(TTIsPvrType(type) && TTIsTwiddledType(type))) {
            int32_t ow = w, oh = h;
            int r = TTReadReducedTexels(texels, &ow, &oh, limit, stream, diskFlag, type);
            if (r) return r;
            *width = ow, *height = oh;
            return TT_OK;
        }
        if (TTIsMipmapType(type)) top = limit;
    }
    Decoded d = Decode(stream, diskFlag, w, h, type, top);
    // Reports "unsupported" only when the shape is not a square power of two; other failures, a
    // lack of memory included, come back as a read error.
    if (!d.texels) return d.code == TT_ERR_UNSUPPORTED && (w != h || !PowerOfTwo(w)) ? TT_ERR_UNSUPPORTED : TT_ERR_READ;
    *texels = d.texels;
    // The size returned is that of the largest decoded level, while the block also holds the
    // smaller ones. With a limit of 64 on a 256 x 256 chain it has 5461 texels and the 64 x 64
    // level starts at 1365.
    if (top) w = h = top;
    *width = w, *height = h;
    if (offset) *offset = static_cast<int32_t>(d.offset);
    return TT_OK;
}

}  // namespace

extern "C" {

// Lends the static buffer when it is free and large enough, and a heap block otherwise. Callers
// cannot tell which they got, so every block must go back through TTScratchFree.
void* TTScratchAlloc(int32_t size) {
    if (size < 0) return nullptr;
    if (size <= kScratchBytes && !gScratchBusy) {
        gScratchBusy = true;
        return gScratch;
    }
    return TTMalloc(size);
}

void TTScratchFree(void* block) {
    // The address alone tells the static buffer from a heap block.
    if (block == gScratch)
        gScratchBusy = false;
    else
        TTFree(block);
}

// Returns the texel offset of the largest level and not a status. Since 0 is also the offset of a
// single level, failure shows only as a null `*texels`.
int32_t TTDecodePvrPreviewTexels(uint32_t** texels, int32_t* byteSize, void* stream, int width, int height,
                                 uint32_t type, int diskFlag) {
    if (texels) *texels = nullptr;
    if (byteSize) *byteSize = 0;
    if (!texels || !stream || width < 1 || height < 1) return 0;
    // A `topSide` of 0 asks for the whole mipmap chain, so byteSize covers all of its levels.
    Decoded d = Decode(stream, diskFlag, width, height, type & 0xFFFF, 0);
    if (!d.texels) return 0;
    *texels = d.texels;
    if (byteSize) *byteSize = static_cast<int32_t>(d.count * 4);
    return static_cast<int32_t>(d.offset);
}

// Nearest-texel reduction of row-order data, starting at the current stream position. `width` and
// `height` bring in the source size and receive the reduced size only on success.
int TTReadReducedTexels(uint32_t** texels, int32_t* width, int32_t* height, int limit, void* stream, int diskFlag,
                        uint32_t type) {
    if (!texels || !width || !height || limit < 1) return TT_ERR_NULL;
    if (*width < 1 || *width > 4096 || *height < 1 || *height > 4096) return TT_ERR_UNSUPPORTED;
    *texels = nullptr;
    int w = *width, h = *height, format = static_cast<int>(type & 0xFF);
    bool ps2 = TTIsSvrType(type) != 0;
    int bytes = ps2 ? Ps2Bytes(format) : 2;
    // The longer side becomes `limit` and the other keeps the proportion: 640 x 480 with a limit
    // of 128 gives 128 x 96.
    int ow = w >= h ? limit : static_cast<int>(static_cast<int64_t>(w) * limit / h);
    int oh = w >= h ? static_cast<int>(static_cast<int64_t>(h) * limit / w) : limit;
    // Long thin pictures can round to nothing: 4096 x 8 with a limit of 64 gives 8 * 64 / 4096 =
    // 0, which is raised to 1.
    if (ow < 1) ow = 1;
    if (oh < 1) oh = 1;
    int32_t start = ttTell(stream, diskFlag), size = ttSize(stream, diskFlag);
    int64_t rowBytes = static_cast<int64_t>(w) * bytes;
    // The whole picture must be present although only some rows are read; this keeps the row seeks
    // below inside the stream and within int32_t.
    if (start < 0 || size < start || rowBytes * h > size - start) return TT_ERR_READ;
    uint32_t* out = NewTexels(static_cast<int64_t>(ow) * oh);
    auto* row = static_cast<uint8_t*>(TTScratchAlloc(static_cast<int32_t>(rowBytes)));
    if (!out || !row) {
        TTFree(out);
        TTScratchFree(row);
        return TT_ERR_MEMORY;
    }
    // One forward pass: only the source rows the picture samples are read.
    for (int i = 0; i < oh; ++i) {
        // With 480 rows reduced to 96, this picks rows 0, 5, 10 up to 475, so it stays below h.
        int64_t sy = static_cast<int64_t>(i) * h / oh;
        if (!ttSeek(stream, static_cast<int32_t>(start + sy * rowBytes), 0, diskFlag) ||
            !ttRead(stream, row, static_cast<int32_t>(rowBytes), diskFlag)) {
            TTFree(out);
            TTScratchFree(row);
            return TT_ERR_READ;
        }
        for (int j = 0; j < ow; ++j) {
            int64_t sx = static_cast<int64_t>(j) * w / ow;
            const uint8_t* p = row + sx * bytes;
            uint32_t& t = out[static_cast<int64_t>(i) * ow + j];
            // A YUV422 texel needs both words of its pair: column 5 reads words 4 and 5 and takes
            // the right one. In the last column of an odd width the word is paired with itself.
            if (ps2)
                t = Ps2Texel(p, format);
            else if (format == 3)
                t = YuvTexel(ttGet16(row + (sx & ~int64_t{1}) * 2), ttGet16(row + ((sx & ~int64_t{1}) + 1 < w ? (sx | 1) : sx) * 2),
                             static_cast<int>(sx & 1));
            else
                t = PvrTexel(ttGet16(p), format);
        }
    }
    TTScratchFree(row);
    *texels = out;
    *width = ow;
    *height = oh;
    return TT_OK;
}

// `diskFlag` must match the stream: the two functions below pass 1 with a FILE and 0 with a
// TTMemFile.
int TTLoadPvrPreview(uint32_t** texels, int32_t* width, int32_t* height, int limit, void* stream, int diskFlag,
                     int32_t* offset) {
    return Preview(texels, width, height, limit, stream, diskFlag, offset);
}

int TTLoadPvrPreviewFile(uint32_t** texels, int32_t* width, int32_t* height, int limit, const char* path,
                         int32_t* offset) {
    if (texels) *texels = nullptr;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TT_ERR_READ;
    int r = Preview(texels, width, height, limit, file, 1, offset);
    // Closed whatever Preview returned; the texels are in a block of their own.
    TTFileClose(file);
    return r;
}

int TTLoadPvrPreviewMem(uint32_t** texels, int32_t* width, int32_t* height, int limit, const void* data,
                        int32_t size, int32_t* offset) {
    if (texels) *texels = nullptr;
    TTMemFile* memory = TTMemOpen(const_cast<void*>(data), size);
    // A failed open is signalled by TT_MEM_INVALID, so a null test would not do here.
    if (memory == TT_MEM_INVALID) return TT_ERR_LAST;
    int r = Preview(texels, width, height, limit, memory, 0, offset);
    TTMemClose(memory);
    return r;
}

}  // extern "C"
