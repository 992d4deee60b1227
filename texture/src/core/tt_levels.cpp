// Mip level counts, level offsets and size limits.
#include <initializer_list>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Exponent of a listed power of two; 3 for anything else.
int Exponent(int side, int largest) {
    for (int n = 0; (1 << n) <= largest; ++n)
        if (side == (1 << n)) return n;
    return 3;
}

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

int64_t LevelBytes(int width, int height, int bits, uint32_t dxt) {
    if (dxt == 0x7300 || dxt == 0x7500) {
        int64_t blocks = static_cast<int64_t>(Max(1, width / 4)) * Max(1, height / 4);
        return blocks * (dxt == 0x7300 ? 8 : 16);
    }
    int64_t texels = static_cast<int64_t>(width) * height;
    if (bits == 4) return texels / 2 > 0 ? texels / 2 : 1;
    return texels * bits / 8;
}

int CountStored(int width, int height, uint32_t type, int32_t fileSize, int32_t* remainder, bool stopAtThree) {
    int64_t level = static_cast<int64_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * TTTypeBits(type) / 8;
    int64_t left = static_cast<int64_t>(fileSize) - TTGetUvrBindPaletteSize(type) - level;
    int count = 0;
    // A quarter that reaches 0 would "fit" forever; no chain is longer than the level slots.
    while (count < TT_MAX_LEVELS - 1) {
        level /= 4;
        if (level <= 0 || (stopAtThree && level <= 3) || left - level < 31) break;
        left -= level;
        ++count;
    }
    if (remainder) *remainder = static_cast<int32_t>(left);
    return count;
}

}  // namespace

extern "C" {

int TTLog2Min(int width, int height) { return Exponent(Min(width, height), 1024); }
int TTLog2Max(int width, int height) { return Exponent(Max(width, height), 4096); }

int TTMipCountFrom8(int width, int height) {
    int side = Min(width, height);
    if (side == 1 || side == 2 || side == 4) return -1;
    if (side == 1024) return 6;
    for (int n = 3; n <= 9; ++n)
        if (side == (1 << n)) return n - 3;
    return 3;
}

int TTMipCountBySize(int width, int height, int bits) {
    int minimum = bits == 4 ? 32 : bits == 8 ? 16 : (bits == 16 || bits == 32) ? 8 : 0;
    if (!minimum) return -1;
    int side = Min(width, height);
    if (side < minimum) return -1;
    int count = 0;
    for (; side >= minimum; side /= 2) ++count;
    return count;
}

int32_t TTLevelOffsetsSmallFirst(int width, int height, int mipmapped, int bits, int32_t* offsets) {
    int64_t texels;
    if (!mipmapped) {
        if (offsets) offsets[0] = 0;
        texels = static_cast<int64_t>(width) * height;
    } else {
        int n = TTLog2Min(width, height);
        int w = width >> n, h = height >> n;
        if (w < 1) w = 1;
        if (h < 1) h = 1;
        int64_t running = (w == 1 && h == 1) ? 1 : 0;
        if (offsets) offsets[0] = static_cast<int32_t>(running);
        for (int k = 1; k <= n; ++k) {
            running += static_cast<int64_t>(width >> (n - k + 1)) * (height >> (n - k + 1));
            if (offsets) offsets[k] = static_cast<int32_t>(running);
        }
        texels = running + static_cast<int64_t>(width) * height;
    }
    int bytes = bits == 8 ? 1 : bits == 24 ? 3 : bits == 32 ? 4 : 2;
    return static_cast<int32_t>(texels * bytes);
}

}  // extern "C"

namespace {

// Further mip levels after the first, limited by the settings' maximum level.
int Limited(int count) {
    int maximum = TTGetWorkingSettings()->maxMipLevel;
    if (maximum > 0 && count > maximum) count = maximum;
    if (count < 0) count = 0;
    return count < TT_MAX_LEVELS ? count : TT_MAX_LEVELS - 1;
}

int64_t AtLeast16(int64_t bytes) { return bytes < 16 ? 16 : bytes; }

int64_t IndexedBytes(int width, int height, int bits) {
    int64_t bytes = static_cast<int64_t>(width) * height;
    return AtLeast16(bits == 4 ? bytes / 2 : bytes);
}

// Running sums, largest level first; offsets[0] is 0.
template <typename Size>
int32_t Chain(int width, int height, int further, int32_t* offsets, Size size) {
    int64_t total = size(width, height);
    if (offsets) offsets[0] = 0;
    for (int i = 1; i <= further; ++i) {
        if (offsets) offsets[i] = static_cast<int32_t>(total);
        width = Max(1, width / 2);
        height = Max(1, height / 2);
        total += size(width, height);
    }
    return static_cast<int32_t>(total);
}

bool OneOf(uint32_t type, std::initializer_list<uint32_t> values) {
    for (uint32_t v : values)
        if (type == v) return true;
    return false;
}

}  // namespace

extern "C" {

int32_t TTLevelOffsetsPs2(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                          uint32_t type) {
    unsigned category = (type >> 8) & 0xFF;
    int further = 0;
    if (mipmapped && (category == 0x61 || category == 0x91)) {
        further = Limited(TTMipCountFrom8(width, height));
        if (levelCount) *levelCount = further;
    }
    return Chain(width, height, further, offsets,
                 [bits](int w, int h) { return AtLeast16(static_cast<int64_t>(w) * h * bits / 8); });
}

int32_t TTLevelOffsetsPs2Indexed(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                                 uint32_t type) {
    int further = 0;
    if (mipmapped) {
        if (OneOf(type, {0x6300, 0x6500, 0x6700, 0x6900, 0x6B00, 0x6D00, 0x9300, 0x9500, 0x9700, 0x9900, 0x9B00,
                         0x9D00})) {
            further = Limited(TTMipCountFrom8(width, height));
            if (levelCount) *levelCount = further;
        } else {
            further = bits == 4 || bits == 8 ? bits : 0;
        }
    }
    return Chain(width, height, further, offsets, [bits](int w, int h) { return IndexedBytes(w, h, bits); });
}

int32_t TTLevelOffsetsPsp(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                          uint32_t type) {
    int further = 0;
    if (mipmapped && ((type >> 8) & 0xFF) == 0x81) {
        further = Limited(TTMipCountBySize(width, height, bits));
        if (levelCount) *levelCount = further;
    }
    return Chain(width, height, further, offsets, [bits](int w, int h) {
        int64_t levelBits = static_cast<int64_t>(w) * h * bits;
        return levelBits < 128 ? int64_t{16} : levelBits / 8;
    });
}

int32_t TTLevelOffsetsPspIndexed(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                                 uint32_t type) {
    int further = 0;
    if (mipmapped && OneOf(type, {0x8300, 0x8500, 0x8700, 0x8900, 0x8B00, 0x8D00})) {
        int count = Limited(TTMipCountBySize(width, height, bits));
        if (levelCount) *levelCount = count;
        further = count > 0 ? count - 1 : 0;
    }
    return Chain(width, height, further, offsets, [bits](int w, int h) { return IndexedBytes(w, h, bits); });
}

}  // extern "C"

extern "C" {

int32_t TTLevelSizesDds(int width, int height, int levels, int bits, int32_t* offsets, int* lastLevel, uint32_t dxt) {
    int64_t total = LevelBytes(width, height, bits, dxt);
    if (offsets) offsets[0] = 0;
    if (levels <= 1) return static_cast<int32_t>(total);
    if (lastLevel) *lastLevel = levels - 1;
    int w = width, h = height;
    // One size past the chain's end is counted too: the file carries it.
    for (int i = 1; i <= levels; ++i) {
        if (offsets) offsets[i] = static_cast<int32_t>(total);
        w = Max(1, w / 2);
        h = Max(1, h / 2);
        total += LevelBytes(w, h, bits, dxt);
    }
    return static_cast<int32_t>(total);
}

int32_t TTTexelCountPvr(int width, int height, int mipmapped, int bits) {
    int64_t total = static_cast<int64_t>(width) * height;
    if (mipmapped) {
        for (int w = width, h = height; Min(w, h) > 1;) {
            w /= 2;
            h /= 2;
            total += static_cast<int64_t>(w) * h;
        }
        total += bits == 4 ? 11 : 3;
    }
    if (bits == 4 && total != 1) total /= 2;
    return static_cast<int32_t>(total);
}

int TTTypeBits(uint32_t type) {
    unsigned high = (type >> 8) & 0xFF;
    if (TTIsPaletteType(type)) {
        if (high >= 0x88) return (high == 0x88 || high == 0x89) ? 4 : 8;
        return (high == 0x82 || high == 0x83 || high == 0x86 || high == 0x87) ? 4 : 8;
    }
    switch (type & 0xFF) {
        case 0: case 1: case 2: return 16;
        case 10: case 26: return 4;
        case 11: case 12: case 27: case 28: return 8;
        default: return 32;
    }
}

int TTCountStoredMips(int width, int height, uint32_t type, int32_t fileSize, int32_t* remainder) {
    return CountStored(width, height, type, fileSize, remainder, false);
}

int TTCountStoredMips2(int width, int height, uint32_t type, int32_t fileSize, int32_t* remainder) {
    return CountStored(width, height, type, fileSize, remainder, true);
}

int TTCheckSizeLimits(int bits, int width, int height) {
    int minimum = bits == 4 ? 32 : bits == 8 ? 16 : 8;
    return width <= 512 && height <= 512 && width >= minimum && height >= minimum ? 1 : 0;
}

int TTGetBmpBits(const char* path) {
    TTPushReportMode(0);
    FILE* file = TTFileOpen(path, "rb");
    TTPopReportMode();
    if (!file) return 0;
    uint8_t header[30] = {};
    int bits = fread(header, 1, sizeof header, file) == sizeof header ? ttGet16(header + 28) : 0;
    TTFileClose(file);
    return bits;
}

}  // extern "C"

