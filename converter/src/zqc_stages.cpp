// The per-object stages and record writers. Scene objects, lights and cameras
// are not read yet, so each stage succeeds without change and the writers
// add no records; the driver already runs them in their order.
#include "zqc_stages.h"

int zqcApplyNodeNameTags(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
int zqcMarkNodeUsage(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
int zqcCreateMotBaseInfo(const KXC_SCENE*, const KXRConvertOptions*) { return 0; }
void zqcScaleObject(KXC_OBJECT*, float) {}
int zqcPrepareObject(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
void zqcFillMotBaseInfo(const KXC_SCENE*) {}
int zqcWriteMotBaseInfo(const KXRConvertOptions*) { return 0; }
int zqcLoadMotBaseInfo(const KXRConvertOptions* options, int* sorted) {
    *sorted = options->sortSiblingNode;
    return 0;
}
void zqcReleaseMotBaseInfo() {}
int zqcMakeValidName(KXC_TEXT*) { return 0; }
int zqcCheckNodeNameConflicts(KXC_OBJECT*) { return 0; }
int zqcMakeMorphTargetNames(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
int zqcConvertModel(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
int zqcMakeValidModelNames(KXC_OBJECT*) { return 0; }
int zqcProcessNodeMotions(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
int zqcExtractDiffMotion(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
int zqcMakeValidMotionNames(KXC_MOTIONLIST*) { return 0; }
int zqcProcessMorphMotions(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
int zqcSeparateNodes(KXC_SCENE*, int32_t) { return 0; }
int zqcPrepareLight(KXC_LIGHT*, const KXRConvertOptions*) { return 0; }
int zqcProcessLightMotions(KXC_LIGHT*, const KXRConvertOptions*) { return 0; }
void zqcScaleLight(KXC_LIGHT*, float) {}
void zqcScaleCamera(KXC_CAMERA*, float) {}
int zqcProcessCameraMotions(KXC_CAMERA*, const KXRConvertOptions*) { return 0; }

int zqcReadObjects(ZQR_HANDLE*, KXC_SCENE*, const KXRConvertOptions*) { return 1; }

void zqcSetPixloCallbacks() {}
void zqcClearPixloCallbacks() {}

int zqcPrepareTexture(KXC_PICTURE*, int32_t, const std::string&, const KXRConvertOptions*, std::string*) {
    return 0;
}

int kxcOutputObject(KXWriter*, KXC_OBJECT*, uint32_t, const KXRConvertOptions*) { return 0; }
int kxcOutputTextureList(KXWriter*, KXC_OBJECT*) { return 0; }
int kxcOutputMorphTargetList(KXWriter*, KXC_OBJECT*, uint32_t) { return 0; }
int kxcOutputMorphTargetNameList(KXWriter*, KXC_OBJECT*) { return 0; }
int kxcOutputMaterialNameList(KXWriter*, KXC_OBJECT*) { return 0; }
int kxcOutputNodeNameList(KXWriter*, KXC_OBJECT*) { return 0; }
int kxcOutputMotion(KXWriter*, KXC_MOTIONLIST*, const char*, int32_t, const KXC_SCENE*) { return 0; }
int kxcOutputCamera(KXWriter*, KXC_CAMERA*) { return 0; }
int kxcOutputLight(KXWriter*, KXC_LIGHT*) { return 0; }
