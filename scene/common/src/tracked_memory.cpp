#include "tracked_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

using ZQR_CORE::BlockHeader;
using ZQR_CORE::PageHeader;
using ZQR_CORE::TrackHeader;

namespace {

// A large block filled right after it is made asks for huge pages where the
// kernel gives them only on request: a big scene fills about a gigabyte, and
// every small page costs a fault of its own.
void AdviseHugePages(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // The whole block's pages: neighbouring blocks so marked join into one
    // range, whose aligned huge pages all count.
    constexpr uintptr_t kSmall = 4096;
    if (bytes < (uintptr_t{4} << 20)) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(block) & ~(kSmall - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(block) + bytes;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

zqMemContext g_builtin{};
zqMemContext* g_installed = nullptr;

// Every tracked allocation asks: kept in reach of the inliner, which the
// exported ResolveMemContext is not.
inline zqMemContext* Resolve(zqMemContext* context) {
    if (context) return context;
    return g_installed ? g_installed : &g_builtin;
}

unsigned char* BlockSpace(PageHeader* page) { return reinterpret_cast<unsigned char*>(page + 1); }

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
        AdviseHugePages(h + 1, n);
        return h + 1;
    }
    const uint32_t need = static_cast<uint32_t>(
        (n + sizeof(BlockHeader) + ZQR_CORE::kBlockAlign - 1) & ~size_t(ZQR_CORE::kBlockAlign - 1));
    auto* cur = static_cast<PageHeader*>(a->currentPage);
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

}  // namespace

namespace ZQR_CORE {

zqMemContext* ResolveMemContext(zqMemContext* context) { return Resolve(context); }

void InstallDefaultMemContext(zqMemContext* context) { g_installed = context; }

zqMemContext* InstalledDefaultMemContext() { return g_installed; }

}  // namespace ZQR_CORE


extern "C" {

void zqPageInit(zqPageAllocator* a) {
    a->firstPage = nullptr;
    a->currentPage = nullptr;
}

void* zqPageAlloc(zqPageAllocator* a, uint32_t size) { return PageAlloc(a, size); }

void zqPageFree(zqPageAllocator* a, void* p) {
    if (!p) return;
    BlockHeader* h = ZQR_CORE::BlockHeaderOf(p);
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
    BlockHeader* h = ZQR_CORE::BlockHeaderOf(p);
    if (!h->page) {
        if (size > UINT32_MAX - sizeof(BlockHeader)) return nullptr;
        auto* nh = static_cast<BlockHeader*>(std::realloc(h, size + sizeof(BlockHeader)));
        if (!nh) return nullptr;
        nh->size = size;
        AdviseHugePages(nh + 1, size);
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
    auto* page = static_cast<PageHeader*>(a->firstPage);
    while (page) {
        PageHeader* next = page->next;
        ReleasePage(page);
        page = next;
    }
    a->firstPage = a->currentPage = nullptr;
}

void zqMemInit(zqMemContext* context) {
    zqMemContext* c = Resolve(context);
    ZQR_CORE::MemContextEmptied(c);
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
    auto* t = static_cast<TrackHeader*>(
        zqPageRealloc(&c->pages, ZQR_CORE::TrackHeaderOf(p), static_cast<uint32_t>(size + sizeof(TrackHeader))));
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
    TrackHeader* t = ZQR_CORE::TrackHeaderOf(p);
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
        BlockHeader* h = ZQR_CORE::BlockHeaderOf(t);
        if (!h->page) std::free(h);  // carved blocks go with their pages below
        t = next;
    }
    c->firstBlock = c->lastBlock = nullptr;
    zqPageFreeAll(&c->pages);
    ZQR_CORE::MemContextEmptied(c);
}

}  // extern "C"
