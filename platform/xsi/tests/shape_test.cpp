// Shape keys and envelopes from fixtures: the mesh at a frame under the
// shape track's mute and the combiner's solo, key groups, copy-shape
// sources, weights on clips and on the cluster, and envelope weights.
#include "xsi_test_support.h"

#include <xsi/scene.h>

#include <vector>

namespace {

using namespace XSI;
using namespace XSI::MATH;

class XsiShapes : public kxxsi_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Load("shapes.json");
  }
  static CVector3 PointAt(const wchar_t* object, long point, double frame) {
    Geometry g = X3DObject(Ref(object)).GetActivePrimitive().GetGeometry(frame);
    return g.GetPoints()[point].GetPosition();
  }
  static CRefArray Enum(const CString& path) {
    CValueArray args;
    args.Add(CValue(path));
    args.Add(CValue(1));
    CValue result;
    Application().ExecuteCommand(L"EnumElements", args, result);
    return result;
  }
};

TEST_F(XsiShapes, WeightedKeysMoveTheMeshUnlessMutedAndASoloedKeyShowsAloneMutedOrNot) {
  Parameter mute(Ref(L"Scene_Root.Mixer.ShapeTrack.mute"));
  Operator combiner(Ref(L"face.polymsh.clustershapecombiner"));
  ASSERT_TRUE(mute.IsValid());
  ASSERT_TRUE(combiner.IsValid());
  struct Case {
    const char* state;
    bool muted, showResult;
    int solo;
    double smileY, frownY;  // points 2 and 3 at frame 6
  };
  const Case cases[] = {
      {"weighted", false, true, 0, 2.0, 0.875},
      {"track muted", true, true, 0, 1.0, 1.0},
      {"Smile soloed", false, false, 1, 3.0, 1.0},
      {"Frown soloed", false, false, 2, 1.0, 0.5},
      {"nothing soloed", false, false, 0, 1.0, 1.0},
      {"solo while showing the result", false, true, 1, 2.0, 0.875},
      {"Smile soloed, track muted", true, false, 1, 3.0, 1.0},
      {"Frown soloed, track muted", true, false, 2, 1.0, 0.5},
      {"nothing soloed, track muted", true, false, 0, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(mute.PutValue(CValue(c.muted)), CStatus::OK);
    combiner.PutParameterValue(L"ShowResult", CValue(c.showResult));
    combiner.PutParameterValue(L"SoloIndex", CValue(c.solo));
    EXPECT_DOUBLE_EQ(PointAt(L"face", 2, 6).GetY(), c.smileY) << c.state;
    EXPECT_DOUBLE_EQ(PointAt(L"face", 3, 6).GetY(), c.frownY) << c.state;
    EXPECT_EQ(PointAt(L"face", 0, 6), CVector3(0, 0, 0)) << c.state;
  }
  // The weight follows its clip's keys; at the current frame (1) it is 0.
  combiner.PutParameterValue(L"ShowResult", CValue(true));
  mute.PutValue(CValue(false));
  EXPECT_DOUBLE_EQ(PointAt(L"face", 2, 11).GetY(), 3.0);
  EXPECT_DOUBLE_EQ(PointAt(L"face", 2, kCurrentTime).GetY(), 1.0);
  // A clip plays its keys from "clipin" on, placed at "startoffset" and
  // "scale" times as fast: local frame 5 is scene frame 102.
  EXPECT_DOUBLE_EQ(PointAt(L"face", 3, 102).GetY(), 1.0 - 0.5 * 0.75);
  // Weights from the cluster's property (no clip of that name).
  EXPECT_DOUBLE_EQ(PointAt(L"blob", 0, 3).GetZ(), 2.0);
}

TEST_F(XsiShapes, TheCombinerListsEveryKeyWithItsGroupInstance) {
  Geometry geometry = X3DObject(Ref(L"face")).GetActivePrimitive().GetGeometry();
  CRefArray clusters = geometry.GetClusters();
  ASSERT_EQ(clusters.GetCount(), 2);  // the shape keys' and the envelope's
  Cluster shape(clusters[0]);
  EXPECT_EQ(shape.GetType(), CString(siVertexCluster));
  CRefArray props = shape.GetProperties();
  ASSERT_EQ(props.GetCount(), 2);
  ShapeKey smile(props[0]), frown(props[1]);
  ASSERT_TRUE(smile.IsValid());
  EXPECT_EQ(smile.GetType(), CString(siClsKeyType));
  EXPECT_EQ(smile.GetShapeGroupName(), CString(L"B"));
  EXPECT_EQ(frown.GetShapeGroupName(), CString(L"a"));
  EXPECT_EQ(smile.GetElements().GetValueSize(), 3);

  Operator combiner(Ref(L"face.polymsh.clustershapecombiner"));
  EXPECT_EQ(combiner.GetType(), CString(siClusterShapeCombinerOpType));
  EXPECT_TRUE(static_cast<bool>(combiner.GetParameterValue(L"ShowResult")));
  EXPECT_EQ(static_cast<int>(combiner.GetParameterValue(L"SoloIndex")), 0);
  CRefArray ports = combiner.GetInputPorts();
  ASSERT_EQ(ports.GetCount(), 2);
  for (long i = 0; i < 2; ++i) {
    Port port(ports[i]);
    EXPECT_EQ(port.GetGroupInstance(), i);
    EXPECT_EQ(SIObject(port.GetTarget()).GetFullName(), SIObject(props[i]).GetFullName());
  }
  EXPECT_EQ(SIObject(props[0]).GetFullName(), CString(L"face.polymsh.Shape.Smile"));

  // The copied key names its source mesh through a copy-shape operator.
  CRefArray elements = Enum(L"face.polymsh.Shape.Frown");
  ASSERT_GE(elements.GetCount(), 1);
  Operator copy(elements[0]);
  EXPECT_EQ(copy.GetType(), CString(siCopyShapeOpType));
  CRefArray inputs = copy.GetInputPorts();
  ASSERT_EQ(inputs.GetCount(), 1);
  SIObject source(Port(inputs[0]).GetTarget());
  EXPECT_EQ(source.GetType(), CString(siPolyMeshType));
  EXPECT_EQ(source.GetFullName(), CString(L"frownTarget.polymsh"));
  EXPECT_EQ(Enum(L"face.polymsh.Shape.Smile").GetCount(), 0);

  // Weights on the cluster: a property after the keys, animated.
  CRefArray blobProps = Cluster(X3DObject(Ref(L"blob")).GetActivePrimitive().GetGeometry().GetClusters()[0])
                            .GetProperties();
  ASSERT_EQ(blobProps.GetCount(), 2);
  ProjectItem weights(blobProps[1]);
  EXPECT_TRUE(weights.IsAnimated(siFCurveSource));
  EXPECT_EQ(Parameter(weights.GetParameters()[0]).GetScriptName(), CString(L"Grow"));

  // Cluster weights may stand for the clips' weights.
  CRefArray proxiedProps =
      Cluster(X3DObject(Ref(L"proxied")).GetActivePrimitive().GetGeometry().GetClusters()[0]).GetProperties();
  ASSERT_EQ(proxiedProps.GetCount(), 2);
  ProjectItem proxies(proxiedProps[1]);
  EXPECT_TRUE(proxies.IsAnimated(siFCurveSource, false));
  ProxyParameter proxy(proxies.GetParameters()[0]);
  ASSERT_TRUE(proxy.IsValid());
  EXPECT_EQ(proxy.GetMasterParameter().GetFullName(), CString(L"Scene_Root.Mixer.ShapeTrack.Smile_Clip.ActionClip.weight"));
  EXPECT_EQ(static_cast<double>(proxy.GetValue(6)), 0.5);
  // Its curve is the master's: a proxy is animated through it.
  EXPECT_TRUE(proxy.GetSource().IsValid());
  EXPECT_TRUE(proxy.GetSource() == proxy.GetMasterParameter().GetSource());
  EXPECT_EQ(FCurve(proxy.GetSource()).GetNumKeys(), 2);
  EXPECT_DOUBLE_EQ(PointAt(L"proxied", 1, 6).GetZ(), 0.5);
}

TEST_F(XsiShapes, GivenNodeNormalsStayWhileComputedOnesFollowTheKeys) {
  std::string error;
  const std::string fixture = R"({"objects": [{"name": "m", "type": "polymsh", "mesh": {
      "points": [[0,0,0],[1,0,0],[0,1,0]], "polygons": [[0,1,2]], NORMALS
      "clusters": [{"name": "Shape", "type": "pnt", "elements": [2],
                    "properties": [{"name": "Tilt", "type": "clskey", "values": [[0,0,1]], "weight": 1}]}]}}]})";
  for (bool given : {true, false}) {
    std::string text = fixture;
    text.replace(text.find("NORMALS"), 7, given ? R"("normals": [[0,0,1],[0,0,1],[0,0,1]],)" : "");
    ASSERT_TRUE(kxxsi::LoadFixtureText(text, "", &error)) << error;
    Geometry g = X3DObject(Ref(L"m")).GetActivePrimitive().GetGeometry();
    EXPECT_EQ(g.GetPoints()[2].GetPosition(), CVector3(0, 1, 1));
    CVector3 n = g.GetTriangles()[0].GetPolygonNodeNormalArray()[0];
    EXPECT_EQ(n.GetZ() == 1.0, given) << given;
    EXPECT_EQ(g.GetFacets()[0].GetNormal().GetZ() == 1.0, false);
  }
}

class XsiEnvelope : public kxxsi_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Load("strip.json");
  }
};

TEST_F(XsiEnvelope, WeightsReadBackPerPointAndDeformerAndDoNotDeform) {
  X3DObject strip(Ref(L"Rig.strip"));
  CRefArray envelopes = strip.GetEnvelopes();
  ASSERT_EQ(envelopes.GetCount(), 1);
  Envelope envelope(envelopes[0]);
  ASSERT_TRUE(envelope.IsValid());
  EXPECT_EQ(envelope.GetClassID(), 54);
  EXPECT_EQ(envelope.GetName(), CString(L"Envelope Operator"));
  Parameter mute = envelope.GetParameters().GetItem(L"Mute");
  ASSERT_TRUE(mute.IsValid());
  EXPECT_FALSE(static_cast<bool>(mute.GetValue()));

  CRefArray deformers = envelope.GetDeformers();
  ASSERT_EQ(deformers.GetCount(), 2);
  EXPECT_EQ(SIObject(deformers[0]).GetFullName(), CString(L"Rig.bone1"));
  EXPECT_EQ(SIObject(deformers[1]).GetFullName(), CString(L"Rig.bone2"));
  CClusterPropertyElementArray weights = envelope.GetWeights(CTime());
  EXPECT_EQ(weights.GetValueSize(), 2);
  EXPECT_EQ(weights.GetCount(), 6);
  CDoubleArray all = weights.GetArray();
  struct Row {
    int point, deformer;
    double percent;
  };
  for (const Row& r : {Row{0, 0, 100}, Row{2, 0, 60}, Row{2, 1, 40}, Row{4, 1, 100}, Row{5, 0, 0}, Row{5, 1, 0}})
    EXPECT_EQ(all[r.point * 2 + r.deformer], r.percent) << r.point << "," << r.deformer;

  // The envelope weights a cluster of every point, which finds it too.
  Geometry geometry = strip.GetActivePrimitive().GetGeometry();
  CRefArray clusters = geometry.GetClusters();
  ASSERT_EQ(clusters.GetCount(), 1);
  EXPECT_EQ(Cluster(clusters[0]).GetElements().GetCount(), 6);
  ASSERT_EQ(SceneItem(clusters[0]).GetEnvelopes().GetCount(), 1);

  ASSERT_EQ(mute.PutValue(CValue(true)), CStatus::OK);
  EXPECT_EQ(strip.GetActivePrimitive().GetGeometry().GetPoints()[4].GetPosition(), CVector3(2, 0, 0));
  EXPECT_EQ(X3DObject(Ref(L"Rig.outsider")).GetEnvelopes().GetCount(), 0);
}

}  // namespace
