// PSP material attributes: the "__Ku" tag of a material's name mapped onto
// its converter flags, its MAT_FLAG word, both render passes and its texture
// maps, in graphics engine values.
#include <cstring>
#include <iterator>

#include "psp/kxc_out_psp.h"
#include "zqc.h"

namespace {

constexpr uint32_t kDoubleSide = 0x1, kUnlit = 0x4, kSpecular = 0x8, kDuplicate = 0x40, kNoFog = 0x80;
// kKindBits is the union of the three kind bits that the transparency tag chooses from.
// kKindFromTag lies outside it, so clearing the kind does not clear that mark.
constexpr uint32_t kKindBits = 0x70000, kKindFromTag = 0x80000, kCallback = 0x80000000u;
constexpr uint32_t kEnvironment = 0x100;

// The output word numbers its bits differently from the material flags: unlit is 0x4 there and 0x2
// here. The flags therefore have to be translated one by one and cannot be copied.
constexpr uint32_t kMatFlagDoubleSide = 0x1, kMatFlagDisableLighting = 0x2, kMatFlagDisableFogging = 0x4,
                   kMatFlagCallback = 0x80000000u;
constexpr uint32_t kMapEnvironment = 0x100, kMapTexCoord0 = 0x200, kMapUvOffset = 0x10000;

constexpr int32_t kDuplicateMaterial = 1, kDuplicateAll = 2;

// The attribute numbers are the graphics engine's own: identity tables, so a
// value no code can give is still reported.
const KXCFlagPair kTestFuncs[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
const KXCFlagPair kBlendOps[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
const KXCFlagPair kBlendFactors[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5},
                                     {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}};
const KXCFlagPair kLogicOps[] = {{0, 0}, {1, 1}, {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                 {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}};
const KXCFlagPair kLodModes[] = {{0, 0}, {1, 1}, {2, 2}};
const KXCFlagPair kTexFuncs[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
const KXCFlagPair kColorComponents[] = {{0, 0}, {1, 1}};
// The tag's 0 clamp / 1 repeat against the engine's 0 repeat / 1 clamp.
const KXCFlagPair kWraps[] = {{0, 1}, {1, 0}};

// The entry count is taken from the table type, so a table can grow without a separate length to
// update.
template <size_t N>
int32_t Convert(int32_t value, const KXCFlagPair (&table)[N]) {
    return kxcConvertFlag(value, table, static_cast<int32_t>(N));
}

template <size_t N>
uint8_t Convert8(int32_t value, const KXCFlagPair (&table)[N]) {
    return static_cast<uint8_t>(Convert(value, table));
}

// The decoded tag carries floats as integer bit patterns. This restores the value, so 0x3f800000
// becomes 1.0, where a cast would give a huge number.
float FloatBits(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint16_t Wrap(int32_t attr, uint32_t flags, uint32_t clampBit) {
    // A tag value of 2 leaves the choice to the texture's own clamp flag, already in engine terms
    // with 1 for clamp. It has to be caught first, as kWraps has no entry for 2.
    if (attr == 2) return (flags & clampBit) ? 1 : 0;
    return static_cast<uint16_t>(Convert(attr, kWraps));
}

}  // namespace

void kxApplyPspPassAttr(const KXPspLayerAttr* a, KXC_PSPPASS* pass) {
    pass->enable = (a->logicOpEnable ? 0x20u : 0u) | (a->blend ? 0x10u : 0u) | (a->depthTest ? 0x8u : 0u) |
                   (a->alphaTest ? 0x2u : 0u);
    // The fixed colours and the pixel mask go through different byte swaps, so the two calls are
    // not interchangeable.
    pass->fixA = kxSwapRedBlue(static_cast<uint32_t>(a->fixA));
    pass->fixB = kxSwapRedBlue(static_cast<uint32_t>(a->fixB));
    pass->pixelMask = kxSwapBytes32(static_cast<uint32_t>(a->pixelMask));
    pass->alphaFunc = Convert8(a->alphaTestFunc, kTestFuncs);
    // The references and masks keep only their low 8 bits.
    pass->alphaRef = static_cast<uint8_t>(a->alphaRef);
    pass->alphaMask = static_cast<uint8_t>(a->alphaMask);
    pass->depthFunc = Convert8(a->depthTestFunc, kTestFuncs);
    pass->depthMask = static_cast<uint8_t>(a->depthMask);
    pass->blendOp = Convert8(a->blendOp, kBlendOps);
    pass->blendSrc = Convert8(a->blendSrcFactor, kBlendFactors);
    pass->blendDst = Convert8(a->blendDstFactor, kBlendFactors);
    pass->logicOp = Convert8(a->logicOp, kLogicOps);
    // The bit is set when the tag gave no alpha reference, which tells a missing reference from a
    // given one of the same value.
    pass->flags = a->alphaRefGiven ? 0u : 0x1u;
}

void kxApplyPspTexMapAttr(KXC_TEXTURE* t, const KXPspTexAttr* a) {
    // This assignment starts the word afresh, so it must precede the offset bit. It reads the
    // environment flag, which the caller has to set beforehand. An environment map does not also
    // get the texture coordinate bit.
    t->pspMapFlags = (t->flags & kEnvironment) ? kMapEnvironment : kMapTexCoord0;
    if (t->offsetU != 0.0f || t->offsetV != 0.0f) t->pspMapFlags |= kMapUvOffset;
    t->pspLodSlope = FloatBits(a->lodSlope);
    t->lodBias = FloatBits(a->lodBias);
    t->pspLodMode = Convert8(a->lodMode, kLodModes);
    t->pspMipmapLevel = a->mipmapLevel;
    t->pspEnvColor = kxSwapBytes32(static_cast<uint32_t>(a->envColor));
    t->pspTexFunc = Convert8(a->texFunc, kTexFuncs);
    t->wrapU = Wrap(a->wrapU, t->flags, 0x1);
    t->wrapV = Wrap(a->wrapV, t->flags, 0x2);
    t->pspLightFlags = static_cast<uint8_t>((a->colorDouble ? 0x2 : 0) | (a->separateLight ? 0x1 : 0));
    t->pspColorComponent = Convert8(a->colorComponent, kColorComponents);
}

// Runs in a fixed order: the tag and the options first settle the material flags, then the output
// word is derived from them, then the passes and textures are filled in. The result is always 0.
int kxcApplyMaterialAttrPSP(KXC_MATERIAL* m, const KXRConvertOptions* options) {
    KXPspMaterialNameAttr attr;
    kxDecodePspMaterialNameAttr(&attr, m->name.c_str());

    // Here the tag can only add a flag. Leaving the attribute out does not clear a flag the
    // material already had.
    if (attr.doubleSide) m->flags |= kDoubleSide;
    if (attr.doubleSideDup) m->flags |= kDuplicate;
    // Tests the flag after the tag may have set it, so a material made double-sided by its name is
    // duplicated as well.
    if (options->duplicateDblSidePoly == kDuplicateMaterial && (m->flags & kDoubleSide)) m->flags |= kDuplicate;
    if (options->duplicateDblSidePoly == kDuplicateAll) m->flags |= kDuplicate;
    // Duplication replaces double-sided drawing. A material with flag 0x1 under kDuplicateMaterial
    // becomes 0x41 and then 0x40, so the output word below carries no double-sided bit.
    if (m->flags & kDuplicate) m->flags &= ~kDoubleSide;
    if (attr.noLighting) m->flags |= kUnlit;
    if (attr.noFog) m->flags |= kNoFog;
    // Any other value keeps the existing kind. With 0x10000 set and a tag value of 2, the old kind
    // is cleared and the result is 0x20000 | 0x80000 = 0xA0000.
    if (attr.transparency >= 1 && attr.transparency <= 3) {
        static const uint32_t kKinds[3] = {0x10000, 0x20000, 0x40000};
        m->flags = (m->flags & ~kKindBits) | kKinds[attr.transparency - 1] | kKindFromTag;
    }
    // Three outcomes: 1 turns specular on, 2 turns it off, and anything else keeps the material's
    // own setting.
    if (attr.specular == 1) m->flags |= kSpecular;
    else if (attr.specular == 2) m->flags &= ~kSpecular;
    m->pspSpecularValue = attr.specularValue;
    m->userData = static_cast<uint32_t>(attr.userData);
    if (attr.callback) m->flags |= kCallback;

    // Must follow every change to the flags above, because later changes would not reach this
    // word.
    m->pspMatFlag = ((m->flags & kDoubleSide) ? kMatFlagDoubleSide : 0u) |
                    ((m->flags & kUnlit) ? kMatFlagDisableLighting : 0u) |
                    ((m->flags & kNoFog) ? kMatFlagDisableFogging : 0u) | ((m->flags & kCallback) ? kMatFlagCallback : 0u);

    for (int i = 0; i < KX_PSP_NAME_ATTR_PASSES; ++i) kxApplyPspPassAttr(&attr.layer[i], &m->pspPass[i]);
    // Stops at whichever ends first, the material's textures or the tag's slots. Textures past the
    // last slot are left untouched.
    for (int32_t i = 0; i < m->textures.count && i < KX_PSP_NAME_ATTR_TEXTURES; ++i) {
        KXC_TEXTURE& t = m->textures[i];
        // Set before the call below, which derives the map type from this flag.
        if (attr.texture[i].envMap) t.flags |= kEnvironment;
        kxApplyPspTexMapAttr(&t, &attr.texture[i]);
    }
    return 0;
}

int kxcMapMaterialsPSP(KXC_OBJECT* object, const KXRConvertOptions* options) {
    for (int32_t i = 0; i < object->materials.count; ++i) kxcApplyMaterialAttrPSP(&object->materials[i], options);
    return 0;
}
