// XSItoZQR::Model: the model item (ZQM_MODEL) of a mesh with its vertex,
// polygon, normal, colour and UV lists, and the model-motion item
// (ZQM_MODELMOT) that carries its morph targets or baked shapes.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/model.h"

namespace XSItoZQR {

class Model : public xsiexp::XEModel, public ZQRHandle {
 public:
  // Reads the mesh at once.
  Model(xsiexp::XEObject* owner, const XSI::CRef& ref);
  void Output() override;
  void CreatePolygons() override;
  void CreateVertices() override;
  void CreateShapeKeys(xsiexp::XECluster* cluster) override;
  ZQR_HANDLE* GetModelMotionHandle() { return &motion_; }

 private:
  ZQR_HANDLE motion_{};
};

}  // namespace XSItoZQR
