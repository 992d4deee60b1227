// Error diffusion of a 32-bit level before it is packed into fewer bits.
#include "core/tt_internal.h"
#include "load/tt_load_api.h"

namespace {

enum Channel { kRed, kGreen, kBlue, kAlpha };
constexpr int kAlpha3 = -3;  // the 3-bit alpha levels of RGB5A3
constexpr int kKeep = 0;     // channel keeps its stored value

int Reconstruct(int v, int bits) {
    switch (bits) {
        case 6: return (v & 0xFC) | 2;
        case 5: return (v & 0xF8) | 4;
        case 4: return (v & 0xF0) | ((v & 0x80) ? 12 : 4);
        // The DDS 3-3-2 and 2-bit fields: the middle of the truncated range, as for 5 and 6 bits.
        case 3: return (v & 0xE0) | 16;
        case 2: return (v & 0xC0) | 32;
        case kAlpha3: {
            int k = v >= 144 ? (v - 15) / 32 : v < 112 ? (v + 16) / 32 : (v & 0x80) ? 4 : 3;
            return k < 4 ? 32 * k : 32 * k + 31;
        }
        default: return v;
    }
}

enum Family { kPvrPs2, kGameCube, kXbox, kPsp, kDds };

Family FamilyOf(int mode) {
    if (mode < 21) return kPvrPs2;
    if (mode <= 25) return kGameCube;
    if (mode >= 36 && mode <= 41) return kPsp;
    if (mode == 68) return kDds;
    return kXbox;
}

// Bits kept for red, green, blue, alpha; alpha kKeep when it is not dithered.
// PSP and DDS formats are numbered their own way: each takes the Xbox row of
// the same layout, so every format is dithered to the bits it stores.
void BitsFor(Family family, int format, int alpha, int bits[4]) {
    auto set = [&](int r, int g, int b, int a) { bits[0] = r, bits[1] = g, bits[2] = b, bits[3] = a; };
    set(8, 8, 8, 8);
    if (family == kPsp) {
        static const int kXboxOf[] = {19, 5, 20};  // RGBA5551, RGB565, RGBA4444
        if (format < 0 || format > 2) return;
        family = kXbox, format = kXboxOf[format];
    } else if (family == kDds) {
        switch (format) {
            case 4: family = kXbox, format = 5; break;   // R5G6B5
            case 5: family = kXbox, format = 3; break;   // X1R5G5B5
            case 6: family = kXbox, format = 2; break;   // A1R5G5B5
            case 7: family = kXbox, format = 4; break;   // A4R4G4B4
            case 11: set(4, 4, 4, 8); return;            // X4R4G4B4
            case 8: case 10: set(3, 3, 2, 8); return;    // R3G3B2, A8R3G3B2
            case 16: set(8, 8, 8, 2); return;            // A2R10G10B10
            default: return;
        }
    }
    if (family == kPvrPs2) {
        if (format == 0 || format == 8) set(5, 5, 5, kKeep);
        else if (format == 1) set(5, 6, 5, 8);
        else if (format == 2) set(4, 4, 4, 4);
        else if (format == 5) set(5, 5, 5, 8);
    } else if (family == kGameCube) {
        if (format == 0) set(4, 4, 4, 8);
        else if (format == 2) set(4, 4, 4, 4);
        else if (format == 4) set(5, 6, 5, 8);
        else if (format == 5) alpha == 255 ? set(5, 5, 5, 8) : set(4, 4, 4, kAlpha3);
    } else if (family == kXbox) {
        if (format == 2 || format == 19) set(5, 5, 5, kKeep);
        else if (format == 3) set(5, 5, 5, 8);
        else if (format == 4 || format == 20) set(4, 4, 4, 4);
        else if (format == 5) set(5, 6, 5, 8);
        else if (format == 12) set(6, 5, 5, 8);
    }
}

}  // namespace

void TTDitherLevel(TTTexelLevel* level, int alphaDither) {
    if (!level || !level->texels || level->width <= 1 || level->height <= 1 || level->width > TT_LOAD_MAX_SIDE)
        return;
    // The type being written, not the source's: the writers put the output
    // pixel format into the working output type before they dither.
    const Family family = FamilyOf(TTGetWorkingSettings()->textureMode);
    const int format = static_cast<int>(*TTWorkingOutputType() & 0xFF);
    int32_t errorRow[TT_LOAD_MAX_SIDE][4] = {};
    int32_t carry[4] = {}, remainder[4] = {};
    // Texel bytes are blue, green, red, alpha.
    static const int byteOf[4] = {2, 1, 0, 3};
    for (int32_t y = 0; y < level->height; ++y) {
        for (int32_t x = 0; x < level->width; ++x) {
            uint8_t* t = level->texels + 4 * (static_cast<size_t>(y) * level->width + x);
            int value[4];
            for (int c = 0; c < 4; ++c) {
                int v = t[byteOf[c]] + errorRow[x][c] + carry[c];
                value[c] = v < 0 ? 0 : v > 255 ? 255 : v;
            }
            int bits[4];
            BitsFor(family, format, value[kAlpha], bits);
            if (!alphaDither || bits[kAlpha] == kKeep) {
                value[kAlpha] = t[3];
                // The alpha decides the layout of this format, so look again with the stored value.
                BitsFor(family, format, value[kAlpha], bits);
                bits[kAlpha] = 8;
            }
            for (int c = 0; c < 4; ++c) {
                t[byteOf[c]] = static_cast<uint8_t>(value[c]);
                const int32_t e = value[c] - Reconstruct(value[c], bits[c]);
                const int32_t share = (3 * e + 4) >> 3;
                errorRow[x][c] = share + remainder[c];
                carry[c] = share;
                remainder[c] = e - 2 * share;
            }
        }
    }
}
