// What kind of DAG node the walk, the tree and the skeleton pass look at.
#pragma once

#include <maya/graph.h>

#include <string>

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

inline bool ReadBool(const MFnDependencyNode& fn, const MString& attribute, bool fallback) {
  MPlug plug = fn.findPlug(attribute);
  bool value = fallback;
  if (plug.isNull() || !plug.getValue(value)) return fallback;
  return value;
}

// True unless the node has only the attributes of its type. Most nodes have
// none added, so the type's count is kept for the type last asked.
inline bool HasAddedAttributes(const MFnDependencyNode& fn) {
  static std::string lastType;
  static unsigned lastCount = 0;
  MStatus status;
  unsigned count = fn.attributeCount(&status);
  if (!status) return true;
  MString type = fn.typeName();
  if (lastType.empty() || type.str() != lastType) {
    MStatus known;
    unsigned own = MNodeClass(type).attributeCount(&known);
    if (!known) return true;
    lastType = type.str();
    lastCount = own;
  }
  return count != lastCount;
}

// Asked of every node.
inline const MString kVisibility("visibility"), kInheritsTransform("inheritsTransform");
