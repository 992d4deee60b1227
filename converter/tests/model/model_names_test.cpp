// Names that end up in C identifiers after the model conversion: every
// material, texture, meshset, subobject and triangle group name.
#include <string>
#include <vector>

#include "driver/zqc_stages.h"
#include "support/zqc_test_support.h"

namespace {

class ModelNames : public ConverterTest {
protected:
    RecordScene scene_;
    KXC_OBJECT* object_ = scene_.AddObject("obj");

    template <class T>
    static T* New() {
        return static_cast<T*>(ZQC_MALLOC(sizeof(T)));
    }
};

TEST_F(ModelNames, EveryModelNameBecomesAnIdentifier) {
    // Each kind of name gets the same raw text; a Shift_JIS pair is two bytes.
    const char* raw = "a b-c\x82\xa0.9";
    const char* valid = "a_b_c___9";

    KXC_MATERIAL* material = zqcGrowArray(&object_->materials);
    zqcInitMaterial(material);
    zqcSetText(&material->name, raw);
    KXC_TEXTURE* texture = zqcGrowArray(&material->textures);
    zqcInitTexture(texture);
    zqcSetText(&texture->name, raw);

    auto* mesh = New<KXC_MESH>();
    zqcInitMesh(mesh);
    zqcSetText(&mesh->name, raw);
    zqcAppendMesh(&object_->meshes, mesh);

    std::vector<KXC_TRIGROUP*> groups;
    for (int s = 0; s < 2; ++s) {
        auto* sub = New<KXC_SUBOBJECT>();
        zqcInitSubObject(sub);
        zqcSetText(&sub->name, s == 0 ? raw : "rgd_op_obj");
        zqcAppendSubObject(&object_->subObjects, sub);
        for (int g = 0; g < 2; ++g) {
            auto* group = New<KXC_TRIGROUP>();
            zqcInitTriangleGroup(group);
            zqcSetText(&group->name, raw);
            zqcAppendTriGroup(&sub->groups, group);
            groups.push_back(group);
        }
    }

    ASSERT_EQ(zqcMakeValidModelNames(object_), 0);
    EXPECT_STREQ(material->name.c_str(), valid);
    EXPECT_STREQ(texture->name.c_str(), valid);
    EXPECT_STREQ(mesh->name.c_str(), valid);
    EXPECT_STREQ(object_->subObjects.head->name.c_str(), valid);
    EXPECT_STREQ(object_->subObjects.tail->name.c_str(), "rgd_op_obj") << "a valid name stays as it is";
    for (KXC_TRIGROUP* group : groups) EXPECT_STREQ(group->name.c_str(), valid) << "triangle group";
}

}  // namespace
