// The progress window's controls and updates.
#include "progress_window.h"

namespace xsiexp {

kxgui::WindowSpec ProgressWindowSpec() {
  using K = kxgui::ControlKind;
  kxgui::WindowSpec w;
  w.title = "XSItoZQR";
  w.grid = true;
  w.width = 187 * 3 / 2;
  w.height = 73 * 13 / 8;
  kxgui::ControlSpec text{progressdlg::kText, K::Label, "ZQR Export", {10, 24, 270, 44}};
  text.cell = {0, 0};
  kxgui::ControlSpec bar{progressdlg::kBar, K::Progress, "Progress1", {10, 57, 270, 80}};
  bar.cell = {1, 0};
  w.controls = {text, bar};
  return w;
}

void ProgressWindow::Create(kxgui::Window*, int range) {
  window_ = gui_.CreateWindow(ProgressWindowSpec());
  window_->SetProgressRange(progressdlg::kBar, range);
  window_->SetProgress(progressdlg::kBar, 0);
  window_->SetText(progressdlg::kText, "output status...");
  window_->ShowWindow(true);
  window_->Repaint();
}

void ProgressWindow::SetProgressPos(int position) {
  if (!window_) return;
  window_->SetProgress(progressdlg::kBar, position);
  window_->Repaint();
}

void ProgressWindow::SetStatusText(const std::string& text) {
  if (!window_) return;
  window_->SetText(progressdlg::kText, text);
  window_->Repaint();
}

}  // namespace xsiexp
