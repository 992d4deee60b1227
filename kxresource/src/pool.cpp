#include "pool.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kxr::pool {
namespace {

struct TrackHeader {
    TrackHeader* previous;
    TrackHeader* next;
    uint64_t size;
};
static_assert(sizeof(TrackHeader) == kTrackHeaderSize);

KXRPoolContext g_builtin{};
KXRPoolContext* g_default = nullptr;

ItemHeader* HeaderOf(void* item) { return static_cast<ItemHeader*>(item) - 1; }
TrackHeader* TrackOf(void* p) { return static_cast<TrackHeader*>(p) - 1; }

unsigned char* Space(BlockHeader* b) { return reinterpret_cast<unsigned char*>(b + 1); }

#ifdef KX_POOL_PASSTHROUGH
// Sanitizer builds: every carved item is a heap block of its own, so an
// overrun reaches the sanitizer's redzones. The block still counts its items
// and used bytes, so it fills and empties as it does otherwise; its space holds
// only the list of its items, which kxrBlockFreeAll frees with it.
struct ItemLinks {
    ItemLinks* previous;
    ItemLinks* next;
};

constexpr size_t kSpaceBytes = sizeof(ItemLinks*);

ItemLinks*& ItemsOf(BlockHeader* b) { return *reinterpret_cast<ItemLinks**>(Space(b)); }

void InitSpace(BlockHeader* b) { ItemsOf(b) = nullptr; }

ItemHeader* PlaceItem(BlockHeader* b, size_t size) {
    auto* links = static_cast<ItemLinks*>(std::malloc(sizeof(ItemLinks) + sizeof(ItemHeader) + size));
    if (!links) return nullptr;
    links->previous = nullptr;
    links->next = ItemsOf(b);
    if (links->next) links->next->previous = links;
    ItemsOf(b) = links;
    return reinterpret_cast<ItemHeader*>(links + 1);
}

void DropItem(BlockHeader* b, ItemHeader* h) {
    auto* links = reinterpret_cast<ItemLinks*>(h) - 1;
    if (links->previous)
        links->previous->next = links->next;
    else
        ItemsOf(b) = links->next;
    if (links->next) links->next->previous = links->previous;
    std::free(links);
}

void ReleaseBlock(BlockHeader* b) {
    for (ItemLinks* links = ItemsOf(b); links;) {
        ItemLinks* next = links->next;
        std::free(links);
        links = next;
    }
    std::free(b);
}
#else
constexpr size_t kSpaceBytes = kBlockSpace;

void InitSpace(BlockHeader*) {}

ItemHeader* PlaceItem(BlockHeader* b, size_t) { return reinterpret_cast<ItemHeader*>(Space(b) + b->used); }

void DropItem(BlockHeader*, ItemHeader*) {}

void ReleaseBlock(BlockHeader* b) { std::free(b); }
#endif

BlockHeader* NewBlock(KXRBlockList* list) {
    auto* b = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + kSpaceBytes));
    if (!b) return nullptr;
    b->previous = static_cast<BlockHeader*>(list->last);
    b->next = nullptr;
    b->live = 0;
    b->used = 0;
    InitSpace(b);
    if (b->previous)
        b->previous->next = b;
    else
        list->first = b;
    list->last = b;
    return b;
}

void UnlinkBlock(KXRBlockList* list, BlockHeader* b) {
    if (b->previous)
        b->previous->next = b->next;
    else
        list->first = b->next;
    if (b->next)
        b->next->previous = b->previous;
    else
        list->last = b->previous;
    ReleaseBlock(b);
}

}  // namespace

KXRPoolContext* Resolve(KXRPoolContext* context) {
    if (context) return context;
    return g_default ? g_default : &g_builtin;
}

void* kxrBlockAlloc(KXRBlockList* list, size_t size) {
    if (size > kCarveLimit) {
        if (size > SIZE_MAX - sizeof(ItemHeader)) return nullptr;
        auto* h = static_cast<ItemHeader*>(std::malloc(sizeof(ItemHeader) + size));
        if (!h) return nullptr;
        h->block = nullptr;
        h->size = size;
        return h + 1;
    }
    const size_t need = CarvedFootprint(size);
    auto* b = static_cast<BlockHeader*>(list->last);
    if (!b || b->used + need > kBlockSpace) {
        b = NewBlock(list);
        if (!b) return nullptr;
    }
    ItemHeader* h = PlaceItem(b, size);
    if (!h) return nullptr;
    b->used += static_cast<uint32_t>(need);
    b->live += 1;
    h->block = b;
    h->size = size;
    return h + 1;
}

void kxrBlockFree(KXRBlockList* list, void* item) {
    if (!item) return;
    ItemHeader* h = HeaderOf(item);
    if (!h->block) {
        std::free(h);
        return;
    }
    BlockHeader* b = h->block;
    DropItem(b, h);
    if (--b->live == 0) UnlinkBlock(list, b);
}

void* kxrBlockRealloc(KXRBlockList* list, void* item, size_t size) {
    if (!item) return kxrBlockAlloc(list, size);
    ItemHeader* h = HeaderOf(item);
    if (h->block) {
        if (h->size >= size) return item;
        void* moved = kxrBlockAlloc(list, size);
        if (!moved) return nullptr;
        std::memcpy(moved, item, h->size);
        kxrBlockFree(list, item);
        return moved;
    }
    if (size > SIZE_MAX - sizeof(ItemHeader)) return nullptr;
    auto* grown = static_cast<ItemHeader*>(std::realloc(h, sizeof(ItemHeader) + size));
    if (!grown) return nullptr;
    grown->size = size;
    return grown + 1;
}

void kxrBlockFreeAll(KXRBlockList* list) {
    auto* b = static_cast<BlockHeader*>(list->first);
    while (b) {
        BlockHeader* next = b->next;
        ReleaseBlock(b);
        b = next;
    }
    list->first = list->last = nullptr;
}

}  // namespace kxr::pool

using namespace kxr::pool;

extern "C" {

void kxrPoolSetDefault(KXRPoolContext* context) { g_default = context; }

KXRPoolContext* kxrPoolGetDefault(void) { return g_default; }

void kxrPoolInit(KXRPoolContext* context) {
    KXRPoolContext* c = Resolve(context);
    c->firstTracked = c->lastTracked = nullptr;
    c->blocks.first = c->blocks.last = nullptr;
}

void* kxrPoolAlloc(KXRPoolContext* context, size_t size) {
    KXRPoolContext* c = Resolve(context);
    if (size > SIZE_MAX - sizeof(TrackHeader)) return nullptr;
    auto* t = static_cast<TrackHeader*>(kxrBlockAlloc(&c->blocks, size + sizeof(TrackHeader)));
    if (!t) return nullptr;
    t->previous = static_cast<TrackHeader*>(c->lastTracked);
    t->next = nullptr;
    t->size = size;
    if (t->previous)
        t->previous->next = t;
    else
        c->firstTracked = t;
    c->lastTracked = t;
    return t + 1;
}

void* kxrPoolRealloc(KXRPoolContext* context, void* pointer, size_t size) {
    if (!pointer) return kxrPoolAlloc(context, size);
    KXRPoolContext* c = Resolve(context);
    if (size > SIZE_MAX - sizeof(TrackHeader)) return nullptr;
    auto* t = static_cast<TrackHeader*>(kxrBlockRealloc(&c->blocks, TrackOf(pointer), size + sizeof(TrackHeader)));
    if (!t) return nullptr;
    t->size = size;
    // The header may have moved: its neighbours must point at the new place.
    if (t->previous)
        t->previous->next = t;
    else
        c->firstTracked = t;
    if (t->next)
        t->next->previous = t;
    else
        c->lastTracked = t;
    return t + 1;
}

void kxrPoolFree(KXRPoolContext* context, void* pointer) {
    if (!pointer) return;
    KXRPoolContext* c = Resolve(context);
    TrackHeader* t = TrackOf(pointer);
    if (t->previous)
        t->previous->next = t->next;
    else
        c->firstTracked = t->next;
    if (t->next)
        t->next->previous = t->previous;
    else
        c->lastTracked = t->previous;
    kxrBlockFree(&c->blocks, t);
}

void kxrPoolFreeAll(KXRPoolContext* context) {
    KXRPoolContext* c = Resolve(context);
    auto* t = static_cast<TrackHeader*>(c->firstTracked);
    while (t) {
        TrackHeader* next = t->next;
        kxrBlockFree(&c->blocks, t);
        t = next;
    }
    c->firstTracked = c->lastTracked = nullptr;
    kxrBlockFreeAll(&c->blocks);
}

#ifdef KXR_FRONTEND_BUILD
void kxrPoolDumpList(FILE* stream, KXRPoolContext* context) {
    if (!stream) return;
    KXRPoolContext* c = Resolve(context);
    std::fputs("[Start Dump MallocList]\n", stream);
    for (auto* t = static_cast<TrackHeader*>(c->firstTracked); t; t = t->next)
        std::fprintf(stream, "pointer=%p size=%" PRIu64 "\n", static_cast<void*>(t + 1), t->size);
    std::fputs("[End Dump MallocList]\n", stream);
}

int32_t kxrPoolCountList(KXRPoolContext* context) {
    int32_t n = 0;
    for (auto* t = static_cast<TrackHeader*>(Resolve(context)->firstTracked); t; t = t->next) ++n;
    return n;
}
#endif

}  // extern "C"
