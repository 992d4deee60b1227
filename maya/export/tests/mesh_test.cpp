// Meshes: the Model's vertices and skin weights, normals, colour sets, UV
// sets and tangent space, read from the scene the export built.
#include "export_support.h"
#include "exporter.h"

#include <fstream>
#include <sstream>

namespace {

using export_test::Captured;
using export_test::ExportTest;
using export_test::Vec;

class MeshTest : public ExportTest {
 protected:
  // The export's steps up to the finished scene, read before it is freed
  // (the export itself fails: polygons come with later work).
  void Build(const std::string& options) {
    lines_ = Write(options);
    MthExportSettings settings;
    mthReadExportSettings(&settings);
    DtSceneFree();
    mthBuildSceneLayer();
    settings.shapeCount = DtShapeGetCount();
    MthExportZQR exporter(settings);
    exporter.Prepare();
    zqSysInitSystem();
    exporter.BuildNodesAnimated();
    exporter.BuildScene();
    tangentCounts_ = exporter.meshWorkIndices;
    Captured() = export_test::Snapshot{};
    KXRConvertOptions record{};
    export_test::CaptureScene(*exporter.scene(), &record);
    zqSysExitSystem();
    exporter.ReleaseNodeData();
  }
  std::vector<std::string> lines_;
  std::vector<int> tangentCounts_;
};

TEST_F(MeshTest, ColourSetsUvSetsTangentsAndUnits) {
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(R"({"session": {"units": {"linear": "m"}}, "nodes": [
      {"name": "t", "type": "transform"},
      {"name": "s", "type": "mesh", "parents": ["t"], "mesh": {
        "points": [[0, 0, 0], [100, 0, 0], [100, 100, 0], [0, 100, 0], [200, 0, 0], [200, 100, 0]],
        "faces": [[0, 1, 2, 3], [1, 4, 5, 2]],
        "uvSets": [{"name": "P", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "ids": [[0, 1, 2, 3], [0, 1, 2, 3]]},
                   {"name": "Q", "uvs": [[0, 0], [1, 0], [1, 1]], "ids": [[0, 1, 2, -1], [-1, -1, -1, -1]]}],
        "colorSets": [{"name": "A", "colors": [[1, 0, 0]], "ids": [[0, -1, -1, -1], [-1, -1, -1, -1]]},
                      {"name": "B", "colors": [[1.5, -0.2, 0.5, 2.0]], "ids": [[0, 0, 0, 0], [0, 0, 0, 0]]},
                      {"name": "C", "colors": [[0, 0, 1]], "ids": [[0, 0, 0, 0], [0, 0, 0, 0]]}],
        "currentColorSet": "B"}}]})",
                                      MAYA_EXPORT_FIXTURES, &error))
      << error;
  Build("useTangentSpace=1;outputCamera=1");
  bool named = false;
  for (const auto& l : lines_) named = named || l.find("needs the mesh polygons and materials") != std::string::npos;
  EXPECT_TRUE(named) << ::testing::PrintToString(lines_);
  const auto& m = Captured().nodes.at("t").model;
  ASSERT_EQ(m.positions.size(), 6u);
  EXPECT_EQ(m.positions[2], (Vec{1, 1, 0, 0})) << "100 internal units in metres";
  for (const auto& w : m.weights) EXPECT_TRUE(w.empty()) << "a rigid mesh has no weights";
  EXPECT_EQ(m.polygonNormals, 2);
  EXPECT_GT(m.normals, 0);
  // The current set first: it holds the vertex colours.
  EXPECT_EQ(m.colourSets, (std::vector<std::string>{"B", "A", "C"}));
  ASSERT_EQ(m.colours[0].size(), 8u);
  EXPECT_EQ(m.colours[0][0], (Vec{1, 0, 0.5f, 1}));
  EXPECT_EQ(m.colours[1][0], (Vec{1, 0, 0, 1}));
  EXPECT_EQ(m.colours[1][1], (Vec{0, 0, 0, 1})) << "unset: opaque black";
  EXPECT_EQ(m.uvSets, (std::vector<std::string>{"P", "Q"}));
  EXPECT_EQ(m.uvCounts, (std::vector<int>{4, 3}));
  EXPECT_EQ(m.tangentSpace, "P+Q");
  ASSERT_EQ(tangentCounts_.size(), 2u);
  int total = tangentCounts_[0] + tangentCounts_[1];
  ASSERT_EQ(static_cast<int>(m.tangentIds.size()), total);
  EXPECT_EQ(m.binormals, total);
  for (int j = 0; j < total; ++j) EXPECT_EQ(m.tangentIds[static_cast<size_t>(j)], j) << "numbered on across the sets";
}

TEST_F(MeshTest, SkinWeightsAboveTheThreshold) {
  // The skeleton scene with its hidden mesh built, one weight at the
  // threshold and one just above it.
  std::ifstream in(export_test::FixturePath("handoff.json"));
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  auto replace = [&](const std::string& from, const std::string& to) {
    size_t at = scene.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    scene.replace(at, from.size(), to);
  };
  replace(R"("weights": [[1, 0], [1, 0], [0, 1], [0, 1]])", R"("weights": [[1, 1e-6], [1, 2e-6], [0, 1], [0.5, 0.5]])");
  replace(R"("faces": [[0, 1, 2, 3]]})",
          R"("faces": [[0, 1, 2, 3]], "uvSets": [{"name": "map1", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "ids": [[0, 1, 2, 3]]}]})");
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(scene, MAYA_EXPORT_FIXTURES, &error)) << error;
  Build("outputNodeHideMotion=1");
  const auto& s = Captured();
  const auto& m = s.nodes.at("body").model;
  ASSERT_EQ(m.weights.size(), 4u) << ::testing::PrintToString(lines_);
  int hip = s.nodes.at("hip").id, knee = s.nodes.at("knee").id;
  using Weights = std::vector<std::pair<int, float>>;
  EXPECT_EQ(m.weights[0], (Weights{{hip, 1}}));
  EXPECT_EQ(m.weights[1], (Weights{{hip, 1}, {knee, 2e-6f}}));
  EXPECT_EQ(m.weights[2], (Weights{{knee, 1}}));
  EXPECT_EQ(m.weights[3], (Weights{{hip, 0.5f}, {knee, 0.5f}}));
}

}  // namespace
