// The viewer scene under test: hand-built quad objects, motions, a played
// tick, and a scene over the EGL fixture with shaders off unless a test
// turns them on.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "viewer/scene.h"
#include "viewer/std_shader_source.h"
#include "viewer_gl_fixture.h"

namespace kxview_test {

using namespace kxview;

// One rigid opaque quad of half size `half` in the XY plane around the
// centre, in vertex colour, on `nodes` nodes (node 0 carries it).
struct QuadObject {
    std::vector<KXS_NODE> nodes;
    float pos[4][3];
    Uint8 col[4][4];
    KXS_VTXARRAY_GL arrays[2];
    KXS_VTXLIST_GL_DESC desc;
    KXS_VTXLISTPTR vp;
    Uint16 index[4] = {0, 1, 2, 3};
    Sint32 count[1] = {4};
    Uint16* first[1] = {index};
    KXS_PRIMLIST_GL_DESC prim;
    KXS_PRIMLISTPTR pp;
    KXS_MATERIAL_GL_COLOR color = {0, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0};
    KXS_MATERIAL_GL_DESC material;
    KXS_MATERIALPTR mp;
    KXS_MESHSET ms{};
    KXS_SUBOBJ so;
    KXS_OBJECT obj{};

    QuadObject(int nodeCount, const float c[3], float half, const Uint8 rgba[4])
        : nodes(size_t(nodeCount))
    {
        for (int i = 0; i < nodeCount; ++i) {
            KXS_NODE& n = nodes[size_t(i)];
            n = KXS_NODE{};
            n.type = KXD_NODETYPE_UNIT_INIT_MATRIX;
            n.matrix = Sint16(i == 0 ? 0 : -1);
            n.parent = Sint16(i - 1);
            n.child = Sint16(i + 1 < nodeCount ? i + 1 : -1);
            n.sibling = -1;
            n.scl[0] = n.scl[1] = n.scl[2] = 1;
            for (int k = 0; k < 16; k += 5) n.invinit_mtx[k] = 1;
        }
        const float corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int v = 0; v < 4; ++v) {
            pos[v][0] = c[0] + half * corner[v][0];
            pos[v][1] = c[1] + half * corner[v][1];
            pos[v][2] = c[2];
            std::memcpy(col[v], rgba, 4);
        }
        arrays[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, pos};
        arrays[1] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, 4, col};
        desc = {KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_COL, 4, 2, arrays, int(sizeof pos + sizeof col), pos, 0,
                nullptr, 0};
        vp = {KXD_VTXTYPE_GL_VERTEXDESC, &desc};
        prim = {KXD_PRIMMODE_GL_TRIANGLE_STRIP, count, KXD_DATATYPE_GL_UNSIGNED_SHORT, first, 1, 8, index, 0};
        pp = {KXD_PRIMTYPE_GL_PRIMITIVEDESC, &prim};
        material = {KXD_MATFLAG_DOUBLESIDE | KXD_MATFLAG_DISABLE_LIGHTING, 0, &color, nullptr, nullptr, 0, nullptr};
        mp = {KXD_MATTYPE_GL_FIXEDDESC, &material};
        ms.radius = half;
        so = {KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_RIGID, 1, &ms, 0, nullptr};
        for (int i = 0; i < 3; ++i) obj.center[i] = c[i];
        obj.radius = half * 1.5f;
        obj.n_mat = 1;
        obj.matptr_list = &mp;
        obj.n_vtxlist = 1;
        obj.vtxlistptr_list = &vp;
        obj.n_primlist = 1;
        obj.primlistptr_list = &pp;
        obj.n_node = nodeCount;
        obj.maxnodedepth = nodeCount;
        obj.nodelist = nodes.data();
        obj.n_mtxpal = 1;
        obj.n_subobj = 1;
        obj.subobj_list = &so;
        obj.type = KXD_OBJTYPE_OPAQUE | KXD_OBJTYPE_RIGID;
    }
    QuadObject(const QuadObject&) = delete;
};

inline KXS_MOTION Motion(float start, float end, Uint32 type = 0x1, float rate = 30)
{
    KXS_MOTION m{};
    m.type = type;
    m.start_frame = start;
    m.end_frame = end;
    m.framerate = rate;
    return m;
}

inline uint32_t g_tick = 1000;
inline uint32_t PlayedTick() { return g_tick; }

inline const float kOrigin[3] = {0, 0, 0};
inline const Uint8 kRed[4] = {255, 0, 0, 255};

class Scene : public ViewerGl {
protected:
    void SetUp() override
    {
        ViewerGl::SetUp();
        scene_ = std::make_unique<CViewerScene>();
        scene_->forceDisableShader = 1;
        scene_->stdCamera.aspect = 1;
        scene_->tick = PlayedTick;
        g_tick = 1000;
        scene_->InitRenderer(64, 64);
    }
    void TearDown() override
    {
        scene_->Release();
        scene_->ReleaseRenderer();
        scene_.reset();
        objects_.clear();
        ViewerGl::TearDown();
    }
    // Object entries made by hand, one per object.
    void UseObjects(std::initializer_list<const KXS_OBJECT*> objects)
    {
        CViewerScene& s = *scene_;
        s.objectEntries = new ViewerObjectEntry[objects.size()];
        s.objectEntryCount = int(objects.size());
        int i = 0;
        for (const KXS_OBJECT* o : objects) s.objectEntries[i++].object = o;
    }
    void Frame()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene_->DrawFrame();
    }
    bool Printed(const std::string& text) const
    {
        for (int i = 0; i < scene_->report.texts; ++i)
            if (text == scene_->report.text[i]) return true;
        return false;
    }
    Sint32 Compiled()
    {
        Sint32 capacity, registered, compiled;
        kxGetStdShaderCounts(&capacity, &registered, &compiled);
        return compiled;
    }
    // Objects live until the scene has let them go.
    const QuadObject& Quad(int nodes, const float c[3], float half, const Uint8 rgba[4])
    {
        objects_.push_back(std::make_unique<QuadObject>(nodes, c, half, rgba));
        return *objects_.back();
    }
    std::vector<std::unique_ptr<QuadObject>> objects_;
    std::unique_ptr<CViewerScene> scene_;
};

}  // namespace kxview_test
