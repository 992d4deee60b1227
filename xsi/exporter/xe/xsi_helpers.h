// Free functions over host references that every XE class uses: the
// exporter's kind of an object, visibility, commands, parameters by path,
// kinematic states and constraints.
#pragma once

#include <xsi/scene.h>

namespace xsiexp {

// NodeKind: 0 other, 1 mesh, 2 chain root, 3 chain bone, 4 chain effector,
// 5 camera, 6 light, 7 instance, 8 no payload.
enum NodeKind {
  kKindOther = 0,
  kKindMesh = 1,
  kKindChainRoot = 2,
  kKindChainBone = 3,
  kKindChainEffector = 4,
  kKindCamera = 5,
  kKindLight = 6,
  kKindInstance = 7,
  kKindNoPayload = 8,
};

int GetNodeKind(const XSI::CRef& ref, bool* exportable = nullptr);
bool IsNodeVisible(const XSI::CRef& ref);
XSI::CValue RunXsiCommand(const XSI::CString& name, const XSI::CValue& argument);
XSI::CValue GetParameterValueByPath(const XSI::CString& path);

XSI::MATH::CTransformation GetStaticTransformOf(const XSI::CRef& ref, double frame);
XSI::MATH::CTransformation GetGlobalTransformOf(const XSI::CRef& ref, double frame);
XSI::MATH::CTransformation GetLocalTransformOf(const XSI::CRef& ref, double frame);
void GetGlobalTranslationOf(const XSI::CRef& ref, double& x, double& y, double& z, double frame);

bool HasNonPositionConstraint(const XSI::X3DObject& object);
XSI::X3DObject GetPositionConstrainer(const XSI::X3DObject& object);

}  // namespace xsiexp
