/* Compiles the public headers as C99 and makes a few calls through them. */
#include "pixlo.h"
#include "ttlib.h"

int main(void) {
    TTConvertSettings* settings = TTGetWorkingSettings();
    TTInitPvrSettings(settings);
    if (settings->target != TT_TARGET_PVR) return 1;
    if (TTGetSizeCode(256, 32) != 0x36) return 1;
    if (PixloIsTextureComboAllowed(1, 3, 0, 0) != 0 || PixloGetPaletteKind(0x0901, 0) != 0) return 1;
    return TTErrorCode(TTGetLastError()) == TT_OK ? 0 : 1;
}
