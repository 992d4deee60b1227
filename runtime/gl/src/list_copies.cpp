// list_copies.cpp - deep copies of an object's material, sub-object and
// primitive lists into caller memory, in two passes through one code path
// (a null destination only measures), and primitive indices moved into
// OpenGL element buffers.
#include "list_copies.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kxgl {

void *CopyLayout::Take(size_t bytes, size_t align)
{
    at_ = (at_ + align - 1) & ~(align - 1);
    void *p = base_ ? base_ + at_ : nullptr;
    at_ += bytes;
    return p;
}

void *CopyLayout::Copy(const void *src, size_t bytes, size_t align)
{
    void *p = Take(bytes, align);
    if (p && src && bytes) std::memcpy(p, src, bytes);
    return p;
}

namespace {

// A pointer field of a description and the size of the record it names.
struct Shared {
    size_t offset;
    size_t bytes;
};

struct Kind {
    Uint32 bit;
    Uint32 written;
    size_t descBytes;
    Shared shared[3];
    int nShared;
    size_t nTexOffset, texDescOffset, texBytes;
    Shared sub[4];
    int nSub;
};

#define FIELD(T, f) offsetof(T, f)

const Kind kStdUser = {
    KXD_MATTYPE_GL_STDSHADERDESC | KXD_MATTYPE_GL_USERPROFILE, 6, sizeof(KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE),
    {{FIELD(KXS_MATERIAL_STDSHADER_DESC, pColor), sizeof(KXS_MATERIAL_STDSHADER_COLOR)},
     {FIELD(KXS_MATERIAL_STDSHADER_DESC, pLogic), sizeof(KXS_MATERIAL_LOGIC)}},
    2, FIELD(KXS_MATERIAL_STDSHADER_DESC, nTex), FIELD(KXS_MATERIAL_STDSHADER_DESC, pTexDesc),
    sizeof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC),
    {{FIELD(KXS_MATERIAL_STDSHADER_TEXMAP_DESC, pBorderColor), sizeof(KXS_RGBA)},
     {FIELD(KXS_MATERIAL_STDSHADER_TEXMAP_DESC, pFilterMode), sizeof(KXS_TEXTURE_FILTERMODE)},
     {FIELD(KXS_MATERIAL_STDSHADER_TEXMAP_DESC, pLodParam), sizeof(KXS_TEXTURE_LOD_PARAM)}},
    3};

Kind StdKind()
{
    Kind k = kStdUser;
    k.bit = KXD_MATTYPE_GL_STDSHADERDESC;
    k.written = 2;
    k.descBytes = sizeof(KXS_MATERIAL_STDSHADER_DESC);
    return k;
}

const Kind kShort = {
    KXD_MATTYPE_GL_SHORTDESC, 8, sizeof(KXS_MATERIAL_GL_SHORT_DESC),
    {{FIELD(KXS_MATERIAL_GL_SHORT_DESC, pColor), sizeof(KXS_MATERIAL_STDSHADER_COLOR)},
     {FIELD(KXS_MATERIAL_GL_SHORT_DESC, pLogic), sizeof(KXS_MATERIAL_GL_SHORT_LOGIC)}},
    2, FIELD(KXS_MATERIAL_GL_SHORT_DESC, nTex), FIELD(KXS_MATERIAL_GL_SHORT_DESC, pTexDesc),
    sizeof(KXS_MATERIAL_GL_SHORT_TEXDESC),
    {{FIELD(KXS_MATERIAL_GL_SHORT_TEXDESC, pCombine), sizeof(KXS_MATERIAL_GL_COMBINE)},
     {FIELD(KXS_MATERIAL_GL_SHORT_TEXDESC, pFilterMode), sizeof(KXS_TEXTURE_FILTERMODE)}},
    2};

const Kind kFixed = {
    KXD_MATTYPE_GL_FIXEDDESC, 1, sizeof(KXS_MATERIAL_GL_DESC),
    {{FIELD(KXS_MATERIAL_GL_DESC, pFront), sizeof(KXS_MATERIAL_STDSHADER_COLOR)},
     {FIELD(KXS_MATERIAL_GL_DESC, pBack), sizeof(KXS_MATERIAL_STDSHADER_COLOR)},
     {FIELD(KXS_MATERIAL_GL_DESC, pLogic), sizeof(KXS_MATERIAL_LOGIC)}},
    3, FIELD(KXS_MATERIAL_GL_DESC, nTex), FIELD(KXS_MATERIAL_GL_DESC, pTexDesc), sizeof(KXS_MATERIAL_GL_TEXDESC),
    {{FIELD(KXS_MATERIAL_GL_TEXDESC, pCombine), sizeof(KXS_MATERIAL_GL_COMBINE)},
     {FIELD(KXS_MATERIAL_GL_TEXDESC, pBorderColor), sizeof(KXS_RGBA)},
     {FIELD(KXS_MATERIAL_GL_TEXDESC, pFilterMode), sizeof(KXS_TEXTURE_FILTERMODE)},
     {FIELD(KXS_MATERIAL_GL_TEXDESC, pLodParam), sizeof(KXS_TEXTURE_LOD_PARAM)}},
    4};

#undef FIELD

// The kind of a material, tested in the order 0x2, 0x8, 0x1; null for
// kinds that are not copied.
const Kind *KindOf(const KXS_MATERIALPTR &m)
{
    static const Kind std = StdKind();
    if (!m.ptr) return nullptr;
    if (m.type & KXD_MATTYPE_GL_STDSHADERDESC) return (m.type & KXD_MATTYPE_GL_USERPROFILE) ? &kStdUser : &std;
    if (m.type & KXD_MATTYPE_GL_SHORTDESC) return &kShort;
    if (m.type & KXD_MATTYPE_GL_FIXEDDESC) return &kFixed;
    return nullptr;
}

void *PointerAt(const void *record, size_t offset)
{
    void *p;
    std::memcpy(&p, static_cast<const unsigned char *>(record) + offset, sizeof p);
    return p;
}

void SetPointerAt(void *record, size_t offset, const void *value)
{
    std::memcpy(static_cast<unsigned char *>(record) + offset, &value, sizeof value);
}

Sint32 IntAt(const void *record, size_t offset)
{
    Sint32 v;
    std::memcpy(&v, static_cast<const unsigned char *>(record) + offset, sizeof v);
    return v;
}

// The copied record of an earlier material whose field names the same
// source record, or null.
void *EarlierCopy(const KXS_MATERIALPTR *dst, const KXS_MATERIALPTR *src, Sint32 k, const void *record, size_t bytes,
                  bool &found)
{
    found = false;
    for (Sint32 j = 0; j < k; ++j) {
        const Kind *kind = KindOf(src[j]);
        if (!kind) continue;
        for (int f = 0; f < kind->nShared; ++f) {
            if (kind->shared[f].bytes != bytes || PointerAt(src[j].ptr, kind->shared[f].offset) != record) continue;
            found = true;
            return dst ? PointerAt(dst[j].ptr, kind->shared[f].offset) : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// Copies one primitive description with its counts and index pointers;
// the index block is left to the caller.
KXS_PRIMLIST_GL_DESC *CopyGLDescription(CopyLayout &L, const KXS_PRIMLIST_GL_DESC &s)
{
    auto *d = static_cast<KXS_PRIMLIST_GL_DESC *>(L.Copy(&s, sizeof s));
    const size_t n = s.nPrim > 0 ? static_cast<size_t>(s.nPrim) : 0;
    auto *counts = static_cast<Sint32 *>(L.Copy(s.pCount, n * sizeof(Sint32), 4));
    auto *starts = static_cast<Uint16 **>(L.Copy(s.pIndex, n * sizeof(Uint16 *)));
    if (d) {
        d->pCount = counts;
        d->pIndex = starts;
    }
    return d;
}

namespace {

void CopyCommon(CopyLayout &L, const KXS_PRIMLISTPTR &s, KXS_PRIMLISTPTR *d)
{
    const Uint32 type = static_cast<Uint32>(s.type);
    auto block = [&L](const Uint16 *from, size_t count) {
        return static_cast<Uint16 *>(L.Copy(from, ((count * 2 + 3) & ~size_t(3)), 4));
    };
    if (type & (KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R | KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L)) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R *>(s.list);
        auto *c = static_cast<KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R *>(L.Copy(&p, sizeof p));
        size_t total = 0;
        for (Sint32 i = 0; i < p.nStrip; ++i) total += p.lenPtr[i];
        Uint16 *len = block(p.lenPtr, static_cast<size_t>(p.nStrip > 0 ? p.nStrip : 0));
        Uint16 *idx = block(p.ptr, total * static_cast<size_t>(p.nIdxSet));
        if (c) c->lenPtr = len, c->ptr = idx;
        if (d) d->list = c;
    } else if (type & (KXD_PRIMTYPE_COMMON_TRIANGLES | KXD_PRIMTYPE_COMMON_QUADS)) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRIANGLES *>(s.list);
        auto *c = static_cast<KXS_PRIMLIST_COMMON_TRIANGLES *>(L.Copy(&p, sizeof p));
        const size_t corners = (type & KXD_PRIMTYPE_COMMON_TRIANGLES) ? 3 : 4;
        Uint16 *idx = block(p.ptr, corners * static_cast<size_t>(p.nPrim) * static_cast<size_t>(p.nIdxSet));
        if (c) c->ptr = idx;
        if (d) d->list = c;
    } else if (type & KXD_PRIMTYPE_COMMON_TRI_QUADS) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRI_QUADS *>(s.list);
        auto *c = static_cast<KXS_PRIMLIST_COMMON_TRI_QUADS *>(L.Copy(&p, sizeof p));
        Uint16 *tri = block(p.triPtr, 3 * static_cast<size_t>(p.nTri) * static_cast<size_t>(p.nIdxSet));
        Uint16 *quad = block(p.quadPtr, 4 * static_cast<size_t>(p.nQuad) * static_cast<size_t>(p.nIdxSet));
        if (c) c->triPtr = tri, c->quadPtr = quad;
        if (d) d->list = c;
    }
}

}  // namespace

Sint32 CopyMaterials(CopyLayout &L, KXS_MATERIALPTR *&out, const KXS_MATERIALPTR *src, Sint32 count)
{
    const size_t n = src && count > 0 ? static_cast<size_t>(count) : 0;
    auto *dst = static_cast<KXS_MATERIALPTR *>(L.Copy(src, n * sizeof(KXS_MATERIALPTR)));
    out = dst;
    for (size_t k = 0; k < n; ++k) {
        const Kind *kind = KindOf(src[k]);
        if (!kind) continue;  // other kinds keep pointing at the source
        void *desc = L.Copy(src[k].ptr, kind->descBytes);
        if (dst) dst[k] = {kind->written, desc};
        for (int f = 0; f < kind->nShared; ++f) {
            const void *record = PointerAt(src[k].ptr, kind->shared[f].offset);
            if (!record) continue;
            bool found = false;
            void *copy = nullptr;
            // The same record in an earlier field of this material (front
            // and back colours) is shared too.
            for (int g = 0; g < f && !found; ++g)
                if (kind->shared[g].bytes == kind->shared[f].bytes &&
                    PointerAt(src[k].ptr, kind->shared[g].offset) == record) {
                    found = true;
                    copy = desc ? PointerAt(desc, kind->shared[g].offset) : nullptr;
                }
            if (!found) copy = EarlierCopy(dst, src, static_cast<Sint32>(k), record, kind->shared[f].bytes, found);
            if (!found) copy = L.Copy(record, kind->shared[f].bytes);
            if (desc) SetPointerAt(desc, kind->shared[f].offset, copy);
        }
        const Sint32 nTex = IntAt(src[k].ptr, kind->nTexOffset);
        const void *maps = PointerAt(src[k].ptr, kind->texDescOffset);
        if (nTex <= 0 || !maps) continue;
        auto *copied = static_cast<unsigned char *>(L.Copy(maps, static_cast<size_t>(nTex) * kind->texBytes));
        if (desc) SetPointerAt(desc, kind->texDescOffset, copied);
        for (Sint32 t = 0; t < nTex; ++t) {
            const void *entry = static_cast<const unsigned char *>(maps) + t * kind->texBytes;
            for (int f = 0; f < kind->nSub; ++f) {
                const void *record = PointerAt(entry, kind->sub[f].offset);
                if (!record) continue;
                void *copy = L.Copy(record, kind->sub[f].bytes, 4);
                if (copied) SetPointerAt(copied + t * kind->texBytes, kind->sub[f].offset, copy);
            }
        }
    }
    return static_cast<Sint32>(L.size());
}

Sint32 CopySubObjects(CopyLayout &L, KXS_SUBOBJ *&out, const KXS_SUBOBJ *src, Sint32 count)
{
    const size_t n = src && count > 0 ? static_cast<size_t>(count) : 0;
    auto *dst = static_cast<KXS_SUBOBJ *>(L.Copy(src, n * sizeof(KXS_SUBOBJ)));
    out = dst;
    for (size_t k = 0; k < n; ++k) {
        const KXS_SUBOBJ &s = src[k];
        auto *ms = static_cast<KXS_MESHSET *>(
            L.Copy(s.msstList, (s.msstList && s.nMsst > 0 ? static_cast<size_t>(s.nMsst) : 0) * sizeof(KXS_MESHSET)));
        auto *tex = static_cast<Sint32 *>(
            L.Copy(s.texNumList, (s.texNumList && s.nTex > 0 ? static_cast<size_t>(s.nTex) : 0) * sizeof(Sint32), 4));
        if (dst) dst[k].msstList = ms, dst[k].texNumList = tex;
    }
    return static_cast<Sint32>(L.size());
}

Sint32 CopyPrimitives(CopyLayout &L, KXS_PRIMLISTPTR *&out, const KXS_PRIMLISTPTR *src, Sint32 count, bool toBuffers)
{
    const size_t n = src && count > 0 ? static_cast<size_t>(count) : 0;
    auto *dst = static_cast<KXS_PRIMLISTPTR *>(L.Copy(src, n * sizeof(KXS_PRIMLISTPTR)));
    out = dst;
    for (size_t k = 0; k < n; ++k) {
        const KXS_PRIMLISTPTR &s = src[k];
        if (!s.list) continue;
        if (!(s.type & KXD_PRIMTYPE_GL_PRIMITIVEDESC)) {
            // Other kinds stay shared when they go to buffers.
            if (!toBuffers) CopyCommon(L, s, dst ? &dst[k] : nullptr);
            continue;
        }
        const auto &p = *static_cast<const KXS_PRIMLIST_GL_DESC *>(s.list);
        KXS_PRIMLIST_GL_DESC *d = CopyGLDescription(L, p);
        if (dst) dst[k].list = d;
        if (toBuffers) {
            if (dst) dst[k].type = s.type | KXD_PRIMTYPE_GL_BUFFER;
            if (d && !(s.type & KXD_PRIMTYPE_GL_BUFFER)) kxMakeElementBuffer(d);
            else if (d) CopyElementBuffer(d, p);
            continue;
        }
        if (s.type & KXD_PRIMTYPE_GL_BUFFER) {
            if (d) CopyElementBuffer(d, p);
            continue;
        }
        const size_t bytes = p.bufSize > 0 ? static_cast<size_t>(p.bufSize) : 0;
        auto *block = static_cast<unsigned char *>(L.Copy(p.pBuf, (bytes + 3) & ~size_t(3), 4));
        if (!d) continue;
        d->pBuf = reinterpret_cast<Uint16 *>(block);
        const auto *old = reinterpret_cast<const unsigned char *>(p.pBuf);
        for (Sint32 i = 0; i < p.nPrim; ++i)
            d->pIndex[i] = reinterpret_cast<Uint16 *>(block + (reinterpret_cast<const unsigned char *>(p.pIndex[i]) - old));
    }
    return static_cast<Sint32>(L.size());
}

void CopyElementBuffer(KXS_PRIMLIST_GL_DESC *d, const KXS_PRIMLIST_GL_DESC &s)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_READ_BUFFER, s.bufName);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, s.bufSize, nullptr, GL_STATIC_DRAW);
    const void *from = glMapBuffer(GL_COPY_READ_BUFFER, GL_READ_ONLY);
    void *to = glMapBuffer(GL_COPY_WRITE_BUFFER, GL_WRITE_ONLY);
    if (from && to) std::memcpy(to, from, static_cast<size_t>(s.bufSize));
    if (to) glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    if (from) glUnmapBuffer(GL_COPY_READ_BUFFER);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    d->bufName = name;
}

void ReleasePrimitiveBuffers(KXS_PRIMLISTPTR *list, Sint32 count)
{
    for (Sint32 k = 0; k < count && list; ++k) {
        if (!(list[k].type & KXD_PRIMTYPE_GL_BUFFER) || !(list[k].type & KXD_PRIMTYPE_GL_PRIMITIVEDESC) || !list[k].list)
            continue;
        auto *p = static_cast<KXS_PRIMLIST_GL_DESC *>(list[k].list);
        if (p->bufName) glDeleteBuffers(1, &p->bufName);
        p->bufName = 0;
    }
}

}  // namespace kxgl

extern "C" {

Sint32 kxCopyMaterialList(KXS_MATERIALPTR *dst, const KXS_MATERIALPTR *src, Sint32 count)
{
    kxgl::CopyLayout L(dst);
    KXS_MATERIALPTR *out;
    return kxgl::CopyMaterials(L, out, src, count);
}

Sint32 kxCopySubObjectList(KXS_SUBOBJ *dst, const KXS_SUBOBJ *src, Sint32 count)
{
    kxgl::CopyLayout L(dst);
    KXS_SUBOBJ *out;
    return kxgl::CopySubObjects(L, out, src, count);
}

Sint32 kxCopyPrimitiveList(KXS_PRIMLISTPTR *dst, const KXS_PRIMLISTPTR *src, Sint32 count)
{
    kxgl::CopyLayout L(dst);
    KXS_PRIMLISTPTR *out;
    return kxgl::CopyPrimitives(L, out, src, count, false);
}

Sint32 kxCopyPrimitiveListToBuffers(KXS_PRIMLISTPTR *dst, const KXS_PRIMLISTPTR *src, Sint32 count)
{
    kxgl::CopyLayout L(dst);
    KXS_PRIMLISTPTR *out;
    return kxgl::CopyPrimitives(L, out, src, count, true);
}

void kxMakeElementBuffer(KXS_PRIMLIST_GL_DESC *d)
{
    if (!d) return;
    GLuint name = 0;
    glGenBuffers(1, &name);
    d->bufName = name;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, d->bufSize, d->pBuf, GL_STATIC_DRAW);
    const auto *base = reinterpret_cast<const unsigned char *>(d->pBuf);
    for (Sint32 i = 0; i < d->nPrim && d->pIndex; ++i)
        d->pIndex[i] = reinterpret_cast<Uint16 *>(
            static_cast<uintptr_t>(reinterpret_cast<const unsigned char *>(d->pIndex[i]) - base));
}

}  // extern "C"
