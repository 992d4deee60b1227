// The common vertex format: one vertex per position (optionally per position
// and normal), so the separate member arrays can be addressed with one index.
#include <algorithm>
#include <new>
#include <vector>

#include "zqc.h"
#include "model/zqc_model.h"
#include "model/zqc_unify.h"

namespace {

bool InRange(int32_t index, int32_t count) { return index >= 0 && index < count; }

// The records of `work` name only values that exist; a meshset that breaks
// this is left as it is rather than read out of bounds.
bool IndicesValid(const KXC_MESH* m, uint32_t mode) {
    for (int32_t i = 0; i < m->polygonVertices.count; ++i) {
        const KXC_POLYVERTEX& v = m->polygonVertices[i];
        if (!InRange(v.position, m->positions.count)) return false;
        if ((mode & ZQC_COMMON_NORMALS) && !InRange(v.normal, m->normals.count)) return false;
    }
    return true;
}

template <class T>
bool Gather(KXC_ARRAY<T>* array, const KXC_COMMONVERTEX* work, int32_t count, int32_t KXC_COMMONVERTEX::*field) {
    auto* gathered = static_cast<T*>(ZQC_MALLOC(sizeof(T) * size_t(std::max(count, 1))));
    if (!gathered) return false;
    for (int32_t k = 0; k < count; ++k) gathered[k] = (*array)[work[k].*field];
    zqcFree(array->items);
    array->items = gathered;
    array->count = count;
    array->capacity = std::max(count, 1);
    return true;
}

// The base array and every morph array of that kind that runs parallel to it.
template <class T>
bool GatherKind(KXC_MESH* m, KXC_ARRAY<T> KXC_MESH::*base, KXC_ARRAY<T> KXC_MORPHTARGET::*morph, uint32_t presence,
                const KXC_COMMONVERTEX* work, int32_t count, int32_t KXC_COMMONVERTEX::*field) {
    const int32_t oldCount = (m->*base).count;
    for (int32_t t = 0; t < m->morphTargets.count; ++t) {
        KXC_MORPHTARGET& target = m->morphTargets[t];
        if ((target.presence & presence) && (target.*morph).count == oldCount)
            if (!Gather(&(target.*morph), work, count, field)) return false;
    }
    return Gather(&(m->*base), work, count, field);
}

bool SameKey(const KXC_COMMONVERTEX& a, const KXC_COMMONVERTEX& b, uint32_t mode) {
    if (a.position != b.position) return false;
    if ((mode & ZQC_COMMON_NORMALS) && a.normal != b.normal) return false;
    if ((mode & ZQC_COMMON_WEIGHTS) && a.firstWeight != b.firstWeight) return false;
    return true;
}

void ReportNoMemory() { kxcError(201, "Memory allocation error."); }

}  // namespace

int zqcUniteCommonVertices(KXC_MESH* meshset, uint32_t mode, KXC_COMMONVERTEX* work, int32_t* vertexMap,
                           bool keepVertexIndex) {
    KXC_MESH* m = meshset;
    const int32_t vertexCount = m->polygonVertices.count;
    const int32_t positionCount = m->positions.count;
    if (mode == ZQC_COMMON_POSITIONS || vertexCount <= 0 || !IndicesValid(m, mode)) return 0;
    const char* name = m->name.c_str();
    for (int32_t i = 0; i < vertexCount; ++i) {
        const KXC_POLYVERTEX& v = m->polygonVertices[i];
        work[i] = {v.position, v.normal, v.weightCount, v.weightStart, i};
    }
    // The vertex number settles ties, so a run's first record is its first vertex.
    std::sort(work, work + vertexCount, [mode](const KXC_COMMONVERTEX& a, const KXC_COMMONVERTEX& b) {
        if (a.position != b.position) return a.position < b.position;
        if ((mode & ZQC_COMMON_NORMALS) && a.normal != b.normal) return a.normal < b.normal;
        if ((mode & ZQC_COMMON_WEIGHTS) && a.firstWeight != b.firstWeight) return a.firstWeight < b.firstWeight;
        return a.vertex < b.vertex;
    });

    int32_t records = 0;
    const uint32_t runMode = keepVertexIndex ? ZQC_COMMON_POSITIONS : mode;
    for (int32_t s = 0; s < vertexCount; ++s) {
        const KXC_COMMONVERTEX r = work[s];
        if (records == 0 || !SameKey(work[records - 1], r, runMode)) {
            work[records++] = r;
        } else if (keepVertexIndex) {
            const KXC_COMMONVERTEX& first = work[records - 1];
            if ((mode & ZQC_COMMON_NORMALS) && r.normal != first.normal)
                kxcWarning("Normal vector is not united on vertex %d of %s", r.position, name);
            if ((mode & ZQC_COMMON_WEIGHTS) && r.firstWeight != first.firstWeight)
                kxcWarning("Weight value is not united on vertex %d of %s", r.position, name);
        }
        vertexMap[r.vertex] = records - 1;
    }

    if (keepVertexIndex && records < positionCount) {
        // Spread from the top down so every record lands at its own position;
        // a record only ever moves up, over places already settled.
        std::vector<int32_t> placeOf(size_t(records), 0);
        int32_t next = records - 1;
        for (int32_t place = positionCount - 1; place >= 0; --place) {
            if (next >= 0 && work[next].position == place) {
                work[place] = work[next];
                placeOf[size_t(next)] = place;
                --next;
                continue;
            }
            kxcWarning("Vertex %d of %s is not used.", place, name);
            // Below the lowest used position nothing is left to move; the
            // record just placed above stands in.
            work[place] = work[next >= 0 ? next : place + 1];
            work[place].position = place;
        }
        for (int32_t i = 0; i < vertexCount; ++i) vertexMap[i] = placeOf[size_t(vertexMap[i])];
        records = positionCount;
    }

    // Positions stay where they are when the records already name them in
    // order; any other record order needs them rebuilt, also at equal counts.
    bool identity = records == positionCount;
    for (int32_t k = 0; identity && k < records; ++k) identity = work[k].position == k;
    if (!identity) {
        if (!GatherKind(m, &KXC_MESH::positions, &KXC_MORPHTARGET::positions, 0x1, work, records,
                        &KXC_COMMONVERTEX::position))
            return ReportNoMemory(), 201;
        for (int32_t i = 0; i < vertexCount; ++i) m->polygonVertices[i].position = vertexMap[i];
    }
    if (mode & ZQC_COMMON_NORMALS) {
        if (!GatherKind(m, &KXC_MESH::normals, &KXC_MORPHTARGET::normals, 0x2, work, records,
                        &KXC_COMMONVERTEX::normal))
            return ReportNoMemory(), 201;
        for (int32_t i = 0; i < vertexCount; ++i) m->polygonVertices[i].normal = vertexMap[i];
    }
    const int32_t perVertex = m->weightsPerVertex;
    if ((mode & ZQC_COMMON_WEIGHTS) && perVertex > 0) {
        const size_t size = size_t(records) * size_t(perVertex);
        auto* weights = static_cast<KXC_WEIGHT*>(ZQC_MALLOC(sizeof(KXC_WEIGHT) * std::max<size_t>(size, 1)));
        if (!weights) return ReportNoMemory(), 201;
        for (int32_t k = 0; k < records; ++k) {
            KXC_WEIGHT* block = weights + size_t(k) * size_t(perVertex);
            // A run never spills into the next block, and never reads past
            // the old array.
            const int32_t start = work[k].firstWeight;
            int32_t n = std::clamp(work[k].weightCount, 0, perVertex);
            if (start < 0 || start > m->weights.count) n = 0;
            else n = std::min(n, m->weights.count - start);
            for (int32_t w = 0; w < perVertex; ++w) block[w] = w < n ? m->weights[start + w] : KXC_WEIGHT{-1, 0.0f};
        }
        zqcFree(m->weights.items);
        m->weights.items = weights;
        m->weights.count = int32_t(size);
        m->weights.capacity = int32_t(std::max<size_t>(size, 1));
        for (int32_t i = 0; i < vertexCount; ++i) {
            KXC_POLYVERTEX& v = m->polygonVertices[i];
            v.weightStart = vertexMap[i] * perVertex;
            v.weightCount = std::min(v.weightCount, perVertex);  // a block holds no more
        }
    }
    return 0;
}

int zqcCheckCommonVertexFormat(KXC_OBJECT* object, const KXRConvertOptions* options) {
    if (options->vertexFormat != ZQC_VERTEX_FORMAT_COMMON) return 0;
    int32_t largest = 0, largestVertices = 0;
    for (KXC_MESH* m = object->meshes.head; m; m = m->next) {
        if ((m->attributeFlags & 0x6) || m->tangents.count > 0 || m->binormals.count > 0) {
            kxcError(300, "No support common vertex format for normal map.");
            return 300;
        }
        largest = std::max({largest, m->polygonVertices.count, m->positions.count});
        largestVertices = std::max(largestVertices, m->polygonVertices.count);
    }
    try {
        std::vector<KXC_COMMONVERTEX> work(size_t(std::max(largest, 0)));
        std::vector<int32_t> vertexMap(size_t(std::max(largestVertices, 0)));
        for (KXC_MESH* m = object->meshes.head; m; m = m->next) {
            uint32_t mode = ZQC_COMMON_POSITIONS;
            if (options->commonVtxUnitePosNrmIdx && (m->attributeFlags & 0x1) && m->normals.count > 0)
                mode |= ZQC_COMMON_NORMALS;
            if (m->weights.count > 0) mode |= ZQC_COMMON_WEIGHTS;
            if (int r = zqcUniteCommonVertices(m, mode, work.data(), vertexMap.data(),
                                               options->commonKeepVertexIndex != 0))
                return r;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        ReportNoMemory();
        return 201;
    }
}
