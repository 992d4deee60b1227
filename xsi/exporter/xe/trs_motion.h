// A node's translation, rotation and scaling keys (XETRSMotion): which
// channels exist for the node's kind and the export switches, where their
// keys come from (the node's FCurves, a mixer track's clips, or one value
// per frame) and the rules for IK chains. With separate motion tracks a
// node keeps one such motion per layer (XETRSMotionArray). XEDisplayMotion
// holds the visibility keys.
#pragma once

#include <optional>
#include <vector>

#include "xe/motion.h"
#include "xe/play_control.h"

namespace xsiexp {

class XENode;
class XETRSMotionLayer;

class XETRSMotion : public XEBase {
 public:
  explicit XETRSMotion(XENode* node);
  XETRSMotion(const XETRSMotion&) = delete;
  ~XETRSMotion() override;

  bool IsAnimated() const override { return GetCount() != 0; }
  // Keys of all three channels.
  int GetCount() const override;
  void Sample(int frameIndex, double frame) override;
  void Read() override;
  void Output() override;
  // Reserves one key per frame where the node bakes; the chain rules decide.
  virtual void PrepareSampling(int frameCount);
  virtual void ReadClips(const XSI::CRefArray& clips, double start, int frameCount);
  virtual double GetFirstKeyFrame() const { return firstKey_.value_or(0.0); }
  virtual double GetLastKeyFrame() const { return lastKey_.value_or(0.0); }
  virtual void CreateTranslationChannel() {}
  virtual void CreateRotationChannel() {}
  virtual void CreateScalingChannel() {}
  virtual void Classify();
  virtual void ReadClipKeys(const XSI::CRefArray& clips, double start, int frameCount);
  virtual void ReadChannels();
  virtual void ReadClipCurve(const XSI::CString& parameterName, const XSI::CString& componentName,
                             XEMotion* component, const XSI::FCurve& curve, double defaultValue, double start,
                             int frameCount);
  virtual void UpdateKeyRange();
  virtual void UpdateKeyRangeOf(const XEMotion* component);

  XEVector3Anim* Translation() const { return translation_; }
  XEVector3Anim* Rotation() const { return rotation_; }
  XEVector3Anim* Scaling() const { return scaling_; }
  bool Bakes() const { return bake_; }

 protected:
  bool IsRoot() const;
  // Flags of a channel just read, passed on to the motion.
  void TakeFlags(const XEVector3Anim* channel);
  void Bake(XEVector3Anim* channel, int frameCount);
  void ClearAll();

  XEVector3Anim* translation_ = nullptr;  // owned
  XEVector3Anim* rotation_ = nullptr;     // owned
  XEVector3Anim* scaling_ = nullptr;      // owned
  XENode* node_ = nullptr;
  bool bake_ = false;
  bool globalTranslation_ = false;
  bool cameraOrLight_ = false;
  bool noRotation_ = false;
  std::optional<double> firstKey_;
  std::optional<double> lastKey_;
  XEPlayControl playControl_;
};

// One TRS motion per mixer layer, with the layer each belongs to.
class XETRSMotionArray : public XEBaseArray {
 public:
  XETRSMotionArray() = default;
  XETRSMotionArray(const XETRSMotionArray& other) : XEBaseArray(other), layers_(other.layers_) {}
  // Index of the new motion; -1 without a layer.
  virtual int AddLayerMotion(XENode* node, XETRSMotionLayer* layer);
  virtual void SampleLayer(int frameIndex, double frame, int layer);
  virtual void ClearRotationKeys();
  virtual XETRSMotion* NewMotion(XENode* node, const XSI::CRefArray& clips, double start, int frameCount);

  int LayerOf(int i) const { return layers_[i]; }

 protected:
  std::vector<int> layers_;
};

class XEDisplayMotion : public XEBase {
 public:
  XEDisplayMotion() = default;
  XEDisplayMotion(const XEDisplayMotion&) = delete;
  ~XEDisplayMotion() override;
  bool IsAnimated() const override { return motion_ && motion_->IsAnimated(); }
  int GetCount() const override { return motion_ ? motion_->GetCount() : 0; }
  // The node's "viewvis" keys.
  void Read() override;
  void Output() override;

 protected:
  XEMotion* motion_ = nullptr;  // owned
};

}  // namespace xsiexp
