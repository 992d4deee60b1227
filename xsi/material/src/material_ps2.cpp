// PlayStation 2 material attributes: the "KXMaterialPS2" property (material
// parameters and two maps, each with its drawing pass) over the "__Ks"
// record, and the blend types that name the common blend words.
#include <iterator>

#include "mapped_target.h"

using namespace XSI;
using kxmat::Field;
using kxmat::Gate;
using kxmat::kOwn;
using kxmat::Param;
using kxmat::Plain;
using kxmat::Ranged;

namespace {

constexpr int kMaps = KX_PS2_MATERIAL_NAME_ATTR_TEXTURES;

#define M(field) static_cast<int>(offsetof(KXPs2MaterialNameAttrMaterial, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXPs2MaterialNameAttrTexture, field) / sizeof(int32_t))

const Param kMaterialRows[] = {
    Plain(L"DoubleSide", siInt4, Field::DoubleSide, M(doubleSide)),
    Plain(L"IgnoreLight", siBool, Field::Bool, M(ignoreLight)),
    Plain(L"DisableFogging", siBool, Field::Bool, M(disableFogging)),
    Plain(L"AlphaMode", siInt4, Field::Int, M(alphaFlag)),
    Plain(L"SpecularType", siInt4, Field::Int, M(specularType)),
    Ranged(L"TextureAlpha0", siInt4, Field::UInt, M(ta0), 0, 0, 256, 0, 256),
    Ranged(L"TextureAlpha1", siInt4, Field::UInt, M(ta1), 0, 0, 256, 0, 256),
    Ranged(L"SortKey", siInt4, Field::Int, M(sortKey), 100, 0, 2147483647, 0, 65535),
    Plain(L"CallBack", siBool, Field::Bool, M(callBack)),
    Ranged(L"UserData", siUInt4, Field::UInt, M(userData), 0, 0, 4294967295.0, 0, 65535),
};

// Map rows after "MaterialNameAttribute<n>"; "MipmapK_Text" (map 1 only)
// stands before row kTextAfter.
const Param kMapRows[] = {
    Plain(L"BlendMode", siInt4, Field::Int, T(texFunction)),
    Plain(L"UsePalette", siBool, Field::Bool, T(paletteBankSet), kOwn),
    Ranged(L"PaletteBank", siInt4, Field::UInt, T(paletteBank), 0, 0, 63, 0, 63),
    Plain(L"EnvironmentMap", siBool, Field::Bool, T(envMap), kOwn),
    Plain(L"WrapType_U", siInt4, Field::Int, T(wrapU)),
    Plain(L"WrapType_V", siInt4, Field::Int, T(wrapV)),
    Plain(L"TexColComponent", siInt4, Field::Int, T(colorComponent)),
    Plain(L"ManualMipmapParam", siBool, Field::Bool, T(mipmapSet), kOwn),
    Plain(L"MipmapLCM", siInt4, Field::Int, T(mipmapLcm)),
    Plain(L"MipmapL", siInt4, Field::Int, T(mipmapL)),
    Ranged(L"MipmapK", siInt4, Field::Int, T(mipmapK), 0, -2048, 2047, -2048, 2047),
    // Derived from the blend words when written, applied to them when the
    // states are updated.
    Plain(L"AlphaBlending", siInt4, Field::None, -1),
    Plain(L"AlphaBlendingTypeA", siInt4, Field::Int, T(blendA)),
    Plain(L"AlphaBlendingTypeB", siInt4, Field::Int, T(blendB)),
    Plain(L"AlphaBlendingTypeC", siInt4, Field::Int, T(blendC)),
    Ranged(L"AlphaBlendingFix", siInt4, Field::UInt, T(blendFix), 0, 0, 255, 0, 255),
    Plain(L"AlphaBlendingTypeD", siInt4, Field::Int, T(blendD)),
    Plain(L"ManualColorClamp", siBool, Field::Bool, T(colorClampSet), kOwn),
    Plain(L"ColorClampRGB", siInt4, Field::UInt, T(colorMax)),
    Plain(L"ColorClampA", siInt4, Field::UInt, T(alphaMax)),
    Plain(L"AlphaTest", siBool, Field::Bool, T(alphaTest), kOwn),
    Plain(L"AlphaTestMode", siInt4, Field::Int, T(alphaTestMode)),
    Plain(L"ManualAlphaRefData", siBool, Field::Bool, T(alphaRefSet), kOwn),
    Ranged(L"AlphaRefData", siInt4, Field::UInt, T(alphaRef), 0, 0, 255, 0, 255),
    Plain(L"AlphaFailMode", siInt4, Field::Int, T(alphaFail)),
    Plain(L"DstAlphaTest", siBool, Field::Bool, T(destAlphaTest), kOwn),
    Plain(L"DstAlphaTestMode", siInt4, Field::Int, T(destAlphaMode)),
    Plain(L"ZBufferTest", siBool, Field::Bool, T(depthTest), kOwn),
    Plain(L"ZBufferTestMode", siInt4, Field::Int, T(depthTestMode)),
    Plain(L"ZBufferUpdate", siBool, Field::Bool, T(depthWrite), kOwn),
};

constexpr int kMaterialRowCount = static_cast<int>(std::size(kMaterialRows));
constexpr int kMapRowCount = static_cast<int>(std::size(kMapRows));
constexpr int kTextAfter = 11;

// Words a switched-off code does not carry.
const Gate kMapGates[] = {
    {T(paletteBankSet), T(paletteBank), 1},
    {T(mipmapSet), T(mipmapLcm), 3},
    {T(colorClampSet), T(colorMax), 2},
    {T(alphaRefSet), T(alphaRef), 1},
};

// type, A, B, C, fixed value, D; the types of kFreeFix keep the part's
// fixed value.
const int32_t kxPs2AlphaBlendTypes[28][6] = {
    {1, 0, 2, 2, 128, 2}, {2, 0, 1, 0, 0, 1},   {3, 0, 1, 1, 0, 1},   {4, 0, 1, 2, 0, 1},
    {5, 1, 0, 0, 0, 0},   {6, 1, 0, 1, 0, 0},   {7, 1, 0, 2, 0, 0},   {8, 0, 2, 2, 128, 1},
    {9, 0, 2, 2, 0, 1},   {10, 1, 2, 2, 0, 0},  {11, 0, 2, 0, 0, 1},  {12, 1, 2, 0, 0, 0},
    {13, 0, 2, 1, 0, 1},  {14, 1, 2, 1, 0, 0},  {15, 2, 0, 2, 128, 1}, {16, 2, 1, 2, 128, 0},
    {17, 2, 0, 2, 0, 1},  {18, 2, 1, 2, 0, 0},  {19, 2, 0, 0, 0, 1},  {20, 2, 1, 0, 0, 0},
    {21, 2, 0, 1, 0, 1},  {22, 2, 1, 1, 0, 0},  {23, 0, 2, 0, 0, 2},  {24, 0, 2, 1, 0, 2},
    {25, 0, 2, 2, 0, 2},  {26, 1, 2, 0, 0, 2},  {27, 1, 2, 1, 0, 2},  {28, 1, 2, 2, 0, 2},
};

bool IsOneOf(int32_t type, std::initializer_list<int32_t> types) {
  for (int32_t t : types)
    if (t == type) return true;
  return false;
}
bool KeepsFix(int32_t type) { return IsOneOf(type, {4, 7, 9, 10, 17, 18, 25, 28}); }

CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

}  // namespace

void kxSetPs2AlphaBlendType(int32_t* words, int32_t type) {
  if (!words || type == 0) return;
  for (const auto& row : kxPs2AlphaBlendTypes) {
    if (row[0] != type) continue;
    const int32_t fix = words[3];
    for (int i = 0; i < 5; ++i) words[i] = row[i + 1];
    if (KeepsFix(type)) words[3] = fix;
    return;
  }
}

void kxGetPs2AlphaBlendType(int32_t* type, const int32_t* words) {
  if (!type) return;
  *type = 0;
  if (!words) return;
  for (const auto& row : kxPs2AlphaBlendTypes) {
    if (words[0] != row[1] || words[1] != row[2] || words[2] != row[3] || words[4] != row[5]) continue;
    const int32_t t = row[0];
    const bool fixMatches = IsOneOf(t, {4, 7, 10, 25, 28}) ? true
                            : IsOneOf(t, {9, 17, 18})      ? words[3] != 128
                                                           : words[3] == row[4];
    if (fixMatches) {
      *type = t;
      return;
    }
  }
}

void MergePs2NameRecord(const KXPs2MaterialNameAttr* source, KXPs2MaterialNameAttr* destination) {
  if (!source || !destination) return;
  const KXPs2MaterialNameAttr defaults = kxmat::DefaultsOf(kxInitPs2MaterialNameAttr);
  kxmat::MergeWords(kxmat::WordsOf(source), kxmat::WordsOf(destination), kxmat::WordsOf(&defaults),
                    sizeof defaults / sizeof(int32_t));
}

template <>
struct kxmat::Target<CKXMaterialPS2> {
  static constexpr const wchar_t* property = L"KXMaterialPS2";
  static constexpr const wchar_t* title = L"PlayStation 2";
  static const XSI::CString& Version() { return g_KXEditorVersionPS2; }
  static constexpr auto init = kxInitPs2MaterialNameAttr;
  static constexpr auto decode = kxDecodePs2MaterialNameAttr;
  static constexpr auto encode = kxEncodePs2MaterialNameAttr;
  static constexpr auto merge = MergePs2NameRecord;
  static constexpr const Param* materialRows = kMaterialRows;
  static constexpr int materialRowCount = kMaterialRowCount;
  static constexpr const Param* mapRows = kMapRows;
  static constexpr int mapRowCount = kMapRowCount;
  static constexpr const Gate* materialGates = nullptr;
  static constexpr int materialGateCount = 0;
  static constexpr const Gate* mapGates = kMapGates;
  static constexpr int mapGateCount = static_cast<int>(std::size(kMapGates));
  static void Unused(KXPs2MaterialNameAttr& wanted, const KXPs2MaterialNameAttr& carried) {
    // The fixed value counts only where C blends by it.
    for (int i = 0; i < kMaps; ++i)
      if (wanted.texture[i].blendC != 2) wanted.texture[i].blendFix = carried.texture[i].blendFix;
  }
};

template class CKXMaterialMapped<CKXMaterialPS2, KXPs2MaterialNameAttr, KXPs2MaterialNameAttrTexture, XSI_MaterialAttribute_PS2>;

XSI_MaterialAttribute_PS2::XSI_MaterialAttribute_PS2() : XSI_MaterialAttributeOf(kMaps) {
  kxInitPs2MaterialNameAttr(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialPS2::CKXMaterialPS2() = default;

void CKXMaterialPS2::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionPS2);
  kxmat::DefineRows(*this, property, kMaterialRows, kMaterialRowCount, 0);
  for (int n = 1; n <= kMaps; ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, kMapRows, kTextAfter, n);
    if (n == 1) {
      Parameter out;
      AddPlainParameter(property, L"MipmapK_Text", siString, siNotPresetPersistable, CString(), CString(),
                        CValue(L"0~6 or -2048~2047"), out);
    }
    kxmat::DefineRows(*this, property, kMapRows + kTextAfter, kMapRowCount - kTextAfter, n);
  }
  kxmat::PutToPropertyAgain(*this, property);
}

void CKXMaterialPS2::PutMapParameters(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  CKXMaterialMapped::PutMapParameters(property, map);
  int32_t type = 0;
  kxGetPs2AlphaBlendType(&type, &m_attr.maps[map].blendA);
  WriteParameterLong(property, Numbered(L"AlphaBlending", map), type);
}

void CKXMaterialPS2::UpdateParameterStates(CustomProperty property) {
  SetParameterEnabled(property, L"UserData", m_attr.record.material.callBack != 0);
  for (int i = 0; i < kMaps; ++i) {
    KXPs2MaterialNameAttrTexture& m = m_attr.maps[i];
    const auto name = [i](const wchar_t* base) { return Numbered(base, i); };
    const auto value = [&](const wchar_t* base) {
      CValue v;
      return kxmat::ReadValue(*this, property, name(base), v) ? static_cast<int>(v) : 0;
    };
    const int type = value(L"AlphaBlending");
    for (const wchar_t* factor : {L"AlphaBlendingTypeA", L"AlphaBlendingTypeB", L"AlphaBlendingTypeC",
                                  L"AlphaBlendingFix", L"AlphaBlendingTypeD"})
      SetParameterEnabled(property, name(factor), type == 0);
    if (type != 0) {
      kxSetPs2AlphaBlendType(&m.blendA, type);
      WriteParameterLong(property, name(L"AlphaBlendingTypeA"), m.blendA);
      WriteParameterLong(property, name(L"AlphaBlendingTypeB"), m.blendB);
      WriteParameterLong(property, name(L"AlphaBlendingTypeC"), m.blendC);
      WriteParameterULong(property, name(L"AlphaBlendingFix"), static_cast<uint32_t>(m.blendFix));
      WriteParameterLong(property, name(L"AlphaBlendingTypeD"), m.blendD);
      PutMapNameAttribute(property, i);
    }
    SetParameterEnabled(property, name(L"AlphaBlendingFix"),
                        value(L"AlphaBlendingTypeC") == 2 && (type == 0 || KeepsFix(type)));
    SetParameterEnabled(property, name(L"PaletteBank"), m.paletteBankSet != 0);
    SetParameterEnabled(property, name(L"ColorClampRGB"), m.colorClampSet != 0);
    SetParameterEnabled(property, name(L"ColorClampA"), m.colorClampSet != 0);
    for (const wchar_t* test : {L"AlphaTestMode", L"ManualAlphaRefData", L"AlphaRefData", L"AlphaFailMode"})
      SetParameterEnabled(property, name(test), m.alphaTest != 0);
    SetParameterEnabled(property, name(L"DstAlphaTestMode"), m.destAlphaTest != 0);
    SetParameterEnabled(property, name(L"ZBufferTestMode"), m.depthTest != 0);
    bool manual = m.mipmapSet != 0;
    SetParameterEnabled(property, name(L"MipmapLCM"), manual);
    SetParameterEnabled(property, name(L"MipmapK"), manual);
    if (m.mipmapLcm == 1) {
      // A fixed level takes K as the level itself, 0 to 6.
      if (m.mipmapK < 0) WriteParameterLong(property, name(L"MipmapK"), 0);
      else if (m.mipmapK > 6) WriteParameterLong(property, name(L"MipmapK"), 6);
      manual = false;
    }
    SetParameterEnabled(property, name(L"MipmapL"), manual);
  }
}
