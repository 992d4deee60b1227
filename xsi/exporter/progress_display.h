// The display side of the progress state: the callback the interactive
// export installs, which scales positions onto a bar of 0 to 100 and shows
// the status text. The window itself implements CProgressDialog.
#pragma once

#include <string>

#include "progress.h"

namespace xsiexp {

class CProgressDialog {
 public:
  virtual ~CProgressDialog() = default;
  virtual void SetProgressPos(int position) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

// Kind 0 takes the scale from the range, kind 1 moves the bar when the
// scaled position changed (the last shown position is kept from one export
// to the next), kind 2 shows the text.
void ExportProgressCallback(int kind, CProgressDialog* dialog);

}  // namespace xsiexp
