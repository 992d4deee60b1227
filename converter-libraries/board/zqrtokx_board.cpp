// ZqrToKxQV: the Torveline converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxQV", "Torveline", 'Q', 0, false, &kxrGetTorvelinConvertOptionsType, "KXPCViewerQV",
        "board vertex arrays, primitive index arrays and meshset lists, morph target arrays and materials",
        &zqrtokxRunMissingBackEnd,
    };
    return target;
}
