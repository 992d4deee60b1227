// The VQ priority map: 8-bit weights over the texture, handed in with the
// input or read from the red channel of a 24-bit BMP file (outside input:
// every header field and row read is checked).
#include <cstdio>
#include <cstring>

#include "consoles/quorlane/tt_vq_internal.h"
#include "core/tt_internal.h"

namespace {

// Keeps one weight map for the process and feeds it into the vector weights of a Context. A map
// arrives through PriorityFromMemory or PriorityReadFile, which both drop the previous map first
// and store the new one after their checks succeed. ApplyPriority then averages the map per mipmap
// level and adds the results to vectors whose grids and positions must already be filled. The
// global map owns its buffer until PriorityFree or the next load.
struct PriorityMap {
    uint8_t* values = nullptr;
    int width = 0, height = 0;
};
PriorityMap gMap;

bool SideOk(int v) { return v >= 1 && v <= 4096; }

int Refuse(FILE* file, int code, const char* format, const char* path) {
    TTFileClose(file);
    TTShowError(format, path);
    return code;
}

}  // namespace

namespace ttvq {

// Lends the buffer without giving it up: the pointer dies with the next load or PriorityFree. With
// no map loaded it is null and both sizes are 0.
const uint8_t* PriorityValues(int* width, int* height) {
    if (width) *width = gMap.width;
    if (height) *height = gMap.height;
    return gMap.values;
}

int ApplyPriority(Context& c, int mipmapOn) {
    if (!gMap.values) return TT_OK;
    int gw = c.gridWidth[0], gh = c.gridHeight[0];
    // Each vector covers 2x2 texels, so a 64x32 grid needs a 128x64 map.
    if (gMap.width != 2 * gw || gMap.height != 2 * gh) {
        TTShowError("RGB image and priority image not the same size");
        return TT_ERR_CONTENT;
    }
    // Level k averages 2^(k+1)-square blocks; levels end with the one-vector
    // grid, so the 1x1 texel level gets none.
    for (int k = 0; k < c.levelCount; ++k) {
        int w = gw >> k, h = gh >> k, block = 2 << k;
        if (w < 1 || h < 1) break;
        if (k > 0 && (mipmapOn != 1 || c.gridWidth[k] != w || c.gridHeight[k] != h)) break;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int64_t sum = 0;
                for (int by = 0; by < block; ++by) {
                    const uint8_t* row = gMap.values + static_cast<size_t>(y * block + by) * gMap.width + x * block;
                    for (int bx = 0; bx < block; ++bx) sum += row[bx];
                }
                // The mean runs from 0 to 255 and the shift brings it to 0 to 31: a mean of 200
                // adds 25, one below 8 adds nothing. Because weights accumulate, a second call on
                // the same context would count the map twice.
                int value = static_cast<int>(sum / (static_cast<int64_t>(block) * block)) >> 3;
                c.vectors[c.positions[k][static_cast<size_t>(y) * c.gridWidth[k] + x]].weight += value;
            }
        if (w == 1) break;
    }
    return TT_OK;
}

}  // namespace ttvq

extern "C" {

// Takes ownership of values even when it refuses them, so the caller must not free the buffer
// afterwards.
int PriorityFromMemory(uint8_t* values, int width, int height) {
    PriorityFree();
    if (!SideOk(width)) {
        TTFree(values);
        TTShowError("Image width %d not supported", width);
        return TT_ERR_UNSUPPORTED;
    }
    if (!SideOk(height)) {
        TTFree(values);
        TTShowError("Image height %d not supported", height);
        return TT_ERR_UNSUPPORTED;
    }
    gMap = {values, width, height};
    return TT_OK;
}

int PriorityReadFile(const char* path) {
    PriorityFree();
    FILE* file = path ? TTFileOpen(path, "rb") : nullptr;
    if (!file) {
        TTShowError("Could not open the priority file %s", path ? path : "");
        return TT_ERR_OPEN;
    }
    uint8_t h[54];
    if (fread(h, 1, sizeof h, file) != sizeof h) return Refuse(file, TT_ERR_CONTENT, "Bad BMP bfType in file %s", path);
    auto u16 = [&](int at) { return static_cast<uint32_t>(h[at] | h[at + 1] << 8); };
    // Fields are little-endian and assembled byte by byte, so h needs no alignment: hex bytes 36
    // 00 00 00 give 54.
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    if (h[0] != 'B' || h[1] != 'M') return Refuse(file, TT_ERR_CONTENT, "Bad BMP bfType in file %s", path);
    if (u32(10) != 54) return Refuse(file, TT_ERR_CONTENT, "Bad BMP bfOffBits size in file %s", path);
    if (u32(14) != 40) return Refuse(file, TT_ERR_CONTENT, "Bad BMP biSize size in file %s", path);
    // Read as signed, so a top-down BMP, whose height is negative, fails SideOk.
    auto width = static_cast<int32_t>(u32(18)), height = static_cast<int32_t>(u32(22));
    if (!SideOk(width)) {
        TTFileClose(file);
        TTShowError("Image width %d not supported", width);
        return TT_ERR_CONTENT;
    }
    if (!SideOk(height)) {
        TTFileClose(file);
        TTShowError("Image height %d not supported", height);
        return TT_ERR_CONTENT;
    }
    if (u32(30) != 0 || u16(28) != 24)
        return Refuse(file, TT_ERR_CONTENT, "BMP file %s is not uncompressed 24bits per pixel", path);
    // SideOk caps the product at 4096 * 4096 = 16777216, which fits an int.
    auto* values = static_cast<uint8_t*>(TTMalloc(width * height));
    if (!values) {
        TTFileClose(file);
        TTShowError("Can't allocate memory for priority data");
        return TT_ERR_MEMORY;
    }
    // Rows are stored bottom-up and padded to 4 bytes.
    size_t pitch = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    auto* row = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(pitch)));
    bool ok = row != nullptr;
    for (int y = height - 1; ok && y >= 0; --y) {
        ok = fread(row, 1, pitch, file) == pitch;
        if (!ok) break;
        // Pixels are stored blue, green, red, so offset 2 is the red byte.
        for (int x = 0; x < width; ++x) values[static_cast<size_t>(y) * width + x] = row[x * 3 + 2];
    }
    TTFree(row);
    TTFileClose(file);
    if (!ok) {
        TTFree(values);
        TTShowError("Could not read the priority file %s", path);
        return TT_ERR_READ;
    }
    gMap = {values, width, height};
    return TT_OK;
}

int PriorityFree(void) {
    TTFree(gMap.values);
    // Clearing the pointer keeps a repeated call from freeing the same buffer twice.
    gMap = {};
    return TT_OK;
}

}  // extern "C"
