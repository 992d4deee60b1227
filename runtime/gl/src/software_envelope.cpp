// software_envelope.cpp - skinning weighted vertex lists on the processor
// into the envelope work copy: positions with the palette matrices,
// directions with their normal matrices, nothing renormalised.
#include "vertex_arrays.h"

#include <epoxy/gl.h>

namespace kxgl {

namespace {

// Bounds the fixed arrays in Job; SkinList leaves a list with more matrices untouched.
constexpr int kMaxPalette = 16;

// Source and destination arrays of one list, with their base addresses.
struct Stream {
    // Array and data both stay null when the list lacks this kind. The stride is in bytes.
    const KXS_VTXARRAY_GL *array = nullptr;
    const unsigned char *data = nullptr;
    size_t stride = 0;
};

// Null means the work copy has no such array. Values are packed without gaps, matching the stride
// of 12 that kxSetupObject gives these arrays.
struct Target {
    Float32 *data = nullptr;  // three floats a vertex
};

// All that skinning one list needs, worked out once before the vertex loop. Directions are in the
// order normal, tangent, binormal throughout. Only the first paletteSize entries of m and n are
// filled, and m points into the caller's palette.
struct Job {
    Stream pos, wgt, idx, dir[3];
    Target outPos, outDir[3];
    bool objectSpace = false;
    Sint32 influences = 0;
    Sint32 paletteSize = 0;
    const KXS_MATRIX *m[kMaxPalette];
    Float32 n[kMaxPalette][9];
};

// In a mapped buffer the stored pointer is a byte offset, so zero is a valid position there;
// otherwise it is a plain address.
const unsigned char *Resolve(const void *ptr, const unsigned char *mapped)
{
    return mapped ? mapped + reinterpret_cast<uintptr_t>(ptr) : static_cast<const unsigned char *>(ptr);
}

// Adds one matrix's share, so out must start at zero. The matrix is stored by columns with the
// translation in elements 12 to 14. A point at the origin, moved 10 and 20 along x with weights
// 0.25 and 0.75, ends at 2.5 + 15 = 17.5.
inline void AddPoint(Float32 out[3], const KXS_MATRIX &m, const Float32 p[3], Float32 w)
{
    const Float32 *e = m.m;
    out[0] += w * (e[0] * p[0] + e[4] * p[1] + e[8] * p[2] + e[12]);
    out[1] += w * (e[1] * p[0] + e[5] * p[1] + e[9] * p[2] + e[13]);
    out[2] += w * (e[2] * p[0] + e[6] * p[1] + e[10] * p[2] + e[14]);
}

// Directions take no translation. The blend can come out shorter than its inputs: two unit vectors
// at right angles, weighted one half each, sum to a length of about 0.71.
inline void AddDirection(Float32 out[3], const Float32 n[9], const Float32 v[3], Float32 w)
{
    out[0] += w * (n[0] * v[0] + n[3] * v[1] + n[6] * v[2]);
    out[1] += w * (n[1] * v[0] + n[4] * v[1] + n[7] * v[2]);
    out[2] += w * (n[2] * v[0] + n[5] * v[1] + n[8] * v[2]);
}

// Every vertex of the list as floats, with all three directions: nothing
// to decode and nothing to test per vertex.
template <int N>
void SkinPlain(const Job &job, Sint32 vertexCount)
{
    const unsigned char *posData = job.pos.data;
    const unsigned char *dirData[3] = {job.dir[0].data, job.dir[1].data, job.dir[2].data};
    Float32 *outPos = job.outPos.data;
    Float32 *outDir[3] = {job.outDir[0].data, job.outDir[1].data, job.outDir[2].data};
    for (Sint32 v = 0; v < vertexCount; ++v) {
        const unsigned char *idx = job.idx.data + v * job.idx.stride;
        const unsigned char *wb = job.wgt.data ? job.wgt.data + v * job.wgt.stride : nullptr;
        Float32 w[4];
        Float32 rest = 1.0f;
        // One weight fewer than the influences is read, and the last is whatever remains, so the
        // weights sum to one. With three influences, bytes 128 and 64 give about 0.502, 0.251 and
        // 0.247. Without a weight array the last influence gets everything.
        for (int i = 0; i < N - 1; ++i) {
            w[i] = wb ? static_cast<Float32>(wb[i]) * (1.0f / 255.0f) : 0.0f;
            rest -= w[i];
        }
        w[N - 1] = rest;
        Float32 p[3], src[3][3], pos[3] = {}, out[3][3] = {};
        // Copied bytewise because the source stride need not keep floats aligned.
        std::memcpy(p, posData + v * job.pos.stride, sizeof p);
        for (int k = 0; k < 3; ++k) std::memcpy(src[k], dirData[k] + v * job.dir[k].stride, sizeof src[k]);
        for (int i = 0; i < N; ++i) {
            const int j = idx[i];
            // The weight of a skipped index is dropped, not shared among the others.
            if (j >= job.paletteSize) continue;  // an index the list has no matrix for
            AddPoint(pos, *job.m[j], p, w[i]);
            for (int k = 0; k < 3; ++k) AddDirection(out[k], job.n[j], src[k], w[i]);
        }
        std::memcpy(outPos + 3 * v, pos, sizeof pos);
        for (int k = 0; k < 3; ++k) std::memcpy(outDir[k] + 3 * v, out[k], sizeof out[k]);
    }
}

// The lists SkinPlain takes.
bool IsPlain(const Job &job)
{
    // Whatever is neither short nor byte is taken to be float.
    auto isFloat = [](const Stream &s) {
        return s.data && s.array->dataType != KXD_DATATYPE_GL_SHORT && s.array->dataType != KXD_DATATYPE_GL_BYTE;
    };
    // Object-space lists are refused because Skin replaces their directions with fixed axes. The
    // data tests come first because a stream without data may have no array to read a type from.
    if (job.objectSpace || !job.outPos.data || !job.pos.data || job.pos.array->dataType == KXD_DATATYPE_GL_SHORT)
        return false;
    for (int k = 0; k < 3; ++k)
        if (!job.outDir[k].data || !isFloat(job.dir[k])) return false;
    return true;
}

// N influences known at compile time (0: the job's count).
template <int N>
void Skin(const Job &job, Sint32 vertexCount)
{
    const int n = N > 0 ? N : job.influences;
    // Stand in for the source directions in object-space lists, or where the source lacks one.
    // Multiplying by an axis picks a column of the normal matrix, so the outputs are the weighted
    // matrix's third, first and second columns.
    static const Float32 axes[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};  // normal, tangent, binormal
    for (Sint32 v = 0; v < vertexCount; ++v) {
        const unsigned char *idx = job.idx.data + v * job.idx.stride;
        const unsigned char *wb = job.wgt.data ? job.wgt.data + v * job.wgt.stride : nullptr;
        // Holds at most four influences, and w[n - 1] needs at least one; SkinList ensures both
        // before calling.
        Float32 w[4];
        Float32 rest = 1.0f;
        for (int i = 0; i < n - 1; ++i) {
            w[i] = wb ? static_cast<Float32>(wb[i]) * (1.0f / 255.0f) : 0.0f;
            rest -= w[i];
        }
        w[n - 1] = rest;

        Float32 p[3] = {}, pos[3] = {};
        if (job.pos.data && job.outPos.data) DecodePosition(*job.pos.array, job.pos.data + v * job.pos.stride, p);
        Float32 src[3][3], out[3][3] = {};
        for (int k = 0; k < 3; ++k) {
            // src[k] stays unset here, which is fine because the blend below tests the same output
            // before reading it.
            if (!job.outDir[k].data) continue;
            if (job.dir[k].data && !job.objectSpace)
                DecodeDirection(*job.dir[k].array, job.dir[k].data + v * job.dir[k].stride, src[k]);
            else
                std::memcpy(src[k], axes[k], sizeof src[k]);
        }
        for (int i = 0; i < n; ++i) {
            const int j = idx[i];
            if (j >= job.paletteSize) continue;  // an index the list has no matrix for
            if (job.outPos.data) AddPoint(pos, *job.m[j], p, w[i]);
            for (int k = 0; k < 3; ++k)
                if (job.outDir[k].data) AddDirection(out[k], job.n[j], src[k], w[i]);
        }
        if (job.outPos.data) std::memcpy(job.outPos.data + 3 * v, pos, sizeof pos);
        for (int k = 0; k < 3; ++k)
            if (job.outDir[k].data) std::memcpy(job.outDir[k].data + 3 * v, out[k], sizeof out[k]);
    }
}

Stream Find(const KXS_VTXLIST_GL_DESC &d, Uint32 kind, const unsigned char *mapped)
{
    Stream s;
    s.array = FindArray(d, kind);
    if (s.array) {
        s.data = Resolve(s.array->ptr, mapped);
        s.stride = ArrayStride(*s.array);
    }
    return s;
}

// Maps whichever side lives in a buffer, gathers the job, skins and unmaps. Addresses come from
// the mappings, so the arrays must be looked up after mapping and used before unmapping.
void SkinList(const KXS_VTXLIST_GL_DESC &s, const KXS_VTXLISTPTR &srcPtr, const KXS_VTXLISTPTR &workPtr,
              const KXS_MATRIX *palette)
{
    const auto &d = *static_cast<const KXS_VTXLIST_GL_DESC *>(workPtr.list);
    // Tested before mapping, so this return leaves no buffer mapped.
    if (s.nMtx > kMaxPalette || s.nMtx < 0 || (s.nMtx > 0 && !s.pMtx)) return;
    const unsigned char *srcMapped = nullptr, *workMapped = nullptr;
    GLuint srcName = 0, workName = 0;
    if (srcPtr.type & KXD_VTXTYPE_GL_BUFFER) {
        srcName = s.bufName;
        glBindBuffer(GL_ARRAY_BUFFER, srcName);
        srcMapped = static_cast<const unsigned char *>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY));
        if (!srcMapped) return;
    }
    if (workPtr.type & KXD_VTXTYPE_GL_BUFFER) {
        workName = d.bufName;
        glBindBuffer(GL_ARRAY_BUFFER, workName);
        workMapped = static_cast<const unsigned char *>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE));
    }
    Job job;
    job.pos = Find(s, KXD_VTXARRAYTYPE_GL_POS, srcMapped);
    job.wgt = Find(s, KXD_VTXARRAYTYPE_GL_WGT, srcMapped);
    job.idx = Find(s, KXD_VTXARRAYTYPE_GL_MTXIDX, srcMapped);
    const Uint32 dirs[3] = {KXD_VTXARRAYTYPE_GL_NRM, KXD_VTXARRAYTYPE_GL_TAN, KXD_VTXARRAYTYPE_GL_BNRM};
    for (int k = 0; k < 3; ++k) job.dir[k] = Find(s, dirs[k], srcMapped);
    auto out = [&](Uint32 kind) {
        const Stream w = Find(d, kind, workMapped);
        return Target{const_cast<Float32 *>(reinterpret_cast<const Float32 *>(w.data))};
    };
    job.outPos = out(KXD_VTXARRAYTYPE_GL_POS);
    for (int k = 0; k < 3; ++k) job.outDir[k] = out(dirs[k]);
    job.objectSpace = (s.type & KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL) != 0;
    // The components of the index array give the influences per vertex, capped at the four that
    // the weight array can hold.
    job.influences = job.idx.array ? job.idx.array->size : 0;
    if (job.influences > 4) job.influences = 4;
    job.paletteSize = s.nMtx;
    // Applies to object space alone, where the tangent is the x axis. Negating the first column of
    // the normal matrix then reverses the tangent and leaves normal, binormal and position as they
    // were.
    const bool flip = job.objectSpace && (s.type & KXD_VTXARRAYTYPE_REVERSE_TANGENT);
    for (Sint32 j = 0; j < s.nMtx; ++j) {
        // Vertex indices are local to the list: with pMtx {7, 2}, index 1 means palette entry 2.
        // Normal matrices are computed here once per matrix rather than per vertex.
        job.m[j] = &palette[s.pMtx[j]];
        kxCalcNormalMatrix33(job.m[j], job.n[j]);
        if (flip)
            for (int e = 0; e < 3; ++e) job.n[j][e] = -job.n[j][e];
    }
    // If mapping the work buffer failed, the targets hold bare offsets rather than addresses, so
    // nothing may be written. The source still has to be unmapped below.
    if (job.idx.data && job.influences > 0 && (workMapped || !(workPtr.type & KXD_VTXTYPE_GL_BUFFER))) {
        if (IsPlain(job)) {
            switch (job.influences) {
            case 1: SkinPlain<1>(job, s.nVtx); break;
            case 2: SkinPlain<2>(job, s.nVtx); break;
            case 3: SkinPlain<3>(job, s.nVtx); break;
            default: SkinPlain<4>(job, s.nVtx); break;
            }
        } else switch (job.influences) {
        case 1: Skin<1>(job, s.nVtx); break;
        case 2: Skin<2>(job, s.nVtx); break;
        case 3: Skin<3>(job, s.nVtx); break;
        default: Skin<4>(job, s.nVtx); break;
        }
    }
    // Unmapping acts on the bound buffer, so each one is bound again first.
    if (workName) {
        glBindBuffer(GL_ARRAY_BUFFER, workName);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    if (srcName) {
        glBindBuffer(GL_ARRAY_BUFFER, srcName);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    // With a buffer left bound, later array pointers into plain memory would be taken as offsets.
    if (workName || srcName) glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace

}  // namespace kxgl

extern "C" {

// The palette pointer is kept in the work copy, not the matrices, so the palette must stay valid
// while the copy refers to it. A list skipped through the flags keeps its previous contents. Null
// flags skin all weighted lists and leave the node table unread.
void kxCalcSoftwareEnvelopeClip(KXS_ENVELOPE_OBJECT *work, const KXS_MATRIX *palette, const Uint32 *flags,
                                Uint32 /*mode*/)
{
    if (!work || !palette || !work->object) return;
    work->palette = palette;
    const KXS_OBJECT &obj = *work->object;
    if (!obj.vtxlistptr_list) return;
    Sint32 *nodes = kxGetSetupObjectNodeTable(work);
    // kxSetupObject does not fill the table for these versions, so it serves as scratch space and
    // is rebuilt on every call with flags.
    if (flags && obj.version < 3) {
        // Older objects: mark the lists a drawn meshset uses.
        for (Sint32 i = 0; i < obj.n_vtxlist; ++i) nodes[i] = 0;
        for (Sint32 s = 0; s < obj.n_subobj && obj.subobj_list; ++s) {
            const KXS_SUBOBJ &sub = obj.subobj_list[s];
            for (Sint32 m = 0; m < sub.nMsst && sub.msstList; ++m) {
                const KXS_MESHSET &ms = sub.msstList[m];
                if (ms.vtxList < 0 || ms.vtxList >= obj.n_vtxlist) continue;
                // One visible meshset is enough to have a shared list skinned; a node out of range
                // does not mark it.
                if (ms.node >= 0 && ms.node < obj.n_node && !(flags[ms.node] & KXD_NODESTAT_NOT_DRAWN))
                    nodes[ms.vtxList] = 1;
            }
        }
    }
    for (Sint32 i = 0; i < obj.n_vtxlist; ++i) {
        // The entry's meaning depends on the version: a node index from 3 on, a used mark of 0 or
        // 1 before.
        if (flags) {
            const Sint32 node = nodes[i];
            if (obj.version >= 3) {
                // A list no meshset names (-1) is skinned.
                if (node >= 0 && node < obj.n_node && (flags[node] & KXD_NODESTAT_NOT_DRAWN)) continue;
            } else if (node == 0) {
                continue;
            }
        }
        const KXS_VTXLISTPTR &w = work->lists[i];
        // Unweighted lists have no work copy, as kxSetupObject stored a zero type for them.
        if (!w.type || !w.list) continue;
        const KXS_VTXLISTPTR &src = obj.vtxlistptr_list[i];
        kxgl::SkinList(*static_cast<const KXS_VTXLIST_GL_DESC *>(src.list), src, w, palette);
    }
}

// Skins regardless of node visibility, since no flags are passed.
void kxCalcSoftwareEnvelope(KXS_ENVELOPE_OBJECT *work, const KXS_MATRIX *palette, Uint32 mode)
{
    kxCalcSoftwareEnvelopeClip(work, palette, nullptr, mode);
}

}  // extern "C"
