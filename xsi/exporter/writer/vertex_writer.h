// Writer of vertex lists: positions, XSI point indices and, when every
// deformer is an exported node of the object, the envelope weights.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/vertex.h"

namespace xsiexp {
class XEObject;
}

namespace XSItoZQR {

class Vertex : public xsiexp::XEVertex, public ZQRHandle {
 public:
  explicit Vertex(xsiexp::XEObject* owner) : ZQRHandle(ZQM_VERTEX), owner_(owner) {}
  void Output() override;

 private:
  xsiexp::XEObject* owner_;  // not owned
};

}  // namespace XSItoZQR
