// Palette bank lists: every "PVPL", "UVPL" or "GVPL" chunk of a palette file
// as one bank in the file's own pixel format, entries little-endian and in
// linear order. Lengths and entry counts are checked against the chunk.
#include <cstring>
#include <utility>
#include <vector>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Collects the palette chunks of one id from a stream, file or memory image into a single
// allocated list. The stream and file readers load the bytes and join the memory reader at
// ReadImage, which walks the chunks and has ReadBank check and convert each matching one. Banks
// gather in a vector first, and the finished list takes over their entry blocks, which
// TTFreeBankList later releases. The scan ends without an error once this many banks are held.
constexpr int kMaxBanks = 65535;

// Packs the bytes with the first character highest, so "PVPL" becomes 0x5056504C whatever the
// machine's byte order. Chunk lengths, by contrast, are read little-endian.
uint32_t Id(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// The records do not free their entries themselves, so each error path must call this before the
// vector goes away.
void FreeBanks(std::vector<TTPalette>& banks) {
    for (TTPalette& b : banks) TTFree(b.entries);
    banks.clear();
}

// One chunk's payload as a bank; 1003 when the chunk cannot hold its entries.
int ReadBank(uint32_t id, const uint8_t* payload, uint32_t length, TTPalette* bank) {
    if (length < 8) return TT_ERR_READ;
    bool gc = id == TT_ID_GVPL, psp = id == TT_ID_UVPL;
    // The payload opens with four 16-bit fields, big-endian in GVPL chunks and little-endian in
    // the others.
    auto field = [&](int k) { return gc ? ttSwap16(ttGet16(payload + 2 * k)) : ttGet16(payload + 2 * k); };
    int format = field(0), count = field(3);
    if (gc) {
        // GVPL stores formats 0 to 2, which the rest of the library knows as 3 to 5; the shift
        // must come before the entry size is looked up.
        if (format > 2) return TT_ERR_READ;
        format += 3;
    }
    int entrySize = gc ? TTGcPaletteDataSize(format, 1) : psp ? TTUvrPaletteDataSize(format, 1)
                                                               : TTPaletteDataSize(format, 1);
    // The 8 header bytes do not count as room for entries: a length of 40 holds 16 entries of 2
    // bytes, and 17 would need 34 of the 32 left.
    if (count > 256 || static_cast<int64_t>(count) * entrySize > static_cast<int64_t>(length) - 8) return TT_ERR_READ;
    // Room for 256 entries, so any index of the texture lands inside.
    auto* entries = static_cast<uint8_t*>(TTMalloc(256 * entrySize));
    if (!entries) return TT_ERR_MEMORY;
    // Entries past the stored count read as zero.
    memset(entries, 0, static_cast<size_t>(256 * entrySize));
    memcpy(entries, payload + 8, static_cast<size_t>(count) * entrySize);
    if (gc) TTSwapGcWords(format, entries, count);
    // PS2 palettes of more than 16 entries are stored in the GS order.
    if (id == TT_ID_PVPL && count > 16 && format >= 8 && format <= 10)
        TTSwizzlePs2Clut(entrySize == 2 ? 8 : 9, entries, count);
    *bank = TTPalette{format, field(1), count, field(2), entries};
    return TT_OK;
}

int ReadImage(TTPaletteBankList** out, uint32_t id, const uint8_t* image, int64_t size) {
    std::vector<TTPalette> banks;
    int64_t at = 0;
    while (at + 8 <= size && static_cast<int>(banks.size()) < kMaxBanks) {
        uint32_t chunk = Id(image + at), length = ttGet32(image + at + 4);
        // The loop condition keeps size - at - 8 from going negative, so the cast is exact. An
        // overlong chunk of the wanted id is an error; any other one just ends the scan and keeps
        // the banks found so far.
        if (length > static_cast<uint64_t>(size - at - 8)) {
            if (chunk == id) {
                FreeBanks(banks);
                return TT_ERR_READ;
            }
            break;
        }
        if (chunk == id) {
            TTPalette bank{};
            if (int r = ReadBank(id, image + at + 8, length, &bank)) {
                FreeBanks(banks);
                return r;
            }
            banks.push_back(bank);
        }
        // The sum is 64-bit, so a large length cannot wrap the position back.
        at += 8 + static_cast<int64_t>(length);
    }
    auto* list = static_cast<TTPaletteBankList*>(TTMalloc(sizeof(TTPaletteBankList)));
    TTPalette* array = banks.empty() ? nullptr : static_cast<TTPalette*>(TTMalloc(
                                                     static_cast<int32_t>(banks.size() * sizeof(TTPalette))));
    if (!list || (!banks.empty() && !array)) {
        TTFree(list);
        FreeBanks(banks);
        return TT_ERR_MEMORY;
    }
    // Copies the records, not the entries: from here on the list owns the entry blocks and the
    // vector must not free them.
    if (array) memcpy(array, banks.data(), banks.size() * sizeof(TTPalette));
    *list = TTPaletteBankList{static_cast<int32_t>(banks.size()), array};
    *out = list;
    return TT_OK;
}

int ReadStream(TTPaletteBankList** out, uint32_t id, void* stream, int diskFlag) {
    if (!out || !stream) return TT_ERR_NULL;
    *out = nullptr;
    // Reads from the current position to the end, so a caller may stand past other data. With
    // nothing left, the result is an empty list, not an error.
    int32_t at = ttTell(stream, diskFlag), end = ttSize(stream, diskFlag);
    if (at < 0 || end < at) return TT_ERR_READ;
    std::vector<uint8_t> rest(static_cast<size_t>(end - at));
    if (!rest.empty() && !ttRead(stream, rest.data(), end - at, diskFlag)) return TT_ERR_READ;
    return ReadImage(out, id, rest.data(), static_cast<int64_t>(rest.size()));
}

int ReadFile(TTPaletteBankList** out, uint32_t id, const char* path) {
    if (!out || !path) return TT_ERR_NULL;
    *out = nullptr;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TT_ERR_OPEN;
    // The flag 1 goes with a file opened by TTFileOpen.
    int r = ReadStream(out, id, file, 1);
    TTFileClose(file);
    return r;
}

}  // namespace

extern "C" {

int TTReadPvplBanks(TTPaletteBankList** out, void* stream, int diskFlag) {
    return ReadStream(out, TT_ID_PVPL, stream, diskFlag);
}
int TTReadUvplBanks(TTPaletteBankList** out, void* stream, int diskFlag) {
    return ReadStream(out, TT_ID_UVPL, stream, diskFlag);
}
int TTReadGvplBanks(TTPaletteBankList** out, void* stream, int diskFlag) {
    return ReadStream(out, TT_ID_GVPL, stream, diskFlag);
}
int TTReadPvplBankFile(TTPaletteBankList** out, const char* path) { return ReadFile(out, TT_ID_PVPL, path); }
int TTReadUvplBankFile(TTPaletteBankList** out, const char* path) { return ReadFile(out, TT_ID_UVPL, path); }
int TTReadGvplBankFile(TTPaletteBankList** out, const char* path) { return ReadFile(out, TT_ID_GVPL, path); }

int TTReadBankListMemory(TTPaletteBankList** out, uint32_t id, const void* data, int32_t size) {
    // Null data is accepted with size 0 and gives a list of no banks. The entries are copied, so
    // the caller keeps its buffer.
    if (!out || (!data && size) || size < 0) return TT_ERR_NULL;
    *out = nullptr;
    return ReadImage(out, id, static_cast<const uint8_t*>(data), size);
}

int TTReadPvplBankMemory(TTPaletteBankList** out, const void* data, int32_t size) {
    return TTReadBankListMemory(out, TT_ID_PVPL, data, size);
}

int TTFreeBankList(TTPaletteBankList* list) {
    if (!list) return TT_ERR_NO_BANK;
    // The entries must go before the array that holds their pointers; an empty list has a null
    // array.
    for (int i = 0; list->banks && i < list->count; ++i) TTFree(list->banks[i].entries);
    TTFree(list->banks);
    TTFree(list);
    return TT_OK;
}

// Frees the record as well as its entries, so it is meant for a record allocated on its own, not
// for an element of a bank list.
int TTFreePaletteRecord(TTPalette* palette) {
    if (!palette) return TT_ERR_NO_BANK;
    TTFree(palette->entries);
    TTFree(palette);
    return TT_OK;
}

}  // extern "C"
