// DXT1 blocks back to 32-bit ARGB pixels.
#include "core/tt_internal.h"
#include "ttlib.h"

extern "C" {

// Builds the four ARGB values that the two-bit indices of a block select from. The endpoints must
// be passed in stored order, because that order also chooses between four opaque colours and three
// plus a transparent one.
void TTDxtDecodeColorBlock(const uint16_t colours[2], uint32_t palette[4]) {
    uint32_t ch[2][3];
    for (int i = 0; i < 2; ++i) {
        uint32_t c = colours[i], r = c >> 11, g = (c >> 5) & 63, b = c & 31;
        // Repeating the high bits in the low ones makes full scale reach 255: 31 becomes 248 | 7.
        // Expand565 in the other decoder leaves those bits zero, so the two give different values
        // for the same block.
        ch[i][0] = (r << 3) | (r >> 2), ch[i][1] = (g << 2) | (g >> 4), ch[i][2] = (b << 3) | (b >> 2);
    }
    auto pack = [](uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; };
    palette[0] = pack(255, ch[0][0], ch[0][1], ch[0][2]);
    palette[1] = pack(255, ch[1][0], ch[1][1], ch[1][2]);
    uint32_t mid[2][3];
    for (int k = 0; k < 3; ++k) {
        if (colours[0] > colours[1]) {
            // The added 1 rounds to the nearest integer: a sum of 17 gives 6, where plain division
            // would give 5.
            mid[0][k] = (2 * ch[0][k] + ch[1][k] + 1) / 3;
            mid[1][k] = (ch[0][k] + 2 * ch[1][k] + 1) / 3;
        } else {
            // Only the midpoint is set in this mode, and mid[1] stays uninitialised. The choice of
            // palette[3] below must therefore use the same comparison.
            mid[0][k] = (ch[0][k] + ch[1][k]) / 2;
        }
    }
    palette[2] = pack(255, mid[0][0], mid[0][1], mid[0][2]);
    palette[3] = colours[0] > colours[1] ? pack(255, mid[1][0], mid[1][1], mid[1][2]) : 0x00ff00ffu;
}

uint32_t TTDxtDecodedSize(uint32_t width, uint32_t height) { return width * height * 4; }

// Fills in the description of the result and writes tightly packed rows into dest, which the
// caller provides with at least TTDxtDecodedSize bytes.
void TTDxtDecode(const TTDxtSurface* src, TTDxtSurface* out, void* dest) {
    int width = src->width, height = src->height;
    out->width = width;
    out->height = height;
    out->pitch = width * 4;
    out->pixels = dest;
    out->flags = 0;
    out->bitsPerPixel = 32;
    out->redMask = 0x00ff0000u, out->greenMask = 0x0000ff00u, out->blueMask = 0x000000ffu;
    out->alphaMask = 0xff000000u;
    const uint8_t* block = static_cast<const uint8_t*>(src->pixels);
    uint8_t* pixels = static_cast<uint8_t*>(dest);
    for (int by = 0; by < height; by += 4)
        for (int bx = 0; bx < width; bx += 4, block += 8) {
            uint16_t colours[2] = {ttGet16(block), ttGet16(block + 2)};
            uint32_t palette[4];
            TTDxtDecodeColorBlock(colours, palette);
            // Blocks at the right and bottom edges are stored whole but only partly copied. For a
            // width of 6 the second block of a row supplies just columns 4 and 5, while the source
            // still advances by 8 bytes.
            for (int y = 0; y < 4 && by + y < height; ++y) {
                uint8_t bits = block[4 + y];
                for (int x = 0; x < 4 && bx + x < width; ++x)
                    ttPut32(pixels + (static_cast<size_t>(by + y) * width + bx + x) * 4, palette[(bits >> (2 * x)) & 3]);
            }
        }
}

}  // extern "C"
