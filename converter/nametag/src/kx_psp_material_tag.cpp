// PSP material tags: "__Ku" followed by short codes for the material, its two
// render passes ("L1", "L2") and its two textures ("T1", "T2").
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "kxnametag.h"
#include "kx_name_code.h"

namespace {

using kxtag::HexDigit;
using kxtag::Row;
using kxtag::Table;

constexpr const char* kTag = "__Ku";
// A material is 9 words, followed by two layers of 17 and two textures of 12, which gives the 67
// asserted below. The code tables address a field by its word number, so a part that changes size
// must stop the build before codes land on the wrong field.
constexpr int kMaterialWords = 9;
constexpr int kLayerWords = 17;
constexpr int kTextureWords = 12;
static_assert(sizeof(KXPspLayerAttr) == kLayerWords * sizeof(int32_t));
static_assert(sizeof(KXPspTexAttr) == kTextureWords * sizeof(int32_t));
static_assert(sizeof(KXPspMaterialNameAttr) == 67 * sizeof(int32_t));
static_assert(offsetof(KXPspMaterialNameAttr, layer) == kMaterialWords * sizeof(int32_t));

enum LayerWord { kBlend = 8, kLogicOpEnable = 14 };

// Blend words from the text after "Bl": on, operation, source, destination.
int ReadBlend(int32_t* w, const char* s, size_t n) {
    // Returns the number of characters used, or 0 with w untouched. "f" clears w[0]; the other
    // forms leave w[0] as the caller had it, which is 1 after kxInitPspLayerAttr.
    if (n < 1) return 0;
    if (s[0] == 'f') {
        w[0] = 0;
        return 1;
    }
    const int operation = HexDigit(s[0]);
    // These operations stand alone: "4" sets w[1] to 4, uses one character and keeps the factors
    // already in w.
    if (operation >= 3 && operation <= 5) {
        w[1] = operation;
        return 1;
    }
    if (operation < 0 || operation > 2 || n < 3) return 0;
    const int source = HexDigit(s[1]), destination = HexDigit(s[2]);
    // Factors run from 0 to 10, written "0" to "a", so "12a" gives operation 1, source 2,
    // destination 10. Both factors are checked before the first store, so a bad one changes
    // nothing.
    if (source < 0 || source > 10 || destination < 0 || destination > 10) return 0;
    w[1] = operation;
    w[2] = source;
    w[3] = destination;
    return 3;
}

// A code is taken only whole, so "Bl5x" leaves the blend state alone.
bool DecodeBlend(int32_t* f, const char* s, int n, const Row&) {
    // ReadBlend accepts a code at the front of longer text and stores it, so it works on a copy
    // here. For "5x" it sets w[1] and returns 1, which is not n = 2, and the copy is dropped.
    int32_t w[4] = {f[0], f[1], f[2], f[3]};
    if (n <= 0 || ReadBlend(w, s, static_cast<size_t>(n)) != n) return false;
    std::memcpy(f, w, sizeof w);
    return true;
}

bool DecodeLogicOp(int32_t* f, const char* s, int n, const Row&) {
    const int operation = n == 1 ? HexDigit(s[0]) : -1;
    if (operation < 0) return false;
    f[0] = 1;
    f[1] = operation;
    return true;
}

// Layer codes at their word in a layer part; the material table repeats them
// after its own words, addressed to the first layer.
const Row kLayerRows[] = {
    {"Atf", 0, 0, 1, nullptr, nullptr},
    {"Atn", 0, 1, 1, nullptr, nullptr},
    {"Ata", 1, 1, 1, nullptr, nullptr},
    {"Ate", 2, 1, 1, nullptr, nullptr},
    {"Atne", 3, 1, 1, nullptr, nullptr},
    {"Atl", 4, 1, 1, nullptr, nullptr},
    {"Atle", 5, 1, 1, nullptr, nullptr},
    {"Atg", 6, 1, 1, nullptr, nullptr},
    {"Atge", 7, 1, 1, nullptr, nullptr},
    {"Ar#$", 1, 2, 2, nullptr, nullptr},
    {"Am$", 0, 4, 1, nullptr, nullptr},
    {"Dtf", 0, 5, 1, nullptr, nullptr},
    {"Dtn", 0, 6, 1, nullptr, nullptr},
    {"Dta", 1, 6, 1, nullptr, nullptr},
    {"Dte", 2, 6, 1, nullptr, nullptr},
    {"Dtne", 3, 6, 1, nullptr, nullptr},
    {"Dtl", 4, 6, 1, nullptr, nullptr},
    {"Dtle", 5, 6, 1, nullptr, nullptr},
    {"Dtg", 6, 6, 1, nullptr, nullptr},
    {"Dtge", 7, 6, 1, nullptr, nullptr},
    {"Dm1", 1, 7, 1, nullptr, nullptr},
    {"Bl!", 0, kBlend, 4, kxEncodePspBlendValue, DecodeBlend},
    {"Bxa:", 0, 12, 1, nullptr, nullptr},
    {"Bxb:", 0, 13, 1, nullptr, nullptr},
    {"Lo!", 0, kLogicOpEnable, 2, kxEncodeLogicOpValue, DecodeLogicOp},
    {"Pm*", 0, 16, 1, nullptr, nullptr},
};
constexpr int kLayerRowCount = static_cast<int>(sizeof kLayerRows / sizeof kLayerRows[0]);
static_assert(kLayerRowCount == 26);

const Row kMaterialOwnRows[] = {
    {"D", 1, 0, 1, nullptr, nullptr},    {"D2", 1, 1, 1, nullptr, nullptr},  {"Nl", 1, 2, 1, nullptr, nullptr},
    {"Nf", 1, 3, 1, nullptr, nullptr},   {"Aop", 1, 4, 1, nullptr, nullptr}, {"Atr", 2, 4, 1, nullptr, nullptr},
    {"Apt", 3, 4, 1, nullptr, nullptr},  {"Sto", 1, 5, 1, nullptr, nullptr}, {"Stf", 2, 5, 1, nullptr, nullptr},
    {"Sk+", 0, 6, 1, nullptr, nullptr},  {"Cb", 1, 7, 1, nullptr, nullptr},  {"X*", 0, 8, 1, nullptr, nullptr},
};

// The first layer's words follow the 9 material words, so a layer row moves up by 9: "Bl!" at word
// 8 becomes word 17. Only a copy of each row is changed, which leaves kLayerRows right for the
// second layer. kMaterialTable and kMaterialCodes are built from this vector and must stay below
// it, as these objects are initialised in file order.
const std::vector<Row> kMaterialRows = [] {
    std::vector<Row> rows(std::begin(kMaterialOwnRows), std::end(kMaterialOwnRows));
    for (Row row : kLayerRows) {
        row.field += kMaterialWords;
        rows.push_back(row);
    }
    return rows;
}();

const Row kTextureRows[] = {
    {"Uc", 0, 0, 1, nullptr, nullptr},   {"Ur", 1, 0, 1, nullptr, nullptr},  {"Vc", 0, 1, 1, nullptr, nullptr},
    {"Vr", 1, 1, 1, nullptr, nullptr},   {"Bd", 1, 2, 1, nullptr, nullptr},  {"Bb#*", 2, 2, 2, nullptr, nullptr},
    {"Br", 3, 2, 1, nullptr, nullptr},   {"Ba", 4, 2, 1, nullptr, nullptr},  {"Lc", 1, 4, 1, nullptr, nullptr},
    {"Ls#/", 2, 4, 2, nullptr, nullptr}, {"Lo/", 0, 6, 1, nullptr, nullptr}, {"Mm0", 0, 7, 1, nullptr, nullptr},
    {"Mm1", 1, 7, 1, nullptr, nullptr},  {"Mm2", 2, 7, 1, nullptr, nullptr}, {"Mm3", 3, 7, 1, nullptr, nullptr},
    {"Mm4", 4, 7, 1, nullptr, nullptr},  {"Mm5", 5, 7, 1, nullptr, nullptr}, {"Mm6", 6, 7, 1, nullptr, nullptr},
    {"Mm7", 7, 7, 1, nullptr, nullptr},  {"Ss", 1, 8, 1, nullptr, nullptr},  {"Cd", 1, 9, 1, nullptr, nullptr},
    {"Na", 0, 10, 1, nullptr, nullptr},  {"Me", 1, 11, 1, nullptr, nullptr},
};
static_assert(sizeof kTextureRows / sizeof kTextureRows[0] == 23);

// Read, never written: "Bb" and "Ls" alone keep the colour and slope.
const std::vector<Row> kTextureReadRows = [] {
    // The two short forms go into a copy, because kTextureCodes is built from kTextureRows for the
    // writer and must not hold them. "Bb" stores 2 in word 2 and leaves word 3, which "Bb#*" also
    // covers.
    std::vector<Row> rows(std::begin(kTextureRows), std::end(kTextureRows));
    rows.push_back({"Bb", 2, 2, 1, nullptr, nullptr});
    rows.push_back({"Ls", 2, 4, 1, nullptr, nullptr});
    return rows;
}();

const Table kMaterialTable{kMaterialRows.data(), static_cast<int>(kMaterialRows.size())};
constexpr Table kLayerTable{kLayerRows, kLayerRowCount};
const Table kTextureTable{kTextureReadRows.data(), static_cast<int>(kTextureReadRows.size())};

// The writer's lists come from the same rows as the reader's tables, so a new row serves both.
// They are filled at start-up, so encoding must not be called from another file's static
// initialisers.
const std::vector<KXMatNameAttrCode> kMaterialCodes(kMaterialRows.begin(), kMaterialRows.end());
const std::vector<KXMatNameAttrCode> kLayerCodes(std::begin(kLayerRows), std::end(kLayerRows));
const std::vector<KXMatNameAttrCode> kTextureCodes(std::begin(kTextureRows), std::end(kTextureRows));

int32_t* Words(KXPspMaterialNameAttr* part) { return reinterpret_cast<int32_t*>(part); }
int32_t* Words(KXPspLayerAttr* part) { return reinterpret_cast<int32_t*>(part); }
int32_t* Words(KXPspTexAttr* part) { return reinterpret_cast<int32_t*>(part); }
template <class T>
const int32_t* Words(const T* part) {
    return reinterpret_cast<const int32_t*>(part);
}

}  // namespace

// These values are the start state for decoding and also the defaults handed to EncodeTag.
// Changing one alters what an existing tag without that code means.
void kxInitPspLayerAttr(KXPspLayerAttr* part, int layer) {
    std::memset(part, 0, sizeof *part);
    part->alphaTest = 1;
    part->alphaTestFunc = 6;
    part->alphaMask = 255;
    part->depthTest = 1;
    // The layer number counts from 0, so the second pass gets 7 ("Dtge") and the first gets 6
    // ("Dtg").
    part->depthTestFunc = layer == 1 ? 7 : 6;
    // With the operation left at 0 by memset, the blend words are 1, 0, 2, 3.
    // kxEncodePspBlendValue tests for this same state and writes no code for it, so the two must
    // change together.
    part->blend = 1;
    part->blendSrcFactor = 2;
    part->blendDstFactor = 3;
    part->logicOp = 5;
}

void kxInitPspTexAttr(KXPspTexAttr* part) {
    std::memset(part, 0, sizeof *part);
    part->wrapU = 2;
    part->wrapV = 2;
    part->lodSlope = 0x3E99999A;  // 0.3
    part->colorComponent = 1;
}

void kxInitPspMaterialNameAttr(KXPspMaterialNameAttr* attr) {
    std::memset(attr, 0, sizeof *attr);
    attr->specularValue = 100;
    for (int i = 0; i < KX_PSP_NAME_ATTR_PASSES; ++i) kxInitPspLayerAttr(&attr->layer[i], i);
    for (KXPspTexAttr& t : attr->texture) kxInitPspTexAttr(&t);
}

int kxDecodePspMaterialNameAttr(KXPspMaterialNameAttr* attr, const char* name) {
    // The state is reset before the name is read, so its old contents are lost and a field without
    // a code keeps its default.
    kxInitPspMaterialNameAttr(attr);
    return kxtag::DecodeTag(name, kTag, &kMaterialTable, Words(attr),
                            [attr](char letter, int part, const Table** table, int32_t** words) {
                                // The callback picks the table and words for a part marker. "T2"
                                // selects texture[1] and "L1" selects layer[0]; part 0 with either
                                // letter goes back to the material. Other letters are refused with
                                // false, while a number above 2 returns true with null words.
                                if (letter != 'T' && letter != 'L') return false;
                                if (part == 0) {
                                    *table = &kMaterialTable;
                                    *words = Words(attr);
                                } else if (part > 2) {
                                    *words = nullptr;  // no such part: skip its codes
                                } else if (letter == 'T') {
                                    *table = &kTextureTable;
                                    *words = Words(&attr->texture[part - 1]);
                                } else {
                                    *table = &kLayerTable;
                                    *words = Words(&attr->layer[part - 1]);
                                }
                                return true;
                            });
}

// Unlike DecodeBlend, this takes a code from the front of longer text: "5x" stores operation 5 and
// returns 1. The result is the number of characters used; 0 means no code was read and part is
// unchanged.
int kxReadPspBlendCode(KXPspLayerAttr* part, const char* text, size_t length) {
    if (!part || !text) return 0;
    return ReadBlend(Words(part) + kBlend, text, strnlen(text, length));
}

// v holds the four blend words: {1, 1, 2, 3} gives "123" and {1, 4, 2, 3} gives "4". A return of 0
// from the tests below leaves text unwritten, whether the state is the default or has no code.
int kxEncodePspBlendValue(char* text, size_t size, const int32_t* v) {
    const int32_t operation = v[1], source = v[2], destination = v[3];
    char code[4];
    if (v[0] == 0) return kxtag::PutText(text, size, "f");
    if (operation == 0 && source == 2 && destination == 3) return 0;  // the default needs no code
    if (operation >= 3 && operation <= 5) {
        std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(operation));
        return kxtag::PutText(text, size, code);
    }
    if (operation < 0 || operation > 2 || source < 0 || source > 10 || destination < 0 || destination > 10) return 0;
    std::snprintf(code, sizeof code, "%x%x%x", static_cast<unsigned>(operation), static_cast<unsigned>(source),
                  static_cast<unsigned>(destination));
    return kxtag::PutText(text, size, code);
}

int kxWritePspBlendCode(char* text, size_t size, const KXPspLayerAttr* part) {
    // The buffer starts empty because the encoder may return 0 without writing. The default state
    // therefore gives length 0 and empty text, not -1.
    char code[8] = "";
    if (part) kxEncodePspBlendValue(code, sizeof code, Words(part) + kBlend);
    const size_t length = std::strlen(code);
    // The terminator needs room too, so "123" takes a size of at least 4. On failure text is
    // emptied if it has any room.
    if (!part || !text || size <= length) {
        if (text && size > 0) text[0] = '\0';
        return -1;
    }
    std::memcpy(text, code, length + 1);
    return static_cast<int>(length);
}

int kxEncodePspMaterialNameAttr(char* name, size_t size, const KXPspMaterialNameAttr* attr) {
    // Each section gets the defaults of its own part, because the second layer's depth function
    // differs from the first's.
    KXPspMaterialNameAttr defaults;
    kxInitPspMaterialNameAttr(&defaults);
    // The material section covers the material words and the first pass.
    const kxtag::Section sections[] = {
        {"", kMaterialCodes.data(), static_cast<int>(kMaterialCodes.size()), Words(attr), Words(&defaults),
         kMaterialWords + kLayerWords},
        {"_L2", kLayerCodes.data(), static_cast<int>(kLayerCodes.size()), Words(&attr->layer[1]),
         Words(&defaults.layer[1]), kLayerWords},
        {"_T1", kTextureCodes.data(), static_cast<int>(kTextureCodes.size()), Words(&attr->texture[0]),
         Words(&defaults.texture[0]), kTextureWords},
        {"_T2", kTextureCodes.data(), static_cast<int>(kTextureCodes.size()), Words(&attr->texture[1]),
         Words(&defaults.texture[1]), kTextureWords},
    };
    return kxtag::EncodeTag(name, size, kTag, sections, static_cast<int>(sizeof sections / sizeof sections[0]));
}

// Bits 0 to 7 and 16 to 23 change places and the rest stay: 0x11223344 becomes 0x11443322. A
// second call restores the word.
uint32_t kxSwapRedBlue(uint32_t word) { return (word & 0xFF00FF00u) | (word & 0xFFu) << 16 | (word >> 16 & 0xFFu); }

uint32_t kxSwapBytes32(uint32_t word) { return __builtin_bswap32(word); }
