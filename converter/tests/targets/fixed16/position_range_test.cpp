// The three targets with 16-bit positions warn alike, through whole
// conversions, when the chosen format cannot hold the object: the chosen
// format, the coordinate and a format that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/zqc_target.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

namespace {

class PositionRange : public ConverterTest {
protected:
    void TearDown() override {
        zqcSelectTargetRow(nullptr);
        ConverterTest::TearDown();
    }
};

TEST_F(PositionRange, EveryFixedPointTargetNamesTheChosenFormatAndOneThatHolds) {
    struct Case {
        const char* what;
        ZQCTargetId target;
        void (*defaults)(KXRConvertOptions*);
        int32_t objectFormat, posFormat;
        const char* chosen;
        const char* holds;
    };
    const Case cases[] = {
        {"PSP SINT16_15", ZQC_TARGET_PSP, kxrSetDefaultPSPConvertOptions, 0, 1, "SINT16_15", "SINT16_SCALED"},
        {"GameCube FIXED16_14", ZQC_TARGET_GC, kxrSetDefaultGCConvertOptions, 0, 8, "FIXED16_14", "FIXED16_2"},
        // Every fraction bit count is a PlayStation 2 format.
        {"PlayStation 2 QMPLUS FIXED16_14", ZQC_TARGET_PS2, kxrSetDefaultPS2ConvertOptions, 1, 15, "FIXED16_14",
         "FIXED16_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = Recorded{};
        zqcSelectTarget(c.target);
        KXRConvertOptions options{};
        c.defaults(&options);
        std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s", dir_.c_str());
        options.outputObject = 1;
        options.addSceneName = 0;
        options.objectFormat = c.objectFormat;
        options.vtxPosFormat = c.posFormat;
        // The demo scene reaches 2 units; a tower of 3,642.
        options.globalScale = 1821.0f;
        readtest::SceneParts s = readtest::DemoScene("tip");
        ASSERT_EQ(zqcConvertScene(s.scene, &options), 0) << LogText();
        const std::string line = std::string("The vertex position 3642.000000 of object \"cube\" is outside the range of ") +
                                 c.chosen + ", the chosen position format; " + c.holds + " holds it.";
        EXPECT_EQ(std::count(Rec().warnings.begin(), Rec().warnings.end(), line), 1)
            << ::testing::PrintToString(Rec().warnings);
    }
}

}  // namespace
