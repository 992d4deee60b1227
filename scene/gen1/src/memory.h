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

// Allocation helpers on the default context.
void* Allocate(size_t size);
void Release(void* pointer);

// Scene objects: small ones are slots of per-size chunks, each chunk one
// tracked allocation that goes back when its last object dies, so an object
// carries no header of its own. Larger ones, and every object in
// KX_POOL_PASSTHROUGH builds, are tracked allocations of their own.
void* AllocateObject(size_t size);
void ReleaseObject(void* pointer);
// Room for `count` objects of one size side by side in one tracked
// allocation (a chunk of their own); each is later released on its own with
// ReleaseObject. Null when the objects are better made one by one (a group
// under kSmallestGroup bytes, large objects, KX_POOL_PASSTHROUGH) or memory
// ran out.
void* AllocateObjects(size_t size, uint32_t count);

// Smaller groups live in the shared chunks, which keeps chunks few.
inline constexpr uint32_t kSmallestGroup = 64 * 1024;

// Objects made in the default context and not yet released, however they are
// placed; zqMemFreeAll and zqMemInit of the default context start it at 0.
uint32_t LiveObjects();

// Largest object carved from a chunk.
inline constexpr uint32_t kLargestSlot = 512;

// True when the default context holds at least one tracked allocation.
bool DefaultContextInUse();

}  // namespace ZQR_CORE
