// Material tags: "__Kq" followed by short codes, table driven (the code
// reader is shared with the other material tags).
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kxnametag.h"
#include "kx_name_code.h"

namespace {

// Converts a material attribute struct to and from a short text tag carried inside a name. Each
// part of the struct is viewed as a flat array of 32-bit words, and two constant tables tie codes
// to a word index, a value and, where a code packs several values in its own format, a pair of
// custom functions. Decoding fills the struct with defaults first and then lets the codes found in
// the name overwrite words. Encoding compares the struct with the same defaults and writes codes
// only for differences, so both directions must share one set of defaults.
constexpr const char* kTag = "__Kq";
constexpr int kMaterialFields = 32;
constexpr int kTextureFields = 18;
// Fields() treats these structs as int32_t arrays, so a size mismatch has to stop the build. Only
// the total size is checked: two swapped members would pass and send codes to the wrong word, so
// the enums below must follow the member order by hand.
static_assert(sizeof(KXMaterialNameAttrMaterial) == kMaterialFields * sizeof(int32_t));
static_assert(sizeof(KXMaterialNameAttrTexture) == kTextureFields * sizeof(int32_t));

using kxtag::HexDigit;
using kxtag::Row;
using kxtag::Table;

// ---- custom codes ----------------------------------------------------------------

constexpr char kEquations[] = "nxasr";

// Reads the text after "Bl" into switch, equation, source and destination. "Bla45" arrives as s =
// "a45" with n = 3 and gives equation 2, source 4, destination 5. Nothing is written before the
// checks pass, so a refused code leaves the fields as they were.
bool DecodeBlend(int32_t* f, const char* s, int n, const Row&) {
    // 'f' is not an equation letter, so it can serve as the off switch. The equation and factors
    // keep their values.
    if (n >= 1 && s[0] == 'f') {
        f[0] = 0;
        return true;
    }
    if (n < 3) return false;
    const char* letter = std::strchr(kEquations, s[0]);
    int source = HexDigit(s[1]), destination = HexDigit(s[2]);
    // strchr also finds the terminating NUL, which would yield index 5, so that character is
    // refused separately. Factors end at 14, the limit the encoder uses too.
    if (!letter || s[0] == '\0' || source < 0 || source >= 15 || destination < 0 || destination >= 15) return false;
    // The position in kEquations is the stored value: 'n' is 0, 'a' is 2, 'r' is 4. Reordering the
    // string would change the meaning of names already written.
    f[1] = static_cast<int32_t>(letter - kEquations);
    f[2] = source;
    f[3] = destination;
    return true;
}

// Produces the text after "Bl"; returning 0 makes EncodeCode drop the whole code. Equation 1,
// source 4, destination 1 become "x41".
int EncodeBlend(char* out, size_t size, const int32_t* f) {
    // Off takes precedence: the equation and factors are not written, so they come back as
    // defaults after decoding.
    if (f[0] == 0) return kxtag::PutText(out, size, "f");
    if (f[1] < 0 || f[1] > 4 || f[2] < 0 || f[2] > 14 || f[3] < 0 || f[3] > 14) return 0;
    // These are the default equation and factors, which decoding sets before it reads a code.
    if (f[1] == 2 && f[2] == 4 && f[3] == 5) return 0;
    char text[8];
    std::snprintf(text, sizeof text, "%c%x%x", kEquations[f[1]], f[2], f[3]);
    return kxtag::PutText(out, size, text);
}

// Two hex digits, and their presence also turns the switch on, because its default is 0: "Bs41"
// stores 1, 4, 1.
bool DecodeBlendSeparate(int32_t* f, const char* s, int n, const Row&) {
    if (n < 2) return false;
    int source = HexDigit(s[0]), destination = HexDigit(s[1]);
    if (source < 0 || source >= 15 || destination < 0 || destination >= 15) return false;
    f[0] = 1;
    f[1] = source;
    f[2] = destination;
    return true;
}

// While the switch is 0 the alpha factors get no code, even if they differ from the defaults.
int EncodeBlendSeparate(char* out, size_t size, const int32_t* f) {
    if (f[0] == 0 || f[1] < 0 || f[1] > 14 || f[2] < 0 || f[2] > 14) return 0;
    char text[8];
    std::snprintf(text, sizeof text, "%1x%1x", f[1], f[2]);
    return kxtag::PutText(out, size, text);
}

// ---- tables -------------------------------------------------------------------------

enum MaterialField {
    // The enumerators are word indices into KXMaterialNameAttrMaterial, counted from 0.
    kDoubleSide,
    kDoubleSide2,
    kTwoSidedLighting,
    kIgnoreLight,
    kDisableFogging,
    kAlphaFlag,
    kSpecularType,
    kSortKey,
    kCallBack,
    kUserData,
    kUserProfile,
    // "Bl!" handles four adjacent words starting here, indices 11 to 14, so these four cannot be
    // separated.
    kBlendFlag,
    kBlendEquation,
    kBlendSrcRGB,
    kBlendDstRGB,
    kBlendFuncSeparate,
    kBlendSrcA,
    kBlendDstA,
    kBlendConstColor,
    kBlendLogicFlag,
    kBlendLogicOperation,
    kAlphaTest,
    kAlphaTestMode,
    kManualSetting,
    kManualAlphaRef,
    kZBufferComp,
    kDepthCompFunction,
    kDepthWriting,
    // Index 28. "Cw!" covers four words from here, 28 to 31, which completes the 32 words of the
    // struct.
    kRWriting,
};

enum TextureField {
    kTextureKind,
    kEnvMap,
    kEnvMapDualParaboloid,
    kWrapU,
    kWrapV,
    kBorderColor,
    // "F!" covers indices 6 to 9 and so includes kAnisotropic, which also has its own "An" rows.
    kFilterMode,
    kMagFilter,
    kMinFilter,
    kAnisotropic,
    kMipmapBase,
    kMipmapMax,
    kMinLod,
    kMaxLod,
    kLodBias,
    kNormalMapSpace,
    kReverseX,
    kNormalMapAxly,
};

// A row gives the pattern, the value a fixed code stores, the first word, the word count, and the
// writer and reader for a '!' pattern. Several rows may share a word, one per value. A code must
// match a pattern to its end, so "Atl" does not catch "Atle" and their order is free.
const Row kMaterialRows[] = {
    {"D", 1, kDoubleSide, 1, nullptr, nullptr},
    {"D2", 1, kDoubleSide2, 1, nullptr, nullptr},
    {"T", 1, kTwoSidedLighting, 1, nullptr, nullptr},
    {"Nl", 1, kIgnoreLight, 1, nullptr, nullptr},
    {"Nf", 1, kDisableFogging, 1, nullptr, nullptr},
    {"Aop", 1, kAlphaFlag, 1, nullptr, nullptr},
    {"Atr", 2, kAlphaFlag, 1, nullptr, nullptr},
    {"Apt", 3, kAlphaFlag, 1, nullptr, nullptr},
    {"Sto", 1, kSpecularType, 1, nullptr, nullptr},
    {"Stf", 2, kSpecularType, 1, nullptr, nullptr},
    {"Sk+", 0, kSortKey, 1, nullptr, nullptr},
    {"Cb", 1, kCallBack, 1, nullptr, nullptr},
    {"X*", 0, kUserData, 1, nullptr, nullptr},
    {"Bl!", 0, kBlendFlag, 4, EncodeBlend, DecodeBlend},
    {"Bs!", 0, kBlendFuncSeparate, 3, EncodeBlendSeparate, DecodeBlendSeparate},
    {"Bc*", 0, kBlendConstColor, 1, nullptr, nullptr},
    {"Lo!", 0, kBlendLogicFlag, 2, kxEncodeLogicOpValue, kxtag::kxParseMatNameAttrLogicOp},
    {"Atf", 0, kAlphaTest, 1, nullptr, nullptr},
    {"Atn", 0, kAlphaTestMode, 1, nullptr, nullptr},
    {"Atl", 1, kAlphaTestMode, 1, nullptr, nullptr},
    {"Ate", 2, kAlphaTestMode, 1, nullptr, nullptr},
    {"Atle", 3, kAlphaTestMode, 1, nullptr, nullptr},
    {"Atg", 4, kAlphaTestMode, 1, nullptr, nullptr},
    {"Atne", 5, kAlphaTestMode, 1, nullptr, nullptr},
    {"Atge", 6, kAlphaTestMode, 1, nullptr, nullptr},
    {"Ata", 7, kAlphaTestMode, 1, nullptr, nullptr},
    {"Ar#$", 1, kManualSetting, 2, nullptr, nullptr},
    {"Zcf", 0, kZBufferComp, 1, nullptr, nullptr},
    {"Zcn", 0, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zcl", 1, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zce", 2, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zcle", 3, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zcg", 4, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zcne", 5, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zcge", 6, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zca", 7, kDepthCompFunction, 1, nullptr, nullptr},
    {"Zwf", 0, kDepthWriting, 1, nullptr, nullptr},
    {"Cw!", 0, kRWriting, 4, kxtag::kxFormatMatNameAttrColorWrite, kxtag::kxParseMatNameAttrColorWrite},
    {"P1", 1, kUserProfile, 1, nullptr, nullptr},
    {"P2", 2, kUserProfile, 1, nullptr, nullptr},
    {"P3", 3, kUserProfile, 1, nullptr, nullptr},
    {"P4", 4, kUserProfile, 1, nullptr, nullptr},
    {"P5", 5, kUserProfile, 1, nullptr, nullptr},
    {"P6", 6, kUserProfile, 1, nullptr, nullptr},
    {"P7", 7, kUserProfile, 1, nullptr, nullptr},
    {"P8", 8, kUserProfile, 1, nullptr, nullptr},
    {"P9", 9, kUserProfile, 1, nullptr, nullptr},
    {"Pa", 10, kUserProfile, 1, nullptr, nullptr},
    {"Pb", 11, kUserProfile, 1, nullptr, nullptr},
    {"Pc", 12, kUserProfile, 1, nullptr, nullptr},
    {"Pd", 13, kUserProfile, 1, nullptr, nullptr},
    {"Pe", 14, kUserProfile, 1, nullptr, nullptr},
    {"Pf", 15, kUserProfile, 1, nullptr, nullptr},
};
static_assert(sizeof kMaterialRows / sizeof kMaterialRows[0] == 53);

// The same letters can differ from the material table: "Bc*" is the blend constant colour there
// and the border colour here, so the current section decides. The wrap rows cover 0 to 4; the
// default of 5 has no code and is expressed by leaving the code out.
const Row kTextureRows[] = {
    {"Tn", 1, kTextureKind, 1, nullptr, nullptr},     {"Tb", 2, kTextureKind, 1, nullptr, nullptr},
    {"Td", 3, kTextureKind, 1, nullptr, nullptr},     {"Ts", 4, kTextureKind, 1, nullptr, nullptr},
    {"Th", 5, kTextureKind, 1, nullptr, nullptr},     {"Tp", 6, kTextureKind, 1, nullptr, nullptr},
    {"Te", 7, kTextureKind, 1, nullptr, nullptr},     {"Tm", 8, kTextureKind, 1, nullptr, nullptr},
    {"Ta", 9, kTextureKind, 1, nullptr, nullptr},     {"To", 10, kTextureKind, 1, nullptr, nullptr},
    {"Tu1", 11, kTextureKind, 1, nullptr, nullptr},   {"Tu2", 12, kTextureKind, 1, nullptr, nullptr},
    {"Tu3", 13, kTextureKind, 1, nullptr, nullptr},   {"Tu4", 14, kTextureKind, 1, nullptr, nullptr},
    {"Tu5", 15, kTextureKind, 1, nullptr, nullptr},   {"Tu6", 16, kTextureKind, 1, nullptr, nullptr},
    {"Tu7", 17, kTextureKind, 1, nullptr, nullptr},   {"Tu8", 18, kTextureKind, 1, nullptr, nullptr},
    {"Me", 1, kEnvMap, 1, nullptr, nullptr},          {"Dp", 1, kEnvMapDualParaboloid, 1, nullptr, nullptr},
    {"Uc", 0, kWrapU, 1, nullptr, nullptr},           {"Ur", 1, kWrapU, 1, nullptr, nullptr},
    {"Um", 2, kWrapU, 1, nullptr, nullptr},           {"Ub", 3, kWrapU, 1, nullptr, nullptr},
    {"Ue", 4, kWrapU, 1, nullptr, nullptr},           {"Vc", 0, kWrapV, 1, nullptr, nullptr},
    {"Vr", 1, kWrapV, 1, nullptr, nullptr},           {"Vm", 2, kWrapV, 1, nullptr, nullptr},
    {"Vb", 3, kWrapV, 1, nullptr, nullptr},           {"Ve", 4, kWrapV, 1, nullptr, nullptr},
    {"Bc*", 0, kBorderColor, 1, nullptr, nullptr},    {"F!", 0, kFilterMode, 4, kxtag::kxFormatMatNameAttrFilter, kxtag::kxParseMatNameAttrFilter},
    {"An1", 0, kAnisotropic, 1, nullptr, nullptr},    {"An2", 1, kAnisotropic, 1, nullptr, nullptr},
    {"An4", 2, kAnisotropic, 1, nullptr, nullptr},    {"An8", 3, kAnisotropic, 1, nullptr, nullptr},
    {"Mb+", 0, kMipmapBase, 1, nullptr, nullptr},     {"Mx+", 0, kMipmapMax, 1, nullptr, nullptr},
    {"Ln/", 0, kMinLod, 1, nullptr, nullptr},         {"Lx/", 0, kMaxLod, 1, nullptr, nullptr},
    {"Lb/", 0, kLodBias, 1, nullptr, nullptr},        {"Nts", 1, kNormalMapSpace, 1, nullptr, nullptr},
    {"Nos", 2, kNormalMapSpace, 1, nullptr, nullptr}, {"Rvx", 1, kReverseX, 1, nullptr, nullptr},
    {"Axly", 1, kNormalMapAxly, 1, nullptr, nullptr},
};
static_assert(sizeof kTextureRows / sizeof kTextureRows[0] == 45);

constexpr Table kMaterialTable{kMaterialRows, static_cast<int>(sizeof kMaterialRows / sizeof kMaterialRows[0])};
constexpr Table kTextureTable{kTextureRows, static_cast<int>(sizeof kTextureRows / sizeof kTextureRows[0])};

// Word view of a part for the table-driven code. It depends on the struct consisting of 32-bit
// members without padding.
int32_t* Fields(KXMaterialNameAttrMaterial* part) { return reinterpret_cast<int32_t*>(part); }
int32_t* Fields(KXMaterialNameAttrTexture* part) { return reinterpret_cast<int32_t*>(part); }
const int32_t* Fields(const KXMaterialNameAttrMaterial* part) { return reinterpret_cast<const int32_t*>(part); }
const int32_t* Fields(const KXMaterialNameAttrTexture* part) { return reinterpret_cast<const int32_t*>(part); }

// The encoder's view of the tables.
const std::vector<KXMatNameAttrCode> kMaterialCodes(std::begin(kMaterialRows), std::end(kMaterialRows));
// These vectors are filled during dynamic initialisation, so encoding from a static initialiser in
// another source file could find them empty. Decoding uses the constant tables instead.
const std::vector<KXMatNameAttrCode> kTextureCodes(std::begin(kTextureRows), std::end(kTextureRows));

}  // namespace

// Sets the baseline for both directions. The encoder leaves out values equal to it, so changing a
// default also changes what existing names decode to.
void kxInitMaterialNameAttr(KXMaterialNameAttr* attr) {
    std::memset(attr, 0, sizeof *attr);
    KXMaterialNameAttrMaterial& m = attr->material;
    m.sortKey = 100;
    m.blendFlag = 1;
    // Together with factors 4 and 5 this is the combination EncodeBlend leaves out, so the two
    // places must agree.
    m.blendEquation = 2;
    m.blendSrcFactorRGB = 4;
    m.blendDstFactorRGB = 5;
    m.blendSrcFactorA = 4;
    m.blendDstFactorA = 5;
    m.blendLogicOperation = 5;
    m.alphaTest = 1;
    // Equals the value of the "Atg" row, which the encoder therefore never needs to write.
    m.alphaTestMode = 4;
    m.zBufferComp = 1;
    m.depthCompFunction = 3;
    m.depthWriting = 1;
    m.rWriting = m.gWriting = m.bWriting = m.aWriting = 1;
    for (KXMaterialNameAttrTexture& t : attr->texture) {
        t.wrapTypeU = 5;
        t.wrapTypeV = 5;
        t.magFilterMode = 1;
        t.minFilterMode = 4;
        t.mipmapMaxLevel = 1000;
        // LOD limits are kept as raw 32-bit patterns. This one exceeds the int32_t range as an
        // unsigned literal, hence the cast.
        t.minLOD = static_cast<int32_t>(0xc47a0000u);
        t.maxLOD = 0x447a0000;
    }
}

// Clears attr before reading, so earlier contents do not survive and a word without a code in the
// name holds its default.
int kxDecodeMaterialNameAttr(KXMaterialNameAttr* attr, const char* name) {
    kxInitMaterialNameAttr(attr);
    return kxtag::DecodeTag(name, kTag, &kMaterialTable, Fields(&attr->material),
                            [attr](char letter, int part, const Table** table, int32_t** fields) {
                                if (letter != 'T') return false;
                                // Names count textures from 1 and the array from 0, so "_T1" fills
                                // texture[0]. Part 0 leads back to the material codes.
                                if (part == 0) {
                                    *table = &kMaterialTable;
                                    *fields = Fields(&attr->material);
                                } else if (part <= KX_MATERIAL_NAME_ATTR_TEXTURES) {
                                    *table = &kTextureTable;
                                    *fields = Fields(&attr->texture[part - 1]);
                                } else {
                                    *fields = nullptr;  // no such part: skip its codes
                                }
                                return true;
                            });
}

// name is both input and output: it must hold a terminated string on entry, and size is the
// capacity of the whole buffer. Returns the length of the tag text, 0 if everything written would
// be default, or -1 if the result does not fit.
int kxEncodeMaterialNameAttr(char* name, size_t size, const KXMaterialNameAttr* attr) {
    KXMaterialNameAttr defaults;
    kxInitMaterialNameAttr(&defaults);
    std::vector<kxtag::Section> sections;
    // The material section must come first, because EncodeTag writes the first section without a
    // marker.
    sections.push_back({"", kMaterialCodes.data(), static_cast<int>(kMaterialCodes.size()), Fields(&attr->material),
                        Fields(&defaults.material), kMaterialFields});
    // One marker per texture, in array order; the assertion keeps the list in step with the
    // struct.
    static const char* const kMarkers[] = {"_T1", "_T2", "_T3", "_T4", "_T5", "_T6", "_T7", "_T8"};
    static_assert(sizeof kMarkers / sizeof kMarkers[0] == KX_MATERIAL_NAME_ATTR_TEXTURES);
    for (int i = 0; i < KX_MATERIAL_NAME_ATTR_TEXTURES; ++i)
        sections.push_back({kMarkers[i], kTextureCodes.data(), static_cast<int>(kTextureCodes.size()),
                            Fields(&attr->texture[i]), Fields(&defaults.texture[i]), kTextureFields});
    return kxtag::EncodeTag(name, size, kTag, sections.data(), static_cast<int>(sections.size()));
}

// Edits name in place without needing its capacity, since removal can only shorten the text. tag
// must not be empty, as each pass of RemoveTag relies on deleting at least the tag itself.
void kxRemoveNameTag(char* name, const char* tag, const char* terminator) {
    std::string work(name);
    kxtag::RemoveTag(&work, tag, terminator);
    std::memcpy(name, work.c_str(), work.size() + 1);
}
