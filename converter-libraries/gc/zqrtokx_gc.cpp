// ZqrToKxGC: the GAMECUBE converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxGC", "GAMECUBE", 'G', 0, true, &kxrGetGCConvertOptionsType, "KXPCViewerGC",
        "GameCube vertex arrays and descriptors, display lists, morph target data, materials, object record and specular lights",
        &zqrtokxRunMissingBackEnd,
    };
    return target;
}
