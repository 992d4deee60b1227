// Object statistics: what an object holds, and what a draw through the
// sub-object mask and node flags would draw of it.
#include "kxruntime_d3d9.h"

namespace {

// The drawn count's memory of the previous counted meshset, library-wide as
// the drawing context is; -1 forgets.
Sint32 g_lastMaterial = -1;
Sint32 g_lastNode = -1;

// One bit has to match in each group, 0x7 and 0x300. Type 0x201 passes mask 0x307 but fails mask
// 0x7, which leaves no bit of the second group.
bool Passes(Uint32 type, Uint32 mask) {
    if (mask == 0x80000000u) return true;
    Uint32 both = type & mask;
    return (both & 0x7) && (both & 0x300);
}

// Strips and the sum of their lengths of a strip-type primitive list.
void CountStrips(const KXS_PRIMLISTPTR& p, Sint32* strips, Sint32* vertices) {
    *strips = *vertices = 0;
    // The outputs are zeroed before this exit, so callers can add them without checking the type.
    if (!(p.type & 0x1) || !p.list) return;
    auto* s = static_cast<const KXS_PRIMTYPE_DX_STRIPLIST*>(p.list);
    *strips = s->stripNum;
    for (Sint32 k = 0; k < s->stripNum; ++k) *vertices += s->lenPtr[k];
}

// Adds to the record without clearing it, so several objects can be summed between calls to
// kxClearObjectStatistics.
void CountTotal(KXObjectStatistics* r, const KXS_OBJECT* o) {
    r->objects += 1;
    r->subObjects += o->n_subobj;
    r->nodes += o->n_node;
    r->matrices += o->n_mtxpal;
    for (Sint32 s = 0; s < o->n_subobj; ++s) r->meshsets += o->subobj_list[s].nMsst;
    r->materials += o->n_mat;
    r->textures += o->n_tex;
    // Goes through the object's primitive lists, so one shared by several meshsets counts once.
    // CountDrawn counts it once per drawn meshset.
    for (Sint32 p = 0; p < o->n_primlist; ++p) {
        Sint32 strips, vertices;
        CountStrips(o->primlistptr_list[p], &strips, &vertices);
        r->primitives += strips;
        r->vertices += vertices;
    }
}

// Node, vertex list, material and primitive list numbers are used as indices without a range
// check, so the meshsets have to hold valid ones.
void CountDrawn(KXObjectStatistics* r, const KXS_OBJECT* o, const Uint32* nodeFlags, Uint32 mask) {
    bool drawn = false;
    for (Sint32 s = 0; s < o->n_subobj; ++s) {
        const KXS_SUBOBJ& so = o->subobj_list[s];
        if (!Passes(so.type, mask)) continue;
        r->subObjects += 1;
        // Repeats are recognised only within one sub-object; the next one counts its first matrix
        // and material anew.
        g_lastNode = g_lastMaterial = -1;
        for (Sint32 k = 0; k < so.nMsst; ++k) {
            const KXS_MESHSET& m = so.msstList[k];
            if (nodeFlags && (nodeFlags[m.node] & 0x1)) continue;
            const KXS_VTXLISTPTR& v = o->vtxlistptr_list[m.vtxList];
            auto* dx = (v.type & 0x1) ? static_cast<const KXS_VTXLIST_DX_DESC*>(v.list) : nullptr;
            if (dx && (dx->format & 0xF000)) {
                // A weighted list counts its whole blend table and forgets the node. Meshsets on
                // node 4, node 4, a list of 3 bones, then node 4 count 1 + 0 + 3 + 1 = 5 matrices.
                r->matrices += dx->blendNum;
                g_lastNode = -1;
            } else if (m.node != g_lastNode) {
                r->matrices += 1;
                g_lastNode = m.node;
            }
            // Counts changes, not distinct materials: the order A, B, A gives three, with their
            // textures added each time.
            if (m.material != g_lastMaterial) {
                r->materials += 1;
                const KXS_MATERIALPTR& mat = o->matptr_list[m.material];
                if ((mat.type & KXD_MATTYPE_STDSHADERDESC) && mat.ptr)
                    r->textures += static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(mat.ptr)->nTex;
                g_lastMaterial = m.material;
            }
            Sint32 strips, vertices;
            CountStrips(o->primlistptr_list[m.primList], &strips, &vertices);
            // A meshset whose primitive list is of another type still counts as a meshset, but
            // adds no primitives and does not by itself make the object count as drawn.
            if (o->primlistptr_list[m.primList].type & 0x1) {
                r->primitives += strips;
                r->vertices += vertices;
                drawn = true;
            }
            r->meshsets += 1;
        }
    }
    if (drawn) r->objects += 1;
    // The node count ignores the mask: with 10 nodes and 3 flagged hidden, 7 are added.
    r->nodes += o->n_node;
    if (nodeFlags)
        for (Sint32 n = 0; n < o->n_node; ++n) r->nodes -= Sint32(nodeFlags[n] & 0x1);
}

}  // namespace

extern "C" {

void kxClearObjectStatistics(KXObjectStatistics *record)
{
    *record = KXObjectStatistics{};
    g_lastMaterial = g_lastNode = -1;
}

// Either record may be null to skip that count. Null node flags hide nothing.
void kxCountObjectStatistics(KXObjectStatistics *total, KXObjectStatistics *drawn, const KXS_OBJECT *object,
                             const KXS_MATRIX *nodeMatrices, const Uint32 *nodeFlags, Uint32 mask)
{
    (void)nodeMatrices;
    if (!object) return;
    if (total) CountTotal(total, object);
    if (drawn && object->n_subobj > 0) CountDrawn(drawn, object, nodeFlags, mask);
}

}  // extern "C"
