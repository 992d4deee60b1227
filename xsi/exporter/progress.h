// The export's one progress state: a planned range, a reserve for work whose
// size is still open, a position and a status text. Reports go to one
// callback when a window listens; otherwise they only change the state.
#pragma once

#include <string>

namespace xsiexp {

class CProgressDialog;

// Kinds of report: the range, the position or the text changed.
enum ProgressReport { kProgressRange = 0, kProgressPosition = 1, kProgressText = 2 };
using ProgressCallback = void (*)(int kind, CProgressDialog* dialog);

void ProgressReset();
void ProgressAddRange(int total);
int ProgressGetRange();  // range + reserve
void ProgressSetText(const std::string& text);
std::string ProgressGetText();
int ProgressGetPosition();
void ProgressStep();
void ProgressSetPosition(int position);
void ProgressFinish();
void ProgressClear();
void ProgressSetCallback(ProgressCallback callback, CProgressDialog* dialog);

}  // namespace xsiexp
