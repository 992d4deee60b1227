// Camera and light items and their motions.
#include "motion_support.h"

namespace {

using namespace xsiexp_test;

constexpr float kDeg = 0.017453292519943295f;

TEST_F(ExportRun, CameraItemsTakeAnglesInRadiansAndTheirTarget) {
  SceneFile file(Export(R"({"objects": [
    {"name": "aim", "type": "null", "translation": [1, 2, 3]},
    {"name": "aimed", "type": "camera", "primitive": {"fov": 45, "fovtype": 1, "near": 0.5, "far": 900, "aspect": 1.5},
     "constraints": [{"type": "direction", "by": ["aim"], "parameters": {"roll": 90}}]},
    {"name": "plain", "type": "camera", "primitive": {"fov": 60, "fovtype": 0}}]})"));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE aimedNode = NodeOf(file, "aimed"), plainNode = NodeOf(file, "plain");
  ZQR_HANDLE aimed = Link(&aimedNode, ZQM_ITEM), plain = Link(&plainNode, ZQM_ITEM);
  EXPECT_EQ(zqGetHandleType(&aimed), static_cast<int32_t>(ZQM_CAMERA));
  EXPECT_EQ(Float(&aimed, ZQM_ANGLE), 0.7853982f);
  EXPECT_EQ(Int(&aimed, ZQM_FOVTYPE), 1);
  EXPECT_EQ(Int(&aimed, ZQM_TYPE), 1);
  EXPECT_EQ(Float3(&aimed, ZQM_TARGET), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(Float(&aimed, ZQM_ROLL), 90 * kDeg);
  EXPECT_EQ(Float(&aimed, ZQM_NEARZ), 0.5f);
  EXPECT_EQ(Float(&aimed, ZQM_FARZ), 900.0f);
  EXPECT_EQ(Float(&aimed, ZQM_IMAGEASPECT), 1.5f);
  EXPECT_EQ(Int(&plain, ZQM_FOVTYPE), 0);
  EXPECT_EQ(Int(&plain, ZQM_TYPE), 3);
  EXPECT_EQ(Float(&plain, ZQM_ROLL), 0.0f);
}

TEST_F(ExportRun, LightItemsByType) {
  SceneFile file(Export(R"({"objects": [
    {"name": "spot", "type": "light", "primitive": {"Type": 2, "LightCone": 40},
     "shader": {"spread": 5, "atten": false, "start": 3, "stop": 9, "intensity": 2, "color": [0.5, 0.25, 1, 1]}},
    {"name": "wide", "type": "light", "primitive": {"Type": 2, "LightCone": 40}, "shader": {"spread": 30, "atten": true,
     "start": 3, "stop": 9}},
    {"name": "sun", "type": "light", "primitive": {"Type": 1}},
    {"name": "bulb", "type": "light", "primitive": {"Type": 0}},
    {"name": "odd", "type": "light", "primitive": {"Type": 3}}]})"));
  ASSERT_EQ(file.result, 0);
  auto item = [&](const char* name) {
    ZQR_HANDLE node = NodeOf(file, name);
    return Link(&node, ZQM_ITEM);
  };
  ZQR_HANDLE spot = item("spot"), wide = item("wide"), sun = item("sun"), bulb = item("bulb"), odd = item("odd");
  EXPECT_EQ(Int(&spot, ZQM_TYPE), 3);
  EXPECT_EQ(Int(&sun, ZQM_TYPE), 1);
  EXPECT_EQ(Int(&bulb, ZQM_TYPE), 0);
  EXPECT_FALSE(Has(odd)) << "no kind for type 3";
  EXPECT_EQ(Float(&spot, ZQM_OUTERANGLE), static_cast<float>(20 * 0.017453292519943295));
  EXPECT_EQ(Float(&spot, ZQM_INNERANGLE), static_cast<float>(15 * 0.017453292519943295));
  EXPECT_EQ(Float(&wide, ZQM_INNERANGLE), 0.0f) << "spread beyond the half cone";
  EXPECT_EQ(Int(&spot, ZQM_VECTORTYPE), 2) << "a spot without target";
  // Without attenuation the range is not read.
  EXPECT_EQ(Float(&spot, ZQM_FARRANGE_START), -1.0f);
  EXPECT_EQ(Float(&spot, ZQM_FARRANGE_END), -1.0f);
  EXPECT_EQ(Float(&wide, ZQM_FARRANGE_START), 3.0f);
  EXPECT_EQ(Float(&wide, ZQM_FARRANGE_END), 9.0f);
  EXPECT_EQ(Float(&spot, ZQM_INTENSITY), 2.0f);
  float c[4] = {};
  zqGetValueFloatX4(&spot, 0, ZQM_COLOR, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(Int(&sun, ZQM_VECTORTYPE), 2);
  EXPECT_EQ(Float(&sun, ZQM_INNERRANGE), -1.0f);
  EXPECT_EQ(Float(&sun, ZQM_OUTERRANGE), -1.0f);
}

// The payload's motion item below the node's motion item.
ZQR_HANDLE PayloadMotion(ZQR_HANDLE node) {
  ZQR_HANDLE motion = Link(&node, ZQM_MOTION);
  return Link(&motion, ZQM_ITEM);
}

TEST_F(ExportRun, CameraMotionsKeyTheFieldOfViewAndFollowConstrainedTargets) {
  SceneFile file(Export(R"({"frames": {"start": 1, "end": 4}, "objects": [
    {"name": "far", "type": "null"},
    {"name": "aim", "type": "null", "parameters": {"posx": {"keys": [[1, 0], [4, 3]]}},
     "constraints": [{"type": "direction", "by": ["far"]}]},
    {"name": "shot", "type": "camera", "primitive": {"fov": {"keys": [[1, 30], [4, 45]]}},
     "constraints": [{"type": "direction", "by": ["aim"]}]}]})",
                        [](ZQRExportOptions& o) {
                          o.outputCameraMotion = kOutput | 0x7;
                          o.cameraMotionKeyType = 1;
                        }));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE motion = PayloadMotion(NodeOf(file, "shot"));
  ASSERT_EQ(zqGetHandleType(&motion), static_cast<int32_t>(ZQM_CAMERAMOT));
  ZQR_HANDLE fov = Link(&motion, ZQM_ANGLE);
  std::vector<float> values = Values(fov);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_FLOAT_EQ(values[1], 0.7853981f);
  // Another constraint drives the target: one key per frame, whatever the
  // key type, at the target's global position.
  std::vector<ZQR_HANDLE> target = Link3(&motion, ZQM_TARGET);
  EXPECT_EQ(Frames(target[0]), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(Values(target[0]), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(zqGetHandleType(&target[0]), static_cast<int32_t>(ZQM_FLOATKEY));
  EXPECT_FALSE(HasLink(&motion, ZQM_ROLL)) << "roll is not animated";
}

TEST_F(ExportRun, LightMotionsSampleConeAnglesAndLinkOnlyTheirChannels) {
  const char* scene = R"({"frames": {"start": 1, "end": 3}, "objects": [
    {"name": "spot", "type": "light", "primitive": {"Type": 2, "LightCone": {"keys": [[1, 60], [3, 60]]}},
     "shader": {"spread": {"keys": [[1, 40], [3, 40]]}, "intensity": {"keys": [[1, 1], [3, 2]]}}}]})";
  {
    SceneFile file(Export(scene, [](ZQRExportOptions& o) {
      o.outputLightMotion = kOutput | 0x1F;
      o.lightMotionKeyType = 0;
      o.nodeMotOptimize = 0;
    }));
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE motion = PayloadMotion(NodeOf(file, "spot"));
    ASSERT_EQ(zqGetHandleType(&motion), static_cast<int32_t>(ZQM_LIGHTMOT));
    EXPECT_EQ(Values(Link(&motion, ZQM_OUTERANGLE)), (std::vector<float>(3, 0.5235988f)));
    EXPECT_EQ(Values(Link(&motion, ZQM_INNERANGLE)), (std::vector<float>(3, 0.0f)));
    EXPECT_EQ(Values(Link(&motion, ZQM_INTENSITY)), (std::vector<float>{1, 1.5f, 2}));
  }
  {
    SceneFile file(Export(scene, [](ZQRExportOptions& o) {
      o.outputLightMotion = kOutput | 0x8;
      o.lightMotionKeyType = 1;
    }));
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE motion = PayloadMotion(NodeOf(file, "spot"));
    ASSERT_EQ(zqGetHandleType(&motion), static_cast<int32_t>(ZQM_LIGHTMOT));
    EXPECT_EQ(Values(Link(&motion, ZQM_INTENSITY)), (std::vector<float>{1, 2}));
    for (uint32_t member : {ZQM_OUTERANGLE, ZQM_INNERANGLE, ZQM_FARRANGE_START, ZQM_FARRANGE_END})
      EXPECT_FALSE(HasLink(&motion, member)) << std::hex << member;
    EXPECT_FALSE(Has(Link4(&motion, ZQM_COLOR)[0]));
    EXPECT_FALSE(Has(Link3(&motion, ZQM_TARGET)[0]));
  }
}

TEST_F(ExportRun, TextFilesCarryTheSameMotions) {
  SceneFile file(Export(R"({"frames": {"start": 1, "end": 3}, "objects": [
    {"name": "aim", "type": "null", "parameters": {"posx": {"keys": [[1, 0], [3, 1]]}}},
    {"name": "shot", "type": "camera", "primitive": {"fov": {"keys": [[1, 30], [3, 45]]}},
     "constraints": [{"type": "direction", "by": ["aim"]}]},
    {"name": "r", "type": "root", "children": [{"name": "b", "type": "bone"}]}]})",
                        [](ZQRExportOptions& o) {
                          o.outputFileType = 0;
                          o.outputNodeMotion = kOutput | 0x3F;
                          o.nodeMotionKeyType = 1;
                          o.outputCameraMotion = kOutput | 0x7;
                          o.cameraMotionKeyType = 1;
                        }));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE motion = PayloadMotion(NodeOf(file, "shot"));
  EXPECT_FLOAT_EQ(Values(Link(&motion, ZQM_ANGLE)).back(), 0.7853981f);
  EXPECT_EQ(Keys(Link(&motion, ZQM_ANGLE)).back().type, 516);
  ZQR_HANDLE aim = TrsMotion(NodeOf(file, "aim"));
  std::vector<ZQR_HANDLE> t = Link3(&aim, ZQM_TRANSLATION);
  EXPECT_EQ(Values(t[0]), (std::vector<float>{0, 1}));
  EXPECT_FALSE(Has(t[1]));
  ZQR_HANDLE root = NodeOf(file, "r");
  ZQR_HANDLE item = Link(&root, ZQM_ITEM);
  ZQR_HANDLE chain = Link(&item, ZQM_SICHAIN);
  EXPECT_EQ(zqGetHandleDataCount(&chain), 2);
}

}  // namespace
