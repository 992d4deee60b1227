// Generation 2's side of the tracked memory: every scene object lives on the
// default context and keeps nothing beside its tracked allocation.
#include "library.h"
#include "tracked_memory.h"

namespace ZQR_CORE {

void MemContextEmptied(zqMemContext*) {}

}  // namespace ZQR_CORE

extern "C" void zqMemFreeObject(void* pointer) { zqMemFree(nullptr, pointer); }
