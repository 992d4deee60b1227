// The two arrow objects that show parallel lights: the standard light's
// (from the origin along +Y, 15 long) and the data lights' (along -Z, about
// 1 long). Each is two crossed flat arrows, unlit, in one rigid sub-object.
#include <epoxy/gl.h>

#include "viewer/scene.h"

namespace kxview {
namespace {

struct ArrowObject {
    float pos[14][3];
    KXS_VTXARRAY_GL array;
    KXS_VTXLIST_GL_DESC desc;
    KXS_VTXLISTPTR vtxPtr;
    Uint16 index[14];
    Sint32 count[4];
    Uint16* first[4];
    KXS_PRIMLIST_GL_DESC prim;
    KXS_PRIMLISTPTR primPtr;
    KXS_MATERIAL_GL_COLOR color;
    KXS_MATERIAL_GL_DESC material;
    KXS_MATERIALPTR matPtr;
    KXS_MESHSET meshset;
    KXS_SUBOBJ subobj;
    KXS_NODE node;
    KXS_OBJECT object;
};

// Shaft half width w to `shaft`, head half width h to `tip`, along the axis
// `along` (1 for Y, 2 for Z) with sign s; the flat arrows lie across axes a
// and b.
void Build(ArrowObject& o, int along, float s, float w, float shaft, float h, float tip, const float center[3],
           float radius)
{
    const int across[2] = {0, along == 1 ? 2 : 1};
    int v = 0;
    for (int plane = 0; plane < 2; ++plane) {
        const int a = across[plane];
        auto put = [&](float side, float length) {
            float* p = o.pos[v++];
            p[0] = p[1] = p[2] = 0;
            p[a] = side;
            p[along] = s * length;
        };
        put(-w, 0), put(w, 0), put(-w, shaft), put(w, shaft);
        put(-h, shaft), put(h, shaft), put(0, tip);
    }
    for (int i = 0; i < 14; ++i) o.index[i] = Uint16(i);
    const int lengths[4] = {4, 3, 4, 3};
    for (int i = 0, at = 0; i < 4; at += lengths[i], ++i) {
        o.count[i] = lengths[i];
        o.first[i] = &o.index[at];
    }
    o.array = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, o.pos};
    o.desc = {KXD_VTXARRAYTYPE_GL_POS, 14, 1, &o.array, int(sizeof o.pos), o.pos, 0, nullptr, 0};
    o.vtxPtr = {KXD_VTXTYPE_GL_VERTEXDESC, &o.desc};
    o.prim = {KXD_PRIMMODE_GL_TRIANGLE_STRIP, o.count, KXD_DATATYPE_GL_UNSIGNED_SHORT, o.first, 4,
              int(sizeof o.index), o.index, 0};
    o.primPtr = {KXD_PRIMTYPE_GL_PRIMITIVEDESC, &o.prim};
    o.color = {0, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0};
    o.material = {KXD_MATFLAG_DOUBLESIDE | KXD_MATFLAG_DISABLE_LIGHTING, 0, &o.color, nullptr, nullptr, 0, nullptr};
    o.matPtr = {KXD_MATTYPE_GL_FIXEDDESC, &o.material};
    o.meshset = KXS_MESHSET{};
    for (int i = 0; i < 3; ++i) o.meshset.center[i] = center[i];
    o.meshset.radius = radius;
    o.meshset.node = 0;
    o.meshset.matrix = 0;
    o.meshset.material = 0;
    o.meshset.vtxList = 0;
    o.meshset.primList = 0;
    o.subobj = {KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_RIGID, 1, &o.meshset, 0, nullptr};
    o.node = KXS_NODE{};
    o.node.type = KXD_NODETYPE_UNIT_TRANSLATION | KXD_NODETYPE_UNIT_ROTATION | KXD_NODETYPE_UNIT_SCALING |
                  KXD_NODETYPE_UNIT_INIT_MATRIX;
    o.node.matrix = 0;
    o.node.parent = o.node.child = o.node.sibling = -1;
    o.node.scl[0] = o.node.scl[1] = o.node.scl[2] = 1;
    for (int i = 0; i < 16; i += 5) o.node.invinit_mtx[i] = 1;
    for (int i = 0; i < 3; ++i) o.node.center[i] = center[i];
    o.node.radius = radius;
    o.object = KXS_OBJECT{};
    for (int i = 0; i < 3; ++i) o.object.center[i] = center[i];
    o.object.radius = radius;
    o.object.n_mat = 1;
    o.object.matptr_list = &o.matPtr;
    o.object.n_vtxlist = 1;
    o.object.vtxlistptr_list = &o.vtxPtr;
    o.object.n_primlist = 1;
    o.object.primlistptr_list = &o.primPtr;
    o.object.n_node = 1;
    o.object.maxnodedepth = 1;
    o.object.nodelist = &o.node;
    o.object.n_mtxpal = 1;
    o.object.n_subobj = 1;
    o.object.subobj_list = &o.subobj;
    o.object.type = KXD_OBJTYPE_OPAQUE | KXD_OBJTYPE_RIGID;
}

}  // namespace

const KXS_OBJECT* StdLightArrow()
{
    // Built in place: the record points into itself.
    static ArrowObject arrow{};
    static const bool built = [] {
        const float c[3] = {0, 7.5f, 0};
        Build(arrow, 1, 1, 0.5f, 10, 1.5f, 15, c, 7.794f);
        return true;
    }();
    (void)built;
    return &arrow.object;
}

const KXS_OBJECT* ParallelLightArrow()
{
    static ArrowObject arrow{};
    static const bool built = [] {
        const float c[3] = {0, 0, -0.502f};
        Build(arrow, 2, -1, 0.03f, 0.7f, 0.1f, 1.004f, c, 0.502f);
        return true;
    }();
    (void)built;
    return &arrow.object;
}

}  // namespace kxview
