// Pixel unpacking into 8-bit channels, packing into console formats, and
// palette conversion.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Unpacks console texels into 8-bit channels, packs them again, and converts palettes by doing one
// after the other. The unpackers for single formats write through Set, which skips null outputs
// and keeps the low 8 bits, so callers may ask for just some channels and shifts need no mask. The
// Pvr, Xvr and Uvr switches each have their own format numbering, so a number means nothing
// without its family. An unknown format leaves the outputs alone when unpacking and gives 0 when
// packing.
inline void Set(uint8_t* out, uint32_t value) {
    if (out) *out = static_cast<uint8_t>(value);
}
// Scales 0..31 to 0..255 with the fraction dropped: 16 becomes 131 and 31 becomes 255. Shifting
// the result right by 3, as the packers do, gives back the same 5 bits.
inline uint32_t X5(uint32_t v, int expand) { return expand ? v * 255 / 31 : v; }
inline uint32_t X6(uint32_t v, int expand) { return expand ? v * 255 / 63 : v; }
// Times 17 repeats the nibble, so 0xA becomes 0xAA and 15 becomes 255.
inline uint32_t X4(uint32_t v, int expand) { return expand ? v * 17 : v; }
inline uint32_t X1(uint32_t v, int expand) { return v ? (expand ? 255 : 1) : 0; }

// The data size of a one-entry palette serves as the entry size.
int EntryBytesPvr(int format) { return TTPaletteDataSize(format, 1); }
int EntryBytesUvr(int format) { return TTUvrPaletteDataSize(format, 1); }

// A width other than 2 is handled as 4 bytes, here and in WriteEntry.
uint32_t ReadEntry(const uint8_t* p, int bytes) { return bytes == 2 ? ttGet16(p) : ttGet32(p); }
void WriteEntry(uint8_t* p, int bytes, uint32_t v) {
    if (bytes == 2)
        ttPut16(p, v);
    else
        ttPut32(p, v);
}

// The limits must come before the cast, as converting an out-of-range double to uint8_t is
// undefined. The cast drops the fraction.
uint8_t Clamp(double v) {
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return static_cast<uint8_t>(v);
}

// Weights for one YUV variant; gu and gv are subtracted from green. yLow says that luma is in the
// low byte of each word and chroma in the high byte.
struct Yuv {
    double red, gu, gv, blue, offset;
    bool yLow;
};

void DecodeYuv(uint8_t* out, uint16_t w0, uint16_t w1, int which, const Yuv& k) {
    double y0 = k.yLow ? (w0 & 0xFF) : (w0 >> 8);
    double y1 = k.yLow ? (w1 & 0xFF) : (w1 >> 8);
    // Two pixels share one colour: u comes from the first word and v from the second. Both are
    // centred on 128, so with u and v at 128 and luma 100, the three colours come out as 100.
    double u = (k.yLow ? (w0 >> 8) : (w0 & 0xFF)) - 128.0;
    double v = (k.yLow ? (w1 >> 8) : (w1 & 0xFF)) - 128.0;
    double ys[2] = {y0, y1};
    for (int t = 0; t < 2; ++t) {
        // A which of 2 decodes both pixels into 8 bytes; 0 or 1 decodes just that pixel into the
        // first 4 bytes of out.
        if (which != 2 && which != t) continue;
        uint8_t* o = which == 2 ? out + 4 * t : out;
        double y = ys[t];
        // The byte order is blue, green, red, alpha.
        o[0] = Clamp(y + k.blue * u + k.offset);
        o[1] = Clamp(y - k.gu * u - k.gv * v + k.offset);
        o[2] = Clamp(y + k.red * v + k.offset);
        o[3] = 255;
    }
}

}  // namespace

extern "C" {

void TTUnpackARGB8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int) {
    Set(a, v >> 24), Set(r, v >> 16), Set(g, v >> 8), Set(b, v);
}
void TTUnpackABGR8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int) {
    Set(a, v >> 24), Set(b, v >> 16), Set(g, v >> 8), Set(r, v);
}
void TTUnpackRGBA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int) {
    Set(r, v >> 24), Set(g, v >> 16), Set(b, v >> 8), Set(a, v);
}
void TTUnpackBGRA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int) {
    Set(b, v >> 24), Set(g, v >> 16), Set(r, v >> 8), Set(a, v);
}
void TTUnpackPs2RGBA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int) {
    uint32_t alpha = (v >> 24) & 0xFF;
    // Full alpha is 0x80 in this format. Doubling it gives 0x100, which would wrap to 0, hence the
    // special case; 0x40 becomes 0x80.
    Set(a, alpha == 0x80 ? 255 : (alpha * 2) & 0xFF);
    Set(b, v >> 16), Set(g, v >> 8), Set(r, v);
}
// Alpha is not written, so callers that want an opaque pixel set it themselves. Red is in the
// lowest byte.
void TTUnpackRGB888(uint8_t*, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int) {
    Set(b, v >> 16), Set(g, v >> 8), Set(r, v);
}
void TTUnpackARGB1555(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int e) {
    Set(a, X1((v >> 15) & 1, e)), Set(r, X5((v >> 10) & 31, e)), Set(g, X5((v >> 5) & 31, e)), Set(b, X5(v & 31, e));
}
// Alpha is the top bit and red the lowest five, unlike TTUnpackXvrRGBA5551, where red is on top
// and alpha is bit 0.
void TTUnpackRGBA5551(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int e) {
    Set(a, X1((v >> 15) & 1, e)), Set(b, X5((v >> 10) & 31, e)), Set(g, X5((v >> 5) & 31, e)), Set(r, X5(v & 31, e));
}
void TTUnpackXvrRGBA5551(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int e) {
    Set(r, X5((v >> 11) & 31, e)), Set(g, X5((v >> 6) & 31, e)), Set(b, X5((v >> 1) & 31, e)), Set(a, X1(v & 1, e));
}
void TTUnpackRGB565(uint8_t*, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int e) {
    Set(r, X5((v >> 11) & 31, e)), Set(g, X6((v >> 5) & 63, e)), Set(b, X5(v & 31, e));
}
void TTUnpackRGB655(uint8_t*, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int e) {
    Set(r, X6((v >> 10) & 63, e)), Set(g, X5((v >> 5) & 31, e)), Set(b, X5(v & 31, e));
}
void TTUnpackARGB4444(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int e) {
    Set(a, X4((v >> 12) & 15, e)), Set(r, X4((v >> 8) & 15, e)), Set(g, X4((v >> 4) & 15, e)), Set(b, X4(v & 15, e));
}
void TTUnpackRGBA4444(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int e) {
    Set(r, X4((v >> 12) & 15, e)), Set(g, X4((v >> 8) & 15, e)), Set(b, X4((v >> 4) & 15, e)), Set(a, X4(v & 15, e));
}
void TTUnpackHiLo(uint8_t* first, uint8_t* second, uint32_t v) { Set(first, v >> 8), Set(second, v); }
void TTUnpackIA8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    Set(a, v >> 8), Set(r, v), Set(g, v), Set(b, v);
}
// The high byte alone is shown as grey; the low byte is ignored.
void TTUnpackBump(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) { Set(r, v >> 8), Set(g, v >> 8), Set(b, v >> 8); }
void TTSetChannel(uint8_t* out, uint8_t value) { Set(out, value); }
void TTSetGrey3(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t value) { Set(r, value), Set(g, value), Set(b, value); }
void TTSetGrey(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t value) {
    Set(a, value), TTSetGrey3(r, g, b, value);
}

void TTUnpackPvrPixel(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int format, int e) {
    switch (format) {
        case 0: TTUnpackARGB1555(a, r, g, b, v, e); break;
        // Formats without alpha bits set 255 first, because their unpackers never touch a.
        case 1: Set(a, 255), TTUnpackRGB565(a, r, g, b, v, e); break;
        case 2: TTUnpackARGB4444(a, r, g, b, v, e); break;
        case 6: TTUnpackARGB8888(a, r, g, b, v, e); break;
        case 8: TTUnpackRGBA5551(a, r, g, b, v, e); break;
        case 9: TTUnpackPs2RGBA8888(a, r, g, b, v, e); break;
        case 10: Set(a, 255), TTUnpackRGB888(a, r, g, b, v, e); break;
        default: break;
    }
}

void TTUnpackXvrPixel(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int format, int e) {
    switch (format) {
        case 0: Set(a, 255), TTSetGrey3(r, g, b, static_cast<uint8_t>(v)); break;
        case 1: TTSetGrey(a, r, g, b, static_cast<uint8_t>(v)); break;
        case 2: case 3: TTUnpackARGB1555(a, r, g, b, v, e); break;
        case 4: TTUnpackARGB4444(a, r, g, b, v, e); break;
        case 5: Set(a, 255), TTUnpackRGB565(a, r, g, b, v, e); break;
        case 6: case 7: TTUnpackARGB8888(a, r, g, b, v, e); break;
        // An alpha-only texel is shown as white with the value in alpha.
        case 10: TTSetGrey3(r, g, b, 255), Set(a, v); break;
        case 11: TTUnpackIA8(a, r, g, b, v); break;
        case 12: Set(a, 255), TTUnpackRGB655(a, r, g, b, v, e); break;
        // Cases 15 to 17 hold two channels, and the third gets a constant: 0x12AB in case 15 gives
        // green 0x12, blue 0xAB and red 0.
        case 15: Set(a, 255), Set(r, 0), TTUnpackHiLo(g, b, v); break;
        case 16: Set(a, 255), Set(g, 0), TTUnpackHiLo(r, b, v); break;
        case 17: Set(a, 255), Set(r, 255), TTUnpackHiLo(g, b, v); break;
        case 19: TTUnpackXvrRGBA5551(a, r, g, b, v, e); break;
        case 20: TTUnpackRGBA4444(a, r, g, b, v, e); break;
        case 21: TTUnpackABGR8888(a, r, g, b, v, e); break;
        case 23: TTUnpackBGRA8888(a, r, g, b, v, e); break;
        case 24: TTUnpackRGBA8888(a, r, g, b, v, e); break;
        default: break;
    }
}

void TTUnpackUvrPixel(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int format, int e) {
    switch (format) {
        case 0: TTUnpackARGB1555(a, r, g, b, v, e); break;
        case 1: Set(a, 255), TTUnpackRGB565(a, r, g, b, v, e); break;
        case 2: TTUnpackARGB4444(a, r, g, b, v, e); break;
        // Both numbers are read with red above blue, although TTPackUvrPixel writes format 3 with
        // blue above red.
        case 3: case 6: TTUnpackARGB8888(a, r, g, b, v, e); break;
        default: break;
    }
}

void TTDecodeYuv422Pvr(uint8_t* out, uint16_t w0, uint16_t w1, int which) {
    // The offset of 0.5 turns the truncation in Clamp into rounding to nearest.
    DecodeYuv(out, w0, w1, which, {1.375, 0.34375, 0.6875, 1.71875, 0.5, false});
}
void TTDecodeYuv422YLow(uint8_t* out, uint16_t w0, uint16_t w1, int which) {
    DecodeYuv(out, w0, w1, which,
              {static_cast<double>(1.140251f), static_cast<double>(0.393931f), static_cast<double>(0.580893f),
               static_cast<double>(2.028398f), 0.0, true});
}
// Same weights as TTDecodeYuv422YLow; only the byte that holds luma differs.
void TTDecodeYuv422YHigh(uint8_t* out, uint16_t w0, uint16_t w1, int which) {
    DecodeYuv(out, w0, w1, which,
              {static_cast<double>(1.140251f), static_cast<double>(0.393931f), static_cast<double>(0.580893f),
               static_cast<double>(2.028398f), 0.0, false});
}

void TTUnpackPvrTexel(uint8_t* out, const void* texel, int format, int internalOrder) {
    const auto* p = static_cast<const uint8_t*>(texel);
    if (format == 3) {
        // One YUV unit is two pixels, so this reads 4 bytes and writes 8, in blue-first order
        // whatever internalOrder says. The caller's buffer must have room for that.
        TTDecodeYuv422Pvr(out, ttGet16(p), ttGet16(p + 2), 2);
        return;
    }
    // Alpha starts opaque because TTUnpackBump does not supply one.
    uint8_t a = 255, r = 0, g = 0, b = 0;
    int bits = TTGetPvrFormatBpp(format);
    // The 24-bit case is built byte by byte, so the last texel of a buffer isn't read one byte too
    // far.
    uint32_t v = bits == 32 ? ttGet32(p) : bits == 24 ? (p[0] | p[1] << 8 | p[2] << 16) : ttGet16(p);
    if (format == 4)
        TTUnpackBump(&r, &g, &b, v);
    else
        TTUnpackPvrPixel(&a, &r, &g, &b, v, format, 1);
    if (internalOrder)
        out[0] = b, out[1] = g, out[2] = r, out[3] = a;
    else
        out[0] = a, out[1] = r, out[2] = g, out[3] = b;
}

uint32_t TTPackPvrPixel(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3, int format, int internalOrder) {
    // c0 to c3 are in memory order: blue, green, red, alpha with internalOrder, otherwise alpha,
    // red, green, blue. That matches what TTUnpackPvrTexel writes for the same flag.
    uint32_t a = internalOrder ? c3 : c0, r = internalOrder ? c2 : c1, g = internalOrder ? c1 : c2,
             b = internalOrder ? c0 : c3;
    switch (format) {
        // Any alpha above 0 sets the single bit. Opaque pure red gives 0x8000 | 0x7C00 = 0xFC00.
        case 0: return (a != 0) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case 1: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        case 2: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        case 6: return a << 24 | r << 16 | g << 8 | b;
        case 8: return (a != 0) << 15 | (b >> 3) << 10 | (g >> 3) << 5 | r >> 3;
        // Reverses TTUnpackPs2RGBA8888: 255 goes back to 0x80, and other values are halved.
        case 9: return (a == 255 ? 0x80u : a >> 1) << 24 | b << 16 | g << 8 | r;
        case 10: return b << 16 | g << 8 | r;
        default: return 0;
    }
}

uint32_t TTPackUvrPixel(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3, int format, int internalOrder) {
    uint32_t a = internalOrder ? c3 : c0, r = internalOrder ? c2 : c1, g = internalOrder ? c1 : c2,
             b = internalOrder ? c0 : c3;
    switch (format) {
        // Formats 0 to 3 put blue in the high bits and red in the low ones; only format 6 has red
        // on top.
        case 0: return (a != 0) << 15 | (b >> 3) << 10 | (g >> 3) << 5 | r >> 3;
        case 1: return (b >> 3) << 11 | (g >> 2) << 5 | r >> 3;
        case 2: return (a >> 4) << 12 | (b >> 4) << 8 | (g >> 4) << 4 | r >> 4;
        case 3: return a << 24 | b << 16 | g << 8 | r;
        case 6: return a << 24 | r << 16 | g << 8 | b;
        default: return 0;
    }
}

void TTSetPaletteEntry(void* entry, int alpha, int red, int green, int blue, int format) {
    auto* p = static_cast<uint8_t*>(entry);
    int bytes = EntryBytesPvr(format);
    uint8_t a = 0, r = 0, g = 0, b = 0;
    // The entry is unpacked first so that channels passed as -1 keep their value. A kept 5-bit 16
    // becomes 131 and packs back to 16.
    TTUnpackPvrPixel(&a, &r, &g, &b, ReadEntry(p, bytes), format, 1);
    if (alpha != -1) a = static_cast<uint8_t>(alpha);
    if (red != -1) r = static_cast<uint8_t>(red);
    if (green != -1) g = static_cast<uint8_t>(green);
    if (blue != -1) b = static_cast<uint8_t>(blue);
    WriteEntry(p, bytes, TTPackPvrPixel(a, r, g, b, format, 0));
}

static int ConvertPalette(TTPalette* destination, const TTPalette* source, int format, bool psp) {
    // Null entries are accepted only with a count of 0; more than 256 would overrun the block
    // allocated below.
    if (source->entryCount < 0 || source->entryCount > 256 || (source->entryCount && !source->entries))
        return TT_ERR_UNSUPPORTED;
    auto sizeOf = psp ? EntryBytesUvr : EntryBytesPvr;
    *destination = *source;
    destination->pixelFormat = format;
    // Until this assignment the copied struct still points at the source's entries. The new block
    // has room for 256 entries whatever the count, belongs to the destination, and is not filled
    // past entryCount here.
    destination->entries = TTMalloc(sizeOf(format) * 256);
    if (!destination->entries) return TT_ERR_MEMORY;
    const auto* in = static_cast<const uint8_t*>(source->entries);
    auto* out = static_cast<uint8_t*>(destination->entries);
    int inBytes = sizeOf(source->pixelFormat), outBytes = sizeOf(format);
    // A plain copy will do only for the Pvr family. The Uvr unpacker and packer disagree on red
    // and blue, so an unchanged format still alters the data: 0xF800 in format 1 unpacks to pure
    // red and packs to 0x001F.
    if (!psp && format == source->pixelFormat) {
        memcpy(out, in, static_cast<size_t>(inBytes * source->entryCount));
        return TT_OK;
    }
    for (int i = 0; i < source->entryCount; ++i) {
        uint8_t a = 0, r = 0, g = 0, b = 0;
        uint32_t v = ReadEntry(in + i * inBytes, inBytes);
        if (psp) {
            TTUnpackUvrPixel(&a, &r, &g, &b, v, source->pixelFormat, 1);
            WriteEntry(out + i * outBytes, outBytes, TTPackUvrPixel(a, r, g, b, format, 0));
        } else {
            TTUnpackPvrPixel(&a, &r, &g, &b, v, source->pixelFormat, 1);
            WriteEntry(out + i * outBytes, outBytes, TTPackPvrPixel(a, r, g, b, format, 0));
        }
    }
    return TT_OK;
}

int TTConvertPalette(TTPalette* destination, const TTPalette* source, int format) {
    return ConvertPalette(destination, source, format, false);
}

int TTConvertUvrPalette(TTPalette* destination, const TTPalette* source, int format) {
    return ConvertPalette(destination, source, format, true);
}

void TTSwizzlePs2Clut(int format, void* entries, int count) {
    if (format != 8 && format != 9) return;
    int bytes = format == 8 ? 2 : 4;
    if (count > 256) count = 256;
    auto* p = static_cast<uint8_t*>(entries);
    for (int i = 0; i < count; ++i) {
        // Exchanges bits 3 and 4 of the index, so in each block of 32 entries 8..15 trade places
        // with 16..23. Index 9 pairs with 17. Running it twice restores the order, and a 16-entry
        // palette does not change because the partners lie past its end.
        int j = (i & 0xE7) | ((i & 0x08) << 1) | ((i & 0x10) >> 1);
        if (j <= i || j >= count) continue;  // each pair once; a partner past the end stays
        uint8_t t[4];
        memcpy(t, p + i * bytes, bytes);
        memcpy(p + i * bytes, p + j * bytes, bytes);
        memcpy(p + j * bytes, t, bytes);
    }
}

// 0x12 becomes 0x21; the cast drops the bits that the left shift pushes above the byte.
void TTSwapNibbles(uint8_t* byte) { *byte = static_cast<uint8_t>((*byte >> 4) | (*byte << 4)); }

}  // extern "C"
