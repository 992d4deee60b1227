// simple_object.cpp - whole objects under one model-view matrix, and the
// object statistics of the viewer's dialogs.
#include "object_draw.h"

#include <epoxy/gl.h>

namespace kxgl {

namespace {

// Needs a bit from both groups, 0x7 and 0x300, to survive the mask. Type 0x101 passes mask 0x307,
// but mask 0x7 leaves 0x1 and fails, so a mask with bits from one group lets nothing through.
bool Passes(Uint32 type, Uint32 mask)
{
    const Uint32 m = type & mask;
    return (m & 0x7) && (m & 0x300);
}

// Adds to the totals, reading the list by the first type bit that matches. An unknown type adds
// nothing.
void CountPrimitives(KXS_OBJECT_STATISTICS &s, const KXS_PRIMLISTPTR *prim)
{
    if (!prim || !prim->list) return;
    const Uint32 type = static_cast<Uint32>(prim->type);
    if (type & KXD_PRIMTYPE_GL_PRIMITIVEDESC) {
        const auto &p = *static_cast<const KXS_PRIMLIST_GL_DESC *>(prim->list);
        s.primitives += p.nPrim;
        for (Sint32 i = 0; i < p.nPrim && p.pCount; ++i) s.vertices += p.pCount[i];
    } else if (type & (KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R | KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L)) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R *>(prim->list);
        // A strip counts as one primitive, however many triangles it holds: strips of 5 and 8
        // vertices add 2 primitives and 13 vertices.
        s.primitives += p.nStrip;
        for (Sint32 i = 0; i < p.nStrip && p.lenPtr; ++i) s.vertices += p.lenPtr[i];
    } else if (type & (KXD_PRIMTYPE_COMMON_TRIANGLES | KXD_PRIMTYPE_COMMON_QUADS)) {
        // Quad lists are read through the triangle record as well, so the two must keep the same
        // layout.
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRIANGLES *>(prim->list);
        s.primitives += p.nPrim;
        s.vertices += (type & KXD_PRIMTYPE_COMMON_TRIANGLES ? 3 : 4) * p.nPrim;
    } else if (type & KXD_PRIMTYPE_COMMON_TRI_QUADS) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRI_QUADS *>(prim->list);
        s.primitives += p.nTri + p.nQuad;
        // 2 triangles and 5 quads give 7 primitives and 6 + 20 = 26 vertices.
        s.vertices += 3 * p.nTri + 4 * p.nQuad;
    }
}

// The type bits decide which record the pointer is read as; a null or unknown material has no
// textures.
Sint32 TextureCount(const KXS_MATERIALPTR *m)
{
    if (!m || !m->ptr) return 0;
    if (m->type & KXD_MATTYPE_GL_STDSHADERDESC) return static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m->ptr)->nTex;
    if (m->type & KXD_MATTYPE_GL_FIXEDDESC) return static_cast<const KXS_MATERIAL_GL_DESC *>(m->ptr)->nTex;
    if (m->type & KXD_MATTYPE_GL_SHORTDESC) return static_cast<const KXS_MATERIAL_GL_SHORT_DESC *>(m->ptr)->nTex;
    return 0;
}

}  // namespace

}  // namespace kxgl

extern "C" {

KXS_OBJECT_STATISTICS *kxClearObjectStatistics(KXS_OBJECT_STATISTICS *stats)
{
    if (stats) *stats = KXS_OBJECT_STATISTICS{};
    return stats;
}

// The first record takes the whole object, the second what would pass the type mask and node
// flags. Either may be null. Both are added to, so several objects can be summed, and
// kxClearObjectStatistics must come before the first.
void kxCountObjectStatistics(KXS_OBJECT_STATISTICS *stat, KXS_OBJECT_STATISTICS *drawn, const KXS_OBJECT *obj,
                             const Uint32 *nodeFlags, Uint32 typeMask)
{
    using namespace kxgl;
    if (!obj) return;
    const bool haveSubs = obj->subobj_list != nullptr;
    if (stat) {
        ++stat->objects;
        stat->subobjects += obj->n_subobj;
        stat->nodes += obj->n_node;
        stat->matrices += obj->n_mtxpal;
        stat->materials += obj->n_mat;
        stat->textures += obj->n_tex;
        for (Sint32 s = 0; s < obj->n_subobj && haveSubs; ++s) {
            const KXS_SUBOBJ &sub = obj->subobj_list[s];
            stat->meshsets += sub.nMsst;
            for (Sint32 k = 0; k < sub.nMsst && sub.msstList; ++k) CountPrimitives(*stat, PrimOf(obj, sub.msstList[k]));
        }
    }
    if (!drawn) return;
    // The replacement sets every bit that Passes looks at, in both groups.
    if (typeMask == KXD_SUBOBJTYPE_ALL) typeMask = 0x307;
    // Bit 0x1 hides a node; without flags all nodes count.
    for (Sint32 n = 0; n < obj->n_node; ++n)
        if (!nodeFlags || !(nodeFlags[n] & 0x1)) ++drawn->nodes;
    // Counts changes of material in drawing order, not distinct materials: 2, 2, 5, 2 counts
    // three, and their textures are added three times. The value carries over from one subobject
    // to the next.
    Sint32 lastMaterial = -1;
    bool any = false;
    for (Sint32 s = 0; s < obj->n_subobj && haveSubs; ++s) {
        const KXS_SUBOBJ &sub = obj->subobj_list[s];
        if (!Passes(sub.type, typeMask)) continue;
        ++drawn->subobjects;
        for (Sint32 k = 0; k < sub.nMsst && sub.msstList; ++k) {
            const KXS_MESHSET &ms = sub.msstList[k];
            if (nodeFlags && ms.node >= 0 && (nodeFlags[ms.node] & 0x1)) continue;
            any = true;
            ++drawn->meshsets;
            if (ms.material != lastMaterial) {
                ++drawn->materials;
                if (obj->matptr_list && ms.material >= 0 && ms.material < obj->n_mat)
                    drawn->textures += TextureCount(&obj->matptr_list[ms.material]);
                lastMaterial = ms.material;
            }
            // A rigid meshset counts one matrix; otherwise the count comes from the matrices its
            // vertex list names.
            if (sub.type & KXD_SUBOBJTYPE_RIGID) {
                ++drawn->matrices;
            } else if (obj->vtxlistptr_list && ms.vtxList >= 0 && ms.vtxList < obj->n_vtxlist) {
                const KXS_VTXLISTPTR &v = obj->vtxlistptr_list[ms.vtxList];
                if ((v.type & KXD_VTXTYPE_GL_VERTEXDESC) && v.list)
                    drawn->matrices += static_cast<const KXS_VTXLIST_GL_DESC *>(v.list)->nMtx;
            }
            CountPrimitives(*drawn, PrimOf(obj, ms));
        }
    }
    // An object whose meshsets were all filtered out does not count as drawn.
    if (any) ++drawn->objects;
}

// Draws from the object's own vertex lists, not an envelope copy. The early return comes before
// BeginObjectDraw, so each begin is matched by the EndObjectDraw at the bottom.
void kxDrawSimpleObject(const KXS_OBJECT *obj, const KXS_MATRIX *modelView, const Uint32 *nodeFlags, Uint32 typeMask,
                        Uint32 f0, Uint32 f2)
{
    using namespace kxgl;
    if ((f0 & KXD_DRAWOBJ_NO_DRAW) || !obj || obj->n_subobj <= 0 || !obj->subobj_list) return;
    if (typeMask == KXD_SUBOBJTYPE_ALL) typeMask = 0x307;
    KXS_DRAW_CONTEXT &ctx = GlState().context;
    BeginObjectDraw(ctx, obj, nullptr, nodeFlags, typeMask, f0, f2);
    // kxSetProjectionMatrix leaves GL_PROJECTION selected; without this switch the load would
    // overwrite the projection. One load serves all meshsets, so node matrices play no part.
    glMatrixMode(GL_MODELVIEW);
    if (modelView) glLoadMatrixf(modelView->m);
    else glLoadIdentity();
    for (Sint32 s = 0; s < obj->n_subobj; ++s) {
        const KXS_SUBOBJ &sub = obj->subobj_list[s];
        if (!Passes(sub.type, typeMask)) continue;
        ctx.subobj = s;
        for (Sint32 k = 0; k < sub.nMsst && sub.msstList; ++k) {
            const KXS_MESHSET &ms = sub.msstList[k];
            // A refused meshset is skipped without ending the draw.
            if (!EnterMeshset(ctx, obj, obj->vtxlistptr_list, obj->n_vtxlist, ms, k)) continue;
            DrawMeshsetPasses(ctx, PrimOf(obj, ms), false, true, true);
        }
    }
    EndObjectDraw();
}

// The node matrices are ignored, and no flags are passed on, so no node is hidden.
void kxDrawObjectAtMatrix(const KXS_OBJECT *obj, const KXS_MATRIX *matrix, const KXS_MATRIX * /*nodes*/,
                          Uint32 typeMask, Uint32 f0, Uint32 f2)
{
    kxDrawSimpleObject(obj, matrix, nullptr, typeMask, f0, f2);
}

// Any nonzero value arrives as exactly 1.
void kxSetDrawColorOverride(Sint32 on, Float32 r, Float32 g, Float32 b)
{
    kxSetDiffuseOverride(on ? 1 : 0, r, g, b);
}

// The same as kxSetDrawColorOverride, but for the ambient colour instead of the diffuse.
void kxSetDrawColorOverride2(Sint32 on, Float32 r, Float32 g, Float32 b)
{
    kxSetAmbientOverride(on ? 1 : 0, r, g, b);
}

}  // extern "C"
