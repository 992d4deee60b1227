// The progress window of the interactive export: modeless, a bar of 0 to
// 100 and a status line, fed by the progress callback. The export runs on
// the window thread, so every change is painted at once.
#pragma once

#include <platform/gui/gui.h>

#include <memory>
#include <string>

#include "progress_display.h"

namespace xsiexp {

namespace progressdlg {
enum : int { kBar = 1158, kText = 1159 };
}  // namespace progressdlg

kxgui::WindowSpec ProgressWindowSpec();

class ProgressWindow : public CProgressDialog {
 public:
  explicit ProgressWindow(kxgui::Gui& gui) : gui_(gui) {}
  ~ProgressWindow() override { Destroy(); }

  // Makes and shows the window: the bar at 0 of 0..range, "output status...".
  void Create(kxgui::Window* parent, int range);
  void Destroy() { window_.reset(); }
  void SetProgressPos(int position) override;
  void SetStatusText(const std::string& text) override;
  kxgui::Window* Win() { return window_.get(); }

 private:
  kxgui::Gui& gui_;
  std::unique_ptr<kxgui::Window> window_;
};

}  // namespace xsiexp
