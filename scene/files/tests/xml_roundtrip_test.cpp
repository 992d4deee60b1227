// The shared fixture scene through English and Japanese XML files and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/xml_dom.h"
#include "grid_scene.h"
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


// Files past 10,000,000 bytes of UTF-8 (libxml2's default limit) in both
// vocabularies, with and without every attribute, read back. The bytes come
// from long names, each with the references an importer's names bring.
class XmlBigRoundTrip : public XmlRoundTrip {};

struct BigFile {
    const char* name;
    int32_t flags;
    size_t padding;  // bytes of names added to the fixture
    size_t longest;  // the longest name: past 1,000,000 only libxml2 reads it
    bool past;       // whether the UTF-8 text passes 10,000,000 bytes
};

// The named items of the fixture a test can reach: the scene, both objects,
// the first object's materials, textures and node tree A(B(D),C).
std::vector<std::pair<ZQR_HANDLE, int32_t>> NamedItems(ZQR_HANDLE* scene) {
    std::vector<std::pair<ZQR_HANDLE, int32_t>> items{{*scene, 0}};
    ZQR_HANDLE objects = xmltest::NullHandle(), materials = xmltest::NullHandle(), a = xmltest::NullHandle();
    ZQR_HANDLE b = xmltest::NullHandle(), c = xmltest::NullHandle(), d = xmltest::NullHandle();
    EXPECT_EQ(zqGetHandle(scene, 0, ZQM_OBJECT, &objects), 0);
    for (int32_t k = 0; k < zqGetHandleDataCount(&objects); ++k) items.emplace_back(objects, k);
    EXPECT_EQ(zqGetHandle(&objects, 0, ZQM_MATERIAL, &materials), 0);
    for (int32_t m = 0; m < zqGetHandleDataCount(&materials); ++m) {
        items.emplace_back(materials, m);
        ZQR_HANDLE textures = xmltest::NullHandle();
        if (zqGetHandle(&materials, m, ZQM_TEXTURE, &textures) != 0 || zqIsNullHandle(&textures)) continue;
        for (int32_t t = 0; t < zqGetHandleDataCount(&textures); ++t) items.emplace_back(textures, t);
    }
    EXPECT_EQ(zqGetHandle(&objects, 0, ZQM_NODE, &a), 0);
    EXPECT_EQ(zqGetHandle(&a, 0, ZQM_CHILD, &b), 0);
    EXPECT_EQ(zqGetHandle(&b, 0, ZQM_SIBLING, &c), 0);
    EXPECT_EQ(zqGetHandle(&b, 0, ZQM_CHILD, &d), 0);
    for (ZQR_HANDLE* n : {&a, &b, &c, &d}) items.emplace_back(*n, 0);
    return items;
}

TEST_F(XmlBigRoundTrip, FilesPastTenMillionBytesReadBack) {
    constexpr int32_t kJa = ZQRXML_FLAG_JAPANESE, kAll = ZQRXML_FLAG_WRITEALL;
    const BigFile files[] = {
        {"English", 0, 9'700'000, 900'000, false},
        {"English", 0, 10'100'000, 1'100'000, true},
        {"EnglishAll", kAll, 9'700'000, 900'000, false},
        {"EnglishAll", kAll, 10'100'000, 950'000, true},
        {"Japanese", kJa, 9'700'000, 900'000, false},
        {"Japanese", kJa, 10'100'000, 1'100'000, true},
        {"JapaneseAll", kJa | kAll, 9'700'000, 900'000, false},
        {"JapaneseAll", kJa | kAll, 10'100'000, 950'000, true},
    };
    const std::string path = xmltest::TempFile("big.xml");
    for (const BigFile& f : files) {
        const std::string row = std::string(f.name) + " " + std::to_string(f.padding) + "/" + std::to_string(f.longest);
        ResetSceneLibrary();
        ZQR_HANDLE scene;
        ASSERT_EQ(BuildFixtureScene(&scene), 0) << row;
        UseOverlayAndBlend(&scene);
        UseNamedInterpolations(&scene);
        std::vector<std::pair<ZQR_HANDLE, int32_t>> items = NamedItems(&scene);
        // The longest name first, the rest shared out below it.
        size_t left = f.padding;
        for (size_t k = 0; k < items.size() && left > 0; ++k) {
            const size_t size = std::min(left, k == 0 ? f.longest : (f.padding - f.longest) / (items.size() - 1) + 1);
            std::string name = "<3DSRoot> & \"" + std::to_string(k) + "\" ";
            name.resize(std::max(size, name.size()), 'n');
            ASSERT_EQ(zqSetString(&items[k].first, items[k].second, ZQM_NAME, name.c_str()), 0) << row;
            left -= std::min(left, name.size());
        }
        ASSERT_EQ(left, 0u) << row;
        int32_t error = -1;
        zquXMLExportZQRFile(&scene, f.flags, path.c_str(), 0, &error);
        ASSERT_EQ(error, 0) << row;
        const std::optional<std::string> utf8 = kxplat::Cp932ToUtf8(xmltest::Slurp(path));
        ASSERT_TRUE(utf8) << row;
        EXPECT_EQ(utf8->size() > 10'000'000, f.past) << row << ": " << utf8->size() << " bytes";
        ZQR_HANDLE read = xmltest::NullHandle();
        error = -1;
        zquXMLImportZQRFile(&read, path.c_str(), 0, &error);
        ASSERT_EQ(error, 0) << row;
        EXPECT_EQ(CompareScenes(&scene, &read), "") << row;
    }
    std::remove(path.c_str());
}

// Many small elements past the limit, as a write-all Japanese file of a mesh
// has them: 8,712 triangles give 8 MB of Shift_JIS, over 10,000,000 bytes as
// UTF-8, which libxml2 refused with "Huge input lookup".
TEST_F(XmlBigRoundTrip, JapaneseWriteAllMeshPastTheLimitReadsBack) {
    ResetSceneLibrary();
    ZQR_HANDLE scene;
    kxbench::BuildGridScene(&scene, 66);
    const std::string path = xmltest::TempFile("grid.xml");
    int32_t error = -1;
    zquXMLExportZQRFile(&scene, ZQRXML_FLAG_JAPANESE | ZQRXML_FLAG_WRITEALL, path.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    const std::optional<std::string> utf8 = kxplat::Cp932ToUtf8(xmltest::Slurp(path));
    ASSERT_TRUE(utf8);
    EXPECT_GT(utf8->size(), 10'000'000u);
    ZQR_HANDLE read = xmltest::NullHandle();
    zquXMLImportZQRFile(&read, path.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(CompareScenes(&scene, &read), "");
    std::remove(path.c_str());
}

}  // namespace
