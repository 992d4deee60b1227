// Meshes: the Model's vertices and skin weights, normals, colour sets, UV
// sets and tangent space, read from the scene the export built.
#include "export_steps.h"

#include <fstream>
#include <sstream>

namespace {

using export_test::Captured;
using export_test::ExportTest;
using export_test::Vec;

// Each test loads a scene, calls Build and then reads the model from Captured(). What belongs to
// the exporter itself is copied into the members below, since it isn't part of the captured scene.
class MeshTest : public ExportTest {
 protected:
  // The export's steps up to the finished scene, read before it is freed
  // (the export itself fails: polygons come with later work).
  void Build(const std::string& options) {
    // Write supplies the lines the export reports. The steps are then run again, this time with a
    // callback that gets at the exporter's own data.
    lines_ = Write(options);
    export_test::RunExportSteps([&](MthExportZQR& exporter) {
      // The counts are copied while the exporter is at hand; the tests read them after Build has
      // returned.
      tangentCounts_ = exporter.meshWorkIndices;
      exportFailed_ = mthGetConvertError() != 0;
    });
  }
  std::vector<std::string> lines_;
  // One count of tangents per UV set. The first is also the id at which the second set's tangents
  // begin.
  std::vector<int> tangentCounts_;
  bool exportFailed_ = false;
};

TEST_F(MeshTest, ColourSetsUvSetsTangentsAndUnits) {
  std::string error;
  // Two quads sharing an edge, with gaps on purpose: an id of -1 is a corner without a value. UV
  // set Q covers three corners of the first face and none of the second, and colour set A covers a
  // single corner. The current colour set is the second, so its move to the front can be seen.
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
        "currentColorSet": "B"}},
      {"name": "initialShadingGroup", "type": "shadingEngine"}]})",
                                      MAYA_EXPORT_FIXTURES, &error))
      << error;
  Build("useTangentSpace=1;outputCamera=1");
  // Without a shading group (the fixture's default group leaves the mesh
  // out) the faces have no material: the export fails.
  bool told = false;
  // Looks for the whole line, the translator's name and the face included. The first face without
  // a shader is the one named.
  for (const auto& l : lines_)
    told = told || l == std::string(export_test::kTranslator) + " :    Error : Not assigned shader : s.f[0]";
  EXPECT_TRUE(told) << ::testing::PrintToString(lines_);
  EXPECT_TRUE(exportFailed_);
  // The model is still captured although the export reports an error, so everything below can be
  // checked.
  EXPECT_FALSE(Captured().nodes.empty());
  const auto& m = Captured().nodes.at("t").model;
  ASSERT_EQ(m.positions.size(), 6u);
  EXPECT_EQ(m.positions[2], (Vec{1, 1, 0, 0})) << "100 internal units in metres";
  for (const auto& w : m.weights) EXPECT_TRUE(w.empty()) << "a rigid mesh has no weights";
  // One normal per face. The negated copies that a split shader brings aren't there.
  EXPECT_EQ(m.polygonNormals, 2);
  EXPECT_GT(m.normals, 0);
  // The current set first: it holds the vertex colours.
  EXPECT_EQ(m.colourSets, (std::vector<std::string>{"B", "A", "C"}));
  // Colours are stored per face corner, two faces of four, not per colour in the set, which has
  // only one.
  ASSERT_EQ(m.colours[0].size(), 8u);
  // The components 1.5, -0.2, 0.5 and 2.0 are held to 0..1 and become 1, 0, 0.5 and 1.
  EXPECT_EQ(m.colours[0][0], (Vec{1, 0, 0.5f, 1}));
  // Set A gives no alpha, and the colour comes out opaque.
  EXPECT_EQ(m.colours[1][0], (Vec{1, 0, 0, 1}));
  EXPECT_EQ(m.colours[1][1], (Vec{0, 0, 0, 1})) << "unset: opaque black";
  EXPECT_EQ(m.uvSets, (std::vector<std::string>{"P", "Q"}));
  EXPECT_EQ(m.uvCounts, (std::vector<int>{4, 3}));
  EXPECT_EQ(m.tangentSpace, "P+Q");
  ASSERT_EQ(tangentCounts_.size(), 2u);
  // The tangents of both sets share one list. Ids run from 0 to total - 1 without starting again
  // at Q, and there is one binormal to each tangent.
  int total = tangentCounts_[0] + tangentCounts_[1];
  ASSERT_EQ(static_cast<int>(m.tangentIds.size()), total);
  EXPECT_EQ(m.binormals, total);
  for (int j = 0; j < total; ++j) EXPECT_EQ(m.tangentIds[static_cast<size_t>(j)], j) << "numbered on across the sets";
}

// A bump map on the second UV set points the corners at that set's
// tangents, past the first set's; without it they keep the first set's.
TEST_F(MeshTest, BumpOnTheSecondUvSetAddressesItsTangents) {
  // The height file reaches the lambert through the bump node, and its placement takes its UVs
  // from the chooser. CHOOSER marks the spot where the one connection that differs between the two
  // runs is put in.
  const std::string scene = R"({"nodes": [
      {"name": "t", "type": "transform"},
      {"name": "s", "type": "mesh", "parents": ["t"], "mesh": {
        "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [2, 0, 0], [2, 1, 0]],
        "faces": [[0, 1, 2, 3], [1, 4, 5, 2]],
        "uvSets": [{"name": "A", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "ids": [[0, 1, 2, 3], [0, 1, 2, 3]]},
                   {"name": "B", "uvs": [[0, 0], [1, 0], [1, 1]], "ids": [[0, 1, 2, -1], [0, 1, 2, 0]]}]}},
      {"name": "height", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
        "outAlpha": {"type": "float", "value": 0}, "uvCoord": {"type": "float2", "value": [0, 0]}}},
      {"name": "heightPlace", "type": "place2dTexture", "attributes": {"uvCoord": {"type": "float2", "value": [0, 0]},
        "outUV": {"type": "float2", "value": [0, 0]}}},
      {"name": "pick", "type": "uvChooser", "attributes": {"uvSets": {"type": "string", "array": true, "elements": {"0": "B"}},
        "outUv": {"type": "float2", "value": [0, 0]}}},
      {"name": "bumper", "type": "bump2d", "attributes": {"bumpValue": {"type": "float", "value": 0},
        "outNormal": {"type": "float3", "value": [0, 0, 0]}}},
      {"name": "bumpy", "type": "lambert", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
        "normalCamera": {"type": "float3", "value": [0, 0, 0]}}},
      {"name": "bumpySG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}},
        "members": ["|t|s"]}],
    "connections": [["bumpy.outColor", "bumpySG.surfaceShader"], ["height.outAlpha", "bumper.bumpValue"],
      ["bumper.outNormal", "bumpy.normalCamera"], ["pick.outUv", "heightPlace.uvCoord"],
      ["heightPlace.outUV", "height.uvCoord"]CHOOSER]})";
  // Builds the scene with or without the link from the mesh's second UV set to the chooser, and
  // returns the tangent ids of all corners in one list. Corner c of face f is at 4 * f + c.
  auto tangents = [&](bool onB) {
    std::string text = scene;
    text.replace(text.find("CHOOSER"), 7, onB ? R"(, ["s.uvSet[1].uvSetName", "pick.uvSets[0]"])" : "");
    std::string error;
    EXPECT_TRUE(kxmaya::LoadFixtureText(text, MAYA_EXPORT_FIXTURES, &error)) << error;
    Build("useTangentSpace=1;outputCamera=1");
    EXPECT_FALSE(exportFailed_) << ::testing::PrintToString(lines_);
    std::vector<int> ids;
    for (const auto& p : Captured().nodes.at("t").model.polygons) ids.insert(ids.end(), p.tangents.begin(), p.tangents.end());
    return ids;
  };
  // Both runs fill tangentCounts_, and the values used below are those of the second. The link
  // doesn't change the mesh or its UV sets, so they serve for both lists.
  std::vector<int> onA = tangents(false), onB = tangents(true);
  ASSERT_EQ(tangentCounts_.size(), 2u);
  ASSERT_EQ(onA.size(), 8u);
  ASSERT_EQ(onB.size(), 8u);
  // Without the link every corner, including the one that B leaves open, has a tangent from the
  // first set's range.
  for (size_t c = 0; c < 8; ++c) {
    EXPECT_GE(onA[c], 0) << c;
    EXPECT_LT(onA[c], tangentCounts_[0]) << c;
  }
  // B's corner without a UV (face 0, corner 3) has no tangent.
  EXPECT_EQ(onB[3], -1);
  // Corner 3 is left out because it has no tangent in B. The others keep their place within the
  // set and move on by the size of the first one: if that were 8, id 2 would become 10.
  for (size_t c : {0u, 1u, 2u, 4u, 5u, 6u, 7u}) EXPECT_EQ(onB[c], onA[c] + tangentCounts_[0]) << c;
}

TEST_F(MeshTest, SkinWeightsAboveTheThreshold) {
  // The skeleton scene with its hidden mesh built, one weight at the
  // threshold and one just above it.
  std::ifstream in(export_test::FixturePath("handoff.json"));
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  // Edits the fixture's text and insists that the piece to replace is there. Otherwise a change to
  // the fixture would leave the scene as it was, and the test would check the wrong weights.
  auto replace = [&](const std::string& from, const std::string& to) {
    size_t at = scene.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    scene.replace(at, from.size(), to);
  };
  // Each row is a vertex, with the weights of hip and knee. Vertex 0 has a knee weight of exactly
  // 1e-6, which must be dropped, and vertex 1 one of 2e-6, which must stay.
  replace(R"("weights": [[1, 0], [1, 0], [0, 1], [0, 1]])", R"("weights": [[1, 1e-6], [1, 2e-6], [0, 1], [0.5, 0.5]])");
  replace(R"("faces": [[0, 1, 2, 3]]})",
          R"("faces": [[0, 1, 2, 3]], "uvSets": [{"name": "map1", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "ids": [[0, 1, 2, 3]]}]})");
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(scene, MAYA_EXPORT_FIXTURES, &error)) << error;
  Build("outputNodeHideMotion=1");
  const auto& s = Captured();
  const auto& m = s.nodes.at("body").model;
  ASSERT_EQ(m.weights.size(), 4u) << ::testing::PrintToString(lines_);
  // Weights refer to nodes by id, so the ids are looked up by name instead of relying on the order
  // in which the nodes were written.
  int hip = s.nodes.at("hip").id, knee = s.nodes.at("knee").id;
  using Weights = std::vector<std::pair<int, float>>;
  EXPECT_EQ(m.weights[0], (Weights{{hip, 1}}));
  // The weights aren't scaled to a sum of 1: hip keeps its full 1 beside the small knee weight.
  EXPECT_EQ(m.weights[1], (Weights{{hip, 1}, {knee, 2e-6f}}));
  EXPECT_EQ(m.weights[2], (Weights{{knee, 1}}));
  EXPECT_EQ(m.weights[3], (Weights{{hip, 0.5f}, {knee, 0.5f}}));
}

// shaded.json: three quads, the first on a blinn whose colour a condition
// node splits, two on a lambert; a hardware shader on a second mesh.
std::string ShadedScene() {
  // Returned as text rather than loaded, so that a test can change the shader assignment first.
  std::ifstream in(export_test::FixturePath("shaded.json"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(MeshTest, PolygonsBackFacesMaterialsAndClusters) {
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(ShadedScene(), MAYA_EXPORT_FIXTURES, &error)) << error;
  Build("outputCamera=1");
  EXPECT_FALSE(exportFailed_) << ::testing::PrintToString(lines_);
  const auto& q = Captured().nodes.at("t").model;
  // Only the split face has a back copy, numbered after the fronts.
  ASSERT_EQ(q.polygons.size(), 4u);
  // With three faces the fronts are polygons 0 to 2, and the only back copy is polygon 3.
  const auto& back = q.polygons[3];
  EXPECT_EQ(back.id, 3);
  // The negated face normals follow the three originals, so the copy of face f is at 3 + f.
  EXPECT_EQ(back.polygonNormal, 3 + 0) << "the negated copy of face 0's normal";
  // The corners run the other way round, which turns the face over. Normals, UVs and colours have
  // to be reversed with them, or they would end up on the wrong corners.
  EXPECT_EQ(back.vertices, (std::vector<int>{3, 2, 1, 0}));
  ASSERT_EQ(back.normals.size(), 4u);
  // The corner normals are doubled as well, with the negated ones in the second half. Corner 0 of
  // the back is corner 3 of the front, so its normal is that corner's id plus half the count.
  EXPECT_EQ(back.normals[0], q.polygons[0].normals[3] + q.normals / 2) << "on the negated normals";
  EXPECT_EQ(back.uvs, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(back.colours, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(q.polygons[2].uvs, (std::vector<int>{0, 1, -1, 3})) << "a corner without a UV";
  // Three faces and their negated copies, although only one face uses its copy.
  EXPECT_EQ(q.polygonNormals, 6);
  // Clusters: the split front, the lambert (both faces share it), the back.
  EXPECT_EQ(q.polygons[0].cluster, 0);
  EXPECT_EQ(q.polygons[1].cluster, 1);
  EXPECT_EQ(q.polygons[2].cluster, 1);
  EXPECT_EQ(back.cluster, 2);
  const auto& object = Captured().objects[0];
  ASSERT_EQ(object.clusters.size(), 3u);
  // The pair is the material index and the custom shader index, with -1 for the one that doesn't
  // apply.
  EXPECT_EQ(object.clusters[0], (std::array<int, 2>{0, -1}));
  // Clusters and materials are numbered in different orders. The back's material comes right after
  // its front's, but its cluster comes after those of all fronts, so cluster 1 uses material 2 and
  // cluster 2 uses material 1.
  EXPECT_EQ(object.clusters[1], (std::array<int, 2>{2, -1}));
  EXPECT_EQ(object.clusters[2], (std::array<int, 2>{1, -1}));
  ASSERT_EQ(object.materials.size(), 3u);
  const auto& front = object.materials[0];
  const auto& backMaterial = object.materials[1];
  const auto& lambert = object.materials[2];
  EXPECT_EQ(front.name, "blinn1");
  EXPECT_EQ(backMaterial.name, "blinn1_back");
  // The material has the same tag that kxIgnoreLight gives in the attribute tests, so names are
  // tagged on their way into the scene.
  EXPECT_EQ(lambert.name, "plain__KqNl");
  EXPECT_EQ(front.diffuse, (Vec{0.8f, 0, 0, 0})) << "colorIfTrue times the diffuse 0.8";
  // The back takes colorIfFalse, blue here, times the same diffuse of 0.8. Its ambient doesn't
  // depend on the condition and equals the front's.
  EXPECT_EQ(backMaterial.diffuse, (Vec{0, 0, 0.8f, 0}));
  EXPECT_EQ(backMaterial.ambient, front.ambient);
  EXPECT_EQ(front.shadingType, 4);
  EXPECT_TRUE(front.hasSpecular);
  EXPECT_EQ(lambert.shadingType, 2);
  EXPECT_FALSE(lambert.hasSpecular);
  EXPECT_FLOAT_EQ(lambert.specularLevel, 1);
  EXPECT_NEAR(lambert.diffuse[1], 0.25f * 0.8f, 1e-6);
  // A hardware shader: no material, the first custom shader of the export.
  const auto& hardware = Captured().objects[1];
  ASSERT_EQ(hardware.clusters.size(), 1u);
  EXPECT_EQ(hardware.clusters[0], (std::array<int, 2>{-1, 0}));
  EXPECT_TRUE(hardware.materials.empty());
}

TEST_F(MeshTest, HardwareShadersNumberedInOrderOfFirstUse) {
  // The same triangle serves for three meshes. The first and the third share the hlsl shader and
  // the second has the cgfx one, so a repeated shader comes after a different one.
  std::string tri = R"("mesh": {"points": [[0, 0, 0], [1, 0, 0], [1, 1, 0]], "faces": [[0, 1, 2]],
      "uvSets": [{"name": "map1", "uvs": [[0, 0], [1, 0], [1, 1]], "ids": [[0, 1, 2]]}]})";
  std::string scene = R"({"nodes": [
      {"name": "a", "type": "transform"}, {"name": "as", "type": "mesh", "parents": ["a"], )" + tri + R"(},
      {"name": "b", "type": "transform"}, {"name": "bs", "type": "mesh", "parents": ["b"], )" + tri + R"(},
      {"name": "c", "type": "transform"}, {"name": "cs", "type": "mesh", "parents": ["c"], )" + tri + R"(},
      {"name": "hlsl", "type": "hlslShader", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
      {"name": "cgfx", "type": "cgfxShader", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
      {"name": "hlslSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}}, "members": ["|a|as", "|c|cs"]},
      {"name": "cgfxSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}}, "members": ["|b|bs"]}],
    "connections": [["hlsl.outColor", "hlslSG.surfaceShader"], ["cgfx.outColor", "cgfxSG.surfaceShader"]]})";
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(scene, MAYA_EXPORT_FIXTURES, &error)) << error;
  Build("outputCamera=1");
  EXPECT_FALSE(exportFailed_) << ::testing::PrintToString(lines_);
  // The index counts over the whole export, not within an Object.
  const auto& objects = Captured().objects;
  ASSERT_EQ(objects.size(), 3u);
  // The third mesh gets 0 again because its shader was already numbered at the first. Counting per
  // Object would give 0 for all three, counting per use 0, 1, 2.
  const int expected[3] = {0, 1, 0};
  for (int o = 0; o < 3; ++o) {
    ASSERT_EQ(objects[o].clusters.size(), 1u) << o;
    EXPECT_EQ(objects[o].clusters[0], (std::array<int, 2>{-1, expected[o]})) << o;
  }
}

TEST_F(MeshTest, TenSplitFacesAndOneOfTen) {
  // A strip of ten quads: all on the split shader, or only the first.
  std::string points, faces, uvIds;
  // Each step adds a lower and an upper point, so column x has points 2x and 2x + 1.
  for (int x = 0; x <= 10; ++x)
    points += (x ? ", " : "") + ("[" + std::to_string(x) + ", 0, 0], [" + std::to_string(x) + ", 1, 0]");
  for (int f = 0; f < 10; ++f) {
    // The first corner of quad f is point 2f. Quad 1, for example, has corners 2, 4, 5, 3, which
    // goes round the quad in the same direction as the others.
    int a = 2 * f;
    faces += (f ? ", [" : "[") + std::to_string(a) + ", " + std::to_string(a + 2) + ", " + std::to_string(a + 3) +
             ", " + std::to_string(a + 1) + "]";
    uvIds += f ? ", [0, 1, 2, 3]" : "[0, 1, 2, 3]";
  }
  // The whole shape on the split shader, then only its first face. A shape name and a component
  // name are different kinds of set member, and both have to work.
  for (const char* split : {"|t|s", "|t|s.f[0]"}) {
    SCOPED_TRACE(split);
    bool all = std::string(split) == "|t|s";
    // The plain shader takes faces 1 to 9 in the second round. In the first its group has no
    // members, so no face is assigned twice.
    std::string rest = std::string(R"(, {"name": "plainSG", "type": "shadingEngine",
        "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}}, "members": [)") +
                       (all ? "" : R"("|t|s.f[1:9]")") + "]}";
    std::string scene = R"({"nodes": [{"name": "t", "type": "transform"},
        {"name": "s", "type": "mesh", "parents": ["t"], "mesh": {"points": [)" + points + R"(], "faces": [)" + faces +
                        R"(], "uvSets": [{"name": "map1", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "ids": [)" + uvIds +
                        R"(]}]}},
        {"name": "cond", "type": "condition", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
          "colorIfTrue": {"type": "float3", "children": ["colorIfTrueR", "colorIfTrueG", "colorIfTrueB"], "value": [1, 0, 0]},
          "colorIfFalse": {"type": "float3", "children": ["colorIfFalseR", "colorIfFalseG", "colorIfFalseB"], "value": [0, 0, 1]}}},
        {"name": "blinn1", "type": "blinn", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
        {"name": "plain", "type": "lambert", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
        {"name": "splitSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}},
         "members": [")" + std::string(split) + R"("]})" + rest + R"(],
      "connections": [["cond.outColor", "blinn1.color"], ["blinn1.outColor", "splitSG.surfaceShader"],
                      ["plain.outColor", "plainSG.surfaceShader"]]})";
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(scene, MAYA_EXPORT_FIXTURES, &error)) << error;
    Build("outputCamera=1");
    EXPECT_FALSE(exportFailed_) << ::testing::PrintToString(lines_);
    const auto& model = Captured().nodes.at("t").model;
    size_t backs = all ? 10 : 1;
    // 20 polygons when all faces are split, 11 when one is.
    ASSERT_EQ(model.polygons.size(), 10 + backs);
    // The count is the same in both rounds: the normals are negated for the whole mesh as soon as
    // one face needs a back.
    EXPECT_EQ(model.polygonNormals, 20) << "every face's normal and its negated copy";
    for (size_t b = 0; b < backs; ++b) {
      // The back copies start after all ten fronts, in the order of the faces they come from. In
      // both rounds the split faces begin at 0, so copy b belongs to front b.
      const auto& back = model.polygons[10 + b];
      EXPECT_EQ(back.id, static_cast<int>(10 + b));
      EXPECT_EQ(back.polygonNormal, static_cast<int>(10 + b));
      const auto& front = model.polygons[b];
      EXPECT_EQ(back.vertices, (std::vector<int>(front.vertices.rbegin(), front.vertices.rend())));
    }
    // Clears the first round's scene and results before the second loads nodes of the same names.
    TearDown();
    SetUp();
  }
}

TEST_F(MeshTest, FaceWithoutShaderFailsTheExport) {
  std::string scene = ShadedScene();
  size_t at = scene.find("\"|t|q.f[1:2]\"");
  ASSERT_NE(at, std::string::npos);
  // Shortens the lambert's range so that face 2 belongs to no shading group, while faces 0 and 1
  // keep theirs.
  scene.replace(at, std::string("\"|t|q.f[1:2]\"").size(), "\"|t|q.f[1]\"");
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(scene, MAYA_EXPORT_FIXTURES, &error)) << error;
  Build("outputCamera=1");
  EXPECT_TRUE(exportFailed_);
  bool told = false;
  for (const auto& l : lines_)
    told = told || l == std::string(export_test::kTranslator) + " :    Error : Not assigned shader : q.f[2]";
  EXPECT_TRUE(told) << ::testing::PrintToString(lines_);
  // The face without a shader still gets cluster 0, the same as the split front, so the index
  // doesn't show that anything is missing; the message and the failed export do.
  EXPECT_EQ(Captured().nodes.at("t").model.polygons[2].cluster, 0);
}

}  // namespace
