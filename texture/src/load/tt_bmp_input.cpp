// 24-bit and palette BMP pairs (colour and optional alpha) read into an input record.
#include <cstring>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"
#include "ttlib.h"

namespace {

// Owns the file buffer and releases it on every return path, so it must not be copied: two copies
// would free the same memory. The accessors take byte offsets from the start of the file and check
// no bounds; they rely on Load having confirmed 54 bytes.
struct BmpFile {
    uint8_t* data = nullptr;
    int32_t size = 0;
    ~BmpFile() { TTFree(data); }
    uint32_t U32(int at) const { return ttGet32(data + at); }
    uint16_t U16(int at) const { return ttGet16(data + at); }
    int32_t Width() const { return static_cast<int32_t>(U32(18)); }
    int32_t Height() const { return static_cast<int32_t>(U32(22)); }
    int Bits() const { return U16(28); }
};

// The file and information headers must be there before any field is read.
int Load(BmpFile* bmp, const char* path, const char* kind) {
    bmp->data = static_cast<uint8_t*>(TTReadWholeFile(&bmp->size, path));
    if (!bmp->data) {
        TTShowError("Could not open the %s file %s", kind, path);
        return TT_ERR_OPEN;
    }
    if (bmp->size < 54) {
        TTShowError("Bad BMP bfType in file %s", path);
        return TT_ERR_CONTENT;
    }
    return TT_OK;
}

// Rounds three bytes per pixel up to a multiple of 4: a width of 3 needs 9 bytes and occupies 12.
// The 64-bit type keeps later products with the height from overflowing.
int64_t RowBytes(int64_t width) { return (width * 3 + 3) & ~int64_t{3}; }

}  // namespace

extern "C" {

// Checks the headers of both files before allocating the texels, so a refused file costs no image
// memory. *out stays null unless the whole read succeeds. Images that are not 24-bit are passed on
// to PVR_ReadPaletteBmpInput.
int PVR_ReadBmpInput(PVR_Input** out, const char* rgbPath, const char* alphaPath) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    PVR_Input* input = nullptr;
    if (TTCreateInput(&input, 0)) {
        TTShowError("Can't allocate memory for PVR_Input");
        return TT_ERR_MEMORY;
    }
    // Every failure after this point must go through here, since the input record has no other
    // owner yet. The file buffers need no mention because their destructors release them.
    auto fail = [&](int code) {
        TTDeleteInput(&input);
        return code;
    };
    if (!rgbPath) {
        TTShowError("No rgb filename given");
        return fail(TT_ERR_NULL);
    }
    BmpFile rgb;
    if (int r = Load(&rgb, rgbPath, "rgb")) return fail(r);
    // This is the signature "BM" read as a little-endian number.
    if (rgb.U16(0) != 0x4D42) {
        TTShowError("Bad BMP bfType in file %s", rgbPath);
        return fail(TT_ERR_CONTENT);
    }
    if (rgb.U32(14) != 40) {
        TTShowError("Bad BMP biSize size in file %s", rgbPath);
        return fail(TT_ERR_CONTENT);
    }
    int32_t width = rgb.Width(), height = rgb.Height();
    if (width < 1 || width > 4096) {
        TTShowError("Image width %d not supported", width);
        return fail(TT_ERR_CONTENT);
    }
    // BMP marks a top-down image with a negative height, so those files are refused here and the
    // copy loop can assume bottom-up rows.
    if (height < 1 || height > 4096) {
        TTShowError("Image height %d not supported", height);
        return fail(TT_ERR_CONTENT);
    }
    if (rgb.Bits() != 24) {
        // The palette reader creates its own record and reads the files again from their paths, so
        // this one is released first.
        TTDeleteInput(&input);
        return PVR_ReadPaletteBmpInput(out, rgbPath, alphaPath);
    }
    if (rgb.U32(10) != 54) {
        TTShowError("Bad BMP bfOffBits size in file %s", rgbPath);
        return fail(TT_ERR_CONTENT);
    }
    if (rgb.U32(30) != 0) {
        TTShowError("BMP file %s is not uncompressed", rgbPath);
        return fail(TT_ERR_CONTENT);
    }
    // Rows are padded to 4 bytes; the pixels must all be in the file.
    int64_t row = RowBytes(width);
    // For 5 by 2 pixels a row is 16 bytes and the file must have at least 54 + 32 = 86. Extra
    // bytes after the pixels are accepted.
    if (54 + row * height > rgb.size) return fail(TT_ERR_READ);
    BmpFile alpha;
    if (alphaPath) {
        if (int r = Load(&alpha, alphaPath, "alpha")) return fail(r);
        const char* message = nullptr;
        if (alpha.U16(0) != 0x4D42)
            message = "Bad BMP bfType in file %s";
        else if (alpha.U32(10) != 54)
            message = "Bad BMP bfOffBits size in file %s";
        else if (alpha.U32(14) != 40)
            message = "Bad BMP biSize size in file %s";
        if (message) {
            TTShowError(message, alphaPath);
            return fail(TT_ERR_CONTENT);
        }
        // Equal sizes let the copy loop use the same row length and offsets for both files.
        if (alpha.Width() != width || alpha.Height() != height) {
            TTShowError("rgb and alpha BMP images are not the same size");
            return fail(TT_ERR_CONTENT);
        }
        if (alpha.U32(30) != 0 || alpha.Bits() != 24) {
            TTShowError("BMP file %s is not uncompressed 24bits per pixel", alphaPath);
            return fail(TT_ERR_CONTENT);
        }
        if (54 + row * height > alpha.size) return fail(TT_ERR_READ);
    }
    auto* texels = static_cast<uint8_t*>(ttMallocPicture(ttPictureBytes(width, height, 4)));
    if (!texels) {
        TTShowError("Can't allocate memory for image texels");
        return fail(TT_ERR_MEMORY);
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = rgb.data + 54 + row * y;
        const uint8_t* a = alpha.data ? alpha.data + 54 + row * y : nullptr;
        uint8_t* t = texels + static_cast<int64_t>(height - 1 - y) * width * 4;  // bottom-up
        for (int32_t x = 0; x < width; ++x, t += 4) {
            // BMP stores blue, green and red in that order, which is already the texel order, so
            // the bytes need no swapping.
            memcpy(t, in + x * 3, 3);
            // Alpha comes from the red byte of the alpha image, and its other two channels are
            // ignored. Without an alpha file each texel is opaque.
            t[3] = a ? a[x * 3 + 2] : 255;
        }
    }
    input->texelType = 0;
    input->bits = 32;
    input->MipmapCnt = 1;
    // The record now holds the texel buffer, so it must not be freed here.
    input->levels[0] = TTTexelLevel{width, height, texels};
    *out = input;
    return TT_OK;
}

// Keeps the image as palette indices and puts the alpha into the palette entries. All buffers from
// TTReadBmpIndices are temporary and are freed through release on each path after the reads begin.
int PVR_ReadPaletteBmpInput(PVR_Input** out, const char* rgbPath, const char* alphaPath) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    if (!rgbPath) {
        TTShowError("No rgb filename given");
        return TT_ERR_NULL;
    }
    uint8_t *indices = nullptr, *palette = nullptr, *alphaIndices = nullptr, *alphaPalette = nullptr;
    int32_t width = 0, height = 0, bits = 0, count = 0;
    auto release = [&] {
        TTFree(indices);
        TTFree(palette);
        TTFree(alphaIndices);
        TTFree(alphaPalette);
    };
    int r = TTReadBmpIndices(rgbPath, &indices, &palette, &width, &height, &bits, &count);
    if (r || (bits != 4 && bits != 8)) {
        release();
        // A depth other than 0, 4 or 8 means the reader got far enough to learn the format, so its
        // error is replaced by the palette message: a failure with 24 bits ends in TT_ERR_CONTENT.
        // With a depth of 0, 4 or 8 the reader's own code is returned.
        if (r && bits != 4 && bits != 8 && bits != 0) r = 0;
        if (r) return r;
        TTError("\"%s\" is not palette indexed format\n", rgbPath);
        return TT_ERR_CONTENT;
    }
    if (alphaPath) {
        int32_t aw = 0, ah = 0, ab = 0, ac = 0;
        if ((r = TTReadBmpIndices(alphaPath, &alphaIndices, &alphaPalette, &aw, &ah, &ab, &ac))) {
            release();
            return r;
        }
    }
    if (count < 0 || count > 256) count = 256;  // the reader's palette holds 256 entries
    PVR_Input* input = nullptr;
    TTPalette* bank = nullptr;
    int64_t texels = static_cast<int64_t>(width) * height;
    // An odd number of four-bit texels needs one more half-used byte: 15 texels take 8 bytes.
    int64_t bytes = bits == 4 ? (texels + 1) / 2 : texels;
    if (TTCreateInput(&input, 2) || TTCreatePalette(&bank, 6, 0, count, 0, 1)) {
        TTDeleteInput(&input);
        release();
        return TT_ERR_MEMORY;
    }
    auto* level = static_cast<uint8_t*>(ttMallocPicture(bytes));
    // The bank is attached only once the pixel buffer exists. Until both steps succeed, neither
    // belongs to the input record, so the failure path frees the buffer, the entries and the bank
    // separately.
    if (!level || TTAppendPalette(&input->paletteBanks, bank, 1)) {
        TTFree(level);
        TTFree(bank->entries);
        TTFree(bank);
        TTDeleteInput(&input);
        release();
        return TT_ERR_MEMORY;
    }
    // Four-bit indices are packed two a byte, the first in the high nibble.
    for (int64_t i = 0; i < texels; ++i) {
        if (bits == 8)
            level[i] = indices[i];
        else
            level[i / 2] |= static_cast<uint8_t>((indices[i] & 15) << (i % 2 ? 0 : 4));
    }
    auto* entries = static_cast<uint8_t*>(bank->entries);
    for (int i = 0; i < count; ++i) {
        memcpy(entries + i * 4, palette + i * 4, 3);
        // Entry i takes its alpha from the red byte of entry i in the alpha file's palette. The
        // pixels of the alpha file are not consulted, so its palette has to be in the same order
        // as the colour file's.
        entries[i * 4 + 3] = alphaPalette ? alphaPalette[i * 4 + 2] : 255;
    }
    input->bits = bits;
    input->MipmapCnt = 1;
    input->levels[0] = TTTexelLevel{width, height, level};
    // Safe to drop the reader's buffers at this stage, because the indices and palette entries
    // have been copied into memory that the input record holds.
    release();
    *out = input;
    return TT_OK;
}

}  // extern "C"
