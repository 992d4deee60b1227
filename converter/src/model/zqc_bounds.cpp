// Bounding spheres and boxes of triangle groups, nodes and the object.
// Morph target positions count wherever a morph target has positions.
#include <cfloat>
#include <cmath>

#include "model/zqc_meshset.h"
#include "model/zqc_model.h"

namespace {

// An empty box has `lo` above `hi` on each axis, so the first point added sets both corners.
// std::fmin and std::fmax return the other operand when one is NaN, so a NaN coordinate leaves the
// box unchanged.
struct Box {
    KXC_FLOAT3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    void Add(const KXC_FLOAT3& p) {
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    // For an empty box the two extremes cancel out and the centre is the origin.
    KXC_FLOAT3 Centre() const { return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}; }
};

// Needs a second pass over the points, because `centre` must be final before the first Add.
// Squared distances are compared, so a single square root at the end is enough. For the points
// (0,0,0), (4,0,0) and (0,2,0) the box centre is (2,1,0) and the radius is sqrt(5).
struct Farthest {
    KXC_FLOAT3 centre;
    float most = 0;
    void Add(const KXC_FLOAT3& p) {
        const float dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
        most = std::fmax(most, dx * dx + dy * dy + dz * dz);
    }
    float Radius() const { return std::sqrt(most); }
};

// Treats `p` as a row vector: the translation sits in m[12] to m[14], and there is no division by
// w.
KXC_FLOAT3 Transform(const KXC_FLOAT3& p, const float* m) {
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// Calls `f` with every position of `mesh`, base and morph targets.
template <class F>
void EachPosition(const KXC_MESH& mesh, F f) {
    for (int32_t i = 0; i < mesh.positions.count; ++i) f(mesh.positions[i]);
    for (int32_t m = 0; m < mesh.morphTargets.count; ++m) {
        const KXC_MORPHTARGET& t = mesh.morphTargets[m];
        if (t.presence & 0x1)
            for (int32_t i = 0; i < t.positions.count; ++i) f(t.positions[i]);
    }
}

bool HasPositions(const KXC_MESH& mesh) { return mesh.positions.count > 0; }

// A node index out of range yields the identity matrix, so callers can transform without a check
// and the points stay where they are.
const float* NodeMatrix(const KXC_OBJECT* object, int32_t node, bool inverse) {
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (node < 0 || node >= object->nodes.count) return identity;
    return inverse ? object->nodes[node].inverseInitMatrix : object->nodes[node].initMatrix;
}

}  // namespace

int zqcComputeMeshsetBounds(KXC_OBJECT* object, const KXRConvertOptions* options) {
    // The same condition makes zqcBuildMeshsets share one whole-model mesh between groups. The
    // bounds of that mesh would be too large for a single group, so the group's own triangles are
    // walked instead.
    const bool keepIndices = options->vertexFormat == ZQC_VERTEX_FORMAT_COMMON && options->commonKeepVertexIndex;
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            g->vector = {0, 0, 0};
            g->radius = 0;
            const KXC_MESH* mesh = g->meshset;
            if (!mesh) continue;
            if (keepIndices) {
                // Only the vertices of this group's own triangles.
                auto each = [&](auto f) {
                    for (int32_t i = 0; i < g->triangles.count; ++i) {
                        const int32_t* v = zqcTriangleData(&g->triangles[i]);
                        for (int c = 0; c < 3; ++c) {
                            // A bad corner or position index is skipped, so the other corners
                            // still count towards the bounds.
                            if (v[c] < 0 || v[c] >= mesh->polygonVertices.count) continue;
                            const int32_t p = mesh->polygonVertices[v[c]].position;
                            if (p < 0 || p >= mesh->positions.count) continue;
                            f(mesh->positions[p]);
                            for (int32_t m = 0; m < mesh->morphTargets.count; ++m) {
                                const KXC_MORPHTARGET& t = mesh->morphTargets[m];
                                if ((t.presence & 0x1) && p < t.positions.count) f(t.positions[p]);
                            }
                        }
                    }
                };
                Box box;
                each([&](const KXC_FLOAT3& p) { box.Add(p); });
                // If no corner gave a position, the box is still empty, its centre is the origin
                // and the radius stays 0.
                Farthest far{box.Centre()};
                each([&](const KXC_FLOAT3& p) { far.Add(p); });
                g->vector = far.centre;
                g->radius = far.Radius();
            } else if (HasPositions(*mesh)) {
                Box box;
                box.lo = box.hi = mesh->positions[0];
                EachPosition(*mesh, [&](const KXC_FLOAT3& p) { box.Add(p); });
                Farthest far{box.Centre()};
                EachPosition(*mesh, [&](const KXC_FLOAT3& p) { far.Add(p); });
                g->vector = far.centre;
                g->radius = far.Radius();
            }
        }
    return 0;
}

int zqcComputeNodeBounds(KXC_OBJECT* object) {
    // Nodes without a mesh model keep these zeros. The loop below reads the models' own meshes, so
    // it has to run before zqcCreateModelMeshsets moves their contents away.
    for (int32_t i = 0; i < object->nodes.count; ++i) {
        object->nodes[i].sphereCentre = {0, 0, 0};
        object->nodes[i].radius = 0;
    }
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        const KXC_MESHMODEL& model = object->meshModels[m];
        if (model.nodeIndex < 0 || model.nodeIndex >= object->nodes.count) continue;
        KXC_NODE& node = object->nodes[model.nodeIndex];
        // Bind-space geometry back into the node's own space.
        const float* matrix = NodeMatrix(object, model.nodeIndex, true);
        if (!HasPositions(model.mesh)) {
            node.boxCentre = node.boxSize = node.sphereCentre = {0, 0, 0};
            node.radius = 0;
            continue;
        }
        Box box;
        // Points are transformed before they are added, because the box of the turned points is
        // tighter than a turned box.
        EachPosition(model.mesh, [&](const KXC_FLOAT3& p) { box.Add(Transform(p, matrix)); });
        Farthest far{box.Centre()};
        EachPosition(model.mesh, [&](const KXC_FLOAT3& p) { far.Add(Transform(p, matrix)); });
        node.boxCentre = far.centre;
        node.boxSize = {box.hi.x - box.lo.x, box.hi.y - box.lo.y, box.hi.z - box.lo.z};
        node.sphereCentre = far.centre;
        node.radius = far.Radius();
    }
    return 0;
}

namespace {

// `each` is run twice, first for the box and then for the radius, so it must deliver the same
// positions both times.
template <class Each>
void SetObjectBounds(KXC_OBJECT* object, bool any, Each each) {
    object->centre = object->boxMin = object->boxMax = {0, 0, 0};
    object->radius = 0;
    if (!any) return;
    Box box;
    each([&](const KXC_FLOAT3& p) { box.Add(p); });
    if (box.lo.x > box.hi.x) return;  // no position at all
    Farthest far{box.Centre()};
    each([&](const KXC_FLOAT3& p) { far.Add(p); });
    object->centre = far.centre;
    object->radius = far.Radius();
    // The box centre is the centre; its half sizes come from these corners.
    object->boxMin = box.lo;
    object->boxMax = box.hi;
}

}  // namespace

int zqcComputeModelBounds(KXC_OBJECT* object) {
    SetObjectBounds(object, object->meshModels.count > 0, [object](auto f) {
        for (int32_t m = 0; m < object->meshModels.count; ++m) {
            const KXC_MESHMODEL& model = object->meshModels[m];
            // This goes the opposite way to zqcComputeNodeBounds: the init matrix is applied here,
            // not its inverse.
            const float* matrix = NodeMatrix(object, model.nodeIndex, false);
            EachPosition(model.mesh, [&](const KXC_FLOAT3& p) { f(Transform(p, matrix)); });
        }
    });
    return 0;
}

// Meshset positions are used as stored, without a node matrix. The result goes into the same
// object fields that zqcComputeModelBounds fills, so whichever runs later decides them.
int zqcComputeObjectBounds(KXC_OBJECT* object) {
    SetObjectBounds(object, object->meshes.count > 0, [object](auto f) {
        for (const KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next) EachPosition(*mesh, f);
    });
    return 0;
}
