// The shape of the light arrows, shared by both builds' arrow objects: two
// crossed flat arrows of 14 vertices in four strips.
#pragma once

#include "kxruntime.h"

namespace kxview {

inline constexpr int kArrowStripLengths[4] = {4, 3, 4, 3};

// Shaft half width w to `shaft`, head half width h to `tip`, along the axis
// `along` (1 for Y, 2 for Z) with sign s; the bounding sphere.
struct ArrowSize {
    int along;
    float s, w, shaft, h, tip;
    float center[3];
    float radius;
};
// The standard light's arrow (from the origin along +Y, 15 long) and the
// data lights' (along -Z, about 1 long).
inline constexpr ArrowSize kStdLightArrowSize{1, 1, 0.5f, 10, 1.5f, 15, {0, 7.5f, 0}, 7.794f};
inline constexpr ArrowSize kParallelLightArrowSize{2, -1, 0.03f, 0.7f, 0.1f, 1.004f, {0, 0, -0.502f}, 0.502f};

// One arrow object per size, built in place on first use (the record
// points into itself) by the build's `build(arrow, size)`.
template <class Arrow, const ArrowSize& size, void (*build)(Arrow&, const ArrowSize&)>
const KXS_OBJECT* BuiltArrow()
{
    static Arrow arrow{};
    static const bool built = (build(arrow, size), true);
    (void)built;
    return &arrow.object;
}

// The flat arrows lie across the two other axes.
inline void ArrowShape(float pos[14][3], const ArrowSize& size)
{
    const int along = size.along;
    const float s = size.s, w = size.w, shaft = size.shaft, h = size.h, tip = size.tip;
    const int across[2] = {0, along == 1 ? 2 : 1};
    int v = 0;
    for (int plane = 0; plane < 2; ++plane) {
        const int a = across[plane];
        auto put = [&](float side, float length) {
            float* p = pos[v++];
            p[0] = p[1] = p[2] = 0;
            p[a] = side;
            p[along] = s * length;
        };
        put(-w, 0), put(w, 0), put(-w, shaft), put(w, shaft);
        put(-h, shaft), put(h, shaft), put(0, tip);
    }
}

// The meshset, node and object records around an arrow's lists and
// material: one rigid opaque sub-object under one node at the origin.
template <class Arrow>
void LinkArrowRecords(Arrow& o, const ArrowSize& size)
{
    const float* center = size.center;
    const float radius = size.radius;
    o.meshset = {};
    for (int i = 0; i < 3; ++i) o.meshset.center[i] = center[i];
    o.meshset.radius = radius;
    o.subobj = {KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_RIGID, 1, &o.meshset, 0, nullptr};
    o.node = {};
    o.node.type = KXD_NODETYPE_UNIT_TRANSLATION | KXD_NODETYPE_UNIT_ROTATION | KXD_NODETYPE_UNIT_SCALING |
                  KXD_NODETYPE_UNIT_INIT_MATRIX;
    o.node.parent = o.node.child = o.node.sibling = -1;
    o.node.scl[0] = o.node.scl[1] = o.node.scl[2] = 1;
    for (int i = 0; i < 16; i += 5) o.node.invinit_mtx[i] = 1;
    for (int i = 0; i < 3; ++i) o.node.center[i] = center[i];
    o.node.radius = radius;
    o.object = {};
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

}  // namespace kxview
