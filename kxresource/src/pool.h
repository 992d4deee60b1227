// Pooled allocator internals: the block layer and its layout constants.
//
// The 32-bit design had a 12-byte tracked header, an 8-byte item header and
// carved requests of up to 64 bytes (52 bytes of caller data) from 8 KB
// blocks. Here every header holds 64-bit pointers and carved items are
// rounded to 8 bytes; the capacities stay: caller requests of up to 52 bytes
// are carved, and a block holds 113 of the largest of them, as it did.
// With KX_POOL_PASSTHROUGH (sanitizer and fuzzing builds) each carved item is
// a heap block of its own; the blocks keep their counts, so nothing else changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kxr.h"

namespace kxr::pool {

inline constexpr size_t kAlign = 8;
inline constexpr size_t kTrackHeaderSize = 24;  // {previous, next, size}
inline constexpr size_t kItemHeaderSize = 16;   // {owning block, size}
inline constexpr size_t kBlockHeaderSize = 24;  // {previous, next, live count, used}

// Largest caller request that is still carved.
inline constexpr size_t kLargestCarvedRequest = 52;
// Largest block-layer request (caller bytes plus tracked header) that is carved.
inline constexpr size_t kCarveLimit = kLargestCarvedRequest + kTrackHeaderSize;
inline constexpr size_t kItemsPerBlock = 113;

constexpr size_t RoundUp(size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

// Bytes a carved item of r bytes takes in its block.
constexpr size_t CarvedFootprint(size_t r) { return RoundUp(r) + kItemHeaderSize; }

inline constexpr size_t kBlockSpace = kItemsPerBlock * CarvedFootprint(kCarveLimit);

struct BlockHeader {
    BlockHeader* previous;
    BlockHeader* next;
    uint32_t live;
    uint32_t used;
};

struct ItemHeader {
    BlockHeader* block;  // null for a system allocation
    uint64_t size;       // as requested from the block layer, not rounded
};

static_assert(sizeof(BlockHeader) == kBlockHeaderSize);
static_assert(sizeof(ItemHeader) == kItemHeaderSize);

void* kxrBlockAlloc(KXRBlockList* list, size_t size);
void* kxrBlockRealloc(KXRBlockList* list, void* item, size_t size);
void kxrBlockFree(KXRBlockList* list, void* item);
void kxrBlockFreeAll(KXRBlockList* list);

// The context a null argument stands for.
KXRPoolContext* Resolve(KXRPoolContext* context);

}  // namespace kxr::pool
