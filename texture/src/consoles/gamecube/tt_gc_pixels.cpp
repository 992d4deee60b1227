// GameCube texel packing and unpacking by the pixel format in a type's low byte.
#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Translates between packed texels and separate 8-bit channels, with the low byte of the type
// choosing the bit layout. Packing and unpacking handle one texel; the ARGB helper fixes the byte
// order, and the image loop reads texels of 4 to 32 bits and sends each through that helper.
// Unpacked fields are either stretched to 0-255 or left at their raw width.
uint8_t Scale(uint32_t v, int bits, int expand) {
    if (!expand) return static_cast<uint8_t>(v);
    // Full scale maps to 255 at every width: 4-bit 15 * 17 = 255, and 5-bit 16 gives 16 * 255 / 31
    // = 131, rounded down.
    return static_cast<uint8_t>(bits == 4 ? v * 17 : v * 255 / ((1u << bits) - 1));
}

}  // namespace

extern "C" {

uint32_t TTPackGcTexel(const uint8_t* bytes, uint32_t type, int order) {
    // Blue, green, red, alpha; reversed when `order` is set.
    uint32_t b = bytes[order ? 3 : 0], g = bytes[order ? 2 : 1], r = bytes[order ? 1 : 2], a = bytes[order ? 0 : 3];
    switch (type & 0xFF) {
        // Intensity is taken from red alone, so green and blue are lost for colours that are not
        // grey.
        case 3: return a << 8 | r;
        case 4: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        case 5:
            // The top bit marks an opaque texel with 5-bit colours. Any lower alpha gives up
            // colour depth for 3 alpha bits, so alpha 254 is stored as 7 and expands back to 255.
            if (a == 255) return 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
            return (a >> 5) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        case 6: return a << 24 | r << 16 | g << 8 | b;
        default: return 0;
    }
}

void TTUnpackGcTexel(uint32_t type, uint32_t v, uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, int expand) {
    // These defaults stand for formats without alpha and for unknown codes, which come out opaque
    // black.
    uint8_t alpha = 255, red = 0, green = 0, blue = 0;
    switch (type & 0xFF) {
        case 0: alpha = red = green = blue = Scale(v & 15, 4, expand); break;
        case 1: alpha = red = green = blue = static_cast<uint8_t>(v); break;
        case 2:
            alpha = Scale((v >> 4) & 15, 4, expand);
            red = green = blue = Scale(v & 15, 4, expand);
            break;
        case 3:
            alpha = static_cast<uint8_t>(v >> 8);
            red = green = blue = static_cast<uint8_t>(v);
            break;
        case 4:
            red = Scale((v >> 11) & 31, 5, expand), green = Scale((v >> 5) & 63, 6, expand), blue = Scale(v & 31, 5, expand);
            break;
        case 5:
            if (v & 0x8000) {
                red = Scale((v >> 10) & 31, 5, expand), green = Scale((v >> 5) & 31, 5, expand);
                blue = Scale(v & 31, 5, expand);
            } else {
                alpha = Scale((v >> 12) & 7, 3, expand);
                red = Scale((v >> 8) & 15, 4, expand), green = Scale((v >> 4) & 15, 4, expand);
                blue = Scale(v & 15, 4, expand);
            }
            break;
        case 6: case 14:
            alpha = static_cast<uint8_t>(v >> 24), red = static_cast<uint8_t>(v >> 16);
            green = static_cast<uint8_t>(v >> 8), blue = static_cast<uint8_t>(v);
            break;
        default: break;
    }
    *a = alpha, *r = red, *g = green, *b = blue;
}

void TTGcTexelToArgb(uint32_t type, uint32_t texel, uint8_t out[4], int alphaFirst) {
    uint8_t a, r, g, b;
    TTUnpackGcTexel(type, texel, &a, &r, &g, &b, 1);
    if (alphaFirst)
        out[0] = a, out[1] = r, out[2] = g, out[3] = b;
    else
        out[0] = b, out[1] = g, out[2] = r, out[3] = a;
}

int TTExpandGcTexels(uint8_t* out, int width, int height, int bits, const uint8_t* data, uint32_t format) {
    if (!out || !data || width < 1 || height < 1) return TT_ERR_NULL;
    // Widened before multiplying, since the product of two ints can overflow.
    int64_t n = static_cast<int64_t>(width) * height;
    for (int64_t i = 0; i < n; ++i) {
        uint32_t v;
        switch (bits) {
            // Nibbles run on across rows without padding: at width 3 the second row starts in the
            // low nibble of byte 1.
            case 4: v = i & 1 ? data[i / 2] & 15u : data[i / 2] >> 4u; break;  // high nibble first
            case 8: v = data[i]; break;
            case 16: v = ttGet16(data + i * 2); break;
            case 32: v = ttGet32(data + i * 4); break;
            // Reached on the first texel, so an unsupported depth fails before anything is
            // written.
            default: return TT_ERR_LAST;
        }
        TTGcTexelToArgb(format, v, out + i * 4, 0);
    }
    return TT_OK;
}

}  // extern "C"
