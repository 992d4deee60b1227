// Reading animation key lists into motion channels.
#pragma once

#include "kxc_records.h"
#include "zqr_common.h"

// The scene's frame range: every channel spans at least this.
struct ZQCMotionFrames {
    float start = 0, end = 0;
};
void zqcSetMotionFrames(const ZQCMotionFrames& frames);

// Converts a key list; the keys come from the run's pool. 1, or 0 for an
// unknown key kind or no memory.
int zqcReadKeys(ZQR_HANDLE* keys, int32_t count, void** out, int32_t* keyType, float* first, float* last,
                const KXRConvertOptions* options);
// One channel from a key list, or null.
KXC_MOTION* zqcReadMotion(ZQR_HANDLE* keys, uint32_t channel, const KXRConvertOptions* options);
// Appends the key list as a channel; its key count, 0 when none was added.
int32_t zqcReadChannelFrom(ZQR_HANDLE* keys, uint32_t channel, KXC_MOTIONLIST* list, int32_t owner, int32_t secondOwner,
                           const KXRConvertOptions* options);
// The node channels of an object, owner = node index in reading order.
int zqcReadObjectMotions(ZQR_HANDLE* root, KXC_OBJECT* object, const KXRConvertOptions* options);
// The channels of a camera or light node, owner 0.
void zqcReadItemMotion(ZQR_HANDLE* node, KXC_MOTIONLIST* list, const KXRConvertOptions* options);
void zqcReadMaterialMotions(ZQR_HANDLE* animation, KXC_MOTIONLIST* list, int32_t material,
                            const KXRConvertOptions* options);
int zqcGetMotionKeyRange(const KXC_MOTION* motion, float* first, float* last);
int zqcMotionsShareKeyRange(const KXC_MOTIONLIST* list, const KXRConvertOptions* options);
void zqcSetMotionListRange(KXC_MOTIONLIST* list);
