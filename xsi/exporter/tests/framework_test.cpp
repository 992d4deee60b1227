// The XE framework: kinds, constraints, the exporter's string, the default
// output name, and the sampling of a top object frame by frame and layer by
// layer.
#include <map>

#include "progress.h"
#include "scene_driver.h"
#include "xe/export_options.h"
#include "xe/xe_node.h"
#include "xe/xe_object.h"
#include "xe/xsi_helpers.h"
#include "xsiexp_test_support.h"

namespace {

using namespace xsiexp;
using namespace xsiexp_test;
using XSI::CRef;

// Looks a name up in the loaded scene, so LoadText has to come first. A dotted name goes deeper:
// "a.Track1" is a property of object a, and "a.Track1.mute" a parameter of that property.
CRef Ref(const wchar_t* name) {
  CRef ref;
  ref.Set(name);
  return ref;
}

class Framework : public HostTest {};

// Kind 0 alone does not say whether an object is exported: the null and the cube both give 0, but
// only the null is exportable. A model has kind 7 when it is a member of InstanceGroup, as Inst
// is; Plain is not and stays at 0.
TEST_F(Framework, KindsOfHostObjects) {
  LoadText(R"({"objects": [
    {"name": "m", "type": "polymsh"}, {"name": "c", "type": "camera"}, {"name": "l", "type": "light"},
    {"name": "r", "type": "root", "children": [{"name": "b", "type": "bone"}, {"name": "e", "type": "eff"}]},
    {"name": "n", "type": "null"}, {"name": "q", "type": "cube"}, {"name": "cl", "type": "crvlist"},
    {"name": "Inst", "type": "#model"}, {"name": "Plain", "type": "#model"}],
    "groups": [{"name": "InstanceGroup", "members": ["Inst"]}]})");
  struct Case {
    const wchar_t* name;
    int kind;
    bool exportable;
  };
  for (Case c : {Case{L"m", 1, true}, Case{L"c", 5, true}, Case{L"l", 6, true}, Case{L"r", 2, true},
                 Case{L"b", 3, true}, Case{L"e", 4, true}, Case{L"n", 0, true}, Case{L"q", 0, false},
                 Case{L"cl", 0, false}, Case{L"Inst", 7, true}, Case{L"Plain", 0, true}}) {
    // Starts as the opposite of the expected answer, so the check fails if GetNodeKind leaves the
    // flag unwritten.
    bool exportable = !c.exportable;
    EXPECT_EQ(GetNodeKind(Ref(c.name), &exportable), c.kind) << XSI::CString(c.name).GetUtf8String();
    EXPECT_EQ(exportable, c.exportable) << XSI::CString(c.name).GetUtf8String();
  }
}

TEST_F(Framework, ConstraintsAnimatedFurtherUpTheChainCount) {
  LoadText(R"({"objects": [
    {"name": "mover", "type": "null", "parameters": {"posx": {"keys": [[1, 0], [10, 5]]}}},
    {"name": "still", "type": "null", "constraints": [{"type": "position", "by": ["mover"]}]},
    {"name": "follower", "type": "null", "constraints": [{"type": "direction", "by": ["still"]}]},
    {"name": "alone", "type": "null", "constraints": [{"type": "position", "by": ["other"]}]},
    {"name": "other", "type": "null"}]})");
  // The item only serves to make the calls; the object in question is the argument. The chain is
  // follower to still to mover, and mover has the keys, so both follower and still count. Mover
  // itself does not, for it has keys but no constraint, and alone hangs on an object that never
  // moves.
  XEBase item(Ref(L"follower"));
  EXPECT_TRUE(item.IsConstraintAnimated(Ref(L"follower")));
  EXPECT_TRUE(item.IsConstraintAnimated(Ref(L"still")));
  EXPECT_FALSE(item.IsConstraintAnimated(Ref(L"alone")));
  EXPECT_FALSE(item.IsConstraintAnimated(Ref(L"mover")));
  EXPECT_FALSE(HasNonPositionConstraint(XSI::X3DObject(Ref(L"still"))));
  EXPECT_TRUE(HasNonPositionConstraint(XSI::X3DObject(Ref(L"follower"))));
  EXPECT_EQ(GetPositionConstrainer(XSI::X3DObject(Ref(L"still"))).GetName(), XSI::CString(L"mover"));
  EXPECT_FALSE(GetPositionConstrainer(XSI::X3DObject(Ref(L"follower"))).IsValid());
}

TEST_F(Framework, TheExportersStringIsShiftJisAndNamesItsLossesOnce) {
  CStringEX text(XSI::CString(L"\u30ce\u30fc\u30c9"));  // katakana
  EXPECT_STREQ(text.GetAsciiText(), "\x83\x6d\x81\x5b\x83\x68");
  CStringEX back("\x83\x6d\x81\x5b\x83\x68");
  EXPECT_TRUE(back.Text() == text.Text());
  // 0x83 opens a two-byte character and nothing follows it. The conversion gives an empty string
  // instead of a partial one.
  CStringEX bad("\x83");  // half a character
  EXPECT_TRUE(bad.IsEmpty());

  // Reading the log also empties it, so the count below covers only the lossy string.
  LogTexts();
  CStringEX lossy(XSI::CString(L"caf\u00e9\u20ac"));
  // Neither the accented letter nor the euro sign exists in code page 932, so each becomes one
  // "?". Asking for the bytes a second time must not log the loss again.
  EXPECT_STREQ(lossy.GetAnsiText(), "caf??");
  lossy.GetAsciiText();
  std::vector<std::string> log = LogTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("caf??"), std::string::npos);

  char buffer[8] = "xxxxxxx";
  // CopyTo writes exactly the bytes asked for and no terminator: the x characters after "caf" are
  // still there.
  EXPECT_EQ(lossy.CopyTo(buffer, 3), 3);
  EXPECT_STREQ(buffer, "cafxxxx");
  EXPECT_EQ(lossy.Find(CStringEX("f?")), 2);
  EXPECT_EQ(lossy.Find(CStringEX("x")), -1);
}

TEST_F(Framework, TheDefaultOutputName) {
  LoadText(R"({"scene": {"name": "Shot9"}, "objects": [{"name": "a", "type": "null"}]})");
  EXPECT_EQ(GetDefaultOutputName(true), "Shot9");
  LoadText(R"({"scene": {"name": "Shot9"}, "objects": [{"name": "a", "type": "null"},
    {"name": "Rig", "type": "#model", "children": [{"name": "Inner", "type": "#model"}]}], "selection": ["a"]})");
  // With true, a selected object gives the name, and the scene name serves when nothing is
  // selected. With false the selection is passed over and the top model Rig is taken, not the
  // model inside it.
  EXPECT_EQ(GetDefaultOutputName(true), "a");
  EXPECT_EQ(GetDefaultOutputName(false), "Rig");
}

// A node that asks to be sampled and records what it is given.
class RecordingNode : public XENode {
 public:
  explicit RecordingNode(XEObject* owner) : XENode(owner) {}
  // Without these two marks the object would have no reason to run its frame loop for this node,
  // and the lists below would stay empty.
  void Read() override {
    SetAnimated(true);
    SetSampled(true);
  }
  void Sample(int index, double frame) override { frames.emplace_back(index, frame); }
  void SampleLayer(int index, double frame, int layer) override {
    // Reads the host's current frame at the moment of the call, which shows whether the playhead
    // had already been moved for this sample.
    double current = GetParameterValueByPath(L"PlayControl.current");
    layerFrames.push_back({layer, index, frame, current});
  }
  std::vector<std::pair<int, double>> frames;
  struct LayerFrame {
    int layer, index;
    double frame, current;
  };
  std::vector<LayerFrame> layerFrames;
};

class RecordingObject : public XEObject {
 public:
  explicit RecordingObject(const CRef& ref, bool layered) : XEObject(ref) {
    node_ = new RecordingNode(this);
    // The presence of a layer array is what makes the object sample layer by layer instead of over
    // the play range.
    if (layered) layers_ = new XETRSMotionLayerArray;
  }
  // The cast holds because the constructor puts a RecordingNode into node_.
  RecordingNode* Node() const { return static_cast<RecordingNode*>(node_); }
};

TEST_F(Framework, FrameSamplingCoversThePlayRangeWithoutMovingTheCurrentFrame) {
  LoadText(R"({"frames": {"start": 3, "end": 7, "current": 12}, "objects": [{"name": "a", "type": "null"}]})");
  ProgressReset();
  RecordingObject object(Ref(L"a"), false);
  object.Read();
  // Indices count from 0 while frames start at the scene's first frame, and the last frame is
  // included: 3 to 7 gives five samples.
  std::vector<std::pair<int, double>> expected = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}};
  EXPECT_EQ(object.Node()->frames, expected);
  EXPECT_EQ(static_cast<double>(GetParameterValueByPath(L"PlayControl.current")), 12.0);
  // The frame loop's share, 200/100 per frame, fits in the reserve.
  EXPECT_EQ(ProgressGetRange(), 200);

  // out < in: nothing sampled, the range still asked for.
  LoadText(R"({"frames": {"start": 9, "end": 4}, "objects": [{"name": "a", "type": "null"}]})");
  // The progress state lives outside the object, so it is reset before each reading; otherwise the
  // first object's share would be added to the second's.
  ProgressReset();
  RecordingObject empty(Ref(L"a"), false);
  empty.Read();
  // With start 9 and end 4 the frame count is 4 - 9 + 1 = -4, and at 2 per frame the range comes
  // to -8.
  EXPECT_TRUE(empty.Node()->frames.empty());
  // A total below the reserve: a negative range and no reserve.
  EXPECT_EQ(ProgressGetRange(), -8);
  ProgressClear();
}

TEST_F(Framework, LayerSamplingPlaysEachLayerAloneAndUnmutesAllAtTheEnd) {
  LoadText(R"({"frames": {"start": 1, "end": 50}, "objects": [{"name": "a", "type": "null", "properties": [
    {"name": "Track1", "parameters": {"mute": true}}, {"name": "Track2", "parameters": {"mute": false}}]}]})");
  ProgressReset();
  RecordingObject object(Ref(L"a"), true);
  CRef t1 = Ref(L"a.Track1"), t2 = Ref(L"a.Track2");
  ASSERT_TRUE(t1.IsValid());
  // Adding the same track again returns its old index, so the count stays at 2.
  EXPECT_EQ(object.Layers()->FindOrAdd(t1), 0);
  EXPECT_EQ(object.Layers()->FindOrAdd(t2), 1);
  EXPECT_EQ(object.Layers()->FindOrAdd(t1), 0);
  ASSERT_EQ(object.Layers()->GetCount(), 2);
  XETRSMotionLayer* first = object.GetMotionLayer(t1);
  first->start = 10;
  first->duration = 2;
  object.GetMotionLayer(t2)->start = 20;
  EXPECT_EQ(object.GetLayerStart(0), 10.0);
  EXPECT_EQ(object.GetLayerDuration(0), 2.0);
  // An index past the end gives 0 and does not fail.
  EXPECT_EQ(object.GetLayerStart(5), 0.0);

  object.Read();
  // Layer 0 from 10 to 12, layer 1 (duration 0) at its start only.
  std::vector<std::pair<int, double>> expected = {{0, 10}, {1, 11}, {2, 12}, {0, 20}};
  // The index starts again at 0 for each layer. The end is included, so a duration of 2 gives
  // three samples, and the scene's own range of 1 to 50 plays no part.
  EXPECT_EQ(object.Node()->frames, expected);
  ASSERT_EQ(object.Node()->layerFrames.size(), 4u);
  EXPECT_EQ(object.Node()->layerFrames[3].layer, 1);
  EXPECT_EQ(object.Node()->layerFrames[0].current, 10.0);
  // Track1 was muted at the start and is not put back: every layer ends unmuted.
  EXPECT_EQ(static_cast<bool>(XSI::Parameter(Ref(L"a.Track1.mute")).GetValue()), false);
  EXPECT_EQ(static_cast<bool>(XSI::Parameter(Ref(L"a.Track2.mute")).GetValue()), false);
  // Unlike sampling over the play range, this leaves the current frame on the last one sampled.
  EXPECT_EQ(static_cast<double>(GetParameterValueByPath(L"PlayControl.current")), 20.0);
  int refreshes = 0;
  for (const std::string& c : kxxsi::CommandLog()) refreshes += c.rfind("Refresh", 0) == 0;
  // Two refreshes for four samples: they do not come with each sample.
  EXPECT_EQ(refreshes, 2);
  ProgressClear();
}

}  // namespace
