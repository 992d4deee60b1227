// ZqrToKxGC: the GAMECUBE converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_GC, &kxrGetGCConvertOptionsType, "KXPCViewerGC", &zqrtokxRunCommonSteps};
    return target;
}
