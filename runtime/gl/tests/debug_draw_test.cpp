// Debug drawing: the grid buffer, bone frames, the node tree and bounds
// coloured by their classification.
#include "draw_fixture.h"

#include <cmath>

namespace {

using kxgl_test::DrawGl;

// These tests run the debug drawing calls and check them in three ways: by the vertices left in
// the caller's grid buffer, by pixels read back, and by the line batch counter with its record of
// colours. Tests that need a model call MakeObject first, which rebuilds the two-node object, its
// transforms and the projection. The counters live in the shared GL state, so tests compare them
// with a value read just before the draw. Colours are kept in a ring of 32, where the count before
// a batch, modulo 32, is that batch's slot.
class DebugDraw : public DrawGl {
protected:
    // Two nodes: 0 at z = -50 (inside the view), 1 its child at z = -1
    // with radius 5 (across the near plane).
    void MakeObject()
    {
        nodes_[0] = KXS_NODE{};
        nodes_[1] = KXS_NODE{};
        for (auto &n : nodes_) {
            n.matrix = -1;
            n.parent = n.child = n.sibling = -1;
            // Elements 0, 5, 10 and 15 are the diagonal, so this is the identity.
            for (int i = 0; i < 16; ++i) n.invinit_mtx[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        }
        nodes_[0].child = 1;
        nodes_[0].radius = 1.0f;
        nodes_[1].parent = 0;
        nodes_[1].radius = 5.0f;
        obj_ = KXS_OBJECT{};
        obj_.radius = 2.0f;
        obj_.n_node = 2;
        obj_.nodelist = nodes_;
        tr_[0] = {{0, 0, -50}, {0, 0, 0, 1}, {1, 1, 1}};
        // Relative to the parent: -50 + 49 puts node 1 at z = -1, and its radius of 5 reaches from
        // -6 to 4, across the near plane at -1.
        tr_[1] = {{0, 0, 49}, {0, 0, 0, 1}, {1, 1, 1}};
        KXS_MATRIX proj;
        kxMakePerspectiveMatrix(&proj, 0x2000, 1.0f, 1.0f, 10000.0f);
        kxSetProjectionMatrix(&proj, 0);
    }

    static bool Equal(const Float32 *a, const Float32 *b)
    {
        for (int i = 0; i < 4; ++i)
            if (std::fabs(a[i] - b[i]) > 1e-6f) return false;
        return true;
    }

    KXS_NODE nodes_[2];
    KXS_OBJECT obj_;
    KXS_NODE_TRANSFORM tr_[2];
};

TEST_F(DebugDraw, ClipColourIndexTable)
{
    // Combined bits show which one wins: 34 is 32 + 2 and gives the index of 2, not the 4 of 32
    // alone, while 17 is 16 + 1 and has an index of its own.
    const struct {
        Uint32 e;
        Sint32 index;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {34, 3}, {4, 5}, {17, 2}, {32, 4}, {8, 6}, {16, 6}};
    for (const auto &c : cases) EXPECT_EQ(kxGetClipColorIndex(c.e), c.index) << c.e;
}

TEST_F(DebugDraw, EmptyGridIsTwoLinesThroughTheCentre)
{
    // Room for four vertices plus three guard floats, whose value must survive the draw.
    Float32 buffer[4 * 3 + 3];
    buffer[12] = buffer[13] = buffer[14] = 99.0f;
    kxSetGridWork(buffer, 0, 0);
    const KXS_VECTOR c = {1, 2, 3};
    kxDrawGrid(&c, 10.0f, nullptr);
    // With half counts of 0 the lines have no length, so all four vertices fall on the centre
    // whatever the spacing of 10.
    for (int v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(buffer[3 * v], 1.0f);
        EXPECT_FLOAT_EQ(buffer[3 * v + 1], 2.0f);
        EXPECT_FLOAT_EQ(buffer[3 * v + 2], 3.0f);
    }
    EXPECT_FLOAT_EQ(buffer[12], 99.0f);  // exactly 2(2n + 1) + 2(2m + 1) vertices written
}

TEST_F(DebugDraw, GridLinesSpanTheHalfCounts)
{
    // Half counts 1 and 2 give 3 lines one way and 5 the other, two vertices each: 16 vertices or
    // 48 floats.
    std::vector<Float32> buffer(3 * (2 * 3 + 2 * 5));
    kxSetGridWork(buffer.data(), 1, 2);
    kxDrawGrid(nullptr, 0.5f, nullptr);
    // First line: x = -0.5 from z = -1 to z = 1; last: z = 1 from x = -0.5 to 0.5.
    EXPECT_FLOAT_EQ(buffer[0], -0.5f);
    EXPECT_FLOAT_EQ(buffer[2], -1.0f);
    EXPECT_FLOAT_EQ(buffer[5], 1.0f);
    // The last line has two vertices of three floats, so it starts at 48 - 6 = 42.
    const size_t last = buffer.size() - 6;
    EXPECT_FLOAT_EQ(buffer[last], -0.5f);
    EXPECT_FLOAT_EQ(buffer[last + 2], 1.0f);
    EXPECT_FLOAT_EQ(buffer[last + 3], 0.5f);
}

TEST_F(DebugDraw, BoneFramesAlongTheAxes)
{
    // The lengths 2, 3 and about 1.73 show that the X axis is the direction scaled to unit length;
    // the Y and Z axes need only be perpendicular to it and to each other.
    const KXS_VECTOR dirs[3] = {{2, 0, 0}, {0, 3, 0}, {1, 1, 1}};
    const KXS_VECTOR at = {4, 5, 6};
    for (const KXS_VECTOR &d : dirs) {
        KXS_MATRIX m;
        kxMakeBoneMatrix(&m, &d, &at);
        const Float32 *x = &m.m[0], *y = &m.m[4], *z = &m.m[8];
        auto dot = [](const Float32 *a, const Float32 *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        EXPECT_NEAR(dot(x, x), 1.0f, 1e-5);
        EXPECT_NEAR(dot(y, y), 1.0f, 1e-5);
        EXPECT_NEAR(dot(z, z), 1.0f, 1e-5);
        EXPECT_NEAR(dot(x, y), 0.0f, 1e-5);
        EXPECT_NEAR(dot(x, z), 0.0f, 1e-5);
        EXPECT_NEAR(dot(y, z), 0.0f, 1e-5);
        const Float32 len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        EXPECT_NEAR(x[0], d.x / len, 1e-6);
        EXPECT_NEAR(x[1], d.y / len, 1e-6);
        EXPECT_FLOAT_EQ(m.m[12], 4.0f);
        EXPECT_FLOAT_EQ(m.m[14], 6.0f);
    }
}

TEST_F(DebugDraw, SolidBonesAreLitOnTheirOuterFaces)
{
    // A light shining along -Z from the eye; a bone along +X three units in
    // front of the eye, seen from its +Z side and, turned over, from its -Z
    // side; the near faces hide the far ones.
    KXS_MATRIX proj, eye;
    kxMakePerspectiveMatrix(&proj, 0x2000, 1.0f, 1.0f, 100.0f);
    kxSetProjectionMatrix(&proj, 0);
    kxMakeUnitMatrix(&eye);
    kxSetLightMatrix(&eye);
    // All lights go off first, so that light 0 alone decides the brightness.
    for (int i = 0; i < 8; ++i) kxSetLightSwitch(i, 0);
    kxSetLightDirection(0, 0.0f, 0.0f, -1.0f);
    kxSetLightDiffuseColor(0, 1.0f, 1.0f, 1.0f);
    kxSetLightIntensity(0, 1.0f);
    kxSetLightSwitch(0, 1);
    kxApplyLights();
    const Float32 green[4] = {0, 1, 0, 1}, dark[3] = {0, 0, 0}, wire[4] = {1, 1, 1, 1};
    kxSetBoneColors(green, dark, wire);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (Sint32 turn : {0, 0x8000}) {
        SCOPED_TRACE(turn);
        Clear(0, 0, 0);
        KXS_MATRIX at, r, m;
        kxMakeTranslateMatrix(&at, -0.1f, 0.0f, -3.0f);
        kxMakeRotateXMatrix(&r, turn);
        // The turn is applied before the move, so the bone spins in place at z = -3. In the other
        // order half a turn about X would carry it to z = 3, behind the eye.
        kxMultiplyMatrix(&m, &at, &r);
        kxDrawBone(1.0f, &m, 0);
        // On the front half (x = 0.4) and on the back half (x = -0.2).
        EXPECT_GT(Pixel(42, 32).g, 100);
        EXPECT_GT(Pixel(29, 32).g, 100);
    }
    // Undoes the depth test and light 0 for later draws; GL_LESS is the GL default and can stay.
    glDisable(GL_DEPTH_TEST);
    kxSetLightSwitch(0, 0);
    kxApplyLights();
}

TEST_F(DebugDraw, NodeTreeDrawsBonesOnlyWithSubObjects)
{
    MakeObject();
    KXS_MATRIX mats[2];
    kxMakeTranslateMatrix(&mats[0], 0, 0, 0);
    kxMakeTranslateMatrix(&mats[1], 1, 0, 0);
    const Uint32 before = kxgl::GlState().counters.lineBatches;
    // Both calls use the same flags and matrices, so the added sub-object is the only reason for
    // the batch in the second.
    kxDrawNodeTree(&obj_, nullptr, mats, 0x4 | 0x1);
    EXPECT_EQ(kxgl::GlState().counters.lineBatches, before);
    KXS_SUBOBJ sub = {};
    obj_.n_subobj = 1;
    obj_.subobj_list = &sub;
    kxDrawNodeTree(&obj_, nullptr, mats, 0x4 | 0x1);
    EXPECT_EQ(kxgl::GlState().counters.lineBatches, before + 1);  // one wire bone, node 0 to its child
}

TEST_F(DebugDraw, BoundsAreColouredByClassification)
{
    MakeObject();
    KXS_MATRIX memory[8];
    KXS_MATRIX_STACK stack;
    kxInitMatrixStack(&stack, memory, 8);
    kxgl::Counters &c = kxgl::GlState().counters;
    const Uint32 before = c.lineBatches;
    kxDrawObjectBounds(&obj_, tr_, nullptr, &stack, 0x300);
    // One batch for the object's own sphere and one for each of the two nodes. The assertion stops
    // the test before colours of batches that were not drawn are read.
    ASSERT_EQ(c.lineBatches - before, 3u);
    const Float32 sphere[4] = {1, 1, 1, 0.3f}, white[4] = {1, 1, 1, 0.3f}, red[4] = {1, 0, 0, 0.3f};
    EXPECT_TRUE(Equal(c.lineColours[before % 32], sphere));
    // Node 0 lies wholly inside the view and is white; node 1 crosses the near plane and is red.
    EXPECT_TRUE(Equal(c.lineColours[(before + 1) % 32], white));
    EXPECT_TRUE(Equal(c.lineColours[(before + 2) % 32], red));
    // Each push during the node walk must have been matched by a pop.
    EXPECT_EQ(stack.depth, 0);

    // A hidden node's bound is drawn only when asked for.
    nodes_[1].type = KXD_NODETYPE_HIDE;
    const Uint32 again = c.lineBatches;
    kxDrawObjectBounds(&obj_, tr_, nullptr, &stack, 0x200);
    // Without 0x100 the object's sphere is left out, and node 1 is hidden, which leaves node 0.
    EXPECT_EQ(c.lineBatches - again, 1u);
    kxDrawObjectBounds(&obj_, tr_, nullptr, &stack, 0x10200);
    // The count runs on from the call before: one batch there, then two here, so the hidden node's
    // magenta is at again + 2.
    EXPECT_EQ(c.lineBatches - again, 3u);
    const Float32 magenta[4] = {1, 0, 1, 0.3f};
    EXPECT_TRUE(Equal(c.lineColours[(again + 2) % 32], magenta));
}

TEST_F(DebugDraw, EffectorJointDrawsBothMarkers)
{
    MakeObject();
    // One node carries both kinds, so a draw that stopped at the first match would give three
    // batches instead of six.
    nodes_[0].type = KXD_NODETYPE_SIIK_EFFECTOR | KXD_NODETYPE_SIIK_2BONE_IK_JOINT1;
    nodes_[0].ext0.f = 1.0f;
    KXS_MATRIX mats[2];
    kxMakeUnitMatrix(&mats[0]);
    kxMakeUnitMatrix(&mats[1]);
    kxgl::Counters &c = kxgl::GlState().counters;
    const Uint32 before = c.lineBatches;
    kxDrawIKNodes(&obj_, nullptr, mats, 0);  // solid bone: polygons, no line batch
    ASSERT_EQ(c.lineBatches - before, 6u);
    const Float32 effector[4] = {1, 1, 1, 0.5f}, joint[4] = {0, 1, 0, 0.5f};
    for (Uint32 i = 0; i < 3; ++i) EXPECT_TRUE(Equal(c.lineColours[(before + i) % 32], effector));
    for (Uint32 i = 3; i < 6; ++i) EXPECT_TRUE(Equal(c.lineColours[(before + i) % 32], joint));
}

TEST_F(DebugDraw, AxisDrawsItsColoursOnScreen)
{
    KXS_MATRIX m;
    kxMakeUnitMatrix(&m);
    // x = 0 is the border between columns 31 and 32 of the 64-pixel target; 0.01 moves it by 0.32
    // pixels, into column 32.
    kxMakeTranslateMatrix(&m, 0.01f, 0.01f, 0.0f);  // off the pixel edges
    kxDrawAxis(nullptr, 0.8f, &m);
    // Pixel 50 is about 0.58 from the centre, well within the axis length of 0.8.
    const auto x = Pixel(50, 32), y = Pixel(32, 50);
    EXPECT_GT(x.r, 200);
    EXPECT_EQ(x.g, 0);
    EXPECT_GT(y.g, 200);
    EXPECT_EQ(y.r, 0);
}

}  // namespace
