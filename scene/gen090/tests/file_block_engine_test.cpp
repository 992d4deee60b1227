// 0.90 scene files: the field kinds of animation blocks (int tuples, key
// types, link marks, second spellings), skipping a block whole, and key
// lists below a parent with the depth they leave behind.
#include <string>
#include <vector>

#include "file_blocks.h"
#include "file_test_support.h"

namespace zqr090_test {
namespace {

using namespace zqr090::file;

// Drives the field-table reader and writer and the key-list functions directly, without the header
// of a scene file. A small table of Motion rows is written and read back as text and as binary,
// then fed hand-written bodies that show which line wins when two disagree. The later tests put a
// further key list behind the block under test and read it with the same Reader, so a skip that
// stops early or late shows up as a failed read or as bytes remaining. Depth passes by pointer
// from one list writer to the next, so those calls must run in file order.
class Zqr090BlockEngine : public Library {};

// Has to stay above kAxes: the entries there take the addresses of rows found in this table, and
// objects at namespace scope in one file are initialised from top to bottom.
const KeywordTable kRows = MotionKeywords();
// Both spellings of a row lead to the same member, and the misspelt ones are kReadOnly, so text
// goes out in the first spelling while either can be read. ItemMotionType has two entries because
// writing and reading use different name lists: 0x21000 goes out as Model, and Model comes in as
// 0x4000. The mark rows name 0x20002 as the member that holds their counts.
const Field kAxes[] = {
    {&Row(kRows, "TranslationNumber\t"), Kind::kInts, 0x20002, 3, kFormXyzInt},
    {&Row(kRows, "TranslationDataType\t"), Kind::kKeyTypes, 0x20001, 3},
    {&Row(kRows, "TranslationPtr\t\t"), Kind::kLinkMarks, 0x20003, 3, kFormLink3Xyz, 0x20002},
    {&Row(kRows, "TransrationNumber\t"), Kind::kInts, 0x20002, 3, kFormXyzInt, 0, nullptr, kReadOnly | kTwin},
    {&Row(kRows, "TransrationDataType\t"), Kind::kKeyTypes, 0x20001, 3, kFormInt32, 0, nullptr, kReadOnly | kTwin},
    {&Row(kRows, "TransrationPtr\t\t"), Kind::kLinkMarks, 0x20003, 3, kFormLink3Xyz, 0x20002, nullptr,
     kReadOnly | kTwin},
    {&Row(kRows, "ItemMotionType\t\t"), Kind::kEnum, 0x2000D, 1, 0, 0, &kItemMotionTypeNames, kWriteOnly},
    {&Row(kRows, "ItemMotionType\t\t"), Kind::kEnum, 0x2000D, 1, 0, 0, &kNodeTypeNames, kReadOnly},
};
// The 8 has to match the number of entries in kAxes and must be raised with any row added there.
const FieldTable kTable{kAxes, 8};

std::vector<int32_t> Ints(ZQR090_HANDLE* h, uint32_t member, int n) {
    // Four slots give a three-value member room to write, and the -1 fill makes a slot that was
    // not written differ from a 0 that was read.
    std::vector<int32_t> v(4, -1);
    EXPECT_EQ(GetInts(h, 0, member, v.data()), 0);
    v.resize(static_cast<size_t>(n));
    return v;
}

// Reads the member lines of one Motion element from `body` (up to "}").
int ReadBody(const std::string& body, uint32_t attribute, ZQR090_HANDLE* m) {
    *m = Make(0x20000);
    // Reading starts at the first member line, so a body has no block header and no opening brace.
    Reader r(body.data(), body.size(), 0, attribute, (attribute & kBinary) != 0);
    Presence present;
    return ReadFields(r, m, 0, kTable, &present);
}

TEST_F(Zqr090BlockEngine, AxisRowsWrittenAndReadBack) {
    ZQR090_HANDLE m = Make(0x20000);
    const int32_t counts[3] = {0, 4, 0}, types[3] = {0x100000, 0x105000, 0x102000};
    ASSERT_EQ(zqSetValue(&m, 0, 0x20002, counts), 0);
    ASSERT_EQ(zqSetValue(&m, 0, 0x20001, types), 0);
    zqSetSint32(&m, 0, 0x2000D, 0x21000);
    Writer text(kUntypedTuples);
    // No key list is linked to m, so the marks expected below follow from the counts: 0,4,0 gives
    // NULL,----,NULL.
    ASSERT_EQ(WriteFields(text, &m, 0, kTable, 0), 0);
    EXPECT_EQ(text.Bytes(),
              "\tTranslationNumber\t0,4,0\n\tTranslationDataType\tNormalKey,TypicalKey,QuatKey\n"
              "\tTranslationPtr\t\tNULL,----,NULL\n\tItemMotionType\t\tModel\n");
    // Binary records carry the tags 0x20001 to 0x20003, which name the
    // misspelt rows; they read the same, and the marks after counts are stepped over.
    Writer binary(kBinary);
    ASSERT_EQ(WriteFields(binary, &m, 0, kTable, 0), 0);
    // WriteFields puts out the members alone. The close is added here for binary and as a brace
    // for text in the loop below, because the fields are read up to it.
    binary.EndBlock(0);
    for (auto [bytes, attribute] : {std::pair{text.Bytes() + "}\n", kUntypedTuples}, std::pair{binary.Bytes(), kBinary}}) {
        ZQR090_HANDLE back;
        ASSERT_EQ(ReadBody(bytes, attribute, &back), 0);
        EXPECT_EQ(Ints(&back, 0x20002, 3), (std::vector<int32_t>{0, 4, 0}));
        EXPECT_EQ(Ints(&back, 0x20001, 3), (std::vector<int32_t>{0x100000, 0x105000, 0x102000}));
        // "Model" reads as the model's item type; the number stays the number.
        EXPECT_EQ(Ints(&back, 0x2000D, 1)[0], attribute == kBinary ? 0x21000 : 0x4000);
    }
    // Counts of 0 write no marks at all.
    const int32_t none[3] = {0, 0, 0};
    ASSERT_EQ(zqSetValue(&m, 0, 0x20002, none), 0);
    Writer empty(kUntypedTuples);
    // With all three counts at 0 the mark row is dropped whole, whereas 0,4,0 above still wrote
    // NULL for its two empty axes.
    ASSERT_EQ(WriteFields(empty, &m, 0, kTable, 0), 0);
    EXPECT_EQ(empty.Bytes().find("Ptr"), std::string::npos);
}

TEST_F(Zqr090BlockEngine, AxisRowsAsRead) {
    // The expected values cover all three members, so each case also shows what absent lines leave
    // behind: types of 0 normally, but 0x100000 per axis under kOptimise. In the first case 1,2,3
    // stands because its line comes first, and the bare 1 among the key type names is taken as a
    // number.
    struct Case {
        const char* name;
        uint32_t attribute;
        std::string body;
        std::vector<int32_t> counts, types;
        int32_t itemMotion;
    } cases[] = {
        {"first of two spellings", kUntypedTuples,
         "TransrationNumber\t1,2,3\nTranslationNumber\t4,5,6\nTranslationDataType\tQuatKey,1,TypicalUIDKey\n}\n",
         {1, 2, 3}, {0x102000, 1, 0x107000}, 0},
        {"marks stand in for counts of 0", kUntypedTuples, "TranslationPtr\t\tNULL,----,----\n}\n", {0, 1, 1},
         {0, 0, 0}, 0},
        {"marks after counts are ignored", kUntypedTuples,
         "TranslationNumber\t0,2,0\nTransrationPtr\t\t----,NULL,NULL\n}\n", {0, 2, 0}, {0, 0, 0}, 0},
        {"typed tuples", 0, "TranslationNumber\txyz(3,0,1)\nTranslationDataType\tkeytype(NormalKey,NormalKey,0)\n}\n",
         {3, 0, 1}, {0x100000, 0x100000, 0}, 0},
        {"item motion by name", kUntypedTuples, "ItemMotionType\t\tCamera\n}\n", {0, 0, 0}, {0, 0, 0}, 0x17000},
        {"item motion by number", kUntypedTuples, "ItemMotionType\t\t12345\n}\n", {0, 0, 0}, {0, 0, 0}, 12345},
        {"missing rows under optimise", kUntypedTuples | kOptimise, "}\n", {0, 0, 0}, {0x100000, 0x100000, 0x100000},
         0},
    };
    for (const Case& c : cases) {
        ZQR090_HANDLE back;
        ASSERT_EQ(ReadBody(c.body, c.attribute, &back), 0) << c.name;
        EXPECT_EQ(Ints(&back, 0x20002, 3), c.counts) << c.name;
        EXPECT_EQ(Ints(&back, 0x20001, 3), c.types) << c.name;
        EXPECT_EQ(Ints(&back, 0x2000D, 1)[0], c.itemMotion) << c.name;
    }
    ZQR090_HANDLE back;
    // Two values are too few for a three-axis row. The second body shows that marks are still
    // checked for their number even though counts came before them and their values no longer
    // matter.
    EXPECT_EQ(ReadBody("TranslationNumber\t1,2\n}\n", kUntypedTuples, &back), kValueCount);
    EXPECT_EQ(ReadBody("TranslationNumber\t0,0,0\nTranslationPtr\t\t----,NULL\n}\n", kUntypedTuples, &back),
              kValueCount);
}

// Gives the bytes of one FloatKey list in which key i holds i. The skip test uses it both as a
// block to step over and as the block that must still be readable afterwards.
std::string FloatKeys(int32_t count, uint32_t attribute, int depth = 0) {
    ZQR090_HANDLE keys = Make(0x100000, count);
    for (int32_t i = 0; i < count; ++i) zqSetFloat(&keys, i, 0x100001, float(i));
    Writer w(attribute);
    EXPECT_EQ(WriteKeyList(w, &keys, count, depth), 0);
    return w.Bytes();
}

TEST_F(Zqr090BlockEngine, SkipBlockStepsOverOneBlockWhole) {
    Writer tagged(kBinary);
    // Ints, a link and a bool give the skipper records of three kinds to step over within one
    // block.
    tagged.BeginBlock(0x20000, 0);
    const int32_t three[3] = {1, 2, 3};
    tagged.Ints(Row(kRows, "RotationNumber\t\t"), three, 3, 0);
    tagged.Link(Row(kRows, "QuaternionPtr\t\t"), 0);
    tagged.Bool(ShapeKeyKeywords().rows[1], true, 0);
    tagged.EndBlock(0);
    ZQR090_HANDLE quaternions = Make(0x102000, 2);
    Writer quaternionList(kBinary);
    ASSERT_EQ(WriteKeyList(quaternionList, &quaternions, 2, 0), 0);
    std::string unknownTag = tagged.Bytes();
    unknownTag[10] = 0x7F;  // the RotationNumber tag becomes one without a row
    const std::string next = FloatKeys(1, kUntypedTuples);
    const std::string nextBinary = FloatKeys(1, kBinary);
    // Text is skipped by matching braces, and the brace on a comment line does not take part. A
    // binary key list is stepped over by its count and record size, so declaring 3 for a list of 2
    // ends in kStructure.
    struct Case {
        const char* name;
        bool binary;
        std::string bytes;
        int32_t count;
        int result;
    } cases[] = {
        {"text with nested braces", false, "#Any\n{\n{\nx\n}\n// }\n}\n" + next, 0, 0},
        {"text key list of another type", false, FloatKeys(3, kUntypedTuples) + next, 3, 0},
        {"text without its brace", false, "#Any\nx\n}\n", 0, kWrongBlock},
        {"text that ends inside", false, "#Any\n{\n{\n}\n", 0, kEndOfFile},
        {"binary tagged block", true, tagged.Bytes() + nextBinary, 0, 0},
        {"binary key list", true, quaternionList.Bytes() + nextBinary, 2, 0},
        {"binary key list shorter than declared", true, quaternionList.Bytes(), 3, kStructure},
        {"binary key list without its close", true, quaternionList.Bytes().substr(0, 50), 2, kStructure},
        {"binary tag of no row", true, unknownTag, 0, kStructure},
        {"binary without its head", true, std::string("\x01\x02\x03", 3), 0, kWrongBlock},
    };
    for (const Case& c : cases) {
        Reader r(c.bytes.data(), c.bytes.size(), 0, kUntypedTuples | (c.binary ? kBinary : 0), c.binary);
        EXPECT_EQ(r.SkipBlock(c.count, KeyRecordBytes), c.result) << c.name;
        // Where the skip succeeds, the one-key list behind it must read and use up the rest
        // exactly, which proves that the skip stopped at the last byte of its block.
        if (c.result) continue;
        ZQR090_HANDLE after;
        EXPECT_EQ(ReadKeyList(r, 0x100000, &after, 1), 0) << c.name;
        EXPECT_EQ(r.Remaining(), 0u) << c.name;
    }
}

// Rotation keys: x FloatKey (2), y QuaternionKey (1), z none; then a display list.
ZQR090_HANDLE MotionWithKeys() {
    ZQR090_HANDLE m = Make(0x20000);
    ZQR090_HANDLE axes[3] = {Make(0x100000, 2), Make(0x102000, 1), {}};
    // Gives the third axis a type but no data, so it is a null handle that still has a type.
    zqInitHandle(&axes[2], 0x105000);
    // The reading test looks for this 0.5 in the second key, to show that values came through and
    // not just the number of keys.
    zqSetFloat(&axes[0], 1, 0x100002, 0.5f);
    EXPECT_EQ(zqSetValueDataHandleX3(&m, 0, 0x20007, axes), 0);
    ZQR090_HANDLE display = Make(0x100000, 1);
    EXPECT_EQ(zqSetValueDataHandle(&m, 0, 0x20019, &display), 0);
    return m;
}

TEST_F(Zqr090BlockEngine, KeyGroupsRaiseTheDepthAndSkipWhatIsNotTaken) {
    ZQR090_HANDLE m = MotionWithKeys();
    for (uint32_t attribute : {kUntypedTuples, kBinary}) {
        Writer w(attribute);
        int depth = 0;
        // The depth goes up during the QuaternionKey list: its brace already stands at three tabs,
        // where the FloatKey brace has two. The display list then takes the raised value from the
        // same variable.
        ASSERT_EQ(WriteKeyGroup(w, &m, 0, 0x20007, 3, &depth), 0);
        EXPECT_EQ(depth, 1);  // after the QuaternionKey list
        ZQR090_HANDLE display;
        ASSERT_EQ(GetLink(&m, 0, 0x20019, &display), 0);
        ASSERT_EQ(WriteKeyListNested(w, &display, 1, &depth), 0);
        const std::string& bytes = w.Bytes();
        if (attribute == kUntypedTuples) {
            EXPECT_NE(bytes.find("\t#FloatKey\n\t\t{\n"), std::string::npos);
            EXPECT_NE(bytes.find("\t#QuaternionKey\n\t\t\t{\n"), std::string::npos);
            EXPECT_NE(bytes.find("\t\t#FloatKey\n\t\t\t{\n"), std::string::npos);  // one tab deeper
        }
        ZQR090_HANDLE back = Make(0x20000);
        const int32_t types[3] = {0x100000, 0x102000, 0x105000}, counts[3] = {2, 1, 0};
        // Types and counts must stand in the parent before ReadKeyGroup, which learns from them
        // what lists to expect.
        zqSetValue(&back, 0, 0x20004, types);
        zqSetValue(&back, 0, 0x20006, counts);
        Reader r(bytes.data(), bytes.size(), 0, attribute, attribute == kBinary);
        // With kSkip the QuaternionKey block is consumed but not linked, and its count drops to 0,
        // so 2,1,0 becomes 2,0,0 while the types stay.
        ASSERT_EQ(ReadKeyGroup(r, &back, 0, 0x20004, 0x20006, 0x20007, 3, kFloatKeys, OtherKeys::kSkip), 0);
        ZQR090_HANDLE axes[3];
        ASSERT_EQ(GetLink(&back, 0, 0x20007, axes), 0);
        EXPECT_EQ(axes[0].count, 2);
        EXPECT_TRUE(zqIsNullHandle(&axes[1]));
        EXPECT_TRUE(zqIsNullHandle(&axes[2]));
        float value = 0;
        zqGetValue(&axes[0], 1, 0x100002, &value);
        EXPECT_EQ(value, 0.5f);
        EXPECT_EQ(Ints(&back, 0x20004, 3), (std::vector<int32_t>{0x100000, 0x102000, 0x105000}));
        EXPECT_EQ(Ints(&back, 0x20006, 3), (std::vector<int32_t>{2, 0, 0}));
        ZQR090_HANDLE after;
        ASSERT_EQ(ReadKeyListNested(r, 0x100000, 1, kFloatKeys, OtherKeys::kSkip, &after), 0);
        EXPECT_EQ(after.count, 1);
        EXPECT_EQ(r.Remaining(), 0u);
        // Where another type fails the parent, nothing stays linked.
        ZQR090_HANDLE strict = Make(0x20000);
        zqSetValue(&strict, 0, 0x20004, types);
        zqSetValue(&strict, 0, 0x20006, counts);
        Reader again(bytes.data(), bytes.size(), 0, attribute, attribute == kBinary);
        // The list of axis 0 is acceptable and comes first, so the failure on axis 1 has to undo
        // it.
        EXPECT_EQ(ReadKeyGroup(again, &strict, 0, 0x20004, 0x20006, 0x20007, 3, kFloatKeys, OtherKeys::kFail),
                  kWrongBlock);
        ASSERT_EQ(GetLink(&strict, 0, 0x20007, axes), 0);
        EXPECT_TRUE(zqIsNullHandle(&axes[0]));
    }
}

}  // namespace
}  // namespace zqr090_test
