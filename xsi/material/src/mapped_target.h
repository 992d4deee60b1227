// The operations of CKXMaterialMapped, instantiated once per target in the
// target's source after its `Target` description.
#pragma once

#include <iterator>
#include <vector>

#include "param_table.h"

namespace kxmat {

// A target's description, specialised in its source:
//   property (the custom property's type), title (for warnings),
//   Version () (the editor identity text);
//   init, decode, encode, merge (the record's codec);
//   materialRows / mapRows with their counts (the parameter tables);
//   materialGates / mapGates with their counts (words a switch that is off
//   does not carry); Unused (wanted, carried): any other word the tag does
//   not carry in the state it is in takes the carried value.
template <class Derived>
struct Target;

// The record holds indeterminate values until init has filled it, so init must set every word that
// a caller goes on to read. It is returned by value, so each caller may change its own copy.
template <class Record>
Record DefaultsOf(void (*init)(Record*)) {
  Record r;
  init(&r);
  return r;
}

// Rows and gates address a record part by word index, so a part passed here must consist of 32-bit
// fields alone. A narrower or wider field would shift the words after it.
inline const int32_t* WordsOf(const void* part) { return static_cast<const int32_t*>(part); }
inline int32_t* WordsOf(void* part) { return static_cast<int32_t*>(part); }

}  // namespace kxmat

template <class D, class R, class M, class H>
CKXMaterialMapped<D, R, M, H>::CKXMaterialMapped() {
  // The base class reaches the maps only through m_holder and counts none while it is null, so the
  // holder has to be set before any loop over the maps runs.
  m_holder = &m_attr;
  m_propertyName = kxmat::Target<D>::property;
  kxmat::Target<D>::init(&m_name);
}

namespace kxmat {

// FromAnsiText leaves its output alone for empty text, so an empty encoding comes back as the
// empty string that wide starts as.
template <class D, class R>
XSI::CString EncodedText(const R& record) {
  std::string text;
  EncodeInto(text, Target<D>::encode, &record);
  XSI::CString wide;
  CKXMaterialBase::FromAnsiText(text.c_str(), wide);
  return wide;
}

// The parameter's text decoded over a record at the defaults.
template <class D, class R>
R DecodedText(XSI::Parameter parameter) {
  const std::string text = CKXMaterialBase::ToAnsiText(parameter.GetValue().GetAsText());
  R record = DefaultsOf(Target<D>::init);
  // ToAnsiText also gives empty text when the conversion fails, so unreadable text yields the
  // defaults here just as an empty parameter does.
  if (!text.empty()) Target<D>::decode(&record, text.c_str());
  return record;
}

// The map index counts from 0 and the parameter names from 1: map 0 gives
// "MaterialNameAttribute1". The name without a number belongs to the material record.
inline XSI::CString MapText(int map) {
  return XSI::CString(L"MaterialNameAttribute") + std::to_wstring(map + 1).c_str();
}

}  // namespace kxmat

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::DefineParameters(XSI::CustomProperty property) {
  using T = kxmat::Target<D>;
  kxmat::DefineTexts(*this, property, T::Version());
  kxmat::DefineRows(*this, property, T::materialRows, T::materialRowCount, 0);
  // The last argument is the number in the script names: 0 stands for the material rows and 1 to
  // the map count for the maps, one above the index into m_attr.maps. Reading and writing use the
  // same numbering.
  for (int n = 1; n <= m_attr.GetMapCount(); ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, T::mapRows, T::mapRowCount, n);
  }
  kxmat::PutToPropertyAgain(*this, property);
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::PutNameAttribute(XSI::CustomProperty property) {
  WriteParameter(property, L"MaterialNameAttribute", XSI::CValue(kxmat::EncodedText<D>(m_attr.record)));
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::PutMapNameAttribute(XSI::CustomProperty property, int map) {
  if (map < 0 || map >= m_attr.GetMapCount()) return;
  // The text of one map is a whole record at the defaults with a single texture slot replaced. For
  // map 2, texture[2] is filled and "MaterialNameAttribute3" is written; OnMapNameAttributeChanged
  // takes back that same slot and ignores the rest.
  R record = kxmat::DefaultsOf(kxmat::Target<D>::init);
  record.texture[map] = m_attr.maps[map];
  WriteParameter(property, kxmat::MapText(map), XSI::CValue(kxmat::EncodedText<D>(record)));
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::PutAllNameAttributes(XSI::CustomProperty property) {
  PutNameAttribute(property);
  for (int i = 0; i < m_attr.GetMapCount(); ++i) PutMapNameAttribute(property, i);
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::OnNameAttributeChanged(XSI::Parameter parameter) {
  // The whole record is replaced, its texture slots included, but m_attr.maps keeps its values;
  // only the material parameters are written back to the property.
  m_attr.record = kxmat::DecodedText<D, R>(parameter);
  PutRecordParameters(XSI::CustomProperty(parameter.GetParent()));
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::OnMapNameAttributeChanged(XSI::Parameter parameter, int map) {
  if (map < 0 || map >= m_attr.GetMapCount()) return;
  m_attr.maps[map] = kxmat::DecodedText<D, R>(parameter).texture[map];
  PutMapParameters(XSI::CustomProperty(parameter.GetParent()), map);
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::PutRecordParameters(XSI::CustomProperty property) {
  using T = kxmat::Target<D>;
  kxmat::WriteRows(*this, property, T::materialRows, T::materialRowCount, 0, kxmat::WordsOf(&m_attr.record.material));
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::PutMapParameters(XSI::CustomProperty property, int map) {
  using T = kxmat::Target<D>;
  if (map < 0 || map >= m_attr.GetMapCount()) return;
  kxmat::WriteRows(*this, property, T::mapRows, T::mapRowCount, map + 1, kxmat::WordsOf(&m_attr.maps[map]));
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::CopyRecordFromProperty(XSI::CustomProperty property) {
  // ReadFromProperty fills the record and the maps together, so it runs on a temporary object;
  // this object's maps stay as they are and only the record is taken over.
  D temporary;
  temporary.ReadFromProperty(property);
  m_attr.CopyRecord(&temporary.m_attr.record, sizeof temporary.m_attr.record);
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::CopyMapFromProperty(XSI::CustomProperty property, int map) {
  if (map < 0 || map >= m_attr.GetMapCount()) return;
  D temporary;
  temporary.ReadFromProperty(property);
  m_attr.maps[map] = temporary.m_attr.maps[map];
}

template <class D, class R, class M, class H>
int CKXMaterialMapped<D, R, M, H>::DecodeFromName(const char* name) {
  // Decodes into m_name, not m_attr, so the edited values are untouched. LoadNameRecord overwrites
  // the result.
  return kxmat::Target<D>::decode(&m_name, name);
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::ReadFromProperty(XSI::CustomProperty property) {
  using T = kxmat::Target<D>;
  // Just the words named by a row are read; other words of the material keep what m_attr already
  // held.
  kxmat::ReadRows(*this, property, T::materialRows, T::materialRowCount, 0, kxmat::WordsOf(&m_attr.record.material));
  for (int i = 0; i < m_attr.GetMapCount(); ++i)
    kxmat::ReadRows(*this, property, T::mapRows, T::mapRowCount, i + 1, kxmat::WordsOf(&m_attr.maps[i]));
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::LoadNameRecord(XSI::CustomProperty property) {
  ReadFromProperty(property);
  // This assignment also overwrites the texture slots, so the maps must be copied after it. The
  // map count may not exceed the size of the texture array.
  m_name = m_attr.record;
  for (int i = 0; i < m_attr.GetMapCount(); ++i) m_name.texture[i] = m_attr.maps[i];
}

template <class D, class R, class M, class H>
void CKXMaterialMapped<D, R, M, H>::EncodeToName(XSI::Material material, std::string& name) {
  using T = kxmat::Target<D>;
  XSI::CustomProperty property;
  // Without a property on the material, the name is left exactly as it came in.
  if (!FindPropertyOnMaterial(material, property)) return;
  LoadNameRecord(property);
  R own;
  // The record already in the name has to be decoded and merged into m_name before encoding,
  // because EncodeInto then replaces that text.
  T::decode(&own, name.c_str());
  T::merge(&own, &m_name);
  kxmat::EncodeInto(name, T::encode, &m_name);

  // What the new name really holds is found by decoding it again. Comparing that with the merged
  // values shows which of them the tag could not carry.
  R carried, wanted = m_name;
  const R defaults = kxmat::DefaultsOf(T::init);
  T::decode(&carried, name.c_str());
  // Words behind a switch that is off are taken out of the comparison; otherwise a leftover value
  // the tag leaves out on purpose would be reported as lost.
  kxmat::ClearGated(kxmat::WordsOf(&wanted.material), kxmat::WordsOf(&defaults.material), T::materialGates,
                    T::materialGateCount);
  const int maps = static_cast<int>(std::size(wanted.texture));
  for (int i = 0; i < maps; ++i)
    kxmat::ClearGated(kxmat::WordsOf(&wanted.texture[i]), kxmat::WordsOf(&defaults.texture[i]), T::mapGates,
                      T::mapGateCount);
  // This has to run before the parts are compared, since it adjusts wanted through the reference.
  T::Unused(wanted, carried);
  // Part 0 is the material and part i + 1 is texture i, matching the parameter numbering. The
  // parts point into wanted and carried, so both must outlive the warning call.
  std::vector<kxmat::LostWords> parts = {{kxmat::WordsOf(&wanted.material), kxmat::WordsOf(&carried.material),
                                          static_cast<int>(sizeof wanted.material / sizeof(int32_t)), T::materialRows,
                                          T::materialRowCount, 0}};
  for (int i = 0; i < maps; ++i)
    parts.push_back({kxmat::WordsOf(&wanted.texture[i]), kxmat::WordsOf(&carried.texture[i]),
                     static_cast<int>(sizeof wanted.texture[i] / sizeof(int32_t)), T::mapRows, T::mapRowCount, i + 1});
  kxmat::WarnLostValues(material.GetFullName(), T::title, parts.data(), static_cast<int>(parts.size()));
}

template <class D, class R, class M, class H>
M* CKXMaterialMapped<D, R, M, H>::GetEditorMap(int index) {
  // The pointer leads into m_attr.maps, so it is owned by this object and must not be freed or
  // kept beyond it.
  return index >= 0 && index < m_attr.GetMapCount() ? &m_attr.maps[index] : nullptr;
}
