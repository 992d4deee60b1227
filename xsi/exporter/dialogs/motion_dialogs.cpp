// The motion setting dialogs: the five key-type dialogs from one table, and
// the morph dialog with its enabling rules.
#include "motion_dialogs.h"

#include <platform/message.h>

#include "dialog_text.h"

namespace xsiexp {
namespace {

using kxgui::ControlKind;
using kxgui::ControlSpec;
using K = ControlKind;
using namespace motiondlg;

constexpr uint32_t kOutput = 0x40000000u;
constexpr int kKeyTypeGroup = 3100, kOutputGroup = 3101;

const std::vector<MotionDialogDef>& Defs() {
  using O = ZQRExportOptions;
  static const std::vector<MotionDialogDef> defs = {
      {1000, "Node Motion Setting", 187, 89, &O::nodeMotionKeyType, &O::outputNodeMotion,
       {{1023, "Translation", 0x1 | 0x8}, {1024, "Rotation", 0x2 | 0x10}, {1025, "Scaling", 0x4 | 0x20}}},
      {1001, "Camera Motion Setting", 187, 89, &O::cameraMotionKeyType, &O::outputCameraMotion,
       {{1026, "Target", 0x4}, {1027, "Roll", 0x1}, {1028, "Angle", 0x2}}},
      {1002, "Light Motion Setting", 275, 90, &O::lightMotionKeyType, &O::outputLightMotion,
       {{1026, "Target", 0x10}, {1029, "Color", 0x4}, {1030, "Intensity", 0x8}, {1031, "Far&&Near", 0x2},
        {1032, "Inner&&Outer", 0x1}}},
      {1003, "Material Motion Setting", 241, 91, &O::materialAnimationKeyType, &O::outputMaterialAnimation,
       {{1035, "Specular", 0x4}, {1034, "Diffuse", 0x8}, {1036, "Ambient", 0x10}, {1037, "Transparency", 0x1}}},
      {1004, "Texture Motion Setting", 235, 91, &O::textureAnimationKeyType, &O::outputTextureAnimation,
       {{1038, "U Offset", 0x1}, {1039, "V Offset", 0x2}, {1040, "Blend", 0x8}, {1060, "Pic Change", 0x4}}},
  };
  return defs;
}

// Dialog units of the original layout, as pixels.
kxgui::Rect Dlu(int x, int y, int cx, int cy) { return {x * 3 / 2, y * 13 / 8, (x + cx) * 3 / 2, (y + cy) * 13 / 8}; }

void Add(kxgui::WindowSpec& w, int id, K kind, const char* text, kxgui::Rect rect, int row, int column, int span = 1) {
  ControlSpec c{id, kind, text, rect};
  c.cell = {row, column, 1, span};
  w.controls.push_back(std::move(c));
}

}  // namespace

const MotionDialogDef& GetMotionDialogDef(int resource) {
  for (const MotionDialogDef& def : Defs())
    if (def.resource == resource) return def;
  return Defs().front();
}

kxgui::WindowSpec MotionDialogSpec(const MotionDialogDef& def) {
  kxgui::WindowSpec w;
  w.title = def.caption;
  w.modal = true;
  w.grid = true;
  w.width = def.width * 3 / 2;
  w.height = def.height * 13 / 8;
  const int columns = static_cast<int>(def.checks.size());
  Add(w, kKeyTypeGroup, K::Group, "KeyType :", Dlu(7, 3, def.width - 14, 28), 0, 0, columns);
  Add(w, kAll, K::Radio, "All", Dlu(35, 14, 40, 10), 1, 0);
  Add(w, kKey, K::Radio, "Key", Dlu(81, 14, 40, 10), 1, 1);
  Add(w, kTKey, K::Radio, "TKey", Dlu(127, 14, 40, 10), 1, 2);
  Add(w, kOutputGroup, K::Group, "Output :", Dlu(7, 35, def.width - 14, 28), 2, 0, columns);
  int column = 0;
  for (const MotionChannel& c : def.checks) {
    const int x = 35 + 45 * column;
    Add(w, c.id, K::Check, c.text, Dlu(x, 46, 44, 10), 3, column++);
  }
  Add(w, kOk, K::DefaultButton, "OK", Dlu(def.width - 112, def.height - 21, 50, 14), 4, columns - 2);
  Add(w, kCancel, K::Button, "Cancel", Dlu(def.width - 57, def.height - 21, 50, 14), 4, columns - 1);
  return w;
}

kxgui::WindowSpec MorphDialogSpec() {
  kxgui::WindowSpec w;
  w.title = "Morph Motion Setting";
  w.modal = true;
  w.grid = true;
  w.width = 183 * 3 / 2;
  w.height = 121 * 13 / 8;
  Add(w, kUseTargetMorph, K::Check, "Use Target Vertex && Normal", Dlu(7, 8, 99, 10), 0, 0, 2);
  Add(w, kConvertShape, K::Check, "Convert Shape", Dlu(115, 8, 59, 10), 0, 2, 2);
  Add(w, kShapeOptimize, K::Check, "Shape Optimize", Dlu(115, 21, 61, 10), 1, 2, 2);
  Add(w, kEpsilonGroup, K::Group, "Epsilon :", Dlu(7, 32, 170, 29), 2, 0, 4);
  Add(w, kPositionLabel, K::Label, "Position :", Dlu(16, 43, 28, 8), 3, 0);
  Add(w, kPositionEdit, K::Edit, "", Dlu(46, 41, 43, 14), 3, 1);
  Add(w, kNormalLabel, K::Label, "Normal :", Dlu(98, 43, 25, 8), 3, 2);
  Add(w, kNormalEdit, K::Edit, "", Dlu(126, 41, 43, 14), 3, 3);
  Add(w, kOutputGroup, K::Group, "Output :", Dlu(7, 66, 170, 30), 4, 0, 4);
  Add(w, kMorphPosition, K::Check, "Position", Dlu(35, 78, 45, 10), 5, 0);
  Add(w, kMorphNormal, K::Check, "Normal", Dlu(80, 78, 45, 10), 5, 1);
  Add(w, kMorphColor, K::Check, "Color", Dlu(125, 78, 45, 10), 5, 2);
  Add(w, kOk, K::DefaultButton, "OK", Dlu(71, 101, 50, 14), 6, 2);
  Add(w, kCancel, K::Button, "Cancel", Dlu(126, 101, 50, 14), 6, 3);
  return w;
}

CMotionDialogBase::CMotionDialogBase(kxgui::Gui& gui, const kxgui::WindowSpec& spec, ZQRExportOptions* options)
    : options_(options), window_(gui.CreateWindow(spec)) {
  window_->SetHandler([this](const kxgui::Notification& n) {
    if (n.event == kxgui::Event::Close) return window_->EndModal(kxplat::IDCANCEL);
    if (n.event != kxgui::Event::Clicked) return;
    if (n.id == kOk) return OnOK();
    if (n.id == kCancel) return window_->EndModal(kxplat::IDCANCEL);
    OnClicked(n.id);
  });
}

CMotionDialogBase::~CMotionDialogBase() { window_->SetHandler(nullptr); }

int CMotionDialogBase::DoModal() {
  OnInitDialog();
  return window_->RunModal() == kxplat::IDOK ? kxplat::IDOK : kxplat::IDCANCEL;
}

CKeyTypeMotionDialog::CKeyTypeMotionDialog(kxgui::Gui& gui, kxgui::Window*, ZQRExportOptions* options, int resource)
    : CMotionDialogBase(gui, MotionDialogSpec(GetMotionDialogDef(resource)), options),
      def_(GetMotionDialogDef(resource)) {}

void CKeyTypeMotionDialog::OnInitDialog() {
  const int32_t keyType = options_->*def_.keyType;
  window_->SetChecked(keyType == 1 ? kKey : keyType == 2 ? kTKey : kAll, true);
  const uint32_t channels = options_->*def_.channels;
  for (const MotionChannel& c : def_.checks) window_->SetChecked(c.id, (channels & c.bits) != 0);
}

void CKeyTypeMotionDialog::OnOK() {
  if (window_->IsChecked(kAll)) options_->*def_.keyType = 0;
  else if (window_->IsChecked(kKey)) options_->*def_.keyType = 1;
  else if (window_->IsChecked(kTKey)) options_->*def_.keyType = 2;
  // Channels the dialog cannot show are cleared.
  uint32_t channels = kOutput;
  for (const MotionChannel& c : def_.checks)
    if (window_->IsChecked(c.id)) channels |= c.bits;
  options_->*def_.channels = channels;
  window_->EndModal(kxplat::IDOK);
}

CMorphMotionSettingDialog::CMorphMotionSettingDialog(kxgui::Gui& gui, kxgui::Window*, ZQRExportOptions* options)
    : CMotionDialogBase(gui, MorphDialogSpec(), options) {
  window_->SetMaxLength(kPositionEdit, kDialogTextMax);
  window_->SetMaxLength(kNormalEdit, kDialogTextMax);
}

void CMorphMotionSettingDialog::OnInitDialog() {
  window_->SetChecked(kUseTargetMorph, options_->xsiUseTargetMorph != 0);
  window_->SetChecked(kConvertShape, options_->xsiConvertShape != 0);
  window_->SetChecked(kShapeOptimize, options_->shapeMotOptimize != 0);
  window_->SetText(kPositionEdit, FormatDialogFloat(options_->xsiShapeVtxPosEpsilon));
  window_->SetText(kNormalEdit, FormatDialogFloat(options_->xsiShapeVtxNorEpsilon));
  const uint32_t channels = options_->outputMorphWtMotion;
  window_->SetChecked(kMorphPosition, (channels & 0x1) != 0);
  window_->SetChecked(kMorphNormal, (channels & 0x2) != 0);
  window_->SetChecked(kMorphColor, (channels & 0x4) != 0);
  ApplyConvertShape();
}

void CMorphMotionSettingDialog::OnClicked(int id) {
  if (id == kConvertShape) ApplyConvertShape();
  if (id == kShapeOptimize) ApplyShapeOptimize();
}

void CMorphMotionSettingDialog::ApplyConvertShape() {
  const bool convert = window_->IsChecked(kConvertShape);
  window_->Enable(kShapeOptimize, convert);
  window_->Enable(kMorphColor, !convert);
  window_->Enable(kUseTargetMorph, !convert);
  if (convert) {
    ApplyShapeOptimize();
  } else {
    for (int id : {kEpsilonGroup, kPositionLabel, kPositionEdit, kNormalLabel, kNormalEdit}) window_->Enable(id, false);
  }
}

void CMorphMotionSettingDialog::ApplyShapeOptimize() {
  const bool on = window_->IsChecked(kShapeOptimize);
  for (int id : {kEpsilonGroup, kPositionLabel, kPositionEdit, kNormalLabel, kNormalEdit}) window_->Enable(id, on);
}

void CMorphMotionSettingDialog::OnOK() {
  // Disabled boxes count with their check state.
  options_->xsiUseTargetMorph = window_->IsChecked(kUseTargetMorph) ? 1 : 0;
  options_->xsiConvertShape = window_->IsChecked(kConvertShape) ? 1 : 0;
  options_->shapeMotOptimize = window_->IsChecked(kShapeOptimize) ? 1 : 0;
  options_->xsiShapeVtxPosEpsilon = ParseDialogFloat(window_->GetText(kPositionEdit));
  options_->xsiShapeVtxNorEpsilon = ParseDialogFloat(window_->GetText(kNormalEdit));
  uint32_t channels = kOutput;
  if (window_->IsChecked(kMorphPosition)) channels |= 0x1;
  if (window_->IsChecked(kMorphNormal)) channels |= 0x2;
  if (window_->IsChecked(kMorphColor)) channels |= 0x4;
  options_->outputMorphWtMotion = channels;
  window_->EndModal(kxplat::IDOK);
}

}  // namespace xsiexp
