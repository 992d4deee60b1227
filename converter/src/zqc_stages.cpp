// The per-object stages and record writers. Scene objects, lights and cameras
// are not read yet, so each stage succeeds without change and the writers
// add no records; the driver already runs them in their order.
#include "zqc_stages.h"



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
