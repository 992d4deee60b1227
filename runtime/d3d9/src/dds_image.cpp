// dds_image.cpp - a DDS file image in memory from raw target texels: the
// header by layout class and pixel format, the data copied or untwiddled.
#include <cstring>

#include "device_context.h"

namespace {

// Masks select a channel's bits within one texel, and a zero mask means the header names no such
// channel. A nonzero a also turns on the alpha flag in kxMakeDdsImage.
struct PixelFormat {
    Uint32 bits;
    Uint32 r, g, b, a;
};

// Header bit count and masks by pixel format (the low byte of the type).
PixelFormat FormatOf(Uint32 f)
{
    switch (f) {
    case 2: return {16, 0x7C00, 0x3E0, 0x1F, 0x8000};
    case 3: return {16, 0x7C00, 0x3E0, 0x1F, 0};
    case 4: return {16, 0xF00, 0xF0, 0xF, 0xF000};
    case 5:
    case 19: return {16, 0xF800, 0x7E0, 0x1F, 0};
    case 6: return {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    case 7: return {32, 0xFF0000, 0xFF00, 0xFF, 0};
    case 11: return {16, 0, 0, 0, 0xFF00};
    case 12: return {16, 0xFC00, 0x3E0, 0x1F, 0};
    case 13:
    case 14:
    case 17:
    case 25: return {16, 0, 0, 0, 0};
    case 15: return {16, 0, 0xFF00, 0xFF, 0};
    case 16: return {16, 0xFF00, 0, 0xFF, 0};
    case 20: return {16, 0xF000, 0xF00, 0xF0, 0xF};
    case 21:
    case 23:
    case 24: return {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    case 0:
    case 1:
    case 9:
    case 10: return {8, 0, 0, 0, 0};
    default: return {32, 0, 0, 0, 0};  // 8, 18, 22, 26
    }
}

// Agrees with FormatOf's bits for every code. This value drives sizes and texel copies while
// FormatOf's goes into the header, so a format changed in one has to change in the other.
Uint32 SizeBits(Uint32 f)
{
    if (f == 0 || f == 1 || f == 9 || f == 10) return 8;
    if ((f >= 2 && f <= 5) || (f >= 11 && f <= 17) || f == 19 || f == 20 || f == 25) return 16;
    return 32;
}

bool IsDxt(Uint32 layout) { return layout >= 0x7300 && layout <= 0x7C00; }
bool IsDxt1(Uint32 layout) { return layout == 0x7300 || layout == 0x7400; }
// An even high byte marks the mipmapped variant: 0x7400 has mips, 0x7300 does not.
bool HasDxtMips(Uint32 layout) { return IsDxt(layout) && ((layout >> 8) & 1) == 0; }

Sint32 Log2(Sint32 v)
{
    Sint32 n = 0;
    while ((1 << n) < v) ++n;
    // -1 for anything but a power of two, which fails the range tests in SizeLevels and leaves one
    // level.
    return (1 << n) == v ? n : -1;
}

// Levels the size counts (0: one level).
Sint32 SizeLevels(Sint32 w, Sint32 h, Uint32 layout)
{
    // The smaller side sets the count, so a 256x64 texture counts from 64.
    const Sint32 m = w < h ? w : h, l = Log2(m);
    // The chain stops at a smaller side of 4, one block: 256 gives l = 8 and 7 levels, 256 down to
    // 4.
    if (HasDxtMips(layout)) return l >= 2 && l <= 11 ? l - 1 : 0;
    // This chain runs down to 1: 256 gives 9 levels.
    if (layout == 0x7100) return l >= 1 && l <= 11 ? l + 1 : 0;
    return 0;
}

Uint32 LevelBytes(Sint32 w, Sint32 h, Uint32 layout, Uint32 bits)
{
    Uint32 bytes;
    // DXT1 keeps its blocks of 8 bytes back to back, as the texture
    // library stores them; the other formats round each level to 16.
    if (IsDxt1(layout))
        return static_cast<Uint32>((w + 3) / 4) * static_cast<Uint32>((h + 3) / 4) * 8;
    // These formats use 16 bytes per 4x4 block, hence one byte per texel.
    if (IsDxt(layout)) bytes = static_cast<Uint32>(w) * static_cast<Uint32>(h);
    else bytes = static_cast<Uint32>(w) * static_cast<Uint32>(h) * bits / 8;
    return (bytes + 15) & ~15u;
}

// Bytes of all levels after the header. An 8x8 texture of 16 bits in layout 0x7100 has 4 levels:
// 128 + 32 + 16 + 16 = 192, the last two rounded up from 8 and 2.
Uint32 DataSize(Sint32 w, Sint32 h, Uint32 type)
{
    const Uint32 layout = type & 0xFF00, bits = SizeBits(type & 0xFF);
    const Sint32 levels = SizeLevels(w, h, layout);
    Uint32 total = 0;
    for (Sint32 i = 0; i < (levels ? levels : 1); ++i) {
        total += LevelBytes(w, h, layout, bits);
        // A side that reaches 1 stays there while the other keeps halving.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return total;
}

void Put32(uint8_t *p, Uint32 v) { std::memcpy(p, &v, 4); }

// Gathers the even bits of i into a dense number; shifting i right by one first gathers the odd
// bits. For i = 13 (binary 1101), x is 3 and Compact(6) gives y = 2.
Uint32 Compact(Uint32 i)
{
    Uint32 r = 0;
    for (int bit = 0; i; ++bit, i >>= 2) r |= (i & 1) << bit;
    return r;
}

// One twiddled level: squares of the smaller side, left to right or top
// to bottom; within a square x from the even bits, y from the odd bits.
void Untwiddle(uint8_t *dst, const uint8_t *src, Sint32 w, Sint32 h, Uint32 bytes)
{
    const Sint32 s = w < h ? w : h;
    const Uint32 inSquare = static_cast<Uint32>(s) * static_cast<Uint32>(s);
    const Sint32 squares = (w > h ? w : h) / s;
    for (Sint32 q = 0; q < squares; ++q) {
        // Squares advance along the longer side only: in a 16x8 level the second starts at x = 8,
        // y = 0.
        const Sint32 ox = w > h ? q * s : 0, oy = w > h ? 0 : q * s;
        for (Uint32 i = 0; i < inSquare; ++i) {
            const Sint32 x = ox + static_cast<Sint32>(Compact(i)), y = oy + static_cast<Sint32>(Compact(i >> 1));
            // Source texels are read in sequence and scattered to rows of w texels with no padding
            // between them.
            std::memcpy(dst + (static_cast<size_t>(y) * w + x) * bytes, src, bytes);
            src += bytes;
        }
    }
}

}  // namespace

extern "C" {

// Bytes the image takes, or 0 for a format or dimension it rejects. The 128 is the 4-byte magic
// plus the 124-byte header.
Uint32 kxGetDdsImageSize(Sint32 width, Sint32 height, Uint32 type)
{
    const Uint32 format = type & 0xFF;
    if (format == 22 || format > 26 || width <= 0 || height <= 0) return 0;
    return 128 + DataSize(width, height, type);
}

// The image buffer must hold the size kxGetDdsImageSize reports for the same width, height and
// type, since both get the data size from DataSize.
void kxMakeDdsImage(void *image, const void *pixels, const KXTexInfo *entry)
{
    const Uint32 type = entry->typeCode, layout = type & 0xFF00, format = type & 0xFF;
    const Sint32 w = entry->width, h = entry->height;
    if (w <= 0 || h <= 0) return;
    const PixelFormat pf = FormatOf(format);
    const Uint32 bits = SizeBits(format), data = DataSize(w, h, type);
    auto *out = static_cast<uint8_t *>(image);
    // Header fields not written below, such as depth and the reserved words, rely on this being
    // zero.
    std::memset(out, 0, 128);
    std::memcpy(out, "DDS ", 4);
    uint8_t *hd = out + 4;
    const bool mips = layout == 0x7100 || HasDxtMips(layout);
    Uint32 flags, pfFlags, fourcc = 0, caps;
    if (IsDxt(layout)) {
        flags = mips ? 0xA1007 : 0x81007;
        pfFlags = 0x4;
        // Layouts pair up, plain and mipmapped, per code: 0x7700 and 0x7800 both give (layout -
        // 0x7300) / 0x200 = 2, hence DXT3.
        fourcc = MAKEFOURCC('D', 'X', 'T', '1' + (layout - 0x7300) / 0x200);
    } else {
        flags = mips ? 0x2100F : 0x100F;
        pfFlags = 0x40 | (pf.a ? 0x1 : 0);
    }
    caps = mips ? 0x401008 : 0x1000;
    Put32(hd + 0, 124);
    Put32(hd + 4, flags);
    Put32(hd + 8, static_cast<Uint32>(h));
    Put32(hd + 12, static_cast<Uint32>(w));
    // The flags say how to read this field: total data size for DXT, or bytes per row otherwise,
    // such as 128 for 64 texels of 16 bits.
    Put32(hd + 16, IsDxt(layout) ? data : static_cast<Uint32>(w) * bits / 8);
    Put32(hd + 24, entry->mipWord & 0xF);
    uint8_t *p = hd + 72;  // the pixel format
    Put32(p + 0, 32);
    Put32(p + 4, pfFlags);
    Put32(p + 8, fourcc);
    if (!IsDxt(layout)) {
        Put32(p + 12, pf.bits);
        Put32(p + 16, pf.r);
        Put32(p + 20, pf.g);
        Put32(p + 24, pf.b);
        Put32(p + 28, pf.a);
    }
    Put32(hd + 104, caps);

    uint8_t *dst = out + 128;
    const auto *src = static_cast<const uint8_t *>(pixels);
    // Only 0x7000 and 0x7100 are twiddled; other layouts are copied in their stored order.
    if (layout != 0x7000 && layout != 0x7100) {
        std::memcpy(dst, src, data);
        return;
    }
    // Only the levels the buffer was sized for, whatever the mip word says.
    const Sint32 sized = SizeLevels(w, h, layout);
    Sint32 levels = layout == 0x7000 ? 1 : static_cast<Sint32>(entry->mipWord & 0xF);
    if (levels > (sized ? sized : 1)) levels = sized ? sized : 1;
    if (levels < 1) levels = 1;
    Sint32 lw = w, lh = h;
    for (Sint32 i = 0; i < levels; ++i) {
        Untwiddle(dst, src, lw, lh, bits / 8);
        // Both pointers move by the rounded level size, not by the bytes Untwiddle copied: a 2x2
        // level of 16 bits fills 8 bytes but advances 16, matching DataSize.
        const Uint32 step = LevelBytes(lw, lh, layout, bits);
        dst += step;
        src += step;
        lw = lw > 1 ? lw / 2 : 1;
        lh = lh > 1 ? lh / 2 : 1;
    }
}

}  // extern "C"
