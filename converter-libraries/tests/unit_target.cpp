// The target the shell sees in the unit test program.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxTest", "Test", 'Z', 0, false, &kxrGetDirectXG20ConvertOptionsType, "KXPCViewerTest", "nothing",
        &zqrtokxRunCommonSteps,
    };
    return target;
}
