// GameCube material attributes: the "__Kg" tag of a material's name (or its
// "__Ks" tag with `useMatAttrPS2`) mapped onto the converter flags, the
// MAT_FLAG word, the pixel pipeline settings and the texture map types.
#include <cmath>
#include <cstdint>

#include "gc/kxc_out_gc.h"
#include "kxnametag.h"
#include "zqc.h"

namespace {

#define KX_PAIRS(table) (table), static_cast<int32_t>(sizeof(table) / sizeof((table)[0]))

constexpr uint32_t kDoubleSide = 0x1, kUnlit = 0x4, kSpecular = 0x8, kDuplicated = 0x40, kNoFog = 0x80,
                   kHide = 0x400, kCallback = 0x80000000u;
constexpr uint32_t kKindBits = 0x70000, kOpaque = 0x10000, kTranslucent = 0x20000, kPunchThrough = 0x40000,
                   kKindFromTag = 0x80000;
constexpr uint32_t kAutoZLocation = 0x1000000, kNoAlphaRef = 0x2000000;
constexpr uint32_t kUsesVertexColours = 0x8;

constexpr uint32_t kClampU = 0x1, kClampV = 0x2, kRepeatU = 0x4, kRepeatV = 0x8, kMirrorU = 0x10, kMirrorV = 0x20;
constexpr uint32_t kWrapBitsU = kClampU | kRepeatU | kMirrorU, kWrapBitsV = kClampV | kRepeatV | kMirrorV;
constexpr uint32_t kEnvironment = 0x100, kBump = 0x200, kSpecularMap = 0x400, kBumpStage = 0x1000;

constexpr int32_t kDuplicateMaterial = 1, kDuplicateAll = 2;

// The attribute numbers are the runtime's own: identity tables, so a value
// no code can give is still reported.
const KXCFlagPair kBlendModes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
const KXCFlagPair kBlendFactors[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
const KXCFlagPair kBlendLogics[] = {{0, 0}, {1, 1}, {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                    {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}};
const KXCFlagPair kCompares[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
const KXCFlagPair kAlphaOps[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
// The texture environment takes four textures with attributes.
const KXCFlagPair kMaterialTypes[] = {{0, 0x1FFFF}, {1, 0x3FFFF}, {2, 0x7FFFF}, {3, 0xFFFFF}, {4, 0x1FFFFF}};
// Blend codes Bm ... Bsb to stages; 8 (bump) is never a code of its own.
const KXCFlagPair kStages[] = {
    {0, KXC_GC_STAGE_MODULATE},     {1, KXC_GC_STAGE_DECAL},        {2, KXC_GC_STAGE_REPLACE},
    {3, KXC_GC_STAGE_BLEND},        {4, KXC_GC_STAGE_PASSCLR},      {5, KXC_GC_STAGE_ALPHA_TEXTURE},
    {6, KXC_GC_STAGE_DECAL2},       {7, KXC_GC_STAGE_SPECULARMAP},  {8, KXC_GC_STAGE_SPECULARMAP2},
    {9, KXC_GC_STAGE_ADD},          {10, KXC_GC_STAGE_SUBTRACT}};
const KXCFlagPair kWrapU[] = {{kClampU, KXC_GC_TEXMAP_CLAMP_U},
                              {kRepeatU, KXC_GC_TEXMAP_REPEAT_U},
                              {kMirrorU, KXC_GC_TEXMAP_MIRROR_U}};
const KXCFlagPair kWrapV[] = {{kClampV, KXC_GC_TEXMAP_CLAMP_V},
                              {kRepeatV, KXC_GC_TEXMAP_REPEAT_V},
                              {kMirrorV, KXC_GC_TEXMAP_MIRROR_V}};
// UV codes Uvn, Uvh, Uvf; and `vtxUvFormat` FLOAT, FIXED16_8, FIXED16_10.
const int32_t kUvCodeFormats[4] = {0, KXC_GC_UV_S16_8, KXC_GC_UV_S16_10, KXC_GC_UV_F32};
const int32_t kUvOptionFormats[3] = {KXC_GC_UV_F32, KXC_GC_UV_S16_8, KXC_GC_UV_S16_10};

// Offsets closer to 0 than one texel of the largest texture are none.
constexpr float kNoOffset = 1.0f / 2048.0f;

uint32_t Converted(int32_t value, const KXCFlagPair* table, int32_t count) {
    return static_cast<uint32_t>(kxcConvertFlag(value, table, count));
}

// A code replaces the direction's wrap bits; a direction left without one repeats.
uint32_t Wrap(uint32_t flags, int32_t code, uint32_t clamp, uint32_t repeat, uint32_t mirror) {
    const uint32_t bits = clamp | repeat | mirror;
    if (code == 1) flags = (flags & ~bits) | clamp;
    else if (code == 2) flags = (flags & ~bits) | repeat;
    else if (code == 3) flags = (flags & ~bits) | mirror;
    if (!(flags & bits)) flags |= repeat;
    return flags;
}

void MapTexture(const KXGcMaterialNameAttrTexture& a, KXC_TEXTURE* t, KXC_ARRAY<KXC_PICTURE>* pictures) {
    if (a.paletteBankSet && t->pictureIndex >= 0 && t->pictureIndex < pictures->count) {
        KXC_PICTURE& p = (*pictures)[t->pictureIndex];
        p.flags |= 0x1;
        p.paletteBank = a.paletteBank;
    }
    if (a.envMap) t->flags |= kEnvironment;
    t->flags = Wrap(t->flags, a.wrapU, kClampU, kRepeatU, kMirrorU);
    t->flags = Wrap(t->flags, a.wrapV, kClampV, kRepeatV, kMirrorV);

    uint32_t type;
    if (t->flags & kBumpStage) type = KXC_GC_STAGE_BUMP;
    else if (t->flags & kSpecularMap) type = KXC_GC_STAGE_SPECULARMAP;
    else type = Converted(a.blend, KX_PAIRS(kStages));
    if (a.lodBias) type |= KXC_GC_TEXMAP_LIGHT;
    if (t->flags & kBump) type |= KXC_GC_TEXMAP_BUMP;
    if (t->flags & kEnvironment) type |= KXC_GC_TEXMAP_ENVIRONMENT;
    // Scene wrap bits may name two modes at once: the lookup reports that.
    type |= Converted(static_cast<int32_t>(t->flags & kWrapBitsU), KX_PAIRS(kWrapU));
    type |= Converted(static_cast<int32_t>(t->flags & kWrapBitsV), KX_PAIRS(kWrapV));
    if (std::fabs(t->offsetU) < kNoOffset && std::fabs(t->offsetV) < kNoOffset) type |= KXC_GC_TEXMAP_NO_UV_TRANSFORM;
    t->gcMapType = type;
}

}  // namespace

int kxcMapGcMaterialAttr(KXC_MATERIAL* m, KXC_ARRAY<KXC_PICTURE>* pictures, const KXRConvertOptions* options) {
    KXGcMaterialNameAttr attr;
    if (kxDecodeGcMaterialNameAttr(&attr, m->name.c_str()) == 0 && options->useMatAttrPS2) {
        KXPs2MaterialNameAttr ps2;
        if (kxDecodePs2MaterialNameAttr(&ps2, m->name.c_str()) > 0) kxConvertMaterialNameAttrPs2ToGc(&attr, &ps2);
    }
    const KXGcMaterialNameAttrMaterial& a = attr.material;

    if (a.doubleSide) m->flags |= kDoubleSide;
    if (a.doubleSide2) m->flags |= kDuplicated;
    if (options->duplicateDblSidePoly == kDuplicateMaterial && (m->flags & kDoubleSide)) m->flags |= kDuplicated;
    if (options->duplicateDblSidePoly == kDuplicateAll) m->flags |= kDuplicated;
    if (m->flags & kDuplicated) m->flags &= ~kDoubleSide;
    if (a.ignoreLight) m->flags |= kUnlit;
    if (a.disableFogging) m->flags |= kNoFog;
    if (a.alphaFlag >= 1 && a.alphaFlag <= 3) {
        static const uint32_t kKinds[3] = {kOpaque, kTranslucent, kPunchThrough};
        m->flags = (m->flags & ~kKindBits) | kKinds[a.alphaFlag - 1] | kKindFromTag;
    }
    if (a.specularType == 1) m->flags |= kSpecular;
    else if (a.specularType == 2) m->flags &= ~kSpecular;
    if (a.callBack) m->flags |= kCallback;
    m->sortKey = a.sortKey;
    m->userData = static_cast<uint32_t>(a.userData);

    uint32_t matFlag = (m->vertexNeeds & kUsesVertexColours) ? KXC_GC_MATFLAG_VERTEX_COLOR : 0u;
    if (m->flags & kDoubleSide) matFlag |= KXC_GC_MATFLAG_DOUBLESIDE;
    if (m->flags & kUnlit) matFlag |= KXC_GC_MATFLAG_DISABLE_LIGHTING;
    if (m->flags & kHide) matFlag |= KXC_GC_MATFLAG_HIDE;
    if (m->flags & kNoFog) matFlag |= KXC_GC_MATFLAG_DISABLE_FOGGING;
    if (m->flags & kSpecular) matFlag |= KXC_GC_MATFLAG_SPECULAR_LIGHT;
    if (m->flags & kCallback) matFlag |= KXC_GC_MATFLAG_CALLBACK;
    if (a.vte) matFlag |= KXC_GC_MATFLAG_VTXCOL_TEXEMU;
    if (a.depthCompare == 0) matFlag |= KXC_GC_MATFLAG_DISABLE_ZCOMP;
    if (a.depthWrite == 0) matFlag |= KXC_GC_MATFLAG_DISABLE_ZBUF_UPDATE;
    if (a.zLocation == 1) matFlag |= KXC_GC_MATFLAG_ZCOMPLOC_AFTER_TEX;
    m->gcMatFlag = matFlag;
    if (a.zLocation == 0) m->flags |= kAutoZLocation;
    else m->flags &= ~kAutoZLocation;
    // A reference given here must survive the core's fill of missing ones.
    if (a.alphaRef0Set) {
        m->flags &= ~kNoAlphaRef;
        m->blend.alphaRef = a.alphaRef0;
    } else {
        m->flags |= kNoAlphaRef;
    }

    m->gcBlendMode = kxcConvertFlag(a.blendMode, KX_PAIRS(kBlendModes));
    m->gcSrcFactor = kxcConvertFlag(a.blendSrcFactor, KX_PAIRS(kBlendFactors));
    m->gcDstFactor = kxcConvertFlag(a.blendDstFactor, KX_PAIRS(kBlendFactors));
    m->gcBlendLogic = kxcConvertFlag(a.blendLogicOp, KX_PAIRS(kBlendLogics));
    m->gcAlphaCompare0 = kxcConvertFlag(a.alphaCompare0, KX_PAIRS(kCompares));
    m->gcAlphaCompare1 = kxcConvertFlag(a.alphaCompare1, KX_PAIRS(kCompares));
    m->gcAlphaRef1 = a.alphaRef1;
    m->gcAlphaOp = kxcConvertFlag(a.alphaOp, KX_PAIRS(kAlphaOps));
    m->gcDepthCompare = kxcConvertFlag(a.depthCompareMode, KX_PAIRS(kCompares));

    if (a.uvMode >= 1 && a.uvMode <= 3) m->uvNumberFormat = kUvCodeFormats[a.uvMode];
    else if (options->vtxUvFormat >= 0 && options->vtxUvFormat <= 2)
        m->uvNumberFormat = kUvOptionFormats[options->vtxUvFormat];
    else m->uvNumberFormat = KXC_GC_UV_S16_8;

    m->gcMatType = Converted(m->textures.count, KX_PAIRS(kMaterialTypes));
    for (int32_t i = 0; i < m->textures.count && i < KX_GC_MATERIAL_NAME_ATTR_TEXTURES; ++i)
        MapTexture(attr.texture[i], &m->textures[i], pictures);
    return 0;
}

int kxcMapMaterialsGC(KXC_OBJECT* object, const KXRConvertOptions* options) {
    for (int32_t i = 0; i < object->materials.count; ++i)
        kxcMapGcMaterialAttr(&object->materials[i], &object->pictures, options);
    return 0;
}
