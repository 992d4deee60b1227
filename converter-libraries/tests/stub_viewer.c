/* A stand-in for a target's viewer library: keeps what the preview hands it
 * so that the tests can look at it through the module handle the preview
 * returns. Built without "ViewerMain" as well (STUB_VIEWER_NO_MAIN). */
#include "ZqrToKx.h"

#define STUB_EXPORT __attribute__((visibility("default")))

static int g_calls;
static KXViewerData* g_data;
static int g_mode;
static int g_open;

#ifndef STUB_VIEWER_NO_MAIN
/* Result 1 counts the calls since the library was loaded; result 2 echoes the mode. */
STUB_EXPORT int ViewerMain(KXViewerData* data, int* result1, int* result2, int mode) {
    ++g_calls;
    g_data = data;
    g_mode = mode;
    g_open = 1;
    *result1 = g_calls;
    *result2 = mode + 100;
    return 0;
}
#endif

STUB_EXPORT int GetViewerOpenFlag(void) { return g_open; }

STUB_EXPORT const KXViewerData* StubViewerData(void) { return g_data; }
STUB_EXPORT int StubViewerCalls(void) { return g_calls; }
STUB_EXPORT int StubViewerMode(void) { return g_mode; }
STUB_EXPORT void StubViewerClose(void) { g_open = 0; }
