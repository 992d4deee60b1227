#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kxr.h"
#include "pool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using namespace kxr::pool;

namespace {

class KxrPool : public ::testing::Test {
 protected:
    void SetUp() override { kxrPoolInit(&ctx_); }
    void TearDown() override { kxrPoolFreeAll(&ctx_); }

    static const ItemHeader* Item(const void* p) {
        return reinterpret_cast<const ItemHeader*>(static_cast<const unsigned char*>(p) - kTrackHeaderSize) - 1;
    }
    static bool Carved(const void* p) { return Item(p)->block != nullptr; }

    int BlockCount() const {
        int n = 0;
        for (auto* b = static_cast<const BlockHeader*>(ctx_.blocks.first); b; b = b->next) ++n;
        return n;
    }

    KXRPoolContext ctx_{};
};

TEST_F(KxrPool, CarvesRequestsOfUpToFiftyTwoBytes) {
    struct Case {
        size_t size;
        bool carved;
    };
    for (Case c : {Case{0, true}, Case{1, true}, Case{52, true}, Case{53, false}, Case{4096, false}}) {
        KXRPoolContext ctx;
        kxrPoolInit(&ctx);
        void* p = kxrPoolAlloc(&ctx, c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Carved(p), c.carved) << c.size;
        EXPECT_EQ(ctx.blocks.first != nullptr, c.carved) << "only carved requests open a block: " << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << "8-byte aligned for 64-bit members";
        kxrPoolFreeAll(&ctx);
    }
}

TEST_F(KxrPool, BlockHoldsAsManyLargestItemsAsTheThirtyTwoBitBlockDid) {
    std::vector<unsigned char*> items;
    for (size_t i = 0; i < 113; ++i) {
        auto* p = static_cast<unsigned char*>(kxrPoolAlloc(&ctx_, 52));
        ASSERT_NE(p, nullptr);
        std::memset(p, static_cast<int>(i), 52);
        items.push_back(p);
    }
    EXPECT_EQ(BlockCount(), 1);
    items.push_back(static_cast<unsigned char*>(kxrPoolAlloc(&ctx_, 52)));
    EXPECT_EQ(BlockCount(), 2) << "the 114th item starts a new block";
    std::memset(items.back(), 0xEE, 52);
    for (size_t i = 0; i < 113; ++i)
        for (size_t b = 0; b < 52; ++b) ASSERT_EQ(items[i][b], static_cast<unsigned char>(i)) << "item " << i;

    // Emptying the last block releases it; the list ends at the first again.
    kxrPoolFree(&ctx_, items.back());
    EXPECT_EQ(BlockCount(), 1);
    EXPECT_EQ(ctx_.blocks.last, ctx_.blocks.first);
    for (size_t i = 0; i < 113; ++i) kxrPoolFree(&ctx_, items[i]);
    EXPECT_EQ(ctx_.blocks.first, nullptr);
    EXPECT_EQ(ctx_.firstTracked, nullptr);
}

TEST_F(KxrPool, ResizeKeepsACarvedItemThatFitsAndMovesOneThatDoesNot) {
    void* before = kxrPoolAlloc(&ctx_, 1);
    auto* p = static_cast<unsigned char*>(kxrPoolAlloc(&ctx_, 40));
    void* after = kxrPoolAlloc(&ctx_, 1);
    for (int i = 0; i < 40; ++i) p[i] = static_cast<unsigned char>(i + 1);

    EXPECT_EQ(kxrPoolRealloc(&ctx_, p, 30), p);

    auto* moved = static_cast<unsigned char*>(kxrPoolRealloc(&ctx_, p, 60));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, p);
    EXPECT_FALSE(Carved(moved)) << "60 bytes go to the system allocator";
    for (int i = 0; i < 40; ++i) ASSERT_EQ(moved[i], i + 1);

    // The neighbours were relinked to the moved item: freeing in any order
    // leaves an empty context.
    kxrPoolFree(&ctx_, before);
    kxrPoolFree(&ctx_, moved);
    kxrPoolFree(&ctx_, after);
    EXPECT_EQ(ctx_.firstTracked, nullptr);
    EXPECT_EQ(ctx_.lastTracked, nullptr);
    EXPECT_EQ(ctx_.blocks.first, nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
// Carved items share a block, yet the byte after each one and a freed item
// in a live block must still trip AddressSanitizer.
TEST_F(KxrPool, SanitizerSeesPastEachCarvedItem) {
    for (size_t size : {size_t{1}, size_t{13}, kLargestCarvedRequest}) {
        auto* p = static_cast<unsigned char*>(kxrPoolAlloc(&ctx_, size));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(Carved(p)) << size;
        EXPECT_FALSE(__asan_address_is_poisoned(p + size - 1)) << size;
        EXPECT_TRUE(__asan_address_is_poisoned(p + size)) << size;
    }
    auto* freed = static_cast<unsigned char*>(kxrPoolAlloc(&ctx_, 8));
    kxrPoolFree(&ctx_, freed);
    EXPECT_TRUE(__asan_address_is_poisoned(freed)) << "freed while its block lives on";
    EXPECT_EQ(BlockCount(), 1);
}
#endif

TEST_F(KxrPool, FailedResizeLeavesTheAllocation) {
    auto* p = static_cast<char*>(kxrPoolAlloc(&ctx_, 100));
    std::strcpy(p, "kept");
    EXPECT_EQ(kxrPoolRealloc(&ctx_, p, SIZE_MAX - 8), nullptr);
    EXPECT_STREQ(p, "kept");
    EXPECT_EQ(kxrPoolAlloc(&ctx_, SIZE_MAX), nullptr);
}

TEST_F(KxrPool, NullContextMeansTheCurrentDefault) {
    EXPECT_EQ(kxrPoolGetDefault(), nullptr) << "the built-in context reads as null";
    kxrPoolSetDefault(&ctx_);
    EXPECT_EQ(kxrPoolGetDefault(), &ctx_);
    void* p = kxrPoolAlloc(nullptr, 16);
    EXPECT_EQ(ctx_.firstTracked, static_cast<unsigned char*>(p) - kTrackHeaderSize);
    kxrPoolSetDefault(nullptr);
    EXPECT_EQ(kxrPoolGetDefault(), nullptr);
    void* q = kxrPoolAlloc(nullptr, 16);
    EXPECT_EQ(ctx_.lastTracked, static_cast<unsigned char*>(p) - kTrackHeaderSize) << "q went to the built-in one";
    kxrPoolFree(nullptr, q);
}

TEST_F(KxrPool, FreeAllReleasesEverythingAndTheContextCanBeReused) {
    std::vector<void*> ptrs;
    for (int i = 0; i < 500; ++i) ptrs.push_back(kxrPoolAlloc(&ctx_, static_cast<size_t>(i % 130)));
    for (int i = 0; i < 500; i += 3) ptrs[i] = kxrPoolRealloc(&ctx_, ptrs[i], static_cast<size_t>(i % 70 + 10));
    for (int i = 1; i < 500; i += 7) kxrPoolFree(&ctx_, ptrs[i]);
    kxrPoolFreeAll(&ctx_);
    EXPECT_EQ(ctx_.firstTracked, nullptr);
    EXPECT_EQ(ctx_.blocks.first, nullptr);
    EXPECT_NE(kxrPoolAlloc(&ctx_, 8), nullptr);
}

}  // namespace
