// Helpers of the scene file tests: export to bytes, import from bytes, the
// fixture scene, and a member-by-member comparison of two item trees.
#pragma once

#include <string>

#include "test_support.h"

namespace zqr090_test {

// Sets a one-word member of any value type (bools have no sint32 setter).
inline void SetWord(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value) {
    EXPECT_EQ(zqSetValue(h, index, member, &value), 0) << std::hex << member;
}

// A folder of its own per test process.
std::string TempPath(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Exports `root` and answers the file's bytes; `result` and `error` get the
// call's result and file error number.
std::string Export(ZQR090_HANDLE root, uint32_t attribute, int* result = nullptr, int32_t* error = nullptr,
                   int32_t depth = 0);
// Imports `bytes`; result of the call, the root in `root`.
int Import(const std::string& bytes, ZQR090_HANDLE* root, uint32_t* attribute = nullptr, int32_t* error = nullptr);

// Two objects; model, instance, bone and IK nodes; polygons with UV layers,
// weighted vertices, normals, colours, UVs; materials with textures; pictures;
// two motions with every key type they take, one with a model motion of
// shape keys and morph targets.
ZQR090_HANDLE MakeFixtureScene();

// Every member of every element, following owning links.
void ExpectSameTree(ZQR090_HANDLE a, ZQR090_HANDLE b, const std::string& where = "root");

}  // namespace zqr090_test
