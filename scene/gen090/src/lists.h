// Building and freeing element storage: arrays and chains of list nodes.
#pragma once

#include <cstdint>

#include "records.h"

namespace zqr090 {

// A chain of `count` nodes with zero-filled records (each record in its
// node's block); null first on failure
// (what was made is freed again).
bool MakeChain(int32_t count, uint32_t recordSize, ListNode** first, ListNode** last);
// Frees `count` nodes from `first` on with their records; 0, or 2 when some
// block was not tracked.
int FreeChain(ListNode* first, int32_t count);
// Frees a handle's element storage (not what elements own) and zeroes it.
int FreeStorage(ZQR090_HANDLE* h);

}  // namespace zqr090
