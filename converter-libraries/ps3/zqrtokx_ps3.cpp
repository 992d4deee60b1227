// ZqrToKxPS3: the PLAYSTATION3 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_PS3, &kxrGetPS3ConvertOptionsType, "KXPCViewerPS3", &zqrtokxRunCommonSteps};
    return target;
}
