#include <cmath>

#include "model/meshset_fixture.h"

namespace {

class Bounds : public MeshsetTest {
protected:
    KXC_MESH* AddMeshset(std::vector<KXC_FLOAT3> positions) {
        auto* mesh = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
        zqcInitMesh(mesh);
        for (const KXC_FLOAT3& p : positions) *zqcGrowArray(&mesh->positions) = p;
        zqcAppendMesh(&object_->meshes, mesh);
        return mesh;
    }
    KXC_TRIGROUP* AddGroup(KXC_MESH* mesh, std::vector<std::array<int32_t, 3>> corners = {}) {
        if (!object_->subObjects.head) {
            auto* s = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
            zqcInitSubObject(s);
            zqcAppendSubObject(&object_->subObjects, s);
        }
        auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
        zqcInitTriangleGroup(g);
        g->meshset = mesh;
        for (const auto& c : corners) {
            KXC_TRIANGLE* t = zqcGrowArray(&g->triangles);
            zqcInitTriangle(t);
            std::copy(c.begin(), c.end(), t->inlineData);
        }
        zqcAppendTriGroup(&object_->subObjects.head->groups, g);
        return g;
    }
    static void AddMorphPositions(KXC_MESH* mesh, std::vector<KXC_FLOAT3> positions, uint32_t presence = 0x1) {
        KXC_MORPHTARGET* t = zqcGrowArray(&mesh->morphTargets);
        zqcInitMorphTarget(t);
        t->presence = presence;
        for (const KXC_FLOAT3& p : positions) *zqcGrowArray(&t->positions) = p;
    }
    static void Translate(float* m, KXC_FLOAT3 t) {
        for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
        m[12] = t.x, m[13] = t.y, m[14] = t.z;
    }
};

void ExpectPoint(const KXC_FLOAT3& got, const KXC_FLOAT3& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
}

TEST_F(Bounds, MeshsetSphereCoversBaseAndMorphPositions) {
    struct Case {
        uint32_t presence;
        KXC_FLOAT3 centre;
        float radius;
    } cases[] = {
        {0x1, {2, 0, 1}, std::sqrt(5.0f)},
        // A morph target without the position flag does not count.
        {0x2, {2, 0, 0}, 2.0f},
    };
    for (const Case& c : cases) {
        zqcClearList(&object_->meshes);
        zqcClearList(&object_->subObjects);
        KXC_MESH* mesh = AddMeshset({{0, 0, 0}, {4, 0, 0}});
        AddMorphPositions(mesh, {{0, 0, 0}, {4, 0, 2}}, c.presence);
        KXC_TRIGROUP* g = AddGroup(mesh);
        KXC_TRIGROUP* empty = AddGroup(AddMeshset({}));
        empty->radius = 9;
        ASSERT_EQ(zqcComputeMeshsetBounds(object_, &options_), 0);
        ExpectPoint(g->vector, c.centre);
        EXPECT_FLOAT_EQ(g->radius, c.radius);
        ExpectPoint(empty->vector, {0, 0, 0});
        EXPECT_EQ(empty->radius, 0.0f);
    }
}

TEST_F(Bounds, SharedMeshsetSpheresCoverOnlyTheGroupsOwnVertices) {
    KXC_MESH* mesh = AddMeshset({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {100, 0, 0}});
    for (int32_t p = 0; p < 4; ++p) {
        KXC_POLYVERTEX* v = zqcGrowArray(&mesh->polygonVertices);
        *v = {};
        v->position = p;
    }
    KXC_TRIGROUP* near = AddGroup(mesh, {{0, 1, 2}});
    KXC_TRIGROUP* none = AddGroup(mesh);
    options_.vertexFormat = ZQC_VERTEX_FORMAT_COMMON;
    options_.commonKeepVertexIndex = 1;
    ASSERT_EQ(zqcComputeMeshsetBounds(object_, &options_), 0);
    ExpectPoint(near->vector, {1, 1, 0});
    EXPECT_FLOAT_EQ(near->radius, std::sqrt(2.0f));
    EXPECT_EQ(none->radius, 0.0f);
    // Without the kept indices the whole position array counts.
    options_.commonKeepVertexIndex = 0;
    ASSERT_EQ(zqcComputeMeshsetBounds(object_, &options_), 0);
    ExpectPoint(near->vector, {50, 1, 0});
}

TEST_F(Bounds, NodeAndObjectVolumesUseTheNodeMatrices) {
    const int32_t node = AddNode("n");
    AddNode("empty");
    object_->nodes[1].radius = 5;
    const int32_t m = AddModel(node);
    // The node sits at x = 10 in its bind pose.
    Translate(object_->nodes[node].initMatrix, {10, 0, 0});
    Translate(object_->nodes[node].inverseInitMatrix, {-10, 0, 0});

    AddPosition(m, {0, 0, 0});
    AddPosition(m, {2, 2, 0});
    ASSERT_EQ(zqcComputeModelBounds(object_), 0);
    ExpectPoint(object_->centre, {11, 1, 0});
    EXPECT_FLOAT_EQ(object_->radius, std::sqrt(2.0f));
    ExpectPoint(object_->boxMin, {10, 0, 0});
    ExpectPoint(object_->boxMax, {12, 2, 0});

    // Node volumes are taken from bind-space geometry, in the node's own space.
    Model(m).mesh.positions[0] = {10, 0, 0};
    Model(m).mesh.positions[1] = {12, 2, 0};
    ASSERT_EQ(zqcComputeNodeBounds(object_), 0);
    const KXC_NODE& n = object_->nodes[node];
    ExpectPoint(n.sphereCentre, {1, 1, 0});
    ExpectPoint(n.boxCentre, {1, 1, 0});
    ExpectPoint(n.boxSize, {2, 2, 0});
    EXPECT_FLOAT_EQ(n.radius, std::sqrt(2.0f));
    EXPECT_EQ(object_->nodes[1].radius, 0.0f);

    AddMeshset({{-1, 0, 0}, {1, 0, 0}});
    AddMeshset({{0, 3, 0}});
    ASSERT_EQ(zqcComputeObjectBounds(object_), 0);
    ExpectPoint(object_->centre, {0, 1.5f, 0});
    ExpectPoint(object_->boxMin, {-1, 0, 0});
    ExpectPoint(object_->boxMax, {1, 3, 0});
    zqcClearList(&object_->meshes);
    ASSERT_EQ(zqcComputeObjectBounds(object_), 0);
    EXPECT_EQ(object_->radius, 0.0f);
    ExpectPoint(object_->boxMax, {0, 0, 0});
}

}  // namespace
