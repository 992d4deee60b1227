// GameCube palettes: conversion between entry formats and the byte swap of
// 16-bit words for the big-endian files.
#include <cstring>
#include <utility>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Converts palettes between entry formats by way of 8-bit channels, so no format pair needs its
// own routine. Each source entry is read at its own width, unpacked into four channel bytes and
// packed again into a new buffer. Entries take 4 bytes in format 6 and 2 bytes in the others.
int EntryBytes(int format) { return format == 6 ? 4 : 2; }

uint32_t ReadEntry(const uint8_t* p, int bytes) { return bytes == 4 ? ttGet32(p) : ttGet16(p); }

void WriteEntry(uint8_t* p, int bytes, uint32_t v) {
    if (bytes == 4)
        ttPut32(p, v);
    else
        ttPut16(p, v);
}

}  // namespace

extern "C" {

int TTConvertGcPalette(TTPalette* destination, const TTPalette* source, int format) {
    if (!destination || !source) return TT_ERR_NULL;
    if (source->entryCount < 0 || source->entryCount > 256 || (source->entryCount && !source->entries))
        return TT_ERR_UNSUPPORTED;
    *destination = *source;
    destination->pixelFormat = format;
    int inBytes = EntryBytes(source->pixelFormat), outBytes = EntryBytes(format);
    // Room for 256 entries whatever entryCount says; the memset leaves the unused tail zero.
    destination->entries = TTMalloc(outBytes * 256);
    if (!destination->entries) return TT_ERR_MEMORY;
    auto* out = static_cast<uint8_t*>(destination->entries);
    memset(out, 0, static_cast<size_t>(outBytes) * 256);
    const auto* in = static_cast<const uint8_t*>(source->entries);
    if (format == source->pixelFormat) {
        memcpy(out, in, static_cast<size_t>(inBytes) * source->entryCount);
        return TT_OK;
    }
    for (int i = 0; i < source->entryCount; ++i) {
        uint8_t t[4];  // blue, green, red, alpha
        // Expansion is needed because packing shifts down from 8 bits: RGB565 0xF800 unpacks to
        // red 255, alpha 255 and becomes 0xFC00 in RGB5A3.
        TTUnpackGcTexel(static_cast<uint32_t>(source->pixelFormat), ReadEntry(in + i * inBytes, inBytes), &t[3], &t[2],
                        &t[1], &t[0], 1);
        WriteEntry(out + i * outBytes, outBytes, TTPackGcTexel(t, static_cast<uint32_t>(format), 0));
    }
    return TT_OK;
}

int TTUnpackGcPaletteEntry(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t value, int format, int expand) {
    // Rejected formats give a nonzero result, 1 for format 3 and -3 for -1, and leave the outputs
    // untouched.
    if (format < 0 || format > 2) return format - 2;
    if (format < 2 && a) *a = 255;
    // Palette formats 0-2 are the texel formats IA8, RGB565 and RGB5A3.
    TTUnpackGcTexel(static_cast<uint32_t>(format + 3), value & 0xFFFF, a, r, g, b, expand);
    return 0;
}

void TTSwapGcWords(int format, void* data, int count) {
    if (!data || format < 0 || format > 5) return;
    auto* p = static_cast<uint8_t*>(data);
    // The count is in 16-bit words, not bytes. A second call restores the data.
    for (int i = 0; i < count; ++i) std::swap(p[2 * i], p[2 * i + 1]);
}

}  // extern "C"
