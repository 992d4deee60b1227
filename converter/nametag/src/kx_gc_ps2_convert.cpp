// GameCube and PlayStation 2 material tags into each other: one table of
// shared fields, read in either direction.
#include <cstddef>
#include <cstdint>

#include "kxnametag.h"

namespace {

enum Kind { kCopy, kMap, kCustom };
enum Direction { kBoth, kGcToPs2Only, kPs2ToGcOnly };

struct Pair {
    int32_t gc, ps2;
    Direction direction;
};

// Both records as words of their parts: gc and ps2 are the parts a row meets.
using Custom = int (*)(int32_t* to, const int32_t* from);

struct Row {
    int gcField, ps2Field;  // word index in the part
    Kind kind;
    const Pair* pairs;
    int pairCount;
    Custom gcToPs2, ps2ToGc;
};

#define KX_GCM(f) static_cast<int>(offsetof(KXGcMaterialNameAttrMaterial, f) / sizeof(int32_t))
#define KX_GCT(f) static_cast<int>(offsetof(KXGcMaterialNameAttrTexture, f) / sizeof(int32_t))
#define KX_PS2M(f) static_cast<int>(offsetof(KXPs2MaterialNameAttrMaterial, f) / sizeof(int32_t))
#define KX_PS2T(f) static_cast<int>(offsetof(KXPs2MaterialNameAttrTexture, f) / sizeof(int32_t))
#define KX_PAIRS(table) (table), static_cast<int>(sizeof(table) / sizeof((table)[0]))

// ---- blend record ------------------------------------------------------------------

struct BlendRow {
    int32_t source, destination;
    int32_t a, b, c, fix, d;
};

const BlendRow kBlendRows[] = {
    {4, 5, 0, 1, 0, 0, 1},   {6, 7, 0, 1, 1, 0, 1}, {5, 4, 1, 0, 0, 0, 0}, {7, 6, 1, 0, 1, 0, 0},
    {0, 0, 2, 2, 2, 0, 2},   {0, 1, 1, 2, 2, 128, 2}, {1, 0, 0, 2, 2, 128, 2}, {1, 1, 0, 2, 2, 128, 1},
    {0, 4, 1, 2, 0, 0, 2},   {0, 6, 1, 2, 1, 0, 2}, {0, 5, 2, 1, 0, 0, 1}, {0, 7, 2, 1, 1, 0, 1},
    {4, 0, 0, 2, 0, 0, 2},   {6, 0, 0, 2, 1, 0, 2}, {5, 0, 2, 0, 0, 0, 0}, {7, 0, 2, 0, 1, 0, 0},
    {1, 4, 1, 2, 0, 0, 0},   {1, 6, 1, 2, 1, 0, 0}, {4, 1, 0, 2, 0, 0, 1}, {6, 1, 0, 2, 1, 0, 1},
};

// The GameCube mode values with a blend of their own.
constexpr int32_t kModeNone = 0, kModeBlend = 1, kModeSubtract = 3;

struct Blend {
    int32_t a, b, c, fix, d;
};
constexpr Blend kSourceOnly{0, 2, 2, 128, 2};   // Cs
constexpr Blend kSubtract{2, 0, 2, 128, 1};     // (0 - Cs) * 128 + Cd

int SetBlend(int32_t* ps2, const Blend& v) {
    ps2[0] = v.a;
    ps2[1] = v.b;
    ps2[2] = v.c;
    ps2[3] = v.fix;
    ps2[4] = v.d;
    return 5;
}

bool SameBlend(const int32_t* ps2, const Blend& v) {
    return ps2[0] == v.a && ps2[1] == v.b && ps2[2] == v.c && ps2[3] == v.fix && ps2[4] == v.d;
}

// gc: mode, source, destination; ps2: A, B, C, FIX, D.
int BlendGcToPs2(int32_t* ps2, const int32_t* gc) {
    if (gc[0] == kModeNone) return SetBlend(ps2, kSourceOnly);
    if (gc[0] == kModeSubtract) return SetBlend(ps2, kSubtract);
    if (gc[0] != kModeBlend) return 0;
    for (const BlendRow& r : kBlendRows)
        if (r.source == gc[1] && r.destination == gc[2]) return SetBlend(ps2, {r.a, r.b, r.c, r.fix, r.d});
    return 0;
}

int BlendPs2ToGc(int32_t* gc, const int32_t* ps2) {
    if (SameBlend(ps2, kSourceOnly)) {
        gc[0] = kModeNone;
        return 1;
    }
    if (SameBlend(ps2, kSubtract)) {
        gc[0] = kModeSubtract;
        return 1;
    }
    const int32_t a = ps2[0], b = ps2[1], c = ps2[2], fix = ps2[3], d = ps2[4];
    for (const BlendRow& r : kBlendRows)
        if (r.a == a && r.b == b && r.c == c && r.d == d && (c != 2 || r.fix == fix)) {
            gc[0] = kModeBlend;
            gc[1] = r.source;
            gc[2] = r.destination;
            return 3;
        }
    // No colour from the blend itself: the result is D alone.
    if (a == b || (c == 2 && fix == 0)) {
        if (d == 0) {
            gc[0] = kModeNone;
            return 1;
        }
        if (d == 1 || d == 2) {
            gc[0] = kModeBlend;
            gc[1] = 0;
            gc[2] = d == 1 ? 1 : 0;
            return 3;
        }
    }
    return 0;
}

// ---- alpha reference ---------------------------------------------------------------

// The GameCube reference is 0 to 255, the GS one 0 to 128 (128 is full).
int AlphaRefGcToPs2(int32_t* ps2, const int32_t* gc) {
    const int32_t v = static_cast<int32_t>(gc[0] * 0.5019607843137255 + 0.5);
    ps2[0] = v > 255 ? 255 : v;
    return 1;
}

int AlphaRefPs2ToGc(int32_t* gc, const int32_t* ps2) {
    const int32_t v = static_cast<int32_t>(ps2[0] * 1.9921875 + 0.5);
    gc[0] = v > 255 ? 255 : v;
    return 1;
}

// The alpha test switched off passes every pixel.
int AlphaTestOffPs2ToGc(int32_t* gc, const int32_t* ps2) {
    if (ps2[0] != 0) return 0;
    gc[0] = 7;
    return 1;
}

// ---- tables ------------------------------------------------------------------------

const Pair kAlphaCompare[] = {{0, 0, kBoth}, {7, 1, kBoth}, {1, 2, kBoth}, {2, 3, kBoth},
                              {3, 4, kBoth}, {5, 5, kBoth}, {6, 6, kBoth}, {4, 7, kBoth}};
const Pair kDepthCompare[] = {{0, 0, kBoth}, {7, 1, kBoth}, {2, 2, kBoth}, {1, 3, kBoth}};
const Pair kTextureBlend[] = {{0, 1, kBoth}, {6, 2, kBoth}, {1, 2, kGcToPs2Only}};
const Pair kWrap[] = {{0, 0, kBoth}, {1, 1, kBoth}, {2, 2, kBoth}, {3, 2, kGcToPs2Only}};

// The material rows meet the GameCube material part with the PlayStation 2
// material part or with its context 1 (texture part 1); `context` says which.
struct MaterialRow {
    Row row;
    bool context;
};

constexpr Row Copy(int gc, int ps2) { return {gc, ps2, kCopy, nullptr, 0, nullptr, nullptr}; }
constexpr Row Map(int gc, int ps2, const Pair* pairs, int count) {
    return {gc, ps2, kMap, pairs, count, nullptr, nullptr};
}
constexpr Row Custom2(int gc, int ps2, Custom toPs2, Custom toGc) {
    return {gc, ps2, kCustom, nullptr, 0, toPs2, toGc};
}

const MaterialRow kMaterialRows[] = {
    {Copy(KX_GCM(doubleSide), KX_PS2M(doubleSide)), false},
    {Copy(KX_GCM(doubleSide2), KX_PS2M(doubleSide2)), false},
    {Copy(KX_GCM(ignoreLight), KX_PS2M(ignoreLight)), false},
    {Copy(KX_GCM(disableFogging), KX_PS2M(disableFogging)), false},
    {Copy(KX_GCM(alphaFlag), KX_PS2M(alphaFlag)), false},
    {Copy(KX_GCM(specularType), KX_PS2M(specularType)), false},
    {Copy(KX_GCM(sortKey), KX_PS2M(sortKey)), false},
    {Copy(KX_GCM(callBack), KX_PS2M(callBack)), false},
    {Copy(KX_GCM(userData), KX_PS2M(userData)), false},
    {Custom2(KX_GCM(blendMode), KX_PS2T(blendA), BlendGcToPs2, BlendPs2ToGc), true},
    {Map(KX_GCM(alphaCompare0), KX_PS2T(alphaTestMode), KX_PAIRS(kAlphaCompare)), true},
    {Custom2(KX_GCM(alphaCompare0), KX_PS2T(alphaTest), nullptr, AlphaTestOffPs2ToGc), true},
    {Copy(KX_GCM(alphaRef0Set), KX_PS2T(alphaRefSet)), true},
    {Custom2(KX_GCM(alphaRef0), KX_PS2T(alphaRef), AlphaRefGcToPs2, AlphaRefPs2ToGc), true},
    {Copy(KX_GCM(depthCompare), KX_PS2T(depthTest)), true},
    {Map(KX_GCM(depthCompareMode), KX_PS2T(depthTestMode), KX_PAIRS(kDepthCompare)), true},
    {Copy(KX_GCM(depthWrite), KX_PS2T(depthWrite)), true},
};

const Row kTextureRows[] = {
    Map(KX_GCT(blend), KX_PS2T(texFunction), KX_PAIRS(kTextureBlend)),
    Copy(KX_GCT(paletteBankSet), KX_PS2T(paletteBankSet)),
    Copy(KX_GCT(paletteBank), KX_PS2T(paletteBank)),
    Copy(KX_GCT(envMap), KX_PS2T(envMap)),
    Map(KX_GCT(wrapU), KX_PS2T(wrapU), KX_PAIRS(kWrap)),
    Map(KX_GCT(wrapV), KX_PS2T(wrapV), KX_PAIRS(kWrap)),
};

int Apply(const Row& row, int32_t* gc, int32_t* ps2, bool toPs2) {
    int32_t* to = toPs2 ? ps2 + row.ps2Field : gc + row.gcField;
    const int32_t* from = toPs2 ? gc + row.gcField : ps2 + row.ps2Field;
    switch (row.kind) {
        case kCopy: *to = *from; return 1;
        case kMap:
            for (int i = 0; i < row.pairCount; ++i) {
                const Pair& p = row.pairs[i];
                if (p.direction == (toPs2 ? kPs2ToGcOnly : kGcToPs2Only)) continue;
                if ((toPs2 ? p.gc : p.ps2) == *from) {
                    *to = toPs2 ? p.ps2 : p.gc;
                    return 1;
                }
            }
            return 0;
        case kCustom: {
            const Custom f = toPs2 ? row.gcToPs2 : row.ps2ToGc;
            return f ? f(to, from) : 0;
        }
    }
    return 0;
}

int Convert(KXGcMaterialNameAttr* gc, KXPs2MaterialNameAttr* ps2, bool toPs2) {
    int count = 0;
    int32_t* gcMaterial = reinterpret_cast<int32_t*>(&gc->material);
    for (const MaterialRow& r : kMaterialRows) {
        int32_t* ps2Part = r.context ? reinterpret_cast<int32_t*>(&ps2->texture[0])
                                     : reinterpret_cast<int32_t*>(&ps2->material);
        count += Apply(r.row, gcMaterial, ps2Part, toPs2);
    }
    for (int t = 0; t < KX_PS2_MATERIAL_NAME_ATTR_TEXTURES; ++t)
        for (const Row& r : kTextureRows)
            count += Apply(r, reinterpret_cast<int32_t*>(&gc->texture[t]), reinterpret_cast<int32_t*>(&ps2->texture[t]),
                           toPs2);
    return count;
}

}  // namespace

int kxConvertMaterialNameAttrGcToPs2(KXPs2MaterialNameAttr* out, const KXGcMaterialNameAttr* gc) {
    KXGcMaterialNameAttr from = *gc;  // read only; a copy keeps one walker for both directions
    return Convert(&from, out, true);
}

int kxConvertMaterialNameAttrPs2ToGc(KXGcMaterialNameAttr* out, const KXPs2MaterialNameAttr* ps2) {
    KXPs2MaterialNameAttr from = *ps2;
    return Convert(out, &from, false);
}
