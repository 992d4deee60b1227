// A small open-addressing hash table: the caller probes further slots itself.
#include <cstring>

#include "ttlib.h"

struct TTHash {
    int32_t slotCount;
    int32_t slotSize;
    int32_t keyLength;  // 0: the key is a NUL-terminated text
    uint8_t* slots;
};

namespace {

TTHash* const kBadHash = reinterpret_cast<TTHash*>(static_cast<intptr_t>(-1));

bool Usable(TTHash* hash) {
    if (!hash || hash == kBadHash) {
        TTReportError(__FILE__, __LINE__, "invalid handle of hash", 2);
        return false;
    }
    if (!hash->slots) {
        TTReportError(__FILE__, __LINE__, "hash table is lost", 2);
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

// A table without slots would make every lookup divide by zero: refused.
TTHash* TTHashCreate(int32_t slotCount, int32_t slotSize, int32_t keyLength) {
    if (slotCount <= 0 || slotSize <= 0 || keyLength < 0 ||
        static_cast<int64_t>(slotCount) * slotSize > 0x7FFFFFFF)
        return kBadHash;
    auto* hash = static_cast<TTHash*>(TTMalloc(sizeof(TTHash)));
    if (!hash) return kBadHash;
    hash->slots = static_cast<uint8_t*>(TTMalloc(slotCount * slotSize));
    if (!hash->slots) {
        TTFree(hash);
        return kBadHash;
    }
    hash->slotCount = slotCount;
    hash->slotSize = slotSize;
    hash->keyLength = keyLength;
    return hash;
}

void* TTHashSlot(TTHash* hash, const void* key, int32_t offset) {
    if (!Usable(hash)) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(key);
    uint64_t count = static_cast<uint64_t>(hash->slotCount), h = 0;
    if (bytes) {
        if (hash->keyLength > 0) {
            for (int32_t i = 0; i < hash->keyLength; ++i) h = (h * 256 + bytes[i]) % count;
        } else {
            for (; *bytes; ++bytes) h = (h * 256 + *bytes) % count;
        }
    }
    int64_t slot = (static_cast<int64_t>(offset) + static_cast<int64_t>(h)) % static_cast<int64_t>(count);
    if (slot < 0) slot += static_cast<int64_t>(count);
    return hash->slots + slot * hash->slotSize;
}

void* TTHashFind(TTHash* hash, const void* key) { return TTHashSlot(hash, key, 0); }

int TTHashClear(TTHash* hash) {
    if (!Usable(hash)) return 0;
    memset(hash->slots, 0, static_cast<size_t>(hash->slotCount) * static_cast<size_t>(hash->slotSize));
    return 1;
}

int TTHashGetInfo(TTHash* hash, void** slots, int32_t* slotCount, int32_t* slotSize, int32_t* keyLength) {
    if (!Usable(hash)) return 0;
    if (slots) *slots = hash->slots;
    if (slotCount) *slotCount = hash->slotCount;
    if (slotSize) *slotSize = hash->slotSize;
    if (keyLength) *keyLength = hash->keyLength;
    return 1;
}

int TTHashDestroy(TTHash* hash) {
    if (!Usable(hash)) return 0;
    TTFree(hash->slots);
    TTFree(hash);
    return 1;
}

}  // extern "C"
