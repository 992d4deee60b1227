#include <gtest/gtest.h>

#include "strip_fixture.h"

using namespace strip_test;

namespace {

std::vector<Tri> bothStrips(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    std::vector<Tri> t;
    stripTriangles(a.data(), int32_t(a.size()), false, &t);
    stripTriangles(b.data(), int32_t(b.size()), false, &t);
    return sorted(t);
}

std::vector<Tri> joinedTriangles(const std::vector<int32_t>& j) {
    std::vector<Tri> t;
    stripTriangles(j.data(), int32_t(j.size()), false, &t);
    return sorted(t);
}

TEST(StripJoin, TwoTrianglesBySharedEdgeSharedVertexOrBridge) {
    struct Case {
        std::vector<int32_t> later, earlier, joined;
        int32_t cost;
    } cases[] = {
        {{1, 2, 3}, {3, 2, 4}, {1, 2, 3, 4}, 0},
        {{1, 2, 3}, {3, 5, 6}, {1, 2, 3, 3, 6, 5}, 20},
        {{1, 2, 3}, {4, 5, 6}, {1, 2, 3, 3, 4, 4, 6, 5}, 40},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> out;
        int32_t cost = -1;
        EXPECT_EQ(zqcJoinStrips(c.later.data(), 3, c.earlier.data(), 3, &out, &cost), int32_t(c.joined.size()));
        EXPECT_EQ(out, c.joined);
        EXPECT_EQ(cost, c.cost);
        std::vector<int32_t> pattern;
        EXPECT_EQ(zqcJoinPatternStrips(&pattern, 3, c.later.data(), 3, c.earlier.data(), 100), int32_t(c.joined.size()));
        EXPECT_EQ(pattern, c.joined);
    }
}

TEST(StripJoin, PatternJoinStaysWithinTheMaximum) {
    // Both cut from the strip 1..9, sharing the edge 5-6.
    const std::vector<int32_t> five = {5, 6, 7, 8, 9}, six = {1, 2, 3, 4, 5, 6};
    std::vector<int32_t> out;
    // 5 + 6 - 2 exceeds 8: refused before any junction is tried.
    EXPECT_EQ(zqcJoinPatternStrips(&out, 5, five.data(), 6, six.data(), 8), 0);
    const int32_t joined = zqcJoinPatternStrips(&out, 5, five.data(), 6, six.data(), 9);
    EXPECT_EQ(joined, 9);  // the shared edge costs nothing
    EXPECT_EQ(joinedTriangles(out), bothStrips(five, six));

    // A join that needs a bridge is refused when the bridge does not fit.
    const std::vector<int32_t> a = {1, 2, 3}, b = {7, 8, 9};
    EXPECT_EQ(zqcJoinPatternStrips(&out, 3, a.data(), 3, b.data(), 7), 0);
    EXPECT_EQ(zqcJoinPatternStrips(&out, 3, a.data(), 3, b.data(), 8), 8);
}

// Strips of every shape, cut from a strip over a row of quads so that pairs
// share edges, vertices, or nothing; every join must keep exactly both
// strips' triangles with their windings.
TEST(StripJoin, EveryShapePairKeepsBothStripsTriangles) {
    std::vector<std::vector<int32_t>> strips;
    std::mt19937 rng(7);
    for (int i = 0; i < 40; ++i) {
        const int32_t n = 3 + int32_t(rng() % 6);
        const int32_t base = int32_t(rng() % 6);
        std::vector<int32_t> s;
        for (int32_t k = 0; k < n; ++k) s.push_back(base + k);
        if (rng() % 3 == 0) s.insert(s.begin(), s.front());  // a leading repeat
        if (rng() % 4 == 0) s[rng() % s.size()] = int32_t(rng() % 12);
        strips.push_back(s);
    }
    strips.push_back({2, 1, 3});
    strips.push_back({1, 2, 3, 4});
    strips.push_back({4, 3, 2, 1});
    for (const auto& a : strips)
        for (const auto& b : strips) {
            std::vector<int32_t> out;
            int32_t cost = 0;
            const int32_t n = int32_t(a.size()), m = int32_t(b.size());
            const int32_t count = zqcJoinStrips(a.data(), n, b.data(), m, &out, &cost);
            ASSERT_EQ(count, int32_t(out.size()));
            EXPECT_EQ(joinedTriangles(out), bothStrips(a, b)) << ::testing::PrintToString(a) << " + "
                                                               << ::testing::PrintToString(b);
            for (int32_t limit : {n + m - 2, n + m, n + m + 3}) {
                const int32_t p = zqcJoinPatternStrips(&out, n, a.data(), m, b.data(), limit);
                if (p == 0) continue;
                EXPECT_LE(p, limit);
                EXPECT_EQ(joinedTriangles(out), bothStrips(a, b));
            }
        }
}

// Pairs cut from one strip of 1, 2, 3 ... so that they share an edge; a
// strip cut at an odd place is listed backwards to keep its windings.
TEST(StripJoin, StripsSharingAnEdgeJoinWithoutAddedVertices) {
    struct Case {
        std::vector<int32_t> a, b;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10}},      // even, even
        {{1, 2, 3, 4, 5}, {10, 9, 8, 7, 6, 5, 4}},      // odd, odd
        {{5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6}},          // odd, even
        {{1, 2, 3, 4}, {3, 4, 5, 6}},                   // quads
        {{5, 6, 7}, {1, 2, 3, 4, 5, 6}},                // triangle, even
        {{7, 6, 8}, {1, 2, 3, 4, 5, 6, 7}},             // triangle, odd
        {{9, 1, 2}, {1, 1, 2, 3, 4}},                   // a triangle takes the place of a leading repeat
    };
    for (const Case& c : cases) {
        std::vector<int32_t> out;
        const int32_t n = int32_t(c.a.size()), m = int32_t(c.b.size());
        ASSERT_EQ(joinedTriangles(c.a).size() + joinedTriangles(c.b).size(), bothStrips(c.a, c.b).size());
        const int32_t plain = n + m - 2 - (c.b[0] == c.b[1] ? 1 : 0);
        EXPECT_EQ(zqcJoinPatternStrips(&out, n, c.a.data(), m, c.b.data(), 1000), plain)
            << ::testing::PrintToString(c.a);
        EXPECT_EQ(joinedTriangles(out), bothStrips(c.a, c.b));
    }
}

}  // namespace
