/* The runtime core's header compiles as C99 and its functions link from C. */
#include "kxruntime.h"

#include <stdio.h>

int main(void)
{
    KXS_MATRIX m, inv;
    KXS_QUATERNION q;
    float s, c;
    kxSinCos(0x4000, &s, &c);
    kxMakeQuaternionXYZ(&q, 0x1000, 0, 0);
    kxMakeQuaternionMatrix(&m, &q);
    if (s != 1.0f || c != 0.0f || kxInvertMatrix(&inv, &m) != 1) {
        fprintf(stderr, "runtime core from C: unexpected results\n");
        return 1;
    }
    return 0;
}
