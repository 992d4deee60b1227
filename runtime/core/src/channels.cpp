// channels.cpp - evaluation of one sub-motion channel at a mapped key frame:
// scalar, angle, vector and rotation channels, trigger keys and the user
// channels handed to the program's callback.
#include "core_internal.h"

namespace {

// Masks off the modifier bits so that the switches can compare the rest exactly; a value such as
// KXD_SMOTIPTYPE_TRIGGER is therefore tested on the raw iptype. An interpolation constant with a
// bit outside this mask would never match a case.
Uint32 IpKind(const KXS_SUBMOTION *sm) { return sm->iptype & 0xE77u; }

// Every evaluator checks this before touching keys, because the key search reads k[0] and k[n - 1]
// and so needs at least one key.
bool HasKeys(const KXS_SUBMOTION *sm) { return sm->n_keyframe >= 1 && sm->keylist; }

// The cast is unchecked: keylist is untyped, and only the type bits together with the
// interpolation kind tell which record layout it holds. Callers must test both before choosing
// Key, since a wrong choice steps through the list with the wrong stride.
template <typename Key>
const Key *Keys(const KXS_SUBMOTION *sm)
{
    return static_cast<const Key *>(sm->keylist);
}

// A vector channel: the full group reads vector keys, one bit of the group
// reads float keys into that component.
Sint32 VectorChannel(const KXS_SUBMOTION *sm, Float32 kf, Uint32 xb, Uint32 yb, Uint32 zb, KXS_VECTOR *v)
{
    if (!HasKeys(sm)) return 0;
    const Uint32 all = xb | yb | zb;
    // All bits of the group must be set, not just some. A channel with only the x and y bits fails
    // this test and falls through to the scalar path, where x wins.
    if ((sm->type & all) == all) {
        const auto *k = Keys<KXS_MOTION_KEY_TRANSLATION_XYZ>(sm);
        switch (IpKind(sm)) {
        case KXD_SMOTIPTYPE_LINEAR: kxInterpolateVectorLinear(k, sm->n_keyframe, kf, v); return 1;
        case KXD_SMOTIPTYPE_CONSTANT: kxInterpolateVectorConstant(k, sm->n_keyframe, kf, v); return 1;
        default: return 0;
        }
    }
    // The pointer selects the one component to be written, and the other two keep whatever the
    // caller put there. Callers therefore preload v with defaults if they need a complete vector.
    Float32 *c = (sm->type & xb) ? &v->x : (sm->type & yb) ? &v->y : (sm->type & zb) ? &v->z : nullptr;
    return c ? kxCalcScalarChannel(sm, kf, c) : 0;
}

// Adding one to the complement gives the two's complement negative, so the AND keeps just the
// lowest set bit: 0x70 gives 0x10, and 0 gives 0.
Uint32 LowestBit(Uint32 v) { return v & (~v + 1u); }

// Unsigned keys with constant interpolation.
void UIntConstant(const KXS_MOTION_KEY_USER_UINT32 *k, Sint32 n, Float32 f, Uint32 *out)
{
    *out = k[kxrt::FindFloatKey(k, n, f)].value;
}

}  // namespace

namespace kxrt {

UserChannelHook &UserChannel()
{
    // One hook serves the whole program and starts with no callback, which makes kxCallUserChannel
    // do nothing until one is set. Access takes no lock.
    static UserChannelHook hook = {nullptr, nullptr};
    return hook;
}

}  // namespace kxrt

extern "C" {

// Returns 1 when value was written. A return of 0 (no keys, or an unsupported interpolation kind)
// leaves value as it was, so the caller's default survives. Bezier and spline kinds have key
// records of their own, hence the different Keys types per case.
Sint32 kxCalcScalarChannel(const KXS_SUBMOTION *sm, Float32 kf, Float32 *value)
{
    if (!HasKeys(sm)) return 0;
    const Sint32 n = sm->n_keyframe;
    switch (IpKind(sm)) {
    case KXD_SMOTIPTYPE_LINEAR: kxInterpolateFloatLinear(Keys<KXS_MOTION_KEY_FLOAT>(sm), n, kf, value); return 1;
    case KXD_SMOTIPTYPE_CONSTANT: kxInterpolateFloatConstant(Keys<KXS_MOTION_KEY_FLOAT>(sm), n, kf, value); return 1;
    case KXD_SMOTIPTYPE_BEZIER: kxInterpolateFloatBezier(Keys<KXS_MOTION_KEY_FLOAT_BEZIER>(sm), n, kf, value); return 1;
    case KXD_SMOTIPTYPE_SI_SPLINE:
        kxInterpolateFloatSpline(Keys<KXS_MOTION_KEY_FLOAT_SI_SPLINE>(sm), n, kf, value);
        return 1;
    default: return 0;
    }
}

Sint32 kxCalcFloatChannel(const KXS_SUBMOTION *sm, Float32 kf, Float32 *value)
{
    return kxCalcScalarChannel(sm, kf, value);
}

// The angle width bits choose the record family and the interpolation kind chooses the record
// within it. If both width bits are set, the 32-bit one wins. 16-bit keys have no Bezier case, so
// that combination returns 0 and leaves angle alone.
Sint32 kxCalcAngleChannel(const KXS_SUBMOTION *sm, Float32 kf, Sint32 *angle)
{
    if (!HasKeys(sm)) return 0;
    const Sint32 n = sm->n_keyframe;
    if (sm->type & KXD_SMOTTYPE_ANGLE_ANGLE32) {
        switch (IpKind(sm)) {
        case KXD_SMOTIPTYPE_LINEAR: kxInterpolateAngleLinear(Keys<KXS_MOTION_KEY_ROTATION_X>(sm), n, kf, angle); return 1;
        case KXD_SMOTIPTYPE_CONSTANT:
            kxInterpolateAngleConstant(Keys<KXS_MOTION_KEY_ROTATION_X>(sm), n, kf, angle);
            return 1;
        case KXD_SMOTIPTYPE_BEZIER:
            kxInterpolateAngleBezier(Keys<KXS_MOTION_KEY_ROTATION_X_BEZIER>(sm), n, kf, angle);
            return 1;
        case KXD_SMOTIPTYPE_SI_SPLINE:
            kxInterpolateAngleSpline(Keys<KXS_MOTION_KEY_ROTATION_X_SI_SPLINE>(sm), n, kf, angle);
            return 1;
        default: return 0;
        }
    }
    if (sm->type & KXD_SMOTTYPE_ANGLE_ANGLE16) {
        switch (IpKind(sm)) {
        case KXD_SMOTIPTYPE_LINEAR:
            kxInterpolateAngle16Linear(Keys<KXS_MOTION_KEY_ROTATION_X_A16>(sm), n, kf, angle);
            return 1;
        case KXD_SMOTIPTYPE_CONSTANT:
            kxInterpolateAngle16Constant(Keys<KXS_MOTION_KEY_ROTATION_X_A16>(sm), n, kf, angle);
            return 1;
        case KXD_SMOTIPTYPE_SI_SPLINE:
            kxInterpolateAngle16Spline(Keys<KXS_MOTION_KEY_ROTATION_X_A16_SI_SPLINE>(sm), n, kf, angle);
            return 1;
        default: return 0;
        }
    }
    return 0;
}

// The result tells the caller which output to read: 0 means neither was written, 1 means angles, 2
// means q. Angle keys can also yield 2, because the lerp, slerp and squad kinds turn the three
// angles into a quaternion using order.
Sint32 kxCalcRotationChannel(const KXS_SUBMOTION *sm, Float32 kf, Sint32 angles[3], KXS_QUATERNION *q, Uint32 order)
{
    if (!HasKeys(sm)) return 0;
    const Sint32 n = sm->n_keyframe;
    const Uint32 ip = IpKind(sm);
    // Quaternion keys are tested first, so this bit overrides any axis or angle width bits set
    // beside it.
    if (sm->type & KXD_SMOTTYPE_QUATERNION) {
        const auto *k = Keys<KXS_MOTION_KEY_QUATERNION>(sm);
        switch (ip) {
        case KXD_SMOTIPTYPE_CONSTANT: kxInterpolateQuaternionConstant(k, n, kf, q); return 2;
        case KXD_SMOTIPTYPE_QUAT_LERP: kxInterpolateQuaternionLerp(k, n, kf, q); return 2;
        case KXD_SMOTIPTYPE_QUAT_SLERP: kxInterpolateQuaternionSlerp(k, n, kf, q); return 2;
        case KXD_SMOTIPTYPE_QUAT_SQUAD: kxInterpolateQuaternionSquad(k, n, kf, q); return 2;
        default: return 0;
        }
    }
    if ((sm->type & KXD_SMOTTYPE_ROTATION_XYZ) == KXD_SMOTTYPE_ROTATION_XYZ) {
        if (sm->type & KXD_SMOTTYPE_ANGLE_ANGLE32) {
            const auto *k = Keys<KXS_MOTION_KEY_ROTATION_XYZ>(sm);
            switch (ip) {
            case KXD_SMOTIPTYPE_CONSTANT: kxInterpolateAngle3Constant(k, n, kf, angles); return 1;
            case KXD_SMOTIPTYPE_LINEAR: kxInterpolateAngle3Linear(k, n, kf, angles); return 1;
            case KXD_SMOTIPTYPE_QUAT_LERP: kxInterpolateAngle3Lerp(k, n, kf, q, order); return 2;
            case KXD_SMOTIPTYPE_QUAT_SLERP: kxInterpolateAngle3Slerp(k, n, kf, q, order); return 2;
            case KXD_SMOTIPTYPE_QUAT_SQUAD: kxInterpolateAngle3Squad(k, n, kf, q, order); return 2;
            default: return 0;
            }
        }
        if (sm->type & KXD_SMOTTYPE_ANGLE_ANGLE16) {
            const auto *k = Keys<KXS_MOTION_KEY_ROTATION_XYZ_A16>(sm);
            switch (ip) {
            case KXD_SMOTIPTYPE_CONSTANT: kxInterpolateAngle16x3Constant(k, n, kf, angles); return 1;
            case KXD_SMOTIPTYPE_LINEAR: kxInterpolateAngle16x3Linear(k, n, kf, angles); return 1;
            case KXD_SMOTIPTYPE_QUAT_LERP: kxInterpolateAngle16x3Lerp(k, n, kf, q, order); return 2;
            case KXD_SMOTIPTYPE_QUAT_SLERP: kxInterpolateAngle16x3Slerp(k, n, kf, q, order); return 2;
            case KXD_SMOTIPTYPE_QUAT_SQUAD: kxInterpolateAngle16x3Squad(k, n, kf, q, order); return 2;
            default: return 0;
            }
        }
        return 0;
    }
    // With less than the full axis group, the keys hold a single angle. The first axis bit in x,
    // y, z order takes it, and only that entry of angles is written, leaving the other two to the
    // caller.
    const int axis = (sm->type & KXD_SMOTTYPE_ROTATION_X) ? 0 : (sm->type & KXD_SMOTTYPE_ROTATION_Y) ? 1
                   : (sm->type & KXD_SMOTTYPE_ROTATION_Z) ? 2 : -1;
    if (axis < 0) return 0;
    return kxCalcAngleChannel(sm, kf, &angles[axis]);
}

Sint32 kxCalcTranslationChannel(const KXS_SUBMOTION *sm, Float32 kf, KXS_VECTOR *v)
{
    return VectorChannel(sm, kf, KXD_SMOTTYPE_TRANSLATION_X, KXD_SMOTTYPE_TRANSLATION_Y, KXD_SMOTTYPE_TRANSLATION_Z, v);
}

Sint32 kxCalcScalingChannel(const KXS_SUBMOTION *sm, Float32 kf, KXS_VECTOR *v)
{
    return VectorChannel(sm, kf, KXD_SMOTTYPE_SCALING_X, KXD_SMOTTYPE_SCALING_Y, KXD_SMOTTYPE_SCALING_Z, v);
}

Sint32 kxCalcCameraVectorChannel(const KXS_SUBMOTION *sm, Float32 kf, Uint32 xyzbits, KXS_VECTOR *v)
{
    // Splits the group by bit position, so the bits must ascend in x, y, z order: 0x70 becomes
    // 0x10, 0x20 and 0x40. The mask needs three bits, since an empty one would satisfy the
    // full-group test in VectorChannel for any type.
    const Uint32 xb = LowestBit(xyzbits);
    const Uint32 yb = LowestBit(xyzbits & ~xb);
    const Uint32 zb = LowestBit(xyzbits & ~xb & ~yb);
    return VectorChannel(sm, kf, xb, yb, zb, v);
}

Sint32 kxFindTriggerKey(const KXS_MOTION_KEY_USER_UINT32 *k, Sint32 n, Float32 f, Uint32 *value)
{
    *value = 0;
    // The early-frame test is needed because FindFloatKey also answers 0 when f lies before key 0,
    // which would otherwise look like a hit.
    if (n < 1 || f < k[0].frame) return 0;
    const auto &key = k[kxrt::FindFloatKey(k, n, f)];
    // A key stays findable for one frame inclusive: a key at 10 is found at 10.5 and at 11, but
    // not at 11.5.
    if (f - key.frame > 1.0f) return 0;
    *value = key.value;
    return 1;
}

// The sign of window gives the direction. A positive one looks back and fires the latest key
// first, a negative one looks ahead and fires in list order, and zero fires nothing. The same
// record is reused for each key, so a callback must copy what it wants to keep.
void kxFireTriggerKeys(const KXS_MOTION_KEY_USER_UINT32 *k, Sint32 n, Float32 f, Float32 window,
                       KXUserChannelCallback callback, KXS_USER_CHANNEL *record)
{
    if (n < 1 || !callback) return;
    auto fire = [&](Sint32 i) {
        record->frame = k[i].frame;
        record->value.u = k[i].value;
        callback(record);
    };
    if (window > 0.0f) {
        if (f < k[0].frame) return;
        // Covers frames after f - window up to and including f. With keys at 3, 3.5 and 4, f = 4.2
        // and window = 1, keys 4 and 3.5 fire, while 3 stops the loop because 3 + 1 is not above
        // 4.2.
        for (Sint32 i = kxrt::FindFloatKey(k, n, f); i >= 0 && k[i].frame + window > f; --i) fire(i);
    } else {
        if (f > k[n - 1].frame) return;
        Sint32 i = kxrt::FindFloatKey(k, n, f);
        if (k[i].frame < f) ++i;  // first key at or after the frame
        // Covers frames from f up to but excluding f - window: with f = 4 and window = -1, a key
        // at 4.5 fires and one at 5 does not.
        for (; i < n && k[i].frame + window < f; ++i) fire(i);
    }
}

void kxSetUserChannelCallback(KXUserChannelCallback callback, void *user)
{
    // Callback and pointer are replaced together; passing a null callback turns user channels off.
    kxrt::UserChannel() = {callback, user};
}

Sint32 kxCalcUserChannel(const KXS_SUBMOTION *sm, Float32 kf, KXS_USER_CHANNEL *record)
{
    // Cleared before any check, so a channel that cannot be evaluated reports zero instead of the
    // previous value.
    record->value.u = 0;
    if (!HasKeys(sm)) return 0;
    if (sm->type & KXD_SMOTTYPE_USER_FLOAT) return kxCalcScalarChannel(sm, kf, &record->value.f);
    if (!(sm->type & KXD_SMOTTYPE_USER_UINT32)) return 0;
    const auto *k = Keys<KXS_MOTION_KEY_USER_UINT32>(sm);
    switch (IpKind(sm)) {
    case KXD_SMOTIPTYPE_LINEAR: kxInterpolateUIntLinear(k, sm->n_keyframe, kf, &record->value.u); return 1;
    case KXD_SMOTIPTYPE_CONSTANT: UIntConstant(k, sm->n_keyframe, kf, &record->value.u); return 1;
    default: return 0;
    }
}

void kxCallUserChannel(Sint32 node, Float32 frame, const KXS_MOTION *motion, Sint32 index, Float32 kf)
{
    // Works on a copy, so a callback that installs another hook does not change the one used for
    // the rest of this call. The callback is tested before motion is read.
    const kxrt::UserChannelHook hook = kxrt::UserChannel();
    if (!hook.callback || index < 0 || index >= motion->n_submot) return;
    const KXS_SUBMOTION *sm = &motion->submotlist[index];
    KXS_USER_CHANNEL rec = {};
    rec.node = node;
    rec.frame = frame;
    rec.motion = motion;
    rec.submotion = index;
    rec.type = sm->type;
    rec.iptype = sm->iptype;
    rec.user = hook.user;
    // Trigger channels call back once per key in the one-frame window before kf, possibly not at
    // all, and the record's frame becomes the key's own frame. Other channels call back exactly
    // once and keep the frame argument.
    if ((sm->type & KXD_SMOTTYPE_USER_UINT32) && (sm->iptype & KXD_SMOTIPTYPE_TRIGGER)) {
        if (HasKeys(sm))
            kxFireTriggerKeys(Keys<KXS_MOTION_KEY_USER_UINT32>(sm), sm->n_keyframe, kf, 1.0f, hook.callback, &rec);
        return;
    }
    // The result is ignored on purpose of control flow: the callback runs even when no value could
    // be computed, and then sees value.u as 0.
    kxCalcUserChannel(sm, kf, &rec);
    hook.callback(&rec);
}

}  // extern "C"
