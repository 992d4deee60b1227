// The texture phase slot: the texture library's phase unless a program
// installs its own, which gets the converter's services through a record.
#include <cstring>
#include <string>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"

namespace {

ZQCTexturePhase g_texturePhase = nullptr;

int ClaimOutputName(KXC_PICTURE* picture, const char* source, const char* stem, const char* extension, char* name,
                    int nameSize) {
    std::string claimed;
    const int code = zqcClaimTextureName(picture, source ? source : "", stem ? stem : "",
                                         extension ? extension : "", &claimed);
    if (code == 0 && name && nameSize > 0) {
        const size_t n = claimed.size() < size_t(nameSize) - 1 ? claimed.size() : size_t(nameSize) - 1;
        std::memcpy(name, claimed.data(), n);
        name[n] = '\0';
    }
    return code;
}

int StepCount(int phase, const KXC_SCENE* scene, const KXRConvertOptions* options) {
    return zqcGetProgressStepCount(phase, scene, options);
}

}  // namespace

extern "C" void zqcSetTexturePhase(ZQCTexturePhase phase) { g_texturePhase = phase; }

int zqcRunTexturePhase(KXC_SCENE* scene, const KXRConvertOptions* options) {
    if (!g_texturePhase) return zqcConvertTextures(scene, options);
    zqcResetTextureNames();
    const ZQCTexturePhaseServices services{zqcSetProgressStep,
                                           zqcReportProgress,
                                           StepCount,
                                           zqcOutputFileCallback() ? zqcNoteOutputFile : nullptr,
                                           ClaimOutputName,
                                           zqcWarnTextureNotFound,
                                           zqcWarnTextureNotConverted,
                                           zqcChoosePixelFormat};
    return g_texturePhase(scene, options, &services);
}
