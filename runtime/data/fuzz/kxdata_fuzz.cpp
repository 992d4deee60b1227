// Fuzz entry: any bytes as a runtime data file, Direct3D 9 ("KZIF") or
// big-endian ("KEIF") when it starts so, else board. A file the loader
// accepts is walked the way the library and the viewer read it, every array
// to its last element, so a check the loader missed shows as an
// out-of-bounds read. A Direct3D 9 file is also turned big-endian and loaded
// again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kxdata.h"
#include "kxruntime.h"

namespace {

// Drives the loader with raw bytes and then reads what it accepted. The entry function selects the
// platform, opens a private copy of the input and hands each board chunk to Walk, or a Direct3D
// file to its own walker. Walk picks a reader by chunk kind, and the readers end in Touch, which
// folds the bytes into this volatile sink so that the compiler cannot drop the reads. The readers
// trust the counts, offsets and indices in the records, because checking them is the loader's
// task.
volatile uint8_t g_sink;

// A size of zero reads nothing, so a null pointer is fine with an empty array. Callers cast signed
// counts to size_t, so a negative count becomes a huge size and the read runs out of bounds at
// once.
void Touch(const void* p, size_t bytes) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    uint8_t x = 0;
    for (size_t i = 0; i < bytes; ++i) x ^= b[i];
    g_sink = x;
}

// Types other than float and the two short types count as one byte.
size_t ComponentBytes(uint32_t dataType) {
    return dataType == KXD_DATATYPE_GL_FLOAT ? 4 : dataType == KXD_DATATYPE_GL_SHORT || dataType == KXD_DATATYPE_GL_UNSIGNED_SHORT ? 2 : 1;
}

void WalkVertices(const KXS_VTXLIST_GL_DESC* v) {
    if (!v) return;
    Touch(v->pBuf, size_t(v->bufSize));
    Touch(v->pMtx, size_t(v->nMtx) * 2);
    for (int a = 0; a < v->nArray; ++a) {
        const KXS_VTXARRAY_GL& arr = v->pArray[a];
        size_t elem = ComponentBytes(arr.dataType) * size_t(arr.size);
        // A zero stride means tightly packed elements. Three floats then advance by 12 bytes; with
        // a stride of 32 the step is 32 but still only 12 bytes are read, so the last vertex need
        // not be padded.
        size_t step = arr.stride ? size_t(arr.stride) : elem;
        for (int i = 0; i < v->nVtx; ++i) Touch(static_cast<const uint8_t*>(arr.ptr) + step * size_t(i), elem);
    }
}

void WalkList(const KXS_VTXLISTPTR& l) {
    if (l.type == KXD_VTXTYPE_GL_VERTEXDESC || l.type == KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET) {
        WalkVertices(static_cast<const KXS_VTXLIST_GL_DESC*>(l.list));
    } else if (l.list) {
        auto* d = static_cast<const KXS_VTXLIST_COMMON_DESC*>(l.list);
        for (const KXS_VTXARRAY_COMMON& a : d->array) Touch(a.ptr, size_t(a.num) * a.size);
    }
}

// For optional records: null is skipped, otherwise the full size of the pointed-to type is read.
template <class T>
void TouchRecord(const T* p) {
    if (p) Touch(p, sizeof *p);
}

void WalkMaterial(const KXS_MATERIALPTR& m) {
    if (m.type == KXD_MATTYPE_GL_FIXEDDESC) {
        auto* d = static_cast<const KXS_MATERIAL_GL_DESC*>(m.ptr);
        TouchRecord(d->pFront);
        TouchRecord(d->pBack);
        TouchRecord(d->pLogic);
        for (int t = 0; t < d->nTex; ++t) {
            const KXS_MATERIAL_GL_TEXDESC& tex = d->pTexDesc[t];
            TouchRecord(tex.pCombine);
            TouchRecord(tex.pBorderColor);
            TouchRecord(tex.pFilterMode);
            TouchRecord(tex.pLodParam);
        }
        return;
    }
    if (m.type == KXD_MATTYPE_GL_SHORTDESC) {
        auto* d = static_cast<const KXS_MATERIAL_GL_SHORT_DESC*>(m.ptr);
        TouchRecord(d->pColor);
        TouchRecord(d->pLogic);
        for (int t = 0; t < d->nTex; ++t) {
            TouchRecord(d->pTexDesc[t].pCombine);
            TouchRecord(d->pTexDesc[t].pFilterMode);
        }
        return;
    }
    // Types not handled above are read as a standard-shader descriptor, so a new material type
    // needs its own branch before this point.
    auto* d = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(m.ptr);
    TouchRecord(d->pColor);
    TouchRecord(d->pLogic);
    for (int t = 0; t < d->nTex; ++t) {
        const KXS_MATERIAL_STDSHADER_TEXMAP_DESC& tex = d->pTexDesc[t];
        TouchRecord(tex.pBorderColor);
        TouchRecord(tex.pFilterMode);
        TouchRecord(tex.pLodParam);
    }
}

void WalkObject(const KXS_OBJECT* o) {
    Touch(o->nodelist, sizeof(KXS_NODE) * size_t(o->n_node));
    for (int m = 0; m < o->n_mat; ++m) WalkMaterial(o->matptr_list[m]);
    for (int v = 0; v < o->n_vtxlist; ++v) WalkList(o->vtxlistptr_list[v]);
    for (int p = 0; p < o->n_primlist; ++p) {
        if (o->primlistptr_list[p].type != KXD_PRIMTYPE_GL_PRIMITIVEDESC) {
            auto* c = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(o->primlistptr_list[p].list);
            size_t total = 0;
            for (int s = 0; s < c->nStrip; ++s) total += c->lenPtr[s];
            // Indices are 16 bits wide and each strip position holds one for every index set.
            // Strips of 4 and 5 with two sets give 2 * 9 * 2 = 36 bytes.
            Touch(c->ptr, 2 * total * size_t(c->nIdxSet));
            continue;
        }
        auto* d = static_cast<const KXS_PRIMLIST_GL_DESC*>(o->primlistptr_list[p].list);
        Touch(d->pBuf, size_t(d->bufSize));
        for (int s = 0; s < d->nPrim; ++s) Touch(d->pIndex[s], size_t(d->pCount[s]) * 2);
    }
    for (int s = 0; s < o->n_subobj; ++s) {
        const KXS_SUBOBJ& so = o->subobj_list[s];
        Touch(so.texNumList, size_t(so.nTex) * 4);
        for (int k = 0; k < so.nMsst; ++k) {
            const KXS_MESHSET& ms = so.msstList[k];
            const KXS_NODE& node = o->nodelist[ms.node];
            // There is no palette array here to read from, so a matrix index past the palette is
            // turned into a crash that the fuzzer can report.
            if (node.matrix >= o->n_mtxpal) __builtin_trap();
            if (o->vtxlistptr_list[ms.vtxList].type != KXD_VTXTYPE_GL_VERTEXDESC) {
                // Common strips: every index set reaches into the array it names.
                auto* c = static_cast<const KXS_VTXLIST_COMMON_DESC*>(o->vtxlistptr_list[ms.vtxList].list);
                auto* p = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(o->primlistptr_list[ms.primList].list);
                size_t total = 0;
                for (int s = 0; s < p->nStrip; ++s) total += p->lenPtr[s];
                // Indices of the different sets are interleaved, so position i belongs to set i
                // modulo nIdxSet. With no index sets the loop does not run, and the modulo by zero
                // is never reached.
                for (size_t i = 0; i < total * size_t(p->nIdxSet); ++i) {
                    int set = int(i % size_t(p->nIdxSet)), bit = -1;
                    // Finds the array for a set by counting the set bits in idxType. With bits 0,
                    // 1 and 3 set, set 2 lands on bit 3. The low four bits must hold at least
                    // nIdxSet set bits, or bit stays -1.
                    for (int b = 0, k = -1; b < 4 && k < set; ++b)
                        if (p->idxType & (1 << b) && ++k == set) bit = b;
                    const KXS_VTXARRAY_COMMON& a = c->array[bit];
                    Touch(static_cast<const uint8_t*>(a.ptr) + size_t(p->ptr[i]) * a.size, a.size);
                }
                continue;
            }
            auto* v = static_cast<const KXS_VTXLIST_GL_DESC*>(o->vtxlistptr_list[ms.vtxList].list);
            auto* p = static_cast<const KXS_PRIMLIST_GL_DESC*>(o->primlistptr_list[ms.primList].list);
            // Four bytes are enough to prove that the material index is good, since the materials
            // were read in full above.
            Touch(o->matptr_list[ms.material].ptr, 4);
            // Every strip index reaches a vertex of every array.
            for (int t = 0; t < p->nPrim; ++t)
                for (int i = 0; i < p->pCount[t]; ++i)
                    for (int a = 0; a < v->nArray; ++a) {
                        const KXS_VTXARRAY_GL& arr = v->pArray[a];
                        size_t elem = ComponentBytes(arr.dataType) * size_t(arr.size);
                        size_t step = arr.stride ? size_t(arr.stride) : elem;
                        // Reads through the index rather than in sequence, so an index equal to
                        // nVtx reaches past the array's last element.
                        Touch(static_cast<const uint8_t*>(arr.ptr) + step * p->pIndex[t][i], elem);
                    }
        }
    }
    // Links walked as the library walks them: the order forbids cycles.
    for (int i = 0; i < o->n_node; ++i) {
        const KXS_NODE& n = o->nodelist[i];
        // A negative link means there is none. One step from each node covers the links without
        // following chains.
        if (n.child >= 0) Touch(&o->nodelist[n.child], 4);
        if (n.sibling >= 0) Touch(&o->nodelist[n.sibling], 4);
        if (n.parent >= 0) Touch(&o->nodelist[n.parent], 4);
    }
}

void Walk(const KXD_CHUNK* c) {
    switch (c->kind) {
    case KXD_KIND_OBJECT: WalkObject(static_cast<const KXS_OBJECT*>(c->record)); break;
    case KXD_KIND_CAMERA: {
        auto* p = static_cast<const KXS_CAMERAPTR*>(c->record);
        Touch(p->cam, size_t(kxGetCameraSize(p->type)));
        break;
    }
    case KXD_KIND_LIGHT: {
        auto* p = static_cast<const KXS_LIGHTPTR*>(c->record);
        Touch(p->lit, size_t(kxGetLightSize(p->type)));
        break;
    }
    case KXD_KIND_TEXLIST: {
        auto* t = static_cast<const KXS_TEXFILELIST*>(c->record);
        for (int i = 0; i < t->n_texfile; ++i)
            if (t->texfile[i].filename) Touch(t->texfile[i].filename, std::strlen(t->texfile[i].filename));
        break;
    }
    case KXD_KIND_NODENAMES: {
        auto* n = static_cast<const KXS_NODENAMELIST*>(c->record);
        for (int i = 0; i < n->n_node; ++i) Touch(n->namelist[i].name, std::strlen(n->namelist[i].name));
        break;
    }
    case KXD_KIND_MORPHTARGETS: {
        auto* l = static_cast<const KXS_MORPHTARGETLIST*>(c->record);
        for (int t = 0; t < l->n_mrphtgt; ++t)
            for (int v = 0; v < l->mrphtgtptr_list[t].n_vtxlist; ++v)
                WalkList(l->mrphtgtptr_list[t].vtxlistptr_list[v]);
        break;
    }
    // Any kind not listed above is taken to be a motion.
    default: {
        auto* m = static_cast<const KXS_MOTION*>(c->record);
        for (int s = 0; s < m->n_submot; ++s)
            Touch(m->submotlist[s].keylist, size_t(m->submotlist[s].n_keyframe) * size_t(m->submotlist[s].keysize));
    }
    }
}

}  // namespace

// Declared outside the unnamed namespace so that it links to the definition in the other source
// file.
void WalkDirect3DFile(const KXD_FILE* file);  // kxdata_fuzz_d3d9.cpp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool d3d = size >= 4 && (std::memcmp(data, "KZIF", 4) == 0 || std::memcmp(data, "KEIF", 4) == 0);
    kxdSetPlatform(d3d ? KXD_PLATFORM_DIRECT3D : KXD_PLATFORM_BOARD);
    // The second pass is for little-endian Direct3D input; a file that starts with KEIF is already
    // big-endian. Reading data[1] is fine because d3d implies at least four bytes.
    for (int pass = 0; pass < (d3d && data[1] == 'Z' ? 2 : 1); ++pass) {
        // The block is exactly as large as the input, so a memory checker sees a read of even one
        // byte beyond it. One byte is requested for empty input because malloc(0) may return null.
        void* image = std::malloc(size ? size : 1);
        if (!image) return 0;
        if (size) std::memcpy(image, data, size);
        // Conversion works on a fresh copy of the input, not on an image that the first pass has
        // opened. If it fails, the image was not handed to the loader and must be freed here.
        if (pass == 1 && kxdImageToBigEndian(image, size, nullptr, 0) < 0) {
            std::free(image);
            break;
        }
        KXD_FILE* file = kxdOpenImage(image, size, "fuzz", nullptr, 0);
        if (d3d)
            WalkDirect3DFile(file);
        else
            for (int i = 0; i < kxdGetChunkCount(file); ++i) Walk(kxdGetChunk(file, i));
        kxdClose(file);
    }
    // The platform is global state, so it is set back to board before the next input.
    kxdSetPlatform(KXD_PLATFORM_BOARD);
    return 0;
}
