#include <vector>

#include "test_support.h"

namespace {

class KeyItemsTest : public SceneTest {};

// One member value of a key, written and read as raw 32-bit words so one
// table covers floats, signed and unsigned values.
struct KeyValue {
    uint32_t member;
    std::vector<float> floats;     // value types 17, 19, 34
    std::vector<int64_t> numbers;  // value types 5, 9, 13
};

struct KeyCase {
    int32_t type;
    std::vector<KeyValue> values;
};

void Write(ZQR_HANDLE* h, int32_t index, const KeyValue& v) {
    if (!v.floats.empty()) {
        ASSERT_EQ(zqSetFloatX(h, index, v.member, v.floats.data()), 0) << zqGetMemberName(v.member);
    } else if (zqGetMemberValueType(h, v.member) == ZQR_VALUE_UINT32) {
        ASSERT_EQ(zqSetValueUint32(h, index, v.member, uint32_t(v.numbers[0])), 0) << zqGetMemberName(v.member);
    } else {
        ASSERT_EQ(zqSetValueSint32(h, index, v.member, int32_t(v.numbers[0])), 0) << zqGetMemberName(v.member);
    }
}

void ExpectValue(ZQR_HANDLE* h, int32_t index, const KeyValue& v, const char* what) {
    if (!v.floats.empty()) {
        float got[4] = {-9, -9, -9, -9};
        ASSERT_EQ(zqGetFloatX(h, index, v.member, got), 0) << zqGetMemberName(v.member);
        EXPECT_EQ(std::vector<float>(got, got + v.floats.size()), v.floats) << what << " " << zqGetMemberName(v.member);
    } else if (zqGetMemberValueType(h, v.member) == ZQR_VALUE_UINT32) {
        uint32_t got = 0;
        ASSERT_EQ(zqGetValueUint32(h, index, v.member, &got), 0);
        EXPECT_EQ(int64_t(got), v.numbers[0]) << what << " " << zqGetMemberName(v.member);
    } else {
        int32_t got = 0;
        ASSERT_EQ(zqGetValueSint32(h, index, v.member, &got), 0);
        EXPECT_EQ(int64_t(got), v.numbers[0]) << what << " " << zqGetMemberName(v.member);
    }
}

const KeyCase kKeyCases[] = {
    {ZQM_FLOATKEY, {{ZQM_FRAME, {12.5f}, {}}, {ZQM_KEY, {-3.25f}, {}}}},
    {ZQM_QUATERNIONKEY, {{ZQM_FRAME, {2}, {}}, {ZQM_KEY, {0.5f, -0.5f, 0.25f, 0.75f}, {}}}},
    {ZQM_IDKEY, {{ZQM_FRAME, {40}, {}}, {ZQM_ID, {}, {-7}}}},
    {ZQM_ITEMIDKEY, {{ZQM_FRAME, {3}, {}}, {ZQM_OBJECT, {}, {11}}, {ZQM_ITEM, {}, {29}}}},
    {ZQM_TFLOATKEY,
     {{ZQM_FRAME, {7.5f}, {}},
      {ZQM_KEY, {1.5f}, {}},
      {ZQM_TYPE, {}, {0x802}},
      {ZQM_INPARAM, {1, 2, 3}, {}},
      {ZQM_OUTPARAM, {-4, 5.5f, 6}, {}}}},
    {ZQM_UIDKEY, {{ZQM_FRAME, {9}, {}}, {ZQM_KEY, {}, {0xFFFFFFF0}}}},
    {ZQM_TUIDKEY, {{ZQM_FRAME, {1}, {}}, {ZQM_ID, {}, {0x80000001}}, {ZQM_TYPE, {}, {0x105}}}},
};

TEST_F(KeyItemsTest, EveryKeyTypeKeepsItsValuesThroughSetGetAndCopy) {
    for (const auto& c : kKeyCases) {
        ZQR_HANDLE keys = Create(c.type, 3);
        for (const auto& v : c.values) Write(&keys, 1, v);
        for (const auto& v : c.values) ExpectValue(&keys, 1, v, "set");

        ZQR_HANDLE whole{};
        ASSERT_EQ(zqCopyModule(&keys, 0, &whole, 0), 0);
        ASSERT_NE(whole.object, nullptr);
        EXPECT_NE(whole.object, keys.object);
        EXPECT_EQ(zqGetHandleType(&whole), c.type);
        EXPECT_EQ(zqGetHandleDataCount(&whole), 3);
        for (const auto& v : c.values) ExpectValue(&whole, 1, v, "copy");

        ZQR_HANDLE tail{};
        ASSERT_EQ(zqCopyModule(&keys, 1, &tail, 1), 0);
        EXPECT_EQ(zqGetHandleDataCount(&tail), 1);
        for (const auto& v : c.values) ExpectValue(&tail, 0, v, "copy of one key");

        // The copies are values: changing the source leaves them alone.
        ASSERT_EQ(zqSetValueFloat(&keys, 1, ZQM_FRAME, -1), 0);
        ExpectValue(&whole, 1, c.values[0], "copy after the source changed");
        ASSERT_EQ(zqDeleteHandle(&keys), 0);
        for (const auto& v : c.values) ExpectValue(&tail, 0, v, "copy after the source died");
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(KeyItemsTest, IdAndKeyAreOneValue) {
    struct Case {
        int32_t type;
        int64_t value;
    } const cases[] = {{ZQM_IDKEY, -12}, {ZQM_UIDKEY, 0xDEADBEEF}, {ZQM_TUIDKEY, 42}};
    for (const auto& c : cases) {
        ZQR_HANDLE keys = Create(c.type, 2);
        Write(&keys, 0, {ZQM_ID, {}, {c.value}});
        ExpectValue(&keys, 0, {ZQM_KEY, {}, {c.value}}, "key after id");
        Write(&keys, 1, {ZQM_KEY, {}, {c.value + 1}});
        ExpectValue(&keys, 1, {ZQM_ID, {}, {c.value + 1}}, "id after key");
        ExpectValue(&keys, 0, {ZQM_ID, {}, {c.value}}, "the neighbour");
    }
}

TEST_F(KeyItemsTest, ItemIdKeysHoldPlainIndicesThatDoNotResolve) {
    ZQR_HANDLE keys = Create(ZQM_ITEMIDKEY, 2);
    ASSERT_EQ(zqSetValueSint32(&keys, 1, ZQM_OBJECT, 3), 0);
    ASSERT_EQ(zqSetValueSint32(&keys, 1, ZQM_ITEM, 8), 0);
    EXPECT_EQ(zqGetSint32(&keys, 1, ZQM_OBJECT), 3);
    EXPECT_EQ(zqGetSint32(&keys, 1, ZQM_ITEM), 8);
    ZQR_HANDLE out{};
    EXPECT_EQ(zqGetHandle(&keys, 1, ZQM_OBJECT, &out), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{12, ZQM_ITEMIDKEY, 1, ZQM_OBJECT}}));

    // The scene's camera changes take exactly this key type.
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    ZQR_HANDLE floats = Create(ZQM_FLOATKEY);
    EXPECT_EQ(zqSetHandle(&scene, 0, ZQM_CAMERACHANGE, &floats), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_SCENE, 0, ZQM_FLOATKEY}}));
    ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_CAMERACHANGE, &keys), 0);
    int32_t count = 0;
    zqGetValueSint32(&scene, 0, ZQM_CAMERACHANGE, &count);
    EXPECT_EQ(count, 2);
}

}  // namespace
