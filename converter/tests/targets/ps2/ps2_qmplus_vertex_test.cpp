// QMPLUS PlayStation 2 packets: fixed-point positions, member blocks, the
// skinning blocks and the padding at the buffer's end.
#include "ps2_vertex_test_support.h"

using namespace ps2test;

namespace {

// Checks QMPLUS vertex packets word by word: a header, then one block per member, then the
// weights, with padding only behind the last word of the buffer. SetUp switches the shared vertex
// fixture to the QMPLUS object format, and Skinned supplies the weighted strip that several tests
// reuse with different weight counts. Block offsets are built up from the sizes of the blocks
// before them, so a change to one block's size moves every later check.
class Ps2QmplusVertexTest : public Ps2VertexTest {
protected:
    void SetUp() override {
        Ps2VertexTest::SetUp();
        options_.objectFormat = KXC_PS2_OBJECT_FORMAT_QMPLUS;
    }
    // A 5-vertex strip of no members but positions, with one weight per vertex
    // naming nodes 3, 7, 3, 7, 3 (slots 0 and 1).
    static List& Skinned(Object& obj, int32_t weightMax) {
        // No normals, colours or texture sets are asked for, so the weight block follows the
        // positions directly.
        List& l = AddList(obj, "v", 5, 0, 0);
        l.palette = {3, 7};
        for (int32_t i = 0; i < 5; ++i) {
            l.weights.push_back({i % 2 ? 7 : 3, 0.5f});
            l.weights.push_back({i % 2 ? 3 : 7, 0.25f});
            l.weights.push_back({3, 0.25f});
            // Three weights are stored per vertex, hence the stride of 3. With a weightMax of 1
            // just the first of them counts, which is node 3 for even vertices and node 7 for odd
            // ones.
            l.vertices[size_t(i)].weightStart = 3 * i;
            l.vertices[size_t(i)].weightCount = weightMax;
        }
        l.mesh.weightsPerVertex = weightMax;
        AddStrips(obj, l, {5});
        return l;
    }
};

// With 4 fractional bits 1.03125 becomes 16.5, which rounds away from zero to 17 (0x0011), and its
// negative to -17 (0xFFEF). Five positions of three halfwords take 30 bytes and are filled up to
// 32, so the next block starts at byte 28 + 32 = 60.
TEST_F(Ps2QmplusVertexTest, FixedPointPositionsAndOneSlotBytePerVertex) {
    Object obj("obj");
    obj.object.posFormat = 5;  // FIXED16_4
    List& l = Skinned(obj, 1);
    l.positions[0] = {1.03125f, -1.03125f, 0};
    const Output out = Write(obj);
    const size_t b = out.Label("vertexbuffer_v");
    const uint32_t head[7] = {0x01000104, 0x6C018000, 5, 4, 24, 0, 0x69058004};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(out.U32(b + 4 * i), head[i]) << i;
    EXPECT_EQ(out.U16(b + 28), 0x0011u);
    EXPECT_EQ(out.U16(b + 30), 0xFFEFu);
    EXPECT_EQ(out.U32(b + 60), 0x01000404u);
    EXPECT_EQ(out.U32(b + 64), 0x62058018u);
    // A slot counts four in a VU offset, so slot 1 is stored as 4. The first vertex is the lowest
    // byte.
    EXPECT_EQ(out.U32(b + 68), 0x04000400u);  // slots 0, 1, 0, 1 as VU offsets
    EXPECT_EQ(out.U32(b + 72), 0u);           // slot 0 and three pad bytes
    const uint32_t tail[3] = {0x01000104, 0x17000000, 0x01000404};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(out.U32(b + 76 + 4 * i), tail[i]) << i;
    // The tail ends at byte 88, and two words of padding bring the buffer to 96 bytes, or 6
    // quadwords.
    EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescDmaQwc), 6u);
    EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescType), 0x60000u + 0x30 + (5u << 25));
    EXPECT_TRUE(Has(out, "\t\t\tI_P32( MTXIDX(  0 ), MTXIDX(  1 ), MTXIDX(  0 ), MTXIDX(  1 ) ),\n"
                         "\t\t\tI_P32( MTXIDX(  0 ), PAD8, PAD8, PAD8 ),\n"));
    EXPECT_TRUE(Has(out, "\t\tPOS3_S16O( 0x0011, 0xFFEF, 0x0000 ) \n"));
    // Padding only at the end, behind VBENDP.
    EXPECT_TRUE(Has(out, "\tVBENDP, PAD, PAD,\n};"));
    // PAD8 in the slot rows does not match the search text, so the first match is real padding.
    // The 8 is the length of "VBENDP" with its comma and space.
    EXPECT_EQ(out.text.find("PAD,"), out.text.rfind("VBENDP") + 8);
}

TEST_F(Ps2QmplusVertexTest, WeightPairsAsS24U8) {
    struct Case {
        int32_t weightMax;
        uint32_t header, words;  // words per vertex
        const char* type;
    };
    const Case cases[] = {{2, 0x64058018, 2, "KXD_VTXTYPE_PS2P_2I2W"}, {3, 0x6C058018, 4, "KXD_VTXTYPE_PS2P_4I4W"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weightMax);
        Object obj("obj");
        Skinned(obj, c.weightMax);
        const Output out = Write(obj);
        const size_t b = out.Label("vertexbuffer_v");
        // Six header words, the word that opens the position block, and five positions of 12
        // bytes.
        const size_t block = b + 24 + 4 + 60;  // behind the float positions
        EXPECT_EQ(out.U32(block), 0x01000404u);
        EXPECT_EQ(out.U32(block + 4), c.header);
        const size_t v1 = block + 8 + 4 * c.words;
        // The weight fills the upper 24 bits and 1.0 is 0x080000 there. So 0.5 is 0x040000, and
        // above the offset 4 of slot 1 it reads 0x04000004.
        EXPECT_EQ(out.U32(v1), 0x04000000u | 4);  // 0.5 of slot 1
        EXPECT_EQ(out.U32(v1 + 4), 0x02000000u);  // 0.25 of slot 0
        if (c.words == 4) {
            EXPECT_EQ(out.U32(v1 + 8), 0x02000000u);
            EXPECT_EQ(out.U32(v1 + 12), 0u);  // the fourth pair of three weights
        }
        // Vertex 1 is the second of five, so four strides on from it lies the first word behind
        // the block.
        EXPECT_EQ(out.U32(v1 + 4 * c.words * 4), 0x01000104u);
        EXPECT_TRUE(Has(out, "\t\t\tWI_S24U8( 0x040000,  1 ), WI_S24U8( 0x020000,  0 ),\n"));
        EXPECT_TRUE(Has(out, c.type));
    }
}

TEST_F(Ps2QmplusVertexTest, MembersAreSixteenBitAndColoursScaleBy128) {
    Object obj("obj");
    List& l = AddList(obj, "v", 3, 2, kNormals | kColors);
    l.normals[0] = {-1.0f, 1.0f, 0.5f};
    l.diffuse[0] = {1, 0.5f, 0, 1};
    l.uvs[1] = {8.0f, 0};  // both sets of vertex 1
    l.vertices[2].uvCount = 1;
    AddStrips(obj, l, {3});
    const Output out = Write(obj);
    const size_t b = out.Label("vertexbuffer_v");
    const size_t normals = b + 24 + 4 + 36 + 4;
    EXPECT_EQ(out.U32(normals - 4), 0x69038005u);
    EXPECT_EQ(out.U16(normals), 0xF000u);
    EXPECT_EQ(out.U16(normals + 2), 0x1000u);
    EXPECT_EQ(out.U16(normals + 4), 0x0800u);
    const size_t colours = normals + 20 + 4;
    EXPECT_EQ(out.U32(colours - 4), 0x6E03C007u);
    EXPECT_EQ(out.U32(colours), 0x80004080u);
    const size_t uvs = colours + 12 + 4;
    EXPECT_EQ(out.U32(uvs - 4), 0x6D038006u);
    EXPECT_EQ(out.U16(uvs + 8), 0x8000u);   // vertex 1, first set: 8.0 wraps
    EXPECT_EQ(out.U32(uvs + 20), 0u);      // vertex 2 has no second set
    EXPECT_EQ(Rec().warnings,
              std::vector<std::string>{"UV Overflow !(7.999755859375f > UV > -8.0f) at vertexbuffer_v (2times)"});
    EXPECT_EQ(out.U32(out.Label("kxvertexdesc_v") + kDescType), 0x1AE0000u + 0x100);
}

// The weight block's VU address 4n + 4 has 10 bits.
TEST_F(Ps2QmplusVertexTest, StripsBeyondTheVuAddressesAreRefused) {
    Object obj("obj");
    List& l = AddList(obj, "v", 255, 1, kNormals);
    AddStrips(obj, l, {254, 255});
    const Output out = Write(obj);
    EXPECT_EQ(Rec().errors,
              (std::vector<ErrorMessage>{{100, "Not supported strip length. [vertexbuffer_v : 255 vertices > 254]"}}));
    EXPECT_FALSE(out.Has("vertexbuffer_v"));
}

TEST_F(Ps2QmplusVertexTest, CSourceCompilesAgainstTheFormatHeader) {
    options_.floatValueComment = 1;
    for (int32_t weightMax : {1, 2, 3, 4}) {
        Object obj("obj");
        // Odd weight counts run with fixed-point positions and even ones with format 0. The second
        // list adds an overflowing coordinate, so the text written in that case has to compile
        // too.
        obj.object.posFormat = weightMax % 2 ? 9 : 0;
        Skinned(obj, weightMax);
        List& b = AddList(obj, "b", 4, 2, kNormals | kColors);
        b.uvs[1] = {9.0f, 0};
        AddStrips(obj, b, {4, 3});
        const Output out = Write(obj);
        EXPECT_EQ(outtest::CompileC(out.text, "ps2_qmplus_vertex", "kxformat_ps2.h"), "") << out.text;
    }
}

}  // namespace
