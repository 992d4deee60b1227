#include <cmath>

#include "model/zqc_model.h"
#include "model/meshset_fixture.h"

namespace {

using Meshsets = MeshsetTest;

TEST_F(Meshsets, CubeIsOneRigidGroupWithFaceVertices) {
    MakeCube(AddMaterial("obj_wood", 0x1));
    ASSERT_EQ(BuildMeshsets(), 0);
    EXPECT_EQ(SubObjectNames(), (std::vector<std::string>{"rgd_op_obj"}));
    EXPECT_EQ(object_->subObjects.head->key, 0x101u);
    ASSERT_EQ(Groups().size(), 1u);
    KXC_TRIGROUP* g = Groups()[0];
    EXPECT_STREQ(g->name.c_str(), "rgd_op_obj_wood_cube_cube");
    EXPECT_EQ(g->triangles.count, 12);
    EXPECT_EQ(g->skinMatrixIndex, 0);
    EXPECT_EQ(zqcMeshsetCount(object_), 1);
    ASSERT_EQ(object_->meshes.count, 1);
    const KXC_MESH* mesh = g->meshset;
    EXPECT_EQ(mesh, object_->meshes.head);
    EXPECT_EQ(mesh->polygonVertices.count, 24);
    EXPECT_EQ(mesh->positions.count, 8);
    EXPECT_EQ(mesh->normals.count, 6);
    EXPECT_EQ(mesh->attributeFlags, ZQC_MESH_NORMALS);
    EXPECT_EQ(mesh->key, 0x101);
    // The model's triangles moved into the group.
    EXPECT_EQ(Model(0).triangles.count, 0);
}

TEST_F(Meshsets, TwoBoneStripSplitsByMatrixCount) {
    MakeTwoBoneStrip();
    struct Case {
        int32_t pliableMesh;
        std::vector<std::string> subObjects;
        std::vector<std::string> groups;
        std::vector<int32_t> triangles, vertices, weights, skinMatrix, weightsPerVertex;
    } cases[] = {
        {0, {"rgd_op_obj", "plb_op_obj"}, {"rgd_op_mat_skin_b0", "rgd_op_mat_skin_b1", "plb_op_mat_w2_skin"},
         {2, 2, 4}, {4, 4, 6}, {0, 0, 8}, {0, 1, -1}, {0, 0, 2}},
        // Envelope: a single matrix already makes a triangle pliable.
        {1, {"plb_op_obj"}, {"plb_op_mat_w2_skin"}, {8}, {10}, {12}, {-1}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pliableMesh);
        options_.pliableMesh = c.pliableMesh;
        zqcFreeSubObjects(&object_->subObjects);
        zqcClearList(&object_->meshes);
        ASSERT_EQ(BuildMeshsets(), 0);
        EXPECT_EQ(SubObjectNames(), c.subObjects);
        std::vector<std::string> names;
        std::vector<int32_t> triangles, vertices, weights, skin, perVertex;
        for (KXC_TRIGROUP* g : Groups()) {
            names.push_back(g->name.c_str());
            triangles.push_back(g->triangles.count);
            vertices.push_back(g->meshset->polygonVertices.count);
            weights.push_back(g->meshset->weights.count);
            skin.push_back(g->skinMatrixIndex);
            perVertex.push_back(g->weightsPerVertex);
            EXPECT_EQ(g->meshset->weightsPerVertex, g->weightsPerVertex);
        }
        EXPECT_EQ(names, c.groups);
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_EQ(weights, c.weights);
        EXPECT_EQ(skin, c.skinMatrix);
        EXPECT_EQ(perVertex, c.weightsPerVertex);
        EXPECT_EQ(zqcMeshsetCount(object_), int32_t(c.groups.size()));
        // Only the bones carry matrices; the weights name matrix indices.
        EXPECT_EQ(object_->matrixCount, 2);
        for (KXC_TRIGROUP* g : Groups())
            for (int32_t w = 0; w < g->meshset->weights.count; ++w) EXPECT_LT(g->meshset->weights[w].node, 2);
        // Rebuild the model triangles for the next case.
        for (int32_t i = 0; i < object_->meshModels.count; ++i) zqcFreeTriangleList(&Model(i).triangles);
    }
}

TEST_F(Meshsets, PliableMeshsetKeepsWeightRunsAndNumbersByFirstUse) {
    const int32_t a = AddNode("a"), b = AddNode("b"), c = AddNode("c");
    const int32_t mat = AddMaterial("m", 0);
    const int32_t m = AddModel(a);
    for (int32_t i = 0; i < 6; ++i) AddPosition(m, {float(i), 0, 0});
    for (int32_t i = 0; i < 6; ++i) *zqcGrowArray(&Model(m).mesh.uvs) = {float(i), 0};
    // Vertex 4 is used first, so it becomes vertex 0 with position 4 first.
    const int32_t v0 = AddVertex(m, 0, 0, {5}, {{b, 0.25f}, {c, 0.75f}});
    const int32_t v1 = AddVertex(m, 2, 0, {3}, {{a, 1}});
    const int32_t v4 = AddVertex(m, 4, 0, {1}, {{a, 0.5f}, {b, 0.5f}});
    AddVertex(m, 5, 0, {0}, {{c, 1}});  // unused
    AddPolygon(m, {v4, v0, v1}, mat);
    options_.pliableMesh = 2;
    ASSERT_EQ(BuildMeshsets(), 0);
    ASSERT_EQ(Groups().size(), 1u);
    KXC_TRIGROUP* g = Groups()[0];
    const KXC_MESH& mesh = *g->meshset;
    EXPECT_EQ(Corners(g), (std::vector<std::array<int32_t, 3>>{{0, 1, 2}}));
    ASSERT_EQ(mesh.positions.count, 3);
    EXPECT_EQ(mesh.positions[0].x, 4.0f);
    EXPECT_EQ(mesh.positions[1].x, 0.0f);
    EXPECT_EQ(mesh.positions[2].x, 2.0f);
    ASSERT_EQ(mesh.uvs.count, 3);
    EXPECT_EQ(mesh.uvs[0].u, 1.0f);
    EXPECT_EQ(mesh.uvs[1].u, 5.0f);
    ASSERT_EQ(mesh.weights.count, 5);
    std::vector<int32_t> starts, counts;
    for (int32_t v = 0; v < 3; ++v) {
        starts.push_back(mesh.polygonVertices[v].weightStart);
        counts.push_back(mesh.polygonVertices[v].weightCount);
    }
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 2, 1}));
    // All three nodes are weighted, so their matrix indices equal their node indices.
    EXPECT_EQ(mesh.weights[2].node, b);
    EXPECT_EQ(mesh.weights[3].node, c);
    EXPECT_EQ(mesh.weights[3].weight, 0.75f);
    EXPECT_EQ(g->weightsPerVertex, 2);
}

TEST_F(Meshsets, MorphTargetsFollowTheNumberingWhenAsked) {
    const int32_t node = AddNode("n");
    const int32_t mat = AddMaterial("m", 0x1);
    const int32_t m = AddModel(node);
    for (int32_t i = 0; i < 4; ++i) AddPosition(m, {float(i), 0, 0});
    *zqcGrowArray(&Model(m).mesh.normals) = {0, 0, 1};
    KXC_MORPHTARGET* t = zqcGrowArray(&Model(m).mesh.morphTargets);
    zqcInitMorphTarget(t);
    t->id = 7;
    zqcSetText(&t->name, "smile");
    t->presence = 0x1 | 0x2;
    for (int32_t i = 0; i < 4; ++i) *zqcGrowArray(&t->positions) = {float(i), 1, 0};
    *zqcGrowArray(&t->normals) = {0, 1, 0};
    const int32_t a = AddVertex(m, 3), b = AddVertex(m, 1), c = AddVertex(m, 2);
    AddPolygon(m, {a, b, c}, mat);
    options_.morphVtxNormal = 0;
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        options_.morphVtxPosition = position;
        zqcFreeSubObjects(&object_->subObjects);
        zqcClearList(&object_->meshes);
        zqcFreeTriangleList(&Model(m).triangles);
        ASSERT_EQ(BuildMeshsets(), 0);
        const KXC_MESH& mesh = *object_->meshes.head;
        ASSERT_EQ(mesh.morphTargets.count, 1);
        const KXC_MORPHTARGET& out = mesh.morphTargets[0];
        EXPECT_EQ(out.id, 7u);
        EXPECT_STREQ(out.name.c_str(), "smile");
        // Normals stay out without morphVtxNormal.
        EXPECT_EQ(out.presence, position ? 0x1u : 0u);
        EXPECT_EQ(out.normals.count, 0);
        if (position) {
            ASSERT_EQ(out.positions.count, 3);
            EXPECT_EQ(out.positions[0].x, 3.0f);
            EXPECT_EQ(out.positions[2].x, 2.0f);
        }
    }
}

TEST_F(Meshsets, KeyFollowsSkinningAndTransparency) {
    const int32_t node = AddNode("n"), bone = AddNode("bone");
    const int32_t m = AddModel(node);
    KXC_MESH& mesh = Model(m).mesh;
    *zqcGrowArray(&mesh.diffuse) = {1, 1, 1, 1};
    *zqcGrowArray(&mesh.diffuse) = {1, 1, 1, 0.5f};
    *zqcGrowArray(&mesh.diffuse) = {1, 1, 1, 0.25f};
    KXC_MORPHTARGET* target = zqcGrowArray(&mesh.morphTargets);
    zqcInitMorphTarget(target);
    target->presence = 0x10;
    for (float alpha : {1.0f, 1.0f, 0.1f}) *zqcGrowArray(&target->diffuse) = {1, 1, 1, alpha};
    for (int32_t d = 0; d < 3; ++d) {
        AddVertex(m, 0, 0, {}, {{bone, 1}});
        mesh.polygonVertices[d].diffuse = d;
    }
    struct Case {
        int32_t pliableMesh;
        uint32_t flags, needs;
        int32_t diffuse;         // colour of all three corners
        bool morphs;
        uint32_t key;
    } cases[] = {
        {0, 0, 0, 0, false, 0x101},
        {1, 0, 0, 0, false, 0x201},
        {2, 0, 0, 0, false, 0x201},
        {9, 0, 0, 0, false, 0x001},
        {0, 0x40000, 0, 0, false, 0x104},
        {0, 0x20000, 0, 0, false, 0x102},
        // An alpha equal to the boundary is not below it.
        {0, 0, 0x8, 1, false, 0x101},
        {0, 0, 0x8, 2, false, 0x102},
        {0, 0, 0x8, 0, true, 0x102},
        // A fixed kind wins over low vertex alphas.
        {0, 0x80000 | 0x10000, 0x8, 2, false, 0x101},
        {0, 0x80000 | 0x40000, 0x8, 2, false, 0x104},
        // Vertex alphas count only when the material uses vertex colours.
        {0, 0, 0, 2, false, 0x101},
    };
    for (const Case& c : cases) {
        options_.pliableMesh = c.pliableMesh;
        KXC_MATERIAL material;
        zqcInitMaterial(&material);
        material.flags = c.flags;
        material.vertexNeeds = c.needs;
        for (int32_t v = 0; v < 3; ++v) mesh.polygonVertices[v].diffuse = c.diffuse;
        if (c.morphs) mesh.polygonVertices[2].diffuse = 2;
        if (c.morphs) mesh.polygonVertices[0].diffuse = mesh.polygonVertices[1].diffuse = 0;
        target->presence = c.morphs ? 0x10 : 0;
        KXC_TRIANGLE t;
        zqcInitTriangle(&t);
        t.wordCount = 3;
        t.inlineData[0] = 0, t.inlineData[1] = 1, t.inlineData[2] = 2;
        ASSERT_EQ(zqcSetTriangleMatrices(&t, &mesh), 0);
        EXPECT_EQ(zqcGetSubObjectKey(&Model(m), &material, &t, &options_), c.key)
            << c.pliableMesh << " " << std::hex << c.flags << " " << c.diffuse << " " << c.morphs;
    }
}

TEST_F(Meshsets, TriangleMatrixListsAreAscendingAndSpillPastTwelve) {
    const int32_t m = AddModel(AddNode("n"));
    std::vector<TestWeight> a, b, c;
    for (int32_t i = 0; i < 5; ++i) a.push_back({10 - i, 0.2f});
    for (int32_t i = 0; i < 5; ++i) b.push_back({i + 8, 0.2f});  // shares 8, 9, 10
    for (int32_t i = 0; i < 5; ++i) c.push_back({20 + i, 0.2f});
    AddVertex(m, 0, 0, {0, 0}, a);
    AddVertex(m, 0, 0, {0}, b);
    AddVertex(m, 0, 0, {}, c);
    KXC_TRIANGLE t;
    zqcInitTriangle(&t);
    t.wordCount = 3;
    t.inlineData[0] = 0, t.inlineData[1] = 1, t.inlineData[2] = 2;
    ASSERT_EQ(zqcSetTriangleMatrices(&t, &Model(m).mesh), 0);
    EXPECT_NE(t.matrices, nullptr);  // 15 weights do not fit inline
    const int32_t* list = zqcTriangleMatrices(&t);
    EXPECT_EQ(std::vector<int32_t>(list, list + t.matrixCount),
              (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 12, 20, 21, 22, 23, 24}));
    EXPECT_EQ(t.uvSetCount, 2);
    EXPECT_EQ(t.weightCount, 5);
}

TEST_F(Meshsets, PaletteLimitSplitsSkinnedGroupsWithNumberedNames) {
    const int32_t skin = AddNode("arm");
    std::vector<int32_t> bones;
    for (int32_t i = 0; i < 6; ++i) bones.push_back(AddNode(("b" + std::to_string(i)).c_str()));
    const int32_t mat = AddMaterial("wood", 0);
    const int32_t m = AddModel(skin);
    AddPosition(m, {0, 0, 0});
    // Triangles needing {b0,b1,b2,b3}, then {b2,b3,b4,b5}: a limit of 4 splits them.
    for (int32_t t = 0; t < 2; ++t) {
        std::vector<int32_t> corners;
        for (int32_t k = 0; k < 3; ++k)
            corners.push_back(AddVertex(m, 0, 0, {}, {{bones[2 * t + k], 0.5f}, {bones[2 * t + k + 1], 0.5f}}));
        AddPolygon(m, corners, mat);
    }
    options_.pliableMesh = 0;
    options_.maxMatrixInMeshset = 4;
    ASSERT_EQ(BuildMeshsets(), 0);
    std::vector<std::string> names;
    for (KXC_TRIGROUP* g : Groups()) names.push_back(g->name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"plb_op_wood_w2_arm", "plb_op_wood_w2_arm__2"}));
    EXPECT_EQ(zqcMeshsetCount(object_), 2);
    EXPECT_EQ(object_->meshes.count, 2);
    for (KXC_TRIGROUP* g : Groups()) {
        EXPECT_EQ(g->triangles.count, 1);
        EXPECT_EQ(g->meshset->polygonVertices.count, 3);
        // Matrix lists are dropped once the palettes are settled.
        EXPECT_EQ(g->triangles[0].matrices, nullptr);
    }
}

TEST_F(Meshsets, WholeModelMeshsetsKeepIndicesAndDropUnneededArrays) {
    const int32_t node = AddNode("body");
    const int32_t lit = AddMaterial("lit", 0x1);
    const int32_t plain = AddMaterial("plain", 0);
    const int32_t m = AddModel(node);
    for (int32_t i = 0; i < 4; ++i) AddPosition(m, {float(i), 0, 0});
    *zqcGrowArray(&Model(m).mesh.normals) = {0, 0, 1};
    *zqcGrowArray(&Model(m).mesh.diffuse) = {1, 1, 1, 1};
    for (int32_t i = 0; i < 4; ++i) AddVertex(m, i, 0, {0, 0});
    AddPolygon(m, {3, 1, 2}, lit);
    AddPolygon(m, {0, 1, 2}, plain);
    options_.vertexFormat = ZQC_VERTEX_FORMAT_COMMON;
    options_.commonKeepVertexIndex = 1;
    ASSERT_EQ(BuildMeshsets(), 0);
    ASSERT_EQ(object_->meshes.count, 1);
    const KXC_MESH& mesh = *object_->meshes.head;
    EXPECT_STREQ(mesh.name.c_str(), "body");
    EXPECT_EQ(mesh.polygonVertices.count, 4);
    EXPECT_EQ(mesh.uvSetCount, 2);
    EXPECT_EQ(mesh.attributeFlags, ZQC_MESH_NORMALS);
    EXPECT_EQ(mesh.normals.count, 1);
    EXPECT_EQ(mesh.diffuse.count, 0);
    EXPECT_EQ(Model(m).mesh.positions.count, 0);
    ASSERT_EQ(Groups().size(), 2u);
    EXPECT_EQ(Corners(Groups()[0]), (std::vector<std::array<int32_t, 3>>{{3, 1, 2}}));
    for (KXC_TRIGROUP* g : Groups()) EXPECT_EQ(g->meshset, object_->meshes.head);
}

TEST_F(Meshsets, GroupsHoldTheirTrianglesInModelOrder) {
    // Polygons (material, corners) of models on nodes; a group is one node
    // and material, filled model after model.
    struct Part {
        int32_t node;
        std::vector<std::pair<int32_t, std::array<int32_t, 3>>> polygons;
    };
    using Corners3 = std::vector<std::array<int32_t, 3>>;
    struct Case {
        const char* name;
        std::vector<Part> models;
        std::vector<Corners3> groups;
    } cases[] = {
        {"one model per group", {{0, {{0, {0, 1, 2}}, {0, {2, 1, 3}}}}, {1, {{0, {3, 2, 1}}}}},
         {{{0, 1, 2}, {2, 1, 3}}, {{3, 2, 1}}}},
        {"one model, two groups", {{0, {{0, {0, 1, 2}}, {1, {1, 2, 3}}, {0, {2, 3, 0}}}}},
         {{{0, 1, 2}, {2, 3, 0}}, {{1, 2, 3}}}},
        {"two models, one group", {{0, {{0, {0, 1, 2}}}}, {0, {{0, {3, 2, 1}}, {0, {1, 3, 2}}}}},
         {{{0, 1, 2}, {3, 2, 1}, {1, 3, 2}}}},
        {"a whole model beside part of another", {{0, {{0, {0, 1, 2}}, {1, {1, 2, 3}}}}, {0, {{1, {3, 2, 1}}}}},
         {{{0, 1, 2}}, {{1, 2, 3}, {3, 2, 1}}}},
    };
    options_.vertexFormat = ZQC_VERTEX_FORMAT_COMMON;
    options_.commonKeepVertexIndex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object_ = scene_.AddObject(c.name);
        const int32_t nodes[2] = {AddNode("a"), AddNode("b")};
        AddMaterial("red", 0x1);
        AddMaterial("blue", 0x1);
        for (const Part& model : c.models) {
            const int32_t m = AddModel(nodes[model.node]);
            *zqcGrowArray(&Model(m).mesh.normals) = {0, 0, 1};
            for (int32_t i = 0; i < 4; ++i) {
                AddPosition(m, {float(i), float(i % 2), 0});
                AddVertex(m, i);
            }
            for (const auto& [material, corners] : model.polygons)
                AddPolygon(m, {corners[0], corners[1], corners[2]}, material);
        }
        ASSERT_EQ(BuildMeshsets(), 0);
        std::vector<Corners3> groups;
        for (KXC_TRIGROUP* g : Groups()) groups.push_back(this->Corners(g));
        EXPECT_EQ(groups, c.groups);
        for (int32_t m = 0; m < object_->meshModels.count; ++m) EXPECT_EQ(Model(m).triangles.count, 0);
    }
}

TEST_F(Meshsets, OverlongGroupNamesAreCutToTheNameField) {
    const std::string longName(1100, 'm');
    MakeCube(AddMaterial(longName.c_str(), 0x1));
    ASSERT_EQ(BuildMeshsets(), 0);
    const std::string name = Groups()[0]->name.c_str();
    EXPECT_EQ(name.size(), 1023u);
    EXPECT_EQ(name.substr(0, 8), "rgd_op_m");
    EXPECT_STREQ(object_->meshes.head->name.c_str(), name.c_str());
}

}  // namespace
