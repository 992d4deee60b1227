// Parameter tables of the material attribute classes: each row is one
// parameter of a target's property (definition) and the record word it
// edits (mapping), so defining, reading and writing walk the same rows.
#pragma once

#include <xsi/scene.h>

#include <cstdint>
#include <string>

#include "kxmaterialattr.h"

namespace kxmat {

// How a parameter meets its record word.
enum class Field {
  None,        // no word (texts, and values the target maps by hand)
  Bool,        // 0 or 1
  Int,         // signed, written as signed
  UInt,        // written as unsigned
  Float,       // the word holds a float's bits
  Colour,      // one channel (0.0 to 1.0) of a packed colour word, at `shift`
  DoubleSide,  // 1: word, 2: word + 1
  DoubleSide3, // as DoubleSide, and 3: word + 2
};

struct Param {
  const wchar_t* name;
  XSI::siValueType type;
  Field field;
  int word;
  int shift;
  const wchar_t* display;  // null: none; per-map rows add the map number
  bool ranged;             // default and range given to the host
  double def, min, max, suggestedMin, suggestedMax;
};

// Row helpers. "Own" gives the parameter's own name as its display name.
constexpr const wchar_t* kOwn = L"\x1";
constexpr Param Plain(const wchar_t* name, XSI::siValueType type, Field field, int word,
                      const wchar_t* display = nullptr) {
  return {name, type, field, word, 0, display, false, 0, 0, 0, 0, 0};
}
constexpr Param Ranged(const wchar_t* name, XSI::siValueType type, Field field, int word, double def, double min,
                       double max, double suggestedMin, double suggestedMax, const wchar_t* display = nullptr) {
  return {name, type, field, word, 0, display, true, def, min, max, suggestedMin, suggestedMax};
}
constexpr Param Channel(const wchar_t* name, int word, int shift, const wchar_t* display = nullptr) {
  return {name, XSI::siDouble, Field::Colour, word, shift, display, true, 0.0, 0.0, 1.0, 0.0, 1.0};
}

// The script name of a row: its name, plus the map number when given.
XSI::CString ScriptName(const Param& p, int mapNumber);

// Adds the rows the property lacks, in order (capabilities 4).
void DefineRows(CKXMaterialBase& owner, XSI::CustomProperty property, const Param* rows, int count, int mapNumber);
// Adds the two text parameters of a target: "EditorVersion" and
// "MaterialNameAttribute" (capabilities 128).
void DefineTexts(CKXMaterialBase& owner, XSI::CustomProperty property, const XSI::CString& editorVersion);
// Adds the text parameter of map `mapNumber`.
void DefineMapText(CKXMaterialBase& owner, XSI::CustomProperty property, int mapNumber);

// After defining: the property taken again by its full name (so it shows
// the parameters just added), then the owner's records written into it.
void PutToPropertyAgain(CKXMaterialBase& owner, XSI::CustomProperty property);

// Parameters into record words; a parameter without a value (missing from
// an older property) leaves its word.
void ReadRows(CKXMaterialBase& owner, XSI::CustomProperty property, const Param* rows, int count, int mapNumber,
              int32_t* words);
// Record words into parameters.
void WriteRows(CKXMaterialBase& owner, XSI::CustomProperty property, const Param* rows, int count, int mapNumber,
               const int32_t* words);

// Reads one parameter; false when the property has no value for it.
bool ReadValue(CKXMaterialBase& owner, XSI::CustomProperty property, const XSI::CString& scriptName, XSI::CValue& out);

// Replaces one channel byte of a packed colour word; the value is clamped
// to 0.0 to 1.0 first, so a stray value cannot spill into its neighbours.
int32_t PutChannel(int32_t word, int shift, double value);

// The decoded-back record against the one that was written: each word that
// the tag lost gets a warning naming the material, the target and the
// parameter of that word (found among `rows`, with `mapNumber`).
struct LostWords {
  const int32_t* wanted;
  const int32_t* carried;
  int count;
  const Param* rows;
  int rowCount;
  int mapNumber;  // 0 for material rows
};
void WarnLostValues(const XSI::CString& material, const wchar_t* target, const LostWords* parts, int partCount,
                    const int* skipWords = nullptr, int skipCount = 0);

// `wanted` with each word of `gated` set to its default (from `defaults`)
// while its gate word is 0: values a switched-off code does not carry are
// not lost.
struct Gate {
  int gate;
  int first, count;
};
void ClearGated(int32_t* wanted, const int32_t* defaults, const Gate* gates, int gateCount);

// Each word of `source` off its default over `destination`.
void MergeWords(const int32_t* source, int32_t* destination, const int32_t* defaults, int count);

// Encodes with a C tag encoder into a growable name.
template <class R>
int EncodeInto(std::string& name, int (*encode)(char*, size_t, const R*), const R* record) {
  for (size_t room = 256; room <= (1u << 24); room *= 2) {
    std::string buffer(name.size() + room, '\0');
    std::copy(name.begin(), name.end(), buffer.begin());
    const int n = encode(buffer.data(), buffer.size(), record);
    if (n >= 0) {
      name.assign(buffer.c_str());
      return n;
    }
  }
  return -1;
}

}  // namespace kxmat
