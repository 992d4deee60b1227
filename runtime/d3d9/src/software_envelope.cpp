// software_envelope.cpp - the setup copy (a work record whose weighted vertex
// lists get device buffers without weights), skinning those lists on the
// processor, and drawing the work record under one model-view matrix.
#include <cstring>

#include "std_shader.h"

namespace {

constexpr size_t kHeader = sizeof(KXWorkObject);

// Rounds up to a multiple of eight: 13 becomes 16, and 16 stays 16.
size_t Align8(size_t n) { return (n + 7) & ~size_t(7); }

// The four-bit field has to equal 7 exactly. Lists with another value there get no work buffer,
// and their copied descriptor keeps the source's data.
bool Weighted(Uint32 f) { return (f & 0xF000) == 0x7000; }

// The work form of a weighted list: no weights or indices, float directions
// for an object-space list.
void WorkLayout(const KXS_VTXLIST_DX_DESC &s, Uint32 *format, Sint32 *stride)
{
    Uint32 f = s.format;
    Sint32 st = s.stride;
    if (f & KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL) {
        // Three float directions take 36 bytes, so the stride grows by 36 less what the source's
        // directions took. If they took 12 bytes together, 24 are added.
        const Sint32 had = kxGetVtxNormalSize(f) + kxGetVtxTangentSize(f) + kxGetVtxBinormalSize(f);
        f = (f | 0x2 | 0x40 | 0x100) & ~(0x4u | 0x80u | 0x200u | 0x40000000u | 0x10000000u);
        st += 36 - had;
    }
    // Measured on the source format, which still describes the weights and indices. Their format
    // bits stay in the result, and Build strips them.
    st -= kxGetVtxWeightSize(s.format) + kxGetVtxIndexSize(s.format);
    *format = f;
    *stride = st;
}

// Colours and coordinates into their places in the work layout.
void CopyStaticMembers(void *to, Uint32 toFormat, Sint32 toStride, const KXS_VTXLIST_DX_DESC &s)
{
    // Diffuse and specular are copied as one run starting at the diffuse offset.
    const Sint32 colours = kxGetVtxDiffuseSize(s.format) + kxGetVtxSpecularSize(s.format);
    const Sint32 coords = kxGetVtxTexCoordSize(s.format);
    const Sint32 fromColour = kxGetVtxDiffuseOffset(s.format), toColour = kxGetVtxDiffuseOffset(toFormat);
    const Sint32 fromCoord = kxGetVtxTexCoordOffset(s.format), toCoord = kxGetVtxTexCoordOffset(toFormat);
    const auto *src = static_cast<const Uint8 *>(s.list);
    auto *dst = static_cast<Uint8 *>(to);
    if (!src) return;
    for (Sint32 v = 0; v < s.num; ++v, src += s.stride, dst += toStride) {
        if (colours) std::memcpy(dst + toColour, src + fromColour, static_cast<size_t>(colours));
        if (coords) std::memcpy(dst + toCoord, src + fromCoord, static_cast<size_t>(coords));
    }
}

// Runs in two modes. With a null record it only adds up sizes; otherwise it also fills the block,
// laid out as header, list table, node table, then one descriptor per listed entry. Both modes
// have to advance the offset identically, or the block sized by kxGetSetupObjectSize would be too
// small for kxSetupObject.
Sint32 Build(KXWorkObject *w, const KXS_OBJECT *o)
{
    const bool writing = w != nullptr;
    const Sint32 n = o->n_vtxlist > 0 ? o->n_vtxlist : 0;
    size_t at = Align8(kHeader);
    KXS_VTXLISTPTR *table = nullptr;
    Sint32 *nodes = nullptr;
    // Without this type bit the block is just the header and vertexLists stays null, which makes
    // the skinning, drawing and release functions return early.
    const bool split = (o->type & 0x10) != 0;
    if (split) {
        if (writing) table = reinterpret_cast<KXS_VTXLISTPTR *>(reinterpret_cast<Uint8 *>(w) + at);
        at += sizeof(KXS_VTXLISTPTR) * static_cast<size_t>(n);
        if (writing) nodes = reinterpret_cast<Sint32 *>(reinterpret_cast<Uint8 *>(w) + at);
        at = Align8(at + sizeof(Sint32) * static_cast<size_t>(n));
    }
    if (writing) {
        std::memset(w, 0, kHeader);
        w->object = o;
        w->vertexLists = table;
        w->visibility = nodes;
    }
    for (Sint32 i = 0; split && i < n; ++i) {
        const KXS_VTXLISTPTR &entry = o->vtxlistptr_list[i];
        if (writing) {
            table[i] = entry;
            // -1 stands for a list without a meshset. For version 3 and up, kxCalcSoftwareEnvelope
            // skips such a list when node flags are given.
            nodes[i] = -1;
        }
        // A skipped entry takes no descriptor space, and its table row keeps pointing at the
        // source's own list.
        if (!(entry.type & 0x1) || !entry.list) continue;
        const auto &s = *static_cast<const KXS_VTXLIST_DX_DESC *>(entry.list);
        if (writing) {
            auto *c = reinterpret_cast<KXS_VTXLIST_DX_DESC *>(reinterpret_cast<Uint8 *>(w) + at);
            *c = s;
            // With hdrLock at zero a plain copy is passed over by both kxCalcSoftwareEnvelope and
            // kxReleaseSetupObject; only the branch below marks a list for them.
            c->hdrCommon = c->hdrData = c->hdrLock = 0;
            table[i].list = c;
            Uint32 format;
            Sint32 stride;
            WorkLayout(s, &format, &stride);
            const UINT bytes = stride > 0 && s.num > 0 ? static_cast<UINT>(stride) * static_cast<UINT>(s.num) : 0;
            // Without a device the list stays a plain copy of the source descriptor and is not
            // skinned.
            if (Weighted(s.format) && bytes && kxGetDevice()) {
                IDirect3DVertexBuffer9 *buffer = nullptr;
                // Dynamic and write-only because skinning rewrites it repeatedly. Default-pool
                // buffers have to be released before a Direct3D 9 device reset, which
                // kxReleaseSetupObject allows.
                kxGetDevice()->CreateVertexBuffer(bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                                  &buffer, nullptr);
                // Clears the weight field together with the 0x400 index bit and the 0x800
                // packed-weight bit, so that the format matches the shorter stride.
                c->format = format & ~0xFC00u;
                c->fvf = c->fvf & ~0xCu;
                c->stride = stride;
                // The vertices now live in the buffer alone, and with no blend table the list is
                // drawn like an unweighted one.
                c->list = nullptr;
                c->blendNum = 0;
                c->mtx = nullptr;
                // Includes 0x10, which tells kxReleaseSetupObject to free the resources, and 0x20,
                // which tells kxCalcSoftwareEnvelope to skin the list.
                c->hdrLock = 0x31;
                kxd3d9::AttachListResources(c, buffer, kxGetVertexDeclaration(c->format, 0));
                void *to = nullptr;
                if (buffer && SUCCEEDED(buffer->Lock(0, 0, &to, 0)) && to) {
                    // Positions and directions read as zero until the first skinning pass writes
                    // them.
                    std::memset(to, 0, bytes);
                    CopyStaticMembers(to, c->format, stride, s);
                    buffer->Unlock();
                }
            }
        }
        // Space is counted outside the writing branch and for unweighted lists too, so the
        // measuring pass arrives at the same size.
        at = Align8(at + sizeof(KXS_VTXLIST_DX_DESC));
    }
    // The node of the last meshset that draws each list.
    if (writing && split && o->version >= 3)
        for (Sint32 s = 0; s < o->n_subobj; ++s)
            for (Sint32 m = 0; m < o->subobj_list[s].nMsst; ++m) {
                const KXS_MESHSET &ms = o->subobj_list[s].msstList[m];
                // Versions below 3 keep -1 here; kxCalcSoftwareEnvelope works out their visible
                // lists from the flags on each call that passes them.
                if (ms.vtxList >= 0 && ms.vtxList < n) nodes[ms.vtxList] = ms.node;
            }
    if (writing) w->size = static_cast<Sint32>(at);
    return static_cast<Sint32>(at);
}

struct Blend {
    KXS_MATRIX bones[16], normals[16];
};
// A single scratch set, overwritten for each list, so two kxEnvelopeVertexList calls must not
// overlap.
Blend g_blend;

// A vertex's blended matrix: columns of four so that each weight's sum is
// a handful of whole-column multiply-adds (the fourth rows go unused).
struct Blended {
    alignas(16) Float32 p[4][4];
    alignas(16) Float32 d[3][4];
};

// The weighted sums of the paired matrices' affine and direction parts.
void Accumulate(Blended &b, const KXS_MATRIX &m, const KXS_MATRIX &n, Float32 w, bool directions)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) b.p[c][r] += w * m.m[c * 4 + r];
    if (directions)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 4; ++r) b.d[c][r] += w * n.m[c * 4 + r];
}

// No translation is added, because directions have no position, and the result is not
// renormalised, so blending differing rotations can shorten it.
KXS_VECTOR Apply3(const Blended &b, const KXS_VECTOR &v)
{
    Float32 o[4];
    for (int r = 0; r < 4; ++r) o[r] = b.d[0][r] * v.x + b.d[1][r] * v.y + b.d[2][r] * v.z;
    return KXS_VECTOR{o[0], o[1], o[2]};
}

// kxUnpackNormal by table: the same quotients, without three divisions.
struct UnpackTable {
    Float32 value[1024];
    UnpackTable()
    {
        // Ten-bit two's complement: 511 gives 1, 1023 gives -1/511, and 512 gives -512/511,
        // slightly below -1.
        for (Sint32 i = 0; i < 1024; ++i) value[i] = Float32(i > 511 ? i - 1024 : i) / 511.0f;
    }
};

// The lowest ten bits hold x, the next ten y, then z; the top two bits are ignored.
KXS_VECTOR Unpack(Uint32 word)
{
    static const UnpackTable table;
    return KXS_VECTOR{table.value[word & 0x3FF], table.value[(word >> 10) & 0x3FF], table.value[(word >> 20) & 0x3FF]};
}

}  // namespace

extern "C" {

Sint32 kxGetSetupObjectSize(const KXS_OBJECT *object, Sint32 flag)
{
    if (flag || !object) return 0;
    return Build(nullptr, object);
}

// The destination must have room for the size kxGetSetupObjectSize reports and be aligned for the
// structures placed in it. The object has to outlive the record, which keeps a pointer to it and
// reuses its unweighted data. A null destination only returns the size.
Sint32 kxSetupObject(KXWorkObject *destination, const KXS_OBJECT *object, Sint32 flag)
{
    if (flag || !object) return 0;
    return Build(destination, object);
}

// The list count comes from the source object, so release the record while that object still
// exists.
void kxReleaseSetupObject(KXWorkObject *work)
{
    if (!work || !work->vertexLists) return;
    for (Sint32 i = 0; i < work->object->n_vtxlist; ++i) {
        KXS_VTXLISTPTR &entry = work->vertexLists[i];
        if (!(entry.type & 0x1) || !entry.list) continue;
        auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(entry.list);
        if (!(d->hdrLock & 0x10)) continue;
        kxd3d9::ReleaseListResources(d);
        // Clearing the bit makes a second call skip the list instead of releasing its resources
        // twice.
        d->hdrLock &= ~0x10;
    }
}

// Skins one list into its work buffer. The bones are gathered once, then each vertex sums them by
// weight into one matrix that moves its position and directions. The palette has to cover each
// index in the source's mtx table. On an early return the buffer keeps its previous contents.
void kxEnvelopeVertexList(KXS_VTXLIST_DX_DESC *work, const KXS_VTXLIST_DX_DESC *source, const KXS_MATRIX *palette)
{
    const Uint32 sf = source->format, wf = work->format;
    const bool indexed = (sf & 0x400) != 0;
    // Sixteen is the room in g_blend. Without indices weight k belongs to bone k, and a vertex has
    // at most four weights.
    const Sint32 count = source->blendNum;
    // Blend tables beyond what the arrays hold are not followed.
    if (count < 1 || count > 16 || (!indexed && count > 4) || !source->mtx || !palette || !source->list) return;
    IDirect3DVertexBuffer9 *buffer = kxGetVertexListBuffer(work);
    if (!buffer) return;
    const bool objectSpace = (sf & KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL) != 0;
    const bool normals = objectSpace || (sf & 0x6);
    // Tangent and binormal are handled only as a pair and only alongside a normal; object-space
    // lists always get all three.
    const bool frames = objectSpace || (normals && (sf & 0xC0) && (sf & 0x300));
    for (Sint32 k = 0; k < count; ++k) {
        g_blend.bones[k] = palette[source->mtx[k]];
        if (normals) {
            g_blend.normals[k] = g_blend.bones[k];
            kxCalcNormalMatrix(&g_blend.normals[k], &g_blend.bones[k]);
        }
    }
    // The accessors used in the loop take no format argument, so the source and work formats have
    // to be set before it.
    kxSetVtxAccessFormats(sf, wf);
    const bool packed = (sf & 0x800) != 0;
    const Sint32 weightAt = kxGetVtxWeightOffset(sf), indexAt = kxGetVtxIndexOffset(sf);
    void *to = nullptr;
    // Locked without a discard flag because the colours and coordinates written at setup have to
    // survive; only part of each vertex is rewritten below.
    if (FAILED(buffer->Lock(0, 0, &to, 0)) || !to) return;
    const auto *src = static_cast<const Uint8 *>(source->list);
    auto *dst = static_cast<Uint8 *>(to);
    const Sint32 terms = indexed ? 4 : count;
    // 1: float normals in and out; 2: packed in and out; 0: the accessors.
    const bool floatIn = (sf & 0x2) != 0, packedIn = !floatIn && (sf & 0x4);
    const bool floatOut = (wf & 0x2) != 0, packedOut = !floatOut && (wf & 0x4);
    // Object-space lists go through the accessors even when their bits would suit a direct copy.
    const int plainNormal = objectSpace ? 0 : floatIn && floatOut ? 1 : packedIn && packedOut ? 2 : 0;
    const Sint32 srcNormal = kxGetVtxNormalOffset(sf), dstNormal = kxGetVtxNormalOffset(wf);
    for (Sint32 v = 0; v < source->num; ++v, src += source->stride, dst += work->stride) {
        Float32 w[4];
        if (packed) kxReadPackedWeights(w, 3, src + weightAt);
        else kxReadFloatWeights(w, 3, src + weightAt);
        Blended b = {};
        for (Sint32 k = 0; k < terms; ++k) {
            // Negligible weights are dropped without rescaling the others. Written as a negation,
            // the test also drops a NaN weight.
            if (!(w[k] > 0.0001f)) continue;
            const Sint32 m = indexed ? src[indexAt + k] : k;
            // An index past the table would pick up a matrix left from another list. It is
            // skipped, and its weight is lost to the sum.
            if (m >= count) continue;
            Accumulate(b, g_blend.bones[m], g_blend.normals[m], w[k], normals);
        }
        Float32 x[3];
        std::memcpy(x, src, sizeof x);
        Float32 out[4];
        // The translation column is already scaled by the weights: bones moving x by 2 and 6 at
        // weights 0.75 and 0.25 add 1.5 + 1.5 = 3. Weights summing to less than 1 pull the vertex
        // towards the origin.
        for (int r = 0; r < 4; ++r) out[r] = b.p[0][r] * x[0] + b.p[1][r] * x[1] + b.p[2][r] * x[2] + b.p[3][r];
        std::memcpy(dst, out, 3 * sizeof(Float32));
        if (!normals) continue;
        KXS_VECTOR n;
        if (plainNormal == 1) {
            // The common lists read and write their normal here, not through
            // the format-driven accessors.
            std::memcpy(&n, src + srcNormal, sizeof n);
            n = Apply3(b, n);
            std::memcpy(dst + dstNormal, &n, sizeof n);
        } else if (plainNormal == 2) {
            Uint32 word;
            std::memcpy(&word, src + srcNormal, sizeof word);
            n = Apply3(b, Unpack(word));
            word = kxPackNormal(n.x, n.y, n.z);
            std::memcpy(dst + dstNormal, &word, sizeof word);
        } else {
            kxReadVtxNormal(&n, src);
            n = Apply3(b, n);
            kxWriteVtxNormal(dst, &n);
        }
        if (!frames) continue;
        kxReadVtxTangent(&n, src);
        n = Apply3(b, n);
        kxWriteVtxTangent(dst, &n);
        kxReadVtxBinormal(&n, src);
        n = Apply3(b, n);
        kxWriteVtxBinormal(dst, &n);
    }
    buffer->Unlock();
}

// Refreshes the work buffers that kxDrawEnvelopedObject draws, so call it with the new palette
// before drawing. Null node flags skin all eligible lists; otherwise lists of hidden nodes are
// skipped and keep their last skinned shape.
void kxCalcSoftwareEnvelope(KXWorkObject *work, const KXS_MATRIX *palette, const Uint32 *nodeFlags)
{
    if (!work || !work->object || !(work->object->type & 0x10) || !work->vertexLists) return;
    const KXS_OBJECT *o = work->object;
    Sint32 *visible = work->visibility;
    if (nodeFlags && o->version < 3) {
        // For these versions visibility holds yes/no marks, not node numbers. It is rebuilt from
        // the flags, and one shown meshset is enough to mark a list.
        for (Sint32 i = 0; i < o->n_vtxlist; ++i) visible[i] = 0;
        for (Sint32 s = 0; s < o->n_subobj; ++s)
            for (Sint32 m = 0; m < o->subobj_list[s].nMsst; ++m) {
                const KXS_MESHSET &ms = o->subobj_list[s].msstList[m];
                if (ms.vtxList >= 0 && ms.vtxList < o->n_vtxlist && ms.node >= 0 && ms.node < o->n_node &&
                    !(nodeFlags[ms.node] & 0x1))
                    visible[ms.vtxList] = 1;
            }
    }
    for (Sint32 i = 0; i < o->n_vtxlist; ++i) {
        if (nodeFlags) {
            // For version 3 and up the stored value is a node number, and that node's flag alone
            // decides.
            const bool shown = o->version < 3 ? visible[i] != 0
                                              : visible[i] >= 0 && visible[i] < o->n_node && !(nodeFlags[visible[i]] & 0x1);
            if (!shown) continue;
        }
        KXS_VTXLISTPTR &entry = work->vertexLists[i];
        const KXS_VTXLISTPTR &source = o->vtxlistptr_list[i];
        if (!(entry.type & 0x1) || !entry.list || !source.list) continue;
        auto *w = static_cast<KXS_VTXLIST_DX_DESC *>(entry.list);
        const auto *s = static_cast<const KXS_VTXLIST_DX_DESC *>(source.list);
        if (!(w->hdrLock & 0x20) || kxGetVtxWeightSize(s->format) == 0) continue;
        kxEnvelopeVertexList(w, s, palette);
    }
}

// The skinned lists carry no weights, so the whole object is drawn under one matrix with no
// palette. Materials and primitive lists come from the source object, vertex lists from the work
// record.
void kxDrawEnvelopedObject(const KXWorkObject *work, const KXS_MATRIX *modelView, const Uint32 *nodeFlags,
                           Uint32 mask, Uint32 drawFlags, Uint32 drawFlags2)
{
    if (!work || !work->object || !work->vertexLists) return;
    const KXS_OBJECT *o = work->object;
    if ((drawFlags & 0x1) || o->n_subobj <= 0) return;
    // This value stands for the full default mask.
    if (mask == 0x80000000u) mask = 0x307;
    KXDrawContext *c = kxGetDrawContext();
    c->object = o;
    c->palette = nullptr;
    c->nodeFlags = nodeFlags;
    c->subObjectMask = mask;
    c->drawFlags = drawFlags;
    c->drawFlags2 = drawFlags2;
    // -1 keeps the first meshset from matching a material or list left by an earlier draw.
    c->previousMaterial = -1;
    c->previousVertexList = -1;
    for (Sint32 s = 0; s < o->n_subobj; ++s) {
        const KXS_SUBOBJ &sub = o->subobj_list[s];
        // The mask has to share one of the low three bits with the type, and the type itself needs
        // 0x200. Under mask 0x307, type 0x201 is drawn and 0x101 is not.
        if (!(sub.type & mask & 0x7) || !(sub.type & 0x200)) continue;
        for (Sint32 i = 0; i < sub.nMsst; ++i) {
            const KXS_MESHSET &ms = sub.msstList[i];
            // A meshset whose node number is out of range cannot be hidden by the flags and is
            // still drawn.
            if (nodeFlags && ms.node >= 0 && ms.node < o->n_node && (nodeFlags[ms.node] & 0x1)) continue;
            c->meshset = i;
            c->subObject = s;
            c->subObjectType = sub.type;
            c->node = ms.node;
            c->material = ms.material;
            c->materialEntry = ms.material >= 0 && ms.material < o->n_mat ? &o->matptr_list[ms.material] : nullptr;
            c->vertexList = ms.vtxList;
            c->vertexListEntry =
                ms.vtxList >= 0 && ms.vtxList < o->n_vtxlist ? &work->vertexLists[ms.vtxList] : nullptr;
            c->materialChanged = 0;
            kxSetViewMatrix(nullptr);
            kxSetModelMatrix(modelView);
            kxApplyMeshsetMaterial(c);
            const KXS_VTXLISTPTR *v = c->vertexListEntry;
            // These draw flags suppress the drawing only; the matrices and the material have
            // already been applied.
            if (v && (v->type & 0x1) && v->list && !(drawFlags & 0x7300)) {
                kxSetFixedVertexDeclaration(
                    kxGetVertexListOwnDeclaration(static_cast<const KXS_VTXLIST_DX_DESC *>(v->list)), nullptr);
                kxSelectMeshsetShader(c, 1);
                const KXS_PRIMLISTPTR *p =
                    ms.primList >= 0 && ms.primList < o->n_primlist ? &o->primlistptr_list[ms.primList] : nullptr;
                kxDrawMeshsetStrips(v, p);
            }
            c->previousMaterial = ms.material;
            c->previousVertexList = ms.vtxList;
        }
    }
}

}  // extern "C"
