// XSItoZQR::Object: the writer of one object item. Constructing it reads
// the host object and samples its animation; Output writes the item.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/xe_object.h"

namespace XSItoZQR {

class Object : public xsiexp::XEObject, public ZQRHandle {
 public:
  explicit Object(const XSI::CRef& ref);
  void Read() override;
  void Output() override;
  void CreateChildren() override;
};

}  // namespace XSItoZQR
