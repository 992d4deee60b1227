// texture_decoder.cpp - the texture library's DDS and TGA readers as the
// device layer's image decoder.
#include <cstdlib>
#include <cstring>

#include "device_context.h"
#include "ttlib.h"

namespace {

// Decodes a DDS or TGA image by registering its bytes as a named memory file, loading that through
// the texture library and copying the levels, four bytes per texel, into one block. It returns the
// level count, or 0 on failure; the block is given back through Release.
int Decode(const void *data, uint32_t size, int isDds, uint8_t **texels, int *width, int *height)
{
    *texels = nullptr;
    *width = *height = 0;
    if (size > static_cast<uint32_t>(INT32_MAX)) return 0;
    const char *name = isDds ? "kxd3d9-memory-image.dds" : "kxd3d9-memory-image.tga";
    if (!TTRegisterMemoryFile(name, data, static_cast<int32_t>(size))) return 0;
    PVR_Input *input = nullptr;
    const int result = TTLoadInput(&input, name);
    TTUnregisterMemoryFile(name);
    if (result != 0 || !input) return 0;
    int levels = input->MipmapCnt < 1 ? 1 : input->MipmapCnt > TT_MAX_LEVELS ? TT_MAX_LEVELS : input->MipmapCnt;
    size_t total = 0;
    for (int i = 0; i < levels; ++i) {
        const TTTexelLevel &l = input->levels[i];
        if (!l.texels || l.width <= 0 || l.height <= 0) {
            // The chain ends at the first unusable level: if level 2 has no texels, two levels
            // remain. For 8x8 and 4x4 the total is 256 + 64 = 320 bytes.
            levels = i;
            break;
        }
        total += static_cast<size_t>(l.width) * static_cast<size_t>(l.height) * 4;
    }
    uint8_t *out = levels > 0 ? static_cast<uint8_t *>(std::malloc(total)) : nullptr;
    if (out) {
        uint8_t *at = out;
        for (int i = 0; i < levels; ++i) {
            const TTTexelLevel &l = input->levels[i];
            const size_t bytes = static_cast<size_t>(l.width) * static_cast<size_t>(l.height) * 4;
            std::memcpy(at, l.texels, bytes);
            at += bytes;
        }
        *texels = out;
        *width = input->levels[0].width;
        *height = input->levels[0].height;
    }
    TTDeleteInput(&input);
    return out ? levels : 0;
}

void Release(uint8_t *texels) { std::free(texels); }

}  // namespace

extern "C" void kxInstallTextureDecoder(void)
{
    // Static because its address is handed over and must outlive this call.
    static const KxD3dImageDecoder decoder = {Decode, Release};
    KxD3dSetImageDecoder(&decoder);
}
