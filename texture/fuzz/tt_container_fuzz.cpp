// Fuzz entry for the container chunk readers: the bytes are searched as a
// memory stream for the index, texture and palette chunks, and a texture
// chunk that is found is decoded as far as its payload reaches; then the
// whole image goes through the console texel decoders.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ttlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    TTPushReportMode(0);
    TTMemFile* m = TTMemOpen(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (m == TT_MEM_INVALID) return 0;
    int kind = 0;
    TTIndexHeader index{};
    TTReadGlobalIndex(&index, m, &kind, 0, 0);
    TTMemSeek(m, 0, 0);
    TTTextureHeader texture{};
    uint32_t length = TTReadTextureHeader(&texture, m, &kind, 0, 0);
    if (length >= 8) {
        // The reader vouched for the payload: the rest of it must be in the stream.
        int32_t rest = static_cast<int32_t>(length - 8);
        std::vector<uint8_t> payload(static_cast<size_t>(rest));
        if (TTMemRead(m, payload.data(), rest) != 1) __builtin_trap();
        int w = texture.width, h = texture.height;
        if (w >= 4 && h >= 4 && w <= 256 && h <= 256 && static_cast<int64_t>(w / 4) * (h / 4) * 16 <= rest) {
            std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 4);
            TTDecodeDxt5Image(texels.data(), payload.data(), w, h, 1);
        }
        if (w == h && w <= 256 && static_cast<int64_t>(w) * h * 2 <= rest) {
            std::vector<uint8_t> linear(static_cast<size_t>(w) * h * 2);
            TTUntwiddleSquare(linear.data(), payload.data(), w, 16);
        }
    }
    TTMemSeek(m, 0, 0);
    TTPaletteHeader palette{};
    TTReadPaletteHeader(&palette, m, &kind, 1, 0);
    TTMemClose(m);
    PVR_Input input{};
    if (TTDecodeContainerImage(&input, nullptr, nullptr, nullptr, nullptr, bytes.data(),
                               static_cast<int32_t>(bytes.size())) == 0)
        TTFreeDecodedInput(&input);
    TTPushReportMode(1);
    return 0;
}
