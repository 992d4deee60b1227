// PSP vertex buffers: element layout and padding, the quantisation of every
// element, vertex order of the strip and index writers, strip length lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "targets/psp/out_psp_fixture.h"

using namespace psptest;

namespace {

// Each test chooses element formats in options_, fills a list with a few vertices, writes it with
// WriteVertexLists and compares the bytes at kxvtxbuff_L with values worked out by hand. Position
// and three-axis scales and the UV range are read from the object instead, so tests that depend on
// them set those fields directly before the write. The descriptor and the C text are checked where
// layout, counts or comments matter.
class PspVertexTest : public PspTest {};

TEST_F(PspVertexTest, ElementsArePaddedToTheNextComponent) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t uvSets, palette, weightFormat, uvFormat, colFormat, nrmFormat, posFormat;
        // Entries run in the order weights, UVs, colour, normal, position, whole vertex, and each
        // includes the padding that follows the element. Three one-byte weights before 16-bit UVs
        // therefore count 4. The last element is padded too: 6 bytes of SINT16 position after a
        // float normal become 8, so that the normal of the next vertex falls on a multiple of 4
        // again. Without a 4-byte component the total may stay at 14.
        int32_t bytes[6];
        int pad8, pad16;
    };
    const Case cases[] = {
        {"float positions alone", 0x0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 12, 12}, 0, 0},
        {"SINT16 positions after a float normal", 0x1, 0, 0, 0, 0, 0, 0, 1, {0, 0, 0, 12, 8, 20}, 0, 1},
        {"UINT8_7 UVs before a float normal", 0x1, 1, 0, 0, 1, 0, 0, 0, {0, 4, 0, 12, 12, 28}, 0, 1},
        {"UINT8_7 weights of 3 before UINT16_15 UVs", 0x0, 1, 3, 1, 3, 0, 0, 1, {4, 4, 0, 0, 6, 14}, 1, 0},
        {"UINT16_15 weights of 3 before float UVs", 0x0, 1, 3, 2, 0, 0, 0, 0, {8, 8, 0, 0, 12, 28}, 0, 1},
        {"RGBA8888 between 8-bit UVs and 8-bit normals", 0x9, 1, 0, 0, 1, 3, 1, 2, {0, 4, 4, 4, 8, 20}, 1, 2},
        {"RGBA5551 needs 2 bytes only", 0x8, 0, 0, 0, 0, 1, 0, 1, {0, 0, 2, 0, 6, 8}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.weightFormat = c.weightFormat;
        options_.vtxUvFormat = c.uvFormat;
        options_.vtxColFormat = c.colFormat;
        options_.vtxNrmFormat = c.nrmFormat;
        options_.vtxPosFormat = c.posFormat;
        OneList one(c.uvSets, c.attributes);
        one.list->AddVertex({0.25f, 0.5f, 0.75f}, {0, 1, 0}, {0.5f, 0.5f});
        // The palette size sets the number of weight slots, not the weights a vertex carries: with
        // a palette of 3 and a single weight the stride must still hold three slots.
        if (c.palette > 0) {
            one.list->mesh.weightsPerVertex = 1;
            for (int32_t k = 0; k < c.palette; ++k) one.list->palette.push_back(k);
            one.list->weights = {{0, 1.0f}};
            one.list->vertices[0].weightCount = 1;
        }
        const Output out = WriteVertexLists(one.Bind());
        const size_t desc = out.Label("kxvertexdesc_L");
        for (int k = 0; k < 6; ++k) EXPECT_EQ(out.bin[desc + kDescStride + k], c.bytes[k]) << "stride entry " << k;
        // The buffer holds exactly one vertex of that stride (the next label is on 4 bytes).
        EXPECT_EQ(out.Label("kxvtxnumlist_L") - out.Label("kxvtxbuff_L"), size_t((c.bytes[5] + 3) & ~3));
        // With one vertex in the buffer, the number of pad macros equals the number of gaps. In
        // the RGBA8888 row, the UVs leave 2 bytes, the normal 1 and the position 2, which gives
        // one PAD_8 and two PAD_16.
        EXPECT_EQ(CountOf(out.text, "PAD_8,"), c.pad8);
        EXPECT_EQ(CountOf(out.text, "PAD_16,"), c.pad16);
        EXPECT_EQ(CountOf(out.text, "PAD_24,"), 0);
    }
}

// One vertex with the given formats; returns the file and the buffer offset.
struct OneVertex {
    OneList one;
    KXC_OBJECT* object = nullptr;
    explicit OneVertex(int32_t uvSets = 0, uint32_t attributes = 0) : one(uvSets, attributes) {}
    // The object is bound only here, so vertices, palette and object fields have to be filled in
    // before the call.
    Output Write(size_t* buffer) {
        object = one.Bind();
        Output out = WriteVertexLists(object);
        *buffer = out.Label("kxvtxbuff_L");
        return out;
    }
};

TEST_F(PspVertexTest, TextureCoordinatesOutsideTheRangeAreWrappedAndReported) {
    Messages messages;
    options_.vtxUvFormat = 3;  // UINT16_15
    OneVertex v(1);
    // The warning takes its name from the node that the mesh refers to, so the mesh needs a valid
    // node index.
    v.one.obj.AddNode("bone", 0);
    v.one.list->mesh.nodeIndex = 0;
    // UINT16_15 multiplies by 32,768 and keeps the low 16 bits. The upper end of the range is
    // exclusive: 2.0 already wraps to 0, while 1.5 in the next vertex still fits as 0xC000.
    v.one.list->AddVertex({0, 0, 0}, {0, 0, 1}, {2.0f, -0.25f});
    v.one.list->AddVertex({0, 0, 0}, {0, 0, 1}, {1.5f, 0.25f});
    size_t at;
    const Output out = v.Write(&at);
    EXPECT_EQ(out.U16(at), 0x0000);      // 65,536 masked
    EXPECT_EQ(out.U16(at + 2), 0xE000);  // -8,192
    // Two 16-bit UVs and three float coordinates make a stride of 16, so this is the second
    // vertex.
    EXPECT_EQ(out.U16(at + 16), 0xC000);
    EXPECT_EQ(out.U16(at + 18), 0x2000);
    // Both coordinates of the first vertex are out of range, yet the list is reported once.
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(messages.warnings[0], "Bad UV data.(0.0f - 2.0f) node name bone. total:2");
}

TEST_F(PspVertexTest, ScaledTextureCoordinatesUseTheObjectOffsetAndScale) {
    Messages messages;
    options_.vtxUvFormat = 2;  // UINT8_SCALED
    OneVertex v(1);
    // The range covered is offset to offset plus scale times the format's own range, so -1.0 is
    // valid here and raises no warning. Reading back confirms it: 32 / 128 × 4 - 2 = -1, and 192 /
    // 128 × 2 + 0 = 3.
    v.one.obj.object.uvOffset = {-2, 0};
    v.one.obj.object.uvScale = {4, 2};
    v.one.list->AddVertex({0, 0, 0}, {0, 0, 1}, {-1.0f, 3.0f});
    size_t at;
    const Output out = v.Write(&at);
    EXPECT_EQ(out.bin[at], 32);       // (1 × 128 + 0.5) / 4
    EXPECT_EQ(out.bin[at + 1], 192);  // (3 × 128 + 0.5) / 2
    EXPECT_TRUE(messages.warnings.empty());
}

TEST_F(PspVertexTest, ColoursPackPerFormat) {
    struct Case {
        const char* what;
        // The packed formats round while RGBA8888 truncates: 0.5 becomes 32 of 63 in RGB565 and 8
        // of 15 in RGBA4444, but 127 of 255 in RGBA8888. The alpha bit of RGBA5551 is an exception
        // and is clear at 0.99.
        int32_t format;
        KXC_COLOR color;
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        {"RGBA5551 full", 1, {1, 1, 1, 1}, {0xFF, 0xFF}, "COL_5551( 31, 31, 31, 1 ),"},
        {"RGBA5551 alpha 0.99 is clear", 1, {1, 1, 1, 0.99f}, {0xFF, 0x7F}, "COL_5551( 31, 31, 31, 0 ),"},
        {"RGBA8888 does not round", 3, {0.5f, 0.5f, 1, 0}, {127, 127, 255, 0}, "COL_8888( 127, 127, 255, 0 ),"},
        {"RGB565 limits to the maximum", 0, {1, 0.5f, 2, 1}, {0x1F, 0xFC}, "COL_5650( 31, 32, 31, 0 ),"},
        {"RGBA4444", 2, {1, 0, 1, 0.5f}, {0x0F, 0x8F}, "COL_4444( 15, 0, 15, 8 ),"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.vtxColFormat = c.format;
        OneVertex v(0, 0x8);
        v.one.list->AddVertex({0, 0, 0});
        v.one.list->diffuse[0] = c.color;
        size_t at;
        const Output out = v.Write(&at);
        // Without weights or UVs the colour stands at the start of the vertex. Red occupies the
        // lowest bits and the low byte comes first: 31, 32, 31 in RGB565 is 0xFC1F, stored as 1F
        // FC.
        for (size_t k = 0; k < c.bytes.size(); ++k) EXPECT_EQ(out.bin[at + k], c.bytes[k]) << k;
        EXPECT_NE(out.text.find(c.text), std::string::npos) << out.text;
    }
}

TEST_F(PspVertexTest, PositionsQuantiseWithTheirScale) {
    struct Case {
        const char* what;
        int32_t format;
        // Coordinates are multiplied by 32,767, moved half a unit away from zero, divided by the
        // scale and truncated. For 0.5 and -0.5 unscaled that gives 16,384 and -16,384 (0xC000).
        // On three axes, 1 at scale 2 gives 32,767.5 / 2, cut to 16,383. Beyond the range only the
        // low 16 bits remain: -65,534 becomes 0x0002.
        float posScale;
        int32_t threeAxis;
        KXC_FLOAT3 scale3, p;
        uint16_t x, y, z;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"scaled by posScale", 2, 4, 0, {1, 1, 1}, {3.2f, -3.2f, 0}, 26213, uint16_t(-26213), 0},
        {"SINT16_15 ignores posScale", 1, 4, 0, {1, 1, 1}, {0.5f, -0.5f, 0}, 16384, 0xC000, 0},
        {"three-axis scales per axis", 2, 9, 1, {1, 2, 4}, {0.5f, 1, 2}, 16384, 16383, 16383},
        {"outside the range: masked", 1, 1, 0, {1, 1, 1}, {2.0f, -2.0f, 1.0f}, 0xFFFE, 0x0002, 0x7FFF},
        {"no integer holds it: zero", 1, 1, 0, {1, 1, 1}, {1e30f, -1e30f, nan}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.vtxPosFormat = c.format;
        OneVertex v;
        KXC_OBJECT& o = v.one.obj.object;
        // The format is set on the object as well as in the options. posScale is filled in every
        // row, also where it must have no effect, such as the 9 beside three-axis scales.
        o.posFormat = c.format;
        o.posScale = c.posScale;
        o.posScale3 = c.scale3;
        o.use3AxisScale = c.threeAxis;
        v.one.list->AddVertex(c.p);
        size_t at;
        const Output out = v.Write(&at);
        EXPECT_EQ(out.U16(at), c.x);
        EXPECT_EQ(out.U16(at + 2), c.y);
        EXPECT_EQ(out.U16(at + 4), c.z);
    }
}

TEST_F(PspVertexTest, NormalsQuantiseAndStretchUnderThreeAxisScales) {
    struct Case {
        const char* what;
        // Under three-axis scales, the normal is divided by the scale and stretched until its
        // largest component is full. With scales 1, 2, 1 the normal (1, 1, 0) becomes (1, 0.5, 0),
        // and (0, 1, 0) drops to 0.5 before it returns to 127. A zero normal has no largest
        // component to stretch by.
        int32_t format, threeAxis;
        KXC_FLOAT3 n;
        int32_t x, y, z;  // as signed values of the format
    };
    const Case cases[] = {
        {"SINT16_15", 2, 0, {1, -1, 0}, 32767, -32767, 0},
        {"SINT8_7", 1, 0, {0.5f, -0.5f, 1}, 64, -64, 127},
        {"three-axis: the largest component full again", 2, 1, {1, 1, 0}, 32767, 16383, 0},
        {"three-axis: a zero normal stays zero", 2, 1, {0, 0, 0}, 0, 0, 0},
        {"three-axis SINT8_7", 1, 1, {0, 1, 0}, 0, 127, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.vtxNrmFormat = c.format;
        OneVertex v(0, 0x1);
        KXC_OBJECT& o = v.one.obj.object;
        o.posFormat = 2;
        o.use3AxisScale = c.threeAxis;
        o.posScale3 = {1, 2, 1};
        v.one.list->AddVertex({0, 0, 0}, c.n);
        size_t at;
        const Output out = v.Write(&at);
        // The file is read as unsigned values, so each one is cast to the signed width of its
        // format before the comparison. SINT8_7 components are one byte apart, SINT16_15
        // components two.
        if (c.format == 2) {
            EXPECT_EQ(int16_t(out.U16(at)), c.x);
            EXPECT_EQ(int16_t(out.U16(at + 2)), c.y);
            EXPECT_EQ(int16_t(out.U16(at + 4)), c.z);
        } else {
            EXPECT_EQ(int8_t(out.bin[at]), c.x);
            EXPECT_EQ(int8_t(out.bin[at + 1]), c.y);
            EXPECT_EQ(int8_t(out.bin[at + 2]), c.z);
        }
    }
}

TEST_F(PspVertexTest, FloatNormalsAreDividedByTheThreeAxisScale) {
    OneVertex v(0, 0x1);
    KXC_OBJECT& o = v.one.obj.object;
    o.posFormat = 2;
    o.use3AxisScale = 1;
    o.posScale3 = {2, 4, 1};
    v.one.list->AddVertex({0, 0, 0}, {1, 1, 0.5f});
    size_t at;
    const Output out = v.Write(&at);
    // Float normals are divided but not stretched afterwards: the largest component stays at 0.5
    // instead of returning to 1.
    EXPECT_EQ(out.F32(at), 0.5f);
    EXPECT_EQ(out.F32(at + 4), 0.25f);
    EXPECT_EQ(out.F32(at + 8), 0.5f);
}

TEST_F(PspVertexTest, WeightsFollowThePaletteWithZeroForUnusedSlots) {
    struct Case {
        int32_t format;
        std::vector<uint32_t> values;
    };
    const Case cases[] = {{1, {95, 32, 0}}, {2, {0x5FFF, 0x2000, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        options_.weightFormat = c.format;
        OneVertex v;
        List& l = *v.one.list;
        // Two weights per vertex against a palette of three nodes: the output still has three
        // slots, in palette order and not in the order of the pairs.
        l.mesh.weightsPerVertex = 2;
        l.palette = {4, 9, 7};
        // Slot 0 belongs to node 4 and gets 0.75, which is 95 of 127 or 0x5FFF. Slot 1 belongs to
        // node 9, whose second pair replaces 0.5 by 0.25, giving 32 or 0x2000 after rounding. Node
        // 7 has no pair, so slot 2 is zero.
        l.weights = {{9, 0.5f}, {4, 0.75f}, {9, 0.25f}};  // a later pair of a node wins
        l.AddVertex({0, 0, 0});
        // Set after AddVertex, because the vertex must exist first; the count takes in all three
        // pairs, including the repeated node.
        l.vertices[0].weightCount = 3;
        size_t at;
        const Output out = v.Write(&at);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(c.format == 1 ? out.bin[at + k] : out.U16(at + 2 * k), c.values[k]) << "slot " << k;
    }
}

TEST_F(PspVertexTest, TwoUvSetsWriteTheBufferTwice) {
    OneList one(2);
    List& l = *one.list;
    l.AddVertex({1, 0, 0}, {0, 0, 1}, {0.5f, 0});
    l.AddVertex({2, 0, 0}, {0, 0, 1}, {0.25f, 0});
    l.uvs.push_back({1.0f, 0.5f});
    l.uvs.push_back({0.75f, 0.5f});
    // AddVertex has already put the first set at entries 0 and 1, so the second set refers to the
    // two pushed entries, 2 and 3.
    l.vertices[0].uv[1] = 2;
    l.vertices[1].uv[1] = 3;
    const Output out = WriteVertexLists(one.Bind());
    const size_t at = out.Label("kxvtxbuff_L");
    // Columns are u, v and position x. Rows 0 and 1 use the first UV set; rows 2 and 3 repeat the
    // same positions with the second, at a stride of 8 + 12 = 20 bytes.
    const float expect[4][3] = {{0.5f, 0, 1}, {0.25f, 0, 2}, {1.0f, 0.5f, 1}, {0.75f, 0.5f, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.F32(at + 20 * i), expect[i][0]) << i;
        EXPECT_EQ(out.F32(at + 20 * i + 4), expect[i][1]) << i;
        EXPECT_EQ(out.F32(at + 20 * i + 8), expect[i][2]) << i;
    }
    const size_t desc = out.Label("kxvertexdesc_L");
    EXPECT_EQ(out.U32(desc + kDescFlag) & 0x7, 0x4u);
    // The descriptor counts one copy although the buffer holds four vertices, so a reader has to
    // know about the second set to find the rest.
    EXPECT_EQ(out.I32(desc + kDescVertexNum), 2);  // one copy
    EXPECT_EQ(CountOf(out.text, "// VERTICES( 2 )"), 2);
}

TEST_F(PspVertexTest, StripsRepeatVerticesAndIndexedListsKeepListOrder) {
    for (int32_t indexed : {0, 1}) {
        SCOPED_TRACE(indexed);
        options_.indexFormat = indexed;
        Object obj("o");
        List& l = obj.AddList("L", 0, 0);
        for (int i = 0; i < 3; ++i) l.AddVertex({float(i), 0, 0});
        obj.AddMaterial("m");
        obj.AddMeshset(obj.AddSubObject("s", 1), "m", &l, {{1, {0, 1, 2}}, {1, {2, 1}}});
        const Output out = WriteVertexLists(obj.Bind());
        // Strip mode expands the strips 0, 1, 2 and 2, 1 into five vertices, whereas index mode
        // writes the three list vertices once each.
        const std::vector<float> xs = indexed ? std::vector<float>{0, 1, 2} : std::vector<float>{0, 1, 2, 2, 1};
        const size_t at = out.Label("kxvtxbuff_L");
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(out.F32(at + 12 * i), xs[i]) << i;
        const size_t desc = out.Label("kxvertexdesc_L");
        EXPECT_EQ(out.I32(desc + kDescVertexNum), int32_t(xs.size()));
        EXPECT_EQ(out.U16(desc + kDescStrips), 2);
        // Both modes keep the strip lengths per meshset.
        EXPECT_TRUE(out.PointsTo(desc + kDescNumList, "kxvtxnumlist_L"));
        // In index mode the lengths add up to 5 while the buffer holds 3 vertices: they count the
        // indices of each strip, not stored vertices.
        EXPECT_EQ(out.U16(out.Label("kxvtxnumlist_L")), 3);
        EXPECT_EQ(out.U16(out.Label("kxvtxnumlist_L") + 2), 2);
    }
}

TEST_F(PspVertexTest, StripLengthListsBreakTheLineEverySixteen) {
    Object obj("o");
    List& l = obj.AddList("L", 0, 0);
    l.AddVertex({0, 0, 0});
    obj.AddMaterial("m");
    // Seventeen strips of one vertex each are one more than a text row holds, so the last length
    // must open a second row. In the binary it simply follows at byte 32.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> strips(17, {1, {0}});
    obj.AddMeshset(obj.AddSubObject("s", 1), "m", &l, strips);
    const Output out = WriteVertexLists(obj.Bind());
    const std::string row = "\n\t1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, ";
    EXPECT_NE(out.text.find("Uint16 kxvtxnumlist_L[] =\n{\n" + row + "\n\t1, \n};\n\n"), std::string::npos) << out.text;
    EXPECT_EQ(out.U16(out.Label("kxvtxnumlist_L") + 32), 1);
}

TEST_F(PspVertexTest, FloatCommentsChangeOnlyTheText) {
    std::vector<uint8_t> binary[2];
    std::string text[2];
    // The same list is written twice and only the comment option differs. Every element kind is
    // present and quantised, so each one has a float value to show.
    for (int32_t comment : {0, 1}) {
        options_.floatValueComment = comment;
        options_.weightFormat = 1;
        options_.vtxUvFormat = 1;
        options_.vtxColFormat = 3;
        options_.vtxNrmFormat = 2;
        options_.vtxPosFormat = 1;
        OneList one(1, 0x9);
        one.list->mesh.weightsPerVertex = 1;
        // The palette names node 3 but the vertex has no weight, so the comment must read index3
        // with a value of zero.
        one.list->palette = {3};
        one.list->AddVertex({0.5f, 0, 0}, {0, 1, 0}, {0.25f, 0.75f});
        const Output out = WriteVertexLists(one.Bind());
        binary[comment] = out.bin;
        text[comment] = out.text;
    }
    EXPECT_EQ(binary[0], binary[1]);
    // The VERTICES comments use the double slash and do not disturb this count.
    EXPECT_EQ(CountOf(text[0], "/*"), 0);
    for (const char* comment : {"/* index3:0.000000 */", "/* 0.250000, 0.750000 */",
                                "/* 1.000000, 0.500000, 0.000000, 1.000000 */", "/* 0.000000, 1.000000, 0.000000 */",
                                "/* 0.500000, 0.000000, 0.000000 */"})
        EXPECT_NE(text[1].find(comment), std::string::npos) << comment << "\n" << text[1];
}

}  // namespace
