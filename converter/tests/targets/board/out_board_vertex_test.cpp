// Board vertex arrays: quantisation of every member, the array and list
// descriptors, and the records read back from the binary file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "board/kxc_out_board.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Checks the conversion of vertex members to compact number formats, first through the quantising
// functions alone and then through whole vertex lists. The list tests set the format options,
// build and bind an object, run the OpenGL writer and follow labels from the data arrays to the
// array descriptors, the list descriptor and the object's pointer list. Expected bytes in the list
// tests depend on the same rounding and scaling that the function tests pin down. A position that
// cannot be scaled is reported through the error callback, which a scoped helper records.
class BoardVertexTest : public WriterTest {};

// Errors reported while it lives.
struct ErrorCapture {
    static inline std::vector<int> codes;
    static inline std::vector<std::string> texts;
    ErrorCapture() {
        codes.clear();
        texts.clear();
        kxcSetErrorCallback([](int code, const char* text) {
            codes.push_back(code);
            texts.emplace_back(text);
        });
    }
    ~ErrorCapture() {
        // The callback is removed before the error state is reset, so that later tests start with
        // neither.
        kxcSetErrorCallback(nullptr);
        kxcResetError();
    }
};

TEST(BoardQuantise, PositionsScaleToTheLargestCoordinate) {
    struct Case {
        KXC_FLOAT3 p;
        int32_t scale;
    };
    // The scale is the whole part of 32,767 divided by the largest magnitude, capped at 32,767:
    // 100 gives 327, and 0.5 hits the cap. A coordinate above 32,767, or one that is not a number,
    // gives 0, which means no usable scale.
    const Case cases[] = {
        {{0.5f, -0.25f, 0.1f}, 32767}, {{100, 0, 0}, 327}, {{0, -1, 0}, 32767},
        {{32767, 0, 0}, 1},            {{0, 0, 32768}, 0}, {{0, std::nanf(""), 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(kxcBoardPositionScale(c.p), c.scale) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(BoardQuantise, WeightsSumTo255) {
    struct Case {
        float w[4];
        int32_t count;
        int32_t q[4];
    };
    // Each weight is rounded to a byte and the remainder goes to one of them. With three weights
    // of 0.1, each rounds to 26, which leaves 255 - 78 = 177 to add: 26 + 177 = 203. Unused places
    // come back as 0.
    const Case cases[] = {
        {{0.3f, 0.7f}, 2, {77, 178, 0, 0}},
        {{1 / 3.f, 1 / 3.f, 1 / 3.f}, 3, {85, 85, 85, 0}},
        {{0.25f, 0.25f, 0.25f, 0.25f}, 4, {63, 64, 64, 64}},  // 64 × 4 = 256: the first of the equal errors gives
        {{0.5f}, 1, {255, 0, 0, 0}},                          // a lone weight takes the whole byte range
        {{0.1f, 0.1f, 0.1f}, 3, {203, 26, 26, 0}},            // no weight below its value: the first is raised
        {{2.0f, -1.0f}, 2, {255, 0, 0, 0}},                   // out of range: clamped first
    };
    for (const Case& c : cases) {
        int32_t q[4];
        kxcQuantizeWeightsGL(c.w, c.count, q);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(q[k], c.q[k]) << "weight " << k << " of " << c.w[0];
    }
}

TEST(BoardQuantise, NormalsFillTheSignedRange) {
    // The range is not symmetric: -1 reaches -128 while 1 stops at 127. One half gives 63 and not
    // 64, zero stays exactly zero, and values beyond 1 are clamped.
    const std::tuple<float, int32_t, int32_t> cases[] = {
        {1.0f, 127, 32767}, {-1.0f, -128, -32768}, {0.0f, 0, 0}, {0.5f, 63, 16383}, {2.0f, 127, 32767},
    };
    for (const auto& [c, b, s] : cases) {
        EXPECT_EQ(kxcQuantizeNormalGL(c, false), b) << c;
        EXPECT_EQ(kxcQuantizeNormalGL(c, true), s) << c;
    }
}

TEST_F(BoardVertexTest, ShortFormsReadBackWithDescriptors) {
    options_.vtxPosFormat = 0;
    options_.vtxNrmFormat = 0;
    options_.vtxUvFormat = 2;
    options_.vtxColType = 1;
    Object obj("o");
    List& l = obj.AddList("L", 1, 0x1 | 0x8);
    l.mesh.weightsPerVertex = 2;
    // Weights name nodes, but the vertex stores positions in this palette, so node 9 is written as
    // 1.
    l.palette = {4, 9};
    l.weights = {{9, 0.3f}, {4, 0.7f}, {4, 1.0f}};
    l.AddVertex({0.5f, -0.25f, 0.1f}, {1, -1, 0}, {1.5f, 40.0f});
    l.AddVertex({100, 0, 0}, {0, 0, 1}, {0, 0});
    // The start and count pick each vertex's run out of the list's weights: two entries for the
    // first vertex, one for the second.
    l.vertices[0].weightStart = 0;
    l.vertices[0].weightCount = 2;
    l.vertices[1].weightStart = 2;
    l.vertices[1].weightCount = 1;
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputVertexListsGL(chain, o);
    const Output out = chain.Finish();

    const size_t pos = out.Label("kxvtxpos_L");
    // Four shorts per vertex, the last being the scale. 0.5 × 32,767 = 16,383.5 rounds to 16,384;
    // for the second vertex, 100 × 327 = 32,700.
    const int16_t expectPos[8] = {16384, -8192, 3277, 32767, 32700, 0, 0, 327};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(int16_t(out.U16(pos + 2 * k)), expectPos[k]) << k;
    // Weights, matrix indices, normals, colours and UVs follow in that order.
    const size_t wgt = out.Label("kxvtxwgt_L");
    // Only one byte per vertex is stored for two weights, since the second is what remains of 255.
    EXPECT_EQ(wgt, pos + 16);
    EXPECT_EQ(out.bin[wgt], 77);
    EXPECT_EQ(out.bin[wgt + 1], 255);
    const size_t mtx = out.Label("kxvtxmtxidx_L");
    EXPECT_EQ(mtx, wgt + 2);
    EXPECT_EQ(out.bin[mtx], 1);      // node 9 is palette entry 1
    EXPECT_EQ(out.bin[mtx + 1], 0);  // node 4 is entry 0
    EXPECT_EQ(out.bin[mtx + 2], 0);  // a one-weight vertex repeats its last index
    EXPECT_EQ(out.bin[mtx + 3], 0);
    const size_t nrm = out.Label("kxvtxnrm_L");
    EXPECT_EQ(int8_t(out.bin[nrm]), 127);
    EXPECT_EQ(int8_t(out.bin[nrm + 1]), -128);
    EXPECT_EQ(int8_t(out.bin[nrm + 2]), 0);
    const size_t col = out.Label("kxvtxcol_L");
    EXPECT_EQ(out.bin[col + 1], 128);  // 0.5 × 255 rounds up
    const size_t tex = out.Label("kxvtxtex0_L");
    EXPECT_EQ(tex % 2, 0u);
    EXPECT_EQ(int16_t(out.U16(tex)), 1536);
    EXPECT_EQ(int16_t(out.U16(tex + 2)), -24576);  // 40 × 1,024 wraps

    const size_t arrays = out.Label("kxvtxarray_L");
    struct Row {
        uint32_t type;
        int32_t size, dataType, stride;
        const char* label;
    };
    // Each row's stride is its component count times the size of its number: 5122 goes with two
    // bytes, 5120 and 5121 with one. Matrix indices have two components although only one weight
    // is stored.
    const Row rows[] = {{0x1, 4, 5122, 8, "kxvtxpos_L"},      {0x2, 1, 5121, 1, "kxvtxwgt_L"},
                        {0x4, 2, 5121, 2, "kxvtxmtxidx_L"},   {0x8, 3, 5120, 3, "kxvtxnrm_L"},
                        {0x10, 4, 5121, 4, "kxvtxcol_L"},     {0x100, 2, 5122, 4, "kxvtxtex0_L"}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const size_t at = arrays + 20 * i;
        EXPECT_EQ(out.U32(at), rows[i].type) << i;
        EXPECT_EQ(out.I32(at + 4), rows[i].size) << i;
        EXPECT_EQ(out.I32(at + 8), rows[i].dataType) << i;
        EXPECT_EQ(out.I32(at + 12), rows[i].stride) << i;
        EXPECT_TRUE(out.PointsTo(at + 16, rows[i].label)) << i;
    }
    const size_t pal = out.Label("kxvtxmtxpal_L");
    EXPECT_EQ(out.U16(pal), 4);
    EXPECT_EQ(out.U16(pal + 2), 9);
    const size_t desc = out.Label("kxvtxdesc_L");
    // The mask joins the six types in the rows above: 0x1 + 0x2 + 0x4 + 0x8 + 0x10 + 0x100.
    EXPECT_EQ(out.U32(desc), 0x11Fu);
    EXPECT_EQ(out.I32(desc + 4), 2);
    EXPECT_EQ(out.I32(desc + 8), 6);
    EXPECT_TRUE(out.PointsTo(desc + 12, "kxvtxarray_L"));
    // 16 + 2 + 4 + 6 + 8, then the UVs from an even offset: 36 + 8.
    EXPECT_EQ(out.I32(desc + 16), 44);
    EXPECT_EQ(int64_t(tex - pos) + 8, 44);
    EXPECT_TRUE(out.PointsTo(desc + 20, "kxvtxpos_L"));
    EXPECT_EQ(out.I32(desc + 24), 2);
    EXPECT_TRUE(out.PointsTo(desc + 28, "kxvtxmtxpal_L"));
    EXPECT_EQ(out.U32(desc + 32), 0u);
    const size_t ptrs = out.Label("kxvtxlistptrlist_o");
    EXPECT_EQ(out.I32(ptrs), 1);
    EXPECT_TRUE(out.PointsTo(ptrs + 4, "kxvtxdesc_L"));

    EXPECT_NE(out.text.find("\tPOS_4S(  16384,  -8192,   3277,  32767 ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\tWGT_1UB(  77 ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\tNRM_3B(  127, -128,    0 ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\tTEX_2S(   1536, -24576 ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tVDESC_TYPE(\n\t\t\tKXD_VTXARRAYTYPE_GL_POS |\n\t\t\tKXD_VTXARRAYTYPE_GL_WGT |\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\t\t\tKXD_VTXARRAYTYPE_GL_TEX0\n\t\t),\n"), std::string::npos);
}

TEST_F(BoardVertexTest, FloatFormsShortNormalsAndOneWeightLists) {
    struct Case {
        const char* what;
        int32_t posFormat, nrmFormat, uvFormat;
        int32_t posStride, nrmStride, uvStride;
    };
    // Position formats 1, 2 and 3 all come out as three floats. For normals, format 1 gives shorts
    // and 2 and 4 give floats.
    const Case cases[] = {
        {"floats", 1, 2, 3, 12, 12, 8},
        {"int4 and double3 positions are floats too", 2, 1, 5, 12, 6, 8},
        {"double3", 3, 4, 0, 12, 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three formats are set on every pass, because the options outlive a single case.
        options_.vtxPosFormat = c.posFormat;
        options_.vtxNrmFormat = c.nrmFormat;
        options_.vtxUvFormat = c.uvFormat;
        Object obj("o");
        List& l = obj.AddList("L", 1, 0x1);
        l.mesh.weightsPerVertex = 1;
        l.palette = {3};
        l.weights = {{3, 1.0f}};
        l.AddVertex({1.5f, 2, 3}, {0, -1, 0}, {0.5f, 0.25f});
        l.vertices[0].weightCount = 1;
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputVertexListsGL(chain, o);
        const Output out = chain.Finish();
        EXPECT_EQ(out.F32(out.Label("kxvtxpos_L")), 1.5f);
        // A lone weight is always the full range, so no weight array is needed; the matrix index
        // array remains.
        EXPECT_FALSE(out.Has("kxvtxwgt_L"));
        const size_t arrays = out.Label("kxvtxarray_L");
        EXPECT_EQ(out.I32(arrays + 12), c.posStride);
        EXPECT_EQ(out.U32(arrays + 20), 0x4u);  // matrix indices, one byte
        EXPECT_EQ(out.I32(arrays + 24), 1);
        EXPECT_EQ(out.I32(arrays + 40 + 12), c.nrmStride);
        EXPECT_EQ(out.I32(arrays + 60 + 12), c.uvStride);
        if (c.nrmFormat == 1) {
            // Normal y is the second short, and -1 must reach the bottom of the range.
            EXPECT_EQ(int16_t(out.U16(out.Label("kxvtxnrm_L") + 2)), -32768);
        }
        const size_t desc = out.Label("kxvtxdesc_L");
        EXPECT_EQ(out.U32(desc), 0x10Du);
        EXPECT_EQ(out.I32(desc + 8), 4);
        // The size function and the writer must agree for every combination of formats.
        EXPECT_EQ(out.I32(desc + 16), kxcVertexBufferSizeGL(&l.mesh, &options_));
    }
}

TEST_F(BoardVertexTest, APositionTooLargeFailsNamingTheList) {
    options_.vtxPosFormat = 0;
    Object obj("o");
    List& l = obj.AddList("far away", 0, 0x0);
    // 40,000 is above 32,767, so the scale is 0 and the position cannot be stored as shorts.
    l.AddVertex({40000, 0, 0});
    KXC_OBJECT* o = obj.Bind();
    // Declared before the chain, so it is destroyed after it and still records errors raised while
    // the chain is torn down.
    ErrorCapture errors;
    Chain chain;
    kxcOutputVertexListsGL(chain, o);
    chain.Finish();
    ASSERT_EQ(errors.codes.size(), 1u);
    EXPECT_EQ(errors.codes[0], 100);
    EXPECT_NE(errors.texts[0].find("\"far away\""), std::string::npos);
}

}  // namespace
