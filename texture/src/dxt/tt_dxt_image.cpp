// DXT image encoding: cuts an image into 4x4 blocks, runs the block fits
// and lays the blocks out row by row.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// These weights are shared by the whole process and are read by TTDxtEncode for each block, so
// they must be set before encoding starts. TTDxtEncodeRect uses its own constants and ignores
// them.
float gWeights[3] = {0.3086f, 0.6094f, 0.0820f};
// This is on a scale of 0 to 255 whatever the width of the alpha field, and TTDxtEncode rescales
// it to the source mask. TTDxtEncodeRect takes its reference as a parameter instead.
int gAlphaRef = 0;

// Building the value byte by byte gives little-endian order on any host and needs no alignment. A
// three-byte pixel leaves the top eight bits zero.
uint32_t ReadPixel(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes && i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

int LowBit(uint32_t mask) {
    // Without this test a zero mask, which stands for an absent channel, would keep the loop below
    // running forever.
    if (mask == 0) return 0;
    int s = 0;
    while (!(mask & 1u)) mask >>= 1, ++s;
    return s;
}

// For each channel, (v & mask) >> shift gives the raw field and dividing by max brings it to the
// range 0 to 1. Both encoders set max to 1 for an absent channel so that the division stays valid.
struct Channels {
    uint32_t mask[4];  // red, green, blue, alpha
    int shift[4];
    double max[4];
};

// Packs the pixels that take part in the fit into the front of cb.points and records in pixelMap
// which point each of the 16 positions uses. Skipped pixels and positions beyond the image edge
// keep -1. The whole block is cleared first, so callers must set the weights after this call.
void Gather(TTDxtColorBlock& cb, const uint8_t* src, size_t pitch, int bytes, int rows, int cols,
            const Channels& ch, bool transparency, uint32_t threshold, bool premultiply) {
    std::memset(&cb, 0, sizeof cb);
    for (int k = 0; k < 16; ++k) cb.pixelMap[k] = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            uint32_t v = ReadPixel(src + y * pitch + static_cast<size_t>(x) * bytes, bytes);
            // The comparison is made on the alpha bits in place, so threshold must already be
            // shifted to the mask's position. Equality counts as transparent: a threshold of 0
            // still drops pixels whose alpha is 0. A source without an alpha mask never drops any.
            if (transparency && ch.mask[3] && (v & ch.mask[3]) <= threshold) continue;
            double alpha = 1.0;
            if (premultiply && ch.mask[3]) alpha = ((v & ch.mask[3]) >> ch.shift[3]) / ch.max[3];
            for (int c = 0; c < 3; ++c)
                cb.points[cb.count][c] = ((v & ch.mask[c]) >> ch.shift[c]) / ch.max[c] * alpha;
            // Points are numbered without gaps: if only the first pixel of a block is transparent,
            // pixelMap starts -1, 0, 1 and count ends at 15.
            cb.pixelMap[y * 4 + x] = cb.count++;
        }
    // One dropped pixel is enough to ask for three-colour mode. Comparing with rows * cols rather
    // than 16 keeps a block cut by the image edge from being taken for one with transparent
    // pixels.
    cb.modeIn = cb.count < rows * cols ? 3 : 4;
}

}  // namespace

extern "C" {

void TTSetDxtColorWeights(float red, float green, float blue) {
    gWeights[0] = red, gWeights[1] = green, gWeights[2] = blue;
}

void TTSetDxtAlphaRef(int ref) { gAlphaRef = ref; }

// Partial blocks count as whole ones: 10 by 6 pixels need 3 * 2 blocks, or 48 bytes at 8 bytes
// each. Any bit set in 0xFF00 selects 16-byte blocks, which agrees with the 0x100 and 0x200 types
// used in TTDxtEncodeRect.
uint32_t TTDxtDataSize(uint32_t width, uint32_t height, uint32_t encodeType) {
    uint32_t block = (encodeType & 0xFF00u) ? 16u : 8u;
    return ((width + 3) / 4) * ((height + 3) / 4) * block;
}

int TTDxtMaskShift(uint32_t mask) { return LowBit(mask); }

// Looks the code up in a fixed table. The masks pointer may be null when the caller only wants to
// know whether a format is supported, and the masks are left unchanged for an unknown code.
int32_t TTDxtSourceFormat(uint32_t code, TTDxtSourceMasks* m) {
    static const struct {
        uint32_t code;
        int bytes;
        uint32_t r, g, b, a;
    } formats[] = {
        {16, 2, 0x7c00, 0x03e0, 0x001f, 0x8000},
        {17, 2, 0xf800, 0x07e0, 0x001f, 0},
        {18, 4, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000},
        {28, 2, 0x7c00, 0x03e0, 0x001f, 0},
        {29, 2, 0x0f00, 0x00f0, 0xf, 0xf000},
        {30, 4, 0x00ff0000, 0x0000ff00, 0x000000ff, 0},
        {55, 2, 0xfc00, 0x03e0, 0x001f, 0},
        {61, 2, 0xf800, 0x07c0, 0x003e, 0x1},
        {62, 2, 0xf000, 0x0f00, 0x00f0, 0xf},
        {63, 4, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000},
        {64, 4, 0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff},
        {65, 4, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff},
    };
    for (const auto& f : formats)
        if (f.code == code) {
            if (m) *m = {f.r, f.g, f.b, f.a, f.bytes};
            return 0;
        }
    return TT_E_INVALIDARG;
}

int32_t TTDxtEncodeRect(void* dest, uint32_t destFormat, uint32_t destPitch, uint32_t width, uint32_t height,
                        const void* src, uint32_t srcFormat, uint32_t srcPitch, float alphaRef, uint32_t flags) {
    TTDxtSourceMasks masks;
    if (!src || !dest) return TT_E_INVALIDARG;
    if (destFormat != 12 && destFormat != 14 && destFormat != 15) return TT_E_INVALIDARG;
    // A power of two has a single bit set, so v & (v - 1) is zero for it. Zero passes as well; the
    // loops then do not run and the call succeeds without writing. Blocks narrower or lower than
    // four pixels therefore occur only for sizes 1 and 2.
    if ((width & (width - 1)) != 0 || (height & (height - 1)) != 0) return TT_E_INVALIDARG;
    if (TTDxtSourceFormat(srcFormat, &masks) != 0) return TT_E_INVALIDARG;
    // From here on 2 means DXT1, 0x100 DXT3 and 0x200 DXT5; the last two write eight alpha bytes
    // before the colour block.
    uint32_t type = destFormat == 12 ? 2u : destFormat == 14 ? 0x100u : 0x200u;
    uint32_t blockBytes = type == 2 ? 8u : 16u;
    uint32_t rowSize = width / 4 * blockBytes;
    if (srcPitch == 0) srcPitch = width * static_cast<uint32_t>(masks.bytes);
    if (destPitch == 0) destPitch = rowSize;
    if (destPitch < rowSize) return TT_E_INVALIDARG;

    Channels ch{};
    uint32_t m[4] = {masks.red, masks.green, masks.blue, masks.alpha};
    for (int c = 0; c < 4; ++c) {
        ch.mask[c] = m[c];
        ch.shift[c] = LowBit(m[c]);
        ch.max[c] = m[c] ? static_cast<double>(m[c] >> ch.shift[c]) : 1.0;
    }
    uint32_t threshold = 0;
    if (type == 2 && masks.alpha) {
        uint64_t amax = masks.alpha >> ch.shift[3];
        // The reference is a fraction of full alpha, truncated and then moved back to the mask's
        // position for the comparison in Gather. With mask 0xff000000 and 0.5, 127.5 becomes 127
        // and the threshold 0x7f000000, so alpha 127 is transparent and 128 is kept.
        threshold = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<double>(amax) * alphaRef)) << ch.shift[3];
    }
    // DXT1 has no separate alpha to pair with scaled colours, so the flag is ignored there.
    bool premultiply = type != 2 && (flags & 1u);

    const uint8_t* in = static_cast<const uint8_t*>(src);
    uint8_t* out = static_cast<uint8_t*>(dest);
    TTDxtColorBlock cb;
    TTDxtAlphaBlock ab;
    for (uint32_t y = 0; y < height; y += 4) {
        for (uint32_t x = 0; x < width; x += 4) {
            int rows = static_cast<int>(height - y < 4 ? height - y : 4);
            int cols = static_cast<int>(width - x < 4 ? width - x : 4);
            const uint8_t* block = in + static_cast<size_t>(y) * srcPitch + static_cast<size_t>(x) * masks.bytes;
            if (type == 0x100) {
                // All ones means full alpha for the 16 pixels, and this is what a source without
                // an alpha mask keeps.
                uint16_t words[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
                if (masks.alpha) {
                    for (int r = 0; r < 4; ++r) {
                        words[r] = 0;
                        for (int c = 0; r < rows && c < cols; ++c) {  // rows past the image stay 0
                            uint32_t v = ReadPixel(block + r * static_cast<size_t>(srcPitch) + c * masks.bytes,
                                                   masks.bytes);
                            double a = ((v & masks.alpha) >> ch.shift[3]) / ch.max[3];
                            // Adding 0.5 rounds to the nearest of 16 levels: 128 of 255 gives 7.53
                            // and is stored as 8. The leftmost pixel takes the lowest nibble, as
                            // DecodeExplicitAlpha expects.
                            words[r] = static_cast<uint16_t>(words[r] | static_cast<int>(a * 15 + 0.5) << (4 * c));
                        }
                    }
                }
                for (int r = 0; r < 4; ++r) ttPut16(out + 2 * r, words[r]);
                out += 8;
            } else if (type == 0x200) {
                // Without an alpha mask there is nothing to fit, so a constant alpha half is
                // copied and the fit is skipped.
                if (!masks.alpha) {
                    static const uint8_t opaque[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
                    std::memcpy(out, opaque, 8);
                } else {
                    std::memset(&ab, 0, sizeof ab);
                    // Positions beyond the image edge keep -1 and add no value to the fit, as in
                    // Gather.
                    for (int k = 0; k < 16; ++k) ab.pixelMap[k] = -1;
                    for (int r = 0; r < rows; ++r)
                        for (int c = 0; c < cols; ++c) {
                            uint32_t v = ReadPixel(block + r * static_cast<size_t>(srcPitch) + c * masks.bytes,
                                                   masks.bytes);
                            uint32_t bits = (v & masks.alpha) >> ch.shift[3];
                            ab.values[ab.count] = bits == (masks.alpha >> ch.shift[3])
                                                      ? 1.0f
                                                      : static_cast<float>(bits / ch.max[3]);
                            ab.pixelMap[r * 4 + c] = ab.count++;
                        }
                    TTDxtFitAlphaBlock(&ab);
                    TTDxtWriteAlphaBlock(out, &ab);
                }
                out += 8;
            }
            // Only DXT1 drops pixels by alpha; the other types keep the colour of every pixel
            // because their alpha is stored in its own half.
            Gather(cb, block, srcPitch, masks.bytes, rows, cols, ch, type == 2, threshold, premultiply);
            // These have to follow Gather, which clears the whole structure.
            cb.weights[0] = 0.3086f, cb.weights[1] = 0.6094f, cb.weights[2] = 0.0820f;
            // DXT3 and DXT5 colour blocks are always read as four colours.
            if (cb.count > 0) TTDxtFitColorBlock(&cb, type == 2 ? 1 : 2);
            // The block is written even when every pixel was dropped and the fit skipped. All map
            // entries are then -1 and the endpoints have their cleared values, and the output
            // still advances by a full block.
            TTDxtWriteColorBlock(out, &cb);
            out += 8;
        }
        // Narrow images keep a row size of 0, so only a wider pitch moves on.
        out += destPitch - rowSize;
    }
    return 0;
}

// Writes one 8-byte colour block per 4x4 area, with partial areas at the right and bottom edges
// counted as whole, so dest must have room for them. The blocks follow each other without row
// padding. The encodeType is only recorded in out->bitsPerPixel and does not change the encoding;
// out->pitch stays 0.
int32_t TTDxtEncode(const TTDxtSurface* src, TTDxtSurface* out, void* dest, uint32_t encodeType) {
    std::memset(out, 0, sizeof *out);
    out->width = src->width;
    out->height = src->height;
    out->pixels = dest;
    out->flags = 4;
    out->bitsPerPixel = static_cast<int>(encodeType);

    // Rounding up makes a 15-bit pixel take two bytes.
    int bytes = (src->bitsPerPixel + 7) / 8;
    Channels ch{};
    uint32_t alphaMask = src->alphaMask;
    uint32_t m[4] = {src->redMask, src->greenMask, src->blueMask, alphaMask};
    for (int c = 0; c < 4; ++c) {
        ch.mask[c] = m[c];
        ch.shift[c] = c == 3 && !(src->flags & 1) ? 0 : TTDxtMaskShift(m[c]);
        // The shifted mask is tested, so an absent channel divides by 1 instead of 0.
        ch.max[c] = m[c] >> ch.shift[c] ? static_cast<double>(m[c] >> ch.shift[c]) : 1.0;
    }
    // Rescales the 0 to 255 reference to the alpha field. For a four-bit mask 0xf000 with its
    // shift of 12, a reference of 128 gives 15 * 128 / 255 = 7, and the threshold becomes 0x7000.
    uint32_t threshold = ((alphaMask >> ch.shift[3]) * static_cast<uint32_t>(gAlphaRef) / 255u) << ch.shift[3];
    const uint8_t* in = static_cast<const uint8_t*>(src->pixels);
    uint8_t* o = static_cast<uint8_t*>(dest);
    TTDxtColorBlock cb;
    for (int y = 0; y < src->height; y += 4)
        for (int x = 0; x < src->width; x += 4) {
            int rows = src->height - y < 4 ? src->height - y : 4;
            int cols = src->width - x < 4 ? src->width - x : 4;
            const uint8_t* block = in + static_cast<size_t>(y) * src->pitch + static_cast<size_t>(x) * bytes;
            // Transparency is always on here, but Gather drops nothing when the alpha mask is
            // zero. Colours are never premultiplied on this path.
            Gather(cb, block, static_cast<size_t>(src->pitch), bytes, rows, cols, ch, true, threshold, false);
            for (int c = 0; c < 3; ++c) cb.weights[c] = gWeights[c];
            if (cb.count > 0) TTDxtFitColorBlock(&cb, 0);
            TTDxtWriteColorBlock(o, &cb);
            o += 8;
        }
    return 0;
}

}  // extern "C"
