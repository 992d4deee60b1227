// XENodeInfo: the links of a node in its tree and the access to its
// kinematic states; the base of XENode.
#pragma once

#include <vector>

#include "xe/xe_base.h"

namespace xsiexp {

class XEChainInfo;

class XENodeInfo : public XEBase {
 public:
  XENodeInfo() = default;
  explicit XENodeInfo(const XSI::CRef& ref) : XEBase(ref) {}
  ~XENodeInfo() override;

  virtual int GetKind(bool* exportable);
  virtual XSI::MATH::CTransformation GetGlobalTransform(double frame) const;
  virtual XSI::MATH::CTransformation GetLocalTransform(double frame) const;
  virtual void GetGlobalTranslation(double& x, double& y, double& z, double frame) const;
  virtual void GetGlobalRotation(double& x, double& y, double& z, double frame) const;
  virtual void GetGlobalScaling(double& x, double& y, double& z, double frame) const;
  virtual void GetLocalTranslation(double& x, double& y, double& z, double frame) const;
  virtual void GetLocalRotation(double& x, double& y, double& z, double frame) const;
  virtual void GetLocalScaling(double& x, double& y, double& z, double frame) const;
  virtual int GetRotationOrder(double frame) const;

  XENodeInfo* Parent() const { return parent_; }
  XENodeInfo* FirstChild() const { return firstChild_; }
  const std::vector<XENodeInfo*>& FurtherChildren() const { return further_; }
  XEChainInfo* ChainInfo() const { return chainInfo_; }

 protected:
  XENodeInfo* parent_ = nullptr;        // not owned
  XENodeInfo* firstChild_ = nullptr;    // owned
  std::vector<XENodeInfo*> further_;    // owned; the children after the first
  XEChainInfo* chainInfo_ = nullptr;    // owned by the chain root's node
};

}  // namespace xsiexp
