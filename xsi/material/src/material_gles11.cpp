// OpenGL ES 1.1 material attributes: the "KXMaterialGLES11" property
// (material parameters and two maps) over the "__Ki" record.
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

constexpr int kMaps = KX_GLES11_NAME_ATTR_TEXTURES;

#define M(field) static_cast<int>(offsetof(KXGles11MaterialNameAttrMaterial, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXGles11MaterialNameAttrTexture, field) / sizeof(int32_t))

const Param kMaterialRows[] = {
    Plain(L"DoubleSide", siInt4, Field::DoubleSide, M(doubleSide)),
    Plain(L"TwosidedLighting", siBool, Field::Bool, M(twoSidedLighting)),
    Plain(L"IgnoreLight", siBool, Field::Bool, M(ignoreLight)),
    Plain(L"DisableFogging", siBool, Field::Bool, M(disableFogging)),
    Plain(L"AlphaMode", siInt4, Field::Int, M(alphaMode)),
    Plain(L"SpecularType", siInt4, Field::Int, M(specularType)),
    Ranged(L"SortKey", siInt4, Field::Int, M(sortKey), 100, 0, 2147483647, 0, 65535),
    Plain(L"CallBack", siBool, Field::Bool, M(callBack)),
    Ranged(L"UserData", siUInt4, Field::UInt, M(userData), 0, 0, 4294967295.0, 0, 65535),
    Plain(L"Blend", siBool, Field::Bool, M(blend), kOwn),
    Plain(L"BlendOp", siInt4, Field::Int, M(blendOp)),
    Plain(L"SrcFactor", siInt4, Field::Int, M(srcFactor)),
    Plain(L"DstFactor", siInt4, Field::Int, M(dstFactor)),
    Channel(L"BlendColorR", M(blendColor), 24, L"BlendColor"),
    Channel(L"BlendColorG", M(blendColor), 16),
    Channel(L"BlendColorB", M(blendColor), 8),
    Channel(L"BlendColorA", M(blendColor), 0),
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
    Plain(L"EnvironmentMap", siBool, Field::Bool, T(envMap), kOwn),
    Plain(L"WrapType_U", siInt4, Field::Int, T(wrapU)),
    Plain(L"WrapType_V", siInt4, Field::Int, T(wrapV)),
    Plain(L"SetupFilterMode", siBool, Field::Bool, T(filterSet), kOwn),
    Plain(L"MagFilter", siInt4, Field::Int, T(magFilter)),
    Plain(L"MinFilter", siInt4, Field::Int, T(minFilter)),
    Plain(L"Anisotropy", siInt4, Field::Int, T(anisotropy)),
    Ranged(L"LODBias", siFloat, Field::Float, T(lodBias), 1000.0, -1000.0, 1000.0, -1000.0, 1000.0),
    Plain(L"TexEnvMode", siInt4, Field::Int, T(texEnvMode)),
};

constexpr int kMaterialRowCount = static_cast<int>(std::size(kMaterialRows));
constexpr int kMapRowCount = static_cast<int>(std::size(kMapRows));

int32_t* Words(void* part) { return static_cast<int32_t*>(part); }

CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

KXGles11MaterialNameAttr Defaults() {
  KXGles11MaterialNameAttr r;
  InitMaterialNameGLES11(&r);
  return r;
}

CString Encoded(const KXGles11MaterialNameAttr& record) {
  std::string text;
  kxmat::EncodeInto(text, EncodeMaterialNameGLES11, &record);
  CString wide;
  CKXMaterialBase::FromAnsiText(text.c_str(), wide);
  return wide;
}

}  // namespace

XSI_MaterialAttribute_GLES11::XSI_MaterialAttribute_GLES11() : XSI_MaterialAttributeOf(kMaps) {
  InitMaterialNameGLES11(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialGLES11::CKXMaterialGLES11() {
  m_holder = &m_attr;
  m_propertyName = L"KXMaterialGLES11";
  InitMaterialNameGLES11(&m_name);
}

void CKXMaterialGLES11::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionGLES11);
  kxmat::DefineRows(*this, property, kMaterialRows, kMaterialRowCount, 0);
  for (int n = 1; n <= kMaps; ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, kMapRows, kMapRowCount, n);
  }
  kxmat::PutToPropertyAgain(*this, property);
}

void CKXMaterialGLES11::PutNameAttribute(CustomProperty property) {
  WriteParameter(property, L"MaterialNameAttribute", CValue(Encoded(m_attr.record)));
}

void CKXMaterialGLES11::PutMapNameAttribute(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  KXGles11MaterialNameAttr record = Defaults();
  record.texture[map] = m_attr.maps[map];
  WriteParameter(property, Numbered(L"MaterialNameAttribute", map), CValue(Encoded(record)));
}

void CKXMaterialGLES11::PutAllNameAttributes(CustomProperty property) {
  PutNameAttribute(property);
  for (int i = 0; i < kMaps; ++i) PutMapNameAttribute(property, i);
}

void CKXMaterialGLES11::OnNameAttributeChanged(Parameter parameter) {
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXGles11MaterialNameAttr record = Defaults();
  if (!text.empty()) DecodeMaterialNameGLES11(&record, text.c_str());
  m_attr.record = record;
  PutRecordParameters(CustomProperty(parameter.GetParent()));
}

void CKXMaterialGLES11::OnMapNameAttributeChanged(Parameter parameter, int map) {
  if (map < 0 || map >= kMaps) return;
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXGles11MaterialNameAttr record = Defaults();
  if (!text.empty()) DecodeMaterialNameGLES11(&record, text.c_str());
  m_attr.maps[map] = record.texture[map];
  PutMapParameters(CustomProperty(parameter.GetParent()), map);
}

void CKXMaterialGLES11::PutRecordParameters(CustomProperty property) {
  kxmat::WriteRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
}

void CKXMaterialGLES11::PutMapParameters(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  kxmat::WriteRows(*this, property, kMapRows, kMapRowCount, map + 1, Words(&m_attr.maps[map]));
}

void CKXMaterialGLES11::UpdateParameterStates(CustomProperty property) {
  const KXGles11MaterialNameAttrMaterial& m = m_attr.record.material;
  SetParameterEnabled(property, L"UserData", m.callBack != 0);
  for (const wchar_t* name : {L"BlendOp", L"SrcFactor", L"DstFactor", L"BlendColorR"})
    SetParameterEnabled(property, name, m.blend != 0);
  SetParameterEnabled(property, L"ManualAlphaRef", m.alphaTest != 0);
  SetParameterEnabled(property, L"AlphaFunc", m.alphaTest != 0);
  SetParameterEnabled(property, L"AlphaRef", m.alphaTest != 0 && m.manualAlphaRef != 0);
  SetParameterEnabled(property, L"LogicOp", m.logic != 0);
  SetParameterEnabled(property, L"DepthFunc", m.depthTest != 0);
}

void CKXMaterialGLES11::CopyRecordFromProperty(CustomProperty property) {
  CKXMaterialGLES11 temporary;
  temporary.ReadFromProperty(property);
  m_attr.CopyRecord(&temporary.m_attr.record, sizeof temporary.m_attr.record);
}

void CKXMaterialGLES11::CopyMapFromProperty(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  CKXMaterialGLES11 temporary;
  temporary.ReadFromProperty(property);
  m_attr.maps[map] = temporary.m_attr.maps[map];
}

int CKXMaterialGLES11::DecodeFromName(const char* name) { return DecodeMaterialNameGLES11(&m_name, name); }

void CKXMaterialGLES11::ReadFromProperty(CustomProperty property) {
  kxmat::ReadRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record.material));
  for (int i = 0; i < kMaps; ++i)
    kxmat::ReadRows(*this, property, kMapRows, kMapRowCount, i + 1, Words(&m_attr.maps[i]));
}

bool CKXMaterialGLES11::LoadNameRecord(CustomProperty property, KXGles11MaterialNameAttr* record) {
  if (!record) return false;
  ReadFromProperty(property);
  *record = m_attr.record;
  for (int i = 0; i < kMaps; ++i) record->texture[i] = m_attr.maps[i];
  return true;
}

int CKXMaterialGLES11::EncodeNameRecord(std::string& name) {
  return kxmat::EncodeInto(name, EncodeMaterialNameGLES11, &m_name);
}

void CKXMaterialGLES11::EncodeToName(Material material, std::string& name) {
  CustomProperty property;
  if (!FindPropertyOnMaterial(material, property)) return;
  LoadNameRecord(property, &m_name);
  EncodeNameRecord(name);

  KXGles11MaterialNameAttr carried;
  DecodeMaterialNameGLES11(&carried, name.c_str());
  const kxmat::LostWords parts[] = {
      {Words(&m_name.material), Words(&carried.material), 28, kMaterialRows, kMaterialRowCount, 0},
      {Words(&m_name.texture[0]), Words(&carried.texture[0]), 9, kMapRows, kMapRowCount, 1},
      {Words(&m_name.texture[1]), Words(&carried.texture[1]), 9, kMapRows, kMapRowCount, 2},
  };
  kxmat::WarnLostValues(material.GetFullName(), L"OpenGL ES 1.1", parts, static_cast<int>(std::size(parts)));
}

KXGles11MaterialNameAttrTexture* CKXMaterialGLES11::GetEditorMap(int index) {
  return index >= 0 && index < kMaps ? &m_attr.maps[index] : nullptr;
}
