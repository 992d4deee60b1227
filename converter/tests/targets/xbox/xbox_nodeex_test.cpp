// Xbox node-ex output: the per-node material, vertex-list and primitive-list
// pointer lists read back from the binary file.
#include <gtest/gtest.h>

#include <string>

#include "nodes/zqc_node.h"
#include "targets/d3d9/out_d3d9_fixture.h"
#include "xbox/kxc_out_xbox.h"

using namespace d3d9test;

namespace {

// root (null) with the child body (mesh); meshsets mb (material 1, list vb)
// then ma (material 0, list va) belong to body. Material 1 has two textures.
struct Scene {
    Object obj{"obj"};
    std::vector<KXC_PICTURE> pictures = std::vector<KXC_PICTURE>(2);

    Scene() {
        KXC_NODE& root = obj.AddNode("root", -1);
        root.firstChild = 1;
        KXC_NODE& body = obj.AddNode("body", 0);
        body.flags = ZQC_NODE_RIGID_MESH;
        body.parent = 0;
        obj.AddMaterial("plain");
        obj.AddMaterial("twice");
        obj.AddTexture(1).pictureIndex = 0;
        obj.AddTexture(1).pictureIndex = 1;
        List& va = obj.AddList("va");
        List& vb = obj.AddList("vb");
        KXC_SUBOBJECT& s = obj.AddSubObject("s0", 0x101);
        Add(s, "mb", &vb, 1);
        Add(s, "ma", &va, 0);
    }
    void Add(KXC_SUBOBJECT& s, const char* name, List* list, int32_t material) {
        KXC_TRIGROUP& g = obj.AddMeshset(s, name, list, {{1, {0, 1, 2}}});
        g.nodeIndex = 1;
        g.materialIndex = material;
    }
    KXC_OBJECT* Bind() {
        KXC_OBJECT* o = obj.Bind();
        Point(o->pictures, pictures);
        return o;
    }
};

class XboxNodeExTest : public WriterTest {};

TEST_F(XboxNodeExTest, NodeListsPointAtTheXboxRecords) {
    Scene scene;
    KXC_OBJECT* o = scene.Bind();
    Chain chain;
    // Labels of the records the other writers own.
    for (const char* label : {"kxmatdesc_plain", "kxmatdesc_twice", "kxvertexdesc_va", "kxvertexdesc_vb",
                              "kxprimitivestriplist_ma", "kxprimitivestriplist_mb"})
        kxwPrintBinary(chain, "T1i", {label, 0});
    ASSERT_TRUE(kxcOutputNodeExListXB(chain, o, o));
    const Output out = chain.Finish();

    const size_t mats = out.Label("kxmatptrlist_body");
    EXPECT_EQ(out.U32(mats), 0u);
    EXPECT_TRUE(out.PointsTo(mats + 4, "kxmatdesc_plain"));
    EXPECT_EQ(out.U32(mats + 8), 18u);
    EXPECT_TRUE(out.PointsTo(mats + 12, "kxmatdesc_twice"));
    EXPECT_NE(out.text.find("\t\tMAT_TYPE( KXD_MATTYPE_TEXMATTYPE2 | KXD_MATTYPE_TEXTURE2 ),\n"), std::string::npos)
        << out.text;

    const size_t lists = out.Label("kxvtxlistptrlist_body");
    EXPECT_EQ(out.U32(lists), 1u);
    EXPECT_TRUE(out.PointsTo(lists + 4, "kxvertexdesc_vb")) << "first use first";
    EXPECT_TRUE(out.PointsTo(lists + 12, "kxvertexdesc_va"));

    const size_t prims = out.Label("kxprimlistptrlist_body");
    EXPECT_EQ(out.U32(prims), 1u);
    EXPECT_TRUE(out.PointsTo(prims + 4, "kxprimitivestriplist_mb"));
    EXPECT_TRUE(out.PointsTo(prims + 12, "kxprimitivestriplist_ma"));
    EXPECT_TRUE(out.Has("kxnodeexptrlist_obj"));
    EXPECT_TRUE(out.Has("kxmaterialsetdesclist_body"));
}

}  // namespace
