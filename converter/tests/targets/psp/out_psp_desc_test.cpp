// PSP vertex descriptors and the vertex-list pointer list: flag and type
// words, scales, descriptor kinds, meshsets sharing a list, refused palettes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "targets/psp/out_psp_fixture.h"

using namespace psptest;

namespace {

// Writes vertex lists for small objects and reads the descriptors back from the binary by label
// and field offset, with the C text checked where wording or order matters. OneList serves the
// tests with a single list drawn once; SharedList adds lists whose meshsets compete for the same
// labels. Options have to be set before the writer runs, and vertices added before OneList::Bind,
// which builds its strip from them. The last tests cover a palette that is refused and a meshset
// without strips.
class PspDescTest : public PspTest {};

// Labels the dump names more than once.
std::vector<std::string> RepeatedLabels(const std::string& dump) {
    std::map<std::string, int> seen;
    const std::string open = "Top of data \"";
    for (size_t at = dump.find(open); at != std::string::npos; at = dump.find(open, at + 1)) {
        // The label starts right behind the opening quote, which is part of the searched text, and
        // runs to the next quote.
        const size_t name = at + open.size();
        ++seen[dump.substr(name, dump.find('"', name) - name)];
    }
    std::vector<std::string> repeated;
    for (const auto& [label, n] : seen)
        if (n > 1) repeated.push_back(label);
    return repeated;
}

TEST_F(PspDescTest, FlagsTypeScaleAndKindFollowListMaterialAndOptions) {
    struct Case {
        const char* what;
        // Given to OneList as the number of UV sets of the list, independent of the number of
        // textures: the first case has a texture but no UVs.
        int32_t uvSets;
        std::vector<uint32_t> textures;  // flags of the material's maps
        int32_t weightFormat, palette, posFormat, threeAxis, indexed;
        // The expected words are sums of header bits. Flag 0x11 is NO_UV 0x1 with VTX_COMPRESS
        // 0x10; type 0x1180 is INDEX_U16 0x1000 with POS_F32 0x180. The weight count is stored
        // less one from bit 14 up: a palette of 4 gives 3 << 14 = 0xC000, one of 8 gives 0x1C000.
        uint32_t flag, type;
        const char* record;
        // The type word of the pointer list entry. Indexing moves single from 1 to 4, and
        // three-axis scale has values of its own, such as 0x400 and 0x2000.
        int32_t kind;
        // Its length sets how many floats are compared, one or three.
        std::vector<float> scale;
    };
    const Case cases[] = {
        {"no UVs, textured", 0, {0}, 0, 0, 0, 0, 0, 0x101, 0x180, "KXS_VTXLIST_PSP_VTXDESC_SINGLE", 1, {1}},
        {"first map environment", 1, {0x100}, 0, 0, 0, 0, 0, 0x202, 0x183, "KXS_VTXLIST_PSP_VTXDESC_SINGLE", 1, {1}},
        {"second map environment", 1, {0, 0x100}, 0, 0, 0, 0, 0, 0x20102, 0x183, "KXS_VTXLIST_PSP_VTXDESC_MULTI", 2,
         {1}},
        {"UINT16_15 weights, palette 4", 0, {}, 2, 4, 0, 0, 0, 0x1, 0x400 | 0xC000 | 0x180,
         "KXS_VTXLIST_PSP_VTXDESC_SINGLE", 1, {1}},
        {"palette 8", 0, {}, 1, 8, 0, 0, 0, 0x1, 0x200 | 0x1C000 | 0x180, "KXS_VTXLIST_PSP_VTXDESC_SINGLE", 1, {1}},
        {"indexed", 0, {}, 0, 0, 0, 0, 1, 0x1, 0x1180, "KXS_VTXLIST_PSP_VTXDESC_SINGLE", 4, {1}},
        {"SINT16_15: no compression, scale 1", 0, {}, 0, 0, 1, 0, 0, 0x1, 0x100, "KXS_VTXLIST_PSP_VTXDESC_SINGLE", 1,
         {1}},
        {"SINT16_SCALED", 0, {}, 0, 0, 2, 0, 0, 0x11, 0x100, "KXS_VTXLIST_PSP_VTXDESC_SINGLE", 1, {4}},
        {"three-axis", 0, {}, 0, 0, 2, 1, 0, 0x11, 0x100, "KXS_VTXLIST_PSP_VTXDESC_SINGLE_3SCALE", 0x400, {2, 3, 5}},
        {"three-axis, indexed, multi", 2, {0, 0}, 0, 0, 2, 1, 1, 0x10114, 0x1103,
         "KXS_VTXLIST_PSP_VTXDESC_MULTI_3SCALE", 0x2000, {2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.weightFormat = c.weightFormat;
        options_.vtxPosFormat = c.posFormat;
        options_.indexFormat = c.indexed;
        OneList one(c.uvSets);
        KXC_OBJECT& o = one.obj.object;
        o.posFormat = c.posFormat;
        o.use3AxisScale = c.threeAxis;
        // Both scales are set in every case, so the result shows which one was chosen: formats 0
        // and 1 must give 1 and ignore them, format 2 gives 4, and with three axes 2, 3, 5.
        o.posScale = 4;
        o.posScale3 = {2, 3, 5};
        for (uint32_t flags : c.textures) one.obj.AddTexture(0).flags = flags;
        one.list->AddVertex({0, 0, 0});
        if (c.palette > 0) {
            one.list->mesh.weightsPerVertex = 1;
            // Values from 10 up cannot be mistaken for positions in the palette.
            for (int32_t k = 0; k < c.palette; ++k) one.list->palette.push_back(10 + k);
        }
        const Output out = WriteVertexLists(one.Bind());
        const size_t desc = out.Label("kxvertexdesc_L");
        EXPECT_EQ(out.U32(desc + kDescFlag), c.flag);
        EXPECT_EQ(out.U32(desc + kDescType), c.type);
        EXPECT_NE(out.text.find(std::string(c.record) + " kxvertexdesc_L[] ="), std::string::npos) << out.text;
        for (size_t k = 0; k < c.scale.size(); ++k) EXPECT_EQ(out.F32(desc + kDescScale + 4 * k), c.scale[k]);
        EXPECT_EQ(out.I32(desc + kDescBoneNum), c.palette);
        if (c.palette > 0) {
            EXPECT_TRUE(out.PointsTo(desc + kDescBones, "kxbonematrixlist_L"));
            // Looks at the last entry, which shows that the list is complete: for a palette of 4
            // it lies 12 bytes in and holds 13.
            EXPECT_EQ(out.I32(out.Label("kxbonematrixlist_L") + 4 * (c.palette - 1)), 10 + c.palette - 1);
        } else {
            EXPECT_TRUE(out.IsNull(desc + kDescBones));
        }
        const size_t list = out.Label("kxvtxlistptrlist_o");
        EXPECT_EQ(out.I32(list), c.kind);
        EXPECT_TRUE(out.PointsTo(list + 4, "kxvertexdesc_L"));
    }
}

TEST_F(PspDescTest, DescriptorTextNamesEveryFlagAndElement) {
    OneList one;
    // A texture on a list without UVs, which is why the text below has both NO_UV and TEX1NORMAL.
    one.obj.AddTexture(0);
    one.list->AddVertex({0, 0, 0});
    const Output out = WriteVertexLists(one.Bind());
    const std::string expected =
        "KXS_VTXLIST_PSP_VTXDESC_SINGLE kxvertexdesc_L[] =\n{\n"
        "\tVTXLIST_FLAG(\n\t\t KXD_VTXFLAG_PSP_NO_UV\n\t\t| KXD_VTXFLAG_PSP_TEX1NORMAL\n\t),\n"
        "\tVTXTYPE(\n\t\t KXD_VTXELEMENT_PSP_WEIGHT_NONE\n\t\t | KXD_VTXELEMENT_PSP_TEX_NONE\n"
        "\t\t | KXD_VTXELEMENT_PSP_COL_NONE\n\t\t | KXD_VTXELEMENT_PSP_NRM_NONE\n\t\t | KXD_VTXELEMENT_PSP_POS_F32\n"
        "\t\t | KXD_VTXELEMENT_PSP_INDEX_NONE\n\t\t | KXD_VTXELEMENT_PSP_BLEND_NONE\n\t\t | KXD_VTXELEMENT_PSP_NORMAL\n"
        "\t),\n"
        "\tVTXSTRIDE(\n\t\t0,0,0,0,12,12\n\t),\n"
        "\tVTX_STRIP_NUM(1),\n\tVTX_NUMLIST_PTR(kxvtxnumlist_L),\n\tVTX_LIST_PTR(kxvtxbuff_L),\n"
        "\tVTX_BONEIDXLIST_PTR( NULL ),\n\tVTX_BONEIDX_NUM(0),\n\tVTX_VERTEX_NUM(1),\n\t0,0,\n"
        "\tVTX_VERTEX_SCALE(1.000000),\n};\n\n"
        "KXS_VTXLISTPTR kxvtxlistptrlist_o[] =\n{\n"
        "\tVTXLISTPTR(\n\t\tVTXLISTTYPE( KXD_VTXLIST_PSP_VTXDESC_SINGLE ),\n\t\tVTXLIST( kxvertexdesc_L )\n\t),\n"
        "};\n\n";
    // The descriptor and the pointer list are searched as one string, so their order and the lack
    // of anything between them are tested along with the wording.
    EXPECT_NE(out.text.find(expected), std::string::npos) << out.text;
}

// Lists "L" (two meshsets) and "L_1", whose name the numbering of L's
// meshsets would take; the last meshset of L has two textures.
struct SharedList {
    Object obj{"o"};
    // The three pointers lead into obj, so a copied SharedList would still refer to the lists of
    // the original.
    List* shared;
    List* other;
    // No meshset draws this list. It shows what remains of such a list: a null entry, and a buffer
    // just when indexing is on.
    List* unused;
    SharedList() {
        // The pointers are taken while more lists are still to come, which relies on earlier lists
        // staying in place when AddList is called again.
        shared = &obj.AddList("L", 0, 0);
        other = &obj.AddList("L_1", 0, 0);
        unused = &obj.AddList("U", 0, 0);
        shared->mesh.weightsPerVertex = 1;
        shared->palette = {2, 5};
        for (int i = 0; i < 3; ++i) {
            shared->AddVertex({float(i), 0, 0});
            other->AddVertex({0, float(i), 0});
        }
        unused->AddVertex({0, 0, 0});
        obj.AddMaterial("one");
        obj.AddMaterial("two");
        obj.AddTexture(0);
        obj.AddTexture(1);
        obj.AddTexture(1);
        KXC_SUBOBJECT& s = obj.AddSubObject("s", 1);
        obj.AddMeshset(s, "a", shared, {{1, {0, 1, 2}}});
        obj.AddMeshset(s, "c", other, {{1, {0, 1}}});
        // Comes last for list "L" and differs from its first meshset in strips, vertex order and
        // material, so the tests can tell which of the two a record was made from.
        obj.AddMeshset(obj.AddSubObject("t", 1), "b", shared, {{1, {2, 1}}, {1, {0}}}).materialIndex = 1;
    }
};

TEST_F(PspDescTest, MeshsetsSharingAListGetArraysOfTheirOwn) {
    for (int32_t indexed : {0, 1}) {
        SCOPED_TRACE(indexed);
        options_.indexFormat = indexed;
        SharedList s;
        const Output out = WriteVertexLists(s.obj.Bind());
        EXPECT_TRUE(RepeatedLabels(out.dump).empty());
        EXPECT_FALSE(out.Has("kxvertexdesc_L"));
        // Two meshsets on "L" are numbered _0 and _1, but L_1 is the name of the other list, so
        // the second one gets a trailing underscore: L_1_.
        const size_t a = out.Label("kxvertexdesc_L_0"), b = out.Label("kxvertexdesc_L_1_"),
                     c = out.Label("kxvertexdesc_L_1");
        EXPECT_TRUE(out.PointsTo(a + kDescNumList, "kxvtxnumlist_L_0"));
        EXPECT_TRUE(out.PointsTo(b + kDescNumList, "kxvtxnumlist_L_1_"));
        EXPECT_TRUE(out.PointsTo(c + kDescNumList, "kxvtxnumlist_L_1"));
        // Three with or without indices: the strips hold 2 + 1 entries, and the list itself has
        // three vertices.
        EXPECT_EQ(out.I32(b + kDescVertexNum), 3);
        EXPECT_EQ(out.U16(b + kDescStrips), 2);
        if (indexed) {
            // One buffer per list in list order, the shared one read by both.
            EXPECT_TRUE(out.PointsTo(a + kDescBuffer, "kxvtxbuff_L"));
            EXPECT_TRUE(out.PointsTo(b + kDescBuffer, "kxvtxbuff_L"));
            EXPECT_TRUE(out.Has("kxvtxbuff_U"));
        } else {
            EXPECT_TRUE(out.PointsTo(a + kDescBuffer, "kxvtxbuff_L_0"));
            EXPECT_TRUE(out.PointsTo(b + kDescBuffer, "kxvtxbuff_L_1_"));
            // Without indices the buffer follows the strips. The first strip of this meshset
            // starts with vertex 2, whose x is 2; the two weights take 8 bytes, so x is at offset
            // 8.
            EXPECT_EQ(out.F32(out.Label("kxvtxbuff_L_1_") + 8), 2.0f);  // behind two float weights
            EXPECT_FALSE(out.Has("kxvtxbuff_U"));
        }
        EXPECT_TRUE(out.PointsTo(c + kDescBuffer, "kxvtxbuff_L_1"));
        // The palette is the list's: one bone matrix list for both meshsets.
        EXPECT_TRUE(out.PointsTo(a + kDescBones, "kxbonematrixlist_L"));
        EXPECT_TRUE(out.PointsTo(b + kDescBones, "kxbonematrixlist_L"));
        EXPECT_EQ(CountOf(out.text, "Sint32 kxbonematrixlist_L[]"), 1);

        // Entries in list order: L through its last meshset (two textures),
        // L_1, and U, which no meshset draws.
        const size_t list = out.Label("kxvtxlistptrlist_o");
        EXPECT_EQ(out.I32(list), indexed ? 8 : 2);
        EXPECT_TRUE(out.PointsTo(list + 4, "kxvertexdesc_L_1_"));
        EXPECT_EQ(out.I32(list + 8), indexed ? 4 : 1);
        EXPECT_TRUE(out.PointsTo(list + 12, "kxvertexdesc_L_1"));
        // Entries take 8 bytes, so the pointer of the third one is at 2 * 8 + 4 = 20.
        EXPECT_TRUE(out.IsNull(list + 20));
        EXPECT_NE(out.text.find("\t\tVTXLIST( NULL )\n"), std::string::npos);
    }
}

TEST_F(PspDescTest, TheSharedEntryPointsToTheLastMeshsetsDescriptor) {
    SharedList s;
    KXC_OBJECT* o = s.obj.Bind();
    Chain chain;
    kxcOutputVtxListPtrListPSP(chain, o);
    // Appends one more entry after the complete list, so its text must be the very end of the
    // output.
    kxcOutputVtxListPtrEntryPSP(chain, o, &s.shared->mesh);
    const Output out = chain.Finish();
    const std::string entry =
        "\tVTXLISTPTR(\n\t\tVTXLISTTYPE( KXD_VTXLIST_PSP_VTXDESC_MULTI ),\n\t\tVTXLIST( kxvertexdesc_L_1_ )\n\t),\n";
    // Without this the unsigned subtraction below would wrap around on a short text and substr
    // would throw.
    ASSERT_GT(out.text.size(), entry.size());
    EXPECT_EQ(out.text.substr(out.text.size() - entry.size()), entry);
}

TEST_F(PspDescTest, APaletteAboveEightIsRefusedBeforeAnythingIsWritten) {
    // Has to exist before the writer runs, because its constructor installs the callbacks that
    // collect the error.
    Messages messages;
    options_.weightFormat = 1;
    SharedList s;
    s.other->mesh.weightsPerVertex = 2;
    // Nine bones, one above the limit. The list before it has a valid palette, so empty output
    // shows that the palettes are checked before the first list is written.
    s.other->palette = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const Output out = WriteVertexLists(s.obj.Bind());
    // Also guards the next lines: the callback stores a code and a text together, so one code
    // means that errors[0] exists.
    ASSERT_EQ(messages.codes, std::vector<int>{100});
    EXPECT_NE(messages.errors[0].find("\"L_1\""), std::string::npos) << messages.errors[0];
    // The blanks keep a 9 inside a longer number or a name from matching.
    EXPECT_NE(messages.errors[0].find(" 9 "), std::string::npos) << messages.errors[0];
    EXPECT_TRUE(out.labels.empty());
    EXPECT_EQ(out.text, "");
}

TEST_F(PspDescTest, AMeshsetWithoutStripsPointsToNothing) {
    Object obj("o");
    List& l = obj.AddList("L", 0, 0);
    l.AddVertex({0, 0, 0});
    obj.AddMaterial("m");
    // The list has a vertex but the meshset has no strips. The descriptor must still be there,
    // with null pointers in place of labels that do not exist.
    obj.AddMeshset(obj.AddSubObject("s", 1), "m", &l, {});
    const Output out = WriteVertexLists(obj.Bind());
    const size_t desc = out.Label("kxvertexdesc_L");
    EXPECT_TRUE(out.IsNull(desc + kDescNumList));
    EXPECT_TRUE(out.IsNull(desc + kDescBuffer));
    EXPECT_FALSE(out.Has("kxvtxbuff_L"));
    EXPECT_FALSE(out.Has("kxvtxnumlist_L"));
}

}  // namespace
