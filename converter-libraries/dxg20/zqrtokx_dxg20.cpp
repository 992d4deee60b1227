// ZqrToKxDXG20: the DirectX Generation2.0 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxDXG20", "DirectX Generation2.0", 'Z', 0, false, &kxrGetDirectXG20ConvertOptionsType, "KXPCViewerDXG20",
        "nothing",
        &zqrtokxRunCommonSteps,
    };
    return target;
}
