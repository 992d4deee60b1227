#include "model/zqc_model.h"
#include "support/zqc_test_support.h"

namespace {

class MorphCompact : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        options_.globalScale = 2.0f;
        options_.morphTgtVtxPosEpsilon = 0.01f;  // 0.02 after scaling
        options_.morphTgtVtxNorEpsilon = 0.1f;
        options_.morphTgtVtxColEpsilon = 0.1f;
        options_.morphTgtVtxUVEpsilon = 0.1f;
    }
    static KXC_MESH* Fill(KXC_MESH* mesh) {
        *zqcGrowArray(&mesh->positions) = {1, 1, 1};
        *zqcGrowArray(&mesh->normals) = {0, 0, 1};
        return mesh;
    }
    // A target that moves the position by `dx` and the normal by `dn`.
    static void AddTarget(KXC_MESH* mesh, float dx, float dn) {
        KXC_MORPHTARGET* t = zqcGrowArray(&mesh->morphTargets);
        zqcInitMorphTarget(t);
        t->presence = 0x3;
        *zqcGrowArray(&t->positions) = {1 + dx, 1, 1};
        *zqcGrowArray(&t->normals) = {0, dn, 1};
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};

TEST_F(MorphCompact, ArraysWithinEpsilonAreDropped) {
    KXC_MESHMODEL* model = zqcGrowArray(&object_->meshModels);
    zqcInitMeshModel(model);
    KXC_MESH* mesh = Fill(&model->mesh);
    AddTarget(mesh, 0.015f, 0.5f);  // position within the scaled epsilon
    AddTarget(mesh, 0.03f, 0.05f);  // normal within its epsilon
    AddTarget(mesh, 0.0f, 0.0f);    // nothing moves; a model keeps the target
    ASSERT_EQ(zqcCompactModelMorphs(object_, &options_), 0);
    ASSERT_EQ(mesh->morphTargets.count, 3);
    EXPECT_EQ(mesh->morphTargets[0].presence, 0x2u);
    EXPECT_EQ(mesh->morphTargets[0].positions.count, 0);
    EXPECT_EQ(mesh->morphTargets[1].presence, 0x1u);
    EXPECT_EQ(mesh->morphTargets[2].presence, 0u);
}

TEST_F(MorphCompact, MeshsetTargetsWithoutArraysAreRemoved) {
    auto* mesh = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
    zqcInitMesh(mesh);
    zqcAppendMesh(&object_->meshes, Fill(mesh));
    AddTarget(mesh, 0.0f, 0.0f);
    AddTarget(mesh, 0.5f, 0.0f);
    mesh->morphTargets[1].id = 7;
    AddTarget(mesh, 0.0f, 0.0f);
    ASSERT_EQ(zqcCompactMeshsetMorphs(object_, &options_), 0);
    ASSERT_EQ(mesh->morphTargets.count, 1);
    EXPECT_EQ(mesh->morphTargets[0].id, 7u);

    mesh->morphTargets[0].positions[0].x = 1.0f;
    ASSERT_EQ(zqcCompactMeshsetMorphs(object_, &options_), 0);
    EXPECT_EQ(mesh->morphTargets.count, 0);
    EXPECT_EQ(mesh->morphTargets.items, nullptr);
}

}  // namespace
