// The fixture scene written in every value form, read back and written again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "support/fixture_scene.h"
#include "support/reader_support.h"
#include "zqrfile.h"

namespace {

struct Mode {
    const char* name;
    uint32_t attribute;
};

void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

// Writes the scene, reads it back member-equal, writes the scene read to the
// same bytes.
void ExpectRoundTrip(ZQR_HANDLE* scene, uint32_t attribute, const std::string& name) {
    const std::string first = TempPath("first_" + name);
    const std::string second = TempPath("second_" + name);
    int32_t detail = -1;
    ASSERT_EQ(zquExportZQRFile(scene, 0, attribute, first.c_str(), &detail), 0) << detail;

    ZQR_HANDLE read;
    uint32_t got = 0;
    detail = -1;
    ASSERT_EQ(zquImportZQRFile(&read, first.c_str(), &got, &detail), 0) << "detail " << detail;
    EXPECT_EQ(detail, 0);
    EXPECT_EQ(got, attribute | ZQRFILE_ATTR_NOKEYNAMES);
    EXPECT_EQ(CompareScenes(scene, &read), "");

    ASSERT_EQ(zquExportZQRFile(&read, 0, attribute, second.c_str(), &detail), 0);
    EXPECT_TRUE(ReadWholeFile(first) == ReadWholeFile(second)) << "second write differs";
    std::remove(first.c_str());
    std::remove(second.c_str());
}

const Mode kModes[] = {
    {"Text", 0},
    {"TextHex", ZQRFILE_ATTR_HEX},
    {"TextHexNoComment", ZQRFILE_ATTR_HEX | ZQRFILE_ATTR_NOHEXCOMMENT},
    {"TextShort", ZQRFILE_ATTR_SHORTFORMS},
    {"TextShortHex", ZQRFILE_ATTR_SHORTFORMS | ZQRFILE_ATTR_HEX},
    {"TextOptimise", ZQRFILE_ATTR_OPTIMIZE},
    {"TextNoTabs", ZQRFILE_ATTR_NOTABS},
    {"TextAll", ZQRFILE_ATTR_OPTIMIZE | ZQRFILE_ATTR_SHORTFORMS | ZQRFILE_ATTR_NOTABS | ZQRFILE_ATTR_HEX},
    {"TextDirect", ZQRFILE_ATTR_DIRECT},
    {"Binary", ZQRFILE_ATTR_BINARY},
    {"BinaryOptimise", ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_OPTIMIZE},
};

class RoundTripFixture : public testing::TestWithParam<Mode> {
protected:
    void SetUp() override { ResetSceneLibrary(); }
};

TEST_P(RoundTripFixture, ReadsBackEqualAndWritesAgainByteIdentical) {
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    ExpectRoundTrip(&scene, GetParam().attribute, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTripFixture, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

// The twelve write modes: text and binary, each with the six number forms
// (decimal or hexadecimal images, hexadecimal with or without the decimal
// comment, each in full or short form). The binary form writes the same
// records under every number form; its header keeps the attribute.
const Mode kWriteModes[] = {
    {"Text", 0},
    {"TextShort", ZQRFILE_ATTR_SHORTFORMS},
    {"TextHex", ZQRFILE_ATTR_HEX},
    {"TextShortHex", ZQRFILE_ATTR_SHORTFORMS | ZQRFILE_ATTR_HEX},
    {"TextHexNoComment", ZQRFILE_ATTR_HEX | ZQRFILE_ATTR_NOHEXCOMMENT},
    {"TextShortHexNoComment", ZQRFILE_ATTR_SHORTFORMS | ZQRFILE_ATTR_HEX | ZQRFILE_ATTR_NOHEXCOMMENT},
    {"Binary", ZQRFILE_ATTR_BINARY},
    {"BinaryShort", ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_SHORTFORMS},
    {"BinaryHex", ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_HEX},
    {"BinaryShortHex", ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_SHORTFORMS | ZQRFILE_ATTR_HEX},
    {"BinaryHexNoComment", ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_HEX | ZQRFILE_ATTR_NOHEXCOMMENT},
    {"BinaryShortHexNoComment",
     ZQRFILE_ATTR_BINARY | ZQRFILE_ATTR_SHORTFORMS | ZQRFILE_ATTR_HEX | ZQRFILE_ATTR_NOHEXCOMMENT},
};

// Each mode also as written packed: lines equal to their defaults left out,
// no indentation.
const Mode kLayouts[] = {
    {"", 0},
    {"Packed", ZQRFILE_ATTR_OPTIMIZE | ZQRFILE_ATTR_NOTABS},
};

using EveryKeyCase = std::tuple<Mode, Mode, int32_t>;

class RoundTripEveryKey : public testing::TestWithParam<EveryKeyCase> {
protected:
    void SetUp() override { ResetSceneLibrary(); }
};

// Every item type and every channel of every motion and animation, each key
// list with one, two and five keys.
TEST_P(RoundTripEveryKey, ReadsBackEqualAndWritesAgainByteIdentical) {
    const auto& [mode, layout, keys] = GetParam();
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene, keys), 0);
    ExpectRoundTrip(&scene, mode.attribute | layout.attribute,
                    std::string(mode.name) + layout.name + "_" + std::to_string(keys));
}

std::string EveryKeyName(const testing::TestParamInfo<EveryKeyCase>& info) {
    const auto& [mode, layout, keys] = info.param;
    return std::string(mode.name) + layout.name + "Keys" + std::to_string(keys);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTripEveryKey,
                         testing::Combine(testing::ValuesIn(kWriteModes), testing::ValuesIn(kLayouts),
                                          testing::Values(1, 2, 5)),
                         EveryKeyName);

// Binary files once carried the key counts of the camera's near and far
// planes in text files only; such a file reads in full, and writes back in
// today's layout. Where the count is one, that layout is the old one.
TEST(RoundTripOldBinary, ClipPlaneKeysWithoutTheirCountsReadInFull) {
    for (int32_t keys : {1, 2, 5}) {
        SCOPED_TRACE(keys);
        ResetSceneLibrary();
        ZQR_HANDLE scene;
        ASSERT_EQ(BuildFixtureScene(&scene, keys), 0);
        const std::string path = TempPath("old_layout.zqb");
        ASSERT_EQ(zquExportZQRFile(&scene, 0, ZQRFILE_ATTR_BINARY, path.c_str(), nullptr), 0);
        const std::string current = ReadWholeFile(path);

        // Drop the NearDataNumber (tag 13) and FarDataNumber (tag 16) records
        // of the camera motion; each sits before its data type record.
        std::string old = current;
        const size_t motion = old.find(std::string("##\x00\x50\x02\x00", 6));
        ASSERT_NE(motion, std::string::npos);
        for (char tag : {13, 16}) {
            const std::string record = {tag, 0, 0, 0, char(keys), 0, 0, 0, char(tag - 1), 0, 0, 0};
            const size_t at = old.find(record, motion);
            if (keys == 1) {
                EXPECT_EQ(at, std::string::npos) << int(tag);
                continue;
            }
            ASSERT_NE(at, std::string::npos) << int(tag);
            old.erase(at, 8);
        }
        WriteWholeFile(path, old);

        ZQR_HANDLE read;
        uint32_t attribute = 0;
        int32_t detail = -1;
        ASSERT_EQ(zquImportZQRFile(&read, path.c_str(), &attribute, &detail), 0) << "detail " << detail;
        EXPECT_EQ(CompareScenes(&scene, &read), "");
        ASSERT_EQ(zquExportZQRFile(&read, 0, ZQRFILE_ATTR_BINARY, path.c_str(), nullptr), 0);
        EXPECT_TRUE(ReadWholeFile(path) == current);
        std::remove(path.c_str());
    }
}

}  // namespace
