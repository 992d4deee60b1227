// Camera and light payloads (XECamera, XELight): the primitive's and the
// light shader's values, the target a direction constraint gives, and the
// motions (XECameraMotion, XELightMotion) of field of view, roll, target,
// colour, attenuation range, cone angles and intensity.
#pragma once

#include "xe/motion.h"
#include "xe/play_control.h"

namespace xsiexp {

class XECameraMotion;
class XELightMotion;

// The first direction constraint with a constraining object: its object,
// its parameters and the object's global position.
struct DirectionTarget {
  XSI::CRef target;
  XSI::CParameterRefArray parameters;
  double position[3] = {0.0, 0.0, 0.0};
};
DirectionTarget FindDirectionTarget(const XSI::CRef& object);

class XECamera : public XEBase {
 public:
  explicit XECamera(const XSI::CRef& ref);
  XECamera(const XECamera&) = delete;
  ~XECamera() override;
  bool IsAnimated() const override;
  bool IsSampled() const override;
  void Sample(int frameIndex, double frame) override;
  void Read() override;
  void Output() override;
  virtual bool HasTarget() const { return target_.IsValid(); }

  const XSI::CRef& Target() const { return target_; }
  const XSI::CParameterRefArray& ConstraintParameters() const { return constraintParameters_; }

 protected:
  double targetPosition_[3] = {0.0, 0.0, 0.0};
  double near_ = 0.0;
  double far_ = 0.0;
  double aspect_ = 0.0;
  double fov_ = 0.0;   // degrees
  double roll_ = 0.0;  // degrees
  int fovType_ = 0;
  XSI::CRef target_;
  XSI::CParameterRefArray constraintParameters_;
  XECameraMotion* motion_ = nullptr;  // owned
};

class XELight : public XEBase {
 public:
  explicit XELight(const XSI::CRef& ref);
  XELight(const XELight&) = delete;
  ~XELight() override;
  bool IsAnimated() const override;
  bool IsSampled() const override;
  void Sample(int frameIndex, double frame) override;
  void Read() override;
  void Output() override;
  virtual void Initialize();

  const XSI::CRef& Target() const { return target_; }
  bool Attenuation() const { return attenuation_; }
  int Type() const { return type_; }

 protected:
  XSI::CRef target_;
  int type_ = 4;
  double colour_[4] = {1.0, 1.0, 1.0, 0.0};
  double targetPosition_[3] = {0.0, 0.0, 0.0};
  double coneHalfAngle_ = 0.0;  // degrees
  double innerAngle_ = 0.0;     // degrees
  double start_ = -1.0;
  double stop_ = -1.0;
  double intensity_ = 1.0;
  bool attenuation_ = false;
  XELightMotion* motion_ = nullptr;  // owned
};

class XECameraMotion : public XEBase {
 public:
  explicit XECameraMotion(XECamera* camera);
  XECameraMotion(const XECameraMotion&) = delete;
  ~XECameraMotion() override;
  int GetCount() const override;
  void Sample(int frameIndex, double frame) override;
  void Read() override;
  void Output() override;

 protected:
  XEVector3Anim* target_ = nullptr;  // owned
  XEMotion* fov_ = nullptr;          // owned
  XEMotion* roll_ = nullptr;         // owned
  XECamera* camera_ = nullptr;
  XEPlayControl playControl_;
  XSI::CParameterRefArray primitiveParameters_;
};

class XELightMotion : public XEBase {
 public:
  explicit XELightMotion(XELight* light);
  XELightMotion(const XELightMotion&) = delete;
  ~XELightMotion() override;
  int GetCount() const override;
  void Sample(int frameIndex, double frame) override;
  void Read() override;
  void Output() override;

 protected:
  XEVector3Anim* target_ = nullptr;  // owned
  XEVector4Anim* colour_ = nullptr;  // owned
  XEMotion* start_ = nullptr;        // owned
  XEMotion* stop_ = nullptr;         // owned
  XEMotion* inner_ = nullptr;        // owned
  XEMotion* outer_ = nullptr;        // owned
  XEMotion* intensity_ = nullptr;    // owned
  XELight* light_ = nullptr;
  XEPlayControl playControl_;
  XSI::CParameterRefArray primitiveParameters_;
  XSI::CParameterRefArray shaderParameters_;
};

// Keys of a camera's or a light's target: its own keys, every frame when a
// constraint other than one position constraint drives it, or those of the
// object a position constraint follows. `sampled` is the motion's flag.
void ReadMotionTarget(XEBase& motion, bool* sampled, XEVector3Anim* target, const XSI::CRef& object, int frameCount);

}  // namespace xsiexp
