// The target table: conversions go through the selected row; a row without
// its back-end converts nothing; a row's letter, byte order, alignment and
// hooks reach the files.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "records/out_chunk_reader.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

using namespace readtest;

namespace {

// Options set here ask for the object, its node motion and the lamp from one conversion, so a test
// only has to choose a row and look at what arrives in dir_.
class TargetTable : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputFileType = 2;  // C source and binary
        options_.outputObject = 1;
        options_.outputTexture = 0;
        options_.outputNodeMotion = 1;
        options_.outputLight = 1;
        options_.lightFileType = 0;
        options_.useOutputFileName = 0;
    }

    // Opened in binary mode so that no byte is translated on the way in. A file that cannot be
    // opened yields an empty vector, so callers check the size or the parse result before reading
    // offsets.
    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(TargetTable, RowsStandAtTheirIdsWithTheirOwnLetters) {
    const ZQCTarget* rows = zqcTargetTable();
    std::set<char> letters;
    // Lookup by id and position in the table must agree, and no two rows may share a letter, since
    // the letter ends up in file extensions and chunk ids. insert().second is false for a letter
    // already seen.
    for (int32_t i = 0; i < ZQC_TARGET_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].id, i);
        EXPECT_EQ(zqcTargetRow(ZQCTargetId(i)), &rows[i]);
        EXPECT_EQ(std::strncmp(rows[i].libraryName, "ZqrToKx", 7), 0);
        EXPECT_TRUE(letters.insert(rows[i].letter).second) << "letter " << rows[i].letter << " twice";
    }
    // Ids just past either end give null instead of a pointer outside the table.
    EXPECT_EQ(zqcTargetRow(ZQC_TARGET_COUNT), nullptr);
    EXPECT_EQ(zqcTargetRow(ZQCTargetId(-1)), nullptr);
    EXPECT_NE(zqcTargetRow(ZQC_TARGET_DXG20)->backEnd, nullptr);
    // Before any choice the converter writes DirectX Generation 2.0 data.
    zqcSelectTargetRow(nullptr);
    EXPECT_EQ(zqcCurrentTarget(), zqcTargetRow(ZQC_TARGET_DXG20));
}

TEST_F(TargetTable, LetterAndByteOrderFollowReverseEndianWhereTheRowHasASecondLetter) {
    struct Case {
        ZQCTargetId id;
        bool reverse;
        char letter;
        bool bigEndian;
    } cases[] = {
        {ZQC_TARGET_DXG20, false, 'Z', false}, {ZQC_TARGET_DXG20, true, 'Z', false},
        {ZQC_TARGET_XBOX, false, 'X', false},  {ZQC_TARGET_XBOX, true, 'Y', true},
        {ZQC_TARGET_GC, false, 'G', true},     {ZQC_TARGET_X360, true, 'E', true},
    };
    // DXG20 keeps its letter and little-endian data whatever reverseEndian says, XBOX changes both
    // together from X to Y, and GC is big-endian without being asked.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " reverse " << c.reverse);
        zqcSelectTarget(c.id);
        options_.reverseEndian = c.reverse;
        EXPECT_EQ(zqcTargetLetter(&options_), c.letter);
        EXPECT_EQ(zqcTargetBigEndian(&options_), c.bigEndian);
    }
}

TEST_F(TargetTable, SceneConvertsThroughTheDirectXRowAndNotThroughAnEmptyOne) {
    SceneParts s = DemoScene("tip");
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    const std::vector<std::string> files = OutputFiles();
    for (const char* expected : {"demo_cube.zko", "demo_cube.zto", "demo_cube.zkm", "demo_lamp.zkl"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
    outtest::ChunkFile object;
    // Parse hands back an error text, so an empty string means the file was read whole.
    ASSERT_EQ(object.Parse(Bytes("demo_cube.zko")), "");
    const outtest::Chunk* chunk = object.Find("KZOB");
    ASSERT_NE(chunk, nullptr);
    EXPECT_GE(object.I32(uint32_t(chunk->mainOffset) + 24), 1) << "the back-end wrote vertex lists";

    // The same scene for a target whose back-end is not built: no folder, no file.
    const std::filesystem::path folder = dir_ / "gc";
    // The first conversion already filled dir_, so the second one gets a folder of its own; if
    // that folder does not exist afterwards, nothing was written.
    std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", folder.c_str());
    Rec() = Recorded{};
    // Every target has its back-end now: a row of the test's own lacks one.
    ZQCTarget row = *zqcTargetRow(ZQC_TARGET_X360);
    // The row is a copy, so clearing its back-end leaves the shared table as it was for other
    // tests.
    row.backEnd = nullptr;
    zqcSelectTargetRow(&row);
    EXPECT_EQ(zqcConvertScene(s.scene, &options_), KXC_ERR_FLAG_MAPPING);
    ASSERT_EQ(Rec().errors.size(), 1u);
    EXPECT_EQ(Rec().errors[0].code, KXC_ERR_FLAG_MAPPING);
    // rfind with position 0 matches only at the start of the text, which makes this a prefix
    // check.
    EXPECT_EQ(Rec().errors[0].text.rfind("ZqrToKxX360: the Xbox360 back-end is not available in this build (", 0), 0u)
        << Rec().errors[0].text;
    EXPECT_NE(Rec().errors[0].text.find("nothing was converted"), std::string::npos);
    EXPECT_EQ(Rec().phases, (std::vector<int>{0, 1}));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// A test row: the DirectX back-end's writers with the letter Q, big-endian
// data, 32-byte chunks and hooks that count their calls.
int g_prepared = 0, g_mapped = 0, g_lights = 0;

int CountPrepare(KXC_OBJECT*, const KXRConvertOptions*) { return ++g_prepared, 0; }
int CountMapping(KXC_OBJECT*, const KXRConvertOptions*) { return ++g_mapped, 0; }
// Counts the call and then passes it on to the normal writer, because the test also expects the
// lamp's file.
int CountLight(KXWriter* chain, KXC_LIGHT* light) {
    ++g_lights;
    return kxcOutputLight(chain, light);
}

TEST_F(TargetTable, RowLetterByteOrderAlignmentAndHooksReachTheFiles) {
    // Only three hooks are replaced; the other entries stay those of the DirectX back-end, which
    // is why the usual set of files still appears under the new letter.
    ZQCBackEnd back = *zqcTargetRow(ZQC_TARGET_DXG20)->backEnd;
    back.prepareObject = CountPrepare;
    back.mapMaterials = CountMapping;
    back.outputLight = CountLight;
    ZQCTarget row = *zqcTargetRow(ZQC_TARGET_DXG20);
    row.letter = 'Q';
    row.bigEndian = true;
    row.chunkAlign = 32;
    row.backEnd = &back;
    zqcSelectTargetRow(&row);
    g_prepared = g_mapped = g_lights = 0;

    SceneParts s = DemoScene("tip");
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    EXPECT_EQ(g_prepared, 1);
    EXPECT_EQ(g_mapped, 1);
    EXPECT_EQ(g_lights, 1);
    const std::vector<std::string> files = OutputFiles();
    for (const char* expected : {"demo_cube.qko", "demo_cube.qto", "demo_cube.qkm", "demo_lamp.qkl"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;

    const std::vector<uint8_t> b = Bytes("demo_cube.qko");
    // 48 bytes cover the 32 in front of the first chunk and the 16 bytes that the loop below wants
    // available there.
    ASSERT_GE(b.size(), 48u);
    EXPECT_EQ(outtest::IdText(outtest::Be32(b, 0)), "KQIF");
    EXPECT_EQ(outtest::Be32(b, 12), 32u) << "info words in the row's byte order";
    const uint32_t count = outtest::Be32(b, 8), dataSize = outtest::Be32(b, 16);
    EXPECT_EQ(dataSize % 32, 0u);
    std::vector<std::string> ids;
    size_t at = 32;
    for (uint32_t i = 0; i < count && at + 16 <= b.size(); ++i) {
        ids.push_back(outtest::IdText(outtest::Be32(b, at)));
        // The size word is read little-endian even in this big-endian row, and it does not count
        // the 8 bytes of id and size. A chunk at 32 with size 56 ends at 32 + 8 + 56 = 96, a
        // multiple of 32.
        at += 8 + outtest::Le32(b, at + 4);
        EXPECT_EQ(at % 32, 0u) << ids.back() << " ends off the row's alignment";
    }
    // The walk must stop exactly where the info words say the data ends; a wrong size or count
    // would leave it short or beyond.
    EXPECT_EQ(at, 32u + dataSize);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "KQOB"), ids.end()) << testing::PrintToString(ids);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "KQTL"), ids.end()) << testing::PrintToString(ids);
}

}  // namespace
