// GameCube chunks: "GCIX", "GVRT" and "GVPL" with their big-endian fields
// behind the usual little-endian chunk header.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// The cursor is taken by reference and moves past the field, so the order of the calls is the
// order of the fields in the chunk.
void PutBig32(uint8_t*& p, uint32_t v) {
    ttPut32(p, ttSwap32(v));
    p += 4;
}

void PutBig16(uint8_t*& p, uint32_t v) {
    ttPut16(p, ttSwap16(static_cast<uint16_t>(v)));
    p += 2;
}

// Rounds up to a multiple of 8: 13 becomes 20, and clearing the low three bits leaves 16.
int32_t Padded8(int64_t n) { return static_cast<int32_t>((n + 7) & ~int64_t{7}); }

// Lays out the chunk header, type, width, height, padded palette and texel data in that order. The
// caller owns the returned chunk; on failure the result is null and size is left untouched.
uint8_t* Texture(int32_t* size, uint32_t type, int width, int height, int32_t dataLength, const void* data,
                 int32_t paletteBytes, const void* palette) {
    if (dataLength < 0 || (dataLength && !data) || (paletteBytes && !palette)) return nullptr;
    int32_t padded = Padded8(paletteBytes);
    // The 16 covers the 8-byte chunk header and 8 bytes of fields. The sum is made in 64 bits so
    // that the limit is tested before narrowing. With 32 palette bytes and 128 data bytes the
    // total is 176 and the header states 168.
    int64_t total = 16 + static_cast<int64_t>(padded) + dataLength;
    if (total > 0x7FFFFFFF) return nullptr;
    auto* chunk = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(total)));
    if (!chunk) return nullptr;
    uint8_t* p = chunk;
    TTBufWriteChunkHeader(&p, TT_ID_GVRT, static_cast<uint32_t>(total - 8), 1);
    PutBig32(p, type);
    PutBig16(p, static_cast<uint32_t>(width));
    PutBig16(p, static_cast<uint32_t>(height));
    // Padding stays zero: only the palette's own bytes are read from the caller.
    if (paletteBytes) memcpy(p, palette, static_cast<size_t>(paletteBytes));
    // Steps by the padded size, not by the bytes copied, so the texels start where the total
    // assumes they do.
    p += padded;
    if (dataLength) memcpy(p, data, static_cast<size_t>(dataLength));
    *size = static_cast<int32_t>(total);
    return chunk;
}

}  // namespace

extern "C" {

int32_t TTGcPaletteDataSize(int format, int count) { return count * (format == 6 ? 4 : 2); }

uint8_t* TTBuildGcixChunk(int32_t* size, uint32_t globalIndex, uint32_t secondWord) {
    auto* chunk = static_cast<uint8_t*>(TTMalloc(16));
    if (!chunk) return nullptr;
    uint8_t* p = chunk;
    TTBufWriteChunkHeader(&p, TT_ID_GCIX, 8, 1);
    PutBig32(p, globalIndex);
    PutBig32(p, secondWord);
    *size = 16;
    return chunk;
}

uint8_t* TTBuildGvrtChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength, const void* data) {
    return Texture(size, type, width, height, dataLength, data, 0, nullptr);
}

uint8_t* TTBuildGvrtBindChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                              const void* data, int paletteFormat, int entryCount, const void* palette) {
    int low = static_cast<int>(type & 0xFF);
    // Low type bytes 8 and 9 fix the count at 16 and 256 whatever entryCount says, so the palette
    // must hold that many entries. Type 0x809 with 2-byte entries reads 512 bytes.
    int count = low == 8 ? 16 : low == 9 ? 256 : entryCount;
    if (count < 0 || count > 256) return nullptr;
    // GameCube palette entries are 2 bytes apart from RGBA8.
    return Texture(size, type, width, height, dataLength, data, TTGcPaletteDataSize(paletteFormat, count), palette);
}

uint8_t* TTBuildGvplChunk(int32_t* size, int format, int bankId, int start, int entryCount, const void* entries) {
    if (entryCount < 0 || entryCount > 256 || (entryCount && !entries)) return nullptr;
    int32_t bytes = TTGcPaletteDataSize(format, entryCount);
    // Adds 16 bytes of header and fields, then rounds up to a multiple of 8. Sixteen 2-byte
    // entries give 32 + 23 = 55, which becomes 48, and the header states 40.
    int32_t total = (bytes + 23) & ~7;
    auto* chunk = static_cast<uint8_t*>(TTMalloc(total));
    if (!chunk) return nullptr;
    uint8_t* p = chunk;
    TTBufWriteChunkHeader(&p, TT_ID_GVPL, static_cast<uint32_t>(total - 8), 1);
    // Formats 3, 4 and 5 are stored as 0, 1 and 2; other numbers go in unchanged. TTReadGvplHeader
    // returns the stored number without mapping it back.
    PutBig16(p, format == 3 ? 0u : format == 4 ? 1u : format == 5 ? 2u : static_cast<uint32_t>(format));
    PutBig16(p, static_cast<uint32_t>(bankId));
    PutBig16(p, static_cast<uint32_t>(start));
    PutBig16(p, static_cast<uint32_t>(entryCount));
    if (bytes) memcpy(p, entries, static_cast<size_t>(bytes));
    *size = total;
    return chunk;
}

}  // extern "C"
