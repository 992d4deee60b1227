// The shared operations of the material attribute classes: finding, adding,
// collecting and deleting properties, reading and writing parameters, the
// holders' copies and the editor identity texts.
#include <algorithm>
#include <cstring>

#include <platform/codepage.h>

#include "kxmaterialattr.h"

using namespace XSI;

namespace {

CString VersionText(const wchar_t* title, const wchar_t* version) {
  return CString(title) + L" Version " + version + L" (" + g_KXMaterialCoreVersion + L")";
}

constexpr const wchar_t* kTitle = L"ZI Vuvididu Vorareviz Ovodiv";

}  // namespace

// Keep this above the editor versions. Globals in one source file are initialised in the order of
// their definition, and each text below reads this one through VersionText.
const CString g_KXMaterialCoreVersion(L"Core Version 0.34.00");
// The joined wstring is a temporary that lives until the end of the full expression, so its c_str
// () stays valid during the call but must not be stored by VersionText.
const CString g_KXEditorVersionQV = VersionText((std::wstring(kTitle) + L" for Torveline").c_str(), L"1.03.00");
const CString g_KXEditorVersionMQ12 = VersionText((std::wstring(kTitle) + L" for MQ12 Model").c_str(), L"0.82.00");
const CString g_KXEditorVersionPS2 = VersionText((std::wstring(kTitle) + L" for PlayStation2").c_str(), L"1.01.00");
const CString g_KXEditorVersionGC = VersionText((std::wstring(kTitle) + L" for GAMECUBE").c_str(), L"1.01.00");
const CString g_KXEditorVersionXB =
    VersionText((std::wstring(kTitle) + L" for DirectX Generation1.1").c_str(), L"1.01.00");
const CString g_KXEditorVersionPSP = VersionText((std::wstring(kTitle) + L" for PSP").c_str(), L"1.01.00");
const CString g_KXEditorVersionGLES11 =
    VersionText((std::wstring(kTitle) + L" for OpenGL ES 1.1").c_str(), L"1.00.00");
const CString g_KXEditorVersionPelta = VersionText(L"Material Attribute Editor for Pelta", L"0.82.00");

// The bound is fixed at 12: a thirteenth name would not compile, while a removed one would leave a
// null pointer at the end.
const wchar_t* const g_KXMaterialMapNamesQV[12] = {
    L"BaseMap",     L"DecalMap", L"DecalMap2",    L"DecalMap3",    L"AddMap",        L"MultiplyMap",
    L"NormalMap",   L"OpacityMap", L"SpecularMap", L"ShininessMap", L"ReflectionMap", L"EnvironmentMap",
};

// ---- holders ---------------------------------------------------------------

void XSI_MaterialAttribute::CopyRecord(const void* source, size_t bytes) {
  // Copies the smaller of the two sizes. With 40 bytes offered to a 64 byte record, the last 24
  // keep their values; surplus source bytes are dropped. A null on either side makes it a no-op.
  // The two blocks may not overlap.
  if (source && record_) std::memcpy(record_, source, std::min(bytes, recordBytes_));
}

void XSI_MaterialAttribute::CopyMaps(const void* source, size_t bytes) {
  // The size is in bytes over the whole map array, not a number of maps, so a short source fills
  // the array from the first map onwards.
  if (source && maps_) std::memcpy(maps_, source, std::min(bytes, mapBytes_));
}

// ---- base ------------------------------------------------------------------

CKXMaterialBase::CKXMaterialBase() : m_propertyName(L"KXMaterial") {}

void CKXMaterialBase::DefineCollectedProperties() {
  // Works on the list left by the last CollectProperties call and does nothing when that is empty.
  for (long i = 0; i < m_collected.GetCount(); ++i) DefineParameters(CustomProperty(m_collected[i]));
}

void CKXMaterialBase::PutToMaterial(Material material) {
  CustomProperty property;
  // A material that lacks the property is skipped; none is added here.
  if (FindPropertyOnMaterial(material, property)) PutToProperty(property);
}

void CKXMaterialBase::PutToProperty(CustomProperty property) {
  PutRecordParameters(property);
  for (int i = 0; i < GetMapCount(); ++i) PutMapParameters(property, i);
  // The states follow from the switches among the values, so they are refreshed last, once the
  // record and all maps are written.
  UpdateParameterStates(property);
}

void CKXMaterialBase::ReadFromSceneItem(SceneItem item) {
  CustomProperty property;
  // When the item has no such property, the values held in this object stay as they were.
  if (FindPropertyOnSceneItem(item, property)) ReadFromProperty(property);
}

// Without a holder the count is 0, which makes the loops over maps in this class run zero times.
int32_t CKXMaterialBase::GetMapCount() { return m_holder ? m_holder->GetMapCount() : 0; }

void CKXMaterialBase::CollectProperties(CRefArray items) {
  // Cleared before the test, so an empty selection also discards the earlier result.
  m_collected.Clear();
  if (items.GetCount() > 0) CollectPropertiesRecursive(items);
}

CString CKXMaterialBase::GetCollectedNames() {
  CString names;
  for (long i = 0; i < m_collected.GetCount(); ++i) {
    // The comma goes in front of every name but the first, so two properties give "A,B" and an
    // empty list gives an empty string.
    if (i > 0) names += L",";
    names += SIObject(m_collected[i]).GetFullName();
  }
  return names;
}

// Moves the values of source onto the material if it has no property of this type yet.
// CollectPropertiesRecursive passes the property it just found on that very material, so in that
// case only the parameters of source are completed and the early return is taken.
void CKXMaterialBase::EnsurePropertyOnMaterial(Material material, CustomProperty source) {
  DefineParameters(source);
  CustomProperty property;
  if (FindPropertyOnMaterial(material, property)) return;
  AddPropertyToMaterial(material, property);
  // Searching again shows whether the add took effect. If it did not, the function leaves before
  // the copy and the delete, and source keeps its values.
  if (!FindPropertyOnMaterial(material, property)) return;
  CParameterRefArray parameters = source.GetParameters();
  for (long i = 0; i < parameters.GetCount(); ++i) {
    Parameter p(parameters[i]);
    const CString name = p.GetScriptName();
    // Source parameters that the new property does not define are passed over.
    if (property.GetParameter(name).IsValid()) property.PutParameterValue(name, p.GetValue());
  }
  UpdateParameterStates(property);
  // Deleted last, because the loop above still reads from it. The caller must not use source after
  // this.
  DeleteObject(source);
}

void CKXMaterialBase::CopyParameterValues(ProjectItem destination, CParameterRefArray source) {
  // The destination's parameters lead: one that source lacks keeps its value, and extra ones in
  // source are ignored.
  CParameterRefArray parameters = destination.GetParameters();
  for (long i = 0; i < parameters.GetCount(); ++i) {
    Parameter p(parameters[i]);
    Parameter from(source.GetItem(p.GetScriptName()));
    if (from.IsValid()) p.PutValue(from.GetValue());
  }
}

// Compares the type, not the object's name, with the property name that the derived class has set,
// so a renamed property is still recognised.
bool CKXMaterialBase::IsOwnProperty(SIObject object) { return object.GetType() == m_propertyName; }

bool CKXMaterialBase::FindPropertyOnSceneItem(SceneItem item, CustomProperty& out) {
  CRefArray properties = item.GetProperties();
  for (long i = 0; i < properties.GetCount(); ++i) {
    const CRef& ref = properties[i];
    // The class ID is tested first, so only custom properties get as far as the type comparison.
    // The first match wins, and out is written only when true is returned.
    if (ref.GetClassID() != siCustomPropertyID || SIObject(ref).GetType() != m_propertyName) continue;
    CustomProperty property(ref);
    if (!IsOwnProperty(property)) continue;
    out = property;
    return true;
  }
  return false;
}

bool CKXMaterialBase::FindPropertyOnMaterial(Material material, CustomProperty& out) {
  return FindPropertyOnSceneItem(material, out);
}

// Materials end the descent, a polygon mesh leads to its materials and then its children, and
// anything else to its children alone. The return value is the number of items at this level, not
// of properties collected.
long CKXMaterialBase::CollectPropertiesRecursive(CRefArray items) {
  for (long i = 0; i < items.GetCount(); ++i) {
    SIObject item(items[i]);
    const CString type = item.GetType();
    if (type == siMaterialType) {
      Material material(items[i]);
      CustomProperty property;
      // Either branch leaves property referring to the material's own property, which is what gets
      // added to the list below.
      if (FindPropertyOnMaterial(material, property)) EnsurePropertyOnMaterial(material, property);
      else AddPropertyToMaterial(material, property);
      m_collected.Add(property);
    } else if (type == siPolyMeshType) {
      X3DObject object(items[i]);
      CollectPropertiesRecursive(object.GetMaterials());
      CollectPropertiesRecursive(object.GetChildren());
    } else {
      CollectPropertiesRecursive(X3DObject(items[i]).GetChildren());
    }
  }
  return items.GetCount();
}

CStatus CKXMaterialBase::AddPropertyToMaterial(Material material, CustomProperty& out) {
  Property added;
  material.AddProperty(m_propertyName, false, CString(), added);
  CustomProperty property(added.GetRef());
  DefineParameters(property);
  out = property;
  return CStatus::OK;
}

// The command receives the object's full name as text, not a reference, and its result is dropped.
void CKXMaterialBase::DeleteObject(SIObject object) {
  CValueArray args;
  args.Add(CValue(object.GetFullName()));
  CValue result;
  Application().ExecuteCommand(L"DeleteObj", args, result);
}

// The text comes out in code page 932, the encoding that the record decoders are given. Empty
// input and text that cannot be converted both give an empty string.
std::string CKXMaterialBase::ToAnsiText(const CString& text) {
  if (text.IsEmpty()) return std::string();
  return kxplat::Utf8ToCp932(text.GetUtf8String()).value_or(std::string());
}

void CKXMaterialBase::FromAnsiText(const char* text, CString& out) {
  // Null or empty text leaves out unchanged, so a caller that wants an empty result must pass in
  // an empty string.
  if (!text || !*text) return;
  out = CString::FromAscii(text);
}

void CKXMaterialBase::SetParameterEnabled(CustomProperty property, const CString& scriptName, bool enabled) {
  // The flag is the inverse of enabled: disabling makes the parameter read-only.
  property.GetParameter(scriptName).PutCapabilityFlag(siReadOnly, !enabled);
}

CValue CKXMaterialBase::ReadParameter(CustomProperty property, const CString& scriptName) {
  return property.GetParameterValue(scriptName);
}

// Returns false, with nothing put, when the parameter is missing, its type is not one of those
// listed, or the value cannot be converted to it.
bool CKXMaterialBase::WriteParameter(CustomProperty property, const CString& scriptName, const CValue& value) {
  Parameter p = property.GetParameter(scriptName);
  if (!p.IsValid()) return false;
  switch (p.GetValueType()) {
    case siInt2: case siInt4: case siFloat: case siDouble: case siString: case siBool:
    case siInt1: case siUByte: case siUInt2: case siUInt4: break;
    default: return false;
  }
  // ChangeType converts in place, so it works on a copy. The int 1 written to a siBool parameter,
  // for example, is put as a boolean.
  CValue converted = value;
  if (converted.ChangeType(p.GetValueType()) != CStatus::OK) return false;
  return p.PutValue(converted) == CStatus::OK;
}

bool CKXMaterialBase::WriteParameterULong(CustomProperty property, const CString& scriptName, uint32_t value) {
  // The unsigned type keeps large values intact: 4294967295 is passed on as that number and not as
  // -1.
  return WriteParameter(property, scriptName, CValue(static_cast<unsigned int>(value)));
}

bool CKXMaterialBase::WriteParameterLong(CustomProperty property, const CString& scriptName, int32_t value) {
  return WriteParameter(property, scriptName, CValue(static_cast<int>(value)));
}

bool CKXMaterialBase::WriteParameterFloat(CustomProperty property, const CString& scriptName, float value) {
  return WriteParameter(property, scriptName, CValue(value));
}

CStatus CKXMaterialBase::AddPlainParameter(CustomProperty property, const CString& scriptName, siValueType type,
                                           long capabilities, const CString& displayName,
                                           const CString& description, const CValue& defaultValue, Parameter& out) {
  // An existing parameter counts as success, which makes repeated definition harmless and keeps
  // its current value. In that case out is not filled, so a caller must not rely on it.
  if (property.GetParameters().GetItem(scriptName).IsValid()) return CStatus::OK;
  return property.AddParameter(scriptName, type, capabilities, displayName, description, defaultValue, out);
}

CStatus CKXMaterialBase::AddRangedParameter(CustomProperty property, const CString& scriptName, siValueType type,
                                            long capabilities, const CString& displayName,
                                            const CString& description, const CValue& defaultValue,
                                            const CValue& minimum, const CValue& maximum,
                                            const CValue& suggestedMinimum, const CValue& suggestedMaximum,
                                            Parameter& out) {
  // The same rule as for plain parameters; an existing one also keeps its old limits.
  if (property.GetParameters().GetItem(scriptName).IsValid()) return CStatus::OK;
  return property.AddParameter(scriptName, type, capabilities, displayName, description, defaultValue, minimum,
                               maximum, suggestedMinimum, suggestedMaximum, out);
}
