// Node motions at the hand-off: per-channel and merged keys, quaternion
// nodes, channel gates, hide keys and sampled motions.
#include "channel_values.h"
#include "export_support.h"

#include <maya/anim.h>

#include <cmath>

namespace {

using export_test::ExportTest;
using export_test::KeyList;

using export_test::Frames;

class MotionTest : public ExportTest {
 protected:
  const export_test::NodeInfo& Run(const std::string& options, const char* node) {
    lines_ = Write(options);
    const auto& s = export_test::Captured();
    EXPECT_TRUE(s.called) << ::testing::PrintToString(lines_);
    static export_test::NodeInfo none;
    auto found = s.nodes.find(node);
    return found == s.nodes.end() ? none : found->second;
  }
  std::vector<std::string> lines_;
};

TEST_F(MotionTest, PerChannelAndMergedTranslation) {
  const char* base = "outputModelMotion=1;modelKeyType=1;";
  struct Case {
    const char* options;
    std::vector<float> x, y, z;
  };
  // Merged, the unkeyed Z is evaluated on the shared times.
  const Case cases[] = {
      {"nodeMotTrnKeyType=0", {1, 10}, {1, 5, 10}, {}},
      {"nodeMotTrnKeyType=1", {1, 5, 10}, {1, 5, 10}, {1, 5, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Load("motion.json");
    const auto& mover = Run(std::string(base) + c.options, "mover");
    ASSERT_TRUE(mover.hasMotion);
    EXPECT_EQ(Frames(mover.keys.at("T0")), c.x);
    EXPECT_EQ(Frames(mover.keys.at("T1")), c.y);
    if (c.x.size() == 3) {
      EXPECT_FLOAT_EQ(mover.keys.at("T0")[1].value, 4);  // evaluated on the line
    }
    EXPECT_EQ(mover.keys.count("T2") ? Frames(mover.keys.at("T2")) : std::vector<float>{}, c.z);
    TearDown();
    SetUp();
  }
}

TEST_F(MotionTest, TypicalMergeKeepsTypesOnlyOnTheUnion) {
  Load("motion.json");
  const auto& mover = Run("outputModelMotion=1;modelKeyType=2;nodeMotTrnKeyType=1", "mover");
  ASSERT_TRUE(mover.hasMotion);
  const KeyList& y = mover.keys.at("T1");
  ASSERT_EQ(y.size(), 3u);
  EXPECT_EQ(y[0].type, kMthSiSpline);
  EXPECT_EQ(y[2].type, 0x804);
  const KeyList& x = mover.keys.at("T0");  // fewer keys than the union: plain keys
  ASSERT_EQ(x.size(), 3u);
  EXPECT_EQ(x[0].type, 0);
}

TEST_F(MotionTest, QuaternionNodeGatesAndHideKeys) {
  Load("motion.json");
  std::string options =
      "outputModelMotion=1;modelKeyType=1;outputNodeHideMotion=1;rootMotionTypeRotate=0;childMotionTypeRotate=1";
  const auto& spinner = Run(options, "spinner");
  const auto& s = export_test::Captured();
  EXPECT_EQ(spinner.keys.count("Q"), 0u);  // a root with its rotation gate closed
  const auto& kid = s.nodes.at("kid");
  ASSERT_TRUE(kid.keys.count("R0"));
  EXPECT_EQ(Frames(kid.keys.at("R0")), (std::vector<float>{1, 10}));
  EXPECT_EQ(s.nodes.at("mover").keys.count("R0"), 0u);
  const KeyList& hide = s.nodes.at("blinker").keys.at("D");
  ASSERT_EQ(hide.size(), 3u);
  EXPECT_EQ(hide[0].type, 0x803);
  EXPECT_EQ(hide[1].type, 0x803);
  EXPECT_EQ(hide[2].type, 0x804);
  EXPECT_EQ(hide[1].value, 0);

  TearDown();
  SetUp();
  Load("motion.json");
  const auto& open = Run("outputModelMotion=1;modelKeyType=1;rootMotionTypeRotate=1", "spinner");
  EXPECT_EQ(open.motionRotationType, 6);
  EXPECT_EQ(Frames(open.keys.at("Q")), (std::vector<float>{2, 8}));
}

TEST_F(MotionTest, SampledListsHoldEveryVisitedFrame) {
  struct Case {
    float start;
    std::vector<float> frames;
  };
  const Case cases[] = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1.5f, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Load("motion.json");
    MAnimControl::setMinTime(MTime(c.start));
    const auto& mover = Run("outputModelMotion=1;modelKeyType=0", "mover");
    ASSERT_TRUE(mover.keys.count("T0"));
    EXPECT_EQ(Frames(mover.keys.at("T0")), c.frames);
    EXPECT_EQ(mover.keys.count("T2"), 0u);  // still and undriven: pruned
    EXPECT_EQ(mover.keys.count("S0"), 0u);
    TearDown();
    SetUp();
  }
}

// Over three blocks of held samples: a channel still until frame 100 keeps
// those keys when it moves later, a driven still one keeps every key, the
// still undriven ones are dropped.
TEST_F(MotionTest, SampledChannelsThatMoveLateOrNever) {
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(R"({"frames": {"start": 1, "end": 150, "current": 1, "rate": 30},
      "nodes": [
        {"name": "late", "type": "transform", "attributes": {"translate": [0, 0, 7]}},
        {"name": "lateX", "type": "animCurveTL",
         "keys": [[1, 2, "linear", "linear"], [100, 2, "linear", "linear"], [150, 5, "linear", "linear"]]},
        {"name": "lateY", "type": "animCurveTL", "keys": [[1, 3], [150, 3]]}],
      "connections": [["lateX.output", "late.translateX"], ["lateY.output", "late.translateY"]]})",
                                      "", &error))
      << error;
  const auto& late = Run("outputModelMotion=1;modelKeyType=0", "late");
  ASSERT_TRUE(late.keys.count("T0"));
  ASSERT_TRUE(late.keys.count("T1"));
  const export_test::KeyList& x = late.keys.at("T0");
  const export_test::KeyList& y = late.keys.at("T1");
  ASSERT_EQ(x.size(), 150u);
  ASSERT_EQ(y.size(), 150u);
  for (size_t i = 0; i < 150; ++i) {
    EXPECT_EQ(x[i].frame, static_cast<float>(i + 1));
    EXPECT_EQ(y[i].frame, static_cast<float>(i + 1));
    EXPECT_EQ(y[i].value, 3.0f);
  }
  EXPECT_EQ(x[0].value, 2.0f);
  EXPECT_EQ(x[99].value, 2.0f);
  EXPECT_NEAR(x[119].value, 3.2f, 1e-5);
  EXPECT_EQ(x[149].value, 5.0f);
  EXPECT_EQ(late.keys.count("T2"), 0u);  // still at 7 and undriven
  EXPECT_EQ(late.keys.count("R0"), 0u);
  EXPECT_EQ(late.keys.count("S0"), 0u);
}

TEST_F(MotionTest, ChannelValuesOfNodes) {
  Load("motion.json");
  MSelectionList list;
  MObject mover;
  ASSERT_TRUE(list.add("mover"));
  list.getDependNode(0, mover);
  EXPECT_FLOAT_EQ(mthGetChannelValue(-1, 31, 5, mover, false), 4);
  EXPECT_EQ(mthGetChannelValue(-1, 34, 5, mover, false), mthGetChannelValue(-1, 31, 5, mover, false));
  EXPECT_EQ(MAnimControl::currentTime().value(), 5);
  for (int code : {23, 37, 99}) EXPECT_EQ(mthGetChannelValue(-1, code, 5, mover, false), 0) << code;
}

}  // namespace

namespace {

using export_test::ExportTest;
using export_test::KeyList;

class CameraLightMotionTest : public ExportTest {
 protected:
  const export_test::NodeInfo& Node(const std::string& options, const char* node) {
    Load("camlight.json");
    lines_ = Write(options);
    const auto& s = export_test::Captured();
    EXPECT_TRUE(s.called) << ::testing::PrintToString(lines_);
    static export_test::NodeInfo none;
    auto found = s.nodes.find(node);
    return found == s.nodes.end() ? none : found->second;
  }
  static std::vector<float> Frames(const KeyList& keys) {
    std::vector<float> frames;
    for (const auto& k : keys) frames.push_back(k.frame);
    return frames;
  }
  std::vector<std::string> lines_;
};

const char* const kCameraOn = "outputCamera=1;cameraFileType=1;";
const char* const kLightOn = "outputLight=1;lightFileType=1;";

TEST_F(CameraLightMotionTest, CameraFileTypeZeroGivesNoCameraMotion) {
  const auto& cam = Node("outputCamera=1;cameraFileType=0;outputCameraInterpType=1", "cam");
  EXPECT_EQ(cam.itemMotionType, 0);
}

TEST_F(CameraLightMotionTest, SampledTargetDropsOnlyZeroComponents) {
  const auto& cam = Node(std::string(kCameraOn) + "outputCameraInterpType=0", "cam");
  ASSERT_EQ(cam.itemMotionType, 0x25000) << ::testing::PrintToString(lines_);
  const KeyList& x = cam.keys.at("13001/0");
  ASSERT_EQ(x.size(), 24u);
  EXPECT_EQ(x.front().frame, 1);
  EXPECT_EQ(x.back().frame, 24);
  EXPECT_FLOAT_EQ(x.front().value, 1);  // 100 cm in metres
  EXPECT_EQ(cam.itemLinks.at("13001"), 1);  // Y and Z stay at 0
}

TEST_F(CameraLightMotionTest, KeyedTargetsAgreeWithSampledOnes) {
  std::string keyed = std::string(kCameraOn) + "outputCameraInterpType=1;cameraMotTgtKeyType=1";
  const auto& keyedCam = Node(keyed, "cam");
  // translateX keyed at 1 and 10, translateY at 5, Z not at all.
  for (const char* component : {"13001/0", "13001/1", "13001/2"}) {
    ASSERT_TRUE(keyedCam.keys.count(component)) << component;
    EXPECT_EQ(Frames(keyedCam.keys.at(component)), (std::vector<float>{1, 5, 10})) << component;
  }
  KeyList shared = keyedCam.keys.at("13001/0");
  TearDown();
  SetUp();
  KeyList sampled = Node(std::string(kCameraOn) + "outputCameraInterpType=0", "cam").keys.at("13001/0");
  for (const auto& key : shared) EXPECT_FLOAT_EQ(key.value, sampled[static_cast<size_t>(key.frame) - 1].value);
  const auto& angle = export_test::Captured().nodes.at("cam").keys;
  ASSERT_TRUE(angle.count("13003"));
}

TEST_F(CameraLightMotionTest, SampledCameraWithALookAtHasNoRotation) {
  // Its rotateY is keyed, so rotation lists, had they been made, would stay.
  const auto& cam = Node(std::string(kCameraOn) + "outputCameraInterpType=0", "cam");
  ASSERT_TRUE(cam.hasMotion);
  ASSERT_TRUE(cam.keys.count("S0")) << ::testing::PrintToString(lines_);
  EXPECT_EQ(cam.keys.at("S0").size(), 24u);
  for (const char* rotation : {"R0", "R1", "R2", "Q"}) EXPECT_EQ(cam.keys.count(rotation), 0u) << rotation;
}

TEST_F(CameraLightMotionTest, CameraTransformKeysByWay) {
  // scaleX keyed at 1 and 10, scaleY at 5: shared times merge the scale
  // always, the per-channel way never.
  struct Case {
    const char* options;
    std::vector<float> x, y, z;
  };
  const Case cases[] = {
      {"outputCameraInterpType=2;cameraMotTrnKeyType=0;cameraMotRotKeyType=0", {1, 10}, {5}, {}},
      {"outputCameraInterpType=2;cameraMotTrnKeyType=1;cameraMotRotKeyType=0", {1, 5, 10}, {1, 5, 10}, {1, 5, 10}},
      {"outputCameraInterpType=1;cameraMotTrnKeyType=0;cameraMotRotKeyType=1", {1, 5, 10}, {1, 5, 10}, {1, 5, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const auto& cam = Node(std::string(kCameraOn) + c.options, "cam");
    ASSERT_TRUE(cam.hasMotion);
    auto frames = [&](const char* list) { return cam.keys.count(list) ? Frames(cam.keys.at(list)) : std::vector<float>{}; };
    EXPECT_EQ(frames("S0"), c.x);
    EXPECT_EQ(frames("S1"), c.y);
    EXPECT_EQ(frames("S2"), c.z);
    EXPECT_EQ(frames("R1"), (std::vector<float>{1, 24})) << "rotation stays in its own member";
    TearDown();
    SetUp();
  }
}

TEST_F(CameraLightMotionTest, KeyedVolumeLightAnglesAndRanges) {
  const auto& s = export_test::Captured();
  Node(std::string(kLightOn) + "outputLightInterpType=1", "beam");
  // Cone: scaleY keyed at 2 and 8 gives both angles at those times.
  const auto& beam = s.nodes.at("beam").keys;
  ASSERT_TRUE(beam.count("15001") && beam.count("15002")) << ::testing::PrintToString(lines_);
  EXPECT_EQ(Frames(beam.at("15001")), (std::vector<float>{2, 8}));
  EXPECT_EQ(Frames(beam.at("15002")), (std::vector<float>{2, 8}));
  EXPECT_NEAR(beam.at("15001")[0].value, std::atan(2.0 / 2.0), 1e-6);
  EXPECT_NEAR(beam.at("15001")[1].value, std::atan(2.0 / 4.0), 1e-6);
  EXPECT_NEAR(beam.at("15002")[1].value, std::atan(2.0 / 4.0) * 0.5, 1e-6) << "an empty penumbra's middle";
  // Sphere: scaleX keyed at 1 and 10, the first ramp position at 5.
  const auto& glow = s.nodes.at("glow").keys;
  ASSERT_TRUE(glow.count("15005") && glow.count("15006") && glow.count("15007") && glow.count("15008"));
  EXPECT_EQ(Frames(glow.at("15005")), (std::vector<float>{1, 5, 10}));
  EXPECT_EQ(Frames(glow.at("15006")), (std::vector<float>{1, 10}));
  EXPECT_EQ(Frames(glow.at("15007")), (std::vector<float>{1, 10}));
  EXPECT_EQ(Frames(glow.at("15008")), (std::vector<float>{1, 10}));
  EXPECT_FLOAT_EQ(glow.at("15008")[0].value, 2);
  EXPECT_FLOAT_EQ(glow.at("15008")[1].value, 4);
  EXPECT_NEAR(glow.at("15005")[1].value, (2 + 2 * 4.0 / 9) * 0.25, 1e-5) << "scale X at 5 times the position";
}

TEST_F(CameraLightMotionTest, AngleKeysAtEveryLensKeyTime) {
  const auto& cam = Node(std::string(kCameraOn) + "outputCameraInterpType=1", "cam");
  EXPECT_EQ(Frames(cam.keys.at("13003")), (std::vector<float>{1, 15, 30}));
}

TEST_F(CameraLightMotionTest, SampledLightChannels) {
  const auto& lamp = Node(std::string(kLightOn) + "outputLightInterpType=0", "lamp");
  ASSERT_EQ(lamp.itemMotionType, 0x26000) << ::testing::PrintToString(lines_);
  EXPECT_EQ(lamp.itemLinks.at("15010"), 2);  // green only
  EXPECT_EQ(lamp.keys.at("15010/1").size(), 24u);
  EXPECT_EQ(export_test::Captured().nodes.at("still").itemMotionType, 0);  // nothing moves: no motion
  // The falloff middle is both the near end and the far start.
  const auto& bulb = export_test::Captured().nodes.at("bulb").keys;
  ASSERT_TRUE(bulb.count("15006") && bulb.count("15007"));
  EXPECT_EQ(bulb.at("15006").size(), 24u);
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(bulb.at("15006")[i].value, bulb.at("15007")[i].value);
  EXPECT_FLOAT_EQ(bulb.at("15006").back().value, 15);
  EXPECT_EQ(bulb.count("15005") + bulb.count("15008"), 0u);
}

TEST_F(CameraLightMotionTest, KeyedSpotAnglesMatchTheSampledWay) {
  KeyList keyedInner, keyedOuter;
  {
    const auto& spot = Node(std::string(kLightOn) + "outputLightInterpType=1", "spot");
    keyedInner = spot.keys.at("15002");
    keyedOuter = spot.keys.at("15001");
  }
  EXPECT_EQ(Frames(keyedInner), (std::vector<float>{1, 10}));
  EXPECT_EQ(Frames(keyedOuter), (std::vector<float>{1, 5, 10, 20}));
  TearDown();
  SetUp();
  const auto& spot = Node(std::string(kLightOn) + "outputLightInterpType=0", "spot");
  const KeyList& inner = spot.keys.at("15002");
  const KeyList& outer = spot.keys.at("15001");
  for (const auto& key : keyedInner) EXPECT_FLOAT_EQ(key.value, inner[static_cast<size_t>(key.frame) - 1].value);
  for (const auto& key : keyedOuter) EXPECT_FLOAT_EQ(key.value, outer[static_cast<size_t>(key.frame) - 1].value);
  EXPECT_FLOAT_EQ(keyedInner[0].value, 0.3f * 3.14159265f / 180);  // half the curve's 0.6 degrees
}

}  // namespace

namespace {

TEST_F(MotionTest, IkChainJointsKeyedAtTheirHandlesKeyTimes) {
  // The handle's translateX is keyed at 1 and 20, its translateY at 10.
  struct Case {
    float end;
    std::vector<float> frames;
  };
  const Case cases[] = {{10, {1, 10}}, {20, {1, 10, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Load("handoff.json");
    MAnimControl::setMaxTime(MTime(c.end));
    Run("outputModelMotion=1;modelKeyType=1", "hip");
    const auto& s = export_test::Captured();
    for (const char* joint : {"hip", "knee"}) {
      ASSERT_TRUE(s.nodes.at(joint).keys.count("R2")) << joint << ::testing::PrintToString(lines_);
      EXPECT_EQ(Frames(s.nodes.at(joint).keys.at("R2")), c.frames) << joint;
    }
    // The knee's own rotation, evaluated at each of the handle's times.
    const KeyList& knee = s.nodes.at("knee").keys.at("R2");
    MSelectionList list;
    MObject curve;
    list.add("kneeRotZ");
    list.getDependNode(0, curve);
    for (const auto& key : knee)
      EXPECT_NEAR(key.value, MFnAnimCurve(curve).evaluate(MTime(key.frame)), 1e-5) << key.frame;
    TearDown();
    SetUp();
  }
}

TEST_F(MotionTest, LightRangeChannelsShareTheMiddle) {
  Load("lights.json");
  MSelectionList list;
  MObject far;
  ASSERT_TRUE(list.add("farShape"));
  list.getDependNode(0, far);
  EXPECT_EQ(mthGetChannelValue(-1, 45, 1, far, false), mthGetChannelValue(-1, 46, 1, far, false));
  EXPECT_FLOAT_EQ(mthGetChannelValue(-1, 47, 1, far, false), 20);
}

}  // namespace
