// Skin clusters, weighted deformers and their chains, bind poses,
// constraints, IK handles, lookAt nodes and volume light ramps, walked the
// way the exporter walks them.
#include "maya_test_support.h"

#include <maya/anim.h>
#include <maya/deform.h>
#include <maya/global.h>
#include <maya/mesh.h>
#include <maya/transform.h>

#include <string>
#include <vector>

namespace {

using MayaRig = kxmaya_test::HostTest;

// Returns a std::string so that names compare directly with literals and collect into vectors.
std::string NameOf(const MObject& node) { return MFnDependencyNode(node).name().str(); }

// The nodes at the other end of a plug's connections (elements included
// when the plug is an array).
std::vector<MObject> Ends(const MPlug& plug, bool sources) {
  std::vector<MObject> nodes;
  std::vector<MPlug> plugs;
  // An array plug is asked element by element, as the connections sit on the elements. Physical
  // indices run without gaps over the existing elements, whatever their logical indices are.
  if (plug.isArray()) {
    for (unsigned i = 0; i < plug.numElements(); ++i) plugs.push_back(plug.elementByPhysicalIndex(i));
  } else {
    plugs.push_back(plug);
  }
  for (const MPlug& p : plugs) {
    MPlugArray ends;
    // The two flags are opposites, so the answer holds either the plugs that feed p or the plugs
    // that p feeds, not a mix.
    p.connectedTo(ends, sources, !sources);
    // Keeps one node per connection, in order, so a node connected twice appears twice.
    for (unsigned i = 0; i < ends.length(); ++i) nodes.push_back(ends[i].node());
  }
  return nodes;
}

// A matrix plug hands out a data object that has to be unpacked. In the result row 3 holds the
// translation, so (3, 1) is its y. For an array of matrices, the caller picks the element first.
MMatrix MatrixOf(const MPlug& plug) {
  MObject data;
  EXPECT_TRUE(plug.getValue(data)) << plug.name().str();
  return MFnMatrixData(data).matrix();
}

TEST_F(MayaRig, SkinClusterAnswersInfluencesInOrderAndWeightsPerPoint) {
  Load("rig.json");
  // The mesh's "inMesh" source, and its deformer set found by the set's name.
  std::vector<MObject> feeds = Ends(Plug("legShape", "inMesh"), true);
  // Fatal on purpose, as the lines below index feeds[0].
  ASSERT_EQ(feeds.size(), 1u);
  ASSERT_TRUE(feeds[0].hasFn(MFn::kSkinClusterFilter));
  MPlug groups = Plug("legShape", "instObjGroups");
  ASSERT_EQ(groups.numElements(), 1u);
  MPlugArray sets;
  // Steps from the first instance to its list of object groups and on to the first group, whose
  // outgoing connection ends at the deformer's set.
  groups.elementByPhysicalIndex(0).child(0).elementByPhysicalIndex(0).connectedTo(sets, false, true);
  ASSERT_EQ(sets.length(), 1u);
  // rfind with position 0 looks at the start of the text alone, which makes this a prefix test.
  EXPECT_EQ(sets[0].name().str().rfind("skinCluster", 0), 0u) << sets[0].name().str();
  // Going back through the set's "usedBy" must reach the very node that "inMesh" gave, so both
  // routes from the mesh agree on the deformer.
  std::vector<MObject> users = Ends(MFnDependencyNode(sets[0].node()).findPlug("usedBy"), true);
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0], feeds[0]);
  // The joints' "worldMatrix" feeds the skin cluster.
  std::vector<MObject> fed = Ends(Plug("knee", "worldMatrix"), false);
  ASSERT_EQ(fed.size(), 1u);
  EXPECT_EQ(fed[0], feeds[0]);

  MFnSkinCluster skin(feeds[0]);
  MDagPathArray influences;
  ASSERT_EQ(skin.influenceObjects(influences), 3u);
  // This order is not a walk of the hierarchy: nullBone stands between hip and its child knee. The
  // weight columns below follow it.
  const char* order[] = {"|hip", "|nullBone", "|hip|knee"};
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(influences[i].fullPathName().str(), order[i]) << i;

  const double rows[4][3] = {{1, 0, 0}, {0.5, 0.25, 0.25}, {0, 0, 1}, {0.2, 0.8, 0}};  // a short row ends in 0
  MItGeometry points(Path("|leg"));  // a transform's path walks its shape
  ASSERT_EQ(points.count(), 4);
  for (; !points.isDone(); points.next()) {
    // The iterator's index is the point's number in the mesh and so selects the row; the columns
    // are the influences.
    int v = points.index();
    MDoubleArray weights;
    unsigned count = 0;
    // A component of one point yields one weight per influence, and count returns the number of
    // influences, which is the row length.
    ASSERT_TRUE(skin.getWeights(Path("|leg"), points.currentItem(), weights, count));
    ASSERT_EQ(count, 3u);
    ASSERT_EQ(weights.length(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(weights[i], rows[v][i]) << v << " " << i;
  }
  MFloatArray all;
  unsigned count = 0;
  // A null component stands for the whole geometry, here 4 points times 3 influences. Weights are
  // packed point by point, so entry 4 is point 4 / 3 = 1 and influence 4 % 3 = 1, the 0.25 in the
  // table.
  ASSERT_TRUE(skin.getWeights(Path("|leg|legShape"), MObject(), all, count));
  EXPECT_EQ(all.length(), 12u);
  EXPECT_FLOAT_EQ(all[4], 0.25f);
  EXPECT_FALSE(skin.getWeights(Path("|hip"), MObject(), all, count));  // no geometry there
}

TEST_F(MayaRig, WeightGeometryFilterAnswersTheWeightsOfItsSetMembers) {
  Load("rig.json");
  MFnWeightGeometryFilter cluster(Node("cluster1"));
  MObject set = cluster.deformerSet();
  ASSERT_FALSE(set.isNull());
  EXPECT_EQ(NameOf(set), "cluster1Set");
  // A deformer without a set answers a null object, so callers must test for it before they open
  // the set.
  EXPECT_TRUE(MFnGeometryFilter(Node("cluster2")).deformerSet().isNull());

  MSelectionList members;
  ASSERT_TRUE(MFnSet(set).getMembers(members, true));
  ASSERT_EQ(members.length(), 1u);
  MDagPath path;
  MObject component;
  ASSERT_TRUE(members.getDagPath(0, path, component));
  EXPECT_EQ(path.fullPathName().str(), "|cap|capShape");
  std::vector<int> visited;
  // With a component the iterator visits just its points and still reports mesh indices, here 1
  // and 2 and not 0 and 1.
  for (MItGeometry it(path, component); !it.isDone(); it.next()) visited.push_back(it.index());
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));

  MFloatArray weights;
  // Weights for a component are packed in its own order: entry 0 belongs to point 1 and entry 1 to
  // point 2. The null component below adds point 0 with 0.5 in front.
  ASSERT_TRUE(cluster.getWeights(0, component, weights));
  EXPECT_EQ(weights, (MFloatArray{1.0f, 0.25f}));
  ASSERT_TRUE(cluster.getWeights(0, MObject(), weights));
  EXPECT_EQ(weights, (MFloatArray{0.5f, 1.0f, 0.25f}));
  // Points without a given weight weigh 1.
  ASSERT_TRUE(MFnWeightGeometryFilter(Node("cluster2")).getWeights(0, component, weights));
  EXPECT_EQ(weights, (MFloatArray{1.0f, 1.0f}));
  // A skin cluster deforms with weights too, but it keeps them per influence, so this function set
  // refuses it.
  EXPECT_FALSE(MFnWeightGeometryFilter(Node("skinCluster1")).getWeights(0, component, weights));
}

TEST_F(MayaRig, TweakAndGroupPartsLeadToTheClusterTransforms) {
  Load("rig.json");
  // From the mesh's tweak down its group parts to the first weighted
  // deformer, then along the deformers' first outputs.
  std::vector<std::string> transforms;
  MObject deformer;
  for (const MObject& tweak : Ends(Plug("capShape", "tweakLocation"), true)) {
    ASSERT_TRUE(tweak.hasFn(MFn::kTweak));
    // Moves from the tweak's first output to the group parts. These can be chained, so the loop
    // below follows them until a node of another type turns up.
    MObject current = Ends(MFnDependencyNode(tweak).findPlug("outputGeometry").elementByPhysicalIndex(0), false)[0];
    ASSERT_TRUE(current.hasFn(MFn::kGroupParts));
    while (current.hasFn(MFn::kGroupParts)) current = Ends(MFnDependencyNode(current).findPlug("outputGeometry"), false)[0];
    deformer = current;
  }
  // Ends at the mesh, which is no weighted deformer, or at the null object that is set when a
  // deformer feeds nothing. Since the walk runs downstream from the tweak, the transforms are
  // listed in the order in which they deform.
  while (deformer.hasFn(MFn::kWeightGeometryFilt)) {
    for (const MObject& source : Ends(MFnDependencyNode(deformer).findPlug("matrix"), true))
      transforms.push_back(NameOf(source));
    std::vector<MObject> next = Ends(MFnDependencyNode(deformer).findPlug("outputGeometry").elementByLogicalIndex(0), false);
    deformer = next.empty() ? MObject() : next[0];
  }
  EXPECT_EQ(transforms, (std::vector<std::string>{"clusterHandle1", "clusterHandle2"}));
  EXPECT_EQ(NameOf(deformer), "capShape");
  // A matrix plug fed by a world matrix answers it, as it moves.
  ASSERT_TRUE(Plug("clusterHandle1", "translateY").setValue(4.0));
  // No step between the write and the read refreshes anything: the cluster's matrix has to be
  // computed from the moved handle when it is read.
  EXPECT_EQ(MatrixOf(Plug("cluster1", "matrix"))(3, 1), 4);
}

TEST_F(MayaRig, DagPoseAnswersEachMembersBindMatrix) {
  Load("rig.json");
  // The knee's first diagonal entry is 0, so its bind matrix carries a rotation and a
  // translation-only answer would not pass.
  struct {
    const char* joint;
    double x, y;  // bind translation
    double xx;    // first diagonal entry
  } cases[] = {{"hip", 0, 10, 1}, {"knee", 0, 5, 0}};
  for (const auto& c : cases) {
    MPlugArray fed;
    Plug(c.joint, "message").connectedTo(fed, false, true);
    MMatrix bind;
    bool found = false;
    for (unsigned i = 0; i < fed.length(); ++i) {
      // A joint's "message" feeds other nodes as well, such as the IK handle, so the pose entries
      // are told apart by the plug's name.
      if (fed[i].name().str().find("members") == std::string::npos) continue;
      MPlug matrices = MFnDependencyNode(fed[i].node()).findPlug("worldMatrix");
      // The pose's members and its world matrices are parallel arrays tied by logical index: the
      // slot the joint is connected to is also the slot of its matrix. A physical index could
      // differ once the array has gaps.
      bind = MatrixOf(matrices.elementByLogicalIndex(fed[i].logicalIndex()));
      found = true;
    }
    ASSERT_TRUE(found) << c.joint;
    EXPECT_EQ(bind(3, 0), c.x) << c.joint;
    EXPECT_EQ(bind(3, 1), c.y) << c.joint;
    EXPECT_EQ(bind(0, 0), c.xx) << c.joint;
    // The same matrix read by MEL, as 16 numbers row by row.
    MDoubleArray values;
    // One side is made a std::string so that the text is compared; two character pointers would
    // compare addresses.
    std::string index = c.joint == std::string("hip") ? "0" : "1";
    ASSERT_TRUE(MGlobal::executeCommand(("getAttr bindPose1.worldMatrix[" + index + "]").c_str(), values));
    ASSERT_EQ(values.length(), 16u);
    // Row is k / 4 and column k % 4: value 13 is row 3, column 1, the y translation.
    for (unsigned k = 0; k < 16; ++k) EXPECT_EQ(values[k], bind(k / 4, k % 4)) << c.joint << k;
  }
  // A joint's own "bindPose" feeds its pose entry.
  MPlugArray fed;
  ASSERT_TRUE(Plug("hip", "bindPose").connectedTo(fed, false, true));
  EXPECT_EQ(MatrixOf(fed[0])(3, 1), 10);
  // World matrices are live: knee stands at 5 until the hip moves.
  EXPECT_EQ(MatrixOf(Plug("knee", "worldMatrix").elementByLogicalIndex(0))(3, 1), 5);
  // The hip goes from 10 to 12 and carries its child along, so the knee's world height rises from
  // 5 to 7.
  ASSERT_TRUE(Plug("hip", "translateY").setValue(12.0));
  EXPECT_EQ(MatrixOf(Plug("knee", "worldMatrix").elementByLogicalIndex(0))(3, 1), 7);
}

TEST_F(MayaRig, ConstraintsDriveTheirTargetsOnlyInTheNormalState) {
  Load("rig.json");
  const double degree = 3.14159265358979323846 / 180;
  // In state 0 the box shows the constraints' result; in states 1 and 2 it shows its own stored
  // values. State 0 comes again at the end, so blocking must leave the constraint intact and
  // driving must not overwrite the stored values.
  struct {
    int state;
    double x, y, z, rotateY;
  } cases[] = {{0, 5, 6, 7, 45}, {2, 1, 2, 3, 10}, {1, 1, 2, 3, 10}, {0, 5, 6, 7, 45}};
  for (const auto& c : cases) {
    // Translation and rotation have a constraint each, so both must be switched to move the box
    // from one set of values to the other.
    ASSERT_TRUE(Plug("box_pointConstraint1", "nodeState").setValue(c.state));
    ASSERT_TRUE(Plug("box_orientConstraint1", "nodeState").setValue(c.state));
    MVector t = MFnTransform(Node("box")).translation(MSpace::kTransform);
    EXPECT_EQ(t.x, c.x) << c.state;
    EXPECT_EQ(t.y, c.y) << c.state;
    EXPECT_EQ(t.z, c.z) << c.state;
    EXPECT_NEAR(Plug("box", "rotateY").asDouble(), c.rotateY * degree, 1e-12) << c.state;
    // The world matrix must agree with the plugs, so it has to take the constraint into account
    // too.
    EXPECT_EQ(Path("|box").inclusiveMatrix()(3, 2), c.z) << c.state;
  }
  // The constraint's own output follows its curve.
  ASSERT_TRUE(MAnimControl::setCurrentTime(MTime(6, MTime::kFilm)));
  EXPECT_DOUBLE_EQ(Plug("box", "translateX").asDouble(), 10);
  // Blocking through MEL acts on the same attribute as the plug calls above, and the box falls
  // back to its own x of 1 although the time is still frame 6.
  ASSERT_TRUE(MGlobal::executeCommand("setAttr box_pointConstraint1.nodeState 2"));
  double x = 0;
  ASSERT_TRUE(MGlobal::executeCommand("getAttr box.translateX", x));
  EXPECT_EQ(x, 1);
  // Blocked, the constraint is still its target's source: it counts as a driver.
  std::vector<MObject> sources = Ends(Plug("box", "translate"), true);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_TRUE(sources[0].hasFn(MFn::kPointConstraint));
}

TEST_F(MayaRig, IkHandleChainAndSwitches) {
  Load("rig.json");
  // The handle from the start joint's "message", the effector under the end
  // joint's parent and its "handlePath".
  std::vector<MObject> handles = Ends(Plug("hip", "message"), false);
  ASSERT_FALSE(handles.empty());
  MObject handle;
  for (const MObject& h : handles)
    if (h.hasFn(MFn::kIkHandle)) handle = h;
  ASSERT_EQ(NameOf(handle), "ikHandle1");
  MFnDagNode knee(Node("knee"));
  MObject effector;
  for (unsigned i = 0; i < knee.childCount(); ++i)
    if (knee.child(i).hasFn(MFn::kIkEffector)) effector = knee.child(i);
  ASSERT_FALSE(effector.isNull());
  EXPECT_EQ(Ends(MFnDependencyNode(effector).findPlug("handlePath"), false), (std::vector<MObject>{handle}));
  EXPECT_EQ(NameOf(Ends(Plug("ikHandle1", "startJoint"), true)[0]), "hip");
  // The chain: each joint's "scale" feeds the next joint's inverse scale.
  std::vector<std::string> chain = {"hip"};
  // Has no condition of its own and ends when "scale" feeds nothing or its first destination is
  // not a joint. Just the first connection is followed, so this finds one chain and no branches.
  for (MObject joint = Node("hip");;) {
    std::vector<MObject> next = Ends(MFnDependencyNode(joint).findPlug("scale"), false);
    if (next.empty() || !next[0].hasFn(MFn::kJoint)) break;
    joint = next[0];
    chain.push_back(NameOf(joint));
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"hip", "knee", "ankle"}));

  MFnDependencyNode fn(handle);
  // A found plug has a real attribute object while a default-constructed plug answers a null one,
  // which lets callers tell whether a plug is usable.
  EXPECT_TRUE(fn.findPlug("ikBlend").attribute().hasFn(MFn::kAttribute));
  EXPECT_TRUE(MPlug().attribute().isNull());
  EXPECT_TRUE(fn.findPlug("ikBlend").asBool());
  ASSERT_TRUE(fn.findPlug("ikBlend").setValue(false));
  EXPECT_FALSE(fn.findPlug("ikBlend").asBool());
  // The angle comes back in radians: 15 degrees is about 0.262.
  EXPECT_NEAR(fn.findPlug("twist").asDouble(), 15 * 3.14159265358979323846 / 180, 1e-12);
  // "solverEnable" follows its step curve; the keys can be rewritten.
  MPlug solver = fn.findPlug("solverEnable");
  // The same plug object is read again after each change below. It holds no value of its own, so a
  // new time or a rewritten key shows at once.
  EXPECT_TRUE(solver.asBool());
  ASSERT_TRUE(MAnimControl::setCurrentTime(MTime(12, MTime::kFilm)));
  EXPECT_FALSE(solver.asBool());
  MFnAnimCurve keys(Ends(solver, true)[0]);
  // The first argument is the key's index, counted from zero, so this changes the second key. The
  // time is still frame 12, where the plug now reads true again.
  ASSERT_TRUE(keys.setValue(1, 1));
  EXPECT_TRUE(solver.asBool());
}

TEST_F(MayaRig, LookAtAnswersItsAimAndUpTransforms) {
  Load("rig.json");
  // Camera shape, its transform, the lookAt above.
  MObject lookAt;
  MFnDagNode shape(Node("cam1Shape"));
  // A shape can have several parents when it is instanced, so each is tried. apiType compares the
  // exact type, whereas hasFn would also accept types derived from a transform, such as joints.
  for (unsigned i = 0; i < shape.parentCount(); ++i) {
    MFnDagNode transform(shape.parent(i));
    if (shape.parent(i).apiType() != MFn::kTransform) continue;
    for (unsigned j = 0; j < transform.parentCount(); ++j)
      if (transform.parent(j).apiType() == MFn::kLookAt) lookAt = transform.parent(j);
  }
  ASSERT_EQ(NameOf(lookAt), "cam1_group");
  MFnDependencyNode fn(lookAt);

  MPlug target = fn.findPlug("target");
  ASSERT_EQ(target.numElements(), 1u);
  MObject aim;
  MPlug entry = target.elementByLogicalIndex(0);
  // The target entry is a compound whose connections sit on its children, so they are searched in
  // turn until one is fed by a transform.
  for (unsigned j = 0; j < entry.numChildren() && aim.isNull(); ++j)
    for (const MObject& source : Ends(entry.child(j), true))
      if (source.hasFn(MFn::kTransform)) aim = source;
  ASSERT_EQ(NameOf(aim), "cam1_aim");
  MDagPath aimPath;
  MDagPath::getAPathTo(aim, aimPath);
  EXPECT_EQ(aimPath.inclusiveMatrix()(3, 2), -10);

  MObject up;
  // Among the sources of the up matrix, the up object is recognised by the locator below its
  // transform, not by its name.
  for (const MObject& source : Ends(fn.findPlug("worldUpMatrix"), true)) {
    if (source.apiType() != MFn::kTransform) continue;
    MFnDagNode transform(source);
    for (unsigned j = 0; j < transform.childCount(); ++j)
      if (transform.child(j).apiType() == MFn::kLocator) up = source;
  }
  ASSERT_EQ(NameOf(up), "cam1_up");
  EXPECT_EQ(MatrixOf(fn.findPlug("worldUpMatrix"))(3, 1), 5);
  // 30 degrees, read as about 0.524 radians.
  EXPECT_NEAR(fn.findPlug("twist").asDouble(), 30 * 3.14159265358979323846 / 180, 1e-12);
}

TEST_F(MayaRig, VolumeLightRampsInTheirElementOrder) {
  Load("rig.json");
  MPlug ramp = Plug("fogShape", "colorRange");
  EXPECT_EQ(Plug("fogShape", "lightShape").asInt(), 3);
  ASSERT_EQ(ramp.numElements(), 3u);
  const float positions[] = {0.7f, 0.2f, 0.9f};  // the last one from its curve at frame 1
  // The elements keep the order in which the scene holds them: 0.7 comes before 0.2, so a reader
  // that needs ascending positions has to sort them itself.
  for (unsigned k = 0; k < 3; ++k) {
    MPlug element = ramp.elementByPhysicalIndex(k);
    ASSERT_GE(element.numChildren(), 1u);
    EXPECT_FLOAT_EQ(element.child(0).asFloat(), positions[k]) << k;
    // The position of the last element is animated and has one source, the curve checked below;
    // the other two are plain values.
    EXPECT_EQ(Ends(element.child(0), true).size(), k == 2 ? 1u : 0u) << k;
  }
  EXPECT_TRUE(Ends(ramp.elementByPhysicalIndex(2).child(0), true)[0].hasFn(MFn::kAnimCurve));
  EXPECT_FLOAT_EQ(Plug("fogShape", "penumbra").elementByPhysicalIndex(0).child(0).asFloat(), 0.25f);
  // A volume light's defaults: a sphere with empty ramps.
  EXPECT_EQ(Plug("orbShape", "lightShape").asInt(), 1);
  EXPECT_EQ(Plug("orbShape", "colorRange").numElements(), 0u);
}

TEST_F(MayaRig, DumpKeepsWeightsPointMembersAndRigPlugs) {
  Load("rig.json");
  // Edits the scene before dumping, so the dump has to hold current values and not those of the
  // fixture. After reloading, the box stands at its own x of 1 instead of the constraint's 5.
  ASSERT_TRUE(Plug("box_pointConstraint1", "nodeState").setValue(2));
  std::string dump = kxmaya::DumpScene();
  EXPECT_NE(dump.find("\"|cap|capShape.vtx[1:2]\""), std::string::npos);
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(dump, "", &error)) << error;
  // Dumping the reloaded scene must give the same text, which shows that writing and reading lose
  // nothing the dump covers and that its order is stable.
  EXPECT_EQ(kxmaya::DumpScene(), dump);
  EXPECT_EQ(Plug("box", "translateX").asDouble(), 1);
  MFloatArray weights;
  ASSERT_TRUE(MFnWeightGeometryFilter(Node("cluster1")).getWeights(0, MObject(), weights));
  EXPECT_EQ(weights, (MFloatArray{0.5f, 1.0f, 0.25f}));
}

TEST_F(MayaRig, BadRigFixturesNameTheirJsonPath) {
  // Each message starts with the path of the faulty JSON value, with indices from zero:
  // /nodes/0/weights/0/1 is the second number of the first row. In the mesh case the points are 0
  // to 2, so vtx[1:3] first fails at 3.
  struct {
    const char* name;
    std::string text, message;
  } cases[] = {
      {"weights on a mesh", R"({"nodes": [{"name": "m", "type": "mesh", "weights": [[1]]}]})",
       "/nodes/0/weights: only skin clusters and weighted deformers have weights"},
      {"weight not a number", R"({"nodes": [{"name": "s", "type": "skinCluster", "weights": [[1, "x"]]}]})",
       "/nodes/0/weights/0/1: expected a number"},
      {"point past the mesh",
       R"({"nodes": [{"name": "m", "type": "mesh", "mesh": {"points": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,2]]}},
                     {"name": "s", "type": "objectSet", "members": ["m.vtx[1:3]"]}]})",
       "/nodes/1/members/0: point 3 outside the mesh"},
      {"array without elements", R"({"nodes": [{"name": "p", "type": "dagPose", "attributes": {"worldMatrix": 1}}]})",
       "/nodes/0/attributes/worldMatrix: give an array's elements as {\"elements\": {...}}"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(kxmaya::LoadFixtureText(c.text, "", &error)) << c.name;
    // Searches for the message inside the error, so text around it does not matter.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
