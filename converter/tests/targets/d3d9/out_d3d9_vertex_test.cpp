// Direct3D 9 vertex lists: member words, vertex types, strides, FVF codes,
// packed values, and the records read back from the binary file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

class VertexListTest : public WriterTest {};

TEST_F(VertexListTest, MemberWordStrideFvfAndTypeFollowTheListAndOptions) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t uvSets, uvFormat, weightsPerVertex, palette;
        int32_t nrmFormat, weightFormat, tangentFormat;
        uint32_t word;
        int32_t stride;
        uint32_t fvf;
        const char* type;
    };
    const Case cases[] = {
        {"float normal, one float set", 0x1, 1, 2, 0, 0, 0, 0, 0, 0x10003, 32, 0x112, "KXD_VTXTYPE_XB_PNT"},
        {"half-float set", 0x1, 1, 3, 0, 0, 0, 0, 0, 0x310003, 28, 0x112, "KXD_VTXTYPE_XB_PNT_UUP"},
        {"packed normal, half set", 0x1, 1, 3, 0, 0, 2, 0, 0, 0x310005, 20, 0x102, "KXD_VTXTYPE_XB_PNT_UPP"},
        {"6-matrix palette, packed weights", 0x1, 1, 2, 2, 6, 0, 1, 0, 0x17C03, 40, 0x111A,
         "KXD_VTXTYPE_XB_PW4INT_UPUUU"},
        {"3-matrix palette, float weights", 0x0, 0, 2, 2, 3, 0, 0, 0, 0x7001, 24, 0xA, "KXD_VTXTYPE_XB_PW4"},
        {"two colours, tangent frame, two sets", 0x1F, 2, 2, 0, 0, 0, 0, 0, 0x2015B, 72, 0x2D2,
         "KXD_VTXTYPE_XB_PNCCTTAB"},
        {"descriptor-only flags", 0x67, 1, 2, 0, 0, 0, 0, 0, 0x50010143, 56, 0x112, "KXD_VTXTYPE_XB_PNTAB"},
        {"packed tangents with float normals", 0x3, 1, 2, 0, 0, 0, 0, 1, 0x10083, 36, 0x112, "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        List& l = obj.AddList("l", c.uvSets, c.attributes);
        l.mesh.uvFormat = c.uvFormat;
        l.mesh.weightsPerVertex = c.weightsPerVertex;
        for (int32_t i = 0; i < c.palette; ++i) l.palette.push_back(i * 2);
        KXC_MESH* m = l.Bind();
        options_.vtxNrmFormat = c.nrmFormat;
        options_.weightFormat = c.weightFormat;
        options_.tangentFormat = c.tangentFormat;
        EXPECT_EQ(kxcGetVtxFormatFlagsDX(m, &options_), c.word);
        EXPECT_EQ(kxcGetVtxStrideDX(m, &options_), c.stride);
        EXPECT_EQ(kxcGetVtxFvfDX(m, &options_), c.fvf);
        EXPECT_STREQ(kxcFindVtxTypeDX(m, &options_).constantName, c.type);
    }
}

TEST_F(VertexListTest, TypeTableHoldsEveryCombinationOnce) {
    EXPECT_EQ(kxcVtxTypeCountDX(), 645);
    const KXCVtxTypeDX big = kxcFindVtxTypeByFormatDX(0x47E9D);
    EXPECT_STREQ(big.constantName, "KXD_VTXTYPE_XB_PW4INCCTTTTAB_UPUPUUUUUUPP");
    EXPECT_STREQ(big.structName, "KXS_VTXTYPE_XB_PW4INCCTTTTAB_UPUPUUUUUUPP");
    EXPECT_STREQ(kxcFindVtxTypeByFormatDX(0x1).constantName, "KXD_VTXTYPE_XB_P");
    // Indices without weights and tangents without texture sets have no row.
    EXPECT_STREQ(kxcFindVtxTypeByFormatDX(0x401).constantName, "(null)");
    EXPECT_STREQ(kxcFindVtxTypeByFormatDX(0x143).constantName, "(null)");
}

TEST(VertexPacking, HalfFloatsRoundHalfToEvenAndSaturate) {
    const std::pair<float, uint16_t> cases[] = {
        {1.0f, 0x3C00},      {-2.0f, 0xC000},    {0.5f, 0x3800},      {0.0f, 0x0000},
        {-0.0f, 0x8000},     {70000.0f, 0x7C46}, {200000.0f, 0x7FFF}, {-200000.0f, 0xFFFF},
        {5.9604645e-8f, 0x0001},  // the smallest subnormal half
        {1e-10f, 0x0000},         // shifted out entirely
        {1.00048828125f, 0x3C00}, // halfway between two halves: rounds to even
        {1.00146484375f, 0x3C02}, // halfway, odd below: rounds up
    };
    for (const auto& [value, half] : cases)
        EXPECT_EQ(kxcFloatToHalf(Bits(value)), half) << value;
}

TEST(VertexPacking, NormalsAndWeightsPackTenBitsEach) {
    EXPECT_EQ(kxcPackNormalDX(0, 0, 1), 0x1FF00000u);
    EXPECT_EQ(kxcPackNormalDX(0, -1, 0), 0x00080400u);
    EXPECT_EQ(kxcPackWeightsDX(1.0f, 0, 0), 512u);
    EXPECT_EQ(kxcPackWeightsDX(0.5f, 0.25f, 0.25f), 256u | 128u << 10 | 128u << 20);
}

TEST_F(VertexListTest, HeadDescriptorsPointersAndArraysReadBack) {
    Object obj("box");
    List& a = obj.AddList("A", 1, 0x1);
    for (int i = 0; i < 10; ++i) a.AddVertex({float(i), 2, 3}, {0, 0, 1}, {0.25f, 0.75f});
    List& b = obj.AddList("B", 0, 0x1);
    for (int i = 0; i < 5; ++i) b.AddVertex({-1, -2, float(i)}, {1, 0, 0});
    KXC_OBJECT* o = obj.Bind();

    Chain chain;
    kxcOutputVertexListsDX(chain, o, 0);
    kxcOutputVertexListsDX(chain, o, 1);
    kxcOutputVertexListsDX(chain, o, 2);
    const Output out = chain.Finish();

    // The head starts the chunk's data: total size and the first array.
    const size_t head = out.chunks.at(0).data;
    EXPECT_EQ(out.I32(head), 10 * 32 + 5 * 24);
    EXPECT_TRUE(out.PointsTo(head + 4, "kxvertex_A"));
    EXPECT_EQ(out.I32(head + 8), 0);

    const size_t desc = out.Label("kxvertexdesc_A");
    EXPECT_EQ(out.U32(desc), 0x10003u);
    EXPECT_EQ(out.U32(desc + 4), 0x112u);
    EXPECT_EQ(out.I32(desc + 8), 32);
    EXPECT_EQ(out.I32(desc + 12), 10);
    EXPECT_TRUE(out.PointsTo(desc + 16, "kxvertex_A"));
    EXPECT_EQ(out.I32(desc + 20), 0);
    EXPECT_TRUE(out.IsNull(desc + 24));
    for (size_t at = 28; at < 48; at += 4) EXPECT_EQ(out.U32(desc + at), 0u);
    EXPECT_EQ(out.Label("kxvertexdesc_B"), desc + 48);  // 48-byte descriptors, nothing between

    const size_t ptrs = out.Label("kxvtxlistptrlist_box");
    EXPECT_EQ(out.I32(ptrs), 1);
    EXPECT_TRUE(out.PointsTo(ptrs + 4, "kxvertexdesc_A"));
    EXPECT_TRUE(out.PointsTo(ptrs + 12, "kxvertexdesc_B"));

    // One contiguous block: B follows A directly.
    const size_t va = out.Label("kxvertex_A");
    EXPECT_EQ(out.Label("kxvertex_B"), va + 320);
    EXPECT_EQ(out.F32(va + 32), 1.0f);  // position x of vertex 1
    EXPECT_EQ(out.F32(va + 20), 1.0f);  // normal z
    EXPECT_EQ(out.F32(va + 24), 0.25f);
    EXPECT_EQ(out.F32(va + 28), 0.75f);
    EXPECT_EQ(out.F32(va + 320 + 24 + 8), 1.0f);  // z of B's vertex 1

    EXPECT_NE(out.text.find("extern KXS_VTXTYPE_XB_PNT kxvertex_A[];"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tVTX_FORMAT( KXD_VTXTYPE_XB_PNT ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tVTX_FVF(\n\t\t\t  KXD_D3DFVF_XYZ\n\t\t\t| KXD_D3DFVF_NORMAL\n"
                            "\t\t\t| KXD_D3DFVF_TEX1 | KXD_D3DFVF_TEXCOORDSIZE2(0)\n\t\t),\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\tPOS_F32( 1.000000F, 2.000000F, 3.000000F ),\n"), std::string::npos);
}

TEST_F(VertexListTest, HalfFloatCoordinatesAndPackedNormals) {
    options_.vtxNrmFormat = 2;
    Object obj("o");
    List& l = obj.AddList("h", 1, 0x1);
    l.mesh.uvFormat = 3;
    l.AddVertex({0, 0, 0}, {0, 0, 1}, {1.0f, -2.0f});
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputVertexListsDX(chain, o, 1);
    kxcOutputVertexListsDX(chain, o, 2);
    const Output out = chain.Finish();
    const size_t v = out.Label("kxvertex_h");
    EXPECT_EQ(out.U32(v + 12), 0x1FF00000u);
    EXPECT_EQ(out.U16(v + 16), 0x3C00);
    EXPECT_EQ(out.U16(v + 18), 0xC000);
    EXPECT_EQ(out.I32(out.Label("kxvertexdesc_h") + 8), 20);
    EXPECT_NE(out.text.find("\tST0_PACK( 0x3c00, 0xc000 ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\tNRM_PACK( 0.000000F, 0.000000F, 1.000000F ),\n"), std::string::npos);
}

TEST_F(VertexListTest, SkinnedListsWriteWeightsIndicesAndBoneMatrices) {
    // Six matrices: weights in entry order with their palette slots.
    {
        options_.weightFormat = 1;
        Object obj("o");
        List& l = obj.AddList("skin", 0, 0x0);
        l.mesh.weightsPerVertex = 3;
        l.palette = {1, 3, 5, 7, 9, 11};
        l.weights = {{7, 0.5f}, {3, 0.25f}, {9, 0.25f}};
        l.AddVertex({1, 2, 3});
        l.vertices[0].weightStart = 0;
        l.vertices[0].weightCount = 3;
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputVertexListsDX(chain, o, 1);
        kxcOutputVertexListsDX(chain, o, 2);
        const Output out = chain.Finish();
        const size_t desc = out.Label("kxvertexdesc_skin");
        EXPECT_EQ(out.U32(desc), 0x7C01u);
        EXPECT_EQ(out.U32(desc + 4), 0x100Au);
        EXPECT_EQ(out.I32(desc + 8), 20);
        EXPECT_EQ(out.I32(desc + 20), 6);
        EXPECT_TRUE(out.PointsTo(desc + 24, "kxbonematrixlist_skin"));
        const size_t bones = out.Label("kxbonematrixlist_skin");
        for (int j = 0; j < 6; ++j) EXPECT_EQ(out.I32(bones + 4 * j), 2 * j + 1);
        const size_t v = out.Label("kxvertex_skin");
        EXPECT_EQ(out.U32(v + 12), 256u | 128u << 10 | 128u << 20);
        EXPECT_EQ(out.U32(v + 16), 3u | 1u << 8 | 4u << 16);
        EXPECT_NE(out.text.find("\tMTXIDX4_I8( 3, 1, 4, 0 ),\n"), std::string::npos);
        EXPECT_NE(out.text.find("\tWEIGHT3_PACK( 0.500000F, 0.250000F, 0.250000F ),\n"), std::string::npos);
    }
    // Up to four matrices: weight j belongs to palette slot j; no indices.
    {
        options_.weightFormat = 0;
        Object obj("o");
        List& l = obj.AddList("skin", 0, 0x0);
        l.mesh.weightsPerVertex = 2;
        l.palette = {2, 4, 6};
        l.weights = {{6, 0.7f}, {2, 0.3f}};
        l.AddVertex({1, 2, 3});
        l.vertices[0].weightCount = 2;
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputVertexListsDX(chain, o, 1);
        kxcOutputVertexListsDX(chain, o, 2);
        const Output out = chain.Finish();
        EXPECT_EQ(out.U32(out.Label("kxvertexdesc_skin")), 0x7001u);
        const size_t v = out.Label("kxvertex_skin");
        EXPECT_EQ(out.F32(v + 12), 0.3f);
        EXPECT_EQ(out.F32(v + 16), 0.0f);
        EXPECT_EQ(out.F32(v + 20), 0.7f);
        EXPECT_EQ(out.I32(out.Label("kxvertexdesc_skin") + 8), 24);
    }
}

TEST_F(VertexListTest, OutOfRangeIndicesReadAsZeroInsteadOfBeyondTheArrays) {
    Object obj("o");
    List& l = obj.AddList("bad", 1, 0x1);
    l.AddVertex({1, 1, 1}, {0, 1, 0}, {0.5f, 0.5f});
    l.vertices[0].position = 99;
    l.vertices[0].normal = -5;
    l.vertices[0].uv[0] = 1 << 30;
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputVertexListsDX(chain, o, 2);
    const Output out = chain.Finish();
    const size_t v = out.Label("kxvertex_bad");
    for (size_t at = 0; at < 32; at += 4) EXPECT_EQ(out.U32(v + at), 0u) << at;
}

TEST_F(VertexListTest, EmptyListsWriteNoArrayAndTheHeadSkipsThem) {
    Object obj("o");
    obj.AddList("none", 1, 0x1).mesh.weightsPerVertex = 1;
    obj.AddList("some", 0, 0x0).AddVertex({1, 2, 3});
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputVertexListsDX(chain, o, 0);
    kxcOutputVertexListsDX(chain, o, 1);
    kxcOutputVertexListsDX(chain, o, 2);
    const Output out = chain.Finish();
    EXPECT_EQ(out.I32(out.chunks.at(0).data), 12);
    EXPECT_TRUE(out.PointsTo(out.chunks.at(0).data + 4, "kxvertex_some"));
    EXPECT_FALSE(out.Has("kxvertex_none"));
    EXPECT_FALSE(out.Has("kxbonematrixlist_none"));
    const size_t desc = out.Label("kxvertexdesc_none");
    EXPECT_TRUE(out.IsNull(desc + 16));
    EXPECT_TRUE(out.IsNull(desc + 24));
}

}  // namespace
