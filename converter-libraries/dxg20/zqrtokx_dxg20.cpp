// ZqrToKxDXG20: the DirectX Generation2.0 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{ZQC_TARGET_DXG20, &kxrGetDirectXG20ConvertOptionsType, "KXPCViewerDXG20", &zqrtokxRunCommonSteps};
    return target;
}
