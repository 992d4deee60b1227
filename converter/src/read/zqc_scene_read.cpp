// Scene information: name, tool, frame range; then the objects.
#include <vector>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "read/zqc_read_form.h"

bool zqcReadStringMember(ZQR_HANDLE* handle, int32_t index, uint32_t member, KXC_TEXT* out, const char* what) {
    int32_t length = 0;
    if (!zqcCheckSceneError(zqGetNbString(handle, index, member, &length), "%s", what)) {
        zqSysClearError();
        return false;
    }
    if (length <= 0) return zqcSetText(out, "") == 0;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (!zqcCheckSceneError(zqGetString2(handle, index, member, buffer.data(), length + 1), "%s", what)) {
        zqSysClearError();
        return false;
    }
    buffer.back() = '\0';
    return zqcSetText(out, buffer.data()) == 0;
}

int zqcReadSceneInfo(ZQR_HANDLE scene, KXC_SCENE* out, const KXRConvertOptions* options) {
    zqcCallPhase(KXC_PHASE_READ_SCENE);
    zqSysClearError();
    if (!out) return KXC_ERR_SCENE_DATA;
    if (!zqIsValidHandle(&scene)) {
        kxcError(KXC_ERR_SCENE_DATA, "no scene to read: the scene handle is not valid");
        return KXC_ERR_SCENE_DATA;
    }

    int result = KXC_ERR_SCENE_DATA;
    zqcDetectSceneForm(&scene);
    if (!zqcReadStringMember(&scene, 0, ZQM_NAME, &out->name, "get scene name") || out->name.empty())
        zqcSetText(&out->name, "NoSceneName");
    if (!zqcReadStringMember(&scene, 0, ZQM_TOOLNAME, &out->tool, "get tool name") || out->tool.empty())
        zqcSetText(&out->tool, "NoToolName");

    KXC_TEXT version;
    zqcClearText(&version);
    int32_t versionLength = 0;
    if (zqcCheckSceneError(zqGetNbString(&scene, 0, ZQM_TOOLVERSION, &versionLength), "get tool version") &&
        versionLength > 0) {
        zqcAppendText(&out->tool, " ");
        if (zqcReadStringMember(&scene, 0, ZQM_TOOLVERSION, &version, "get tool version"))
            zqcAppendText(&out->tool, version.c_str());
    }
    zqcFreeText(&version);

    if (zqcReadSceneFrames(&scene, out)) {
        if (zqcReadObjects(&scene, out, options) == 1) result = 0;
        zqcSetCurrentScene(out);
    }
    zqSysClearError();
    return result;
}
