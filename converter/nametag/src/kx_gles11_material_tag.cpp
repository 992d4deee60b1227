// OpenGL ES 1.1 material tags: "__Ki", material codes, then "_T1" and "_T2"
// texture sections, over the shared code rows.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "kxnametag.h"
#include "kx_name_code.h"

namespace {

constexpr const char* kTag = "__Ki";
constexpr int kMaterialWords = 28;
constexpr int kTextureWords = 9;
static_assert(sizeof(KXGles11MaterialNameAttrMaterial) == kMaterialWords * sizeof(int32_t));
static_assert(sizeof(KXGles11MaterialNameAttrTexture) == kTextureWords * sizeof(int32_t));
static_assert(sizeof(KXGles11MaterialNameAttr) == 184);

using kxtag::HexDigit;
using kxtag::Row;
using kxtag::Table;

#define WORD(part, field) static_cast<int32_t>(offsetof(part, field) / sizeof(int32_t))
#define M(field) WORD(KXGles11MaterialNameAttrMaterial, field)
#define T(field) WORD(KXGles11MaterialNameAttrTexture, field)

constexpr char kOperations[] = "asr";

// "Bl": blend switch, operation, source, destination. "f" turns blending off
// and leaves the rest; an operation letter and two factors below 15 set
// those and leave the switch.
bool ParseBlendGLES11(int32_t* f, const char* s, int n, const Row&) {
    if (n == 1 && s[0] == 'f') {
        f[0] = 0;
        return true;
    }
    if (n != 3) return false;
    const char* letter = std::strchr(kOperations, s[0]);
    const int source = HexDigit(s[1]), destination = HexDigit(s[2]);
    if (!letter || source < 0 || source >= 15 || destination < 0 || destination >= 15) return false;
    f[1] = static_cast<int32_t>(letter - kOperations);
    f[2] = source;
    f[3] = destination;
    return true;
}

int FormatBlendGLES11(char* out, size_t size, const int32_t* f) {
    if (f[0] == 0) return kxtag::PutText(out, size, "f");
    if (f[1] < 0 || f[1] > 2 || f[2] < 0 || f[2] > 14 || f[3] < 0 || f[3] > 14) return 0;
    if (f[1] == 0 && f[2] == 4 && f[3] == 5) return 0;
    char text[8];
    std::snprintf(text, sizeof text, "%c%x%x", kOperations[f[1]], f[2], f[3]);
    return kxtag::PutText(out, size, text);
}

const Row kMaterialRows[] = {
    {"D", 1, M(doubleSide), 1, nullptr, nullptr},
    {"D2", 1, M(doubleSide2), 1, nullptr, nullptr},
    {"T", 1, M(twoSidedLighting), 1, nullptr, nullptr},
    {"Nl", 1, M(ignoreLight), 1, nullptr, nullptr},
    {"Nf", 1, M(disableFogging), 1, nullptr, nullptr},
    {"Aop", 1, M(alphaMode), 1, nullptr, nullptr},
    {"Atr", 2, M(alphaMode), 1, nullptr, nullptr},
    {"Apt", 3, M(alphaMode), 1, nullptr, nullptr},
    {"Sto", 1, M(specularType), 1, nullptr, nullptr},
    {"Stf", 2, M(specularType), 1, nullptr, nullptr},
    {"Sk+", 0, M(sortKey), 1, nullptr, nullptr},
    {"Cb", 1, M(callBack), 1, nullptr, nullptr},
    {"X*", 0, M(userData), 1, nullptr, nullptr},
    {"Bl!", 0, M(blend), 4, FormatBlendGLES11, ParseBlendGLES11},
    {"Bc*", 0, M(blendColor), 1, nullptr, nullptr},
    {"Lo!", 0, M(logic), 2, kxEncodeLogicOpValue, kxtag::kxParseMatNameAttrLogicOp},
    {"Atf", 0, M(alphaTest), 1, nullptr, nullptr},
    {"Atn", 0, M(alphaFunc), 1, nullptr, nullptr},
    {"Atl", 1, M(alphaFunc), 1, nullptr, nullptr},
    {"Ate", 2, M(alphaFunc), 1, nullptr, nullptr},
    {"Atle", 3, M(alphaFunc), 1, nullptr, nullptr},
    {"Atg", 4, M(alphaFunc), 1, nullptr, nullptr},
    {"Atne", 5, M(alphaFunc), 1, nullptr, nullptr},
    {"Atge", 6, M(alphaFunc), 1, nullptr, nullptr},
    {"Ata", 7, M(alphaFunc), 1, nullptr, nullptr},
    {"Ar#$", 1, M(manualAlphaRef), 2, nullptr, nullptr},
    {"Zcf", 0, M(depthTest), 1, nullptr, nullptr},
    {"Zcn", 0, M(depthFunc), 1, nullptr, nullptr},
    {"Zcl", 1, M(depthFunc), 1, nullptr, nullptr},
    {"Zce", 2, M(depthFunc), 1, nullptr, nullptr},
    {"Zcle", 3, M(depthFunc), 1, nullptr, nullptr},
    {"Zcg", 4, M(depthFunc), 1, nullptr, nullptr},
    {"Zcne", 5, M(depthFunc), 1, nullptr, nullptr},
    {"Zcge", 6, M(depthFunc), 1, nullptr, nullptr},
    {"Zca", 7, M(depthFunc), 1, nullptr, nullptr},
    {"Zwf", 0, M(depthWriting), 1, nullptr, nullptr},
    {"Cw!", 0, M(redWriting), 4, kxtag::kxFormatMatNameAttrColorWrite, kxtag::kxParseMatNameAttrColorWrite},
};
static_assert(std::size(kMaterialRows) == 37);

const Row kTextureRows[] = {
    {"Me", 1, T(envMap), 1, nullptr, nullptr},
    {"Ur", 0, T(wrapU), 1, nullptr, nullptr},
    {"Um", 1, T(wrapU), 1, nullptr, nullptr},
    {"Ue", 2, T(wrapU), 1, nullptr, nullptr},
    {"Vr", 0, T(wrapV), 1, nullptr, nullptr},
    {"Vm", 1, T(wrapV), 1, nullptr, nullptr},
    {"Ve", 2, T(wrapV), 1, nullptr, nullptr},
    {"F!", 0, T(filterSet), 4, kxtag::kxFormatMatNameAttrFilter, kxtag::kxParseMatNameAttrFilter},
    {"An1", 0, T(anisotropy), 1, nullptr, nullptr},
    {"An2", 1, T(anisotropy), 1, nullptr, nullptr},
    {"An4", 2, T(anisotropy), 1, nullptr, nullptr},
    {"An8", 3, T(anisotropy), 1, nullptr, nullptr},
    {"Lb/", 0, T(lodBias), 1, nullptr, nullptr},
    {"Br", 1, T(texEnvMode), 1, nullptr, nullptr},
    {"Bm", 2, T(texEnvMode), 1, nullptr, nullptr},
    {"Bd", 3, T(texEnvMode), 1, nullptr, nullptr},
    {"Bb", 4, T(texEnvMode), 1, nullptr, nullptr},
    {"Ba", 5, T(texEnvMode), 1, nullptr, nullptr},
    {"Bd2", 7, T(texEnvMode), 1, nullptr, nullptr},
    {"Bs", 8, T(texEnvMode), 1, nullptr, nullptr},
};
static_assert(std::size(kTextureRows) == 20);

#undef M
#undef T
#undef WORD

constexpr Table kMaterialTable{kMaterialRows, static_cast<int>(std::size(kMaterialRows))};
constexpr Table kTextureTable{kTextureRows, static_cast<int>(std::size(kTextureRows))};

// The encoder's view of the tables.
const std::vector<KXMatNameAttrCode> kMaterialCodes(std::begin(kMaterialRows), std::end(kMaterialRows));
const std::vector<KXMatNameAttrCode> kTextureCodes(std::begin(kTextureRows), std::end(kTextureRows));

int32_t* Words(void* part) { return static_cast<int32_t*>(part); }
const int32_t* Words(const void* part) { return static_cast<const int32_t*>(part); }

}  // namespace

void InitMaterialNameMapGLES11(KXGles11MaterialNameAttrTexture* part, int) {
    std::memset(part, 0, sizeof *part);
    part->wrapU = 3;
    part->wrapV = 3;
    part->magFilter = 1;
    part->minFilter = 4;
}

void InitMaterialNameGLES11(KXGles11MaterialNameAttr* attr) {
    std::memset(&attr->material, 0, sizeof attr->material);
    KXGles11MaterialNameAttrMaterial& m = attr->material;
    m.sortKey = 100;
    m.blend = 1;
    m.srcFactor = 4;
    m.dstFactor = 5;
    m.logicOp = 5;
    m.alphaTest = 1;
    m.alphaFunc = 4;
    m.depthTest = 1;
    m.depthFunc = 3;
    m.depthWriting = 1;
    m.redWriting = m.greenWriting = m.blueWriting = m.alphaWriting = 1;
    for (int i = 0; i < KX_GLES11_NAME_ATTR_TEXTURES; ++i) InitMaterialNameMapGLES11(&attr->texture[i], i);
}

int DecodeMaterialNameGLES11(KXGles11MaterialNameAttr* attr, const char* name) {
    InitMaterialNameGLES11(attr);
    return kxtag::DecodeTag(name, kTag, &kMaterialTable, Words(&attr->material),
                            [attr](char letter, int part, const Table** table, int32_t** words) {
                                if (letter != 'T') return false;
                                if (part == 0) {
                                    *table = &kMaterialTable;
                                    *words = Words(&attr->material);
                                } else if (part <= KX_GLES11_NAME_ATTR_TEXTURES) {
                                    *table = &kTextureTable;
                                    *words = Words(&attr->texture[part - 1]);
                                } else {
                                    *words = nullptr;  // no such part: skip its codes
                                }
                                return true;
                            });
}

int EncodeMaterialNameGLES11(char* name, size_t size, const KXGles11MaterialNameAttr* attr) {
    if (!name || !attr) return -1;
    KXGles11MaterialNameAttr defaults;
    InitMaterialNameGLES11(&defaults);
    const kxtag::Section sections[] = {
        {"", kMaterialCodes.data(), static_cast<int>(kMaterialCodes.size()), Words(&attr->material),
         Words(&defaults.material), kMaterialWords},
        {"_T1", kTextureCodes.data(), static_cast<int>(kTextureCodes.size()), Words(&attr->texture[0]),
         Words(&defaults.texture[0]), kTextureWords},
        {"_T2", kTextureCodes.data(), static_cast<int>(kTextureCodes.size()), Words(&attr->texture[1]),
         Words(&defaults.texture[1]), kTextureWords},
    };
    return kxtag::EncodeTag(name, size, kTag, sections, static_cast<int>(std::size(sections)));
}
