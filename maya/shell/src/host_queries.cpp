// The export clock, small text helpers, one-line MEL queries of the host's
// session, and node names.
#include <mdt.h>
#include <mth_shell.h>

#include "mel.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

MthClock g_clock{0, 0};
MthClock* g_current = &g_clock;
int g_angularUnit = 0;

// A monotonic wall clock: the export's time is what the user waits, and
// the process clock of the original counts CPU time here.
double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// An empty string stands for no answer, so the comparisons built on this fall to their defaults:
// mthGetUpAxis gives 0 and mthIsJapanese false.
MString FirstAnswer(const char* command) {
  MStringArray answers;
  mdt::MelStrings(command, &answers);
  return answers.length() > 0 ? answers[0] : MString();
}

}  // namespace

extern "C" {

void mthClockStart(MthClock* clock) {
  g_current = clock ? clock : &g_clock;
  g_current->start = g_current->last = Now();
}

void mthClockElapsed(MthClock* clock, double* seconds) {
  if (!seconds) return;
  g_current = clock ? clock : &g_clock;
  double now = Now();
  *seconds = now - g_current->start;
  // Elapsed time counts from start, not from last: with a start at 10.0, calls at 12.5 and 15.0
  // give 2.5 and 5.0.
  g_current->last = now;
}

int mthAtoi(const char* text) {
  if (!text) return 0;
  unsigned hex = 0;
  int value = 0;
  // The prefix needs its own branch because %d stops at the x: "0x1F" would read as 0 instead of
  // 31. Text with no leading number gives 0, and "12ab" gives 12.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return std::sscanf(text + 2, "%x", &hex) == 1 ? static_cast<int>(hex) : 0;
  return std::sscanf(text, "%d", &value) == 1 ? value : 0;
}

void mthReplaceChar(char* text, char from, char to) {
  if (!text) return;
  for (; *text; ++text)
    if (*text == from) *text = to;
}

const char* mthGetTimeString(void) {
  static char text[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char full[64];
  asctime_r(&local, full);
  // asctime_r ends its 24 characters with a newline, which the precision cuts off. The result
  // lives in a static buffer that the next call overwrites.
  std::snprintf(text, sizeof text, "%.24s", full);
  return text;
}

bool mthGetAutoKeyframe(void) {
  int state = 0;
  MGlobal::executeCommand("autoKeyframe -query -state", state, false, false);
  return state != 0;
}

void mthSetAutoKeyframe(bool on) {
  mdt::MelRun(std::string("autoKeyframe -state ") + (on ? "true" : "false"));
}

void mthGetUserInitKxrPath(char* path, size_t size) {
  if (!path || size == 0) return;
  // The folder is joined without a separator, so the answer has to end in one; the result is cut
  // to fit size.
  std::snprintf(path, size, "%s%s", FirstAnswer("internalVar -userAppDir").asChar(), "userInit.kxr");
}

void mthUpdateAngularUnit(void) {
  MString unit = FirstAnswer("optionVar -q workingUnitAngular");
  // An answer other than these two leaves the cached unit as it was.
  if (unit == "rad") g_angularUnit = 1;
  else if (unit == "deg") g_angularUnit = 0;
}

int mthGetAngularUnit(void) { return g_angularUnit; }

int mthGetUpAxis(void) { return FirstAnswer("upAxis -q -axis") == "z" ? 1 : 0; }

}  // extern "C"

MString mthGetUiLanguage() { return FirstAnswer("about -uiLanguage"); }

bool mthIsJapanese() { return mthGetUiLanguage() == "ja_JP"; }

MString mthGetWorkspacePath() { return FirstAnswer("workspace -query -fullName"); }

MString mthGetNodeName(const MObject& node) {
  if (node.isNull()) return MString();
  return MFnDependencyNode(node).name();
}

int mthGetShapeNodeName(int shapeID, char* name) {
  if (!name) return 0;
  // Emptied first so that each later failure leaves an empty string; the buffer must hold 256
  // bytes.
  name[0] = '\0';
  MObject shape;
  if (!DtShapeGetShapeNode(shapeID, shape)) return 0;
  MString text = mthGetNodeName(shape);
  if (text.length() == 0) return 0;
  std::snprintf(name, 256, "%s", text.asChar());
  return 1;
}
