// material_state.cpp - a meshset's material to fixed-function state: fog,
// flags, colours, blending and tests, with a cache of the last records so
// that meshsets sharing them cost nothing; the debug colour modes.
#include "std_shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace kxgl {

// Restarts the sequence the debug colours are drawn from. The state is shared, so each seeding
// also decides what later NextRandom calls return.
void SeedRandom(Uint32 seed)
{
    GlState().material.random = seed;
}

// A linear congruential step modulo 2^32 that returns bits 16 to 30, so the result lies in 0 to
// 32767. From seed 0 the state becomes 2531011 and the first result is 38.
Sint32 NextRandom()
{
    Uint32 &s = GlState().material.random;
    s = s * 214013u + 2531011u;
    return static_cast<Sint32>((s >> 16) & 0x7FFF);
}

namespace {

Material &Mat()
{
    return GlState().material;
}

void Toggle(GLenum cap, bool on)
{
    if (on) glEnable(cap);
    else glDisable(cap);
}

void SetDebugColor(Float32 r, Float32 g, Float32 b)
{
    glColor4f(r, g, b, 1.0f);
}

void DrawRandomColor()
{
    // Three separate statements fix the order of the draws. As arguments of one call they could be
    // evaluated in any order and the colours would vary between compilers.
    const Float32 r = static_cast<Float32>(NextRandom()) / 32767.0f;
    const Float32 g = static_cast<Float32>(NextRandom()) / 32767.0f;
    const Float32 b = static_cast<Float32>(NextRandom()) / 32767.0f;
    SetDebugColor(r, g, b);
}

// Turns off the texture coordinate arrays of the first four units. The client unit selection
// persists in the context, so it is put back to unit 0 at the end.
void TexCoordArraysOff()
{
    ForgetClientArrays();
    for (int u = 0; u < 4; ++u) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
}

// A cull mode in the draw flags wins over the material. Without one, a double-sided material is
// drawn unculled and any other has its back faces culled.
void ApplyCull(Uint32 drawFlags, Uint32 matFlags)
{
    switch (drawFlags & KXD_DRAWOBJ_CULL_MASK) {
    case KXD_DRAWOBJ_CULL_NONE: glDisable(GL_CULL_FACE); break;
    case KXD_DRAWOBJ_CULL_FRONT:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case KXD_DRAWOBJ_CULL_BACK:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default:
        if (matFlags & KXD_MATFLAG_DOUBLESIDE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
    }
}

// Mode 1 replaces, 2 adds, 3 multiplies, and any other mode keeps the material's value. For a
// material of 0.5 and a value of 0.25 the results are 0.25, 0.75 and 0.125. Nothing is clamped
// here.
Float32 Override(Sint32 mode, Float32 material, Float32 value)
{
    switch (mode) {
    case 1: return value;
    case 2: return material + value;
    case 3: return material * value;
    default: return material;
    }
}

// The map-kind table: index by bit.
constexpr Uint32 kKindBits[KXD_TEXMAPKIND_COUNT] = {
    KXD_TEXTURETYPE_NORMAL_MAP,    KXD_TEXTURETYPE_BASE_MAP,     KXD_TEXTURETYPE_DECAL_MAP,
    KXD_TEXTURETYPE_DECAL2_MAP,    KXD_TEXTURETYPE_DECAL3_MAP,   KXD_TEXTURETYPE_SPECULAR_MAP,
    KXD_TEXTURETYPE_SHININESS_MAP, KXD_TEXTURETYPE_ENVMASK_MAP,  KXD_TEXTURETYPE_MODULATE_MAP,
    KXD_TEXTURETYPE_ADD_MAP,       KXD_TEXTURETYPE_OPACITY_MAP,  KXD_TEXTURETYPE_USER1_MAP,
    KXD_TEXTURETYPE_USER2_MAP,     KXD_TEXTURETYPE_USER3_MAP,    KXD_TEXTURETYPE_USER4_MAP,
    KXD_TEXTURETYPE_USER5_MAP,     KXD_TEXTURETYPE_USER6_MAP,    KXD_TEXTURETYPE_USER7_MAP,
    KXD_TEXTURETYPE_USER8_MAP,     KXD_TEXTURETYPE_DUALPARABOLOID_MAP,
};

// Texture matrices exist only on the coordinate units.
bool HasTextureMatrix(Sint32 unit)
{
    // When the number of coordinate units is not known (0), the texture unit count is used
    // instead.
    const Caps &c = GlState().caps;
    return unit < (c.textureCoords > 0 ? c.textureCoords : c.textureUnits);
}

// Column by column this maps t to 1 - t and leaves s alone: t = 0.25 becomes 0.75.
const Float32 kFlip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};

// Identity, then offset, scale and the sphere-map flip as asked.
void LoadTexMatrix(Sint32 unit, bool offset, const Float32 uv[2], bool scale, const Float32 st[2], bool flip)
{
    // The unit number is used only for this check. The matrix calls act on whichever unit is
    // active, so the caller must have selected it.
    if (!HasTextureMatrix(unit)) return;
    glMatrixMode(GL_TEXTURE);
    // Loaded even when nothing else is asked for, so that the previous material's matrix does not
    // stay on the unit.
    glLoadIdentity();
    // GL applies the last call to the coordinates first: flip, then scale, then offset. With scale
    // 2 and offset 0.1, s = 0.5 becomes 1.1.
    if (offset) glTranslatef(uv[0], uv[1], 0.0f);
    if (scale) glScalef(st[0], st[1], 1.0f);
    if (flip) glMultMatrixf(kFlip);
    // The matrix mode is left at modelview, so later matrix calls do not land on a texture matrix.
    glMatrixMode(GL_MODELVIEW);
}

// The file's clamp drawn as edge clamping: a compatibility context's GL_CLAMP
// mixes the border colour into the edge texels, the Direct3D 9 clamp and the
// source pictures continue the edge.
GLint WrapMode(Uint32 wrap)
{
    return static_cast<GLint>(wrap == KXD_WRAPMODE_GL_CLAMP ? GL_CLAMP_TO_EDGE : wrap);
}

// These settings belong to the texture object bound on the active unit, so bind first. The wrap
// modes are always written; without a border or filter record the texture keeps the values it has.
void SamplingParams(Uint32 wrapS, Uint32 wrapT, const KXS_RGBA *border, const KXS_TEXTURE_FILTERMODE *filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(wrapT));
    // Passes four floats starting at r, so the colour's members must stay consecutive.
    if (border) glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, &border->r);
    if (filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter->magFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter->minFilter);
        // The parameter is an invalid enum where the extension is missing.
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, filter->anisotropy);
    }
}

// Level-of-detail record; returns its bias.
Float32 LodParams(const KXS_TEXTURE_LOD_PARAM &lod)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, lod.baseLevel);
    // 1000 is GL's initial maximum level. That value is not sent, so the texture keeps its present
    // maximum.
    if (lod.maxLevel != 1000) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, lod.maxLevel);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, lod.minLod);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, lod.maxLod);
    // The bias is handed back because it is set on the texture unit and not on the texture, and
    // kxSetupTexMapStages may still override it.
    return lod.lodBias;
}

// Shadow stages and user samplers after the maps; returns the next unit.
Sint32 ExtraStages(const KXS_DRAW_CONTEXT *ctx, Sint32 unit)
{
    // Most draws have neither: every material change comes here.
    constexpr Uint32 kSamplers = 0x3Fu * KXD_DRAWOBJ2_SAMPLER2D1;
    if (!(ctx->drawFlags & KXD_DRAWOBJ_SHADOW_MASK) && !(ctx->drawFlags2 & kSamplers)) return unit;
    const DrawSettings &d = GlState().draw;
    const Sint32 units = GlState().caps.textureUnits;
    const Uint32 shadow = ctx->drawFlags & KXD_DRAWOBJ_SHADOW_MASK;
    // A shadow field with neither of the two values binds no shadow stage.
    const int shadows = shadow == KXD_DRAWOBJ_SHADOW1 ? 1 : shadow == KXD_DRAWOBJ_SHADOW2 ? 2 : 0;
    // Stages are packed after the maps. With two maps, one shadow and one user sampler, the shadow
    // takes unit 2 and the sampler unit 3. Whatever does not fit in the unit count is left out.
    for (int i = 0; i < shadows && unit < units; ++i, ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, d.shadow[i].texture);
        if (HasTextureMatrix(unit)) {
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(d.shadow[i].matrix);
            glMatrixMode(GL_MODELVIEW);
        }
    }
    static const GLenum targets[6] = {GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_3D,
                                      GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP};
    for (int i = 0; i < 6 && unit < units; ++i) {
        // The enable bits are consecutive, in the order of the targets table. A sampler that is
        // off takes no unit, so later ones move down.
        if (!(ctx->drawFlags2 & (KXD_DRAWOBJ2_SAMPLER2D1 << i))) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(targets[i], d.userSampler[i]);
        ++unit;
    }
    return unit;
}

void TextureCountColor(Sint32 n)
{
    static const Float32 table[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                                        {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}};
    // Seven or more textures share the last colour, white, and a count of zero or less is black.
    n = std::clamp(n, 0, 7);
    SetDebugColor(table[n][0], table[n][1], table[n][2]);
}

Sint32 MaterialTextureCount(const KXS_MATERIALPTR *m)
{
    if (!m || !m->ptr) return 0;
    if (m->type & KXD_MATTYPE_GL_STDSHADERDESC) return static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m->ptr)->nTex;
    if (m->type & KXD_MATTYPE_GL_FIXEDDESC) return static_cast<const KXS_MATERIAL_GL_DESC *>(m->ptr)->nTex;
    // The six-word kind keeps its count in the fifth word.
    if (m->type & KXD_MATTYPE_GL_SHORTDESC) return static_cast<const KXS_MATERIAL_GL_SHORT_DESC *>(m->ptr)->nTex;
    return 0;
}

void WeightCountColor(const KXS_VTXLISTPTR *v)
{
    static const Float32 table[5][3] = {{0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {1, 0, 0}};
    if (!v || !v->list) return;
    // Stays -1 while no count is known; the function then leaves the current colour as it is.
    Sint32 n = -1;
    if (v->type & KXD_VTXTYPE_GL_VERTEXDESC) {
        const auto *d = static_cast<const KXS_VTXLIST_GL_DESC *>(v->list);
        n = 0;
        // The component count of the matrix index array is taken as the number of weights. A list
        // without such an array counts as 0.
        for (Sint32 i = 0; i < d->nArray && d->pArray; ++i)
            if (d->pArray[i].type == KXD_VTXARRAYTYPE_GL_MTXIDX) n = d->pArray[i].size;
    } else if (v->type & 0xFF0000) {
        const auto *d = static_cast<const KXS_VTXLIST_COMMON_DESC *>(v->list);
        // The weight field of the first array has one bit per count: 0x200 is 1, 0x400 is 2, 0x800
        // is 3 and 0x1000 is 4. A combination of bits returns without setting a colour.
        switch (d->array[0].type & 0x3E00) {
        case 0: n = 0; break;
        case 0x200: n = 1; break;
        case 0x400: n = 2; break;
        case 0x800: n = 3; break;
        case 0x1000: n = 4; break;
        default: return;
        }
    }
    if (n < 0 || n > 4) return;
    SetDebugColor(table[n][0], table[n][1], table[n][2]);
}

void ShaderColor(const KXS_DRAW_CONTEXT *ctx)
{
    Sint32 profile[KXE_STDPROF_COUNT];
    // The colour mode is removed so that the profile built is the one for the ordinary draw.
    const Uint32 flags = ctx->drawFlags & ~KXD_DRAWOBJ_COLOR_MODE_MASK;
    if (kxBuildMeshsetProfile(profile, ctx->matPtr, ctx->vtxListPtr, flags, ctx->drawFlags2) == 0) {
        KXS_STDSHADER_KEY key;
        kxPackStdShaderKey(&key, profile);
        const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&key);
        if (r && r->kind != KXD_STDSHADER_NONE) {
            // Hashing the key gives meshsets with the same shader key the same colour. Black below
            // means that no usable program was found.
            kxSetDebugColorByHash(4, key.w);
            return;
        }
    }
    SetDebugColor(0, 0, 0);
}

// Reads the first word of the description. Without a supported material it gives 0, so ApplyCull
// falls back to culling back faces unless the draw flags say otherwise.
Uint32 MaterialFlags(const KXS_MATERIALPTR *m)
{
    return m && m->ptr && (m->type & 0xB) ? *static_cast<const Uint32 *>(m->ptr) : 0;
}

// Replaces the whole material step for the line and colour modes: plain state first, then one flat
// colour chosen by mode.
Sint32 ColourModeStep(KXS_DRAW_CONTEXT *ctx)
{
    TexCoordArraysOff();
    kxSetPlainDrawState();
    // Line draws stop here and keep culling disabled.
    if (ctx->drawFlags & (KXD_DRAWOBJ_NORMAL_LINES | KXD_DRAWOBJ_TANGENT_LINES)) return 1;
    // Must follow the plain state, which switches culling off.
    ApplyCull(ctx->drawFlags, MaterialFlags(ctx->matPtr));
    switch (ctx->drawFlags & KXD_DRAWOBJ_COLOR_MODE_MASK) {
    case KXD_DRAWOBJ_WIRE: kxResetDrawColor(); break;
    case KXD_DRAWOBJ_COLOR_NTEXTURE:
        TextureCountColor(ctx->matPtr && (ctx->matPtr->type & 0xB) ? MaterialTextureCount(ctx->matPtr) : 0);
        break;
    // Sets no colour here; the strip mode keeps whatever is current.
    case KXD_DRAWOBJ_COLOR_STRIP: break;
    case KXD_DRAWOBJ_COLOR_MESHSET: kxSetDebugColorBy2(ctx->subobj, ctx->meshset); break;
    case KXD_DRAWOBJ_COLOR_MATERIAL: kxSetDebugColorBy1(ctx->material); break;
    case KXD_DRAWOBJ_COLOR_NWEIGHT: WeightCountColor(ctx->vtxListPtr); break;
    case KXD_DRAWOBJ_COLOR_SHADER: ShaderColor(ctx); break;
    }
    return 1;
}

}  // namespace

// Gives the table position of the first kind bit found, or -1 for none. When several bits are set,
// table order decides and not bit order. The result indexes the level-of-detail overrides.
Sint32 MapKindIndex(Uint32 mapType)
{
    for (Sint32 i = 0; i < KXD_TEXMAPKIND_COUNT; ++i)
        if (mapType & kKindBits[i]) return i;
    return -1;
}

}  // namespace kxgl

extern "C" {

// Only records the switch. GL sees it when kxApplyMaterialFlags next runs, where a material can
// still turn its own fog off.
void kxSetFogSwitch(Sint32 on)
{
    kxgl::Mat().fogOn = on != 0;
}

// Goes straight to GL, as the stored fog values do not include the colour.
void kxSetFogColor(Float32 r, Float32 g, Float32 b)
{
    const Float32 c[4] = {r, g, b, 1.0f};
    glFogfv(GL_FOG_COLOR, c);
}

// The mode is set at once but the range is only stored. It reaches GL at the next kxApplyFog with
// fog on.
void kxSetFogLinear(Float32 start, Float32 end)
{
    glFogi(GL_FOG_MODE, GL_LINEAR);
    kxgl::Mat().fogStart = start;
    kxgl::Mat().fogEnd = end;
}

void kxSetFogExp(Float32 density)
{
    glFogi(GL_FOG_MODE, GL_EXP);
    kxgl::Mat().fogDensity = density;
}

void kxSetFogExp2(Float32 density)
{
    glFogi(GL_FOG_MODE, GL_EXP2);
    kxgl::Mat().fogDensity = density;
}

// Stored for later: kxApplyMaterialColor uses it only in draws that carry the diffuse override
// flag. The mode is read by Override.
void kxSetDiffuseOverride(Sint32 mode, Float32 r, Float32 g, Float32 b)
{
    kxgl::Material &m = kxgl::Mat();
    m.diffuseMode = mode;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
}

// Used in the same way under the ambient override flag.
void kxSetAmbientOverride(Sint32 mode, Float32 r, Float32 g, Float32 b)
{
    kxgl::Material &m = kxgl::Mat();
    m.ambientMode = mode;
    m.ambient[0] = r, m.ambient[1] = g, m.ambient[2] = b;
}

void kxSetTexMapLodBias(Sint32 kind, Sint32 mode, Float32 value)
{
    // A kind outside the table would write past it.
    if (kind < 0 || kind >= KXD_TEXMAPKIND_COUNT) return;
    kxgl::Mat().lodBias[kind].mode = mode;
    kxgl::Mat().lodBias[kind].value = value;
}

// Sends the stored fog values or neutral ones. The stored values are not changed, so fog can come
// back after a draw without it.
void kxApplyFog(Sint32 on)
{
    const kxgl::Material &m = kxgl::Mat();
    if (on) {
        glEnable(GL_FOG);
        glFogf(GL_FOG_START, m.fogStart);
        glFogf(GL_FOG_END, m.fogEnd);
        glFogf(GL_FOG_DENSITY, m.fogDensity);
    } else {
        // Shader programs can read the fog parameters whatever the state of GL_FOG, so they are
        // made harmless too. With zfar 100 the linear factor at depth 80 is (101 - 80) / 1, which
        // clamps to 1, no fog. The extra 1 keeps end and start apart.
        const Float32 far = kxGetViewVolume()->zfar;
        glDisable(GL_FOG);
        glFogf(GL_FOG_START, far);
        glFogf(GL_FOG_END, far + 1.0f);
        glFogf(GL_FOG_DENSITY, 0.0f);
    }
}

void kxResetDrawColor(void)
{
    glColor4fv(kxgl::GlState().draw.resetColor);
}

// Makes the next material send its state again. Colour and logic records are compared by address,
// so one rewritten in place, as kxCalcMaterialMotion does, still matches until this reset or until
// another record takes its place.
void kxResetMaterialCache(void)
{
    kxgl::Material &m = kxgl::Mat();
    m.lastFlags = 0xFFFFFFFFu;
    // The callers skip null records before comparing, so null here matches none of them.
    m.lastColor = nullptr;
    m.lastLogic = nullptr;
    m.sentColour.valid = false;
    std::memset(&kxgl::GlState().shader.lastKey, 0xFF, sizeof(KXS_STDSHADER_KEY));
}

// Sets all the state that depends on the flag word and then remembers the word, so
// kxApplyMeshsetMaterial can skip this call for the next material with equal flags.
void kxApplyMaterialFlags(const KXS_DRAW_CONTEXT *ctx, Uint32 flags)
{
    using kxgl::Toggle;
    ++kxgl::GlState().counters.flagApplies;
    kxgl::ApplyCull(ctx->drawFlags, flags);
    // Either flag turns on both switches: the light model for fixed-function lighting and the
    // program switch for vertex programs.
    const bool twoSided = (flags & (KXD_MATFLAG_TWOSIDED_LIGHTING | KXD_MATFLAG_TWOSIDED_MATERIAL)) != 0;
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSided ? 1 : 0);
    Toggle(GL_VERTEX_PROGRAM_TWO_SIDE, twoSided);
    // The material and the draw can each turn lighting off; neither can force it on against the
    // other.
    Toggle(GL_LIGHTING, !((flags & KXD_MATFLAG_DISABLE_LIGHTING) || (ctx->drawFlags & KXD_DRAWOBJ_LIGHT_OFF)));
    kxApplyFog(kxgl::Mat().fogOn && !(flags & KXD_MATFLAG_DISABLE_FOGGING));
    glDepthMask((flags & KXD_MATFLAG_DISABLE_DEPTH_WRITING) ? GL_FALSE : GL_TRUE);
    // The draw flag wins over the material's four channel masks.
    if (ctx->drawFlags & KXD_DRAWOBJ_COLOR_WRITE_OFF)
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    else
        glColorMask(!(flags & KXD_MATFLAG_DISABLE_COLOR_R_WRITING), !(flags & KXD_MATFLAG_DISABLE_COLOR_G_WRITING),
                    !(flags & KXD_MATFLAG_DISABLE_COLOR_B_WRITING), !(flags & KXD_MATFLAG_DISABLE_COLOR_A_WRITING));
    kxgl::Mat().lastFlags = flags;
}

// Works out the final colours from the record, the overrides and the draw flags, and sends them
// unless the same values went out last for this face.
void kxApplyMaterialColor(Uint32 face, const KXS_DRAW_CONTEXT *ctx, const KXS_MATERIAL_STDSHADER_COLOR *c)
{
    kxgl::State &st = kxgl::GlState();
    ++st.counters.colorApplies;
    if (c->colFlag & 0x1) {
        Uint32 mode;
        // With this flag the specInten word holds a GL enum and not a float, so its bits are
        // copied unchanged; a conversion would alter them.
        std::memcpy(&mode, &c->specInten, sizeof mode);
        // The tracking mode is set before tracking is enabled. In the other order the current
        // colour would be copied at once into whatever the old mode named.
        glColorMaterial(face, mode);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    // The current colours persist between draws, so a colour left by a debug mode is replaced with
    // white.
    glColor4f(1, 1, 1, 1);
    glSecondaryColor3f(1, 1, 1);

    const kxgl::Material &m = st.material;
    Float32 ambient[4], diffuse[4], specular[4];
    std::memcpy(ambient, c->ambient, sizeof ambient);
    std::memcpy(diffuse, c->diffuse, sizeof diffuse);
    if (ctx->drawFlags & KXD_DRAWOBJ_AMBIENT_OVERRIDE) {
        // A replaced ambient gets alpha 1. The other modes change only the three colours and keep
        // the material's alpha.
        if (m.ambientMode == 1) {
            for (int i = 0; i < 3; ++i) ambient[i] = m.ambient[i];
            ambient[3] = 1.0f;
        } else {
            for (int i = 0; i < 3; ++i) ambient[i] = kxgl::Override(m.ambientMode, ambient[i], m.ambient[i]);
        }
    }
    // Alpha is left out, so the override does not change the material's opacity.
    if (ctx->drawFlags & KXD_DRAWOBJ_DIFFUSE_OVERRIDE)
        for (int i = 0; i < 3; ++i) diffuse[i] = kxgl::Override(m.diffuseMode, diffuse[i], m.diffuse[i]);
    if (ctx->drawFlags & KXD_DRAWOBJ_SPECULAR_OFF) {
        specular[0] = specular[1] = specular[2] = 0.0f;
        specular[3] = 1.0f;
    } else {
        std::memcpy(specular, c->specular, sizeof specular);
        // Scaled only when the flag says that the word holds an intensity: 0.8 at 0.5 gives 0.4.
        if (c->colFlag & KXD_MATCOLFLAG_STDSHADER_SPECULAR_INTENSITY)
            for (int i = 0; i < 3; ++i) specular[i] *= c->specInten;
    }
    // GL rejects a shininess above its limit. If the limit was not read, 128 is used, so an
    // exponent of 4096 is sent as 128.
    const Float32 maxShininess = st.caps.maxShininess > 0.0f ? st.caps.maxShininess : 128.0f;
    const Float32 shininess = std::min(maxShininess, c->shininess);
    // Set before the early return below, so the record counts as current even when its values need
    // not be sent.
    st.material.lastColor = c;
    // Tracked colours change the material behind this cache, and a caller's
    // step hook may set materials of its own: only the plain case is kept.
    auto &sent = st.material.sentColour;
    // Packed as ambient, diffuse, specular and emission, four floats each, with shininess last at
    // index 16, so that one memcmp covers them all.
    Float32 values[17];
    std::memcpy(values, ambient, sizeof ambient);
    std::memcpy(values + 4, diffuse, sizeof diffuse);
    std::memcpy(values + 8, specular, sizeof specular);
    std::memcpy(values + 12, c->emission, 4 * sizeof(Float32));
    values[16] = shininess;
    const bool keepable = !(c->colFlag & 0x1) && !m.hook;
    // The face must match as well: equal values sent for the front say nothing about the back.
    if (keepable && sent.valid && sent.face == face && std::memcmp(sent.values, values, sizeof values) == 0) return;
    // In the case that is not kept this marks the record invalid, so the next call sends its
    // values.
    sent.valid = keepable;
    sent.face = face;
    std::memcpy(sent.values, values, sizeof values);
    glMaterialfv(face, GL_AMBIENT, ambient);
    glMaterialfv(face, GL_DIFFUSE, diffuse);
    glMaterialfv(face, GL_SPECULAR, specular);
    glMaterialf(face, GL_SHININESS, shininess);
    glMaterialfv(face, GL_EMISSION, c->emission);
}

// Sets blending, logic op, alpha test and depth test from the record. Each one is either set or
// disabled explicitly, so nothing carries over from the previous material.
void kxApplyMaterialLogic(const KXS_DRAW_CONTEXT *ctx, const KXS_MATERIAL_LOGIC *l)
{
    ++kxgl::GlState().counters.logicApplies;
    // The draw's override replaces the material's blending with ordinary alpha blending. The other
    // tests still follow the material.
    if (ctx->drawFlags & KXD_DRAWOBJ_BLEND_OVERRIDE) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
    } else if (l->logFlag & KXD_MATLOGICFLAG_ENABLE_BLEND) {
        glEnable(GL_BLEND);
        if (l->logFlag & KXD_MATLOGICFLAG_BLEND_FUNC_SEPARATE)
            glBlendFuncSeparate(l->srcFactorRgb, l->dstFactorRgb, l->srcFactorAlpha, l->dstFactorAlpha);
        else
            glBlendFunc(l->srcFactorRgb, l->dstFactorRgb);
        glBlendColor(l->blendCol[0], l->blendCol[1], l->blendCol[2], l->blendCol[3]);
        glBlendEquation(l->blendOp);
    } else {
        glDisable(GL_BLEND);
    }
    if (l->logFlag & KXD_MATLOGICFLAG_ENABLE_LOGIC_OP) {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(l->logicOp);
    } else {
        glDisable(GL_COLOR_LOGIC_OP);
    }
    // The draw can only switch the alpha test off; turning it on is up to the material.
    if ((ctx->drawFlags2 & KXD_DRAWOBJ2_NO_ALPHA_TEST) || !(l->logFlag & KXD_MATLOGICFLAG_ENABLE_ALPHA_TEST)) {
        glDisable(GL_ALPHA_TEST);
    } else {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(l->alphaFunc, l->alphaRef);
    }
    if (l->logFlag & KXD_MATLOGICFLAG_ENABLE_DEPTH_TEST) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(l->depthFunc);
    } else {
        // In GL this also stops depth writes, whatever the depth mask says.
        glDisable(GL_DEPTH_TEST);
    }
    kxgl::Mat().lastLogic = l;
}

// Gives each enabled map the next free unit, so units are packed and need not equal the map's
// index. With base, specular and decal maps and specular disabled, base takes unit 0 and decal
// unit 1. Maps beyond the unit count are left out.
void kxSetupTexMapStages(const KXS_DRAW_CONTEXT *ctx, const KXS_MATERIAL_STDSHADER_TEXMAP_DESC *maps, Sint32 count)
{
    using namespace kxgl;
    const Sint32 units = GlState().caps.textureUnits;
    const Uint32 enable = kxGetTexMapEnableMask(ctx->drawFlags, ctx->drawFlags2);
    Sint32 unit = 0;
    for (Sint32 i = 0; i < count && maps && unit < units; ++i) {
        const KXS_MATERIAL_STDSHADER_TEXMAP_DESC &m = maps[i];
        if (!(m.mapType & enable)) continue;
        // A texture attached to the map wins over the index lookup.
        if (m.pTexInfo) kxBindTexture(unit, static_cast<const KXS_TEXINFO *>(m.pTexInfo));
        else kxBindTexInfo(unit, m.index);
        // A dual paraboloid map gets an identity matrix, whatever offset or scale it carries.
        if (!(m.mapType & KXD_TEXTURETYPE_DUALPARABOLOID_MAP))
            LoadTexMatrix(unit, !(m.mapType & KXD_TEXTURETYPE_NO_UV_TRANSFORM), m.offset,
                          (m.mapType & KXD_TEXTURETYPE_UV_SCALE) != 0, m.scale,
                          m.texCoord == KXE_TEXCOORDTYPE_SPHERE_MAP);
        else
            LoadTexMatrix(unit, false, m.offset, false, m.scale, false);
        SamplingParams(m.wrapS, m.wrapT, m.pBorderColor, m.pFilterMode);
        // Starts from 0 and is always written below, so a bias from the unit's previous map does
        // not stay.
        Float32 bias = m.pLodParam ? LodParams(*m.pLodParam) : 0.0f;
        const Sint32 kind = MapKindIndex(m.mapType);
        // A map without a known kind has no override slot, and -1 must not be used as an index.
        if ((ctx->drawFlags & KXD_DRAWOBJ_LODBIAS_OVERRIDE) && kind >= 0)
            bias = Override(Mat().lodBias[kind].mode, bias, Mat().lodBias[kind].value);
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, bias);
        ++unit;
    }
    ExtraStages(ctx, unit);
}

// The fixed-function counterpart of kxSetupTexMapStages, with the same packing of units. It also
// sets coordinate generation and the texture environment for each unit.
void kxSetupGLTexStages(const KXS_DRAW_CONTEXT *ctx, const KXS_MATERIAL_GL_TEXDESC *maps, Sint32 count)
{
    using namespace kxgl;
    // Paired by position with the values array in the loop, so the two orders must change
    // together.
    static const GLenum combine[14] = {
        GL_COMBINE_RGB,     GL_SOURCE0_RGB,   GL_OPERAND0_RGB,   GL_SOURCE1_RGB,   GL_OPERAND1_RGB,
        GL_SOURCE2_RGB,     GL_OPERAND2_RGB,  GL_COMBINE_ALPHA,  GL_SOURCE0_ALPHA, GL_OPERAND0_ALPHA,
        GL_SOURCE1_ALPHA,   GL_OPERAND1_ALPHA, GL_SOURCE2_ALPHA, GL_OPERAND2_ALPHA,
    };
    const Sint32 units = GlState().caps.textureUnits;
    const Uint32 enable = kxGetTexMapEnableMask(ctx->drawFlags, ctx->drawFlags2);
    Sint32 unit = 0;
    for (Sint32 i = 0; i < count && maps && unit < units; ++i) {
        const KXS_MATERIAL_GL_TEXDESC &m = maps[i];
        if (!(m.mapType & enable)) continue;
        if (m.pTexInfo) kxBindTexture(unit, static_cast<const KXS_TEXINFO *>(m.pTexInfo));
        else kxBindTexInfo(unit, m.index);
        const Uint32 gen = m.mapType & 0xF01;
        LoadTexMatrix(unit, !(m.mapType & 0x40000000u), m.offset, (m.mapType & 0x10000u) != 0, m.scale, gen == 0x1);
        // Sphere-map coordinates are generated for S and T only, and LoadTexMatrix has flipped t
        // for this case. Any value not handled in these two branches leaves the unit's generation
        // as it was.
        if (gen == 0x1) {
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
            glDisable(GL_TEXTURE_GEN_R);
            glDisable(GL_TEXTURE_GEN_Q);
        } else if (gen == 0x100 || gen == 0x200 || gen == 0x400 || gen == 0x800) {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
            glDisable(GL_TEXTURE_GEN_R);
            glDisable(GL_TEXTURE_GEN_Q);
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(m.envMode));
        // GL uses these settings only while the environment mode is GL_COMBINE; otherwise they are
        // stored without effect.
        if (m.pCombine) {
            const KXS_MATERIAL_GL_COMBINE &c = *m.pCombine;
            const Uint16 values[14] = {c.combineRgb,     c.sourceRgb[0],   c.operandRgb[0],   c.sourceRgb[1],
                                       c.operandRgb[1],  c.sourceRgb[2],   c.operandRgb[2],   c.combineAlpha,
                                       c.sourceAlpha[0], c.operandAlpha[0], c.sourceAlpha[1], c.operandAlpha[1],
                                       c.sourceAlpha[2], c.operandAlpha[2]};
            for (int k = 0; k < 14; ++k) glTexEnvi(GL_TEXTURE_ENV, combine[k], values[k]);
        }
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, m.envColor);
        SamplingParams(m.wrapS, m.wrapT, m.pBorderColor, m.pFilterMode);
        if (m.pLodParam) glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, LodParams(*m.pLodParam));
        ++unit;
    }
    ExtraStages(ctx, unit);
}

// A fixed baseline for debug drawing: unlit, no fog, alpha blended, depth tested and without
// culling. It writes GL directly, past the flag and logic records in the cache.
void kxSetPlainDrawState(void)
{
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
    glDisable(GL_LIGHTING);
    // Passes 0 whatever the fog switch says; the switch keeps its value.
    kxApplyFog(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    kxBindPlainStdShader();
    const Float32 white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    // The white diffuse above went around kxApplyMaterialColor. Without this, a material equal to
    // the last one sent would be skipped and drawn white.
    kxgl::Mat().sentColour.valid = false;
}

// Brings GL to the meshset's material in the order flags, colours, logic, textures and shader,
// skipping records the cache says are current. The debug modes take their own path. The result is
// 1 on each path.
Sint32 kxApplyMeshsetMaterial(KXS_DRAW_CONTEXT *ctx)
{
    using namespace kxgl;
    if (ctx->drawFlags & (KXD_DRAWOBJ_NORMAL_LINES | KXD_DRAWOBJ_TANGENT_LINES | KXD_DRAWOBJ_COLOR_MODE_MASK))
        return ColourModeStep(ctx);
    // At the first meshset of a draw (-1), or in any pass but 0, the cache is not relied on and
    // everything is sent again.
    if (ctx->lastMaterial == -1 || ctx->pass != 0) {
        kxResetMaterialCache();
    } else if (ctx->material == ctx->lastMaterial) {
        // The material is unchanged, but an envelope shader also depends on the vertex list, so a
        // new list still needs a fresh bind.
        if ((ctx->drawFlags2 & KXD_DRAWOBJ2_SHADER_ENVELOPE) && ctx->vtxList != ctx->lastVtxList)
            kxBindMeshsetStdShader(ctx);
        return 1;
    }
    Material &m = Mat();
    const KXS_MATERIALPTR *mat = ctx->matPtr;
    const bool texOff = (ctx->drawFlags & KXD_DRAWOBJ_TEXTURE_OFF) != 0;
    if (mat && mat->ptr && (mat->type & KXD_MATTYPE_GL_STDSHADERDESC)) {
        const auto *d = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(mat->ptr);
        if (d->flag != m.lastFlags) kxApplyMaterialFlags(ctx, d->flag);
        if (d->pColor && d->pColor != m.lastColor) kxApplyMaterialColor(GL_FRONT_AND_BACK, ctx, d->pColor);
        if (d->pLogic && d->pLogic != m.lastLogic) kxApplyMaterialLogic(ctx, d->pLogic);
        if (texOff) TexCoordArraysOff();
        else kxSetupTexMapStages(ctx, d->pTexDesc, d->nTex);
    } else if (mat && mat->ptr && (mat->type & KXD_MATTYPE_GL_FIXEDDESC)) {
        const auto *d = static_cast<const KXS_MATERIAL_GL_DESC *>(mat->ptr);
        if (d->flag != m.lastFlags) kxApplyMaterialFlags(ctx, d->flag);
        // Front and back go out separately. The cache remembers one colour record, the last
        // applied, so after a back colour the front is sent again for the next such material.
        if (d->flag & KXD_MATFLAG_TWOSIDED_MATERIAL) {
            if (d->pFront && d->pFront != m.lastColor) kxApplyMaterialColor(GL_FRONT, ctx, d->pFront);
            if (d->pBack) kxApplyMaterialColor(GL_BACK, ctx, d->pBack);
        } else if (d->pFront && d->pFront != m.lastColor) {
            kxApplyMaterialColor(GL_FRONT_AND_BACK, ctx, d->pFront);
        }
        if (d->pLogic && d->pLogic != m.lastLogic) kxApplyMaterialLogic(ctx, d->pLogic);
        if (texOff) TexCoordArraysOff();
        else kxSetupGLTexStages(ctx, d->pTexDesc, d->nTex);
    } else if (texOff) {
        // Without a supported material only the coordinate arrays are handled; flags, colours and
        // logic stay as they are.
        TexCoordArraysOff();
    }
    kxBindMeshsetStdShader(ctx);
    return 1;
}

// Reseeds and then draws, so an id gets the same colour every time. The multiplication moves
// neighbouring ids far apart. Id 0 draws 38, 7719 and 21238, about 0.001, 0.236 and 0.648.
void kxSetDebugColorById(Uint32 seed)
{
    kxgl::SeedRandom(seed * 15485863u);
    kxgl::DrawRandomColor();
}

// Folds three numbers into one id: a = 1, b = 2, c = 3 gives 3 + 10007 + 14 = 10024. The sum is
// unsigned, so negative or large inputs wrap in a defined way.
void kxSetDebugColorBy3(Sint32 a, Sint32 b, Sint32 c)
{
    kxSetDebugColorById(static_cast<Uint32>(c) + 10007u * static_cast<Uint32>(a) + 7u * static_cast<Uint32>(b));
}

// As with three numbers: a = 2, b = 3 gives 17.
void kxSetDebugColorBy2(Sint32 a, Sint32 b)
{
    kxSetDebugColorById(static_cast<Uint32>(b) + 7u * static_cast<Uint32>(a));
}

void kxSetDebugColorBy1(Sint32 a)
{
    kxSetDebugColorById(static_cast<Uint32>(a));
}

// Mixes the words one by one, carrying the hash forward so that their order matters. Each step
// draws six numbers: the first three feed the hash and the last three the colour. XOR of 15-bit
// numbers stays within 32767, so each channel lies in 0 to 1. A count of 0 or null words gives
// black.
void kxSetDebugColorByHash(Sint32 count, const Uint32 *words)
{
    Uint32 hash = 0, acc[3] = {0, 0, 0};
    for (Sint32 i = 0; i < count && words; ++i) {
        hash ^= words[i] * 15485863u;
        kxgl::SeedRandom(hash);
        Uint32 d[6];
        for (auto &v : d) v = static_cast<Uint32>(kxgl::NextRandom());
        acc[0] ^= d[3], acc[1] ^= d[4], acc[2] ^= d[5];
        hash ^= d[0] ^ (d[1] << 10) ^ (d[2] << 20);
    }
    kxgl::SetDebugColor(static_cast<Float32>(acc[0]) / 32767.0f, static_cast<Float32>(acc[1]) / 32767.0f,
                        static_cast<Float32>(acc[2]) / 32767.0f);
}

// Null brings the built-in step back. While a hook is set, kxApplyMaterialColor sends its values
// on every call, because the hook may change materials too.
void kxSetMaterialStepHook(KXMaterialStepHook hook)
{
    kxgl::Mat().hook = hook;
}

// The hook takes the place of the built-in step, and its return value is passed on as the step's
// result.
Sint32 kxCallMaterialStep(KXS_DRAW_CONTEXT *ctx)
{
    const KXMaterialStepHook hook = kxgl::Mat().hook;
    return hook ? hook(ctx) : kxApplyMeshsetMaterial(ctx);
}

}  // extern "C"
