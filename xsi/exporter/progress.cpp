// The progress state and its reports.
#include "progress.h"

namespace xsiexp {
namespace {

struct State {
  int range = 0;
  int reserve = 0;
  int position = 0;
  std::string text;
  ProgressCallback callback = nullptr;
  CProgressDialog* dialog = nullptr;
};

State& S() {
  static State state;
  return state;
}

void Report(int kind) {
  if (S().callback) S().callback(kind, S().dialog);
}

}  // namespace

void ProgressReset() {
  State& s = S();
  s.range = 0;
  s.reserve = 200;
  s.position = 1;
  s.text.clear();
  if (s.callback) {
    Report(kProgressRange);
    Report(kProgressPosition);
  }
}

void ProgressAddRange(int total) {
  State& s = S();
  if (s.reserve > 0) {
    int d = total - s.reserve;
    if (d < 0 || d >= s.reserve) {
      s.reserve = 0;
      s.range = d;
    } else {
      s.range += d;
      s.reserve -= d;
    }
  } else if (s.range < total) {
    s.range = total;
  }
  Report(kProgressRange);
}

int ProgressGetRange() { return S().range + S().reserve; }

void ProgressSetText(const std::string& text) {
  S().text = text;
  Report(kProgressText);
}

std::string ProgressGetText() { return S().text; }

int ProgressGetPosition() { return S().position; }

void ProgressStep() {
  ++S().position;
  Report(kProgressPosition);
}

void ProgressSetPosition(int position) {
  S().position = position;
  Report(kProgressPosition);
}

void ProgressFinish() {
  for (int p = S().position; p < ProgressGetRange(); p += 10) ProgressSetPosition(p);
  S().text.clear();
}

void ProgressClear() {
  S().range = 0;
  S().position = 0;
  S().callback = nullptr;
  S().dialog = nullptr;
}

void ProgressSetCallback(ProgressCallback callback, CProgressDialog* dialog) {
  S().callback = callback;
  S().dialog = dialog;
}

}  // namespace xsiexp
