// PlayStation 2 separate-member packets: member blocks, 4.12 normals and
// texture coordinates, strip ends and padding.
#include "ps2_vertex_test_support.h"

using namespace ps2test;

namespace {

// Checks packets that store each member in a block of its own, in the small and the reduced
// layout. SetUp picks the reduced one, and tests that need the other set vertexType before they
// write. The tests follow a strip from its head through positions, normals, colours and
// coordinates to its end word, and cover the limits where a value overflows or a strip is refused.
class Ps2SeparateTest : public Ps2VertexTest {
protected:
    void SetUp() override {
        Ps2VertexTest::SetUp();
        options_.vertexType = kSeparateReduced;
    }
};

// Values are scaled by 4096: -1 is 0xF000, 0.5 is 0x0800, and 0.00012 is about 0.49, which becomes
// 0. Both 8.0 and -8.0 end up as 0x8000, but just the first has wrapped, so one overflow is
// reported.
TEST_F(Ps2SeparateTest, ReducedNormalsAndCoordinatesAre4_12) {
    Object obj("obj");
    List& l = AddList(obj, "v", 3, 1, kNormals);
    l.normals = {{-1.0f, 1.0f, 0.00012f}, {0, 0, 0}, {0.5f, -0.5f, 0}};
    l.uvs[0] = {8.0f, -8.0f};
    AddStrips(obj, l, {3});
    const Output out = Write(obj);
    const size_t b = out.Label("vertexbuffer_v");
    EXPECT_EQ(out.U32(b), 0x01000404u);
    EXPECT_EQ(out.U32(b + 4), 0x6C020200u);
    EXPECT_EQ(out.U32(b + 40), 0x01000103u);
    EXPECT_EQ(out.U32(b + 44), 0x78030202u);
    EXPECT_EQ(out.U32(b + 84), 0x79030203u);
    const uint16_t normals[9] = {0xF000, 0x1000, 0, 0, 0, 0, 0x0800, 0xF800, 0};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(out.U16(b + 88 + 2 * i), normals[i]) << i;
    // Nine halfwords leave the last word half full; the zero here completes it so that the next
    // block starts on a word.
    EXPECT_EQ(out.U16(b + 106), 0u);
    EXPECT_EQ(out.U32(b + 108), 0x75030204u);
    EXPECT_EQ(out.U16(b + 112), 0x8000u);
    EXPECT_EQ(out.U16(b + 114), 0x8000u);
    EXPECT_EQ(out.U32(b + 124), 0x17000000u);
    EXPECT_EQ(out.U32(b + 128), 0x01000404u);
    // The last word written is at byte 128, and three words of padding bring the buffer to 144
    // bytes, or 9 quadwords.
    EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescDmaQwc), 9u);
    EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescType), 9u);  // R_PNT
    // Normals of two vertices share three words, so the O line has no comma and the E line
    // finishes the shared word. The third vertex has no partner and closes with its own comma.
    EXPECT_TRUE(Has(out, "\t\tNRM3_S16O( 0xF000, 0x1000, 0x0000 ) \n"
                         "\t\tNRM3_S16E( 0x0000, 0x0000, 0x0000 ),\n"
                         "\t\tNRM3_S16O( 0x0800, 0xF800, 0x0000 ),\n"));
    EXPECT_TRUE(Has(out, "\tPRIMENDS, PAD, PAD, PAD,\n"));
    // 8.0 is one past the range; -8.0 is its end.
    EXPECT_EQ(Rec().warnings,
              std::vector<std::string>{"UV Overflow !(7.999755859375f > UV > -8.0f) at vertexbuffer_v (1times)"});
}

TEST_F(Ps2SeparateTest, StripsStartOnQuadwordsAndOnlyTheLastEndsTheBuffer) {
    for (int32_t type : {kSeparateSmall, kSeparateReduced}) {
        SCOPED_TRACE(type);
        options_.vertexType = type;
        Object obj("obj");
        List& l = AddList(obj, "v", 5, 2, kColors);
        AddStrips(obj, l, {5, 3, 4});
        const Output out = Write(obj);
        const size_t b = out.Label("vertexbuffer_v");
        const uint32_t dmaQwc = out.U32(out.Label("kxvertexdesc_v") + kDescDmaQwc);
        // Walks the buffer strip by strip. Each pass computes the strip's size from its length,
        // checks its end word, and moves on by the size rounded up to a quadword.
        size_t at = b;
        const int32_t lengths[3] = {5, 3, 4};
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t n = lengths[i];
            EXPECT_EQ(at % 16, 0u);
            // The target address alternates between 0x200 and 0, starting with 0x200.
            EXPECT_EQ(out.U32(at + 4), 0x6C020000u | (i % 2 ? 0u : 0x200u));
            EXPECT_EQ(out.U32(at + 8), uint32_t(n));
            // head, VERTICES, GIF tag, positions, colours, two UV sets per vertex
            const int32_t words = 2 + 2 + 3 * n + 1 + n + 1 + n * (type == kSeparateSmall ? 4 : 2) + (i == 2 ? 2 : 1);
            const size_t end = at + 40 + 4 * size_t(words - 2) - (i == 2 ? 8 : 4);
            EXPECT_EQ(out.U32(end), 0x17000000u);
            if (i == 2) {
                EXPECT_EQ(out.U32(end + 4), 0x01000404u);
            }
            at += 32 + 16 * size_t((words + 3) / 4);
        }
        EXPECT_EQ(dmaQwc, (at - b) / 16);
        EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescType), type == kSeparateSmall ? 6u + 0x100 : 10u + 0x100);
        EXPECT_EQ(Has(out, "PRIMENDS_R"), true);
        // The first and the last match are the same, so the full end occurs once. PRIMENDS_R does
        // not match because of the comma.
        EXPECT_EQ(out.text.find("PRIMENDS,"), out.text.rfind("PRIMENDS,"));
    }
}

// The last vertex has no coordinates, so the whole strip scales its colours by 255, vertex 0
// included although it has some. Alpha is scaled by 128 regardless: 1 gives 128 and 0.5 gives 64.
TEST_F(Ps2SeparateTest, ColoursScaleOncePerStripByItsLastVertex) {
    options_.vertexType = kSeparateSmall;
    Object obj("obj");
    List& l = AddList(obj, "v", 2, 1, kColors);
    l.diffuse = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}};
    l.vertices[1].uvCount = 0;
    AddStrips(obj, l, {2});
    const Output out = Write(obj);
    const size_t colours = out.Label("vertexbuffer_v") + 40 + 8 + 24 + 4;
    EXPECT_EQ(out.U32(colours), 0x80FFFFFFu);
    EXPECT_TRUE(Has(out, "\t\tCOL_P32( 255, 255, 255, 128 ),\n\t\tCOL_P32( 255, 255, 255, 64 ),\n"));
}

// An UNPACK count has 8 bits, so 255 vertices fit and 256 do not. The refusal takes the valid
// strip with it, and no pointer list is written that could name the absent buffer.
TEST_F(Ps2SeparateTest, StripsBeyondOneUnpackAreRefused) {
    Object obj("obj");
    List& l = AddList(obj, "v", 256, 1, kNormals);
    AddStrips(obj, l, {255, 256});
    const Output out = Write(obj);
    EXPECT_EQ(Rec().errors,
              (std::vector<ErrorMessage>{{100, "Not supported strip length. [vertexbuffer_v : UNPACK 256 > 255]"}}));
    EXPECT_FALSE(out.Has("vertexbuffer_v"));
    EXPECT_FALSE(out.Has("kxvtxlistptrlist_obj"));
}

TEST_F(Ps2SeparateTest, CSourceCompilesAgainstTheFormatHeader) {
    options_.floatValueComment = 1;
    for (int32_t type : {kSeparateSmall, kSeparateReduced}) {
        options_.vertexType = type;
        Object obj("obj");
        List& a = AddList(obj, "a", 5, 2, kNormals | kColors);
        // 9.0 is beyond the reduced range, so the overflow case has to give valid C as well.
        a.uvs[1] = {9.0f, 0.5f};
        AddStrips(obj, a, {5, 4});
        List& b = AddList(obj, "b", 3, 1, kNormals);
        AddStrips(obj, b, {3});
        const Output out = Write(obj);
        EXPECT_EQ(outtest::CompileC(out.text, "ps2_separate", "kxformat_ps2.h"), "") << out.text;
    }
}

}  // namespace
