// The shared fixture scene through English and Japanese XML files and back.
#include <gtest/gtest.h>

#include <string>

#include "platform/xml_dom.h"
#include "support/fixture_scene.h"
#include "xml_test_util.h"
#include "zqrxml.h"

namespace {

struct Language {
    const char* name;
    int32_t flags;
    const char* head;
    const char* versionAttr;
    const char* toolAttr;
};

const Language kLanguages[] = {
    {"English", 0, "ZQR_Head", "version", "tool"},
    {"Japanese", ZQRXML_FLAG_JAPANESE, "ZQR_ヘッダー", "バージョン", "ツール名"},
    {"EnglishAll", ZQRXML_FLAG_WRITEALL, "ZQR_Head", "version", "tool"},
    {"JapaneseAll", ZQRXML_FLAG_JAPANESE | ZQRXML_FLAG_WRITEALL, "ZQR_ヘッダー", "バージョン", "ツール名"},
};

void PrintTo(const Language& lang, std::ostream* os) { *os << lang.name; }

class XmlRoundTrip : public testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        ResetSceneLibrary();
        xmltest::FixClock();
    }
    void TearDown() override { zqxml::SetClockForTest(nullptr); }
};

// Blend type 11 is no blend mode (the tables skip from 10 to 12), so XML has
// no name for it. The fixture's textures take Overlay and Blend instead, the
// pair whose Japanese names used to coincide.
void UseOverlayAndBlend(ZQR_HANDLE* scene) {
    ZQR_HANDLE object = xmltest::NullHandle(), materials = xmltest::NullHandle();
    ASSERT_EQ(zqGetHandle(scene, 0, ZQM_OBJECT, &object), 0);
    ASSERT_EQ(zqGetHandle(&object, 0, ZQM_MATERIAL, &materials), 0);
    for (int32_t m = 0; m < zqGetHandleDataCount(&materials); ++m) {
        ZQR_HANDLE textures = xmltest::NullHandle();
        if (zqGetHandle(&materials, m, ZQM_TEXTURE, &textures) != 0 || zqIsNullHandle(&textures)) continue;
        ASSERT_EQ(zqGetHandleDataCount(&textures), 2);
        ASSERT_EQ(zqSetValueSint32(&textures, 0, ZQM_BLENDTYPE, 20), 0);  // Blend
        ASSERT_EQ(zqSetValueSint32(&textures, 1, ZQM_BLENDTYPE, 19), 0);  // Overlay
        return;
    }
    FAIL() << "the fixture has no textures";
}

// Interpolation codes 0x12C and 0x7FFF have no name either; the keys that
// hold them take named codes.
void UseNamedInterpolations(ZQR_HANDLE* scene) {
    ZQR_HANDLE object = xmltest::NullHandle(), node = xmltest::NullHandle(), motion = xmltest::NullHandle();
    ASSERT_EQ(zqGetHandle(scene, 0, ZQM_OBJECT, &object), 0);
    ASSERT_EQ(zqGetHandle(&object, 0, ZQM_NODE, &node), 0);
    ASSERT_EQ(zqGetHandle(&node, 0, ZQM_MOTION, &motion), 0);
    ZQR_HANDLE trs = xmltest::NullHandle(), scale[3], uid = xmltest::NullHandle();
    ASSERT_EQ(zqGetHandle(&motion, 0, ZQM_TRSMOTION, &trs), 0);
    ASSERT_EQ(zqGetHandleX(&trs, 1, ZQM_SCALE, scale), 0);
    ASSERT_EQ(zqSetValueSint32(&scale[0], 0, ZQM_TYPE, 0x803), 0);  // MAYA_CONSTANT
    ASSERT_EQ(zqGetHandle(&motion, 0, ZQM_NODEUSER_UID, &uid), 0);
    ASSERT_EQ(zqSetValueSint32(&uid, 0, ZQM_TYPE, 0x206), 0);  // XSI_LASTKEY
}

TEST_P(XmlRoundTrip, FixtureReadsBackEqualMemberByMember) {
    const Language& lang = GetParam();
    const std::string path = xmltest::TempFile(std::string("fixture_") + lang.name + ".xml");
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    UseOverlayAndBlend(&scene);
    UseNamedInterpolations(&scene);
    int32_t error = -1;
    zquXMLExportZQRFile(&scene, lang.flags, path.c_str(), 0, &error);
    ASSERT_EQ(error, 0);

    // The file as written: Shift_JIS declared, well-formed, the fixed head.
    const std::string bytes = xmltest::Slurp(path);
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", 0), 0u) << bytes.substr(0, 80);
    kxplat::xml::Document doc;
    std::string why;
    ASSERT_TRUE(doc.LoadFromMemory(bytes, &why)) << why;
    const kxplat::xml::Node root = doc.Root();
    EXPECT_EQ(root.Name(), "ZQR_XML");
    kxplat::xml::Node head;
    for (const auto& c : root.Children())
        if (c.Kind() == kxplat::xml::NodeKind::Element && !head) head = c;
    ASSERT_TRUE(head);
    EXPECT_EQ(head.Name(), lang.head);
    EXPECT_EQ(head.Attribute(lang.versionAttr).value_or(""), "Ver.0.99.01");
    EXPECT_EQ(head.Attribute(lang.toolAttr).value_or(""), "ZQR to XML");

    ZQR_HANDLE read = xmltest::NullHandle();
    error = -1;
    zquXMLImportZQRFile(&read, path.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(CompareScenes(&scene, &read), "");
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, XmlRoundTrip, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Language>& info) { return info.param.name; });

}  // namespace
