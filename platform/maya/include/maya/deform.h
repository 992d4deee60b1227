// Deformers: the set a deformer works on, a weight geometry filter's
// per-point weights and a skin cluster's influences and weights. Points
// are not deformed: a deformed mesh reads the points it was given.
#pragma once

#include <maya/dag.h>

class KXMAYA_API MFnGeometryFilter : public MFnDependencyNode {
 public:
  MFnGeometryFilter() = default;
  explicit MFnGeometryFilter(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;

  // The set whose "usedBy" the deformer's "message" feeds; null when none.
  MObject deformerSet(MStatus* status = nullptr) const;
};

// Clusters and the other weighted deformers.
class KXMAYA_API MFnWeightGeometryFilter : public MFnGeometryFilter {
 public:
  MFnWeightGeometryFilter() = default;
  explicit MFnWeightGeometryFilter(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;

  // The weights of geometry `index` at the points of a vertex component
  // (a null component: every point given), in the component's order.
  // A point without a given weight weighs 1.
  MStatus getWeights(unsigned index, const MObject& components, MFloatArray& weights) const;
};

class KXMAYA_API MFnSkinCluster : public MFnGeometryFilter {
 public:
  MFnSkinCluster() = default;
  explicit MFnSkinCluster(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;

  // The DAG nodes feeding "matrix", by logical index; their count.
  unsigned influenceObjects(MDagPathArray& paths, MStatus* status = nullptr) const;
  // For each point of the component (null: every point of the path's
  // mesh), the weight of every influence in influenceObjects order.
  MStatus getWeights(const MDagPath& path, const MObject& components, MDoubleArray& weights,
                     unsigned& influenceCount) const;
  MStatus getWeights(const MDagPath& path, const MObject& components, MFloatArray& weights,
                     unsigned& influenceCount) const;
};
