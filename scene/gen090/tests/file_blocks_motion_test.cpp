// 0.90 scene files: Motion, ModelMotion, ShapeKey and MorphTarget blocks as
// written and read, their key lists, and the files they refuse.
#include <string>
#include <vector>

#include "file_format.h"
#include "file_test_support.h"
#include "memory.h"

namespace zqr090_test {
namespace {

// Sends Motion, ModelMotion, ShapeKey and MorphTarget data through Export and Import and checks
// the text lines, the members read back, and the result and error numbers. Some tests build
// handles, export them as text and binary and import the bytes; others wrap a hand-written block
// in a file header, which lets them use misspelt rows, older versions and faulty counts. Blocks
// follow one another instead of nesting: a parent closes first, and the lists its counts and marks
// announce come after it. A list skipped too short or too long therefore spoils whatever is read
// next.
class Zqr090MotionBlocks : public Library {};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character past the start of each hit, so overlapping matches would be
    // counted separately.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A text file whose root block is `body`.
std::string File(int32_t rootType, const std::string& body, const std::string& version = "0.90.5.8",
                 const std::string& attribute = "04000000") {
    // The root type goes in as a decimal number, so 0x20000 appears as 131072. It has to agree
    // with the first block of the body; a root of 0x31000 followed by a ShapeKey header is refused
    // in a later test.
    return "ZQRFormatText\nVersion\t\t" + version + "\n\nAttribute\t" + attribute + "\n\nRootData\t" +
           std::to_string(rootType) + "\n\n" + body;
}

// Key i is written as the pair i and 10i, so two keys give 0.f,0.f and 1.f,10.f. The value of the
// last key then tells whether the list was read in order and to its end.
std::string FloatKeyBlock(int keys) {
    std::string s = "#FloatKey\n{\n";
    for (int i = 0; i < keys; ++i) s += std::to_string(i) + ".f," + std::to_string(i * 10) + ".f\n";
    return s + "}\n";
}

ZQR090_HANDLE Keys(int32_t type, int32_t count) {
    ZQR090_HANDLE h = Make(type, count);
    // The member set is the key type plus one, for example 0x100001 for type 0x100000. The values
    // run from 1, so the third key holds 3.
    for (int32_t i = 0; i < count; ++i) zqSetFloat(&h, i, static_cast<uint32_t>(type) + 1, float(i + 1));
    return h;
}

ZQR090_HANDLE Link(ZQR090_HANDLE h, uint32_t member, int32_t index = 0) {
    ZQR090_HANDLE out;
    EXPECT_EQ(zqGetValueDataHandle(&h, index, member, &out), 0) << std::hex << member;
    return out;
}

std::vector<int32_t> Ints(ZQR090_HANDLE h, uint32_t member, int n) {
    // zqGetValue is given no buffer size, so there must be room for all values of the member; four
    // slots cover the three-axis members read here.
    std::vector<int32_t> v(4, -1);
    EXPECT_EQ(zqGetValue(&h, 0, member, v.data()), 0);
    v.resize(static_cast<size_t>(n));
    return v;
}

TEST_F(Zqr090MotionBlocks, TranslationCountsWriteOneMarkPerAxisAndOneList) {
    ZQR090_HANDLE m = Make(0x20000);
    ZQR090_HANDLE axes[3] = {{}, Keys(0x100000, 4), {}};
    // A handle with a type but no data stands for an axis without keys.
    zqInitHandle(&axes[0], 0x100000);
    zqInitHandle(&axes[2], 0x100000);
    // No count is set by hand: 0,4,0 has to follow from linking one list of four keys between two
    // null ones.
    ASSERT_EQ(zqSetValueDataHandleX3(&m, 0, 0x20003, axes), 0);
    for (uint32_t form : {0u, 0x80000000u}) {
        int result = -1;
        const std::string bytes = Export(m, form, &result);
        ASSERT_EQ(result, 0);
        if (!form) {
            EXPECT_NE(bytes.find("\tTranslationNumber\t0,4,0\n"), std::string::npos);
            EXPECT_NE(bytes.find("\tTranslationPtr\t\tNULL,----,NULL\n"), std::string::npos);
            // The null axes leave no empty blocks behind, so the position of a list in the file
            // does not tell its axis; the counts and marks do.
            EXPECT_EQ(Count(bytes, "#FloatKey\n"), 1);
        }
        ZQR090_HANDLE back{};
        ASSERT_EQ(Import(bytes, &back), 0) << form;
        ZQR090_HANDLE lists[3];
        ASSERT_EQ(zqGetValueDataHandleX3(&back, 0, 0x20003, lists), 0);
        EXPECT_TRUE(zqIsNullHandle(&lists[0]));
        EXPECT_EQ(lists[1].count, 4);
        EXPECT_TRUE(zqIsNullHandle(&lists[2]));
        EXPECT_EQ(Ints(back, 0x20002, 3), (std::vector<int32_t>{0, 4, 0}));
    }
}

TEST_F(Zqr090MotionBlocks, RotationOrderAndItemMotionTypeNames) {
    // A model is written as Model from its node type 0x4000 as well as from its motion type
    // 0x21000, and a camera likewise has two numbers for one name. For a light 0x30000 has the
    // name, while 0x18000 goes out as the number 98304. Rotation type 12 still has a name; 13 has
    // none and is written as a number.
    struct Written {
        uint32_t member;
        int32_t value;
        const char* line;
    } written[] = {
        {0x20005, 0, "\tRotationType\t\tXYZ\n"},
        {0x20005, 6, "\tRotationType\t\tQuat\n"},
        {0x20005, 12, "\tRotationType\t\tZYZ\n"},
        {0x20005, 13, "\tRotationType\t\t13\n"},
        {0x2000D, 0x21000, "\tItemMotionType\t\tModel\n"},
        {0x2000D, 0x4000, "\tItemMotionType\t\tModel\n"},
        {0x2000D, 0x29000, "\tItemMotionType\t\tCamera\n"},
        {0x2000D, 0x17000, "\tItemMotionType\t\tCamera\n"},
        {0x2000D, 0x30000, "\tItemMotionType\t\tLight\n"},
        {0x2000D, 0, "\tItemMotionType\t\tNULL\n"},
        {0x2000D, 0x18000, "\tItemMotionType\t\t98304\n"},
    };
    for (const Written& c : written) {
        ZQR090_HANDLE m = Make(0x20000);
        zqSetSint32(&m, 0, c.member, c.value);
        // Each expected line includes its tab and line end, so 13 cannot match as part of a longer
        // number.
        EXPECT_NE(Export(m, 0).find(c.line), std::string::npos) << c.line;
        zqDeleteModule(&m);
    }
    // Read back through the item type names of nodes.
    struct Read {
        const char* text;
        uint32_t member;
        int32_t value;
    } read[] = {
        {"RotationType\t\tYXZ", 0x20005, 3},   {"RotationType\t\t11", 0x20005, 11},
        {"ItemMotionType\t\tModel", 0x2000D, 0x4000}, {"ItemMotionType\t\tInstance", 0x2000D, 0x15000},
        {"ItemMotionType\t\tLight", 0x2000D, 0x18000}, {"ItemMotionType\t\tSIEffector", 0x2000D, 0x44000},
        {"ItemMotionType\t\tOther", 0x2000D, 0},      {"ItemMotionType\t\t77", 0x2000D, 77},
    };
    for (const Read& c : read) {
        ZQR090_HANDLE back{};
        ASSERT_EQ(Import(File(0x20000, std::string("#Motion\n{\n") + c.text + "\n}\n"), &back), 0) << c.text;
        EXPECT_EQ(zqGetSint32(&back, 0, c.member), c.value) << c.text;
    }
}

TEST_F(Zqr090MotionBlocks, MisspeltTranslationRowsRead) {
    const std::string lists = FloatKeyBlock(2);
    // Whichever spelling comes first settles the counts, so 5,5,5 on the second line has no effect
    // in either order. The third case has no mark line, and the counts alone lead to the list
    // being read. With marks alone, ---- stands for a count of 1, so one key follows.
    struct Case {
        const char* name;
        std::string body;
        std::vector<int32_t> counts;
    } cases[] = {
        {"misspelt only",
         "TransrationNumber\t0,2,0\nTransrationDataType\tNormalKey,NormalKey,NormalKey\nTransrationPtr\t\tNULL,----,NULL\n",
         {0, 2, 0}},
        {"misspelt first", "TransrationNumber\t0,2,0\nTranslationNumber\t5,5,5\nTranslationPtr\t\tNULL,----,NULL\n",
         {0, 2, 0}},
        {"correct first", "TranslationNumber\t0,2,0\nTransrationNumber\t5,5,5\n", {0, 2, 0}},
        {"marks alone", "TransrationPtr\t\tNULL,----,NULL\n", {0, 1, 0}},
    };
    for (const Case& c : cases) {
        ZQR090_HANDLE back{};
        // The list behind the block is as long as the expected middle count. If the 5,5,5 line
        // won, the reader would look for lists that are not there.
        const std::string body = "#Motion\n{\n" + c.body + "}\n" + FloatKeyBlock(c.counts[1]);
        ASSERT_EQ(Import(File(0x20000, body), &back), 0) << c.name;
        EXPECT_EQ(Ints(back, 0x20002, 3), c.counts) << c.name;
        ZQR090_HANDLE lists[3];
        ASSERT_EQ(zqGetValueDataHandleX3(&back, 0, 0x20003, lists), 0);
        // Asserted and not just expected, because the next line reads the key at count minus one.
        ASSERT_EQ(lists[1].count, c.counts[1]) << c.name;
        EXPECT_EQ(zqGetFloat(&lists[1], c.counts[1] - 1, 0x100002), 10.0f * float(c.counts[1] - 1)) << c.name;
    }
    // Binary records of these members carry the tags of the misspelt rows.
    using zqr090::file::FindKeywordByTag;
    // Looking up a tag yields the misspelt text, so the correct spelling cannot be had from a tag.
    EXPECT_STREQ(FindKeywordByTag(0x20001)->text, "TransrationDataType\t");
    EXPECT_STREQ(FindKeywordByTag(0x20002)->text, "TransrationNumber\t");
    EXPECT_STREQ(FindKeywordByTag(0x20003)->text, "TransrationPtr\t\t");
}

TEST_F(Zqr090MotionBlocks, ItemMotionTypeAfterReadingIsTheLinkedMotions) {
    const std::string model = "#ModelMotion\n{\nDisplayNumber\t\t1\nDisplayPtr\t\t\t----\n}\n",
                      camera = "#CameraMotion\n{\nRollDataNumber\t\t0\n}\n", light = "#LightMotion\n{\n}\n";
    // Each kind is given by name, by node type number and by motion type number; for a model these
    // are Model, 16384 (0x4000) and 135168 (0x21000). All three must lead to the same block being
    // read, and the type of that block then replaces what the line said.
    const struct {
        const char* type;
        // Being a reference, this needs the block strings to outlive the array, as the locals
        // above do.
        const std::string& block;
        int32_t linked;
    } cases[] = {
        {"Model", model, 0x21000},   {"16384", model, 0x21000},   {"135168", model, 0x21000},
        {"Camera", camera, 0x29000}, {"94208", camera, 0x29000},  {"167936", camera, 0x29000},
        {"Light", light, 0x30000},   {"98304", light, 0x30000},   {"196608", light, 0x30000},
    };
    for (const auto& c : cases) {
        ZQR090_HANDLE back{};
        const std::string body =
            std::string("#Motion\n{\nItemMotionType\t\t") + c.type + "\nItemMotionPtr\t\t----\n}\n" + c.block;
        ASSERT_EQ(Import(File(0x20000, body), &back), 0) << c.type;
        EXPECT_EQ(zqGetSint32(&back, 0, 0x2000D), c.linked) << c.type;
        ZQR090_HANDLE item = Link(back, 0x2000E);
        EXPECT_EQ(item.itemType, c.linked) << c.type;
        EXPECT_FALSE(zqIsNullHandle(&item)) << c.type;
        zqDeleteModule(&back);
    }
    // A type without an item motion block reads none.
    ZQR090_HANDLE back{};
    // No block is read for 0x15000 although the mark is ----, so the link stays null and the type
    // is kept as the line gave it.
    ASSERT_EQ(Import(File(0x20000, "#Motion\n{\nItemMotionType\t\tInstance\nItemMotionPtr\t\t----\n}\n"), &back), 0);
    EXPECT_EQ(zqGetSint32(&back, 0, 0x2000D), 0x15000);
    ZQR090_HANDLE item = Link(back, 0x2000E);
    EXPECT_TRUE(zqIsNullHandle(&item));
}

TEST_F(Zqr090MotionBlocks, VertexColourAndUVFlagsFollowTheFileVersion) {
    // The second value is the first with the bit 0x02000000 added.
    const std::string plain = "04000000", optimise = "06000000";
    struct Case {
        const char* version;
        std::string attribute;
        const char* lines;
        int32_t colour, uv;
    } cases[] = {
        {"0.90.0.8", plain, "", 0, 0},
        {"0.90.0.9", plain, "", 1, 1},
        {"0.90.5.8", plain, "", 1, 1},
        {"0.90.0.8", plain, "UseVertexColor\t\tTrue_\n", 1, 0},
        {"0.90.5.8", plain, "UseVertexColor2\t\tFalse\nUseUV\t\t\t\tFalse\n", 0, 0},
        // Under optimise a missing line is the row default, but not where the file predates the rows.
        {"0.90.5.8", optimise, "", 1, 1},
        {"0.90.0.8", optimise, "", 0, 0},
        {"0.90.5.8", optimise, "UseVertexColor\t\tFalse\n", 0, 1},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.version) + " " + c.attribute + " " + c.lines;
        ZQR090_HANDLE shape{}, target{};
        ASSERT_EQ(Import(File(0x22000, std::string("#ShapeKey\n{\nKeyFrame\t\t\t1.f\n") + c.lines + "}\n", c.version,
                              c.attribute),
                         &shape),
                  0)
            << where;
        EXPECT_EQ(zqGetBool(&shape, 0, 0x2200B), c.colour) << where;
        EXPECT_EQ(zqGetBool(&shape, 0, 0x2200C), c.uv) << where;
        // This member is 1 in all the cases, so neither the version nor the flag lines may reach
        // it.
        EXPECT_EQ(zqGetBool(&shape, 0, 0x22009), 1) << where;
        ASSERT_EQ(Import(File(0x31000, std::string("#MorphTarget\n{\nID\t\t\t\t\t4\n") + c.lines + "}\n", c.version,
                              c.attribute),
                         &target),
                  0)
            << where;
        EXPECT_EQ(zqGetBool(&target, 0, 0x3100B), c.colour) << where;
        EXPECT_EQ(zqGetBool(&target, 0, 0x3100C), c.uv) << where;
    }
}

TEST_F(Zqr090MotionBlocks, MorphTargetNamesAndCounts) {
    ZQR090_HANDLE targets = Make(0x31000, 1);
    int result = -1;
    const std::string text = Export(targets, 0, &result);
    ASSERT_EQ(result, 0);
    // The test sets no name, yet the line says Untitled, and the target read back has that as its
    // name.
    EXPECT_NE(text.find("\n\tFullName\t\t\tUntitled\n"), std::string::npos);
    ZQR090_HANDLE back{};
    ASSERT_EQ(Import(text, &back), 0);
    EXPECT_EQ(NameOf(back, 0x3100D), "Untitled");
    // A set link whose count says 0 is not written.
    ZQR090_HANDLE vertices = Make(0x38000, 2);
    ASSERT_EQ(zqSetValueDataHandle(&targets, 0, 0x31011, &vertices), 0);
    // The 0 goes in after the link, so it is what the writer finds beside a link that is set.
    // Export then reports 1006 instead of silently losing the two vertices.
    zqSetSint32(&targets, 0, 0x31010, 0);
    int32_t error = 0;
    Export(targets, 0, &result, &error);
    EXPECT_EQ(result, 1006);
    EXPECT_EQ(error, 38);
}

TEST_F(Zqr090MotionBlocks, KeyListsOfOtherTypesAreSkippedWhole) {
    ZQR090_HANDLE m = Make(0x20000);
    ZQR090_HANDLE rotation[3] = {Keys(0x100000, 1), Keys(0x102000, 2), {}};
    zqInitHandle(&rotation[2], 0x100000);
    ASSERT_EQ(zqSetValueDataHandleX3(&m, 0, 0x20007, rotation), 0);
    ZQR090_HANDLE scale[3] = {Keys(0x103000, 3), {}, {}};
    zqInitHandle(&scale[1], 0x100000);
    zqInitHandle(&scale[2], 0x100000);
    ASSERT_EQ(zqSetValueDataHandleX3(&m, 0, 0x2000C, scale), 0);
    // The display list is the probe of this test: it can come back with its three keys if the
    // quaternion, 0x103000 and 0x104000 lists were stepped over to their ends.
    ZQR090_HANDLE userFloat = Keys(0x104000, 2), display = Keys(0x100000, 3);
    ASSERT_EQ(zqSetValueDataHandle(&m, 0, 0x20013, &userFloat), 0);
    ASSERT_EQ(zqSetValueDataHandle(&m, 0, 0x20019, &display), 0);
    for (uint32_t form : {0u, 0x1u, 0x80000000u}) {
        ZQR090_HANDLE back{};
        // Starting at -1 shows that Import sets the number itself, even to 0 on success.
        int32_t error = -1;
        ASSERT_EQ(Import(Export(m, form), &back, nullptr, &error), 0) << form;
        EXPECT_EQ(error, 0);
        ZQR090_HANDLE lists[3];
        ASSERT_EQ(zqGetValueDataHandleX3(&back, 0, 0x20007, lists), 0);
        EXPECT_EQ(lists[0].count, 1) << form;
        EXPECT_TRUE(zqIsNullHandle(&lists[1])) << form;
        ASSERT_EQ(zqGetValueDataHandleX3(&back, 0, 0x2000C, lists), 0);
        EXPECT_TRUE(zqIsNullHandle(&lists[0])) << form;
        ZQR090_HANDLE skipped = Link(back, 0x20013), after = Link(back, 0x20019);
        EXPECT_TRUE(zqIsNullHandle(&skipped)) << form;
        ASSERT_EQ(after.count, 3) << form;
        EXPECT_EQ(zqGetFloat(&after, 2, 0x100001), 3.0f) << form;
    }
    // A translation axis of another type has no stand-in: the read fails.
    ZQR090_HANDLE translation[3] = {Keys(0x102000, 1), {}, {}};
    zqInitHandle(&translation[1], 0x100000);
    zqInitHandle(&translation[2], 0x100000);
    // m still has the lists that were read or skipped without failure above, so the failure below
    // comes from this one addition.
    ASSERT_EQ(zqSetValueDataHandleX3(&m, 0, 0x20003, translation), 0);
    for (uint32_t form : {0u, 0x80000000u}) {
        ZQR090_HANDLE back{};
        int32_t error = -1;
        EXPECT_EQ(Import(Export(m, form), &back, nullptr, &error), 1) << form;
        EXPECT_EQ(error, 13) << form;
    }
}

TEST_F(Zqr090MotionBlocks, FilesThatFailLeaveNoMotion) {
    const std::string quaternionNull = "#Motion\n{\nQuaternionNumber\t2\nQuaternionPtr\t\tNULL\n}\n";
    const std::string node = "#Node\n{\nID\t\t\t\t\t1\nMotionPtr\t\t\t----\n}\n";
    // A bad quaternion count gives 1005 and 13 both at the root and below a node. The count of
    // 1000000000 is more than the file can hold; in the case after it, the trailing comment leaves
    // enough bytes for a count of 2, so the missing second block is what fails, with other
    // numbers. The last case succeeds and is there to show that an empty block is not a failure.
    struct Case {
        const char* name;
        int32_t root;
        std::string body;
        int result;
        int32_t error;
    } cases[] = {
        {"QuaternionPtr NULL after a count of 2", 0x20000, quaternionNull, 1005, 13},
        {"the same below a node", 0x3000, node + quaternionNull, 1005, 13},
        {"shape keys beyond the file", 0x21000,
         "#ModelMotion\n{\nShapeKeyNumber\t\t1000000000\nShapeKeyPtr\t\t\t----\n}\n#ShapeKey\n{\n}\n", 28, 37},
        {"fewer shape keys than declared", 0x21000,
         "#ModelMotion\n{\nShapeKeyNumber\t\t2\nShapeKeyPtr\t\t\t----\n}\n#ShapeKey\n{\n}\n// room for one more\n", 1,
         28},
        {"key list beyond the file", 0x20000,
         "#Motion\n{\nDisplayNumber\t\t99999\nDisplayPtr\t\t\t----\n}\n" + FloatKeyBlock(1), 1005, 25},
        {"motion without its brace", 0x20000, "#Motion\nQuaternionNumber\t2\n}\n", 1, 13},
        {"morph target header of another block", 0x31000, "#ShapeKey\n{\n}\n", 1, 38},
        {"item motion block of another type", 0x20000,
         "#Motion\n{\nItemMotionType\t\tModel\nItemMotionPtr\t\t----\n}\n#ShapeKey\n{\n}\n", 1, 37},
        // "{" then "}" in place of keys: the declared keys keep their creation values.
        {"empty key block", 0x20000, "#Motion\n{\nScaleNumber\t\t\t0,0,2\nScalePtr\t\t\tNULL,NULL,----\n}\n#FloatKey\n{\n}\n",
         0, 0},
    };
    for (const Case& c : cases) {
        ZQR090_HANDLE back{};
        int32_t error = -1;
        // Taken anew for each case, because the one that succeeds leaves its motion allocated and
        // would shift a count taken before the loop.
        const size_t before = zqr090::TrackedCount();
        EXPECT_EQ(Import(File(c.root, c.body), &back, nullptr, &error), c.result) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // After a failure the caller has a null handle and nothing to delete, so the reader itself
        // must have freed what it had built.
        if (c.result) {
            EXPECT_TRUE(zqIsNullHandle(&back)) << c.name;
            EXPECT_EQ(zqr090::TrackedCount(), before) << c.name;
        }
    }
}

// Every prefix of a binary file with every block of this kind fails in order.
TEST_F(Zqr090MotionBlocks, TruncatedBinaryFailsCleanly) {
    const std::string bytes = Export(MakeFixtureScene(), 0x80000000u);
    // The marker is ## followed by 0x20000 with its low byte first. The length 6 is passed because
    // the text holds zero bytes, at which a plain C string would end.
    const size_t motion = bytes.find(std::string("##\0\0\2\0", 6));
    ASSERT_NE(motion, std::string::npos);
    // The cuts begin at the first Motion block and stay below the full length. As 7 is odd,
    // successive cuts fall on all four offsets within a four-byte word, not just on word borders.
    for (size_t cut = motion; cut < bytes.size(); cut += 7) {
        ZQR090_HANDLE back{};
        EXPECT_NE(Import(bytes.substr(0, cut), &back), 0) << cut;
    }
}

}  // namespace
}  // namespace zqr090_test
