// XEObject: one exported top object with its node tree, and the sampling
// of its animation over the export range (frame by frame, or layer by layer
// with separate motion tracks).
#pragma once

#include "xe/motion_layer.h"
#include "xe/play_control.h"
#include "xe/xe_base.h"

namespace xsiexp {

class XENode;
class XEClusterArray;
class XEPicture;

class XEObject : public XEBase {
 public:
  explicit XEObject(const XSI::CRef& ref);
  ~XEObject() override;

  void Read() override;
  void Output() override;
  void CreateChildren() override;

  virtual XETRSMotionLayer* GetMotionLayer(const XSI::CRef& track);
  virtual double GetLayerDuration(int i) const;
  virtual double GetLayerStart(int i) const;
  virtual XEClusterArray* GetClusters() const { return clusters_; }
  virtual XEPicture* GetPictures() const { return pictures_; }
  virtual XENode* GetNode() const { return node_; }
  virtual int GetCounter() const { return counter_; }
  virtual void IncrementCounter() { ++counter_; }
  virtual int GetReserved() const { return reserved_; }
  virtual void Initialize();

  const XEPlayControl& PlayControl() const { return *playControl_; }
  XETRSMotionLayerArray* Layers() const { return layers_; }
  int ScaleInheritOff() const { return scaleInheritOff_; }

 protected:
  XEPicture* pictures_ = nullptr;            // owned
  XEClusterArray* clusters_ = nullptr;       // owned
  XENode* node_ = nullptr;                   // owned
  XETRSMotionLayerArray* layers_ = nullptr;  // owned; only with separate motion tracks
  int scaleInheritOff_ = 0;
  int counter_ = 0;
  int reserved_ = 0;
  XEPlayControl* playControl_ = nullptr;  // owned

 private:
  void SampleFrames();
  void SampleLayers();
};

}  // namespace xsiexp
