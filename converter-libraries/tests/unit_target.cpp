// The target the shell sees in the unit test program.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_DXG20, &kxrGetDirectXG20ConvertOptionsType, "KXPCViewerTest",
                                      &zqrtokxRunCommonSteps};
    return target;
}
