// VQ .pvr files read back into a VQ record, and VQ records as bitmap files.
#include <cstring>
#include <string>
#include <vector>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Index bytes of a mipmapped file of `levels` levels, smallest first.
const int32_t kMipIndexBytes[12] = {0, 1, 2, 6, 22, 86, 342, 1366, 5462, 21846, 87382, 349526};

// Sides that are not a power of two up to 1024 count as 8. Results stay within 0 to 10, so the
// level count derived from them stays inside kMipIndexBytes.
int Log2Or8(int side) {
    for (int k = 0; k <= 10; ++k)
        if (side == 1 << k) return k;
    return 8;
}

// Codebook texel to bytes B, G, R, A by the pixel format.
void CodebookTexel(uint8_t* out, uint16_t v, int format) {
    // Components are shifted up with their low bits left zero, unlike the refilled bits of the
    // compressor: 0xF800 in format 1 gives red 248, not 255.
    switch (format) {
        case 0:
            out[0] = static_cast<uint8_t>((v & 31) << 3), out[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
            out[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3), out[3] = v & 0x8000 ? 255 : 0;
            break;
        case 1:
            out[0] = static_cast<uint8_t>((v & 31) << 3), out[1] = static_cast<uint8_t>(((v >> 5) & 63) << 2);
            out[2] = static_cast<uint8_t>((v >> 11) << 3), out[3] = 0;
            break;
        case 2:
            out[0] = static_cast<uint8_t>((v & 15) << 4), out[1] = static_cast<uint8_t>(((v >> 4) & 15) << 4);
            out[2] = static_cast<uint8_t>(((v >> 8) & 15) << 4), out[3] = static_cast<uint8_t>((v >> 12) << 4);
            break;
        default: memset(out, 0, 4); break;
    }
}

// Passes the given code through, so a failing step can return in one expression. `*out` in the
// reader is still null at that point.
int Fail(PVR_VQOutput* vq, int code) {
    PVR_FreeVQOutput(&vq);
    return code;
}

}  // namespace

extern "C" {

// Checks the header, then decodes the codebook, then the indices, testing the remaining length
// before each. The caller's record and global index are set only on success; the index is -1 when
// the file has no usable index chunk.
int PVR_ReadVQFile(PVR_VQOutput** out, int32_t* globalIndex, const char* path) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    int32_t size = 0;
    auto* image = static_cast<uint8_t*>(TTReadWholeFile(&size, path));
    if (!image) return TTErrorCode(TTGetLastError());
    // Frees the file image on every return from here on. The payload pointers lead into that
    // image, so it has to outlive the decoding.
    struct Holder {
        uint8_t* p;
        ~Holder() { TTFree(p); }
    } hold{image};
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    int32_t index = -1;
    if (ttFindChunkBytes(image, size, TT_ID_GBIX, &payload, &length) && length >= 4)
        index = static_cast<int32_t>(ttGet32(payload));
    if (!ttFindChunkBytes(image, size, TT_ID_PVRT, &payload, &length) || length < 8) return TT_ERR_NO_CHUNK;
    // The low byte is the pixel format and the next one the category: 0x0401 is a mipmapped file
    // in format 1.
    uint32_t type = ttGet32(payload) & 0xFFFF;
    int width = ttGet16(payload + 4), height = ttGet16(payload + 6);
    int category = static_cast<int>(type & 0xFF00);
    bool mipmapped = category == 0x0400 || category == 0x1100;
    bool small = category == 0x1000 || category == 0x1100;
    if (category != 0x0300 && category != 0x0400 && !small) {
        TTShowError("ERROR : this category is not VQ format");
        return TT_ERR_UNSUPPORTED;
    }
    int entries = 0;
    if (int r = TTCheckVqSize(width, height, mipmapped, small, &entries)) return r;
    // Indices are single bytes, so entries past 256 could not be reached.
    if (entries < 0 || entries > 256) return TT_ERR_UNSUPPORTED;
    auto* vq = static_cast<PVR_VQOutput*>(TTMalloc(sizeof(PVR_VQOutput)));
    if (!vq) return TT_ERR_MEMORY;
    vq->categoryCode = static_cast<int32_t>(type);
    vq->MipmapCnt = 1;
    vq->codebookSize = entries;
    const uint8_t* data = payload + 8;
    uint32_t left = length - 8;
    // An entry is four 16-bit texels, 8 bytes, so 256 entries need 2048 bytes.
    if (static_cast<uint32_t>(entries) * 8 > left) return Fail(vq, TT_ERR_READ);
    // The file holds each entry column by column; the record row by row.
    static const int kSlot[4] = {0, 2, 1, 3};
    // The second texel in the file goes to slot 2, below the first, and the third to slot 1, at
    // its right.
    for (int e = 0; e < entries; ++e)
        for (int t = 0; t < 4; ++t)
            CodebookTexel(vq->codebook[e] + kSlot[t] * 4, ttGet16(data + e * 8 + t * 2), static_cast<int>(type & 0xFF));
    data += entries * 8;
    left -= static_cast<uint32_t>(entries) * 8;
    // A side of 256 gives 8 + 1 = 9 levels and, from the table, 21846 index bytes.
    int levels = mipmapped ? Log2Or8(width < height ? width : height) + 1 : 1;
    // Side of the index grid, half the texel side. The 2-texel and 1-texel levels both come out as
    // 1.
    auto sideOf = [](int side, int level) {
        int v = side >> (level + 1);
        return v < 1 ? 1 : v;
    };
    int64_t total = mipmapped ? kMipIndexBytes[levels] : static_cast<int64_t>(sideOf(width, 0)) * sideOf(height, 0);
    if (total > left) return Fail(vq, TT_ERR_READ);
    vq->MipmapCnt = levels;
    for (int i = 0; i < levels; ++i) {
        int w = sideOf(width, i), h = sideOf(height, i);
        int64_t bytes = static_cast<int64_t>(w) * h;
        // The file runs from the smallest level up and the record from the largest down. With 9
        // levels, level 0 starts at 21846 - 16384 = 5462 and level 8 at 1 - 1 = 0.
        int64_t start = mipmapped ? kMipIndexBytes[levels - i] - bytes : 0;
        auto* indices = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes)));
        if (!indices) return Fail(vq, TT_ERR_MEMORY);
        // Stored before untwiddling, so the buffer already belongs to the record if that step
        // fails.
        vq->levels[i] = PVR_VQLevel{w, h, indices};
        if (int r = TTUntwiddleSquare(indices, data + start, w, 8)) return Fail(vq, r);
    }
    *out = vq;
    if (globalIndex) *globalIndex = index;
    return TT_OK;
}

// Sets the index in both places before writing; it stays set after the call.
int PVR_WriteVQFileIndexed(const char* path, const PVR_VQOutput* vq, int32_t globalIndex) {
    TTSetGlobalIndex(globalIndex);
    TTGetWorkingSettings()->globalIndex = globalIndex;
    return PVR_WriteVQPVRFile(path, vq);
}

// Draws each index as its 2x2 codebook block, so the bitmap is twice the grid in each direction,
// even for the 1x1 level.
int TTWriteVqLevelBitmap(const char* path, int level, const PVR_VQOutput* vq, int rgb) {
    if (!vq || level < 0 || level >= TT_MAX_LEVELS || !vq->levels[level].indices) return TT_ERR_NULL;
    const PVR_VQLevel& l = vq->levels[level];
    int64_t w = 2 * static_cast<int64_t>(l.width), h = 2 * static_cast<int64_t>(l.height);
    // Bitmap rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and are stored in 8.
    int64_t row = (w * 3 + 3) & ~int64_t{3};
    // The total must fit the int32_t length handed to the writer; 54 is the 14-byte file header
    // plus the 40-byte info header.
    if (l.width < 1 || l.height < 1 || 54 + row * h > 0x7FFFFFFF) return TT_ERR_UNSUPPORTED;
    std::vector<uint8_t> file(static_cast<size_t>(54 + row * h), 0);
    uint8_t* p = file.data();
    p[0] = 'B', p[1] = 'M';
    ttPut32(p + 2, static_cast<uint32_t>(file.size()));
    ttPut32(p + 10, 54);
    ttPut32(p + 14, 40);
    ttPut32(p + 18, static_cast<uint32_t>(w));
    ttPut32(p + 22, static_cast<uint32_t>(h));
    ttPut16(p + 26, 1);
    ttPut16(p + 28, 24);
    for (int64_t y = 0; y < h; ++y) {
        uint8_t* out = p + 54 + (h - 1 - y) * row;  // bottom-up
        for (int64_t x = 0; x < w; ++x) {
            // In a grid 4 wide, pixel x 3, y 2 reads index 1 * 4 + 1 = 5 and texel 1 of that
            // entry.
            uint8_t index = l.indices[(y / 2) * l.width + x / 2];
            const uint8_t* texel = vq->codebook[index] + ((y & 1) * 2 + (x & 1)) * 4;
            // Codebook bytes are already in the bitmap's blue, green, red order. Alpha is written
            // as grey instead.
            if (rgb)
                memcpy(out + x * 3, texel, 3);
            else
                out[x * 3] = out[x * 3 + 1] = out[x * 3 + 2] = texel[3];
        }
    }
    TTBytes part{file.data(), static_cast<int32_t>(file.size())};
    if (ttWriteWholeFile(path, &part, 1) != TT_OK) {
        TTShowError("Could not open the file %s", path ? path : "");
        return TT_ERR_OPEN;
    }
    return TT_OK;
}

static int WriteChannel(const char* path, const PVR_VQOutput* vq, int mip, int rgb) {
    if (!mip) return TTWriteVqLevelBitmap(path, 0, vq, rgb);
    std::string text = path;
    const char* found = ttSuffixDot(path);
    size_t dot = found ? static_cast<size_t>(found - path) : std::string::npos;
    std::string base = dot == std::string::npos ? text : text.substr(0, dot);
    std::string suffix = dot == std::string::npos ? "" : text.substr(dot + 1);
    // Names use the texel width, halved per level: a.bmp at 256 becomes a_256.bmp down to a_1.bmp.
    // Doubling each level's grid width instead would name the last two alike.
    int size = 2 * vq->levels[0].width;
    for (int i = 0; i < vq->MipmapCnt; ++i, size /= 2) {
        std::string name = base + "_" + std::to_string(size) + "." + suffix;
        // The first failure ends the loop, and files written before it remain.
        if (int r = TTWriteVqLevelBitmap(name.c_str(), i, vq, rgb)) return r;
    }
    return TT_OK;
}

int PVR_WriteVQtoBMPFile(const char* rgbPath, const char* alphaPath, const PVR_VQOutput* vq, int mip) {
    if (!vq) {
        TTShowError("PVR_WriteVQtoBMPFile: Invalid pVQImage");
        return TT_ERR_NULL;
    }
    // WriteChannel loops up to this count, so it is checked before any file is written.
    if (vq->MipmapCnt < 1 || vq->MipmapCnt > TT_MAX_LEVELS) {
        TTShowError("PVR_WriteVQtoBMPFile: Invalid number of mipmap levels");
        return TT_ERR_LEVEL_COUNT;
    }
    if (!rgbPath) {
        TTShowError("No rgb filename given");
        return TT_ERR_NULL;
    }
    if (int r = WriteChannel(rgbPath, vq, mip, 1)) return r;
    // The alpha path is optional, and its files are written only after the colour files succeeded.
    return alphaPath ? WriteChannel(alphaPath, vq, mip, 0) : TT_OK;
}

}  // extern "C"
