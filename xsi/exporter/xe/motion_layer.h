// The mixer layers of an exported object: one per mixer track that holds
// clips, found by track, each with the frame range it is sampled over.
#pragma once

#include "xe/xe_base.h"

namespace xsiexp {

class XETRSMotionLayer : public XEBase {
 public:
  XETRSMotionLayer() = default;
  XETRSMotionLayer(const XETRSMotionLayer&) = default;
  XEBase* Clone() const override { return new XETRSMotionLayer(*this); }
  // The mixer track this layer samples, and its place in the list.
  virtual void Init(const XSI::CRef& track, int index) {
    SetRef(track);
    SetIndex(index);
  }
  const XSI::CRef& Track() const { return ref_; }
  double start = 0.0;
  double duration = 0.0;
};

class XETRSMotionLayerArray : public XEBaseArray {
 public:
  XEBase* NewElement() override { return new XETRSMotionLayer; }
  // Index of the layer of this track; a new layer at the end when none.
  virtual int FindOrAdd(const XSI::CRef& track);
  XETRSMotionLayer* Layer(int i) { return static_cast<XETRSMotionLayer*>(GetAt(i)); }
};

}  // namespace xsiexp
