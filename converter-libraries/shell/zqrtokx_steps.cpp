// The file-run step sequences the libraries choose from.
#include <string>

#include "kxc_effect_list.h"
#include "driver/zqc_internal.h"
#include "zqrtokx_target.h"

namespace {

bool TakesEffectList(const KXC_OBJECT& object) {
    return !(object.flags & (ZQC_OBJECT_NODE_TREE_ONLY | ZQC_OBJECT_MESH_ONLY));
}

int OutputEffectLists(const KXC_SCENE* scene, const KXRConvertOptions* o) {
    if (!o->outputEffectListFile) return 0;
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

// The object file writer has no place for the effect list chunk yet.
int RefuseEffectListInObjectFile(const KXRConvertOptions* o) {
    if (!o->outputEffectListFile || o->separateEffectListFile) return 0;
    kxcError(KXC_ERR_OPTION, "%s: effect lists inside the object file are not available in this build; "
             "turn on separateEffectListFile.", zqrtokxRow().libraryName);
    return KXC_ERR_OPTION;
}

bool AnyRecordBesidesEffectLists(const KXRConvertOptions* o) {
    return o->outputObject || o->outputNodeMotion || o->outputNodeUserDataMotion || o->outputNodeHideMotion ||
           o->outputMorphWtMotion || o->outputNodeNameList || o->outputCamera || o->outputLight;
}

}  // namespace

int zqrtokxRunCommonSteps(ZQCContext* context, const KXRConvertOptions* o) {
    if (const int code = RefuseEffectListInObjectFile(o)) return code;
    int code = zqcRunSteps(context, o);
    if (code == 0) code = OutputEffectLists(context->scene, o);
    return code;
}

int zqrtokxRunEffectListSteps(ZQCContext* context, const KXRConvertOptions* o) {
    if (const int code = RefuseEffectListInObjectFile(o)) return code;
    // A run that could not write all it was asked for leaves nothing behind,
    // so it is refused before any folder or file is made.
    if (AnyRecordBesidesEffectLists(o)) {
        const ZQCTarget& t = zqrtokxRow();
        zqcCallPhase(KXC_PHASE_CONVERT);
        kxcError(KXC_ERR_FLAG_MAPPING,
                 "%s: %s are not available in this build; nothing was written. Only the effect lists can be "
                 "converted: turn the other outputs off.",
                 t.libraryName, t.missing);
        zqcResetProgress();
        return KXC_ERR_FLAG_MAPPING;
    }
    const std::string folder = o->outputDirName;
    if (!folder.empty()) zqcMakeDirectories(folder.c_str());

    zqcCallPhase(KXC_PHASE_CONVERT);
    zqcAddPhaseDone(1);
    int code = zqcConvertObjects(context->scene, o);
    if (code == 0) {
        // Textures of this target are not converted in this build: the
        // message below names them with the other records.
        zqcCallPhase(KXC_PHASE_TEXTURE);
        zqcAddPhaseDone(2);
        zqcCallPhase(KXC_PHASE_OUTPUT);
        zqcAddPhaseDone(3);
        code = OutputEffectLists(context->scene, o);
    }
    zqcResetProgress();
    return code;
}
