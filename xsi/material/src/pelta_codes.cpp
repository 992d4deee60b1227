// Pelta code prefixes: "A45GBiD100NNvc_Wood" carries a material's Pelta
// attributes in front of its name, up to the first "_".
#include <cstdio>
#include <cstring>
#include <string>

#include "kxmaterialattr.h"

namespace {

// Words of PeltaMaterialNameAttr.
enum {
  // These positions are repeated as plain numbers in the row table of pelta_material.cpp
  // (kMipmapAdjust is 9, kUsePalette 10), so a reordering must be made in both places.
  kAlphaSrc, kAlphaDst, kIgnoreLight, kIgnoreAmbient, kIgnoreSpecular, kDoubleSide, kEnvironmentMap,
  kShadingType, kFilterMode, kMipmapAdjust, kUsePalette, kPaletteBank, kUVMode, kVertexColor,
  // CodeString walks the eight words from kEvalSkip to kKeepScale by offset, so they must stay
  // adjacent and in the order of its kEval table.
  kEvalSkip, kEvalShapeSkip, kEvalHide, kEvalBreak, kEvalClip, kKeepTrans, kKeepRotat, kKeepScale,
  kClampU, kClampV, kUseAlpha, kTwoPara, kWords
};
static_assert(sizeof(PeltaMaterialNameAttr) == kWords * sizeof(int32_t));

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The mipmap adjust as written: rounded up to a step of 25, held to 25..375.
int MipmapStep(int value) {
  if (value <= 25) return 25;
  if (value > 350) return 375;
  // Multiples of 25 stay as they are and others go up: 26 gives 50, 350 gives 350. The result is a
  // step that QuantizePeltaMipmapAdjust returns unchanged when the name is decoded.
  return (value + 24) / 25 * 25;
}

// A record fresh from InitPeltaMaterialNameAttr gives "A45GBiD100NNvc". Values without a code,
// such as a shading type of 2, add nothing and come back as the default.
std::string CodeString(const PeltaMaterialNameAttr& r) {
  const int32_t* w = r.word;
  std::string s;
  char text[32];
  std::snprintf(text, sizeof text, "A%d%d", w[kAlphaSrc], w[kAlphaDst]);
  s += text;
  if (w[kIgnoreLight]) s += "Nl";
  if (w[kIgnoreSpecular]) s += "Ns";
  if (w[kIgnoreAmbient]) s += "Na";
  if (w[kShadingType] == 0) s += "F";
  else if (w[kShadingType] == 1) s += "G";
  if (w[kDoubleSide]) s += "D";
  if (w[kEnvironmentMap] == 1) s += "E";
  else if (w[kEnvironmentMap] == 2) s += "En";
  static const char* const kFilters[] = {"Ps", "Bi", "Ti", "An"};
  if (w[kFilterMode] >= 0 && w[kFilterMode] <= 3) s += kFilters[w[kFilterMode]];
  // Padded to three digits, the most that ApplyCode reads after "D". The digits also tell this
  // code from the plain "D" for double sided.
  std::snprintf(text, sizeof text, "D%03d", MipmapStep(w[kMipmapAdjust]));
  s += text;
  if (w[kUsePalette]) {
    // Banks below 10 get a leading zero, so 5 is written "B05" and 12 "B12".
    std::snprintf(text, sizeof text, w[kPaletteBank] <= 9 ? "B0%d" : "B%d", w[kPaletteBank]);
    s += text;
  }
  if (w[kUVMode] == 0) s += "N";
  else if (w[kUVMode] == 1) s += "H";
  // "Nvc" matches no code in ApplyCode. Its letters are passed over one by one, and the word keeps
  // its default 0. The "N" for UV mode 0 works the same way.
  s += w[kVertexColor] ? "Vc" : "Nvc";
  if (w[kClampU]) s += "Cu";
  if (w[kClampV]) s += "Cv";
  if (w[kUseAlpha] == 1) s += "Ua";
  else if (w[kUseAlpha] == 2) s += "UaGa";
  if (w[kTwoPara]) s += "2P";
  static const char* const kEval[] = {"Es", "Ss", "Hd", "Bk", "Ec", "Kt", "Kr", "Ks"};
  for (int i = 0; i < 8; ++i)
    if (w[kEvalSkip + i]) s += kEval[i];
  return s;
}

// Two-letter codes that set one word to 1.
struct Pair {
  char first, second;
  int word, value;
};
// Searched before the single letters in ApplyCode; otherwise "Es" would be taken as the
// environment map code "E".
constexpr Pair kPairs[] = {
    {'N', 'l', kIgnoreLight, 1},  {'N', 's', kIgnoreSpecular, 1}, {'N', 'a', kIgnoreAmbient, 1},
    {'G', 'a', kUseAlpha, 2},     {'B', 'i', kFilterMode, 1},     {'B', 'k', kEvalBreak, 1},
    {'E', 's', kEvalSkip, 1},     {'E', 'c', kEvalClip, 1},       {'E', 'n', kEnvironmentMap, 2},
    {'P', 's', kFilterMode, 0},   {'T', 'i', kFilterMode, 2},     {'A', 'n', kFilterMode, 3},
    {'H', 'd', kEvalHide, 1},     {'V', 'c', kVertexColor, 1},    {'S', 's', kEvalShapeSkip, 1},
    {'K', 't', kKeepTrans, 1},    {'K', 'r', kKeepRotat, 1},      {'K', 's', kKeepScale, 1},
    {'C', 'u', kClampU, 1},       {'C', 'v', kClampV, 1},         {'U', 'a', kUseAlpha, 1},
    {'2', 'P', kTwoPara, 1},
};

// Applies the code at `p` (never reading at or past `end`); the number of
// characters it takes, 1 when no code starts there.
size_t ApplyCode(int32_t* w, const char* p, const char* end) {
  const size_t left = static_cast<size_t>(end - p);
  // A code at the very end sees '\0' as its next character, so it can match neither a pair nor a
  // digit.
  const char next = left > 1 ? p[1] : '\0';
  if (p[0] == 'A' && left >= 3 && next >= '0' && next <= '7' && p[2] >= '0' && p[2] <= '7') {
    w[kAlphaSrc] = next - '0';
    w[kAlphaDst] = p[2] - '0';
    return 3;
  }
  if (p[0] == 'D' && IsDigit(next)) {
    int value = 0;
    for (size_t i = 1; i <= 3 && i < left && IsDigit(p[i]); ++i) value = value * 10 + (p[i] - '0');
    w[kMipmapAdjust] = QuantizePeltaMipmapAdjust(value);
    return left < 4 ? left : 4;
  }
  if (p[0] == 'B' && IsDigit(next)) {
    size_t digits = 1;
    // Takes up to three digits, so "B100" is consumed whole and then held to 63 instead of leaving
    // a stray "0".
    if (left > 2 && IsDigit(p[2])) digits = left > 3 && IsDigit(p[3]) ? 3 : 2;
    int bank = 0;
    for (size_t i = 1; i <= digits; ++i) bank = bank * 10 + (p[i] - '0');
    w[kUsePalette] = 1;
    w[kPaletteBank] = bank > 63 ? 63 : bank;
    return 1 + digits;
  }
  for (const Pair& pair : kPairs)
    if (p[0] == pair.first && next == pair.second) {
      w[pair.word] = pair.value;
      return 2;
    }
  switch (p[0]) {
    case 'L': w[kIgnoreLight] = 1; break;
    case 'F': w[kShadingType] = 0; break;
    case 'G': w[kShadingType] = 1; break;
    case 'D': w[kDoubleSide] = 1; break;
    case 'E': w[kEnvironmentMap] = 1; break;
    case 'H': w[kUVMode] = 1; break;
    default: break;
  }
  // An unknown character still counts as one, which keeps the loop in DecodePeltaMaterialName
  // moving.
  return 1;
}

}  // namespace

void InitPeltaMaterialNameAttr(PeltaMaterialNameAttr* record) {
  std::memset(record, 0, sizeof *record);
  record->word[kAlphaSrc] = 4;
  record->word[kAlphaDst] = 5;
  record->word[kShadingType] = 1;
  record->word[kFilterMode] = 1;
  record->word[kMipmapAdjust] = 100;
}

bool HasPeltaCodePrefix(const char* name) {
  // The tests run left to right and stop at the first mismatch, so a short name is not read past
  // its terminator. "A45_Wood" passes; "A48_Wood" and "Dark_Wood" do not.
  return name && std::strchr(name, '_') && name[0] == 'A' && name[1] >= '0' && name[1] <= '7' && name[2] >= '0' &&
         name[2] <= '7';
}

int QuantizePeltaMipmapAdjust(int value) {
  if (value <= 49) return 25;
  if (value >= 375) return 375;
  // Rounds down to a step: 99 gives 75 and 374 gives 350.
  return value / 25 * 25;
}

int EncodePeltaMaterialName(std::string& name, const PeltaMaterialNameAttr* record) {
  if (!record) return 0;
  std::string rest = name;
  // An old prefix is removed first, so encoding twice does not stack codes. "Dark_Wood" has no
  // prefix and is kept whole behind the new one.
  if (HasPeltaCodePrefix(name.c_str())) rest.erase(0, rest.find('_') + 1);
  name = CodeString(*record) + "_" + rest;
  return 1;
}

int DecodePeltaMaterialName(PeltaMaterialNameAttr* record, const char* text) {
  if (!record) return 0;
  // The record is reset before the text is looked at, so it holds the defaults even when 0 is
  // returned for a text without "_".
  InitPeltaMaterialNameAttr(record);
  const char* end = text ? std::strchr(text, '_') : nullptr;
  if (!end) return 0;
  // Any text before "_" is taken as codes: "Dark_Wood" returns 1 and turns double sided on through
  // its "D". Callers with free names must ask HasPeltaCodePrefix first.
  for (const char* p = text; p < end;) p += ApplyCode(record->word, p, end);
  return 1;
}

void MergePeltaNameRecord(const PeltaMaterialNameAttr* source, PeltaMaterialNameAttr* destination) {
  if (!source || !destination) return;
  PeltaMaterialNameAttr defaults;
  InitPeltaMaterialNameAttr(&defaults);
  for (int i = 0; i < kWords; ++i)
    if (source->word[i] != defaults.word[i]) destination->word[i] = source->word[i];
}
