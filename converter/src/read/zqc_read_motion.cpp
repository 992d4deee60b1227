// Key lists of node, camera, light, material and texture animations read
// into motion channels.
#include <cmath>
#include <cstring>
#include <string>

#include "driver/zqc_internal.h"
#include "motion/zqc_motion.h"
#include "read/zqc_read_form.h"
#include "read/zqc_read_motion.h"
#include "read/zqc_read_state.h"

namespace {

// An invalid handle counts as zero keys, so callers need only test for a count above zero.
int32_t ListCount(ZQR_HANDLE* list) { return zqIsValidHandle(list) ? zqGetHandleDataCount(list) : 0; }

// Interpolation kind of a tangent key's type code; ids use their own column.
int32_t Interpolation(int32_t code, bool idKey) {
    // Tested as a whole code, because low byte 5 counts only together with 0x100; 0x205 drops
    // through the switch to 0.
    if (code == 0x105) return idKey ? 0 : 5;
    int32_t high = code & ~0xff, low = code & 0xff;
    if (high != 0x100 && high != 0x200 && high != 0x400 && high != 0x800) return 0;
    switch (low) {
        case 1: return idKey ? 0 : 2;
        case 2: return idKey ? 0 : 4;
        case 3: return 1;
        case 6: return idKey ? 6 : 0;
        default: return 0;
    }
}

// These helpers copy bytes because key buffers are raw uint8_t storage; casting the pointer to
// float or int32_t would break the aliasing rules.
void PutFloat(uint8_t* at, float v) { std::memcpy(at, &v, 4); }
void PutInt(uint8_t* at, int32_t v) { std::memcpy(at, &v, 4); }
float GetFloat(const uint8_t* at) {
    float v;
    std::memcpy(&v, at, 4);
    return v;
}

// One frame range for the whole process, shared by every read here. zqcSetMotionFrames replaces
// it, so it has to be set before the motions that should use it are read.
ZQCMotionFrames& Frames() {
    static ZQCMotionFrames frames;
    return frames;
}

// Splits a three-part member into three separate motions, one per channel bit. An axis without
// keys adds nothing, so a list may hold, say, only the second axis.
void ReadXyz(ZQR_HANDLE* source, uint32_t member, const uint32_t bits[3], KXC_MOTIONLIST* list, int32_t owner,
             const KXRConvertOptions* options) {
    ZQR_HANDLE handles[3] = {};
    if (zqGetValueDataHandleX3(source, 0, member, handles) != ZQR_SUCCESS) {
        zqSysClearError();
        return;
    }
    for (int i = 0; i < 3; ++i) zqcReadChannelFrom(&handles[i], bits[i], list, owner, -1, options);
}

void ReadTrs(ZQR_HANDLE* motion, bool rotation, bool scale, KXC_MOTIONLIST* list, int32_t owner,
             const KXRConvertOptions* options) {
    ZQR_HANDLE trs{};
    if (zqGetHandle(motion, 0, ZQM_TRSMOTION, &trs) != ZQR_SUCCESS || ListCount(&trs) <= 0) {
        zqSysClearError();
        return;
    }
    // Starting at 0 means the three-axis rotation path is taken unless the motion says 6.
    int32_t rotationType = 0;
    zqGetValueSint32(motion, 0, ZQM_ROTATIONTYPE, &rotationType);
    static const uint32_t kTranslation[3] = {0x1, 0x2, 0x4}, kRotation[3] = {0x8, 0x10, 0x20},
                          kScale[3] = {0x80, 0x100, 0x200};
    ReadXyz(&trs, ZQM_TRANSLATION, kTranslation, list, owner, options);
    if (rotation) {
        if (rotationType == 6) {
            ZQR_HANDLE keys{};
            // Quaternion rotation becomes one motion on the single channel 0x40, in place of the
            // three per-axis channels.
            if (zqGetHandle(&trs, 0, ZQM_QUATERNION, &keys) == ZQR_SUCCESS)
                zqcReadChannelFrom(&keys, 0x40, list, owner, -1, options);
        } else {
            ReadXyz(&trs, ZQM_ROTATION, kRotation, list, owner, options);
        }
    }
    if (scale) ReadXyz(&trs, ZQM_SCALE, kScale, list, owner, options);
    // Members looked up above are optional, so an error left by a failed lookup is dropped here
    // rather than staying pending for the caller's error report.
    zqSysClearError();
}

void ReadHide(ZQR_HANDLE* motion, KXC_MOTIONLIST* list, int32_t owner, const KXRConvertOptions* options) {
    if (options->outputNodeHideMotion != 1) return;
    ZQR_HANDLE keys{};
    if (zqGetHandle(motion, 0, ZQM_DISPLAY, &keys) != ZQR_SUCCESS) {
        zqSysClearError();
        return;
    }
    // A count above zero means a motion was just appended, which is what makes list->tail the hide
    // motion below. On zero the tail would be some earlier channel and must not be touched.
    if (zqcReadChannelFrom(&keys, 0x1000, list, owner, -1, options) == 0) return;
    KXC_MOTION* m = list->tail;
    auto* bytes = static_cast<uint8_t*>(m->keys);
    size_t size = zqcKeySize(m->keyType);
    if (m->keyType == 0 || m->keyType == 4) {
        // A value that is no number stays as read, for the value check to refuse.
        for (int32_t k = 0; k < m->keyCount; ++k)
            if (!std::isfinite(GetFloat(bytes + size * static_cast<size_t>(k) + 4))) return;
        // The new keys are 8 bytes each, a float frame followed by an integer, whichever of the
        // two source layouts was read. If the allocation fails the motion keeps its original keys
        // and type.
        auto* hide = static_cast<uint8_t*>(ZQC_MALLOC(8 * static_cast<size_t>(m->keyCount)));
        if (!hide) return;
        for (int32_t k = 0; k < m->keyCount; ++k) {
            const uint8_t* key = bytes + size * static_cast<size_t>(k);
            PutFloat(hide + 8 * k, GetFloat(key));
            // Turns display into hide by truncation: display 1.0 gives 0, 0.0 gives 1, and 0.25
            // gives 0.75, which truncates to 0 and so stays visible.
            PutInt(hide + 8 * k + 4, static_cast<int32_t>(1.0f - GetFloat(key + 4)));
        }
        // The motion owns its key buffer, so the old one is freed just before the replacement is
        // stored, after its last read.
        zqcFree(m->keys);
        m->keys = hide;
    }
    m->keyType = 6;
}

void ReadUserData(ZQR_HANDLE* motion, KXC_MOTIONLIST* list, int32_t owner, const KXRConvertOptions* options) {
    if (options->outputNodeUserDataMotion != 1) return;
    ZQR_HANDLE keys{};
    if (zqGetHandle(motion, 0, ZQM_NODEUSER_UID, &keys) == ZQR_SUCCESS)
        zqcReadChannelFrom(&keys, 0x800, list, owner, -1, options);
    keys = ZQR_HANDLE{};
    if (zqGetHandle(motion, 0, ZQM_NODEUSER_FLOAT, &keys) == ZQR_SUCCESS)
        zqcReadChannelFrom(&keys, 0x400, list, owner, -1, options);
    zqSysClearError();
}

// Returns 0 when the node has no usable item; callers then treat the node as neither camera, light
// nor model.
int32_t ItemType(ZQR_HANDLE* node, ZQR_HANDLE* item) {
    *item = ZQR_HANDLE{};
    if (zqGetHandle(node, 0, ZQM_ITEM, item) != ZQR_SUCCESS || !zqIsValidHandle(item)) return 0;
    return zqGetHandleType(item);
}

// Translation and, for rotation-driven cameras and lights, rotation.
bool ItemRotates(ZQR_HANDLE* item, int32_t type) {
    // -1 matches none of the accepted values below, so a type that is never filled in means
    // translation only.
    int32_t value = -1;
    if (type == ZQM_CAMERA) {
        zqGetValueSint32(item, 0, ZQM_TYPE, &value);
        return value == 0 || value == 3;
    }
    zqGetValueSint32(item, 0, ZQM_VECTORTYPE, &value);
    return value == 0 || value == 2;
}

// Morph targets and weight channels of a model node; the targets go to the
// model's mesh only when that model was read.
void ReadModelMorphs(ZQR_HANDLE* node, ZQR_HANDLE* model, ZQR_HANDLE* motion, KXC_OBJECT* object, int32_t* morphId,
                     const KXRConvertOptions* options) {
    ZQR_HANDLE itemMotion{};
    if (zqGetHandle(motion, 0, ZQM_ITEM, &itemMotion) != ZQR_SUCCESS || !zqIsValidHandle(&itemMotion)) {
        zqSysClearError();
        return;
    }
    KXC_MESH* mesh = nullptr;
    int32_t modelId = 0, nodeId = 0;
    zqGetValueSint32(model, 0, ZQM_ID, &modelId);
    zqGetValueSint32(node, 0, ZQM_ID, &nodeId);
    zqSysClearError();
    // With no meshes in the object the lookup is skipped and the mesh stays null; the index is
    // also checked against the count before use. The morph read still runs with a null mesh.
    const int32_t at = object->meshModels.count > 0 ? zqcFindModelIndex(modelId) : -1;
    if (at >= 0 && at < object->meshModels.count) mesh = &object->meshModels[at].mesh;
    // The weight channels go to object->morphMotions, apart from the node channels, and morphId is
    // passed by pointer so numbering carries on from one node to the next.
    const ZQCMorphRead read{model,  &itemMotion, morphId, mesh, &object->morphMotions, options, nodeId, Frames().start,
                            Frames().end};
    zqcReadMorph(read);
}

void ReadNodeMotion(ZQR_HANDLE* node, KXC_OBJECT* object, int32_t index, int32_t* morphId,
                    const KXRConvertOptions* options) {
    ZQR_HANDLE item{}, motion{};
    int32_t type = ItemType(node, &item);
    if (zqGetHandle(node, 0, ZQM_MOTION, &motion) != ZQR_SUCCESS || !zqIsValidHandle(&motion)) {
        zqSysClearError();
        return;
    }
    KXC_MOTIONLIST* list = &object->nodeMotions;
    if (type != ZQM_CAMERA && type != ZQM_LIGHT) {
        // outputNodeMotion gates only the transform channels of nodes that are not cameras or
        // lights. Hide and user data have their own options and are read either way.
        if (options->outputNodeMotion) ReadTrs(&motion, true, true, list, index, options);
        ReadHide(&motion, list, index, options);
        if (type == ZQM_MODEL) ReadModelMorphs(node, &item, &motion, object, morphId, options);
    } else {
        // Camera and light nodes get no scale channels, and rotation only when ItemRotates accepts
        // the item.
        ReadTrs(&motion, ItemRotates(&item, type), false, list, index, options);
        ReadHide(&motion, list, index, options);
    }
    ReadUserData(&motion, list, index, options);
}

// Rewrites each key's value in place through f. Only key types 0 and 4 hold a float value right
// after the frame, at offset 4; other types are left unchanged.
void ApplyToValues(KXC_MOTION* m, float (*f)(float, const void*), const void* context) {
    if (m->keyType != 0 && m->keyType != 4) return;
    size_t size = zqcKeySize(m->keyType);
    auto* bytes = static_cast<uint8_t*>(m->keys);
    for (int32_t k = 0; k < m->keyCount; ++k) {
        uint8_t* value = bytes + size * static_cast<size_t>(k) + 4;
        PutFloat(value, f(GetFloat(value), context));
    }
}

}  // namespace

void zqcSetMotionFrames(const ZQCMotionFrames& frames) { Frames() = frames; }

// On success returns 1 and hands the caller a new buffer to release with zqcFree. On 0 there is no
// buffer and none of the outputs has been written. first and last are the frames of the first and
// last key in list order, not a computed minimum and maximum.
int zqcReadKeys(ZQR_HANDLE* keys, int32_t count, void** out, int32_t* keyType, float* first, float* last,
                const KXRConvertOptions* options) {
    int32_t item = zqGetHandleType(keys);
    int32_t type = item == ZQM_FLOATKEY                                               ? 0
                   : item == ZQM_QUATERNIONKEY                                        ? 3
                   : item == ZQM_TFLOATKEY                                            ? 4
                   : (item == ZQM_IDKEY || item == ZQM_UIDKEY || item == ZQM_TUIDKEY) ? 5
                                                                                      : -1;
    if (type < 0 || count <= 0) return 0;
    size_t size = zqcKeySize(type);
    auto* bytes = static_cast<uint8_t*>(ZQC_MALLOC(size * static_cast<size_t>(count)));
    if (!bytes) return 0;
    // Zero filling gives a defined value to any byte the branches below do not write.
    std::memset(bytes, 0, size * static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        uint8_t* key = bytes + size * static_cast<size_t>(k);
        float frame = 0;
        zqGetValueFloat(keys, k, ZQM_FRAME, &frame);
        PutFloat(key, frame);
        if (item == ZQM_FLOATKEY) {
            float v = 0;
            zqGetValueFloat(keys, k, ZQM_KEY, &v);
            PutFloat(key + 4, v);
        } else if (item == ZQM_QUATERNIONKEY) {
            // Begins as the identity rotation, with the fourth component 1, rather than as an
            // all-zero quaternion.
            float q[4] = {0, 0, 0, 1};
            zqGetValueFloatX4(keys, k, ZQM_KEY, &q[0], &q[1], &q[2], &q[3]);
            std::memcpy(key + 4, q, 16);
        } else if (item == ZQM_TFLOATKEY) {
            float v = 0, in[3] = {}, outParam[3] = {};
            int32_t code = 0;
            zqGetValueFloat(keys, k, ZQM_KEY, &v);
            zqGetValueSint32(keys, k, ZQM_TYPE, &code);
            zqGetFloatX(keys, k, ZQM_INPARAM, in);
            zqGetFloatX(keys, k, ZQM_OUTPARAM, outParam);
            PutFloat(key + 4, v);
            // The tangent key layout is frame at 0, value at 4, interpolation at 8, three in
            // parameters at 12 and three out parameters at 24, 36 bytes in all.
            PutInt(key + 8, Interpolation(code, false));
            std::memcpy(key + 12, in, 12);
            std::memcpy(key + 24, outParam, 12);
        } else {
            uint32_t id = 0;
            int32_t interpolation = 0;
            if (item == ZQM_IDKEY) {
                int32_t v = 0;
                zqGetValueSint32(keys, k, ZQM_ID, &v);
                id = static_cast<uint32_t>(v);
            } else {
                zqGetValueUint32(keys, k, ZQM_ID, &id);
                // The option overrides the kind stored for unsigned ids. Mode 1 forces 1 for both
                // key forms. Otherwise a plain key gets 6, while a tangent key gets 6 in mode 2
                // and its own type code's kind in other modes. ZQM_IDKEY keys skip this and keep
                // 0.
                int32_t mode = options->nodeUserDataMotIntp;
                if (item == ZQM_UIDKEY) {
                    interpolation = mode == 1 ? 1 : 6;
                } else {
                    int32_t code = 0;
                    zqGetValueSint32(keys, k, ZQM_TYPE, &code);
                    interpolation = mode == 1 ? 1 : mode == 2 ? 6 : Interpolation(code, true);
                }
            }
            // Signed and unsigned ids share one 32-bit slot, so a large unsigned id reads back as
            // negative when taken as int32_t.
            PutInt(key + 4, static_cast<int32_t>(id));
            PutInt(key + 8, interpolation);
        }
        if (k == 0) *first = frame;
        // Not an else branch: with a single key both tests hold, and first and last get the same
        // frame.
        if (k == count - 1) *last = frame;
    }
    zqSysClearError();
    *out = bytes;
    *keyType = type;
    return 1;
}

// Returns null when the channel has no keys, an unsupported key type or no memory. Otherwise the
// caller owns the motion and, through it, the key buffer.
KXC_MOTION* zqcReadMotion(ZQR_HANDLE* channelHandle, uint32_t channel, const KXRConvertOptions* options) {
    ZQR_HANDLE list = zqcKeyListOf(*channelHandle);
    ZQR_HANDLE* keys = &list;
    int32_t count = ListCount(keys);
    if (count <= 0) return nullptr;
    void* data = nullptr;
    int32_t keyType = 0;
    float first = 0, last = 0;
    if (!zqcReadKeys(keys, count, &data, &keyType, &first, &last, options)) return nullptr;
    auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
    if (!m) {
        // The motion has not taken over the keys yet, so they must be released here or they would
        // leak.
        zqcFree(data);
        return nullptr;
    }
    zqcInitMotion(m);
    m->channel = channel;
    m->keyType = keyType;
    m->keyCount = count;
    m->keys = data;
    // The range is widened to cover both the keys and the shared frames. Keys 10 to 50 with frames
    // 0 to 100 give 0 to 100; keys -5 to 120 give -5 to 120.
    m->startFrame = std::fmin(first, Frames().start);
    m->endFrame = std::fmax(last, Frames().end);
    return m;
}

// Returns the number of keys appended. Zero means the list is unchanged, and callers rely on that
// before they edit list->tail.
int32_t zqcReadChannelFrom(ZQR_HANDLE* keys, uint32_t channel, KXC_MOTIONLIST* list, int32_t owner, int32_t secondOwner,
                           const KXRConvertOptions* options) {
    if (!zqIsValidHandle(keys)) return 0;
    KXC_MOTION* m = zqcReadMotion(keys, channel, options);
    if (!m) return 0;
    m->owner = owner;
    m->secondOwner = secondOwner;
    zqcAppendMotion(list, m);
    return m->keyCount;
}

int zqcReadObjectMotions(ZQR_HANDLE* root, KXC_OBJECT* object, const KXRConvertOptions* options) {
    // Both lists are reset before the walk, so motions must not be added to them earlier.
    zqcInitMotionList(&object->nodeMotions);
    zqcInitMotionList(&object->morphMotions);
    int32_t morphId = 0;  // ids run over the whole object: one name table per object
    return zqcWalkNodes(*root, [&](ZQR_HANDLE* node, int32_t index) {
        ReadNodeMotion(node, object, index, &morphId, options);
        int32_t id = 0;
        zqGetValueSint32(node, 0, ZQM_ID, &id);
        // Reported after each node, so an error still pending is tied to the id of the node that
        // caused it.
        zqcReportPendingSceneError(zqcFormat("get motion. node id = %d", id));
        return 1;
    });
}

// Reads the motion of one camera or light node into its own list, so the owner is 0 throughout.
// The list must already be initialised, since motions are appended and its tail is read. Channel
// bits above the transform depend on the item type: 0x8000 is the first up axis for a camera but
// intensity for a light.
void zqcReadItemMotion(ZQR_HANDLE* node, KXC_MOTIONLIST* list, const KXRConvertOptions* options) {
    ZQR_HANDLE item{}, motion{};
    int32_t type = ItemType(node, &item);
    if (zqGetHandle(node, 0, ZQM_MOTION, &motion) != ZQR_SUCCESS || !zqIsValidHandle(&motion)) {
        zqSysClearError();
        return;
    }
    ReadTrs(&motion, ItemRotates(&item, type), false, list, 0, options);
    ReadHide(&motion, list, 0, options);
    ReadUserData(&motion, list, 0, options);
    ZQR_HANDLE itemMotion{};
    if (zqGetHandle(&motion, 0, ZQM_ITEM, &itemMotion) != ZQR_SUCCESS || !zqIsValidHandle(&itemMotion)) {
        zqSysClearError();
        return;
    }
    auto one = [&](uint32_t member, uint32_t bit) {
        ZQR_HANDLE keys{};
        if (zqGetHandle(&itemMotion, 0, member, &keys) == ZQR_SUCCESS)
            zqcReadChannelFrom(&keys, bit, list, 0, -1, options);
    };
    if (type == ZQM_CAMERA) {
        float aspect = 1;
        int32_t fovType = 0;
        zqGetValueFloat(&item, 0, ZQM_IMAGEASPECT, &aspect);
        zqGetValueSint32(&item, 0, ZQM_FOVTYPE, &fovType);
        static const uint32_t kTarget[3] = {0x100, 0x200, 0x400}, kUp[3] = {0x8000, 0x10000, 0x20000};
        ReadXyz(&itemMotion, ZQM_TARGET, kTarget, list, 0, options);
        one(ZQM_ROLL, 0x800);
        // The helper returns no count, so the tail is remembered to tell whether angle keys were
        // added. Without this, a camera lacking them would have its roll or target values
        // converted instead.
        KXC_MOTION* before = list->tail;
        one(ZQM_ANGLE, 0x40000);
        // For this field-of-view type the angle, in radians, is rescaled by the image aspect. With
        // aspect 2, an angle of 1.5708 has a half-angle tangent of 1, which becomes 0.5 and gives
        // about 0.927. A zero aspect skips the step, as it would divide by zero.
        if (fovType == 1 && list->tail != before && aspect != 0.0f)
            ApplyToValues(
                list->tail,
                [](float v, const void* c) {
                    return 2.0f * std::atan(std::tan(v / 2.0f) / *static_cast<const float*>(c));
                },
                &aspect);
        ReadXyz(&itemMotion, ZQM_UPTARGET, kUp, list, 0, options);
        one(ZQM_NEARZ, 0x80000);
        one(ZQM_FARZ, 0x100000);
        zqcReportPendingSceneError("get camera motion");
    } else if (type == ZQM_LIGHT) {
        ZQR_HANDLE colour[4] = {};
        if (zqGetValueDataHandleX4(&itemMotion, 0, ZQM_COLOR, colour) == ZQR_SUCCESS)
            for (int i = 0; i < 4; ++i) zqcReadChannelFrom(&colour[i], 0x800u << i, list, 0, -1, options);
        static const uint32_t kTarget[3] = {0x100, 0x200, 0x400};
        ReadXyz(&itemMotion, ZQM_TARGET, kTarget, list, 0, options);
        one(ZQM_INTENSITY, 0x8000);
        one(ZQM_FARRANGE_START, 0x10000);
        one(ZQM_FARRANGE_END, 0x20000);
        one(ZQM_INNERANGLE, 0x40000);
        one(ZQM_OUTERANGLE, 0x80000);
        one(ZQM_INNERRANGE, 0x100000);
        one(ZQM_OUTERRANGE, 0x200000);
        zqcReportPendingSceneError("get light motion");
    }
    zqSysClearError();
}

void zqcReadMaterialMotions(ZQR_HANDLE* animation, KXC_MOTIONLIST* list, int32_t material,
                            const KXRConvertOptions* options) {
    static const uint32_t kDiffuse[3] = {0x2, 0x4, 0x8}, kSpecular[3] = {0x20, 0x40, 0x80},
                          kAmbient[3] = {0x400, 0x800, 0x1000};
    if (options->materialMotionDiffuse == 1) ReadXyz(animation, ZQM_DIFFUSE, kDiffuse, list, material, options);
    if (options->materialMotionAlpha == 1) {
        ZQR_HANDLE keys{};
        // The count test ensures the tail really is the transparency motion before its values are
        // inverted; transparency 0.25 is stored as alpha 0.75.
        if (zqGetHandle(animation, 0, ZQM_TRANSPARENCY, &keys) == ZQR_SUCCESS &&
            zqcReadChannelFrom(&keys, 0x10, list, material, -1, options) > 0)
            ApplyToValues(
                list->tail, [](float v, const void*) { return 1.0f - v; }, nullptr);
    }
    if (options->materialMotionSpecular == 1) ReadXyz(animation, ZQM_SPECULAR, kSpecular, list, material, options);
    if (options->materialMotionAmbient == 1) ReadXyz(animation, ZQM_AMBIENT, kAmbient, list, material, options);
    zqSysClearError();
}

// Works for every key type because each key begins with its frame as a float. It looks at the two
// end keys only, so the keys are taken to be in frame order. Returns 0, leaving the outputs alone,
// for a null or empty motion or a key type of size 0.
int zqcGetMotionKeyRange(const KXC_MOTION* m, float* first, float* last) {
    if (!m || m->keyCount <= 0 || !m->keys) return 0;
    size_t size = zqcKeySize(m->keyType);
    if (size == 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(m->keys);
    *first = GetFloat(bytes);
    *last = GetFloat(bytes + size * static_cast<size_t>(m->keyCount - 1));
    return 1;
}

int zqcMotionsShareKeyRange(const KXC_MOTIONLIST* list, const KXRConvertOptions* options) {
    // Repeat types 0 and 1 never use a shared range, and an empty list has none.
    if (options->motionRepeatType == 0 || options->motionRepeatType == 1 || !list->head) return 0;
    float first = 0, last = 0;
    if (!zqcGetMotionKeyRange(list->head, &first, &last)) return 0;
    for (const KXC_MOTION* m = list->head; m; m = m->next) {
        float f = 0, l = 0;
        // The comparison is exact: ranges 0 to 60 and 0 to 60 match, but 0 to 60 and 0 to 59 do
        // not. A single motion without a usable range also makes the answer 0.
        if (!zqcGetMotionKeyRange(m, &f, &l) || f != first || l != last) return 0;
    }
    return 1;
}

// Takes the range from the first motion alone and stamps it on all the others, so it suits lists
// for which zqcMotionsShareKeyRange returned 1. It replaces the widened range set by
// zqcReadMotion: keys 10 to 50 that were stored as 0 to 100 go back to 10 to 50.
void zqcSetMotionListRange(KXC_MOTIONLIST* list) {
    float first = 0, last = 0;
    // An empty list is covered too, since a null head yields 0, and then neither the flag nor the
    // frames change.
    if (!zqcGetMotionKeyRange(list->head, &first, &last)) return;
    list->flags |= 1;
    list->startFrame = first;
    list->endFrame = last;
    for (KXC_MOTION* m = list->head; m; m = m->next) {
        m->startFrame = first;
        m->endFrame = last;
    }
}
