// XEVertex: the points of a mesh in XSI's order and, for an enveloped
// mesh, its deformers and the weight of every point for every deformer.
#pragma once

#include <vector>

#include "xe/value_lists.h"
#include "xe/xe_base.h"

namespace xsiexp {

class XENode;

class XEVertex : public XEBase {
 public:
  XEVertex() = default;
  ~XEVertex() override;
  void CreateChildren() override;
  virtual void ReadFromObject(const XSI::X3DObject& object);
  virtual void ReadFromPrimitive(const XSI::Primitive& primitive, double time);
  virtual void ReadEnvelope(const XSI::Envelope& envelope);
  // Binds deformers to nodes of the subtree; true when every one is bound.
  virtual bool BindDeformers(XENode* node);

  const XEVector3Array& Positions() const { return positions_; }
  int DeformerCount() const { return static_cast<int>(deformers_.GetCount()); }
  // The weight of a point for a deformer, in percent.
  double Weight(int point, int deformer) const;
  bool HasWeights() const { return weights_.GetCount() > 0; }
  XENode* DeformerNode(int deformer) const { return deformerNodes_[deformer]; }

 protected:
  // Positions from the geometry; false (with the warning) without points.
  bool ReadPoints(const XSI::Geometry& geometry, const XSI::CString& ownerName);

  XEVector3Array positions_;
  XSI::CRefArray deformers_;
  XSI::CDoubleArray weights_;
  std::vector<XENode*> deformerNodes_;  // not owned
};

}  // namespace xsiexp
