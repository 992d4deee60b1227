#include <array>
#include <vector>

#include "model/zqc_model.h"
#include "support/zqc_test_support.h"

namespace {

using Triangles = std::vector<std::array<int32_t, 3>>;

class Triangulate : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        model_ = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(model_);
    }
    void AddPrimitive(int32_t type, std::vector<int32_t> indices, int32_t material = 0) {
        auto* list = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * (indices.size() + 1)));
        std::copy(indices.begin(), indices.end(), list);
        KXC_POLYGON* p = zqcGrowArray(&model_->polygons);
        *p = {};
        p->primitiveType = type;
        p->materialIndex = material;
        p->vertexCount = static_cast<int32_t>(indices.size());
        p->vertices = list;
    }
    Triangles Result() {
        Triangles out;
        for (int32_t t = 0; t < model_->triangles.count; ++t) {
            const int32_t* w = zqcTriangleData(&model_->triangles[t]);
            out.push_back({w[0], w[1], w[2]});
        }
        return out;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
    KXC_MESHMODEL* model_ = nullptr;
};

TEST_F(Triangulate, EachPrimitiveTypeGivesItsTriangles) {
    struct Case {
        int32_t type;
        std::vector<int32_t> indices;
        Triangles triangles;
    } cases[] = {
        {0, {0, 1, 2, 3, 4}, {{0, 1, 4}, {1, 2, 4}, {4, 2, 3}}},
        {0, {0, 1, 2, 3, 4, 5}, {{0, 1, 5}, {1, 2, 5}, {5, 2, 4}, {2, 3, 4}}},
        {1, {0, 1, 2, 3}, {{0, 1, 2}, {2, 1, 3}}},
        {2, {0, 1, 2, 3}, {{1, 0, 2}, {1, 2, 3}}},
        {3, {0, 1, 2, 3}, {{0, 1, 2}, {0, 2, 3}}},
        {4, {0, 1, 2, 3, 4, 5, 6}, {{0, 1, 2}, {3, 4, 5}}},
        {5, {0, 1, 2, 3}, {{0, 1, 3}, {3, 1, 2}}},
        {0, {0, 1}, {}},
        {6, {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        model_->polygons.count = 0;
        AddPrimitive(c.type, c.indices);
        ASSERT_EQ(zqcTriangulatePrimitives(model_), 0);
        EXPECT_EQ(Result(), c.triangles) << "type " << c.type << " n " << c.indices.size();
    }
}

TEST_F(Triangulate, TrianglesReplaceTheOldOnesAndKeepTheirMaterial) {
    AddPrimitive(0, {7, 8, 9}, 2);
    AddPrimitive(5, {0, 1, 2, 3}, 1);
    ASSERT_EQ(zqcTriangulateModels(object_), 0);
    ASSERT_EQ(zqcTriangulateModels(object_), 0);
    EXPECT_EQ(Result(), (Triangles{{7, 8, 9}, {0, 1, 3}, {3, 1, 2}}));
    EXPECT_EQ(model_->triangles[0].materialIndex, 2);
    EXPECT_EQ(model_->triangles[2].materialIndex, 1);
}

}  // namespace
