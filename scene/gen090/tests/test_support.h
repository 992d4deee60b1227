// Fixtures of the 0.90 library tests: a fresh library state per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zqr090_api.h"

namespace zqr090_test {

// Starts the library before each test and frees everything after it.
class Library : public ::testing::Test {
 protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }
};

ZQR090_HANDLE Make(int32_t itemType, int32_t count = 1);
// A node handle of one element named `name` (null: unnamed).
ZQR090_HANDLE MakeNode(const char* name);
// `count` objects chained through NextObject, each a handle of its own.
std::vector<ZQR090_HANDLE> MakeObjectChain(int count);
std::string NameOf(ZQR090_HANDLE h, uint32_t member, int32_t index = 0);

struct ErrorRecord {
    int code, value, id;
    bool operator==(const ErrorRecord&) const = default;
};
ErrorRecord FirstError();
ErrorRecord LastError();

}  // namespace zqr090_test
