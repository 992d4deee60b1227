// The C source of the PSP primitive lists and node-ex records compiles
// against the PSP format header, and the header's records lay their fields
// out as the binary files do (pointers aside, which are host-sized there).
#include <gtest/gtest.h>

#include <string>

#include "nodes/zqc_node.h"
#include "psp/kxc_out_psp.h"
#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Captures the C text of the PSP primitive lists and node-ex records for a small node tree and
// compiles it against kxformat_psp.h. Those records point at materials and vertex descriptors that
// the two writers under test do not define, so StandIns declares them from the same bound object,
// ahead of the captured text. Layout checks on the header's structs are compiled in the same unit.
class PspCSourceNodeExTest : public WriterTest {};

// What the material and vertex writers would have defined before.
std::string StandIns(const KXC_OBJECT* o) {
    // The guards let a definition already made by the header win, avoiding a clash of macros.
    std::string s =
        "#ifndef KXD_MATTYPE_DATA_SINGLE\n#define KXD_MATTYPE_DATA_SINGLE 1\n#define KXD_MATTYPE_DATA_MULTI 2\n#endif\n"
        "#ifndef KXD_VTXLIST_PSP_VTXDESC_SINGLE\n#define KXD_VTXLIST_PSP_VTXDESC_SINGLE 1\n#endif\n";
    // Labels go through kxcCIdent so that they match the references in the text: "two maps"
    // becomes kxmaterial_two_maps. A bare extern is enough because the unit is compiled without
    // being linked.
    for (int32_t m = 0; m < o->materials.count; ++m)
        s += "extern Uint32 kxmaterial_" + kxcCIdent(o->materials[m].name) + "[];\n";
    for (const KXC_MESH* l = o->meshes.head; l; l = l->next)
        s += "extern Uint32 kxvertexdesc_" + kxcCIdent(l->name) + "[];\n";
    return s;
}

TEST_F(PspCSourceNodeExTest, PrimitiveListsAndNodeExRecordsCompile) {
    options_.indexFormat = 1;
    Object obj("my obj");
    KXC_NODE& root = obj.AddNode("root", -1);
    // The tree is linked by hand: node 0 has node 1 as first child, and node 1 leads to its
    // sibling, node 2.
    root.firstChild = 1;
    root.rotation = {-0.5f, 0.25f, 3.0f};
    KXC_NODE& body = obj.AddNode("my obj", 0);  // named like its object
    body.flags = ZQC_NODE_RIGID_MESH;
    body.parent = 0;
    body.nextSibling = 2;
    body.runtimeFlags = KXD_NODETYPE_BBOX_DATA | KXD_NODETYPE_ROTATE_TYPE_ZYX;
    KXC_NODE& bone = obj.AddNode("bone */", 1);
    bone.flags = ZQC_NODE_IK_EFFECTOR;
    bone.parent = 0;
    obj.AddMaterial("plain");
    obj.AddMaterial("two maps");
    obj.AddTexture(1).pictureIndex = 1;
    obj.AddTexture(1).pictureIndex = 0;
    List& a = obj.AddList("va");
    List& b = obj.AddList("vb");
    KXC_SUBOBJECT& s = obj.AddSubObject("s", 0x201);
    KXC_TRIGROUP& g0 = obj.AddMeshset(s, "m0", &a, {{1, {0, 1, 2, 3}}});
    g0.nodeIndex = 1;
    g0.skinMatrixIndex = 3;
    // This meshset has no primitives, yet its kxprimdesc_m1 is expected below. It shares node 1
    // with m0 but uses another list and material, so the node has two of each to gather.
    KXC_TRIGROUP& g1 = obj.AddMeshset(s, "m1", &b, {});
    g1.nodeIndex = 1;
    g1.materialIndex = 1;
    // Two pictures cover the indexes 0 and 1 that the textures use. They are attached to the bound
    // object, so this follows Bind.
    std::vector<KXC_PICTURE> pictures(2);
    KXC_OBJECT* o = obj.Bind();
    Point(o->pictures, pictures);

    outtest::Capture capture;
    capture.Run([&](KXWriter* chain) {
        kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 2);
        kxcOutputPrimListPtrListPSP(chain, o);
        kxcOutputNodeExListPSP(chain, o, o);
        kxwEndChunk(chain);
    });
    for (const char* record :
         {"kxprimidxlist_m0", "kxprimdesc_m1", "kxprimlistptrlist_my_obj[]", "kxmatptrlist_my_obj_node",
          "kxvtxlistptrlist_my_obj_node", "kxmeshsetexlist_m0", "kxmaterialsetdesclist_my_obj_node",
          "kxtexnumlist_my_obj_node", "KXS_NODEEXSIBONE kxnodeex_bone___", "kxnodeexptrlist_my_obj"})
        EXPECT_TRUE(capture.Has(record)) << record;

    // Differences of offsets are used where a pointer earlier in the struct could move both fields
    // on a 64-bit host; the distance between them stays the same.
    const std::string layout =
        "typedef char node[offsetof(KXS_NODEEX, node) == 10 ? 1 : -1];\n"
        "typedef char tail[offsetof(KXS_NODEEX, invinit_mtx) - offsetof(KXS_NODEEX, trn) == 40 ? 1 : -1];\n"
        "typedef char mesh[offsetof(KXS_NODEEXMESH, nMat) - offsetof(KXS_NODEEXMESH, center) == 32 ? 1 : -1];\n"
        "typedef char msst[sizeof(KXS_MESHSETEX) == 32 ? 1 : -1];\n";
    EXPECT_EQ(outtest::CompileC(StandIns(o) + capture.source + layout, "pspnodeex", "kxformat_psp.h"), "")
        << capture.source;
}

}  // namespace
