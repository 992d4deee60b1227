// Fixtures of the upgrade tests: the 0.90 library bound by the upgrade, and a
// second binding of the same library that builds 0.90 scenes in memory.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/module.h"
#include "zqr.h"
#include "zqrupgrade.h"

namespace upgrade_test {

using H90 = ZQR090_HANDLE;

// Builds 0.90 items through the library's exports; every set must succeed.
class Builder {
public:
    bool Bind(const char* path);

    H90 Make(int32_t type, int32_t count = 1);
    void Int(H90& h, int32_t i, uint32_t m, int32_t v);
    void Ints(H90& h, int32_t i, uint32_t m, std::initializer_list<int32_t> v);
    void Uint(H90& h, int32_t i, uint32_t m, uint32_t v);
    void Float(H90& h, int32_t i, uint32_t m, float v);
    void Floats(H90& h, int32_t i, uint32_t m, std::initializer_list<float> v);
    void Bool(H90& h, int32_t i, uint32_t m, bool v);
    void Text(H90& h, int32_t i, uint32_t m, const char* v);
    void Link(H90& h, int32_t i, uint32_t m, const H90& child);
    void Links(H90& h, int32_t i, uint32_t m, std::vector<H90> children);
    // A FloatKey list (frame, value).
    H90 FloatKeys(std::vector<std::pair<float, float>> keys);
    // Writes the 0.90 scene behind root with the 0.90 writer; its result.
    int Write(H90& root, const std::string& path, uint32_t attribute);
    // A channel: key list, its key type and count.
    void Channel(H90& h, uint32_t handle, uint32_t type, uint32_t count, const H90& keys, int32_t n);

private:
    kxplat::Module module_;
    void* Fn(const char* name);
};

// Generation-1 readback; a failing get fails the test.
ZQR_HANDLE Get(ZQR_HANDLE h, int32_t i, uint32_t m);
bool Has(ZQR_HANDLE h, int32_t i, uint32_t m);
int32_t GetInt(ZQR_HANDLE h, int32_t i, uint32_t m);
uint32_t GetUint(ZQR_HANDLE h, int32_t i, uint32_t m);
std::vector<float> GetFloats(ZQR_HANDLE h, int32_t i, uint32_t m);
std::string GetText(ZQR_HANDLE h, int32_t i, uint32_t m);
int32_t Count(ZQR_HANDLE h);

// `text` with each line end turned into CR LF.
std::string Crlf(const std::string& text);

// Generation 1 started, the 0.90 library loaded by the upgrade and bound
// again for the builder; both ended after the test.
class Upgrade : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Converts `old` into a new scene.
    ZQR_HANDLE Convert(H90& old);

    Builder b_;
};

}  // namespace upgrade_test
