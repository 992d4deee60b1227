// XSItoZQR::Picture: the object's picture items (ZQM_PICTURE), one per
// image name, with the size and alpha kind read from the image file.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/picture.h"

namespace XSItoZQR {

class Picture : public xsiexp::XEPicture, public ZQRHandle {
 public:
  Picture() : ZQRHandle(ZQM_PICTURE) {}
  void Output() override;
};

}  // namespace XSItoZQR
