// Channels written with 16-bit frames: a key frame that 16 bits cannot hold
// stops the conversion before any file is written, instead of being clamped.
#include <cmath>
#include <string>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "motion/zqc_motion.h"

namespace {

// The writer stores frame + 0.5 rounded down.
bool FitsFrame16(float frame) {
    // The sum is taken in double so that adding 0.5 is exact near the limits: 32767.4 gives 32767
    // and fits, 32767.5 gives 32768 and does not. A NaN fails both comparisons and so counts as
    // not fitting.
    const double v = std::floor(static_cast<double>(frame) + 0.5);
    return v >= -32768.0 && v <= 32767.0;
}

// The option whose 32-bit angle form gives the channel float frames; null
// when it always has 16-bit frames.
const char* AngleOption(int kind, uint32_t channel) {
    // True for a single rotation axis (0x8, 0x10, 0x20) as well as for all three together (0x38).
    const bool rotation = (channel & 0x38) != 0;
    switch (kind) {
        case ZQC_MOTION_NODE: return rotation ? "nodeMotionAngle" : nullptr;
        case ZQC_MOTION_CAMERA:
            return rotation ? "cameraMotionRotAngle"
                   : channel == 0x800 ? "cameraMotionRollAngle"
                   : channel == 0x40000 ? "cameraMotionFovyAngle"
                                        : nullptr;
        case ZQC_MOTION_LIGHT: return rotation ? "lightMotionRotAngle" : nullptr;
        default: return nullptr;
    }
}

// Gathers the offenders over several Scan calls. The first one supplies the details of the
// message, the later ones only raise the count.
struct Finding {
    // Stays null as long as every scanned key fits; kind and frame mean something only once it is
    // set.
    const KXC_MOTION* motion = nullptr;
    int kind = 0;
    float frame = 0;
    // Counts motions, not keys.
    int32_t motions = 0;

    void Scan(const KXC_MOTIONLIST& list, int listKind) {
        for (const KXC_MOTION* m = list.head; m; m = m->next) {
            // Motions whose low two flag bits are not 2 are passed over, as are those without keys
            // or with a key type of size 0, which could not be stepped through.
            if ((m->flags & 0x3) != 2 || !m->keys || zqcGetKeySize(m->keyType) == 0) continue;
            for (int32_t k = 0; k < m->keyCount; ++k) {
                const float f = zqcGetKeyFrame(zqcGetKey(m, k));
                if (FitsFrame16(f)) continue;
                if (!motion) motion = m, kind = listKind, frame = f;
                ++motions;
                // One bad key is enough, so a motion is counted once however many of its keys
                // fail.
                break;
            }
        }
    }
};

}  // namespace

int zqcCheckFrame16Keys(const KXC_SCENE* scene, const KXRConvertOptions* options) {
    Finding found;
    for (int32_t i = 0; i < scene->objects.count; ++i) {
        const KXC_OBJECT& o = scene->objects[i];
        for (const KXC_MOTIONLIST* list :
             {&o.nodeMotions, &o.hideMotions, &o.userDataMotions, &o.morphMotions, &o.materialMotions})
            found.Scan(*list, ZQC_MOTION_NODE);
    }
    for (int32_t i = 0; i < scene->cameras.count; ++i) found.Scan(scene->cameras[i].motions, ZQC_MOTION_CAMERA);
    for (int32_t i = 0; i < scene->lights.count; ++i) found.Scan(scene->lights[i].motions, ZQC_MOTION_LIGHT);
    if (!found.motion) return 0;

    // Both remedies may apply. With resetStartFrame off and a camera motion on channel 0x800, the
    // text offers resetStartFrame first and then ", or set cameraMotionRollAngle to ANGLE32 for
    // float frames".
    const char* angle = AngleOption(found.kind, found.motion->channel);
    std::string remedy;
    if (!options->resetStartFrame) remedy = "Turn on resetStartFrame to count frames from the scene's start frame";
    if (angle) {
        remedy += remedy.empty() ? "Set " : ", or set ";
        remedy += zqcFormat("%s to ANGLE32 for float frames", angle);
    }
    // Reached only when resetStartFrame is already on and the channel has no angle option.
    if (remedy.empty()) remedy = "Keep the keys within 32767 frames of the scene's start frame";
    const std::string others = found.motions > 1 ? zqcFormat(" (%d motions in all)", found.motions) : "";
    kxcError(KXC_ERR_SCENE_DATA, "Key frame %.1f of motion \"%s\" does not fit in a 16-bit frame%s. %s.",
             static_cast<double>(found.frame), found.motion->name.c_str(), others.c_str(), remedy.c_str());
    return KXC_ERR_SCENE_DATA;
}
