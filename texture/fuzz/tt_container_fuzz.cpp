// Fuzz entry for the container and palette readers. The first byte picks the
// entry point (byte % 5):
//   0  chunk readers on a memory stream, then the whole-image decoder
//   1  palette bank reader; next byte is the bank index (signed)
//   2  in-memory header reader; signed palette index, 16-bit little-endian
//      palette length, then palette bytes and container bytes
//   3  container as 32-bit texels through registered memory files; a flags
//      byte (bit 0 level 0 only, the rest picks the palette suffix), then the
//      same split as 2
//   4  texture headers by path, source probing and loading of a registered
//      file; next byte picks the suffix
// A first byte of exactly 5 feeds the rest to the VQ priority BMP reader,
// 6 to the palette bank-list readers (next byte % 3: PVPL, UVPL, GVPL) and 7
// to the indexed BMP/TGA palette sources (next byte: bit 0 TGA, bit 1 a
// 4-bit mode instead of an automatic one, bits 2-7 the palette start).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ttlib.h"

namespace {

// Touch every byte so a short block shows up under the sanitizer.
void Touch(const uint8_t* p, int64_t n) {
    uint8_t sum = 0;
    for (int64_t i = 0; i < n; ++i) sum ^= p[i];
    volatile uint8_t sink = sum;
    (void)sink;
}

void ChunkReaders(std::vector<uint8_t>& bytes) {
    TTMemFile* m = TTMemOpen(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (m == TT_MEM_INVALID) return;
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
}

void PaletteBank(const uint8_t* data, size_t size) {
    if (size < 1) return;
    std::vector<uint8_t> bytes(data + 1, data + size);
    TTPalette record{};
    uint8_t colours[256 * 4];
    int bankId = 0, count = 0;
    if (TTReadPaletteBank(&record, colours, &bankId, &count, bytes.data(), static_cast<int32_t>(bytes.size()),
                          static_cast<int8_t>(data[0])) == 0) {
        if (count < 0 || count > 256 || record.entries) __builtin_trap();
        Touch(colours, static_cast<int64_t>(count) * 4);
    }
}

// Palette part and container part of modes 2 and 3.
struct Split {
    std::vector<uint8_t> palette, container;
};

Split SplitInput(const uint8_t* data, size_t size) {
    size_t cut = std::min<size_t>(static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8, size - 2);
    return {std::vector<uint8_t>(data + 2, data + 2 + cut), std::vector<uint8_t>(data + 2 + cut, data + size)};
}

void InfoFromMemory(const uint8_t* data, size_t size) {
    if (size < 3) return;
    Split parts = SplitInput(data + 1, size - 1);
    const int32_t n = static_cast<int32_t>(parts.container.size());
    TTContainerInfo info{};
    int r = TTGetContainerInfoFromMemory(&info, parts.container.data(), n,
                                         parts.palette.empty() ? nullptr : parts.palette.data(),
                                         static_cast<int32_t>(parts.palette.size()), static_cast<int8_t>(data[0]));
    if (r == 0 && (info.dataOffset < 0 || info.dataOffset > n || info.paletteCount < 0 || info.paletteCount > 256))
        __builtin_trap();
}

void ContainerArgb(const uint8_t* data, size_t size) {
    if (size < 3) return;
    static const char* const kPalettes[] = {"fuzz.pvp", "fuzz.svp", "fuzz.gvp", "fuzz.xvp", "fuzz.uvp"};
    const char* palette = kPalettes[(data[0] >> 1) % 5];
    const bool firstOnly = data[0] & 1;
    Split parts = SplitInput(data + 1, size - 1);
    const char* name = "fuzz.ctr";
    bool haveContainer = TTRegisterMemoryFile(name, parts.container.data(), static_cast<int32_t>(parts.container.size()));
    bool havePalette = TTRegisterMemoryFile(palette, parts.palette.data(), static_cast<int32_t>(parts.palette.size()));
    if (haveContainer) {
        int width = 0, height = 0, levels = 0;
        uint8_t *texels = nullptr, *base = nullptr;
        uint32_t type = 0;
        int r = firstOnly ? TTLoadContainerArgbDirect(&width, &height, &texels, &type, name, &base, &levels)
                          : TTLoadContainerArgb(&width, &height, &texels, &type, name, &base, &levels);
        if (texels) {
            if (r < 0 || base != texels + static_cast<int64_t>(r) * 4) __builtin_trap();
            Touch(texels, (static_cast<int64_t>(r) + static_cast<int64_t>(width) * height) * 4);
            TTFree(texels);
        }
    }
    if (havePalette) TTUnregisterMemoryFile(palette);
    if (haveContainer) TTUnregisterMemoryFile(name);
}

void Probe(const uint8_t* data, size_t size) {
    if (size < 2) return;
    static const char* const kNames[] = {"fuzz.pvr", "fuzz.svr", "fuzz.gvr", "fuzz.xvr", "fuzz.uvr", "fuzz.pvp",
                                         "fuzz.svp", "fuzz.gvp", "fuzz.uvp", "fuzz.bmp", "fuzz.tga", "fuzz.pic",
                                         "fuzz.pix", "fuzz.iff", "fuzz.rla", "fuzz.tm2", "fuzz.dds", "fuzz.gif",
                                         "fuzz.png", "fuzz.jpg", "fuzz"};
    const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (!TTRegisterMemoryFile(name, bytes.data(), static_cast<int32_t>(bytes.size()))) return;
    TTTextureHeader header{};
    TTReadTextureHeader(&header, name);
    TTReadGvrtHeader(&header, name);
    // Probes the file, then loads it as 32-bit texels.
    PVR_Input* input = nullptr;
    if (TTLoadInput(&input, name) == 0) {
        for (int i = 0; i < input->MipmapCnt && i < TT_MAX_LEVELS; ++i) {
            const TTTexelLevel& level = input->levels[i];
            if (level.texels) Touch(level.texels, static_cast<int64_t>(level.width) * level.height * 4);
        }
        TTDeleteInput(&input);
    }
    TTUnregisterMemoryFile(name);
}

void PriorityBmp(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    const char* name = "fuzz_priority.bmp";
    if (!TTRegisterMemoryFile(name, bytes.data(), static_cast<int32_t>(bytes.size()))) return;
    if (PriorityReadFile(name) == 0) PriorityFree();
    TTUnregisterMemoryFile(name);
}

void BankLists(const uint8_t* data, size_t size) {
    if (size < 1) return;
    static const uint32_t kIds[] = {TT_ID_PVPL, TT_ID_UVPL, TT_ID_GVPL};
    std::vector<uint8_t> bytes(data + 1, data + size);
    TTPaletteBankList* list = nullptr;
    if (TTReadBankListMemory(&list, kIds[data[0] % 3], bytes.data(), static_cast<int32_t>(bytes.size())) != 0) return;
    for (int i = 0; i < list->count; ++i) {
        const TTPalette& bank = list->banks[i];
        if (bank.entryCount < 0 || bank.entryCount > 256 || !bank.entries) __builtin_trap();
        Touch(static_cast<const uint8_t*>(bank.entries), 256 * 2);
    }
    TTConvertBanksToArgb(list, data[0] % 3 == 2 ? 8 : data[0] % 3 == 1 ? 22 : 5);
    for (int i = 0; i < list->count; ++i) Touch(static_cast<const uint8_t*>(list->banks[i].entries), 256 * 4);
    TTFreeBankList(list);
}

void IndexedSource(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const bool tga = data[0] & 1;
    const char* name = tga ? "fuzz_indexed.tga" : "fuzz_indexed.bmp";
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (!TTRegisterMemoryFile(name, bytes.data(), static_cast<int32_t>(bytes.size()))) return;
    TTConvertSettings* W = TTGetWorkingSettings();
    W->textureMode = data[0] & 2 ? 15 : -2;
    W->paletteStart = data[0] >> 2;
    W->paletteEntries = 0;
    W->paletteBank = 0;
    PVR_Input input{};
    int r = tga ? TTLoadIndexedTga(&input, name) : TTLoadIndexedBmp(name, &input);
    if (r == 0) {
        const TTTexelLevel& level = input.levels[0];
        if (!level.texels || input.bits != (W->textureMode == 15 ? 4 : 8) || !input.paletteBanks) __builtin_trap();
        Touch(level.texels, static_cast<int64_t>(level.width) * level.height);
        Touch(static_cast<const uint8_t*>(input.paletteBanks->banks[0].entries), 256 * 4);
    }
    PVR_FreeInput(&input);
    TTUnregisterMemoryFile(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    TTPushReportMode(0);
    if (data[0] >= 5 && data[0] <= 7) {
        if (data[0] == 5) PriorityBmp(data + 1, size - 1);
        if (data[0] == 6) BankLists(data + 1, size - 1);
        if (data[0] == 7) IndexedSource(data + 1, size - 1);
        TTPopReportMode();
        return 0;
    }
    switch (data[0] % 5) {
        case 0: {
            std::vector<uint8_t> bytes(data + 1, data + size);
            ChunkReaders(bytes);
            break;
        }
        case 1: PaletteBank(data + 1, size - 1); break;
        case 2: InfoFromMemory(data + 1, size - 1); break;
        case 3: ContainerArgb(data + 1, size - 1); break;
        default: Probe(data + 1, size - 1); break;
    }
    TTPopReportMode();
    return 0;
}
