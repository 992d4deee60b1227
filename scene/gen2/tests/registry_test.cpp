/*
 * Checks the static class descriptions, the prototypes they hold and the small value elements. The
 * first tests read the global ClassInfo objects without starting the library and compare ids,
 * member order, value types and component masks with fixed tables. Tests that change a description
 * work on a local one, because the global ones are shared with the tests that run later. The last
 * group runs between zqSysInitSystem and zqSysExitSystem, which its fixture calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "class_schema.h"
#include "fast_list.h"
#include "laid_out_storage.h"
#include "library.h"
#include "registry.h"
#include "value.h"
#include "value_elements.h"

using namespace ZQR_CORE;
using ZQR2::Value;

namespace {

TEST(RegistryTest, ValueClassesDescribeTheirMembers) {
    // The mask holds one bit per component, so 3 stands for a two-part value such as that of
    // Vector2, 7 for three parts and 15 for the four of a quaternion key.
    const struct {
        const char* name;
        ClassInfo& info;
        int32_t typeId, count, memberId, valueType, mask;
    } cases[] = {
        {"Vector2 value", zqVector2Info, 0x200000, 2, 0x50006, Value::kFloat, 3},
        {"Vector4 ID", zqVector4Info, 0x202000, 2, 0x50000, Value::kSint32, 1},
        {"QuatKey key", zqQuatKeyInfo, 0x101000, 2, 0x50034, Value::kFloat, 15},
        {"TypicalBoolKey key", zqTypicalBoolKeyInfo, 0x101700, 5, 0x50034, Value::kBool, 1},
        {"TypicalUint32Key out-parameter", zqTypicalUint32KeyInfo, 0x101500, 5, 0x50036, Value::kFloat, 7},
        {"StringKey key", zqStringKeyInfo, 0x101800, 2, 0x50034, Value::kString, 1},
        {"ItemIDKey item", zqItemIDKeyInfo, 0x103000, 3, 0x50008, Value::kSint32, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.info.GetTypeId(), c.typeId) << c.name;
        EXPECT_EQ(c.info.GetParameterCount(), c.count) << c.name;
        CParameter* p = c.info.FindParameter(c.memberId);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->GetValueType(), c.valueType) << c.name;
        EXPECT_EQ(p->GetComponentMask(), c.mask) << c.name;
        EXPECT_FALSE(p->IsReadOnly()) << c.name;
        EXPECT_FALSE(p->IsAngle()) << c.name;
        // Going from id to place and back must end at the very same object, so both lookups have
        // to agree on the stored parameter rather than hand out copies.
        EXPECT_EQ(c.info.ParameterAt(c.info.IndexOf(c.memberId)), p) << c.name;
    }
    EXPECT_EQ(zqItemIDKeyInfo.IndexOf(0x2000), 1);
    EXPECT_EQ(zqVector3Info.IndexOf(0x50033), -1);
    EXPECT_EQ(zqVector3Info.FindParameter(0x50033), nullptr);
}

TEST(RegistryTest, EveryClassIsRegisteredInOrder) {
    int32_t count = 0;
    ClassInfo* const* classes = RegisteredClasses(&count);
    // Must stop the test on a mismatch, because the fixed index 72 below would otherwise reach
    // past a shorter table.
    ASSERT_EQ(count, 73);
    EXPECT_EQ(classes[0], &zqVector2Info);
    EXPECT_EQ(classes[72], &zqSceneInfo);
    int32_t members = 0;
    int32_t readOnly = 0;
    std::set<int32_t> types;
    for (int32_t i = 0; i < count; ++i) {
        ClassInfo* info = classes[i];
        members += info->GetParameterCount();
        // insert reports false for an id already in the set, so two classes sharing a type id fail
        // here.
        EXPECT_TRUE(types.insert(info->GetTypeId()).second) << std::hex << info->GetTypeId();
        int32_t previousEnd = 0;
        for (int32_t k = 0; k < info->GetParameterCount(); ++k) {
            CParameter* p = info->ParameterAt(k);
            readOnly += p->IsReadOnly();
            EXPECT_GE(p->GetOffset(), previousEnd) << std::hex << info->GetTypeId() << " member " << p->GetMemberId();
            // Adding 1 makes the next comparison a strict one: after a member at offset 4 the
            // bound is 5, so another at 4 fails and one at 8 passes. Only the start offsets are
            // compared, not the sizes.
            previousEnd = p->GetOffset() + 1;
        }
    }
    EXPECT_EQ(members, 373);
    EXPECT_EQ(readOnly, 1);
    EXPECT_TRUE(zqSceneInfo.FindParameter(0x1001)->IsReadOnly()) << "the scene's version text";
}

TEST(RegistryTest, SchemaCases) {
    // Both bone rows ask for member 0x31002 and expect different angle flags, so the flag belongs
    // to the member of one class and cannot be derived from the id alone.
    const struct {
        const char* name;
        ClassInfo& info;
        int32_t memberId, valueType, mask, linkKind;
        bool angle;
    } cases[] = {
        {"Node rotation", zqNodeInfo, 0x50014, Value::kFloat, 7, 0, true},
        {"Node scale", zqNodeInfo, 0x50016, Value::kFloat, 7, 0, false},
        {"TRSMotion rotation lists", zqTRSMotionInfo, 0x50014, Value::kHandle, 7, 0, true},
        {"SI_Bone prefer angle", zqSI_BoneInfo, 0x31002, Value::kFloat, 7, 0, true},
        {"XSI_Bone prefer angle", zqXSI_BoneInfo, 0x31002, Value::kFloat, 7, 0, false},
        {"EnvWeight node", zqEnvWeightInfo, 0x3000, Value::kSint32, 1, kLinkObjectList, false},
        {"UVLayer texture coordinates", zqUVLayerInfo, 0x9015, Value::kSint32, 1, kLinkModelList, false},
        {"UserMember value", zqUserMemberInfo, 0x50006, 0, 0, 0, false},
        {"UserMember motion", zqUserMemberInfo, 0x18000, Value::kHandle, 0, 0, false},
        {"Scene angle unit", zqSceneInfo, 0x1012, Value::kSint32, 1, 0, false},
    };
    for (const auto& c : cases) {
        CParameter* p = c.info.FindParameter(c.memberId);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->GetValueType(), c.valueType) << c.name;
        EXPECT_EQ(p->GetComponentMask(), c.mask) << c.name;
        EXPECT_EQ(p->GetLinkKind(), c.linkKind) << c.name;
        EXPECT_EQ(p->IsAngle(), c.angle) << c.name;
    }
    EXPECT_EQ(zqSceneInfo.IndexOf(0x50000), -1) << "the scene has no ID";
    EXPECT_EQ(zqSceneInfo.GetTypeId(), 0x1000);
}

TEST(RegistryTest, PrototypesHoldTheDefaults) {
    const struct {
        const char* name;
        ClassInfo& info;
        int32_t memberId, value;
    } cases[] = {
        {"VertexColor RGB map channel", zqVertexColorInfo, 0x33101, -3},
        {"VertexColor alpha map channel", zqVertexColorInfo, 0x33102, -3},
        {"VertexColorLayer colour set", zqVertexColorLayerInfo, 0x9013, -1},
        {"SI_Chain node", zqSI_ChainInfo, 0x3000, -1},
        {"UVLayer texture coordinates", zqUVLayerInfo, 0x9015, 0},
        {"Node ID", zqNodeInfo, 0x50000, 0},
    };
    for (const auto& c : cases) {
        auto* prototype = dynamic_cast<IElement*>(c.info.GetPrototype());
        ASSERT_NE(prototype, nullptr) << c.name;
        Value v;
        ASSERT_EQ(prototype->GetValueByID(c.memberId, v), 0) << c.name;
        EXPECT_EQ(v.Sint32(0), c.value) << c.name;
    }
    auto* scene = dynamic_cast<IElement*>(zqSceneInfo.GetPrototype());
    Value name;
    ASSERT_EQ(scene->GetValueByID(0x50001, name), 0);
    EXPECT_STREQ(name.Text(0), "");
    Value rotation;
    ASSERT_EQ(dynamic_cast<IElement*>(zqNodeInfo.GetPrototype())->GetValueByID(0x50014, rotation), 0);
    EXPECT_EQ(rotation.GetMask(), 7);
}

TEST(RegistryTest, ReplaceAndAddParameters) {
    ClassInfo info(zqTypicalFloatKeyInfo);
    const MemberDescriptor replacement{0x50034, 4, Value::kSint32, 3, false, 0, false};
    // The parameter to replace is found by the first argument, not by the id inside the new
    // descriptor: 0x12345 is no member, so nothing happens although the descriptor carries the
    // existing 0x50034.
    info.ReplaceParameter(0x12345, CParameter(&replacement));
    EXPECT_EQ(info.FindParameter(0x50034)->GetValueType(), Value::kFloat) << "an absent id changes nothing";
    EXPECT_EQ(info.GetParameterCount(), 5);

    info.ReplaceParameter(0x50034, CParameter(&replacement));
    EXPECT_EQ(info.FindParameter(0x50034)->GetValueType(), Value::kSint32);
    EXPECT_EQ(info.IndexOf(0x50034), 1) << "the parameter keeps its place";
    EXPECT_EQ(zqTypicalFloatKeyInfo.FindParameter(0x50034)->GetValueType(), Value::kFloat)
        << "a copy changes only itself";

    const MemberDescriptor added{0x77, 0, Value::kUint32, 1, false, 0, false};
    EXPECT_EQ(info.IndexOf(0x77), -1);
    info.AddParameter(CParameter(&added));
    EXPECT_EQ(info.IndexOf(0x77), 5);
}

// Lookups and storage walks are remembered across calls: a class made where
// a dead one lay, or a class whose parameters change, must not get stale answers.
TEST(RegistryTest, RememberedAnswersFollowTheClass) {
    // A fixed buffer forces both objects to the same address, which an ordinary pair of locals
    // would not guarantee. Anything remembered by address alone would then answer for the wrong
    // class.
    alignas(ClassInfo) unsigned char place[sizeof(ClassInfo)];
    auto* keys = new (place) ClassInfo(zqTypicalFloatKeyInfo);
    for (int round = 0; round < 2; ++round)
        for (int32_t id : {0x50034, 0x50036})
            EXPECT_GE(keys->IndexOf(id), 0) << std::hex << id;
    keys->~ClassInfo();
    auto* vectors = new (place) ClassInfo(zqVector2Info);
    EXPECT_EQ(vectors->IndexOf(0x50034), -1);
    EXPECT_EQ(vectors->IndexOf(0x50036), -1);
    EXPECT_EQ(vectors->IndexOf(0x50006), zqVector2Info.IndexOf(0x50006));
    vectors->~ClassInfo();

    MemberDescriptor rows[] = {{0x10, 0, Value::kSint32, 3, false, 0, false}, {0x11, 0, Value::kFloat, 1, false, 0, false}};
    // Both rows are written with offset 0; this call gives them their real places, so it comes
    // before the ClassInfo is built from them.
    LayOutRows(rows, 2);
    ClassInfo info(nullptr, rows, 2);
    const uint32_t defaults[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Captures info by reference, so each call follows its present parameters. The output starts
    // zeroed, which makes words that no member covers show up as 0.
    auto made = [&] {
        uint32_t out[8] = {};
        ConstructFrom(info, reinterpret_cast<unsigned char*>(out), reinterpret_cast<const unsigned char*>(defaults));
        return std::vector<uint32_t>(out, out + 8);
    };
    // Two integers take 8 bytes and the float 4 more; the 12 are rounded up to 16. The fourth word
    // lies in that padding and stays 0 instead of taking the 4 from the defaults.
    EXPECT_EQ(PlannedStorageSize(info), 16u);
    EXPECT_EQ(made(), (std::vector<uint32_t>{1, 2, 3, 0, 0, 0, 0, 0}));

    const MemberDescriptor added{0x12, 16, Value::kUint32, 15, false, 0, false};
    info.AddParameter(CParameter(&added));
    EXPECT_EQ(PlannedStorageSize(info), StorageSize(info));
    // The new member starts at byte 16 and has four 4-byte components, so it ends at 32 and fills
    // the last four words with 5 to 8. A size remembered from before AddParameter would still say
    // 16.
    EXPECT_EQ(PlannedStorageSize(info), 32u);
    EXPECT_EQ(made(), (std::vector<uint32_t>{1, 2, 3, 0, 5, 6, 7, 8}));

    const MemberDescriptor handles{0x10, 0, Value::kHandle, 1, false, 0, false};
    info.ReplaceParameter(0x10, CParameter(&handles));
    // The handle takes the place of the two integers at offset 0. Copying its bytes from the
    // defaults would produce a pointer made of 1 and 2, so those words keep the zeros they started
    // with.
    EXPECT_EQ(made(), (std::vector<uint32_t>{0, 0, 3, 0, 5, 6, 7, 8})) << "handle members stay empty";
}

TEST(ValueElementTest, DefaultsAndReset) {
    QuatKey quat;
    EXPECT_EQ(quat.key[0], 0.0f);
    EXPECT_EQ(quat.key[3], 1.0f);
    ItemIDKey item;
    EXPECT_EQ(item.object, -1);
    EXPECT_EQ(item.item, -1);

    TypicalFloatKey typical;
    EXPECT_EQ(typical.type, 257);
    typical.type = 3;
    typical.frame = 4.0f;
    typical.inParam[1] = 2.0f;
    typical.Initialize();
    EXPECT_EQ(typical.type, 257);
    EXPECT_EQ(typical.frame, 0.0f);
    EXPECT_EQ(typical.inParam[1], 0.0f);
}

class ValueElementLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }
};

TEST_F(ValueElementLifetimeTest, IdentityFrameAndOwnerlessness) {
    Vector3 v;
    v.id = 12;
    EXPECT_EQ(v.GetID(), 12);
    EXPECT_EQ(v.GetFrame(), 0.0f);
    EXPECT_EQ(v.GetType(), 0x201000);
    FloatKey k;
    k.frame = 30.5f;
    EXPECT_EQ(k.GetID(), -1);
    EXPECT_EQ(k.GetFrame(), 30.5f);
    EXPECT_EQ(k.FindAncestor(0x1000), nullptr);
    EXPECT_EQ(k.GetOwner(), nullptr);
    // The slot imitates an owner's member that points at its child, which Detach would clear for
    // an object that can be owned.
    IRef* slot = &k;
    k.SetOwner(&v, &slot);
    k.Detach();
    EXPECT_EQ(k.GetOwner(), nullptr);
    EXPECT_EQ(slot, &k) << "a value element has no owner slot to empty";
    // Clone makes no second object here, so its result must not be deleted or treated as separate.
    EXPECT_EQ(k.Clone(), &k);

    StringKey text;
    text.frame = 2.0f;
    text.key.Assign("kept");
    text.Initialize();
    EXPECT_EQ(text.frame, 0.0f);
    EXPECT_STREQ(text.key.CStr(), "kept");
    StringKey copy(text);
    copy.key.Assign("changed");
    EXPECT_STREQ(text.key.CStr(), "kept");
}

}  // namespace
