// Palette files ("PVPL", "UVPL", "GVPL" chunks) as banks of 32-bit texels.
// Every chunk length and entry count is checked against the image.
#include <cstring>
#include <utility>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

constexpr int kMaxBanks = 65535;

uint32_t Id(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint16_t Field16(const uint8_t* p, bool big) { return big ? ttSwap16(ttGet16(p)) : ttGet16(p); }

bool IsPaletteId(uint32_t id) { return id == TT_ID_PVPL || id == TT_ID_UVPL || id == TT_ID_GVPL; }

// One palette chunk's entries as 32-bit texels; false when the chunk cannot hold them.
bool ExpandChunk(uint32_t id, const uint8_t* payload, uint32_t length, TTPalette* record, uint8_t* colours) {
    if (length < 8) return false;
    bool gc = id == TT_ID_GVPL, psp = id == TT_ID_UVPL;
    int format = Field16(payload, gc);
    int count = Field16(payload + 6, gc);
    if (gc) {
        // The file stores the palette format numbers 0-2 for IA8, RGB565, RGB5A3.
        if (format > 2) return false;
        format += 3;
    }
    int entrySize = gc ? TTGcPaletteDataSize(format, 1) : psp ? TTUvrPaletteDataSize(format, 1)
                                                               : TTPaletteDataSize(format, 1);
    if (count > 256 || static_cast<int64_t>(count) * entrySize > static_cast<int64_t>(length) - 8) return false;
    uint8_t entries[256 * 4];
    memcpy(entries, payload + 8, static_cast<size_t>(count) * entrySize);
    // PS2 palettes of more than 16 entries are stored in the GS order.
    if (id == TT_ID_PVPL && count > 16 && format >= 8 && format <= 10)
        TTSwizzlePs2Clut(entrySize == 2 ? 8 : 9, entries, count);
    if (gc)  // the file's words are big-endian
        for (int i = 0; i < count * entrySize; i += 2) std::swap(entries[i], entries[i + 1]);
    TTExpandBankEntries(colours, entries, count, format, gc ? 8 : psp ? 22 : 5);
    record->pixelFormat = format;
    record->bankId = Field16(payload + 2, gc);
    record->start = Field16(payload + 4, gc);
    record->entryCount = count;
    record->entries = nullptr;
    return true;
}

}  // namespace

extern "C" {

int TTReadPaletteBank(TTPalette* record, uint8_t* colours, int* bankId, int* count, const void* data, int32_t size,
                      int index) {
    if (record) *record = TTPalette{};
    if (bankId) *bankId = 0;
    if (count) *count = 0;
    if (!data || size < 0) return TT_ERR_NULL;
    const auto* image = static_cast<const uint8_t*>(data);
    // Banks are counted first so that an index past the end falls back to bank 0.
    const uint8_t* chunks[2] = {nullptr, nullptr};
    int banks = 0;
    int64_t at = 0;
    while (at + 8 <= size && banks < kMaxBanks) {
        uint32_t id = Id(image + at), length = ttGet32(image + at + 4);
        if (length > static_cast<uint64_t>(size - at - 8)) {
            if (IsPaletteId(id)) return TT_ERR_READ;
            break;
        }
        if (IsPaletteId(id)) {
            if (banks == 0) chunks[0] = image + at;
            if (banks == index) chunks[1] = image + at;
            ++banks;
        }
        at += 8 + static_cast<int64_t>(length);
    }
    if (banks == 0) return TT_ERR_NO_BANK;
    const uint8_t* chunk = index >= 0 && index < banks ? chunks[1] : chunks[0];
    TTPalette bank{};
    uint8_t texels[256 * 4] = {};
    if (!ExpandChunk(Id(chunk), chunk + 8, ttGet32(chunk + 4), &bank, texels)) return TT_ERR_READ;
    if (record) *record = bank;
    if (colours) memcpy(colours, texels, static_cast<size_t>(bank.entryCount) * 4);
    if (bankId) *bankId = bank.bankId;
    if (count) *count = bank.entryCount;
    return TT_OK;
}

}  // extern "C"

extern "C" {

int TTExpandBankEntries(uint8_t* colours, const void* entries, int count, int format, int fileKind) {
    if (!colours || (!entries && count > 0)) return TT_ERR_NULL;
    if (count > 256) count = 256;
    bool gc = fileKind == 8, psp = fileKind == 22;
    int size = gc ? TTGcPaletteDataSize(format, 1) : psp ? TTUvrPaletteDataSize(format, 1) : TTPaletteDataSize(format, 1);
    const auto* p = static_cast<const uint8_t*>(entries);
    for (int i = 0; i < count; ++i, p += size) {
        uint32_t v = size == 4 ? ttGet32(p) : ttGet16(p);
        uint8_t a = 255, r = 0, g = 0, b = 0;
        if (gc)
            TTUnpackGcTexel(static_cast<uint32_t>(format), v, &a, &r, &g, &b, 1);
        else if (psp)
            TTUnpackUvrPixel(&a, &b, &g, &r, v, format, 1);
        else
            TTUnpackPvrPixel(&a, &r, &g, &b, v, format, 1);
        uint8_t* t = colours + static_cast<size_t>(i) * 4;
        t[0] = b, t[1] = g, t[2] = r, t[3] = a;
    }
    return TT_OK;
}

}  // extern "C"

namespace {

// Same classes as the texel analysis: all opaque or all clear count as none.
int AlphaKindOf(const uint8_t* p, int count, int format, int size) {
    if (!p || count <= 0 || format < 2 || format > 6) return 1;
    int below = 0, zero = 0;
    for (int i = 0; i < count; ++i, p += size) {
        uint32_t v = size == 4 ? ttGet32(p) : size == 2 ? ttGet16(p) : *p;
        uint8_t a = 255, r = 0, g = 0, b = 0;
        TTUnpackGcTexel(static_cast<uint32_t>(format), v, &a, &r, &g, &b, 1);
        if (a < 255) ++below;
        if (a == 0) ++zero;
    }
    if (below == 0 || zero == count) return 1;
    return zero == below ? 2 : 3;
}

}  // namespace

extern "C" {

int TTPaletteAlphaKind(const void* entries, int count, int format) {
    int size = format == 2 ? 1 : TTGcPaletteDataSize(format, 1);
    return AlphaKindOf(static_cast<const uint8_t*>(entries), count, format, size);
}

int TTGcPaletteAlphaKind(const void* entries, int count, int format) {
    if (format < 3 || format > 5) return 1;  // IA8, RGB565, RGB5A3 are the palette formats
    return AlphaKindOf(static_cast<const uint8_t*>(entries), count, format, 2);
}

}  // extern "C"
