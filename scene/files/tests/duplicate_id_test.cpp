// Node IDs held twice in one object and lists shorter than their count:
// every scene file writer and reader refuses them and says which.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fixture_scene.h"
#include "support/reader_support.h"
#include "zqrfile.h"
#include "zqrxml.h"

namespace {

std::vector<std::string> g_reports;
void Collect(int32_t, const char* text) { g_reports.emplace_back(text); }

ZQR_HANDLE Linked(ZQR_HANDLE h, uint32_t member) {
    ZQR_HANDLE out{};
    zqGetHandle(&h, 0, member, &out);
    return out;
}

class DuplicateIds : public testing::Test {
protected:
    void SetUp() override {
        ResetSceneLibrary();
        g_reports.clear();
        zquFIOSetWarningCallback(&Collect);
        ASSERT_EQ(BuildFixtureScene(&scene_), 0);
        // Object 1's tree is A(B(D),C): B and C are siblings.
        ZQR_HANDLE a = Linked(Linked(scene_, ZQM_OBJECT), ZQM_NODE);
        b_ = Linked(a, ZQM_CHILD);
        c_ = Linked(b_, ZQM_SIBLING);
        ASSERT_EQ(zqSetValueSint32(&b_, 0, ZQM_ID, 70002), 0);
        ASSERT_EQ(zqSetValueSint32(&c_, 0, ZQM_ID, 70003), 0);
    }
    void TearDown() override { zquFIOSetWarningCallback(nullptr); }

    ZQR_HANDLE scene_{}, b_{}, c_{};
};

std::string Dump(ZQR_HANDLE* scene, uint32_t attribute, const char* name) {
    const std::string path = TempPath(name);
    zquExportZQRFile(scene, 0, attribute, path.c_str(), nullptr);
    std::string bytes = ReadWholeFile(path);
    std::remove(path.c_str());
    return bytes;
}

// The one place `from` occurs in `bytes` becomes `to`.
std::string ReplaceOnce(std::string bytes, const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "not unique";
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

std::string LittleEndian(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return s;
}

const char* const kWriteRefusal =
    "Node ID 70002 is reached twice through the node links (two nodes of one object hold the ID, or the links "
    "loop): the write fails.";
const char* const kReadRefusal = "Node ID 70002 is held by two nodes of one object: the file is refused.";

// C takes B's ID, so B's sibling link names B itself: C and its light would
// be lost, and a walk along the links would never end.
TEST_F(DuplicateIds, EveryWriterRefusesTheSceneAndNamesTheId) {
    ASSERT_EQ(zqSetValueSint32(&c_, 0, ZQM_ID, 70002), 0);
    for (const uint32_t attribute : {0u, ZQRFILE_ATTR_BINARY}) {
        SCOPED_TRACE(attribute);
        g_reports.clear();
        const std::string path = TempPath("dup.zq");
        int32_t detail = -1;
        EXPECT_EQ(zquExportZQRFile(&scene_, 0, attribute, path.c_str(), &detail), 1);
        EXPECT_EQ(detail, 34);
        EXPECT_EQ(g_reports, std::vector<std::string>{kWriteRefusal});
        std::remove(path.c_str());
    }
    g_reports.clear();
    const std::string xml = TempPath("dup.xml");
    std::remove(xml.c_str());
    int32_t error = -1;
    zquXMLExportZQRFile(&scene_, 0, xml.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_DUPLICATEID);
    EXPECT_FALSE(std::fopen(xml.c_str(), "rb")) << "no file";
    EXPECT_EQ(g_reports, std::vector<std::string>{kWriteRefusal});
}

// Files written with distinct IDs, then C's ID made B's in the bytes.
TEST_F(DuplicateIds, EveryReaderRefusesTheFileAndNamesTheId) {
    const struct {
        const char* name;
        uint32_t attribute;
        std::string from, to;
    } cases[] = {
        {"text", 0, "70003", "70002"},
        {"binary", ZQRFILE_ATTR_BINARY, LittleEndian(70003), LittleEndian(70002)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Dump(&scene_, c.attribute, "ids.zq");
        ZQR_HANDLE read;
        ASSERT_EQ(ReadSceneBytes(bytes, &read).code, 0) << "the file as written reads";
        g_reports.clear();
        const ReadResult r = ReadSceneBytes(ReplaceOnce(bytes, c.from, c.to), &read);
        EXPECT_EQ(r.code, ZQRFILE_ERR_DUPLICATEID);
        EXPECT_EQ(r.detail, 34);
        EXPECT_TRUE(r.handleEmpty);
        EXPECT_EQ(g_reports, std::vector<std::string>{kReadRefusal});
    }

    const std::string xml = TempPath("ids.xml");
    int32_t error = -1;
    zquXMLExportZQRFile(&scene_, 0, xml.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    WriteWholeFile(xml, ReplaceOnce(ReadWholeFile(xml), "ID=\"70003\"", "ID=\"70002\""));
    g_reports.clear();
    ZQR_HANDLE read{};
    zqInitHandle(&read, 0);
    zquXMLImportZQRFile(&read, xml.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_DUPLICATEID);
    EXPECT_TRUE(zqIsNullHandle(&read)) << "the handle is left as it was";
    EXPECT_EQ(g_reports, std::vector<std::string>{kReadRefusal});
    std::remove(xml.c_str());
}

// The first element line of the list block under `header` goes.
std::string DropFirstLine(std::string text, const std::string& header) {
    const size_t at = text.find("\t#" + header + "\n");
    EXPECT_NE(at, std::string::npos) << header;
    if (at == std::string::npos) return text;
    const size_t first = text.find("{\n", at) + 2;
    text.erase(first, text.find('\n', first) + 1 - first);
    return text;
}

// The first element `name` with its content goes.
std::string DropFirstElement(std::string xml, const std::string& name) {
    const size_t at = xml.find("<" + name + " ");
    EXPECT_NE(at, std::string::npos) << name;
    if (at == std::string::npos) return xml;
    const size_t close = xml.find('>', at);
    const size_t end = xml[close - 1] == '/' ? close + 1 : xml.find("</" + name + ">", at) + name.size() + 3;
    xml.erase(at, end - at);
    return xml;
}

using ShortLists = DuplicateIds;

// Elements a file leaves out would stand as created, unnoticed.
TEST_F(ShortLists, AListShorterThanItsCountIsRefusedAndNamed) {
    const std::string text = Dump(&scene_, 0, "short.zqa");
    const struct {
        const char* header;
        int32_t detail;
        const char* report;
    } cases[] = {
        {"UVLayer", 42, "UVLayer list holds 1 of its 2 elements: the file is refused."},
        {"PolygonNormal", 44, "PolygonNormal list holds 1 of its 2 elements: the file is refused."},
        {"TangentSpace", 57, "TangentSpace list holds 1 of its 2 elements: the file is refused."},
        {"SIIKChain", 48, "SIIKChain list holds 1 of its 2 elements: the file is refused."},
        {"ItemIDKey", 24, "ItemIDKey list holds 1 of its 2 elements: the file is refused."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        g_reports.clear();
        ZQR_HANDLE read;
        const ReadResult r = ReadSceneBytes(DropFirstLine(text, c.header), &read);
        EXPECT_EQ(r.code, ZQRFILE_ERR_FEWVALUES);
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_TRUE(r.handleEmpty);
        EXPECT_EQ(g_reports, std::vector<std::string>{c.report});
    }

    const std::string xml = TempPath("short.xml");
    int32_t error = -1;
    zquXMLExportZQRFile(&scene_, 0, xml.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    const std::string written = ReadWholeFile(xml);
    const struct {
        const char* element;
        const char* report;
    } xmlCases[] = {
        {"ZQR_Picture", "ZQR_PictureArray holds 1 of its 2 items: the file is refused."},
        {"ZQR_FloatKey", "ZQR_XTranslation holds 2 of its 3 items: the file is refused."},
    };
    for (const auto& c : xmlCases) {
        SCOPED_TRACE(c.element);
        WriteWholeFile(xml, DropFirstElement(written, c.element));
        g_reports.clear();
        ZQR_HANDLE read;
        zqInitHandle(&read, 0);
        zquXMLImportZQRFile(&read, xml.c_str(), 0, &error);
        EXPECT_EQ(error, ZQRXML_ERR_SHORTLIST);
        EXPECT_TRUE(zqIsNullHandle(&read));
        EXPECT_EQ(g_reports, std::vector<std::string>{c.report});
    }
    std::remove(xml.c_str());
}

}  // namespace
