// Board morph target arrays: differences, skipped UV sets, byte counts and
// the per-target descriptor lists, read back from the binary file.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "board/kxc_out_board.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Checks how morph targets are written as vertex arrays that hold only the members a target
// supplies or really moves. AddTarget copies a list's base arrays and hooks the copies to a new
// morph record, after which a test alters single elements through targets_.back(); the writer
// compares or copies them and emits descriptors, and one pointer list per target name. The list's
// vertices must be complete before AddTarget is called, and later changes must not resize the
// copies, because the records already refer to their storage. Targets are kept in a deque so that
// adding one leaves the earlier ones in place.
class BoardMorphTest : public WriterTest {
protected:
    // A target of `list` that copies its base arrays; the test changes them.
    struct Target {
        std::vector<KXC_FLOAT3> positions, normals;
        std::vector<KXC_COLOR> diffuse, specular;
        std::vector<KXC_FLOAT2> uvs;
    };
    KXC_MORPHTARGET& AddTarget(List& list, const std::string& name, uint32_t id, uint32_t presence) {
        targets_.emplace_back();
        Target& t = targets_.back();
        t.positions = list.positions;
        t.normals = list.normals;
        t.diffuse = list.diffuse;
        t.specular = list.specular;
        t.uvs = list.uvs;
        list.morphStore.emplace_back();
        KXC_MORPHTARGET& m = list.morphStore.back();
        zqcInitMorphTarget(&m);
        Name(m.name, name);
        m.id = id;
        m.presence = presence;
        Point(m.positions, t.positions);
        Point(m.normals, t.normals);
        Point(m.diffuse, t.diffuse);
        Point(m.specular, t.specular);
        Point(m.uvs, t.uvs);
        return m;
    }
    std::deque<Target> targets_;
};

TEST_F(BoardMorphTest, DifferencesColoursAndDescriptors) {
    // Position format 1 asks for differences from the base, while normal format 0 keeps the
    // target's normals as they are.
    options_.morphVtxPosFormat = 1;
    options_.morphVtxNrmFormat = 0;
    options_.vtxColType = 0;
    Object obj("o");
    List& l = obj.AddList("L", 0, 0x1 | 0x8 | 0x10);
    for (int i = 0; i < 10; ++i) l.AddVertex({float(i), 1, 2}, {0, 0, 1});
    // Presence bits are numbered apart from the list's attribute bits above: here 0x1 is
    // positions, 0x2 normals, 0x10 and 0x20 the two colours.
    AddTarget(l, "T", 0, 0x1 | 0x2 | 0x10 | 0x20);
    // The base vertex is (3, 1, 2), so the only difference that isn't zero is 0.5 in y.
    targets_.back().positions[3] = {3, 1.5f, 2};
    obj.morphNames.resize(1);
    Name(obj.morphNames[0], "T");
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputMorphTargetArraysGL(chain, o);
    const Output out = chain.Finish();

    const size_t pos = out.Label("kxmorphtgtpos_LT");
    EXPECT_EQ(out.F32(pos), 0.0f);  // an unmoved vertex
    EXPECT_EQ(out.F32(pos + 4), 0.0f);
    // Positions take 12 bytes each, so vertex 3 starts at 36 and its y is at 40.
    EXPECT_EQ(out.F32(pos + 3 * 12 + 4), 0.5f);
    EXPECT_EQ(out.F32(out.Label("kxmorphtgtnrm_LT") + 8), 1.0f);  // absolute normals
    const size_t arrays = out.Label("kxmorphtgtarray_LT");
    // Array descriptors are 20 bytes each. The high bit marks differences; it appears in the
    // array's type but not in the combined mask of the target descriptor below.
    EXPECT_EQ(out.U32(arrays), 0x80000001u);
    EXPECT_EQ(out.U32(arrays + 20), 0x8u);
    EXPECT_EQ(out.U32(arrays + 40), 0x10u);
    EXPECT_EQ(out.I32(arrays + 40 + 4), 3);
    EXPECT_EQ(out.U32(arrays + 60), 0x20u);
    const size_t desc = out.Label("kxmorphtgtdesc_LT");
    // The mask joins the four array types: 0x1 + 0x8 + 0x10 + 0x20.
    EXPECT_EQ(out.U32(desc), 0x39u);
    EXPECT_EQ(out.I32(desc + 4), 10);
    EXPECT_EQ(out.I32(desc + 8), 4);
    EXPECT_TRUE(out.PointsTo(desc + 12, "kxmorphtgtarray_LT"));
    // Ten vertices with 12 bytes each for positions and normals, and 3 for each of the two
    // colours, make 300 bytes.
    EXPECT_EQ(out.I32(desc + 16), 120 + 120 + 30 + 30);
    EXPECT_TRUE(out.PointsTo(desc + 20, "kxmorphtgtpos_LT"));
    EXPECT_TRUE(out.IsNull(desc + 28));
    const size_t ptr = out.Label("kxmorphtgtptr_T");
    EXPECT_EQ(out.I32(ptr), 2);
    EXPECT_TRUE(out.PointsTo(ptr + 4, "kxmorphtgtdesc_LT"));

    EXPECT_NE(out.text.find("\t\tVA_TYPE( KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF | KXD_VTXARRAYTYPE_GL_POS ),\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\tPOS_3F_DIFF(  0.000000F,  0.000000F,  0.000000F ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\tNRM_3F(  0.000000F,  0.000000F,  1.000000F ),\n"), std::string::npos);
}

TEST_F(BoardMorphTest, OnlyMovedUvSetsAndNullRecordsForUntouchedLists) {
    options_.vtxUvFormat = 1;
    Object obj("o");
    List& a = obj.AddList("A", 2, 0x0);
    List& b = obj.AddList("B", 2, 0x0);
    List& c = obj.AddList("C", 2, 0x0);
    for (List* l : {&a, &b, &c})
        for (int i = 0; i < 3; ++i) l->AddVertex({float(i), 0, 0}, {0, 0, 1}, {0.5f, 0.5f});
    // Vertex 2 reads set 1 from its own coordinate, which the second target moves.
    b.uvs.push_back({0.5f, 0.5f});
    // UV sets index a shared pool of coordinates. The pool's entry 3 is read by vertex 2 in set 1
    // alone, so moving it moves set 1 and leaves set 0 untouched.
    b.vertices[2].uv[1] = 3;
    AddTarget(b, "smile", 0, 0x40);
    targets_.back().uvs[1] = {0.5f, 0.5f + 0.0005f};  // within the epsilon: both sets stay
    AddTarget(b, "wink", 1, 0x40);
    targets_.back().uvs[3] = {1.0f, 0.25f};
    obj.morphNames.resize(2);
    Name(obj.morphNames[0], "smile");
    Name(obj.morphNames[1], "wink");
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputMorphTargetArraysGL(chain, o);
    const Output out = chain.Finish();

    // With no moved set there is no array at all, yet the descriptor is still written, with an
    // array count of 0.
    EXPECT_FALSE(out.Has("kxmorphtgtarray_Bsmile"));
    EXPECT_EQ(out.I32(out.Label("kxmorphtgtdesc_Bsmile") + 8), 0);
    EXPECT_FALSE(out.Has("kxmorphtgttex0_Bwink"));
    const size_t tex = out.Label("kxmorphtgttex1_Bwink");
    // Entries are 4 bytes, so vertex 2 is at 8. UV format 1 multiplies by 256: 1.0 becomes 256 and
    // 0.25 becomes 64, the target's own values and not differences.
    EXPECT_EQ(int16_t(out.U16(tex + 8)), 256);
    EXPECT_EQ(int16_t(out.U16(tex + 10)), 64);
    const size_t desc = out.Label("kxmorphtgtdesc_Bwink");
    // Set 1 keeps its own type bit, 0x200, though it is the only array; it doesn't move down to
    // set 0's bit. Three vertices of 4 bytes give the 12 bytes checked below.
    EXPECT_EQ(out.U32(desc), 0x200u);
    EXPECT_EQ(out.I32(desc + 8), 1);
    EXPECT_EQ(out.I32(desc + 16), 12);

    const size_t ptr = out.Label("kxmorphtgtptr_wink");
    // The pointer list has one entry for each list of the object, in order. Lists without a record
    // for the target hold type 4 and a null pointer, so positions in it still match list indices.
    const uint32_t types[] = {4, 2, 4};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out.U32(ptr + 8 * i), types[i]) << i;
    EXPECT_TRUE(out.IsNull(ptr + 4));
    EXPECT_TRUE(out.PointsTo(ptr + 12, "kxmorphtgtdesc_Bwink"));
    EXPECT_TRUE(out.IsNull(ptr + 20));
}

TEST_F(BoardMorphTest, PlayStation3FormFourByteColoursFloatUvsShortDescriptor) {
    options_.vtxColType = 0;
    options_.vtxUvFormat = 1;  // half floats in the vertex lists; the morph arrays stay floats
    Object obj("o");
    // This list gets no target, to show the null entry at the head of the pointer list.
    obj.AddList("A", 0, 0x0).AddVertex({0, 0, 0});
    List& l = obj.AddList("L", 1, 0x8 | 0x10);
    for (int i = 0; i < 10; ++i) l.AddVertex({float(i), 1, 2}, {0, 0, 1}, {0.5f, 0.5f});
    AddTarget(l, "T", 0, 0x10 | 0x20 | 0x40);
    targets_.back().uvs[2] = {0.75f, 0.5f};
    obj.morphNames.resize(1);
    Name(obj.morphNames[0], "T");
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputMorphTargetArraysPS3(chain, o);
    const Output out = chain.Finish();

    const size_t arrays = out.Label("kxmorphtgtarray_LT");
    EXPECT_EQ(out.I32(arrays + 4), 4);        // colours: four components
    EXPECT_EQ(out.I32(arrays + 12), 4);
    EXPECT_EQ(out.I32(arrays + 20 + 4), 3);   // second colours declare three
    EXPECT_EQ(out.I32(arrays + 20 + 12), 4);  // over four bytes
    EXPECT_EQ(out.I32(arrays + 40 + 8), 5126);
    // Coordinates are two floats, 8 bytes, so vertex 2 starts at 16.
    EXPECT_EQ(out.F32(out.Label("kxmorphtgttex0_LT") + 16), 0.75f);
    const size_t desc = out.Label("kxmorphtgtdesc_LT");
    // Both colours and UV set 0 take part: 0x10 + 0x20 + 0x100. Positions are absent, so the first
    // data pointer names the colours.
    EXPECT_EQ(out.U32(desc), 0x130u);
    EXPECT_EQ(out.I32(desc + 8), 3);
    // Ten vertices at 4 bytes for each colour and 8 for the UVs make 160 bytes.
    EXPECT_EQ(out.I32(desc + 16), 40 + 40 + 80);
    EXPECT_TRUE(out.PointsTo(desc + 20, "kxmorphtgtcol_LT"));
    const size_t ptr = out.Label("kxmorphtgtptr_T");
    EXPECT_EQ(out.U32(ptr), 4u);
    EXPECT_TRUE(out.IsNull(ptr + 4));
    EXPECT_EQ(out.U32(ptr + 8), 2u);
    EXPECT_NE(out.text.find("KXS_VTXLIST_PS3_DESC_MORPH_TARGET kxmorphtgtdesc_LT[] =\n{\n\tVTXDESC_MT(\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\tCOL2_4UB(   0,   0, 255, 255 ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tVDESC_P_BUF( kxmorphtgtcol_LT )\n\t)\n"), std::string::npos);
}

}  // namespace
