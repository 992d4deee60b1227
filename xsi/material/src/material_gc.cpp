// GameCube material attributes: the "KXMaterialGC" property (material
// parameters and four maps) over the "__Kg" record.
#include <iterator>
#include <vector>

#include "param_table.h"

using namespace XSI;
using kxmat::Field;
using kxmat::kOwn;
using kxmat::Param;
using kxmat::Plain;
using kxmat::Ranged;

namespace {

constexpr int kMaps = KX_GC_MATERIAL_NAME_ATTR_TEXTURES;
constexpr int kMaterialWords = sizeof(KXGcMaterialNameAttrMaterial) / sizeof(int32_t);
constexpr int kMapWords = sizeof(KXGcMaterialNameAttrTexture) / sizeof(int32_t);

#define M(field) static_cast<int>(offsetof(KXGcMaterialNameAttrMaterial, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXGcMaterialNameAttrTexture, field) / sizeof(int32_t))

const Param kMaterialRows[] = {
    Plain(L"Mode", siInt4, Field::Int, M(blendMode)),
    Plain(L"SrcFactor", siInt4, Field::Int, M(blendSrcFactor)),
    Plain(L"DstFactor", siInt4, Field::Int, M(blendDstFactor)),
    Plain(L"Logic", siInt4, Field::Int, M(blendLogicOp)),
    Plain(L"AlphaMode", siInt4, Field::Int, M(alphaFlag)),
    Plain(L"UvFormat", siInt4, Field::Int, M(uvMode)),
    Plain(L"SpecularType", siInt4, Field::Int, M(specularType)),
    Plain(L"DoubleSide", siInt4, Field::DoubleSide, M(doubleSide)),
    Plain(L"VtxColTexEmulate", siBool, Field::Bool, M(vte)),
    Plain(L"IgnoreLight", siBool, Field::Bool, M(ignoreLight)),
    Plain(L"DisableFogging", siBool, Field::Bool, M(disableFogging)),
    Ranged(L"SortKey", siInt4, Field::Int, M(sortKey), 100, 0, 2147483647, 0, 65535),
    Plain(L"CallBack", siBool, Field::Bool, M(callBack)),
    Ranged(L"UserData", siUInt4, Field::UInt, M(userData), 0, 0, 4294967295.0, 0, 65535),
    Plain(L"ManualAlphaRefData", siBool, Field::Bool, M(alphaRef0Set)),
    Plain(L"AlphaCompOperand", siInt4, Field::Int, M(alphaOp)),
    Plain(L"AlphaCompMode0", siInt4, Field::Int, M(alphaCompare0)),
    Plain(L"AlphaCompMode1", siInt4, Field::Int, M(alphaCompare1)),
    Ranged(L"AlphaRefData0", siInt4, Field::Int, M(alphaRef0), 0, 0, 255, 0, 255),
    Ranged(L"AlphaRefData1", siInt4, Field::Int, M(alphaRef1), 0, 0, 255, 0, 255),
    Plain(L"ZBufferComp", siBool, Field::Bool, M(depthCompare)),
    Plain(L"ZBufferUpdate", siBool, Field::Bool, M(depthWrite)),
    Plain(L"ZBufferCompMode", siInt4, Field::Int, M(depthCompareMode)),
    Plain(L"ZBufferCompLoc", siInt4, Field::Int, M(zLocation)),
};

// Map rows after "MaterialNameAttribute<n>".
const Param kMapRows[] = {
    Plain(L"TexStage", siInt4, Field::Int, T(blend)),
    Plain(L"UsePalette", siBool, Field::Bool, T(paletteBankSet), kOwn),
    Ranged(L"PaletteBank", siInt4, Field::UInt, T(paletteBank), 0, 0, 63, 0, 63),
    Plain(L"EnvironmentMap", siBool, Field::Bool, T(envMap), kOwn),
    Plain(L"LightBlend", siBool, Field::Bool, T(lodBias), kOwn),
    Plain(L"WrapType_U", siInt4, Field::Int, T(wrapU)),
    Plain(L"WrapType_V", siInt4, Field::Int, T(wrapV)),
};

constexpr int kMaterialRowCount = static_cast<int>(std::size(kMaterialRows));
constexpr int kMapRowCount = static_cast<int>(std::size(kMapRows));

// Words a switched-off code does not carry.
const kxmat::Gate kMaterialGates[] = {{M(alphaRef0Set), M(alphaRef0), 1}};
const kxmat::Gate kMapGates[] = {{T(paletteBankSet), T(paletteBank), 1}};

int32_t* Words(void* part) { return static_cast<int32_t*>(part); }
const int32_t* Words(const void* part) { return static_cast<const int32_t*>(part); }

CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

KXGcMaterialNameAttr Defaults() {
  KXGcMaterialNameAttr r;
  kxInitGcMaterialNameAttr(&r);
  return r;
}

CString Encoded(const KXGcMaterialNameAttr& record) {
  std::string text;
  kxmat::EncodeInto(text, kxEncodeGcMaterialNameAttr, &record);
  CString wide;
  CKXMaterialBase::FromAnsiText(text.c_str(), wide);
  return wide;
}

}  // namespace

void MergeGcNameRecord(const KXGcMaterialNameAttr* source, KXGcMaterialNameAttr* destination) {
  if (!source || !destination) return;
  const KXGcMaterialNameAttr defaults = Defaults();
  kxmat::MergeWords(Words(source), Words(destination), Words(&defaults), sizeof defaults / sizeof(int32_t));
}

XSI_MaterialAttribute_GC::XSI_MaterialAttribute_GC() : XSI_MaterialAttributeOf(kMaps) {
  kxInitGcMaterialNameAttr(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialGC::CKXMaterialGC() {
  m_holder = &m_attr;
  m_propertyName = L"KXMaterialGC";
  kxInitGcMaterialNameAttr(&m_name);
}

void CKXMaterialGC::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionGC);
  kxmat::DefineRows(*this, property, kMaterialRows, kMaterialRowCount, 0);
  for (int n = 1; n <= kMaps; ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, kMapRows, kMapRowCount, n);
  }
  CRef again;
  again.Set(property.GetFullName());
  PutToProperty(CustomProperty(again));
}

void CKXMaterialGC::PutNameAttribute(CustomProperty property) {
  WriteParameter(property, L"MaterialNameAttribute", CValue(Encoded(m_attr.record)));
}

void CKXMaterialGC::PutMapNameAttribute(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  KXGcMaterialNameAttr record = Defaults();
  record.texture[map] = m_attr.maps[map];
  WriteParameter(property, Numbered(L"MaterialNameAttribute", map), CValue(Encoded(record)));
}

void CKXMaterialGC::PutAllNameAttributes(CustomProperty property) {
  PutNameAttribute(property);
  for (int i = 0; i < kMaps; ++i) PutMapNameAttribute(property, i);
}

void CKXMaterialGC::OnNameAttributeChanged(Parameter parameter) {
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXGcMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodeGcMaterialNameAttr(&record, text.c_str());
  m_attr.record = record;
  PutRecordParameters(CustomProperty(parameter.GetParent()));
}

void CKXMaterialGC::OnMapNameAttributeChanged(Parameter parameter, int map) {
  if (map < 0 || map >= kMaps) return;
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXGcMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodeGcMaterialNameAttr(&record, text.c_str());
  m_attr.maps[map] = record.texture[map];
  PutMapParameters(CustomProperty(parameter.GetParent()), map);
}

void CKXMaterialGC::PutRecordParameters(CustomProperty property) {
  kxmat::WriteRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
}

void CKXMaterialGC::PutMapParameters(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  kxmat::WriteRows(*this, property, kMapRows, kMapRowCount, map + 1, Words(&m_attr.maps[map]));
}

void CKXMaterialGC::UpdateParameterStates(CustomProperty property) {
  const KXGcMaterialNameAttrMaterial& m = m_attr.record.material;
  SetParameterEnabled(property, L"UserData", m.callBack != 0);
  for (const wchar_t* name :
       {L"AlphaCompOperand", L"AlphaCompMode0", L"AlphaCompMode1", L"AlphaRefData0", L"AlphaRefData1"})
    SetParameterEnabled(property, name, m.alphaRef0Set != 0);
  for (const wchar_t* name : {L"ZBufferUpdate", L"ZBufferCompMode", L"ZBufferCompLoc"})
    SetParameterEnabled(property, name, m.depthCompare != 0);
  for (int i = 0; i < kMaps; ++i)
    SetParameterEnabled(property, Numbered(L"PaletteBank", i), m_attr.maps[i].paletteBankSet != 0);
}

void CKXMaterialGC::CopyRecordFromProperty(CustomProperty property) {
  CKXMaterialGC temporary;
  temporary.ReadFromProperty(property);
  m_attr.CopyRecord(&temporary.m_attr.record, sizeof temporary.m_attr.record);
}

void CKXMaterialGC::CopyMapFromProperty(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  CKXMaterialGC temporary;
  temporary.ReadFromProperty(property);
  m_attr.maps[map] = temporary.m_attr.maps[map];
}

int CKXMaterialGC::DecodeFromName(const char* name) { return kxDecodeGcMaterialNameAttr(&m_name, name); }

void CKXMaterialGC::ReadFromProperty(CustomProperty property) {
  kxmat::ReadRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
  for (int i = 0; i < kMaps; ++i)
    kxmat::ReadRows(*this, property, kMapRows, kMapRowCount, i + 1, Words(&m_attr.maps[i]));
}

void CKXMaterialGC::LoadNameRecord(CustomProperty property) {
  ReadFromProperty(property);
  m_name = m_attr.record;
  for (int i = 0; i < kMaps; ++i) m_name.texture[i] = m_attr.maps[i];
}

void CKXMaterialGC::EncodeToName(Material material, std::string& name) {
  CustomProperty property;
  if (!FindPropertyOnMaterial(material, property)) return;
  LoadNameRecord(property);
  KXGcMaterialNameAttr own;
  kxDecodeGcMaterialNameAttr(&own, name.c_str());
  MergeGcNameRecord(&own, &m_name);
  kxmat::EncodeInto(name, kxEncodeGcMaterialNameAttr, &m_name);

  KXGcMaterialNameAttr carried, wanted = m_name;
  const KXGcMaterialNameAttr defaults = Defaults();
  kxDecodeGcMaterialNameAttr(&carried, name.c_str());
  kxmat::ClearGated(Words(&wanted.material), Words(&defaults.material), kMaterialGates,
                    static_cast<int>(std::size(kMaterialGates)));
  for (int i = 0; i < kMaps; ++i)
    kxmat::ClearGated(Words(&wanted.texture[i]), Words(&defaults.texture[i]), kMapGates,
                      static_cast<int>(std::size(kMapGates)));
  std::vector<kxmat::LostWords> parts = {
      {Words(&wanted.material), Words(&carried.material), kMaterialWords, kMaterialRows, kMaterialRowCount, 0}};
  for (int i = 0; i < kMaps; ++i)
    parts.push_back({Words(&wanted.texture[i]), Words(&carried.texture[i]), kMapWords, kMapRows, kMapRowCount, i + 1});
  kxmat::WarnLostValues(material.GetFullName(), L"GameCube", parts.data(), static_cast<int>(parts.size()));
}

KXGcMaterialNameAttrTexture* CKXMaterialGC::GetEditorMap(int index) {
  return index >= 0 && index < kMaps ? &m_attr.maps[index] : nullptr;
}
