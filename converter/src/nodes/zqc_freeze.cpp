// Bone freezing: the geometry of frozen nodes moves to the node they freeze
// into, and the models of one node become one.
#include <cmath>
#include <cstring>
#include <vector>

#include "nodes/zqc_node.h"

namespace {

constexpr float kTiny = 1.1754944e-38f;

bool Valid(const KXC_ARRAY<KXC_NODE>& nodes, int32_t i) { return i >= 0 && i < nodes.count; }

KXC_FLOAT3 Point(const KXC_FLOAT3& p, const float* m) {
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

void Directions(KXC_ARRAY<KXC_FLOAT3>* a, const float* m) {
    for (int32_t i = 0; i < a->count; ++i) {
        const KXC_FLOAT3 v = (*a)[i];
        KXC_FLOAT3 d = {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                        v.x * m[2] + v.y * m[6] + v.z * m[10]};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length > kTiny) d = {d.x / length, d.y / length, d.z / length};
        (*a)[i] = d;
    }
}

void Points(KXC_ARRAY<KXC_FLOAT3>* a, const float* m) {
    for (int32_t i = 0; i < a->count; ++i) (*a)[i] = Point((*a)[i], m);
}

// to = first followed by second, in a fresh pool block; false when out of memory.
template <class T>
bool Concat(KXC_ARRAY<T>* to, const KXC_ARRAY<T>& first, const KXC_ARRAY<T>& second) {
    const int32_t count = first.count + second.count;
    if (count == 0) {
        zqcClearArray(to);
        return true;
    }
    auto* items = static_cast<T*>(ZQC_MALLOC(sizeof(T) * static_cast<size_t>(count)));
    if (!items) return false;
    if (first.count) std::memcpy(items, first.items, sizeof(T) * static_cast<size_t>(first.count));
    if (second.count)
        std::memcpy(items + first.count, second.items, sizeof(T) * static_cast<size_t>(second.count));
    to->items = items;
    to->count = count;
    to->capacity = count;
    return true;
}

// A morph array of the merged model: each side's target array when it has
// one, else that side's base array, so the result stays parallel to the base.
template <class T>
bool MergeMorph(KXC_ARRAY<T>* out, const KXC_ARRAY<T>* a, const KXC_ARRAY<T>& aBase, const KXC_ARRAY<T>* b,
                const KXC_ARRAY<T>& bBase) {
    const bool aHas = a && a->count > 0, bHas = b && b->count > 0;
    if (!aHas && !bHas) {
        zqcClearArray(out);
        return true;
    }
    return Concat(out, aHas ? *a : aBase, bHas ? *b : bBase);
}

bool MergeTarget(KXC_MORPHTARGET* out, const KXC_MORPHTARGET* a, const KXC_MESH& aMesh, const KXC_MORPHTARGET* b,
                 const KXC_MESH& bMesh) {
    KXC_MORPHTARGET r;
    zqcInitMorphTarget(&r);
    const KXC_MORPHTARGET* named = a ? a : b;
    r.id = named->id;
    r.name = named->name;
    r.presence = (a ? a->presence : 0) | (b ? b->presence : 0);
    bool ok = MergeMorph(&r.positions, a ? &a->positions : nullptr, aMesh.positions, b ? &b->positions : nullptr,
                         bMesh.positions) &&
              MergeMorph(&r.normals, a ? &a->normals : nullptr, aMesh.normals, b ? &b->normals : nullptr, bMesh.normals) &&
              MergeMorph(&r.tangents, a ? &a->tangents : nullptr, aMesh.tangents, b ? &b->tangents : nullptr,
                         bMesh.tangents) &&
              MergeMorph(&r.binormals, a ? &a->binormals : nullptr, aMesh.binormals, b ? &b->binormals : nullptr,
                         bMesh.binormals) &&
              MergeMorph(&r.diffuse, a ? &a->diffuse : nullptr, aMesh.diffuse, b ? &b->diffuse : nullptr, bMesh.diffuse) &&
              MergeMorph(&r.specular, a ? &a->specular : nullptr, aMesh.specular, b ? &b->specular : nullptr,
                         bMesh.specular) &&
              MergeMorph(&r.uvs, a ? &a->uvs : nullptr, aMesh.uvs, b ? &b->uvs : nullptr, bMesh.uvs);
    *out = r;
    return ok;
}

int32_t Raise(int32_t index, int32_t by) { return index < 0 ? index : index + by; }

// Appends model b to model a; false when out of memory.
bool AppendModel(KXC_MESHMODEL* a, const KXC_MESHMODEL& b) {
    KXC_MESH& am = a->mesh;
    const KXC_MESH& bm = b.mesh;

    // Primitive groups with their vertex lists raised past a's vertices.
    KXC_ARRAY<KXC_POLYGON> polygons;
    if (!Concat(&polygons, a->polygons, b.polygons)) return false;
    for (int32_t i = a->polygons.count; i < polygons.count; ++i) {
        KXC_POLYGON& p = polygons[i];
        if (p.vertexCount <= 0 || !p.vertices) continue;
        auto* v = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * static_cast<size_t>(p.vertexCount)));
        if (!v) return false;
        for (int32_t k = 0; k < p.vertexCount; ++k) v[k] = Raise(p.vertices[k], am.polygonVertices.count);
        p.vertices = v;
    }

    KXC_ARRAY<KXC_POLYVERTEX> vertices;
    if (!Concat(&vertices, am.polygonVertices, bm.polygonVertices)) return false;
    for (int32_t i = am.polygonVertices.count; i < vertices.count; ++i) {
        KXC_POLYVERTEX& v = vertices[i];
        v.position = Raise(v.position, am.positions.count);
        v.normal = Raise(v.normal, am.normals.count);
        v.tangent = Raise(v.tangent, am.tangents.count);
        v.binormal = Raise(v.binormal, am.binormals.count);
        v.diffuse = Raise(v.diffuse, am.diffuse.count);
        v.specular = Raise(v.specular, am.specular.count);
        for (int32_t k = 0; k < v.uvCount && k < 4; ++k) v.uv[k] = Raise(v.uv[k], am.uvs.count);
        if (v.weightCount > 0) v.weightStart = Raise(v.weightStart, am.weights.count);
    }

    // Morph targets of either side, matched by identifier.
    KXC_ARRAY<KXC_MORPHTARGET> targets{0, nullptr, 0};
    const int32_t most = am.morphTargets.count + bm.morphTargets.count;
    if (most > 0) {
        targets.items = static_cast<KXC_MORPHTARGET*>(ZQC_MALLOC(sizeof(KXC_MORPHTARGET) * static_cast<size_t>(most)));
        if (!targets.items) return false;
        targets.capacity = most;
        for (int32_t i = 0; i < am.morphTargets.count; ++i) {
            const KXC_MORPHTARGET* other = nullptr;
            for (int32_t j = 0; j < bm.morphTargets.count; ++j)
                if (bm.morphTargets[j].id == am.morphTargets[i].id) other = &bm.morphTargets[j];
            if (!MergeTarget(&targets.items[targets.count++], &am.morphTargets[i], am, other, bm)) return false;
        }
        for (int32_t j = 0; j < bm.morphTargets.count; ++j) {
            bool matched = false;
            for (int32_t i = 0; i < am.morphTargets.count; ++i)
                if (am.morphTargets[i].id == bm.morphTargets[j].id) matched = true;
            if (!matched && !MergeTarget(&targets.items[targets.count++], nullptr, am, &bm.morphTargets[j], bm))
                return false;
        }
    }

    KXC_MESH merged = am;
    if (!Concat(&merged.positions, am.positions, bm.positions) || !Concat(&merged.normals, am.normals, bm.normals) ||
        !Concat(&merged.tangents, am.tangents, bm.tangents) || !Concat(&merged.binormals, am.binormals, bm.binormals) ||
        !Concat(&merged.diffuse, am.diffuse, bm.diffuse) || !Concat(&merged.specular, am.specular, bm.specular) ||
        !Concat(&merged.uvs, am.uvs, bm.uvs) || !Concat(&merged.weights, am.weights, bm.weights))
        return false;
    merged.polygonVertices = vertices;
    merged.morphTargets = targets;
    a->polygons = polygons;
    a->mesh = merged;
    return true;
}

void FreezeModel(KXC_MESHMODEL* model, const KXC_NODE& frozen, const KXC_NODE& target) {
    float inverseTargetWorld[16], m[16], inverse[16], j[16];
    zqcMatrixInverse(inverseTargetWorld, target.worldMatrix);
    zqcMatrixMultiply(m, frozen.inverseInitMatrix, frozen.worldMatrix);
    zqcMatrixMultiply(m, m, inverseTargetWorld);
    zqcMatrixMultiply(m, m, target.initMatrix);
    zqcMatrixInverse(inverse, m);
    zqcMatrixTranspose(j, inverse);
    KXC_MESH& mesh = model->mesh;
    Points(&mesh.positions, m);
    Directions(&mesh.normals, j);
    Directions(&mesh.tangents, j);
    Directions(&mesh.binormals, j);
    for (int32_t t = 0; t < mesh.morphTargets.count; ++t) {
        KXC_MORPHTARGET& mt = mesh.morphTargets[t];
        Points(&mt.positions, m);
        Directions(&mt.normals, j);
        Directions(&mt.tangents, j);
        Directions(&mt.binormals, j);
    }
}

}  // namespace

void* zqcAppendGrow(int32_t added, size_t size, int32_t oldCount, void* array, void* addedData) {
    void* grown = ZQC_REALLOC(array, size * static_cast<size_t>(oldCount + added));
    if (grown && added > 0)
        std::memcpy(static_cast<char*>(grown) + size * static_cast<size_t>(oldCount), addedData,
                    size * static_cast<size_t>(added));
    zqcFree(addedData);
    return grown;
}

bool zqcFindFreezeParents(KXC_ARRAY<KXC_NODE>* nodes, int32_t first, int32_t inherited) {
    if (!Valid(*nodes, first)) return false;
    bool any = false;
    struct Visit {
        int32_t node, inherited;
    };
    std::vector<Visit> stack{{first, inherited}};
    std::vector<char> seen(static_cast<size_t>(nodes->count), 0);
    while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        if (seen[v.node]) continue;
        seen[v.node] = 1;
        KXC_NODE& node = (*nodes)[v.node];
        int32_t passed;
        if (v.inherited != -1) {
            node.freezeTarget = passed = v.inherited;
        } else if ((node.flags & ZQC_NODE_FREEZE_PARENT) && Valid(*nodes, node.parent)) {
            node.freezeTarget = passed = node.parent;
        } else {
            node.freezeTarget = -1;
            passed = (node.flags & ZQC_NODE_FREEZE) ? v.node : -1;
        }
        if (node.freezeTarget != -1) any = true;
        int32_t guard = 0;
        for (int32_t c = node.firstChild; Valid(*nodes, c) && guard++ < nodes->count; c = (*nodes)[c].nextSibling)
            stack.push_back({c, passed});
    }
    return any;
}

int zqcFreezeBones(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    // Nodes the walk does not reach freeze nowhere.
    for (int32_t i = 0; i < nodes.count; ++i) nodes[i].freezeTarget = -1;
    if (!zqcFindFreezeParents(&nodes, 0, -1)) return 0;
    for (int32_t i = 0; i < object->meshModels.count; ++i) {
        KXC_MESHMODEL& model = object->meshModels[i];
        if (!Valid(nodes, model.nodeIndex)) continue;
        KXC_NODE& frozen = nodes[model.nodeIndex];
        if (!Valid(nodes, frozen.freezeTarget)) continue;
        if (frozen.flags & ZQC_NODE_BONE) {
            kxcError(100, "CANNOT FREEZE BONE NODE.(\"%s\")", frozen.name.c_str());
            return 100;
        }
        KXC_NODE& target = nodes[frozen.freezeTarget];
        FreezeModel(&model, frozen, target);
        model.nodeIndex = frozen.freezeTarget;
        target.flags |= frozen.flags & (ZQC_NODE_RIGID_MESH | ZQC_NODE_ENVELOPE_MESH);
    }

    int32_t kept = 0;
    for (int32_t i = 0; i < object->meshModels.count; ++i) {
        const KXC_MESHMODEL model = object->meshModels[i];
        int32_t into = -1;
        for (int32_t k = 0; k < kept; ++k)
            if (object->meshModels[k].nodeIndex == model.nodeIndex) into = k;
        if (into >= 0) {
            if (!AppendModel(&object->meshModels[into], model)) {
                kxcError(201, "Memopry allocation error.");
                return 201;
            }
            continue;
        }
        object->meshModels[kept++] = model;
    }
    object->meshModels.count = kept;

    kept = 0;
    for (int32_t i = 0; i < object->meshModels.count; ++i)
        if (object->meshModels[i].polygons.count > 0) object->meshModels[kept++] = object->meshModels[i];
    object->meshModels.count = kept;
    return 0;
}
