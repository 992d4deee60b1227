#include "memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <new>
#include <vector>

namespace {

uint32_t g_liveObjects = 0;

zqMemContext* Resolve(zqMemContext* context) { return ZQR_CORE::ResolveMemContext(context); }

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
constexpr uint32_t kLargestChunkBytes = 16 * 1024 * 1024;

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

Slabs* FindSlabs(zqMemContext* c, bool create) {
    for (Slabs* s : AllSlabs())
        if (s->context == c) return g_lastSlabs = s;
    if (!create) return nullptr;
    auto* made = new Slabs();
    made->context = c;
    AllSlabs().push_back(made);
    return g_lastSlabs = made;
}

// Every object allocation asks: the context of the last answer comes first.
inline Slabs* SlabsOf(zqMemContext* c, bool create) {
    if (g_lastSlabs && g_lastSlabs->context == c) [[likely]]
        return g_lastSlabs;
    return FindSlabs(c, create);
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

void GiveBackSlot(Slabs* s, Chunk* k, void* p) {
    zqMemContext* c = s->context;
    if (--k->live == 0) {
        if (k->hasRoom) UnlinkWithRoom(s, k);
        s->byAddress.erase(std::lower_bound(s->byAddress.begin(), s->byAddress.end(), k, ByStart));
        if (!k->group && --s->chunks[k->sizeClass] == 0) s->nextBytes[k->sizeClass] = 0;
        zqMemFree(c, k);
        return;
    }
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = k->free;
    k->free = slot;
    if (!k->hasRoom) LinkWithRoom(s, k);
}

// The chunks holding p, the default context's asked first; null when p is no
// slot of any context.
Slabs* SlabsHolding(const void* p, Chunk** chunk) {
    Slabs* first = SlabsOf(Resolve(nullptr), false);
    if (first && (*chunk = ChunkOf(first, p))) return first;
    for (Slabs* s : AllSlabs())
        if (s != first && (*chunk = ChunkOf(s, p))) return s;
    return nullptr;
}
#else
void ForgetSlabs(zqMemContext*) {}
#endif

// An object that is no chunk slot (a large one, or any in KX_POOL_PASSTHROUGH
// builds) starts with the context it came from, so it goes back there
// whichever context is the default when it dies.
constexpr size_t kHomeBytes = sizeof(zqMemContext*);

void* HomedAlloc(zqMemContext* c, size_t size) {
    if (size > UINT32_MAX - kHomeBytes) return nullptr;
    auto* block = static_cast<unsigned char*>(zqMemAlloc(c, static_cast<uint32_t>(size + kHomeBytes)));
    if (!block) return nullptr;
    *reinterpret_cast<zqMemContext**>(block) = c;
    return block + kHomeBytes;
}

zqMemContext*& HomeOf(void* object) {
    return *reinterpret_cast<zqMemContext**>(static_cast<unsigned char*>(object) - kHomeBytes);
}

}  // namespace

namespace ZQR_CORE {

void MemContextEmptied(zqMemContext* context) {
    ForgetSlabs(context);
    if (context == Resolve(nullptr)) g_liveObjects = 0;
}

}  // namespace ZQR_CORE

extern "C" {

void zqMemSetDefault(zqMemContext* context) { ZQR_CORE::InstallDefaultMemContext(context); }

zqMemContext* zqMemGetDefault(void) { return ZQR_CORE::InstalledDefaultMemContext(); }

uint32_t zqMemCount(zqMemContext* context) {
    zqMemContext* c = Resolve(context);
    uint32_t n = 0;
    for (auto* t = static_cast<ZQR_CORE::TrackHeader*>(c->firstBlock); t; t = t->next) ++n;
    return n;
}

void zqMemDumpList(FILE* stream, zqMemContext* context) {
    if (!stream) return;
    zqMemContext* c = Resolve(context);
    std::fprintf(stream, "[Start Dump MallocList]\n");
    for (auto* t = static_cast<ZQR_CORE::TrackHeader*>(c->firstBlock); t; t = t->next)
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

void* AllocateObjectIn(zqMemContext* context, size_t size) {
    zqMemContext* c = Resolve(context);
#ifndef KX_POOL_PASSTHROUGH
    void* p = size > kLargestSlot ? HomedAlloc(c, size) : SlotAlloc(c, size);
#else
    void* p = HomedAlloc(c, size);
#endif
    if (p) ++g_liveObjects;
    return p;
}

void* AllocateObject(size_t size) { return AllocateObjectIn(nullptr, size); }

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

zqMemContext* ObjectContext(const void* pointer) {
    void* p = const_cast<void*>(pointer);
#ifndef KX_POOL_PASSTHROUGH
    Chunk* k = nullptr;
    if (Slabs* s = SlabsHolding(p, &k)) return s->context;
#endif
    return HomeOf(p);
}

void ReleaseObject(void* pointer) {
    if (!pointer) return;
    --g_liveObjects;
#ifndef KX_POOL_PASSTHROUGH
    Chunk* k = nullptr;
    if (Slabs* s = SlabsHolding(pointer, &k)) {
        GiveBackSlot(s, k, pointer);
        return;
    }
#endif
    zqMemFree(HomeOf(pointer), &HomeOf(pointer));
}

uint32_t LiveObjects() { return g_liveObjects; }

bool DefaultContextInUse() { return Resolve(nullptr)->firstBlock != nullptr; }

}  // namespace ZQR_CORE
