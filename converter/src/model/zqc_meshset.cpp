// Triangle keys and matrix lists, grouping into subobjects and triangle
// groups, and the per-group meshsets.
#include "model/zqc_meshset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "zqc.h"
#include "driver/zqc_internal.h"
#include "model/zqc_model.h"

namespace {

// Serves both as the code passed to kxcError and as the return value. Any nonzero result means
// failure to the callers here.
constexpr int kMemory = 201;
constexpr size_t kNameLimit = 1023;

int MemoryError(const char* text) {
    kxcError(kMemory, "%s", text);
    return kMemory;
}

// Names longer than the runtime name field are cut there.
int SetName(KXC_TEXT* name, const std::string& value) {
    return zqcSetTextN(name, value.c_str(), std::min(value.size(), kNameLimit));
}

// The pointer belongs to the node's name and is valid only as long as that name is unchanged. An
// index out of range gives an empty string.
const char* NodeName(const KXC_OBJECT* object, int32_t index) {
    return index >= 0 && index < object->nodes.count ? object->nodes[index].name.c_str() : "";
}

// Null stands for "no material". Callers then work with flags and vertex needs of 0.
const KXC_MATERIAL* MaterialAt(const KXC_OBJECT* object, int32_t index) {
    return index >= 0 && index < object->materials.count ? &object->materials[index] : nullptr;
}

bool Rigid(uint32_t key) { return (key & ZQC_KEY_SKINNING) == ZQC_KEY_RIGID; }
bool Pliable(uint32_t key) { return (key & ZQC_KEY_SKINNING) == ZQC_KEY_PLIABLE; }

// The node a rigid triangle moves with.
int32_t SkinNode(KXC_TRIANGLE* t, int32_t modelNode) {
    // The matrix list is in ascending order, so entry 0 is the lowest node index. A triangle
    // without weights follows the node of its model.
    return t->matrixCount > 0 ? zqcTriangleMatrices(t)[0] : modelNode;
}

}  // namespace

const char* zqcGetSubObjectTypeName(uint32_t key) {
    // The result lives in one static buffer that the next call overwrites. Copy or format it
    // before calling again, and do not call this from several threads at once.
    static char buffer[16];
    const char* skin = (key & ZQC_KEY_SKINNING) == ZQC_KEY_PLIABLE ? "plb" : "rgd";
    const uint32_t kind = key & 7;
    // Any kind other than translucent or punch-through is named as opaque.
    const char* part = kind == ZQC_KEY_TRANSLUCENT ? "_tr" : kind == ZQC_KEY_PUNCHTHROUGH ? "_pt" : "_op";
    std::snprintf(buffer, sizeof buffer, "%s%s", skin, part);
    return buffer;
}

// Rounds up to one of two sizes: 0, 1 or 2 weights give 2, and 3 or more give 4. Since
// zqcBuildMeshsets puts the result in the group key, pliable triangles of different sizes go to
// different groups.
int32_t zqcGetWeightsPerVertex(int32_t weightCount, const KXRConvertOptions* options) {
    if (options->vertexFormat != ZQC_VERTEX_FORMAT_COMMON && options->vtxMaxBoneUniform) return 4;
    return weightCount > 2 ? 4 : 2;
}

// ---- sorted lists ------------------------------------------------------------------------------

int32_t zqcUnionSize(const int32_t* a, int32_t aCount, const int32_t* b, int32_t bCount) {
    // Both lists must be ascending and free of duplicates. With {1,3,5} and {3,4}, the loop counts
    // 1, 3 and 4, then the leftover 5 is added for a total of 4.
    int32_t i = 0, j = 0, n = 0;
    while (i < aCount && j < bCount) {
        if (a[i] < b[j]) ++i;
        else if (b[j] < a[i]) ++j;
        else ++i, ++j;
        ++n;
    }
    return n + (aCount - i) + (bCount - j);
}

void zqcMergeSets(int32_t* a, int32_t aCount, const int32_t* b, int32_t bCount, int32_t unionSize) {
    // From the end, so `a` can be filled in place.
    int32_t i = aCount - 1, j = bCount - 1, k = unionSize - 1;
    // `a` must have room for `unionSize` entries, and that number must be the exact size of the
    // union. Merging {3,4} into {1,3,5} writes 5, 4 and 3 into slots 3, 2 and 1. Once `b` is used
    // up, the rest of `a` is already in place, so the 1 is not touched.
    while (j >= 0) {
        if (i >= 0 && a[i] > b[j]) a[k--] = a[i--];
        else if (i >= 0 && a[i] == b[j]) a[k--] = a[i--], --j;
        else a[k--] = b[j--];
    }
}

// Tells whether all of `b` is in `a`, not the other way round. An empty `b` gives true. Both lists
// must be ascending without duplicates, because a matched entry of `a` is used up by the step
// after it.
bool zqcIsSubset(const int32_t* a, int32_t aCount, const int32_t* b, int32_t bCount) {
    int32_t i = 0;
    for (int32_t j = 0; j < bCount; ++j) {
        while (i < aCount && a[i] < b[j]) ++i;
        if (i == aCount || a[i] != b[j]) return false;
        ++i;
    }
    return true;
}

// ---- triangles -------------------------------------------------------------------------------------

int zqcSetTriangleMatrices(KXC_TRIANGLE* t, const KXC_MESH* mesh) {
    const int32_t* corner = zqcTriangleData(t);
    // A corner whose vertex index is out of range keeps a null entry here, and the second loop
    // skips it.
    const KXC_POLYVERTEX* v[3] = {};
    int32_t sum = 0;
    t->uvSetCount = t->weightCount = 0;
    for (int c = 0; c < 3; ++c) {
        if (corner[c] < 0 || corner[c] >= mesh->polygonVertices.count) continue;
        v[c] = &mesh->polygonVertices[corner[c]];
        t->uvSetCount = std::max(t->uvSetCount, v[c]->uvCount);
        t->weightCount = std::max(t->weightCount, v[c]->weightCount);
        // The sum counts a node again for each corner that uses it, so it is an upper limit for
        // the list built below. Negative counts must not lower it.
        if (v[c]->weightCount > 0) sum += v[c]->weightCount;
    }
    // A heap list from an earlier call is released first, so the function can be run again on the
    // same triangle.
    if (t->matrices) zqcFree(t->matrices);
    t->matrices = nullptr;
    t->matrixCount = 0;
    // Without weights the matrix count stays 0, which makes SkinNode fall back to the model's
    // node.
    if (sum == 0) return 0;
    int32_t* list = t->inlineMatrices;
    // Three corners with four weights each make 12 entries, which still go into the inline list.
    // The choice rests on the sum before duplicates are removed, so a heap list may end up holding
    // far fewer entries.
    if (sum > 12) {
        list = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * size_t(sum)));
        if (!list) return MemoryError("Memory allocation error.");
        t->matrices = list;
    }
    int32_t n = 0;
    for (int c = 0; c < 3; ++c) {
        if (!v[c]) continue;
        for (int32_t w = 0; w < v[c]->weightCount; ++w) {
            const int32_t at = v[c]->weightStart + w;
            if (at < 0 || at >= mesh->weights.count) continue;
            const int32_t node = mesh->weights[at].node;
            // Sorted insertion without duplicates: nodes 7, 3, 7 give {7}, then {3,7}, and the
            // last 7 is dropped. SkinNode depends on this order, as do the set functions above for
            // any lists passed to them.
            int32_t pos = 0;
            while (pos < n && list[pos] < node) ++pos;
            if (pos < n && list[pos] == node) continue;
            // The move writes up to list[n]. That stays inside the list because each entry stems
            // from one weight counted in `sum`.
            std::memmove(list + pos + 1, list + pos, sizeof(int32_t) * size_t(n - pos));
            list[pos] = node;
            ++n;
        }
    }
    t->matrixCount = n;
    return 0;
}

// Fills in the matrix, weight and UV set counts that zqcGetSubObjectKey and the grouping in
// zqcBuildMeshsets read from each triangle. Stops at the first failed allocation and returns its
// code.
int zqcSetModelTriangleMatrices(KXC_OBJECT* object) {
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        KXC_MESHMODEL& model = object->meshModels[m];
        for (int32_t t = 0; t < model.triangles.count; ++t)
            if (int r = zqcSetTriangleMatrices(&model.triangles[t], &model.mesh)) return r;
    }
    return 0;
}

uint32_t zqcGetSubObjectKey(const KXC_MESHMODEL* model, const KXC_MATERIAL* material, const KXC_TRIANGLE* t,
                            const KXRConvertOptions* options) {
    uint32_t key = 0;
    // For a triangle with one matrix, mode 0 gives rigid while modes 1 and 2 give pliable. Without
    // any matrix, modes 0 and 1 give rigid and only mode 2 gives pliable. Another mode sets no
    // skinning bits.
    switch (options->pliableMesh) {
        case 0: key = t->matrixCount < 2 ? ZQC_KEY_RIGID : ZQC_KEY_PLIABLE; break;
        case 1: key = t->matrixCount <= 0 ? ZQC_KEY_RIGID : ZQC_KEY_PLIABLE; break;
        case 2: key = ZQC_KEY_PLIABLE; break;
        default: break;
    }
    const uint32_t flags = material ? material->flags : 0;
    auto byFlags = [flags]() -> uint32_t {
        // The three bits are compared as a whole, so a material with both 0x20000 and 0x40000 set
        // counts as opaque.
        switch (flags & 0x70000) {
            case 0x20000: return ZQC_KEY_TRANSLUCENT;
            case 0x40000: return ZQC_KEY_PUNCHTHROUGH;
            default: return ZQC_KEY_OPAQUE;
        }
    };
    // With this flag the material alone decides the kind, and vertex alpha is not looked at.
    if (flags & 0x80000) return key | byFlags();
    const KXC_MESH& mesh = model->mesh;
    if (material && (material->vertexNeeds & 0x8) && mesh.diffuse.count > 0) {
        const int32_t* corner = t->data ? t->data : t->inlineData;
        // One corner below the boundary is enough. An alpha equal to the boundary does not count
        // as below.
        auto below = [&](const KXC_ARRAY<KXC_COLOR>& colours) {
            for (int c = 0; c < 3; ++c) {
                if (corner[c] < 0 || corner[c] >= mesh.polygonVertices.count) continue;
                const int32_t d = mesh.polygonVertices[corner[c]].diffuse;
                if (d >= 0 && d < colours.count && colours[d].a < options->vtxAlphaBoundary) return true;
            }
            return false;
        };
        if (below(mesh.diffuse)) return key | ZQC_KEY_TRANSLUCENT;
        // A triangle that is opaque in its base colours can still turn translucent through a morph
        // target. The base vertex's diffuse index is used for the target's array too, since the
        // two run parallel.
        for (int32_t m = 0; m < mesh.morphTargets.count; ++m) {
            const KXC_MORPHTARGET& target = mesh.morphTargets[m];
            if ((target.presence & 0x10) && below(target.diffuse)) return key | ZQC_KEY_TRANSLUCENT;
        }
    }
    return key | byFlags();
}

// ---- grouping ------------------------------------------------------------------------------------------

namespace {

// Triangles share a group only when all four fields match. The node is part of the key, so
// triangles of models on different nodes are never mixed.
struct GroupKey {
    KXC_SUBOBJECT* sub;
    int32_t node, material, skin;  // skin: the skin node, or the weights per vertex
    // Compares every field. GroupKeyHash covers the same fields, and a field added here should go
    // into the hash as well to keep lookups spread out.
    bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const {
        size_t h = std::hash<const void*>()(k.sub);
        // The multiplication makes the order of the fields matter, so swapping node and material
        // gives a different mix. Unsigned overflow simply wraps.
        for (int32_t v : {k.node, k.material, k.skin}) h = h * 1000003u ^ std::hash<int32_t>()(v);
        return h;
    }
};

int NameGroupsAndSubObjects(KXC_OBJECT* object) {
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        // The type name comes from a static buffer, so each format call may use it only once. A
        // rigid opaque subobject of an object called "body" becomes "rgd_op_body".
        if (SetName(&s->name, zqcFormat("%s_%s", zqcGetSubObjectTypeName(s->key), object->name.c_str())))
            return MemoryError("Memory allocation error.");
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            const KXC_MATERIAL* material = MaterialAt(object, g->materialIndex);
            const char* materialName = material ? material->name.c_str() : "";
            // Pliable groups carry their weight count, as in "plb_op_skin_w4_root", because they
            // have no single skin node. Rigid ones name both nodes, as in "rgd_op_skin_root_arm".
            std::string name =
                Pliable(g->key) ? zqcFormat("%s_%s_w%d_%s", zqcGetSubObjectTypeName(g->key), materialName,
                                            g->weightsPerVertex, NodeName(object, g->nodeIndex))
                                : zqcFormat("%s_%s_%s_%s", zqcGetSubObjectTypeName(g->key), materialName,
                                            NodeName(object, g->nodeIndex), NodeName(object, g->secondNodeIndex));
            if (SetName(&g->name, name)) return MemoryError("Memory allocation error.");
        }
    }
    return 0;
}

}  // namespace

// ---- per-group meshsets --------------------------------------------------------------------------

namespace {

// Numbers the entries of one attribute kind by first use. The map keeps -1
// outside the entries in use, so a reset costs what the last use touched,
// not the size of the model: a model cut into many groups stays linear.
class Renumber {
public:
    void Reset(int32_t count) {
        // The old entries must be reset through `used_` before that list is cleared, since it is
        // the only record of which map entries are in use.
        for (int32_t old : used_) map_[size_t(old)] = -1;
        used_.clear();
        if (size_t(count) > map_.size()) map_.resize(size_t(count), -1);
        count_ = count;
    }
    // The new index of `old`; an index outside the source becomes 0.
    int32_t operator()(int32_t old) {
        // Such an index is not added to `used_`, so it causes no value to be copied.
        if (old < 0 || old >= count_) return 0;
        // The indices 7, 2, 7 come back as 0, 1, 0, and `used_` then holds {7, 2}.
        if (map_[size_t(old)] < 0) {
            map_[size_t(old)] = int32_t(used_.size());
            used_.push_back(old);
        }
        return map_[size_t(old)];
    }
    // Position is the new index and content the old one. The reference shows the current state, so
    // it must be read before the next Reset.
    const std::vector<int32_t>& Used() const { return used_; }

private:
    std::vector<int32_t> map_;
    std::vector<int32_t> used_;
    int32_t count_ = 0;
};

// Puts the value at old index used[i] into slot i. The indices are not checked here and must lie
// inside `from`, which Renumber ensures when it was reset with that array's count. An empty list
// is a success with an empty array, so false always means a failed allocation.
template <class T>
bool CopyUsed(KXC_ARRAY<T>* to, const KXC_ARRAY<T>& from, const std::vector<int32_t>& used) {
    zqcClearArray(to);
    if (used.empty()) return true;
    to->items = static_cast<T*>(ZQC_MALLOC(sizeof(T) * used.size()));
    if (!to->items) return false;
    to->count = to->capacity = int32_t(used.size());
    for (size_t i = 0; i < used.size(); ++i) to->items[i] = from.items[used[i]];
    return true;
}

// A morph array that is parallel to its base; one whose length differs is left out.
template <class T>
bool CopyMorph(KXC_ARRAY<T>* to, const KXC_ARRAY<T>& from, int32_t baseCount, const std::vector<int32_t>& used,
               uint32_t flag, uint32_t* presence) {
    // A skipped array is not an error. The presence bit is set only after a copy, so it tells
    // readers whether the target really has the array.
    if (from.count != baseCount || used.empty()) return true;
    if (!CopyUsed(to, from, used)) return false;
    *presence |= flag;
    return true;
}

}  // namespace

namespace {

// Shared by all groups of one build, so the renumbering map is allocated once and the model of a
// node is found without a search.
struct MeshsetScratch {
    Renumber number;
    std::unordered_map<int32_t, KXC_MESHMODEL*> models;  // by node: the first model
};

int CreateMeshset(KXC_OBJECT* object, KXC_TRIGROUP* g, const KXRConvertOptions* options, MeshsetScratch* scratch) {
    auto found = scratch->models.find(g->nodeIndex);
    KXC_MESHMODEL* model = found == scratch->models.end() ? nullptr : found->second;
    auto* mesh = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
    if (!mesh) return MemoryError("Memory allocation error [Create Meshset]");
    zqcInitMesh(mesh);
    g->meshset = mesh;
    // The mesh is linked into the object before it is filled, so an early error return does not
    // leave it unreachable.
    zqcAppendMesh(&object->meshes, mesh);
    if (zqcSetText(&mesh->name, g->name.c_str())) return MemoryError("Memory allocation error [Create Meshset]");
    // An empty group has no first triangle to ask, so its own key is taken.
    mesh->key = g->triangles.count > 0 ? int32_t(g->triangles[0].key) : int32_t(g->key);
    mesh->uvSetCount = g->uvSetCount;
    mesh->weightsPerVertex = g->weightsPerVertex;
    mesh->nodeIndex = g->nodeIndex;
    // Without a model for the node, the group keeps a named meshset with no geometry, and that
    // counts as success.
    if (!model) return 0;
    const KXC_MESH& src = model->mesh;
    const KXC_MATERIAL* material = MaterialAt(object, g->materialIndex);
    const uint32_t needs = material ? material->vertexNeeds : 0;
    mesh->uvFormat = material ? material->uvNumberFormat : 0;
    uint32_t flags = needs & (ZQC_MESH_NORMALS | ZQC_MESH_TANGENTS | ZQC_MESH_BINORMALS | ZQC_MESH_DIFFUSE |
                              ZQC_MESH_OBJECT_NORMAL_MAP);
    if ((needs & ZQC_MESH_SPECULAR) && src.specular.count > 0) flags |= ZQC_MESH_SPECULAR;
    // Reversing X matters only together with an object-space normal map, so the flag is dropped
    // when that need is absent.
    if ((needs & ZQC_MESH_REVERSE_X) && (needs & ZQC_MESH_OBJECT_NORMAL_MAP)) flags |= ZQC_MESH_REVERSE_X;
    // An attribute the model lacks has nothing to name; keep the flag off.
    if (src.normals.count == 0) flags &= ~ZQC_MESH_NORMALS;
    if (src.tangents.count == 0) flags &= ~ZQC_MESH_TANGENTS;
    if (src.binormals.count == 0) flags &= ~ZQC_MESH_BINORMALS;
    if (src.diffuse.count == 0) flags &= ~ZQC_MESH_DIFFUSE;
    mesh->attributeFlags = flags;

    const bool pliable = Pliable(g->key);
    try {
        Renumber& number = scratch->number;
        if (src.morphTargets.count > 0) {
            mesh->morphTargets.items =
                static_cast<KXC_MORPHTARGET*>(ZQC_MALLOC(sizeof(KXC_MORPHTARGET) * size_t(src.morphTargets.count)));
            if (!mesh->morphTargets.items) return MemoryError("Memory allocation error [Create Meshset]");
            // The meshset gets as many morph targets as the model, in the same order, even when
            // none of their arrays are copied. That lets `m` index both sides further down.
            mesh->morphTargets.count = mesh->morphTargets.capacity = src.morphTargets.count;
            for (int32_t m = 0; m < src.morphTargets.count; ++m) {
                KXC_MORPHTARGET& target = mesh->morphTargets[m];
                zqcInitMorphTarget(&target);
                target.id = src.morphTargets[m].id;
                if (zqcSetText(&target.name, src.morphTargets[m].name.c_str()))
                    return MemoryError("Memory allocation error [Create Meshset]");
            }
        }

        // Vertices, by first use through the triangles' corners.
        number.Reset(src.polygonVertices.count);
        // Rewrites the group's own triangles: from here on their corners index the meshset's
        // vertices, no longer the model's. Corners (10,11,12) and (12,11,13) become (0,1,2) and
        // (2,1,3). Running this twice on one group would therefore read the wrong vertices.
        for (int32_t i = 0; i < g->triangles.count; ++i) {
            int32_t* corner = zqcTriangleData(&g->triangles[i]);
            for (int c = 0; c < 3; ++c) corner[c] = number(corner[c]);
        }
        if (!CopyUsed(&mesh->polygonVertices, src.polygonVertices, number.Used()))
            return MemoryError("Memory allocation error [Create Meshset]");
        KXC_ARRAY<KXC_POLYVERTEX>& vertices = mesh->polygonVertices;
        // A rigid group moves with one node, so its vertices need no weights, and the weight array
        // is not copied for it either.
        if (!pliable)
            for (int32_t v = 0; v < vertices.count; ++v) vertices[v].weightCount = vertices[v].weightStart = 0;

        // One attribute kind: renumber the vertices' indices and copy the used values.
        auto attribute = [&](auto member, auto base, auto morphArray, uint32_t morphFlag, bool morphOn) -> bool {
            const auto& from = src.*base;
            // Each attribute kind has its own index space, so the numbering starts afresh. All
            // vertices must be renumbered before the copy, which relies on the complete list of
            // used indices.
            number.Reset(from.count);
            for (int32_t v = 0; v < vertices.count; ++v) vertices[v].*member = number(vertices[v].*member);
            if (!CopyUsed(&(mesh->*base), from, number.Used())) return false;
            if (!morphOn) return true;
            for (int32_t m = 0; m < src.morphTargets.count; ++m) {
                const KXC_MORPHTARGET& s = src.morphTargets[m];
                // Morph values are picked with the base's list of used indices, which keeps them
                // parallel to the reduced base array.
                if (!(s.presence & morphFlag)) continue;
                if (!CopyMorph(&(mesh->morphTargets[m].*morphArray), s.*morphArray, from.count, number.Used(),
                               morphFlag, &mesh->morphTargets[m].presence))
                    return false;
            }
            return true;
        };
        // Positions are taken whatever the material needs. For an attribute whose flag is off, the
        // vertices keep the model's index and the meshset's array stays empty, so check the
        // attribute flags before following such an index.
        bool ok = attribute(&KXC_POLYVERTEX::position, &KXC_MESH::positions, &KXC_MORPHTARGET::positions, 0x1,
                            options->morphVtxPosition != 0);
        if (ok && (flags & ZQC_MESH_NORMALS))
            ok = attribute(&KXC_POLYVERTEX::normal, &KXC_MESH::normals, &KXC_MORPHTARGET::normals, 0x2,
                           options->morphVtxNormal != 0);
        if (ok && (flags & ZQC_MESH_TANGENTS))
            ok = attribute(&KXC_POLYVERTEX::tangent, &KXC_MESH::tangents, &KXC_MORPHTARGET::tangents, 0x4,
                           options->morphVtxNormal != 0);
        if (ok && (flags & ZQC_MESH_BINORMALS))
            ok = attribute(&KXC_POLYVERTEX::binormal, &KXC_MESH::binormals, &KXC_MORPHTARGET::binormals, 0x8,
                           options->morphVtxNormal != 0);
        if (ok && (flags & ZQC_MESH_DIFFUSE))
            ok = attribute(&KXC_POLYVERTEX::diffuse, &KXC_MESH::diffuse, &KXC_MORPHTARGET::diffuse, 0x10,
                           options->morphVtxColor != 0);
        if (ok && (flags & ZQC_MESH_SPECULAR))
            ok = attribute(&KXC_POLYVERTEX::specular, &KXC_MESH::specular, &KXC_MORPHTARGET::specular, 0x20,
                           options->morphVtxColor != 0);
        if (!ok) return MemoryError("Memory allocation error [Create Meshset]");

        if (src.uvs.count > 0) {
            number.Reset(src.uvs.count);
            for (int32_t v = 0; v < vertices.count; ++v) {
                // At most four UV sets per vertex are renumbered. The sets share one value array,
                // so a value used by two sets is copied once.
                const int32_t n = std::clamp(vertices[v].uvCount, 0, 4);
                for (int32_t k = 0; k < n; ++k) vertices[v].uv[k] = number(vertices[v].uv[k]);
            }
            if (!CopyUsed(&mesh->uvs, src.uvs, number.Used()))
                return MemoryError("Memory allocation error [Create Meshset]");
            if (options->morphVtxUV)
                for (int32_t m = 0; m < src.morphTargets.count; ++m) {
                    const KXC_MORPHTARGET& s = src.morphTargets[m];
                    if ((s.presence & 0x40) && !CopyMorph(&mesh->morphTargets[m].uvs, s.uvs, src.uvs.count,
                                                          number.Used(), 0x40, &mesh->morphTargets[m].presence))
                        return MemoryError("Memory allocation error [Create Meshset]");
                }
        }

        if (pliable && src.weights.count > 0) {
            // Each vertex's run of weights keeps together, numbered by first use.
            number.Reset(src.weights.count);
            std::vector<int32_t> used;
            std::vector<int32_t> start;  // new first weight per numbered run
            for (int32_t v = 0; v < vertices.count; ++v) {
                KXC_POLYVERTEX& vertex = vertices[v];
                // A run of weights is identified by its first index, so vertices that start at the
                // same weight share one copied run.
                const int32_t first = vertex.weightStart;
                if (vertex.weightCount <= 0 || first < 0 || first >= src.weights.count) {
                    vertex.weightCount = std::max(vertex.weightCount, 0);
                    vertex.weightStart = 0;
                    continue;
                }
                // Cuts a run that would reach past the end of the model's weights.
                vertex.weightCount = std::min(vertex.weightCount, src.weights.count - first);
                const int32_t run = number(first);
                // The run number equals the size of `start` only when the run is new. Runs of 2
                // weights at 10, 3 at 4 and again 2 at 10 get the numbers 0, 1, 0. Then `used` is
                // {10,11,4,5,6}, `start` is {0,2}, and the vertices start at 0, 2 and 0.
                if (run == int32_t(start.size())) {
                    start.push_back(int32_t(used.size()));
                    for (int32_t w = 0; w < vertex.weightCount; ++w) used.push_back(first + w);
                }
                vertex.weightStart = start[size_t(run)];
            }
            if (!CopyUsed(&mesh->weights, src.weights, used))
                return MemoryError("Memory allocation error [Create Meshset]");
        }
    } catch (const std::bad_alloc&) {
        // The vectors and the map report a lack of memory by throwing. It is turned into the same
        // return code as a failed ZQC_MALLOC.
        return MemoryError("Memory allocation error [Create Meshset]");
    }
    return 0;
}

void IndexModels(KXC_OBJECT* object, MeshsetScratch* scratch) {
    // The table stores pointers into the model array, so that array must not grow or move while
    // the scratch data is in use.
    for (int32_t m = 0; m < object->meshModels.count; ++m)
        scratch->models.try_emplace(object->meshModels[m].nodeIndex, &object->meshModels[m]);
}

}  // namespace

int zqcCreateMeshset(KXC_OBJECT* object, KXC_TRIGROUP* g, const KXRConvertOptions* options) {
    try {
        // Builds its own scratch data for a single group. zqcBuildMeshsets calls CreateMeshset
        // directly with one shared set, which avoids indexing the models again for each group.
        MeshsetScratch scratch;
        IndexModels(object, &scratch);
        return CreateMeshset(object, g, options, &scratch);
    } catch (const std::bad_alloc&) {
        return MemoryError("Memory allocation error [Create Meshset]");
    }
}

int zqcCreateModelMeshsets(KXC_OBJECT* object, const KXRConvertOptions* options) {
    // Starts from an empty mesh list, since the loops below treat every mesh in it as one made
    // from a model.
    zqcClearList(&object->meshes);
    std::vector<KXC_MESH*> firstOfNode;
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        KXC_MESHMODEL& model = object->meshModels[m];
        auto* mesh = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
        if (!mesh) return MemoryError("Memoty allocation error.");
        *mesh = model.mesh;
        // The assignment copied only the array pointers, so the model's mesh is reset to leave a
        // single owner. From here on the model has no geometry.
        zqcInitMesh(&model.mesh);
        // The copied links belong to the model's mesh and must not be carried into the object's
        // list.
        mesh->prev = mesh->next = nullptr;
        mesh->nodeIndex = model.nodeIndex;
        // Starts at zero and is collected below from the groups that use the mesh.
        mesh->attributeFlags = 0;
        int32_t uvSets = 0, weights = 0;
        for (int32_t v = 0; v < mesh->polygonVertices.count; ++v) {
            uvSets = std::max(uvSets, mesh->polygonVertices[v].uvCount);
            weights = std::max(weights, mesh->polygonVertices[v].weightCount);
        }
        mesh->uvSetCount = uvSets;
        mesh->weightsPerVertex = zqcGetWeightsPerVertex(weights, options);
        if (zqcSetText(&mesh->name, NodeName(object, model.nodeIndex))) return MemoryError("Memoty allocation error.");
        zqcAppendMesh(&object->meshes, mesh);
    }
    std::unordered_map<int32_t, KXC_MESH*> byNode;
    for (KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next) byNode.try_emplace(mesh->nodeIndex, mesh);
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            auto at = byNode.find(g->nodeIndex);
            KXC_MESH* mesh = at == byNode.end() ? nullptr : at->second;
            // Several groups may point to the same mesh here, unlike the meshsets made by
            // CreateMeshset. Anything that changes meshes in place should walk the object's mesh
            // list, not the groups.
            g->meshset = mesh;
            if (!mesh) continue;
            const KXC_MATERIAL* material = MaterialAt(object, g->materialIndex);
            const uint32_t needs = material ? material->vertexNeeds : 0;
            uint32_t flags = needs & (ZQC_MESH_NORMALS | ZQC_MESH_TANGENTS | ZQC_MESH_BINORMALS | ZQC_MESH_DIFFUSE |
                                      ZQC_MESH_OBJECT_NORMAL_MAP);
            if ((needs & ZQC_MESH_SPECULAR) && mesh->specular.count > 0) flags |= ZQC_MESH_SPECULAR;
            if ((needs & ZQC_MESH_REVERSE_X) && (needs & ZQC_MESH_OBJECT_NORMAL_MAP)) flags |= ZQC_MESH_REVERSE_X;
            // Flags are combined over the groups, so an array survives as soon as one of them
            // needs it.
            mesh->attributeFlags |= flags;
            if (material) mesh->uvFormat = material->uvNumberFormat;
        }
    // Arrays that no group of the meshset needs go, in the morph targets too.
    for (KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next) {
        const uint32_t f = mesh->attributeFlags;
        // Each row fills either the pair for three-component arrays or the pair for colours. The
        // null pointers of the other pair tell the loop below which one to free.
        struct Kind {
            uint32_t flag, morphFlag;
            KXC_ARRAY<KXC_FLOAT3> KXC_MESH::*base3;
            KXC_ARRAY<KXC_FLOAT3> KXC_MORPHTARGET::*morph3;
            KXC_ARRAY<KXC_COLOR> KXC_MESH::*base4;
            KXC_ARRAY<KXC_COLOR> KXC_MORPHTARGET::*morph4;
        };
        const Kind kinds[] = {
            {ZQC_MESH_NORMALS, 0x2, &KXC_MESH::normals, &KXC_MORPHTARGET::normals, nullptr, nullptr},
            {ZQC_MESH_TANGENTS, 0x4, &KXC_MESH::tangents, &KXC_MORPHTARGET::tangents, nullptr, nullptr},
            {ZQC_MESH_BINORMALS, 0x8, &KXC_MESH::binormals, &KXC_MORPHTARGET::binormals, nullptr, nullptr},
            {ZQC_MESH_DIFFUSE, 0x10, nullptr, nullptr, &KXC_MESH::diffuse, &KXC_MORPHTARGET::diffuse},
            {ZQC_MESH_SPECULAR, 0x20, nullptr, nullptr, &KXC_MESH::specular, &KXC_MORPHTARGET::specular},
        };
        for (const Kind& k : kinds) {
            // A mesh that no group uses has no flags and loses all five kinds. Positions, UVs and
            // weights are not in the table and stay.
            if (f & k.flag) continue;
            if (k.base3) zqcFreeArray(&(mesh->*k.base3));
            else zqcFreeArray(&(mesh->*k.base4));
            for (int32_t m = 0; m < mesh->morphTargets.count; ++m) {
                KXC_MORPHTARGET& target = mesh->morphTargets[m];
                if (k.morph3) zqcFreeArray(&(target.*k.morph3));
                else zqcFreeArray(&(target.*k.morph4));
                // The bit goes together with the array, so nobody looks for morph values that were
                // freed.
                target.presence &= ~k.morphFlag;
            }
        }
    }
    return 0;
}

// ---- grouping driver ------------------------------------------------------------------------------

int zqcBuildMeshsets(KXC_OBJECT* object, const KXRConvertOptions* options) {
    // Groups from an earlier build are dropped first. The build also uses up the models' triangle
    // lists, so they have to be filled again before another build of the same object.
    zqcFreeSubObjects(&object->subObjects);
    std::unordered_map<GroupKey, KXC_TRIGROUP*, GroupKeyHash> groups;
    try {
        // The one group all of a model's triangles went to, null when they
        // went to several (or there are none).
        std::vector<KXC_TRIGROUP*> soleGroup(static_cast<size_t>(std::max(object->meshModels.count, 0)), nullptr);
        // First pass: keys, subobjects and groups, and the size of each group.
        for (int32_t m = 0; m < object->meshModels.count; ++m) {
            KXC_MESHMODEL& model = object->meshModels[m];
            bool mixed = false;
            for (int32_t i = 0; i < model.triangles.count; ++i) {
                KXC_TRIANGLE* t = &model.triangles[i];
                t->key = zqcGetSubObjectKey(&model, MaterialAt(object, t->materialIndex), t, options);
                // Subobjects are kept one per key. Keys differ only in skinning and in one of
                // three kinds, so the list stays short and a linear search will do.
                KXC_SUBOBJECT* sub = object->subObjects.head;
                while (sub && sub->key != t->key) sub = sub->next;
                if (!sub) {
                    sub = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
                    if (!sub) return MemoryError("Memory allocation error [KXC_SUBOBJECT]");
                    zqcInitSubObject(sub);
                    sub->key = t->key;
                    zqcAppendSubObject(&object->subObjects, sub);
                }
                const bool rigid = Rigid(t->key);
                // Pliable groups get -1 as second node, which later becomes a skin matrix index of
                // -1.
                const int32_t skin = rigid ? SkinNode(t, model.nodeIndex) : -1;
                const int32_t weights = rigid ? 0 : zqcGetWeightsPerVertex(t->weightCount, options);
                const GroupKey gk{sub, model.nodeIndex, t->materialIndex, rigid ? skin : weights};
                // The map inserts a null pointer for a new key. `g` refers to that slot, so
                // assigning the allocated group also records it in the map.
                KXC_TRIGROUP*& g = groups[gk];
                if (!g) {
                    g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
                    if (!g) return MemoryError("Memory allocation error.");
                    zqcInitTriangleGroup(g);
                    g->nodeIndex = model.nodeIndex;
                    g->secondNodeIndex = skin;
                    g->materialIndex = t->materialIndex;
                    g->uvSetCount = t->uvSetCount;
                    g->weightsPerVertex = weights;
                    g->key = t->key;
                    g->skinMatrixIndex = -1;
                    zqcAppendTriGroup(&sub->groups, g);
                }
                // In this pass the count is only a tally that sizes the group's array later.
                ++g->triangleCount;
                if (i == 0) soleGroup[size_t(m)] = g;
                else if (soleGroup[size_t(m)] != g) mixed = true;
            }
            if (mixed) soleGroup[size_t(m)] = nullptr;
        }
        // Second pass: each triangle into its group, in order. A group that
        // holds exactly one model's triangles takes that model's array as it
        // is: the same records in the same order, without a copy of every
        // record.
        for (int32_t m = 0; m < object->meshModels.count; ++m) {
            KXC_MESHMODEL& model = object->meshModels[m];
            KXC_TRIGROUP* g = soleGroup[size_t(m)];
            // Two models on one node can feed the same group. Its tally is then larger than either
            // model's count, both are passed over here, and their triangles are copied instead.
            if (!g || g->triangles.items || g->triangleCount != model.triangles.count) continue;
            g->triangles = model.triangles;
            g->triangleCount = 0;  // as the copying below leaves it
            // The group owns the block now. The emptied model list gives the copying loop nothing
            // to do, so no triangle arrives twice.
            zqcClearArray(&model.triangles);
        }
        for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                if (g->triangles.items) continue;  // took a model's array
                g->triangles.items = static_cast<KXC_TRIANGLE*>(ZQC_MALLOC(sizeof(KXC_TRIANGLE) * size_t(g->triangleCount)));
                if (!g->triangles.items) return MemoryError("Memory allocation error.[Triangle List in Meshset]");
                g->triangles.capacity = g->triangleCount;
                // The capacity comes from the tally, and the count restarts at 0 because the
                // copying loop uses it as its write position.
                g->triangles.count = 0;
                g->triangleCount = 0;
            }
        for (int32_t m = 0; m < object->meshModels.count; ++m) {
            KXC_MESHMODEL& model = object->meshModels[m];
            for (int32_t i = 0; i < model.triangles.count; ++i) {
                KXC_TRIANGLE* t = &model.triangles[i];
                KXC_SUBOBJECT* sub = object->subObjects.head;
                while (sub->key != t->key) sub = sub->next;
                const bool rigid = Rigid(t->key);
                // This key must be built exactly as in the first pass. A difference would make
                // groups.at throw std::out_of_range, which the handler below does not catch.
                const GroupKey gk{sub, model.nodeIndex, t->materialIndex,
                                  rigid ? SkinNode(t, model.nodeIndex) : zqcGetWeightsPerVertex(t->weightCount, options)};
                KXC_TRIGROUP* g = groups.at(gk);
                g->triangles[g->triangles.count++] = *t;
                // The copy owns the data and matrix blocks from now on.
                t->data = nullptr;
                t->matrices = nullptr;
            }
            // Only the records are left to free, because their block pointers were nulled as they
            // were copied.
            zqcFreeTriangleList(&model.triangles);
        }
    } catch (const std::bad_alloc&) {
        return MemoryError("Memory allocation error.");
    }

    // Names are given before any split, while each group still stands for one key.
    if (int r = NameGroupsAndSubObjects(object)) return r;

    // A negative limit turns this split off, while 0 is passed on as a limit.
    if (options->maxMatrixInMeshset >= 0)
        for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g;) {
                // Parts made by a split follow their group and are not visited again.
                KXC_TRIGROUP* next = g->next;
                if (int r = zqcSplitTriGroup(s, g, options->maxMatrixInMeshset)) return r;
                g = next;
            }

    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next)
            for (int32_t i = 0; i < g->triangles.count; ++i) {
                // The heap lists go once the matrix split is done. The matrix count keeps its
                // value, so a triangle that had a heap list must not be asked for its matrices
                // after this.
                zqcFree(g->triangles[i].matrices);
                g->triangles[i].matrices = nullptr;
            }

    const bool wholeModels = options->vertexFormat == ZQC_VERTEX_FORMAT_COMMON && options->commonKeepVertexIndex;
    // Below the meshset limit only when strip restart takes the last index;
    // whole-model meshsets keep the model's indices and cannot be split.
    const int32_t maxVertices = zqcMeshsetVertexLimit(options);
    // This has to come before the meshsets are made, since CreateMeshset rewrites the corners to
    // indices local to each group.
    if (!wholeModels && maxVertices < ZQC_MAX_MESHSET_VERTICES)
        for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g;) {
                KXC_TRIGROUP* next = g->next;
                if (int r = zqcSplitTriGroupVertices(s, g, maxVertices)) return r;
                g = next;
            }
    if (wholeModels) {
        try {
            if (int r = zqcCreateModelMeshsets(object, options)) return r;
        } catch (const std::bad_alloc&) {
            return MemoryError("Memoty allocation error.");
        }
    } else {
        try {
            MeshsetScratch scratch;
            IndexModels(object, &scratch);
            for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
                for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next)
                    if (int r = CreateMeshset(object, g, options, &scratch)) return r;
        } catch (const std::bad_alloc&) {
            return MemoryError("Memory allocation error [Create Meshset]");
        }
    }

    // A node index out of range maps to -1, the same value used for "no matrix".
    auto matrixOf = [object](int32_t node) {
        return node >= 0 && node < object->nodes.count ? object->nodes[node].matrixIndex : -1;
    };
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) g->skinMatrixIndex = matrixOf(g->secondNodeIndex);
    // The node index in each weight is overwritten by a matrix index, so this may happen only once
    // per mesh. Walking the object's list does that even when groups share a mesh. If node 5 has
    // matrix 2, a second pass would look up node 2 instead.
    for (KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next)
        for (int32_t w = 0; w < mesh->weights.count; ++w)
            if (mesh->weights[w].node != -1) mesh->weights[w].node = matrixOf(mesh->weights[w].node);

    if (options->vertexFormat != ZQC_VERTEX_FORMAT_COMMON)
        for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                KXC_MESH* mesh = g->meshset;
                if (!mesh) continue;
                // Replaces the rounded size of 2 or 4 by the largest count really present:
                // vertices with 1, 3 and 2 weights give 3. Rigid groups get 0, as their counts
                // were cleared. Group names were made earlier and keep the rounded number.
                int32_t most = 0;
                for (int32_t v = 0; v < mesh->polygonVertices.count; ++v)
                    most = std::max(most, mesh->polygonVertices[v].weightCount);
                mesh->weightsPerVertex = g->weightsPerVertex = most;
            }
    return 0;
}

// Performs the whole build, with all its changes to the object, and then counts.
int zqcCountMeshsetTriangles(KXC_OBJECT* object, const KXRConvertOptions* options) {
    if (int r = zqcBuildMeshsets(object, options)) return r;
    int32_t count = 0;
    // Adds up triangle groups, not triangles, and includes the parts made by the splits. Groups
    // that share a whole-model mesh are counted separately.
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) count += s->groups.count;
    zqcMeshsetCount(object) = count;
    return 0;
}
