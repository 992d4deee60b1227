// Palette banks as 32-bit entries, palettized textures with their palettes,
// PS2 CLUT textures decoded and palettes shown as images.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

using Reader = int (*)(TTPaletteBankList**, const void*, int32_t);

// Fixes the chunk id so that TTReadBankListMemory fits the Reader signature.
int ReadGvpl(TTPaletteBankList** out, const void* data, int32_t size) {
    return TTReadBankListMemory(out, TT_ID_GVPL, data, size);
}

// Bank `bank` (bank 0 past the end) of the data as ARGB entries.
int BankArgb(uint32_t** entries, int32_t* start, int32_t* count, int32_t* format, const void* data, int32_t size,
             int bank, Reader reader, int fileKind) {
    // Outputs are zeroed before anything can fail, so an early return never leaves old values in
    // them.
    if (entries) *entries = nullptr;
    if (start) *start = 0;
    if (count) *count = 0;
    if (format) *format = 0;
    if (!entries || !data) return TT_ERR_NULL;
    TTPaletteBankList* list = nullptr;
    if (int r = reader(&list, data, size)) return r;
    int result = TT_OK;
    // A reader can succeed and still give no bank, which has its own code.
    if (!list || list->count <= 0) {
        result = TT_ERR_NO_BANK;
    } else {
        const TTPalette& b = list->banks[bank >= 0 && bank < list->count ? bank : 0];
        // The count is held to 0 to 256, so it can't make the allocation below negative or huge.
        int n = b.entryCount < 0 ? 0 : b.entryCount > 256 ? 256 : b.entryCount;
        // Asks for room for at least one entry, so an empty bank still yields a block for the
        // caller to free.
        auto* out = static_cast<uint32_t*>(TTMalloc(4 * (n ? n : 1)));
        if (!out) {
            result = TT_ERR_MEMORY;
        } else {
            TTExpandBankEntries(reinterpret_cast<uint8_t*>(out), b.entries, n, b.pixelFormat, fileKind);
            *entries = out;
            if (start) *start = b.start;
            if (count) *count = n;
            // For file kind 8, formats from 3 up are reported 3 lower, so 4 becomes 1. The
            // expansion above still gets the unshifted value.
            if (format) *format = fileKind == 8 && b.pixelFormat >= 3 ? b.pixelFormat - 3 : b.pixelFormat;
        }
    }
    // The entries were expanded into their own block, so the list can go on every path.
    TTFreeBankList(list);
    return result;
}

int PaletteImage(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format, const void* data,
                 int32_t size) {
    if (entries) *entries = nullptr;
    for (int32_t* p : {width, rows, count, format})
        if (p) *p = 0;
    if (!entries) return TT_ERR_NULL;
    TTPalette record{};
    uint8_t colours[256 * 4];
    int32_t n = 0;
    if (int r = TTReadPaletteBank(&record, colours, nullptr, &n, data, size, 0)) return r;
    // Rounded up to whole rows of 16: 20 entries become (20 + 15) / 16 * 16 = 32, which is 2 rows.
    int32_t rounded = (n + 15) / 16 * 16;
    auto* out = static_cast<uint32_t*>(TTMalloc(4 * (rounded ? rounded : 1)));
    if (!out) return TT_ERR_MEMORY;
    memcpy(out, colours, static_cast<size_t>(n) * 4);
    *entries = out;
    if (width) *width = 16;
    if (rows) *rows = rounded / 16;
    // The rounded count, not the number read: 20 entries are reported as 32.
    if (count) *count = rounded;
    if (format) *format = record.pixelFormat;
    return TT_OK;
}

int PaletteImageFile(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                     const char* path) {
    if (entries) *entries = nullptr;
    int32_t size = 0;
    void* data = TTReadWholeFile(&size, path);
    if (!data) return TT_ERR_LAST;
    int r = PaletteImage(entries, width, rows, count, format, data, size);
    TTFree(data);
    return r;
}

void ClearTexture(uint32_t** palette, const uint8_t** raw, int32_t* width, int32_t* height, uint32_t* type) {
    if (palette) *palette = nullptr;
    if (raw) *raw = nullptr;
    if (width) *width = 0;
    if (height) *height = 0;
    if (type) *type = 0;
}

}  // namespace

extern "C" {

// This and the next two differ only in the reader and the file kind they pass; kind 8 alone has
// its format numbers shifted.
int TTGetUvrPaletteBankMem(uint32_t** entries, int32_t* start, int32_t* count, int32_t* format, const void* data,
                           int32_t size, int bank) {
    return BankArgb(entries, start, count, format, data, size, bank, TTReadUvrPaletteBanksMem, 22);
}
int TTGetBindPaletteBankMem(uint32_t** entries, int32_t* start, int32_t* count, int32_t* format, const void* data,
                            int32_t size, int bank) {
    return BankArgb(entries, start, count, format, data, size, bank, TTReadBindPaletteMem, 7);
}
int TTGetGcPaletteBankMem(uint32_t** entries, int32_t* start, int32_t* count, int32_t* format, const void* data,
                          int32_t size, int bank) {
    return BankArgb(entries, start, count, format, data, size, bank, ReadGvpl, 8);
}

// The palette is a new block for the caller to free, but raw points into data, which must outlive
// it. The outputs are filled only after every check has passed.
int TTGetPs2BindTextureMem(uint32_t** palette, const uint8_t** raw, int32_t* width, int32_t* height, uint32_t* type,
                           const void* data, int32_t size) {
    ClearTexture(palette, raw, width, height, type);
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    // The 8 bytes are the type word and two 16-bit sides. This check also lets length - 8 below be
    // taken without wrapping.
    if (!ttFindChunkBytes(static_cast<const uint8_t*>(data), size, TT_ID_PVRT, &payload, &length) || length < 8)
        return TT_ERR_NO_CHUNK;
    uint32_t t = ttGet32(payload) & 0xFFFF;
    int w = ttGet16(payload + 4), h = ttGet16(payload + 6);
    if (!TTIsSvrType(t) || !TTIsBindType(t)) return TT_ERR_UNSUPPORTED;
    if (int r = TTCheckPs2Size(t, w, h)) return r;
    int paletteBytes = TTGetSvrBindPaletteSize(t);
    if (static_cast<uint32_t>(paletteBytes) > length - 8) return TT_ERR_READ;
    uint32_t* entries = nullptr;
    // Decoded even when the caller wants no palette, so a broken bank fails the call either way.
    if (int r = TTGetBindPaletteBankMem(&entries, nullptr, nullptr, nullptr, data, size, 0)) return r;
    if (palette)
        *palette = entries;
    else
        TTFree(entries);
    // The palette sits between the 8-byte header and the texels.
    if (raw) *raw = payload + 8 + paletteBytes;
    if (width) *width = w;
    if (height) *height = h;
    if (type) *type = t;
    return TT_OK;
}

int TTGetGcTextureMem(uint32_t** palette, const uint8_t** raw, int32_t* width, int32_t* height, uint32_t* type,
                      const void* data, int32_t size, const void* paletteData, int32_t paletteSize) {
    ClearTexture(palette, raw, width, height, type);
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    if (!ttFindChunkBytes(static_cast<const uint8_t*>(data), size, TT_ID_GVRT, &payload, &length) || length < 8)
        return TT_ERR_NO_CHUNK;
    // These fields are stored with the opposite byte order to the PS2 ones, so each is swapped
    // before use.
    uint32_t t = ttSwap32(ttGet32(payload));
    int w = ttSwap16(ttGet16(payload + 4)), h = ttSwap16(ttGet16(payload + 6));
    if (!TTIsGcPaletteType(t)) return TT_ERR_UNSUPPORTED;
    // The palette is separate here. Without palette data the call still succeeds and leaves
    // *palette null.
    if (palette && paletteData) {
        if (int r = TTGetGcPaletteBankMem(palette, nullptr, nullptr, nullptr, paletteData, paletteSize, 0)) return r;
    }
    if (raw) *raw = payload + 8;
    if (width) *width = w;
    if (height) *height = h;
    if (type) *type = t;
    return TT_OK;
}

// Both files read whole; the texel data is handed out as a copy of the rest
// of the texture file, so nothing points into a freed buffer.
static int TextureFile(uint32_t** palette, uint8_t** raw, int32_t* rawSize, int32_t* width, int32_t* height,
                       uint32_t* type, const char* texturePath, const char* palettePath, bool gc) {
    if (raw) *raw = nullptr;
    if (rawSize) *rawSize = 0;
    int32_t size = 0, paletteSize = 0;
    auto* data = static_cast<uint8_t*>(TTReadWholeFile(&size, texturePath));
    void* paletteData = palettePath ? TTReadWholeFile(&paletteSize, palettePath) : nullptr;
    // No palette path is fine, but one that can't be read fails the call, even for a texture that
    // carries its own palette.
    if (!data || (palettePath && !paletteData)) {
        TTFree(data);
        TTFree(paletteData);
        ClearTexture(palette, nullptr, width, height, type);
        return TT_ERR_LAST;
    }
    const uint8_t* texels = nullptr;
    int r;
    if (gc) {
        r = TTGetGcTextureMem(palette, &texels, width, height, type, data, size, paletteData, paletteSize);
    } else {
        r = TTGetPs2BindTextureMem(palette, &texels, width, height, type, data, size);
        // Only an unsupported type leads to a second try with the companion palette; other errors
        // from the first try stand.
        if (r == TT_ERR_UNSUPPORTED && paletteData) {
            // A CLUT texture with its palette in the companion file.
            const uint8_t* payload = nullptr;
            uint32_t length = 0;
            // From here r acts as a gate: each step runs only while it is 0, so the first failure
            // is what the caller gets.
            r = TT_ERR_NO_CHUNK;
            if (ttFindChunkBytes(data, size, TT_ID_PVRT, &payload, &length) && length >= 8) {
                uint32_t t = ttGet32(payload) & 0xFFFF;
                r = TTIsSvrType(t) && TTIsPaletteType(t) ? TT_OK : TT_ERR_UNSUPPORTED;
                if (!r) r = TTCheckPs2Size(t, ttGet16(payload + 4), ttGet16(payload + 6));
                uint32_t* entries = nullptr;
                if (!r) r = BankArgb(&entries, nullptr, nullptr, nullptr, paletteData, paletteSize, 0,
                                     TTReadPvplBankMemory, 7);
                // The first try cleared the outputs before it failed, so they are filled here.
                if (!r) {
                    if (palette)
                        *palette = entries;
                    else
                        TTFree(entries);
                    texels = payload + 8;
                    if (width) *width = ttGet16(payload + 4);
                    if (height) *height = ttGet16(payload + 6);
                    if (type) *type = t;
                }
            }
        }
    }
    if (!r && raw) {
        // This counts to the end of the file, not of the chunk: with 100 bytes and texels at 24,
        // 76 are copied, along with anything behind the chunk.
        auto left = static_cast<int32_t>(data + size - texels);
        *raw = static_cast<uint8_t*>(TTMalloc(left > 0 ? left : 1));
        if (*raw) {
            memcpy(*raw, texels, static_cast<size_t>(left));
            if (rawSize) *rawSize = left;
        } else {
            r = TT_ERR_MEMORY;
            // The palette was already handed out, so it is taken back before the error is
            // returned.
            if (palette) {
                TTFree(*palette);
                *palette = nullptr;
            }
        }
    }
    TTFree(data);
    TTFree(paletteData);
    return r;
}

// The last argument picks the texture family; the rest of the work is shared with
// TTGetGcTextureFile.
int TTGetPs2TextureFile(uint32_t** palette, uint8_t** raw, int32_t* rawSize, int32_t* width, int32_t* height,
                        uint32_t* type, const char* texturePath, const char* palettePath) {
    return TextureFile(palette, raw, rawSize, width, height, type, texturePath, palettePath, false);
}

int TTGetGcTextureFile(uint32_t** palette, uint8_t** raw, int32_t* rawSize, int32_t* width, int32_t* height,
                       uint32_t* type, const char* texturePath, const char* palettePath) {
    return TextureFile(palette, raw, rawSize, width, height, type, texturePath, palettePath, true);
}

// Builds one block with the texels of all levels in sequence, already looked up in the palette,
// for the caller to free. The palette is read first, so its error wins when both inputs are bad.
int TTDecodePs2ClutTexture(uint32_t** texels, int32_t* width, int32_t* height, int32_t* levelCount, int32_t* start,
                           int32_t* entryCount, uint32_t* type, const void* data, int32_t size, const void* paletteData,
                           int32_t paletteSize) {
    if (texels) *texels = nullptr;
    for (int32_t* p : {width, height, levelCount, start, entryCount})
        if (p) *p = 0;
    if (type) *type = 0;
    if (!texels) return TT_ERR_NULL;
    TTPalette record{};
    uint8_t colours[256 * 4];
    int32_t count = 0;
    if (int r = TTReadPaletteBank(&record, colours, nullptr, &count, paletteData, paletteSize, 0)) return r;
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    if (!ttFindChunkBytes(static_cast<const uint8_t*>(data), size, TT_ID_PVRT, &payload, &length) || length < 8)
        return TT_ERR_NO_CHUNK;
    uint32_t t = ttGet32(payload) & 0xFFFF;
    int w = ttGet16(payload + 4), h = ttGet16(payload + 6);
    // Only the SVR types have this size rule; PVR ones go straight to the palette type test.
    if (TTIsSvrType(t))
        if (int r = TTCheckPs2Size(t, w, h)) return r;
    if (!TTIsPaletteType(t)) return TT_ERR_UNSUPPORTED;
    // Each family's indices in its own layout: GS order is PS2's only, and its
    // size rule is what keeps odd sides out of the 4-bit levels.
    PVR_Input input{};
    const uint8_t* texelData = payload + 8;
    int32_t texelBytes = static_cast<int32_t>(length - 8);
    int decoded = TTIsSvrType(t)   ? TTDecodeSvrTexels(&input, texelData, texelBytes, w, h, t)
                  : TTIsPvrType(t) ? TTDecodePvrTexels(&input, texelData, texelBytes, w, h, t)
                                   : TT_ERR_UNSUPPORTED;
    // The record is released on failure too, in case the decoder stopped with some levels already
    // allocated.
    if (int r = decoded) {
        TTFreeDecodedInput(&input);
        return r;
    }
    int bits = input.bits;
    // An 8 by 8 texture with all its levels has 64 + 16 + 4 + 1 = 85 texels.
    int64_t total = 0;
    for (int i = 0; i < input.MipmapCnt; ++i)
        total += static_cast<int64_t>(input.levels[i].width) * input.levels[i].height;
    // The limit of 536870911 texels keeps the byte count within 32 bits. An input with no texels
    // at all is reported as TT_ERR_MEMORY too.
    auto* out = total > 0 && total <= 0x7FFFFFFF / 4 ? static_cast<uint32_t*>(TTMalloc(static_cast<int32_t>(total * 4)))
                                                     : nullptr;
    if (!out) {
        TTFreeDecodedInput(&input);
        return TT_ERR_MEMORY;
    }
    // Levels largest first; indices below the bank's start stay 0.
    int64_t at = 0;
    for (int i = 0; i < input.MipmapCnt; ++i) {
        const TTTexelLevel& level = input.levels[i];
        int64_t n = static_cast<int64_t>(level.width) * level.height;
        for (int64_t k = 0; k < n; ++k) {
            // Four-bit indices are packed across row ends with no padding, the first pixel high:
            // byte 0x3A gives 3 for even k and 10 for odd.
            int index = bits == 4 ? (k & 1 ? level.texels[k / 2] & 15 : level.texels[k / 2] >> 4) : level.texels[k];
            // A bank that starts at 16 maps index 20 to entry 4, while index 10 gives -6 and is
            // left alone.
            int entry = index - record.start;
            // Both ends are tested so that an index outside the bank never reads past colours.
            if (entry >= 0 && entry < count) memcpy(out + at + k, colours + entry * 4, 4);
        }
        at += n;
    }
    // Taken before the record is freed.
    if (levelCount) *levelCount = input.MipmapCnt;
    TTFreeDecodedInput(&input);
    *texels = out;
    if (width) *width = w;
    if (height) *height = h;
    if (start) *start = record.start;
    if (entryCount) *entryCount = count;
    if (type) *type = t;
    return TT_OK;
}

int TTDecodePs2ClutTextureFiles(uint32_t** texels, int32_t* width, int32_t* height, int32_t* levelCount,
                                int32_t* start, int32_t* entryCount, uint32_t* type, const char* texturePath,
                                const char* palettePath) {
    if (texels) *texels = nullptr;
    int32_t size = 0, paletteSize = 0;
    void* data = TTReadWholeFile(&size, texturePath);
    // The palette is not opened when the texture could not be read; either failure leaves r at
    // TT_ERR_LAST.
    void* palette = data ? TTReadWholeFile(&paletteSize, palettePath) : nullptr;
    int r = TT_ERR_LAST;
    if (data && palette)
        r = TTDecodePs2ClutTexture(texels, width, height, levelCount, start, entryCount, type, data, size, palette,
                                   paletteSize);
    TTFree(data);
    TTFree(palette);
    return r;
}

// The Gc variants take the same path, since PaletteImage passes the data on without a file kind.
int TTGetPaletteImage(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                      const void* data, int32_t size) {
    return PaletteImage(entries, width, rows, count, format, data, size);
}
int TTGetGcPaletteImage(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                        const void* data, int32_t size) {
    return PaletteImage(entries, width, rows, count, format, data, size);
}
int TTGetPaletteImageFile(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                          const char* path) {
    return PaletteImageFile(entries, width, rows, count, format, path);
}
int TTGetGcPaletteImageFile(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                            const char* path) {
    return PaletteImageFile(entries, width, rows, count, format, path);
}

int TTLoadContainerTexelsMem(PVR_Input* input, int32_t* globalIndex, int* width, int* height, uint32_t* type,
                             int* kind, const void* data, int32_t size) {
    // The cast is needed because TTMemOpen takes a plain pointer.
    TTMemFile* memory = TTMemOpen(const_cast<void*>(data), size);
    // A buffer that can't be opened gives TT_OK with the outputs zeroed and the record untouched,
    // so callers must look at more than the return code.
    if (memory == TT_MEM_INVALID) {
        if (globalIndex) *globalIndex = 0;
        for (int* p : {width, height, kind})
            if (p) *p = 0;
        if (type) *type = 0;
        return TT_OK;
    }
    int r = TTLoadContainerInput(input, globalIndex, width, height, type, kind, memory, 0);
    // Closed whatever the loader returned, so no path leaves the memory file open.
    TTMemClose(memory);
    return r;
}

// *out is set only on success; until then the record belongs to this function.
int TTReadContainerBuf(PVR_Input** out, int32_t* globalIndex, int* width, int* height, uint32_t* type, int* kind,
                       const void* data, int32_t size) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    PVR_Input* input = nullptr;
    if (TTCreateInput(&input, 0)) return TT_ERR_MEMORY;
    int r = TTLoadContainerTexelsMem(input, globalIndex, width, height, type, kind, data, size);
    if (r) {
        // Two steps: first what the decoder put into the record, then the record itself.
        TTFreeDecodedInput(input);
        TTDeleteInput(&input);
        return r;
    }
    *out = input;
    return TT_OK;
}

}  // extern "C"
