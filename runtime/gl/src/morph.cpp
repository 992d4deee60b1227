// morph.cpp - the morph copy of an object and morph blending into it: the
// morphed arrays are reset to the object's values each frame and the
// weighted targets are added.
#include "list_copies.h"
#include "vertex_arrays.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kxgl {

namespace {

// Kinds that the copy stores as three packed floats, 12 bytes a vertex, whatever format the source
// uses. The layout in kxSetupMorphObject and the float paths in kxCalcMorph both depend on this
// set.
constexpr Uint32 kFloatKinds = KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_NRM | KXD_VTXARRAYTYPE_GL_TAN |
                               KXD_VTXARRAYTYPE_GL_BNRM;

// Morph channel bit to array kind.
constexpr struct {
    Uint32 channel, kind;
} kChannels[] = {
    {KXD_MORPH_POS, KXD_VTXARRAYTYPE_GL_POS},   {KXD_MORPH_NRM, KXD_VTXARRAYTYPE_GL_NRM},
    {KXD_MORPH_TAN, KXD_VTXARRAYTYPE_GL_TAN},   {KXD_MORPH_BNRM, KXD_VTXARRAYTYPE_GL_BNRM},
    {KXD_MORPH_COL, KXD_VTXARRAYTYPE_GL_COL},   {KXD_MORPH_COL2, KXD_VTXARRAYTYPE_GL_COL2},
    {KXD_MORPH_TEX0, KXD_VTXARRAYTYPE_GL_TEX0}, {KXD_MORPH_TEX1, KXD_VTXARRAYTYPE_GL_TEX1},
    {KXD_MORPH_TEX2, KXD_VTXARRAYTYPE_GL_TEX2}, {KXD_MORPH_TEX3, KXD_VTXARRAYTYPE_GL_TEX3},
};

// Returns 0 for a kind outside the table, so that masking it with the flags gives 0 and
// kxCalcMorph skips the array.
Uint32 ChannelOf(Uint32 kind)
{
    for (const auto &c : kChannels)
        if (kind == c.kind) return c.channel;
    return 0;
}

// Pairs list i of the object with list i of target t. A target may have fewer lists than the
// object, and an entry without the morph target type bit counts as absent; both give null. The
// index t is not checked here, so callers keep it below n_mrphtgt.
const KXS_VTXLIST_GL_DESC *TargetList(const KXS_MORPHTARGETLIST *list, Sint32 t, Sint32 i)
{
    const KXS_MORPHTARGETPTR &p = list->mrphtgtptr_list[t];
    if (i >= p.n_vtxlist || !p.vtxlistptr_list) return nullptr;
    const KXS_VTXLISTPTR &e = p.vtxlistptr_list[i];
    return (e.type & KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET) && e.list ? static_cast<const KXS_VTXLIST_GL_DESC *>(e.list)
                                                                        : nullptr;
}

// The array kinds of list i that some target morphs on a requested channel.
Uint32 MorphedKinds(const KXS_VTXLIST_GL_DESC &s, const KXS_MORPHTARGETLIST *list, Sint32 i, Uint32 flags)
{
    // A kind counts when its channel is requested and both the target and the source list have
    // such an array. A null target list gives 0, and kxSetupMorphObject then leaves the list
    // shared with the source.
    Uint32 kinds = 0;
    for (Sint32 t = 0; list && list->mrphtgtptr_list && t < list->n_mrphtgt; ++t) {
        const KXS_VTXLIST_GL_DESC *d = TargetList(list, t, i);
        if (!d) continue;
        for (const auto &c : kChannels)
            if ((flags & c.channel) && FindArray(*d, c.kind) && FindArray(s, c.kind)) kinds |= c.kind;
    }
    return kinds;
}

size_t ElementBytes(const KXS_VTXARRAY_GL &a)
{
    return static_cast<size_t>(a.size * DataTypeSize(a.dataType));
}

// Copies an array of the base format, element by element.
void CopyElements(unsigned char *dst, const unsigned char *src, const KXS_VTXARRAY_GL &a, Sint32 n)
{
    if (n <= 0) return;
    // The last element is copied without its trailing padding, since an interleaved source may end
    // right after it. Ten elements of 12 bytes at a stride of 32 copy 32 * 9 + 12 = 300 bytes, not
    // 320.
    const size_t stride = ArrayStride(a);
    std::memcpy(dst, src, stride * (n - 1) + std::min(ElementBytes(a), stride));
}

// dst += w (target, or target - base) in the base array's number format.
template <class T>
void AddComponents(unsigned char *dst, const unsigned char *base, const unsigned char *target, Sint32 comps, Float32 w,
                   bool diff)
{
    for (Sint32 c = 0; c < comps; ++c) {
        // The values go through locals with memcpy because vertex data need not be aligned for T.
        T d, b, t;
        std::memcpy(&d, dst + c * sizeof(T), sizeof(T));
        std::memcpy(&b, base + c * sizeof(T), sizeof(T));
        std::memcpy(&t, target + c * sizeof(T), sizeof(T));
        if constexpr (std::is_same_v<T, Uint8>) {
            // Unsigned bytes stay in 0..255.
            const Float32 v = static_cast<Float32>(d) + w * (static_cast<Float32>(t) - static_cast<Float32>(b));
            d = static_cast<Uint8>(std::clamp(v, 0.0f, 255.0f));
        } else if constexpr (std::is_same_v<T, Uint16>) {
            d = static_cast<Uint16>(d + static_cast<Sint32>(w * (static_cast<Float32>(t) - static_cast<Float32>(b))));
        } else if constexpr (std::is_floating_point_v<T>) {
            // With a weight of 0.5, a base of 2 and an absolute target of 6 add 2; a difference
            // target holding 4 adds the same 2.
            d += w * (diff ? t : t - b);
        } else {
            const Float32 delta = diff ? static_cast<Float32>(t) : static_cast<Float32>(t) - static_cast<Float32>(b);
            // The weighted step is cut toward zero before it is added, for each target separately:
            // 0.5 * 3 adds 1 and 0.5 * -3 adds -1.
            d = static_cast<T>(d + static_cast<Sint32>(w * delta));
        }
        std::memcpy(dst + c * sizeof(T), &d, sizeof(T));
    }
}

// Expects n tightly packed vectors of three floats. len is the squared length: (0, 3, 4) gives 25,
// is scaled by 1/5 and becomes (0, 0.6, 0.8).
void Renormalize(Float32 *v, Sint32 n)
{
    for (Sint32 i = 0; i < n; ++i, v += 3) {
        const Float32 len = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (len <= 0.0f) continue;  // a zero vector stays zero
        const Float32 k = kxInvSqrt(len);
        v[0] *= k, v[1] *= k, v[2] *= k;
    }
}

}  // namespace

}  // namespace kxgl

extern "C" {

// Lays the copy out in the memory at dst and returns the bytes used. With a null dst the same code
// only measures, so each Take must run in the same order and with the same counts in both cases,
// and writes are guarded by copy. What is not duplicated still points into obj, which must
// therefore outlive the copy.
Sint32 kxSetupMorphObject(KXS_OBJECT *dst, const KXS_OBJECT *obj, const KXS_MORPHTARGETLIST *list, Uint32 flags)
{
    using namespace kxgl;
    CopyLayout L(dst);
    KXS_OBJECT *copy = L.Take<KXS_OBJECT>(1);
    const bool all = (flags & KXD_MORPHSETUP_COPY_ALL) != 0, buffers = (flags & KXD_MORPHSETUP_BUFFER) != 0;
    if (copy) {
        *copy = *obj;
        copy->type |= 0x100;
        if (all) copy->type |= 0x80;
        // kxReleaseMorphObject tests this bit to decide whether the primitive lists have buffers
        // to delete.
        if (buffers) copy->type |= 0x1000000;
    }
    // Without this flag the materials, nodes and subobjects keep the pointers taken over from obj
    // by the struct copy.
    if (all) {
        KXS_MATERIALPTR *mats;
        KXS_SUBOBJ *subs;
        CopyMaterials(L, mats, obj->matptr_list, obj->n_mat);
        auto *nodes = static_cast<KXS_NODE *>(
            L.Copy(obj->nodelist, (obj->nodelist && obj->n_node > 0 ? obj->n_node : 0) * sizeof(KXS_NODE), 16));
        CopySubObjects(L, subs, obj->subobj_list, obj->n_subobj);
        if (copy) copy->matptr_list = mats, copy->nodelist = nodes, copy->subobj_list = subs;
    }
    if (all || buffers) {
        KXS_PRIMLISTPTR *prims;
        CopyPrimitives(L, prims, obj->primlistptr_list, obj->n_primlist, buffers);
        if (copy) copy->primlistptr_list = prims;
    }
    const Sint32 n = obj->vtxlistptr_list ? obj->n_vtxlist : 0;
    KXS_VTXLISTPTR *lists = L.Take<KXS_VTXLISTPTR>(n);
    if (copy) copy->vtxlistptr_list = lists;
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_VTXLISTPTR &src = obj->vtxlistptr_list[i];
        // Each entry starts out equal to the source entry. Lists that leave the loop early stay
        // shared, and kxCalcMorph and kxReleaseMorphObject recognise them by the equal list
        // pointer.
        if (copy) lists[i] = src;
        // Only vertex descriptor lists in client memory can be morphed; one already in a buffer
        // has no data here to read.
        if (!(src.type & KXD_VTXTYPE_GL_VERTEXDESC) || (src.type & KXD_VTXTYPE_GL_BUFFER) || !src.list) continue;
        const auto &s = *static_cast<const KXS_VTXLIST_GL_DESC *>(src.list);
        const Uint32 kinds = MorphedKinds(s, list, i, flags);
        if (!kinds) continue;
        KXS_VTXLIST_GL_DESC *d = L.Take<KXS_VTXLIST_GL_DESC>(1);
        KXS_VTXARRAY_GL *arrays = L.Take<KXS_VTXARRAY_GL>(s.nArray > 0 ? s.nArray : 0);
        const size_t nv = s.nVtx > 0 ? static_cast<size_t>(s.nVtx) : 0;
        // In buffer mode every array lives in the buffer.
        const Uint32 owned = buffers ? 0xFFFFFFFFu : kinds;
        // This sum must follow the same formula as the offsets assigned further down. With 100
        // vertices, a float kind takes 1200 bytes and a colour array with a stride of 4 takes 400,
        // so bytes is 1600.
        size_t bytes = 0;
        for (Sint32 j = 0; j < s.nArray; ++j) {
            const KXS_VTXARRAY_GL &a = s.pArray[j];
            if (owned & a.type) bytes += (a.type & kFloatKinds) ? 12 * nv : ArrayStride(a) * nv;
        }
        // Rounded up to a multiple of 8 so that the next Take starts aligned: 1205 becomes 1208.
        // In buffer mode the data takes no room in the block.
        unsigned char *data = buffers ? nullptr : L.Take<unsigned char>((bytes + 7) & ~size_t(7));
        // The measuring pass ends here for this list, before any vertex buffer is created.
        if (!copy) continue;
        *d = s;
        d->pArray = arrays;
        d->pBuf = data;
        d->bufSize = static_cast<Sint32>(bytes);
        d->bufName = 0;
        if (buffers) {
            GLuint name = 0;
            glGenBuffers(1, &name);
            glBindBuffer(GL_ARRAY_BUFFER, name);
            // Only storage is reserved. The contents are undefined until kxCalcMorph has filled
            // them, so it has to run before the copy is drawn.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            d->bufName = name;
            lists[i].type = KXD_VTXTYPE_GL_VERTEXDESC | KXD_VTXTYPE_GL_BUFFER;
        }
        size_t at = 0;
        for (Sint32 j = 0; j < s.nArray; ++j) {
            arrays[j] = s.pArray[j];
            KXS_VTXARRAY_GL &a = arrays[j];
            // An array that is not morphed keeps the source pointer, which is how kxCalcMorph
            // knows not to write to it.
            if (!(owned & a.type)) continue;
            // Float kinds are redescribed as packed floats here, because the source may hold them
            // in another format that kxCalcMorph decodes on each reset.
            if (a.type & kFloatKinds) {
                a.size = 3;
                a.dataType = KXD_DATATYPE_GL_FLOAT;
                a.stride = 12;
            }
            // Offsets into the buffer in buffer mode.
            a.ptr = data ? static_cast<void *>(data + at) : reinterpret_cast<void *>(static_cast<uintptr_t>(at));
            // Arrays follow one another without gaps: after 1200 bytes of positions for 100
            // vertices, the next owned array starts at offset 1200.
            at += (a.type & kFloatKinds) ? 12 * nv : ArrayStride(a) * nv;
        }
        lists[i].list = d;
    }
    return static_cast<Sint32>(L.size());
}

// Deletes the GL buffers made for the copy, so a GL context must be current. The memory block
// holding the copy stays with the caller. Comparing with obj keeps buffers that belong to the
// source from being deleted.
void kxReleaseMorphObject(KXS_OBJECT *copy, const KXS_OBJECT *obj)
{
    if (!copy || !obj) return;
    for (Sint32 i = 0; i < copy->n_vtxlist && copy->vtxlistptr_list && obj->vtxlistptr_list; ++i) {
        KXS_VTXLISTPTR &p = copy->vtxlistptr_list[i];
        if (!(p.type & KXD_VTXTYPE_GL_BUFFER) || !p.list || p.list == obj->vtxlistptr_list[i].list) continue;
        auto *d = static_cast<KXS_VTXLIST_GL_DESC *>(p.list);
        if (d->bufName) glDeleteBuffers(1, &d->bufName);
        // Clearing the name keeps a second call from deleting a buffer that has since been given
        // the same name.
        d->bufName = 0;
    }
    if ((copy->type & 0x1000000) && copy->primlistptr_list != obj->primlistptr_list)
        kxgl::ReleasePrimitiveBuffers(copy->primlistptr_list, copy->n_primlist);
}

// The flags and targets must be the ones later given to kxSetupMorphObject, since both decide
// which arrays get storage.
Sint32 kxGetMorphObjectSize(const KXS_OBJECT *obj, const KXS_MORPHTARGETLIST *list, Uint32 flags)
{
    return kxSetupMorphObject(nullptr, obj, list, flags);
}

// Rebuilds the morphed arrays from obj on every call, so results do not accumulate between frames.
// For each list it resets the arrays, adds the weighted targets, then renormalizes if asked. Lists
// shared with obj are left alone.
void kxCalcMorph(KXS_OBJECT *copy, const KXS_OBJECT *obj, const KXS_MORPHTARGETLIST *list, const Float32 *weights,
                 Uint32 flags)
{
    using namespace kxgl;
    if (!copy || !obj || !obj->vtxlistptr_list || !copy->vtxlistptr_list) return;
    for (Sint32 i = 0; i < obj->n_vtxlist; ++i) {
        const KXS_VTXLISTPTR &sp = obj->vtxlistptr_list[i];
        const KXS_VTXLISTPTR &dp = copy->vtxlistptr_list[i];
        if (!sp.list || dp.list == sp.list || !(dp.type & KXD_VTXTYPE_GL_VERTEXDESC) || (sp.type & KXD_VTXTYPE_GL_BUFFER))
            continue;
        const auto &S = *static_cast<const KXS_VTXLIST_GL_DESC *>(sp.list);
        const auto &D = *static_cast<const KXS_VTXLIST_GL_DESC *>(dp.list);
        // A list in a buffer has offsets for pointers; every array is its own.
        unsigned char *mapped = nullptr;
        if ((dp.type & KXD_VTXTYPE_GL_BUFFER) && D.bufName) {
            glBindBuffer(GL_ARRAY_BUFFER, D.bufName);
            // Read access is needed as well as write, because blending adds to values already in
            // the buffer.
            mapped = static_cast<unsigned char *>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE));
            if (!mapped) continue;
        }
        // Gives the writable address of an array, or null if the copy shares it with the source,
        // where writing would change obj itself. In a mapped buffer d.ptr is an offset, so 1200
        // becomes mapped + 1200.
        auto own = [mapped](const KXS_VTXARRAY_GL &d, const KXS_VTXARRAY_GL &src) -> unsigned char * {
            if (mapped) return mapped + reinterpret_cast<uintptr_t>(d.ptr);
            return d.ptr == src.ptr ? nullptr : static_cast<unsigned char *>(d.ptr);
        };
        const Sint32 nv = std::min(S.nVtx, D.nVtx);
        // Reset: only arrays with data of their own are written.
        for (Sint32 j = 0; j < S.nArray && j < D.nArray; ++j) {
            const KXS_VTXARRAY_GL &a = S.pArray[j];
            const KXS_VTXARRAY_GL &b = D.pArray[j];
            unsigned char *to = own(b, a);
            if (!to) continue;
            const auto *from = static_cast<const unsigned char *>(a.ptr);
            const size_t stride = ArrayStride(a);
            const bool floats3 = a.dataType == KXD_DATATYPE_GL_FLOAT && a.size == 3;
            // Source data already in the copy's layout is moved in one block; the branches below
            // decode other formats to three floats a vertex.
            if ((a.type & kFloatKinds) && floats3 && stride == 12) {
                std::memcpy(to, from, 12 * static_cast<size_t>(nv > 0 ? nv : 0));
            } else if (a.type & KXD_VTXARRAYTYPE_GL_POS) {
                for (Sint32 v = 0; v < nv; ++v) DecodePosition(a, from + v * stride, reinterpret_cast<Float32 *>(to) + 3 * v);
            } else if (a.type & (KXD_VTXARRAYTYPE_GL_NRM | KXD_VTXARRAYTYPE_GL_TAN | KXD_VTXARRAYTYPE_GL_BNRM)) {
                for (Sint32 v = 0; v < nv; ++v) DecodeDirection(a, from + v * stride, reinterpret_cast<Float32 *>(to) + 3 * v);
            } else {
                // The remaining kinds keep the source format and stride, so no conversion is
                // needed.
                CopyElements(to, from, a, nv);
            }
        }
        // With no targets or no weights, the arrays simply keep their reset values.
        for (Sint32 t = 0; list && list->mrphtgtptr_list && weights && t < list->n_mrphtgt; ++t) {
            const Float32 w = weights[t];
            const KXS_VTXLIST_GL_DESC *T = TargetList(list, t, i);
            if (w == 0.0f || !T) continue;
            // A target with fewer vertices than the list moves just the first ones; the rest stay
            // as they are.
            const Sint32 count = std::min(nv, T->nVtx);
            for (Sint32 k = 0; k < T->nArray && T->pArray; ++k) {
                const KXS_VTXARRAY_GL &ta = T->pArray[k];
                // The difference bit is removed so that the kind can be matched against the
                // channel table and the arrays of both lists.
                const Uint32 kind = ta.type & ~KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF;
                const bool diff = (ta.type & KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF) != 0;
                if (!(flags & ChannelOf(kind))) continue;
                const KXS_VTXARRAY_GL *sa = FindArray(S, kind);
                const KXS_VTXARRAY_GL *da = FindArray(D, kind);
                if (!sa || !da || !ta.ptr) continue;
                // Flags here may name a channel that was not requested at setup. Its array is then
                // still shared and is skipped.
                unsigned char *out = own(*da, *sa);
                if (!out) continue;
                const auto *tp = static_cast<const unsigned char *>(ta.ptr);
                const auto *bp = static_cast<const unsigned char *>(sa->ptr);
                const size_t ts = ArrayStride(ta), bs = ArrayStride(*sa), ds = ArrayStride(*da);
                if ((kind & kFloatKinds) && diff && ts == 12 && ds == 12) {
                    // Packed differences: one multiply-add a float.
                    const Float32 *t = reinterpret_cast<const Float32 *>(tp);
                    Float32 *o = reinterpret_cast<Float32 *>(out);
                    const size_t floats = 3 * static_cast<size_t>(count > 0 ? count : 0);
                    for (size_t f = 0; f < floats; ++f) o[f] += w * t[f];
                    continue;
                }
                if (kind & kFloatKinds) {
                    const bool pos = (kind & KXD_VTXARRAYTYPE_GL_POS) != 0;
                    // Target data of these kinds is read as three floats, without looking at its
                    // dataType. For difference targets base stays zero, so the same formula serves
                    // both cases.
                    for (Sint32 v = 0; v < count; ++v) {
                        Float32 base[3] = {}, tv[3];
                        std::memcpy(tv, tp + v * ts, sizeof tv);
                        if (!diff) {
                            if (pos)
                                DecodePosition(*sa, bp + v * bs, base);
                            else
                                DecodeDirection(*sa, bp + v * bs, base);
                        }
                        Float32 *o = reinterpret_cast<Float32 *>(out + v * ds);
                        // base comes from the source object, not from the partly blended output,
                        // so the order of targets does not matter beyond rounding. From 2.0, a
                        // target of 4.0 at weight 0.5 and one of 1.0 at 0.25 give 2 + 1 - 0.25 =
                        // 2.75.
                        for (int c = 0; c < 3; ++c) o[c] += w * (tv[c] - base[c]);
                    }
                    continue;
                }
                for (Sint32 v = 0; v < count; ++v) {
                    unsigned char *o = out + v * ds;
                    const unsigned char *b = bp + v * bs, *x = tp + v * ts;
                    // The base array's type and component count are used for the target as well,
                    // so the target must hold the same format. Types not listed are read as
                    // floats.
                    switch (sa->dataType) {
                    case KXD_DATATYPE_GL_BYTE: AddComponents<Sint8>(o, b, x, sa->size, w, diff); break;
                    case KXD_DATATYPE_GL_UNSIGNED_BYTE: AddComponents<Uint8>(o, b, x, sa->size, w, diff); break;
                    case KXD_DATATYPE_GL_SHORT: AddComponents<Sint16>(o, b, x, sa->size, w, diff); break;
                    case KXD_DATATYPE_GL_UNSIGNED_SHORT: AddComponents<Uint16>(o, b, x, sa->size, w, diff); break;
                    default: AddComponents<Float32>(o, b, x, sa->size, w, diff); break;
                    }
                }
            }
        }
        const struct {
            Uint32 channel, normalize, kind;
        } renorm[3] = {{KXD_MORPH_NRM, KXD_MORPH_NORMALIZE_NRM, KXD_VTXARRAYTYPE_GL_NRM},
                       {KXD_MORPH_TAN, KXD_MORPH_NORMALIZE_TAN, KXD_VTXARRAYTYPE_GL_TAN},
                       {KXD_MORPH_BNRM, KXD_MORPH_NORMALIZE_BNRM, KXD_VTXARRAYTYPE_GL_BNRM}};
        // Runs after all targets are added, since a weighted sum of directions is generally not of
        // unit length. Both the channel and its normalize bit must be set, and the array must be
        // the copy's own, which guarantees the packed layout Renormalize expects.
        for (const auto &r : renorm) {
            const KXS_VTXARRAY_GL *da = FindArray(D, r.kind);
            const KXS_VTXARRAY_GL *sa = FindArray(S, r.kind);
            unsigned char *out = da && sa ? own(*da, *sa) : nullptr;
            if ((flags & r.channel) && (flags & r.normalize) && out) Renormalize(reinterpret_cast<Float32 *>(out), nv);
        }
        if (mapped) {
            // The buffer has to be unmapped before GL can draw from it.
            glUnmapBuffer(GL_ARRAY_BUFFER);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }
}

}  // extern "C"
