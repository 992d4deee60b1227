// The host's current time as the scene set-up found it, put back at the end
// of an export and after each step that moved it.
#include <mth_shell.h>

namespace {

MTime g_savedTime;

}  // namespace

void mthSaveCurrentTime() { g_savedTime = MAnimControl::currentTime(); }

void mthRestoreCurrentTime() { MAnimControl::setCurrentTime(g_savedTime); }
