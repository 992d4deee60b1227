// Primitive lists, meshsets and subobjects read back from the binary file.
#include <gtest/gtest.h>

#include <string>

#include "targets/d3d9/out_d3d9_fixture.h"
#include "nodes/zqc_node.h"

using namespace d3d9test;

namespace {

class PrimitiveTest : public WriterTest {};

TEST_F(PrimitiveTest, StripListCountsLengthsAndOrientation) {
    struct Case {
        int32_t firstType;
        uint32_t format;
        const char* orientation;
    };
    const Case cases[] = {{1, 0x4410, "\t\t  | KXD_PRIMMEMBER_DX_ONLY_STRIP_R\n"},
                          {2, 0x4810, "\t\t  | KXD_PRIMMEMBER_DX_ONLY_STRIP_L\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstType);
        Object obj("obj");
        List& l = obj.AddList("v");
        KXC_SUBOBJECT& s = obj.AddSubObject("rgd_op_obj", 0x101);
        obj.AddMeshset(s, "m0", &l, {{c.firstType, {0, 1, 2, 3}}, {1, {4, 5, 6}}});
        obj.AddMeshset(s, "m1", &l, {{1, {7, 8, 9}}});
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputStripListsDX(chain, o);
        const Output out = chain.Finish();

        const size_t lengths = out.Label("kxprimitivelength_m0");
        EXPECT_EQ(out.U16(lengths), 4);
        EXPECT_EQ(out.U16(lengths + 2), 3);
        const size_t index = out.Label("kxprimitiveindex_m0");
        for (int k = 0; k < 7; ++k) EXPECT_EQ(out.U16(index + 2 * k), k);

        const size_t list = out.Label("kxprimitivestriplist_m0");
        EXPECT_EQ(out.U32(list), c.format);
        EXPECT_EQ(out.I32(list + 4), 7);
        EXPECT_EQ(out.I32(list + 8), 2);
        EXPECT_TRUE(out.PointsTo(list + 12, "kxprimitivelength_m0"));
        EXPECT_TRUE(out.PointsTo(list + 16, "kxprimitiveindex_m0"));
        EXPECT_TRUE(out.IsNull(list + 20));
        EXPECT_EQ(out.Label("kxprimitivestriplist_m1"), list + 32);

        const size_t ptrs = out.Label("kxprimlistptrlist_obj");
        EXPECT_EQ(out.I32(ptrs), 1);
        EXPECT_TRUE(out.PointsTo(ptrs + 4, "kxprimitivestriplist_m0"));
        EXPECT_TRUE(out.PointsTo(ptrs + 12, "kxprimitivestriplist_m1"));
        EXPECT_NE(out.text.find(c.orientation), std::string::npos);
    }
}

// Strip lists hold strips only: a list or a fan goes out as one strip of
// three per triangle, of the spin's type, so no triangle is lost.
TEST_F(PrimitiveTest, ListsAndFansBecomeStripsOfThree) {
    struct Case {
        int32_t spin;
        uint32_t format;
    };
    for (const Case& c : {Case{2, 0x4810}, Case{1, 0x4410}}) {
        SCOPED_TRACE(c.spin);
        options_.stripSpinType = c.spin;
        Object obj("obj");
        List& l = obj.AddList("v");
        KXC_SUBOBJECT& s = obj.AddSubObject("rgd_op_obj", 0x101);
        obj.AddMeshset(s, "m0", &l, {{4, {0, 1, 2, 3, 4, 5}}, {3, {6, 7, 8, 9}}, {c.spin == 2 ? 2 : 1, {10, 11, 12, 13}}});
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputStripListsDX(chain, o);
        const Output out = chain.Finish();

        const size_t list = out.Label("kxprimitivestriplist_m0");
        EXPECT_EQ(out.U32(list), c.format);
        EXPECT_EQ(out.I32(list + 4), 4 * 3 + 4);
        ASSERT_EQ(out.I32(list + 8), 5);
        const size_t lengths = out.Label("kxprimitivelength_m0");
        for (int k = 0; k < 4; ++k) EXPECT_EQ(out.U16(lengths + 2 * k), 3) << k;
        EXPECT_EQ(out.U16(lengths + 8), 4);
        const size_t index = out.Label("kxprimitiveindex_m0");
        const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 6, 8, 9, 10, 11, 12, 13};
        for (int k = 0; k < 16; ++k) EXPECT_EQ(out.U16(index + 2 * k), expected[k]) << k;
    }
}

TEST_F(PrimitiveTest, LongStripsBreakTheIndexLineAfterEveryTenth) {
    Object obj("obj");
    List& l = obj.AddList("v");
    KXC_SUBOBJECT& s = obj.AddSubObject("s", 0x101);
    std::vector<int32_t> run;
    for (int i = 0; i < 23; ++i) run.push_back(i);
    obj.AddMeshset(s, "m", &l, {{1, run}});
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputStripListsDX(chain, o);
    const Output out = chain.Finish();
    EXPECT_NE(out.text.find("{\n\t0, 1, 2, 3, 4, 5, 6, 7, 8, 9, \n\t10, 11, 12, 13, 14, 15, 16, 17, 18, 19, \n"
                            "\t20, 21, 22, \n};"),
              std::string::npos)
        << out.text;
}

TEST_F(PrimitiveTest, RigidMeshsetsRepeatForInstancesAndSubobjectsCountThem) {
    options_.debugComment = 1;
    Object obj("obj");
    KXC_NODE& source = obj.AddNode("src", 3);
    source.flags = ZQC_NODE_RIGID_MESH;
    obj.AddNode("inst*/1", 5);
    obj.AddNode("inst2", 6);
    obj.AddNode("plain", -1);
    obj.instances = {{1, 0}, {2, 0}};
    List& a = obj.AddList("va");
    List& b = obj.AddList("vb");
    KXC_SUBOBJECT& rigid = obj.AddSubObject("rgd_op_obj", 0x101);
    KXC_TRIGROUP& g0 = obj.AddMeshset(rigid, "m0", &b, {{1, {0, 1, 2}}});
    g0.nodeIndex = 0;
    g0.skinMatrixIndex = 3;
    g0.vector = {1, 2, 3};
    g0.radius = 4;
    g0.materialIndex = 2;
    KXC_TRIGROUP& g1 = obj.AddMeshset(rigid, "m1", &a, {{1, {0, 1, 2}}});
    g1.nodeIndex = 3;
    KXC_SUBOBJECT& pliable = obj.AddSubObject("plb_op_obj", 0x201);
    std::vector<int32_t> pictures = {2, 5};
    Point(pliable.array, pictures);
    obj.AddMeshset(pliable, "m2", &a, {{1, {0, 1, 2}}}).nodeIndex = 3;
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputSubObjectList(chain, o);
    const Output out = chain.Finish();

    struct Element {
        int32_t node, matrix, vtxList, primList, shaderList;
    };
    const Element rigidElements[] = {{0, 3, 1, 0, 0}, {1, 5, 1, 0, 1}, {2, 6, 1, 0, 2}, {3, -1, 0, 1, 3}};
    const size_t list = out.Label("kxmeshsetlist_rgd_op_obj");
    for (size_t i = 0; i < std::size(rigidElements); ++i) {
        SCOPED_TRACE(i);
        const size_t e = list + 40 * i;
        EXPECT_EQ(out.I32(e + 16), rigidElements[i].node);
        EXPECT_EQ(out.I32(e + 20), rigidElements[i].matrix);
        EXPECT_EQ(out.I32(e + 28), rigidElements[i].vtxList);
        EXPECT_EQ(out.I32(e + 32), rigidElements[i].primList);
        EXPECT_EQ(out.I32(e + 36), rigidElements[i].shaderList);
    }
    EXPECT_EQ(out.F32(list + 8), 3.0f);
    EXPECT_EQ(out.F32(list + 12), 4.0f);
    EXPECT_EQ(out.I32(list + 24), 2);
    const size_t second = out.Label("kxmeshsetlist_plb_op_obj");
    EXPECT_EQ(out.I32(second + 32), 2);
    EXPECT_EQ(out.I32(second + 36), 4);
    const size_t texnum = out.Label("kxtexnumlist_plb_op_obj");
    EXPECT_EQ(out.I32(texnum), 2);
    EXPECT_EQ(out.I32(texnum + 4), 5);

    const size_t sub = out.Label("kxsubobjlist_obj");
    EXPECT_EQ(out.U32(sub), 0x101u);
    EXPECT_EQ(out.I32(sub + 4), 4);
    EXPECT_TRUE(out.PointsTo(sub + 8, "kxmeshsetlist_rgd_op_obj"));
    EXPECT_EQ(out.I32(sub + 12), 0);
    EXPECT_TRUE(out.IsNull(sub + 16));
    EXPECT_EQ(out.U32(sub + 20), 0x201u);
    EXPECT_EQ(out.I32(sub + 24), 1);
    EXPECT_EQ(out.I32(sub + 32), 2);
    EXPECT_TRUE(out.PointsTo(sub + 36, "kxtexnumlist_plb_op_obj"));

    EXPECT_NE(out.text.find("\t\tMSST_MATRIX( KXD_MTXIDX_NIL ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t/* Instance Meshset : Node inst* /1 */\n"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("\t\tSOBJ_TYPE(\n\t\t\tKXD_SUBOBJTYPE_OPAQUE |\n\t\t\tKXD_SUBOBJTYPE_RIGID\n\t\t),\n"),
              std::string::npos);
}

TEST_F(PrimitiveTest, CommonStripsCarryOneIndexPerOwnIndexSet) {
    struct Case {
        const char* what;
        uint32_t attributes, needs;
        int32_t listUvSets, groupUvSets;
        bool unite;
        uint32_t idxType;
        int32_t sets;
    };
    const Case cases[] = {
        {"colours with their own index", 0x9, 0x8, 0, 0, true, 3, 2},
        {"colours sharing the position index", 0x9, 0x0, 0, 0, true, 1, 1},
        {"all four slots own, second set has no room", 0x9, 0x9, 2, 2, false, 15, 4},
        {"shared normals, one set of two", 0x1, 0x0, 2, 1, false, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.commonVtxUnitePosNrmIdx = c.unite;
        Object obj("obj");
        List& l = obj.AddList("v", c.listUvSets, c.attributes);
        for (int i = 0; i < 4; ++i) l.AddVertex({0, 0, 0});
        for (int i = 0; i < 4; ++i) l.vertices[size_t(i)].diffuse = 10 + i;
        if (!c.listUvSets) l.uvs.clear();
        obj.AddMaterial("mat").vertexNeeds = c.needs;
        KXC_SUBOBJECT& s = obj.AddSubObject("s", 0x101);
        obj.AddMeshset(s, "m", &l, {{1, {0, 1, 2, 3}}}).uvSetCount = c.groupUvSets;
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputCommonStripList(chain, o);
        const Output out = chain.Finish();

        const size_t rec = out.Label("kxprim_m");
        EXPECT_EQ(out.U32(rec), c.idxType);
        EXPECT_EQ(out.I32(rec + 4), c.sets);
        EXPECT_EQ(out.I32(rec + 8), 1);
        EXPECT_TRUE(out.PointsTo(rec + 12, "kxlength_m"));
        EXPECT_TRUE(out.PointsTo(rec + 16, "kxstrip_m"));
        EXPECT_EQ(out.U16(out.Label("kxlength_m")), 4);
        const size_t strip = out.Label("kxstrip_m");
        EXPECT_EQ(out.U16(strip + 2 * size_t(c.sets)), 1) << "second vertex's position index";
        if (c.idxType == 3) {
            EXPECT_EQ(out.U16(strip + 2), 10) << "first vertex's colour index";
        }
        const size_t ptrs = out.Label("kxprimlistptrlist_obj");
        EXPECT_EQ(out.I32(ptrs), 0x10000);
        EXPECT_TRUE(out.PointsTo(ptrs + 4, "kxprim_m"));
    }
}

}  // namespace
