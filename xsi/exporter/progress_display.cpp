// Scaling progress reports onto the progress window's bar.
#include "progress_display.h"

#include <cmath>

namespace xsiexp {
namespace {

double g_scale = 0.0;
int g_lastShown = 0;

}  // namespace

void ExportProgressCallback(int kind, CProgressDialog* dialog) {
  switch (kind) {
    case kProgressRange: {
      int total = ProgressGetRange();
      // An empty range shows nothing rather than dividing by zero.
      g_scale = total != 0 ? 100.0 / total : 0.0;
      break;
    }
    case kProgressPosition: {
      int p = static_cast<int>(std::trunc(ProgressGetPosition() * g_scale));
      if (p != g_lastShown) {
        if (dialog) dialog->SetProgressPos(p);
        g_lastShown = p;
      }
      break;
    }
    case kProgressText:
      if (dialog) dialog->SetStatusText(ProgressGetText());
      break;
    default:
      break;
  }
}

}  // namespace xsiexp
