// Xbox material records of the object chunk: colour, logic and texture map
// records shared by materials of equal values, a descriptor per material and
// the material pointer lists of the object and of node-ex nodes.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "kxwriter.h"
#include "nodeex/kxc_nodeex.h"
#include "records/kxc_out_common.h"
#include "xbox/kxc_out_xbox.h"
#include "xbox/kxc_xbox_internal.h"

namespace {

// Writes an object's materials through one writer chain, as C source text and as binary.
// kxcOutputXbMaterials first finds, separately for colour, logic and texture maps, the earliest
// material with equal values, and emits one record per such group. The descriptors come next and
// point at those records by the name of the group's first material; the pointer list comes last
// and points at the descriptors. The name tables supply symbols for the text, while the binary
// gets the numbers. kxcOutputXbNodeMatPtrLists writes lists for single nodes that refer to the
// same descriptors, so it relies on kxcOutputXbMaterials to write them.
struct ValueName {
    uint32_t value;
    const char* name;
};

// Also decides which blend factors may be written at all: OutputLogic replaces a factor that has
// no row here, so a new factor needs a row before it can reach the output.
const ValueName kFactors[] = {
    {0, "KXE_BLENDMODE_ZERO"},           {1, "KXE_BLENDMODE_ONE"},
    {0x300, "KXE_BLENDMODE_SRCCOL"},     {0x301, "KXE_BLENDMODE_INVSRCCOL"},
    {0x302, "KXE_BLENDMODE_SRCALPHA"},   {0x303, "KXE_BLENDMODE_INVSRCALPHA"},
    {0x304, "KXE_BLENDMODE_DSTALPHA"},   {0x305, "KXE_BLENDMODE_INVDSTALPHA"},
    {0x306, "KXE_BLENDMODE_DSTCOL"},     {0x307, "KXE_BLENDMODE_INVDSTCOL"},
    {0x308, "KXE_BLENDMODE_SRCALPHASAT"}, {0x8001, "KXE_BLENDMODE_CONSTANTCOLOR"},
    {0x8002, "KXE_BLENDMODE_INVCONSTANTCOLOR"}, {0x8003, "KXE_BLENDMODE_CONSTANTALPHA"},
    {0x8004, "KXE_BLENDMODE_INVCONSTANTALPHA"},
};
const ValueName kBlendOps[] = {
    {0x8006, "KXE_BLENDOP_ADD"}, {0x800A, "KXE_BLENDOP_SUB"},       {0x800B, "KXE_BLENDOP_REVSUB"},
    {0x8007, "KXE_BLENDOP_MIN"}, {0x8008, "KXE_BLENDOP_MAX"},       {0xF006, "KXE_BLENDOP_ADDSIGNED"},
    {0xF005, "KXE_BLENDOP_REVSUBTRACTSIGNED"},
};
const ValueName kLogicOps[] = {
    {0, "KXE_LOGICOP_NONE"},          {0x1500, "KXE_LOGICOP_CLEAR"},         {0x1501, "KXE_LOGICOP_AND"},
    {0x1502, "KXE_LOGICOP_AND_REVERSE"}, {0x1503, "KXE_LOGICOP_COPY"},       {0x1504, "KXE_LOGICOP_AND_INVERTED"},
    {0x1505, "KXE_LOGICOP_NOOP"},     {0x1506, "KXE_LOGICOP_XOR"},           {0x1507, "KXE_LOGICOP_OR"},
    {0x1508, "KXE_LOGICOP_NOR"},      {0x1509, "KXE_LOGICOP_EQUIV"},         {0x150A, "KXE_LOGICOP_INVERT"},
    {0x150B, "KXE_LOGICOP_OR_REVERSE"}, {0x150C, "KXE_LOGICOP_COPY_INVERTED"}, {0x150D, "KXE_LOGICOP_OR_INVERTED"},
    {0x150E, "KXE_LOGICOP_NAND"},     {0x150F, "KXE_LOGICOP_SET"},
};
const ValueName kCompareFuncs[] = {
    {0x200, "KXE_CMPFUNC_NEVER"},   {0x201, "KXE_CMPFUNC_LESS"},     {0x202, "KXE_CMPFUNC_EQUAL"},
    {0x203, "KXE_CMPFUNC_LESSEQUAL"}, {0x204, "KXE_CMPFUNC_GREATER"}, {0x205, "KXE_CMPFUNC_NOTEQUAL"},
    {0x206, "KXE_CMPFUNC_GREATEREQUAL"}, {0x207, "KXE_CMPFUNC_ALWAYS"},
};

// Indexed by the stage number, so the order is part of the meaning. Entry 0 has no name;
// WrittenMapType keeps the stage within 1..11, so the null is not printed.
const char* const kStageNames[12] = {
    nullptr,
    "KXD_TEXMAPTYPE_STAGE_MODULATE",
    "KXD_TEXMAPTYPE_STAGE_DECAL",
    "KXD_TEXMAPTYPE_STAGE_REPLACE",
    "KXD_TEXMAPTYPE_STAGE_BLEND",
    "KXD_TEXMAPTYPE_STAGE_DECAL2",
    "KXD_TEXMAPTYPE_STAGE_LIGHT",
    "KXD_TEXMAPTYPE_STAGE_SPECULARMAP",
    "KXD_TEXMAPTYPE_STAGE_SPECULARMAP2",
    "KXD_TEXMAPTYPE_STAGE_ADD",
    "KXD_TEXMAPTYPE_STAGE_SUBTRACT",
    "KXD_TEXMAPTYPE_STAGE_NORMALMAP",
};
// Serves two purposes: WrittenMapType keeps only the flag bits listed here, and OutputTexMaps
// names them in this order. A row must not overlap KXC_XB_STAGE_MASK, or the flag would change the
// stage number that is read back from the word.
const ValueName kMapFlags[] = {
    {0x100, "KXD_TEXMAPTYPE_UV0"},          {0x200, "KXD_TEXMAPTYPE_UV1"},
    {0x400, "KXD_TEXMAPTYPE_UV2"},          {0x800, "KXD_TEXMAPTYPE_UV3"},
    {0x1000, "KXD_TEXMAPTYPE_POSITION"},    {0x2000, "KXD_TEXMAPTYPE_ENVIRONMENT"},
    {0x4000, "KXD_TEXMAPTYPE_BUMP"},        {0x10000, "KXD_TEXMAPTYPE_CLAMP_U"},
    {0x20000, "KXD_TEXMAPTYPE_CLAMP_V"},    {0x40000, "KXD_TEXMAPTYPE_REPEAT_U"},
    {0x80000, "KXD_TEXMAPTYPE_REPEAT_V"},   {0x100000, "KXD_TEXMAPTYPE_MIRROR_U"},
    {0x200000, "KXD_TEXMAPTYPE_MIRROR_V"},  {0x2000000, "KXD_TEXMAPTYPE_TEXFILTER"},
    {0x4000000, "KXD_TEXMAPTYPE_MIPMAPBIAS"}, {0x8000000, "KXD_TEXMAPTYPE_MIPMAPLEVEL"},
    {0x40000000, "KXD_TEXMAPTYPE_NO_UV_TRANSFORM"}, {0x80000000u, "KXD_TEXMAPTYPE_CALLBACK"},
};
// Indexed by the stored filter value. The length is passed to OutputFilterRow as a literal 9 (3
// for the magnification names), so a new entry needs that number changed too.
const char* const kMinFilters[9] = {
    "KXD_MIN_NEAREST",
    "KXD_MIN_LINEAR",
    "KXD_MIN_NEAREST_MIPMAP_NEAREST",
    "KXD_MIN_NEAREST_MIPMAP_LINEAR",
    "KXD_MIN_LINEAR_MIPMAP_NEAREST",
    "KXD_MIN_LINEAR_MIPMAP_LINEAR",
    "KXD_MIN_ANISOTROPIC",
    "KXD_MIN_ANISOTROPIC_MIPMAP_NEAREST",
    "KXD_MIN_ANISOTROPIC_MIPMAP_LINEAR",
};
const char* const kMagFilters[3] = {"KXD_MAG_NEAREST", "KXD_MAG_LINEAR", "KXD_MAG_ANISOTROPIC"};

// The row order is the order of the names in the MAT_FLAG text. The specular light row must stay
// in the table even for materials without that flag, because OutputDesc prints the "off" name when
// it reaches this row.
const ValueName kMatFlags[] = {
    {KXC_XB_MATFLAG_HIDE, "KXD_MATFLAG_HIDE"},
    {KXC_XB_MATFLAG_DOUBLESIDE, "KXD_MATFLAG_DOUBLESIDE"},
    {KXC_XB_MATFLAG_TWOSIDED_LIGHTING, "KXD_MATFLAG_TWOSIDED_LIGHTING"},
    {KXC_XB_MATFLAG_DISABLE_LIGHTING, "KXD_MATFLAG_DISABLE_LIGHTING"},
    {KXC_XB_MATFLAG_DISABLE_FOGGING, "KXD_MATFLAG_DISABLE_FOGGING"},
    {KXC_XB_MATFLAG_VERTEX_COLOR, "KXD_MATFLAG_VERTEX_COLOR"},
    {KXC_XB_MATFLAG_DISABLE_TEXMATRIX, "KXD_MATFLAG_DISABLE_TEXMATRIX"},
    {KXC_XB_MATFLAG_SPECULAR_LIGHT, "KXD_MATFLAG_SPECULAR_LIGHT"},
    {KXC_XB_MATFLAG_CALLBACK, "KXD_MATFLAG_CALLBACK"},
};

// Indexed by TextureLevel, which gives 0..4.
const char* const kTextureTypes[5] = {"KXD_MATTYPE_NOTEXTURE", "KXD_MATTYPE_TEXTURE", "KXD_MATTYPE_TEXTURE2",
                                      "KXD_MATTYPE_TEXTURE3", "KXD_MATTYPE_TEXTURE4"};

// The array length is deduced from the table, so rows can be added without touching a count. The
// result is null for a value without a row, and callers must test it before printing.
template <size_t N>
const char* NameOf(const ValueName (&table)[N], uint32_t value) {
    for (const ValueName& row : table)
        if (row.value == value) return row.name;
    return nullptr;
}

// An enumerated 32-bit field; a value without a name shows its number, so the
// C source still means what the binary holds.
template <size_t N>
void PrintEnumRow(KXWriter* chain, const char* field, const ValueName (&table)[N], uint32_t value,
                  const char* end = ",\n") {
    // The value is handed over in both branches, so the binary keeps the raw number whether or not
    // a name exists. With a name, the text format has no place for the number; 0x203 in a compare
    // field reads KXE_CMPFUNC_LESSEQUAL.
    if (const char* name = NameOf(table, value)) kxwPrint(chain, "!g!gi", "\t\t%s( %s )", {field, name, value});
    else kxwPrint(chain, "!gi", "\t\t%s( 0x%x )", {field, value});
    // The line end is a separate text-only call, which lets the last field of a record drop its
    // comma.
    kxwPrintText(chain, "%s", {end});
}

// Any nonzero value becomes 1 in the binary, to agree with KXE_TRUE in the text: a stored 5 is
// written as 1.
void PrintBoolRow(KXWriter* chain, const char* field, int32_t value, const char* end = ",\n") {
    kxwPrint(chain, "!g!gi", "\t\t%s( %s )", {field, value ? "KXE_TRUE" : "KXE_FALSE", value ? 1 : 0});
    kxwPrintText(chain, "%s", {end});
}

bool SameColor(const KXC_COLOR& a, const KXC_COLOR& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Must compare every field that OutputColor writes. A field missing here would let materials with
// different values share one record and take the first one's value.
bool SameColors(const KXC_MATERIAL& a, const KXC_MATERIAL& b) {
    return SameColor(a.diffuse, b.diffuse) && SameColor(a.ambient, b.ambient) && SameColor(a.specular, b.specular) &&
           a.specularGlossiness == b.specularGlossiness && SameColor(a.emission, b.emission);
}

// Covers the twelve fields that OutputLogic writes. It compares stored values, not written ones,
// so enable fields of 1 and 5 give two records although both are written as 1.
bool SameLogic(const KXC_MATERIAL& x, const KXC_MATERIAL& y) {
    const KXC_XBLOGIC& a = x.xbLogic;
    const KXC_XBLOGIC& b = y.xbLogic;
    return a.blendEnable == b.blendEnable && a.srcBlend == b.srcBlend && a.dstBlend == b.dstBlend &&
           a.blendFactor == b.blendFactor && a.blendOp == b.blendOp && a.logicOp == b.logicOp &&
           a.alphaEnable == b.alphaEnable && a.alphaFunc == b.alphaFunc && a.alphaRef == b.alphaRef &&
           a.depthEnable == b.depthEnable && a.depthFunc == b.depthFunc && a.depthWrite == b.depthWrite;
}

// Textures are compared position by position, so the same maps in another order count as
// different. Of the factors only entry 4 takes part, since it is the only one OutputTexMaps
// writes.
bool SameTexMaps(const KXC_MATERIAL& a, const KXC_MATERIAL& b) {
    if (a.textures.count != b.textures.count) return false;
    for (int32_t i = 0; i < a.textures.count; ++i) {
        const KXC_TEXTURE& x = a.textures[i];
        const KXC_TEXTURE& y = b.textures[i];
        if (x.xbMapType != y.xbMapType || x.pictureIndex != y.pictureIndex || x.offsetU != y.offsetU ||
            x.offsetV != y.offsetV || x.factors[4] != y.factors[4] || x.xbMipmapBias != y.xbMipmapBias ||
            x.xbMaxMipLevel != y.xbMaxMipLevel || x.magFilter != y.magFilter || x.minFilter != y.minFilter)
            return false;
    }
    return true;
}

// The index of the first material equal to material `i` under `same`.
template <class Same>
int32_t ClassOf(const KXC_MATERIAL* materials, int32_t i, Same same) {
    // Only earlier materials are tested, so the first of a group gets its own index, which is how
    // the caller recognises the one that must write the record. With A, B, A the results are 0, 1,
    // 0. A material with a NaN in a compared field equals no other and keeps its own record.
    for (int32_t j = 0; j < i; ++j)
        if (same(materials[j], materials[i])) return j;
    return i;
}

// Caps the level at 4 to fit the five-entry tables: six textures give level 4. The texture map
// record is not capped and has an entry for each texture.
int32_t TextureLevel(const KXC_MATERIAL& m) { return m.textures.count >= 4 ? 4 : m.textures.count; }

// One to four textures give 17 to 20, that is 16 plus the level, matching the two names joined by
// "|" in OutputMatPtrRow. No texture gives plain 0.
int32_t MaterialType(const KXC_MATERIAL& m) {
    static const int32_t kTypes[5] = {0, 17, 18, 19, 20};
    return kTypes[TextureLevel(m)];
}

// The stage names and flags the word can carry; other bits are dropped.
uint32_t WrittenMapType(uint32_t type) {
    // A stage outside 1..11 falls back to modulate, which also keeps the index into kStageNames in
    // range. For example, a word of 0x8102 with stage 2 becomes 0x102: 0x100 has a row in
    // kMapFlags and 0x8000 has none.
    uint32_t stage = type & KXC_XB_STAGE_MASK;
    if (stage < 1 || stage > 11) stage = KXC_XB_STAGE_MODULATE;
    uint32_t flags = 0;
    for (const ValueName& row : kMapFlags) flags |= type & row.value;
    return stage | flags;
}

// Adds the flag that turns texture matrices off when no texture needs one. A single texture mapped
// by position or environment, or one without the no-transform bit, is enough to keep them on. A
// material without textures passes the loop untouched and gets the flag. A flag already set in
// xbMatFlag is never removed.
uint32_t MaterialFlagWord(const KXC_MATERIAL& m) {
    bool noMatrix = true;
    for (int32_t i = 0; i < m.textures.count; ++i) {
        const uint32_t type = m.textures[i].xbMapType;
        if ((type & (KXC_XB_MAP_POSITION | KXC_XB_MAP_ENVIRONMENT)) || !(type & KXC_XB_MAP_NO_UV_TRANSFORM))
            noMatrix = false;
    }
    return m.xbMatFlag | (noMatrix ? KXC_XB_MATFLAG_DISABLE_TEXMATRIX : 0u);
}

void OutputColor(KXWriter* chain, const KXC_MATERIAL& m, const std::string& name) {
    kxcOutputArrayHead(chain, "KXS_MATERIAL_COLOR", "kxmatcolor_", name);
    kxwPrintText(chain, "\t%s(\n", {"MAT_COLOR"});
    const std::pair<const char*, const KXC_COLOR*> rows[] = {
        {"MAT_DIFFUSE", &m.diffuse}, {"MAT_AMBIENT", &m.ambient}, {"MAT_SPECULAR", &m.specular},
        {"MAT_EMISSIVE", &m.emission}};
    for (const auto& [field, c] : rows)
        kxcPrint(chain, "!gffff", "\t\t%s( %fF, %fF, %fF, %fF ),\n", {field, c->r, c->g, c->b, c->a});
    // Maps glossiness to a specular exponent on a power-of-two curve: 0 gives 4, 0.5 gives 128 and
    // 1 gives 4096.
    const float power = static_cast<float>(std::pow(2.0, 10.0 * static_cast<double>(m.specularGlossiness) + 2.0));
    kxcPrint(chain, "!gf", "\t\t%s( %fF )\n", {"MAT_POWER", power});
    kxwPrintText(chain, "\t)\n");
    // Sixteen colour floats and the power make 17 words; three zero words, absent from the text,
    // fill the binary record up to 20.
    kxwPrintBinary(chain, "iii", {0, 0, 0});
    kxcOutputArrayEnd(chain);
}

void OutputLogic(KXWriter* chain, const KXC_MATERIAL& m, const std::string& name) {
    const KXC_XBLOGIC& l = m.xbLogic;
    kxcOutputArrayHead(chain, "KXS_MATERIAL_LOGIC", "kxmatlogic_", name);
    kxwPrintText(chain, "\t%s(\n", {"MAT_LOGIC"});
    PrintBoolRow(chain, "MAT_BLENDENABLE", l.blendEnable);
    const char* src = NameOf(kFactors, l.srcBlend);
    const char* dst = NameOf(kFactors, l.dstBlend);
    // Unlike the other enumerated fields, an unnamed factor is not kept as a number: source falls
    // back to 0x302 and destination to 0x303. The same test picks both name and number, so text
    // and binary agree; a source of 0x309 is written as KXE_BLENDMODE_SRCALPHA and 0x302.
    const uint32_t srcValue = src ? l.srcBlend : 0x302, dstValue = dst ? l.dstBlend : 0x303;
    kxwPrintText(chain, "\t\t%s( %s ),\n", {"MAT_SRCBLEND", src ? src : "KXE_BLENDMODE_SRCALPHA"});
    kxwPrintText(chain, "\t\t%s( %s ),\n", {"MAT_DSTBLEND", dst ? dst : "KXE_BLENDMODE_INVSRCALPHA"});
    // Both factors go to the binary here, after their text lines and before the blend factor
    // colour, because the binary order must follow the field order of the record.
    kxwPrintBinary(chain, "ii", {srcValue, dstValue});
    kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"MAT_BLENDFACTOR", l.blendFactor});
    PrintEnumRow(chain, "MAT_BLENDOP", kBlendOps, l.blendOp);
    PrintEnumRow(chain, "MAT_LOGICOP", kLogicOps, l.logicOp);
    PrintBoolRow(chain, "MAT_ALPHAENABLE", l.alphaEnable);
    PrintEnumRow(chain, "MAT_ALPHAFUNC", kCompareFuncs, l.alphaFunc);
    kxwPrint(chain, "!gi", "\t\t%s( 0x%02x ),\n", {"MAT_ALPHAREF", l.alphaRef});
    PrintBoolRow(chain, "MAT_ZCOMPENABLE", l.depthEnable);
    PrintEnumRow(chain, "MAT_ZFUNC", kCompareFuncs, l.depthFunc);
    PrintBoolRow(chain, "MAT_ZUPDATEENABLE", l.depthWrite, "\n");
    kxwPrintText(chain, "\t)\n");
    // Twelve fields of one word each, then four zero words, make 16 words.
    kxwPrintBinary(chain, "iiii", {0, 0, 0, 0});
    kxcOutputArrayEnd(chain);
}

void OutputFilterRow(KXWriter* chain, const char* field, const char* const* names, int count, uint16_t value,
                     const char* end) {
    // The value is unsigned, so only the upper bound needs a test. It is written as 16 bits, and
    // the minification and magnification rows together fill one 32-bit word; neither can be moved
    // or dropped alone.
    if (value < count) kxwPrint(chain, "!g!gs", "\t\t%s( %s )", {field, names[value], value});
    else kxwPrint(chain, "!gs", "\t\t%s( %d )", {field, value});
    kxwPrintText(chain, "%s", {end});
}

void OutputTexMaps(KXWriter* chain, const KXC_MATERIAL& m, const std::string& name) {
    kxcOutputArrayHead(chain, "KXS_MATERIAL_TEXMAP2_DESC", "kxmattex_", name);
    for (int32_t i = 0; i < m.textures.count; ++i) {
        const KXC_TEXTURE& t = m.textures[i];
        // The cleaned word is used for the stage name, the flag names and the binary alike, so the
        // text shows exactly the bits that are stored.
        const uint32_t type = WrittenMapType(t.xbMapType);
        kxwPrintText(chain, "\t%s(\n", {"MAT_TEXDESC2"});
        kxwPrintText(chain, "\t\t%s(\n", {"TEXMAP_TYPE"});
        kxwPrintText(chain, "\t\t\t%s\n", {kStageNames[type & KXC_XB_STAGE_MASK]});
        for (const ValueName& row : kMapFlags)
            if (type & row.value) kxwPrintText(chain, "\t\t\t| %s\n", {row.name});
        kxwPrintText(chain, "\t\t),\n");
        kxwPrintBinary(chain, "i", {type});
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"TEX_IDX", t.pictureIndex});
        kxcPrint(chain, "!gff", "\t\t%s( %fF, %fF ),\n", {"TEX_OFFSET", t.offsetU, t.offsetV});
        kxcPrint(chain, "!gf", "\t\t%s( %fF ),\n", {"TEX_BLEND", t.factors[4]});
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"TEX_INFO_PTR"});
        OutputFilterRow(chain, "TEX_MINFILTER", kMinFilters, 9, t.minFilter, ",\n");
        OutputFilterRow(chain, "TEX_MAGFILTER", kMagFilters, 3, t.magFilter, ",\n");
        kxcPrint(chain, "!gf", "\t\t%s( %fF ),\n", {"TEX_MIPMAPBIAS", t.xbMipmapBias});
        kxwPrint(chain, "!gi", "\t\t%s( %d )\n", {"TEX_MAXMIPLEVEL", t.xbMaxMipLevel});
        // Entries are separated by commas, with none after the last.
        kxwPrintText(chain, i + 1 == m.textures.count ? "\t)\n" : "\t),\n");
        kxwPrintBinary(chain, "iii", {0, 0, 0});
    }
    kxcOutputArrayEnd(chain);
}

// The names passed for colour, logic and texture maps are those of the materials that wrote the
// shared records, and often differ from the descriptor's own name. A null texMaps means the
// material has no textures and gives a NULL pointer.
void OutputDesc(KXWriter* chain, const KXC_MATERIAL& m, const std::string& name, const std::string& color,
                const std::string& logic, const std::string* texMaps) {
    kxcOutputArrayHead(chain, "KXS_MATERIAL_DESC", "kxmatdesc_", name);
    kxwPrintText(chain, "\t%s(\n", {"MAT_DESC"});
    const uint32_t word = MaterialFlagWord(m);
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "%sMAT_FLAG(\n ", {"\t\t"});
    bool first = true;
    // Puts the "|" before each name except the first, so the expression does not end in a dangling
    // operator. The specular row always prints one of its two names, so the list is never empty.
    auto flagName = [&](const char* flag) {
        kxwPrintText(chain, first ? "%s %s" : "|\n%s %s", {"\t\t\t", flag});
        first = false;
    };
    // The specular light is always named, on or off.
    for (const ValueName& row : kMatFlags) {
        if (row.value == KXC_XB_MATFLAG_SPECULAR_LIGHT)
            flagName((word & row.value) ? row.name : "KXD_MATFLAG_SPECULAR_OFF");
        else if (word & row.value)
            flagName(row.name);
    }
    kxwPrintText(chain, "\n%s),\n", {"\t\t"});
    kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"MAT_USER", m.userData});
    kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"MAT_COLOR_PTR", "kxmatcolor_", color});
    kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"MAT_LOGIC_PTR", "kxmatlogic_", logic});
    if (texMaps) kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"MAT_TEXDESC_PTR", "kxmattex_", *texMaps});
    else kxwPrint(chain, "!gP0", "\t\t%s( NULL )\n", {"MAT_TEXDESC_PTR"});
    kxwPrintText(chain, "\t)\n");
    kxwPrintBinary(chain, "iii", {0, 0, 0});
    kxcOutputArrayEnd(chain);
}

// Writes one type and descriptor pointer pair. oneLine changes only the layout of the text for
// textured materials; the binary is the same in both forms.
void OutputMatPtrRow(KXWriter* chain, const KXC_MATERIAL& m, bool oneLine) {
    const int32_t level = TextureLevel(m);
    kxwPrintText(chain, "\t%s(\n", {"MATLISTPTR"});
    if (level == 0) {
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "MAT_TYPE", kTextureTypes[0], 0});
    } else if (oneLine) {
        // The texture bit of the word is named too, so the C value is the binary one.
        kxwPrint(chain, "!g!g!gi", "%s%s( KXD_MATTYPE_TEXMATTYPE2 | %s ),\n",
                 {"\t\t", "MAT_TYPE", kTextureTypes[level], MaterialType(m)});
    } else {
        kxwPrintText(chain, "\t\t%s(\n", {"MAT_TYPE"});
        kxwPrintText(chain, "\t\t\tKXD_MATTYPE_TEXMATTYPE2 |\n");
        kxwPrintText(chain, "\t\t\t%s\n", {kTextureTypes[level]});
        kxwPrintText(chain, "\t\t),\n");
        kxwPrintBinary(chain, "i", {MaterialType(m)});
    }
    // Must go through the same kxcCIdent conversion as the names in kxcOutputXbMaterials, or the
    // pointer would name a descriptor label that was not written.
    const std::string name = kxcCIdent(m.name);
    kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"MAT_PTR", "kxmatdesc_", name});
    kxwPrintText(chain, "\t),\n");
}

}  // namespace

void kxcOutputXbMaterials(KXWriter* chain, const KXC_OBJECT* object) {
    const int32_t count = object->materials.count;
    // An object without materials gets no records and no pointer list, not even an empty one.
    if (count <= 0) return;
    const KXC_MATERIAL* materials = object->materials.items;
    std::vector<std::string> names;
    std::vector<int32_t> colors, logics, texMaps;
    for (int32_t i = 0; i < count; ++i) {
        names.push_back(kxcCIdent(materials[i].name));
        colors.push_back(ClassOf(materials, i, SameColors));
        logics.push_back(ClassOf(materials, i, SameLogic));
        // The -2 marks a material without textures. It equals no index, so no record is written
        // for it, and the descriptor loop turns it into a null name.
        texMaps.push_back(materials[i].textures.count > 0 ? ClassOf(materials, i, SameTexMaps) : -2);
    }
    // Each kind of record is written for the whole object before the next kind, and the
    // descriptors come after all three, so a descriptor refers only to labels that already stand
    // above it in the C source.
    for (int32_t i = 0; i < count; ++i)
        if (colors[size_t(i)] == i) OutputColor(chain, materials[i], names[size_t(i)]);
    for (int32_t i = 0; i < count; ++i)
        if (logics[size_t(i)] == i) OutputLogic(chain, materials[i], names[size_t(i)]);
    for (int32_t i = 0; i < count; ++i)
        if (texMaps[size_t(i)] == i) OutputTexMaps(chain, materials[i], names[size_t(i)]);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t tex = texMaps[size_t(i)];
        // Looks up the name through the group index: if material 2 shares its colours with
        // material 0, its descriptor points at the colour record named after material 0.
        OutputDesc(chain, materials[i], names[size_t(i)], names[size_t(colors[size_t(i)])],
                   names[size_t(logics[size_t(i)])], tex >= 0 ? &names[size_t(tex)] : nullptr);
    }

    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", kxcCIdent(object->name));
    for (int32_t i = 0; i < count; ++i) OutputMatPtrRow(chain, materials[i], false);
    kxcOutputArrayEnd(chain);
}

void kxcOutputXbNodeMatPtrLists(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables&,
                                const KXCNodeExNode& node) {
    if (node.materials.empty()) return;
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", node.listName);
    // The node holds indices into the object's materials, which must be within that array. Only
    // the pointer rows are written again for each node; the descriptors are shared.
    for (int32_t m : node.materials) OutputMatPtrRow(chain, object->materials[m], true);
    kxcOutputArrayEnd(chain);
}
