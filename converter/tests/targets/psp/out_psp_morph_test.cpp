// PSP morph target members: member arrays in buffer order, their scales and
// differences, the descriptors and the per-target lists.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "targets/psp/out_psp_fixture.h"

using namespace psptest;

namespace {

// Each test builds a small object by hand through Morphs, sets options_ and object fields, and
// hands the bound object to WriteMorphs. The returned Output holds the same data twice, as binary
// found by label and as C source searched as text. Options must be set before the write, and they
// stay set across the passes of a loop, while Morphs is built afresh in each pass.
class PspMorphTest : public PspTest {};

// Morph descriptor field offsets: strip count, then type and pointer of
// position, normal, colour, texture coordinates and weights.
constexpr size_t kStrips = 0, kPosType = 4, kPosPtr = 8, kNrmType = 12, kNrmPtr = 16, kColType = 20, kColPtr = 24,
                 kTexType = 28, kTexPtr = 32, kWgtType = 36, kWgtPtr = 40;

// An object whose lists carry hand-made morph targets.
struct Morphs {
    Object obj{"o"};
    // The arrays live here and not in the targets, so Morphs must outlive the write. A deque keeps
    // references to earlier arrays valid when another one is appended.
    std::deque<std::vector<KXC_FLOAT3>> vectors;
    std::deque<std::vector<KXC_COLOR>> colors;
    std::deque<std::vector<KXC_FLOAT2>> uvs;

    // A name's position here is the id its targets carry: with smile and blink, a blink target is
    // added with id 1. AddTarget takes the name again, so the caller has to keep the two in step.
    explicit Morphs(const std::vector<std::string>& names) {
        obj.AddMaterial("m");
        obj.morphNames.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) Name(obj.morphNames[i], names[i]);
    }
    // Three vertices at x = 0, 1, 2.
    List& AddList(const std::string& name, int32_t uvSets = 0, uint32_t attributes = 0) {
        List& l = obj.AddList(name, uvSets, attributes);
        // These are the base values that differences are taken from: x equals the vertex number,
        // the normal is +z and both texture coordinates are 0.5.
        for (int i = 0; i < 3; ++i) l.AddVertex({float(i), 0, 0}, {0, 0, 1}, {0.5f, 0.5f});
        return l;
    }
    KXC_MORPHTARGET& AddTarget(List& l, uint32_t id, const std::string& name, uint32_t presence) {
        l.morphStore.emplace_back();
        KXC_MORPHTARGET& t = l.morphStore.back();
        // Initialised before the id, name and presence are set, so that nothing written by the
        // call can replace them.
        zqcInitMorphTarget(&t);
        t.id = id;
        Name(t.name, name);
        // The mask is not derived from the arrays, so it has to match the setters called
        // afterwards. The tests pair 0x1 with positions, 0x2 with normals, 0x10 with colours and
        // 0x40 with texture coordinates.
        t.presence = presence;
        return t;
    }
    void Positions(KXC_MORPHTARGET& t, std::vector<KXC_FLOAT3> v) { Point(t.positions, vectors.emplace_back(v)); }
    void Normals(KXC_MORPHTARGET& t, std::vector<KXC_FLOAT3> v) { Point(t.normals, vectors.emplace_back(v)); }
    void Colors(KXC_MORPHTARGET& t, std::vector<KXC_COLOR> v) { Point(t.diffuse, colors.emplace_back(v)); }
    void Uvs(KXC_MORPHTARGET& t, std::vector<KXC_FLOAT2> v) { Point(t.uvs, uvs.emplace_back(v)); }
    KXC_TRIGROUP& Draw(List& l, const std::string& name, std::vector<std::pair<int32_t, std::vector<int32_t>>> strips,
                       const char* sub = "s") {
        // Compares the text of the names, and with the last subobject alone. Meshsets drawn one
        // after another under the same name therefore share a subobject, while going back to an
        // earlier name opens a new one.
        KXC_SUBOBJECT* s = obj.subobjects.empty() || obj.subobjects.back().name.c_str() != std::string(sub)
                               ? &obj.AddSubObject(sub, 1)
                               : &obj.subobjects.back();
        return obj.AddMeshset(*s, name, &l, strips);
    }
};

// Checks one 16-byte row of four floats. The comparison is exact, so expected values should be
// ones a float holds exactly, such as 0.5.
void ExpectVector(const Output& out, size_t at, float x, float y, float z, float w) {
    EXPECT_EQ(out.F32(at), x);
    EXPECT_EQ(out.F32(at + 4), y);
    EXPECT_EQ(out.F32(at + 8), z);
    EXPECT_EQ(out.F32(at + 12), w);
}

TEST_F(PspMorphTest, APositionsOnlyTargetLeavesTheOtherMembersNull) {
    // Colour output is on, and the list has a texture coordinate set and attribute bits for
    // normals and colours. The null members below therefore come from the target's presence mask
    // of 0x1.
    options_.outputVtxColor = 2;
    Morphs m({"smile"});
    List& l = m.AddList("L", 1, 0x9);
    m.Positions(m.AddTarget(l, 0, "smile", 0x1), {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
    m.Draw(l, "a", {{1, {0, 1, 2}}});
    const Output out = WriteMorphs(m.obj.Bind());
    const size_t desc = out.Label("kxmorphtgtdesc_Lsmile");
    EXPECT_EQ(out.I32(desc + kStrips), 1);
    EXPECT_EQ(out.I32(desc + kPosType), 1);
    EXPECT_TRUE(out.PointsTo(desc + kPosPtr, "kxvertex_morph_psp_pos_Lsmile"));
    // An absent member needs both a zero type and a null pointer, and no array of its own may be
    // written either.
    for (size_t field : {kNrmType, kColType, kTexType, kWgtType}) EXPECT_EQ(out.I32(desc + field), 0) << field;
    for (size_t field : {kNrmPtr, kColPtr, kTexPtr, kWgtPtr}) EXPECT_TRUE(out.IsNull(desc + field)) << field;
    for (const char* prefix : {"kxvertex_morph_psp_nrm_", "kxvertex_morph_psp_col_", "kxvertex_morph_psp_uv_"})
        EXPECT_FALSE(out.Has(std::string(prefix) + "Lsmile")) << prefix;
    EXPECT_NE(out.text.find("\t\t\tMTVTX_NRM_TYPE( KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_NULL ),\n\t\t\tMTVTX_NRM_PTR( NULL )\n"),
              std::string::npos)
        << out.text;
    // One row in, so this is vertex 1. Whole positions, unlike differences, carry a w of 1.
    ExpectVector(out, out.Label("kxvertex_morph_psp_pos_Lsmile") + 16, 1, 1, 0, 1);
}

TEST_F(PspMorphTest, StripMembersFollowTheScaledBufferAndIndexMembersKeepObjectUnits) {
    struct Case {
        const char* what;
        int32_t indexed, threeAxis;
        float x, y, z;
    };
    // The target position is (4, 2, 0). With posScale 4 it becomes (1, 0.5, 0), with the axis
    // scales 2, 4, 1 it becomes (2, 0.5, 0), and indexed output leaves it as it is. Since y comes
    // out as 0.5 under both scales, x is what tells them apart.
    const Case cases[] = {
        {"strips, posScale", 0, 0, 1, 0.5f, 0},
        {"strips, three axes", 0, 1, 2, 0.5f, 0},
        {"indexed", 1, 0, 4, 2, 0},
        {"indexed, three axes", 1, 1, 4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.indexFormat = c.indexed;
        Morphs m({"t"});
        KXC_OBJECT& o = m.obj.object;
        o.posFormat = 2;
        // Both scales are filled in every pass, so use3AxisScale alone decides which one applies
        // to strips.
        o.posScale = 4;
        o.posScale3 = {2, 4, 1};
        o.use3AxisScale = c.threeAxis;
        List& l = m.AddList("L");
        m.Positions(m.AddTarget(l, 0, "t", 0x1), {{4, 2, 0}, {4, 2, 0}, {4, 2, 0}});
        m.Draw(l, "a", {{1, {0, 1, 2}}});
        const Output out = WriteMorphs(m.obj.Bind());
        ExpectVector(out, out.Label("kxvertex_morph_psp_pos_Lt"), c.x, c.y, c.z, 1);
    }
}

// A w of 0 lets a difference be added to a base row without changing that row's w of 1.
TEST_F(PspMorphTest, DifferencesHaveAZeroW) {
    for (int32_t indexed : {0, 1}) {
        SCOPED_TRACE(indexed);
        options_.indexFormat = indexed;
        // The value 1 selects differences for positions and normals; the tests that leave these
        // options alone get whole positions.
        options_.morphVtxPosFormat = options_.morphVtxNrmFormat = 1;
        Morphs m({"t"});
        List& l = m.AddList("L", 0, 0x1);
        KXC_MORPHTARGET& t = m.AddTarget(l, 0, "t", 0x3);
        m.Positions(t, {{0.5f, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        m.Normals(t, {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}});
        m.Draw(l, "a", {{1, {0, 1, 2}}});
        const Output out = WriteMorphs(m.obj.Bind());
        const size_t pos = out.Label("kxvertex_morph_psp_pos_Lt"), nrm = out.Label("kxvertex_morph_psp_nrm_Lt");
        // Vertex 0 has base x 0, so 0.5 remains. Vertex 1 is at x = 1 in both base and target and
        // gives a zero row. The first normal is (0, 1, 0) minus (0, 0, 1), which is (0, 1, -1).
        ExpectVector(out, pos, 0.5f, 0, 0, 0);
        ExpectVector(out, pos + 16, 0, 0, 0, 0);
        ExpectVector(out, nrm, 0, 1, -1, 0);
        const size_t desc = out.Label("kxmorphtgtdesc_Lt");
        // The type word tells the two forms apart: whole positions have type 1, differences type
        // 2.
        EXPECT_EQ(out.I32(desc + kPosType), 2);
        EXPECT_EQ(out.I32(desc + kNrmType), 32);
        EXPECT_NE(out.text.find("KXS_VTXMEMBERTYPE_PSP_POS_F32_DIFF kxvertex_morph_psp_pos_Lt[] ALIGN16 =\n{\n"
                                "\tMT_POS_F32_D(  0.500000F,  0.000000F,  0.000000F ),\n"),
                  std::string::npos)
            << out.text;
    }
}

TEST_F(PspMorphTest, ColoursOnlyWithVertexColoursInTheOutput) {
    // The list and the target carry colours in both passes, so the option alone decides whether
    // the member is written.
    for (int32_t colors : {0, 1}) {
        SCOPED_TRACE(colors);
        options_.outputVtxColor = colors;
        Morphs m({"t"});
        List& l = m.AddList("L", 0, 0x8);
        m.Colors(m.AddTarget(l, 0, "t", 0x10), {{0.5f, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}});
        m.Draw(l, "a", {{1, {0, 1, 2}}});
        const Output out = WriteMorphs(m.obj.Bind());
        const size_t desc = out.Label("kxmorphtgtdesc_Lt");
        EXPECT_EQ(out.Has("kxvertex_morph_psp_col_Lt"), colors != 0);
        EXPECT_EQ(out.I32(desc + kColType), colors ? 512 : 0);
        if (!colors) {
            EXPECT_TRUE(out.IsNull(desc + kColPtr));
            // The array does not exist in this pass, so the lookups of its label below must be
            // skipped.
            continue;
        }
        EXPECT_TRUE(out.PointsTo(desc + kColPtr, "kxvertex_morph_psp_col_Lt"));
        const size_t at = out.Label("kxvertex_morph_psp_col_Lt");
        // Channels are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and is stored as
        // 127.
        EXPECT_EQ(out.bin[at], 127);
        EXPECT_EQ(out.bin[at + 1], 255);
        EXPECT_NE(out.text.find("\tMT_COL_P32( 127 , 255 , 0 , 255 ),\n"), std::string::npos);
    }
}

TEST_F(PspMorphTest, ScaledUvDifferencesAreDividedByTheUvScale) {
    Morphs m({"t"});
    m.obj.object.uvFormat = 4;  // UINT16_SCALED
    // Unequal scales show a swap of the axes. The differences are 1.5 - 0.5 = 1 and 2.5 - 0.5 = 2,
    // which give 0.5 and 0.5 when divided by 2 and 4, but 0.25 and 1 the other way round.
    m.obj.object.uvScale = {2, 4};
    List& l = m.AddList("L", 1);
    m.Uvs(m.AddTarget(l, 0, "t", 0x40), {{1.5f, 2.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    m.Draw(l, "a", {{1, {0, 1, 2}}});
    const Output out = WriteMorphs(m.obj.Bind());
    const size_t at = out.Label("kxvertex_morph_psp_uv_Lt");
    // The differences are stored as floats even though the object's own coordinates use a 16-bit
    // format.
    EXPECT_EQ(out.F32(at), 0.5f);
    EXPECT_EQ(out.F32(at + 4), 0.5f);
    EXPECT_EQ(out.I32(out.Label("kxmorphtgtdesc_Lt") + kTexType), 8192);
}

TEST_F(PspMorphTest, TargetListsNameEveryVertexList) {
    Morphs m({"smile", "blink"});
    List& l = m.AddList("L");
    List& k = m.AddList("K");
    m.Positions(m.AddTarget(l, 0, "smile", 0x1), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    m.Positions(m.AddTarget(k, 1, "blink", 0x1), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    m.Draw(l, "a", {{1, {0, 1, 2}}});
    m.Draw(k, "b", {{1, {0, 1, 2}}});
    const Output out = WriteMorphs(m.obj.Bind());
    // Each target has one list with an 8-byte entry, type then pointer, per vertex list in the
    // order L, K. A vertex list without that target still takes its entry, with type 32 and a null
    // pointer, so the positions line up between targets.
    const size_t smile = out.Label("kxmorphtgtptr_smile"), blink = out.Label("kxmorphtgtptr_blink");
    EXPECT_EQ(out.I32(smile), 16);
    EXPECT_TRUE(out.PointsTo(smile + 4, "kxmorphtgtdesc_Lsmile"));
    EXPECT_EQ(out.I32(smile + 8), 32);
    EXPECT_TRUE(out.IsNull(smile + 12));
    EXPECT_EQ(out.I32(blink), 32);
    EXPECT_TRUE(out.IsNull(blink + 4));
    EXPECT_EQ(out.I32(blink + 8), 16);
    EXPECT_TRUE(out.PointsTo(blink + 12, "kxmorphtgtdesc_Kblink"));
    EXPECT_NE(out.text.find("\tMTGT(\n\t\tMTGTTYPE( KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET_NULL ),\n\t\tVTXLIST( NULL )\n\t),\n"),
              std::string::npos);
}

TEST_F(PspMorphTest, MeshsetsSharingAListGetMembersOfTheirOwn) {
    Morphs m({"t"});
    List& l = m.AddList("L");
    m.Positions(m.AddTarget(l, 0, "t", 0x1), {{0, 5, 0}, {1, 5, 0}, {2, 5, 0}});
    m.Draw(l, "a", {{1, {0, 1, 2}}});
    // Same vertices as the first meshset but in another order and in two strips, so one member
    // array could not serve both.
    m.Draw(l, "b", {{1, {2, 1}}, {1, {0}}});
    const Output out = WriteMorphs(m.obj.Bind());
    // Once the list is shared, the meshset's number goes into the name, and the plain name must
    // not appear.
    EXPECT_FALSE(out.Has("kxmorphtgtdesc_Lt"));
    const size_t a = out.Label("kxmorphtgtdesc_L_0t"), b = out.Label("kxmorphtgtdesc_L_1t");
    EXPECT_TRUE(out.PointsTo(a + kPosPtr, "kxvertex_morph_psp_pos_L_0t"));
    EXPECT_TRUE(out.PointsTo(b + kPosPtr, "kxvertex_morph_psp_pos_L_1t"));
    EXPECT_EQ(out.I32(b + kStrips), 2);
    // Rows in the second meshset's strip order: vertices 2, 1, then 0.
    const size_t rows = out.Label("kxvertex_morph_psp_pos_L_1t");
    // The x of each row names its vertex: 2, 1, 0. The rows run on across the strip boundary
    // without a gap.
    for (int i = 0; i < 3; ++i) ExpectVector(out, rows + 16 * i, float(2 - i), 5, 0, 1);
    // The first entry of the target's list names the descriptor of the second meshset.
    EXPECT_TRUE(out.PointsTo(out.Label("kxmorphtgtptr_t") + 4, "kxmorphtgtdesc_L_1t"));
}

}  // namespace
