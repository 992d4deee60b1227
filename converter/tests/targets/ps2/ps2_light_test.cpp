// PlayStation 2 specular lights, and the back-end's hooks in a whole
// conversion through a test-made target row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/zqc_internal.h"
#include "driver/zqc_target.h"
#include "ps2/kxc_out_ps2.h"
#include "records/out_chunk_reader.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

// Exercises the PlayStation 2 specular light output at three levels: one record written into a
// captured chunk, one light written to its own files, and a whole scene converted. The fixture
// copies the PlayStation 2 target row, attaches the back-end obtained from the function declared
// here and selects the copy, so the driver reaches the hooks through that row. Selected row and
// output options are shared state that TearDown resets after each test.
const ZQCBackEnd* zqcPs2BackEnd();

namespace {

class Ps2LightTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        row_ = *zqcTargetRow(ZQC_TARGET_PS2);
        row_.backEnd = zqcPs2BackEnd();
        zqcSelectTargetRow(&row_);
        std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", dir_.c_str());
        options_.outputLight = 1;
    }
    // Both setters were given addresses of fixture members, so they are reset to null while those
    // members still exist.
    void TearDown() override {
        zqcSetOutputOptions(nullptr);
        zqcSelectTargetRow(nullptr);
        ConverterTest::TearDown();
    }
    // Matches at the start of the name only, so "sun_spec." finds the file with whatever extension
    // it has.
    bool HasFile(const std::string& prefix) const {
        const std::vector<std::string> files = OutputFiles();
        return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
    }
    ZQCTarget row_{};
};

TEST_F(Ps2LightTest, SpecularColourAndRecords) {
    struct Case {
        int32_t add;
        float r, g, b;
    };
    // With the option off the specular colour is black; with it on each channel is colour times
    // intensity, 1 * 2 = 2.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 2, 2, 2}}) {
        options_.addLightSpecularColor = c.add;
        // The light writer takes no options argument, so the changed value has to be handed over
        // here before each run.
        zqcSetOutputOptions(&options_);
        KXC_LIGHT light;
        zqcInitLight(&light);
        light.color = {1, 1, 1, 1};
        light.intensity = 2.0f;
        light.direction = {0, -1, 0};
        light.user = 0x1234;
        outtest::Capture capture;
        capture.Run([&](KXWriter* chain) { kxcOutputSpecularLightPS2(chain, &light, "sun_spec"); });
        const outtest::ChunkFile& f = capture.file;
        ASSERT_EQ(f.chunks().size(), 1u);
        const outtest::Chunk& chunk = f.chunks()[0];
        EXPECT_EQ(chunk.id.substr(2), "LI");
        const uint32_t ptr = uint32_t(chunk.mainOffset);
        EXPECT_EQ(f.U32(ptr), 256u);
        // The chunk starts with a type word followed by a pointer to the record. The record holds
        // the user value, four colour floats at 4 to 16 and the direction from 20, which puts y at
        // 24.
        const uint32_t record = f.Ptr(ptr + 4);
        EXPECT_EQ(f.U32(record), 0x1234u);
        EXPECT_FLOAT_EQ(f.F32(record + 4), c.r);
        EXPECT_FLOAT_EQ(f.F32(record + 8), c.g);
        EXPECT_FLOAT_EQ(f.F32(record + 12), c.b);
        // Alpha stays 1 in both cases: it is neither blacked out nor multiplied by the intensity.
        EXPECT_FLOAT_EQ(f.F32(record + 16), 1.0f);
        EXPECT_FLOAT_EQ(f.F32(record + 24), -1.0f);
        EXPECT_EQ(f.Unresolved(), 0);
        EXPECT_TRUE(capture.Has("\t\tLIT_TYPE( KXD_LIGHTTYPE_SPECULAR_PS2 ),\n\t\tLIT_LIT( kxlight_sun_spec )\n"));
        EXPECT_EQ(outtest::CompileC(capture.source, "ps2_light", "kxformat_ps2.h"), "") << capture.source;
    }
}

TEST_F(Ps2LightTest, OnlyParallelLightsGetAFileAndItStaysInTheFolder) {
    zqcSetOutputOptions(&options_);
    RecordScene scene;
    KXC_LIGHT* point = scene.AddLight("bulb");
    point->kind = 1;
    // Skipping a light of another kind is not an error: the call returns 0 and writes nothing.
    EXPECT_EQ(kxcOutputSpecularLightFilePS2(point), 0);
    // Each of the characters ".", "." and "/" becomes an underscore, so the file is "___x_spec"
    // inside the output folder. The symbol adds its own separator, hence four underscores in a
    // row.
    KXC_LIGHT* escaping = scene.AddLight("../x");
    escaping->kind = 0;
    EXPECT_EQ(kxcOutputSpecularLightFilePS2(escaping), 0);
    EXPECT_FALSE(HasFile("bulb"));
    EXPECT_TRUE(HasFile("___x_spec."));
    for (const char* outside : {"x_spec.stl", "x_spec.skl"})
        EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / outside)) << outside;
    const std::vector<std::string> files = OutputFiles();
    const auto text_file =
        std::find_if(files.begin(), files.end(), [](const std::string& f) { return f == "___x_spec.stl"; });
    ASSERT_NE(text_file, files.end()) << testing::PrintToString(files);
    const std::string text = Read(*text_file);
    EXPECT_NE(text.find("\tKXS_LIGHTPTR\t: kxlightptr____x_spec\n*/\n\n/* LIGHT START */"), std::string::npos) << text;
}

TEST_F(Ps2LightTest, SpecularFilesComeWithTheLightData) {
    for (int32_t type : {0, 1, 2, 3}) {
        // The folder is emptied on each pass, otherwise files from the previous type would satisfy
        // the checks.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        options_.lightFileType = type;
        RecordScene scene;
        scene.AddLight("sun")->kind = 0;
        scene.AddLight("bulb")->kind = 1;
        EXPECT_EQ(zqcOutputFiles(scene.get(), &options_), 0) << LogText();
        // Type 1 is the one setting that leaves the specular file out.
        EXPECT_EQ(HasFile("sun_spec."), type != 1) << type << testing::PrintToString(OutputFiles());
        EXPECT_FALSE(HasFile("bulb_spec.")) << type;
    }
}

TEST_F(Ps2LightTest, ConversionRunsTheMaterialHooks) {
    options_.outputObject = 1;
    readtest::SceneParts s = readtest::DemoScene("tip");
    // Nothing here calls a PlayStation 2 function directly, so the single-material form in the
    // text shows that the driver went through the selected row.
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    const std::string text = Read("demo_cube.sto");
    EXPECT_NE(text.find("KXS_MATERIAL_SINGLE"), std::string::npos) << text;
    EXPECT_NE(text.find("MAT_TYPE( KXD_MATTYPE_DATA_SINGLE )"), std::string::npos);
}

}  // namespace
