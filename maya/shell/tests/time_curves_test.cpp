// Time, keys and curves: frame rates by time unit, key list kinds and
// interpolation types, key values and ranges, drivers, and sorted lists.
#include "shell_test_support.h"

#include <mth_shell.h>

#include <string>

namespace {

using mdt_test::ShellTest;

// Loads curves.json for each test; the frame rate test then replaces it with small scenes of its
// own.
class Curves : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Load("curves.json");
  }
  static MFnAnimCurve Curve(const char* name) { return MFnAnimCurve(Node(name)); }
};

TEST_F(Curves, FramesPerSecondFollowTheEndTimeUnit) {
  // Units longer than a second give rates below one: a frame a minute is 1/60 and a frame an hour
  // 1/3600.
  const std::pair<const char*, float> cases[] = {
      {"film", 24}, {"ntsc", 30}, {"show", 48}, {"pal", 25},  {"game", 15},       {"palf", 50},
      {"ntscf", 60}, {"sec", 1},  {"millisec", 1000}, {"min", 1.0f / 60}, {"hour", 1.0f / 3600},
  };
  for (const auto& [unit, fps] : cases) {
    // Loads a new scene for each unit, since the rate has to follow the unit of the scene's end
    // time. Start and end stay plain frame numbers in that unit, 2 and 9 throughout.
    LoadText(std::string("{\"frames\": {\"start\": 2, \"end\": 9}, \"session\": {\"units\": {\"time\": \"") + unit +
             "\"}}}");
    float start = 0, end = 0, got = 0;
    mthGetAnimRange(&start, &end, &got);
    EXPECT_FLOAT_EQ(got, fps) << unit;
    EXPECT_FLOAT_EQ(start, 2) << unit;
    EXPECT_FLOAT_EQ(end, 9) << unit;
  }
}

TEST_F(Curves, FrameUtilPutsTheTimeBack) {
  {
    // The object puts the time back when it is destroyed at the end of this block, so the block's
    // braces matter. 12 is the fixture's own current time.
    MFrameUtil keep;
    mthSetCurrentTime(MTime(30.0, MTime::kFilm));
    EXPECT_DOUBLE_EQ(MAnimControl::currentTime().value(), 30.0);
  }
  EXPECT_DOUBLE_EQ(MAnimControl::currentTime().value(), 12.0);
}

TEST_F(Curves, KeyListKindAndInterpolation) {
  EXPECT_EQ(mthGetCurveKeyType(Curve("linearX")), kMthFloatKeyList);
  EXPECT_EQ(mthGetCurveKeyType(Curve("mixedY")), kMthTypicalFloatKeyList);
  // A curve without keys is classed like a linear one.
  EXPECT_EQ(mthGetCurveKeyType(Curve("noKeys")), kMthFloatKeyList);
  struct Case {
    const char* curve;
    unsigned key;
    bool in;
    int expected;
  };
  // The two sides of a key are judged separately: key 0 of mixedY arrives linear and leaves
  // constant.
  const Case cases[] = {
      {"mixedY", 0, true, kMthMayaLinear},  {"mixedY", 0, false, kMthMayaConstant},
      {"mixedY", 1, true, kMthSiSpline},    {"mixedY", 1, false, kMthSiSpline},
      {"mixedY", 2, true, kMthSiSpline},    {"mixedY", 2, false, kMthMayaBezier},
      {"mixedY", 3, true, kMthSiSpline},    {"mixedY", 3, false, kMthMayaBezier},
      {"weightedZ", 0, true, kMthMayaBezier}, {"weightedZ", 0, false, kMthMayaBezier},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mthGetKeyInterpolation(Curve(c.curve), c.key, c.in), c.expected)
        << c.curve << " " << c.key << (c.in ? " in" : " out");
}

TEST_F(Curves, KeyValuesOfTimeAndDrivenCurves) {
  // On a time curve the key yields its time, here frame 9.
  EXPECT_DOUBLE_EQ(mthGetKeyValue(1, Curve("linearX")), 9.0);
  EXPECT_DOUBLE_EQ(mthGetKeyValue(1, Curve("drive")), 1.5) << "a driven key yields its input";
  // A function set without a curve answers 0.
  EXPECT_DOUBLE_EQ(mthGetKeyValue(0, MFnAnimCurve()), 0.0);
}

TEST_F(Curves, ValueRangeKeepsTheSign) {
  // Both start at 99, which is neither expected bound, so they must have been written. The result
  // is the key count, 0 for a curve without keys and for a null object.
  int32_t low = 99, high = 99;
  EXPECT_EQ(mthGetCurveValueRange(Node("frames"), &low, &high), 6u);
  EXPECT_EQ(low, -3);
  EXPECT_EQ(high, 2);
  EXPECT_EQ(mthGetCurveValueRange(Node("noKeys"), &low, &high), 0u);
  EXPECT_EQ(mthGetCurveValueRange(MObject::kNullObj, &low, &high), 0u);
}

TEST_F(Curves, KeyRangeAroundFrames) {
  struct Case {
    float start, end;
    int first, last;
  };
  // Keys at 1, 5, 9, 13; margins 1 and 1.
  const Case cases[] = {{5, 9, 0, 2}, {6, 10, 1, 3}, {1, 13, 0, 3}, {20, 30, 0, 3}, {0, 2, 0, 1}};
  for (const Case& c : cases) {
    int first = -9, last = -9;
    mthGetCurveKeyRange(Curve("mixedY"), c.start, c.end, 1, 1, &first, &last);
    EXPECT_EQ(first, c.first) << c.start << ".." << c.end;
    EXPECT_EQ(last, c.last) << c.start << ".." << c.end;
  }
  int first = -9, last = -9;
  mthGetCurveKeyRange(Curve("noKeys"), 1, 5, 1, 1, &first, &last);
  // A last index below the first marks the empty range, so a loop from first to last runs zero
  // times.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
}

TEST_F(Curves, InfinityTypes) {
  // The cast value 2 matches none of the named types and maps to 0, the same as constant.
  const std::pair<MFnAnimCurve::InfinityType, int> cases[] = {
      {MFnAnimCurve::kConstant, 0}, {MFnAnimCurve::kLinear, 5},    {MFnAnimCurve::kCycle, 1},
      {MFnAnimCurve::kCycleRelative, 2}, {MFnAnimCurve::kOscillate, 4}, {MFnAnimCurve::InfinityType(2), 0}};
  for (const auto& [type, expected] : cases) EXPECT_EQ(mthMapInfinityType(type), expected) << type;
  EXPECT_EQ(mthMapInfinityType(Curve("mixedY").preInfinityType()), 2);
}

TEST_F(Curves, DriversAreCurvesAndConstraints) {
  MObject driver;
  EXPECT_TRUE(mthGetAttrDriver(Node("ball"), "translateX", driver));
  EXPECT_EQ(std::string(mthGetNodeName(driver).asChar()), "linearX");
  EXPECT_TRUE(mthIsAttrDriven(Node("box"), "rotateX")) << "a constraint drives";
  EXPECT_FALSE(mthIsAttrDriven(Node("cam"), "rotateY")) << "a look-at node does not";
  // The driver still holds linearX from the call above, so the null check proves that a failed
  // lookup clears it.
  EXPECT_FALSE(mthGetAttrDriver(Node("ball"), "translateZ", driver));
  EXPECT_TRUE(driver.isNull());
  EXPECT_FALSE(mthIsAttrDriven(MObject::kNullObj, "translateX"));
  MFnDependencyNode box(Node("box"));
  // Narrower than mthIsAttrDriven: rotateX counts as driven by its constraint above, but not as
  // animated.
  EXPECT_TRUE(mthIsPlugAnimated(box.findPlug("translateZ")));
  EXPECT_FALSE(mthIsPlugAnimated(box.findPlug("rotateX")));
}

TEST_F(Curves, RotationInterpolationOfAShape) {
  // The queries take shape table indices, so the build must come before the lookups.
  DtSceneBuild();
  int ball = IndexOf("|ball");
  int box = IndexOf("|box");
  ASSERT_GE(ball, 0);
  ASSERT_GE(box, 0);
  EXPECT_EQ(mthGetRotationInterpolation(ball), 3);
  EXPECT_EQ(mthGetRotationInterpolation(box), 1);
  // An index outside the table answers 1, the same as the box, so the result alone does not reveal
  // a bad index.
  EXPECT_EQ(mthGetRotationInterpolation(9999), 1);
}

TEST_F(Curves, SortedAndDistinctLists) {
  MFloatArray floats;
  floats.append(1.0f);
  floats.append(3.0f);
  // Returns 1 when the value went in and 0 when it was already there. From {1, 3}: 2 goes between,
  // 3 is refused and 4 goes to the end.
  EXPECT_EQ(mthInsertSortedFloat(2.0f, floats), 1);
  EXPECT_EQ(mthInsertSortedFloat(3.0f, floats), 0);
  EXPECT_EQ(mthInsertSortedFloat(4.0f, floats), 1);
  EXPECT_EQ(floats, MFloatArray({1.0f, 2.0f, 3.0f, 4.0f}));
  MDoubleArray doubles;
  // Covers the remaining places: into an empty list, then in front of the first value.
  EXPECT_EQ(mthInsertSortedDouble(0.5, doubles), 1);
  EXPECT_EQ(mthInsertSortedDouble(-0.5, doubles), 1);
  EXPECT_EQ(doubles, MDoubleArray({-0.5, 0.5}));
  MStringArray names;
  EXPECT_EQ(mthAppendUniqueString("a", names), 1);
  // Names differing in case are distinct, so "A" is added beside "a" and the repeated "a" leaves
  // the length at 2.
  EXPECT_EQ(mthAppendUniqueString("A", names), 1);
  EXPECT_EQ(mthAppendUniqueString("a", names), 0);
  EXPECT_EQ(names.length(), 2u);
}

}  // namespace
