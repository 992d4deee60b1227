// Tracked memory: every block a scene holds, so one call frees a whole scene.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zqr090 {

// A zero-filled block, or null (nothing is left behind then).
void* Allocate(size_t size);
// 0 when the block was tracked and is freed; 2 when it is unknown (or null).
int Free(void* block);
bool IsTracked(const void* block);
size_t TrackedCount();
// Grows with every block freed: a block seen live at one value is still live
// while the value holds.
uint64_t FreeEpoch();
void FreeAll();

}  // namespace zqr090
