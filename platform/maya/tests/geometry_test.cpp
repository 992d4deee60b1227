// Meshes, sets and shading groups, NURBS tessellation and curves from the
// geometry fixture, and mesh fixtures refused with their JSON path.
#include "maya_test_support.h"

#include <maya/deform.h>
#include <maya/mesh.h>

#include <map>
#include <set>

namespace {

using MayaGeometry = kxmaya_test::HostTest;

// Hands back the array's ints as a std::vector, which gtest can compare and print in one
// EXPECT_EQ.
std::vector<int> Ints(const MIntArray& a) { return a.items(); }

// Reads one box through its mesh function set and its polygon iterator. The fixture leaves
// "detail" as the current UV set, and several checks below depend on that.
TEST_F(MayaGeometry, CubeCountsUVsAndColours) {
  Load("geometry.json");
  MFnMesh mesh(Path("|box|boxShape"));
  EXPECT_EQ(mesh.numVertices(), 8);
  EXPECT_EQ(mesh.numPolygons(), 6);
  EXPECT_EQ(mesh.numFaceVertices(), 24);
  EXPECT_EQ(mesh.numNormals(), 6);  // one computed normal per face
  EXPECT_EQ(mesh.numUVSets(), 2);
  EXPECT_EQ(mesh.numColorSets(), 3);
  MStringArray names;
  mesh.getUVSetNames(names);
  EXPECT_EQ(names.items(), (std::vector<MString>{"map1", "detail"}));
  MString current;
  mesh.getCurrentUVSetName(current);
  EXPECT_EQ(current, "detail");
  EXPECT_EQ(mesh.numUVs(), 4);

  // Per-corner UV ids; a corner without a UV fails and leaves the id.
  MString detail("detail");
  // Each row gives the face, the corner, whether the lookup succeeds, and the id afterwards. The
  // 77 rows cover corners without a UV and a face past the end: face 6 of a mesh whose faces run 0
  // to 5.
  struct {
    int face, corner;
    bool ok;
    int id;
  } uvCases[] = {{0, 3, true, 3}, {1, 2, true, 2}, {1, 3, false, 77}, {2, 0, false, 77}, {6, 0, false, 77}};
  for (const auto& c : uvCases) {
    // The id is reset to 77 for each row, so a failed call that wrote -1 or 0 into it would be
    // caught.
    int id = 77;
    EXPECT_EQ(static_cast<bool>(mesh.getPolygonUVid(c.face, c.corner, id, &detail)), c.ok) << c.face << c.corner;
    EXPECT_EQ(id, c.id) << c.face << c.corner;
  }
  MItMeshPolygon faces(Path("|box|boxShape"));
  // Moves on to face 1, the face whose corner 3 has a UV in "map1" but none in "detail". The same
  // corner can then show both outcomes.
  faces.next();
  int uv = 77;
  EXPECT_FALSE(faces.getUVIndex(3, uv, &detail));
  EXPECT_FALSE(faces.getUVIndex(3, uv));  // the current set is "detail" too
  MString map1("map1");
  ASSERT_TRUE(faces.getUVIndex(3, uv, &map1));
  EXPECT_EQ(uv, 3);
  EXPECT_EQ(faces.index(), 1);

  // Face-vertex colours with -1 where unset; vertex colours take the first
  // coloured corner.
  MString partial("partial"), none("none"), rgb("rgb");
  // This array is reused by every colour call below, so the length and values checked also show
  // that each call replaces the earlier result.
  MColorArray colors;
  ASSERT_TRUE(mesh.getFaceVertexColors(colors, &partial));
  ASSERT_EQ(colors.length(), 24u);
  EXPECT_EQ(colors[0], MColor(0, 0, 1, 0.5f));
  EXPECT_EQ(colors[1], MColor(-1, -1, -1, -1));
  ASSERT_TRUE(mesh.getFaceVertexColors(colors, &none));
  // Entry 23 is the last of the 24 face corners. A set that colours nothing still yields a
  // full-length array, filled with -1.
  EXPECT_EQ(colors[23], MColor(-1, -1, -1, -1));
  ASSERT_TRUE(mesh.getVertexColors(colors, &rgb));
  EXPECT_EQ(colors[2], MColor(1, 0, 0, 1));  // corner 3 of face 0 comes before face 1
  EXPECT_EQ(colors[4], MColor(0, 1, 0, 1));  // first met in face 1
  ASSERT_TRUE(mesh.getVertexColors(colors, &partial));
  EXPECT_EQ(colors[0], MColor(0, 0, 1, 0.5f));
  EXPECT_EQ(colors[1], MColor(-1, -1, -1, -1));
  int index = -5;
  // The index counts corners over the whole mesh: the 4 corners of face 0 come first, so corner 2
  // of face 1 is 4 + 2 = 6. Corner 4 in the next call is past the end of that face and fails.
  ASSERT_TRUE(mesh.getFaceVertexColorIndex(1, 2, index, &partial));
  EXPECT_EQ(index, 6);
  EXPECT_FALSE(mesh.getFaceVertexColorIndex(1, 4, index, &partial));
  MString missing("missing");
  EXPECT_FALSE(mesh.getFaceVertexColors(colors, &missing));
}

// The whole-mesh getters answer what the per-face and per-corner ones do,
// face by face; a UV set skips the corners without a UV.
TEST_F(MayaGeometry, WholeMeshArraysMatchPerFaceAnswers) {
  Load("geometry.json");
  MFnMesh mesh(Path("|box|boxShape"));
  MIntArray counts, vertices, normalCounts, normals;
  ASSERT_TRUE(mesh.getVertices(counts, vertices));
  ASSERT_TRUE(mesh.getNormalIds(normalCounts, normals));
  // The expected arrays are built from the per-face calls, not written out by hand, so this test
  // checks that the two ways of asking agree. Fixed values are checked in other tests.
  std::vector<int> wantCounts, wantVertices, wantNormals;
  for (int f = 0; f < mesh.numPolygons(); ++f) {
    MIntArray face, ids;
    mesh.getPolygonVertices(f, face);
    mesh.getFaceNormalIds(f, ids);
    wantCounts.push_back(static_cast<int>(face.length()));
    for (int v : Ints(face)) wantVertices.push_back(v);
    for (int n : Ints(ids)) wantNormals.push_back(n);
  }
  EXPECT_EQ(Ints(counts), wantCounts);
  // The normal counts are compared with the vertex counts because every face corner has a normal
  // id, even when corners share a normal.
  EXPECT_EQ(Ints(normalCounts), wantCounts);
  EXPECT_EQ(Ints(vertices), wantVertices);
  EXPECT_EQ(Ints(normals), wantNormals);

  for (const char* name : {"map1", "detail"}) {
    MString set(name);
    MIntArray uvCounts, uvIds;
    ASSERT_TRUE(mesh.getAssignedUVs(uvCounts, uvIds, &set)) << name;
    std::vector<int> perFace, ids;
    for (int f = 0; f < mesh.numPolygons(); ++f) {
      int assigned = 0;
      for (int c = 0; c < mesh.polygonVertexCount(f); ++c) {
        int id = -1;
        // A failed lookup adds neither an id nor a count, which is the layout getAssignedUVs must
        // produce. Face 1 of "detail" has no UV at corner 3, so its count stays below its 4
        // corners. A reader must step through the ids by these counts and not by the polygon
        // sizes.
        if (!mesh.getPolygonUVid(f, c, id, &set)) continue;
        ids.push_back(id);
        ++assigned;
      }
      perFace.push_back(assigned);
    }
    EXPECT_EQ(Ints(uvCounts), perFace) << name;
    EXPECT_EQ(Ints(uvIds), ids) << name;
  }
  MString missing("missing");
  MIntArray uvCounts, uvIds;
  EXPECT_FALSE(mesh.getAssignedUVs(uvCounts, uvIds, &missing));
  // A function set with no mesh attached must report failure from the whole-mesh getters.
  MFnMesh none;
  EXPECT_FALSE(none.getVertices(counts, vertices));
  EXPECT_FALSE(none.getNormalIds(counts, normals));
  EXPECT_FALSE(none.getAssignedUVs(uvCounts, uvIds));
}

// Tangents and binormals are stored per face corner, 24 for the box, and differ between UV sets,
// while one tangent id serves for each set.
TEST_F(MayaGeometry, TangentsPerUVSet) {
  Load("geometry.json");
  MFnMesh mesh(Path("|box|boxShape"));
  MString map1("map1"), detail("detail");
  MFloatVectorArray tangents, binormals;
  // The second argument is a mesh vertex id, not a corner number: vertex 3 sits at corner 2 of
  // face 0, so the id is 2. Vertex 5 does not belong to face 0, so the next call gives -1.
  int id = mesh.getTangentId(0, 3);  // point 3 is the third corner of face 0
  EXPECT_EQ(id, 2);
  EXPECT_EQ(mesh.getTangentId(0, 5), -1);
  struct {
    MString* set;
    // Both expected pairs fit binormal = normal x tangent for a normal of +Z: (0, 0, 1) x (1, 0,
    // 0) = (0, 1, 0) for "map1", and (0, 0, 1) x (0, 1, 0) = (-1, 0, 0) for "detail".
    MFloatVector tangent, binormal;
  } cases[] = {{&map1, {1, 0, 0}, {0, 1, 0}}, {&detail, {0, 1, 0}, {-1, 0, 0}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(mesh.getTangents(tangents, MSpace::kObject, c.set));
    ASSERT_TRUE(mesh.getBinormals(binormals, MSpace::kObject, c.set));
    ASSERT_EQ(tangents.length(), 24u);
    ASSERT_EQ(binormals.length(), 24u);
    EXPECT_EQ(tangents[id], c.tangent) << c.set->asChar();
    EXPECT_EQ(binormals[id], c.binormal) << c.set->asChar();
  }
  // The top face's tangent follows U along +X whatever the set.
  ASSERT_TRUE(mesh.getTangents(tangents, MSpace::kObject, &map1));
  EXPECT_EQ(tangents[mesh.getTangentId(1, 2)], MFloatVector(1, 0, 0));
  // The world space turns with the path; the box is only moved.
  MFloatVectorArray world;
  ASSERT_TRUE(mesh.getTangents(world, MSpace::kWorld, &map1));
  // Here tangents still holds the object-space result for "map1" from the call above, so the two
  // arrays differ only in the space asked for. Directions ignore translation, so they must match.
  EXPECT_EQ(world[0], tangents[0]);
}

// Points change with the space while directions do not, because the box's transform only moves it.
TEST_F(MayaGeometry, SpacesOfPointsAndNormals) {
  Load("geometry.json");
  MFnMesh byPath(Path("|box|boxShape"));
  MPointArray points;
  // For this shape the object, transform and post-transform spaces all give the untransformed
  // point. Only the world space applies the path's transform.
  for (MSpace::Space space : {MSpace::kObject, MSpace::kTransform, MSpace::kPostTransform}) {
    ASSERT_TRUE(byPath.getPoints(points, space));
    EXPECT_EQ(points[0], MPoint(-1, -1, 1)) << space;
  }
  ASSERT_TRUE(byPath.getPoints(points, MSpace::kWorld));
  // The transform moves the box 5 along Z, so the corner at z = 1 lands at z = 6. This needs a
  // mesh built from a DAG path, since the path supplies the transform.
  EXPECT_EQ(points[0], MPoint(-1, -1, 6));
  MVector normal;
  ASSERT_TRUE(byPath.getPolygonNormal(3, normal, MSpace::kWorld));
  EXPECT_TRUE(normal.isEquivalent(MVector(0, -1, 0)));
  MIntArray ids;
  ASSERT_TRUE(byPath.getFaceNormalIds(4, ids));
  EXPECT_EQ(Ints(ids), (std::vector<int>{4, 4, 4, 4}));
  // Normals replace whatever the array held, in either space; the box is
  // only moved, so the spaces agree.
  for (MSpace::Space space : {MSpace::kObject, MSpace::kWorld}) {
    // The array starts with 40 filler vectors, more than the mesh's 6 normals, so a getter that
    // appended or only overwrote the front would fail the length check.
    MFloatVectorArray normals(40, MFloatVector(9, 9, 9));
    ASSERT_TRUE(byPath.getNormals(normals, space));
    ASSERT_EQ(normals.length(), static_cast<unsigned>(byPath.numNormals())) << space;
    EXPECT_EQ(normals[4], MFloatVector(1, 0, 0)) << space;
    EXPECT_EQ(normals[1], MFloatVector(0, 1, 0)) << space;
  }
}

// The box's faces are split over three shading groups, two of which use the same shader. Grouping
// by shader must therefore merge faces that grouping by set keeps apart.
TEST_F(MayaGeometry, ShadingGroupsOfOneShaderShareItsFaces) {
  Load("geometry.json");
  MDagPath path = Path("|box|boxShape");
  MFnMesh mesh(path);
  MObjectArray sets, components;
  // The last argument asks for renderable sets only. The call fills two parallel arrays:
  // components[i] holds the faces of this mesh that belong to sets[i].
  ASSERT_TRUE(mesh.getConnectedSetsAndMembers(path.instanceNumber(), sets, components, true));
  ASSERT_EQ(sets.length(), 3u);
  std::map<std::string, std::set<int>> facesByShader;
  for (unsigned i = 0; i < sets.length(); ++i) {
    MFnSet set(sets[i]);
    EXPECT_EQ(set.restriction(), MFnSet::kRenderableOnly);
    MPlugArray shaders;
    // The flags ask for the plugs that feed surfaceShader and not for those it feeds, so the
    // single result is the shader's output plug.
    set.findPlug("surfaceShader").connectedTo(shaders, true, false);
    ASSERT_EQ(shaders.length(), 1u);
    MItMeshPolygon it(path, components[i]);
    // Faces are collected under the shader's name, so the second group of "paint" adds to the
    // entry of the first and does not replace it.
    for (; !it.isDone(); it.next()) facesByShader[MFnDependencyNode(shaders[0].node()).name().asChar()].insert(it.index());
  }
  EXPECT_EQ(facesByShader["paint"], (std::set<int>{0, 1, 3, 4}));
  EXPECT_EQ(facesByShader["shine"], (std::set<int>{2, 5}));

  MIntArray perFace;
  ASSERT_TRUE(mesh.getConnectedShaders(0, sets, perFace));
  // Each entry is an index into sets. Faces 0 and 1 use set 0, faces 2 and 5 use set 1, and faces
  // 3 and 4 use set 2. Sets 0 and 2 together give the four "paint" faces found above.
  EXPECT_EQ(Ints(perFace), (std::vector<int>{0, 0, 1, 2, 2, 1}));
  EXPECT_EQ(MFnDependencyNode(sets[2]).name(), "paintSG2");

  // Flattened members put a member set's members in its place.
  MFnSet looks(Node("looks"));
  EXPECT_EQ(looks.restriction(), MFnSet::kNone);
  MSelectionList members;
  ASSERT_TRUE(looks.getMembers(members, true));
  ASSERT_EQ(members.length(), 2u);
  MDagPath memberPath;
  MObject component;
  ASSERT_TRUE(members.getDagPath(0, memberPath, component));
  EXPECT_EQ(memberPath.fullPathName(), "|box|boxShape");
  EXPECT_EQ(component.apiType(), MFn::kMeshPolygonComponent);
  // Without flattening, the nested set itself is the first member, so it is read as a dependency
  // node and not as a DAG path.
  ASSERT_TRUE(looks.getMembers(members, false));
  MObject first;
  members.getDependNode(0, first);
  EXPECT_EQ(MFnDependencyNode(first).name(), "paintSG");
}

// Covers the life of a temporary mesh: tessellate the surface, read the result, then delete it and
// confirm that the scene holds only the surface again.
TEST_F(MayaGeometry, NurbsPlaneTessellatesUnderItsTransformAndGoesAgain) {
  Load("geometry.json");
  MDagPath surfacePath = Path("|plane|planeShape");
  MFnNurbsSurface surface(surfacePath);
  MFnDependencyNode values(surfacePath.node());
  MTesselationParams params(MTesselationParams::kGeneralFormat, MTesselationParams::kTriangles);
  // The subdivision counts come from the surface node's own attributes, so the polygon and vertex
  // counts expected below depend on the fixture.
  params.setUNumber(values.findPlug("numberU").asInt());
  params.setVNumber(values.findPlug("numberV").asInt());
  MStatus status;
  // The second argument is the parent of the new mesh, which is why the mesh's path lies under
  // |plane beside the surface shape.
  MObject made = surface.tesselate(params, Node("plane"), &status);
  ASSERT_TRUE(status);
  MDagPath meshPath;
  ASSERT_TRUE(MDagPath::getAPathTo(made, meshPath));
  EXPECT_EQ(meshPath.fullPathName(), "|plane|polySurfaceShape1");
  MFnMesh mesh(meshPath);
  // The grid is 2 by 3 quads. Each quad splits into 2 triangles, which gives 12 polygons, and
  // neighbouring quads share corners, which gives (2 + 1) * (3 + 1) = 12 vertices.
  EXPECT_EQ(mesh.numPolygons(), 2 * 3 * 2);
  EXPECT_EQ(mesh.numVertices(), 3 * 4);
  MPointArray points;
  mesh.getPoints(points);
  EXPECT_TRUE(points[points.length() - 1].isEquivalent(MPoint(2, 0, 3)));
  MVector normal;
  mesh.getPolygonNormal(0, normal);
  // Either direction passes: the test requires the triangle to lie flat in the XZ plane but does
  // not fix its winding.
  EXPECT_TRUE(normal.isEquivalent(MVector(0, -1, 0)) || normal.isEquivalent(MVector(0, 1, 0)));

  // The surface's shading group is found through its path.
  MSelectionList list;
  list.add(surfacePath);
  MObjectArray sets;
  ASSERT_TRUE(MGlobal::getAssociatedSets(list, sets));
  ASSERT_EQ(sets.length(), 1u);
  EXPECT_EQ(MFnDependencyNode(sets[0]).name(), "planeSG");

  ASSERT_TRUE(MGlobal::removeFromModel(made));
  // The remaining child is the surface shape. The DAG walk that follows also makes sure that the
  // removed mesh is no longer reached by iteration.
  EXPECT_EQ(MFnDagNode(Node("plane")).childCount(), 1u);
  for (MItDag it(MItDag::kDepthFirst, MFn::kMesh); !it.isDone(); it.next())
    EXPECT_NE(it.fullPathName(), "|plane|polySurfaceShape1");
}

TEST_F(MayaGeometry, NurbsCurveAnswersDegreeFormKnotsAndCVs) {
  Load("geometry.json");
  MFnNurbsCurve curve(Path("|wire|wireShape"));
  EXPECT_EQ(curve.degree(), 3);
  EXPECT_EQ(curve.form(), MFnNurbsCurve::kPeriodic);
  MDoubleArray knots;
  ASSERT_TRUE(curve.getKnots(knots));
  // Maya stores CVs + degree - 1 knots, here 4 + 3 - 1 = 6, without the extra knot at each end
  // that some other conventions add.
  EXPECT_EQ(knots.items(), (std::vector<double>{0, 0, 0, 1, 1, 1}));
  MPointArray cvs;
  ASSERT_TRUE(curve.getCVs(cvs, MSpace::kObject));
  ASSERT_EQ(cvs.length(), 4u);
  // The fourth number is the CV's weight, so a rational curve must keep it and not fall back to 1.
  EXPECT_EQ(cvs[3], MPoint(3, 1, 0, 2));
}

// A dump must itself be a loadable fixture that dumps to the same text. The equality also shows
// that loading replaces the scene, since nodes left from the first load would appear in the second
// dump.
TEST_F(MayaGeometry, DumpKeepsMeshesSetsAndControlPoints) {
  Load("geometry.json");
  std::string dump = kxmaya::DumpScene();
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(dump, "", &error)) << error;
  EXPECT_EQ(kxmaya::DumpScene(), dump);
  // Comparing dumps cannot reveal data that both of them leave out, so the per-face shading is
  // read again from the reloaded scene.
  MFnMesh mesh(Path("|box|boxShape"));
  MObjectArray sets;
  MIntArray perFace;
  ASSERT_TRUE(mesh.getConnectedShaders(0, sets, perFace));
  EXPECT_EQ(Ints(perFace), (std::vector<int>{0, 0, 1, 2, 2, 1}));
}

TEST_F(MayaGeometry, BadMeshFixturesNameTheirJsonPath) {
  // Wraps the given mesh fields in a fixture with one node and three points, so valid point
  // indices are 0 to 2. The body must not close any outer bracket, because the suffix closes the
  // mesh, the node, the list and the document.
  auto mesh = [](const std::string& body) {
    return R"({"nodes": [{"name": "m", "type": "mesh", "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], )" +
           body + "}}]}";
  };
  struct {
    const char* name;
    std::string text;
    // The path counts from 0 at every level. In the first case the bad value 3 is the third entry
    // of the first face, hence /faces/0/2. In the knot case a degree 1 curve with 2 CVs needs 2 +
    // 1 - 1 = 2 knots and gets 1.
    std::string message;
  } cases[] = {
      {"face past points", mesh(R"("faces": [[0, 1, 3]])"), "/nodes/0/mesh/faces/0/2: index 3 outside the points"},
      {"short face", mesh(R"("faces": [[0, 1]])"), "/nodes/0/mesh/faces/0: a face is a list of at least 3"},
      {"uv past uvs", mesh(R"("faces": [[0, 1, 2]], "uvSets": [{"name": "a", "uvs": [[0, 0]], "ids": [[0, 1, -1]]}])"),
       "/nodes/0/mesh/uvSets/0/ids/0/1: index 1 outside the UVs"},
      {"uv ids shape", mesh(R"("faces": [[0, 1, 2]], "uvSets": [{"name": "a", "uvs": [[0, 0]], "ids": [[0, 0]]}])"),
       "/nodes/0/mesh/uvSets/0/ids/0: expected one id per corner"},
      {"colour below -1",
       mesh(R"("faces": [[0, 1, 2]], "colorSets": [{"name": "c", "colors": [[1, 1, 1]], "ids": [[0, -2, 0]]}])"),
       "/nodes/0/mesh/colorSets/0/ids/0/1: index -2 outside the colors"},
      {"normal ids alone", mesh(R"("faces": [[0, 1, 2]], "normalIds": [[0, 0, 0]])"),
       "/nodes/0/mesh: normals and normalIds come together"},
      {"current set", mesh(R"("faces": [[0, 1, 2]], "currentUVSet": "x")"), "/nodes/0/mesh/currentUVSet: no set"},
      {"mesh on a transform", R"({"nodes": [{"name": "t", "type": "transform", "mesh": {}}]})",
       "/nodes/0/mesh: only meshes have mesh data"},
      {"member face past mesh",
       R"({"nodes": [{"name": "m", "type": "mesh", "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}},
                      {"name": "s", "type": "shadingEngine", "members": ["m.f[1]"]}]})",
       "/nodes/1/members/0: face 1 outside the mesh"},
      {"ragged surface",
       R"({"nodes": [{"name": "n", "type": "nurbsSurface", "nurbs": {"cvs": [[[0, 0, 0], [1, 0, 0]], [[0, 1, 0]]]}}]})",
       "/nodes/0/nurbs/cvs/1: every row holds as many points"},
      {"knot count", R"({"nodes": [{"name": "c", "type": "nurbsCurve", "nurbs": {"degree": 1, "cvs": [[0, 0, 0], [1, 0, 0]], "knots": [0]}}]})",
       "/nodes/0/nurbs/knots: expected 2 numbers"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(kxmaya::LoadFixtureText(c.text, "", &error)) << c.name;
    // Searches for the message inside the error, so the loader may add text around it, but the
    // JSON path and the reason must appear together.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    // A fresh iterator that is already done shows that no DAG node of the refused fixture stayed
    // behind, even when the bad value came after valid nodes.
    MItDag dag;
    EXPECT_TRUE(dag.isDone()) << c.name << ": the host is left empty";
  }
}

}  // namespace

namespace {

// The mesh's points follow the blend shape's weights: setting a weight plug is enough for the next
// read to give new positions, with no reload in between.
TEST_F(MayaGeometry, BlendShapeWeightsMoveTheBasePoints) {
  Load("blend.json");
  MFnMesh base(Path("|face|faceShape"));
  MPointArray points;
  ASSERT_TRUE(base.getPoints(points));
  EXPECT_EQ(points[1], MPoint(1, 1, 0));  // halfway to the smile, no blink
  MPlug weights = Plug("faceBlend", "weight");
  ASSERT_EQ(weights.numElements(), 2u);
  EXPECT_EQ(weights[1], weights.elementByLogicalIndex(1));
  ASSERT_TRUE(weights.elementByLogicalIndex(0).setValue(0.0));
  ASSERT_TRUE(base.getPoints(points));
  EXPECT_EQ(points[1], MPoint(1, 0, 0));  // both at 0: the base again
  // Weight 0 is still 0 from the step above, so only the second target acts, and at full strength.
  ASSERT_TRUE(weights.elementByLogicalIndex(1).setValue(1.0));
  MItGeometry it(Path("|face|faceShape"));
  EXPECT_EQ(it.position(), MPoint(4, 0, 0));
  EXPECT_TRUE(MObject(Node("faceBlend")).hasFn(MFn::kGeometryFilt));
  // The blend shape found from the mesh through its deformer set.
  MObject found;
  // Follows the mesh's membership from its first instance: child 0 of instObjGroups[0] is its
  // objectGroups array, with one element for each group that the shape belongs to.
  MPlug groups = Plug("faceShape", "instObjGroups").elementByPhysicalIndex(0).child(0);
  ASSERT_EQ(groups.numElements(), 2u);
  for (unsigned k = 0; k < groups.numElements(); ++k) {
    MPlugArray sets;
    // The flags are the reverse of the usual upstream query: an object group is the source of its
    // connection to a set, so the set is found downstream.
    groups.elementByPhysicalIndex(k).connectedTo(sets, false, true);
    for (unsigned i = 0; i < sets.length(); ++i) {
      // Drops plugs that are not on sets, and sets whose names begin with "set". rfind with
      // position 0 tests the prefix only, so "faceBlendSet" is not dropped.
      if (!sets[i].node().hasFn(MFn::kSet) || sets[i].name().str().rfind("set", 0) == 0) continue;
      MPlug usedBy = MFnDependencyNode(sets[i].node()).findPlug("usedBy");
      MPlugArray users;
      // A deformer feeds its set's usedBy plug, so this step goes upstream again, from the set to
      // the deformer. If no route leads to a blend shape, found stays null and the final
      // comparison fails.
      usedBy.elementByPhysicalIndex(0).connectedTo(users, true, false);
      if (users.length() && users[0].node().hasFn(MFn::kBlendShape)) found = users[0].node();
    }
  }
  EXPECT_EQ(found, Node("faceBlend"));
}

// Wired as the blend shape of the fixture notes: the loader adds what Maya
// makes with it, the deformer set, the groupId and groupParts chain and the
// Orig shape.
TEST_F(MayaGeometry, BlendShapeGetsTheSetChainAndOrigShapeMayaMakes) {
  std::string error;
  // The fixture wires only the target into the blend shape and the blend shape into faceShape. The
  // set, the group nodes and the Orig shape checked below are not in this text, so the loader must
  // have made them.
  ASSERT_TRUE(kxmaya::LoadFixtureText(R"({"nodes": [
      {"name": "face", "type": "transform"},
      {"name": "faceShape", "type": "mesh", "parents": ["face"],
       "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}},
      {"name": "smile", "type": "transform"},
      {"name": "smileShape", "type": "mesh", "parents": ["smile"],
       "mesh": {"points": [[0, 2, 0], [1, 2, 0], [0, 3, 0]], "faces": [[0, 1, 2]]}},
      {"name": "faceBlend", "type": "blendShape", "attributes": {"weight": {"elements": {"0": 0.5}}},
       "aliases": {"smile": "weight[0]"}}],
    "connections": [
      ["smileShape.worldMesh[0]", "faceBlend.inputTarget[0].inputTargetGroup[0].inputTargetItem[6000].inputGeomTarget"],
      ["faceBlend.outputGeometry[0]", "faceShape.inMesh"]]})",
                                      "", &error))
      << error;
  MObject set = MFnGeometryFilter(Node("faceBlend")).deformerSet();
  ASSERT_FALSE(set.isNull());
  EXPECT_EQ(MFnDependencyNode(set).name(), "faceBlendSet");
  EXPECT_TRUE(MFnSet(set).isMember(Path("|face|faceShape")));
  MDagPath shape = Path("|face");
  ASSERT_TRUE(shape.extendToShape()) << "the Orig shape is an intermediate object";
  EXPECT_EQ(shape.fullPathName().str(), "|face|faceShape");
  MFnDagNode orig(Node("faceShapeOrig"));
  EXPECT_TRUE(orig.isIntermediateObject());
  EXPECT_EQ(orig.parent(0), Node("face"));
  MPointArray points;
  ASSERT_TRUE(MFnMesh(Node("faceShapeOrig")).getPoints(points));
  EXPECT_EQ(points[2], MPoint(0, 1, 0)) << "the undeformed base";
  ASSERT_TRUE(MFnMesh(Path("|face|faceShape")).getPoints(points));
  // At weight 0.5, point 2 goes from y = 1 towards the target's y = 3, so y = 1 + 0.5 * (3 - 1) =
  // 2. The Orig shape keeps y = 1, which lets the blend start from unchanged points on each
  // evaluation.
  EXPECT_EQ(points[2], MPoint(0, 2, 0)) << "halfway to the smile";
  // Upstream of the blend shape's input: groupParts1, fed by the Orig shape.
  const struct {
    const char* node;
    const char* plug;
    const char* source;
  } links[] = {
      {"faceBlend", "input[0].inputGeometry", "groupParts1.outputGeometry"},
      {"faceBlend", "input[0].groupId", "groupId1.groupId"},
      {"groupParts1", "inputGeometry", "faceShapeOrig.worldMesh[0]"},
      {"groupParts1", "groupId", "groupId1.groupId"},
      {"faceShape", "instObjGroups[0].objectGroups[0].objectGroupId", "groupId1.groupId"},
      {"faceBlendSet", "dagSetMembers[0]", "faceShape.instObjGroups[0].objectGroups[0]"},
      {"faceBlendSet", "usedBy[0]", "faceBlend.message"},
  };
  for (const auto& link : links) {
    MPlugArray sources;
    // Asserts that a source exists before sources[0] is read in the next line. partialName(true)
    // puts the node name in front, so the text can be compared with the "node.attribute" form of
    // the table.
    ASSERT_TRUE(Plug(link.node, link.plug).connectedTo(sources, true, false)) << link.node << "." << link.plug;
    EXPECT_EQ(sources[0].partialName(true).str(), link.source) << link.node << "." << link.plug;
  }
  std::string dump = kxmaya::DumpScene();
  ASSERT_TRUE(kxmaya::LoadFixtureText(dump, "", &error)) << error;
  EXPECT_EQ(kxmaya::DumpScene(), dump) << "a set of its own: nothing more is made";
  // A blend shape wired straight into a mesh loads without a warning, unlike the two in the next
  // fixture.
  EXPECT_TRUE(kxmaya::TakeMessages().empty());

  // A blend shape the host cannot wire says so.
  ASSERT_TRUE(kxmaya::LoadFixtureText(R"({"nodes": [
      {"name": "lone", "type": "blendShape"},
      {"name": "chained", "type": "blendShape"}, {"name": "skinCluster1", "type": "skinCluster"}],
    "connections": [["chained.outputGeometry[0]", "skinCluster1.input[0].inputGeometry"]]})",
                                      "", &error))
      << error;
  // Both nodes load successfully and only produce warnings, listed in the order of the nodes.
  // "lone" has no output connection at all, while "chained" feeds a skinCluster and not a mesh.
  EXPECT_EQ(kxmaya::TakeMessages(),
            (std::vector<std::string>{
                "Warning: blendShape \"lone\" feeds no mesh and deforms nothing.",
                "Warning: blendShape \"chained\" feeds something other than a mesh's inMesh; the host blends only "
                "the meshes it feeds directly."}));
}

}  // namespace
