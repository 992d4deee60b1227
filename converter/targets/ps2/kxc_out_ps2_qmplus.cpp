// PlayStation 2 QMPLUS materials: colour, logic and texture map records
// shared between equal materials, with 64-bit GS register values, and one
// descriptor per material that points to them.
#include <cstdint>
#include <string>

#include "kxwriter.h"
#include "ps2/kxc_out_ps2.h"
#include "ps2/kxc_out_ps2_internal.h"
#include "records/kxc_out_common.h"

using namespace ps2out;

namespace {

// Writes QMPLUS materials as shared colour, logic and texture map records plus one descriptor for
// each material. A share table drives it all: for each kind of record an entry holds the index of
// the first equal material, the owner. The record writers print only where an entry equals its own
// index, and the descriptor writer points to the records through the owners' names. The table must
// therefore be built first, and all writers must get the same materials array, order and count.
constexpr int32_t kUndecided = -1, kNoTexMap = -2;

// The values a colour record really holds, after the rules in ColoursOf. SameColour compares them
// and the writer prints them, so two materials share a record exactly when its contents would
// agree.
struct Colours {
    int32_t passes;
    float specular, alpha;
    float cmax[2], amax[2];
};

Colours ColoursOf(const KXC_MATERIAL& m) {
    Colours c{};
    c.passes = PassCountQmplus(m);
    const bool textured = m.textures.count > 0;
    // Specular level and alpha exclude each other. A textured specular material writes its level
    // with alpha 0; any other writes level 0 with its diffuse alpha, so an untextured material
    // loses its specular level even with the flag set.
    if ((m.flags & kSpecular) && textured) {
        c.specular = m.specularLevel;
        c.alpha = 0.0f;
    } else {
        c.specular = 0.0f;
        c.alpha = m.diffuse.a;
    }
    // The limits start at 255 for colour and 128 for alpha, HIGHLIGHT2 raises alpha to 255, and a
    // context with colorClamp replaces both, so the clamp has to be applied last. The arrays hold
    // two passes, and a textured material needs a texture for each pass.
    for (int32_t pass = 0; pass < c.passes; ++pass) {
        c.cmax[pass] = 255.0f;
        c.amax[pass] = 128.0f;
        if (textured && (MapTypeOf(m, m.textures[pass]) & KXC_PS2_TEXMAP_FUNCTION) == KXC_PS2_TEXMAP_HIGHLIGHT2)
            c.amax[pass] = 255.0f;
        const KXC_PS2CONTEXT& ctx = m.ps2Context[pass];
        if (ctx.colorClamp) {
            c.cmax[pass] = static_cast<float>(ctx.cmax);
            c.amax[pass] = static_cast<float>(ctx.amax);
        }
    }
    return c;
}

// Values are compared exactly, without tolerance. Diffuse alpha counts only through the derived
// alpha: two textured specular materials with diffuse alpha 0.3 and 0.8 still share, since both
// write 0.
bool SameColour(const KXC_MATERIAL& a, const KXC_MATERIAL& b) {
    const Colours x = ColoursOf(a), y = ColoursOf(b);
    if (x.passes != y.passes || x.specular != y.specular || x.alpha != y.alpha) return false;
    for (int32_t p = 0; p < x.passes; ++p)
        if (x.cmax[p] != y.cmax[p] || x.amax[p] != y.amax[p]) return false;
    return a.diffuse.r == b.diffuse.r && a.diffuse.g == b.diffuse.g && a.diffuse.b == b.diffuse.b &&
           a.ambient.r == b.ambient.r && a.ambient.g == b.ambient.g && a.ambient.b == b.ambient.b;
}

// Leaves out zwrite and the colour clamp because the logic record doesn't carry them: zwrite
// becomes descriptor flags and the clamp goes into the colour record. A new field printed in the
// logic record must be added here too.
bool SameContext(const KXC_PS2CONTEXT& x, const KXC_PS2CONTEXT& y) {
    return x.ate == y.ate && x.atst == y.atst && x.aref == y.aref && x.afail == y.afail && x.date == y.date &&
           x.datm == y.datm && x.zte == y.zte && x.ztst == y.ztst && x.a == y.a && x.b == y.b && x.c == y.c &&
           x.d == y.d && x.fix == y.fix;
}

// Both contexts are compared even if only one pass is printed, so a difference in the second
// context alone keeps two records apart. Texture counts must match exactly, since they affect the
// texture bit.
bool SameLogic(const KXC_MATERIAL& a, const KXC_MATERIAL& b) {
    const uint32_t kinds = kFlatShading | kTranslucent;
    return (a.flags & kinds) == (b.flags & kinds) && a.textures.count == b.textures.count &&
           (a.ps2MatFlag & KXC_PS2_MATFLAG_DISABLE_FOGGING) == (b.ps2MatFlag & KXC_PS2_MATFLAG_DISABLE_FOGGING) &&
           SameContext(a.ps2Context[0], b.ps2Context[0]) && SameContext(a.ps2Context[1], b.ps2Context[1]);
}

// `b` is the later material: its square pictures make the areas count.
bool SameTexMap(const KXC_MATERIAL& a, const KXC_MATERIAL& b) {
    if (a.textures.count != b.textures.count || a.ps2Ta0 != b.ps2Ta0 || a.ps2Ta1 != b.ps2Ta1) return false;
    const bool mipmaps = kxcRecordOptions()->mipmapOn != 0;
    for (int32_t i = 0; i < a.textures.count; ++i) {
        const KXC_TEXTURE &x = a.textures[i], &y = b.textures[i];
        if (MapTypeOf(a, x) != MapTypeOf(b, y) || x.pictureIndex != y.pictureIndex || x.offsetU != y.offsetU ||
            x.offsetV != y.offsetV || x.ps2WrapMode != y.ps2WrapMode || x.ps2MipmapSet != y.ps2MipmapSet ||
            x.ps2LodL != y.ps2LodL || x.ps2LodK != y.ps2LodK)
            return false;
        for (int k = 0; k < 5; ++k)
            if (x.factors[k] != y.factors[k]) return false;  // crop rectangle and blend value
        // The areas matter only with mipmaps on and a square picture. Two materials that differ
        // just in UV area share a record for a 128x64 picture but get separate ones for 128x128.
        if (mipmaps && y.pictureWidth == y.pictureHeight &&
            (a.ps2PolygonArea != b.ps2PolygonArea || a.ps2UvArea[i] != b.ps2UvArea[i]))
            return false;
    }
    return true;
}

// Gives every undecided entry the lowest index among its equals; materials A, B, A, B become 0, 1,
// 0, 1. An owner's entry is thus its own index, which the writers test for. Entries already set to
// another value, such as kNoTexMap, are passed over and never join a group.
template <class Same>
void Group(KXCShareTablePS2* table, int32_t KXCShareTablePS2::*field, const KXC_MATERIAL* materials, int32_t count,
           Same same) {
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].*field != kUndecided) continue;
        table[i].*field = i;
        // The earlier material goes in as the first argument, because SameTexMap takes the picture
        // size from its second one.
        for (int32_t j = i + 1; j < count; ++j)
            if (table[j].*field == kUndecided && same(materials[i], materials[j])) table[j].*field = i;
    }
}

// The context 2 bit has no entry here, as the logic writer always prints a context name itself
// after these.
const KXCFlagName kPrimNames[] = {{kPrimGouraud, "KXD_GSPRMODE_GS"},
                                  {kPrimTexture, "KXD_GSPRMODE_TEX"},
                                  {kPrimAlphaBlend, "KXD_GSPRMODE_UA"},
                                  {kPrimFog, "KXD_GSPRMODE_FOG"}};
const KXCFlagName kMapTypeNames[] = {{KXC_PS2_TEXMAP_UV0, "KXD_TEXMAPTYPE_UV0"},
                                     {KXC_PS2_TEXMAP_UV1, "KXD_TEXMAPTYPE_UV1"},
                                     {KXC_PS2_TEXMAP_ENVIRONMENT, "KXD_TEXMAPTYPE_ENVIRONMENT"},
                                     {KXC_PS2_TEXMAP_BUMP, "KXD_TEXMAPTYPE_BUMP"},
                                     {KXC_PS2_TEXMAP_CALLBACK, "KXD_TEXMAPTYPE_CALLBACK"}};
// Texture count, specular and callback bits are absent because the descriptor writer prints their
// names on its own; adding them here would print them twice.
const KXCFlagName kDescFlagNames[] = {
    {KXC_PS2_MATFLAG_DISABLE_TEXMATRIX, "KXD_MATFLAG_DISABLE_TEXMATRIX"},
    {KXC_PS2_MATFLAG_DOUBLESIDE, "KXD_MATFLAG_DOUBLESIDE"},
    {KXC_PS2_MATFLAG_DISABLE_LIGHTING, "KXD_MATFLAG_DISABLE_LIGHTING"},
    {KXC_PS2_MATFLAG_HIDE, "KXD_MATFLAG_HIDE"},
    {KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE, "KXD_MATFLAG_DISABLE_ZBUF_UPDATE_CTX1"},
    {KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE_CTX2, "KXD_MATFLAG_DISABLE_ZBUF_UPDATE_CTX2"},
};
// Indexed by the result of Tfx, so the order must stay 0 to 3 as that function returns it.
const char* const kTfxNames[] = {"KXD_GSTEX0_MODULATE", "KXD_GSTEX0_DECAL", "KXD_GSTEX0_HIGHLIGHT",
                                 "KXD_GSTEX0_HIGHLIGHT2"};

constexpr int Count(const auto& table) { return static_cast<int>(sizeof table / sizeof table[0]); }

// TFX of a texture function bit (1, 2, 4, 8).
uint32_t Tfx(uint32_t function) {
    // Modulate, no function bit and a mix of several bits all end in the default, 0.
    switch (function) {
        case KXC_PS2_TEXMAP_DECAL: return 1;
        case KXC_PS2_TEXMAP_HIGHLIGHT: return 2;
        case KXC_PS2_TEXMAP_HIGHLIGHT2: return 3;
        default: return 0;
    }
}

void OutputTexture(KXWriter* chain, const KXC_MATERIAL& m, const KXC_TEXTURE& t) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const char *t2 = "\t\t", *t3 = "\t\t\t";
    const uint32_t type = MapTypeOf(m, t);
    kxwPrintText(chain, "%s%s(\n", {"\t", "MAT_TEXDESC_EX"});
    // The mask keeps the function bits out of the stored map type; they reach the record through
    // the TEX0 words below.
    kxwPrint(chain, "!g!gi", "%s%s(\n", {t2, "TEX_MAPTYPE", type & 0x80007F00u});
    // OutputNames reports whether it printed a name. If not, a literal 0 keeps the macro argument
    // from being empty.
    if (!OutputNames(chain, type, kMapTypeNames, Count(kMapTypeNames), t3)) kxwPrintText(chain, "%s%s0", {"\t", t2});
    kxwPrintText(chain, "\n%s),\n", {t2});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {t2, "TEX_IDX", t.pictureIndex});
    kxcPrint(chain, "!g!gff", "%s%s( % #.6fF, % #.6fF ),\n", {t2, "TEX_OFFSET", t.offsetU, t.offsetV});
    kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {t2, "TEX_BLEND", t.factors[4]});
    kxwPrint(chain, "!g!g!gP0", "%s%s( %s ),\n", {t2, "TEX_TEXINFO_PTR", "NULL"});

    const Lod lod = LodOf(m, t);
    const uint32_t lcm = (type & KXC_PS2_TEXMAP_LCM1) ? 1 : 0;
    // K is signed in sixteenths, cut to 16 bits for the register's high word: -16 is stored as
    // 0xfff0 and shown as -1.0 in the float comment.
    const uint32_t k16 = static_cast<uint32_t>(lod.k) & 0xffff;
    // Low word of TEX1, with LCM in bit 0 and L in bits 19 and 20. LCM 1 and L 2 give 0x100001.
    // The text shows the separate fields, the binary the two packed words.
    const uint32_t tex1Low = lcm | (lod.l & 0x3) << 19;
    kxwPrint(chain, "!g!g!i!i!iii", "%s%s( %d, %u, 0x%04x ),", {t2, "TEX_GSTEX1", lcm, lod.l, k16, tex1Low, k16});
    if (o->floatValueComment) kxwPrintText(chain, "%s/* %f */\n", {t2, lod.k / 16.0});
    else kxwPrintText(chain, "\n");

    // RGB is chosen only when its bit is set alone. With both bits or neither, the result is RGBA.
    const uint32_t tcc = ((type & KXC_PS2_TEXMAP_TCC_RGB) && !(type & KXC_PS2_TEXMAP_TCC_RGBA)) ? 0 : 1;
    const uint32_t tfx = Tfx(type & KXC_PS2_TEXMAP_FUNCTION);
    // The binary gets a zero low word, then a high word with TCC in bit 2 and TFX from bit 3,
    // which are bits 34 and 35 of TEX0. RGBA with highlight gives 4 | 16 = 0x14.
    kxwPrint(chain, "!g!g!g!gii", "%s%s( %s, %s ),\n",
             {t2, "TEX_GSTEX0", tcc ? "KXD_GSTEX0_TCC_RGBA" : "KXD_GSTEX0_TCC_RGB", kTfxNames[tfx], 0u,
              tcc << 2 | tfx << 3});

    const Clamp c = ClampOf(t);
    // Packs the wrap modes and four 10-bit limits into one CLAMP value. The widening to 64 bits is
    // needed because minV straddles the word boundary: 0x100 shifted by 24 leaves the low word 0
    // and sets bit 0 of the high word.
    const uint64_t clamp = uint64_t(c.wrapMode & 0xf) | uint64_t(c.minU & 0x3ff) << 4 | uint64_t(c.maxU & 0x3ff) << 14 |
                           uint64_t(c.minV & 0x3ff) << 24 | uint64_t(c.maxV & 0x3ff) << 34;
    kxwPrint(chain, "!g!g!g!g!i!i!i!iii", "%s%s( %s | %s, 0x%04x, 0x%04x, 0x%04x, 0x%04x ),",
             {t2, "TEX_GSCLAMP", WrapNameU(c.wrapMode), WrapNameV(c.wrapMode), c.minU, c.maxU, c.minV, c.maxV,
              static_cast<uint32_t>(clamp), static_cast<uint32_t>(clamp >> 32)});
    if (o->floatValueComment && (IsRegion(c.wrapMode & 0x3) || IsRegion((c.wrapMode >> 2) & 0x3)))
        kxwPrintText(chain, " /* PicSize:%d*%d, CropU:%f~%f, CropV:%f~%f */",
                     {t.pictureWidth, t.pictureHeight, t.factors[0], t.factors[1], t.factors[2], t.factors[3]});
    kxwPrintText(chain, "\n");
    // The third value is marked as text only, so the binary holds just the two TA0 and TA1
    // integers.
    kxwPrint(chain, "!g!gii!i", "%s%s( % 4d, % 4d, % 4d ),\n", {t2, "TEX_GSTEXA64", m.ps2Ta0, m.ps2Ta1, 0});
    kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {t2, "TEX_UVAREA", UvAreaOf(m, t)});
    kxwPrint(chain, "!g!gi", "%s%s( %u )\n", {t2, "TEX_RSVD", 0u});
    kxwPrintText(chain, "%s),\n", {"\t"});
}

}  // namespace

void kxcBuildMaterialShareTablesQmplus(KXCShareTablePS2* table, const KXC_MATERIAL* materials, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        table[i] = {kUndecided, kUndecided, kUndecided};
        // Untextured materials are set apart before grouping, so they own no texture map record
        // and their descriptors get a NULL pointer.
        if (materials[i].textures.count == 0) table[i].texMap = kNoTexMap;
    }
    Group(table, &KXCShareTablePS2::color, materials, count, SameColour);
    Group(table, &KXCShareTablePS2::logic, materials, count, SameLogic);
    Group(table, &KXCShareTablePS2::texMap, materials, count, SameTexMap);
}

void kxcOutputMaterialColorQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                                  int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].color != i) continue;
        const KXC_MATERIAL& m = materials[i];
        const Colours c = ColoursOf(m);
        const bool two = c.passes == 2;
        kxwPrintBinary(chain, "A16");
        kxcOutputArrayHead(chain, two ? "KXS_MATERIAL_COLOR_QMPLUS2" : "KXS_MATERIAL_COLOR_QMPLUS", "kxmatcol_qmplus_",
                           kxcCIdent(m.name));
        kxwPrintText(chain, "%s%s(\n", {"\t", two ? "MATCOL_QMPLUS2" : "MATCOL_QMPLUS"});
        // Specular fills the fourth float beside the diffuse colour, and alpha does the same
        // beside ambient, so each row stays four floats wide.
        kxcPrint(chain, "!g!gfff!gf", "%s%s( % #.6fF, % #.6fF, % #.6fF ), %s( % #.6fF ),\n",
                 {"\t\t", "MAT_DIFFUSE3", m.diffuse.r, m.diffuse.g, m.diffuse.b, "MAT_SPECULAR1", c.specular});
        kxcPrint(chain, "!g!gfff!gf", "%s%s( % #.6fF, % #.6fF, % #.6fF ), %s( % #.6fF ),\n",
                 {"\t\t", "MAT_AMBIENT3", m.ambient.r, m.ambient.g, m.ambient.b, "MAT_ALPHA", c.alpha});
        kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n",
                 {"\t\t", "MAT_EMISSIVE", 0.0, 0.0, 0.0, 0.0});
        for (int32_t p = 0; p < c.passes; ++p) {
            // One limit serves red, green and blue, and alpha has its own. A two-pass material
            // writes two such rows, which is why it uses the QMPLUS2 type.
            kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF )",
                     {"\t\t", "MAT_COLMAX", c.cmax[p], c.cmax[p], c.cmax[p], c.amax[p]});
            kxwPrintText(chain, p + 1 < c.passes ? ",\n" : "\n");
        }
        kxwPrintText(chain, "%s)\n", {"\t"});
        kxcOutputArrayEnd(chain);
    }
}

void kxcOutputMaterialLogicQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                                  int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].logic != i) continue;
        const KXC_MATERIAL& m = materials[i];
        kxcOutputArrayHead(chain, "KXS_MATERIAL_LOGIC", "kxmatlgc_", kxcCIdent(m.name));
        const int32_t passes = PassCountQmplus(m);
        for (int32_t pass = 0; pass < passes; ++pass) {
            const KXC_PS2CONTEXT& c = m.ps2Context[pass];
            uint32_t prim = 0;
            if (!(m.flags & kFlatShading)) prim |= kPrimGouraud;
            if (m.textures.count > 0) prim |= kPrimTexture;
            if (UsesAlphaBlend(m, pass)) prim |= kPrimAlphaBlend;
            // Fog can be left out for the second pass alone: the material's flag turns it off for
            // both, while FogBreaksBlend is asked only for pass 1.
            if (!(m.ps2MatFlag & KXC_PS2_MATFLAG_DISABLE_FOGGING) && !(pass == 1 && FogBreaksBlend(c))) prim |= kPrimFog;
            if (pass == 1) prim |= kPrimContext2;
            kxwPrintText(chain, "%s%s(\n", {"\t", "MATLOGIC"});
            kxwPrint(chain, "!g!gi", "%s%s(\n", {"\t\t", "MAT_GSPRIMMODE", prim});
            // A context name always follows, so the separator is printed only if some flag name
            // came before it.
            if (OutputNames(chain, prim, kPrimNames, Count(kPrimNames), "\t\t\t")) kxwPrintText(chain, " |\n");
            kxwPrintText(chain, "%s%s", {"\t\t\t", pass == 1 ? "KXD_GSPRMODE_CTXT2" : "KXD_GSPRMODE_CTXT1"});
            kxwPrintText(chain, "\n%s),\n", {"\t\t"});
            OutputGsTest(chain, c);
            OutputGsAlpha(chain, c);
            kxwPrint(chain, "!g!gi", "%s%s( %d )\n", {"\t\t", "MAT_RSVD", 0});
            kxwPrintText(chain, "%s),\n", {"\t"});
        }
        kxcOutputArrayEnd(chain);
    }
}

void kxcOutputTexMapDescQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                               int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].texMap != i) continue;
        const KXC_MATERIAL& m = materials[i];
        kxwPrintBinary(chain, "A16");
        kxcOutputArrayHead(chain, "KXS_MATERIAL_TEXMAP_DESC_EX", "kxtexmapdesc_", kxcCIdent(m.name));
        // At most two textures are written, though SameTexMap compares all of them.
        for (int32_t t = 0; t < m.textures.count && t < 2; ++t) OutputTexture(chain, m, m.textures[t]);
        kxcOutputArrayEnd(chain);
    }
}

void kxcOutputMaterialDescQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                                 int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const KXC_MATERIAL& m = materials[i];
        const int32_t textures = m.textures.count;
        // The fogging bit is dropped because the logic record already expresses it through its fog
        // mode bit.
        uint32_t flag = m.ps2MatFlag & ~KXC_PS2_MATFLAG_DISABLE_FOGGING;
        if (m.flags & kSpecular) flag |= KXC_PS2_MATFLAG_SPECULAR_LIGHT;
        if (m.ps2Context[0].zwrite == 0) flag |= KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE;
        // The second context's depth write setting counts only with two or more textures;
        // otherwise its value is ignored.
        if (textures >= 2 && m.ps2Context[1].zwrite == 0) flag |= KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE_CTX2;
        if (textures == 1) flag |= KXC_PS2_MATFLAG_TEXTURE1;
        if (textures >= 2) flag |= KXC_PS2_MATFLAG_TEXTURE2;
        if (!kxcMaterialNeedsTexMatrixPS2(&m)) flag |= KXC_PS2_MATFLAG_DISABLE_TEXMATRIX;

        kxwPrintBinary(chain, "A16");
        kxcOutputArrayHead(chain, "KXS_MATERIAL_DESC", "kxmaterial_", kxcCIdent(m.name));
        kxwPrintText(chain, "%s%s(\n", {"\t", "MATERIALDESC"});
        kxwPrint(chain, "!g!gi", "%s%s(\n", {"\t\t", "MATDESC_MATFLAG", flag});
        const char* t3 = "\t\t\t";
        kxwPrintText(chain, "%s%s |\n", {t3, textures == 0   ? "KXD_MATFLAG_NOTEXTURE"
                                             : textures == 1 ? "KXD_MATFLAG_TEXTURE1"
                                                             : "KXD_MATFLAG_TEXTURE2"});
        // A texture name stands before this list and a specular name after it, both printed for
        // every material, so the separators come out right even if no flag in between is set.
        if (OutputNames(chain, flag, kDescFlagNames, Count(kDescFlagNames), t3)) kxwPrintText(chain, " |\n");
        kxwPrintText(chain, "%s%s", {t3, (flag & KXC_PS2_MATFLAG_SPECULAR_LIGHT) ? "KXD_MATFLAG_SPECULAR_LIGHT"
                                                                                : "KXD_MATFLAG_SPECULAR_OFF"});
        if (flag & KXC_PS2_MATFLAG_CALLBACK) kxwPrintText(chain, " |\n%s%s", {t3, "KXD_MATFLAG_CALLBACK"});
        kxwPrintText(chain, "\n%s),\n", {"\t\t"});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "MATDESC_USER", m.userData});
        // Names come from the owners, not from this material. If materials 0 and 2 share a colour,
        // descriptor 2 points to the colour record named after material 0, the only one of the two
        // that was written.
        const std::string colour = kxcCIdent(materials[table[i].color].name);
        const std::string logic = kxcCIdent(materials[table[i].logic].name);
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "MATDESC_MATCOL_PTR", "kxmatcol_qmplus_", colour});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "MATDESC_MATLGC_PTR", "kxmatlgc_", logic});
        // Owners are zero or above, so the negative kNoTexMap leads to the NULL branch and is not
        // used as an index.
        if (table[i].texMap >= 0) {
            const std::string texMap = kxcCIdent(materials[table[i].texMap].name);
            kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "MATDESC_TEXMAP_DESC_PTR", "kxtexmapdesc_", texMap});
        } else {
            kxwPrint(chain, "!g!gP0", "%s%s( NULL ),\n", {"\t\t", "MATDESC_TEXMAP_DESC_PTR"});
        }
        kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {"\t\t", "MATDESC_POLYAREA", m.ps2PolygonArea});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "MATDESC_RSVD", 0});
        kxwPrint(chain, "!g!gi", "%s%s( %d )\n", {"\t\t", "MATDESC_RSVD", 0});
        kxwPrintText(chain, "%s),\n", {"\t"});
        kxcOutputArrayEnd(chain);
    }
}
