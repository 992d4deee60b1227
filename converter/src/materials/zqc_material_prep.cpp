// Material preparation: name tags into render state, vertex needs,
// transparency kind, texture roles and colour overrides.
#include <cmath>
#include <cstdint>

#include "kxnametag.h"
#include "driver/zqc_target.h"
#include "materials/zqc_material.h"

namespace {

// Decodes the tags in a material's name into flags, blend state and texture settings, then derives
// from them what the vertices must carry. zqcPrepareMaterials drives this for an object;
// zqcApplyMaterialAttributes does one material and hands its textures to zqcAssignTextureKinds,
// which also marks the pictures they use. Alpha kind is a later step, because it reads the texture
// kinds settled here. Flags are the shared state: options set some before the tags are applied,
// and renderFlags is derived from the result.
constexpr uint32_t kKindBits = 0x70000;
constexpr uint32_t kOpaque = 0x10000, kTranslucent = 0x20000, kPunchThrough = 0x40000;
constexpr uint32_t kKindFromTag = 0x80000;
// Marks a texture whose kind is still open. The kinds ApplyTexture can assign end at 19, so a tag
// never produces this value.
constexpr int32_t kUndecided = 20;

// Expands to two arguments, the table and its length, and therefore works only on a real array,
// not on a pointer.
#define ZQC_FLAGS(table) (table), static_cast<int32_t>(sizeof(table) / sizeof((table)[0]))

// 6 (anisotropic) is offered by several targets; it takes the Direct3D
// anisotropic filter rather than failing the mapping.
const KXCFlagPair kMagFilter[] = {{0, 0}, {1, 1}, {6, 3}};
const KXCFlagPair kMinFilter[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {9, 6}, {10, 7},
                                  {11, 8}, {12, 9}, {13, 10}, {14, 11}, {15, 12}, {16, 13}, {17, 14}};
const int32_t kBlendFactors[15] = {0, 1, 4, 5, 6, 7, 10, 11, 8, 9, 12, 13, 14, 15, 16};
const int32_t kBlendEquations[5] = {2, 3, 0, 1, 4};
const int32_t kUvFormats[4] = {2, 0, 1, 3};

// An out-of-range value gives 0, which is also a regular result: in kBlendEquations it equals
// entry 2, and in kUvFormats entry 1.
uint16_t Mapped(const int32_t* table, int32_t count, int32_t value) {
    return static_cast<uint16_t>(value >= 0 && value < count ? table[value] : 0);
}

void ApplyBlend(const KXMaterialNameAttrMaterial& a, KXC_MATERIAL* m, const KXRConvertOptions* options) {
    if (a.twoSidedLighting) m->renderFlags |= 0x8;
    // The write bits are inverted: a set bit means that writing is off, so a material with full
    // writing has none of them.
    if (!a.depthWriting) m->renderFlags |= 0x100;
    if (!a.rWriting) m->renderFlags |= 0x200;
    if (!a.gWriting) m->renderFlags |= 0x400;
    if (!a.bWriting) m->renderFlags |= 0x800;
    if (!a.aWriting) m->renderFlags |= 0x1000;
    KXC_BLENDSTATE& b = m->blend;
    b.enable = (a.blendFlag ? 0x1u : 0u) | (a.blendFuncSeparate ? 0x2u : 0u) | (a.blendLogicFlag ? 0x4u : 0u) |
               (a.alphaTest ? 0x8u : 0u) | (a.zBufferComp ? 0x10u : 0u);
    b.srcRgb = Mapped(kBlendFactors, 15, a.blendSrcFactorRGB);
    b.dstRgb = Mapped(kBlendFactors, 15, a.blendDstFactorRGB);
    b.srcAlpha = Mapped(kBlendFactors, 15, a.blendSrcFactorA);
    b.dstAlpha = Mapped(kBlendFactors, 15, a.blendDstFactorA);
    b.equation = Mapped(kBlendEquations, 5, a.blendEquation);
    b.logicOp = static_cast<uint16_t>(0x1500 + (a.blendLogicOperation & 0xf));
    b.alphaFunc = static_cast<uint16_t>(a.alphaTestMode & 0x7);
    b.depthFunc = static_cast<uint16_t>(a.depthCompFunction & 0x7);
    b.constColor = static_cast<uint32_t>(a.blendConstColor);
    b.alphaRef = a.manualAlphaRef;
    // Without a manual setting this flag lets zqcSetMaterialAlphaModes replace alphaRef with the
    // reference value from the options.
    if (!a.manualSetting) m->flags |= 0x2000000;
    m->userProfile = static_cast<uint32_t>(a.userProfile);
    m->uvNumberFormat = Mapped(kUvFormats, 4, options->vtxUvFormat);
}

// A tag value from 0 to 4 wins over the texture's flags. Otherwise the mirror bit is tested before
// the clamp bit, so flags 0x11 give 1 for U, while V looks at 0x20 and 0x2 and gives 0.
uint16_t WrapMode(int32_t tagValue, uint32_t flags, bool v) {
    static const uint16_t kWrap[5] = {2, 0, 1, 6, 2};
    if (tagValue >= 0 && tagValue < 5) return kWrap[tagValue];
    const uint32_t mirror = v ? 0x20 : 0x10, clamp = v ? 0x2 : 0x1;
    if (flags & mirror) return 1;
    if (flags & clamp) return 2;
    return 0;
}

// Reinterprets the bits and does not convert the number: 0x3f800000 becomes 1.0.
float FloatBits(int32_t bits) {
    float f;
    static_assert(sizeof f == sizeof bits);
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
}

void ApplyTexture(const KXMaterialNameAttrTexture& a, KXC_TEXTURE* t) {
    // Tag kinds 1 to 10 go through the table and 11 to 18 move up by one, so 4 becomes 5 and 11
    // becomes 12. Any other value leaves the kind as it was, which may be kUndecided.
    if (a.textureKind >= 1 && a.textureKind <= 18) {
        static const int32_t kKinds[11] = {0, 0, 1, 2, 5, 6, 7, 8, 9, 10, 11};
        t->mapKind = a.textureKind <= 10 ? kKinds[a.textureKind] : a.textureKind + 1;
    }
    if (a.envMapDualParaboloid || t->mapKind == 7) t->flags |= 0x400100;
    float border[4];
    zqcUnpackColor(static_cast<uint32_t>(a.borderColor), border);
    t->borderColor = {border[0], border[1], border[2], border[3]};
    t->filterMode = a.filterMode;
    t->magFilter = static_cast<uint16_t>(a.magFilterMode);
    t->minFilter = static_cast<uint16_t>(a.minFilterMode);
    t->anisotropy = a.anisotropicFilter == 1 ? 2.0f : a.anisotropicFilter == 2 ? 4.0f : a.anisotropicFilter == 3 ? 8.0f : 1.0f;
    const float lodBias = FloatBits(a.lodBias);
    // Records just whether a bias is in use; the material comparison skips the level and bias
    // fields when it is 0.
    t->mipmapBias = (a.mipmapBaseLevel != 0 || lodBias != 0.0f) ? 1 : 0;
    t->mipmapBaseLevel = a.mipmapBaseLevel;
    // Keeps the bias within -16 to 15.99, so 20 becomes 15.99.
    t->lodBias = std::fmin(std::fmax(lodBias, -16.0f), 15.99f);
    // Bits 0x40000 and 0x80000 exclude each other. A tag of 1 or 2 replaces what was there, while
    // 0 picks 0x40000 only if neither bit is set yet.
    if (a.normalMapSpace == 1) t->flags = (t->flags | 0x40000) & ~0x80000u;
    else if (a.normalMapSpace == 2) t->flags = (t->flags | 0x80000) & ~0x40000u;
    else if (a.normalMapSpace == 0 && !(t->flags & 0xc0000)) t->flags |= 0x40000;
    if ((t->flags & 0x80000) && a.reverseXAxis) t->flags |= 0x100000;
    if (a.normalMapAXLY) t->flags |= 0x200000;
    t->wrapU = WrapMode(a.wrapTypeU, t->flags, false);
    t->wrapV = WrapMode(a.wrapTypeV, t->flags, true);
}

// If several textures share a picture, the last one marked sets its kind, but the two flag bits
// only accumulate. An index outside the array is ignored, so textures without a picture can be
// passed in.
void MarkPicture(KXC_ARRAY<KXC_PICTURE>* pictures, int32_t index, const KXC_TEXTURE& t) {
    if (index < 0 || index >= pictures->count) return;
    KXC_PICTURE& p = (*pictures)[index];
    p.mapKind = t.mapKind;
    if (t.mapKind == 0) {
        if (t.flags & 0x80000) p.flags |= 0x1000000;
        if (t.flags & 0x200000) p.flags |= 0x2000000;
    }
}

}  // namespace

// The highest byte comes first: 0xff800000 gives 1.0, about 0.502, 0 and 0.
void zqcUnpackColor(uint32_t packed, float out[4]) {
    out[0] = static_cast<float>((packed >> 24) & 0xff) / 255.0f;
    out[1] = static_cast<float>((packed >> 16) & 0xff) / 255.0f;
    out[2] = static_cast<float>((packed >> 8) & 0xff) / 255.0f;
    out[3] = static_cast<float>(packed & 0xff) / 255.0f;
}

// Goes through the textures in order, and a choice looks only at kinds already settled before it.
// Five undecided textures without kind flags become 1, 2, 3, 4 and kUndecided: the first takes 1,
// the next start from 2 and move to the first free slot.
void zqcAssignTextureKinds(KXC_TEXTURE* textures, int32_t count, KXC_ARRAY<KXC_PICTURE>* pictures,
                           const KXC_MOTION* firstMotion, int32_t motionCount) {
    for (int32_t i = 0; i < count; ++i) {
        KXC_TEXTURE& t = textures[i];
        auto earlier = [&](int32_t kind) {
            for (int32_t k = 0; k < i; ++k)
                if (textures[k].mapKind == kind) return true;
            return false;
        };
        if (t.mapKind == kUndecided) {
            if (t.flags & 0x1000) t.mapKind = 0;
            else if (t.flags & 0x2000) t.mapKind = 1;
            else if (t.flags & 0x4000) t.mapKind = 2;
            else if (t.flags & 0x400) t.mapKind = 5;
            else if (t.flags & 0x8000) t.mapKind = 9;
            else if (t.flags & 0x10000) t.mapKind = 10;
            else if (t.flags & 0x20000) t.mapKind = 11;
            else t.mapKind = earlier(1) ? 2 : 1;
        }
        // Kinds 2 to 4 are handed out by order and not by the value asked for, so a lone texture
        // of kind 3 becomes 2.
        if (t.mapKind >= 2 && t.mapKind <= 4) {
            if (!earlier(2)) t.mapKind = 2;
            else if (!earlier(3)) t.mapKind = 3;
            else if (!earlier(4)) t.mapKind = 4;
            else t.mapKind = kUndecided;
        }
        MarkPicture(pictures, t.pictureIndex, t);
        // Keys on channel 0x2000 can switch to other pictures, and these need the same marks as
        // the texture's own picture. The motions are matched by texture index, so secondOwner must
        // still fit the current texture order.
        const KXC_MOTION* m = firstMotion;
        for (int32_t n = 0; m && n < motionCount; ++n, m = m->next) {
            if (m->channel != 0x2000 || m->secondOwner != i || !m->keys) continue;
            const size_t stride = zqcKeySize(m->keyType);
            // The value is a float at byte 4 of the key, so a smaller key cannot hold it.
            if (stride < 8) continue;
            for (int32_t k = 0; k < m->keyCount; ++k) {
                // The key value holds the picture index as a float.
                float value;
                __builtin_memcpy(&value, static_cast<const unsigned char*>(m->keys) + stride * k + 4, sizeof value);
                // The range is checked on the float before the cast, which also turns away NaN. A
                // value of 3.7 marks picture 3.
                if (value >= 0.0f && value < static_cast<float>(pictures->count))
                    MarkPicture(pictures, static_cast<int32_t>(value), t);
            }
        }
    }
}

// Needs the name with its tags still on it. Tags are applied over the flags already set, so they
// have the last word over what zqcPrepareMaterials took from the options.
int zqcApplyMaterialAttributes(KXC_MATERIAL* m, KXC_ARRAY<KXC_PICTURE>* pictures, const KXRConvertOptions* options) {
    KXMaterialNameAttr attr;
    kxDecodeMaterialNameAttr(&attr, m->name.c_str());
    const KXMaterialNameAttrMaterial& a = attr.material;
    if (a.doubleSide) m->flags |= 0x1;
    if (a.doubleSide2) m->flags |= 0x40;
    if (options->duplicateDblSidePoly == 1 && (m->flags & 0x1)) m->flags |= 0x40;
    if (options->duplicateDblSidePoly == 2) m->flags |= 0x40;
    // 0x1 and 0x40 do not stay set together; 0x40 wins. With duplicateDblSidePoly at 1, a material
    // with 0x1 ends up with 0x40 alone and so gets no 0x1 in renderFlags.
    if (m->flags & 0x40) m->flags &= ~0x1u;
    if (a.ignoreLight) m->flags |= 0x4;
    if (a.disableFogging) m->flags |= 0x80;
    if (a.alphaFlag >= 1 && a.alphaFlag <= 3) {
        static const uint32_t kKinds[3] = {kOpaque, kTranslucent, kPunchThrough};
        // kKindFromTag makes zqcSetMaterialTransparency leave this kind alone in modes 1 to 4.
        m->flags = (m->flags & ~kKindBits) | kKinds[a.alphaFlag - 1] | kKindFromTag;
    }
    if (a.specularType == 1) m->flags |= 0x8;
    else if (a.specularType == 2) m->flags &= ~0x8u;
    m->sortKey = a.sortKey;
    if (a.callBack) m->flags |= 0x80000000u;
    m->userData = static_cast<uint32_t>(a.userData);
    // This assignment overwrites renderFlags, so it must come after the last change to the source
    // flags and before ApplyBlend adds its own bits.
    m->renderFlags = ((m->flags & 0x1) ? 0x1u : 0u) | ((m->flags & 0x4) ? 0x2u : 0u) | ((m->flags & 0x80) ? 0x4u : 0u) |
                     (m->flags & 0x80000000u);
    ApplyBlend(a, m, options);
    for (int32_t i = 0; i < m->textures.count && i < KX_MATERIAL_NAME_ATTR_TEXTURES; ++i) {
        if (attr.texture[i].envMap) m->textures[i].flags |= 0x100;
        ApplyTexture(attr.texture[i], &m->textures[i]);
    }
    zqcAssignTextureKinds(m->textures.items, m->textures.count, pictures, m->firstMotion, m->motionCount);
    return 0;
}

// The options set the starting flags, the tags then change them, and only afterwards are the
// vertex needs worked out. Moving the tag step would let needs and flags disagree. An error code
// from the target's mapping ends the preparation before the specular colours are cleared.
int zqcPrepareMaterials(KXC_OBJECT* object, const KXRConvertOptions* options) {
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    const int32_t maxTextures = back && back->maxTextures > 0 ? back->maxTextures : 8;
    for (int32_t i = 0; i < object->pictures.count; ++i) {
        KXC_PICTURE& p = object->pictures[i];
        p.magFilter = static_cast<int16_t>(kxcConvertFlag(options->texFilterModeMag, ZQC_FLAGS(kMagFilter)));
        p.minFilter = static_cast<int16_t>(kxcConvertFlag(options->texFilterModeMin, ZQC_FLAGS(kMinFilter)));
    }
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        if (m.textures.count > maxTextures) m.textures.count = maxTextures;
        // Comes before the tags, so a name tag with specularType 1 can still turn specular back
        // on.
        if (!options->useSpecular) m.flags &= ~0x8u;
        if (object->flags & ZQC_OBJECT_FOG_OFF) m.flags |= 0x80;
        m.vertexNeeds = 0;
        if (options->outputVtxColor == 1) {
            if (m.flags & 0x10) m.vertexNeeds |= 0x8;
            if (m.flags & 0x20) m.vertexNeeds |= 0x10;
        } else if (options->outputVtxColor == 2) {
            m.vertexNeeds |= 0x18;
        }
        // Must be set before zqcApplyMaterialAttributes, which copies 0x4 into renderFlags.
        if ((m.vertexNeeds & 0x18) && !options->vtxColLighting) m.flags |= 0x4;
        zqcApplyMaterialAttributes(&m, &object->pictures, options);
        for (int32_t t = 0; t < m.textures.count; ++t) {
            const KXC_TEXTURE& tex = m.textures[t];
            // Only the first texture of kind 0 counts; the loop ends there even if it adds no
            // need.
            if (tex.mapKind != 0) continue;
            if (tex.flags & 0x40000) m.vertexNeeds |= 0x7;
            else if (tex.flags & 0x80000) m.vertexNeeds |= (tex.flags & 0x100000) ? 0x60 : 0x20;
            break;
        }
        bool envMapped = false;
        for (int32_t t = 0; t < m.textures.count; ++t)
            if (m.textures[t].flags & 0x100) envMapped = true;
        if (!(m.flags & 0x4) || envMapped) m.vertexNeeds |= 0x1;
        // Need 0x20 replaces the bits in 0x7, but the option below can bring them back. A lit
        // material with 0x80000 on its kind 0 texture goes from 0x21 to 0x20, and with
        // outputVtxNormal at 2 to 0x27.
        if (m.vertexNeeds & 0x20) m.vertexNeeds &= ~0x7u;
        if (options->outputVtxNormal == 0) m.vertexNeeds &= ~0x7u;
        else if (options->outputVtxNormal == 2) m.vertexNeeds |= 0x7;
        for (int32_t t = 0; t < m.textures.count; ++t) {
            KXC_TEXTURE& tex = m.textures[t];
            if (tex.pictureIndex >= 0 && tex.pictureIndex < object->pictures.count) {
                tex.pictureWidth = object->pictures[tex.pictureIndex].width;
                tex.pictureHeight = object->pictures[tex.pictureIndex].height;
            }
        }
    }
    // The target's attributes may still turn specular on or off.
    if (back && back->mapMaterials)
        if (int r = back->mapMaterials(object, options)) return r;
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        // Materials that differ only in the colour of a specular that is off no longer differ in
        // these three values, which zqcCompareMaterials looks at when merging.
        if (!(m.flags & 0x8)) m.specular.r = m.specular.g = m.specular.b = 0.0f;
    }
    return 0;
}

// Materials without textures keep their colour. Alpha is left alone, so the choice of transparency
// kind is not affected.
int zqcChangeDiffuseColor(KXC_ARRAY<KXC_MATERIAL>* materials, float value) {
    for (int32_t i = 0; i < materials->count; ++i) {
        KXC_MATERIAL& m = (*materials)[i];
        if (m.textures.count > 0) m.diffuse.r = m.diffuse.g = m.diffuse.b = value;
    }
    return 0;
}

int zqcChangeAmbientColor(KXC_ARRAY<KXC_MATERIAL>* materials, float value) {
    for (int32_t i = 0; i < materials->count; ++i) {
        KXC_MATERIAL& m = (*materials)[i];
        m.ambient.r = m.ambient.g = m.ambient.b = value;
    }
    return 0;
}

// Modes 2 to 4 force a kind on materials not marked kKindFromTag, and modes 5 to 7 on marked ones
// too. Mode 1 works the kind out for unmarked materials, and a mode outside 1 to 7 does so for
// marked ones as well.
void zqcSetMaterialTransparency(KXC_MATERIAL* m, const KXC_ARRAY<KXC_PICTURE>* pictures,
                                const KXRConvertOptions* options) {
    const int32_t mode = options->matTransparency;
    if ((m->flags & kKindFromTag) && mode >= 1 && mode <= 4) return;
    m->flags &= ~kKindBits;
    switch (mode) {
        case 2: case 5: m->flags |= kOpaque | kKindFromTag; return;
        case 3: case 6: m->flags |= kTranslucent | kKindFromTag; return;
        case 4: case 7: m->flags |= kPunchThrough | kKindFromTag; return;
        default: break;
    }
    uint32_t kind = kOpaque;
    // A diffuse alpha below 1 settles the matter, and the textures are not looked at.
    if (m->diffuse.a < 1.0f) {
        kind = kTranslucent;
    } else {
        for (int32_t t = 0; t < m->textures.count; ++t) {
            const KXC_TEXTURE& tex = m->textures[t];
            // The last texture of kind 1 or 11 decides. For kind 1, picture flag 0x200 goes before
            // 0x400, and a texture without a valid picture counts as opaque.
            if (tex.mapKind == 1) {
                uint32_t alpha = 0;
                if (tex.pictureIndex >= 0 && tex.pictureIndex < pictures->count)
                    alpha = (*pictures)[tex.pictureIndex].flags;
                kind = (alpha & 0x200) ? kTranslucent : (alpha & 0x400) ? kPunchThrough : kOpaque;
            } else if (tex.mapKind == 11) {
                kind = kTranslucent;
            }
        }
    }
    m->flags |= kind;
}

int zqcSetMaterialAlphaModes(KXC_ARRAY<KXC_MATERIAL>* materials, const KXC_ARRAY<KXC_PICTURE>* pictures,
                             const KXRConvertOptions* options) {
    for (int32_t i = 0; i < materials->count; ++i) {
        KXC_MATERIAL& m = (*materials)[i];
        zqcSetMaterialTransparency(&m, pictures, options);
        // Reads the kind bits just set by the call above, so the two steps cannot be swapped.
        if (m.flags & 0x2000000) m.blend.alphaRef = (m.flags & kPunchThrough) ? options->alphaCompRefP : options->alphaCompRefT;
    }
    return 0;
}

// Only warns and returns 0. UV sets 0 to 3 pass; textures with flag 0x100 are skipped whatever
// their set.
int zqcCheckUvIndices(KXC_ARRAY<KXC_MATERIAL>* materials) {
    for (int32_t i = 0; i < materials->count; ++i) {
        const KXC_MATERIAL& m = (*materials)[i];
        for (int32_t t = 0; t < m.textures.count; ++t) {
            const KXC_TEXTURE& tex = m.textures[t];
            if (!(tex.flags & 0x100) && tex.uvSetId > 3)
                kxcWarning("UV index must be less than %d. (%s)", 4, m.name.c_str());
        }
    }
    return 0;
}
