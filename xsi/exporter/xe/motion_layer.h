// The mixer layers of an exported object: one per mixer track that holds
// clips, found by track, each with the frame range it is sampled over and
// the weight it is blended with.
#pragma once

#include "xe/xe_base.h"

namespace xsiexp {

class XEMotion;

class XETRSMotionLayer : public XEBase {
 public:
  XETRSMotionLayer() = default;
  XETRSMotionLayer(const XETRSMotionLayer& other);
  ~XETRSMotionLayer() override;
  XEBase* Clone() const override { return new XETRSMotionLayer(*this); }
  // The weight over the layer's range: the single clip's "weight" keys, or
  // full weight from start to end when several clips share the track.
  void Read() override;
  // The mixer track this layer samples, and its place in the list; reads
  // the track's range.
  virtual void Init(const XSI::CRef& track, int index);
  virtual const XSI::CRef& GetTrack() const { return ref_; }
  virtual int GetLayerIndex() const { return GetIndex(); }
  virtual double GetStartFrame() const { return start; }
  virtual double GetEndFrame() const { return start + duration; }
  virtual void GetFrameRange(double& first, double& last) const {
    first = start;
    last = start + duration;
  }
  virtual double GetDuration() const { return duration; }
  // A channel for the weight; none here, the writer makes one that writes.
  virtual XEMotion* NewWeightMotion() const { return nullptr; }

  const XSI::CRef& Track() const { return ref_; }
  XEMotion* WeightMotion() const { return weight_; }

  double start = 0.0;
  double duration = 0.0;

 protected:
  XEMotion* weight_ = nullptr;  // owned
};

class XETRSMotionLayerArray : public XEBaseArray {
 public:
  XEBase* NewElement() override { return new XETRSMotionLayer; }
  // Index of the layer of this track; a new layer at the end when none.
  virtual int FindOrAdd(const XSI::CRef& track);
  XETRSMotionLayer* Layer(int i) { return static_cast<XETRSMotionLayer*>(GetAt(i)); }
};

}  // namespace xsiexp
