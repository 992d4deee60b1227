// Camera and light payloads and their motions.
#include "xe/camera_light.h"

#include "xe/export_options.h"
#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

DirectionTarget FindDirectionTarget(const CRef& object) {
  DirectionTarget found;
  // An object with no usable direction constraint gives back the defaults: an invalid target, an
  // empty parameter list and a zero position. Callers test the target's validity instead of a
  // separate result.
  CRefArray constraints = X3DObject(object).GetKinematics().GetConstraints();
  for (long i = 0; i < constraints.GetCount(); ++i) {
    if (SIObject(constraints[i]).GetType() != siDirCnsType) continue;
    CRefArray by = Constraint(constraints[i]).GetConstraining();
    // A constraint that names no constraining object is passed over, so a later complete one can
    // still supply the target.
    if (by.GetCount() < 1) continue;
    found.target = by[0];
    found.parameters = ProjectItem(constraints[i]).GetParameters();
    // This is a snapshot at the current time. A moving target is followed by the motion classes,
    // which read or sample the object itself.
    GetGlobalTranslationOf(found.target, found.position[0], found.position[1], found.position[2], kCurrentTime);
    break;
  }
  return found;
}

// ---- camera

XECamera::XECamera(const CRef& ref) : XEBase(ref) {
  // The primitive's values are taken once, without a frame. Values that change over time go
  // through motion_ instead.
  CParameterRefArray primitive = X3DObject(ref).GetActivePrimitive().GetParameters();
  aspect_ = static_cast<double>(primitive.GetValue(L"aspect"));
  near_ = static_cast<double>(primitive.GetValue(L"near"));
  far_ = static_cast<double>(primitive.GetValue(L"far"));
  fov_ = static_cast<double>(primitive.GetValue(L"fov"));
  fovType_ = static_cast<int>(primitive.GetValue(L"fovtype"));
  DirectionTarget found = FindDirectionTarget(ref);
  target_ = found.target;
  // The list is kept, not just the roll, because XECameraMotion reads the keys and the per-frame
  // values of the roll from it.
  constraintParameters_ = found.parameters;
  for (int i = 0; i < 3; ++i) targetPosition_[i] = found.position[i];
  // Without a constraint the list is empty and the roll 0.
  roll_ = static_cast<double>(constraintParameters_.GetValue(L"roll"));
}

// motion_ is null by default. Such a camera reports itself as neither animated nor sampled, and
// Sample, Read and Output do nothing.
XECamera::~XECamera() { delete motion_; }

bool XECamera::IsAnimated() const { return motion_ && motion_->IsAnimated(); }
bool XECamera::IsSampled() const { return motion_ && motion_->IsSampled(); }

void XECamera::Sample(int frameIndex, double frame) {
  if (motion_) motion_->Sample(frameIndex, frame);
}

void XECamera::Read() {
  if (motion_) motion_->Read();
}

void XECamera::Output() {
  if (motion_) motion_->Output();
}

// ---- light

XELight::XELight(const CRef& ref) : XEBase(ref) {
  // A virtual call inside a constructor runs this class's version, even when a derived class
  // overrides it. It must come first, since it would overwrite the values read below.
  Initialize();
  ProjectItem primitive = X3DObject(ref).GetActivePrimitive();
  // The light's values are split over two items: colour, intensity, attenuation and spread sit on
  // the shader connected to LightShader, while the cone and the type sit on the primitive.
  ProjectItem shader(Parameter(primitive.GetParameter(L"LightShader")).GetSource());
  Parameter colour = shader.GetParameter(L"color");
  const wchar_t* channels[4] = {L"red", L"green", L"blue", L"alpha"};
  for (int i = 0; i < 4; ++i) colour_[i] = static_cast<double>(colour.GetParameterValue(channels[i]));
  intensity_ = static_cast<double>(shader.GetParameterValue(L"intensity"));
  attenuation_ = static_cast<bool>(shader.GetParameterValue(L"atten"));
  // Without attenuation both distances keep the -1 that Initialize gave them.
  if (attenuation_) {
    start_ = static_cast<double>(shader.GetParameterValue(L"start"));
    stop_ = static_cast<double>(shader.GetParameterValue(L"stop"));
  }
  // LightCone is the full angle and spread is measured inwards from the half angle. A cone of 60
  // with a spread of 5 gives 30 and 25; a spread of 40 would give -10, which is clamped to 0.
  coneHalfAngle_ = static_cast<double>(primitive.GetParameterValue(L"LightCone")) * 0.5;
  innerAngle_ = coneHalfAngle_ - static_cast<double>(shader.GetParameterValue(L"spread"));
  if (innerAngle_ < 0.0) innerAngle_ = 0.0;
  type_ = static_cast<int>(primitive.GetParameterValue(L"Type"));
  // For other types Target() stays invalid, and XELightMotion::Sample then leaves the target out.
  if (type_ == 2) {
    DirectionTarget found = FindDirectionTarget(ref);
    target_ = found.target;
    for (int i = 0; i < 3; ++i) targetPosition_[i] = found.position[i];
  }
}

XELight::~XELight() { delete motion_; }

void XELight::Initialize() {
  target_ = CRef();
  type_ = 4;
  colour_[0] = colour_[1] = colour_[2] = 1.0;
  targetPosition_[0] = targetPosition_[1] = targetPosition_[2] = 0.0;
  coneHalfAngle_ = innerAngle_ = 0.0;
  start_ = stop_ = -1.0;
  intensity_ = 1.0;
}

bool XELight::IsAnimated() const { return motion_ && motion_->IsAnimated(); }
bool XELight::IsSampled() const { return motion_ && motion_->IsSampled(); }

void XELight::Sample(int frameIndex, double frame) {
  if (motion_) motion_->Sample(frameIndex, frame);
}

void XELight::Read() {
  if (motion_) motion_->Read();
}

void XELight::Output() {
  if (motion_) motion_->Output();
}

// ---- targets of motions

void ReadMotionTarget(XEBase& motion, bool* sampled, XEVector3Anim* target, const CRef& object, int frameCount) {
  X3DObject targetObject(object);
  // The object's own keys are read first; the constraint cases below then keep, resize or replace
  // them.
  if (object.IsValid()) target->ReadNodeTranslation(targetObject);
  // Keys of the object cannot describe a motion that such a constraint drives, so one key per
  // frame is set up for Sample to fill.
  if (HasNonPositionConstraint(targetObject)) {
    target->SetKeyCount(frameCount);
    // The flag is set before its address goes to the target, so the target finds it true whenever
    // it looks.
    motion.SetSampled(true);
    target->SetSampledFrom(sampled);
  } else {
    target->SetOverwriteAtKeys(false);
    X3DObject constrainer = GetPositionConstrainer(targetObject);
    if (constrainer.IsValid()) {
      // The followed object supplies the motion, so the keys read above are dropped before its own
      // are read in their place.
      target->Clear();
      motion.SetSampled(true);
      target->SetSampledFrom(sampled);
      target->ReadNodeTranslation(constrainer);
    }
  }
  if (target->IsAnyAnimated()) motion.SetAnimated(true);
}

// ---- camera motion

XECameraMotion::XECameraMotion(XECamera* camera)
    : XEBase(*camera->GetRef()),
      camera_(camera),
      primitiveParameters_(X3DObject(*camera->GetRef()).GetActivePrimitive().GetParameters()) {}

XECameraMotion::~XECameraMotion() {
  // camera_ is not deleted here: the camera owns its motion, not the other way round.
  delete target_;
  delete fov_;
  delete roll_;
}

int XECameraMotion::GetCount() const {
  return (target_ ? target_->GetTotalKeyCount() : 0) + (fov_ ? fov_->GetCount() : 0) +
         (roll_ ? roll_->GetCount() : 0);
}

void XECameraMotion::Read() {
  X3DObject camera(ref_);
  if (fov_) {
    fov_->ReadNodeParameter(camera, L"fov");
    if (fov_->IsAnimated()) SetAnimated(true);
  }
  if (roll_) {
    // The roll belongs to the direction constraint, so it is looked up in that list and not on the
    // camera node.
    roll_->ReadFromParameterList(camera_->ConstraintParameters(), L"roll");
    if (roll_->IsAnimated()) SetAnimated(true);
  }
  if (target_) ReadMotionTarget(*this, &sampled_, target_, camera_->Target(), playControl_.frameCount);
}

void XECameraMotion::Sample(int frameIndex, double frame) {
  if (target_) target_->SampleNodeTranslation(frameIndex, frame);
  if (fov_) fov_->SampleValue(frameIndex, frame, static_cast<double>(primitiveParameters_.GetValue(L"fov", frame)));
  if (roll_) {
    // The node's animated parameters come first, so a roll with a function curve there takes
    // precedence over the constraint's own.
    CParameterRefArray animated = X3DObject(ref_).GetNodeAnimatedParameters(siFCurveSource, false);
    Parameter roll(animated.GetItem(CString(L"roll")));
    // The constraint's own parameter when the node does not list it.
    if (!roll.IsValid()) roll = Parameter(camera_->ConstraintParameters().GetItem(CString(L"roll")));
    roll_->SampleValue(frameIndex, frame, static_cast<double>(roll.GetValue(frame)));
  }
}

void XECameraMotion::Output() {
  for (XEMotion* m : {fov_, roll_})
    if (m) m->OutputKeys(false);
  if (target_) target_->OutputKeys(false);
}

// ---- light motion

XELightMotion::XELightMotion(XELight* light) : XEBase(*light->GetRef()), light_(light) {
  Primitive primitive = X3DObject(ref_).GetActivePrimitive();
  primitiveParameters_ = primitive.GetParameters();
  // Both parameter lists are looked up once here; Read takes keys from them and Sample evaluates
  // them at each frame.
  shaderParameters_ = ProjectItem(Parameter(primitive.GetParameter(L"LightShader")).GetSource()).GetParameters();
}

XELightMotion::~XELightMotion() {
  delete target_;
  delete colour_;
  delete start_;
  delete stop_;
  delete inner_;
  delete outer_;
  delete intensity_;
}

int XELightMotion::GetCount() const {
  // Target and colour have several channels and add the keys of all of them; the other values are
  // single motions.
  int n = (target_ ? target_->GetTotalKeyCount() : 0) + (colour_ ? colour_->GetTotalKeyCount() : 0);
  for (const XEMotion* m : {start_, stop_, inner_, outer_, intensity_})
    if (m) n += m->GetCount();
  return n;
}

void XELightMotion::Read() {
  // Without primitive parameters nothing is read, the target and colour included; Sample stops on
  // the same condition.
  if (primitiveParameters_.GetCount() == 0) return;
  if (target_) ReadMotionTarget(*this, &sampled_, target_, light_->Target(), playControl_.frameCount);
  if (colour_) {
    // The channel names must be set first, because ReadSubParameters is given only the colour
    // parameter.
    colour_->SetChannelNames4(L"red", L"green", L"blue", L"alpha");
    colour_->ReadSubParameters(Parameter(shaderParameters_.GetItem(CString(L"color"))));
    if (colour_->IsAnyAnimated()) SetAnimated(true);
  }
  auto read = [this](XEMotion* m, const CParameterRefArray& list, const wchar_t* name) {
    if (!m) return;
    m->ReadFromParameterList(list, name);
    if (m->IsAnimated()) SetAnimated(true);
  };
  // With attenuation off, curves left on start or stop are ignored and cannot mark the light as
  // animated.
  if (light_->Attenuation()) {
    read(start_, shaderParameters_, L"start");
    read(stop_, shaderParameters_, L"stop");
  }
  read(inner_, shaderParameters_, L"spread");
  read(outer_, primitiveParameters_, L"LightCone");
  read(intensity_, shaderParameters_, L"intensity");
}

void XELightMotion::Sample(int frameIndex, double frame) {
  if (primitiveParameters_.GetCount() == 0) return;
  // Rounds to float precision and widens again: 0.1 comes back as about 0.100000001. The
  // parameters are still evaluated at the unrounded frame.
  auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  const double f = single(frame);
  if (target_ && light_->Target().IsValid()) target_->SampleNodeTranslation(frameIndex, frame);
  if (colour_) colour_->SampleParameters(frameIndex, frame);
  if (light_->Attenuation()) {
    if (start_) start_->SampleValue(frameIndex, frame, static_cast<double>(shaderParameters_.GetValue(L"start", frame)));
    if (stop_) stop_->SampleValue(frameIndex, f, single(static_cast<double>(shaderParameters_.GetValue(L"stop", frame))));
  }
  // Both angles depend on the cone, so they are worked out together as in the XELight constructor.
  // A cone of 40 with a spread of 25 gives 20 and -5, stored as 20 and 0.
  if (inner_ || outer_) {
    double half = static_cast<double>(primitiveParameters_.GetValue(L"LightCone", frame)) * 0.5;
    double inner = half - static_cast<double>(shaderParameters_.GetValue(L"spread", frame));
    if (inner < 0.0) inner = 0.0;
    if (outer_) outer_->SampleValue(frameIndex, f, single(half));
    if (inner_) inner_->SampleValue(frameIndex, f, single(inner));
  }
  if (intensity_)
    intensity_->SampleValue(frameIndex, f, single(static_cast<double>(shaderParameters_.GetValue(L"intensity", frame))));
}

void XELightMotion::Output() {
  if (target_) target_->OutputKeys(false);
  if (colour_) colour_->OutputKeys(false);
  // The list order is the output order, with the outer angle before the inner one.
  for (XEMotion* m : {start_, stop_, outer_, inner_, intensity_})
    if (m) m->OutputKeys(false);
}

}  // namespace xsiexp
