// Messages of the mesh reader that repeat per vertex stay readable: a few
// vertices by name, then one line that counts them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/zqc_stages.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

using namespace readtest;

namespace {

class ReadMessages : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputObject = 1;
    }

    // A strip of `count` vertices on node `name`, each weighted `weight` to `bone`.
    static void AddShortWeightedModel(ZQR_HANDLE* root, ZQR_HANDLE* bone, const char* name, int32_t count,
                                      float weight) {
        ZQR_HANDLE node = AddNode(root, name);
        ZQR_HANDLE vertices = Make(ZQM_VERTEX, count);
        std::vector<std::vector<int32_t>> triangles;
        for (int32_t v = 0; v < count; ++v) {
            zqSetValueFloatX3(&vertices, v, ZQM_POSITION, float(v / 2), float(v % 2), 0);
            ZQR_HANDLE weights = Make(ZQM_WEIGHT, 1);
            zqSetValueSint32(&weights, 0, ZQM_NODE, IdOf(bone));
            zqSetValueFloat(&weights, 0, ZQM_WEIGHT, weight);
            zqSetHandle(&vertices, v, ZQM_WEIGHT, &weights);
            if (v >= 2) triangles.push_back({v - 2, v - 1, v});
        }
        ZQR_HANDLE model = Model(&vertices, triangles, {{0, 0, 1}}, -1);
        zqSetHandle(&node, 0, ZQM_ITEM, &model);
    }

    RecordScene records_;
};

TEST_F(ReadMessages, ShortWeightsNameTheFirstVerticesAndCountTheRestPerModel) {
    SceneParts s = MakeScene("obj", "root");
    ZQR_HANDLE bone = AddNode(&s.root, "bone");
    AddShortWeightedModel(&s.root, &bone, "many", 9, 0.5f);
    AddShortWeightedModel(&s.root, &bone, "none", 7, 0.0f);
    AddShortWeightedModel(&s.root, &bone, "few", 3, 0.25f);
    ASSERT_EQ(zqcReadObjects(&s.scene, records_.get(), &options_), 1);
    ASSERT_EQ(records_.get()->objects[0].meshModels.count, 3);

    std::vector<std::string> expected;
    for (int v = 0; v < 5; ++v)
        expected.push_back("Bad weight data. node name many, VtxIdx " + std::to_string(v) + ", total 0.50");
    expected.push_back("Weights changed: node name many, 9 vertices in all have weights that sum below 1.0; the "
                       "node itself takes the rest.");
    for (int v = 0; v < 5; ++v) {
        expected.push_back("Bad weight data. node name none, VtxIdx " + std::to_string(v) + ", total 0.00");
        expected.push_back("bad vertex weight data. node name >> none");
    }
    expected.push_back("Weights changed: node name none, 7 vertices in all have weights that sum below 1.0; the "
                       "node itself takes the rest.");
    for (int v = 0; v < 3; ++v)
        expected.push_back("Bad weight data. node name few, VtxIdx " + std::to_string(v) + ", total 0.25");
    expected.push_back("Weights changed: node name few, 3 vertices in all have weights that sum below 1.0; the node "
                       "itself takes the rest.");
    EXPECT_EQ(Rec().warnings, expected);

    // Every vertex still gets the rest of its weight on its own node.
    const KXC_MESHMODEL& many = records_.get()->objects[0].meshModels[0];
    EXPECT_EQ(many.mesh.weights.count, 2 * 9);
}

}  // namespace
