// Deep object copies into one block. Every routine walks its source once:
// with a destination it copies and redirects the pointers, without one it
// only adds up the bytes, so size and copy agree exactly.
#include <cstring>
#include <unordered_map>

#include "kxruntime_d3d9.h"

namespace {

// Copies an object, or one of its arrays, with the records it points to into a single block laid
// out by a running offset. Each run has its own Copier, takes room for the head array first, then
// lets the matching walker append nested records and redirect pointers to them. The order of these
// steps fixes the layout, so sizing and writing must go through the same sequence. A caller sizes
// with a null destination, allocates, then calls again with the source unchanged. Record kinds the
// walkers do not handle stay shared with the source.
class Copier {
public:
    explicit Copier(void* base) : base_(static_cast<unsigned char*>(base)) {}
    Sint32 Bytes() const { return Sint32(pos_); }
    bool Writing() const { return base_ != nullptr; }

    // Room for `bytes` at the next multiple of `align`; null when sizing.
    void* Take(size_t bytes, size_t align) {
        // Aligns the offset, not the address: 13 with align 4 becomes 16. The result is aligned in
        // memory only if the block itself starts on such a boundary, 16 bytes for an object with
        // nodes.
        pos_ = (pos_ + align - 1) / align * align;
        void* at = base_ ? base_ + pos_ : nullptr;
        pos_ += bytes;
        return at;
    }
    // A bitwise copy: pointers inside it still lead to the source until the walker overwrites
    // them.
    template <class T>
    T* Record(const T* source, size_t count = 1) {
        T* at = static_cast<T*>(Take(sizeof(T) * count, alignof(T)));
        if (at) std::memcpy(at, source, sizeof(T) * count);
        return at;
    }
    // A raw array of `bytes` (rounded up to `round`), 4-aligned.
    void* Array(const void* source, size_t bytes, size_t round = 1) {
        // Three 16-bit lengths take 6 bytes, or 8 with round 4. When writing, zero bytes still
        // give the next aligned position, not null.
        void* at = Take((bytes + round - 1) / round * round, 4);
        if (at && bytes) std::memcpy(at, source, bytes);
        return at;
    }
    // The copy of a record an earlier owner already copied, or null.
    void* Earlier(const void* source) const {
        auto it = copies_.find(source);
        return it == copies_.end() ? nullptr : it->second;
    }
    void Remember(const void* source, void* copy) { copies_.emplace(source, copy); }

    void Materials(KXS_MATERIALPTR* dst, const KXS_MATERIALPTR* src, Sint32 n);
    void VertexLists(KXS_VTXLISTPTR* dst, const KXS_VTXLISTPTR* src, Sint32 n);
    void PrimitiveLists(KXS_PRIMLISTPTR* dst, const KXS_PRIMLISTPTR* src, Sint32 n);
    void SubObjects(KXS_SUBOBJ* dst, const KXS_SUBOBJ* src, Sint32 n);

private:
    // Materials that name the same source record get one copy between them, and its bytes are
    // counted once.
    template <class T>
    T* Shared(const T* source) {
        if (!source) return nullptr;
        if (void* e = Earlier(source)) return static_cast<T*>(e);
        T* copy = Record(source);
        // Sizing has no copy address, but Earlier returns null for a record not yet seen, so a
        // non-null marker is stored instead. It is never dereferenced, as Materials keeps these
        // results only when writing.
        Remember(source, copy ? static_cast<void*>(copy) : static_cast<void*>(this));
        return copy;
    }

    unsigned char* base_;
    size_t pos_ = 0;
    std::unordered_map<const void*, void*> copies_;
};

void Copier::Materials(KXS_MATERIALPTR* dst, const KXS_MATERIALPTR* src, Sint32 n) {
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_MATERIALPTR& s = src[i];
        if (!(s.type & KXD_MATTYPE_STDSHADERDESC) || !s.ptr) {
            // Other kinds are not copied: the entry keeps pointing at the source.
            if (dst) dst[i] = s;
            continue;
        }
        bool profile = s.type & KXD_MATTYPE_USERPROFILE;
        auto* d = static_cast<const KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE*>(s.ptr);
        KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE* c;
        if (profile) {
            c = Record(d);
        } else {
            // Room is taken for the plain description only, although the pointer has the
            // user-profile type. Just pColor, pLogic and pTexDesc are written through it.
            c = static_cast<KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE*>(Take(sizeof(KXS_MATERIAL_STDSHADER_DESC), alignof(KXS_MATERIAL_STDSHADER_DESC)));
            if (c) std::memcpy(c, d, sizeof(KXS_MATERIAL_STDSHADER_DESC));
        }
        KXS_MATERIAL_STDSHADER_COLOR* color = Shared(d->pColor);
        KXS_MATERIAL_STDSHADER_LOGIC* logic = Shared(d->pLogic);
        KXS_MATERIAL_STDSHADER_TEXMAP_DESC* tex = d->nTex > 0 && d->pTexDesc ? Record(d->pTexDesc, size_t(d->nTex)) : nullptr;
        // Reads the source description because tex is null while sizing, and the filter and LOD
        // records must be counted then too.
        for (Sint32 t = 0; d->pTexDesc && t < d->nTex; ++t) {
            const KXS_MATERIAL_STDSHADER_TEXMAP_DESC& st = d->pTexDesc[t];
            KXS_TEXTURE_FILTERMODE_STDSHADER* f = st.pFilterMode ? Record(st.pFilterMode) : nullptr;
            KXS_TEXTURE_LOD_PARAM_STDSHADER* l = st.pLodParam ? Record(st.pLodParam) : nullptr;
            if (tex) {
                tex[t].pFilterMode = f;
                tex[t].pLodParam = l;
            }
        }
        if (c) {
            c->pColor = color;
            c->pLogic = logic;
            c->pTexDesc = tex;
        }
        // The type is rebuilt as one of two values, so other bits of the source type are not
        // carried over.
        if (dst) dst[i] = KXS_MATERIALPTR{profile ? 0x30000000u : 0x10000000u, c};
    }
}

// A list matching neither branch keeps the source's pointer, so the source must outlive the copy
// for it. Bit 0x1 is tested first and wins when both match.
void Copier::VertexLists(KXS_VTXLISTPTR* dst, const KXS_VTXLISTPTR* src, Sint32 n) {
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_VTXLISTPTR& s = src[i];
        void* list = s.list;
        if (s.list && (s.type & 0x1)) {
            auto* d = static_cast<const KXS_VTXLIST_DX_DESC*>(s.list);
            KXS_VTXLIST_DX_DESC* c = Record(d);
            auto* mtx = static_cast<Sint32*>(Array(d->mtx, sizeof(Sint32) * size_t(d->blendNum > 0 ? d->blendNum : 0)));
            // Negative counts are turned into zero before size_t would make them huge. For
            // example, 100 vertices of 36 bytes take 3600 bytes.
            void* data = Array(d->list, size_t(d->num > 0 ? d->num : 0) * size_t(d->stride > 0 ? d->stride : 0));
            if (c) {
                c->mtx = mtx;
                c->list = data;
                // The device buffer, declaration and status are the setup's to make.
                c->hdrCommon = c->hdrData = c->hdrLock = 0;
            }
            list = c;
        } else if (s.list && (s.type & 0xFF0000)) {
            auto* d = static_cast<const KXS_VTXLIST_COMMON_DESC*>(s.list);
            KXS_VTXLIST_COMMON_DESC* c = Record(d);
            for (int a = 0; a < 4; ++a) {
                const KXS_VTXARRAY_COMMON& arr = d->array[a];
                // The null pointer was already copied with the record, so nothing needs
                // redirecting.
                if (!arr.ptr) continue;
                void* data = Array(arr.ptr, size_t(arr.num > 0 ? arr.num : 0) * arr.size);
                if (c) c->array[a].ptr = data;
            }
            list = c;
        }
        if (dst) dst[i] = KXS_VTXLISTPTR{s.type, list};
    }
}

void Copier::PrimitiveLists(KXS_PRIMLISTPTR* dst, const KXS_PRIMLISTPTR* src, Sint32 n) {
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_PRIMLISTPTR& s = src[i];
        void* list = s.list;
        if (s.list && (s.type & 0x1)) {
            auto* d = static_cast<const KXS_PRIMTYPE_DX_STRIPLIST*>(s.list);
            KXS_PRIMTYPE_DX_STRIPLIST* c = Record(d);
            auto* len = static_cast<Uint16*>(Array(d->lenPtr, 2 * size_t(d->stripNum > 0 ? d->stripNum : 0), 4));
            auto* idx = static_cast<Uint16*>(Array(d->idxPtr, 2 * size_t(d->indexNum > 0 ? d->indexNum : 0), 4));
            if (c) {
                c->lenPtr = len;
                c->idxPtr = idx;  // the index buffer stays the source's
            }
            list = c;
        } else if (s.list && (s.type == 0x10000 || s.type == 0x20000)) {
            auto* d = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(s.list);
            KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R* c = Record(d);
            size_t total = 0;
            // No total is stored, so it is summed from the source's strip lengths: strips of 5 and
            // 7 with nIdxSet 3 give 12 * 3 = 36 indices, or 72 bytes.
            for (Sint32 k = 0; k < d->nStrip; ++k) total += d->lenPtr[k];
            auto* len = static_cast<Uint16*>(Array(d->lenPtr, 2 * size_t(d->nStrip > 0 ? d->nStrip : 0)));
            auto* idx = static_cast<Uint16*>(Array(d->ptr, 2 * total * size_t(d->nIdxSet > 0 ? d->nIdxSet : 0)));
            if (c) {
                c->lenPtr = len;
                c->ptr = idx;
            }
            list = c;
        }
        if (dst) dst[i] = KXS_PRIMLISTPTR{s.type, list};
    }
}

// An array with no count or no pointer becomes null in the copy. Meshsets refer to materials and
// lists by number, so they stay meaningful only beside lists in the same order.
void Copier::SubObjects(KXS_SUBOBJ* dst, const KXS_SUBOBJ* src, Sint32 n) {
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_SUBOBJ& s = src[i];
        KXS_MESHSET* ms = s.nMsst > 0 && s.msstList ? Record(s.msstList, size_t(s.nMsst)) : nullptr;
        auto* tex = static_cast<Sint32*>(s.nTex > 0 && s.texNumList ? Array(s.texNumList, 4 * size_t(s.nTex)) : nullptr);
        if (dst) {
            dst[i] = s;
            dst[i].msstList = ms;
            dst[i].texNumList = tex;
        }
    }
}

// Null means either nothing to copy or a sizing run, so kxCopyObject also asks Writing() to tell
// the two apart.
template <class T>
T* Entries(Copier& c, const T* src, Sint32 n) {
    return n > 0 && src ? c.Record(src, size_t(n)) : nullptr;
}

}  // namespace

extern "C" {

// Returns the bytes used, padding included, or 0 for a null object. The destination must hold at
// least kxGetObjectCopySize bytes, as writes are not checked against a limit.
Sint32 kxCopyObject(void *destination, const KXS_OBJECT *object)
{
    if (!object) return 0;
    Copier c(destination);
    KXS_OBJECT* o = c.Record(object);
    KXS_MATERIALPTR* mats = Entries(c, object->matptr_list, object->n_mat);
    // When writing, a null entry array means there is nothing to fill, so the count drops to zero.
    // While sizing the null is expected and the full count is walked.
    c.Materials(mats, object->matptr_list, mats || !c.Writing() ? object->n_mat : 0);
    KXS_VTXLISTPTR* vtx = Entries(c, object->vtxlistptr_list, object->n_vtxlist);
    c.VertexLists(vtx, object->vtxlistptr_list, vtx || !c.Writing() ? object->n_vtxlist : 0);
    KXS_PRIMLISTPTR* prim = Entries(c, object->primlistptr_list, object->n_primlist);
    c.PrimitiveLists(prim, object->primlistptr_list, prim || !c.Writing() ? object->n_primlist : 0);
    // Nodes start on a 16-byte boundary, as the matrix code expects.
    KXS_NODE* nodes = nullptr;
    if (object->n_node > 0 && object->nodelist) {
        nodes = static_cast<KXS_NODE*>(c.Take(sizeof(KXS_NODE) * size_t(object->n_node), 16));
        if (nodes) std::memcpy(nodes, object->nodelist, sizeof(KXS_NODE) * size_t(object->n_node));
    }
    KXS_SUBOBJ* subs = Entries(c, object->subobj_list, object->n_subobj);
    c.SubObjects(subs, object->subobj_list, subs || !c.Writing() ? object->n_subobj : 0);
    // The object record was copied first, before the addresses of the later parts were known, so
    // its list pointers are redirected last.
    if (o) {
        o->matptr_list = mats;
        o->vtxlistptr_list = vtx;
        o->primlistptr_list = prim;
        o->nodelist = nodes;
        o->subobj_list = subs;
    }
    return c.Bytes();
}

Sint32 kxGetObjectCopySize(const KXS_OBJECT *object) { return kxCopyObject(nullptr, object); }

// The entry array opens the block, so destination itself is the copied list. A null source or a
// count below 1 gives 0 bytes.
Sint32 kxCopyMaterials(KXS_MATERIALPTR *destination, const KXS_MATERIALPTR *source, Sint32 count)
{
    Copier c(destination);
    KXS_MATERIALPTR* e = Entries(c, source, count);
    c.Materials(e, source, source ? count : 0);
    return c.Bytes();
}

// Copied lists of kind 0x1 come out without a slot, so they need device buffers before they can be
// drawn.
Sint32 kxCopyVertexLists(KXS_VTXLISTPTR *destination, const KXS_VTXLISTPTR *source, Sint32 count)
{
    Copier c(destination);
    KXS_VTXLISTPTR* e = Entries(c, source, count);
    c.VertexLists(e, source, source ? count : 0);
    return c.Bytes();
}

// Strip lists of kind 0x1 keep the source's idxBuf with no reference added, so that buffer must
// outlive their use.
Sint32 kxCopyPrimitiveLists(KXS_PRIMLISTPTR *destination, const KXS_PRIMLISTPTR *source, Sint32 count)
{
    Copier c(destination);
    KXS_PRIMLISTPTR* e = Entries(c, source, count);
    c.PrimitiveLists(e, source, source ? count : 0);
    return c.Bytes();
}

Sint32 kxCopySubObjects(KXS_SUBOBJ *destination, const KXS_SUBOBJ *source, Sint32 count)
{
    Copier c(destination);
    KXS_SUBOBJ* e = Entries(c, source, count);
    c.SubObjects(e, source, source ? count : 0);
    return c.Bytes();
}

}  // extern "C"
