/*
 * Works list and item objects directly through their get and set methods, and checks the returned
 * code together with the error record left behind. A Value carries the data both ways: a setter
 * reads it, while a getter fills an empty one in the member's own kind or converts to the kind it
 * already has. A list acts on the element its view stands at, which is element 0 at first and is
 * moved by At, Back and SetBase. Items hold other objects in handle slots, and the angle and
 * ownership tests depend on the owner chain this builds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "error.h"
#include "fast_list.h"
#include "library.h"
#include "test_objects.h"
#include "value.h"

using namespace ZQR_CORE;
using gen2_test::TestItem;
using ZQR2::Value;

namespace {

constexpr int32_t kKey = 0x50034;
constexpr int32_t kId = 0x50000;
constexpr int32_t kValueMember = 0x50006;

// Packs the record as code, type, index, member, so that one comparison covers all of it. The
// 64-bit elements hold both an index of -1 and a full unsigned member without wrapping.
std::array<int64_t, 4> LastError() {
    int32_t code = 0, type = 0, index = 0;
    uint32_t member = 0;
    zqSysGetLastError(&code, &type, &index, &member);
    return {code, type, index, member};
}

// An empty Value with its kind set beforehand asks the getter for a conversion: a string key
// requested as kSint32 comes back as its length.
Value Requested(int32_t type) {
    Value v;
    v.SetKind(type);
    return v;
}

class MemberAccessTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    // The angle unit is set by a global call, so it is put back to -1 here and no test depends on
    // the next start to reset it.
    void TearDown() override {
        zqSysSetAngleUnit(-1);
        zqSysExitSystem();
    }
};

TEST_F(MemberAccessTest, IntegerConversionsAndRefusedTypes) {
    Uint32KeyList keys(2);
    // Moves the view to the second element. The sets below write there, and the refusal reports
    // index 1.
    keys.At(1);
    // Between signed and unsigned the bits are kept: -1 is stored as 0xFFFFFFFF. A float is
    // refused instead of being rounded.
    EXPECT_EQ(keys.SetValueByID(kKey, Value(int32_t{-1})), 0);
    EXPECT_EQ(keys.ElementAt(1).key, 0xFFFFFFFFu);
    EXPECT_EQ(keys.SetValueByID(kKey, Value(1.5f)), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{10, 0x101400, 1, kKey}));
    EXPECT_EQ(keys.ElementAt(1).key, 0xFFFFFFFFu) << "a refused set changes nothing";

    Sint32KeyList signedKeys(1);
    EXPECT_EQ(signedKeys.SetValueByID(kKey, Value(uint32_t{7})), 0);
    EXPECT_EQ(signedKeys.ElementAt(0).key, 7);
    // This Value already has the float kind, so the get asks an integer key for a float and is
    // refused.
    Value read(1.0f);
    EXPECT_EQ(signedKeys.GetValueByID(kKey, read), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(read.Float(0), 1.0f) << "a failed get leaves the value";
    Value own;
    EXPECT_EQ(signedKeys.GetValueByID(kKey, own), 0);
    EXPECT_EQ(own.GetType(), Value::kSint32);
    EXPECT_EQ(own.Sint32(0), 7);
}

TEST_F(MemberAccessTest, StringsAreCopiedAndReadAsLengths) {
    StringKeyList keys(1);
    char text[] = "walk";
    ASSERT_EQ(keys.SetValueByID(kKey, Value(text)), 0);
    Value read = Requested(Value::kString);
    ASSERT_EQ(keys.GetValueByID(kKey, read), 0);
    EXPECT_STREQ(read.Text(0), "walk");
    // The text read back must not be the caller's array, which the caller may change after the
    // set.
    EXPECT_NE(read.Text(0), text);
    Value length = Requested(Value::kSint32);
    ASSERT_EQ(keys.GetValueByID(kKey, length), 0);
    EXPECT_EQ(length.Sint32(0), 4);
    // A null text is accepted and empties the key. The cast selects the string constructor.
    ASSERT_EQ(keys.SetValueByID(kKey, Value(static_cast<const char*>(nullptr))), 0);
    EXPECT_TRUE(keys.ElementAt(0).key.IsEmpty());
}

TEST_F(MemberAccessTest, LinkResolutionNeedsALinkKind) {
    Vector3List vectors(1);
    // The ID is a plain integer, so asking for it as a handle means resolving a link. That ends in
    // the system error, not in the type error an impossible conversion gives.
    Value handle = Requested(Value::kHandle);
    EXPECT_EQ(vectors.GetValueByID(kId, handle), ZQR_ERR_SYSTEM);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{18, 0x201000, 0, kId}));
}

TEST_F(MemberAccessTest, AbsentMembers) {
    Vector2List vectors(3);
    // The view is moved off element 0 so that the index 0 expected in the last record can't have
    // come from the view.
    vectors.At(2);
    zqSysClearError();
    EXPECT_EQ(vectors.HasMember(kKey), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(vectors.HasMember(kValueMember), 0);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{0, 0, 0, 0})) << "HasMember reports nothing";
    EXPECT_EQ(vectors.GetValueType(kKey), 0);
    // One bit stands for each component: x and y give 1 + 2 = 3.
    EXPECT_EQ(vectors.GetComponentMask(kValueMember), 3);
    Value v;
    EXPECT_EQ(vectors.GetValueByID(kKey, v), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{12, 0x200000, 0, kKey})) << "index 0 for an absent member";
}

TEST_F(MemberAccessTest, ReadOnlyMemberKeepsItsText) {
    TestItem scene;
    // Writes the field itself, past member access, since SetValueByID refuses this member.
    scene.version.Assign("2.17");
    EXPECT_EQ(scene.SetValueByID(gen2_test::kVersionMember, Value("other")), ZQR_ERR_MEMBER_READONLY);
    EXPECT_STREQ(scene.version.CStr(), "2.17");
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{13, 0x1000, 0, gen2_test::kVersionMember}));
}

TEST_F(MemberAccessTest, NameParts) {
    TestItem item;
    // The name is split at the first double underscore only, so the rest may hold further ones.
    // Without a separator both parts are the whole name; a leading one leaves the base empty.
    const struct {
        const char* name;
        const char* base;
        const char* attribute;
    } cases[] = {
        {"a__b__c", "a", "b__c"},
        {"plain", "plain", "plain"},
        {"__x", "", "x"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        item.name.Assign(c.name);
        Value base, attribute;
        ASSERT_EQ(item.GetBaseName(base), 0) << c.name;
        ASSERT_EQ(item.GetAttributeName(attribute), 0) << c.name;
        EXPECT_STREQ(base.Text(0), c.base) << c.name;
        EXPECT_STREQ(attribute.Text(0), c.attribute) << c.name;
        EXPECT_EQ(base.GetMask(), 1) << c.name;
    }
}

TEST_F(MemberAccessTest, AnglesConvertOnGetFromTheScenesUnit) {
    TestItem scene(0x1000);
    auto* motion = new TestItem(0x19000);  // a motion: its rotation lists are angle channels
    auto* keys = new TypicalFloatKeyList(1);
    keys->ElementAt(0).key = 1.0f;
    keys->ElementAt(0).inParam[0] = 1.0f;
    // The three handles fill the three rotation slots, so the keys go into the second and the
    // others stay null. The list finds its scene, and with it the stored unit, through motion and
    // scene as its owners.
    ASSERT_EQ(motion->SetValueByID(gen2_test::kRotationMember, Value(nullptr, keys->GetRef(), nullptr)), 0);
    ASSERT_EQ(scene.SetValueByID(gen2_test::kRotationMember, Value(motion->GetRef())), 0);
    scene.angleUnit = 0;  // radians

    // The scene stores radians. Unit 1 asks for degrees, so 1 radian becomes 180 / pi = 57.29578;
    // unit 0 matches the scene, and -1 asks for no conversion.
    const struct {
        int32_t requested;
        float key;
    } cases[] = {{1, 57.29578f}, {0, 1.0f}, {-1, 1.0f}};
    for (const auto& c : cases) {
        zqSysSetAngleUnit(c.requested);
        Value key;
        ASSERT_EQ(keys->GetValueByID(kKey, key), 0);
        EXPECT_EQ(key.Float(0), c.key) << c.requested;
        Value in;
        ASSERT_EQ(keys->GetValueByID(0x50035, in), 0);
        EXPECT_EQ(in.Float(0), 1.0f) << "tangent parameters come as stored";
    }
    EXPECT_EQ(keys->ElementAt(0).key, 1.0f) << "the stored value never converts";

    // A member with the angle flag converts too; degrees asked in degrees do not.
    motion->roll = 90.0f;
    scene.angleUnit = 1;
    zqSysSetAngleUnit(0);
    Value roll;
    ASSERT_EQ(motion->GetValueByID(gen2_test::kRollMember, roll), 0);
    EXPECT_EQ(roll.Float(0), 90.0f * 0.017453292f);
    zqSysSetAngleUnit(1);
    ASSERT_EQ(motion->GetValueByID(gen2_test::kRollMember, roll), 0);
    EXPECT_EQ(roll.Float(0), 90.0f);

    // A key list in no angle channel, or without a scene, comes as stored.
    FloatKeyList loose(1);
    loose.ElementAt(0).key = 2.0f;
    Value plain;
    ASSERT_EQ(loose.GetValueByID(kKey, plain), 0);
    EXPECT_EQ(plain.Float(0), 2.0f);
}

TEST_F(MemberAccessTest, StoringAHandleMovesOwnership) {
    TestItem first(0x1000), second(0x1000);
    auto* a = new Vector3List(1);
    auto* b = new Vector3List(2);
    ASSERT_EQ(first.SetValueByID(gen2_test::kRotationMember, Value(a->GetRef())), 0);
    // Ownership is recorded on both sides: the slot points to the object, and the object knows its
    // owner and the address of that slot. Both must change together on every store, move or
    // delete.
    EXPECT_EQ(a->GetOwner(), first.GetRef());
    EXPECT_EQ(a->GetOwnerSlot(), &first.rotation[0]);

    // Replacing leaves the former object alive and free.
    ASSERT_EQ(first.SetValueByID(gen2_test::kRotationMember, Value(b->GetRef())), 0);
    EXPECT_EQ(first.rotation[0], b->GetRef());
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(a->GetCount(), 1);

    // Storing an object owned elsewhere moves it.
    ASSERT_EQ(second.SetValueByID(gen2_test::kRotationMember, Value(b->GetRef())), 0);
    EXPECT_EQ(first.rotation[0], nullptr);
    EXPECT_EQ(second.rotation[0], b->GetRef());
    EXPECT_EQ(b->FindAncestor(0x201000), nullptr) << "never the object itself";
    EXPECT_EQ(b->FindAncestor(0x1000), second.GetRef());

    // Counting through a handle member: 0 for none, the size of a list.
    Value counts = Requested(Value::kSint32);
    ASSERT_EQ(second.GetValueByID(gen2_test::kRotationMember, counts), 0);
    // All three slots are answered, hence mask 1 + 2 + 4 = 7, although only the first holds a
    // list.
    EXPECT_EQ(counts.GetMask(), 7);
    EXPECT_EQ(counts.Sint32(0), 2);
    EXPECT_EQ(counts.Sint32(1), 0);

    // Destroying an owned object empties its owner's member.
    delete b;
    EXPECT_EQ(second.rotation[0], nullptr);
    // This list lost its owner when it was replaced, so the test has to delete it.
    delete a;
}

TEST_F(MemberAccessTest, DefaultTests) {
    TestItem item;
    EXPECT_EQ(item.IsDefaultValue(gen2_test::kFlagsMember), 1);
    item.flags = 3;
    EXPECT_EQ(item.IsDefaultValue(gen2_test::kFlagsMember), 0);
    EXPECT_EQ(item.IsDefaultValue(gen2_test::kNameMember), 1);
    item.name.Assign("x");
    EXPECT_EQ(item.IsDefaultValue(gen2_test::kNameMember), 0);
    EXPECT_EQ(item.IsDefaultValue(gen2_test::kVisibleMember), 0) << "bool members never count as default";
    // An unknown member also answers 0, so 0 doesn't prove that a member exists and differs from
    // its default.
    EXPECT_EQ(item.IsDefaultValue(0x777), 0);

    // A packed list's element is compared with itself.
    FloatKeyList keys(1);
    keys.ElementAt(0).key = 5.0f;
    EXPECT_EQ(keys.IsDefaultValue(kKey), 1);
    BoolKeyList flags(1);
    EXPECT_EQ(flags.IsDefaultValue(kKey), 0);
}

// Member access through a view outside the list reads and writes nothing.
TEST_F(MemberAccessTest, ViewOutsideTheListAnswersSix) {
    Vector3List empty(0);
    // The last element of an empty list is at count - 1, which is -1, so the view stands before
    // the list.
    empty.Back();
    EXPECT_EQ(empty.GetIndex(), -1);
    Value v;
    EXPECT_EQ(empty.GetValueByID(kValueMember, v), ZQR_ERR_HANDLE_COUNT);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{6, 0x201000, -1, kValueMember}));
    EXPECT_EQ(empty.SetValueByID(kValueMember, Value(1.0f, 2.0f, 3.0f)), ZQR_ERR_HANDLE_COUNT);

    Vector3List three(3);
    // Position 5 of three elements puts the view behind the end, the opposite case to -1.
    three.SetBase(5);
    EXPECT_EQ(three.SetValueByID(kId, Value(int32_t{4})), ZQR_ERR_HANDLE_COUNT);
    EXPECT_EQ(three.IsDefaultValue(kId), 0);
}

}  // namespace
