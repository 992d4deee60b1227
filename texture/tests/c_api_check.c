/* Compiles the public header as C99 and makes a few calls through it. */
#include "ttlib.h"

int main(void) {
    TTConvertSettings* settings = TTGetWorkingSettings();
    TTInitPvrSettings(settings);
    if (settings->target != TT_TARGET_PVR) return 1;
    if (TTGetSizeCode(256, 32) != 0x36) return 1;
    return TTErrorCode(TTGetLastError()) == TT_OK ? 0 : 1;
}
