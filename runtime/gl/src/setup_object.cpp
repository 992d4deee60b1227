// setup_object.cpp - the envelope work copy of an object: for every weighted
// vertex list a description whose positions and directions are float arrays
// the software envelope fills, and whose other arrays are copies. One
// function lays the copy out for both the size pass and the build pass.
#include "vertex_arrays.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>

namespace kxgl {

namespace {

constexpr Uint32 kWorkKinds = 0xFF9;  // all but WGT and MTXIDX
// The envelope writes these as three packed floats, so they take 12 bytes a vertex whatever format
// the source has.
constexpr Uint32 kFloatKinds = KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_NRM | KXD_VTXARRAYTYPE_GL_TAN |
                               KXD_VTXARRAYTYPE_GL_BNRM;
constexpr Uint32 kDirections[3] = {KXD_VTXARRAYTYPE_GL_NRM, KXD_VTXARRAYTYPE_GL_TAN, KXD_VTXARRAYTYPE_GL_BNRM};

// Places records one after the other; writes nothing in the size pass.
class Layout {
public:
    // A null base selects the size pass: offsets advance as usual, but the returned pointers are
    // null.
    explicit Layout(void *base) : base_(static_cast<unsigned char *>(base)) {}
    template <class T>
    T *Take(size_t count)
    {
        // Rounds the offset up to the type's alignment: offset 20 with alignment 8 becomes 24. The
        // offset is aligned, not the address, so the base itself must be suitably aligned. Both
        // passes must take the same records in the same order, or the build overruns the size that
        // was reported.
        at_ = (at_ + alignof(T) - 1) & ~(alignof(T) - 1);
        T *p = base_ ? reinterpret_cast<T *>(base_ + at_) : nullptr;
        at_ += sizeof(T) * count;
        return p;
    }
    unsigned char *Bytes(size_t count)
    {
        at_ = (at_ + 7) & ~size_t(7);
        unsigned char *p = base_ ? base_ + at_ : nullptr;
        at_ += count;
        return p;
    }
    size_t size() const { return at_; }

private:
    unsigned char *base_;
    size_t at_ = 0;
};

// Either kind of array, weights or matrix indices, is enough. The test reads the description's
// type bits, not its array table.
bool IsWeighted(const KXS_VTXLISTPTR &p)
{
    if (!(p.type & 0xFFFF) || !p.list) return false;
    const auto *d = static_cast<const KXS_VTXLIST_GL_DESC *>(p.list);
    return (d->type & (KXD_VTXARRAYTYPE_GL_WGT | KXD_VTXARRAYTYPE_GL_MTXIDX)) != 0;
}

// Maps a list's buffer while a copy reads or writes it.
class MappedBuffer {
public:
    MappedBuffer(Uint32 name, GLenum access) : name_(name)
    {
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        data_ = static_cast<unsigned char *>(glMapBuffer(GL_ARRAY_BUFFER, access));
    }
    ~MappedBuffer()
    {
        // Source and destination mappings are alive together, so another buffer may be bound by
        // now, and glUnmapBuffer acts on the bound one. A failed mapping leaves data_ null and has
        // nothing to unmap.
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        if (data_) glUnmapBuffer(GL_ARRAY_BUFFER);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    unsigned char *data() const { return data_; }

private:
    Uint32 name_;
    unsigned char *data_;
};

}  // namespace

}  // namespace kxgl

extern "C" {

// The table starts right after the list records, as kxSetupObject lays it out. No padding can fall
// between them, because a Sint32 needs no stricter alignment than a record holding a pointer. A
// change to the layout there must be repeated here.
Sint32 *kxGetSetupObjectNodeTable(KXS_ENVELOPE_OBJECT *work)
{
    const KXS_OBJECT *obj = work->object;
    return reinterpret_cast<Sint32 *>(work->lists + (obj->vtxlistptr_list ? obj->n_vtxlist : 0));
}

// With a null dst this returns the byte size and writes nothing; with a block of that size it
// builds the copy. Object and mode must be the same in both calls. The header keeps a pointer to
// the object, which must therefore outlive the copy. A build that uses buffers, on either side,
// needs a current GL context.
Sint32 kxSetupObject(KXS_ENVELOPE_OBJECT *dst, const KXS_OBJECT *obj, Uint32 mode)
{
    using namespace kxgl;
    const bool build = dst != nullptr;
    const bool buffer = (mode & KXD_SETUP_BUFFER) != 0;
    const Sint32 n = obj->vtxlistptr_list ? obj->n_vtxlist : 0;
    Layout L(dst);
    KXS_ENVELOPE_OBJECT *header = L.Take<KXS_ENVELOPE_OBJECT>(1);
    KXS_VTXLISTPTR *lists = L.Take<KXS_VTXLISTPTR>(n);
    Sint32 *nodes = L.Take<Sint32>(n);
    // Records for each list the node of a meshset that uses it, with -1 for none; if several share
    // a list, the last one stays. For versions below 3 the table is only reserved here, and
    // kxCalcSoftwareEnvelopeClip fills it.
    if (build && obj->version >= 3) {
        for (Sint32 i = 0; i < n; ++i) nodes[i] = -1;
        for (Sint32 s = 0; s < obj->n_subobj && obj->subobj_list; ++s) {
            const KXS_SUBOBJ &sub = obj->subobj_list[s];
            for (Sint32 m = 0; m < sub.nMsst && sub.msstList; ++m)
                if (sub.msstList[m].vtxList >= 0 && sub.msstList[m].vtxList < n)
                    nodes[sub.msstList[m].vtxList] = sub.msstList[m].node;
        }
    }
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_VTXLISTPTR &src = obj->vtxlistptr_list[i];
        if (!IsWeighted(src)) {
            // A zero type marks a list without a work copy, which the envelope then skips.
            if (build) lists[i] = KXS_VTXLISTPTR{0, nullptr};
            continue;
        }
        const auto &s = *static_cast<const KXS_VTXLIST_GL_DESC *>(src.list);
        const bool objectSpace = (s.type & KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL) != 0;
        const size_t nv = s.nVtx > 0 ? static_cast<size_t>(s.nVtx) : 0;
        Sint32 count = 0;
        size_t bytes = 0;
        // Counts arrays and bytes exactly as the build below places them. With 100 vertices, a
        // position, a normal and an array of stride 8 need 1200 + 1200 + 800 = 3200 bytes.
        for (Sint32 j = 0; j < s.nArray && s.pArray; ++j) {
            const KXS_VTXARRAY_GL &a = s.pArray[j];
            if (!(a.type & kWorkKinds)) continue;
            ++count;
            bytes += (a.type & kFloatKinds) ? 12 * nv : ArrayStride(a) * nv;
        }
        bool missing[3] = {};
        // Object-space lists get all three directions as output even where the source has none, so
        // room is added for those absent.
        for (int k = 0; k < 3; ++k)
            if (objectSpace && !FindArray(s, kDirections[k])) {
                missing[k] = true;
                ++count;
                bytes += 12 * nv;
            }
        KXS_VTXLIST_GL_DESC *d = L.Take<KXS_VTXLIST_GL_DESC>(1);
        KXS_VTXARRAY_GL *arrays = L.Take<KXS_VTXARRAY_GL>(count);
        unsigned char *data = buffer ? nullptr : L.Bytes(bytes);
        // The size pass ends here for this list, so whatever needs room in the block must be taken
        // above.
        if (!build) continue;

        Uint32 name = 0;
        std::unique_ptr<MappedBuffer> out, in;
        if (buffer) {
            glGenBuffers(1, &name);
            glBindBuffer(GL_ARRAY_BUFFER, name);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
            out = std::make_unique<MappedBuffer>(name, GL_WRITE_ONLY);
        }
        const unsigned char *srcBase = nullptr;
        if (src.type & KXD_VTXTYPE_GL_BUFFER) {
            in = std::make_unique<MappedBuffer>(s.bufName, GL_READ_ONLY);
            srcBase = in->data();
        }
        // If mapping failed this is null: the descriptions are still filled in, but no vertex data
        // is written.
        unsigned char *write = buffer ? (out ? out->data() : nullptr) : data;
        size_t offset = 0;
        Sint32 k = 0;
        // Fills the next description, moves the offset on and returns where to write, or null. It
        // must run as often, and with the same lengths, as the counting above, or the array table
        // and the data overrun.
        auto place = [&](Uint32 type, Sint32 size, Uint32 dataType, Sint32 stride, size_t length) {
            KXS_VTXARRAY_GL &w = arrays[k++];
            w.type = type;
            w.size = size;
            w.dataType = dataType;
            w.stride = stride;
            // With a bound buffer OpenGL takes a pointer as a byte offset, so buffer mode stores
            // the offset itself.
            w.ptr = buffer ? reinterpret_cast<void *>(offset) : data + offset;
            unsigned char *at = write ? write + offset : nullptr;
            offset += length;
            return at;
        };
        for (Sint32 j = 0; j < s.nArray && s.pArray; ++j) {
            const KXS_VTXARRAY_GL &a = s.pArray[j];
            if (!(a.type & kWorkKinds)) continue;
            if (a.type & kFloatKinds) {
                // Source values are not copied: positions and directions stay zero until the
                // envelope has run.
                if (unsigned char *at = place(a.type, 3, KXD_DATATYPE_GL_FLOAT, 12, 12 * nv)) std::memset(at, 0, 12 * nv);
                continue;
            }
            const size_t length = ArrayStride(a) * nv;
            unsigned char *at = place(a.type, a.size, a.dataType, a.stride, length);
            const unsigned char *from = (src.type & KXD_VTXTYPE_GL_BUFFER)
                                            ? (srcBase ? srcBase + reinterpret_cast<uintptr_t>(a.ptr) : nullptr)
                                            : static_cast<const unsigned char *>(a.ptr);
            // An interleaved array ends with its last element, not a whole
            // stride later: reading stride times vertices would run past
            // the source block.
            const size_t element = static_cast<size_t>(a.size * DataTypeSize(a.dataType));
            // With stride 24, two floats and 10 vertices this copies 24 * 9 + 8 = 224 bytes, not
            // 240.
            if (at && from && nv) std::memcpy(at, from, ArrayStride(a) * (nv - 1) + std::min(element, ArrayStride(a)));
        }
        for (int m = 0; m < 3; ++m)
            if (missing[m])
                if (unsigned char *at = place(kDirections[m], 3, KXD_DATATYPE_GL_FLOAT, 12, 12 * nv))
                    std::memset(at, 0, 12 * nv);

        *d = KXS_VTXLIST_GL_DESC{};
        // Dropping the weight and index bits means the copy no longer counts as weighted.
        d->type = (s.type & kWorkKinds) | (objectSpace ? 0xC8u : 0u);
        d->nVtx = s.nVtx;
        d->nArray = count;
        d->pArray = arrays;
        d->bufSize = static_cast<Sint32>(bytes);
        d->pBuf = data;
        d->bufName = name;
        lists[i] = KXS_VTXLISTPTR{KXD_VTXTYPE_GL_VERTEXDESC | (buffer ? KXD_VTXTYPE_GL_BUFFER : 0), d};
    }
    const Sint32 size = static_cast<Sint32>(L.size());
    if (build) {
        header->mode = mode;
        header->object = obj;
        header->size = size;
        header->lists = lists;
        header->palette = nullptr;
    }
    return size;
}

Sint32 kxGetSetupObjectSize(const KXS_OBJECT *obj, Uint32 mode)
{
    return kxSetupObject(nullptr, obj, mode);
}

// Deletes the GL buffers but not the block, which stays with the caller. The object is read here
// too, so it must still exist. Clearing the names makes a second call harmless.
void kxReleaseSetupObject(KXS_ENVELOPE_OBJECT *work)
{
    if (!work || !work->object) return;
    for (Sint32 i = 0; i < work->object->n_vtxlist; ++i) {
        KXS_VTXLISTPTR &p = work->lists[i];
        if (!(p.type & KXD_VTXTYPE_GL_BUFFER) || !p.list) continue;
        auto *d = static_cast<KXS_VTXLIST_GL_DESC *>(p.list);
        if (d->bufName) glDeleteBuffers(1, &d->bufName);
        d->bufName = 0;
    }
}

}  // extern "C"
