// Writes the runtime data of the triangle scene built in the older shape (the
// older scene library: plain colour and UV lists, the frame range in the
// scene, bare key lists) into the folder named on the command line.
#include <cstdio>

#include "triangle_conversion.h"
#include "zqr.h"

using namespace triangle;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    zqSysInitSystem();
    Parts p = CommonParts();
    zqSetValueFloat(&p.scene, 0, ZQM_STARTFRAME, kStart);
    zqSetValueFloat(&p.scene, 0, ZQM_ENDFRAME, kEnd);
    zqSetValueFloat(&p.scene, 0, ZQM_FRAMERATE, kRate);

    ZQR_HANDLE colours = Numbered(0x202000, 3), uvs = Numbered(ZQM_UV, 3);
    for (int32_t v = 0; v < 3; ++v) {
        zqSetFloatX(&colours, v, ZQM_VALUE, kColours[v]);
        zqSetValueFloatX2(&uvs, v, ZQM_VALUE, kPositions[v][0], kPositions[v][1]);
    }
    zqSetHandle(&p.model, 0, ZQM_DIFFUSE, &colours);
    zqSetHandle(&p.model, 0, ZQM_UV, &uvs);
    for (int32_t k = 0; k < 3; ++k) {
        zqSetValueSint32(&p.corners, k, ZQM_DIFFUSE, IdOf(&colours, k));
        ZQR_HANDLE layers = Make(ZQM_UVLAYER);
        zqSetValueSint32(&layers, 0, ZQM_UV, IdOf(&uvs, k));
        zqSetHandle(&p.corners, k, ZQM_UVLAYER, &layers);
    }
    Finish(&p);

    ZQR_HANDLE motion = Make(ZQM_MOTION), trs = Make(ZQM_TRSMOTION);
    ZQR_HANDLE axes[3] = {TranslationKeys(), {}, {}};
    zqSetValueDataHandleX3(&trs, 0, ZQM_TRANSLATION, axes);
    zqSetHandle(&motion, 0, ZQM_TRSMOTION, &trs);
    zqSetHandle(&p.root, 0, ZQM_MOTION, &motion);

    const int result = Convert(p.scene, argv[1]);
    zqSysExitSystem();
    if (result != 0) std::fprintf(stderr, "conversion failed: %d\n", result);
    return result == 0 ? 0 : 1;
}
