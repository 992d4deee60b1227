/*
 * Tests memory in two layers. The page allocator carves small blocks out of shared pages and takes
 * larger ones directly; the tracked context above it puts a TrackHeader before each allocation and
 * links these headers in order of allocation. A tracked pointer therefore has its TrackHeader in
 * front, and that header is itself the start of a page-layer block with its own BlockHeader. The
 * tests read both headers to see where a block landed: a null page marks a direct block. A page
 * disappears when its last live block is freed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library.h"
#include "tracked_memory.h"

using namespace ZQR_CORE;

namespace {

PageHeader* Page(void* p) { return static_cast<PageHeader*>(p); }

class PageListTest : public ::testing::Test {
protected:
    void SetUp() override { zqPageInit(&pages); }
    // Carved blocks may be left for this call. Direct blocks, which stand on no page, are freed by
    // the tests themselves.
    void TearDown() override { zqPageFreeAll(&pages); }
    zqPageAllocator pages;
};

TEST_F(PageListTest, CarveLimitIsFiveHundredTwelveBytes) {
    void* carved = zqPageAlloc(&pages, kCarveLimit);
    ASSERT_NE(carved, nullptr);
    EXPECT_EQ(BlockHeaderOf(carved)->page, pages.currentPage);
    EXPECT_EQ(BlockHeaderOf(carved)->size, kCarveLimit);

    void* direct = zqPageAlloc(&pages, kCarveLimit + 1);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(BlockHeaderOf(direct)->page, nullptr);
    EXPECT_EQ(BlockHeaderOf(direct)->size, kCarveLimit + 1);
    EXPECT_EQ(Page(pages.currentPage)->live, 1u) << "a direct block takes no page room";
    zqPageFree(&pages, direct);
    zqPageFree(&pages, carved);
    // The carved block was the only live one, so freeing it removes the page too.
    EXPECT_EQ(pages.firstPage, nullptr);
}

TEST_F(PageListTest, BlocksLieEndToEndWithRoundedSizes) {
    auto* a = static_cast<unsigned char*>(zqPageAlloc(&pages, 16));
    auto* b = static_cast<unsigned char*>(zqPageAlloc(&pages, 5));
    // 16 + h, then 5 rounded to 8, + h.
    EXPECT_EQ(Page(pages.currentPage)->used, 16 + 8 + 2 * kBlockHeaderSize);
#ifndef KX_POOL_PASSTHROUGH
    // Addresses are compared only when KX_POOL_PASSTHROUGH is not defined; the used count above
    // has to be right in both builds.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(BlockHeaderOf(b)) - reinterpret_cast<unsigned char*>(BlockHeaderOf(a)),
              16 + kBlockHeaderSize);
#else
    (void)a;
    (void)b;
#endif
}

TEST_F(PageListTest, FullPageTakesAnEmptyBlockAndSendsAByteToANewPage) {
    // 31 blocks of 496 + h and one of 480 + h leave exactly h bytes.
    std::vector<void*> blocks;
    // Both sizes are multiples of 8, so rounding adds nothing: 31 * 496 + 480 = 15856 bytes of
    // data plus 32 headers.
    for (int i = 0; i < 31; ++i) blocks.push_back(zqPageAlloc(&pages, 496));
    blocks.push_back(zqPageAlloc(&pages, 480));
    PageHeader* first = Page(pages.currentPage);
    // Stops here if the page or header size changes, because the steps below need exactly one
    // header's room to be left.
    ASSERT_EQ(first->used, kPageBlockSpace - kBlockHeaderSize);

    // A block of 0 bytes still needs its header, which is exactly what is left. The test for room
    // must therefore accept an equal size.
    void* empty = zqPageAlloc(&pages, 0);
    EXPECT_EQ(pages.currentPage, first);
    EXPECT_EQ(first->used, kPageBlockSpace);
    EXPECT_EQ(BlockHeaderOf(empty)->page, first);

    void* byte = zqPageAlloc(&pages, 1);
    PageHeader* second = Page(pages.currentPage);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->previous, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(pages.firstPage, first);

    // Its only block freed, the current page goes and the first is last again.
    zqPageFree(&pages, byte);
    EXPECT_EQ(pages.currentPage, first);
    EXPECT_EQ(first->next, nullptr);
    // The 32 blocks that filled the page and the empty one are still live.
    EXPECT_EQ(first->live, 33u);
}

TEST_F(PageListTest, ReallocKeepsALargeEnoughCarvedBlockAndMovesASmallOne) {
    auto* p = static_cast<unsigned char*>(zqPageAlloc(&pages, 100));
    for (int i = 0; i < 100; ++i) p[i] = static_cast<unsigned char>(i);
    // A carved block that is large enough is returned as it is, so the pointer must not change.
    EXPECT_EQ(zqPageRealloc(&pages, p, 50), p);
    EXPECT_EQ(BlockHeaderOf(p)->size, 100u) << "the recorded size stays the old one";

    auto* q = static_cast<unsigned char*>(zqPageRealloc(&pages, p, 200));
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    EXPECT_EQ(BlockHeaderOf(q)->size, 200u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(q[i], i);
    zqPageFree(&pages, q);
    // The page could not go while the old block was live, so this also shows that the move freed
    // it.
    EXPECT_EQ(pages.firstPage, nullptr);
}

TEST_F(PageListTest, DirectBlockStaysDirectWhenShrunk) {
    auto* p = static_cast<char*>(zqPageAlloc(&pages, 1000));
    std::memset(p, 'x', 1000);
    // A new block of 8 bytes would be carved, but a direct one is resized as a direct one. Unlike
    // a carved block kept in place, it records the new size.
    auto* q = static_cast<char*>(zqPageRealloc(&pages, p, 8));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(BlockHeaderOf(q)->page, nullptr);
    EXPECT_EQ(BlockHeaderOf(q)->size, 8u);
    EXPECT_EQ(std::string(q, 8), "xxxxxxxx");
    EXPECT_EQ(pages.firstPage, nullptr);
    zqPageFree(&pages, q);
}

class TrackedContextTest : public ::testing::Test {
protected:
    void SetUp() override { zqMemInit(&context); }
    void TearDown() override { zqMemFreeAll(&context); }

    // The allocations from first to last, checked against the back links.
    std::vector<void*> Walk() {
        std::vector<void*> order;
        TrackHeader* previous = nullptr;
        for (auto* t = static_cast<TrackHeader*>(context.firstBlock); t; t = t->next) {
            EXPECT_EQ(t->previous, previous);
            // The caller's pointer is the address right behind the header, so the result compares
            // directly with what zqMemAlloc returned.
            order.push_back(t + 1);
            previous = t;
        }
        // The last header visited must be the recorded end; for an empty list both are null.
        EXPECT_EQ(context.lastBlock, previous);
        return order;
    }

    zqMemContext context;
};

TEST_F(TrackedContextTest, ReallocOfTheMiddleKeepsTheOrder) {
    void* a = zqMemAlloc(&context, 32);
    auto* b = static_cast<char*>(zqMemAlloc(&context, 32));
    void* c = zqMemAlloc(&context, 32);
    std::strcpy(b, "middle");
    // Moving the block moves its header, so the links in both neighbours must be rewritten. With
    // one allocation on either side, a missed link shows up in Walk.
    for (uint32_t size : {16u, 300u, 4000u}) {  // kept in place, moved in a page, moved to the heap
        b = static_cast<char*>(zqMemRealloc(&context, b, size));
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b, "middle");
        // The tracked size follows each request, even at 16 bytes, where the block stays in place.
        EXPECT_EQ(TrackHeaderOf(b)->size, size);
        EXPECT_EQ(Walk(), (std::vector<void*>{a, b, c})) << size;
    }
}

TEST_F(TrackedContextTest, FreeUnlinksAtEitherEnd) {
    void* a = zqMemAlloc(&context, 8);
    void* b = zqMemAlloc(&context, 8);
    void* c = zqMemAlloc(&context, 8);
    zqMemFree(&context, a);
    // Freeing null does nothing: the walk below still finds the other two.
    zqMemFree(&context, nullptr);
    EXPECT_EQ(Walk(), (std::vector<void*>{b, c}));
    zqMemFree(&context, c);
    EXPECT_EQ(Walk(), (std::vector<void*>{b}));
    zqMemFree(&context, b);
    EXPECT_EQ(context.firstBlock, nullptr);
    EXPECT_EQ(context.lastBlock, nullptr);
    EXPECT_EQ(context.pages.firstPage, nullptr);
}

TEST_F(TrackedContextTest, TrackingHeaderCountsAgainstTheCarveLimit) {
    // The page layer is asked for header and data together, so one byte more than this limit is
    // already a direct block. It comes first so that the missing page below proves nothing was
    // carved.
    void* direct = zqMemAlloc(&context, kLargestCarvedTracked + 1);
    EXPECT_EQ(BlockHeaderOf(TrackHeaderOf(direct))->page, nullptr);
    EXPECT_EQ(context.pages.firstPage, nullptr);
    void* carved = zqMemAlloc(&context, kLargestCarvedTracked);
    EXPECT_NE(BlockHeaderOf(TrackHeaderOf(carved))->page, nullptr);
}

TEST_F(TrackedContextTest, FreeAllOfAnEmptyContextThenANewFirstPage) {
    zqMemFreeAll(&context);
    EXPECT_EQ(context.firstBlock, nullptr);
    EXPECT_EQ(context.lastBlock, nullptr);
    EXPECT_EQ(context.pages.firstPage, nullptr);
    EXPECT_EQ(context.pages.currentPage, nullptr);

    for (int i = 0; i < 100; ++i) zqMemAlloc(&context, 400);  // several pages and their blocks
    // This block is on no page, so freeing the pages alone would not release it.
    zqMemAlloc(&context, 5000);
    zqMemFreeAll(&context);  // leak checking sees anything left behind
    EXPECT_EQ(context.firstBlock, nullptr);
    EXPECT_EQ(context.pages.firstPage, nullptr);

    // The context must be usable again after being emptied. A leftover page pointer would show
    // here as a wrong first, current or previous page.
    void* p = zqMemAlloc(&context, 10);
    ASSERT_NE(context.pages.firstPage, nullptr);
    EXPECT_EQ(context.pages.firstPage, context.pages.currentPage);
    EXPECT_EQ(Page(context.pages.firstPage)->previous, nullptr);
    EXPECT_EQ(Walk(), (std::vector<void*>{p}));
}

TEST_F(TrackedContextTest, FailedReallocLeavesTheOldBlockTracked) {
    auto* p = static_cast<char*>(zqMemAlloc(&context, 16));
    std::strcpy(p, "kept");
    // Adding header sizes to this request would wrap in 32 bits, as UINT32_MAX + 8 gives 7. It has
    // to fail, and the caller then keeps the old block with its contents.
    EXPECT_EQ(zqMemRealloc(&context, p, UINT32_MAX), nullptr);
    EXPECT_STREQ(p, "kept");
    EXPECT_EQ(Walk(), (std::vector<void*>{p}));
}

// The library's own context: objects go back through zqMemFreeObject, and a
// start empties it, giving back what an earlier period left.
TEST(DefaultContextTest, ObjectsAndStartsUseTheLibrarysContext) {
    // No fixture is used, because the test itself decides when the library starts and ends.
    zqSysInitSystem();
    // A null context stands for the library's own. The pointer is read again after the exit below,
    // so the context must outlast the period.
    zqMemContext* own = ResolveMemContext(nullptr);
    void* object = zqMemAlloc(nullptr, 48);
    ASSERT_EQ(own->firstBlock, TrackHeaderOf(object));
    zqMemFreeObject(object);
    EXPECT_EQ(own->firstBlock, nullptr);
    EXPECT_EQ(own->pages.firstPage, nullptr);

    zqMemAlloc(nullptr, 48);
    zqMemAlloc(nullptr, 4000);
    zqSysInitSystem();  // without an end: freed, not forgotten (leak checking sees it)
    EXPECT_EQ(own->firstBlock, nullptr);
    EXPECT_EQ(own->pages.firstPage, nullptr);

    zqMemAlloc(nullptr, 48);
    zqSysExitSystem();
    EXPECT_EQ(own->firstBlock, nullptr);
    EXPECT_EQ(own->pages.firstPage, nullptr);
}

}  // namespace
