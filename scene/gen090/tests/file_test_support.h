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

// Every block and every key type: two objects; model, instance, bone, IK,
// light and camera nodes; polygons with UV layers, weighted vertices,
// normals, colours, UVs; materials with textures; pictures; motions whose
// item motions are a model's (shape keys, material and texture animations,
// morph targets), a light's and a camera's; camera changes; user data.
ZQR090_HANDLE MakeFixtureScene();

// Every member of every element, following owning links. A user-data link
// set in `a` must be empty in `b`: the files carry only its line.
void ExpectSameTree(ZQR090_HANDLE a, ZQR090_HANDLE b, const std::string& where = "root");

// Text `bytes` without the user-data lines, which read back as empty links.
std::string WithoutUserDataLines(const std::string& bytes);

}  // namespace zqr090_test
