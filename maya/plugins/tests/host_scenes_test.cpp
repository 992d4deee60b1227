// Scenes shaped as Maya writes them, exported through both roads: the
// DirectX Generation 2.0 plug-in's runtime data and the scene-file
// plug-in's ZQR text. The host fixtures' notes show such scenes too; each
// of their examples exports as they describe.
#include <maya/testing/run_host.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kDxg2Options[] =
    "outputModel=1;outputModelMotion=1;outputMorphWtMotion=1;outputMorphTargetList=1;morphVtxPosition=1";
const char kZqrOptions[] =
    "FileType=0;OutputNode=1;OutputModel=1;OutputEnvelope=1;OutputMotion=1;MorphMotionKeyType=1;OutputMorph=1;"
    "MorphVertex=1";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What one road wrote: the host's run, and the ZQR text or the converter's
// report from the run's lines.
struct Road {
  kxmaya_testing::HostRun run;
  std::string text;
  bool Has(const std::string& part) const { return text.find(part) != std::string::npos; }
};

class HostScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/maya_host_scenes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    mkdir((folder_ + "/out").c_str(), 0755);
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
    return folder_ + "/" + name;
  }
  kxmaya_testing::HostRun Run(const char* plugin, const std::string& scene, const std::string& file,
                              const char* options) const {
    return kxmaya_testing::RunMayaHost(KXMAYA_HOST, folder_,
                                       "--plugin '" KX_MAYA_PLUGIN_DIR "/" + std::string(plugin) + ".so' --scene '" +
                                           scene + "' --export '" + folder_ + "/out/" + file + "' --options '" +
                                           options + "'");
  }
  Road Dxg2(const std::string& scene) const {
    Road road{Run("Diri2010ToKxDxg2", scene, "scene.zko", kDxg2Options), ""};
    for (const std::string& line : road.run.lines) road.text += line + "\n";
    return road;
  }
  Road Zqr(const std::string& scene) const {
    std::remove((folder_ + "/out/scene.zqa").c_str());
    Road road{Run("Maya2008ToZqr", scene, "scene.zqa", kZqrOptions), ""};
    road.text = ReadFile(folder_ + "/out/scene.zqa");
    return road;
  }
  std::string folder_;
};

// Numbers after a label, each line of the text that has it.
std::vector<double> Values(const std::string& text, const std::string& label) {
  std::vector<double> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find(label);
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + label.size());
    for (char& c : rest)
      if (c == ',' || c == '\t') c = ' ';
    std::istringstream numbers(rest);
    for (double v; numbers >> v;) out.push_back(v);
  }
  return out;
}

double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum;
}

// A body of 16 triangles skinned to three joints keeps its undeformed input
// beside it as an intermediate shape: both roads export the deformed shape
// with a joint weight on every vertex.
TEST_F(HostScenes, SkinnedMeshBesideItsOrigShapeKeepsItsTrianglesAndWeights) {
  const std::string scene = KX_MAYA_PLUGIN_FIXTURES "/skinned_body.json";
  Road dx = Dxg2(scene);
  ASSERT_EQ(dx.run.status, 0) << dx.run.errors << dx.text;
  EXPECT_TRUE(dx.Has("Export is successful.")) << dx.text;
  EXPECT_EQ(Sum(Values(dx.text, "Number of triangles            :")) -
                Sum(Values(dx.text, "Number of degenerate triangles :")),
            16)
      << dx.text;
  EXPECT_TRUE(dx.Has("OPAQUE       | PLIABLE    1")) << "a skinned meshset\n" << dx.text;

  Road zqr = Zqr(scene);
  ASSERT_EQ(zqr.run.status, 0) << zqr.run.errors;
  EXPECT_EQ(Values(zqr.text, "PolygonNumber"), (std::vector<double>{8})) << zqr.text;
  EXPECT_EQ(Values(zqr.text, "EnvelopeNodeNumber"), std::vector<double>(12, 1)) << zqr.text;
}

// A file texture placed by a place2dTexture, wired as Maya wires one, sets
// none of the placement or gain values itself; a second mesh is in no
// shading group, as a mesh Maya just made is in its default one.
TEST_F(HostScenes, PlacedTextureAndAnUnassignedMeshExport) {
  {
    std::ofstream tga(folder_ + "/tile.tga", std::ios::binary);
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 0x28};
    tga.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 64; ++i) tga.write("\x0a\x14\x1e\xff", 4);
  }
  std::string wiring;
  for (const char* a : {"coverage", "translateFrame", "rotateFrame", "mirrorU", "mirrorV", "stagger", "wrapU", "wrapV",
                        "repeatUV", "offset", "rotateUV", "noiseUV"})
    wiring += std::string(", [\"place2dTexture1.") + a + "\", \"woodFile." + a + "\"]";
  const std::string quad = R"("mesh": {"points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "faces": [[0, 1, 2, 3]],
      "uvSets": [{"name": "map1", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "ids": [[0, 1, 2, 3]]}]})";
  const std::string scene = Write("placed.json", R"({"nodes": [
    {"name": "tile", "type": "transform"},
    {"name": "tileShape", "type": "mesh", "parents": ["tile"], )" + quad + R"(},
    {"name": "plain", "type": "transform", "attributes": {"translate": [2, 0, 0]}},
    {"name": "plainShape", "type": "mesh", "parents": ["plain"], )" + quad + R"(},
    {"name": "wood", "type": "lambert", "attributes": {"outColor": [0, 0, 0]}},
    {"name": "woodSG", "type": "shadingEngine", "members": ["|tile|tileShape"], "attributes": {"surfaceShader": [0, 0, 0]}},
    {"name": "woodFile", "type": "file", "attributes": {"fileTextureName": "tile.tga", "outColor": [0, 0, 0],
      "uvCoord": {"type": "float2", "children": ["uCoord", "vCoord"]}}},
    {"name": "place2dTexture1", "type": "place2dTexture", "attributes": {"repeatUV": [2, 3], "offset": [0.25, 0.5],
      "outUV": {"type": "float2", "children": ["outU", "outV"]}}}],
  "connections": [["wood.outColor", "woodSG.surfaceShader"], ["woodFile.outColor", "wood.color"],
    ["place2dTexture1.outUV", "woodFile.uvCoord"])" + wiring + "]}");
  Road dx = Dxg2(scene);
  ASSERT_EQ(dx.run.status, 0) << dx.run.errors << dx.text;
  EXPECT_TRUE(dx.Has("Export is successful.")) << dx.text;
  EXPECT_TRUE(dx.Has("Output Object File : tile.zto")) << dx.text;
  EXPECT_TRUE(dx.Has("Output Object File : plain.zto")) << dx.text;

  Road zqr = Zqr(scene);
  ASSERT_EQ(zqr.run.status, 0) << zqr.run.errors;
  EXPECT_EQ(Values(zqr.text, "ObjectNumber"), (std::vector<double>{2})) << zqr.text;
  EXPECT_EQ(Values(zqr.text, "UVRepeat"), (std::vector<double>{2, 3})) << "the placement's repeat\n" << zqr.text;
  EXPECT_EQ(Values(zqr.text, "UVOffset"), (std::vector<double>{0.25, 0.5})) << zqr.text;
  EXPECT_EQ(Values(zqr.text, "UVScale"), (std::vector<double>{1, 1})) << "Maya's coverage\n" << zqr.text;
  // Gain 1 times the diffuse coefficient 0.8 for the textured one, lambert1's
  // grey for the other.
  EXPECT_EQ(Values(zqr.text, "Diffuse\t\t\t\t"), (std::vector<double>{0.8, 0.8, 0.8, 0.4, 0.4, 0.4})) << zqr.text;
}

TEST_F(HostScenes, EveryExampleOfTheFixtureNotesExportsInBothRoads) {
  std::string notes = ReadFile(KX_MAYA_HOST_NOTES);
  std::regex block("```json\n([\\s\\S]*?)```");
  int examples = 0;
  for (auto it = std::sregex_iterator(notes.begin(), notes.end(), block); it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[1];
    SCOPED_TRACE("example " + std::to_string(examples) + ":\n" + text);
    const std::string scene = Write("example" + std::to_string(examples++) + ".json", text);
    Road dx = Dxg2(scene);
    ASSERT_EQ(dx.run.status, 0) << dx.run.errors << dx.text;
    EXPECT_TRUE(dx.Has("Export is successful.")) << dx.text;
    Road zqr = Zqr(scene);
    ASSERT_EQ(zqr.run.status, 0) << zqr.run.errors;
    EXPECT_FALSE(zqr.text.empty());
    // A blend shape gives its target, a skin its weights.
    if (text.find("\"blendShape\"") != std::string::npos) {
      EXPECT_TRUE(dx.Has("nMorphTarget : 1")) << dx.text;
      EXPECT_EQ(Values(zqr.text, "MorphTargetNumber"), (std::vector<double>{1})) << zqr.text;
    }
    if (text.find("\"skinCluster\"") != std::string::npos) {
      EXPECT_TRUE(dx.Has("| PLIABLE")) << dx.text;
      EXPECT_GT(Values(zqr.text, "EnvelopeNodeNumber").size(), 0u);
    }
  }
  EXPECT_GT(examples, 0);
}

}  // namespace
