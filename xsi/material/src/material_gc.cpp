// GameCube material attributes: the "KXMaterialGC" property (material
// parameters and four maps) over the "__Kg" record.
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

// Sizes the holder and bounds the loops over maps in this file, so it has to match the length of
// the record's texture array.
constexpr int kMaps = KX_GC_MATERIAL_NAME_ATTR_TEXTURES;

// Turns a field into its word index within the material part: a field at byte offset 12 becomes
// word 3. It holds for 32-bit fields on 4 byte boundaries; any other offset would be rounded down
// to the wrong word.
#define M(field) static_cast<int>(offsetof(KXGcMaterialNameAttrMaterial, field) / sizeof(int32_t))
// The same within one texture, counted from the start of that texture and not of the record. Keep
// includes above these one-letter macros, or they would rewrite matching calls in the headers.
#define T(field) static_cast<int>(offsetof(KXGcMaterialNameAttrTexture, field) / sizeof(int32_t))

// Each row ties a script name and value type to one word of the record. The numbers of a ranged
// row are default, minimum, maximum and the suggested range: SortKey starts at 100, accepts 0 to
// 2147483647 and suggests 0 to 65535. The UserData maximum is written as a floating-point number
// because it exceeds a signed 32-bit integer.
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

// Derived from the table, so adding or removing a row needs no second edit.
constexpr int kMaterialRowCount = static_cast<int>(std::size(kMaterialRows));
constexpr int kMapRowCount = static_cast<int>(std::size(kMapRows));

// Words a switched-off code does not carry.
const kxmat::Gate kMaterialGates[] = {{M(alphaRef0Set), M(alphaRef0), 1}};
// The first word is the switch and the second the value that depends on it: with paletteBankSet at
// 0, a bank left at 5 is not reported as lost by EncodeToName.
const kxmat::Gate kMapGates[] = {{T(paletteBankSet), T(paletteBank), 1}};

// The index counts from 0 and the script name from 1, so Numbered (L"PaletteBank", 2) gives
// "PaletteBank3".
CString Numbered(const wchar_t* name, int map) { return CString(name) + std::to_wstring(map + 1).c_str(); }

}  // namespace

// Serves as the target's merge step, where source is the record decoded from the existing name and
// destination the one about to be encoded. A null on either side leaves destination alone.
void MergeGcNameRecord(const KXGcMaterialNameAttr* source, KXGcMaterialNameAttr* destination) {
  if (!source || !destination) return;
  const KXGcMaterialNameAttr defaults = kxmat::DefaultsOf(kxInitGcMaterialNameAttr);
  // The whole record is handed over as one run of words, material and textures together, so it
  // must contain nothing but 32-bit fields.
  kxmat::MergeWords(kxmat::WordsOf(source), kxmat::WordsOf(destination), kxmat::WordsOf(&defaults),
                    sizeof defaults / sizeof(int32_t));
}

// This specialisation has to stand before the explicit instantiation below, whose member functions
// use it; the primary template is only declared.
template <>
struct kxmat::Target<CKXMaterialGC> {
  static constexpr const wchar_t* property = L"KXMaterialGC";
  static constexpr const wchar_t* title = L"GameCube";
  // A function instead of a constant, so the global text is looked up at the time of the call and
  // not while globals are still being initialised.
  static const XSI::CString& Version() { return g_KXEditorVersionGC; }
  static constexpr auto init = kxInitGcMaterialNameAttr;
  static constexpr auto decode = kxDecodeGcMaterialNameAttr;
  static constexpr auto encode = kxEncodeGcMaterialNameAttr;
  static constexpr auto merge = MergeGcNameRecord;
  static constexpr const Param* materialRows = kMaterialRows;
  static constexpr int materialRowCount = kMaterialRowCount;
  static constexpr const Param* mapRows = kMapRows;
  static constexpr int mapRowCount = kMapRowCount;
  static constexpr const Gate* materialGates = kMaterialGates;
  static constexpr int materialGateCount = static_cast<int>(std::size(kMaterialGates));
  static constexpr const Gate* mapGates = kMapGates;
  static constexpr int mapGateCount = static_cast<int>(std::size(kMapGates));
  // Empty because the two gate tables already cover the words this target leaves out.
  static void Unused(KXGcMaterialNameAttr&, const KXGcMaterialNameAttr&) {}
};

// Generates the member functions here, so other sources can link to them without seeing their
// definitions.
template class CKXMaterialMapped<CKXMaterialGC, KXGcMaterialNameAttr, KXGcMaterialNameAttrTexture,
                                 XSI_MaterialAttribute_GC>;

XSI_MaterialAttribute_GC::XSI_MaterialAttribute_GC() : XSI_MaterialAttributeOf(kMaps) {
  // The record must be initialised first, as the loop copies its default textures into the
  // separate map array; both then start out equal.
  kxInitGcMaterialNameAttr(&record);
  for (int i = 0; i < kMaps; ++i) maps[i] = record.texture[i];
}

CKXMaterialGC::CKXMaterialGC() = default;

// Decides from m_attr and not from the property, so m_attr has to hold the current values before
// the call. PutToProperty meets this by writing out those same values first.
void CKXMaterialGC::UpdateParameterStates(CustomProperty property) {
  const KXGcMaterialNameAttrMaterial& m = m_attr.record.material;
  SetParameterEnabled(property, L"UserData", m.callBack != 0);
  // One switch governs all five alpha comparison parameters: with alphaRef0Set at 0 they are
  // read-only.
  for (const wchar_t* name :
       {L"AlphaCompOperand", L"AlphaCompMode0", L"AlphaCompMode1", L"AlphaRefData0", L"AlphaRefData1"})
    SetParameterEnabled(property, name, m.alphaRef0Set != 0);
  // ZBufferComp itself is left out, since it is the switch and must stay editable to turn the
  // others on again.
  for (const wchar_t* name : {L"ZBufferUpdate", L"ZBufferCompMode", L"ZBufferCompLoc"})
    SetParameterEnabled(property, name, m.depthCompare != 0);
  // Each map has its own switch, so PaletteBank1 can be editable while PaletteBank2 is read-only.
  for (int i = 0; i < kMaps; ++i)
    SetParameterEnabled(property, Numbered(L"PaletteBank", i), m_attr.maps[i].paletteBankSet != 0);
}
