// The board's two older fixed-function material kinds: the seven-word
// description (front and back colours, 80-byte texture descriptors) and the
// six-word one (a 20-byte logic record, 52-byte texture entries).
#include "board_expander.h"

namespace kxdata {

namespace {

// Each value tags one kind of record in the Shared and Share calls, beside the board offset and a
// count, so a record reached through two pointers is expanded once and both get the same object.
// The numbers run from 60 to 65, clear of the 1 to 15 that expand_object.cpp passes to the same
// calls; an overlap could bring back an object of another struct through the static_cast.
enum SharedType { kFixedDesc = 60, kShortDesc, kFixedTex, kShortTex, kCombine, kShortLogic };

}  // namespace

// The 28 bytes are fourteen 16-bit words in two halves of seven: the RGB mode at 0, its sources at
// 2 and operands at 8, then the alpha mode at 14, sources at 16 and operands at 22. With k = 2 the
// last operand is read at 26, which ends the record exactly. A null offset gives a null pointer,
// so a texture may go without this record.
KXS_MATERIAL_GL_COMBINE* BoardExpander::CombineRecord(uint32_t off, const char* field) {
    if (off == kNull) return nullptr;
    if (void* s = Shared(off, kCombine, 1)) return static_cast<KXS_MATERIAL_GL_COMBINE*>(s);
    Need(off, 28, field);
    auto* c = arena_.New<KXS_MATERIAL_GL_COMBINE>();
    c->combineRgb = U16(off);
    for (uint32_t k = 0; k < 3; ++k) {
        c->sourceRgb[k] = U16(off + 2 + 2 * k);
        c->operandRgb[k] = U16(off + 8 + 2 * k);
        c->sourceAlpha[k] = U16(off + 16 + 2 * k);
        c->operandAlpha[k] = U16(off + 22 + 2 * k);
    }
    c->combineAlpha = U16(off + 14);
    Share(off, kCombine, 1, c);
    return c;
}

KXS_MATERIAL_GL_DESC* BoardExpander::FixedDesc(uint32_t off) {
    if (void* s = Shared(off, kFixedDesc, 1)) return static_cast<KXS_MATERIAL_GL_DESC*>(s);
    Need(off, 28, "KXS_MATERIAL_GL_DESC");
    auto* d = arena_.New<KXS_MATERIAL_GL_DESC>();
    d->flag = U32(off);
    d->user = U32(off + 4);
    d->pFront = ColorRecord(Ptr(off + 8, "MAT_GL_P_FRONT"), "MAT_GL_P_FRONT");
    d->pBack = ColorRecord(Ptr(off + 12, "MAT_GL_P_BACK"), "MAT_GL_P_BACK");
    d->pLogic = LogicRecord(Ptr(off + 16, "MAT_GL_P_LOGIC"), "MAT_GL_P_LOGIC");
    d->nTex = Count(off + 20, "MAT_GL_N_TEX");
    const uint32_t maps = Array(off + 24, d->nTex, 80, "MAT_GL_P_TEXDESC");
    if (maps != kNull) {
        // The texture array is shared apart from the description, since two descriptions can point
        // at the same entries. The count goes into the lookup so that one naming the same start
        // with a larger nTex is not handed the shorter array.
        if (void* s = Shared(maps, kFixedTex, d->nTex)) {
            d->pTexDesc = static_cast<KXS_MATERIAL_GL_TEXDESC*>(s);
        } else {
            d->pTexDesc = arena_.New<KXS_MATERIAL_GL_TEXDESC>(size_t(d->nTex));
            for (int32_t i = 0; i < d->nTex; ++i) {
                const uint32_t p = maps + 80 * uint32_t(i);
                KXS_MATERIAL_GL_TEXDESC& t = d->pTexDesc[i];
                t.mapType = U32(p);
                t.index = S32(p + 4);
                t.envMode = U32(p + 8);
                t.pCombine = CombineRecord(Ptr(p + 12, "TEX_GL_P_COMBINE"), "TEX_GL_P_COMBINE");
                for (uint32_t k = 0; k < 4; ++k) t.envColor[k] = F32(p + 16 + 4 * k);
                for (uint32_t k = 0; k < 2; ++k) {
                    t.offset[k] = F32(p + 32 + 4 * k);
                    t.scale[k] = F32(p + 40 + 4 * k);
                }
                t.wrapS = U32(p + 48);
                t.wrapT = U32(p + 52);
                t.pBorderColor = BorderRecord(Ptr(p + 56, "TEX_GL_P_BORDER_COLOR"), "TEX_GL_P_BORDER_COLOR");
                t.pFilterMode = FilterRecord(Ptr(p + 60, "TEX_GL_P_FILTER_MODE"), "TEX_GL_P_FILTER_MODE");
                t.pLodParam = LodRecord(Ptr(p + 64, "TEX_GL_P_LOD_PARAM"), "TEX_GL_P_LOD_PARAM");
                // Filled by the renderer; a stored value is not trusted.
                Ptr(p + 68, "TEX_GL_P_TEX_INFO");
                t.pTexInfo = nullptr;
                t.reserved[0] = U32(p + 72);
                t.reserved[1] = U32(p + 76);
            }
            Share(maps, kFixedTex, d->nTex, d->pTexDesc);
        }
    }
    // Registered last, when the nested records are in place, so a later hit returns a finished
    // description.
    Share(off, kFixedDesc, 1, d);
    return d;
}

// Works like FixedDesc, but one colour pointer replaces two, which moves the logic pointer from 16
// to 12 and the texture count from 20 to 16.
KXS_MATERIAL_GL_SHORT_DESC* BoardExpander::ShortDesc(uint32_t off) {
    if (void* s = Shared(off, kShortDesc, 1)) return static_cast<KXS_MATERIAL_GL_SHORT_DESC*>(s);
    Need(off, 24, "KXS_MATERIAL_GL_SHORT_DESC");
    auto* d = arena_.New<KXS_MATERIAL_GL_SHORT_DESC>();
    d->flag = U32(off);
    d->user = U32(off + 4);
    d->pColor = ColorRecord(Ptr(off + 8, "MAT_GL_P_COLOR"), "MAT_GL_P_COLOR");
    const uint32_t log = Ptr(off + 12, "MAT_GL_P_LOGIC");
    if (log != kNull) {
        // LogicRecord cannot serve here because it reads 40 bytes into another struct. The
        // separate tag keeps an offset already expanded by LogicRecord from coming back as this
        // type.
        auto* l = static_cast<KXS_MATERIAL_GL_SHORT_LOGIC*>(Shared(log, kShortLogic, 1));
        if (!l) {
            Need(log, 20, "MAT_GL_P_LOGIC");
            l = arena_.New<KXS_MATERIAL_GL_SHORT_LOGIC>();
            for (uint32_t k = 0; k < 5; ++k) l->word[k] = U32(log + 4 * k);
            Share(log, kShortLogic, 1, l);
        }
        d->pLogic = l;
    }
    d->nTex = Count(off + 16, "MAT_GL_N_TEX");
    const uint32_t maps = Array(off + 20, d->nTex, 52, "MAT_GL_P_TEXDESC");
    if (maps != kNull) {
        if (void* s = Shared(maps, kShortTex, d->nTex)) {
            d->pTexDesc = static_cast<KXS_MATERIAL_GL_SHORT_TEXDESC*>(s);
        } else {
            d->pTexDesc = arena_.New<KXS_MATERIAL_GL_SHORT_TEXDESC>(size_t(d->nTex));
            for (int32_t i = 0; i < d->nTex; ++i) {
                // Entries match the 80-byte form only through offset 39. There is no scale, border
                // colour, LOD or texture info word, so the filter pointer follows at 40 and the
                // wrap modes at 44 and 48.
                const uint32_t p = maps + 52 * uint32_t(i);
                KXS_MATERIAL_GL_SHORT_TEXDESC& t = d->pTexDesc[i];
                t.mapType = U32(p);
                t.index = S32(p + 4);
                t.envMode = U32(p + 8);
                t.pCombine = CombineRecord(Ptr(p + 12, "TEX_GL_P_COMBINE"), "TEX_GL_P_COMBINE");
                for (uint32_t k = 0; k < 4; ++k) t.envColor[k] = F32(p + 16 + 4 * k);
                for (uint32_t k = 0; k < 2; ++k) t.offset[k] = F32(p + 32 + 4 * k);
                t.pFilterMode = FilterRecord(Ptr(p + 40, "TEX_GL_P_FILTER_MODE"), "TEX_GL_P_FILTER_MODE");
                t.wrapS = U32(p + 44);
                t.wrapT = U32(p + 48);
            }
            Share(maps, kShortTex, d->nTex, d->pTexDesc);
        }
    }
    Share(off, kShortDesc, 1, d);
    return d;
}

}  // namespace kxdata
