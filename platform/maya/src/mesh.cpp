// Polygon meshes: the mesh function set, the face and point iterators.
#include "scene.h"

#include <maya/mesh.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using kxmaya::detail::Access;
using kxmaya::detail::MeshData;
using kxmaya::detail::SetStatus;

namespace kxmaya::detail {

// Must run after counts, vertices and points are set, since it derives what the other methods
// index with. starts[f] is the running sum of the counts before face f, so corner c of face f
// lives at starts[f] + c in vertices, normalIds and every set's ids. With counts {4, 3}, starts
// becomes {0, 4}.
void MeshData::Finish() {
  starts.assign(counts.size(), 0);
  int at = 0;
  for (size_t f = 0; f < counts.size(); ++f) {
    starts[f] = at;
    at += counts[f];
  }
  // Supplied normals and their ids are left alone. Otherwise each face gets one flat normal that
  // all its corners share: counts {4, 3} give two normals and normalIds {0, 0, 0, 0, 1, 1, 1}.
  // This comes after the loop above because FaceNormal reads starts, and the clear keeps a
  // repeated call from appending a second batch.
  if (!givenNormals) {
    normals.clear();
    normalIds.assign(vertices.size(), 0);
    for (size_t f = 0; f < counts.size(); ++f) {
      normals.push_back(FaceNormal(static_cast<int>(f)));
      for (int c = 0; c < counts[f]; ++c) normalIds[starts[f] + c] = static_cast<int>(f);
    }
  }
}

// The direction follows the winding order, and the length before normalising is twice the area.
// For the square (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the third edge contributes, (1 - 0) * (1
// + 1) = 2, so the sum is (0, 0, 2) and the result (0, 0, 1).
std::array<double, 3> MeshData::FaceNormal(int face) const {
  // Newell's method: sound for any simple polygon, planar or not.
  double n[3] = {0, 0, 0};
  int count = counts[face], start = starts[face];
  for (int c = 0; c < count; ++c) {
    const auto& a = points[vertices[start + c]];
    // The modulo closes the polygon by pairing the last corner with the first. A face with no
    // corners never gets here, so there is no modulo by zero.
    const auto& b = points[vertices[start + (c + 1) % count]];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A degenerate face, such as one whose points all coincide, has no direction. It yields the zero
  // vector rather than a division by zero, so callers can't assume unit length.
  if (l == 0) return {0, 0, 0};
  return {n[0] / l, n[1] / l, n[2] / l};
}

// An empty name selects the current set. The result is null when nothing matches, including when
// the current name itself matches no set. The pointer refers into uvSets, so it lasts only while
// that vector is unchanged.
const UVSet* MeshData::FindUVSet(const std::string& name) const {
  const std::string& wanted = name.empty() ? currentUVSet : name;
  for (const UVSet& set : uvSets)
    if (set.name == wanted) return &set;
  return nullptr;
}

// Same lookup rule as FindUVSet, with the current colour set as the fallback for an empty name.
const ColorSet* MeshData::FindColorSet(const std::string& name) const {
  const std::string& wanted = name.empty() ? currentColorSet : name;
  for (const ColorSet& set : colorSets)
    if (set.name == wanted) return &set;
  return nullptr;
}

}  // namespace kxmaya::detail

namespace {

const MeshData kEmpty;

// Never returns a dangling or null result, which lets callers bind the reference first and test
// object_ for null afterwards. The reference is into the node's own data, not a copy.
const MeshData& DataOf(const MObject& object) {
  const auto& node = Access::NodeOf(object);
  return node && node->mesh ? *node->mesh : kEmpty;
}

// Maps a null name pointer to the empty string, which FindUVSet and FindColorSet read as the
// current set.
std::string SetName(const MString* name) { return name ? name->str() : std::string(); }

// The set a per-corner query names (null or empty: the current one). Set
// names are short, so they are compared here rather than by memcmp calls.
template <class Set>
const Set* NamedSet(const std::vector<Set>& sets, const MString* name, const std::string& current) {
  const std::string& wanted = name && !name->str().empty() ? name->str() : current;
  const char* text = wanted.data();
  size_t size = wanted.size();
  for (const Set& set : sets) {
    // Lengths must agree before the characters are compared. Without this, a wanted "map" would
    // match a set called "map1", since the loop below stops after the wanted size.
    if (set.name.size() != size) continue;
    const char* other = set.name.data();
    size_t i = 0;
    while (i < size && other[i] == text[i]) ++i;
    if (i == size) return &set;
  }
  return nullptr;
}

// World space needs a DAG path, because the matrix depends on the parents along it. When fn can't
// supply one this returns false, matrix is untouched, and the getters turn that into
// kInvalidParameter.
bool WorldMatrix(const MFnDagNode& fn, MMatrix* matrix) {
  MDagPath path;
  if (!fn.getPath(path)) return false;
  *matrix = path.inclusiveMatrix();
  return true;
}

// Renormalises because a scaling matrix changes the length. Callers choose the matrix: normals
// need the inverse transpose, while tangents and binormals take the plain one.
MVector Direction(const MVector& v, const MMatrix& m) { return (v * m).normal(); }

// Tangent and binormal of every face for one UV set, from the first three
// corners that have UVs.
bool FaceFrames(const MeshData& mesh, const kxmaya::detail::UVSet& set, std::vector<MVector>* tangents,
                std::vector<MVector>* binormals) {
  // With no UVs at all both outputs stay untouched and the result is false. Otherwise each output
  // gains one entry per face corner, in the same order as mesh.vertices.
  if (set.uvs.empty()) return false;
  for (size_t f = 0; f < mesh.counts.size(); ++f) {
    int start = mesh.starts[f], count = mesh.counts[f];
    auto fn = mesh.FaceNormal(static_cast<int>(f));
    MVector n(fn[0], fn[1], fn[2]);
    // These are corner numbers within the face, not vertex ids, so the same number finds both the
    // point and the UV. A negative id marks a corner without a UV and is passed over.
    int corners[3], found = 0;
    for (int c = 0; c < count && found < 3; ++c)
      if (set.ids[start + c] >= 0) corners[found++] = c;
    MVector t;
    if (found == 3) {
      auto p = [&](int c) {
        const auto& a = mesh.points[mesh.vertices[start + c]];
        return MVector(a[0], a[1], a[2]);
      };
      const auto& uv0 = set.uvs[set.ids[start + corners[0]]];
      const auto& uv1 = set.uvs[set.ids[start + corners[1]]];
      const auto& uv2 = set.uvs[set.ids[start + corners[2]]];
      MVector e1 = p(corners[1]) - p(corners[0]), e2 = p(corners[2]) - p(corners[0]);
      double du1 = uv1[0] - uv0[0], dv1 = uv1[1] - uv0[1], du2 = uv2[0] - uv0[0], dv2 = uv2[1] - uv0[1];
      // Solves e1 = du1*T + dv1*B and e2 = du2*T + dv2*B for T; r is the determinant. Edges
      // (2,0,0) and (2,2,0) with UV steps (1,0) and (1,1) give r = 1 and t = (2,0,0), which is
      // normalised further down.
      double r = du1 * dv2 - du2 * dv1;
      // A determinant near zero means the three UVs coincide or lie on one line, so no tangent can
      // be solved. t then stays zero and the first edge is used instead.
      if (std::fabs(r) > 1e-12) t = (e1 * dv2 - e2 * dv1) * (1 / r);
    }
    // Covers faces with fewer than three mapped corners as well as collapsed UVs. The face still
    // has to produce its entries, or every later index in the output would shift.
    if (t.length() == 0 && count >= 2) {
      const auto& a = mesh.points[mesh.vertices[start]];
      const auto& b = mesh.points[mesh.vertices[start + 1]];
      t = MVector(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    }
    // Takes out the part of t along the normal, so tangent and normal are perpendicular even when
    // the face isn't planar. The binormal, their cross product, depends on this.
    t = (t - n * (n * t)).normal();
    MVector b = n ^ t;
    // The whole face shares one frame, repeated for each corner so that the index from
    // getTangentId fits these arrays.
    for (int c = 0; c < count; ++c) {
      tangents->push_back(t);
      binormals->push_back(b);
    }
  }
  return true;
}

}  // namespace

// ---- MFnMesh

MFnMesh::MFnMesh(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnMesh::MFnMesh(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// An object that isn't a mesh also clears the earlier binding, so a failed call can't leave the
// function set answering for the previous mesh.
MStatus MFnMesh::setObject(const MObject& object) {
  if (!object.hasFn(MFn::kMesh)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(object);
}

// Binding by path rather than by object fixes which instance is meant, and so which world matrix
// applies. Rejects and clears in the same way as the MObject overload.
MStatus MFnMesh::setObject(const MDagPath& path) {
  if (!path.hasFn(MFn::kMesh)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

// Opens a counting getter: returns failure for a null object, otherwise reports success and
// declares the local mesh. It expects object_ and status in scope, and the missing final semicolon
// is supplied by the caller. A getter that can still fail afterwards has to set status again.
#define KX_MESH_OR(failure)                                  \
  if (object_.isNull()) {                                    \
    SetStatus(status, MStatus::kInvalidParameter);           \
    return failure;                                          \
  }                                                          \
  SetStatus(status, MStatus::kSuccess);                      \
  const MeshData& mesh = DataOf(object_)

int MFnMesh::numVertices(MStatus* status) const {
  KX_MESH_OR(0);
  return static_cast<int>(mesh.points.size());
}

int MFnMesh::numPolygons(MStatus* status) const {
  KX_MESH_OR(0);
  return static_cast<int>(mesh.counts.size());
}

// Counts corners, so a vertex is counted once for each face corner that uses it: a cube has 8
// vertices, 6 polygons and 24 face vertices.
int MFnMesh::numFaceVertices(MStatus* status) const {
  KX_MESH_OR(0);
  return static_cast<int>(mesh.vertices.size());
}

// Equals the number of faces when Finish generated the normals; with supplied normals it is
// however many were given.
int MFnMesh::numNormals(MStatus* status) const {
  KX_MESH_OR(0);
  return static_cast<int>(mesh.normals.size());
}

int MFnMesh::numUVSets(MStatus* status) const {
  KX_MESH_OR(0);
  return static_cast<int>(mesh.uvSets.size());
}

// The empty name makes the other overload use the current set.
int MFnMesh::numUVs(MStatus* status) const { return numUVs(MString(), status); }

int MFnMesh::numUVs(const MString& uvSet, MStatus* status) const {
  KX_MESH_OR(0);
  const auto* set = mesh.FindUVSet(uvSet.str());
  // Overrides the success the macro has already reported, since a valid mesh may still lack the
  // named set.
  SetStatus(status, set ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return set ? static_cast<int>(set->uvs.size()) : 0;
}

int MFnMesh::numColorSets(MStatus* status) const {
  KX_MESH_OR(0);
  return static_cast<int>(mesh.colorSets.size());
}

#undef KX_MESH_OR

MStatus MFnMesh::getPoints(MPointArray& points, MSpace::Space space) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  const MeshData& mesh = DataOf(object_);
  MMatrix m;
  // The matrix is fetched before points is cleared, so a failed call leaves the caller's array as
  // it was. For any other space m keeps its default identity value and the multiplication below
  // changes nothing.
  if (space == MSpace::kWorld && !WorldMatrix(*this, &m)) return MStatus::kInvalidParameter;
  points.clear();
  std::vector<std::array<double, 3>> blended;
  // BlendedPoints tells whether it produced deformed positions; if not, the stored points are used
  // directly.
  bool moved = kxmaya::detail::BlendedPoints(*Access::NodeOf(object_), &blended);
  for (const auto& p : moved ? blended : mesh.points) points.append(MPoint(p[0], p[1], p[2]) * m);
  return MStatus::kSuccess;
}

MStatus MFnMesh::getPoint(int vertex, MPoint& point, MSpace::Space space) const {
  const MeshData& mesh = DataOf(object_);
  if (object_.isNull() || vertex < 0 || vertex >= static_cast<int>(mesh.points.size()))
    return MStatus::kInvalidParameter;
  MMatrix m;
  if (space == MSpace::kWorld && !WorldMatrix(*this, &m)) return MStatus::kInvalidParameter;
  std::vector<std::array<double, 3>> blended;
  // The whole array is requested for a single vertex, so getPoints is the cheaper choice for many.
  // The range check above uses the stored points, which means blended must have the same length.
  bool moved = kxmaya::detail::BlendedPoints(*Access::NodeOf(object_), &blended);
  const auto& p = moved ? blended[vertex] : mesh.points[vertex];
  point = MPoint(p[0], p[1], p[2]) * m;
  return MStatus::kSuccess;
}

MStatus MFnMesh::getNormals(MFloatVectorArray& normals, MSpace::Space space) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  const MeshData& mesh = DataOf(object_);
  MMatrix m;
  bool world = space == MSpace::kWorld;
  if (world) {
    if (!WorldMatrix(*this, &m)) return MStatus::kInvalidParameter;
    // Normals go through the inverse transpose to stay perpendicular under uneven scaling. Scaling
    // x by 2 turns the surface direction (1,-1,0) into (2,-1,0); the normal (1,1,0) becomes
    // (0.5,1,0), and their dot product is still 0. The plain matrix would give (2,1,0), which
    // isn't perpendicular.
    m = m.inverse().transpose();
  }
  const size_t count = mesh.normals.size();
  // Sized up front because both loops below write by index rather than append.
  normals.setLength(static_cast<unsigned>(count));
  if (!world) {
    // Object space: each component only narrowed to float.
    for (size_t i = 0; i < count; ++i) {
      const auto& n = mesh.normals[i];
      MFloatVector& out = normals[static_cast<unsigned>(i)];
      out.x = static_cast<float>(n[0]);
      out.y = static_cast<float>(n[1]);
      out.z = static_cast<float>(n[2]);
    }
    return MStatus::kSuccess;
  }
  for (size_t i = 0; i < count; ++i) {
    const auto& n = mesh.normals[i];
    normals[static_cast<unsigned>(i)] = MFloatVector(Direction(MVector(n[0], n[1], n[2]), m));
  }
  return MStatus::kSuccess;
}

MStatus MFnMesh::getPolygonNormal(int face, MVector& normal, MSpace::Space space) const {
  const MeshData& mesh = DataOf(object_);
  if (object_.isNull() || face < 0 || face >= static_cast<int>(mesh.counts.size())) return MStatus::kInvalidParameter;
  // Computed from the stored points on each call, so it is the geometric normal even when the mesh
  // carries supplied normals that differ.
  auto n = mesh.FaceNormal(face);
  normal = MVector(n[0], n[1], n[2]);
  if (space == MSpace::kWorld) {
    MMatrix m;
    if (!WorldMatrix(*this, &m)) return MStatus::kInvalidParameter;
    normal = Direction(normal, m.inverse().transpose());
  }
  return MStatus::kSuccess;
}

int MFnMesh::polygonVertexCount(int face, MStatus* status) const {
  const MeshData& mesh = DataOf(object_);
  bool ok = !object_.isNull() && face >= 0 && face < static_cast<int>(mesh.counts.size());
  // A bad face gives 0 together with kInvalidParameter; the status tells it apart from a face that
  // really has no corners.
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? mesh.counts[face] : 0;
}

MStatus MFnMesh::getPolygonVertices(int face, MIntArray& vertices) const {
  const MeshData& mesh = DataOf(object_);
  if (object_.isNull() || face < 0 || face >= static_cast<int>(mesh.counts.size())) return MStatus::kInvalidParameter;
  vertices.clear();
  for (int c = 0; c < mesh.counts[face]; ++c) vertices.append(mesh.vertices[mesh.starts[face] + c]);
  return MStatus::kSuccess;
}

namespace {

// Written in place: bulk getters fill arrays of every face-vertex.
void Fill(MIntArray& out, const std::vector<int>& values) {
  out.setLength(static_cast<unsigned>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) out[static_cast<unsigned>(i)] = values[i];
}

}  // namespace

// The second array is flat: a reader walks it by consuming vertexCount[f] entries for each face in
// turn.
MStatus MFnMesh::getVertices(MIntArray& vertexCount, MIntArray& vertexList) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  const MeshData& mesh = DataOf(object_);
  Fill(vertexCount, mesh.counts);
  Fill(vertexList, mesh.vertices);
  return MStatus::kSuccess;
}

MStatus MFnMesh::getNormalIds(MIntArray& normalIdCounts, MIntArray& normalIds) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  const MeshData& mesh = DataOf(object_);
  // Every corner has a normal id, so the counts per face are simply the vertex counts.
  Fill(normalIdCounts, mesh.counts);
  Fill(normalIds, mesh.normalIds);
  return MStatus::kSuccess;
}

MStatus MFnMesh::getFaceNormalIds(int face, MIntArray& normalIds) const {
  const MeshData& mesh = DataOf(object_);
  if (object_.isNull() || face < 0 || face >= static_cast<int>(mesh.counts.size())) return MStatus::kInvalidParameter;
  normalIds.clear();
  for (int c = 0; c < mesh.counts[face]; ++c) normalIds.append(mesh.normalIds[mesh.starts[face] + c]);
  return MStatus::kSuccess;
}

// The id is the position of the corner in the flat face-vertex order, which is how getTangents and
// getBinormals lay out their results. If the face starts at 4 and the vertex is its corner 2, the
// id is 6. A vertex the face doesn't use gives -1.
int MFnMesh::getTangentId(int face, int vertex, MStatus* status) const {
  const MeshData& mesh = DataOf(object_);
  if (!object_.isNull() && face >= 0 && face < static_cast<int>(mesh.counts.size()))
    for (int c = 0; c < mesh.counts[face]; ++c)
      if (mesh.vertices[mesh.starts[face] + c] == vertex) {
        SetStatus(status, MStatus::kSuccess);
        return mesh.starts[face] + c;
      }
  SetStatus(status, MStatus::kInvalidParameter);
  return -1;
}

MStatus MFnMesh::getUVSetNames(MStringArray& names) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  names.clear();
  for (const auto& set : DataOf(object_).uvSets) names.append(MString(set.name));
  return MStatus::kSuccess;
}

// The unnamed int parameter has no influence on the result.
MStatus MFnMesh::getCurrentUVSetName(MString& name, int) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  name = MString(DataOf(object_).currentUVSet);
  return MStatus::kSuccess;
}

// Values come out in the set's own order, not per corner. The ids from getPolygonUVid or
// getAssignedUVs index into them.
MStatus MFnMesh::getUVs(MFloatArray& u, MFloatArray& v, const MString* uvSet) const {
  const auto* set = object_.isNull() ? nullptr : DataOf(object_).FindUVSet(SetName(uvSet));
  if (!set) return MStatus::kInvalidParameter;
  u.clear();
  v.clear();
  for (const auto& uv : set->uvs) {
    u.append(uv[0]);
    v.append(uv[1]);
  }
  return MStatus::kSuccess;
}

MStatus MFnMesh::getPolygonUVid(int face, int corner, int& uvId, const MString* uvSet) const {
  const MeshData& mesh = DataOf(object_);
  const auto* set = object_.isNull() ? nullptr : mesh.FindUVSet(SetName(uvSet));
  if (!set || face < 0 || face >= static_cast<int>(mesh.counts.size()) || corner < 0 || corner >= mesh.counts[face])
    return MStatus::kInvalidParameter;
  int id = set->ids[mesh.starts[face] + corner];
  // An unmapped corner is kFailure, distinct from the kInvalidParameter of a bad face, corner or
  // set name. uvId is left unchanged in both cases.
  if (id < 0) return MStatus::kFailure;
  uvId = id;
  return MStatus::kSuccess;
}

MStatus MFnMesh::getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet) const {
  const MeshData& mesh = DataOf(object_);
  const auto* set = object_.isNull() ? nullptr : mesh.FindUVSet(SetName(uvSet));
  if (!set) return MStatus::kInvalidParameter;
  uvCounts.setLength(static_cast<unsigned>(mesh.counts.size()));
  // Room for the largest possible result, one id per corner; the final setLength trims it to the
  // ids really kept.
  uvIds.setLength(static_cast<unsigned>(set->ids.size()));
  unsigned kept = 0;
  for (size_t f = 0; f < mesh.counts.size(); ++f) {
    int assigned = 0;
    for (int c = 0; c < mesh.counts[f]; ++c) {
      int id = set->ids[mesh.starts[f] + c];
      // Unmapped corners are dropped, not written as -1, so a face's count can be lower than its
      // vertex count. With faces of 4 and 3 corners and ids {0, 1, 2, 3, -1, -1, -1}, uvCounts is
      // {4, 0} and uvIds is {0, 1, 2, 3}.
      if (id < 0) continue;
      uvIds[kept++] = id;
      ++assigned;
    }
    uvCounts[static_cast<unsigned>(f)] = assigned;
  }
  uvIds.setLength(kept);
  return MStatus::kSuccess;
}

MStatus MFnMesh::getColorSetNames(MStringArray& names) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  names.clear();
  for (const auto& set : DataOf(object_).colorSets) names.append(MString(set.name));
  return MStatus::kSuccess;
}

MStatus MFnMesh::getCurrentColorSetName(MString& name, int) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  name = MString(DataOf(object_).currentColorSet);
  return MStatus::kSuccess;
}

namespace {

// fv is a flat face-vertex index, not a vertex number. A negative id means the corner has no
// colour and unset is returned.
MColor ColorAt(const kxmaya::detail::ColorSet& set, int fv, const MColor& unset) {
  int id = set.ids[fv];
  if (id < 0) return unset;
  const auto& c = set.colors[id];
  return MColor(c[0], c[1], c[2], c[3]);
}

}  // namespace

MStatus MFnMesh::getVertexColors(MColorArray& colors, const MString* colorSet, const MColor* defaultUnsetColor) const {
  const MeshData& mesh = DataOf(object_);
  const auto* set = object_.isNull() ? nullptr : mesh.FindColorSet(SetName(colorSet));
  if (!set) return MStatus::kInvalidParameter;
  // Without a caller's default, uncoloured entries are -1 in all four channels, outside the usual
  // colour range and so easy to recognise.
  MColor unset = defaultUnsetColor ? *defaultUnsetColor : MColor(-1, -1, -1, -1);
  // A vertex takes the colour of its first coloured corner.
  std::vector<MColor> out(mesh.points.size(), unset);
  // Tracked apart from out because a real colour may equal the unset value, so the colour alone
  // can't show whether a vertex is settled.
  std::vector<bool> done(mesh.points.size(), false);
  for (size_t fv = 0; fv < mesh.vertices.size(); ++fv) {
    int v = mesh.vertices[fv];
    // An uncoloured corner doesn't settle its vertex; a later face that colours the same vertex
    // still can.
    if (done[v] || set->ids[fv] < 0) continue;
    out[v] = ColorAt(*set, static_cast<int>(fv), unset);
    done[v] = true;
  }
  colors.clear();
  for (const MColor& c : out) colors.append(c);
  return MStatus::kSuccess;
}

MStatus MFnMesh::getFaceVertexColors(MColorArray& colors, const MString* colorSet,
                                     const MColor* defaultUnsetColor) const {
  const MeshData& mesh = DataOf(object_);
  const auto* set = object_.isNull() ? nullptr : mesh.FindColorSet(SetName(colorSet));
  if (!set) return MStatus::kInvalidParameter;
  MColor unset = defaultUnsetColor ? *defaultUnsetColor : MColor(-1, -1, -1, -1);
  colors.clear();
  // One entry per corner, coloured or not, so the array lines up with the indices from
  // getFaceVertexColorIndex.
  for (size_t fv = 0; fv < mesh.vertices.size(); ++fv) colors.append(ColorAt(*set, static_cast<int>(fv), unset));
  return MStatus::kSuccess;
}

MStatus MFnMesh::getFaceVertexColorIndex(int face, int corner, int& colorIndex, const MString* colorSet) const {
  const MeshData& mesh = DataOf(object_);
  // Asked for every corner of meshes that mostly have no colours at all.
  if (mesh.colorSets.empty()) return MStatus::kInvalidParameter;
  const auto* set = object_.isNull() ? nullptr : NamedSet(mesh.colorSets, colorSet, mesh.currentColorSet);
  if (!set || face < 0 || face >= static_cast<int>(mesh.counts.size()) || corner < 0 || corner >= mesh.counts[face])
    return MStatus::kInvalidParameter;
  // This is an index into the array of getFaceVertexColors, not an id into the set's stored
  // colours. Corner 1 of a face starting at 4 gives 5, and an uncoloured corner gets an index too.
  colorIndex = mesh.starts[face] + corner;
  return MStatus::kSuccess;
}

namespace {

// Shared body of getTangents and getBinormals; FaceFrames computes both directions and binormal
// picks which one is returned.
MStatus Frames(const MFnMesh& fn, const MObject& object, MFloatVectorArray& out, MSpace::Space space,
               const MString* uvSet, bool binormal) {
  const MeshData& mesh = DataOf(object);
  const auto* set = object.isNull() ? nullptr : mesh.FindUVSet(SetName(uvSet));
  if (!set) return MStatus::kInvalidParameter;
  out.clear();
  std::vector<MVector> tangents, binormals;
  // A set that exists but holds no UVs is not an error: the result is success with an empty array,
  // so callers should check the length before indexing.
  if (!FaceFrames(mesh, *set, &tangents, &binormals)) return MStatus::kSuccess;
  MMatrix m;
  bool world = space == MSpace::kWorld;
  if (world && !WorldMatrix(fn, &m)) return MStatus::kInvalidParameter;
  // Tangents and binormals follow the surface, so they are transformed by the matrix itself and
  // not by the inverse transpose used for normals.
  for (const MVector& v : binormal ? binormals : tangents) out.append(MFloatVector(world ? Direction(v, m) : v));
  return MStatus::kSuccess;
}

}  // namespace

MStatus MFnMesh::getTangents(MFloatVectorArray& tangents, MSpace::Space space, const MString* uvSet) const {
  return Frames(*this, object_, tangents, space, uvSet, false);
}

MStatus MFnMesh::getBinormals(MFloatVectorArray& binormals, MSpace::Space space, const MString* uvSet) const {
  return Frames(*this, object_, binormals, space, uvSet, true);
}

// ---- MItMeshPolygon

MItMeshPolygon::MItMeshPolygon(const MObject& mesh, MStatus* status) {
  MDagPath path;
  MStatus found = MDagPath::getAPathTo(mesh, path);
  // If no path is found, the lookup's own status is passed on and the iterator stays without a
  // mesh.
  SetStatus(status, found ? reset(path) : found);
}

MItMeshPolygon::MItMeshPolygon(const MDagPath& path, const MObject& component, MStatus* status) {
  SetStatus(status, reset(path, component));
}

MStatus MItMeshPolygon::reset(const MDagPath& path, const MObject& component) {
  // State is cleared before any check, so a reset that fails on the path leaves nothing to iterate
  // rather than the previous faces.
  mesh_.reset();
  faces_.clear();
  position_ = 0;
  if (!path.hasFn(MFn::kMesh)) return MStatus::kInvalidParameter;
  // The iterator shares ownership of the mesh data, so it remains alive for as long as the
  // iterator holds it.
  mesh_ = Access::NodeOf(path.node())->mesh;
  // A mesh node without data becomes an empty mesh: iteration is done at once with success, and a
  // null mesh_ is kept to mean failure.
  if (!mesh_) mesh_ = std::make_shared<MeshData>();
  int count = static_cast<int>(mesh_->counts.size());
  // A null component means the whole mesh, visited in face order from 0.
  if (component.isNull()) {
    faces_.resize(static_cast<size_t>(count));
    std::iota(faces_.begin(), faces_.end(), 0);
    return MStatus::kSuccess;
  }
  if (!kxmaya::detail::FaceComponentOf(component, &faces_)) {
    mesh_.reset();
    return MStatus::kInvalidParameter;
  }
  // Drops face numbers the mesh doesn't have, so the accessors can index counts and starts
  // unchecked. For 6 faces, {5, 6, -1} becomes {5}. The order of the remaining faces is kept, as
  // are duplicates.
  faces_.erase(std::remove_if(faces_.begin(), faces_.end(), [count](int f) { return f < 0 || f >= count; }),
               faces_.end());
  return MStatus::kSuccess;
}

// Only rewinds; the mesh and the face selection from the last full reset stay in place.
MStatus MItMeshPolygon::reset() {
  position_ = 0;
  return mesh_ ? MStatus::kSuccess : MStatus::kFailure;
}

bool MItMeshPolygon::isDone(MStatus* status) const {
  SetStatus(status, mesh_ ? MStatus::kSuccess : MStatus::kFailure);
  return position_ >= faces_.size();
}

MStatus MItMeshPolygon::next() {
  // Stepping past the end is refused, so position_ never exceeds the number of faces.
  if (position_ >= faces_.size()) return MStatus::kFailure;
  ++position_;
  return MStatus::kSuccess;
}

int MItMeshPolygon::count(MStatus* status) const {
  SetStatus(status, mesh_ ? MStatus::kSuccess : MStatus::kFailure);
  return static_cast<int>(faces_.size());
}

// Returns the face number in the mesh, which differs from the position in the iteration when a
// component was given. The other accessors rely on -1 to detect the end.
int MItMeshPolygon::index(MStatus* status) const {
  bool ok = position_ < faces_.size();
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kFailure);
  return ok ? faces_[position_] : -1;
}

unsigned MItMeshPolygon::polygonVertexCount(MStatus* status) const {
  int face = index(status);
  return face < 0 ? 0 : static_cast<unsigned>(mesh_->counts[face]);
}

int MItMeshPolygon::vertexIndex(int corner, MStatus* status) const {
  int face = index(status);
  // The face test has to come first: past the end, or with no mesh, face is -1 and mesh_ must not
  // be touched. The status set here replaces the one index reported.
  if (face < 0 || corner < 0 || corner >= mesh_->counts[face]) {
    SetStatus(status, MStatus::kInvalidParameter);
    return -1;
  }
  return mesh_->vertices[mesh_->starts[face] + corner];
}

int MItMeshPolygon::normalIndex(int corner, MStatus* status) const {
  int face = index(status);
  if (face < 0 || corner < 0 || corner >= mesh_->counts[face]) {
    SetStatus(status, MStatus::kInvalidParameter);
    return -1;
  }
  return mesh_->normalIds[mesh_->starts[face] + corner];
}

MStatus MItMeshPolygon::getVertices(MIntArray& vertices) const {
  int face = index();
  if (face < 0) return MStatus::kFailure;
  vertices.clear();
  for (int c = 0; c < mesh_->counts[face]; ++c) vertices.append(mesh_->vertices[mesh_->starts[face] + c]);
  return MStatus::kSuccess;
}

MStatus MItMeshPolygon::getUVIndex(int corner, int& uvIndex, const MString* uvSet) const {
  int face = position_ < faces_.size() ? faces_[position_] : -1;
  if (face < 0 || corner < 0 || corner >= mesh_->counts[face]) return MStatus::kInvalidParameter;
  // Asked once per corner and set: look the set up without copying its name.
  const auto* set = NamedSet(mesh_->uvSets, uvSet, mesh_->currentUVSet);
  if (!set) return MStatus::kInvalidParameter;
  int id = set->ids[mesh_->starts[face] + corner];
  // As in getPolygonUVid, a valid corner without a UV is kFailure and leaves uvIndex alone.
  if (id < 0) return MStatus::kFailure;
  uvIndex = id;
  return MStatus::kSuccess;
}

// ---- MItGeometry

MItGeometry::MItGeometry(const MDagPath& path, MStatus* status) : path_(path) { SetStatus(status, reset()); }

// The component is stored, so every later reset applies the same selection again.
MItGeometry::MItGeometry(const MDagPath& path, MObject& component, MStatus* status)
    : path_(path), component_(component) {
  SetStatus(status, reset());
}

MItGeometry::MItGeometry(const MObject& shape, MStatus* status) {
  // The result isn't examined here; reset checks whether path_ is usable and supplies the status.
  MDagPath::getAPathTo(shape, path_);
  SetStatus(status, reset());
}

MStatus MItGeometry::reset() {
  points_.clear();
  indices_.clear();
  position_ = 0;
  if (!path_.isValid() || path_.length() == 0) return MStatus::kInvalidParameter;
  // A path to a transform is extended to its shape, and path_ itself changes, so later calls
  // already start from the shape.
  if (!path_.hasFn(MFn::kShape) && !path_.extendToShape()) return MStatus::kInvalidParameter;
  // The last node on the path is the shape whose points are read. One with neither mesh nor nurbs
  // data gives an empty iteration that still reports success.
  const auto& node = Access::NodesOf(path_).back();
  std::vector<MPoint> all;
  if (node->mesh) {
    std::vector<std::array<double, 3>> blended;
    // Takes deformed positions when there are any, the same choice as MFnMesh::getPoints. They are
    // copied here, so later changes to the shape show up only after another reset.
    bool moved = kxmaya::detail::BlendedPoints(*node, &blended);
    for (const auto& p : moved ? blended : node->mesh->points) all.emplace_back(p[0], p[1], p[2]);
  } else if (node->nurbs) {
    // Control vertices carry a fourth component, which is passed on as w; mesh points have only
    // three.
    for (const auto& p : node->nurbs->cvs) all.emplace_back(p[0], p[1], p[2], p[3]);
  }
  std::vector<int> chosen;
  if (!component_.isNull()) {
    if (!kxmaya::detail::VertexComponentOf(component_, &chosen)) return MStatus::kInvalidParameter;
    // points_ and indices_ grow together, so one position serves both. Indices outside the shape
    // are skipped, and the order of the component is kept.
    for (int i : chosen)
      if (i >= 0 && static_cast<size_t>(i) < all.size()) {
        points_.push_back(all[i]);
        indices_.push_back(i);
      }
    return MStatus::kSuccess;
  }
  points_ = std::move(all);
  for (size_t i = 0; i < points_.size(); ++i) indices_.push_back(static_cast<int>(i));
  return MStatus::kSuccess;
}

bool MItGeometry::isDone(MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  return position_ >= points_.size();
}

MStatus MItGeometry::next() {
  if (position_ >= points_.size()) return MStatus::kFailure;
  ++position_;
  return MStatus::kSuccess;
}

int MItGeometry::count(MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  return static_cast<int>(points_.size());
}

// The index of the point within the shape. With a component of {7, 2}, the first item reports 7,
// not 0.
int MItGeometry::index(MStatus* status) const {
  bool ok = position_ < points_.size();
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kFailure);
  return ok ? indices_[position_] : -1;
}

MObject MItGeometry::currentItem(MStatus* status) const {
  bool ok = position_ < points_.size();
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kFailure);
  // Builds a component for just this point, using its index in the shape rather than its place in
  // the iteration.
  return ok ? kxmaya::detail::MakeVertexComponent({indices_[position_]}) : MObject();
}

MPoint MItGeometry::position(MSpace::Space space, MStatus* status) const {
  if (position_ >= points_.size()) {
    SetStatus(status, MStatus::kFailure);
    return MPoint();
  }
  SetStatus(status, MStatus::kSuccess);
  // The stored points are in object space and the world matrix is read from the path on each call,
  // so a transform moved since reset is taken into account although the points themselves are not
  // refreshed.
  return space == MSpace::kWorld ? points_[position_] * path_.inclusiveMatrix() : points_[position_];
}
