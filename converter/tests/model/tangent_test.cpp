/*
 * Checks the creation of tangent and binormal frames for meshes and their morph targets, and the
 * helpers that compute angles, triangle frames and slots. The fixture prepares one object with two
 * materials and an empty model, and a test calls Quad to fill the mesh before zqcCreateTangents
 * runs. Vertices do not hold vectors: they index the mesh's tangent and binormal arrays, so the
 * checks go through a vertex to reach its frame. The expected vectors follow from the quad's
 * corner positions and UVs.
 */
#include <cmath>
#include <vector>

#include "model/zqc_model.h"
#include "support/zqc_test_support.h"

namespace {

class Tangents : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        KXC_NODE* n = zqcGrowArray(&object_->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, "quad");
        // Material 0 has the need bit 0x2 and gets frames; material 1 has no needs and is the one
        // that must be left without. Triangles pick between them by index.
        for (uint32_t needs : {0x2u, 0x0u}) {
            KXC_MATERIAL* m = zqcGrowArray(&object_->materials);
            zqcInitMaterial(m);
            m->vertexNeeds = needs;
            KXC_TEXTURE* t = zqcGrowArray(&m->textures);
            zqcInitTexture(t);
            t->mapKind = needs ? 0 : 1;
            t->uvSetId = 0;
        }
        model_ = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(model_);
        model_->nodeIndex = 0;
    }

    // A quad in the XY plane, two triangles, its UVs given per corner.
    void Quad(const std::vector<KXC_FLOAT2>& uvs, int32_t secondMaterial = 0) {
        KXC_MESH& mesh = model_->mesh;
        const KXC_FLOAT3 corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
        for (int32_t i = 0; i < 4; ++i) {
            *zqcGrowArray(&mesh.positions) = corners[i];
            KXC_POLYVERTEX* v = zqcGrowArray(&mesh.polygonVertices);
            *v = {};
            v->position = i;
            // Without UVs the vertices claim no UV set, which is the input that ends with code
            // 100.
            v->uvCount = uvs.empty() ? 0 : 1;
            v->uv[0] = uvs.empty() ? 0 : i;
        }
        *zqcGrowArray(&mesh.normals) = {0, 0, 1};
        for (const KXC_FLOAT2& uv : uvs) *zqcGrowArray(&mesh.uvs) = uv;
        // Both triangles share corners 0 and 2. With one material they stay shared, with two they
        // have to be split.
        AddTriangle(0, 1, 2, 0);
        AddTriangle(0, 2, 3, secondMaterial);
    }
    void AddTriangle(int32_t a, int32_t b, int32_t c, int32_t material) {
        KXC_TRIANGLE* t = zqcGrowArray(&model_->triangles);
        zqcInitTriangle(t);
        t->wordCount = 3;
        t->materialIndex = material;
        int32_t* w = zqcTriangleData(t);
        w[0] = a, w[1] = b, w[2] = c;
    }
    static void ExpectVector(KXC_FLOAT3 got, KXC_FLOAT3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-6f);
        EXPECT_NEAR(got.y, want.y, 1e-6f);
        EXPECT_NEAR(got.z, want.z, 1e-6f);
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
    KXC_MESHMODEL* model_ = nullptr;
};

TEST_F(Tangents, TexturedQuadGetsHandComputedFrames) {
    // u runs along x, v along y; the v-mirrored quad flips its binormal but
    // keeps its tangent, since both components are negated together.
    struct Case {
        std::vector<KXC_FLOAT2> uvs;
        KXC_FLOAT3 tangent, binormal;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 0, 0}, {0, -1, 0}},
        {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // Quad appends to the mesh, so each case needs a new object and model; running SetUp again
        // points object_ and model_ at them.
        SetUp();
        Quad(c.uvs);
        ASSERT_EQ(zqcCreateTangents(object_), 0);
        const KXC_MESH& mesh = model_->mesh;
        ASSERT_EQ(mesh.tangents.count, 4);  // one slot per position
        ASSERT_EQ(mesh.binormals.count, 4);
        for (int32_t i = 0; i < 4; ++i) {
            const KXC_POLYVERTEX& v = mesh.polygonVertices[i];
            // Tangent and binormal are created in pairs, so one index serves both arrays.
            EXPECT_EQ(v.binormal, v.tangent);
            ExpectVector(mesh.tangents[v.tangent], c.tangent);
            // The binormal points against growing v: v rising along +y gives -y, and the mirrored
            // quad gives +y.
            ExpectVector(mesh.binormals[v.binormal], c.binormal);
        }
    }
    EXPECT_NE(LogText().find("Create tangents and binormals in model \"quad\".\n"), std::string::npos);
}

// The triangle has its right angle at corner 1, so the angles are 45, 90 and 45 degrees in
// radians, in corner order. Three coinciding corners have edges of zero length, and their frame
// must come out as zeros; a NaN from a division would fail the comparison.
TEST_F(Tangents, CornerAnglesAndDegenerateFrames) {
    KXC_FLOAT3 p[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    double angles[3];
    zqcTriangleAngles(p, angles);
    EXPECT_NEAR(angles[0], M_PI / 4, 1e-6);
    EXPECT_NEAR(angles[1], M_PI / 2, 1e-6);
    EXPECT_NEAR(angles[2], M_PI / 4, 1e-6);
    KXC_FLOAT3 degenerate[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    KXC_FLOAT2 uv[3] = {{0, 0}, {1, 0}, {0, 1}};
    KXC_FLOAT3 t, b;
    zqcTriangleTangentFrame(degenerate, uv, &t, &b);
    ExpectVector(t, {0, 0, 0});
    ExpectVector(b, {0, 0, 0});
}

TEST_F(Tangents, OnlyNormalMappedMaterialGetsFrames) {
    Quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1);
    ASSERT_EQ(zqcCreateTangents(object_), 0);
    const KXC_MESH& mesh = model_->mesh;
    // Split by material: three vertices each.
    ASSERT_EQ(mesh.polygonVertices.count, 6);
    const int32_t* second = zqcTriangleData(&model_->triangles[1]);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_GE(second[k], 3);
        const KXC_POLYVERTEX& v = mesh.polygonVertices[second[k]];
        // The triangle without needs still has valid indices, but they lead to zero vectors.
        ExpectVector(mesh.tangents[v.tangent], {0, 0, 0});
    }
    const int32_t* first = zqcTriangleData(&model_->triangles[0]);
    ExpectVector(mesh.tangents[mesh.polygonVertices[first[0]].tangent], {1, 0, 0});
}

TEST_F(Tangents, ModelWithoutUvsEndsWith100) {
    Quad({});
    EXPECT_EQ(zqcCreateTangents(object_), 100);
    ASSERT_EQ(Rec().errors.size(), 1u);
    EXPECT_EQ(Rec().errors[0], (ErrorMessage{100, "No UVs to create tangents and binormals in model \"quad\".\n"}));
}

TEST_F(Tangents, SceneFramesAreKeptOnlyWhenBothArePresent) {
    Quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    *zqcGrowArray(&model_->mesh.tangents) = {0, 0, 7};
    *zqcGrowArray(&model_->mesh.binormals) = {0, 7, 0};
    ASSERT_EQ(zqcCreateTangents(object_), 0);
    // A count of 1 shows that nothing was recomputed, which would have given 4 entries.
    EXPECT_EQ(model_->mesh.tangents.count, 1);

    // With the binormals gone, the remaining tangent is discarded too: slot 0 then holds the
    // computed {1, 0, 0} and not the marked {0, 0, 7}.
    zqcFreeArray(&model_->mesh.binormals);
    ASSERT_EQ(zqcCreateTangents(object_), 0);
    EXPECT_EQ(model_->mesh.tangents.count, 4);
    ExpectVector(model_->mesh.tangents[0], {1, 0, 0});
}

TEST_F(Tangents, MorphTargetsWithMovedNormalsGetTheirOwnFrames) {
    Quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    KXC_MESH& mesh = model_->mesh;
    // The first target has normals only, the second has positions as well, and just the second
    // gets frames. Its presence gains the bits 0x4 and 0x8 for the two new arrays.
    for (uint32_t presence : {0x2u, 0x3u}) {
        KXC_MORPHTARGET* m = zqcGrowArray(&mesh.morphTargets);
        zqcInitMorphTarget(m);
        m->presence = presence;
        *zqcGrowArray(&m->normals) = {0, 0, 1};
        if (presence & 0x1)  // the quad turned to face X: x becomes z
            for (KXC_FLOAT3 p : {KXC_FLOAT3{0, 0, 0}, {0, 0, 2}, {0, 1, 2}, {0, 1, 0}}) *zqcGrowArray(&m->positions) = p;
    }
    ASSERT_EQ(zqcCreateTangents(object_), 0);
    EXPECT_EQ(mesh.morphTargets[0].presence, 0x2u);
    EXPECT_EQ(mesh.morphTargets[0].tangents.count, 0);
    EXPECT_EQ(mesh.morphTargets[1].presence, 0x3u | 0x4u | 0x8u);
    ASSERT_EQ(mesh.morphTargets[1].tangents.count, 4);
    // In the turned quad u runs along z, with the UVs taken from the base mesh. The target's
    // normal is also {0, 0, 1}, so a step that projected the normal out of the tangent would leave
    // nothing here.
    ExpectVector(mesh.morphTargets[1].tangents[0], {0, 0, 1});
    ExpectVector(mesh.morphTargets[1].binormals[0], {0, -1, 0});
}

// The binormal field carries the material number into the grouping call. Vertices 0 and 2 have
// equal keys and share a slot, so five vertices need 4 slots.
TEST_F(Tangents, SlotsFollowPositionNormalAndMaterial) {
    std::vector<KXC_POLYVERTEX> v(5);
    const int32_t keys[5][3] = {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 2}};
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = {};
        v[i].position = keys[i][0], v[i].normal = keys[i][1], v[i].binormal = keys[i][2];
    }
    ASSERT_EQ(zqcGroupTangentVertices(v.data(), 5), 4);
    EXPECT_EQ(v[0].tangent, v[2].tangent);
    // Slots are numbered in key order and not by first appearance: vertex 1 comes second but has
    // the lowest position, so it gets slot 0.
    EXPECT_EQ(v[1].tangent, 0);
    EXPECT_NE(v[3].tangent, v[0].tangent);
    EXPECT_NE(v[4].tangent, v[0].tangent);
}

}  // namespace
