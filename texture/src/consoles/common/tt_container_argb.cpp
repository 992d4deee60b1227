// Containers as one block of 32-bit texels holding every level, smallest
// level first, and the header information of containers held in memory.
#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Decodes texture containers into 32-bit texels and reads header information from container images
// in memory. Both loaders run Load, which reads the file, lets TTContainerArgbLevels decode the
// levels and apply a palette, and then packs the result into one block. Colours come from a bank
// inside the container when there is one, otherwise from a palette file beside it.
// TTGetContainerInfoFromMemory takes a separate path: it reads an optional palette, then walks the
// chunks up to the first texel header without decoding texels.
uint32_t Id(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// The kind numbers are those TextureKind returns; its 5 falls to the default.
const char* PaletteSuffix(int kind) {
    switch (kind) {
        case 7: return ".svp";
        case 8: return ".gvp";
        case 9: return ".xvp";
        case 22: return ".uvp";
        default: return ".pvp";
    }
}

// A whole file through the library's reader, so registered memory files work too.
uint8_t* ReadFile(const char* path, int32_t* size, bool* opened) {
    *size = 0;
    *opened = false;
    TTPushReportMode(0);
    FILE* file = TTFileOpen(path, "rb");
    TTPopReportMode();
    if (!file) return nullptr;
    *opened = true;
    // From here on the caller sees opened as true, so a null image means an empty or unreadable
    // file and not a missing one.
    int32_t n = TTFileGetSize(file);
    uint8_t* image = n > 0 ? static_cast<uint8_t*>(TTMalloc(n)) : nullptr;
    if (image && !TTFileRead(file, image, n)) {
        TTFree(image);
        image = nullptr;
    }
    TTFileClose(file);
    if (image) *size = n;
    return image;
}

// Colour i lies at byte i * 4. The array starts zeroed, and count limits which indices may be
// looked up.
struct Colours {
    uint8_t texels[256 * 4] = {};
    int count = 0;
};

// The companion palette file: TT_ERR_NO_BANK when it does not exist.
int ReadCompanion(const char* path, int kind, Colours* palette, int* format) {
    char beside[TT_JOIN_PATH_MAX];
    if (!TTMakeSuffixedPath(beside, path, PaletteSuffix(kind))) return TT_ERR_NO_BANK;
    int32_t size = 0;
    bool opened = false;
    uint8_t* image = ReadFile(beside, &size, &opened);
    if (!opened) return TT_ERR_NO_BANK;
    if (!image) return TT_ERR_READ;
    TTPalette record{};
    int bankId = 0;
    // Takes bank 0 of the companion file.
    int r = TTReadPaletteBank(&record, palette->texels, &bankId, &palette->count, image, size, 0);
    TTFree(image);
    if (format) *format = record.pixelFormat;
    // TT_ERR_NO_BANK is kept for a palette file that is not there, which Load turns into an empty
    // image. A file that exists but has no bank must therefore report a read error.
    return r == TT_ERR_NO_BANK ? TT_ERR_READ : r;
}

// GameCube CLUT types take their row from the companion palette's format.
uint32_t GcClutType(uint32_t type, int paletteFormat) {
    // Category 3 and low byte 9 each choose between two rows: type 0x0309 with palette format 5
    // gives 0xD05, and 0x0208 with format 4 gives 0xA04.
    unsigned category = (type >> 8) & 0xF;
    bool eight = (type & 0xFF) == 9;
    uint32_t row = category == 3 ? (eight ? 0xD00 : 0xB00) : (eight ? 0xC00 : 0xA00);
    return row | static_cast<uint32_t>(paletteFormat & 0xFF);
}

// The container family by its texel chunk, so the palette suffix never hangs on the file's name.
int TextureKind(const uint8_t* image, int32_t size, uint32_t type) {
    int64_t at = 0;
    while (at + 8 <= size) {
        uint32_t id = Id(image + at), length = ttGet32(image + at + 4);
        if (id == TT_ID_GVRT) return 8;
        if (id == TT_ID_UVRT) return 22;
        // PVRT is shared by several families, so this id ends the walk and the type decides below.
        if (id == TT_ID_PVRT) break;
        if (length > static_cast<uint64_t>(size - at - 8)) break;
        at += 8 + static_cast<int64_t>(length);
    }
    return TTIsUvrType(type) ? 22 : TTIsSvrType(type) ? 7 : TTIsXvrType(type) ? 9 : 5;
}

// Each output is optional, and a null pointer is skipped. Clearing first gives the early returns
// of Load defined results.
void Clear(int* width, int* height, uint8_t** texels, uint32_t* type, uint8_t** base, int* levels) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (texels) *texels = nullptr;
    if (type) *type = 0;
    if (base) *base = nullptr;
    if (levels) *levels = 0;
}

// Texel offset of the largest level. A square chain fits the classic 4/3
// block; a rectangular one gets room for all of its levels.
int64_t LargestOffset(const PVR_Input& input) {
    int count = input.MipmapCnt < 1 ? 1 : input.MipmapCnt;
    if (count == 1) return 0;
    int64_t top = static_cast<int64_t>(input.levels[0].width) * input.levels[0].height;
    // For 256x256 the smaller levels add up to 21845 texels, exactly 65536 / 3 rounded down. For
    // 256x64 they add up to 5463, above 16384 / 3 = 5461, so the sum is used.
    int64_t smaller = 0;
    for (int i = 1; i < count; ++i) smaller += static_cast<int64_t>(input.levels[i].width) * input.levels[i].height;
    return smaller > top / 3 ? smaller : top / 3;
}

// On success returns the texel offset of the largest level inside the block. A missing file or
// palette returns 0 with the outputs still cleared.
int Load(int* width, int* height, uint8_t** texels, uint32_t* type, const char* path, uint8_t** base, int* levels,
         bool firstOnly) {
    Clear(width, height, texels, type, base, levels);
    if (!path) return 0;
    int32_t size = 0;
    bool opened = false;
    uint8_t* image = ReadFile(path, &size, &opened);
    if (!opened) return 0;
    TTSetSourcePath(path);
    if (!image) return TT_ERR_READ;
    PVR_Input input{};
    uint32_t t = 0;
    int r = TTContainerArgbLevels(&input, &t, image, size, path);
    TTFree(image);
    if (r == TT_ERR_NO_BANK) return 0;  // no palette beside the container: an empty image
    if (r) return r;
    int count = firstOnly ? 1 : input.MipmapCnt < 1 ? 1 : input.MipmapCnt;
    // LargestOffset reads this count, so it must be cut first; with one level the offset is then
    // 0.
    input.MipmapCnt = count;
    int64_t offset = LargestOffset(input);
    int64_t top = static_cast<int64_t>(input.levels[0].width) * input.levels[0].height;
    // A full 256x256 chain needs (21845 + 65536) * 4 = 349524 bytes. The sum is 64-bit so that a
    // size beyond the allocator's 32-bit argument is caught.
    int64_t bytes = (offset + top) * 4;
    auto* block = bytes > 0 && bytes <= 0x7FFFFFFF ? static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes)))
                                                   : nullptr;
    if (!block) {
        PVR_FreeInput(&input);
        return TT_ERR_MEMORY;
    }
    // The largest level goes at the offset and each smaller one directly in front of the one
    // before. For 256x256 the starts are 21845, 5461, 1365 and so on down to 0.
    int64_t at = offset;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = input.levels[i];
        int64_t n = static_cast<int64_t>(level.width) * level.height;
        if (i > 0) at -= n;
        memcpy(block + at * 4, level.texels, static_cast<size_t>(n) * 4);
    }
    if (width) *width = input.levels[0].width;
    if (height) *height = input.levels[0].height;
    // The caller takes the block only if it asked for texels; otherwise it is freed here and base
    // stays null.
    if (texels) *texels = block;
    else TTFree(block);
    if (type) *type = t;
    // Points into the same block at the largest level, so it is not to be freed by itself.
    if (base && texels) *base = block + offset * 4;
    if (levels) *levels = count;
    PVR_FreeInput(&input);
    return static_cast<int>(offset);
}

}  // namespace

extern "C" {

// The caller must pass a zeroed structure, because the cleanup after a failed allocation frees the
// texels of every level in it.
int TTContainerArgbLevels(PVR_Input* out, uint32_t* type, const uint8_t* image, int32_t size, const char* path) {
    if (!out || !image) return TT_ERR_NULL;
    PVR_Input decoded{};
    uint32_t t = 0;
    int width = 0, height = 0;
    int r = TTDecodeContainerImage(&decoded, &t, &width, &height, nullptr, image, size);
    if (r) return r;
    int fileKind = TextureKind(image, size, t);
    Colours palette;
    // Texel type 2 means the levels hold palette indices, so the colours must be ready before the
    // level loop.
    if (decoded.texelType == 2) {
        bool gc = fileKind == 8;
        // A bank inside the container takes precedence over the companion file, and only the first
        // one is used.
        if (decoded.paletteBanks && decoded.paletteBanks->count > 0) {
            const TTPalette& bank = decoded.paletteBanks->banks[0];
            int n = bank.entryCount > 256 ? 256 : bank.entryCount;
            r = TTExpandBankEntries(palette.texels, bank.entries, n, bank.pixelFormat, fileKind);
            palette.count = n;
            if (gc) t = TTGcTypeRow(t);
        } else {
            int format = 0;
            // Without a path there is nowhere to look for a companion, which counts as a missing
            // palette.
            r = path ? ReadCompanion(path, fileKind, &palette, &format) : TT_ERR_NO_BANK;
            if (r == TT_OK && gc) t = GcClutType(t, format);
        }
        if (r) {
            TTFreeDecodedInput(&decoded);
            return r;
        }
    }
    int count = decoded.MipmapCnt < 1 ? 1 : decoded.MipmapCnt;
    for (int i = 0; i < count; ++i) {
        TTTexelLevel& level = decoded.levels[i];
        if (decoded.texelType != 2) {
            out->levels[i] = level;  // already 32-bit texels: the block changes hands
            // Emptying the source entry keeps TTFreeDecodedInput from freeing texels that now
            // belong to the output.
            level = TTTexelLevel{};
            continue;
        }
        int64_t n = static_cast<int64_t>(level.width) * level.height;
        auto* texels = n * 4 <= 0x7FFFFFFF ? static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(n * 4))) : nullptr;
        if (!texels) {
            TTFreeDecodedInput(&decoded);
            for (auto& made : out->levels) TTFree(made.texels), made = TTTexelLevel{};
            return TT_ERR_MEMORY;
        }
        // With 4-bit indices a byte 0xA3 gives index 10 for the even texel and 3 for the odd one;
        // texel 5 is the low nibble of byte 2.
        for (int64_t k = 0; k < n; ++k) {
            // 4-bit indices: high nibble for even texels, low nibble for odd ones.
            int index = decoded.bits == 4 ? (k & 1 ? level.texels[k / 2] & 15 : level.texels[k / 2] >> 4)
                                          : level.texels[k];
            // Indices past the palette's entries read as transparent black.
            if (index < palette.count) memcpy(texels + k * 4, palette.texels + index * 4, 4);
        }
        out->levels[i] = {level.width, level.height, texels};
    }
    // The output now describes direct 32-bit texels, even when the source was indexed.
    out->MipmapCnt = count;
    out->texelType = 0;
    out->bits = 32;
    if (type) *type = t;
    TTFreeDecodedInput(&decoded);
    return TT_OK;
}

int TTLoadContainerArgb(int* width, int* height, uint8_t** texels, uint32_t* type, const char* path, uint8_t** base,
                        int* levels) {
    return Load(width, height, texels, type, path, base, levels, false);
}

int TTLoadContainerArgbDirect(int* width, int* height, uint8_t** texels, uint32_t* type, const char* path,
                              uint8_t** base, int* levels) {
    return Load(width, height, texels, type, path, base, levels, true);
}

int TTGetContainerInfoFromMemory(TTContainerInfo* info, const void* data, int32_t size, const void* paletteData,
                                 int32_t paletteSize, int paletteIndex) {
    if (!info) return TT_ERR_NULL;
    memset(info, 0, sizeof *info);
    // Stays -1 when no index chunk comes before the texel chunk, which tells that case from a
    // stored index of 0.
    info->globalIndex = -1;
    if (paletteData) {
        // The palette is read first, and its failure returns before the container is looked at.
        int r = TTReadPaletteBank(nullptr, info->palette, &info->paletteBankId, &info->paletteCount, paletteData,
                                  paletteSize, paletteIndex);
        if (r) return r;
    }
    TTMemFile* stream = data && size >= 0 ? TTMemOpen(const_cast<void*>(data), size) : nullptr;
    if (!stream || stream == TT_MEM_INVALID) return TT_ERR_LAST;
    int result = TT_ERR_NO_CHUNK;
    uint8_t header[8];
    while (TTMemTell(stream) + 8 <= size) {
        TTMemRead(stream, header, 8);
        uint32_t id = Id(header), length = ttGet32(header + 4);
        int32_t at = TTMemTell(stream);
        // A chunk that claims more bytes than remain ends the walk, leaving TT_ERR_NO_CHUNK as the
        // result.
        if (length > static_cast<uint32_t>(size - at)) break;
        // Chunks with these two ids hold big-endian header fields, though the chunk length above
        // is read little-endian for them too.
        bool gc = id == TT_ID_GCIX || id == TT_ID_GVRT;
        if ((id == TT_ID_GBIX || id == TT_ID_GCIX) && length >= 8) {
            TTMemRead(stream, header, 8);
            uint32_t v = ttGet32(header);
            info->globalIndex = static_cast<int32_t>(gc ? ttSwap32(v) : v);
        } else if ((id == TT_ID_PVRT || id == TT_ID_UVRT || id == TT_ID_GVRT) && length >= 8) {
            TTMemRead(stream, header, 8);
            uint32_t t = ttGet32(header);
            uint16_t w = ttGet16(header + 4), h = ttGet16(header + 6);
            if (gc) t = ttSwap32(t), w = ttSwap16(w), h = ttSwap16(h);
            info->type = t, info->width = w, info->height = h;
            // Texels start after the 8 header bytes: with a 16-byte index chunk in front, the
            // payload begins at 24 and the texels at 32.
            info->dataOffset = at + 8;
            unsigned category = (t >> 8) & 0xF;
            bool ps2 = !gc && id == TT_ID_PVRT && TTIsSvrType(t);
            bool indexed = gc ? (category == 2 || category == 3 || category == 8 || category == 9)
                              : TTIsPaletteType(t) || TTIsVqType(t);
            result = ps2 ? TTCheckPs2Size(t, w, h) : TT_OK;
            // The information is filled in by now, so a caller still gets type and dimensions
            // along with this code for a texture without a palette or codebook. A failed PS2 size
            // check keeps its own code.
            if (result == TT_OK && !indexed) result = TT_ERR_UNSUPPORTED;
            break;
        }
        // Seeks from the chunk's payload start, not from the current position, because an index
        // chunk has already had 8 bytes read.
        TTMemSeek(stream, at + static_cast<int32_t>(length), 0);
    }
    TTMemClose(stream);
    return result;
}

}  // extern "C"
