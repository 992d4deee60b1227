// Defining, reading and writing parameters from a target's parameter rows,
// and the warning for values a tag cannot carry.
#include "param_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace kxmat {

using namespace XSI;

// Definition, reading, writing and the warnings each build the name here, and the host finds a
// parameter by that name. A change to the rule would therefore cut existing properties off from
// their values. Map numbers count from 1; 0 stands for the material's own rows and adds nothing.
CString ScriptName(const Param& p, int mapNumber) {
  return mapNumber > 0 ? CString(p.name) + std::to_wstring(mapNumber).c_str() : CString(p.name);
}

namespace {

CString DisplayName(const Param& p, int mapNumber) {
  // A row without a display text stays without one even when it belongs to a map, so the number is
  // not shown alone.
  if (!p.display) return CString();
  CString text = p.display == kOwn ? CString(p.name) : CString(p.display);
  return mapNumber > 0 ? text + std::to_wstring(mapNumber).c_str() : text;
}

}  // namespace

void DefineRows(CKXMaterialBase& owner, CustomProperty property, const Param* rows, int count, int mapNumber) {
  for (int i = 0; i < count; ++i) {
    const Param& p = rows[i];
    Parameter out;
    // Only a ranged row hands its default and limits to the host. A plain row passes an empty
    // CValue, and its first value comes from the record when PutToPropertyAgain runs.
    if (p.ranged)
      owner.AddRangedParameter(property, ScriptName(p, mapNumber), p.type, siPersistable, DisplayName(p, mapNumber),
                               CString(), CValue(p.def), CValue(p.min), CValue(p.max), CValue(p.suggestedMin),
                               CValue(p.suggestedMax), out);
    else
      owner.AddPlainParameter(property, ScriptName(p, mapNumber), p.type, siPersistable, DisplayName(p, mapNumber),
                              CString(), CValue(), out);
  }
}

void DefineTexts(CKXMaterialBase& owner, CustomProperty property, const CString& editorVersion) {
  Parameter out;
  owner.AddPlainParameter(property, L"EditorVersion", siString, siNotPresetPersistable, CString(), CString(),
                          CValue(editorVersion), out);
  owner.AddPlainParameter(property, L"MaterialNameAttribute", siString, siNotPresetPersistable, CString(), CString(),
                          CValue(L""), out);
}

// Unlike ScriptName, this appends the number without testing it: 2 gives "MaterialNameAttribute2",
// and 0 would give "MaterialNameAttribute0" rather than the material's own text.
void DefineMapText(CKXMaterialBase& owner, CustomProperty property, int mapNumber) {
  Parameter out;
  owner.AddPlainParameter(property, CString(L"MaterialNameAttribute") + std::to_wstring(mapNumber).c_str(), siString,
                          siNotPresetPersistable, CString(), CString(), CValue(L""), out);
}

void PutToPropertyAgain(CKXMaterialBase& owner, CustomProperty property) {
  CRef again;
  again.Set(property.GetFullName());
  owner.PutToProperty(CustomProperty(again));
}

bool ReadValue(CKXMaterialBase& owner, CustomProperty property, const CString& scriptName, CValue& out) {
  // Existence is tested before the read. When the parameter exists but holds nothing, `out` has
  // already been overwritten by the time false comes back, so callers must go by the result and
  // not by `out`.
  if (!property.GetParameter(scriptName).IsValid()) return false;
  out = owner.ReadParameter(property, scriptName);
  return !out.IsEmpty();
}

int32_t PutChannel(int32_t word, int shift, double value) {
  // NaN passes through std::clamp unchanged, and converting it to int is undefined, so it is
  // turned into 0 first.
  const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  // The fraction is cut, not rounded: 0.5 becomes 127 (0x7f).
  const uint32_t byte = static_cast<uint32_t>(static_cast<int>(static_cast<float>(clamped) * 255.0f)) & 0xffu;
  // Works on unsigned values so that a channel at shift 24 can use the top bit. Putting 0.5 at
  // shift 8 into 0x11223344 clears 0x33 and gives 0x11227f44.
  const uint32_t w = (static_cast<uint32_t>(word) & ~(0xffu << shift)) | (byte << shift);
  return static_cast<int32_t>(w);
}

void ReadRows(CKXMaterialBase& owner, CustomProperty property, const Param* rows, int count, int mapNumber,
              int32_t* words) {
  for (int i = 0; i < count; ++i) {
    const Param& p = rows[i];
    // Must come before words[p.word] is formed, because a row without a field may carry a negative
    // word.
    if (p.field == Field::None) continue;
    CValue v;
    if (!ReadValue(owner, property, ScriptName(p, mapNumber), v)) continue;
    int32_t& w = words[p.word];
    switch (p.field) {
      case Field::Bool: w = static_cast<bool>(v) ? 1 : 0; break;
      case Field::Int:
      // Both kinds keep the 32 bits as they are: 0xffffffff is stored as -1, and the UInt case of
      // WriteRows turns it back into 4294967295.
      case Field::UInt: w = static_cast<int32_t>(static_cast<unsigned int>(v)); break;
      case Field::Float: w = std::bit_cast<int32_t>(static_cast<float>(v)); break;
      // Each channel row changes its own byte, so several rows can share one word and a missing
      // channel keeps its old byte.
      case Field::Colour: w = PutChannel(w, p.shift, static_cast<float>(v)); break;
      case Field::DoubleSide:
      case Field::DoubleSide3: {
        const int kinds = p.field == Field::DoubleSide3 ? 3 : 2;
        const int value = static_cast<int>(v);
        if (value >= 1 && value <= kinds) words[p.word + value - 1] = 1;
        else
          for (int k = 0; k < kinds; ++k) words[p.word + k] = 0;
        break;
      }
      case Field::None: break;
    }
  }
}

void WriteRows(CKXMaterialBase& owner, CustomProperty property, const Param* rows, int count, int mapNumber,
               const int32_t* words) {
  for (int i = 0; i < count; ++i) {
    const Param& p = rows[i];
    const CString name = ScriptName(p, mapNumber);
    // Rows without a field get a dummy 0 here, again to keep a negative word from being used as an
    // index.
    const int32_t w = p.field == Field::None ? 0 : words[p.word];
    switch (p.field) {
      case Field::Bool:
      case Field::Int: owner.WriteParameterLong(property, name, w); break;
      case Field::UInt: owner.WriteParameterULong(property, name, static_cast<uint32_t>(w)); break;
      case Field::Float: owner.WriteParameterFloat(property, name, std::bit_cast<float>(w)); break;
      case Field::Colour:
        // The inverse scale of PutChannel: byte 0x7f comes out as 127 / 255, about 0.498, so a 0.5
        // that went through the record is shown slightly lower.
        owner.WriteParameterFloat(property, name,
                                  static_cast<float>(((static_cast<uint32_t>(w) >> p.shift) & 0xffu) / 255.0));
        break;
      // The lower word wins: with both set, the parameter becomes 1.
      case Field::DoubleSide: owner.WriteParameterLong(property, name, w ? 1 : words[p.word + 1] ? 2 : 0); break;
      case Field::DoubleSide3:
        owner.WriteParameterLong(property, name, w ? 1 : words[p.word + 1] ? 2 : words[p.word + 2] ? 3 : 0);
        break;
      case Field::None: break;
    }
  }
}

namespace {

// The first matching row gives the name, so for a packed colour it is the channel listed first. A
// DoubleSide row also answers for word + 1, and DoubleSide3 for word + 1 and word + 2. A word that
// no row covers is reported by number, such as "word 7".
CString WordName(const LostWords& part, int word) {
  for (int i = 0; i < part.rowCount; ++i) {
    const Param& p = part.rows[i];
    if (p.field == Field::None && p.word < 0) continue;
    if (p.word == word || (p.field == Field::DoubleSide && p.word + 1 == word) ||
        (p.field == Field::DoubleSide3 && word > p.word && word <= p.word + 2))
      return ScriptName(p, part.mapNumber);
  }
  return CString(L"word ") + std::to_wstring(word).c_str();
}

}  // namespace

void WarnLostValues(const CString& material, const wchar_t* target, const LostWords* parts, int partCount,
                    const int* skipWords, int skipCount) {
  Application app;
  for (int k = 0; k < partCount; ++k) {
    const LostWords& part = parts[k];
    CString reported;  // a colour's four channels are one word: name it once
    for (int i = 0; i < part.count; ++i) {
      if (part.wanted[i] == part.carried[i]) continue;
      // The skip list holds word numbers of the material record, so it is not applied to map
      // parts, where the same number means another parameter.
      if (part.mapNumber == 0 && std::find(skipWords, skipWords + skipCount, i) != skipWords + skipCount) continue;
      const CString name = WordName(part, i);
      // Neighbouring words of one DoubleSide row share a name, so a loss in both gives one
      // warning. Only the last reported name is remembered.
      if (name == reported) continue;
      reported = name;
      app.LogMessage(material + L": the " + target + L" tag cannot carry " + name + L" (" +
                         std::to_wstring(part.wanted[i]).c_str() + L"); it is left out of the name",
                     siWarningMsg);
    }
  }
}

void MergeWords(const int32_t* source, int32_t* destination, const int32_t* defaults, int count) {
  // A source word equal to its default counts as not given. It cannot set a destination word back
  // to the default.
  for (int i = 0; i < count; ++i)
    if (source[i] != defaults[i]) destination[i] = source[i];
}

void ClearGated(int32_t* wanted, const int32_t* defaults, const Gate* gates, int gateCount) {
  // Gates run in table order on the changing record. If one gate resets the word of a later gate
  // to 0, the later range is reset too.
  for (int g = 0; g < gateCount; ++g)
    if (wanted[gates[g].gate] == 0)
      for (int i = gates[g].first; i < gates[g].first + gates[g].count; ++i) wanted[i] = defaults[i];
}

}  // namespace kxmat
