// Generation 1's side of the tracked memory: scene objects in per-size chunks
// over the tracked allocations of the default context (tracked_memory.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "tracked_memory.h"
#include "zqr.h"

namespace ZQR_CORE {

// Allocation helpers on the default context.
void* Allocate(size_t size);
void Release(void* pointer);

// Scene objects: small ones are slots of per-size chunks, each chunk one
// tracked allocation that goes back when its last object dies, so an object
// carries no header of its own. Larger ones, and every object in
// KX_POOL_PASSTHROUGH builds, are tracked allocations of their own that start
// with their context. An object goes back to the context it came from,
// whichever is the default when it dies (a converter library's copy of this
// code works on the front end's scene with its own default).
void* AllocateObject(size_t size);
void* AllocateObjectIn(zqMemContext* context, size_t size);
void ReleaseObject(void* pointer);
// The context an object of AllocateObject or AllocateObjects came from.
zqMemContext* ObjectContext(const void* object);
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
