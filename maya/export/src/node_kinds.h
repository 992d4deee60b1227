// What kind of DAG node the walk, the tree and the skeleton pass look at.
#pragma once

#include <maya/graph.h>

inline bool IsConstraint(const MObject& node) {
  switch (node.apiType()) {
    case MFn::kAimConstraint:
    case MFn::kGeometryConstraint:
    case MFn::kNormalConstraint:
    case MFn::kOrientConstraint:
    case MFn::kParentConstraint:
    case MFn::kPointConstraint:
    case MFn::kPoleVectorConstraint:
    case MFn::kScaleConstraint:
    case MFn::kTangentConstraint: return true;
    default: return false;
  }
}

inline bool IsLight(const MObject& node) {
  return node.hasFn(MFn::kLight) || node.hasFn(MFn::kDirectionalLight) || node.hasFn(MFn::kPointLight) ||
         node.hasFn(MFn::kAmbientLight) || node.hasFn(MFn::kAreaLight) || node.hasFn(MFn::kVolumeLight) ||
         node.hasFn(MFn::kSpotLight);
}

// Neither a joint, a locator nor any shape: apiType is the transform's own.
inline bool IsPlainTransform(const MObject& node) { return node.apiType() == MFn::kTransform; }
