// Xbox vertex lists: member words, type names, strides and FVF codes, the
// interleaved arrays and descriptors read back from the binary file.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"
#include "xbox/kxc_out_xbox.h"

using namespace d3d9test;

namespace {

class XboxVertexTest : public WriterTest {
protected:
    Output Write(Object& obj) {
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        for (int phase = 0; phase < 3; ++phase) kxcOutputVertexListsDX(chain, o, phase, kxcXbVertexWriters());
        return chain.Finish();
    }
};

TEST_F(XboxVertexTest, MemberWordStrideFvfAndTypeName) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t uvSets, weightsPerVertex, palette, maxMatrixInMeshset;
        uint32_t word;
        int32_t stride;
        uint32_t fvf;
        const char* type;
    };
    const Case cases[] = {
        {"normal, two sets", 0x1, 2, 0, 0, 0, 0x20003, 40, 0x212, "KXS_VTXTYPE_XB_PNTT"},
        {"six matrices", 0x1, 1, 2, 6, 0, 0x17403, 48, 0x111A, "KXS_VTXTYPE_XB_PW4INT"},
        {"four matrices", 0x1, 1, 2, 4, 0, 0x17003, 44, 0x11A, "KXS_VTXTYPE_XB_PW4NT"},
        {"four matrices, meshsets of eight", 0x1, 1, 2, 4, 8, 0x17403, 48, 0x111A, "KXS_VTXTYPE_XB_PW4INT"},
        {"colours, tangent, no sets", 0x1B, 0, 0, 0, 0, 0x5B, 44, 0xD2, "KXS_VTXTYPE_XB_PNCCA"},
        {"whole frame, four sets", 0x1F, 4, 0, 0, 0, 0x4015B, 88, 0x4D2, "KXS_VTXTYPE_XB_PNCCTTTTAB"},
        {"tangent without normal", 0x2, 1, 0, 0, 0, 0x10041, 32, 0x102, ""},
        {"second colour alone", 0x10, 0, 0, 0, 0, 0x11, 16, 0x82, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        List& l = obj.AddList("l", c.uvSets, c.attributes);
        l.mesh.weightsPerVertex = c.weightsPerVertex;
        for (int32_t i = 0; i < c.palette; ++i) l.palette.push_back(i);
        KXC_MESH* m = l.Bind();
        options_.maxMatrixInMeshset = c.maxMatrixInMeshset;
        const uint32_t word = kxcXbVertexFormat(m, &options_);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(kxcXbVertexStride(word), c.stride);
        EXPECT_EQ(kxcXbVertexFvf(word), c.fvf);
        EXPECT_EQ(kxcXbVertexTypeName(m), c.type);
    }
}

// Every named member set, declared against the format header.
TEST_F(XboxVertexTest, EveryTypeNameHasItsRecord) {
    std::set<std::string> names;
    for (int weights = 0; weights < 3; ++weights) {
        for (uint32_t attributes = 0; attributes < 0x20; ++attributes) {
            for (int32_t sets = 0; sets <= 4; ++sets) {
                Object obj("o");
                List& l = obj.AddList("l", sets, attributes);
                l.mesh.weightsPerVertex = weights ? 2 : 0;
                for (int32_t i = 0; i < (weights == 2 ? 6 : 2); ++i) l.palette.push_back(i);
                const std::string name = kxcXbVertexTypeName(l.Bind());
                if (!name.empty()) names.insert(name);
            }
        }
    }
    EXPECT_EQ(names.size(), 180u);
    std::string source;
    int n = 0;
    for (const std::string& name : names) source += name + " v" + std::to_string(n++) + ";\n";
    EXPECT_EQ(outtest::CompileC(source, "types", "kxformat_xbox.h"), "");
}

TEST_F(XboxVertexTest, IndexedWeightsNamePalettePositions) {
    Object obj("o");
    List& l = obj.AddList("skin", 0, 0x0);
    l.mesh.weightsPerVertex = 2;
    l.palette = {10, 11, 12, 13, 14, 15};
    l.AddVertex({1, 2, 3});
    l.weights = {{13, 0.75f}, {11, 0.25f}};
    l.vertices[0].weightStart = 0;
    l.vertices[0].weightCount = 2;
    const Output out = Write(obj);
    EXPECT_NE(out.text.find("\tWEIGHT3_F32( 0.750000F, 0.250000F, 0.000000F ),\n\tMTXIDX4_I8( 3, 1, 0, 0 ),\n"),
              std::string::npos)
        << out.text;
    const size_t v = out.Label("kxvertex_skin");
    EXPECT_EQ(out.F32(v + 12), 0.75f);
    EXPECT_EQ(out.U32(v + 24), 0x00000103u) << "bytes 3, 1, 0, 0";
    const size_t desc = out.Label("kxvertexdesc_skin");
    EXPECT_EQ(out.U32(desc), 0x7401u);
    EXPECT_EQ(out.U32(desc + 4), 0x100Au);
    EXPECT_EQ(out.U32(desc + 8), 28u);
    EXPECT_EQ(out.U32(desc + 20), 6u) << "palette size";
    EXPECT_TRUE(out.PointsTo(desc + 24, "kxbonematrixlist_skin"));
}

TEST_F(XboxVertexTest, UnindexedWeightsSitAtTheirPaletteSlot) {
    Object obj("o");
    List& l = obj.AddList("skin", 0, 0x0);
    l.mesh.weightsPerVertex = 2;
    l.palette = {10, 11, 12, 13};
    l.AddVertex({0, 0, 0});
    l.weights = {{12, 0.5f}, {10, 0.5f}};
    l.vertices[0].weightCount = 2;
    const Output out = Write(obj);
    EXPECT_NE(out.text.find("\tWEIGHT3_F32( 0.500000F, 0.000000F, 0.500000F ),\n"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("MTXIDX4_I8"), std::string::npos);
}

TEST_F(XboxVertexTest, ColoursShowTheProductAndStoreItClamped) {
    Object obj("o");
    List& l = obj.AddList("lit", 1, 0x9);
    l.AddVertex({0, 0, 0}, {0, 0, 1}, {0.25f, 0.5f});
    l.diffuse[0] = {1.2f, 0.5f, -0.1f, 1.0f};
    const Output out = Write(obj);
    EXPECT_NE(out.text.find("\tRGBA8888( 306, 127, -25, 255 ),\n"), std::string::npos) << out.text;
    const size_t v = out.Label("kxvertex_lit");
    EXPECT_EQ(out.U32(v + 24), 0xFFFF7F00u);
    EXPECT_EQ(out.F32(v + 32), 0.5f);
    // The head record before the node list: total bytes and the first array.
    EXPECT_EQ(out.U32(out.chunks[0].data), 36u);
    EXPECT_EQ(outtest::CompileC(out.text, "vertices", "kxformat_xbox.h"), "");
}

TEST_F(XboxVertexTest, ColoursOutOfAnyRangeStayWritable) {
    Object obj("o");
    List& l = obj.AddList("lit", 0, 0x8);
    l.AddVertex({0, 0, 0});
    l.diffuse[0] = {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 0.0f};
    const Output out = Write(obj);
    EXPECT_NE(out.text.find("\tRGBA8888( 2147483647, -2147483648, 0, 0 ),\n"), std::string::npos) << out.text;
    EXPECT_EQ(out.U32(out.Label("kxvertex_lit") + 12), 0x00FF0000u);
}

}  // namespace
