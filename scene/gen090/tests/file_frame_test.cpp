// 0.90 scene files: header, magic and version checks, record heads, value
// forms and the file error numbers.
#include <string>

#include "file_format.h"
#include "file_reader.h"
#include "file_test_support.h"
#include "file_writer.h"

namespace zqr090_test {
namespace {

using namespace zqr090::file;

// Pins the byte-level shape of scene files from both sides: text and binary exports are compared
// with literal bytes, and edited or hand-written files are read for their result codes. The later
// tests go below whole files and run a Writer or a Reader directly over a string, so that one line
// or record can be checked alone. NodeRow and Line serve the value form tests, the first by
// looking up a keyword row, the second by running a callback on a fresh Writer. The literals are
// part of the format, so changing one means that files are written or read differently.
class Zqr090FileFrame : public Library {};

TEST_F(Zqr090FileFrame, NewSceneBeginsWithTheHeaderInBothForms) {
    ZQR090_HANDLE scene = Make(0x1000);
    int result = -1;
    const std::string text = Export(scene, 0, &result);
    EXPECT_EQ(result, 0);
    // The attribute goes in as 0 and comes out as 04000000, and the root type 0x1000 is written in
    // decimal, as 4096.
    const std::string head =
        "ZQRFormatText\nVersion\t\t0.90.5.8\n\nAttribute\t04000000\n\nRootData\t4096\n\n#Scene\n\t{\n"
        "\tZQRVersion\t\t\tZqr Ver 0.90.06/H01 Build:Jun  7 2004 21:15:15\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string binary = Export(scene, 0x80000000u, &result);
    EXPECT_EQ(result, 0);
    const std::string expected("ZQRFormatBina\0\x08\x05\x5A\x00\x00\x00\x00\x84\x00\x10\x00\x00##\x00\x10\x00\x00\xFF\xFF\xFF\x7F",
                               36);
    EXPECT_EQ(binary.substr(0, 36), expected);
}

TEST_F(Zqr090FileFrame, HeadersThatAreNotReadGiveTheirCodes) {
    ZQR090_HANDLE scene = Make(0x1000);
    const std::string text = Export(scene, 0);
    const std::string binary = Export(scene, 0x80000000u);
    const std::string old = Export(scene, 0x100);
    std::string binaryTextAttribute = binary;
    // The little-endian attribute lies at 18 to 21, so turning byte 21 from 84 to 04 clears bit 31
    // while the magic still says binary.
    binaryTextAttribute[21] = 0x04;
    std::string textBinaryAttribute = text;
    textBinaryAttribute.replace(text.find("04000000"), 8, "84000000");
    std::string v089 = text;
    v089.replace(text.find("0.90.5.8"), 8, "0.89.0.0");
    std::string longMagic = binary;
    // Index 13 is the zero that ends the binary magic. The 13 characters before it still match, so
    // a check of the prefix alone would let this file through.
    longMagic[13] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"one leading blank", " " + text, 0},
        {"two leading blanks", "  " + text, 1007},
        {"ZQRFormatBina and letters", longMagic, 1007},
        {"text attribute with bit 31", textBinaryAttribute, 1007},
        {"binary attribute without bit 31", binaryTextAttribute, 1007},
        {"version 0.89", v089, 1008},
        {"version -1 (attribute 0x100)", old, 1008},
        {"no Z", "XQRFormatText\n", 1007},
        {"CRLF", [&] {
             std::string s;
             for (char c : text) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return s;
         }(), 0},
    };
    for (const Case& c : cases) {
        ZQR090_HANDLE root{};
        EXPECT_EQ(Import(c.bytes, &root), c.result) << c.name;
        // The name is read as well, so that a result of 0 means the content of the scene arrived
        // and not just its header.
        if (c.result == 0) {
            EXPECT_EQ(NameOf(root, 0x1001), "Zqr Ver 0.90.06/H01 Build:Jun  7 2004 21:15:15") << c.name;
        }
    }
    // Attribute 0x100 makes the export write -1 in all four version fields, which is why reading
    // that file gives 1008 above.
    EXPECT_NE(old.find("Version\t\t-1.-1.-1.-1\n"), std::string::npos);
}

TEST_F(Zqr090FileFrame, LinesAndRecordHeads) {
    // Lines with nothing but blanks or a comment are passed over, and leading blanks go, the form
    // feed included. A trailing comment is cut off but the blank before it stays, hence the "5 "
    // expected below.
    const std::string text = "  \t// only a comment\n\n\tID\t\t\t\t\t5 // five\r\n\f  {\r\n";
    Reader r(text.data(), text.size(), 0, 0, false);
    Line line;
    ASSERT_EQ(r.Next(&line), 0);
    EXPECT_EQ(line.text, "ID\t\t\t\t\t5 ");
    ASSERT_EQ(r.Next(&line), 0);
    EXPECT_EQ(line.text, "{");
    EXPECT_EQ(r.Next(&line), 1);

    // The first tag, 0x12345678, belongs to no row. "##" with 0x2000 opens an object, and the last
    // three bytes are one short of a four-byte tag: 4 + 6 + 3 = 13.
    const std::string records("\x78\x56\x34\x12##\x00\x20\x00\x00\x06\x10\x00", 13);
    Reader b(records.data(), records.size(), 0, 0x80000000u, true);
    ASSERT_EQ(b.Next(&line), 0);
    EXPECT_EQ(line.text, "UnknownParam");
    ASSERT_EQ(b.Next(&line), 0);
    EXPECT_EQ(line.text, "#Object");
    EXPECT_EQ(b.Next(&line), 1005);  // a head cut short by the end of the file
}

// Each binary record finds its row by tag: for every row of every block the
// first row of its block with that tag, with its whole text (padding
// included), and nothing for tags no row has.
TEST_F(Zqr090FileFrame, RecordTagsFindTheirRows) {
    const KeywordTable tables[] = {
        SceneKeywords(),        ObjectKeywords(),          NodeKeywords(),          ModelKeywords(),
        PolygonKeywords(),      PolygonVertexKeywords(),   VertexKeywords(),        EnvWeightKeywords(),
        PictureKeywords(),      MaterialKeywords(),        TextureKeywords(),       InstanceModelKeywords(),
        BoneKeywords(),         IKChainRootKeywords(),     IKChainKeywords(),       IKBoneKeywords(),
        IKEffectorKeywords(),   MotionKeywords(),          ModelMotionKeywords(),   ShapeKeyKeywords(),
        MorphTargetKeywords(),  LightKeywords(),           CameraKeywords(),        LightMotionKeywords(),
        CameraMotionKeywords(), MaterialAnimationKeywords(), TextureAnimationKeywords(),
    };
    int rows = 0;
    for (const KeywordTable& table : tables) {
        for (int32_t i = 0; i < table.count; ++i) {
            const Keyword& row = table.rows[i];
            SCOPED_TRACE(row.text);
            // Preset so that a lookup which does not fill in the text fails the comparison.
            std::string_view text = "unset";
            const Keyword* found = FindKeywordByTag(row.tag, &text);
            // The search needs no end check because row i itself has the tag. Where a tag repeats
            // within a table, the row expected is the earlier one, not row i.
            int32_t first = 0;
            while (table.rows[first].tag != row.tag) ++first;
            EXPECT_EQ(found, &table.rows[first]);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(text, std::string_view(found->text));
            ++rows;
        }
    }
    // Empty tables would pass the loop without checking anything, so the number of rows visited is
    // tested too.
    EXPECT_GT(rows, 300);
    for (int32_t tag : {0, 0x1000, 0x10FF, 0x50000, 0x7FFFFFFE, -0x30001})
        EXPECT_EQ(FindKeywordByTag(tag), nullptr) << std::hex << tag;
    std::string_view text;
    // Pointers are compared, so the lookup must return the very row that UserReservedRow gives,
    // not an equal copy.
    EXPECT_EQ(FindKeywordByTag(0x1013, &text), &UserReservedRow());
    EXPECT_EQ(text, std::string_view(UserReservedRow().text));

    // The bytes are 0x00030005 with the low byte first. No value follows, which shows that Next
    // needs just the tag to name the row.
    const std::string record("\x05\x00\x03\x00", 4);  // the tag of a light motion row
    Reader b(record.data(), record.size(), 0, 0x80000000u, true);
    zqr090::file::Line line;
    ASSERT_EQ(b.Next(&line), 0);
    EXPECT_EQ(line.text, "TargetNumber\t\t");
}

const Keyword& NodeRow(const char* text) { return Row(NodeKeywords(), text); }

// Adds kUntypedTuples to the caller's attribute, so tuples come out without a type word in front.
// The bytes are taken after the callback has returned.
std::string Line(uint32_t attribute, auto write) {
    Writer w(attribute | kUntypedTuples);
    write(w);
    return w.Bytes();
}

TEST_F(Zqr090FileFrame, ValueFormsInText) {
    const Keyword& rate = Row(SceneKeywords(), "FrameRate\t\t\t");
    const Keyword& base = Row(SceneKeywords(), "CoordinatesBase\t\t");
    const Keyword& scale = NodeRow("Scale\t\t\t\t");
    const float v123[3] = {1, 2, 3}, ones[3] = {1, 1, 1}, oneOneTwo[3] = {1, 1, 2};
    // In the plain form the number fills nine columns before the f, so 1.500000 gets one leading
    // blank. In hex the bits of 1.5 are 3FC00000: exponent 127 and the top fraction bit set.
    auto floatLine = [&](uint32_t a) { return Line(a, [&](Writer& w) { w.Float(rate, 1.5f, 0); }); };
    auto vectorLine = [&](uint32_t a) { return Line(a, [&](Writer& w) { w.Floats(base, kFormVector3, v123, 3, 0); }); };
    EXPECT_EQ(floatLine(0), "\tFrameRate\t\t\t 1.500000f\n");
    EXPECT_EQ(floatLine(kShortNumbers), "\tFrameRate\t\t\t1.5f\n");
    EXPECT_EQ(floatLine(kHexNumbers), "\tFrameRate\t\t\t3FC00000h\t// 1.50000\n");
    EXPECT_EQ(floatLine(kHexNumbers | kNoHexComment), "\tFrameRate\t\t\t3FC00000h\n");
    EXPECT_EQ(vectorLine(0), "\tCoordinatesBase\t\t 1.000000f, 2.000000f, 3.000000f\n");
    EXPECT_EQ(vectorLine(kShortNumbers), "\tCoordinatesBase\t\t1.f,2.f,3.f\n");
    // Under kOptimise a scale of 1, 1, 1 is left out altogether, while one differing component
    // brings back the whole triple.
    EXPECT_EQ(Line(kOptimise, [&](Writer& w) { w.Floats(scale, kFormPoint3, ones, 3, 0); }), "");
    EXPECT_EQ(Line(kOptimise, [&](Writer& w) { w.Floats(scale, kFormPoint3, oneOneTwo, 3, 0); }),
              "\tScale\t\t\t\t 1.000000f, 1.000000f, 2.000000f\n");
    const int32_t six[6] = {1, 2, 3, 4, 5, -1};
    // IntArray writes hex even without kHexNumbers and breaks the line after four values, so six
    // give a line of four and a line of two. The -1 appears as FFFFFFFF.
    const std::string array = Line(kNoHexComment, [&](Writer& w) { w.IntArray(UserReservedRow(), six, 6, 0); });
    EXPECT_EQ(array, "\tUserReserved\t\t00000001h,00000002h,00000003h,00000004h,\n\t\t\t\t\t\t00000005h,FFFFFFFFh\n");
    // Binary: an int record is the tag and the value; a string its length and bytes.
    const Keyword& count = Row(SceneKeywords(), "ObjectNumber\t\t");
    // Tag 0x1006 and the value 2 take four bytes each. The string record below is 4 + 4 + 3 = 11
    // bytes, with no zero at its end.
    EXPECT_EQ(Line(kBinary, [&](Writer& w) { w.Int(count, 2, 0); }), std::string("\x06\x10\0\0\x02\0\0\0", 8));
    EXPECT_EQ(Line(kBinary, [&](Writer& w) { w.String(Row(SceneKeywords(), "SceneName\t\t\t"), "Box", 0); }),
              std::string("\x05\x10\0\0\x03\0\0\0Box", 11));
}

TEST_F(Zqr090FileFrame, ArraysReadBackAcrossLinesWithTheirComments) {
    const int32_t six[6] = {1, 2, 3, 4, 5, -1};
    const std::string array = Line(0, [&](Writer& w) { w.IntArray(UserReservedRow(), six, 6, 0); });
    EXPECT_NE(array.find("\t//"), std::string::npos);
    Reader r(array.data(), array.size(), 0, kUntypedTuples, false);
    // Qualified because the Line function above hides the type that the using directive brings in.
    zqr090::file::Line line;
    ASSERT_EQ(r.Next(&line), 0);
    int32_t back[6] = {};
    // Next has handed over just the first line of the array; IntArray starts from it and fetches
    // the rest from the reader itself.
    ASSERT_EQ(r.IntArray(line, back, 6), 0);
    EXPECT_EQ(std::vector<int32_t>(back, back + 6), std::vector<int32_t>(six, six + 6));
}

// The block a failed read names, for every block of these files.
TEST_F(Zqr090FileFrame, FileErrorNumbersNameTheFailingBlock) {
    // A count declared in a block calls for its list to follow. NormalNumber 1 followed by
    // #Diffuse gives 44, not the 3 of the model itself, so the number points to the list that was
    // expected.
    struct Case {
        int32_t root;
        const char* body;
        int error;
    } cases[] = {
        {0x1000, "#Scene\n{\n", 1},
        {0x2000, "#Objec\n{\n}\n", 2},
        {0x3000, "#Node\n}\n", 34},
        {0x4000, "#Model\nx\n", 3},
        {0x4000, "#Model\n{\nNormalNumber\t\t1\n}\n#Diffuse\n{\n}\n", 44},
        {0x4000, "#Model\n{\nUVNumber\t\t\t1\n}\n#Normal\n", 43},
        {0x4000, "#Model\n{\nDiffuseNumber\t\t1\n}\n#Normal\n", 46},
        {0x6000, "#Poly\n", 5},
        {0x7000, "#PolygonVertex\n{\nUVLayerNo\t\t\t1\n}\n#UV\n", 42},
        {0x7000, "#PolygonVertex\n", 6},
        {0x10000, "#Vertex\n", 8},
        {0x11000, "#EnvWeight\n", 9},
        {0x12000, "#Material\n", 10},
        {0x13000, "#Texture\n", 11},
        {0x19000, "#Picture\n", 33},
        {0x15000, "#InstanceModel\n", 35},
        {0x16000, "#Bone\n", 22},
        {0x41000, "#SIIKChainRoot\n", 47},
        {0x42000, "#SIIKChain\n{\nNodeID\t\t\t\t1\nNodeID\t\t\t\t2\n}\n", 48},
        {0x43000, "#SIIKBone\n", 49},
        {0x44000, "#SIIKEffector\n", 50},
    };
    for (const Case& c : cases) {
        // RootData is decimal in the text header, which is what to_string gives: 0x2000 becomes
        // 8192.
        const std::string file = "ZQRFormatText\nVersion\t\t0.90.5.8\nAttribute\t04000000\nRootData\t" +
                                 std::to_string(c.root) + "\n" + c.body;
        ZQR090_HANDLE root{};
        int32_t error = -1;
        EXPECT_NE(Import(file, &root, nullptr, &error), 0) << c.body;
        EXPECT_EQ(error, c.error) << c.body;
        // A failed read must leave the handle null, so that the caller can tell there is no tree
        // to use or delete.
        EXPECT_TRUE(zqIsNullHandle(&root)) << c.body;
    }
}

}  // namespace
}  // namespace zqr090_test
