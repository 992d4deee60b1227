// A list created with its values is the list its calls make: the same
// elements, codes and reports.
#include <cstring>
#include <vector>

#include "test_support.h"

namespace {

using ListRunsTest = SceneTest;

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
    } cases[] = {
        {ZQM_VECTOR3, 6, true, ZQM_VALUE, 3},   {ZQM_VECTOR3, 5, true, ZQM_VALUE, 4},
        {ZQM_VECTOR3, 3, true, ZQM_VALUE, -3},  {ZQM_VECTOR2, 6, false, ZQM_VALUE, 2},
        {ZQM_VERTEX, 4, true, ZQM_POSITION, 3}, {ZQM_FLOATKEY, 3, true, ZQM_KEY, 1},
        {ZQM_VECTOR3, 3, true, ZQM_ANGLEUNIT, 3}, {ZQM_VECTOR3, 0, true, ZQM_VALUE, 3},
        {0x50011, 2, true, ZQM_VALUE, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.type << " " << c.member << std::dec << " " << c.stride);
        const int32_t* given = c.withIds ? ids : nullptr;
        ZQR_HANDLE calls{}, once{};
        int callsCode = zqCreateHandle(&calls, c.count, c.type);
        if (callsCode == 0 && given) callsCode = zqSetValueSint32Run(&calls, 0, c.count, ZQM_ID, given);
        if (callsCode == 0) callsCode = zqSetFloatXRun(&calls, 0, c.count, c.member, values, c.stride);
        const std::vector<ErrorReport> callsReports = TakeReports();
        EXPECT_EQ(zqCreateFloatXRunHandle(&once, c.count, c.type, given, c.member, values, c.stride), callsCode);
        EXPECT_EQ(TakeReports(), callsReports);
        EXPECT_EQ(zqIsValidHandle(&once), zqIsValidHandle(&calls));
        EXPECT_EQ(zqGetHandleType(&once), zqGetHandleType(&calls));
        EXPECT_EQ(zqGetHandleDataCount(&once), zqGetHandleDataCount(&calls));
        EXPECT_EQ(Words(&once, c.member), Words(&calls, c.member));
        // Made IDs count on from list to list: compared where given.
        if (given) {
            EXPECT_EQ(Words(&once, ZQM_ID), Words(&calls, ZQM_ID));
        }
        TakeReports();
    }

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
}

}  // namespace
