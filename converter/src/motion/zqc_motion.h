// Motion channels: key access, quaternion math, channel merging and
// splitting, runtime bits, names and key reduction.
#pragma once

#include <cstdint>
#include <cstring>

#include "kxc_records.h"

// ---- keys ---------------------------------------------------------------------------

// Bytes of one key; 0 for an unknown key type.
size_t zqcGetKeySize(int32_t keyType);
// Float values after the frame (the value of a key type 4 key only).
int zqcGetKeyComponentCount(int32_t keyType);
unsigned char* zqcGetKey(KXC_MOTION* motion, int32_t index);
const unsigned char* zqcGetKey(const KXC_MOTION* motion, int32_t index);

inline float zqcLoadFloat(const unsigned char* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}
inline void zqcStoreFloat(unsigned char* p, float f) { std::memcpy(p, &f, sizeof f); }
inline int32_t zqcLoadInt(const unsigned char* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void zqcStoreInt(unsigned char* p, int32_t v) { std::memcpy(p, &v, sizeof v); }

inline float zqcGetKeyFrame(const unsigned char* key) { return zqcLoadFloat(key); }
inline float zqcGetKeyValue(const unsigned char* key, int component) { return zqcLoadFloat(key + 4 + 4 * component); }
inline void zqcSetKeyValue(unsigned char* key, int component, float v) { zqcStoreFloat(key + 4 + 4 * component, v); }

// Key type 4 (36 bytes): frame, value, kind, tangent group A (3 words), B (3 words).
inline constexpr size_t ZQC_KEY4_KIND = 8;
inline constexpr size_t ZQC_KEY4_GROUP_A = 12;
inline constexpr size_t ZQC_KEY4_GROUP_B = 24;
// Interpolation kind of a key (key types 4 and 5), else -1.
int32_t zqcGetKeyKind(const KXC_MOTION* motion, int32_t index);
// Runtime interpolation bit of an interpolation kind (0 and 9999 reported for unknown kinds).
uint32_t zqcGetKeyTypeFlag(int32_t kind);
// Tangent values per side of an interpolation kind.
int zqcGetKeyTangentCount(int32_t kind);

// ---- channel tables ------------------------------------------------------------------

inline constexpr int ZQC_MOTION_NODE = 1;
inline constexpr int ZQC_MOTION_CAMERA = 2;
inline constexpr int ZQC_MOTION_LIGHT = 4;
inline constexpr int ZQC_MOTION_MATERIAL = 16;

// Source channel bits to runtime channel bits; 0 when the kind has no such channel.
uint32_t zqcGetMotionChannelFlag(int kind, uint32_t sourceBits);
// Runtime channel bits (frame and angle form ignored) to the short name, "" when unknown.
const char* zqcGetMotionChannelName(int kind, uint32_t runtimeBits);

// ---- quaternions -----------------------------------------------------------------------

struct ZQCQuat {
    float x, y, z, w;
};

void zqcQuatSetRotateX(ZQCQuat* q, float a);
void zqcQuatSetRotateY(ZQCQuat* q, float a);
void zqcQuatSetRotateZ(ZQCQuat* q, float a);
void zqcQuatRotateX(ZQCQuat* q, float a);
void zqcQuatRotateY(ZQCQuat* q, float a);
void zqcQuatRotateZ(ZQCQuat* q, float a);
// Orders 0..5 are XYZ, XZY, YZX, YXZ, ZXY, ZYX, the first applied first.
// Another order leaves `out` unchanged.
void zqcEulerToQuat(ZQCQuat* out, float x, float y, float z, int order);
void zqcQuatLerp(const ZQCQuat* last, const ZQCQuat* first, ZQCQuat* out, float f, float fFirst, float fLast);
void zqcQuatSlerp(ZQCQuat* out, const ZQCQuat* last, const ZQCQuat* first, float f, float fFirst, float fLast);
float zqcQuatDot(const ZQCQuat& a, const ZQCQuat& b);

// ---- channel work ------------------------------------------------------------------------

int zqcSameKeyFrames(const KXC_MOTION* a, const KXC_MOTION* b);
int zqcMergeMotionKey3(KXC_MOTIONLIST* list, uint32_t bit1, uint32_t bit2, uint32_t bit3);
int zqcMergeMotionKeyXYZ(KXC_MOTIONLIST* list, uint32_t bit1, uint32_t bit2, uint32_t bit3);
int zqcMergeMotionKey2(KXC_MOTIONLIST* list, uint32_t bit1, uint32_t bit2);
int zqcEulerToQuatMotion(KXC_MOTION* motion, int order);
int zqcAdjustRotationMotion(KXC_MOTION* motion, uint32_t rotationBits, int order);
void zqcCheckRotationJumps(const KXC_OBJECT* object, const KXRConvertOptions* options);
// Splits a key type 4 channel where its interpolation kind changes. The
// motion may be freed; the pieces take its place in the list.
int zqcSplitSubMotion(KXC_MOTION* motion, KXC_MOTIONLIST* list, const char* channelName, const char* baseName);
void zqcScaleMotionKeys(KXC_MOTION* motion, float scale);

int zqcConvertNodeMotion(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcConvertCameraMotion(KXC_CAMERA* camera, const KXRConvertOptions* options);
int zqcConvertLightMotion(KXC_LIGHT* light, const KXRConvertOptions* options);

// ---- key reduction -----------------------------------------------------------------------

struct ZQCReduceState;
using ZQCKeyError = float (*)(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last);
using ZQCKeyDiff = float (*)(const ZQCReduceState* s, int32_t a, int32_t b);

struct ZQCReduceState {
    KXC_MOTION* motion;
    uint8_t* flags;  // one keep flag per key
    float epsilon;
    float tau;       // 0: no threshold keys
    ZQCKeyError error;
    ZQCKeyDiff diff;
    int rotationOrder;
    int repeatType;  // the option motionRepeatType
};

float zqcKeyErrorLinear(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last);
float zqcKeyDiffValues(const ZQCReduceState* s, int32_t a, int32_t b);
float zqcKeyErrorQuatLerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last);
float zqcKeyErrorQuatSlerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last);
float zqcKeyErrorEulerLerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last);
float zqcKeyErrorEulerSlerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last);
float zqcKeyDiffQuat(const ZQCReduceState* s, int32_t a, int32_t b);
float zqcKeyDiffEuler(const ZQCReduceState* s, int32_t a, int32_t b);

int32_t zqcReduceKeyRange(ZQCReduceState* s, int32_t first, int32_t last);
int32_t zqcReduceKeyRuns(ZQCReduceState* s, int32_t first, int32_t last);
int32_t zqcAddThresholdKeys(ZQCReduceState* s);
void zqcCompactKeys(ZQCReduceState* s);
void zqcOptimizeChannel(ZQCReduceState* s);
// Tolerance of quaternion channels from an angle: 0 (skip) up to 1.
float zqcQuatEpsilon(float angle);

int32_t zqcGetMaxKeyCount(const KXC_MOTIONLIST* list);
int zqcOptimizeNodeMotion(KXC_MOTIONLIST* list, const KXC_ARRAY<KXC_NODE>* nodes, const KXRConvertOptions* options);
int zqcOptimizeCameraMotion(KXC_CAMERA* camera, const KXRConvertOptions* options);
int zqcOptimizeLightMotion(KXC_LIGHT* light, const KXRConvertOptions* options);
int zqcOptimizeMorphWeightMotion(KXC_MOTIONLIST* list, const KXRConvertOptions* options);
int zqcOptimizeMaterialMotion(KXC_MOTIONLIST* list, const KXRConvertOptions* options);

// ---- morph targets ------------------------------------------------------------------------

int zqcConvertMorphWeightMotion(KXC_OBJECT* object, const KXRConvertOptions* options);
// Weight channel of shape key `index` of `count`, keyed at the shape frames
// within the scene range; none when memory runs out.
KXC_MOTION* zqcMakeShapeMotionKeys(const float* frames, int32_t count, int32_t index, int32_t id, float sceneStart,
                                   float sceneEnd);

// What the reading of one model's morph targets works on. The targets are
// kept in `mesh` (when given and the options ask for them); weight channels
// go to `motions`.
struct ZQCMorphRead {
    ZQR_HANDLE* modelItem;   // the model node's item
    ZQR_HANDLE* itemMotion;  // the model's item motion (ZQM_MORPHTARGET, ZQM_SHAPEKEY)
    int32_t* idCounter;      // running morph id of the model node
    KXC_MESH* mesh;
    KXC_MOTIONLIST* motions;
    const KXRConvertOptions* options;
    int32_t nodeId;
    float sceneStart, sceneEnd;  // the scene's animation range
};

int zqcReadMorph(const ZQCMorphRead& read);
void zqcReadMorphTargetMotions(const ZQCMorphRead& read);
void zqcReadShapeKeys(const ZQCMorphRead& read);
int zqcReadMorphTarget(const ZQCMorphRead& read, ZQR_HANDLE* targets, int32_t index, KXC_MORPHTARGET* target);
// 1 read, 0 no data, -1 failure.
int zqcReadMorphColors(const ZQCMorphRead& read, ZQR_HANDLE* targets, int32_t index, uint32_t member,
                       const KXC_ARRAY<KXC_COLOR>& base, KXC_ARRAY<KXC_COLOR>* out);
int zqcReadMorphTangentSpace(const ZQCMorphRead& read, ZQR_HANDLE* targets, int32_t index, KXC_MORPHTARGET* target);
KXC_MOTION* zqcReadMorphWeightMotion(const ZQCMorphRead& read, ZQR_HANDLE* targets, int32_t index, int32_t id);
