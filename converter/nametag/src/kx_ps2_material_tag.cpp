// PlayStation 2 ("__Ks") and GameCube ("__Kg") material tags: decoders over
// one code table per section. A row's format is letters to match, then value
// characters: '#' the row's constant, '$' two hex digits, '%' up to two
// decimal digits below 64, '*' and '+' a C number (eight hex digits after
// "0x", else up to ten digits), '!' the row's own reader for the rest of the
// code.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kxnametag.h"

namespace {

// Which part of the record a row writes: the material part, or the texture
// part of the current section (texture part 1 in the PlayStation 2 material
// section, whose GS codes are those of context 1).
enum Part { kMaterial, kTexture };

using Reader = bool (*)(int32_t* fields, const char* rest, int length);

// One code. RowAccepts copies `value` for each '#', and stores it alone when the format has no
// value characters. Several values go to consecutive words from `field` on. `reader` must be set
// when the format has a '!' and is null in the other rows.
struct Row {
    const char* format;
    int32_t value;
    Part part;
    int field;  // word index within the part
    // Gets a pointer to the row's first word and the text after the letters. It has to take that
    // text to its end and store nothing when it returns false, because RowAccepts passes its
    // answer on as it is.
    Reader reader;
};

struct Table {
    const Row* rows;
    int count;
};

template <size_t N>
constexpr Table TableOf(const Row (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number by the C base rules: eight hex digits after "0x", else up to ten
// digits, so every 32-bit value the writers put out ("%u" of a sort key
// above 99999999 too) reads back; false when no digit is there.
bool ReadNumber(const char* s, int n, int* used, uint32_t* value) {
    int i = 0;
    const bool hex = n >= 2 && s[0] == '0' && s[1] == 'x';
    if (hex) i = 2;
    const int start = i;
    const int digits = hex ? 8 : 10;
    while (i < n && i - start < digits && HexDigit(s[i]) >= 0) ++i;
    if (i == start) return false;
    uint32_t v = 0;
    if (hex) {
        for (int k = start; k < i; ++k) v = v * 16 + static_cast<uint32_t>(HexDigit(s[k]));
    } else {
        // A leading 0 means octal: "010" is 8. In "08" the number ends after the 0, and RowAccepts
        // refuses the code because the 8 is left over.
        const bool octal = s[start] == '0';
        int k = start;
        for (; k < i; ++k) {
            const int d = HexDigit(s[k]);
            if (d >= (octal ? 8 : 10)) break;
            v = v * (octal ? 8 : 10) + static_cast<uint32_t>(d);
        }
        i = k;  // the number ends at the first digit its base does not have
    }
    *used = i;
    *value = v;
    return true;
}

// The whole code through one row, stored only when it matches to its end.
bool RowAccepts(const Row& row, const char* code, int length, int32_t* fields) {
    // Collected here first, so that a mismatch late in the code leaves the record as it was. Four
    // places cover the present formats, of which "Cc1#$$" and "Cc2#$$" fill three; a format with
    // more than four needs a larger array.
    int32_t values[4];
    int valueCount = 0;
    int pos = 0;
    for (const char* f = row.format; *f; ++f) {
        const char* s = code + pos;
        const int rest = length - pos;
        switch (*f) {
            // Takes no text: "Pb#%" on "Pb5" stores 1 in paletteBankSet and 5 in the word after
            // it.
            case '#': values[valueCount++] = row.value; break;
            case '$': {
                // Both digits must lie inside the code: "Ar80" gives 8 * 16 + 0 = 128, "Ar8" is
                // refused.
                const int hi = rest >= 2 ? HexDigit(s[0]) : -1, lo = rest >= 2 ? HexDigit(s[1]) : -1;
                if (hi < 0 || lo < 0) return false;
                values[valueCount++] = hi * 16 + lo;
                pos += 2;
                break;
            }
            case '%': {
                // "Pb63" is taken and "Pb64" refused. Of "Pb123" two digits are read, and the 3
                // left over fails the length test at the end.
                int value = 0, digits = 0;
                while (digits < 2 && digits < rest && IsDigit(s[digits])) value = value * 10 + (s[digits++] - '0');
                if (digits == 0 || value >= 64) return false;
                values[valueCount++] = value;
                pos += digits;
                break;
            }
            case '*':
            case '+': {
                int used = 0;
                uint32_t value = 0;
                if (!ReadNumber(s, rest, &used, &value)) return false;
                values[valueCount++] = static_cast<int32_t>(value);
                pos += used;
                break;
            }
            // Leaves at once, so '!' has to be the last character of a format, and the reader does
            // the storing.
            case '!': return row.reader(fields + row.field, s, rest);
            default:
                if (rest <= 0 || *s != *f) return false;
                ++pos;
        }
    }
    // The row must use up the whole code. This keeps "D" from taking "D2", so the two rows may
    // stand in either order.
    if (pos != length) return false;
    if (valueCount == 0) fields[row.field] = row.value;
    for (int i = 0; i < valueCount; ++i) fields[row.field + i] = values[i];
    return true;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsCodeTail(char c) { return (c >= 'a' && c <= 'z') || IsDigit(c); }

// Length of the code at `s`: an upper-case letter, then lower-case letters
// and digits. Stops at the terminating zero like at any other character.
int CodeLength(const char* s) {
    if (!IsUpper(s[0])) return 0;
    int n = 1;
    while (IsCodeTail(s[n])) ++n;
    return n;
}

// The part of the tag being read: the rows to try and where they store. A null `material` or
// `texture` makes ReadCode skip the rows of that kind.
struct Section {
    const Table* table;  // null: a part the record does not have
    int32_t* material;
    int32_t* texture;
};

bool ReadCode(const Section& section, const char* code, int length) {
    for (int i = 0; i < section.table->count; ++i) {
        const Row& row = section.table->rows[i];
        int32_t* fields = row.part == kMaterial ? section.material : section.texture;
        if (fields && RowAccepts(row, code, length, fields)) return true;
    }
    return false;
}

// Walks the tag's sections; `open` gives the section of "T<digit>".
template <class OpenSection>
int DecodeTag(const char* name, const char* tag, Section section, OpenSection open) {
    // Codes are read from the first occurrence of the tag. A null name or a name without the tag
    // gives 0, the same as a tag in which no code was taken.
    const char* found = name ? std::strstr(name, tag) : nullptr;
    if (!found) return 0;
    const char* p = found + std::strlen(tag);
    int count = 0;
    while (*p) {
        for (int length; section.table && (length = CodeLength(p)) > 0 && ReadCode(section, p, length);) {
            ++count;
            p += length;
        }
        if (!*p || (p[0] == '_' && p[1] == '_')) break;
        // "T1" has the shape of a code as well, so the loop above has tried it first. No row takes
        // a T followed by a digit, so it arrives here; a new row of that form would hide the
        // section.
        if (p[0] == 'T' && IsDigit(p[1])) {
            // The whole section is replaced, so the codes that follow no longer reach the material
            // rows. A null table leaves the loop above idle, and the section's text is skipped
            // character by character.
            section = open(p[1] - '0');
            p += 2;
        } else {
            // One character at a time, so an unknown code does not end the tag: of "QqD" the Q and
            // the q are skipped and "D" is read. The single underscore before "T1" is passed in
            // the same way.
            ++p;
        }
    }
    return count;
}

// ---- PlayStation 2 ---------------------------------------------------------------

#define KX_PS2M(f) static_cast<int>(offsetof(KXPs2MaterialNameAttrMaterial, f) / sizeof(int32_t))
// Both macros count words from the start of the part's struct, because Row::part chooses the part.
// The writer's macro of the name KX_PS2M counts from the start of the whole record instead.
#define KX_PS2T(f) static_cast<int>(offsetof(KXPs2MaterialNameAttrTexture, f) / sizeof(int32_t))

// "Mp": LCM digit, L digit, K as up to three hex digits (12 bits, signed).
bool ReadMipmap(int32_t* f, const char* s, int n) {
    // One digit each for LCM and L, then one to three for K, all checked before the first store.
    if (n < 3 || n > 5 || !IsDigit(s[0]) || !IsDigit(s[1])) return false;
    int32_t k = 0;
    for (int i = 2; i < n; ++i) {
        const int d = HexDigit(s[i]);
        if (d < 0) return false;
        k = k * 16 + d;
    }
    // Bit 11 is the sign: "ff0" is 4080, and less 4096 that gives -16. A K of one or two digits
    // cannot reach that bit, so "ff" stays 255.
    if (k & 0x800) k -= 0x1000;
    f[0] = 1;
    f[1] = s[0] - '0';
    f[2] = s[1] - '0';
    f[3] = k;
    return true;
}

// "Ab": A, B, C, D; A, B and D each s, d or z; C s, d or a decimal FIX up to 255.
bool ReadAlphaBlend(int32_t* f, const char* s, int n) {
    auto colour = [](char c) { return c == 's' ? 0 : c == 'd' ? 1 : c == 'z' ? 2 : -1; };
    int pos = 0;
    const int a = pos < n ? colour(s[pos++]) : -1;
    const int b = pos < n ? colour(s[pos++]) : -1;
    if (a < 0 || b < 0 || pos >= n) return false;
    int c = -1, fix = 0;
    // A 'z' is not valid for C: it goes to the digit branch, finds no digit and is refused. With
    // digits, C becomes 2 and the number FIX: "sd128d" stores 0, 1, 2, 128, 1.
    if (s[pos] == 's' || s[pos] == 'd') {
        c = s[pos++] == 's' ? 0 : 1;
    } else {
        int digits = 0;
        while (pos < n && IsDigit(s[pos]) && digits < 3) {
            fix = fix * 10 + (s[pos++] - '0');
            ++digits;
        }
        if (digits == 0 || fix > 255) return false;
        c = 2;
    }
    const int d = pos < n ? colour(s[pos++]) : -1;
    if (d < 0 || pos != n) return false;
    f[0] = a;
    f[1] = b;
    f[2] = c;
    // FIX keeps its earlier value when C is s or d, since the text then carries none.
    if (c == 2) f[3] = fix;
    f[4] = d;
    return true;
}

// Texture codes of both texture sections.
#define KX_PS2_TEXTURE_ROWS                                               \
    {"Bm", 1, kTexture, KX_PS2T(texFunction), nullptr},                   \
    {"Bd", 2, kTexture, KX_PS2T(texFunction), nullptr},                   \
    {"Bh", 3, kTexture, KX_PS2T(texFunction), nullptr},                   \
    {"Bh2", 4, kTexture, KX_PS2T(texFunction), nullptr},                  \
    {"Pb#%", 1, kTexture, KX_PS2T(paletteBankSet), nullptr},              \
    {"Me", 1, kTexture, KX_PS2T(envMap), nullptr},                        \
    {"Uc", 1, kTexture, KX_PS2T(wrapU), nullptr},                         \
    {"Ur", 2, kTexture, KX_PS2T(wrapU), nullptr},                         \
    {"Vc", 1, kTexture, KX_PS2T(wrapV), nullptr},                         \
    {"Vr", 2, kTexture, KX_PS2T(wrapV), nullptr},                         \
    {"Tc0", 1, kTexture, KX_PS2T(colorComponent), nullptr},               \
    {"Tc1", 2, kTexture, KX_PS2T(colorComponent), nullptr},               \
    {"Mp!", 0, kTexture, KX_PS2T(mipmapSet), ReadMipmap}

// Part 1 has no GS rows here, as its GS codes are read in the material section; an "Atf" after
// "T1" is skipped like an unknown code.
const Row kPs2TextureRows[] = {KX_PS2_TEXTURE_ROWS};

// GS codes of one context; `blend`, `clamp` and `depthAlways` differ by context.
#define KX_PS2_GS_ROWS(blend, clamp, depthAlways)                         \
    {blend, 0, kTexture, KX_PS2T(blendA), ReadAlphaBlend},                \
    {clamp, 1, kTexture, KX_PS2T(colorClampSet), nullptr},                \
    {"Atf", 0, kTexture, KX_PS2T(alphaTest), nullptr},                    \
    {"Atn", 0, kTexture, KX_PS2T(alphaTestMode), nullptr},                \
    {"Ata", 1, kTexture, KX_PS2T(alphaTestMode), nullptr},                \
    {"Atl", 2, kTexture, KX_PS2T(alphaTestMode), nullptr},                \
    {"Atle", 3, kTexture, KX_PS2T(alphaTestMode), nullptr},               \
    {"Ate", 4, kTexture, KX_PS2T(alphaTestMode), nullptr},                \
    {"Atge", 5, kTexture, KX_PS2T(alphaTestMode), nullptr},               \
    {"Atg", 6, kTexture, KX_PS2T(alphaTestMode), nullptr},                \
    {"Atne", 7, kTexture, KX_PS2T(alphaTestMode), nullptr},               \
    {"Ar#$", 1, kTexture, KX_PS2T(alphaRefSet), nullptr},                 \
    {"Afk", 0, kTexture, KX_PS2T(alphaFail), nullptr},                    \
    {"Aff", 1, kTexture, KX_PS2T(alphaFail), nullptr},                    \
    {"Afz", 2, kTexture, KX_PS2T(alphaFail), nullptr},                    \
    {"Afr", 3, kTexture, KX_PS2T(alphaFail), nullptr},                    \
    {"Dto", 1, kTexture, KX_PS2T(destAlphaTest), nullptr},                \
    {"Dt0", 0, kTexture, KX_PS2T(destAlphaMode), nullptr},                \
    {"Dt1", 1, kTexture, KX_PS2T(destAlphaMode), nullptr},                \
    {"Ztf", 0, kTexture, KX_PS2T(depthTest), nullptr},                    \
    {"Ztn", 0, kTexture, KX_PS2T(depthTestMode), nullptr},                \
    {depthAlways, 1, kTexture, KX_PS2T(depthTestMode), nullptr},          \
    {"Ztge", 2, kTexture, KX_PS2T(depthTestMode), nullptr},               \
    {"Ztg", 3, kTexture, KX_PS2T(depthTestMode), nullptr},                \
    {"Zwf", 0, kTexture, KX_PS2T(depthWrite), nullptr}

// The GS rows store into kTexture, which in this section is texture part 1. Both kinds may stand
// in one table because each row names its own part.
const Row kPs2MaterialRows[] = {
    {"D", 1, kMaterial, KX_PS2M(doubleSide), nullptr},
    {"D2", 1, kMaterial, KX_PS2M(doubleSide2), nullptr},
    {"Nl", 1, kMaterial, KX_PS2M(ignoreLight), nullptr},
    {"Nf", 1, kMaterial, KX_PS2M(disableFogging), nullptr},
    {"Aop", 1, kMaterial, KX_PS2M(alphaFlag), nullptr},
    {"Atr", 2, kMaterial, KX_PS2M(alphaFlag), nullptr},
    {"Apt", 3, kMaterial, KX_PS2M(alphaFlag), nullptr},
    {"Sto", 1, kMaterial, KX_PS2M(specularType), nullptr},
    {"Stf", 2, kMaterial, KX_PS2M(specularType), nullptr},
    {"Ta$$", 0, kMaterial, KX_PS2M(ta0), nullptr},
    {"Sk+", 0, kMaterial, KX_PS2M(sortKey), nullptr},
    {"Cb", 1, kMaterial, KX_PS2M(callBack), nullptr},
    {"X*", 0, kMaterial, KX_PS2M(userData), nullptr},
    KX_PS2_GS_ROWS("Ab!", "Cc1#$$", "Ztl"),
};

// Part 2 takes texture and GS codes in one section. Three names differ from context 1: "Ab2",
// "Cc2" and "Zt1", which ends in the digit 1 where "Ztl" ends in a letter.
const Row kPs2Texture2Rows[] = {
    KX_PS2_TEXTURE_ROWS,
    KX_PS2_GS_ROWS("Ab2!", "Cc2#$$", "Zt1"),
};

// The same counts as in the writer's tables, 13 being its kPs2TextureCodeCount: a code added on
// one side needs its row on the other.
static_assert(sizeof kPs2MaterialRows / sizeof(Row) == 38);
static_assert(sizeof kPs2TextureRows / sizeof(Row) == 13);
static_assert(sizeof kPs2Texture2Rows / sizeof(Row) == 38);

constexpr Table kPs2Material = TableOf(kPs2MaterialRows);
constexpr Table kPs2Texture = TableOf(kPs2TextureRows);
constexpr Table kPs2Texture2 = TableOf(kPs2Texture2Rows);

// ---- GameCube ----------------------------------------------------------------------

#define KX_GCM(f) static_cast<int>(offsetof(KXGcMaterialNameAttrMaterial, f) / sizeof(int32_t))
#define KX_GCT(f) static_cast<int>(offsetof(KXGcMaterialNameAttrTexture, f) / sizeof(int32_t))

// "Ab": mode (below 4), source and destination factors (below 8), logic
// operation (one hex digit).
bool ReadGcBlend(int32_t* f, const char* s, int n) {
    if (n != 4 || !IsDigit(s[0]) || !IsDigit(s[1]) || !IsDigit(s[2])) return false;
    const int mode = s[0] - '0', source = s[1] - '0', destination = s[2] - '0', op = HexDigit(s[3]);
    if (mode >= 4 || source >= 8 || destination >= 8 || op < 0) return false;
    f[0] = mode;
    f[1] = source;
    f[2] = destination;
    f[3] = op;
    return true;
}

// Eight rows for one compare field, told apart by the suffix: "Acle0" sets alphaCompare0 to 2. The
// letters "Ac" are fixed here, so the "Zc" rows are spelled out in the table.
#define KX_GC_COMPARE(suffix, field)                                  \
    {"Acn" suffix, 0, kMaterial, KX_GCM(field), nullptr},             \
    {"Acl" suffix, 1, kMaterial, KX_GCM(field), nullptr},             \
    {"Acle" suffix, 2, kMaterial, KX_GCM(field), nullptr},            \
    {"Ace" suffix, 3, kMaterial, KX_GCM(field), nullptr},             \
    {"Acne" suffix, 4, kMaterial, KX_GCM(field), nullptr},            \
    {"Acge" suffix, 5, kMaterial, KX_GCM(field), nullptr},            \
    {"Acg" suffix, 6, kMaterial, KX_GCM(field), nullptr},             \
    {"Aca" suffix, 7, kMaterial, KX_GCM(field), nullptr}

// All rows are kMaterial, since the starting section of this tag has no texture pointer and a
// kTexture row would be skipped.
const Row kGcMaterialRows[] = {
    {"D", 1, kMaterial, KX_GCM(doubleSide), nullptr},
    {"D2", 1, kMaterial, KX_GCM(doubleSide2), nullptr},
    {"Nl", 1, kMaterial, KX_GCM(ignoreLight), nullptr},
    {"Nf", 1, kMaterial, KX_GCM(disableFogging), nullptr},
    {"Aop", 1, kMaterial, KX_GCM(alphaFlag), nullptr},
    {"Atr", 2, kMaterial, KX_GCM(alphaFlag), nullptr},
    {"Apt", 3, kMaterial, KX_GCM(alphaFlag), nullptr},
    {"Ab!", 0, kMaterial, KX_GCM(blendMode), ReadGcBlend},
    {"Uvn", 1, kMaterial, KX_GCM(uvMode), nullptr},
    {"Uvh", 2, kMaterial, KX_GCM(uvMode), nullptr},
    {"Uvf", 3, kMaterial, KX_GCM(uvMode), nullptr},
    {"Sto", 1, kMaterial, KX_GCM(specularType), nullptr},
    {"Stf", 2, kMaterial, KX_GCM(specularType), nullptr},
    {"Vte", 1, kMaterial, KX_GCM(vte), nullptr},
    KX_GC_COMPARE("0", alphaCompare0),
    KX_GC_COMPARE("1", alphaCompare1),
    {"Ar0#$", 1, kMaterial, KX_GCM(alphaRef0Set), nullptr},
    {"Ar1$", 0, kMaterial, KX_GCM(alphaRef1), nullptr},
    {"Aoa", 0, kMaterial, KX_GCM(alphaOp), nullptr},
    {"Aoo", 1, kMaterial, KX_GCM(alphaOp), nullptr},
    {"Aox", 2, kMaterial, KX_GCM(alphaOp), nullptr},
    {"Aonx", 3, kMaterial, KX_GCM(alphaOp), nullptr},
    {"Zcf", 0, kMaterial, KX_GCM(depthCompare), nullptr},
    {"Zcn", 0, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zcl", 1, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zcle", 2, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zce", 3, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zcne", 4, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zcge", 5, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zcg", 6, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zca", 7, kMaterial, KX_GCM(depthCompareMode), nullptr},
    {"Zwf", 0, kMaterial, KX_GCM(depthWrite), nullptr},
    {"Zla", 1, kMaterial, KX_GCM(zLocation), nullptr},
    {"Zlb", 2, kMaterial, KX_GCM(zLocation), nullptr},
    {"Sk+", 0, kMaterial, KX_GCM(sortKey), nullptr},
    {"Cb", 1, kMaterial, KX_GCM(callBack), nullptr},
    {"X*", 0, kMaterial, KX_GCM(userData), nullptr},
};

// Shared by the texture sections, with `texture` pointing at the part that was opened. "Bd" and
// "Bd2" are values 1 and 6 of blend, told apart by the whole-code match.
const Row kGcTextureRows[] = {
    {"Bm", 0, kTexture, KX_GCT(blend), nullptr},    {"Bd", 1, kTexture, KX_GCT(blend), nullptr},
    {"Br", 2, kTexture, KX_GCT(blend), nullptr},    {"Bb", 3, kTexture, KX_GCT(blend), nullptr},
    {"Bp", 4, kTexture, KX_GCT(blend), nullptr},    {"Ba", 5, kTexture, KX_GCT(blend), nullptr},
    {"Bd2", 6, kTexture, KX_GCT(blend), nullptr},   {"Bs", 7, kTexture, KX_GCT(blend), nullptr},
    {"Bs2", 8, kTexture, KX_GCT(blend), nullptr},   {"Bad", 9, kTexture, KX_GCT(blend), nullptr},
    {"Bsb", 10, kTexture, KX_GCT(blend), nullptr},  {"Pb#%", 1, kTexture, KX_GCT(paletteBankSet), nullptr},
    {"Me", 1, kTexture, KX_GCT(envMap), nullptr},   {"Uc", 1, kTexture, KX_GCT(wrapU), nullptr},
    {"Ur", 2, kTexture, KX_GCT(wrapU), nullptr},    {"Um", 3, kTexture, KX_GCT(wrapU), nullptr},
    {"Vc", 1, kTexture, KX_GCT(wrapV), nullptr},    {"Vr", 2, kTexture, KX_GCT(wrapV), nullptr},
    {"Vm", 3, kTexture, KX_GCT(wrapV), nullptr},    {"Lbo", 1, kTexture, KX_GCT(lodBias), nullptr},
    {"Lbf", 0, kTexture, KX_GCT(lodBias), nullptr},
};

static_assert(sizeof kGcMaterialRows / sizeof(Row) == 51);
static_assert(sizeof kGcTextureRows / sizeof(Row) == 21);

constexpr Table kGcMaterial = TableOf(kGcMaterialRows);
constexpr Table kGcTexture = TableOf(kGcTextureRows);

int32_t* Words(void* part) { return static_cast<int32_t*>(part); }

}  // namespace

// These values are part of the name format: the writer leaves out what equals them and the reader
// starts from them, so a changed default changes what existing names mean. Fields not set below
// are 0.
void kxInitPs2MaterialNameAttr(KXPs2MaterialNameAttr* attr) {
    std::memset(attr, 0, sizeof *attr);
    attr->material.ta1 = 128;
    attr->material.sortKey = 100;
    for (KXPs2MaterialNameAttrTexture& t : attr->texture) {
        t.blendB = 1;
        t.blendD = 1;
        t.colorMax = 255;
        t.alphaMax = 128;
        t.alphaTest = 1;
        t.alphaTestMode = 6;
        // 4 has no code of its own; it stands until "Afk", "Aff", "Afz" or "Afr" sets 0 to 3.
        t.alphaFail = 4;
        t.depthTest = 1;
        t.depthTestMode = 2;
        t.depthWrite = 1;
    }
}

void kxInitGcMaterialNameAttr(KXGcMaterialNameAttr* attr) {
    std::memset(attr, 0, sizeof *attr);
    KXGcMaterialNameAttrMaterial& m = attr->material;
    m.blendMode = 1;
    m.blendSrcFactor = 4;
    m.blendDstFactor = 5;
    m.blendLogicOp = 5;
    m.alphaCompare0 = 6;
    m.alphaCompare1 = 7;
    m.depthCompare = 1;
    m.depthCompareMode = 2;
    m.depthWrite = 1;
    m.sortKey = 100;
    // Starts at 1: the first texture keeps blend 0 and lodBias 0 from the memset, the others get 6
    // and 1, the values of "Bd2" and "Lbo".
    for (int i = 1; i < KX_GC_MATERIAL_NAME_ATTR_TEXTURES; ++i) {
        attr->texture[i].blend = 6;
        attr->texture[i].lodBias = 1;
    }
}

int kxDecodePs2MaterialNameAttr(KXPs2MaterialNameAttr* attr, const char* name) {
    // Done before the name is looked at, so the record is complete even when the name is null or
    // holds no code.
    kxInitPs2MaterialNameAttr(attr);
    const Section start{&kPs2Material, Words(&attr->material), Words(&attr->texture[0])};
    return DecodeTag(name, "__Ks", start, [attr](int part) -> Section {
        if (part == 1) return {&kPs2Texture, nullptr, Words(&attr->texture[0])};
        if (part == 2) return {&kPs2Texture2, nullptr, Words(&attr->texture[1])};
        // Any other digit opens a section without rows, so its codes are skipped instead of being
        // stored in the part before it.
        return {nullptr, nullptr, nullptr};
    });
}

int kxDecodeGcMaterialNameAttr(KXGcMaterialNameAttr* attr, const char* name) {
    kxInitGcMaterialNameAttr(attr);
    const Section start{&kGcMaterial, Words(&attr->material), nullptr};
    return DecodeTag(name, "__Kg", start, [attr](int part) -> Section {
        // A 0 would index before the first part, so it goes to the empty section, like digits
        // above the last part.
        if (part >= 1 && part <= KX_GC_MATERIAL_NAME_ATTR_TEXTURES)
            return {&kGcTexture, nullptr, Words(&attr->texture[part - 1])};
        return {nullptr, nullptr, nullptr};
    });
}
