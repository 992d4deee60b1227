// Xbox material attributes: the "__Kx" tag of a material's name mapped onto
// its converter flags, MAT_FLAG and type words, pipeline state and texture
// maps, with the texture stages and the light-stage copies.
#include <cstring>
#include <vector>

#include "kxnametag.h"
#include "xbox/kxc_out_xbox.h"
#include "xbox/kxc_xbox_internal.h"
#include "zqc.h"

namespace {

constexpr uint32_t kDoubleSide = 0x1, kUnlit = 0x4, kSpecular = 0x8, kDuplicate = 0x40, kNoFog = 0x80,
                   kHide = 0x400;
// The kind is one of the three kKindBits, and kKindFromTag records that the tag chose it.
constexpr uint32_t kKindBits = 0x70000, kKindFromTag = 0x80000, kNoAlphaRef = 0x2000000, kCallback = 0x80000000u;
constexpr uint32_t kTexEnvironment = 0x100, kTexBump = 0x200, kTexSpecularMap = 0x400, kTexBumpStage = 0x1000;
// U and V wrap bits alternate, V one bit above U, in the order clamp, repeat, mirror.
constexpr uint32_t kWrapU = 0x15, kWrapV = 0x2A, kRepeatU = 0x4, kRepeatV = 0x8;
constexpr uint32_t kVertexColour = 0x8;
constexpr int32_t kDuplicateMaterial = 1, kDuplicateAll = 2;

// In this and the following tables the left number is the tag's code and the right one the value
// stored. A code without an entry makes kxcConvertFlag report error 9999 and return 0.
const KXCFlagPair kFactors[] = {{0, 0},       {1, 1},       {2, 0x300},   {3, 0x301},   {4, 0x302},
                                {5, 0x303},   {6, 0x304},   {7, 0x305},   {8, 0x306},   {9, 0x307},
                                {10, 0x308},  {11, 0x8001}, {12, 0x8002}, {13, 0x8003}, {14, 0x8004}};
const KXCFlagPair kBlendOps[] = {{0, 0x8006}, {1, 0x800A}, {2, 0x800B}, {3, 0x8007},
                                 {4, 0x8008}, {5, 0xF006}, {6, 0xF005}};
const KXCFlagPair kLogicOps[] = {{0, 0},       {1, 0x1500},  {2, 0x1501},  {3, 0x1502},  {4, 0x1503},  {5, 0x1504},
                                 {6, 0x1505},  {7, 0x1506},  {8, 0x1507},  {9, 0x1508},  {10, 0x1509}, {11, 0x150A},
                                 {12, 0x150B}, {13, 0x150C}, {14, 0x150D}, {15, 0x150E}, {16, 0x150F}};
const KXCFlagPair kCompareFuncs[] = {{0, 0x200}, {1, 0x201}, {2, 0x202}, {3, 0x203},
                                     {4, 0x204}, {5, 0x205}, {6, 0x206}, {7, 0x207}};
const KXCFlagPair kMaterialTypes[] = {{0, 0}, {1, 17}, {2, 18}, {3, 19}, {4, 20}};

template <size_t N>
uint32_t Convert(int32_t value, const KXCFlagPair (&table)[N]) {
    return static_cast<uint32_t>(kxcConvertFlag(value, table, static_cast<int32_t>(N)));
}

// The decoded tag carries the float as its bit pattern in an integer, so 0x3F800000 becomes 1.0. A
// plain cast would convert the integer's value instead.
float FloatBits(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Codes from 6 up move by one because stage 6 is KXC_XB_STAGE_LIGHT, which only AddLightStage
// assigns: 6 becomes 7 and 9 becomes 10. Any code outside 1 to 9 gives 0, meaning undecided, and
// kxcMapXbMaterialAttr picks a default later.
uint32_t Stage(int32_t code) {
    if (code >= 1 && code <= 5) return static_cast<uint32_t>(code);
    if (code >= 6 && code <= 9) return static_cast<uint32_t>(code + 1);
    return 0;
}

void SetStage(KXC_TEXTURE* t, uint32_t stage) { t->xbMapType = (t->xbMapType & ~KXC_XB_STAGE_MASK) | stage; }

// A code of 1 to 3 replaces the wrap mode of one axis, and any other keeps what the texture
// already had. If neither supplies a mode, repeat is set. Code 3 for U turns 0x4 into 0x10 and
// leaves the V bits alone.
uint32_t ReplaceWrap(uint32_t flags, int32_t code, uint32_t bits, const uint32_t (&byCode)[3], uint32_t repeat) {
    if (code >= 1 && code <= 3) flags = (flags & ~bits) | byCode[code - 1];
    if (!(flags & bits)) flags |= repeat;
    return flags;
}

// Settles the texture's flags first, because the type word is then built from them. The word is
// replaced as a whole, so the stage changes made by SetStage must come after this call.
void ApplyTexture(KXC_TEXTURE* t, const KXXboxTexAttr& a) {
    if (a.envMap) t->flags |= kTexEnvironment;
    t->flags = ReplaceWrap(t->flags, a.wrapU, kWrapU, {0x1, 0x4, 0x10}, kRepeatU);
    t->flags = ReplaceWrap(t->flags, a.wrapV, kWrapV, {0x2, 0x8, 0x20}, kRepeatV);
    // A specular map or bump stage has a fixed stage that overrides the tag's, and the specular
    // map wins if both flags are set.
    uint32_t type = (t->flags & kTexSpecularMap) ? 7u : (t->flags & kTexBumpStage) ? 11u : Stage(a.stage);
    t->xbMipmapBias = FloatBits(a.mipmapBias);
    if (t->xbMipmapBias != 0.0f) type |= KXC_XB_MAP_MIPMAPBIAS;
    t->xbMaxMipLevel = a.maxMipLevel;
    if (a.maxMipLevel != 0) type |= KXC_XB_MAP_MIPMAPLEVEL;
    if (a.filterSet) type |= KXC_XB_MAP_TEXFILTER;
    t->magFilter = static_cast<uint16_t>(a.magFilter);
    t->minFilter = static_cast<uint16_t>(a.minFilter);
    if (t->flags & kTexBump) type |= KXC_XB_MAP_BUMP;
    if (t->flags & kTexEnvironment) type |= KXC_XB_MAP_ENVIRONMENT;
    // Repeat on both axes, 0x4 | 0x8, becomes 0xC0000.
    type |= (t->flags & (kWrapU | kWrapV)) << 16;  // clamp, repeat, mirror of U and V
    // Offsets smaller than about 0.0005 on both axes count as no offset at all.
    constexpr float kNoOffset = 1.0f / 2048.0f;
    if (t->offsetU > -kNoOffset && t->offsetU < kNoOffset && t->offsetV > -kNoOffset && t->offsetV < kNoOffset)
        type |= KXC_XB_MAP_NO_UV_TRANSFORM;
    t->xbMapType = type;
}

// Inserts a copy of texture `at` right after it, as the light stage.
bool AddLightStage(KXC_MATERIAL* m, int32_t at) {
    // Growing may move the array, so item pointers are taken only afterwards and any held by the
    // caller are stale. The count already includes the new slot: copying texture 0 of three gives
    // a count of 4, and two items move up by one.
    if (!zqcGrowArray(&m->textures)) return false;
    KXC_TEXTURE* items = m->textures.items;
    const int32_t moved = m->textures.count - 1 - (at + 1);
    if (moved > 0) std::memmove(&items[at + 2], &items[at + 1], sizeof(KXC_TEXTURE) * static_cast<size_t>(moved));
    items[at + 1] = items[at];
    // The copy draws the same picture again; motions stay with the original,
    // and it owns a name of its own, as every texture frees its name.
    zqcInitMotionList(&items[at + 1].motions);
    zqcClearText(&items[at + 1].name);
    SetStage(&items[at + 1], KXC_XB_STAGE_LIGHT);
    return !items[at].name.text || zqcSetTextN(&items[at + 1].name, items[at].name.text, items[at].name.length) == 0;
}

}  // namespace

// Works in a fixed order: the tag settles the material's flags, MAT_FLAG is derived from them,
// then each texture is mapped, undecided stages get defaults, and light-stage copies are inserted
// last, as they shift the texture positions. Returns 0 or KXC_ERR_MEMORY.
int kxcMapXbMaterialAttr(KXC_MATERIAL* m, const KXC_ARRAY<KXC_PICTURE>*, const KXRConvertOptions* options) {
    KXXboxMaterialNameAttr attr;
    kxDecodeXboxMaterialNameAttr(&attr, m->name.c_str());
    const KXXboxMaterialAttr& a = attr.material;

    if (a.doubleSide) m->flags |= kDoubleSide;
    if (a.doubleSideDup) m->flags |= kDuplicate;
    // The option adds to the tag: value 1 duplicates the polygons of double-sided materials only,
    // value 2 those of every material.
    if (options->duplicateDblSidePoly == kDuplicateMaterial && (m->flags & kDoubleSide)) m->flags |= kDuplicate;
    if (options->duplicateDblSidePoly == kDuplicateAll) m->flags |= kDuplicate;
    // Duplicated polygons already provide the back faces, so double-sided drawing is turned off.
    // This must precede the MAT_FLAG step, which reads the result.
    if (m->flags & kDuplicate) m->flags &= ~kDoubleSide;
    if (a.noLighting) m->flags |= kUnlit;
    if (a.noFog) m->flags |= kNoFog;
    // Values 1 to 3 pick one kind, 2 giving 0x20000, and drop the earlier one. Any other value
    // leaves the material's own kind in place.
    if (a.transparency >= 1 && a.transparency <= 3) {
        static const uint32_t kKinds[3] = {0x10000, 0x20000, 0x40000};
        m->flags = (m->flags & ~kKindBits) | kKinds[a.transparency - 1] | kKindFromTag;
    }
    // 1 forces specular on and 2 forces it off; anything else keeps the material's setting.
    if (a.specular == 1) m->flags |= kSpecular;
    else if (a.specular == 2) m->flags &= ~kSpecular;
    if (a.callback) m->flags |= kCallback;
    m->sortKey = a.sortKey;
    m->userData = static_cast<uint32_t>(a.userData);
    // The core reads the mark when it fills in the alpha reference.
    if (a.alphaRefGiven) m->flags &= ~kNoAlphaRef;
    else m->flags |= kNoAlphaRef;

    // Counted before light-stage copies are inserted, so a material with two textures of its own
    // gets 18 even if a third stage is added below.
    m->xbMatType = static_cast<int32_t>(Convert(m->textures.count, kMaterialTypes));

    uint32_t matFlag = 0;
    if (m->vertexNeeds & kVertexColour) matFlag |= KXC_XB_MATFLAG_VERTEX_COLOR;
    if (m->flags & kDoubleSide) matFlag |= KXC_XB_MATFLAG_DOUBLESIDE;
    if (m->flags & kUnlit) matFlag |= KXC_XB_MATFLAG_DISABLE_LIGHTING;
    if (m->flags & kHide) matFlag |= KXC_XB_MATFLAG_HIDE;
    if (m->flags & kNoFog) matFlag |= KXC_XB_MATFLAG_DISABLE_FOGGING;
    if (m->flags & kSpecular) matFlag |= KXC_XB_MATFLAG_SPECULAR_LIGHT;
    if (m->flags & kCallback) matFlag |= KXC_XB_MATFLAG_CALLBACK;
    if (a.twoSidedLighting) matFlag |= KXC_XB_MATFLAG_TWOSIDED_LIGHTING;
    m->xbMatFlag = matFlag;

    KXC_XBLOGIC& l = m->xbLogic;
    l.blendEnable = a.blendEnable ? 1 : 0;
    l.srcBlend = Convert(a.blendSrcFactor, kFactors);
    l.dstBlend = Convert(a.blendDstFactor, kFactors);
    l.blendFactor = static_cast<uint32_t>(a.blendFactor);
    l.blendOp = Convert(a.blendOp, kBlendOps);
    l.logicOp = Convert(a.logicOp, kLogicOps);
    l.alphaEnable = a.alphaTest ? 1 : 0;
    l.alphaFunc = Convert(a.alphaTestFunc, kCompareFuncs);
    l.alphaRef = a.alphaRef;
    l.depthEnable = a.depthTest ? 1 : 0;
    l.depthFunc = Convert(a.depthTestFunc, kCompareFuncs);
    l.depthWrite = a.depthWrite ? 1 : 0;

    // Without a code of its own the core's choice from vtxUvFormat stays.
    if (a.uvFormat >= 1 && a.uvFormat <= 3) m->uvNumberFormat = a.uvFormat - 1;

    KXXboxMaterialNameAttr defaults;
    kxInitXboxMaterialNameAttr(&defaults);
    const int32_t count = m->textures.count;
    std::vector<bool> light(static_cast<size_t>(count), false);
    std::vector<int32_t> colourStages;  // neither specular maps nor bump stages
    for (int32_t k = 0; k < count; ++k) {
        KXC_TEXTURE& t = m->textures[k];
        // Textures past the tag's four parts keep the defaults.
        const KXXboxTexAttr& part = k < KX_XBOX_NAME_ATTR_TEXTURES ? attr.texture[k] : defaults.texture[0];
        ApplyTexture(&t, part);
        if (part.lightStage == 1) light[size_t(k)] = true;
        if (!(t.flags & (kTexSpecularMap | kTexBumpStage))) colourStages.push_back(k);
    }
    const size_t j = colourStages.size();
    // Only undecided stages get a default. A single colour texture modulates; of several, the
    // first replaces and the later ones are decals. The position counts all colour textures, so if
    // the tag set the first one's stage, the second still becomes a decal.
    for (size_t n = 0; n < j; ++n) {
        KXC_TEXTURE& t = m->textures[colourStages[n]];
        if ((t.xbMapType & KXC_XB_STAGE_MASK) != 0) continue;
        SetStage(&t, j == 1 ? KXC_XB_STAGE_MODULATE : n == 0 ? KXC_XB_STAGE_REPLACE : KXC_XB_STAGE_DECAL2);
    }
    // With two or more colour textures the last one gets a light stage unless the tag gave it a
    // setting. Any nonzero value other than 1 therefore suppresses the copy.
    if (j >= 2) {
        const int32_t last = colourStages.back();
        const int32_t said = last < KX_XBOX_NAME_ATTR_TEXTURES ? attr.texture[last].lightStage : 0;
        if (said == 0) light[size_t(last)] = true;
    }

    for (int32_t k = 0; k < m->textures.count; ++k) {
        if (!light[size_t(k)]) continue;
        // Four stages is the limit. Copies that no longer fit are skipped with a warning, and the
        // material still counts as mapped.
        if (m->textures.count > 3) {
            kxcWarning("TexStage OVER : \"%s\"", m->name.c_str());
            break;
        }
        if (!AddLightStage(m, k)) {
            kxcError(KXC_ERR_MEMORY, "Memory allocation error.");
            return KXC_ERR_MEMORY;
        }
        // Keeps the marks aligned with the shifted textures; the extra step then passes over the
        // copy. With two textures and the second marked, the marks become false, true, false and
        // the loop ends after one insertion.
        light.insert(light.begin() + k + 1, false);
        ++k;
    }
    return 0;
}

// Stops at the first failure and returns its code, leaving the materials before it already mapped.
int kxcMapXbMaterials(KXC_OBJECT* object, const KXRConvertOptions* options) {
    for (int32_t i = 0; i < object->materials.count; ++i)
        if (int r = kxcMapXbMaterialAttr(&object->materials[i], &object->pictures, options)) return r;
    return 0;
}
