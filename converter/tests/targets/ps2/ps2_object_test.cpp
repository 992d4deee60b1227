// The PlayStation 2 object chunk: the OBJECT2 record, its type and version,
// the primitive pointer list and the node-ex output of priority node objects.
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "ps2_vertex_test_support.h"
#include "records/kxc_out_object.h"

const ZQCBackEnd* zqcPs2BackEnd();

using namespace ps2test;
using d3d9test::Name;

namespace {

// Record offsets of KXS_OBJECT.
constexpr size_t kNMat = 16, kMatList = 20, kNNode = 40, kNodeList = 48, kNSubObj = 56, kSubObjList = 60,
                 kType = 68, kVersion = 72;

class Ps2ObjectTest : public Ps2VertexTest {
protected:
    void SetUp() override {
        Ps2VertexTest::SetUp();
        row_ = *zqcTargetRow(ZQC_TARGET_PS2);
        row_.backEnd = zqcPs2BackEnd();
        zqcSelectTargetRow(&row_);
        kxcResetNodeTreeMemory();
        options_.outputObject = 1;
    }
    void TearDown() override {
        kxcResetNodeTreeMemory();
        zqcSelectTargetRow(nullptr);
        Ps2VertexTest::TearDown();
    }
    // Object chunks of every object, in order, through the writer the row names.
    static Output WriteObjects(std::initializer_list<Object*> objects) {
        KXWMemoryStream text, bin, dump;
        KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "test.sto");
        kxwAddHandle(chain, &bin, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "test.sko");
        kxwAddHandle(chain, &dump, KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "test.sko.dump");
        for (Object* obj : objects) kxcOutputObject(chain, obj->Bind(), KXC_DATA_OBJECT, nullptr);
        kxwDeleteHandle(chain);
        Output o;
        o.bin = bin.Bytes();
        const auto t = text.Bytes();
        o.text.assign(t.begin(), t.end());
        const auto d = dump.Bytes();
        o.dump.assign(d.begin(), d.end());
        d3d9test::Parse(o);
        outtest::ChunkFile file;
        EXPECT_EQ(file.Parse(o.bin), "");
        EXPECT_EQ(file.Unresolved(), 0) << o.text;
        return o;
    }
    // One subobject of one meshset over a 3-vertex list, owned by node `node`.
    static void AddGeometry(Object& obj, int32_t node) {
        List& l = AddList(obj, obj.object.name.c_str() + std::string("_v"), 3, 1, kNormals);
        KXC_TRIGROUP& g = AddStrips(obj, l, {3});
        g.nodeIndex = node;
    }
    ZQCTarget row_{};
};

TEST_F(Ps2ObjectTest, RecordTypeVersionAndEmptyLists) {
    struct Case {
        const char* name;
        int32_t objectFormat, unite;
        uint32_t version;
    };
    const Case cases[] = {{"QM, united per subobject", 0, 1, 2}, {"QMPLUS, united per node", 1, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.objectFormat = c.objectFormat;
        options_.uniteVertexList = c.unite;
        Object obj("obj");
        AddGeometry(obj, -1);
        const Output out = WriteObjects({&obj});
        ASSERT_EQ(out.chunks.size(), 1u);
        EXPECT_EQ(out.chunks[0].version, c.version);
        const size_t r = out.Label("kxobj_obj");
        EXPECT_EQ(out.U32(r + kNMat), 0u);
        EXPECT_TRUE(out.IsNull(r + kMatList));
        const uint32_t type = out.U32(r + kType);
        EXPECT_EQ(type & 0x60, 0x20u);
        EXPECT_EQ((type & 0x10000000) != 0, c.objectFormat == 1);
        EXPECT_EQ(out.U32(r + kVersion), c.version);
        EXPECT_TRUE(Has(out, "\tOBJECT2(\n"));
        EXPECT_TRUE(Has(out, "\t\tOBJ_N_MAT( 0 ),\n\t\tOBJ_MATPTR_LIST( NULL ),\n"));
        EXPECT_TRUE(Has(out, "KXD_OBJTYPE_COMPILED_TEXT"));
        EXPECT_EQ(Has(out, "KXD_OBJTYPE_QMPLUS"), c.objectFormat == 1);
        EXPECT_TRUE(Has(out, "OBJ_VERSION( " + std::to_string(c.version) + " )"));
        const size_t prims = out.Label("kxprimlistptrlist_obj");
        EXPECT_EQ(out.U32(prims), 0u);
        EXPECT_TRUE(out.IsNull(prims + 4));
        EXPECT_TRUE(Has(out, "\t\tPRIMTYPE( KXD_PRIMTYPE_PS2_NONE ),\n\t\tPRIMLIST( NULL )\n"));
        EXPECT_TRUE(out.PointsTo(r + kSubObjList, "kxsubobjlist_obj"));
    }
}

TEST_F(Ps2ObjectTest, MeshObjectUnderPriorityNodesPointsAtItsNodeExList) {
    options_.priorityNodeObject = 1;
    Object tree("tree");
    tree.object.flags = ZQC_OBJECT_NODE_TREE_ONLY;
    tree.AddNode("root", 0);
    tree.AddNode("body", 1);
    tree.nodes[0].firstChild = 1;
    tree.nodes[1].parent = 0;
    Object mesh("mesh");
    mesh.object.flags = ZQC_OBJECT_MESH_ONLY;
    mesh.AddMaterial("skin");
    AddGeometry(mesh, 1);
    const Output out = WriteObjects({&tree, &mesh});
    ASSERT_EQ(out.chunks.size(), 2u);
    const size_t r = out.Label("kxobj_mesh");
    EXPECT_EQ(out.U32(r + kNNode), 1u);
    EXPECT_EQ(out.U32(r + kNSubObj), 0u);
    EXPECT_TRUE(out.IsNull(r + kSubObjList));
    EXPECT_TRUE(out.PointsTo(r + kNodeList, "kxnodeexptrlist_mesh"));
    EXPECT_TRUE(Has(out, "\t\tOBJ_NODELIST( (KXS_NODE *)kxnodeexptrlist_mesh ),\n"));
    EXPECT_NE(out.U32(r + kType) & 0x80000, 0u);
    // The node's own lists, with the PlayStation 2 entries.
    const size_t mats = out.Label("kxmatptrlist_body");
    EXPECT_EQ(out.U32(mats), 0x400u);
    EXPECT_TRUE(out.PointsTo(mats + 4, "kxmaterial_skin"));
    const size_t vtx = out.Label("kxvtxlistptrlist_body");
    EXPECT_EQ(out.U32(vtx), 0u);
    EXPECT_TRUE(out.PointsTo(vtx + 4, "kxvertexdesc_mesh_v"));
    EXPECT_TRUE(Has(out, "\t\tVTXLISTTYPE( KXD_VTXTYPE_PS2_VTXDESC_VU ),\n"));
    EXPECT_TRUE(Has(out, "KXS_PRIMLISTPTR kxprimlistptrlist_body[] =\n{\n\tPRIMLISTPTR(\n"
                         "\t\tPRIMTYPE( KXD_PRIMTYPE_PS2_NONE ),\n"));
    // The node-tree object lists its nodes through node-ex records too.
    EXPECT_TRUE(out.PointsTo(out.Label("kxobj_tree") + kNodeList, "kxnodeexptrlist_tree"));
    // Each chunk compiles on its own (both name their records after the same nodes).
    const std::string meshChunk = out.text.substr(out.text.rfind("/* OBJECT START */"));
    EXPECT_EQ(outtest::CompileC(meshChunk, "ps2_nodeex", "kxformat_ps2.h"), "") << meshChunk;
}

TEST_F(Ps2ObjectTest, WholeChunkWalksAndCompiles) {
    options_.floatValueComment = 1;
    for (int32_t format : {0, 1}) {
        SCOPED_TRACE(format);
        options_.objectFormat = format;
        Object obj("obj");
        obj.AddNode("root", 0);
        obj.AddMaterial("m");
        AddGeometry(obj, 0);
        List& b = AddList(obj, "b", 4, 2, kNormals | kColors);
        b.palette = {0};
        b.mesh.weightsPerVertex = 1;
        obj.AddMeshset(*obj.object.subObjects.head, "ms2", &b, {{1, {0, 1, 2, 3}}});
        const Output out = WriteObjects({&obj});
        EXPECT_TRUE(out.PointsTo(out.Label("kxobj_obj") + kNodeList, "kxnodelist_obj"));
        EXPECT_EQ(outtest::CompileC(out.text, "ps2_object", "kxformat_ps2.h"), "") << out.text;
    }
}

}  // namespace
