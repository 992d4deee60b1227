// ZqrToKxPS3: the PLAYSTATION3 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxPS3", "PLAYSTATION3", 'C', 0, true, &kxrGetPS3ConvertOptionsType, "KXPCViewerPS3",
        "PlayStation 3 vertex lists, primitive index arrays and meshset lists, morph target arrays and materials",
        &zqrtokxRunMissingBackEnd,
    };
    return target;
}
