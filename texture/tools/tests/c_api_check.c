/* A C99 program that sees nothing but the tools' public header. */
#include <string.h>

#include "tttools.h"

int main(void) {
    int count = 0;
    const TTHelpLine* rows = TTGetHelpTable(TT_CONVERTER_PVR, &count);
    char out[TT_JOIN_PATH_MAX];
    if (!rows || count != 67) return 1;
    if (strcmp(TTGetDdsConverterVersion(), "1.11.00") != 0) return 1;
    return TTMakePvr0Path(out, "/a/b.tga") && strcmp(out, "/a/b_0.pvr") == 0 ? 0 : 1;
}
