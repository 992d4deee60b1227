// The open-addressed pointer set under tracked memory and deletion: entries
// must stay findable across growth and across removals inside probe runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

#include "pointer_set.h"

namespace zqr090_test {
namespace {

using zqr090::PointerSet;

const void* P(uintptr_t v) { return reinterpret_cast<const void*>(v); }

TEST(Zqr090PointerSet, FollowsAReferenceSetThroughGrowthAndRemovals) {
    // Addresses 16 apart, as heap blocks are, crowd the same home slots;
    // a small range makes inserts, repeats and removals collide often.
    PointerSet set;
    std::unordered_set<const void*> reference;
    std::mt19937 random(7);
    for (int step = 0; step < 200000; ++step) {
        const void* p = P(0x10000 + 16 * (random() % 6000));
        if (random() % 3 == 0) {
            ASSERT_EQ(set.erase(p), reference.erase(p) == 1) << step;
        } else {
            ASSERT_EQ(set.insert(p), reference.insert(p).second) << step;
        }
        ASSERT_EQ(set.size(), reference.size());
    }
    for (uintptr_t k = 0; k < 6000; ++k) {
        const void* p = P(0x10000 + 16 * k);
        ASSERT_EQ(set.contains(p), reference.count(p) == 1) << k;
    }
    std::vector<const void*> seen;
    set.for_each([&](void* p) { seen.push_back(p); });
    EXPECT_EQ(std::unordered_set<const void*>(seen.begin(), seen.end()), reference);
    EXPECT_EQ(seen.size(), reference.size());
}

TEST(Zqr090PointerSet, NullIsNeverAnEntry) {
    PointerSet set;
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.erase(nullptr));
    EXPECT_FALSE(set.erase(P(64)));
    EXPECT_TRUE(set.insert(P(64)));
    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(P(64)));
    EXPECT_TRUE(set.insert(P(64)));
}

}  // namespace
}  // namespace zqr090_test
