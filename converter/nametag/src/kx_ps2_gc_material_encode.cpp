// PlayStation 2 ("__Ks") and GameCube ("__Kg") material tag writers. The
// rows are in writing order, which is not the order the readers try them in.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kx_name_code.h"
#include "kxnametag.h"

namespace {

// ---- PlayStation 2 ---------------------------------------------------------------

// Words of a texture part, offset by `base` (texture part 1 within the whole
// record for the material section, 0 within a part).
#define KX_PS2T(base, f) static_cast<int32_t>((base) + offsetof(KXPs2MaterialNameAttrTexture, f) / sizeof(int32_t))
// Word index from the start of the whole record, not of the material part, because the material
// section is handed the whole record. A row's third number is such an index and its fourth the
// number of words the code covers: 5 for "Ab!", whose writer reads v[0] to v[4].
#define KX_PS2M(f) static_cast<int32_t>(offsetof(KXPs2MaterialNameAttr, material.f) / sizeof(int32_t))
// First word of texture part 1. Passed as `base`, it lets the GS rows of the material section
// reach that part, while part 2 uses the same rows with base 0.
constexpr int32_t kPs2Slot1 = offsetof(KXPs2MaterialNameAttr, texture) / sizeof(int32_t);

// The GS codes of one context: blend and clamp, then the tests. The blend
// and clamp codes and the code of depth mode 1 differ by context.
#define KX_PS2_GS_BLEND_CODES(base, blend, clamp)                  \
    {blend, 0, KX_PS2T(base, blendA), 5, kxEncodePs2BlendValue}, \
        {clamp, 1, KX_PS2T(base, colorClampSet), 3, nullptr}
// Some values have no row and are expressed by leaving the code out: alphaTest, depthTest and
// depthWrite have a row for 0 and start as 1, and alphaFail has rows for 0 to 3 and starts as 4.
#define KX_PS2_GS_TEST_CODES(base, depthOne)                                                                   \
        {"Atf", 0, KX_PS2T(base, alphaTest), 1, nullptr}, {"Atn", 0, KX_PS2T(base, alphaTestMode), 1, nullptr}, \
        {"Ata", 1, KX_PS2T(base, alphaTestMode), 1, nullptr},                                              \
        {"Atl", 2, KX_PS2T(base, alphaTestMode), 1, nullptr},                                              \
        {"Atle", 3, KX_PS2T(base, alphaTestMode), 1, nullptr},                                             \
        {"Ate", 4, KX_PS2T(base, alphaTestMode), 1, nullptr},                                              \
        {"Atge", 5, KX_PS2T(base, alphaTestMode), 1, nullptr},                                             \
        {"Atg", 6, KX_PS2T(base, alphaTestMode), 1, nullptr},                                              \
        {"Atne", 7, KX_PS2T(base, alphaTestMode), 1, nullptr},                                             \
        {"Ar#$", 1, KX_PS2T(base, alphaRefSet), 2, nullptr}, {"Afk", 0, KX_PS2T(base, alphaFail), 1, nullptr}, \
        {"Aff", 1, KX_PS2T(base, alphaFail), 1, nullptr}, {"Afz", 2, KX_PS2T(base, alphaFail), 1, nullptr},  \
        {"Afr", 3, KX_PS2T(base, alphaFail), 1, nullptr}, {"Dto", 1, KX_PS2T(base, destAlphaTest), 1, nullptr}, \
        {"Dt0", 0, KX_PS2T(base, destAlphaMode), 1, nullptr},                                              \
        {"Dt1", 1, KX_PS2T(base, destAlphaMode), 1, nullptr}, {"Ztf", 0, KX_PS2T(base, depthTest), 1, nullptr}, \
        {"Ztn", 0, KX_PS2T(base, depthTestMode), 1, nullptr},                                              \
        {depthOne, 1, KX_PS2T(base, depthTestMode), 1, nullptr},                                           \
        {"Ztge", 2, KX_PS2T(base, depthTestMode), 1, nullptr},                                             \
        {"Ztg", 3, KX_PS2T(base, depthTestMode), 1, nullptr}, {"Zwf", 0, KX_PS2T(base, depthWrite), 1, nullptr}

// EncodeCodes runs through the rows from first to last, so moving a row changes the order of the
// codes in a name. Rows that share a field stand for its different values: alphaFlag 2 is "Atr", 3
// is "Apt".
const KXMatNameAttrCode kPs2MaterialCodes[] = {
    {"D", 1, KX_PS2M(doubleSide), 1, nullptr},
    {"D2", 1, KX_PS2M(doubleSide2), 1, nullptr},
    {"Nl", 1, KX_PS2M(ignoreLight), 1, nullptr},
    {"Nf", 1, KX_PS2M(disableFogging), 1, nullptr},
    {"Aop", 1, KX_PS2M(alphaFlag), 1, nullptr},
    {"Atr", 2, KX_PS2M(alphaFlag), 1, nullptr},
    {"Apt", 3, KX_PS2M(alphaFlag), 1, nullptr},
    {"Sto", 1, KX_PS2M(specularType), 1, nullptr},
    {"Stf", 2, KX_PS2M(specularType), 1, nullptr},
    KX_PS2_GS_BLEND_CODES(kPs2Slot1, "Ab!", "Cc1#$$"),
    {"Ta$$", 0, KX_PS2M(ta0), 2, nullptr},
    KX_PS2_GS_TEST_CODES(kPs2Slot1, "Ztl"),
    {"Sk+", 0, KX_PS2M(sortKey), 1, nullptr},
    {"Cb", 1, KX_PS2M(callBack), 1, nullptr},
    {"X*", 0, KX_PS2M(userData), 1, nullptr},
};
// 12 rows, the 23 of the test macro and 3 more. The reader's table for this section has 38 rows
// too; a code added here needs its row there, or it does not read back.
static_assert(sizeof kPs2MaterialCodes / sizeof kPs2MaterialCodes[0] == 38);

// Texture part 2 writes its texture codes, then its GS codes; part 1 only
// the texture codes (its GS codes are in the material section).
constexpr int kPs2TextureCodeCount = 13;
// The 13 texture rows must stay in front, because part 1 takes the first kPs2TextureCodeCount rows
// of this table, and that count has to follow a new texture row. Fields count from the start of
// the part, which is what a texture section is handed.
const KXMatNameAttrCode kPs2TextureCodes[] = {
    {"Bm", 1, KX_PS2T(0, texFunction), 1, nullptr},
    {"Bd", 2, KX_PS2T(0, texFunction), 1, nullptr},
    {"Bh", 3, KX_PS2T(0, texFunction), 1, nullptr},
    {"Bh2", 4, KX_PS2T(0, texFunction), 1, nullptr},
    {"Pb#%", 1, KX_PS2T(0, paletteBankSet), 2, nullptr},
    {"Me", 1, KX_PS2T(0, envMap), 1, nullptr},
    {"Uc", 1, KX_PS2T(0, wrapU), 1, nullptr},
    {"Ur", 2, KX_PS2T(0, wrapU), 1, nullptr},
    {"Vc", 1, KX_PS2T(0, wrapV), 1, nullptr},
    {"Vr", 2, KX_PS2T(0, wrapV), 1, nullptr},
    {"Tc0", 1, KX_PS2T(0, colorComponent), 1, nullptr},
    {"Tc1", 2, KX_PS2T(0, colorComponent), 1, nullptr},
    {"Mp!", 0, KX_PS2T(0, mipmapSet), 4, kxEncodePs2MipmapValue},
    KX_PS2_GS_BLEND_CODES(0, "Ab2!", "Cc2#$$"),
    KX_PS2_GS_TEST_CODES(0, "Zt1"),
};
static_assert(sizeof kPs2TextureCodes / sizeof kPs2TextureCodes[0] == 38);

#undef KX_PS2_GS_TEST_CODES
#undef KX_PS2_GS_BLEND_CODES
#undef KX_PS2M
#undef KX_PS2T

// ---- GameCube ----------------------------------------------------------------------

#define KX_GCM(f) static_cast<int32_t>(offsetof(KXGcMaterialNameAttrMaterial, f) / sizeof(int32_t))
// Both GameCube macros count words from the start of the part's own struct, since
// kxEncodeGcMaterialNameAttr hands each section a pointer to its part.
#define KX_GCT(f) static_cast<int32_t>(offsetof(KXGcMaterialNameAttrTexture, f) / sizeof(int32_t))

// Compare functions in the GameCube order.
#define KX_GC_COMPARE_CODES(prefix, suffix, f)                                                             \
    {prefix "n" suffix, 0, KX_GCM(f), 1, nullptr}, {prefix "l" suffix, 1, KX_GCM(f), 1, nullptr},           \
        {prefix "le" suffix, 2, KX_GCM(f), 1, nullptr}, {prefix "e" suffix, 3, KX_GCM(f), 1, nullptr},      \
        {prefix "ne" suffix, 4, KX_GCM(f), 1, nullptr}, {prefix "ge" suffix, 5, KX_GCM(f), 1, nullptr},     \
        {prefix "g" suffix, 6, KX_GCM(f), 1, nullptr}, {prefix "a" suffix, 7, KX_GCM(f), 1, nullptr}

// The compare macro joins adjacent string literals into eight codes, one per function: "Ac", "le"
// and "0" give "Acle0", value 2 of alphaCompare0. "Ar0#$" covers a switch and the word after it,
// "Ar1$" the reference alone.
const KXMatNameAttrCode kGcMaterialCodes[] = {
    {"D", 1, KX_GCM(doubleSide), 1, nullptr},
    {"D2", 1, KX_GCM(doubleSide2), 1, nullptr},
    {"Nl", 1, KX_GCM(ignoreLight), 1, nullptr},
    {"Nf", 1, KX_GCM(disableFogging), 1, nullptr},
    {"Aop", 1, KX_GCM(alphaFlag), 1, nullptr},
    {"Atr", 2, KX_GCM(alphaFlag), 1, nullptr},
    {"Apt", 3, KX_GCM(alphaFlag), 1, nullptr},
    {"Ab!", 0, KX_GCM(blendMode), 4, kxEncodeGcBlendValue},
    {"Uvn", 1, KX_GCM(uvMode), 1, nullptr},
    {"Uvh", 2, KX_GCM(uvMode), 1, nullptr},
    {"Uvf", 3, KX_GCM(uvMode), 1, nullptr},
    {"Sto", 1, KX_GCM(specularType), 1, nullptr},
    {"Stf", 2, KX_GCM(specularType), 1, nullptr},
    {"Vte", 1, KX_GCM(vte), 1, nullptr},
    KX_GC_COMPARE_CODES("Ac", "0", alphaCompare0),
    KX_GC_COMPARE_CODES("Ac", "1", alphaCompare1),
    {"Ar0#$", 1, KX_GCM(alphaRef0Set), 2, nullptr},
    {"Ar1$", 0, KX_GCM(alphaRef1), 1, nullptr},
    {"Aoa", 0, KX_GCM(alphaOp), 1, nullptr},
    {"Aoo", 1, KX_GCM(alphaOp), 1, nullptr},
    {"Aox", 2, KX_GCM(alphaOp), 1, nullptr},
    {"Aonx", 3, KX_GCM(alphaOp), 1, nullptr},
    {"Zcf", 0, KX_GCM(depthCompare), 1, nullptr},
    KX_GC_COMPARE_CODES("Zc", "", depthCompareMode),
    {"Zwf", 0, KX_GCM(depthWrite), 1, nullptr},
    {"Zla", 1, KX_GCM(zLocation), 1, nullptr},
    {"Zlb", 2, KX_GCM(zLocation), 1, nullptr},
    {"Sk+", 0, KX_GCM(sortKey), 1, nullptr},
    {"Cb", 1, KX_GCM(callBack), 1, nullptr},
    {"X*", 0, KX_GCM(userData), 1, nullptr},
};
static_assert(sizeof kGcMaterialCodes / sizeof kGcMaterialCodes[0] == 51);

// One table serves all texture parts although their defaults differ: blend 6 is the default from
// part 2 on, but has to be written as "Bd2" in part 1. "Lbf" is there because lodBias starts as 1
// in the later parts, so its 0 needs a text.
const KXMatNameAttrCode kGcTextureCodes[] = {
    {"Bm", 0, KX_GCT(blend), 1, nullptr},       {"Bd", 1, KX_GCT(blend), 1, nullptr},
    {"Br", 2, KX_GCT(blend), 1, nullptr},       {"Bb", 3, KX_GCT(blend), 1, nullptr},
    {"Bp", 4, KX_GCT(blend), 1, nullptr},       {"Ba", 5, KX_GCT(blend), 1, nullptr},
    {"Bd2", 6, KX_GCT(blend), 1, nullptr},      {"Bs", 7, KX_GCT(blend), 1, nullptr},
    {"Bs2", 8, KX_GCT(blend), 1, nullptr},      {"Bad", 9, KX_GCT(blend), 1, nullptr},
    {"Bsb", 10, KX_GCT(blend), 1, nullptr},     {"Pb#%", 1, KX_GCT(paletteBankSet), 2, nullptr},
    {"Me", 1, KX_GCT(envMap), 1, nullptr},      {"Uc", 1, KX_GCT(wrapU), 1, nullptr},
    {"Ur", 2, KX_GCT(wrapU), 1, nullptr},       {"Um", 3, KX_GCT(wrapU), 1, nullptr},
    {"Vc", 1, KX_GCT(wrapV), 1, nullptr},       {"Vr", 2, KX_GCT(wrapV), 1, nullptr},
    {"Vm", 3, KX_GCT(wrapV), 1, nullptr},       {"Lbo", 1, KX_GCT(lodBias), 1, nullptr},
    {"Lbf", 0, KX_GCT(lodBias), 1, nullptr},
};
static_assert(sizeof kGcTextureCodes / sizeof kGcTextureCodes[0] == 21);

#undef KX_GC_COMPARE_CODES
#undef KX_GCT
#undef KX_GCM

template <class T>
const int32_t* Words(const T* part) {
    return reinterpret_cast<const int32_t*>(part);
}

template <size_t N>
constexpr int CountOf(const KXMatNameAttrCode (&)[N]) {
    return static_cast<int>(N);
}

}  // namespace

// The words are A, B, C, FIX and D, while the text has FIX in the place of C: 0, 1, 2, 128, 1
// gives "sd128d". A result of 0 means no text.
int kxEncodePs2BlendValue(char* text, size_t size, const int32_t* v) {
    static const char kColour[] = "sdz";
    const int32_t a = v[0], b = v[1], c = v[2], fix = v[3], d = v[4];
    // These are the values kxInitPs2MaterialNameAttr sets, so the two must change together. FIX is
    // not looked at, as it has no place in the text unless C is 2.
    if (a == 0 && b == 1 && c == 0 && d == 1) return 0;
    // The limits keep the indexes inside "sdz". With FIX held to 255 as well, the text has at most
    // six characters and fits `code` with its zero.
    if (a < 0 || a > 2 || b < 0 || b > 2 || d < 0 || d > 2 || c < 0 || c > 2) return 0;
    char code[8];
    if (c == 2) {
        if (fix < 0 || fix > 255) return 0;
        std::snprintf(code, sizeof code, "%c%c%d%c", kColour[a], kColour[b], static_cast<int>(fix), kColour[d]);
    } else {
        std::snprintf(code, sizeof code, "%c%c%c%c", kColour[a], kColour[b], kColour[c], kColour[d]);
    }
    return kxtag::PutText(text, size, code);
}

int kxEncodePs2MipmapValue(char* text, size_t size, const int32_t* v) {
    const int32_t lcm = v[1], l = v[2], k = v[3];
    // The first word is the switch that ReadMipmap sets to 1; without it there is no text. K must
    // fit 12 signed bits, or the mask below would change it: 2048 would read back as -2048.
    if (v[0] != 1 || lcm < 0 || lcm > 1 || l < 0 || l > 3 || k < -2048 || k > 2047) return 0;
    char code[8];
    // K goes out as three hex digits of two's complement: LCM 1, L 2 and K -16 give "12ff0".
    std::snprintf(code, sizeof code, "%01d%01d%03x", static_cast<int>(lcm), static_cast<int>(l),
                  static_cast<unsigned>(k) & 0xfffu);
    return kxtag::PutText(text, size, code);
}

int kxEncodeGcBlendValue(char* text, size_t size, const int32_t* v) {
    // Each value must take one character, because ReadGcBlend accepts exactly four: 1, 4, 5, 5
    // gives "1455". The defaults are not singled out here, unlike in the PlayStation 2 blend
    // writer.
    if (v[0] < 0 || v[0] > 3 || v[1] < 0 || v[1] > 7 || v[2] < 0 || v[2] > 7 || v[3] < 0 || v[3] > 15) return 0;
    char code[8];
    std::snprintf(code, sizeof code, "%1d%1d%1d%1x", static_cast<int>(v[0]), static_cast<int>(v[1]),
                  static_cast<int>(v[2]), static_cast<unsigned>(v[3]));
    return kxtag::PutText(text, size, code);
}

int kxEncodePs2MaterialNameAttr(char* name, size_t size, const KXPs2MaterialNameAttr* attr) {
    KXPs2MaterialNameAttr defaults;
    // The reader starts from the same defaults, so a code left out of the name comes back as its
    // default value.
    kxInitPs2MaterialNameAttr(&defaults);
    constexpr size_t kTextureWords = sizeof(KXPs2MaterialNameAttrTexture) / sizeof(int32_t);
    // The material section covers the whole record because it also writes the GS codes of texture
    // part 1. "_T1" is therefore limited to the texture rows; the full table would add GS codes
    // under the names of context 2, such as "Ab2", which the reader's table for part 1 does not
    // have.
    const kxtag::Section sections[] = {
        {"", kPs2MaterialCodes, CountOf(kPs2MaterialCodes), Words(attr), Words(&defaults),
         sizeof *attr / sizeof(int32_t)},
        {"_T1", kPs2TextureCodes, kPs2TextureCodeCount, Words(&attr->texture[0]), Words(&defaults.texture[0]),
         kTextureWords},
        {"_T2", kPs2TextureCodes, CountOf(kPs2TextureCodes), Words(&attr->texture[1]), Words(&defaults.texture[1]),
         kTextureWords},
    };
    return kxtag::EncodeTag(name, size, "__Ks", sections, static_cast<int>(sizeof sections / sizeof sections[0]));
}

int kxEncodeGcMaterialNameAttr(char* name, size_t size, const KXGcMaterialNameAttr* attr) {
    KXGcMaterialNameAttr defaults;
    kxInitGcMaterialNameAttr(&defaults);
    constexpr size_t kTextureWords = sizeof(KXGcMaterialNameAttrTexture) / sizeof(int32_t);
    static const char* const kMarkers[KX_GC_MATERIAL_NAME_ATTR_TEXTURES] = {"_T1", "_T2", "_T3", "_T4"};
    kxtag::Section sections[1 + KX_GC_MATERIAL_NAME_ATTR_TEXTURES];
    sections[0] = {"", kGcMaterialCodes, CountOf(kGcMaterialCodes), Words(&attr->material), Words(&defaults.material),
                   sizeof attr->material / sizeof(int32_t)};
    // Each part is compared with its own default part, since part 1 starts with other blend and
    // lodBias values than the rest.
    for (int i = 0; i < KX_GC_MATERIAL_NAME_ATTR_TEXTURES; ++i)
        sections[1 + i] = {kMarkers[i], kGcTextureCodes, CountOf(kGcTextureCodes), Words(&attr->texture[i]),
                           Words(&defaults.texture[i]), kTextureWords};
    return kxtag::EncodeTag(name, size, "__Kg", sections, 1 + KX_GC_MATERIAL_NAME_ATTR_TEXTURES);
}
