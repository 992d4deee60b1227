// The board's material attributes: the "KXMaterialQV" property (36 material
// parameters, 23 for each of 12 editor maps) over the "__Kq" record.
#include <bit>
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

// The number of maps the editor offers. It is separate from KX_MATERIAL_NAME_ATTR_TEXTURES, the
// number of texture slots in a name record, so the two kinds of index must not be mixed.
constexpr int kMaps = 12;
// The largest finite float written as a double, which lets the LOD rows span the full float range.
constexpr double kFloatMax = 3.4028234663852886e38;

// Word indexes are relative to the material part or to one texture, not to the whole record. Rows
// must therefore be applied to &record.material or to a single map.
#define M(field) static_cast<int>(offsetof(KXMaterialNameAttrMaterial, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXMaterialNameAttrTexture, field) / sizeof(int32_t))

// BlendColor's four channels share one word with red at 24 and alpha at 0, so red 0x11, green
// 0x22, blue 0x33 and alpha 0x44 make 0x11223344.
const Param kMaterialRows[] = {
    Plain(L"DoubleSide", siInt4, Field::DoubleSide, M(doubleSide)),
    Plain(L"TwosidedLighting", siBool, Field::Bool, M(twoSidedLighting)),
    Plain(L"IgnoreLight", siBool, Field::Bool, M(ignoreLight)),
    Plain(L"DisableFogging", siBool, Field::Bool, M(disableFogging)),
    Plain(L"AlphaMode", siInt4, Field::Int, M(alphaFlag)),
    Plain(L"SpecularType", siInt4, Field::Int, M(specularType)),
    Ranged(L"SortKey", siInt4, Field::Int, M(sortKey), 100, 0, 2147483647, 0, 65535),
    Plain(L"CallBack", siBool, Field::Bool, M(callBack)),
    Ranged(L"UserData", siUInt4, Field::UInt, M(userData), 0, 0, 4294967295.0, 0, 65535),
    Plain(L"UserProfile", siInt4, Field::UInt, M(userProfile)),
    Plain(L"Blend", siBool, Field::Bool, M(blendFlag), kOwn),
    Plain(L"BlendOp", siInt4, Field::Int, M(blendEquation)),
    Plain(L"SrcFactorRGB", siInt4, Field::Int, M(blendSrcFactorRGB)),
    Plain(L"DstFactorRGB", siInt4, Field::Int, M(blendDstFactorRGB)),
    Plain(L"BlendSeparate", siBool, Field::Bool, M(blendFuncSeparate)),
    Plain(L"SrcFactorA", siInt4, Field::Int, M(blendSrcFactorA)),
    Plain(L"DstFactorA", siInt4, Field::Int, M(blendDstFactorA)),
    Channel(L"BlendColorR", M(blendConstColor), 24, L"BlendColor"),
    Channel(L"BlendColorG", M(blendConstColor), 16),
    Channel(L"BlendColorB", M(blendConstColor), 8),
    Channel(L"BlendColorA", M(blendConstColor), 0),
    Plain(L"Logic", siBool, Field::Bool, M(blendLogicFlag), kOwn),
    Plain(L"LogicOp", siInt4, Field::Int, M(blendLogicOperation)),
    Plain(L"AlphaTest", siBool, Field::Bool, M(alphaTest), kOwn),
    Plain(L"AlphaFunc", siInt4, Field::Int, M(alphaTestMode)),
    Plain(L"ManualAlphaRef", siBool, Field::Bool, M(manualSetting), kOwn),
    Ranged(L"AlphaRef", siInt4, Field::UInt, M(manualAlphaRef), 0, 0, 255, 0, 255),
    Plain(L"DepthTest", siBool, Field::Bool, M(zBufferComp), kOwn),
    Plain(L"DepthFunc", siInt4, Field::Int, M(depthCompFunction)),
    Plain(L"DepthWriting", siBool, Field::Bool, M(depthWriting), kOwn),
    Plain(L"RedWriting", siBool, Field::Bool, M(rWriting), kOwn),
    Plain(L"GreenWriting", siBool, Field::Bool, M(gWriting), kOwn),
    Plain(L"BlueWriting", siBool, Field::Bool, M(bWriting), kOwn),
    Plain(L"AlphaWriting", siBool, Field::Bool, M(aWriting), kOwn),
};
// Stops the build when a row is added or dropped without updating the count. The 34 rows cover 31
// different words, because the four BlendColor channels share one, so this number is not the word
// count used by the merge.
static_assert(std::size(kMaterialRows) == 34);

// Map rows after "MaterialNameAttribute<n>"; "UserMap", "EnvironmentMap",
// "EnvMapType" and "EnvMap" are mapped by hand (their words name them in
// warnings).
const Param kMapRows[] = {
    Plain(L"UserMap", siInt4, Field::None, T(textureKind)),
    Plain(L"EnvironmentMap", siBool, Field::None, T(envMap), L"EnvironmentMap"),
    Plain(L"EnvMapType", siInt4, Field::None, T(envMapDualParaboloid)),
    Plain(L"WrapType_U", siInt4, Field::Int, T(wrapTypeU)),
    Plain(L"WrapType_V", siInt4, Field::Int, T(wrapTypeV)),
    Channel(L"BorderColorR", T(borderColor), 24, L"BorderColor"),
    Channel(L"BorderColorG", T(borderColor), 16),
    Channel(L"BorderColorB", T(borderColor), 8),
    Channel(L"BorderColorA", T(borderColor), 0),
    Plain(L"SetupFilterMode", siBool, Field::Bool, T(filterMode), L"SetupFilterMode"),
    Plain(L"MagFilter", siInt4, Field::Int, T(magFilterMode)),
    Plain(L"MinFilter", siInt4, Field::Int, T(minFilterMode)),
    Plain(L"Anisotropy", siInt4, Field::Int, T(anisotropicFilter)),
    Ranged(L"MipmapBaseLevel", siUInt4, Field::UInt, T(mipmapBaseLevel), 0, 0, 2147483647, 0, 1000),
    Ranged(L"MipmapMaxLevel", siUInt4, Field::UInt, T(mipmapMaxLevel), 1000, 0, 2147483647, 0, 1000),
    Ranged(L"MinLOD", siFloat, Field::Float, T(minLOD), -1000.0, -kFloatMax, kFloatMax, -1000.0, 1000.0),
    Ranged(L"MaxLOD", siFloat, Field::Float, T(maxLOD), 1000.0, -kFloatMax, kFloatMax, -1000.0, 1000.0),
    Ranged(L"LODBias", siFloat, Field::Float, T(lodBias), 0.0, -kFloatMax, kFloatMax, -1000.0, 1000.0),
    Plain(L"TangentSpace", siInt4, Field::Int, T(normalMapSpace)),
    Plain(L"ReverseXAxis", siBool, Field::Bool, T(reverseXAxis)),
    Plain(L"NormalMapAXLY", siBool, Field::Bool, T(normalMapAXLY)),
    Plain(L"EnvMap", siInt4, Field::None, T(textureKind)),
};
// The 22 rows cover 18 words: the four BorderColor channels share one word, and "UserMap" and
// "EnvMap" both name textureKind. The merge and the lost-value check run over those 18 words.
static_assert(std::size(kMapRows) == 22);

// The word view used by the row tables and merges; it needs parts built from 4-byte fields.
int32_t* Words(void* part) { return static_cast<int32_t*>(part); }
const int32_t* Words(const void* part) { return static_cast<const int32_t*>(part); }

// Takes a zero-based map and adds the 1 itself: map 0 gives "EnvMap1". Passing an already 1-based
// number would address the next map.
CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

KXMaterialNameAttr Defaults() {
  KXMaterialNameAttr r;
  kxInitMaterialNameAttr(&r);
  return r;
}

// Returns narrow text; callers widen it with FromAnsiText before writing it to a parameter.
std::string Encoded(const KXMaterialNameAttr& record) {
  std::string text;
  kxmat::EncodeInto(text, kxEncodeMaterialNameAttr, &record);
  return text;
}

// A texture part's float words compare as floats.
bool IsFloatWord(int word) { return word == T(minLOD) || word == T(maxLOD) || word == T(lodBias); }

}  // namespace

// Editor maps are not tied to slots of the record, so each starts from the same default, that of
// texture[0].
XSI_MaterialAttribute_QV::XSI_MaterialAttribute_QV() : XSI_MaterialAttributeOf(kMaps) {
  kxInitMaterialNameAttr(&record);
  for (KXMaterialNameAttrTexture& map : maps) map = record.texture[0];
}

// m_holder refers to the m_attr inside this object and shares its lifetime. m_attr holds the
// editor's values, m_name the record that is encoded into a name; each has its own defaults to
// start from.
CKXMaterialQV::CKXMaterialQV() {
  m_holder = &m_attr;
  m_propertyName = L"KXMaterialQV";
  kxInitMaterialNameAttr(&m_name);
}

// Map text and map rows share the same 1-based number here. Putting the values to the property
// comes last because it needs the parameters to exist.
void CKXMaterialQV::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionQV);
  kxmat::DefineRows(*this, property, kMaterialRows, static_cast<int>(std::size(kMaterialRows)), 0);
  for (int n = 1; n <= kMaps; ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, kMapRows, static_cast<int>(std::size(kMapRows)), n);
  }
  kxmat::PutToPropertyAgain(*this, property);
}

void CKXMaterialQV::PutNameAttribute(CustomProperty property) {
  CString text;
  FromAnsiText(Encoded(m_attr.record).c_str(), text);
  WriteParameter(property, L"MaterialNameAttribute", CValue(text));
}

// Whatever its number, a map is encoded through slot texture[0] of a default record, since there
// can be more editor maps than slots. Map 11 is thus written as "MaterialNameAttribute12" with its
// values in the first slot.
void CKXMaterialQV::PutMapNameAttribute(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  KXMaterialNameAttr record = Defaults();
  record.texture[0] = m_attr.maps[map];
  CString text;
  FromAnsiText(Encoded(record).c_str(), text);
  WriteParameter(property, Numbered(L"MaterialNameAttribute", map), CValue(text));
}

void CKXMaterialQV::PutAllNameAttributes(CustomProperty property) {
  PutNameAttribute(property);
  for (int i = 0; i < kMaps; ++i) PutMapNameAttribute(property, i);
}

// Starting from defaults makes an empty text a reset. The whole record is replaced, but the editor
// maps are kept apart from it and do not change.
void CKXMaterialQV::OnNameAttributeChanged(Parameter parameter) {
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodeMaterialNameAttr(&record, text.c_str());
  m_attr.record = record;
  PutRecordParameters(CustomProperty(parameter.GetParent()));
}

// Reads slot texture[0] back, matching PutMapNameAttribute. Settings the text has for other slots,
// or for the material, are dropped.
void CKXMaterialQV::OnMapNameAttributeChanged(Parameter parameter, int map) {
  if (map < 0 || map >= kMaps) return;
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodeMaterialNameAttr(&record, text.c_str());
  m_attr.maps[map] = record.texture[0];
  PutMapParameters(CustomProperty(parameter.GetParent()), map);
}

// The pointer starts at the material part because the M indexes count from there.
void CKXMaterialQV::PutRecordParameters(CustomProperty property) {
  kxmat::WriteRows(*this, property, kMaterialRows, static_cast<int>(std::size(kMaterialRows)), 0,
                   Words(&m_attr.record.material));
}

// The environment flags and the two kind selectors are converted by hand, and the remaining fields
// go through the row table.
void CKXMaterialQV::PutMapParameters(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  const KXMaterialNameAttrTexture& m = m_attr.maps[map];
  // Two flags become a switch and a type. envMap 1 with envMapDualParaboloid 0 writes 1 and 0;
  // envMap 0 with envMapDualParaboloid 1 writes 1 and 6. The conditional applies to the whole
  // "or", not just to its right-hand side.
  WriteParameterLong(property, Numbered(L"EnvironmentMap", map), m.envMap || m.envMapDualParaboloid ? 1 : 0);
  WriteParameterLong(property, Numbered(L"EnvMapType", map), m.envMapDualParaboloid ? 6 : 0);
  kxmat::WriteRows(*this, property, kMapRows, static_cast<int>(std::size(kMapRows)), map + 1, Words(&m));
  // Zero means no choice to ReadFromProperty, which then leaves textureKind alone. Writing it here
  // keeps an earlier choice from being applied again on the next read.
  WriteParameterLong(property, Numbered(L"EnvMap", map), 0);
  WriteParameterLong(property, Numbered(L"UserMap", map), 0);
}

// Enables parameters from the state in m_attr, so that state must be up to date before the call.
void CKXMaterialQV::UpdateParameterStates(CustomProperty property) {
  const KXMaterialNameAttrMaterial& m = m_attr.record.material;
  SetParameterEnabled(property, L"UserData", m.callBack != 0);
  const bool blend = m.blendFlag != 0;
  for (const wchar_t* name : {L"BlendOp", L"SrcFactorRGB", L"DstFactorRGB", L"BlendSeparate"})
    SetParameterEnabled(property, name, blend);
  // The alpha factors matter just when blending is on and also set separately from the colour
  // factors, so both flags are required.
  SetParameterEnabled(property, L"SrcFactorA", blend && m.blendFuncSeparate != 0);
  SetParameterEnabled(property, L"DstFactorA", blend && m.blendFuncSeparate != 0);
  SetParameterEnabled(property, L"BlendColorR", blend);
  // Either flag means that an environment map is on, the same rule PutMapParameters uses for
  // "EnvironmentMap".
  for (int i = 0; i < kMaps; ++i)
    SetParameterEnabled(property, Numbered(L"EnvMapType", i),
                        m_attr.maps[i].envMap != 0 || m_attr.maps[i].envMapDualParaboloid != 0);
  SetParameterEnabled(property, L"ManualAlphaRef", m.alphaTest != 0);
  SetParameterEnabled(property, L"AlphaFunc", m.alphaTest != 0);
  SetParameterEnabled(property, L"AlphaRef", m.alphaTest != 0 && m.manualSetting != 0);
  SetParameterEnabled(property, L"LogicOp", m.blendLogicFlag != 0);
  SetParameterEnabled(property, L"DepthFunc", m.zBufferComp != 0);
}

// The temporary keeps the read away from this object's maps; the record part alone is then copied
// over.
void CKXMaterialQV::CopyRecordFromProperty(CustomProperty property) {
  CKXMaterialQV temporary;
  temporary.ReadFromProperty(property);
  m_attr.CopyRecord(&temporary.m_attr.record, sizeof temporary.m_attr.record);
}

// The range check comes first, so a wrong index costs no read. The map is taken from an object
// that began with defaults, so nothing of the map's former state is mixed in.
void CKXMaterialQV::CopyMapFromProperty(CustomProperty property, int map) {
  if (map < 0 || map >= kMaps) return;
  CKXMaterialQV temporary;
  temporary.ReadFromProperty(property);
  m_attr.maps[map] = temporary.m_attr.maps[map];
}

// The decoded values go to m_name and the decoder's result is passed on. The editor's m_attr is
// not updated.
int CKXMaterialQV::DecodeFromName(const char* name) { return kxDecodeMaterialNameAttr(&m_name, name); }

// Reads into the current state instead of resetting it first, so a value that the property does
// not supply stays as it was.
void CKXMaterialQV::ReadFromProperty(CustomProperty property) {
  kxmat::ReadRows(*this, property, kMaterialRows, static_cast<int>(std::size(kMaterialRows)), 0,
                  Words(&m_attr.record.material));
  for (int i = 0; i < kMaps; ++i) {
    KXMaterialNameAttrTexture& m = m_attr.maps[i];
    CValue v;
    // If the switch cannot be read, both environment flags keep their values.
    if (kxmat::ReadValue(*this, property, Numbered(L"EnvironmentMap", i), v)) {
      if (static_cast<bool>(v)) {
        CValue type;
        const bool hasType = kxmat::ReadValue(*this, property, Numbered(L"EnvMapType", i), type);
        // Type 6 selects the dual paraboloid flag. Another type, or one that cannot be read,
        // counts as a plain environment map.
        if (hasType && static_cast<int>(type) == 6) m.envMapDualParaboloid = 1;
        else m.envMap = 1;
      } else {
        // Both flags are cleared because either one alone would make the map count as switched on.
        m.envMap = m.envMapDualParaboloid = 0;
      }
    }
    kxmat::ReadRows(*this, property, kMapRows, static_cast<int>(std::size(kMapRows)), i + 1, Words(&m));
    // The order decides the winner: "UserMap" is read last, so with "EnvMap" at 2 and "UserMap" at
    // 3 textureKind ends as 3. A zero in either leaves textureKind unchanged.
    for (const wchar_t* kind : {L"EnvMap", L"UserMap"})
      if (kxmat::ReadValue(*this, property, Numbered(kind, i), v) && static_cast<int>(v) != 0)
        m.textureKind = static_cast<int>(v);
  }
}

// Without the property on the material, the present values are kept and the caller is not told.
void CKXMaterialQV::ReadFromMaterial(Material material) {
  CustomProperty property;
  if (FindPropertyOnMaterial(material, property)) ReadFromProperty(property);
}

// Encodes m_name as it stands; neither the property nor settings already in the name are merged in
// here, so m_name must be complete before the call. The returned value is the encoder's own and is
// not affected by the check that follows.
int CKXMaterialQV::EncodeToName(std::string& name, const CString& material) {
  const int n = kxmat::EncodeInto(name, kxEncodeMaterialNameAttr, &m_name);
  // The material's full text is needed just for the warning, so an empty one skips the round trip.
  // Otherwise the name is decoded again and compared with m_name to find values it did not carry.
  if (!material.IsEmpty()) {
    KXMaterialNameAttr carried;
    kxDecodeMaterialNameAttr(&carried, name.c_str());
    std::vector<kxmat::LostWords> parts;
    parts.push_back({Words(&m_name.material), Words(&carried.material), 32, kMaterialRows,
                     static_cast<int>(std::size(kMaterialRows)), 0});
    // Runs over the record's slots, not the 12 editor maps, because m_name is what was encoded.
    for (int t = 0; t < KX_MATERIAL_NAME_ATTR_TEXTURES; ++t)
      parts.push_back({Words(&m_name.texture[t]), Words(&carried.texture[t]), 18, kMapRows,
                       static_cast<int>(std::size(kMapRows)), t + 1});
    kxmat::WarnLostValues(material, L"Torveline", parts.data(), static_cast<int>(parts.size()));
  }
  return n;
}

// Compares m_name byte by byte with a default record and ignores m_attr. Floats are compared by
// their bits, so -0.0 where the default is 0.0 already counts as a change.
bool CKXMaterialQV::IsDefault() const {
  const KXMaterialNameAttr defaults = Defaults();
  return std::memcmp(&m_name, &defaults, sizeof defaults) == 0;
}

// Gives access to the editor's copy of a map in m_attr, with indexes 0 to 11. Changes made through
// it reach a name only after they are carried over to m_name.
KXMaterialNameAttrTexture* CKXMaterialQV::GetEditorMap(int index) {
  return index >= 0 && index < kMaps ? &m_attr.maps[index] : nullptr;
}

// Addresses a slot of m_name, the record to be encoded, and so has a different limit from
// GetEditorMap. Null is returned outside it.
KXMaterialNameAttrTexture* CKXMaterialQV::GetMapRecord(int index) {
  return index >= 0 && index < KX_MATERIAL_NAME_ATTR_TEXTURES ? &m_name.texture[index] : nullptr;
}

// Overwrites the whole slot, defaults included, unlike MergeMapRecordQV. A null source or a wrong
// index is ignored.
void CKXMaterialQV::SetMapRecord(const KXMaterialNameAttrTexture* source, int index) {
  if (source && index >= 0 && index < KX_MATERIAL_NAME_ATTR_TEXTURES) m_name.texture[index] = *source;
}

// Carries this object's editor record into the other object's name record. Just the material part
// is merged; textures are not touched.
void CKXMaterialQV::MergeRecordInto(CKXMaterialQV& other) { MergeMaterialPartQV(&m_attr.record, &other.m_name); }

// Copies the words in which source differs from the defaults. With a default of 0, source 5
// replaces the destination, but source 0 leaves a destination of 1 in place, so a merge cannot set
// a value back to its default.
void MergeMaterialPartQV(const KXMaterialNameAttr* source, KXMaterialNameAttr* destination) {
  if (!source || !destination) return;
  const KXMaterialNameAttr defaults = Defaults();
  const int32_t* from = Words(&source->material);
  const int32_t* base = Words(&defaults.material);
  int32_t* to = Words(&destination->material);
  for (int i = 0; i < 32; ++i)
    if (from[i] != base[i]) to[i] = from[i];
}

// Applies the same rule to one map. The defaults come from texture[0] whichever slot the pointers
// refer to.
void MergeMapRecordQV(const KXMaterialNameAttrTexture* source, KXMaterialNameAttrTexture* destination) {
  if (!source || !destination) return;
  const KXMaterialNameAttr defaults = Defaults();
  const int32_t* from = Words(source);
  const int32_t* base = Words(&defaults.texture[0]);
  int32_t* to = Words(destination);
  for (int i = 0; i < 18; ++i) {
    // Float words are compared by value: -0.0 against a default of 0.0 is no difference, while a
    // NaN always is one. The raw word is copied, so the bits arrive unchanged.
    const bool differs = IsFloatWord(i) ? std::bit_cast<float>(from[i]) != std::bit_cast<float>(base[i])
                                        : from[i] != base[i];
    if (differs) to[i] = from[i];
  }
}

// The tag is removed in place from a copy. Assigning from c_str() then ends the name at the
// terminator; taking the buffer itself would keep its old length and the leftover characters
// behind the shortened text.
void RemoveMaterialNameTagQV(std::string& name) {
  std::string buffer = name;
  kxRemoveNameTag(buffer.data(), "__Kq", "__");
  name.assign(buffer.c_str());
}
