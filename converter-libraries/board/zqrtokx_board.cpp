// ZqrToKxQV: the Torveline converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_BOARD, &kxrGetTorvelinConvertOptionsType, "KXPCViewerQV", &zqrtokxRunCommonSteps};
    return target;
}
