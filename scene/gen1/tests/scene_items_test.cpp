/*
 * Checks scenes, objects and nodes themselves: their starting values, the links between
 * neighbouring objects, and the totals that objects and scenes work out from their nodes. Most of
 * it goes through the C functions, but node items and motions are set directly on the Node behind
 * a handle, using small substitute classes that supply just a type or a frame range. The totals
 * are asked for again after each change, so they must follow the current tree.
 */
#include "scene_items.h"
#include "test_support.h"

namespace {

class SceneItemsTest : public SceneTest {};

TEST_F(SceneItemsTest, NewItemsStartAtTheirDefaults) {
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    EXPECT_EQ(zqGetSint32(&scene, 0, ZQM_ANGLEUNIT), 0);
    // Starts at -1 so that a getter which writes nothing cannot pass for the default of 0.
    float rate = -1;
    zqGetValueFloat(&scene, 0, ZQM_FRAMERATE, &rate);
    EXPECT_EQ(rate, 0.0f);
    ZQR_HANDLE node = Create(ZQM_NODE);
    float s[3];
    zqGetFloatX(&node, 0, ZQM_INITSCALE, s);
    EXPECT_EQ(std::vector<float>(s, s + 3), (std::vector<float>{1, 1, 1}));
    ZQR_HANDLE link;
    // With no parent, the getter must still write the handle, since `link` is not initialised
    // here.
    zqGetHandle(&node, 0, ZQM_PARENT, &link);
    EXPECT_EQ(link.object, nullptr);
    ZQR_HANDLE object = Create(ZQM_OBJECT);
    for (uint32_t member : {ZQM_MODEL, ZQM_BONE, ZQM_FRAME, ZQM_TEXTURE, ZQM_MATERIAL})
        EXPECT_EQ(zqGetSint32(&object, 0, member), 0) << std::hex << member;
    int32_t count = -1;
    EXPECT_EQ(zqGetValueSint32(&object, 0, ZQM_CAMERA, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(SceneItemsTest, ChangingAnObjectIdRenumbersItsNeighbours) {
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    ZQR_HANDLE first = Create(ZQM_OBJECT), second = Create(ZQM_OBJECT);
    zqSetHandle(&scene, 0, ZQM_OBJECT, &first);
    ASSERT_EQ(zqSetHandle(&first, 0, ZQM_NEXT, &second), 0);
    // After the ID changes to 50, both directions of the link must still lead to the same objects.
    ASSERT_EQ(zqSetValueSint32(&second, 0, ZQM_ID, 50), 0);
    ZQR_HANDLE next;
    zqGetHandle(&first, 0, ZQM_NEXT, &next);
    EXPECT_EQ(next.object, second.object);
    ZQR_HANDLE prev;
    zqGetHandle(&second, 0, ZQM_PREV, &prev);
    EXPECT_EQ(prev.object, first.object);
    ZQR_HANDLE node = Create(ZQM_NODE);
    EXPECT_EQ(zqSetHandle(&first, 0, ZQM_NEXT, &node), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_TRUE(TakeReports().empty()) << "a refused chain link is not reported";
}

// Motions and node items are filled in by their own modules; a stand-in
// with a frame range is enough to check the object's frame count.
class RangedMotion : public ZQR_CORE::OwnedRef {
public:
    RangedMotion(float first, float last) : OwnedRef(0x18000, 0), first_(first), last_(last) {}
    // A clone keeps the range, while a new instance starts with the empty range 0 to 0.
    ZQR_CORE::Ref* Clone() const override { return new RangedMotion(first_, last_); }
    ZQR_CORE::Ref* NewInstance() const override { return new RangedMotion(0, 0); }
    bool GetFrameRange(float* first, float* last) const override {
        *first = first_;
        *last = last_;
        return true;
    }

private:
    float first_, last_;
};

class CountedItem : public ZQR_CORE::OwnedRef {
public:
    explicit CountedItem(int32_t type) : OwnedRef(type, 0) {}
    ZQR_CORE::Ref* Clone() const override { return new CountedItem(GetType()); }
    ZQR_CORE::Ref* NewInstance() const override { return new CountedItem(GetType()); }
};

TEST_F(SceneItemsTest, ObjectCountsItemsAndFramesOverItsNodes) {
    ZQR_HANDLE object, nodes;
    ZQR_HANDLE scene = MakeScene(&object, &nodes);
    ZQR_HANDLE second = Create(ZQM_NODE), third = Create(ZQM_NODE);
    zqSetHandle(&nodes, 0, ZQM_SIBLING, &second);
    zqSetHandle(&second, 0, ZQM_SIBLING, &third);
    // The casts are unchecked and hold only because these handles were made as ZQM_NODE.
    auto* n0 = static_cast<ZQR_CORE::Node*>(nodes.object);
    auto* n1 = static_cast<ZQR_CORE::Node*>(second.object);
    auto* n2 = static_cast<ZQR_CORE::Node*>(third.object);
    // The items are handed over as bare pointers, and the test never deletes them.
    ASSERT_EQ(n0->SetItem(new CountedItem(0x4000)), 0);
    ASSERT_EQ(n1->SetItem(new CountedItem(0x31000)), 0);
    ASSERT_EQ(n2->SetItem(new CountedItem(0x12000)), 0);
    EXPECT_EQ(zqGetSint32(&nodes, 0, ZQM_ITEMTYPE), 0x4000);
    int32_t models = 0, bones = 0;
    zqGetValueSint32(&object, 0, ZQM_MODEL, &models);
    zqGetValueSint32(&object, 0, ZQM_BONE, &bones);
    EXPECT_EQ(models, 1);
    // Both 0x31000 and 0x12000 count as bones, so two of the three nodes add to this total and the
    // 0x4000 item adds to the models.
    EXPECT_EQ(bones, 2);

    int32_t frames = -1;
    zqGetValueSint32(&object, 0, ZQM_FRAME, &frames);
    EXPECT_EQ(frames, 0) << "no node has a motion";
    n0->SetMotion(new RangedMotion(0, 30));
    n2->SetMotion(new RangedMotion(10, 45.5f));
    zqGetValueSint32(&object, 0, ZQM_FRAME, &frames);
    // The ranges end at 30 and 45.5. The later end decides, with its fraction dropped, and the
    // middle node without a motion is passed over.
    EXPECT_EQ(frames, 45);

    // Cameras are summed over every object of the scene.
    n1->SetItem(new CountedItem(0x13000));
    ZQR_HANDLE otherObject = Create(ZQM_OBJECT);
    ZQR_HANDLE otherNode = Create(ZQM_NODE);
    zqSetHandle(&otherObject, 0, ZQM_NODE, &otherNode);
    static_cast<ZQR_CORE::Node*>(otherNode.object)->SetItem(new CountedItem(0x13000));
    // Linking the second object behind the first brings it into the scene. Each object then has
    // one 0x13000 item, which makes 2.
    zqSetHandle(&object, 0, ZQM_NEXT, &otherObject);
    int32_t cameras = 0;
    zqGetValueSint32(&scene, 0, ZQM_CAMERA, &cameras);
    EXPECT_EQ(cameras, 2);
}

}  // namespace
