// Object drawing through vertex arrays and the immediate paths, checked by
// pixels and by the state traffic.
#include "draw_fixture.h"

#include <cstring>

namespace {

using kxgl_test::DrawGl;
using kxgl_test::ExpectNear;
using kxgl_test::BentStrip;
using kxgl_test::QuadObject;

using ObjectDraw = DrawGl;

TEST_F(ObjectDraw, RigidQuadDrawsItsVertexColour)
{
    // The quad spans -0.5..0.5 in clip space, which is pixels 16..48 of the 64-pixel image, so
    // (32, 32) is inside and (2, 2) is background.
    QuadObject q;
    q.Draw();
    ExpectNear(Pixel(32, 32), 200, 100, 50);
    ExpectNear(Pixel(2, 2), 0, 0, 0);
}

TEST_F(ObjectDraw, MeshsetColourModeDrawsTheDebugColour)
{
    QuadObject q;
    // The vertex colours must give way to the debug colour. The shader envelope test below expects
    // the same triple for its meshset, although it draws by another path.
    q.Draw(KXD_DRAWOBJ_COLOR_MESHSET);
    ExpectNear(Pixel(32, 32), 0, 60, 165);
}

TEST_F(ObjectDraw, FiltersLeaveTheBackground)
{
    // One bit per node, and a set bit hides: 0x1 hides node 0, the one the quad hangs on.
    const Uint32 hidden[1] = {0x1};
    struct Case {
        const char *name;
        Uint32 f0;
        const Uint32 *flags;
        Uint32 mask;
    } cases[] = {
        {"no draw", KXD_DRAWOBJ_NO_DRAW, nullptr, KXD_SUBOBJTYPE_ALL},
        {"hidden node", 0, hidden, KXD_SUBOBJTYPE_ALL},
        {"opaque alone", 0, nullptr, KXD_SUBOBJTYPE_OPAQUE},
    };
    // Each case clears the image and builds a new quad, so a pixel left by an earlier case cannot
    // decide a later one. The last case fails to draw because its mask does not match the quad's
    // sub-object.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0, 0, 0);
        QuadObject q;
        q.Draw(c.f0, 0, c.flags, c.mask);
        ExpectNear(Pixel(32, 32), 0, 0, 0);
    }
}

TEST_F(ObjectDraw, QuantisedPositionsDivideByW)
{
    QuadObject q;
    // Positions are shorts with their own w of 2, so a corner of 1 lands at 1 / 2 = 0.5.
    struct V {
        Sint16 p[4];
        Uint8 c[4];
    } v[4] = {{{-1, -1, 0, 2}, {255, 255, 255, 255}},
              {{1, -1, 0, 2}, {255, 255, 255, 255}},
              {{-1, 1, 0, 2}, {255, 255, 255, 255}},
              {{1, 1, 0, 2}, {255, 255, 255, 255}}};
    // The component count of 4 is what makes OpenGL read w. With 3 it would take w as 1, the quad
    // would fill the whole image, and the background check at (12, 12) would fail.
    q.arrays[0] = {KXD_VTXARRAYTYPE_GL_POS, 4, KXD_DATATYPE_GL_SHORT, sizeof(V), &v[0].p};
    q.arrays[1] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, sizeof(V), &v[0].c};
    q.Draw();
    // Half of (-1..1) in clip space: pixels 16..48.
    ExpectNear(Pixel(32, 32), 255, 255, 255);
    ExpectNear(Pixel(20, 20), 255, 255, 255);
    ExpectNear(Pixel(12, 12), 0, 0, 0);
}

TEST_F(ObjectDraw, BlendedMaterialMixesWithTheBackground)
{
    Clear(0, 0, 1);
    QuadObject q;
    // Alpha 128 is 128 / 255, about 0.502. Over the blue background that leaves red 255 * 0.502 =
    // 128 and blue 255 * 0.498 = 127.
    for (auto &v : q.v) {
        v.col[0] = 255, v.col[1] = 0, v.col[2] = 0, v.col[3] = 128;
    }
    q.logic.logFlag = KXD_MATLOGICFLAG_ENABLE_BLEND;
    q.logic.srcFactorRgb = GL_SRC_ALPHA;
    q.logic.dstFactorRgb = GL_ONE_MINUS_SRC_ALPHA;
    q.logic.blendOp = GL_FUNC_ADD;
    q.Draw();
    ExpectNear(Pixel(32, 32), 128, 0, 127);
}

TEST_F(ObjectDraw, SharedListAndMaterialAreSetUpOnce)
{
    // Two meshsets that use the same vertex list and material; the second should find everything
    // already set.
    QuadObject q(2);
    // This has to be a copy, while the later one can be a reference to the live counters. Were
    // both references, each difference would be 0.
    kxgl::Counters before = kxgl::GlState().counters;
    q.Draw();
    const kxgl::Counters &after = kxgl::GlState().counters;
    EXPECT_EQ(after.arrayLocks - before.arrayLocks, 1u);
    EXPECT_EQ(after.arrayBinds - before.arrayBinds, 1u);
    EXPECT_EQ(after.colorApplies - before.colorApplies, 1u);
    EXPECT_EQ(after.logicApplies - before.logicApplies, 1u);
}

// The draw keeps what it enabled and bound only while it runs: a caller may
// change arrays and buffers between draws, and the public binders then set
// everything again.
TEST_F(ObjectDraw, BindersAfterADrawSetWhatTheCallerChanged)
{
    // The first draw sets up the quad's arrays; the calls after it then undo that behind the
    // library's back. Attribute array 5 is one the quad does not use, so the binder has to switch
    // it off rather than merely set its own arrays.
    QuadObject q;
    q.Draw();
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableVertexAttribArray(5);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);

    kxSetVertexArrays(&q.vptr, 0);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    // The start values are the opposite of what is expected, so a query that writes nothing cannot
    // pass.
    GLint on = 1, bound = -1;
    glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
    EXPECT_EQ(on, 0);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // The element buffer too, or the strip would index a stranger's buffer.
    Clear(0, 0, 0);
    // Arrays and primitives are bound by separate calls: the element buffer is checked only after
    // this one, and the strip's indices must come from client memory again.
    kxDrawGLPrimitives(&q.pptr, 0, 0);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    ExpectNear(Pixel(32, 32), 200, 100, 50);
    glDeleteBuffers(2, buffers);
}

// Colour records of equal values are sent once; whatever is skipped, the
// material after the draw is the last meshset's.
TEST_F(ObjectDraw, MaterialAfterTheDrawIsTheLastMeshsetsWhenEqualColoursAreSkipped)
{
    const Float32 red[3] = {1, 0, 0}, green[3] = {0, 1, 0};
    struct Case {
        const char *name;
        // One diffuse colour for each of the three meshsets, in drawing order.
        const Float32 *diffuse[3];
        const Float32 *expect;
    } cases[] = {
        {"back to an earlier colour", {red, green, red}, red},
        {"equal, then a change", {red, red, green}, green},
        {"all equal", {red, red, red}, red},
    };
    for (const Case &c : cases) {
        QuadObject q;
        KXS_MATERIAL_STDSHADER_COLOR colours[3];
        KXS_MATERIAL_STDSHADER_DESC descs[3];
        KXS_MATERIALPTR mats[3];
        KXS_MESHSET ms[3] = {};
        // Every meshset gets its own colour record at its own address, so equal colours can be
        // recognised only by value. The rest of each record comes from the quad's.
        for (int k = 0; k < 3; ++k) {
            colours[k] = q.colour;
            // Copies red, green and blue and leaves the quad's alpha, which is why the final
            // comparison also covers three floats.
            std::memcpy(colours[k].diffuse, c.diffuse[k], 3 * sizeof(Float32));
            descs[k] = q.desc;
            descs[k].pColor = &colours[k];
            mats[k] = {KXD_MATTYPE_GL_STDSHADERDESC, &descs[k]};
            ms[k].material = k;
        }
        // The object now points at this iteration's local arrays, which therefore must outlive the
        // draw.
        q.obj.n_mat = 3;
        q.obj.matptr_list = mats;
        q.sub.nMsst = 3;
        q.sub.msstList = ms;
        q.Draw();
        Float32 got[4] = {};
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, got);
        EXPECT_EQ(std::memcmp(got, c.expect, 3 * sizeof(Float32)), 0)
            << c.name << ": " << got[0] << ", " << got[1] << ", " << got[2];
    }
}

TEST_F(ObjectDraw, ListWithoutColoursAfterOneWithColoursDrawsWhite)
{
    // Both meshsets start on list 0; the second is moved to list 1 below, so a single draw goes
    // from a list with colours to one without.
    QuadObject q(2);
    // List 1: the same quad moved up, positions only.
    Float32 pos[4][3];
    for (int v = 0; v < 4; ++v) {
        pos[v][0] = q.v[v].pos[0];
        // Moves the quad from -0.5..0.5 to -0.05..0.95, about rows 30 to 62. Row 20 then belongs
        // to list 0 alone and row 60 to list 1 alone.
        pos[v][1] = q.v[v].pos[1] + 0.45f;
        pos[v][2] = 0;
    }
    KXS_VTXARRAY_GL a1 = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, pos};
    KXS_VTXLIST_GL_DESC d1 = {KXD_VTXARRAYTYPE_GL_POS, 4, 1, &a1, 0, nullptr, 0, nullptr, 0};
    KXS_VTXLISTPTR lists[2] = {q.vptr, {KXD_VTXTYPE_GL_VERTEXDESC, &d1}};
    q.obj.n_vtxlist = 2;
    q.obj.vtxlistptr_list = lists;
    q.ms[1].vtxList = 1;
    q.Draw();
    ExpectNear(Pixel(32, 20), 200, 100, 50);
    // White has to be set explicitly: a colour array left enabled would feed the wrong data, and
    // OpenGL does not promise a current colour after drawing with one.
    ExpectNear(Pixel(32, 60), 255, 255, 255);
    // And back: a later draw with colours enables them again.
    Clear(0, 0, 0);
    q.ms[0].vtxList = 1;
    q.ms[1].vtxList = 0;
    q.Draw();
    ExpectNear(Pixel(32, 20), 200, 100, 50);
    ExpectNear(Pixel(32, 60), 255, 255, 255);
}

TEST_F(ObjectDraw, StripColoursRepeatEveryFrame)
{
    QuadObject q;
    q.Draw(KXD_DRAWOBJ_COLOR_STRIP);
    // Keeps the first frame for a whole-image comparison. The brightness check at the end rules
    // out two frames that match because both are black.
    const auto first = Image();
    Clear(0, 0, 0);
    kxSetDebugColorBy1(99);  // disturb the generator between frames
    q.Draw(KXD_DRAWOBJ_COLOR_STRIP);
    EXPECT_EQ(MaxDiff(first, Image()), 0);
    const auto p = Pixel(32, 32);
    EXPECT_GT(p.r + p.g + p.b, 0);
}

TEST_F(ObjectDraw, NormalLinesWithoutNormalsDrawNothing)
{
    QuadObject q;
    q.Draw(KXD_DRAWOBJ_NORMAL_LINES);
    // The samples include the quad's interior, so this also shows that the mode does not draw the
    // surface itself. The tolerance is 0.
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 64; x += 4) ExpectNear(Pixel(x, y), 0, 0, 0, 0);
}

TEST_F(ObjectDraw, NormalLinesRunAlongTheNormals)
{
    QuadObject q;
    // Normals along x lie in the image plane, so the lines show at full length; along z they would
    // be seen end on.
    Float32 normals[4][3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    KXS_VTXARRAY_GL arrays[3] = {q.arrays[0], q.arrays[1],
                                 {KXD_VTXARRAYTYPE_GL_NRM, 3, KXD_DATATYPE_GL_FLOAT, 12, normals}};
    q.vdesc.pArray = arrays;
    q.vdesc.nArray = 3;
    q.vdesc.type |= KXD_VTXARRAYTYPE_GL_NRM;
    // A scaled palette: the cofactor matrix keeps the direction, the length is the setting.
    kxMakeScaleMatrix(&q.palette[0], 1.5f, 1.5f, 1.0f);
    // The length is a global setting that outlasts the draw, so it is put back to 1 right
    // afterwards for the tests that follow.
    kxSetNormalLineLength(0.25f);
    q.Draw(KXD_DRAWOBJ_NORMAL_LINES);
    kxSetNormalLineLength(1.0f);
    // From (-0.75, -0.75) to (-0.5, -0.75): eight pixels of row 8, in white.
    int lit = 0;
    // A y of -0.75 falls exactly on the border between rows 7 and 8, so a hit in either counts
    // once. Stopping at x = 32 leaves out the lines of the right-hand vertices.
    for (int x = 0; x < 32; ++x) lit += Pixel(x, 7).r == 255 || Pixel(x, 8).r == 255;
    EXPECT_GE(lit, 7);
    EXPECT_LE(lit, 9);
    EXPECT_EQ(Pixel(32, 32).r, 0);
}

TEST_F(ObjectDraw, CofactorMatrixIsNotDivided)
{
    KXS_MATRIX m, c;
    // The cofactors of a scale of 2, 3, 4 are 3 * 4 = 12, 2 * 4 = 8 and 2 * 3 = 6. Dividing by the
    // determinant 24 would give 0.5, 1/3 and 0.25: the same directions, other lengths.
    kxMakeScaleMatrix(&m, 2, 3, 4);
    kxCalcCofactorMatrix(&c, &m);
    EXPECT_FLOAT_EQ(c.m[0], 12.0f);
    EXPECT_FLOAT_EQ(c.m[5], 8.0f);
    EXPECT_FLOAT_EQ(c.m[10], 6.0f);
}

TEST_F(ObjectDraw, SkinnedImmediateMatchesTheEnvelopeCopy)
{
    // Draws the same pose in three ways: straight from the object, through a software-skinned
    // copy, and by calling the immediate routine directly. The images may differ by 2 per channel
    // for rounding.
    BentStrip b;
    kxDrawObject(&b.obj, b.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    const auto immediate = Image();
    // The right column moved up: its top edge is above the unmoved one.
    EXPECT_GT(Pixel(48, 48).b, 150);

    Clear(0, 0, 0);
    std::vector<unsigned char> memory(kxGetSetupObjectSize(&b.obj, 0));
    auto *work = reinterpret_cast<KXS_ENVELOPE_OBJECT *>(memory.data());
    // The block is sized by the query, so setup must report the same size for the same flags.
    // After it, the envelope step has to run before the draw, since that step is where the palette
    // goes in; the draw itself gets none.
    ASSERT_EQ(kxSetupObject(work, &b.obj, 0), static_cast<Sint32>(memory.size()));
    kxCalcSoftwareEnvelope(work, b.palette, 0);
    kxDrawEnvelopedObject(work, nullptr, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    EXPECT_LE(MaxDiff(immediate, Image()), 2);

    // The immediate draw on its own, as the draw loop calls it.
    Clear(0, 0, 0);
    // kxDrawObject is bypassed here, so the test itself provides the identity modelview and the
    // plain state that the routine draws under.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    kxSetPlainDrawState();
    kxDrawSkinnedMeshsetImmediate(&b.vptr, &b.pptr, b.palette, 0);
    EXPECT_LE(MaxDiff(immediate, Image()), 2);
}

TEST_F(ObjectDraw, ColourModesOnShaderEnvelopeTakeTheImmediatePath)
{
    BentStrip b;
    // The flag asks for shader skinning, but a colour mode is set as well. The raised column in
    // the debug colour shows that both the skinning and the colour mode took effect.
    kxDrawObject(&b.obj, b.palette, nullptr, KXD_SUBOBJTYPE_ALL, KXD_DRAWOBJ_COLOR_MESHSET,
                 KXD_DRAWOBJ2_SHADER_ENVELOPE);
    // Skinned on the processor: the right column is raised.
    ExpectNear(Pixel(48, 48), 0, 60, 165);
    ExpectNear(Pixel(4, 48), 0, 0, 0);
}

TEST_F(ObjectDraw, StripColourModeAlternatesStartingWithA)
{
    BentStrip b;
    KXS_DRAW_CONTEXT &ctx = *kxGetDrawContext();
    // A direct call does not go through the draw loop, so the test sets the context's indices
    // itself instead of relying on what an earlier draw left.
    ctx.meshset = 0;
    ctx.subobj = 0;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    kxSetPlainDrawState();
    glDisable(GL_BLEND);
    // Smooth shading would mix the two colours across each triangle; flat shading gives one exact
    // colour to compare. Blending is off for the same reason.
    glShadeModel(GL_FLAT);
    kxDrawSkinnedMeshsetImmediate(&b.vptr, &b.pptr, b.palette, KXD_DRAWOBJ_COLOR_STRIP);
    glShadeModel(GL_SMOOTH);
    Float32 a[3], c[3];
    // Fetches the expected pair instead of fixed numbers. Adding 0.5 before the cast rounds to the
    // nearest byte: 0.25 * 255 = 63.75 becomes 64.
    kxgl::StripColourPair(0, a, c);
    // Flat shading takes a triangle's last vertex: triangle 0 ends on
    // vertex 2 (colour A), triangle 1 on vertex 3 (colour B).
    ExpectNear(Pixel(16, 26), int(a[0] * 255 + 0.5f), int(a[1] * 255 + 0.5f), int(a[2] * 255 + 0.5f));
    ExpectNear(Pixel(16, 40), int(c[0] * 255 + 0.5f), int(c[1] * 255 + 0.5f), int(c[2] * 255 + 0.5f));
}

TEST_F(ObjectDraw, RightHandedCommonStripsDrawClockwise)
{
    KXS_VECTOR pos[3] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};  // clockwise
    Float32 col[3][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    KXS_VTXLIST_COMMON_DESC d = {};
    d.array[0] = {KXD_VTXARRAYTYPE_POS, 3, sizeof(KXS_VECTOR), pos};
    d.array[1] = {KXD_VTXARRAYTYPE_COL, 3, 16, col};
    Uint16 len[1] = {3};
    // Two indices per vertex, one for each array, so a strip of length 3 takes six entries.
    Uint16 idx[6] = {0, 0, 1, 1, 2, 2};
    KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R strip = {0, 2, 1, len, idx};
    KXS_VTXLISTPTR vptr = {KXD_VTXTYPE_COMMON_VTXDESC, &d};
    KXS_PRIMLISTPTR pptr = {KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R, &strip};
    kxSetPlainDrawState();
    // With OpenGL's default counter-clockwise front, this triangle would be culled. The lit pixel
    // shows that the front face is switched while the strip is drawn.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    kxDrawCommonMeshsetImmediate(&vptr, &pptr, nullptr, 0, 0);
    glDisable(GL_CULL_FACE);
    ExpectNear(Pixel(24, 24), 255, 255, 255);
    // The switch must be undone afterwards, or later culled draws would lose their front faces.
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CCW);
}

}  // namespace
