// Whole images as 32-bit texels, every level in one buffer, for callers that
// show an image rather than convert it (the target preview).
#include "pixlo.h"

#include <algorithm>
#include <cstring>

#include "ttlib.h"

namespace {

int32_t Half(int32_t side) { return std::max(side / 2, 1); }

}  // namespace

int TTLoadTexelLevels(const char* path, uint8_t** texels, int32_t* width, int32_t* height) {
    if (texels) *texels = nullptr;
    if (width) *width = 0;
    if (height) *height = 0;
    if (!texels) return TT_ERR_MEMORY;
    PVR_Input* input = nullptr;
    const int result = TTLoadInput(&input, path);
    if (result != 0 || !input) return result != 0 ? result : TT_ERR_MEMORY;

    const int32_t levels = std::clamp(input->MipmapCnt, 1, static_cast<int32_t>(TT_MAX_LEVELS));
    const int32_t w0 = input->levels[0].width, h0 = input->levels[0].height;
    // Sizes in 64 bits: the texture library allocates at most 2 GiB at once.
    int64_t total = 0;
    for (int32_t i = 0, w = w0, h = h0; i < levels; ++i, w = Half(w), h = Half(h))
        total += int64_t(std::max(w, 0)) * std::max(h, 0) * 4;
    if (w0 <= 0 || h0 <= 0 || !input->levels[0].texels || total > INT32_MAX) {
        TTDeleteInput(&input);
        return TT_ERR_UNSUPPORTED;
    }
    auto* buffer = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(total)));
    if (!buffer) {
        TTDeleteInput(&input);
        return TT_ERR_MEMORY;
    }
    std::memset(buffer, 0xFF, static_cast<size_t>(total));
    uint8_t* at = buffer;
    for (int32_t i = 0, w = w0, h = h0; i < levels; ++i, w = Half(w), h = Half(h)) {
        const size_t size = size_t(w) * size_t(h) * 4;
        const TTTexelLevel& level = input->levels[i];
        // A loaded level whose sides differ from the halving keeps only what fits.
        if (level.texels && level.width > 0 && level.height > 0) {
            const size_t rows = size_t(std::min(h, level.height)), row = size_t(std::min(w, level.width)) * 4;
            for (size_t y = 0; y < rows; ++y)
                std::memcpy(at + y * size_t(w) * 4, level.texels + y * size_t(level.width) * 4, row);
        }
        at += size;
    }
    TTDeleteInput(&input);
    *texels = buffer;
    if (width) *width = w0;
    if (height) *height = h0;
    return 0;
}

int PixloLoadTexels(const char* path, uint8_t** texels) { return TTLoadTexelLevels(path, texels, nullptr, nullptr); }

void PixloFree(void* texels) {
    if (texels) TTFree(texels);
}
