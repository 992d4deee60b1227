/*
 * Exercises the helpers for scene records on their own, without running a conversion: defaults,
 * linked lists, growing arrays, texts and the release of a whole scene. The records are plain
 * memory, so each must go through its init function before use. Lists link the blocks they are
 * given without copying them, so a block that a free function will release later has to come from
 * ZQC_MALLOC.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/zqc_test_support.h"

namespace {

class ZqcRecords : public ConverterTest {
protected:
    RecordScene scene_;
};

TEST_F(ZqcRecords, FreshRecordsHoldTheirDefaults) {
    KXC_LIGHT light;
    zqcInitLight(&light);
    EXPECT_EQ(light.color.r, 1.0f);
    EXPECT_EQ(light.color.a, 1.0f);
    EXPECT_EQ(light.intensity, 1.0f);
    // -1 marks a falloff or range that has not been set, since 0 could be a real value; the angles
    // start at 0.
    EXPECT_EQ(light.falloffStart, -1.0f);
    EXPECT_EQ(light.falloffEnd, -1.0f);
    EXPECT_EQ(light.outerRange, -1.0f);
    EXPECT_EQ(light.innerRange, -1.0f);
    EXPECT_EQ(light.outerAngle, 0.0f);
    EXPECT_EQ(light.innerAngle, 0.0f);

    KXC_CAMERA camera;
    zqcInitCamera(&camera);
    // The angle is the result of a division, so it is compared with tolerance; the defaults around
    // it are compared exactly.
    EXPECT_FLOAT_EQ(camera.fieldOfView, std::numbers::pi_v<float> / 4);
    EXPECT_EQ(camera.aspect, 1.4166666f);
    EXPECT_EQ(camera.nearZ, 1.0f);
    EXPECT_EQ(camera.farZ, 65536.0f);

    KXC_NODE node;
    zqcInitNode(&node);
    EXPECT_EQ(node.parent, -1);
    EXPECT_EQ(node.firstChild, -1);
    EXPECT_EQ(node.matrixIndex, -1);
    EXPECT_EQ(node.initScale.y, 1.0f);
    EXPECT_EQ(node.chainNodeIds[2], -1);
    // The inverse matrix starts as identity but the world matrix starts at zero, so the latter is
    // of no use until it has been computed.
    EXPECT_EQ(node.inverseInitMatrix[0], 1.0f);
    EXPECT_EQ(node.inverseInitMatrix[1], 0.0f);
    EXPECT_EQ(node.worldMatrix[0], 0.0f);

    KXC_MATERIAL dummy;
    ASSERT_EQ(zqcInitDummyMaterial(&dummy), 0);
    EXPECT_STREQ(dummy.name.c_str(), "dummy");
    EXPECT_EQ(dummy.diffuse.g, 0.7f);
    EXPECT_EQ(dummy.ambient.b, 0.5f);
    EXPECT_EQ(dummy.customShaderIndex, -1);
    // The dummy material owns a text for its name, which has to be given back by hand because the
    // record is a local outside any scene.
    zqcFreeText(&dummy.name);

    KXC_TEXTURE texture;
    zqcInitTexture(&texture);
    EXPECT_EQ(texture.flags, 12u);
    EXPECT_EQ(texture.mapKind, 20);

    KXC_TRIGROUP group;
    zqcInitTriangleGroup(&group);
    EXPECT_EQ(group.stripMaxCount, INT32_MAX);
    EXPECT_EQ(group.paletteKey, -1);

    KXC_OBJECT* object = scene_.AddObject("o");
    EXPECT_EQ(object->morph.listIndex, -1);
    EXPECT_EQ(scene_.get()->frameRate, 30.0f);
}

TEST_F(ZqcRecords, MotionListsLinkAndUnlinkInPlace) {
    KXC_MOTIONLIST list;
    zqcInitMotionList(&list);
    KXC_MOTION* only = RecordScene::AddMotion(&list, {0});
    // Removing only unlinks the motion and does not free it, which is why the same block can be
    // inserted again below.
    zqcRemoveMotion(&list, only);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);

    KXC_MOTION* b = RecordScene::AddMotion(&list, {1});
    KXC_MOTION* a = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
    zqcInitMotion(a);
    // A null position means the head of the list; otherwise the motion goes behind the one given.
    zqcInsertMotion(&list, nullptr, a);  // at the head
    zqcInsertMotion(&list, b, only);     // after the tail
    std::vector<KXC_MOTION*> order;
    for (KXC_MOTION* m = list.head; m; m = m->next) order.push_back(m);
    EXPECT_EQ(order, (std::vector<KXC_MOTION*>{a, b, only}));
    EXPECT_EQ(list.tail, only);
    EXPECT_EQ(only->prev, b);
    EXPECT_EQ(list.count, 3);
    // Frees the motions still linked, including the two added by hand, so none of them may be used
    // after this.
    zqcFreeMotionList(&list);
    EXPECT_EQ(list.count, 0);
}

TEST_F(ZqcRecords, JoiningMovesTheSecondListBehindTheFirst) {
    KXC_TRIGROUPLIST to, empty;
    zqcInitTriGroupList(&to);
    zqcInitTriGroupList(&empty);
    // The groups are locals and are only linked, so these lists must not be passed to a function
    // that frees their members.
    KXC_TRIGROUP g1, g2, g3;
    for (KXC_TRIGROUP* g : {&g1, &g2, &g3}) zqcInitTriangleGroup(g);
    zqcAppendTriGroup(&to, &g1);
    // Joining an empty list must change nothing; taking over its null tail would lose the end of
    // the first list.
    zqcJoinTriGroupLists(&to, &empty);
    EXPECT_EQ(to.count, 1);
    EXPECT_EQ(to.tail, &g1);

    KXC_TRIGROUPLIST from;
    zqcInitTriGroupList(&from);
    zqcAppendTriGroup(&from, &g2);
    zqcAppendTriGroup(&from, &g3);
    // Both lists now lead to g2, so from this point only the first may be treated as the owner of
    // the groups.
    zqcJoinTriGroupLists(&to, &from);
    EXPECT_EQ(to.count, 3);
    EXPECT_EQ(g1.next, &g2);
    EXPECT_EQ(g2.prev, &g1);
    EXPECT_EQ(to.tail, &g3);
    EXPECT_EQ(from.head, &g2) << "the second list's head is left as it was";
}

TEST_F(ZqcRecords, TrianglesKeepInlineDataWhenTheirArrayMoves) {
    KXC_ARRAY<KXC_TRIANGLE> triangles;
    zqcClearArray(&triangles);
    KXC_TRIANGLE* t = zqcGrowArray(&triangles);
    zqcInitTriangle(t);
    // Small data lives inside the triangle record itself, so its address changes when the array
    // moves. It must be asked for again through zqcTriangleData and not kept.
    zqcTriangleData(t)[0] = 42;
    for (int i = 0; i < 200; ++i) zqcInitTriangle(zqcGrowArray(&triangles));  // moves the array
    // The pointer t may be stale after the growth, so the first triangle is reached through the
    // array.
    EXPECT_EQ(zqcTriangleData(&triangles[0])[0], 42);
    KXC_TRIANGLE* big = &triangles[1];
    big->data = static_cast<int32_t*>(ZQC_MALLOC(64 * sizeof(int32_t)));
    zqcFreeTriangleList(&triangles);  // frees the pool block and the array, never the inline buffer
    EXPECT_EQ(triangles.count, 0);
}

TEST_F(ZqcRecords, TextsAreSizedByTheirContent) {
    KXC_OBJECT* object = scene_.AddObject("");
    const std::string longName(5000, 'x');
    ASSERT_EQ(zqcSetText(&object->name, longName.c_str()), 0);
    ASSERT_EQ(zqcAppendText(&object->name, "_end"), 0);
    // The 5000 characters and the 4 appended ones must all be there, and the stored length must
    // follow to 5004.
    EXPECT_EQ(object->name.c_str(), longName + "_end");
    EXPECT_EQ(object->name.length, longName.size() + 4);
    KXC_TEXT empty;
    zqcClearText(&empty);
    // A cleared text still yields a readable empty string, not a null pointer.
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_TRUE(empty.empty());
}

TEST_F(ZqcRecords, FreeingAFilledSceneReturnsEverythingToThePool) {
    KXRPoolContext pool{};
    KXRPoolContext* saved = kxrPoolGetDefault();
    // The test's own pool becomes the default before the first allocation, so anything the release
    // misses stays visible on it.
    kxrPoolSetDefault(&pool);
    kxrPoolInit(nullptr);
    auto* scene = static_cast<KXC_SCENE*>(ZQC_MALLOC(sizeof(KXC_SCENE)));
    zqcInitScene(scene);
    KXC_OBJECT* o = zqcGrowArray(&scene->objects);
    zqcInitObject(o);
    zqcSetText(&o->name, "obj");
    KXC_MATERIAL* m = zqcGrowArray(&o->materials);
    zqcInitMaterial(m);
    KXC_TEXTURE* t = zqcGrowArray(&m->textures);
    zqcInitTexture(t);
    zqcSetText(&t->name, "tex");
    KXC_MESH* mesh = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
    zqcInitMesh(mesh);
    zqcGrowArray(&mesh->positions);
    zqcAppendMesh(&o->meshes, mesh);
    RecordScene::AddMotion(&o->nodeMotions, {0, 1});
    KXC_CAMERA* c = zqcGrowArray(&scene->cameras);
    zqcInitCamera(c);
    RecordScene::AddMotion(&c->motions, {2});
    // The scene block itself came from the pool as well, so it must be released together with its
    // content for the check below to hold.
    zqcFreeScene(scene);
    EXPECT_EQ(pool.firstTracked, nullptr) << "nothing left for the pool's free-all";
    // The earlier default is put back before the local pool ends with the test.
    kxrPoolSetDefault(saved);
    kxrPoolFreeAll(&pool);
}

}  // namespace
