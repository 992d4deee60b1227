// Node-ex tables and the PSP node-ex records read back from the binary file
// and the C source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodeex/kxc_nodeex.h"
#include "nodes/zqc_node.h"
#include "psp/kxc_out_psp.h"
#include "psp/kxc_out_psp_vertex_internal.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Offsets in a node-ex record.
constexpr size_t kType = 0, kMatrix = 8, kNode = 10, kParent = 12, kChild = 16, kSibling = 20, kRot = 36,
                 kInvInit = 64, kTail = 128;
// In the mesh tail each list pointer lies 4 bytes after its count, so the tests read it as the
// count's offset plus 4. An SI bone has its bone length at kTail instead, and a null node just a
// reserved word.
constexpr size_t kMeshType = 156, kNMat = 160, kNVtx = 168, kNPrim = 176, kNSet = 184, kNTex = 192, kTexList = 200,
                 kMeshRsv = 204;

// root (null) with children body (mesh), bone (SI bone) and arm (mesh).
// Meshsets in order: mz (arm, material 2), ma (body, 5, list va),
// mb (body, 2, vb), then in a pliable translucent subobject mc (body, 5, va).
// Material 5 maps pictures 7 and 3, material 2 picture 3.
struct Scene {
    Object obj{"obj"};
    // Eight entries make the picture indices 3 and 7 valid. Bind points the object at this vector,
    // so the Scene must outlive the object it returns.
    std::vector<KXC_PICTURE> pictures = std::vector<KXC_PICTURE>(8);

    // Nodes refer to each other by index: root 0, body 1, bone 2, arm 3. The second argument of
    // AddNode is the matrix index, which trails the node index by one, so the two cannot be
    // mistaken for each other in the output. The body's name is a parameter so that a test can
    // make it equal to the object's name.
    explicit Scene(const std::string& bodyName = "body") {
        KXC_NODE& root = obj.AddNode("root", -1);
        root.firstChild = 1;
        KXC_NODE& body = obj.AddNode(bodyName, 0);
        body.flags = ZQC_NODE_RIGID_MESH;
        body.parent = 0;
        body.nextSibling = 2;
        // A quarter turn, which the binary holds as 16384 (65536 / 4) and the C source as 90
        // degrees.
        body.rotation = {1.5707963267948966f, 0, 0};
        body.boxSize = {2, 4, 6};
        KXC_NODE& bone = obj.AddNode("bone", 1);
        bone.flags = ZQC_NODE_IK_JOINT;
        bone.parent = 0;
        bone.nextSibling = 3;
        bone.boneLength = 2.5f;
        KXC_NODE& arm = obj.AddNode("arm", 2);
        arm.flags = ZQC_NODE_ENVELOPE_MESH;
        arm.parent = 0;
        // More materials than the meshsets use, so that an index in the object (5) differs from
        // the index within a node (1).
        for (int i = 0; i < 8; ++i) obj.AddMaterial("mat" + std::to_string(i));
        // Two textures on material 5 and one on material 2 give one material of the multi type and
        // one of the single type. Picture 3 is used by both materials but must get a single
        // texture number.
        obj.AddTexture(5).pictureIndex = 7;
        obj.AddTexture(5).pictureIndex = 3;
        obj.AddTexture(2).pictureIndex = 3;
        List& va = obj.AddList("va");
        List& vb = obj.AddList("vb");
        KXC_SUBOBJECT& rigid = obj.AddSubObject("s0", 0x101);
        // Belongs to the arm but comes first and uses material 2, so it sets the shader number
        // that the body's set for material 2 gets.
        Add(rigid, "mz", &vb, 3, 2);
        Add(rigid, "ma", &va, 1, 5);
        // The one meshset with a skin matrix index. It should turn up as 4 in its meshset-ex
        // entry, where the others have -1.
        Add(rigid, "mb", &vb, 1, 2).skinMatrixIndex = 4;
        KXC_SUBOBJECT& pliable = obj.AddSubObject("s1", 0x202);
        Add(pliable, "mc", &va, 1, 5);
    }
    // Every meshset gets the same single strip; list, node and material are what set them apart.
    KXC_TRIGROUP& Add(KXC_SUBOBJECT& s, const char* name, List* list, int32_t node, int32_t material) {
        KXC_TRIGROUP& g = obj.AddMeshset(s, name, list, {{1, {0, 1, 2}}});
        g.nodeIndex = node;
        g.materialIndex = material;
        return g;
    }
    KXC_OBJECT* Bind() {
        KXC_OBJECT* o = obj.Bind();
        Point(o->pictures, pictures);
        return o;
    }
};

// Labels of the material and vertex descriptor records that the node lists
// point at, which other writers own.
void StandIns(KXWriter* chain, const KXC_OBJECT* o) {
    // One labelled word per material is enough, since the tests check where a pointer leads and
    // not what lies there.
    for (int32_t m = 0; m < o->materials.count; ++m) {
        const std::string name = kxcCIdent(o->materials[m].name);
        kxwPrintBinary(chain, "T2i", {"kxmaterial_", name, 0});
    }
    // Vertex descriptors are named per meshset, so the names are taken from the same index class
    // the PSP writer provides and not rebuilt here.
    KXCVtxListIndexPSP index(o);
    for (const KXCMeshsetPSP& m : index.meshsets()) kxwPrintBinary(chain, "T2i", {"kxvertexdesc_", m.name, 0});
}

class PspNodeExTest : public WriterTest {
protected:
    // The object supplies the meshsets and the tree supplies the nodes. They are the same for a
    // whole object and differ for a mesh object split off from its tree.
    Output Write(const KXC_OBJECT* object, const KXC_OBJECT* tree) {
        Chain chain;
        StandIns(chain, object);
        kxcOutputNodeExListPSP(chain, object, tree);
        return chain.Finish();
    }
};

TEST(NodeExTablesTest, NumbersMaterialsAndTexturesInObjectOrderAndListsByFirstUse) {
    Scene scene;
    KXC_OBJECT* o = scene.Bind();
    KXCNodeExTables t;
    // Building the tables writes nothing, so this test needs no chain. The result 0 means success,
    // and the assertions on sizes stop the test before a missing element is indexed.
    ASSERT_EQ(kxcBuildNodeExTables(o, o, &t), 0);
    ASSERT_EQ(t.nodes.size(), 4u);
    EXPECT_EQ(t.nodes[0].kind, KXC_NODEEX_NULL);
    EXPECT_EQ(t.nodes[2].kind, KXC_NODEEX_SIBONE);
    EXPECT_EQ(t.nodes[3].kind, KXC_NODEEX_MESH);

    const KXCNodeExNode& body = t.nodes[1];
    EXPECT_EQ(body.kind, KXC_NODEEX_MESH);
    // The union of the kinds of the body's subobjects: 0x101 | 0x202.
    EXPECT_EQ(body.meshKind, 0x303u);
    EXPECT_EQ(body.materials, (std::vector<int32_t>{2, 5}));  // used as 5 then 2
    EXPECT_EQ(body.textures, (std::vector<int32_t>{3, 7}));   // numbered 0, 1
    ASSERT_EQ(body.vertexLists.size(), 2u);
    // Lists are numbered by first use: ma brings in va, mb brings in vb, and mc finds va already
    // there, which leaves two lists for three meshsets.
    EXPECT_EQ(body.vertexLists[0], &scene.obj.lists[0].mesh);
    // These are meshset indices in the whole object. Index 0 is mz, which belongs to the arm.
    EXPECT_EQ(body.primLists, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(body.sets.size(), 2u);
    // Shader number: the first meshset of the whole object with the material.
    EXPECT_EQ(body.sets[0].material, 2);
    EXPECT_EQ(body.sets[0].number, 0);
    // Material 2 is first used by mz, meshset 0, although that meshset is not on this node.
    EXPECT_EQ(body.sets[0].shader, 0);
    EXPECT_EQ(body.sets[0].kind, 0x101u);
    EXPECT_EQ(body.sets[0].meshsets, (std::vector<int32_t>{2}));
    EXPECT_EQ(body.sets[1].number, 1);
    EXPECT_EQ(body.sets[1].shader, 1);
    EXPECT_EQ(body.sets[1].kind, 0x303u);
    // Meshsets of one material share a set even across subobjects, so ma and mc are together and
    // the set's kind is 0x303.
    EXPECT_EQ(body.sets[1].meshsets, (std::vector<int32_t>{1, 3}));
    // Numbers local to the node: material 5 is second in {2, 5}, va is first among the vertex
    // lists, and meshset 3 is third in {1, 2, 3}.
    const KXCNodeExMeshset& mc = t.meshsets[3];
    EXPECT_EQ(mc.localMaterial, 1);
    EXPECT_EQ(mc.localVertexList, 0);
    EXPECT_EQ(mc.localPrimList, 2);
}

TEST_F(PspNodeExTest, RecordsOfEveryKindWithTheirLinks) {
    Scene scene;
    KXC_OBJECT* o = scene.Bind();
    const Output out = Write(o, o);

    const size_t root = out.Label("kxnodeex_root"), body = out.Label("kxnodeex_body"),
                 bone = out.Label("kxnodeex_bone");
    for (size_t at : {root, body, bone}) EXPECT_EQ(at % 16, 0u);
    // The top bit is the pointer flag that the C source spells out. The low bits give the kind: 1
    // for null, 2 for mesh, 4 for SI bone.
    EXPECT_EQ(out.U32(root + kType), 0x80000001u);
    EXPECT_EQ(out.U32(body + kType), 0x80000002u);
    EXPECT_EQ(out.U32(bone + kType), 0x80000004u);
    // The field is 16 bits wide, so it has to be read as signed to give -1 for a node without a
    // matrix.
    EXPECT_EQ(int16_t(out.U16(root + kMatrix)), -1);
    EXPECT_EQ(out.U16(bone + kMatrix), 1);
    EXPECT_EQ(out.U16(bone + kNode), 2);
    EXPECT_TRUE(out.IsNull(root + kParent));
    EXPECT_TRUE(out.PointsTo(root + kChild, "kxnodeex_body"));
    EXPECT_TRUE(out.PointsTo(body + kParent, "kxnodeex_root"));
    EXPECT_TRUE(out.IsNull(body + kChild));
    EXPECT_TRUE(out.PointsTo(body + kSibling, "kxnodeex_bone"));
    EXPECT_EQ(out.I32(body + kRot), 16384);
    EXPECT_NE(out.text.find("\t\tNODEEX_ROT(  90.000000F,  0.000000F,  0.000000F ),\n"), std::string::npos);
    EXPECT_EQ(out.F32(body + kInvInit), 1.0f);

    // Mesh tail: sphere, half box, kind, the lists.
    EXPECT_EQ(out.F32(body + kTail + 24), 3.0f);
    EXPECT_EQ(out.U32(body + kMeshType), 0x303u);
    EXPECT_EQ(out.I32(body + kNMat), 2);
    EXPECT_TRUE(out.PointsTo(body + kNMat + 4, "kxmatptrlist_body"));
    EXPECT_EQ(out.I32(body + kNVtx), 2);
    EXPECT_TRUE(out.PointsTo(body + kNVtx + 4, "kxvtxlistptrlist_body"));
    // One entry per meshset, three in all, while the two meshsets that use va share one vertex
    // list entry.
    EXPECT_EQ(out.I32(body + kNPrim), 3);
    EXPECT_TRUE(out.PointsTo(body + kNPrim + 4, "kxprimlistptrlist_body"));
    EXPECT_EQ(out.I32(body + kNSet), 2);
    EXPECT_TRUE(out.PointsTo(body + kNSet + 4, "kxmaterialsetdesclist_body"));
    EXPECT_EQ(out.I32(body + kNTex), 2);
    EXPECT_TRUE(out.PointsTo(body + kNTex + 4, "kxtexnumlist_body"));
    EXPECT_TRUE(out.IsNull(body + kTexList));
    EXPECT_EQ(out.U32(body + kMeshRsv), 0u);

    // An SI bone: its bone length and no lists; a null node: only the reserved word.
    EXPECT_EQ(out.F32(bone + kTail), 2.5f);
    EXPECT_EQ(out.U32(bone + kTail + 4), 0u);
    EXPECT_EQ(out.text.find("kxmatptrlist_bone"), std::string::npos);
    EXPECT_EQ(out.U32(root + kTail), 0u);

    const size_t ptrs = out.Label("kxnodeexptrlist_obj");
    const char* order[] = {"kxnodeex_root", "kxnodeex_body", "kxnodeex_bone", "kxnodeex_arm"};
    // The pointer list follows node order, so a node index can be used directly as an index into
    // it.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(out.PointsTo(ptrs + 4 * i, order[i])) << i;

    // Records point at each other in both directions, root to body and body back to root. In C
    // each name must therefore be declared before the first record is defined.
    EXPECT_NE(out.text.find("KXS_NODEEXNULL kxnodeex_root[];\nKXS_NODEEXMESH kxnodeex_body[];\n"
                            "KXS_NODEEXSIBONE kxnodeex_bone[];\nKXS_NODEEXMESH kxnodeex_arm[];\n\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("/* Node 1 : body */\nKXS_NODEEXMESH kxnodeex_body[] =\n{\n\tNODEEXMESH(\n"
                            "\t\tNODEEX_NODEEXTYPE( KXD_NODEEXTYPE_MESH | KXD_NODEEXTYPE_POINTER ),\n"),
              std::string::npos);
    // The root has matrix index -1, which the source writes as the NIL constant, and no parent.
    EXPECT_NE(out.text.find("\t\tNODEEX_MATRIX( KXD_MTXIDX_NIL ),\n\t\tNODEEX_NODE(      0 ),\n"
                            "\t\tNODEEX_PARENT( NULL ),\n\t\tNODEEX_CHILD( (KXS_NODEEX *)kxnodeex_body ),\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\t\tNODEEX_MESHTYPE(\n\t\t\tKXD_NODEEXMESHTYPE_OPAQUE |\n"
                            "\t\t\tKXD_NODEEXMESHTYPE_TRANSPARENT |\n\t\t\tKXD_NODEEXMESHTYPE_RIGID |\n"
                            "\t\t\tKXD_NODEEXMESHTYPE_PLIABLE\n\t\t),\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\t\tNODEEX_BONE_LEN(  2.500000F ),\n\t\tNODEEX_RSV( 0x00000000 )\n\t),\n};\n\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\tNODEEXPTR(\n\t\tNODEEXPTR_NDEX( (KXS_NODEEX *)kxnodeex_arm )\n\t),\n};\n\n"),
              std::string::npos);
}

TEST_F(PspNodeExTest, PerNodeListsNumberMaterialsSetsAndTextures) {
    Scene scene;
    KXC_OBJECT* o = scene.Bind();
    const Output out = Write(o, o);

    // Materials 5 then 2 in use: listed 2, 5; material 5 maps two textures.
    const size_t mats = out.Label("kxmatptrlist_body");
    // Each entry is a type word and a pointer. Material 2 has one texture and type 1, material 5
    // has two textures and type 2.
    EXPECT_EQ(out.U32(mats), 1u);
    EXPECT_TRUE(out.PointsTo(mats + 4, "kxmaterial_mat2"));
    EXPECT_EQ(out.U32(mats + 8), 2u);
    EXPECT_TRUE(out.PointsTo(mats + 12, "kxmaterial_mat5"));

    EXPECT_TRUE(out.Has("kxvtxlistptrlist_body"));
    const size_t prims = out.Label("kxprimlistptrlist_body");
    // The entries keep their place, one per meshset, but have type none and a null pointer.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out.U32(prims + 8 * k), 0u);
        EXPECT_TRUE(out.IsNull(prims + 8 * k + 4));
    }

    // One meshset-ex list per material set, named after its first meshset.
    const size_t setB = out.Label("kxmeshsetexlist_mb");
    // The entry's type is the rigid or pliable part of the subobject's kind, 0x100 out of 0x101.
    // It is followed by the skin matrix index 4 and the local vertex list 1, which is vb.
    EXPECT_EQ(out.U32(setB), 0x100u);
    EXPECT_EQ(out.I32(setB + 4), 4);
    EXPECT_EQ(out.I32(setB + 8), 1);
    EXPECT_EQ(out.I32(setB + 12), -1);
    EXPECT_EQ(out.I32(setB + 16), -1);
    const size_t setA = out.Label("kxmeshsetexlist_ma");
    // No skin matrix was set on ma, so the matrix index is -1. Entries are 32 bytes apart, which
    // puts mc at setA + 32, and it names the same vertex list 0 as ma.
    EXPECT_EQ(out.I32(setA + 4), -1);
    EXPECT_EQ(out.I32(setA + 8), 0);
    EXPECT_EQ(out.U32(setA + 32), 0x200u);  // mc
    EXPECT_EQ(out.I32(setA + 32 + 8), 0);

    const size_t desc = out.Label("kxmaterialsetdesclist_body");
    // One 32-byte descriptor per material set: the kind first, then index words, the number of
    // meshsets and the pointer to their list. The set for material 2 holds mb alone, the one for
    // material 5 holds ma and mc.
    EXPECT_EQ(out.U32(desc), 0x101u);
    EXPECT_EQ(out.I32(desc + 4), 0);
    EXPECT_EQ(out.I32(desc + 8), 0);
    EXPECT_EQ(out.I32(desc + 12), 1);
    EXPECT_TRUE(out.PointsTo(desc + 16, "kxmeshsetexlist_mb"));
    EXPECT_EQ(out.U32(desc + 32), 0x303u);
    EXPECT_EQ(out.I32(desc + 36), 1);
    EXPECT_EQ(out.I32(desc + 40), 1);
    EXPECT_EQ(out.I32(desc + 44), 2);
    EXPECT_TRUE(out.PointsTo(desc + 48, "kxmeshsetexlist_ma"));

    const size_t tex = out.Label("kxtexnumlist_body");
    // Texture numbers are 16-bit and count the textures in use, so pictures 3 and 7 appear as 0
    // and 1.
    EXPECT_EQ(out.U16(tex), 0);
    EXPECT_EQ(out.U16(tex + 2), 1);
    EXPECT_NE(out.text.find("Sint16 kxtexnumlist_body[] =\n{\n\t0, 1, \n};\n\n"), std::string::npos);

    EXPECT_NE(out.text.find("\t\tMAT_TYPE( KXD_MATTYPE_DATA_MULTI ),\n\t\tMAT_PTR( kxmaterial_mat5 )\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\t\tPRIMTYPE( KXD_PRIMTYPE_PSP_NONE ),\n\t\tPRIMLIST( NULL )\n"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tMSSTEX_TYPE(\n\t\t\tKXD_MESHSETEXTYPE_PLIABLE\n\t\t),\n"
                            "\t\tMSST_MATRIX( KXD_MTXIDX_NIL ),\n\t\tMSST_VTXLIST( 0 ),\n\t\tMSST_PRIMLIST( -1 ),\n"),
              std::string::npos);
    // Each family for every node before the next family.
    const size_t lastMats = out.text.find("kxmatptrlist_arm[] =");
    EXPECT_LT(out.text.find("kxmatptrlist_body[] ="), lastMats);
    EXPECT_LT(lastMats, out.text.find("kxvtxlistptrlist_body[] ="));
    EXPECT_LT(out.text.find("kxmaterialsetdesclist_arm[] ="), out.text.find("kxtexnumlist_body[] ="));
    // All the lists come before the node records, which refer to them by name.
    EXPECT_LT(out.text.find("kxtexnumlist_arm[] ="), out.text.find("kxnodeex_root[];"));
}

// The tree has four nodes, but the meshsets of this object lie on just two of them. Those two
// records are expected, and the names of the others must not appear even as links.
TEST_F(PspNodeExTest, MeshObjectWritesOnlyItsOwnNodesWithoutLinks) {
    Scene tree;
    KXC_OBJECT* t = tree.Bind();
    Object mesh("obj_arm");
    mesh.object.flags = ZQC_OBJECT_MESH_ONLY;
    mesh.AddMaterial("skin");
    List& l = mesh.AddList("vm");
    KXC_SUBOBJECT& s = mesh.AddSubObject("s", 0x201);
    // The root carries no geometry in the tree; a meshset of this object makes it a mesh node.
    for (int32_t node : {3, 0}) {
        KXC_TRIGROUP& g = mesh.AddMeshset(s, "g" + std::to_string(node), &l, {{1, {0, 1, 2}}});
        g.nodeIndex = node;
    }
    KXC_OBJECT* o = mesh.Bind();
    const Output out = Write(o, t);

    EXPECT_FALSE(out.Has("kxnodeex_body"));
    EXPECT_FALSE(out.Has("kxnodeex_bone"));
    const size_t root = out.Label("kxnodeex_root"), arm = out.Label("kxnodeex_arm");
    // The root is a null node in the tree, so its mesh type here comes from the meshset placed on
    // it.
    EXPECT_EQ(out.U32(root + kType), 0x80000002u);
    EXPECT_EQ(out.U32(arm + kMeshType), 0x201u);
    for (size_t at : {root, arm})
        for (size_t link : {kParent, kChild, kSibling}) EXPECT_TRUE(out.IsNull(at + link)) << at << " " << link;
    const size_t ptrs = out.Label("kxnodeexptrlist_obj_arm");
    // The list is named after the mesh object and not after the tree.
    EXPECT_TRUE(out.PointsTo(ptrs, "kxnodeex_root"));
    EXPECT_TRUE(out.PointsTo(ptrs + 4, "kxnodeex_arm"));
    EXPECT_EQ(out.text.find("kxnodeex_body"), std::string::npos);
}

TEST_F(PspNodeExTest, NodeTreeObjectPointsAtNoLists) {
    Scene scene;
    KXC_OBJECT* tree = scene.Bind();
    // What the separation leaves: the nodes without geometry.
    tree->flags = ZQC_OBJECT_NODE_TREE_ONLY;
    // Cleared after Bind, on the bound object itself, so the nodes and their flags remain while
    // the meshsets are gone.
    zqcClearList(&tree->subObjects);
    const Output out = Write(tree, tree);

    const size_t body = out.Label("kxnodeex_body");
    // With no meshsets left, the mesh type rests on the node's own flags.
    EXPECT_EQ(out.U32(body + kType), 0x80000002u);
    // A zero count must go with a null pointer, because no list is written for the pointer to
    // name.
    for (size_t count : {kNMat, kNVtx, kNPrim, kNSet, kNTex}) {
        EXPECT_EQ(out.I32(body + count), 0) << count;
        EXPECT_TRUE(out.IsNull(body + count + 4)) << count;
    }
    EXPECT_EQ(out.text.find("kxmatptrlist_"), std::string::npos);
    EXPECT_NE(out.text.find("\t\tNODEEX_N_VTXLIST( 0 ),\n\t\tNODEEX_VTXLISTPTR_LIST( NULL ),\n"), std::string::npos);
}

TEST_F(PspNodeExTest, NodeNamedLikeItsObjectKeepsItsListsApart) {
    Scene scene("obj");
    KXC_OBJECT* o = scene.Bind();
    // The chain is driven by hand here because a second writer has to run on it. The object's own
    // primitive list goes out first and takes the label kxprimlistptrlist_obj, the same one the
    // node's list would get without its _node suffix.
    Chain chain;
    StandIns(chain, o);
    kxcOutputPrimListPtrListPSP(chain, o);
    kxcOutputNodeExListPSP(chain, o, o);
    const Output out = chain.Finish();

    const size_t node = out.Label("kxnodeex_obj");
    EXPECT_TRUE(out.PointsTo(node + kNMat + 4, "kxmatptrlist_obj_node"));
    EXPECT_TRUE(out.PointsTo(node + kNPrim + 4, "kxprimlistptrlist_obj_node"));
    // The object's own list keeps its name and its four entries.
    const size_t objectList = out.Label("kxprimlistptrlist_obj");
    EXPECT_NE(objectList, out.Label("kxprimlistptrlist_obj_node"));
    // The first and last matches being the same place means the name is defined once. A second
    // definition would make the C source invalid.
    EXPECT_EQ(out.text.find("kxprimlistptrlist_obj[] ="), out.text.rfind("kxprimlistptrlist_obj[] ="));
}

TEST_F(PspNodeExTest, MeshsetOutsideTheTreeIsReportedAndLeftOut) {
    Scene tree;
    KXC_OBJECT* t = tree.Bind();
    Object mesh("m");
    mesh.object.flags = ZQC_OBJECT_MESH_ONLY;
    mesh.AddMaterial("skin");
    List& l = mesh.AddList("vm");
    KXC_SUBOBJECT& s = mesh.AddSubObject("s", 0x101);
    mesh.AddMeshset(s, "inside", &l, {{1, {0, 1, 2}}}).nodeIndex = 1;
    // The tree has nodes 0 to 3, so index 9 lies outside it.
    mesh.AddMeshset(s, "outside", &l, {{1, {0, 1, 2}}}).nodeIndex = 9;
    KXC_TRIGROUP& noMaterial = mesh.AddMeshset(s, "nomaterial", &l, {{1, {0, 1, 2}}});
    noMaterial.nodeIndex = 1;
    // The object has a single material, so index 3 lies outside its list even though the node is
    // valid.
    noMaterial.materialIndex = 3;
    KXC_OBJECT* o = mesh.Bind();
    // The error code outlives the call that sets it. Clearing it first ties the 100 below to this
    // write, and clearing it afterwards keeps it from reaching later tests.
    kxcResetError();
    const Output out = Write(o, t);
    EXPECT_EQ(kxcGetLastError(), 100);
    kxcResetError();

    const size_t body = out.Label("kxnodeex_body");
    // Of the two meshsets on node 1, the one with the invalid material is dropped and the count is
    // 1. The rest of the output is still written despite the error.
    EXPECT_EQ(out.I32(body + kNPrim), 1);
    EXPECT_FALSE(out.Has("kxnodeex_root"));
}

}  // namespace
