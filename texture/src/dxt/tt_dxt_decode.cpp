// DXT1, DXT2/3 and DXT4/5 block decoding into internal texels (B, G, R, A bytes).
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// The channels are 32 bits wide so that sums such as 2 * p[0].b + p[1].b in DecodeColourBlock
// cannot wrap before they are divided and narrowed to bytes.
struct Colour {
    uint32_t b, g, r, a;
};

// The low bits stay zero instead of repeating the high ones, so full scale is not 255: 31 in a
// five-bit field becomes 248 and 63 in the six-bit field becomes 252.
Colour Expand565(uint16_t c) {
    uint32_t v = c;
    return {(v & 31u) << 3, ((v >> 5) & 63u) << 2, (v >> 11) << 3, 255};
}

void DecodeColourBlock(uint8_t* out, int stride, const uint8_t* block) {
    uint16_t c0 = ttGet16(block), c1 = ttGet16(block + 2);
    Colour p[4];
    p[0] = Expand565(c0);
    p[1] = Expand565(c1);
    // The order of the two endpoints selects the palette: c0 above c1 gives two blends at thirds,
    // while equal or ascending endpoints give one midpoint and a fourth entry with alpha 0. With
    // blues of 248 and 0 the thirds are 165 and 82, as the division truncates.
    if (c1 < c0) {
        p[2] = {(2 * p[0].b + p[1].b) / 3, (2 * p[0].g + p[1].g) / 3, (2 * p[0].r + p[1].r) / 3, 255};
        p[3] = {(p[0].b + 2 * p[1].b) / 3, (p[0].g + 2 * p[1].g) / 3, (p[0].r + 2 * p[1].r) / 3, 255};
    } else {
        p[2] = {(p[0].b + p[1].b) / 2, (p[0].g + p[1].g) / 2, (p[0].r + p[1].r) / 2, 255};
        p[3] = {255, 255, 0, 0};
    }
    for (int y = 0; y < 4; ++y) {
        uint8_t bits = block[4 + y];
        for (int x = 0; x < 4; ++x) {
            // Each row byte holds four two-bit indices with the leftmost texel in the lowest bits,
            // so 0xE4 selects entries 0, 1, 2, 3 from left to right.
            const Colour& c = p[(bits >> (2 * x)) & 3];
            uint8_t* t = out + y * stride + x * 4;
            t[0] = static_cast<uint8_t>(c.b), t[1] = static_cast<uint8_t>(c.g), t[2] = static_cast<uint8_t>(c.r),
            t[3] = static_cast<uint8_t>(c.a);
        }
    }
}

// Only byte 3 of each texel is written, so this must run after DecodeColourBlock, which sets that
// byte as well. Multiplying by 17 spreads four bits over the full range: 0 stays 0, 8 becomes 136
// and 15 becomes 255.
void DecodeExplicitAlpha(uint8_t* out, int stride, const uint8_t* block) {
    for (int y = 0; y < 4; ++y) {
        uint16_t row = ttGet16(block + 2 * y);
        for (int x = 0; x < 4; ++x) out[y * stride + x * 4 + 3] = static_cast<uint8_t>(((row >> (4 * x)) & 15) * 17);
    }
}

void DecodeInterpolatedAlpha(uint8_t* out, int stride, const uint8_t* block) {
    uint32_t a0 = block[0], a1 = block[1], v[8] = {a0, a1};
    // A larger first endpoint gives six blends in sevenths; otherwise there are four blends in
    // fifths, and the last two entries are fixed at 0 and 255. For endpoints 255 and 0, v[2] is 6
    // * 255 / 7 = 218.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) v[1 + i] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i <= 4; ++i) v[1 + i] = ((5 - i) * a0 + i * a1) / 5;
        v[6] = 0;
        v[7] = 255;
    }
    // The sixteen three-bit indices are joined into one 48-bit number because some cross a byte
    // boundary: texel 5 uses bits 15 to 17, which lie in two different bytes.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int k = 0; k < 16; ++k) out[(k / 4) * stride + (k % 4) * 4 + 3] = static_cast<uint8_t>(v[(bits >> (3 * k)) & 7]);
}

void Unpremultiply(uint8_t* texels, int width, int height) {
    // Rounding down to whole blocks matches the area Decode has written, so texels outside it are
    // not touched.
    int w = width / 4 * 4, h = height / 4 * 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* t = texels + (static_cast<size_t>(y) * width + x) * 4;
            // Alpha 0 gives a scale of 0, which avoids the division and turns the colour black.
            double scale = t[3] ? 255.0 / t[3] : 0.0;
            for (int c = 0; c < 3; ++c) {
                // A colour larger than its alpha would exceed a byte, so it is clamped: 100 with
                // alpha 51 scales to 500 and is stored as 255.
                double v = t[c] * scale;
                t[c] = static_cast<uint8_t>(v > 255.0 ? 255.0 : v);
            }
        }
}

int Decode(uint8_t* destination, const uint8_t* source, int width, int height, int kind, int premultiplied) {
    if (width < 4 || height < 4) {
        if (TTGetReportMode()) TTError("Size Error! iMapW == %d, iMapH == %d\n", width, height);
        return TT_ERR_LAST;
    }
    int stride = width * 4, blockBytes = kind == 1 ? 8 : 16;
    const uint8_t* block = source;
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx, block += blockBytes) {
            uint8_t* out = destination + static_cast<size_t>(by) * 4 * stride + bx * 16;
            // In the 16-byte formats the alpha half comes first and the colour half starts at byte
            // 8. Colour is decoded first because it fills in alpha too, which the alpha decoders
            // then replace.
            DecodeColourBlock(out, stride, kind == 1 ? block : block + 8);
            if (kind == 3) DecodeExplicitAlpha(out, stride, block);
            if (kind == 5) DecodeInterpolatedAlpha(out, stride, block);
        }
    if (kind != 1 && premultiplied) Unpremultiply(destination, width, height);
    return TT_OK;
}

}  // namespace

extern "C" {

int TTDecodeDxt1Image(uint8_t* destination, const uint8_t* source, int width, int height) {
    return Decode(destination, source, width, height, 1, 0);
}

int TTDecodeDxt3Image(uint8_t* destination, const uint8_t* source, int width, int height, int premultiplied) {
    return Decode(destination, source, width, height, 3, premultiplied);
}

int TTDecodeDxt5Image(uint8_t* destination, const uint8_t* source, int width, int height, int premultiplied) {
    return Decode(destination, source, width, height, 5, premultiplied);
}

}  // extern "C"
