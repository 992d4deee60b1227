#include <gtest/gtest.h>

#include <climits>

#include "strips/strip_fixture.h"

using namespace strip_test;

namespace {

class StripClassic : public ConverterTest {};

constexpr KXC_FLOAT3 kUp{0, 0, 1};

// Triangle 0 of the group is (0, 1, 2); one neighbour across its edge 0-1
// (linked first, so in its first slot), the other across 1-2. A walk with
// start type 2 leaves through the first slot and comes back through the
// edge before it, 2-0, which has no neighbour: unless the slots are
// reordered, it takes only one of the two neighbours.
KXC_TRIGROUP* fan(RecordScene* scene, KXC_FLOAT3 first, KXC_FLOAT3 second, bool lastIsCentre) {
    const Triangles centre = {0, 1, 2}, across01 = {1, 0, 4}, across12 = {2, 1, 3};
    Triangles t = lastIsCentre ? across01 : centre;
    t.insert(t.end(), across12.begin(), across12.end());
    t.insert(t.end(), (lastIsCentre ? centre : across01).begin(), (lastIsCentre ? centre : across01).end());
    KXC_OBJECT* o = makeObject(scene, {t});
    KXC_TRIGROUP* g = firstGroup(o);
    g->stripMaxCount = INT32_MAX;
    const int32_t c = lastIsCentre ? 2 : 0, a = lastIsCentre ? 0 : 2;
    g->triangles[c].normal = kUp;
    g->triangles[a].normal = first;
    g->triangles[1].normal = second;
    return g;
}

size_t stripCount(KXC_TRIGROUP* g, int strategy) {
    static const int kStartType2[3] = {1, 0, 2};
    std::vector<int32_t> types;
    const ZqcStripList strips = zqcClassicStrategyStrips(g, 0, kStartType2, strategy, &types);
    std::vector<Tri> decoded;
    for (size_t i = 0; i < strips.size(); ++i)
        stripTriangles(strips[i].data(), int32_t(strips[i].size()), types[i] == ZQC_PRIM_STRIP_R, &decoded);
    std::vector<Tri> expected;
    for (int32_t i = 0; i < g->triangles.count; ++i) {
        const int32_t* v = zqcTriangleData(&g->triangles[i]);
        expected.push_back(canonical(v[0], v[1], v[2]));
    }
    EXPECT_EQ(sorted(decoded), sorted(expected));
    return strips.size();
}

// Strategy 8 puts every triangle's flattest neighbour first; strategy 9
// puts the last triangle's sharpest neighbour first.
TEST_F(StripClassic, StrategiesOrderNeighboursByNormalAngle) {
    const KXC_FLOAT3 side{0, 1, 0};
    struct Case {
        KXC_FLOAT3 across01, across12;
        bool lastIsCentre;
        int plain, sorted;  // strategies without and with the slot sort
        size_t plainStrips, sortedStrips;
    } cases[] = {
        {side, kUp, false, 0, 8, 2, 1},  // the flat neighbour is linked second
        {kUp, side, false, 0, 8, 2, 2},  // already first: one strip, the other neighbour alone
        {kUp, side, true, 6, 9, 2, 1},   // the sharp neighbour is linked second
        {side, kUp, true, 6, 9, 2, 2},
    };
    for (const Case& c : cases) {
        RecordScene scene;
        KXC_TRIGROUP* g = fan(&scene, c.across01, c.across12, c.lastIsCentre);
        EXPECT_EQ(stripCount(g, c.plain), c.plainStrips);
        EXPECT_EQ(stripCount(g, c.sorted), c.sortedStrips);
    }
}

// At equal angles the longer edge goes first; the lengths come from the
// meshset's positions.
TEST_F(StripClassic, EqualAnglesPutTheLongerEdgeFirst) {
    for (bool withMeshset : {false, true}) {
        RecordScene scene;
        KXC_TRIGROUP* g = fan(&scene, kUp, kUp, false);
        KXC_MESH mesh;
        zqcInitMesh(&mesh);
        const KXC_FLOAT3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 3, 0}, {2, 2, 0}, {1, -1, 0}};
        for (int32_t v = 0; v < 5; ++v) {
            KXC_POLYVERTEX* pv = zqcGrowArray(&mesh.polygonVertices);
            std::memset(pv, 0, sizeof *pv);
            pv->position = 4 - v;
            *zqcGrowArray(&mesh.positions) = points[4 - v];
        }
        if (withMeshset) g->meshset = &mesh;
        // Edge 1-2 is three times as long as edge 0-1.
        EXPECT_EQ(stripCount(g, 8), withMeshset ? 1u : 2u);
        g->meshset = nullptr;
    }
}

}  // namespace
