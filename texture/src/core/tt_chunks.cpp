// Container chunks: buffer cursor, chunk search, header readers, builders
// and the binary container writers.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Searches streams for container chunks, decodes their headers, builds new chunks in memory and
// writes them out as files. Reading goes from TTSeekChunk through FindQuiet to the finders, which
// add the error report and restore the position, and then to the typed readers. Writing goes from
// a builder, which returns one pool block, to WriteContainer, which puts an optional index chunk
// in front and frees both blocks. Identifiers are stored most significant byte first and lengths
// least significant first. The diskFlag argument must match the real type of the stream handle
// throughout.
void IdBytes(uint32_t id, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(id >> (24 - 8 * i));
}

// The inverse of IdBytes: the bytes 47 42 49 58 give 0x47424958, whatever the byte order of the
// host.
uint32_t IdFromBytes(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Rounds up to a multiple of 8: 0 stays 0, 5 becomes 8 and 8 stays 8.
int32_t Pad8(int32_t n) { return (n + 7) & ~7; }

// The second byte of the type can fix the palette size, and then the caller's count is ignored:
// type 0x6601 gives 16 entries and 0x6A01 gives 256. For other types the given count is returned
// unchecked, so callers test its range.
int BindEntryCount(uint32_t type, int given) {
    unsigned c = (type >> 8) & 0xFF;
    if ((c >= 0x66 && c <= 0x69) || (c >= 0x96 && c <= 0x99) || (c >= 0x86 && c <= 0x89)) return 16;
    if ((c >= 0x6A && c <= 0x6D) || (c >= 0x9A && c <= 0x9D) || (c >= 0x8A && c <= 0x8D)) return 256;
    return given;
}

// Lays out header, type and dimensions, padded palette and image data in one block. The caller
// frees it with TTFree; on failure the result is null and the size is not written.
uint8_t* BuildTexture(int32_t* size, uint32_t id, uint32_t type, int width, int height, int32_t dataLength,
                      const void* data, int32_t paletteBytes, const void* palette) {
    if (dataLength < 0 || paletteBytes < 0) return nullptr;
    int32_t padded = Pad8(paletteBytes);
    // Added in 64 bits so that the limit test sees the true sum. A 20-byte palette with 128 bytes
    // of data gives 16 + 24 + 128 = 168.
    int64_t total = 16 + static_cast<int64_t>(padded) + dataLength;
    if (total > 0x7FFFFFFF) return nullptr;
    auto* chunk = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(total)));
    if (!chunk) return nullptr;
    uint8_t* cursor = chunk;
    // The stored length leaves out the 8-byte header but includes the 8 bytes of fields: 160 for a
    // chunk of 168.
    TTBufWriteChunkHeader(&cursor, id, static_cast<uint32_t>(total - 8), 1);
    // Only the low 16 bits of the type reach the file; the upper half of the field is written as
    // zero.
    TTBufWrite32(&cursor, type & 0xFFFF);
    TTBufWrite16(&cursor, static_cast<uint16_t>(width));
    TTBufWrite16(&cursor, static_cast<uint16_t>(height));
    // Only the palette's own bytes are copied; the padding stays zero.
    if (paletteBytes && palette) memcpy(cursor, palette, static_cast<size_t>(paletteBytes));
    // Moves by the padded size even when no palette was passed, so the data offset depends on the
    // sizes alone.
    cursor += padded;
    // Without a data pointer the area keeps its zeros but still counts in the chunk size.
    if (dataLength && data) memcpy(cursor, data, static_cast<size_t>(dataLength));
    *size = static_cast<int32_t>(total);
    return chunk;
}

uint8_t* BuildPalette(int32_t* size, uint32_t id, int32_t entryBytes, int format, int bankId, int start,
                      int entryCount, const void* entries) {
    // Equals 16 plus the entry bytes rounded up to 8: 30 bytes give 53, masked to 48, which is 16
    // + 32.
    int32_t total = (entryBytes + 23) & ~7;
    auto* chunk = static_cast<uint8_t*>(TTMalloc(total));
    if (!chunk) return nullptr;
    uint8_t* cursor = chunk;
    TTBufWriteChunkHeader(&cursor, id, static_cast<uint32_t>(total - 8), 1);
    TTBufWrite16(&cursor, static_cast<uint16_t>(format));
    TTBufWrite16(&cursor, static_cast<uint16_t>(bankId));
    TTBufWrite16(&cursor, static_cast<uint16_t>(start));
    TTBufWrite16(&cursor, static_cast<uint16_t>(entryCount));
    if (entryBytes && entries) memcpy(cursor, entries, static_cast<size_t>(entryBytes));
    *size = total;
    return chunk;
}

// Takes ownership of the texture block and frees it on every path, so callers must not use it
// afterwards. A null block gives 0, which lets them pass a builder's result without testing it.
int WriteContainer(const char* path, int32_t globalIndex, uint32_t bankId, uint8_t* texture, int32_t textureSize) {
    if (!texture) return 0;
    int32_t indexSize = 0;
    uint8_t* index = nullptr;
    // The value -1 stands for no global index, and the file then begins directly with the texture
    // or palette chunk.
    if (globalIndex != -1) {
        index = TTBuildGbixChunk(&indexSize, static_cast<uint32_t>(globalIndex), bankId);
        if (!index) {
            TTFree(texture);
            return 0;
        }
    }
    // The order here is the order in the file. Without an index the first part is null with size
    // 0.
    TTBytes parts[2] = {{index, indexSize}, {texture, textureSize}};
    int result = ttWriteWholeFile(path, parts, 2);
    TTFree(index);
    TTFree(texture);
    return result == TT_OK ? 1 : 0;
}

}  // namespace

extern "C" {

// With advance at zero this is a look ahead: the bytes are copied and the cursor stays. The count
// is not checked against any end and must not be negative.
int TTBufRead(uint8_t** cursor, void* destination, int32_t count, int advance) {
    memcpy(destination, *cursor, static_cast<size_t>(count));
    if (advance) *cursor += count;
    return 1;
}

int TTBufWrite(uint8_t** cursor, const void* source, int32_t count, int advance) {
    memcpy(*cursor, source, static_cast<size_t>(count));
    if (advance) *cursor += count;
    return 1;
}

int TTBufWrite16(uint8_t** cursor, uint16_t value) {
    ttPut16(*cursor, value);
    *cursor += 2;
    return 1;
}

int TTBufWrite32(uint8_t** cursor, uint32_t value) {
    ttPut32(*cursor, value);
    *cursor += 4;
    return 1;
}

int TTBufWriteBytes(uint8_t** cursor, const void* bytes, int32_t count) { return TTBufWrite(cursor, bytes, count, 1); }

// Consumes 8 bytes and leaves the header untouched if they cannot be read in full.
int TTReadChunkHeader(void* stream, TTChunkHeader* header, int diskFlag) {
    uint8_t bytes[8];
    if (!ttRead(stream, bytes, 8, diskFlag)) return 0;
    header->id = IdFromBytes(bytes);
    header->length = ttGet32(bytes + 4);
    return 1;
}

int TTBufReadChunkHeader(uint8_t** cursor, TTChunkHeader* header, int advance) {
    header->id = IdFromBytes(*cursor);
    header->length = ttGet32(*cursor + 4);
    if (advance) *cursor += 8;
    return 1;
}

int TTWriteChunkHeader(void* stream, uint32_t id, uint32_t length, int diskFlag) {
    uint8_t bytes[8];
    IdBytes(id, bytes);
    ttPut32(bytes + 4, length);
    return ttWrite(stream, bytes, 8, diskFlag) ? 1 : 0;
}

// Writes straight through the cursor, so 8 writable bytes must be there even when it is not
// advanced.
int TTBufWriteChunkHeader(uint8_t** cursor, uint32_t id, uint32_t length, int advance) {
    IdBytes(id, *cursor);
    ttPut32(*cursor + 4, length);
    if (advance) *cursor += 8;
    return 1;
}

// Goes from chunk to chunk starting at the current position, which must be the start of a chunk.
// On success the stream stands on the payload, or on the chunk's first byte with stepBack, and the
// header describes the match.
int TTSeekChunk(TTChunkHeader* header, void* stream, uint32_t id, int stepBack, int diskFlag) {
    while (!TTFileEof(stream, diskFlag)) {
        if (!TTReadChunkHeader(stream, header, diskFlag)) {
            TTPopReportMode();
            return 0;
        }
        if (header->id == id) {
            if (stepBack && !ttSeek(stream, -8, 1, diskFlag)) return 0;
            return 1;
        }
        // A length past 2 GB cannot be skipped forward with a 32-bit seek.
        if (header->length > 0x7FFFFFFFu) return 0;
        // The position is already behind the header, so moving by the length alone reaches the
        // next chunk: from a header at 0 with length 8, position 8 moves to 16.
        if (!ttSeek(stream, static_cast<int32_t>(header->length), 1, diskFlag)) return 0;
    }
    return 0;
}

// Steps 2-5 of a chunk search without the failure report; false on failure.
static bool FindQuiet(uint32_t* length, void* payload, void* stream, uint32_t id, int32_t count, int keep,
                      int diskFlag) {
    TTChunkHeader header{};
    if (!TTSeekChunk(&header, stream, id, 0, diskFlag)) return false;
    // This is the payload start; the chunk itself begins 8 bytes earlier, which the keep step
    // below uses.
    int32_t after = ttTell(stream, diskFlag);
    int32_t end = ttSize(stream, diskFlag);
    // A chunk shorter than the fields asked for, or longer than what is left
    // of the stream, is refused, not read past.
    if (after < 8 || end < after || count < 0 || static_cast<uint32_t>(count) > header.length ||
        header.length > static_cast<uint32_t>(end - after))
        return false;
    // A count of zero reads nothing, so the payload pointer may then be null.
    if (count && !ttRead(stream, payload, count, diskFlag)) return false;
    // With keep the stream ends on the chunk's first byte, ready to be read again. Otherwise it
    // stays behind the bytes read, which need not be the end of the chunk.
    if (keep && !ttSeek(stream, after - 8, 0, diskFlag)) return false;
    *length = header.length;
    return true;
}

// Returns the chunk length, with 0 for failure. Asking for at least one byte keeps the two apart,
// because a match then has a length of one or more.
uint32_t TTFindChunk(void* payload, void* stream, uint32_t id, int32_t count, int keep, int diskFlag) {
    int32_t start = ttTell(stream, diskFlag);
    if (start < 0) return 0;
    uint32_t length = 0;
    if (FindQuiet(&length, payload, stream, id, count, keep, diskFlag)) return length;
    if (TTGetReportMode())
        TTError("cannot get chunk header=[%c%c%c%c]\n", static_cast<char>(id >> 24), static_cast<char>(id >> 16),
                static_cast<char>(id >> 8), static_cast<char>(id));
    // A failed search has moved through the stream, so it goes back to let the caller look for
    // something else from the same place.
    ttSeek(stream, start, 0, diskFlag);
    return 0;
}

// Looks for either of two identifiers and tells through kind which one matched: 5 for the first, 8
// for the second. The typed readers take 8 to mean big-endian fields.
uint32_t TTFindPvrtChunk(void* payload, void* stream, uint32_t firstId, uint32_t secondId, int32_t count, int* kind,
                         int keep, int diskFlag) {
    int32_t start = ttTell(stream, diskFlag);
    if (start < 0) return 0;
    uint32_t length = 0;
    *kind = 5;
    if (FindQuiet(&length, payload, stream, firstId, count, keep, diskFlag)) return length;
    *kind = 8;
    // The second search begins at the start of the stream, not at the entry position, so it can
    // also find a chunk that lies before that position.
    if (ttSeek(stream, 0, 0, diskFlag) && FindQuiet(&length, payload, stream, secondId, count, keep, diskFlag))
        return length;
    if (TTGetReportMode())
        TTError(*kind == 5 ? "cannot get chunk header=[PVRT]\n" : "cannot get chunk header=[PVRT][GVRT]\n");
    // Returns to the entry position, which TTReadTextureHeader and TTReadPaletteHeader rely on
    // when they go on to a UVRT or UVPL search.
    ttSeek(stream, start, 0, diskFlag);
    return 0;
}

uint32_t TTFindUvrtChunk(void* payload, void* stream, uint32_t id, int32_t count, int* kind, int keep,
                         int diskFlag) {
    int32_t start = ttTell(stream, diskFlag);
    if (start < 0) return 0;
    uint32_t length = 0;
    *kind = 22;
    if (FindQuiet(&length, payload, stream, id, count, keep, diskFlag)) return length;
    if (TTGetReportMode()) TTError("cannot get chunk header=[UVRT]\n");
    ttSeek(stream, start, 0, diskFlag);
    return 0;
}

// Reads both words as little-endian and then swaps them if needed: bytes 00 00 00 05 give
// 0x05000000 at first and 5 after the swap.
static void DecodeIndex(TTIndexHeader* out, const uint8_t* p, bool bigEndian) {
    out->globalIndex = ttGet32(p);
    out->bankId = ttGet32(p + 4);
    if (bigEndian) {
        out->globalIndex = ttSwap32(out->globalIndex);
        out->bankId = ttSwap32(out->bankId);
    }
}

static void DecodeTexture(TTTextureHeader* out, const uint8_t* p, bool bigEndian) {
    out->type = ttGet32(p);
    out->width = ttGet16(p + 4);
    out->height = ttGet16(p + 6);
    if (bigEndian) {
        out->type = ttSwap32(out->type);
        out->width = ttSwap16(out->width);
        out->height = ttSwap16(out->height);
    }
}

static void DecodePalette(TTPaletteHeader* out, const uint8_t* p, bool bigEndian) {
    uint16_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = bigEndian ? ttSwap16(ttGet16(p + 2 * i)) : ttGet16(p + 2 * i);
    out->pixelFormat = v[0];
    out->bankId = v[1];
    out->start = v[2];
    out->entryCount = v[3];
}

uint32_t TTReadGbixHeader(TTIndexHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = TTFindChunk(p, stream, TT_ID_GBIX, 8, keep, diskFlag);
    if (length) DecodeIndex(out, p, false);
    return length;
}

// The kind set by the search also selects the byte order: GCIX gives 8 and big-endian fields, GBIX
// gives 5 and little-endian ones.
uint32_t TTReadGlobalIndex(TTIndexHeader* out, void* stream, int* kind, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = TTFindPvrtChunk(p, stream, TT_ID_GBIX, TT_ID_GCIX, 8, kind, keep, diskFlag);
    // The payload buffer has no initial value, so it is decoded only after a search that filled
    // it.
    if (length) DecodeIndex(out, p, *kind == 8);
    return length;
}

uint32_t TTReadPvrtHeader(TTTextureHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = TTFindChunk(p, stream, TT_ID_PVRT, 8, keep, diskFlag);
    if (length) DecodeTexture(out, p, false);
    return length;
}

// Tries PVRT, then GVRT, then UVRT, and returns the length of the first one found. The output is
// written only on success, but kind may have changed even when the result is 0.
uint32_t TTReadTextureHeader(TTTextureHeader* out, void* stream, int* kind, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = TTFindPvrtChunk(p, stream, TT_ID_PVRT, TT_ID_GVRT, 8, kind, keep, diskFlag);
    if (!length) length = TTFindUvrtChunk(p, stream, TT_ID_UVRT, 8, kind, keep, diskFlag);
    if (!length) return 0;
    DecodeTexture(out, p, *kind == 8);
    // PVRT is shared by several kinds that only the type tells apart, so 5 is refined to 7 or 9.
    // This has to follow the decoding, which supplies the type.
    if (*kind == 5) *kind = TTIsSvrType(out->type) ? 7 : TTIsXvrType(out->type) ? 9 : 5;
    return length;
}

// The kind stays at 5, 8 or 22 here, because a palette header holds no texture type to refine it
// with.
uint32_t TTReadPaletteHeader(TTPaletteHeader* out, void* stream, int* kind, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = TTFindPvrtChunk(p, stream, TT_ID_PVPL, TT_ID_GVPL, 8, kind, keep, diskFlag);
    if (!length) length = TTFindUvrtChunk(p, stream, TT_ID_UVPL, 8, kind, keep, diskFlag);
    if (length) DecodePalette(out, p, *kind == 8);
    return length;
}

uint32_t TTReadPvplHeader(TTPaletteHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = TTFindChunk(p, stream, TT_ID_PVPL, 8, keep, diskFlag);
    if (length) DecodePalette(out, p, false);
    return length;
}

uint32_t TTReadUvplHeader(TTPaletteHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = TTFindChunk(p, stream, TT_ID_UVPL, 8, keep, diskFlag);
    if (length) DecodePalette(out, p, false);
    return length;
}

// Uses the same rounding as BuildPalette, so the result is the full size of the built chunk,
// header and padding included: 32 data bytes give 48.
int32_t TTPvplChunkSize(int format, uint16_t count) { return (TTPaletteDataSize(format, count) + 23) & ~7; }
int32_t TTUvplChunkSize(int format, uint16_t count) { return (TTUvrPaletteDataSize(format, count) + 23) & ~7; }

// Always 16 bytes: the 8-byte header, whose length field is 8, and two little-endian words. The
// caller frees the block with TTFree.
uint8_t* TTBuildGbixChunk(int32_t* size, uint32_t globalIndex, uint32_t bankId) {
    auto* chunk = static_cast<uint8_t*>(TTMalloc(16));
    if (!chunk) return nullptr;
    uint8_t* cursor = chunk;
    TTBufWriteChunkHeader(&cursor, TT_ID_GBIX, 8, 1);
    TTBufWrite32(&cursor, globalIndex);
    TTBufWrite32(&cursor, bankId);
    *size = 16;
    return chunk;
}

// The unnamed last argument has no effect; the image data is copied into the new block either way,
// so the caller keeps its own buffer.
uint8_t* TTBuildPvrtChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength, const void* data,
                          int) {
    return BuildTexture(size, TT_ID_PVRT, type, width, height, dataLength, data, 0, nullptr);
}

uint8_t* TTBuildUvrtChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength, const void* data,
                          int) {
    return BuildTexture(size, TT_ID_UVRT, type, width, height, dataLength, data, 0, nullptr);
}

uint8_t* TTBuildPvrtBindChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                              const void* data, int, int paletteFormat, int entryCount, const void* palette) {
    // The type has the first say, so a wrong entryCount does no harm when the type itself fixes 16
    // or 256 entries.
    int count = BindEntryCount(type, entryCount);
    // Tested before the cast to uint16_t, which would turn -1 into 65535 and ask for a far larger
    // palette.
    if (count < 0 || count > 256) return nullptr;
    return BuildTexture(size, TT_ID_PVRT, type, width, height, dataLength, data,
                        TTPaletteDataSize(paletteFormat, static_cast<uint16_t>(count)), palette);
}

uint8_t* TTBuildUvrtBindChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                              const void* data, int, int paletteFormat, int entryCount, const void* palette) {
    int count = BindEntryCount(type, entryCount);
    if (count < 0 || count > 256) return nullptr;
    return BuildTexture(size, TT_ID_UVRT, type, width, height, dataLength, data,
                        TTUvrPaletteDataSize(paletteFormat, static_cast<uint16_t>(count)), palette);
}

uint8_t* TTBuildPvplChunk(int32_t* size, int format, int bankId, int start, int entryCount, const void* entries) {
    // The same range as for bound palettes; a null result here makes TTWritePvplFile return 0
    // without writing.
    if (entryCount < 0 || entryCount > 256) return nullptr;
    return BuildPalette(size, TT_ID_PVPL, TTPaletteDataSize(format, static_cast<uint16_t>(entryCount)), format,
                        bankId, start, entryCount, entries);
}

uint8_t* TTBuildUvplChunk(int32_t* size, int format, int bankId, int start, int entryCount, const void* entries) {
    if (entryCount < 0 || entryCount > 256) return nullptr;
    return BuildPalette(size, TT_ID_UVPL, TTUvrPaletteDataSize(format, static_cast<uint16_t>(entryCount)), format,
                        bankId, start, entryCount, entries);
}

// Returns 1 when the file was written and 0 otherwise. The builder's block goes straight to
// WriteContainer, which also handles a failed build, so nothing is left to free here.
int TTWritePvrFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data, int copy) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvrtChunk(&size, type, width, height, dataLength, data, copy);
    return WriteContainer(path, globalIndex, bankId, chunk, size);
}

// Produces a single texture chunk with the palette between the fields and the image data, not a
// separate palette chunk.
int TTWritePvrBindFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                       int32_t dataLength, const void* data, int copy, int paletteFormat, int entryCount,
                       const void* palette) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvrtBindChunk(&size, type, width, height, dataLength, data, copy, paletteFormat,
                                          entryCount, palette);
    return WriteContainer(path, globalIndex, bankId, chunk, size);
}

int TTWriteUvrFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data, int copy) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtChunk(&size, type, width, height, dataLength, data, copy);
    return WriteContainer(path, globalIndex, bankId, chunk, size);
}

int TTWriteUvrBindFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                       int32_t dataLength, const void* data, int copy, int paletteFormat, int entryCount,
                       const void* palette) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtBindChunk(&size, type, width, height, dataLength, data, copy, paletteFormat,
                                          entryCount, palette);
    return WriteContainer(path, globalIndex, bankId, chunk, size);
}

int TTWriteUvplFile(const char* path, int format, int bankId, int start, int entryCount, const void* entries) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvplChunk(&size, format, bankId, start, entryCount, entries);
    // Palette files pass -1 and so carry no index chunk; the bank number stored in the file is the
    // one inside the palette fields.
    return WriteContainer(path, -1, 0, chunk, size);
}

int TTWritePvplFile(const char* path, int format, int bankId, int start, int entryCount, const void* entries) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvplChunk(&size, format, bankId, start, entryCount, entries);
    return WriteContainer(path, -1, 0, chunk, size);
}

}  // extern "C"
