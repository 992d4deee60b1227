// The Direct3D family's half of the fuzz walk: every array of an accepted
// file read to its end, every strip index followed into its vertex list.
#define KXDATA_DIRECT3D
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kxdata.h"

namespace {

// Visits each chunk of an accepted Direct3D family file and reads the memory its records point at,
// so that a pointer or count reaching too far shows up as a bad read. WalkDirect3DFile picks the
// walk by chunk kind, and the object and morph walks pass their arrays down to Touch. The walkers
// check almost nothing themselves: they rely on the loader having refused inconsistent files.
// Touch leaves its result in g_sink, which is volatile so that the reads cannot be optimised away.
volatile uint8_t g_sink;

// Folds the bytes into one XOR value and stores it. With zero bytes the loop does not run, so a
// null pointer beside a zero count is never followed.
void Touch(const void* p, size_t bytes) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    uint8_t x = 0;
    for (size_t i = 0; i < bytes; ++i) x ^= b[i];
    g_sink = x;
}

void WalkList(const KXS_VTXLISTPTR& l) {
    if (!l.list) return;
    // The type decides which descriptor the untyped pointer is cast to: one interleaved array with
    // a stride, or an array of separate streams.
    if (l.type == KXD_VTXTYPE_DX_VERTEXDESC || l.type == KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET) {
        auto* d = static_cast<const KXS_VTXLIST_DX_DESC*>(l.list);
        Touch(d->list, size_t(d->num) * size_t(d->stride));
        Touch(d->mtx, size_t(d->blendNum) * 4);
    } else {
        auto* d = static_cast<const KXS_VTXLIST_COMMON_DESC*>(l.list);
        for (const KXS_VTXARRAY_COMMON& a : d->array) Touch(a.ptr, size_t(a.num) * a.size);
    }
}

void WalkObject(const KXS_OBJECT* o) {
    Touch(o->nodelist, sizeof(KXS_NODE) * size_t(o->n_node));
    for (int m = 0; m < o->n_mat; ++m) {
        auto* d = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(o->matptr_list[m].ptr);
        // Colour, logic, filter and LOD records are optional, so a null pointer is skipped.
        if (d->pColor) Touch(d->pColor, sizeof *d->pColor);
        if (d->pLogic) Touch(d->pLogic, sizeof *d->pLogic);
        for (int t = 0; t < d->nTex; ++t) {
            if (d->pTexDesc[t].pFilterMode) Touch(d->pTexDesc[t].pFilterMode, 8);
            if (d->pTexDesc[t].pLodParam) Touch(d->pTexDesc[t].pLodParam, 8);
        }
    }
    for (int v = 0; v < o->n_vtxlist; ++v) WalkList(o->vtxlistptr_list[v]);
    for (int s = 0; s < o->n_subobj; ++s) {
        const KXS_SUBOBJ& so = o->subobj_list[s];
        Touch(so.texNumList, size_t(so.nTex) * 4);
        for (int k = 0; k < so.nMsst; ++k) {
            const KXS_MESHSET& ms = so.msstList[k];
            Touch(&o->nodelist[ms.node], 4);
            Touch(o->matptr_list[ms.material].ptr, 4);
            const KXS_VTXLISTPTR& vl = o->vtxlistptr_list[ms.vtxList];
            const KXS_PRIMLISTPTR& pl = o->primlistptr_list[ms.primList];
            if (pl.type != KXD_PRIMTYPE_DX_STRIPLIST) continue;
            auto* p = static_cast<const KXS_PRIMTYPE_DX_STRIPLIST*>(pl.list);
            Touch(p->lenPtr, size_t(p->stripNum) * 2);
            // Goes through the strip's indices to the vertices: index 3 with a stride of 32 reads
            // bytes 96 to 127 of the list.
            for (int i = 0; i < p->indexNum; ++i) {
                if (vl.type == KXD_VTXTYPE_DX_VERTEXDESC) {
                    auto* d = static_cast<const KXS_VTXLIST_DX_DESC*>(vl.list);
                    Touch(static_cast<const uint8_t*>(d->list) + size_t(p->idxPtr[i]) * size_t(d->stride), size_t(d->stride));
                } else {
                    auto* d = static_cast<const KXS_VTXLIST_COMMON_DESC*>(vl.list);
                    const KXS_VTXARRAY_COMMON& a = d->array[0];
                    Touch(static_cast<const uint8_t*>(a.ptr) + size_t(p->idxPtr[i]) * a.size, a.size);
                }
            }
        }
    }
}

}  // namespace

void WalkDirect3DFile(const KXD_FILE* file) {
    for (int i = 0; i < kxdGetChunkCount(file); ++i) {
        const KXD_CHUNK* c = kxdGetChunk(file, i);
        switch (c->kind) {
        case KXD_KIND_OBJECT: WalkObject(static_cast<const KXS_OBJECT*>(c->record)); break;
        // 48 bytes is the shorter of the known camera layouts, and the 36 bytes below are the
        // shortest light layout, so the reads suit the known types.
        case KXD_KIND_CAMERA: Touch(static_cast<const KXS_CAMERAPTR*>(c->record)->cam, 48); break;
        case KXD_KIND_LIGHT: Touch(static_cast<const KXS_LIGHTPTR*>(c->record)->lit, 36); break;
        case KXD_KIND_MORPHTARGETS: {
            auto* l = static_cast<const KXS_MORPHTARGETLIST*>(c->record);
            for (int t = 0; t < l->n_mrphtgt; ++t)
                for (int v = 0; v < l->mrphtgtptr_list[t].n_vtxlist; ++v) WalkList(l->mrphtgtptr_list[t].vtxlistptr_list[v]);
            break;
        }
        case KXD_KIND_TEXLIST:
        case KXD_KIND_NODENAMES: break;
        // The motion kinds 3 to 7 land here, as they share the KXS_MOTION record.
        default: {
            auto* m = static_cast<const KXS_MOTION*>(c->record);
            for (int s = 0; s < m->n_submot; ++s)
                Touch(m->submotlist[s].keylist, size_t(m->submotlist[s].n_keyframe) * size_t(m->submotlist[s].keysize));
        }
        }
    }
}
