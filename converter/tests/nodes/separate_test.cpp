#include <string>
#include <vector>

#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"
#include "motion/zqc_motion.h"
#include "driver/zqc_stages.h"

namespace {

class Separate : public ConverterTest {
protected:
    RecordScene scene_;

    static void AddNode(KXC_OBJECT* o, const char* name, int32_t parent, int32_t child, int32_t sibling,
                        uint32_t flags) {
        KXC_NODE* n = zqcGrowArray(&o->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, name);
        n->parent = parent;
        n->firstChild = child;
        n->nextSibling = sibling;
        n->flags = flags;
    }

    static KXC_MESH* AddMeshset(KXC_OBJECT* o, std::vector<uint32_t> morphIds) {
        auto* m = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
        zqcInitMesh(m);
        for (uint32_t id : morphIds) {
            KXC_MORPHTARGET* t = zqcGrowArray(&m->morphTargets);
            zqcInitMorphTarget(t);
            t->id = id;
        }
        zqcAppendMesh(&o->meshes, m);
        return m;
    }

    static KXC_TRIGROUP* AddGroup(KXC_SUBOBJECT* sub, int32_t node, KXC_MESH* meshset, int32_t material) {
        auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
        zqcInitTriangleGroup(g);
        g->nodeIndex = node;
        g->meshset = meshset;
        g->materialIndex = material;
        zqcAppendTriGroup(&sub->groups, g);
        return g;
    }

    static void AddMaterial(KXC_OBJECT* o, const char* name, int32_t picture, int32_t shader) {
        KXC_MATERIAL* m = zqcGrowArray(&o->materials);
        zqcInitMaterial(m);
        zqcSetText(&m->name, name);
        m->customShaderIndex = shader;
        KXC_TEXTURE* t = zqcGrowArray(&m->textures);
        zqcInitTexture(t);
        t->pictureIndex = picture;
    }

    static KXC_MOTION* AddMotion(KXC_MOTIONLIST* list, int32_t owner, const char* name) {
        auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
        zqcInitMotion(m);
        m->owner = owner;
        m->keyCount = 1;
        m->keys = ZQC_MALLOC(8);
        zqcStoreFloat(zqcGetKey(m, 0), 3.0f);
        zqcSetKeyValue(zqcGetKey(m, 0), 0, 0.25f);
        zqcSetText(&m->name, name);
        zqcAppendMotion(list, m);
        return m;
    }
};

TEST_F(Separate, MarkedChildrenOfTheRootBecomeMeshObjects) {
    KXC_OBJECT* o = scene_.AddObject("body");
    o->flags = ZQC_OBJECT_SEPARATE_NODES;
    o->work[0] = 77;
    // root { arm { hand }, bone, leg { foot } }: arm and leg hold meshes; leg is
    // the last child, so its range runs to the end of the array.
    AddNode(o, "root", -1, 1, -1, 0);
    AddNode(o, "arm", 0, 2, 3, 0x20);
    AddNode(o, "hand", 1, -1, -1, 0);
    AddNode(o, "bone", 0, -1, 4, 0x10);
    AddNode(o, "leg", 0, 5, -1, 0x30);
    AddNode(o, "foot", 4, -1, -1, 0);
    AddNode(o, "toe", 5, -1, -1, 0);

    KXC_MESH* m0 = AddMeshset(o, {});
    for (float x : {0.0f, 2.0f}) *zqcGrowArray(&m0->positions) = KXC_FLOAT3{x, 4, 0};
    KXC_MESH* m1 = AddMeshset(o, {2});
    KXC_MESH* m2 = AddMeshset(o, {0, 2});
    auto* sub = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
    zqcInitSubObject(sub);
    sub->key = 0x101;
    zqcAppendSubObject(&o->subObjects, sub);
    AddGroup(sub, 2, m0, 1);
    AddGroup(sub, 6, m2, 2);
    AddGroup(sub, 5, m1, 1);

    AddMaterial(o, "unused", 0, -1);
    AddMaterial(o, "skin", 2, 1);
    AddMaterial(o, "cloth", 1, -1);
    for (const char* file : {"a.png", "b.png", "c.png"}) {
        KXC_PICTURE* p = zqcGrowArray(&o->pictures);
        zqcInitPicture(p);
        zqcSetText(&p->fileName, file);
    }
    o->customShaders.fileCount = 2;
    o->customShaders.fileNames = static_cast<KXC_TEXT*>(ZQC_MALLOC(2 * sizeof(KXC_TEXT)));
    zqcClearText(&o->customShaders.fileNames[0]);
    zqcClearText(&o->customShaders.fileNames[1]);
    zqcSetText(&o->customShaders.fileNames[1], "skin.fx");
    o->customShaders.shaderCount = 2;
    o->customShaders.shaders = static_cast<KXC_CUSTOMSHADER*>(ZQC_MALLOC(2 * sizeof(KXC_CUSTOMSHADER)));
    o->customShaders.shaders[0] = {0, {}};
    o->customShaders.shaders[1] = {1, {}};
    zqcSetText(&o->customShaders.shaders[1].technique, "tech");

    o->morph.nameCount = 3;
    o->morph.names = static_cast<KXC_TEXT*>(ZQC_MALLOC(3 * sizeof(KXC_TEXT)));
    for (int i = 0; i < 3; ++i) zqcClearText(&o->morph.names[i]);
    zqcSetText(&o->morph.names[0], "open");
    zqcSetText(&o->morph.names[2], "bend");
    AddMotion(&o->morphMotions, 2, "w_bend");
    AddMotion(&o->morphMotions, 1, "w_none");
    AddMotion(&o->materialMotions, 2, "m_cloth");
    AddMotion(&o->nodeMotions, 4, "n_leg");

    ASSERT_EQ(zqcSeparateNodes(scene_.get(), 0), 0);
    ASSERT_EQ(scene_.get()->objects.count, 3);
    KXC_OBJECT& tree = scene_.get()->objects[0];
    KXC_OBJECT& arm = scene_.get()->objects[1];
    KXC_OBJECT& leg = scene_.get()->objects[2];

    EXPECT_EQ(tree.flags, ZQC_OBJECT_SEPARATE_NODES | ZQC_OBJECT_NODE_TREE_ONLY);
    EXPECT_EQ(tree.nodes.count, 7);
    EXPECT_EQ(tree.nodeMotions.count, 1);
    EXPECT_EQ(tree.materials.count, 0);
    EXPECT_EQ(tree.pictures.count, 0);
    EXPECT_EQ(tree.meshes.count, 0);
    EXPECT_EQ(tree.subObjects.count, 0);
    EXPECT_EQ(tree.morph.nameCount, 0);
    EXPECT_EQ(tree.morph.listIndex, -1);
    EXPECT_EQ(tree.morphMotions.count, 0);
    EXPECT_EQ(tree.materialMotions.count, 0);
    EXPECT_EQ(tree.customShaders.shaderCount, 0);

    EXPECT_STREQ(arm.name.c_str(), "body_arm");
    EXPECT_EQ(arm.flags, ZQC_OBJECT_MESH_ONLY);
    EXPECT_EQ(arm.work[0], 77);
    ASSERT_EQ(arm.meshes.count, 1);
    EXPECT_EQ(arm.meshes.head, m0);
    ASSERT_EQ(arm.materials.count, 1);
    EXPECT_STREQ(arm.materials[0].name.c_str(), "skin");
    EXPECT_EQ(arm.materials[0].textures[0].pictureIndex, 0);
    ASSERT_EQ(arm.pictures.count, 1);
    EXPECT_STREQ(arm.pictures[0].fileName.c_str(), "c.png");
    EXPECT_EQ(arm.materials[0].customShaderIndex, 0);
    ASSERT_EQ(arm.customShaders.shaderCount, 1);
    EXPECT_EQ(arm.customShaders.shaders[0].index, 0);
    EXPECT_STREQ(arm.customShaders.shaders[0].technique.c_str(), "tech");
    ASSERT_EQ(arm.customShaders.fileCount, 1);
    EXPECT_STREQ(arm.customShaders.fileNames[0].c_str(), "skin.fx");
    EXPECT_EQ(arm.morph.nameCount, 0);
    ASSERT_EQ(arm.subObjects.count, 1);
    EXPECT_EQ(arm.subObjects.head->key, 0x101u);
    EXPECT_STREQ(arm.subObjects.head->name.c_str(), "rgd_op_body_arm");
    EXPECT_EQ(arm.subObjects.head->groups.count, 1);
    // Sub-picture lists and bounds follow the object's own parts.
    ASSERT_EQ(arm.subObjects.head->array.count, 1);
    EXPECT_EQ(arm.subObjects.head->array[0], 0);
    EXPECT_EQ(arm.centre.x, 1.0f);
    EXPECT_EQ(arm.centre.y, 4.0f);
    EXPECT_EQ(arm.radius, 1.0f);

    EXPECT_STREQ(leg.name.c_str(), "body_leg");
    // Meshsets in order of first use by the moved groups; ids and materials
    // renumbered the same way.
    ASSERT_EQ(leg.meshes.count, 2);
    EXPECT_EQ(leg.meshes.head, m2);
    EXPECT_EQ(leg.meshes.tail, m1);
    EXPECT_EQ(m2->meshsetIndex, 0);
    EXPECT_EQ(m1->meshsetIndex, 1);
    EXPECT_EQ(m2->morphTargets[0].id, 0u);
    EXPECT_EQ(m2->morphTargets[1].id, 1u);
    EXPECT_EQ(m1->morphTargets[0].id, 1u);
    ASSERT_EQ(leg.morph.nameCount, 2);
    EXPECT_STREQ(leg.morph.names[0].c_str(), "open");
    EXPECT_STREQ(leg.morph.names[1].c_str(), "bend");
    ASSERT_EQ(leg.morphMotions.count, 1);
    EXPECT_EQ(leg.morphMotions.head->owner, 1);
    EXPECT_STREQ(leg.morphMotions.head->name.c_str(), "w_bend");
    EXPECT_EQ(zqcGetKeyValue(zqcGetKey(leg.morphMotions.head, 0), 0), 0.25f);
    ASSERT_EQ(leg.materials.count, 2);
    EXPECT_STREQ(leg.materials[0].name.c_str(), "cloth");
    EXPECT_STREQ(leg.materials[1].name.c_str(), "skin");
    const KXC_TRIGROUP* first = leg.subObjects.head->groups.head;
    EXPECT_EQ(first->materialIndex, 0);
    EXPECT_EQ(first->next->materialIndex, 1);
    ASSERT_EQ(leg.materialMotions.count, 1);
    EXPECT_EQ(leg.materialMotions.head->owner, 0);
    // Pictures numbered in ascending order of their old index.
    ASSERT_EQ(leg.pictures.count, 2);
    EXPECT_STREQ(leg.pictures[0].fileName.c_str(), "b.png");
    EXPECT_STREQ(leg.pictures[1].fileName.c_str(), "c.png");
    EXPECT_EQ(leg.materials[0].textures[0].pictureIndex, 0);
    EXPECT_EQ(leg.materials[1].textures[0].pictureIndex, 1);
    EXPECT_STREQ(leg.subObjects.head->name.c_str(), "rgd_op_body_leg");
    const KXC_ARRAY<int32_t>& subPictures = leg.subObjects.head->array;
    ASSERT_EQ(subPictures.count, 2);
    EXPECT_EQ(subPictures[0], 0);
    EXPECT_EQ(subPictures[1], 1);
    EXPECT_EQ(leg.radius, 0.0f);  // its meshsets hold no positions
}

TEST_F(Separate, ObjectsWithoutMarkedChildrenStayWhole) {
    KXC_OBJECT* o = scene_.AddObject("plain");
    o->flags = ZQC_OBJECT_SEPARATE_NODES;
    AddNode(o, "root", -1, 1, -1, 0);
    AddNode(o, "bone", 0, -1, 1, 0x10);  // a sibling chain that loops back
    AddMaterial(o, "kept", 0, -1);
    ASSERT_EQ(zqcSeparateNodes(scene_.get(), 0), 0);
    EXPECT_EQ(scene_.get()->objects.count, 1);
    EXPECT_EQ(scene_.get()->objects[0].materials.count, 1);
    EXPECT_EQ(scene_.get()->objects[0].flags, ZQC_OBJECT_SEPARATE_NODES);
}

// From the scene on: a root tagged "St" with two children that hold models
// and one that holds none (RobotScene).
TEST_F(Separate, TaggedSceneSplitsIntoTheTreeAndOneObjectPerMeshChild) {
    using namespace readtest;
    SceneParts s = RobotScene();
    options_.outputObject = 1;
    KXC_SCENE* scene = scene_.get();
    ASSERT_EQ(zqcReadObjects(&s.scene, scene, &options_), 1);
    ASSERT_EQ(scene->objects.count, 1);
    KXC_OBJECT* o = &scene->objects[0];
    ASSERT_EQ(zqcApplyNodeNameTags(o, &options_), 0);
    ASSERT_EQ(zqcMarkNodeUsage(o, &options_), 0);
    ASSERT_EQ(zqcPrepareObject(o, &options_), 0);
    ASSERT_EQ(zqcConvertModel(o, &options_), 0);
    ASSERT_EQ(zqcSeparateNodes(scene, 0), 0);

    ASSERT_EQ(scene->objects.count, 3);
    const KXC_OBJECT& tree = scene->objects[0];
    EXPECT_EQ(tree.flags & (ZQC_OBJECT_NODE_TREE_ONLY | ZQC_OBJECT_MESH_ONLY), ZQC_OBJECT_NODE_TREE_ONLY);
    EXPECT_EQ(tree.nodes.count, 5);
    EXPECT_EQ(tree.materials.count, 0);
    EXPECT_EQ(tree.meshes.count, 0);
    const char* names[] = {"robot_armL", "robot_armR"};
    for (int i = 0; i < 2; ++i) {
        const KXC_OBJECT& part = scene->objects[1 + i];
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(part.name.c_str(), names[i]);
        EXPECT_EQ(part.flags & ZQC_OBJECT_MESH_ONLY, ZQC_OBJECT_MESH_ONLY);
        // The shared material is copied into each part.
        ASSERT_EQ(part.materials.count, 1);
        EXPECT_STREQ(part.materials[0].name.c_str(), "robot_metal");  // named by the model conversion
        ASSERT_EQ(part.meshes.count, 1);
        ASSERT_EQ(part.subObjects.count, 1);
        const std::string sub = part.subObjects.head->name.c_str();
        EXPECT_EQ(sub.substr(sub.size() - std::string(names[i]).size()), names[i]);
        EXPECT_GT(part.radius, 0.0f);
    }
}

}  // namespace
