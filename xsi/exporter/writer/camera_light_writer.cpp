// Camera and light items, and their motion items linking the key lists.
#include "writer/camera_light_writer.h"

#include "writer/motion_writer.h"
#include "xe/export_options.h"

namespace XSItoZQR {

using namespace xsiexp;

namespace {

// Light motion channel bits.
constexpr unsigned kLightInOuter = 0x1u;
constexpr unsigned kLightFarNear = 0x2u;
constexpr unsigned kLightColor = 0x4u;
constexpr unsigned kLightIntensity = 0x8u;
constexpr unsigned kLightTarget = 0x10u;
// Camera motion channel bits.
constexpr unsigned kCameraRoll = 0x1u;
constexpr unsigned kCameraAngle = 0x2u;
constexpr unsigned kCameraTarget = 0x4u;

float F(double v) { return static_cast<float>(v); }

// Key reduction needs the option to be exactly 1; any other value, or no current options, gives
// false and the keys are output unreduced.
bool Reduce() { return CurrentExportOptions && CurrentExportOptions->nodeMotOptimize == 1; }

// An empty channel has no list to link.
void LinkList(ZQR_HANDLE* item, uint32_t member, Motion* channel) {
  // A null channel is one its option bit never created, and an invalid handle is one that got no
  // keys. In both cases the member stays unset on the item, so callers need no checks of their
  // own.
  if (channel && zqIsValidHandle(channel->GetHandle())) zqSetValueDataHandle(item, 0, member, channel->GetHandle());
}

}  // namespace

// ---- camera motion

CameraMotion::CameraMotion(XECamera* camera) : XECameraMotion(camera), ZQRHandle(ZQM_CAMERAMOT) {
  CameraMotion::CreateChildren();
}

// Runs from the constructor, once the bases are built, so the set of channels is fixed by the
// options current at that moment. Without primitive parameters or options no channel is made, and
// Output then meets null pointers, which it has to tolerate.
void CameraMotion::CreateChildren() {
  if (primitiveParameters_.GetCount() == 0 || !CurrentExportOptions) return;
  const unsigned bits = CurrentExportOptions->outputCameraMotion;
  SetSampled(CurrentExportOptions->cameraMotionKeyType == 0);
  auto angle = [this]() {
    auto* m = new Motion(2);
    m->SetConvertDegrees(true);
    // Each channel gets the address of this motion's sampled_, so the channels follow one setting
    // and must not outlive the motion.
    m->SetSampledFrom(&sampled_);
    return m;
  };
  if (bits & kCameraAngle) fov_ = angle();
  if (bits & kCameraRoll) roll_ = angle();
  if (bits & kCameraTarget) {
    target_ = new Vector3Anim;
    target_->SetSampledFrom(&sampled_);
  }
}

// The order matters: the channels write their keys first, because the links made afterwards use
// the handles of those key lists. A motion that is not animated returns before CreateHandle and so
// leaves no item.
void CameraMotion::Output() {
  if (!IsAnimated()) return;
  const bool reduce = Reduce();
  if (target_) target_->OutputKeys(reduce);
  if (fov_) fov_->OutputKeys(reduce);
  if (roll_) roll_->OutputKeys(reduce);
  CreateHandle(1, ZQM_CAMERAMOT);
  // The cast holds because CreateChildren makes target_ as a Vector3Anim and nothing else here
  // assigns it. The same goes for the Motion casts below.
  if (target_) zqSetValueDataHandleX3(&handle_, 0, ZQM_TARGET, static_cast<Vector3Anim*>(target_)->GetKeyHandles());
  LinkList(&handle_, ZQM_ANGLE, static_cast<Motion*>(fov_));
  LinkList(&handle_, ZQM_ROLL, static_cast<Motion*>(roll_));
}

// ---- light motion

LightMotion::LightMotion(XELight* light) : XELightMotion(light), ZQRHandle(ZQM_LIGHTMOT) {
  LightMotion::CreateChildren();
}

// Makes only the channels whose bit is set and leaves the others null. For example, bits 0x6 give
// a colour channel and the start and stop pair, but no target, cone angles or intensity.
void LightMotion::CreateChildren() {
  if (!CurrentExportOptions) return;
  const unsigned bits = CurrentExportOptions->outputLightMotion;
  SetSampled(CurrentExportOptions->lightMotionKeyType == 0);
  auto channel = [this]() {
    auto* m = new Motion(2);
    m->SetSampledFrom(&sampled_);
    return m;
  };
  if (bits & kLightTarget) {
    target_ = new Vector3Anim;
    target_->SetSampledFrom(&sampled_);
  }
  if (bits & kLightColor) {
    colour_ = new RGBAAnim;
    colour_->SetSampledFrom(&sampled_);
  }
  if (bits & kLightFarNear) {
    start_ = channel();
    stop_ = channel();
  }
  if (bits & kLightInOuter) {
    // Angles in radians, like the light item's.
    inner_ = channel();
    outer_ = channel();
    inner_->SetConvertDegrees(true);
    outer_->SetConvertDegrees(true);
  }
  if (bits & kLightIntensity) intensity_ = channel();
}

void LightMotion::Output() {
  if (!IsAnimated()) return;
  const bool reduce = Reduce();
  if (target_) target_->OutputKeys(reduce);
  if (colour_) colour_->OutputKeys(reduce);
  // Channels whose bit was off are still null here and are skipped.
  for (XEMotion* m : {start_, stop_, outer_, inner_, intensity_})
    if (m) m->OutputKeys(reduce);
  CreateHandle(1, ZQM_LIGHTMOT);
  if (target_) zqSetValueDataHandleX3(&handle_, 0, ZQM_TARGET, static_cast<Vector3Anim*>(target_)->GetKeyHandles());
  if (colour_) zqSetValueDataHandleX4(&handle_, 0, ZQM_COLOR, static_cast<RGBAAnim*>(colour_)->GetKeyHandles());
  // The mask is read again at output, so the range and cone links need the options to be current
  // still. Target, colour and intensity depend only on their channel having been made.
  const unsigned bits = CurrentExportOptions ? CurrentExportOptions->outputLightMotion : 0;
  if (bits & kLightFarNear) {
    LinkList(&handle_, ZQM_FARRANGE_START, static_cast<Motion*>(start_));
    LinkList(&handle_, ZQM_FARRANGE_END, static_cast<Motion*>(stop_));
  }
  if (bits & kLightInOuter) {
    LinkList(&handle_, ZQM_INNERANGLE, static_cast<Motion*>(inner_));
    LinkList(&handle_, ZQM_OUTERANGLE, static_cast<Motion*>(outer_));
  }
  LinkList(&handle_, ZQM_INTENSITY, static_cast<Motion*>(intensity_));
}

// ---- camera

Camera::Camera(const XSI::CRef& ref) : XECamera(ref), ZQRHandle(ZQM_CAMERA) { Camera::CreateChildren(); }

void Camera::CreateChildren() {
  // The output switch sits in the same mask as the channel bits but is tested separately, so a
  // camera can own a motion that has no channels.
  if (CurrentExportOptions && (CurrentExportOptions->outputCameraMotion & kOptOutput)) motion_ = new CameraMotion(this);
}

// A non-null result only means that a motion object exists. Its item is created by Output and only
// for an animated motion, so check the handle with zqIsValidHandle before linking it.
ZQR_HANDLE* Camera::MotionItem() { return motion_ ? static_cast<CameraMotion*>(motion_)->GetHandle() : nullptr; }

void Camera::Output() {
  CreateHandle(1, ZQM_CAMERA);
  // The target position is written only together with type 1; a camera without a target becomes
  // type 3 and leaves ZQM_TARGET unset.
  if (HasTarget()) {
    zqSetValueSint32(&handle_, 0, ZQM_TYPE, 1);
    zqSetValueFloatX3(&handle_, 0, ZQM_TARGET, F(targetPosition_[0]), F(targetPosition_[1]), F(targetPosition_[2]));
  } else {
    zqSetValueSint32(&handle_, 0, ZQM_TYPE, 3);
  }
  // The angles are held in degrees and written in radians, so a field of view of 90 becomes about
  // 1.5708. The product is formed in double and narrowed only when it is set.
  const double fov = fov_ * kDegreesToRadians, roll = roll_ * kDegreesToRadians;
  // Every fovType_ other than 1 is written as 0.
  zqSetValueSint32(&handle_, 0, ZQM_FOVTYPE, fovType_ == 1 ? 1 : 0);
  zqSetValueFloat(&handle_, 0, ZQM_ANGLE, F(fov));
  zqSetValueFloat(&handle_, 0, ZQM_NEARZ, F(near_));
  zqSetValueFloat(&handle_, 0, ZQM_FARZ, F(far_));
  zqSetValueFloat(&handle_, 0, ZQM_ROLL, F(roll));
  zqSetValueFloat(&handle_, 0, ZQM_IMAGEASPECT, F(aspect_));
  if (motion_) motion_->Output();
}

// ---- light

Light::Light(const XSI::CRef& ref) : XELight(ref), ZQRHandle(ZQM_LIGHT) { Light::CreateChildren(); }

void Light::CreateChildren() {
  if (CurrentExportOptions && (CurrentExportOptions->outputLightMotion & kOptOutput)) motion_ = new LightMotion(this);
}

ZQR_HANDLE* Light::MotionItem() { return motion_ ? static_cast<LightMotion*>(motion_)->GetHandle() : nullptr; }

// Maps type_ 0, 1 and 2 to the kinds 0, 1 and 3. Any other type returns before CreateHandle, so
// neither the light nor its motion is output, even when motion_ exists.
void Light::Output() {
  int kind;
  switch (type_) {
    case 0: kind = 0; break;
    case 1: kind = 1; break;
    case 2: kind = 3; break;
    default: return;
  }
  CreateHandle(1, ZQM_LIGHT);
  zqSetValueSint32(&handle_, 0, ZQM_TYPE, kind);
  zqSetValueFloatX4(&handle_, 0, ZQM_COLOR, F(colour_[0]), F(colour_[1]), F(colour_[2]), F(colour_[3]));
  zqSetValueFloat(&handle_, 0, ZQM_INTENSITY, F(intensity_));
  // Only kinds 1 and 3 carry a vector type. Kind 0 skips both branches and leaves ZQM_VECTORTYPE
  // unset.
  if (kind == 1) {
    zqSetValueSint32(&handle_, 0, ZQM_VECTORTYPE, 2);
    zqSetValueFloat(&handle_, 0, ZQM_INNERRANGE, -1.0f);
    zqSetValueFloat(&handle_, 0, ZQM_OUTERRANGE, -1.0f);
  } else if (kind == 3) {
    // Vector type 1 goes with an explicit target position. Without a valid target the type is 2,
    // as for kind 1, and no position is written.
    if (target_.IsValid()) {
      zqSetValueSint32(&handle_, 0, ZQM_VECTORTYPE, 1);
      zqSetValueFloatX3(&handle_, 0, ZQM_TARGET, F(targetPosition_[0]), F(targetPosition_[1]), F(targetPosition_[2]));
    } else {
      zqSetValueSint32(&handle_, 0, ZQM_VECTORTYPE, 2);
    }
  }
  // Cone angles and far range are written for every kind, not just kind 3. A half angle of 20
  // degrees is stored as about 0.349.
  zqSetValueFloat(&handle_, 0, ZQM_OUTERANGLE, F(coneHalfAngle_ * kDegreesToRadians));
  zqSetValueFloat(&handle_, 0, ZQM_INNERANGLE, F(innerAngle_ * kDegreesToRadians));
  zqSetValueFloat(&handle_, 0, ZQM_FARRANGE_START, F(start_));
  zqSetValueFloat(&handle_, 0, ZQM_FARRANGE_END, F(stop_));
  if (motion_) motion_->Output();
}

}  // namespace XSItoZQR
