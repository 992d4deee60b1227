// The frame's draw paths through the OpenGL renderer, checked by pixels:
// a skinned object by processor and by shader skinning, bones and node
// crosses, bounding spheres, and the screen texts with the statistics.
#include <epoxy/gl.h>

#include <cstring>
#include <algorithm>

#include "scene_fixture.h"

namespace kxview_test {
namespace {

// A strip of three columns on two nodes: the left column on node 0, the
// middle half and half, the right on node 1, which sits `lift` above node 0.
// Red, green and blue columns.
struct BentObject {
    KXS_NODE nodes[2];
    struct Vertex {
        Float32 pos[3];
        Uint8 wgt[1];
        Uint8 idx[2];
        Uint8 pad;
        Uint8 col[4];
    } v[6] = {{{-1.2f, -0.6f, 0}, {255}, {0, 1}, 0, {255, 0, 0, 255}}, {{-1.2f, 0.6f, 0}, {255}, {0, 1}, 0, {255, 0, 0, 255}},
              {{0, -0.6f, 0}, {128}, {0, 1}, 0, {0, 255, 0, 255}},     {{0, 0.6f, 0}, {128}, {0, 1}, 0, {0, 255, 0, 255}},
              {{1.2f, -0.6f, 0}, {0}, {0, 1}, 0, {0, 0, 255, 255}},    {{1.2f, 0.6f, 0}, {0}, {0, 1}, 0, {0, 0, 255, 255}}};
    KXS_VTXARRAY_GL arrays[4];
    Uint16 pal[2] = {0, 1};
    KXS_VTXLIST_GL_DESC desc{};
    KXS_VTXLISTPTR vp;
    Uint16 index[6] = {0, 1, 2, 3, 4, 5};
    Sint32 count[1] = {6};
    Uint16* first[1] = {index};
    KXS_PRIMLIST_GL_DESC prim;
    KXS_PRIMLISTPTR pp;
    KXS_MATERIAL_GL_COLOR color = {0, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0};
    KXS_MATERIAL_GL_DESC material;
    KXS_MATERIALPTR mp;
    KXS_MESHSET ms{};
    KXS_SUBOBJ so;
    KXS_OBJECT obj{};

    explicit BentObject(float lift)
    {
        for (int i = 0; i < 2; ++i) {
            KXS_NODE& n = nodes[i];
            n = KXS_NODE{};
            n.type = KXD_NODETYPE_UNIT_INIT_MATRIX;
            n.matrix = Sint16(i);
            n.parent = Sint16(i - 1);
            n.child = Sint16(i == 0 ? 1 : -1);
            n.sibling = -1;
            n.scl[0] = n.scl[1] = n.scl[2] = 1;
            for (int k = 0; k < 16; k += 5) n.invinit_mtx[k] = 1;
        }
        nodes[1].type = 0;
        nodes[1].trn[1] = lift;
        const Sint32 s = sizeof(Vertex);
        arrays[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, s, &v[0].pos};
        arrays[1] = {KXD_VTXARRAYTYPE_GL_WGT, 1, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &v[0].wgt};
        arrays[2] = {KXD_VTXARRAYTYPE_GL_MTXIDX, 2, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &v[0].idx};
        arrays[3] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &v[0].col};
        desc.type = KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_WGT | KXD_VTXARRAYTYPE_GL_MTXIDX | KXD_VTXARRAYTYPE_GL_COL;
        desc.nVtx = 6;
        desc.nArray = 4;
        desc.pArray = arrays;
        desc.nMtx = 2;
        desc.pMtx = pal;
        vp = {KXD_VTXTYPE_GL_VERTEXDESC, &desc};
        prim = {KXD_PRIMMODE_GL_TRIANGLE_STRIP, count, KXD_DATATYPE_GL_UNSIGNED_SHORT, first, 1, 12, index, 0};
        pp = {KXD_PRIMTYPE_GL_PRIMITIVEDESC, &prim};
        material = {KXD_MATFLAG_DOUBLESIDE | KXD_MATFLAG_DISABLE_LIGHTING, 0, &color, nullptr, nullptr, 0, nullptr};
        mp = {KXD_MATTYPE_GL_FIXEDDESC, &material};
        ms.radius = 2.0f;
        ms.matrix = -1;
        so = {KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_PLIABLE, 1, &ms, 0, nullptr};
        obj.radius = 2.0f;
        obj.n_mat = 1;
        obj.matptr_list = &mp;
        obj.n_vtxlist = 1;
        obj.vtxlistptr_list = &vp;
        obj.n_primlist = 1;
        obj.primlistptr_list = &pp;
        obj.n_node = 2;
        obj.maxnodedepth = 2;
        obj.nodelist = nodes;
        obj.n_mtxpal = 2;
        obj.n_subobj = 1;
        obj.subobj_list = &so;
        obj.type = KXD_OBJTYPE_OPAQUE | KXD_OBJTYPE_PLIABLE;
        obj.version = 3;
    }
    BentObject(const BentObject&) = delete;
};

using Picture = std::vector<uint8_t>;

class FrameDraw : public Scene {
protected:
    // Objects outlive the scene's release in TearDown.
    BentObject& Bent(float lift)
    {
        bents_.push_back(std::make_unique<BentObject>(lift));
        return *bents_.back();
    }
    std::vector<std::unique_ptr<BentObject>> bents_;

    // Every pixel of the 64x64 target after one frame.
    Picture Shot()
    {
        Frame();
        Picture all(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        return all;
    }
    static int MaxDiff(const Picture& a, const Picture& b)
    {
        int d = 0;
        for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
        return d;
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) (y from the bottom) with
    // a channel above `floor`.
    static int Lit(const Picture& p, int x0, int y0, int x1, int y1, int size = 64, int floor = 0)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* q = &p[size_t(4 * (y * size + x))];
                n += std::max({q[0], q[1], q[2]}) > floor;
            }
        return n;
    }
    // The topmost lit row of column x below the text row, -1 when none.
    static int Top(const Picture& p, int x)
    {
        for (int y = 47; y >= 0; --y)
            if (Lit(p, x, y, x + 1, y + 1)) return y;
        return -1;
    }
};

TEST_F(FrameDraw, SkinnedObjectIsTheSameByProcessorAndByShader)
{
    const BentObject &straight = Bent(0.0f), &bent = Bent(1.5f);
    CViewerScene& s = *scene_;
    UseObjects({&straight.obj});
    ASSERT_EQ(s.Build(1), 0);
    const Picture flat = Shot();
    ASSERT_GT(Lit(flat, 0, 0, 64, 64), 200);
    s.Release();

    UseObjects({&bent.obj});
    ASSERT_EQ(s.Build(1), 0);
    const Picture processor = Shot();
    // The right end rose with its node; the left end stayed.
    int left = 64, right = -1;
    for (int x = 0; x < 64; ++x)
        if (Lit(flat, x, 0, x + 1, 48)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_LT(left + 8, right);
    EXPECT_GT(Top(processor, right - 1), Top(flat, right - 1) + 3);
    EXPECT_NEAR(Top(processor, left + 1), Top(flat, left + 1), 1);
    s.Release();

    s.forceDisableShader = 0;
    s.shaderEnvelope = 1;
    UseObjects({&bent.obj});
    ASSERT_EQ(s.Build(1), 0);
    const Picture shader = Shot();
    EXPECT_TRUE(s.report.drawFlags[1] & KXD_DRAWOBJ2_SHADER_ENVELOPE);
    EXPECT_LE(MaxDiff(shader, processor), 2 * 3) << "one pixel step along the strip's edges at most";
    EXPECT_GT(Lit(shader, 0, 0, 64, 64), 200);
}

TEST_F(FrameDraw, BonesCrossesAndSpheresWithoutTheObject)
{
    const BentObject& bent = Bent(1.5f);
    CViewerScene& s = *scene_;
    UseObjects({&bent.obj});
    ASSERT_EQ(s.Build(1), 0);
    s.drawType = 7;  // overlays only
    const Picture none = Shot();
    // The frame's texts stay in the top row of cells.
    EXPECT_EQ(Lit(none, 0, 0, 64, 48), 0);

    struct Case {
        const char* name;
        int CViewerScene::*on;
        int x0, y0, x1, y1;  // where the overlay must show
        int floor;           // and how bright: lit bones are bright green
    } cases[] = {
        // Node 0 at the centre, node 1 above it: one bone up the middle.
        {"bones", &CViewerScene::drawNodeAll, 28, 33, 36, 40, 150},
        {"crosses", &CViewerScene::drawNodeST, 24, 28, 40, 36, 150},
        // The object sphere (radius 2 around the origin) rings the picture,
        // white at 0.3 alpha.
        {"object sphere", &CViewerScene::objCS, 0, 0, 64, 48, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.*c.on = 1;
        const Picture p = Shot();
        s.*c.on = 0;
        EXPECT_GT(Lit(p, c.x0, c.y0, c.x1, c.y1, 64, c.floor), 3);
        if (c.on == &CViewerScene::objCS) {
            EXPECT_EQ(Lit(p, 37, 20, 43, 26), 0) << "a ring, not a disc";
        }
    }
    EXPECT_EQ(Lit(Shot(), 0, 0, 64, 48), 0) << "each overlay goes with its switch";
}

TEST_F(FrameDraw, StatisticsRowsAreDrawnAsGlyphs)
{
    // A target tall enough for the rows of 16-pixel cells down to row 16.
    const int size = 288;
    kxgl_test::Offscreen big(size);
    ASSERT_TRUE(big.complete());
    glViewport(0, 0, size, size);
    const Sint32 screen[2] = {size, size};
    kxSetScreenSize(screen);

    const BentObject& bent = Bent(0.0f);
    CViewerScene& s = *scene_;
    UseObjects({&bent.obj});
    ASSERT_EQ(s.Build(1), 0);
    s.drawType = 7;
    auto shot = [&] {
        Frame();
        Picture all(size_t(size * size * 4));
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        return all;
    };
    // Cell row r spans y = size - 16 (r + 1) .. size - 16 r from the bottom.
    auto row = [&](const Picture& p, int r, int column0, int column1) {
        return Lit(p, 16 * column0, size - 16 * (r + 1), 16 * column1, size - 16 * r, size);
    };
    const Picture plain = shot();
    EXPECT_GT(row(plain, 0, 0, 4), 10);  // the frame rate
    for (int r = 7; r <= 16; ++r) EXPECT_EQ(row(plain, r, 0, 18), 0) << r;

    s.measure = 1;
    const Picture measured = shot();
    EXPECT_TRUE(s.report.texts > 10);
    // "          Static / Draw" starts ten blanks in, at column 13.
    EXPECT_EQ(row(measured, 7, 3, 13), 0);
    EXPECT_GT(row(measured, 7, 13, 18), 10);
    // "Object         1 /      1" ... one row each, from column 3.
    for (int r = 8; r <= 16; ++r) {
        EXPECT_EQ(row(measured, r, 0, 3), 0) << r;
        EXPECT_GT(row(measured, r, 3, 9), 10) << r;
    }
    // The glyphs are the grey print colour.
    bool grey = false;
    for (size_t i = 0; i < measured.size(); i += 4)
        grey |= measured[i] > 100 && measured[i] == measured[i + 1] && measured[i] == measured[i + 2];
    EXPECT_TRUE(grey);
}

}  // namespace
}  // namespace kxview_test
