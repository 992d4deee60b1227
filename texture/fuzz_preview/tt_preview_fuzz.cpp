// Fuzz entry for the preview readers, VQ files, bitmap input and the chunk
// readers at a position. The first byte picks the entry (byte % 8):
//   0  Quorlane/PS2 preview from memory; next byte picks the size limit
//   1  palettes bound in PS2 and PSP textures, PS2 BIND textures
//   2  VQ .pvr file (a registered memory file)
//   3  PIX preview; next two bytes are the requested size (signed)
//   4  bitmap in memory: 24-bit or palette, with the rest as alpha bitmap
//      when the next byte is odd
//   5  palette banks and palette images of PVPL, UVPL and GVPL data
//   6  PS2 CLUT texture; a 16-bit little-endian texture length, texture
//      bytes, palette bytes
//   7  BMP pair input (registered memory files), whole chunks and texts
#include <cstdint>
#include <cstring>
#include <vector>

#include "ttlib.h"

namespace {

struct Registered {
    const char* name;
    explicit Registered(const char* n, const std::vector<uint8_t>& bytes) : name(n) {
        TTRegisterMemoryFile(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    ~Registered() { TTUnregisterMemoryFile(name); }
};

void Preview(std::vector<uint8_t>& rest, uint8_t pick) {
    static const int kLimits[4] = {0, 16, 64, 128};
    uint32_t* texels = nullptr;
    int32_t w = 0, h = 0, offset = 0;
    if (TTLoadPvrPreviewMem(&texels, &w, &h, kLimits[pick & 3], rest.data(), static_cast<int32_t>(rest.size()),
                            &offset) == TT_OK) {
        // Every texel handed out must be readable.
        volatile uint32_t sink = texels[offset + static_cast<int64_t>(w) * h - 1];
        (void)sink;
    }
    TTFree(texels);
}

void Bind(std::vector<uint8_t>& rest) {
    TTPaletteBankList* list = nullptr;
    if (TTReadBindPaletteMem(&list, rest.data(), static_cast<int32_t>(rest.size())) == TT_OK) TTFreePaletteBankList(&list);
    if (TTReadUvrBindPaletteMem(&list, rest.data(), static_cast<int32_t>(rest.size())) == TT_OK)
        TTFreePaletteBankList(&list);
    uint32_t* palette = nullptr;
    const uint8_t* raw = nullptr;
    int32_t w = 0, h = 0;
    uint32_t type = 0;
    TTGetPs2BindTextureMem(&palette, &raw, &w, &h, &type, rest.data(), static_cast<int32_t>(rest.size()));
    TTFree(palette);
}

void Vq(const std::vector<uint8_t>& rest) {
    Registered file("fuzz_vq.pvr", rest);
    PVR_VQOutput* vq = nullptr;
    int32_t index = 0;
    if (PVR_ReadVQFile(&vq, &index, file.name) == TT_OK) PVR_FreeVQOutput(&vq);
    uint32_t type = 0;
    int32_t w = 0, h = 0;
    PVR_GetPvrFileInfo(&index, &type, &w, &h, file.name);
    int32_t bits = 0, texels = 0;
    TTGetPvrInfoFile(file.name, &w, &h, &bits, &texels);
}

void Pix(const std::vector<uint8_t>& rest, int8_t w, int8_t h) {
    Registered file("fuzz.pix", rest);
    uint8_t* texels = nullptr;
    int32_t width = w, height = h, depth = 0;
    TTReadPixPreview(&texels, &width, &height, &depth, file.name);
    TTFree(texels);
}

void Dib(std::vector<uint8_t>& rest, bool alpha) {
    PVR_Input* input = nullptr;
    size_t half = rest.size() / 2;
    const uint8_t* second = alpha ? rest.data() + half : nullptr;
    int32_t firstSize = static_cast<int32_t>(alpha ? half : rest.size());
    TTReadDibInput(&input, rest.data(), firstSize, second, static_cast<int32_t>(rest.size() - half), 0);
    TTDeleteInput(&input);
}

void Palettes(std::vector<uint8_t>& rest) {
    const void* data = rest.data();
    auto size = static_cast<int32_t>(rest.size());
    uint32_t* entries = nullptr;
    int32_t a = 0, b = 0, c = 0, d = 0;
    TTGetPaletteImage(&entries, &a, &b, &c, &d, data, size);
    TTFree(entries);
    TTGetUvrPaletteBankMem(&entries, &a, &b, &c, data, size, 1);
    TTFree(entries);
    TTGetGcPaletteBankMem(&entries, &a, &b, &c, data, size, 0);
    TTFree(entries);
    TTPaletteBankList* list = nullptr;
    if (TTReadPvplBankMemory(&list, data, size) == TT_OK && list->count > 0) {
        uint8_t* out = nullptr;
        int32_t outSize = 0;
        if (TTWritePaletteMem(&out, &outSize, list) == TT_OK) TTFree(out);
    }
    if (list) TTFreePaletteBankList(&list);
}

void Clut(std::vector<uint8_t>& rest) {
    if (rest.size() < 2) return;
    size_t length = rest[0] | rest[1] << 8;
    if (length > rest.size() - 2) length = rest.size() - 2;
    uint32_t* texels = nullptr;
    int32_t w = 0, h = 0, levels = 0, start = 0, count = 0;
    uint32_t type = 0;
    TTDecodePs2ClutTexture(&texels, &w, &h, &levels, &start, &count, &type, rest.data() + 2,
                           static_cast<int32_t>(length), rest.data() + 2 + length,
                           static_cast<int32_t>(rest.size() - 2 - length));
    TTFree(texels);
}

void BmpAndChunks(std::vector<uint8_t>& rest) {
    {
        Registered rgb("fuzz_rgb.bmp", rest);
        PVR_Input* input = nullptr;
        PVR_ReadBmpInput(&input, rgb.name, rgb.name);
        TTDeleteInput(&input);
    }
    TTMemFile* m = TTMemOpen(rest.data(), static_cast<int32_t>(rest.size()));
    if (m == TT_MEM_INVALID) return;
    TTMemSeek(m, 4, 0);
    uint8_t* block = nullptr;
    uint32_t length = 0;
    // Result 5 closes the stream itself.
    if (TTReadWholeChunk(m, &block, &length, 0) != 5) {
        TTFree(block);
        TTMemClose(m);
    }
    if (rest.size() >= 16) {
        uint8_t* cursor = rest.data();
        TTTextureHeader texture{};
        TTPaletteHeader palette{};
        int kind = 0;
        TTBufReadTextureHeader(&texture, &kind, &cursor, 1);
        cursor = rest.data();
        TTBufReadPaletteHeader(&palette, &kind, &cursor, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > (1 << 22)) return 0;
    TTSetInfoLogFile(nullptr);  // the readers' "*** ... ***" lines are noise here
    TTPushReportMode(0);
    std::vector<uint8_t> rest(data + 3, data + size);
    switch (data[0] % 8) {
        case 0: Preview(rest, data[1]); break;
        case 1: Bind(rest); break;
        case 2: Vq(rest); break;
        case 3: Pix(rest, static_cast<int8_t>(data[1]), static_cast<int8_t>(data[2])); break;
        case 4: Dib(rest, data[1] & 1); break;
        case 5: Palettes(rest); break;
        case 6: Clut(rest); break;
        default: BmpAndChunks(rest); break;
    }
    TTPopReportMode();
    return 0;
}
