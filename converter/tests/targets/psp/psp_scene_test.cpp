// Whole conversions through the PSP row: a node tree split off into its own
// object, whose mesh objects take their node records from it.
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

using namespace readtest;

class PspScene : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        zqcSelectTarget(ZQC_TARGET_PSP);
        kxrSetDefaultPSPConvertOptions(&options_);
        std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", dir_.c_str());
    }
    void TearDown() override {
        zqcSelectTargetRow(nullptr);
        ConverterTest::TearDown();
    }
    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(PspScene, MeshObjectsTakeTheirNodeRecordsFromTheTreeWrittenBeforeThem) {
    SceneParts s = RobotScene();
    options_.outputObject = 1;
    options_.priorityNodeObject = 1;
    options_.outputFileType = 2;
    options_.addSceneName = 0;
    options_.vtxPosFormat = 2;  // scaled positions through the extent scan
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    EXPECT_TRUE(Rec().errors.empty());
    ASSERT_FALSE(Bytes("robot.ukp").empty()) << ::testing::PrintToString(OutputFiles());

    outtest::ChunkFile tree;
    ASSERT_EQ(tree.Parse(Bytes("robot.ukp")), "");
    ASSERT_NE(tree.Find("KUNT"), nullptr);
    EXPECT_EQ(tree.Unresolved(), 0);
    const std::string treeText = Read("robot.utp");
    EXPECT_NE(treeText.find("kxnodeexptrlist_robot[] ="), std::string::npos) << treeText;
    EXPECT_EQ(treeText.find("kxmatptrlist_"), std::string::npos) << "a node tree has no per-node lists";

    for (const char* mesh : {"robot_armL", "robot_armR"}) {
        SCOPED_TRACE(mesh);
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(Bytes(std::string(mesh) + ".ukq")), "");
        ASSERT_NE(file.Find("KUME"), nullptr);
        EXPECT_EQ(file.Unresolved(), 0);
        const std::string text = Read(std::string(mesh) + ".utq");
        EXPECT_NE(text.find(std::string("(KXS_NODE *)kxnodeexptrlist_") + mesh), std::string::npos) << text;
        EXPECT_NE(text.find("KXS_NODEEXMESH"), std::string::npos);
        EXPECT_EQ(text.find("KXS_NODEEXNULL"), std::string::npos) << "only nodes that own meshsets";
        EXPECT_NE(text.find("KXD_VTXFLAG_PSP_VTX_COMPRESS"), std::string::npos);
        EXPECT_EQ(outtest::CompileC(text, mesh, "kxformat_psp.h"), "");
    }
}

}  // namespace
