// Meshes through xsihost and the plug-in: polygons and poly-vertices,
// material clusters, colour sets, envelope weights, warnings, and the
// deformers the export switches and puts back.
#include "mesh_support.h"

namespace {

using namespace xsiexp_test;

std::vector<int32_t> Ids(const std::vector<Face>& faces) {
  std::vector<int32_t> out;
  for (const Face& f : faces) out.push_back(f.id);
  return out;
}

TEST_F(MeshRun, QuadsSplitIntoXsiTrianglesAndQLClustersAreLeftOut) {
  SceneFile file(ExportDumped(R"({"objects": [
    {"name": "quad", "type": "polymsh", "material": {"name": "Base"}, "mesh": {
      "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [2, 0, 0], [2, 1, 0]],
      "polygons": [[0, 1, 2, 3], [1, 4, 5, 2], [0, 1, 3]],
      "clusters": [
        {"name": "QL_Hide", "type": "poly", "elements": [1], "material": {"name": "Hidden"}},
        {"name": "QL", "type": "poly", "elements": [2], "material": {"name": "Kept"}}]}}]})"));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE model = ModelOf(file, "quad");
  ASSERT_TRUE(Has(model));
  std::vector<Face> faces = Faces(model);
  // The quad's two triangles, then the triangle; the hidden quad's two
  // triangles leave a gap in the IDs.
  ASSERT_EQ(Ids(faces), (std::vector<int32_t>{0, 1, 4}));
  const std::vector<std::vector<int32_t>> points = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}};
  const std::vector<std::vector<int32_t>> normals = {{0, 1, 2}, {3, 4, 5}, {12, 13, 14}};
  for (size_t i = 0; i < faces.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(faces[i].corners.size(), 3u);
    EXPECT_EQ(faces[i].type, 1);
    for (size_t c = 0; c < 3; ++c) {
      EXPECT_EQ(faces[i].corners[c].vertex, points[i][c]);
      EXPECT_EQ(faces[i].corners[c].normal, normals[i][c]);
    }
  }
  EXPECT_EQ(faces[0].normal, 0) << "the quad's facet";
  EXPECT_EQ(faces[1].normal, 0);
  EXPECT_EQ(faces[2].normal, 2);
  // "QL" is a material cluster; the quad falls on the default cluster.
  EXPECT_EQ(faces[0].cluster, 0);
  EXPECT_EQ(faces[2].cluster, 1);
  EXPECT_EQ(Count(Link(&model, ZQM_POLYNORMAL)), 3);
  EXPECT_EQ(Count(Link(&model, ZQM_NORMAL)), 15) << "a normal per corner of every triangle, left out or not";
  EXPECT_EQ(StatesAfter(), StatesBefore());
}

TEST_F(MeshRun, MaterialClustersAreNumberedAcrossTheMeshesOfAnObject) {
  SceneFile file(ExportDumped(R"({"objects": [
    {"name": "a", "type": "polymsh", "mesh": {
      "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "polygons": [[0, 1, 2], [0, 2, 3]],
      "clusters": [{"name": "Red", "type": "poly", "elements": [0], "material": {"name": "Red"}},
                   {"name": "Blue", "type": "poly", "elements": [1], "material": {"name": "Blue", "parameters": {
                     "surface": {"shader": {"name": "Flat", "prog": "Softimage.material-lambert.1"}}, "CAV": "Paint"}}}]},
     "children": [{"name": "b", "type": "polymsh", "material": {"name": "Grey"},
                   "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]], "polygons": [[0, 1, 2], [1, 3, 2]]}}]}]})"));
  ASSERT_EQ(file.result, 0);
  std::vector<Face> a = Faces(ModelOf(file, "a")), b = Faces(ModelOf(file, "b"));
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[0].cluster, 0);
  EXPECT_EQ(a[1].cluster, 1);
  // Without polygon clusters every polygon lands on the default cluster,
  // numbered after the first mesh's.
  EXPECT_EQ(b[0].cluster, 2);
  EXPECT_EQ(b[1].cluster, 2);
  ZQR_HANDLE object = Objects(&file.scene).at(0);
  ZQR_HANDLE clusters = Link(&object, ZQM_MATERIALCLUSTER);
  ASSERT_EQ(Count(clusters), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(IntAt(&clusters, i, ZQM_ID), i);
    EXPECT_EQ(IntAt(&clusters, i, ZQM_MATERIAL), i) << "a material of its own per cluster";
    const int32_t vertexColor = i == 1 ? 1 : 0;
    EXPECT_EQ(IntAt(&clusters, i, ZQM_VERTEXCOLOR), vertexColor) << i;
    EXPECT_EQ(IntAt(&clusters, i, ZQM_VERTEXSPECULARCOLOR), vertexColor) << i;
  }
}

TEST_F(MeshRun, OnlyTheFirstTwoColourSetsAreWritten) {
  SceneFile file(ExportDumped(R"({"objects": [
    {"name": "tri", "type": "polymsh", "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2]],
      "clusters": [
        {"name": "C0", "type": "sample", "properties": [{"name": "Set0", "type": "vertexcolor", "values": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]]}]},
        {"name": "C1", "type": "sample", "properties": [{"name": "Set1", "type": "vertexcolor", "values": [[0.5, 0, 0, 1], [0, 0.5, 0, 1], [0, 0, 0.5, 0.25]]}]},
        {"name": "C2", "type": "sample", "properties": [{"name": "Set2", "type": "vertexcolor", "values": [[0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0]]}]}]}}]})"));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE model = ModelOf(file, "tri");
  ZQR_HANDLE diffuse = Link(&model, ZQM_DIFFUSE), specular = Link(&model, ZQM_SPECULAR);
  ASSERT_EQ(Count(diffuse), 3);
  ASSERT_EQ(Count(specular), 3);
  EXPECT_EQ(ValueAt(&diffuse, 1, 4), (std::vector<float>{0, 1, 0, 1}));
  EXPECT_EQ(ValueAt(&specular, 2, 4), (std::vector<float>{0, 0, 0.5f, 0.25f}));
  std::vector<Face> faces = Faces(model);
  ASSERT_EQ(faces.size(), 1u);
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(faces[0].corners[c].diffuse, c);
    EXPECT_EQ(faces[0].corners[c].specular, c);
  }
}

TEST_F(MeshRun, AMeshLeftOutWhollyStillLeavesTheNextMeshItsClusters) {
  SceneFile file(ExportDumped(R"({"objects": [
    {"name": "hidden", "type": "polymsh", "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2]],
      "clusters": [{"name": "QL_All", "type": "poly", "material": {"name": "Gone"}}]},
     "children": [{"name": "shown", "type": "polymsh", "mesh": {
       "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2], [2, 1, 0]],
       "clusters": [{"name": "QL_Back", "type": "poly", "elements": [1], "material": {"name": "Gone"}}]}}]}]})"));
  ASSERT_EQ(file.result, 0);
  EXPECT_TRUE(Faces(ModelOf(file, "hidden")).empty());
  std::vector<Face> shown = Faces(ModelOf(file, "shown"));
  ASSERT_EQ(shown.size(), 1u) << "the second mesh's own \"QL_\" triangle is left out too";
  EXPECT_EQ(shown[0].id, 0);
  EXPECT_EQ(shown[0].cluster, 0);
  ZQR_HANDLE object = Objects(&file.scene).at(0);
  EXPECT_EQ(Count(Link(&object, ZQM_MATERIALCLUSTER)), 1);
}

TEST_F(MeshRun, ColourIndicesOutsideAPartialColourSetAreNone) {
  SceneFile file(ExportFileDumped(XSI_SHARED_FIXTURES "/cube.json"));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE model = ModelOf(file, "cube");
  EXPECT_EQ(Count(Link(&model, ZQM_DIFFUSE)), 2) << "the two colours of \"Paint\"";
  std::vector<Face> faces = Faces(model);
  ASSERT_FALSE(faces.empty());
  // Corners are samples 0, 1, 2 of the first quad: only 0 and 1 fall in
  // the two colours' range.
  EXPECT_EQ(faces[0].corners[0].diffuse, 0);
  EXPECT_EQ(faces[0].corners[2].diffuse, -1);
}

struct Weight {
  int32_t node;
  float weight;
  bool operator==(const Weight& o) const { return node == o.node && std::fabs(weight - o.weight) < 1e-6f; }
};

std::vector<Weight> WeightsOf(ZQR_HANDLE* vertices, int32_t i) {
  std::vector<Weight> out;
  ZQR_HANDLE list = LinkAt(vertices, i, ZQM_ENVWEIGHT);
  for (int32_t k = 0; k < Count(list); ++k) {
    float w = 0;
    zqGetValueFloat(&list, k, ZQM_ENVWEIGHT, &w);
    out.push_back({IntAt(&list, k, ZQM_NODE), w});
  }
  return out;
}

TEST_F(MeshRun, EnvelopeWeightsNameExportedNodesInDeformerOrder) {
  SceneFile file(ExportFileDumped(XSI_SHARED_FIXTURES "/strip.json"));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE bone1 = NodeOf(file, "bone1"), bone2 = NodeOf(file, "bone2");
  const int32_t a = Int(&bone1, ZQM_ID), b = Int(&bone2, ZQM_ID);
  ZQR_HANDLE strip = ModelOf(file, "strip");
  ZQR_HANDLE vertices = Link(&strip, ZQM_VERTEX);
  ASSERT_EQ(Count(vertices), 6);
  EXPECT_EQ(WeightsOf(&vertices, 0), (std::vector<Weight>{{a, 1.0f}}));
  EXPECT_EQ(WeightsOf(&vertices, 2), (std::vector<Weight>{{a, 0.6f}, {b, 0.4f}}));
  EXPECT_EQ(WeightsOf(&vertices, 4), (std::vector<Weight>{{b, 1.0f}}));
  EXPECT_TRUE(WeightsOf(&vertices, 5).empty()) << "all weights zero";
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(IntAt(&vertices, i, ZQM_ID), i);
  float x = 0, y = 0, z = 0;
  zqGetValueFloatX3(&vertices, 3, ZQM_POSITION, &x, &y, &z);
  EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{1, 1, 0}));

  // A bone outside the object's tree: positions, no weights at all.
  ZQR_HANDLE loose = ModelOf(file, "loose");
  ZQR_HANDLE looseVertices = Link(&loose, ZQM_VERTEX);
  ASSERT_EQ(Count(looseVertices), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(WeightsOf(&looseVertices, i).empty()) << i;
  EXPECT_EQ(StatesAfter(), StatesBefore());
  EXPECT_NE(StatesBefore().find("\"Rig.strip.polymsh.Envelope Operator.Mute\": false"), std::string::npos)
      << StatesBefore();
}

TEST_F(MeshRun, DroppedAndUnwrittenModelsPutTheirDeformersBack) {
  struct Case {
    const char* what;
    const char* mesh;
    unsigned outputNode;
    bool model;
  };
  // Each mesh has an envelope and a shape key on an unmuted shape track.
  const char* kEnveloped = R"("mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2]],
      "clusters": [{"name": "Shape", "type": "pnt", "properties": [
        {"name": "Up", "type": "clskey", "values": [[0, 1, 0], [0, 1, 0], [0, 1, 0]]}]}],
      "envelope": {"deformers": ["bone"], "weights": [[100], [100], [100]]}})";
  const char* kEmpty = R"("mesh": {"points": [[0, 0, 0]], "polygons": [],
      "clusters": [{"name": "Shape", "type": "pnt", "properties": [{"name": "Up", "type": "clskey", "values": [[0, 1, 0]]}]}],
      "envelope": {"deformers": ["bone"], "weights": [[100]]}})";
  const Case cases[] = {
      {"Output Mesh off", kEnveloped, kOutput, false},
      {"an empty mesh", kEmpty, kOutput | 1u, false},
      {"written", kEnveloped, kOutput | 1u, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFile file(ExportDumped(std::string(R"({"mixer": {"tracks": [{"name": "Shapes", "type": "shape"}]},
      "objects": [{"name": "bone", "type": "null"}, {"name": "skin", "type": "polymsh", )") + c.mesh + "}]}",
                                [&](ZQRExportOptions& o) { o.outputNode = c.outputNode; }));
    ASSERT_EQ(file.result, 0);
    EXPECT_EQ(Has(ModelOf(file, "skin")), c.model);
    EXPECT_EQ(StatesAfter(), StatesBefore());
    EXPECT_NE(StatesBefore().find("\"skin.polymsh.Envelope Operator.Mute\": false"), std::string::npos);
    EXPECT_NE(StatesBefore().find("\"Scene_Root.Mixer.Shapes.mute\": false"), std::string::npos) << StatesBefore();
  }
}

TEST_F(MeshRun, MeshesThatCannotBeReadAreNamedInTheScriptLog) {
  SceneFile file(ExportDumped(R"({"objects": [
    {"name": "nofaces", "type": "polymsh", "mesh": {"points": [[0, 0, 0]], "polygons": []}},
    {"name": "patch", "type": "surfmsh"}]})"));
  ASSERT_EQ(file.result, 0);
  std::string log;
  for (const std::string& line : lines_) log += line + "\n";
  for (const char* warning : {"// WARNING : PoryMesh Face Count of Zero : nofaces.polymsh\n",
                              "// WARNING : Nurbs Surface Mesh >> patch\n"}) {
    EXPECT_NE(log.find(warning), std::string::npos) << warning << log;
  }
  for (const char* name : {"nofaces", "patch"}) {
    EXPECT_FALSE(Has(ModelOf(file, name))) << name;
    EXPECT_TRUE(Has(NodeOf(file, name))) << name << " stays a node";
  }
}

}  // namespace
