// Hand-made objects for the PSP vertex, descriptor and morph writer tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "psp/kxc_out_psp.h"
#include "targets/d3d9/out_d3d9_fixture.h"

namespace psptest {

using namespace d3d9test;

// Messages reported while it lives.
struct Messages {
    static inline std::vector<int> codes;
    static inline std::vector<std::string> errors, warnings;
    Messages() {
        codes.clear();
        errors.clear();
        warnings.clear();
        kxcSetErrorCallback([](int code, const char* text) {
            codes.push_back(code);
            errors.emplace_back(text);
        });
        kxcSetWarningCallback([](const char* text) { warnings.emplace_back(text); });
    }
    ~Messages() {
        kxcSetErrorCallback(nullptr);
        kxcSetWarningCallback(nullptr);
        kxcResetError();
    }
};

// An object with one list "L" drawn by one meshset "m" over one strip of
// every vertex, with one material.
struct OneList {
    Object obj{"o"};
    List* list;
    KXC_SUBOBJECT* sub;

    explicit OneList(int32_t uvSets = 0, uint32_t attributes = 0) {
        list = &obj.AddList("L", uvSets, attributes);
        sub = &obj.AddSubObject("s", 0x1);
        obj.AddMaterial("mat");
    }
    // Adds the meshset once the vertices are in.
    KXC_OBJECT* Bind() {
        std::vector<int32_t> run;
        for (size_t i = 0; i < list->vertices.size(); ++i) run.push_back(int32_t(i));
        obj.AddMeshset(*sub, "m", list, {{1, run}});
        return obj.Bind();
    }
};

inline Output WriteVertexLists(const KXC_OBJECT* o) {
    Chain chain;
    kxcOutputVtxListPtrListPSP(chain, o);
    return chain.Finish();
}

inline Output WriteMorphs(const KXC_OBJECT* o) {
    Chain chain;
    kxcOutputMorphTargetPSP(chain, o);
    return chain.Finish();
}

// Lines of `text` that contain `what`.
inline int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Descriptor field offsets in the binary.
inline constexpr size_t kDescFlag = 0, kDescType = 4, kDescStride = 8, kDescStrips = 14, kDescNumList = 16,
                        kDescBuffer = 20, kDescBones = 24, kDescBoneNum = 28, kDescVertexNum = 32, kDescScale = 44;

class PspTest : public WriterTest {};

}  // namespace psptest
