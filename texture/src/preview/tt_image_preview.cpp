// Preview texels of image files, reduced to a requested size.
#include <cstring>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"
#include "preview/tt_preview_internal.h"
#include "ttlib.h"

namespace {

// Keeps a scaled side from vanishing: a 4096 by 1 image boxed to 64 by 64 gets 64 * 1 / 4096 = 0
// rows, raised here to 1.
int Positive(int v) { return v < 1 ? 1 : v; }

void StoreSize(int32_t* width, int32_t* height, int32_t* depth, int w, int h, int d) {
    if (width) *width = w;
    if (height) *height = h;
    if (depth) *depth = d;
}

// 32-bit texels of any kind with a loader, at full size.
int LoadFull(TTTexelLevel* level, int kind, const char* path) {
    PVR_Input input{};
    int r;
    if (kind == 5 || kind == 7 || kind == 8 || kind == 9 || kind == 22)
        r = TTLoadContainerTexels(&input, kind, path);
    else
        r = TTLoadTexelsOfKind(&input, kind, path);
    if (r) {
        PVR_FreeInput(&input);
        return r;
    }
    *level = input.levels[0];
    // Level 0's texels now belong to the caller, so the pointer is cleared before the record is
    // freed with whatever else it holds.
    input.levels[0].texels = nullptr;
    PVR_FreeInput(&input);
    return level->texels ? TT_OK : TT_ERR_READ;
}

}  // namespace

// The two sides come in as the request and go out as the result. A box of -100 by -100 turns 640
// by 480 into 100 by 100 * 480 / 640 = 75. Otherwise each axis stands alone and aspect is not
// kept: 50 by 0 on a 200 by 100 image gives 50 by 100.
void ttDeliveredSize(int imageWidth, int imageHeight, int* width, int* height) {
    int w = *width, h = *height;
    if (w < 0 && h < 0) {
        int boxW = -w, boxH = -h;
        if (imageWidth > imageHeight) {
            w = boxW;
            h = static_cast<int>(static_cast<int64_t>(boxW) * imageHeight / imageWidth);
        } else {
            h = boxH;
            w = static_cast<int>(static_cast<int64_t>(imageWidth) * boxH / imageHeight);
        }
        *width = Positive(w);
        *height = Positive(h);
        return;
    }
    *width = w > 0 && w < imageWidth ? w : imageWidth;
    *height = h > 0 && h < imageHeight ? h : imageHeight;
}

// Each output texel copies the source texel at its scaled position, with no blending: 4 columns
// cut to 2 take columns 0 and 2. The source is never freed here, so callers compare the two
// pointers before they free it.
uint8_t* ttReduceTexels(uint8_t* texels, int width, int height, int outWidth, int outHeight) {
    if (outWidth == width && outHeight == height) return texels;
    auto* out = static_cast<uint8_t*>(ttMallocPicture(ttPictureBytes(outWidth, outHeight, 4)));
    if (!out) return nullptr;
    for (int y = 0; y < outHeight; ++y) {
        int64_t sy = static_cast<int64_t>(y) * height / outHeight;
        for (int x = 0; x < outWidth; ++x) {
            int64_t sx = static_cast<int64_t>(x) * width / outWidth;
            memcpy(out + (static_cast<int64_t>(y) * outWidth + x) * 4, texels + (sy * width + sx) * 4, 4);
        }
    }
    return out;
}

extern "C" {

// Width and height carry the request in and the size out. With null texels the header alone is
// read and the image's full size is reported, whatever was requested.
int TTReadPixPreview(uint8_t** texels, int32_t* width, int32_t* height, int32_t* depth, const char* path) {
    if (texels) *texels = nullptr;
    if (!width || !height) return TT_ERR_NULL;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TTErrorCode(TTGetLastError());
    uint16_t header[5];
    if (!TTReadPixHeader(file, header)) {
        TTFileClose(file);
        return TT_ERR_READ;
    }
    int w = header[0], h = header[1], d = header[4];
    if (!texels) {
        TTFileClose(file);
        StoreSize(width, height, depth, w, h, d);
        return TT_OK;
    }
    if (d != 8 && d != 24) {
        TTFileClose(file);
        return TT_ERR_UNSUPPORTED;
    }
    if (!ttSideOk(w) || !ttSideOk(h)) {
        TTFileClose(file);
        return TT_ERR_CONTENT;
    }
    int dw = *width, dh = *height;
    ttDeliveredSize(w, h, &dw, &dh);
    int32_t fileSize = TTFileGetSize(file);
    int32_t rest = fileSize - 10;
    uint8_t* data = rest > 0 ? static_cast<uint8_t*>(TTMalloc(rest)) : nullptr;
    if (rest <= 0 || !data || !TTFileRead(file, data, rest)) {
        TTFree(data);
        TTFileClose(file);
        return rest > 0 && !data ? TT_ERR_MEMORY : TT_ERR_READ;
    }
    TTFileClose(file);
    auto* out = static_cast<uint8_t*>(ttMallocPicture(ttPictureBytes(dw, dh, 4)));
    if (!out) {
        TTFree(data);
        return TT_ERR_MEMORY;
    }
    // Runs continue across rows; every source texel maps onto one delivered
    // texel, and a run of texels landing on the same one writes it once.
    int packet = d == 8 ? 2 : 4;
    int64_t total = static_cast<int64_t>(w) * h, at = 0, last = -1;
    // An incomplete packet at the end is ignored, as are packets left over once every source texel
    // is placed.
    for (int32_t p = 0; p + packet <= rest && at < total; p += packet) {
        const uint8_t* q = data + p;
        // A packet is a count and then one grey byte, spread over all three channels, or blue,
        // green and red.
        uint8_t b = q[1], g = d == 8 ? q[1] : q[2], r = d == 8 ? q[1] : q[3];
        for (int n = q[0]; n > 0 && at < total; --n, ++at) {
            int64_t x = at % w, y = at / w;
            // In 4 by 4 cut to 2 by 2, source columns 0 and 1 share a target and column 0 wins, as
            // the next one is skipped. Row 1 then writes over row 0, since other targets came in
            // between.
            int64_t target = x * dw / w + (y * dh / h) * dw;
            if (target == last) continue;
            last = target;
            uint8_t* t = out + target * 4;
            t[0] = b, t[1] = g, t[2] = r, t[3] = 255;
        }
    }
    TTFree(data);
    *texels = out;
    // Depth is the file's own 8 or 24, though the texels are 32-bit.
    StoreSize(width, height, depth, dw, dh, d);
    return TT_OK;
}

int TTReadBmpPreview(uint8_t** texels, int32_t* width, int32_t* height, int32_t* bits, const char* path) {
    if (texels) *texels = nullptr;
    if (!width || !height) return TT_ERR_NULL;
    int32_t w = 0, h = 0, b = 0;
    if (int r = TTGetBmpInfoFile(path, &w, &h, &b)) return r;
    // A size query is answered before the depth check, so it also works for depths that can't be
    // previewed.
    if (!texels) {
        StoreSize(width, height, bits, w, h, b);
        return TT_OK;
    }
    if (b != 4 && b != 8 && b != 24) return TT_ERR_UNSUPPORTED;
    TTTexelLevel level{};
    if (b == 24) {
        if (int r = TTLoadBmpTexels(&level, path)) return r;
        for (int64_t i = 0; i < static_cast<int64_t>(level.width) * level.height; ++i) level.texels[i * 4 + 3] = 255;
    } else {
        uint8_t *indices = nullptr, *palette = nullptr;
        int32_t count = 0;
        if (int r = TTReadBmpIndices(path, &indices, &palette, &w, &h, &b, &count)) return r;
        level.width = w;
        level.height = h;
        level.texels = static_cast<uint8_t*>(ttMallocPicture(ttPictureBytes(w, h, 4)));
        if (!level.texels) {
            TTFree(indices);
            TTFree(palette);
            return TT_ERR_MEMORY;
        }
        // Indices are one byte a pixel here, for 4-bit images too; the fourth byte of a palette
        // entry is dropped in favour of full alpha.
        for (int64_t i = 0; i < static_cast<int64_t>(w) * h; ++i) {
            memcpy(level.texels + i * 4, palette + indices[i] * 4, 3);
            level.texels[i * 4 + 3] = 255;
        }
        TTFree(indices);
        TTFree(palette);
    }
    int dw = *width, dh = *height;
    ttDeliveredSize(level.width, level.height, &dw, &dh);
    uint8_t* out = ttReduceTexels(level.texels, level.width, level.height, dw, dh);
    // At full size both pointers are the same block, which is about to be handed out. A null
    // result differs from the source, so the source is freed then too.
    if (out != level.texels) TTFree(level.texels);
    if (!out) return TT_ERR_MEMORY;
    *texels = out;
    StoreSize(width, height, bits, dw, dh, b);
    return TT_OK;
}

int TTReadImagePreview(uint8_t** texels, int32_t* width, int32_t* height, int32_t* depth, const char* path) {
    if (texels) *texels = nullptr;
    if (depth) *depth = 0;
    if (!width || !height) return TT_ERR_NULL;
    int kind = ttPreviewKind(path);
    if (kind == TT_ERR_NO_NAME) return kind;
    switch (kind) {
        case 1: return TTReadBmpPreview(texels, width, height, depth, path);
        case 4: return TTReadPixPreview(texels, width, height, depth, path);
        case 2: case 3: case 13: case 14: case 15: case 19:
        case 5: case 7: case 8: case 9: case 22: break;
        default: return TT_ERR_UNSUPPORTED;
    }
    TTTexelLevel level{};
    if (int r = LoadFull(&level, kind, path)) return r;
    int dw = *width, dh = *height;
    ttDeliveredSize(level.width, level.height, &dw, &dh);
    // Unlike the two readers above, a size query here loads the whole image and reports the
    // delivered size, not the full one.
    if (!texels) {
        TTFree(level.texels);
        StoreSize(width, height, depth, dw, dh, 32);
        return TT_OK;
    }
    uint8_t* out = ttReduceTexels(level.texels, level.width, level.height, dw, dh);
    if (out != level.texels) TTFree(level.texels);
    if (!out) return TT_ERR_MEMORY;
    *texels = out;
    StoreSize(width, height, depth, dw, dh, 32);
    return TT_OK;
}

}  // extern "C"
