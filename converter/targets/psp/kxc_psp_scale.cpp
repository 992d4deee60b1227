// PSP vertex formats and scales: the formats copied from the options, the
// UV range of scaled texture coordinates, positions snapped to the 16-bit
// grid, the scene-wide position extents that give the scales, and the
// triangles that the stored positions flatten.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

#include "fixed16/kxc_fixed16.h"
#include "model/zqc_model.h"
#include "nodes/zqc_node.h"
#include "psp/kxc_out_psp.h"
#include "psp/kxc_out_psp_vertex_internal.h"

namespace {

// Morph targets may reach twice their stored value when weights go to 2.
constexpr float kMorphReach = 2.0f;
constexpr float kGrid = 1.0f / 32768.0f;

struct Range {
    float min = FLT_MAX, max = -FLT_MAX;
    bool seen = false;
    void Add(float value) {
        if (!std::isfinite(value)) return;
        min = std::min(min, value);
        max = std::max(max, value);
        seen = true;
    }
};

bool ScaledUv(int32_t format) { return format == KXC_PSP_UV_UINT8_SCALED || format == KXC_PSP_UV_UINT16_SCALED; }

// Offset and scale that put every coordinate of the range into the stored
// 0..2 span: an even offset below a negative minimum, an even span.
void FitUvAxis(const Range& r, float* offset, float* scale) {
    // Coordinates beyond what an int holds cannot be stored in any case.
    const double lowest = std::clamp(std::floor(double(r.min)), -1e9, 1e9);
    const double highest = std::clamp(std::floor(double(r.max) + 1.0), -1e9, 1e9);
    int64_t lo = static_cast<int64_t>(lowest);
    const int64_t hi = static_cast<int64_t>(highest);
    if (lo < 0) {
        --lo;
        if (lo % 2 != 0) --lo;
    }
    *offset = static_cast<float>(lo);
    int64_t range = hi - lo;
    if (range > 1) {
        if (range % 2 != 0) ++range;
        *scale = static_cast<float>(range);
    }
}

float Extent(float largest) { return std::floor(largest + 1.0f); }

// SINT16_15 stores trunc(c * 32767 +- 0.5) in 16 bits, so it holds
// magnitudes below this; the vertex writer masks what lies beyond. Morph
// positions are floats on this target.
constexpr double kUnscaledLimit = 32767.5 / 32767.0;

void WarnUnscaledRange(const KXC_OBJECT& object) {
    double largest = 0.0;
    for (int32_t m = 0; m < object.meshModels.count; ++m) {
        const KXC_ARRAY<KXC_FLOAT3>& p = object.meshModels[m].mesh.positions;
        for (int32_t i = 0; i < p.count; ++i)
            for (float c : {p[i].x, p[i].y, p[i].z})
                if (std::isfinite(c)) largest = std::max(largest, std::fabs(double(c)));
    }
    if (largest >= kUnscaledLimit)
        kxcWarnPositionRange(&object, "position format", "SINT16_15", largest, "SINT16_SCALED");
}

// The positions of each snapped model as they were before the snap (by the
// model's position array): the scan judges on them which triangles the
// stored values and the position merge cost, once the scales are known.
std::unordered_map<const KXC_FLOAT3*, std::vector<KXC_FLOAT3>> g_unsnapped;

KXC_FLOAT3 AxisScales(const KXC_OBJECT& object) {
    if (object.posFormat != KXC_PSP_POS_SINT16_SCALED) return {1.0f, 1.0f, 1.0f};
    return object.use3AxisScale ? object.posScale3 : KXC_FLOAT3{object.posScale, object.posScale, object.posScale};
}

float Axis(const KXC_FLOAT3& v, int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Whether the model's positions are snapped to the scaled grid: a model under
// a node whose rotation is reset keeps its own.
bool SnapsModel(const KXC_OBJECT& object, int32_t m) {
    if (object.posFormat != KXC_PSP_POS_SINT16_SCALED) return false;
    const int32_t node = object.meshModels[m].nodeIndex;
    return !(node >= 0 && node < object.nodes.count && (object.nodes[node].flags & ZQC_NODE_ROTATION_RESET));
}

// The positions are on the grid the merge sees already.
void WarnFlatTriangles(const KXC_OBJECT& object, float mergeEpsilon) {
    const KXC_FLOAT3 s = AxisScales(object);
    // Only a model this run snapped has a copy of its own; an entry an
    // earlier run that failed left for the same array must not count.
    auto unsnapped = [&object](int32_t m) -> const KXC_FLOAT3* {
        if (!SnapsModel(object, m)) return nullptr;
        const KXC_ARRAY<KXC_FLOAT3>& now = object.meshModels[m].mesh.positions;
        const auto it = g_unsnapped.find(now.items);
        return it != g_unsnapped.end() && int64_t(it->second.size()) == now.count ? it->second.data() : nullptr;
    };
    const KXCFlatTriangles count = kxcCountFlatTriangles(
        &object,
        [s](int32_t axis, float c) { return std::trunc((double(c) * 32767 + kxcHalfAwayPSP(c)) / Axis(s, axis)); },
        INT64_MAX, {mergeEpsilon, nullptr, unsnapped});
    if (count.flat > 0)
        kxcWarnFlatTriangles(&object, object.posFormat == KXC_PSP_POS_SINT16_SCALED ? "SINT16_SCALED" : "SINT16_15",
                             count);
}

}  // namespace

int zqcSetupVertexFormatPSP(KXC_OBJECT* object, const KXRConvertOptions* options) {
    object->posFormat = options->vtxPosFormat;
    object->uvFormat = options->vtxUvFormat;
    object->use3AxisScale = options->use3AxisVertexScale;
    Range u, v;
    if (object->posFormat == KXC_PSP_POS_SINT16_SCALED) {
        for (int32_t m = 0; m < object->meshModels.count; ++m) {
            const KXC_MESH& mesh = object->meshModels[m].mesh;
            for (int32_t i = 0; i < mesh.uvs.count; ++i) {
                u.Add(mesh.uvs[i].u);
                v.Add(mesh.uvs[i].v);
            }
            for (int32_t t = 0; t < mesh.morphTargets.count; ++t) {
                const KXC_MORPHTARGET& target = mesh.morphTargets[t];
                if (!(target.presence & 0x40)) continue;
                for (int32_t i = 0; i < target.uvs.count; ++i) {
                    u.Add(target.uvs[i].u * kMorphReach);
                    v.Add(target.uvs[i].v * kMorphReach);
                }
            }
        }
    }
    object->posScale = 1.0f;
    object->posScale3 = {1.0f, 1.0f, 1.0f};
    object->uvScale = {1.0f, 1.0f};
    object->uvOffset = {0.0f, 0.0f};
    if (ScaledUv(object->uvFormat)) {
        if (u.seen) FitUvAxis(u, &object->uvOffset.u, &object->uvScale.u);
        if (v.seen) FitUvAxis(v, &object->uvOffset.v, &object->uvScale.v);
    }
    return 0;
}

float zqcQuantizeCoordPSP(float scale, float value) {
    const double step = double(scale) * kGrid;
    return static_cast<float>(std::floor(double(value) / step + 0.5) * step);
}

int zqcQuantizePositionsPSP(KXC_OBJECT* object, const KXRConvertOptions* /*options*/) {
    if (object->posFormat != KXC_PSP_POS_SINT16_SCALED) return 0;
    const bool threeAxis = object->use3AxisScale != 0;
    const KXC_FLOAT3 s = threeAxis ? object->posScale3
                                   : KXC_FLOAT3{object->posScale, object->posScale, object->posScale};
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        KXC_MESHMODEL& model = object->meshModels[m];
        if (!SnapsModel(*object, m)) continue;
        const KXC_ARRAY<KXC_FLOAT3>& positions = model.mesh.positions;
        try {
            if (positions.count > 0)
                g_unsnapped[positions.items].assign(positions.items, positions.items + positions.count);
        } catch (const std::bad_alloc&) {
            kxcError(201, "Memory allocation error");
            return 201;
        }
        for (int32_t i = 0; i < model.mesh.positions.count; ++i) {
            KXC_FLOAT3& p = model.mesh.positions[i];
            p.x = zqcQuantizeCoordPSP(s.x, p.x);
            p.y = zqcQuantizeCoordPSP(s.y, p.y);
            p.z = zqcQuantizeCoordPSP(s.z, p.z);
        }
    }
    return 0;
}

int zqcScanExtentsPSP(KXC_SCENE* scene, const KXRConvertOptions* options) {
    KXC_FLOAT3 sceneMax{0.0f, 0.0f, 0.0f};
    auto grow = [](KXC_FLOAT3* at, const KXC_FLOAT3& p, float reach) {
        // A coordinate that is not a number takes no part in the extent.
        if (std::isfinite(p.x)) at->x = std::max(at->x, std::fabs(p.x) * reach);
        if (std::isfinite(p.y)) at->y = std::max(at->y, std::fabs(p.y) * reach);
        if (std::isfinite(p.z)) at->z = std::max(at->z, std::fabs(p.z) * reach);
    };
    for (int32_t o = 0; o < scene->objects.count; ++o) {
        KXC_OBJECT& object = scene->objects[o];
        object.posScale = 1.0f;
        object.posScale3 = {1.0f, 1.0f, 1.0f};
        if (object.posFormat == KXC_PSP_POS_SINT16_15) WarnUnscaledRange(object);
        if (object.posFormat != KXC_PSP_POS_SINT16_SCALED) continue;
        KXC_FLOAT3 extent{0.0f, 0.0f, 0.0f};
        for (int32_t m = 0; m < object.meshModels.count; ++m) {
            const KXC_MESH& mesh = object.meshModels[m].mesh;
            for (int32_t i = 0; i < mesh.positions.count; ++i) grow(&extent, mesh.positions[i], 1.0f);
            for (int32_t t = 0; t < mesh.morphTargets.count; ++t) {
                const KXC_MORPHTARGET& target = mesh.morphTargets[t];
                if (!(target.presence & 0x1)) continue;
                for (int32_t i = 0; i < target.positions.count; ++i) grow(&extent, target.positions[i], kMorphReach);
            }
        }
        object.posScale = Extent(std::max({extent.x, extent.y, extent.z}));
        object.posScale3 = {Extent(extent.x), Extent(extent.y), Extent(extent.z)};
        grow(&sceneMax, extent, 1.0f);
    }
    const KXC_FLOAT3 shared{Extent(sceneMax.x), Extent(sceneMax.y), Extent(sceneMax.z)};
    for (int32_t o = 0; o < scene->objects.count; ++o)
        if (scene->objects[o].posFormat == KXC_PSP_POS_SINT16_SCALED) scene->objects[o].posScale3 = shared;
    for (int32_t o = 0; o < scene->objects.count; ++o) {
        const int32_t format = scene->objects[o].posFormat;
        if (format == KXC_PSP_POS_SINT16_15 || format == KXC_PSP_POS_SINT16_SCALED)
            WarnFlatTriangles(scene->objects[o], zqcPositionMergeEpsilon(options));
    }
    g_unsnapped.clear();
    return 0;
}
