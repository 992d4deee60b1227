// object_draw.cpp - drawing an object's meshsets with vertex arrays: the
// sub-object and node filter, the pass loop of the material step, locked
// arrays shared by consecutive meshsets, one multi-draw per primitive list,
// strip colours and the debug lines of normals and tangents.
#include "object_draw.h"
#include "vertex_arrays.h"

#include <epoxy/gl.h>

#include <cmath>
#include <initializer_list>

namespace kxgl {

namespace {

// The extension is looked up on the first call and the answer kept in a static, so that first call
// needs a current GL context, and its result then serves every later one.
bool CanLock()
{
    static const bool has = epoxy_has_gl_extension("GL_EXT_compiled_vertex_array");
    return has;
}

// Turns an array or index pointer into an address the CPU can read. With a mapped buffer the
// pointer field is a byte offset, so 24 becomes mapped + 24; with mapped null it is taken as a
// client memory address.
const unsigned char *At(const void *ptr, const unsigned char *mapped)
{
    return mapped ? mapped + reinterpret_cast<uintptr_t>(ptr) : static_cast<const unsigned char *>(ptr);
}

void ClientState(GLenum array, bool on)
{
    if (on) glEnableClientState(array);
    else glDisableClientState(array);
}

void Attribute(GLuint index, bool on)
{
    if (on) glEnableVertexAttribArray(index);
    else glDisableVertexAttribArray(index);
}

// Client array bits of the enable cache.
enum : Uint32 {
    // kTex0 stands for four bits, 6 to 9, one per texture unit. A shift of 4 or more would run
    // into kAttr1 at bit 10.
    kVertex = 1u << 0,
    kNormal = 1u << 1,
    kColour = 1u << 2,
    kColour2 = 1u << 3,
    kAttr6 = 1u << 4,
    kAttr7 = 1u << 5,
    kTex0 = 1u << 6,  // .. kTex0 << 3
    kAttr1 = 1u << 10,
    kAttr5 = 1u << 11,
};

// Switches only the arrays whose state differs from the cache.
void SetClientArrays(Uint32 want)
{
    State &st = GlState();
    // Outside an open draw, or with unknown state, every bit counts as changed and each array is
    // set explicitly on or off. Otherwise the XOR leaves the differences: want 0x3 against a
    // cached 0x1 gives 0x2, so only the normal array is switched.
    const Uint32 change = st.drawing && st.clientKnown ? (want ^ st.clientArrays) : 0xFFFFFFFFu;
    if (change & kVertex) ClientState(GL_VERTEX_ARRAY, want & kVertex);
    if (change & kNormal) ClientState(GL_NORMAL_ARRAY, want & kNormal);
    if (change & kColour) ClientState(GL_COLOR_ARRAY, want & kColour);
    if (change & kColour2) ClientState(GL_SECONDARY_COLOR_ARRAY, want & kColour2);
    if (change & kAttr1) Attribute(1, want & kAttr1);
    if (change & kAttr5) Attribute(5, want & kAttr5);
    if (change & kAttr6) Attribute(6, want & kAttr6);
    if (change & kAttr7) Attribute(7, want & kAttr7);
    if (change & (0xFu * kTex0)) {
        for (int u = 0; u < 4; ++u) {
            if (!(change & (kTex0 << u))) continue;
            glClientActiveTexture(GL_TEXTURE0 + u);
            ClientState(GL_TEXTURE_COORD_ARRAY, want & (kTex0 << u));
        }
        // The texture coordinate array belongs to whichever client unit is active, so unit 0 is
        // restored here, as SetPointers does after each of its texture pointers.
        glClientActiveTexture(GL_TEXTURE0);
    }
    st.clientArrays = want;
    st.clientKnown = true;
}

// Binds a buffer unless the draw's cache holds it already.
void BindBuffer(GLenum target, Uint32 name, Uint32 &cached, bool &known)
{
    State &st = GlState();
    // The name is compared only while a draw is open; between draws other code may bind buffers
    // directly, so the call is then issued regardless. cached and known must be the pair kept for
    // this same target, or a needed bind would be skipped.
    if (st.drawing && known && cached == name) return;
    glBindBuffer(target, name);
    cached = name;
    known = true;
}

// The client-state part both binders share; envelope: the shader skins, so
// the weight and index attributes are on where the list has them.
void EnableByType(const KXS_VTXLIST_GL_DESC &d, Uint32 drawFlags, bool envelope)
{
    State &st = GlState();
    // This must come before SetPointers: the gl*Pointer calls record the buffer bound to
    // GL_ARRAY_BUFFER at that moment. With name 0 the pointers are client addresses, otherwise
    // offsets into the buffer.
    BindBuffer(GL_ARRAY_BUFFER, d.bufName, st.arrayBuffer, st.arrayBufferKnown);
    // A colour mode keeps both colour arrays off. In strip mode an enabled colour array would
    // replace the colours that kxDrawGLPrimitives sets with glColor3fv.
    const bool colourMode = (drawFlags & KXD_DRAWOBJ_COLOR_MODE_MASK) != 0;
    Uint32 want = 0;
    if (envelope && (d.type & KXD_VTXARRAYTYPE_GL_WGT)) want |= kAttr1;
    if (envelope && (d.type & KXD_VTXARRAYTYPE_GL_MTXIDX)) want |= kAttr5;
    if (d.type & KXD_VTXARRAYTYPE_GL_POS) want |= kVertex;
    if (d.type & KXD_VTXARRAYTYPE_GL_NRM) want |= kNormal;
    if (!colourMode && (d.type & KXD_VTXARRAYTYPE_GL_COL)) want |= kColour;
    if (!colourMode && (d.type & KXD_VTXARRAYTYPE_GL_COL2)) want |= kColour2;
    if (d.type & KXD_VTXARRAYTYPE_GL_TAN) want |= kAttr6;
    if (d.type & KXD_VTXARRAYTYPE_GL_BNRM) want |= kAttr7;
    for (int u = 0; u < 4; ++u)
        if (d.type & (KXD_VTXARRAYTYPE_GL_TEX0 << u)) want |= kTex0 << u;
    SetClientArrays(want);
    // GL takes the current value where an array is off, so such a list gets a constant +Z normal,
    // X tangent and Y binormal. kxDrawVertexLines starts from the same three vectors and the same
    // tangent sign.
    if (d.type & KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL) {
        glNormal3f(0, 0, 1);
        glVertexAttrib3f(6, (d.type & KXD_VTXARRAYTYPE_REVERSE_TANGENT) ? -1.0f : 1.0f, 0, 0);
        glVertexAttrib3f(7, 0, 1, 0);
    }
}

// Skips the same arrays as EnableByType for the same flags. That function goes by the bits of
// d.type and this one by the entries of pArray, so the two must agree: a type bit without an entry
// would leave an enabled array on the pointer of an earlier list.
void SetPointers(const KXS_VTXLIST_GL_DESC &d, Uint32 drawFlags, bool envelope)
{
    const bool colourMode = (drawFlags & KXD_DRAWOBJ_COLOR_MODE_MASK) != 0;
    for (Sint32 i = 0; i < d.nArray && d.pArray; ++i) {
        const KXS_VTXARRAY_GL &a = d.pArray[i];
        switch (a.type) {
        case KXD_VTXARRAYTYPE_GL_POS: glVertexPointer(a.size, a.dataType, a.stride, a.ptr); break;
        case KXD_VTXARRAYTYPE_GL_WGT:
            // Weights are normalised, so an unsigned byte of 255 reaches the shader as 1.0. The
            // matrix indices below are passed with GL_FALSE, so a byte of 3 arrives as 3.0.
            if (envelope) glVertexAttribPointer(1, a.size, a.dataType, GL_TRUE, a.stride, a.ptr);
            break;
        case KXD_VTXARRAYTYPE_GL_MTXIDX:
            if (envelope) glVertexAttribPointer(5, a.size, a.dataType, GL_FALSE, a.stride, a.ptr);
            break;
        case KXD_VTXARRAYTYPE_GL_NRM: glNormalPointer(a.dataType, a.stride, a.ptr); break;
        case KXD_VTXARRAYTYPE_GL_COL:
            if (!colourMode) glColorPointer(a.size, a.dataType, a.stride, a.ptr);
            break;
        case KXD_VTXARRAYTYPE_GL_COL2:
            if (!colourMode) glSecondaryColorPointer(a.size, a.dataType, a.stride, a.ptr);
            break;
        case KXD_VTXARRAYTYPE_GL_TAN: glVertexAttribPointer(6, a.size, a.dataType, GL_TRUE, a.stride, a.ptr); break;
        case KXD_VTXARRAYTYPE_GL_BNRM: glVertexAttribPointer(7, a.size, a.dataType, GL_TRUE, a.stride, a.ptr); break;
        case KXD_VTXARRAYTYPE_GL_TEX0:
        case KXD_VTXARRAYTYPE_GL_TEX1:
        case KXD_VTXARRAYTYPE_GL_TEX2:
        case KXD_VTXARRAYTYPE_GL_TEX3: {
            const int unit = a.type == KXD_VTXARRAYTYPE_GL_TEX0   ? 0
                             : a.type == KXD_VTXARRAYTYPE_GL_TEX1 ? 1
                             : a.type == KXD_VTXARRAYTYPE_GL_TEX2 ? 2
                                                                   : 3;
            glClientActiveTexture(GL_TEXTURE0 + unit);
            glTexCoordPointer(a.size, a.dataType, a.stride, a.ptr);
            glClientActiveTexture(GL_TEXTURE0);
            break;
        }
        default: break;
        }
    }
}

// A null matrix means identity. The matrix mode is left at GL_MODELVIEW.
void LoadMatrix(const KXS_MATRIX *m)
{
    glMatrixMode(GL_MODELVIEW);
    if (m) glLoadMatrixf(m->m);
    else glLoadIdentity();
}

}  // namespace

// Changes no GL state; it only makes the next SetClientArrays and BindBuffer issue their calls in
// full. It is needed around code that sets arrays or buffers directly. The lock record is separate
// and is cleared by UnlockArrays.
void ForgetClientArrays()
{
    State &st = GlState();
    st.clientKnown = st.arrayBufferKnown = st.elementBufferKnown = false;
}

void EndObjectDraw()
{
    UnlockArrays();
    ForgetClientArrays();
    GlState().drawing = false;
}

// Makes no GL call when nothing is locked. Clearing lockedDesc also makes the next BindAndLock
// bind its arrays afresh, even for the same list.
void UnlockArrays()
{
    State &st = GlState();
    if (st.lockedDesc && CanLock()) glUnlockArraysEXT();
    st.lockedDesc = nullptr;
    st.lockedList = -1;
}

// Binds a list's arrays unless they are the locked ones, then locks them.
void BindAndLock(const KXS_VTXLISTPTR *vtx, Uint32 f0, Uint32 f2, bool simple)
{
    State &st = GlState();
    // lockedDesc also records which list is bound, and it is set even without the extension, so
    // further passes and meshsets on the same list skip the binding either way. The flags and
    // simple are not compared: they have to stay the same for the whole object draw.
    if (st.lockedDesc == vtx->list) return;
    // The old lock has to go first, because glLockArraysEXT raises an error while arrays are still
    // locked.
    UnlockArrays();
    if (simple) kxSetVertexArrays(vtx, f0);
    else kxBindGLVertexArrays(vtx, f0, f2);
    const auto *d = static_cast<const KXS_VTXLIST_GL_DESC *>(vtx->list);
    if (CanLock()) glLockArraysEXT(0, d->nVtx);
    ++st.counters.arrayLocks;
    st.lockedDesc = vtx->list;
}

// The pass loop of one meshset under the filled draw context. palette is
// the skinning palette of pliable sub-objects, or null.
void DrawMeshsetPasses(KXS_DRAW_CONTEXT &ctx, const KXS_PRIMLISTPTR *prim, bool pliable, bool simple,
                       bool skipPassOnly)
{
    const Uint32 f0 = ctx.drawFlags, f2 = ctx.drawFlags2;
    const bool lines = (f0 & (KXD_DRAWOBJ_NORMAL_LINES | KXD_DRAWOBJ_TANGENT_LINES)) != 0;
    ctx.pass = 0;
    ctx.anotherPass = 0;
    // The loop never clears anotherPass itself, so the material step has to do so on the last
    // pass. ctx.pass tells the step which pass it is in, counting from 0.
    do {
        const bool stepped = kxCallMaterialStep(&ctx) != 0;
        // A hook of the caller's may switch arrays behind the cache.
        if (GlState().material.hook) ForgetClientArrays();
        if (!stepped) {
            // Without skipPassOnly a refused step ends the whole meshset. With it, the continue
            // below jumps to the while test and not to the top, so another pass follows only if
            // anotherPass is set.
            if (!skipPassOnly) return;
            ++ctx.pass;
            continue;
        }
        ctx.lastMaterial = ctx.material;
        ctx.lastVtxList = ctx.vtxList;
        // Read after the material step, which receives the whole context and could put another
        // list in it. The draw flags, in contrast, are taken once before the loop.
        const KXS_VTXLISTPTR *vtx = ctx.vtxListPtr;
        if (vtx && vtx->list && (vtx->type & KXD_VTXTYPE_GL_VERTEXDESC)) {
            if (lines) {
                // kxDrawVertexLines disables arrays and binds buffers by direct GL calls. Dropping
                // the caches beforehand is enough, since it uses neither of the cached setters and
                // so leaves them marked unknown.
                ForgetClientArrays();
                kxDrawVertexLines(vtx, prim, ctx.palette, f0, f2);
            } else if (pliable && (!(f2 & KXD_DRAWOBJ2_SHADER_ENVELOPE) || (f0 & KXD_DRAWOBJ_COLOR_MODE_MASK))) {
                // Taken by pliable meshsets when the shader does not skin, and in a colour mode
                // even when it would. Dropping the lock and the caches makes the next list drawn
                // from arrays bind everything again.
                UnlockArrays();
                ForgetClientArrays();
                kxDrawSkinnedMeshsetImmediate(vtx, prim, ctx.palette, f0);
            } else {
                if (f2 & KXD_DRAWOBJ2_SHADER_ENVELOPE) {
                    // Sent in every pass and after the material step, because uniforms belong to
                    // one program and the step could switch programs. pMtx and nMtx name the
                    // palette matrices this list uses.
                    const auto *d = static_cast<const KXS_VTXLIST_GL_DESC *>(vtx->list);
                    kxSetPaletteUniforms(ctx.palette, d->pMtx, d->nMtx);
                }
                BindAndLock(vtx, f0, f2, simple);
                kxDrawGLPrimitives(prim, f0, f2);
            }
        } else if (vtx && vtx->list && (vtx->type & 0xFF0000)) {
            ForgetClientArrays();
            // Of the two line modes a common list supports only normals: with tangent lines alone
            // nothing is drawn.
            if (!lines) kxDrawCommonMeshsetImmediate(vtx, prim, ctx.palette, f0, f2);
            else if (f0 & KXD_DRAWOBJ_NORMAL_LINES) kxDrawCommonMeshsetNormals(vtx, prim, ctx.palette);
        }
        ++ctx.pass;
    } while (ctx.anotherPass);
}

// Shared set-up of the palette, envelope and simple draws.
void BeginObjectDraw(KXS_DRAW_CONTEXT &ctx, const KXS_OBJECT *obj, const KXS_MATRIX *palette, const Uint32 *nodeFlags,
                     Uint32 typeMask, Uint32 f0, Uint32 f2)
{
    // Clears the whole context first, so no meshset, pass or pointer of an earlier call survives.
    // The last material and list then start at -1, since 0 is a valid index.
    ctx = KXS_DRAW_CONTEXT{};
    ctx.object = obj;
    ctx.palette = palette;
    ctx.nodeFlags = nodeFlags;
    ctx.typeMask = typeMask;
    ctx.drawFlags = f0;
    ctx.drawFlags2 = f2;
    ctx.lastMaterial = -1;
    ctx.lastVtxList = -1;
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, (f0 & KXD_DRAWOBJ_COLOR_MODE_MASK) == KXD_DRAWOBJ_WIRE ? GL_LINE : GL_FILL);
    // Other code may have changed arrays and buffers since the last draw, so the caches start
    // unknown. Setting drawing then lets them be filled and relied on until EndObjectDraw.
    UnlockArrays();
    ForgetClientArrays();
    GlState().drawing = true;
}

// Fills the meshset part of the context; false when the meshset's node is
// not drawn.
bool EnterMeshset(KXS_DRAW_CONTEXT &ctx, const KXS_OBJECT *obj, const KXS_VTXLISTPTR *lists, Sint32 nLists,
                  const KXS_MESHSET &ms, Sint32 index)
{
    // Bit 0 of a node's flags hides its meshsets; a negative node is never hidden. The return
    // comes before the context is touched, so it still describes the previous meshset. nodeFlags
    // needs an entry for every node that a meshset names.
    if (ctx.nodeFlags && ms.node >= 0 && (ctx.nodeFlags[ms.node] & 0x1)) return false;
    ctx.meshset = index;
    ctx.node = ms.node;
    ctx.material = ms.material;
    // An index out of range gives a null pointer, while ctx.material keeps the raw number. The
    // vertex list below is treated the same way, with lists being either the object's own or the
    // work copies.
    ctx.matPtr = obj->matptr_list && ms.material >= 0 && ms.material < obj->n_mat ? &obj->matptr_list[ms.material]
                                                                                   : nullptr;
    ctx.vtxList = ms.vtxList;
    ctx.vtxListPtr = lists && ms.vtxList >= 0 && ms.vtxList < nLists ? &lists[ms.vtxList] : nullptr;
    return true;
}

namespace {

// Looks in the object's own lists, not in the work copies, and gives null for an index out of
// range, an empty list or one that is not of a common type.
const KXS_VTXLISTPTR *CommonSource(const KXS_OBJECT *obj, const KXS_MESHSET &ms)
{
    if (!obj->vtxlistptr_list || ms.vtxList < 0 || ms.vtxList >= obj->n_vtxlist) return nullptr;
    const KXS_VTXLISTPTR &v = obj->vtxlistptr_list[ms.vtxList];
    return v.list && (v.type & 0xFF0000) ? &v : nullptr;
}

bool CommonWeighted(const KXS_VTXLISTPTR &v)
{
    // Goes by the type of the first array alone. The cast relies on CommonSource having checked
    // the list's type already.
    return (static_cast<const KXS_VTXLIST_COMMON_DESC *>(v.list)->array[0].type & 0x3E00) != 0;
}

}  // namespace

const KXS_PRIMLISTPTR *PrimOf(const KXS_OBJECT *obj, const KXS_MESHSET &ms)
{
    return obj->primlistptr_list && ms.primList >= 0 && ms.primList < obj->n_primlist
               ? &obj->primlistptr_list[ms.primList]
               : nullptr;
}

}  // namespace kxgl

extern "C" {

// Casts without a check: vtx and its list must be non-null and the list a GL description, which
// DrawMeshsetPasses tests before it gets here.
void kxBindGLVertexArrays(const KXS_VTXLISTPTR *vtx, Uint32 f0, Uint32 f2)
{
    ++kxgl::GlState().counters.arrayBinds;
    const auto &d = *static_cast<const KXS_VTXLIST_GL_DESC *>(vtx->list);
    const bool envelope = (f2 & KXD_DRAWOBJ2_SHADER_ENVELOPE) != 0;
    kxgl::EnableByType(d, f0, envelope);
    kxgl::SetPointers(d, f0, envelope);
}

// Like kxBindGLVertexArrays with the envelope flag off: weights and matrix indices stay disabled,
// so positions reach GL as they are stored.
void kxSetVertexArrays(const KXS_VTXLISTPTR *vtx, Uint32 f0)
{
    ++kxgl::GlState().counters.arrayBinds;
    const auto &d = *static_cast<const KXS_VTXLIST_GL_DESC *>(vtx->list);
    kxgl::EnableByType(d, f0, false);
    kxgl::SetPointers(d, f0, false);
}

void kxDrawGLPrimitives(const KXS_PRIMLISTPTR *prim, Uint32 f0, Uint32 /*f2*/)
{
    if (!prim || !prim->list || !(prim->type & KXD_PRIMTYPE_GL_PRIMITIVEDESC)) return;
    const auto &p = *static_cast<const KXS_PRIMLIST_GL_DESC *>(prim->list);
    kxgl::State &st = kxgl::GlState();
    // With a buffer bound, the entries of pIndex are offsets into it; with name 0 they are client
    // addresses. glMultiDrawElements accepts either, but the strip colours below need the indices
    // on the CPU, hence the mapping.
    kxgl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.bufName, st.elementBuffer, st.elementBufferKnown);
    if ((f0 & KXD_DRAWOBJ_COLOR_MODE_MASK) != KXD_DRAWOBJ_COLOR_STRIP) {
        glMultiDrawElements(p.mode, p.pCount, p.dataType, reinterpret_cast<const void *const *>(p.pIndex), p.nPrim);
        return;
    }
    const unsigned char *mapped = nullptr;
    if ((prim->type & KXD_PRIMTYPE_GL_BUFFER) && p.bufName)
        mapped = static_cast<const unsigned char *>(glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_READ_ONLY));
    for (Sint32 k = 0; k < p.nPrim; ++k) {
        Float32 a[3], b[3];
        kxgl::StripColourPair(k, a, b);
        const auto *idx = reinterpret_cast<const Uint16 *>(kxgl::At(p.pIndex[k], mapped));
        glBegin(p.mode);
        for (Sint32 j = 0; j < p.pCount[k]; ++j) {
            // The colour must come before glArrayElement, which emits the vertex with the current
            // colour. Even positions in the primitive take a and odd ones b, while StripColourPair
            // picks the pair from the primitive's number.
            glColor3fv((j & 1) ? b : a);
            glArrayElement(idx[j]);
        }
        glEnd();
    }
    if (mapped) glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
}

void kxCalcCofactorMatrix(KXS_MATRIX *dst, const KXS_MATRIX *src)
{
    const Float32 *e = src->m;
    auto a = [e](int r, int c) { return e[c * 4 + r]; };
    KXS_MATRIX out;
    kxMakeUnitMatrix(&out);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Cyclic indices give each cofactor its sign without a separate factor. For a scale of
            // 2, 3, 4 the diagonal becomes 3*4 = 12, 4*2 = 8 and 2*3 = 6, which is the determinant
            // 24 times the inverse transpose. Nothing is divided, so a singular matrix works too.
            // Writing to out first lets dst and src be the same matrix.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            out.m[c * 4 + r] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    *dst = out;
}

void kxDrawVertexLines(const KXS_VTXLISTPTR *vtx, const KXS_PRIMLISTPTR *prim, const KXS_MATRIX *palette, Uint32 f0,
                       Uint32 /*f2*/)
{
    using namespace kxgl;
    if (!vtx || !vtx->list || !prim || !prim->list || !(prim->type & KXD_PRIMTYPE_GL_PRIMITIVEDESC)) return;
    UnlockArrays();
    const auto &d = *static_cast<const KXS_VTXLIST_GL_DESC *>(vtx->list);
    const auto &p = *static_cast<const KXS_PRIMLIST_GL_DESC *>(prim->list);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    for (int u = 0; u < 4; ++u) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    for (GLuint a : {1u, 5u, 6u, 7u}) glDisableVertexAttribArray(a);

    const KXS_VTXARRAY_GL *pos = FindArray(d, KXD_VTXARRAYTYPE_GL_POS), *wgt = FindArray(d, KXD_VTXARRAYTYPE_GL_WGT),
                          *idx = FindArray(d, KXD_VTXARRAYTYPE_GL_MTXIDX), *nrm = FindArray(d, KXD_VTXARRAYTYPE_GL_NRM),
                          *tan = FindArray(d, KXD_VTXARRAYTYPE_GL_TAN), *bnrm = FindArray(d, KXD_VTXARRAYTYPE_GL_BNRM);
    const bool objectSpace = (d.type & KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL) != 0;
    bool normals = (f0 & KXD_DRAWOBJ_NORMAL_LINES) && (nrm || objectSpace);
    bool tangents = (f0 & KXD_DRAWOBJ_TANGENT_LINES) && (tan || bnrm || objectSpace);
    // Leaves before a buffer is mapped or the matrix pushed, so there is nothing to undo.
    // Positions are required; missing normals or tangents are tolerated for object space lists.
    if ((!normals && !tangents) || !pos) return;

    const bool vInBuffer = (vtx->type & KXD_VTXTYPE_GL_BUFFER) && d.bufName;
    const bool iInBuffer = (prim->type & KXD_PRIMTYPE_GL_BUFFER) && p.bufName;
    const unsigned char *vmap = nullptr, *imap = nullptr;
    if (vInBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, d.bufName);
        vmap = static_cast<const unsigned char *>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY));
    }
    if (iInBuffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.bufName);
        imap = static_cast<const unsigned char *>(glMapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_READ_ONLY));
    }

    KXS_MATRIX M, C;
    // The matrix is read before identity is loaded: points and directions are transformed on the
    // CPU, and GL must not transform them a second time. The push and pop give the caller's matrix
    // back.
    glGetFloatv(GL_MODELVIEW_MATRIX, M.m);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const bool skinned = palette && d.nMtx >= 1 && idx;
    const Sint32 slots = d.nMtx < 16 ? d.nMtx : 16;
    const KXS_MATRIX *PM[16];
    Float32 PN[16][9];
    Float32 CN[9] = {};
    if (skinned) {
        for (Sint32 k = 0; k < slots; ++k) {
            // Vertex indices count within the list's own matrix table, and pMtx leads from there
            // to the palette: with pMtx = {4, 9}, a vertex index of 1 uses palette[9]. At most 16
            // slots are prepared.
            PM[k] = &palette[d.pMtx[k]];
            kxCalcNormalMatrix33(PM[k], PN[k]);
        }
    } else {
        kxCalcCofactorMatrix(&C, &M);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) CN[c * 3 + r] = C.m[c * 4 + r];
    }
    const DrawSettings &ds = GlState().draw;
    const Float32 tanSign = (d.type & KXD_VTXARRAYTYPE_REVERSE_TANGENT) ? -1.0f : 1.0f;
    // dir3 and pt add to out, so their targets must start at zero; several weighted matrices can
    // then be summed. Both read column-major matrices, and only pt adds the translation.
    auto dir3 = [](const Float32 n[9], const Float32 v[3], Float32 w, Float32 out[3]) {
        for (int r = 0; r < 3; ++r) out[r] += w * (n[r] * v[0] + n[3 + r] * v[1] + n[6 + r] * v[2]);
    };
    auto pt = [](const KXS_MATRIX &m, const Float32 v[3], Float32 w, Float32 out[3]) {
        for (int r = 0; r < 3; ++r) out[r] += w * (m.m[r] * v[0] + m.m[4 + r] * v[1] + m.m[8 + r] * v[2] + m.m[12 + r]);
    };
    auto line = [](const Float32 p[3], const Float32 v[3], Float32 len, const Float32 colour[4]) {
        KXS_VECTOR n = {v[0], v[1], v[2]};
        // Normalising after the transform makes the line's length depend on len alone, not on the
        // scale in the matrix or on the unnormalised cofactors.
        kxNormalizeVector(&n, &n);
        glColor4fv(colour);
        glVertex3fv(p);
        glVertex3f(p[0] + n.x * len, p[1] + n.y * len, p[2] + n.z * len);
    };
    for (Sint32 s = 0; s < p.nPrim; ++s) {
        const auto *indices = reinterpret_cast<const Uint16 *>(At(p.pIndex[s], imap));
        glBegin(GL_LINES);
        for (Sint32 i = 0; i < p.pCount[s]; ++i) {
            const Uint16 v = indices[i];
            Float32 sp[3], sn[3] = {0, 0, 1}, st[3] = {tanSign, 0, 0}, sb[3] = {0, 1, 0};
            DecodePosition(*pos, At(pos->ptr, vmap) + v * ArrayStride(*pos), sp);
            if (nrm) DecodeDirection(*nrm, At(nrm->ptr, vmap) + v * ArrayStride(*nrm), sn);
            if (tan) DecodeDirection(*tan, At(tan->ptr, vmap) + v * ArrayStride(*tan), st);
            if (bnrm) DecodeDirection(*bnrm, At(bnrm->ptr, vmap) + v * ArrayStride(*bnrm), sb);
            Float32 op[3] = {}, on[3] = {}, ot[3] = {}, ob[3] = {};
            if (skinned) {
                const Sint32 n = idx->size;
                const unsigned char *ib = At(idx->ptr, vmap) + v * ArrayStride(*idx);
                const unsigned char *wb = wgt ? At(wgt->ptr, vmap) + v * ArrayStride(*wgt) : nullptr;
                Float32 sum = 0.0f;
                for (Sint32 j = 0; j < n; ++j) {
                    Float32 w;
                    // The last influence has no stored weight of its own and takes the remainder.
                    // With three influences and bytes 128 and 64, the weights are 0.502, 0.251 and
                    // 0.247. With one influence, or without a weight array, the last index gets
                    // the full 1.0.
                    if (j < n - 1) {
                        w = wb ? static_cast<Float32>(wb[j]) / 255.0f : 0.0f;
                        sum += w;
                    } else {
                        w = 1.0f - sum;
                    }
                    const Sint32 k = ib[j];
                    // PM and PN are filled only up to slots, so a higher index must not be looked
                    // up.
                    if (k >= slots) continue;
                    pt(*PM[k], sp, w, op);
                    dir3(PN[k], sn, w, on);
                    dir3(PN[k], st, w, ot);
                    dir3(PN[k], sb, w, ob);
                }
            } else {
                pt(M, sp, 1.0f, op);
                dir3(CN, sn, 1.0f, on);
                dir3(CN, st, 1.0f, ot);
                dir3(CN, sb, 1.0f, ob);
            }
            if (normals) line(op, on, ds.normalLength, ds.normalColor);
            // Tangent mode draws both lines for every vertex; a direction without an array uses
            // the default set above.
            if (tangents) {
                line(op, ot, ds.tangentLength, ds.tangentColor);
                line(op, ob, ds.binormalLength, ds.binormalColor);
            }
        }
        glEnd();
    }
    glPopMatrix();
    // glUnmapBuffer works on the buffer bound to the target, so that buffer is bound again first.
    if (vmap) {
        glBindBuffer(GL_ARRAY_BUFFER, d.bufName);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    if (imap) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.bufName);
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void kxDrawObject(const KXS_OBJECT *obj, const KXS_MATRIX *palette, const Uint32 *nodeFlags, Uint32 typeMask,
                  Uint32 f0, Uint32 f2)
{
    using namespace kxgl;
    if ((f0 & KXD_DRAWOBJ_NO_DRAW) || !obj || obj->n_subobj <= 0 || !obj->subobj_list) return;
    // ALL is widened to both groups of type bits, because a sub-object has to match in each. A
    // type of 0x101 passes with mask 0x307, but with mask 0x007 only 0x001 is left and the second
    // test drops it.
    if (typeMask == KXD_SUBOBJTYPE_ALL) typeMask = 0x307;
    KXS_DRAW_CONTEXT &ctx = GlState().context;
    BeginObjectDraw(ctx, obj, palette, nodeFlags, typeMask, f0, f2);
    for (Sint32 s = 0; s < obj->n_subobj; ++s) {
        const KXS_SUBOBJ &sub = obj->subobj_list[s];
        const Uint32 m = typeMask & sub.type;
        if (!(m & 0x7) || !(m & 0x300)) continue;
        ctx.subobj = s;
        const bool pliable = (sub.type & KXD_SUBOBJTYPE_PLIABLE) != 0;
        if (pliable) LoadMatrix(nullptr);
        for (Sint32 k = 0; k < sub.nMsst && sub.msstList; ++k) {
            const KXS_MESHSET &ms = sub.msstList[k];
            if (!EnterMeshset(ctx, obj, obj->vtxlistptr_list, obj->n_vtxlist, ms, k)) continue;
            // Pliable vertices get their whole transform from the palette while being skinned, so
            // the model-view matrix must be identity. Other meshsets take the one palette matrix
            // they name, or identity without a palette.
            LoadMatrix(pliable || !palette ? nullptr : &palette[ms.matrix]);
            DrawMeshsetPasses(ctx, PrimOf(obj, ms), pliable, false, false);
        }
    }
    EndObjectDraw();
}

void kxDrawEnvelopedObject(const KXS_ENVELOPE_OBJECT *work, const KXS_MATRIX *modelView, const Uint32 *nodeFlags,
                           Uint32 typeMask, Uint32 f0, Uint32 f2)
{
    using namespace kxgl;
    if ((f0 & KXD_DRAWOBJ_NO_DRAW) || !work || !work->object) return;
    const KXS_OBJECT *obj = work->object;
    if (obj->n_subobj <= 0 || !obj->subobj_list) return;
    // Only the low group of type bits is filtered by the mask here; the pliable bit is tested on
    // the sub-object itself, so a caller's mask need not contain it.
    if (typeMask == KXD_SUBOBJTYPE_ALL) typeMask = 0x7;
    KXS_DRAW_CONTEXT &ctx = GlState().context;
    BeginObjectDraw(ctx, obj, nullptr, nodeFlags, typeMask, f0, f2);
    LoadMatrix(modelView);
    for (Sint32 s = 0; s < obj->n_subobj; ++s) {
        const KXS_SUBOBJ &sub = obj->subobj_list[s];
        if (!(typeMask & sub.type & 0x7) || !(sub.type & KXD_SUBOBJTYPE_PLIABLE)) continue;
        ctx.subobj = s;
        for (Sint32 k = 0; k < sub.nMsst && sub.msstList; ++k) {
            const KXS_MESHSET &ms = sub.msstList[k];
            if (!EnterMeshset(ctx, obj, work->lists, obj->n_vtxlist, ms, k)) continue;
            // Work lists are drawn from arrays with pliable passed as false, so they are not
            // skinned again at draw time.
            if (ctx.vtxListPtr && (ctx.vtxListPtr->type & KXD_VTXTYPE_GL_VERTEXDESC)) {
                DrawMeshsetPasses(ctx, PrimOf(obj, ms), false, true, true);
                continue;
            }
            // A weighted common list has no work arrays: it is skinned as it
            // is drawn, with the palette of the last skinning. Any other list
            // that was not weighted has no skinned copy.
            const KXS_VTXLISTPTR *source = CommonSource(obj, ms);
            if (!source || !work->palette || !CommonWeighted(*source)) continue;
            // The context is pointed at the source list and the palette for this meshset only. The
            // palette goes back to null and the model-view matrix is reloaded afterwards, so the
            // next work list is drawn under modelView; EnterMeshset refills the list pointer.
            ctx.vtxListPtr = source;
            ctx.palette = work->palette;
            DrawMeshsetPasses(ctx, PrimOf(obj, ms), false, true, true);
            ctx.palette = nullptr;
            LoadMatrix(modelView);
        }
    }
    EndObjectDraw();
}

}  // extern "C"
