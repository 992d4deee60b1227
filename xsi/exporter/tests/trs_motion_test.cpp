// TRS motions: channels by node kind and switches, chain rules, layer
// motions and layer weights with separate motion tracks, display motions.
#include "motion_support.h"

namespace {

using namespace xsiexp_test;

// Adds the six low bits to kOutput. The switch table below shows how they split: 0x1 alone lets
// through only the root's translation, while 0x38, the upper three, lets through only the child's
// channels.
constexpr uint32_t kAllNodeChannels = kOutput | 0x3F;

// Which of translation, rotation and scaling have any key list.
std::string Channels(ZQR_HANDLE node) {
  // The result reads in a fixed order, T, R, S and then x, y, z within each, so tests can compare
  // it as an exact string: keys on posx, rotz and sclx give "TxRzSx". A kind with no key list adds
  // nothing, not even its letter. An empty result does not tell a missing motion from one without
  // lists, which is why some tests also check HasLink.
  ZQR_HANDLE trs = TrsMotion(node);
  std::string out;
  const char* names[3] = {"T", "R", "S"};
  const uint32_t members[3] = {ZQM_TRANSLATION, ZQM_ROTATION, ZQM_SCALE};
  for (int i = 0; i < 3; ++i) {
    // Without a TRS motion there is nothing to look up, so the loop ends before Link3 follows the
    // handle and the result stays empty.
    if (!Has(trs)) break;
    std::vector<ZQR_HANDLE> lists = Link3(&trs, members[i]);
    std::string xyz;
    for (int j = 0; j < 3; ++j)
      if (Has(lists[j])) xyz += "xyz"[j];
    if (!xyz.empty()) out += std::string(names[i]) + xyz;
  }
  return out;
}

// Parent and child are keyed on different axes, so a channel that ended up on the wrong node would
// show in the string: "Ty" can only come from the kid.
constexpr const char* kKeyedPair = R"({"frames": {"start": 1, "end": 3}, "objects": [
  {"name": "top", "type": "null", "parameters": {"posx": {"keys": [[1, 0], [3, 1]]}, "rotz": {"keys": [[1, 0], [3, 9]]},
    "sclx": {"keys": [[1, 1], [3, 2]]}},
   "children": [{"name": "kid", "type": "null", "parameters": {"posy": {"keys": [[1, 0], [3, 1]]}}}]}]})";

TEST_F(ExportRun, ChannelsFollowTheRootAndChildSwitches) {
  struct Case {
    const char* what;
    uint32_t bits;
    std::string top, kid;
  };
  const Case cases[] = {
      {"root translation only", kOutput | 0x1, "Tx", ""},
      {"everything", kAllNodeChannels, "TxRzSx", "Ty"},
      {"children only", kOutput | 0x38, "", "Ty"},
  };
  // Each row exports the same scene again with other bits, and the row's text is streamed into
  // every check to name the case that failed.
  for (const Case& c : cases) {
    SceneFile file(Export(kKeyedPair, [&](ZQRExportOptions& o) {
      o.outputNodeMotion = c.bits;
      o.nodeMotionKeyType = 1;
    }));
    ASSERT_EQ(file.result, 0) << c.what;
    EXPECT_EQ(Channels(NodeOf(file, "top")), c.top) << c.what;
    ZQR_HANDLE kid = NodeOf(file, "kid");
    EXPECT_EQ(Channels(kid), c.kid) << c.what;
    // A child with no channels must have no motion link at all; an empty motion left on the node
    // would still pass the string comparison above.
    if (c.kid.empty()) {
      EXPECT_FALSE(HasLink(&kid, ZQM_MOTION)) << c.what;
    }
  }
}

// One scene holds a camera with a target, one without, a chain handled by SI-IK and a chain with
// resplane set on its bone. All of them carry keys that the export has to drop, so the strings
// prove both what is kept and what is left out.
TEST_F(ExportRun, CamerasAndChainsKeepOnlyTheChannelsTheyMayHave) {
  SceneFile file(Export(R"({"frames": {"start": 1, "end": 3}, "objects": [
    {"name": "aim", "type": "null"},
    {"name": "shot", "type": "camera", "constraints": [{"type": "direction", "by": ["aim"]}],
     "parameters": {"posx": {"keys": [[1, 0], [3, 1]]}, "rotx": {"keys": [[1, 0], [3, 9]]},
                    "sclx": {"keys": [[1, 1], [3, 2]]}}},
    {"name": "free", "type": "camera",
     "parameters": {"rotx": {"keys": [[1, 0], [3, 9]]}, "sclx": {"keys": [[1, 1], [3, 2]]}}},
    {"name": "ik", "type": "root", "children": [
      {"name": "arm", "type": "bone", "parameters": {"roll": {"keys": [[1, 0], [3, 30]]},
        "posx": {"keys": [[1, 0], [3, 1]]}, "roty": {"keys": [[1, 0], [3, 9]]}}},
      {"name": "hand", "type": "eff", "parameters": {"posx": {"keys": [[1, 0], [3, 1]]}}}]},
    {"name": "fk", "type": "root", "children": [
      {"name": "leg", "type": "bone", "parameters": {"resplane": 1}, "children": [
        {"name": "foot", "type": "eff", "parameters": {"posx": {"keys": [[1, 0], [3, 1]]}}}]}]}]})",
                        [](ZQRExportOptions& o) {
                          o.outputNodeMotion = kAllNodeChannels;
                          o.outputCameraMotion = kOutput;
                          o.nodeMotionKeyType = 1;
                          o.nodeIKFlag = 1;
                          o.nodeIKCheckMotion = 0;
                        }));
  ASSERT_EQ(file.result, 0);
  EXPECT_EQ(Channels(NodeOf(file, "shot")), "Tx") << "a target turns the camera; cameras never scale";
  EXPECT_EQ(Channels(NodeOf(file, "free")), "Rx");
  // An SI-IK bone: its roll as the X angle, nothing else.
  ZQR_HANDLE arm = NodeOf(file, "arm");
  // The arm is also keyed on posx and roty. Neither may appear, so the X list here can only come
  // from the roll.
  EXPECT_EQ(Channels(arm), "Rx");
  ZQR_HANDLE trs = TrsMotion(arm);
  // Rotation keys are stored in radians: the last roll key of 30 degrees becomes about 0.5236.
  EXPECT_FLOAT_EQ(Values(Link3(&trs, ZQM_ROTATION)[0]).back(), 30 * 0.017453292519943295f);
  // Below a joint of a chain the solver does not run: no keys at all.
  ZQR_HANDLE foot = NodeOf(file, "foot");
  EXPECT_FALSE(HasLink(&foot, ZQM_MOTION));
}

// With nodeIKFlag at 0 the bone exports its own rotation. Key type 1 is set, yet the two authored
// keys at frames 1 and 4 are expected as one key on each frame from 1 to 4.
TEST_F(ExportRun, BonesOutsideSiIkBakeTheirRotation) {
  SceneFile file(Export(R"({"frames": {"start": 1, "end": 4}, "objects": [
    {"name": "fk", "type": "root", "children": [
      {"name": "leg", "type": "bone", "parameters": {"rotz": {"keys": [[1, 0], [4, 30]]}}},
      {"name": "toe", "type": "eff"}]}]})",
                        [](ZQRExportOptions& o) {
                          o.outputNodeMotion = kAllNodeChannels;
                          o.nodeMotionKeyType = 1;
                          o.nodeIKFlag = 0;
                        }));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE trs = TrsMotion(NodeOf(file, "leg"));
  std::vector<ZQR_HANDLE> r = Link3(&trs, ZQM_ROTATION);
  // Index 2 is the z list, as Link3 returns the axes in x, y, z order.
  EXPECT_EQ(Frames(r[2]), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(Values(r[2]).back(), 30 * 0.017453292519943295f);
  EXPECT_EQ(zqGetHandleType(&r[2]), static_cast<int32_t>(ZQM_FLOATKEY));
}

// Container times are in seconds and the rate is 10, so track A's start of 1 and duration of 1
// become frames 10 to 20, and B's 0.5 and 0.5 become 5 to 10. C gives neither and stays at 0 to 0;
// D gives only a start and gets 20 to 20. M is muted and must yield no layer.
constexpr const char* kLayers = R"({"frames": {"start": 1, "end": 20, "rate": 10}, "objects": [
  {"name": "Rig", "type": "#model", "children": [{"name": "n", "type": "null"}],
   "mixer": {"tracks": [
     {"name": "A", "parameters": {"ContainerStart": 1, "ContainerDuration": 1},
      "clips": [{"name": "Walk", "weight": {"keys": [[5, 0.5], [10, 1]]},
                 "source": {"items": [{"target": "n.posx", "keys": [[1, 0], [3, 2]]}]}}]},
     {"name": "B", "parameters": {"ContainerStart": 0.5, "ContainerDuration": 0.5},
      "clips": [{"name": "One"}, {"name": "Two"}]},
     {"name": "C", "clips": [{"name": "Still", "source": {"items": [{"target": "n.posy", "keys": [[1, 5], [2, 6]]}]}}]},
     {"name": "D", "parameters": {"ContainerStart": 2}, "clips": [{"name": "Early", "weight": {"keys": [[1, 0.25], [4, 1]]}}]},
     {"name": "M", "mute": true, "clips": [{"name": "Muted"}]}]}}]})";

TEST_F(ExportRun, LayersCarryTheirRangesAndWeights) {
  SceneFile file(Export(kLayers, [](ZQRExportOptions& o) {
    o.outputNodeMotion = kAllNodeChannels;
    o.nodeMotionKeyType = 1;
    o.xsiSeparateMotionTrack = 1;
  }));
  ASSERT_EQ(file.result, 0);
  std::vector<ZQR_HANDLE> objects = Objects(&file.scene);
  ASSERT_EQ(objects.size(), 1u);
  ZQR_HANDLE layers = Link(&objects[0], ZQM_TRSMOTIONLAYER);
  // The loop below reads layers 0 to 3 by index, so a wrong count has to end the test here.
  ASSERT_EQ(zqGetHandleDataCount(&layers), 4) << "one layer per unmuted track with clips";
  struct Expected {
    std::string name;
    float min, max;
    std::vector<float> frames, values;
  };
  // Keys move by the layer's start minus the scene's first frame. For A that is 10 - 1 = 9, taking
  // 5 and 10 to 14 and 19. For D it is 19, taking 1 and 4 to 20 and 23, so a key may lie past the
  // layer's own maximum. B has two clips without weight keys and gets a constant 1 at both ends of
  // its range.
  const Expected expected[] = {
      // Keys from frame 5: a key at the layer's start holds the first value.
      {"A", 10, 20, {10, 14, 19}, {0.5f, 0.5f, 1}},
      {"B", 5, 10, {5, 10}, {1, 1}},
      // A single clip whose weight is not animated: no weight at all.
      {"C", 0, 0, {}, {}},
      // Keys from frame 1 are only shifted.
      {"D", 20, 20, {20, 23}, {0.25f, 1}},
  };
  for (int i = 0; i < 4; ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(String(&layers, ZQM_NAME, i), e.name);
    // Starting at -1 makes a read that stores nothing fail even for C, whose expected range is 0
    // to 0.
    float min = -1, max = -1;
    zqGetValueFloat(&layers, i, ZQM_MINFRAME, &min);
    zqGetValueFloat(&layers, i, ZQM_MAXFRAME, &max);
    EXPECT_EQ(min, e.min) << e.name;
    EXPECT_EQ(max, e.max) << e.name;
    ZQR_HANDLE weight{};
    zqGetValueDataHandle(&layers, i, ZQM_WEIGHT, &weight);
    EXPECT_EQ(Frames(weight), e.frames) << e.name;
    EXPECT_EQ(Values(weight), e.values) << e.name;
    // Empty frames alone could also come from a key list without keys, so the handle itself must
    // be absent too.
    if (e.frames.empty()) {
      EXPECT_FALSE(Has(weight)) << e.name;
    }
  }

  // The node's motions, one per layer that moves it, shifted to the layer.
  ZQR_HANDLE n = NodeOf(file, "n");
  ZQR_HANDLE motion = Link(&n, ZQM_MOTION);
  ZQR_HANDLE list = Link(&motion, ZQM_TRSMOTION);
  ASSERT_EQ(zqGetHandleDataCount(&list), 2);
  int32_t id0 = -1, id1 = -1;
  zqGetValueSint32(&list, 0, ZQM_ID, &id0);
  zqGetValueSint32(&list, 1, ZQM_ID, &id1);
  // The ids are layer indices, not positions in this list: only A (0) and C (2) have clips that
  // move n, so the second motion carries id 2.
  EXPECT_EQ(id0, 0);
  EXPECT_EQ(id1, 2);
  // The X3 call fills three handles, one per axis, so the vector needs its full size beforehand.
  std::vector<ZQR_HANDLE> t(3);
  zqGetValueDataHandleX3(&list, 0, ZQM_TRANSLATION, t.data());
  // A's keys at 1 and 3 shift by 9 to 10 and 12.
  EXPECT_EQ(Frames(t[0]), (std::vector<float>{10, 12}));
  EXPECT_FALSE(Has(t[1]));
  zqGetValueDataHandleX3(&list, 1, ZQM_TRANSLATION, t.data());
  // C starts at frame 0, so its shift is -1 and keys 1 and 2 land on 0 and 1, with their values
  // unchanged.
  EXPECT_EQ(Frames(t[1]), (std::vector<float>{0, 1}));
  EXPECT_EQ(Values(t[1]), (std::vector<float>{5, 6}));
}

// Same scene with key type 0 and optimizing off, so frames come from sampling instead of the
// authored keys. Samples must cover the layer's range, not the scene's.
TEST_F(ExportRun, SampledLayerMotionsKeepToTheirLayer) {
  SceneFile file(Export(kLayers, [](ZQRExportOptions& o) {
    o.outputNodeMotion = kAllNodeChannels;
    o.nodeMotionKeyType = 0;
    o.nodeMotOptimize = 0;
    o.xsiSeparateMotionTrack = 1;
  }));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE n = NodeOf(file, "n");
  ZQR_HANDLE motion = Link(&n, ZQM_MOTION);
  ZQR_HANDLE list = Link(&motion, ZQM_TRSMOTION);
  ASSERT_GE(zqGetHandleDataCount(&list), 1);
  std::vector<ZQR_HANDLE> t(3);
  zqGetValueDataHandleX3(&list, 0, ZQM_TRANSLATION, t.data());
  // Layer A spans frames 10 to 20; the scene runs 1 to 20.
  std::vector<float> frames = Frames(t[0]);
  ASSERT_FALSE(frames.empty());
  // Frames 10 to 20 inclusive make at most 11 samples at one per frame.
  EXPECT_LE(frames.size(), 11u);
  for (float f : frames) {
    EXPECT_GE(f, 10.0f);
    EXPECT_LE(f, 20.0f);
  }
  EXPECT_EQ(frames.front(), 10.0f);
}

TEST_F(ExportRun, VisibilityKeysBecomeTheDisplayMotion) {
  SceneFile file(Export(R"({"frames": {"start": 1, "end": 3}, "objects": [
    {"name": "blink", "type": "null", "parameters": {"viewvis": {"keys": [[1, 1], [2, 0], [3, 1]]}}},
    {"name": "steady", "type": "null"}]})",
                        [](ZQRExportOptions& o) { o.outputDisplayMotion = 1; }));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE blink = NodeOf(file, "blink"), steady = NodeOf(file, "steady");
  ZQR_HANDLE motion = Link(&blink, ZQM_MOTION);
  ZQR_HANDLE keys = Link(&motion, ZQM_DISPLAY);
  EXPECT_EQ(Values(keys), (std::vector<float>{1, 0, 1}));
  // Display keys use a different key type from the baked bone rotation, which expects
  // ZQM_FLOATKEY.
  EXPECT_EQ(zqGetHandleType(&keys), static_cast<int32_t>(ZQM_TFLOATKEY));
  // A node without visibility keys gets no motion, even with display output switched on.
  EXPECT_FALSE(HasLink(&steady, ZQM_MOTION));
}

}  // namespace
