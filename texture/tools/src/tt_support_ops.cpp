// Conversion support: the 24-bit BMP check, alpha classes of palettes and
// console texels, squaring a level, C names from file names, size codes and
// the running conversion's output names.
#include <cstring>

#include "tt_tools_internal.h"

namespace {

// Builds the value from its lowest byte up, so it is the same on a host of either byte order and
// needs no alignment: bytes 0x34 0x12 give 0x1234. `bytes` must not exceed 4, the width of the
// result.
uint32_t Read(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// Alpha class from per-entry alpha values against the opaque value.
template <typename AlphaOf>
int Classify(const void* data, int count, int bytes, int opaque, AlphaOf alphaOf) {
    // No data counts as opaque, the same answer the analyzers below give for a format they don't
    // list.
    if (!data || count <= 0) return 1;
    const auto* p = static_cast<const uint8_t*>(data);
    int translucent = 0, clear = 0;
    for (int i = 0; i < count; ++i) {
        int a = alphaOf(Read(p + static_cast<size_t>(i) * bytes, bytes));
        if (a != opaque) ++translucent;
        if (a == 0) ++clear;
    }
    // Class 1 is opaque throughout, 2 means that whatever is not opaque is fully clear, 3 that
    // something lies in between. With opaque 255, the alphas 255, 0, 0 count translucent 2 and
    // clear 2 and give 2; 255, 128, 0 count 2 and 1 and give 3. A one-bit alpha can never reach 3.
    if (translucent == 0) return 1;
    return clear == translucent ? 2 : 3;
}

// Takes ownership of `texels`, which must come from TTMalloc because a later call frees it with
// TTFree. The old texels are gone afterwards, so the caller must have finished reading them.
bool Replace(TTTexelLevel* level, int side, uint8_t* texels) {
    TTFree(level->texels);
    level->texels = texels;
    level->width = level->height = side;
    return true;
}

}  // namespace

extern "C" {

int TTCheckBmp24(FILE* stream, const char* kind) {
    if (!stream) return 0;
    // Offset 28 of a BMP file holds the bits per pixel. The stream is not put back, so a caller
    // that goes on reading has to seek for itself.
    TTFileSeek(stream, 28, 0);
    int bits = static_cast<int>(TTFileGetWord(stream));
    if (bits == 24) return 1;
    TTError("Error: Not support BMP type %s depth %d\n", kind ? kind : "", bits);
    return 0;
}

int TTAnalyzePaletteAlpha(const void* entries, int count, int format) {
    switch (format) {
        case 8: return Classify(entries, count, 2, 1, [](uint32_t v) { return static_cast<int>((v >> 15) & 1); });
        case 9:
            return Classify(entries, count, 4, 255, [](uint32_t v) {
                uint8_t a = 0;
                TTUnpackPs2RGBA8888(&a, nullptr, nullptr, nullptr, v, 1);
                return static_cast<int>(a);
            });
        default: return 1;
    }
}

// Each case passes the full value of its own alpha width as `opaque` (1, 15 or 255), so the alpha
// is compared unscaled. Format 4 with texel 0x7ABC gives alpha 7, neither 15 nor 0, which makes
// the class 3.
int TTAnalyzeXboxAlpha(const void* texels, int count, int format) {
    switch (format) {
        case 1:
        case 10: return Classify(texels, count, 1, 255, [](uint32_t v) { return static_cast<int>(v); });
        case 2: return Classify(texels, count, 2, 1, [](uint32_t v) { return static_cast<int>((v >> 15) & 1); });
        case 19: return Classify(texels, count, 2, 1, [](uint32_t v) { return static_cast<int>(v & 1); });
        case 4: return Classify(texels, count, 2, 15, [](uint32_t v) { return static_cast<int>((v >> 12) & 15); });
        case 20: return Classify(texels, count, 2, 15, [](uint32_t v) { return static_cast<int>(v & 15); });
        case 6:
        case 21: return Classify(texels, count, 4, 255, [](uint32_t v) { return static_cast<int>(v >> 24); });
        case 23:
        case 24: return Classify(texels, count, 4, 255, [](uint32_t v) { return static_cast<int>(v & 0xFF); });
        case 11: return Classify(texels, count, 2, 255, [](uint32_t v) { return static_cast<int>((v >> 8) & 0xFF); });
        default: return 1;
    }
}

int TTAnalyzePspAlpha(const void* texels, int count, int format) {
    switch (format) {
        case 0: return Classify(texels, count, 2, 1, [](uint32_t v) { return static_cast<int>((v >> 15) & 1); });
        case 2:
            // Times 17 spreads 0..15 over 0..255, so that a full nibble meets the opaque value: 15
            // gives 255, 7 gives 119.
            return Classify(texels, count, 2, 255, [](uint32_t v) { return static_cast<int>(((v >> 12) & 15) * 17); });
        case 3:
        case 6: return Classify(texels, count, 4, 255, [](uint32_t v) { return static_cast<int>(v >> 24); });
        // These formats are answered without a look at the texels, so even a null pointer or a
        // zero count gives 3 here, not 1.
        case 10: case 11: case 12: case 26: case 27: case 28: return 3;
        default: return 1;
    }
}

// Every output row (or column) takes its source by proportion, so sides
// that are not multiples of each other leave nothing empty.
int TTStretchToSquare(TTTexelLevel* level) {
    // Nothing to do counts as success, and the level is left as it is.
    if (!level || !level->texels || level->width == level->height) return 1;
    const int w = level->width, h = level->height, side = w > h ? w : h;
    TTMessage("[CHANGESIZE %dx%d]", side, side);
    auto* out = static_cast<uint8_t*>(TTMalloc(side * side * 4));
    // A failed allocation leaves the level with its old texels and sides, as the swap comes last.
    if (!out) return 0;
    const auto* in = reinterpret_cast<const uint32_t*>(level->texels);
    auto* o = reinterpret_cast<uint32_t*>(out);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The longer axis is copied straight and the shorter one repeats its texels. A 3x4
            // level has side 4, and x = 0, 1, 2, 3 reads columns 0, 0, 1, 2. The product is taken
            // in 64 bits before the division.
            int sx = w > h ? x : static_cast<int>(static_cast<int64_t>(x) * w / side);
            int sy = w > h ? static_cast<int>(static_cast<int64_t>(y) * h / side) : y;
            o[static_cast<size_t>(y) * side + x] = in[static_cast<size_t>(sy) * w + sx];
        }
    return Replace(level, side, out) ? 1 : 0;
}

// Averages runs of n texels along the longer side, n being longer / shorter rounded down. An 8x2
// level gives side 2 and n 4, so output column 1 is the mean of source columns 4 to 7.
int TTShrinkToSquare(TTTexelLevel* level) {
    if (!level || !level->texels || level->width == level->height) return 1;
    const int w = level->width, h = level->height;
    const bool wide = w > h;
    const int side = wide ? h : w, n = (wide ? w : h) / side;
    TTMessage("[CHANGESIZE %dx%d]", side, side);
    auto* out = static_cast<uint8_t*>(TTMalloc(side * side * 4));
    if (!out) return 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int k = 0; k < n; ++k) {
                    int sx = wide ? x * n + k : x, sy = wide ? y : y * n + k;
                    sum += level->texels[(static_cast<size_t>(sy) * w + sx) * 4 + c];
                }
                // The sum is at most 255 * n, so the mean fits a byte. It is cut, not rounded: 255
                // and 0 give 127.
                out[(static_cast<size_t>(y) * side + x) * 4 + c] = static_cast<uint8_t>(sum / n);
            }
    return Replace(level, side, out) ? 1 : 0;
}

// Rewrites only what stands before the last dot; the dot and the rest stay, and a name without a
// dot is refused unchanged. The length never changes: "my-tex.bmp" becomes "my_tex.bmp".
char* TTMakeSymbolNameInPlace(char* name) {
    if (!name) return nullptr;
    char* dot = std::strrchr(name, '.');
    if (!dot) return nullptr;
    for (char* p = name; p < dot; ++p) {
        auto c = static_cast<unsigned char>(*p);
        // A byte in these ranges is taken as the first of a two-byte character. Its partner is
        // replaced too, even if it is a letter by itself: 0x83 'A' gives "__".
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE);
        bool keep = c == '$' || c == 0xFF || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (lead) {
            *p = '_';
            // The bound keeps a lead byte right before the dot from overwriting the dot.
            if (p + 1 < dot) *++p = '_';
        } else if (!keep) {
            *p = '_';
        }
    }
    // A C name can't begin with a digit, so the digit is replaced, not prefixed: "3d.bmp" becomes
    // "_d.bmp".
    if (name[0] >= '0' && name[0] <= '9') name[0] = '_';
    return name;
}

// The shorter side decides, and the code is its power of two: 64x256 gives 6. Side 8 has no case
// of its own and gets its 3 from the default, as does a side that is not listed, such as 100.
int TTGetMinSizeCode(int width, int height) {
    switch (width < height ? width : height) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 16: return 4;
        case 32: return 5;
        case 64: return 6;
        case 128: return 7;
        case 256: return 8;
        case 512: return 9;
        case 1024: return 10;
        default: return 3;
    }
}

int TTGetOutputFolder(char* out) {
    if (!out) return 0;
    const char* folder = TTGetWorkingSettings()->outputFolder;
    // At most TT_PATH_FIELD - 1 characters are taken, and a slash may follow, so `out` needs room
    // for TT_PATH_FIELD + 1 bytes.
    size_t n = strnlen(folder, TT_PATH_FIELD - 1);
    std::memcpy(out, folder, n);
    out[n] = '\0';
    if (n == 0) return 0;
    if (out[n - 1] != '/' && out[n - 1] != '\\') out[n] = '/', out[n + 1] = '\0';
    return 1;
}

// Both names point into the working settings record, so the caller must not free them, and their
// text changes when the record does.
const char* TTGetConvertedFileName(void) { return TTGetWorkingSettings()->outputPath; }
const char* TTGetConvertedPaletteName(void) { return TTGetWorkingSettings()->paletteOutputPath; }

// On success the caller owns the input and releases it as the failure branch does: PVR_FreeInput
// for the contents first, then TTFree for the record. On a failed allocation or load, *out is
// null.
int TTNewLoadedInput(PVR_Input** out, const char* source) {
    if (!out) return TT_ERR_NULL;
    *out = static_cast<PVR_Input*>(TTMalloc(sizeof(PVR_Input)));
    if (!*out) return TT_ERR_MEMORY;
    int result = TTLoadSourceTexels(*out, source);
    if (result != TT_OK) {
        PVR_FreeInput(*out);
        TTFree(*out);
        *out = nullptr;
    }
    return result;
}

}  // extern "C"
