// Primitive drawing by pixels, and object statistics by hand counts.
#include "draw_fixture.h"

#include <cstring>

namespace {

using kxgl_test::DrawGl;
using kxgl_test::ExpectNear;
using kxgl_test::QuadObject;

class Primitives : public DrawGl {
protected:
    void SetUp() override
    {
        DrawGl::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so without this
        // check the calls below would run without a working context.
        if (HasFatalFailure()) return;
        // With the identity matrix the tests can give their vertices directly in clip space.
        const Float32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        kxSetPrimitiveMatrix(identity);
        kxSetPrimitiveBlendMode(1);
    }

    // Lit pixels along the row y.
    int CountRow(int y) const
    {
        int n = 0;
        // Adds 1 for each pixel with some red in it, which is enough because the lines are drawn
        // in white on black.
        for (int x = 0; x < 64; ++x) n += Pixel(x, y).r > 0;
        return n;
    }
};

TEST_F(Primitives, ColourWordIsRedGreenBlueAlpha)
{
    // Position followed by a packed colour: in 0xFF000080 the top byte is red and the lowest is
    // alpha. The oversized triangle reaches to 3, so it covers the whole image without an inner
    // edge.
    struct V {
        Float32 p[3];
        Uint32 c;
    } v[3] = {{{-1, -1, 0}, 0xFF000080u}, {{3, -1, 0}, 0xFF000080u}, {{-1, 3, 0}, 0xFF000080u}};
    kxBeginDrawPolygons(2, 0, 0, 0);
    kxDrawPolygons(0, v, 3);
    kxEndDrawPrimitive();
    ExpectNear(Pixel(32, 32), 255, 0, 0, 0);
}

TEST_F(Primitives, FormatOutsideTheTableDrawsNothing)
{
    const Float32 v[9] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    const Float32 white[4] = {1, 1, 1, 1};
    kxSetPrimitiveMaterial(white, white, 0);
    kxBeginDrawPolygons(7, 0, 0, 0);
    kxDrawPolygons(0, v, 3);
    ExpectNear(Pixel(32, 32), 0, 0, 0, 0);
    // The same vertices and material with a format inside the table do draw, so the black pixel
    // before was due to the format alone.
    kxBeginDrawPolygons(0, 0, 0, 0);
    kxDrawPolygons(0, v, 3);
    ExpectNear(Pixel(32, 32), 255, 255, 255, 0);
}

TEST_F(Primitives, LineStripsAndSeparateLines)
{
    // Four horizontal rows of vertices at y pixels 8, 24, 40, 56 joined by
    // vertical moves: a strip draws three segments, separate lines two.
    const Float32 ys[4] = {-0.734375f, -0.234375f, 0.265625f, 0.765625f};
    Float32 v[12];
    // The x values alternate between the sides, so segments slant from row 8 to 24, 24 to 40 and
    // 40 to 56.
    for (int i = 0; i < 4; ++i) {
        v[3 * i] = (i % 2 == 0) ? -0.9f : 0.9f;
        v[3 * i + 1] = ys[i];
        v[3 * i + 2] = 0;
    }
    const Float32 white[4] = {1, 1, 1, 1};
    struct Case {
        Sint32 strip;
        int segments;
    } cases[] = {{1, 3}, {0, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.strip);
        Clear(0, 0, 0);
        kxBeginDrawLines(white, 0);
        kxDrawLines(c.strip, v, 4);
        // Every segment crosses the middle row of its band once.
        int crossings = 0;
        // A strip crosses rows 16, 32 and 48. Separate lines pair vertices 0-1 and 2-3, so nothing
        // crosses row 32 and the count is 2.
        for (int y : {16, 32, 48}) crossings += CountRow(y) > 0;
        EXPECT_EQ(crossings, c.segments);
    }
}

TEST_F(Primitives, StatisticsCountWhatIsDrawn)
{
    QuadObject q(2);
    q.ms[1].node = 0;
    // The object holds three textures but its material uses two, which is why the last expected
    // member is 3 in stat and 2 in drawn.
    q.obj.n_tex = 3;
    q.desc.nTex = 2;
    KXS_OBJECT_STATISTICS stat, drawn;
    // The structures start uninitialised, so both are cleared before counting.
    kxClearObjectStatistics(&stat);
    kxClearObjectStatistics(&drawn);
    kxCountObjectStatistics(&stat, &drawn, &q.obj, nullptr, KXD_SUBOBJTYPE_ALL);
    const KXS_OBJECT_STATISTICS stat_expect = {1, 1, 1, 1, 8, 2, 2, 1, 3};
    const KXS_OBJECT_STATISTICS drawn_expect = {1, 1, 1, 2, 8, 2, 2, 1, 2};
    EXPECT_EQ(std::memcmp(&stat, &stat_expect, sizeof stat), 0);
    EXPECT_EQ(std::memcmp(&drawn, &drawn_expect, sizeof drawn), 0);

    // No sub-object passes: the drawn object count stays.
    kxClearObjectStatistics(&drawn);
    // Either result may be left out by passing null. The node still counts as drawn although no
    // sub-object matches the mask.
    kxCountObjectStatistics(nullptr, &drawn, &q.obj, nullptr, KXD_SUBOBJTYPE_OPAQUE);
    EXPECT_EQ(drawn.objects, 0);
    EXPECT_EQ(drawn.meshsets, 0);
    EXPECT_EQ(drawn.nodes, 1);

    // A hidden node hides its meshsets and itself.
    const Uint32 hidden[1] = {0x1};
    kxClearObjectStatistics(&drawn);
    kxCountObjectStatistics(nullptr, &drawn, &q.obj, hidden, KXD_SUBOBJTYPE_ALL);
    EXPECT_EQ(drawn.objects, 0);
    EXPECT_EQ(drawn.nodes, 0);
    // The sub-object passes the mask, so it is counted even though the node under its meshsets is
    // hidden.
    EXPECT_EQ(drawn.subobjects, 1);
}

TEST_F(Primitives, SimpleObjectDrawsUnderOneMatrix)
{
    QuadObject q;
    KXS_MATRIX m;
    // Half scale shrinks the quad from pixels 16..48 to 24..40, so (20, 20) is lit only if the
    // matrix is ignored.
    kxMakeScaleMatrix(&m, 0.5f, 0.5f, 1.0f);
    kxDrawSimpleObject(&q.obj, &m, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    ExpectNear(Pixel(32, 32), 200, 100, 50);
    ExpectNear(Pixel(20, 20), 0, 0, 0);
    Clear(0, 0, 0);
    kxDrawSimpleObject(&q.obj, &m, nullptr, KXD_SUBOBJTYPE_ALL, KXD_DRAWOBJ_NO_DRAW, 0);
    ExpectNear(Pixel(32, 32), 0, 0, 0);
}

}  // namespace
