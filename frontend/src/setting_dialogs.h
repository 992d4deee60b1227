// The eleven modeless setting dialogs (rows 1 to 11 of the window table):
// their own controls, loaded from the current target's current entry and
// stored into the current entries of all nine targets, and for four of
// them the target tab host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/dialogs.h"
#include "frontend/panels.h"

namespace zqkg {

enum class DialogBind { Check, Enum, Float, Int, Digits, Text, OutputTexture, UserMap, TestWord };

struct DialogControl {
  int id = 0;
  DialogBind kind = DialogBind::Check;
  const char* label = "";
  const char* field = nullptr;
  size_t offset = 0;  // TestWord: the word's index
  std::vector<int> enables{};  // a check box's dependants
  int labelId = 0;
  const char* group = nullptr;  // caption of the group the control is drawn in
};

struct SettingDialogDef {
  int row = 0;
  const char* caption = "";
  int resource = 0;
  const char* section = "";
  const char* showKey = "";
  int tabId = 0;  // 0: no target tab
  PageKind pageKind = PageKind::Object;
  std::vector<DialogControl> controls;
};
const SettingDialogDef& GetSettingDialogDef(int row);

class SettingDialog {
 public:
  SettingDialog(DialogFrontEnd& fe, kxgui::Gui& gui, int row);
  ~SettingDialog();
  kxgui::Window& Win() { return *window_; }
  TargetTabHost* Host() { return host_.get(); }
  void Load();
  void Store();
  void Show(bool shown);
  bool IsShown() const { return shown_; }
  void Destroy();  // saves its place, show key and current tab

 private:
  void OnNotify(const kxgui::Notification& n);
  void ApplyEnabling();
  void UpdateLabelButton(int x, int y);
  DialogFrontEnd& fe_;
  kxgui::Gui& gui_;
  const SettingDialogDef& def_;
  std::unique_ptr<kxgui::Window> window_;
  std::unique_ptr<TargetTabHost> host_;
  bool shown_ = false;
  bool loading_ = false;
};

}  // namespace zqkg
