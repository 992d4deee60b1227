// Material motions: gathered in material order, colour channels joined,
// named, given their key type and reduced.
#include <string>

#include "driver/zqc_internal.h"
#include "materials/zqc_material.h"
#include "motion/zqc_motion.h"

namespace {

// Moves motions between lists without copying them: they are unlinked from the object's list,
// appended to a new one by owner, and JoinWithinGroups then cuts that list into runs and joins key
// channels inside a run. Naming and key types come after the joins, because these settle which
// motions exist. firstMotion and motionCount of the materials steer the gathering, so they must be
// current on entry; they are counted afresh at the end.
constexpr uint32_t kTextureChannels = 0x1e000;

// Channels are joined only within one material (and one texture for
// texture channels), never across a neighbour's channels.
int32_t GroupKey(const KXC_MOTION* m) { return (m->channel & kTextureChannels) ? m->secondOwner : -1; }

// Works on runs of neighbouring motions with equal owner and GroupKey, so the list must already be
// in owner order. Owner 0 with channels 2, 4 and 8 followed by 0x8000 on texture 0 gives two runs,
// with keys -1 and 0.
int JoinWithinGroups(KXC_MOTIONLIST* list, const KXRConvertOptions* o) {
    KXC_MOTIONLIST result;
    zqcInitMotionList(&result);
    while (list->head) {
        KXC_MOTIONLIST group;
        zqcInitMotionList(&group);
        const int32_t owner = list->head->owner, key = GroupKey(list->head);
        while (list->head && list->head->owner == owner && GroupKey(list->head) == key) {
            KXC_MOTION* m = list->head;
            zqcRemoveMotion(list, m);
            zqcAppendMotion(&group, m);
        }
        int code = 0;
        if (o->materialMotDiffuseKeyType == 1 && !code) code = zqcMergeMotionKeyXYZ(&group, 2, 4, 8);
        if (o->materialMotSpecularKeyType == 1 && !code) code = zqcMergeMotionKeyXYZ(&group, 32, 64, 128);
        if (o->materialMotAmbientKeyType == 1 && !code) code = zqcMergeMotionKeyXYZ(&group, 1024, 2048, 4096);
        if (o->materialMotOffsetUvKeyType == 1 && !code) code = zqcMergeMotionKey2(&group, 0x8000, 0x10000);
        while (group.head) {
            KXC_MOTION* m = group.head;
            zqcRemoveMotion(&group, m);
            zqcAppendMotion(&result, m);
        }
        // After a failed join the motions not yet visited are moved over as well, so the caller's
        // list still holds them when the code is returned.
        if (code) {
            while (list->head) {
                KXC_MOTION* m = list->head;
                zqcRemoveMotion(list, m);
                zqcAppendMotion(&result, m);
            }
            *list = result;
            return code;
        }
    }
    *list = result;
    return 0;
}

}  // namespace

int zqcPrepareMaterialMotions(KXC_OBJECT* object, const KXRConvertOptions* options) {
    KXC_MOTIONLIST& list = object->materialMotions;
    KXC_MOTIONLIST ordered;
    zqcInitMotionList(&ordered);
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& material = object->materials[i];
        KXC_MOTION* m = material.firstMotion;
        // A neighbour's motion in between stays for its own material.
        for (int32_t n = 0; m && n < material.motionCount;) {
            // Read before the move, because appending m to the other list changes its links.
            KXC_MOTION* next = m->next;
            if (m->owner == i) {
                zqcRemoveMotion(&list, m);
                zqcAppendMotion(&ordered, m);
                ++n;
            }
            m = next;
        }
    }
    // Motions whose material went away are dropped with the list.
    zqcFreeMotionList(&list);
    list = ordered;

    if (int code = JoinWithinGroups(&list, options)) return code;

    for (KXC_MOTION* m = list.head; m;) {
        KXC_MOTION* next = m->next;
        if (m->owner < 0 || m->owner >= object->materials.count) {
            m = next;
            continue;
        }
        const char* materialName = object->materials[m->owner].name.c_str();
        const uint32_t channelBits = zqcGetMotionChannelFlag(ZQC_MOTION_MATERIAL, m->channel);
        const char* channelName = zqcGetMotionChannelName(ZQC_MOTION_MATERIAL, channelBits);
        m->flags = channelBits | 0x1;
        // The texture index keeps motions of two textures in one material apart: texture 1 of
        // "wood" gives the base "wood_tex1", and the channel name is put in front of it.
        const std::string base = (m->channel & kTextureChannels)
                                     ? zqcFormat("%s_tex%d", materialName, m->secondOwner)
                                     : std::string(materialName);
        if (zqcSetText(&m->name, zqcFormat("%s_%s", channelName, base.c_str()).c_str())) {
            kxcError(201, "Memory allocation error.");
            return 201;
        }
        // The key count is tested first, so a type 4 motion with a single key takes 0x20004 and is
        // not split.
        if (m->keyCount == 1 || m->keyType == 5 || m->keyType == 6) {
            m->runtimeKeyType = 0x20004;
        } else if (m->keyType == 4) {
            if (int code = zqcSplitSubMotion(m, &list, channelName, base.c_str())) return code;
        } else {
            m->runtimeKeyType = 0x20002;
        }
        m = next;
    }

    if (options->materialMotOptimize) {
        if (int code = zqcOptimizeMaterialMotion(&list, options)) return code;
        zqcRemoveConstantMaterialChannels(&object->materials, &list, options);
    }
    // The removal above may have freed a motion that firstMotion pointed at, so links and counts
    // are rebuilt from the final list.
    zqcCountMaterialMotions(object);
    return 0;
}
