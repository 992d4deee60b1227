// Vertex list unification.
//
// Every meshset goes to the first earlier list it is compatible with. Asking
// every earlier list in turn is quadratic in the number of meshsets, so the
// lists are kept in buckets of equal fixed properties (formats, morph
// targets, key or node as the mode wants, subtree below the root); inside a
// bucket, blocks of lists without room are passed over whole and palettes
// are first compared as bit masks. The choice is the plain scan's.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "zqc.h"
#include "model/zqc_model.h"
#include "model/zqc_unify.h"

namespace {

void ReportNoMemory() { kxcError(201, "Memory allocation error [Unite VertexList]"); }

// Size of the union of two ascending tables without repeats; stops counting
// once `limit` is passed.
int32_t UnionSize(const KXC_ARRAY<int32_t>& a, const KXC_ARRAY<int32_t>& b, int32_t limit) {
    int32_t i = 0, j = 0, n = 0;
    while ((i < a.count || j < b.count) && n <= limit) {
        if (j >= b.count || (i < a.count && a[i] < b[j])) ++i;
        else if (i >= a.count || b[j] < a[i]) ++j;
        else ++i, ++j;
        ++n;
    }
    return n;
}

// Nodes directly below the root up to and including `node`: two meshsets
// lie in one subtree below the root exactly when their counts agree.
struct RootChildCounts {
    std::vector<int32_t> upTo;
    explicit RootChildCounts(const KXC_OBJECT* object) {
        upTo.resize(static_cast<size_t>(std::max(object->nodes.count, 0)));
        int32_t n = 0;
        for (int32_t i = 0; i < object->nodes.count; ++i) {
            if (object->nodes[i].parent == 0) ++n;
            upTo[size_t(i)] = n;
        }
    }
    int32_t operator()(int32_t node) const {
        if (node < 0 || upTo.empty()) return 0;
        return upTo[size_t(std::min<int32_t>(node, int32_t(upTo.size()) - 1))];
    }
};

bool SameFixedProperties(const KXC_MESH* a, const KXC_MESH* b) {
    if (a->attributeFlags != b->attributeFlags || a->uvSetCount != b->uvSetCount ||
        a->weightsPerVertex != b->weightsPerVertex || a->uvFormat != b->uvFormat)
        return false;
    if (a->morphTargets.count != b->morphTargets.count) return false;
    for (int32_t t = 0; t < a->morphTargets.count; ++t)
        if (a->morphTargets[t].id != b->morphTargets[t].id ||
            a->morphTargets[t].presence != b->morphTargets[t].presence)
            return false;
    return true;
}

// Everything of the compatibility test that appending never changes, as a
// byte string: equal strings, equal answers.
std::string FixedSignature(const KXC_MESH* m, int32_t mode, bool separate, const RootChildCounts& subtree) {
    std::vector<int32_t> words{int32_t(m->attributeFlags), m->uvSetCount, m->weightsPerVertex, m->uvFormat,
                               m->morphTargets.count};
    for (int32_t t = 0; t < m->morphTargets.count; ++t) {
        words.push_back(int32_t(m->morphTargets[t].id));
        words.push_back(int32_t(m->morphTargets[t].presence));
    }
    if (mode == ZQC_UNITE_SUBOBJECT) words.push_back(m->key);
    if (mode == ZQC_UNITE_NODE) words.push_back(m->nodeIndex);
    if (separate) words.push_back(subtree(m->nodeIndex));
    return std::string(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(int32_t));
}

bool PaletteFits(const KXC_MESH* a, const KXC_MESH* b, int32_t maxMatrices) {
    return maxMatrices < 0 || UnionSize(a->nodeTable, b->nodeTable, maxMatrices) <= maxMatrices;
}

// A node set as 64 bits (node modulo 64): the bits of a union count no more
// than its nodes, so too many bits rule a union out without merging tables.
uint64_t NodeMask(const KXC_ARRAY<int32_t>& table) {
    uint64_t mask = 0;
    for (int32_t i = 0; i < table.count; ++i) mask |= uint64_t(1) << (uint32_t(table[i]) & 63u);
    return mask;
}

// The lists of one bucket in creation order with their free vertex room
// (-1: takes nothing more) and palette masks. Lists are scanned in blocks
// whose largest room is kept, so full lists cost a block test, not a visit.
struct Bucket {
    static constexpr size_t kBlock = 64;
    std::vector<KXC_MESH*> lists;
    std::vector<int32_t> room;
    std::vector<uint64_t> mask;
    std::vector<int32_t> blockRoom;

    void Add(KXC_MESH* list, int32_t freeRoom) {
        lists.push_back(list);
        room.push_back(-1);
        mask.push_back(0);
        if (blockRoom.size() * kBlock < lists.size()) blockRoom.push_back(-1);
        Update(lists.size() - 1, freeRoom);
    }
    void Update(size_t at, int32_t freeRoom) {
        room[at] = freeRoom;
        mask[at] = NodeMask(lists[at]->nodeTable);
        const size_t block = at / kBlock;
        int32_t best = -1;
        for (size_t i = block * kBlock; i < std::min(room.size(), (block + 1) * kBlock); ++i)
            best = std::max(best, room[i]);
        blockRoom[block] = best;
    }
    // The first list that `m` may join, or -1.
    int32_t Find(const KXC_MESH* m, uint64_t tableMask, int32_t maxMatrices) const {
        const int32_t need = std::max(m->polygonVertices.count, 0);
        for (size_t block = 0; block < blockRoom.size(); ++block) {
            if (blockRoom[block] < need) continue;
            for (size_t i = block * kBlock; i < std::min(room.size(), (block + 1) * kBlock); ++i) {
                if (room[i] < need) continue;
                if (maxMatrices >= 0 && (std::popcount(mask[i] | tableMask) > maxMatrices ||
                                         !PaletteFits(lists[i], m, maxMatrices)))
                    continue;
                return int32_t(i);
            }
        }
        return -1;
    }
};

int32_t FreeRoom(const KXC_MESH* list, int32_t maxMatrices, int32_t maxVertices) {
    if (maxMatrices >= 0 && list->nodeTable.count > maxMatrices) return -1;  // no union can fit
    return std::max(maxVertices - list->polygonVertices.count, -1);
}

void FreeMeshset(KXC_MESH* m) {
    zqcFreeMeshData(m);
    zqcFreeArray(&m->nodeTable);
    zqcFree(m);
}

template <class T>
bool Append(KXC_ARRAY<T>* to, const KXC_ARRAY<T>& from) {
    if (from.count <= 0 || !from.items) return true;
    int32_t capacity = to->items ? to->capacity : 0;
    void* grown = zqcAppendVertexArray(to->items, std::max(to->count, 0), &capacity, from.items, from.count, sizeof(T));
    if (!grown) return false;
    to->items = static_cast<T*>(grown);
    to->capacity = capacity;
    to->count = std::max(to->count, 0) + from.count;
    return true;
}

// Appends the morph arrays of one kind to the target at the same place.
template <class T>
bool AppendMorphs(KXC_MESH* to, const KXC_MESH* from, uint32_t presence, KXC_ARRAY<T> KXC_MORPHTARGET::*member) {
    const int32_t n = std::min(to->morphTargets.count, from->morphTargets.count);
    for (int32_t t = 0; t < n; ++t) {
        const KXC_MORPHTARGET& source = from->morphTargets[t];
        if (!(source.presence & presence)) continue;
        if (!Append(&(to->morphTargets[t].*member), source.*member)) return false;
    }
    return true;
}

}  // namespace

int32_t zqcGetUniteMode(const KXRConvertOptions* options) {
    return options->vertexFormat == ZQC_VERTEX_FORMAT_COMMON ? options->commonVtxUniteVertexList
                                                              : options->uniteVertexList;
}

bool zqcCanUniteMeshsets(const KXC_MESH* meshset, const KXC_MESH* listStart, const KXC_OBJECT* object,
                         const KXRConvertOptions* options) {
    const KXC_MESH* a = listStart;
    const KXC_MESH* b = meshset;
    if (!SameFixedProperties(a, b)) return false;
    if (int64_t(a->polygonVertices.count) + b->polygonVertices.count > zqcMeshsetVertexLimit(options)) return false;
    if (!PaletteFits(a, b, options->maxMatrixInMeshset)) return false;
    const int32_t mode = zqcGetUniteMode(options);
    if (mode == ZQC_UNITE_SUBOBJECT && a->key != b->key) return false;
    if (mode == ZQC_UNITE_NODE && a->nodeIndex != b->nodeIndex) return false;
    if (object->flags & ZQC_OBJECT_SEPARATE_NODES) {
        const int32_t low = std::min(a->nodeIndex, b->nodeIndex), high = std::max(a->nodeIndex, b->nodeIndex);
        for (int32_t n = std::max(low + 1, 0); n <= high && n < object->nodes.count; ++n)
            if (object->nodes[n].parent == 0) return false;
    }
    return true;
}

void* zqcAppendVertexArray(void* array, int32_t count, int32_t* capacity, const void* added, int32_t addedCount,
                           size_t elementSize) {
    if (addedCount <= 0) return array;
    const int64_t total = int64_t(count) + addedCount;
    if (total > INT32_MAX) {
        ReportNoMemory();
        return nullptr;
    }
    if (!array || total > *capacity) {
        // Geometric, so a list built from many small meshsets is copied a
        // bounded number of times.
        const int64_t wanted = std::min<int64_t>(std::max<int64_t>(total, int64_t(*capacity) * 2), INT32_MAX);
        void* grown = ZQC_REALLOC(array, elementSize * size_t(wanted));
        if (!grown) {
            ReportNoMemory();
            return nullptr;
        }
        array = grown;
        *capacity = int32_t(wanted);
    }
    std::memcpy(static_cast<char*>(array) + elementSize * size_t(count), added, elementSize * size_t(addedCount));
    return array;
}

int zqcAppendMeshset(KXC_MESH* listStart, KXC_MESH* meshset) {
    KXC_MESH* a = listStart;
    KXC_MESH* b = meshset;
    for (int32_t i = 0; i < b->polygonVertices.count; ++i) {
        KXC_POLYVERTEX& v = b->polygonVertices[i];
        v.position += a->positions.count;
        v.normal += a->normals.count;
        v.tangent += a->tangents.count;
        v.binormal += a->binormals.count;
        v.diffuse += a->diffuse.count;
        v.specular += a->specular.count;
        const int32_t uvs = std::clamp(v.uvCount, 0, 4);
        for (int32_t k = 0; k < uvs; ++k) v.uv[k] += a->uvs.count;
        v.weightStart += a->weights.count;
    }
    a->key |= b->key;
    // Arrays are appended whether or not the attribute flags name them: the
    // indices were raised either way and must keep pointing at their values.
    const bool done = Append(&a->polygonVertices, b->polygonVertices) && Append(&a->positions, b->positions) &&
                      AppendMorphs(a, b, 0x1, &KXC_MORPHTARGET::positions) && Append(&a->normals, b->normals) &&
                      AppendMorphs(a, b, 0x2, &KXC_MORPHTARGET::normals) && Append(&a->tangents, b->tangents) &&
                      AppendMorphs(a, b, 0x4, &KXC_MORPHTARGET::tangents) && Append(&a->binormals, b->binormals) &&
                      AppendMorphs(a, b, 0x8, &KXC_MORPHTARGET::binormals) && Append(&a->diffuse, b->diffuse) &&
                      AppendMorphs(a, b, 0x10, &KXC_MORPHTARGET::diffuse) && Append(&a->specular, b->specular) &&
                      AppendMorphs(a, b, 0x20, &KXC_MORPHTARGET::specular) && Append(&a->uvs, b->uvs) &&
                      AppendMorphs(a, b, 0x40, &KXC_MORPHTARGET::uvs) && Append(&a->weights, b->weights);
    if (!done) return 201;
    // A list without a table of its own still takes the appended one's, or
    // its palette would miss the appended meshset's nodes.
    if (b->nodeTable.count > 0) {
        const int32_t n = UnionSize(a->nodeTable, b->nodeTable, INT32_MAX - 1);
        auto* table = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * size_t(n)));
        if (!table) {
            ReportNoMemory();
            return 201;
        }
        const int32_t* end = std::set_union(a->nodeTable.items, a->nodeTable.items + std::max(a->nodeTable.count, 0),
                                            b->nodeTable.items, b->nodeTable.items + b->nodeTable.count, table);
        zqcFree(a->nodeTable.items);
        a->nodeTable.items = table;
        a->nodeTable.count = int32_t(end - table);
        a->nodeTable.capacity = n;
    }
    return 0;
}

int zqcUniteVertexLists(KXC_OBJECT* object, const KXRConvertOptions* options) {
    const int32_t mode = zqcGetUniteMode(options);
    if (mode == ZQC_UNITE_MESHSET) return 0;
    try {
        std::vector<KXC_MESH*> meshsets;
        for (KXC_MESH* m = object->meshes.head; m; m = m->next) meshsets.push_back(m);
        const int32_t maxMatrices = options->maxMatrixInMeshset;
        const int32_t maxVertices = zqcMeshsetVertexLimit(options);
        const bool separate = (object->flags & ZQC_OBJECT_SEPARATE_NODES) != 0;
        const RootChildCounts subtree(object);

        std::unordered_map<std::string, int32_t> bucketOf;
        std::vector<int32_t> bucketIndex(meshsets.size());
        for (size_t i = 0; i < meshsets.size(); ++i)
            bucketIndex[i] = bucketOf.try_emplace(FixedSignature(meshsets[i], mode, separate, subtree),
                                                  int32_t(bucketOf.size()))
                                 .first->second;
        std::vector<Bucket> buckets(bucketOf.size());

        std::vector<KXC_MESH*> listStarts;
        std::unordered_map<const KXC_MESH*, KXC_MESH*> startOf;
        for (size_t i = 0; i < meshsets.size(); ++i) {
            KXC_MESH* m = meshsets[i];
            Bucket& bucket = buckets[size_t(bucketIndex[i])];
            const int32_t at = bucket.Find(m, NodeMask(m->nodeTable), maxMatrices);
            if (at < 0) {
                m->vertexListIndex = int32_t(listStarts.size());
                m->vertexOffset = 0;
                listStarts.push_back(m);
                startOf[m] = m;
                bucket.Add(m, FreeRoom(m, maxMatrices, maxVertices));
                continue;
            }
            KXC_MESH* start = bucket.lists[size_t(at)];
            m->vertexListIndex = start->vertexListIndex;
            m->vertexOffset = start->polygonVertices.count;
            startOf[m] = start;
            if (zqcAppendMeshset(start, m)) return 201;
            bucket.Update(size_t(at), FreeRoom(start, maxMatrices, maxVertices));
        }

        for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                auto it = startOf.find(g->meshset);
                if (it == startOf.end()) continue;
                const KXC_MESH* m = g->meshset;
                g->vertexListIndex = m->vertexListIndex;
                if (m->vertexOffset != 0)
                    for (int32_t t = 0; t < g->triangles.count; ++t) {
                        int32_t* words = zqcTriangleData(&g->triangles[t]);
                        for (int32_t k = 0; k < 3; ++k) words[k] += m->vertexOffset;
                    }
                g->meshset = it->second;
            }

        for (KXC_MESH* m : meshsets)
            if (startOf[m] != m) {
                zqcRemoveMesh(&object->meshes, m);
                FreeMeshset(m);
            }
        return 0;
    } catch (const std::bad_alloc&) {
        ReportNoMemory();
        return 201;
    }
}

void zqcNumberVertexLists(KXC_OBJECT* object) {
    int32_t next = 0;
    for (KXC_MESH* m = object->meshes.head; m; m = m->next) m->vertexListIndex = next++;
}

void zqcLinkTriGroupVertexLists(KXC_OBJECT* object) {
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next)
            if (g->meshset) g->vertexListIndex = g->meshset->vertexListIndex;
}
