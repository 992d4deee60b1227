// The writer's document against golden files: declaration, head, element
// order, left-out defaults and the white-space layout.
#include <gtest/gtest.h>

#include <string>

#include "support/fixture_scene.h"
#include "xml_test_util.h"
#include "zqrxml.h"

namespace {

#ifndef KX_FILES_TEST_DATA
#error "KX_FILES_TEST_DATA must name the test data folder"
#endif

// Scene "small": frames 0-10, one object with the node tree A(B), A a model
// with one triangle, B a camera; one material with one texture.
void BuildSmallScene(ZQR_HANDLE* scene) {
    // gtest's ASSERT macros leave the function with a plain return, so this helper has to be void
    // and hands the scene back through the pointer.
    ASSERT_EQ(zqCreateHandle(scene, 1, ZQM_SCENE), 0);
    zqSetString(scene, 0, ZQM_NAME, "small");
    zqSetString(scene, 0, ZQM_ZQRVERSION, "1.0.3.34");
    zqSetValueFloat(scene, 0, ZQM_ENDFRAME, 10);
    zqSetValueFloat(scene, 0, ZQM_FRAMERATE, 30);
    ZQR_HANDLE object = xmltest::NullHandle(), a = xmltest::NullHandle(), b = xmltest::NullHandle();
    ASSERT_EQ(zqCreateHandle(&object, 1, ZQM_OBJECT), 0);
    ASSERT_EQ(zqSetHandle(scene, 0, ZQM_OBJECT, &object), 0);
    zqSetString(&object, 0, ZQM_NAME, "obj");
    ASSERT_EQ(zqCreateHandle(&a, 1, ZQM_NODE), 0);
    ASSERT_EQ(zqCreateHandle(&b, 1, ZQM_NODE), 0);
    zqSetString(&a, 0, ZQM_NAME, "A");
    zqSetString(&b, 0, ZQM_NAME, "B");
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_NODE, &a), 0);
    ASSERT_EQ(zqSetHandle(&a, 0, ZQM_CHILD, &b), 0);
    zqSetValueSint32(&b, 0, ZQM_ROTATIONTYPE, ZQR_ROT_QUAT);
    // Not of unit length: the squares add up to 0.25 + 0.5625 = 0.8125, so normalising it would
    // change the numbers. 0.5 and 0.75 are exact in binary, which keeps rounding out of the
    // comparison.
    const float q[4] = {0, 0, 0.5f, 0.75f};
    zqSetFloatX(&b, 0, ZQM_QUATERNION, q);

    ZQR_HANDLE model = xmltest::NullHandle(), polygons = xmltest::NullHandle(), corners = xmltest::NullHandle();
    ZQR_HANDLE vertices = xmltest::NullHandle();
    ASSERT_EQ(zqCreateHandle(&model, 1, ZQM_MODEL), 0);
    ASSERT_EQ(zqSetHandle(&a, 0, ZQM_ITEM, &model), 0);
    ASSERT_EQ(zqCreateHandle(&polygons, 1, ZQM_POLYGON), 0);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_POLYGON, &polygons), 0);
    ASSERT_EQ(zqCreateHandle(&corners, 3, ZQM_POLYVTX), 0);
    ASSERT_EQ(zqSetHandle(&polygons, 0, ZQM_POLYVTX, &corners), 0);
    ASSERT_EQ(zqCreateHandle(&vertices, 3, ZQM_VERTEX), 0);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_VERTEX, &vertices), 0);
    // Gives (0,0,0), (1,1,0) and (2,0,0): each vertex has its own x, so a swapped or repeated
    // vertex shows in the text.
    for (int32_t k = 0; k < 3; ++k) {
        const float p[3] = {static_cast<float>(k), k == 1 ? 1.0f : 0.0f, 0};
        zqSetFloatX(&vertices, k, ZQM_POSITION, p);
    }
    ZQR_HANDLE camera = xmltest::NullHandle();
    ASSERT_EQ(zqCreateHandle(&camera, 1, ZQM_CAMERA), 0);
    ASSERT_EQ(zqSetHandle(&b, 0, ZQM_ITEM, &camera), 0);
    zqSetValueFloat(&camera, 0, ZQM_ANGLE, 45);
    zqSetValueFloat(&camera, 0, ZQM_IMAGEASPECT, 1.5f);

    ZQR_HANDLE materials = xmltest::NullHandle(), textures = xmltest::NullHandle();
    ASSERT_EQ(zqCreateHandle(&materials, 1, ZQM_MATERIAL), 0);
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_MATERIAL, &materials), 0);
    // Byte escapes, two per character, keep the stored name independent of the encoding in which
    // this source is saved or compiled.
    zqSetString(&materials, 0, ZQM_NAME, "\x8D\xDE\x8E\xBF");  // 材質
    ASSERT_EQ(zqCreateHandle(&textures, 1, ZQM_TEXTURE), 0);
    ASSERT_EQ(zqSetHandle(&materials, 0, ZQM_TEXTURE, &textures), 0);
    zqSetValueFloat(&textures, 0, ZQM_UOFFSET, 0.5f);
    zqSetValueSint32(&textures, 0, ZQM_BLENDTYPE, 19);
}

// Each parameter pairs a golden file's name with the export flags that must reproduce it. The
// converter takes its date from the clock, so the clock is fixed before each test; otherwise the
// date would differ from run to run.
class XmlWriter : public testing::TestWithParam<std::pair<const char*, int32_t>> {
protected:
    void SetUp() override {
        ResetSceneLibrary();
        xmltest::FixClock();
    }
    // The clock set in SetUp lives outside the fixture and would carry over into later tests.
    // gtest runs TearDown even after a fatal failure in the body.
    void TearDown() override { zqxml::SetClockForTest(nullptr); }
};

TEST_P(XmlWriter, SmallSceneMatchesGolden) {
    const auto& [golden, flags] = GetParam();
    ZQR_HANDLE scene = xmltest::NullHandle();
    BuildSmallScene(&scene);
    const std::string path = xmltest::TempFile(golden);
    // Starts at a value other than 0, so an export that leaves it unwritten fails the check below.
    int32_t error = -1;
    zquXMLExportZQRFile(&scene, flags, path.c_str(), 0, &error);
    ASSERT_EQ(error, 0);
    const std::string expected = xmltest::Slurp(std::string(KX_FILES_TEST_DATA) + "/xml/" + golden);
    // Without this check an empty golden would match an empty document and the test would pass.
    ASSERT_FALSE(expected.empty()) << golden;
    // A plain comparison, since EXPECT_EQ would print both documents in full. Returning early
    // skips the remove, so the file can be compared by hand.
    if (xmltest::Slurp(path) != expected) {
        ADD_FAILURE() << "differs from " << golden << "; the document written is kept at " << path;
        return;
    }
    std::remove(path.c_str());
}

// gtest needs unique names within a suite. The name depends on whether the flags are zero, so a
// third pair with nonzero flags would also be called "Japanese" and clash.
INSTANTIATE_TEST_SUITE_P(Goldens, XmlWriter,
                         testing::Values(std::make_pair("small_en.xml", 0),
                                         std::make_pair("small_ja.xml", ZQRXML_FLAG_JAPANESE)),
                         [](const auto& info) { return info.param.second ? "Japanese" : "English"; });

// Has no fixture, so it sets and resets the clock itself. The checks are EXPECT, not ASSERT, so
// that a failed one still lets the reset near the end run.
TEST(XmlWriterHead, DateHasTheFormOfCtime) {
    xmltest::FixClock();
    ZQR_XmlConverter converter;
    EXPECT_EQ(converter.GetDate(), "Thu Dec 17 07:16:08 2026");
    EXPECT_EQ(converter.GetVersion(), "Ver.0.99.01");
    EXPECT_EQ(converter.GetToolName(), "ZQR to XML");
    // std::tm counts years from 1900, and months and weekdays from 0, with Sunday as 0: 107, 2 and
    // 1 mean 2007, March and Monday. Day 5 tests the padding: ctime gives the day two columns,
    // hence two blanks in "Mar  5".
    zqxml::SetClockForTest([] {
        std::tm t{};
        t.tm_year = 107;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_wday = 1;
        t.tm_hour = 9;
        return t;
    });
    EXPECT_EQ(ZQR_XmlConverter(nullptr, "x.xml", "Exporter", 0).GetDate(), "Mon Mar  5 09:00:00 2007");
    EXPECT_EQ(ZQR_XmlConverter(nullptr, "x.xml", "Exporter", 0).GetToolName(), "Exporter");
    zqxml::SetClockForTest(nullptr);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test;
    // whatever follows "Build:" is left open.
    EXPECT_EQ(std::string(zquXMLExportGetVersion()).rfind("ZQR to XML Ver.0.99.01 Build:", 0), 0u);
}

}  // namespace
