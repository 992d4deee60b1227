// Deleting items with everything they own, without recursion: a Node chain of
// any length or depth is walked with a work list on the heap.
#pragma once

#include <cstdint>

#include "zqr090.h"

namespace zqr090 {

// Elements [start, start + count) of h: frees their texts and, when
// `recursive`, deletes what their owning links link and empties those links.
// A range that covers the handle frees its storage too and zeroes the handle.
void DeleteRange(ZQR090_HANDLE* h, int32_t start, int32_t count, bool recursive);

// Deletes every element of h and all it owns, by item type: 0, 2 (a block
// that was not tracked), 13 (a node item of a type nodes cannot hold).
// `keepChain` leaves the chain link of the handle itself alone: the later
// objects of an object, the later siblings of a node.
int DeleteModule(const ZQR090_HANDLE& h, bool keepChain = false);

}  // namespace zqr090
