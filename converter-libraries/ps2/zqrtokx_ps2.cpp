// ZqrToKxPS2: the PlayStation2 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_PS2, &kxrGetPS2ConvertOptionsType, "KXPCViewerPS2", &zqrtokxRunCommonSteps};
    return target;
}
