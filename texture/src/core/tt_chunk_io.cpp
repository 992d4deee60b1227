// Chunk headers at a buffer cursor, chunks at the stream position, alpha
// tests of containers and big-endian numbers on files, memory files and cursors.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Decodes chunks from three sources: a cursor in memory, the current position of a stream, and a
// whole image held as bytes. A chunk starts with a four-byte identifier, most significant byte
// first, and a little-endian length; index, texture and palette chunks then carry eight bytes of
// fields, big-endian in the GCIX, GVRT and GVPL kinds. Cursor readers match the identifier, decode
// the fields and advance if asked, but know no buffer end, so the caller must guarantee the bytes.
// The big-endian number helpers rest on the file, memory and cursor primitives.
uint32_t IdAt(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// The flag describes the payload fields only; the chunk length stays little-endian even for
// big-endian kinds.
void IndexFrom(TTIndexHeader* out, const uint8_t* p, bool big) {
    out->globalIndex = big ? ttSwap32(ttGet32(p)) : ttGet32(p);
    out->bankId = big ? ttSwap32(ttGet32(p + 4)) : ttGet32(p + 4);
}

void TextureFrom(TTTextureHeader* out, const uint8_t* p, bool big) {
    out->type = big ? ttSwap32(ttGet32(p)) : ttGet32(p);
    out->width = big ? ttSwap16(ttGet16(p + 4)) : ttGet16(p + 4);
    out->height = big ? ttSwap16(ttGet16(p + 6)) : ttGet16(p + 6);
}

void PaletteFrom(TTPaletteHeader* out, const uint8_t* p, bool big) {
    uint16_t f[4];
    for (int i = 0; i < 4; ++i) f[i] = big ? ttSwap16(ttGet16(p + 2 * i)) : ttGet16(p + 2 * i);
    out->pixelFormat = f[0];
    out->bankId = f[1];
    out->start = f[2];
    out->entryCount = f[3];
}

// The chunk at the cursor when it has the identifier: 16 bytes are read.
const uint8_t* Matching(uint8_t** cursor, uint32_t id) {
    if (!cursor || !*cursor) return nullptr;
    return IdAt(*cursor) == id ? *cursor : nullptr;
}

// Steps over 16 bytes, the 8-byte header and the 8 bytes of fields, which leaves the cursor on the
// data that follows. The returned length still counts those fields, so a length of 40 means 32
// bytes remain.
uint32_t Finish(uint8_t** cursor, const uint8_t* chunk, int advance) {
    if (advance) *cursor += 16;
    return ttGet32(chunk + 4);
}

// Finds the chunk from the current position onward and compares the first payload byte, the low
// byte of the texture type, with the list. The answer has three values: 1, 0, or
// TT_ERR_UNSUPPORTED when there is no stream or no such chunk.
int HasAlpha(FILE* stream, uint32_t id, std::initializer_list<int> formats) {
    uint8_t payload[8];
    // With keep at 0 a successful search leaves the stream behind the eight payload bytes, not
    // where it started.
    if (!stream || !TTFindChunk(payload, stream, id, 8, 0, 1)) return TT_ERR_UNSUPPORTED;
    int format = payload[0];
    for (int f : formats)
        if (f == format) return 1;
    return 0;
}

}  // namespace

extern "C" {

// Returns 0 for a different identifier and then leaves both the output and the cursor untouched,
// so a caller can try the next kind at the same place.
uint32_t TTBufReadGbixHeader(TTIndexHeader* out, uint8_t** cursor, int advance) {
    const uint8_t* c = Matching(cursor, TT_ID_GBIX);
    if (!c) return 0;
    IndexFrom(out, c + 8, false);
    return Finish(cursor, c, advance);
}

uint32_t TTBufReadGcixHeader(TTIndexHeader* out, uint8_t** cursor, int advance) {
    const uint8_t* c = Matching(cursor, TT_ID_GCIX);
    if (!c) return 0;
    IndexFrom(out, c + 8, true);
    return Finish(cursor, c, advance);
}

uint32_t TTBufReadPvrtHeader(TTTextureHeader* out, uint8_t** cursor, int advance) {
    const uint8_t* c = Matching(cursor, TT_ID_PVRT);
    if (!c) return 0;
    TextureFrom(out, c + 8, false);
    return Finish(cursor, c, advance);
}

uint32_t TTBufReadUvrtHeader(TTTextureHeader* out, uint8_t** cursor, int advance) {
    const uint8_t* c = Matching(cursor, TT_ID_UVRT);
    if (!c) return 0;
    TextureFrom(out, c + 8, false);
    return Finish(cursor, c, advance);
}

uint32_t TTBufReadGvrtHeader(TTTextureHeader* out, uint8_t** cursor, int advance) {
    const uint8_t* c = Matching(cursor, TT_ID_GVRT);
    if (!c) return 0;
    TextureFrom(out, c + 8, true);
    return Finish(cursor, c, advance);
}

uint32_t TTBufReadPvplHeader(TTPaletteHeader* out, uint8_t** cursor, int advance) {
    const uint8_t* c = Matching(cursor, TT_ID_PVPL);
    if (!c) return 0;
    PaletteFrom(out, c + 8, false);
    return Finish(cursor, c, advance);
}

uint32_t TTBufReadGvplHeader(TTPaletteHeader* out, uint8_t** cursor, int advance) {
    const uint8_t* c = Matching(cursor, TT_ID_GVPL);
    if (!c) return 0;
    PaletteFrom(out, c + 8, true);
    return Finish(cursor, c, advance);
}

// The identifier picks the one reader, so a matched chunk of length 0 (which
// has already moved the cursor) is never read again by the next reader.
uint32_t TTBufReadTextureHeader(TTTextureHeader* out, int* kind, uint8_t** cursor, int advance) {
    if (!cursor || !*cursor) return 0;
    switch (IdAt(*cursor)) {
        case TT_ID_GVRT:
            if (kind) *kind = 8;
            return TTBufReadGvrtHeader(out, cursor, advance);
        case TT_ID_PVRT: {
            uint32_t length = TTBufReadPvrtHeader(out, cursor, advance);
            // Worked out after the read because it depends on the decoded type: 7 or 9 when the
            // type tests say so, otherwise 5. The identifier has already matched, so the type has
            // been filled in.
            if (kind) *kind = TTIsSvrType(out->type) ? 7 : TTIsXvrType(out->type) ? 9 : 5;
            return length;
        }
        case TT_ID_UVRT:
            if (kind) *kind = 22;
            return TTBufReadUvrtHeader(out, cursor, advance);
        // An unknown identifier changes neither the cursor nor the kind.
        default: return 0;
    }
}

uint32_t TTBufReadPaletteHeader(TTPaletteHeader* out, int* kind, uint8_t** cursor, int advance) {
    if (!cursor || !*cursor) return 0;
    switch (IdAt(*cursor)) {
        case TT_ID_GVPL:
            if (kind) *kind = 8;
            return TTBufReadGvplHeader(out, cursor, advance);
        case TT_ID_PVPL:
            if (kind) *kind = 5;
            return TTBufReadPvplHeader(out, cursor, advance);
        case TT_ID_UVPL: {
            const uint8_t* c = *cursor;
            // Decoded in place with the same steps as the other palette readers; its fields are
            // little-endian.
            PaletteFrom(out, c + 8, false);
            if (kind) *kind = 22;
            return Finish(cursor, c, advance);
        }
        default: return 0;
    }
}

// Accepts the chunk only if it stands exactly at the stream position and does not search ahead. On
// success the stream is left after the eight payload bytes.
static int ReadIndexHere(TTIndexHeader* out, void* stream, uint32_t id, bool big, int diskFlag) {
    int32_t start = ttTell(stream, diskFlag);
    TTChunkHeader header{};
    uint8_t payload[8];
    if (start >= 0 && TTReadChunkHeader(stream, &header, diskFlag) && header.id == id &&
        ttRead(stream, payload, 8, diskFlag)) {
        IndexFrom(out, payload, big);
        return 1;
    }
    // Every failure after a valid start goes back there, so an optional index chunk can be probed
    // for and something else read instead.
    if (start >= 0) ttSeek(stream, start, 0, diskFlag);
    return 0;
}

int TTReadGbixHere(TTIndexHeader* out, void* stream, int diskFlag) {
    return ReadIndexHere(out, stream, TT_ID_GBIX, false, diskFlag);
}

int TTReadGcixHere(TTIndexHeader* out, void* stream, int diskFlag) {
    return ReadIndexHere(out, stream, TT_ID_GCIX, true, diskFlag);
}

uint32_t TTReadUvrtHeader(TTTextureHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t payload[8];
    uint32_t length = TTFindChunk(payload, stream, TT_ID_UVRT, 8, keep, diskFlag);
    if (length) TextureFrom(out, payload, false);
    return length;
}

// The length is checked against what is left of the stream before anything
// is allocated, so a forged length cannot ask for more memory than the file.
int TTReadWholeChunk(void* stream, uint8_t** block, uint32_t* length, int diskFlag) {
    // A failure through this helper closes the stream, so after code 5 the caller must neither use
    // it nor close it again.
    auto fail = [&](int code) {
        if (diskFlag)
            TTFileClose(static_cast<FILE*>(stream));
        else
            TTMemClose(static_cast<TTMemFile*>(stream));
        return code;
    };
    *block = nullptr;
    uint8_t word[4];
    // The stream must stand on the length word, just behind an identifier that has already been
    // read.
    if (!ttRead(stream, word, 4, diskFlag)) return fail(5);
    uint32_t payload = ttGet32(word);
    int32_t here = ttTell(stream, diskFlag), size = ttSize(stream, diskFlag);
    // At least 8 bytes must lie behind the position for the step back below. With the position at
    // 24 and a size of 124, a payload of up to 100 is accepted. Together the tests keep payload +
    // 8 no larger than the stream size, so the int32_t casts below hold.
    if (here < 8 || size < here || payload > static_cast<uint32_t>(size - here)) return fail(5);
    // Goes back over identifier and length so that the block contains the whole chunk, header
    // included.
    if (!ttSeek(stream, -8, 1, diskFlag)) return fail(5);
    auto* chunk = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(payload + 8)));
    if (!chunk) return 1;
    if (!ttRead(stream, chunk, static_cast<int32_t>(payload + 8), diskFlag)) {
        TTFree(chunk);
        return fail(5);
    }
    *block = chunk;
    // Counts the payload alone; the block is 8 bytes longer. The caller releases the block with
    // TTFree.
    if (length) *length = payload;
    return 0;
}

// Reads a zero-terminated text of at most size bytes, terminator included. On success the caller
// owns the copy; with a null text pointer the text is only skipped.
int TTReadTextHere(FILE* stream, char** text, int32_t size) {
    if (text) *text = nullptr;
    if (!stream || size <= 0) return 0;
    auto* buffer = static_cast<char*>(TTMalloc(size));
    if (!buffer) return 0;
    size_t got = fread(buffer, 1, static_cast<size_t>(size), stream);
    // Searches just the bytes that were read. The rest of the buffer is zero from the allocator
    // and would pass for a terminator if the file ended early.
    const char* end = static_cast<const char*>(memchr(buffer, '\0', got));
    int result = 0;
    if (end) {
        char* copy = TTStrDup(buffer);
        if (copy) {
            if (text)
                *text = copy;
            else
                TTFree(copy);
            // Gives back what was read beyond the terminator: for "abc" in a 16-byte read the move
            // is 4 - 16 = -12, leaving the stream on the byte after the zero.
            fseek(stream, static_cast<long>(end - buffer + 1) - static_cast<long>(got), SEEK_CUR);
            result = 1;
        }
    }
    // With no terminator, or no memory for the copy, the stream returns to where it was.
    if (!result) fseek(stream, -static_cast<long>(got), SEEK_CUR);
    TTFree(buffer);
    return result;
}

int TTCopyChunkHeader(TTChunkHeader* destination, const TTChunkHeader* source) {
    *destination = *source;
    return 1;
}

// Reverses only the identifier, so 0x47424958 becomes 0x58494247, and copies the length as it is.
int TTCopyChunkHeaderSwapped(TTChunkHeader* destination, const TTChunkHeader* source) {
    destination->id = ttSwap32(source->id);
    destination->length = source->length;
    return 1;
}

// The list holds low bytes of the type. It belongs to this container kind: the next function looks
// for the same PVRT identifier with a different list, so the caller must know which kind it has.
int TTPvrFileHasAlpha(FILE* stream) { return HasAlpha(stream, TT_ID_PVRT, {0, 2, 6, 8, 9}); }
int TTXvrFileHasAlpha(FILE* stream) {
    return HasAlpha(stream, TT_ID_PVRT, {1, 2, 4, 6, 10, 11, 15, 16, 17, 19, 20, 21, 23, 24});
}
int TTUvrFileHasAlpha(FILE* stream) { return HasAlpha(stream, TT_ID_UVRT, {0, 2, 3, 10, 11, 12, 26, 27, 28}); }

// Joins the bytes by shifting, so 12 34 gives 0x1234 on any host. If the read fails, the value is
// left unchanged.
int TTFileReadBE16(FILE* stream, uint16_t* value) {
    uint8_t b[2];
    if (!TTFileRead(stream, b, 2)) return 0;
    *value = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return 1;
}

int TTFileReadBE32(FILE* stream, uint32_t* value) {
    uint8_t b[4];
    if (!TTFileRead(stream, b, 4)) return 0;
    *value = IdAt(b);
    return 1;
}

int TTFileWriteBE16(FILE* stream, uint32_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return TTFileWrite(stream, b, 2);
}

int TTFileWriteBE32(FILE* stream, uint32_t value) {
    uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return TTFileWrite(stream, b, 4);
}

// A failed read leaves the value alone, but the cursor may still have moved: with one byte left,
// TTMemRead consumes it before failing.
int TTMemReadBE16(TTMemFile* handle, uint16_t* value) {
    uint8_t b[2];
    if (!TTMemRead(handle, b, 2)) return 0;
    *value = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return 1;
}

int TTMemReadBE32(TTMemFile* handle, uint32_t* value) {
    uint8_t b[4];
    if (!TTMemRead(handle, b, 4)) return 0;
    *value = IdAt(b);
    return 1;
}

int TTMemWriteBE16(TTMemFile* handle, uint32_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return TTMemWrite(handle, b, 2);
}

int TTMemWriteBE32(TTMemFile* handle, uint32_t value) {
    uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return TTMemWrite(handle, b, 4);
}

// Has no end to check against and so returns 1 without fail; the caller must know that two bytes
// are there.
int TTBufReadBE16(uint8_t** cursor, uint16_t* value) {
    uint8_t b[2];
    TTBufRead(cursor, b, 2, 1);
    *value = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return 1;
}

int TTBufReadBE32(uint8_t** cursor, uint32_t* value) {
    uint8_t b[4];
    TTBufRead(cursor, b, 4, 1);
    *value = IdAt(b);
    return 1;
}

int TTBufWriteBE16(uint8_t** cursor, uint32_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return TTBufWrite(cursor, b, 2, 1);
}

int TTBufWriteBE32(uint8_t** cursor, uint32_t value) {
    uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return TTBufWrite(cursor, b, 4, 1);
}

int TTWriteUvrSourceFile(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width,
                         int height, int32_t dataLength, const void* data, int swap, int paletteFormat,
                         int entryCount, const void* palette) {
    return TTWriteUvrBindText(path, globalIndex, secondWord, type, width, height, dataLength, data, swap,
                              paletteFormat, entryCount, palette);
}

}  // extern "C"

// Walks the chunks from the start of the image. The payload pointer points into the image and
// lives only as long as it does. When the result is false, neither output is written.
bool ttFindChunkBytes(const uint8_t* image, int64_t size, uint32_t id, const uint8_t** payload, uint32_t* length) {
    int64_t at = 0;
    // Goes on only while a complete 8-byte header fits; a null image ends the search at once.
    while (image && at + 8 <= size) {
        uint32_t chunk = IdAt(image + at), n = ttGet32(image + at + 4);
        // A length beyond the remaining bytes ends the whole search, since the place of the next
        // header can no longer be known. This is tested before the identifier, so a truncated
        // match is refused too.
        if (n > static_cast<uint64_t>(size - at - 8)) return false;
        if (chunk == id) {
            *payload = image + at + 8;
            *length = n;
            return true;
        }
        // Chunks follow each other without padding: one at 0 with length 8 puts the next at 16. A
        // length of zero still advances by 8, so the loop ends.
        at += 8 + static_cast<int64_t>(n);
    }
    return false;
}
