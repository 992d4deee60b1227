// Key lists: selection, values by channel, interpolation types, tangent
// parameters, FCurves and pruning.
#include "keys.h"

#include <mth_shell.h>

#include <maya/global.h>
#include <maya/host.h>

#include <gtest/gtest.h>
#include <zqr2.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The defaults let a test give only time and value, as in {5, 1}. Such a key has Bezier sides and
// tangents of non-zero length, both with slope 3: 0.3 / 0.1 and 0.6 / 0.2.
struct TableKey {
  float time, value;
  int inType = kMthMayaBezier, outType = kMthMayaBezier;
  float ix = 0.1f, iy = 0.3f, ox = 0.2f, oy = 0.6f;
};

// Keys as a table, so that any tangent can be tried.
class TableReader : public MthKeyReader {
 public:
  explicit TableReader(std::vector<TableKey> keys, int pre = 0, int post = 0)
      : keys_(std::move(keys)), pre_(pre), post_(post) {}
  int Count() const override { return static_cast<int>(keys_.size()); }
  // The index is not checked here or in the other getters; it must lie between 0 and Count() - 1.
  float Time(int key) const override { return keys_[key].time; }
  float Value(int key) const override { return keys_[key].value; }
  int Interpolation(int key, bool inSide) const override { return inSide ? keys_[key].inType : keys_[key].outType; }
  void Tangent(int key, bool inSide, float* x, float* y) const override {
    *x = inSide ? keys_[key].ix : keys_[key].ox;
    *y = inSide ? keys_[key].iy : keys_[key].oy;
  }
  // Both repeat types are 0 unless the constructor is given others.
  int RepeatType(bool before) const override { return before ? pre_ : post_; }
  bool Typical() const override { return true; }

 private:
  std::vector<TableKey> keys_;
  int pre_, post_;
};

// A key as read back from a list. Type and parameters stay 0 when the list is not of the typical
// kind, so a zero there can also mean that they were not read.
struct Key {
  float frame = 0, value = 0;
  int type = 0;
  float in[3] = {}, out[3] = {};
};

// Copies the keys out of the handle, so the caller may refill the same handle afterwards. An
// invalid handle gives an empty vector, which lets tests check the size instead of the handle.
std::vector<Key> ReadList(ZQR_HANDLE* list) {
  std::vector<Key> keys(zqIsValidHandle(list) ? zqGetHandleDataCount(list) : 0);
  for (size_t i = 0; i < keys.size(); ++i) {
    int index = static_cast<int>(i);
    zqGetValueFloat(list, index, ZQM_FRAME, &keys[i].frame);
    zqGetValueFloat(list, index, ZQM_KEY, &keys[i].value);
    int32_t type = 0;
    // Only this kind of list is asked for type and parameters; plain float key lists are read for
    // frame and value alone.
    if (zqGetHandleType(list) == kMthTypicalFloatKeyList) {
      zqGetValueSint32(list, index, ZQM_TYPE, &type);
      zqGetFloatX(list, index, ZQM_INPARAM, keys[i].in);
      zqGetFloatX(list, index, ZQM_OUTPARAM, keys[i].out);
    }
    keys[i].type = type;
  }
  return keys;
}

std::vector<float> Frames(const std::vector<Key>& keys) {
  std::vector<float> frames;
  for (const Key& k : keys) frames.push_back(k.frame);
  return frames;
}

// Every test starts with an empty scene and no pending messages, because both the scene and the
// message list are shared by the whole process. The handle library has to be running before a test
// creates its first handle.
class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    zqSysInitSystem();
    kxmaya::ResetScene();
    // The result is dropped on purpose: a warning left by an earlier test must not count in a test
    // that looks for one.
    kxmaya::TakeMessages();
  }
  void TearDown() override {
    kxmaya::ResetScene();
    zqSysExitSystem();
  }
  // A fatal failure here leaves only this helper; the calling test goes on with whatever scene
  // there is.
  void Load() {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixture(std::string(MAYA_EXPORT_FIXTURES) + "/keys.json", &error)) << error;
  }
  // An unknown name gives a null object, as the list then has no entry to read.
  static MObject Node(const char* name) {
    MSelectionList list;
    MObject node;
    if (list.add(name)) list.getDependNode(0, node);
    return node;
  }
  // Reads the key list of the first FCurve only. If there is none, the handle stays empty and so
  // does the result.
  static std::vector<Key> FCurveKeys(ZQR_HANDLE* fcurve) {
    ZQR_HANDLE list{};
    zqGetHandle(fcurve, 0, ZQM_KEY, &list);
    return ReadList(&list);
  }
  // Start and end frame, then two rates: the third number is written to the FCurve as its frame
  // rate, the fourth (fps) scales tangent lengths. Here both are 30, so tests that must tell them
  // apart build a range of their own.
  MthKeyRange range_{5, 10, 30, 30};
};

TEST_F(Keys, MarginAndStrictSelection) {
  TableReader keys({{1, 0}, {5, 1}, {10, 2}, {20, 3}});
  struct Case {
    float start, end;
    int marginFirst, marginLast, strictFirst, strictLast;
  };
  // The keys at 1, 5, 10 and 20 have the indices 0 to 3. An empty strict selection is written with
  // its last index one below its first, as in 2 to 1.
  const Case cases[] = {
      {5, 10, 0, 2, 1, 2},   // the key before the range comes along, none after an end key
      {6, 9, 1, 2, 2, 1},    // one key each side, none inside
      {0, 30, 0, 3, 0, 3},   // all
      {21, 30, 0, 3, 4, 3},  // past the last key: the whole curve by margin, nothing strict
  };
  for (const Case& c : cases) {
    // No case expects -9, so an output that the call leaves unset is noticed.
    int first = -9, last = -9;
    mthSelectKeysWithMargin(keys, c.start, c.end, &first, &last);
    EXPECT_EQ(first, c.marginFirst) << c.start;
    EXPECT_EQ(last, c.marginLast) << c.start;
    mthSelectKeysStrict(keys, c.start, c.end, &first, &last);
    // For an empty selection only the count is compared, since its first index carries no meaning:
    // 1 - 2 + 1 gives 0. Otherwise the count and the first index together also fix the last.
    EXPECT_EQ(last - first + 1, std::max(0, c.strictLast - c.strictFirst + 1)) << c.start;
    if (c.strictLast >= c.strictFirst) {
      EXPECT_EQ(first, c.strictFirst) << c.start;
    }
  }
  // Curve values take the margin, evaluated colours the strict keys.
  ZQR_HANDLE fcurve{};
  ASSERT_EQ(mthGetChannelKeys(&fcurve, keys, MthKeyChannel{10, false, false, 0, {}}, range_), 3);
  EXPECT_EQ(Frames(FCurveKeys(&fcurve)), (std::vector<float>{1, 5, 10}));
  // The fourth field is the side flag passed to the evaluator. At frame 5 the value is 5 * 10 + 1
  // = 51, while the table holds 1, so the two sources cannot be confused.
  MthKeyChannel colour{14, false, false, 1, [](float frame, int flag) { return frame * 10 + flag; }};
  ASSERT_EQ(mthGetChannelKeys(&fcurve, keys, colour, range_), 2);
  std::vector<Key> read = FCurveKeys(&fcurve);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].frame, 5);
  EXPECT_EQ(read[0].value, 51);  // evaluated, with the caller's side flag
  // Nothing selected: nothing created.
  ZQR_HANDLE untouched{};
  // Between 6 and 9 there is no key, and the strict rule does not reach out to the neighbours at 5
  // and 10.
  EXPECT_EQ(mthGetChannelKeys(&untouched, keys, colour, MthKeyRange{6, 9, 30, 30}), 0);
  EXPECT_FALSE(zqIsValidHandle(&untouched));
}

TEST_F(Keys, TypicalKeysTypesAndParameters) {
  const float fps = 24;
  MthKeyRange range{0, 100, 30, fps};
  // A single key is a last key, without parameters.
  ZQR_HANDLE list{};
  ASSERT_EQ(mthGetTypicalKeys(&list, TableReader({{1, 4}}), MthKeyChannel{10, false, false, 0, {}}, range), 1);
  std::vector<Key> one = ReadList(&list);
  EXPECT_EQ(one[0].type, 0x804);
  for (float v : one[0].in) EXPECT_EQ(v, 0);
  for (float v : one[0].out) EXPECT_EQ(v, 0);

  // A written key describes the segment up to the next key: its out parameters come from its own
  // out tangent, its in parameters from the in tangent of the key after it. The type follows the
  // out side, so the third key, spline in and linear out, is written as linear.
  TableReader keys({{1, 0, kMthMayaBezier, kMthMayaBezier, 0.1f, 0.3f, 0.2f, 0.6f},
                    {5, 1, kMthSiSpline, kMthSiSpline, 0.25f, 0.5f, 0.5f, 2.0f},
                    {9, 2, kMthSiSpline, kMthMayaLinear, 0.0f, 1.0f, 0.0f, 1.0f},
                    {12, 3, kMthMayaConstant, kMthMayaConstant, 0.1f, 0.1f, 0.1f, 0.1f}});
  ZQR_HANDLE fcurve{};
  ASSERT_EQ(mthGetChannelTypicalKeys(&fcurve, keys, MthKeyChannel{10, false, false, 0, {}}, range), 4);
  std::vector<Key> k = FCurveKeys(&fcurve);
  ASSERT_EQ(k.size(), 4u);
  EXPECT_EQ(k[0].type, kMthMayaBezier);
  // Bezier parameters are a third of the tangent, with the length turned from seconds into frames:
  // 0.2 * 24 / 3 = 1.6 frames and 0.6 / 3 = 0.2 in value. The in side is negated, giving -0.25 *
  // 24 / 3 = -2.
  EXPECT_FLOAT_EQ(k[0].out[0], 0.2f * fps / 3);
  EXPECT_FLOAT_EQ(k[0].out[1], 0.6f / 3);
  EXPECT_FLOAT_EQ(k[0].in[0], -0.25f * fps / 3);  // the next key's in tangent
  EXPECT_FLOAT_EQ(k[0].in[1], -0.5f / 3);
  EXPECT_EQ(k[0].in[2], 0);
  EXPECT_EQ(k[1].type, kMthSiSpline);
  // A spline key stores one slope per frame instead of a vector: 2 / (0.5 * 24), about 0.167.
  EXPECT_FLOAT_EQ(k[1].out[0], 2.0f / (0.5f * fps));
  EXPECT_EQ(k[1].in[0], 0);  // next key's in tangent has no length: 0, not inf
  EXPECT_EQ(k[2].type, kMthMayaLinear);
  EXPECT_EQ(k[2].out[0], 0);
  // The last key gets this type whatever its own interpolation is; in the table it is constant on
  // both sides.
  EXPECT_EQ(k[3].type, 0x804);
  bool warned = false;
  // One message with the word is enough; the test does not fix which key caused it or how many
  // there are.
  for (const std::string& m : kxmaya::TakeMessages()) warned |= m.find("Warning") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(Keys, SlopeOfAVerticalTangentIsZero) {
  // The tangents have height but no length, so dividing would give infinity. The in slope of the
  // first key comes from the second key, whose height is -1, which covers the negative sign as
  // well.
  TableReader keys({{1, 0, kMthSiSpline, kMthSiSpline, 0, 1, 0, 1}, {2, 1, kMthSiSpline, kMthSiSpline, 0, -1, 0, 1}});
  ZQR_HANDLE list{};
  ASSERT_EQ(mthGetTypicalKeys(&list, keys, MthKeyChannel{10, false, false, 0, {}}, MthKeyRange{0, 5, 30, 30}), 2);
  std::vector<Key> k = ReadList(&list);
  EXPECT_EQ(k[0].out[0], 0);
  EXPECT_EQ(k[0].in[0], 0);
  EXPECT_TRUE(std::isfinite(k[0].out[0]) && std::isfinite(k[0].in[0]));
}

TEST_F(Keys, ValueRulesByChannel) {
  TableReader keys({{1, 0.25f, kMthMayaBezier, kMthMayaBezier, 0.1f, 0.3f, 0.2f, 0.6f}, {5, 1}});
  MthKeyRange range{0, 10, 30, 30};
  // Opacity is written as transparency.
  ZQR_HANDLE list{};
  mthGetTypicalKeys(&list, keys, MthKeyChannel{13, false, false, 0, {}}, range);
  std::vector<Key> k = ReadList(&list);
  // 1 - 0.25 = 0.75. Turning the value over also turns the tangent heights: out becomes -0.2, and
  // in, normally negative, becomes +0.1. The in height is the default 0.3 of the second key.
  EXPECT_FLOAT_EQ(k[0].value, 0.75f);
  EXPECT_FLOAT_EQ(k[0].out[1], -0.6f / 3);
  EXPECT_FLOAT_EQ(k[0].in[1], 0.3f / 3);
  // A cone volume light's rotateX is a quarter turn lower, by every builder.
  mthGetTypicalKeys(&list, keys, MthKeyChannel{3, false, true, 0, {}}, range);
  EXPECT_FLOAT_EQ(ReadList(&list)[0].value, 0.25f - 1.5707964f);
  ZQR_HANDLE fcurve{};
  mthGetChannelKeys(&fcurve, keys, MthKeyChannel{3, false, true, 0, {}}, range);
  EXPECT_FLOAT_EQ(FCurveKeys(&fcurve)[1].value, 1 - 1.5707964f);
  // Joints are evaluated, never read from the curve.
  MthKeyChannel joint{4, true, false, 1, [](float frame, int flag) { return frame + 100 * flag; }};
  mthGetChannelKeys(&fcurve, keys, joint, range);
  EXPECT_EQ(FCurveKeys(&fcurve)[1].value, 5);
  mthGetTypicalKeys(&list, keys, joint, range);
  EXPECT_EQ(ReadList(&list)[0].value, 1);
}

TEST_F(Keys, CurveReaderFCurveAndUnits) {
  Load();
  MFnAnimCurve curve(Node("moveX"));
  MthCurveKeyReader keys(curve);
  // The written rate of 30 differs from the session's 24 on purpose: the control below must show
  // 30, the tangent lengths must be scaled with 24.
  MthKeyRange range{5, 10, 30, mthSessionFps()};
  EXPECT_EQ(range.fps, 24);
  ZQR_HANDLE fcurve{};
  ASSERT_EQ(mthGetChannelTypicalKeys(&fcurve, keys, MthKeyChannel{0, false, false, 0, {}}, range), 2);
  ZQR_HANDLE control{};
  zqGetHandle(&fcurve, 0, ZQM_ANIMCONTROL, &control);
  float start = 0, end = 0, rate = 0;
  zqGetValueFloat(&control, 0, ZQM_STARTFRAME, &start);
  zqGetValueFloat(&control, 0, ZQM_ENDFRAME, &end);
  zqGetValueFloat(&control, 0, ZQM_FRAMERATE, &rate);
  EXPECT_EQ(start, 1);  // the whole curve, not the keys taken
  EXPECT_EQ(end, 20);
  EXPECT_EQ(rate, 30);
  int32_t pre = 0, post = 0;
  zqGetValueSint32(&fcurve, 0, ZQM_PREREPEATTYPE, &pre);
  zqGetValueSint32(&fcurve, 0, ZQM_POSTREPEATTYPE, &post);
  EXPECT_EQ(pre, 4);  // oscillate
  EXPECT_EQ(post, 5);  // linear
  std::vector<Key> k = FCurveKeys(&fcurve);
  EXPECT_EQ(k[0].type, kMthMayaBezier);  // weighted
  EXPECT_FLOAT_EQ(k[1].value, 0.09f);  // in metres; tangents stay as they are
  float ox = 0, oy = 0;
  // Index 0 is the curve's first key, at frame 1 and so before the range; it is taken because
  // typical keys of an FCurve use the margin selection. The height is only divided by 3, without
  // the change to metres that the values get.
  curve.getTangent(0, ox, oy, false);
  EXPECT_FLOAT_EQ(k[0].out[0], ox * 24 / 3);
  EXPECT_FLOAT_EQ(k[0].out[1], oy / 3);
}

TEST_F(Keys, PruningKeepsDrivenAndChangingChannels) {
  Load();
  // Builds a plain key list with one key a frame, starting at frame 0.
  auto makeList = [](std::vector<float> values) {
    ZQR_HANDLE list{};
    zqCreateHandle(&list, static_cast<int>(values.size()), kMthFloatKeyList);
    for (size_t i = 0; i < values.size(); ++i) {
      zqSetValueFloat(&list, static_cast<int>(i), ZQM_FRAME, static_cast<float>(i));
      zqSetValueFloat(&list, static_cast<int>(i), ZQM_KEY, values[i]);
    }
    return list;
  };
  ZQR_HANDLE trs{};
  zqCreateHandle(&trs, 1, ZQM_TRSMOTION);
  // X driven and constant, Y driven, Z constant and free.
  ZQR_HANDLE lists[3] = {makeList({2, 2}), makeList({2, 2}), makeList({3, 3, 3})};
  zqSetHandleX(&trs, 0, ZQM_TRANSLATION, lists);
  ZQR_HANDLE scales[3] = {makeList({1, 2}), makeList({1, 1}), makeList({NAN, NAN})};
  zqSetHandleX(&trs, 0, ZQM_SCALE, scales);
  mthPruneStaticChannels(&trs, Node("box"), 0);
  mthPruneStaticChannels(&trs, Node("box"), 2);
  ZQR_HANDLE read[3] = {};
  zqGetHandleX(&trs, 0, ZQM_TRANSLATION, read);
  EXPECT_TRUE(zqIsValidHandle(&read[0]));
  EXPECT_TRUE(zqIsValidHandle(&read[1]));
  EXPECT_FALSE(zqIsValidHandle(&read[2]));
  // The same array is read into again, so the second entry has to change from valid to invalid for
  // the check to pass.
  zqGetHandleX(&trs, 0, ZQM_SCALE, read);
  EXPECT_TRUE(zqIsValidHandle(&read[0]));
  EXPECT_FALSE(zqIsValidHandle(&read[1]));
  EXPECT_TRUE(zqIsValidHandle(&read[2]));  // unordered values count as different

  ZQR_HANDLE camera{};
  zqCreateHandle(&camera, 1, 0x25000);
  ZQR_HANDLE target[3] = {makeList({0, 5e-9f}), makeList({-1, -1}), makeList({0, 1})};
  zqSetHandleX(&camera, 0, ZQM_TARGET, target);
  // With a null node nothing can be driven, so the values alone decide. A difference of 5e-9 still
  // counts as constant.
  mthPruneStaticChannels(&camera, MObject::kNullObj, 4);
  zqGetHandleX(&camera, 0, ZQM_TARGET, read);
  EXPECT_FALSE(zqIsValidHandle(&read[0]));
  EXPECT_TRUE(zqIsValidHandle(&read[1]));
  EXPECT_TRUE(zqIsValidHandle(&read[2]));
}

TEST_F(Keys, UnionTimesFindTheFirstOwnKeyOfTheirFrame) {
  auto records = [](std::vector<float> frames) {
    std::vector<MthKeyRecord> out;
    for (float f : frames) out.push_back(MthKeyRecord{f, f * 10});
    return out;
  };
  // The union of all key times, in rising order. Each expected list has one entry for each of
  // these times: the index of the own key there, or -1.
  const std::vector<float> times = {1, 2, 5, 7, 10};
  struct Case {
    std::vector<float> own;
    std::vector<int> found;
  };
  const Case cases[] = {
      {{1, 5, 10}, {0, -1, 1, -1, 2}},
      {{}, {-1, -1, -1, -1, -1}},
      {{5, 5, 7}, {-1, -1, 0, 2, -1}},   // the first of two keys at one frame
      {{10, 1, 7}, {1, -1, -1, 2, 0}},   // out of time order: searched time by time
  };
  for (const Case& c : cases) {
    std::vector<MthKeyRecord> own = records(c.own);
    EXPECT_EQ(mthMatchKeyFrames(times, own), c.found);
    // The second search takes the keys as a flat array of frame and value in turn, but its count
    // is in keys, not floats. Both searches must give the same answer in every case, also for no
    // keys at all.
    std::vector<float> pairs;
    for (const MthKeyRecord& r : own) {
      pairs.push_back(r.frame);
      pairs.push_back(r.value);
    }
    for (size_t m = 0; m < times.size(); ++m) {
      int index = -1;
      bool hit = mthFindFloatKey(times[m], static_cast<int>(own.size()), pairs.data(), &index);
      // The index is looked at only after a hit; a miss is reported by the return value.
      EXPECT_EQ(hit ? index : -1, c.found[m]) << times[m];
    }
  }
}

TEST_F(Keys, StepAndQuaternionKeysAtStrictKeys) {
  TableReader keys({{1, 1}, {5, 0}, {10, 1}, {20, 0}});
  ZQR_HANDLE list{};
  // The range from 5 to 10 takes the two middle keys only. With the margin rule the key at 1 would
  // come along and the count would be 3.
  ASSERT_EQ(mthGetStepKeys(&list, keys, MthKeyChannel{9, false, false, 0, {}}, range_), 2);
  std::vector<Key> k = ReadList(&list);
  EXPECT_EQ(k[0].type, 0x803);
  EXPECT_EQ(k[1].type, 0x804);
  EXPECT_EQ(k[0].value, 0);
  // The callback sets the first component only, so the 1 found in the last one below shows that
  // the builder fills in an identity quaternion before calling it.
  ASSERT_EQ(mthGetQuaternionKeys(&list, keys, range_, [](float frame, float q[4]) { q[0] = frame; }), 2);
  float q[4] = {};
  zqGetFloatX(&list, 1, ZQM_KEY, q);
  EXPECT_EQ(q[0], 10);
  EXPECT_EQ(q[3], 1);
  // The two numberings differ, so an order must pass through the map: 2 stays 2, but 4 becomes 1
  // and 6 becomes 5.
  EXPECT_EQ(mthMapRotationOrder(2), 2);
  EXPECT_EQ(mthMapRotationOrder(4), 1);
  EXPECT_EQ(mthMapRotationOrder(6), 5);
}

}  // namespace
