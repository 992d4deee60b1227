// The mixer from fixtures: tracks and their parameters, clips and compound
// clips, the "ActionClip" with its action source, weight and time control.
#include "xsi_test_support.h"

#include <xsi/scene.h>

namespace {

using namespace XSI;

class XsiMixer : public kxxsi_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Load("shapes.json");
  }
  static CRefArray Enum(const CString& path) {
    CValueArray args;
    args.Add(CValue(path));
    args.Add(CValue(true));
    CValue result;
    EXPECT_EQ(Application().ExecuteCommand(L"EnumElements", args, result), CStatus::OK) << path.GetUtf8String();
    return result;
  }
};

TEST_F(XsiMixer, TracksHoldClipsAndCompoundClipsHoldTracks) {
  Mixer mixer = Application().GetActiveSceneRoot().GetMixer();
  ASSERT_TRUE(mixer.IsValid());
  EXPECT_FALSE(Model(Ref(L"null1")).GetMixer().IsValid());
  CRefArray tracks = mixer.GetTracks();
  ASSERT_EQ(tracks.GetCount(), 3);
  struct Row {
    const wchar_t* name;
    const wchar_t* type;
    bool mute;
    double start, duration;
  };
  const Row rows[] = {{L"ShapeTrack", siTrackShapeType, false, 0, 0},
                      {L"Anim", siTrackAnimationType, false, 0.5, 1},
                      {L"Layered", siTrackAnimationType, true, 0, 0}};
  for (long i = 0; i < 3; ++i) {
    Track track(tracks[i]);
    EXPECT_EQ(track.GetName(), CString(rows[i].name));
    EXPECT_EQ(track.GetType(), CString(rows[i].type));
    EXPECT_EQ(static_cast<bool>(track.GetParameterValue(L"mute")), rows[i].mute);
    EXPECT_EQ(static_cast<double>(track.GetParameterValue(L"ContainerStart")), rows[i].start);
    EXPECT_EQ(static_cast<double>(track.GetParameterValue(L"ContainerDuration")), rows[i].duration);
  }
  CRefArray clips = Track(tracks[0]).GetClips();
  ASSERT_EQ(clips.GetCount(), 2);
  EXPECT_EQ(SIObject(clips.GetItem(CString(L"Frown_Clip"))).GetFullName(),
            CString(L"Scene_Root.Mixer.ShapeTrack.Frown_Clip"));
  EXPECT_EQ(SIObject(clips[0]).GetType(), CString(siClipShapeType));

  CRefArray layered = Track(tracks[2]).GetClips();
  ASSERT_EQ(layered.GetCount(), 1);
  ClipContainer combo(layered[0]);
  ASSERT_TRUE(combo.IsValid());
  EXPECT_TRUE(Clip(layered[0]).IsValid());
  EXPECT_FALSE(ClipContainer(clips[0]).IsValid());
  CRefArray inner = combo.GetTracks();
  ASSERT_EQ(inner.GetCount(), 1);
  EXPECT_EQ(SIObject(Track(inner[0]).GetClips()[0]).GetName(), CString(L"Inner_Clip"));
}

TEST_F(XsiMixer, AClipsActionClipListsItsSourceWeightAndTimeControl) {
  CRefArray elements = Enum(L"Scene_Root.Mixer.Anim.Walk.ActionClip");
  ActionSource source;
  Parameter weight;
  for (long i = 0; i < elements.GetCount(); ++i) {
    if (elements[i].GetClassIDName() == CString(L"ActionSource") && !source.IsValid()) source = elements[i];
    if (SIObject(elements[i]).GetName() == CString(L"Weight")) weight = elements[i];
  }
  ASSERT_TRUE(source.IsValid());
  EXPECT_EQ(source.GetName(), CString(L"WalkAction"));
  EXPECT_EQ(Clip(Ref(L"Scene_Root.Mixer.Anim.Walk")).GetSource(), source.GetRef());
  CRefArray items = source.GetItems();
  ASSERT_EQ(items.GetCount(), 2);
  AnimationSourceItem posx(items[0]);
  EXPECT_EQ(posx.GetTarget(), CString(L"null1.posx"));
  EXPECT_TRUE(posx.GetIsActive());
  FCurve curve(posx.GetSource());
  ASSERT_TRUE(curve.IsValid());
  EXPECT_EQ(curve.GetNumKeys(), 2);
  EXPECT_EQ(static_cast<double>(curve.Eval(CTime(6))), 5.0);
  EXPECT_FALSE(AnimationSourceItem(items[1]).GetIsActive());

  // "Weight" is the clip's "weight", keyed here.
  ASSERT_TRUE(weight.IsValid());
  EXPECT_EQ(weight.GetScriptName(), CString(L"weight"));
  EXPECT_EQ(ProjectItem(Ref(L"Scene_Root.Mixer.Anim.Walk")).GetParameter(L"weight").GetRef(), weight.GetRef());
  EXPECT_TRUE(weight.IsAnimated(siFCurveSource));
  EXPECT_EQ(static_cast<double>(weight.GetValue(7.5)), 0.5);

  // Scripts name the time control in lower case as well.
  CRefArray control = Enum(L"Scene_Root.Mixer.Anim.Walk.actionclip.timectrl");
  CParameterRefArray params(control);
  EXPECT_EQ(static_cast<int>(params.GetValue(L"extrapaft_type")), 3);
  EXPECT_EQ(static_cast<int>(params.GetValue(L"extrapaft_nbbounces")), 2);
  EXPECT_EQ(static_cast<double>(params.GetValue(L"scale")), 1.0);
  CParameterRefArray frown(Enum(L"Scene_Root.Mixer.ShapeTrack.Frown_Clip.ActionClip.timectrl"));
  EXPECT_EQ(static_cast<double>(frown.GetValue(L"startoffset")), 100.0);
  EXPECT_EQ(static_cast<double>(frown.GetValue(L"scale")), 2.0);
  EXPECT_EQ(static_cast<double>(frown.GetValue(L"clipin")), 1.0);
}

}  // namespace
