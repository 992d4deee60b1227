// Console texture encoders: category and level choice, point-sampled levels
// and per-console texel packing into a TTEncodedTexture.
#include <algorithm>
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

enum class Console { Pvr, Ps2, Xbox, Psp };

// The 24-bit depth is accepted for the PS2 alone, in step with the 24-bit case of
// TTDecodeSvrTexels.
bool BitsAccepted(Console console, int bits) {
    return bits == 4 || bits == 8 || bits == 16 || bits == 32 || (console == Console::Ps2 && bits == 24);
}

bool PspDxtFormat(int format) { return (format >= 10 && format <= 12) || (format >= 26 && format <= 28); }

// Category with mipmaps; clears `mipmap` when the console refuses them.
uint32_t MipmapCategory(Console console, uint32_t category, int& mipmap, const TTTexelLevel& top, int bits) {
    unsigned c = (category >> 8) & 0xFF;
    const TTConvertSettings* s = TTGetWorkingSettings();
    // Refusing is not an error: the category stays as it was, `mipmap` is cleared in the caller,
    // and one level is encoded.
    auto refuse = [&](const char* text) {
        if (TTGetReportMode()) TTWarning("%s", text);
        mipmap = 0;
        return category;
    };
    switch (console) {
        case Console::Pvr:
            switch (c) {
                // Both codes are twiddled mipmaps; 0x12 is the one for which TTDecodePvrTexels
                // skips four leading bytes.
                case 0x01: c = s->oldTwiddledMipmap ? 0x02 : 0x12; break;
                case 0x03: case 0x05: case 0x07: case 0x10: c += 1; break;
                case 0x09: return refuse("rectangle texture doesn't support Mipmap\n");
                case 0x0B: return refuse("stride texture doesn't support Mipmap\n");
                case 0x0E: return refuse("DOREB BMP doesn't support Mipmap\n");
                default: break;
            }
            break;
        case Console::Ps2:
            // Even codes have their mipmapped twin one above, 0x60 becoming 0x61. An odd code is
            // already mipmapped and stays.
            if (c >= 0x60 && c <= 0x6C && !(c & 1)) c += 1;
            break;
        case Console::Xbox:
            if (c == 0x72) return refuse("linear texture doesn't support Mipmap\n");
            c += 1;
            break;
        case Console::Psp:
            if (!TTUvrMipmapAllowed(&top, bits)) {
                mipmap = 0;  // silently: small PSP textures simply get none
                return category;
            }
            if (c >= 0x80 && c <= 0x8C && !(c & 1)) c += 1;
            break;
    }
    return c << 8;
}

int LevelCount(Console console, const TTTexelLevel& top, int bits) {
    const TTConvertSettings* s = TTGetWorkingSettings();
    int count = 1;
    switch (console) {
        case Console::Pvr: {
            int n = TTLog2Side(top.width);
            // Same rule as in TTDecodePvrTexels, and the two must agree, because twiddled offsets
            // are found from the level count. This case returns before the maxMipLevel limit, so
            // that setting does not shorten the chain.
            count = (n ? n : top.width == 1 ? 0 : 3) + 1;
            return count;
        }
        case Console::Ps2: count = TTMipCountFrom8(top.width, top.height) + 1; break;
        case Console::Xbox: count = TTLog2Max(top.width, top.height) + 1; break;
        case Console::Psp: count = TTMipCountBySize(top.width, top.height, bits); break;
    }
    if (count < 0) count = 0;
    // maxMipLevel counts the levels after the first: 3 allows four in all. Zero or less sets no
    // limit.
    if (s->maxMipLevel > 0 && count > s->maxMipLevel + 1) count = s->maxMipLevel + 1;
    return count;
}

void Store16(uint8_t* p, uint32_t v) { ttPut16(p, v); }
void Store32(uint8_t* p, uint32_t v) { ttPut32(p, v); }

// Packs one internal texel (B, G, R, A bytes) at texel index `index` of `out`.
void PackTexel(Console console, uint8_t* out, size_t index, const uint8_t* t, int bits, int format) {
    // Widened to 32 bits so the shifts below cannot overflow a signed int. Formats without a case
    // are written as 0.
    uint32_t b = t[0], g = t[1], r = t[2], a = t[3];
    if (bits == 16) {
        uint32_t v = 0;
        switch (console) {
            case Console::Pvr:
                if (format <= 2) v = TTPackPvrPixel(t[0], t[1], t[2], t[3], format, 1);
                break;
            case Console::Ps2: v = TTPackPvrPixel(t[0], t[1], t[2], t[3], 8, 1); break;
            case Console::Psp:
                if (format <= 2) v = TTPackUvrPixel(t[0], t[1], t[2], t[3], format, 1);
                break;
            case Console::Xbox:
                switch (format) {
                    // The Xbox formats borrow the Quorlane packer under other numbers: 2 and 3 use
                    // its format 0, 4 its 2 and 5 its 1.
                    case 2: case 3: v = TTPackPvrPixel(t[0], t[1], t[2], t[3], 0, 1); break;
                    case 4: v = TTPackPvrPixel(t[0], t[1], t[2], t[3], 2, 1); break;
                    case 5: v = TTPackPvrPixel(t[0], t[1], t[2], t[3], 1, 1); break;
                    case 11: v = a << 8 | r; break;
                    // Six bits of red, five of green, five of blue: pure red gives 63 << 10 =
                    // 0xFC00.
                    case 12: v = (r >> 2) << 10 | (g >> 3) << 5 | b >> 3; break;
                    case 15: case 17: v = g << 8 | b; break;
                    case 16: v = r << 8 | b; break;
                    // Alpha shrinks to one bit, set for any value but 0.
                    case 19: v = (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a != 0); break;
                    case 20: v = (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | a >> 4; break;
                    default: break;
                }
                break;
        }
        Store16(out + index * 2, v);
    } else if (bits == 32) {
        uint32_t v = 0;
        switch (console) {
            // ExpandPvr takes this byte order apart again.
            case Console::Pvr: v = b << 24 | a << 16 | r << 8 | g; break;
            case Console::Ps2: v = TTPackPvrPixel(t[0], t[1], t[2], t[3], 9, 1); break;
            case Console::Psp: v = a << 24 | b << 16 | g << 8 | r; break;
            case Console::Xbox:
                switch (format) {
                    case 6: case 7: v = ttGet32(t); break;
                    case 21: v = a << 24 | b << 16 | g << 8 | r; break;
                    case 23: v = b << 24 | g << 16 | r << 8 | a; break;
                    case 24: v = r << 24 | g << 16 | b << 8 | a; break;
                    default: break;
                }
                break;
        }
        Store32(out + index * 4, v);
    } else if (bits == 24) {
        uint8_t* p = out + index * 3;
        p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
    } else if (bits == 8 && console == Console::Xbox) {
        // Formats 0 and 1 take the red channel as brightness, format 10 keeps alpha.
        out[index] = static_cast<uint8_t>(format == 0 || format == 1 ? r : format == 10 ? a : 0);
    }
}

bool YuvPairFormat(Console console, int format) {
    return (console == Console::Pvr && format == 3) || (console == Console::Xbox && (format == 25 || format == 26));
}

// Writes two texels as four bytes; the caller passes the even texel first.
void PackPair(Console console, uint8_t* out, const uint8_t* first, const uint8_t* second, int format) {
    if (console == Console::Pvr)
        TTEncodeYuv422Pair(out, first, second);
    else if (format == 26)
        TTEncodeXboxYuvPair(out, first, second);
    else
        TTEncodeXboxYuvPairLow(out, first, second);
}

// Shared by the four entry points. Texels are written in plain row order; twiddling or swizzling
// is not done here. On success the caller owns the record and frees it with TTFreeEncodedTexture;
// on failure `*out` is null.
int Encode(Console console, TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap, uint32_t category,
           int format, int flip) {
    if (!out || !input) return TT_ERR_NULL;
    *out = nullptr;
    if (!BitsAccepted(console, bits)) return TT_ERR_LAST;
    unsigned pspCategory = (category >> 8) & 0xFF;
    // PSP DXT levels are compressed whole from 32-bit texels and keep the DXT depth.
    bool pspDxt = console == Console::Psp && (pspCategory == 0x80 || pspCategory == 0x81) && PspDxtFormat(format);
    // Replaces the caller's depth before the mipmap rules and level sizes are worked out, since
    // both depend on it.
    if (pspDxt) bits = format == 10 || format == 26 ? 4 : 8;
    const TTConvertSettings* s = TTGetWorkingSettings();
    int reduction = s->baseLevel;
    const TTTexelLevel& top = input->levels[0];
    if (reduction < 0 || reduction >= TT_MAX_LEVELS || !top.texels || top.width <= 0 || top.height <= 0 ||
        top.width > 0x8000 || top.height > 0x8000)
        return TT_ERR_LAST;

    // Drops the format byte, which is added back when the type code is built.
    uint32_t type = category & 0xFF00;
    if (mipmap) type = MipmapCategory(console, type, mipmap, top, bits) & 0xFF00;
    // The chain starts at the first kept level, as the container is sized from it.
    TTTexelLevel kept = top;
    // With baseLevel 2 a 256x64 source gives a chain that starts at 64x16.
    kept.width = std::max(1, top.width >> reduction);
    kept.height = std::max(1, top.height >> reduction);
    int count = mipmap ? LevelCount(console, kept, bits) : 1;
    // Keeps reduction + i inside the level arrays of the input and the record.
    if (count > TT_MAX_LEVELS - reduction) count = TT_MAX_LEVELS - reduction;

    auto* record = static_cast<TTEncodedTexture*>(TTMalloc(sizeof(TTEncodedTexture)));
    if (!record) return TT_ERR_MEMORY;
    record->typeCode = static_cast<int32_t>(type | (static_cast<uint32_t>(format) & 0xFF));
    record->levelCount = count;
    record->bits = bits;

    bool bump = console == Console::Pvr && bits == 16 && format == 4;
    bool pairs = bits == 16 && YuvPairFormat(console, format);
    // Palette indices come one byte per texel; direct colour as internal texels,
    // the Xbox's 8-bit formats (L8, AL8, A8) included.
    int sourceBytes = bits <= 8 && !pspDxt && console != Console::Xbox ? 1 : 4;
    // The last supplied level met so far, or level 0. Missing levels are sampled from it: with
    // level 0 alone, 64 wide, level 3 has d = 3 and width 8, and its texel 2 reads column 16.
    int base = 0;
    for (int i = 0; i < count; ++i) {
        int m = reduction + i;
        if (input->levels[m].texels) base = m;
        const TTTexelLevel& source = input->levels[base];
        int d = m - base;
        int width = source.width >> d, height = source.height >> d;
        if (width < 1) width = 1;
        if (height < 1) height = 1;
        int64_t size = static_cast<int64_t>(width) * height * bits / 8;
        if (size < 1) size = 1;
        uint8_t* sampled = nullptr;
        if (pspDxt) {
            int64_t compressed = TTPspDxtDataSize(format, width, height);
            if (compressed > size) size = compressed;
            // Holds the whole level as 32-bit texels until it can be compressed; it is freed at
            // the end of each pass.
            sampled = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(static_cast<int64_t>(width) * height * 4)));
        }
        auto* data = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(size)));
        if (!data || (pspDxt && !sampled)) {
            TTFree(data);
            TTFree(sampled);
            // Also releases the levels finished in earlier passes.
            TTFreeEncodedTexture(&record);
            return TT_ERR_MEMORY;
        }
        // Stored under m, not i: with baseLevel 2 the first encoded level is levels[2], and
        // readers of the record must start there.
        record->levels[m] = {width, height, data};
        auto texelAt = [&](int j, int k) {
            // The flip is applied to the row of the smaller level and scaled afterwards.
            int row = (flip ? height - 1 - j : j) << d;
            if (row >= source.height) row = source.height - 1;
            int column = k << d;
            if (column >= source.width) column = source.width - 1;
            return source.texels + (static_cast<size_t>(row) * source.width + column) * sourceBytes;
        };
        for (int j = 0; j < height; ++j) {
            for (int k = 0; k < width; ++k) {
                const uint8_t* t = texelAt(j, k);
                size_t index = static_cast<size_t>(j) * width + k;
                if (pspDxt) {
                    memcpy(sampled + index * 4, t, 4);
                } else if (pairs) {
                    // A texel without a right-hand partner stays 0.
                    if (!(k & 1) && k + 1 < width) PackPair(console, data + index * 2, t, texelAt(j, k + 1), format);
                } else if (bump) {
                    int row = (flip ? height - 1 - j : j) << d, column = k << d;
                    if (row >= source.height) row = source.height - 1;
                    if (column >= source.width) column = source.width - 1;
                    // Takes the whole source and a position instead of a single texel.
                    ttPut16(data + index * 2, TTEncodeBump(source.texels, column, row, source.width, source.height));
                } else if (bits == 8 && console != Console::Xbox) {
                    data[index] = t[0];
                } else if (bits == 4) {
                    // Indices 3 and 10 become 0x3A for Quorlane and 0xA3 for PS2 and PSP. The
                    // nibbles are joined with |=, so the block must come zeroed from TTMalloc.
                    bool high = (index & 1) == 0;
                    if (console == Console::Ps2 || console == Console::Psp) high = !high;
                    data[index / 2] |= static_cast<uint8_t>(high ? (t[0] & 15) << 4 : (t[0] & 15));
                } else {
                    PackTexel(console, data, index, t, bits, format);
                }
            }
        }
        if (pspDxt) {
            // Compression works on blocks of texels, so it has to wait until the level is sampled
            // completely.
            TTPspDxtEncode(data, sampled, format, width, height);
            TTFree(sampled);
        }
    }
    *out = record;
    return TT_OK;
}

}  // namespace

extern "C" {

int TTEncodePvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap, uint32_t category,
                       int format, int flip) {
    return Encode(Console::Pvr, out, input, bits, mipmap, category, format, flip);
}
int TTEncodeSvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap, uint32_t category,
                       int format, int flip) {
    return Encode(Console::Ps2, out, input, bits, mipmap, category, format, flip);
}
int TTEncodeXvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap, uint32_t category,
                       int format, int flip) {
    return Encode(Console::Xbox, out, input, bits, mipmap, category, format, flip);
}
int TTEncodeUvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap, uint32_t category,
                       int format, int flip) {
    return Encode(Console::Psp, out, input, bits, mipmap, category, format, flip);
}

// Goes through the full level array, because the used entries need not start at 0. The caller's
// pointer is cleared, so a second call returns TT_ERR_NULL and frees nothing.
int TTFreeEncodedTexture(TTEncodedTexture** texture) {
    if (!texture || !*texture) return TT_ERR_NULL;
    for (auto& level : (*texture)->levels) TTFree(level.texels);
    TTFree(*texture);
    *texture = nullptr;
    return TT_OK;
}

int TTUvrMipmapAllowed(const TTTexelLevel* level, int bits) {
    // Both sides must be larger than the minimum, not equal to it: at 8 bits a 16x16 level gets no
    // mipmaps and a 32x32 one does.
    int minimum = bits == 4 ? 32 : bits == 8 ? 16 : 8;
    return level->width > minimum && level->height > minimum ? 1 : 0;
}

}  // extern "C"
