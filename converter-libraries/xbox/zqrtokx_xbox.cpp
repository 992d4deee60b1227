// ZqrToKxXB: the DirectX Generation1.1 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_XBOX, &kxrGetXboxConvertOptionsType, "KXPCViewerXB", &zqrtokxRunCommonSteps};
    return target;
}
