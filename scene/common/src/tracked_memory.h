// Tracked memory and the page allocator under it, compiled into each scene
// library generation: each library has its own default context and pages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zqr_common.h"

namespace ZQR_CORE {

// Layout constants. Small requests are carved from pages; the limits match the
// 32-bit design (512-byte carve limit, 16 KB of block space per page) with the
// headers widened for 64-bit pointers and carved sizes rounded to 8 bytes so
// objects stay aligned. With KX_POOL_PASSTHROUGH (sanitizer and fuzzing
// builds) each carved block is a heap block of its own; the pages keep their
// counts and used bytes, so they fill and empty as they do otherwise.
inline constexpr uint32_t kPageBlockSpace = 16384;
inline constexpr uint32_t kCarveLimit = 512;       // larger page requests go to the C heap
inline constexpr uint32_t kBlockHeaderSize = 16;   // {page, size}
inline constexpr uint32_t kTrackHeaderSize = 24;   // {previous, next, size}
inline constexpr uint32_t kBlockAlign = 8;

// Largest tracked request that is still carved from a page.
inline constexpr uint32_t kLargestCarvedTracked = kCarveLimit - kTrackHeaderSize;

struct PageHeader {
    PageHeader* previous;
    PageHeader* next;
    uint32_t live;  // blocks carved and not yet freed
    uint32_t used;  // bytes of the block space taken, headers included
};

struct BlockHeader {
    PageHeader* page;  // null for a block straight from the C heap
    uint32_t size;     // as asked, header not counted
    uint32_t reserved;
};

struct TrackHeader {
    TrackHeader* previous;
    TrackHeader* next;
    uint32_t size;
    uint32_t reserved;
};

static_assert(sizeof(BlockHeader) == kBlockHeaderSize);
static_assert(sizeof(TrackHeader) == kTrackHeaderSize);

inline BlockHeader* BlockHeaderOf(void* pageBlock) { return static_cast<BlockHeader*>(pageBlock) - 1; }
inline TrackHeader* TrackHeaderOf(void* tracked) { return static_cast<TrackHeader*>(tracked) - 1; }

// The context a null argument names: the library's built-in one unless
// another was installed.
zqMemContext* ResolveMemContext(zqMemContext* context);
// Null installs the built-in context again.
void InstallDefaultMemContext(zqMemContext* context);
zqMemContext* InstalledDefaultMemContext();

// Each library defines this: what it keeps about a context's memory beyond
// the tracked list (generation 1's object chunks) is dropped when zqMemInit
// or zqMemFreeAll empties the context.
void MemContextEmptied(zqMemContext* context);

}  // namespace ZQR_CORE
