// material_state.cpp - the per-meshset material setup: cull, depth, colour
// writes and fog from the material flags, the material colour blocks with
// the draw colour overrides, blending and tests, and one texture stage per
// enabled map with its texture matrix and sampler states, plus the shadow-map
// and user-texture stages.
#include <cstdint>
#include <cstring>

#include "std_shader.h"

namespace {

// Turns a standard-shader material and the draw context's flags into Direct3D 9 render, texture
// and sampler states. kxApplyMeshsetMaterial drives the work: it handles the flag modes that
// bypass the material, then applies the flag, colour and logic blocks that differ from those last
// applied, and finally passes the maps to kxSetMaterialTextures. One static MaterialState, reached
// through State(), keeps the applied blocks, overrides and texture slots between calls. Colours
// are only composed into that state, to be read back with kxGetMaterialColor.
// kxInitDefaultSamplerStates has to run before kxInitUserTextureSlots, which copies its values.
constexpr Uint32 kMapBits[20] = {0x1,    0x2,    0x4,    0x80,    0x100,   0x8,     0x200,
                                 0x800,  0x10,   0x20,   0x40,    0x1000,  0x2000,  0x4000,
                                 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x400};
const KXS_MATRIX kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
const KXS_MATRIX kProjectiveBias{{0.5f, 0, 0, 0.5f, 0, -0.5f, 0, 0.5f, 0, 0, 0, 1, 0, 0, 0, 0}};
// Translation sits in elements 12 to 14, so this maps v to 1 - v: 0.25 becomes 0.75.
const KXS_MATRIX kVFlip{{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1}};

// mode is the selector Apply switches on; the alpha override reads value[0] alone.
struct Override {
    Sint32 mode = 1;
    Float32 value[3] = {255.0f, 255.0f, 255.0f};
};

struct Slot {
    // Plain pointer: nothing here adds or releases a reference, so the texture must outlive its
    // use in the slot.
    IDirect3DTexture9 *texture = nullptr;
    KXS_MATRIX matrix = kIdentity;
    // Element i belongs to sampler state i + 1, the numbering kxApplySamplerStates relies on.
    Uint32 samplers[13] = {};
};

struct MaterialState {
    // Wider than the 32-bit material flags so that -1 can mean "none applied": even flags of
    // 0xFFFFFFFF compare as 4294967295.
    int64_t flags = -1;
    const KXS_MATERIAL_STDSHADER_COLOR *color = nullptr;
    const KXS_MATERIAL_STDSHADER_LOGIC *logic = nullptr;
    // Groups of four floats: diffuse at 0, ambient at 4, specular at 8, emission at 12, then
    // shininess at 16.
    Float32 front[20] = {}, back[20] = {};
    Sint32 side = 0;
    Override diffuse, ambient, specular, alpha;
    Uint32 defaults[13] = {};
    Slot shadows[2], users[6];
    struct {
        // Mode 0 reaches Apply's default case, so the material's own bias stands until
        // kxSetTexMapLodBias changes it.
        Sint32 mode = 0;
        Float32 value = 0.0f;
    } lodBias[20];
    Sint32 stages = 0;
};

// Black colours with alpha 1 (elements 3, 7, 11 and 15) and shininess 1, also used for the side a
// material leaves unset.
void DefaultBlock(Float32 *b)
{
    std::memset(b, 0, 20 * sizeof(Float32));
    for (int i = 0; i < 4; ++i) b[i * 4 + 3] = 1.0f;
    b[16] = 1.0f;
}

MaterialState &State()
{
    static MaterialState s = [] {
        MaterialState x;
        DefaultBlock(x.front);
        DefaultBlock(x.back);
        return x;
    }();
    return s;
}

// With material 0.5 and value 0.25, mode 1 gives 0.25, mode 2 gives 0.75 and mode 3 gives 0.125;
// other modes keep 0.5. Nothing is clamped.
Float32 Apply(Sint32 mode, Float32 material, Float32 value)
{
    switch (mode) {
    case 1: return value;
    case 2: return material + value;
    case 3: return material * value;
    default: return material;
    }
}

// Computes m * x for column vectors, so the factor multiplied in last acts on the coordinate
// first.
void Multiply(KXS_MATRIX *m, const KXS_MATRIX &x)
{
    // The sums read elements of m that an in-place write would already have replaced, hence the
    // separate result.
    KXS_MATRIX r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            Float32 sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m->m[k * 4 + row] * x.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    *m = r;
}

// Direct3D takes a float sampler state as a DWORD holding the float's bits: 1.0f becomes
// 0x3F800000, where a numeric cast would give 1.
Uint32 FloatBits(Float32 f)
{
    Uint32 u;
    std::memcpy(&u, &f, 4);
    return u;
}

const KXS_MATERIAL_STDSHADER_DESC *StdMaterial(const KXDrawContext *c)
{
    const KXS_MATERIALPTR *m = c ? c->materialEntry : nullptr;
    if (!m || !(m->type & KXD_MATTYPE_STDSHADERDESC) || !m->ptr) return nullptr;
    return static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m->ptr);
}

// The draw flag field 0x60 overrides the material when it is non-zero. When it is zero the
// material's double-side flag decides, and a context without a standard material culls clockwise.
void SetCull(const KXDrawContext *c)
{
    const Uint32 cull = c->drawFlags & 0x60;
    Uint32 mode;
    if (cull == 0x20) mode = D3DCULL_NONE;
    else if (cull == 0x40) mode = D3DCULL_CCW;
    else if (cull == 0x60) mode = D3DCULL_CW;
    else {
        const KXS_MATERIAL_STDSHADER_DESC *m = StdMaterial(c);
        mode = m && (m->flag & KXD_MATFLAG_STDSHADER_DOUBLESIDE) ? D3DCULL_NONE : D3DCULL_CW;
    }
    kxSetRenderState(D3DRS_CULLMODE, mode);
}

Sint32 Limit() { return kxGetMaxSimultaneousTextures(); }

// Clears the half-open range from..to, capped at KXD3D_STAGE_COUNT.
void Unbind(Sint32 from, Sint32 to)
{
    IDirect3DDevice9 *device = kxGetDevice();
    if (!device) return;
    for (Sint32 i = from; i < to && i < KXD3D_STAGE_COUNT; ++i) device->SetTexture(static_cast<DWORD>(i), nullptr);
}

// A slot without a texture binds null, which clears whatever the stage held before.
void BindSlot(Sint32 stage, const Slot &slot)
{
    kxSetTextureMatrix(stage, &slot.matrix);
    kxApplySamplerStates(stage, slot.samplers);
    if (IDirect3DDevice9 *device = kxGetDevice())
        if (stage < KXD3D_STAGE_COUNT) device->SetTexture(static_cast<DWORD>(stage), slot.texture);
}

}  // namespace

extern "C" {

KXDrawContext *kxGetDrawContext(void)
{
    // One static context shared by all callers; the positional initialiser depends on the member
    // order of KXDrawContext.
    static KXDrawContext context{0, -1, 0, -1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0};
    return &context;
}

void kxInitDefaultSamplerStates(void)
{
    static const Uint32 values[13] = {1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(State().defaults, values, sizeof values);
}

void kxInitShadowMapSlots(void)
{
    static const Uint32 values[13] = {4, 4, 1, 0xFFFFFFFFu, 1, 1, 0, 0, 0, 1, 0, 0, 0};
    for (Slot &s : State().shadows) {
        s = Slot{};
        std::memcpy(s.samplers, values, sizeof values);
    }
    std::memset(kxd3d9::Uploads().shadowColor, 0, sizeof kxd3d9::Uploads().shadowColor);
}

// Copies the defaults as they stand now: zeros if they were not initialised, and later changes to
// them do not reach the slots.
void kxInitUserTextureSlots(void)
{
    for (Slot &s : State().users) {
        s = Slot{};
        std::memcpy(s.samplers, State().defaults, sizeof s.samplers);
    }
}

void kxApplySamplerStates(Sint32 stage, const Uint32 values[13])
{
    for (Uint32 i = 0; i < 13; ++i) kxSetSamplerState(static_cast<Uint32>(stage), i + 1, values[i]);
}

// Only records the override. It acts at the next kxSetMaterialColor whose draw flags contain
// 0x100000; the ambient variant below waits for 0x200000.
void kxSetDrawColorOverride(Sint32 mode, Float32 r, Float32 g, Float32 b)
{
    Override &o = State().diffuse;
    o.mode = mode, o.value[0] = r, o.value[1] = g, o.value[2] = b;
}

void kxSetDrawColorOverride2(Sint32 mode, Float32 r, Float32 g, Float32 b)
{
    Override &o = State().ambient;
    o.mode = mode, o.value[0] = r, o.value[1] = g, o.value[2] = b;
}

// kind is a position in kMapBits, not a map bit; values outside 0 to 19 are ignored.
void kxSetTexMapLodBias(Sint32 kind, Sint32 mode, Float32 value)
{
    if (kind < 0 || kind >= 20) return;
    State().lodBias[kind].mode = mode;
    State().lodBias[kind].value = value;
}

void kxClearTextureStages(void) { Unbind(0, Limit()); }

Sint32 kxGetMaterialStageCount(void) { return State().stages; }

void kxSetDefaultDrawStates(void)
{
    kxApplyFog(0);
    kxSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    kxSetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    kxSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    kxSetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    kxSetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    kxSetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    kxSetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
    kxSetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
    kxSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    kxSetRenderState(D3DRS_ZENABLE, TRUE);
    kxSetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}

void kxApplyMaterialFlags(const KXDrawContext *context, Uint32 flags)
{
    SetCull(context);
    // Both the global switch and the material must allow fog, so a material can turn it off but
    // not on.
    kxApplyFog(kxGetFogSwitch() && !(flags & KXD_MATFLAG_STDSHADER_DISABLE_FOGGING));
    const bool depthWrites = !(context->drawFlags & 0x4) && !(flags & KXD_MATFLAG_STDSHADER_DISABLE_DEPTH_WRITING);
    kxSetRenderState(D3DRS_ZWRITEENABLE, depthWrites ? TRUE : FALSE);
    // Material bits 9 to 12 disable channels, so they are inverted into a write mask: 0x200 gives
    // 1 ^ 0xF = 0xE, which drops red only. The top draw flag stops all colour writes.
    kxSetRenderState(D3DRS_COLORWRITEENABLE, (context->drawFlags & 0x80000000u) ? 0 : ((flags >> 9) & 0xF) ^ 0xF);
    State().flags = flags;
}

void kxSetMaterialColor(Sint32 side, const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_COLOR *r)
{
    MaterialState &s = State();
    const Uint32 f = context->drawFlags;
    // The zero start matters: draw flag 0x400 skips the specular part, which then stays black with
    // alpha 0.
    Float32 b[20] = {};
    for (int i = 0; i < 3; ++i)
        b[i] = (f & 0x100000) ? Apply(s.diffuse.mode, r->diffuse[i], s.diffuse.value[i]) : r->diffuse[i];
    b[3] = (f & 0x800000) ? Apply(s.alpha.mode, r->diffuse[3], s.alpha.value[0]) : r->diffuse[3];
    for (int i = 0; i < 4; ++i) b[4 + i] = r->ambient[i];
    if (f & 0x200000) {
        for (int i = 0; i < 3; ++i) b[4 + i] = Apply(s.ambient.mode, r->ambient[i], s.ambient.value[i]);
        // Replacing the colour also sets alpha to 1, while adding or multiplying keeps the
        // material's alpha.
        if (s.ambient.mode == 1) b[7] = 1.0f;
    }
    if (!(f & 0x400)) {
        const bool intensity = (r->colFlag & KXD_MATCOLFLAG_STDSHADER_SPECULAR_INTENSITY) != 0;
        // Intensity goes in before the override, so mode 1 discards it and modes 2 and 3 build on
        // it: 0.5 at intensity 2, multiplied by 0.25, gives 0.25.
        for (int i = 0; i < 3; ++i) b[8 + i] = r->specular[i] * (intensity ? r->specInten : 1.0f);
        b[11] = r->specular[3];
        if (f & 0x400000) {
            for (int i = 0; i < 3; ++i) b[8 + i] = Apply(s.specular.mode, b[8 + i], s.specular.value[i]);
            if (s.specular.mode == 1) b[11] = 1.0f;
        }
    }
    for (int i = 0; i < 4; ++i) b[12 + i] = r->emission[i];
    b[16] = r->shininess;
    if (side == 0 || side == 2) std::memcpy(s.front, b, sizeof b);
    if (side == 1 || side == 2) std::memcpy(s.back, b, sizeof b);
    // When one side is set, the other returns to the default block so that it cannot keep an
    // earlier material's colours.
    if (side == 0) DefaultBlock(s.back);
    if (side == 1) DefaultBlock(s.front);
    s.side = side;
    s.color = r;
}

// Side 1 reads the back block and other values read the front. The intensity is reported as 0
// because it is already multiplied into the specular colour.
void kxGetMaterialColor(Sint32 side, KXMaterialColor *out)
{
    const Float32 *b = side == 1 ? State().back : State().front;
    out->flags = 0;
    std::memcpy(out->ambient, b + 4, 4 * sizeof(Float32));
    std::memcpy(out->diffuse, b, 4 * sizeof(Float32));
    std::memcpy(out->specular, b + 8, 4 * sizeof(Float32));
    std::memcpy(out->emission, b + 12, 4 * sizeof(Float32));
    out->shininess = b[16];
    out->specularIntensity = 0.0f;
}

Sint32 kxGetMaterialColorSide(void) { return State().side; }

void kxApplyMaterialLogic(const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_LOGIC *r)
{
    const Uint32 flag = r->logFlag;
    auto blend = [](Uint32 on, Uint32 src, Uint32 dst, Uint32 op, Uint32 srcA, Uint32 dstA, Uint32 opA,
                    Uint32 separate) {
        kxSetRenderState(D3DRS_ALPHABLENDENABLE, on);
        kxSetRenderState(D3DRS_SRCBLEND, src);
        kxSetRenderState(D3DRS_DESTBLEND, dst);
        kxSetRenderState(D3DRS_BLENDOP, op);
        kxSetRenderState(D3DRS_SRCBLENDALPHA, srcA);
        kxSetRenderState(D3DRS_DESTBLENDALPHA, dstA);
        kxSetRenderState(D3DRS_BLENDOPALPHA, opA);
        kxSetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, separate);
    };
    // Factor, operation and function values are Direct3D's already.
    const auto v = [](Sint16 x) { return static_cast<Uint32>(static_cast<Sint32>(x)); };
    // This draw flag forces ordinary alpha blending whatever the material asks for, and the
    // material's blend factor is then not sent either.
    if (context->drawFlags & 0x2000000) {
        blend(TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO,
              D3DBLENDOP_ADD, FALSE);
    } else if (flag & KXD_MATLOGICFLAG_STDSHADER_ENABLE_BLEND) {
        // The single blendOp serves both colour and alpha in separate mode; otherwise the alpha
        // states get fixed values and the separate switch is off.
        if (flag & KXD_MATLOGICFLAG_STDSHADER_BLEND_FUNC_SEPARATE)
            blend(TRUE, v(r->srcFactorRgb), v(r->dstFactorRgb), v(r->blendOp), v(r->srcFactorAlpha),
                  v(r->dstFactorAlpha), v(r->blendOp), TRUE);
        else
            blend(TRUE, v(r->srcFactorRgb), v(r->dstFactorRgb), v(r->blendOp), D3DBLEND_ONE, D3DBLEND_ZERO,
                  D3DBLENDOP_ADD, FALSE);
    } else {
        blend(FALSE, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, FALSE);
    }
    if (!(context->drawFlags & 0x2000000)) kxSetRenderState(D3DRS_BLENDFACTOR, r->blendCol);
    // While the test is off, its reference and function are left alone, as they have no effect.
    if ((context->drawFlags2 & 0x1) || !(flag & KXD_MATLOGICFLAG_STDSHADER_ENABLE_ALPHA_TEST)) {
        kxSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    } else {
        kxSetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        kxSetRenderState(D3DRS_ALPHAREF, r->alphaRef);
        kxSetRenderState(D3DRS_ALPHAFUNC, v(r->alphaFunc));
    }
    // Turning D3DRS_ZENABLE off also stops depth writes in Direct3D 9, even where
    // kxApplyMaterialFlags enabled them.
    if ((context->drawFlags & 0x8) || !(flag & KXD_MATLOGICFLAG_STDSHADER_ENABLE_DEPTH_TEST)) {
        kxSetRenderState(D3DRS_ZENABLE, FALSE);
    } else {
        kxSetRenderState(D3DRS_ZENABLE, TRUE);
        kxSetRenderState(D3DRS_ZFUNC, v(r->depthFunc));
    }
    State().logic = r;
}

void kxSetTextureStage(Sint32 stage, const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_TEXMAP_DESC *d)
{
    const Uint32 f = context->drawFlags;
    if (d->pTexInfo) kxSetTexture(stage, static_cast<const KXTexInfo *>(d->pTexInfo));
    else kxSetListTexture(stage, d->index);

    KXS_MATRIX m = kIdentity;
    if (!(d->mapType & KXD_TEXTURETYPE_STDSHADER_DUALPARABOLOID_MAP)) {
        if (!(d->mapType & KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM)) {
            // The offset is multiplied in before the scale, so it acts after it: u = 0.5 with
            // scale 2 and offset 0.25 gives 1.25, and the offset itself is not scaled.
            KXS_MATRIX t = kIdentity;
            t.m[12] = d->offset[0], t.m[13] = d->offset[1];
            Multiply(&m, t);
        }
        if (d->mapType & KXD_TEXTURETYPE_STDSHADER_UV_SCALE) {
            KXS_MATRIX s = kIdentity;
            s.m[0] = d->scale[0], s.m[5] = d->scale[1];
            Multiply(&m, s);
        }
        if (d->texCoord == -2 && (f & 0x1000000)) Multiply(&m, kProjectiveBias);
        if (d->texCoord == -1) {
            if (f & 0x1000000) Multiply(&m, kProjectiveBias);
            // Multiplied in last, the flip acts on the raw coordinate, before scale and offset.
            Multiply(&m, kVFlip);
        }
        // Two-component coordinates take their translation from row 2.
        m.m[8] = m.m[12], m.m[9] = m.m[13], m.m[10] = m.m[14];
    }
    kxSetTextureMatrix(stage, &m);

    const Uint32 s = static_cast<Uint32>(stage);
    const Uint32 *defaults = State().defaults;
    kxSetSamplerState(s, D3DSAMP_ADDRESSU, static_cast<Uint32>(static_cast<Sint32>(d->wrapS)));
    kxSetSamplerState(s, D3DSAMP_ADDRESSV, static_cast<Uint32>(static_cast<Sint32>(d->wrapT)));
    kxSetSamplerState(s, D3DSAMP_BORDERCOLOR, d->borderColor);
    // Without a filter block the stage keeps the filter and anisotropy states it already has.
    if (const KXS_TEXTURE_FILTERMODE_STDSHADER *filter = d->pFilterMode) {
        kxSetSamplerState(s, D3DSAMP_MINFILTER, static_cast<Uint32>(static_cast<Sint32>(filter->minFilter)));
        kxSetSamplerState(s, D3DSAMP_MAGFILTER, static_cast<Uint32>(static_cast<Sint32>(filter->magFilter)));
        kxSetSamplerState(s, D3DSAMP_MIPFILTER, static_cast<Uint32>(static_cast<Sint32>(filter->mipFilter)));
        kxSetSamplerState(s, D3DSAMP_MAXANISOTROPY, filter->anisotropy);
    }
    Uint32 maxLevel = 0;
    Float32 bias = 0.0f;
    if (const KXS_TEXTURE_LOD_PARAM_STDSHADER *lod = d->pLodParam) {
        maxLevel = static_cast<Uint32>(lod->maxLevel);
        bias = lod->lodBias;
    }
    if (f & 0x4000000) {
        const Uint32 kind = d->mapType & 0xFFFFF;
        // The low 20 bits must equal one table entry exactly; its position selects the override.
        // Type 0x80 is position 3, so a bias of -0.5 with mode 2 and value -1 becomes -1.5. A type
        // with two of these bits set matches nothing and keeps its bias.
        for (int k = 0; k < 20; ++k)
            if (kind == kMapBits[k]) {
                bias = Apply(State().lodBias[k].mode, bias, State().lodBias[k].value);
                break;
            }
    }
    kxSetSamplerState(s, D3DSAMP_MAXMIPLEVEL, maxLevel);
    kxSetSamplerState(s, D3DSAMP_MIPMAPLODBIAS, FloatBits(bias));
    kxSetSamplerState(s, D3DSAMP_SRGBTEXTURE, defaults[10]);
    kxSetSamplerState(s, D3DSAMP_ELEMENTINDEX, defaults[11]);
    kxSetSamplerState(s, D3DSAMP_DMAPOFFSET, defaults[12]);
}

void kxSetShadowMapStage(Sint32 stage, const KXDrawContext *, Sint32 slot)
{
    if (slot >= 0 && slot < 2) BindSlot(stage, State().shadows[slot]);
}

void kxSetUserTextureStage(Sint32 stage, const KXDrawContext *, Sint32 slot)
{
    if (slot >= 0 && slot < 6) BindSlot(stage, State().users[slot]);
}

// Fills stages without gaps: enabled maps, then shadow maps, then user textures. With a limit of
// 8, two enabled maps, one shadow map and one user texture take stages 0 to 3, stages 4 to 7 are
// unbound and 4 is returned.
Sint32 kxSetMaterialTextures(const KXDrawContext *context, const KXS_MATERIAL_STDSHADER_TEXMAP_DESC *maps,
                             Sint32 count)
{
    const Uint32 enabled = kxGetTexMapEnableMask(context->drawFlags, context->drawFlags2);
    const Sint32 limit = Limit();
    Sint32 stage = 0;
    if (stage >= limit) return limit;
    for (Sint32 i = 0; maps && i < count; ++i) {
        if (!(maps[i].mapType & enabled)) continue;
        kxSetTextureStage(stage++, context, &maps[i]);
        // At the limit no later stage is left to unbind, so the count is returned at once and
        // further textures are dropped.
        if (stage >= limit) return limit;
    }
    const Uint32 shadow = context->drawFlags & 0x60000000u;
    // The two shadow bits set together select no shadow map.
    const Sint32 shadows = shadow == 0x20000000u ? 1 : shadow == 0x40000000u ? 2 : 0;
    for (Sint32 k = 0; k < shadows; ++k) {
        kxSetShadowMapStage(stage++, context, k);
        if (stage >= limit) return limit;
    }
    for (Sint32 k = 0; k < 6; ++k) {
        // User slot k is enabled by bit 26 + k, so slot 5 uses 0x80000000.
        if (!(context->drawFlags2 & (0x4000000u << k))) continue;
        kxSetUserTextureStage(stage++, context, k);
        if (stage >= limit) return limit;
    }
    // Without this, textures of an earlier draw with more stages would stay bound.
    Unbind(stage, limit);
    return stage;
}

Sint32 kxApplyMeshsetMaterial(KXDrawContext *context)
{
    MaterialState &s = State();
    // Reset on each call, since an earlier meshset may have left wireframe on.
    kxSetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    const Uint32 f = context->drawFlags;
    if (f & 0x7300) {
        kxClearTextureStages();
        kxSetDefaultDrawStates();
        if (f & 0x300) return 1;
        SetCull(context);
        if ((f & 0x7000) == 0x1000) kxSetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
        return 1;
    }
    // A previous index of -1 drops the remembered blocks and the shader key, so that nothing is
    // skipped as already applied.
    if (context->previousMaterial == -1) {
        s.flags = -1;
        s.color = nullptr;
        s.logic = nullptr;
        kxForgetStdShaderKey();
    } else if (context->material == context->previousMaterial) {
        return 1;
    }
    const KXS_MATERIAL_STDSHADER_DESC *m = StdMaterial(context);
    if (!m) return 1;
    if (s.flags != static_cast<int64_t>(m->flag)) kxApplyMaterialFlags(context, m->flag);
    // Blocks are recognised by address, and a null one leaves the preceding block in force. Side 2
    // gives both faces the same colours.
    if (m->pColor && m->pColor != s.color) kxSetMaterialColor(2, context, m->pColor);
    if (m->pLogic && m->pLogic != s.logic) kxApplyMaterialLogic(context, m->pLogic);
    if (f & 0x800) {
        kxClearTextureStages();
        s.stages = 0;
    } else {
        s.stages = kxSetMaterialTextures(context, m->pTexDesc, m->pTexDesc ? m->nTex : 0);
    }
    return 1;
}

}  // extern "C"
