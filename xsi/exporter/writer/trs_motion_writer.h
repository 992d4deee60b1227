// Writers of TRS motions (one item linking the X, Y, Z key lists of
// translation, rotation and scaling), of the per-layer motion list, of the
// object's layer list with its weights, and of display motions.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/motion_layer.h"
#include "xe/trs_motion.h"

namespace XSItoZQR {

class TRSMotion : public xsiexp::XETRSMotion, public ZQRHandle {
 public:
  explicit TRSMotion(xsiexp::XENode* node);
  // The key lists, and the motion item when any key is left.
  void Output() override;
  void CreateTranslationChannel() override;
  void CreateRotationChannel() override;
  void CreateScalingChannel() override;
};

// The TRS motions of one node's layers, each item carrying its layer index
// as ZQM_ID.
class TRSMotionArray : public xsiexp::XETRSMotionArray, public ZQRHandle {
 public:
  TRSMotionArray() : ZQRHandle(ZQM_TRSMOTION) {}
  void Output() override;
  xsiexp::XETRSMotion* NewMotion(xsiexp::XENode* node, const XSI::CRefArray& clips, double start,
                                 int frameCount) override;
};

class TRSMotionLayer : public xsiexp::XETRSMotionLayer {
 public:
  TRSMotionLayer() = default;
  TRSMotionLayer(const TRSMotionLayer&) = default;
  XEBase* Clone() const override { return new TRSMotionLayer(*this); }
  void CreateChildren() override;
  void Output() override;
  xsiexp::XEMotion* NewWeightMotion() const override;
  // The weight's key list; null when the layer has no weight motion.
  ZQR_HANDLE* WeightItem();
};

class TRSMotionLayerArray : public xsiexp::XETRSMotionLayerArray, public ZQRHandle {
 public:
  TRSMotionLayerArray() : ZQRHandle(ZQM_TRSMOTIONLAYER) {}
  xsiexp::XEBase* NewElement() override { return new TRSMotionLayer; }
  void Output() override;
};

class DisplayMotion : public xsiexp::XEDisplayMotion {
 public:
  void CreateChildren() override;
  // The visibility key list; null without a motion.
  ZQR_HANDLE* GetKeyHandle();
};

}  // namespace XSItoZQR
