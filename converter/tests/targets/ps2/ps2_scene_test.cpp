// Whole conversions through the PlayStation 2 row: the object file of every
// packet layout walks with every pointer resolved and its C source compiles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/zqc_target.h"
#include "records/out_chunk_reader.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

namespace {

// Converts a complete demo scene once per packet layout and reads back the files it leaves in the
// test's directory. SetUp must select the target before the default options are filled in and
// adjusted, and TearDown deselects it for later tests. The object file is parsed and its pointers
// resolved, while the C text is searched for a macro typical of the layout and then compiled.
class Ps2Scene : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        zqcSelectTarget(ZQC_TARGET_PS2);
        kxrSetDefaultPS2ConvertOptions(&options_);
        std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", dir_.c_str());
        options_.outputObject = 1;
        options_.outputFileType = 2;
        options_.addSceneName = 0;
    }
    void TearDown() override {
        zqcSelectTargetRow(nullptr);
        ConverterTest::TearDown();
    }
    // Reads in binary mode, so no byte is translated. A file that cannot be opened gives an empty
    // vector.
    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(Ps2Scene, EveryLayoutWritesAWalkableObjectFile) {
    struct Case {
        const char* name;
        int32_t objectFormat, vertexType, posFormat;
        const char* marker;
    };
    const Case cases[] = {
        {"uncompressed", 0, 0, 0, "PRIMSTARTN("},
        {"separate small", 0, 1, 0, "S_HED_ST_R("},
        {"separate reduced", 0, 2, 0, "S_HED_ST16_R("},
        {"QMPLUS, fixed-point positions", 1, 1, 18, "P_HED_POS16("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors and log text would otherwise carry over from the previous layout and satisfy or
        // fail this one's checks.
        Rec() = Recorded{};
        options_.objectFormat = c.objectFormat;
        options_.vertexType = c.vertexType;
        options_.vtxPosFormat = c.posFormat;
        readtest::SceneParts s = readtest::DemoScene("tip");
        ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
        EXPECT_TRUE(Rec().errors.empty());
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(Bytes("cube.sko")), "") << ::testing::PrintToString(OutputFiles());
        const outtest::Chunk* chunk = file.Find("KSOB");
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(file.Unresolved(), 0);
        EXPECT_GE(file.I32(uint32_t(chunk->mainOffset) + 24), 1) << "vertex lists";
        const std::string text = Read("cube.sto");
        // The marker proves that the options really selected the layout; the other checks would
        // also pass if every case fell back to the same one.
        EXPECT_NE(text.find(c.marker), std::string::npos) << text;
        EXPECT_NE(LogText().find("VERTEXLIST\n"), std::string::npos);
        EXPECT_EQ(outtest::CompileC(text, "ps2_scene", "kxformat_ps2.h"), "") << text;
    }
}

}  // namespace
