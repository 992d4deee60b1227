// Material order, merging of equal materials, and the material motion counts
// and constant channels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "materials/zqc_material.h"
#include "motion/zqc_motion.h"

namespace {

// Orders materials field by field, merges neighbours that compare equal, and keeps the references
// to them correct. The comparison helpers return -1, 0 or 1 and feed zqcCompareMaterials, which
// serves both as the sort order and as the test for merging. zqcSortMaterials notes where each old
// index went in a map, and zqcRemapMaterialIndices carries that map to polygons, the name list and
// motion owners. The motion part drops channels that only repeat the material's own value; as this
// can free a motion that firstMotion points at, zqcCountMaterialMotions has to run after it.
int Sign(float a, float b) {
    const float d = a - b;
    return d < 0.0f ? -1 : (d > 0.0f ? 1 : 0);
}
// Compares instead of subtracting, so large values cannot overflow or wrap: for the unsigned pair
// 1 and 0x80000000 the result is -1.
template <class T>
int Order(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Leaves the surrounding function at the first difference, so the order of the uses is the order
// of importance. The do/while form lets it stand under an if without braces.
#define ZQC_CMP(expr)          \
    do {                       \
        if (const int c = (expr)) return c; \
    } while (0)

// Two textures are equal when the fields in use agree; their motions are not looked at. The flags
// decide which fields are in use: two textures with 0x100 are equal even if their UV sets differ.
int CompareTextures(const KXC_TEXTURE& a, const KXC_TEXTURE& b) {
    ZQC_CMP(Order(a.pictureIndex, b.pictureIndex));
    const bool aMapped = !(a.flags & 0x100), bMapped = !(b.flags & 0x100);
    if (aMapped != bMapped) return aMapped ? -1 : 1;
    if (aMapped) ZQC_CMP(Order(a.uvSetId, b.uvSetId));
    ZQC_CMP(Order(a.flags, b.flags));
    ZQC_CMP(Order(a.mapKind, b.mapKind));
    ZQC_CMP(Order(a.wrapU, b.wrapU));
    ZQC_CMP(Order(a.wrapV, b.wrapV));
    ZQC_CMP(Sign(a.borderColor.a, b.borderColor.a));
    ZQC_CMP(Sign(a.borderColor.r, b.borderColor.r));
    ZQC_CMP(Sign(a.borderColor.g, b.borderColor.g));
    ZQC_CMP(Sign(a.borderColor.b, b.borderColor.b));
    ZQC_CMP(Order(a.filterMode, b.filterMode));
    // filterMode has compared equal by now, so testing one side is enough. With mode 0 the filters
    // are left out and cannot keep two materials apart. The mipmapBias test below works the same
    // way.
    if (a.filterMode != 0) {
        ZQC_CMP(Order(a.magFilter, b.magFilter));
        ZQC_CMP(Order(a.minFilter, b.minFilter));
        ZQC_CMP(Sign(a.anisotropy, b.anisotropy));
    }
    ZQC_CMP(Order(a.mipmapBias, b.mipmapBias));
    if (a.mipmapBias) {
        ZQC_CMP(Order(a.mipmapBaseLevel, b.mipmapBaseLevel));
        ZQC_CMP(Sign(a.lodBias, b.lodBias));
        ZQC_CMP(Order(a.mipmapMaxLevel, b.mipmapMaxLevel));
        ZQC_CMP(Sign(a.minLod, b.minLod));
        ZQC_CMP(Sign(a.maxLod, b.maxLod));
    }
    const float fa[9] = {a.offsetU, a.offsetV, a.scaleU, a.scaleV, a.factors[0], a.factors[1], a.factors[2], a.factors[3], a.factors[4]};
    const float fb[9] = {b.offsetU, b.offsetV, b.scaleU, b.scaleV, b.factors[0], b.factors[1], b.factors[2], b.factors[3], b.factors[4]};
    for (int i = 0; i < 9; ++i) ZQC_CMP(Sign(fa[i], fb[i]));
    return 0;
}

// Field by field: the padding of the record says nothing about the material.
int CompareBlend(const KXC_BLENDSTATE& a, const KXC_BLENDSTATE& b) {
    ZQC_CMP(Order(a.enable, b.enable));
    ZQC_CMP(Order(a.srcRgb, b.srcRgb));
    ZQC_CMP(Order(a.dstRgb, b.dstRgb));
    ZQC_CMP(Order(a.srcAlpha, b.srcAlpha));
    ZQC_CMP(Order(a.dstAlpha, b.dstAlpha));
    ZQC_CMP(Order(a.constColor, b.constColor));
    ZQC_CMP(Order(a.equation, b.equation));
    ZQC_CMP(Order(a.logicOp, b.logicOp));
    ZQC_CMP(Order(a.alphaFunc, b.alphaFunc));
    ZQC_CMP(Order(a.depthFunc, b.depthFunc));
    ZQC_CMP(Order(static_cast<uint32_t>(a.alphaRef), static_cast<uint32_t>(b.alphaRef)));
    return 0;
}

// The codes 14, 224, 7168 and 0x18000 are the sums of the single channels joined in one motion,
// and only for them does component matter: 0x18000 with component 1 gives offsetV. Material
// channels return before the texture index is checked, so they may come with an invalid one.
float ChannelValue(const KXC_MATERIAL& m, uint32_t channel, int component, int32_t texture) {
    switch (channel) {
        case 2: return m.diffuse.r;
        case 4: return m.diffuse.g;
        case 8: return m.diffuse.b;
        case 14: return component == 0 ? m.diffuse.r : component == 1 ? m.diffuse.g : m.diffuse.b;
        case 16: return m.diffuse.a;
        case 32: return m.specular.r;
        case 64: return m.specular.g;
        case 128: return m.specular.b;
        case 224: return component == 0 ? m.specular.r : component == 1 ? m.specular.g : m.specular.b;
        case 256: return m.specularLevel;
        case 512: return m.specularGlossiness;
        case 1024: return m.ambient.r;
        case 2048: return m.ambient.g;
        case 4096: return m.ambient.b;
        case 7168: return component == 0 ? m.ambient.r : component == 1 ? m.ambient.g : m.ambient.b;
        default: break;
    }
    if (texture < 0 || texture >= m.textures.count) return 0.0f;
    const KXC_TEXTURE& t = m.textures[texture];
    switch (channel) {
        case 0x4000: return t.factors[4];
        case 0x8000: return t.offsetU;
        case 0x10000: return t.offsetV;
        case 0x18000: return component == 0 ? t.offsetU : t.offsetV;
        default: return 0.0f;
    }
}

// Negative when the channel is never dropped.
float ChannelEpsilon(uint32_t channel, const KXRConvertOptions* o, bool* known) {
    *known = true;
    // Channel 0x2000 has no case here, so motions that switch pictures are reported as unknown and
    // kept. The caller tests for strictly less, so an epsilon of 0 keeps a channel too.
    switch (channel) {
        case 2: case 4: case 8: case 14: return o->materialMotDiffuseEpsilon;
        case 16: return o->materialMotAlphaEpsilon;
        case 32: case 64: case 128: case 224: return o->materialMotSpecularEpsilon;
        case 256: return o->materialMotSpecLevelEpsilon;
        case 512: return o->materialMotSpecGlossEpsilon;
        case 1024: case 2048: case 4096: case 7168: return o->materialMotAmbientEpsilon;
        case 0x4000: return o->materialMotTexBlendEpsilon;
        case 0x8000: case 0x10000: case 0x18000: return o->materialMotOffsetUvEpsilon;
        default: *known = false; return 0.0f;
    }
}

}  // namespace

// Returns 0 only if the materials may share one entry. Names are not compared, so differently
// named materials can merge. sortKey comes first and outweighs the other properties, textures come
// before colours, and the motion and node rules at the end separate materials that otherwise look
// alike.
int zqcCompareMaterials(const KXC_MATERIAL* a, const KXC_MATERIAL* b, const KXC_OBJECT* object) {
    ZQC_CMP(Order(a->sortKey, b->sortKey));
    ZQC_CMP(Order(a->userData, b->userData));
    ZQC_CMP(Order(a->customShaderIndex, b->customShaderIndex));
    // The shared positions are compared first and the counts after that, so a material whose
    // textures are the beginning of another's list is placed before it.
    const int32_t shorter = std::min(a->textures.count, b->textures.count);
    for (int32_t i = 0; i < shorter; ++i) ZQC_CMP(CompareTextures(a->textures[i], b->textures[i]));
    ZQC_CMP(Order(a->textures.count, b->textures.count));
    const float va[16] = {a->diffuse.a, a->diffuse.r, a->diffuse.g, a->diffuse.b, a->ambient.a, a->ambient.r,
                          a->ambient.g, a->ambient.b, a->specular.a, a->specular.r, a->specular.g, a->specular.b,
                          a->specularLevel, a->specularGlossiness, a->emission.a, a->emission.r};
    const float vb[16] = {b->diffuse.a, b->diffuse.r, b->diffuse.g, b->diffuse.b, b->ambient.a, b->ambient.r,
                          b->ambient.g, b->ambient.b, b->specular.a, b->specular.r, b->specular.g, b->specular.b,
                          b->specularLevel, b->specularGlossiness, b->emission.a, b->emission.r};
    for (int i = 0; i < 16; ++i) ZQC_CMP(Sign(va[i], vb[i]));
    ZQC_CMP(Sign(a->emission.g, b->emission.g));
    ZQC_CMP(Sign(a->emission.b, b->emission.b));
    ZQC_CMP(Order(a->flags, b->flags));
    ZQC_CMP(Order(a->vertexNeeds, b->vertexNeeds));
    ZQC_CMP(Order(a->renderFlags, b->renderFlags));
    ZQC_CMP(CompareBlend(a->blend, b->blend));
    ZQC_CMP(Order(a->userProfile, b->userProfile));
    ZQC_CMP(Order(a->uvNumberFormat, b->uvNumberFormat));
    ZQC_CMP(Order(a->motionCount, b->motionCount));
    // Animated materials are equal only if they start at the same motion. std::less gives a
    // consistent order for pointers to separate objects, which a plain < does not promise.
    if (a->motionCount > 0 && a->firstMotion != b->firstMotion)
        return std::less<const KXC_MOTION*>()(a->firstMotion, b->firstMotion) ? -1 : 1;
    // Materials first used in different subtrees must stay apart. With first nodes 2 and 5, a node
    // 3, 4 or 5 whose parent is 0 starts a new subtree between them, so they differ. An unused
    // material has first node -1, and its scan begins at node 0.
    if (object && (object->flags & ZQC_OBJECT_SEPARATE_NODES) && a->firstNode != b->firstNode) {
        const int32_t low = std::min(a->firstNode, b->firstNode), high = std::max(a->firstNode, b->firstNode);
        for (int32_t n = std::max(low + 1, 0); n <= high && n < object->nodes.count; ++n)
            if (object->nodes[n].parent == 0) return a->firstNode < b->firstNode ? -1 : 1;
    }
    return 0;
}

// The map needs an entry for each old material and is read with the current materials.count.
// Indices outside that range, such as a negative one for no material, are left as they are.
// Motions keep their place in the list; only their owner changes.
void zqcRemapMaterialIndices(const int32_t* map, KXC_OBJECT* object) {
    const int32_t count = object->materials.count;
    auto remap = [&](int32_t& index) {
        if (index >= 0 && index < count) index = map[index];
    };
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        KXC_MESHMODEL& model = object->meshModels[m];
        for (int32_t p = 0; p < model.polygons.count; ++p) remap(model.polygons[p].materialIndex);
    }
    for (int32_t i = 0; i < object->materialNames.count; ++i) remap(object->materialNames[i].index);
    for (KXC_MOTION* m = object->materialMotions.head; m; m = m->next) remap(m->owner);
}

int zqcSortMaterials(KXC_OBJECT* object, const KXRConvertOptions* options) {
    KXC_ARRAY<KXC_MATERIAL>& materials = object->materials;
    const int32_t count = materials.count;
    if (count <= 0) return 0;
    auto* map = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * static_cast<size_t>(count)));
    auto* sorted = static_cast<KXC_MATERIAL*>(ZQC_MALLOC(sizeof(KXC_MATERIAL) * static_cast<size_t>(count)));
    if (!map || !sorted) {
        zqcFree(map);
        zqcFree(sorted);
        kxcError(201, "Memory allocation error [Material Sort Index Table]");
        return 201;
    }
    // oldIndex lets the map be filled after the sort has moved the records. firstNode starts at -1
    // and must be filled in before the sort, because the comparison reads it.
    for (int32_t i = 0; i < count; ++i) {
        materials[i].oldIndex = i;
        materials[i].firstNode = -1;
    }
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        const KXC_MESHMODEL& model = object->meshModels[m];
        for (int32_t p = 0; p < model.polygons.count; ++p) {
            const int32_t mi = model.polygons[p].materialIndex;
            // The first mesh model that uses the material sets the node; later uses do not change
            // it.
            if (mi >= 0 && mi < count && materials[mi].firstNode == -1) materials[mi].firstNode = model.nodeIndex;
        }
    }
    // The sort runs on a copy, so the merge loop can write to the front of materials without
    // overwriting a record it still has to read.
    std::copy(materials.items, materials.items + count, sorted);
    // Stable sort keeps to the array even if the order is not strict everywhere.
    std::stable_sort(sorted, sorted + count, [&](const KXC_MATERIAL& a, const KXC_MATERIAL& b) {
        return zqcCompareMaterials(&a, &b, object) < 0;
    });
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        KXC_MATERIAL& m = sorted[i];
        if (options->mergeMaterialByProperty && kept > 0) {
            KXC_MATERIAL& last = materials[kept - 1];
            // Comparing with the last kept material is enough, since sorting brings equal ones
            // together. If the sorted old indices are 2, 0, 1 and the first two are equal, the map
            // sends 2 and 0 to 0 and 1 to 1, and two materials remain. Animated materials are not
            // merged, even when they compare equal.
            if (m.motionCount == 0 && last.motionCount == 0 && zqcCompareMaterials(&last, &m, object) == 0) {
                map[m.oldIndex] = kept - 1;
                zqcFreeArray(&m.textures);
                continue;
            }
        }
        map[m.oldIndex] = kept;
        materials[kept++] = m;
    }
    zqcFree(sorted);
    // The map covers the old indices, so the array shrinks only afterwards.
    zqcRemapMaterialIndices(map, object);
    materials.count = kept;
    zqcFree(map);
    return 0;
}

// Rebuilds both fields from the list alone, so it can be called again after any change to the
// list. firstMotion is the first match in list order; motions with an invalid owner are skipped.
int zqcCountMaterialMotions(KXC_OBJECT* object) {
    for (int32_t i = 0; i < object->materials.count; ++i) {
        object->materials[i].motionCount = 0;
        object->materials[i].firstMotion = nullptr;
    }
    for (KXC_MOTION* m = object->materialMotions.head; m; m = m->next) {
        if (m->owner < 0 || m->owner >= object->materials.count) continue;
        KXC_MATERIAL& owner = object->materials[m->owner];
        if (owner.motionCount++ == 0) owner.firstMotion = m;
    }
    return 0;
}

// A motion goes when its keys all stay within epsilon of the material's current value. With
// diffuse.r at 0.5 and an epsilon of 0.01, keys 0.5 and 0.505 are dropped, but a key of 0.52 keeps
// the motion. Changing the material's colours beforehand therefore changes the result.
int zqcRemoveConstantMaterialChannels(KXC_ARRAY<KXC_MATERIAL>* materials, KXC_MOTIONLIST* motions,
                                      const KXRConvertOptions* options) {
    for (KXC_MOTION* m = motions->head; m;) {
        // Taken now because m may be freed before the loop moves on.
        KXC_MOTION* next = m->next;
        bool known = false;
        const float epsilon = ChannelEpsilon(m->channel, options, &known);
        if (!known || m->owner < 0 || m->owner >= materials->count || !m->keys) {
            m = next;
            continue;
        }
        const KXC_MATERIAL& material = (*materials)[m->owner];
        int components;
        switch (m->keyType) {
            case 0: case 4: components = 1; break;
            case 1: components = 2; break;
            case 2: components = 3; break;
            default: components = 0; break;
        }
        // Key types without a case above have 0 components and are kept, since their values are
        // not compared.
        bool constant = components > 0;
        for (int32_t k = 0; constant && k < m->keyCount; ++k) {
            const unsigned char* key = zqcGetKey(m, k);
            for (int c = 0; c < components; ++c)
                if (!(std::fabs(zqcGetKeyValue(key, c) - ChannelValue(material, m->channel, c, m->secondOwner)) <
                      epsilon))
                    constant = false;
            // Equal key values do not make a curve flat: two keys of 0.5 with a tangent of 0.2
            // still leave 0.5 in between. Both tangent groups, starting at values 2 and 5, must
            // therefore be zero.
            if (constant && m->keyType == 4) {
                const int tangents = zqcGetKeyTangentCount(zqcGetKeyKind(m, k));
                for (int t = 0; t < tangents && t < 3; ++t)
                    if (zqcGetKeyValue(key, 2 + t) != 0.0f || zqcGetKeyValue(key, 5 + t) != 0.0f) constant = false;
            }
        }
        if (constant) {
            zqcRemoveMotion(motions, m);
            zqcFreeMotion(m);
        }
        m = next;
    }
    return 0;
}
