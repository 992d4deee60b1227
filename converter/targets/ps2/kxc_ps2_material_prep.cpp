// PlayStation 2 material preparation: vertex members, "__Ks" attributes onto
// flags, GS contexts and texture map types; after the triangles exist the
// transparency rules and the areas the mipmap level of detail needs.
#include <cmath>
#include <cstdint>

#include "kxnametag.h"
#include "ps2/kxc_out_ps2.h"

namespace {

#define KX_PAIRS(table) (table), static_cast<int32_t>(sizeof(table) / sizeof((table)[0]))

constexpr uint32_t kDoubleSide = 0x1, kUnlit = 0x4, kSpecular = 0x8, kDuplicated = 0x40, kNoFog = 0x80,
                   kHide = 0x400, kCallback = 0x80000000;
constexpr uint32_t kKindBits = 0x70000, kOpaque = 0x10000, kTranslucent = 0x20000, kPunchThrough = 0x40000,
                   kKindFromTag = 0x80000;
constexpr uint32_t kEnvironment = 0x100, kBump = 0x200, kBumpStage = 0x1000;
constexpr uint32_t kUClamp = 0x1, kVClamp = 0x2, kURepeat = 0x4, kVRepeat = 0x8;
constexpr uint32_t kNoAlphaRef = 0x1;

const KXCFlagPair kMagFilters[] = {{0, 0}, {1, 1}};
const KXCFlagPair kMinFilters[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
const KXCFlagPair kMaterialTypes[] = {{0, 0x400}, {1, 0x400}, {2, 0x800}};
const KXCFlagPair kBlendSelectors[] = {{0, 0}, {1, 1}, {2, 2}};
const KXCFlagPair kAlphaTests[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
const KXCFlagPair kAlphaFails[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
const KXCFlagPair kDestAlphaModes[] = {{0, 0}, {1, 1}};
const KXCFlagPair kDepthTests[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
const KXCFlagPair kWrapU[] = {{kUClamp, KXC_PS2_WRAP_CLAMP}, {kURepeat, KXC_PS2_WRAP_REPEAT}};
const KXCFlagPair kWrapV[] = {{kVClamp, KXC_PS2_WRAP_CLAMP << 2}, {kVRepeat, KXC_PS2_WRAP_REPEAT << 2}};
// Texture function codes 1-4 to map type bits.
const uint32_t kTexFunctions[5] = {0, KXC_PS2_TEXMAP_MODULATE, KXC_PS2_TEXMAP_DECAL, KXC_PS2_TEXMAP_HIGHLIGHT,
                                   KXC_PS2_TEXMAP_HIGHLIGHT2};

// Offsets closer to 0 than one texel of the largest GS texture are none.
constexpr float kNoOffset = 1.0f / 2048.0f;

int32_t Flag(int32_t value) { return value != 0 ? 1 : 0; }

void MapContext(const KXPs2MaterialNameAttrTexture& a, KXC_PS2CONTEXT* c) {
    c->a = kxcConvertFlag(a.blendA, KX_PAIRS(kBlendSelectors));
    c->b = kxcConvertFlag(a.blendB, KX_PAIRS(kBlendSelectors));
    c->c = kxcConvertFlag(a.blendC, KX_PAIRS(kBlendSelectors));
    c->d = kxcConvertFlag(a.blendD, KX_PAIRS(kBlendSelectors));
    c->fix = a.blendFix;
    c->colorClamp = Flag(a.colorClampSet);
    c->cmax = a.colorMax;
    c->amax = a.alphaMax;
    c->ate = Flag(a.alphaTest);
    c->atst = kxcConvertFlag(a.alphaTestMode, KX_PAIRS(kAlphaTests));
    c->aref = a.alphaRef;
    c->afail = kxcConvertFlag(a.alphaFail, KX_PAIRS(kAlphaFails));
    c->date = Flag(a.destAlphaTest);
    c->datm = kxcConvertFlag(a.destAlphaMode, KX_PAIRS(kDestAlphaModes));
    c->zte = Flag(a.depthTest);
    c->ztst = kxcConvertFlag(a.depthTestMode, KX_PAIRS(kDepthTests));
    c->zwrite = Flag(a.depthWrite);
    c->flags = a.alphaRefSet ? 0u : kNoAlphaRef;
}

void MapTexture(const KXPs2MaterialNameAttrTexture& a, KXC_TEXTURE* t, KXC_ARRAY<KXC_PICTURE>* pictures) {
    if (a.paletteBankSet && t->pictureIndex >= 0 && t->pictureIndex < pictures->count) {
        KXC_PICTURE& p = (*pictures)[t->pictureIndex];
        p.flags |= 0x1;
        p.paletteBank = a.paletteBank;
    }
    if (a.envMap) t->flags |= kEnvironment;
    if (a.wrapU == 1 || a.wrapU == 2) t->flags = (t->flags & ~(kUClamp | kURepeat)) | (a.wrapU == 1 ? kUClamp : kURepeat);
    if (a.wrapV == 1 || a.wrapV == 2) t->flags = (t->flags & ~(kVClamp | kVRepeat)) | (a.wrapV == 1 ? kVClamp : kVRepeat);
    if (!(t->flags & (kUClamp | kURepeat))) t->flags |= kURepeat;
    if (!(t->flags & (kVClamp | kVRepeat))) t->flags |= kVRepeat;

    uint32_t type = a.texFunction >= 1 && a.texFunction <= 4 ? kTexFunctions[a.texFunction] : 0;
    type |= a.colorComponent == 1 ? KXC_PS2_TEXMAP_TCC_RGB : KXC_PS2_TEXMAP_TCC_RGBA;
    if (a.mipmapLcm == 1) type |= KXC_PS2_TEXMAP_LCM1;
    if (t->flags & kBump) type |= KXC_PS2_TEXMAP_BUMP;
    if (t->flags & kEnvironment) type |= KXC_PS2_TEXMAP_ENVIRONMENT;
    if (std::fabs(t->offsetU) < kNoOffset && std::fabs(t->offsetV) < kNoOffset) type |= KXC_PS2_TEXMAP_NO_UV_TRANSFORM;
    t->ps2MapType = type;
    t->ps2MipmapSet = a.mipmapSet;
    t->ps2LodL = a.mipmapL;
    t->ps2LodK = a.mipmapK;
    // A bit of each direction is set by now, so each lookup finds its row.
    const int32_t u = kxcConvertFlag(static_cast<int32_t>(t->flags & (kUClamp | kURepeat)), KX_PAIRS(kWrapU));
    const int32_t v = kxcConvertFlag(static_cast<int32_t>(t->flags & (kVClamp | kVRepeat)), KX_PAIRS(kWrapV));
    t->ps2WrapMode = static_cast<uint16_t>(u | v);
}

}  // namespace

int kxcApplyMaterialAttrPS2(KXC_MATERIAL* m, KXC_ARRAY<KXC_PICTURE>* pictures, const KXRConvertOptions* options) {
    KXPs2MaterialNameAttr attr;
    if (kxDecodePs2MaterialNameAttr(&attr, m->name.c_str()) == 0 && options->useMatAttrGC) {
        KXGcMaterialNameAttr gc;
        if (kxDecodeGcMaterialNameAttr(&gc, m->name.c_str()) > 0) kxConvertMaterialNameAttrGcToPs2(&attr, &gc);
    }
    const KXPs2MaterialNameAttrMaterial& a = attr.material;
    if (a.doubleSide) m->flags |= kDoubleSide;
    if (a.doubleSide2) m->flags |= kDuplicated;
    if (options->duplicateDblSidePoly == 1 && (m->flags & kDoubleSide)) m->flags |= kDuplicated;
    if (options->duplicateDblSidePoly == 2) m->flags |= kDuplicated;
    if (m->flags & kDuplicated) m->flags &= ~kDoubleSide;
    if (a.ignoreLight) m->flags |= kUnlit;
    if (a.disableFogging) m->flags |= kNoFog;
    if (a.alphaFlag >= 1 && a.alphaFlag <= 3) {
        static const uint32_t kKinds[3] = {kOpaque, kTranslucent, kPunchThrough};
        m->flags = (m->flags & ~kKindBits) | kKinds[a.alphaFlag - 1] | kKindFromTag;
    }
    if (a.specularType == 1) m->flags |= kSpecular;
    else if (a.specularType == 2) m->flags &= ~kSpecular;
    m->ps2Ta0 = a.ta0;
    m->ps2Ta1 = a.ta1;
    m->sortKey = a.sortKey;
    if (a.callBack) m->flags |= kCallback;
    m->userData = static_cast<uint32_t>(a.userData);
    m->ps2MatType = static_cast<uint32_t>(kxcConvertFlag(m->textures.count, KX_PAIRS(kMaterialTypes)));

    uint32_t matFlag = 0;
    if (m->flags & kDoubleSide) matFlag |= KXC_PS2_MATFLAG_DOUBLESIDE;
    if (m->flags & kUnlit) matFlag |= KXC_PS2_MATFLAG_DISABLE_LIGHTING;
    if (m->flags & kHide) matFlag |= KXC_PS2_MATFLAG_HIDE;
    if (m->flags & kNoFog) matFlag |= KXC_PS2_MATFLAG_DISABLE_FOGGING;
    if (m->flags & kSpecular) matFlag |= KXC_PS2_MATFLAG_SPECULAR_LIGHT;
    if (m->flags & kCallback) matFlag |= KXC_PS2_MATFLAG_CALLBACK;
    m->ps2MatFlag = matFlag;

    for (int i = 0; i < 2; ++i) MapContext(attr.texture[i], &m->ps2Context[i]);
    for (int32_t i = 0; i < m->textures.count && i < KX_PS2_MATERIAL_NAME_ATTR_TEXTURES; ++i)
        MapTexture(attr.texture[i], &m->textures[i], pictures);
    return 0;
}

int kxcPrepareMaterialsPS2(KXC_OBJECT* object, const KXRConvertOptions* options) {
    for (int32_t i = 0; i < object->pictures.count; ++i) {
        KXC_PICTURE& p = object->pictures[i];
        p.magFilter = static_cast<int16_t>(kxcConvertFlag(options->texFilterModeMag, KX_PAIRS(kMagFilters)));
        p.minFilter = static_cast<int16_t>(kxcConvertFlag(options->texFilterModeMin, KX_PAIRS(kMinFilters)));
    }
    const bool qm = options->objectFormat == KXC_PS2_OBJECT_FORMAT_QM;
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        if (m.textures.count > 2) m.textures.count = 2;
        if (!options->useSpecular) m.flags &= ~kSpecular;
        if (object->flags & ZQC_OBJECT_FOG_OFF) m.flags |= kNoFog;
        m.vertexNeeds = 0;
        if (options->outputVtxColor == 1) {
            if (m.flags & 0x10) m.vertexNeeds |= 0x8;
            if (m.flags & 0x20) m.vertexNeeds |= 0x10;
        } else if (options->outputVtxColor == 2) {
            m.vertexNeeds |= 0x18;
        }
        if (m.vertexNeeds & 0x8) {
            if (!options->vtxColLighting) m.flags |= kUnlit;
            if (qm) {
                // QM draws vertex colours in the pass an environment map needs.
                m.flags |= kUnlit;
                for (int32_t t = 0; t < m.textures.count; ++t) {
                    if (!(m.textures[t].flags & kEnvironment)) continue;
                    m.textures[t].flags &= ~kEnvironment;
                    kxcWarning("Can not use a environment mapping texture with vertex colors on QM Foundation.");
                }
            }
        }
        kxcApplyMaterialAttrPS2(&m, &object->pictures, options);
        for (int32_t t = 0; t < m.textures.count; ++t) {
            const KXC_TEXTURE& tex = m.textures[t];
            if (!(tex.flags & kBumpStage)) continue;
            if (tex.flags & 0x40000) m.vertexNeeds |= 0x7;
            else if (tex.flags & 0x80000) m.vertexNeeds |= (tex.flags & 0x100000) ? 0x60 : 0x20;
            break;
        }
        bool envMapped = false;
        for (int32_t t = 0; t < m.textures.count; ++t)
            if (m.textures[t].flags & kEnvironment) envMapped = true;
        if (!(m.flags & kUnlit) || envMapped) m.vertexNeeds |= 0x1;
        if (m.vertexNeeds & 0x20) m.vertexNeeds &= ~0x7u;
        if (options->outputVtxNormal == 0) m.vertexNeeds &= ~0x7u;
        else if (options->outputVtxNormal == 2) m.vertexNeeds |= 0x7;
        // QM lights a vertex from its normal or its colour: it needs one.
        if (qm && !(m.vertexNeeds & 0x8)) m.vertexNeeds |= 0x1;
        if (!(m.flags & kSpecular)) m.specular.r = m.specular.g = m.specular.b = 0.0f;
        for (int32_t t = 0; t < m.textures.count; ++t) {
            KXC_TEXTURE& tex = m.textures[t];
            if (tex.pictureIndex >= 0 && tex.pictureIndex < object->pictures.count) {
                tex.pictureWidth = object->pictures[tex.pictureIndex].width;
                tex.pictureHeight = object->pictures[tex.pictureIndex].height;
            }
        }
    }
    return 0;
}

namespace {

uint32_t TransparencyKind(const KXC_MATERIAL& m, const KXC_ARRAY<KXC_PICTURE>& pictures, int32_t mode) {
    switch (mode) {
        case 2: case 5: return kOpaque;
        case 3: case 6: return kTranslucent;
        case 4: case 7: return kPunchThrough;
        default: break;
    }
    if (m.diffuse.a < 1.0f) return kTranslucent;
    if (m.textures.count > 0) {
        const int32_t p = m.textures[0].pictureIndex;
        const uint32_t alpha = p >= 0 && p < pictures.count ? pictures[p].flags : 0;
        if (alpha & 0x200) return kTranslucent;
        if (alpha & 0x400) return kPunchThrough;
    }
    return kOpaque;
}

}  // namespace

int kxcFinishMaterialsPS2(KXC_OBJECT* object, const KXRConvertOptions* options) {
    const int32_t mode = options->matTransparency;
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        if (!((m.flags & kKindFromTag) && mode >= 1 && mode <= 4))
            m.flags = (m.flags & ~kKindBits) | TransparencyKind(m, object->pictures, mode);
        const bool punch = (m.flags & kPunchThrough) != 0, translucent = (m.flags & kTranslucent) != 0;
        for (KXC_PS2CONTEXT& c : m.ps2Context) {
            if (c.flags & kNoAlphaRef) c.aref = punch ? options->alphaCompRefP : options->alphaCompRefT;
            if (c.afail == 4) c.afail = punch ? options->alphaFailModeP : translucent ? options->alphaFailModeT : 0;
        }
        for (int32_t t = 0; t < m.textures.count; ++t) {
            KXC_TEXTURE& tex = m.textures[t];
            if (tex.flags & kEnvironment) continue;
            tex.ps2MapType |= tex.uvSetId == 1 ? KXC_PS2_TEXMAP_UV1 : KXC_PS2_TEXMAP_UV0;
            if (tex.uvSetId > 1) kxcWarning("UV index must be less than %d. (%s)", 2, m.name.c_str());
        }
    }
    return kxcComputeMaterialAreasPS2(object);
}

namespace {

struct Corner {
    const KXC_FLOAT3* position;
    const KXC_FLOAT2* uv[2];
};

Corner CornerOf(const KXC_MESH& mesh, int32_t vertex) {
    Corner c{nullptr, {nullptr, nullptr}};
    if (vertex < 0 || vertex >= mesh.polygonVertices.count) return c;
    const KXC_POLYVERTEX& v = mesh.polygonVertices[vertex];
    if (v.position >= 0 && v.position < mesh.positions.count) c.position = &mesh.positions[v.position];
    for (int k = 0; k < 2 && k < v.uvCount; ++k)
        if (v.uv[k] >= 0 && v.uv[k] < mesh.uvs.count) c.uv[k] = &mesh.uvs[v.uv[k]];
    return c;
}

}  // namespace

int kxcComputeMaterialAreasPS2(KXC_OBJECT* object) {
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        m.ps2PolygonArea = m.ps2UvArea[0] = m.ps2UvArea[1] = 0.0f;
    }
    for (int32_t n = 0; n < object->meshModels.count; ++n) {
        KXC_MESHMODEL& model = object->meshModels[n];
        for (int32_t j = 0; j < model.triangles.count; ++j) {
            KXC_TRIANGLE& t = model.triangles[j];
            if (t.materialIndex < 0 || t.materialIndex >= object->materials.count || t.wordCount < 3) continue;
            KXC_MATERIAL& m = object->materials[t.materialIndex];
            const int32_t* words = zqcTriangleData(&t);
            const Corner a = CornerOf(model.mesh, words[0]), b = CornerOf(model.mesh, words[1]),
                         c = CornerOf(model.mesh, words[2]);
            if (a.position && b.position && c.position) {
                const float ex = b.position->x - a.position->x, ey = b.position->y - a.position->y,
                            ez = b.position->z - a.position->z;
                const float fx = c.position->x - a.position->x, fy = c.position->y - a.position->y,
                            fz = c.position->z - a.position->z;
                const float x = ey * fz - ez * fy, y = ez * fx - ex * fz, z = ex * fy - ey * fx;
                m.ps2PolygonArea += std::sqrt(x * x + y * y + z * z);
            }
            for (int k = 0; k < 2; ++k) {
                if (!a.uv[k] || !b.uv[k] || !c.uv[k]) continue;
                const float du1 = b.uv[k]->u - a.uv[k]->u, dv1 = b.uv[k]->v - a.uv[k]->v;
                const float du2 = c.uv[k]->u - a.uv[k]->u, dv2 = c.uv[k]->v - a.uv[k]->v;
                m.ps2UvArea[k] += std::fabs(du1 * dv2 - du2 * dv1);
            }
        }
    }
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        m.ps2PolygonArea *= 0.5f;
        m.ps2UvArea[0] *= 0.5f;
        m.ps2UvArea[1] *= 0.5f;
    }
    return 0;
}
