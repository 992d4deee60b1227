// Polygon meshes: topology with XSI's fan triangulation, points and
// normals, and the mesh of a primitive at a frame with its shape keys
// applied.
#pragma once

#include "object.h"

#include <string>

namespace kxxsi::detail {

struct MeshTopology {
  int pointCount = 0;
  std::vector<int> polyStart;   // one offset per polygon into `corners`, and the total last
  std::vector<int> corners;     // the point of each sample
  std::vector<int> triPoly;     // the polygon of each triangle
  std::vector<int> triSamples;  // three samples per triangle
  int PolygonCount() const { return static_cast<int>(polyStart.size()) - 1; }
  int SampleCount() const { return static_cast<int>(corners.size()); }
  int TriangleCount() const { return static_cast<int>(triPoly.size()); }
};

struct MeshShape {
  std::shared_ptr<const MeshTopology> topology;
  std::vector<MATH::CVector3> points;
  std::vector<MATH::CVector3> facetNormals;  // one per polygon
  std::vector<MATH::CVector3> nodeNormals;   // one per sample
  bool givenNormals = false;                 // node normals came with the mesh
};

// Polygons as point indices (at least 3 each, every index a point), each
// triangulated inside itself at these points. Empty with `error` naming
// the polygon (and corner) at fault.
std::shared_ptr<MeshTopology> BuildTopology(const std::vector<MATH::CVector3>& points,
                                            const std::vector<std::vector<int>>& polygons, std::string* error,
                                            int* badPolygon, int* badCorner);
// A shape of these points; node normals are the facet normals unless given
// (one per sample).
std::shared_ptr<MeshShape> MakeShape(std::shared_ptr<const MeshTopology> topology, std::vector<MATH::CVector3> points,
                                     const std::vector<MATH::CVector3>* nodeNormals);

// The primitive's mesh at a frame. Shape keys move it only through the
// primitive's cluster shape combiner: not at all while the model's shape
// track is muted; with "ShowResult" off, the key whose combiner port's
// group instance + 1 is "SoloIndex" at full weight and no other; otherwise
// every key by its weight.
std::shared_ptr<const MeshShape> MeshAt(const Obj& primitive, double time);

// The weight of a shape key at a frame: the "weight" of the clip
// "<key>_Clip" (or "<key>") on the model's shape tracks, at the clip's own
// time; else the parameter named after the key on a property of its
// cluster; else 0.
double ShapeKeyWeight(const Obj& key, double frame);

// Positions of cluster elements (element -> position), built once.
const std::vector<int>& ElementPositions(Obj& cluster);

}  // namespace kxxsi::detail
