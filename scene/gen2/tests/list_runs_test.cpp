// A list created with its values is the list its calls make: the same
// elements, view, codes, reports and tracked blocks, whether its rows are
// written at once or the calls are taken.
#include <cstring>
#include <vector>

#include "capi_support.h"
#include "tracked_memory.h"

using namespace gen2_test;

namespace {

using ListRunsTest = LibraryPeriod;

std::vector<uint32_t> BlockSizes() {
    std::vector<uint32_t> sizes;
    for (auto* t = static_cast<ZQR_CORE::TrackHeader*>(ZQR_CORE::ResolveMemContext(nullptr)->firstBlock); t;
         t = t->next)
        sizes.push_back(t->size);
    return sizes;
}

struct Made {
    int code = 0;
    ErrorRecord error{};
    ZQR_HANDLE list{};
    std::vector<uint32_t> blocks;  // tracked blocks it added, oldest first
};

template <class Make>
Made Record(Make make) {
    Made made;
    zqSysClearError();
    const size_t before = BlockSizes().size();
    made.code = make(&made.list);
    made.error = LastError();
    const std::vector<uint32_t> after = BlockSizes();
    made.blocks.assign(after.begin() + static_cast<std::ptrdiff_t>(before), after.end());
    return made;
}

// Each element's words of a member, and the code of reading them.
std::vector<uint32_t> Words(ZQR_HANDLE* list, uint32_t member) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < zqGetHandleDataCount(list); ++i) {
        uint32_t w[4] = {};
        out.push_back(static_cast<uint32_t>(zqGetValue(list, i, member, w)));
        out.insert(out.end(), w, w + 4);
    }
    return out;
}

TEST_F(ListRunsTest, CreatedWithValuesAsByItsCalls) {
    const int32_t ids[] = {20, 21, 22, 23, 24, 25};
    float floats[40];
    for (int i = 0; i < 40; ++i) floats[i] = 0.5f * static_cast<float>(i) - 7.0f;
    const float* values = floats + 16;  // room on both sides for backward strides
    const struct {
        int32_t type;
        int32_t count;
        bool withIds;
        uint32_t member;
        int32_t stride;
        int code;
    } cases[] = {
        {ZQM_VECTOR3, 6, true, ZQM_VALUE, 3, 0},   // rows written at once
        {ZQM_VECTOR3, 5, true, ZQM_VALUE, 4, 0},   // every fourth float left out
        {ZQM_VECTOR3, 3, true, ZQM_VALUE, 0, 0},   // one vector throughout
        {ZQM_VECTOR3, 3, true, ZQM_VALUE, -3, 0},  // read backwards: the calls
        {ZQM_VECTOR2, 6, false, ZQM_VALUE, 2, 0},  // IDs left as made
        {ZQM_VECTOR4, 1, true, ZQM_VALUE, 4, 0},
        {ZQM_TANGENT, 4, true, ZQM_VALUE, 3, 0},   // tangents are vector lists
        {ZQM_VERTEX, 4, true, ZQM_POSITION, 3, 0},  // rows of another class: the calls
        {ZQM_FLOATKEY, 3, false, ZQM_KEY, 1, 0},
        {ZQM_FLOATKEY, 3, true, ZQM_KEY, 1, ZQR_ERR_MEMBER_TYPE},   // no ID to take
        {ZQM_VECTOR3, 3, true, ZQM_ANGLEUNIT, 3, ZQR_ERR_MEMBER_TYPE},
        {ZQM_VECTOR3, 0, true, ZQM_VALUE, 3, 0},   // nothing made
        {0x50011, 2, true, ZQM_VALUE, 3, ZQR_ERR_MEMBER_TYPE},  // no such type
    };
    for (const auto& c : cases) {
        const int32_t* given = c.withIds ? ids : nullptr;
        Made calls = Record([&](ZQR_HANDLE* h) {
            if (const int code = zqCreateHandle(h, c.count, c.type)) return code;
            if (given)
                if (const int code = zqSetValueSint32Run(h, 0, c.count, ZQM_ID, given)) return code;
            return zqSetFloatXRun(h, 0, c.count, c.member, values, c.stride);
        });
        Made once = Record([&](ZQR_HANDLE* h) {
            return zqCreateFloatXRunHandle(h, c.count, c.type, given, c.member, values, c.stride);
        });
        SCOPED_TRACE(testing::Message() << std::hex << c.type << " " << c.member << std::dec << " " << c.stride);
        EXPECT_EQ(once.code, c.code);
        EXPECT_EQ(once.code, calls.code);
        EXPECT_EQ(once.error, calls.error);
        EXPECT_EQ(once.blocks, calls.blocks);
        EXPECT_EQ(zqIsValidHandle(&once.list), zqIsValidHandle(&calls.list));
        EXPECT_EQ(zqGetHandleType(&once.list), zqGetHandleType(&calls.list));
        EXPECT_EQ(zqGetHandleDataCount(&once.list), zqGetHandleDataCount(&calls.list));
        // The view, before reads move it: a refused join reports the
        // element the list stands at.
        if (zqIsValidHandle(&once.list)) {
            ZQR_HANDLE nodes = Make(ZQM_NODE, 1);
            zqSysClearError();
            const int joinedOnce = zqAppendHandle(&once.list, &nodes);
            const ErrorRecord onceError = LastError();
            zqSysClearError();
            EXPECT_EQ(joinedOnce, zqAppendHandle(&calls.list, &nodes));
            EXPECT_EQ(onceError, LastError());
        }
        EXPECT_EQ(Words(&once.list, c.member), Words(&calls.list, c.member));
        EXPECT_EQ(Words(&once.list, ZQM_ID), Words(&calls.list, ZQM_ID));
    }

    // What the rows hold, read back.
    ZQR_HANDLE list{};
    ASSERT_EQ(zqCreateFloatXRunHandle(&list, 6, ZQM_VECTOR3, ids, ZQM_VALUE, values, 3), 0);
    for (int32_t i = 0; i < 6; ++i) {
        int32_t id = 0;
        float v[4] = {};
        ASSERT_EQ(zqGetValueSint32(&list, i, ZQM_ID, &id), 0);
        ASSERT_EQ(zqGetFloatX(&list, i, ZQM_VALUE, v), 0);
        EXPECT_EQ(id, ids[i]);
        EXPECT_EQ(std::memcmp(v, values + 3 * i, 3 * sizeof(float)), 0) << i;
    }
    int32_t at = -1;
    ASSERT_EQ(zqGetIndexByID(&list, 24, &at), 0);
    EXPECT_EQ(at, 4);
}

}  // namespace
