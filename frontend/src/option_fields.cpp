// The main window's option fields: the options every target shares, loaded
// from the current record and stored into the current records of all nine
// targets, and the rules that enable them.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/dialogs.h"
#include "grid_layout.h"
#include "platform/file_names.h"

namespace zqkg {
namespace {

// Says how the bytes at a field's offset are read and written: Check and Enum as an int32_t, Float
// as a float, Edit as a 256-byte character array.
enum class Bind { Check, Edit, Float, Enum };

// Ties one window control to one place in the record. Loading, storing and layout all walk the
// same table, so a new option needs one entry here, plus an enabling rule if another box governs
// it.
struct Field {
  int id;
  Bind kind;
  const char* label;  // "" for a control beside the one before it
  const char* name;   // field name (enum lookups)
  size_t offset;
};

// Name and offset come from the same token, so they cannot drift apart. The kind is not checked
// against the member's type: a Float entry on an integer member would compile and reinterpret its
// bytes.
#define F(id, kind, label, field) {id, Bind::kind, label, #field, offsetof(KXRConvertOptions, field)}
// The order is also the window's order. An entry with an empty label joins the row of the entry
// before it, so 1177 has to follow 1176, and 1032 has to follow 1139.
const Field kFields[] = {
    F(1003, Enum, "Output File Type :", outputFileType),
    F(1244, Check, "Reverse Endian", reverseEndian),
    F(1065, Check, "Output Log File", outputLogFile),
    F(1064, Check, "Output Export FileList", outputExportFileList),
    F(1068, Check, "Output EffectList File", outputEffectListFile),
    F(1024, Check, "Separate EffectList File", separateEffectListFile),
    F(1073, Check, "Add Scene Name", addSceneName),
    F(1077, Check, "Reset Start Frame", resetStartFrame),
    F(1066, Check, "Debug Comment", debugComment),
    F(1069, Check, "FloatValue Comment", floatValueComment),
    F(1067, Check, "Optimize Terminal Node", optimizeTerminalNode),
    F(1176, Check, "Output FileName :", useOutputFileName),
    F(1177, Edit, "", outputFileName),
    // No field descriptor covers this word: it steers the main window only.
    F(1260, Check, "Use Object FullName", objectNameType),
    F(1031, Float, "Global Scale :", globalScale),
    F(1139, Check, "UserFps :", useUserFps),
    F(1032, Float, "", UserFps),
    F(1074, Check, "Sort Sibling Node Type :", sortSiblingNode),
    F(1175, Enum, "", sortSiblingNodeType),
    F(1070, Check, "Output Node", outputNodeNameList),
    F(1025, Check, "Separate List File", separateNodeNameListFile),
    F(1112, Enum, "Node SortType :", nodeNameListSortType),
    F(1078, Check, "Output Material", outputMatNameList),
    F(1113, Enum, "Material SortType :", matNameListSortType),
    F(1079, Check, "Output Morph", outputMorphTgtNameList),
    F(1114, Enum, "Morph SortType :", morphTgtNameListSortType),
    F(1011, Check, "Output Object", outputObject),
    F(1083, Enum, "Vertex Format :", vertexFormat),
    F(1022, Check, "Separate Texture File List :", separateTexFileList),
    F(1080, Check, "Output Motion Base Info", outputMotBaseInfo),
    F(1076, Enum, "Motion RepeatType :", motionRepeatType),
    F(1013, Check, "Output Node Motion", outputNodeMotion),
    F(1143, Check, "Output Node Hide Motion", outputNodeHideMotion),
    F(1144, Check, "Separate Node Hide Motion :", separateNodeHideMotion),
    F(1019, Check, "Output Material Motion", outputMaterialMotion),
    F(1018, Check, "Output", outputNodeUserDataMotion),
    F(1023, Check, "Separate List File", separateNodeUserDataMotion),
    F(1092, Enum, "InterPolate Type :", nodeUserDataMotIntp),
    F(1039, Check, "Output Morph TargetList", outputMorphTargetList),
    F(1040, Check, "Separate Morph Target List", separateMorphTargetList),
    F(1157, Check, "Enable Morph ID Group", enableMorphIdGroup),
    F(1014, Check, "Output Morph Wt Motion", outputMorphWtMotion),
    F(1015, Check, "Output Light", outputLight),
    F(1093, Enum, "Light File :", lightFileType),
    F(1017, Check, "Output Camera", outputCamera),
    F(1091, Enum, "Camera File :", cameraFileType),
};
#undef F

// Labels of the sort and interpolation combos, enabled with them.
constexpr int kNodeSortLabel = 1109, kMaterialSortLabel = 1110, kMorphSortLabel = 1111, kIntpLabel = 1104;

// Valid only for a field whose kind is Check or Enum; the cast trusts the table entry.
int32_t& Int(KXRConvertOptions* o, const Field& f) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(o) + f.offset);
}
float& Float(KXRConvertOptions* o, const Field& f) {
  return *reinterpret_cast<float*>(reinterpret_cast<char*>(o) + f.offset);
}
char* Text(KXRConvertOptions* o, const Field& f) { return reinterpret_cast<char*>(o) + f.offset; }

void LoadField(kxgui::Window& w, const Field& f, KXRConvertOptions* o) {
  switch (f.kind) {
    case Bind::Check: SetCheckValue(w, f.id, Int(o, f)); break;
    // The length is bounded by the array, so a name that fills all 256 bytes without a terminating
    // zero is still read within it.
    case Bind::Edit: w.SetText(f.id, std::string(Text(o, f), strnlen(Text(o, f), 256))); break;
    case Bind::Float: w.SetText(f.id, kxgui::FormatFloatKept(Float(o, f))); break;
    // The combo works with list positions and the record with values, so the field's name is
    // passed along to translate between them; ReadEnumCombo goes the other way.
    case Bind::Enum: w.SetSelection(f.id, EnumComboIndex(w, f.id, f.name, Int(o, f))); break;
  }
}

void StoreField(const kxgui::Window& w, const Field& f, KXRConvertOptions* o) {
  switch (f.kind) {
    case Bind::Check: GetCheckValue(w, f.id, &Int(o, f)); break;
    case Bind::Edit: {
      // Cut to 255 bytes so that the last of the 256 stays zero and ends the string.
      const std::string text = w.GetText(f.id).substr(0, 255);
      // Cleared first because the copy brings no terminator: storing "ab" over "abcdef" would
      // otherwise leave "abcdef".
      std::memset(Text(o, f), 0, 256);
      std::memcpy(Text(o, f), text.data(), text.size());
      break;
    }
    // atof reads the leading number and gives 0 when there is none: "2.5x" stores 2.5, an empty
    // field stores 0.
    case Bind::Float: Float(o, f) = float(std::atof(w.GetText(f.id).substr(0, 256).c_str())); break;
    case Bind::Enum: ReadEnumCombo(w, f.id, f.name, &Int(o, f)); break;
  }
}

}  // namespace

// With clicked 0 every rule runs, as after loading; with a control's id only the rules that depend
// on that control run. An id without a rule changes nothing.
void ApplyMainWindowEnabling(kxgui::Window& w, int clicked) {
  auto is = [clicked](int id) { return clicked == 0 || clicked == id; };
  if (is(1139)) EnableByCheck(w, 1139, {1032});
  if (is(1068)) EnableByCheck(w, 1068, {1024});
  if (is(1074)) EnableByCheck(w, 1074, {1175});
  if (is(1070)) EnableByCheck(w, 1070, {kNodeSortLabel, 1112, 1025});
  if (is(1078)) EnableByCheck(w, 1078, {kMaterialSortLabel, 1113});
  if (is(1079)) EnableByCheck(w, 1079, {kMorphSortLabel, 1114});
  if (is(1018)) EnableByCheck(w, 1018, {kIntpLabel, 1092, 1023});
  // Two levels: 1011 governs 1039 and 1080, and 1040 and 1157 need both 1011 and 1039. A click on
  // either box therefore recomputes the lower level. With 1039 checked but 1011 not, 1040 and 1157
  // are disabled.
  if (is(1011) || is(1039)) {
    const bool object = w.IsChecked(1011);
    if (is(1011)) {
      w.Enable(1039, object);
      w.Enable(1080, object);
    }
    const bool targets = object && w.IsChecked(1039);
    w.Enable(1040, targets);
    w.Enable(1157, targets);
  }
  // The full-name box overrides the file name: while 1260 is checked, both 1176 and its text 1177
  // are disabled, whatever 1176 holds. StoreMainWindowFields applies the same precedence to the
  // records.
  if (is(1176) || is(1260)) {
    const bool fullName = w.IsChecked(1260);
    w.Enable(1176, !fullName);
    w.Enable(1177, !fullName && w.IsChecked(1176));
  }
}

// Without a current record the window keeps what it shows. The enabling rules run last because
// they read the check marks that the loop has just set.
void LoadMainWindowFields(kxgui::Window& w) {
  KXRConvertOptions* o = GetCurrentOptions();
  if (!o) return;
  // The field shows a file system name; the record holds its own text (CP932).
  const std::string text(o->outputDirName, strnlen(o->outputDirName, sizeof o->outputDirName));
  // Text that cannot be converted is shown as the record holds it rather than as an empty field.
  w.SetText(kIdOutputDir, kxplat::FileNameFromText(text).value_or(text));
  for (const Field& f : kFields) LoadField(w, f, o);
  ApplyMainWindowEnabling(w, 0);
}

// Each target's record receives the same window values, overwriting what it held for these fields;
// a row without a record is passed over.
void StoreMainWindowFields(const kxgui::Window& w) {
  const std::string name = w.GetText(kIdOutputDir);
  // Converted back to the record's text before the cut, since the limit applies to the stored
  // bytes; one byte is kept for the terminating zero.
  const std::string dir =
      kxplat::TextFromFileName(name).value_or(name).substr(0, sizeof KXRConvertOptions::outputDirName - 1);
  for (int row = 0; row < kTargetCount; ++row) {
    KXRConvertOptions* o = GetTargetOptions(row);
    if (!o) continue;
    std::memset(o->outputDirName, 0, sizeof o->outputDirName);
    std::memcpy(o->outputDirName, dir.data(), dir.size());
    for (const Field& f : kFields) StoreField(w, f, o);
  }
  // Has to follow the loop: StoreField copies box 1176 into useOutputFileName as it stands, and
  // would set it again if the clearing came first.
  const KXRConvertOptions* current = GetCurrentOptions();
  if (current && current->objectNameType == 1)
    for (int row = 0; row < kTargetCount; ++row)
      if (KXRConvertOptions* o = GetTargetOptions(row)) o->useOutputFileName = 0;
}

// Groups the table into rows, lets LayOutRows place them, then moves the result down by top. The
// width and height pointers may be null; the height is the layout's own, without top.
std::vector<kxgui::ControlSpec> MainWindowFieldControls(int top, int holder, int* width, int* height) {
  using kxgui::ControlKind;
  constexpr int kColumnWidth = 336, kLabelWidth = 196, kPerColumn = 16;
  constexpr const char* kNameList = "&Name List";
  constexpr const char* kUserData = "&User Data Motion";
  // A field without a label sits beside the one before; so do the second
  // boxes of the name list and user data rows.
  auto groupOf = [](int id) -> const char* {
    switch (id) {
      case 1070: case 1025: case 1112: case 1078: case 1113: case 1079: case 1114: return kNameList;
      case 1018: case 1023: case 1092: return kUserData;
      default: return nullptr;
    }
  };
  std::vector<LayoutRow> rows;
  // Labels take running ids from 3000, except the four that the enabling rules address by fixed
  // id.
  int labelId = 3000;
  for (const Field& f : kFields) {
    // 1025 and 1023 have labels of their own but still share a row: 1070 opens one, 1025 joins it,
    // and 1112 opens the next.
    const bool beside = f.label[0] == '\0' || f.id == 1025 || f.id == 1023;
    // The group is decided by the field that opens the row. The test for an empty list keeps
    // rows.back() valid even if the first entry were a beside one.
    if (!beside || rows.empty()) rows.push_back({groupOf(f.id), {}});
    LayoutRow& r = rows.back();
    const int x = beside ? kLabelWidth : 0;
    kxgui::ControlSpec c;
    switch (f.kind) {
      case Bind::Check: c = {f.id, ControlKind::Check, f.label, {x, 0, x + (beside ? 130 : 192), 28}}; break;
      case Bind::Edit:
      case Bind::Float:
      case Bind::Enum: {
        if (!beside) {
          // The number is used up even when a fixed id replaces it: 1031's label gets 3001, 1112's
          // would be 3002 but becomes 1109, and 1083's is 3005 after three such replacements.
          int label = labelId++;
          if (f.id == 1112) label = kNodeSortLabel;
          if (f.id == 1113) label = kMaterialSortLabel;
          if (f.id == 1114) label = kMorphSortLabel;
          if (f.id == 1092) label = kIntpLabel;
          kxgui::ControlSpec l{label, ControlKind::Label, f.label, {0, 3, kLabelWidth - 4, 21}};
          l.cell = {0, 0};
          r.cells.push_back(l);
        }
        const ControlKind kind = f.kind == Bind::Enum ? ControlKind::ComboList : ControlKind::Edit;
        c = {f.id, kind, "", {kLabelWidth, 0, kLabelWidth + 130, 28}};
        break;
      }
    }
    // A check box that opens a row sits in the first column; everything else starts in the second
    // and spans two, which lines up the inputs beside their labels.
    c.cell = {0, f.kind == Bind::Check && !beside ? 0 : 1, 1, f.kind == Bind::Check && !beside ? 1 : 2};
    r.cells.push_back(c);
  }
  // A box alone in its row takes the whole row, so that only the labels of
  // the fields decide how wide the first column is.
  for (LayoutRow& r : rows)
    if (r.cells.size() == 1 && r.cells[0].kind == ControlKind::Check) r.cells[0].cell.columnSpan = 3;
  RowLayout layout = LayOutRows(rows, kPerColumn, kColumnWidth, 3500);
  for (kxgui::ControlSpec& c : layout.controls) {
    // Only controls that the layout left without a group go to the holder; those already inside a
    // group keep it.
    if (c.group == 0) c.group = holder;
    c.rect = {c.rect.left, c.rect.top + top, c.rect.right, c.rect.bottom + top};
  }
  if (width) *width = layout.width;
  if (height) *height = layout.height;
  return layout.controls;
}

}  // namespace zqkg
