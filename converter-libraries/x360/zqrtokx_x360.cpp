// ZqrToKxX360: the Xbox360 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_X360, &kxrGetXbox360ConvertOptionsType, "KXPCViewerXbox360", &zqrtokxRunCommonSteps};
    return target;
}
