// UV set tables and double-sided duplication on built meshsets.
#include "model/meshset_fixture.h"

namespace {

class MeshsetSides : public MeshsetTest {
protected:
    KXC_TEXTURE* AddTexture(int32_t material, int32_t uvSet, uint32_t flags = 12) {
        KXC_TEXTURE* t = zqcGrowArray(&object_->materials[material].textures);
        zqcInitTexture(t);
        t->uvSetId = uvSet;
        t->flags = flags;
        return t;
    }
};

TEST_F(MeshsetSides, UvTablesKeepTheSetsTheMaterialUses) {
    const int32_t node = AddNode("n");
    const int32_t mat = AddMaterial("m", 0);
    KXC_TEXTURE* base = AddTexture(mat, 0);
    KXC_TEXTURE* decal = AddTexture(mat, 2);
    KXC_TEXTURE* env = AddTexture(mat, 1, 0x100);  // not UV-mapped: its set is not kept
    const int32_t m = AddModel(node);
    AddPosition(m, {0, 0, 0});
    for (int32_t i = 0; i < 9; ++i) *zqcGrowArray(&Model(m).mesh.uvs) = {float(i), 0};
    const int32_t a = AddVertex(m, 0, 0, {0, 1, 2});
    const int32_t b = AddVertex(m, 0, 0, {3, 4, 5});
    const int32_t c = AddVertex(m, 0, 0, {6, 7, 8});
    AddPolygon(m, {a, b, c}, mat);
    ASSERT_EQ(BuildMeshsets(), 0);
    ASSERT_EQ(zqcBuildUvTables(object_), 0);
    const KXC_MESH& mesh = *object_->meshes.head;
    EXPECT_EQ(mesh.uvSetCount, 2);
    std::vector<float> kept;
    for (int32_t v = 0; v < 3; ++v) {
        const KXC_POLYVERTEX& vertex = mesh.polygonVertices[v];
        EXPECT_EQ(vertex.uvCount, 2);
        for (int32_t k = 0; k < 2; ++k) kept.push_back(mesh.uvs[vertex.uv[k]].u);
    }
    EXPECT_EQ(kept, (std::vector<float>{0, 2, 3, 5, 6, 8}));
    EXPECT_EQ(mesh.uvs.count, 6);  // the values of set 1 are gone
    EXPECT_EQ(base->uvSetId, 0);
    EXPECT_EQ(decal->uvSetId, 1);
    EXPECT_EQ(env->uvSetId, 1);
}

TEST_F(MeshsetSides, DoubleSidedLitGroupsGetReversedBackFaces) {
    const int32_t node = AddNode("n");
    const int32_t mat = AddMaterial("m", 0x1, 0x40);
    const int32_t m = AddModel(node);
    for (int32_t i = 0; i < 3; ++i) AddPosition(m, {float(i), 0, 0});
    *zqcGrowArray(&Model(m).mesh.normals) = {0, 0, 1};
    const int32_t a = AddVertex(m, 0), b = AddVertex(m, 1), c = AddVertex(m, 2);
    AddPolygon(m, {a, b, c}, mat);
    ASSERT_EQ(BuildMeshsets(), 0);
    ASSERT_EQ(zqcDuplicateDoubleSided(object_), 0);
    KXC_TRIGROUP* g = Groups()[0];
    const KXC_MESH& mesh = *g->meshset;
    EXPECT_EQ(Corners(g), (std::vector<std::array<int32_t, 3>>{{0, 1, 2}, {5, 4, 3}}));
    ASSERT_EQ(mesh.normals.count, 2);
    EXPECT_EQ(mesh.normals[1].z, -1.0f);
    ASSERT_EQ(mesh.polygonVertices.count, 6);
    EXPECT_EQ(mesh.polygonVertices[3].position, mesh.polygonVertices[0].position);
    EXPECT_EQ(mesh.polygonVertices[3].normal, 1);
    // The material itself stays single-sided: its back faces are real now.
    EXPECT_EQ(object_->materials[mat].flags & 0x1, 0u);
}

TEST_F(MeshsetSides, UnlitDoubleSidedMaterialsTurnOffCullingInstead) {
    const int32_t node = AddNode("n");
    const int32_t mat = AddMaterial("m", 0, 0x40);
    const int32_t m = AddModel(node);
    AddPosition(m, {0, 0, 0});
    AddPolygon(m, {AddVertex(m, 0), AddVertex(m, 0), AddVertex(m, 0)}, mat);
    ASSERT_EQ(BuildMeshsets(), 0);
    ASSERT_EQ(zqcDuplicateDoubleSided(object_), 0);
    EXPECT_EQ(Groups()[0]->triangles.count, 1);
    const KXC_MATERIAL& material = object_->materials[mat];
    EXPECT_EQ(material.flags, 0x1u);
    EXPECT_EQ(material.renderFlags & 0x1, 0x1u);
}

}  // namespace
