// Xbox material tags: "__Kx" followed by short codes for the material and its
// four textures ("T1" to "T4").
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "kxnametag.h"
#include "kx_name_code.h"

namespace {

using kxtag::Row;
using kxtag::Table;

constexpr const char* kTag = "__Kx";
// The tables address fields by 32-bit word number, 24 in the material and 10 in a texture. The
// size checks stop the build when a field is added, so that the rows are brought into line.
static_assert(sizeof(KXXboxMaterialAttr) == 24 * sizeof(int32_t));
static_assert(sizeof(KXXboxTexAttr) == 10 * sizeof(int32_t));
static_assert(offsetof(KXXboxMaterialNameAttr, texture) == sizeof(KXXboxMaterialAttr));

// These word numbers follow the struct, but the bare numbers in kMaterialRows, such as 12 and 21,
// do not and must be changed by hand when fields move.
enum MaterialWord {
    kBlendEnable = offsetof(KXXboxMaterialAttr, blendEnable) / sizeof(int32_t),
    kBlendFactor = offsetof(KXXboxMaterialAttr, blendFactor) / sizeof(int32_t),
    kAlphaTest = offsetof(KXXboxMaterialAttr, alphaTest) / sizeof(int32_t),
    kDepthTest = offsetof(KXXboxMaterialAttr, depthTest) / sizeof(int32_t),
};
enum TextureWord { kFilterSet = offsetof(KXXboxTexAttr, filterSet) / sizeof(int32_t) };

// A character's place is its value. Hex digits are not enough, since the logic operation goes up
// to 16, written "g".
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

int DigitValue(char c) {
    // strchr would find the terminator of kDigits and give 36.
    if (c == '\0') return -1;
    const char* at = std::strchr(kDigits, c);
    return at ? static_cast<int>(at - kDigits) : -1;
}

// Enable, operation, source, destination, logic operation.
bool DecodeBlend(int32_t* f, const char* s, int n, const Row&) {
    // Switching the blend off also sets the other four words to the values they have after
    // kxInitXboxMaterialNameAttr, so settings from an earlier code do not linger.
    if (n == 1 && s[0] == 'f') {
        f[0] = 0;
        f[1] = 0;
        f[2] = 4;
        f[3] = 5;
        f[4] = 0;
        return true;
    }
    // A full code has exactly four digits: "045g" gives operation 0, source 4, destination 5 and
    // logic operation 16. All four are checked before the first store, so a bad code leaves f as
    // it was.
    if (n != 4) return false;
    const int op = DigitValue(s[0]), src = DigitValue(s[1]), dst = DigitValue(s[2]), logic = DigitValue(s[3]);
    if (op < 0 || op >= 7 || src < 0 || src >= 15 || dst < 0 || dst >= 15 || logic < 0 || logic >= 17) return false;
    f[0] = 1;
    f[1] = op;
    f[2] = src;
    f[3] = dst;
    f[4] = logic;
    return true;
}

// The values match the letter order of kMag in kxEncodeXboxFilterValue, and the two must change
// together.
int MagValue(char c) {
    switch (c) {
        case 'n': return 0;
        case 'l': return 1;
        case 'a': return 2;
        default: return -1;
    }
}

// Minification forms by value: one letter, or a letter and the mip-map letter.
const char* const kMinForms[] = {"n", "l", "nn", "nl", "ln", "ll", "a", "an", "al"};

int MinValue(const char* s, int n) {
    // Only a form of exactly n characters counts: with n = 2, "ln" gives 4, and "lx" gives -1
    // rather than the value of "l".
    for (int value = 0; value < 9; ++value)
        if (static_cast<int>(std::strlen(kMinForms[value])) == n &&
            std::strncmp(kMinForms[value], s, static_cast<size_t>(n)) == 0)
            return value;
    return -1;
}

// Set, magnification, minification.
bool DecodeFilter(int32_t* f, const char* s, int n, const Row&) {
    // One magnification letter comes first, then one or two for minification: "lln" splits into
    // "l" and "ln", giving 1 and 4. Reading a filter also turns its switch on.
    if (n < 2 || n > 3) return false;
    const int mag = MagValue(s[0]), min = MinValue(s + 1, n - 1);
    if (mag < 0 || min < 0) return false;
    f[0] = 1;
    f[1] = mag;
    f[2] = min;
    return true;
}

// Alpha and depth tests share the order of their functions.
#define KX_TEST_ROWS(prefix, word)                                                                      \
    {prefix "n", 0, word, 1, nullptr, nullptr}, {prefix "l", 1, word, 1, nullptr, nullptr},             \
        {prefix "e", 2, word, 1, nullptr, nullptr}, {prefix "le", 3, word, 1, nullptr, nullptr},        \
        {prefix "g", 4, word, 1, nullptr, nullptr}, {prefix "ne", 5, word, 1, nullptr, nullptr},        \
        {prefix "ge", 6, word, 1, nullptr, nullptr}, {prefix "a", 7, word, 1, nullptr, nullptr}

// The row macro gives eight rows for each test, which with the 22 others makes the 38 asserted
// below. Its values go to the word after the test's switch, so "Ztle" stores 3 at kDepthTest + 1.
// The test and depth write switches start at 1, so they have only "off" codes: "Atf", "Ztf" and
// "Zwf".
const Row kMaterialRows[] = {
    {"D", 1, 0, 1, nullptr, nullptr},
    {"D2", 1, 1, 1, nullptr, nullptr},
    {"T", 1, 2, 1, nullptr, nullptr},
    {"Nl", 1, 3, 1, nullptr, nullptr},
    {"Nf", 1, 4, 1, nullptr, nullptr},
    {"Aop", 1, 5, 1, nullptr, nullptr},
    {"Atr", 2, 5, 1, nullptr, nullptr},
    {"Apt", 3, 5, 1, nullptr, nullptr},
    {"Ab!", 0, kBlendEnable, 5, kxEncodeXboxBlendValue, DecodeBlend},
    {"Ac*", 0, kBlendFactor, 1, nullptr, nullptr},
    {"Uvn", 1, 12, 1, nullptr, nullptr},
    {"Uvh", 2, 12, 1, nullptr, nullptr},
    {"Uvf", 3, 12, 1, nullptr, nullptr},
    {"Sto", 1, 13, 1, nullptr, nullptr},
    {"Stf", 2, 13, 1, nullptr, nullptr},
    {"Atf", 0, kAlphaTest, 1, nullptr, nullptr},
    KX_TEST_ROWS("At", kAlphaTest + 1),
    {"Ar#$", 1, kAlphaTest + 2, 2, nullptr, nullptr},
    {"Ztf", 0, kDepthTest, 1, nullptr, nullptr},
    KX_TEST_ROWS("Zt", kDepthTest + 1),
    {"Zwf", 0, kDepthTest + 2, 1, nullptr, nullptr},
    {"Sk+", 0, 21, 1, nullptr, nullptr},
    {"Cb", 1, 22, 1, nullptr, nullptr},
    {"X*", 0, 23, 1, nullptr, nullptr},
};
static_assert(sizeof kMaterialRows / sizeof kMaterialRows[0] == 38);

#undef KX_TEST_ROWS

// Value 0 has no code in the rows for words 0 to 4, because that is where
// kxInitXboxMaterialNameAttr leaves those words.
const Row kTextureRows[] = {
    {"Bm", 1, 0, 1, nullptr, nullptr},  {"Bd", 2, 0, 1, nullptr, nullptr},  {"Br", 3, 0, 1, nullptr, nullptr},
    {"Bb", 4, 0, 1, nullptr, nullptr},  {"Bd2", 5, 0, 1, nullptr, nullptr}, {"Bs", 6, 0, 1, nullptr, nullptr},
    {"Bs2", 7, 0, 1, nullptr, nullptr}, {"Bad", 8, 0, 1, nullptr, nullptr}, {"Bsb", 9, 0, 1, nullptr, nullptr},
    {"Me", 1, 1, 1, nullptr, nullptr},  {"Uc", 1, 2, 1, nullptr, nullptr},  {"Ur", 2, 2, 1, nullptr, nullptr},
    {"Um", 3, 2, 1, nullptr, nullptr},  {"Vc", 1, 3, 1, nullptr, nullptr},  {"Vr", 2, 3, 1, nullptr, nullptr},
    {"Vm", 3, 3, 1, nullptr, nullptr},  {"L", 1, 4, 1, nullptr, nullptr},   {"Lf", 2, 4, 1, nullptr, nullptr},
    // The exporters write the bias as the bits of its float ("Lb0x3f800000" for 1.0).
    {"Lb/", 0, 5, 1, nullptr, nullptr}, {"Mm+", 0, 6, 1, nullptr, nullptr},
    {"F!", 0, kFilterSet, 3, kxEncodeXboxFilterValue, DecodeFilter},
};
static_assert(sizeof kTextureRows / sizeof kTextureRows[0] == 21);

constexpr Table kMaterialTable{kMaterialRows, static_cast<int>(sizeof kMaterialRows / sizeof kMaterialRows[0])};
constexpr Table kTextureTable{kTextureRows, static_cast<int>(sizeof kTextureRows / sizeof kTextureRows[0])};

const std::vector<KXMatNameAttrCode> kMaterialCodes(std::begin(kMaterialRows), std::end(kMaterialRows));
const std::vector<KXMatNameAttrCode> kTextureCodes(std::begin(kTextureRows), std::end(kTextureRows));

int32_t* Words(KXXboxMaterialAttr* part) { return reinterpret_cast<int32_t*>(part); }
int32_t* Words(KXXboxTexAttr* part) { return reinterpret_cast<int32_t*>(part); }
const int32_t* Words(const KXXboxMaterialAttr* part) { return reinterpret_cast<const int32_t*>(part); }
const int32_t* Words(const KXXboxTexAttr* part) { return reinterpret_cast<const int32_t*>(part); }

// The decoder-facing writers answer -1 for a state without a code.
int Finish(char* text, size_t size, int length) {
    // The value encoders return 0 when there is no code. Here that becomes -1 with text emptied,
    // so the caller does not read stale text. A null or zero-sized text is not touched.
    if (length > 0) return length;
    if (text && size > 0) text[0] = '\0';
    return -1;
}

}  // namespace

void kxInitXboxMaterialNameAttr(KXXboxMaterialNameAttr* attr) {
    std::memset(attr, 0, sizeof *attr);
    KXXboxMaterialAttr& m = attr->material;
    // With the operation and logic operation left at 0, this is the state written "0450".
    m.blendEnable = 1;
    m.blendSrcFactor = 4;
    m.blendDstFactor = 5;
    m.alphaTest = 1;
    m.alphaTestFunc = 4;
    m.depthTest = 1;
    m.depthTestFunc = 3;
    m.depthWrite = 1;
    m.sortKey = 100;
    for (KXXboxTexAttr& t : attr->texture) {
        // This pair is written "lln", but filterSet stays 0, and kxEncodeXboxFilterValue gives no
        // code until that switch is set.
        t.magFilter = 1;
        t.minFilter = 4;
    }
}

int kxDecodeXboxMaterialNameAttr(KXXboxMaterialNameAttr* attr, const char* name) {
    kxInitXboxMaterialNameAttr(attr);
    return kxtag::DecodeTag(name, kTag, &kMaterialTable, Words(&attr->material),
                            [attr](char letter, int part, const Table** table, int32_t** words) {
                                // "T1" to "T4" select texture[0] to texture[3]. Number 0 gets null
                                // words, like a number above the last texture, and other letters
                                // are refused.
                                if (letter != 'T') return false;
                                *table = &kTextureTable;
                                // No such part: its codes are skipped.
                                *words = part >= 1 && part <= KX_XBOX_NAME_ATTR_TEXTURES ? Words(&attr->texture[part - 1])
                                                                                          : nullptr;
                                return true;
                            });
}

int kxEncodeXboxBlendValue(char* text, size_t size, const int32_t* v) {
    // Off is written "f" whatever the other words hold; DecodeBlend then gives them fixed values.
    // Unlike the PSP encoder, this has no test for the default state, so {1, 0, 4, 5, 0} gives
    // "0450".
    if (v[0] == 0) return kxtag::PutText(text, size, "f");
    // The limits are those of DecodeBlend, so a written code can be read back, and they keep each
    // index inside kDigits.
    if (v[1] < 0 || v[1] >= 7 || v[2] < 0 || v[2] >= 15 || v[3] < 0 || v[3] >= 15 || v[4] < 0 || v[4] >= 17) return 0;
    const char code[5] = {kDigits[v[1]], kDigits[v[2]], kDigits[v[3]], kDigits[v[4]], '\0'};
    return kxtag::PutText(text, size, code);
}

int kxEncodeXboxFilterValue(char* text, size_t size, const int32_t* v) {
    static const char kMag[] = "nla";
    // The limits keep the indexes inside kMag and kMinForms. {1, 2, 8} gives "aal", whose three
    // letters and terminator fill the buffer below.
    if (v[0] == 0 || v[1] < 0 || v[1] > 2 || v[2] < 0 || v[2] > 8) return 0;
    char code[4];
    std::snprintf(code, sizeof code, "%c%s", kMag[v[1]], kMinForms[v[2]]);
    return kxtag::PutText(text, size, code);
}

int kxWriteXboxBlendCode(char* text, size_t size, const KXXboxMaterialAttr* part) {
    // A null part takes the same path as a state without a code: -1 and empty text.
    return Finish(text, size, part ? kxEncodeXboxBlendValue(text, size, Words(part) + kBlendEnable) : 0);
}

int kxWriteXboxFilterCode(char* text, size_t size, const KXXboxTexAttr* part) {
    if (!part) return Finish(text, size, 0);
    // The filter pair alone, whatever the switch says.
    const int32_t values[3] = {1, part->magFilter, part->minFilter};
    return Finish(text, size, kxEncodeXboxFilterValue(text, size, values));
}

int kxEncodeXboxMaterialNameAttr(char* name, size_t size, const KXXboxMaterialNameAttr* attr) {
    KXXboxMaterialNameAttr defaults;
    kxInitXboxMaterialNameAttr(&defaults);
    // Each texture needs a marker here; if the texture count grows without this list, the added
    // entries are null.
    static const char* const kMarkers[KX_XBOX_NAME_ATTR_TEXTURES] = {"_T1", "_T2", "_T3", "_T4"};
    kxtag::Section sections[1 + KX_XBOX_NAME_ATTR_TEXTURES];
    sections[0] = {"", kMaterialCodes.data(), static_cast<int>(kMaterialCodes.size()), Words(&attr->material),
                   Words(&defaults.material), sizeof attr->material / sizeof(int32_t)};
    for (int i = 0; i < KX_XBOX_NAME_ATTR_TEXTURES; ++i)
        sections[1 + i] = {kMarkers[i], kTextureCodes.data(), static_cast<int>(kTextureCodes.size()),
                           Words(&attr->texture[i]), Words(&defaults.texture[i]), sizeof attr->texture[i] / sizeof(int32_t)};
    return kxtag::EncodeTag(name, size, kTag, sections, 1 + KX_XBOX_NAME_ATTR_TEXTURES);
}
