// ZqrToKxXB: the DirectX Generation1.1 converter library.
#include "zqrtokx_target.h"

const ZqrToKxTarget& zqrtokxTarget() {
    static const ZqrToKxTarget target{
        "ZqrToKxXB", "DirectX Generation1.1", 'X', 'Y', false, &kxrGetXboxConvertOptionsType, "KXPCViewerXB",
        "the Xbox records (vertex formats, vertex arrays and descriptors, materials, textures, platform letter X or Y)",
        &zqrtokxRunEffectListSteps,
    };
    return target;
}
