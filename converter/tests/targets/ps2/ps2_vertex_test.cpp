// PlayStation 2 vertex lists: the uncompressed packet, its descriptor and
// pointer list, the layout choice and the driver's limits.
#include "ps2_vertex_test_support.h"
#include "ps2/kxc_out_ps2_vertex.h"

using namespace ps2test;

namespace {

// Checks the uncompressed packet, where each vertex is a run of whole quadwords, together with its
// descriptor, pointer list and log totals. Further tests vary members, weights and colours, then
// push lists past the limits at which the writer refuses them. The last group compares the
// quadword count that is computed in advance with the count written, and relies on that count to
// check the advice given for buffers that are too large. Tests build a list, add strips and write;
// the fixture's options persist across the cases of a loop, so each case sets what it depends on.
TEST_F(Ps2VertexTest, StripsAlternateBuffersAndFrameTheirVertices) {
    Object obj("obj");
    List& l = AddList(obj, "v", 4, 1, kNormals);
    AddStrips(obj, l, {4, 3, 3});
    const Output out = Write(obj);
    const size_t b = out.Label("vertexbuffer_v");
    EXPECT_EQ(b % 16, 0u);
    // The fourth word carries the UNPACK count in bits 16 to 23 and the address below it: 0x0E is
    // 4 vertices of 3 quadwords plus the two quadwords that follow, VERTICES and the GIF tag.
    const uint32_t head[12] = {0x01000404, 0, 0, 0x6C0E0200, 4, 0, 0, 832, 0x8004, 0x300E4000, 0x00000412, 0};
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(out.U32(b + 4 * i), head[i]) << i;
    // Vertex 1: position, normal, texture quadwords.
    const size_t v1 = b + 48 + 48;
    EXPECT_EQ(out.F32(v1), 1.0f);
    EXPECT_EQ(out.F32(v1 + 4), 2.0f);
    EXPECT_EQ(out.F32(v1 + 12), 1.0f);
    EXPECT_EQ(out.F32(v1 + 20), 1.0f);
    EXPECT_EQ(out.F32(v1 + 32), 0.125f);
    EXPECT_EQ(out.F32(v1 + 36), 0.875f);
    EXPECT_EQ(out.F32(v1 + 44), 1.0f);
    // Strip end, then the second strip at address 0 and the third at 0x200.
    const size_t end1 = b + 48 + 4 * 48;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(out.U32(end1 + 4 * i), i ? 0u : 0x17000000u);
    // A strip is three head quadwords, its vertices and one end quadword. That gives 3 + 12 + 1 =
    // 16 for the first and 3 + 9 + 1 = 13 for each of the others, 42 in all.
    const size_t strip2 = end1 + 16, strip3 = strip2 + 16 * (4 + 3 * 3);
    EXPECT_EQ(out.U32(strip2 + 12), 0x6C000000u | (3 * 3 + 2) << 16);
    EXPECT_EQ(out.U32(strip3 + 12), 0x6C000200u | (3 * 3 + 2) << 16);

    const size_t d = out.Label("kxvertexdesc_v");
    EXPECT_EQ(out.U32(d + kDescType), 1u);  // PNT
    EXPECT_EQ(out.U32(d + kDescDmaQwc), 16u + 13 + 13);
    EXPECT_TRUE(out.PointsTo(d + kDescPtr, "vertexbuffer_v"));
    EXPECT_EQ(out.U32(d + kDescBones), 0u);
    EXPECT_TRUE(out.IsNull(d + kDescBoneList));
    const size_t list = out.Label("kxvtxlistptrlist_obj");
    EXPECT_EQ(out.U32(list), 0u);
    EXPECT_TRUE(out.PointsTo(list + 4, "kxvertexdesc_v"));
    EXPECT_TRUE(Has(out, "\tPRIMSTARTN( 4, 0x0200, 3 ),\n\t\tVERTICES( 4 ),\n"
                         "\t\tGIFTAG( 0x00008004, 0x300E4000, 0x00000412, 0x00000000 ),\n")) << out.text;
    EXPECT_TRUE(Has(out, "\t\tNRM_U32( 0x00000000, 0x3f800000, 0x00000000 ),\n"));
    EXPECT_TRUE(Has(out, "\tPRIMSTARTN( 3, 0x0000, 3 ),\n"));
    EXPECT_TRUE(Has(out, "VTX_DMAQWC( sizeof( vertexbuffer_v )/16 ), /* 42 */ \n"));
    const std::string log = LogText();
    // The vertex total counts strip vertices, 4 + 3 + 3, and not the four vertices of the list.
    for (const char* line : {"VERTEXLIST\n", "\tnVertexBuffer   : 1\n", "\tnTotalVertex    : 10\n",
                             "\tnTotalPrimitive : 3\n", "\tnTotalDmaQwc    : 42\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Every member a list carries takes a quadword, so the UNPACK count, the
// data and the descriptor agree whatever the members.
TEST_F(Ps2VertexTest, QuadwordsPerVertexFollowTheMembersWritten) {
    struct Case {
        const char* name;
        uint32_t members;
        int32_t uvSets, weightMax, q;
    };
    // The last column is quadwords per vertex. One or two weights add none to the three of
    // position, normal and coordinates, and neither does a second set beside one weight. Three
    // weights add one, and four weights with two sets add two.
    const Case cases[] = {
        {"normal", kNormals, 1, 0, 3},         {"colour", kColors, 1, 0, 3},
        {"normal and colour", kNormals | kColors, 1, 0, 4},
        {"neither", 0, 1, 0, 2},                {"two weights", kNormals, 1, 2, 3},
        {"three weights", kNormals, 1, 3, 4},  {"four weights, two sets", kNormals, 2, 4, 5},
        {"two sets, one weight", kNormals, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object obj("obj");
        List& l = AddList(obj, "v", 5, c.uvSets, c.members);
        l.mesh.weightsPerVertex = c.weightMax;
        if (c.weightMax) {
            l.palette = {0};
            // The vertices name no weights at all, so the size can follow only from the weight
            // count of the mesh.
            for (KXC_POLYVERTEX& v : l.vertices) v.weightCount = 0;
        }
        AddStrips(obj, l, {5, 3});
        const Output out = Write(obj);
        const size_t b = out.Label("vertexbuffer_v"), d = out.Label("kxvertexdesc_v");
        // The count covers the vertices and the two quadwords ahead of them: 5 * 3 + 2 = 17 for
        // three quadwords a vertex.
        EXPECT_EQ(out.U32(b + 12) >> 16 & 0xFF, uint32_t(5 * c.q + 2));
        const uint32_t dmaQwc = out.U32(d + kDescDmaQwc);
        // Two strips of 5 and 3 vertices, each with four quadwords of head and end: 2 * 4 + (5 +
        // 3) * q, so 32 for q = 3.
        EXPECT_EQ(dmaQwc, uint32_t(8 + 8 * c.q));
        EXPECT_EQ(out.U32(b + 16 * (dmaQwc - 1)), 0x17000000u);
        // The end of the first strip, found from its own size. Together with the check above it
        // shows that both strips have the length their counts promise.
        EXPECT_EQ(out.U32(b + 16 * (4 + 5 * c.q) - 16), 0x17000000u);
        EXPECT_TRUE(Has(out, "PRIMSTARTN( 5, 0x0200, " + std::to_string(c.q) + " )"));
    }
}

// The scale is chosen vertex by vertex here, unlike in the separate layouts. Vertex 1 has no
// coordinates and uses 255, where 0.5 gives 127.5 and is cut to 127. Its alpha still scales by
// 128, so 0.5 gives 64.
TEST_F(Ps2VertexTest, ColoursScaleBy128WithTextureCoordinatesAnd255Without) {
    Object obj("obj");
    List& l = AddList(obj, "v", 3, 1, kColors);
    l.diffuse = {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 0.5f}, {1, 1, 1, 1}};
    l.vertices[1].uvCount = 0;
    AddStrips(obj, l, {3});
    const Output out = Write(obj);
    const size_t v0 = out.Label("vertexbuffer_v") + 48;
    const uint32_t expected[3][4] = {{128, 64, 0, 128}, {255, 127, 0, 64}, {128, 128, 128, 128}};
    // The colour is the second quadword of each 48-byte vertex, one word per channel.
    for (size_t v = 0; v < 3; ++v)
        for (size_t c = 0; c < 4; ++c) EXPECT_EQ(out.U32(v0 + 48 * v + 16 + 4 * c), expected[v][c]) << v << c;
    EXPECT_EQ(out.F32(v0 + 48 + 32), 0.0f);  // no coordinates: (0, 0)
    EXPECT_TRUE(Has(out, "\t\tCOL_U32( 255, 127, 0, 64 ),\n"));
}

// A weight names a node, and the packet stores that node's place in the palette times four. Node 5
// is at place 1 and gives 4; node 2 is at place 0 and gives 0.
TEST_F(Ps2VertexTest, WeightsNameMatrixSlotsAsVuOffsets) {
    Object obj("obj");
    List& l = AddList(obj, "v", 3, 1, kNormals);
    l.palette = {2, 5};
    l.weights = {{5, 1.0f}, {2, 1.0f}, {5, 1.0f}};
    for (int32_t i = 0; i < 3; ++i) l.vertices[size_t(i)].weightCount = 1, l.vertices[size_t(i)].weightStart = i;
    l.mesh.weightsPerVertex = 1;
    AddStrips(obj, l, {3});
    Output out = Write(obj);
    size_t v0 = out.Label("vertexbuffer_v") + 48;
    // With a single weight the fourth word of the position holds the matrix offset; with two
    // weights, further down, it holds the first weight as a float instead.
    EXPECT_EQ(out.U32(v0 + 12), 4u);
    EXPECT_EQ(out.U32(v0 + 48 + 12), 0u);
    EXPECT_TRUE(Has(out, "\t\tPOS3_U32( 0x00000000, 0x00000000, 0x00000000 ), MTXIDX( 1 ), \n"));
    const size_t d = out.Label("kxvertexdesc_v");
    EXPECT_EQ(out.U32(d + kDescType), 1u + 0x30);
    EXPECT_EQ(out.U32(d + kDescBones), 2u);
    EXPECT_TRUE(out.PointsTo(d + kDescBoneList, "kxbonematrixlist_v"));
    // The bone list keeps the node numbers in palette order, so its second entry is 5.
    EXPECT_EQ(out.U32(out.Label("kxbonematrixlist_v") + 4), 5u);

    // Two weights: the first weight with the position, both slots with the UVs.
    l.weights = {{5, 0.25f}, {2, 0.75f}};
    l.vertices[0].weightCount = 2;
    l.vertices[0].weightStart = 0;
    l.mesh.weightsPerVertex = 2;
    out = Write(obj);
    // The buffer was written anew, so its address has to be looked up again in the new output.
    v0 = out.Label("vertexbuffer_v") + 48;
    EXPECT_EQ(out.F32(v0 + 12), 0.25f);
    EXPECT_EQ(out.U32(v0 + 40), 4u);
    EXPECT_EQ(out.U32(v0 + 44), 0u);
    EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescType), 1u + 0x10);

    // Bone lists stay on the VU only.
    options_.envlVtxType = 2;
    out = Write(obj);
    EXPECT_TRUE(out.IsNull(out.Label("kxvertexdesc_v") + kDescBoneList));
}

// 20 is the longest strip that passes without a warning. In the second round both strips are too
// long, yet one warning is expected, so the check counts buffers and not strips.
TEST_F(Ps2VertexTest, LongMultiUvStripsWithFourMatricesWarnOncePerBuffer) {
    for (int32_t length : {20, 21}) {
        Rec().warnings.clear();
        Object obj("obj");
        List& l = AddList(obj, "v", length, 2, kNormals);
        l.palette = {0};
        l.mesh.weightsPerVertex = 3;
        AddStrips(obj, l, {length, length});
        Write(obj);
        if (length == 20) EXPECT_TRUE(Rec().warnings.empty());
        else
            EXPECT_EQ(Rec().warnings,
                      std::vector<std::string>{"Not supported (MultiUV) & (weight number : 3,4) & (Strip length : "
                                               "21over.) at vertexbuffer_v"});
    }
}

// Each case lies just past its limit. 85 vertices give 85 * 3 + 2 = 257, where 84 would give 254.
// A strip of three takes 13 quadwords, so 5042 strips make 65546, while 5041 would make 65533 and
// fit. The matrix limit is found after the descriptor is out, the others before it; in no case is
// the pointer list written.
TEST_F(Ps2VertexTest, ListsBeyondTheVuLimitsFailWith100) {
    struct Case {
        const char* name;
        int32_t weightMax, paletteSize, strip, strips;
        std::string error;
        bool descriptor;  // written before the failure
    };
    const Case cases[] = {
        {"five weights", 5, 1, 3, 1, "Not supported weight number. [WeightMax : 5]", false},
        {"29 matrices", 1, 29, 3, 1, "Not supported bone matrix number. [bone matrix number > 28]", true},
        {"UNPACK count beyond 8 bits", 0, 0, 85, 1, "Not supported strip length. [vertexbuffer_v : UNPACK 257 > 255]",
         false},
        {"buffer beyond 16 bits", 0, 0, 3, 5042, "Not supported vertex buffer size. [DmaQwc 65546 > 65535]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors are collected across the loop and compared as a whole, so the ones of the
        // previous case have to go.
        Rec().errors.clear();
        Object obj("obj");
        List& l = AddList(obj, "v", c.strip, 1, kNormals);
        l.mesh.weightsPerVertex = c.weightMax;
        for (int32_t i = 0; i < c.paletteSize; ++i) l.palette.push_back(i);
        AddStrips(obj, l, std::vector<int32_t>(size_t(c.strips), c.strip));
        Rec().warnings.clear();
        const Output out = Write(obj);
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{100, c.error}}));
        // Only the buffer too large for 16 bits says what would hold it.
        const bool advice = c.error.find("DmaQwc") != std::string::npos;
        ASSERT_EQ(Rec().warnings.size(), advice ? 1u : 0u);
        if (advice) {
            // A search that may match only at position 0 tests how the text begins. The full
            // wording is checked in the test of the advice below.
            EXPECT_EQ(Rec().warnings[0].rfind("vertexbuffer_v: 65546 quadwords in the uncompressed layout.", 0), 0u);
        }
        EXPECT_EQ(out.Has("kxvertexdesc_v"), c.descriptor);
        EXPECT_FALSE(out.Has("kxvtxlistptrlist_obj"));
    }
}

// The count the refusal's advice is built on is the count each layout's
// writer gives, whatever the members, sets, weights and strip lengths.
TEST_F(Ps2VertexTest, CountedQuadwordsAreWhatEachLayoutWrites) {
    struct Case {
        const char* name;
        int32_t objectFormat, vertexType, posFormat;
        uint32_t members;
        int32_t uvSets, weightMax;
    };
    const Case cases[] = {
        {"uncompressed, normals", 0, kUncompress, 0, kNormals, 1, 0},
        {"uncompressed, colours, two sets, three weights", 0, kUncompress, 0, kColors, 2, 3},
        {"separate small, normals and colours", 0, kSeparateSmall, 0, kNormals | kColors, 1, 0},
        {"separate small, two sets", 0, kSeparateSmall, 0, kColors, 2, 0},
        {"separate reduced, normals", 0, kSeparateReduced, 0, kNormals, 1, 0},
        {"separate reduced, two sets and colours", 0, kSeparateReduced, 0, kColors | kNormals, 2, 0},
        {"QMPLUS, float positions, one weight", 1, kUncompress, 0, kNormals, 1, 1},
        {"QMPLUS, fixed positions, two weights", 1, kUncompress, 9, kNormals | kColors, 2, 2},
        {"QMPLUS, no sets, four weights", 1, kUncompress, 1, kColors, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.objectFormat = c.objectFormat;
        options_.vertexType = c.vertexType;
        Object obj("obj");
        obj.object.posFormat = c.posFormat;
        List& l = AddList(obj, "v", 7, c.uvSets, c.members);
        l.mesh.weightsPerVertex = c.weightMax;
        if (c.weightMax) {
            l.palette = {0, 1};
            // Each vertex names one weight even where the mesh allows up to four, so the count has
            // to come from the mesh.
            for (int32_t i = 0; i < 7; ++i) {
                l.weights.push_back({i % 2, 1.0f});
                l.vertices[size_t(i)].weightCount = 1, l.vertices[size_t(i)].weightStart = i;
            }
        }
        // The mixed lengths leave differing remainders when blocks are padded to words and strips
        // to quadwords, so a rounding slip in the count shows up.
        KXC_TRIGROUP& g = AddStrips(obj, l, {3, 4, 7, 5, 6});
        const Output out = Write(obj);
        const int64_t written = out.U32(out.Label("kxvertexdesc_v") + kDescDmaQwc);
        const ps2vtx::Layout layout = ps2vtx::LayoutOf(&l.mesh, &options_);
        EXPECT_EQ(ps2vtx::BufferQuadwords(layout, &l.mesh, g.strips, kxcPs2PositionBits(c.posFormat)), written);
    }
}

// Beside the refusal of a buffer over 16 bits: the layouts that hold the
// meshset, and how large a meshset the chosen layout holds (the driver's
// warning, above, is this text).
TEST_F(Ps2VertexTest, TooLargeBufferNamesTheLayoutsAndTheMeshsetSizeThatFit) {
    struct Case {
        const char* name;
        int32_t objectFormat, vertexType, posFormat, weightMax, strips;
        std::string warning;
    };
    const Case cases[] = {
        {"plain lists: every layout but the chosen", 0, kUncompress, 0, 0, 5042,
         "vertexbuffer_v: 65546 quadwords in the uncompressed layout. Layouts that hold it: vertexType SEPARATE_SMALL "
         "(50420 quadwords), vertexType SEPARATE_REDUCED (40337 quadwords), vertexType SEPARATE_REDUCED_MORPH (40337 "
         "quadwords), objectFormat QMPLUS (32774 quadwords). The uncompressed layout holds a meshset of up to about "
         "15123 strip vertices in strips like these (this one has 15126 in 5042 strips)."},
        // The separate layouts take no weights.
        {"weighted lists: QMPLUS only", 0, kSeparateSmall, 0, 2, 5100,
         "vertexbuffer_v: 66300 quadwords in the uncompressed layout. Layouts that hold it: objectFormat QMPLUS "
         "(44626 quadwords). The uncompressed layout holds a meshset of up to about 15123 strip vertices in strips "
         "like these (this one has 15300 in 5100 strips)."},
        {"QMPLUS with float positions: 16-bit ones hold it", 1, kUncompress, 0, 0, 10100,
         "vertexbuffer_v: 65651 quadwords in the QMPLUS layout. Layouts that hold it: vtxPosFormat FIXED16_AUTO "
         "(55551 quadwords). The QMPLUS layout holds a meshset of up to about 30246 strip vertices in strips like "
         "these (this one has 30300 in 10100 strips)."},
        {"nothing holds it", 1, kUncompress, 9, 0, 12000,
         "vertexbuffer_v: 66001 quadwords in the QMPLUS layout. Layouts that hold it: none. The QMPLUS layout holds a "
         "meshset of up to about 35745 strip vertices in strips like these (this one has 36000 in 12000 strips)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.objectFormat = c.objectFormat;
        options_.vertexType = c.vertexType;
        Object obj("obj");
        obj.object.posFormat = c.posFormat;
        List& l = AddList(obj, "v", 3, 1, kNormals);
        l.mesh.weightsPerVertex = c.weightMax;
        if (c.weightMax) {
            l.palette = {0, 1};
            for (int32_t i = 0; i < 3; ++i) {
                l.weights.push_back({i % 2, 1.0f});
                l.vertices[size_t(i)].weightCount = 1, l.vertices[size_t(i)].weightStart = i;
            }
        }
        const KXC_TRIGROUP& g = AddStrips(obj, l, std::vector<int32_t>(size_t(c.strips), 3));
        // Counted, not written: the writers' counts are checked above.
        const ps2vtx::Layout layout = ps2vtx::LayoutOf(&l.mesh, &options_);
        const int64_t quadwords = ps2vtx::BufferQuadwords(layout, &l.mesh, g.strips, kxcPs2PositionBits(c.posFormat));
        const KXCMeshsetPSP m{&g, &l.mesh, "v", "v", true};
        EXPECT_EQ(ps2vtx::FittingLayoutsText(obj.Bind(), m, &options_, quadwords), c.warning);
    }
}

// Morph targets need whole vertices in VU memory; the reduced layout made
// for them keeps its own.
TEST_F(Ps2VertexTest, MorphTargetsAndWeightsSelectTheUncompressedLayout) {
    struct Case {
        const char* name;
        int32_t vertexType, morph, weightMax;
        uint32_t type;
    };
    const Case cases[] = {
        {"morph targets over separate small", kSeparateSmall, 1, 0, 1},
        {"weights over separate reduced", kSeparateReduced, 0, 1, 1 + 0x30},
        {"reduced morph keeps its layout", kSeparateReducedMorph, 1, 0, 9},
        {"separate small", kSeparateSmall, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.vertexType = c.vertexType;
        // Set in every round, because a 1 left over from an earlier case would change the layout
        // of the next.
        options_.outputMorphTargetList = c.morph;
        Object obj("obj");
        List& l = AddList(obj, "v", 3, 1, kNormals);
        l.mesh.weightsPerVertex = c.weightMax;
        if (c.weightMax) l.palette = {0};
        AddStrips(obj, l, {3});
        const Output out = Write(obj);
        EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescType), c.type);
        // Of the types listed, 1 and 0x31 are uncompressed. The second is past 4 just because of
        // its weight bits, so it needs the other half of the test.
        const bool uncompressed = c.type < 4 || c.type >= 0x10;
        EXPECT_EQ(Has(out, "PRIMSTARTN("), uncompressed);
    }
}

// One list has every member, two sets and four weights, the other has colours and no weights, so
// both shapes of vertex pass through the compiler in one source.
TEST_F(Ps2VertexTest, CSourceCompilesAgainstTheFormatHeader) {
    options_.floatValueComment = 1;
    Object obj("obj");
    List& a = AddList(obj, "a", 4, 2, kNormals | kColors);
    a.palette = {0, 1};
    a.weights = {{0, 0.5f}, {1, 0.25f}, {0, 0.125f}, {1, 0.125f}};
    a.vertices[0].weightCount = 4;
    a.mesh.weightsPerVertex = 4;
    AddStrips(obj, a, {4, 3});
    List& b = AddList(obj, "b", 3, 1, kColors);
    AddStrips(obj, b, {3});
    const Output out = Write(obj);
    // The comment belongs to vertex 0: its position at the origin, with the first of its four
    // weights, 0.5, in the fourth place.
    EXPECT_TRUE(Has(out, "/* 0.000000, 0.000000, 0.000000, 0.500000 */"));
    EXPECT_EQ(outtest::CompileC(out.text, "ps2_vertex", "kxformat_ps2.h"), "") << out.text;
}

}  // namespace
