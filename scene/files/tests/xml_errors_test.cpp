// Result codes of the XML entry points, and documents that must fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "support/fixture_scene.h"
#include "xml_test_util.h"
#include "zqrxml.h"

namespace {

class XmlErrors : public testing::Test {
protected:
    void SetUp() override { ResetSceneLibrary(); }
    void TearDown() override { zqxml::SetDocumentsFailForTest(false); }

    // Imports `bytes` from a file; the handle must stay as it was on failure.
    int32_t Import(const std::string& bytes, const char* name) {
        const std::string path = xmltest::TempFile(name);
        xmltest::Spit(path, bytes);
        ZQR_HANDLE scene = xmltest::NullHandle();
        int32_t error = -1;
        zquXMLImportZQRFile(&scene, path.c_str(), 0, &error);
        if (error != 0) {
            EXPECT_TRUE(zqIsNullHandle(&scene)) << name;
        } else {
            zqDeleteHandle(&scene);
        }
        std::remove(path.c_str());
        return error;
    }
};

TEST_F(XmlErrors, EntryPointsReportMissingArguments) {
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    const std::string path = xmltest::TempFile("args.xml");
    int32_t error = -1;
    zquXMLExportZQRFile(nullptr, 0, path.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOSCENE);
    zquXMLExportZQRFile(&scene, 0, nullptr, 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOPATH);
    zquXMLExportZQRFile(&scene, 0, "", 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOPATH);
    zquXMLImportZQRFile(nullptr, path.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOSCENE);
    ZQR_HANDLE read = xmltest::NullHandle();
    zquXMLImportZQRFile(&read, nullptr, 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOPATH);
    zquXMLImportZQRFile(&read, "", 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOPATH);
    EXPECT_TRUE(zqIsNullHandle(&read));

    ZQR_XmlConverter converter;
    converter.Write(&error);
    EXPECT_EQ(error, ZQRXML_ERR_NOSCENE);
    converter.SetScene(&scene);
    converter.Write(&error);
    EXPECT_EQ(error, ZQRXML_ERR_NOPATH);
}

TEST_F(XmlErrors, DocumentThatCannotBeMadeGives257AndNoFile) {
    zqxml::SetDocumentsFailForTest(true);
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    const std::string path = xmltest::TempFile("nodoc.xml");
    std::remove(path.c_str());
    int32_t error = -1;
    zquXMLExportZQRFile(&scene, 0, path.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NODOCUMENT);
    EXPECT_FALSE(std::filesystem::exists(path));
    xmltest::Spit(path, "<ZQR_XML><ZQR_Scene/></ZQR_XML>");
    ZQR_HANDLE read = xmltest::NullHandle();
    zquXMLImportZQRFile(&read, path.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NODOCUMENT);
    EXPECT_TRUE(zqIsNullHandle(&read));
    std::remove(path.c_str());
}

TEST_F(XmlErrors, UnwritablePathGives259AfterBuilding) {
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    const std::string path = xmltest::TempFile("missing_dir") + "/scene.xml";
    int32_t error = -1;
    zquXMLExportZQRFile(&scene, 0, path.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOTSAVED);
}

TEST_F(XmlErrors, MissingBrokenHostileOrSceneLessFilesGive258) {
    ZQR_HANDLE read = xmltest::NullHandle();
    int32_t error = -1;
    zquXMLImportZQRFile(&read, xmltest::TempFile("does_not_exist.xml").c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOTLOADED);

    std::string deep;
    for (int k = 0; k < 100000; ++k) deep += "<a>";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not_xml", "ZQR scene\n"},
        {"unclosed", "<ZQR_XML><ZQR_Scene>"},
        {"bad_shift_jis", std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ZQR_XML a=\"\x82\"/>")},
        {"no_scene", "<ZQR_XML><ZQR_Head version=\"Ver.0.99.01\"/></ZQR_XML>"},
        {"other_root", "<ZQR_Scene/>"},
        {"deep_nesting", "<ZQR_XML><ZQR_Scene>" + deep},
        {"external_entity",
         "<!DOCTYPE ZQR_XML [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><ZQR_XML><ZQR_Scene SceneName=\"&e;\"/>"
         "</ZQR_XML>"},
        {"entity_expansion",
         "<!DOCTYPE ZQR_XML [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<ZQR_XML><ZQR_Scene SceneName=\"&b;\"/></ZQR_XML>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Import(c.bytes, c.name), ZQRXML_ERR_NOTLOADED) << c.name;
}

TEST_F(XmlErrors, HostileCountsAndLongChainsAreReadWithinBounds) {
    // Counts far beyond what the document holds create nothing.
    EXPECT_EQ(Import("<ZQR_XML><ZQR_Scene><ZQR_Object><ZQR_MaterialArray num=\"1000000000\"><ZQR_Material ID=\"1\"/>"
                     "</ZQR_MaterialArray></ZQR_Object></ZQR_Scene></ZQR_XML>",
                     "huge_count"),
              0);
    // A sibling chain of 10000 nodes is walked without recursion.
    std::string chain = "<ZQR_XML><ZQR_Scene nbObject=\"1\"><ZQR_Object><ZQR_NodeArray num=\"10000\">";
    for (int k = 0; k < 10000; ++k) chain += "<ZQR_Node ID=\"" + std::to_string(k) + "\" SiblingNode=\"true\"/>";
    chain += "</ZQR_NodeArray></ZQR_Object></ZQR_Scene></ZQR_XML>";
    EXPECT_EQ(Import(chain, "long_chain"), 0);
    // The same as children, each the first child of the one before.
    std::string nested = "<ZQR_XML><ZQR_Scene><ZQR_Object><ZQR_NodeArray num=\"10000\">";
    for (int k = 0; k < 10000; ++k) nested += "<ZQR_Node ID=\"" + std::to_string(k) + "\" ChildNode=\"true\"/>";
    nested += "</ZQR_NodeArray></ZQR_Object></ZQR_Scene></ZQR_XML>";
    EXPECT_EQ(Import(nested, "long_child_chain"), 0);
}

TEST_F(XmlErrors, SecondSceneReplacesTheFirstWithoutLeaking) {
    const std::string path = xmltest::TempFile("two_scenes.xml");
    xmltest::Spit(path,
                  "<ZQR_XML><ZQR_Scene SceneName=\"first\"><ZQR_Object Name=\"o1\"/></ZQR_Scene>"
                  "<ZQR_Scene SceneName=\"second\"/></ZQR_XML>");
    const uint32_t before = zqMemCount(nullptr);
    ZQR_HANDLE read = xmltest::NullHandle();
    int32_t error = -1;
    zquXMLImportZQRFile(&read, path.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    char name[32] = {};
    ASSERT_EQ(zqGetString2(&read, 0, ZQM_NAME, name, sizeof name), 0);
    EXPECT_STREQ(name, "second");
    // Only the second scene is left: deleting it frees every block the read took.
    zqDeleteHandle(&read);
    EXPECT_EQ(zqMemCount(nullptr), before);
    std::remove(path.c_str());
}

}  // namespace
