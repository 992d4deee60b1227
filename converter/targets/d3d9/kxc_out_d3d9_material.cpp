// Direct3D 9 standard-shader material records of the object chunk.
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "records/kxc_out_common.h"
#include "d3d9/kxc_out_d3d9.h"
#include "kxwriter.h"

namespace {

// Writes an object's standard-shader materials as records for Direct3D 9 or the Xbox 360.
// OutputMaterials goes through the materials in order, writing colour and logic records unless an
// earlier material has equal ones, then texture maps, then the descriptor that refers to them; a
// pointer list over the descriptors closes the output. CodeRow tables translate converter codes to
// Direct3D 9 values and supply the names shown in C source. The chosen numbering is passed down to
// the field printers, which write a plain number with the name in a comment where the header's
// value for that name would differ from the stored one.
struct CodeRow {
    int32_t code;
    const char* name;
    int32_t value;
};

// The two numberings do not run in parallel, so a fixed offset would not do: DST_COLOR goes from 8
// to 9, but DST_ALPHA from 10 to 7. Codes 2 and 3 have no row and count as unknown. The
// constant-alpha rows keep their names but map to 0, as Direct3D 9 has no such blend factor.
const CodeRow kBlendFactors[] = {
    {0, "KXD_BLENDFUNC_STDSHADER_ZERO", 1},
    {1, "KXD_BLENDFUNC_STDSHADER_ONE", 2},
    {4, "KXD_BLENDFUNC_STDSHADER_SRC_COLOR", 3},
    {5, "KXD_BLENDFUNC_STDSHADER_ONE_MINUS_SRC_COLOR", 4},
    {6, "KXD_BLENDFUNC_STDSHADER_SRC_ALPHA", 5},
    {7, "KXD_BLENDFUNC_STDSHADER_ONE_MINUS_SRC_ALPHA", 6},
    {8, "KXD_BLENDFUNC_STDSHADER_DST_COLOR", 9},
    {9, "KXD_BLENDFUNC_STDSHADER_ONE_MINUS_DST_COLOR", 10},
    {10, "KXD_BLENDFUNC_STDSHADER_DST_ALPHA", 7},
    {11, "KXD_BLENDFUNC_STDSHADER_ONE_MINUS_DST_ALPHA", 8},
    {12, "KXD_BLENDFUNC_STDSHADER_CONSTANT_COLOR", 14},
    {13, "KXD_BLENDFUNC_STDSHADER_ONE_MINUS_CONSTANT_COLOR", 15},
    {14, "KXD_BLENDFUNC_STDSHADER_CONSTANT_ALPHA", 0},
    {15, "KXD_BLENDFUNC_STDSHADER_ONE_MINUS_CONSTANT_ALPHA", 0},
    {16, "KXD_BLENDFUNC_STDSHADER_SRC_ALPHA_SATURATE", 11},
};

// REVERSE_SUBTRACT is last by code but third by value (4 becomes 3), which moves MIN and MAX up to
// 4 and 5.
const CodeRow kBlendOps[] = {
    {0, "KXD_BLENDOP_STDSHADER_FUNC_ADD", 1},
    {1, "KXD_BLENDOP_STDSHADER_FUNC_SUBTRACT", 2},
    {2, "KXD_BLENDOP_STDSHADER_MIN", 4},
    {3, "KXD_BLENDOP_STDSHADER_MAX", 5},
    {4, "KXD_BLENDOP_STDSHADER_FUNC_REVERSE_SUBTRACT", 3},
};

// Every value here is the code plus one: LESS goes from 1 to 2, ALWAYS from 7 to 8.
const CodeRow kCompareFuncs[] = {
    {0, "KXD_CMPFUNC_STDSHADER_NEVER", 1},   {1, "KXD_CMPFUNC_STDSHADER_LESS", 2},
    {2, "KXD_CMPFUNC_STDSHADER_EQUAL", 3},   {3, "KXD_CMPFUNC_STDSHADER_LEQUAL", 4},
    {4, "KXD_CMPFUNC_STDSHADER_GREATER", 5}, {5, "KXD_CMPFUNC_STDSHADER_NOTEQUAL", 6},
    {6, "KXD_CMPFUNC_STDSHADER_GEQUAL", 7},  {7, "KXD_CMPFUNC_STDSHADER_ALWAYS", 8},
};

// Code and value are equal in every row, so this table serves just to find the name.
const CodeRow kLogicOps[] = {
    {0x1500, "KXD_LOGICOP_STDSHADER_CLEAR", 0x1500},         {0x1501, "KXD_LOGICOP_STDSHADER_AND", 0x1501},
    {0x1502, "KXD_LOGICOP_STDSHADER_AND_REVERSE", 0x1502},   {0x1503, "KXD_LOGICOP_STDSHADER_COPY", 0x1503},
    {0x1504, "KXD_LOGICOP_STDSHADER_AND_INVERTED", 0x1504},  {0x1505, "KXD_LOGICOP_STDSHADER_NOOP", 0x1505},
    {0x1506, "KXD_LOGICOP_STDSHADER_XOR", 0x1506},           {0x1507, "KXD_LOGICOP_STDSHADER_OR", 0x1507},
    {0x1508, "KXD_LOGICOP_STDSHADER_NOR", 0x1508},           {0x1509, "KXD_LOGICOP_STDSHADER_EQUIV", 0x1509},
    {0x150A, "KXD_LOGICOP_STDSHADER_INVERT", 0x150A},        {0x150B, "KXD_LOGICOP_STDSHADER_OR_REVERSE", 0x150B},
    {0x150C, "KXD_LOGICOP_STDSHADER_COPY_INVERTED", 0x150C}, {0x150D, "KXD_LOGICOP_STDSHADER_OR_INVERTED", 0x150D},
    {0x150E, "KXD_LOGICOP_STDSHADER_NAND", 0x150E},          {0x150F, "KXD_LOGICOP_STDSHADER_SET", 0x150F},
};

// Rows without a name still matter: code 3 is written as the bare number 5, because
// PrintValueField falls back to digits when the name is null. Codes 4 and 5 give 0, the same
// result as a code with no row.
const CodeRow kWrapModes[] = {
    {0, "KXD_WRAPMODE_STDSHADER_REPEAT", 1}, {1, "KXD_WRAPMODE_STDSHADER_MIRRORED_REPEAT", 2},
    {2, "KXD_WRAPMODE_STDSHADER_CLAMP", 3},  {3, nullptr, 5},
    {4, nullptr, 0},                         {5, nullptr, 0},
    {6, "KXD_WRAPMODE_STDSHADER_CLAMP_TO_BORDER", 4},
};

// Returns a pointer into the static table, or null when the code has no row. PrintEnumField needs
// that difference, since a listed code may itself have the value 0.
template <size_t N>
const CodeRow* Find(const CodeRow (&table)[N], int32_t code) {
    for (const CodeRow& r : table)
        if (r.code == code) return &r;
    return nullptr;
}

// Folds "no row" and "row with value 0" into the same 0, so callers cannot tell them apart.
template <size_t N>
int32_t Map(const CodeRow (&table)[N], int32_t code) {
    const CodeRow* r = Find(table, code);
    return r ? r->value : 0;
}

// A 16-bit field "\t\t<macro>( <value> )<end>". The format header gives the
// names their Direct3D 9 values, so a value in another numbering is written
// as a number with the name in a comment: the C source then compiles to the
// binary's value.
void PrintValueField(KXWriter* chain, const char* macro, const char* name, int32_t value, bool headerValue,
                     const char* end) {
    // The argument order follows the format letters. In the first form the text shows the name and
    // the trailing number is the value behind it; in the second the number is printed and so comes
    // before the name.
    if (name && headerValue) kxwPrint(chain, "!g!gs", "\t\t%s( %s )", {macro, name, value});
    else if (name) kxwPrint(chain, "!gs!g", "\t\t%s( %d /* %s */ )", {macro, value, name});
    else kxwPrint(chain, "!gs", "\t\t%s( %d )", {macro, value});
    // The caller supplies the ending because the last field of a macro call must not have a comma
    // after it.
    kxwPrintText(chain, "%s", {end});
}

// A 16-bit enumerated field named by its converter code: in the binary data
// the Direct3D 9 value, or on the Xbox 360 the code itself (its loader maps
// the standard-shader numbering to Direct3D 9). A code without a name shows
// the value.
template <size_t N>
void PrintEnumField(KXWriter* chain, const char* macro, const CodeRow (&table)[N], int32_t code, int32_t fallback,
                    KXCStdShaderNumbering numbering = KXCStdShaderNumbering::Direct3D9) {
    const CodeRow* r = Find(table, code);
    const bool direct3d = numbering == KXCStdShaderNumbering::Direct3D9;
    // The fallback counts only for Direct3D 9 numbering with no matching row; the Xbox 360 path
    // passes even an unknown code through. Compare code 4 (GREATER) is stored as 5 for Direct3D 9
    // and as 4 for the Xbox 360.
    const int32_t value = !direct3d ? code : r ? r->value : fallback;
    // For Direct3D 9 the name can stand alone, as it compiles to the stored value. With Xbox 360
    // numbering that holds only if code and value happen to agree; GREATER is therefore printed as
    // 4 with its name in a comment. Without a row the name is null and the last flag has no
    // effect.
    PrintValueField(chain, macro, r ? r->name : nullptr, value, direct3d || (r && value == r->value), ",\n");
}

const KXCFlagName kLogicFlags[] = {
    {0x1, "KXD_MATLOGICFLAG_STDSHADER_ENABLE_BLEND"},
    {0x2, "KXD_MATLOGICFLAG_STDSHADER_BLEND_FUNC_SEPARATE"},
    {0x4, "KXD_MATLOGICFLAG_STDSHADER_ENABLE_LOGIC_OP"},
    {0x8, "KXD_MATLOGICFLAG_STDSHADER_ENABLE_ALPHA_TEST"},
    {0x10, "KXD_MATLOGICFLAG_STDSHADER_ENABLE_DEPTH_TEST"},
};

const KXCFlagName kMaterialFlags[] = {
    {0x1, "KXD_MATFLAG_STDSHADER_DOUBLESIDE"},
    {0x2, "KXD_MATFLAG_STDSHADER_DISABLE_LIGHTING"},
    {0x4, "KXD_MATFLAG_STDSHADER_DISABLE_FOGGING"},
    {0x8, "KXD_MATFLAG_STDSHADER_TWOSIDED_LIGHTING"},
    {0x10, "KXD_MATFLAG_STDSHADER_TWOSIDED_MATERIAL"},
    {0x100, "KXD_MATFLAG_STDSHADER_DISABLE_DEPTH_WRITING"},
    {0x200, "KXD_MATFLAG_STDSHADER_DISABLE_COLOR_R_WRITING"},
    {0x400, "KXD_MATFLAG_STDSHADER_DISABLE_COLOR_G_WRITING"},
    {0x800, "KXD_MATFLAG_STDSHADER_DISABLE_COLOR_B_WRITING"},
    {0x1000, "KXD_MATFLAG_STDSHADER_DISABLE_COLOR_A_WRITING"},
};

// Texture type bits by map kind 0..19.
const uint32_t kMapKindBits[20] = {0x1,  0x2,  0x4,  0x80,  0x100,  0x8,    0x200,  0x400,  0x800,  0x10,
                                   0x20, 0x40, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000};

// The first twenty rows follow the order of kMapKindBits, which is by map kind and not by bit. The
// top four bits are no map kinds; kxcOutputMaterialTexMaps adds three of them to a slot's word
// according to its offset, scale and flags.
const KXCFlagName kTextureTypes[] = {
    {0x1, "KXD_TEXTURETYPE_STDSHADER_NORMAL_MAP"},
    {0x2, "KXD_TEXTURETYPE_STDSHADER_BASE_MAP"},
    {0x4, "KXD_TEXTURETYPE_STDSHADER_DECAL_MAP"},
    {0x80, "KXD_TEXTURETYPE_STDSHADER_DECAL2_MAP"},
    {0x100, "KXD_TEXTURETYPE_STDSHADER_DECAL3_MAP"},
    {0x8, "KXD_TEXTURETYPE_STDSHADER_SPECULAR_MAP"},
    {0x200, "KXD_TEXTURETYPE_STDSHADER_SHININESS_MAP"},
    {0x400, "KXD_TEXTURETYPE_STDSHADER_DUALPARABOLOID_MAP"},
    {0x800, "KXD_TEXTURETYPE_STDSHADER_ENVMASK_MAP"},
    {0x10, "KXD_TEXTURETYPE_STDSHADER_MODULATE_MAP"},
    {0x20, "KXD_TEXTURETYPE_STDSHADER_ADD_MAP"},
    {0x40, "KXD_TEXTURETYPE_STDSHADER_OPACITY_MAP"},
    {0x1000, "KXD_TEXTURETYPE_STDSHADER_USER1_MAP"},
    {0x2000, "KXD_TEXTURETYPE_STDSHADER_USER2_MAP"},
    {0x4000, "KXD_TEXTURETYPE_STDSHADER_USER3_MAP"},
    {0x8000, "KXD_TEXTURETYPE_STDSHADER_USER4_MAP"},
    {0x10000, "KXD_TEXTURETYPE_STDSHADER_USER5_MAP"},
    {0x20000, "KXD_TEXTURETYPE_STDSHADER_USER6_MAP"},
    {0x40000, "KXD_TEXTURETYPE_STDSHADER_USER7_MAP"},
    {0x80000, "KXD_TEXTURETYPE_STDSHADER_USER8_MAP"},
    {0x10000000, "KXD_TEXTURETYPE_STDSHADER_NORMAL_MAP_AXLY"},
    {0x20000000, "KXD_TEXTURETYPE_STDSHADER_UV_SCALE"},
    {0x40000000, "KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM"},
    {0x80000000, "KXD_TEXTURETYPE_STDSHADER_CALLBACK"},
};

// Taking the table by reference keeps its array type, so std::size sees the real length; a pointer
// would not compile.
constexpr int Count(const auto& table) { return static_cast<int>(std::size(table)); }

// A flag word spanning several lines: "\t\t%s(\n", the names at three tabs, "\t\t),\n".
void PrintFlagField(KXWriter* chain, const char* macro, uint32_t word, const KXCFlagName* table, int count) {
    kxwPrintText(chain, "%s%s(\n", {"\t\t", macro});
    kxcOutputFlags(chain, word, table, count, "\t\t\t");
    kxwPrintText(chain, "%s),\n", {"\t\t"});
}

void PrintColor4(KXWriter* chain, const char* macro, const KXC_COLOR& c) {
    kxcPrint(chain, "!gffff", "\t\t%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n", {macro, c.r, c.g, c.b, c.a});
}

// Kinds outside 0..19 give 0, which the caller treats as unsupported. Kind 3 gives 0x80 and kind 5
// gives 0x8, so the bit cannot be had by shifting 1 by the kind.
uint32_t MapKindBit(int32_t kind) { return kind >= 0 && kind < 20 ? kMapKindBits[kind] : 0; }

// Slot 2 of material "wood" with prefix "kxmatlodparam_" gives "kxmatlodparam_2_wood". The record
// and the pointer to it build the label separately and must pass the same arguments.
std::string SlotLabel(const char* prefix, int32_t slot, const std::string& material) {
    return prefix + std::to_string(slot) + "_" + material;
}

// Turns glossiness into an exponent, 2^(10g + 2): 0 gives 4, 0.5 gives 128 and 1 gives 4096. The
// input is not clamped, so values outside 0..1 continue the same curve.
float Shininess(const KXC_MATERIAL* m) {
    return static_cast<float>(std::pow(2.0, static_cast<double>(m->specularGlossiness) * 10.0 + 2.0));
}

}  // namespace

int32_t kxcMapWrapMode(int32_t code) { return Map(kWrapModes, code); }

// Takes the min or mag part of a filter code: 1 is nearest, 2 is linear, and 0 marks a code
// outside 0..5.
int32_t kxcMapTexFilter(int32_t code) {
    static const int32_t kFilter[6] = {1, 2, 1, 1, 2, 2};
    return code >= 0 && code < 6 ? kFilter[code] : 0;
}

// Takes the mipmap part of the same code that kxcMapTexFilter reads. Code 3 gives nearest there
// and linear (2) here; codes 0 and 1 use no mipmaps and give 0.
int32_t kxcMapMipFilter(int32_t code) {
    static const int32_t kMip[6] = {0, 0, 1, 2, 1, 2};
    return code >= 0 && code < 6 ? kMip[code] : 0;
}

// The input is a Direct3D 9 filter, not a converter code, so kxcMapTexFilter or kxcMapMipFilter
// has to run first. Linear goes from 2 to 1 and none from 0 to 2. An input outside 0..3 gives 0,
// which is point filtering in this numbering.
int32_t kxcMapX360TexFilter(int32_t direct3d) {
    // Xbox 360 filters: point 0, linear 1, none 2, anisotropic 4.
    static const int32_t kX360[4] = {2, 0, 1, 4};
    return direct3d >= 0 && direct3d < 4 ? kX360[direct3d] : 0;
}

int32_t kxcMapBlendFactor(int32_t code) { return Map(kBlendFactors, code); }
int32_t kxcMapBlendOp(int32_t code) { return Map(kBlendOps, code); }
int32_t kxcMapCompareFunc(int32_t code) { return Map(kCompareFuncs, code); }

// Gives 0 for equal and 1 for different, with no ordering, so it cannot serve as a sort
// comparison. Floats are compared exactly; a NaN component makes two materials differ, which
// merely costs an extra record.
int kxcCompareMaterialColor(const KXC_MATERIAL* a, const KXC_MATERIAL* b) {
    auto same = [](const KXC_COLOR& x, const KXC_COLOR& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    // Covers the inputs of kxcOutputMaterialColor apart from the name. A field added to that
    // record must be added here too, or materials that differ in it would share one record.
    const bool equal = same(a->ambient, b->ambient) && same(a->diffuse, b->diffuse) &&
                       same(a->specular, b->specular) && same(a->emission, b->emission) &&
                       a->specularLevel == b->specularLevel && a->specularGlossiness == b->specularGlossiness;
    return equal ? 0 : 1;
}

int kxcCompareMaterialLogic(const KXC_MATERIAL* a, const KXC_MATERIAL* b) {
    const KXC_BLENDSTATE& x = a->blend;
    const KXC_BLENDSTATE& y = b->blend;
    // Besides the fields that kxcOutputMaterialLogic writes, this compares userProfile and
    // uvNumberFormat. Materials that differ only in those get separate logic records with the same
    // contents.
    const bool equal = x.enable == y.enable && x.srcRgb == y.srcRgb && x.dstRgb == y.dstRgb &&
                       x.srcAlpha == y.srcAlpha && x.dstAlpha == y.dstAlpha && x.constColor == y.constColor &&
                       x.equation == y.equation && x.logicOp == y.logicOp && x.alphaFunc == y.alphaFunc &&
                       x.depthFunc == y.depthFunc && x.alphaRef == y.alphaRef && a->userProfile == b->userProfile &&
                       a->uvNumberFormat == b->uvNumberFormat;
    return equal ? 0 : 1;
}

void kxcOutputMaterialColor(KXWriter* chain, const KXC_MATERIAL* m) {
    const std::string name = kxcCIdent(m->name);
    kxcOutputArrayHead(chain, "KXS_MATERIAL_STDSHADER_COLOR", "kxmatcolor_", name);
    kxwPrintText(chain, "\t%s(\n", {"MAT_STD_COLOR"});
    kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n",
             {"MAT_STD_COLFLAG", "KXD_MATCOLFLAG_STDSHADER_SPECULAR_INTENSITY", 2});
    PrintColor4(chain, "MAT_STD_AMBIENT", m->ambient);
    PrintColor4(chain, "MAT_STD_DIFFUSE", m->diffuse);
    PrintColor4(chain, "MAT_STD_SPECULAR", m->specular);
    PrintColor4(chain, "MAT_STD_EMISSION", m->emission);
    // The record holds the exponent worked out by Shininess, not the material's glossiness.
    kxcPrint(chain, "!gf", "\t\t%s( % #.6fF ),\n", {"MAT_STD_SHININESS", Shininess(m)});
    kxcPrint(chain, "!gf", "\t\t%s( % #.6fF )\n", {"MAT_STD_SPECINTEN", m->specularLevel});
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

void kxcOutputMaterialLogic(KXWriter* chain, const KXC_MATERIAL* m, KXCStdShaderNumbering numbering) {
    const std::string name = kxcCIdent(m->name);
    const KXC_BLENDSTATE& b = m->blend;
    kxcOutputArrayHead(chain, "KXS_MATERIAL_STDSHADER_LOGIC", "kxmatlogic_", name);
    kxwPrintText(chain, "\t%s(\n", {"MAT_STD_LOGIC"});
    PrintFlagField(chain, "MAT_STD_LOGFLAG", b.enable, kLogicFlags, Count(kLogicFlags));
    PrintEnumField(chain, "MAT_STD_SRC_FACTOR_RGB", kBlendFactors, b.srcRgb, 0, numbering);
    PrintEnumField(chain, "MAT_STD_DST_FACTOR_RGB", kBlendFactors, b.dstRgb, 0, numbering);
    PrintEnumField(chain, "MAT_STD_SRC_FACTOR_ALPHA", kBlendFactors, b.srcAlpha, 0, numbering);
    PrintEnumField(chain, "MAT_STD_DST_FACTOR_ALPHA", kBlendFactors, b.dstAlpha, 0, numbering);
    kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"MAT_STD_BLENDCOL", b.constColor});
    PrintEnumField(chain, "MAT_STD_BLENDOP", kBlendOps, b.equation, 0, numbering);
    // The logic operation keeps the converter's code.
    PrintEnumField(chain, "MAT_STD_LOGICOP", kLogicOps, b.logicOp, b.logicOp);
    PrintEnumField(chain, "MAT_STD_ALPHAFUNC", kCompareFuncs, b.alphaFunc, 0, numbering);
    PrintEnumField(chain, "MAT_STD_DEPTHFUNC", kCompareFuncs, b.depthFunc, 0, numbering);
    // The cast makes the argument match the unsigned hex format; a reference of -1 would show as
    // 0xffffffff.
    kxwPrint(chain, "!gi", "\t\t%s( 0x%08x )\n", {"MAT_STD_ALPHAREF", static_cast<uint32_t>(b.alphaRef)});
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

// Writes the optional filter and LOD records of the slots, then the descriptor array that points
// to them. The result is the OR of the map kind bits, which OutputMaterials stores in the material
// descriptor. With no slots the array would be empty, so the caller makes this call only when the
// material has textures.
uint32_t kxcOutputMaterialTexMaps(KXWriter* chain, const KXC_MATERIAL* m, KXCStdShaderNumbering numbering) {
    const std::string name = kxcCIdent(m->name);
    const int32_t slots = m->textures.count;
    uint32_t types = 0;
    bool warned = false;
    for (int32_t i = 0; i < slots; ++i) {
        const uint32_t bit = MapKindBit(m->textures.items[i].mapKind);
        // One warning per material is enough, however many slots have an unknown kind. Such a slot
        // adds no bit to the result but still gets its descriptor, so the array length stays equal
        // to textures.count.
        if (!bit && !warned) {
            kxcWarning("No support texture-type in material \"%s\".\n", m->name.c_str());
            warned = true;
        }
        types |= bit;
    }

    static const char* const kFilterNames[3] = {"KXD_TEXFILTER_STDSHADER_NONE", "KXD_TEXFILTER_STDSHADER_NEAREST",
                                                "KXD_TEXFILTER_STDSHADER_LINEAR"};
    // `value` is the Direct3D 9 filter, whose name the C source shows.
    auto filterField = [&](const char* macro, int32_t value, bool allowNone, const char* end) {
        // Value 3 is tested first because kFilterNames has just the entries 0 to 2. A value of 0
        // gets the name NONE for the mip filter only; for min and mag it means an unknown code and
        // is shown as a number.
        const char* valueName = value == 3 ? "KXD_TEXFILTER_STDSHADER_ANISOTROPIC"
                                : (value == 1 || value == 2 || (value == 0 && allowNone)) ? kFilterNames[value]
                                                                                          : nullptr;
        const int32_t stored = numbering == KXCStdShaderNumbering::Xbox360 ? kxcMapX360TexFilter(value) : value;
        // The header name is used only if translation left the value alone. On the Xbox 360 linear
        // is stored as 1 where the header says 2, so the number is printed with the name in a
        // comment.
        PrintValueField(chain, macro, valueName, stored, stored == value, end);
    };

    // This pass writes the records that slots point to, ahead of the descriptor array, so their
    // names are already declared when the C source uses them.
    for (int32_t i = 0; i < slots; ++i) {
        const KXC_TEXTURE& t = m->textures.items[i];
        if (t.filterMode) {
            const std::string label = SlotLabel("kxmatfiltermode_", i, name);
            // An anisotropy of exactly 1 does not count. Above 1, both the min and mag filters
            // become anisotropic (3) whatever their codes say, while the mip filter still follows
            // the min code.
            const bool aniso = t.anisotropy > 1.0f;
            kxwPrint(chain, "!gT1", "%s %s[] =\n", {"KXS_TEXTURE_FILTERMODE_STDSHADER", label});
            kxwPrintText(chain, "{\n\t%s(\n", {"TEX_FILTER_MODE"});
            filterField("TEX_MIN_FILTER", aniso ? 3 : kxcMapTexFilter(t.minFilter), false, ",\n");
            filterField("TEX_MAG_FILTER", aniso ? 3 : kxcMapTexFilter(t.magFilter), false, ",\n");
            filterField("TEX_MIP_FILTER", kxcMapMipFilter(t.minFilter), true, ",\n");
            // Converting a float that does not fit the integer type is undefined in C++, so the
            // range is tested first. The bound of 65536 also keeps the result within the 16-bit
            // field. 2.9 becomes 2; negative, too large and NaN inputs become 0.
            const uint32_t anisotropy = t.anisotropy >= 0.0f && t.anisotropy < 65536.0f ? uint32_t(t.anisotropy) : 0;
            kxwPrint(chain, "!gs", "\t\t%s( %u )\n", {"TEX_ANISOTROPY", anisotropy});
            kxwPrintText(chain, "\t),\n");
            kxcOutputArrayEnd(chain);
        }
        // mipmapBias acts as a switch for the record; the bias that gets written is lodBias.
        if (t.mipmapBias) {
            const std::string label = SlotLabel("kxmatlodparam_", i, name);
            kxwPrint(chain, "!gT1", "%s %s[] =\n", {"KXS_TEXTURE_LOD_PARAM_STDSHADER", label});
            kxwPrintText(chain, "{\n\t%s(\n", {"TEX_LOD_PARAM"});
            // The comma keeps the two fields apart in C source.
            kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TEX_MAX_LEVEL", t.mipmapBaseLevel});
            kxcPrint(chain, "!g!gf", "%s%s( % #.6fF )\n", {"\t\t", "TEX_LOD_BIAS", t.lodBias});
            kxwPrintText(chain, "\t),\n");
            kxcOutputArrayEnd(chain);
        }
    }

    kxcOutputArrayHead(chain, "KXS_MATERIAL_STDSHADER_TEXMAP_DESC", "kxmattexmap_", name);
    for (int32_t i = 0; i < slots; ++i) {
        const KXC_TEXTURE& t = m->textures.items[i];
        // Starts from the map kind bit and adds per-slot flags. A base map (kind 1) with scale 1
        // and no offset becomes 0x2 | 0x20000000 | 0x40000000 = 0x60000002. These flags stay in
        // the slot's word and do not enter the returned types.
        uint32_t mapType = MapKindBit(t.mapKind);
        if (t.scaleU != 0.0f || t.scaleV != 0.0f) mapType |= 0x20000000;
        if (t.offsetU == 0.0f && t.offsetV == 0.0f) mapType |= 0x40000000;
        if (t.flags & 0x200000) mapType |= 0x10000000;
        kxwPrintText(chain, "\t%s(\n", {"TEX_STD_DESC"});
        PrintFlagField(chain, "TEX_STD_MAPTYPE", mapType, kTextureTypes, Count(kTextureTypes));
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"TEX_STD_INDEX", t.pictureIndex});
        // Flag 0x100 replaces the UV set by a generated coordinate type, and 0x400000 then picks
        // between the two kinds: -1 without it, -3 with it. Without 0x100 the second flag has no
        // effect here.
        if ((t.flags & 0x100) && !(t.flags & 0x400000)) {
            kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {"TEX_STD_TEXCOORD", "KXE_TEXCOORDTYPE_STDSHADER_SPHERE_MAP", -1});
        } else if ((t.flags & 0x100) && (t.flags & 0x400000)) {
            kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n",
                     {"TEX_STD_TEXCOORD", "KXE_TEXCOORDTYPE_STDSHADER_DUALPARABOLOID_MAP", -3});
        } else if (t.uvSetId >= 0 && t.uvSetId <= 7) {
            // The digit completes the header name, so set 3 reads as TEXCOORD3 and is stored as 3.
            // Sets outside 0..7 take the last branch and are written as plain numbers.
            kxwPrint(chain, "!g!gi", "\t\t%s( %s%1d ),\n",
                     {"TEX_STD_TEXCOORD", "KXE_TEXCOORDTYPE_STDSHADER_TEXCOORD", t.uvSetId});
        } else {
            kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"TEX_STD_TEXCOORD", t.uvSetId});
        }
        kxcPrint(chain, "!gf", "\t\t%s( % #.6fF ),\n", {"TEX_STD_BLEND", t.factors[4]});
        kxcPrint(chain, "!gff", "\t\t%s( % #.6fF, % #.6fF ),\n", {"TEX_STD_OFFSET", t.offsetU, t.offsetV});
        kxcPrint(chain, "!gff", "\t\t%s( % #.6fF, % #.6fF ),\n", {"TEX_STD_SCALE", t.scaleU, t.scaleV});
        PrintEnumField(chain, "TEX_STD_WRAP_S", kWrapModes, t.wrapU, 0, numbering);
        PrintEnumField(chain, "TEX_STD_WRAP_T", kWrapModes, t.wrapV, 0, numbering);
        // Five zeros for one field: the first four are the components shown in the text, the fifth
        // is the single 32-bit word for the binary data.
        kxwPrint(chain, "!g!i!i!i!ii", "\t\t%s( 0x%02x, 0x%02x, 0x%02x, 0x%02x ),\n",
                 {"TEX_STD_BORDER_COLOR", 0, 0, 0, 0, 0});
        // Must repeat the condition and label of the first pass, or the pointer would name a
        // record that was not written. The LOD pointer below works the same way.
        if (t.filterMode) {
            const std::string label = SlotLabel("kxmatfiltermode_", i, name);
            kxwPrint(chain, "!gP1", "\t\t%s( %s ),\n", {"TEX_STD_P_FILTER_MODE", label});
        } else {
            kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"TEX_STD_P_FILTER_MODE"});
        }
        if (t.mipmapBias) {
            const std::string label = SlotLabel("kxmatlodparam_", i, name);
            kxwPrint(chain, "!gP1", "\t\t%s( %s ),\n", {"TEX_STD_P_LOD_PARAM", label});
        } else {
            kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"TEX_STD_P_LOD_PARAM"});
        }
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"TEX_STD_P_TEX_INFO"});
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"TEX_STD_RESERVED2", 0});
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"TEX_STD_RESERVED1", 0});
        kxwPrint(chain, "!gi", "\t\t%s( %d )\n", {"TEX_STD_RESERVED0", 0});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
    return types;
}

namespace {

// The numbering changes stored values and not the layout, so both targets share this function. An
// object without materials writes nothing, not even the pointer list.
void OutputMaterials(KXWriter* chain, const KXC_OBJECT* object, KXCStdShaderNumbering numbering) {
    const int32_t count = object->materials.count;
    if (count <= 0) return;
    const KXC_MATERIAL* materials = object->materials.items;
    // Identifiers are made up front because a descriptor may need the name of an earlier material
    // whose record it shares.
    std::vector<std::string> names;
    names.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) names.push_back(kxcCIdent(materials[i].name));

    for (int32_t i = 0; i < count; ++i) {
        const KXC_MATERIAL* m = &materials[i];
        // Looks for the first earlier material with equal colours; i itself means none was found.
        // If materials 0 and 2 match, 2 writes no colour record and points to that of 0. The first
        // match is sure to own a record: had it shared an even earlier one, that one would have
        // matched here first.
        int32_t color = i;
        for (int32_t j = 0; j < i; ++j) {
            if (kxcCompareMaterialColor(&materials[j], m) == 0) {
                color = j;
                break;
            }
        }
        if (color == i) kxcOutputMaterialColor(chain, m);
        // Searched apart from the colour, so a material may share its colours with one material
        // and its logic with another.
        int32_t logic = i;
        for (int32_t j = 0; j < i; ++j) {
            if (kxcCompareMaterialLogic(&materials[j], m) == 0) {
                logic = j;
                break;
            }
        }
        if (logic == i) kxcOutputMaterialLogic(chain, m, numbering);
        // Stays 0 without textures, in step with the zero count and NULL pointer written further
        // down.
        uint32_t texType = 0;
        if (m->textures.count > 0) texType = kxcOutputMaterialTexMaps(chain, m, numbering);

        // Selects the longer descriptor with one more field at its end. The pointer list below
        // repeats this test for MAT_TYPE, and the two must agree for the type to match the record
        // it points to.
        const bool profile = m->userProfile != 0;
        kxcOutputArrayHead(chain, profile ? "KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE" : "KXS_MATERIAL_STDSHADER_DESC",
                           "kxmat_", names[size_t(i)]);
        kxwPrintText(chain, "\t%s(\n", {profile ? "MAT_STD_DESC_USERPROF" : "MAT_STD_DESC"});
        if (m->renderFlags == 0) kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "MAT_STD_FLAG", 0});
        else PrintFlagField(chain, "MAT_STD_FLAG", m->renderFlags, kMaterialFlags, Count(kMaterialFlags));
        kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"MAT_STD_USER", m->userData});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"MAT_STD_P_COLOR", "kxmatcolor_", names[size_t(color)]});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"MAT_STD_P_LOGIC", "kxmatlogic_", names[size_t(logic)]});
        PrintFlagField(chain, "MAT_STD_TEXTYPE", texType, kTextureTypes, Count(kTextureTypes));
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"MAT_STD_N_TEX", m->textures.count});
        if (m->textures.count > 0) {
            // Ends without comma or newline because another field may follow; the profile branch
            // brings its own ",\n".
            kxwPrint(chain, "!gP2", "\t\t%s( %s%s )", {"MAT_STD_P_TEXDESC", "kxmattexmap_", names[size_t(i)]});
        } else {
            kxwPrint(chain, "!gP0", "\t\t%s( NULL )", {"MAT_STD_P_TEXDESC"});
        }
        if (profile) kxwPrint(chain, "!g!gi", ",\n%s%s( %u )", {"\t\t", "MAT_STD_USERPROF", m->userProfile});
        kxwPrintText(chain, "\n\t),\n");
        kxcOutputArrayEnd(chain);
    }

    // Comes after all descriptors, since it refers to them by name, and keeps the material order,
    // so entry i belongs to material i.
    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", objectName);
    for (int32_t i = 0; i < count; ++i) {
        kxwPrintText(chain, "\t%s(\n", {"MATLISTPTR"});
        if (materials[i].userProfile != 0) {
            // The text shows the two names joined by |, while the stored word is their combined
            // value. Plain materials store 0x10000000, so the profile adds 0x20000000.
            kxwPrint(chain, "!g!g!g!gi", "%s%s( %s | %s ),\n",
                     {"\t\t", "MAT_TYPE", "KXD_MATTYPE_STDSHADERDESC", "KXD_MATTYPE_USERPROFILE", 0x30000000});
        } else {
            kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {"MAT_TYPE", "KXD_MATTYPE_STDSHADERDESC", 0x10000000});
        }
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"MAT_PTR", "kxmat_", names[size_t(i)]});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}

}  // namespace

// Entry point for Direct3D 9 numbering: the enumerated fields hold the values from the tables.
void kxcOutputMaterials(KXWriter* chain, const KXC_OBJECT* object) {
    OutputMaterials(chain, object, KXCStdShaderNumbering::Direct3D9);
}

// Entry point for the Xbox 360: blend, compare and wrap fields keep the converter codes, and
// filters pass through kxcMapX360TexFilter.
void kxcOutputMaterialsX360(KXWriter* chain, const KXC_OBJECT* object) {
    OutputMaterials(chain, object, KXCStdShaderNumbering::Xbox360);
}
