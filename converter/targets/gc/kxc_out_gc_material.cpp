// GameCube materials: one record per material with its colours, pixel
// pipeline settings and texture descriptors, then the material pointer list.
#include <algorithm>
#include <cstdint>
#include <string>

#include "gc/kxc_out_gc.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"

namespace {

constexpr int32_t kMaxTextures = 8;

const KXCFlagName kMatFlagNames[] = {
    {KXC_GC_MATFLAG_VERTEX_COLOR, "KXD_MATFLAG_VERTEX_COLOR"},
    {KXC_GC_MATFLAG_DOUBLESIDE, "KXD_MATFLAG_DOUBLESIDE"},
    {KXC_GC_MATFLAG_VTXCOL_TEXEMU, "KXD_MATFLAG_VTXCOL_TEXEMU"},
    {KXC_GC_MATFLAG_DISABLE_FOGGING, "KXD_MATFLAG_DISABLE_FOGGING"},
    {KXC_GC_MATFLAG_DISABLE_LIGHTING, "KXD_MATFLAG_DISABLE_LIGHTING"},
    {KXC_GC_MATFLAG_HIDE, "KXD_MATFLAG_HIDE"},
    {KXC_GC_MATFLAG_DISABLE_ZCOMP, "KXD_MATFLAG_DISABLE_ZCOMP"},
    {KXC_GC_MATFLAG_DISABLE_ZBUF_UPDATE, "KXD_MATFLAG_DISABLE_ZBUF_UPDATE"},
    {KXC_GC_MATFLAG_ZCOMPLOC_AFTER_TEX, "KXD_MATFLAG_ZCOMPLOC_AFTER_TEX"},
};
const char* const kSpecularModeNames[] = {"KXD_MATFLAG_SPECULAR_OFF", "KXD_MATFLAG_SPECULAR_LIGHT",
                                          "KXD_MATFLAG_SPECULAR_TEV", "KXD_MATFLAG_SPECULAR_TEXTURE"};

const char* const kStageNames[] = {nullptr,
                                   "KXD_TEXMAPTYPE_STAGE_MODULATE",
                                   "KXD_TEXMAPTYPE_STAGE_DECAL",
                                   "KXD_TEXMAPTYPE_STAGE_REPLACE",
                                   "KXD_TEXMAPTYPE_STAGE_BLEND",
                                   "KXD_TEXMAPTYPE_STAGE_PASSCLR",
                                   "KXD_TEXMAPTYPE_STAGE_ALPHA_TEXTURE",
                                   "KXD_TEXMAPTYPE_STAGE_DECAL2",
                                   "KXD_TEXMAPTYPE_STAGE_BUMP",
                                   "KXD_TEXMAPTYPE_STAGE_SPECULARMAP",
                                   "KXD_TEXMAPTYPE_STAGE_SPECULARMAP2",
                                   "KXD_TEXMAPTYPE_STAGE_ADD",
                                   "KXD_TEXMAPTYPE_STAGE_SUBTRACT"};
const KXCFlagName kMapTypeNames[] = {
    {KXC_GC_TEXMAP_LIGHT, "KXD_TEXMAPTYPE_LIGHT"},
    {KXC_GC_TEXMAP_UV0, "KXD_TEXMAPTYPE_UV0"},
    {KXC_GC_TEXMAP_UV1, "KXD_TEXMAPTYPE_UV1"},
    {KXC_GC_TEXMAP_UV2, "KXD_TEXMAPTYPE_UV2"},
    {KXC_GC_TEXMAP_UV3, "KXD_TEXMAPTYPE_UV3"},
    {KXC_GC_TEXMAP_POSITION, "KXD_TEXMAPTYPE_POSITION"},
    {KXC_GC_TEXMAP_ENVIRONMENT, "KXD_TEXMAPTYPE_ENVIRONMENT"},
    {KXC_GC_TEXMAP_BUMP, "KXD_TEXMAPTYPE_BUMP"},
    {KXC_GC_TEXMAP_CLAMP_U, "KXD_TEXMAPTYPE_CLAMP_U"},
    {KXC_GC_TEXMAP_CLAMP_V, "KXD_TEXMAPTYPE_CLAMP_V"},
    {KXC_GC_TEXMAP_REPEAT_U, "KXD_TEXMAPTYPE_REPEAT_U"},
    {KXC_GC_TEXMAP_REPEAT_V, "KXD_TEXMAPTYPE_REPEAT_V"},
    {KXC_GC_TEXMAP_MIRROR_U, "KXD_TEXMAPTYPE_MIRROR_U"},
    {KXC_GC_TEXMAP_MIRROR_V, "KXD_TEXMAPTYPE_MIRROR_V"},
    {KXC_GC_TEXMAP_NO_UV_TRANSFORM, "KXD_TEXMAPTYPE_NO_UV_TRANSFORM"},
    {KXC_GC_TEXMAP_CALLBACK, "KXD_TEXMAPTYPE_CALLBACK"},
};

const char* const kBlendModeNames[] = {"KXE_BLENDMODE_NONE", "KXE_BLENDMODE_BLEND", "KXE_BLENDMODE_LOGIC",
                                       "KXE_BLENDMODE_SUBTRACT"};
const char* const kBlendFactorNames[] = {"KXE_BLENDFACTOR_ZERO",     "KXE_BLENDFACTOR_ONE",
                                         "KXE_BLENDFACTOR_SRCCOL",   "KXE_BLENDFACTOR_INVSRCCOL",
                                         "KXE_BLENDFACTOR_SRCALPHA", "KXE_BLENDFACTOR_INVSRCALPHA",
                                         "KXE_BLENDFACTOR_DSTALPHA", "KXE_BLENDFACTOR_INVDSTALPHA"};
const char* const kBlendLogicNames[] = {
    "KXE_BLENDLOGIC_CLEAR", "KXE_BLENDLOGIC_AND",   "KXE_BLENDLOGIC_REVAND", "KXE_BLENDLOGIC_COPY",
    "KXE_BLENDLOGIC_INVAND", "KXE_BLENDLOGIC_NOOP", "KXE_BLENDLOGIC_XOR",    "KXE_BLENDLOGIC_OR",
    "KXE_BLENDLOGIC_NOR",   "KXE_BLENDLOGIC_EQUIV", "KXE_BLENDLOGIC_INV",    "KXE_BLENDLOGIC_REVOR",
    "KXE_BLENDLOGIC_INVCOPY", "KXE_BLENDLOGIC_INVOR", "KXE_BLENDLOGIC_NAND", "KXE_BLENDLOGIC_SET"};
const char* const kCompareNames[] = {"KXE_COMPARE_GC_NEVER",  "KXE_COMPARE_GC_LESS",   "KXE_COMPARE_GC_LEQUAL",
                                     "KXE_COMPARE_GC_EQUAL",  "KXE_COMPARE_GC_NEQUAL", "KXE_COMPARE_GC_GEQUAL",
                                     "KXE_COMPARE_GC_GREATER", "KXE_COMPARE_GC_ALWAYS"};
const char* const kAlphaOpNames[] = {"KXE_ALPHAOP_GC_AND", "KXE_ALPHAOP_GC_OR", "KXE_ALPHAOP_GC_XOR",
                                     "KXE_ALPHAOP_GC_XNOR"};

// Suffix of the record, block and type names by texture count: "", "2" ... "8".
std::string CountSuffix(int32_t textures) { return textures <= 1 ? "" : std::to_string(textures); }

std::string RecordSuffix(int32_t textures) {
    return textures <= 0 ? "NOTEXTURE" : "TEXTURE" + CountSuffix(textures);
}

uint32_t PointerType(int32_t textures) { return (0x20000u << textures) - 1u; }

// A value without a name keeps its number, so the C text still compiles.
template <size_t N>
std::string NameOf(const char* const (&names)[N], int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(N) && names[value] ? names[value] : std::to_string(value);
}

void EnumField(KXWriter* chain, const char* macro, const std::string& name, int32_t value) {
    kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", macro, name, value});
}

int32_t Byte(int32_t value) { return std::clamp(value, 0, 255); }

void MatFlag(KXWriter* chain, uint32_t word) {
    kxwPrint(chain, "!gi", "%sMAT_FLAG(\n ", {"\t\t", word});
    for (const KXCFlagName& n : kMatFlagNames)
        if (word & n.flag) kxwPrintText(chain, "%s %s |\n", {"\t\t\t", n.name});
    kxwPrintText(chain, "%s %s ", {"\t\t\t", kSpecularModeNames[(word & KXC_GC_MATFLAG_SPECULAR_MASK) >> 24]});
    if (word & KXC_GC_MATFLAG_CALLBACK) kxwPrintText(chain, "|\n%s %s ", {"\t\t\t", "KXD_MATFLAG_CALLBACK"});
    kxwPrintText(chain, "\n%s),\n", {"\t\t"});
}

void TexDesc(KXWriter* chain, const KXC_TEXTURE& t, bool last) {
    const char *t3 = "\t\t\t", *t4 = "\t\t\t\t", *t5 = "\t\t\t\t\t";
    const uint32_t type = t.gcMapType;
    kxwPrintText(chain, "%s%s(\n", {t3, "MAT_TEXDESC"});
    kxwPrint(chain, "!g!gi", "%s%s(\n", {t4, "TEXMAP_TYPE", type});
    const std::string stage = NameOf(kStageNames, static_cast<int32_t>(type & KXC_GC_STAGE_MASK));
    kxwPrintText(chain, "%s%s", {t5, stage});
    for (const KXCFlagName& n : kMapTypeNames)
        if (type & n.flag) kxwPrintText(chain, "|\n%s%s", {t5, n.name});
    kxwPrintText(chain, "\n%s),\n", {t4});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {t4, "TEX_IDX", t.pictureIndex});
    kxcPrint(chain, "!g!gff", "%s%s( % #.6fF, % #.6fF),\n", {t4, "TEX_OFFSET", t.offsetU, t.offsetV});
    kxcPrint(chain, "!g!gf", "%s%s( % #.6fF)\n", {t4, "TEX_BLEND", t.factors[4]});
    kxwPrintText(chain, last ? "%s)\n" : "%s),\n", {t3});
}

}  // namespace

void kxcOutputGcMaterial(KXWriter* chain, const KXC_MATERIAL* m, int32_t index) {
    const char* t2 = "\t\t";
    const int32_t textures = std::clamp(m->textures.count, 0, kMaxTextures);
    if (kxcRecordOptions()->debugComment) kxwPrintText(chain, "/*\tMaterial %i */\n", {index});
    const std::string suffix = RecordSuffix(textures);
    kxcOutputArrayHead(chain, ("KXS_MATERIAL_" + suffix).c_str(), "kxmaterial_", kxcCIdent(m->name));
    const std::string block = "MATERIAL_" + suffix;
    kxwPrintText(chain, "%s%s(\n", {"\t", block});
    MatFlag(chain, m->gcMatFlag);
    const KXC_COLOR &d = m->diffuse, &a = m->ambient, &s = m->specular;
    kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n",
             {t2, "MAT_DIFFUSE", d.r, d.g, d.b, d.a});
    kxcPrint(chain, "!g!gfff", "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n", {t2, "MAT_AMBIENT", a.r, a.g, a.b});
    kxcPrint(chain, "!g!gfff", "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n", {t2, "MAT_SPECCOL", s.r, s.g, s.b});
    kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {t2, "MAT_SPECLEVEL", m->specularLevel});
    kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {t2, "MAT_SPECGLOSS", m->specularGlossiness});
    EnumField(chain, "MAT_BLENDMODE", NameOf(kBlendModeNames, m->gcBlendMode), m->gcBlendMode);
    EnumField(chain, "MAT_SRCFACTOR", NameOf(kBlendFactorNames, m->gcSrcFactor), m->gcSrcFactor);
    EnumField(chain, "MAT_DSTFACTOR", NameOf(kBlendFactorNames, m->gcDstFactor), m->gcDstFactor);
    EnumField(chain, "MAT_BLENDLOGIC", NameOf(kBlendLogicNames, m->gcBlendLogic), m->gcBlendLogic);
    EnumField(chain, "MAT_ZBUFCOMP", NameOf(kCompareNames, m->gcDepthCompare), m->gcDepthCompare);
    kxwPrint(chain, "!g!gc", "%s%s( %d ),\n", {t2, "MAT_ALPHACOMPREF0", Byte(m->blend.alphaRef)});
    kxwPrint(chain, "!g!gc", "%s%s( %d ),\n", {t2, "MAT_ALPHACOMPREF1", Byte(m->gcAlphaRef1)});
    EnumField(chain, "MAT_ALPHACOMP0", NameOf(kCompareNames, m->gcAlphaCompare0), m->gcAlphaCompare0);
    EnumField(chain, "MAT_ALPHACOMP1", NameOf(kCompareNames, m->gcAlphaCompare1), m->gcAlphaCompare1);
    EnumField(chain, "MAT_ALPHACOMPOP", NameOf(kAlphaOpNames, m->gcAlphaOp), m->gcAlphaOp);
    kxwPrint(chain, "!g!gi", textures > 0 ? "%s%s( %d ),\n" : "%s%s( %d )\n",
             {t2, "MAT_USER", static_cast<int32_t>(m->userData)});
    if (textures > 0) {
        const std::string texBlock = "MAT_TEXTURE" + CountSuffix(textures);
        kxwPrintText(chain, "%s%s(\n", {t2, texBlock});
        for (int32_t i = 0; i < textures; ++i) TexDesc(chain, m->textures[i], i == textures - 1);
        kxwPrintText(chain, "%s)\n", {t2});
    }
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

void kxcOutputGcMaterials(KXWriter* chain, const KXC_OBJECT* object) {
    const int32_t count = object->materials.count;
    if (count <= 0) return;
    for (int32_t i = 0; i < count; ++i) kxcOutputGcMaterial(chain, &object->materials[i], i);
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", kxcCIdent(object->name));
    for (int32_t i = 0; i < count; ++i) {
        const KXC_MATERIAL& m = object->materials[i];
        const int32_t textures = std::clamp(m.textures.count, 0, kMaxTextures);
        kxwPrintText(chain, "%s%s(\n", {"\t", "MATERIALPTR"});
        const std::string type = "KXD_MATTYPE_" + RecordSuffix(textures), name = kxcCIdent(m.name);
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "MAT_TYPE", type, PointerType(textures)});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "MAT_PTR", "kxmaterial_", name});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}
