// Shape queries: counts and lookups around builds, invalid indices, child
// lists, transform values and the cut names.
#include "layer.h"
#include "shell_test_support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using mdt_test::ShellTest;

// Builds a small scene and queries its shape table by index. The queries return 1 on success and 0
// on failure and hand their values back through out parameters, so the tests fill those with
// marker values first to see whether a failed call clears or keeps them. Build must run before
// root and box are used, since both stay -1 until then. It is a helper and not part of SetUp
// because one test needs the state before any build.
class QueriesTest : public ShellTest {
 protected:
  void Build() {
    Load("queries.json");
    DtSceneBuild();
    root = IndexOf("|root");
    box = IndexOf("|root|box|boxShape");
    ASSERT_GE(root, 0);
    ASSERT_GE(box, 0);
  }
  int root = -1, box = -1;
};

TEST_F(QueriesTest, CountIsZeroBeforeABuildAndAfterFree) {
  EXPECT_EQ(DtShapeGetCount(), 0);
  EXPECT_EQ(DtModelGetCount(), 0);
  Build();
  EXPECT_EQ(DtShapeGetCount(), 3);
  EXPECT_EQ(DtModelGetCount(), 2);
  DtSceneFree();
  EXPECT_EQ(DtShapeGetCount(), 0);
  EXPECT_EQ(DtGroupNodeGetCount(), 0);
  MObject object;
  // Even index 0 is invalid once the table is gone.
  EXPECT_EQ(DtShapeGetTransform(0, object), 0);
}

TEST_F(QueriesTest, InvalidIndices) {
  Build();
  int count = DtShapeGetCount();
  // The two nearest misses: one below the first index and one past the last.
  for (int bad : {-1, count}) {
    SCOPED_TRACE(bad);
    MObject object = Node("root");
    EXPECT_EQ(DtShapeGetTransform(bad, object), 0);
    EXPECT_TRUE(object.isNull());
    object = Node("root");
    EXPECT_EQ(DtShapeGetShapeNode(bad, object), 0);
    EXPECT_TRUE(object.isNull());
    EXPECT_EQ(DtShapeGetOriginalID(bad), -1);
    EXPECT_EQ(DtShapeGetGroupCount(bad), 0);
    EXPECT_EQ(DtShapeAddTexturedGroup(bad), 0);
    // A marker that is never dereferenced; it shows that the failed call sets the pointer to null.
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(DtShapeGetName(bad, &name), 0);
    EXPECT_EQ(name, nullptr);
    char type[16] = "x";
    EXPECT_EQ(DtShapeGetTypeName(bad, type, sizeof type), 0);
    EXPECT_STREQ(type, "");
    float v[3] = {7, 7, 7};
    EXPECT_EQ(DtShapeGetTranslation(bad, v, 1), 0);
    // Unlike the object, name and array outputs, a translation is left untouched on failure.
    EXPECT_EQ(v[0], 7);
    int n = 5;
    float* array = v;
    EXPECT_EQ(DtShapeGetVertices(bad, &n, &array), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(array, nullptr);
  }
  testing::internal::CaptureStderr();
  MDagPath path;
  EXPECT_EQ(DtShapeGetDagPath(count, path), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error in getting DagPath\n");
}

TEST_F(QueriesTest, GroupIndexPastTheGroupsLeavesTheObject) {
  Build();
  ASSERT_EQ(DtShapeGetGroupCount(box), 1);
  MObject shader;
  EXPECT_EQ(DtGroupGetShader(box, 0, shader), 1);
  EXPECT_EQ(shader, Node("paint"));
  // A bad group index keeps the caller's object, whereas a bad shape index nulls it, so callers
  // must test the return value.
  MObject kept = Node("root");
  EXPECT_EQ(DtGroupGetShader(box, 1, kept), 0);
  EXPECT_EQ(kept, Node("root"));
  EXPECT_EQ(DtGroupGetShapeNode(box, -1, kept), 0);
  EXPECT_EQ(kept, Node("root"));
  EXPECT_EQ(DtGroupGetShapeNode(box, 0, kept), 1);
  EXPECT_EQ(kept, Node("boxShape"));
}

TEST_F(QueriesTest, ChildLists) {
  Build();
  int count = -1;
  int* children = nullptr;
  ASSERT_EQ(DtShapeGetChildIDs(root, &count, &children), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(children[0], box);
  // The child list is allocated for the caller, who releases it with free.
  std::free(children);

  children = reinterpret_cast<int*>(1);
  // Having no children is a success with count 0 and a null list, not an error.
  EXPECT_EQ(DtShapeGetChildIDs(box, &count, &children), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(children, nullptr);

  // With child lists switched off, root reports no children although it had one above; a bad index
  // still fails.
  DtExtSetShapeChildren(0);
  EXPECT_EQ(DtShapeGetChildIDs(root, &count, &children), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(children, nullptr);
  EXPECT_EQ(DtShapeGetChildIDs(-1, &count, &children), 0);
}

TEST_F(QueriesTest, TransformValues) {
  Build();
  float t[3];
  ASSERT_EQ(DtShapeGetTranslation(root, t, 1), 1);
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(t[1], 2);
  EXPECT_EQ(t[2], 3);
  float s[3];
  ASSERT_EQ(DtShapeGetScale(root, s), 1);
  EXPECT_EQ(s[0], 2);
  int order = -1;
  ASSERT_EQ(DtShapeGetRotationOrder(root, &order), 1);
  EXPECT_EQ(order, 3) << "rotateOrder 2 (zxy) is kZXY";
  float first[3], second[3];
  ASSERT_EQ(DtShapeGetRotation(root, first, 0, 1), 1);
  // The order argument, 0 or 5, makes no difference to the angles.
  ASSERT_EQ(DtShapeGetRotation(root, second, 5, 1), 1);
  EXPECT_NEAR(first[1], M_PI / 2, 1e-6);
  EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
  float q[4];
  ASSERT_EQ(DtShapeGetQuaternion(root, q, 1), 1);
  // A turn of 90 degrees about y gives sin 45 and cos 45, both the root of 0.5; the real part
  // comes last.
  EXPECT_NEAR(q[1], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(q[3], std::sqrt(0.5), 1e-6);
}

TEST_F(QueriesTest, GeometryAndFlags) {
  Build();
  int count = 0;
  float* values = nullptr;
  ASSERT_EQ(DtShapeGetVertices(box, &count, &values), 1);
  ASSERT_EQ(count, 4);
  // The count is in vertices, with three floats each, so values[9] and values[10] are x and y of
  // the fourth vertex.
  EXPECT_EQ(values[9], 1);
  EXPECT_EQ(values[10], 1);
  ASSERT_EQ(DtShapeGetNormals(box, &count, &values), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(values[2], 1);
  // A group entry has no arrays.
  EXPECT_EQ(DtShapeGetVertices(root, &count, &values), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(DtShapeIsDoubleSided(box), 0);
  EXPECT_EQ(DtShapeIsOpposite(box), 1);
  char type[32];
  ASSERT_EQ(DtShapeGetTypeName(box, type, sizeof type), 1);
  EXPECT_STREQ(type, "mesh");
  EXPECT_EQ(DtShapeAddTexturedGroup(box), 1);
  EXPECT_EQ(mdt::ShapeTable()->shapes[box].texturedGroupCount, 1);
}

TEST_F(QueriesTest, NamesAreCutAndReplacedByTheNextCall) {
  Build();
  EXPECT_STREQ(DtObjectGetName(MObject()), "(Null)");
  EXPECT_STREQ(DtObjectGetTypeName(MObject()), "(Null)");
  const std::string longName(300, 'n');
  EXPECT_EQ(DtObjectGetName(Node(longName.c_str())), longName.substr(0, 255));
  int index = DtShapeGetIDByTransform(Node(longName.c_str()));
  ASSERT_GE(index, 0);
  char* name = nullptr;
  ASSERT_EQ(DtShapeGetName(index, &name), 1);
  EXPECT_EQ(std::string(name), longName.substr(0, 255));
  char* again = nullptr;
  ASSERT_EQ(DtShapeGetName(root, &again), 1);
  // Both calls return the same buffer, so the first name now reads "root"; copy a name to keep it
  // past the next call.
  EXPECT_EQ(name, again);
  EXPECT_STREQ(name, "root");
  // Room for two characters and the terminator, which cuts "mesh" to "me".
  char shortBuffer[3];
  ASSERT_EQ(DtShapeGetTypeName(box, shortBuffer, sizeof shortBuffer), 1);
  EXPECT_STREQ(shortBuffer, "me");
}

TEST_F(QueriesTest, ErrorLinesAreCutWithoutSplittingACharacter) {
  struct Case {
    std::string text;
    std::string printed;
  };
  // "\x82\xa0" is one double-byte character.
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\x82\xa0";
  // The limit is 255 bytes. "a" and 127 double-byte characters fill it exactly, 1 + 254; without
  // the "a" the 255th byte would be half a character, so the cut falls at 254.
  const Case cases[] = {
      {"short\n", "short\n"},
      {std::string(300, 'x'), std::string(255, 'x')},
      {"a" + wide, "a" + wide.substr(0, 254)},
      {wide, wide.substr(0, 254)},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    DtErrorPrintf("%s", c.text.c_str());
    // Each call writes its line to stderr twice, hence the doubled text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed + c.printed);
  }
}

}  // namespace
