// PlayStation 2 vertex writer tests: options of the running output, strips
// over hand-made vertex lists, and the written file read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ps2/kxc_out_ps2.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "targets/d3d9/out_d3d9_fixture.h"

namespace ps2test {

using d3d9test::Chain;
using d3d9test::List;
using d3d9test::Object;
using d3d9test::Output;

inline constexpr int32_t kUncompress = 0, kSeparateSmall = 1, kSeparateReduced = 2, kSeparateReducedMorph = 3;
inline constexpr uint32_t kNormals = 0x1, kColors = 0x8;

class Ps2VertexTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.objectFormat = KXC_PS2_OBJECT_FORMAT_QM;
        options_.vertexType = kUncompress;
        options_.envlVtxType = 1;
        options_.floatValueComment = 0;
        zqcSetOutputOptions(&options_);
    }
    void TearDown() override {
        zqcSetOutputOptions(nullptr);
        ConverterTest::TearDown();
    }
    // A list of `count` vertices along x, vertex i at (i, 2i, 3i) with UV (i/8, 1 - i/8).
    static List& AddList(Object& obj, const std::string& name, int32_t count, int32_t uvSets, uint32_t members) {
        List& l = obj.AddList(name, uvSets, members);
        for (int32_t i = 0; i < count; ++i)
            l.AddVertex({float(i), float(2 * i), float(3 * i)}, {0, 1, 0}, {float(i) / 8, 1 - float(i) / 8});
        return l;
    }
    // One meshset over `list` with strips of the given lengths, each running 0, 1, 2 ...
    static KXC_TRIGROUP& AddStrips(Object& obj, List& list, const std::vector<int32_t>& lengths) {
        if (!obj.object.subObjects.head) obj.AddSubObject("s", 0x101);
        std::vector<std::pair<int32_t, std::vector<int32_t>>> runs;
        for (int32_t n : lengths) {
            std::vector<int32_t> run;
            for (int32_t k = 0; k < n; ++k) run.push_back(k);
            runs.push_back({1, run});
        }
        return obj.AddMeshset(*obj.object.subObjects.head, "ms", &list, runs);
    }
    static Output Write(Object& obj) {
        Chain chain;
        kxcOutputVertexListPS2(chain, obj.Bind());
        return Checked(chain.Finish());
    }
    // Every pointer of the file names a label its chunk defines.
    static Output Checked(Output out) {
        outtest::ChunkFile file;
        EXPECT_EQ(file.Parse(out.bin), "");
        EXPECT_EQ(file.Unresolved(), 0) << out.text;
        return out;
    }
};

inline bool Has(const Output& out, const std::string& text) { return out.text.find(text) != std::string::npos; }

// Descriptor offsets.
inline constexpr size_t kDescType = 0, kDescDmaQwc = 4, kDescPtr = 8, kDescBones = 12, kDescBoneList = 16;

}  // namespace ps2test
