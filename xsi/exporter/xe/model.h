// XEModel: the mesh payload of a node. It reads one XSI polygon mesh into
// its polygon list, vertex list and shape keys, with the object's envelope
// deformation and shape animation muted while it reads; both are put back
// as they were when the model is written, or when it goes away unwritten.
#pragma once

#include "xe/xe_base.h"

namespace xsiexp {

class XEObject;
class XEClusterArray;
class XEPolygon;
class XEVertex;
class XEShapeKey;
class XECluster;

class XEModel : public XEBase {
 public:
  XEModel(XEObject* owner, const XSI::CRef& ref);
  ~XEModel() override;

  bool IsAnimated() const override;
  bool IsSampled() const override;
  void Sample(int frameIndex, double frame) override;
  void Read() override;
  void Output() override;

  virtual bool HasEnvelopeMute() const { return envelopeMute_.IsValid(); }
  virtual XEObject* GetObject() const { return owner_; }
  virtual XEClusterArray* GetClusters() const { return clusters_; }
  virtual XEPolygon* GetPolygons() const { return polygons_; }
  virtual XEVertex* GetVertices() const { return vertices_; }
  virtual void CreatePolygons() {}
  virtual void CreateVertices() {}
  virtual void CreateShapeKeys(XECluster* /*cluster*/) {}
  virtual void ReadMesh();
  virtual bool GetEnvelopeMute(XSI::CValue& out) const;
  virtual void SetEnvelopeMute(const XSI::CValue& value);

  XEShapeKey* GetShapeKeys() const { return shapeKeys_; }
  // "mute" of the first shape track of the object's model's mixer; empty
  // when there is none.
  XSI::Parameter FindShapeTrackMute() const;
  // Puts the envelope and the shape track back as they were before the
  // export; once.
  void RestoreDeformers();

 protected:
  XEObject* owner_ = nullptr;           // not owned
  XEClusterArray* clusters_ = nullptr;  // the owner's
  XEPolygon* polygons_ = nullptr;       // owned
  XEShapeKey* shapeKeys_ = nullptr;     // owned
  XEVertex* vertices_ = nullptr;        // owned
  XSI::CValue savedShapeMute_;
  XSI::Parameter shapeTrackMute_;
  XSI::CValue shapeMuteChanged_{false};
  XSI::CValue savedEnvelopeMute_;
  XSI::Parameter envelopeMute_;
  bool restored_ = false;
};

}  // namespace xsiexp
