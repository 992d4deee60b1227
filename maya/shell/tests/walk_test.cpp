// The DAG walk into the shape table: which nodes enter and as what, walk
// modes, interruption, the scene build's frame flag and progress bands.
#include "layer.h"
#include "shell_test_support.h"

#include <cstdio>
#include <string>
#include <vector>
#include <maya/mesh.h>
#include <platform/codepage.h>

namespace {

using mdt_test::ShellTest;

class WalkTest : public ShellTest {};

TEST_F(WalkTest, FixtureGivesTheExpectedEntriesInWalkOrder) {
  Load("walk.json");
  DtSceneBuild();
  std::vector<std::string> expected = {
      "|persp1|persp1Shape",     "|aim1",                     "|hiddenXf|hiddenXfShape",
      "|interGrp",               "|grp|grpShape",             "|grp|inner|innerShape",
      "|meshFirst|meshFirstShape", "|meshFirst|meshFirstChild", "|instA|instShape",
      "|instB|instShape",        "|plane|polySurfaceShape1",  "|lamp|lampShape"};
  EXPECT_EQ(Paths(), expected);
  EXPECT_EQ(DtCameraGetCount(), 1);
  EXPECT_EQ(DtConstraintGetCount(), 1);
  EXPECT_EQ(DtModelGetCount(), 6);
  EXPECT_EQ(DtGroupNodeGetCount(), 3);
  EXPECT_EQ(DtLightGetCount(), 1);
  // Default cameras stay out of the camera table too.
  ASSERT_NE(mdt::CameraTable(), nullptr);
  ASSERT_EQ(mdt::CameraTable()->size(), 1u);
  EXPECT_EQ(mdt::CameraTable()->front().transform, Node("persp1"));
}

TEST_F(WalkTest, GroupWhoseFirstChildIsATransformTakesTheMeshPath) {
  Load("walk.json");
  DtSceneBuild();
  int grp = IndexOf("|grp|grpShape");
  ASSERT_GE(grp, 0);
  EXPECT_EQ(mdt::ShapeTable()->shapes[grp].kind, 1);
  EXPECT_EQ(DtShapeGetIDByTransform(Node("grp")), grp);
  EXPECT_EQ(DtShapeGetIDByShapeNode(Node("grpShape")), -1);
  // Its path names its mesh, but it is its child's parent all the same.
  EXPECT_EQ(mdt::ShapeTable()->shapes[IndexOf("|grp|inner|innerShape")].parent, grp);
  // A mesh that comes first makes the transform a mesh entry.
  int mesh = IndexOf("|meshFirst|meshFirstShape");
  EXPECT_EQ(mdt::ShapeTable()->shapes[mesh].kind, 2);
  EXPECT_EQ(mdt::ShapeTable()->shapes[IndexOf("|meshFirst|meshFirstChild")].parent, mesh);
}

// Such a group deeper down keeps its own parent and its children's.
TEST_F(WalkTest, AGroupNamedByItsMeshPathKeepsItsPlaceInTheHierarchy) {
  LoadText(R"({"nodes": [{"name": "top", "type": "transform"},
      {"name": "grp", "type": "transform", "parents": ["top"]},
      {"name": "inner", "type": "transform", "parents": ["grp"]},
      {"name": "innerShape", "type": "mesh", "parents": ["inner"]},
      {"name": "grpShape", "type": "mesh", "parents": ["grp"]},
      {"name": "leaf", "type": "transform", "parents": ["inner"]},
      {"name": "leafShape", "type": "mesh", "parents": ["leaf"]}]})");
  DtSceneBuild();
  EXPECT_EQ(Paths(), (std::vector<std::string>{"|top", "|top|grp|grpShape", "|top|grp|inner|innerShape",
                                               "|top|grp|inner|leaf|leafShape"}));
  const auto parentOf = [&](const char* path) {
    const int parent = mdt::ShapeTable()->shapes[IndexOf(path)].parent;
    return parent < 0 ? std::string("none") : Paths()[static_cast<size_t>(parent)];
  };
  EXPECT_EQ(parentOf("|top"), "none");
  EXPECT_EQ(parentOf("|top|grp|grpShape"), "|top");
  EXPECT_EQ(parentOf("|top|grp|inner|innerShape"), "|top|grp|grpShape");
  EXPECT_EQ(parentOf("|top|grp|inner|leaf|leafShape"), "|top|grp|inner|innerShape");
}

TEST_F(WalkTest, ATransformGivesOneShapeThroughItsOwnPathAndTheOthersAreListed) {
  // Imports leave several shapes under one transform; Maya keeps an
  // intermediate original under a deformed one.
  Load("shapes.json");
  DtSceneBuild();
  EXPECT_EQ(Paths(), (std::vector<std::string>{"|scene", "|scene|duck|bodyShape", "|skinned|skinnedShape",
                                               "|pair|pairShape", "|rig|rigShape", "|rig|arm"}));
  struct Entry {
    const char* path;
    const char* shape;
    int vertices;
    const char* parent;  // null: a top-level entry
  };
  for (const Entry& e : {Entry{"|scene|duck|bodyShape", "bodyShape", 4, "|scene"},
                         Entry{"|skinned|skinnedShape", "skinnedShape", 5, nullptr},
                         Entry{"|pair|pairShape", "pairShape", 3, nullptr}}) {
    SCOPED_TRACE(e.path);
    int index = IndexOf(e.path);
    ASSERT_GE(index, 0);
    EXPECT_EQ(DtShapeGetIDByShapeNode(Node(e.shape)), index);
    int count = 0;
    float* points = nullptr;
    DtShapeGetVertices(index, &count, &points);
    EXPECT_EQ(count, e.vertices);
    EXPECT_EQ(DtShapeGetGroupCount(index), 1) << "its faces are read through its own path";
    int parent = mdt::ShapeTable()->shapes[index].parent;
    EXPECT_EQ(parent, e.parent ? IndexOf(e.parent) : -1);
  }
  // Only visible shapes count as left out: the hidden and the intermediate
  // ones would not be exported on their own either.
  const std::vector<DtLeftOutShape>& left = DtShapeGetLeftOut();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].shape, "|scene|duck|beakShape");
  EXPECT_EQ(left[0].transform, "duck");
  EXPECT_EQ(left[0].kept, "bodyShape");
  EXPECT_EQ(left[1].shape, "|rig|rigShape");
  EXPECT_EQ(left[1].transform, "rig");
  EXPECT_EQ(left[1].kept, "") << "a child transform comes first: a group";
  DtSceneFree();
  EXPECT_TRUE(DtShapeGetLeftOut().empty());
}

TEST_F(WalkTest, PassedOverNodes) {
  Load("walk.json");
  DtSceneBuild();
  EXPECT_EQ(DtShapeGetIDByTransform(Node("par1")), -1);
  EXPECT_EQ(DtShapeGetIDByTransform(Node("interXf")), -1);
  EXPECT_EQ(DtShapeGetIDByTransform(Node("jnt")), -1);
  EXPECT_EQ(DtShapeGetIDByShapeNode(Node("jntShape")), -1);
  for (const char* camera : {"persp", "top", "front", "side"}) EXPECT_EQ(DtShapeGetIDByTransform(Node(camera)), -1);
  // A mesh right under a joint is passed over, but not without a word; the
  // group's mesh after its child transform is listed too, the hidden ones not.
  std::vector<std::string> left;
  for (const DtLeftOutShape& shape : DtShapeGetLeftOut())
    left.push_back(shape.shape + " " + shape.transform + " " + shape.kept + " " + shape.nodeType);
  EXPECT_EQ(left, (std::vector<std::string>{"|grp|grpShape grp  ", "|jnt|jntShape jnt  joint"}));
}

TEST_F(WalkTest, EmptyNodesNeedKeepEmptyTransforms) {
  Load("walk.json");
  DtExtSetKeepEmptyTransforms(0);
  DtSceneBuild();
  EXPECT_EQ(DtShapeGetIDByTransform(Node("aim1")), -1);
  EXPECT_EQ(DtShapeGetIDByTransform(Node("meshFirstChild")), -1);
  EXPECT_EQ(DtConstraintGetCount(), 0);
}

// A deformed mesh keeps its undeformed input beside it as an intermediate
// shape, before or after it: the entry is the deformed one's.
TEST_F(WalkTest, DeformedMeshBesideItsOrigShapeEntersByItsOwnPath) {
  for (bool origFirst : {false, true}) {
    SCOPED_TRACE(origFirst ? "Orig first" : "Orig second");
    std::string shape = R"({"name": "bodyShape", "type": "mesh", "parents": ["body"]})";
    std::string orig =
        R"({"name": "bodyShapeOrig", "type": "mesh", "parents": ["body"], "attributes": {"intermediateObject": true}})";
    LoadText(R"({"nodes": [{"name": "rig", "type": "transform"}, {"name": "body", "type": "transform", "parents": ["rig"]},
        )" + (origFirst ? orig + ", " + shape : shape + ", " + orig) + "]}");
    DtSceneBuild();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"|rig", "|rig|body|bodyShape"}));
    int body = IndexOf("|rig|body|bodyShape");
    ASSERT_GE(body, 0);
    EXPECT_EQ(DtShapeGetIDByShapeNode(Node("bodyShape")), body);
    EXPECT_EQ(mdt::ShapeTable()->shapes[body].parent, IndexOf("|rig")) << "the entry's path is the shape's";
    DtSceneFree();
  }
}

// The second byte of ポ reads as '|': the parent links must not cut there.
TEST_F(WalkTest, DoubleByteNamesFindTheirParents) {
  LoadText(R"({"nodes": [
      {"name": "ボーン", "type": "joint"},
      {"name": "ポリ", "type": "joint", "parents": ["ボーン"]},
      {"name": "ポポ", "type": "joint", "parents": ["ポリ"]},
      {"name": "ポ", "type": "transform", "parents": ["ポポ"]},
      {"name": "ポShape", "type": "locator", "parents": ["ポ"]}]})");
  DtSceneBuild();
  auto sjis = [](const char* utf8) { return *kxplat::Utf8ToCp932(utf8); };
  const char* chain[] = {"|ボーン", "|ボーン|ポリ", "|ボーン|ポリ|ポポ", "|ボーン|ポリ|ポポ|ポ|ポShape"};
  int parent = -1;
  for (const char* path : chain) {
    int entry = IndexOf(sjis(path));
    ASSERT_GE(entry, 0) << path;
    EXPECT_EQ(mdt::ShapeTable()->shapes[entry].parent, parent) << path;
    parent = entry;
  }
}

TEST_F(WalkTest, SecondInstanceNamesTheFirst) {
  Load("walk.json");
  DtSceneBuild();
  int first = IndexOf("|instA|instShape"), second = IndexOf("|instB|instShape");
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(DtShapeGetOriginalID(second), first);
  EXPECT_EQ(DtShapeGetOriginalID(first), -1);
  // Both entries name the one mesh node: the first answers.
  EXPECT_EQ(DtShapeGetIDByShapeNode(Node("instShape")), first);
  EXPECT_EQ(DtShapeGetIDByTransform(Node("instB")), second);
}

TEST_F(WalkTest, SurfaceIsTessellatedAndTheMeshRemovedAgain) {
  Load("walk.json");
  DtSceneBuild();
  int plane = IndexOf("|plane|polySurfaceShape1");
  ASSERT_GE(plane, 0);
  const mdt::DtShapeEntry& entry = mdt::ShapeTable()->shapes[plane];
  EXPECT_EQ(entry.shapeNode, Node("planeShape"));
  EXPECT_EQ(entry.geometryNode, Node("polySurfaceShape1"));
  EXPECT_STREQ(DtObjectGetTypeName(entry.geometryNode), "mesh");
  // Two triangles a cell of the 2 x 2 grid.
  int count = 0;
  float* normals = nullptr;
  DtShapeGetNormals(plane, &count, &normals);
  EXPECT_EQ(count, 8);
  DtSceneFree();
  EXPECT_TRUE(Node("polySurfaceShape1").isNull());
  EXPECT_FALSE(Node("planeShape").isNull());
}

TEST_F(WalkTest, WalkModes) {
  struct Case {
    int mode;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {0, {"|grpA", "|grpA|boxA|boxAShape", "|grpB", "|grpB|boxB|boxBShape"}},
      {1, {"|grpA"}},
      {2, {"|grpA", "|grpA|boxA|boxAShape"}},
      {5, {"|grpA", "|grpA|boxA|boxAShape", "|grpB", "|grpB|boxB|boxBShape"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Load("select.json");
    DtExtSetWalkMode(c.mode);
    DtSceneBuild();
    EXPECT_EQ(Paths(), c.paths);
    DtSceneFree();
  }
}

TEST_F(WalkTest, InterruptedWalkLeavesEmptyTables) {
  Load("walk.json");
  kxmaya::InterruptAtCheck(3);
  DtSceneBuild();
  EXPECT_EQ(DtShapeGetCount(), 0);
  EXPECT_EQ(DtModelGetCount(), 0);
  ASSERT_NE(MtGetTable(), nullptr);
  EXPECT_EQ(MtGetTable()->materialCount, 0);
  EXPECT_EQ(mdt::ShapeTable(), nullptr);
}

TEST_F(WalkTest, AnimatedFlagFollowsTheFrameRange) {
  Load("select.json");
  DtSceneBuild();
  EXPECT_EQ(DtSceneGetRecord()->animated, 0);
  DtSceneFree();
  DtFrameSetEnd(24);
  DtSceneBuild();
  EXPECT_EQ(DtSceneGetRecord()->animated, 1);
}

TEST_F(WalkTest, SceneRecordSettersAndRelease) {
  DtSceneFree();
  DtSceneFree();
  DtSceneInit("shot");
  ASSERT_TRUE(DtSceneGetRecord()->name.has_value());
  EXPECT_EQ(*DtSceneGetRecord()->name, "shot");
  DtSceneSetName(nullptr);
  EXPECT_FALSE(DtSceneGetRecord()->name.has_value());
  DtFrameSetStart(3);
  DtSceneClear();
  EXPECT_EQ(DtSceneGetRecord()->start, 0);
}

// Each build stage advances the window only below its own band's top.
TEST_F(WalkTest, ProgressStaysInsideItsBands) {
  struct Case {
    int start;
    int end;
  };
  // walk.json: 35 DAG paths (the tessellated mesh comes after the walk),
  // three entries with a parent path, 12 shapes (material step 500).
  const Case cases[] = {{2990, 3000 + 3 + 12 * 500}, {5999, 6000 + 12 * 500}, {11999, 12499}, {12000, 12000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Load("walk.json");
    mthProgressOpen("export", 0, 30000);
    mthProgressSet(c.start);
    DtSceneBuild();
    EXPECT_EQ(mthProgressGet(), c.end);
    mthProgressEnd();
    DtSceneFree();
  }
}

TEST_F(WalkTest, SevenThousandShapesStillAdvanceByOne) {
  std::string nodes;
  for (int i = 0; i < 7000; ++i)
    nodes += (i ? "," : "") + std::string("{\"name\": \"t") + std::to_string(i) + "\", \"type\": \"transform\"}";
  LoadText("{\"nodes\": [" + nodes + "]}");
  mthProgressOpen("export", 0, 30000);
  mthProgressSet(11000);
  DtSceneBuild();
  EXPECT_EQ(DtShapeGetCount(), 7000);
  EXPECT_EQ(mthProgressGet(), 12000);
  mthProgressEnd();
}

TEST_F(WalkTest, ProgressStatusIsAPercentage) {
  mthProgressOpen("export", 0, 30000);
  mthProgressSet(12000);
  EXPECT_EQ(MProgressWindow::progressStatus(), "40.00%");
  mthProgressAdvance(3);
  EXPECT_EQ(MProgressWindow::progressStatus(), "40.01%");
  EXPECT_EQ(MProgressWindow::title(), "export");
  mthProgressEnd();
}

TEST_F(WalkTest, ProgressStatusRoundsAsTheFloatingPointPrinter) {
  // Ranges with values halfway between two hundredths (20000, 8), long
  // fractions (3, 7, 12347) and values clamped to the range's ends.
  for (int maximum : {1, 3, 7, 8, 400, 12347, 20000, 30000}) {
    mthProgressOpen("export", 0, maximum);
    for (int value = -2; value <= maximum + 2; value += maximum > 500 ? 7 : 1) {
      mthProgressSet(value);
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.2f%%", 100.0 * mthProgressGet() / maximum);
      ASSERT_EQ(MProgressWindow::progressStatus(), expected) << value << " of " << maximum;
    }
    mthProgressEnd();
  }
}

TEST(NameIndexTest, KeepsTheFirstIndexOfEachNameThroughGrowth) {
  // Names that share a hash, a table made too small for them, and names
  // each a prefix of the next.
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("|g" + std::to_string(i) + "|a" + std::to_string(i));
  for (int i = 0; i < 40; ++i) names.push_back(std::string(static_cast<size_t>(i), '|'));
  for (size_t made : {size_t{0}, size_t{5}, names.size()}) {
    mdt::NameIndex index(made);
    for (size_t i = 0; i < names.size(); ++i) {
      uint32_t hash = i < 100 ? 7u : mdt::NameIndex::Hash(names[i]);
      ASSERT_TRUE(index.Add(names[i], hash, static_cast<int>(i))) << names[i];
      ASSERT_FALSE(index.Add(names[i], hash, -5)) << names[i];
    }
    for (size_t i = 0; i < names.size(); ++i) {
      uint32_t hash = i < 100 ? 7u : mdt::NameIndex::Hash(names[i]);
      ASSERT_EQ(index.Find(names[i], hash), static_cast<int>(i)) << names[i];
    }
    EXPECT_EQ(index.Find("|g1|a2", mdt::NameIndex::Hash("|g1|a2")), -1);
    EXPECT_EQ(index.Find("|g500|a500", 7u), -1);  // a name under another hash
  }
}

}  // namespace
