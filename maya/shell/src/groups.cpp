// The shading groups of a mesh entry with their per-face-vertex index lists,
// and the copies of the mesh's geometry arrays.
#include "layer.h"

#include <maya/global.h>
#include <maya/mesh.h>

#include <algorithm>
#include <array>
#include <optional>

namespace mdt {
namespace {

// An array the host fills anew for every mesh, lent from one mesh to the
// next so its room is reused instead of grown again from nothing: most
// meshes are small and each growth step costs an allocation. It is handed
// out empty and emptied on return (it holds no nodes between meshes); a big
// mesh's room is let go. `Slot` tells apart two arrays of one type in one
// function; a nested borrower gets an array of its own.
template <class Array, int Slot>
class Lent {
 public:
  Lent() : array_(lent_ ? own_ : kept_), held_(!lent_) {
    lent_ = true;
    array_.clear();
  }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;
  ~Lent() {
    if (array_.length() > kKeptLength)
      array_ = Array();
    else
      array_.clear();
    if (held_) lent_ = false;
  }
  Array& operator*() { return array_; }
  Array* operator->() { return &array_; }

 private:
  static constexpr unsigned kKeptLength = 4096;
  static inline Array kept_;
  static inline bool lent_ = false;
  Array own_;
  Array& array_;
  bool held_;
};

DtShapeEntry& Pending() {
  DtSceneLocal* t = ShapeTable();
  return t->shapes[t->shapeCount];
}

DtGeometry& PendingGeometry() {
  DtShapeEntry& entry = Pending();
  if (!entry.geometry) entry.geometry = std::make_unique<DtGeometry>();
  return *entry.geometry;
}

// Binds `fn` to the geometry: to the node itself (own space), or in
// transform mode 0 to its first path (world space).
MSpace::Space BindGeometry(MFnMesh& fn, const MObject& geometry) {
  if (DtExtGetTransformMode() != 0) {
    fn.setObject(geometry);
    return MSpace::kTransform;
  }
  MDagPath path;
  MFnDagNode(geometry).getPath(path);
  fn.setObject(path);
  return MSpace::kWorld;
}

int KeptUVSets(int count, const MObject& geometry) {
  if (count <= kMaxUVSets) return count;
  DtErrorPrintf("Warning: %s has %d UV sets; only the first %d are read.\n", DtObjectGetName(geometry), count,
                kMaxUVSets);
  return kMaxUVSets;
}

MObject SurfaceShader(const MObject& set) {
  MStatus status;
  MPlug plug = MFnDependencyNode(set).findPlug("surfaceShader", &status);
  if (!status) return MObject();
  Lent<MPlugArray, 0> lentSources;
  MPlugArray& sources = *lentSources;
  if (!plug.connectedTo(sources, true, false) || sources.length() == 0) return MObject();
  return sources[0].node();
}

// Room for `more` values, growing geometrically when many sets add to
// one group.
void Reserve(IndexList& list, size_t more) {
  size_t wanted = list.size() + more;
  if (wanted > list.capacity()) list.reserve(std::max(wanted, 2 * list.capacity()));
}

unsigned char ColorByte(float component) {
  // Components past 1 would wrap in the byte (and NaN is no number at all).
  if (!(component > 0)) return 0;
  if (component >= 1) return 255;
  return static_cast<unsigned char>(component * 255);
}

constexpr size_t kBulkCorners = 64;

// The corners' values of the mesh whose faces the groups list, fetched for
// the whole mesh at once: a question per corner and value costs far more.
// `whole` is false when the path is no mesh's (its face iterator lists no
// faces then).
class Corners {
 public:
  struct UVs {
    bool found = false;  // false: a set the mesh lacks, no corner has a UV
    MIntArray counts, ids;
    std::vector<int> starts;
  };
  bool whole = false;
  MIntArray counts, vertices, normals;
  std::vector<int> starts;
  std::vector<UVs> uvs;

  // `atPath`: a function set bound to the node at the path already, or null.
  const Corners& Read(const MDagPath& path, const MFnMesh* atPath, const MStringArray& uvNames, int uvSets) {
    if (read_) return *this;
    read_ = true;
    MFnMesh own;
    if (!atPath && own.setObject(path)) atPath = &own;
    const MFnMesh& fn = atPath ? *atPath : own;
    if (!atPath || !fn.getVertices(counts, vertices) || !fn.getNormalIds(normalCounts_, normals) ||
        normalCounts_.length() != counts.length() || normals.length() != vertices.length())
      return *this;
    Starts(counts, &starts);
    if (uvs.size() < static_cast<size_t>(uvSets)) uvs.resize(static_cast<size_t>(uvSets));
    for (int u = 0; u < uvSets; ++u) {
      UVs& set = uvs[u];
      set.found = fn.getAssignedUVs(set.counts, set.ids, &uvNames[u]) && set.counts.length() == counts.length();
      if (set.found) Starts(set.counts, &set.starts);
    }
    whole = true;
    return *this;
  }

  // As a lent array: emptied for the next mesh, its room kept.
  unsigned length() const { return vertices.length(); }
  void clear() {
    whole = read_ = false;
    for (MIntArray* array : {&counts, &vertices, &normals, &normalCounts_}) array->clear();
    starts.clear();
    for (UVs& set : uvs) {
      set.found = false;
      set.counts.clear();
      set.ids.clear();
      set.starts.clear();
    }
  }

 private:
  static void Starts(const MIntArray& counts, std::vector<int>* out) {
    out->resize(counts.length());
    int at = 0;
    for (unsigned f = 0; f < counts.length(); ++f) {
      (*out)[f] = at;
      at += counts[f];
    }
  }
  bool read_ = false;
  MIntArray normalCounts_;
};

// A mesh without colour sets has no colour index at any corner: 0 then,
// as the host's failed answer leaves it.
int ColorIndex(const MFnMesh& fn, bool colours, int face, int corner) {
  int color = 0;
  if (colours) fn.getFaceVertexColorIndex(face, corner, color);
  return color;
}

}  // namespace

int buildShapeGroups(const MDagPath& path, const MObject& shape, const MObject& geometry, DtGeometry* out) {
  MStatus bound;
  MFnMesh fnShape(shape, &bound);
  Lent<MObjectArray, 0> lentSets;
  Lent<MObjectArray, 1> lentComponents;
  MObjectArray& sets = *lentSets;
  MObjectArray& components = *lentComponents;
  int polygonCount = 0;
  if (bound) {
    polygonCount = fnShape.numPolygons();
    fnShape.getConnectedSetsAndMembers(path.instanceNumber(), sets, components, true);
  } else {
    fnShape.setObject(geometry);
    polygonCount = fnShape.numPolygons();
    MDagPath shapePath;
    MFnDagNode(shape).getPath(shapePath);
    MSelectionList list;
    list.add(shapePath);
    MObjectArray associated;
    MGlobal::getAssociatedSets(list, associated);
    for (unsigned i = 0; i < associated.length(); ++i) {
      if (MFnSet(associated[i]).restriction() != MFnSet::kRenderableOnly) continue;
      sets.append(associated[i]);
      components.append(MObject());
    }
  }

  MFnMesh fnGeometry;
  BindGeometry(fnGeometry, geometry);
  Lent<MStringArray, 0> lentNames;
  MStringArray& uvNames = *lentNames;
  fnGeometry.getUVSetNames(uvNames);
  int uvSets = KeptUVSets(fnGeometry.numUVSets(), geometry);
  uvSets = std::min(uvSets, static_cast<int>(uvNames.length()));

  // The faces are read through `path` when it leads to the geometry itself,
  // as it does for a mesh: the probe then serves as the face iterator.
  bool direct = !geometry.isNull() && path.node() == geometry;
  // The corner arrays depend on the node alone: the shape's function set
  // serves when the path leads to the shape.
  const MFnMesh* atPath = bound && (direct ? shape == geometry : path.node() == shape) ? &fnShape : nullptr;
  MDagPath geometryPath;
  if (!direct) MDagPath::getAPathTo(geometry, geometryPath);

  Lent<Corners, 0> lentCorners;
  Corners& corners = *lentCorners;
  bool colours = fnShape.numColorSets() > 0;
  Lent<MStringArray, 1> lentShaderNames;
  MStringArray& shaderNames = *lentShaderNames;
  int groupCount = 0;
  int assigned = 0;
  for (unsigned s = 0; s < sets.length(); ++s) {
    MObject shader = SurfaceShader(sets[s]);
    if (shader.isNull()) continue;

    MStatus made;
    MItMeshPolygon probe(direct ? path : geometryPath, components[s], &made);
    bool hasFaces = made && !probe.isDone();
    if (!made) {
      DtErrorPrintf("Error: can not get faceIter\n");
      DtErrorPrintf("%s\n", made.errorString().asChar());
      DtErrorPrintf("comp Name %s \n", components[s].apiTypeStr());
    }

    MStatus isSet;
    MFnSet fnSet(sets[s], &isSet);
    if (!isSet) {
      DtErrorPrintf("ERROR: MFnSet::MFnSet\n");
      continue;
    }
    // Only the default group's members matter, and listing a large set's
    // members costs more than the rest of the mesh.
    if (fnSet.name() == "initialShadingGroup") {
      MSelectionList members;
      fnSet.getMembers(members, true);
      if (!(members.length() > 0 && (hasFaces || sets.length() < 2))) continue;
    }

    std::string name = DtObjectGetName(shader);
    int group = 0;
    while (group < static_cast<int>(shaderNames.length()) && shaderNames[group].str() != name) ++group;
    bool fresh = group == static_cast<int>(shaderNames.length());
    if (fresh) {
      shaderNames.append(MString(name));
      out->groups.push_back({shader, shape});
      out->vertexIndex.emplace_back();
      for (int u = 0; u < uvSets; ++u) out->uvIndex[u].emplace_back();
      out->normalIndex.emplace_back();
      out->faceIndex.emplace_back();
      out->colorIndex.emplace_back();
    }

    std::optional<MItMeshPolygon> other;
    if (!direct) other.emplace(path, components[s]);
    MItMeshPolygon& faces = direct ? probe : *other;
    if (!hasFaces) faces.reset(path);
    if (assigned >= polygonCount) {
      if (fresh) {
        // Made for a set that comes too late: never counted.
        out->groups.pop_back();
        out->vertexIndex.pop_back();
        for (int u = 0; u < uvSets; ++u) out->uvIndex[u].pop_back();
        out->normalIndex.pop_back();
        out->faceIndex.pop_back();
        out->colorIndex.pop_back();
      }
      break;
    }

    // Room for the set's faces at the mesh's mean corner count.
    size_t cornerCount = static_cast<size_t>(fnShape.numFaceVertices());
    size_t expected = static_cast<size_t>(faces.count()) * (cornerCount / std::max(polygonCount, 1) + 1);
    for (std::vector<IndexList>* lists : {&out->vertexIndex, &out->normalIndex, &out->faceIndex, &out->colorIndex})
      Reserve((*lists)[group], expected);
    for (int u = 0; u < uvSets; ++u) Reserve(out->uvIndex[u][group], expected);
    IndexList& vertexList = out->vertexIndex[group];
    IndexList& normalList = out->normalIndex[group];
    IndexList& faceList = out->faceIndex[group];
    IndexList& colorList = out->colorIndex[group];
    std::array<IndexList*, kMaxUVSets> uvLists;
    for (int u = 0; u < uvSets; ++u) uvLists[u] = &out->uvIndex[u][group];
    // A few corners of a big mesh cost less asked one by one than the whole
    // mesh's arrays; a small mesh's arrays cost less than its corners.
    bool bulk = expected >= kBulkCorners || cornerCount <= kBulkCorners;
    const Corners* all = bulk ? &corners.Read(path, atPath, uvNames, uvSets) : nullptr;
    for (; !faces.isDone(); faces.next()) {
      int face = faces.index();
      if (!all || !all->whole) {
        int count = static_cast<int>(faces.polygonVertexCount());
        for (int j = 0; j < count; ++j) {
          vertexList.push_back(faces.vertexIndex(j));
          for (int u = 0; u < uvSets; ++u) {
            int uv = 0;
            faces.getUVIndex(j, uv, &uvNames[u]);
            uvLists[u]->push_back(uv);
          }
          normalList.push_back(faces.normalIndex(j));
          faceList.push_back(face);
          colorList.push_back(ColorIndex(fnShape, colours, face, j));
        }
      } else {
        int count = all->counts[face], start = all->starts[face];
        for (int j = 0; j < count; ++j) {
          vertexList.push_back(all->vertices[start + j]);
          normalList.push_back(all->normals[start + j]);
          faceList.push_back(face);
          colorList.push_back(ColorIndex(fnShape, colours, face, j));
        }
        for (int u = 0; u < uvSets; ++u) {
          const Corners::UVs& set = all->uvs[u];
          int assigned = set.found ? set.counts[face] : 0;
          for (int j = 0; j < count; ++j) {
            int uv = 0;
            if (assigned == count)
              uv = set.ids[set.starts[face] + j];
            else if (assigned > 0)
              faces.getUVIndex(j, uv, &uvNames[u]);  // some corners without a UV: ask which
            uvLists[u]->push_back(uv);
          }
        }
      }
      vertexList.push_back(-1);
      for (int u = 0; u < uvSets; ++u) uvLists[u]->push_back(-1);
      normalList.push_back(-1);
      faceList.push_back(-1);
      colorList.push_back(-1);
      ++assigned;
    }
    if (fresh) ++groupCount;
  }
  out->groupCount = groupCount;
  return groupCount;
}

int addShapeGroups(const MDagPath& path, const MObject& shape, const MObject& geometry) {
  DtGeometry& g = PendingGeometry();
  g.groupShapeNode = shape;
  buildShapeGroups(path, shape, geometry, &g);
  return 1;
}

int addShapeGeometry(const MObject& transform, const MObject& shape, const MObject& geometry) {
  (void)shape;
  // Whether a DAG node function set would take each node: only the
  // complaint needs it.
  if (!geometry.hasFn(MFn::kDagNode)) DtErrorPrintf("Error: Can not get the FnDagNode for the shape node\n");
  if (!transform.hasFn(MFn::kDagNode)) DtErrorPrintf("Error: Can not get the FnDagNode for the transform node\n");

  DtGeometry& g = PendingGeometry();
  MFnMesh fn;
  MSpace::Space space = BindGeometry(fn, geometry);

  Lent<MFloatVectorArray, 0> lentNormals;
  MFloatVectorArray& normals = *lentNormals;
  fn.getNormals(normals, space);
  g.normalCount = static_cast<int>(normals.length());
  g.normals.resize(static_cast<size_t>(g.normalCount) * 3);
  for (int i = 0; i < g.normalCount; ++i) {
    g.normals[i * 3] = normals[i].x;
    g.normals[i * 3 + 1] = normals[i].y;
    g.normals[i * 3 + 2] = normals[i].z;
  }

  g.polygonCount = fn.numPolygons();
  g.polygonNormals.resize(static_cast<size_t>(g.polygonCount) * 3);
  for (int i = 0; i < g.polygonCount; ++i) {
    MVector n;
    fn.getPolygonNormal(i, n, space);
    g.polygonNormals[i * 3] = static_cast<float>(n.x);
    g.polygonNormals[i * 3 + 1] = static_cast<float>(n.y);
    g.polygonNormals[i * 3 + 2] = static_cast<float>(n.z);
  }

  Lent<MStringArray, 0> lentNames;
  MStringArray& uvNames = *lentNames;
  fn.getUVSetNames(uvNames);
  g.uvSetCount = std::min(std::min(fn.numUVSets(), kMaxUVSets), static_cast<int>(uvNames.length()));
  for (int s = 0; s < g.uvSetCount; ++s) {
    Lent<MFloatArray, 0> lentU;
    Lent<MFloatArray, 1> lentV;
    MFloatArray& u = *lentU;
    MFloatArray& v = *lentV;
    fn.getUVs(u, v, &uvNames[s]);
    int count = static_cast<int>(std::min(u.length(), v.length()));
    g.uvCounts[s] = count;
    g.uvs[s].resize(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
      g.uvs[s][i * 2] = u[i];
      g.uvs[s][i * 2 + 1] = v[i];
    }
  }

  g.vertexCount = fn.numVertices();
  Lent<MPointArray, 0> lentPoints;
  MPointArray& points = *lentPoints;
  fn.getPoints(points, space);
  int pointCount = std::min(g.vertexCount, static_cast<int>(points.length()));
  g.vertices.assign(static_cast<size_t>(g.vertexCount) * 3, 0.0f);
  for (int i = 0; i < pointCount; ++i) {
    g.vertices[i * 3] = static_cast<float>(points[i].x);
    g.vertices[i * 3 + 1] = static_cast<float>(points[i].y);
    g.vertices[i * 3 + 2] = static_cast<float>(points[i].z);
  }
  Lent<MColorArray, 0> lentColors;
  MColorArray& colors = *lentColors;
  fn.getVertexColors(colors);
  g.vertexColors.assign(static_cast<size_t>(g.vertexCount) * 4, 0);
  if (static_cast<int>(colors.length()) == g.vertexCount) {
    for (int i = 0; i < g.vertexCount; ++i) {
      const MColor& c = colors[i];
      bool unset = c.r == -1 && c.g == -1 && c.b == -1;
      bool black = c.r == 0 && c.g == 0 && c.b == 0;
      if (unset || black) continue;
      g.vertexColors[i * 4] = ColorByte(c.r);
      g.vertexColors[i * 4 + 1] = ColorByte(c.g);
      g.vertexColors[i * 4 + 2] = ColorByte(c.b);
      g.vertexColors[i * 4 + 3] = 1;
    }
  }

  Lent<MColorArray, 1> lentFaceColors;
  MColorArray& faceColors = *lentFaceColors;
  fn.getFaceVertexColors(faceColors);
  g.faceVertexColorCount = static_cast<int>(faceColors.length());
  g.faceVertexColors.assign(static_cast<size_t>(g.faceVertexColorCount) * 4, 0.0f);
  for (int i = 0; i < g.faceVertexColorCount; ++i) {
    const MColor& c = faceColors[i];
    if (c.r == -1 && c.g == -1 && c.b == -1) continue;
    g.faceVertexColors[i * 4] = c.r;
    g.faceVertexColors[i * 4 + 1] = c.g;
    g.faceVertexColors[i * 4 + 2] = c.b;
    g.faceVertexColors[i * 4 + 3] = 1.0f;
  }
  return 1;
}

}  // namespace mdt
