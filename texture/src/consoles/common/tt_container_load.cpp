// Containers and palette files as 32-bit source levels: the chunk walk over a
// whole file image, palette expansion and the PVR_Input the conversion reads.
#include <cstring>
#include <string>
#include <utility>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Puts the first byte on top, so an id reads in file order whatever the machine's byte order.
uint32_t Id(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint32_t Big32(const uint8_t* p) { return ttSwap32(ttGet32(p)); }

// The payload points into the searched image and is not owned, so the image has to outlive it. It
// stays null when the chunk is absent or cut off, and `truncated` tells the two apart.
struct Found {
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    bool truncated = false;
};

// First chunk with one of the ids; a chunk whose length runs past the image is refused.
Found FindChunk(const uint8_t* image, int32_t size, uint32_t first, uint32_t second) {
    Found f;
    int64_t at = 0;
    // Runs while a full 8-byte header, id and length, is left; this also keeps the subtraction
    // below from going negative.
    while (at + 8 <= size) {
        uint32_t id = Id(image + at), length = ttGet32(image + at + 4);
        bool wanted = id == first || id == second;
        // Compared as unsigned 64-bit values, so a length above 0x7FFFFFFF is seen as too long
        // instead of turning negative.
        if (length > static_cast<uint64_t>(size - at - 8)) {
            // An overlong chunk ends the walk even if it is not the one wanted, as the next header
            // can no longer be located.
            f.truncated = wanted;
            return f;
        }
        if (wanted) {
            f.payload = image + at + 8;
            f.length = static_cast<int32_t>(length);
            return f;
        }
        // Moves at least 8 bytes, so chunks of length 0 cannot stall the loop. No padding is
        // assumed between chunks.
        at += 8 + static_cast<int64_t>(length);
    }
    return f;
}

// Starts zeroed, so entries that a short palette does not fill stay transparent black.
struct Palette {
    uint8_t texels[256 * 4] = {};
    int count = 0;
};

}  // namespace

extern "C" {

int TTDecodeContainerImage(PVR_Input* input, uint32_t* type, int* width, int* height, int32_t* globalIndex,
                           const uint8_t* image, int32_t size) {
    // The input is reset right after this check without freeing what it held, so it must own
    // nothing on entry. On success the caller releases it with TTFreeDecodedInput; after a failure
    // nothing is left to release.
    if (!input || !image || size < 0) return TT_ERR_NULL;
    *input = PVR_Input{};
    Found index = FindChunk(image, size, TT_ID_GBIX, TT_ID_GCIX);
    if (globalIndex) {
        *globalIndex = -1;
        // The index is optional: a missing or short chunk leaves -1. The id sits 8 bytes before
        // the payload and selects the byte order, big-endian for GCIX.
        if (index.payload && index.length >= 8)
            *globalIndex = static_cast<int32_t>(Id(index.payload - 8) == TT_ID_GCIX ? Big32(index.payload)
                                                                                   : ttGet32(index.payload));
    }
    // PVRT and UVRT are looked for first; GVRT is tried when neither gives a payload.
    Found texture = FindChunk(image, size, TT_ID_PVRT, TT_ID_UVRT);
    if (!texture.payload) {
        Found gc = FindChunk(image, size, TT_ID_GVRT, 0);
        if (gc.payload) {
            if (gc.length < 8) return TT_ERR_TRUNCATED;
            // GameCube fields are big-endian.
            uint32_t t = Big32(gc.payload);
            int w = ttSwap16(ttGet16(gc.payload + 4)), h = ttSwap16(ttGet16(gc.payload + 6));
            // The type and size are handed out before decoding, so the caller has them even when
            // the texels are refused.
            if (type) *type = t;
            if (width) *width = w;
            if (height) *height = h;
            int result = TTDecodeGvrTexels(input, gc.payload + 8, gc.length - 8, w, h, t);
            if (result) TTFreeDecodedInput(input);
            return result;
        }
        // A wanted chunk that was cut off is reported as truncated, not as absent.
        return texture.truncated || gc.truncated ? TT_ERR_TRUNCATED : TT_ERR_NO_CHUNK;
    }
    // Four bytes of type and two each for width and height come before the texel data.
    if (texture.length < 8) return TT_ERR_TRUNCATED;
    uint32_t t = ttGet32(texture.payload);
    int w = ttGet16(texture.payload + 4), h = ttGet16(texture.payload + 6);
    if (type) *type = t;
    if (width) *width = w;
    if (height) *height = h;
    const uint8_t* data = texture.payload + 8;
    int32_t length = texture.length - 8;
    int result;
    // The UVRT id settles the family by itself. PVRT is shared by three consoles, so there the
    // type code has to decide.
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
    // The decoders above have already cleaned up after themselves; the second pass finds cleared
    // pointers.
    if (result) TTFreeDecodedInput(input);
    return result;
}

int TTLoadContainerTexels(PVR_Input* input, int fileKind, const char* path) {
    (void)fileKind;  // the container's own chunks name its family
    if (!input || !path) return TT_ERR_NULL;
    int32_t size = 0;
    auto* image = static_cast<uint8_t*>(TTReadWholeFile(&size, path));
    if (!image) return TT_ERR_READ;
    PVR_Input levels{};
    int result = TTContainerArgbLevels(&levels, nullptr, image, size, path);
    TTFree(image);
    if (result) return result == TT_ERR_MEMORY ? TT_ERR_MEMORY : TT_ERR_READ;
    // The level blocks change owner here: the local struct is dropped without freeing them, and
    // the input must free them later.
    for (int i = 0; i < levels.MipmapCnt; ++i) input->levels[i] = levels.levels[i];
    input->MipmapCnt = levels.MipmapCnt;
    input->texelType = 0;
    input->bits = 32;
    return TT_OK;
}

int TTLoadPaletteFileTexels(PVR_Input* input, const char* path) {
    if (!input || !path) return TT_ERR_NULL;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TT_ERR_READ;
    PVR_Input image{};
    int r = TTLoadPaletteFileInput(&image, nullptr, nullptr, nullptr, nullptr, file, 1);
    TTFileClose(file);
    if (r) return r == TT_ERR_MEMORY ? r : TT_ERR_READ;
    // Takes over the 16 x 16 block that TTLoadPaletteFileInput allocated.
    input->levels[0] = image.levels[0];
    input->MipmapCnt = 1;
    input->texelType = 0;
    input->bits = 32;
    return TT_OK;
}

}  // extern "C"

namespace {

// The stream from its position to its end; empty on a read failure.
bool ReadRest(std::string* out, void* stream, int diskFlag) {
    int32_t at = ttTell(stream, diskFlag), end = ttSize(stream, diskFlag);
    if (at < 0 || end < at) return false;
    out->assign(static_cast<size_t>(end - at), '\0');
    // Nothing left to read counts as success, and the read is skipped.
    return out->empty() || ttRead(stream, out->data(), end - at, diskFlag);
}

}  // namespace

extern "C" {

int TTLoadPaletteFileInput(PVR_Input* image, int* width, int* height, int* format, int* kind, void* stream,
                           int diskFlag) {
    if (!image || !stream) return TT_ERR_NULL;
    std::string rest;
    if (!ReadRest(&rest, stream, diskFlag)) return TT_ERR_READ;
    const auto* data = reinterpret_cast<const uint8_t*>(rest.data());
    auto size = static_cast<int32_t>(rest.size());
    TTPalette record{};
    Palette palette;
    int r = TTReadPaletteBank(&record, palette.texels, nullptr, &palette.count, data, size, 0);
    // The output image is untouched on this and the next error return, because it is filled after
    // the allocation.
    if (r) return r == TT_ERR_NO_BANK ? TT_ERR_NO_CHUNK : r;
    Found pvpl = FindChunk(data, size, TT_ID_PVPL, 0), gvpl = FindChunk(data, size, TT_ID_GVPL, 0),
          uvpl = FindChunk(data, size, TT_ID_UVPL, 0);
    // The first palette chunk names the family.
    const uint8_t* first = nullptr;
    int family = 0;
    // The payloads all point into the same buffer, so the lowest address is the chunk that comes
    // first in the file. The family stays 0 if none is found.
    for (auto [found, k] : {std::pair{pvpl, 5}, std::pair{gvpl, 8}, std::pair{uvpl, 22}})
        if (found.payload && (!first || found.payload < first)) first = found.payload, family = k;
    // A palette shows as a 16 x 16 image, entries in row order.
    auto* out = static_cast<uint8_t*>(TTMalloc(16 * 16 * 4));
    if (!out) return TT_ERR_MEMORY;
    // Both sides are 1024 bytes, 256 entries of 4 bytes; the two sizes have to stay equal.
    memcpy(out, palette.texels, sizeof palette.texels);
    *image = PVR_Input{};
    image->levels[0] = {16, 16, out};
    image->MipmapCnt = 1;
    image->texelType = 0;
    image->bits = 32;
    if (width) *width = 16;
    if (height) *height = 16;
    if (format) *format = record.pixelFormat;
    if (kind) *kind = family;
    return TT_OK;
}

int TTLoadContainerInput(PVR_Input* input, int32_t* globalIndex, int* width, int* height, uint32_t* type, int* kind,
                         void* stream, int diskFlag) {
    if (!input || !stream) return TT_ERR_NULL;
    std::string rest;
    if (!ReadRest(&rest, stream, diskFlag)) return TT_ERR_READ;
    const auto* data = reinterpret_cast<const uint8_t*>(rest.data());
    auto size = static_cast<int32_t>(rest.size());
    uint32_t t = 0;
    // Reads from `rest`, which is released on return.
    int r = TTDecodeContainerImage(input, &t, width, height, globalIndex, data, size);
    if (r) return r == TT_ERR_TRUNCATED ? TT_ERR_READ : r;
    if (type) *type = t;
    if (kind) {
        // Uses the same family numbers as the palette loader, 5, 8 and 22, and adds 7 and 9 for
        // the PS2 and Xbox types that share the PVRT chunk.
        if (FindChunk(data, size, TT_ID_PVRT, 0).payload)
            *kind = TTIsSvrType(t) ? 7 : TTIsXvrType(t) ? 9 : 5;
        else
            *kind = FindChunk(data, size, TT_ID_UVRT, 0).payload ? 22 : 8;
    }
    return TT_OK;
}

int TTLoadContainerInputFile(PVR_Input* input, int32_t* globalIndex, int* width, int* height, uint32_t* type,
                             int* kind, const char* path) {
    if (!input || !path) return TT_ERR_NULL;
    FILE* file = TTFileOpen(path, "rb");
    // A file that cannot be opened gives TT_ERR_OPEN here, unlike the two path loaders above,
    // which return TT_ERR_READ.
    if (!file) return TT_ERR_OPEN;
    int r = TTLoadContainerInput(input, globalIndex, width, height, type, kind, file, 1);
    TTFileClose(file);
    return r;
}

}  // extern "C"
