// The setting dialogs: their control tables, life (show keys, places,
// current tab), load and store, and the rules of the few that have any.
#include "setting_dialogs.h"

#include "grid_layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/message.h"

namespace zqkg {
namespace {

using kxgui::ControlKind;
using kxgui::Event;
using DB = DialogBind;

constexpr int kRowsPerColumn = 14;
constexpr int kColumnWidth = 420;
constexpr int kFirstLabelId = 31000;
constexpr int kFirstGroupId = 32000;
constexpr int kTorvelineRow = 3;
constexpr int kUserMapRows[] = {3, 5, 6, 7};

// Motion Setting's extra controls.
constexpr int kBaseFile = 1061, kSelectBaseFile = 1007, kBaseFileLabel = 1169, kBaseFileButton = 1170;
constexpr int kRotEpsBox = 115;
// Object Setting's vertex colour pair.
constexpr int kOutputVtxColor = 1038, kAssignVtxColor = 1058;
constexpr int kOutputTexture = 1245;
constexpr int kMipmapOn = 1021;  // Texture Setting; the PlayStation 2 texture page enables it

#define FLD(f) #f, offsetof(KXRConvertOptions, f)

DialogControl C(int id, DB kind, const char* label, const char* field, size_t offset, std::vector<int> enables = {},
                int labelId = 0) {
  return {id, kind, label, field, offset, std::move(enables), labelId};
}

// Captions of the groups that tell same-named fields apart.
constexpr const char* kKeyType = "Key Type";
constexpr const char* kEpsilon = "Epsilon";

// Draws controls [first, last] (by id, in table order) inside a group.
void Group(std::vector<DialogControl>& controls, int first, int last, const char* caption) {
  bool inside = false;
  for (DialogControl& c : controls) {
    if (c.id == first) inside = true;
    if (inside) c.group = caption;
    if (c.id == last) break;
  }
}

std::vector<SettingDialogDef> BuildDefs() {
  std::vector<SettingDialogDef> d(kWindowCount);
  d[1] = {1, "Object Setting", 118, "ModelDialog", "ShowVertexDialog", 1211, PageKind::Object,
          {C(1035, DB::Enum, "Primitive Type :", FLD(commonPrimitiveType)),
           C(1037, DB::Enum, "Unite VertexList :", FLD(commonVtxUniteVertexList)),
           C(1130, DB::Check, "Vertex Unite PosNrm Index", FLD(commonVtxUnitePosNrmIdx)),
           C(1142, DB::Check, "Keep Vertex Index", FLD(commonKeepVertexIndex)),
           C(1039, DB::Enum, "Output VertexNormal :", FLD(outputVtxNormal)),
           C(kOutputVtxColor, DB::Enum, "Output VertexColor :", FLD(outputVtxColor)),
           C(kAssignVtxColor, DB::Check, "Assign Vertex Color :", FLD(assignVtxColor)),
           C(1141, DB::Check, "Local Coordinate Vertex :", FLD(localCoordinateVertex)),
           C(1088, DB::Float, "AlphaBoundary :", FLD(vtxAlphaBoundary)),
           C(1090, DB::Float, "MinimumWeightValue :", FLD(vtxMinWtValue)),
           C(1106, DB::Enum, "Assign Matrix Palette :", FLD(assignMatrixPalette)),
           C(1108, DB::Enum, "Duplicate Double Side Polygon :", FLD(duplicateDblSidePoly)),
           C(1094, DB::Float, "Position :", FLD(vtxPosEpsilon)),
           C(1096, DB::Float, "Color :", FLD(vtxColEpsilon)),
           C(1111, DB::Float, "Weight :", FLD(vtxWtEpsilon)),
           C(1098, DB::Float, "Normal :", FLD(vtxNrmEpsilon)),
           C(1100, DB::Float, "UV :", FLD(vtxUvEpsilon))}};
  d[2] = {2, "Material Setting", 110, "MaterialDialog", "ShowMaterialDialog", 1212, PageKind::Material,
          {C(1032, DB::Check, "Merge Material By &Name :", FLD(mergeMaterialByName)),
           C(1033, DB::Check, "Merge Material By &Property :", FLD(mergeMaterialByProperty)),
           C(1034, DB::Check, "Use &Specular :", FLD(useSpecular)),
           C(1023, DB::Check, "Chan&ge Diffuse Color For Texture :", FLD(chgDiffColForTex), {1057, 1031}),
           C(1031, DB::Float, "Change Diffuse &Color :", FLD(chgDiffColor), {}, 1057),
           C(1024, DB::Check, "Chan&ge Ambient Color :", FLD(chgAmbientColor), {1058, 1039}),
           C(1039, DB::Float, "Change Ambient Color :", FLD(chgAmbientColorValue), {}, 1058),
           C(1036, DB::Enum, "&Transparency :", FLD(matTransparency))}};
  d[3] = {3, "Texture Setting", 106, "TextureDialog", "ShowTextureDialog", 1214, PageKind::Texture,
          {C(kOutputTexture, DB::OutputTexture, "Output Texture :", FLD(outputTexture)),
           C(kMipmapOn, DB::Check, "&MipmapOn :", FLD(mipmapOn)),
           C(1031, DB::Digits, "Global Index No :", FLD(globalIndexNo))}};
  d[4] = {4, "User Map Setting", 143, "UserMapDialog", "ShowUserMapDialog", 0, PageKind::Object,
          {C(1225, DB::UserMap, "UserMap 1 Pixel Type :", FLD(user1MapPixelFormat)),
           C(1226, DB::UserMap, "UserMap 2 Pixel Type :", FLD(user2MapPixelFormat)),
           C(1227, DB::UserMap, "UserMap 3 Pixel Type :", FLD(user3MapPixelFormat)),
           C(1230, DB::UserMap, "UserMap 4 Pixel Type :", FLD(user4MapPixelFormat)),
           C(1233, DB::UserMap, "UserMap 5 Pixel Type :", FLD(user5MapPixelFormat)),
           C(1234, DB::UserMap, "UserMap 6 Pixel Type :", FLD(user6MapPixelFormat)),
           C(1228, DB::UserMap, "UserMap 7 Pixel Type :", FLD(user7MapPixelFormat)),
           C(1232, DB::UserMap, "UserMap 8 Pixel Type :", FLD(user8MapPixelFormat))}};
  d[5] = {5, "Motion Setting", 104, "MotionDialog", "ShowMotionDialog", 0, PageKind::Object,
          {C(1081, DB::Check, "&Load Motion Base Info :", FLD(loadMotBaseInfo), {kBaseFile, kSelectBaseFile}),
           C(1082, DB::Check, "Extract &Diff Motion :", FLD(extractDiffMotion)),
           C(kBaseFile, DB::Text, "Base &File :", FLD(motBaseInfoFilename), {}, kBaseFileLabel),
           C(1073, DB::Check, "Motion Optimize :", FLD(nodeMotOptimize)),
           C(1080, DB::Check, "Adjust Node Rot Motion :", FLD(adjustNodeRotMotion)),
           C(1072, DB::Enum, "Angle :", FLD(nodeMotionAngle)),
           C(1089, DB::Enum, "Trans :", FLD(nodeMotTrnKeyType)),
           C(1090, DB::Enum, "Rotate :", FLD(nodeMotRotKeyType)),
           C(1091, DB::Enum, "Scale :", FLD(nodeMotSclKeyType)),
           C(1077, DB::Float, "Trans :", FLD(nodeMotTrnEpsilon)),
           C(1079, DB::Float, "Rotate :", FLD(nodeMotRotEpsilon)),
           C(1075, DB::Float, "Scale :", FLD(nodeMotSclEpsilon)),
           C(1103, DB::Float, "Quaternion :", FLD(nodeMotQuatEpsilon))}};
  {
    SettingDialogDef& r = d[6];
    r = {6, "Node Name Rotation Epsilon", 144, "RotEpsDialog", "ShowRotEpsDialog", 0, PageKind::Object, {}};
    static const char* const kLabels[9] = {"Epsilon 1 :", "Epsilon 2 :", "Epsilon 3 :", "Epsilon 4 :", "Epsilon 5 :",
                                           "Epsilon 6 :", "Epsilon 7 :", "Epsilon 8 :", "Epsilon 9 :"};
    static const char* const kRot[9] = {"nodeMotRotEpsilon1", "nodeMotRotEpsilon2", "nodeMotRotEpsilon3",
                                        "nodeMotRotEpsilon4", "nodeMotRotEpsilon5", "nodeMotRotEpsilon6",
                                        "nodeMotRotEpsilon7", "nodeMotRotEpsilon8", "nodeMotRotEpsilon9"};
    static const char* const kQuat[9] = {"nodeMotQuatEpsilon1", "nodeMotQuatEpsilon2", "nodeMotQuatEpsilon3",
                                         "nodeMotQuatEpsilon4", "nodeMotQuatEpsilon5", "nodeMotQuatEpsilon6",
                                         "nodeMotQuatEpsilon7", "nodeMotQuatEpsilon8", "nodeMotQuatEpsilon9"};
    const size_t rot = offsetof(KXRConvertOptions, nodeMotRotEpsilon1);
    const size_t quat = offsetof(KXRConvertOptions, nodeMotQuatEpsilon1);
    for (int k = 0; k < 9; ++k) r.controls.push_back(C(1199 + 2 * k, DB::Float, kLabels[k], kRot[k], rot + 4 * k));
    for (int k = 0; k < 9; ++k) r.controls.push_back(C(1217 + 2 * k, DB::Float, kLabels[k], kQuat[k], quat + 4 * k));
  }
  d[7] = {7, "Material Motion Setting", 116, "MaterialMotionDialog", "ShowMaterialMotionDialog", 0, PageKind::Object,
          {C(1073, DB::Check, "Material Motion Optimize :", FLD(materialMotOptimize)),
           C(1131, DB::Check, "Diffuse", FLD(materialMotionDiffuse)),
           C(1132, DB::Check, "Alpha", FLD(materialMotionAlpha)),
           C(1134, DB::Check, "Ambient", FLD(materialMotionAmbient)),
           C(1133, DB::Check, "Specular", FLD(materialMotionSpecular)),
           C(1135, DB::Check, "Picture", FLD(materialMotionPicture)),
           C(1136, DB::Check, "Texture Blend", FLD(materialMotionTexBlend)),
           C(1137, DB::Check, "Offset U", FLD(materialMotionOffsetU)),
           C(1138, DB::Check, "Offset V", FLD(materialMotionOffsetV)),
           C(1123, DB::Enum, "Diffuse :", FLD(materialMotDiffuseKeyType)),
           C(1125, DB::Enum, "Specular :", FLD(materialMotSpecularKeyType)),
           C(1127, DB::Enum, "Ambient :", FLD(materialMotAmbientKeyType)),
           C(1129, DB::Enum, "OffsetUv :", FLD(materialMotOffsetUvKeyType)),
           C(1106, DB::Float, "Diffuse :", FLD(materialMotDiffuseEpsilon)),
           C(1107, DB::Float, "Alpha :", FLD(materialMotAlphaEpsilon)),
           C(1111, DB::Float, "Specular :", FLD(materialMotSpecularEpsilon)),
           C(1113, DB::Float, "SpecLevel :", FLD(materialMotSpecLevelEpsilon)),
           C(1115, DB::Float, "SpecGloss :", FLD(materialMotSpecGlossEpsilon)),
           C(1117, DB::Float, "Ambient :", FLD(materialMotAmbientEpsilon)),
           C(1119, DB::Float, "TexBlend :", FLD(materialMotTexBlendEpsilon)),
           C(1121, DB::Float, "OffsetUv :", FLD(materialMotOffsetUvEpsilon))}};
  d[8] = {8, "Morph Setting", 111, "MorphDialog", "ShowMorphDialog", 1215, PageKind::Morph,
          {C(1041, DB::Check, "&Position :", FLD(morphVtxPosition)),
           C(1043, DB::Check, "&Normal :", FLD(morphVtxNormal)),
           C(1046, DB::Check, "&Color :", FLD(morphVtxColor)),
           C(1042, DB::Check, "&UV :", FLD(morphVtxUV)),
           C(1210, DB::Check, "TangentSpace :", FLD(morphVtxTangentSpace)),
           C(1094, DB::Float, "Position :", FLD(morphTgtVtxPosEpsilon)),
           C(1098, DB::Float, "Normal :", FLD(morphTgtVtxNorEpsilon)),
           C(1096, DB::Float, "Color :", FLD(morphTgtVtxColEpsilon)),
           C(1100, DB::Float, "UV :", FLD(morphTgtVtxUVEpsilon)),
           C(1073, DB::Check, "Motion Optimize :", FLD(morphWtMotOptimize)),
           C(1055, DB::Float, "Epsilon :", FLD(morphWtMotEpsilon))}};
  d[9] = {9, "Camera Motion Setting", 113, "CameraMotionDialog", "ShowCameraMotionDialog", 0, PageKind::Object,
          {C(1073, DB::Check, "Motion Optimize :", FLD(cameraMotOptimize)),
           C(1062, DB::Enum, "Rotate Angle :", FLD(cameraMotionRotAngle)),
           C(1081, DB::Enum, "Roll Angle :", FLD(cameraMotionRollAngle)),
           C(1083, DB::Enum, "Fovy Angle :", FLD(cameraMotionFovyAngle)),
           C(1068, DB::Enum, "Trans :", FLD(cameraMotTrnKeyType)),
           C(1070, DB::Enum, "Rotate :", FLD(cameraMotRotKeyType)),
           C(1105, DB::Enum, "Target :", FLD(cameraMotTgtKeyType)),
           C(1101, DB::Enum, "UpTgt :", FLD(cameraMotUpTgtKeyType)),
           C(1072, DB::Enum, "UpVec :", FLD(cameraMotUpVecKeyType)),
           C(1077, DB::Float, "Trans :", FLD(cameraMotTrnEpsilon)),
           C(1079, DB::Float, "Rotate :", FLD(cameraMotRotEpsilon)),
           C(1074, DB::Float, "Target :", FLD(cameraMotTgtEpsilon)),
           C(1103, DB::Float, "Quaternion :", FLD(cameraMotQuatEpsilon)),
           C(1065, DB::Float, "UpVec :", FLD(cameraMotUpVecEpsilon)),
           C(1066, DB::Float, "UpTgt :", FLD(cameraMotUpTgtEpsilon)),
           C(1075, DB::Float, "Roll :", FLD(cameraMotRollEpsilon)),
           C(1090, DB::Float, "Fovy :", FLD(cameraMotFovyEpsilon)),
           C(1088, DB::Float, "ZNear :", FLD(cameraMotZNearEpsilon)),
           C(1092, DB::Float, "ZFar :", FLD(cameraMotZFarEpsilon)),
           C(1094, DB::Float, "Aspect :", FLD(cameraMotAspectEpsilon))}};
  d[10] = {10, "Light Motion Setting", 142, "LightMotionDialog", "ShowLightMotionDialog", 0, PageKind::Object,
           {C(1073, DB::Check, "Motion Optimize :", FLD(lightMotOptimize)),
            C(1062, DB::Enum, "Rotate Angle :", FLD(lightMotionRotAngle)),
            C(1068, DB::Enum, "Trans :", FLD(lightMotTrnKeyType)),
            C(1070, DB::Enum, "Rotate :", FLD(lightMotRotKeyType)),
            C(1105, DB::Enum, "Target :", FLD(lightMotTgtKeyType)),
            C(1181, DB::Enum, "Color :", FLD(lightMotColorKeyType)),
            C(1077, DB::Float, "Trans :", FLD(lightMotTrnEpsilon)),
            C(1079, DB::Float, "Rotate :", FLD(lightMotRotEpsilon)),
            C(1074, DB::Float, "Target :", FLD(lightMotTgtEpsilon)),
            C(1103, DB::Float, "Quaternion :", FLD(lightMotQuatEpsilon)),
            C(1183, DB::Float, "Color :", FLD(lightMotColorEpsilon)),
            C(1185, DB::Float, "Alpha :", FLD(lightMotAlphaEpsilon)),
            C(1187, DB::Float, "Intensity :", FLD(lightMotIntensityEpsilon)),
            C(1189, DB::Float, "Falloff Start :", FLD(lightMotFalloffStartEpsilon)),
            C(1194, DB::Float, "Falloff End :", FLD(lightMotFalloffEndEpsilon)),
            C(1192, DB::Float, "Inner Angle :", FLD(lightMotInnerAngleEpsilon)),
            C(1093, DB::Float, "Outer Angle :", FLD(lightMotOuterAngleEpsilon)),
            C(1196, DB::Float, "Inner Range :", FLD(lightMotInnerRangeEpsilon)),
            C(1094, DB::Float, "Outer Range :", FLD(lightMotOuterRangeEpsilon))}};
  d[11] = {11, "Test", 117, "TestDialog", "ShowTestDialog", 0, PageKind::Object,
           {C(1148, DB::TestWord, "Test 0 :", nullptr, 0), C(1150, DB::TestWord, "Test 1 :", nullptr, 1),
            C(1152, DB::TestWord, "Test 2 :", nullptr, 2), C(1154, DB::TestWord, "Test 3 :", nullptr, 3)}};
  Group(d[1].controls, 1094, 1100, "Vertex Epsilon");
  Group(d[5].controls, 1089, 1091, kKeyType);
  Group(d[5].controls, 1077, 1103, kEpsilon);
  Group(d[6].controls, 1199, 1215, "&Rotate");
  Group(d[6].controls, 1217, 1233, "&Quaternion");
  Group(d[7].controls, 1131, 1138, "Output");
  Group(d[7].controls, 1123, 1129, kKeyType);
  Group(d[7].controls, 1106, 1121, kEpsilon);
  Group(d[8].controls, 1041, 1210, "Morph Vertex");
  Group(d[8].controls, 1094, 1100, kEpsilon);
  Group(d[8].controls, 1073, 1055, "Weight Motion");
  Group(d[9].controls, 1068, 1072, kKeyType);
  Group(d[9].controls, 1077, 1094, kEpsilon);
  Group(d[10].controls, 1068, 1181, kKeyType);
  Group(d[10].controls, 1077, 1094, kEpsilon);
  return d;
}

int32_t& Word(KXRConvertOptions* record, const DialogControl& c) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(record) + c.offset);
}

int LabelId(const DialogControl& c, size_t index) { return c.labelId ? c.labelId : kFirstLabelId + int(index); }

bool IsEditKind(DB kind) {
  return kind == DB::Float || kind == DB::Int || kind == DB::Digits || kind == DB::Text || kind == DB::TestWord;
}

// The largest page of a kind: the tab control is made to hold it.
kxgui::Rect LargestPage(PageKind kind) {
  kxgui::Rect r{};
  for (int row = 0; row < kTargetCount; ++row) {
    const kxgui::WindowSpec spec = PageWindowSpec(GetTargetPageRow(row).describe(row, kind));
    r.right = std::max(r.right, spec.width);
    r.bottom = std::max(r.bottom, spec.height);
  }
  return r;
}

kxgui::WindowSpec DialogSpec(const SettingDialogDef& def) {
  kxgui::WindowSpec w;
  w.title = def.caption;
  w.grid = true;
  std::vector<LayoutRow> rows;
  for (size_t i = 0; i < def.controls.size(); ++i) {
    const DialogControl& c = def.controls[i];
    LayoutRow r{c.group, {}};
    auto add = [&r](kxgui::ControlSpec spec, int column, int columnSpan = 1) {
      spec.cell = {0, column, 1, columnSpan};
      r.cells.push_back(std::move(spec));
    };
    add({LabelId(c, i), ControlKind::Label, c.label, {0, 5, 240, 23}}, 0);
    constexpr int cx = 244;
    switch (c.kind) {
      case DB::Check: add({c.id, ControlKind::Check, "", {cx, 0, cx + 40, 28}}, 1); break;
      case DB::Enum:
      case DB::UserMap:
      case DB::OutputTexture: add({c.id, ControlKind::ComboList, "", {cx, 0, cx + 160, 28}}, 1, 2); break;
      case DB::Text:
        add({c.id, ControlKind::Edit, "", {cx, 0, cx + 100, 28}, true}, 1);
        add({kSelectBaseFile, ControlKind::Button, "Select", {cx + 104, 0, cx + 160, 28}}, 2);
        // The button that stands in the label's place while the mouse is on it.
        add({kBaseFileButton, ControlKind::Button, c.label, {0, 0, 240, 28}}, 0);
        break;
      default: add({c.id, ControlKind::Edit, "", {cx, 0, cx + 160, 28}}, 1, 2); break;
    }
    rows.push_back(std::move(r));
  }
  RowLayout layout = LayOutRows(rows, kRowsPerColumn, kColumnWidth, kFirstGroupId);
  w.controls = std::move(layout.controls);
  w.width = layout.width;
  w.height = layout.height;
  int row = layout.nextRow;
  auto add = [&w](kxgui::ControlSpec c, int gridRow, int columnSpan) {
    c.cell = {gridRow, 0, 1, columnSpan};
    w.controls.push_back(std::move(c));
  };
  if (def.row == 5) {
    add({kRotEpsBox, ControlKind::Check, "Node Name Rotation Epsilon Setting", {8, w.height, 300, w.height + 24}},
        row++, layout.gridColumns);
    w.height += 32;
  }
  if (def.tabId) {
    const kxgui::Rect page = LargestPage(def.pageKind);
    const int top = w.height;
    add({def.tabId, ControlKind::Tab, "", {8, top, 8 + page.right + 16, top + page.bottom + 48}}, row,
        layout.gridColumns);
    w.width = std::max(w.width, page.right + 40);
    w.height = top + page.bottom + 56;
  }
  return w;
}

}  // namespace

const SettingDialogDef& GetSettingDialogDef(int row) {
  static const std::vector<SettingDialogDef> defs = BuildDefs();
  return defs[row];
}

SettingDialog::SettingDialog(DialogFrontEnd& fe, kxgui::Gui& gui, int row)
    : fe_(fe), gui_(gui), def_(GetSettingDialogDef(row)) {
  window_ = gui_.CreateWindow(DialogSpec(def_));
  kxgui::Window& w = *window_;
  w.SetAccelerators(DialogAccelerators());
  for (const DialogControl& c : def_.controls) {
    if (c.kind == DB::Enum) FillEnumCombo(w, c.field, c.id);
    if (c.kind == DB::UserMap) FillTargetEnumCombo(w, c.field, c.id, kTorvelineRow);
    if (c.kind == DB::OutputTexture)
      for (const char* item : {"without", "on", "overwrite"}) w.AppendItem(c.id, item);
    if (IsEditKind(c.kind)) w.SetMaxLength(c.id, c.kind == DB::Text ? 255 : 256);
  }
  if (def_.row == 5) {
    w.Show(kBaseFileButton, false);
    w.AcceptFiles(true);
  }
  Load();
  w.SetRect({0, 0, w.GetRect().Width(), w.GetRect().Height()});
  RestoreWindowPos(w, &fe_.Main(), def_.section);
  shown_ = ReadSettingInt(def_.section, def_.showKey, 0) != 0;
  if (def_.tabId) {
    PageContext context;
    context.gui = &gui_;
    context.showUserMap = [this](bool on) {
      if (WindowRow& r = fe_.Row(4); r.show) r.show(on);
    };
    if (def_.row == 3) context.enableMipmap = [this](bool on) { window_->Enable(kMipmapOn, on); };
    const PageKind kind = def_.pageKind;
    host_ = std::make_unique<TargetTabHost>(
        w, def_.tabId, TargetTabHost::LoadCurrentTab(def_.section),
        [kind, context](kxgui::Window& owner, int tabId, int index, TargetTabHost& host) -> std::unique_ptr<TabPage> {
          return std::make_unique<OptionPage>(owner, tabId, index, GetTargetPageRow(index).describe(index, kind),
                                              index, context, &host);
        });
  }
  w.SetHandler([this](const kxgui::Notification& n) { OnNotify(n); });
}

SettingDialog::~SettingDialog() {
  if (window_) window_->SetHandler(nullptr);
  host_.reset();
}

void SettingDialog::Load() {
  kxgui::Window& w = *window_;
  const KXRConvertOptions* record = GetCurrentOptions();
  if (!record) return;
  loading_ = true;
  uint32_t words[4];
  GetTestWords(record, words);
  const KXRConvertOptions* torveline = GetTargetOptions(kTorvelineRow);
  for (const DialogControl& c : def_.controls) {
    const int32_t value =
        c.field ? *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(record) + c.offset) : 0;
    switch (c.kind) {
      case DB::Check: SetCheckValue(w, c.id, value); break;
      case DB::Enum: w.SetSelection(c.id, EnumComboIndex(w, c.id, c.field, value)); break;
      case DB::Float: {
        float f;
        std::memcpy(&f, &value, sizeof f);
        w.SetText(c.id, kxgui::FormatFloatKept(f));
        break;
      }
      case DB::Int:
      case DB::Digits: w.SetText(c.id, std::to_string(uint32_t(value))); break;
      case DB::Text: {
        const char* text = reinterpret_cast<const char*>(record) + c.offset;
        w.SetText(c.id, std::string(text, strnlen(text, 256)));
        break;
      }
      case DB::OutputTexture:
        w.SetSelection(c.id, record->forceTexConv == 1 ? 2 : record->outputTexture == 1 ? 1 : 0);
        break;
      case DB::UserMap:
        if (torveline) {
          const int32_t own = *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(torveline) + c.offset);
          w.SetSelection(c.id, TargetEnumComboIndex(w, c.id, c.field, own, kTorvelineRow));
        }
        break;
      case DB::TestWord: w.SetText(c.id, std::to_string(words[c.offset])); break;
    }
  }
  ApplyEnabling();
  loading_ = false;
  if (host_) host_->Load();
}

void SettingDialog::Store() {
  const kxgui::Window& w = *window_;
  for (int row = 0; row < kTargetCount; ++row) {
    KXRConvertOptions* record = GetTargetOptions(row);
    if (!record) continue;
    uint32_t words[4];
    GetTestWords(record, words);
    bool testWords = false;
    for (const DialogControl& c : def_.controls) {
      switch (c.kind) {
        case DB::Check: GetCheckValue(w, c.id, &Word(record, c)); break;
        case DB::Enum: ReadEnumCombo(w, c.id, c.field, &Word(record, c)); break;
        case DB::Float: {
          const float f = float(std::atof(w.GetText(c.id).substr(0, 256).c_str()));
          std::memcpy(&Word(record, c), &f, sizeof f);
          break;
        }
        case DB::Int:
        case DB::Digits:
          Word(record, c) = int32_t(uint32_t(std::strtoul(w.GetText(c.id).substr(0, 256).c_str(), nullptr, 10)));
          break;
        case DB::Text: {
          char* text = reinterpret_cast<char*>(record) + c.offset;
          const std::string value = w.GetText(c.id).substr(0, 255);
          std::memset(text, 0, 256);
          std::memcpy(text, value.data(), value.size());
          break;
        }
        case DB::OutputTexture: {
          const int chosen = w.GetSelection(c.id);
          if (chosen < 0) break;
          record->outputTexture = chosen >= 1 ? 1 : 0;
          record->forceTexConv = chosen == 2 ? 1 : 0;
          break;
        }
        case DB::UserMap:
          if (std::find(std::begin(kUserMapRows), std::end(kUserMapRows), row) != std::end(kUserMapRows))
            ReadTargetEnumCombo(w, c.id, c.field, &Word(record, c), row);
          break;
        case DB::TestWord:
          words[c.offset] = uint32_t(std::strtoul(w.GetText(c.id).substr(0, 256).c_str(), nullptr, 10));
          testWords = true;
          break;
      }
    }
    if (testWords) SetTestWords(record, words);
    if (def_.row == 1 && !w.IsEnabled(kAssignVtxColor)) record->assignVtxColor = 0;
  }
  if (host_) host_->Store();
}

void SettingDialog::ApplyEnabling() {
  kxgui::Window& w = *window_;
  for (const DialogControl& c : def_.controls)
    if (c.kind == DB::Check && !c.enables.empty())
      for (int id : c.enables) w.Enable(id, w.IsChecked(c.id));
  if (def_.row == 1) {
    int32_t colour = 0;
    const bool read = ReadEnumCombo(w, kOutputVtxColor, "outputVtxColor", &colour) == 1;
    w.Enable(kAssignVtxColor, read && colour == 2);
  }
}

void SettingDialog::Show(bool shown) {
  kxgui::Window& main = fe_.Main();
  window_->ShowWindow(shown);
  shown_ = shown;
  const int command = fe_.Row(def_.row).command;
  if (def_.row == 4) {
    // The box of the texture pages that opens this dialog follows it.
    if (SettingDialog* texture = fe_.Setting(3); texture && texture->Host())
      for (int row = 0; row < kTargetCount; ++row)
        if (TabPage* page = texture->Host()->Page(row); page && page->Win().HasControl(1235))
          page->Win().SetChecked(1235, shown);
    return;
  }
  if (main.HasMenuItem(command)) main.CheckMenuItem(command, shown);
  if (main.HasControl(command)) main.SetChecked(command, shown);
  if (def_.row == 6)
    if (SettingDialog* motion = fe_.Setting(5)) motion->Win().SetChecked(kRotEpsBox, shown);
}

void SettingDialog::Destroy() {
  SaveWindowPos(*window_, def_.section);
  WriteSettingInt(def_.section, def_.showKey, shown_ ? 1 : 0);
  if (host_) host_->SaveCurrentTab(def_.section);
}

void SettingDialog::UpdateLabelButton(int x, int y) {
  kxgui::Window& w = *window_;
  const kxgui::Rect r = w.GetControlRect(kBaseFileLabel);
  const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
  if (w.IsShown(kBaseFileButton) == inside && w.IsShown(kBaseFileLabel) != inside) return;
  w.Show(kBaseFileLabel, !inside);
  w.Show(kBaseFileButton, inside);
}

void SettingDialog::OnNotify(const kxgui::Notification& n) {
  kxgui::Window& w = *window_;
  const int row = def_.row;
  if (n.event == Event::AppActivated) return fe_.RaiseOtherWindows(window_.get());
  if (host_ && host_->OnNotify(n)) return;
  const bool command = n.event == Event::Command || n.event == Event::Clicked;
  if ((command && (n.id == kIdClose || n.id == kCmdEscape)) || n.event == Event::Close) {
    Show(false);
    fe_.CycleWindowNext(row);
    return;
  }
  if (n.event == Event::TextChanged && !loading_ && w.GetFocus() == n.id) {
    for (const DialogControl& c : def_.controls) {
      if (c.id != n.id) continue;
      if (c.kind == DB::Float) FilterNumberEdit(w, c.id, true, gui_);
      if (c.kind == DB::Digits || c.kind == DB::TestWord) {
        // Digits only, as a number edit of the system takes them.
        std::string text = w.GetText(c.id);
        const size_t before = text.size();
        std::erase_if(text, [](char ch) { return ch < '0' || ch > '9'; });
        if (text.size() != before) {
          gui_.Beep(kxplat::MB_ICONWARNING);
          w.SetText(c.id, text);
          w.SetTextSelection(c.id, int(text.size()), int(text.size()));
        }
      }
    }
    return;
  }
  if (n.event == Event::SelectionChanged && row == 1 && n.id == kOutputVtxColor) return ApplyEnabling();
  if (row == 5) {
    if (n.event == Event::MouseMoved) return UpdateLabelButton(n.x, n.y);
    if (n.event == Event::Activated || n.event == Event::Deactivated) return UpdateLabelButton(-1, -1);
    if (n.event == Event::FilesDropped) {
      if (n.id == kBaseFile && !n.files.empty()) {
        w.SetText(kBaseFile, n.files.front());
      } else {
        for (const std::string& path : n.files)
          if (GetFileKind(path) == kKindMotionBase) w.SetText(kBaseFile, path);
      }
      w.SetTextSelection(kBaseFile, 0, -1);
      w.SetFocus(kBaseFile);
      return;
    }
  }
  if (!command) return;
  if (n.id == kCmdNextWindow || n.id == kCmdPreviousWindow) {
    const bool next = n.id == kCmdNextWindow;
    if (host_ && fe_.Switch(kCmdTabNextKey) && (next ? host_->NextTab() : host_->PreviousTab())) return;
    return next ? fe_.CycleWindowNext(row) : fe_.CycleWindowPrevious(row);
  }
  if (row == 5 && n.id == kSelectBaseFile) {
    std::vector<kxgui::FileFilter> filters = {
        {"Motion Base Info (*.tvo)", "*.tvo"},
        {kxplat::Utf8ToCp932("すべてのファイル (*.*)").value_or(std::string()), "*.*"}};
    std::string path = w.GetText(kBaseFile);
    if (gui_.ChooseFile(window_.get(), filters, "tvo", path)) w.SetText(kBaseFile, path);
    return;
  }
  if (row == 5 && n.id == kBaseFileButton) {
    kxgui::OpenFolderInShell(GetDirectoryPart(w.GetText(kBaseFile)));
    w.SetFocus(kBaseFile);
    return;
  }
  if (n.event == Event::Clicked) {
    for (const DialogControl& c : def_.controls)
      if (c.id == n.id && c.kind == DB::Check && !c.enables.empty()) return ApplyEnabling();
    if (n.id == kRotEpsBox && row == 5) return fe_.Command(kCmdRotationEpsilon);
    if (n.event == Event::Clicked) return;
  }
  // The accelerators of every window reach the main window's commands.
  if (n.id != kCmdEscape) fe_.Command(n.id);
}

}  // namespace zqkg
