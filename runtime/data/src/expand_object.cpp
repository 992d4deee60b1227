// Board objects: materials, GL vertex and primitive descriptions, subobjects
// and meshsets, and the checks that make an object safe to evaluate and draw.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "board_expander.h"

namespace kxdata {

namespace {

// These tags keep one board offset apart when it is read as different kinds of record. The plain
// and morph vertex tables have a tag each because VertexLists accepts different list types for
// them, so a table that passed as one must not be reused unchecked as the other.
enum SharedType {
    kMatPtrs = 1, kMatDesc, kColor, kLogic, kTexMaps, kFilter, kLod, kBorder,
    kVtxPtrs, kMorphVtxPtrs, kVtxDesc, kPrimPtrs, kPrimDesc, kSubObjs, kNodes,
};

// The largest of n little-endian 16-bit indices. Read as host words where
// the host is little-endian, so the loop vectorises: a strip list may hold
// millions of indices.
uint32_t MaxIndex(const uint8_t* idx, int32_t n) {
    // With n = 0 this stays 0, the same answer as for a strip that holds only index 0, so the
    // caller has to look at its count to tell the two apart.
    uint16_t top = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (int32_t k = 0; k < n; ++k) {
            uint16_t v;
            // Copying through memcpy avoids reading a byte buffer through a uint16_t pointer,
            // which the aliasing rules do not allow.
            std::memcpy(&v, idx + 2 * k, 2);
            top = std::max(top, v);
        }
    } else {
        // Puts each index together from its bytes, low byte first: 0x34 then 0x12 gives 0x1234
        // whatever the host's byte order.
        for (int32_t k = 0; k < n; ++k) top = std::max<uint16_t>(top, uint16_t(idx[2 * k] | idx[2 * k + 1] << 8));
    }
    return top;
}

// Zero means a data type that VertexDesc refuses. It has to do so before the stride test, which
// takes a remainder by this value.
uint32_t ComponentBytes(uint32_t dataType) {
    switch (dataType) {
    case KXD_DATATYPE_GL_BYTE:
    case KXD_DATATYPE_GL_UNSIGNED_BYTE: return 1;
    case KXD_DATATYPE_GL_SHORT:
    case KXD_DATATYPE_GL_UNSIGNED_SHORT: return 2;
    case KXD_DATATYPE_GL_FLOAT: return 4;
    default: return 0;
    }
}

}  // namespace

// Each entry is eight bytes, a type word and a description pointer. The type is stored first
// because MaterialDesc picks the layout by it, and it must stay beside the untyped pointer for a
// reader to know which struct that points at.
KXS_MATERIALPTR* BoardExpander::Materials(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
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

void* BoardExpander::MaterialDesc(uint32_t off, uint32_t type) {
    if (type == KXD_MATTYPE_GL_FIXEDDESC) return FixedDesc(off);
    if (type == KXD_MATTYPE_GL_SHORTDESC) return ShortDesc(off);
    // The user-profile bit is accepted only together with the standard shader type; combined with
    // one of the two fixed kinds it matches none of these tests and fails.
    if (type != KXD_MATTYPE_GL_STDSHADERDESC && type != (KXD_MATTYPE_GL_STDSHADERDESC | KXD_MATTYPE_GL_USERPROFILE))
        Fail("MAT_TYPE", "material type " + std::to_string(type) + " is not read by this viewer");
    bool profile = type & KXD_MATTYPE_GL_USERPROFILE;
    // The profile flag takes the place of the count in the lookup. If one offset is named both as
    // a plain and as a user-profile material, each gets its own object; otherwise the second user
    // could receive a description whose userProf word was never read.
    if (void* s = Shared(off, kMatDesc, profile)) return s;
    Need(off, profile ? 32 : 28, "KXS_MATERIAL_STDSHADER_DESC");
    // The user-profile form starts as the plain one.
    KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE* d = arena_.New<KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE>();
    d->flag = U32(off);
    d->user = U32(off + 4);
    d->texType = U32(off + 16);
    // The count must be known before the texture pointer is resolved below, since Array takes it
    // with the 64-byte entry size: three maps span 192 bytes.
    d->nTex = Count(off + 20, "MAT_STD_N_TEX");
    if (profile) d->userProf = U32(off + 28);
    d->pColor = ColorRecord(Ptr(off + 8, "MAT_STD_P_COLOR"), "MAT_STD_P_COLOR");
    d->pLogic = LogicRecord(Ptr(off + 12, "MAT_STD_P_LOGIC"), "MAT_STD_P_LOGIC");
    d->pTexDesc = TexMaps(Array(off + 24, d->nTex, 64, "MAT_STD_P_TEXDESC"), d->nTex);
    Share(off, kMatDesc, profile, d);
    return d;
}

// MaterialDesc has already passed this offset through Array, so a null here simply means no maps
// and gives a null pointer. The array is shared under its count, which lets several materials use
// one set of maps without a shorter array standing in for a longer one.
KXS_MATERIAL_STDSHADER_TEXMAP_DESC* BoardExpander::TexMaps(uint32_t off, int32_t n) {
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
        d.wrapS = U32(p + 32);
        d.wrapT = U32(p + 36);
        d.reserved1 = S32(p + 56);
        d.reserved0 = S32(p + 60);
        d.pBorderColor = BorderRecord(Ptr(p + 40, "TEX_STD_P_BORDER_COLOR"), "TEX_STD_P_BORDER_COLOR");
        d.pFilterMode = FilterRecord(Ptr(p + 44, "TEX_STD_P_FILTER_MODE"), "TEX_STD_P_FILTER_MODE");
        d.pLodParam = LodRecord(Ptr(p + 48, "TEX_STD_P_LOD_PARAM"), "TEX_STD_P_LOD_PARAM");
        // Filled by the renderer; a stored value is not trusted.
        Ptr(p + 52, "TEX_STD_P_TEX_INFO");
        d.pTexInfo = nullptr;
    }
    Share(off, kTexMaps, n, t);
    return t;
}

// Serves all three material kinds, which is why the caller passes the field name to report. The 76
// bytes are a flag word, four colours of four floats at 4, 20, 36 and 52, and two floats at 68 and
// 72. Front and back pointers to the same offset yield the same object.
KXS_MATERIAL_STDSHADER_COLOR* BoardExpander::ColorRecord(uint32_t col, const char* field) {
    if (col == kNull) return nullptr;
    auto* c = static_cast<KXS_MATERIAL_STDSHADER_COLOR*>(Shared(col, kColor, 1));
    if (c) return c;
    Need(col, 76, field);
    c = arena_.New<KXS_MATERIAL_STDSHADER_COLOR>();
    c->colFlag = U32(col);
    for (int k = 0; k < 4; ++k) {
        c->ambient[k] = F32(col + 4 + 4 * k);
        c->diffuse[k] = F32(col + 20 + 4 * k);
        c->specular[k] = F32(col + 36 + 4 * k);
        c->emission[k] = F32(col + 52 + 4 * k);
    }
    c->shininess = F32(col + 68);
    c->specInten = F32(col + 72);
    Share(col, kColor, 1, c);
    return c;
}

// The 40 bytes mix widths: a flag word, four 16-bit factors at 4 to 10, four floats from 12, four
// 16-bit words at 28 to 34 and a last float at 36. Reading any of the short fields as a full word
// would swallow its neighbour.
KXS_MATERIAL_LOGIC* BoardExpander::LogicRecord(uint32_t log, const char* field) {
    if (log == kNull) return nullptr;
    auto* l = static_cast<KXS_MATERIAL_LOGIC*>(Shared(log, kLogic, 1));
    if (l) return l;
    Need(log, 40, field);
    l = arena_.New<KXS_MATERIAL_LOGIC>();
    l->logFlag = U32(log);
    l->srcFactorRgb = U16(log + 4);
    l->dstFactorRgb = U16(log + 6);
    l->srcFactorAlpha = U16(log + 8);
    l->dstFactorAlpha = U16(log + 10);
    for (int k = 0; k < 4; ++k) l->blendCol[k] = F32(log + 12 + 4 * k);
    l->blendOp = U16(log + 28);
    l->logicOp = U16(log + 30);
    l->alphaFunc = U16(log + 32);
    l->depthFunc = U16(log + 34);
    l->alphaRef = F32(log + 36);
    Share(log, kLogic, 1, l);
    return l;
}

// This and the two readers below follow one pattern: null stays null, an offset seen before
// returns its earlier object, and a new one is checked for size, expanded and then shared. Texture
// entries of different material kinds can therefore point at the same records.
KXS_RGBA* BoardExpander::BorderRecord(uint32_t b, const char* field) {
    if (b == kNull) return nullptr;
    auto* c = static_cast<KXS_RGBA*>(Shared(b, kBorder, 1));
    if (c) return c;
    Need(b, 16, field);
    c = arena_.New<KXS_RGBA>();
    *c = KXS_RGBA{F32(b), F32(b + 4), F32(b + 8), F32(b + 12)};
    Share(b, kBorder, 1, c);
    return c;
}

KXS_TEXTURE_FILTERMODE* BoardExpander::FilterRecord(uint32_t f, const char* field) {
    if (f == kNull) return nullptr;
    auto* m = static_cast<KXS_TEXTURE_FILTERMODE*>(Shared(f, kFilter, 1));
    if (m) return m;
    Need(f, 8, field);
    m = arena_.New<KXS_TEXTURE_FILTERMODE>();
    m->magFilter = U16(f);
    m->minFilter = U16(f + 2);
    m->anisotropy = F32(f + 4);
    Share(f, kFilter, 1, m);
    return m;
}

KXS_TEXTURE_LOD_PARAM* BoardExpander::LodRecord(uint32_t l, const char* field) {
    if (l == kNull) return nullptr;
    auto* m = static_cast<KXS_TEXTURE_LOD_PARAM*>(Shared(l, kLod, 1));
    if (m) return m;
    Need(l, 20, field);
    m = arena_.New<KXS_TEXTURE_LOD_PARAM>();
    m->baseLevel = S32(l);
    m->maxLevel = S32(l + 4);
    m->minLod = F32(l + 8);
    m->maxLod = F32(l + 12);
    m->lodBias = F32(l + 16);
    Share(l, kLod, 1, m);
    return m;
}

// Reads a table of eight-byte entries, type then pointer, for both the object's own lists and its
// morph targets. The morph flag selects which list types are accepted, so a plain list in a morph
// table fails, and the other way round.
KXS_VTXLISTPTR* BoardExpander::VertexLists(uint32_t off, int32_t n, bool morph) {
    if (off == kNull) return nullptr;
    int type = morph ? kMorphVtxPtrs : kVtxPtrs;
    if (void* s = Shared(off, type, n)) return static_cast<KXS_VTXLISTPTR*>(s);
    KXS_VTXLISTPTR* v = arena_.New<KXS_VTXLISTPTR>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 8 * uint32_t(i);
        v[i].type = S32(p);
        uint32_t desc = Ptr(p + 4, "VTX_LIST");
        int32_t t = v[i].type;
        // Common lists (the converter's vertex format 1) beside the GL ones.
        bool common = morph ? t == KXD_VTXTYPE_COMMON_VTXDESC_MORPH_TARGET : t == KXD_VTXTYPE_COMMON_VTXDESC;
        // Only a morph table may hold null-typed entries. They are skipped before the description
        // test, so they may carry a null pointer, and list is left as the arena made it.
        bool empty = morph && (t == KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET_NULL || t == KXD_VTXTYPE_COMMON_VTXDESC_MORPH_TARGET_NULL);
        bool ok = common || empty || (morph ? t == KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET : t == KXD_VTXTYPE_GL_VERTEXDESC);
        if (!ok) Fail("VTX_TYPE", "vertex list type " + std::to_string(t) + " is not read by this viewer");
        if (empty) continue;
        if (desc == kNull) Fail("VTX_LIST", "vertex list " + std::to_string(i) + " has no description");
        // The type checked above decides the struct behind this pointer, and ValidateObject relies
        // on that same type when it casts the pointer back.
        v[i].list = common ? static_cast<void*>(CommonDesc(desc)) : static_cast<void*>(VertexDesc(desc));
    }
    Share(off, type, n, v);
    return v;
}

// Counts are read first because the buffer, palette and array checks below depend on them. The
// vertex data itself stays where it is: pBuf, pMtx and each array's ptr point straight at the
// board's bytes, so those must outlive the description. Only the array headers are expanded into
// the arena.
KXS_VTXLIST_GL_DESC* BoardExpander::VertexDesc(uint32_t off) {
    if (void* s = Shared(off, kVtxDesc, 1)) return static_cast<KXS_VTXLIST_GL_DESC*>(s);
    Need(off, 36, "KXS_VTXLIST_GL_DESC");
    KXS_VTXLIST_GL_DESC* d = arena_.New<KXS_VTXLIST_GL_DESC>();
    d->type = U32(off);
    d->nVtx = Count(off + 4, "VDESC_N_VTX");
    d->nArray = Count(off + 8, "VDESC_N_ARRAY");
    d->bufSize = Count(off + 16, "VDESC_BUFSIZE");
    d->nMtx = Count(off + 24, "VDESC_N_MTX");
    d->bufName = 0;  // a GL buffer name is the renderer's
    if (d->nMtx > 16) Fail("VDESC_N_MTX", std::to_string(d->nMtx) + " palette entries, at most 16");
    uint32_t buf = Ptr(off + 20, "VDESC_P_BUF");
    if (buf != kNull) {
        Need(buf, uint64_t(d->bufSize), "VDESC_P_BUF", 1);
        d->pBuf = At(buf);
    } else if (d->bufSize) {
        // A null buffer is fine as long as its size is zero; a size with nothing behind it would
        // mislead whoever uploads or copies the buffer.
        Fail("VDESC_P_BUF", "null buffer of " + std::to_string(d->bufSize) + " bytes");
    }
    uint32_t mtx = Array(off + 28, d->nMtx, 2, "VDESC_P_MTX", 2);
    d->pMtx = mtx == kNull ? nullptr : reinterpret_cast<Uint16*>(At(mtx));
    uint32_t arr = Array(off + 12, d->nArray, 20, "VDESC_P_ARRAY");
    if (arr != kNull) {
        KXS_VTXARRAY_GL* a = arena_.New<KXS_VTXARRAY_GL>(size_t(d->nArray));
        for (int32_t i = 0; i < d->nArray; ++i) {
            uint32_t p = arr + 20 * uint32_t(i);
            a[i].type = U32(p);
            a[i].size = S32(p + 4);
            a[i].dataType = U32(p + 8);
            a[i].stride = S32(p + 12);
            uint32_t comp = ComponentBytes(a[i].dataType);
            if (!comp) Fail("VA_DATATYPE", "data type " + std::to_string(a[i].dataType));
            if (a[i].size < 1 || a[i].size > 4) Fail("VA_SIZE", std::to_string(a[i].size) + " components");
            uint32_t elem = comp * uint32_t(a[i].size);
            // A stride of 0 means tightly packed. Any other must cover a whole element and be a
            // multiple of the component size. For three shorts the element is 6 bytes, so strides
            // 0, 6 and 8 pass, while 4 is too small and 7 would put shorts at odd distances.
            if (a[i].stride < 0 || (a[i].stride > 0 && uint32_t(a[i].stride) < elem) || a[i].stride % comp)
                Fail("VA_STRIDE", std::to_string(a[i].stride) + " for elements of " + std::to_string(elem) + " bytes");
            uint32_t step = a[i].stride ? uint32_t(a[i].stride) : elem;
            // The last vertex needs only its element, not a full stride, so interleaved arrays may
            // end early. For 100 vertices of three floats at stride 32 this is 99 * 32 + 12 = 3180
            // bytes. The zero case keeps nVtx - 1 from going negative, and the 64-bit product
            // cannot wrap.
            uint64_t bytes = d->nVtx ? uint64_t(d->nVtx - 1) * step + elem : 0;
            uint32_t data = Ptr(p + 16, "VA_PTR");
            if (data == kNull) {
                if (d->nVtx) Fail("VA_PTR", "null array of " + std::to_string(d->nVtx) + " vertices");
                continue;
            }
            Need(data, bytes, "VA_PTR", comp);
            a[i].ptr = At(data);
            // Matrix indices are checked here against nMtx, the size of the list's own palette;
            // ValidateObject later checks the palette entries against the object's matrices.
            // Arrays marked as morph differences skip the test.
            if ((a[i].type & KXD_VTXARRAYTYPE_GL_MTXIDX) && !(a[i].type & KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF)) {
                if (a[i].dataType != KXD_DATATYPE_GL_UNSIGNED_BYTE) Fail("VA_DATATYPE", "matrix indices are not bytes");
                // One pass for the largest byte; the message looks for the vertex.
                const uint8_t* base = At(data);
                uint8_t top = 0;
                // Packed data is one unbroken run of bytes and can be scanned flat. With a wider
                // stride the bytes between elements belong to something else and must be left out,
                // or they could raise a false failure.
                if (step == elem) {
                    const uint8_t* end = base + uint64_t(d->nVtx) * elem;
                    for (const uint8_t* b = base; b < end; ++b) top = std::max(top, *b);
                } else {
                    const uint8_t* b = base;
                    for (int32_t v = 0; v < d->nVtx; ++v, b += step)
                        for (uint32_t k = 0; k < elem; ++k) top = std::max(top, b[k]);
                }
                // With nVtx zero nothing was scanned and top is still 0, which would otherwise
                // fail against an empty palette.
                if (d->nVtx && top >= d->nMtx) {
                    // Counts components, not bytes. With size 4 and step 32, component 10 is
                    // vertex 2, byte 2, at offset 2 * 32 + 2 = 66. The search needs no end test,
                    // since top has shown that at least one byte is out of range.
                    uint64_t at = 0;
                    while (base[at / uint64_t(a[i].size) * step + at % uint64_t(a[i].size)] < d->nMtx) ++at;
                    Fail("MTXIDX", "vertex " + std::to_string(at / uint64_t(a[i].size)) + " names palette entry " +
                                       std::to_string(base[at / uint64_t(a[i].size) * step + at % uint64_t(a[i].size)]) +
                                       " of " + std::to_string(d->nMtx));
                }
            }
        }
        d->pArray = a;
    }
    Share(off, kVtxDesc, 1, d);
    return d;
}

KXS_PRIMLISTPTR* BoardExpander::PrimLists(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
    if (void* s = Shared(off, kPrimPtrs, n)) return static_cast<KXS_PRIMLISTPTR*>(s);
    KXS_PRIMLISTPTR* l = arena_.New<KXS_PRIMLISTPTR>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 8 * uint32_t(i);
        l[i].type = S32(p);
        // Both common strip types share one reader, CommonStrip, so which of the two it was
        // survives only in the type field.
        bool common = l[i].type == KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R || l[i].type == KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L;
        if (l[i].type != KXD_PRIMTYPE_GL_PRIMITIVEDESC && !common)
            Fail("PRIM_TYPE", "primitive list type " + std::to_string(l[i].type) + " is not read by this viewer");
        uint32_t desc = Ptr(p + 4, "PRIM_LIST");
        if (desc == kNull) Fail("PRIM_LIST", "primitive list " + std::to_string(i) + " has no description");
        l[i].list = common ? static_cast<void*>(CommonStrip(desc)) : static_cast<void*>(PrimDesc(desc));
    }
    Share(off, kPrimPtrs, n, l);
    return l;
}

// Builds the strip table and notes the largest index used by any strip. No vertex count is known
// at this point, so the comparison waits for ValidateObject, which sees each meshset's pairing of
// strips and vertices.
KXS_PRIMLIST_GL_DESC* BoardExpander::PrimDesc(uint32_t off) {
    if (void* s = Shared(off, kPrimDesc, 1)) return static_cast<KXS_PRIMLIST_GL_DESC*>(s);
    Need(off, 32, "KXS_PRIMLIST_GL_DESC");
    KXS_PRIMLIST_GL_DESC* d = arena_.New<KXS_PRIMLIST_GL_DESC>();
    d->mode = U32(off);
    d->dataType = U32(off + 8);
    d->nPrim = Count(off + 16, "PDESC_N_PRIM");
    d->bufSize = Count(off + 20, "PDESC_BUFSIZE");
    d->bufName = 0;
    // Everything below takes indices as two bytes each, both the Uint16 pointers and MaxIndex, so
    // no other width can be let through.
    if (d->dataType != KXD_DATATYPE_GL_UNSIGNED_SHORT) Fail("PDESC_DATATYPE", std::to_string(d->dataType));
    uint32_t buf = Ptr(off + 24, "PDESC_P_BUF");
    if (buf != kNull) {
        Need(buf, uint64_t(d->bufSize), "PDESC_P_BUF", 2);
        d->pBuf = reinterpret_cast<Uint16*>(At(buf));
    } else if (d->bufSize) {
        Fail("PDESC_P_BUF", "null buffer of " + std::to_string(d->bufSize) + " bytes");
    }
    uint32_t counts = Array(off + 4, d->nPrim, 4, "PDESC_P_COUNT");
    uint32_t starts = Array(off + 12, d->nPrim, 4, "PDESC_P_INDEX");
    // Minus one stands for no indices at all and is below every vertex count, including zero.
    int32_t maxIndex = -1;
    if (d->nPrim) {
        d->pCount = reinterpret_cast<Sint32*>(At(counts));
        // The counts can be used in place, but the board's four-byte strip pointers cannot serve
        // as host pointers, so these get an array of their own.
        d->pIndex = arena_.New<Uint16*>(size_t(d->nPrim));
        for (int32_t s = 0; s < d->nPrim; ++s) {
            int32_t c = Count(counts + 4 * uint32_t(s), "PDESC_P_COUNT");
            uint32_t first = Ptr(starts + 4 * uint32_t(s), "PDESC_P_INDEX");
            // An empty strip may have a null pointer. Its pIndex entry is then left as the arena
            // made it, and its count of zero tells a reader not to follow it.
            if (first == kNull) {
                if (c) Fail("PDESC_P_INDEX", "strip " + std::to_string(s) + " has no indices");
                continue;
            }
            Need(first, uint64_t(c) * 2, "PDESC_P_INDEX", 2);
            d->pIndex[s] = reinterpret_cast<Uint16*>(At(first));
            const uint32_t top = MaxIndex(At(first), c);
            // Empty strips must not take part: MaxIndex gives 0 for them, and that would make a
            // description without indices fail against a vertex list of zero vertices.
            if (c) maxIndex = std::max<int32_t>(maxIndex, int32_t(top));
        }
    }
    // Keyed by the expanded description's address. A description found through Shared keeps that
    // address, so its entry still fits and the indices are scanned only once.
    maxIndex_[d] = maxIndex;
    Share(off, kPrimDesc, 1, d);
    return d;
}

// Expands 20-byte subobjects and the 48-byte meshsets under them. The node, material and list
// numbers are copied as they come, negative or too large included; ValidateObject must run before
// anything indexes with them.
KXS_SUBOBJ* BoardExpander::SubObjects(uint32_t off, int32_t n) {
    if (off == kNull) return nullptr;
    if (void* s = Shared(off, kSubObjs, n)) return static_cast<KXS_SUBOBJ*>(s);
    KXS_SUBOBJ* so = arena_.New<KXS_SUBOBJ>(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = off + 20 * uint32_t(i);
        so[i].type = U32(p);
        so[i].nMsst = Count(p + 4, "SOBJ_N_MSST");
        so[i].nTex = Count(p + 12, "SOBJ_N_TEX");
        uint32_t ms = Array(p + 8, so[i].nMsst, 48, "SOBJ_MSSTLIST");
        if (ms != kNull) {
            KXS_MESHSET* m = arena_.New<KXS_MESHSET>(size_t(so[i].nMsst));
            for (int32_t k = 0; k < so[i].nMsst; ++k) {
                uint32_t q = ms + 48 * uint32_t(k);
                for (int c = 0; c < 3; ++c) m[k].center[c] = F32(q + 4 * c);
                m[k].radius = F32(q + 12);
                m[k].node = S32(q + 16);
                m[k].matrix = S32(q + 20);
                m[k].material = S32(q + 24);
                m[k].vtxList = S32(q + 28);
                m[k].primList = S32(q + 32);
                m[k].reserved2 = U32(q + 36);
                m[k].reserved1 = U32(q + 40);
                m[k].reserved0 = U32(q + 44);
            }
            so[i].msstList = m;
        }
        uint32_t tex = Array(p + 16, so[i].nTex, 4, "SOBJ_TEXNUMLIST");
        // Texture numbers are not copied; the pointer leads into the board's own bytes.
        so[i].texNumList = tex == kNull ? nullptr : reinterpret_cast<Sint32*>(At(tex));
    }
    Share(off, kSubObjs, n, so);
    return so;
}

// Makes the checks that need the whole object, so it runs after the lists, subobjects and counts
// are filled in. The readers above test each record by itself, while this tests the numbers that
// tie one record to another.
void BoardExpander::ValidateObject(const KXS_OBJECT& o) {
    auto bad = [&](const char* field, int32_t at, int32_t value) {
        Fail(field, "entry " + std::to_string(at) + " holds " + std::to_string(value) + ", out of range");
    };
    ValidateNodes(o);
    // Each palette entry a vertex list names is a matrix of the object.
    int32_t palette = std::max(o.n_node, o.n_mtxpal);
    // Common and GL vertex lists keep their palettes in different structs, so the type is tested
    // before each cast.
    for (int32_t i = 0; i < o.n_vtxlist; ++i) {
        if (o.vtxlistptr_list[i].type == KXD_VTXTYPE_COMMON_VTXDESC)
            ValidateCommonPalette(*static_cast<const KXS_VTXLIST_COMMON_DESC*>(o.vtxlistptr_list[i].list), palette, i);
        if (o.vtxlistptr_list[i].type != KXD_VTXTYPE_GL_VERTEXDESC) continue;
        auto* v = static_cast<const KXS_VTXLIST_GL_DESC*>(o.vtxlistptr_list[i].list);
        for (int32_t k = 0; k < v->nMtx; ++k)
            if (v->pMtx[k] >= palette) bad("VDESC_P_MTX", k, v->pMtx[k]);
    }
    for (int32_t s = 0; s < o.n_subobj; ++s) {
        const KXS_SUBOBJ& so = o.subobj_list[s];
        for (int32_t k = 0; k < so.nMsst; ++k) {
            const KXS_MESHSET& m = so.msstList[k];
            // These range tests must come before the list lookups below, which use vtxList and
            // primList as plain array indices. Each must lie from 0 to its count less one; with
            // three materials, 2 passes and 3 fails.
            if (m.node < 0 || m.node >= o.n_node) bad("MSST_NODE", k, m.node);
            // Unlike the others, the matrix may be -1. Its upper bound is the larger of the node
            // and palette counts, the same limit that palette entries have.
            if (m.matrix < -1 || m.matrix >= std::max(o.n_node, o.n_mtxpal)) bad("MSST_MATRIX", k, m.matrix);
            if (m.material < 0 || m.material >= o.n_mat) bad("MSST_MATERIAL", k, m.material);
            if (m.vtxList < 0 || m.vtxList >= o.n_vtxlist) bad("MSST_VTXLIST", k, m.vtxList);
            if (m.primList < 0 || m.primList >= o.n_primlist) bad("MSST_PRIMLIST", k, m.primList);
            const KXS_VTXLISTPTR& vl = o.vtxlistptr_list[m.vtxList];
            const KXS_PRIMLISTPTR& pl = o.primlistptr_list[m.primList];
            // PrimLists lets through one GL type and two common ones, so whatever is not GL here
            // is a common strip, and its indices are checked by ValidateCommonIndices instead.
            if (pl.type != KXD_PRIMTYPE_GL_PRIMITIVEDESC) {
                ValidateCommonIndices(pl.list, vl, k);
                continue;
            }
            // The cast that follows is valid only for a GL vertex list, and nVtx would be read
            // from the wrong struct without this test.
            if (vl.type != KXD_VTXTYPE_GL_VERTEXDESC) Fail("MSST_VTXLIST", "GL strips of meshset " + std::to_string(k) + " over a common vertex list");
            auto* v = static_cast<const KXS_VTXLIST_GL_DESC*>(vl.list);
            auto* p = static_cast<const KXS_PRIMLIST_GL_DESC*>(pl.list);
            // The stored maximum stands for all strips of the list, so one comparison covers them.
            // With 100 vertices, 99 passes and 100 fails. The test is repeated per meshset because
            // the same strips may be paired with vertex lists of different lengths.
            int32_t top = maxIndex_.at(p);
            if (top >= v->nVtx) Fail("PDESC_P_INDEX", "strip index " + std::to_string(top) + " of meshset " + std::to_string(k) +
                                                           " is not below VDESC_N_VTX " + std::to_string(v->nVtx));
        }
    }
}

}  // namespace kxdata
