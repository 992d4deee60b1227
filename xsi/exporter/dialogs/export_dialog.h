// CExportDialog: the modal dialog of the interactive export. It edits the
// export options and the tool settings of an ExportSettings: the scene
// resource in use, the output folder and file, the file format, the object
// and motion switches, each motion kind through its own setting dialog.
// OK stores the options into the scene resource and lets the export run.
#pragma once

#include <platform/gui/gui.h>

#include <kxr_records.h>

#include <memory>
#include <string>

#include "export_settings.h"

namespace xsiexp {

// Control ids of the dialog.
namespace exportdlg {
enum : int {
  kOk = 1, kCancel = 2,
  kOutputDir = 201, kBrowseDir = 202,
  kAscii = 1000, kBinary = 1001, kHexa = 1002, kDecimal = 1003,
  kOutputPicture = 1004, kOverwritePicture = 1005,
  kViewDefault = 1006, kInsertComment = 1007, kInsertTab = 1008, kFileOptimize = 1009,
  kOutputMesh = 1010, kOutputCamera = 1011, kOutputLight = 1012,
  kMotionNode = 1013, kNodeSetting = 1014, kMotionCamera = 1015, kMotionLight = 1016,
  kCameraSetting = 1017, kLightSetting = 1018, kNodeOptimize = 1019, kObjectOptimize = 1020,
  kMotionMaterial = 1021, kMaterialSetting = 1022, kMotionTexture = 1023, kTextureSetting = 1024,
  kMotionMorph = 1025, kMorphSetting = 1026,
  kSelectObject = 1033, kDisplayMotion = 1041, kUseUserFps = 1042, kUserFps = 1043,
  kSiIk = 1046, kOutputHideObject = 1047, kUseFileName = 1051, kFileName = 1052,
  kCheckEffAnim = 1057, kSeparateTrack = 1061, kFormatLabel = 1062,
  kScene = 1063, kSelect = 1064, kResource = 1065, kBrowseResource = 1066,
  kSaveRes = 1067, kInitalize = 1068, kReset = 1069, kPeltaMna = 1070,
  kResetScalingX = 1071, kResetScalingY = 1072, kResetScalingZ = 1073,
  kSi3dScene = 2019,
  kFloatTypeLabel = 3004,  // a static text of its own id: it is hidden
};
}  // namespace exportdlg

// The window of the dialog, laid out for the GUI layer's grid.
kxgui::WindowSpec ExportDialogSpec();

// "ZQR Exporter for XSI 6.x Ver 0.99.50.00 ( <scene library banner> )".
std::string ExportDialogCaption();

class CExportDialog {
 public:
  // `options`: the record edited, usually the settings' own; null edits a
  // record of the dialog's own, set to the defaults. `parent` may be null.
  CExportDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options, ExportSettings& settings);
  ~CExportDialog();
  CExportDialog(const CExportDialog&) = delete;
  CExportDialog& operator=(const CExportDialog&) = delete;

  // 1 (OK) or 2 (Cancel).
  int DoModal();
  // Every control from the options, and back.
  void UpdateControls();
  void ReadControls();
  // The output folder browser, started at `path`; the choice replaces it.
  bool ChooseFolder(std::string& path);
  // The resource file dialog; false when cancelled or the path is longer
  // than `maxLength`.
  bool ChooseResourceFile(std::string& path, size_t maxLength);

  kxgui::Window& Win() { return *window_; }
  const ZQRExportOptions& Options() const { return *options_; }

 private:
  void OnInitDialog();
  void OnNotify(const kxgui::Notification& n);
  void OnClicked(int id);
  void OnResourceTextChanged();
  void OnOK();
  void OnSaveRes();
  void RunMotionDialog(int button);
  void ApplyEnabling();
  void SaveResource();

  kxgui::Gui& gui_;
  ZQRExportOptions own_{};
  ZQRExportOptions* options_;
  ExportSettings& settings_;
  // The hidden object Optimize switch: the option resource has no field for
  // it, so it lives in the dialog only.
  int objectOptimize_ = 0;
  std::unique_ptr<kxgui::Window> window_;
};

}  // namespace xsiexp
