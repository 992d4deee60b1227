// Kinematic state access of a node and the ownership of its children.
#include "xe/node_info.h"

#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

XENodeInfo::~XENodeInfo() {
  delete firstChild_;
  for (XENodeInfo* child : further_) delete child;
}

int XENodeInfo::GetKind(bool* exportable) { return GetNodeKind(ref_, exportable); }

MATH::CTransformation XENodeInfo::GetGlobalTransform(double frame) const { return GetGlobalTransformOf(ref_, frame); }

MATH::CTransformation XENodeInfo::GetLocalTransform(double frame) const { return GetLocalTransformOf(ref_, frame); }

void XENodeInfo::GetGlobalTranslation(double& x, double& y, double& z, double frame) const {
  GetGlobalTransform(frame).GetTranslationValues(x, y, z);
}

void XENodeInfo::GetGlobalRotation(double& x, double& y, double& z, double frame) const {
  GetGlobalTransform(frame).GetRotationXYZAngles(x, y, z);
}

void XENodeInfo::GetGlobalScaling(double& x, double& y, double& z, double frame) const {
  GetGlobalTransform(frame).GetScalingValues(x, y, z);
}

void XENodeInfo::GetLocalTranslation(double& x, double& y, double& z, double frame) const {
  GetLocalTransform(frame).GetTranslationValues(x, y, z);
}

void XENodeInfo::GetLocalRotation(double& x, double& y, double& z, double frame) const {
  GetLocalTransform(frame).GetRotationXYZAngles(x, y, z);
}

void XENodeInfo::GetLocalScaling(double& x, double& y, double& z, double frame) const {
  GetLocalTransform(frame).GetScalingValues(x, y, z);
}

int XENodeInfo::GetRotationOrder(double frame) const { return GetLocalTransform(frame).GetRotationOrder(); }

}  // namespace xsiexp
