// Element reads of the model reader name their destination's room: a getter
// that would write more than the destination holds, or another type, is
// refused and leaves it untouched.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>

#include "read/zqc_member_reader.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

using namespace readtest;

namespace {

using MemberReaderTest = ConverterTest;
using enum ZQCMemberGetter;

// Differs from every value the tests store, so a comparison tells a slot the getter wrote from one
// it left alone.
constexpr float kUntouched = -7.0f;

// The four getters write one to four floats. Each is tried with one float too few, with exactly
// enough and with five.
TEST_F(MemberReaderTest, FloatGettersNeedRoomForEveryValueTheyWrite) {
    ZQR_HANDLE weights = Make(ZQM_WEIGHT);
    zqSetValueFloat(&weights, 0, ZQM_WEIGHT, 0.5f);
    ZQR_HANDLE uvs = Make(ZQM_UV);
    zqSetValueFloatX2(&uvs, 0, ZQM_VALUE, 1, 2);
    ZQR_HANDLE vectors = Make(ZQM_VECTOR3);
    zqSetValueFloatX3(&vectors, 0, ZQM_VALUE, 1, 2, 3);
    ZQR_HANDLE colours = Make(ZQM_VECTOR4);
    zqSetValueFloatX4(&colours, 0, ZQM_VALUE, 1, 2, 3, 4);
    struct Case {
        ZQR_HANDLE* list;
        ZQCMemberReader reader;
        std::array<float, 4> values;
        size_t count;
    } cases[] = {
        {&weights, {ZQM_WEIGHT, kFloat}, {0.5f}, 1},
        {&uvs, {ZQM_VALUE, kFloatX2}, {1, 2}, 2},
        {&vectors, {ZQM_VALUE, kFloatX3}, {1, 2, 3}, 3},
        {&colours, {ZQM_VALUE, kFloatX4}, {1, 2, 3, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::array<float, 5> room;
        room.fill(kUntouched);
        // For the single float, count - 1 is 0, so an empty span is refused like a short one. The
        // span lies inside room, so a write past its end shows up in the next loop.
        EXPECT_EQ(c.reader.Get(c.list, 0, std::span(room).first(c.count - 1)), ZQR_ERR_BUFFER_NULL);
        for (float f : room) EXPECT_EQ(f, kUntouched);

        // Exactly the room needed, and more (the reader fills what it reads).
        for (size_t size : {c.count, room.size()}) {
            // Without this refill the values of the exact-size pass would hide a getter that
            // writes nothing in the second pass.
            room.fill(kUntouched);
            ASSERT_EQ(c.reader.Get(c.list, 0, std::span(room).first(size)), ZQR_SUCCESS) << size;
            for (size_t i = 0; i < room.size(); ++i)
                EXPECT_EQ(room[i], i < c.count ? c.values[i] : kUntouched) << size << " " << i;
        }
    }
}

// The refused reads name members that exist, so only the mismatch between getter and destination
// can turn them down.
TEST_F(MemberReaderTest, SingleValueDestinationsTakeOnlyTheirOwnGetter) {
    ZQR_HANDLE weights = Make(ZQM_WEIGHT);
    zqSetValueSint32(&weights, 0, ZQM_NODE, 42);
    ZQR_HANDLE vertices = Make(ZQM_VERTEX);
    zqSetValueFloatX3(&vertices, 0, ZQM_POSITION, 1, 2, 3);
    zqSetHandle(&vertices, 0, ZQM_WEIGHT, &weights);
    const ZQCMemberReader node{ZQM_NODE, kSint32}, weightList{ZQM_WEIGHT, kHandle},
        position{ZQM_POSITION, kFloatX3};

    // Three floats into one int32 would overwrite what lies beside it.
    int32_t id = -7;
    EXPECT_EQ(position.Get(&vertices, 0, id), ZQR_ERR_BUFFER_NULL);
    EXPECT_EQ(weightList.Get(&vertices, 0, id), ZQR_ERR_BUFFER_NULL);
    EXPECT_EQ(id, -7);
    ZQR_HANDLE handle{};
    EXPECT_EQ(position.Get(&vertices, 0, handle), ZQR_ERR_BUFFER_NULL);
    EXPECT_EQ(node.Get(&weights, 0, handle), ZQR_ERR_BUFFER_NULL);
    EXPECT_FALSE(zqIsValidHandle(&handle));
    std::array<float, 4> floats;
    floats.fill(kUntouched);
    // Four floats are larger than one int32, so this refusal comes from the type and not from the
    // room.
    EXPECT_EQ(node.Get(&weights, 0, std::span(floats)), ZQR_ERR_BUFFER_NULL);
    EXPECT_EQ(weightList.Get(&vertices, 0, std::span(floats)), ZQR_ERR_BUFFER_NULL);
    for (float f : floats) EXPECT_EQ(f, kUntouched);

    // With matching destinations the same readers work. The second read goes through the handle
    // the first delivered, so 42 proves that it leads to the weight list.
    ASSERT_EQ(weightList.Get(&vertices, 0, handle), ZQR_SUCCESS);
    ASSERT_EQ(node.Get(&handle, 0, id), ZQR_SUCCESS);
    EXPECT_EQ(id, 42);
}

}  // namespace
