// std_shader_profile.cpp - the standard shader profile of a meshset from its
// material, vertex list and draw flags, and the registration of every
// meshset's key of an object.
#include "std_shader.h"

#include <epoxy/gl.h>

namespace kxgl {

namespace {

// Derives the profile of a meshset from its material, vertex list and draw flags, and registers
// the resulting keys for a whole object. kxBuildMeshsetProfile starts from the initial profile,
// adds lighting and maps from either kind of material, and then shares the texture units left over
// between shadow maps and user samplers. kxBindMeshsetStdShader calls the same function at draw
// time, so a key registered with the same flags is the one looked up later. A change to these
// rules therefore alters both sides together.
Sint32 Clamp(Sint32 v, Sint32 lo, Sint32 hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

Sint32 TextureUnits()
{
    const Sint32 units = GlState().caps.textureUnits;
    // Sixteen units are assumed while the capability is not filled in.
    return units > 0 ? units : 16;
}

bool AnyNonZero(const Float32 *c, int n)
{
    for (int i = 0; i < n; ++i)
        if (c[i] != 0.0f) return true;
    return false;
}

// Lighting words shared by both material kinds.
void SetLighting(Sint32 *p, Uint32 flag, bool materialSpecular, Uint32 f0)
{
    // Returning here leaves the lighting words as kxInitStdShaderProfile set them, and the draw
    // flags are not consulted.
    if (flag & KXD_MATFLAG_DISABLE_LIGHTING) return;
    p[KXE_STDPROF_LIGHTING] = (f0 & KXD_DRAWOBJ_LIGHT_OFF) ? 0 : 1;
    // The off flag is tested first, so it wins when both specular flags are set. With neither, the
    // material decides.
    if (f0 & KXD_DRAWOBJ_SPECULAR_OFF)
        p[KXE_STDPROF_SPECULAR] = 0;
    else if (f0 & KXD_DRAWOBJ_SPECULAR_OVERRIDE)
        p[KXE_STDPROF_SPECULAR] = 1;
    else
        p[KXE_STDPROF_SPECULAR] = materialSpecular ? 1 : 0;
    p[KXE_STDPROF_TWOSIDED_LIGHTING] = (flag & KXD_MATFLAG_TWOSIDED_LIGHTING) ? 1 : 0;
    p[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT] = static_cast<Sint32>((f0 & KXD_DRAWOBJ_PARALLEL_LIGHT_MASK) >> 16);
    p[KXE_STDPROF_NUM_FRAG_POINT_LIGHT] = static_cast<Sint32>((f0 & KXD_DRAWOBJ_POINT_LIGHT_MASK) >> 18);
}

// The profile word a standard-shader map kind sets, or -1.
Sint32 KindWord(Uint32 mapType)
{
    // The first matching row wins when several bits are set. The three decal kinds share one word,
    // which holds a level rather than a flag.
    static const struct {
        Uint32 bit;
        Sint32 word;
    } kinds[] = {
        {KXD_TEXTURETYPE_NORMAL_MAP, KXE_STDPROF_NORMAL_MAP},
        {KXD_TEXTURETYPE_BASE_MAP, KXE_STDPROF_BASE_MAP},
        {KXD_TEXTURETYPE_DECAL_MAP, KXE_STDPROF_DECAL_MAPS},
        {KXD_TEXTURETYPE_DECAL2_MAP, KXE_STDPROF_DECAL_MAPS},
        {KXD_TEXTURETYPE_DECAL3_MAP, KXE_STDPROF_DECAL_MAPS},
        {KXD_TEXTURETYPE_SPECULAR_MAP, KXE_STDPROF_SPECULAR_MAP},
        {KXD_TEXTURETYPE_SHININESS_MAP, KXE_STDPROF_SHININESS_MAP},
        {KXD_TEXTURETYPE_DUALPARABOLOID_MAP, KXE_STDPROF_DUALPARABOLOID_MAP},
        {KXD_TEXTURETYPE_ENVMASK_MAP, KXE_STDPROF_ENVMASK_MAP},
        {KXD_TEXTURETYPE_MODULATE_MAP, KXE_STDPROF_MODULATE_MAP},
        {KXD_TEXTURETYPE_ADD_MAP, KXE_STDPROF_ADD_MAP},
        {KXD_TEXTURETYPE_OPACITY_MAP, KXE_STDPROF_OPACITY_MAP},
        {KXD_TEXTURETYPE_USER1_MAP, KXE_STDPROF_USER1_MAP + 0},
        {KXD_TEXTURETYPE_USER2_MAP, KXE_STDPROF_USER1_MAP + 1},
        {KXD_TEXTURETYPE_USER3_MAP, KXE_STDPROF_USER1_MAP + 2},
        {KXD_TEXTURETYPE_USER4_MAP, KXE_STDPROF_USER1_MAP + 3},
        {KXD_TEXTURETYPE_USER5_MAP, KXE_STDPROF_USER1_MAP + 4},
        {KXD_TEXTURETYPE_USER6_MAP, KXE_STDPROF_USER1_MAP + 5},
        {KXD_TEXTURETYPE_USER7_MAP, KXE_STDPROF_USER1_MAP + 6},
        {KXD_TEXTURETYPE_USER8_MAP, KXE_STDPROF_USER1_MAP + 7},
    };
    for (const auto &k : kinds)
        if (mapType & k.bit) return k.word;
    return -1;
}

// Returns the units the maps take.
Sint32 StdShaderMaps(Sint32 *p, const KXS_MATERIAL_STDSHADER_DESC *d, Uint32 enable)
{
    const Sint32 units = TextureUnits();
    // used counts texture units and coords counts coordinate words; they part when a dual
    // paraboloid map takes a unit without a coordinate.
    Sint32 used = 0, coords = 0;
    for (Sint32 i = 0; i < d->nTex && d->pTexDesc && used < units; ++i) {
        const KXS_MATERIAL_STDSHADER_TEXMAP_DESC &t = d->pTexDesc[i];
        // A map switched off by the draw flags takes neither a unit nor a coordinate, so later
        // maps move down.
        if (!(t.mapType & enable)) continue;
        const Sint32 word = KindWord(t.mapType);
        if (word < 0) continue;
        const bool dual = word == KXE_STDPROF_DUALPARABOLOID_MAP;
        // Once the eight coordinate words are gone, further maps are skipped, yet a dual
        // paraboloid map can still be added.
        if (!dual && coords >= 8) continue;
        if (word == KXE_STDPROF_NORMAL_MAP)
            p[word] = (t.mapType & KXD_TEXTURETYPE_NORMAL_MAP_AXLY) ? 2 : 1;
        else if (word == KXE_STDPROF_DECAL_MAPS) {
            const Sint32 n = (t.mapType & KXD_TEXTURETYPE_DECAL_MAP) ? 1 : (t.mapType & KXD_TEXTURETYPE_DECAL2_MAP) ? 2 : 3;
            // Keeps the highest decal seen, so a first decal listed after a second does not lower
            // the level from 2 to 1.
            if (n > p[word]) p[word] = n;
        } else
            p[word] = 1;
        // Words are filled in descriptor order, while GetProfileUnits reads them in kMaps order.
        // The descriptors must follow that order for each map to get its own coordinate.
        if (!dual) p[KXE_STDPROF_TEXCOORD + coords++] = Clamp(t.texCoord, -3, 4);
        ++used;
    }
    return used;
}

Sint32 FixedFunctionMaps(Sint32 *p, const KXS_MATERIAL_GL_DESC *d, Uint32 enable)
{
    const Sint32 units = TextureUnits();
    Sint32 used = 0;
    // The limit of 8 keeps the coordinate index within its words, since used never exceeds i.
    for (Sint32 i = 0; i < d->nTex && d->pTexDesc && i < units && i < 8; ++i) {
        const KXS_MATERIAL_GL_TEXDESC &t = d->pTexDesc[i];
        Uint32 kind = 0;
        switch (t.envMode) {
        case GL_ADD: kind = KXD_TEXTURETYPE_ADD_MAP; break;
        case GL_BLEND: kind = KXD_TEXTURETYPE_MODULATE_MAP; break;
        case GL_REPLACE: kind = KXD_TEXTURETYPE_BASE_MAP; break;
        // Modulate on the first stage is the base colour; on a later stage it multiplies what came
        // before.
        case GL_MODULATE: kind = i == 0 ? KXD_TEXTURETYPE_BASE_MAP : KXD_TEXTURETYPE_MODULATE_MAP; break;
        case GL_DECAL:
        case GL_COMBINE: kind = KXD_TEXTURETYPE_DECAL_MAP; break;
        default: break;
        }
        // An environment mode not listed leaves kind at 0, which fails this test too.
        if (!(kind & enable)) continue;
        const Sint32 word = KindWord(kind);
        // Decal stages are counted: the first gives 1, the second 2, the third 3, and more stay at
        // 3.
        p[word] = word == KXE_STDPROF_DECAL_MAPS ? Clamp(p[word] + 1, 1, 3) : 1;
        const Uint32 m = t.mapType;
        // The first matching test wins, so 0x201 gives coordinate 1 and 0x1 alone gives -1. With
        // none of these bits the coordinate is 0.
        const Sint32 coord = (m & 0x100) ? 0 : (m & 0x200) ? 1 : (m & 0x400) ? 2 : (m & 0x800) ? 3 : (m & 0x1) ? -1 : 0;
        p[KXE_STDPROF_TEXCOORD + used++] = coord;
    }
    return used;
}

Sint32 VertexBlend(const KXS_VTXLISTPTR *vtx, Uint32 f2)
{
    // Blending needs the envelope flag and a GL vertex descriptor; without either the word is 0,
    // which is not an error.
    if (!(f2 & KXD_DRAWOBJ2_SHADER_ENVELOPE) || !vtx || !(vtx->type & KXD_VTXTYPE_GL_VERTEXDESC) || !vtx->list)
        return 0;
    const auto *d = static_cast<const KXS_VTXLIST_GL_DESC *>(vtx->list);
    if (!(d->type & KXD_VTXARRAYTYPE_GL_MTXIDX) || !d->pArray) return 0;
    // The size of the first matrix index array becomes the blend word, held to 0 to 7.
    for (Sint32 i = 0; i < d->nArray; ++i)
        if (d->pArray[i].type & KXD_VTXARRAYTYPE_GL_MTXIDX) return Clamp(d->pArray[i].size, 0, 7);
    return 0;
}

}  // namespace

}  // namespace kxgl

extern "C" {

Sint32 kxBuildMeshsetProfile(Sint32 p[KXE_STDPROF_COUNT], const KXS_MATERIALPTR *mat, const KXS_VTXLISTPTR *vtx,
                             Uint32 f0, Uint32 f2)
{
    using namespace kxgl;
    // Initialising before the checks leaves the caller a defined profile even when -1 is returned.
    kxInitStdShaderProfile(p);
    if (!mat || !mat->ptr || !(mat->type & (KXD_MATTYPE_GL_STDSHADERDESC | KXD_MATTYPE_GL_FIXEDDESC))) return -1;
    const Uint32 enable = kxGetTexMapEnableMask(f0, f2);
    const bool texturesOn = !(f0 & KXD_DRAWOBJ_TEXTURE_OFF);
    Sint32 used = 0;
    // When both type bits are set, the standard shader description is used.
    if (mat->type & KXD_MATTYPE_GL_STDSHADERDESC) {
        const auto *d = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(mat->ptr);
        const KXS_MATERIAL_STDSHADER_COLOR *c = d->pColor;
        // Specular needs a non-zero intensity and a non-zero colour component; a missing colour
        // block counts as none.
        SetLighting(p, d->flag, c && c->specInten != 0.0f && AnyNonZero(c->specular, 3), f0);
        if (texturesOn) used = StdShaderMaps(p, d, enable);
        // The type bit promises that ptr refers to the user-profile form of the description, so
        // userProf may be read only under this test.
        if (mat->type & KXD_MATTYPE_GL_USERPROFILE)
            p[KXE_STDPROF_USER_PROFILE] =
                Clamp(static_cast<Sint32>(static_cast<const KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE *>(mat->ptr)->userProf),
                      0, 63);
    } else {
        const auto *d = static_cast<const KXS_MATERIAL_GL_DESC *>(mat->ptr);
        SetLighting(p, d->flag, d->pFront && AnyNonZero(d->pFront->specular, 3), f0);
        if (texturesOn) used = FixedFunctionMaps(p, d, enable);
    }
    if (texturesOn) {
        // Material maps come first, then shadow maps, then user samplers. With 16 units and 15
        // maps, two requested shadow maps shrink to one and no sampler is granted.
        Sint32 free = TextureUnits() - used;
        const Uint32 shadowBits = (f0 & KXD_DRAWOBJ_SHADOW_MASK) >> 29;
        // The field can exceed the two shadow maps that the profile supports, so 2 and above both
        // give 2.
        Sint32 shadows = shadowBits >= 2 ? 2 : static_cast<Sint32>(shadowBits);
        if (shadows > free) shadows = free > 0 ? free : 0;
        p[KXE_STDPROF_SHADOW_MAPS] = shadows;
        free -= shadows;
        // Lower-numbered samplers win when units run short; the rest stay off although their flags
        // are set.
        for (int i = 0; i < 6 && free > 0; ++i)
            if (f2 & (KXD_DRAWOBJ2_SAMPLER2D1 << i)) {
                p[KXE_STDPROF_SAMPLER2D1 + i] = 1;
                --free;
            }
    }
    // Bits 2 to 9 of the second flag word carry the draw object's own profile number, 0 to 255.
    p[KXE_STDPROF_USER_PROFILE_DRAWOBJ] = static_cast<Sint32>((f2 >> 2) & 0xFF);
    p[KXE_STDPROF_VERTEX_BLEND] = VertexBlend(vtx, f2);
    return 0;
}

Sint32 kxRegisterObjectStdShaderKeys(const KXS_OBJECT *obj, Uint32 f0, Uint32 f2)
{
    kxgl::StdShader &sh = kxgl::GlState().shader;
    // A null object adds nothing and reports the current count.
    if (!obj) return sh.registered;
    Sint32 profile[KXE_STDPROF_COUNT];
    KXS_STDSHADER_KEY key;
    for (Sint32 s = 0; s < obj->n_subobj && obj->subobj_list; ++s) {
        const KXS_SUBOBJ &sub = obj->subobj_list[s];
        for (Sint32 m = 0; m < sub.nMsst && sub.msstList; ++m) {
            const KXS_MESHSET &ms = sub.msstList[m];
            // An index out of range gives a null material, which makes the profile fail and ends
            // the registration with -1. A null vertex list just means no vertex blending.
            const KXS_MATERIALPTR *mat =
                ms.material >= 0 && ms.material < obj->n_mat && obj->matptr_list ? &obj->matptr_list[ms.material] : nullptr;
            const KXS_VTXLISTPTR *vtx = ms.vtxList >= 0 && ms.vtxList < obj->n_vtxlist && obj->vtxlistptr_list
                                            ? &obj->vtxlistptr_list[ms.vtxList]
                                            : nullptr;
            if (kxBuildMeshsetProfile(profile, mat, vtx, f0, f2) < 0) return -1;
            kxPackStdShaderKey(&key, profile);
            // Keys added before a failure are not taken back here.
            if (kxAddStdShaderKey(&key) < 0) return -1;
        }
    }
    // This is the running total in the shader state, not the number that this object added.
    return sh.registered;
}

}  // extern "C"
