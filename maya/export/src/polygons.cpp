// Mesh polygons: one per face with its cluster and corners, and reversed
// back copies for the faces whose material has a "_back" side.
#include "exporter.h"
#include "material_attrs.h"

#include <mdt.h>
#include <mth_shading.h>
#include <mth_shell.h>

#include <maya/dag.h>
#include <maya/geometry.h>
#include <maya/graph.h>
#include <maya/mesh.h>

namespace {

// A count of zero or less creates nothing and gives back the zeroed handle, so callers can pass a
// count without testing it first.
ZQR_HANDLE NewList(int count, uint32_t type) {
  ZQR_HANDLE list{};
  if (count > 0) zqCreateHandle(&list, count, type);
  return list;
}

// The shading groups of the node's instance and, per face, the position of
// its group in them (-1 for none).
void FaceShading(int node, const MFnMesh& mesh, MObjectArray* groups, MIntArray* perFace) {
  // Maya keeps shader assignments per instance, so the instance number is taken from the path of
  // this entry's own transform; two instances of one mesh can have different groups on the same
  // face.
  MObject transform;
  DtShapeGetTransform(node, transform);
  MDagPath path;
  MFnDagNode(transform).getPath(path);
  mesh.getConnectedShaders(path.instanceNumber(), *groups, *perFace);
}

// Only the first shader found for the group counts. A null object means there is none, and
// BuildPolyVertices then leaves out the bump test.
MObject BumpShader(const MObject& group) {
  MObjectArray shaders;
  mthAddShadingGroupShader(group, shaders);
  return shaders.length() > 0 ? shaders[0] : MObject::kNullObj;
}

// Logs the face and sets the convert error but does not stop the export: the caller goes on and
// still writes the polygon.
void NotAssignedShader(const MObject& shape, int face) {
  mthPrintAndLog("%s :    Error : Not assigned shader : %s.f[%d]", mthTranslatorName(), mthGetNodeName(shape).asChar(),
                 face);
  mthSetConvertError(-1);
}

}  // namespace

// False for a face past the end of perFace, a face with -1, or a position outside the groups, and
// *group is then left as it was. With perFace {0, -1, 2} and two groups only face 0 succeeds. Both
// polygon builders index their per-group tables by perFace only after this has returned true.
bool MthExportZQR::FaceGroup(const MObjectArray& groups, const MIntArray& perFace, int face, MObject* group) const {
  int g = static_cast<unsigned>(face) < perFace.length() ? perFace[static_cast<unsigned>(face)] : -1;
  if (g < 0 || static_cast<unsigned>(g) >= groups.length()) return false;
  *group = groups[static_cast<unsigned>(g)];
  return true;
}

// Element i of the list is face i of the mesh, unassigned faces included, so polygon numbers match
// Maya's face numbers. The early return below leaves hasBackFaces unchanged.
void MthExportZQR::BuildPolygons(int node, ZQR_HANDLE* model, const MFnMesh& mesh) {
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  MObjectArray groups;
  MIntArray perFace;
  FaceShading(node, mesh, &groups, &perFace);
  if (perFace.length() == 0) {
    // No shading group at all: the mesh would lose every face.
    mthPrintAndLog("%s :    Error : Not assigned uv sets : %s.f[%d]", mthTranslatorName(),
                   MFnDagNode(shape).fullPathName().asChar(), 0);
    mthSetConvertError(-1);
    return;
  }
  int count = mesh.numPolygons();
  ZQR_HANDLE list = NewList(count, ZQM_POLYGON);
  zqSetHandle(model, 0, ZQM_POLYGON, &list);
  const MthMeshCorners sets(mesh);
  bool anyBack = false;
  // Every face of a group gets the same answers: each group is asked once.
  struct GroupAnswer {
    bool known = false, back = false, hasMaterial = true;
    int cluster = 0;
    MObject bump;
  };
  std::vector<GroupAnswer> answers(groups.length());
  // The faces' numbers go in as whole runs after the loop.
  std::vector<int32_t> ids(static_cast<size_t>(count)), clusters(ids.size()), types(ids.size(), 1);
  for (int i = 0; i < count; ++i) {
    int cluster = 0;
    MObject group, bump;
    // Read ahead of the range test, but used as an index only in the branch where FaceGroup has
    // accepted the same face.
    int g = static_cast<unsigned>(i) < perFace.length() ? perFace[static_cast<unsigned>(i)] : -1;
    if (!FaceGroup(groups, perFace, i, &group)) {
      NotAssignedShader(shape, i);
    } else {
      GroupAnswer& answer = answers[static_cast<size_t>(g)];
      if (!answer.known) {
        MObject shader;
        // Has to come first: it hands back the shader that the hardware test, the custom lookup
        // and the vertex colour queries work on.
        answer.back = BuildMaterial(node, group, &shader);
        int material = -1, custom = -1;
        // A cluster goes either by custom shader or by material, and the other number stays -1.
        // Only the material branch can clear hasMaterial, so a hardware shader's faces are not
        // reported as unassigned here.
        if (GetHardwareShaderKind(shader) != 0) {
          custom = FindCustomShaderIndex(shader);
        } else {
          material = FindShaderMaterial(group, true);
          answer.hasMaterial = material >= 0;
          // The cluster still needs a material number, so a missing one becomes 0; hasMaterial
          // keeps the fact for the error message.
          if (material < 0) material = 0;
        }
        answer.cluster =
            AddMaterialCluster(material, custom, mthGetVertexColorAttr(shader), mthGetVertexColor2Attr(shader));
        answer.bump = BumpShader(group);
        answer.known = true;
      }
      anyBack |= answer.back;
      // The group is looked up once but the error is given per face: a group of five faces without
      // a material logs five lines.
      if (!answer.hasMaterial) NotAssignedShader(shape, i);
      cluster = answer.cluster;
      bump = answer.bump;
    }
    ids[static_cast<size_t>(i)] = i;
    clusters[static_cast<size_t>(i)] = cluster;
    BuildPolyVertices(&list, i, i, mesh, sets, bump, false);
  }
  // The ids serve twice, as polygon numbers and as polygon normal numbers, since there is one
  // polygon normal per face in face order.
  zqSetValueSint32Run(&list, 0, count, ZQM_ID, ids.data());
  zqSetValueSint32Run(&list, 0, count, ZQM_MATERIALCLUSTER, clusters.data());
  zqSetValueSint32Run(&list, 0, count, ZQM_POLYNORMAL, ids.data());
  zqSetValueSint32Run(&list, 0, count, ZQM_TYPE, types.data());
  nodes[static_cast<size_t>(node)].hasBackFaces = anyBack;
}

// Adds to the polygon list that is already in the model, so BuildPolygons must have run on the
// same model before.
void MthExportZQR::BuildBackPolygons(int node, ZQR_HANDLE* model, const MFnMesh& mesh) {
  MObjectArray groups;
  MIntArray perFace;
  FaceShading(node, mesh, &groups, &perFace);
  if (perFace.length() == 0) return;
  int polygonNormals = 0;
  float* normals = nullptr;
  DtShapeGetNormals(node, &polygonNormals, &normals);
  int count = mesh.numPolygons();
  // Only faces whose material has a back side get a copy, numbered on
  // after the fronts; the others keep one side.
  struct Back {
    int face, material;
    MObject shader, bump;
  };
  std::vector<Back> backs;
  std::vector<int> backOfGroup(groups.length(), -2);  // -2 not asked yet, -1 no back
  std::vector<Back> groupBacks(groups.length());
  for (int i = 0; i < count; ++i) {
    MObject group;
    if (!FaceGroup(groups, perFace, i, &group)) continue;
    size_t g = static_cast<size_t>(perFace[static_cast<unsigned>(i)]);
    if (backOfGroup[g] == -2) {
      MObject shader;
      BuildMaterial(node, group, &shader);
      // Asks with false where the front polygons ask with true. A negative answer is remembered
      // too, so a group without a back is not looked up again.
      backOfGroup[g] = FindShaderMaterial(group, false);
      groupBacks[g] = Back{0, backOfGroup[g], shader, BumpShader(group)};
    }
    if (backOfGroup[g] < 0) continue;
    // The group's record is a template with face 0; each face takes a copy and puts in its own
    // number.
    Back b = groupBacks[g];
    b.face = i;
    backs.push_back(b);
  }
  if (backs.empty()) return;
  const MthMeshCorners sets(mesh);
  const int backCount = static_cast<int>(backs.size());
  ZQR_HANDLE list = NewList(backCount, ZQM_POLYGON);
  std::vector<int32_t> ids(backs.size()), clusters(backs.size()), normalIds(backs.size()), types(backs.size(), 1);
  for (size_t j = 0; j < backs.size(); ++j) {
    const Back& b = backs[j];
    int e = static_cast<int>(j);
    // Numbering goes on after the fronts. With 6 faces, 6 polygon normals and backs on faces 1 and
    // 4, the ids are 6 and 7 and the normal numbers 7 and 10: ids count the backs, while normals
    // keep the place of the face.
    ids[j] = count + e;
    clusters[j] = AddMaterialCluster(b.material, -1, mthGetVertexColorAttr(b.shader), mthGetVertexColor2Attr(b.shader));
    normalIds[j] = polygonNormals + b.face;
    BuildPolyVertices(&list, e, b.face, mesh, sets, b.bump, true);
  }
  zqSetValueSint32Run(&list, 0, backCount, ZQM_ID, ids.data());
  zqSetValueSint32Run(&list, 0, backCount, ZQM_MATERIALCLUSTER, clusters.data());
  zqSetValueSint32Run(&list, 0, backCount, ZQM_POLYNORMAL, normalIds.data());
  zqSetValueSint32Run(&list, 0, backCount, ZQM_TYPE, types.data());
  ZQR_HANDLE front{};
  zqGetHandle(model, 0, ZQM_POLYGON, &front);
  zqAppendHandle(&front, &list);
}

// Reads the mesh-wide lists once, so that BuildPolyVertices can take slices instead of asking Maya
// for each face. Afterwards starts is either empty, which sends every face to the per-face
// queries, or holds one entry more than there are faces.
MthMeshCorners::MthMeshCorners(const MFnMesh& mesh) {
  mesh.getColorSetNames(colourSets);
  mesh.getUVSetNames(uvSets);
  MString current;
  mesh.getCurrentColorSetName(current);
  // Layer of each colour set: the current one first, as the Model lists them.
  int next = 1;
  for (unsigned s = 0; s < colourSets.length(); ++s) {
    // With sets A, B, C and B current the layers are 1, 0, 2. The range test on the next line
    // keeps the number inside the list when no set has the current name.
    int layer = colourSets[s] == current ? 0 : next++;
    layers.push_back(layer < static_cast<int>(colourSets.length()) ? layer : static_cast<int>(s));
  }
  MFloatVectorArray normals;
  mesh.getNormals(normals, MSpace::kPostTransform);
  normalCount = static_cast<int>(normals.length());
  MIntArray counts;
  const int faces = mesh.numPolygons();
  if (faces <= 0 || !mesh.getVertices(counts, vertices) || counts.length() != static_cast<unsigned>(faces)) return;
  // Counts {4, 3} give starts {0, 4, 7}: face 1 has corners 4 to 6, and the extra last entry gives
  // the last face its size without a special case.
  starts.resize(static_cast<size_t>(faces) + 1);
  int at = 0;
  for (int f = 0; f < faces; ++f) {
    starts[static_cast<size_t>(f)] = at;
    at += counts[static_cast<unsigned>(f)];
  }
  starts[static_cast<size_t>(faces)] = at;
  if (static_cast<unsigned>(at) != vertices.length()) {
    starts.clear();
    return;
  }
  MIntArray normalCounts;
  // Normal ids are sliced with the same starts as the vertices, which only works with exactly one
  // id per corner. Otherwise just the normals are asked face by face.
  wholeNormals = mesh.getNormalIds(normalCounts, normalIds) && normalIds.length() == vertices.length();
  uvs.resize(uvSets.length());
  for (unsigned s = 0; s < uvSets.length(); ++s) {
    MIntArray assignedCounts, assigned;
    // A set that cannot be read keeps an empty list, which uvOf takes as the sign to ask Maya for
    // each corner.
    if (!mesh.getAssignedUVs(assignedCounts, assigned, &uvSets[s]) || assignedCounts.length() != counts.length())
      continue;
    // The assigned list leaves out corners without UV: a face missing some
    // is asked corner by corner.
    std::vector<int>& ids = uvs[s];
    ids.resize(vertices.length());
    unsigned from = 0;
    for (int f = 0; f < faces; ++f) {
      const int first = starts[static_cast<size_t>(f)], k = counts[static_cast<unsigned>(f)];
      const int given = assignedCounts[static_cast<unsigned>(f)];
      for (int c = 0; c < k; ++c) {
        int id = -1;
        if (given == k) id = assigned[from + static_cast<unsigned>(c)];
        else if (!mesh.getPolygonUVid(f, c, id, &uvSets[s])) id = -1;
        ids[static_cast<size_t>(first + c)] = id;
      }
      // Moves on by what the list really holds, not by the corner count. With three quads given 4,
      // 2 and 4 UVs, face 1 is asked by corner and face 2 reads entries 6 to 9.
      from += static_cast<unsigned>(given);
    }
  }
}

void MthExportZQR::BuildPolyVertices(ZQR_HANDLE* polygons, int element, int face, const MFnMesh& mesh,
                                     const MthMeshCorners& sets, const MObject& bumpShader, bool back) {
  // Also false when starts is empty, so one test covers both a missing table and a face outside
  // it.
  const bool whole = static_cast<size_t>(face) + 1 < sets.starts.size();
  const int first = whole ? sets.starts[static_cast<size_t>(face)] : 0;
  int k = whole ? sets.starts[static_cast<size_t>(face) + 1] - first : mesh.polygonVertexCount(face);
  // A face with fewer than three corners gets no corner list, though its polygon element stays.
  if (k < 3) return;
  ZQR_HANDLE corners = NewList(k, ZQM_POLYVTX);
  zqSetHandle(polygons, element, ZQM_POLYVTX, &corners);
  // The face's own vertices and normal ids: a slice of the whole lists, or
  // asked for this face.
  MIntArray faceVertices, faceNormalIds;
  // These pointers own nothing: they point into sets or into the two arrays above, which are
  // declared outside the branches so that they live until the runs are written.
  const int* vertices = nullptr;
  const int* normalIds = nullptr;
  unsigned normalIdCount = static_cast<unsigned>(k);
  if (whole) {
    vertices = &sets.vertices[static_cast<unsigned>(first)];
  } else {
    mesh.getPolygonVertices(face, faceVertices);
    faceVertices.setLength(static_cast<unsigned>(k));
    vertices = &faceVertices[0];
  }
  if (whole && sets.wholeNormals) {
    normalIds = &sets.normalIds[static_cast<unsigned>(first)];
  } else {
    mesh.getFaceNormalIds(face, faceNormalIds);
    normalIdCount = faceNormalIds.length();
    normalIds = normalIdCount > 0 ? &faceNormalIds[0] : nullptr;
  }
  const MStringArray& colourSets = sets.colourSets;
  const MStringArray& uvSets = sets.uvSets;
  const std::vector<int>& layers = sets.layers;
  // Back normals are numbered after all of the mesh's own: with 24 normals, id 5 becomes 29 on the
  // back.
  int normalOffset = back ? sets.normalCount : 0;
  // Vertex and normal numbers of all corners as two runs; corners past the
  // face's normal ids keep their default normal.
  int32_t few[2][8];
  std::vector<int32_t> many;
  int32_t* cornerVertices = few[0];
  int32_t* cornerNormals = few[1];
  // Faces of up to eight corners use the stack arrays; a larger one splits a single vector into a
  // vertex half and a normal half.
  if (k > 8) {
    many.resize(2 * static_cast<size_t>(k));
    cornerVertices = many.data();
    cornerNormals = many.data() + k;
  }
  int withNormal = 0;
  for (int e = 0; e < k; ++e) {
    // A back face walks the corners in reverse, so a quad's 0, 1, 2, 3 becomes 3, 2, 1, 0 and the
    // polygon faces the other way.
    unsigned uc = static_cast<unsigned>(back ? k - 1 - e : e);
    cornerVertices[e] = vertices[uc];
    if (static_cast<unsigned>(e) < normalIdCount) cornerNormals[withNormal++] = normalOffset + normalIds[uc];
  }
  zqSetValueSint32Run(&corners, 0, k, ZQM_VERTEX, cornerVertices);
  zqSetValueSint32Run(&corners, 0, withNormal, ZQM_NORMAL, cornerNormals);
  auto uvOf = [&](unsigned j, int c) {
    int id = -1;
    // The test of whole must come first: uvs has no entries at all when the constructor returned
    // early.
    if (whole && !sets.uvs[j].empty()) id = sets.uvs[j][static_cast<size_t>(first + c)];
    else if (!mesh.getPolygonUVid(face, c, id, &uvSets[j])) id = -1;
    return id;
  };
  // The limit of eight corners is the size of the handle array below.
  if (colourSets.length() == 0 && !settings_.useTangentSpace && uvSets.length() > 0 && k <= 8) {
    // Only UV layers: made, filled and attached a kind at a time, so each
    // step runs on one class; the lists are made in the same order.
    ZQR_HANDLE layers[8];
    for (int e = 0; e < k; ++e) layers[e] = NewList(static_cast<int>(uvSets.length()), ZQM_UVLAYER);
    for (int e = 0; e < k; ++e)
      for (unsigned j = 0; j < uvSets.length(); ++j)
        // The layer's own member, of which ZQM_UV is another name.
        zqSetValueSint32(&layers[e], static_cast<int>(j), ZQM_TEXCOORD, uvOf(j, back ? k - 1 - e : e));
    for (int e = 0; e < k; ++e) zqSetHandle(&corners, e, ZQM_UVLAYER, &layers[e]);
    return;
  }
  for (int e = 0; e < k; ++e) {
    int c = back ? k - 1 - e : e;
    // Already in reversed order for a back, so it belongs to the same mesh corner as c.
    int vertex = cornerVertices[e];
    if (colourSets.length() > 0) {
      ZQR_HANDLE colours = NewList(static_cast<int>(colourSets.length()), ZQM_VERTEXCOLORLAYER);
      zqSetHandle(&corners, e, ZQM_VERTEXCOLORLAYER, &colours);
      for (unsigned s = 0; s < colourSets.length(); ++s) {
        int index = -1;
        mesh.getFaceVertexColorIndex(face, c, index, &colourSets[s]);
        // Written to the set's layer, not to its position, so that the current set lands in layer
        // 0.
        zqSetValueSint32(&colours, layers[s], ZQM_COLOR, index);
      }
    }
    if (uvSets.length() == 0) continue;
    ZQR_HANDLE uvs = NewList(static_cast<int>(uvSets.length()), ZQM_UVLAYER);
    zqSetHandle(&corners, e, ZQM_UVLAYER, &uvs);
    for (unsigned j = 0; j < uvSets.length(); ++j) zqSetValueSint32(&uvs, static_cast<int>(j), ZQM_TEXCOORD, uvOf(j, c));
    if (!settings_.useTangentSpace) continue;
    ZQR_HANDLE layer = NewList(back ? static_cast<int>(uvSets.length()) : 1, ZQM_TANGENTSPACELAYER);
    zqSetHandle(&corners, e, ZQM_TANGENTSPACELAYER, &layer);
    int tangent = mesh.getTangentId(face, vertex);
    int offset = 0;
    // The first UV set gives the default tangent, and the first set the bump shader uses
    // overwrites it and ends the search. Tangents of all sets are numbered in one run, so offset
    // adds up the meshWorkIndices of the sets passed. With {24, 30}, tangent 5 and the bump on set
    // 1, 5 is written first and then 29. A corner without UV in the set gets -1.
    for (unsigned j = 0; j < uvSets.length(); ++j) {
      bool bump = !bumpShader.isNull() && mthIsBumpOnUVSet(mesh, uvSets[j], bumpShader);
      if (j == 0 || bump) {
        int id = -1;
        int index = mesh.getPolygonUVid(face, c, id, &uvSets[j]) ? tangent + offset : -1;
        zqSetValueSint32(&layer, 0, ZQM_TANGENT, index);
        zqSetValueSint32(&layer, 0, ZQM_BINORMAL, index);
        if (bump) break;
      }
      if (j < meshWorkIndices.size()) offset += meshWorkIndices[j];
    }
  }
}
