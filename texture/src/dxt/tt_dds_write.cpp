// DDS output: 128-byte header, DXT compression of packed levels and the file.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

struct DdsFormat {
    int code, bits;
    uint32_t r, g, b, a;
};

// Searched by code, not indexed, since the numbers have gaps. The DXT codes are absent and handled
// by IsDxtCode.
const DdsFormat kFormats[] = {
    {1, 24, 0xFF0000, 0xFF00, 0xFF, 0},         {2, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {3, 32, 0xFF0000, 0xFF00, 0xFF, 0},         {4, 16, 0xF800, 0x7E0, 0x1F, 0},
    {5, 16, 0x7C00, 0x3E0, 0x1F, 0},            {6, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {7, 16, 0xF00, 0xF0, 0xF, 0xF000},          {8, 8, 0xE0, 0x1C, 0x3, 0},
    {9, 8, 0, 0, 0, 0xFF},                      {10, 16, 0xE0, 0x1C, 0x3, 0xFF00},
    {11, 16, 0xF00, 0xF0, 0xF, 0},              {16, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},  // red high, as packed
    {19, 8, 0, 0, 0, 0},                        {20, 8, 0xFF, 0, 0, 0},
    {21, 16, 0xFF, 0, 0, 0xFF00},
};

const DdsFormat* FindFormat(int code) {
    for (const DdsFormat& f : kFormats)
        if (f.code == code) return &f;
    return nullptr;
}

bool IsDxtCode(int code) { return code >= 33 && code <= 37; }

// A negative base level counts as 0. The packer and the header both go through here, so they agree
// on how many levels are left out.
int LevelSkip() {
    int skip = TTGetWorkingSettings()->baseLevel;
    return skip < 0 ? 0 : skip;
}

}  // namespace

extern "C" {

void TTSetDdsPixelMasks(uint8_t* header, int bitCount, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    ttPut32(header + 88, static_cast<uint32_t>(bitCount));
    ttPut32(header + 92, red);
    ttPut32(header + 96, green);
    ttPut32(header + 100, blue);
    ttPut32(header + 104, alpha);
}

// Builds the 128-byte header in calloc memory that the caller releases with std::free. Fields not
// written below rely on the zero fill. packed may be null, which means one level.
uint8_t* TTMakeDdsHeader(int32_t* size, uint32_t type, int width, int height, const TTEncodedTexture* packed) {
    auto* h = static_cast<uint8_t*>(std::calloc(1, 128));
    if (!h) return nullptr;
    if (size) *size = 128;
    bool mipmapped = (type & 0x100u) != 0;
    int code = static_cast<int>(type & 0xFFu);
    uint32_t flags = mipmapped ? 0x21007u : 0x1007u, caps = mipmapped ? 0x401008u : 0x1000u, pfFlags = 0x40;
    uint32_t pitch = 0;
    int levels = packed ? packed->levelCount : 1;
    // levelCount includes the skipped levels, so they come off here: 9 levels with base level 2
    // give 7 in the file.
    int mipCount = levels - LevelSkip();
    if (mipCount < 1) mipCount = 1;

    if (IsDxtCode(code)) {
        static const char fourcc[5][5] = {"DXT1", "DXT2", "DXT3", "DXT4", "DXT5"};
        std::memcpy(h + 84, fourcc[code - 33], 4);
        pfFlags = 0x4;
        flags |= 0x80000;
        // Whole blocks per side, at least one, as in TTCompressDdsLevels. The pitch field then
        // holds the size of the top level: 64x64 DXT1 gives 16 * 16 * 8 = 2048.
        uint32_t bw = width / 4 > 0 ? static_cast<uint32_t>(width / 4) : 1u;
        uint32_t bh = height / 4 > 0 ? static_cast<uint32_t>(height / 4) : 1u;
        pitch = bw * bh * (code == 33 ? 8u : 16u);
    } else if (const DdsFormat* f = FindFormat(code)) {
        TTSetDdsPixelMasks(h, f->bits, f->r, f->g, f->b, f->a);
        pitch = static_cast<uint32_t>(width) * static_cast<uint32_t>(f->bits / 8);
        if (code == 9) {
            pfFlags = 0x2;
            flags |= 0x8;
        } else if (code == 20) {
            pfFlags = 0x20000;  // the pitch value stays, its flag does not
        } else if (code == 21) {
            pfFlags = 0x20001;
            flags |= 0x8;
        } else {
            // The alpha flag joins the colour flag when the format has both; code 3 has 32 bits
            // but a zero alpha mask and stays without it.
            if (f->a && (f->r | f->g | f->b)) pfFlags |= 0x1;
            flags |= 0x8;
        }
    }
    std::memcpy(h, "DDS ", 4);
    // The stored size leaves out the four magic bytes: 4 + 124 = 128.
    ttPut32(h + 4, 124);
    ttPut32(h + 8, flags);
    ttPut32(h + 12, static_cast<uint32_t>(height));
    ttPut32(h + 16, static_cast<uint32_t>(width));
    ttPut32(h + 20, pitch);
    ttPut32(h + 28, static_cast<uint32_t>(mipCount));
    ttPut32(h + 76, 32);
    ttPut32(h + 80, pfFlags);
    ttPut32(h + 108, caps);
    return h;
}

// Turns packed levels into one contiguous buffer, which the caller owns and releases with
// std::free. Both outputs are cleared first, so a failure past the null test leaves null and 0.
int TTCompressDdsLevels(uint8_t** data, int32_t* size, int levelCount, const TTEncodedTexture* packed, int noAlpha) {
    if (!data || !size || !packed) return TT_ERR_NULL;
    *data = nullptr;
    *size = 0;
    int code = packed->typeCode & 0xFF;
    if (levelCount < 1) levelCount = 1;
    if (levelCount > TT_MAX_LEVELS) levelCount = TT_MAX_LEVELS;
    int width = packed->levels[0].width, height = packed->levels[0].height;
    if (width <= 0 || height <= 0) return TT_ERR_UNSUPPORTED;

    if (!IsDxtCode(code)) {
        // Uncompressed: the packed levels one after another.
        int64_t total = 0, bytes[TT_MAX_LEVELS];
        for (int i = 0; i < levelCount; ++i) {
            const TTTexelLevel& l = packed->levels[i];
            // Must match the size computed in TTPackDdsLevels, because the copy below reads this
            // many bytes from its buffer. The product is formed in 64 bits so that the total can
            // be tested against INT32_MAX.
            bytes[i] = static_cast<int64_t>(l.width) * l.height * packed->bits / 8;
            if (bytes[i] < 1) bytes[i] = 1;
            total += bytes[i];
        }
        if (total > INT32_MAX) return TT_ERR_UNSUPPORTED;
        auto* out = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(total)));
        if (!out) return TT_ERR_MEMORY;
        int64_t at = 0;
        for (int i = 0; i < levelCount; ++i) {
            if (packed->levels[i].texels) std::memcpy(out + at, packed->levels[i].texels, static_cast<size_t>(bytes[i]));
            at += bytes[i];
        }
        *data = out;
        *size = static_cast<int32_t>(total);
        return TT_OK;
    }

    // Codes 34 to 37 form pairs that share an encoder format: 34 and 35 use 14, 36 and 37 use 15.
    // The even code of each pair asks for premultiplied alpha.
    uint32_t destFormat = code == 33 ? 12u : code <= 35 ? 14u : 15u;
    uint32_t blockBytes = code == 33 ? 8u : 16u;
    uint32_t premultiply = code == 34 || code == 36 ? 1u : 0u;
    // Level offsets by blocks, at least one block per side.
    int64_t offsets[TT_MAX_LEVELS + 1] = {};
    for (int i = 0; i < levelCount; ++i) {
        const TTTexelLevel& l = packed->levels[i];
        int64_t bw = l.width / 4 > 0 ? l.width / 4 : 1, bh = l.height / 4 > 0 ? l.height / 4 : 1;
        // A DXT1 chain of 16, 8 and 4 texels a side takes 128, 32 and 8 bytes, so the offsets are
        // 0, 128, 160 and 168.
        offsets[i + 1] = offsets[i] + bw * bh * blockBytes;
    }
    if (offsets[levelCount] > INT32_MAX) return TT_ERR_UNSUPPORTED;
    auto* out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(offsets[levelCount])));
    if (!out) return TT_ERR_MEMORY;
    std::vector<uint8_t> blocks;
    for (int i = 0; i < levelCount; ++i) {
        const TTTexelLevel& l = packed->levels[i];
        size_t levelBytes = static_cast<size_t>(offsets[i + 1] - offsets[i]);
        // Refills the scratch buffer for each level, so a level without texels is written as 0xFF
        // bytes instead of the previous level's blocks.
        blocks.assign(levelBytes, 0xFF);
        if (l.texels && l.width > 0 && l.height > 0) {
            uint32_t w = static_cast<uint32_t>(l.width), h = static_cast<uint32_t>(l.height);
            // Levels narrower than a block hold one block per row of blocks: a pitch of
            // one block would step past the level's bytes, so their blocks follow one another.
            uint32_t pitch = w >= 4 ? w / 4 * blockBytes : 0;
            // The source pitch is w * 4, so levels for a DXT code must be packed with 32 bits;
            // PackTexel then keeps the four bytes as they are.
            int32_t r = TTDxtEncodeRect(blocks.data(), destFormat, pitch, w, h, l.texels, noAlpha ? 30u : 18u, w * 4,
                                        0.0f, premultiply);
            if (r != 0) {
                std::free(out);
                return r;
            }
        }
        std::memcpy(out + offsets[i], blocks.data(), levelBytes);
    }
    *data = out;
    *size = static_cast<int32_t>(offsets[levelCount]);
    return TT_OK;
}

// Returns 1 or 0, not a TT_ code. A globalIndex of -1 leaves out the header, so the file holds the
// data alone.
int TTWriteDdsFile(const char* path, int32_t globalIndex, uint32_t type, int width, int height,
                   const TTEncodedTexture* packed, const uint8_t* data, int32_t dataSize) {
    if (!path || (!data && dataSize > 0) || dataSize < 0) return 0;
    int32_t headerSize = 0;
    uint8_t* header = nullptr;
    if (globalIndex != -1) {
        header = TTMakeDdsHeader(&headerSize, type, width, height, packed);
        if (!header) return 0;
    }
    TTBytes parts[2] = {{header, header ? headerSize : 0}, {data, dataSize}};
    int r = ttWriteWholeFile(path, parts, 2);
    std::free(header);
    return r == TT_OK ? 1 : 0;
}

}  // extern "C"

// ---- packing, list entries and C-source text --------------------------------

namespace {

// Rounds down, so 5 gives 2, whereas the Log2 in tt_types.cpp rounds up. A longest side of 5 thus
// has levels 5, 2 and 1.
int Log2(int v) {
    int n = 0;
    while (v > 1) v >>= 1, ++n;
    return n;
}

// One texel (bytes blue, green, red, alpha) in the DDS pixel format `code`.
void PackTexel(uint8_t* out, const uint8_t* t, int code, int bits) {
    uint32_t B = t[0], G = t[1], R = t[2], A = t[3], v;
    switch (code) {
        case 8: v = (R & 0xE0) | ((G >> 3) & 0x1C) | (B >> 6); break;
        case 9: v = A; break;
        case 19: case 20: v = R; break;
        case 4: v = (R >> 3) << 11 | (G >> 2) << 5 | B >> 3; break;
        // Any nonzero alpha sets the top bit. For code 5 that bit lies outside all its masks in
        // kFormats.
        case 5: case 6: v = (R >> 3) << 10 | (G >> 3) << 5 | B >> 3 | (A ? 0x8000u : 0u); break;
        case 7: case 11: v = (A >> 4) << 12 | (R >> 4) << 8 | (G >> 4) << 4 | B >> 4; break;
        case 10: v = A << 8 | (R & 0xE0) | (G >> 5) << 2 | B >> 6; break;
        case 21: v = A << 8 | R; break;
        case 1: out[0] = t[0], out[1] = t[1], out[2] = t[2]; return;
        // Colours move up two bits to fill ten: red 255 becomes 1020. Alpha keeps its top two
        // bits, so 128 becomes 2.
        case 16: v = (A >> 6) << 30 | R << 22 | G << 12 | B << 2; break;
        default: v = ttGet32(t); break;  // 32-bit formats and the DXT codes keep the texel
    }
    // Writes the low byte first and only bits / 8 bytes, so bits must fit the code's layout.
    // 0xFC00 at 16 bits is stored as 00 FC.
    for (int i = 0; i < bits / 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" {

// Builds the output levels from the source levels, filling missing ones by dropping texels from
// the closest earlier level that has some. The result is released with TTFreeDdsLevels.
int TTPackDdsLevels(TTEncodedTexture** packed, const PVR_Input* levels, int bits, int mipmapped, uint32_t category,
                    int pixelFormat, int flip) {
    if (!packed || !levels) return TT_ERR_NULL;
    *packed = nullptr;
    if (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return TT_ERR_LAST;
    const TTConvertSettings* s = TTGetWorkingSettings();
    int skip = LevelSkip();
    int w0 = levels->levels[0].width, h0 = levels->levels[0].height;
    if (w0 < 1 || h0 < 1 || !levels->levels[0].texels) return TT_ERR_UNSUPPORTED;
    int count;
    if (mipmapped) {
        count = Log2(w0 > h0 ? w0 : h0) + 1;
        // maxMipLevel is the index of the last level, hence the + 1; zero or less means no limit.
        // 256x64 has 9 levels, and a limit of 3 leaves 4.
        if (s->maxMipLevel > 0 && count > s->maxMipLevel + 1) count = s->maxMipLevel + 1;
    } else {
        count = skip + 1;
    }
    if (count > TT_MAX_LEVELS) count = TT_MAX_LEVELS;
    if (skip >= count) return TT_ERR_UNSUPPORTED;
    // The zero fill leaves unfilled level pointers null, which lets the cleanup paths free every
    // slot.
    auto* out = static_cast<TTEncodedTexture*>(std::calloc(1, sizeof(TTEncodedTexture)));
    if (!out) return TT_ERR_MEMORY;
    out->typeCode = static_cast<int32_t>((static_cast<uint32_t>(pixelFormat) & 0xFF) | category |
                                         (mipmapped ? 0x100u : 0u));
    out->levelCount = count;
    out->bits = bits;
    int available = levels->MipmapCnt < 1 ? 1 : levels->MipmapCnt > TT_MAX_LEVELS ? TT_MAX_LEVELS : levels->MipmapCnt;
    // Output level i lands at index i - skip: the packed levels start with
    // the first level written, which the compressor and header expect.
    for (int i = skip; i < count; ++i) {
        int from = i < available ? i : available - 1;
        while (from > 0 && !levels->levels[from].texels) --from;
        const TTTexelLevel& src = levels->levels[from];
        // c is the number of halvings still to do: level 5 taken from a 256x128 level 0 gives 8x4.
        int c = i - from;
        int w = src.width >> c, h = src.height >> c;
        if (w < 1) w = 1;
        if (h < 1) h = 1;
        int64_t bytes = static_cast<int64_t>(w) * h * bits / 8;
        if (bytes < 1) bytes = 1;
        auto* data = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(bytes)));
        if (!data) {
            for (int k = 0; k < TT_MAX_LEVELS; ++k) std::free(out->levels[k].texels);
            std::free(out);
            return TT_ERR_MEMORY;
        }
        if (bits >= 8) {
            int step = 1 << c, bytesPer = bits / 8;
            for (int y = 0; y < h; ++y) {
                // Takes the first texel of each step by step square, with no averaging. When
                // flipped, row 0 of a four-row level with step 2 reads source row 6.
                int sy = (flip ? h - 1 - y : y) * step;
                if (sy >= src.height) sy = src.height - 1;
                for (int x = 0; x < w; ++x) {
                    int sx = x * step < src.width ? x * step : src.width - 1;
                    PackTexel(data + (static_cast<size_t>(y) * w + x) * bytesPer,
                              src.texels + (static_cast<size_t>(sy) * src.width + sx) * 4, pixelFormat, bits);
                }
            }
        }
        out->levels[i - skip] = {w, h, data};
    }
    *packed = out;
    return TT_OK;
}

// Takes the address of the pointer so it can clear it; a second call then does nothing.
void TTFreeDdsLevels(TTEncodedTexture** packed) {
    if (!packed || !*packed) return;
    for (TTTexelLevel& l : (*packed)->levels) std::free(l.texels);
    std::free(*packed);
    *packed = nullptr;
}

// An empty input still allocates one byte, so null means failure and not zero length. The copy
// comes from TTMalloc and belongs to TTFree.
uint8_t* TTDupBuffer(int32_t* size, int32_t count, const void* source) {
    if (size) *size = 0;
    if (count < 0 || (!source && count > 0)) return nullptr;
    auto* copy = static_cast<uint8_t*>(TTMalloc(count > 0 ? count : 1));
    if (!copy) return nullptr;
    if (count > 0) std::memcpy(copy, source, static_cast<size_t>(count));
    if (size) *size = count;
    return copy;
}

int TTAddDdsListEntry(int32_t globalIndex, uint32_t type, int width, int height, const TTEncodedTexture* packed,
                      const uint8_t* data, int32_t dataSize, int withName) {
    // The list is one process-wide record owned by the list module; its
    // accessor hands it out read-only, entries are appended here in place.
    auto* list = const_cast<TTTextureList*>(TTGetTextureList());
    // Once set, the flag makes each further call stop here, before anything is allocated.
    if (list->errorFlag) return TT_ERR_LAST;
    if (dataSize < 0 || (!data && dataSize > 0)) return TT_ERR_NULL;
    // Drops the whole list, not just the new entry. The flag is set after the release, so it holds
    // whatever the release does to the record.
    auto fail = [&](uint8_t flag, int code) {
        TTFreeTextureList();
        list->errorFlag = flag;
        return code;
    };
    int32_t headerSize = 0;
    uint8_t* header = TTMakeDdsHeader(&headerSize, type, width, height, packed);
    if (!header) return fail(TT_LIST_NO_MEMORY, TT_ERR_MEMORY);
    // The entry's dataSize is 32-bit, so the sum is tested in 64 bits. This refusal keeps the
    // existing list.
    if (static_cast<int64_t>(headerSize) + dataSize > INT32_MAX) {
        std::free(header);
        return TT_ERR_UNSUPPORTED;
    }
    auto* joined = static_cast<uint8_t*>(TTMalloc(headerSize + dataSize));
    auto* entry = static_cast<TTTextureEntry*>(TTMalloc(sizeof(TTTextureEntry)));
    if (!joined || !entry) {
        std::free(header);
        TTFree(joined);
        TTFree(entry);
        return fail(TT_LIST_NO_MEMORY, TT_ERR_MEMORY);
    }
    std::memcpy(joined, header, static_cast<size_t>(headerSize));
    if (dataSize) std::memcpy(joined + headerSize, data, static_cast<size_t>(dataSize));
    std::free(header);
    entry->type = static_cast<uint16_t>(type);
    entry->globalIndex = globalIndex;
    entry->sizeCode = static_cast<uint16_t>(withName ? TTGetSizeCode(width, height) : TTGetSizeCode512(width, height));
    if (withName) {
        std::string name = ttNativePath(TTGetWorkingSettings()->inputPath);
        entry->name = TTStrDup(name.c_str());
        if (!entry->name) {
            TTFree(joined);
            TTFree(entry);
            return fail(TT_LIST_NO_PATH, TT_LIST_NO_PATH);
        }
        entry->nameLength = static_cast<int32_t>(name.size() + 1);
    }
    entry->data = joined;
    entry->dataSize = headerSize + dataSize;
    // Appending at the tail keeps entries in call order; an empty list also needs its head set.
    if (list->tail)
        list->tail->next = entry;
    else
        list->head = entry;
    list->tail = entry;
    ++list->count;
    return TT_OK;
}

// Unlike TTWriteDdsFile, the header is built even for a globalIndex of -1. Each stage runs only if
// the one before gave a result, and the buffers are released together at the end.
int TTWriteDdsSourceFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                         const TTEncodedTexture* packed, const uint8_t* data, int32_t dataSize) {
    if (!path || dataSize < 0 || (!data && dataSize > 0)) return 0;
    int32_t headerSize = 0;
    uint8_t* header = TTMakeDdsHeader(&headerSize, type, width, height, packed);
    if (!header) return 0;
    int32_t headLength = 0;
    char* head = TTMakeTextureSourceHeader(&headLength, headerSize, dataSize, globalIndex, bankId, type, width, height);
    int32_t textLength = 0;
    char* text = head ? TTMakeSourceText(&textLength, head, headLength, header, headerSize, data, dataSize) : nullptr;
    int ok = 0;
    if (text) {
        TTBytes part = {reinterpret_cast<const uint8_t*>(text), textLength};
        ok = ttWriteWholeFile(path, &part, 1) == TT_OK ? 1 : 0;
    }
    TTFree(text);
    TTFree(head);
    std::free(header);
    return ok;
}

}  // extern "C"
