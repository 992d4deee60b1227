// Palette banks written as "PVPL" or "UVPL" chunks, the memory and file
// entries of the bank readers and the readers of palettes bound in textures.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Banks of the PS2-derived formats with more than 16 entries are stored in
// CLUT order. The reordering swaps entry pairs, so doing it twice restores it.
int ClutFormat(uint32_t id, int format, int count) {
    // The result is the format number for TTSwizzlePs2Clut, with 8 for two-byte entries, 9 for
    // four-byte ones and 0 for a bank that keeps its order. Banks of 16 entries or fewer end here
    // whatever their format.
    if (count <= 16) return 0;
    if (id == TT_ID_PVPL) return format == 8 ? 8 : (format == 9 || format == 10) ? 9 : 0;
    if (format >= 0 && format <= 3) return TTUvrPaletteDataSize(format, 1) == 4 ? 9 : 8;
    return 0;
}

// Appends one chunk per bank in list order and stops at the first failure, leaving the chunks
// already written in the stream. Although the list is const, its banks are not: entries are
// reordered in place while a chunk is built, so they must be writable and nothing else may read
// them during the call.
int WriteBanks(uint32_t id, const TTPaletteBankList* list, void* stream, int diskFlag) {
    if (!list || !stream) return TT_ERR_NULL;
    if (list->count <= 0 || !list->banks) return TT_ERR_BANK_INDEX;
    for (int i = 0; i < list->count; ++i) {
        TTPalette& bank = list->banks[i];
        // A bank without entries gets 0, which keeps a null pointer away from both swizzle calls.
        int clut = bank.entries ? ClutFormat(id, bank.pixelFormat, bank.entryCount) : 0;
        if (clut) TTSwizzlePs2Clut(clut, bank.entries, bank.entryCount);
        int32_t size = 0;
        uint8_t* chunk = id == TT_ID_PVPL ? TTBuildPvplChunk(&size, bank.pixelFormat, bank.bankId, bank.start,
                                                             bank.entryCount, bank.entries)
                                          : TTBuildUvplChunk(&size, bank.pixelFormat, bank.bankId, bank.start,
                                                             bank.entryCount, bank.entries);
        // The result is kept rather than returned at once, so that the chunk is freed and the
        // bank's order restored before the loop can leave.
        int result = !chunk ? TT_ERR_MEMORY : ttWrite(stream, chunk, size, diskFlag) ? TT_OK : TT_ERR_WRITE;
        TTFree(chunk);
        // Put back on every path: the caller's bank must not stay reordered.
        if (clut) TTSwizzlePs2Clut(clut, bank.entries, bank.entryCount);
        if (result) return result;
    }
    return TT_OK;
}

// The whole file is built in memory first, so a list that cannot be written fails before the path
// is touched.
int WriteBankFile(uint32_t id, const char* path, const TTPaletteBankList* list) {
    if (!list) return TT_ERR_NULL;
    if (list->count <= 0 || !list->banks) return TT_ERR_BANK_INDEX;
    uint8_t* data = nullptr;
    int32_t size = 0;
    // These public calls lead back to WriteMem with the same id; the buffer they return belongs to
    // this function until it is freed below.
    int r = id == TT_ID_PVPL ? TTWritePaletteMem(&data, &size, list) : TTWriteUvrPaletteMem(&data, &size, list);
    if (r) return r;
    TTBytes part{data, size};
    r = ttWriteWholeFile(path, &part, 1);
    TTFree(data);
    return r;
}

// Works in two passes: the chunk sizes are summed to allocate one exact block, then WriteBanks
// fills it through a memory stream. The outputs stay null and 0 on every later error; on success
// the caller owns the block and releases it with TTFree, as WriteBankFile does.
int WriteMem(uint32_t id, uint8_t** data, int32_t* size, const TTPaletteBankList* list) {
    if (!data || !size || !list) return TT_ERR_NULL;
    *data = nullptr;
    *size = 0;
    if (list->count <= 0 || !list->banks) return TT_ERR_BANK_INDEX;
    int64_t total = 0;
    for (int i = 0; i < list->count; ++i) {
        const TTPalette& bank = list->banks[i];
        // This range makes the 16-bit casts below lossless. A count of 0x10000 would otherwise be
        // sized as 0 entries.
        if (bank.entryCount < 0 || bank.entryCount > 0xFFFF) return TT_ERR_UNSUPPORTED;
        // The sizes added here must match what the chunk builders in WriteBanks produce, because
        // the block has no spare room.
        total += id == TT_ID_PVPL ? TTPvplChunkSize(bank.pixelFormat, static_cast<uint16_t>(bank.entryCount))
                                  : TTUvplChunkSize(bank.pixelFormat, static_cast<uint16_t>(bank.entryCount));
    }
    // The sum is 64-bit, so it is compared before being narrowed to the signed 32-bit size that
    // the allocator and the stream take.
    if (total > 0x7FFFFFFF) return TT_ERR_MEMORY;
    auto* block = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(total)));
    if (!block) return TT_ERR_MEMORY;
    TTMemFile* memory = TTMemOpen(block, static_cast<int32_t>(total));
    if (memory == TT_MEM_INVALID) {
        TTFree(block);
        return TT_ERR_LAST;
    }
    // The last argument is 0 because the stream is a TTMemFile and not a disk file.
    int r = WriteBanks(id, list, memory, 0);
    // The stream is closed before its block is either freed or handed to the caller.
    TTMemClose(memory);
    if (r) {
        TTFree(block);
        return r;
    }
    *data = block;
    *size = static_cast<int32_t>(total);
    return TT_OK;
}

// The palette bound at the front of a BIND texture's data as a one-bank list.
int ReadBindMem(TTPaletteBankList** out, const void* data, int32_t size, bool psp) {
    if (!out || !data) return TT_ERR_NULL;
    *out = nullptr;
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    if (!ttFindChunkBytes(static_cast<const uint8_t*>(data), size, psp ? TT_ID_UVRT : TT_ID_PVRT, &payload, &length))
        return TT_ERR_NO_CHUNK;
    // The first 8 payload bytes hold the type, width and height. Checking for them here also keeps
    // the unsigned length - 8 below from wrapping to a huge value.
    if (length < 8) return TT_ERR_READ;
    uint32_t type = ttGet32(payload);
    int bytes = psp ? TTGetUvrBindPaletteSize(type) : TTGetSvrBindPaletteSize(type);
    if (!bytes) return TT_ERR_UNSUPPORTED;
    if (static_cast<uint32_t>(bytes) > length - 8) return TT_ERR_READ;
    // Only the byte count tells the number of entries: 32 is 16 entries of 2 bytes and 64 is 16 of
    // 4, while 512 and 1024 are 256 entries of 2 and 4 bytes.
    int entries = bytes == 32 || bytes == 64 ? 16 : 256;
    int entryBytes = bytes / entries;
    // PSP palettes of four-byte entries are format 3, and two-byte ones take their format from the
    // low byte of the type. On the PS2 side the entry size alone decides between 8 and 9, which
    // are also the numbers the swizzle below expects.
    int format = psp ? (entryBytes == 4 ? 3 : static_cast<int>(type & 0xFF)) : (entryBytes == 2 ? 8 : 9);
    TTPalette* bank = nullptr;
    int r = psp ? TTCreatePspPalette(&bank, format, 0, entries, 0, 1) : TTCreatePalette(&bank, format, 0, entries, 0, 1);
    if (r) return r;
    memcpy(bank->entries, payload + 8, static_cast<size_t>(bytes));
    // A 256-entry PS2 palette lies in CLUT order in the texture, so it is put into linear order
    // for the list. WriteBanks applies the same swap again when such a bank is saved.
    if (!psp && entries == 256) TTSwizzlePs2Clut(format, bank->entries, entries);
    r = TTAppendPalette(out, bank, 1);
    // A failed append leaves the bank with this function. Its entries are freed first, since they
    // are reached through the bank.
    if (r) {
        TTFree(bank->entries);
        TTFree(bank);
    }
    return r;
}

// The output is cleared before the file is read, so a caller sees null rather than an old list
// when the read fails.
int ReadBindFile(TTPaletteBankList** out, const char* path, bool psp) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    int32_t size = 0;
    void* data = TTReadWholeFile(&size, path);
    if (!data) return TTErrorCode(TTGetLastError());
    int r = ReadBindMem(out, data, size, psp);
    // The file image can go even on success, because ReadBindMem copied the entries into the
    // bank's own memory.
    TTFree(data);
    return r;
}

}  // namespace

extern "C" {

int TTWritePaletteBanks(const TTPaletteBankList* list, void* stream, int diskFlag) {
    return WriteBanks(TT_ID_PVPL, list, stream, diskFlag);
}
int TTWriteUvrPaletteBanks(const TTPaletteBankList* list, void* stream, int diskFlag) {
    return WriteBanks(TT_ID_UVPL, list, stream, diskFlag);
}
int TTWritePaletteMem(uint8_t** data, int32_t* size, const TTPaletteBankList* list) {
    return WriteMem(TT_ID_PVPL, data, size, list);
}
int TTWriteUvrPaletteMem(uint8_t** data, int32_t* size, const TTPaletteBankList* list) {
    return WriteMem(TT_ID_UVPL, data, size, list);
}
int TTWritePaletteBankFile(const char* path, const TTPaletteBankList* list) {
    return WriteBankFile(TT_ID_PVPL, path, list);
}
int TTWriteUvrPaletteFile(const char* path, const TTPaletteBankList* list) {
    return WriteBankFile(TT_ID_UVPL, path, list);
}

int TTReadUvrPaletteBanksMem(TTPaletteBankList** out, const void* data, int32_t size) {
    return TTReadBankListMemory(out, TT_ID_UVPL, data, size);
}
int TTReadBindPaletteMem(TTPaletteBankList** out, const void* data, int32_t size) {
    return ReadBindMem(out, data, size, false);
}
int TTReadUvrBindPaletteMem(TTPaletteBankList** out, const void* data, int32_t size) {
    return ReadBindMem(out, data, size, true);
}
int TTReadBindPaletteFile(TTPaletteBankList** out, const char* path) { return ReadBindFile(out, path, false); }
int TTReadUvrBindPaletteFile(TTPaletteBankList** out, const char* path) { return ReadBindFile(out, path, true); }

// Takes the address of the caller's pointer so that it can be cleared. A second call with the same
// holder then returns TT_ERR_NO_BANK instead of freeing the list twice.
int TTFreePaletteBankList(TTPaletteBankList** holder) {
    if (!holder || !*holder) return TT_ERR_NO_BANK;
    TTFreeBankList(*holder);
    *holder = nullptr;
    return TT_OK;
}

}  // extern "C"
