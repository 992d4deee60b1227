// Tangent frames for normal-mapped materials, summed per vertex slot and
// weighted by each triangle's corner angle.
#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "zqc.h"
#include "model/zqc_model.h"

namespace {

// Either bit in a material's vertexNeeds is enough to request the frames; tangents and binormals
// are then made together.
constexpr uint32_t kNeedsTangentSpace = 0x2 | 0x4;

// A zero vector stays zero instead of becoming NaN, so callers may pass degenerate edges and slots
// that received no triangle.
void Normalize(KXC_FLOAT3* v) {
    const float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (length > 0.0f) {
        v->x /= length;
        v->y /= length;
        v->z /= length;
    }
}

KXC_FLOAT3 Sub(KXC_FLOAT3 a, KXC_FLOAT3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Rounding can push the dot product of two unit vectors slightly past 1, where acos would return
// NaN and spoil the whole slot's sum.
double ClampedAcos(float dot) { return std::acos(std::clamp(static_cast<double>(dot), -1.0, 1.0)); }

float Dot(KXC_FLOAT3 a, KXC_FLOAT3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Replaces the array's contents with a copy of the values. The old items are freed only after the
// new block is filled, so a failed allocation leaves the array untouched. At least one element is
// requested, so an empty result cannot be mistaken for a failure.
template <class T>
bool Replace(KXC_ARRAY<T>* array, const std::vector<T>& values) {
    auto* items = static_cast<T*>(ZQC_MALLOC(sizeof(T) * std::max<size_t>(values.size(), 1)));
    if (!items) return false;
    std::copy(values.begin(), values.end(), items);
    zqcFreeArray(array);
    array->items = items;
    array->count = array->capacity = static_cast<int32_t>(values.size());
    return true;
}

}  // namespace

// Solves the edge equations for the directions of u and v without dividing by the UV determinant:
// its size vanishes in the normalisation, and only its sign matters. For positions (0,0,0),
// (1,0,0), (0,1,0) with UVs (0,0), (1,0), (0,1) the tangent is (1,0,0) and the binormal (0,-1,0),
// so the binormal points towards falling v. If all three UVs are equal, both results are zero.
void zqcTriangleTangentFrame(const KXC_FLOAT3 p[3], const KXC_FLOAT2 uv[3], KXC_FLOAT3* tangent,
                             KXC_FLOAT3* binormal) {
    const KXC_FLOAT3 e1 = Sub(p[1], p[0]), e2 = Sub(p[2], p[0]);
    const float du1 = uv[1].u - uv[0].u, dv1 = uv[1].v - uv[0].v;
    const float du2 = uv[2].u - uv[0].u, dv2 = uv[2].v - uv[0].v;
    KXC_FLOAT3 t = {e1.x * dv2 - e2.x * dv1, e1.y * dv2 - e2.y * dv1, e1.z * dv2 - e2.z * dv1};
    KXC_FLOAT3 b = {e1.x * du2 - e2.x * du1, e1.y * du2 - e2.y * du1, e1.z * du2 - e2.z * du1};
    // A mirrored mapping flips both, so mirrored halves agree with their twins.
    if (du1 * dv2 - du2 * dv1 < 0.0f) {
        t = {-t.x, -t.y, -t.z};
        b = {-b.x, -b.y, -b.z};
    }
    Normalize(&t);
    Normalize(&b);
    *tangent = t;
    *binormal = b;
}

// Angles in radians at p[0], p[1] and p[2]. At p[1] the edges leaving the corner are -a and c,
// hence the minus sign; at p[2] both edges are reversed and the signs cancel. Corners (0,0,0),
// (1,0,0), (0,1,0) give pi/2, pi/4 and pi/4.
void zqcTriangleAngles(const KXC_FLOAT3 p[3], double angles[3]) {
    KXC_FLOAT3 a = Sub(p[1], p[0]), b = Sub(p[2], p[0]), c = Sub(p[2], p[1]);
    Normalize(&a);
    Normalize(&b);
    Normalize(&c);
    angles[0] = ClampedAcos(Dot(a, b));
    angles[1] = ClampedAcos(-Dot(a, c));
    angles[2] = ClampedAcos(Dot(b, c));
}

// A morph target gets its own frames only if it has normals (0x2) and also positions (0x1) or UVs
// (0x40). With neither of the latter, the calculation would just repeat the base result.
bool zqcMorphHasTangentSource(const KXC_MORPHTARGET* target) {
    return (target->presence & 0x2) && (target->presence & (0x1 | 0x40));
}

// Gives every material its own copies of the vertices it uses, so no vertex is shared across
// materials. If materials 0 and 2 both use vertex 5, it appears once in each part. With fewer than
// two materials nothing changes; otherwise vertices no triangle names are dropped.
int zqcSplitVerticesByMaterial(KXC_ARRAY<KXC_TRIANGLE>* triangles, KXC_ARRAY<KXC_POLYVERTEX>* vertices,
                               int32_t /*materialCount*/) {
    try {
        // Materials in ascending index order, each with its vertices in the
        // order its triangles first name them.
        struct Part {
            std::vector<int32_t> vertices;
            std::unordered_map<int32_t, int32_t> local;
            int32_t start = 0;
        };
        std::map<int32_t, Part> parts;
        for (int32_t t = 0; t < triangles->count; ++t) parts[(*triangles)[t].materialIndex];
        if (parts.size() < 2) return 0;
        // Each corner's place within its part is stored, because the final index also needs the
        // part's start, known only once all parts before it are complete.
        std::vector<int32_t> cornerLocal(size_t(triangles->count) * 3);
        for (int32_t t = 0; t < triangles->count; ++t) {
            Part& part = parts[(*triangles)[t].materialIndex];
            const int32_t* words = zqcTriangleData(&(*triangles)[t]);
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t v = words[k];
                auto [it, added] = part.local.try_emplace(v, static_cast<int32_t>(part.vertices.size()));
                if (added) part.vertices.push_back(v);
                cornerLocal[size_t(t) * 3 + k] = it->second;
            }
        }
        std::vector<KXC_POLYVERTEX> split;
        for (auto& [material, part] : parts) {
            part.start = static_cast<int32_t>(split.size());
            for (int32_t v : part.vertices) {
                KXC_POLYVERTEX copy{};
                // An index outside the vertex list gets a blank vertex, so the corner still ends
                // up with a valid index.
                if (v >= 0 && v < vertices->count) copy = (*vertices)[v];
                split.push_back(copy);
            }
        }
        // The vertices are replaced before any triangle is rewritten, so running out of memory
        // leaves both lists as they were.
        if (!Replace(vertices, split)) throw std::bad_alloc();
        for (int32_t t = 0; t < triangles->count; ++t) {
            const int32_t start = parts[(*triangles)[t].materialIndex].start;
            int32_t* words = zqcTriangleData(&(*triangles)[t]);
            for (int32_t k = 0; k < 3; ++k) words[k] = start + cornerLocal[size_t(t) * 3 + k];
        }
        return 0;
    } catch (const std::bad_alloc&) {
        kxcError(201, "Memory allocation error.");
        return 201;
    }
}

// Writes a slot number into each vertex's tangent and returns the number of slots, or -1 when
// memory runs out. Vertices share a slot when position, normal and binormal agree; the caller has
// put the material index in binormal. UVs are not compared, so frames are smoothed across UV
// seams. Sorted keys A, A, B, C get slots 0, 0, 1, 2, and the result is 3.
int32_t zqcGroupTangentVertices(KXC_POLYVERTEX* vertices, int32_t count) {
    try {
        std::vector<int32_t> order(static_cast<size_t>(std::max(count, 0)));
        std::iota(order.begin(), order.end(), 0);
        auto key = [vertices](int32_t i) {
            return std::tuple(vertices[i].position, vertices[i].normal, vertices[i].binormal);
        };
        // Sorting brings equal keys together, so comparing neighbours is enough. The key leaves
        // out tangent, which the loop below overwrites.
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
        int32_t slots = 0;
        for (size_t s = 0; s < order.size(); ++s) {
            if (s > 0 && key(order[s]) != key(order[s - 1])) ++slots;
            vertices[order[s]].tangent = slots;
        }
        return order.empty() ? 0 : slots + 1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

namespace {

// The arrays one pass reads from, and the morph target that receives its results.
struct SourceSet {
    const KXC_ARRAY<KXC_FLOAT3>* positions;
    const KXC_ARRAY<KXC_FLOAT2>* uvs;
    KXC_MORPHTARGET* target;  // null for the base
};

// An index outside the array, such as -1 for a missing UV, reads as a zero value.
template <class T>
T At(const KXC_ARRAY<T>& array, int32_t index) {
    return index >= 0 && index < array.count ? array[index] : T{};
}

// Works in a fixed order: split vertices by material, mark those that need frames, group them into
// slots, then sum and store frames for the base and each suitable morph target. Returns 0 also
// when no triangle needs frames.
int CreateModelTangents(KXC_MESHMODEL* model, const KXC_OBJECT* object, const std::vector<int32_t>& normalMapUvSet,
                        const std::vector<uint32_t>& needs) {
    KXC_MESH& mesh = model->mesh;
    auto materialNeeds = [&](int32_t m) {
        return m >= 0 && m < static_cast<int32_t>(needs.size()) && (needs[size_t(m)] & kNeedsTangentSpace);
    };
    // Must come before the marking: a vertex has room for one material index only, so a shared one
    // would keep just the last material written.
    if (int r = zqcSplitVerticesByMaterial(&model->triangles, &mesh.polygonVertices, object->materials.count))
        return r;
    KXC_ARRAY<KXC_POLYVERTEX>& vertices = mesh.polygonVertices;
    for (int32_t i = 0; i < vertices.count; ++i) vertices[i].tangent = vertices[i].binormal = -1;
    bool marked = false;
    for (int32_t t = 0; t < model->triangles.count; ++t) {
        KXC_TRIANGLE& tri = model->triangles[t];
        if (!materialNeeds(tri.materialIndex)) continue;
        const int32_t* words = zqcTriangleData(&tri);
        for (int32_t k = 0; k < 3; ++k) {
            if (words[k] < 0 || words[k] >= vertices.count) continue;
            vertices[words[k]].tangent = -2;
            // A temporary use of the field: it keeps different materials in separate slots during
            // grouping. Unmarked vertices keep -1 and so never share a slot with marked ones.
            vertices[words[k]].binormal = tri.materialIndex;
            marked = true;
        }
    }
    if (!marked) return 0;
    const char* nodeName = model->nodeIndex >= 0 && model->nodeIndex < object->nodes.count
                               ? object->nodes[model->nodeIndex].name.c_str()
                               : "";
    kxcPrintLog("Create tangents and binormals in model \"%s\".\n", nodeName);
    if (mesh.uvs.count <= 0) {
        kxcError(100, "No UVs to create tangents and binormals in model \"%s\".\n", nodeName);
        return 100;
    }
    const int32_t slots = zqcGroupTangentVertices(vertices.items, vertices.count);
    if (slots < 0) {
        kxcError(201, "Memory allocation error.");
        return 201;
    }
    // Tangents and binormals use the same slot numbers, so this replaces the temporary material
    // index with the final one.
    for (int32_t i = 0; i < vertices.count; ++i) vertices[i].binormal = vertices[i].tangent;

    std::vector<SourceSet> sets{{&mesh.positions, &mesh.uvs, nullptr}};
    for (int32_t m = 0; m < mesh.morphTargets.count; ++m) {
        KXC_MORPHTARGET& target = mesh.morphTargets[m];
        if (!zqcMorphHasTangentSource(&target)) continue;
        // Whatever the target does not supply is read from the base mesh, using the same vertex
        // indices.
        sets.push_back({(target.presence & 0x1) ? &target.positions : &mesh.positions,
                        (target.presence & 0x40) ? &target.uvs : &mesh.uvs, &target});
    }
    try {
        std::vector<KXC_FLOAT3> tangents, binormals;
        for (const SourceSet& set : sets) {
            // Every set uses the same slots, so a target's arrays match the base arrays element
            // for element. Slots of vertices without a need stay zero.
            tangents.assign(size_t(slots), KXC_FLOAT3{0, 0, 0});
            binormals.assign(size_t(slots), KXC_FLOAT3{0, 0, 0});
            for (int32_t t = 0; t < model->triangles.count; ++t) {
                KXC_TRIANGLE& tri = model->triangles[t];
                if (!materialNeeds(tri.materialIndex)) continue;
                const int32_t* words = zqcTriangleData(&tri);
                // In range, since materialNeeds has checked the index and both vectors get one
                // entry per material.
                const int32_t uvSet = normalMapUvSet[size_t(tri.materialIndex)];
                KXC_FLOAT3 p[3];
                KXC_FLOAT2 uv[3];
                int32_t slot[3];
                bool valid = true;
                for (int32_t k = 0; k < 3; ++k) {
                    if (words[k] < 0 || words[k] >= vertices.count) {
                        valid = false;
                        break;
                    }
                    const KXC_POLYVERTEX& v = vertices[words[k]];
                    p[k] = At(*set.positions, v.position);
                    uv[k] = At(*set.uvs, uvSet >= 0 && uvSet < 4 ? v.uv[uvSet] : -1);
                    slot[k] = v.tangent;
                }
                if (!valid) continue;
                KXC_FLOAT3 tangent, binormal;
                zqcTriangleTangentFrame(p, uv, &tangent, &binormal);
                double angles[3];
                zqcTriangleAngles(p, angles);
                for (int32_t k = 0; k < 3; ++k) {
                    // Weighting by corner angle makes the sum independent of how a flat face is
                    // cut: a 90 degree corner split into two of 45 degrees adds the same total.
                    const auto a = static_cast<float>(angles[k]);
                    KXC_FLOAT3& ts = tangents[size_t(slot[k])];
                    KXC_FLOAT3& bs = binormals[size_t(slot[k])];
                    ts = {ts.x + tangent.x * a, ts.y + tangent.y * a, ts.z + tangent.z * a};
                    bs = {bs.x + binormal.x * a, bs.y + binormal.y * a, bs.z + binormal.z * a};
                }
            }
            for (KXC_FLOAT3& v : tangents) Normalize(&v);
            for (KXC_FLOAT3& v : binormals) Normalize(&v);
            KXC_ARRAY<KXC_FLOAT3>* outT = set.target ? &set.target->tangents : &mesh.tangents;
            KXC_ARRAY<KXC_FLOAT3>* outB = set.target ? &set.target->binormals : &mesh.binormals;
            // Thrown so that this failure takes the same error path as the vectors' own
            // allocations.
            if (!Replace(outT, tangents) || !Replace(outB, binormals)) throw std::bad_alloc();
            // Records that the target now has tangents (0x4) and binormals (0x8); later steps such
            // as appending vertex lists go by these bits.
            if (set.target) set.target->presence |= 0x4 | 0x8;
        }
    } catch (const std::bad_alloc&) {
        kxcError(201, "Memory allocation error.");
        return 201;
    }
    return 0;
}

}  // namespace

// Collects each material's UV set and needs once, then handles the models in turn. The first error
// stops the loop, and models already finished keep their frames.
int zqcCreateTangents(KXC_OBJECT* object) {
    std::vector<int32_t> normalMapUvSet;
    std::vector<uint32_t> needs;
    try {
        for (int32_t m = 0; m < object->materials.count; ++m) {
            const KXC_MATERIAL& material = object->materials[m];
            int32_t uvSet = 0;
            for (int32_t t = 0; t < material.textures.count; ++t)
                if (material.textures[t].mapKind == 0) {
                    // The first texture with mapKind 0 decides; a material without one uses UV set
                    // 0.
                    uvSet = material.textures[t].uvSetId;
                    break;
                }
            normalMapUvSet.push_back(uvSet);
            needs.push_back(material.vertexNeeds);
        }
    } catch (const std::bad_alloc&) {
        kxcError(201, "Memory allocation error.");
        return 201;
    }
    for (int32_t i = 0; i < object->meshModels.count; ++i) {
        KXC_MESHMODEL& model = object->meshModels[i];
        // Existing frames are kept only if both arrays are filled; with just one of them, both are
        // made anew.
        if (model.mesh.tangents.count >= 1 && model.mesh.binormals.count >= 1) continue;
        if (int r = CreateModelTangents(&model, object, normalMapUvSet, needs)) return r;
    }
    return 0;
}
