/* The Direct3D data half's header seen from a C99 program. */
#include <string.h>

#include "kxruntime_d3d9.h"

/* Each check returns its own number, so the exit status tells which one failed. */
int main(void) {
    KXObjectStatistics s;
    KXS_VECTOR v;
    float w[4];
    float stored[2] = {0.25f, 0.5f};
    kxClearObjectStatistics(&s);
    if (s.objects != 0 || s.textures != 0) return 1;
    /* Ten bits a component, x lowest: 1 is 0x1FF, -1 is 0x201 and 0.5 is 0x0FF. */
    if (kxPackNormal(1.0f, -1.0f, 0.5f) != 0x0FF805FFu) return 2;
    kxUnpackNormal(0x1FFu, &v);
    if (v.x != 1.0f) return 3;
    if (kxGetVtxTexCoordOffset(0x7001u | 0x2u | 0x10000u) != 36) return 4;
    kxReadFloatWeights(w, 2, stored);
    /* The last weight is not stored: 1 - 0.25 - 0.5 = 0.25. */
    if (w[2] != 0.25f) return 5;
    if (kxSin(0x4000) != 1.0f) return 6;
    return kxGetObjectCopySize(NULL) == 0 ? 0 : 7;
}
