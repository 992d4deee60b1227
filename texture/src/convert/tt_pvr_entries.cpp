// The PVR_ entry points of the container I/O layer: file information,
// allocators and level setters, palette files and one entry per texel layout.
#include <cstring>
#include <vector>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Bits hi..lo of v, widened to 8 bits when asked (a lone alpha bit to 255).
uint8_t Field(uint32_t v, int hi, int lo, int expand) {
    // Both bit positions are inclusive, so 15..11 is 5 bits wide. The layouts below ask for at
    // most 8 bits, which keeps the mask shift under the 32-bit width of an unsigned int and lets
    // the result fit a byte.
    int bits = hi - lo + 1;
    uint32_t f = (v >> lo) & ((1u << bits) - 1);
    // Without expansion the caller gets the raw field, such as 31 for a full 5-bit channel. An
    // 8-bit field already spans 0 to 255.
    if (!expand || bits >= 8) return static_cast<uint8_t>(f);
    switch (bits) {
        case 1: return f ? 255 : 0;
        case 3: return static_cast<uint8_t>(f * 255 / 7);
        // 17 is exactly 255 / 15, so this equals repeating the nibble: 0xA becomes 0xAA.
        case 4: return static_cast<uint8_t>(f * 17);
        // The division truncates: 16 gives 4080 / 31 = 131, while repeating the top bits would
        // give 132. Switching method would therefore change decoded values.
        case 5: return static_cast<uint8_t>(f * 255 / 31);
        case 6: return static_cast<uint8_t>(f * 255 / 63);
        // Reached by the remaining widths, 2 and 7 bits, with the same truncating scale.
        default: return static_cast<uint8_t>(f * 255 / ((1u << bits) - 1));
    }
}

// A null output means the caller does not want that channel, so every unpacker built on this
// accepts null channel pointers.
void Set(uint8_t* out, uint8_t value) {
    if (out) *out = value;
}

void Set4(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t av, uint8_t rv, uint8_t gv, uint8_t bv) {
    Set(a, av), Set(r, rv), Set(g, gv), Set(b, bv);
}

// Reads the headers only, never the texels. The type is cleared up front, so it reads 0 after a
// failure, while width and height are written on success alone. The global index is stored before
// the texture header is looked for, so it can be set even when an error is returned.
int FileInfo(int32_t* globalIndex, uint32_t* type, int32_t* width, int32_t* height, const char* path, bool gc) {
    if (type) *type = 0;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TTErrorCode(TTGetLastError());
    // Mode 0 covers just the header searches. There must be no return between this push and the
    // pop below, or the mode would stay in force for later callers.
    TTPushReportMode(0);
    if (globalIndex) {
        TTIndexHeader index{};
        // A file with no index chunk is not an error: the index becomes -1 and the search for the
        // texture header goes on.
        bool found = gc ? TTReadGcixHeader(&index, file, 1, 1) != 0 : TTReadGbixHeader(&index, file, 1, 1) != 0;
        *globalIndex = found ? static_cast<int32_t>(index.globalIndex) : -1;
        // The index search moved the file position, so go back to the start before looking for the
        // texture header.
        TTFileSeek(file, 0, 0);
    }
    TTTextureHeader header{};
    bool found = gc ? TTReadGvrtHeader(&header, file, 0, 1) != 0 : TTReadPvrtHeader(&header, file, 0, 1) != 0;
    TTPopReportMode();
    // Closing before the result is tested means none of the later returns has to do it.
    TTFileClose(file);
    if (!found) return TT_ERR_NO_CHUNK;
    // GC types are judged by bits 15..8 alone, which must be 0 to 5: 0x0512 passes and 0x0600 does
    // not. Other files pass if one of the four type families accepts the whole value.
    bool known = gc ? ((header.type >> 8) & 0xFF) <= 0x05
                    : TTIsPvrType(header.type) || TTIsSvrType(header.type) || TTIsXvrType(header.type) ||
                          TTIsUvrType(header.type);
    if (!known) {
        // The report mode was popped above, so this message goes out under the caller's own mode.
        TTError("ERROR : not supported category = %08x", header.type);
        return TT_ERR_UNSUPPORTED;
    }
    if (type) *type = header.type;
    if (width) *width = header.width;
    if (height) *height = header.height;
    return TT_OK;
}

// Joins one chunk per bank in memory and writes them in a single call, so a chunk that cannot be
// built ends the function before the path is touched.
int WriteGcBanks(const char* path, const TTPaletteBankList* list) {
    if (!list) return TT_ERR_NULL;
    if (list->count <= 0 || !list->banks) return TT_ERR_BANK_INDEX;
    std::vector<uint8_t> file;
    for (int i = 0; i < list->count; ++i) {
        const TTPalette& bank = list->banks[i];
        // Banks hold formats 3-5 little-endian; the file has 0-2 big-endian.
        int format = bank.pixelFormat >= 3 ? bank.pixelFormat - 3 : bank.pixelFormat;
        // Out-of-range counts are clamped rather than refused: -1 writes no entries and 300 writes
        // the first 256.
        int count = bank.entryCount < 0 ? 0 : bank.entryCount > 256 ? 256 : bank.entryCount;
        // Entries take two bytes each. The vector starts zeroed, so a bank without entry data is
        // written as zeros.
        std::vector<uint8_t> entries(static_cast<size_t>(count) * 2);
        if (bank.entries) memcpy(entries.data(), bank.entries, entries.size());
        // The swap works in place on the copy, leaving the caller's bank as it was. It takes the
        // file's format number, so a bank in format 5 is swapped as format 2.
        TTSwapGcWords(format, entries.data(), count);
        int32_t size = 0;
        uint8_t* chunk = TTBuildGvplChunk(&size, format, bank.bankId, bank.start, count, entries.data());
        if (!chunk) return TT_ERR_MEMORY;
        // The chunk's bytes are copied into the file buffer, so the chunk can be freed at once.
        file.insert(file.end(), chunk, chunk + size);
        TTFree(chunk);
    }
    // This only points into the vector, which has to stay alive and unchanged until the write
    // returns.
    TTBytes part{file.data(), static_cast<int32_t>(file.size())};
    return ttWriteWholeFile(path, &part, 1);
}

}  // namespace

extern "C" {

const char* PVR_GetVersion(void) { return "PPixlo Build:Apr  8 2009 14:50:59"; }

int PVR_GetPvrFileInfo(int32_t* globalIndex, uint32_t* type, int32_t* width, int32_t* height, const char* path) {
    return FileInfo(globalIndex, type, width, height, path, false);
}
int PVR_GetGvrFileInfo(int32_t* globalIndex, uint32_t* type, int32_t* width, int32_t* height, const char* path) {
    return FileInfo(globalIndex, type, width, height, path, true);
}

int PVR_LoadInput(PVR_Input** out, const char* path) { return TTLoadInput(out, path); }
int PVR_DeleteInput(PVR_Input** input) { return TTDeleteInput(input); }
int PVR_FreeVQOutputEntry(PVR_VQOutput** output) { return PVR_FreeVQOutput(output); }

// Loads the input, converts it and releases it again. options[0] is the global index and
// options[1] the bank id; null options mean -1 and 0.
int PVR_ConvertByCode(TTConvertCode code, const char* inputPath, const char* outputPath, const int32_t options[2]) {
    if (!inputPath || !outputPath) return TT_ERR_NULL;
    PVR_Input* input = nullptr;
    if (int r = TTLoadInput(&input, inputPath)) return r;
    int32_t globalIndex = options ? options[0] : -1;
    int bankId = options ? options[1] : 0;
    int r = TTConvertByCode(nullptr, outputPath, nullptr, input, 0, globalIndex, bankId, code);
    // Runs whether or not the conversion worked; its result is kept in r and returned afterwards.
    TTDeleteInput(&input);
    return r;
}

int PVR_ReadContainer(PVR_Input** out, int32_t* globalIndex, const char* path) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    // The input is built in a local and handed over only after a successful load, so on failure
    // the caller's pointer stays null.
    PVR_Input* input = nullptr;
    if (TTCreateInput(&input, 0)) return TT_ERR_MEMORY;
    // The loader fills these, but they are not passed on: the caller receives just the input and
    // the global index.
    int width = 0, height = 0, kind = 0;
    uint32_t type = 0;
    int r = TTLoadContainerInputFile(input, globalIndex, &width, &height, &type, &kind, path);
    if (r) {
        TTDeleteInput(&input);
        return r;
    }
    *out = input;
    return TT_OK;
}

int PVR_ReadPaletteFile(TTPaletteBankList** out, const char* path) { return TTReadPvplBankFile(out, path); }
int PVR_ReadGcPaletteFile(TTPaletteBankList** out, const char* path) { return TTReadGvplBankFile(out, path); }
int PVR_WritePaletteFile(const char* path, const TTPaletteBankList* list) {
    return TTWritePaletteBankFile(path, list);
}
int PVR_WriteGcPaletteFile(const char* path, const TTPaletteBankList* list) { return WriteGcBanks(path, list); }
int PVR_FreePaletteBankList(TTPaletteBankList** list) { return TTFreePaletteBankList(list); }

// Releases through TTFree, the counterpart of the TTMalloc behind the texel and palette data
// allocators below. The result is 0 in every case.
int PVR_Free(void* block) {
    TTFree(block);
    return 0;
}

int PVR_AllocInput(PVR_Input** out) {
    if (!out) return TT_ERR_NULL;
    return TTCreateInput(out, 0);
}

int PVR_AllocVQOutput(PVR_VQOutput** out) {
    if (!out) return TT_ERR_NULL;
    *out = static_cast<PVR_VQOutput*>(TTMalloc(sizeof(PVR_VQOutput)));
    return *out ? TT_OK : TT_ERR_MEMORY;
}

int PVR_AllocPaletteBankList(TTPaletteBankList** out, int count) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    if (count < 0 || count > 0xFFFF) return TT_ERR_UNSUPPORTED;
    // A count of 0 still requests room for one bank, so a null result can be treated as a failed
    // allocation.
    auto* banks = static_cast<TTPalette*>(TTMalloc(static_cast<int32_t>(sizeof(TTPalette)) * (count ? count : 1)));
    // The append is skipped when the allocation failed. Either failure ends in the same cleanup
    // and is reported as out of memory.
    if (!banks || TTAppendPalette(out, banks, count)) {
        TTFree(banks);
        return TT_ERR_MEMORY;
    }
    return TT_OK;
}

int PVR_SetInputLevel(PVR_Input* input, int level, uint8_t* texels, int width, int height) {
    if (!input) return TT_ERR_NULL;
    if (level < 0 || level >= TT_MAX_LEVELS) return TT_ERR_LEVEL_COUNT;
    // Only the pointer is stored, so the texels must outlive their use through this input. An
    // earlier pointer at this level is overwritten without being freed, and the sizes are taken as
    // given.
    input->levels[level] = TTTexelLevel{width, height, texels};
    return TT_OK;
}

int PVR_SetVQLevel(PVR_VQOutput* vq, int level, uint8_t* indices, int width, int height) {
    if (!vq) return TT_ERR_NULL;
    if (level < 0 || level >= TT_MAX_LEVELS) return TT_ERR_LEVEL_COUNT;
    // As with input levels, the index data is referenced, not copied.
    vq->levels[level] = PVR_VQLevel{width, height, indices};
    return TT_OK;
}

void* PVR_AllocTexels(int width, int height, int bits) {
    // The 64-bit product lets large sizes be compared with the limit instead of wrapping: 32768 x
    // 32768 at 32 bits is 4294967296 bytes and yields null. A 16 x 16 level at 4 bits needs 128.
    int64_t bytes = static_cast<int64_t>(width) * height * bits / 8;
    return width > 0 && height > 0 && bits > 0 && bytes <= 0x7FFFFFFF ? TTMalloc(static_cast<int32_t>(bytes)) : nullptr;
}
void* PVR_AllocPaletteData(int format, int count) {
    // The range check must come before the cast to 16 bits, where 65536 would turn into 0.
    return count >= 0 && count <= 0xFFFF ? TTMalloc(TTPaletteDataSize(format, static_cast<uint16_t>(count))) : nullptr;
}
void* PVR_AllocGcPaletteData(int format, int count) {
    return count >= 0 && count <= 0xFFFF ? TTMalloc(TTGcPaletteDataSize(format, count)) : nullptr;
}
void* PVR_AllocUvrPaletteData(int format, int count) {
    return count >= 0 && count <= 0xFFFF ? TTMalloc(TTUvrPaletteDataSize(format, static_cast<uint16_t>(count)))
                                         : nullptr;
}

// Generates one unpacker from four inclusive bit ranges, given as high and low bit in the order
// alpha, red, green, blue, whatever order the channels have in the texel.
#define TT_UNPACK4(name, ahi, alo, rhi, rlo, ghi, glo, bhi, blo)                                      \
    void name(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {               \
        Set4(a, r, g, b, Field(v, ahi, alo, expand), Field(v, rhi, rlo, expand), Field(v, ghi, glo, expand), \
             Field(v, bhi, blo, expand));                                                             \
    }

// For example, 0x80FF4020 as ARGB8888 gives alpha 0x80, red 0xFF, green 0x40 and blue 0x20. The
// expand flag changes nothing in the 8888 rows, but in ARGB1555 it decides whether a set alpha bit
// reads as 255 or 1.
TT_UNPACK4(PVR_UnpackARGB8888, 31, 24, 23, 16, 15, 8, 7, 0)
TT_UNPACK4(PVR_UnpackABGR8888, 31, 24, 7, 0, 15, 8, 23, 16)
TT_UNPACK4(PVR_UnpackBGRA8888, 7, 0, 15, 8, 23, 16, 31, 24)
TT_UNPACK4(PVR_UnpackRGBA8888, 7, 0, 31, 24, 23, 16, 15, 8)
TT_UNPACK4(PVR_UnpackARGB4444, 15, 12, 11, 8, 7, 4, 3, 0)
TT_UNPACK4(PVR_UnpackRGBA4444, 3, 0, 15, 12, 11, 8, 7, 4)
TT_UNPACK4(PVR_UnpackARGB1555, 15, 15, 14, 10, 9, 5, 4, 0)
TT_UNPACK4(PVR_UnpackRGBA5551, 0, 0, 15, 11, 10, 6, 5, 1)
TT_UNPACK4(PVR_UnpackPs2RGBA5551, 15, 15, 4, 0, 9, 5, 14, 10)
TT_UNPACK4(PVR_UnpackGcRGBA8, 7, 0, 15, 8, 23, 16, 31, 24)
TT_UNPACK4(PVR_UnpackGcA3RGB4, 14, 12, 11, 8, 7, 4, 3, 0)
#undef TT_UNPACK4

void PVR_UnpackRGB565(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {
    // There is no alpha field, so alpha is fully opaque even when expand is off and the colours
    // stay raw.
    Set4(a, r, g, b, 255, Field(v, 15, 11, expand), Field(v, 10, 5, expand), Field(v, 4, 0, expand));
}
void PVR_UnpackRGB655(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {
    // Here red has the sixth bit instead of green: 0xFC00 is full red, 63 raw or 255 expanded.
    Set4(a, r, g, b, 255, Field(v, 15, 10, expand), Field(v, 9, 5, expand), Field(v, 4, 0, expand));
}
void PVR_UnpackPs2RGBA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {
    TTUnpackPs2RGBA8888(a, r, g, b, v, expand);
}
void PVR_UnpackPs2RGB888(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    // Red sits in the lowest byte, the reverse of ARGB8888, and bits above 23 are ignored.
    Set(r, Field(v, 7, 0, 0)), Set(g, Field(v, 15, 8, 0)), Set(b, Field(v, 23, 16, 0));
}
void PVR_UnpackGB88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    // The absent red channel reads as 0.
    Set4(a, r, g, b, 255, 0, Field(v, 15, 8, 0), Field(v, 7, 0, 0));
}
void PVR_UnpackRB88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    Set4(a, r, g, b, 255, Field(v, 15, 8, 0), 0, Field(v, 7, 0, 0));
}
void PVR_UnpackVU88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    // Unlike the GB88 layout, the absent red channel reads as 255: 0x1234 gives red 255, green
    // 0x12 and blue 0x34.
    Set4(a, r, g, b, 255, 255, Field(v, 15, 8, 0), Field(v, 7, 0, 0));
}
void PVR_UnpackA8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    // Colour is white, leaving alpha as the only channel that varies.
    Set4(a, r, g, b, static_cast<uint8_t>(v), 255, 255, 255);
}
void PVR_UnpackL8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    uint8_t l = static_cast<uint8_t>(v);
    Set4(a, r, g, b, 255, l, l, l);
}
void PVR_UnpackAL88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    uint8_t l = static_cast<uint8_t>(v);
    Set4(a, r, g, b, Field(v, 15, 8, 0), l, l, l);
}
void PVR_UnpackI8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) {
    uint8_t i = static_cast<uint8_t>(v);
    // The one value also drives alpha, whereas L8 is always opaque.
    Set4(a, r, g, b, i, i, i, i);
}
void PVR_UnpackGcRGB565(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {
    Set(r, Field(v, 15, 11, expand)), Set(g, Field(v, 10, 5, expand)), Set(b, Field(v, 4, 0, expand));
}
void PVR_UnpackGcRGB555(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {
    // Bit 15 is not examined here or in PVR_UnpackGcA3RGB4, so the caller has to choose between
    // the two layouts.
    Set(r, Field(v, 14, 10, expand)), Set(g, Field(v, 9, 5, expand)), Set(b, Field(v, 4, 0, expand));
}
void PVR_UnpackGcI4(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {
    // Only the low nibble is read, so for a texel in the high nibble the caller shifts it down
    // first. 0x3A gives 10 raw or 170 expanded.
    uint8_t i = Field(v, 3, 0, expand);
    Set4(a, r, g, b, i, i, i, i);
}
void PVR_UnpackGcIA4(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand) {
    uint8_t i = Field(v, 3, 0, expand);
    // Alpha is the high nibble: 0xF8 expands to alpha 255 and intensity 136.
    Set4(a, r, g, b, Field(v, 7, 4, expand), i, i, i);
}
void PVR_UnpackGcI8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) { PVR_UnpackI8(a, r, g, b, v); }
void PVR_UnpackGcIA8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v) { PVR_UnpackAL88(a, r, g, b, v); }

}  // extern "C"
