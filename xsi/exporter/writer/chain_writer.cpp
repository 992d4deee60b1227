// Chain, bone, effector and instance items.
#include "writer/chain_writer.h"

#include "xe/cstring_ex.h"
#include "xe/export_options.h"
#include "xe/motion.h"
#include "xe/xe_node.h"

namespace XSItoZQR {

using namespace xsiexp;

// The switches must be set before Read, which is why the walk comes last. Without current options
// the three members keep the values the base class gave them.
ChainInfo::ChainInfo(const XSI::CRef& root, int firstNodeId) {
  if (const ZQRExportOptions* o = CurrentExportOptions) {
    siikAllowed_ = o->nodeIKFlag != 0;
    jointLimit_ = o->nodeIKLimit;
    checkEffectorMotion_ = o->nodeIKCheckMotion != 0;
  }
  Read(root, firstNodeId);
}

ChainRoot::ChainRoot(XENode* node, const XSI::CRef& ref) : XEChainRoot(node, ref), ZQRHandle(1, ZQM_SICHAINRT) {}

// The root item already exists from the constructor, so returning early for a node without chain
// information leaves it in place, with neither element list nor IK flag.
void ChainRoot::Output() {
  const XEChainInfo* info = node_ ? node_->ChainInfo() : nullptr;
  if (!info) return;
  const int joints = info->JointCount();
  ZQR_HANDLE list{};
  // One element per joint plus a last one for the effector: with 3 joints the list has 4 elements,
  // joints at 0 to 2 and the effector at 3. With no joints it still holds the effector.
  zqCreateHandle(&list, joints + 1, ZQM_SICHAIN);
  for (int i = 0; i < joints; ++i) zqSetValueSint32(&list, i, ZQM_NODE, info->JointNodeId(i));
  zqSetValueSint32(&list, joints, ZQM_NODE, info->EffectorNodeId());
  zqSetValueDataHandle(&handle_, 0, ZQM_SICHAIN, &list);
  zqSetValueBool(&handle_, 0, ZQM_IK, info->IsSIIK());
}

Joint::Joint(const XSI::CRef& bone) : XEJoint(bone), ZQRHandle(1, ZQM_SIBONE) {}

// The length is written unscaled, while the preferred rotation is converted from degrees to
// radians.
void Joint::Output() {
  auto radians = [](const XSI::CValue& v) { return static_cast<float>(static_cast<double>(v) * kDegreesToRadians); };
  zqSetValueFloat(&handle_, 0, ZQM_LENGTH, static_cast<float>(static_cast<double>(length_)));
  zqSetValueFloatX3(&handle_, 0, ZQM_PREFERANGLE, radians(preferredRotation_[0]), radians(preferredRotation_[1]),
                    radians(preferredRotation_[2]));
}

Effector::Effector(const XSI::CRef& ref) : XEEffector(ref), ZQRHandle(1, ZQM_SIEFF) {}

Instance::Instance(const XSI::CRef& ref) : XEInstance(ref), ZQRHandle(1, ZQM_INSTMDL) {}

void Instance::Output() {
  std::string name = CStringToMultiByte(source_.GetName());
  // An instance whose source has no name leaves ZQM_SOURCENODENAME unset instead of storing an
  // empty string.
  if (!name.empty()) zqSetValueString(&handle_, 0, ZQM_SOURCENODENAME, name.c_str());
}

}  // namespace XSItoZQR
