// ZqrToKxPS2: the PlayStation2 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxPS2", "PlayStation2", 'S', 0, false, &kxrGetPS2ConvertOptionsType, "KXPCViewerPS2",
        "PlayStation 2 vertex lists and packets, object chunk, QM and QMPLUS materials, morph target data and specular lights",
        &zqrtokxRunMissingBackEnd,
    };
    return target;
}
