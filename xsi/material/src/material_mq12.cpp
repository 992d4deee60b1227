// MQ12 material attributes: the "KXMaterialMQ12" property (material
// parameters and two maps) over the "__Km" record.
#include <cstring>
#include <iterator>

#include "mapped_target.h"

using namespace XSI;
using kxmat::Channel;
using kxmat::Field;
using kxmat::Gate;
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

CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

}  // namespace

template <>
struct kxmat::Target<CKXMaterialMQ12> {
  static constexpr const wchar_t* property = L"KXMaterialMQ12";
  static constexpr const wchar_t* title = L"MQ12";
  static const XSI::CString& Version() { return g_KXEditorVersionMQ12; }
  static constexpr auto init = InitMaterialNameMQ12;
  static constexpr auto decode = DecodeMaterialNameMQ12;
  static constexpr auto encode = EncodeMaterialNameMQ12;
  static constexpr auto merge = MergeMaterialNameMQ12;
  static constexpr const Param* materialRows = kMaterialRows;
  static constexpr int materialRowCount = kMaterialRowCount;
  static constexpr const Param* mapRows = kMapRows;
  static constexpr int mapRowCount = kMapRowCount;
  static constexpr const Gate* materialGates = nullptr;
  static constexpr int materialGateCount = 0;
  static constexpr const Gate* mapGates = nullptr;
  static constexpr int mapGateCount = 0;
  static void Unused(KXMq12MaterialNameAttr&, const KXMq12MaterialNameAttr&) {}
};

template class CKXMaterialMapped<CKXMaterialMQ12, KXMq12MaterialNameAttr, KXMq12MaterialNameAttrTexture, XSI_MaterialAttribute_MQ12>;

XSI_MaterialAttribute_MQ12::XSI_MaterialAttribute_MQ12() : XSI_MaterialAttributeOf(kMaps) {
  InitMaterialNameMQ12(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialMQ12::CKXMaterialMQ12() = default;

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
