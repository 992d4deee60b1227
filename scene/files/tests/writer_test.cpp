// Whole-file output of the writer: header, golden files of each value form,
// the fixture scene, and how the target file is replaced.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "detail_code.h"
#include "keywords.h"
#include "support/fixture_scene.h"
#include "zqrfile.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, so headers and golden files can be compared
// exactly. A file that cannot be opened reads as an empty string, so a missing golden file shows
// up as a mismatch and not as an error of its own.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WriterFile : public ::testing::Test {
 protected:
    void SetUp() override {
        zqSysInitSystem();
        dir_ = fs::temp_directory_path() / ("zqr_writer_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier, interrupted run may have left under the same process ID.
        // TargetIsReplacedOnlyByACompleteFile counts the entries of this directory and needs it to
        // start empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        zqSysExitSystem();
        fs::remove_all(dir_);
    }
    // Exports into the test's directory and returns the bytes found there afterwards. A caller
    // that passes result takes over the check of the return code; without it any code but 0 fails
    // the test. The name may contain folders, but they must already exist. As the file is read
    // whatever the result, a failed export can return the contents of an earlier one under the
    // same name.
    std::string Export(ZQR_HANDLE* root, uint32_t attribute, const char* name = "out", int* result = nullptr,
                       int32_t* detail = nullptr) {
        const std::string path = (dir_ / name).string();
        int32_t d = -1;
        int r = zquExportZQRFile(root, 0, attribute, path.c_str(), &d);
        if (result) *result = r;
        else EXPECT_EQ(r, 0);
        if (detail) *detail = d;
        return ReadFile(path);
    }

    // Scene -> object -> node N with a model of three vertices (IDs 0, 1, 5)
    // and a normal list, and a motion with one TRS motion: float keys on x,
    // typical keys on y.
    ZQR_HANDLE SmallScene() {
        ZQR_HANDLE scene{}, obj{}, node{}, model{}, verts{}, normals{}, motion{}, trs{}, fk{}, tk{};
        EXPECT_EQ(zqCreateHandle(&scene, 1, ZQM_SCENE), 0);
        zqSetString(&scene, 0, ZQM_NAME, "small");
        zqSetValueFloat(&scene, 0, ZQM_FRAMERATE, 30);
        zqCreateHandle(&obj, 1, ZQM_OBJECT);
        zqSetString(&obj, 0, ZQM_NAME, "obj");
        zqCreateHandle(&node, 1, ZQM_NODE);
        zqSetString(&node, 0, ZQM_NAME, "N");
        // One component differs from the default scale of 1, 1, 1, so optimised output still has
        // to write all three.
        zqSetValueFloatX3(&node, 0, ZQM_SCALE, 1, 1, 2);
        zqSetValueFloatX3(&node, 0, ZQM_TRANSLATION, 0.5f, -1, 0);
        zqSetValueBool(&node, 0, ZQM_PARENTINHERITRY, 0);
        zqCreateHandle(&model, 1, ZQM_MODEL);
        zqCreateHandle(&verts, 3, ZQM_VERTEX);
        // The IDs hold a run and a gap on purpose: 1 follows from 0 and can be left out by the
        // short forms, while 5 cannot. ShortFormsLeaveOutImpliedVertexIndices depends on this.
        const int32_t ids[3] = {0, 1, 5};
        for (int32_t i = 0; i < 3; ++i) {
            zqSetValueSint32(&verts, i, ZQM_ID, ids[i]);
            zqSetValueFloatX3(&verts, i, ZQM_POSITION, float(i), 0.25f, -2.5f);
        }
        zqCreateHandle(&normals, 1, ZQM_VECTOR3);
        zqSetValueSint32(&normals, 0, ZQM_ID, 3);
        zqSetValueFloatX3(&normals, 0, ZQM_VALUE, 0, 1, 0);
        zqCreateHandle(&motion, 1, ZQM_MOTION);
        zqCreateHandle(&trs, 1, ZQM_TRSMOTION);
        zqCreateHandle(&fk, 2, ZQM_FLOATKEY);
        // Gives the keys (frame 0, value 1) and (frame 2.5, value 0).
        for (int32_t k = 0; k < 2; ++k) {
            zqSetValueFloat(&fk, k, ZQM_FRAME, 2.5f * float(k));
            zqSetValueFloat(&fk, k, ZQM_KEY, 1.0f - float(k));
        }
        zqCreateHandle(&tk, 1, ZQM_TFLOATKEY);
        zqSetValueSint32(&tk, 0, ZQM_TYPE, 2050);
        zqSetValueFloat(&tk, 0, ZQM_FRAME, 10);
        zqSetValueFloat(&tk, 0, ZQM_KEY, 0.125f);
        zqSetValueFloatX3(&tk, 0, ZQM_OUTPARAM, 1, 0, 0);
        // The order is x, y, z. The empty third handle leaves z without keys, so the writer also
        // meets a channel that has no list.
        ZQR_HANDLE channels[3] = {fk, tk, {}};
        EXPECT_EQ(zqSetValueDataHandleX3(&trs, 0, ZQM_TRANSLATION, channels), 0);
        // The tree is joined from the leaves up and the scene comes last. The golden files hold
        // this scene's exact output, so a change to any value here means they must be written
        // anew.
        zqSetHandle(&motion, 0, ZQM_TRSMOTION, &trs);
        zqSetHandle(&model, 0, ZQM_VERTEX, &verts);
        zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
        zqSetHandle(&node, 0, ZQM_ITEM, &model);
        zqSetHandle(&node, 0, ZQM_MOTION, &motion);
        zqSetHandle(&obj, 0, ZQM_NODE, &node);
        EXPECT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &obj), 0);
        return scene;
    }

    fs::path dir_;
};

TEST_F(WriterFile, TextHeaderLines) {
    ZQR_HANDLE scene{};
    ASSERT_EQ(zqCreateHandle(&scene, 1, ZQM_SCENE), 0);
    // The stored attribute is not just the caller's: 0 is written as 04000000, because the
    // NOKEYNAMES bit is added to it. The last case passes that bit itself and shows that the
    // 0x5000 bits are kept as well.
    struct {
        uint32_t attribute;
        const char* header;
    } const cases[] = {
        {0, "ZQRFormatText\nVersion\t\t1.0.3.34\n\nAttribute\t04000000\n\nRootData\t4096\n\n#Scene\n"},
        {ZQRFILE_ATTR_VERSIONUNKNOWN | ZQRFILE_ATTR_OPTIMIZE,
         "ZQRFormatText\nVersion\t\t-1.-1.-1.-1\n\nAttribute\t06000100\n\nRootData\t4096\n\n#Scene\n"},
        {ZQRFILE_ATTR_NOKEYNAMES | 0x5000, "ZQRFormatText\nVersion\t\t1.0.3.34\n\nAttribute\t04005000\n\n"},
    };
    for (const auto& c : cases) {
        const std::string text = Export(&scene, c.attribute);
        // Compares just as many characters as the expected header has, so the scene's own lines
        // after it do not matter.
        EXPECT_EQ(text.substr(0, std::strlen(c.header)), c.header) << std::hex << c.attribute;
    }
}

TEST_F(WriterFile, BinaryHeaderBytes) {
    ZQR_HANDLE scene{};
    ASSERT_EQ(zqCreateHandle(&scene, 1, ZQM_SCENE), 0);
    const std::string bytes = Export(&scene, ZQRFILE_ATTR_BINARY);
    // Words are little-endian: 22 03 00 01 is 0x01000322, the version 1.0.3.34. The magic takes
    // bytes 0 to 13, the version starts at 14, the attribute at 18 and the root type at 22. Then
    // come the item header and the open mark 0x7FFFFFFF. Each piece gives its length because it
    // may hold zero bytes, which would otherwise end the string early.
    const std::string expected = std::string("ZQRFormatBina\0", 14) + std::string("\x22\x03\x00\x01", 4) +
                                 std::string("\x00\x00\x00\x84", 4) + std::string("\x00\x10\x00\x00", 4) +
                                 std::string("##\x00\x10\x00\x00", 6) + std::string("\xFF\xFF\xFF\x7F", 4);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);

    const std::string unknown = Export(&scene, ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_VERSIONUNKNOWN);
    // Bytes 14 to 21 are the version and the attribute: an unknown version is stored as all ones,
    // and its flag shows up in the attribute as 0x100.
    EXPECT_EQ(unknown.substr(14, 8), std::string("\xFF\xFF\xFF\xFF\x00\x01\x00\x84", 8));
}

// Golden files: one small scene in every value-form mode.
TEST_F(WriterFile, GoldenValueForms) {
    struct {
        const char* file;
        uint32_t attribute;
    } const cases[] = {
        {"small_plain.zqa", 0},
        {"small_optimise.zqa", ZQRFILE_ATTR_OPTIMIZE},
        {"small_short.zqa", ZQRFILE_ATTR_SHORTFORMS},
        {"small_hex.zqa", ZQRFILE_ATTR_HEX},
        {"small_hex_nocomment_notabs.zqa", ZQRFILE_ATTR_HEX | ZQRFILE_ATTR_NOHEXCOMMENT | ZQRFILE_ATTR_NOTABS},
        {"small.zqb", ZQRFILE_ATTR_BINARY},
    };
    ZQR_HANDLE scene = SmallScene();
    for (const auto& c : cases) {
        const std::string got = Export(&scene, c.attribute, c.file);
        const fs::path golden = fs::path(KX_FILES_TEST_DATA) / c.file;
        // With this variable set the run overwrites the golden files with the present output and
        // compares nothing, so a pass in that mode proves nothing about the format.
        if (std::getenv("KX_WRITE_GOLDEN")) {
            std::ofstream(golden, std::ios::binary) << got;
            continue;
        }
        EXPECT_EQ(got, ReadFile(golden)) << c.file;
    }
}

TEST_F(WriterFile, FixtureInEveryModeSucceedsAndIsRepeatable) {
    ZQR_HANDLE scene{};
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    const uint32_t modes[] = {
        0,
        ZQRFILE_ATTR_OPTIMIZE,
        ZQRFILE_ATTR_SHORTFORMS,
        ZQRFILE_ATTR_HEX,
        ZQRFILE_ATTR_HEX | ZQRFILE_ATTR_NOHEXCOMMENT | ZQRFILE_ATTR_SHORTFORMS | ZQRFILE_ATTR_NOTABS,
        ZQRFILE_ATTR_BINARY,
        ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_OPTIMIZE,
    };
    for (uint32_t mode : modes) {
        int result = -1;
        int32_t detail = -1;
        // Both exports use the same scene handle, so the second one also shows that writing did
        // not change the scene.
        const std::string first = Export(&scene, mode, "a", &result, &detail);
        EXPECT_EQ(result, 0) << std::hex << mode;
        EXPECT_EQ(detail, 0) << std::hex << mode;
        // Direct output writes the same bytes as the buffered path.
        const std::string direct = Export(&scene, mode | ZQRFILE_ATTR_DIRECT, "b");
        std::string expected = first;
        if (!(mode & ZQRFILE_ATTR_BINARY)) {
            // The stored attribute differs by the direct bit.
            char attr[16];
            // Eight hex digits and the terminator fit the buffer. NOKEYNAMES is added here because
            // the writer stores it even when the caller leaves it out.
            std::snprintf(attr, sizeof attr, "%08X", mode | ZQRFILE_ATTR_NOKEYNAMES | ZQRFILE_ATTR_DIRECT);
            // The keyword and its tab are 10 characters long, so the offset lands on the first of
            // the 8 digits.
            expected.replace(expected.find("Attribute\t") + 10, 8, attr);
        } else {
            // Byte 18 is the low byte of the stored attribute, after 14 bytes of magic and 4 of
            // version; the direct bit is 0x80 in it.
            expected[18] = char(expected[18] | 0x80);
        }
        EXPECT_EQ(direct, expected) << std::hex << mode;
    }
}

TEST_F(WriterFile, FixtureTextWalksTheTreeInPreOrder) {
    ZQR_HANDLE scene{};
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    const std::string text = Export(&scene, ZQRFILE_ATTR_NOTABS);
    EXPECT_EQ(text.find("\n\t"), std::string::npos) << "no line is indented";
    std::string order;
    for (size_t at = text.find("FullName"); at != std::string::npos; at = text.find("FullName", at + 1)) {
        size_t end = text.find('\n', at);
        // The keyword's 8 letters and its three tabs make the 11 characters skipped before the
        // name. Each name gets a trailing blank, which is why the expected list ends with one.
        order += text.substr(at + 11, end - at - 11) + " ";
    }
    // Objects, then within the first its nodes A (with its motion), B, D, C
    // before the materials.
    EXPECT_EQ(order, "Body__tag A smile B__cam D C Cloth colour bump Skin__ps2 Skeleton root_bone ");
    // Camera changes close the file, item before object.
    const size_t changes = text.rfind("#ItemIDKey");
    ASSERT_NE(changes, std::string::npos);
    // Comparing everything from the last such header to the end of the text also proves that
    // nothing is written after the closing brace.
    EXPECT_EQ(text.substr(changes), "#ItemIDKey\n{\n 0.000000,    1,    0,\n 12.000000,    2,    0,\n}\n");
}

TEST_F(WriterFile, ShortFormsLeaveOutImpliedVertexIndices) {
    ZQR_HANDLE scene = SmallScene();
    const std::string text = Export(&scene, ZQRFILE_ATTR_SHORTFORMS);
    // Collects the first character after each keyword's tabs and blanks. That is enough because
    // the scene's vertex IDs have one digit; an ID of 12 would be recorded as 1.
    std::string indices;
    for (size_t at = text.find("VertexIndex"); at != std::string::npos; at = text.find("VertexIndex", at + 1))
        indices += text.substr(text.find_first_not_of("\t ", at + 11), 1);
    EXPECT_EQ(indices, "05") << "ID 1 follows from ID 0";
}

TEST_F(WriterFile, TargetIsReplacedOnlyByACompleteFile) {
    const fs::path target = dir_ / "scene.zqa";
    // The temporary stream is closed at the end of the statement, so the old contents are on disk
    // before the export begins.
    std::ofstream(target) << "old contents";
    ZQR_HANDLE empty{};
    int32_t detail = -1;
    // An empty root writes nothing and fails: the old file stays.
    EXPECT_EQ(zquExportZQRFile(&empty, 0, 0, target.string().c_str(), &detail), 1);
    EXPECT_EQ(ReadFile(target), "old contents");
    // The code changes from -1 to 0: the export resets it even when it fails without an item to
    // name.
    EXPECT_EQ(detail, 0);
    ZQR_HANDLE scene = SmallScene();
    // The caller may pass no place for the detail code.
    EXPECT_EQ(zquExportZQRFile(&scene, 0, 0, target.string().c_str(), nullptr), 0);
    EXPECT_EQ(ReadFile(target).substr(0, 14), "ZQRFormatText\n");
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WriterFile, UnopenablePathAnswers1001) {
    ZQR_HANDLE scene = SmallScene();
    int32_t detail = -1;
    // The folder is never created, so the file cannot be opened whatever the user's rights are.
    const std::string path = (dir_ / "missing" / "x.zqa").string();
    EXPECT_EQ(zquExportZQRFile(&scene, 0, 0, path.c_str(), &detail), ZQRFILE_ERR_OPEN);
    // A failure to open belongs to no item, so the detail code is 0 and the return value alone
    // tells the reason.
    EXPECT_EQ(detail, 0);
    EXPECT_EQ(zquExportZQRFile(&scene, 0, 0, nullptr, nullptr), ZQRFILE_ERR_OPEN);
}

TEST_F(WriterFile, LongNamesAreWrittenWhole) {
    ZQR_HANDLE scene{};
    ASSERT_EQ(zqCreateHandle(&scene, 1, ZQM_SCENE), 0);
    const std::string name(5000, 'n');
    zqSetString(&scene, 0, ZQM_NAME, name.c_str());
    // A path far beyond the 260 characters of the original path buffer.
    const std::string longDir = std::string(200, 'd') + "/" + std::string(200, 'e');
    // Each part stays below the 255 bytes that common Linux file systems allow for one name, so it
    // is the length of the whole path that is tested.
    fs::create_directories(dir_ / longDir);
    const std::string text = Export(&scene, 0, (longDir + "/" + std::string(200, 'f') + ".zqa").c_str());
    // The search takes in the leading tab and the line end, so a name that was cut or split over
    // lines would not be found.
    EXPECT_NE(text.find("\tSceneName\t\t\t" + name + "\n"), std::string::npos);
}

// The root type of a material list is 36864, which is 0x9000. The export succeeds and the header
// names the type, but no item block follows.
TEST_F(WriterFile, PerElementRootWritesNothing) {
    ZQR_HANDLE materials{};
    ASSERT_EQ(zqCreateHandle(&materials, 2, ZQM_MATERIAL), 0);
    const std::string text = Export(&materials, 0);
    EXPECT_EQ(text, "ZQRFormatText\nVersion\t\t1.0.3.34\n\nAttribute\t04000000\n\nRootData\t36864\n\n");
}

// The banner ends in 35 while the file header tests expect 34. Both are pinned, so neither number
// can be derived from the other.
TEST(WriterVersion, Banner) {
    EXPECT_STREQ(zquFIOGetVersion(), "ZQR1.00 FileIO Version 1.0.3.35 (date 2006/8/24)");
}

// ---- keyword tables ---------------------------------------------------------

TEST(KeywordTables, RowCountsLengthsAndTags) {
    // Called by each test that starts with table lookups, so that each of them can also run alone.
    zqFilePrepareKeywordTables();
    // Pairs of item type and row count. A row's tag is normally its index and is what binary files
    // store, so a row put into the middle of a table shifts the tags of those after it, even once
    // the count here is adjusted.
    const std::pair<int32_t, int32_t> counts[] = {
        {0x1000, 20},  {0x2000, 26},  {0x3000, 29},  {0x4000, 24},   {0x5000, 6},    {0x5001, 10},  {0x7000, 4},
        {0x8000, 2},   {0x9000, 22},  {0x10000, 24}, {0x11000, 4},   {0x12000, 3},   {0x13000, 12}, {0x15000, 14},
        {0x16000, 6},  {0x18000, 16}, {0x19000, 12}, {0x20000, 7},   {0x21000, 6},   {0x22000, 18}, {0x23000, 14},
        {0x24000, 13}, {0x25000, 20}, {0x26000, 23}, {0x27000, 22},  {0x29000, 6},   {0x30000, 1},  {0x31000, 5},
        {0x32000, 3},  {0x33000, 4},  {0x102000, 1}, {0x103000, 2},  {0x107000, 6},  {0x200000, 3}, {0x4003, 4},
    };
    for (auto [type, expected] : counts) {
        int32_t n = -1;
        const ZQR_KeywordRow* rows = zqFileKeywordTable(type, &n);
        ASSERT_EQ(n, expected) << std::hex << type;
        for (int32_t i = 0; i < n; ++i) {
            const ZQR_KeywordRow& r = rows[i];
            EXPECT_EQ(r.itemType, type);
            // The length stops at the first tab, so it covers the keyword without its padding: 5
            // for "Scale" followed by four tabs.
            EXPECT_EQ(r.length, int32_t(std::strcspn(r.keyword, "\t")));
            const bool userData = r.member == int32_t(ZQM_USERDATA);
            // User data rows stand outside the index scheme: 101 for the data itself and 100 for
            // the other rows of that member.
            EXPECT_EQ(r.tag, userData ? (r.kind == kZqfUserData ? 101 : 100) : i) << r.keyword;
        }
    }
    EXPECT_EQ(zqFileKeywordTable(0x100000, nullptr), nullptr);
    // Misspellings of the format are kept.
    EXPECT_STREQ(zqFileFindRowByTag(0x1000, 4)->keyword, "ExpoterVersion\t\t");
    EXPECT_STREQ(zqFileFindRowByTag(0x1000, 17)->keyword, "AngelUnit\t\t\t");
    EXPECT_STREQ(zqFileFindRowByTag(0x24000, 5)->keyword, "UOffestType\t\t\t");
    // This comparison allows four units in the last place, and 4/3 is just three away from the
    // stored default. The exact bits are pinned by the two aspect cases in the value tests.
    EXPECT_FLOAT_EQ(zqFileFindRowByTag(0x13000, 8)->defaultValue, 1.333333f);
}

TEST(KeywordTables, BinaryTagLookup) {
    zqFilePrepareKeywordTables();
    // The item type is shared state that the lookups below read, so it must be set before them.
    // With type 0 the open and close marks are found, but tag 0 is not.
    zqFileSetItemType(0);
    ASSERT_NE(zqFileKeywordRow(0x7FFFFFFF, 0x01000322), nullptr);
    EXPECT_STREQ(zqFileKeywordRow(0x7FFFFFFF, 0x01000322)->keyword, "{");
    EXPECT_STREQ(zqFileKeywordRow(0x7EEEEEEE, 0x01000322)->keyword, "}");
    EXPECT_EQ(zqFileKeywordRow(0, 0x01000322), nullptr);

    zqFileSetItemType(0x10000);
    EXPECT_EQ(zqFileGetItemType(), 0x10000);
    EXPECT_STREQ(zqFileKeywordRow(17, 0x01000105)->keyword, "TextureAnimation\t");
    EXPECT_STREQ(zqFileKeywordRow(17, 0x01000322)->keyword, "Space\t\t\t\t");
    // The table has 24 rows, so 23 is its last tag and 24 is one past the end.
    EXPECT_EQ(zqFileKeywordRow(24, 0x01000322), nullptr);
    EXPECT_EQ(zqFileKeywordRow(100, 0x01000322), nullptr) << "user data tags are unknown to the reader";
    EXPECT_EQ(zqFileKeywordRow(-1, 0x01000322), nullptr);
    // This type has three rows in its table, yet the lookup by tag finds none of them. The next
    // type has no table at all.
    zqFileSetItemType(0x200000);
    EXPECT_EQ(zqFileKeywordRow(0, 0x01000322), nullptr);
    zqFileSetItemType(0x100000);
    EXPECT_EQ(zqFileKeywordRow(0, 0x01000322), nullptr);
}

TEST(KeywordTables, NamesAndEnumerations) {
    EXPECT_STREQ(zqFileItemName(0x5001), "PolygonVertex");
    EXPECT_STREQ(zqFileItemName(0x106000), "TypicalUIDKey");
    EXPECT_EQ(zqFileItemName(0x201000), nullptr);
    EXPECT_STREQ(zqFileListDataTypeName(11), "TangentSpaceLayer");
    EXPECT_EQ(zqFileListDataTypeName(13), nullptr);

    // FindEnumName goes from a name to its value and respects case; FindEnumValue goes from a
    // value to its index in the table. Both answer -1 when nothing matches.
    EXPECT_EQ(zquFIOFindEnumName(zqEnumInterpolation, "MAYA_OneShot"), 2054);
    EXPECT_EQ(zquFIOFindEnumName(zqEnumInterpolation, "maya_oneshot"), -1);
    EXPECT_EQ(zquFIOFindEnumName(zqEnumItemMotionType, "Bone"), 0x4000);
    // The answer is the index 7, not the value; the next line reads the name back through it.
    EXPECT_EQ(zquFIOFindEnumValue(zqEnumItemMotionType, 0x21000), 7);
    EXPECT_STREQ(zqEnumItemMotionType[7].name, "Model");
    EXPECT_EQ(zquFIOFindEnumValue(zqEnumBlendType, 11), -1);
    EXPECT_EQ(zquFIOFindEnumName(zqEnumTextureMethod, "2D"), -1) << "texture methods start at UV";
    EXPECT_EQ(zquFIOFindEnumName(zqEnumTextureMethod, "Environment"), 7);
    EXPECT_EQ(zquFIOFindEnumName(zqEnumKeyType, "QuatKey"), 0x101000);
}

TEST(KeywordTables, RowAccessByCount) {
    zqSysInitSystem();
    ZQR_HANDLE node{};
    ASSERT_EQ(zqCreateHandle(&node, 1, ZQM_NODE), 0);
    // A copy, because the test changes the count and the table's own row is shared by all users.
    ZQR_KeywordRow row = *zqFileFindRowByTag(0x3000, 5);  // Translation, 3 floats
    const float in[3] = {1, 2, 3};
    float out[4] = {};
    EXPECT_EQ(zqFileSetRowFloat(&node, 0, &row, in), 0);
    EXPECT_EQ(zqFileGetRowFloat(&node, 0, &row, out), 0);
    EXPECT_EQ(out[2], 3.0f);

    row.count = 2;
    // The handle is filled with marker values that must survive, which tells an early return from
    // a call that stored an empty handle.
    ZQR_HANDLE h[2] = {{reinterpret_cast<void*>(1), 7, 7}, {}};
    EXPECT_EQ(zqFileGetRowHandle(&node, 0, &row, h), 1);
    EXPECT_EQ(h[0].reserved1, 7u) << "count 2 makes no call";
    int32_t v[4] = {};
    EXPECT_EQ(zqFileGetRowSint32(&node, 0, &row, v), 1);
    row.count = 3;
    // Three values were fine for floats above, but an integer write to this member is refused even
    // with that count.
    EXPECT_EQ(zqFileSetRowSint32(&node, 0, &row, v), 1);
    zqSysExitSystem();
}

// The code is kept until it is cleared, so a later report cannot hide the first. Each run must
// therefore clear it, or it would show the failure of the run before.
TEST(KeywordDetailCode, FirstFailureWins) {
    zqFileClearDetailCode();
    zqFileSetDetailCode(11);
    zqFileSetDetailCode(10);
    EXPECT_EQ(zqFileGetDetailCode(), 11);
    zqFileClearDetailCode();
    EXPECT_EQ(zqFileGetDetailCode(), 0);
}

}  // namespace
