// Shading groups of mesh entries with their index lists, and the geometry
// arrays copied from the mesh.
#include "layer.h"
#include "shell_test_support.h"

namespace {

using mdt_test::ShellTest;
using List = std::vector<int>;

class GroupsTest : public ShellTest {
 protected:
  const mdt::DtGeometry& Geometry(const char* path) {
    int index = IndexOf(path);
    EXPECT_GE(index, 0) << path;
    static const mdt::DtGeometry none;
    if (index < 0 || !mdt::ShapeTable()->shapes[index].geometry) return none;
    return *mdt::ShapeTable()->shapes[index].geometry;
  }
};

TEST_F(GroupsTest, SetsOnOneShaderShareAGroupAndLateSetsAreSkipped) {
  Load("groups.json");
  DtSceneBuild();
  const mdt::DtGeometry& g = Geometry("|split|splitShape");
  ASSERT_EQ(g.groupCount, 2);
  EXPECT_EQ(g.groups[0].shader, Node("red"));
  EXPECT_EQ(g.groups[1].shader, Node("blue"));
  EXPECT_EQ(g.groups[0].shape, Node("splitShape"));
  EXPECT_EQ(g.groupShapeNode, Node("splitShape"));
  struct Case {
    const char* list;
    const std::vector<List>& lists;
    List red, blue;
  };
  const Case cases[] = {
      {"vertex", g.vertexIndex, {0, 1, 2, -1, 0, 2, 3, 4, -1}, {4, 5, 0, -1}},
      {"uv map1", g.uvIndex[0], {0, 1, 2, -1, 0, 2, 2, 1, -1}, {1, 0, 0, -1}},
      {"uv second (no UV: 0)", g.uvIndex[1], {0, 0, 0, -1, 0, 0, 0, 0, -1}, {0, 0, 0, -1}},
      {"normal", g.normalIndex, {0, 0, 0, -1, 1, 1, 1, 1, -1}, {2, 2, 2, -1}},
      {"face", g.faceIndex, {0, 0, 0, -1, 1, 1, 1, 1, -1}, {2, 2, 2, -1}},
      {"colour", g.colorIndex, {0, 1, 2, -1, 3, 4, 5, 6, -1}, {7, 8, 9, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ASSERT_GE(c.lists.size(), 2u);
    EXPECT_EQ(c.lists[0], c.red);
    EXPECT_EQ(c.lists[1], c.blue);
  }
  // The shader of the set that came after every face was assigned makes no
  // material either: green is the plane's, after lambert1 of the mesh the
  // fixture puts in no group.
  EXPECT_EQ(MtGetMaterialID(Node("lambert1")), 2);
  EXPECT_EQ(MtGetMaterialID(Node("green")), 3);
  EXPECT_EQ(MtGetMaterialID(Node("red")), 0);
  EXPECT_EQ(MtGetMaterialID(Node("blue")), 1);
}

TEST_F(GroupsTest, SurfaceGroupsCoverTheTessellatedMesh) {
  Load("groups.json");
  DtSceneBuild();
  const mdt::DtGeometry& g = Geometry("|plane|polySurfaceShape1");
  ASSERT_EQ(g.groupCount, 1);
  EXPECT_EQ(g.groups[0].shader, Node("green"));
  EXPECT_EQ(g.groups[0].shape, Node("planeShape"));
  EXPECT_EQ(g.faceIndex[0].size(), 8u * 4);
  EXPECT_EQ(g.uvSetCount, 1);
  EXPECT_EQ(g.uvCounts[0], 9);
}

TEST_F(GroupsTest, VertexAndFaceVertexColours) {
  Load("groups.json");
  DtSceneBuild();
  const mdt::DtGeometry& g = Geometry("|painted|paintedShape");
  ASSERT_EQ(g.groupCount, 1);  // in no group of the fixture's: Maya's default one
  EXPECT_EQ(g.groups[0].shader, Node("lambert1"));
  auto byte = [](float f) { return static_cast<unsigned char>(f * 255); };
  // Black is no vertex colour; 1.5 is held at 1 before it becomes a byte.
  std::vector<unsigned char> vertex = {0, 0, 0, 0,  255, byte(0.5f), byte(0.25f), 1,
                                       0, 0, 0, 0,  byte(0.2f), byte(0.4f), byte(0.6f), 1};
  EXPECT_EQ(g.vertexColors, vertex);
  std::vector<float> faceVertex = {0, 0, 0, 1, 1.5f, 0.5f, 0.25f, 1, 0, 0, 0, 0, 0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(g.faceVertexColorCount, 4);
  EXPECT_EQ(g.faceVertexColors, faceVertex);
}

TEST_F(GroupsTest, TransformModeZeroReadsWorldSpace) {
  struct Case {
    int mode;
    float x;
  };
  for (const Case& c : {Case{0, 11}, Case{2, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.mode);
    Load("groups.json");
    DtExtSetTransformMode(c.mode);
    DtSceneBuild();
    int index = DtShapeGetIDByShapeNode(Node("paintedShape"));
    ASSERT_GE(index, 0);
    int count = 0;
    float* vertices = nullptr;
    ASSERT_EQ(DtShapeGetVertices(index, &count, &vertices), 1);
    ASSERT_EQ(count, 4);
    EXPECT_FLOAT_EQ(vertices[3], c.x);
    DtSceneFree();
  }
}

TEST_F(GroupsTest, MoreThanFiftyUVSetsKeepTheFirstFiftyAndSaySo) {
  Load("groups.json");
  testing::internal::CaptureStderr();
  DtSceneBuild();
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("manyShape has 52 UV sets"), std::string::npos) << printed;
  const mdt::DtGeometry& g = Geometry("|many|manyShape");
  EXPECT_EQ(g.uvSetCount, 50);
  EXPECT_EQ(g.uvCounts[49], 1);
  EXPECT_EQ(g.uvs[49], (std::vector<float>{49, 0}));
  ASSERT_EQ(g.groupCount, 1);
  EXPECT_EQ(g.uvIndex[49][0], (List{0, 0, 0, -1}));
}

}  // namespace

namespace {

// The host finds a mesh's sets anew after the scene is replaced, whatever
// the new scene's size.
TEST_F(GroupsTest, GroupsFollowAReplacedScene) {
  for (const char* fixture : {"groups.json", "materials.json", "groups.json"}) {
    SCOPED_TRACE(fixture);
    Load(fixture);
    DtSceneBuild();
    if (std::string(fixture) == "groups.json") {
      EXPECT_EQ(Geometry("|split|splitShape").groupCount, 2);
    } else {
      EXPECT_EQ(Geometry("|obj1|obj1Shape").groups.at(0).shader, Node("shiny"));
    }
    DtSceneFree();
  }
}

}  // namespace
