// View volume classification of spheres and boxes and the node status words.
#include "records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using kxtest::Tree;

// 640x480 pixels: half sizes and the rectangle around the centre.
const Float32 kScreen[6] = {320, 240, -320, 319, -240, 239};

class RuntimeCulling : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXS_MATRIX p;
        kxMakePerspectiveMatrix(&p, 0x4000, 1.0f, 1.0f, 10000.0f);
        kxSetNearFarClip(1.0f, 10000.0f);
        kxSetViewVolumeProjection(&p, 0, kScreen);
    }
    void TearDown() override
    {
        KXS_VIEW_VOLUME *v = kxGetViewVolume();
        *v = KXS_VIEW_VOLUME{1.0f, 10000.0f, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    }
    static KXS_MATRIX At(float x, float y, float z)
    {
        KXS_MATRIX m;
        kxMakeTranslateMatrix(&m, x, y, z);
        return m;
    }
};

TEST_F(RuntimeCulling, SphereClassification)
{
    struct Case {
        const char *name;
        KXS_VECTOR c;
        float r;
        Uint32 expect;
    } cases[] = {
        {"centred on the near plane", {0, 0, -1}, 0.5f, KXD_NODESTAT_CROSS_NEAR},
        {"inside", {0, 0, -50}, 1, KXD_NODESTAT_INSIDE},
        {"crossing only the left plane", {-50, 0, -50}, 1, 0},
        {"beyond the left plane", {-60, 0, -50}, 1, KXD_NODESTAT_OUTSIDE},
        {"above the top plane", {0, 60, -50}, 1, KXD_NODESTAT_OUTSIDE},
        {"crossing the far plane", {0, 0, -10000}, 1, KXD_NODESTAT_CROSS_FAR},
        {"behind the camera", {0, 0, 5}, 1, KXD_NODESTAT_OUTSIDE},
        {"both depth planes", {0, 0, -5000}, 6000, KXD_NODESTAT_CROSS_NEAR | KXD_NODESTAT_CROSS_FAR},
    };
    KXS_MATRIX id;
    kxMakeUnitMatrix(&id);
    for (const Case &c : cases) EXPECT_EQ(kxClipSphere(&c.c, c.r, &id), c.expect) << c.name;
    const KXS_VECTOR behind = {0, 0, 5};
    EXPECT_EQ(kxClipSphereScaled(&behind, 0.0f, &id, 3.0f), 0u);  // radius 0 is never culled
}

TEST_F(RuntimeCulling, ParallelProjectionPlanes)
{
    KXS_MATRIX p;
    kxMakeScaleMatrix(&p, 1.0f / 320, 1.0f / 240, 1.0f);
    kxSetViewVolumeProjection(&p, 1, kScreen);
    KXS_MATRIX id;
    kxMakeUnitMatrix(&id);
    const KXS_VECTOR in = {0, 0, -50}, above = {0, 300, -50}, edge = {320, 0, -50};
    EXPECT_EQ(kxClipSphere(&in, 1, &id), KXD_NODESTAT_INSIDE);
    EXPECT_EQ(kxClipSphere(&above, 1, &id), KXD_NODESTAT_OUTSIDE);
    EXPECT_EQ(kxClipSphere(&edge, 1, &id), 0u);
}

TEST_F(RuntimeCulling, BoxUsesItsOwnExtents)
{
    const KXS_VECTOR c = {0, 0, -1.5f};
    KXS_MATRIX id;
    kxMakeUnitMatrix(&id);
    EXPECT_EQ(kxClipBox(&c, 1, 1, 0.25f, &id), KXD_NODESTAT_INSIDE);
    EXPECT_EQ(kxClipBox(&c, 1, 1, 1, &id), KXD_NODESTAT_CROSS_NEAR);
    // Turned a quarter about X, the long Y extent lies along the view axis.
    KXS_MATRIX r;
    kxMakeRotateXMatrix(&r, 0x4000);
    r.m[14] = -1.5f;
    const KXS_VECTOR origin = {0, 0, 0};
    EXPECT_EQ(kxClipBox(&origin, 0.25f, 0.25f, 0.25f, &r), KXD_NODESTAT_INSIDE);
    EXPECT_EQ(kxClipBox(&origin, 0.25f, 1, 0.25f, &r), KXD_NODESTAT_CROSS_NEAR);
}

TEST_F(RuntimeCulling, NodeWordsByMode)
{
    Tree t;
    const int in = t.Add(-1, 0, 0);
    const int out = t.Add(-1, 0, 1);
    const int prior = t.Add(-1, KXD_NODETYPE_BBOX_DATA | KXD_NODETYPE_BBOX_PRIOR_SPHERE, 2);
    const int box = t.Add(-1, KXD_NODETYPE_BBOX_DATA, 3);
    for (KXS_NODE &n : t.nodes) n.radius = 1.0f;
    for (int i : {prior, box}) {
        t.nodes[i].radius = 10.0f;  // the sphere crosses the near plane, the box does not
        t.nodes[i].ext0.f = t.nodes[i].ext1.f = t.nodes[i].ext2.f = 0.5f;
    }
    const KXS_MATRIX mv[4] = {At(0, 0, -50), At(500, 0, -50), At(0, 0, -5), At(0, 0, -5)};
    struct Case {
        Uint32 mode;
        Uint32 in, out, prior, box;
    } cases[] = {
        {1, 0x2, 0x11, 0x4, 0x2},
        {0x3, 0x2, 0x410, 0x4, 0x2},
        {0x21, 0x2, 0x11, 0x4, 0x4},
        {0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<Uint32> w(4, 0);
        kxCalcNodeClipFlags(w.data(), mv, t.Object(), c.mode);
        EXPECT_EQ(w[in], c.in) << c.mode;
        EXPECT_EQ(w[out], c.out) << c.mode;
        EXPECT_EQ(w[prior], c.prior) << c.mode;
        EXPECT_EQ(w[box], c.box) << c.mode;
    }
}

TEST_F(RuntimeCulling, HiddenNodesAndBranches)
{
    // 0 -> {1 -> 2, 3}, and root 4 after 0; node 1 hides its branch.
    Tree t;
    t.Add(-1, 0, 0);
    t.Add(0, KXD_NODETYPE_HIDE_BRANCH, 1);
    t.Add(1, 0, 2);
    t.Add(0, 0, 3);
    t.Add(-1, KXD_NODETYPE_HIDE, 4);
    for (KXS_NODE &n : t.nodes) n.radius = 1.0f;
    std::vector<KXS_MATRIX> mv(5, At(0, 0, -50));
    std::vector<Uint32> w(5, 0);
    kxCalcNodeClipFlags(w.data(), mv.data(), t.Object(), 1);
    EXPECT_EQ(w[0], 0x2u);
    EXPECT_EQ(w[1], 0x1u);
    EXPECT_EQ(w[2], 0x1u);
    EXPECT_EQ(w[3], 0x2u);  // a sibling of the hidden branch
    EXPECT_EQ(w[4], 0x3u);  // hidden, still tested
}

TEST_F(RuntimeCulling, WordsAlreadyHiddenAreNotTestedAgain)
{
    Tree t;
    t.Add(-1, 0, 0);
    t.nodes[0].radius = 1.0f;
    const KXS_MATRIX mv = At(500, 0, -50);
    Uint32 w = KXD_NODESTAT_NOT_DRAWN;
    kxCalcNodeClipFlags(&w, &mv, t.Object(), 1);
    EXPECT_EQ(w, 0x1u);
}

TEST_F(RuntimeCulling, PaletteIsTurnedBackIntoTheNodeMatrix)
{
    Tree t;
    t.Add(-1, 0, 0);
    t.Add(-1, KXD_NODETYPE_ORTHO33_INIT_MATRIX, 1);
    for (KXS_NODE &n : t.nodes) {
        n.radius = 1.0f;
        n.invinit_mtx[12] = -500.0f;  // palette entries sit far to the left
    }
    const KXS_MATRIX pal[2] = {At(-500, 0, -50), At(-500, 0, -50)};
    Uint32 w[2] = {0, 0};
    kxCalcNodeClipFlags(w, pal, t.Object(), 1);
    EXPECT_EQ(w[0], 0x2u);
    EXPECT_EQ(w[1], 0x2u);
}

TEST_F(RuntimeCulling, OutsideWordPassesDownInBranchMode)
{
    Tree t;
    t.Add(-1, 0, 0);
    t.Add(0);
    t.Add(1);
    t.nodes[0].radius = 1.0f;
    const KXS_MATRIX mv = At(500, 0, -50);
    Uint32 w[3] = {0, 0, 0};
    kxCalcNodeClipFlags(w, &mv, t.Object(), KXD_CULL_TEST | KXD_CULL_ALL_NODES);
    EXPECT_EQ(w[1], 0x11u);
    EXPECT_EQ(w[2], 0x11u);
}

TEST_F(RuntimeCulling, MatrixMaxScaleBoundsTheScaling)
{
    KXS_MATRIX m;
    kxMakeScaleMatrix(&m, 2, 3, 4);
    EXPECT_FLOAT_EQ(kxCalcMatrixMaxScale(&m), 4.0f);
    m.m[4] = 1.0f;  // shear: X and Y columns no longer at right angles
    EXPECT_FLOAT_EQ(kxCalcMatrixMaxScale(&m), std::sqrt(16.0f + 2.0f * 2.0f));
}

TEST(RuntimeDebugSphere, ThreeUnitCircles)
{
    kxInitDebugSphere();
    const KXS_VECTOR *v = kxGetDebugSphere();
    for (int i = 0; i < 120; ++i) EXPECT_NEAR(kxVectorLength(&v[i]), 1.0f, 1e-3) << i;
    // Each segment ends where the next begins.
    EXPECT_EQ(v[1].x, v[2].x);
    EXPECT_NEAR(v[80].y, 0.0f, 1e-3);  // the third circle is horizontal
}

// The bounding volume walk: which volumes it hands to the back end, in which
// colours, for nodes in view, outside it and hidden.
struct DrawnVolume {
    char kind;  // 's' sphere, 'b' box
    float z, radius;
    const Float32 *colour;
};
std::vector<DrawnVolume> g_drawn;
void RecordSphere(const KXS_VECTOR *c, Float32 r, const KXS_MATRIX *m, const Float32 colour[4], Sint32)
{
    g_drawn.push_back({'s', c->z + m->m[14], r, colour});
}
void RecordBox(const KXS_VECTOR *c, Float32 x, Float32, Float32, const KXS_MATRIX *m, const Float32 colour[4], Sint32)
{
    g_drawn.push_back({'b', c->z + m->m[14], x, colour});
}

TEST_F(RuntimeCulling, BoundingVolumesByViewTestAndHiding)
{
    // Root in view at z -50; child 1 behind the camera; child 2 hidden;
    // child 3 a box in view.
    Tree t;
    t.Add(-1);
    for (int i = 1; i <= 3; ++i) t.Add(0, i == 2 ? KXD_NODETYPE_HIDE : i == 3 ? KXD_NODETYPE_BBOX_DATA : 0);
    for (KXS_NODE &n : t.nodes) n.radius = 1;
    t.nodes[0].center[2] = -50;
    t.nodes[1].center[2] = 60;
    t.nodes[2].center[2] = -40;
    t.nodes[3].center[2] = -30;
    t.nodes[3].ext0.f = t.nodes[3].ext1.f = t.nodes[3].ext2.f = 2;
    std::vector<KXS_NODE_TRANSFORM> pose(t.nodes.size(), KXS_NODE_TRANSFORM{{0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}});
    KXS_MATRIX memory[8];
    KXS_MATRIX_STACK stack;
    kxInitMatrixStack(&stack, memory, 8);
    auto walk = [&](Uint32 flags) {
        g_drawn.clear();
        kxWalkBoundingVolumes(t.Object(), pose.data(), nullptr, &stack, flags, RecordSphere, RecordBox);
        return g_drawn;
    };
    const Float32 *green = kxGetBoundsColor(0), *magenta = kxGetBoundsColor(1);
    EXPECT_EQ(magenta[0], 1.0f);
    EXPECT_EQ(magenta[1], 0.0f);
    EXPECT_EQ(magenta[2], 1.0f);
    EXPECT_EQ(magenta[3], 0.3f);
    EXPECT_TRUE(walk(0).empty());

    std::vector<DrawnVolume> d = walk(0x200);
    ASSERT_EQ(d.size(), 2u);  // the root and the box in view
    EXPECT_EQ(d[0].kind, 's');
    EXPECT_EQ(d[0].z, -50.0f);
    EXPECT_EQ(d[1].kind, 'b');
    EXPECT_EQ(d[1].radius, 2.0f);

    d = walk(0x10200);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[1].z, 60.0f);
    EXPECT_NE(d[1].colour, green);
    EXPECT_NE(d[1].colour, magenta);
    EXPECT_EQ(d[2].z, -40.0f);
    EXPECT_EQ(d[2].colour, magenta);
    // 0x8000 draws every node as a sphere.
    d = walk(0x18200);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[3].kind, 's');

    // Links that point back are not followed.
    t.nodes[3].child = 0;
    t.nodes[3].sibling = 1;
    EXPECT_EQ(walk(0x10200).size(), 4u);
}

}  // namespace
