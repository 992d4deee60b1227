/*
 * Checks the two layers of the memory module: a page allocator that carves small requests out of
 * shared pages and passes larger ones to the heap, and a tracked context on top that counts, lists
 * and frees its blocks. The tests watch the allocator through firstPage and currentPage, which are
 * null while no page is open. Both fixtures initialise their state before a test and free
 * everything after it, so a test may leave blocks behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "memory.h"
#include "zqr.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using namespace ZQR_CORE;

namespace {

class PageAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override { zqPageInit(&pages); }
    void TearDown() override { zqPageFreeAll(&pages); }
    zqPageAllocator pages;
};

// Each carved block takes its request plus the header, rounded for alignment.
constexpr uint32_t kPerPage = 32;
// The division leaves an equal share of the page per block, and taking off the header gives the
// request. 32 such requests use up the page, and one more no longer fits.
constexpr uint32_t kFillRequest = kPageBlockSpace / kPerPage - kBlockHeaderSize;

// The limit itself is still carved, and one byte more goes to the heap. Page pointers tell the two
// apart: a direct block leaves firstPage null.
TEST_F(PageAllocatorTest, CarvesUpToTheLimitAndSendsLargerRequestsToTheHeap) {
    void* direct = zqPageAlloc(&pages, kCarveLimit + 1);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(pages.firstPage, nullptr) << "a request above the limit must not open a page";
    void* carved = zqPageAlloc(&pages, kCarveLimit);
    ASSERT_NE(carved, nullptr);
    EXPECT_NE(pages.firstPage, nullptr);
    zqPageFree(&pages, direct);
    zqPageFree(&pages, carved);
    // The carved block was the last one in its page, so freeing it returns the page.
    EXPECT_EQ(pages.firstPage, nullptr);
}

TEST_F(PageAllocatorTest, PageHoldsItsBlockSpaceThenOpensANewOne) {
    void* blocks[kPerPage + 1];
    for (uint32_t i = 0; i < kPerPage; ++i) blocks[i] = zqPageAlloc(&pages, kFillRequest);
    void* first = pages.currentPage;
    EXPECT_EQ(pages.firstPage, first);
    blocks[kPerPage] = zqPageAlloc(&pages, kFillRequest);
    EXPECT_NE(pages.currentPage, first) << "the 33rd block opens a second page";
    // Freeing every block of the first page returns it; the second stays.
    for (uint32_t i = 0; i < kPerPage; ++i) zqPageFree(&pages, blocks[i]);
    // With the first page unlinked, the second is both the head of the list and the current page.
    EXPECT_EQ(pages.firstPage, pages.currentPage);
    zqPageFree(&pages, blocks[kPerPage]);
    EXPECT_EQ(pages.firstPage, nullptr);
    EXPECT_EQ(pages.currentPage, nullptr);
}

// Freeing lowers a page's number of live blocks but does not give its room back. The room returns
// when the whole page is released.
TEST_F(PageAllocatorTest, FreedRoomInALivePageIsNotReused) {
    void* a = zqPageAlloc(&pages, 64);
    void* b = zqPageAlloc(&pages, 64);
    zqPageFree(&pages, a);
    void* c = zqPageAlloc(&pages, 64);
#ifndef KX_POOL_PASSTHROUGH
    // Blocks follow one another in the page; sanitizer builds give each its own heap block.
    EXPECT_NE(c, a);
    EXPECT_GT(static_cast<char*>(c), static_cast<char*>(b));
#endif
    zqPageFree(&pages, b);
    zqPageFree(&pages, c);

    // A page with a freed block still opens the next page after its 32nd request.
    void* blocks[kPerPage + 1];
    // This starts on a new page, since the last free above released the old one. 31 requests, one
    // free and one more request make 32, which still fit. The next is the 33rd and opens a page,
    // although just 31 blocks are live.
    for (uint32_t i = 0; i < kPerPage - 1; ++i) blocks[i] = zqPageAlloc(&pages, kFillRequest);
    void* first = pages.currentPage;
    zqPageFree(&pages, blocks[0]);
    blocks[0] = zqPageAlloc(&pages, kFillRequest);
    EXPECT_EQ(pages.currentPage, first);
    blocks[kPerPage - 1] = zqPageAlloc(&pages, kFillRequest);
    EXPECT_NE(pages.currentPage, first);
    for (uint32_t i = 0; i < kPerPage; ++i) zqPageFree(&pages, blocks[i]);
    EXPECT_EQ(pages.firstPage, nullptr);
}

TEST_F(PageAllocatorTest, ReallocKeepsSmallerCarvedBlocksAndMovesGrownOnesKeepingBytes) {
    auto* p = static_cast<char*>(zqPageAlloc(&pages, 100));
    std::memset(p, 'x', 100);
    EXPECT_EQ(zqPageRealloc(&pages, p, 40), p);
    // All 100 bytes must survive the move, so the earlier shrink to 40 may not shorten what gets
    // copied. At 2000 bytes the block leaves the pages.
    auto* q = static_cast<char*>(zqPageRealloc(&pages, p, 2000));
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    EXPECT_EQ(std::string(q, 100), std::string(100, 'x'));
    EXPECT_EQ(pages.firstPage, nullptr) << "the old carved block was the page's only one";
    // A direct block stays direct even when shrunk below the limit.
    auto* r = static_cast<char*>(zqPageRealloc(&pages, q, 8));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(pages.firstPage, nullptr);
    EXPECT_EQ(r[7], 'x');
    zqPageFree(&pages, r);
}

class TrackedMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { zqMemInit(&context); }
    void TearDown() override { zqMemFreeAll(&context); }
    zqMemContext context;
};

// Ten blocks less two freed leave 8. Resizing does not change the count, and freeing null is
// ignored.
TEST_F(TrackedMemoryTest, TracksCountsAndFreesEverythingAtOnce) {
    void* blocks[10];
    for (auto& b : blocks) b = zqMemAlloc(&context, 40);
    blocks[3] = zqMemRealloc(&context, blocks[3], 4000);  // keeps its place, now direct
    zqMemFree(&context, blocks[0]);
    zqMemFree(&context, blocks[9]);
    zqMemFree(&context, nullptr);
    EXPECT_EQ(zqMemCount(&context), 8u);
    // TearDown frees this context once more, so freeing an already empty one must be harmless.
    zqMemFreeAll(&context);
    EXPECT_EQ(zqMemCount(&context), 0u);
    EXPECT_EQ(context.pages.firstPage, nullptr);
}

// The tracking header is added to the request before the page allocator sees it, so the largest
// tracked request that is still carved is smaller than kCarveLimit.
TEST_F(TrackedMemoryTest, TrackingHeaderCountsAgainstTheCarveLimit) {
    zqMemAlloc(&context, kLargestCarvedTracked + 1);
    EXPECT_EQ(context.pages.firstPage, nullptr);
    zqMemAlloc(&context, kLargestCarvedTracked);
    EXPECT_NE(context.pages.firstPage, nullptr);
}

TEST_F(TrackedMemoryTest, FailedReallocLeavesTheOldBlockTracked) {
    auto* p = static_cast<char*>(zqMemAlloc(&context, 16));
    std::strcpy(p, "kept");
    // In 32-bit arithmetic, adding a header to this size would wrap round to a small number, so
    // the request has to fail instead of yielding a tiny block.
    EXPECT_EQ(zqMemRealloc(&context, p, UINT32_MAX), nullptr);
    EXPECT_STREQ(p, "kept");
    EXPECT_EQ(zqMemCount(&context), 1u);
}

TEST_F(TrackedMemoryTest, DumpListsAllocationsInOrderBetweenBrackets) {
    void* a = zqMemAlloc(&context, 7);
    void* b = zqMemAlloc(&context, 900);
    char* text = nullptr;
    size_t size = 0;
    // The stream's buffer and size are dependable after a flush or close, so the text is compared
    // after fclose. The buffer belongs to the caller and is released with free.
    FILE* out = open_memstream(&text, &size);
    zqMemDumpList(out, &context);
    zqMemFreeAll(&context);
    // An empty context still prints both brackets, while a null stream prints nothing, which is
    // why the expected text holds two dumps and not three.
    zqMemDumpList(out, &context);
    zqMemDumpList(nullptr, &context);
    std::fclose(out);
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "[Start Dump MallocList]\npointer=%p size=7\npointer=%p size=900\n[End Dump MallocList]\n"
                  "[Start Dump MallocList]\n[End Dump MallocList]\n",
                  a, b);
    // The sizes listed are the requested ones, 7 and 900, without headers or rounding.
    EXPECT_EQ(std::string(text, size), expected);
    std::free(text);
}

#if defined(__SANITIZE_ADDRESS__)
// Carved requests share a page, yet the byte after each one and a freed
// block in a live page must still trip AddressSanitizer.
TEST_F(TrackedMemoryTest, SanitizerSeesPastEachCarvedRequest) {
    // Odd sizes matter because poisoning must begin right after the request, not at the next
    // aligned address.
    for (uint32_t size : {1u, 7u, 40u, kLargestCarvedTracked}) {
        auto* p = static_cast<char*>(zqMemAlloc(&context, size));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(__asan_address_is_poisoned(p + size - 1)) << size;
        EXPECT_TRUE(__asan_address_is_poisoned(p + size)) << size;
    }
    // This block comes straight from the page allocator, without a tracking header. The tracked
    // blocks above keep the page open after it is freed.
    auto* page = static_cast<char*>(zqPageAlloc(&context.pages, 3));
    EXPECT_TRUE(__asan_address_is_poisoned(page + 3));
    zqPageFree(&context.pages, page);
    EXPECT_TRUE(__asan_address_is_poisoned(page)) << "freed while its page lives on";
    EXPECT_NE(context.pages.firstPage, nullptr);
}
#endif

TEST(TrackedMemoryDefault, NullContextIsTheBuiltInDefault) {
    zqMemContext own;
    zqMemInit(&own);
    // The default is global and points at a local object, so it has to be reset before this
    // function returns.
    zqMemSetDefault(&own);
    EXPECT_EQ(zqMemGetDefault(), &own);
    void* p = zqMemAlloc(nullptr, 10);
    EXPECT_EQ(zqMemCount(&own), 1u);
    zqMemFree(nullptr, p);
    zqMemSetDefault(nullptr);
    EXPECT_EQ(zqMemGetDefault(), nullptr);
    zqMemFreeAll(&own);
}

}  // namespace
