// PlayStation 2 materials: the QM single-material arrays with ready-made GS
// register values, the material list driver, the pointer list, and the
// level-of-detail rule that QMPLUS shares.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kxwriter.h"
#include "ps2/kxc_out_ps2.h"
#include "ps2/kxc_out_ps2_internal.h"
#include "records/kxc_out_common.h"

namespace ps2out {

namespace {

// These tables are indexed directly by field value, so their order has to follow the numeric
// encoding of GsTest and the wrap mode constants: atst 5 is GEQUAL, ztst 1 is ALWAYS.
const char* const kAteNames[] = {"KXD_GSTEST_ATE_OFF", "KXD_GSTEST_ATE_ON"};
const char* const kAtstNames[] = {"KXD_GSTEST_ATST_NEVER",  "KXD_GSTEST_ATST_ALWAYS", "KXD_GSTEST_ATST_LESS",
                                  "KXD_GSTEST_ATST_LEQUAL", "KXD_GSTEST_ATST_EQUAL",  "KXD_GSTEST_ATST_GEQUAL",
                                  "KXD_GSTEST_ATST_GREATER", "KXD_GSTEST_ATST_NOTEQUAL"};
const char* const kAfailNames[] = {"KXD_GSTEST_AFAIL_KEEP", "KXD_GSTEST_AFAIL_FBONLY", "KXD_GSTEST_AFAIL_ZBONLY",
                                   "KXD_GSTEST_AFAIL_RGBONLY"};
const char* const kDateNames[] = {"KXD_GSTEST_DATE_OFF", "KXD_GSTEST_DATE_ON"};
const char* const kDatmNames[] = {"KXD_GSTEST_DATM_0", "KXD_GSTEST_DATM_1"};
const char* const kZtstNames[] = {"KXD_GSTEST_ZTST_NEVER", "KXD_GSTEST_ZTST_ALWAYS", "KXD_GSTEST_ZTST_GEQUAL",
                                  "KXD_GSTEST_ZTST_GREATER"};
const char* const kWrapNamesU[] = {"KXD_TEXWRAPMODE_U_REPEAT", "KXD_TEXWRAPMODE_U_CLAMP",
                                   "KXD_TEXWRAPMODE_U_REGION_CLAMP", "KXD_TEXWRAPMODE_U_REGION_REPEAT"};
const char* const kWrapNamesV[] = {"KXD_TEXWRAPMODE_V_REPEAT", "KXD_TEXWRAPMODE_V_CLAMP",
                                   "KXD_TEXWRAPMODE_V_REGION_CLAMP", "KXD_TEXWRAPMODE_V_REGION_REPEAT"};

// Looks up a name without reading past the table. A value outside it gives null, and OutputGsTest
// then prints no line for that field.
template <size_t N>
const char* NameAt(const char* const (&names)[N], int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(N) ? names[value] : nullptr;
}

// The selectors follow the GS blend equation (A - B) * C + D, where 2 stands for a zero colour. A
// "?" only ever reaches the text comment of OutputGsAlpha.
const char* ColourName(int32_t v) { return v == 0 ? "Cs" : v == 1 ? "Cd" : v == 2 ? "0" : "?"; }
const char* AlphaName(int32_t v) { return v == 0 ? "As" : v == 1 ? "Ad" : "?"; }

// A float of scene data as an integer without undefined conversions.
int32_t Truncate(double v) {
    // The negated comparison also catches NaN, which fails every ordering test; it becomes 0,
    // while values at or below the range become INT32_MIN. Casting such values directly would be
    // undefined behaviour.
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

uint32_t MapTypeOf(const KXC_MATERIAL& m, const KXC_TEXTURE& t) {
    uint32_t type = t.ps2MapType;
    // A function chosen by attribute is kept; only an empty low nibble gets the default. A map
    // type of 0x100 becomes 0x108 on a specular material and 0x101 on any other.
    if (!(type & KXC_PS2_TEXMAP_FUNCTION))
        type |= (m.flags & kSpecular) ? KXC_PS2_TEXMAP_HIGHLIGHT2 : KXC_PS2_TEXMAP_MODULATE;
    return type;
}

int32_t PassCountQm(const KXC_MATERIAL& m) {
    // An environment map in the first slot limits QM to one pass, even with a second texture
    // present. A material without textures still gets one pass. The result 2 guarantees two
    // textures, which kxcOutputMaterialSinglePS2 relies on when it indexes them by pass.
    if (m.textures.count < 2 || (m.textures[0].ps2MapType & KXC_PS2_TEXMAP_ENVIRONMENT)) return 1;
    return 2;
}

// Unlike QM, an environment map in the first slot does not reduce the count here.
int32_t PassCountQmplus(const KXC_MATERIAL& m) { return m.textures.count < 2 ? 1 : 2; }

uint32_t GsTest(const KXC_PS2CONTEXT& c) {
    // Every field is masked before its shift, so an out-of-range value cannot spill into its
    // neighbour. With ate 1, atst 5, aref 128, ztst 2 and the rest 0, the word is 0x5080b when zte
    // is 1, and 0x3080b when zte is 0, because ztst is then replaced by 1.
    const uint32_t ztst = c.zte == 1 ? static_cast<uint32_t>(c.ztst) : 1u;
    return (static_cast<uint32_t>(c.ate) & 0x1) | (static_cast<uint32_t>(c.atst) & 0x7) << 1 |
           (static_cast<uint32_t>(c.aref) & 0xff) << 4 | (static_cast<uint32_t>(c.afail) & 0x3) << 12 |
           (static_cast<uint32_t>(c.date) & 0x1) << 14 | (static_cast<uint32_t>(c.datm) & 0x1) << 15 | 1u << 16 |
           (ztst & 0x3) << 17;
}

uint32_t GsAlpha(const KXC_PS2CONTEXT& c) {
    // FIX sits at bit 16 of this 32-bit word, not at bit 32 as in the 64-bit GS register. The
    // plain blend (0, 1, 0, 1) packs to 0x44; an additive blend (0, 2, 2, 1) with fix 128 packs to
    // 0x800068.
    return (static_cast<uint32_t>(c.a) & 0x3) | (static_cast<uint32_t>(c.b) & 0x3) << 2 |
           (static_cast<uint32_t>(c.c) & 0x3) << 4 | (static_cast<uint32_t>(c.d) & 0x3) << 6 |
           (static_cast<uint32_t>(c.fix) & 0xff) << 16;
}

void OutputGsTest(KXWriter* chain, const KXC_PS2CONTEXT& c) {
    // The packed word travels with the opening line although its text format does not print it.
    // The names that follow are text only and run from the lowest bit field upwards.
    kxwPrint(chain, "!g!gi", "%s%s(\n", {"\t\t", "MAT_GSTEST", GsTest(c)});
    const char* t3 = "\t\t\t";
    if (const char* n = NameAt(kAteNames, c.ate)) kxwPrintText(chain, "%s%s,\n", {t3, n});
    if (const char* n = NameAt(kAtstNames, c.atst)) kxwPrintText(chain, "%s%s,\n", {t3, n});
    kxwPrintText(chain, "%s%d,\n", {t3, c.aref});
    if (const char* n = NameAt(kAfailNames, c.afail)) kxwPrintText(chain, "%s%s,\n", {t3, n});
    if (const char* n = NameAt(kDateNames, c.date)) kxwPrintText(chain, "%s%s,\n", {t3, n});
    if (const char* n = NameAt(kDatmNames, c.datm)) kxwPrintText(chain, "%s%s,\n", {t3, n});
    kxwPrintText(chain, "%s%s,\n", {t3, "KXD_GSTEST_ZTE_ON"});
    // The name must reflect the same ALWAYS substitution as GsTest, or text and packed value would
    // disagree. As the last macro argument it takes no comma.
    if (const char* n = NameAt(kZtstNames, c.zte == 1 ? c.ztst : 1)) kxwPrintText(chain, "%s%s", {t3, n});
    kxwPrintText(chain, "\n%s),\n", {"\t\t"});
}

void OutputGsAlpha(KXWriter* chain, const KXC_PS2CONTEXT& c) {
    kxwPrint(chain, "!g!g!i!i!i!i!ii", "%s%s( %d, %d, %d, %d, %d ),",
             {"\t\t", "MAT_GSALPHA", c.a, c.b, c.c, c.d, c.fix, GsAlpha(c)});
    // With selector 2 the factor is the constant FIX, so its number is printed in place of As or
    // Ad.
    if (c.c == 2)
        kxwPrintText(chain, "%s/* ( %s - %s ) * %d + %s ",
                     {"\t", ColourName(c.a), ColourName(c.b), c.fix, ColourName(c.d)});
    else
        kxwPrintText(chain, "%s/* ( %s - %s ) * %s + %s ",
                     {"\t", ColourName(c.a), ColourName(c.b), AlphaName(c.c), ColourName(c.d)});
    auto is = [&](int32_t a, int32_t b, int32_t cc, int32_t d) {
        return c.a == a && c.b == b && c.c == cc && c.d == d;
    };
    // Each branch closes the C comment opened above and ends its line, so exactly one has to run.
    // On the GS a blend factor of 128 means 1.0, which is why FIX blends get the ADD or SUBTRACT
    // label only at that value.
    if (is(0, 1, 0, 1)) kxwPrintText(chain, " [BLEND] */\n");
    else if (is(0, 2, 0, 1) || (is(0, 2, 2, 1) && c.fix == 128)) kxwPrintText(chain, " [ADD] */\n");
    else if (is(2, 0, 0, 1) || (is(2, 0, 2, 1) && c.fix == 128)) kxwPrintText(chain, " [SUBTRACT] */\n");
    else kxwPrintText(chain, "*/\n");
}

// The separator goes before every name but the first, so the text never ends in a dangling "|".
// Callers use the result to print a literal 0 for an empty list, or to add a separator before
// names of their own. Bits without a table entry do not appear in the text.
bool OutputNames(KXWriter* chain, uint32_t word, const KXCFlagName* table, int count, const char* indent) {
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (!(table[i].flag & word)) continue;
        if (any) kxwPrintText(chain, " |\n");
        kxwPrintText(chain, "%s%s", {indent, table[i].name});
        any = true;
    }
    return any;
}

// ADD (a 0, b 2) gives true, while BLEND (a 0, b 1) gives false because fog is then part of both
// colours and cancels in the difference. Two zero colours also give false.
bool FogBreaksBlend(const KXC_PS2CONTEXT& c) { return (c.a == 2) != (c.b == 2); }

// Passes count from 0: the second pass is always blended, since it is drawn over the first. The
// first blends only for a translucent material or when context 0 departs from (Cs - Cd) * As + Cd.
bool UsesAlphaBlend(const KXC_MATERIAL& m, int32_t pass) {
    if ((m.flags & kTranslucent) || pass == 1) return true;
    const KXC_PS2CONTEXT& c = m.ps2Context[0];
    return !(c.a == 0 && c.b == 1 && c.c == 0 && c.d == 1);
}

// UV0 wins if both bits are set. A texture using neither set, such as an environment map, has no
// measured UV area and takes 1.0, which also keeps it from zeroing the density in
// kxcComputeLodKPS2.
float UvAreaOf(const KXC_MATERIAL& m, const KXC_TEXTURE& t) {
    if (t.ps2MapType & KXC_PS2_TEXMAP_UV0) return m.ps2UvArea[0];
    if (t.ps2MapType & KXC_PS2_TEXMAP_UV1) return m.ps2UvArea[1];
    return 1.0f;
}

Lod LodOf(const KXC_MATERIAL& m, const KXC_TEXTURE& t) {
    if (t.ps2MipmapSet) {
        // K is a 12-bit two's complement number in sixteenths of a mipmap level. An attribute
        // value of 0xff0 has bit 11 set and becomes 0xff0 - 0x1000 = -16, that is -1.0 level.
        int32_t k = t.ps2LodK & 0xfff;
        if (k & 0x800) k -= 0x1000;
        return {static_cast<uint32_t>(t.ps2LodL), k};
    }
    const KXRConvertOptions* o = kxcRecordOptions();
    // A non-zero aspect ratio takes precedence over the stored height: width 640 with ratio 1.25
    // gives 512. The test also avoids a division by zero.
    const float screenHeight = o->aspectRatio != 0.0f ? static_cast<float>(o->screenWidth) / o->aspectRatio
                                                      : static_cast<float>(o->screenHeight);
    // A manual bias overrides both defaults, whatever the minification filter. A lower bias lowers
    // K and so favours the larger, sharper mipmap levels.
    float bias = -0.55f;
    if (o->manualMipmapLODBias) bias = o->mipmapLODBias;
    else if (o->texFilterModeMin == 3 || o->texFilterModeMin == 5) bias = 0.0f;
    const int32_t k = kxcComputeLodKPS2(t.pictureWidth, m.ps2PolygonArea, UvAreaOf(m, t), o->fovy, screenHeight,
                                        t.pictureHeight, bias, m.name.c_str());
    // The computed K assumes L = 0; a different L would change the slope of the level over
    // distance and make this K wrong.
    return {0, k};
}

// Expects a value from 0 to 3, so a V mode has to be shifted down by 2 before the call.
bool IsRegion(uint16_t mode) { return mode == KXC_PS2_WRAP_REGION_CLAMP || mode == KXC_PS2_WRAP_REGION_REPEAT; }

// The mask keeps the index inside the four-entry table, so no range check is needed. A word of 0x6
// reads as REGION_CLAMP in U (2) and CLAMP in V (1).
const char* WrapNameU(uint16_t wrapMode) { return kWrapNamesU[wrapMode & 0x3]; }
const char* WrapNameV(uint16_t wrapMode) { return kWrapNamesV[(wrapMode >> 2) & 0x3]; }

// Callers have to use the returned wrap mode and not the texture's own, because the bounds are
// computed for the mode after the crop option. Directions in plain REPEAT or CLAMP keep bounds of
// 0.
Clamp ClampOf(const KXC_TEXTURE& t) {
    const KXRConvertOptions* o = kxcRecordOptions();
    uint16_t wrap = t.ps2WrapMode;
    const float uMin = t.factors[0], uMax = t.factors[1], vMin = t.factors[2], vMax = t.factors[3];
    if (o->ps2CropRepeat) {
        // Flipping both bits pairs each mode with its region form: REPEAT 0 becomes REGION_REPEAT
        // 3 and CLAMP 1 becomes REGION_CLAMP 2, and the reverse. The full range 0 to 1 is no crop
        // and leaves the mode alone.
        if (uMin != 0.0f || uMax != 1.0f) wrap ^= 0x3;
        if (vMin != 0.0f || vMax != 1.0f) wrap ^= 0xc;
    }
    Clamp c{wrap, 0, 0, 0, 0};
    // One row per direction lets U and V share the same arithmetic. The low and high pointers
    // write straight into the result, so it has to exist before the rows are built.
    struct Direction {
        uint16_t mode;
        int32_t size;
        float minimum, maximum;
        uint32_t *low, *high;
        const char *mask, *fix, *sizeName, *maxName, *minName;
    };
    const Direction directions[2] = {
        {static_cast<uint16_t>(wrap & 0x3), t.pictureWidth, uMin, uMax, &c.minU, &c.maxU, "UMSK", "UFIX", "PicWidth",
         "CropUMax", "CropUMin"},
        {static_cast<uint16_t>((wrap >> 2) & 0x3), t.pictureHeight, vMin, vMax, &c.minV, &c.maxV, "VMSK", "VFIX",
         "PicHeight", "CropVMax", "CropVMin"},
    };
    for (const Direction& d : directions) {
        const float size = static_cast<float>(d.size);
        // Region clamp bounds are texel positions: a 256 texel side cropped to 0.25 and 0.75 gives
        // 64 and 192.
        if (d.mode == KXC_PS2_WRAP_REGION_CLAMP) {
            *d.low = static_cast<uint32_t>(Truncate(size * d.minimum));
            *d.high = static_cast<uint32_t>(Truncate(size * d.maximum));
        } else if (d.mode == KXC_PS2_WRAP_REGION_REPEAT) {
            // In region repeat the two bound fields carry the mask and the fixed bits instead of a
            // minimum and maximum. A 256 texel side cropped to 0.5 and 1.0 gives mask 127 and fix
            // 128, which share no bit. Cropped to 0.25 and 0.75 it gives 127 and 64, which share
            // 0x40 and raise the warning.
            const uint32_t mask = static_cast<uint32_t>(Truncate((d.maximum - d.minimum) * size - 1.0f));
            const uint32_t fix = static_cast<uint32_t>(Truncate(size * d.minimum));
            *d.low = mask;
            *d.high = fix;
            // The warning reports the conflict without altering the values; both are already
            // stored in the result.
            if (mask & fix) {
                // The GS repeats through (u & mask) | fix: shared bits lose texels.
                const std::string head = std::string("not support crop repeat value (") + d.mask + ":0x%04x, " + d.fix +
                                         ":0x%04x) : %s";
                kxcWarning(head.c_str(), mask, fix, t.name.c_str());
                const std::string tail =
                    std::string(" # ") + d.sizeName + ":%d, " + d.maxName + ":%f, " + d.minName + ":%f";
                kxcWarning(tail.c_str(), d.size, static_cast<double>(d.maximum), static_cast<double>(d.minimum));
            }
        }
    }
    return c;
}

}  // namespace ps2out

using namespace ps2out;

// Finds the distance at which one texel covers one pixel and places mipmap level 0 there, using
// the GS rule that the level grows with log2 of the distance plus K. For a 256 by 256 picture,
// polygon area 4, UV area 1, fovy 90, height 512 and bias 0: h is 128, d is 2, l is -1 and the
// result is -16.
int32_t kxcComputeLodKPS2(int32_t pictureWidth, float polygonArea, float uvArea, float fovy, float screenHeight,
                          int32_t pictureHeight, float bias, const char* material) {
    const float texels = static_cast<float>(pictureWidth) * static_cast<float>(pictureHeight);
    // Texels per unit of length on the surface: the picture's texels times the share of it the
    // polygons use, divided by their area, then the square root to get from area to length.
    const float h = std::sqrt(texels / (polygonArea / uvArea));
    // The constant turns the field of view from degrees into radians. Half the screen height over
    // the tangent of the half angle is the projection scale in pixels.
    const float d = (screenHeight * 0.5f / h) / std::tan(fovy * 0.017453292f * 0.5f);
    const float l = bias - std::log2(d);
    const float scaled = 16.0f * l;
    // A zero area makes K infinite (or not a number): the 12-bit field takes
    // its nearest end instead of an undefined conversion.
    if (!(scaled >= -2048.0f && scaled < 2047.5f)) {
        // The negated range test above lets NaN in here as well. A zero polygon area alone drives
        // K to plus infinity and gives 2047, a zero UV area alone gives -2048, and both zero give
        // NaN and so 0.
        const int32_t k = scaled > 0.0f ? 2047 : scaled < 0.0f ? -2048 : 0;
        kxcWarning("Mipmap K is out of range (polygon area %f, UV area %f), clamped to %d : %s",
                   static_cast<double>(polygonArea), static_cast<double>(uvArea), k, material ? material : "");
        return k;
    }
    // Rounds to nearest, halves away from zero, because the cast itself truncates towards zero.
    // The limits tested above keep the rounded result within -2048 to 2047: just under 2047.5
    // still ends at 2047.
    return static_cast<int32_t>(l > 0.0f ? scaled + 0.5f : scaled - 0.5f);
}

// The mask 0x3C00 covers the environment and bump bits and the two bits above them, on any
// texture. Beyond that only the second texture counts: type 0x101 there needs the matrix,
// 0x20000101 does not, and 0x101 on the first texture alone does not. OutputPass turns a 0 into
// the flag that disables the matrix.
int kxcMaterialNeedsTexMatrixPS2(const KXC_MATERIAL* m) {
    for (int32_t i = 0; i < m->textures.count; ++i)
        if (m->textures[i].ps2MapType & 0x3C00) return 1;
    if (m->textures.count >= 2) {
        const uint32_t type = m->textures[1].ps2MapType;
        if ((type & KXC_PS2_TEXMAP_UV0) && !(type & KXC_PS2_TEXMAP_NO_UV_TRANSFORM)) return 1;
    }
    return 0;
}

namespace {

const KXCFlagName kMapTypeNames[] = {
    {0x1, "KXD_TEXMAPTYPE_MODULATE"},     {0x2, "KXD_TEXMAPTYPE_DECAL"},
    {0x4, "KXD_TEXMAPTYPE_HIGHLIGHT"},    {0x8, "KXD_TEXMAPTYPE_HIGHLIGHT2"},
    {0x10, "KXD_TEXMAPTYPE_TCC_RGB"},     {0x20, "KXD_TEXMAPTYPE_TCC_RGBA"},
    {0x40, "KXD_TEXMAPTYPE_LCM1"},        {0x100, "KXD_TEXMAPTYPE_UV0"},
    {0x200, "KXD_TEXMAPTYPE_UV1"},        {0x400, "KXD_TEXMAPTYPE_ENVIRONMENT"},
    {0x800, "KXD_TEXMAPTYPE_BUMP"},       {0x20000000, "KXD_TEXMAPTYPE_NO_UV_TRANSFORM"},
    {0x80000000, "KXD_TEXMAPTYPE_CALLBACK"},
};
// The specular and callback flags are absent because OutputPass prints them itself after this
// list.
const KXCFlagName kMatFlagNames[] = {
    {0x1, "KXD_MATFLAG_DOUBLESIDE"},          {0x8, "KXD_MATFLAG_DISABLE_LIGHTING"},
    {0x10, "KXD_MATFLAG_HIDE"},               {0x20, "KXD_MATFLAG_DISABLE_FOGGING"},
    {0x40, "KXD_MATFLAG_DISABLE_TEXMATRIX"}, {0x10000, "KXD_MATFLAG_DISABLE_ZBUF_UPDATE"},
};
const KXCFlagName kPrimNames[] = {
    {kPrimGouraud, "KXD_GSPRMODE_GS"}, {kPrimTexture, "KXD_GSPRMODE_TEX"}, {kPrimAlphaBlend, "KXD_GSPRMODE_UA"}};

// Works on real arrays only; the reference parameter keeps the array type, which a by-value
// parameter would lose to a pointer.
constexpr int Count(const auto& table) { return static_cast<int>(sizeof table / sizeof table[0]); }

// Colour and alpha values of one pass, already scaled to GS units rather than 0 to 1; cmax and
// amax are the upper limits for colour and alpha.
struct PassColours {
    float diffuse[3], specular, ambient[3], alpha, cmax, amax;
};

PassColours ColoursOf(const KXC_MATERIAL& m, const KXC_TEXTURE* t, int32_t pass) {
    PassColours p{};
    // Texture modulation on the GS treats 128 as 1.0, so textured colours scale by 128 and
    // untextured ones by 255. A diffuse of 0.5 becomes 64 or 127.5.
    float k = 128.0f;
    // The first pass takes its opacity from the material, the second from its own texture's
    // factor.
    const float alphaSource = pass == 0 ? m.diffuse.a : (t ? t->factors[4] : 0.0f);
    p.cmax = 255.0f;
    p.amax = 128.0f;
    if (!t) {
        k = 255.0f;
        p.alpha = m.diffuse.a * 128.0f;
    } else {
        const uint32_t type = MapTypeOf(m, *t);
        switch (type & KXC_PS2_TEXMAP_FUNCTION) {
            // HIGHLIGHT carries opacity only when the texture is marked TCC_RGB; otherwise alpha
            // is 0.
            case KXC_PS2_TEXMAP_HIGHLIGHT:
                p.specular = m.specularLevel * 255.0f;
                p.alpha = (type & KXC_PS2_TEXMAP_TCC_RGB) ? alphaSource * 128.0f : 0.0f;
                break;
            // Alpha keeps the 0 from the initialisation here, and its limit rises from 128 to 255.
            case KXC_PS2_TEXMAP_HIGHLIGHT2:
                p.specular = m.specularLevel * 255.0f;
                p.amax = 255.0f;
                break;
            default: p.alpha = alphaSource * 128.0f; break;
        }
    }
    const KXC_PS2CONTEXT& c = m.ps2Context[pass];
    // Runs after the texture function has set its defaults, so explicit limits of the context win
    // over them.
    if (c.colorClamp) {
        p.cmax = static_cast<float>(c.cmax);
        p.amax = static_cast<float>(c.amax);
    }
    const float diffuse[3] = {m.diffuse.r * k, m.diffuse.g * k, m.diffuse.b * k};
    // Without lighting the diffuse colour moves into the ambient term, so the surface keeps its
    // colour with no light contribution. This has to follow the switch, which may have set a
    // specular value that is cleared here.
    if (m.ps2MatFlag & KXC_PS2_MATFLAG_DISABLE_LIGHTING) {
        for (int i = 0; i < 3; ++i) {
            p.diffuse[i] = 0.0f;
            p.ambient[i] = diffuse[i];
        }
        p.specular = 0.0f;
    } else {
        const float ambient[3] = {m.ambient.r * k, m.ambient.g * k, m.ambient.b * k};
        for (int i = 0; i < 3; ++i) {
            p.diffuse[i] = diffuse[i];
            p.ambient[i] = ambient[i];
        }
    }
    return p;
}

// Writes one complete array element; `pass` selects the context and has to be 0 or 1. A null
// texture still gets the whole texture block, filled with zeros, so that all elements have the
// same layout.
void OutputPass(KXWriter* chain, const KXC_MATERIAL& m, const KXC_TEXTURE* t, int32_t pass) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const KXC_PS2CONTEXT& c = m.ps2Context[pass];
    const char *t2 = "\t\t", *t3 = "\t\t\t", *t4 = "\t\t\t\t";
    const PassColours p = ColoursOf(m, t, pass);

    kxwPrintText(chain, "%s%s(\n", {"\t", "MATERIAL"});
    kxcPrint(chain, "!g!gfff!gf", "%s%s( % #.6fF, % #.6fF, % #.6fF ), %s( % #.6fF ),\n",
             {t2, "MAT_DIFFUSE3", p.diffuse[0], p.diffuse[1], p.diffuse[2], "MAT_SPECULAR1", p.specular});
    kxcPrint(chain, "!g!gfff!gf", "%s%s( % #.6fF, % #.6fF, % #.6fF ), %s( % #.6fF ),\n",
             {t2, "MAT_AMBIENT3", p.ambient[0], p.ambient[1], p.ambient[2], "MAT_ALPHA", p.alpha});
    kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n",
             {t2, "MAT_EMISSIVE", 0.0, 0.0, 0.0, 0.0});
    kxcPrint(chain, "!g!gf!gf!gf", "%s%s( % #.6fF ), %s( % #.6fF ), %s( % #.6fF ),\n",
             {t2, "MAT_POW", 32.0, "MAT_CMAX", p.cmax, "MAT_AMAX", p.amax});

    OutputGsTest(chain, c);

    // The pass-dependent bits go into a copy, so one pass does not affect the other or the
    // material itself.
    uint32_t flag = m.ps2MatFlag;
    if (pass == 1 && FogBreaksBlend(c)) flag |= KXC_PS2_MATFLAG_DISABLE_FOGGING;
    if (m.flags & kSpecular) flag |= KXC_PS2_MATFLAG_SPECULAR_LIGHT;
    if (c.zwrite == 0) flag |= KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE;
    if (!kxcMaterialNeedsTexMatrixPS2(&m)) flag |= KXC_PS2_MATFLAG_DISABLE_TEXMATRIX;
    kxwPrint(chain, "!g!gi", "%s%s(\n", {t2, "MAT_MATFLAG", flag});
    // A specular name, LIGHT or OFF, is always printed after the list, so a separator is needed
    // whenever the list was not empty.
    if (OutputNames(chain, flag, kMatFlagNames, Count(kMatFlagNames), t3)) kxwPrintText(chain, " |\n");
    kxwPrintText(chain, "%s%s", {t3, (flag & KXC_PS2_MATFLAG_SPECULAR_LIGHT) ? "KXD_MATFLAG_SPECULAR_LIGHT"
                                                                            : "KXD_MATFLAG_SPECULAR_OFF"});
    if (flag & KXC_PS2_MATFLAG_CALLBACK) kxwPrintText(chain, " |\n%s%s", {t3, "KXD_MATFLAG_CALLBACK"});
    kxwPrintText(chain, "\n%s),\n", {t2});

    uint32_t prim = 0;
    if (!(m.flags & kFlatShading)) prim |= kPrimGouraud;
    if (m.textures.count > 0) prim |= kPrimTexture;
    if (UsesAlphaBlend(m, pass)) prim |= kPrimAlphaBlend;
    kxwPrint(chain, "!g!gi", "%s%s(\n", {t2, "MAT_GSPRIMMODE", prim});
    if (!OutputNames(chain, prim, kPrimNames, Count(kPrimNames), t3)) kxwPrintText(chain, "%s0", {t3});
    kxwPrintText(chain, "\n%s),\n", {t2});

    OutputGsAlpha(chain, c);
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {t2, "MAT_USER", m.userData});

    kxwPrintText(chain, "%s%s(\n", {t2, "MAT_TEXTURE"});
    kxwPrintText(chain, "%s%s(\n", {t3, "MAT_TEXDESC"});
    KXC_TEXTURE none{};
    const KXC_TEXTURE& tex = t ? *t : none;
    const uint32_t type = t ? MapTypeOf(m, *t) : 0;
    const std::string t5 = std::string("\t") + t4;
    kxwPrint(chain, "!g!gi", "%s%s(\n", {t4, "TEX_MAPTYPE", type});
    if (!OutputNames(chain, type, kMapTypeNames, Count(kMapTypeNames), t5.c_str()))
        kxwPrintText(chain, "%s%s0", {"\t", t4});
    kxwPrintText(chain, "\n%s),\n", {t4});

    // Evaluated once and reused for the wrap mode and all four bounds, since another call could
    // repeat its warnings.
    const Clamp clamp = t ? ClampOf(tex) : Clamp{0, 0, 0, 0, 0};
    kxwPrint(chain, "!g!gs", "%s%s(\n", {t4, "TEX_WRAPMODE", clamp.wrapMode});
    if (t)
        kxwPrintText(chain, "%s%s%s |\n%s%s%s",
                     {"\t", t4, WrapNameU(clamp.wrapMode), "\t", t4, WrapNameV(clamp.wrapMode)});
    else kxwPrintText(chain, "%s%s0", {"\t", t4});
    kxwPrintText(chain, "\n%s),\n", {t4});

    kxwPrint(chain, "!g!gs", "%s%s( %d ),\n", {t4, "TEX_IDX", tex.pictureIndex});
    kxcPrint(chain, "!g!gff", "%s%s( % #.6fF, % #.6fF ),\n", {t4, "TEX_OFFSET", tex.offsetU, tex.offsetV});
    // TA0 fills the low half and TA1 the high half: 0 and 128 pack to 0x800000. The middle 0 of
    // the printed triple is not part of this word.
    const uint32_t texa = (static_cast<uint32_t>(m.ps2Ta0) & 0xffff) | static_cast<uint32_t>(m.ps2Ta1) << 16;
    kxwPrint(chain, "!g!g!i!i!ii", "%s%s( % 4d, % 4d, % 4d ),\n", {t4, "TEX_GSTEXA", m.ps2Ta0, m.ps2Ta1, 0, texa});

    const Lod lod = t ? LodOf(m, tex) : Lod{0, 0};
    kxwPrint(chain, "!g!gs", "%s%s( %u ),\n", {t4, "TEX_GSLODL", lod.l});
    // A negative K keeps its sign in 16 bits: -16 is written as 0xfff0. The optional comment
    // divides by 16 to show it in mipmap levels.
    const uint32_t k16 = static_cast<uint32_t>(lod.k) & 0xffff;
    kxwPrint(chain, "!g!gs", "%s%s( 0x%04x ),", {t4, "TEX_GSLODK", k16});
    if (o->floatValueComment) kxwPrintText(chain, "%s/* %f */\n", {t4, lod.k / 16.0});
    else kxwPrintText(chain, "\n");

    // The crop comments are useful only where the bounds were derived from the crop, so each
    // direction is tested separately.
    const bool regionU = t && IsRegion(clamp.wrapMode & 0x3), regionV = t && IsRegion((clamp.wrapMode >> 2) & 0x3);
    kxwPrint(chain, "!g!gs", "%s%s( 0x%04x ),", {t4, "TEX_GSCLAMP_MINU", clamp.minU});
    if (o->floatValueComment && regionU)
        kxwPrintText(chain, "%s/* PicWidth:%d, CropU:%f~%f */",
                     {"\t", tex.pictureWidth, tex.factors[0], tex.factors[1]});
    kxwPrintText(chain, "\n");
    kxwPrint(chain, "!g!gs", "%s%s( 0x%04x ),\n", {t4, "TEX_GSCLAMP_MAXU", clamp.maxU});
    kxwPrint(chain, "!g!gs", "%s%s( 0x%04x ),", {t4, "TEX_GSCLAMP_MINV", clamp.minV});
    if (o->floatValueComment && regionV)
        kxwPrintText(chain, "%s/* PicHeight:%d, CropV:%f~%f */",
                     {"\t", tex.pictureHeight, tex.factors[2], tex.factors[3]});
    kxwPrintText(chain, "\n");
    kxwPrint(chain, "!g!gs", "%s%s( 0x%04x )\n", {t4, "TEX_GSCLAMP_MAXV", clamp.maxV});
    kxwPrintText(chain, "%s)\n", {t3});
    kxwPrintText(chain, "%s)\n", {t2});
    kxwPrintText(chain, "%s),\n", {"\t"});
}

// Has to use the same pass count as kxcOutputMaterialSinglePS2, because the type tells whether the
// array holds one element or two.
uint32_t PointerType(const KXC_MATERIAL& m, bool qmplus) {
    if (qmplus) return KXC_PS2_MATTYPE_MATERIAL_DESC;
    return PassCountQm(m) == 1 ? KXC_PS2_MATTYPE_SINGLE : KXC_PS2_MATTYPE_MULTI;
}

const char* PointerTypeName(uint32_t type) {
    switch (type) {
        case KXC_PS2_MATTYPE_SINGLE: return "KXD_MATTYPE_DATA_SINGLE";
        case KXC_PS2_MATTYPE_MULTI: return "KXD_MATTYPE_DATA_MULTI";
        default: return "KXD_MATTYPE_DATA_MATERIAL_DESC";
    }
}

}  // namespace

void kxcOutputMaterialSinglePS2(KXWriter* chain, const KXC_MATERIAL* m) {
    kxwPrintBinary(chain, "A16");
    kxcOutputArrayHead(chain, "KXS_MATERIAL_SINGLE", "kxmaterial_", kxcCIdent(m->name));
    const int32_t passes = PassCountQm(*m);
    // Indexing by pass stays in range because a second pass exists only with at least two
    // textures; with none, the single pass gets null.
    for (int32_t pass = 0; pass < passes; ++pass)
        OutputPass(chain, *m, m->textures.count > 0 ? &m->textures[pass] : nullptr, pass);
    kxcOutputArrayEnd(chain);
}

void kxcOutputMaterialPtrListPS2(KXWriter* chain, const KXC_OBJECT* object) {
    const bool qmplus = kxcRecordOptions()->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS;
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", kxcCIdent(object->name));
    for (int32_t i = 0; i < object->materials.count; ++i) kxcOutputMaterialPtrPS2(chain, &object->materials[i], qmplus);
    kxcOutputArrayEnd(chain);
}

void kxcOutputMaterialPtrPS2(KXWriter* chain, const KXC_MATERIAL* material, bool qmplus) {
    const uint32_t type = PointerType(*material, qmplus);
    const std::string name = kxcCIdent(material->name);
    kxwPrintText(chain, "%s%s(\n", {"\t", "MATERIALPTR"});
    kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "MAT_TYPE", PointerTypeName(type), type});
    // The prefix and the converted name have to match those the material array was declared with,
    // or the reference would not resolve.
    kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "MAT_PTR", "kxmaterial_", name});
    kxwPrintText(chain, "%s),\n", {"\t"});
}

void kxcOutputMaterialListPS2(KXWriter* chain, const KXC_OBJECT* object) {
    const int32_t count = object->materials.count;
    // An object without materials gets no pointer list either, not an empty one.
    if (count <= 0) return;
    if (kxcRecordOptions()->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS) {
        // All four record writers read this one table, so it has to be filled before the first of
        // them runs; otherwise they could disagree on which material owns a shared record.
        std::vector<KXCShareTablePS2> table(static_cast<size_t>(count));
        const KXC_MATERIAL* materials = object->materials.items;
        kxcBuildMaterialShareTablesQmplus(table.data(), materials, count);
        kxcOutputMaterialColorQmplus(chain, table.data(), materials, count);
        kxcOutputMaterialLogicQmplus(chain, table.data(), materials, count);
        kxcOutputTexMapDescQmplus(chain, table.data(), materials, count);
        kxcOutputMaterialDescQmplus(chain, table.data(), materials, count);
    } else {
        for (int32_t i = 0; i < count; ++i) kxcOutputMaterialSinglePS2(chain, &object->materials[i]);
    }
    // Comes last because its entries refer by name to the records written above.
    kxcOutputMaterialPtrListPS2(chain, object);
}
