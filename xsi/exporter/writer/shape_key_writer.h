// XSItoZQR::ShapeKey: a mesh's shape keys as morph targets (ZQM_MORPHTARGET:
// name, weight keys and what the shape changes) or, with "Convert Shape",
// as baked shapes (ZQM_SHAPEKEY: the deformed mesh at every frame of the
// weights' range, thinned where it moves linearly).
#pragma once

#include <xsi/scene.h>

#include "writer/zqr_handle.h"
#include "xe/shape_key.h"

namespace XSItoZQR {

class ShapeKey : public xsiexp::XEShapeKey, public ZQRHandle {
 public:
  ShapeKey(const XSI::CRefArray& shapeClusters, xsiexp::XEModel* model);
  void Sample(int frameIndex, double frame) override;
  void Output() override;
  void CreateChildren() override;
  void BuildSoloShape(const XSI::CRef& shapeKey, int index) override;

  // The baked shapes, thinned first when "Shape Optimize" is on.
  ZQR_HANDLE* GetShapeKeyList();
  void OptimizeShapeKeyList();
  // Every value of `current` lies within epsilon of the mean of the same
  // element of `previous` and `next`.
  static bool IsHalfwayBetween(ZQR_HANDLE* previous, ZQR_HANDLE* next, ZQR_HANDLE* current, float epsilon);
  // The points of `object` that differ from the model's own (all of them
  // without "Shape Optimize"), appended to `list`.
  void AddVertexDifferences(const XSI::X3DObject& object, ZQR_HANDLE* list);
  void AddTargetData(const XSI::CRef& target, int index);
  static void AddColorItem(ZQR_HANDLE* list, int index, const float rgba[4]);
  void SetTargetName(int index);

 private:
  ZQR_HANDLE shapeKeyList_{};
  bool listFinished_ = false;
};

}  // namespace XSItoZQR
