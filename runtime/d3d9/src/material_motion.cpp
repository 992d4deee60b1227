// material_motion.cpp - the material-motion work object (private copies of
// the animated materials) and applying a material motion to it each frame.
#include <cstring>

#include "kxruntime_d3d9.h"

namespace {

size_t Align8(size_t n) { return (n + 7) & ~size_t(7); }

bool TextureChannel(Uint32 type) { return (type & 0x1E00000u) != 0; }

Sint32 MaterialOf(const KXS_SUBMOTION &s)
{
    return TextureChannel(s.type) ? static_cast<Sint32>(static_cast<Uint32>(s.owner.id) & 0xFFFF) : s.owner.id;
}

Sint32 MapOf(const KXS_SUBMOTION &s) { return static_cast<Sint32>((static_cast<Uint32>(s.owner.id) >> 16) & 0xFFFF); }

bool Animated(const KXS_MOTION *motion, Sint32 material)
{
    if (!motion) return true;
    for (Sint32 i = 0; i < motion->n_submot; ++i)
        if (MaterialOf(motion->submotlist[i]) == material) return true;
    return false;
}

bool StdDesc(const KXS_MATERIALPTR &m) { return (m.type & KXD_MATTYPE_STDSHADERDESC) && m.ptr; }

size_t DescSize(const KXS_MATERIALPTR &m)
{
    return (m.type & KXD_MATTYPE_USERPROFILE) ? sizeof(KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE)
                                              : sizeof(KXS_MATERIAL_STDSHADER_DESC);
}

size_t Build(KXS_OBJECT *w, const KXS_OBJECT *o, const KXS_MOTION *motion)
{
    auto *base = reinterpret_cast<Uint8 *>(w);
    size_t at = Align8(sizeof(KXS_OBJECT));
    const Sint32 n = o->n_mat > 0 ? o->n_mat : 0;
    KXS_MATERIALPTR *list = w ? reinterpret_cast<KXS_MATERIALPTR *>(base + at) : nullptr;
    at = Align8(at + sizeof(KXS_MATERIALPTR) * static_cast<size_t>(n));
    if (w) {
        *w = *o;
        w->matptr_list = list;
    }
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_MATERIALPTR &m = o->matptr_list[i];
        if (w) list[i] = m;
        if (!StdDesc(m) || !Animated(motion, i)) continue;
        const auto *d = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m.ptr);
        const size_t desc = DescSize(m);
        const Sint32 maps = d->pTexDesc && d->nTex > 0 ? d->nTex : 0;
        if (w) {
            auto *copy = reinterpret_cast<KXS_MATERIAL_STDSHADER_DESC *>(base + at);
            std::memcpy(copy, d, desc);
            size_t next = Align8(at + desc);
            if (d->pColor) {
                copy->pColor = reinterpret_cast<KXS_MATERIAL_STDSHADER_COLOR *>(base + next);
                *copy->pColor = *d->pColor;
            }
            next = Align8(next + sizeof(KXS_MATERIAL_STDSHADER_COLOR));
            if (d->pLogic) {
                copy->pLogic = reinterpret_cast<KXS_MATERIAL_STDSHADER_LOGIC *>(base + next);
                *copy->pLogic = *d->pLogic;
            }
            next = Align8(next + sizeof(KXS_MATERIAL_STDSHADER_LOGIC));
            if (maps) {
                copy->pTexDesc = reinterpret_cast<KXS_MATERIAL_STDSHADER_TEXMAP_DESC *>(base + next);
                std::memcpy(copy->pTexDesc, d->pTexDesc, sizeof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC) * maps);
            }
            list[i].ptr = copy;
        }
        at = Align8(at + desc) + Align8(sizeof(KXS_MATERIAL_STDSHADER_COLOR)) +
             Align8(sizeof(KXS_MATERIAL_STDSHADER_LOGIC)) +
             sizeof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC) * static_cast<size_t>(maps);
        at = Align8(at);
    }
    return at;
}

bool Scalar(const KXS_SUBMOTION &s, Float32 f, Float32 *out)
{
    switch (s.iptype & 0xE77) {
    case 2: kxInterpolateFloatLinear(static_cast<const KXS_MOTION_KEY_FLOAT *>(s.keylist), s.n_keyframe, f, out); return true;
    case 4: kxInterpolateFloatConstant(static_cast<const KXS_MOTION_KEY_FLOAT *>(s.keylist), s.n_keyframe, f, out); return true;
    case 0x10:
        kxInterpolateFloatBezier(static_cast<const KXS_MOTION_KEY_FLOAT_BEZIER *>(s.keylist), s.n_keyframe, f, out);
        return true;
    case 0x20:
        kxInterpolateFloatSpline(static_cast<const KXS_MOTION_KEY_FLOAT_SI_SPLINE *>(s.keylist), s.n_keyframe, f, out);
        return true;
    default: return false;
    }
}

bool Vector(const KXS_SUBMOTION &s, Float32 f, Float32 out[3])
{
    KXS_VECTOR v{out[0], out[1], out[2]};
    const auto *k = static_cast<const KXS_MOTION_KEY_TRANSLATION_XYZ *>(s.keylist);
    switch (s.iptype & 0xE77) {
    case 2: kxInterpolateVectorLinear(k, s.n_keyframe, f, &v); break;
    case 4: kxInterpolateVectorConstant(k, s.n_keyframe, f, &v); break;
    default: return false;
    }
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
    return true;
}

void Apply(KXS_MATERIAL_STDSHADER_DESC *d, const KXS_SUBMOTION &s, Float32 f)
{
    KXS_MATERIAL_STDSHADER_COLOR *c = d->pColor;
    const Uint32 t = s.type;
    auto scalarTo = [&](Float32 *target) {
        if (target) Scalar(s, f, target);
    };
    if (t == 0x200 || t == 0x400 || t == 0x800) {
        if (c) scalarTo(&c->diffuse[t == 0x200 ? 0 : t == 0x400 ? 1 : 2]);
    } else if (t == 0xE00) {
        if (c) Vector(s, f, c->diffuse);
    } else if (t == 0x1000) {
        if (c) scalarTo(&c->diffuse[3]);
    } else if (t == 0x2000 || t == 0x4000 || t == 0x8000) {
        if (c) scalarTo(&c->specular[t == 0x2000 ? 0 : t == 0x4000 ? 1 : 2]);
    } else if (t == 0xE000) {
        if (c) Vector(s, f, c->specular);
    } else if (t == 0x10000) {
        // The specular level has no target in these materials.
    } else if (t == 0x20000) {
        if (c) scalarTo(&c->shininess);
    } else if (t == 0x40000 || t == 0x80000 || t == 0x100000) {
        if (c) scalarTo(&c->ambient[t == 0x40000 ? 0 : t == 0x80000 ? 1 : 2]);
    } else if (t == 0x1C0000) {
        if (c) Vector(s, f, c->ambient);
    } else if (TextureChannel(t)) {
        const Sint32 map = MapOf(s);
        if (map >= d->nTex || !d->pTexDesc) return;
        KXS_MATERIAL_STDSHADER_TEXMAP_DESC &m = d->pTexDesc[map];
        if (t == 0x200000) {
            if ((s.iptype & 0xE77) != 4 || s.n_keyframe < 1) return;
            const auto *k = static_cast<const KXS_MOTION_KEY_TEXTURE_INDEX *>(s.keylist);
            Sint32 i = 0;
            while (i + 1 < s.n_keyframe && k[i + 1].frame <= f) ++i;
            m.index = static_cast<Sint32>(k[i].value);
        } else if (t == 0x400000) {
            scalarTo(&m.blend);
        } else if (t == 0x800000 || t == 0x1000000) {
            if (Scalar(s, f, &m.offset[t == 0x800000 ? 0 : 1])) m.mapType &= ~KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM;
        } else if (t == 0x1800000) {
            const auto *k = static_cast<const KXS_MOTION_KEY_OFFSET_UV *>(s.keylist);
            const Uint32 ip = s.iptype & 0xE77;
            if (ip == 2) kxInterpolateFloat2Linear(k, s.n_keyframe, f, m.offset);
            else if (ip == 4) kxInterpolateFloat2Constant(k, s.n_keyframe, f, m.offset);
            else return;
            m.mapType &= ~KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM;
        }
    }
}

}  // namespace

extern "C" {

Sint32 kxGetMaterialMotionObjectSize(const KXS_OBJECT *object, const KXS_MOTION *motion)
{
    return object ? static_cast<Sint32>(Build(nullptr, object, motion)) : 0;
}

void kxSetupMaterialMotionObject(KXS_OBJECT *work, const KXS_OBJECT *object, const KXS_MOTION *motion)
{
    if (work && object) Build(work, object, motion);
}

void kxCalcMaterialMotion(KXS_OBJECT *work, const KXS_OBJECT *source, const KXS_MOTION *motion, Float32 frame)
{
    if (!work || !source || !motion || !(motion->type & 0x10)) return;
    Float32 f = frame;
    if (!kxCalcMotionFrame(&f, motion->type, motion->start_frame, motion->end_frame, frame)) return;
    const Sint32 n = source->n_mat < work->n_mat ? source->n_mat : work->n_mat;
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_MATERIALPTR &sm = source->matptr_list[i], &wm = work->matptr_list[i];
        if (!StdDesc(sm) || !StdDesc(wm) || sm.ptr == wm.ptr || !Animated(motion, i)) continue;
        const auto *s = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(sm.ptr);
        auto *w = static_cast<KXS_MATERIAL_STDSHADER_DESC *>(wm.ptr);
        if (s->pColor && w->pColor) *w->pColor = *s->pColor;
        if (s->pLogic && w->pLogic) *w->pLogic = *s->pLogic;
        if (s->pTexDesc && w->pTexDesc && s->nTex > 0)
            std::memcpy(w->pTexDesc, s->pTexDesc, sizeof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC) * s->nTex);
    }
    const bool constant = (motion->type & KXD_MOTIONTYPE_CONSTREPEAT) != 0;
    for (Sint32 k = 0; k < motion->n_submot; ++k) {
        const KXS_SUBMOTION &s = motion->submotlist[k];
        const Sint32 i = MaterialOf(s);
        if (i < 0 || i >= n || f < s.startframe || f > s.endframe || (s.type & 0x100) || !s.keylist) continue;
        const KXS_MATERIALPTR &wm = work->matptr_list[i];
        if (!StdDesc(wm) || wm.ptr == source->matptr_list[i].ptr) continue;
        Float32 key = f;
        const Uint32 type = constant && f == s.endframe ? KXD_MOTIONTYPE_CONSTREPEAT : s.iptype;
        if (!kxCalcMotionFrame(&key, type, s.startkey, s.endkey, f)) continue;
        Apply(static_cast<KXS_MATERIAL_STDSHADER_DESC *>(wm.ptr), s, key);
    }
}

}  // extern "C"
