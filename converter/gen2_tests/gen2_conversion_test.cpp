// The converter reading a scene of the newer shape, built through the
// generation-2 scene library: the runtime data must equal, file for file and
// byte for byte, what the same scene in the older shape gives (written by the
// generation-1 program beside this one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "triangle_conversion.h"
#include "zqr2.h"

using namespace triangle;
namespace fs = std::filesystem;

namespace {

// Every file of the folder by name, with its bytes; the creation time that
// C source carries in its head comment is left out.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const size_t created = bytes.find("\tCreate\t: ");
        if (created != std::string::npos && created < 512) bytes.erase(created, bytes.find('\n', created) - created);
        files[entry.path().filename().string()] = bytes;
    }
    return files;
}

class Gen2Conversion : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zqc_gen2_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "gen1");
        fs::create_directories(root_ / "gen2");
        zqSysInitSystem();
        zqSysSetAngleUnit(-1);
    }
    void TearDown() override {
        zqSysExitSystem();
        fs::remove_all(root_);
    }

    // The triangle in the newer shape: the frame range in an animation
    // control, colours and UVs in sets with per-corner layers, the key list
    // behind an animation curve.
    static ZQR_HANDLE Scene() {
        Parts p = CommonParts();
        ZQR_HANDLE control = Make(ZQM_ANIMCONTROL);
        zqSetValueFloat(&control, 0, ZQM_STARTFRAME, kStart);
        zqSetValueFloat(&control, 0, ZQM_ENDFRAME, kEnd);
        zqSetValueFloat(&control, 0, ZQM_FRAMERATE, kRate);
        EXPECT_EQ(zqSetHandle(&p.scene, 0, ZQM_ANIMCONTROL, &control), 0);

        ZQR_HANDLE colourSets = Make(ZQM_VERTEXCOLOR), colours = Numbered(ZQM_VECTOR4, 3);
        ZQR_HANDLE uvSets = Make(ZQM_TEXCOORD), uvs = Numbered(ZQM_UV, 3);
        for (int32_t v = 0; v < 3; ++v) {
            zqSetFloatX(&colours, v, ZQM_VALUE, kColours[v]);
            zqSetValueFloatX2(&uvs, v, ZQM_VALUE, kPositions[v][0], kPositions[v][1]);
        }
        EXPECT_EQ(zqSetHandle(&colourSets, 0, ZQM_COLOR, &colours), 0);
        EXPECT_EQ(zqSetHandle(&uvSets, 0, ZQM_UV, &uvs), 0);
        EXPECT_EQ(zqSetHandle(&p.model, 0, ZQM_VERTEXCOLOR, &colourSets), 0);
        EXPECT_EQ(zqSetHandle(&p.model, 0, ZQM_TEXCOORD, &uvSets), 0);
        for (int32_t k = 0; k < 3; ++k) {
            ZQR_HANDLE colourLayers = Make(ZQM_VERTEXCOLORLAYER), uvLayers = Make(ZQM_UVLAYER);
            EXPECT_EQ(zqSetValueSint32(&colourLayers, 0, ZQM_VALUE, IdOf(&colours, k)), 0);
            EXPECT_EQ(zqSetValueSint32(&uvLayers, 0, ZQM_UV, IdOf(&uvs, k)), 0);
            EXPECT_EQ(zqSetHandle(&p.corners, k, ZQM_VERTEXCOLORLAYER, &colourLayers), 0);
            EXPECT_EQ(zqSetHandle(&p.corners, k, ZQM_UVLAYER, &uvLayers), 0);
        }
        Finish(&p);

        ZQR_HANDLE motion = Make(ZQM_MOTION), trs = Make(ZQM_TRSMOTION), curve = Make(ZQM_FCURVE);
        ZQR_HANDLE keys = TranslationKeys();
        EXPECT_EQ(zqSetHandle(&curve, 0, ZQM_KEY, &keys), 0);
        ZQR_HANDLE axes[3] = {curve, {}, {}};
        EXPECT_EQ(zqSetHandleX(&trs, 0, ZQM_TRANSLATION, axes), 0);
        EXPECT_EQ(zqSetHandle(&motion, 0, ZQM_TRSMOTION, &trs), 0);
        EXPECT_EQ(zqSetHandle(&p.root, 0, ZQM_MOTION, &motion), 0);
        return p.scene;
    }

    fs::path root_;
};

TEST_F(Gen2Conversion, EqualsTheOlderShapesFiles) {
    const std::string gen1 = std::string(KX_GEN1_TRIANGLE_WRITER) + " " + (root_ / "gen1").string();
    ASSERT_EQ(std::system(gen1.c_str()), 0) << gen1;
    ASSERT_EQ(Convert(Scene(), (root_ / "gen2").c_str()), 0);

    const auto older = Files(root_ / "gen1"), newer = Files(root_ / "gen2");
    std::vector<std::string> olderNames, newerNames;
    for (const auto& [name, bytes] : older) olderNames.push_back(name);
    for (const auto& [name, bytes] : newer) newerNames.push_back(name);
    ASSERT_EQ(newerNames, olderNames);
    bool motionFile = false;
    for (const auto& [name, bytes] : older) {
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(newer.at(name) == bytes) << name << " differs";
        motionFile |= name.size() > 4 && name.compare(name.size() - 4, 4, ".zkm") == 0;
    }
    EXPECT_TRUE(motionFile) << "the root's motion is written";
}

// A scene of the newer shape without an animation control has no frame range:
// refused before any object is read.
TEST_F(Gen2Conversion, FramesComeFromTheAnimationControl) {
    Parts p = CommonParts();
    Finish(&p);
    EXPECT_EQ(Convert(p.scene, (root_ / "gen2").c_str()), KXC_ERR_SCENE_DATA);
    EXPECT_TRUE(Files(root_ / "gen2").empty());
}

}  // namespace
