// Node motions at the hand-off: per-channel and merged keys, quaternion
// nodes, channel gates, hide keys and sampled motions.
#include "channel_values.h"
#include "export_support.h"

namespace {

using export_test::ExportTest;
using export_test::KeyList;

std::vector<float> Frames(const KeyList& keys) {
  std::vector<float> frames;
  for (const auto& k : keys) frames.push_back(k.frame);
  return frames;
}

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
  KeyList shared = Node(keyed, "cam").keys.at("13001/0");
  EXPECT_EQ(Frames(shared), (std::vector<float>{1, 5, 10}));
  TearDown();
  SetUp();
  KeyList sampled = Node(std::string(kCameraOn) + "outputCameraInterpType=0", "cam").keys.at("13001/0");
  for (const auto& key : shared) EXPECT_FLOAT_EQ(key.value, sampled[static_cast<size_t>(key.frame) - 1].value);
  const auto& angle = export_test::Captured().nodes.at("cam").keys;
  ASSERT_TRUE(angle.count("13003"));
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
  Load("handoff.json");
  const auto& hip = Run("outputModelMotion=1;modelKeyType=1", "hip");
  ASSERT_TRUE(hip.keys.count("R2")) << ::testing::PrintToString(lines_);
  EXPECT_EQ(Frames(hip.keys.at("R2")), (std::vector<float>{1, 10}));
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
