// object_draw.cpp - drawing an object meshset by meshset: the draw context,
// the meshset's model matrix and bone palette, the material and program,
// and one indexed draw per triangle strip.
#include <cstring>

#include "std_shader.h"

namespace {

// Walks an object's sub-objects and draws each meshset whose type and node pass the filters. Both
// entry points fill the shared draw context and hand their own matrix step to a common loop. That
// loop records the current meshset in the context before matrices, material and shader are set,
// because these steps take it from there. Bone matrices live in one static palette, rebuilt for
// each meshset in the kxDrawObject path. Since context and palette are shared, draws must not
// overlap.
const KXS_MATRIX kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

struct BonePalette {
    KXS_MATRIX bones[16], normals[16];
    Sint32 count = 0;
    Float32 countFloat = 0.0f;
    const KXS_MATRIX *palette = nullptr;  // the palette kxDrawObject was given
    Sint32 paletteSize = 0;
};

// Built on first use and the same state for every caller. Both arrays start as identity, so a bone
// matrix asked for before any draw is defined.
BonePalette &Bones()
{
    static BonePalette b = [] {
        BonePalette x;
        for (KXS_MATRIX &m : x.bones) m = kIdentity;
        for (KXS_MATRIX &m : x.normals) m = kIdentity;
        return x;
    }();
    return b;
}

// Type and mask must share a bit in both groups, 0x7 and 0x300. Type 0x102 passes the mask
// 0x80000000, read as 0x307, but fails 0x301 because that lacks bit 0x2.
bool Passes(Uint32 type, Uint32 mask)
{
    if (mask == 0x80000000u) mask = 0x307;
    return (type & mask & 0x7) && (type & mask & 0x300);
}

// Any index out of range, -1 included, gives null, and DrawMeshset then draws nothing.
const KXS_VTXLISTPTR *VertexEntry(const KXS_OBJECT *o, Sint32 i)
{
    return i >= 0 && i < o->n_vtxlist ? &o->vtxlistptr_list[i] : nullptr;
}

const KXS_MATERIALPTR *MaterialEntry(const KXS_OBJECT *o, Sint32 i)
{
    return i >= 0 && i < o->n_mat ? &o->matptr_list[i] : nullptr;
}

// The flat colour of a colour display mode (not the strip colours).
void DisplayColour(const KXDrawContext *c, Uint32 format, Uint32 mode, Float32 out[4])
{
    static const Float32 kByTextureCount[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                                                  {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}};
    const KXS_MATERIALPTR *m = c->materialEntry;
    const bool standard = m && (m->type & KXD_MATTYPE_STDSHADERDESC) && m->ptr;
    switch (mode) {
    case 0x2000: {
        Sint32 n = standard ? static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m->ptr)->nTex : 0;
        // Clamped to the eight rows of the table: nine textures use row 7, white.
        n = n < 0 ? 0 : n > 7 ? 7 : n;
        std::memcpy(out, kByTextureCount[n], 3 * sizeof(Float32));
        break;
    }
    // Meshset 2 of sub-object 3 gives the seed 2 * 7 + 3 = 17. Pairs can collide: meshset 1 of
    // sub-object 0 and meshset 0 of sub-object 7 both give 7.
    case 0x4000: kxRandomColor(static_cast<Uint32>(c->meshset * 7 + c->subObject), out); break;
    case 0x5000: kxRandomColor(static_cast<Uint32>(c->material), out); break;
    case 0x6000:
        // Enveloped lists show red, all others blue.
        out[0] = (format & 0xF000) == 0x7000 ? 1.0f : 0.0f;
        out[1] = 0.0f;
        out[2] = 1.0f - out[0];
        break;
    case 0x7000: {
        out[0] = out[1] = out[2] = 0.0f;
        KXStdShaderProfile profile;
        // The display bits are masked out so that the key does not depend on the display mode
        // itself. The colour stays black when no profile can be made or no program is found for
        // the key.
        if (kxMakeStdShaderProfile(&profile, m, c->drawFlags & ~0x7000u, c->drawFlags2, c->subObjectType, format) < 0)
            break;
        KXStdShaderKey key;
        kxPackStdShaderKey(&key, &profile);
        if (!kxFindStdShaderProgram(&key)) break;
        Uint32 words[4];
        std::memcpy(words, key.bytes, sizeof words);
        kxHashColor(4, words, out);
        break;
    }
    default: break;  // 0x1000: the wire colour, white
    }
    out[3] = 1.0f;
}

// The normal draw of one meshset, or nothing for a list of another kind.
void DrawMeshset(KXDrawContext *c, const KXS_MESHSET &ms, Sint32 pass)
{
    // Runs before the list is checked, so a meshset with nothing to draw goes through the material
    // step too.
    kxApplyMeshsetMaterial(c);
    const KXS_VTXLISTPTR *v = c->vertexListEntry;
    if (!v || !(v->type & 0x1) || !v->list) return;
    const auto *list = static_cast<const KXS_VTXLIST_DX_DESC *>(v->list);
    const KXS_PRIMLISTPTR *p =
        ms.primList >= 0 && ms.primList < c->object->n_primlist ? &c->object->primlistptr_list[ms.primList] : nullptr;
    // The 0x300 bits take precedence over a display mode in 0x7000.
    if (c->drawFlags & 0x300) return kxDrawMeshsetDirections(v, p, c, pass);
    const Uint32 mode = c->drawFlags & 0x7000;
    if (mode == 0) {
        kxSetFixedVertexDeclaration(kxGetVertexListOwnDeclaration(list), nullptr);
        kxSelectMeshsetShader(c, pass);
        return kxDrawMeshsetStrips(v, p);
    }
    if (mode == 0x3000) return kxDrawStripColors(v, p, c, pass);
    // White is preset because DisplayColour leaves the first three values alone for mode 0x1000.
    Float32 colour[4] = {1, 1, 1, 1};
    DisplayColour(c, list->format, mode, colour);
    kxDrawMeshsetColored(v, p, c, colour, pass);
}

// setMatrix runs once per drawn meshset and is the step in which the two entry points differ,
// apart from the pass number they give.
template <class Matrix>
void DrawMeshsets(KXDrawContext *c, Matrix setMatrix, Sint32 pass, bool envelopedOnly)
{
    const KXS_OBJECT *o = c->object;
    for (Sint32 s = 0; s < o->n_subobj; ++s) {
        const KXS_SUBOBJ &sub = o->subobj_list[s];
        const bool draw = envelopedOnly ? (sub.type & c->subObjectMask & 0x7) && (sub.type & 0x200)
                                        : Passes(sub.type, c->subObjectMask);
        if (!draw) continue;
        for (Sint32 i = 0; i < sub.nMsst; ++i) {
            const KXS_MESHSET &ms = sub.msstList[i];
            // Bit 0x1 in a node's flags hides its meshsets. A node number outside the object is
            // not looked up, and its meshset is drawn.
            if (c->nodeFlags && ms.node >= 0 && ms.node < o->n_node && (c->nodeFlags[ms.node] & 0x1)) continue;
            // These fields must be complete before setMatrix: kxSetMeshsetMatrix finds the meshset
            // through subObject and meshset, and kxSetBonePalette reads vertexListEntry.
            c->meshset = i;
            c->subObject = s;
            c->subObjectType = sub.type;
            c->node = ms.node;
            c->material = ms.material;
            c->materialEntry = MaterialEntry(o, ms.material);
            c->vertexList = ms.vtxList;
            c->vertexListEntry = VertexEntry(o, ms.vtxList);
            c->materialChanged = 0;
            kxSetViewMatrix(nullptr);
            setMatrix(c, ms);
            DrawMeshset(c, ms, pass);
            // Written after the draw, so during it the context still names the preceding meshset's
            // material and list. Hidden meshsets leave both unchanged.
            c->previousMaterial = ms.material;
            c->previousVertexList = ms.vtxList;
        }
    }
}

void Begin(KXDrawContext *c, const KXS_OBJECT *o, const KXS_MATRIX *palette, const Uint32 *nodeFlags, Uint32 mask,
           Uint32 f, Uint32 f2)
{
    c->object = o;
    c->palette = palette;
    c->nodeFlags = nodeFlags;
    c->subObjectMask = mask;
    c->drawFlags = f;
    c->drawFlags2 = f2;
    // -1 is no valid index, so the first meshset with a real material or list cannot match one
    // left over from the previous object.
    c->previousMaterial = -1;
    c->previousVertexList = -1;
}

}  // namespace

extern "C" {

// The limit is the array size, not the current count, so an index past the count can return a
// matrix from an earlier meshset. The pointer leads into the shared palette, whose contents change
// with the next kxSetBonePalette.
const KXS_MATRIX *kxGetBoneMatrix(Sint32 index)
{
    return index >= 0 && index < 16 ? &Bones().bones[index] : nullptr;
}

Sint32 kxGetBoneCount(void) { return Bones().count; }

// Without a meshset, a palette or a matrix number of 0 or more, the model matrix is set from null.
void kxSetMeshsetMatrix(const KXDrawContext *context)
{
    const KXS_OBJECT *o = context->object;
    const KXS_MESHSET *ms = nullptr;
    if (o && context->subObject >= 0 && context->subObject < o->n_subobj) {
        const KXS_SUBOBJ &sub = o->subobj_list[context->subObject];
        if (context->meshset >= 0 && context->meshset < sub.nMsst) ms = &sub.msstList[context->meshset];
    }
    if (!ms || ms->matrix < 0 || !context->palette) kxSetModelMatrix(nullptr);
    else kxSetModelMatrix(&context->palette[ms->matrix]);
}

// Takes the palette stored by kxDrawObject, not context->palette, so it relies on that call having
// run first.
void kxSetBonePalette(const KXDrawContext *context)
{
    BonePalette &b = Bones();
    const KXS_VTXLISTPTR *v = context->vertexListEntry;
    const KXS_VTXLIST_DX_DESC *list =
        v && (v->type & 0x1) && v->list ? static_cast<const KXS_VTXLIST_DX_DESC *>(v->list) : nullptr;
    const Sint32 n = list ? list->blendNum : 0;
    const bool indexed = list && (list->format & 0x400);
    const bool weighted = list && (list->format & 0xF000) == 0x7000;
    b.count = n;
    b.countFloat = static_cast<Float32>(n);
    if (n < 1) {
        kxSetBoneMatrices(nullptr, nullptr, 0);
        return;
    }
    // More blend matrices than the arrays hold (or than a non-indexed
    // vertex can name) are not taken.
    if (n > 16 || (weighted && !indexed && n > 4) || !list->mtx || !b.palette) {
        b.count = 0;
        kxSetBoneMatrices(nullptr, nullptr, 0);
        return;
    }
    // A non-indexed vertex can name four matrices. With two in the list, entries 2 and 3 become
    // identity instead of keeping an earlier meshset's bones.
    if (weighted && !indexed && n < 4)
        for (Sint32 i = n; i < 4; ++i) b.bones[i] = b.normals[i] = kIdentity;
    for (Sint32 i = 0; i < n; ++i) {
        const Sint32 m = list->mtx[i];
        // A bad index falls back to identity: with 20 matrices, 19 is read and 20 is not. A
        // palette size of 0 or less turns the upper check off.
        b.bones[i] = m >= 0 && (b.paletteSize <= 0 || m < b.paletteSize) ? b.palette[m] : kIdentity;
        b.normals[i] = kIdentity;
        kxCalcNormalMatrix(&b.normals[i], &b.bones[i]);
    }
    kxSetBoneMatrices(b.bones, b.normals, n);
}

// Draws with the declaration, shader and matrices already set. The vertex entry must be of kind
// 0x1 and hold a list, which DrawMeshset checks beforehand.
void kxDrawMeshsetStrips(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList)
{
    IDirect3DDevice9 *device = kxGetDevice();
    if (!device || !vertexList || !primitiveList || !(primitiveList->type & 0x1) || !primitiveList->list) return;
    const auto *list = static_cast<const KXS_VTXLIST_DX_DESC *>(vertexList->list);
    const auto *strips = static_cast<const KXS_PRIMTYPE_DX_STRIPLIST *>(primitiveList->list);
    device->SetStreamSource(0, kxGetVertexListBuffer(list), 0, static_cast<UINT>(list->stride));
    device->SetIndices(static_cast<IDirect3DIndexBuffer9 *>(strips->idxBuf));
    UINT start = 0;
    for (Sint32 k = 0; k < strips->stripNum && strips->lenPtr; ++k) {
        const UINT length = strips->lenPtr[k];
        // A strip shorter than a triangle draws nothing.
        if (length >= 3)
            device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, static_cast<UINT>(list->num), start, length - 2);
        // Advances past short strips too, since their indices still occupy the buffer. Lengths 5,
        // 2 and 4 draw 3 triangles from index 0 and 2 triangles from index 7.
        start += length;
    }
    // Unbinding keeps the device from holding on to this list's buffers after the draw.
    device->SetIndices(nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
}

void kxDrawObject(const KXS_OBJECT *object, const KXS_MATRIX *palette, const Uint32 *nodeFlags, Uint32 mask,
                  Uint32 drawFlags, Uint32 drawFlags2)
{
    // Bit 0x1 suppresses the whole draw, and the shared context is left untouched.
    if ((drawFlags & 0x1) || !object || object->n_subobj <= 0) return;
    KXDrawContext *c = kxGetDrawContext();
    Begin(c, object, palette, nodeFlags, mask, drawFlags, drawFlags2);
    // Set before the loop because kxSetBonePalette reads palette and size from here for each
    // meshset.
    Bones().palette = palette;
    Bones().paletteSize = object->n_mtxpal;
    DrawMeshsets(
        c,
        [](KXDrawContext *ctx, const KXS_MESHSET &) {
            kxSetMeshsetMatrix(ctx);
            kxSetBonePalette(ctx);
        },
        0, false);
}

// Every drawn meshset gets this one matrix, whatever its own matrix number. The bone palette is
// not rebuilt, so kxGetBoneMatrix and kxGetBoneCount still report the last kxSetBonePalette.
void kxDrawObjectAtMatrix(const KXS_OBJECT *object, const KXS_MATRIX *matrix, const Uint32 *nodeFlags, Uint32 mask,
                          Uint32 drawFlags, Uint32 drawFlags2)
{
    if ((drawFlags & 0x1) || !object || object->n_subobj <= 0) return;
    KXDrawContext *c = kxGetDrawContext();
    Begin(c, object, nullptr, nodeFlags, mask, drawFlags, drawFlags2);
    DrawMeshsets(
        c, [matrix](KXDrawContext *, const KXS_MESHSET &) { kxSetModelMatrix(matrix); }, 1, false);
}

}  // extern "C"
