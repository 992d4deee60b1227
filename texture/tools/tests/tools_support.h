// Helpers of the converter tools' tests: writable argument lists and a
// fresh settings record per test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "tttools.h"

namespace tttools_test {

// argv as a program gets it: writable texts, program name first.
struct Args {
    Args(std::initializer_list<std::string> list) : texts(list) {
        for (auto& t : texts) pointers.push_back(t.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(texts.size()); }
    char** argv() { return pointers.data(); }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

class Tools : public ::testing::Test {
protected:
    void SetUp() override { TTResetConvertSettings(); }
    void TearDown() override { TTResetConvertSettings(); }
    TTConvertSettings* S() { return TTGetConvertSettings(); }
    tttest::Captured captured;
};

// A container file read back by the library: level 0 at `base` (blue,
// green, red, alpha; the smaller levels before it) and the type code.
struct ContainerRead {
    explicit ContainerRead(const std::string& path)
        : result(TTLoadContainerArgb(&w, &h, &texels, &type, path.c_str(), &base, &levels)) {}
    ~ContainerRead() { TTFree(texels); }
    ContainerRead(const ContainerRead&) = delete;
    ContainerRead& operator=(const ContainerRead&) = delete;
    int w = 0, h = 0, levels = 0;
    uint8_t *texels = nullptr, *base = nullptr;
    uint32_t type = 0;
    int result;
};

inline bool Has(const std::vector<std::string>& texts, const std::string& text) {
    for (const auto& t : texts)
        if (t == text) return true;
    return false;
}

}  // namespace tttools_test
