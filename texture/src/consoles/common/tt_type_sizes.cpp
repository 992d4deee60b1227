// Pixel-format tests, the split of a type code, texel data sizes per console
// and mip level texel counts.
#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

int Category(uint32_t type) { return static_cast<int>((type >> 8) & 0xFF); }

bool OneOf(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

// Sizes are computed in 64 bits and saturate here, so a huge image gives 0x7FFFFFFF instead of a
// negative number.
int32_t Clamp32(int64_t v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(v); }

int32_t Chain(uint32_t type, int width, int height, int bits) {
    return TTGetPaletteChainSize(width, height, TTIsMipmapType(type), bits);
}

}  // namespace

extern "C" {

int TTIsPvrPixelFormat(int format) { return format >= 0 && format < 7; }
int TTIsSvrPixelFormat(int format) { return format >= 8 && format <= 10; }
int TTIsXvrPixelFormat(int format) { return format >= 0 && format < 27; }
int TTIsUvrPixelFormat(int format) {
    return (format >= 0 && format <= 3) || (format >= 10 && format <= 12) || (format >= 26 && format <= 28);
}

// Splits a type code into its low byte, the pixel format, and a texture mode and mipmap flag
// looked up from the second byte: 0x1201 gives format 1, mode 12, mipmap 1. Each output may be
// null. For an unlisted category the result is 0 with mode and mipmap 0, but the pixel format is
// still set.
int TTSplitPvrType(uint32_t type, int* pixelFormat, int* textureMode, int* mipmap) {
    static const struct {
        int category, mode, mipmap;
    } kSplit[] = {
        {0x01, 1, 0},  {0x02, 1, 1},  {0x03, 4, 0},  {0x04, 4, 1},  {0x05, 6, 0},  {0x06, 6, 1},  {0x07, 7, 0},
        {0x08, 7, 1},  {0x09, 2, 0},  {0x0B, 3, 0},  {0x0D, 1, 0},  {0x10, 5, 0},  {0x11, 5, 1},  {0x12, 12, 1},
        {0x60, 14, 0}, {0x90, 14, 0}, {0x61, 14, 1}, {0x91, 14, 1}, {0x62, 15, 0}, {0x92, 15, 0}, {0x63, 15, 1},
        {0x93, 15, 1}, {0x64, 16, 0}, {0x94, 16, 0}, {0x65, 16, 1}, {0x95, 16, 1},
    };
    if (pixelFormat) *pixelFormat = static_cast<int>(type & 0xFF);
    for (const auto& row : kSplit) {
        if (row.category == Category(type)) {
            if (textureMode) *textureMode = row.mode;
            if (mipmap) *mipmap = row.mipmap;
            return 1;
        }
    }
    if (textureMode) *textureMode = 0;
    if (mipmap) *mipmap = 0;
    return 0;
}

// The shorter side decides: a power of two up to 1024 gives its exponent, so 64x32 yields 5. A
// side of 8 is served by the final return, which also answers 3 for every side not matched above.
int TTGetMipLevelCount(int width, int height) {
    int side = width < height ? width : height;
    switch (side) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        default:
            for (int k = 4; k <= 10; ++k)
                if (side == 1 << k) return k;
            return 3;
    }
}

// Bytes of a paletted texture with 4 or 8 bits per index. The chain halves both sides until the
// shorter one reaches 1, then adds a fixed padding. For 8x8 that is 64 + 16 + 4 + 1 = 85 texels,
// giving 88 bytes at 8 bits, or (85 + 11) / 2 = 48 at 4 bits.
int32_t TTGetPaletteChainSize(int width, int height, int mipmapped, int bits) {
    if (width < 1 || height < 1) return 0;
    int64_t texels = static_cast<int64_t>(width) * height;
    if (mipmapped) {
        int64_t w = width, h = height;
        while (w > 1 && h > 1) {
            w /= 2;
            h /= 2;
            texels += w * h;
        }
        texels += bits == 4 ? 11 : 3;
    }
    // A single 4-bit texel still takes a whole byte; halving it would give 0.
    if (bits == 4 && texels != 1) texels /= 2;
    return Clamp32(texels);
}

// Adds up the levels from largest to smallest and, if offsets is given, records where each starts.
// A mipmapped 8x8 image at 16 bits has 64 + 16 + 4 + 2 = 86 texels, so 172 bytes with levels at 0,
// 128, 160 and 168.
int32_t TTGetTwiddledSize(int width, int height, int mipmapped, int bits, int32_t* offsets) {
    if (width < 1 || height < 1) return 0;
    int bytes = bits == 8 ? 1 : bits == 24 ? 3 : bits == 32 ? 4 : 2;
    int64_t total = 0, w = width, h = height;
    for (int level = 0;; ++level) {
        // Levels beyond TT_MAX_LEVELS get no offset, but they still count towards the total.
        if (offsets && level < TT_MAX_LEVELS) offsets[level] = Clamp32(total * bytes);
        int64_t texels = w * h;
        // The closing 1x1 level takes the room of two texels. The level test keeps an image that
        // is itself 1x1 at one.
        if (mipmapped && w == 1 && h == 1 && level > 0) texels = 2;
        total += texels;
        if (!mipmapped || (w <= 1 && h <= 1)) break;
        // A side that has reached 1 stays there while the other goes on halving, so unlike the
        // palette chain this one continues until both are 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return Clamp32(total * bytes);
}

// The family tests run in order (palette, VQ, SVR), and what remains is sized as 16-bit twiddled
// data. A size of 0 means that the dimensions were rejected.
int32_t TTGetPvrDataSize(uint32_t type, int width, int height) {
    if (width < 1 || height < 1) return 0;
    int category = Category(type), format = static_cast<int>(type & 0xFF);
    int mipmapped = TTIsMipmapType(type);
    if (TTIsPaletteType(type)) {
        bool four = OneOf(category, {0x05, 0x06, 0x62, 0x63, 0x66, 0x67, 0x68, 0x69, 0x92, 0x93, 0x96, 0x97, 0x98, 0x99});
        return Chain(type, width, height, four ? 4 : 8);
    }
    if (TTIsVqType(type)) {
        int entries = 0;
        if (TTCheckVqSize(width, height, mipmapped, TTIsSmallVqType(type), &entries)) return 0;
        // One index byte covers a 2x2 block, so a 64x64 image without mipmaps has 1024 of them.
        int64_t indices = static_cast<int64_t>(width) * height / 4;
        if (mipmapped) {
            indices = 1;
            // Each level adds a power of four to the starting 1. With six levels that is 1 + (1 +
            // 4 + 16 + 64 + 256 + 1024) = 1366 index bytes.
            for (int k = 0, levels = TTLog2Side(width); k < levels; ++k) indices += int64_t{1} << (2 * k);
        }
        // A codebook entry is four 16-bit texels, hence 8 bytes; 256 entries add 2048.
        return Clamp32(indices + 8 * static_cast<int64_t>(entries));
    }
    if (TTIsSvrType(type)) {
        int32_t offsets[TT_MAX_LEVELS];
        int count = 0;
        int bits = format == 8 ? 16 : format == 10 ? 24 : 32;
        return TTLevelOffsetsPs2(width, height, mipmapped, bits, offsets, &count, type);
    }
    // Category 0x12 carries the same four pad bytes that TTConvertTwiddledMipmapDma inserts or
    // removes.
    return Clamp32(static_cast<int64_t>(TTGetTwiddledSize(width, height, mipmapped, 16, nullptr)) +
                   (category == 0x12 ? 4 : 0));
}

int32_t TTGetUvrDataSize(uint32_t type, int width, int height) {
    if (width < 1 || height < 1) return 0;
    int category = Category(type), format = static_cast<int>(type & 0xFF);
    if (TTIsPaletteType(type))
        return Chain(type, width, height, OneOf(category, {0x82, 0x83, 0x86, 0x87, 0x88, 0x89}) ? 4 : 8);
    // Palette types have already returned, so the format here gives the texel depth directly.
    // Format 3 and any unlisted number fall through to 32 bits.
    int bits = format <= 2 ? 16 : OneOf(format, {10, 26}) ? 4 : OneOf(format, {11, 12, 27, 28}) ? 8 : 32;
    int32_t offsets[TT_MAX_LEVELS];
    int count = 0;
    return TTLevelOffsetsPsp(width, height, TTIsMipmapType(type), bits, offsets, &count, type);
}

int32_t TTGetGvrDataSize(uint32_t type, int width, int height) {
    if (width < 1 || height < 1) return 0;
    int format = static_cast<int>(type & 0xFF), mipmapped = TTIsGcMipmapType(type);
    int32_t offsets[TT_MAX_LEVELS];
    int count = 0;
    // For palette types the format number tells the index width: 8 means 4-bit indices, and
    // anything else is sized as 8-bit.
    if (TTIsGcPaletteType(type))
        return format == 8 ? TTGcDataSize4(width, height, mipmapped, offsets, &count)
                           : TTGcDataSize8(width, height, 8, mipmapped, offsets, &count);
    switch (format) {
        case 0: return TTGcDataSize4(width, height, mipmapped, offsets, &count);
        case 1: case 2: return TTGcDataSize8(width, height, 8, mipmapped, offsets, &count);
        case 3: case 4: case 5: return TTGcDataSize16(width, height, 16, mipmapped, offsets, &count);
        case 14: return TTGcDataSize4(width, height, mipmapped, offsets, &count);  // half a byte a texel
        default: return TTGcDataSize16(width, height, 32, mipmapped, offsets, &count);
    }
}

int TTCheckXvrNotCompressed(uint32_t type) {
    return TTIsXvrType(type) && TTIsDxtType(type) ? TT_ERR_UNSUPPORTED : TT_OK;
}

// Levels count upwards from the smallest. For 64x32, level 5 is the full 2048 texels, level 4 is
// 32x16 = 512 and level 0 is 2x1 = 2.
int32_t TTMipLevelTexels(int width, int height, int level) {
    int n = TTGetMipLevelCount(width, height);
    // Levels above the count also give the full image, which keeps the shift below from being
    // negative.
    if (level >= n) return Clamp32(static_cast<int64_t>(width) * height);
    int shift = n - level;
    // A negative level makes the shift larger; from 31 on the side is taken as 0, since shifting
    // an int by its width or more is undefined.
    int64_t w = shift < 31 ? width >> shift : 0, h = shift < 31 ? height >> shift : 0;
    return Clamp32(w * h);
}

}  // extern "C"
