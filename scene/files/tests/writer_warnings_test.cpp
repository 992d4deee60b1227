// Warnings of the writer: texts a text scene file cannot hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/fixture_scene.h"
#include "support/reader_support.h"
#include "zqrfile.h"
#include "zqrxml.h"

namespace {

std::vector<std::pair<int32_t, std::string>> g_warnings;

void Collect(int32_t itemType, const char* text) { g_warnings.emplace_back(itemType, text); }

ZQR_HANDLE Linked(ZQR_HANDLE h, uint32_t member) {
    ZQR_HANDLE out{};
    zqGetHandle(&h, 0, member, &out);
    return out;
}

ZQR_HANDLE SceneItself(ZQR_HANDLE* scene) { return *scene; }
ZQR_HANDLE FirstNode(ZQR_HANDLE* scene) { return Linked(Linked(*scene, ZQM_OBJECT), ZQM_NODE); }
ZQR_HANDLE Pictures(ZQR_HANDLE* scene) { return Linked(Linked(*scene, ZQM_OBJECT), ZQM_PICTURE); }

std::string StringOf(ZQR_HANDLE h, int32_t e, uint32_t member) {
    char text[256] = {};
    if (zqGetString2(&h, e, member, text, sizeof text)) return "<none>";
    return text;
}

// Where a text goes: the item, its element and member.
struct Place {
    ZQR_HANDLE (*reach)(ZQR_HANDLE* scene);
    int32_t element;
    uint32_t member;
};

class WriterWarnings : public testing::Test {
protected:
    void SetUp() override {
        ResetSceneLibrary();
        g_warnings.clear();
        zquFIOSetWarningCallback(&Collect);
    }
    void TearDown() override { zquFIOSetWarningCallback(nullptr); }
};

const char* const kKeptElsewhere =
    ", which a text scene file (.zqa) cannot hold: it does not read back as written. "
    "Binary (.zqb) and XML scene files keep it.";

// Each text is cut when a text file is read back, or ends its block early;
// the export warns once, naming the item, and the binary and XML files keep
// the text.
TEST_F(WriterWarnings, TextsTheTextFormCannotHoldAreReported) {
    const struct {
        const char* name;
        const char* text;
        Place place;
        int32_t itemType;
        const char* warning;
        const char* textReadsBack;
    } cases[] = {
        {"tab", "a\tb", {&FirstNode, 0, ZQM_NAME}, 0x3000, "Node ID 0 FullName \"a\\tb\" holds a tab", "a"},
        // The scene block ends at the name line: the name and the rows after it go.
        {"brace", "x}y", {&SceneItself, 0, ZQM_NAME}, 0x1000, "Scene SceneName \"x}y\" holds \"}\"", ""},
        {"line feed", "l\nm", {&Pictures, 0, ZQM_FILENAME}, 0x16000,
         "Picture ID 0 FileName \"l\\nm\" holds a line feed", "l"},
        {"carriage return", "cr\r", {&FirstNode, 0, ZQM_NAME}, 0x3000,
         "Node ID 0 FullName \"cr\\r\" holds a carriage return at its end", "cr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSceneLibrary();
        g_warnings.clear();
        ZQR_HANDLE scene;
        ASSERT_EQ(BuildFixtureScene(&scene), 0);
        ZQR_HANDLE item = c.place.reach(&scene);
        ASSERT_EQ(zqSetString(&item, c.place.element, c.place.member, c.text), 0);

        const std::string text = TempPath("warn.zqa");
        ASSERT_EQ(zquExportZQRFile(&scene, 0, 0, text.c_str(), nullptr), 0);
        ASSERT_EQ(g_warnings.size(), 1u);
        EXPECT_EQ(g_warnings[0].first, c.itemType);
        EXPECT_EQ(g_warnings[0].second, std::string(c.warning) + kKeptElsewhere);
        ZQR_HANDLE read;
        uint32_t attribute = 0;
        ASSERT_EQ(zquImportZQRFile(&read, text.c_str(), &attribute, nullptr), 0);
        EXPECT_EQ(StringOf(c.place.reach(&read), c.place.element, c.place.member), c.textReadsBack);

        g_warnings.clear();
        const std::string binary = TempPath("warn.zqb");
        ASSERT_EQ(zquExportZQRFile(&scene, 0, ZQRFILE_ATTR_BINARY, binary.c_str(), nullptr), 0);
        EXPECT_TRUE(g_warnings.empty());
        ASSERT_EQ(zquImportZQRFile(&read, binary.c_str(), &attribute, nullptr), 0);
        EXPECT_EQ(CompareScenes(&scene, &read), "");

        const std::string xml = TempPath("warn.xml");
        int32_t error = -1;
        zquXMLExportZQRFile(&scene, 0, xml.c_str(), 0, &error);
        ASSERT_EQ(error, 0);
        ZQR_HANDLE fromXml{};
        zquXMLImportZQRFile(&fromXml, xml.c_str(), 0, &error);
        ASSERT_EQ(error, 0);
        EXPECT_EQ(StringOf(c.place.reach(&fromXml), c.place.element, c.place.member), c.text);
        for (const std::string& p : {text, binary, xml}) std::remove(p.c_str());
    }
}

// The reader takes "//" anywhere as a comment and the form has no escape:
// the text write fails, with or without a callback; .zqb keeps the text.
TEST_F(WriterWarnings, ATextHoldingTwoSlashesFailsTheTextWrite) {
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    ZQR_HANDLE pictures = Pictures(&scene);
    ASSERT_EQ(zqSetString(&pictures, 0, ZQM_FILENAME, "a//b"), 0);
    const std::string text = TempPath("slashes.zqa");
    for (const bool callback : {true, false}) {
        SCOPED_TRACE(callback);
        g_warnings.clear();
        zquFIOSetWarningCallback(callback ? &Collect : nullptr);
        int32_t detail = -1;
        EXPECT_EQ(zquExportZQRFile(&scene, 0, 0, text.c_str(), &detail), 1);
        EXPECT_EQ(detail, 33);
    }
    zquFIOSetWarningCallback(&Collect);
    zquExportZQRFile(&scene, 0, 0, text.c_str(), nullptr);
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0].first, 0x16000);
    EXPECT_EQ(g_warnings[0].second,
              "Picture ID 0 FileName \"a//b\" holds \"//\", which a text scene file (.zqa) cannot hold: the write "
              "fails. Binary (.zqb) and XML scene files keep it.");

    g_warnings.clear();
    const std::string binary = TempPath("slashes.zqb");
    ASSERT_EQ(zquExportZQRFile(&scene, 0, ZQRFILE_ATTR_BINARY, binary.c_str(), nullptr), 0);
    EXPECT_TRUE(g_warnings.empty());
    ZQR_HANDLE read;
    uint32_t attribute = 0;
    ASSERT_EQ(zquImportZQRFile(&read, binary.c_str(), &attribute, nullptr), 0);
    EXPECT_EQ(StringOf(Pictures(&read), 0, ZQM_FILENAME), "a//b");
    for (const std::string& p : {text, binary}) std::remove(p.c_str());
}

// Single slashes, opening braces, blanks and backslashes read back as
// written: no warning, neither for them nor for the fixture's own texts.
TEST_F(WriterWarnings, TextsThatReadBackAreNotReported) {
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    ZQR_HANDLE node = FirstNode(&scene);
    ASSERT_EQ(zqSetString(&node, 0, ZQM_NAME, " a/b {c\\d /"), 0);
    const std::string text = TempPath("nowarn.zqa");
    ASSERT_EQ(zquExportZQRFile(&scene, 0, ZQRFILE_ATTR_HEX, text.c_str(), nullptr), 0);
    EXPECT_EQ(g_warnings.size(), 0u);
    ZQR_HANDLE read;
    uint32_t attribute = 0;
    ASSERT_EQ(zquImportZQRFile(&read, text.c_str(), &attribute, nullptr), 0);
    EXPECT_EQ(CompareScenes(&scene, &read), "");
    std::remove(text.c_str());
}

}  // namespace
