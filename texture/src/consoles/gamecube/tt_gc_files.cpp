// GameCube container files (.gvr, .gvp), their C-source texts and the
// readers of the "GCIX", "GVRT" and "GVPL" headers.
#include <cstdio>
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

const char* Text(const char* s) { return s ? s : ""; }

// The index chunk unless the global index is -1, then the texture chunk; takes the chunk.
int WriteFile(const char* path, int32_t globalIndex, uint32_t secondWord, uint8_t* texture, int32_t textureSize) {
    // Builders return null on bad arguments or lack of memory; testing that here spares the
    // callers a check of their own.
    if (!texture) return 0;
    uint8_t* index = nullptr;
    int32_t indexSize = 0;
    // Only -1 leaves the index chunk out; a global index of 0 is written like any other. The
    // texture chunk belongs to this function by now, so it is freed on this early exit too.
    if (globalIndex != -1 && !(index = TTBuildGcixChunk(&indexSize, static_cast<uint32_t>(globalIndex), secondWord))) {
        TTFree(texture);
        return 0;
    }
    // The index has to come first in the file. Without one, this part is a null pointer with
    // length 0.
    TTBytes parts[2] = {{index, indexSize}, {texture, textureSize}};
    int result = ttWriteWholeFile(path, parts, 2);
    TTFree(index);
    TTFree(texture);
    // Callers get 1 for success and 0 for failure, the reverse of the library's result codes,
    // where TT_OK is zero.
    return result == TT_OK ? 1 : 0;
}

int WriteText(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width, int height,
              uint8_t* texture, int32_t textureSize) {
    if (!texture) return 0;
    uint8_t* index = nullptr;
    int32_t indexSize = 0;
    if (globalIndex != -1 && !(index = TTBuildGcixChunk(&indexSize, static_cast<uint32_t>(globalIndex), secondWord))) {
        TTFree(texture);
        return 0;
    }
    // The array size in the header counts both chunks, because the text holds them as one run of
    // bytes.
    int32_t headerLength = 0;
    char* header = TTMakeGcTextureSourceHeader(&headerLength, indexSize + textureSize, globalIndex, secondWord, type,
                                               width, height);
    return ttWriteSourceText(path, header, headerLength, index, indexSize, texture, textureSize);
}

// Asks for the first 8 bytes of the chunk with the given id. A zero result means the buffer can't
// be used, so each reader tests it before decoding.
uint32_t ReadHeader(uint8_t p[8], uint32_t id, void* stream, int keep, int diskFlag) {
    return TTFindChunk(p, stream, id, 8, keep, diskFlag);
}

uint32_t Big32(const uint8_t* p) { return ttSwap32(ttGet32(p)); }
uint16_t Big16(const uint8_t* p) { return ttSwap16(ttGet16(p)); }

}  // namespace

extern "C" {

// Returns the length from the chunk search. If it is zero, out keeps its old contents, so callers
// must test the result first. The second word of the chunk ends up in bankId.
uint32_t TTReadGcixHeader(TTIndexHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = ReadHeader(p, TT_ID_GCIX, stream, keep, diskFlag);
    if (length) out->globalIndex = Big32(p), out->bankId = Big32(p + 4);
    return length;
}

// Reads the fields in the order Texture writes them: a 32-bit type, then 16-bit width and height.
// Any palette and the texels come after these 8 bytes.
uint32_t TTReadGvrtHeader(TTTextureHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = ReadHeader(p, TT_ID_GVRT, stream, keep, diskFlag);
    if (length) out->type = Big32(p), out->width = Big16(p + 4), out->height = Big16(p + 6);
    return length;
}

uint32_t TTReadGvplHeader(TTPaletteHeader* out, void* stream, int keep, int diskFlag) {
    uint8_t p[8];
    uint32_t length = ReadHeader(p, TT_ID_GVPL, stream, keep, diskFlag);
    if (length) {
        // The format arrives as stored, so a palette built with format 5 reads back as 2.
        out->pixelFormat = Big16(p), out->bankId = Big16(p + 2);
        out->start = Big16(p + 4), out->entryCount = Big16(p + 6);
    }
    return length;
}

// The chunk passes straight to WriteFile, which handles a null one and frees it otherwise. The
// same holds for the bind and palette writers below.
int TTWriteGvrFile(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildGvrtChunk(&size, type, width, height, dataLength, data);
    return WriteFile(path, globalIndex, secondWord, chunk, size);
}

int TTWriteGvrBindFile(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width,
                       int height, int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                       const void* palette) {
    int32_t size = 0;
    uint8_t* chunk =
        TTBuildGvrtBindChunk(&size, type, width, height, dataLength, data, paletteFormat, entryCount, palette);
    return WriteFile(path, globalIndex, secondWord, chunk, size);
}

int TTWriteGvplFile(const char* path, int format, int bankId, int start, int entryCount, const void* entries) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildGvplChunk(&size, format, bankId, start, entryCount, entries);
    // A palette file has no index chunk, hence the -1; the second word is then ignored.
    return WriteFile(path, -1, 0, chunk, size);
}

char* TTMakeGcTextureSourceHeader(int32_t* length, int32_t arraySize, int32_t globalIndex, uint32_t bankId,
                                  uint32_t type, int width, int height) {
    char info[256];
    // snprintf cuts the line off at the buffer's size instead of overrunning it. An absent global
    // index prints as 0xffffffff, and a type without a name leaves an empty string.
    snprintf(info, sizeof info, "%dx%d GID(0x%08x) BANKID(0x%04x) %s %s", width, height,
             static_cast<uint32_t>(globalIndex), bankId, Text(TTGetGcTypeName(type)), Text(TTGetGcFormatName(type)));
    // The array is named after the output path in the working settings, not after the path being
    // written, so that setting must be in place before the text writers run.
    return ttMakeSourceHeader(length, info, ttSymbolOf(TTGetWorkingSettings()->outputPath).c_str(), arraySize,
                              kTTAlignGc);
}

char* TTMakeGcPaletteSourceHeader(int32_t* length, int32_t arraySize, int format, int bankId, int entryCount) {
    char info[256];
    snprintf(info, sizeof info, "PALETTE(%d) BANKID(0x%04x) %s", entryCount, bankId,
             Text(TTGetGcFormatName(static_cast<uint32_t>(format))));
    // Palettes take their symbol from a separate setting, so a texture and its palette can have
    // different array names.
    return ttMakeSourceHeader(length, info, ttSymbolOf(TTGetWorkingSettings()->paletteOutputPath).c_str(), arraySize,
                              kTTAlignGc);
}

int TTWriteGvrText(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildGvrtChunk(&size, type, width, height, dataLength, data);
    return WriteText(path, globalIndex, secondWord, type, width, height, chunk, size);
}

int TTWriteGvrBindText(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width,
                       int height, int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                       const void* palette) {
    int32_t size = 0;
    uint8_t* chunk =
        TTBuildGvrtBindChunk(&size, type, width, height, dataLength, data, paletteFormat, entryCount, palette);
    return WriteText(path, globalIndex, secondWord, type, width, height, chunk, size);
}

int TTWriteGvplText(const char* path, int format, int bankId, int start, int entryCount, const void* entries) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildGvplChunk(&size, format, bankId, start, entryCount, entries);
    // This writer bypasses WriteText, so it has to test for a failed build itself before the
    // header is made.
    if (!chunk) return 0;
    int32_t headerLength = 0;
    char* header = TTMakeGcPaletteSourceHeader(&headerLength, size, format, bankId, entryCount);
    // The palette chunk takes the first data slot, where textures put their index, and the second
    // slot stays empty.
    return ttWriteSourceText(path, header, headerLength, chunk, size, nullptr, 0);
}

}  // extern "C"
