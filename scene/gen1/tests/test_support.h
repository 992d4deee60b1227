// Shared fixture: a fresh library period per test and a recorder of every
// error report.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zqr.h"

struct ErrorReport {
    int32_t code;
    int32_t itemType;
    int32_t value;
    uint32_t member;
    bool operator==(const ErrorReport&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ErrorReport& r);

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reports seen since the last call; clears the record.
    std::vector<ErrorReport> TakeReports();
    static std::vector<ErrorReport>& Reports();

    ZQR_HANDLE Create(int32_t itemType, int32_t count = 1);
    // scene -> one object -> `nodes` root-level nodes (not linked as a tree).
    ZQR_HANDLE MakeScene(ZQR_HANDLE* object = nullptr, ZQR_HANDLE* nodes = nullptr, int32_t nodeCount = 1);
};

ZQR_HANDLE HandleOf(void* object);
std::vector<ErrorReport>& SceneTest_Reports();
