// What the readers take from a scene of the newer shape: the shape told from
// the scene, colour, UV and tangent sets with the corners' layers, shader ids
// per cluster, key lists behind animation curves.
#include <gtest/gtest.h>

#include "read/zqc_read_form.h"
#include "triangle_conversion.h"
#include "zqr2.h"

using namespace triangle;

namespace {

class SceneForm : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }

    static ZQR_HANDLE Vectors(int32_t type, int32_t n, int32_t firstId, float base) {
        ZQR_HANDLE list = Make(type, n);
        for (int32_t i = 0; i < n; ++i) {
            const float v[4] = {base + float(i), 0, 0, 1};
            zqSetValueSint32(&list, i, ZQM_ID, firstId + i);
            zqSetFloatX(&list, i, ZQM_VALUE, v);
        }
        return list;
    }
};

TEST_F(SceneForm, ToldByTheAnimationControl) {
    ZQR_HANDLE scene = Make(ZQM_SCENE);
    EXPECT_EQ(zqcDetectSceneForm(&scene), ZQCSceneForm::kSets);
    EXPECT_EQ(zqcSceneForm(), ZQCSceneForm::kSets);
    ZQR_HANDLE none{};
    EXPECT_EQ(zqcDetectSceneForm(&none), ZQCSceneForm::kFlat) << "no scene answers nothing";
    int32_t code = -1;
    zqSysGetLastError(&code, nullptr, nullptr, nullptr);
    EXPECT_EQ(code, 0) << "telling leaves no error behind";
    zqcDetectSceneForm(&scene);
    zqDeleteHandle(&scene);
}

TEST_F(SceneForm, ModelSetsAndCornerLayers) {
    ZQR_HANDLE scene = Make(ZQM_SCENE);
    ASSERT_EQ(zqcDetectSceneForm(&scene), ZQCSceneForm::kSets);
    ZQR_HANDLE model = Make(ZQM_MODEL);
    // Two colour sets (diffuse, specular), two UV sets, one tangent space.
    ZQR_HANDLE colourSets = Make(ZQM_VERTEXCOLOR, 2), uvSets = Make(ZQM_TEXCOORD, 2), spaces = Make(ZQM_TANGENTSPACE);
    ZQR_HANDLE diffuse = Vectors(ZQM_VECTOR4, 2, 10, 0), specular = Vectors(ZQM_VECTOR4, 2, 20, 5);
    ZQR_HANDLE uv0 = Vectors(ZQM_UV, 2, 30, 0), uv1 = Vectors(ZQM_UV, 3, 40, 7);
    ZQR_HANDLE tangents = Vectors(ZQM_VECTOR3, 2, 50, 1), binormals = Vectors(ZQM_VECTOR3, 2, 60, 3);
    ASSERT_EQ(zqSetHandle(&colourSets, 0, ZQM_COLOR, &diffuse), 0);
    ASSERT_EQ(zqSetHandle(&colourSets, 1, ZQM_COLOR, &specular), 0);
    ASSERT_EQ(zqSetHandle(&uvSets, 0, ZQM_UV, &uv0), 0);
    ASSERT_EQ(zqSetHandle(&uvSets, 1, ZQM_UV, &uv1), 0);
    ASSERT_EQ(zqSetHandle(&spaces, 0, ZQM_TANGENT, &tangents), 0);
    ASSERT_EQ(zqSetHandle(&spaces, 0, ZQM_BINORMAL, &binormals), 0);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_VERTEXCOLOR, &colourSets), 0);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_TEXCOORD, &uvSets), 0);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_TANGENTSPACE, &spaces), 0);

    ZQCModelSets sets;
    ASSERT_TRUE(zqcReadModelSets(&model, "node", 0, &sets));
    EXPECT_EQ(sets.diffuse.object, diffuse.object);
    EXPECT_EQ(sets.specular.object, specular.object);
    ASSERT_EQ(zqcTangentCount(&sets), 2);
    float t[3] = {}, b[3] = {};
    int tangentCode = -1, binormalCode = -1;
    zqcReadTangentAt(&sets, 1, t, b, &tangentCode, &binormalCode);
    EXPECT_EQ(tangentCode, 0);
    EXPECT_EQ(binormalCode, 0);
    EXPECT_EQ(t[0], 2.0f);
    EXPECT_EQ(b[0], 4.0f);
    zqcReadTangentAt(&sets, 2, t, b, &tangentCode, &binormalCode);
    EXPECT_NE(binormalCode, 0) << "past the binormal list";
    EXPECT_EQ(b[0], 0.0f);
    EXPECT_EQ(zqcUvListOf(&sets, 1).object, uv1.object);
    EXPECT_EQ(zqcUvListOf(&sets, 2).object, nullptr);

    ZQR_HANDLE corners = Make(ZQM_POLYVTX, 2);
    ZQR_HANDLE colourLayers = Make(ZQM_VERTEXCOLORLAYER, 2), tangentLayers = Make(ZQM_TANGENTSPACELAYER);
    zqSetValueSint32(&colourLayers, 0, ZQM_VALUE, 11);
    zqSetValueSint32(&colourLayers, 1, ZQM_VALUE, 21);
    zqSetValueSint32(&tangentLayers, 0, ZQM_TANGENT, 51);
    zqSetValueSint32(&tangentLayers, 0, ZQM_BINORMAL, 60);
    ASSERT_EQ(zqSetHandle(&corners, 1, ZQM_VERTEXCOLORLAYER, &colourLayers), 0);
    ASSERT_EQ(zqSetHandle(&corners, 1, ZQM_TANGENTSPACELAYER, &tangentLayers), 0);
    int32_t id = -1, other = -1;
    ASSERT_TRUE(zqcReadCornerColourId(&corners, 1, false, &id));
    EXPECT_EQ(id, 11);
    ASSERT_TRUE(zqcReadCornerColourId(&corners, 1, true, &id));
    EXPECT_EQ(id, 21);
    EXPECT_FALSE(zqcReadCornerColourId(&corners, 0, false, &id)) << "a corner without layers";
    ASSERT_TRUE(zqcReadCornerTangentIds(&corners, 1, &id, &other));
    EXPECT_EQ(id, 51);
    EXPECT_EQ(other, 60);

    // The morph reader's view of the same owner.
    ZQR_HANDLE list{}, second{};
    ASSERT_TRUE(zqcReadColourList(&model, 0, true, &list));
    EXPECT_EQ(list.object, specular.object);
    ASSERT_TRUE(zqcReadUvList(&model, 0, 1, &list));
    EXPECT_EQ(list.object, uv1.object);
    EXPECT_FALSE(zqcReadUvList(&model, 0, 5, &list));
    ASSERT_TRUE(zqcReadTangentLists(&model, 0, &list, &second));
    EXPECT_EQ(second.object, binormals.object);
    zqDeleteHandle(&corners);
    zqDeleteHandle(&model);
    zqDeleteHandle(&scene);
}

TEST_F(SceneForm, ShadersPerClusterAndCurvesForKeys) {
    ZQR_HANDLE scene = Make(ZQM_SCENE);
    zqcDetectSceneForm(&scene);
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER, 2), materials = Make(ZQM_MATERIAL);
    zqSetValueSint32(&clusters, 1, ZQM_CUSTOMSHADER, 4);
    EXPECT_EQ(zqcReadShaderId(&clusters, 1, &materials, 0), 4);
    EXPECT_EQ(zqcReadShaderId(&clusters, 0, &materials, 0), -1);

    ZQR_HANDLE curve = Make(ZQM_FCURVE), keys = TranslationKeys();
    EXPECT_EQ(zqcKeyListOf(keys).object, keys.object);
    ASSERT_EQ(zqSetHandle(&curve, 0, ZQM_KEY, &keys), 0);
    EXPECT_EQ(zqcKeyListOf(curve).object, keys.object);
    ZQR_HANDLE empty = Make(ZQM_FCURVE);
    EXPECT_EQ(zqcKeyListOf(empty).object, nullptr);
    for (ZQR_HANDLE* h : {&clusters, &materials, &curve, &empty, &scene}) zqDeleteHandle(h);
}

}  // namespace
