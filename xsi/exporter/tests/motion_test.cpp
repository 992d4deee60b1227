// Animation channels: keys copied from FCurves with interpolation codes and
// tangents, per-frame sampling, unit conversion, negation and key thinning.
#include <cmath>

#include "motion_support.h"
#include "writer/motion_writer.h"
#include "xe/export_options.h"

namespace {

using namespace xsiexp_test;

constexpr const char* kKeyed = R"({"frames": {"start": 1, "end": 5}, "objects": [{"name": "box", "type": "null",
  "parameters": {
    "posx": {"keys": [{"frame": 1, "value": 0, "interpolation": "cubic", "in": [-1, 0], "out": [1, 2]},
                      {"frame": 3, "value": 2, "interpolation": "constant"},
                      {"frame": 4, "value": 2, "interpolation": "linear"},
                      {"frame": 5, "value": 4, "interpolation": "constant"}]},
    "posy": {"keys": [[1, 0], [5, 4]]},
    "posz": {"keys": []},
    "rotz": {"keys": [[1, 0], [5, 90]]}}}]})";

TEST_F(ExportRun, CopiedKeysCarryInterpolationCodesAndTheLastKeyCode) {
  struct Case {
    const char* what;
    int si3d;
    std::vector<int32_t> types;
  };
  const Case cases[] = {
      {"XSI keys", 0, {514, 515, 513, 516}},
      {"SI3D keys", 1, {261, 259, 257, 260}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Export(kKeyed, [&](ZQRExportOptions& o) {
      o.outputNodeMotion = kOutput | 0x3;  // RT | RR
      o.nodeMotionKeyType = 1;
      o.xsiIsSI3DObject = c.si3d;
    });
    SceneFile file(path);
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE trs = TrsMotion(NodeOf(file, "box"));
    ASSERT_TRUE(Has(trs));
    std::vector<ZQR_HANDLE> t = Link3(&trs, ZQM_TRANSLATION);
    EXPECT_EQ(zqGetHandleType(&t[0]), static_cast<int32_t>(ZQM_TFLOATKEY));
    std::vector<Key> keys = Keys(t[0]);
    ASSERT_EQ(keys.size(), 4u);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].type, c.types[i]) << i;
    EXPECT_EQ(Frames(t[0]), (std::vector<float>{1, 3, 4, 5}));
    EXPECT_EQ(Values(t[0]), (std::vector<float>{0, 2, 2, 4}));
    // The linear ramp keeps its two keys; the last is always the last key.
    EXPECT_EQ(Keys(t[1]).back().type, c.types[3]);
    // Degrees become radians.
    std::vector<ZQR_HANDLE> r = Link3(&trs, ZQM_ROTATION);
    EXPECT_FLOAT_EQ(Values(r[2]).back(), static_cast<float>(M_PI / 2));
    if (!c.si3d) {
      // Tangents: out of a key, in of the next one.
      EXPECT_EQ(keys[0].out, (std::vector<float>{1, 2, 0}));
      EXPECT_EQ(keys.back().out, (std::vector<float>{0, 0, 0}));
    }
  }
}

TEST_F(ExportRun, SampledKeysAreThinnedOnRequest) {
  auto options = [](int optimize) {
    return [optimize](ZQRExportOptions& o) {
      o.outputNodeMotion = kOutput | 0x1;
      o.nodeMotionKeyType = 0;
      o.nodeMotOptimize = optimize;
    };
  };
  {
    SceneFile file(Export(kKeyed, options(1)));
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE trs = TrsMotion(NodeOf(file, "box"));
    std::vector<ZQR_HANDLE> t = Link3(&trs, ZQM_TRANSLATION);
    // Sampled: plain keys, the FCurve's own keys ignored.
    EXPECT_EQ(zqGetHandleType(&t[0]), static_cast<int32_t>(ZQM_FLOATKEY));
    // The ramp keeps its ends.
    EXPECT_EQ(Frames(t[1]), (std::vector<float>{1, 5}));
    EXPECT_EQ(Values(t[1]), (std::vector<float>{0, 4}));
    // An FCurve without keys that never leaves the rest value: no list.
    EXPECT_FALSE(Has(t[2]));
  }
  {
    SceneFile file(Export(kKeyed, options(0)));
    ZQR_HANDLE trs = TrsMotion(NodeOf(file, "box"));
    std::vector<ZQR_HANDLE> t = Link3(&trs, ZQM_TRANSLATION);
    EXPECT_EQ(Frames(t[1]), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Values(t[1]), (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Values(t[2]), (std::vector<float>{0, 0, 0, 0, 0}));
    // Values at every frame, from the curve as the host evaluates it.
    EXPECT_EQ(Frames(t[0]).size(), 5u);
  }
}

// Channels in process: conversion, negation, thinning and key edits.
class Channel : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kxrGetZQRExportOptionsType()->setDefaults(&options);
    xsiexp::CurrentExportOptions = &options;
    zqSysInitSystem();
  }
  void TearDown() override {
    zqSysExitSystem();
    xsiexp::CurrentExportOptions = nullptr;
    HostTest::TearDown();
  }
  XSI::Parameter Param(const wchar_t* path) {
    XSI::CRef ref;
    ref.Set(path);
    return XSI::Parameter(ref);
  }
  ZQRExportOptions options;
};

TEST_F(Channel, NegatedChannelsKeepTheirTangents) {
  LoadText(R"({"objects": [{"name": "a", "type": "null", "parameters": {
    "posx": {"keys": [{"frame": 1, "value": 3, "interpolation": "cubic", "in": [-1, -1], "out": [2, 5]},
                      {"frame": 4, "value": 6, "interpolation": "cubic", "in": [-1, -4], "out": [1, 0]}]},
    "roty": {"keys": [{"frame": 1, "value": 180, "interpolation": "cubic", "in": [-1, 0], "out": [1, 90]},
                      {"frame": 2, "value": 0}]}}}]})");
  XSItoZQR::Motion plain(2), negated(2), angle(2);
  negated.SetNegate();
  angle.SetConvertDegrees(true);
  ASSERT_TRUE(plain.ReadParameter(Param(L"a.kine.local.posx")));
  ASSERT_TRUE(negated.ReadParameter(Param(L"a.kine.local.posx")));
  ASSERT_TRUE(angle.ReadParameter(Param(L"a.kine.local.roty")));
  plain.OutputKeys(false);
  negated.OutputKeys(false);
  angle.OutputKeys(false);
  std::vector<Key> p = Keys(*plain.GetHandle()), n = Keys(*negated.GetHandle()), a = Keys(*angle.GetHandle());
  ASSERT_EQ(p.size(), 2u);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].value, -3.0f);
  EXPECT_EQ(n[1].value, -6.0f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(n[i].in, p[i].in) << i;
    EXPECT_EQ(n[i].out, p[i].out) << i;
  }
  EXPECT_EQ(p[0].out, (std::vector<float>{2, 5, 0}));
  EXPECT_EQ(p[0].in, (std::vector<float>{-1, -4, 0})) << "the next key's in tangent";
  // Converted: values and tangent heights in radians.
  EXPECT_FLOAT_EQ(a[0].value, static_cast<float>(M_PI));
  EXPECT_FLOAT_EQ(a[0].out[1], static_cast<float>(M_PI / 2));
  EXPECT_EQ(a[0].out[0], 1.0f);
}

TEST_F(Channel, SamplingThinningAndKeyEdits) {
  XSItoZQR::Motion m(0);
  ASSERT_TRUE(m.IsSampled());
  m.SetKeyCount(5);
  const double values[5] = {0, 1, 2, 2, 2};
  for (int i = 0; i < 5; ++i) m.SampleValue(i, 10 + i, values[i]);
  m.SampleValue(7, 99, 1);  // past the keys: ignored
  m.ReduceKeys();
  EXPECT_EQ(m.GetCount(), 3) << "keys on a line between their neighbours go";
  m.OutputKeys(false);
  EXPECT_EQ(Frames(*m.GetHandle()), (std::vector<float>{10, 12, 14}));

  // A keyed channel is never thinned, and sampling overwrites only at the
  // exact key frames, in order.
  XSItoZQR::Motion keyed(2);
  keyed.SetSampledFrom(nullptr);
  bool off = false;
  keyed.SetSampledFrom(&off);
  keyed.SetKeyCount(3);
  keyed.SetKey(0, 1, 0, 0, 0, 0, 0);
  keyed.SetKey(1, 2.5, 0, 0, 0, 0, 0);
  keyed.SetKey(2, 3, 0, 0, 0, 0, 0);
  for (int f = 1; f <= 3; ++f) keyed.SampleValue(f - 1, f, 10.0 * f);
  keyed.ReduceKeys();
  EXPECT_EQ(keyed.GetCount(), 3);
  EXPECT_EQ(keyed.Keys()[0].value, 10.0);
  EXPECT_EQ(keyed.Keys()[1].value, 0.0) << "2.5 is never sampled";
  EXPECT_EQ(keyed.Keys()[2].value, 0.0) << "the cursor waits at 2.5";
  EXPECT_EQ(keyed.FindKey(2.505), 1);
  EXPECT_EQ(keyed.FindKey(2.6), -1);
  keyed.DivideFrames(0);
  EXPECT_EQ(keyed.GetKeyFrame(1), 2.5);
  EXPECT_EQ(keyed.GetKeyFrame(7), 0.0);
  keyed.RemapFrames(100, 1, 0.5);
  EXPECT_EQ(keyed.GetKeyFrame(2), 104.0);
}

}  // namespace
