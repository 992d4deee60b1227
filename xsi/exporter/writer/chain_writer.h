// Writers of the chain information and the chain and instance payloads:
// chain roots with their list of chain elements, bones, effectors and
// instances, each one scene item made when the payload is.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/chain.h"

namespace XSItoZQR {

class ChainInfo : public xsiexp::XEChainInfo {
 public:
  // Takes the IK switches of the export, then walks the chain.
  ChainInfo(const XSI::CRef& root, int firstNodeId);
};

class ChainRoot : public xsiexp::XEChainRoot, public ZQRHandle {
 public:
  ChainRoot(xsiexp::XENode* node, const XSI::CRef& ref);
  void Output() override;
};

class Joint : public xsiexp::XEJoint, public ZQRHandle {
 public:
  explicit Joint(const XSI::CRef& bone);
  void Output() override;
};

// An effector's item carries no members.
class Effector : public xsiexp::XEEffector, public ZQRHandle {
 public:
  explicit Effector(const XSI::CRef& ref);
};

class Instance : public xsiexp::XEInstance, public ZQRHandle {
 public:
  explicit Instance(const XSI::CRef& ref);
  void Output() override;
};

}  // namespace XSItoZQR
