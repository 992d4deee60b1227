// material_motion.cpp - the material-motion copy of an object and the
// material motion applied to it each frame: colours, shininess, texture
// index, blend and UV offset, and the user word.
#include "gl_state.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace kxgl {

namespace {

// The low five bits of a motion's type hold its kind. The rest is masked off before the
// comparison, so other flags in the word do not matter.
constexpr Uint32 kMotionKindMask = 0x1F;
// Marks a submotion that animates the description's second word. Apply tests it before the other
// channels.
constexpr Uint32 kUserWord = 0x2000000;
// Channels that write into the colour record. Setup copies that record when a submotion has one of
// these bits, and kxCalcMaterialMotion uses the same set to skip a record the copy still shares.
constexpr Uint32 kColourChannels = KXD_SMOTTYPE_DIFFUSE_RGB | KXD_SMOTTYPE_ALPHA | KXD_SMOTTYPE_SPECULAR_RGB |
                                   KXD_SMOTTYPE_SPECULAR_LEVEL | KXD_SMOTTYPE_SPECULAR_GLOSS |
                                   KXD_SMOTTYPE_AMBIENT_RGB;
// Channels that write into a texture entry; they decide in the same way whether the texture list
// is copied.
constexpr Uint32 kTextureChannels = KXD_SMOTTYPE_TEXTURE_INDEX | KXD_SMOTTYPE_TEXTURE_BLEND | KXD_SMOTTYPE_OFFSET_UV;

bool IsMaterialMotion(const KXS_MOTION *m)
{
    // A null motion gives false here. Setup treats null separately, as a request to copy
    // everything.
    return m && (m->type & kMotionKindMask) == KXD_MOTIONTYPE_MATERIAL;
}

Sint32 MaterialOf(const KXS_SUBMOTION &sm)
{
    // The low half of the owner id, sign-extended: 0x00020005 is material 5, and a low half of
    // 0xFFFF becomes -1, which matches no material.
    return static_cast<Sint16>(static_cast<Uint32>(sm.owner.id) & 0xFFFF);
}

Sint32 EntryOf(const KXS_SUBMOTION &sm)
{
    // The high half of the same id is the texture entry: 0x00020005 is entry 2. A negative result
    // is turned away by View::entry.
    return static_cast<Sint16>(static_cast<Uint32>(sm.owner.id) >> 16);
}

// Where a material kind keeps what a motion animates.
struct KindInfo {
    // Sizes and byte offsets stand in for the struct types, so one copy routine and one Apply
    // serve all the kinds. A new kind needs a table in KindOf and the same field types at these
    // offsets.
    size_t descBytes;
    size_t colourOff, nTexOff, texOff;
    size_t texBytes, indexOff, offsetOff;
    // How many floats a blend channel writes, starting at blendOff.
    int blendWords;  // 1 a float, 3 the fixed-function kind's colour words, 0 none
    size_t blendOff;
    // False means the colour record's specInten is not a level for this kind, so the level is
    // multiplied into the specular colour instead.
    bool specularIntensity;
};

// Picks the table from the type bits, testing the standard shader first, then the short kind, then
// the fixed one. A null description or another type gives null, and callers then leave that
// material shared with the source.
const KindInfo *KindOf(const KXS_MATERIALPTR &m)
{
    static const KindInfo std = {sizeof(KXS_MATERIAL_STDSHADER_DESC),
                                 offsetof(KXS_MATERIAL_STDSHADER_DESC, pColor),
                                 offsetof(KXS_MATERIAL_STDSHADER_DESC, nTex),
                                 offsetof(KXS_MATERIAL_STDSHADER_DESC, pTexDesc),
                                 sizeof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC),
                                 offsetof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC, index),
                                 offsetof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC, offset),
                                 1,
                                 offsetof(KXS_MATERIAL_STDSHADER_TEXMAP_DESC, blend),
                                 true};
    // Same offsets as std with a larger size, so the memcpy in Setup also takes the fields after
    // the standard ones. This holds only while the user profile begins with the standard layout.
    static KindInfo user = [] {
        KindInfo k = std;
        k.descBytes = sizeof(KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE);
        return k;
    }();
    // With no blend words, Blend returns null and a blend channel leaves this kind alone.
    static const KindInfo shortKind = {sizeof(KXS_MATERIAL_GL_SHORT_DESC),
                                       offsetof(KXS_MATERIAL_GL_SHORT_DESC, pColor),
                                       offsetof(KXS_MATERIAL_GL_SHORT_DESC, nTex),
                                       offsetof(KXS_MATERIAL_GL_SHORT_DESC, pTexDesc),
                                       sizeof(KXS_MATERIAL_GL_SHORT_TEXDESC),
                                       offsetof(KXS_MATERIAL_GL_SHORT_TEXDESC, index),
                                       offsetof(KXS_MATERIAL_GL_SHORT_TEXDESC, offset),
                                       0,
                                       0,
                                       true};
    // The colour offset is that of pFront, so the copy owns the front colour while pBack keeps
    // pointing at the source's record. A blend value goes to the first three floats of envColor
    // and the fourth stays.
    static const KindInfo fixed = {sizeof(KXS_MATERIAL_GL_DESC),
                                   offsetof(KXS_MATERIAL_GL_DESC, pFront),
                                   offsetof(KXS_MATERIAL_GL_DESC, nTex),
                                   offsetof(KXS_MATERIAL_GL_DESC, pTexDesc),
                                   sizeof(KXS_MATERIAL_GL_TEXDESC),
                                   offsetof(KXS_MATERIAL_GL_TEXDESC, index),
                                   offsetof(KXS_MATERIAL_GL_TEXDESC, offset),
                                   3,
                                   offsetof(KXS_MATERIAL_GL_TEXDESC, envColor),
                                   false};
    if (!m.ptr) return nullptr;
    if (m.type & KXD_MATTYPE_GL_STDSHADERDESC) return (m.type & KXD_MATTYPE_GL_USERPROFILE) ? &user : &std;
    if (m.type & KXD_MATTYPE_GL_SHORTDESC) return &shortKind;
    if (m.type & KXD_MATTYPE_GL_FIXEDDESC) return &fixed;
    return nullptr;
}

// A material description of any copied kind, read through its kind.
struct View {
    const KindInfo *k;
    unsigned char *d;

    // The second 32-bit word of the description, for each kind in the tables.
    Uint32 &user() const { return *reinterpret_cast<Uint32 *>(d + sizeof(Uint32)); }
    // Returns the pointer field itself by reference, so that Setup can aim the copied description
    // at its own colour record.
    KXS_MATERIAL_STDSHADER_COLOR *&colour() const
    {
        return *reinterpret_cast<KXS_MATERIAL_STDSHADER_COLOR **>(d + k->colourOff);
    }
    Sint32 nTex() const { return *reinterpret_cast<Sint32 *>(d + k->nTexOff); }
    unsigned char *&tex() const { return *reinterpret_cast<unsigned char **>(d + k->texOff); }
    // Null for a missing list or an index outside 0 to nTex - 1. With three entries, 2 is the last
    // one found, and 3 or -1 gives null.
    unsigned char *entry(Sint32 t) const
    {
        return tex() && t >= 0 && t < nTex() ? tex() + static_cast<size_t>(t) * k->texBytes : nullptr;
    }
};

// The kind is null for an unsupported material and the accessors read through it, so check KindOf
// before using the view.
View ViewOf(const KXS_MATERIALPTR &m)
{
    return {KindOf(m), static_cast<unsigned char *>(m.ptr)};
}

// The map type is the first word of an entry in each texture layout used here.
Uint32 &MapType(unsigned char *e)
{
    return *reinterpret_cast<Uint32 *>(e);
}
Sint32 &Index(const KindInfo &k, unsigned char *e)
{
    return *reinterpret_cast<Sint32 *>(e + k.indexOff);
}
// Two consecutive floats, U then V.
Float32 *Offset(const KindInfo &k, unsigned char *e)
{
    return reinterpret_cast<Float32 *>(e + k.offsetOff);
}
Float32 *Blend(const KindInfo &k, unsigned char *e)
{
    return k.blendWords ? reinterpret_cast<Float32 *>(e + k.blendOff) : nullptr;
}

// Hands out consecutive pieces of one block. With a null base it only counts, so the sizing and
// building passes must make the same Take calls in the same order.
class Layout {
public:
    explicit Layout(void *base) : base_(static_cast<unsigned char *>(base)) {}
    void *Take(size_t bytes)
    {
        // Rounds the start up to a multiple of 8: an offset of 13 becomes 16, and 16 stays 16.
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
    // The colour and texture parts need desc as well, because their new pointers are stored in the
    // copied description.
    bool desc = false, colour = false, textures = false;
};

}  // namespace

}  // namespace kxgl

extern "C" {

// Lays out the object, its material list and then each animated material's description, colour and
// texture entries in one block, and returns the bytes used. A null dst only measures. What is not
// copied still points into obj, so obj must outlive the copy. A null motion copies these parts for
// every supported material.
Sint32 kxSetupMaterialMotionObject(KXS_OBJECT *dst, const KXS_OBJECT *obj, const KXS_MOTION *motion)
{
    using namespace kxgl;
    Layout L(dst);
    auto *copy = static_cast<KXS_OBJECT *>(L.Take(sizeof(KXS_OBJECT)));
    // Without a material list the count is ignored and only the object is laid out.
    const Sint32 n = obj->matptr_list ? obj->n_mat : 0;
    auto *mats = static_cast<KXS_MATERIALPTR *>(L.Take(sizeof(KXS_MATERIALPTR) * n));
    if (copy) {
        *copy = *obj;
        copy->matptr_list = mats;
        // Every pointer starts as the source's. One that is still equal later marks a material the
        // copy does not own, which is how kxCalcMaterialMotion recognises it.
        for (Sint32 i = 0; i < n; ++i) mats[i] = obj->matptr_list[i];
    }
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_MATERIALPTR &m = obj->matptr_list[i];
        const KindInfo *kind = KindOf(m);
        if (!kind) continue;
        Parts parts;
        if (!motion) {
            parts = {true, true, true};
        } else if (IsMaterialMotion(motion)) {
            for (Sint32 k = 0; k < motion->n_submot && motion->submotlist; ++k) {
                const KXS_SUBMOTION &sm = motion->submotlist[k];
                if (MaterialOf(sm) != i) continue;
                // Any submotion aimed at this material needs its own description, if only for the
                // user word or the replaced pointers.
                parts.desc = true;
                if (sm.type & kColourChannels) parts.colour = true;
                if (sm.type & kTextureChannels) parts.textures = true;
            }
        }
        if (!parts.desc) continue;
        const View src = ViewOf(m);
        auto *desc = static_cast<unsigned char *>(L.Take(kind->descBytes));
        KXS_MATERIAL_STDSHADER_COLOR *colour = nullptr;
        if (parts.colour && src.colour())
            colour = static_cast<KXS_MATERIAL_STDSHADER_COLOR *>(L.Take(sizeof(KXS_MATERIAL_STDSHADER_COLOR)));
        // A missing list or a count of zero or less takes no room.
        const Sint32 nTex = src.tex() && src.nTex() > 0 ? src.nTex() : 0;
        unsigned char *tex = nullptr;
        if (parts.textures && nTex) tex = static_cast<unsigned char *>(L.Take(kind->texBytes * nTex));
        // The measuring pass leaves only after all the Take calls above. Leaving earlier would
        // report a size smaller than the build writes.
        if (!copy) continue;
        // The whole description goes first. The pointers patched below would be overwritten if
        // this came after them.
        std::memcpy(desc, m.ptr, kind->descBytes);
        const View dst{kind, desc};
        if (colour) {
            *colour = *src.colour();
            dst.colour() = colour;
        }
        if (tex) {
            std::memcpy(tex, src.tex(), kind->texBytes * nTex);
            dst.tex() = tex;
        }
        mats[i].ptr = desc;
    }
    // An offset channel's entry takes its offset: the entry may not skip
    // the UV transform.
    if (copy && motion && IsMaterialMotion(motion)) {
        for (Sint32 k = 0; k < motion->n_submot && motion->submotlist; ++k) {
            const KXS_SUBMOTION &sm = motion->submotlist[k];
            const Sint32 i = MaterialOf(sm), t = EntryOf(sm);
            if (!(sm.type & KXD_SMOTTYPE_OFFSET_UV) || i < 0 || i >= n || !KindOf(mats[i])) continue;
            // An equal pointer means the description is shared, and clearing the flag would change
            // the source.
            if (mats[i].ptr == obj->matptr_list[i].ptr) continue;
            const View d = ViewOf(mats[i]), s0 = ViewOf(obj->matptr_list[i]);
            unsigned char *e = d.entry(t);
            if (!e || d.tex() == s0.tex()) continue;
            // Done once here, since kxCalcMaterialMotion does not touch the map type. While the
            // flag is set, kxSetupTexMapStages leaves the offset out of the texture matrix.
            MapType(e) &= ~KXD_TEXTURETYPE_NO_UV_TRANSFORM;
        }
    }
    return static_cast<Sint32>(L.size());
}

// Runs the same walk without writing. Pass the same object and motion as in the later setup call,
// or the block may not fit.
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
    // The keys must be in ascending frame order and n at least 1, which kxCalcMaterialMotion
    // checks. With keys at 0, 10 and 20, frame 12 stops at the second key.
    Sint32 i = 0;
    while (i + 1 < n && k[i + 1].frame <= f) ++i;
    return k[i].value;
}

bool Vector3(const KXS_SUBMOTION &sm, Float32 kf, Float32 out[3])
{
    const auto *k = static_cast<const KXS_MOTION_KEY_TRANSLATION_XYZ *>(sm.keylist);
    KXS_VECTOR v = {out[0], out[1], out[2]};
    // Only the interpolation bits are compared. A type other than linear or constant returns false
    // and leaves out as it was.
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
    // Relies on green and blue being the two bits above red: r = 0x10 gives 0x70.
    const Uint32 all = r | (r << 1) | (r << 2);
    if ((sm.type & all) == all) {
        Vector3(sm, kf, rgb);
        return;
    }
    for (int c = 0; c < 3; ++c)
        if (sm.type & (r << c)) kxCalcScalarChannel(&sm, kf, &rgb[c]);
}

// Writes one submotion's value into the copy. The tests form a chain, so the first matching group
// wins and a submotion animates a single group. The caller has already made sure that the copy
// owns the part being written.
void Apply(const View &d, const KXS_SUBMOTION &sm, Float32 kf)
{
    const Uint32 t = sm.type;
    const KindInfo &k = *d.k;
    KXS_MATERIAL_STDSHADER_COLOR *c = d.colour();
    // Null when the entry is out of range; the texture branches then do nothing.
    unsigned char *tex = d.entry(EntryOf(sm));
    if (t & kUserWord) {
        const auto *keys = static_cast<const KXS_MOTION_KEY_USER_UINT32 *>(sm.keylist);
        Uint32 &user = d.user();
        switch (sm.iptype & 0xE77) {
        case KXD_SMOTIPTYPE_LINEAR: kxInterpolateUIntLinear(keys, sm.n_keyframe, kf, &user); break;
        case KXD_SMOTIPTYPE_CONSTANT: user = ConstantUInt(keys, sm.n_keyframe, kf); break;
        case KXD_SMOTIPTYPE_TRIGGER: kxFindTriggerKey(keys, sm.n_keyframe, kf, &user); break;
        default: break;
        }
    } else if (t & KXD_SMOTTYPE_OFFSET_UV) {
        if (!tex) return;
        Float32 *offset = Offset(k, tex);
        // Both bits mean that each key holds a U and V pair. A single bit means float keys for
        // that axis.
        if ((t & KXD_SMOTTYPE_OFFSET_UV) == KXD_SMOTTYPE_OFFSET_UV) {
            const auto *keys = static_cast<const KXS_MOTION_KEY_OFFSET_UV *>(sm.keylist);
            if ((sm.iptype & 0xE77) == KXD_SMOTIPTYPE_LINEAR) kxInterpolateFloat2Linear(keys, sm.n_keyframe, kf, offset);
            if ((sm.iptype & 0xE77) == KXD_SMOTIPTYPE_CONSTANT)
                kxInterpolateFloat2Constant(keys, sm.n_keyframe, kf, offset);
        } else {
            kxCalcScalarChannel(&sm, kf, &offset[(t & KXD_SMOTTYPE_OFFSET_U) ? 0 : 1]);
        }
    } else if (t & KXD_SMOTTYPE_TEXTURE_BLEND) {
        Float32 *blend = tex ? Blend(k, tex) : nullptr;
        Float32 v;
        // v has no value until the channel reports success, so the write depends on that result.
        if (blend && kxCalcScalarChannel(&sm, kf, &v))
            for (int w = 0; w < k.blendWords; ++w) blend[w] = v;
    } else if (t & KXD_SMOTTYPE_TEXTURE_INDEX) {
        // An index cannot be blended between keys, so only constant keys are taken.
        if (tex && (sm.iptype & 0xE77) == KXD_SMOTIPTYPE_CONSTANT)
            Index(k, tex) = static_cast<Sint32>(
                ConstantUInt(static_cast<const KXS_MOTION_KEY_TEXTURE_INDEX *>(sm.keylist), sm.n_keyframe, kf));
    } else if (!c) {
        // The remaining channels all write the colour record.
        return;
    } else if (t & KXD_SMOTTYPE_DIFFUSE_RGB) {
        Colour(sm, kf, KXD_SMOTTYPE_DIFFUSE_R, c->diffuse);
    } else if (t & KXD_SMOTTYPE_ALPHA) {
        kxCalcScalarChannel(&sm, kf, &c->diffuse[3]);
    } else if (t & KXD_SMOTTYPE_SPECULAR_RGB) {
        Colour(sm, kf, KXD_SMOTTYPE_SPECULAR_R, c->specular);
    } else if (t & KXD_SMOTTYPE_SPECULAR_LEVEL) {
        if (k.specularIntensity) {
            kxCalcScalarChannel(&sm, kf, &c->specInten);
        } else {
            // This kind has no intensity word: the level scales the colour.
            Float32 v;
            // Multiplies what is there now: the source colour restored this frame, or the result
            // of an earlier specular submotion. A specular of 0.8 at level 0.5 becomes 0.4.
            if (kxCalcScalarChannel(&sm, kf, &v))
                for (int i = 0; i < 3; ++i) c->specular[i] *= v;
        }
    } else if (t & KXD_SMOTTYPE_SPECULAR_GLOSS) {
        Float32 v = 0.0f;
        // Maps gloss to an exponent: 0 gives 4, 0.5 gives 128 and 1 gives 4096.
        // kxApplyMaterialColor later limits it to the context's maximum.
        if (kxCalcScalarChannel(&sm, kf, &v)) c->shininess = std::pow(2.0f, 10.0f * v + 2.0f);
    } else if (t & KXD_SMOTTYPE_AMBIENT_RGB) {
        Colour(sm, kf, KXD_SMOTTYPE_AMBIENT_R, c->ambient);
    }
}

}  // namespace

}  // namespace kxgl

extern "C" {

// First restores the owned parts from the source, then applies each submotion. Because of the
// restore, a frame's result does not depend on the frame evaluated before it. The copy must come
// from kxSetupMaterialMotionObject for the same object.
void kxCalcMaterialMotion(KXS_OBJECT *copy, const KXS_OBJECT *obj, const KXS_MOTION *motion, Float32 frame)
{
    using namespace kxgl;
    if (!copy || !obj || !IsMaterialMotion(motion) || !copy->matptr_list || !obj->matptr_list) return;
    const Sint32 n = obj->n_mat;
    for (Sint32 i = 0; i < n; ++i) {
        const KXS_MATERIALPTR &m = obj->matptr_list[i];
        const KindInfo *kind = KindOf(m);
        if (!kind || copy->matptr_list[i].ptr == m.ptr) continue;
        const View s = ViewOf(m);
        const View d{kind, static_cast<unsigned char *>(copy->matptr_list[i].ptr)};
        d.user() = s.user();
        KXS_MATERIAL_STDSHADER_COLOR *dc = d.colour();
        const KXS_MATERIAL_STDSHADER_COLOR *sc = s.colour();
        if (dc && sc && dc != sc) {
            // Restores just the fields that Apply can write; emission and the flags keep their
            // values from setup.
            std::memcpy(dc->ambient, sc->ambient, sizeof sc->ambient);
            std::memcpy(dc->diffuse, sc->diffuse, sizeof sc->diffuse);
            std::memcpy(dc->specular, sc->specular, sizeof sc->specular);
            dc->shininess = sc->shininess;
            if (kind->specularIntensity) dc->specInten = sc->specInten;
        }
        if (d.tex() && s.tex() && d.tex() != s.tex())
            for (Sint32 t = 0; t < s.nTex(); ++t) {
                unsigned char *de = d.entry(t), *se = s.entry(t);
                Index(*kind, de) = Index(*kind, se);
                std::memcpy(Offset(*kind, de), Offset(*kind, se), 2 * sizeof(Float32));
                if (kind->blendWords)
                    std::memcpy(Blend(*kind, de), Blend(*kind, se), kind->blendWords * sizeof(Float32));
            }
    }
    Float32 mf;
    // When the motion gives no frame the copy is left with the source's values, because the
    // restore has already run.
    if (!kxCalcMotionFrame(&mf, motion->type, motion->start_frame, motion->end_frame, frame)) return;
    for (Sint32 k = 0; k < motion->n_submot && motion->submotlist; ++k) {
        const KXS_SUBMOTION &sm = motion->submotlist[k];
        const Sint32 i = MaterialOf(sm);
        if (i < 0 || i >= n || !KindOf(obj->matptr_list[i])) continue;
        if (copy->matptr_list[i].ptr == obj->matptr_list[i].ptr) continue;  // never write the source
        // The key searches read at least the first key.
        if (sm.n_keyframe < 1 || !sm.keylist) continue;
        Float32 kf;
        // The submotion maps the motion's frame into its own range, and is skipped when that gives
        // no frame.
        if (!kxCalcMotionFrame(&kf, sm.iptype, sm.startframe, sm.endframe, mf)) continue;
        const View s = ViewOf(obj->matptr_list[i]);
        const View d{s.k, static_cast<unsigned char *>(copy->matptr_list[i].ptr)};
        // Parts the copy does not own stay untouched.
        if ((sm.type & kColourChannels) && !(sm.type & (kTextureChannels | kUserWord)) && d.colour() == s.colour()) continue;
        // The texture list is still the source's, so writing an entry would change the original
        // material.
        if ((sm.type & kTextureChannels) && d.tex() == s.tex()) continue;
        Apply(d, sm, kf);
    }
}

}  // extern "C"
