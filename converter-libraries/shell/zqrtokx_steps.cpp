// The file run of the libraries: the converter's steps, then the separate
// effect list files.
#include <string>

#include "kxc_effect_list.h"
#include "driver/zqc_internal.h"
#include "zqrtokx_target.h"

namespace {

bool TakesEffectList(const KXC_OBJECT& object) {
    return !(object.flags & (ZQC_OBJECT_NODE_TREE_ONLY | ZQC_OBJECT_MESH_ONLY));
}

int OutputEffectLists(const KXC_SCENE* scene, const KXRConvertOptions* o) {
    // Otherwise the object files carry them.
    if (!o->outputEffectListFile || !o->separateEffectListFile) return 0;
    // Letter and byte order as every other file of the run.
    const KXEffectListTarget target{zqcTargetLetter(o), zqcTargetBigEndian(o)};
    const std::string header = zqcOutputHeaderText(scene);
    zqcSetActivity("writing the effect lists");
    for (int32_t i = 0; i < scene->objects.count; ++i) {
        if (!TakesEffectList(scene->objects[i])) continue;
        if (const int code = zqcOutputEffectListFile(&scene->objects[i], o, target, header)) return code;
    }
    return 0;
}

}  // namespace

int zqrtokxRunCommonSteps(ZQCContext* context, const KXRConvertOptions* o) {
    int code = zqcRunSteps(context, o);
    if (code == 0) code = OutputEffectLists(context->scene, o);
    return code;
}
