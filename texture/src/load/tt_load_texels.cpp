// Whole images as 32-bit texels, every level in one buffer, for callers that
// show an image rather than convert it (the target preview).
#include "pixlo.h"

#include <algorithm>
#include <cstring>

#include "ttlib.h"

namespace {

// Bytes of one loaded level; levels without texels take no room.
int64_t LevelBytes(const TTTexelLevel& level) {
    if (!level.texels || level.width <= 0 || level.height <= 0) return 0;
    return int64_t(level.width) * int64_t(level.height) * 4;
}

}  // namespace

int TTLoadTexelLevels(const char* path, uint8_t** texels, int32_t* width, int32_t* height) {
    if (texels) *texels = nullptr;
    if (width) *width = 0;
    if (height) *height = 0;
    if (!texels) return TT_ERR_MEMORY;
    PVR_Input* input = nullptr;
    const int result = TTLoadInput(&input, path);
    if (result != 0 || !input) return result != 0 ? result : TT_ERR_MEMORY;

    // Each level is sized by what was loaded for it, not by halving level
    // 0: a 4 x 1 image halves to sides of 0 but loads levels of 2 x 1 and
    // 1 x 1. Sizes in 64 bits: the library allocates at most 2 GiB at once.
    const int32_t levels = std::clamp(input->MipmapCnt, 1, static_cast<int32_t>(TT_MAX_LEVELS));
    int64_t total = 0;
    for (int32_t i = 0; i < levels; ++i) total += LevelBytes(input->levels[i]);
    if (LevelBytes(input->levels[0]) == 0 || total > INT32_MAX) {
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
    for (int32_t i = 0; i < levels; ++i) {
        const size_t size = static_cast<size_t>(LevelBytes(input->levels[i]));
        if (size) std::memcpy(at, input->levels[i].texels, size);
        at += size;
    }
    if (width) *width = input->levels[0].width;
    if (height) *height = input->levels[0].height;
    TTDeleteInput(&input);
    *texels = buffer;
    return 0;
}

int PixloLoadTexels(const char* path, uint8_t** texels) { return TTLoadTexelLevels(path, texels, nullptr, nullptr); }

void PixloFree(void* texels) {
    if (texels) TTFree(texels);
}
