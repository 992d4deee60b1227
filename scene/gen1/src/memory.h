// Tracked memory: every allocation of the scene library hangs on the list of a
// context so a whole scene is released by one zqMemFreeAll.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zqr.h"

namespace ZQR_CORE {

// Layout constants. Small requests are carved from pages; the limits match the
// 32-bit design (512-byte carve limit, 16 KB of block space per page) with the
// headers widened for 64-bit pointers. With KX_POOL_PASSTHROUGH (sanitizer and
// fuzzing builds) each carved block is a heap block of its own; the pages keep
// their counts, so nothing else changes.
inline constexpr uint32_t kPageBlockSpace = 16384;
inline constexpr uint32_t kCarveLimit = 512;       // larger page requests go to the C heap
inline constexpr uint32_t kBlockHeaderSize = 16;   // {page, size}
inline constexpr uint32_t kTrackHeaderSize = 24;   // {previous, next, size}
inline constexpr uint32_t kBlockAlign = 8;

// Largest tracked request that is still carved from a page.
inline constexpr uint32_t kLargestCarvedTracked = kCarveLimit - kTrackHeaderSize;

// Allocation helpers on the default context, for the class-level operators.
void* Allocate(size_t size);
void Release(void* pointer);

// True when the default context holds at least one tracked allocation.
bool DefaultContextInUse();

}  // namespace ZQR_CORE
