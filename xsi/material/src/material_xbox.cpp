// Xbox material attributes: the "KXMaterialXB" property (material
// parameters with the blend's constant colour, and four maps) over the
// "__Kx" record.
#include <bit>
#include <iterator>
#include <vector>

#include "param_table.h"

using namespace XSI;
using kxmat::Channel;
using kxmat::Field;
using kxmat::kOwn;
using kxmat::Param;
using kxmat::Plain;
using kxmat::Ranged;

namespace {

constexpr int kMaps = KX_XBOX_NAME_ATTR_TEXTURES;
constexpr int kMaterialWords = sizeof(KXXboxMaterialAttr) / sizeof(int32_t);
constexpr int kMapWords = sizeof(KXXboxTexAttr) / sizeof(int32_t);

#define M(field) static_cast<int>(offsetof(KXXboxMaterialAttr, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXXboxTexAttr, field) / sizeof(int32_t))

const Param kMaterialRows[] = {
    Plain(L"Blend", siBool, Field::Bool, M(blendEnable)),
    Plain(L"Operate", siInt4, Field::Int, M(blendOp)),
    Plain(L"SrcFactor", siInt4, Field::Int, M(blendSrcFactor)),
    Plain(L"DstFactor", siInt4, Field::Int, M(blendDstFactor)),
    Plain(L"Logic", siInt4, Field::Int, M(logicOp)),
    Channel(L"ConstColorR", M(blendFactor), 16, L"ConstColor"),
    Channel(L"ConstColorG", M(blendFactor), 8),
    Channel(L"ConstColorB", M(blendFactor), 0),
    Channel(L"ConstColorA", M(blendFactor), 24),
    Plain(L"AlphaMode", siInt4, Field::Int, M(transparency)),
    Plain(L"UvFormat", siInt4, Field::Int, M(uvFormat)),
    Plain(L"SpecularType", siInt4, Field::Int, M(specular)),
    Plain(L"DoubleSide", siInt4, Field::DoubleSide3, M(doubleSide)),
    Plain(L"IgnoreLight", siBool, Field::Bool, M(noLighting)),
    Plain(L"DisableFogging", siBool, Field::Bool, M(noFog)),
    Ranged(L"SortKey", siInt4, Field::Int, M(sortKey), 100, 0, 2147483647, 0, 65535),
    Plain(L"CallBack", siBool, Field::Bool, M(callback)),
    Ranged(L"UserData", siUInt4, Field::UInt, M(userData), 0, 0, 4294967295.0, 0, 65535),
    Plain(L"AlphaTest", siBool, Field::Bool, M(alphaTest)),
    Plain(L"ManualAlphaRefData", siBool, Field::Bool, M(alphaRefGiven)),
    Plain(L"AlphaTestMode", siInt4, Field::Int, M(alphaTestFunc)),
    Ranged(L"CompareData", siInt4, Field::UInt, M(alphaRef), 0, 0, 255, 0, 255),
    Plain(L"ZTest", siBool, Field::Bool, M(depthTest)),
    Plain(L"ZBufferUpdate", siBool, Field::Bool, M(depthWrite)),
    Plain(L"ZTestMode", siInt4, Field::Int, M(depthTestFunc)),
};

// Map rows after "MaterialNameAttribute<n>".
const Param kMapRows[] = {
    Plain(L"TexStage", siInt4, Field::Int, T(stage)),
    Plain(L"EnvironmentMap", siBool, Field::Bool, T(envMap), kOwn),
    Plain(L"LightStage", siInt4, Field::Int, T(lightStage)),
    Plain(L"WrapType_U", siInt4, Field::Int, T(wrapU)),
    Plain(L"WrapType_V", siInt4, Field::Int, T(wrapV)),
    Plain(L"LODBias", siDouble, Field::Float, T(mipmapBias)),
    Plain(L"MaxMipLevel", siUInt4, Field::UInt, T(maxMipLevel)),
    Plain(L"SetupFilterMode", siBool, Field::Bool, T(filterSet), kOwn),
    Plain(L"MagFilter", siInt4, Field::Int, T(magFilter)),
    Plain(L"MinFilter", siInt4, Field::Int, T(minFilter)),
};

constexpr int kMaterialRowCount = static_cast<int>(std::size(kMaterialRows));
constexpr int kMapRowCount = static_cast<int>(std::size(kMapRows));

// Words a switched-off code does not carry ("Abf" drops the four blend words).
const kxmat::Gate kMaterialGates[] = {{M(blendEnable), M(blendOp), 4}, {M(alphaRefGiven), M(alphaRef), 1}};
const kxmat::Gate kMapGates[] = {{T(filterSet), T(magFilter), 2}};

int32_t* Words(void* part) { return static_cast<int32_t*>(part); }
const int32_t* Words(const void* part) { return static_cast<const int32_t*>(part); }

CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

KXXboxMaterialNameAttr Defaults() {
  KXXboxMaterialNameAttr r;
  kxInitXboxMaterialNameAttr(&r);
  return r;
}

CString Encoded(const KXXboxMaterialNameAttr& record) {
  std::string text;
  kxmat::EncodeInto(text, kxEncodeXboxMaterialNameAttr, &record);
  CString wide;
  CKXMaterialBase::FromAnsiText(text.c_str(), wide);
  return wide;
}

void MergeXboxTexturePart(const KXXboxTexAttr* source, KXXboxTexAttr* destination, const KXXboxTexAttr& defaults) {
  if (!source || !destination) return;
  const float bias = std::bit_cast<float>(source->mipmapBias);
  const int32_t kept = destination->mipmapBias;
  kxmat::MergeWords(Words(source), Words(destination), Words(&defaults), kMapWords);
  destination->mipmapBias = bias != std::bit_cast<float>(defaults.mipmapBias) ? source->mipmapBias : kept;
}

}  // namespace

void MergeXboxNameRecord(const KXXboxMaterialNameAttr* source, KXXboxMaterialNameAttr* destination) {
  if (!source || !destination) return;
  const KXXboxMaterialNameAttr defaults = Defaults();
  kxmat::MergeWords(Words(&source->material), Words(&destination->material), Words(&defaults.material),
                    kMaterialWords);
  for (int i = 0; i < kMaps; ++i)
    MergeXboxTexturePart(&source->texture[i], &destination->texture[i], defaults.texture[i]);
}

XSI_MaterialAttribute_XB::XSI_MaterialAttribute_XB() : XSI_MaterialAttributeOf(kMaps) {
  kxInitXboxMaterialNameAttr(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialXB::CKXMaterialXB() {
  m_holder = &m_attr;
  m_propertyName = L"KXMaterialXB";
  kxInitXboxMaterialNameAttr(&m_name);
}

void CKXMaterialXB::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionXB);
  kxmat::DefineRows(*this, property, kMaterialRows, kMaterialRowCount, 0);
  for (int n = 1; n <= kMaps; ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, kMapRows, kMapRowCount, n);
  }
  CRef again;
  again.Set(property.GetFullName());
  PutToProperty(CustomProperty(again));
}

void CKXMaterialXB::PutNameAttribute(CustomProperty property) {
  WriteParameter(property, L"MaterialNameAttribute", CValue(Encoded(m_attr.record)));
}

void CKXMaterialXB::PutMapNameAttribute(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  KXXboxMaterialNameAttr record = Defaults();
  record.texture[map] = m_attr.maps[map];
  WriteParameter(property, Numbered(L"MaterialNameAttribute", map), CValue(Encoded(record)));
}

void CKXMaterialXB::PutAllNameAttributes(CustomProperty property) {
  PutNameAttribute(property);
  for (int i = 0; i < kMaps; ++i) PutMapNameAttribute(property, i);
}

void CKXMaterialXB::OnNameAttributeChanged(Parameter parameter) {
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXXboxMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodeXboxMaterialNameAttr(&record, text.c_str());
  m_attr.record = record;
  PutRecordParameters(CustomProperty(parameter.GetParent()));
}

void CKXMaterialXB::OnMapNameAttributeChanged(Parameter parameter, int map) {
  if (map < 0 || map >= kMaps) return;
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXXboxMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodeXboxMaterialNameAttr(&record, text.c_str());
  m_attr.maps[map] = record.texture[map];
  PutMapParameters(CustomProperty(parameter.GetParent()), map);
}

void CKXMaterialXB::PutRecordParameters(CustomProperty property) {
  kxmat::WriteRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
}

void CKXMaterialXB::PutMapParameters(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  kxmat::WriteRows(*this, property, kMapRows, kMapRowCount, map + 1, Words(&m_attr.maps[map]));
}

void CKXMaterialXB::UpdateParameterStates(CustomProperty property) {
  const KXXboxMaterialAttr& m = m_attr.record.material;
  // The constant colour's first channel carries the row's label.
  for (const wchar_t* name : {L"Operate", L"SrcFactor", L"DstFactor", L"Logic", L"ConstColorR"})
    SetParameterEnabled(property, name, m.blendEnable != 0);
  SetParameterEnabled(property, L"UserData", m.callback != 0);
  SetParameterEnabled(property, L"ManualAlphaRefData", m.alphaTest != 0);
  SetParameterEnabled(property, L"AlphaTestMode", m.alphaRefGiven != 0 && m.alphaTest != 0);
  SetParameterEnabled(property, L"CompareData", m.alphaRefGiven != 0 && m.alphaTest != 0);
  SetParameterEnabled(property, L"ZBufferUpdate", m.depthTest != 0);
  SetParameterEnabled(property, L"ZTestMode", m.depthTest != 0);
  for (int i = 0; i < kMaps; ++i) {
    SetParameterEnabled(property, Numbered(L"MagFilter", i), m_attr.maps[i].filterSet != 0);
    SetParameterEnabled(property, Numbered(L"MinFilter", i), m_attr.maps[i].filterSet != 0);
  }
}

void CKXMaterialXB::CopyRecordFromProperty(CustomProperty property) {
  CKXMaterialXB temporary;
  temporary.ReadFromProperty(property);
  m_attr.CopyRecord(&temporary.m_attr.record, sizeof temporary.m_attr.record);
}

void CKXMaterialXB::CopyMapFromProperty(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  CKXMaterialXB temporary;
  temporary.ReadFromProperty(property);
  m_attr.maps[map] = temporary.m_attr.maps[map];
}

int CKXMaterialXB::DecodeFromName(const char* name) { return kxDecodeXboxMaterialNameAttr(&m_name, name); }

void CKXMaterialXB::ReadFromProperty(CustomProperty property) {
  kxmat::ReadRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
  for (int i = 0; i < kMaps; ++i)
    kxmat::ReadRows(*this, property, kMapRows, kMapRowCount, i + 1, Words(&m_attr.maps[i]));
}

void CKXMaterialXB::LoadNameRecord(CustomProperty property) {
  ReadFromProperty(property);
  m_name = m_attr.record;
  for (int i = 0; i < kMaps; ++i) m_name.texture[i] = m_attr.maps[i];
}

void CKXMaterialXB::EncodeToName(Material material, std::string& name) {
  CustomProperty property;
  if (!FindPropertyOnMaterial(material, property)) return;
  LoadNameRecord(property);
  KXXboxMaterialNameAttr own;
  kxDecodeXboxMaterialNameAttr(&own, name.c_str());
  MergeXboxNameRecord(&own, &m_name);
  kxmat::EncodeInto(name, kxEncodeXboxMaterialNameAttr, &m_name);

  KXXboxMaterialNameAttr carried, wanted = m_name;
  const KXXboxMaterialNameAttr defaults = Defaults();
  kxDecodeXboxMaterialNameAttr(&carried, name.c_str());
  kxmat::ClearGated(Words(&wanted.material), Words(&defaults.material), kMaterialGates,
                    static_cast<int>(std::size(kMaterialGates)));
  for (int i = 0; i < kMaps; ++i)
    kxmat::ClearGated(Words(&wanted.texture[i]), Words(&defaults.texture[i]), kMapGates,
                      static_cast<int>(std::size(kMapGates)));
  std::vector<kxmat::LostWords> parts = {
      {Words(&wanted.material), Words(&carried.material), kMaterialWords, kMaterialRows, kMaterialRowCount, 0}};
  for (int i = 0; i < kMaps; ++i)
    parts.push_back({Words(&wanted.texture[i]), Words(&carried.texture[i]), kMapWords, kMapRows, kMapRowCount, i + 1});
  kxmat::WarnLostValues(material.GetFullName(), L"Xbox", parts.data(), static_cast<int>(parts.size()));
}

KXXboxTexAttr* CKXMaterialXB::GetEditorMap(int index) {
  return index >= 0 && index < kMaps ? &m_attr.maps[index] : nullptr;
}
