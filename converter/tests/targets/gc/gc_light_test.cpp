// GameCube specular lights: a "_spec" light file for every parallel light,
// its records in C source and big-endian binary, and its name kept inside
// the output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/zqc_internal.h"
#include "ps2/kxc_out_ps2.h"
#include "support/zqc_test_support.h"
#include "targets/gc/gc_test_support.h"

namespace {

using Names = std::vector<std::string>;

// Writes lights through the GameCube back end and reads back the "_spec" files, both as C text and
// as parsed chunks. The fixture installs its own copy of the GameCube target row and turns the
// other outputs off, so that a test can count files. Most tests go through zqcOutputFiles; those
// that call a writer directly must set the output options first and clear them afterwards.
class GcLightTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        // The row is copied into a member because the selection takes its address: it has to
        // outlive the test body, and TearDown deselects it before the fixture goes away.
        row_ = *zqcTargetRow(ZQC_TARGET_GC);
        row_.backEnd = zqcGcBackEnd();
        zqcSelectTargetRow(&row_);
        KXRConvertOptions& o = options_;
        o.outputObject = o.outputNodeNameList = o.outputMatNameList = o.outputMorphTargetList = 0;
        o.separateTexFileList = o.outputMaterialMotion = 0;
        o.outputNodeMotion = o.outputNodeUserDataMotion = o.outputNodeHideMotion = o.outputMorphWtMotion = 0;
        o.outputCamera = 0;
        o.outputLight = 1;
        o.lightFileType = 0;
        o.outputFileType = 2;
    }
    void TearDown() override {
        zqcSelectTargetRow(nullptr);
        ConverterTest::TearDown();
    }
    // The values are exact in binary, so tests can compare products without a tolerance: intensity
    // 2 turns the colour 1, 0.5, 0.25 into 2, 1, 0.5, while the alpha of 0.75 is written unscaled.
    static void Light(KXC_LIGHT* l, int32_t kind) {
        l->kind = kind;
        l->color = {1.0f, 0.5f, 0.25f, 0.75f};
        l->intensity = 2.0f;
        l->direction = {0.0f, -1.0f, 0.0f};
        l->user = 0x1234;
    }
    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // index.
    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    Names SpecFiles() const {
        Names names;
        for (const std::string& f : OutputFiles())
            if (f.find("_spec.") != std::string::npos) names.push_back(f);
        return names;
    }

    ZQCTarget row_{};
};

TEST_F(GcLightTest, ParallelLightGetsASpecFileWithColourTimesIntensity) {
    RecordScene records;
    Light(records.AddLight("sun"), 0);
    Light(records.AddLight("bulb"), 1);
    ASSERT_EQ(zqcOutputFiles(records.get(), &options_), 0);
    const Names spec = SpecFiles();
    ASSERT_EQ(spec.size(), 2u) << "C source and binary of sun only";
    EXPECT_EQ(spec[0].rfind("sun_spec.", 0), 0u);
    EXPECT_NE(LogText().find("\nOutput Light File : sun_spec."), std::string::npos);

    // The binary file starts with its information chunk "KGIF".
    const bool firstIsBinary = Bytes(spec[0]).size() > 2 && Bytes(spec[0])[1] == 'G';
    // The two files are told apart by content, not by extension or order: whichever has 'G' as its
    // second byte is the binary, and the other index is the source.
    const std::string source = Read(spec[firstIsBinary ? 1 : 0]);
    const std::vector<uint8_t> binary = Bytes(spec[firstIsBinary ? 0 : 1]);
    for (const char* piece : {"\tKXS_LIGHTPTR\t: kxlightptr_sun_spec\n*/\n\n/* LIGHT START */\n\n",
                              "KXS_LIGHT_SPECULAR_GC kxlight_sun_spec[] =\n{\n\tLIT_SPEC_GC(\n"
                              "\t\tLIT_USER( 0x00001234 ),\n",
                              "\t\tLIT_COL(  2.000000F,  1.000000F,  0.500000F,  0.750000F ),\n",
                              "\t\tLIT_DIRECTION(  0.000000F, -1.000000F,  0.000000F )\n",
                              "KXS_LIGHTPTR kxlightptr_sun_spec[] =\n{\n\tLIGHTPTR(\n"
                              "\t\tLIT_TYPE( KXD_LIGHTTYPE_SPECULAR_GC ),\n"
                              "\t\tLIT_LIT( kxlight_sun_spec )\n",
                              "/* LIGHT END */\n\n/* End of File */\n"})
        EXPECT_NE(source.find(piece), std::string::npos) << piece << "\n" << source;
    EXPECT_EQ(outtest::CompileC(source, "gclight", "kxformat_gc.h"), "") << source;

    outtest::ChunkFile file;
    ASSERT_EQ(file.Parse(binary), "");
    EXPECT_TRUE(file.BigEndian());
    EXPECT_EQ(file.Unresolved(), 0);
    const outtest::Chunk* chunk = file.Find("KGLI");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->version, 0u);
    EXPECT_EQ(chunk->dataEnd % 32, 0u);
    // The main block is a type word followed by a relocated pointer, whose stored value is used as
    // the offset of the light record.
    const uint32_t main = uint32_t(chunk->mainOffset);
    EXPECT_EQ(file.U32(main), 0x20000u);
    ASSERT_TRUE(file.IsRelocated(main + 4));
    const uint32_t record = file.U32(main + 4);
    EXPECT_EQ(file.U32(record), 0x1234u);
    // The user word fills bytes 0 to 3 of the record, then four colour floats and three direction
    // floats follow from byte 4, the last at 28, which makes 32 bytes in all.
    const float values[] = {2.0f, 1.0f, 0.5f, 0.75f, 0.0f, -1.0f, 0.0f};
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(file.F32(record + 4 + 4 * i), values[i]) << i;
}

TEST_F(GcLightTest, NoSpecFileWithoutLightData) {
    RecordScene records;
    KXC_LIGHT* sun = records.AddLight("sun");
    Light(sun, 0);
    RecordScene::AddMotion(&sun->motions, {0, 1});
    // The light has a motion in both passes. Type 1 must write no specular file for it, while type
    // 2 writes the usual pair of source and binary.
    for (int32_t type : {1, 2}) {
        // The folder is emptied before each pass so that files of the previous one are not
        // counted.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        KXRConvertOptions options = options_;
        options.lightFileType = type;
        ASSERT_EQ(zqcOutputFiles(records.get(), &options), 0);
        EXPECT_EQ(SpecFiles().size(), type == 1 ? 0u : 2u) << type;
    }
}

TEST_F(GcLightTest, LightNameCannotLeadTheFileOutOfTheFolder) {
    // The output folder one level down, so the level above holds nothing else.
    const std::filesystem::path folder = dir_ / "out";
    std::filesystem::create_directories(folder);
    std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", folder.c_str());
    RecordScene records;
    KXC_LIGHT* light = records.AddLight("../x");
    Light(light, 0);
    // The writer is called without zqcOutputFiles here, so the test installs the options that name
    // the folder itself.
    zqcSetOutputOptions(&options_);
    EXPECT_EQ(kxcOutputGcSpecularLightFile(light), 0);
    zqcSetOutputOptions(nullptr);
    const Names written = OutputFiles();  // everything below the level above, with its folder
    ASSERT_EQ(written.size(), 2u);
    // Both dots and the slash of "../x" become underscores, which gives "___x" before the "_spec."
    // suffix.
    for (const std::string& name : written) EXPECT_EQ(name.rfind("out/___x_spec.", 0), 0u) << name;
}

}  // namespace

namespace {

// The PlayStation 2 record shares the writer: black unless asked for the colour.
TEST_F(GcLightTest, PlayStation2SpecularColourFollowsItsOption) {
    RecordScene records;
    KXC_LIGHT* sun = records.AddLight("sun");
    Light(sun, 0);
    // With the option at 0 the red, green and blue are written as zero but the alpha stays 0.75;
    // with 1 they are the colour times the intensity, as in the GameCube record.
    for (int32_t add : {0, 1}) {
        options_.addLightSpecularColor = add;
        zqcSetOutputOptions(&options_);
        gctest::Capture out;
        out.Run([&](KXWriter* chain) { kxcOutputSpecularLightPS2(chain, sun, "sun_spec"); }, 0);
        zqcSetOutputOptions(nullptr);
        const char* colour = add ? "LIT_COL(  2.000000F,  1.000000F,  0.500000F,  0.750000F )"
                                 : "LIT_COL(  0.000000F,  0.000000F,  0.000000F,  0.750000F )";
        EXPECT_TRUE(out.Has(colour)) << out.source;
        EXPECT_TRUE(out.Has("LIT_TYPE( KXD_LIGHTTYPE_SPECULAR_PS2 )"));
        EXPECT_EQ(out.U32(uint32_t(out.file.Find("KGLI")->mainOffset)), 256u);
    }
}

}  // namespace
