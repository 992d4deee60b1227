// The progress window of one export, with its percentage status text.
#include <mdt.h>

#include <maya/global.h>

#include <cstdio>

namespace {

void ShowPercentage() {
  int maximum = MProgressWindow::progressMax();
  double percent = maximum != 0 ? 100.0 * MProgressWindow::progress() / maximum : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f%%", percent);
  MProgressWindow::setProgressStatus(text);
}

}  // namespace

void mthProgressOpen(const char* title, int minimum, int maximum) {
  MProgressWindow::reserve();
  MProgressWindow::setTitle(title ? title : "");
  MProgressWindow::setProgressRange(minimum, maximum);
  MProgressWindow::startProgress();
}

void mthProgressStart() { MProgressWindow::startProgress(); }

void mthProgressSet(int value) {
  MProgressWindow::setProgress(value);
  ShowPercentage();
}

int mthProgressGet() { return MProgressWindow::progress(); }

void mthProgressAdvance(int step) {
  MProgressWindow::advanceProgress(step);
  ShowPercentage();
}

void mthProgressEnd() { MProgressWindow::endProgress(); }
