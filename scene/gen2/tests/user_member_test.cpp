#include <gtest/gtest.h>

#include <array>

#include "class_schema.h"
#include "library.h"
#include "user_member_schema.h"
#include "value.h"
#include "zstring.h"

using namespace ZQR_CORE;
using ZQR2::Value;

namespace {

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

    EXPECT_EQ(member.SetType(13), ZQR_ERR_MEMBER_READONLY);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{13, 0x500001, 0, 0}));
    EXPECT_EQ(member.GetType(), 21);
    EXPECT_EQ(zqUserMemberInfo.FindParameter(0x50006)->GetValueType(), 0) << "the class keeps its rows";
}

TEST_F(UserMemberTest, TypesOutsideTheTableAreRefused) {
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
    auto* texts = reinterpret_cast<String*>(member.ValueStorage());
    texts[2].Assign("third");  // freed with the member (ASan sees a leak or a bad free otherwise)
    EXPECT_STREQ(texts[0].CStr(), "");
    EXPECT_EQ(member.KeyListType(true), 0x101800);
}

}  // namespace
