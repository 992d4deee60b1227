/*
 * Builds small objects in memory, runs one list writer on each through Capture, and checks the
 * result as binary records read back at byte offsets and as C source text. The fixture registers
 * its options once, so a test picks a sort type by changing options_ before it calls a writer.
 * ReadNames decodes the name-list layout that the morph, material and node name lists share. An
 * object without data makes some writers emit no chunk and others an empty record, and both
 * outcomes are tested.
 */
#include <string>
#include <vector>

#include "records/kxc_out_lists.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"

namespace {

using outtest::Capture;
using outtest::CompileC;

class OutLists : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        // Registers the address, not a snapshot: later changes to options_ inside a test reach the
        // writers without another call.
        zqcSetOutputOptions(&options_);
    }
    void TearDown() override {
        // The pointer refers to a member of this fixture, so it is cleared before the fixture goes
        // away.
        zqcSetOutputOptions(nullptr);
        ConverterTest::TearDown();
    }

    KXC_NODE* AddNode(KXC_OBJECT* o, const char* name, int32_t parent) {
        KXC_NODE* n = zqcGrowArray(&o->nodes);
        // LinkTree fills a link only while it is negative, so it depends on the links this call
        // sets up.
        zqcInitNode(n);
        zqcSetText(&n->name, name);
        n->parent = parent;
        return n;
    }

    // Links children and siblings in index order.
    static void LinkTree(KXC_OBJECT* o) {
        // Scans only later indices, so a parent must be added before its children. With parents
        // -1, 0, 1, 0, node 0 gets first child 1, node 1 gets first child 2 and next sibling 3,
        // and node 2 gets neither. The "< 0" tests keep the first match, which is the lowest
        // index.
        for (int32_t i = 0; i < o->nodes.count; ++i) {
            KXC_NODE& n = o->nodes[i];
            for (int32_t j = i + 1; j < o->nodes.count; ++j) {
                if (o->nodes[j].parent == i && n.firstChild < 0) n.firstChild = j;
                if (o->nodes[j].parent == n.parent && n.nextSibling < 0) {
                    n.nextSibling = j;
                }
            }
        }
    }

    // Fills two parallel arrays: names gets an "mt_" prefix and sceneNames the plain text, so a
    // test can tell which of them a writer used. It also sets listIndex to 0, without which the
    // morph target list is not written.
    void SetMorphNames(KXC_OBJECT* o, const std::vector<const char*>& names) {
        const int32_t count = int32_t(names.size());
        o->morph.nameCount = count;
        o->morph.listIndex = 0;
        o->morph.names = static_cast<KXC_TEXT*>(ZQC_MALLOC(sizeof(KXC_TEXT) * names.size()));
        o->morph.sceneNames = static_cast<KXC_TEXT*>(ZQC_MALLOC(sizeof(KXC_TEXT) * names.size()));
        for (int32_t i = 0; i < count; ++i) {
            // Gives the raw allocation a defined empty state before zqcSetText works on it.
            o->morph.names[i] = {};
            o->morph.sceneNames[i] = {};
            zqcSetText(&o->morph.names[i], (std::string("mt_") + names[size_t(i)]).c_str());
            zqcSetText(&o->morph.sceneNames[i], names[size_t(i)]);
        }
    }

    RecordScene records_;
};

// {index, name} elements of a name array, read through the name list record.
std::vector<std::pair<int32_t, std::string>> ReadNames(const outtest::ChunkFile& f, const outtest::Chunk& c) {
    std::vector<std::pair<int32_t, std::string>> names;
    // The list record holds the sort type at +0, the count at +4 and the array pointer at +8. An
    // element takes 8 bytes: the index, then a pointer to the name.
    const uint32_t list = uint32_t(c.mainOffset);
    const int32_t count = f.I32(list + 4);
    // An empty list has a null array pointer, so it must not be followed.
    if (count == 0) return names;
    const uint32_t array = f.Ptr(list + 8);
    for (int32_t i = 0; i < count; ++i) names.emplace_back(f.I32(array + 8 * i), f.Str(array + 8 * i + 4));
    return names;
}

using Names = std::vector<std::pair<int32_t, std::string>>;

TEST_F(OutLists, MorphTargetNamesSortByNameWhenAsked) {
    KXC_OBJECT* o = records_.AddObject("face");
    SetMorphNames(o, {"b", "a", "c"});
    for (int32_t sort : {0, 1}) {
        options_.morphTgtNameListSortType = sort;
        Capture out;
        out.Run([&](KXWriter* c) { EXPECT_EQ(kxcOutputMorphTargetNameList(c, o), 0); });
        const outtest::Chunk* chunk = out.file.Find("KZTN");
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(out.file.I32(uint32_t(chunk->mainOffset)), sort) << "MTNL_TYPE";
        // The original index travels with its name: "a" was added second and stays 1 after sorting
        // to the front. The names have no "mt_", so they come from sceneNames.
        EXPECT_EQ(ReadNames(out.file, *chunk),
                  sort ? Names({{1, "a"}, {0, "b"}, {2, "c"}}) : Names({{0, "b"}, {1, "a"}, {2, "c"}}));
        EXPECT_TRUE(out.Has(sort ? "MTNL_TYPE( KXE_MORPHTARGETNAME_SORTTYPE_NAME )"
                                 : "MTNL_TYPE( KXE_MORPHTARGETNAME_SORTTYPE_INDEX )"));
        EXPECT_EQ(CompileC(out.source, "morphnames"), "") << out.source;
    }
}

TEST_F(OutLists, MorphTargetListNeedsAListIndex) {
    KXC_OBJECT* o = records_.AddObject("face");
    SetMorphNames(o, {"smile", "blink"});
    o->morph.listIndex = -1;
    Capture none;
    none.Run([&](KXWriter* c) { kxcOutputMorphTargetList(c, o, KXC_DATA_MORPHTARGETLIST); });
    // A negative listIndex suppresses the whole chunk even though two names are present.
    EXPECT_TRUE(none.file.chunks().empty());

    o->morph.listIndex = 0;
    Capture out;
    out.Run([&](KXWriter* c) { kxcOutputMorphTargetList(c, o, KXC_DATA_MORPHTARGETLIST); });
    const outtest::Chunk* chunk = out.file.Find("KZMT");
    ASSERT_NE(chunk, nullptr);
    const uint32_t list = uint32_t(chunk->mainOffset);
    EXPECT_EQ(out.file.I32(list), 2);
    const uint32_t ptrs = out.file.Ptr(list + 4);
    EXPECT_EQ(list - ptrs, 16u) << "two 8-byte KXS_MORPHTARGETPTR records before the list";
    EXPECT_TRUE(out.file.IsRelocated(ptrs + 4));
    // Symbols are built from the "mt_" names, unlike the strings in the name list.
    EXPECT_TRUE(out.Has("MRPH_VTXLISTPTR_LIST( kxmorphtgtptr_mt_blink )"));
    EXPECT_NE(LogText().find("MORPHTARGETLIST\n\tnMorphTarget : 2\n"), std::string::npos);
}

TEST_F(OutLists, MaterialNamesKeepTheirOrderAndAnEmptyListIsNull) {
    KXC_OBJECT* o = records_.AddObject("box");
    Capture empty;
    // Unlike the texture list, a material list without entries still produces its chunk, with
    // count 0 and a null pointer.
    empty.Run([&](KXWriter* c) { kxcOutputMaterialNameList(c, o); });
    const outtest::Chunk* chunk = empty.file.Find("KZMN");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(empty.file.I32(uint32_t(chunk->mainOffset) + 4), 0);
    EXPECT_EQ(empty.file.U32(uint32_t(chunk->mainOffset) + 8), 0u);
    EXPECT_FALSE(empty.Has("KXS_MATERIALNAME kxmatname_"));
    EXPECT_TRUE(empty.Has("MANL_NAMELIST( NULL )"));

    for (const char* name : {"wood", "metal \"?\"\\"}) {
        KXC_MATERIALNAME* e = zqcGrowArray(&o->materialNames);
        // The array has already grown, so count - 1 is the new entry's own position: 0 for "wood",
        // 1 for the second.
        e->index = o->materialNames.count - 1;
        std::snprintf(e->name, sizeof e->name, "%s", name);
    }
    // Type 1 is recorded in the chunk but does not reorder the entries: "wood" stays ahead of
    // "metal", where a sort by name would swap them.
    options_.matNameListSortType = 1;
    Capture out;
    out.Run([&](KXWriter* c) { kxcOutputMaterialNameList(c, o); });
    chunk = out.file.Find("KZMN");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(out.file.I32(uint32_t(chunk->mainOffset)), 1);
    EXPECT_EQ(ReadNames(out.file, *chunk), Names({{0, "wood"}, {1, "metal \"?\"\\"}})) << "raw bytes in the binary";
    // In C source the quotes and the backslash need escapes, and an escaped question mark cannot
    // become part of a trigraph. The binary check above expects the same name without them.
    EXPECT_TRUE(out.Has("MANM_NAME( \"metal \\\"\\?\\\"\\\\\" )")) << out.source;
    EXPECT_EQ(CompileC(out.source, "matnames"), "") << out.source;
}

TEST_F(OutLists, NodeNameListDrawsTheTreeAndSortsOnRequest) {
    KXC_OBJECT* o = records_.AddObject("man");
    AddNode(o, "R", -1);
    AddNode(o, "A", 0);
    AddNode(o, "G", 1)->runtimeFlags = 0x10000;
    AddNode(o, "B", 0)->runtimeFlags = 0x8000;
    LinkTree(o);
    // Nodes 1 and 3 share parent 0. The prefixes below depend on this link, so the test stops here
    // if it is wrong.
    ASSERT_EQ(o->nodes[1].nextSibling, 3);
    // Node 2 gets a bar because its parent, node 1, has a later sibling still to be drawn. Node 3
    // is the last child, so nothing continues beneath it.
    const char* prefixes[] = {" +", "   +", "   | +", "   +"};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(kxcNodeTreePrefix(o, i), prefixes[i]) << i;

    options_.nodeNameListSortType = 1;
    Capture out;
    out.Run([&](KXWriter* c) { EXPECT_EQ(kxcOutputNodeNameList(c, o), 0); });
    EXPECT_TRUE(out.Has("/*\n Object \"man\" NodeTree\n  0: + R\n  1:   + A\n  2:   | + G  (Joint2)\n"
                        "  3:   + B  (Joint1)\n*/\n\n"))
        << out.source;
    const outtest::Chunk* chunk = out.file.Find("KZNN");
    ASSERT_NE(chunk, nullptr);
    // Sorting affects the records only; the tree drawn in the comment stays in index order.
    EXPECT_EQ(ReadNames(out.file, *chunk), Names({{1, "A"}, {3, "B"}, {2, "G"}, {0, "R"}}));
    EXPECT_EQ(CompileC(out.source, "nodenames"), "") << out.source;
}

TEST_F(OutLists, TextureListWritesFileNamesAndFilters) {
    KXC_OBJECT* o = records_.AddObject("box");
    Capture none;
    none.Run([&](KXWriter* c) { kxcOutputTextureList(c, o); });
    EXPECT_TRUE(none.file.chunks().empty());

    // The second row uses a minification value of 15, which the text spells as KXD_MIN_NEAREST
    // while the binary keeps the 15.
    const struct {
        const char* file;
        int16_t min, mag;
        const char* text;
    } pictures[] = {
        {"wood.dds", 1, 0, "TF_FILTER( KXD_MIN_LINEAR, KXD_MAG_NEAREST )"},
        {"odd.dds", 15, 1, "TF_FILTER( KXD_MIN_NEAREST, KXD_MAG_LINEAR )"},
        {"a8.dds", 14, 0, "TF_FILTER( KXD_MIN_ANISOTROPIC8_MIPMAP_LINEAR, KXD_MAG_NEAREST )"},
    };
    for (const auto& p : pictures) {
        KXC_PICTURE* pic = zqcGrowArray(&o->pictures);
        zqcInitPicture(pic);
        zqcSetText(&pic->convertedFileName, p.file);
        pic->minFilter = p.min;
        pic->magFilter = p.mag;
    }
    Capture out;
    out.Run([&](KXWriter* c) { kxcOutputTextureList(c, o); });
    const outtest::Chunk* chunk = out.file.Find("KZTL");
    ASSERT_NE(chunk, nullptr);
    const uint32_t list = uint32_t(chunk->mainOffset);
    ASSERT_EQ(out.file.I32(list), 3);
    const uint32_t files = out.file.Ptr(list + 4);
    for (int i = 0; i < 3; ++i) {
        // File records are 20 bytes apart, so the third starts at files + 40. The name pointer is
        // at +4 and the two 16-bit filters at +8 and +10.
        const uint32_t at = files + 20 * uint32_t(i);
        EXPECT_EQ(out.file.U32(at), 0u);
        EXPECT_EQ(out.file.Str(at + 4), pictures[i].file);
        EXPECT_EQ(out.file.I16(at + 8), pictures[i].min);
        EXPECT_EQ(out.file.I16(at + 10), pictures[i].mag);
        // The OR is zero only when both trailing words are zero.
        EXPECT_EQ(out.file.U32(at + 12) | out.file.U32(at + 16), 0u);
        EXPECT_TRUE(out.Has(pictures[i].text)) << pictures[i].text;
    }
    EXPECT_NE(LogText().find("TEXFILELIST\n\tnTex : 3\n"), std::string::npos);
    EXPECT_EQ(CompileC(out.source, "texlist"), "") << out.source;
}

}  // namespace
