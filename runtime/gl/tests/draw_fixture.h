// draw_fixture.h - a 64x64 target under EGL with identity matrices, and a
// hand-built one-node object: a quad strip with positions and colours.
#pragma once

#include "egl_context.h"
#include "gl_state.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace kxgl_test {

// Draws small hand-made objects into a 64x64 offscreen target and reads the pixels back for
// comparison. DrawGl sets up the context, target, renderer caps and identity matrices in that
// order, since the later steps need a current context. QuadObject and BentStrip wire a whole
// object from their own members, and a test passes its object to the draw call, then checks the
// result through Pixel, Image or MaxDiff. Because those members point at one another, a copied
// object would still refer to the one it was copied from.
struct Rgba {
    int r, g, b, a;
};

class DrawGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT returns from this function alone, so a derived SetUp has to test
        // HasFatalFailure() before it uses the context.
        ASSERT_TRUE(context_.Create()) << context_.error();
        target_ = std::make_unique<Offscreen>(64);
        ASSERT_TRUE(target_->complete());
        const Sint32 size[2] = {64, 64};
        kxSetScreenSize(size);
        kxProbeRendererCaps();
        // With both matrices at identity, vertex positions are already clip coordinates: x = -0.5
        // lands at pixel 16 and x = 0.5 at pixel 48.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Clear(0, 0, 0);
    }

    // The target's GL names are deleted here, while context_ is still current.
    void TearDown() override { target_.reset(); }

    static void Clear(float r, float g, float b)
    {
        // glClear obeys the scissor box and the write masks, so whatever an earlier draw left in
        // them is reset first. The old values are not put back.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Counts y from the bottom, and widens the bytes to int so that a failed check prints numbers
    // and not characters.
    Rgba Pixel(int x, int y) const
    {
        std::uint8_t p[4];
        target_->Read(x, y, p);
        return {p[0], p[1], p[2], p[3]};
    }

    std::vector<std::uint8_t> Image() const
    {
        // 64 * 64 * 4 = 16384 bytes, bottom row first. The read takes the framebuffer bound at the
        // time, so the target has to be bound still.
        std::vector<std::uint8_t> out(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    // Gives the largest difference of a single byte, alpha included. The loop runs over a's
    // length, so b must be at least as long; two empty images give 0.
    static int MaxDiff(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
    {
        int d = 0;
        for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
        return d;
    }

    // Declared before target_, so it is destroyed after it and the target's destructor still has a
    // context.
    EglContext context_;
    std::unique_ptr<Offscreen> target_;
};

// Alpha is not compared. The default tolerance lets a channel be off by 2, so 200 accepts 198 to
// 202.
inline void ExpectNear(const Rgba &p, int r, int g, int b, int tol = 2)
{
    EXPECT_NEAR(p.r, r, tol);
    EXPECT_NEAR(p.g, g, tol);
    EXPECT_NEAR(p.b, b, tol);
}

// One node, one sub-object, meshsets over one 4-vertex strip list; the
// quad spans -0.5..0.5 in x and y.
struct QuadObject {
    struct Vertex {
        Float32 pos[3];
        Uint8 col[4];
    };
    Vertex v[4] = {{{-0.5f, -0.5f, 0}, {200, 100, 50, 255}},
                   {{0.5f, -0.5f, 0}, {200, 100, 50, 255}},
                   {{-0.5f, 0.5f, 0}, {200, 100, 50, 255}},
                   {{0.5f, 0.5f, 0}, {200, 100, 50, 255}}};
    KXS_VTXARRAY_GL arrays[2] = {};
    KXS_VTXLIST_GL_DESC vdesc = {};
    KXS_VTXLISTPTR vptr = {};
    // As a strip, these indices give two triangles, 0-1-2 and 1-2-3, that share the diagonal.
    Uint16 index[4] = {0, 1, 2, 3};
    Sint32 count[1] = {4};
    Uint16 *starts[1] = {index};
    KXS_PRIMLIST_GL_DESC pdesc = {};
    KXS_PRIMLISTPTR pptr = {};
    KXS_MATERIAL_STDSHADER_COLOR colour = {};
    KXS_MATERIAL_LOGIC logic = {};
    KXS_MATERIAL_STDSHADER_DESC desc = {};
    KXS_MATERIALPTR mat = {};
    KXS_MESHSET ms[2] = {};
    KXS_SUBOBJ sub = {};
    KXS_MATRIX palette[1];
    KXS_OBJECT obj = {};

    // meshsets may be 1 or 2, the size of ms. Both entries are zeroed and so name node, material
    // and lists by index 0, which makes a second meshset draw the same quad again.
    explicit QuadObject(Sint32 meshsets = 1)
    {
        // Both arrays are interleaved: they start at their field in vertex 0 and step by
        // sizeof(Vertex), 16 bytes.
        arrays[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, sizeof(Vertex), &v[0].pos};
        arrays[1] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, sizeof(Vertex), &v[0].col};
        vdesc.type = KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_COL;
        vdesc.nVtx = 4;
        vdesc.nArray = 2;
        vdesc.pArray = arrays;
        vptr = {KXD_VTXTYPE_GL_VERTEXDESC, &vdesc};
        pdesc = {KXD_PRIMMODE_GL_TRIANGLE_STRIP, count, KXD_DATATYPE_GL_UNSIGNED_SHORT, starts, 1, 8, index, 0};
        pptr = {KXD_PRIMTYPE_GL_PRIMITIVEDESC, &pdesc};
        for (int i = 0; i < 4; ++i) colour.diffuse[i] = colour.ambient[i] = 1.0f;
        colour.specular[3] = colour.emission[3] = 1.0f;
        colour.shininess = 10.0f;
        // Unlit and double-sided, so that neither the lights nor the winding of the strip decides
        // what is seen.
        desc.flag = KXD_MATFLAG_DISABLE_LIGHTING | KXD_MATFLAG_DOUBLESIDE;
        desc.pColor = &colour;
        desc.pLogic = &logic;
        mat = {KXD_MATTYPE_GL_STDSHADERDESC, &desc};
        for (auto &m : ms) m = KXS_MESHSET{};
        sub = {KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_RIGID, meshsets, ms, 0, nullptr};
        // palette has no initialiser, so this call is what gives it a value.
        kxMakeUnitMatrix(&palette[0]);
        obj.n_mat = 1;
        obj.matptr_list = &mat;
        obj.n_vtxlist = 1;
        obj.vtxlistptr_list = &vptr;
        obj.n_primlist = 1;
        obj.primlistptr_list = &pptr;
        obj.n_node = 1;
        obj.n_mtxpal = 1;
        obj.n_subobj = 1;
        obj.subobj_list = &sub;
        obj.version = 3;
    }

    // The arguments change places on the way: kxDrawObject takes the node flags and the mask
    // before f0 and f2. The default node flags are null.
    void Draw(Uint32 f0 = 0, Uint32 f2 = 0, const Uint32 *flags = nullptr, Uint32 mask = KXD_SUBOBJTYPE_ALL)
    {
        kxDrawObject(&obj, palette, flags, mask, f0, f2);
    }
};

// A strip of six vertices in three columns: left on bone 0, middle half
// and half, right on bone 1; bone 1 moves up by 0.25.
struct BentStrip {
    // One weight byte serves two indices: it is the share of the first, and the second gets the
    // rest. pad brings the colour to offset 16 and the vertex to 20 bytes.
    struct Vertex {
        Float32 pos[3];
        Uint8 wgt[1];
        Uint8 idx[2];
        Uint8 pad;
        Uint8 col[4];
    };
    Vertex v[6] = {{{-0.6f, -0.3f, 0}, {255}, {0, 1}, 0, {255, 0, 0, 255}},
                   {{-0.6f, 0.3f, 0}, {255}, {0, 1}, 0, {255, 0, 0, 255}},
                   {{0.0f, -0.3f, 0}, {128}, {0, 1}, 0, {0, 255, 0, 255}},
                   {{0.0f, 0.3f, 0}, {128}, {0, 1}, 0, {0, 255, 0, 255}},
                   {{0.6f, -0.3f, 0}, {0}, {0, 1}, 0, {0, 0, 255, 255}},
                   {{0.6f, 0.3f, 0}, {0}, {0, 1}, 0, {0, 0, 255, 255}}};
    KXS_VTXARRAY_GL arrays[4] = {};
    // The vertex indices select an entry here, and that entry selects the matrix in palette.
    Uint16 pal[2] = {0, 1};
    KXS_VTXLIST_GL_DESC vdesc = {};
    KXS_VTXLISTPTR vptr = {};
    Uint16 index[6] = {0, 1, 2, 3, 4, 5};
    Sint32 count[1] = {6};
    Uint16 *starts[1] = {index};
    KXS_PRIMLIST_GL_DESC pdesc = {};
    KXS_PRIMLISTPTR pptr = {};
    KXS_MATERIAL_STDSHADER_COLOR colour = {};
    KXS_MATERIAL_LOGIC logic = {};
    KXS_MATERIAL_STDSHADER_DESC desc = {};
    KXS_MATERIALPTR mat = {};
    KXS_MESHSET ms = {};
    KXS_SUBOBJ sub = {};
    KXS_MATRIX palette[2];
    KXS_OBJECT obj = {};

    BentStrip()
    {
        const Sint32 s = sizeof(Vertex);
        arrays[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, s, &v[0].pos};
        arrays[1] = {KXD_VTXARRAYTYPE_GL_WGT, 1, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &v[0].wgt};
        arrays[2] = {KXD_VTXARRAYTYPE_GL_MTXIDX, 2, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &v[0].idx};
        arrays[3] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &v[0].col};
        // The type bits have to name the same kinds as the entries of arrays, and nArray their
        // number.
        vdesc.type = KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_WGT | KXD_VTXARRAYTYPE_GL_MTXIDX |
                     KXD_VTXARRAYTYPE_GL_COL;
        vdesc.nVtx = 6;
        vdesc.nArray = 4;
        vdesc.pArray = arrays;
        vdesc.nMtx = 2;
        vdesc.pMtx = pal;
        vptr = {KXD_VTXTYPE_GL_VERTEXDESC, &vdesc};
        pdesc = {KXD_PRIMMODE_GL_TRIANGLE_STRIP, count, KXD_DATATYPE_GL_UNSIGNED_SHORT, starts, 1, 12, index, 0};
        pptr = {KXD_PRIMTYPE_GL_PRIMITIVEDESC, &pdesc};
        for (int i = 0; i < 4; ++i) colour.diffuse[i] = colour.ambient[i] = 1.0f;
        desc.flag = KXD_MATFLAG_DISABLE_LIGHTING | KXD_MATFLAG_DOUBLESIDE;
        desc.pColor = &colour;
        desc.pLogic = &logic;
        mat = {KXD_MATTYPE_GL_STDSHADERDESC, &desc};
        sub = {KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_PLIABLE, 1, &ms, 0, nullptr};
        kxMakeUnitMatrix(&palette[0]);
        // The right column moves from -0.3..0.3 to -0.05..0.55. The middle one has 128/255 on bone
        // 0, so it rises by 127/255 * 0.25, about 0.12.
        kxMakeTranslateMatrix(&palette[1], 0.0f, 0.25f, 0.0f);
        obj.n_mat = 1;
        obj.matptr_list = &mat;
        obj.n_vtxlist = 1;
        obj.vtxlistptr_list = &vptr;
        obj.n_primlist = 1;
        obj.primlistptr_list = &pptr;
        obj.n_node = 1;
        // The palette has two matrices though the object has a single node, so the two counts must
        // not be taken for one another.
        obj.n_mtxpal = 2;
        obj.n_subobj = 1;
        obj.subobj_list = &sub;
        obj.version = 3;
    }
};

}  // namespace kxgl_test
