// The chain walk and the SI-IK decision; joint and instance reading.
#include "xe/chain.h"

#include "xe/motion.h"
#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

XEChainInfo::~XEChainInfo() = default;

void XEChainInfo::Read(const CRef& root, int firstNodeId) {
  root_ = root;
  // The decision starts from what is allowed, and the checks below can only withdraw it.
  siik_ = siikAllowed_;
  firstNodeId_ = nextNodeId_ = firstNodeId;
  Walk(root, true);
  // The limit is inclusive: with the default of 2, a third joint rules SI-IK out. The count is
  // known only after the walk.
  if (JointCount() > jointLimit_) siik_ = false;

  // When this check is on, an effector below a joint needs at least one animated position channel
  // to keep SI-IK.
  if (checkEffectorMotion_ && effectorUnderJoint_ && siik_) {
    DefaultVector3Anim position(L"posx", L"posy", L"posz");
    position.ReadNodeParameters(X3DObject(effector_));
    if (!position.IsAnyAnimated()) siik_ = false;
  }

  if (JointCount() == 0) {
    // Nothing to read the chain's settings from: a plain chain.
    effectorOrientation_ = false;
    resolutionPlane_ = 0;
    siik_ = false;
    return;
  }
  // The first bone found speaks for the whole chain; settings on later bones are not consulted.
  CRefArray properties = SceneItem(joints_[0]).GetProperties();
  effectorOrientation_ =
      static_cast<bool>(ProjectItem(properties.GetItem(CString(L"Kinematic Chain"))).GetParameterValue(L"effori", 0.0));
  resolutionPlane_ =
      static_cast<int>(ProjectItem(properties.GetItem(CString(L"Kinematic Joint"))).GetParameterValue(L"resplane", 0.0));
  if (resolutionPlane_ != 0 && resolutionPlane_ != 2) siik_ = false;
}

// Goes depth first, so IDs follow the nesting. With a first ID of 5, a bone, a bone below it and
// an effector below that receive 5, 6 and 7. Children of other classes take no ID and are not
// descended into.
void XEChainInfo::Walk(const CRef& parent, bool underRoot) {
  CRefArray children = X3DObject(parent).GetChildren();
  for (long i = 0; i < children.GetCount(); ++i) {
    const CRef& child = children[i];
    switch (child.GetClassID()) {
      case siChainBoneID:
        joints_.Add(child);
        jointNodeIds_.Add(CValue(nextNodeId_));
        ++nextNodeId_;
        AddJoints(child);
        break;
      case siChainEffectorID:
        effector_ = child;
        // underRoot is true only for direct children of the root, as AddJoints passes false for
        // everything below a bone.
        effectorNodeId_ = nextNodeId_;
        (underRoot ? effectorUnderRoot_ : effectorUnderJoint_) = true;
        break;
      default: break;
    }
  }
}

void XEChainInfo::AddJoints(const CRef& bone) { Walk(bone, false); }

void XEChainInfo::GetEndOffset(double& x, double& y, double& z) const {
  x = y = z = 0.0;
  if (effector_.IsValid()) {
    if (JointCount() > 0) x = static_cast<double>(ProjectItem(joints_[JointCount() - 1]).GetParameterValue(L"length"));
    return;
  }
  GetLocalTransformOf(effector_, kCurrentTime).GetTranslationValues(x, y, z);
}

XEJoint::XEJoint(const CRef& bone) : XEBase(bone) {
  length_ = ProjectItem(bone).GetParameterValue(L"length");
  Joint joint = ChainBone(bone).GetJoint();
  // The second argument is the evaluation time, so the preferred rotation is the one at frame 0.
  preferredRotation_[0] = joint.GetParameterValue(L"prefrotx", 0.0);
  preferredRotation_[1] = joint.GetParameterValue(L"prefroty", 0.0);
  preferredRotation_[2] = joint.GetParameterValue(L"prefrotz", 0.0);
}

XEInstance::XEInstance(const CRef& ref) : XEBase(ref) { FindSource(); }

void XEInstance::FindSource() {
  CRefArray owners = ProjectItem(ref_).GetOwners();
  for (long i = 0; i < owners.GetCount(); ++i) {
    // The instanced model is the parent of this group. The first match wins, and without one
    // source_ stays unset.
    if (SIObject(owners[i]).GetName() == L"InstanceGroup") {
      source_ = SIObject(SIObject(owners[i]).GetParent());
      return;
    }
  }
}

}  // namespace xsiexp
