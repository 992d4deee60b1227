#include <cmath>
#include <string>
#include <vector>

#include "nodes/zqc_node.h"
#include "driver/zqc_stages.h"
#include "model/zqc_weight.h"
#include "support/zqc_test_support.h"

namespace {

using Weights = std::vector<KXC_WEIGHT>;

class VertexWeights : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        for (const char* name : {"root", "body", "b1", "b2", "b3"}) {
            KXC_NODE* n = zqcGrowArray(&object_->nodes);
            zqcInitNode(n);
            zqcSetText(&n->name, name);
        }
        options_.vertexFormat = 0;
        options_.vtxMaxBoneCount = -1;
        options_.maxMatrixInMeshset = -1;
        options_.vtxMinWtValue = 0.0f;
        options_.pliableMesh = 0;
    }

    // A model on node 1 with one vertex per run; an empty run is a rigid vertex.
    KXC_MESH* AddModel(const std::vector<Weights>& runs) {
        KXC_MESHMODEL* model = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(model);
        model->nodeIndex = 1;
        for (const Weights& run : runs) {
            KXC_POLYVERTEX* v = zqcGrowArray(&model->mesh.polygonVertices);
            *v = {};
            v->weightStart = model->mesh.weights.count;
            v->weightCount = static_cast<int32_t>(run.size());
            for (const KXC_WEIGHT& w : run) *zqcGrowArray(&model->mesh.weights) = w;
        }
        return &model->mesh;
    }

    static Weights WeightsOf(const KXC_MESH& mesh, int32_t vertex) {
        const KXC_POLYVERTEX& v = mesh.polygonVertices[vertex];
        return Weights(mesh.weights.items + v.weightStart, mesh.weights.items + v.weightStart + v.weightCount);
    }

    int Prepare() {
        zqcMarkNodeUsage(object_, &options_);
        return zqcPrepareVertexWeights(object_, &options_);
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};

void ExpectWeights(const Weights& got, const Weights& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].node, want[i].node) << "entry " << i;
        EXPECT_NEAR(got[i].weight, want[i].weight, 1e-6f) << "entry " << i;
    }
}

TEST_F(VertexWeights, BoneLimitAndMinimumShapeEachRun) {
    struct Case {
        const char* what;
        int32_t maxBones;
        float minimum;
        Weights in;
        Weights out;
    };
    const Case cases[] = {
        {"two largest kept, renormalised", 2, 0.0f, {{2, 0.5f}, {3, 0.3f}, {4, 0.2f}}, {{2, 0.625f}, {3, 0.375f}}},
        {"small weight dropped, rest renormalised", -1, 0.25f, {{4, 0.2f}, {2, 0.5f}, {3, 0.3f}},
         {{2, 0.625f}, {3, 0.375f}}},
        {"sorted by node afterwards", -1, 0.0f, {{4, 0.7f}, {2, 0.3f}}, {{2, 0.3f}, {4, 0.7f}}},
        // All weights below the minimum: bound to the model's own node.
        {"nothing left binds to the node", -1, 0.6f, {{2, 0.5f}, {3, 0.5f}}, {{1, 1.0f}}},
        {"limit 0 binds to the node", 0, 0.0f, {{2, 0.5f}, {3, 0.5f}}, {{1, 1.0f}}},
        // A bone named twice is one bone: its weights add up before the limit.
        {"repeated bone joins its weights", -1, 0.0f, {{2, 0.48f}, {3, 0.24f}, {4, 0.16f}, {2, 0.12f}},
         {{2, 0.6f}, {3, 0.24f}, {4, 0.16f}}},
        {"repeated bone counts once toward the limit", 2, 0.0f, {{2, 0.48f}, {3, 0.24f}, {4, 0.16f}, {2, 0.12f}},
         {{2, 0.6f / 0.84f}, {3, 0.24f / 0.84f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object_->meshModels.count = 0;
        options_.vtxMaxBoneCount = c.maxBones;
        options_.vtxMinWtValue = c.minimum;
        KXC_MESH* mesh = AddModel({c.in});
        ASSERT_EQ(Prepare(), 0);
        ExpectWeights(WeightsOf(*mesh, 0), c.out);
    }
}

TEST_F(VertexWeights, VertexLeftWithoutWeightIsAWarning) {
    options_.vtxMinWtValue = 0.6f;
    AddModel({{{2, 0.5f}, {3, 0.5f}}, {{2, 1.0f}}});
    ASSERT_EQ(Prepare(), 0);
    ASSERT_EQ(Rec().warnings.size(), 1u);
    EXPECT_EQ(Rec().warnings[0],
              "Weights changed: node name body, 1 vertices in all have no weight of 0.6 or more; they are bound to "
              "their node.");
    ExpectWeights(WeightsOf(object_->meshModels[0].mesh, 1), Weights{{2, 1.0f}});
}

TEST_F(VertexWeights, RepeatedBonesAreReportedOncePerModel) {
    AddModel({{{2, 0.5f}, {2, 0.5f}}, {{3, 1.0f}}, {{4, 0.25f}, {3, 0.5f}, {4, 0.25f}}});
    AddModel({{{2, 1.0f}}});
    ASSERT_EQ(Prepare(), 0);
    ASSERT_EQ(Rec().warnings.size(), 1u);
    EXPECT_NE(Rec().warnings[0].find("2 vertices of \"body\" name one bone more than once"), std::string::npos)
        << Rec().warnings[0];
    ExpectWeights(WeightsOf(object_->meshModels[0].mesh, 0), Weights{{2, 1.0f}});
    ExpectWeights(WeightsOf(object_->meshModels[0].mesh, 2), Weights{{3, 0.5f}, {4, 0.5f}});
}

TEST_F(VertexWeights, VerticesOverTheBoneLimitAreCountedOncePerModel) {
    // Four bones a vertex is the target's limit: the fifth goes. A run two
    // corners share is one vertex; a vertex at the limit loses nothing.
    options_.vtxMaxBoneCount = 4;
    const Weights five{{0, 0.3f}, {2, 0.25f}, {3, 0.2f}, {4, 0.15f}, {1, 0.1f}};
    KXC_MESH* mesh = AddModel({five, five, {{2, 0.25f}, {3, 0.25f}, {4, 0.25f}, {0, 0.25f}}});
    *zqcGrowArray(&mesh->polygonVertices) = mesh->polygonVertices[0];
    AddModel({{{2, 0.5f}, {3, 0.5f}}});
    ASSERT_EQ(Prepare(), 0);
    ASSERT_EQ(Rec().warnings.size(), 1u) << "the second model keeps its weights";
    EXPECT_EQ(Rec().warnings[0],
              "Weights changed: node name body, 2 vertices in all have more than 4 weights, the most a vertex takes "
              "here; the smallest are left out and the rest renormalised.");
    ExpectWeights(WeightsOf(*mesh, 3), Weights{{0, 0.3f / 0.9f}, {2, 0.25f / 0.9f}, {3, 0.2f / 0.9f}, {4, 0.15f / 0.9f}});

}

TEST_F(VertexWeights, VerticesSharingARunAgreeAfterTheLimit) {
    options_.vtxMaxBoneCount = 2;
    KXC_MESH* mesh = AddModel({{{2, 0.5f}, {3, 0.3f}, {4, 0.2f}}});
    *zqcGrowArray(&mesh->polygonVertices) = mesh->polygonVertices[0];
    ASSERT_EQ(Prepare(), 0);
    const Weights expected{{2, 0.625f}, {3, 0.375f}};
    ExpectWeights(WeightsOf(*mesh, 0), expected);
    ExpectWeights(WeightsOf(*mesh, 1), expected);
}

TEST_F(VertexWeights, RigidVerticesBindToTheirNode) {
    // A mixed mesh: only the unweighted vertex gains the self weight.
    KXC_MESH* mixed = AddModel({{{2, 1.0f}}, {}});
    ASSERT_EQ(Prepare(), 0);
    ExpectWeights(WeightsOf(*mixed, 0), Weights{{2, 1.0f}});
    ExpectWeights(WeightsOf(*mixed, 1), Weights{{1, 1.0f}});
    EXPECT_EQ(std::string(mixed->name.c_str()), "body");

    // A rigid mesh stays rigid unless every mesh is to be pliable.
    object_->meshModels.count = 0;
    KXC_MESH* rigid = AddModel({{}, {}});
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(rigid->polygonVertices[0].weightCount, 0);
    options_.pliableMesh = 2;
    ASSERT_EQ(Prepare(), 0);
    ExpectWeights(WeightsOf(*rigid, 0), Weights{{1, 1.0f}});
    ExpectWeights(WeightsOf(*rigid, 1), Weights{{1, 1.0f}});
}

TEST_F(VertexWeights, BoneLimitFollowsFormatAndMeshsetSize) {
    struct Case {
        int32_t format, maxBones, maxMatrices, limit;
    };
    // -1 ("auto") means four bones in either vertex format.
    for (const Case& c : {Case{1, -1, -1, 4}, Case{1, 6, -1, 4}, Case{1, 3, -1, 3}, Case{0, -1, -1, 4},
                          Case{0, 8, 3, 3}, Case{0, -1, 16, 4}, Case{0, -1, 3, 3}, Case{0, 2, 16, 2}}) {
        options_.vertexFormat = c.format;
        options_.vtxMaxBoneCount = c.maxBones;
        options_.maxMatrixInMeshset = c.maxMatrices;
        EXPECT_EQ(zqcBoneLimit(&options_), c.limit) << c.format << " " << c.maxBones << " " << c.maxMatrices;
    }
}

TEST_F(VertexWeights, TriangleOverTheMatrixLimitLosesItsWeakestNode) {
    KXC_MESH* mesh = AddModel({{{1, 0.6f}, {2, 0.4f}}, {{3, 0.7f}, {4, 0.3f}}, {{1, 0.5f}, {3, 0.5f}}});
    const int32_t triangle[3] = {0, 1, 2};
    EXPECT_TRUE(zqcLimitTriangleMatrices(mesh, triangle, 3));
    ExpectWeights(WeightsOf(*mesh, 0), Weights{{1, 0.6f}, {2, 0.4f}});
    ExpectWeights(WeightsOf(*mesh, 1), Weights{{3, 1.0f}});
    EXPECT_EQ(mesh->weights[3].node, -1);  // the freed entry
    EXPECT_FALSE(zqcLimitTriangleMatrices(mesh, triangle, 3)) << "within the limit now";

    // With a limit of 2 node 2 (largest 0.4) goes next.
    EXPECT_TRUE(zqcLimitTriangleMatrices(mesh, triangle, 2));
    ExpectWeights(WeightsOf(*mesh, 0), Weights{{1, 1.0f}});
}

TEST_F(VertexWeights, TrianglesOverTheMeshsetLimitAreCountedOncePerModel) {
    // Four matrices a meshset: a triangle naming five bones loses one, a
    // triangle naming four keeps them all.
    options_.maxMatrixInMeshset = 4;
    KXC_MESH* mesh = AddModel({{{0, 0.5f}, {2, 0.5f}}, {{3, 0.6f}, {4, 0.4f}}, {{1, 0.9f}, {0, 0.1f}}});
    KXC_MESHMODEL& model = object_->meshModels[0];
    for (const std::vector<int32_t>& corners : {std::vector<int32_t>{0, 1, 2}, std::vector<int32_t>{0, 1, 0}}) {
        KXC_TRIANGLE* t = zqcGrowArray(&model.triangles);
        zqcInitTriangle(t);
        std::copy(corners.begin(), corners.end(), t->inlineData);
        t->wordCount = 3;
    }
    ASSERT_EQ(Prepare(), 0);
    ASSERT_EQ(Rec().warnings.size(), 1u);
    EXPECT_EQ(Rec().warnings[0],
              "Weights changed: node name body, 1 triangles in all name more than 4 bones, the most a meshset takes "
              "here; the least weighted are left out of their vertices and the rest renormalised.");
    ExpectWeights(WeightsOf(*mesh, 1), Weights{{3, 1.0f}});
    ExpectWeights(WeightsOf(*mesh, 2), Weights{{0, 0.1f}, {1, 0.9f}});
}

}  // namespace
