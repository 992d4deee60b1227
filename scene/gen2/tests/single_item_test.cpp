/*
 * Exercises SingleItem, an object that holds members and owns what its handle members point to.
 * Setting a handle member makes the holder the owner and records it in the linked object; a second
 * holder takes the object over, and deleting, cloning or resetting a holder carries through to
 * what it owns. The tests look at both ends of a link and finish, apart from the curve test, by
 * checking that the memory context lists no block.
 */
#include <gtest/gtest.h>

#include "class_schema.h"
#include "fast_list.h"
#include "library.h"
#include "single_item.h"
#include "system.h"
#include "tracked_memory.h"
#include "test_objects.h"
#include "value.h"

using namespace ZQR_CORE;
using ZQR2::Value;

namespace {

constexpr int32_t kAnimControlMember = 0x61000;
constexpr int32_t kPrimitiveMember = 0x4005;
constexpr int32_t kStartFrame = 0x1006;
// Used both as the type id given to Create and as the member id the list is stored under.
constexpr int32_t kUserData = 0x500000;

class SingleItemTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }

    // Sets the kind before reading so that the member is asked for as a handle. Null can mean an
    // empty member or a failed read, so a comparison with null does not tell the two apart.
    static IRef* Member(SingleItem* item, int32_t memberId) {
        Value v;
        v.SetKind(Value::kHandle);
        return item->GetValueByID(memberId, v) == 0 ? v.Ref(0) : nullptr;
    }
};

TEST_F(SingleItemTest, OwnershipFollowsTheLastHolder) {
    const struct {
        const char* name;
        ClassInfo& holderClass;
        ClassInfo& ownedClass;
        int32_t member;
    } cases[] = {
        {"scene and animation control", zqSceneInfo, zqAnimControlInfo, kAnimControlMember},
        {"model and box", zqModelInfo, zqBoxInfo, kPrimitiveMember},
    };
    for (const auto& c : cases) {
        SingleItem* first = SingleItem::Create(&c.holderClass);
        SingleItem* second = SingleItem::Create(&c.holderClass);
        SingleItem* a = SingleItem::Create(&c.ownedClass);
        SingleItem* b = SingleItem::Create(&c.ownedClass);
        ASSERT_TRUE(first && second && a && b) << c.name;

        ASSERT_EQ(first->SetValueByID(c.member, Value(a->GetRef())), 0) << c.name;
        EXPECT_EQ(a->GetOwner(), first->GetRef()) << c.name;
        // Another object in the same member: the former one lives on, free.
        ASSERT_EQ(first->SetValueByID(c.member, Value(b->GetRef())), 0) << c.name;
        EXPECT_EQ(a->GetOwner(), nullptr) << c.name;
        EXPECT_EQ(Member(first, c.member), b->GetRef()) << c.name;
        // An object owned elsewhere moves.
        ASSERT_EQ(second->SetValueByID(c.member, Value(b->GetRef())), 0) << c.name;
        // The move also empties the first holder's member, which otherwise would point at an
        // object it no longer owns and release it a second time.
        EXPECT_EQ(Member(first, c.member), nullptr) << c.name;
        EXPECT_EQ(b->GetOwner(), second->GetRef()) << c.name;
        EXPECT_EQ(b->FindAncestor(c.ownedClass.GetTypeId()), nullptr) << c.name << ": never itself";
        EXPECT_EQ(b->FindAncestor(c.holderClass.GetTypeId()), second->GetRef()) << c.name;
        // Destroying the owned object empties the member.
        delete b;
        EXPECT_EQ(Member(second, c.member), nullptr) << c.name;
        // An empty handle empties the member and frees nothing.
        ASSERT_EQ(second->SetValueByID(c.member, Value(a->GetRef())), 0) << c.name;
        ASSERT_EQ(second->SetValueByID(c.member, Value(static_cast<IRef*>(nullptr))), 0) << c.name;
        EXPECT_EQ(a->GetOwner(), nullptr) << c.name;
        delete a;
        delete first;
        delete second;
    }
    EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr) << "everything went back";
}

TEST_F(SingleItemTest, DestroyingReleasesWhatItOwns) {
    SingleItem* scene = SingleItem::Create(&zqSceneInfo);
    SingleItem* control = SingleItem::Create(&zqAnimControlInfo);
    IRef* data = zqSysGetSystem()->Create(kUserData, 3);
    ASSERT_EQ(scene->SetValueByID(kAnimControlMember, Value(control->GetRef())), 0);
    ASSERT_EQ(scene->SetValueByID(kUserData, Value(data)), 0);
    ASSERT_EQ(scene->SetValueByID(0x50001, Value("scene")), 0);
    // control and the list of three belong to the scene by now, so deleting them as well would
    // release them twice.
    delete scene;
    EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr);
}

TEST_F(SingleItemTest, CloneCopiesValuesAndOwnedObjects) {
    SingleItem* scene = SingleItem::Create(&zqSceneInfo);
    SingleItem* control = SingleItem::Create(&zqAnimControlInfo);
    ASSERT_EQ(control->SetValueByID(kStartFrame, Value(12.5f)), 0);
    ASSERT_EQ(scene->SetValueByID(kAnimControlMember, Value(control->GetRef())), 0);
    ASSERT_EQ(scene->SetValueByID(0x50001, Value("original")), 0);
    ASSERT_EQ(scene->SetValueByID(0x1012, Value(int32_t{1})), 0);

    auto* copy = dynamic_cast<SingleItem*>(scene->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOwner(), nullptr);
    IRef* copiedControl = Member(copy, kAnimControlMember);
    ASSERT_NE(copiedControl, nullptr);
    EXPECT_NE(copiedControl, control->GetRef());
    EXPECT_EQ(copiedControl->GetOwner(), copy->GetRef());
    EXPECT_EQ(Member(scene, kAnimControlMember), control->GetRef()) << "the source keeps its own";
    Value start;
    ASSERT_EQ(dynamic_cast<IElement*>(copiedControl)->GetValueByID(kStartFrame, start), 0);
    EXPECT_EQ(start.Float(0), 12.5f);
    Value name, unit;
    ASSERT_EQ(copy->GetValueByID(0x50001, name), 0);
    ASSERT_EQ(copy->GetValueByID(0x1012, unit), 0);
    EXPECT_STREQ(name.Text(0), "original");
    EXPECT_EQ(unit.Sint32(0), 1);

    // The source goes first, so the copy is read while nothing of the source is left; a shared
    // control would be gone by now.
    delete scene;
    EXPECT_EQ(start.Float(0), 12.5f);
    Value again;
    ASSERT_EQ(dynamic_cast<IElement*>(copiedControl)->GetValueByID(kStartFrame, again), 0);
    EXPECT_EQ(again.Float(0), 12.5f);
    delete copy;
    EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr);
}

TEST_F(SingleItemTest, InitializeRestoresTheDefaults) {
    SingleItem* scene = SingleItem::Create(&zqSceneInfo);
    ASSERT_EQ(scene->SetValueByID(0x1012, Value(int32_t{1})), 0);
    ASSERT_EQ(scene->SetValueByID(0x50001, Value("named")), 0);
    // No pointer to the control is kept, so Initialize has to destroy it and not just let go of
    // it; otherwise its block would still be listed at the end. That differs from setting an empty
    // handle, which leaves the object alive.
    ASSERT_EQ(scene->SetValueByID(kAnimControlMember, Value(SingleItem::Create(&zqAnimControlInfo)->GetRef())), 0);
    EXPECT_EQ(scene->IsDefaultValue(0x1012), 0);
    scene->Initialize();
    EXPECT_EQ(scene->IsDefaultValue(0x1012), 1);
    EXPECT_EQ(scene->IsDefaultValue(0x50001), 0) << "texts survive a reset";
    EXPECT_EQ(Member(scene, kAnimControlMember), nullptr);
    EXPECT_EQ(scene->SetValueByID(0x1001, Value("2.17")), ZQR_ERR_MEMBER_READONLY);
    delete scene;
    EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr);
}

// Channel checks and the angle rule look through an animation curve to its
// key list.
TEST_F(SingleItemTest, AnimationCurvesStandForTheirKeyLists) {
    gen2_test::TestItem scene(0x1000);  // in radians
    SingleItem* motion = SingleItem::Create(&zqCameraMotionInfo);
    SingleItem* curve = SingleItem::Create(&zqFCurveInfo);
    auto* keys = new FloatKeyList(1);
    keys->ElementAt(0).key = 2.0f;
    ASSERT_EQ(curve->SetValueByID(0x50034, Value(keys->GetRef())), 0);
    ASSERT_EQ(motion->SetValueByID(0x13002, Value(curve->GetRef())), 0);  // roll: an angle channel
    // The chain must be complete before the key is read: from the key list up through the curve to
    // the motion, whose roll member marks the values as an angle, and on to the scene, which
    // supplies the unit they are stored in.
    ASSERT_EQ(scene.SetValueByID(gen2_test::kRotationMember, Value(motion->GetRef())), 0);

    zqSysSetAngleUnit(1);
    Value key;
    ASSERT_EQ(keys->GetValueByID(0x50034, key), 0);
    // The stored 2 radians are read in degrees, about 114.59. The unit setting belongs to the
    // library and not to this scene, so it is put back right after.
    EXPECT_EQ(key.Float(0), 2.0f * 57.29578f);
    zqSysSetAngleUnit(-1);

    const int32_t floatKeys[] = {0x100000, 0x104000};
    const int32_t quatKeys[] = {0x101000};
    // It is the type of the keys that is compared, not that of the curve, so the same curve passes
    // for float keys and fails for quaternion keys.
    EXPECT_TRUE(motion->CheckHandleValue(Value(curve->GetRef()), floatKeys, 2));
    EXPECT_FALSE(motion->CheckHandleValue(Value(curve->GetRef()), quatKeys, 1));
    EXPECT_FALSE(motion->CheckHandleValue(Value(int32_t{1}), floatKeys, 2)) << "not a handle value";
    EXPECT_TRUE(motion->CheckHandleValue(Value(static_cast<IRef*>(nullptr)), quatKeys, 1));
    EXPECT_EQ(motion->CheckLink(curve->GetRef(), 0x13002), ZQR_ERR_SET_HANDLE_TYPE) << "accepts nothing by default";

    SingleItem* bare = SingleItem::Create(&zqFCurveInfo);
    EXPECT_TRUE(motion->CheckHandleValue(Value(bare->GetRef()), quatKeys, 1)) << "a curve without keys passes";
    EXPECT_EQ(motion->CheckLink(bare->GetRef(), 0x13002), 0);
    // Component 1 is the second handle, the float keys. Looking at component 0 instead would find
    // the curve without keys, which passes both lists, and the quaternion check below would not be
    // refused.
    EXPECT_TRUE(motion->CheckHandleComponent(Value(bare->GetRef(), keys->GetRef()), 1, floatKeys, 2));
    EXPECT_FALSE(motion->CheckHandleComponent(Value(bare->GetRef(), keys->GetRef()), 1, quatKeys, 1));
    delete bare;
}

}  // namespace
