// Kinds, visibility, commands, transforms and constraints of host objects.
#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

// Answers questions about host objects for the exporter, each function wrapping the reference in
// the host class it needs and keeping no state between calls. GetNodeKind first maps the class id
// to a kind, then lets the object's type override it. The transform getters differ only in the
// kinematic state they evaluate at the given frame, and the two constraint functions divide
// objects by whether a single position constraint is all they carry.
int GetNodeKind(const CRef& ref, bool* exportable) {
  int kind = kKindOther;
  switch (ref.GetClassID()) {
    case siX3DObjectID: kind = kKindMesh; break;
    case siChainRootID: kind = kKindChainRoot; break;
    case siChainBoneID: kind = kKindChainBone; break;
    case siChainEffectorID: kind = kKindChainEffector; break;
    case siCameraID: kind = kKindCamera; break;
    case siLightID: kind = kKindLight; break;
    default: break;
  }
  if (exportable) *exportable = true;
  CString type = SIObject(ref).GetType();
  // These types override the class id: even a siX3DObjectID object comes back as kKindOther and
  // not exportable.
  if (type == siCubePrimType || type == siCrvListPrimType || type == siTxtSupportType) {
    if (exportable) *exportable = false;
    return kKindOther;
  }
  // A model counts as an instance only if one of its owners is named InstanceGroup; otherwise the
  // kind from the switch stands.
  if (type == siModelType) {
    CRefArray owners = ProjectItem(ref).GetOwners();
    for (long i = 0; i < owners.GetCount(); ++i) {
      if (SIObject(owners[i]).GetName() == L"InstanceGroup") return kKindInstance;
    }
  }
  return kind;
}

bool IsNodeVisible(const CRef& ref) {
  CRefArray props = SceneItem(ref).GetProperties();
  ProjectItem visibility(props.GetItem(CString(L"Visibility")));
  return static_cast<bool>(visibility.GetParameterValue(L"viewvis"));
}

CValue RunXsiCommand(const CString& name, const CValue& argument) {
  CValueArray args;
  args.Add(argument);
  CValue result;
  Application().ExecuteCommand(name, args, result);
  return result;
}

CValue GetParameterValueByPath(const CString& path) {
  CRef ref;
  ref.Set(path);
  return Parameter(ref).GetValue();
}

MATH::CTransformation GetStaticTransformOf(const CRef& ref, double frame) {
  return X3DObject(ref).GetStaticKinematicState().GetTransform(frame);
}

MATH::CTransformation GetGlobalTransformOf(const CRef& ref, double frame) {
  return X3DObject(ref).GetKinematics().GetGlobal().GetTransform(frame);
}

MATH::CTransformation GetLocalTransformOf(const CRef& ref, double frame) {
  return X3DObject(ref).GetKinematics().GetLocal().GetTransform(frame);
}

void GetGlobalTranslationOf(const CRef& ref, double& x, double& y, double& z, double frame) {
  GetGlobalTransformOf(ref, frame).GetTranslationValues(x, y, z);
}

bool HasNonPositionConstraint(const X3DObject& object) {
  CRefArray constraints = object.GetKinematics().GetConstraints();
  if (constraints.GetCount() == 0) return false;
  // Two or more constraints give true even if all are position constraints, so false means none or
  // a lone position constraint.
  if (constraints.GetCount() > 1) return true;
  return SIObject(constraints[0]).GetType() != siPosCnsType;
}

X3DObject GetPositionConstrainer(const X3DObject& object) {
  CRefArray constraints = object.GetKinematics().GetConstraints();
  // An empty X3DObject means there is no lone position constraint, or that it has no constraining
  // object; of several constraining objects, the first is taken.
  if (constraints.GetCount() != 1 || SIObject(constraints[0]).GetType() != siPosCnsType) return X3DObject();
  CRefArray by = Constraint(constraints[0]).GetConstraining();
  return by.GetCount() > 0 ? X3DObject(by[0]) : X3DObject();
}

}  // namespace xsiexp
