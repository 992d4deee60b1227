// ZqrToKxX360: the Xbox360 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxX360", "Xbox360", 'E', 0, true, &kxrGetXbox360ConvertOptionsType, "KXPCViewerXbox360",
        "the Xbox 360 object, texture, motion, camera and light records (common DirectX records with platform letter E, big-endian)",
        &zqrtokxRunEffectListSteps,
    };
    return target;
}
