#include <gtest/gtest.h>

#include "strips/strip_fixture.h"

using namespace strip_test;

namespace {

class StripPattern : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.newStrip = 1;
        options_.useNvTriStirp = 0;
        options_.stripSpinType = 2;
        options_.stripMaxCount = -1;
        options_.stripSearchMode = 0;
        options_.stripNumCost = 1;
        options_.stripVertexNumCost = 1;
    }
};

TEST_F(StripPattern, SingleTriangleKeepsItsListedOrder) {
    for (int spin : {1, 2}) {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {{4, 7, 9}});
        options_.stripSpinType = spin;
        ASSERT_EQ(zqcBuildStrips(o, &options_), 0);
        const KXC_TRIGROUP* g = firstGroup(o);
        ASSERT_EQ(g->strips.count, 1);
        EXPECT_EQ(g->strips[0].primitiveType, spin);
        const std::vector<int32_t> expected = spin == 2 ? std::vector<int32_t>{4, 7, 9} : std::vector<int32_t>{4, 9, 7};
        EXPECT_EQ(std::vector<int32_t>(g->strips[0].indices, g->strips[0].indices + 3), expected);
    }
}

TEST_F(StripPattern, ManyPiecesAreReportedWithTheNodeName) {
    for (int32_t pieces : {100, 101}) {
        SetUp();
        RecordScene scene;
        Triangles t;
        for (int32_t i = 0; i < pieces; ++i) t.insert(t.end(), {3 * i, 3 * i + 1, 3 * i + 2});
        KXC_OBJECT* o = makeObject(&scene, {t});
        KXC_NODE* node = zqcGrowArray(&o->nodes);
        std::memset(node, 0, sizeof *node);
        zqcSetText(&node->name, "arm");
        firstGroup(o)->nodeIndex = 0;
        ASSERT_EQ(zqcBuildStrips(o, &options_), 0);
        if (pieces == 100) {
            EXPECT_TRUE(Rec().warnings.empty());
        } else {
            EXPECT_EQ(Rec().warnings, std::vector<std::string>{"Bad strips in Node \"arm\". The meshset of 101 "
                                                               "triangles is divided into 101 pieces."});
        }
        EXPECT_EQ(groupTriangles(firstGroup(o), 2), listTriangles(t));
    }
}

// Quads split along alternating diagonals: the swap patterns part early
// and long tries give up, the shape where the wider searches work hardest.
Triangles alternatingGrid(int32_t w, int32_t h) {
    Triangles v;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            if ((x + y) % 2) v.insert(v.end(), {a, b, d, a, d, c});
            else v.insert(v.end(), {a, b, c, b, d, c});
        }
    return v;
}

// The wider searches try the quick search's pattern among others and keep
// only a cheaper set, so they never do worse.
TEST_F(StripPattern, WiderSearchesNeverCostMore) {
    const Triangles meshes[] = {holedGrid(2, 5, 3), randomMesh(9, 14, 8), grid(4, 2), alternatingGrid(9, 6)};
    for (const Triangles& t : meshes) {
        int64_t last = INT64_MAX;
        for (int32_t mode : {0, 1, 2}) {
            const ZqcStripList strips = zqcPatternStripPiece(t, INT32_MAX, {mode, 8, 2});
            int64_t vertices = 0;
            for (const auto& s : strips) vertices += int64_t(s.size());
            const int64_t cost = 2 * vertices + 8 * int64_t(strips.size());
            EXPECT_LE(cost, last) << "mode " << mode;
            last = cost;
            std::vector<Tri> got;
            for (const auto& s : strips) stripTriangles(s.data(), int32_t(s.size()), false, &got);
            EXPECT_EQ(sorted(got), listTriangles(t));
        }
    }
}

// A wide search keeps its tries' walks between picks as far as its room
// allows; short of room it drops them, the stale ones first, and walks
// afresh. The strips never change.
TEST_F(StripPattern, KeptWalksNeverChangeTheStrips) {
    struct Case {
        const char* name;
        Triangles tris;
        int32_t mode;
    };
    const Case cases[] = {
        {"alternating", alternatingGrid(12, 8), 1},
        {"alternating, hard", alternatingGrid(10, 6), 2},
        {"random", randomMesh(3, 300, 120), 1},
        {"holed", holedGrid(5, 12, 9), 2},
    };
    for (const Case& c : cases) {
        zqcSetPatternWalkBudget(0);
        const ZqcStripList kept = zqcPatternStripPiece(c.tris, INT32_MAX, {c.mode, 8, 2});
        for (size_t budget : {1, 40, 400}) {
            zqcSetPatternWalkBudget(budget);
            EXPECT_EQ(zqcPatternStripPiece(c.tris, INT32_MAX, {c.mode, 8, 2}), kept) << c.name << ", " << budget;
        }
    }
    zqcSetPatternWalkBudget(0);
}

// A group of several pieces is each piece's own best set, the sets in piece
// order, joined once more. Lone triangles among them take a shortcut; a
// degenerate one is linked to itself and must still be searched.
TEST_F(StripPattern, GroupIsItsPiecesSearchedAndJoined) {
    const std::vector<Triangles> groups[] = {
        {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}},
        {{0, 0, 1}, {2, 3, 4}, {5, 6, 6}},
        {{0, 1, 2, 2, 1, 3}, {4, 4, 5}, {6, 7, 8}, {9, 10, 11, 11, 10, 12, 12, 10, 13}},
    };
    for (const auto& pieces : groups)
        for (int32_t mode : {0, 1, 2})
            for (int32_t maxCount : {INT32_MAX, 5}) {
                Triangles all;
                ZqcStripList expected;
                for (const Triangles& p : pieces) {
                    all.insert(all.end(), p.begin(), p.end());
                    for (auto& s : zqcPatternStripPiece(p, maxCount, {mode, 8, 2})) expected.push_back(s);
                }
                zqcConnectPatternStrips(&expected, maxCount, 2, 8);
                EXPECT_EQ(zqcPatternStripGroup(all, maxCount, {mode, 8, 2}, ""), expected)
                    << "mode " << mode << ", " << ::testing::PrintToString(all);
            }
}

TEST_F(StripPattern, ConnectionJoinsWhileAJoinIsWorthIt) {
    struct Case {
        int32_t vertexCost, stripCost, maxCount;
        size_t strips;
    } cases[] = {
        {1, 1, INT32_MAX, 2},  // a bridge of two vertices costs more than a strip
        {2, 8, INT32_MAX, 1},  // ... and less here
        {0, 1, INT32_MAX, 1},  // without a vertex cost every possible join is made
        {0, 1, 7, 2},          // unless it would pass the maximum
    };
    for (const Case& c : cases) {
        ZqcStripList strips = {{1, 2, 3}, {4, 5, 6}};
        zqcConnectPatternStrips(&strips, c.maxCount, c.vertexCost, c.stripCost);
        EXPECT_EQ(strips.size(), c.strips) << c.vertexCost << "/" << c.stripCost;
        std::vector<Tri> got;
        for (const auto& s : strips) stripTriangles(s.data(), int32_t(s.size()), false, &got);
        EXPECT_EQ(sorted(got), listTriangles({1, 2, 3, 4, 5, 6}));
    }
    // Strips sharing an edge join at no cost.
    ZqcStripList strips = {{3, 2, 4}, {1, 2, 3}};
    zqcConnectPatternStrips(&strips, INT32_MAX, 1, 1);
    EXPECT_EQ(strips, (ZqcStripList{{1, 2, 3, 4}}));
    // A triangle that takes the place of a leading repeat saves three
    // vertices: worth it even when a join has to save that much.
    for (int32_t stripCost : {-3, -4}) {
        strips = {{9, 1, 2}, {1, 1, 2, 3, 4}};
        zqcConnectPatternStrips(&strips, INT32_MAX, 1, stripCost);
        const ZqcStripList expected =
            stripCost == -3 ? ZqcStripList{{9, 1, 2, 3, 4}} : ZqcStripList{{9, 1, 2}, {1, 1, 2, 3, 4}};
        EXPECT_EQ(strips, expected);
    }
}

}  // namespace
