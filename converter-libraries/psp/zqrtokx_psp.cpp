// ZqrToKxPSP: the PSP converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_PSP, &kxrGetPSPConvertOptionsType, "KXPCViewerPSP", &zqrtokxRunCommonSteps};
    return target;
}
