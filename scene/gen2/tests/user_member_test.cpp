/*
 * Checks how a user member's type number, which can be set once, fixes the value type and
 * component mask of its value and motion members. The first group of tests works on
 * UserMemberSchema directly; the second goes through the handle functions, a linked scene and
 * Duplicate. After a refused call both groups read the recorded error through LastError.
 */
#include <gtest/gtest.h>

#include <array>

#include "capi_support.h"
#include "class_schema.h"
#include "system.h"
#include "library.h"
#include "user_member_schema.h"
#include "value.h"
#include "zstring.h"

using namespace ZQR_CORE;
using ZQR2::Value;

namespace {

// Widening all four parts to int64_t lets one array hold the signed numbers and the unsigned
// member id without narrowing, so a test compares the whole error at once.
std::array<int64_t, 4> LastError() {
    int32_t code = 0, type = 0, index = 0;
    uint32_t member = 0;
    zqSysGetLastError(&code, &type, &index, &member);
    return {code, type, index, member};
}

class UserMemberTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }
};

TEST_F(UserMemberTest, TypeFixesValueAndMotionOnce) {
    UserMemberSchema member;
    EXPECT_EQ(member.Info()->FindParameter(0x50006)->GetValueType(), 0) << "dynamic until typed";
    ASSERT_EQ(member.SetType(21), 0);
    // Looked up after SetType because typing changes the rows of this object alone; the shared
    // zqUserMemberInfo must still report 0 at the end.
    CParameter* value = member.Info()->FindParameter(0x50006);
    CParameter* motion = member.Info()->FindParameter(0x18000);
    EXPECT_EQ(value->GetValueType(), Value::kFloat);
    EXPECT_EQ(value->GetComponentMask(), 7);
    EXPECT_FALSE(value->IsAngle()) << "angles convert in the key lists";
    EXPECT_EQ(motion->GetValueType(), Value::kHandle);
    EXPECT_EQ(motion->GetComponentMask(), 7) << "one key list per component";
    EXPECT_EQ(member.KeyListType(false), 0x100000);
    EXPECT_EQ(member.KeyListType(true), 0x104000);
    ASSERT_NE(member.ValueStorage(), nullptr);

    // A second type is refused once one is set, and the failed call leaves 21 in place.
    EXPECT_EQ(member.SetType(13), ZQR_ERR_MEMBER_READONLY);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{13, 0x500001, 0, 0}));
    EXPECT_EQ(member.GetType(), 21);
    EXPECT_EQ(zqUserMemberInfo.FindParameter(0x50006)->GetValueType(), 0) << "the class keeps its rows";
}

TEST_F(UserMemberTest, TypesOutsideTheTableAreRefused) {
    // A refused number does not use up the single assignment: no value storage appears, and
    // SetType(1) then succeeds on the same object.
    for (int32_t type : {0, 25, -1}) {
        UserMemberSchema member;
        EXPECT_EQ(member.SetType(type), ZQR_ERR_MEMBER_TYPE) << type;
        EXPECT_EQ(LastError(), (std::array<int64_t, 4>{12, 0x500001, 0, 0})) << type;
        EXPECT_EQ(member.ValueStorage(), nullptr) << type;
        EXPECT_EQ(member.SetType(1), 0) << type << ": still open";
    }
}

TEST_F(UserMemberTest, StringValuesAreStrings) {
    UserMemberSchema member;
    ASSERT_EQ(member.SetType(16), 0);  // three strings
    EXPECT_EQ(member.Info()->FindParameter(0x50006)->GetComponentMask(), 7);
    // For type 16 the value storage is three String objects in a row, matching mask 7, so index 2
    // is the last valid one. Components not yet assigned read as empty text.
    auto* texts = reinterpret_cast<String*>(member.ValueStorage());
    texts[2].Assign("third");  // freed with the member (ASan sees a leak or a bad free otherwise)
    EXPECT_STREQ(texts[0].CStr(), "");
    EXPECT_EQ(member.KeyListType(true), 0x101800);
}

}  // namespace

namespace {

using gen2_test::LibraryPeriod;
using UserMemberElementTest = LibraryPeriod;

TEST_F(UserMemberElementTest, TypeValueAndMotion) {
    // Two elements behind one handle: element 0 gets type 8, while element 1 stays untyped because
    // 25 is refused. That difference shows whether rows are kept per element.
    ZQR_HANDLE members = Make(ZQM_USER_MEMBER, 2);
    EXPECT_EQ(zqSetValueFloat(&members, 0, ZQM_VALUE, 1.0f), ZQR_ERR_SET_HANDLE_TYPE) << "no type yet";
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{10, 0x500001, 0, 0x50006}));
    ASSERT_EQ(zqSetValueSint32(&members, 0, ZQM_TYPE, 8), 0);
    EXPECT_EQ(zqSetValueSint32(&members, 0, ZQM_TYPE, 13), ZQR_ERR_MEMBER_READONLY);
    EXPECT_EQ(zqSetValueSint32(&members, 1, ZQM_TYPE, 25), ZQR_ERR_MEMBER_TYPE);
    int32_t type = -1;
    zqGetValueSint32(&members, 0, ZQM_TYPE, &type);
    EXPECT_EQ(type, 8);
    // These numbers combine base type and component count: 19 is base 17 plus two, so three
    // components, and 3 is base 1 plus two for the three key lists.
    EXPECT_EQ(zqGetMemberValueType(&members, 0, ZQM_VALUE), 19);
    EXPECT_EQ(zqGetMemberValueType(&members, 0, ZQM_MOTION), 3);
    EXPECT_EQ(zqGetMemberValueType(&members, 1, ZQM_VALUE), 0) << "the other keeps its own rows";

    const float v[4] = {1, 2, 3, 0};
    ASSERT_EQ(zqSetFloatX(&members, 0, ZQM_VALUE, v), 0);
    float out[4] = {};
    ASSERT_EQ(zqGetFloatX(&members, 0, ZQM_VALUE, out), 0);
    EXPECT_EQ(out[2], 3.0f);

    ZQR_HANDLE floats = Make(ZQM_FLOATKEY, 2), typical = Make(ZQM_TFLOATKEY, 2), bools = Make(ZQM_BOOLKEY, 1);
    // One call mixes two key list classes, and the empty handle for the third component is
    // accepted. Bool keys do not fit a float member and are refused.
    const ZQR_HANDLE motion[4] = {floats, typical, {}, {}};
    EXPECT_EQ(zqSetHandleX(&members, 0, ZQM_MOTION, motion), 0);
    EXPECT_EQ(zqSetHandle(&members, 0, ZQM_MOTION, &bools), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{10, 0x500001, 0, 0x18000}));
}

// Scene -> user data -> user member of angle type 23 -> float keys.
TEST_F(UserMemberElementTest, AngleTypesConvertTheirKeys) {
    // Type 6 runs through the same chain as a control: its key must come back unchanged, while
    // type 23 converts.
    for (const int32_t type : {23, 6}) {
        ZQR_HANDLE scene = Make(ZQM_SCENE), data = Make(ZQM_USER_DATA), members = Make(ZQM_USER_MEMBER),
                   keys = Make(ZQM_FLOATKEY, 1);
        ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_USER_DATA, &data), 0);
        ASSERT_EQ(zqSetHandle(&data, 0, ZQM_USER_MEMBER, &members), 0);
        ASSERT_EQ(zqSetValueSint32(&members, 0, ZQM_TYPE, type), 0);
        ASSERT_EQ(zqSetHandle(&members, 0, ZQM_MOTION, &keys), 0);
        // The key is stored before either unit is set. Reading it with scene unit 0 and system
        // unit 1 then multiplies by 180/pi, so 1.0 becomes 57.29578.
        ASSERT_EQ(zqSetValueFloat(&keys, 0, ZQM_KEY, 1.0f), 0);
        zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 0);
        zqSysSetAngleUnit(1);
        float key = 0;
        ASSERT_EQ(zqGetValueFloat(&keys, 0, ZQM_KEY, &key), 0);
        EXPECT_NEAR(key, type == 23 ? 57.29578f : 1.0f, 1e-4) << type;
        // Without this reset the next pass would write its key with unit 1 still in force.
        zqSysSetAngleUnit(-1);
    }
}

TEST_F(UserMemberElementTest, CopiesHaveTheirOwnValues) {
    ZQR_HANDLE members = Make(ZQM_USER_MEMBER, 1), keys = Make(ZQM_STRINGKEY, 1);
    ASSERT_EQ(zqSetValueSint32(&members, 0, ZQM_TYPE, 16), 0);
    const char* texts[4] = {"a", "b", "c", nullptr};
    ZQR2::Value three(texts[0], texts[1], texts[2]);
    auto* element = dynamic_cast<ZQR_CORE::IElement*>(static_cast<ZQR_CORE::IRef*>(members.object));
    ASSERT_EQ(element->SetValueByID(0x50006, three), 0);
    ASSERT_EQ(zqSetHandle(&members, 0, ZQM_MOTION, &keys), 0);

    ZQR_CORE::IRef* copy = zqSysGetSystem()->Duplicate(static_cast<ZQR_CORE::IRef*>(members.object), 0, 0);
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<ZQR_CORE::IElement*>(copy);
    // Writing to the copy must not reach the original, whose second text is still "b" afterwards
    // and not "y".
    ASSERT_EQ(copied->SetValueByID(0x50006, ZQR2::Value("x", "y", "z")), 0);
    ZQR2::Value read;
    ASSERT_EQ(element->GetValueByID(0x50006, read), 0);
    EXPECT_STREQ(read.Text(1), "b");
    // Wraps the copy in a handle by hand so that the handle functions can read its motion and
    // later delete it.
    ZQR_HANDLE copyHandle{copy, 0, 0}, copyKeys{};
    ASSERT_EQ(zqGetHandle(&copyHandle, 0, ZQM_MOTION, &copyKeys), 0);
    EXPECT_NE(copyKeys.object, keys.object) << "the key list is copied too";
    zqDeleteHandle(&copyHandle);
    zqDeleteHandle(&members);  // ASan sees a double free or a leak otherwise

    ZQR_HANDLE again = Make(ZQM_USER_MEMBER, 1);
    zqSetValueSint32(&again, 0, ZQM_TYPE, 16);
    auto* reset = dynamic_cast<ZQR_CORE::IRef*>(static_cast<ZQR_CORE::IRef*>(again.object));
    // Runs Initialize on a member whose type has already given it string storage. No expectation
    // follows, so trouble would show only as a crash or a sanitizer report.
    reset->Initialize();
}

}  // namespace
