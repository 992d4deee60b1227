// Objects over common vertex and strip lists (position records, weighted
// position records and colours, one index per array), drawn through the
// object draws and checked by pixels.
#include "draw_fixture.h"

#include <cstring>

namespace {

using kxgl_test::DrawGl;
using kxgl_test::ExpectNear;

using CommonDraw = DrawGl;

// A 3x2 strip from x = -0.6 to 0.6, y = -0.3 to 0.3, in one colour. Rigid:
// plain positions. Weighted: the left column on palette entry 0, the middle
// half and half, the right column on entry 1, which moves up by 0.25.
struct CommonStrip {
    KXS_VECTOR pos[6] = {{-0.6f, -0.3f, 0}, {-0.6f, 0.3f, 0}, {0, -0.3f, 0},
                         {0, 0.3f, 0},      {0.6f, -0.3f, 0}, {0.6f, 0.3f, 0}};
    KXS_COMMON_PW2 weighted[6] = {};
    Float32 colour[1][4] = {{0.8f, 0.4f, 0.2f, 1.0f}};
    KXS_VTXLIST_COMMON_DESC vdesc = {};
    KXS_VTXLISTPTR vptr = {};
    Uint16 length[1] = {6};
    // Position index, colour index; the strip winds clockwise.
    Uint16 index[12] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R strip = {0x3, 2, 1, length, index};
    KXS_PRIMLISTPTR pptr = {KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R, &strip};
    KXS_MATERIAL_STDSHADER_COLOR matColour = {};
    KXS_MATERIAL_LOGIC logic = {};
    KXS_MATERIAL_STDSHADER_DESC desc = {};
    KXS_MATERIALPTR mat = {};
    KXS_MESHSET ms = {};
    KXS_SUBOBJ sub = {};
    KXS_MATRIX palette[2];
    KXS_OBJECT obj = {};

    explicit CommonStrip(bool weightedPositions)
    {
        for (int v = 0; v < 6; ++v) {
            weighted[v].pos = pos[v];
            weighted[v].idx0 = 0;
            weighted[v].idx1 = 1;
            weighted[v].weight = v < 2 ? 1.0f : v < 4 ? 0.5f : 0.0f;
        }
        if (weightedPositions)
            vdesc.array[0] = {KXD_VTXARRAYTYPE_POS | KXD_VTXARRAYTYPE_WGT2, 6, sizeof(KXS_COMMON_PW2), weighted};
        else
            vdesc.array[0] = {KXD_VTXARRAYTYPE_POS, 6, sizeof(KXS_VECTOR), pos};
        vdesc.array[1] = {KXD_VTXARRAYTYPE_COL, 1, 16, colour};
        vptr = {KXD_VTXTYPE_COMMON_VTXDESC, &vdesc};
        for (int i = 0; i < 4; ++i) matColour.diffuse[i] = matColour.ambient[i] = 1.0f;
        desc.flag = KXD_MATFLAG_DISABLE_LIGHTING;
        desc.pColor = &matColour;
        desc.pLogic = &logic;
        mat = {KXD_MATTYPE_GL_STDSHADERDESC, &desc};
        const Uint32 kind = weightedPositions ? KXD_SUBOBJTYPE_PLIABLE : KXD_SUBOBJTYPE_RIGID;
        sub = {KXD_SUBOBJTYPE_OPAQUE | kind, 1, &ms, 0, nullptr};
        kxMakeUnitMatrix(&palette[0]);
        kxMakeTranslateMatrix(&palette[1], 0.0f, 0.25f, 0.0f);
        obj.n_mat = 1;
        obj.matptr_list = &mat;
        obj.n_vtxlist = 1;
        obj.vtxlistptr_list = &vptr;
        obj.n_primlist = 1;
        obj.primlistptr_list = &pptr;
        obj.n_node = 1;
        obj.n_mtxpal = 2;
        obj.n_subobj = 1;
        obj.subobj_list = &sub;
        obj.version = 3;
    }
};

// Columns of the 64x64 target: x = -0.6 .. 0.6 is 13 .. 51.
constexpr int kLeft = 16, kRight = 48;
// Rows: y = 0.3 is 41.6, y = 0.55 is 49.6.
constexpr int kAboveStrip = 45;

TEST_F(CommonDraw, RigidCommonListsDrawTheirColourThroughEveryObjectDraw)
{
    CommonStrip s(false);
    struct Case {
        const char *name;
        Uint32 f0;
        int r, g, b;
    } cases[] = {{"vertex colour", 0, 204, 102, 51}, {"meshset colour", KXD_DRAWOBJ_COLOR_MESHSET, 0, 60, 165}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0, 0, 0);
        kxDrawObject(&s.obj, s.palette, nullptr, KXD_SUBOBJTYPE_ALL, c.f0, 0);
        ExpectNear(Pixel(32, 32), c.r, c.g, c.b);
        ExpectNear(Pixel(kLeft, 32), c.r, c.g, c.b);
        ExpectNear(Pixel(32, kAboveStrip), 0, 0, 0);
        Clear(0, 0, 0);
        kxDrawSimpleObject(&s.obj, nullptr, nullptr, KXD_SUBOBJTYPE_ALL, c.f0, 0);
        ExpectNear(Pixel(32, 32), c.r, c.g, c.b);
    }
    // A hidden node and the pliable mask leave it out.
    const Uint32 hidden[1] = {0x1};
    Clear(0, 0, 0);
    kxDrawObject(&s.obj, s.palette, hidden, KXD_SUBOBJTYPE_ALL, 0, 0);
    kxDrawObject(&s.obj, s.palette, nullptr, KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_PLIABLE, 0, 0);
    ExpectNear(Pixel(32, 32), 0, 0, 0);
}

TEST_F(CommonDraw, WeightedCommonListsAreSkinnedByThePalette)
{
    CommonStrip s(true);
    kxDrawObject(&s.obj, s.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    const auto skinned = Image();
    // The right column moved up, the left stayed.
    ExpectNear(Pixel(kRight, kAboveStrip), 204, 102, 51);
    ExpectNear(Pixel(kLeft, kAboveStrip), 0, 0, 0);
    ExpectNear(Pixel(kLeft, 24), 204, 102, 51);

    // The enveloped draw of the work copy skins it the same way with the
    // palette of the last skinning; before any skinning it draws nothing.
    std::vector<unsigned char> memory(static_cast<size_t>(kxGetSetupObjectSize(&s.obj, 0)));
    auto *work = reinterpret_cast<KXS_ENVELOPE_OBJECT *>(memory.data());
    ASSERT_EQ(kxSetupObject(work, &s.obj, 0), static_cast<Sint32>(memory.size()));
    Clear(0, 0, 0);
    kxDrawEnvelopedObject(work, nullptr, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    ExpectNear(Pixel(32, 32), 0, 0, 0);
    kxCalcSoftwareEnvelope(work, s.palette, 0);
    kxDrawEnvelopedObject(work, nullptr, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    EXPECT_LE(MaxDiff(Image(), skinned), 2);

    // The model-view matrix given to the enveloped draw is back in place
    // after a common list.
    KXS_MATRIX shift, now;
    kxMakeTranslateMatrix(&shift, 0.5f, 0.0f, 0.0f);
    kxDrawEnvelopedObject(work, &shift, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, now.m);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(now.m[k], shift.m[k]) << k;
    kxReleaseSetupObject(work);
}

TEST_F(CommonDraw, NormalLinesOfCommonListsAndNoTangentLines)
{
    CommonStrip s(false);
    KXS_COMMON_PN pn[6];
    for (int v = 0; v < 6; ++v) pn[v] = {s.pos[v], {0, 1, 0}};
    s.vdesc.array[0] = {KXD_VTXARRAYTYPE_POS | KXD_VTXARRAYTYPE_NRM, 6, sizeof(KXS_COMMON_PN), pn};
    kxSetNormalLineLength(0.5f);
    kxDrawObject(&s.obj, s.palette, nullptr, KXD_SUBOBJTYPE_ALL, KXD_DRAWOBJ_TANGENT_LINES, 0);
    ExpectNear(Pixel(kLeft, kAboveStrip), 0, 0, 0);
    // Lines run up half a unit from each top vertex: x = -0.6 is column 12.8.
    kxDrawObject(&s.obj, s.palette, nullptr, KXD_SUBOBJTYPE_ALL, KXD_DRAWOBJ_NORMAL_LINES, 0);
    int lit = 0;
    for (int x = 11; x <= 14; ++x) lit += Pixel(x, kAboveStrip).r + Pixel(x, kAboveStrip).g + Pixel(x, kAboveStrip).b > 0;
    EXPECT_GT(lit, 0);
    kxSetNormalLineLength(1.0f);
}

TEST_F(CommonDraw, IndexGroupsShorterThanTheArrayListReadOnlyTheirOwnIndices)
{
    // One index a vertex: the colour array is not read through it.
    CommonStrip s(false);
    Uint16 positions[6] = {0, 1, 2, 3, 4, 5};
    s.strip = {0x1, 1, 1, s.length, positions};
    kxDrawObject(&s.obj, s.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    const auto centre = Pixel(32, 32);
    EXPECT_GT(centre.r + centre.g + centre.b, 0);
    ExpectNear(Pixel(32, kAboveStrip), 0, 0, 0);
}

}  // namespace
