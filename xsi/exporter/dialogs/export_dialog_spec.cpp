// The export dialog's window: its controls in a grid, sized for the
// platform's GUI font; the pixel rectangles only guide a fixed layout.
#include "export_dialog.h"

#include <zqr.h>

namespace xsiexp {
namespace {

using kxgui::ControlKind;
using kxgui::ControlSpec;
using K = ControlKind;

// Static texts and frames that code never reaches keep ids of their own.
enum : int {
  kTargetLabel = 3000, kCurrentLabel, kDirLabel, kFileTypeLabel,
  kResetLabel = 3006, kObjectGroup, kMotionGroup,
};

}  // namespace

std::string ExportDialogCaption() {
  return std::string("ZQR Exporter for XSI 6.x") + " Ver " + "0.99.50.00" + " ( " + zqSysGetVersion() + " )";
}

kxgui::WindowSpec ExportDialogSpec() {
  using namespace exportdlg;
  kxgui::WindowSpec w;
  w.title = "Export ZQR";
  w.modal = true;
  w.grid = true;
  w.width = 425;
  w.height = 505;
  // Dialog units of the original layout, as pixels.
  auto add = [&w](int id, K kind, const char* text, int x, int y, int cx, int cy, int row, int column, int span = 1) {
    ControlSpec c{id, kind, text, {x * 3 / 2, y * 13 / 8, (x + cx) * 3 / 2, (y + cy) * 13 / 8}};
    c.cell = {row, column, 1, span};
    w.controls.push_back(std::move(c));
  };
  add(kTargetLabel, K::Label, "Target Resource :", 11, 7, 52, 8, 0, 0);
  add(kScene, K::Radio, "Scene", 68, 7, 34, 10, 0, 1);
  add(kSelect, K::Radio, "Select", 107, 7, 34, 10, 0, 2);
  add(kCurrentLabel, K::Label, "Current Resource :", 8, 22, 56, 8, 1, 0);
  add(kResource, K::Edit, "", 65, 20, 171, 14, 1, 1, 4);
  w.controls.back().path = true;
  add(kBrowseResource, K::Button, "Browse", 238, 19, 33, 14, 1, 5);
  add(kDirLabel, K::Label, "Output &Dir :", 28, 37, 36, 8, 2, 0);
  add(kOutputDir, K::Edit, "", 65, 36, 171, 14, 2, 1, 4);
  w.controls.back().path = true;
  add(kBrowseDir, K::Button, "Browse", 238, 36, 33, 14, 2, 5);

  add(kFileTypeLabel, K::Label, "FileType :", 18, 60, 36, 8, 3, 0);
  add(kAscii, K::Radio, "ASCII", 57, 60, 33, 10, 3, 1);
  add(kBinary, K::Radio, "BINARY", 90, 60, 40, 10, 3, 2);
  add(kUseFileName, K::Check, "Output File Name :", 141, 59, 67, 10, 3, 3);
  add(kFileName, K::Edit, "", 209, 57, 64, 14, 3, 4, 2);
  add(kFloatTypeLabel, K::Label, "FloatType :", 18, 74, 36, 8, 4, 0);
  add(kHexa, K::Radio, "HEXA", 57, 74, 33, 10, 4, 1);
  add(kDecimal, K::Radio, "DECIMAL", 90, 74, 39, 10, 4, 2);
  add(kOutputPicture, K::Check, "Output Picture", 141, 76, 58, 10, 4, 3);
  add(kOverwritePicture, K::Check, "OverWrite Picture", 201, 76, 67, 10, 4, 4, 2);
  add(kFormatLabel, K::Label, "Format Option :", 6, 88, 50, 8, 5, 0);
  add(kViewDefault, K::Check, "View Default", 58, 88, 50, 11, 5, 1);
  add(kInsertComment, K::Check, "Insert Comment", 111, 88, 58, 11, 5, 2);
  add(kInsertTab, K::Check, "Insert Tab", 175, 88, 41, 11, 5, 3);
  add(kFileOptimize, K::Check, "Optimize", 222, 88, 38, 11, 5, 4);
  add(kSi3dScene, K::Check, "SI3D Scene", 58, 105, 50, 10, 6, 1);
  add(kSiIk, K::Check, "SI IK", 111, 105, 30, 10, 6, 2);
  add(kCheckEffAnim, K::Check, "Check eff Anim", 143, 105, 58, 10, 6, 3);
  add(kPeltaMna, K::Check, "Get Pelta MNA", 206, 105, 73, 10, 6, 4, 2);

  add(kObjectGroup, K::Group, "Object :", 7, 116, 269, 12, 7, 0, 6);
  add(kSelectObject, K::Check, "Select Object", 19, 127, 55, 10, 8, 0);
  add(kOutputHideObject, K::Check, "Output Hide Object", 78, 127, 72, 10, 8, 1);
  add(kObjectOptimize, K::Check, "Optimize", 154, 127, 41, 10, 8, 2);
  add(kOutputMesh, K::Check, "Output Mesh", 19, 139, 53, 10, 9, 0);
  add(kOutputCamera, K::Check, "Output Camera", 78, 139, 58, 10, 9, 1);
  add(kOutputLight, K::Check, "Output Light", 154, 139, 52, 10, 9, 2);
  add(kResetLabel, K::Label, "Reset Scaling :", 20, 152, 50, 8, 10, 0);
  add(kResetScalingX, K::Check, "X", 78, 152, 20, 10, 10, 1);
  add(kResetScalingY, K::Check, "Y", 99, 152, 20, 10, 10, 2);
  add(kResetScalingZ, K::Check, "Z", 121, 152, 20, 10, 10, 3);

  add(kMotionGroup, K::Group, "Motion :", 7, 169, 269, 12, 11, 0, 6);
  add(kMotionNode, K::Check, "Output Node", 19, 182, 53, 12, 12, 0);
  add(kNodeSetting, K::Button, "Node Motion Setting", 90, 180, 73, 14, 12, 1, 2);
  add(kNodeOptimize, K::Check, "Optimize", 177, 181, 41, 10, 12, 3);
  add(kMotionMorph, K::Check, "Output Morph", 19, 198, 53, 12, 13, 0);
  add(kMorphSetting, K::Button, "Morph Motion Setting", 90, 197, 73, 14, 13, 1, 2);
  add(kUseUserFps, K::Check, "UserFPS :", 177, 195, 40, 10, 13, 3);
  add(kUserFps, K::Edit, "", 220, 193, 40, 14, 13, 4);
  add(kMotionMaterial, K::Check, "Output Material", 19, 214, 58, 14, 14, 0);
  add(kMaterialSetting, K::Button, "Material Motion Setting", 90, 214, 73, 14, 14, 1, 2);
  add(kMotionTexture, K::Check, "Output Texture", 19, 232, 58, 14, 15, 0);
  add(kTextureSetting, K::Button, "Texture Motion Setting", 90, 231, 73, 14, 15, 1, 2);
  add(kDisplayMotion, K::Check, "Output Display(Hide Motion)", 177, 232, 93, 10, 15, 3, 3);
  add(kMotionCamera, K::Check, "Output Camera", 19, 250, 58, 14, 16, 0);
  add(kCameraSetting, K::Button, "Camera Motion Setting", 90, 248, 73, 14, 16, 1, 2);
  add(kMotionLight, K::Check, "Output Light", 19, 268, 52, 14, 17, 0);
  add(kLightSetting, K::Button, "Light Motion Setting", 90, 265, 73, 14, 17, 1, 2);
  add(kSeparateTrack, K::Check, "Separate MotionTrack", 177, 268, 80, 10, 17, 3, 3);

  add(kSaveRes, K::Button, "Save Res", 7, 292, 31, 14, 18, 0);
  add(kInitalize, K::Button, "Initalize", 43, 292, 31, 14, 18, 1);
  add(kReset, K::Button, "Reset", 80, 292, 31, 14, 18, 2);
  add(kOk, K::DefaultButton, "&OK", 166, 292, 50, 14, 18, 4);
  add(kCancel, K::Button, "&Cancel", 225, 292, 50, 14, 18, 5);
  return w;
}

}  // namespace xsiexp
