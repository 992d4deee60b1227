// Xbox material attributes: the "KXMaterialXB" property (material
// parameters with the blend's constant colour, and four maps) over the
// "__Kx" record.
#include <bit>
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

// Editor maps and record textures have the same count here, so one index serves both.
constexpr int kMaps = KX_XBOX_NAME_ATTR_TEXTURES;
constexpr int kMapWords = sizeof(KXXboxTexAttr) / sizeof(int32_t);

// M counts words from the start of the material part and T from the start of one texture, so each
// table needs a pointer to its own part.
#define M(field) static_cast<int>(offsetof(KXXboxMaterialAttr, field) / sizeof(int32_t))
#define T(field) static_cast<int>(offsetof(KXXboxTexAttr, field) / sizeof(int32_t))

// ConstColor keeps alpha in the top byte: red 0x11, green 0x22, blue 0x33 and alpha 0x44 make
// 0x44112233. The rows are still listed red first, and the red row carries the label.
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
const Gate kMaterialGates[] = {{M(blendEnable), M(blendOp), 4}, {M(alphaRefGiven), M(alphaRef), 1}};
// While filterSet is off, the two words from magFilter on are not carried. A gate covers a run of
// neighbouring words, so fields inserted there would change what it covers.
const Gate kMapGates[] = {{T(filterSet), T(magFilter), 2}};

// Expects a zero-based map and adds the 1: map 3 gives "MagFilter4".
CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

// Merges one map and then decides mipmapBias by float comparison, so that -0.0 against a default
// of 0.0 does not pass for a change. A null pointer on either side leaves the destination alone.
void MergeXboxTexturePart(const KXXboxTexAttr* source, KXXboxTexAttr* destination, const KXXboxTexAttr& defaults) {
  if (!source || !destination) return;
  const float bias = std::bit_cast<float>(source->mipmapBias);
  // The old bias has to be saved ahead of the word merge, which may replace it on a mere
  // difference in bits.
  const int32_t kept = destination->mipmapBias;
  kxmat::MergeWords(kxmat::WordsOf(source), kxmat::WordsOf(destination), kxmat::WordsOf(&defaults), kMapWords);
  destination->mipmapBias = bias != std::bit_cast<float>(defaults.mipmapBias) ? source->mipmapBias : kept;
}

}  // namespace

// Lays the source's settings over the destination, material part first and then map by map,
// because the maps hold a float that needs its own comparison. Nothing happens if either record is
// null.
void MergeXboxNameRecord(const KXXboxMaterialNameAttr* source, KXXboxMaterialNameAttr* destination) {
  if (!source || !destination) return;
  const KXXboxMaterialNameAttr defaults = kxmat::DefaultsOf(kxInitXboxMaterialNameAttr);
  kxmat::MergeWords(kxmat::WordsOf(&source->material), kxmat::WordsOf(&destination->material), kxmat::WordsOf(&defaults.material),
                    static_cast<int>(sizeof defaults.material / sizeof(int32_t)));
  for (int i = 0; i < kMaps; ++i)
    MergeXboxTexturePart(&source->texture[i], &destination->texture[i], defaults.texture[i]);
}

// Supplies the shared CKXMaterialMapped template with this platform's names, codec functions,
// tables and gates. The specialization must stand before the explicit instantiation below, which
// uses it.
template <>
struct kxmat::Target<CKXMaterialXB> {
  static constexpr const wchar_t* property = L"KXMaterialXB";
  static constexpr const wchar_t* title = L"Xbox";
  // A function, not a constant like its neighbours, because the version text is a string object
  // that is looked up at run time.
  static const XSI::CString& Version() { return g_KXEditorVersionXB; }
  static constexpr auto init = kxInitXboxMaterialNameAttr;
  static constexpr auto decode = kxDecodeXboxMaterialNameAttr;
  static constexpr auto encode = kxEncodeXboxMaterialNameAttr;
  // The platform's own merge is plugged in so that the float comparison for mipmapBias is kept.
  static constexpr auto merge = MergeXboxNameRecord;
  static constexpr const Param* materialRows = kMaterialRows;
  static constexpr int materialRowCount = kMaterialRowCount;
  static constexpr const Param* mapRows = kMapRows;
  static constexpr int mapRowCount = kMapRowCount;
  static constexpr const Gate* materialGates = kMaterialGates;
  static constexpr int materialGateCount = static_cast<int>(std::size(kMaterialGates));
  static constexpr const Gate* mapGates = kMapGates;
  static constexpr int mapGateCount = static_cast<int>(std::size(kMapGates));
  // Intentionally does nothing: no words are adjusted for this platform beyond those the gates
  // cover.
  static void Unused(KXXboxMaterialNameAttr&, const KXXboxMaterialNameAttr&) {}
};

// Generates the template's members here, where the tables with internal linkage are visible. Code
// elsewhere can then link to them without seeing the tables.
template class CKXMaterialMapped<CKXMaterialXB, KXXboxMaterialNameAttr, KXXboxTexAttr, XSI_MaterialAttribute_XB>;

// Each map copies the default of the slot with its own number, after record has been initialised.
XSI_MaterialAttribute_XB::XSI_MaterialAttribute_XB() : XSI_MaterialAttributeOf(kMaps) {
  kxInitXboxMaterialNameAttr(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialXB::CKXMaterialXB() = default;

// Derives the enabled state from m_attr, which must already hold the current values. The
// parameters' values are not changed.
void CKXMaterialXB::UpdateParameterStates(CustomProperty property) {
  const KXXboxMaterialAttr& m = m_attr.record.material;
  // The constant colour's first channel carries the row's label.
  for (const wchar_t* name : {L"Operate", L"SrcFactor", L"DstFactor", L"Logic", L"ConstColorR"})
    SetParameterEnabled(property, name, m.blendEnable != 0);
  SetParameterEnabled(property, L"UserData", m.callback != 0);
  SetParameterEnabled(property, L"ManualAlphaRefData", m.alphaTest != 0);
  // Both the comparison mode and the reference value need the manual reference as well as alpha
  // testing. With alpha testing on and the manual reference off, just the manual switch itself is
  // enabled.
  SetParameterEnabled(property, L"AlphaTestMode", m.alphaRefGiven != 0 && m.alphaTest != 0);
  SetParameterEnabled(property, L"CompareData", m.alphaRefGiven != 0 && m.alphaTest != 0);
  // Depth writing and the depth function both depend on the depth test.
  SetParameterEnabled(property, L"ZBufferUpdate", m.depthTest != 0);
  SetParameterEnabled(property, L"ZTestMode", m.depthTest != 0);
  // The filters follow each map's own filterSet flag, the one that also gates their words in
  // kMapGates.
  for (int i = 0; i < kMaps; ++i) {
    SetParameterEnabled(property, Numbered(L"MagFilter", i), m_attr.maps[i].filterSet != 0);
    SetParameterEnabled(property, Numbered(L"MinFilter", i), m_attr.maps[i].filterSet != 0);
  }
}
