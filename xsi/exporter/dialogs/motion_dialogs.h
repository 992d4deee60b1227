// The motion setting dialogs the export dialog opens: five of one shape
// (a key type and the channels of node, camera, light, material and texture
// motions) and the morph dialog. OK writes into the options record at once;
// Cancel leaves it untouched.
#pragma once

#include <platform/gui/gui.h>

#include <kxr_records.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace xsiexp {

// Control ids shared by the key-type dialogs and the morph dialog.
namespace motiondlg {
enum : int {
  kOk = 1, kCancel = 2,
  kAll = 1020, kKey = 1021, kTKey = 1022,
  kMorphPosition = 1044, kMorphNormal = 1045, kMorphColor = 1029,
  kConvertShape = 1048, kShapeOptimize = 1053, kEpsilonGroup = 1054, kPositionEdit = 1055,
  kPositionLabel = 1056, kNormalEdit = 1057, kNormalLabel = 1058, kUseTargetMorph = 1059,
};
}  // namespace motiondlg

// One channel check box: its id, text and the bits it stands for.
struct MotionChannel {
  int id;
  const char* text;
  uint32_t bits;
};

// One key-type dialog: resource id, caption, size in dialog units, and the
// fields it edits.
struct MotionDialogDef {
  int resource;
  const char* caption;
  int width, height;
  int32_t ZQRExportOptions::*keyType;
  uint32_t ZQRExportOptions::*channels;
  std::vector<MotionChannel> checks;
};

// Resources 1000 node, 1001 camera, 1002 light, 1003 material, 1004 texture.
const MotionDialogDef& GetMotionDialogDef(int resource);
kxgui::WindowSpec MotionDialogSpec(const MotionDialogDef& def);
kxgui::WindowSpec MorphDialogSpec();

// What every setting dialog shares: a modal window on an options record.
class CMotionDialogBase {
 public:
  virtual ~CMotionDialogBase();
  CMotionDialogBase(const CMotionDialogBase&) = delete;
  CMotionDialogBase& operator=(const CMotionDialogBase&) = delete;
  // 1 (OK) or 2 (Cancel).
  int DoModal();
  kxgui::Window& Win() { return *window_; }

 protected:
  CMotionDialogBase(kxgui::Gui& gui, const kxgui::WindowSpec& spec, ZQRExportOptions* options);
  virtual void OnInitDialog() = 0;
  virtual void OnOK() = 0;
  virtual void OnClicked(int id) { (void)id; }

  ZQRExportOptions* options_;
  std::unique_ptr<kxgui::Window> window_;
};

class CKeyTypeMotionDialog : public CMotionDialogBase {
 public:
  CKeyTypeMotionDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options, int resource);

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  const MotionDialogDef& def_;
};

class CNodeMotionSettingDialog : public CKeyTypeMotionDialog {
 public:
  CNodeMotionSettingDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options)
      : CKeyTypeMotionDialog(gui, parent, options, 1000) {}
};
class CCameraMotionSettingDialog : public CKeyTypeMotionDialog {
 public:
  CCameraMotionSettingDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options)
      : CKeyTypeMotionDialog(gui, parent, options, 1001) {}
};
class CLightMotionSettingDialog : public CKeyTypeMotionDialog {
 public:
  CLightMotionSettingDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options)
      : CKeyTypeMotionDialog(gui, parent, options, 1002) {}
};
class MaterialMotionSettingDialog : public CKeyTypeMotionDialog {
 public:
  MaterialMotionSettingDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options)
      : CKeyTypeMotionDialog(gui, parent, options, 1003) {}
};
class TextureMotionSettingDialog : public CKeyTypeMotionDialog {
 public:
  TextureMotionSettingDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options)
      : CKeyTypeMotionDialog(gui, parent, options, 1004) {}
};

// Resource 1005: the shape settings, epsilons and morph channels.
class CMorphMotionSettingDialog : public CMotionDialogBase {
 public:
  CMorphMotionSettingDialog(kxgui::Gui& gui, kxgui::Window* parent, ZQRExportOptions* options);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnClicked(int id) override;

 private:
  void ApplyConvertShape();
  void ApplyShapeOptimize();
};

}  // namespace xsiexp
