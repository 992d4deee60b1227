// PlayStation 2 morph target members: arrays in strip order, descriptors and
// the per-target lists over the vertex lists.
#include <deque>

#include "ps2_vertex_test_support.h"

using namespace ps2test;
using d3d9test::Name;
using d3d9test::Point;

namespace {

class Ps2MorphTest : public Ps2VertexTest {
protected:
    void SetUp() override {
        Ps2VertexTest::SetUp();
        options_.morphVtxPosFormat = 1;
        options_.morphVtxNrmFormat = 1;
        options_.outputVtxColor = 2;
    }
    KXC_MORPHTARGET& AddTarget(List& l, uint32_t id, const std::string& name, uint32_t presence) {
        l.morphStore.emplace_back();
        KXC_MORPHTARGET& t = l.morphStore.back();
        zqcInitMorphTarget(&t);
        t.id = id;
        Name(t.name, name);
        t.presence = presence;
        // Vertex 0 stays, the others move by 1 in x, colours and UVs by a quarter.
        std::vector<KXC_FLOAT3>& p = vectors_.emplace_back(l.positions);
        for (size_t i = 1; i < p.size(); ++i) p[i].x += 1;
        Point(t.positions, p);
        Point(t.normals, vectors_.emplace_back(l.normals));
        std::vector<KXC_COLOR>& c = colors_.emplace_back(l.diffuse);
        c[0] = {0.5f, 1, 0.25f, 1};
        Point(t.diffuse, c);
        std::vector<KXC_FLOAT2>& uv = uvs_.emplace_back(l.uvs);
        for (KXC_FLOAT2& x : uv) x.u += 0.25f;
        Point(t.uvs, uv);
        return t;
    }
    void Targets(Object& obj, std::vector<std::string> names) {
        obj.morphNames.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) Name(obj.morphNames[i], names[i]);
    }
    static Output Write(Object& obj) {
        Chain chain;
        kxcOutputMorphTargetsPS2(chain, obj.Bind());
        return Checked(chain.Finish());
    }
    std::deque<std::vector<KXC_FLOAT3>> vectors_;
    std::deque<std::vector<KXC_COLOR>> colors_;
    std::deque<std::vector<KXC_FLOAT2>> uvs_;
};

TEST_F(Ps2MorphTest, PositionsAsDifferencesOrAbsoluteInStripOrder) {
    for (int32_t format : {1, 0}) {
        SCOPED_TRACE(format);
        options_.morphVtxPosFormat = format;
        Object obj("obj");
        List& l = AddList(obj, "v", 3, 1, kNormals);
        AddTarget(l, 0, "smile", 0x1 | 0x40);
        AddStrips(obj, l, {3, 2});
        Targets(obj, {"smile"});
        const Output out = Write(obj);
        const size_t p = out.Label("kxvertex_morph_ps2_pos_vsmile");
        EXPECT_EQ(p % 16, 0u);
        const float w = format ? 0.0f : 1.0f;
        // Strip order: 0 1 2, then 0 1 again.
        const float x[5] = {0, 1, 2, 0, 1};
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(out.F32(p + 16 * k), format ? (k % 3 == 0 ? 0.0f : 1.0f) : x[k] + (k % 3 ? 1 : 0)) << k;
            EXPECT_EQ(out.F32(p + 16 * k + 4), format ? 0.0f : 2 * x[k]) << k;
            EXPECT_EQ(out.F32(p + 16 * k + 12), w) << k;
        }
        // Texture coordinates are differences whatever the format.
        const size_t uv = out.Label("kxvertex_morph_ps2_uv_vsmile");
        EXPECT_EQ(out.F32(uv), 0.25f);
        EXPECT_EQ(out.F32(uv + 4), 0.0f);
        EXPECT_TRUE(Has(out, format ? "\tMT_POS_F32_D(  0.000000F,  0.000000F,  0.000000F ),\n"
                                    : "\tMT_POS_F32(  0.000000F,  0.000000F,  0.000000F ),\n"));
        EXPECT_TRUE(Has(out, "\tMT_ST2_F32_D(  0.250000F, 0.000000F ),\n"));
    }
}

TEST_F(Ps2MorphTest, DescriptorsAndPerTargetLists) {
    Object obj("obj");
    List& a = AddList(obj, "a", 3, 1, kNormals);
    AddTarget(a, 0, "t0", 0x1 | 0x2);
    AddTarget(a, 1, "t1", 0x40);
    List& b = AddList(obj, "b", 3, 0, kColors);
    AddTarget(b, 0, "t0", 0x1 | 0x10);
    AddStrips(obj, a, {3});
    obj.AddMeshset(*obj.object.subObjects.head, "ms2", &b, {{1, {0, 1, 2}}, {1, {2, 1, 0}}});
    Targets(obj, {"t0", "t1"});
    const Output out = Write(obj);
    const size_t d = out.Label("kxmorphtgtdesc_at0");
    EXPECT_EQ(out.Label("kxmorphtgtdesc_at1") - d, 44u);
    EXPECT_EQ(out.U32(d), 1u);
    EXPECT_EQ(out.U32(d + 4), 2u);
    EXPECT_TRUE(out.PointsTo(d + 8, "kxvertex_morph_ps2_pos_at0"));
    EXPECT_EQ(out.U32(d + 12), 32u);
    EXPECT_TRUE(out.PointsTo(d + 16, "kxvertex_morph_ps2_nrm_at0"));
    for (size_t at : {20, 28, 36}) EXPECT_EQ(out.U32(d + at), 0u);
    for (size_t at : {24, 32, 40}) EXPECT_TRUE(out.IsNull(d + at));
    const size_t db = out.Label("kxmorphtgtdesc_bt0");
    EXPECT_EQ(out.U32(db), 2u);
    EXPECT_EQ(out.U32(db + 20), 512u);
    EXPECT_TRUE(out.PointsTo(db + 24, "kxvertex_morph_ps2_col_bt0"));

    // Target 1 lives in list a only: list b gets the null entry.
    const size_t t1 = out.Label("kxmorphtgtptr_t1");
    EXPECT_EQ(out.U32(t1), 16u);
    EXPECT_TRUE(out.PointsTo(t1 + 4, "kxmorphtgtdesc_at1"));
    EXPECT_EQ(out.U32(t1 + 8), 48u);
    EXPECT_TRUE(out.IsNull(t1 + 12));
    EXPECT_TRUE(Has(out, "\t\tMTGTTYPE( KXD_VTXTYPE_PS2_VTXDESC_MORPH_TARGET_NULL ),\n\t\tVTXLIST( NULL )\n"));
}

TEST_F(Ps2MorphTest, ColoursScaleAsTheVertexBuffersDoAndFollowTheColourOption) {
    Object obj("obj");
    List& l = AddList(obj, "v", 2, 1, kColors);
    l.vertices[1].uvCount = 0;
    AddTarget(l, 0, "t", 0x10);
    AddStrips(obj, l, {2});
    Targets(obj, {"t"});
    Output out = Write(obj);
    const size_t c = out.Label("kxvertex_morph_ps2_col_vt");
    EXPECT_EQ(out.U32(c), 0x80208040u);      // 0.5, 1, 0.25, 1 by 128
    EXPECT_EQ(out.U32(c + 4), 0x80007FFFu);  // 1, 0.5, 0, 1 by 255, alpha by 128
    options_.objectFormat = KXC_PS2_OBJECT_FORMAT_QMPLUS;
    out = Write(obj);
    EXPECT_EQ(out.U32(out.Label("kxvertex_morph_ps2_col_vt") + 4), 0x80004080u);

    // Without vertex colours in the output the descriptor names no colour member.
    options_.outputVtxColor = 0;
    out = Write(obj);
    EXPECT_FALSE(out.Has("kxvertex_morph_ps2_col_vt"));
    EXPECT_TRUE(out.IsNull(out.Label("kxmorphtgtdesc_vt") + 24));
}

TEST_F(Ps2MorphTest, CSourceCompilesAgainstTheFormatHeader) {
    Object obj("obj");
    List& l = AddList(obj, "v", 3, 1, kNormals | kColors);
    AddTarget(l, 0, "t", 0x1 | 0x2 | 0x10 | 0x40);
    AddStrips(obj, l, {3, 3});
    Targets(obj, {"t", "u"});
    const Output out = Write(obj);
    EXPECT_EQ(outtest::CompileC(out.text, "ps2_morph", "kxformat_ps2.h"), "") << out.text;
}

}  // namespace
