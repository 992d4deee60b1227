// Direct3D family objects: standard-shader materials, Direct3D and common
// vertex lists, strip lists, 40-byte meshsets, and the checks that make an
// object safe to evaluate, copy and draw.
#define KXDATA_DIRECT3D  // the Direct3D family's records
#include <algorithm>
#include <cstring>

#include "d3d9_entry.h"

namespace kxdata {

namespace {

// Turns the records of a native Direct3D image into arena structs, whose bulk data stays in the
// image behind pointers. Materials, vertex lists, strip lists and subobjects are built separately,
// and the building steps note the highest vertex index of each strip list. ValidateObject then
// checks the references between them, which needs the lists complete. The tags, 60 to 73, stay
// clear of those starting at 90 for the common records, because both groups go through the same
// Shared and Share calls.
enum SharedType {
    kMatPtrs = 60, kMatDesc, kColor, kLogic, kTexMaps, kFilter, kLod, kVtxPtrs, kMorphVtxPtrs, kDxDesc, kMorphDesc,
    kPrimPtrs, kDxStrip, kSubObjs,
};

// Bytes of one vertex's members as the format word lays them out.
uint32_t DxVertexBytes(uint32_t f) {
    // Format 0x17403 adds up as 12 for bit 0x1, 12 of weights, 4 index bytes, 12 for bit 0x2 and
    // one set of 8, 48 bytes in all. The sum is only a lower bound for the stride; a larger stride
    // is accepted.
    uint32_t bytes = (f & 0x1) ? 12 : 0;
    bool weighted = (f & 0xF000) == 0x7000;
    if (weighted) bytes += (f & 0x800) ? 4 : 12;
    if (weighted && (f & 0x400)) bytes += 4;
    bytes += (f & 0x2) ? 12 : (f & 0x4) ? 4 : 0;
    bytes += (f & 0x8) ? 4 : 0;
    bytes += (f & 0x10) ? 4 : 0;
    // Bits 16 to 19 hold a plain count here, and a count above 4 is taken as none. Two sets take
    // 16 bytes with both 0x300000 bits clear and 8 with both set; a single one of those bits adds
    // nothing.
    uint32_t sets = (f >> 16) & 0xF;
    if (sets > 4) sets = 0;
    bytes += sets * ((f & 0x300000) == 0 ? 8 : (f & 0x300000) == 0x300000 ? 4 : 0);
    bytes += (f & 0x40) ? 12 : (f & 0x80) ? 4 : 0;
    bytes += (f & 0x100) ? 12 : (f & 0x200) ? 4 : 0;
    return bytes;
}

// Offset of the four matrix index bytes, or -1 without indexed blending.
int32_t DxIndexOffset(uint32_t f) {
    // The index bytes come after the optional 12 bytes of bit 0x1 and the weights, so format
    // 0x7401 puts them at 24. This must follow the same order as DxVertexBytes, whose stride check
    // is what keeps the four bytes inside the vertex.
    if ((f & 0xF000) != 0x7000 || !(f & 0x400)) return -1;
    return ((f & 0x1) ? 12 : 0) + ((f & 0x800) ? 4 : 12);
}

// Counts in 4-byte words. Unlike the count in DxVertexBytes, bits 16 to 19 are matched as single
// flags here: 1, 2, 4 and 8 give 2, 4, 6 and 8 words, and other values none. Format 0x20005 gives
// 3 + 3 + 4 words, 40 bytes.
uint32_t MorphVertexBytes(uint32_t f) {
    uint32_t words = 0;
    if (f & 0x3) words += 3;
    if (f & 0xC) words += 3;
    if (f & 0x100) words += 1;
    if (f & 0x200) words += 1;
    switch ((f >> 16) & 0xF) {
    case 1: words += 2; break;
    case 2: words += 4; break;
    case 4: words += 6; break;
    case 8: words += 8; break;
    default: break;
    }
    if (f & 0x300000) words += 3;
    if (f & 0xC00000) words += 3;
    return words * 4;
}

// Supplies the family's record layouts to the base expander through its overrides. Each reader
// follows one pattern: return a shared record if there is one, check the range, fill a new arena
// record, and call Share only once it is complete.
class Direct3DExpander final : public Expander {
public:
    using Expander::Expander;

private:
    KXS_MATERIALPTR* Materials(uint32_t off, int32_t n) override;
    KXS_VTXLISTPTR* VertexLists(uint32_t off, int32_t n, bool morph) override;
    KXS_PRIMLISTPTR* PrimLists(uint32_t off, int32_t n) override;
    KXS_SUBOBJ* SubObjects(uint32_t off, int32_t n) override;
    void ValidateObject(const KXS_OBJECT& o) override;
    void ChunkHead(int32_t kind, uint32_t body, uint32_t end) override;
    void* MaterialDesc(uint32_t off, uint32_t type);
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC* TexMaps(uint32_t off, int32_t n);
    KXS_VTXLIST_DX_DESC* DxDesc(uint32_t off);
    KXS_VTXLIST_DX_DESC_MORPH_TARGET* MorphDesc(uint32_t off);
    KXS_PRIMTYPE_DX_STRIPLIST* DxStrip(uint32_t off);
};

void Direct3DExpander::ChunkHead(int32_t kind, uint32_t body, uint32_t end) {
    // An object chunk may open with the vertex head: the bytes of all its
    // vertex data and where that block starts (one device buffer's worth).
    if (kind != KXD_KIND_OBJECT || end - body < 24 || !Listed(body + 12)) return;
    uint32_t block = Ptr(body + 12, "vertex head");
    // Only the block's range is checked and nothing is kept, as the vertex lists carry their own
    // pointers.
    if (block != kNull) Need(block, U32(body + 8), "vertex head", 1);
}

KXS_MATERIALPTR* Direct3DExpander::Materials(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
    // The count goes into the lookup with the offset, so a table of 3 entries is not handed out
    // for a request of 5 at the same place.
    if (void* s = Shared(off, kMatPtrs, n)) return static_cast<KXS_MATERIALPTR*>(s);
    KXS_MATERIALPTR* m = arena_.New<KXS_MATERIALPTR>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 8 * uint32_t(i);
        m[i].type = U32(p);
        uint32_t desc = Ptr(p + 4, "MAT_PTR");
        if (desc == kNull) Fail("MAT_PTR", "material " + std::to_string(i) + " has no description");
        m[i].ptr = MaterialDesc(desc, m[i].type);
    }
    Share(off, kMatPtrs, n, m);
    return m;
}

void* Direct3DExpander::MaterialDesc(uint32_t off, uint32_t type) {
    if (type != KXD_MATTYPE_STDSHADERDESC && type != (KXD_MATTYPE_STDSHADERDESC | KXD_MATTYPE_USERPROFILE))
        Fail("MAT_TYPE", "material type " + std::to_string(type) + " is not read by this viewer");
    bool profile = type & KXD_MATTYPE_USERPROFILE;
    // The form is part of the lookup because the two differ in length: a record first read as 28
    // bytes has no userProf word, so it must not serve a 32-byte request.
    if (void* s = Shared(off, kMatDesc, profile)) return s;
    Need(off, profile ? 32 : 28, "KXS_MATERIAL_STDSHADER_DESC");
    // The user-profile form starts as the plain one.
    auto* d = arena_.New<KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE>();
    d->flag = U32(off);
    d->user = U32(off + 4);
    d->texType = U32(off + 16);
    d->nTex = Count(off + 20, "MAT_STD_N_TEX");
    if (profile) d->userProf = U32(off + 28);
    uint32_t col = Ptr(off + 8, "MAT_STD_P_COLOR");
    if (col != kNull) {
        // Looked up on its own, so materials that point at the same colour block also share one
        // record, and a change made through one of them shows in the others.
        auto* c = static_cast<KXS_MATERIAL_STDSHADER_COLOR*>(Shared(col, kColor, 1));
        if (!c) {
            Need(col, 76, "MAT_STD_P_COLOR");
            c = arena_.New<KXS_MATERIAL_STDSHADER_COLOR>();
            c->colFlag = U32(col);
            // Four groups of four floats start at 4, 20, 36 and 52, so diffuse[2] is read at 28.
            // They end at 68, where the two single floats begin.
            for (int k = 0; k < 4; ++k) {
                c->ambient[k] = F32(col + 4 + 4 * k);
                c->diffuse[k] = F32(col + 20 + 4 * k);
                c->specular[k] = F32(col + 36 + 4 * k);
                c->emission[k] = F32(col + 52 + 4 * k);
            }
            c->shininess = F32(col + 68);
            c->specInten = F32(col + 72);
            Share(col, kColor, 1, c);
        }
        d->pColor = c;
    }
    uint32_t log = Ptr(off + 12, "MAT_STD_P_LOGIC");
    if (log != kNull) {
        auto* l = static_cast<KXS_MATERIAL_STDSHADER_LOGIC*>(Shared(log, kLogic, 1));
        if (!l) {
            Need(log, 28, "MAT_STD_P_LOGIC");
            l = arena_.New<KXS_MATERIAL_STDSHADER_LOGIC>();
            l->logFlag = U32(log);
            // The file's 16-bit words are unsigned when read; the cast restores the sign, so
            // 0xFFFF becomes -1.
            l->srcFactorRgb = int16_t(U16(log + 4));
            l->dstFactorRgb = int16_t(U16(log + 6));
            l->srcFactorAlpha = int16_t(U16(log + 8));
            l->dstFactorAlpha = int16_t(U16(log + 10));
            l->blendCol = U32(log + 12);
            l->blendOp = int16_t(U16(log + 16));
            l->logicOp = int16_t(U16(log + 18));
            l->alphaFunc = int16_t(U16(log + 20));
            l->depthFunc = int16_t(U16(log + 22));
            l->alphaRef = U32(log + 24);
            Share(log, kLogic, 1, l);
        }
        d->pLogic = l;
    }
    // Array takes the count and the 64-byte entry size and its result goes straight to TexMaps,
    // which turns kNull into a null table.
    d->pTexDesc = TexMaps(Array(off + 24, d->nTex, 64, "MAT_STD_P_TEXDESC"), d->nTex);
    Share(off, kMatDesc, profile, d);
    return d;
}

KXS_MATERIAL_STDSHADER_TEXMAP_DESC* Direct3DExpander::TexMaps(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
    if (void* s = Shared(off, kTexMaps, n)) return static_cast<KXS_MATERIAL_STDSHADER_TEXMAP_DESC*>(s);
    auto* t = arena_.New<KXS_MATERIAL_STDSHADER_TEXMAP_DESC>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 64 * uint32_t(i);
        KXS_MATERIAL_STDSHADER_TEXMAP_DESC& d = t[i];
        d.mapType = U32(p);
        d.index = S32(p + 4);
        d.texCoord = S32(p + 8);
        d.blend = F32(p + 12);
        d.offset[0] = F32(p + 16);
        d.offset[1] = F32(p + 20);
        d.scale[0] = F32(p + 24);
        d.scale[1] = F32(p + 28);
        d.wrapS = int16_t(U16(p + 32));
        d.wrapT = int16_t(U16(p + 34));
        d.borderColor = U32(p + 36);
        // The three reserved words are stored in descending order, reserved2 first at 52 and
        // reserved0 last at 60.
        d.reserved2 = S32(p + 52);
        d.reserved1 = S32(p + 56);
        d.reserved0 = S32(p + 60);
        uint32_t f = Ptr(p + 40, "TEX_STD_P_FILTER_MODE");
        if (f != kNull) {
            // Filter and LOD records are looked up separately from the table, so several texture
            // maps can point at the same one.
            auto* m = static_cast<KXS_TEXTURE_FILTERMODE_STDSHADER*>(Shared(f, kFilter, 1));
            if (!m) {
                Need(f, 8, "TEX_STD_P_FILTER_MODE");
                m = arena_.New<KXS_TEXTURE_FILTERMODE_STDSHADER>();
                m->minFilter = int16_t(U16(f));
                m->magFilter = int16_t(U16(f + 2));
                m->mipFilter = int16_t(U16(f + 4));
                m->anisotropy = U16(f + 6);
                Share(f, kFilter, 1, m);
            }
            d.pFilterMode = m;
        }
        uint32_t l = Ptr(p + 44, "TEX_STD_P_LOD_PARAM");
        if (l != kNull) {
            auto* m = static_cast<KXS_TEXTURE_LOD_PARAM_STDSHADER*>(Shared(l, kLod, 1));
            if (!m) {
                Need(l, 8, "TEX_STD_P_LOD_PARAM");
                m = arena_.New<KXS_TEXTURE_LOD_PARAM_STDSHADER>();
                m->maxLevel = S32(l);
                m->lodBias = F32(l + 4);
                Share(l, kLod, 1, m);
            }
            d.pLodParam = m;
        }
        // Filled by the renderer; a stored value is not trusted.
        Ptr(p + 48, "TEX_STD_P_TEX_INFO");
        // The result of the Ptr call above is dropped on purpose; the stored word never reaches
        // the record.
        d.pTexInfo = nullptr;
    }
    Share(off, kTexMaps, n, t);
    return t;
}

KXS_VTXLISTPTR* Direct3DExpander::VertexLists(uint32_t off, int32_t n, bool morph) {
    if (off == kNull) return nullptr;
    // Base and morph tables have separate tags because the accepted types differ. With one tag, a
    // table checked as one kind could be returned for the other without its types being tested.
    int type = morph ? kMorphVtxPtrs : kVtxPtrs;
    if (void* s = Shared(off, type, n)) return static_cast<KXS_VTXLISTPTR*>(s);
    KXS_VTXLISTPTR* v = arena_.New<KXS_VTXLISTPTR>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 8 * uint32_t(i);
        v[i].type = S32(p);
        uint32_t desc = Ptr(p + 4, "VTX_LIST");
        int32_t t = v[i].type;
        bool empty = morph && (t == KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET_NULL || t == KXD_VTXTYPE_COMMON_VTXDESC_MORPH_TARGET_NULL);
        bool ok = morph ? (empty || t == KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET || t == KXD_VTXTYPE_COMMON_VTXDESC_MORPH_TARGET)
                        : (t == KXD_VTXTYPE_DX_VERTEXDESC || t == KXD_VTXTYPE_COMMON_VTXDESC);
        if (!ok) Fail("VTX_TYPE", "vertex list type " + std::to_string(t) + " is not read by this viewer");
        // Must come before the null test below: an empty morph target needs no description, and
        // its entry keeps just its type.
        if (empty) continue;
        if (desc == kNull) Fail("VTX_LIST", "vertex list " + std::to_string(i) + " has no description");
        // The types were narrowed above, so the final branch is reached only by the two common
        // types, base and morph, which share one layout.
        if (t == KXD_VTXTYPE_DX_VERTEXDESC)
            v[i].list = DxDesc(desc);
        else if (t == KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET)
            v[i].list = MorphDesc(desc);
        else
            v[i].list = CommonDesc(desc);
    }
    Share(off, type, n, v);
    return v;
}

// Reads a 48-byte record whose vertices and matrix table stay in the image. The words at 28, 32
// and 36 are not read, since the renderer's fields start at zero.
KXS_VTXLIST_DX_DESC* Direct3DExpander::DxDesc(uint32_t off) {
    if (void* s = Shared(off, kDxDesc, 1)) return static_cast<KXS_VTXLIST_DX_DESC*>(s);
    Need(off, 48, "KXS_VTXLIST_DX_DESC");
    auto* d = arena_.New<KXS_VTXLIST_DX_DESC>();
    d->format = U32(off);
    d->fvf = U32(off + 4);
    d->stride = Count(off + 8, "VTX_STRIDE");
    d->num = Count(off + 12, "VTX_NUM");
    d->blendNum = Count(off + 20, "VTX_BLEND_NUM");
    d->reserved[0] = S32(off + 40);
    d->reserved[1] = S32(off + 44);
    // Device buffer, declaration and status belong to the renderer.
    d->hdrCommon = d->hdrData = d->hdrLock = 0;
    uint32_t members = DxVertexBytes(d->format);
    // Without this, a stride shorter than the members would let the scan of index bytes below read
    // past a vertex.
    if (uint32_t(d->stride) < members)
        Fail("VTX_STRIDE", std::to_string(d->stride) + " bytes for members of " + std::to_string(members));
    uint32_t list = Array(off + 16, d->num, uint32_t(d->stride), "VTX_LISTPTR");
    d->list = list == kNull ? nullptr : At(list);
    uint32_t mtx = Array(off + 24, d->blendNum, 4, "VTX_MTX_PTR");
    d->mtx = mtx == kNull ? nullptr : reinterpret_cast<Sint32*>(At(mtx));
    int32_t idx = DxIndexOffset(d->format);
    if (idx >= 0 && d->num) {
        // Each index byte names one of the list's blend matrices.
        uint8_t top = 0;
        const uint8_t* v = At(list) + idx;
        // All four bytes of every vertex count, whatever their weights, so an unused slot must
        // also name an existing matrix. A vertex holding 0, 3, 1, 0 needs a blendNum of at least
        // 4.
        for (int32_t k = 0; k < d->num; ++k, v += d->stride) top = std::max({top, v[0], v[1], v[2], v[3]});
        // As top starts at 0, an indexed list that has vertices is refused when it has no blend
        // matrices at all. The entries these bytes select are tested against the palette later, in
        // ValidateObject.
        if (top >= d->blendNum)
            Fail("MTXIDX", "a vertex names blend matrix " + std::to_string(top) + " of " + std::to_string(d->blendNum));
    }
    Share(off, kDxDesc, 1, d);
    return d;
}

KXS_VTXLIST_DX_DESC_MORPH_TARGET* Direct3DExpander::MorphDesc(uint32_t off) {
    if (void* s = Shared(off, kMorphDesc, 1)) return static_cast<KXS_VTXLIST_DX_DESC_MORPH_TARGET*>(s);
    Need(off, 48, "KXS_VTXLIST_DX_DESC_MORPH_TARGET");
    auto* d = arena_.New<KXS_VTXLIST_DX_DESC_MORPH_TARGET>();
    d->format = U32(off);
    d->morphFormat = U32(off + 4);
    d->stride = Count(off + 8, "VTX_STRIDE");
    d->num = Count(off + 12, "VTX_NUM");
    d->blendNum = Count(off + 20, "MRPH_N_INDEX");
    d->reserved[0] = S32(off + 40);
    d->reserved[1] = S32(off + 44);
    // The stride is measured against morphFormat, not format, since that word describes the
    // members stored per morph vertex.
    uint32_t members = MorphVertexBytes(d->morphFormat);
    if (uint32_t(d->stride) < members)
        Fail("VTX_STRIDE", std::to_string(d->stride) + " bytes for members of " + std::to_string(members));
    uint32_t list = Array(off + 16, d->num, uint32_t(d->stride), "VTX_LISTPTR");
    d->list = list == kNull ? nullptr : At(list);
    uint32_t idx = Array(off + 24, d->blendNum, 4, "MRPH_P_INDEX");
    // The mtx and blendNum fields are reused here: for a morph target they hold the index array
    // and its length rather than blend matrices.
    d->mtx = idx == kNull ? nullptr : reinterpret_cast<Sint32*>(At(idx));
    Share(off, kMorphDesc, 1, d);
    return d;
}

KXS_PRIMLISTPTR* Direct3DExpander::PrimLists(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
    if (void* s = Shared(off, kPrimPtrs, n)) return static_cast<KXS_PRIMLISTPTR*>(s);
    KXS_PRIMLISTPTR* l = arena_.New<KXS_PRIMLISTPTR>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 8 * uint32_t(i);
        l[i].type = S32(p);
        uint32_t desc = Ptr(p + 4, "PRIM_LIST");
        if (desc == kNull) Fail("PRIM_LIST", "primitive list " + std::to_string(i) + " has no description");
        // Each type is tied to the reader of its layout, and ValidateObject later casts list by
        // this same type. A new type therefore needs a branch in both places.
        if (l[i].type == KXD_PRIMTYPE_DX_STRIPLIST)
            l[i].list = DxStrip(desc);
        else if (l[i].type == KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R || l[i].type == KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L)
            l[i].list = CommonStrip(desc);
        else
            Fail("PRIM_TYPE", "primitive list type " + std::to_string(l[i].type) + " is not read by this viewer");
    }
    Share(off, kPrimPtrs, n, l);
    return l;
}

KXS_PRIMTYPE_DX_STRIPLIST* Direct3DExpander::DxStrip(uint32_t off) {
    if (void* s = Shared(off, kDxStrip, 1)) return static_cast<KXS_PRIMTYPE_DX_STRIPLIST*>(s);
    Need(off, 32, "KXS_PRIMTYPE_DX_STRIPLIST");
    auto* d = arena_.New<KXS_PRIMTYPE_DX_STRIPLIST>();
    d->format = U32(off);
    d->indexNum = Count(off + 4, "SLIST_INDEX_NUM");
    d->stripNum = Count(off + 8, "SLIST_STRIP_NUM");
    uint32_t len = Array(off + 12, d->stripNum, 2, "SLIST_LENPTR", 2);
    uint32_t idx = Array(off + 16, d->indexNum, 2, "SLIST_IDXPTR", 2);
    d->lenPtr = len == kNull ? nullptr : reinterpret_cast<Uint16*>(At(len));
    d->idxPtr = idx == kNull ? nullptr : reinterpret_cast<Uint16*>(At(idx));
    Ptr(off + 20, "SLIST_IDXBUF");
    d->idxBuf = nullptr;  // the renderer's, like its flags
    uint64_t sum = 0;
    for (int32_t s = 0; s < d->stripNum; ++s) sum += U16(len + 2 * uint32_t(s));
    // Strips may use fewer indices than the list holds but not more: lengths 5 and 4 fit a list of
    // 12 and are refused in a list of 8.
    if (sum > uint64_t(d->indexNum))
        Fail("SLIST_LENPTR", "strips of " + std::to_string(sum) + " indices in a list of " + std::to_string(d->indexNum));
    int32_t top = -1;
    // Covers the whole list, including indices beyond the last strip, so those must be valid as
    // well. An empty list leaves -1, which is below every vertex count.
    for (int32_t k = 0; k < d->indexNum; ++k) top = std::max<int32_t>(top, U16(idx + 2 * uint32_t(k)));
    // ValidateObject looks this up by the record's address with at(), so each strip record built
    // here needs its entry.
    maxIndex_[d] = top;
    Share(off, kDxStrip, 1, d);
    return d;
}

// Meshsets are copied into arena records field by field, while texNumList stays a pointer into the
// image, so the image has to outlive the result.
KXS_SUBOBJ* Direct3DExpander::SubObjects(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
    if (void* s = Shared(off, kSubObjs, n)) return static_cast<KXS_SUBOBJ*>(s);
    KXS_SUBOBJ* so = arena_.New<KXS_SUBOBJ>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 20 * uint32_t(i);
        so[i].type = U32(p);
        so[i].nMsst = Count(p + 4, "SOBJ_N_MSST");
        so[i].nTex = Count(p + 12, "SOBJ_N_TEX");
        uint32_t ms = Array(p + 8, so[i].nMsst, 40, "SOBJ_MSSTLIST");
        if (ms != kNull) {
            KXS_MESHSET* m = arena_.New<KXS_MESHSET>(size_t(so[i].nMsst));
            for (int32_t k = 0; k < so[i].nMsst; ++k) {
                // A stored meshset is ten 4-byte words: four floats for centre and radius, then
                // six signed indices from 16 to 36. Their ranges cannot be judged here, as the
                // object's lists are not at hand.
                uint32_t q = ms + 40 * uint32_t(k);
                for (int c = 0; c < 3; ++c) m[k].center[c] = F32(q + 4 * c);
                m[k].radius = F32(q + 12);
                m[k].node = S32(q + 16);
                m[k].matrix = S32(q + 20);
                m[k].material = S32(q + 24);
                m[k].vtxList = S32(q + 28);
                m[k].primList = S32(q + 32);
                m[k].shaderList = S32(q + 36);
            }
            so[i].msstList = m;
        }
        uint32_t tex = Array(p + 16, so[i].nTex, 4, "SOBJ_TEXNUMLIST");
        so[i].texNumList = tex == kNull ? nullptr : reinterpret_cast<Sint32*>(At(tex));
    }
    Share(off, kSubObjs, n, so);
    return so;
}

void Direct3DExpander::ValidateObject(const KXS_OBJECT& o) {
    // Relies on Fail not returning: the code after each call goes on to use the value just tested
    // as an index.
    auto bad = [&](const char* field, int32_t at, int32_t value) {
        Fail(field, "entry " + std::to_string(at) + " holds " + std::to_string(value) + ", out of range");
    };
    ValidateNodes(o);
    // Matrix references may reach the larger of the two counts: with 20 nodes and 32 palette
    // entries, 0 to 31 are accepted.
    int32_t palette = std::max(o.n_node, o.n_mtxpal);
    for (int32_t i = 0; i < o.n_vtxlist; ++i) {
        // Only this type has the record cast to below; for the others mtx and blendNum are absent
        // or mean something else.
        if (o.vtxlistptr_list[i].type != KXD_VTXTYPE_DX_VERTEXDESC) continue;
        auto* v = static_cast<const KXS_VTXLIST_DX_DESC*>(o.vtxlistptr_list[i].list);
        for (int32_t k = 0; k < v->blendNum; ++k) {
            int32_t e = v->mtx[k];
            if (e < 0 || e >= palette) bad("VTX_MTX_PTR", k, e);
        }
    }
    for (int32_t s = 0; s < o.n_subobj; ++s) {
        const KXS_SUBOBJ& so = o.subobj_list[s];
        for (int32_t k = 0; k < so.nMsst; ++k) {
            const KXS_MESHSET& m = so.msstList[k];
            if (m.node < 0 || m.node >= o.n_node) bad("MSST_NODE", k, m.node);
            // Unlike the node, the matrix may be -1, the one negative value let through.
            if (m.matrix < -1 || m.matrix >= palette) bad("MSST_MATRIX", k, m.matrix);
            if (m.material < 0 || m.material >= o.n_mat) bad("MSST_MATERIAL", k, m.material);
            if (m.vtxList < 0 || m.vtxList >= o.n_vtxlist) bad("MSST_VTXLIST", k, m.vtxList);
            if (m.primList < 0 || m.primList >= o.n_primlist) bad("MSST_PRIMLIST", k, m.primList);
            // These two lookups depend on the range tests above, so the order must stay.
            const KXS_VTXLISTPTR& vl = o.vtxlistptr_list[m.vtxList];
            const KXS_PRIMLISTPTR& pl = o.primlistptr_list[m.primList];
            // Common strips carry one index per set and are tested array by array; a Direct3D
            // strip has a single index per vertex and needs just one maximum.
            if (pl.type != KXD_PRIMTYPE_DX_STRIPLIST) {
                ValidateCommonIndices(pl.list, vl, k);
                continue;
            }
            // A Direct3D strip may also run over a common vertex list, in which case the element
            // count of its first array is the limit.
            int32_t count = vl.type == KXD_VTXTYPE_DX_VERTEXDESC ? static_cast<const KXS_VTXLIST_DX_DESC*>(vl.list)->num
                                                                 : static_cast<const KXS_VTXLIST_COMMON_DESC*>(vl.list)->array[0].num;
            int32_t top = maxIndex_.at(pl.list);
            // The check is made per meshset because the same strip list can be paired with vertex
            // lists of different lengths. With 100 vertices the highest index allowed is 99.
            if (top >= count)
                Fail("SLIST_IDXPTR", "strip index " + std::to_string(top) + " of meshset " + std::to_string(k) +
                                         " is not below VTX_NUM " + std::to_string(count));
        }
    }
}

}  // namespace

void ExpandDirect3D(uint8_t* image, size_t size, const std::string& name, Arena& arena, std::vector<KXD_CHUNK>& chunks,
                    const uint32_t* reported) {
    // The expander and its index maxima last only for this call. What the chunks refer to lives in
    // the arena and the image, so both must be kept as long as the chunks are used.
    Direct3DExpander ex(image, size, name, arena);
    ex.Run(chunks, kRowNative, reported);
}

}  // namespace kxdata
