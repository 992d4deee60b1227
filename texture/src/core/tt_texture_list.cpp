// The in-memory texture entry list and its size codes.
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

TTTextureList gList;

int Code(int size, int other) {
    for (int n = 1; n <= 6; ++n)
        if (size == (4 << n)) return n;
    return other;
}

// A failed add frees everything and leaves the flag for later adds to see.
int Fail(uint8_t flag, int result) {
    TTFreeTextureList();
    gList.errorFlag = flag;
    return result;
}

bool NameFromInput(TTTextureEntry* entry) {
    char cwd[TT_FULL_PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    std::string dir = cwd;
    if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
    std::string input = ttNativePath(TTGetWorkingSettings()->inputPath);
    // A path that does not start like the folder is taken to lie below it.
    std::string name = !input.empty() && input[0] == dir[0] ? input : dir + input;
    entry->name = TTStrDup(name.c_str());
    if (!entry->name) return false;
    entry->nameLength = static_cast<int32_t>(name.size() + 1);
    return true;
}

// GameCube entries carry a big-endian "GCIX" header and the 512-aware size code.
int Add(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height, bool withName, uint8_t* chunk,
        int32_t chunkSize, bool gc = false) {
    if (gList.errorFlag) {
        TTFree(chunk);
        return TT_ERR_LAST;
    }
    if (!chunk) return Fail(TT_LIST_NO_MEMORY, TT_ERR_MEMORY);
    auto* entry = static_cast<TTTextureEntry*>(TTMalloc(sizeof(TTTextureEntry)));
    if (!entry) {
        TTFree(chunk);
        return Fail(TT_LIST_NO_MEMORY, TT_ERR_MEMORY);
    }
    entry->type = static_cast<uint16_t>(type);
    entry->globalIndex = globalIndex;
    entry->sizeCode =
        static_cast<uint16_t>(withName && !gc ? TTGetSizeCode(width, height) : TTGetSizeCode512(width, height));
    if (gList.tail)
        gList.tail->next = entry;
    else
        gList.head = entry;
    gList.tail = entry;
    if (withName && !NameFromInput(entry)) {
        TTFree(chunk);
        return Fail(TT_LIST_NO_PATH, TT_LIST_NO_PATH);
    }
    if (!withName && globalIndex != -1) {
        int32_t indexSize = 0;
        uint8_t* index = gc ? TTBuildGcixChunk(&indexSize, static_cast<uint32_t>(globalIndex), bankId)
                            : TTBuildGbixChunk(&indexSize, static_cast<uint32_t>(globalIndex), bankId);
        auto* joined = index ? static_cast<uint8_t*>(TTMalloc(indexSize + chunkSize)) : nullptr;
        if (!joined) {
            TTFree(index);
            TTFree(chunk);
            return Fail(TT_LIST_NO_MEMORY, TT_ERR_MEMORY);
        }
        memcpy(joined, index, static_cast<size_t>(indexSize));
        memcpy(joined + indexSize, chunk, static_cast<size_t>(chunkSize));
        TTFree(index);
        TTFree(chunk);
        chunk = joined;
        chunkSize += indexSize;
    }
    entry->data = chunk;
    entry->dataSize = chunkSize;
    ++gList.count;
    return TT_OK;
}

int AddPalette(int format, int bankId, int start, int entryCount, const void* entries, bool gc = false,
               bool pvpl = false) {
    if (gList.errorFlag || !gList.tail || gList.tail->paletteData) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = gc     ? TTBuildGvplChunk(&size, format, bankId, start, entryCount, entries)
                     : pvpl ? TTBuildPvplChunk(&size, format, bankId, start, entryCount, entries)
                            : TTBuildUvplChunk(&size, format, bankId, start, entryCount, entries);
    if (!chunk) return TT_ERR_LAST;
    gList.tail->paletteData = chunk;
    gList.tail->paletteSize = size;
    return TT_OK;
}

}  // namespace

extern "C" {

int TTGetSizeCode(int width, int height) { return Code(width, 7) | Code(height, 7) << 4; }

int TTGetSizeCode512(int width, int height) {
    int w = width == 512 ? 7 : Code(width, 8), h = height == 512 ? 7 : Code(height, 8);
    return w | h << 4;
}

const TTTextureList* TTGetTextureList(void) { return &gList; }

void TTFreeTextureList(void) {
    for (TTTextureEntry* e = gList.head; e;) {
        TTTextureEntry* next = e->next;
        TTFree(e->name);
        TTFree(e->data);
        TTFree(e->paletteData);
        TTFree(e);
        e = next;
    }
    for (TTBufferCell* c = gList.cells; c;) {
        TTBufferCell* next = c->next;
        TTFree(c->buffer);
        TTFree(c);
        c = next;
    }
    gList = TTTextureList{};
}

int TTAddTextureEntry(const void* data, int width, int height, int32_t dataLength, uint32_t type, int) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvrtChunk(&size, type, width, height, dataLength, data, 1);
    TTConvertSettings* W = TTGetWorkingSettings();
    return Add(type, W->globalIndex, static_cast<uint32_t>(W->globalIndexWord2), width, height, false, chunk, size);
}

int TTAddPvrListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength,
                      const void* data) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvrtChunk(&size, type, width, height, dataLength, data, 1);
    return Add(type, globalIndex, 0, width, height, true, chunk, size);
}

int TTAddPvrDataListEntry(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                          int32_t dataLength, const void* data) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvrtChunk(&size, type, width, height, dataLength, data, 1);
    return Add(type, globalIndex, bankId, width, height, false, chunk, size);
}

int TTAddPvrBindListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength,
                          const void* data, int paletteFormat, int entryCount, const void* palette, int withName) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk =
        TTBuildPvrtBindChunk(&size, type, width, height, dataLength, data, 1, paletteFormat, entryCount, palette);
    return Add(type, globalIndex, 0, width, height, withName != 0, chunk, size);
}

int TTAddPvrPaletteEntry(int format, int bankId, int start, int entryCount, const void* entries) {
    return AddPalette(format, bankId, start, entryCount, entries, false, true);
}

int TTAddPspListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength,
                      const void* data) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtChunk(&size, type, width, height, dataLength, data, 1);
    return Add(type, globalIndex, 0, width, height, true, chunk, size);
}

int TTAddPspDataListEntry(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                          int32_t dataLength, const void* data) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtChunk(&size, type, width, height, dataLength, data, 1);
    return Add(type, globalIndex, bankId, width, height, false, chunk, size);
}

int TTAddPspListEntry2(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength,
                       const void* data, int paletteFormat, int entryCount, const void* palette) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtBindChunk(&size, type, width, height, dataLength, data, 1, paletteFormat, entryCount,
                                          palette);
    return Add(type, globalIndex, 0, width, height, true, chunk, size);
}

int TTAddPspDataListEntry2(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                           int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                           const void* palette) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtBindChunk(&size, type, width, height, dataLength, data, 1, paletteFormat, entryCount,
                                          palette);
    return Add(type, globalIndex, bankId, width, height, false, chunk, size);
}

int TTAddPspPaletteEntry(int format, int bankId, int start, int entryCount, const void* entries) {
    return AddPalette(format, bankId, start, entryCount, entries);
}

int TTAddPspDataPaletteEntry(int format, int bankId, int start, int entryCount, const void* entries) {
    return AddPalette(format, bankId, start, entryCount, entries);
}

int TTAddGcListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength, const void* data) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildGvrtChunk(&size, type, width, height, dataLength, data);
    return Add(type, globalIndex, 0, width, height, true, chunk, size, true);
}

int TTAddGcDataListEntry(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                         int32_t dataLength, const void* data) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk = TTBuildGvrtChunk(&size, type, width, height, dataLength, data);
    return Add(type, globalIndex, bankId, width, height, false, chunk, size, true);
}

int TTAddGcListEntry2(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength, const void* data,
                      int paletteFormat, int entryCount, const void* palette) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk =
        TTBuildGvrtBindChunk(&size, type, width, height, dataLength, data, paletteFormat, entryCount, palette);
    return Add(type, globalIndex, 0, width, height, true, chunk, size, true);
}

int TTAddGcDataListEntry2(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                          int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                          const void* palette) {
    if (gList.errorFlag) return TT_ERR_LAST;
    int32_t size = 0;
    uint8_t* chunk =
        TTBuildGvrtBindChunk(&size, type, width, height, dataLength, data, paletteFormat, entryCount, palette);
    return Add(type, globalIndex, bankId, width, height, false, chunk, size, true);
}

int TTAddGcPaletteEntry(uint32_t type, int32_t globalIndex, int bankId, int width, int height, int32_t dataLength,
                        const void* data, int paletteFormat, int start, int entryCount, const void* entries) {
    // The bank rides in the top 6 bits of the global index.
    auto tagged = static_cast<int32_t>((static_cast<uint32_t>(globalIndex) & 0x03FFFFFFu) |
                                       (static_cast<uint32_t>(bankId) & 63u) << 26);
    int result = TTAddGcListEntry(type, tagged, width, height, dataLength, data);
    return result ? result : AddPalette(paletteFormat, bankId, start, entryCount, entries, true);
}

int TTAddGcDataPaletteEntry(uint32_t type, int32_t globalIndex, int bankId, int width, int height,
                            int32_t dataLength, const void* data, int paletteFormat, int start, int entryCount,
                            const void* entries) {
    int result = TTAddGcDataListEntry(type, globalIndex, static_cast<uint32_t>(bankId), width, height, dataLength,
                                      data);
    return result ? result : AddPalette(paletteFormat, bankId, start, entryCount, entries, true);
}

}  // extern "C"
