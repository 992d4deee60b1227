#include "memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <new>
#include <vector>

namespace {

struct PageHeader {
    PageHeader* previous;
    PageHeader* next;
    uint32_t live;
    uint32_t used;
};

struct BlockHeader {
    PageHeader* page;  // null for a direct block
    uint32_t size;
    uint32_t reserved;
};

struct TrackHeader {
    TrackHeader* previous;
    TrackHeader* next;
    uint32_t size;
    uint32_t reserved;
};

static_assert(sizeof(BlockHeader) == ZQR_CORE::kBlockHeaderSize);
static_assert(sizeof(TrackHeader) == ZQR_CORE::kTrackHeaderSize);

zqMemContext g_builtin{};
zqMemContext* g_default = nullptr;
uint32_t g_liveObjects = 0;

zqMemContext* Resolve(zqMemContext* context) {
    if (context) return context;
    return g_default ? g_default : &g_builtin;
}

PageHeader* First(zqPageAllocator* a) { return static_cast<PageHeader*>(a->firstPage); }
PageHeader* Current(zqPageAllocator* a) { return static_cast<PageHeader*>(a->currentPage); }

unsigned char* BlockSpace(PageHeader* page) { return reinterpret_cast<unsigned char*>(page + 1); }

BlockHeader* HeaderOf(void* p) { return static_cast<BlockHeader*>(p) - 1; }

#ifdef KX_POOL_PASSTHROUGH
// Sanitizer builds: every carved block is a heap block of its own, so an
// overrun reaches the sanitizer's redzones. The page still counts its blocks
// and used bytes, so it fills and empties as it does otherwise; its space holds
// only the list of its blocks, which zqPageFreeAll frees with it.
struct BlockLinks {
    BlockLinks* previous;
    BlockLinks* next;
};

constexpr size_t kPageSpaceBytes = sizeof(BlockLinks*);

BlockLinks*& BlocksOf(PageHeader* page) { return *reinterpret_cast<BlockLinks**>(BlockSpace(page)); }

void InitSpace(PageHeader* page) { BlocksOf(page) = nullptr; }

BlockHeader* PlaceBlock(PageHeader* page, size_t n) {
    auto* links = static_cast<BlockLinks*>(std::malloc(sizeof(BlockLinks) + sizeof(BlockHeader) + n));
    if (!links) return nullptr;
    links->previous = nullptr;
    links->next = BlocksOf(page);
    if (links->next) links->next->previous = links;
    BlocksOf(page) = links;
    return reinterpret_cast<BlockHeader*>(links + 1);
}

void DropBlock(PageHeader* page, BlockHeader* h) {
    auto* links = reinterpret_cast<BlockLinks*>(h) - 1;
    if (links->previous) links->previous->next = links->next;
    else BlocksOf(page) = links->next;
    if (links->next) links->next->previous = links->previous;
    std::free(links);
}

void ReleasePage(PageHeader* page) {
    for (BlockLinks* links = BlocksOf(page); links;) {
        BlockLinks* next = links->next;
        std::free(links);
        links = next;
    }
    std::free(page);
}
#else
constexpr size_t kPageSpaceBytes = ZQR_CORE::kPageBlockSpace;

void InitSpace(PageHeader*) {}

BlockHeader* PlaceBlock(PageHeader* page, size_t) {
    return reinterpret_cast<BlockHeader*>(BlockSpace(page) + page->used);
}

void DropBlock(PageHeader*, BlockHeader*) {}

void ReleasePage(PageHeader* page) { std::free(page); }
#endif

PageHeader* NewPage(PageHeader* previous) {
    auto* page = static_cast<PageHeader*>(std::malloc(sizeof(PageHeader) + kPageSpaceBytes));
    if (!page) return nullptr;
    page->previous = previous;
    page->next = nullptr;
    page->live = 0;
    page->used = 0;
    InitSpace(page);
    return page;
}

void* PageAlloc(zqPageAllocator* a, size_t n) {
    if (n > ZQR_CORE::kCarveLimit) {
        if (n > UINT32_MAX - sizeof(BlockHeader)) return nullptr;
        auto* h = static_cast<BlockHeader*>(std::malloc(n + sizeof(BlockHeader)));
        if (!h) return nullptr;
        h->page = nullptr;
        h->size = static_cast<uint32_t>(n);
        return h + 1;
    }
    const uint32_t need = static_cast<uint32_t>(
        (n + sizeof(BlockHeader) + ZQR_CORE::kBlockAlign - 1) & ~size_t(ZQR_CORE::kBlockAlign - 1));
    PageHeader* cur = Current(a);
    if (!cur) {
        cur = NewPage(nullptr);
        if (!cur) return nullptr;
        a->firstPage = a->currentPage = cur;
    } else if (cur->used + need > ZQR_CORE::kPageBlockSpace) {
        PageHeader* page = NewPage(cur);
        if (!page) return nullptr;
        cur->next = page;
        a->currentPage = cur = page;
    }
    BlockHeader* h = PlaceBlock(cur, n);
    if (!h) return nullptr;
    h->page = cur;
    h->size = static_cast<uint32_t>(n);
    cur->live++;
    cur->used += need;
    return h + 1;
}

#ifndef KX_POOL_PASSTHROUGH
// ---- object chunks -----------------------------------------------------------
// One chain of chunks per slot size (multiples of 8 up to kLargestSlot). A
// chunk starts small and the next of its size doubles up to 256 KB, so a lone
// object costs a small block and a big scene few chunks. Freed slots are
// reused; an emptied chunk is freed at once, so a leak check still sees the
// context's count come back.

constexpr uint32_t kSlotAlign = 8;
constexpr uint32_t kSizeClasses = ZQR_CORE::kLargestSlot / kSlotAlign;
constexpr uint32_t kFirstChunkBytes = 4096;
constexpr uint32_t kLargestChunkBytes = 256 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct Chunk {
    Chunk* previous;  // among the chunks of its size with room
    Chunk* next;
    FreeSlot* free;
    unsigned char* bump;  // first never-used slot
    unsigned char* end;
    uint32_t bytes;
    uint32_t live;
    uint32_t sizeClass;
    bool hasRoom;
    bool group;  // made whole for one list; not among its size's growing chunks
};

constexpr size_t kChunkHeader = (sizeof(Chunk) + kSlotAlign - 1) & ~size_t(kSlotAlign - 1);

struct Slabs {
    zqMemContext* context = nullptr;
    Chunk* withRoom[kSizeClasses] = {};
    uint32_t nextBytes[kSizeClasses] = {};
    uint32_t chunks[kSizeClasses] = {};
    std::vector<Chunk*> byAddress;  // every chunk, for finding an object's chunk
};

// Never destroyed: objects may still die while statics are torn down.
std::vector<Slabs*>& AllSlabs() {
    static auto* all = new std::vector<Slabs*>();
    return *all;
}

Slabs* g_lastSlabs = nullptr;

Slabs* SlabsOf(zqMemContext* c, bool create) {
    if (g_lastSlabs && g_lastSlabs->context == c) return g_lastSlabs;
    for (Slabs* s : AllSlabs())
        if (s->context == c) return g_lastSlabs = s;
    if (!create) return nullptr;
    auto* made = new Slabs();
    made->context = c;
    AllSlabs().push_back(made);
    return g_lastSlabs = made;
}

// The context's memory is gone or forgotten: so are its chunks.
void ForgetSlabs(zqMemContext* c) {
    Slabs* s = SlabsOf(c, false);
    if (!s) return;
    std::fill(std::begin(s->withRoom), std::end(s->withRoom), nullptr);
    std::fill(std::begin(s->nextBytes), std::end(s->nextBytes), 0u);
    std::fill(std::begin(s->chunks), std::end(s->chunks), 0u);
    s->byAddress.clear();
}

uint32_t SlotSize(uint32_t sizeClass) { return (sizeClass + 1) * kSlotAlign; }

void LinkWithRoom(Slabs* s, Chunk* k) {
    k->previous = nullptr;
    k->next = s->withRoom[k->sizeClass];
    if (k->next) k->next->previous = k;
    s->withRoom[k->sizeClass] = k;
    k->hasRoom = true;
}

void UnlinkWithRoom(Slabs* s, Chunk* k) {
    if (k->previous) k->previous->next = k->next;
    else s->withRoom[k->sizeClass] = k->next;
    if (k->next) k->next->previous = k->previous;
    k->previous = k->next = nullptr;
    k->hasRoom = false;
}

bool ByStart(const Chunk* a, const Chunk* b) { return a < b; }

Chunk* NewChunk(Slabs* s, uint32_t sizeClass) {
    uint32_t bytes = s->nextBytes[sizeClass];
    if (bytes == 0) bytes = kFirstChunkBytes;
    const uint32_t slot = SlotSize(sizeClass);
    while (bytes < kChunkHeader + 4 * slot) bytes *= 2;
    auto* k = static_cast<Chunk*>(zqMemAlloc(s->context, bytes));
    if (!k) return nullptr;
    auto* base = reinterpret_cast<unsigned char*>(k);
    k->free = nullptr;
    k->bump = base + kChunkHeader;
    k->end = k->bump + (bytes - kChunkHeader) / slot * slot;
    k->bytes = bytes;
    k->live = 0;
    k->sizeClass = sizeClass;
    k->group = false;
    auto at = std::lower_bound(s->byAddress.begin(), s->byAddress.end(), k, ByStart);
    s->byAddress.insert(at, k);
    LinkWithRoom(s, k);
    s->chunks[sizeClass]++;
    s->nextBytes[sizeClass] = std::min(bytes * 2, std::max(bytes, kLargestChunkBytes));
    return k;
}

Chunk* ChunkOf(Slabs* s, const void* p) {
    auto at = std::upper_bound(s->byAddress.begin(), s->byAddress.end(), p,
                               [](const void* q, const Chunk* k) { return q < static_cast<const void*>(k); });
    if (at == s->byAddress.begin()) return nullptr;
    Chunk* k = *(at - 1);
    return static_cast<const unsigned char*>(p) < reinterpret_cast<unsigned char*>(k) + k->bytes ? k : nullptr;
}

void* SlotAlloc(zqMemContext* c, size_t size) {
    const uint32_t sizeClass = static_cast<uint32_t>((std::max<size_t>(size, 1) + kSlotAlign - 1) / kSlotAlign - 1);
    Slabs* s = SlabsOf(c, true);
    Chunk* k = s->withRoom[sizeClass];
    if (!k && !(k = NewChunk(s, sizeClass))) return nullptr;
    void* p;
    if (k->free) {
        p = k->free;
        k->free = k->free->next;
    } else {
        p = k->bump;
        k->bump += SlotSize(sizeClass);
    }
    k->live++;
    if (!k->free && k->bump == k->end) UnlinkWithRoom(s, k);
    return p;
}

// A chunk holding exactly `count` slots, all in use. Freed slots join the
// free slots of its size like any chunk's.
void* GroupAlloc(zqMemContext* c, size_t size, uint32_t count) {
    const uint32_t sizeClass = static_cast<uint32_t>((std::max<size_t>(size, 1) + kSlotAlign - 1) / kSlotAlign - 1);
    const uint64_t bytes = kChunkHeader + uint64_t(SlotSize(sizeClass)) * count;
    if (bytes > UINT32_MAX - 64) return nullptr;
    auto* k = static_cast<Chunk*>(zqMemAlloc(c, static_cast<uint32_t>(bytes)));
    if (!k) return nullptr;
    Slabs* s = SlabsOf(c, true);
    auto* base = reinterpret_cast<unsigned char*>(k);
    k->previous = k->next = nullptr;
    k->free = nullptr;
    k->bump = k->end = base + bytes;
    k->bytes = static_cast<uint32_t>(bytes);
    k->live = count;
    k->sizeClass = sizeClass;
    k->hasRoom = false;
    k->group = true;
    auto at = std::lower_bound(s->byAddress.begin(), s->byAddress.end(), k, ByStart);
    s->byAddress.insert(at, k);
    return base + kChunkHeader;
}

// False when p lies in no chunk of the context.
bool SlotFree(zqMemContext* c, void* p) {
    Slabs* s = SlabsOf(c, false);
    Chunk* k = s ? ChunkOf(s, p) : nullptr;
    if (!k) return false;
    if (--k->live == 0) {
        if (k->hasRoom) UnlinkWithRoom(s, k);
        s->byAddress.erase(std::lower_bound(s->byAddress.begin(), s->byAddress.end(), k, ByStart));
        if (!k->group && --s->chunks[k->sizeClass] == 0) s->nextBytes[k->sizeClass] = 0;
        zqMemFree(c, k);
        return true;
    }
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = k->free;
    k->free = slot;
    if (!k->hasRoom) LinkWithRoom(s, k);
    return true;
}
#else
void ForgetSlabs(zqMemContext*) {}
#endif

}  // namespace

extern "C" {

void zqPageInit(zqPageAllocator* a) {
    a->firstPage = nullptr;
    a->currentPage = nullptr;
}

void* zqPageAlloc(zqPageAllocator* a, uint32_t size) { return PageAlloc(a, size); }

void zqPageFree(zqPageAllocator* a, void* p) {
    if (!p) return;
    BlockHeader* h = HeaderOf(p);
    PageHeader* page = h->page;
    if (!page) {
        std::free(h);
        return;
    }
    DropBlock(page, h);
    if (--page->live != 0) return;
    // Freed room inside a live page is never reused; only whole pages go back.
    if (page->previous) page->previous->next = page->next;
    else a->firstPage = page->next;
    if (page->next) page->next->previous = page->previous;
    else a->currentPage = page->previous;
    ReleasePage(page);
}

void* zqPageRealloc(zqPageAllocator* a, void* p, uint32_t size) {
    if (!p) return PageAlloc(a, size);
    BlockHeader* h = HeaderOf(p);
    if (!h->page) {
        if (size > UINT32_MAX - sizeof(BlockHeader)) return nullptr;
        auto* nh = static_cast<BlockHeader*>(std::realloc(h, size + sizeof(BlockHeader)));
        if (!nh) return nullptr;
        nh->size = size;
        return nh + 1;
    }
    if (h->size >= size) return p;
    void* q = PageAlloc(a, size);
    if (!q) return nullptr;
    std::memcpy(q, p, h->size);
    zqPageFree(a, p);
    return q;
}

void zqPageFreeAll(zqPageAllocator* a) {
    PageHeader* page = First(a);
    while (page) {
        PageHeader* next = page->next;
        ReleasePage(page);
        page = next;
    }
    a->firstPage = a->currentPage = nullptr;
}

void zqMemSetDefault(zqMemContext* context) { g_default = context; }

zqMemContext* zqMemGetDefault(void) { return g_default; }

void zqMemInit(zqMemContext* context) {
    zqMemContext* c = Resolve(context);
    ForgetSlabs(c);
    if (c == Resolve(nullptr)) g_liveObjects = 0;
    c->firstBlock = c->lastBlock = nullptr;
    zqPageInit(&c->pages);
}

void* zqMemAlloc(zqMemContext* context, uint32_t size) {
    zqMemContext* c = Resolve(context);
    auto* t = static_cast<TrackHeader*>(PageAlloc(&c->pages, size_t(size) + sizeof(TrackHeader)));
    if (!t) return nullptr;
    t->previous = static_cast<TrackHeader*>(c->lastBlock);
    t->next = nullptr;
    t->size = size;
    if (t->previous) t->previous->next = t;
    else c->firstBlock = t;
    c->lastBlock = t;
    return t + 1;
}

void* zqMemRealloc(zqMemContext* context, void* p, uint32_t size) {
    if (!p) return zqMemAlloc(context, size);
    zqMemContext* c = Resolve(context);
    if (size > UINT32_MAX - sizeof(TrackHeader)) return nullptr;
    auto* old = static_cast<TrackHeader*>(p) - 1;
    auto* t = static_cast<TrackHeader*>(
        zqPageRealloc(&c->pages, old, static_cast<uint32_t>(size + sizeof(TrackHeader))));
    if (!t) return nullptr;
    t->size = size;
    if (t->previous) t->previous->next = t;
    else c->firstBlock = t;
    if (t->next) t->next->previous = t;
    else c->lastBlock = t;
    return t + 1;
}

void zqMemFree(zqMemContext* context, void* p) {
    if (!p) return;
    zqMemContext* c = Resolve(context);
    auto* t = static_cast<TrackHeader*>(p) - 1;
    if (t->previous) t->previous->next = t->next;
    else c->firstBlock = t->next;
    if (t->next) t->next->previous = t->previous;
    else c->lastBlock = t->previous;
    zqPageFree(&c->pages, t);
}

void zqMemFreeAll(zqMemContext* context) {
    zqMemContext* c = Resolve(context);
    auto* t = static_cast<TrackHeader*>(c->firstBlock);
    while (t) {
        TrackHeader* next = t->next;
        BlockHeader* h = HeaderOf(t);
        if (!h->page) std::free(h);  // carved blocks go with their pages below
        t = next;
    }
    c->firstBlock = c->lastBlock = nullptr;
    zqPageFreeAll(&c->pages);
    ForgetSlabs(c);
    if (c == Resolve(nullptr)) g_liveObjects = 0;
}

uint32_t zqMemCount(zqMemContext* context) {
    zqMemContext* c = Resolve(context);
    uint32_t n = 0;
    for (auto* t = static_cast<TrackHeader*>(c->firstBlock); t; t = t->next) ++n;
    return n;
}

void zqMemDumpList(FILE* stream, zqMemContext* context) {
    if (!stream) return;
    zqMemContext* c = Resolve(context);
    std::fprintf(stream, "[Start Dump MallocList]\n");
    for (auto* t = static_cast<TrackHeader*>(c->firstBlock); t; t = t->next)
        std::fprintf(stream, "pointer=%p size=%d\n", static_cast<void*>(t + 1), static_cast<int>(t->size));
    std::fprintf(stream, "[End Dump MallocList]\n");
}

}  // extern "C"

namespace ZQR_CORE {

void* Allocate(size_t size) {
    if (size > UINT32_MAX) return nullptr;
    return zqMemAlloc(nullptr, static_cast<uint32_t>(size));
}

void Release(void* pointer) { zqMemFree(nullptr, pointer); }

void* AllocateObject(size_t size) {
#ifndef KX_POOL_PASSTHROUGH
    void* p = size > kLargestSlot ? Allocate(size) : SlotAlloc(Resolve(nullptr), size);
#else
    void* p = Allocate(size);
#endif
    if (p) ++g_liveObjects;
    return p;
}

void* AllocateObjects(size_t size, uint32_t count) {
#ifndef KX_POOL_PASSTHROUGH
    if (size > kLargestSlot || count < 2 || uint64_t(size) * count < kSmallestGroup) return nullptr;
    void* p = GroupAlloc(Resolve(nullptr), size, count);
    if (p) g_liveObjects += count;
    return p;
#else
    (void)size;
    (void)count;
    return nullptr;
#endif
}

void ReleaseObject(void* pointer) {
    if (!pointer) return;
    --g_liveObjects;
    zqMemContext* c = Resolve(nullptr);
#ifndef KX_POOL_PASSTHROUGH
    if (SlotFree(c, pointer)) return;
#endif
    zqMemFree(c, pointer);
}

uint32_t LiveObjects() { return g_liveObjects; }

bool DefaultContextInUse() { return Resolve(nullptr)->firstBlock != nullptr; }

}  // namespace ZQR_CORE
