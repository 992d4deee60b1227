// DDS output: 128-byte header, DXT compression of packed levels and the file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tt_internal.h"
#include "ttlib.h"

namespace {

// One uncompressed layout: the type code, the bits per pixel and the channel masks that go into
// the DDS pixel format. A zero mask means the layout has no such channel.
struct DdsFormat {
    int code, bits;
    uint32_t r, g, b, a;
};

const DdsFormat kFormats[] = {
    {1, 24, 0xFF0000, 0xFF00, 0xFF, 0},         {2, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {3, 32, 0xFF0000, 0xFF00, 0xFF, 0},         {4, 16, 0xF800, 0x7E0, 0x1F, 0},
    {5, 16, 0x7C00, 0x3E0, 0x1F, 0},            {6, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {7, 16, 0xF00, 0xF0, 0xF, 0xF000},          {8, 8, 0xE0, 0x1C, 0x3, 0},
    {9, 8, 0, 0, 0, 0xFF},                      {10, 16, 0xE0, 0x1C, 0x3, 0xFF00},
    {11, 16, 0xF00, 0xF0, 0xF, 0},              {16, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
    {19, 8, 0, 0, 0, 0},                        {20, 8, 0xFF, 0, 0, 0},
    {21, 16, 0xFF, 0, 0, 0xFF00},
};

// Returns null for a code without a row. The header then keeps zero masks and a zero pitch from
// its cleared buffer.
const DdsFormat* FindFormat(int code) {
    for (const DdsFormat& f : kFormats)
        if (f.code == code) return &f;
    return nullptr;
}

// The five codes are consecutive, so code - 33 indexes the DXT1 to DXT5 names directly.
bool IsDxtCode(int code) { return code >= 33 && code <= 37; }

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

// The caller owns the returned 128 bytes and frees them with free(). If the allocation fails,
// *size is left as it was.
uint8_t* TTMakeDdsHeader(int32_t* size, uint32_t type, int width, int height, const TTEncodedTexture* packed) {
    auto* h = static_cast<uint8_t*>(std::calloc(1, 128));
    if (!h) return nullptr;
    if (size) *size = 128;
    bool mipmapped = (type & 0x100u) != 0;
    int code = static_cast<int>(type & 0xFFu);
    // 0x1007 marks caps, height, width and pixel format as present, and 0x20000 adds the mipmap
    // count. The pixel format starts as plain RGB (0x40).
    uint32_t flags = mipmapped ? 0x21007u : 0x1007u, caps = mipmapped ? 0x401008u : 0x1000u, pfFlags = 0x40;
    uint32_t pitch = 0;
    int levels = packed ? packed->levelCount : 1;
    int mipCount = levels - LevelSkip();
    // Levels below the base level are not counted: 5 levels with a skip of 2 give 3. A skip past
    // the last level still gives 1.
    if (mipCount < 1) mipCount = 1;

    if (IsDxtCode(code)) {
        static const char fourcc[5][5] = {"DXT1", "DXT2", "DXT3", "DXT4", "DXT5"};
        std::memcpy(h + 84, fourcc[code - 33], 4);
        pfFlags = 0x4;
        // This flag says that the pitch field holds the byte size of the whole top level, not of
        // one row.
        flags |= 0x80000;
        // A side shorter than a block still takes one block. 64x32 in DXT1 gives 16 * 8 * 8 = 1024
        // bytes, and 2x2 gives 8.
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
            // The alpha flag needs both an alpha mask and a colour mask: code 2 ends with 0x41,
            // code 3 with 0x40.
            if (f->a && (f->r | f->g | f->b)) pfFlags |= 0x1;
            flags |= 0x8;
        }
    }
    std::memcpy(h, "DDS ", 4);
    // The header size of 124 leaves out the four magic bytes. Fields not written here stay zero
    // from calloc.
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

// On success the caller owns *data. On failures after the null check *data is null and *size is 0,
// since both are cleared first and set again just before returning TT_OK.
int TTCompressDdsLevels(uint8_t** data, int32_t* size, int levelCount, const TTEncodedTexture* packed, int noAlpha) {
    if (!data || !size || !packed) return TT_ERR_NULL;
    *data = nullptr;
    *size = 0;
    int code = packed->typeCode & 0xFF;
    if (levelCount < 1) levelCount = 1;
    // The bytes and offsets arrays below are sized by TT_MAX_LEVELS, so the count must be held
    // here before they are filled.
    if (levelCount > TT_MAX_LEVELS) levelCount = TT_MAX_LEVELS;
    int width = packed->levels[0].width, height = packed->levels[0].height;
    if (width <= 0 || height <= 0) return TT_ERR_UNSUPPORTED;

    if (!IsDxtCode(code)) {
        // Uncompressed: the packed levels one after another.
        int64_t total = 0, bytes[TT_MAX_LEVELS];
        for (int i = 0; i < levelCount; ++i) {
            const TTTexelLevel& l = packed->levels[i];
            bytes[i] = static_cast<int64_t>(l.width) * l.height * packed->bits / 8;
            // The division can round a tiny level down to nothing: one texel of 4 bits gives 4 / 8
            // = 0, which is raised to one byte.
            if (bytes[i] < 1) bytes[i] = 1;
            total += bytes[i];
        }
        if (total > INT32_MAX) return TT_ERR_UNSUPPORTED;
        auto* out = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(total)));
        if (!out) return TT_ERR_MEMORY;
        int64_t at = 0;
        for (int i = 0; i < levelCount; ++i) {
            // A level without texels keeps the zeros from calloc and still takes up its share of
            // the output.
            if (packed->levels[i].texels) std::memcpy(out + at, packed->levels[i].texels, static_cast<size_t>(bytes[i]));
            at += bytes[i];
        }
        *data = out;
        *size = static_cast<int32_t>(total);
        return TT_OK;
    }

    // Codes 34 and 35 share one destination format, as do 36 and 37. Within each pair the even
    // code differs by asking for premultiplied colour.
    uint32_t destFormat = code == 33 ? 12u : code <= 35 ? 14u : 15u;
    uint32_t blockBytes = code == 33 ? 8u : 16u;
    uint32_t premultiply = code == 34 || code == 36 ? 1u : 0u;
    // Level offsets by blocks, at least one block per side.
    int64_t offsets[TT_MAX_LEVELS + 1] = {};
    for (int i = 0; i < levelCount; ++i) {
        const TTTexelLevel& l = packed->levels[i];
        int64_t bw = l.width / 4 > 0 ? l.width / 4 : 1, bh = l.height / 4 > 0 ? l.height / 4 : 1;
        // Offsets are running sums, so a level's size is the difference of two neighbours. DXT1
        // levels of 8x8, 4x4 and 2x2 give 0, 32, 40, 48.
        offsets[i + 1] = offsets[i] + bw * bh * blockBytes;
    }
    if (offsets[levelCount] > INT32_MAX) return TT_ERR_UNSUPPORTED;
    auto* out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(offsets[levelCount])));
    if (!out) return TT_ERR_MEMORY;
    std::vector<uint8_t> blocks;
    for (int i = 0; i < levelCount; ++i) {
        const TTTexelLevel& l = packed->levels[i];
        size_t levelBytes = static_cast<size_t>(offsets[i + 1] - offsets[i]);
        // The fill is what gets stored for a level that has no texels to encode.
        blocks.assign(levelBytes, 0xFF);
        if (l.texels && l.width > 0 && l.height > 0) {
            uint32_t w = static_cast<uint32_t>(l.width), h = static_cast<uint32_t>(l.height);
            // Levels narrower than a block hold one block per row of blocks: a pitch of
            // one block would step past the level's bytes, so their blocks follow one another.
            uint32_t pitch = w >= 4 ? w / 4 * blockBytes : 0;
            int32_t r = TTDxtEncodeRect(blocks.data(), destFormat, pitch, w, h, l.texels, noAlpha ? 30u : 18u, w * 4,
                                        0.0f, premultiply);
            // The output has not been handed to the caller yet, so it must be freed here.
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

// Returns 1 or 0, not a TT code. A globalIndex of -1 writes the data with no header in front.
int TTWriteDdsFile(const char* path, int32_t globalIndex, uint32_t type, int width, int height,
                   const TTEncodedTexture* packed, const uint8_t* data, int32_t dataSize) {
    if (!path || (!data && dataSize > 0) || dataSize < 0) return 0;
    int32_t headerSize = 0;
    uint8_t* header = nullptr;
    if (globalIndex != -1) {
        header = TTMakeDdsHeader(&headerSize, type, width, height, packed);
        if (!header) return 0;
    }
    // Without a header the first part is empty. The parts point at the header, so it is freed
    // after the write.
    TTBytes parts[2] = {{header, header ? headerSize : 0}, {data, dataSize}};
    int r = ttWriteWholeFile(path, parts, 2);
    std::free(header);
    return r == TT_OK ? 1 : 0;
}

}  // extern "C"
