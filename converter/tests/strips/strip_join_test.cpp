#include <gtest/gtest.h>

#include "strips/strip_fixture.h"

using namespace strip_test;

namespace {

std::vector<Tri> bothStrips(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    std::vector<Tri> t;
    stripTriangles(a.data(), int32_t(a.size()), false, &t);
    stripTriangles(b.data(), int32_t(b.size()), false, &t);
    return sorted(t);
}

std::vector<int32_t> listed(const ZqcStripView& v) {
    std::vector<int32_t> list;
    for (int32_t i = 0; i < v.count; ++i) list.push_back(v[i]);
    return list;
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
        EXPECT_EQ(zqcJoinPatternStrips(&pattern, 3, c.later.data(), 3, c.earlier.data(), 100),
                  int32_t(c.joined.size()));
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
                // Joined into the earlier strip's own list: the same list,
                // or that strip untouched when refused.
                std::vector<int32_t> into = b;
                EXPECT_EQ(zqcJoinPatternStripsInto(&into, n, a.data(), limit), p);
                EXPECT_EQ(into, p ? out : b);
                // The same with the earlier strip held after unused room
                // (none, less than a new head needs, plenty), forwards or
                // backwards, in a buffer with or without room for a whole
                // joined list after it; then `a` joined once more to what it
                // holds.
                for (size_t spare : {size_t{0}, size_t{1}, size_t{8}})
                    for (bool reversed : {false, true})
                        for (size_t capacity : {size_t{0}, size_t{64}}) {
                            ZqcHeldStrip held;
                            held.buf.reserve(capacity);
                            held.buf.assign(spare, -7);
                            if (reversed) held.buf.insert(held.buf.end(), b.rbegin(), b.rend());
                            else held.buf.insert(held.buf.end(), b.begin(), b.end());
                            held.lo = spare;
                            held.hi = held.buf.size();
                            held.reversed = reversed;
                            EXPECT_EQ(zqcJoinHeldStrips(&held, ZqcStripView{a.data(), n, 1}, limit), p);
                            const std::vector<int32_t> first = p ? out : b;
                            EXPECT_EQ(listed(held.view()), first);
                            std::vector<int32_t> again;
                            const int32_t q = zqcJoinPatternStrips(&again, n, a.data(), int32_t(first.size()),
                                                                   first.data(), INT32_MAX);
                            ASSERT_GT(q, 0);
                            // The later strip may be held backwards as well.
                            const std::vector<int32_t> turned(a.rbegin(), a.rend());
                            EXPECT_EQ(zqcJoinHeldStrips(&held, ZqcStripView{turned.data() + n - 1, n, -1}, INT32_MAX),
                                      q);
                            EXPECT_EQ(held.release(), again);
                        }
                if (p == 0) continue;
                EXPECT_LE(p, limit);
                EXPECT_EQ(joinedTriangles(out), bothStrips(a, b));
            }
        }
}

// The outcomes (count, cost) that a pair of shapes may give, cheapest first.
enum Shape { kTri, kQuad, kRepeat, kOdd, kEven };

Shape shapeOf(const std::vector<int32_t>& s) {
    if (s.size() == 3) return kTri;
    if (s.size() == 4) return kQuad;
    if (s.size() % 2) return s[0] == s[1] ? kRepeat : kOdd;
    return kEven;
}

std::vector<std::pair<int32_t, int32_t>> outcomes(std::vector<int32_t> x, std::vector<int32_t> y) {
    if (shapeOf(x) > shapeOf(y)) std::swap(x, y);
    const Shape p = shapeOf(x), q = shapeOf(y);
    const int32_t n = int32_t(x.size()), m = int32_t(y.size());
    using O = std::vector<std::pair<int32_t, int32_t>>;
    // The longer strip's count is the one the rows with a triangle or quad name.
    if (p == kTri && q == kTri) return O{{4, 0}, {6, 20}, {8, 40}};
    if (p == kTri && q == kQuad) return O{{5, 0}, {7, 20}, {8, 30}, {9, 40}};
    if (p == kQuad && q == kQuad) return O{{6, 0}, {7, 5}, {7, 10}, {8, 20}, {9, 30}, {10, 40}};
    if (p == kTri && q == kRepeat) return O{{m, -5}, {m + 2, 10}, {m + 2, 15}, {m + 4, 30}, {m + 4, 35}};
    if (p == kTri && q == kOdd)
        return O{{m + 1, 0}, {m + 2, 5}, {m + 2, 10}, {m + 3, 20}, {m + 4, 25}, {m + 4, 30}, {m + 5, 40}};
    if (p == kTri && q == kEven) return O{{m + 1, 0}, {m + 2, 10}, {m + 3, 20}, {m + 4, 30}, {m + 5, 40}};
    if (p == kQuad && q == kRepeat) return O{{m + 2, 0}, {m + 2, 5}, {m + 4, 10}, {m + 4, 15}, {m + 6, 40}};
    if (p == kQuad && q == kOdd)
        return O{{m + 2, 0}, {m + 3, 10}, {m + 4, 15}, {m + 4, 20}, {m + 5, 30}, {m + 6, 35}, {m + 6, 40}};
    if (p == kQuad && q == kEven) return O{{m + 2, 0}, {m + 3, 10}, {m + 4, 20}, {m + 5, 30}, {m + 6, 40}};
    const int32_t s = n + m;
    if (p == kRepeat && q == kRepeat) return O{{s - 3, -5}, {s - 1, 15}, {s + 1, 35}};
    if (p == kRepeat && q == kOdd) return O{{s - 3, -5}, {s - 1, 10}, {s - 1, 15}, {s + 1, 30}, {s + 1, 35}};
    if (p == kRepeat && q == kEven) return O{{s - 2, 5}, {s, 25}, {s + 2, 45}};
    // Two odd strips that share their first edge join at cost 5.
    if (p == kOdd && q == kOdd)
        return O{{s - 2, 0}, {s - 1, 5}, {s - 1, 10}, {s, 20}, {s + 1, 25}, {s + 1, 30}, {s + 2, 40}};
    if (p == kOdd && q == kEven) return O{{s - 2, 0}, {s - 1, 10}, {s, 20}, {s + 1, 30}, {s + 2, 40}};
    return O{{s - 2, 0}, {s, 20}, {s + 2, 40}};
}

// Strips of every shape over a handful of vertices, so that pairs share
// edges and vertices in every way: each join keeps exactly both strips'
// triangles, gives one of its shape pair's outcomes, and the pattern join
// gives the same list within its maximum and refuses it below.
TEST(StripJoin, EveryShapePairGivesAnOutcomeOfItsTable) {
    std::mt19937 rng(11);
    std::vector<std::vector<int32_t>> strips;
    for (int32_t n : {3, 4, 5, 6, 7, 8, 9}) {
        for (int i = 0; i < 30; ++i) {
            std::vector<int32_t> s;
            for (int32_t k = 0; k < n; ++k) s.push_back(int32_t(rng() % 6));
            if (n > 4 && n % 2 && i % 3 == 0) s[1] = s[0];
            // Mostly proper triangles, as the builders make them.
            if (i % 2 == 0)
                for (int32_t k = 0; k < n; ++k)
                    s[k] = (k == 1 && s[1] == s[0]) ? s[0] : int32_t(rng() % 6) + 10 * (k % 3);
            strips.push_back(s);
        }
    }
    for (const auto& a : strips)
        for (const auto& b : strips) {
            std::vector<int32_t> out;
            int32_t cost = -100;
            const int32_t n = int32_t(a.size()), m = int32_t(b.size());
            const int32_t count = zqcJoinStrips(a.data(), n, b.data(), m, &out, &cost);
            const auto label = ::testing::PrintToString(a) + " + " + ::testing::PrintToString(b);
            ASSERT_EQ(count, int32_t(out.size())) << label;
            ASSERT_EQ(joinedTriangles(out), bothStrips(a, b)) << label;
            const auto table = outcomes(a, b);
            EXPECT_NE(std::find(table.begin(), table.end(), std::make_pair(count, cost)), table.end())
                << label << " gave " << count << ": " << cost;
            int32_t again = 0;
            EXPECT_EQ(zqcJoinStrips(a.data(), n, b.data(), m, nullptr, &again), count);
            std::vector<int32_t> pattern;
            EXPECT_EQ(zqcJoinPatternStrips(&pattern, n, a.data(), m, b.data(), std::max(count, n + m - 2)), count);
            EXPECT_EQ(pattern, out) << label;
            EXPECT_EQ(zqcJoinPatternStrips(&pattern, n, a.data(), m, b.data(), count - 1), 0) << label;
        }
}

// One splice of each fixed member, the later strip first.
TEST(StripJoin, FixedSplices) {
    struct Case {
        std::vector<int32_t> a, b, joined;
        int32_t cost;
    } cases[] = {
        // quad, triangle: shared edge
        {{1, 2, 3, 4}, {3, 4, 9}, {1, 2, 3, 4, 9}, 0},
        // quad, triangle: last vertex
        {{1, 2, 3, 4}, {9, 8, 4}, {1, 2, 3, 4, 4, 9, 8}, 20},
        // quad, triangle: apart
        {{1, 2, 3, 4}, {7, 8, 9}, {1, 2, 3, 4, 4, 7, 7, 8, 9}, 40},
        // a triangle replaces a repeat
        {{9, 1, 2}, {1, 1, 2, 3, 4}, {9, 1, 2, 3, 4}, -5},
        // triangle, odd: edge at the end
        {{7, 6, 8}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
        // triangle, odd: edge at the start
        {{2, 1, 9}, {1, 2, 3, 4, 5}, {9, 9, 1, 2, 3, 4, 5}, 5},
        // triangle, even: backwards
        {{2, 1, 9}, {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 9}, 0},
        // triangle, even: apart
        {{7, 8, 9}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 9}, 40},
        // odd, odd
        {{1, 2, 3, 4, 5}, {10, 9, 8, 7, 6, 5, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
        // even, even
        {{1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
        // repeat, repeat
        {{1, 1, 2, 3, 4}, {3, 3, 4, 5, 6}, {1, 1, 2, 3, 4, 5, 6}, -5},
        // odd, even backwards
        {{1, 2, 3, 4, 5}, {2, 1, 7, 8, 9, 10}, {10, 9, 8, 7, 1, 2, 3, 4, 5}, 0},
        // odd, even: apart
        {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}, {6, 7, 8, 9, 10, 11, 11, 1, 1, 2, 3, 4, 5}, 40},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> out;
        int32_t cost = -100;
        EXPECT_EQ(zqcJoinStrips(c.a.data(), int32_t(c.a.size()), c.b.data(), int32_t(c.b.size()), &out, &cost),
                  int32_t(c.joined.size()));
        EXPECT_EQ(out, c.joined) << ::testing::PrintToString(c.a);
        EXPECT_EQ(cost, c.cost) << ::testing::PrintToString(c.a);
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
