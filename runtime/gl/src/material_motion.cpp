// material_motion.cpp - the material-motion copy of an object and the
// material motion applied to it each frame: colours, shininess, texture
// index, blend and UV offset, and the user word.
#include "gl_state.h"

#include <cmath>
#include <cstring>

namespace kxgl {

namespace {

constexpr Uint32 kMotionKindMask = 0x1F;
constexpr Uint32 kUserWord = 0x2000000;
constexpr Uint32 kColourChannels = KXD_SMOTTYPE_DIFFUSE_RGB | KXD_SMOTTYPE_ALPHA | KXD_SMOTTYPE_SPECULAR_RGB |
                                   KXD_SMOTTYPE_SPECULAR_LEVEL | KXD_SMOTTYPE_SPECULAR_GLOSS |
                                   KXD_SMOTTYPE_AMBIENT_RGB;
constexpr Uint32 kTextureChannels = KXD_SMOTTYPE_TEXTURE_INDEX | KXD_SMOTTYPE_TEXTURE_BLEND | KXD_SMOTTYPE_OFFSET_UV;

bool IsMaterialMotion(const KXS_MOTION *m)
{
    return m && (m->type & kMotionKindMask) == KXD_MOTIONTYPE_MATERIAL;
}

Sint32 MaterialOf(const KXS_SUBMOTION &sm)
{
    return static_cast<Sint16>(static_cast<Uint32>(sm.owner.id) & 0xFFFF);
}

Sint32 EntryOf(const KXS_SUBMOTION &sm)
{
    return static_cast<Sint16>(static_cast<Uint32>(sm.owner.id) >> 16);
}

bool IsStdShader(const KXS_MATERIALPTR &m)
{
    return (m.type & KXD_MATTYPE_GL_STDSHADERDESC) && m.ptr;
}

size_t DescriptionSize(const KXS_MATERIALPTR &m)
{
    return (m.type & KXD_MATTYPE_GL_USERPROFILE) ? sizeof(KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE)
                                                 : sizeof(KXS_MATERIAL_STDSHADER_DESC);
}

class Layout {
public:
    explicit Layout(void *base) : base_(static_cast<unsigned char *>(base)) {}
    void *Take(size_t bytes)
    {
        at_ = (at_ + 7) & ~size_t(7);
        void *p = base_ ? base_ + at_ : nullptr;
        at_ += bytes;
        return p;
    }
    size_t size() const { return at_; }

private:
    unsigned char *base_;
    size_t at_ = 0;
};

// Which parts of each material the copy owns.
struct Parts {
    bool desc = false, colour = false, textures = false;
};

}  // namespace

}  // namespace kxgl

extern "C" {

Sint32 kxSetupMaterialMotionObject(KXS_OBJECT *dst, const KXS_OBJECT *obj, const KXS_MOTION *motion)
{
    using namespace kxgl;
    Layout L(dst);
    auto *copy = static_cast<KXS_OBJECT *>(L.Take(sizeof(KXS_OBJECT)));
    const Sint32 n = obj->matptr_list ? obj->n_mat : 0;
    auto *mats = static_cast<KXS_MATERIALPTR *>(L.Take(sizeof(KXS_MATERIALPTR) * n));
    if (copy) {
        *copy = *obj;
        copy->matptr_list = mats;
        for (Sint32 i = 0; i < n; ++i) mats[i] = obj->matptr_list[i];
    }
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_MATERIALPTR &m = obj->matptr_list[i];
        if (!IsStdShader(m)) continue;
        Parts parts;
        if (!motion) {
            parts = {true, true, true};
        } else if (IsMaterialMotion(motion)) {
            for (Sint32 k = 0; k < motion->n_submot && motion->submotlist; ++k) {
                const KXS_SUBMOTION &sm = motion->submotlist[k];
                if (MaterialOf(sm) != i) continue;
                parts.desc = true;
                if (sm.type & kColourChannels) parts.colour = true;
                if (sm.type & kTextureChannels) parts.textures = true;
            }
        }
        if (!parts.desc) continue;
        const auto &src = *static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m.ptr);
        auto *desc = static_cast<KXS_MATERIAL_STDSHADER_DESC *>(L.Take(DescriptionSize(m)));
        KXS_MATERIAL_STDSHADER_COLOR *colour = nullptr;
        if (parts.colour && src.pColor)
            colour = static_cast<KXS_MATERIAL_STDSHADER_COLOR *>(L.Take(sizeof(KXS_MATERIAL_STDSHADER_COLOR)));
        const Sint32 nTex = src.pTexDesc && src.nTex > 0 ? src.nTex : 0;
        KXS_MATERIAL_STDSHADER_TEXMAP_DESC *tex = nullptr;
        if (parts.textures && nTex)
            tex = static_cast<KXS_MATERIAL_STDSHADER_TEXMAP_DESC *>(
                L.Take(sizeof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC) * nTex));
        if (!copy) continue;
        std::memcpy(desc, m.ptr, DescriptionSize(m));
        if (colour) {
            *colour = *src.pColor;
            desc->pColor = colour;
        }
        if (tex) {
            std::memcpy(tex, src.pTexDesc, sizeof(*tex) * nTex);
            desc->pTexDesc = tex;
        }
        mats[i].ptr = desc;
    }
    // An offset channel's entry takes its offset: the entry may not skip
    // the UV transform.
    if (copy && motion && IsMaterialMotion(motion)) {
        for (Sint32 k = 0; k < motion->n_submot && motion->submotlist; ++k) {
            const KXS_SUBMOTION &sm = motion->submotlist[k];
            const Sint32 i = MaterialOf(sm), t = EntryOf(sm);
            if (!(sm.type & KXD_SMOTTYPE_OFFSET_UV) || i < 0 || i >= n || !IsStdShader(mats[i])) continue;
            auto *d = static_cast<KXS_MATERIAL_STDSHADER_DESC *>(mats[i].ptr);
            if (d == obj->matptr_list[i].ptr || t < 0 || t >= d->nTex || !d->pTexDesc) continue;
            if (d->pTexDesc == static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(obj->matptr_list[i].ptr)->pTexDesc) continue;
            d->pTexDesc[t].mapType &= ~KXD_TEXTURETYPE_NO_UV_TRANSFORM;
        }
    }
    return static_cast<Sint32>(L.size());
}

Sint32 kxGetMaterialMotionObjectSize(const KXS_OBJECT *obj, const KXS_MOTION *motion)
{
    return kxSetupMaterialMotionObject(nullptr, obj, motion);
}

}  // extern "C"

namespace kxgl {

namespace {

// The last key at or before the frame (the first before them all).
template <typename Key>
Uint32 ConstantUInt(const Key *k, Sint32 n, Float32 f)
{
    Sint32 i = 0;
    while (i + 1 < n && k[i + 1].frame <= f) ++i;
    return k[i].value;
}

bool Vector3(const KXS_SUBMOTION &sm, Float32 kf, Float32 out[3])
{
    const auto *k = static_cast<const KXS_MOTION_KEY_TRANSLATION_XYZ *>(sm.keylist);
    KXS_VECTOR v = {out[0], out[1], out[2]};
    switch (sm.iptype & 0xE77) {
    case KXD_SMOTIPTYPE_LINEAR: kxInterpolateVectorLinear(k, sm.n_keyframe, kf, &v); break;
    case KXD_SMOTIPTYPE_CONSTANT: kxInterpolateVectorConstant(k, sm.n_keyframe, kf, &v); break;
    default: return false;
    }
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
    return true;
}

// A colour group: all three bits read vector keys, one bit a float.
void Colour(const KXS_SUBMOTION &sm, Float32 kf, Uint32 r, Float32 *rgb)
{
    const Uint32 all = r | (r << 1) | (r << 2);
    if ((sm.type & all) == all) {
        Vector3(sm, kf, rgb);
        return;
    }
    for (int c = 0; c < 3; ++c)
        if (sm.type & (r << c)) kxCalcScalarChannel(&sm, kf, &rgb[c]);
}

void Apply(KXS_MATERIAL_STDSHADER_DESC &d, const KXS_SUBMOTION &sm, Float32 kf)
{
    const Uint32 t = sm.type;
    KXS_MATERIAL_STDSHADER_COLOR *c = d.pColor;
    const Sint32 e = EntryOf(sm);
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC *tex = (d.pTexDesc && e >= 0 && e < d.nTex) ? &d.pTexDesc[e] : nullptr;
    if (t & kUserWord) {
        const auto *k = static_cast<const KXS_MOTION_KEY_USER_UINT32 *>(sm.keylist);
        switch (sm.iptype & 0xE77) {
        case KXD_SMOTIPTYPE_LINEAR: kxInterpolateUIntLinear(k, sm.n_keyframe, kf, &d.user); break;
        case KXD_SMOTIPTYPE_CONSTANT: d.user = ConstantUInt(k, sm.n_keyframe, kf); break;
        case KXD_SMOTIPTYPE_TRIGGER: kxFindTriggerKey(k, sm.n_keyframe, kf, &d.user); break;
        default: break;
        }
    } else if (t & KXD_SMOTTYPE_OFFSET_UV) {
        if (!tex) return;
        if ((t & KXD_SMOTTYPE_OFFSET_UV) == KXD_SMOTTYPE_OFFSET_UV) {
            const auto *k = static_cast<const KXS_MOTION_KEY_OFFSET_UV *>(sm.keylist);
            if ((sm.iptype & 0xE77) == KXD_SMOTIPTYPE_LINEAR) kxInterpolateFloat2Linear(k, sm.n_keyframe, kf, tex->offset);
            if ((sm.iptype & 0xE77) == KXD_SMOTIPTYPE_CONSTANT)
                kxInterpolateFloat2Constant(k, sm.n_keyframe, kf, tex->offset);
        } else {
            kxCalcScalarChannel(&sm, kf, &tex->offset[(t & KXD_SMOTTYPE_OFFSET_U) ? 0 : 1]);
        }
    } else if (t & KXD_SMOTTYPE_TEXTURE_BLEND) {
        if (tex) kxCalcScalarChannel(&sm, kf, &tex->blend);
    } else if (t & KXD_SMOTTYPE_TEXTURE_INDEX) {
        if (tex && (sm.iptype & 0xE77) == KXD_SMOTIPTYPE_CONSTANT)
            tex->index = static_cast<Sint32>(
                ConstantUInt(static_cast<const KXS_MOTION_KEY_TEXTURE_INDEX *>(sm.keylist), sm.n_keyframe, kf));
    } else if (!c) {
        return;
    } else if (t & KXD_SMOTTYPE_DIFFUSE_RGB) {
        Colour(sm, kf, KXD_SMOTTYPE_DIFFUSE_R, c->diffuse);
    } else if (t & KXD_SMOTTYPE_ALPHA) {
        kxCalcScalarChannel(&sm, kf, &c->diffuse[3]);
    } else if (t & KXD_SMOTTYPE_SPECULAR_RGB) {
        Colour(sm, kf, KXD_SMOTTYPE_SPECULAR_R, c->specular);
    } else if (t & KXD_SMOTTYPE_SPECULAR_LEVEL) {
        kxCalcScalarChannel(&sm, kf, &c->specInten);
    } else if (t & KXD_SMOTTYPE_SPECULAR_GLOSS) {
        Float32 v = 0.0f;
        if (kxCalcScalarChannel(&sm, kf, &v)) c->shininess = std::pow(2.0f, 10.0f * v + 2.0f);
    } else if (t & KXD_SMOTTYPE_AMBIENT_RGB) {
        Colour(sm, kf, KXD_SMOTTYPE_AMBIENT_R, c->ambient);
    }
}

}  // namespace

}  // namespace kxgl

extern "C" {

void kxCalcMaterialMotion(KXS_OBJECT *copy, const KXS_OBJECT *obj, const KXS_MOTION *motion, Float32 frame)
{
    using namespace kxgl;
    if (!copy || !obj || !IsMaterialMotion(motion) || !copy->matptr_list || !obj->matptr_list) return;
    const Sint32 n = obj->n_mat;
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_MATERIALPTR &m = obj->matptr_list[i];
        if (!IsStdShader(m) || copy->matptr_list[i].ptr == m.ptr) continue;
        const auto &s = *static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m.ptr);
        auto &d = *static_cast<KXS_MATERIAL_STDSHADER_DESC *>(copy->matptr_list[i].ptr);
        d.user = s.user;
        if (d.pColor && d.pColor != s.pColor && s.pColor) {
            std::memcpy(d.pColor->ambient, s.pColor->ambient, sizeof s.pColor->ambient);
            std::memcpy(d.pColor->diffuse, s.pColor->diffuse, sizeof s.pColor->diffuse);
            std::memcpy(d.pColor->specular, s.pColor->specular, sizeof s.pColor->specular);
            d.pColor->shininess = s.pColor->shininess;
            d.pColor->specInten = s.pColor->specInten;
        }
        if (d.pTexDesc && d.pTexDesc != s.pTexDesc && s.pTexDesc)
            for (Sint32 t = 0; t < s.nTex; ++t) {
                d.pTexDesc[t].index = s.pTexDesc[t].index;
                d.pTexDesc[t].blend = s.pTexDesc[t].blend;
                d.pTexDesc[t].offset[0] = s.pTexDesc[t].offset[0];
                d.pTexDesc[t].offset[1] = s.pTexDesc[t].offset[1];
            }
    }
    Float32 mf;
    if (!kxCalcMotionFrame(&mf, motion->type, motion->start_frame, motion->end_frame, frame)) return;
    for (Sint32 k = 0; k < motion->n_submot && motion->submotlist; ++k) {
        const KXS_SUBMOTION &sm = motion->submotlist[k];
        const Sint32 i = MaterialOf(sm);
        if (i < 0 || i >= n || !IsStdShader(obj->matptr_list[i])) continue;
        if (copy->matptr_list[i].ptr == obj->matptr_list[i].ptr) continue;  // never write the source
        if (sm.n_keyframe < 1 || !sm.keylist) continue;
        Float32 kf;
        if (!kxCalcMotionFrame(&kf, sm.iptype, sm.startframe, sm.endframe, mf)) continue;
        auto &d = *static_cast<KXS_MATERIAL_STDSHADER_DESC *>(copy->matptr_list[i].ptr);
        // Parts the copy does not own stay untouched.
        const auto &s = *static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(obj->matptr_list[i].ptr);
        if ((sm.type & kColourChannels) && !(sm.type & (kTextureChannels | kUserWord)) && d.pColor == s.pColor) continue;
        if ((sm.type & kTextureChannels) && d.pTexDesc == s.pTexDesc) continue;
        Apply(d, sm, kf);
    }
}

}  // extern "C"
