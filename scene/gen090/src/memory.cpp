// Tracked memory. Blocks come straight from the C heap, so sanitizer builds see
// every overrun without a pool of our own to bypass; a hash set of the live
// blocks makes freeing O(1) and lets an unknown or twice-freed block be
// refused without reading memory around it.
#include "memory.h"

#include <cstdlib>
#include <new>

#include "pointer_set.h"

namespace zqr090 {
namespace {

PointerSet& Blocks() {
    static PointerSet blocks;
    return blocks;
}

uint64_t g_freeEpoch = 0;

}  // namespace

void* Allocate(size_t size) {
    void* block = std::calloc(1, size ? size : 1);
    if (!block) return nullptr;
    try {
        Blocks().insert(block);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    return block;
}

int Free(void* block) {
    if (!block || Blocks().erase(block) == 0) return 2;
    ++g_freeEpoch;
    std::free(block);
    return 0;
}

bool IsTracked(const void* block) { return Blocks().contains(block); }

size_t TrackedCount() { return Blocks().size(); }

uint64_t FreeEpoch() { return g_freeEpoch; }

void FreeAll() {
    ++g_freeEpoch;
    Blocks().for_each([](void* block) { std::free(block); });
    Blocks().clear();
}

}  // namespace zqr090
