// MQ12 material tags: "__Km", material codes, then "_T1" and "_T2" texture
// sections, over the shared code rows.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "kxnametag.h"
#include "kx_name_code.h"

namespace {

// Reads and writes the material tag for the MQ12 struct, which has one material part and two
// textures. Tables map codes to word positions taken from the struct layout, and shared routines
// walk the name and apply them. Decoding starts from the default values and overwrites what the
// codes mention, while encoding and merging compare against those same defaults to find out what
// was set. A change to the defaults therefore affects all three operations.
constexpr const char* kTag = "__Km";
constexpr int kMaterialWords = 25;
constexpr int kTextureWords = 12;
static_assert(sizeof(KXMq12MaterialNameAttrMaterial) == kMaterialWords * sizeof(int32_t));
static_assert(sizeof(KXMq12MaterialNameAttrTexture) == kTextureWords * sizeof(int32_t));
// 25 words plus two textures of 12 make 49, so there is no padding between parts and
// MergeMaterialNameMQ12 can walk the struct as one array.
static_assert(sizeof(KXMq12MaterialNameAttr) == 49 * sizeof(int32_t));

using kxtag::HexDigit;
using kxtag::Row;
using kxtag::Table;

// Turns a member into its word index, for example byte offset 12 into 3. The rows follow the
// struct if members move, but a row covering several words still needs those members to be
// adjacent.
#define WORD(part, field) static_cast<int32_t>(offsetof(part, field) / sizeof(int32_t))
#define M(field) WORD(KXMq12MaterialNameAttrMaterial, field)
#define T(field) WORD(KXMq12MaterialNameAttrTexture, field)

// "Bl": blend switch, source, destination. "f" turns blending off and leaves
// the factors; two digits set the factors and leave the switch.
bool ParseBlend(int32_t* f, const char* s, int n, const Row&) {
    // The length test separates the switch from factors, because 'f' is a hex digit as well.
    if (n == 1 && s[0] == 'f') {
        f[0] = 0;
        return true;
    }
    // Both digits are checked before anything is stored, so a refused code changes nothing.
    if (n != 2 || HexDigit(s[0]) < 0 || HexDigit(s[1]) < 0) return false;
    f[1] = HexDigit(s[0]);
    f[2] = HexDigit(s[1]);
    return true;
}

// Source 4 with destination 1 gives "41", so the code reads "Bl41". A result of 0 drops the code;
// that includes factors 4 and 5, which are the defaults.
int FormatBlend(char* out, size_t size, const int32_t* f) {
    if (f[0] == 0) return kxtag::PutText(out, size, "f");
    if (f[1] < 0 || f[1] > 9 || f[2] < 0 || f[2] > 9 || (f[1] == 4 && f[2] == 5)) return 0;
    char text[4];
    std::snprintf(text, sizeof text, "%x%x", f[1], f[2]);
    return kxtag::PutText(out, size, text);
}

// "F": set-up switch, magnification, minification; the fourth covered word
// (chroma key switch) is never touched.
bool ParseFilter(int32_t* f, const char* s, int n, const Row&) {
    if (n < 2) return false;
    // -1 marks an unknown letter and also keeps ReadMinFilter from being called for it.
    const int magnification = s[0] == 'l' ? 1 : s[0] == 'n' ? 0 : -1;
    int used = 0;
    const int minification = magnification < 0 ? -1 : kxtag::ReadMinFilter(s + 1, n - 1, &used);
    // The magnification letter plus the characters used for minification must make up the whole
    // text, so trailing characters cause a refusal.
    if (minification < 0 || 1 + used != n) return false;
    // The switch defaults to 0, so a filter code has to set it; otherwise FormatFilter would not
    // write the filter again.
    f[0] = 1;
    f[1] = magnification;
    f[2] = minification;
    return true;
}

// The row covers four words, so a changed chroma key switch alone is enough to bring EncodeCode
// here. The test of f[0] then keeps an unset filter out of the name.
int FormatFilter(char* out, size_t size, const int32_t* f) {
    const char* minification = kxtag::MinFilterText(f[2]);
    if (f[0] == 0 || f[1] < 0 || f[1] > 1 || !minification) return 0;
    char text[8];
    std::snprintf(text, sizeof text, "%c%s", f[1] ? 'l' : 'n', minification);
    return kxtag::PutText(out, size, text);
}

// Rows that share a word differ in their value, so at most one of them matches when encoding.
// "Ar#$" stores 1 in the first word and the two-digit number in the next: "Ar80" gives 1 and 128.
const Row kMaterialRows[] = {
    {"D", 1, M(doubleSide), 1, nullptr, nullptr},
    {"D2", 1, M(doubleSide2), 1, nullptr, nullptr},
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
    {"Bl!", 0, M(blend), 3, FormatBlend, ParseBlend},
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
static_assert(std::size(kMaterialRows) == 35);

// In "Bc#*" and "Ch#*" the '#' takes no text: it sets the switch word to 1, and the number goes
// into the word after it.
const Row kTextureRows[] = {
    {"Bm", 1, T(texEnvMode), 1, nullptr, nullptr},
    {"Bd", 2, T(texEnvMode), 1, nullptr, nullptr},
    {"Br", 3, T(texEnvMode), 1, nullptr, nullptr},
    {"Me", 1, T(envMap), 1, nullptr, nullptr},
    {"Uc", 0, T(wrapU), 1, nullptr, nullptr},
    {"Ur", 1, T(wrapU), 1, nullptr, nullptr},
    {"Ue", 2, T(wrapU), 1, nullptr, nullptr},
    {"Vc", 0, T(wrapV), 1, nullptr, nullptr},
    {"Vr", 1, T(wrapV), 1, nullptr, nullptr},
    {"Ve", 2, T(wrapV), 1, nullptr, nullptr},
    {"Bc#*", 1, T(borderColorSet), 2, nullptr, nullptr},
    {"F!", 0, T(filterSet), 4, FormatFilter, ParseFilter},
    {"Ch#*", 1, T(chromaKey), 2, nullptr, nullptr},
    {"Cl*", 0, T(chromaKeyLo), 1, nullptr, nullptr},
};
static_assert(std::size(kTextureRows) == 14);

#undef M
#undef T
#undef WORD

constexpr Table kMaterialTable{kMaterialRows, static_cast<int>(std::size(kMaterialRows))};
constexpr Table kTextureTable{kTextureRows, static_cast<int>(std::size(kTextureRows))};

// The encoder's view of the tables.
const std::vector<KXMatNameAttrCode> kMaterialCodes(std::begin(kMaterialRows), std::end(kMaterialRows));
// Filled at dynamic initialisation, so the encoder should not run from static initialisers of
// other source files.
const std::vector<KXMatNameAttrCode> kTextureCodes(std::begin(kTextureRows), std::end(kTextureRows));

int32_t* Words(void* part) { return static_cast<int32_t*>(part); }
const int32_t* Words(const void* part) { return static_cast<const int32_t*>(part); }

}  // namespace

// Resets one texture part. The filters have usable values while their switch stays 0, so a default
// texture produces no filter code.
void InitMaterialNameMapMQ12(KXMq12MaterialNameAttrTexture* part) {
    std::memset(part, 0, sizeof *part);
    part->wrapU = 1;
    part->wrapV = 1;
    part->magFilter = 1;
    part->minFilter = 4;
    part->chromaKeyHi = -1;  // every channel 255
}

// Only the material part is cleared here; the loop at the end clears and fills each texture, so
// the whole struct is defined afterwards.
void InitMaterialNameMQ12(KXMq12MaterialNameAttr* attr) {
    std::memset(&attr->material, 0, sizeof attr->material);
    KXMq12MaterialNameAttrMaterial& m = attr->material;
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
    for (KXMq12MaterialNameAttrTexture& t : attr->texture) InitMaterialNameMapMQ12(&t);
}

// Attributes are reset first, so a word the name says nothing about holds its default and not an
// earlier value.
int DecodeMaterialNameMQ12(KXMq12MaterialNameAttr* attr, const char* name) {
    InitMaterialNameMQ12(attr);
    return kxtag::DecodeTag(name, kTag, &kMaterialTable, Words(&attr->material),
                            [attr](char letter, int part, const Table** table, int32_t** words) {
                                if (letter != 'T') return false;
                                // Texture numbers in the name start at 1, so part 2 selects
                                // texture[1]; part 0 returns to the material codes.
                                if (part == 0) {
                                    *table = &kMaterialTable;
                                    *words = Words(&attr->material);
                                } else if (part <= KX_MQ12_NAME_ATTR_TEXTURES) {
                                    *table = &kTextureTable;
                                    *words = Words(&attr->texture[part - 1]);
                                } else {
                                    *words = nullptr;  // no such part: skip its codes
                                }
                                return true;
                            });
}

// Replaces an existing "__Km" tag in name or appends a new one. -1 stands for a null argument as
// well as for a buffer that is too small.
int EncodeMaterialNameMQ12(char* name, size_t size, const KXMq12MaterialNameAttr* attr) {
    if (!name || !attr) return -1;
    KXMq12MaterialNameAttr defaults;
    InitMaterialNameMQ12(&defaults);
    // The order here is the order in the text. The first entry has an empty marker because the
    // material codes directly follow the tag.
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

// Copies only the source words that differ from the defaults. With a source sort key of 20 the
// destination becomes 20; with 100, the default, it keeps its own value. A source can therefore
// not reset a word to its default. destination must already be initialised.
void MergeMaterialNameMQ12(const KXMq12MaterialNameAttr* source, KXMq12MaterialNameAttr* destination) {
    KXMq12MaterialNameAttr defaults;
    InitMaterialNameMQ12(&defaults);
    const int32_t* from = Words(source);
    const int32_t* base = Words(&defaults);
    int32_t* to = Words(destination);
    // The loop runs over all 49 words, material and textures alike.
    for (size_t i = 0; i < sizeof defaults / sizeof(int32_t); ++i)
        if (from[i] != base[i]) to[i] = from[i];
}
