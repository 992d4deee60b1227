// Tracked memory: every block a scene holds, so one call frees a whole scene.
#pragma once

#include <cstddef>

namespace zqr090 {

// A zero-filled block, or null (nothing is left behind then).
void* Allocate(size_t size);
// 0 when the block was tracked and is freed; 2 when it is unknown (or null).
int Free(void* block);
bool IsTracked(const void* block);
size_t TrackedCount();
void FreeAll();

}  // namespace zqr090
