/* Compiles the public headers as C99 and makes a few calls through them. */
#include <stdio.h>

#include "pixlo.h"
#include "ttlib.h"

/* The path forms of the texture header readers, which C reaches by their
 * own names: the stream readers keep the shared ones. */
static int HeaderReadersByPath(void) {
    const char* pvr = "texture_c_api.pvr";
    const char* gvr = "texture_c_api.gvr";
    unsigned char texels[4 * 2 * 2] = {0};
    TTTextureHeader header = {0, 0, 0};
    int ok = TTWritePvrFile(pvr, 7, 0, 0x0101, 4, 2, sizeof texels, texels, 0) == 1 &&
             TTWriteGvrFile(gvr, 7, 0, 0x0005, 4, 4, sizeof texels, texels) == 1 &&
             TTReadTextureHeaderFile(&header, pvr) == sizeof texels && header.type == 0x0101 &&
             header.width == 4 && header.height == 2 && TTReadGvrtHeaderFile(&header, gvr) == sizeof texels &&
             header.type == 0x0005 && header.height == 4 && TTReadGvrtHeaderFile(&header, pvr) == 0;
    remove(pvr);
    remove(gvr);
    return ok;
}

int main(void) {
    TTConvertSettings* settings = TTGetWorkingSettings();
    TTInitPvrSettings(settings);
    if (settings->target != TT_TARGET_PVR) return 1;
    if (TTGetSizeCode(256, 32) != 0x36) return 1;
    if (PixloIsTextureComboAllowed(1, 3, 0, 0) != 0 || PixloGetPaletteKind(0x0901, 0) != 0) return 1;
    if (!HeaderReadersByPath()) return 1;
    return TTErrorCode(TTGetLastError()) == TT_OK ? 0 : 1;
}
