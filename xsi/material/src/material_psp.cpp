// PSP material attributes: the "KXMaterialPSP" property (material
// parameters, two layers of raster state and two texture maps) over the
// "__Ku" record. Maps are numbered across both kinds: layers first.
#include <algorithm>
#include <bit>
#include <cstring>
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

// With two layers and two textures, map numbers 0 and 1 are the layers and 2 and 3 are the
// textures.
constexpr int kLayers = KX_PSP_NAME_ATTR_PASSES;
constexpr int kTextures = KX_PSP_NAME_ATTR_TEXTURES;
// The material fields are those ahead of the layer array, so that array's offset in words is their
// count. A material field placed behind the arrays would be left out of both the merge and the
// lost-value check.
constexpr int kMaterialWords = static_cast<int>(offsetof(KXPspMaterialNameAttr, layer) / sizeof(int32_t));
constexpr int kLayerWords = sizeof(KXPspLayerAttr) / sizeof(int32_t);
constexpr int kTextureWords = sizeof(KXPspTexAttr) / sizeof(int32_t);

// These turn a field into its index in an int32_t view of its struct: a byte offset of 12 becomes
// word 3. M counts from the start of the whole record, L and T from the start of one layer or
// texture, so a table must be paired with a pointer to the matching part.
#define M(field) static_cast<int>(offsetof(KXPspMaterialNameAttr, field) / sizeof(int32_t))
#define L(field) static_cast<int>(offsetof(KXPspLayerAttr, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXPspTexAttr, field) / sizeof(int32_t))

// The same rows define, write and read the parameters and are handed to the lost-value warning, so
// a change here reaches those steps together. SortKey lives in the specularValue word.
const Param kMaterialRows[] = {
    Plain(L"DoubleSide", siInt4, Field::DoubleSide, M(doubleSide)),
    Plain(L"IgnoreLight", siBool, Field::Bool, M(noLighting)),
    Plain(L"DisableFogging", siBool, Field::Bool, M(noFog)),
    Plain(L"AlphaMode", siInt4, Field::Int, M(transparency)),
    Plain(L"SpecularType", siInt4, Field::Int, M(specular)),
    Ranged(L"SortKey", siUInt4, Field::Int, M(specularValue), 100, 0, 2147483647, 0, 65535),
    Plain(L"CallBack", siBool, Field::Bool, M(callback)),
    Ranged(L"UserData", siUInt4, Field::UInt, M(userData), 0, 0, 4294967295.0, 0, 65535),
};

// Layer rows after "MaterialNameAttribute<n>".
const Param kLayerRows[] = {
    Plain(L"AlphaTest", siBool, Field::Bool, L(alphaTest), kOwn),
    Plain(L"AlphaTestFunc", siInt4, Field::Int, L(alphaTestFunc)),
    Plain(L"ManualAlphaTestRef", siBool, Field::Bool, L(alphaRefGiven), kOwn),
    Ranged(L"AlphaTestRef", siInt4, Field::UInt, L(alphaRef), 0, 0, 255, 0, 255),
    Ranged(L"AlphaTestMask", siInt4, Field::UInt, L(alphaMask), 0, 0, 255, 0, 255),
    Plain(L"DepthTest", siBool, Field::Bool, L(depthTest), kOwn),
    Plain(L"DepthTestFunc", siInt4, Field::Int, L(depthTestFunc)),
    Plain(L"DepthTestMask", siBool, Field::Bool, L(depthMask), kOwn),
    Plain(L"Blend", siBool, Field::Bool, L(blend), kOwn),
    Plain(L"BlendOp", siInt4, Field::Int, L(blendOp)),
    Plain(L"BlendParamA", siInt4, Field::Int, L(blendSrcFactor)),
    Channel(L"BlendColorAR", L(fixA), 16, L"BlendColorA"),
    Channel(L"BlendColorAG", L(fixA), 8),
    Channel(L"BlendColorAB", L(fixA), 0),
    Plain(L"BlendParamB", siInt4, Field::Int, L(blendDstFactor)),
    Channel(L"BlendColorBR", L(fixB), 16, L"BlendColorB"),
    Channel(L"BlendColorBG", L(fixB), 8),
    Channel(L"BlendColorBB", L(fixB), 0),
    Plain(L"Logic", siBool, Field::Bool, L(logicOpEnable), kOwn),
    Plain(L"LogicOp", siInt4, Field::Int, L(logicOp)),
    Channel(L"PixelMaskR", L(pixelMask), 24, L"PixelMask"),
    Channel(L"PixelMaskG", L(pixelMask), 16),
    Channel(L"PixelMaskB", L(pixelMask), 8),
    Channel(L"PixelMaskA", L(pixelMask), 0),
};

// Texture rows after "MaterialNameAttribute<layers + m>".
const Param kTextureRows[] = {
    Plain(L"WrapType_U", siInt4, Field::Int, T(wrapU)),
    Plain(L"WrapType_V", siInt4, Field::Int, T(wrapV)),
    Plain(L"TexFunc", siInt4, Field::Int, T(texFunc)),
    Channel(L"TexEnvColorR", T(envColor), 24, L"TexEnvColor"),
    Channel(L"TexEnvColorG", T(envColor), 16),
    Channel(L"TexEnvColorB", T(envColor), 8),
    Channel(L"TexEnvColorA", T(envColor), 0),
    Plain(L"LodType", siInt4, Field::Int, T(lodMode)),
    Plain(L"Slope", siFloat, Field::Float, T(lodSlope)),
    Plain(L"LodOffset", siFloat, Field::Float, T(lodBias)),
    Ranged(L"MaxLevel", siInt4, Field::UInt, T(mipmapLevel), 0, 0, 7, 0, 7),
    Plain(L"SeparateSpecular", siBool, Field::Bool, T(separateLight), kOwn),
    Plain(L"ColorDouble", siBool, Field::Bool, T(colorDouble), kOwn),
    Plain(L"ColorComponent", siInt4, Field::Int, T(colorComponent)),
    Plain(L"EnvironmentMap", siBool, Field::Bool, T(envMap), kOwn),
};

constexpr int kMaterialRowCount = static_cast<int>(std::size(kMaterialRows));
constexpr int kLayerRowCount = static_cast<int>(std::size(kLayerRows));
constexpr int kTextureRowCount = static_cast<int>(std::size(kTextureRows));

// Words a switched-off code does not carry ("Blf" drops the blend words).
const kxmat::Gate kLayerGates[] = {
    {L(alphaRefGiven), L(alphaRef), 1}, {L(blend), L(blendOp), 3}, {L(logicOpEnable), L(logicOp), 1}};

// Views a record part as 32-bit words so that rows, gates and merges can address fields by index.
// This holds as long as the part is made of 4-byte fields.
int32_t* Words(void* part) { return static_cast<int32_t*>(part); }
const int32_t* Words(const void* part) { return static_cast<const int32_t*>(part); }

// The number is appended as given, so callers pass the 1-based suffix: index 0 goes in as 1 and
// gives "Slope1".
CString Numbered(const wchar_t* name, int number) { return CString(name) + std::to_wstring(number).c_str(); }

// A fresh default record is the base for decoding, for texts that describe one map, and for
// telling changed words from untouched ones in a merge.
KXPspMaterialNameAttr Defaults() {
  KXPspMaterialNameAttr r;
  kxInitPspMaterialNameAttr(&r);
  return r;
}

// Encodes into an empty narrow string first, so the result holds this record's text alone, then
// widens it for the parameter.
CString Encoded(const KXPspMaterialNameAttr& record) {
  std::string text;
  kxmat::EncodeInto(text, kxEncodePspMaterialNameAttr, &record);
  CString wide;
  CKXMaterialBase::FromAnsiText(text.c_str(), wide);
  return wide;
}

// Layer numbers index layers directly. Texture numbers need kLayers taken off first: with two
// layers, map 3 is maps[1].
bool IsLayer(int map) { return map >= 0 && map < kLayers; }
bool IsTexture(int map) { return map >= kLayers && map < kLayers + kTextures; }

// Merges the words, then settles the two float fields again by float comparison. Where the default
// is 0.0, a source of -0.0 differs in its bits but is equal as a float, so it does not count as a
// change and the destination keeps its value.
void MergeTexturePart(const KXPspTexAttr& source, KXPspTexAttr& destination, const KXPspTexAttr& defaults) {
  // Taken before the word merge, which can already have overwritten the float words that may have
  // to be restored.
  const KXPspTexAttr kept = destination;
  kxmat::MergeWords(Words(&source), Words(&destination), Words(&defaults), kTextureWords);
  // Both fields are stored as int32_t holding float bits, hence the bit_cast for the comparison.
  // The raw word is what gets copied, so no precision is lost.
  for (int32_t KXPspTexAttr::*word : {&KXPspTexAttr::lodSlope, &KXPspTexAttr::lodBias})
    destination.*word = std::bit_cast<float>(source.*word) != std::bit_cast<float>(defaults.*word) ? source.*word
                                                                                                  : kept.*word;
}

}  // namespace

// Lays source over destination, with the defaults deciding what counts as set. The material words,
// layers and textures are merged separately because the textures need the float handling. With
// either pointer null the destination is left as it is.
void MergePspNameRecord(const KXPspMaterialNameAttr* source, KXPspMaterialNameAttr* destination) {
  if (!source || !destination) return;
  const KXPspMaterialNameAttr defaults = Defaults();
  kxmat::MergeWords(Words(source), Words(destination), Words(&defaults), kMaterialWords);
  // One index walks layers and textures together, which relies on their counts being equal. If
  // kTextures grew past kLayers, the extra textures would need a loop of their own.
  for (int i = 0; i < kLayers; ++i) {
    kxmat::MergeWords(Words(&source->layer[i]), Words(&destination->layer[i]), Words(&defaults.layer[i]),
                      kLayerWords);
    MergeTexturePart(source->texture[i], destination->texture[i], defaults.texture[i]);
  }
}

// The base class is given the texture count alone; layers are counted separately through
// layerCount. Layers and maps start as copies of the default record's parts and are then edited on
// their own, apart from the parts inside record.
XSI_MaterialAttribute_PSP::XSI_MaterialAttribute_PSP() : XSI_MaterialAttributeOf(kTextures) {
  kxInitPspMaterialNameAttr(&record);
  for (int i = 0; i < kLayers; ++i) layers[i] = record.layer[i];
  for (int i = 0; i < kTextures; ++i) maps[i] = record.texture[i];
}

// The copy is capped at the size of the layer array. A shorter source overwrites just the leading
// bytes and leaves the rest, and a null source changes nothing.
void XSI_MaterialAttribute_PSP::CopyLayers(const void* source, size_t bytes) {
  if (source) std::memcpy(layers, source, std::min(bytes, sizeof layers));
}

// m_holder points at this object's own m_attr, so it is valid no longer than the object itself.
// m_name gets defaults here so that it has defined contents before a name is decoded or a property
// is loaded.
CKXMaterialPSP::CKXMaterialPSP() {
  m_holder = &m_attr;
  m_propertyName = L"KXMaterialPSP";
  kxInitPspMaterialNameAttr(&m_name);
}

// Layers count as maps here, which makes the result the upper bound for the map numbers that
// PutMapNameAttribute accepts.
int32_t CKXMaterialPSP::GetMapCount() { return m_attr.layerCount + m_attr.GetMapCount(); }

// Material rows are defined with number 0 and keep their bare names, as in "UserData". The values
// are put to the property last, once the parameters they go to have been defined.
void CKXMaterialPSP::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionPSP);
  kxmat::DefineRows(*this, property, kMaterialRows, kMaterialRowCount, 0);
  for (int n = 1; n <= kLayers; ++n) {
    kxmat::DefineMapText(*this, property, n);
    kxmat::DefineRows(*this, property, kLayerRows, kLayerRowCount, n);
  }
  // The map text continues the numbering after the layers, but the row suffix starts again at 1:
  // with two layers, the first texture has map text 3 and rows such as "TexFunc1". This works
  // because the layer and texture tables share no parameter name.
  for (int m = 1; m <= kTextures; ++m) {
    kxmat::DefineMapText(*this, property, kLayers + m);
    kxmat::DefineRows(*this, property, kTextureRows, kTextureRowCount, m);
  }
  kxmat::PutToPropertyAgain(*this, property);
}

// Encodes m_attr.record as it stands. Edits held in layers and maps do not show in this text; they
// go out through PutMapNameAttribute.
void CKXMaterialPSP::PutNameAttribute(CustomProperty property) {
  WriteParameter(property, L"MaterialNameAttribute", CValue(Encoded(m_attr.record)));
}

// Puts one part into an otherwise default record, so the text describes that map alone. Map 2 goes
// into texture[0] and is written as "MaterialNameAttribute3". A number outside both ranges writes
// nothing.
void CKXMaterialPSP::PutMapNameAttribute(CustomProperty property, int map) {
  KXPspMaterialNameAttr record = Defaults();
  if (IsLayer(map)) record.layer[map] = m_attr.layers[map];
  else if (IsTexture(map)) record.texture[map - kLayers] = m_attr.maps[map - kLayers];
  else return;
  WriteParameter(property, Numbered(L"MaterialNameAttribute", map + 1), CValue(Encoded(record)));
}

void CKXMaterialPSP::PutAllNameAttributes(CustomProperty property) {
  PutNameAttribute(property);
  for (int i = 0; i < GetMapCount(); ++i) PutMapNameAttribute(property, i);
}

// Decodes into a default record and then replaces the stored one, so an emptied text resets the
// material parameters. The separate layers and maps keep their values.
void CKXMaterialPSP::OnNameAttributeChanged(Parameter parameter) {
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXPspMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodePspMaterialNameAttr(&record, text.c_str());
  m_attr.record = record;
  PutRecordParameters(CustomProperty(parameter.GetParent()));
}

// The reverse of PutMapNameAttribute: the part is taken from the slot with the map's own index,
// and whatever else the text sets is dropped. An empty text resets the map to its defaults.
void CKXMaterialPSP::OnMapNameAttributeChanged(Parameter parameter, int map) {
  if (!IsLayer(map) && !IsTexture(map)) return;
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  KXPspMaterialNameAttr record = Defaults();
  if (!text.empty()) kxDecodePspMaterialNameAttr(&record, text.c_str());
  if (IsLayer(map)) m_attr.layers[map] = record.layer[map];
  else m_attr.maps[map - kLayers] = record.texture[map - kLayers];
  PutMapParameters(CustomProperty(parameter.GetParent()), map);
}

void CKXMaterialPSP::PutRecordParameters(CustomProperty property) {
  kxmat::WriteRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record));
}

// The suffix differs by kind: layer 1 writes to names ending in 2, while map 2, the first texture,
// writes to names ending in 1. Other numbers are ignored.
void CKXMaterialPSP::PutMapParameters(CustomProperty property, int map) {
  if (IsLayer(map))
    kxmat::WriteRows(*this, property, kLayerRows, kLayerRowCount, map + 1, Words(&m_attr.layers[map]));
  else if (IsTexture(map))
    kxmat::WriteRows(*this, property, kTextureRows, kTextureRowCount, map - kLayers + 1,
                     Words(&m_attr.maps[map - kLayers]));
}

// Works from m_attr and not from the property, so the values must have been read or decoded into
// m_attr beforehand. It changes which parameters are enabled and leaves their values alone.
void CKXMaterialPSP::UpdateParameterStates(CustomProperty property) {
  SetParameterEnabled(property, L"UserData", m_attr.record.callback != 0);
  for (int i = 0; i < kLayers; ++i) {
    const KXPspLayerAttr& l = m_attr.layers[i];
    const auto name = [i](const wchar_t* base) { return Numbered(base, i + 1); };
    SetParameterEnabled(property, name(L"ManualAlphaTestRef"), l.alphaTest != 0);
    SetParameterEnabled(property, name(L"AlphaTestFunc"), l.alphaTest != 0);
    // The reference value depends on two switches: alpha testing itself and the manual reference.
    SetParameterEnabled(property, name(L"AlphaTestRef"), l.alphaTest != 0 && l.alphaRefGiven != 0);
    SetParameterEnabled(property, name(L"DepthTestFunc"), l.depthTest != 0);
    SetParameterEnabled(property, name(L"LogicOp"), l.logicOpEnable != 0);
    for (const wchar_t* blend : {L"BlendOp", L"BlendParamA", L"BlendParamB"})
      SetParameterEnabled(property, name(blend), l.blend != 0);
  }
  for (int i = 0; i < kTextures; ++i) {
    const KXPspTexAttr& t = m_attr.maps[i];
    // The colour's first channel carries the row's label.
    SetParameterEnabled(property, Numbered(L"TexEnvColorR", i + 1), t.texFunc == 2);
    // The tests for 2 here and on texFunc match those in EncodeToName, which excuses the colour or
    // slope when its mode is another one. Change them together.
    SetParameterEnabled(property, Numbered(L"Slope", i + 1), t.lodMode == 2);
  }
}

// Reads through a temporary object so that this object's layers and maps stay untouched. The
// temporary starts from defaults, so a parameter the read does not set arrives as its default.
void CKXMaterialPSP::CopyRecordFromProperty(CustomProperty property) {
  CKXMaterialPSP temporary;
  temporary.ReadFromProperty(property);
  m_attr.CopyRecord(&temporary.m_attr.record, sizeof temporary.m_attr.record);
}

// The whole property is read into a temporary, but one map is taken from it; the record and the
// other maps keep their current state.
void CKXMaterialPSP::CopyMapFromProperty(CustomProperty property, int map) {
  if (!IsLayer(map) && !IsTexture(map)) return;
  CKXMaterialPSP temporary;
  temporary.ReadFromProperty(property);
  if (IsLayer(map)) m_attr.layers[map] = temporary.m_attr.layers[map];
  else m_attr.maps[map - kLayers] = temporary.m_attr.maps[map - kLayers];
}

// Fills m_name and leaves the editor values in m_attr alone. A later LoadNameRecord replaces what
// was decoded here.
int CKXMaterialPSP::DecodeFromName(const char* name) { return kxDecodePspMaterialNameAttr(&m_name, name); }

void CKXMaterialPSP::ReadFromProperty(CustomProperty property) {
  kxmat::ReadRows(*this, property, kMaterialRows, kMaterialRowCount, 0, Words(&m_attr.record));
  // Both limits are needed: layerCount says how many layers are in use, and kLayers keeps the
  // index inside the array. Layers past layerCount keep their earlier values.
  for (int i = 0; i < m_attr.layerCount && i < kLayers; ++i)
    kxmat::ReadRows(*this, property, kLayerRows, kLayerRowCount, i + 1, Words(&m_attr.layers[i]));
  for (int i = 0; i < kTextures; ++i)
    kxmat::ReadRows(*this, property, kTextureRows, kTextureRowCount, i + 1, Words(&m_attr.maps[i]));
}

// Joins the separately edited parts into one full record. The assignment of record must come
// first, since it also brings record's own layer and texture parts, which the loops then
// overwrite.
void CKXMaterialPSP::LoadNameRecord(CustomProperty property) {
  ReadFromProperty(property);
  m_name = m_attr.record;
  for (int i = 0; i < kLayers; ++i) m_name.layer[i] = m_attr.layers[i];
  for (int i = 0; i < kTextures; ++i) m_name.texture[i] = m_attr.maps[i];
}

// Combines the material's property with settings already in the name, writes the result back into
// the name, then decodes it again to find values the text could not carry. Without the property
// the name stays as it is.
void CKXMaterialPSP::EncodeToName(Material material, std::string& name) {
  CustomProperty property;
  if (!FindPropertyOnMaterial(material, property)) return;
  LoadNameRecord(property);
  KXPspMaterialNameAttr own;
  kxDecodePspMaterialNameAttr(&own, name.c_str());
  // The name is the source, so its settings win over the property. If the property has a slope of
  // 1.5 and the name a non-default 0.5, the result is 0.5; if the name's slope is the default, 1.5
  // stays.
  MergePspNameRecord(&own, &m_name);
  kxmat::EncodeInto(name, kxEncodePspMaterialNameAttr, &m_name);

  // carried is what the finished name gives back, wanted is what was meant to be stored. The steps
  // below adjust wanted so that values left out on purpose are not reported as lost.
  KXPspMaterialNameAttr carried, wanted = m_name;
  const KXPspMaterialNameAttr defaults = Defaults();
  kxDecodePspMaterialNameAttr(&carried, name.c_str());
  // With blend off, the three words from blendOp on are excused; the alpha reference and the logic
  // operation depend on their own switches in the same way.
  for (int i = 0; i < kLayers; ++i)
    kxmat::ClearGated(Words(&wanted.layer[i]), Words(&defaults.layer[i]), kLayerGates,
                      static_cast<int>(std::size(kLayerGates)));
  for (int i = 0; i < kTextures; ++i) {
    // The colour rides with "Bb", the slope with "Ls".
    KXPspTexAttr& t = wanted.texture[i];
    // Copying the carried value makes both sides equal, so the comparison has nothing to report
    // for this word.
    if (t.texFunc != 2) t.envColor = carried.texture[i].envColor;
    if (t.lodMode != 2) t.lodSlope = carried.texture[i].lodSlope;
  }
  // The entries point into wanted, carried and the static tables, so those records must outlive
  // the warning call. The final number is the same suffix the parameters use.
  std::vector<kxmat::LostWords> parts = {
      {Words(&wanted), Words(&carried), kMaterialWords, kMaterialRows, kMaterialRowCount, 0}};
  for (int i = 0; i < kLayers; ++i)
    parts.push_back({Words(&wanted.layer[i]), Words(&carried.layer[i]), kLayerWords, kLayerRows, kLayerRowCount, i + 1});
  for (int i = 0; i < kTextures; ++i)
    parts.push_back(
        {Words(&wanted.texture[i]), Words(&carried.texture[i]), kTextureWords, kTextureRows, kTextureRowCount, i + 1});
  kxmat::WarnLostValues(material.GetFullName(), L"PSP", parts.data(), static_cast<int>(parts.size()));
}

// Takes a texture index, not a map number: the first texture is 0 here although it is map 2. The
// pointer leads into m_attr, so writing through it changes the editor state directly. Out-of-range
// indexes give null.
KXPspTexAttr* CKXMaterialPSP::GetEditorMap(int index) {
  return index >= 0 && index < kTextures ? &m_attr.maps[index] : nullptr;
}

KXPspLayerAttr* CKXMaterialPSP::GetLayer(int index) {
  return index >= 0 && index < kLayers ? &m_attr.layers[index] : nullptr;
}
