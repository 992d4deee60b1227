// immediate_draw.cpp - meshsets drawn vertex by vertex: pliable lists
// skinned on the processor at draw time, and the target-neutral common
// vertex descriptions with their normal lines.
#include "vertex_arrays.h"

#include <algorithm>

#include <epoxy/gl.h>

namespace kxgl {

namespace {

// Resolves an array pointer both ways: with a mapped buffer, ptr holds a byte offset from its
// start; without one, it is already an address.
const unsigned char *At(const void *ptr, const unsigned char *mapped)
{
    return mapped ? mapped + reinterpret_cast<uintptr_t>(ptr) : static_cast<const unsigned char *>(ptr);
}

// Maps a buffer for reading while alive.
class MappedBuffer {
public:
    // Name 0 means there is nothing to map, and data() stays null, which makes At treat pointers
    // as plain addresses. Otherwise the buffer is left bound to the target, so the caller unbinds
    // it before handing out client pointers.
    MappedBuffer(GLenum target, Uint32 name) : target_(target)
    {
        if (!name) return;
        glBindBuffer(target, name);
        data_ = static_cast<const unsigned char *>(glMapBuffer(target, GL_READ_ONLY));
        name_ = name;
    }
    ~MappedBuffer()
    {
        if (!name_) return;
        // glUnmapBuffer works on whatever is bound to the target, and the drawing code has bound 0
        // since the mapping, so the buffer must be bound again first.
        glBindBuffer(target_, name_);
        glUnmapBuffer(target_);
        glBindBuffer(target_, 0);
    }
    MappedBuffer(const MappedBuffer &) = delete;
    MappedBuffer &operator=(const MappedBuffer &) = delete;
    const unsigned char *data() const { return data_; }

private:
    GLenum target_;
    Uint32 name_ = 0;
    const unsigned char *data_ = nullptr;
};

// Adds w times the transformed vector to out, so the caller must zero out before the first
// influence. The matrix is column by column: n[0..2] is the image of the x axis.
void Mat3Apply(const Float32 n[9], const Float32 v[3], Float32 w, Float32 out[3])
{
    for (int r = 0; r < 3; ++r) out[r] += w * (n[r] * v[0] + n[3 + r] * v[1] + n[6 + r] * v[2]);
}

// Like Mat3Apply, it accumulates, here with the translation in e[12..14] scaled by w too. Weights
// that sum to 1 therefore add up to exactly one blended translation.
void Mat4Apply(const KXS_MATRIX &m, const Float32 p[3], Float32 w, Float32 out[3])
{
    const Float32 *e = m.m;
    for (int r = 0; r < 3; ++r) out[r] += w * (e[r] * p[0] + e[4 + r] * p[1] + e[8 + r] * p[2] + e[12 + r]);
}

// Slots 6 and 7 carry the tangent and binormal that the skinning loop sends by hand; an array left
// enabled there would make glArrayElement source them from memory as well.
void AttributeArraysOff()
{
    glDisableVertexAttribArray(6);
    glDisableVertexAttribArray(7);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(5);
}

// The seed depends only on sub-object, strip and meshset, so a strip keeps its colours from frame
// to frame. Sub-object 1, strip 2 and meshset 3 give 1 + 20014 + 21 = 20036 before the
// multiplication, which wraps in 32 bits. The draws run in order, first three for a and then three
// for b, so reordering the loops changes the colours. Reseeding also restarts the generator for
// whoever draws from it next.
void StripColours(Sint32 strip, Float32 a[3], Float32 b[3])
{
    const KXS_DRAW_CONTEXT &ctx = GlState().context;
    const Uint32 seed =
        static_cast<Uint32>(ctx.subobj) + 10007u * static_cast<Uint32>(strip) + 7u * static_cast<Uint32>(ctx.meshset);
    SeedRandom(seed * 15485863u);
    for (int i = 0; i < 3; ++i) a[i] = static_cast<Float32>(NextRandom()) / 32767.0f;
    for (int i = 0; i < 3; ++i) b[i] = static_cast<Float32>(NextRandom()) / 32767.0f;
}

}  // namespace

// The two strip colours of a strip (colour mode 0x3000).
void StripColourPair(Sint32 strip, Float32 a[3], Float32 b[3])
{
    StripColours(strip, a, b);
}

}  // namespace kxgl

extern "C" {

// Skins a meshset on the processor and sends it strip by strip. Colours and texture coordinates
// still come from client arrays through glArrayElement, while positions, normals, tangents and
// binormals are decoded, blended by the palette and sent by hand. The palette is required here,
// and null arguments draw nothing. Client array state is changed and not restored.
void kxDrawSkinnedMeshsetImmediate(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette,
                                   Uint32 drawFlags)
{
    using namespace kxgl;
    if (!vtx || !vtx->list || !prim || !prim->list || !palette) return;
    const auto &d = *static_cast<const KXS_VTXLIST_GL_DESC *>(vtx->list);
    const auto &p = *static_cast<const KXS_PRIMLIST_GL_DESC *>(prim->list);
    const bool inBuffer = (vtx->type & KXD_VTXTYPE_GL_BUFFER) && d.bufName;
    MappedBuffer vb(GL_ARRAY_BUFFER, inBuffer ? d.bufName : 0);
    const unsigned char *vbase = vb.data();
    // The mapping left the buffer bound. The gl*Pointer calls below pass addresses inside the
    // mapped memory, which GL would take for buffer offsets if it were still bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const Uint32 colourMode = drawFlags & KXD_DRAWOBJ_COLOR_MODE_MASK;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    AttributeArraysOff();
    // In a debug colour mode the colour arrays stay off, otherwise glArrayElement would overwrite
    // the debug colour at each vertex.
    if (colourMode) {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    } else {
        if (d.type & KXD_VTXARRAYTYPE_GL_COL) glEnableClientState(GL_COLOR_ARRAY);
        else glDisableClientState(GL_COLOR_ARRAY);
        if (d.type & KXD_VTXARRAYTYPE_GL_COL2) glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
        else glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    }
    for (int u = 0; u < 4; ++u) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        if (d.type & (KXD_VTXARRAYTYPE_GL_TEX0 << u)) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    const KXS_VTXARRAY_GL *pos = nullptr, *wgt = nullptr, *idx = nullptr, *nrm = nullptr, *tan = nullptr,
                          *bnrm = nullptr;
    // One pass sorts the arrays: colour and texture coordinates are handed to GL at once, while
    // those that need skinning are only remembered for the loop below.
    for (Sint32 i = 0; i < d.nArray && d.pArray; ++i) {
        const KXS_VTXARRAY_GL &a = d.pArray[i];
        const void *ptr = At(a.ptr, vbase);
        switch (a.type) {
        case KXD_VTXARRAYTYPE_GL_POS: pos = &a; break;
        case KXD_VTXARRAYTYPE_GL_WGT: wgt = &a; break;
        case KXD_VTXARRAYTYPE_GL_MTXIDX: idx = &a; break;
        case KXD_VTXARRAYTYPE_GL_NRM: nrm = &a; break;
        case KXD_VTXARRAYTYPE_GL_TAN: tan = &a; break;
        case KXD_VTXARRAYTYPE_GL_BNRM: bnrm = &a; break;
        case KXD_VTXARRAYTYPE_GL_COL:
            if (!colourMode) glColorPointer(a.size, a.dataType, a.stride, ptr);
            break;
        case KXD_VTXARRAYTYPE_GL_COL2:
            if (!colourMode) glSecondaryColorPointer(a.size, a.dataType, a.stride, ptr);
            break;
        case KXD_VTXARRAYTYPE_GL_TEX0:
        case KXD_VTXARRAYTYPE_GL_TEX1:
        case KXD_VTXARRAYTYPE_GL_TEX2:
        case KXD_VTXARRAYTYPE_GL_TEX3: {
            const int unit = a.type == KXD_VTXARRAYTYPE_GL_TEX0   ? 0
                             : a.type == KXD_VTXARRAYTYPE_GL_TEX1 ? 1
                             : a.type == KXD_VTXARRAYTYPE_GL_TEX2 ? 2
                                                                   : 3;
            glClientActiveTexture(GL_TEXTURE0 + unit);
            glTexCoordPointer(a.size, a.dataType, a.stride, ptr);
            break;
        }
        default: break;
        }
    }
    // The loop may have left another unit selected, and later texture coordinate array calls apply
    // to the selected one.
    glClientActiveTexture(GL_TEXTURE0);
    // Without positions or matrix indices there is nothing to skin; the vertex buffer is still
    // unmapped by its destructor.
    if (!pos || !idx) return;
    // The number of influences per vertex comes from the index array. The weight array needs only
    // n - 1 bytes per vertex, as the last weight is derived.
    const Sint32 n = idx->size;

    const bool indicesInBuffer = (prim->type & KXD_PRIMTYPE_GL_BUFFER) && p.bufName;
    MappedBuffer ib(GL_ELEMENT_ARRAY_BUFFER, indicesInBuffer ? p.bufName : 0);
    const unsigned char *ibase = ib.data();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // At most 16 palette entries a list, as the loader guarantees.
    const Sint32 slots = d.nMtx < 16 ? d.nMtx : 16;
    const KXS_MATRIX *M[16];
    Float32 N[16][9];
    // Vertex indices are local to the list and go through pMtx to the palette: with pMtx {5, 9}, a
    // vertex index of 1 uses palette[9]. Normal matrices are computed once per entry here, not
    // once per vertex.
    for (Sint32 k = 0; k < slots; ++k) {
        M[k] = &palette[d.pMtx[k]];
        kxCalcNormalMatrix33(M[k], N[k]);
    }
    const bool objectSpace = (d.type & KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL) != 0;
    const Float32 tanSign = (d.type & KXD_VTXARRAYTYPE_REVERSE_TANGENT) ? -1.0f : 1.0f;
    // These base pointers point into the mapping or into caller memory, so they hold only while vb
    // is alive.
    const unsigned char *posBase = At(pos->ptr, vbase), *idxBase = At(idx->ptr, vbase);
    const unsigned char *wgtBase = wgt ? At(wgt->ptr, vbase) : nullptr;
    const unsigned char *nrmBase = nrm ? At(nrm->ptr, vbase) : nullptr;
    const unsigned char *tanBase = tan ? At(tan->ptr, vbase) : nullptr;
    const unsigned char *bnrmBase = bnrm ? At(bnrm->ptr, vbase) : nullptr;
    // Strides are honoured; a stride of 0 reads packed records.
    const size_t posStep = ArrayStride(*pos), idxStep = ArrayStride(*idx), wgtStep = wgt ? ArrayStride(*wgt) : 0;
    auto dirStep = [](const KXS_VTXARRAY_GL *a) { return ArrayStride(*a); };

    for (Sint32 s = 0; s < p.nPrim; ++s) {
        Float32 colourA[3] = {}, colourB[3] = {};
        if (colourMode == KXD_DRAWOBJ_COLOR_STRIP) StripColourPair(s, colourA, colourB);
        // The strip's index pointer follows the same offset-or-address rule as the vertex arrays,
        // but against the index buffer.
        const Uint16 *indices = reinterpret_cast<const Uint16 *>(At(p.pIndex[s], ibase));
        glBegin(GL_TRIANGLE_STRIP);
        for (Sint32 i = 0; i < p.pCount[s]; ++i) {
            const Uint16 v = indices[i];
            // Sends the enabled colour and texture coordinate arrays for this vertex. The vertex
            // array is disabled, so no vertex is emitted yet; this has to come before glVertex3fv,
            // which takes the attributes current at that moment.
            glArrayElement(v);
            // Colours alternate by position in the strip, even vertices taking the first and odd
            // ones the second.
            if (colourMode == KXD_DRAWOBJ_COLOR_STRIP) glColor3fv((i & 1) ? colourB : colourA);
            Float32 src[3], srcN[3] = {0, 0, 1}, srcT[3] = {1, 0, 0}, srcB[3] = {0, 1, 0};
            DecodePosition(*pos, posBase + v * posStep, src);
            if (nrm) DecodeDirection(*nrm, nrmBase + v * dirStep(nrm), srcN);
            if (tan) DecodeDirection(*tan, tanBase + v * dirStep(tan), srcT);
            if (bnrm) DecodeDirection(*bnrm, bnrmBase + v * dirStep(bnrm), srcB);
            // The results and the weight sum must restart at zero for each vertex, as the Apply
            // helpers only add.
            Float32 wsum = 0.0f, outP[3] = {}, outN[3] = {}, outT[3] = {}, outB[3] = {};
            for (Sint32 j = 0; j < n; ++j) {
                Float32 w;
                // Every influence but the last reads a byte weight, and the last gets what is
                // missing to 1. With n 3 and bytes 128 and 64, the weights are about 0.502, 0.251
                // and 0.247. With n 1 no weight is read and the single matrix counts in full.
                if (j < n - 1) {
                    w = wgtBase ? static_cast<Float32>(wgtBase[v * wgtStep + j]) / 255.0f : 0.0f;
                    wsum += w;
                } else {
                    w = 1.0f - wsum;
                }
                const Sint32 k = idxBase[v * idxStep + j];
                // An index beyond the list's palette entries is skipped, as M and N are filled
                // only up to slots. Its weight is already in wsum and isn't shared among the
                // others.
                if (k >= slots) continue;
                Mat4Apply(*M[k], src, w, outP);
                if (nrm) Mat3Apply(N[k], srcN, w, outN);
                if (tan) Mat3Apply(N[k], srcT, w, outT);
                if (bnrm) Mat3Apply(N[k], srcB, w, outB);
                // Adds the weighted columns of the normal matrix: z to the normal, x to the
                // tangent and y to the binormal. When the list has no direction arrays, the three
                // results are simply the blended object axes.
                if (objectSpace)
                    for (int r = 0; r < 3; ++r) {
                        outN[r] += w * N[k][6 + r];
                        outT[r] += w * N[k][r];
                        outB[r] += w * N[k][3 + r];
                    }
            }
            if (objectSpace) {
                // The reversal applies to object-space lists only; in the other branch the tangent
                // goes out as skinned.
                for (float &t : outT) t *= tanSign;
                glNormal3fv(outN);
                glVertexAttrib3fv(6, outT);
                glVertexAttrib3fv(7, outB);
            } else {
                if (nrm) glNormal3fv(outN);
                if (tan) glVertexAttrib3fv(6, outT);
                if (bnrm) glVertexAttrib3fv(7, outB);
            }
            // Emitting the position completes the vertex, so every attribute above must have been
            // sent by now.
            glVertex3fv(outP);
        }
        glEnd();
    }
}

}  // extern "C"

namespace kxgl {

namespace {

// Only the first array is looked at, because the position record, which carries the weights, is
// expected there. The mask covers both weighted forms read below, 0x400 for two influences and
// 0x1000 for four.
bool Weighted(const KXS_VTXARRAY_COMMON *arrays)
{
    return (arrays[0].type & 0x3E00) != 0;
}

// The array list ends at the first entry of type 0, or after four entries when none is.
Sint32 ArrayCount(const KXS_VTXLIST_COMMON_DESC &d)
{
    Sint32 n = 0;
    while (n < 4 && d.array[n].type) ++n;
    return n;
}

// Gives the number of Uint16 indices stored per vertex, which is also the step WalkCommon takes
// through the index data. Both strip kinds are read through the R structure and quads through the
// triangle one, so those layouts must stay the same. An unknown type gives 0.
Sint32 IndexSets(const KXS_PRIMLISTPTR &prim)
{
    const Uint32 type = static_cast<Uint32>(prim.type);
    if (type & (KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R | KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L))
        return static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R *>(prim.list)->nIdxSet;
    if (type & (KXD_PRIMTYPE_COMMON_TRIANGLES | KXD_PRIMTYPE_COMMON_QUADS))
        return static_cast<const KXS_PRIMLIST_COMMON_TRIANGLES *>(prim.list)->nIdxSet;
    if (type & KXD_PRIMTYPE_COMMON_TRI_QUADS)
        return static_cast<const KXS_PRIMLIST_COMMON_TRI_QUADS *>(prim.list)->nIdxSet;
    return 0;
}

// Indices a vertex reads: one per array, but never past the vertex's own
// index group.
Sint32 EmittedSets(const KXS_VTXLIST_COMMON_DESC &d, const KXS_PRIMLISTPTR &prim)
{
    // With three arrays but two indices per vertex only the first two arrays are sent. With two
    // arrays and three indices, the third index is ignored, though WalkCommon still steps over it.
    return std::min(ArrayCount(d), IndexSets(prim));
}

// Transforms the point by each matrix and sums the results by weight. The indices address the
// palette directly, with no table per list as in the skinned path.
void SkinPoint(const KXS_MATRIX *palette, const KXS_VECTOR &p, const Sint32 *idx, const Float32 *w, int n,
               Float32 out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < n; ++k) {
        KXS_VECTOR t;
        kxTransformVector(&t, &palette[idx[k]], &p);
        out[0] += w[k] * t.x, out[1] += w[k] * t.y, out[2] += w[k] * t.z;
    }
}

// Same blend as SkinPoint but by rotation only, so translations don't bend directions. The sum
// isn't normalised: where the matrices differ, the result can be shorter than the input.
void SkinDir(const KXS_MATRIX *palette, const KXS_VECTOR &v, const Sint32 *idx, const Float32 *w, int n,
             Float32 out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < n; ++k) {
        KXS_VECTOR t;
        kxRotateVector(&t, &palette[idx[k]], &v);
        out[0] += w[k] * t.x, out[1] += w[k] * t.y, out[2] += w[k] * t.z;
    }
}

// A position record of any weighted or plain kind: its position and, when it
// has one, its normal.
bool ReadPositionRecord(const KXS_VTXARRAY_COMMON &a, Uint16 index, const KXS_MATRIX *palette, Float32 pos[3],
                        Float32 nrm[3], bool &hasNormal)
{
    // Keeps the weight bits and the two lowest type bits, which together select the record layout.
    // Other arrays match no case and return false, which the callers take as a reason to skip
    // them.
    const Uint32 kind = a.type & 0x3E03;
    const unsigned char *base = static_cast<const unsigned char *>(a.ptr);
    // nrm is written only when this turns true, so callers must test it before they use nrm.
    hasNormal = false;
    Sint32 idx[4];
    Float32 w[4];
    switch (kind) {
    case KXD_VTXARRAYTYPE_POS: {
        const auto &r = reinterpret_cast<const KXS_VECTOR *>(base)[index];
        pos[0] = r.x, pos[1] = r.y, pos[2] = r.z;
        return true;
    }
    case 0x3: {
        const auto &r = reinterpret_cast<const KXS_COMMON_PN *>(base)[index];
        pos[0] = r.pos.x, pos[1] = r.pos.y, pos[2] = r.pos.z;
        nrm[0] = r.nrm.x, nrm[1] = r.nrm.y, nrm[2] = r.nrm.z;
        hasNormal = true;
        return true;
    }
    case 0x401: {
        const auto &r = reinterpret_cast<const KXS_COMMON_PW2 *>(base)[index];
        // Without a palette, weighted records give their stored position unskinned; the
        // four-weight case below does the same.
        if (!palette) {
            pos[0] = r.pos.x, pos[1] = r.pos.y, pos[2] = r.pos.z;
            return true;
        }
        // One weight is stored and the second is its complement: 0.25 means a quarter of idx0 and
        // three quarters of idx1.
        idx[0] = r.idx0, idx[1] = r.idx1, w[0] = r.weight, w[1] = 1.0f - r.weight;
        SkinPoint(palette, r.pos, idx, w, 2, pos);
        return true;
    }
    case 0x403: {
        const auto &r = reinterpret_cast<const KXS_COMMON_PNW2 *>(base)[index];
        hasNormal = true;
        if (!palette) {
            pos[0] = r.pos.x, pos[1] = r.pos.y, pos[2] = r.pos.z;
            nrm[0] = r.nrm.x, nrm[1] = r.nrm.y, nrm[2] = r.nrm.z;
            return true;
        }
        idx[0] = r.idx0, idx[1] = r.idx1, w[0] = r.weight, w[1] = 1.0f - r.weight;
        SkinPoint(palette, r.pos, idx, w, 2, pos);
        SkinDir(palette, r.nrm, idx, w, 2, nrm);
        return true;
    }
    case 0x1001:
    case 0x1003: {
        const KXS_VECTOR *p, *n = nullptr;
        const KXS_COMMON_WGT *wg;
        if (kind == 0x1001) {
            const auto &r = reinterpret_cast<const KXS_COMMON_PW4 *>(base)[index];
            p = &r.pos, wg = r.wgt;
        } else {
            const auto &r = reinterpret_cast<const KXS_COMMON_PNW4 *>(base)[index];
            p = &r.pos, n = &r.nrm, wg = r.wgt;
            hasNormal = true;
        }
        if (!palette) {
            pos[0] = p->x, pos[1] = p->y, pos[2] = p->z;
            if (n) nrm[0] = n->x, nrm[1] = n->y, nrm[2] = n->z;
            return true;
        }
        // All four weights are used as stored, with no correction to a sum of 1. Each of the four
        // matrices is applied even when its weight is 0, so unused slots still need a valid
        // palette index.
        for (int k = 0; k < 4; ++k) idx[k] = wg[k].idx, w[k] = wg[k].weight;
        SkinPoint(palette, *p, idx, w, 4, pos);
        if (n) SkinDir(palette, *n, idx, w, 4, nrm);
        return true;
    }
    default: return false;
    }
}

// Shared setup of the common draws: client arrays and buffers are switched off, since every
// attribute is sent by hand. For a weighted list with a palette, the modelview matrix is replaced
// without being saved, so the caller has to load it again for later objects.
void PrepareCommon(const KXS_VTXLIST_COMMON_DESC &d, const KXS_MATRIX *palette)
{
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    AttributeArraysOff();
    for (int u = 0; u < 4; ++u) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    // The palette already holds the view.
    if (Weighted(d.array) && palette) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
}

// Calls emit(indices) for every vertex of every primitive, with begin and
// end of each batch.
template <class Begin, class Emit, class End>
void WalkCommon(const KXS_PRIMLISTPTR &prim, Begin begin, Emit emit, End end)
{
    // begin has two uses: a non-zero mode opens a batch, while mode 0 only announces primitive
    // number index within an open one. GL_POINTS is 0 too, but it is not used here. An index of -1
    // marks a batch opened before its first primitive.
    const Uint32 type = static_cast<Uint32>(prim.type);
    if (type & (KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R | KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L)) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R *>(prim.list);
        const Uint16 *at = p.ptr;
        for (Sint32 s = 0; s < p.nStrip; ++s) {
            begin(GL_TRIANGLE_STRIP, s);
            // at is not reset between strips, as their indices lie end to end. With three indices
            // per vertex and strips of 4 and 5 vertices, the second strip starts at element 12.
            for (Uint16 i = 0; i < p.lenPtr[s]; ++i, at += p.nIdxSet) emit(at);
            end();
        }
    } else if (type & (KXD_PRIMTYPE_COMMON_TRIANGLES | KXD_PRIMTYPE_COMMON_QUADS)) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRIANGLES *>(prim.list);
        const int corners = (type & KXD_PRIMTYPE_COMMON_TRIANGLES) ? 3 : 4;
        const Uint16 *at = p.ptr;
        // Separate triangles and quads all go in one batch, with one end after the last primitive.
        begin(corners == 3 ? GL_TRIANGLES : GL_QUADS, -1);
        for (Sint32 k = 0; k < p.nPrim; ++k) {
            begin(0, k);
            for (int c = 0; c < corners; ++c, at += p.nIdxSet) emit(at);
        }
        end();
    } else if (type & KXD_PRIMTYPE_COMMON_TRI_QUADS) {
        const auto &p = *static_cast<const KXS_PRIMLIST_COMMON_TRI_QUADS *>(prim.list);
        const Uint16 *at = p.triPtr;
        begin(GL_TRIANGLES, -1);
        for (Sint32 k = 0; k < p.nTri; ++k) {
            begin(0, k);
            for (int c = 0; c < 3; ++c, at += p.nIdxSet) emit(at);
        }
        end();
        // Quads have their own index data and are numbered from 0 again, so triangle 0 and quad 0
        // get the same index and with it the same debug colour.
        at = p.quadPtr;
        begin(GL_QUADS, -1);
        for (Sint32 k = 0; k < p.nQuad; ++k) {
            begin(0, k);
            for (int c = 0; c < 4; ++c, at += p.nIdxSet) emit(at);
        }
        end();
    }
}

}  // namespace

}  // namespace kxgl

extern "C" {

// Emits two vertices, tip first, and must be called inside a GL_LINES batch. The normal is
// normalised, so its own length doesn't matter: normal (0, 0, 4) at (1, 1, 1) with a line length
// of 0.5 gives a tip at (1, 1, 1.5).
void kxEmitNormalLine(const Float32 normal[3], const Float32 position[3])
{
    KXS_VECTOR n = {normal[0], normal[1], normal[2]};
    kxNormalizeVector(&n, &n);
    const Float32 len = kxgl::GlState().draw.normalLength;
    glVertex3f(position[0] + n.x * len, position[1] + n.y * len, position[2] + n.z * len);
    glVertex3fv(position);
}

// Sends one vertex, with indices[i] selecting the record in arrays[i]. It must run between glBegin
// and glEnd. Whether a position is skinned depends on its record kind and on the palette being
// non-null.
void kxEmitCommonVertex(Sint32 count, const KXS_VTXARRAY_COMMON *arrays, const KXS_MATRIX *palette,
                        const Uint16 *indices, Uint32 drawFlags)
{
    const bool colourMode = (drawFlags & KXD_DRAWOBJ_COLOR_MODE_MASK) != 0;
    // Runs backwards so that the position in array 0 is sent last; glVertex completes the vertex,
    // and any attribute sent after it would land on the next one.
    for (Sint32 i = count - 1; i >= 0; --i) {
        const KXS_VTXARRAY_COMMON &a = arrays[i];
        const Uint16 v = indices[i];
        const auto *f = static_cast<const Float32 *>(a.ptr);
        // Weight bits lie above the low byte, so weighted position records reach the default case,
        // where break leaves the switch and goes on to the position code. The other cases continue
        // with the next array.
        switch (a.type & 0xFF) {
        case KXD_VTXARRAYTYPE_NRM: glNormal3fv(f + 3 * v); continue;
        case KXD_VTXARRAYTYPE_COL:
            if (!colourMode) glColor4fv(f + 4 * v);
            continue;
        case 0x10:
            // The records are four floats apart, though only the first three are sent.
            if (!colourMode) glSecondaryColor3fv(f + 4 * v);
            continue;
        case KXD_VTXARRAYTYPE_TEX0: glMultiTexCoord2fv(GL_TEXTURE0, f + 2 * v); continue;
        case KXD_VTXARRAYTYPE_TEX1: glMultiTexCoord2fv(GL_TEXTURE1, f + 2 * v); continue;
        // One array holds both coordinate pairs in a record of four floats: the first two go to
        // unit 0, the others to unit 1.
        case 0x60:
            glMultiTexCoord2fv(GL_TEXTURE0, f + 4 * v);
            glMultiTexCoord2fv(GL_TEXTURE1, f + 4 * v + 2);
            continue;
        default: break;
        }
        Float32 pos[3], nrm[3];
        bool hasNormal;
        if (!kxgl::ReadPositionRecord(a, v, palette, pos, nrm, hasNormal)) continue;
        if (hasNormal) glNormal3fv(nrm);
        glVertex3fv(pos);
    }
}

// Uses the same backward order, so a separate normal array has been read by the time the position
// comes up. A normal inside the position record takes precedence, and (0, 0, 1) stands in when
// there is neither.
void kxEmitCommonNormalLine(Sint32 count, const KXS_VTXARRAY_COMMON *arrays, const KXS_MATRIX *palette,
                            const Uint16 *indices)
{
    Float32 normal[3] = {0, 0, 1};
    for (Sint32 i = count - 1; i >= 0; --i) {
        const KXS_VTXARRAY_COMMON &a = arrays[i];
        const Uint16 v = indices[i];
        if ((a.type & 0xFF) == KXD_VTXARRAYTYPE_NRM) {
            const auto *f = static_cast<const Float32 *>(a.ptr) + 3 * v;
            normal[0] = f[0], normal[1] = f[1], normal[2] = f[2];
            continue;
        }
        Float32 pos[3], nrm[3];
        bool hasNormal;
        if (!kxgl::ReadPositionRecord(a, v, palette, pos, nrm, hasNormal)) continue;
        kxEmitNormalLine(hasNormal ? nrm : normal, pos);
    }
}

// Walks the primitives and sends every vertex by hand. Unlike the skinned path it accepts a null
// palette, which draws weighted records from their stored positions.
void kxDrawCommonMeshsetImmediate(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette,
                                  Uint32 drawFlags, Uint32 /*drawFlags2*/)
{
    if (!vtx || !vtx->list || !prim || !prim->list) return;
    const auto &d = *static_cast<const KXS_VTXLIST_COMMON_DESC *>(vtx->list);
    kxgl::PrepareCommon(d, palette);
    const Sint32 count = kxgl::EmittedSets(d, *prim);
    const bool right = (prim->type & KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R) != 0;
    // R strips are drawn with clockwise fronts. Afterwards the winding is set to counter-clockwise
    // rather than to its previous value, so callers must work with that as the normal setting.
    if (right) glFrontFace(GL_CW);
    const bool stripColours = (drawFlags & KXD_DRAWOBJ_COLOR_MODE_MASK) == KXD_DRAWOBJ_COLOR_STRIP;
    const KXS_DRAW_CONTEXT &ctx = kxgl::GlState().context;
    kxgl::WalkCommon(
        *prim,
        [&](GLenum mode, Sint32 index) {
            if (mode) glBegin(mode);
            // The test on index leaves out the -1 calls that merely open a batch. Strips get one
            // colour each; separate triangles and quads get one per primitive, and
            // kxEmitCommonVertex holds back the vertex colours meanwhile.
            if (stripColours && index >= 0) kxSetDebugColorBy3(index, ctx.meshset, ctx.subobj);
        },
        [&](const Uint16 *indices) { kxEmitCommonVertex(count, d.array, palette, indices, drawFlags); },
        [] { glEnd(); });
    if (right) glFrontFace(GL_CCW);
}

// Draws a normal line for each vertex visited, so a vertex shared by several primitives gets its
// line several times.
void kxDrawCommonMeshsetNormals(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette)
{
    if (!vtx || !vtx->list || !prim || !prim->list) return;
    const auto &d = *static_cast<const KXS_VTXLIST_COMMON_DESC *>(vtx->list);
    kxgl::PrepareCommon(d, palette);
    const Sint32 count = kxgl::EmittedSets(d, *prim);
    // One GL_LINES batch encloses the whole walk, and the begin and end callbacks are empty
    // because glBegin may not be nested.
    glBegin(GL_LINES);
    kxgl::WalkCommon(
        *prim, [](GLenum, Sint32) {},
        [&](const Uint16 *indices) { kxEmitCommonNormalLine(count, d.array, palette, indices); }, [] {});
    glEnd();
}

}  // extern "C"
