// Reading, sampling, converting and thinning the keys of one channel.
#include "xe/motion.h"

#include <cmath>

#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

namespace {

// Tolerance of key thinning: single precision's 1e-6.
constexpr double kReduceTolerance = 9.999999974752427e-07;

}  // namespace

XEMotion::~XEMotion() = default;

int XEMotion::Visited() const {
  int n = GetCount();
  if (n < 0) return 0;
  return n < static_cast<int>(keys_.size()) ? n : static_cast<int>(keys_.size());
}

double XEMotion::Convert(double value) const {
  if (convertDegrees_) value *= kDegreesToRadians;
  if (negate_) value *= -1.0;
  return value;
}

void XEMotion::CreateChildren() {
  int n = GetCount();
  keys_.assign(n > 0 ? n : 0, MotionKey{});
  SetAnimated(n != 0);
}

bool XEMotion::ReadNodeParameter(const X3DObject& object, const CString& scriptName) {
  if (!object.IsNodeAnimated(siFCurveSource, false)) return false;
  return ReadFromParameterList(object.GetNodeAnimatedParameters(siFCurveSource, false), scriptName);
}

bool XEMotion::ReadItemParameter(const ProjectItem& item, const CString& scriptName) {
  if (!item.IsAnimated(siFCurveSource, false)) return false;
  return ReadFromParameterList(item.GetAnimatedParameters(siFCurveSource, false), scriptName);
}

bool XEMotion::ReadFromParameterList(const CRefArray& parameters, const CString& scriptName) {
  for (long i = 0; i < parameters.GetCount(); ++i) {
    Parameter parameter(parameters[i]);
    if (parameter.GetScriptName() == scriptName) return ReadParameter(parameter);
  }
  return false;
}

bool XEMotion::ReadSubParameter(const Parameter& parent, const CString& scriptName) {
  return ReadFromParameterList(parent.GetParameters(), scriptName);
}

bool XEMotion::ReadParameter(const Parameter& parameter) {
  if (!parameter.IsAnimated(siFCurveSource)) return false;
  ReadFCurve(FCurve(parameter.GetSource()));
  if (GetCount() <= 0) {
    SetSampledFrom(nullptr);
    SetKeyCount(playControl_.frameCount);
  }
  return true;
}

void XEMotion::ReadFCurve(const FCurve& curve) {
  if (!si3dStyle_) si3dStyle_ = curve.GetSI3DStyle();
  CRefArray keys = curve.GetKeys();
  const int n = static_cast<int>(keys.GetCount());
  SetCount(n);
  if (n == 0) return;
  hasCurveKeys_ = true;
  switch (curve.GetExtrapolation()) {
    case 2: extrapolation_ = 1; break;
    case 3: extrapolation_ = 2; break;
    case 4: extrapolation_ = 3; break;
    default: extrapolation_ = 0; break;
  }
  curveStart_ = FCurveKey(keys[0]).GetTime().GetTime(0);
  curveEnd_ = FCurveKey(keys[n - 1]).GetTime().GetTime(0);
  if (IsSampled()) {
    SetKeyCount(playControl_.frameCount);
    return;
  }
  CreateChildren();
  for (int i = 0; i < n; ++i) {
    FCurveKey key(keys[i]);
    MotionKey& k = keys_[i];
    k.frame = key.GetTime().GetTime(0);
    k.value = static_cast<double>(key.GetValue());
    if (negate_) k.value *= -1.0;
    if (convertDegrees_) k.value *= kDegreesToRadians;
    k.interpolation = key.GetInterpolation();
    if (i + 1 >= n) continue;  // the last key keeps zero tangents
    FCurveKey next(keys[i + 1]);
    if (si3dStyle_) {
      // Slopes: the tangent's rise over its run.
      k.outX = (1.0 / key.GetRightTanX().GetTime(0)) * static_cast<double>(key.GetRightTanY());
      k.inX = (1.0 / next.GetLeftTanX().GetTime(0)) * static_cast<double>(next.GetLeftTanY());
      if (convertDegrees_) {
        k.outX *= kDegreesToRadians;
        k.inX *= kDegreesToRadians;
      }
    } else {
      k.outX = key.GetRightTanX().GetTime(0);
      k.outY = static_cast<double>(key.GetRightTanY());
      k.inX = next.GetLeftTanX().GetTime(0);
      k.inY = static_cast<double>(next.GetLeftTanY());
      if (convertDegrees_) {
        k.outY *= kDegreesToRadians;
        k.inY *= kDegreesToRadians;
      }
    }
  }
}

void XEMotion::SetKeyValue(int index, double value) {
  if (index < 0 || index >= Visited()) return;
  keys_[index].value = Convert(value);
}

void XEMotion::SampleValue(int frameIndex, double frame, double value) {
  if (GetCount() <= 0 || frameIndex < 0) return;
  value = Convert(value);
  if (IsSampled()) {
    if (frameIndex < Visited()) {
      keys_[frameIndex].frame = frame;
      keys_[frameIndex].value = value;
    }
    return;
  }
  if (!overwriteAtKeys_) return;
  // The cursor moves only on an exact match: a key whose frame is never
  // sampled keeps its value and holds back the keys after it.
  if (sampleCursor_ < Visited() && frame == keys_[sampleCursor_].frame) {
    keys_[sampleCursor_].value = value;
    ++sampleCursor_;
  }
}

void XEMotion::SetKey(int index, double frame, double value, double outX, double outY, double inX, double inY) {
  if (index < 0 || index >= Visited()) return;
  MotionKey& k = keys_[index];
  k.frame = frame;
  k.value = value;
  k.outX = outX;
  k.outY = outY;
  k.inX = inX;
  k.inY = inY;
}

void XEMotion::OutputKeys(bool reduce) {
  if (reduce) ReduceKeys();
}

void XEMotion::SetSampledFrom(const bool* flag) {
  SetSampled(true);
  if (flag) {
    SetSampled(*flag);
    sampledSource_ = flag;
  }
}

void XEMotion::ReduceKeys() {
  if (!IsSampled()) return;
  const int stored = Visited();
  int n = stored;
  for (int i = 0; i + 1 < stored - 1; ++i) {
    const MotionKey& a = keys_[i];
    MotionKey& b = keys_[i + 1];
    const MotionKey& c = keys_[i + 2];
    double p = (b.frame - a.frame) * (c.value - a.value) / (c.frame - a.frame) + a.value;
    if (std::fabs(p - b.value) <= kReduceTolerance) {
      b.dropped = true;
      --n;
    }
  }
  if (!hasCurveKeys_ && (n == 1 || n == 2) &&
      std::fabs(keys_[0].value - defaultValue_) <= kReduceTolerance &&
      std::fabs(keys_[0].value - keys_[stored - 1].value) <= kReduceTolerance)
    n = 0;
  SetCount(n);
  SetAnimated(n != 0);
}

void XEMotion::SetAllValues(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].value = x;
}

void XEMotion::SubtractFromValues(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].value -= x;
}

void XEMotion::SubtractValuesFrom(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].value = x - keys_[i].value;
}

void XEMotion::MultiplyValues(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].value *= x;
}

void XEMotion::DivideValues(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].value /= x;
}

void XEMotion::ComplementValues() {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].value = 1.0 - keys_[i].value;
}

void XEMotion::AddToFrames(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].frame += x;
}

void XEMotion::SubtractFromFrames(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].frame -= x;
}

void XEMotion::MultiplyFrames(double x) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].frame *= x;
}

void XEMotion::DivideFrames(double x) {
  if (x == 0.0) return;
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].frame /= x;
}

void XEMotion::RemapFrames(double base, double origin, double divisor) {
  for (int i = 0, n = Visited(); i < n; ++i) keys_[i].frame = base + (keys_[i].frame - origin) / divisor;
}

void XEMotion::Clear() {
  Reset(0);
  keys_.clear();
  defaultValue_ = 0.0;
  hasCurveKeys_ = false;
  curveStart_ = curveEnd_ = 0.0;
  si3dStyle_ = false;
  extrapolation_ = 0;
}

void XEMotion::SetKeyCount(int n) {
  if (n < 0) return;
  SetCount(n);
  CreateChildren();
}

int XEMotion::FindKey(double frame) const {
  constexpr double kNear = 0.009999999776482582;
  for (int i = 0, n = Visited(); i < n; ++i)
    if (keys_[i].frame - kNear <= frame && frame <= keys_[i].frame + kNear) return i;
  return -1;
}

double XEMotion::GetKeyFrame(int index) const {
  return index < 0 || index >= Visited() ? 0.0 : keys_[index].frame;
}

double XEMotion::GetFirstKeyFrame() const { return keys_.empty() ? 0.0 : keys_.front().frame; }

double XEMotion::GetLastKeyFrame() const {
  int n = Visited();
  return n > 0 ? keys_[n - 1].frame : 0.0;
}

// ---- three and four channels

XEVector3Anim::XEVector3Anim() { SetChannelNames(L"posx", L"posy", L"posz"); }

XEVector3Anim::XEVector3Anim(const XEVector3Anim& other)
    : object_(other.object_), anyAnimated_(other.anyAnimated_), anySampled_(other.anySampled_), count_(other.count_) {
  for (int i = 0; i < 4; ++i) {
    names_[i] = other.names_[i];
    parameters_[i] = other.parameters_[i];
    channels_[i] = other.channels_[i] ? static_cast<XEMotion*>(other.channels_[i]->Clone()) : nullptr;
  }
}

XEVector3Anim::~XEVector3Anim() {
  for (XEMotion* c : channels_) delete c;
}

void XEVector3Anim::Adopt(XEMotion* x, XEMotion* y, XEMotion* z, XEMotion* w) {
  channels_[0] = x;
  channels_[1] = y;
  channels_[2] = z;
  channels_[3] = w;
}

void XEVector3Anim::UpdateFlags() {
  anyAnimated_ = anySampled_ = false;
  for (int i = 0; i < count_; ++i)
    if (XEMotion* c = channels_[i]) {
      if (c->IsAnimated()) anyAnimated_ = true;
      if (c->IsSampled()) anySampled_ = true;
    }
}

void XEVector3Anim::SetDefaultValues(double x, double y, double z) {
  const double v[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    if (channels_[i]) channels_[i]->SetDefaultValue(v[i]);
}

void XEVector3Anim::SetDefaultValuesFrom(const double* v) {
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->SetDefaultValue(v[i]);
}

void XEVector3Anim::SetChannelNames(const CString& x, const CString& y, const CString& z) {
  names_[0] = x;
  names_[1] = y;
  names_[2] = z;
}

void XEVector3Anim::ReadSubParameters(const Parameter& parent) {
  for (int i = 0; i < count_; ++i) {
    parameters_[i] = parent.GetParameter(names_[i]);
    if (channels_[i]) channels_[i]->ReadParameter(parameters_[i]);
  }
  UpdateFlags();
}

void XEVector3Anim::ReadNodeParameters(const X3DObject& object) {
  CRefArray animated = object.GetNodeAnimatedParameters(siFCurveSource, false);
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->ReadFromParameterList(animated, names_[i]);
  UpdateFlags();
}

void XEVector3Anim::ReadNodeTranslation(const X3DObject& object) {
  object_ = object;
  ReadNodeParameters(object);
  for (int i = 0; i < 3; ++i) {
    XEMotion* c = channels_[i];
    if (!c || !c->IsAnimated()) continue;
    for (int k = 0; k < c->GetCount(); ++k) {
      double p[3];
      GetGlobalTranslationOf(object, p[0], p[1], p[2], c->GetKeyFrame(k));
      c->SetKeyValue(k, p[i]);
    }
  }
}

void XEVector3Anim::SampleParameters(int frameIndex, double frame) {
  for (int i = 0; i < count_; ++i) {
    XEMotion* c = channels_[i];
    if (c && c->IsSampled() && c->GetCount() > 0)
      c->SampleValue(frameIndex, frame, static_cast<double>(parameters_[i].GetValue(frame)));
  }
}

void XEVector3Anim::SampleNodeTranslation(int frameIndex, double frame) {
  double p[3];
  object_.GetKinematics().GetGlobal().GetTransform(frame).GetTranslationValues(p[0], p[1], p[2]);
  for (int i = 0; i < 3; ++i) {
    XEMotion* c = channels_[i];
    if (c && c->IsSampled() && c->GetCount() > 0) c->SampleValue(frameIndex, frame, p[i]);
  }
}

void XEVector3Anim::OutputKeys(bool reduce) {
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->OutputKeys(reduce);
}

void XEVector3Anim::SampleValues(int frameIndex, double frame, double x, double y, double z) {
  const double v[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    if (channels_[i]) channels_[i]->SampleValue(frameIndex, frame, v[i]);
}

int XEVector3Anim::GetTotalKeyCount() const {
  int total = 0;
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) total += channels_[i]->GetCount();
  return total;
}

void XEVector3Anim::Clear() {
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->Clear();
}

void XEVector3Anim::SetKeyCount(int n) {
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->SetKeyCount(n);
}

void XEVector3Anim::SetSampledFrom(const bool* flag) {
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->SetSampledFrom(flag);
}

bool XEVector3Anim::IsConvertDegrees() const { return channels_[0] && channels_[0]->IsConvertDegrees(); }

void XEVector3Anim::SetConvertDegrees(bool on) {
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->SetConvertDegrees(on);
}

void XEVector3Anim::SetOverwriteAtKeys(bool on) {
  for (int i = 0; i < count_; ++i)
    if (channels_[i]) channels_[i]->SetOverwriteAtKeys(on);
}

DefaultVector3Anim::DefaultVector3Anim(const CString& x, const CString& y, const CString& z) {
  SetChannelNames(x, y, z);
  Adopt(new DefaultMotion, new DefaultMotion, new DefaultMotion);
}

bool XEVector4Anim::IsAnySampled() const { return anySampled_ || (channels_[3] && channels_[3]->IsSampled()); }

bool XEVector4Anim::IsAnyAnimated() const { return anyAnimated_ || (channels_[3] && channels_[3]->IsAnimated()); }

void XEVector4Anim::SetDefaultValues4(double x, double y, double z, double w) {
  SetDefaultValues(x, y, z);
  if (channels_[3]) channels_[3]->SetDefaultValue(w);
}

void XEVector4Anim::SetChannelNames4(const CString& x, const CString& y, const CString& z, const CString& w) {
  SetChannelNames(x, y, z);
  names_[3] = w;
}

void XEVector4Anim::SampleValues4(int frameIndex, double frame, double x, double y, double z, double w) {
  SampleValues(frameIndex, frame, x, y, z);
  if (channels_[3]) channels_[3]->SampleValue(frameIndex, frame, w);
}

}  // namespace xsiexp
