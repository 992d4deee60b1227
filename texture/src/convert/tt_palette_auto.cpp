// Automatic palettes: the colours of a source counted, and a 4-bit, 8-bit
// or direct mode chosen from the count. No colour reduction happens here.
#include <cstring>
#include <vector>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"
#include "ttlib.h"

namespace {

bool In(int v, std::initializer_list<int> set) {
    for (int s : set)
        if (s == v) return true;
    return false;
}

struct AutoRow {
    int mode, four, eight, direct;  // direct 0: over 256 colours fails
    int limit;                      // 16: 4-bit only
};

const AutoRow kRows[] = {
    {-2, 15, 16, 14, 256},  {-3, 17, 18, 14, 256},  {-4, 15, 0, 0, 16},    {-5, 15, 16, 0, 256},
    {-6, 17, 0, 0, 16},     {-7, 17, 18, 0, 256},   {-8, 22, 23, 21, 256}, {-9, 26, 27, 21, 256},
    {-10, 38, 39, 36, 256}, {-11, 40, 41, 36, 256}, {-12, 38, 0, 0, 16},   {-13, 38, 39, 0, 256},
    {-14, 40, 0, 0, 16},    {-15, 40, 41, 0, 256},
};

void ApplyBankRules(int mode, int32_t* bank) {
    if (In(mode, {15, 22, 38})) {
        if (*bank < 0 || *bank > 0xFFFE) *bank = 0;
    } else if (In(mode, {16, 23, 39})) {
        if (static_cast<uint32_t>(*bank) > 0xFFFE)
            *bank = 0;
        else
            *bank &= ~0xF;
    }
}

int CreateBank(TTPalette** out, int format, int bank, int entries, int start, int allocate, int entrySize) {
    if (!out) return TT_ERR_NULL;
    *out = static_cast<TTPalette*>(TTMalloc(sizeof(TTPalette)));
    if (!*out) return TT_ERR_MEMORY;
    **out = {format, bank, entries, start, nullptr};
    if (allocate) {
        int64_t bytes = static_cast<int64_t>(entries > 0 ? entries : 1) * entrySize;
        (*out)->entries = bytes <= INT32_MAX ? TTMalloc(static_cast<int32_t>(bytes)) : nullptr;
        if (!(*out)->entries) {
            TTFree(*out);
            *out = nullptr;
            return TT_ERR_MEMORY;
        }
    }
    return TT_OK;
}


// 32-bit entries in the console's own numbering: PSP 3, the others 6.
int CreateModeBank(TTPalette** out, int mode, int entries) {
    if (TTIsPspMode(mode)) return TTCreatePspPalette(out, 3, 0, entries, 0, 1);
    if (TTIsGcMode(mode)) return TTCreateGcPalette(out, 6, 0, entries, 0, 1);
    return TTCreatePalette(out, 6, 0, entries, 0, 1);
}

}  // namespace

extern "C" {

int TTSetInputFormat(PVR_Input* input, int bits, int width, int height) {
    if (!input) return TT_ERR_NULL;
    input->bits = bits;
    input->levels[0].width = width, input->levels[0].height = height;
    return TT_OK;
}

int TTCreatePalette(TTPalette** out, int format, int bank, int entries, int start, int allocate) {
    return CreateBank(out, format, bank, entries, start, allocate, TTPaletteDataSize(format, 1));
}

int TTCreateGcPalette(TTPalette** out, int format, int bank, int entries, int start, int allocate) {
    return CreateBank(out, format, bank, entries, start, allocate, TTGcPaletteDataSize(format, 1));
}

int TTCreatePspPalette(TTPalette** out, int format, int bank, int entries, int start, int allocate) {
    return CreateBank(out, format, bank, entries, start, allocate, TTUvrPaletteDataSize(format, 1));
}

int TTAppendPalette(TTPaletteBankList** out, TTPalette* bank, int count) {
    if (!out) return TT_ERR_NULL;
    *out = static_cast<TTPaletteBankList*>(TTMalloc(sizeof(TTPaletteBankList)));
    if (!*out) return TT_ERR_MEMORY;
    (*out)->count = count;
    (*out)->banks = bank;
    return TT_OK;
}

int TTCollectColours(const PVR_Input* input, uint32_t table[256]) {
    for (int i = 0; i < 256; ++i) table[i] = 0xFFFFFFFFu;
    if (!input || !input->levels[0].texels) return 0;
    table[0] = ttGet32(input->levels[0].texels);
    int count = 1;
    int levels = TTGetWorkingSettings()->mipmap ? input->MipmapCnt : 1;
    if (levels > TT_MAX_LEVELS) levels = TT_MAX_LEVELS;
    for (int l = 0; l < levels; ++l) {
        const TTTexelLevel& level = input->levels[l];
        if (!level.texels || level.width < 1 || level.height < 1) break;
        int64_t n = static_cast<int64_t>(level.width) * level.height;
        for (int64_t i = 0; i < n; ++i) {
            uint32_t texel = ttGet32(level.texels + 4 * i);
            int j = 0;
            while (j < count && table[j] != texel) ++j;
            if (j < count) continue;
            if (count == 256) return 257;
            table[count++] = texel;
        }
    }
    return count;
}

void TTIndexTexels(int count, const uint32_t* table, uint8_t* out, const uint8_t* texels, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        uint32_t texel = ttGet32(texels + 4 * i);
        int j = 0;
        while (j < count && table[j] != texel) ++j;
        if (j == count) continue;
        if (count > 16) {
            out[i] = static_cast<uint8_t>(j);
        } else if (i % 2 == 0) {
            out[i / 2] = static_cast<uint8_t>(j << 4);
        } else {
            out[i / 2] |= static_cast<uint8_t>(j & 0xF);
        }
    }
}

int TTMakeAutoPalette(PVR_Input* input, const char* path, int* mode) {
    TTConvertSettings* W = TTGetWorkingSettings();
    TTImageInfo* info = &W->info;
    if (!input || !mode) return TT_ERR_NULL;
    if (info->fileKind != 6) {
        int kind = TTGetFileKind(path);
        if (!ttSuffixDot(path)) kind = info->fileKind;
        // Sources with their own palette are left to the palette writers.
        if (kind == TT_KIND_BMP && TTGetBmpBits(path) != 24) return TT_OK;
        if (kind == TT_KIND_TGA) {
            TTImageInfo probe{};
            if (TTGetTgaInfo(path, &probe, "") == TT_OK && probe.bitsPerTexel == 8) return TT_OK;
        }
        int result;
        switch (kind) {
            case 1: case 2: case 3: case 4: case 13: case 14: case 15: case 16: case 17: case 19: case 20: case 21:
                PVR_FreeInput(input);
                input->MipmapCnt = 1, input->bits = 32;
                result = TTLoadTexelsOfKind(input, kind, path);
                break;
            case 5: case 7: case 8: case 9: case 22:
                PVR_FreeInput(input);
                input->MipmapCnt = 1, input->bits = 32;
                result = TTLoadContainerTexels(input, kind, path);
                break;
            default: {
                const char* dot = ttSuffixDot(path);
                TTError("Error : Can't convert filetype \"%s\"\n", dot ? dot : "");
                return TT_ERR_UNSUPPORTED;
            }
        }
        info->fileKind = 6;
        if (result != TT_OK) return result;
    }
    const AutoRow* row = nullptr;
    for (const AutoRow& r : kRows)
        if (r.mode == *mode) row = &r;
    if (!row) return TT_ERR_UNSUPPORTED;

    std::vector<uint32_t> table(256);
    int count = TTCollectColours(input, table.data());
    if (row->limit == 256 && !row->direct && count > 256) {
        TTError("Error : Used Over 256 Colors");
        return 2010;
    }
    if (row->limit == 16 && count > 16) {
        TTError("Error : Used Over 16 Colors");
        return 2009;
    }
    if (count > 256) {
        *mode = W->textureMode = row->direct;
        info->bitsPerTexel = 32;
        return TT_OK;
    }
    int bits = count <= 16 ? 4 : 8, entries = count <= 16 ? 16 : 256;
    *mode = W->textureMode = count <= 16 ? row->four : row->eight;
    ApplyBankRules(*mode, &W->paletteBank);
    int levels = W->mipmap ? input->MipmapCnt : 1;
    if (levels > TT_MAX_LEVELS) levels = TT_MAX_LEVELS;
    TTSetInputFormat(input, bits, input->levels[0].width, input->levels[0].height);
    input->texelType = 2;
    TTPalette* bank = nullptr;
    if (int r = CreateModeBank(&bank, *mode, entries)) return r;
    TTPaletteBankList* list = nullptr;
    if (int r = TTAppendPalette(&list, bank, 1)) {
        TTFree(bank->entries);
        TTFree(bank);
        return r;
    }
    input->paletteBanks = list;
    for (int i = 0; i < entries; ++i) ttPut32(static_cast<uint8_t*>(bank->entries) + 4 * i, table[i]);
    for (int l = 0; l < levels; ++l) {
        TTTexelLevel& level = input->levels[l];
        if (!level.texels || level.width < 1 || level.height < 1) break;
        int64_t n = static_cast<int64_t>(level.width) * level.height;
        std::vector<uint8_t> indices(static_cast<size_t>(n), 0);
        TTIndexTexels(count, table.data(), indices.data(), level.texels, n);
        std::memcpy(level.texels, indices.data(), indices.size());
    }
    info->fileKind = 6;
    TTMessage("[PALETTE COLOR : \"%d\"]", entries);
    return TT_OK;
}

int TTPalettizeVqPvr(PVR_Input* input, const char* path, int mode) {
    TTConvertSettings* W = TTGetWorkingSettings();
    TTImageInfo* info = &W->info;
    if (!input || !path) return TT_ERR_NULL;
    PVR_FreeInput(input);
    if (int r = TTLoadContainerTexels(input, 5, path)) return r;
    info->fileKind = 6;
    info->textureMode = mode;
    int bits = In(mode, {15, 17, 22, 26, 38, 40}) ? 4 : In(mode, {16, 18, 23, 27, 39, 41}) ? 8 : 0;
    if (!bits) {
        info->bitsPerTexel = 32;
        return TT_OK;
    }
    info->bitsPerTexel = bits;
    std::vector<uint32_t> table(256);
    int count = TTCollectColours(input, table.data());
    if (bits == 4 && count > 16) {
        TTError("\"%s\" is over 16 color.\n", TTGetFileName(path));
        return 2009;
    }
    if (count > 256) {
        TTError("\"%s\" is over 256 color.\n", TTGetFileName(path));
        return 2010;
    }
    int entries = count <= 16 ? 16 : 256;
    TTSetInputFormat(input, bits, input->levels[0].width, input->levels[0].height);
    input->texelType = 2;
    TTPalette* bank = nullptr;
    if (int r = CreateModeBank(&bank, mode, entries)) return r;
    TTPaletteBankList* list = nullptr;
    if (int r = TTAppendPalette(&list, bank, 1)) {
        TTFree(bank->entries);
        TTFree(bank);
        return r;
    }
    input->paletteBanks = list;
    for (int i = 0; i < entries; ++i) ttPut32(static_cast<uint8_t*>(bank->entries) + 4 * i, table[i]);
    int levels = W->mipmap ? input->MipmapCnt : 1;
    for (int l = 0; l < levels && l < TT_MAX_LEVELS; ++l) {
        TTTexelLevel& level = input->levels[l];
        if (!level.texels || level.width < 1 || level.height < 1) break;
        int64_t n = static_cast<int64_t>(level.width) * level.height;
        // Indices as in memory inputs: 4-bit ones two a byte, high nibble first.
        for (int64_t i = 0; i < n; ++i) {
            uint32_t texel = ttGet32(level.texels + 4 * i);
            int j = 0;
            while (j < count && table[j] != texel) ++j;
            if (j == count) j = 0;
            if (bits == 8)
                level.texels[i] = static_cast<uint8_t>(j);
            else
                level.texels[i / 2] = static_cast<uint8_t>(i & 1 ? (level.texels[i / 2] & 0xF0) | j : j << 4);
        }
    }
    TTPrintLog("[PALETTE COLOR : \"%d\"]", entries);
    ApplyBankRules(mode, &W->paletteBank);
    return TT_OK;
}

}  // extern "C"
