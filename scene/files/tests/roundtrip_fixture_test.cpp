// The fixture scene written in every value form, read back and written again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/fixture_scene.h"
#include "support/reader_support.h"
#include "zqrfile.h"

namespace {

struct Mode {
    const char* name;
    uint32_t attribute;
};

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
    const Mode& mode = GetParam();
    const std::string first = TempPath(std::string("first_") + mode.name);
    const std::string second = TempPath(std::string("second_") + mode.name);

    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    int32_t detail = -1;
    ASSERT_EQ(zquExportZQRFile(&scene, 0, mode.attribute, first.c_str(), &detail), 0) << detail;

    ZQR_HANDLE read;
    uint32_t attribute = 0;
    detail = -1;
    ASSERT_EQ(zquImportZQRFile(&read, first.c_str(), &attribute, &detail), 0) << "detail " << detail;
    EXPECT_EQ(detail, 0);
    EXPECT_EQ(attribute, mode.attribute | ZQRFILE_ATTR_NOKEYNAMES);
    EXPECT_EQ(CompareScenes(&scene, &read), "");

    ASSERT_EQ(zquExportZQRFile(&read, 0, mode.attribute, second.c_str(), &detail), 0);
    EXPECT_TRUE(ReadWholeFile(first) == ReadWholeFile(second)) << "second write differs";
    std::remove(first.c_str());
    std::remove(second.c_str());
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTripFixture, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
