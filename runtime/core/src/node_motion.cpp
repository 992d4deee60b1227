// node_motion.cpp - the stored pose of a node tree, node motions with their
// blend modes, hide channels and morph weights.
#include "core_internal.h"

namespace {

constexpr Uint32 kIkJoints = 0x1C000u;
constexpr Uint32 kRotationBits = 0x7800u;
constexpr Uint32 kTranslationBits = 0x700u;
constexpr Uint32 kScalingBits = 0x38000u;
constexpr Uint32 kUserBits = KXD_SMOTTYPE_USER_FLOAT | KXD_SMOTTYPE_USER_UINT32;

void StoredAngles(const KXS_NODE &node, Sint32 a[3])
{
    a[0] = node.rot[0];
    // IK joints turn about X only.
    a[1] = (node.type & kIkJoints) ? 0 : node.rot[1];
    a[2] = (node.type & kIkJoints) ? 0 : node.rot[2];
}

void StoredRotation(const KXS_NODE &node, KXS_QUATERNION *q)
{
    if (node.type & KXD_NODETYPE_UNIT_ROTATION) {
        kxMakeUnitQuaternion(q);
        return;
    }
    Sint32 a[3];
    StoredAngles(node, a);
    kxMakeQuaternionByOrder(q, a[0], a[1], a[2], node.type);
}

// The channel's key frame; clamped ranges, by far the most common, are
// mapped here without the call.
inline bool ChannelFrame(const KXS_SUBMOTION *sm, Float32 frame, Float32 *kf)
{
    if ((sm->iptype & (KXD_SMOTIPTYPE_TRIGGER | 0x1F0000u)) == KXD_MOTIONTYPE_CONSTREPEAT) {
        *kf = frame < sm->startkey ? sm->startkey : frame >= sm->endkey ? sm->endkey : frame;
        return true;
    }
    return kxCalcMotionFrame(kf, sm->iptype, sm->startkey, sm->endkey, frame) != 0;
}

// One node's channels, gathered from the sorted sub-motions starting at
// *cursor; sub-motions of other ids before the node's are passed over. The
// stored rotation is only built when no channel replaces it.
struct Gathered {
    KXS_VECTOR t, s;
    KXS_QUATERNION q;
    bool trn = false, rot = false, scl = false;
};

Gathered GatherNodeChannels(const KXS_NODE &node, Sint32 index, const KXS_MOTION *motion, Float32 frame,
                            Sint32 *cursor)
{
    Gathered g;
    g.t = kxrt::Vec3(node.trn);
    g.s = kxrt::Vec3(node.scl);
    Sint32 angles[3];
    StoredAngles(node, angles);
    bool byAngles = false, byQuat = false;
    for (; *cursor < motion->n_submot; ++*cursor) {
        const Sint32 i = *cursor;
        const KXS_SUBMOTION *sm = &motion->submotlist[i];
        if (sm->owner.id > index) break;
        if (sm->owner.id != index || sm->type == 0) continue;
        if (frame < sm->startframe || frame > sm->endframe) continue;
        Float32 kf;
        if (!ChannelFrame(sm, frame, &kf)) continue;
        if (sm->type & kRotationBits) {
            const Sint32 r = kxCalcRotationChannel(sm, kf, angles, &g.q, node.type);
            byAngles |= r == 1;
            byQuat |= r == 2;
        } else if (sm->type & kTranslationBits) {
            g.trn |= kxCalcTranslationChannel(sm, kf, &g.t) != 0;
        } else if (sm->type & kScalingBits) {
            g.scl |= kxCalcScalingChannel(sm, kf, &g.s) != 0;
        } else if (sm->type & kUserBits) {
            kxCallUserChannel(index, frame, motion, i, kf);
        }
    }
    // A quaternion channel's value stands; angle channels rebuild q.
    if (!byQuat) {
        if (byAngles) kxMakeQuaternionByOrder(&g.q, angles[0], angles[1], angles[2], node.type);
        else StoredRotation(node, &g.q);
    }
    g.rot = byAngles || byQuat;
    return g;
}

}  // namespace

extern "C" {

void kxFillNodeFlags(Uint32 *flags, Sint32 count, Uint32 value)
{
    for (Sint32 i = 0; i < count; ++i) flags[i] = value;
}

void kxInitNodeTransforms(KXS_NODE_TRANSFORM *dst, const KXS_OBJECT *obj)
{
    for (Sint32 i = 0; i < obj->n_node; ++i) {
        const KXS_NODE &node = obj->nodelist[i];
        dst[i].trn = kxrt::Vec3(node.trn);
        dst[i].scl = kxrt::Vec3(node.scl);
        StoredRotation(node, &dst[i].rot);
    }
}

void kxCalcNodeMotion(KXS_NODE_TRANSFORM *dst, const KXS_NODE_TRANSFORM *src, const KXS_OBJECT *obj,
                      const KXS_MOTION *motion, Float32 frame, Sint32 blend)
{
    if (!(motion->type & KXD_MOTIONTYPE_NODE)) return;
    const Sint32 n = obj->n_node;
    Float32 mf;
    if (!kxCalcMotionFrame(&mf, motion->type, motion->start_frame, motion->end_frame, frame)) {
        if (dst != src) std::memmove(dst, src, sizeof *dst * static_cast<size_t>(n > 0 ? n : 0));
        return;
    }
    Sint32 cursor = 0;
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_NODE &node = obj->nodelist[i];
        const Gathered g = GatherNodeChannels(node, i, motion, mf, &cursor);
        KXS_NODE_TRANSFORM &d = dst[i];
        const bool any = g.trn || g.rot || g.scl;
        if (blend == 0) {
            if (any) d = {g.t, g.q, g.s};
            else if (&d != &src[i]) d = src[i];
            continue;
        }
        const KXS_NODE_TRANSFORM s = src[i];
        // The motion's move added to the source's place (blends 1 and 2).
        KXS_VECTOR added = g.t;
        if (blend == 1 || blend == 2) {
            const KXS_VECTOR trn0 = kxrt::Vec3(node.trn);
            kxAddVector(&added, &g.t, &s.trn);
            kxSubVector(&added, &added, &trn0);
        }
        switch (blend) {
        case 1:
            if (any) d = {added, g.q, g.s};
            else d = s;
            break;
        case 2: {
            d.trn = g.trn ? added : s.trn;
            if (g.rot) {
                KXS_QUATERNION q0, q0inv, r;
                StoredRotation(node, &q0);
                kxInvertQuaternion(&q0inv, &q0);
                kxMultiplyQuaternion(&r, &s.rot, &q0inv);
                kxMultiplyQuaternion(&d.rot, &r, &g.q);
            } else {
                d.rot = s.rot;
            }
            if (g.scl)
                kxSetVector(&d.scl, s.scl.x * g.s.x / node.scl[0], s.scl.y * g.s.y / node.scl[1],
                            s.scl.z * g.s.z / node.scl[2]);
            else
                d.scl = s.scl;
            break;
        }
        default: break;
        }
    }
}

void kxCalcNodeHideMotion(Uint32 *flags, Sint32 count, const KXS_MOTION *motion, Float32 frame)
{
    if (!(motion->type & KXD_MOTIONTYPE_NODE) || motion->n_submot < 1) return;
    Float32 mf;
    if (!kxCalcMotionFrame(&mf, motion->type, motion->start_frame, motion->end_frame, frame)) return;
    for (Sint32 i = 0; i < motion->n_submot; ++i) {
        const KXS_SUBMOTION *sm = &motion->submotlist[i];
        if (!(sm->type & KXD_SMOTTYPE_NODEHIDE) || mf < sm->startframe || mf > sm->endframe) continue;
        const Sint32 id = sm->owner.id;
        if (!kxrt::NodeIndexOk(id, count)) continue;
        Uint32 repeat = sm->iptype;
        if ((motion->type & KXD_MOTIONTYPE_CONSTREPEAT) && mf == sm->endframe)
            repeat = (repeat & ~0x1F0000u) | KXD_MOTIONTYPE_CONSTREPEAT;
        Float32 kf;
        if (!kxCalcMotionFrame(&kf, repeat, sm->startkey, sm->endkey, mf)) continue;
        // Only constant keys are read; other kinds read as shown.
        Uint32 value = 0;
        if ((sm->iptype & 0xE77u) == KXD_SMOTIPTYPE_CONSTANT && sm->n_keyframe >= 1 && sm->keylist) {
            const auto *k = static_cast<const KXS_MOTION_KEY_NODEHIDE *>(sm->keylist);
            value = k[kxrt::FindFloatKey(k, sm->n_keyframe, kf)].value;
        }
        if (value) flags[id] |= KXD_NODESTAT_NOT_DRAWN;
    }
}

void kxCalcMorphMotion(Float32 *weights, const KXS_MORPHTARGETLIST *list, const KXS_MOTION *motion, Float32 frame)
{
    if (!(motion->type & KXD_MOTIONTYPE_MORPH)) return;
    const Sint32 n = list->n_mrphtgt;
    for (Sint32 i = 0; i < n; ++i) weights[i] = 0.0f;
    Float32 mf;
    if (!kxCalcMotionFrame(&mf, motion->type, motion->start_frame, motion->end_frame, frame)) return;
    for (Sint32 i = 0; i < motion->n_submot; ++i) {
        const KXS_SUBMOTION *sm = &motion->submotlist[i];
        if (!(sm->type & KXD_SMOTTYPE_MORPH_WEIGHT) || mf < sm->startframe || mf > sm->endframe) continue;
        if (!kxrt::NodeIndexOk(sm->owner.id, n)) continue;
        Float32 kf;
        if (!kxCalcMotionFrame(&kf, sm->iptype, sm->startkey, sm->endkey, mf)) continue;
        kxCalcFloatChannel(sm, kf, &weights[sm->owner.id]);
    }
}

}  // extern "C"
