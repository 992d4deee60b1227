// The version text of Pixlo. Each deliverable links the build of its own
// version (PIXLO_VERSION_PREFIX), so one texture library serves them all.
#include "pixlo.h"

extern "C" const char* PixloGetVersion(void) {
    static const char text[] = PIXLO_VERSION_PREFIX __DATE__ " " __TIME__;
    return text;
}
