// ZqrToKxPSP: the PSP converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxPSP", "PSP", 'U', 0, false, &kxrGetPSPConvertOptionsType, "KXPCViewerPSP",
        "PSP vertex buffers and descriptors, primitive lists, node-ex records, command-list materials and morph members",
        &zqrtokxRunMissingBackEnd,
    };
    return target;
}
