// What the scene layer adds for the scene-file export: the transform's
// pivots, a mesh entry's UV set count, the saved current time and the image
// reader's release.
#include "image_support.h"
#include "layer.h"

#include <mth_image_file.h>
#include <mth_shell.h>

#include <maya/anim.h>

#include <array>

namespace {

using mdt_test::ShellTest;
using Floats = std::array<float, 3>;

class SceneFileQueriesTest : public ShellTest {
 protected:
  // Called by the tests that need these nodes rather than from SetUp, because the time test loads
  // a scene of its own.
  void Build() {
    // "piv" has two parents, so its one mesh is reached by two paths and gets two entries in the
    // shape table. Its second UV set holds a single UV shared by all three corners, which still
    // counts as a set.
    LoadText(R"({"nodes": [
      {"name": "up", "type": "transform", "attributes": {"translate": [0, 10, 0]}},
      {"name": "side", "type": "transform", "attributes": {"translate": [5, 0, 0]}},
      {"name": "piv", "type": "transform", "parents": ["up", "side"], "attributes": {
        "rotatePivot": [1, 2, 3], "scalePivot": [4, 5, 6], "rotatePivotTranslate": [0.5, 0, 0],
        "scalePivotTranslate": [0, 0.25, 0]}},
      {"name": "pivShape", "type": "mesh", "parents": ["piv"], "mesh": {
        "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0]], "faces": [[0, 1, 2]],
        "uvSets": [{"name": "map1", "uvs": [[0, 0], [1, 0], [1, 1]], "ids": [[0, 1, 2]]},
                   {"name": "second", "uvs": [[0, 0]], "ids": [[0, 0, 0]]}]}}]})");
    // IndexOf searches the shape table, so the table must be built before the three lookups.
    DtSceneBuild();
    first = IndexOf("|up|piv|pivShape");
    second = IndexOf("|side|piv|pivShape");
    group = IndexOf("|up");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(group, 0);
  }
  int first = -1, second = -1, group = -1;
};

TEST_F(SceneFileQueriesTest, PivotsInTheTransformsSpaceAndThroughItsFirstPath) {
  Build();
  struct Case {
    const char* what;
    // The four pivot queries share this signature (entry index, output, space), which lets one
    // loop run them all.
    int (*query)(int, float*, int);
    int space;
    Floats expected;
  };
  // World-space numbers: the rotate pivot (1, 2, 3) plus the pivot translations (0.5, 0, 0) and
  // (0, 0.25, 0) plus "up" (0, 10, 0) gives (1.5, 12.25, 3). Through "side" it would be (6.5,
  // 2.25, 3), so the row tells the two paths apart.
  const Case cases[] = {
      {"rotate pivot", DtShapeGetRotatePivot, MSpace::kTransform, {1, 2, 3}},
      {"scale pivot", DtShapeGetScalePivot, MSpace::kTransform, {4, 5, 6}},
      {"rotate pivot translation", DtShapeGetRotatePivotTranslation, MSpace::kTransform, {0.5f, 0, 0}},
      {"scale pivot translation", DtShapeGetScalePivotTranslation, MSpace::kTransform, {0, 0.25f, 0}},
      // Through the pivot translations and "up", the first parent: the
      // second instance's entry asks the transform, whose path is the first.
      {"rotate pivot in world space", DtShapeGetRotatePivot, MSpace::kWorld, {1.5f, 12.25f, 3}},
      {"scale pivot in world space", DtShapeGetScalePivot, MSpace::kWorld, {4.5f, 15.25f, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int entry : {first, second}) {
      // The nines occur in no expected result, so they show whether a query wrote its output or
      // left it.
      Floats out{9, 9, 9};
      EXPECT_EQ(c.query(entry, out.data(), c.space), 1);
      EXPECT_EQ(out, c.expected);
    }
    // The two nearest indices outside the table, one below the start and one just past the end.
    for (int bad : {-1, DtShapeGetCount()}) {
      Floats out{9, 9, 9};
      EXPECT_EQ(c.query(bad, out.data(), c.space), 0);
      EXPECT_EQ(out, (Floats{9, 9, 9})) << "left as it was";
    }
  }
  // A group without pivots of its own answers the host's zero pivots.
  Floats out{9, 9, 9};
  EXPECT_EQ(DtShapeGetRotatePivot(group, out.data(), MSpace::kTransform), 1);
  EXPECT_EQ(out, (Floats{0, 0, 0}));
}

TEST_F(SceneFileQueriesTest, UvSetCountOfAMeshEntryAndNoneElsewhere) {
  Build();
  int count = -1;
  EXPECT_EQ(DtShapeGetUVSetCount(first, &count), 1);
  EXPECT_EQ(count, 2);
  count = -1;
  // A valid entry without geometry succeeds and writes 0, while a bad index returns 0 and leaves
  // the count alone. Callers need the return value to tell the two apart.
  EXPECT_EQ(DtShapeGetUVSetCount(group, &count), 1);
  EXPECT_EQ(count, 0) << "a group holds no geometry";
  count = -1;
  EXPECT_EQ(DtShapeGetUVSetCount(-1, &count), 0);
  EXPECT_EQ(DtShapeGetUVSetCount(DtShapeGetCount(), &count), 0);
  EXPECT_EQ(count, -1);
  // Index 0 was valid until the table was freed, so the refusal comes from the missing table and
  // not from the index.
  DtSceneFree();
  EXPECT_EQ(DtShapeGetUVSetCount(0, &count), 0) << "no table";
}

TEST_F(SceneFileQueriesTest, TheSavedTimeComesBackWhateverMovedIt) {
  LoadText(R"({"frames": {"start": 1, "end": 20, "current": 7, "rate": 30}, "nodes": []})");
  mthSaveCurrentTime();
  // Times are built in the UI unit, so value() can be compared with the scene's plain frame
  // numbers: saved at 7, moved to 15, back at 7.
  MAnimControl::setCurrentTime(MTime(15.0, MTime::uiUnit()));
  mthRestoreCurrentTime();
  EXPECT_EQ(MAnimControl::currentTime().value(), 7.0);
  // Saving again replaces the first time.
  MAnimControl::setCurrentTime(MTime(3.0, MTime::uiUnit()));
  mthSaveCurrentTime();
  MAnimControl::setCurrentTime(MTime(12.0, MTime::uiUnit()));
  mthRestoreCurrentTime();
  EXPECT_EQ(MAnimControl::currentTime().value(), 3.0);
}

class ImageReleaseTest : public mdt_test::ImageTest {};

TEST_F(ImageReleaseTest, ReleaseClosesAndFreesBothBuffers) {
  // Red carries the x position, so the second pixel starts with 1 and can be recognised after
  // loading.
  mdt_test::WritePng(File("colour.png"), 2, 1, [](int x, int) { return mdt_test::Solid(x, 1, 2); });
  MthImageFile image;
  image.Release();
  EXPECT_EQ(image.GetColourPixels(), nullptr) << "nothing open: nothing happens";
  ASSERT_TRUE(image.Open(File("colour.png").c_str()));
  ASSERT_TRUE(image.Load());
  ASSERT_NE(image.GetColourPixels(), nullptr);
  image.Release();
  EXPECT_EQ(image.GetColourPixels(), nullptr);
  // A refused Load and Close show that Release closed the file as well as dropping the pixels.
  EXPECT_FALSE(image.Load()) << "closed";
  EXPECT_FALSE(image.Close()) << "closed already";
  // The reader opens again after a release.
  ASSERT_TRUE(image.Open(File("colour.png").c_str()));
  ASSERT_TRUE(image.Load());
  // At four bytes a pixel, index 4 is the first byte of the second pixel, whose red is x = 1.
  EXPECT_EQ(image.GetColourPixels()[4], 1);
  image.Release();
}

}  // namespace
