// The exported interface shared by every converter library: option transfer,
// the conversion run, phase counting and the version texts. The library's
// own target data comes from zqrtokxTarget() and its converter row.
#include <cstring>
#include <string>

#include "ZqrToKx.h"
#include "motion/kx_typed_struct_tvo.h"
#include "driver/zqc_internal.h"
#include "zqrtokx_options.h"
#include "zqrtokx_target.h"

#define ZQRTOKX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The build stamp in the form the banners use: "Apr 23 2009 16:05:47".
constexpr const char* kBuild = __DATE__ " " __TIME__;

KXCPhaseCallback g_phase = nullptr;
// Phase notifications the next run sends; back to 4 after every run.
int g_total = 4;
// Remembered step counts of the conversion, texture and output phases.
int g_stepCounts[3] = {0, 0, 0};

int RunSteps(ZQCContext* context, const KXRConvertOptions* options) {
    return zqrtokxTarget().runSteps(context, options);
}

// The per-step callback: one more phase notification for every step a
// phase reports below its remembered count.
void CountStep(int phaseIndex, int step, int maximum) {
    static constexpr int kPhaseOf[3] = {KXC_PHASE_CONVERT, KXC_PHASE_TEXTURE, KXC_PHASE_OUTPUT};
    if (maximum <= 0 || phaseIndex < 0 || phaseIndex > 2) return;
    if (step < g_stepCounts[phaseIndex] && g_phase) g_phase(kPhaseOf[phaseIndex]);
}

std::string Banner(const char* head, const char* tail) {
    return std::string(head) + zqrtokxRow().targetText + tail + kBuild;
}

}  // namespace

void zqrtokxEndRun() { g_total = 4; }

const ZQCTarget& zqrtokxRow() { return *zqcTargetRow(zqrtokxTarget().target); }

ZQRTOKX_EXPORT int ZqrToKxOutput(ZQR_HANDLE* scene, const KXRChunkType* callerType, const void* callerRecord) {
    KXRConvertOptions options;
    // A null type or record leaves the record zero; the option check then
    // stops the run (a global scale of 0).
    zqrtokxTakeConvertOptions(zqrtokxTarget().optionType(), callerType, callerRecord, &options);
    zqSysInitSystem();
    zqcSelectTarget(zqrtokxTarget().target);
    ZQR_HANDLE handle{};
    if (scene) handle = *scene;
    const int code = zqcRun(handle, &options, RunSteps);
    zqrtokxEndRun();
    return code;
}

ZQRTOKX_EXPORT int ZqrToKxGetProgressMaxCount(int preview, const KXRConvertOptions* options) {
    if (preview) g_stepCounts[1] = 0;
    zqcSetProgressCallback(nullptr);
    KXC_SCENE* scene = zqcGetProgressState()->scene;
    if (options && scene) {
        zqcSetProgressCallback(CountStep);
        g_total = 1;
        g_stepCounts[0] = zqcGetProgressStepCount(0, scene, options);
        g_total += g_stepCounts[0];
        if (!preview) {
            g_stepCounts[1] = zqcGetProgressStepCount(1, scene, options);
            g_total += g_stepCounts[1];
        }
        g_stepCounts[2] = zqcGetProgressStepCount(2, scene, options);
        g_total += g_stepCounts[2];
    }
    return preview ? g_total - 1 : g_total;
}

ZQRTOKX_EXPORT void ZqrToKxSetProgressCallback(KXCPhaseCallback callback) {
    g_phase = callback;
    kxcSetPhaseCallback(callback);
}

ZQRTOKX_EXPORT const char* ZqrToKxGetDLLVersion(void) {
    static const std::string text = Banner("ZQRtoKX.DLL for ", " Version 0.57.00 Build: ");
    return text.c_str();
}

ZQRTOKX_EXPORT int ZqrToKxGetDLLVersionNo(void) { return ZQRTOKX_DLL_VERSION_NO; }

ZQRTOKX_EXPORT const char** ZqrToKxGetVersionList(int* count) {
    static const std::string nameAttr = std::string("KX Material Name Attribute Version 0.32.00 Build:") + kBuild;
    static const std::string shell = Banner("Zqr to KXC for ", " Version 1.32.00 Build: ");
    static const char* list[ZQRTOKX_VERSION_COUNT];
    list[0] = zqSysGetVersion();
    list[1] = zqcVersionText(&zqrtokxRow());
    list[2] = nameAttr.c_str();
    list[3] = TvoGetVersion();
    list[4] = "Pixlo Ver 0.66.33 Build:Apr 16 2009 21:09:13";
    list[5] = shell.c_str();
    list[6] = kxrGetVersion();
    if (count) *count = ZQRTOKX_VERSION_COUNT;
    return list;
}

ZQRTOKX_EXPORT const KXRChunkType* dllGetConvertOptions(void) {
    return zqrtokxOwnOptionType(zqrtokxTarget().optionType());
}
