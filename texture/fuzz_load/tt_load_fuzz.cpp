// Fuzz entry for the loader table: the first byte picks the file kind, the
// rest is served to the loader as a memory file.
#include <cstdint>
#include <vector>

#include "load/tt_load_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    static const int kinds[] = {TT_KIND_BMP, TT_KIND_TGA, TT_KIND_PNG, TT_KIND_PIC, TT_KIND_PIX,
                                TT_KIND_IFF, TT_KIND_RLA, TT_KIND_TM2, TT_KIND_JPG, TT_KIND_TIF,
                                TT_KIND_GIF, TT_KIND_DDS};
    const int kind = kinds[data[0] % (sizeof kinds / sizeof kinds[0])];
    std::vector<uint8_t> bytes(data + 1, data + size);
    TTPushReportMode(0);
    const char* name = "fuzz.input";
    if (!TTRegisterMemoryFile(name, bytes.data(), static_cast<int32_t>(bytes.size()))) {
        TTPopReportMode();
        return 0;
    }
    PVR_Input input{};
    input.MipmapCnt = 1;
    TTLoadTexelsOfKind(&input, kind, name);
    for (TTTexelLevel& level : input.levels) {
        // Touch every texel so a short buffer shows up under the sanitizer.
        if (level.texels) {
            uint8_t sum = 0;
            for (int64_t i = 0; i < static_cast<int64_t>(level.width) * level.height * 4; ++i) sum ^= level.texels[i];
            volatile uint8_t sink = sum;
            (void)sink;
            TTFree(level.texels);
        }
    }
    TTUnregisterMemoryFile(name);
    TTPopReportMode();
    return 0;
}
