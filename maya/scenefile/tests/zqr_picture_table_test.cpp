// The exporter's picture table and texture records as the scene-file
// export leaves them, seen in process: what the written file does not
// hold (the names of the pictures, the layered input of each record).
#include <mdt.h>
#include <mth_export.h>
#include <mth_plugin.h>

#include <maya/host.h>

#include <zqr_common.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exporter.h"

namespace {

class ZqrPictureTable : public ::testing::Test {
 protected:
  void SetUp() override { Load(""); }
  // The textures fixture, its sequence's file name replaced when given.
  void Load(const std::string& sequenceFile) {
    kxmaya::ResetScene();
    std::ifstream in(ZQR_PLUGIN_FIXTURES "/texanim.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    if (!sequenceFile.empty()) scene.replace(scene.find("\"img.1.tga\""), 11, "\"" + sequenceFile + "\"");
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(scene, ZQR_PLUGIN_FIXTURES, &error)) << error;
  }
  void TearDown() override {
    DtSceneFree();
    kxmaya::ResetScene();
  }

  // Runs the object building of the scene-file export; `inspect` sees the
  // exporter before its tables are freed.
  template <class Inspect>
  void Build(Inspect inspect) {
    MthExportSettings settings;
    settings.sceneFileTextures = true;
    settings.animStartFrame = 1;
    settings.animEndFrame = 30;
    settings.animFrameRate = 30;
    DtSceneFree();
    mthBuildSceneLayer();
    settings.shapeCount = DtShapeGetCount();
    MthExportZQR exporter(settings);
    exporter.Prepare();
    zqSysInitSystem();
    exporter.BuildNodesStatic();
    exporter.BuildScene();
    inspect(exporter);
    zqSysExitSystem();
    exporter.ReleaseNodeData();
  }
};

TEST_F(ZqrPictureTable, ASequenceNamesAPicturePerFrameAfterItsTextureNode) {
  struct Case {
    const char* file;  // the sequence node's file name
    std::vector<std::string> sequence;  // names after the layered inputs'
  };
  std::vector<std::string> named{"seq"}, all{"seq"};
  for (int n = 2; n <= 10; ++n) named.push_back("seq_" + std::to_string(n));
  for (int n = 1; n <= 10; ++n) all.push_back("seq_" + std::to_string(n));
  // Keys 1 and 10: a picture per frame, named after the node and the
  // frame; a frame whose file is the node's own shares its picture.
  const Case cases[] = {{"img.1.tga", named}, {"img.0.tga", all}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Load(c.file);
    std::vector<std::string> names;
    Build([&](MthExportZQR& exporter) {
      for (const MthPictureEntry& p : exporter.pictures) names.push_back(p.name);
    });
    std::vector<std::string> expected{"C", "B", "A"};
    expected.insert(expected.end(), c.sequence.begin(), c.sequence.end());
    EXPECT_EQ(names, expected);
  }
}

TEST_F(ZqrPictureTable, LayeredInputsKeepTheirInputIndexesLastFirst) {
  std::vector<std::pair<std::string, int>> records;
  Build([&](MthExportZQR& exporter) {
    for (const MthMaterialEntry& m : exporter.materials)
      for (const MthTextureEntry& t : m.textures)
        if (!t.layeredNode.isNull()) records.emplace_back(t.name, t.layerIndex);
  });
  EXPECT_EQ(records, (std::vector<std::pair<std::string, int>>{{"C", 2}, {"B", 1}, {"A", 0}}));
}

}  // namespace
