// camera_motion.cpp - camera and light motions applied to a work copy of the
// record: the channels are evaluated over a working set and written back by
// the record's type.
#include "core_internal.h"

namespace {

// Calls eval(sub-motion, key frame) for every sub-motion whose ranges hold
// the motion's frame.
template <typename Eval>
void ForEachChannel(const KXS_MOTION *motion, Uint32 kind, Float32 frame, Eval eval)
{
    if (!(motion->type & kind)) return;
    Float32 mf;
    if (!kxCalcMotionFrame(&mf, motion->type, motion->start_frame, motion->end_frame, frame)) return;
    for (Sint32 i = 0; i < motion->n_submot; ++i) {
        const KXS_SUBMOTION *sm = &motion->submotlist[i];
        if (mf < sm->startframe || mf > sm->endframe) continue;
        Float32 kf;
        if (!kxCalcMotionFrame(&kf, sm->iptype, sm->startkey, sm->endkey, mf)) continue;
        eval(sm, kf);
    }
}

struct CameraSet {
    KXS_VECTOR pos, tgt, upvec, uptgt;
    Sint32 fovy, roll, rottype;
    Sint32 rot[3];
    Float32 aspect, znear, zfar;
};

// Every camera record starts with the same eight words; the rest by type.
union CameraRecord {
    KXS_CAMERA_TARGET_ROLL roll;
    KXS_CAMERA_TARGET_UPVECTOR upvec;
    KXS_CAMERA_TARGET_UPTARGET uptgt;
    KXS_CAMERA_ROTATION rotation;
};

struct LightSet {
    KXS_VECTOR col, pos, tgt;
    Float32 intensity, innerrange, outerrange, falloffstart, falloffend;
    Sint32 innerang, outerang, rottype;
    Sint32 rot[3];
};

union LightRecord {
    KXS_LIGHT_PARALLEL parallel;
    KXS_LIGHT_POINT point;
    KXS_LIGHT_TARGET_SPOT tspot;
    KXS_LIGHT_ROTATION_SPOT rspot;
    KXS_LIGHT_TARGET_DIRECTIONAL tdir;
    KXS_LIGHT_ROTATION_DIRECTIONAL rdir;
};

}  // namespace

extern "C" {

void kxCalcCameraMotion(KXS_CAMERA_COPY *dst, const KXS_CAMERAPTR *cam, const KXS_MOTION *motion, Float32 frame)
{
    const Sint32 type = cam->type;
    const size_t size = static_cast<size_t>(kxGetCameraSize(type));
    dst->ptr.type = type;
    dst->ptr.cam = dst->data;
    std::memcpy(dst->data, cam->cam, size);

    CameraRecord rec;
    std::memset(&rec, 0, sizeof rec);
    std::memcpy(&rec, dst->data, size);
    CameraSet w = {};
    const KXS_CAMERA_TARGET_UPVECTOR &head = rec.upvec;
    w.pos = kxrt::Vec3(head.pos);
    w.fovy = head.fovy;
    w.aspect = head.aspect;
    w.znear = head.znear;
    w.zfar = head.zfar;
    switch (type) {
    case KXD_CAMERATYPE_TARGET_ROLL: w.tgt = kxrt::Vec3(rec.roll.tgt); w.roll = rec.roll.roll; break;
    case KXD_CAMERATYPE_TARGET_UPVECTOR: w.tgt = kxrt::Vec3(rec.upvec.tgt); w.upvec = kxrt::Vec3(rec.upvec.upvec); break;
    case KXD_CAMERATYPE_TARGET_UPTARGET: w.tgt = kxrt::Vec3(rec.uptgt.tgt); w.uptgt = kxrt::Vec3(rec.uptgt.uptgt); break;
    case KXD_CAMERATYPE_ROTATION:
        w.rottype = rec.rotation.rottype;
        std::memcpy(w.rot, rec.rotation.rot, sizeof w.rot);
        break;
    default: break;
    }

    bool applied = false;
    ForEachChannel(motion, KXD_MOTIONTYPE_CAMERA, frame, [&](const KXS_SUBMOTION *sm, Float32 kf) {
        applied = true;
        const Uint32 t = sm->type;
        KXS_QUATERNION dropped;
        if (t & 0x700u) kxCalcTranslationChannel(sm, kf, &w.pos);
        else if (t & 0x7800u) kxCalcRotationChannel(sm, kf, w.rot, &dropped, static_cast<Uint32>(w.rottype) << 8);
        else if (t & KXD_SMOTTYPE_TARGET_XYZ) kxCalcCameraVectorChannel(sm, kf, KXD_SMOTTYPE_TARGET_XYZ, &w.tgt);
        else if (t & KXD_SMOTTYPE_FOVY) kxCalcAngleChannel(sm, kf, &w.fovy);
        else if (t & KXD_SMOTTYPE_ROLL) kxCalcAngleChannel(sm, kf, &w.roll);
        else if (t & KXD_SMOTTYPE_UPTARGET_XYZ) kxCalcCameraVectorChannel(sm, kf, KXD_SMOTTYPE_UPTARGET_XYZ, &w.uptgt);
        else if (t & KXD_SMOTTYPE_UPVECTOR_XYZ) kxCalcCameraVectorChannel(sm, kf, KXD_SMOTTYPE_UPVECTOR_XYZ, &w.upvec);
        else if (t & KXD_SMOTTYPE_ZNEAR) kxCalcScalarChannel(sm, kf, &w.znear);
        else if (t & KXD_SMOTTYPE_ZFAR) kxCalcScalarChannel(sm, kf, &w.zfar);
        else if (t & KXD_SMOTTYPE_ASPECT) kxCalcScalarChannel(sm, kf, &w.aspect);
    });
    if (!applied) return;

    KXS_CAMERA_TARGET_UPVECTOR &out = rec.upvec;
    kxrt::Store3(out.pos, w.pos);
    out.fovy = w.fovy;
    out.znear = w.znear;
    out.zfar = w.zfar;
    out.aspect = w.aspect;
    switch (type) {
    case KXD_CAMERATYPE_TARGET_ROLL: kxrt::Store3(rec.roll.tgt, w.tgt); rec.roll.roll = w.roll; break;
    case KXD_CAMERATYPE_TARGET_UPVECTOR: kxrt::Store3(rec.upvec.tgt, w.tgt); kxrt::Store3(rec.upvec.upvec, w.upvec); break;
    case KXD_CAMERATYPE_TARGET_UPTARGET: kxrt::Store3(rec.uptgt.tgt, w.tgt); kxrt::Store3(rec.uptgt.uptgt, w.uptgt); break;
    case KXD_CAMERATYPE_ROTATION: std::memcpy(rec.rotation.rot, w.rot, sizeof w.rot); break;
    default: break;
    }
    std::memcpy(dst->data, &rec, size);
}

void kxCalcLightMotion(KXS_LIGHT_COPY *dst, const KXS_LIGHTPTR *light, const KXS_MOTION *motion, Float32 frame)
{
    const Sint32 type = light->type;
    const size_t size = static_cast<size_t>(kxGetLightSize(type));
    dst->ptr.type = type;
    dst->ptr.lit = dst->data;
    std::memcpy(dst->data, light->lit, size);

    LightRecord rec;
    std::memset(&rec, 0, sizeof rec);
    std::memcpy(&rec, dst->data, size < sizeof rec ? size : sizeof rec);
    // Every light starts with user, colour, intensity and a position (the
    // direction of parallel lights) at the same places.
    const KXS_LIGHT_POINT &head = rec.point;
    LightSet w = {};
    w.col = kxrt::Vec3(head.col);
    w.intensity = head.intensity;
    w.pos = kxrt::Vec3(head.pos);
    const Sint32 kind = type & 0x1003F;
    switch (kind) {
    case KXD_LIGHTTYPE_POINT: w.falloffstart = rec.point.falloffstart; w.falloffend = rec.point.falloffend; break;
    case KXD_LIGHTTYPE_TARGET_SPOT:
        w.tgt = kxrt::Vec3(rec.tspot.tgt);
        w.innerang = rec.tspot.innerang;
        w.outerang = rec.tspot.outerang;
        w.falloffstart = rec.tspot.falloffstart;
        w.falloffend = rec.tspot.falloffend;
        break;
    case KXD_LIGHTTYPE_ROTATION_SPOT:
        w.rottype = rec.rspot.rottype;
        std::memcpy(w.rot, rec.rspot.rot, sizeof w.rot);
        w.innerang = rec.rspot.innerang;
        w.outerang = rec.rspot.outerang;
        w.falloffstart = rec.rspot.falloffstart;
        w.falloffend = rec.rspot.falloffend;
        break;
    case KXD_LIGHTTYPE_TARGET_DIRECTIONAL:
        w.tgt = kxrt::Vec3(rec.tdir.tgt);
        w.innerrange = rec.tdir.innerrange;
        w.outerrange = rec.tdir.outerrange;
        w.falloffstart = rec.tdir.falloffstart;
        w.falloffend = rec.tdir.falloffend;
        break;
    case KXD_LIGHTTYPE_ROTATION_DIRECTIONAL:
        w.rottype = rec.rdir.rottype;
        std::memcpy(w.rot, rec.rdir.rot, sizeof w.rot);
        w.innerrange = rec.rdir.innerrange;
        w.outerrange = rec.rdir.outerrange;
        w.falloffstart = rec.rdir.falloffstart;
        w.falloffend = rec.rdir.falloffend;
        break;
    default: break;
    }

    bool applied = false;
    ForEachChannel(motion, KXD_MOTIONTYPE_LIGHT, frame, [&](const KXS_SUBMOTION *sm, Float32 kf) {
        applied = true;
        const Uint32 t = sm->type;
        KXS_QUATERNION dropped;
        if (t & KXD_SMOTTYPE_LIGHT_COLOR_RGB) kxCalcCameraVectorChannel(sm, kf, KXD_SMOTTYPE_LIGHT_COLOR_RGB, &w.col);
        else if (t & KXD_SMOTTYPE_LIGHT_INTENSITY) kxCalcScalarChannel(sm, kf, &w.intensity);
        else if (t & 0x700u) kxCalcTranslationChannel(sm, kf, &w.pos);
        else if (t & KXD_SMOTTYPE_FALLOFF_START) kxCalcScalarChannel(sm, kf, &w.falloffstart);
        else if (t & KXD_SMOTTYPE_FALLOFF_END) kxCalcScalarChannel(sm, kf, &w.falloffend);
        else if (t & KXD_SMOTTYPE_TARGET_XYZ) kxCalcCameraVectorChannel(sm, kf, KXD_SMOTTYPE_TARGET_XYZ, &w.tgt);
        else if (t & KXD_SMOTTYPE_INNER_ANGLE) kxCalcAngleChannel(sm, kf, &w.innerang);
        else if (t & KXD_SMOTTYPE_OUTER_ANGLE) kxCalcAngleChannel(sm, kf, &w.outerang);
        else if (t & 0x7800u) kxCalcRotationChannel(sm, kf, w.rot, &dropped, static_cast<Uint32>(w.rottype) << 8);
        else if (t & KXD_SMOTTYPE_INNER_RANGE) kxCalcScalarChannel(sm, kf, &w.innerrange);
        else if (t & KXD_SMOTTYPE_OUTER_RANGE) kxCalcScalarChannel(sm, kf, &w.outerrange);
    });
    if (!applied) return;

    // Alpha is not animated: the copy keeps the record's.
    KXS_LIGHT_POINT &out = rec.point;
    out.col[0] = w.col.x;
    out.col[1] = w.col.y;
    out.col[2] = w.col.z;
    out.intensity = w.intensity;
    kxrt::Store3(out.pos, w.pos);
    switch (kind) {
    case KXD_LIGHTTYPE_POINT: rec.point.falloffstart = w.falloffstart; rec.point.falloffend = w.falloffend; break;
    case KXD_LIGHTTYPE_TARGET_SPOT:
        kxrt::Store3(rec.tspot.tgt, w.tgt);
        rec.tspot.innerang = w.innerang;
        rec.tspot.outerang = w.outerang;
        rec.tspot.falloffstart = w.falloffstart;
        rec.tspot.falloffend = w.falloffend;
        break;
    case KXD_LIGHTTYPE_ROTATION_SPOT:
        std::memcpy(rec.rspot.rot, w.rot, sizeof w.rot);
        rec.rspot.innerang = w.innerang;
        rec.rspot.outerang = w.outerang;
        rec.rspot.falloffstart = w.falloffstart;
        rec.rspot.falloffend = w.falloffend;
        break;
    case KXD_LIGHTTYPE_TARGET_DIRECTIONAL:
        kxrt::Store3(rec.tdir.tgt, w.tgt);
        rec.tdir.innerrange = w.innerrange;
        rec.tdir.outerrange = w.outerrange;
        rec.tdir.falloffstart = w.falloffstart;
        rec.tdir.falloffend = w.falloffend;
        break;
    case KXD_LIGHTTYPE_ROTATION_DIRECTIONAL:
        std::memcpy(rec.rdir.rot, w.rot, sizeof w.rot);
        rec.rdir.innerrange = w.innerrange;
        rec.rdir.outerrange = w.outerrange;
        rec.rdir.falloffstart = w.falloffstart;
        rec.rdir.falloffend = w.falloffend;
        break;
    default: break;
    }
    std::memcpy(dst->data, &rec, size < sizeof rec ? size : sizeof rec);
}

}  // extern "C"
