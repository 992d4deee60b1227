// Both strip connections against plain all-pairs versions of themselves: the
// fast pair search must make the same joins in the same order.
#include <gtest/gtest.h>

#include <climits>

#include "strips/strip_fixture.h"

using namespace strip_test;

namespace {

// The pattern connection, every pair looked at on every round.
void slowPatternConnect(ZqcStripList* strips, int32_t maxCount, int32_t vertexCost, int32_t stripCost) {
    // The most indices a join may add to the two strips' own total. Costs 2 and 8 allow 8 / 2 = 4;
    // a vertex cost of 0 lifts the bound. The division drops the fraction, so costs 3 and 1 allow
    // 0.
    const int64_t threshold = vertexCost > 0 ? stripCost / vertexCost : 2147483646;
    ZqcStripList& list = *strips;
    // Counts what strip j followed by strip k would come to, or 0 if refused. plain is the length
    // when they share an edge; if even that is over the maximum, no junction is tried.
    auto join = [&](size_t k, size_t j, bool* repeat) {
        const int64_t n = int64_t(list[k].size()), m = int64_t(list[j].size()), plain = n + m - 2;
        if (plain > maxCount) return int32_t{0};
        // plain + 2 + threshold is n + m + threshold, the longest result still worth its cost. The
        // max keeps a negative threshold from pushing the limit below a shared-edge join. The sum
        // is done in 64 bits because the unbounded threshold would overflow 32.
        const int32_t limit = int32_t(std::min<int64_t>(maxCount, std::max(plain, plain + 2 + threshold)));
        return zqcJoinPatternCount(int32_t(m), list[j].data(), int32_t(n), list[k].data(), limit, repeat);
    };
    // Each round has two passes: the first finds the smallest change in index count, the second
    // makes the joins that reach it. At least the pair found in the first pass is joined, so the
    // list shrinks and the loop ends.
    for (;;) {
        bool any = false, noted = false;
        int64_t d = 0;
        for (size_t j = list.size(); j-- > 1;)
            for (size_t k = 0; k < j; ++k) {
                bool repeat = false;
                const int32_t count = join(k, j, &repeat);
                if (count == 0) continue;
                const int64_t change = count - int64_t(list[k].size()) - int64_t(list[j].size());
                // A new smallest change starts noted afresh; a tie can just switch it on. So noted
                // says whether any of the cheapest pairs reported a repeat.
                if (!any || change < d) {
                    any = true;
                    d = change;
                    noted = repeat;
                } else if (change == d) {
                    noted = noted || repeat;
                }
            }
        if (!any || d > threshold) return;
        // Going down from the end lets strip j be erased without moving the strips still to be
        // visited. A strip k that has grown is met again later in the same pass, as j, with its
        // new length.
        for (size_t j = list.size(); j-- > 1;)
            for (size_t k = 0; k < j; ++k) {
                bool repeat = false;
                const int32_t count = join(k, j, &repeat);
                if (count == 0) continue;
                const int64_t n = int64_t(list[k].size()), m = int64_t(list[j].size()), change = count - n - m;
                // Among pairs at the smallest change, those whose repeat flag differs from noted
                // wait for a later round. A pair cheaper than d, which can arise once a strip has
                // grown, is joined whatever its flag.
                if (change > d || (change == d && repeat != noted)) continue;
                const int64_t plain = n + m - 2;
                std::vector<int32_t> joined;
                zqcJoinPatternStrips(&joined, int32_t(m), list[j].data(), int32_t(n), list[k].data(),
                                     int32_t(std::min<int64_t>(maxCount, std::max(plain, plain + 2 + threshold))));
                // k is below j, so the joined strip is stored first and the erase leaves its place
                // alone. Strip j is gone after that, hence the break.
                list[k] = joined;
                list.erase(list.begin() + ptrdiff_t(j));
                break;
            }
    }
}

struct Typed {
    int32_t type;
    std::vector<int32_t> indices;
    bool operator==(const Typed&) const = default;
};

// The classic connection's rounds after its reversal and sort, on a copy.
std::vector<Typed> slowClassicConnect(std::vector<Typed> s, int32_t maxCount, int32_t level) {
    // Strips of different direction are not joined. The level bounds what a join adds beyond a
    // shared edge: two triangles become 4 indices over an edge (4 - 6 + 2 = 0), 6 over a vertex
    // (2) and 8 over a bridge (4). With nullptr for the output just the count and the cost are
    // wanted.
    auto allowed = [&](size_t i, size_t j, int32_t* cost) {
        if (s[i].type != s[j].type) return false;
        const int32_t count = zqcJoinStrips(s[i].indices.data(), int32_t(s[i].indices.size()), s[j].indices.data(),
                                            int32_t(s[j].indices.size()), nullptr, cost);
        return count <= maxCount && count - int64_t(s[i].indices.size()) - int64_t(s[j].indices.size()) + 2 <= level;
    };
    for (;;) {
        bool any = false;
        int32_t least = 0, cost = 0;
        for (size_t i = s.size(); i-- > 0;)
            for (size_t j = 0; j < i; ++j)
                if (allowed(i, j, &cost) && (!any || cost < least)) {
                    any = true;
                    least = cost;
                }
        if (!any) return s;
        for (size_t i = s.size(); i-- > 0;)
            for (size_t j = 0; j < i; ++j) {
                // cost was rewritten by allowed for this very pair. Less than least is accepted,
                // since strips joined earlier in the pass can offer cheaper junctions.
                if (!allowed(i, j, &cost) || cost > least) continue;
                std::vector<int32_t> joined;
                zqcJoinStrips(s[i].indices.data(), int32_t(s[i].indices.size()), s[j].indices.data(),
                              int32_t(s[j].indices.size()), &joined, &cost);
                s[j].indices = joined;
                s.erase(s.begin() + ptrdiff_t(i));
                break;
            }
    }
}

// Strips over `vertices` vertices: the fewer there are, the more pairs
// share edges and vertices. Lengths 1 to 10, some led by a repeat.
ZqcStripList randomStrips(unsigned seed, int32_t count, int32_t vertices) {
    // The engine's sequence is fixed by the standard for a given seed, and plain remainders are
    // used on it, so a failing set comes back on each run.
    std::mt19937 rng(seed);
    ZqcStripList out;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<int32_t> s(1 + rng() % 10);
        for (auto& v : s) v = int32_t(rng() % uint32_t(vertices));
        if (s.size() > 1 && rng() % 4 == 0) s[1] = s[0];
        out.push_back(s);
    }
    return out;
}

ZqcStripList isolatedTriangles(int32_t count) {
    ZqcStripList out;
    for (int32_t i = 0; i < count; ++i) out.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    return out;
}

struct Costs {
    int32_t vertex, strip;
};
// As thresholds for the pattern connection these are 1, 4, unbounded, 0, -3 and 0. At -3 even a
// shared edge (-2) is too dear, which leaves joins that also drop a leading repeat.
const Costs kCosts[] = {{1, 1}, {2, 8}, {0, 1}, {1, 0}, {1, -3}, {3, 1}};
// 4 is just enough for two triangles over a shared edge: 3 + 3 - 2.
const int32_t kMaxCounts[] = {INT32_MAX, 4, 9, 14, 40};

class StripConnect : public ConverterTest {};

TEST_F(StripConnect, PatternConnectionMakesTheJoinsOfTheAllPairsSearch) {
    std::vector<ZqcStripList> sets;
    for (unsigned seed = 1; seed <= 8; ++seed)
        for (int32_t vertices : {5, 12, 40, 400}) sets.push_back(randomStrips(seed, 10 + int32_t(seed) * 4, vertices));
    sets.push_back(isolatedTriangles(30));
    // Strip sets the builder makes from grids with holes: many pieces, long strips.
    const ZqcPatternSettings quick{0, 1, 1};
    sets.push_back(zqcPatternStripPiece(holedGrid(3, 12, 8), INT32_MAX, {0, 1, 0}));
    sets.push_back(zqcPatternStripGroup(holedGrid(4, 12, 8), 9, quick, "n"));
    // Indices on both sides of the table of small ones, and negative ones:
    // the strips at such ends are kept apart and leave with their joins.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        ZqcStripList set = randomStrips(seed, 30, 12);
        // Maps 0 to 11 one to one, so what was shared stays shared. Multiples of three become -6,
        // -3, 0 and 3; the others land on both sides of 1 << 22, as 5 does on 4194303 and 7 on
        // 4194305.
        for (auto& strip : set)
            for (int32_t& v : strip) v = v % 3 == 0 ? v - 6 : v + (1 << 22) - 6;
        sets.push_back(set);
    }
    for (const ZqcStripList& set : sets)
        for (int32_t maxCount : kMaxCounts)
            for (const Costs& c : kCosts) {
                // Both connections work in place, so each gets its own copy. The comparison covers
                // the order of the strips too, not just their contents.
                ZqcStripList fast = set, slow = set;
                zqcConnectPatternStrips(&fast, maxCount, c.vertex, c.strip);
                slowPatternConnect(&slow, maxCount, c.vertex, c.strip);
                ASSERT_EQ(fast, slow) << "max " << maxCount << " costs " << c.vertex << "/" << c.strip << " strips "
                                      << ::testing::PrintToString(set);
            }
}

// An object of one group holding the strips as given, right strips where
// `right` says.
KXC_OBJECT* objectOf(RecordScene* scene, const ZqcStripList& strips, const std::vector<bool>& right,
                     int32_t maxCount) {
    // One empty mesh gives one group without triangles, to which the strips are added by hand.
    KXC_OBJECT* o = makeObject(scene, std::vector<Triangles>(1));
    KXC_TRIGROUP* g = firstGroup(o);
    // The maximum count reaches the classic connection through the group; the test puts none in
    // its options.
    g->stripMaxCount = maxCount;
    for (size_t i = 0; i < strips.size(); ++i) {
        KXC_STRIP* s = zqcGrowArray(&g->strips);
        s->primitiveType = right[i] ? ZQC_PRIM_STRIP_R : ZQC_PRIM_STRIP_L;
        s->materialIndex = 3;
        s->vertexCount = int32_t(strips[i].size());
        s->indices = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * strips[i].size()));
        std::copy(strips[i].begin(), strips[i].end(), s->indices);
    }
    return o;
}

// The strips as the connection's rounds start on them: a repeat-led strip
// of even count turned (one shorter), then the same sort of the same array,
// so that strips of equal count keep the order the connection gives them.
std::vector<Typed> prepared(ZqcStripList strips, const std::vector<bool>& right) {
    // These entries point into the vectors of strips, which is why strips is a copy owned by this
    // function and why each vector is changed before its data() is taken.
    std::vector<KXC_STRIP> array;
    for (size_t i = 0; i < strips.size(); ++i) {
        auto& v = strips[i];
        // Dropping the repeat moves every triangle to the other parity, and reversing the odd
        // number of indices left turns the windings back. For example 1 1 2 3 becomes 3 2 1, the
        // same triangle as 2 1 3. With an even number left the reversal would not make up for the
        // shift.
        if (v.size() > 2 && v.size() % 2 == 0 && v[0] == v[1]) {
            std::reverse(v.begin() + 1, v.end());
            v.erase(v.begin());
        }
        array.push_back({right[i] ? ZQC_PRIM_STRIP_R : ZQC_PRIM_STRIP_L, 3, int32_t(v.size()), v.data()});
    }
    std::sort(array.data(), array.data() + array.size(),
              [](const KXC_STRIP& x, const KXC_STRIP& y) { return x.vertexCount > y.vertexCount; });
    std::vector<Typed> out;
    for (const KXC_STRIP& s : array) out.push_back({s.primitiveType, {s.indices, s.indices + s.vertexCount}});
    return out;
}

std::vector<Typed> typedStrips(const KXC_TRIGROUP* g) {
    std::vector<Typed> out;
    for (int32_t i = 0; i < g->strips.count; ++i)
        out.push_back({g->strips[i].primitiveType,
                       std::vector<int32_t>(g->strips[i].indices, g->strips[i].indices + g->strips[i].vertexCount)});
    return out;
}

// GoogleTest finds this through the namespace of Typed, and a failed comparison then prints the
// type and the indices instead of raw bytes.
void PrintTo(const Typed& t, std::ostream* os) { *os << t.type << ":" << ::testing::PrintToString(t.indices); }

TEST_F(StripConnect, ClassicConnectionMakesTheJoinsOfTheAllPairsSearch) {
    std::vector<ZqcStripList> sets;
    for (unsigned seed = 1; seed <= 10; ++seed)
        for (int32_t vertices : {6, 15, 300}) {
            ZqcStripList set = randomStrips(seed, 10 + int32_t(seed) * 5, vertices);
            std::erase_if(set, [](const std::vector<int32_t>& s) { return s.empty(); });
            sets.push_back(set);
        }
    sets.push_back(isolatedTriangles(30));
    for (size_t n = 0; n < sets.size(); ++n) {
        std::mt19937 rng{unsigned(n)};
        std::vector<bool> right;
        // About one strip in four is a right strip, so pairs that must stay apart because of their
        // direction occur in the sets.
        for (size_t i = 0; i < sets[n].size(); ++i) right.push_back(rng() % 4 == 0);
        const std::vector<Typed> start = prepared(sets[n], right);
        for (int32_t maxCount : kMaxCounts)
            for (int32_t level = 0; level <= 4; ++level) {
                // A new scene for each combination, since connecting changes the strips of the
                // object. start can be shared: it depends on neither the maximum count nor the
                // level.
                RecordScene scene;
                KXC_OBJECT* o = objectOf(&scene, sets[n], right, maxCount);
                options_.connectStripLevel = level;
                ASSERT_EQ(zqcConnectStrips(o, &options_), 0);
                ASSERT_EQ(typedStrips(firstGroup(o)), slowClassicConnect(start, maxCount, level))
                    << "max " << maxCount << " level " << level << " strips " << ::testing::PrintToString(sets[n]);
            }
    }
}

// Thousands of strips that share no vertex: the connection must not look at
// every pair (minutes for this many). Joined or not as the costs say.
TEST_F(StripConnect, ManyUnconnectedStripsAreConnectedQuickly) {
    // This many strips make 199,990,000 pairs. A bridge between two triangles adds 2 indices to
    // their total: more than the 1 that costs 1 and 1 allow, so nothing is joined, but within the
    // 4 of costs 2 and 8, so all end in one strip.
    const int32_t count = 20000;
    struct Case {
        Costs costs;
        size_t strips;
    } cases[] = {{{1, 1}, size_t(count)}, {{2, 8}, 1}};
    for (const Case& c : cases) {
        ZqcStripList strips = isolatedTriangles(count);
        zqcConnectPatternStrips(&strips, INT32_MAX, c.costs.vertex, c.costs.strip);
        ASSERT_EQ(strips.size(), c.strips);
        std::vector<Tri> got;
        for (const auto& s : strips) stripTriangles(s.data(), int32_t(s.size()), false, &got);
        Triangles all;
        for (int32_t i = 0; i < 3 * count; ++i) all.push_back(i);
        EXPECT_EQ(sorted(got), listTriangles(all));
        // A bridge of five indices per triangle after the first.
        if (c.strips == 1) {
            EXPECT_EQ(strips[0].size(), size_t(3 + 5 * (count - 1)));
        }
    }
    // The classic connection: bridges are allowed from level 3 on.
    for (int32_t level : {2, 4}) {
        RecordScene scene;
        KXC_OBJECT* o =
            objectOf(&scene, isolatedTriangles(count), std::vector<bool>(size_t(count), false), INT32_MAX);
        options_.connectStripLevel = level;
        ASSERT_EQ(zqcConnectStrips(o, &options_), 0);
        // Bridging two triangles measures 8 - 6 + 2 = 4 on the level's scale, so level 2 leaves
        // every strip alone and level 4 joins them all.
        EXPECT_EQ(firstGroup(o)->strips.count, level == 2 ? count : 1);
        EXPECT_EQ(groupTriangles(firstGroup(o), 2).size(), size_t(count));
    }
}

}  // namespace
