// Vertex weights of the mesh models, brought into the shape the target allows.
#include "model/zqc_weight.h"

#include <algorithm>
#include <unordered_map>

#include "nodes/zqc_node.h"

namespace {

// Fills the slots that a shortened run gives up. The weights array itself is not compacted, so the
// weightStart of other runs stays valid.
constexpr KXC_WEIGHT kRemoved = {-1, 0.0f};

// The length is checked against the space left after the start, which avoids a sum that could
// overflow. With 10 weights, a start of 8 allows a count of 2 but not 3.
bool RunValid(const KXC_MESH& mesh, const KXC_POLYVERTEX& v) {
    return v.weightCount > 0 && v.weightStart >= 0 && v.weightStart <= mesh.weights.count &&
           v.weightCount <= mesh.weights.count - v.weightStart;
}

// Entries naming a bone already named earlier in the run join that entry;
// the freed tail reads as removed. True when any joined.
bool MergeRepeatedBones(KXC_WEIGHT* run, int32_t* count) {
    // The run (3, 0.4), (5, 0.3), (3, 0.2) becomes (3, 0.6), (5, 0.3) and one removed entry, with
    // a count of 2. The order of first appearance is kept.
    int32_t kept = 0;
    for (int32_t i = 0; i < *count; ++i) {
        int32_t same = 0;
        while (same < kept && run[same].node != run[i].node) ++same;
        if (same < kept) run[same].weight += run[i].weight;
        else run[kept++] = run[i];
    }
    const bool merged = kept < *count;
    for (int32_t i = kept; i < *count; ++i) run[i] = kRemoved;
    *count = kept;
    return merged;
}

// Every vertex that starts its run at `start` takes `count`.
void SetRunCount(KXC_MESH* mesh, int32_t start, int32_t count) {
    // Vertices can share a run, so shortening it for one of them has to reach the others, or they
    // would read removed entries.
    for (int32_t i = 0; i < mesh->polygonVertices.count; ++i) {
        KXC_POLYVERTEX& v = mesh->polygonVertices[i];
        if (v.weightCount > 0 && v.weightStart == start) v.weightCount = count;
    }
}

}  // namespace

int32_t zqcBoneLimit(const KXRConvertOptions* options) {
    // "auto" means the four bones every target can hold.
    int32_t limit = options->vtxMaxBoneCount == -1 ? 4 : options->vtxMaxBoneCount;
    // A negative limit means no limit, so it is replaced as soon as a real bound applies. A
    // vtxMaxBoneCount of 8 with a maxMatrixInMeshset of 6 gives 6, or 4 if vertexFormat is 1. The
    // result is negative only when maxMatrixInMeshset is negative too.
    if (options->vertexFormat == 1 && (limit > 4 || limit < 0)) limit = 4;
    const int32_t m = options->maxMatrixInMeshset;
    if (m >= 0 && (limit > m || limit < 0)) limit = m;
    return limit;
}

bool zqcCompareWeightsDescending(const KXC_WEIGHT& a, const KXC_WEIGHT& b) { return a.weight > b.weight; }

void zqcNormalizeWeights(int32_t count, KXC_WEIGHT* run) {
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) sum += run[i].weight;
    // Covers an empty run as well as weights that cancel out or are all zero; these stay unchanged
    // instead of being divided by zero.
    if (sum == 0.0f) return;
    const float scale = 1.0f / sum;
    for (int32_t i = 0; i < count; ++i) run[i].weight *= scale;
}

// The run must be sorted by descending weight, since the first entries are the ones kept. 0.4,
// 0.3, 0.2, 0.1 with a limit of 2 becomes about 0.571 and 0.429. A run within the limit is not
// normalised here.
void zqcLimitBoneCount(KXC_WEIGHT* run, int32_t limit, int32_t* count) {
    if (*count <= limit) return;
    zqcNormalizeWeights(limit, run);
    for (int32_t i = limit; i < *count; ++i) run[i] = kRemoved;
    *count = limit;
}

void zqcDropSmallWeights(KXC_WEIGHT* run, int32_t* count, float minimum) {
    const int32_t original = *count;
    int32_t n = original;
    // Each drop changes the sum, so the survivors are normalised and tested again until a pass
    // drops nothing. With a minimum of 0.05, the weights 0.90, 0.06, 0.04 lose the last one, and
    // the next pass ends with 0.9375 and 0.0625. The count can reach 0, for instance with three
    // equal weights and a minimum of 0.5.
    for (;;) {
        zqcNormalizeWeights(n, run);
        int32_t kept = 0;
        for (int32_t i = 0; i < n; ++i)
            if (run[i].weight >= minimum) run[kept++] = run[i];
        const bool dropped = kept != n;
        n = kept;
        if (!dropped || n == 0) break;
    }
    // Compaction leaves stale entries behind the survivors, so the tail is cleared up to the
    // original count.
    for (int32_t i = n; i < original; ++i) run[i] = kRemoved;
    *count = n;
}

// Appends one full weight for the node and lets all vertices without weights share it as their
// run. Vertices that still have weights are not touched.
int zqcAddSelfWeight(KXC_MESH* mesh, int32_t node) {
    KXC_WEIGHT* entry = zqcGrowArray(&mesh->weights);
    if (!entry) {
        kxcError(201, "Memory allocation error.");
        return 201;
    }
    *entry = {node, 1.0f};
    const int32_t index = mesh->weights.count - 1;
    for (int32_t i = 0; i < mesh->polygonVertices.count; ++i) {
        KXC_POLYVERTEX& v = mesh->polygonVertices[i];
        if (v.weightCount <= 0) {
            v.weightCount = 1;
            v.weightStart = index;
        }
    }
    return 0;
}

// Removes one node at a time from all three corners until they name at most maxMatrices nodes. The
// node to go is the one whose largest weight at any corner is smallest. For corners {1: 0.7, 2:
// 0.3}, {1: 0.5, 3: 0.5} and {1: 0.9, 2: 0.1} and a maximum of 2, node 2 goes, as its largest
// weight is 0.3. True means that some run was changed, not that the maximum was reached.
bool zqcLimitTriangleMatrices(KXC_MESH* mesh, const int32_t vertices[3], int32_t maxMatrices) {
    for (int32_t k = 0; k < 3; ++k)
        if (vertices[k] < 0 || vertices[k] >= mesh->polygonVertices.count) return false;
    bool changed = false;
    struct Use {
        int32_t node;
        float largest;
    };
    for (;;) {
        Use uses[64];
        int32_t n = 0;
        bool overflow = false;
        for (int32_t k = 0; k < 3; ++k) {
            const KXC_POLYVERTEX& v = mesh->polygonVertices[vertices[k]];
            if (!RunValid(*mesh, v)) continue;
            for (int32_t w = 0; w < v.weightCount; ++w) {
                const KXC_WEIGHT& e = mesh->weights[v.weightStart + w];
                Use* found = nullptr;
                for (int32_t u = 0; u < n; ++u)
                    if (uses[u].node == e.node) found = &uses[u];
                if (found) found->largest = std::max(found->largest, e.weight);
                else if (n < 64) uses[n++] = {e.node, e.weight};
                else overflow = true;
            }
        }
        if (n <= maxMatrices && !overflow) return changed;
        int32_t choice = -1;
        // Starting at 1 with a strict comparison keeps a node from being chosen if it has a weight
        // of 1 or more at some corner. On a tie the node found first goes.
        float smallest = 1.0f;
        for (int32_t u = 0; u < n; ++u)
            if (uses[u].largest < smallest) {
                smallest = uses[u].largest;
                choice = u;
            }
        if (choice < 0) return changed;  // every node carries a full weight; nothing can go
        const int32_t node = uses[choice].node;
        for (int32_t k = 0; k < 3; ++k) {
            KXC_POLYVERTEX& v = mesh->polygonVertices[vertices[k]];
            if (!RunValid(*mesh, v)) continue;
            KXC_WEIGHT* run = &mesh->weights[v.weightStart];
            int32_t count = v.weightCount;
            for (int32_t w = 0; w < count; ++w) {
                if (run[w].node != node) continue;
                // Shifting the rest down, rather than swapping in the last entry, keeps the run in
                // its node order.
                for (int32_t j = w; j + 1 < count; ++j) run[j] = run[j + 1];
                run[count - 1] = kRemoved;
                --count;
                changed = true;
                zqcNormalizeWeights(count, run);
                // The run may belong to vertices outside this triangle, and to another corner of
                // it; that corner then sees the new count and no longer finds the node.
                SetRunCount(mesh, v.weightStart, count);
                break;
            }
        }
    }
}

int zqcPrepareVertexWeights(KXC_OBJECT* object, const KXRConvertOptions* options) {
    const int32_t limit = zqcBoneLimit(options);
    // A negative minimum acts as 0, which still drops negative weights but keeps zero ones.
    const float minimum = options->vtxMinWtValue < 0.0f ? 0.0f : options->vtxMinWtValue;
    const int32_t maxMatrices = options->maxMatrixInMeshset;
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        KXC_MESHMODEL& model = object->meshModels[m];
        KXC_MESH& mesh = model.mesh;
        const bool nodeValid = model.nodeIndex >= 0 && model.nodeIndex < nodes.count;
        // The name is set first because the warnings below print it. A model without a valid node
        // keeps the name it has.
        if (nodeValid && zqcSetText(&mesh.name, nodes[model.nodeIndex].name.c_str()) != 0) {
            kxcError(201, "Memory allocation error.");
            return 201;
        }
        if (mesh.weights.count > 0) {
            // Vertices that share a run are worked once, then all take its new count.
            std::unordered_map<int32_t, int32_t> done;
            int32_t emptied = 0, repeated = 0, overLimit = 0;
            for (int32_t i = 0; i < mesh.polygonVertices.count; ++i) {
                KXC_POLYVERTEX& v = mesh.polygonVertices[i];
                if (!RunValid(mesh, v)) continue;
                if (auto it = done.find(v.weightStart); it != done.end()) {
                    v.weightCount = it->second;
                    continue;
                }
                KXC_WEIGHT* run = &mesh.weights[v.weightStart];
                int32_t count = v.weightCount;
                // A bone named twice would take two palette slots and lose its
                // share to the limit.
                if (MergeRepeatedBones(run, &count)) ++repeated;
                // zqcLimitBoneCount keeps the front of the run, so the largest weights must stand
                // there. This comes after the merge, because merged entries can change rank.
                std::sort(run, run + count, zqcCompareWeightsDescending);
                if (limit > 0) {
                    overLimit += count > limit;
                    zqcLimitBoneCount(run, limit, &count);
                } else if (limit == 0) {
                    // A limit of 0 leaves no bone at all. The flag set here leads to the self
                    // weight further down, which binds the vertices to the model's node.
                    for (int32_t w = 0; w < count; ++w) run[w] = kRemoved;
                    count = 0;
                    if (nodeValid) nodes[model.nodeIndex].flags |= ZQC_NODE_RIGID_MESH;
                }
                if (count > 0) {
                    zqcDropSmallWeights(run, &count, minimum);
                    // A vertex left without any weight would not follow any
                    // matrix: bind it to its own node instead.
                    if (count == 0) {
                        ++emptied;
                        if (nodeValid) nodes[model.nodeIndex].flags |= ZQC_NODE_RIGID_MESH;
                    }
                }
                // The order by weight has served its purpose; from here on the run is ordered by
                // node.
                std::sort(run, run + count, [](const KXC_WEIGHT& a, const KXC_WEIGHT& b) { return a.node < b.node; });
                done[v.weightStart] = count;
                v.weightCount = count;
            }
            if (repeated > 0)
                kxcWarning("%d vertices of \"%s\" name one bone more than once; its weights were added together.",
                           repeated, mesh.name.c_str());
            if (overLimit > 0)
                kxcWarning("Weights changed: node name %s, %d vertices in all have more than %d weights, the most a "
                           "vertex takes here; the smallest are left out and the rest renormalised.",
                           mesh.name.c_str(), overLimit, limit);
            if (emptied > 0)
                kxcWarning("Weights changed: node name %s, %d vertices in all have no weight of %g or more; they are "
                           "bound to their node.",
                           mesh.name.c_str(), emptied, static_cast<double>(minimum));
            // This waits until all runs are done, because only then is it known which vertices
            // ended without weights.
            if (nodeValid && (nodes[model.nodeIndex].flags & ZQC_NODE_RIGID_MESH)) {
                if (const int r = zqcAddSelfWeight(&mesh, model.nodeIndex)) return r;
            }
            // Three corners with at most limit bones each cannot name more than 3 * limit, so a
            // limit of 4 needs no check from 12 matrices up. zqcBoneLimit returns no negative
            // limit when maxMatrices is 0 or more.
            if (maxMatrices >= 0 && maxMatrices < 3 * limit) {
                int32_t cut = 0;
                // One pass is enough: cutting a triangle only takes nodes away from shared
                // vertices, so it cannot push an earlier triangle over the maximum.
                for (int32_t t = 0; t < model.triangles.count; ++t) {
                    const int32_t* data = zqcTriangleData(&model.triangles[t]);
                    if (!data || model.triangles[t].wordCount < 3) continue;
                    cut += zqcLimitTriangleMatrices(&mesh, data, maxMatrices) ? 1 : 0;
                }
                if (cut > 0)
                    kxcWarning("Weights changed: node name %s, %d triangles in all name more than %d bones, the most "
                               "a meshset takes here; the least weighted are left out of their vertices and the rest "
                               "renormalised.",
                               mesh.name.c_str(), cut, maxMatrices);
            }
        } else if (options->pliableMesh == 2 && mesh.polygonVertices.count > 0 && nodeValid) {
            // The mesh has no weights of its own here, so its unweighted vertices all come to
            // share the one entry for the model's node.
            if (const int r = zqcAddSelfWeight(&mesh, model.nodeIndex)) return r;
        }
    }
    return 0;
}
