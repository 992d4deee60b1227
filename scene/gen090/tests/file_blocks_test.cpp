// 0.90 scene files: the item blocks as written and read, their failures, and
// the faults the format's first writer had.
#include <string>

#include "file_test_support.h"
#include "memory.h"

namespace zqr090_test {
namespace {

// Exports handle trees built in memory and imports the bytes again, or feeds Import short text
// files with one fault each, and checks the output, the codes and the memory still tracked. Scenes
// are linked from the bottom up, model to node to object to scene, and followed from the top along
// the same members. The word passed to Export picks the form: 0 is plain text, the top bit is
// binary, and other bits change the layout or what is left out. A write failure ends the output
// there unless the go-on bit is set; a read failure must leave a null root.
class Zqr090FileBlocks : public Library {};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

ZQR090_HANDLE SceneWithModel(ZQR090_HANDLE model) {
    ZQR090_HANDLE scene = Make(0x1000);
    ZQR090_HANDLE object = Make(0x2000);
    ZQR090_HANDLE node = MakeNode("n");
    EXPECT_EQ(zqSetValueDataHandle(&node, 0, 0x3006, &model), 0);
    EXPECT_EQ(zqSetValueDataHandle(&object, 0, 0x200B, &node), 0);
    EXPECT_EQ(zqSetValueDataHandle(&scene, 0, 0x1007, &object), 0);
    return scene;
}

// Follows the links that SceneWithModel sets and checks none of the calls, so it needs a scene of
// that shape.
ZQR090_HANDLE ModelOf(ZQR090_HANDLE scene) {
    ZQR090_HANDLE object, node, model;
    zqGetValueDataHandle(&scene, 0, 0x1007, &object);
    zqGetValueDataHandle(&object, 0, 0x200B, &node);
    zqGetValueDataHandle(&node, 0, 0x3006, &model);
    return model;
}

TEST_F(Zqr090FileBlocks, CountWithoutItsLinkEndsTheBlock) {
    ZQR090_HANDLE scene = Make(0x1000);
    // A count of 2 with no object linked is noticed after the count line is already out, so that
    // line stays in the text.
    zqSetSint32(&scene, 0, 0x1006, 2);
    int result = 0;
    int32_t error = 0;
    const std::string text = Export(scene, 0, &result, &error);
    EXPECT_EQ(result, 1006);
    EXPECT_EQ(error, 1);
    const std::string last = "\tObjectNumber\t\t2\n";
    // Keeps the start passed to substr below from wrapping round when the text is shorter than the
    // expected line.
    ASSERT_GE(text.size(), last.size());
    // Nothing follows the count line, neither a mark nor the closing brace of the scene block.
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(Zqr090FileBlocks, ChainsAndTreesStandAtOneDepthAndReadBackLinked) {
    auto objects = MakeObjectChain(2);
    ZQR090_HANDLE scene = Make(0x1000);
    ZQR090_HANDLE node = MakeNode("node"), child = MakeNode("child"), sibling = MakeNode("sibling");
    zqSetValueDataHandle(&child, 0, 0x3015, &sibling);
    zqSetValueDataHandle(&node, 0, 0x3014, &child);
    zqSetValueDataHandle(&objects[0], 0, 0x200B, &node);
    zqSetValueDataHandle(&scene, 0, 0x1007, &objects[0]);
    for (uint32_t form : {0u, 0x80000000u}) {
        const std::string text = Export(scene, form);
        if (!form) {
            // The tabs in the search text check the depth too: both objects stand at one tab, and
            // node, child and sibling all at two, so the level in the tree does not show in the
            // indentation.
            EXPECT_EQ(Count(text, "\n\t#Object\n"), 2);
            EXPECT_EQ(Count(text, "\n\t\t#Node\n"), 3);
        }
        ZQR090_HANDLE back{};
        ASSERT_EQ(Import(text, &back), 0);
        ZQR090_HANDLE first, second, previous, n, c, s, parent;
        zqGetValueDataHandle(&back, 0, 0x1007, &first);
        ASSERT_EQ(zqGetValueDataHandle(&first, 0, 0x2012, &second), 0);
        zqGetValueDataHandle(&second, 0, 0x2011, &previous);
        EXPECT_TRUE(zqIsSameHandle(&previous, &first));
        zqGetValueDataHandle(&first, 0, 0x200B, &n);
        zqGetValueDataHandle(&n, 0, 0x3014, &c);
        zqGetValueDataHandle(&c, 0, 0x3015, &s);
        // The test sets no parent links; reading has to supply them. The parent of the sibling
        // must be the node, not the child whose sibling link leads to it.
        zqGetValueDataHandle(&s, 0, 0x3013, &parent);
        EXPECT_EQ(NameOf(c, 0x3002), "child");
        EXPECT_EQ(NameOf(s, 0x3002), "sibling");
        EXPECT_TRUE(zqIsSameHandle(&parent, &n));
    }
}

TEST_F(Zqr090FileBlocks, ModelListsVertexIndexesAndMaterialNames) {
    ZQR090_HANDLE model = Make(0x4000);
    ZQR090_HANDLE normals = Make(0x38000, 5);
    zqSetValueDataHandle(&model, 0, 0x400C, &normals);
    ZQR090_HANDLE vertices = Make(0x10000, 5);
    const int32_t indices[5] = {0, 1, 2, 7, 8};
    for (int32_t i = 0; i < 5; ++i) zqSetSint32(&vertices, i, 0x10001, indices[i]);
    zqSetValueDataHandle(&model, 0, 0x4005, &vertices);
    ZQR090_HANDLE materials = Make(0x12000, 1);
    zqSetSint32(&materials, 0, 0x12018, 2);
    ZQR090_HANDLE textures = Make(0x13000, 2);
    // The 3 comes out as the name UV, while the 0 left in the first texture comes out as a number.
    zqSetSint32(&textures, 1, 0x13009, 3);
    zqSetValueDataHandle(&materials, 0, 0x12013, &textures);
    zqSetValueDataHandle(&model, 0, 0x4007, &materials);
    ZQR090_HANDLE scene = SceneWithModel(model);

    const std::string text = Export(scene, 0x08000000u);
    EXPECT_NE(text.find("NormalNumber\t\t5\n"), std::string::npos);
    const size_t normal = text.find("#Normal\n");
    ASSERT_NE(normal, std::string::npos);
    // The text is cut at the closing brace of the block, so zero vectors elsewhere are not
    // counted.
    EXPECT_EQ(Count(text.substr(normal, text.find('}', normal) - normal), ",0.000000f,0.000000f,0.000000f\n"), 5);
    EXPECT_EQ(Count(text, "VertexIndex\t\t\t"), 2);
    EXPECT_NE(text.find("VertexIndex\t\t\t0\n"), std::string::npos);
    EXPECT_NE(text.find("VertexIndex\t\t\t7\n"), std::string::npos);
    EXPECT_NE(text.find("\tVertexColor2\t\tBrendDiffuse\n"), std::string::npos);
    EXPECT_NE(text.find("\tTextureMethod\t\t0\n"), std::string::npos);
    EXPECT_NE(text.find("\tTextureMethod\t\tUV\n"), std::string::npos);
    // Both searches start at the texture block, since blocks before it can have lines of the same
    // names.
    EXPECT_LT(text.find("\tFullName\t\t\t\n", text.find("#Texture")), text.find("\tID\t", text.find("#Texture")));

    ZQR090_HANDLE back{};
    ASSERT_EQ(Import(text, &back), 0);
    ZQR090_HANDLE backVertices;
    ZQR090_HANDLE backModel = ModelOf(back);
    zqGetValueDataHandle(&backModel, 0, 0x4005, &backVertices);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(zqGetSint32(&backVertices, i, 0x10001), indices[i]);

    // A first index of 1 is written: the reader would start it at 0.
    zqSetSint32(&vertices, 0, 0x10001, 1);
    // vertices still refers to the data below the scene, so the change made through it shows in
    // this second export.
    const std::string again = Export(scene, 0x08000000u);
    EXPECT_NE(again.find("VertexIndex\t\t\t1\n"), std::string::npos);
}

TEST_F(Zqr090FileBlocks, IKChainAndVectorRows) {
    ZQR090_HANDLE root = Make(0x41000);
    ZQR090_HANDLE chain = Make(0x42000, 3);
    zqSetValueDataHandle(&root, 0, 0x41004, &chain);
    ZQR090_HANDLE node = MakeNode("ik");
    zqSetValueDataHandle(&node, 0, 0x3006, &root);
    const std::string text = Export(node, 0);
    // The three chain elements share one block with a single header, and each adds its own NodeID
    // line to it.
    EXPECT_EQ(Count(text, "#SIIKChain\n"), 1);
    EXPECT_EQ(Count(text, "\t\tNodeID\t\t\t\t0\n"), 3);

    ZQR090_HANDLE uv = Make(0x37000, 2);
    zqSetSint32(&uv, 0, 0x37001, 5);
    zqSetValueFloatX2(&uv, 0, 0x37002, 0.5f, 1.0f);
    // The value is 2 to the power 24 plus 1. Passed through a float it would come back as
    // 16777216, so the round trips below show that the index stays an integer in text and in
    // binary.
    zqSetSint32(&uv, 1, 0x37001, 16777217);  // beyond what a float holds exactly
    ZQR090_HANDLE model = Make(0x4000);
    zqSetValueDataHandle(&model, 0, 0x4014, &uv);
    ZQR090_HANDLE scene = SceneWithModel(model);
    // Here the index is padded to five places and a space follows each comma; the 0x08000000 form
    // checked next has neither.
    EXPECT_NE(Export(scene, 0).find("\n\t\t\t\t\t    5, 0.500000f, 1.000000f\n"), std::string::npos);
    EXPECT_NE(Export(scene, 0x08000000u).find("\n\t\t\t\t\t5,0.500000f,1.000000f\n"), std::string::npos);
    const std::string binary = Export(scene, 0x80000000u);
    // The head starts with two words, low byte first: 0x37000 and then the element type, which for
    // these elements is 0x37000 as well. A list of normals has 0x38000 in the second place.
    const size_t list = binary.find(std::string("\x00\x70\x03\x00\x00\x70\x03\x00", 8));
    ASSERT_NE(list, std::string::npos);
    // Lists come after the closed blocks of their parents, so the innermost one is last and its 48
    // bytes run to the end of the file.
    EXPECT_EQ(binary.size(), list + 48);  // the list ends the file
    for (uint32_t form : {0u, 0x80000000u, 0x1u}) {
        ZQR090_HANDLE back{};
        ASSERT_EQ(Import(Export(scene, form), &back), 0) << form;
        ZQR090_HANDLE backModel = ModelOf(back), backUV;
        zqGetValueDataHandle(&backModel, 0, 0x4014, &backUV);
        EXPECT_EQ(zqGetSint32(&backUV, 1, 0x37001), 16777217) << form;
    }
}

// The root type is written in decimal, and the header has no blank lines between its parts, which
// the reader accepts.
std::string Minimal(int32_t root, const std::string& body) {
    return "ZQRFormatText\nVersion\t\t0.90.5.8\nAttribute\t04000000\nRootData\t" + std::to_string(root) + "\n" + body;
}

TEST_F(Zqr090FileBlocks, ReadFailuresGiveTheirCodesAndDeleteWhatWasRead) {
    // A failing child adds 100000000 to its code, so 22 becomes 100000022. The addition is made
    // once: a bad header two levels down gives 100000021, not 200000021. The code of a sibling is
    // passed on unchanged, so 21 stays 21.
    struct Case {
        const char* name;
        std::string file;
        int result;
    } cases[] = {
        {"node header", Minimal(0x3000, "#Nod\n{\n}\n"), 21},
        {"node without {", Minimal(0x3000, "#Node\n}\n"), 22},
        {"child fails", Minimal(0x3000, "#Node\n{\nChildPtr\t\t\t----\n}\n#Node\n}\n"), 100000022},
        {"grandchild fails once", Minimal(0x3000, "#Node\n{\nChildPtr\t----\n}\n#Node\n{\nChildPtr\t----\n}\n#Nod\n"),
         100000021},
        {"sibling fails", Minimal(0x3000, "#Node\n{\nSiblingPtr\t----\n}\n#Nod\n"), 21},
        {"Diffuse for Normal", Minimal(0x4000, "#Model\n{\nNormalNumber\t5\n}\n#Diffuse\n{\n}\n"), 1},
        {"NULL with a count", Minimal(0x4000, "#Model\n{\nNormalNumber\t5\nNormalPtr\tNULL\n}\n"), 1005},
        {"negative count", Minimal(0x4000, "#Model\n{\nNormalNumber\t-5\nNormalPtr\t----\n}\n"), 1005},
        {"count beyond the file", Minimal(0x4000, "#Model\n{\nVertexNumber\t1000000\n}\n#Vertex\n{\n}\n"), 1005},
    };
    // One count before the loop is enough, because all these cases fail and each has to free what
    // it had read.
    const size_t before = zqr090::TrackedCount();
    for (const Case& c : cases) {
        ZQR090_HANDLE root{};
        EXPECT_EQ(Import(c.file, &root), c.result) << c.name;
        EXPECT_TRUE(zqIsNullHandle(&root)) << c.name;
    }
    EXPECT_EQ(zqr090::TrackedCount(), before);
}

TEST_F(Zqr090FileBlocks, LinksThatLoopEndTheWriting) {
    ZQR090_HANDLE a = MakeNode("a"), b = MakeNode("b");
    ASSERT_EQ(zqSetValueDataHandle(&a, 0, 0x3015, &b), 0);
    // Closes the loop: a and b now name each other as siblings, so following the links would not
    // end by itself.
    ASSERT_EQ(zqSetValueDataHandle(&b, 0, 0x3015, &a), 0);
    int result = 0;
    int32_t error = 0;
    const std::string text = Export(a, 0, &result, &error);
    EXPECT_EQ(result, 1005);
    EXPECT_EQ(error, 34);
    // Each node is written once before the writer stops, and the text up to that point is still
    // returned along with the failure.
    EXPECT_EQ(Count(text, "#Node\n"), 2);
}

TEST_F(Zqr090FileBlocks, BinaryListsCheckTheirHead) {
    ZQR090_HANDLE normals = Make(0x38000, 1);
    ZQR090_HANDLE model = Make(0x4000);
    zqSetValueDataHandle(&model, 0, 0x400C, &normals);
    const std::string good = Export(model, 0x80000000u);
    const size_t at = good.find(std::string("\x00\x70\x03\x00\x00\x80\x03\x00", 8));
    ASSERT_NE(at, std::string::npos);
    std::string noHead = good, otherType = good, noData = good;
    // Each change alters one byte of a word stored low byte first. Here 0x37000 becomes 0x37100,
    // and on the next statement the type 0x38000 becomes 0x37000. A wrong first word gives 1009,
    // the other two changes give 1010, and all three report error 44.
    noHead[at + 1] = 0x71;
    otherType[at + 5] = 0x70;
    noData[at + 16 + 1] = 0x71;  // the Data record's tag
    for (auto [bytes, result] : {std::pair{noHead, 1009}, {otherType, 1010}, {noData, 1010}}) {
        ZQR090_HANDLE root{};
        int32_t error = 0;
        EXPECT_EQ(Import(bytes, &root, nullptr, &error), result);
        EXPECT_EQ(error, 44);
    }
    // Each length from 26 up to one byte short of the whole file must be refused, so a cut list
    // cannot pass for a shorter one.
    for (size_t cut = 26; cut < good.size(); ++cut) {
        ZQR090_HANDLE root{};
        EXPECT_NE(Import(good.substr(0, cut), &root), 0) << cut;
    }
}

TEST_F(Zqr090FileBlocks, GoOnAttributeWritesOnButReportsTheFailure) {
    ZQR090_HANDLE materials = Make(0x12000, 2);
    zqSetSint32(&materials, 0, 0x12012, 1);  // a texture count without textures
    zqSetString(&materials, 1, 0x12002, "after");
    ZQR090_HANDLE model = Make(0x4000);
    zqSetValueDataHandle(&model, 0, 0x4007, &materials);
    ZQR090_HANDLE normals = Make(0x38000, 1);
    zqSetValueDataHandle(&model, 0, 0x400C, &normals);
    int result = 0;
    int32_t error = 0;
    // Without the go-on bit the failure in the first material ends the whole export, so the
    // normals are missing too.
    EXPECT_EQ(Export(model, 0, &result, &error).find("#Normal"), std::string::npos);
    EXPECT_EQ(result, 1006);
    // The material list ends at its failure; the model goes on with its normals.
    const std::string text = Export(model, 0x40000000u, &result, &error);
    // Going on does not hide the failure: the text now has the normals, but the caller still gets
    // 1006 and must look at it.
    EXPECT_EQ(result, 1006);
    EXPECT_EQ(error, 10);
    EXPECT_NE(text.find("#Normal"), std::string::npos);
    EXPECT_EQ(text.find("after"), std::string::npos);
}

TEST_F(Zqr090FileBlocks, OptimisedLinesLeftOutReadAsTheirDefaults) {
    ZQR090_HANDLE corners = Make(0x7000, 1);
    // These members are at their default of 1, so DiffuseID is left out of the text, and reading
    // has to put 1 back instead of leaving 0.
    zqSetSint32(&corners, 0, 0x7008, 1);
    zqSetSint32(&corners, 0, 0x7009, 1);
    ZQR090_HANDLE polygons = Make(0x6000, 1);
    zqSetValueDataHandle(&polygons, 0, 0x6003, &corners);
    ZQR090_HANDLE model = Make(0x4000);
    zqSetValueDataHandle(&model, 0, 0x4003, &polygons);
    ZQR090_HANDLE node = MakeNode("n");
    // Clears the middle one of three rotation flags. One value off its default brings out the
    // whole line, True_,False,True_, while TransInherit has no such value and is left out.
    SetWord(&node, 0, 0x3025, 0);
    zqSetValueDataHandle(&node, 0, 0x3006, &model);
    const std::string text = Export(node, 0x02000000u);
    EXPECT_EQ(text.find("DiffuseID"), std::string::npos);
    EXPECT_EQ(text.find("TransInherit"), std::string::npos);
    EXPECT_NE(text.find("RotationInherit\t\tTrue_,False,True_\n"), std::string::npos);
    ZQR090_HANDLE back{}, m, p, c;
    ASSERT_EQ(Import(text, &back), 0);
    EXPECT_EQ(zqGetBool(&back, 0, 0x3025), 0);
    EXPECT_EQ(zqGetBool(&back, 0, 0x3021), 1);
    zqGetValueDataHandle(&back, 0, 0x3006, &m);
    zqGetValueDataHandle(&m, 0, 0x4003, &p);
    zqGetValueDataHandle(&p, 0, 0x6003, &c);
    EXPECT_EQ(zqGetSint32(&c, 0, 0x7008), 1);
    EXPECT_EQ(zqGetSint32(&c, 0, 0x7009), 1);
}

TEST_F(Zqr090FileBlocks, CompactVerticesHoldTheirWeightsInOneBlock) {
    ZQR090_HANDLE scene = MakeFixtureScene();
    const std::string full = Export(scene, 0);
    int result = -1;
    const std::string compact = Export(scene, 0x100, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(compact.find("Version\t\t-1.-1.-1.-1\n"), std::string::npos);
    // The fixture's one model: three vertices, the second with two weights
    // (the other "Vertex" blocks are shape vector lists).
    EXPECT_EQ(Count(full, "#Vertex\n") - Count(compact, "#Vertex\n"), 2);
    EXPECT_EQ(Count(compact, "#EnvWeight"), 0);
    const size_t at = compact.find("#Vertex\n");
    // The block is cut at its first closing brace, so the weights are found in it just when they
    // are written inline, without a block of their own.
    const std::string block = compact.substr(at, compact.find("}\n", at) - at);
    EXPECT_EQ(Count(block, "Position"), 3);
    EXPECT_NE(block.find("EnvelopeNodeNumber\t2\n\t\t\t\t\tNodeID\t\t\t\t3\n\t\t\t\t\tWeight\t\t\t\t 0.250000f\n"),
              std::string::npos)
        << block;
    // Both NodeID lines belong to the second vertex; the first and third add none.
    EXPECT_EQ(Count(block, "NodeID"), 2);
    EXPECT_EQ(Count(block, "WeightPtr"), 0);
    // Such files are not read back, in either form.
    for (uint32_t form : {0x100u, 0x80000100u}) {
        ZQR090_HANDLE back{};
        // The refusal with 1008 is the same for plain 0x100 and for 0x100 joined with the binary
        // bit.
        EXPECT_EQ(Import(Export(scene, form), &back), 1008);
    }
}

}  // namespace
}  // namespace zqr090_test
