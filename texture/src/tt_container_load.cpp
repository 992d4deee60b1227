// Containers and palette files as 32-bit source levels: the chunk walk over a
// whole file image, palette expansion and the PVR_Input the conversion reads.
#include <cstring>
#include <string>

#include "tt_internal.h"
#include "ttlib.h"

namespace {

// Puts the first byte on top, so an id compares in the order its letters have in the file.
// Lengths, by contrast, are little-endian.
uint32_t Id(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// For the index in a GCIX chunk, which is stored big-endian.
uint32_t Big32(const uint8_t* p) { return ttSwap32(ttGet32(p)); }

// `payload` points into the searched image and owns nothing, so it is good only while the image
// lives. A null payload with `truncated` set means that the wanted chunk is there but cut short.
struct Found {
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    bool truncated = false;
};

// First chunk with one of the ids; a chunk whose length runs past the image is refused.
Found FindChunk(const uint8_t* image, int32_t size, uint32_t first, uint32_t second) {
    Found f;
    int64_t at = 0;
    // Needs a full 8-byte header, id and length, before it looks at a chunk.
    while (at + 8 <= size) {
        uint32_t id = Id(image + at), length = ttGet32(image + at + 4);
        bool wanted = id == first || id == second;
        // Compared as unsigned 64-bit values, so a length above 0x7FFFFFFF cannot pass as
        // negative. An overlong chunk ends the walk even if it is not a wanted one, because the
        // next header cannot be located.
        if (length > static_cast<uint64_t>(size - at - 8)) {
            f.truncated = wanted;
            return f;
        }
        if (wanted) {
            f.payload = image + at + 8;
            f.length = static_cast<int32_t>(length);
            return f;
        }
        // The next chunk starts right after the payload, with no alignment. The step is at least
        // 8, so the walk ends even with empty chunks.
        at += 8 + static_cast<int64_t>(length);
    }
    return f;
}

// Palette entries (pixel format of the container family) as 32-bit texels.
void ExpandEntries(uint8_t* out, const uint8_t* entries, int count, int format, bool psp) {
    int size = psp ? TTUvrPaletteDataSize(format, 1) : TTPaletteDataSize(format, 1);
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = entries + static_cast<size_t>(i) * size;
        uint32_t v = size == 4 ? ttGet32(p) : ttGet16(p);
        uint8_t a = 255, r = 0, g = 0, b = 0;
        if (psp)
            TTUnpackUvrPixel(&a, &b, &g, &r, v, format, 1);  // blue sits where the others keep red
        else
            TTUnpackPvrPixel(&a, &r, &g, &b, v, format, 1);
        uint8_t* t = out + static_cast<size_t>(i) * 4;
        // Stored as blue, green, red, alpha, which reads as an ARGB word on a little-endian
        // machine.
        t[0] = b, t[1] = g, t[2] = r, t[3] = a;
    }
}

struct Palette {
    // Zeroed at the start, so slots past `count` stay transparent black.
    uint8_t texels[256 * 4] = {};
    int count = 0;
};

// First "PVPL" or "UVPL" chunk of a palette file image.
bool ReadPaletteImage(const uint8_t* image, int32_t size, Palette* palette) {
    Found f = FindChunk(image, size, TT_ID_PVPL, TT_ID_UVPL);
    if (!f.payload || f.length < 8) return false;
    // The two families number their pixel formats separately, so the chunk id, 8 bytes before the
    // payload, decides how entries are sized and unpacked.
    bool psp = Id(f.payload - 8) == TT_ID_UVPL;
    int format = ttGet16(f.payload), count = ttGet16(f.payload + 6);
    int entrySize = psp ? TTUvrPaletteDataSize(format, 1) : TTPaletteDataSize(format, 1);
    // Entries follow an 8-byte header: 256 entries of 2 bytes need a payload of 520. Checked
    // before expansion, as both the source and the 256-slot table could be overrun.
    if (count > 256 || static_cast<int64_t>(count) * entrySize > f.length - 8) return false;
    ExpandEntries(palette->texels, f.payload + 8, count, format, psp);
    palette->count = count;
    return true;
}

bool ReadPaletteFile(const std::string& path, Palette* palette) {
    int32_t size = 0;
    auto* image = static_cast<uint8_t*>(TTReadWholeFile(&size, path.c_str()));
    if (!image) return false;
    bool ok = ReadPaletteImage(image, size, palette);
    // The entries have been expanded into `palette` by now, so the image is no longer needed.
    TTFree(image);
    return ok;
}

std::string PaletteSuffix(int kind) {
    switch (kind) {
        case 7: return ".svp";
        case 9: return ".xvp";
        case 22: return ".uvp";
        default: return ".pvp";
    }
}

// Hands the result back, so an error path can release the decoded levels and return in one
// statement.
int Fail(PVR_Input* decoded, int result) {
    TTFreeDecodedInput(decoded);
    return result;
}

}  // namespace

extern "C" {

int TTDecodeContainerImage(PVR_Input* input, uint32_t* type, int* width, int* height, int32_t* globalIndex,
                           const uint8_t* image, int32_t size) {
    if (!input || !image || size < 0) return TT_ERR_NULL;
    *input = PVR_Input{};
    // The index chunk is optional; without a usable one the caller gets -1.
    Found index = FindChunk(image, size, TT_ID_GBIX, TT_ID_GCIX);
    if (globalIndex) {
        *globalIndex = -1;
        if (index.payload && index.length >= 8)
            *globalIndex = static_cast<int32_t>(Id(index.payload - 8) == TT_ID_GCIX ? Big32(index.payload)
                                                                                   : ttGet32(index.payload));
    }
    Found texture = FindChunk(image, size, TT_ID_PVRT, TT_ID_UVRT);
    if (!texture.payload) {
        // GameCube containers are not decoded here.
        if (FindChunk(image, size, TT_ID_GVRT, 0).payload) return TT_ERR_UNSUPPORTED;
        return texture.truncated ? TT_ERR_TRUNCATED : TT_ERR_NO_CHUNK;
    }
    if (texture.length < 8) return TT_ERR_TRUNCATED;
    uint32_t t = ttGet32(texture.payload);
    int w = ttGet16(texture.payload + 4), h = ttGet16(texture.payload + 6);
    // Type and size are handed out before decoding, so they are filled in even when the texels
    // turn out to be unsupported.
    if (type) *type = t;
    if (width) *width = w;
    if (height) *height = h;
    const uint8_t* data = texture.payload + 8;
    int32_t length = texture.length - 8;
    int result;
    // The UVRT family is recognised by its chunk id and must be tested first; the others share the
    // PVRT id and are told apart by type.
    if (Id(texture.payload - 8) == TT_ID_UVRT)
        result = TTDecodeUvrTexels(input, data, length, w, h, t);
    else if (TTIsSvrType(t))
        result = TTDecodeSvrTexels(input, data, length, w, h, t);
    else if (TTIsXvrType(t))
        result = TTDecodeXvrTexels(input, data, length, w, h, t);
    else if (TTIsPvrType(t))
        result = TTDecodePvrTexels(input, data, length, w, h, t);
    else
        result = TT_ERR_UNSUPPORTED;
    if (result) TTFreeDecodedInput(input);
    return result;
}

// Decodes into a local PVR_Input first, then moves or expands each level into `input`, so the
// caller ends up with 32-bit texels whether or not the file was palettised.
int TTLoadContainerTexels(PVR_Input* input, int fileKind, const char* path) {
    if (!input || !path) return TT_ERR_NULL;
    int32_t size = 0;
    auto* image = static_cast<uint8_t*>(TTReadWholeFile(&size, path));
    if (!image) return TT_ERR_READ;
    PVR_Input decoded{};
    uint32_t type = 0;
    int width = 0, height = 0;
    int result = TTDecodeContainerImage(&decoded, &type, &width, &height, nullptr, image, size);
    TTFree(image);
    if (result) return result == TT_ERR_MEMORY ? TT_ERR_MEMORY : TT_ERR_READ;

    Palette palette;
    bool psp = TTIsUvrType(type) != 0;
    // A texelType of 2 means palette indices. The first bank inside the container wins; without
    // one, a palette file beside the texture is needed, with the suffix chosen by `fileKind`.
    if (decoded.texelType == 2) {
        if (decoded.paletteBanks && decoded.paletteBanks->count > 0) {
            const TTPalette& bank = decoded.paletteBanks->banks[0];
            palette.count = bank.entryCount > 256 ? 256 : bank.entryCount;
            ExpandEntries(palette.texels, static_cast<const uint8_t*>(bank.entries), palette.count, bank.pixelFormat,
                          psp);
        } else {
            char beside[TT_JOIN_PATH_MAX];
            if (!TTMakeSuffixedPath(beside, path, PaletteSuffix(fileKind).c_str()) || !ReadPaletteFile(beside, &palette))
                return Fail(&decoded, TT_ERR_READ);
        }
    }
    int count = decoded.MipmapCnt < 1 ? 1 : decoded.MipmapCnt;
    for (int i = 0; i < count; ++i) {
        TTTexelLevel& level = decoded.levels[i];
        if (decoded.texelType != 2) {
            input->levels[i] = level;  // already 32-bit texels: the block changes hands
            // Clearing the source keeps the final TTFreeDecodedInput from freeing a block that
            // `input` now holds.
            level = TTTexelLevel{};
            continue;
        }
        int64_t n = static_cast<int64_t>(level.width) * level.height;
        auto* out = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(n * 4)));
        if (!out) return Fail(&decoded, TT_ERR_MEMORY);
        for (int64_t k = 0; k < n; ++k) {
            // At 4 bits the even texel is in the high half of the byte: 0x3A gives index 3 and
            // then 10.
            int index = decoded.bits == 4 ? (k & 1 ? level.texels[k / 2] & 15 : level.texels[k / 2] >> 4)
                                          : level.texels[k];
            // Indices past the palette's entries read as transparent black.
            if (index < palette.count) memcpy(out + k * 4, palette.texels + index * 4, 4);
        }
        input->levels[i] = {level.width, level.height, out};
    }
    input->MipmapCnt = count;
    input->texelType = 0;
    input->bits = 32;
    // Releases what did not change hands, such as the index levels that have been expanded.
    TTFreeDecodedInput(&decoded);
    return TT_OK;
}

int TTLoadPaletteFileTexels(PVR_Input* input, const char* path) {
    if (!input || !path) return TT_ERR_NULL;
    Palette palette;
    if (!ReadPaletteFile(path, &palette)) return TT_ERR_READ;
    // A palette shows as a 16 x 16 image, entries in row order.
    auto* out = static_cast<uint8_t*>(TTMalloc(16 * 16 * 4));
    if (!out) return TT_ERR_MEMORY;
    // Both sides are 1024 bytes: 256 entries of four bytes fill the 16 x 16 image exactly, and a
    // shorter palette leaves the rest transparent black.
    memcpy(out, palette.texels, sizeof palette.texels);
    input->levels[0] = {16, 16, out};
    input->MipmapCnt = 1;
    input->texelType = 0;
    input->bits = 32;
    return TT_OK;
}

}  // extern "C"
