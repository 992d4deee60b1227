// Board materials: the OpenGL render states taken from the material name
// attributes, and the standard-shader records of the object chunk (colour,
// logic, texture map descriptors with border, filter and LOD records).
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/kxc_out_board.h"
#include "board/kxc_out_board_internal.h"
#include "d3d9/kxc_out_d3d9.h"
#include "kxnametag.h"
#include "kxwriter.h"
#include "materials/zqc_material.h"
#include "records/kxc_out_common.h"

namespace {

// One state value with its macro name: the value goes to the binary output, the name to the text.
struct GlName {
    int32_t value;
    const char* name;
};

// Attribute value i is row i.
const GlName kBlendFactors[] = {
    {0x0, "KXD_BLENDFUNC_GL_ZERO"},
    {0x1, "KXD_BLENDFUNC_GL_ONE"},
    {0x300, "KXD_BLENDFUNC_GL_SRC_COLOR"},
    {0x301, "KXD_BLENDFUNC_GL_ONE_MINUS_SRC_COLOR"},
    {0x302, "KXD_BLENDFUNC_GL_SRC_ALPHA"},
    {0x303, "KXD_BLENDFUNC_GL_ONE_MINUS_SRC_ALPHA"},
    {0x304, "KXD_BLENDFUNC_GL_DST_ALPHA"},
    {0x305, "KXD_BLENDFUNC_GL_ONE_MINUS_DST_ALPHA"},
    {0x306, "KXD_BLENDFUNC_GL_DST_COLOR"},
    {0x307, "KXD_BLENDFUNC_GL_ONE_MINUS_DST_COLOR"},
    {0x8001, "KXD_BLENDFUNC_GL_CONSTANT_COLOR"},
    {0x8002, "KXD_BLENDFUNC_GL_ONE_MINUS_CONSTANT_COLOR"},
    {0x8003, "KXD_BLENDFUNC_GL_CONSTANT_ALPHA"},
    {0x8004, "KXD_BLENDFUNC_GL_ONE_MINUS_CONSTANT_ALPHA"},
    {0x308, "KXD_BLENDFUNC_GL_SRC_ALPHA_SATURATE"},
};
// Rows follow the attribute numbering, not the OpenGL values: attribute 0 gives 0x8007 and
// attribute 2 gives 0x8006. Sorting the table would change the meaning of material names.
const GlName kBlendOps[] = {
    {0x8007, "KXD_BLENDOP_GL_MIN"},
    {0x8008, "KXD_BLENDOP_GL_MAX"},
    {0x8006, "KXD_BLENDOP_GL_FUNC_ADD"},
    {0x800A, "KXD_BLENDOP_GL_FUNC_SUBTRACT"},
    {0x800B, "KXD_BLENDOP_GL_FUNC_REVERSE_SUBTRACT"},
};
const GlName kLogicOps[] = {
    {0x1500, "KXD_LOGICOP_GL_CLEAR"},        {0x1501, "KXD_LOGICOP_GL_AND"},
    {0x1502, "KXD_LOGICOP_GL_AND_REVERSE"},  {0x1503, "KXD_LOGICOP_GL_COPY"},
    {0x1504, "KXD_LOGICOP_GL_AND_INVERTED"}, {0x1505, "KXD_LOGICOP_GL_NOOP"},
    {0x1506, "KXD_LOGICOP_GL_XOR"},          {0x1507, "KXD_LOGICOP_GL_OR"},
    {0x1508, "KXD_LOGICOP_GL_NOR"},          {0x1509, "KXD_LOGICOP_GL_EQUIV"},
    {0x150A, "KXD_LOGICOP_GL_INVERT"},       {0x150B, "KXD_LOGICOP_GL_OR_REVERSE"},
    {0x150C, "KXD_LOGICOP_GL_COPY_INVERTED"}, {0x150D, "KXD_LOGICOP_GL_OR_INVERTED"},
    {0x150E, "KXD_LOGICOP_GL_NAND"},         {0x150F, "KXD_LOGICOP_GL_SET"},
};
const GlName kCompareFuncs[] = {
    {0x200, "KXD_CMPFUNC_GL_NEVER"},   {0x201, "KXD_CMPFUNC_GL_LESS"},     {0x202, "KXD_CMPFUNC_GL_EQUAL"},
    {0x203, "KXD_CMPFUNC_GL_LEQUAL"},  {0x204, "KXD_CMPFUNC_GL_GREATER"},  {0x205, "KXD_CMPFUNC_GL_NOTEQUAL"},
    {0x206, "KXD_CMPFUNC_GL_GEQUAL"},  {0x207, "KXD_CMPFUNC_GL_ALWAYS"},
};
// MapMaterials also reads the first three rows directly as clamp, repeat and mirrored repeat, so
// their places are fixed here and in kWrapModesPs3.
const GlName kWrapModes[] = {
    {0x2900, "KXD_WRAPMODE_GL_CLAMP"},           {0x2901, "KXD_WRAPMODE_GL_REPEAT"},
    {0x8370, "KXD_WRAPMODE_GL_MIRRORED_REPEAT"}, {0x812D, "KXD_WRAPMODE_GL_CLAMP_TO_BORDER"},
    {0x812F, "KXD_WRAPMODE_GL_CLAMP_TO_EDGE"},
};
const GlName kMagFilters[] = {{0x2600, "KXD_TEXFILTER_GL_NEAREST"}, {0x2601, "KXD_TEXFILTER_GL_LINEAR"}};
// Rows 3 and 4 stand against the numeric order: attribute 3 is 0x2702 and attribute 4 is 0x2701.
// The PlayStation 3 split in OutputTextures relies on the same numbering.
const GlName kMinFilters[] = {
    {0x2600, "KXD_TEXFILTER_GL_NEAREST"},
    {0x2601, "KXD_TEXFILTER_GL_LINEAR"},
    {0x2700, "KXD_TEXFILTER_GL_NEAREST_MIPMAP_NEAREST"},
    {0x2702, "KXD_TEXFILTER_GL_NEAREST_MIPMAP_LINEAR"},
    {0x2701, "KXD_TEXFILTER_GL_LINEAR_MIPMAP_NEAREST"},
    {0x2703, "KXD_TEXFILTER_GL_LINEAR_MIPMAP_LINEAR"},
};

constexpr uint16_t kGlClamp = 0x2900, kGlRepeat = 0x2901, kGlMirroredRepeat = 0x8370, kGlClampToBorder = 0x812D;

template <size_t N>
const char* NameOf(const GlName (&table)[N], int32_t value) {
    // Searches by value, the reverse of Lookup. A value without a row, such as the 9999 of a
    // failed lookup, gives a null name and is then printed as a number.
    for (const GlName& r : table)
        if (r.value == value) return r.name;
    return nullptr;
}

// The PlayStation 3 names the same values with "_PS3_" for "_GL_".
const char* FamilyName(const char* glName, bool ps3) {
    // Names that are absent or belong to OpenGL output pass through unchanged, so callers can hand
    // over the result of NameOf directly.
    if (!ps3 || !glName) return glName;
    // The map owns the changed names, so the returned pointers outlive the call; growing an
    // unordered_map does not move its elements. KXD_BLENDFUNC_GL_ONE, for instance, is stored once
    // as KXD_BLENDFUNC_PS3_ONE.
    static std::unordered_map<std::string, std::string> names;
    auto [it, added] = names.try_emplace(glName);
    if (added) {
        std::string n = glName;
        const size_t at = n.find("_GL_");
        if (at != std::string::npos) n.replace(at, 4, "_PS3_");
        it->second = n;
    }
    return it->second.c_str();
}

// Same row order as kWrapModes with other values, so one attribute value selects the same mode for
// both targets.
const GlName kWrapModesPs3[] = {
    {5, "KXD_WRAPMODE_PS3_CLAMP"},           {1, "KXD_WRAPMODE_PS3_REPEAT"},
    {2, "KXD_WRAPMODE_PS3_MIRRORED_REPEAT"}, {4, "KXD_WRAPMODE_PS3_CLAMP_TO_BORDER"},
    {3, "KXD_WRAPMODE_PS3_CLAMP_TO_EDGE"},
};
const GlName kMagFiltersPs3[] = {{1, "KXD_TEXFILTER_PS3_NEAREST"}, {2, "KXD_TEXFILTER_PS3_LINEAR"}};
// Used only to name values that are already final, for the minification and mip filters; unlike
// the magnification table it is not indexed by an attribute.
const GlName kFilterNamesPs3[] = {
    {0, "KXD_TEXFILTER_PS3_NONE"}, {1, "KXD_TEXFILTER_PS3_NEAREST"}, {2, "KXD_TEXFILTER_PS3_LINEAR"}};

// Attribute value to OpenGL value through the core's table lookup, which
// reports 9999 for a value outside the table.
template <size_t N>
uint16_t Lookup(const GlName (&table)[N], int32_t value, bool* failed) {
    // The range check also stops negative attributes from indexing the table.
    if (value >= 0 && value < static_cast<int32_t>(N)) return static_cast<uint16_t>(table[value].value);
    // The core's table lookup reports the value that has no row (9999).
    KXCFlagPair pairs[N];
    // The row numbers become the keys, so the value that failed the range check matches none of
    // them. The caller's flag is set and mapping goes on, which lets one run report further bad
    // values too.
    for (size_t i = 0; i < N; ++i) pairs[i] = {static_cast<int32_t>(i), table[i].value};
    *failed = true;
    return static_cast<uint16_t>(kxcConvertFlag(value, pairs, static_cast<int32_t>(N)));
}

// Reads an integer's bits as a float, so 0x3F800000 becomes 1.0. The copy through memcpy avoids
// the undefined behaviour of a pointer cast.
float FloatBits(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

const KXCFlagName kMaterialFlags[] = {
    {0x1, "KXD_MATFLAG_DOUBLESIDE"},
    {0x2, "KXD_MATFLAG_DISABLE_LIGHTING"},
    {0x4, "KXD_MATFLAG_DISABLE_FOGGING"},
    {0x8, "KXD_MATFLAG_TWOSIDED_LIGHTING"},
    {0x10, "KXD_MATFLAG_TWOSIDED_MATERIAL"},
    {0x100, "KXD_MATFLAG_DISABLE_DEPTH_WRITING"},
    {0x200, "KXD_MATFLAG_DISABLE_COLOR_R_WRITING"},
    {0x400, "KXD_MATFLAG_DISABLE_COLOR_G_WRITING"},
    {0x800, "KXD_MATFLAG_DISABLE_COLOR_B_WRITING"},
    {0x1000, "KXD_MATFLAG_DISABLE_COLOR_A_WRITING"},
    {0x80000000, "KXD_MATFLAG_CALLBACK"},
};
const KXCFlagName kLogicFlags[] = {
    {0x1, "KXD_MATLOGICFLAG_ENABLE_BLEND"},      {0x2, "KXD_MATLOGICFLAG_BLEND_FUNC_SEPARATE"},
    {0x4, "KXD_MATLOGICFLAG_ENABLE_LOGIC_OP"},   {0x8, "KXD_MATLOGICFLAG_ENABLE_ALPHA_TEST"},
    {0x10, "KXD_MATLOGICFLAG_ENABLE_DEPTH_TEST"},
};
// Indexed by a texture's mapKind. The bits are not in kind order: kind 3 is 0x80, while 0x8
// belongs to kind 5.
const uint32_t kKindBits[20] = {0x1,  0x2,  0x4,  0x80,   0x100,  0x8,     0x200,   0x400,   0x800,   0x10,
                                0x20, 0x40, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000};
// The first twenty rows name the bits of kKindBits. Of the four high bits, OutputTextures sets
// 0x10000000, 0x20000000 and 0x40000000 in the single descriptor, not in the material's combined
// type.
const KXCFlagName kTextureTypes[] = {
    {0x1, "KXD_TEXTURETYPE_NORMAL_MAP"},       {0x2, "KXD_TEXTURETYPE_BASE_MAP"},
    {0x4, "KXD_TEXTURETYPE_DECAL_MAP"},        {0x80, "KXD_TEXTURETYPE_DECAL2_MAP"},
    {0x100, "KXD_TEXTURETYPE_DECAL3_MAP"},     {0x8, "KXD_TEXTURETYPE_SPECULAR_MAP"},
    {0x200, "KXD_TEXTURETYPE_SHININESS_MAP"},  {0x400, "KXD_TEXTURETYPE_DUALPARABOLOID_MAP"},
    {0x800, "KXD_TEXTURETYPE_ENVMASK_MAP"},    {0x10, "KXD_TEXTURETYPE_MODULATE_MAP"},
    {0x20, "KXD_TEXTURETYPE_ADD_MAP"},         {0x40, "KXD_TEXTURETYPE_OPACITY_MAP"},
    {0x1000, "KXD_TEXTURETYPE_USER1_MAP"},     {0x2000, "KXD_TEXTURETYPE_USER2_MAP"},
    {0x4000, "KXD_TEXTURETYPE_USER3_MAP"},     {0x8000, "KXD_TEXTURETYPE_USER4_MAP"},
    {0x10000, "KXD_TEXTURETYPE_USER5_MAP"},    {0x20000, "KXD_TEXTURETYPE_USER6_MAP"},
    {0x40000, "KXD_TEXTURETYPE_USER7_MAP"},    {0x80000, "KXD_TEXTURETYPE_USER8_MAP"},
    {0x10000000, "KXD_TEXTURETYPE_NORMAL_MAP_AXLY"}, {0x20000000, "KXD_TEXTURETYPE_UV_SCALE"},
    {0x40000000, "KXD_TEXTURETYPE_NO_UV_TRANSFORM"}, {0x80000000, "KXD_TEXTURETYPE_CALLBACK"},
};

constexpr int Count(const auto& table) { return static_cast<int>(std::size(table)); }

// An unknown kind gives no bit, which OutputTextures takes as its sign to warn.
uint32_t KindBit(int32_t kind) { return kind >= 0 && kind < 20 ? kKindBits[kind] : 0; }

// Writes a flag word as a macro call with its names on lines of their own. The trailing comma
// means it cannot be the last field of a record.
void PrintFlagField(KXWriter* chain, const char* macro, uint32_t word, const KXCFlagName* table, int count) {
    kxwPrintText(chain, "%s%s(\n", {"\t\t", macro});
    kxcOutputFlags(chain, word, table, count, "\t\t\t");
    kxwPrintText(chain, "%s),\n", {"\t\t"});
}

// A 16-bit state with its name; the number where a value has none keeps the C source valid.
template <size_t N>
void PrintState16(KXWriter* chain, const char* macro, const GlName (&table)[N], int32_t value, const char* end,
                  bool ps3 = false) {
    // The lookup uses the table as passed and only then changes the family, so blend and compare
    // states share one table of values for both targets.
    const char* name = FamilyName(NameOf(table, value), ps3);
    if (name) kxwPrint(chain, "!g!g!gs", "%s%s( %s )", {"\t\t", macro, name, value});
    else kxwPrint(chain, "!g!gs", "%s%s( %d )", {"\t\t", macro, value});
    // The caller supplies the ending, since the last field of a record must not be followed by a
    // comma.
    kxwPrintText(chain, "%s", {end});
}

template <size_t N>
void PrintState32(KXWriter* chain, const char* macro, const GlName (&table)[N], int32_t value, bool ps3 = false) {
    // Differs from PrintState16 in the binary width of 32 bits and in always ending with a comma.
    const char* name = FamilyName(NameOf(table, value), ps3);
    if (name) kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", macro, name, value});
    else kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", macro, value});
}

// Compares every field that OutputLogic writes, as equal materials share one record. A field added
// to the record must be added here too, or a material could point to a record with another value.
bool SameLogic(const KXC_MATERIAL& a, const KXC_MATERIAL& b) {
    const KXC_BLENDSTATE &x = a.blend, &y = b.blend;
    return x.enable == y.enable && x.srcRgb == y.srcRgb && x.dstRgb == y.dstRgb && x.srcAlpha == y.srcAlpha &&
           x.dstAlpha == y.dstAlpha && x.constColor == y.constColor && x.equation == y.equation &&
           x.logicOp == y.logicOp && x.alphaFunc == y.alphaFunc && x.depthFunc == y.depthFunc &&
           x.alphaRef == y.alphaRef;
}

void OutputLogic(KXWriter* chain, const KXC_MATERIAL& m, const std::string& name, bool ps3) {
    const KXC_BLENDSTATE& b = m.blend;
    float c[4];
    // The blend colour is kept packed in one word, while the record holds four floats.
    zqcUnpackColor(b.constColor, c);
    kxcOutputArrayHead(chain, "KXS_MATERIAL_LOGIC", "kxmatlogic_", name);
    kxwPrintText(chain, "%s%s(\n", {"\t", "MAT_LOGIC"});
    PrintFlagField(chain, "MAT_LOGFLAG", b.enable, kLogicFlags, Count(kLogicFlags));
    PrintState16(chain, "MAT_SRC_FACTOR_RGB", kBlendFactors, b.srcRgb, ",\n", ps3);
    PrintState16(chain, "MAT_DST_FACTOR_RGB", kBlendFactors, b.dstRgb, ",\n", ps3);
    PrintState16(chain, "MAT_SRC_FACTOR_ALPHA", kBlendFactors, b.srcAlpha, ",\n", ps3);
    PrintState16(chain, "MAT_DST_FACTOR_ALPHA", kBlendFactors, b.dstAlpha, ",\n", ps3);
    kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n",
             {"\t\t", "MAT_BLENDCOL", c[0], c[1], c[2], c[3]});
    PrintState16(chain, "MAT_BLENDOP", kBlendOps, b.equation, ",\n", ps3);
    PrintState16(chain, "MAT_LOGICOP", kLogicOps, b.logicOp, ",\n", ps3);
    PrintState16(chain, "MAT_ALPHAFUNC", kCompareFuncs, b.alphaFunc, ",\n", ps3);
    PrintState16(chain, "MAT_DEPTHFUNC", kCompareFuncs, b.depthFunc, ",\n", ps3);
    const uint32_t ref = static_cast<uint32_t>(b.alphaRef);
    // The PlayStation 3 keeps the reference unscaled; its runtime reads a float.
    if (ps3) kxwPrint(chain, "!g!g!i", "%s%s( 0x%02x )\n", {"\t\t", "MAT_ALPHAREF", ref});
    // A reference of 128 is written as 0x80 with 128.0 in the binary here, and as 128 / 255 =
    // 0.501961 for OpenGL.
    if (ps3) kxwPrintBinary(chain, "f", {static_cast<double>(ref)});
    else kxcPrint(chain, "!g!gf", "%s%s( % #.6fF )\n", {"\t\t", "MAT_ALPHAREF", static_cast<double>(ref) / 255.0});
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

// Slot 1 of a material "skin" gives "kxmatbordercolor_1_skin". Records and the pointers to them
// both build their label here, so the two cannot drift apart.
std::string SlotLabel(const char* prefix, int32_t slot, const std::string& material) {
    return prefix + std::to_string(slot) + "_" + material;
}

// A border colour matters when either direction uses clamp or clamp to border. The test reads
// target values, so MapMaterials must have run with the same ps3 setting.
bool HasBorder(const KXC_TEXTURE& t, bool ps3) {
    auto clamps = [&](uint16_t w) { return ps3 ? (w == 5 || w == 4) : (w == kGlClamp || w == kGlClampToBorder); };
    return clamps(t.wrapU) || clamps(t.wrapV);
}

// Returns the or of the textures' kind bits.
uint32_t OutputTextures(KXWriter* chain, const KXC_MATERIAL& m, const std::string& name, bool ps3) {
    // Works in two passes over the textures: the first writes the optional border, filter and LOD
    // records, the second the descriptor array that points to them. The records must come first
    // because the C text can only refer to names already declared.
    const KXRConvertOptions* o = kxcRecordOptions();
    uint32_t types = 0;
    for (int32_t j = 0; j < m.textures.count; ++j) {
        const KXC_TEXTURE& t = m.textures.items[j];
        const uint32_t bit = KindBit(t.mapKind);
        // The texture is still written after the warning, but without a map type of its own.
        if (!bit) kxcWarning("No support texture-type in material \"%s\".\n", m.name.c_str());
        types |= bit;
        if (HasBorder(t, ps3)) {
            const std::string label = SlotLabel("kxmatbordercolor_", j, name);
            kxwPrint(chain, "!gT1", "%s %s[] =\n", {"KXS_RGBA", label});
            kxwPrintText(chain, "{\n");
            const KXC_COLOR& c = t.borderColor;
            kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF),\n",
                     {"\t", "TEX_BORDER_COLOR", c.r, c.g, c.b, c.a});
            kxcOutputArrayEnd(chain);
        }
        if (t.filterMode) {
            const std::string label = SlotLabel("kxmatfiltermode_", j, name);
            kxwPrint(chain, "!gT1", "%s %s[] =\n", {"KXS_TEXTURE_FILTERMODE", label});
            kxwPrintText(chain, "{\n%s%s(\n", {"\t", "TEX_FILTER_MODE"});
            if (ps3) {
                // Splits the attribute into a minification and a mip filter. Code 3, nearest with
                // linear between mip levels, gives 1 and 2; codes 0 and 1 use no mip filter.
                static const int32_t kMin[6] = {1, 2, 1, 1, 2, 2}, kMip[6] = {0, 0, 1, 2, 1, 2};
                // MapMaterials stores the code unchecked for this target. One outside the table
                // falls back to nearest without mip levels.
                const int32_t code = t.minFilter < 6 ? t.minFilter : -1;
                PrintState32(chain, "TEX_MAG_FILTER", kMagFiltersPs3, t.magFilter);
                PrintState32(chain, "TEX_MIN_FILTER", kFilterNamesPs3, code >= 0 ? kMin[code] : 1);
                PrintState32(chain, "TEX_MIP_FILTER", kFilterNamesPs3, code >= 0 ? kMip[code] : 0);
                // Converting a float outside the range of uint32_t is undefined, so such values,
                // and those that are not a number, become 0 first; 4.7 becomes 4.
                const double aniso = t.anisotropy >= 0 && t.anisotropy < 4294967296.0 ? std::trunc(t.anisotropy) : 0;
                // Text a whole number, binary a float of it: the runtime reads a float.
                kxwPrint(chain, "!g!g!i", "%s%s( %u )\n", {"\t\t", "TEX_ANISOTROPY", static_cast<uint32_t>(aniso)});
                kxwPrintBinary(chain, "f", {aniso});
            } else {
                PrintState16(chain, "TEX_MAG_FILTER", kMagFilters, t.magFilter, ",\n");
                PrintState16(chain, "TEX_MIN_FILTER", kMinFilters, t.minFilter, ",\n");
                kxcPrint(chain, "!g!gf", "%s%s( % #.6fF )\n", {"\t\t", "TEX_ANISOTROPY", t.anisotropy});
            }
            kxwPrintText(chain, "%s),\n", {"\t"});
            kxcOutputArrayEnd(chain);
        }
        // mipmapBias tells whether the LOD values are needed, it is not the bias itself. The
        // PlayStation 3 has no such record and carries lodBias in the descriptor below.
        if (t.mipmapBias && !ps3) {
            const std::string label = SlotLabel("kxmatlodparam_", j, name);
            kxwPrint(chain, "!gT1", "%s %s[] =\n", {"KXS_TEXTURE_LOD_PARAM", label});
            kxwPrintText(chain, "{\n%s%s(\n", {"\t", "TEX_LOD_PARAM"});
            kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TEX_BASE_LEVEL", t.mipmapBaseLevel});
            kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TEX_MAX_LEVEL", t.mipmapMaxLevel});
            kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {"\t\t", "TEX_MIN_LOD", t.minLod});
            kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {"\t\t", "TEX_MAX_LOD", t.maxLod});
            kxcPrint(chain, "!g!gf", "%s%s( % #.6fF )\n", {"\t\t", "TEX_LOD_BIAS", t.lodBias});
            kxwPrintText(chain, "%s),\n", {"\t"});
            kxcOutputArrayEnd(chain);
        }
    }

    // Vertex UVs may be stored as shorts multiplied by this factor, which the texture scale has to
    // undo. The PlayStation 3 form always stores floats, so there is nothing to undo.
    const int32_t uvFactor = ps3 ? 0 : kxcUvFactorGL(o->vtxUvFormat);
    kxcOutputArrayHead(chain, "KXS_MATERIAL_STDSHADER_TEXMAP_DESC", "kxmattexmap_", name);
    for (int32_t j = 0; j < m.textures.count; ++j) {
        const KXC_TEXTURE& t = m.textures.items[j];
        const bool env = (t.flags & 0x100) != 0;
        // Environment maps do not read the scaled vertex UVs, so their scale stays as it is. Using
        // 1 for the float format also keeps the divisions below from dividing by 0.
        const double divisor = !env && uvFactor ? uvFactor : 1;
        uint32_t mapType = KindBit(t.mapKind);
        // A factor of 256 sets the scale bit even when the texture's own scale is 1, since the
        // runtime still has to apply 1 / 256.
        if (divisor != 1 || t.scaleU != 1.0f || t.scaleV != 1.0f) mapType |= 0x20000000;
        if (t.offsetU == 0.0f && t.offsetV == 0.0f) mapType |= 0x40000000;
        if (t.flags & 0x200000) mapType |= 0x10000000;
        kxwPrintText(chain, "%s%s(\n", {"\t", "TEX_STD_DESC"});
        PrintFlagField(chain, "TEX_STD_MAPTYPE", mapType, kTextureTypes, Count(kTextureTypes));
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TEX_STD_INDEX", t.pictureIndex});
        // The coordinate source is a UV set number when not negative; the two generated kinds are
        // -3 and -1. Flag 0x400000 counts only together with the environment flag 0x100.
        if (env && (t.flags & 0x400000))
            kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "TEX_STD_TEXCOORD", "KXE_TEXCOORDTYPE_DUALPARABOLOID_MAP", -3});
        else if (env)
            kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "TEX_STD_TEXCOORD", "KXE_TEXCOORDTYPE_SPHERE_MAP", -1});
        else if (t.uvSetId >= 0 && t.uvSetId <= 9)
            kxwPrint(chain, "!g!g!gi", "%s%s( %s%1d ),\n", {"\t\t", "TEX_STD_TEXCOORD", "KXE_TEXCOORDTYPE_TEXCOORD", t.uvSetId});
        else kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TEX_STD_TEXCOORD", t.uvSetId});
        kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {"\t\t", "TEX_STD_BLEND", t.factors[4]});
        kxcPrint(chain, "!g!gff", "%s%s( % #.6fF, % #.6fF ),\n", {"\t\t", "TEX_STD_OFFSET", t.offsetU, t.offsetV});
        const double su = t.scaleU / divisor, sv = t.scaleV / divisor;
        // The binary holds the finished quotient, the text the division itself, so both describe
        // the same scale. With scaleU 2 and factor 256 the binary gets 0.0078125 and the text 2 /
        // 256.
        kxwPrintBinary(chain, "ff", {su, sv});
        if (divisor != 1)
            kxcPrintText(chain, "%s%s( ( % #.6fF / % #.6fF ), ( % #.6fF / % #.6fF ) ),\n",
                         {"\t\t", "TEX_STD_SCALE", t.scaleU, divisor, t.scaleV, divisor});
        else kxcPrintText(chain, "%s%s( % #.6fF, % #.6fF ),\n", {"\t\t", "TEX_STD_SCALE", t.scaleU, t.scaleV});
        if (ps3) {
            PrintState32(chain, "TEX_STD_WRAP_S", kWrapModesPs3, t.wrapU);
            PrintState32(chain, "TEX_STD_WRAP_T", kWrapModesPs3, t.wrapV);
        } else {
            PrintState32(chain, "TEX_STD_WRAP_S", kWrapModes, t.wrapU);
            PrintState32(chain, "TEX_STD_WRAP_T", kWrapModes, t.wrapV);
        }
        // Writes the address of a record of the first pass, or NULL. The condition passed in must
        // match the one that wrote the record, otherwise the C text names an array that does not
        // exist.
        auto pointer = [&](const char* field, bool present, const char* prefix) {
            if (present) {
                const std::string label = SlotLabel(prefix, j, name);
                kxwPrint(chain, "!g!gP1", "%s%s( %s ),\n", {"\t\t", field, label});
            } else {
                kxwPrint(chain, "!g!g!gP0", "%s%s( %s ),\n", {"\t\t", field, "NULL"});
            }
        };
        pointer("TEX_STD_P_BORDER_COLOR", HasBorder(t, ps3), "kxmatbordercolor_");
        pointer("TEX_STD_P_FILTER_MODE", t.filterMode != 0, "kxmatfiltermode_");
        if (ps3) kxcPrint(chain, "!g!gf", "%s%s( % #.6fF ),\n", {"\t\t", "TEX_STD_LOD_BIAS", t.mipmapBias ? t.lodBias : 0.0f});
        else pointer("TEX_STD_P_LOD_PARAM", t.mipmapBias != 0, "kxmatlodparam_");
        pointer("TEX_STD_P_TEX_INFO", false, "");
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TEX_STD_RESERVED1", 0});
        kxwPrint(chain, "!g!gi", "%s%s( %d )\n", {"\t\t", "TEX_STD_RESERVED0", 0});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
    return types;
}

}  // namespace

namespace {

// Turns the attributes of each material name into target values, in place. It has to run before
// OutputMaterials, which compares and prints those values. Blend, logic and compare states get
// OpenGL values on both targets; wrap and filter values differ. A failure does not stop the loop,
// it only makes the result 9999.
int MapMaterials(KXC_OBJECT* object, bool ps3) {
    bool failed = false;
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        KXMaterialNameAttr attr;
        kxDecodeMaterialNameAttr(&attr, m.name.c_str());
        const KXMaterialNameAttrMaterial& a = attr.material;
        // The core has set the flags, the logic switches, the blend colour,
        // the alpha reference and the profile; the states take OpenGL values.
        KXC_BLENDSTATE& b = m.blend;
        b.srcRgb = Lookup(kBlendFactors, a.blendSrcFactorRGB, &failed);
        b.dstRgb = Lookup(kBlendFactors, a.blendDstFactorRGB, &failed);
        b.srcAlpha = Lookup(kBlendFactors, a.blendSrcFactorA, &failed);
        b.dstAlpha = Lookup(kBlendFactors, a.blendDstFactorA, &failed);
        b.equation = Lookup(kBlendOps, a.blendEquation, &failed);
        b.logicOp = Lookup(kLogicOps, a.blendLogicOperation, &failed);
        b.alphaFunc = Lookup(kCompareFuncs, a.alphaTestMode, &failed);
        b.depthFunc = Lookup(kCompareFuncs, a.depthCompFunction, &failed);
        // Kept unscaled in the range of a byte; OutputLogic divides by 255 for OpenGL.
        b.alphaRef = a.manualAlphaRef;
        // Textures beyond the number of attribute slots keep the values they came with.
        for (int32_t j = 0; j < m.textures.count && j < KX_MATERIAL_NAME_ATTR_TEXTURES; ++j) {
            const KXMaterialNameAttrTexture& ta = attr.texture[j];
            KXC_TEXTURE& t = m.textures[j];
            // Without a filter mode no filter record is written, so the attributes are not looked
            // up and cannot fail the output.
            if (t.filterMode) {
                t.magFilter = Lookup(ps3 ? kMagFiltersPs3 : kMagFilters, ta.magFilterMode, &failed);
                // The PlayStation 3 writer splits the code into its minification and mip filters.
                t.minFilter = ps3 ? static_cast<uint16_t>(ta.minFilterMode) : Lookup(kMinFilters, ta.minFilterMode, &failed);
            }
            t.mipmapBaseLevel = ta.mipmapBaseLevel;
            t.mipmapMaxLevel = ta.mipmapMaxLevel;
            // The attributes hold these three floats as the bits of integers.
            t.minLod = FloatBits(ta.minLOD);
            t.maxLod = FloatBits(ta.maxLOD);
            t.lodBias = FloatBits(ta.lodBias);
            // Turns the field into a switch for the LOD output. For OpenGL any departure from the
            // API's defaults of levels 0 to 1000, LOD -1000 to 1000 and bias 0 turns it on; for
            // the PlayStation 3 only the bias counts.
            if (ps3) t.mipmapBias = t.lodBias != 0.0f;
            else t.mipmapBias = !(t.mipmapBaseLevel == 0 && t.mipmapMaxLevel == 1000 && t.minLod == -1000.0f &&
                                  t.maxLod == 1000.0f && t.lodBias == 0.0f);
            const GlName* wraps = ps3 ? kWrapModesPs3 : kWrapModes;
            auto wrap = [&](int32_t value, uint32_t mirror, uint32_t clamp) -> uint16_t {
                // Value 5 means that the name sets no wrap mode and the texture's own flags
                // decide, mirror before clamp and repeat if neither is set. It lies one past the
                // five rows, so it must be caught before Lookup, which would report it as an
                // error.
                if (value == 5)
                    return static_cast<uint16_t>((t.flags & mirror) ? wraps[2].value : (t.flags & clamp) ? wraps[0].value
                                                                                                        : wraps[1].value);
                return ps3 ? Lookup(kWrapModesPs3, value, &failed) : Lookup(kWrapModes, value, &failed);
            };
            // Each direction has its own flag bits. Flags 0x11 with value 5 give U mirrored
            // repeat, as mirror is tested first, and V plain repeat.
            t.wrapU = wrap(ta.wrapTypeU, 0x10, 0x1);
            t.wrapV = wrap(ta.wrapTypeV, 0x20, 0x2);
        }
    }
    return failed ? 9999 : 0;
}

void OutputMaterials(KXWriter* chain, const KXC_OBJECT* object, bool ps3) {
    const int32_t count = object->materials.count;
    // Without materials nothing is written, not even an empty pointer list.
    if (count <= 0) return;
    const KXC_MATERIAL* materials = object->materials.items;
    std::vector<std::string> names;
    names.reserve(size_t(count));
    // Names are made valid C identifiers once, since records, descriptors and the final list must
    // all spell a label alike.
    for (int32_t i = 0; i < count; ++i) names.push_back(kxcCIdent(materials[i].name));

    for (int32_t i = 0; i < count; ++i) {
        const KXC_MATERIAL& m = materials[i];
        // Start from the material's own index, which stands for "no earlier equal one". If
        // materials 0, 2 and 3 have the same logic, 2 and 3 both point to the record of 0.
        int32_t color = i, logic = i;
        for (int32_t j = 0; j < i && color == i; ++j)
            if (kxcCompareMaterialColor(&materials[j], &m) == 0) color = j;
        // The search runs from the front and stops at the first match. That one has no equal
        // before it, so its record was really written; a later match might itself only point
        // elsewhere.
        for (int32_t j = 0; j < i && logic == i; ++j)
            if (SameLogic(materials[j], m)) logic = j;
        if (color == i) kxcOutputMaterialColor(chain, &m);
        if (logic == i) OutputLogic(chain, m, names[size_t(i)], ps3);
        // Textures are never shared between materials. Without any, no descriptor array exists and
        // the pointer below is NULL.
        const uint32_t texType = m.textures.count > 0 ? OutputTextures(chain, m, names[size_t(i)], ps3) : 0;

        // A user profile adds a field at the end of the descriptor, which needs its own struct
        // type. The pointer list marks such entries so that a reader can tell the two layouts
        // apart.
        const bool profile = m.userProfile != 0;
        kxcOutputArrayHead(chain, profile ? "KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE" : "KXS_MATERIAL_STDSHADER_DESC",
                           "kxmat_", names[size_t(i)]);
        kxwPrintText(chain, "%s%s(\n", {"\t", profile ? "MAT_STD_DESC_USERPROF" : "MAT_STD_DESC"});
        const uint32_t flags = m.renderFlags;
        // A zero word has no flag names to list, so it is written as a plain 0.
        if (flags == 0) kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "MAT_STD_FLAG", 0});
        else PrintFlagField(chain, "MAT_STD_FLAG", flags, kMaterialFlags, Count(kMaterialFlags));
        kxwPrint(chain, "!g!gi", "%s%s( 0x%08x ),\n", {"\t\t", "MAT_STD_USER", m.userData});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "MAT_STD_P_COLOR", "kxmatcolor_", names[size_t(color)]});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "MAT_STD_P_LOGIC", "kxmatlogic_", names[size_t(logic)]});
        PrintFlagField(chain, "MAT_STD_TEXTYPE", texType, kTextureTypes, Count(kTextureTypes));
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "MAT_STD_N_TEX", m.textures.count});
        // No comma or line end here, because the optional profile field may follow; that field
        // brings its own leading comma.
        if (m.textures.count > 0)
            kxwPrint(chain, "!g!gP2", "%s%s( %s%s )", {"\t\t", "MAT_STD_P_TEXDESC", "kxmattexmap_", names[size_t(i)]});
        else kxwPrint(chain, "!g!g!gP0", "%s%s( %s )", {"\t\t", "MAT_STD_P_TEXDESC", "NULL"});
        if (profile) kxwPrint(chain, "!g!gi", ",\n%s%s( %u )", {"\t\t", "MAT_STD_USERPROF", m.userProfile});
        kxwPrintText(chain, "\n%s),\n", {"\t"});
        kxcOutputArrayEnd(chain);
    }

    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", objectName);
    // One entry per material in their order, so an entry's index is the material's index. The type
    // is 2, or 6 when the user profile flag is added.
    for (int32_t i = 0; i < count; ++i) {
        kxwPrintText(chain, "%s%s(\n", {"\t", "MATLISTPTR"});
        if (materials[i].userProfile != 0)
            kxwPrint(chain, "!g!g!g!gi", "%s%s( %s | %s ),\n",
                     {"\t\t", "MAT_TYPE", FamilyName("KXD_MATTYPE_GL_STDSHADERDESC", ps3),
                      FamilyName("KXD_MATTYPE_GL_USERPROFILE", ps3), 6});
        else kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n",
                      {"\t\t", "MAT_TYPE", FamilyName("KXD_MATTYPE_GL_STDSHADERDESC", ps3), 2});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "MAT_PTR", "kxmat_", names[size_t(i)]});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}

}  // namespace

// The hooks take the options only to fit the expected signature; the mapping depends on the object
// and the target alone.
int kxcMapMaterialsGL(KXC_OBJECT* object, const KXRConvertOptions*) { return MapMaterials(object, false); }
int kxcMapMaterialsPS3(KXC_OBJECT* object, const KXRConvertOptions*) { return MapMaterials(object, true); }
void kxcOutputMaterialsGL(KXWriter* chain, const KXC_OBJECT* object) { OutputMaterials(chain, object, false); }
void kxcOutputMaterialsPS3(KXWriter* chain, const KXC_OBJECT* object) { OutputMaterials(chain, object, true); }
