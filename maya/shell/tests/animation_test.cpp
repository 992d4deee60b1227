// Texture animation queries: which colour, gain and layer channels curves
// drive and the curves themselves; image-sequence frame names; pictures
// of a scene object found by file name.
#include "shell_test_support.h"

#include <mth_shading.h>

#include <string>

namespace {

using mdt_test::ShellTest;

class AnimationTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Load("animation.json");
  }
};

TEST_F(AnimationTest, ColourGainFlagsAndCurves) {
  // Green keyed, red driven by another node, blue unconnected.
  unsigned char flags[3] = {7, 7, 7};
  EXPECT_TRUE(mthIsColorGainAnimated(Node("gained"), flags));
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[2], 7);
  EXPECT_FALSE(mthIsAlphaGainAnimated(Node("gained")));
  EXPECT_TRUE(mthIsAlphaGainAnimated(Node("keyed")));
  unsigned char none[3] = {7, 7, 7};
  EXPECT_FALSE(mthIsColorGainAnimated(Node("pick"), none));
  EXPECT_EQ(none[0], 7);

  struct Case {
    const char* file;
    int channel;
    bool found;
    const char* curve;
  };
  const Case cases[] = {
      {"keyed", 0, true, "redKeys"},    {"keyed", 7, true, "redKeys"},   {"keyed", -1, true, "redKeys"},
      {"keyed", 3, true, "alphaKeys"},  {"keyed", 1, false, "(kept)"},   {"gained", 1, true, "gainG"},
      {"gained", 7, false, "(kept)"},
  };
  for (const Case& c : cases) {
    MObject curve = Node("ramp");
    EXPECT_EQ(mthGetColorGainCurve(Node(c.file), c.channel, curve), c.found) << c.file << " " << c.channel;
    EXPECT_EQ(c.found ? mthGetNodeName(curve).str() : (curve == Node("ramp") ? "(kept)" : "changed"), c.curve)
        << c.file << " " << c.channel;
  }
  EXPECT_EQ(mthGetFrameExtensionCurve(Node("keyed")), Node("frames"));
  EXPECT_TRUE(mthGetFrameExtensionCurve(Node("gained")).isNull());
}

TEST_F(AnimationTest, ConditionAndLayerChannels) {
  unsigned char flags[3] = {7, 7, 7};
  // The true side: red is driven by a distance curve, which is no colour curve.
  EXPECT_TRUE(mthIsConditionColorAnimated(Node("pick"), flags, false));
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 7);
  EXPECT_EQ(flags[2], 1);
  unsigned char falseFlags[3] = {7, 7, 7};
  EXPECT_TRUE(mthIsConditionColorAnimated(Node("pick"), falseFlags, true));
  EXPECT_EQ(falseFlags[0], 1);
  EXPECT_EQ(falseFlags[2], 7);
  MObject curve;
  EXPECT_TRUE(mthGetConditionColorCurve(Node("pick"), 2, curve, false));
  EXPECT_EQ(curve, Node("trueBlue"));
  EXPECT_TRUE(mthGetConditionColorCurve(Node("pick"), 9, curve, true));
  EXPECT_EQ(curve, Node("falseRed"));
  EXPECT_FALSE(mthGetConditionColorCurve(Node("pick"), 0, curve, false));

  unsigned char layerFlags[3] = {7, 7, 7};
  EXPECT_TRUE(mthHasLayeredInputConnection(Node("layers"), layerFlags));
  EXPECT_EQ(layerFlags[0], 0);
  EXPECT_EQ(layerFlags[1], 1);
  EXPECT_EQ(layerFlags[2], 7);
  // The last input's curve wins.
  EXPECT_TRUE(mthGetLayeredInputColorCurve(Node("layers"), 1, curve));
  EXPECT_EQ(curve, Node("secondGreen"));
  EXPECT_FALSE(mthGetLayeredInputColorCurve(Node("layers"), 0, curve));
  EXPECT_TRUE(curve.isNull());
}

TEST(SequenceFileName, FrameFields) {
  struct Case {
    int frame;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {12, "wood.001.tga", "wood.012.tga"}, {12, "wood.1.tga", "wood.12.tga"},
      {10, "a.0009.png", "a.0010.png"},     {7, "wood.12.tga", "wood.7.tga"},
      {5, "tex.tga", "5.tga"},              {3, "plain", "plain"},
      {12345, "b.01.png", "b.12345.png"},   {4, "dir.v2/img.001.tif", "dir.v2/img.004.tif"},
  };
  for (const Case& c : cases) EXPECT_EQ(mthMakeSequenceFileName(c.frame, c.name, '.').str(), c.expected) << c.name;
}

}  // namespace
