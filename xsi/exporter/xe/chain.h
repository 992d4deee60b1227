// IK chains: the chain information a chain root gathers for its bones and
// effector (node IDs, the SI-IK decision), the chain element payloads and
// the instance payload that names the model an instance repeats.
#pragma once

#include "xe/xe_base.h"

namespace xsiexp {

class XENode;

// Node ID written for the effector of a chain that has none.
inline constexpr int kNoEffectorNode = -1;

class XEChainInfo {
 public:
  XEChainInfo() = default;
  XEChainInfo(const XEChainInfo&) = delete;
  XEChainInfo& operator=(const XEChainInfo&) = delete;
  virtual ~XEChainInfo();

  // Walks the chain below `root`; `firstNodeId` is the ID the root's first
  // child node receives.
  virtual void Read(const XSI::CRef& root, int firstNodeId);
  virtual bool HasEffectorUnderJoint() const { return effectorUnderJoint_; }
  virtual bool HasEffectorUnderRoot() const { return effectorUnderRoot_; }
  virtual bool HasEffector() const { return effectorUnderJoint_ || effectorUnderRoot_; }
  virtual bool IsSIIK() const { return siik_; }
  virtual bool GetEffectorOrientation() const { return effectorOrientation_; }
  virtual bool UsesResolvedPlane() const { return joints_.GetCount() > 0 && resolutionPlane_ == 2; }
  virtual void GetEndOffset(double& x, double& y, double& z) const;
  virtual void AddJoints(const XSI::CRef& bone);

  int JointCount() const { return static_cast<int>(joints_.GetCount()); }
  int JointNodeId(int i) const { return static_cast<int>(jointNodeIds_[i]); }
  int EffectorNodeId() const { return effectorNodeId_; }
  int ResolutionPlane() const { return resolutionPlane_; }

 protected:
  XSI::CRef root_;
  XSI::CRefArray joints_;
  XSI::CRef effector_;
  bool siikAllowed_ = false;
  int jointLimit_ = 2;
  bool checkEffectorMotion_ = false;
  int firstNodeId_ = 0;
  XSI::CValueArray jointNodeIds_;
  int effectorNodeId_ = kNoEffectorNode;
  bool siik_ = false;
  bool effectorUnderJoint_ = false;
  bool effectorUnderRoot_ = false;
  bool effectorOrientation_ = false;
  int resolutionPlane_ = 0;
  int nextNodeId_ = 0;

 private:
  void Walk(const XSI::CRef& parent, bool underRoot);
};

class XEChainRoot : public XEBase {
 public:
  XEChainRoot(XENode* node, const XSI::CRef& ref) : XEBase(ref), node_(node) {}

 protected:
  XENode* node_;  // the node that holds this payload
};

class XEJoint : public XEBase {
 public:
  explicit XEJoint(const XSI::CRef& bone);

 protected:
  XSI::CValue length_;
  XSI::CValue preferredRotation_[3];
};

class XEEffector : public XEBase {
 public:
  explicit XEEffector(const XSI::CRef& ref) : XEBase(ref) {}
};

class XEInstance : public XEBase {
 public:
  explicit XEInstance(const XSI::CRef& ref);
  // The model of the first "InstanceGroup" among the owners; none without.
  virtual void FindSource();

 protected:
  XSI::SIObject source_;
};

}  // namespace xsiexp
