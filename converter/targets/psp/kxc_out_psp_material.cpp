// PSP materials: each material as a record around ready-made graphics engine
// command lists (colours, per-pass tests and blending, per-pass texture
// mapping), then the object's material pointer list.
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "kxwriter.h"
#include "psp/kxc_out_psp.h"
#include "records/kxc_out_common.h"

namespace {

// These two indents are parts of the C text itself, four tabs for a command row and three for a
// block; they have no effect on the command words.
constexpr const char* kRowIndent = "\t\t\t\t";
constexpr const char* kBlockIndent = "\t\t\t";

// MatFlag clears all three texture bits and then sets exactly one of them, so they describe the
// real texture count and not what the material had stored.
constexpr uint32_t kMatFlagNoTexture = 0x10000, kMatFlagTexture1 = 0x20000, kMatFlagTexture2 = 0x40000;
constexpr int32_t kMatTypeSingle = 1, kMatTypeMulti = 2;

// Table order sets the order of the names in the text, so it need not follow bit order. A set bit
// with no entry here gets no name but still reaches the binary word.
const KXCFlagName kMatFlagNames[] = {
    {0x4, "KXD_MATFLAG_DISABLE_FOGGING"}, {0x2, "KXD_MATFLAG_DISABLE_LIGHTING"}, {0x1, "KXD_MATFLAG_DOUBLESIDE"},
    {0x8, "KXD_MATFLAG_HIDE"},            {0x80000000u, "KXD_MATFLAG_CALLBACK"},
};
const KXCFlagName kMapTypeNames[] = {
    {0x100, "KXD_TEXMAPTYPE_ENVIRONMENT"},
    {0x200, "KXD_TEXMAPTYPE_TEXCOORD0"},
    {0x400, "KXD_TEXMAPTYPE_TEXCOORD1"},
};
const KXCFlagName kMapOptionNames[] = {
    {0x10000, "KXD_TEXMAPTYPE_UV_OFFSET"},
    {0x20000, "KXD_TEXMAPTYPE_UV_SCALE"},
    {0x80000000u, "KXD_TEXMAPTYPE_CALLBACK"},
};

// The position is the function number that also goes into the CMD_ATEST and CMD_ZTEST words, so
// reordering the names would make text and binary disagree. The same holds for the other name
// arrays below.
const char* const kTestFuncNames[] = {"KXD_POFUNC_PSP_NEVER",  "KXD_POFUNC_PSP_ALWAYS", "KXD_POFUNC_PSP_EQUAL",
                                      "KXD_POFUNC_PSP_NOTEQUAL", "KXD_POFUNC_PSP_LESS", "KXD_POFUNC_PSP_LEQUAL",
                                      "KXD_POFUNC_PSP_GREATER", "KXD_POFUNC_PSP_GEQUAL"};
const char* const kBlendOpNames[] = {"KXD_ABLENDOP_PSP_ADD", "KXD_ABLENDOP_PSP_SUB", "KXD_ABLENDOP_PSP_REV_SUB",
                                     "KXD_ABLENDOP_PSP_MIN", "KXD_ABLENDOP_PSP_MAX", "KXD_ABLENDOP_PSP_ABS"};
const char* const kLogicOpNames[] = {
    "KXD_LOGICOP_PSP_CLEAR",  "KXD_LOGICOP_PSP_AND",         "KXD_LOGICOP_PSP_AND_REV",   "KXD_LOGICOP_PSP_COPY",
    "KXD_LOGICOP_PSP_AND_INVERT", "KXD_LOGICOP_PSP_NOOP",    "KXD_LOGICOP_PSP_XOR",       "KXD_LOGICOP_PSP_OR",
    "KXD_LOGICOP_PSP_NOR",    "KXD_LOGICOP_PSP_EQUIV",       "KXD_LOGICOP_PSP_INVERT",    "KXD_LOGICOP_PSP_OR_REV",
    "KXD_LOGICOP_PSP_COPY_INVERT", "KXD_LOGICOP_PSP_OR_INVERT", "KXD_LOGICOP_PSP_NAND",  "KXD_LOGICOP_PSP_SET"};
const char* const kWrapNames[] = {"KXD_WRAPMODE_PSP_REPEAT", "KXD_WRAPMODE_PSP_CLAMP"};
const char* const kTexFuncNames[] = {"KXD_TEXFUNC_PSP_MODULATE", "KXD_TEXFUNC_PSP_DECAL", "KXD_TEXFUNC_PSP_BLEND",
                                     "KXD_TEXFUNC_PSP_REPLACE", "KXD_TEXFUNC_PSP_ADD"};
const char* const kComponentNames[] = {"KXD_COLCOMPONENT_RGB", "KXD_COLCOMPONENT_RGBA"};
const char* const kLodModeNames[] = {"KXD_TEXLOD_PSP_AUTO", "KXD_TEXLOD_PSP_CONSTANT", "KXD_TEXLOD_PSP_SLOPE"};

// The declaration stands apart from the definition because GCC does not accept the attribute on a
// definition. With it, the compiler checks the arguments against the format at every call.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring call uses up args, so the second call needs its own copy, taken before the
    // first one runs.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A failed or empty format gives an empty string. Otherwise n excludes the terminator, which
    // is why the second call passes size() + 1 and lets it land on the string's own closing null.
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// A value without a name keeps its number, so the C text still holds one
// element per command word.
template <size_t N>
std::string NameOf(const char* const (&names)[N], uint32_t value) {
    // With the two wrap names, value 1 gives KXD_WRAPMODE_PSP_CLAMP and value 2 gives the text
    // "2".
    return value < N ? names[value] : std::to_string(value);
}

// The code fills the top byte and the argument the lower 24 bits. The mask keeps a wide argument
// from spilling into the code: Command(0xE0, 0xFF102030) is 0xE0102030.
uint32_t Command(uint32_t code, uint32_t argument) { return code << 24 | (argument & 0xFFFFFFu); }
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// The low byte of trunc(value); 0 where no integer exists.
uint32_t TruncByte(float value) {
    // fmod brings the value within 256 of zero before the integer cast, because casting a float
    // too large for int64_t is undefined. The final mask gives negatives in two's complement: 300
    // becomes 44 and -24 becomes 232.
    const double t = std::trunc(static_cast<double>(value));
    if (!std::isfinite(t)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(t, 256.0))) & 0xFFu;
}

// Rounds to the nearest step, halves away from zero, so 0.5 gives 127.5 + 0.5 = 128 and 1.0 gives
// 255. There is no clamp: 2.0 reaches 510 and keeps the low byte, 254.
uint32_t Color8(float c) { return TruncByte(c * 255.0f + (c > 0.0f ? 0.5f : -0.5f)); }

// Red sits in the lowest byte, so (255, 128, 0) packs to 0x0080FF.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return b << 16 | g << 8 | r; }

// One command row: "\t\t\t\tCALL,<indent>// comment\n" and its word.
void Row(KXWriter* chain, const std::string& call, const std::string& comment, uint32_t word, bool last = false,
         const char* commentIndent = kRowIndent) {
    // Each row is an argument of the enclosing block macro, so the last row must drop its comma or
    // the C text would gain an empty argument. The finished line goes through "%s" as data, not as
    // a format.
    const std::string line = kRowIndent + call + (last ? "" : ",") + commentIndent + "// " + comment + "\n";
    kxwPrint(chain, "!gi", "%s", {line, word});
}

// The final no-op is written without a comma, so this call has to be the last one before
// CloseBlock.
void Nops(KXWriter* chain, int count) {
    for (int i = 0; i < count; ++i) Row(chain, "CMD_NOP", "Nop", 0, i == count - 1);
}

void OpenBlock(KXWriter* chain, const char* block) { kxwPrint(chain, "!gT", "%s%s(\n", {kBlockIndent, block}); }
void CloseBlock(KXWriter* chain) { kxwPrint(chain, "!g", "%s),\n", {kBlockIndent}); }

// Ends a list that CommandLists opened, including its closing parenthesis. CMD_RET has to be the
// last command, since it hands control back to the calling list; with the three no-ops before it
// the ending takes four words.
void Closing(KXWriter* chain) {
    kxwPrintText(chain, "%s{\n", {kBlockIndent});
    kxwPrint(chain, "!g!gi", "%s%s,\n", {kRowIndent, "CMD_NOP", 0});
    kxwPrint(chain, "!g!gi", "%s%s,\n", {kRowIndent, "CMD_NOP", 0});
    kxwPrint(chain, "!g!gi", "%s%s\n", {kRowIndent, "CMD_NOP", 0});
    kxwPrintText(chain, "%s},\n", {kBlockIndent});
    kxwPrint(chain, "!g!gi", "%s%s\n", {kBlockIndent, "CMD_RET", Command(0x0B, 0)});
    kxwPrintText(chain, "%s),\n", {"\t\t"});
}

// The alpha of c is not used, as the three colour bytes already fill the 24-bit argument. Text and
// word are built from the same rounded bytes, so they cannot differ.
void ColorRow(KXWriter* chain, const char* macro, uint32_t code, const KXC_COLOR& c, const char* comment) {
    const uint32_t r = Color8(c.r), g = Color8(c.g), b = Color8(c.b);
    Row(chain, Format("%s( %u, %u, %u )", macro, r, g, b), comment, Command(code, Rgb(r, g, b)));
}

// A float command: the upper 24 bits of its pattern.
void FloatRow(KXWriter* chain, const char* macro, uint32_t code, float value, const char* comment) {
    // The text shows the full 32-bit pattern while the word drops the lowest 8 mantissa bits. For
    // 1.0 with code 0x4A the text has 0x3F800000 and the word is 0x4A3F8000.
    const uint32_t bits = Bits(value);
    Row(chain, Format("%s( 0x%08X )", macro, bits), Format("%s // %fF", comment, static_cast<double>(value)),
        Command(code, bits >> 8));
}

// The separator is written before a name and not after it, so the list never ends in a stray "|".
// Pass first as false when a name has already been printed, as MatFlag does with the texture name.
void FlagLines(KXWriter* chain, uint32_t word, const KXCFlagName* table, size_t count, bool first) {
    for (size_t i = 0; i < count; ++i) {
        if (!(word & table[i].flag)) continue;
        kxwPrintText(chain, first ? "%s%s" : " |\n%s%s", {kBlockIndent, table[i].name});
        first = false;
    }
}

void MatFlag(KXWriter* chain, const KXC_MATERIAL& m) {
    const int32_t textures = m.textures.count;
    const uint32_t textureFlag = textures <= 0 ? kMatFlagNoTexture : textures == 1 ? kMatFlagTexture1 : kMatFlagTexture2;
    const char* textureName = textures <= 0   ? "KXD_MATFLAG_NOTEXTURE"
                              : textures == 1 ? "KXD_MATFLAG_TEXTURE1"
                                              : "KXD_MATFLAG_TEXTURE2";
    // Stale texture bits in the stored flags are replaced: 0x40001 on a material with one texture
    // becomes 0x20001. Three or more textures count as two.
    const uint32_t word = (m.pspMatFlag & ~(kMatFlagNoTexture | kMatFlagTexture1 | kMatFlagTexture2)) | textureFlag;
    kxwPrintText(chain, "%s%s(\n", {"\t\t", "MAT_FLAG"});
    kxwPrintText(chain, "%s%s", {kBlockIndent, textureName});
    FlagLines(chain, word, kMatFlagNames, std::size(kMatFlagNames), false);
    // The names above are text only. The whole word is written to the binary once, here, and
    // includes bits that have no name.
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "\n%s),\n", {"\t\t"});
}

// TEX_MAP_FLAG, or TEX_MAP_FLAG1 / 2 when `slot` is 1 or 2.
void MapFlag(KXWriter* chain, uint32_t word, int slot) {
    if (slot) kxwPrintText(chain, "%s%s%d(", {"\t\t", "TEX_MAP_FLAG", slot});
    else kxwPrintText(chain, "%s%s(", {"\t\t", "TEX_MAP_FLAG"});
    // Tracks whether a type name has been printed, which decides both the separator and the
    // fallback. A word of 0x10000 has no type bit, so its text reads KXD_TEXMAPTYPE_NOTEXTURE |
    // KXD_TEXMAPTYPE_UV_OFFSET while the binary keeps 0x10000 unchanged.
    bool typed = false;
    for (const KXCFlagName& n : kMapTypeNames) {
        if (!(word & n.flag)) continue;
        kxwPrintText(chain, typed ? " |\n%s%s" : "\n%s%s", {kBlockIndent, n.name});
        typed = true;
    }
    if (!typed) kxwPrintText(chain, "\n%s%s", {kBlockIndent, "KXD_TEXMAPTYPE_NOTEXTURE"});
    for (const KXCFlagName& n : kMapOptionNames)
        if (word & n.flag) kxwPrintText(chain, " |\n%s%s", {kBlockIndent, n.name});
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "\n%s),\n", {"\t\t"});
}

// Returns null when the material has no texture for the pass, so callers must supply their own
// defaults. The pointer refers into the material's own texture array.
const KXC_TEXTURE* PassTexture(const KXC_MATERIAL& m, int pass) {
    return pass >= 0 && pass < m.textures.count ? &m.textures.items[pass] : nullptr;
}

// The material colours go into the first list only; the second list sets just the tests, blending
// and mapping that change between passes. Each list needs its own Closing so that it returns by
// itself.
void CommandLists(KXWriter* chain, const KXC_OBJECT* object, const KXC_MATERIAL& m, bool multi) {
    kxwPrintText(chain, "%s%s(\n", {"\t\t", multi ? "MAT_CMD1ST" : "MAT_CMD"});
    kxcOutputMatColorCmdPSP(chain, &m);
    kxcOutputMatLogicCmdPSP(chain, &m, 0);
    kxcOutputMatTexMapCmdPSP(chain, object, &m, 0);
    Closing(chain);
    if (!multi) return;
    kxwPrintText(chain, "%s%s(\n", {"\t\t", "MAT_CMD2ND"});
    kxcOutputMatLogicCmdPSP(chain, &m, 1);
    kxcOutputMatTexMapCmdPSP(chain, object, &m, 1);
    Closing(chain);
}

}  // namespace

void kxcOutputMatColorCmdPSP(KXWriter* chain, const KXC_MATERIAL* m) {
    OpenBlock(chain, "MAT_COLOR");
    ColorRow(chain, "CMD_MAC", 0x55, m->ambient, "Ambient");
    ColorRow(chain, "CMD_MDC", 0x56, m->diffuse, "Diffuse");
    ColorRow(chain, "CMD_MSC", 0x57, m->specular, "Specular");
    // Material alpha comes from the diffuse colour and needs a command of its own, because
    // ColorRow sends only red, green and blue.
    const uint32_t alpha = Color8(m->diffuse.a);
    Row(chain, Format("CMD_MAA( %u )", alpha), "Alpha", Command(0x58, alpha));
    ColorRow(chain, "CMD_MEC", 0x54, m->emission, "Emission");
    // Glossiness maps to an exponent of 2^(10g + 2): 0 gives 4, 0.5 gives 128 and 1 gives 4096.
    const float k = static_cast<float>(std::pow(2.0, static_cast<double>(m->specularGlossiness) * 10.0 + 2.0));
    FloatRow(chain, "CMD_MK", 0x5B, k, "SpecularGloss");
    // Six commands and six no-ops make a block of 12 words. A command added here should take the
    // place of a no-op to keep that size.
    Nops(chain, 6);
    CloseBlock(chain);
}

void kxcOutputMatLogicCmdPSP(KXWriter* chain, const KXC_MATERIAL* m, int pass) {
    // Any pass number other than 1 reads the settings of pass 0.
    const KXC_PSPPASS& p = m->pspPass[pass == 1 ? 1 : 0];
    auto enableRow = [&](const char* macro, uint32_t code, int bit, const char* comment) {
        // The shift binds before the mask, so this picks a single bit. An enable value of 0x1A has
        // bits 1, 3 and 4 set and turns on the alpha test, depth test and alpha blending.
        const uint32_t on = p.enable >> bit & 1u;
        Row(chain, Format("%s( %u )", macro, on), comment, Command(code, on));
    };
    OpenBlock(chain, "MAT_LOGIC");
    enableRow("CMD_CTE", 0x27, 0, "ColorTest");
    enableRow("CMD_ATE", 0x22, 1, "AlphaTest");
    // Bit 2 of the enable word is not read; the no-op takes a row between bits 1 and 3. Together
    // with the one at the end it brings this block to 16 words.
    Row(chain, "CMD_NOP", "Nop", 0);
    enableRow("CMD_ZTE", 0x23, 3, "DepthTest");
    enableRow("CMD_ABE", 0x21, 4, "AlphaBlend");
    enableRow("CMD_LOE", 0x28, 5, "LogicalOperation");
    Row(chain, Format("CMD_ZMSK( %u )", unsigned{p.depthMask}), "DepthMask", Command(0xE7, p.depthMask));
    // A 32-bit mask does not fit one 24-bit argument, so it is split over two commands: 0xFF00FF00
    // gives 0x00FF00 for RGB and 0xFF for alpha.
    const uint32_t rgbMask = p.pixelMask & 0xFFFFFFu, alphaMask = p.pixelMask >> 24;
    Row(chain, Format("CMD_PMSK1( %u )", rgbMask), "PixelMask(RGB)", Command(0xE8, rgbMask));
    Row(chain, Format("CMD_PMSK2( %u )", alphaMask), "PixelMask(A)", Command(0xE9, alphaMask));
    // The word holds the mask in bits 16 to 23, the reference in bits 8 to 15 and the function
    // below them. Mask 255, reference 128 and function 6 give 0xDBFF8006.
    Row(chain,
        Format("CMD_ATEST( %s, %u, %u )", NameOf(kTestFuncNames, p.alphaFunc).c_str(), unsigned{p.alphaRef},
               unsigned{p.alphaMask}),
        "AlphaTestFunction", Command(0xDB, uint32_t{p.alphaMask} << 16 | uint32_t{p.alphaRef} << 8 | p.alphaFunc));
    Row(chain, Format("CMD_ZTEST( %s )", NameOf(kTestFuncNames, p.depthFunc).c_str()), "DepthTestFunction",
        Command(0xDE, p.depthFunc));
    // Source and destination factors get four bits each in the word, with the operation above
    // them: source 2, destination 3 and operation 0 give 0xDF000032.
    Row(chain,
        Format("CMD_BLEND( %u, %u, %s )", unsigned{p.blendSrc}, unsigned{p.blendDst},
               NameOf(kBlendOpNames, p.blendOp).c_str()),
        "AlphaBlendOperation",
        Command(0xDF, uint32_t{p.blendOp} << 8 | (uint32_t{p.blendDst} & 0xFu) << 4 | (p.blendSrc & 0xFu)));
    // The text keeps all 32 bits of the fixed colour, while Command keeps the lower 24. The FIXB
    // row works the same way.
    Row(chain, Format("CMD_FIXA( 0x%08X )", p.fixA), "AlphaBlendFIX A", Command(0xE0, p.fixA));
    Row(chain, Format("CMD_FIXB( 0x%08X )", p.fixB), "AlphaBlendFIX B", Command(0xE1, p.fixB));
    Row(chain, Format("CMD_LOP( %s )", NameOf(kLogicOpNames, p.logicOp).c_str()), "LogicalOperation",
        Command(0xE6, p.logicOp));
    Nops(chain, 1);
    CloseBlock(chain);
}

void kxcOutputMatTexMapCmdPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MATERIAL* m, int pass) {
    // A pass without a texture still gets a complete block, built from this value-initialised
    // texture, so the list length does not depend on the texture count.
    KXC_TEXTURE zero{};
    const KXC_TEXTURE* found = PassTexture(*m, pass);
    const KXC_TEXTURE& t = found ? *found : zero;
    float offsetU = t.offsetU, offsetV = t.offsetV, scaleU = t.scaleU, scaleV = t.scaleV;
    // Scaled coordinates decode as stored x uvScale + uvOffset; the texture
    // transform takes that step over.
    if (object->uvFormat == KXC_PSP_UV_UINT8_SCALED || object->uvFormat == KXC_PSP_UV_UINT16_SCALED) {
        // Follows from (s * uvScale + uvOffset) * scale + offset. With uvOffset 0.25, uvScale 2,
        // texture scale 3 and texture offset 0.5 the result is offset 1.25 and scale 6; a stored 1
        // gives 7.25 either way.
        offsetU = object->uvOffset.u * t.scaleU + t.offsetU;
        offsetV = object->uvOffset.v * t.scaleV + t.offsetV;
        scaleU = object->uvScale.u * t.scaleU;
        scaleV = object->uvScale.v * t.scaleV;
    }
    OpenBlock(chain, "MAT_TEXMAP");
    FloatRow(chain, "CMD_TU", 0x4A, offsetU, "Offset U");
    FloatRow(chain, "CMD_TV", 0x4B, offsetV, "Offset V");
    FloatRow(chain, "CMD_SU", 0x48, scaleU, "Scale U");
    FloatRow(chain, "CMD_SV", 0x49, scaleV, "Scale V");
    Row(chain, Format("CMD_TWRAP( %s, %s )", NameOf(kWrapNames, t.wrapU).c_str(), NameOf(kWrapNames, t.wrapV).c_str()),
        "Wrap UV", Command(0xC7, (uint32_t{t.wrapV} & 0xFFu) << 8 | (t.wrapU & 0xFFu)));
    Row(chain, Format("CMD_TEC( 0x%08X )", t.pspEnvColor), "TextureEvironmentColor", Command(0xCA, t.pspEnvColor));
    // One flags field feeds two commands: bit 1 is colour doubling in CMD_TFUNC, bit 0 the
    // separate light mode in CMD_LMODE.
    const uint32_t doubling = t.pspLightFlags >> 1 & 1u;
    Row(chain,
        Format("CMD_TFUNC( %s, %s, %s )", NameOf(kTexFuncNames, t.pspTexFunc).c_str(),
               NameOf(kComponentNames, t.pspColorComponent).c_str(),
               doubling ? "KXD_COLDOUBLE_ENABLE" : "KXD_COLDOUBLE_DISABLE"),
        "TextureFunction,ColorComponent & ColorDouble",
        Command(0xC9, doubling << 16 | uint32_t{t.pspColorComponent} << 8 | t.pspTexFunc), false, kBlockIndent);
    // The bias is sent in sixteenths as a signed byte, cut toward zero: -1.5 becomes -24, written
    // as 0xE8.
    const uint32_t bias = TruncByte(t.lodBias * 16.0f);
    Row(chain, Format("CMD_TLEVEL( %s, 0x%02X )", NameOf(kLodModeNames, t.pspLodMode).c_str(), bias), "Lod",
        Command(0xC8, bias << 16 | t.pspLodMode));
    FloatRow(chain, "CMD_TSLOPE", 0xD0, t.pspLodSlope, "LodSlope");
    const uint32_t separate = t.pspLightFlags & 1u;
    Row(chain, Format("CMD_LMODE( %s )", separate ? "KXD_CALCMODE_SEPARATE" : "KXD_CALCMODE_SINGLE"),
        "LightMode:Single or Separate", Command(0x5E, separate));
    Nops(chain, 2);
    CloseBlock(chain);
}

void kxcOutputMaterialPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MATERIAL* m) {
    // The same texture count test picks the record type here and MAT_TYPE in
    // kxcOutputMaterialListPSP. Change both together, or the pointer list will announce a layout
    // the record does not have.
    const bool multi = m->textures.count >= 2;
    const std::string name = kxcCIdent(m->name);
    kxwPrintBinary(chain, "A32");
    kxcOutputArrayHead(chain, multi ? "KXS_MATERIAL_MULTI_TEX_CMD" : "KXS_MATERIAL_SINGLE_TEX_CMD", "kxmaterial_",
                       name);
    kxwPrintText(chain, "%s%s(\n", {"\t", multi ? "MULTITEX" : "SINGLETEX"});
    MatFlag(chain, *m);
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "MAT_USER", static_cast<int32_t>(m->userData)});
    // Null for a material without textures; the single form then writes map flags 0, picture index
    // -1 and blend 0.
    const KXC_TEXTURE* first = PassTexture(*m, 0);
    if (multi) {
        MapFlag(chain, m->textures.items[0].pspMapFlags, 1);
        MapFlag(chain, m->textures.items[1].pspMapFlags, 2);
    } else {
        MapFlag(chain, first ? first->pspMapFlags : 0, 0);
    }
    CommandLists(chain, object, *m, multi);
    if (multi) {
        // Fields are grouped by kind, both indices, then both blend factors, then both info
        // pointers, so these loops cannot be merged into one per texture.
        for (int i = 0; i < 2; ++i)
            kxwPrint(chain, "!g!g!ii", "%s%s%d( %d ),\n", {"\t\t", "TEX_INDEX", i + 1, m->textures.items[i].pictureIndex});
        for (int i = 0; i < 2; ++i)
            kxcPrint(chain, "!g!g!if", "%s%s%d( %fF ),\n", {"\t\t", "MAT_TEX_BLEND", i + 1, m->textures.items[i].factors[4]});
        for (int i = 0; i < 2; ++i) kxwPrint(chain, "!g!g!iP0", "%s%s%d( NULL ),\n", {"\t\t", "TEX_INFO", i + 1});
        kxwPrint(chain, "!giii", "%s%d, %d, %d\n", {"\t\t", 0, 0, 0});
    } else {
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TEX_INDEX", first ? first->pictureIndex : -1});
        kxcPrint(chain, "!g!gf", "%s%s( %fF ),\n", {"\t\t", "MAT_TEX_BLEND", first ? first->factors[4] : 0.0f});
        kxwPrint(chain, "!g!gP0", "%s%s( NULL ),\n", {"\t\t", "TEX_INFO"});
        kxwPrint(chain, "!gii", "%s%d, %d// reserved\n", {"\t\t", 0, 0});
    }
    kxwPrintText(chain, "%s),\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

// The material records are written before the list because its entries refer to them by name. An
// object without materials gets neither records nor a list.
void kxcOutputMaterialListPSP(KXWriter* chain, const KXC_OBJECT* object) {
    const int32_t count = object->materials.count;
    if (count <= 0) return;
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        kxcOutputMaterialPSP(chain, object, &object->materials[i]);
        names.push_back(kxcCIdent(object->materials[i].name));
    }
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", kxcCIdent(object->name));
    for (int32_t i = 0; i < count; ++i) {
        const bool multi = object->materials[i].textures.count >= 2;
        kxwPrintText(chain, "%s%s(\n", {"\t", "MATLISTPTR"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n",
                 {"\t\t", "MAT_TYPE", multi ? "KXD_MATTYPE_DATA_MULTI" : "KXD_MATTYPE_DATA_SINGLE",
                  multi ? kMatTypeMulti : kMatTypeSingle});
        // The prefix and identifier must match those kxcOutputMaterialPSP gives to
        // kxcOutputArrayHead, or the pointer would name no array.
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "MAT_PTR", "kxmaterial_", names[static_cast<size_t>(i)]});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}
