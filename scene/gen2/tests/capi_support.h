// Helpers of the C-interface tests: a library period per test and the last
// error as one comparable record.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "zqr2.h"

namespace gen2_test {

using ErrorRecord = std::array<int64_t, 4>;

inline ErrorRecord LastError() {
    int32_t code = 0, type = 0, index = 0;
    uint32_t member = 0;
    zqSysGetLastError(&code, &type, &index, &member);
    return {code, type, index, member};
}

class LibraryPeriod : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }

    static ZQR_HANDLE Make(int32_t type, int32_t count = 1) {
        ZQR_HANDLE h;
        zqInitHandle(&h, type);
        EXPECT_EQ(zqCreateHandle(&h, count, type), 0) << std::hex << type;
        return h;
    }
};

}  // namespace gen2_test
