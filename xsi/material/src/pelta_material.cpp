// Pelta material attributes: the "PeltaMaterial" property, one parameter per
// word of the Pelta record, written as a code prefix of the name.
#include <iterator>

#include "param_table.h"

using namespace XSI;
using kxmat::Field;
using kxmat::Param;
using kxmat::Plain;
using kxmat::Ranged;

namespace {

// The last number of a plain row, and the first after the field in a ranged one, is the word index
// in PeltaMaterialNameAttr. UseAlpha is an integer row although it sounds like a switch, because
// its codes distinguish 1 and 2.
const Param kRows[] = {
    Plain(L"AlphaInstructionSrc", siInt4, Field::Int, 0),
    Plain(L"AlphaInstructionDst", siInt4, Field::Int, 1),
    Plain(L"IgnoreLight", siBool, Field::Bool, 2),
    Plain(L"IgnoreAmbient", siBool, Field::Bool, 3),
    Plain(L"IgnoreSpecular", siBool, Field::Bool, 4),
    Plain(L"DoubleSidePolygon", siBool, Field::Bool, 5),
    Plain(L"EnvironmentMap", siInt4, Field::Int, 6),
    Plain(L"ShadingType", siInt4, Field::Int, 7),
    Plain(L"FilterMode", siInt4, Field::Int, 8),
    Ranged(L"Mipmap_D_Adjust", siInt4, Field::Int, 9, 100, 25, 375, 25, 375),
    Plain(L"UsePalette", siBool, Field::Bool, 10),
    Ranged(L"PaletteBank", siInt4, Field::Int, 11, 0, 0, 63, 0, 63),
    Plain(L"UVMode", siInt4, Field::Int, 12),
    Plain(L"UsePolyVertexColor", siBool, Field::Bool, 13),
    Plain(L"EvalSkip", siBool, Field::Bool, 14),
    Plain(L"EvalShapeSkip", siBool, Field::Bool, 15),
    Plain(L"EvalHide", siBool, Field::Bool, 16),
    Plain(L"EvalBreak", siBool, Field::Bool, 17),
    Plain(L"EvalClip", siBool, Field::Bool, 18),
    Plain(L"KeepTrans", siBool, Field::Bool, 19),
    Plain(L"KeepRotat", siBool, Field::Bool, 20),
    Plain(L"KeepScale", siBool, Field::Bool, 21),
    Plain(L"ClampU", siBool, Field::Bool, 22),
    Plain(L"ClampV", siBool, Field::Bool, 23),
    Plain(L"UseAlpha", siInt4, Field::Int, 24),
    Plain(L"TwoPara", siBool, Field::Bool, 25),
};
// One row per record word. EncodeToName compares 26 words and names each lost one through these
// rows.
static_assert(std::size(kRows) == 26);
constexpr int kRowCount = static_cast<int>(std::size(kRows));
constexpr int kMipmapAdjustWord = 9;  // written as its step on purpose

}  // namespace

CPeltaMaterial::CPeltaMaterial() {
  m_propertyName = L"PeltaMaterial";
  // DefineParameters writes this record into the property, so it must hold the defaults before any
  // property has been read.
  InitPeltaMaterialNameAttr(&m_name);
}

void CPeltaMaterial::DefineParameters(CustomProperty property) {
  kxmat::DefineTexts(*this, property, g_KXEditorVersionPelta);
  kxmat::DefineRows(*this, property, kRows, kRowCount, 0);
  // Comes last because the values can only be written once the parameters exist.
  kxmat::PutToPropertyAgain(*this, property);
}

void CPeltaMaterial::PutNameAttribute(CustomProperty property) {
  std::string text;
  // The name passed in is empty, so the stored text is the codes and a closing "_", such as
  // "A45GBiD100NNvc_". DecodePeltaMaterialName needs that "_" to accept the text again.
  EncodePeltaMaterialName(text, &m_name);
  CString wide;
  FromAnsiText(text.c_str(), wide);
  WriteParameter(property, L"MaterialNameAttribute", CValue(wide));
}

void CPeltaMaterial::PutAllNameAttributes(CustomProperty property) { PutNameAttribute(property); }

void CPeltaMaterial::OnNameAttributeChanged(Parameter parameter) {
  const std::string text = ToAnsiText(parameter.GetValue().GetAsText());
  PeltaMaterialNameAttr record;
  InitPeltaMaterialNameAttr(&record);
  // An empty text, or one without "_", leaves the defaults in place, so clearing the attribute
  // resets the whole record and, through PutRecordParameters, the parameters.
  if (!text.empty()) DecodePeltaMaterialName(&record, text.c_str());
  m_name = record;
  PutRecordParameters(CustomProperty(parameter.GetParent()));
}

void CPeltaMaterial::PutRecordParameters(CustomProperty property) {
  // Switches are written as integers too; the write converts to the parameter's own type.
  for (int i = 0; i < kRowCount; ++i) WriteParameterLong(property, kRows[i].name, m_name.word[kRows[i].word]);
}

void CPeltaMaterial::UpdateParameterStates(CustomProperty property) {
  // Word 10 is UsePalette. The state follows m_name and not the property, so the record must be up
  // to date before this call.
  SetParameterEnabled(property, L"PaletteBank", m_name.word[10] != 0);
}

int CPeltaMaterial::DecodeFromName(const char* name) { return DecodePeltaMaterialName(&m_name, name); }

void CPeltaMaterial::ReadFromProperty(CustomProperty property) {
  kxmat::ReadRows(*this, property, kRows, kRowCount, 0, m_name.word);
}

void CPeltaMaterial::EncodeToName(Material material, std::string& name) {
  CustomProperty property;
  // Without the property the name is left exactly as it was.
  if (!FindPropertyOnMaterial(material, property)) return;
  ReadFromProperty(property);
  // Only a real code prefix may override the property: "Dark_Wood" is a
  // name, not codes.
  if (HasPeltaCodePrefix(name.c_str())) {
    PeltaMaterialNameAttr own;
    // Codes in the name win over the property, but only where they differ from the defaults. With
    // FilterMode 2 in the property, "Bi" (1, the default) in the name changes nothing, while "Ps"
    // (0) does.
    if (DecodePeltaMaterialName(&own, name.c_str()) == 1) MergePeltaNameRecord(&own, &m_name);
  }
  EncodePeltaMaterialName(name, &m_name);

  PeltaMaterialNameAttr carried;
  // Reads the finished name back to see what survived. A UseAlpha of 3, for example, has no code,
  // returns as 0 and is reported.
  DecodePeltaMaterialName(&carried, name.c_str());
  const kxmat::LostWords part{m_name.word, carried.word, 26, kRows, kRowCount, 0};
  // A mipmap adjust of 110 is written as 125, which would otherwise raise a warning on each such
  // export.
  const int skip[] = {kMipmapAdjustWord};
  kxmat::WarnLostValues(material.GetFullName(), L"Pelta", &part, 1, skip, 1);
}
