// Board primitive lists and meshset lists read back from the binary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/kxc_out_board.h"
#include "nodes/zqc_node.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Checks how the strips of each meshset are flattened into one index array with matching length
// and pointer arrays, and how meshsets are listed for a node and its instances. Objects are built
// with sub-objects and meshsets, bound, sent through a writer and read back at the offsets of
// their labels. The PlayStation 3 test feeds one bound object to both writers and compares the
// results.
class BoardPrimitiveTest : public WriterTest {};

// Returns n consecutive indices beginning at `from`, or an empty list when n is 0. Distinct runs
// make it visible which strip an index came from.
std::vector<int32_t> IndexRun(int32_t from, int32_t n) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < n; ++i) v.push_back(from + i);
    return v;
}

TEST_F(BoardPrimitiveTest, StripsBecomeIndexLengthAndPointerArrays) {
    Object obj("obj");
    List& l = obj.AddList("va");
    KXC_SUBOBJECT& s = obj.AddSubObject("so", 0x201);
    // Lengths 3, 20 and 4 give 27 indices: the strips start at 0, 3 and 23.
    obj.AddMeshset(s, "m0", &l, {{1, IndexRun(0, 3)}, {1, IndexRun(100, 20)}, {1, IndexRun(200, 4)}});
    obj.AddMeshset(s, "m1", &l, {});
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputPrimitiveListsGL(chain, o);
    const Output out = chain.Finish();

    const size_t idx = out.Label("kxprimidx_m0");
    EXPECT_EQ(out.U16(idx + 2 * 3), 100);
    // Index 26 is the last of the third strip: 23 + 3, so its value is 200 + 3.
    EXPECT_EQ(out.U16(idx + 2 * 26), 203);
    const size_t count = out.Label("kxprimcount_m0");
    EXPECT_EQ(out.I32(count), 3);
    EXPECT_EQ(out.I32(count + 4), 20);
    EXPECT_EQ(out.I32(count + 8), 4);
    const size_t ptr = out.Label("kxprimidxptr_m0");
    const size_t starts[] = {0, 3, 23};
    // The pointers lead into the shared index array and not to arrays of their own; indices are 16
    // bits wide, hence the factor 2.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out.Target(ptr + 4 * k), idx + 2 * starts[k]) << k;

    const size_t desc = out.Label("kxprimdesc_m0");
    EXPECT_EQ(out.U32(desc), 5u);
    EXPECT_TRUE(out.PointsTo(desc + 4, "kxprimcount_m0"));
    EXPECT_EQ(out.U32(desc + 8), 5123u);
    EXPECT_TRUE(out.PointsTo(desc + 12, "kxprimidxptr_m0"));
    EXPECT_EQ(out.I32(desc + 16), 3);
    // The size is in bytes: 27 indices of 2 bytes.
    EXPECT_EQ(out.I32(desc + 20), 54);
    EXPECT_TRUE(out.PointsTo(desc + 24, "kxprimidx_m0"));
    EXPECT_EQ(out.U32(desc + 28), 0u);
    // A meshset without strips has a descriptor with null pointers.
    const size_t empty = out.Label("kxprimdesc_m1");
    EXPECT_EQ(out.I32(empty + 16), 0);
    EXPECT_TRUE(out.IsNull(empty + 4));
    EXPECT_TRUE(out.IsNull(empty + 24));
    const size_t list = out.Label("kxprimlistptrlist_obj");
    EXPECT_EQ(out.I32(list), 1);
    EXPECT_TRUE(out.PointsTo(list + 4, "kxprimdesc_m0"));
    // Entries are pairs of type and pointer. The empty meshset keeps its entry, so positions in
    // this list go on matching meshset numbers.
    EXPECT_TRUE(out.PointsTo(list + 12, "kxprimdesc_m1"));

    EXPECT_NE(out.text.find("\t &kxprimidx_m0[0],\n\t &kxprimidx_m0[3],\n\t &kxprimidx_m0[23],\n"), std::string::npos);
    // The 20-index strip breaks its line after the 16th index.
    EXPECT_NE(out.text.find(" 115,\n\t  116,"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("\t 3, 20, 4,\n"), std::string::npos);
}

TEST_F(BoardPrimitiveTest, MeshsetsHaveReservedWordsAndRepeatForInstances) {
    Object obj("obj");
    KXC_NODE& source = obj.AddNode("src", 3);
    source.flags = ZQC_NODE_RIGID_MESH;
    obj.AddNode("inst1", 5);
    obj.AddNode("inst2", 6);
    // Each pair is an instance node and its source: nodes 1 and 2 both repeat the meshsets of node
    // 0.
    obj.instances = {{1, 0}, {2, 0}};
    List& a = obj.AddList("va");
    KXC_SUBOBJECT& rigid = obj.AddSubObject("rgd", 0x101);
    KXC_TRIGROUP& g0 = obj.AddMeshset(rigid, "m0", &a, {{1, {0, 1, 2}}});
    g0.nodeIndex = 0;
    // The source keeps this -1 in the output, although its node has matrix 3.
    g0.skinMatrixIndex = -1;
    g0.materialIndex = 2;
    KXC_OBJECT* o = obj.Bind();
    Chain chain;
    kxcOutputMeshsetListsGL(chain, o);
    const Output out = chain.Finish();

    const size_t list = out.Label("kxmeshsetlist_rgd");
    // The one meshset is written three times. Instances replace the node and take their own node's
    // matrix, 5 and 6, while the material stays the same.
    const int32_t nodes[] = {0, 1, 2}, matrices[] = {-1, 5, 6};
    for (int i = 0; i < 3; ++i) {
        // A meshset record is 48 bytes, with its last three words reserved as zero.
        const size_t e = list + 48 * i;
        EXPECT_EQ(out.I32(e + 16), nodes[i]) << i;
        EXPECT_EQ(out.I32(e + 20), matrices[i]) << i;
        EXPECT_EQ(out.I32(e + 24), 2) << i;
        EXPECT_EQ(out.I32(e + 32), 0) << i;  // one primitive list for all three
        for (int w = 36; w < 48; w += 4) EXPECT_EQ(out.U32(e + w), 0u) << i;
    }
    EXPECT_TRUE(out.PointsTo(out.Label("kxsubobjlist_obj") + 8, "kxmeshsetlist_rgd"));
    EXPECT_NE(out.text.find("\t\tMSST_MATRIX( KXD_MTXIDX_NIL ),\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tMSST_RESERVED1( 0 ),\n\t\tMSST_RESERVED0( 0 )\n\t),\n"), std::string::npos);
    // The board form has no shader list member, so its macro must not appear in the text.
    EXPECT_EQ(out.text.find("MSST_SHADERLIST"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(BoardPrimitiveTest, PlayStation3FormDiffersOnlyInTheDescriptor) {
    Object obj("obj");
    List& l = obj.AddList("va");
    KXC_SUBOBJECT& s = obj.AddSubObject("so", 0x201);
    obj.AddMeshset(s, "m0", &l, {{1, IndexRun(0, 3)}, {1, IndexRun(100, 20)}, {1, IndexRun(200, 4)}});
    KXC_OBJECT* o = obj.Bind();
    // Two separate chains keep each result's offsets starting from the same point, which lets the
    // descriptors be compared by position.
    Chain board, ps3;
    kxcOutputPrimitiveListsGL(board, o);
    kxcOutputPrimitiveListsPS3(ps3, o);
    const Output a = board.Finish(), b = ps3.Finish();

    const size_t da = a.Label("kxprimdesc_m0"), db = b.Label("kxprimdesc_m0");
    EXPECT_EQ(da, db);
    // Index, length and pointer arrays come first and are the same bytes.
    EXPECT_TRUE(std::equal(a.bin.begin() + a.Label("kxprimidx_m0"), a.bin.begin() + da,
                           b.bin.begin() + b.Label("kxprimidx_m0")));
    // The descriptor's type is 6 where the OpenGL form has 5, and its last member is a null
    // pointer instead of a zero word. Index type and byte size are unchanged.
    EXPECT_EQ(b.U32(db), 6u);
    EXPECT_EQ(b.U32(db + 8), 5123u);
    EXPECT_EQ(b.I32(db + 20), 54);
    EXPECT_TRUE(b.IsNull(db + 28));
    EXPECT_NE(b.text.find("KXS_PRIMLIST_PS3_DESC kxprimdesc_m0[] ="), std::string::npos);
    EXPECT_NE(b.text.find("\t\tPDESC_P_SBGLIB( NULL )\n"), std::string::npos);
    EXPECT_NE(b.text.find("\t\tPRIM_TYPE( KXD_PRIMTYPE_PS3_PRIMITIVEDESC ),\n"), std::string::npos);
}

}  // namespace
