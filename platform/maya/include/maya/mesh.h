// Shapes with geometry: polygon meshes and their iterators, sets and
// shading groups, NURBS surfaces (tessellated to meshes) and NURBS curves.
#pragma once

#include <maya/dag.h>
#include <maya/geometry.h>

namespace kxmaya::detail {
struct MeshData;
}

class KXMAYA_API MFnMesh : public MFnDagNode {
 public:
  MFnMesh() = default;
  explicit MFnMesh(const MObject& object, MStatus* status = nullptr);
  explicit MFnMesh(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  int numVertices(MStatus* status = nullptr) const;
  int numPolygons(MStatus* status = nullptr) const;
  int numFaceVertices(MStatus* status = nullptr) const;
  int numNormals(MStatus* status = nullptr) const;
  int numUVSets(MStatus* status = nullptr) const;
  int numUVs(MStatus* status = nullptr) const;
  int numUVs(const MString& uvSet, MStatus* status = nullptr) const;
  int numColorSets(MStatus* status = nullptr) const;

  // Shape coordinates in every space but kWorld, which goes through the
  // inclusive matrix of the path the set was made with (else the first).
  MStatus getPoints(MPointArray& points, MSpace::Space space = MSpace::kObject) const;
  MStatus getPoint(int vertex, MPoint& point, MSpace::Space space = MSpace::kObject) const;
  MStatus getNormals(MFloatVectorArray& normals, MSpace::Space space = MSpace::kObject) const;
  MStatus getPolygonNormal(int face, MVector& normal, MSpace::Space space = MSpace::kObject) const;
  int polygonVertexCount(int face, MStatus* status = nullptr) const;
  MStatus getPolygonVertices(int face, MIntArray& vertices) const;
  MStatus getFaceNormalIds(int face, MIntArray& normalIds) const;
  // The whole mesh at once: corners per face and each corner's point; the
  // same with each corner's normal id.
  MStatus getVertices(MIntArray& vertexCount, MIntArray& vertexList) const;
  MStatus getNormalIds(MIntArray& normalIdCounts, MIntArray& normalIds) const;
  // One tangent per face-vertex: the corner of `vertex` in `face`.
  int getTangentId(int face, int vertex, MStatus* status = nullptr) const;

  MStatus getUVSetNames(MStringArray& names) const;
  MStatus getCurrentUVSetName(MString& name, int instance = -1) const;
  MStatus getUVs(MFloatArray& u, MFloatArray& v, const MString* uvSet = nullptr) const;
  // Fails for a corner without a UV in the set.
  MStatus getPolygonUVid(int face, int corner, int& uvId, const MString* uvSet = nullptr) const;
  // The corners of each face that have a UV in the set: their count per
  // face and their UV ids, face by face.
  MStatus getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet = nullptr) const;
  // Textures that read the UV set through a uvChooser.
  MStatus getAssociatedUVSetTextures(const MString uvSet, MObjectArray& textures) const;

  MStatus getColorSetNames(MStringArray& names) const;
  MStatus getCurrentColorSetName(MString& name, int instance = -1) const;
  // Unset colours are (-1, -1, -1, -1) unless a default is given.
  MStatus getVertexColors(MColorArray& colors, const MString* colorSet = nullptr,
                                     const MColor* defaultUnsetColor = nullptr) const;
  MStatus getFaceVertexColors(MColorArray& colors, const MString* colorSet = nullptr,
                                         const MColor* defaultUnsetColor = nullptr) const;
  // The corner's position in the face-vertex colour list.
  MStatus getFaceVertexColorIndex(int face, int corner, int& colorIndex,
                                             const MString* colorSet = nullptr) const;

  // Computed from positions and UVs, the same for every corner of a face;
  // empty for a UV set without UVs.
  MStatus getTangents(MFloatVectorArray& tangents, MSpace::Space space = MSpace::kObject,
                                 const MString* uvSet = nullptr) const;
  MStatus getBinormals(MFloatVectorArray& binormals, MSpace::Space space = MSpace::kObject,
                                  const MString* uvSet = nullptr) const;

  // The sets that hold this instance, with the faces each holds (a null
  // component: the whole object).
  MStatus getConnectedSetsAndMembers(unsigned instance, MObjectArray& sets, MObjectArray& components,
                                                bool renderableSetsOnly) const;
  // The shading groups of the instance and, per face, the position of its
  // group in that list (-1: none).
  MStatus getConnectedShaders(unsigned instance, MObjectArray& shaders, MIntArray& indices) const;
};

// Faces of a mesh, all of them or those of a component.
class KXMAYA_API MItMeshPolygon {
 public:
  MItMeshPolygon(const MObject& mesh, MStatus* status = nullptr);
  MItMeshPolygon(const MDagPath& path, const MObject& component = MObject::kNullObj,
                            MStatus* status = nullptr);

  bool isDone(MStatus* status = nullptr) const;
  MStatus next();
  MStatus reset();
  MStatus reset(const MDagPath& path, const MObject& component = MObject::kNullObj);
  int count(MStatus* status = nullptr) const;
  int index(MStatus* status = nullptr) const;
  unsigned polygonVertexCount(MStatus* status = nullptr) const;
  int vertexIndex(int corner, MStatus* status = nullptr) const;
  int normalIndex(int corner, MStatus* status = nullptr) const;
  MStatus getVertices(MIntArray& vertices) const;
  MStatus getUVIndex(int corner, int& index, const MString* uvSet = nullptr) const;

 private:
  std::shared_ptr<kxmaya::detail::MeshData> mesh_;
  std::vector<int> faces_;
  size_t position_ = 0;
};

// Points of a shape's geometry.
class KXMAYA_API MItGeometry {
 public:
  // A transform's path iterates its shape. With a vertex component, only
  // those points (in the component's order); a null one means all.
  MItGeometry(const MDagPath& path, MStatus* status = nullptr);
  MItGeometry(const MDagPath& path, MObject& component, MStatus* status = nullptr);
  MItGeometry(const MObject& shape, MStatus* status = nullptr);

  bool isDone(MStatus* status = nullptr) const;
  MStatus next();
  MStatus reset();
  int count(MStatus* status = nullptr) const;
  // The current point's index in the geometry.
  int index(MStatus* status = nullptr) const;
  MPoint position(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
  // The current point as a one-vertex component.
  MObject currentItem(MStatus* status = nullptr) const;

 private:
  MDagPath path_;
  MObject component_;
  std::vector<MPoint> points_;
  std::vector<int> indices_;
  size_t position_ = 0;
};

// Object sets; shading groups are the sets restricted to renderable shapes.
class KXMAYA_API MFnSet : public MFnDependencyNode {
 public:
  enum Restriction { kNone = 0, kVerticesOnly, kEdgesOnly, kFacetsOnly, kEditPointsOnly, kRenderableOnly };

  MFnSet() = default;
  explicit MFnSet(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  Restriction restriction(MStatus* status = nullptr) const;
  // Members in order; flattening puts the members of member sets in their place.
  MStatus getMembers(MSelectionList& members, bool flatten) const;
  bool isMember(const MDagPath& path, MStatus* status = nullptr) const;
};

class KXMAYA_API MTesselationParams {
 public:
  enum TesselationFormat { kStandardFitFormat = 0, kTriangleCountFormat = 1, kGeneralFormat = 2 };
  enum OutputType { kTriangles = 0, kQuads = 1 };
  enum IsoparmType { kSurface3DEquiSpaced = 1, kSurfaceEquiSpaced = 2, kSpanEquiSpaced = 3 };
  enum SubdivisionType {
    kUseChordHeightRatio = 1,
    kUseMinScreenSize = 6,
    kUseTriangleEdgeSwapping = 8,
    kUseEdgeSmooth = 10,
  };

  explicit MTesselationParams(TesselationFormat format = kStandardFitFormat,
                                         OutputType outputType = kTriangles);
  void setUIsoparmType(IsoparmType type);
  void setVIsoparmType(IsoparmType type);
  void setUNumber(int number);
  void setVNumber(int number);
  void setSubdivisionFlag(SubdivisionType flag, bool on);
  void setChordHeightRatio(double ratio);
  void setMinScreenSize(double width, double height);
  void setOutputType(OutputType type);

  TesselationFormat format;
  OutputType outputType;
  int uNumber = 1, vNumber = 1;
  int uIsoparmType = 0, vIsoparmType = 0;
  unsigned flags = 0;
  double chordHeightRatio = 0, minScreenWidth = 0, minScreenHeight = 0;
};

class KXMAYA_API MFnNurbsSurface : public MFnDagNode {
 public:
  MFnNurbsSurface() = default;
  explicit MFnNurbsSurface(const MObject& object, MStatus* status = nullptr);
  explicit MFnNurbsSurface(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  int numCVsInU(MStatus* status = nullptr) const;
  int numCVsInV(MStatus* status = nullptr) const;
  // Makes a mesh node under `parent` (a transform; null: a new transform)
  // from a numberU x numberV grid over the control net, in triangles or
  // quads; answers the mesh.
  MObject tesselate(const MTesselationParams& params = MTesselationParams(),
                               const MObject& parent = MObject::kNullObj, MStatus* status = nullptr);
};

class KXMAYA_API MFnNurbsCurve : public MFnDagNode {
 public:
  enum Form { kInvalid = 0, kOpen = 1, kClosed = 2, kPeriodic = 3 };

  MFnNurbsCurve() = default;
  explicit MFnNurbsCurve(const MObject& object, MStatus* status = nullptr);
  explicit MFnNurbsCurve(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  int degree(MStatus* status = nullptr) const;
  // From the "form" attribute: 0 open, 1 closed, 2 periodic.
  Form form(MStatus* status = nullptr) const;
  int numCVs(MStatus* status = nullptr) const;
  int numKnots(MStatus* status = nullptr) const;
  MStatus getKnots(MDoubleArray& knots) const;
  MStatus getCVs(MPointArray& cvs, MSpace::Space space = MSpace::kObject) const;
};
