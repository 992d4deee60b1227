// MQ12 material attributes: the "KXMaterialMQ12" property (material
// parameters and two maps) over the "__Km" record.
#include <cstring>
#include <iterator>

#include "param_table.h"

using namespace XSI;
using kxmat::Channel;
using kxmat::Field;
using kxmat::kOwn;
using kxmat::Param;
using kxmat::Plain;
using kxmat::Ranged;

namespace {

constexpr int kMaps = KX_MQ12_NAME_ATTR_TEXTURES;

#define M(field) static_cast<int>(offsetof(KXMq12MaterialNameAttrMaterial, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXMq12MaterialNameAttrTexture, field) / sizeof(int32_t))

const Param kMaterialRows[] = {
    Plain(L"DoubleSide", siInt4, Field::DoubleSide, M(doubleSide)),
    Plain(L"IgnoreLight", siBool, Field::Bool, M(ignoreLight)),
    Plain(L"DisableFogging", siBool, Field::Bool, M(disableFogging)),
    Plain(L"AlphaMode", siInt4, Field::Int, M(alphaMode)),
    Plain(L"SpecularType", siInt4, Field::Int, M(specularType)),
    Ranged(L"SortKey", siInt4, Field::Int, M(sortKey), 100, 0, 2147483647, 0, 65535),
    Plain(L"CallBack", siBool, Field::Bool, M(callBack)),
    Ranged(L"UserData", siUInt4, Field::UInt, M(userData), 0, 0, 4294967295.0, 0, 65535),
    Plain(L"Blend", siBool, Field::Bool, M(blend), kOwn),
    Plain(L"SrcFactor", siInt4, Field::Int, M(srcFactor)),
    Plain(L"DstFactor", siInt4, Field::Int, M(dstFactor)),
    Plain(L"Logic", siBool, Field::Bool, M(logic), kOwn),
    Plain(L"LogicOp", siInt4, Field::Int, M(logicOp)),
    Plain(L"AlphaTest", siBool, Field::Bool, M(alphaTest), kOwn),
    Plain(L"AlphaFunc", siInt4, Field::Int, M(alphaFunc)),
    Plain(L"ManualAlphaRef", siBool, Field::Bool, M(manualAlphaRef), kOwn),
    Ranged(L"AlphaRef", siInt4, Field::UInt, M(alphaRef), 0, 0, 255, 0, 255),
    Plain(L"DepthTest", siBool, Field::Bool, M(depthTest), kOwn),
    Plain(L"DepthFunc", siInt4, Field::Int, M(depthFunc)),
    Plain(L"DepthWriting", siBool, Field::Bool, M(depthWriting), kOwn),
    Plain(L"RedWriting", siBool, Field::Bool, M(redWriting), kOwn),
    Plain(L"GreenWriting", siBool, Field::Bool, M(greenWriting), kOwn),
    Plain(L"BlueWriting", siBool, Field::Bool, M(blueWriting), kOwn),
    Plain(L"AlphaWriting", siBool, Field::Bool, M(alphaWriting), kOwn),
};

// Map rows after "MaterialNameAttribute<n>".
const Param kMapRows[] = {
    Plain(L"TexEnvMode", siInt4, Field::Int, T(texEnvMode)),
    Plain(L"EnvironmentMap", siBool, Field::Bool, T(envMap), kOwn),
    Plain(L"WrapType_U", siInt4, Field::Int, T(wrapU)),
    Plain(L"WrapType_V", siInt4, Field::Int, T(wrapV)),
    Plain(L"fBorderColor", siBool, Field::Bool, T(borderColorSet), kOwn),
    Channel(L"BorderColorR", T(borderColor), 24, L"BorderColor"),
    Channel(L"BorderColorG", T(borderColor), 16),
    Channel(L"BorderColorB", T(borderColor), 8),
    Channel(L"BorderColorA", T(borderColor), 0),
    Plain(L"SetupFilterMode", siBool, Field::Bool, T(filterSet), kOwn),
    Plain(L"MagFilter", siInt4, Field::Int, T(magFilter)),
    Plain(L"MinFilter", siInt4, Field::Int, T(minFilter)),
    Plain(L"fChromaKey", siBool, Field::Bool, T(chromaKey)),
    Channel(L"ChromaKeyHiR", T(chromaKeyHi), 24, L"ChromaKeyHi"),
    Channel(L"ChromaKeyHiG", T(chromaKeyHi), 16),
    Channel(L"ChromaKeyHiB", T(chromaKeyHi), 8),
    Channel(L"ChromaKeyHiA", T(chromaKeyHi), 0),
    Channel(L"ChromaKeyLoR", T(chromaKeyLo), 24, L"ChromaKeyLo"),
    Channel(L"ChromaKeyLoG", T(chromaKeyLo), 16),
    Channel(L"ChromaKeyLoB", T(chromaKeyLo), 8),
    Channel(L"ChromaKeyLoA", T(chromaKeyLo), 0),
};

constexpr int kMaterialRowCount = static_cast<int>(std::size(kMaterialRows));
constexpr int kMapRowCount = static_cast<int>(std::size(kMapRows));

int32_t* Words(void* part) { return static_cast<int32_t*>(part); }
const int32_t* Words(const void* part) { return static_cast<const int32_t*>(part); }

CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

KXMq12MaterialNameAttr Defaults() {
  KXMq12MaterialNameAttr r;
  InitMaterialNameMQ12(&r);
  return r;
}

CString Encoded(const KXMq12MaterialNameAttr& record) {
  std::string text;
  kxmat::EncodeInto(text, EncodeMaterialNameMQ12, &record);
  CString wide;
  CKXMaterialBase::FromAnsiText(text.c_str(), wide);
  return wide;
}

}  // namespace

XSI_MaterialAttribute_MQ12::XSI_MaterialAttribute_MQ12() : XSI_MaterialAttributeOf(kMaps) {
  InitMaterialNameMQ12(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialMQ12::CKXMaterialMQ12() {
  m_holder = &m_attr;
  m_propertyName = L"KXMaterialMQ12";
  InitMaterialNameMQ12(&m_name);
}

void CKXMaterialMQ12::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionMQ12);
  kxmat::DefineRows(*this, property, kMaterialRows, kMaterialRowCount, 0);
  for (int n = 1; n <= kMaps; ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, kMapRows, kMapRowCount, n);
  }
  CRef again;
  again.Set(property.GetFullName());
  PutToProperty(CustomProperty(again));
}

void CKXMaterialMQ12::PutNameAttribute(CustomProperty property) {
  WriteParameter(property, L"MaterialNameAttribute", CValue(Encoded(m_attr.record)));
}

void CKXMaterialMQ12::PutMapNameAttribute(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  KXMq12MaterialNameAttr record = Defaults();
  record.texture[map] = m_attr.maps[map];
  WriteParameter(property, Numbered(L"MaterialNameAttribute", map), CValue(Encoded(record)));
}

void CKXMaterialMQ12::PutAllNameAttributes(CustomProperty property) {
  PutNameAttribute(property);
  for (int i = 0; i < kMaps; ++i) PutMapNameAttribute(property, i);
}

void CKXMaterialMQ12::OnNameAttributeChanged(Parameter parameter) {
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXMq12MaterialNameAttr record = Defaults();
  if (!text.empty()) DecodeMaterialNameMQ12(&record, text.c_str());
  m_attr.record = record;
  PutRecordParameters(CustomProperty(parameter.GetParent()));
}

void CKXMaterialMQ12::OnMapNameAttributeChanged(Parameter parameter, int map) {
  if (map < 0 || map >= kMaps) return;
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXMq12MaterialNameAttr record = Defaults();
  if (!text.empty()) DecodeMaterialNameMQ12(&record, text.c_str());
  m_attr.maps[map] = record.texture[map];
  PutMapParameters(CustomProperty(parameter.GetParent()), map);
}

void CKXMaterialMQ12::PutRecordParameters(CustomProperty property) {
  kxmat::WriteRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
}

void CKXMaterialMQ12::PutMapParameters(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  kxmat::WriteRows(*this, property, kMapRows, kMapRowCount, map + 1, Words(&m_attr.maps[map]));
}

void CKXMaterialMQ12::UpdateParameterStates(CustomProperty property) {
  const KXMq12MaterialNameAttrMaterial& m = m_attr.record.material;
  SetParameterEnabled(property, L"UserData", m.callBack != 0);
  SetParameterEnabled(property, L"SrcFactor", m.blend != 0);
  SetParameterEnabled(property, L"DstFactor", m.blend != 0);
  SetParameterEnabled(property, L"ManualAlphaRef", m.alphaTest != 0);
  SetParameterEnabled(property, L"AlphaFunc", m.alphaTest != 0);
  SetParameterEnabled(property, L"AlphaRef", m.alphaTest != 0 && m.manualAlphaRef != 0);
  SetParameterEnabled(property, L"LogicOp", m.logic != 0);
  SetParameterEnabled(property, L"DepthFunc", m.depthTest != 0);
  for (int i = 0; i < kMaps; ++i) SetParameterEnabled(property, Numbered(L"BorderColorR", i), m_attr.maps[i].borderColorSet != 0);
  for (int i = 0; i < kMaps; ++i) {
    SetParameterEnabled(property, Numbered(L"ChromaKeyHiR", i), m_attr.maps[i].chromaKey != 0);
    SetParameterEnabled(property, Numbered(L"ChromaKeyLoR", i), m_attr.maps[i].chromaKey != 0);
  }
}

void CKXMaterialMQ12::CopyRecordFromProperty(CustomProperty property) {
  CKXMaterialMQ12 temporary;
  temporary.ReadFromProperty(property);
  m_attr.CopyRecord(&temporary.m_attr.record, sizeof temporary.m_attr.record);
}

void CKXMaterialMQ12::CopyMapFromProperty(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  CKXMaterialMQ12 temporary;
  temporary.ReadFromProperty(property);
  m_attr.maps[map] = temporary.m_attr.maps[map];
}

int CKXMaterialMQ12::DecodeFromName(const char* name) { return DecodeMaterialNameMQ12(&m_name, name); }

void CKXMaterialMQ12::ReadFromProperty(CustomProperty property) {
  kxmat::ReadRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
  for (int i = 0; i < kMaps; ++i)
    kxmat::ReadRows(*this, property, kMapRows, kMapRowCount, i + 1, Words(&m_attr.maps[i]));
}

void CKXMaterialMQ12::LoadNameRecord(CustomProperty property) {
  ReadFromProperty(property);
  m_name = m_attr.record;
  for (int i = 0; i < kMaps; ++i) m_name.texture[i] = m_attr.maps[i];
}

void CKXMaterialMQ12::EncodeToName(Material material, std::string& name) {
  CustomProperty property;
  if (!FindPropertyOnMaterial(material, property)) return;
  LoadNameRecord(property);
  KXMq12MaterialNameAttr own;
  DecodeMaterialNameMQ12(&own, name.c_str());
  MergeMaterialNameMQ12(&own, &m_name);
  kxmat::EncodeInto(name, EncodeMaterialNameMQ12, &m_name);

  KXMq12MaterialNameAttr carried;
  DecodeMaterialNameMQ12(&carried, name.c_str());
  const kxmat::LostWords parts[] = {
      {Words(&m_name.material), Words(&carried.material), 25, kMaterialRows, kMaterialRowCount, 0},
      {Words(&m_name.texture[0]), Words(&carried.texture[0]), 12, kMapRows, kMapRowCount, 1},
      {Words(&m_name.texture[1]), Words(&carried.texture[1]), 12, kMapRows, kMapRowCount, 2},
  };
  kxmat::WarnLostValues(material.GetFullName(), L"MQ12", parts, static_cast<int>(std::size(parts)));
}

KXMq12MaterialNameAttrTexture* CKXMaterialMQ12::GetEditorMap(int index) {
  return index >= 0 && index < kMaps ? &m_attr.maps[index] : nullptr;
}
