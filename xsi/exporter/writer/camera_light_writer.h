// Writers of camera and light items and of their motion items.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/camera_light.h"

namespace XSItoZQR {

class CameraMotion : public xsiexp::XECameraMotion, public ZQRHandle {
 public:
  explicit CameraMotion(xsiexp::XECamera* camera);
  void CreateChildren() override;
  // The motion item, when the motion is animated.
  void Output() override;
};

class LightMotion : public xsiexp::XELightMotion, public ZQRHandle {
 public:
  explicit LightMotion(xsiexp::XELight* light);
  void CreateChildren() override;
  void Output() override;
};

class Camera : public xsiexp::XECamera, public ZQRHandle {
 public:
  explicit Camera(const XSI::CRef& ref);
  // Makes the motion when the export asks for camera motions.
  void CreateChildren() override;
  void Output() override;
  // The camera motion's item; null without a motion.
  ZQR_HANDLE* MotionItem();
};

class Light : public xsiexp::XELight, public ZQRHandle {
 public:
  explicit Light(const XSI::CRef& ref);
  void CreateChildren() override;
  // Nothing for a light type the scene has no kind for.
  void Output() override;
  ZQR_HANDLE* MotionItem();
};

}  // namespace XSItoZQR
