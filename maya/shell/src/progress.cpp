// The progress window of one export, with its percentage status text.
#include <mdt.h>

#include <maya/global.h>

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace {

// The text "%.2f%%" makes of 100 * progress / maximum. It is shown after
// every step, so it is made from the exact hundredths with integers; only a
// value exactly halfway between two hundredths, or one below zero, is left
// to the floating-point printer and its rounding.
void ShowPercentage() {
  int maximum = MProgressWindow::progressMax();
  int value = MProgressWindow::progress();
  // A step that leaves the window where the last one did (a full window
  // takes no more) shows the same text again.
  static bool shown = false;
  static int shownMaximum = 0, shownValue = 0;
  static MString shownText;
  if (shown && maximum == shownMaximum && value == shownValue) {
    MProgressWindow::setProgressStatus(shownText);
    return;
  }
  shown = true;
  shownMaximum = maximum;
  shownValue = value;
  char text[64];
  int64_t scaled = int64_t(value) * 10000;  // hundredths times maximum
  int64_t rest = maximum > 0 && value >= 0 ? scaled % maximum : 0;
  if (maximum > 0 && value >= 0 && 2 * rest != maximum) {
    int64_t hundredths = scaled / maximum + (2 * rest > maximum ? 1 : 0);
    char* end = std::to_chars(text, text + 32, hundredths / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + hundredths % 100 / 10);
    *end++ = static_cast<char>('0' + hundredths % 10);
    *end++ = '%';
    *end = '\0';
  } else {
    double percent = maximum != 0 ? 100.0 * value / maximum : 0.0;
    std::snprintf(text, sizeof text, "%.2f%%", percent);
  }
  shownText = MString(text);
  MProgressWindow::setProgressStatus(shownText);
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
