// XEMotion: one animated scalar of the host scene as a list of keys, read
// from an FCurve or sampled at every frame of the export range, with unit
// conversion, negation and the thinning of sampled keys. XEVector3Anim and
// XEVector4Anim bundle three or four of them (positions, colours).
#pragma once

#include <cstdint>
#include <vector>

#include "xe/play_control.h"
#include "xe/xe_base.h"

namespace xsiexp {

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;

struct MotionKey {
  double frame = 0.0;
  double value = 0.0;
  int32_t interpolation = 0;  // as the host's key answers it: 0, 3 cubic, 1 constant, 2 linear
  double outX = 0.0, outY = 0.0;  // leaving this key
  double inX = 0.0, inY = 0.0;    // arriving at the next key
  bool dropped = false;
};

class XEMotion : public XEBase {
 public:
  XEMotion() = default;
  XEMotion(const XEMotion& other) = default;
  ~XEMotion() override;

  XEBase* Clone() const override = 0;
  // Count zeroed keys in place of the old ones.
  void CreateChildren() override;
  // Thins a sampled channel: keys on a straight line between their
  // neighbours go, and a channel that never leaves its rest value goes
  // altogether.
  void ReduceKeys() override;

  virtual bool ReadNodeParameter(const XSI::X3DObject& object, const XSI::CString& scriptName);
  virtual bool ReadItemParameter(const XSI::ProjectItem& item, const XSI::CString& scriptName);
  virtual bool ReadFromParameterList(const XSI::CRefArray& parameters, const XSI::CString& scriptName);
  virtual bool ReadSubParameter(const XSI::Parameter& parent, const XSI::CString& scriptName);
  // False when the parameter has no FCurve; an FCurve without keys makes the
  // channel sampled.
  virtual bool ReadParameter(const XSI::Parameter& parameter);
  virtual void ReadFCurve(const XSI::FCurve& curve);
  virtual void SetKeyValue(int index, double value);
  virtual void SampleValue(int frameIndex, double frame, double value);
  // Stores the numbers as given: no conversion, interpolation untouched.
  virtual void SetKey(int index, double frame, double value, double outX, double outY, double inX, double inY);
  virtual void OutputKeys(bool reduce);
  virtual void SetOverwriteAtKeys(bool on) { overwriteAtKeys_ = on; }
  virtual void SetDefaultValue(double value) { defaultValue_ = value; }
  virtual void SetConvertDegrees(bool on) { convertDegrees_ = on; }
  virtual void SetNegate() { negate_ = true; }
  virtual void SetSampledFrom(const bool* flag);
  virtual void SetAllValues(double x);
  virtual void SubtractFromValues(double x);
  virtual void SubtractValuesFrom(double x);
  virtual void MultiplyValues(double x);
  virtual void DivideValues(double x);
  virtual void ComplementValues();
  virtual void AddToFrames(double x);
  virtual void SubtractFromFrames(double x);
  virtual void MultiplyFrames(double x);
  virtual void DivideFrames(double x);
  virtual void RemapFrames(double base, double origin, double divisor);
  virtual void Clear();
  virtual void SetKeyCount(int n);
  virtual int FindKey(double frame) const;
  virtual double GetKeyFrame(int index) const;
  virtual double GetFirstKeyFrame() const;
  virtual double GetLastKeyFrame() const;
  virtual double GetCurveStart() const { return curveStart_; }
  virtual double GetCurveEnd() const { return curveEnd_; }
  virtual int GetExtrapolation() const { return extrapolation_; }

  bool IsConvertDegrees() const { return convertDegrees_; }
  bool IsNegate() const { return negate_; }
  bool IsSI3DStyle() const { return si3dStyle_; }
  double DefaultValue() const { return defaultValue_; }
  const std::vector<MotionKey>& Keys() const { return keys_; }
  const XEPlayControl& PlayControl() const { return playControl_; }

 protected:
  // The first Count keys, as far as they are stored.
  int Visited() const;
  double Convert(double value) const;

  std::vector<MotionKey> keys_;
  double defaultValue_ = 0.0;
  bool convertDegrees_ = false;
  bool negate_ = false;
  bool si3dStyle_ = false;
  bool overwriteAtKeys_ = true;
  const bool* sampledSource_ = nullptr;
  int32_t extrapolation_ = 0;
  // Each channel keeps its own reading of the range, so a clone and its
  // source are deleted independently.
  XEPlayControl playControl_;
  bool hasCurveKeys_ = false;
  int32_t sampleCursor_ = 0;
  double curveStart_ = 0.0;
  double curveEnd_ = 0.0;
};

// A channel that is read and sampled but never written.
class DefaultMotion : public XEMotion {
 public:
  DefaultMotion() = default;
  DefaultMotion(const DefaultMotion&) = default;
  XEBase* Clone() const override { return new DefaultMotion(*this); }
};

// Three channels X, Y, Z (four with W in XEVector4Anim), named after the
// parameters they read.
class XEVector3Anim {
 public:
  XEVector3Anim();
  XEVector3Anim(const XEVector3Anim& other);
  XEVector3Anim& operator=(const XEVector3Anim&) = delete;
  virtual ~XEVector3Anim();

  virtual XEVector3Anim* Clone() const = 0;
  virtual void SetDefaultValues(double x, double y, double z);
  virtual void SetDefaultValuesFrom(const double* v);
  virtual void SetChannelNames(const XSI::CString& x, const XSI::CString& y, const XSI::CString& z);
  virtual void ReadSubParameters(const XSI::Parameter& parent);
  virtual void ReadNodeParameters(const XSI::X3DObject& object);
  // As ReadNodeParameters, with the keys' values replaced by the object's
  // global position at their frames.
  virtual void ReadNodeTranslation(const XSI::X3DObject& object);
  virtual void SampleParameters(int frameIndex, double frame);
  virtual void SampleNodeTranslation(int frameIndex, double frame);
  virtual void OutputKeys(bool reduce);
  virtual void SampleValues(int frameIndex, double frame, double x, double y, double z);
  virtual bool IsAnySampled() const { return anySampled_; }
  virtual bool IsAnyAnimated() const { return anyAnimated_; }
  virtual void SetAnyAnimated(bool on) { anyAnimated_ = on; }
  virtual int GetTotalKeyCount() const;
  virtual void Clear();
  virtual void SetKeyCount(int n);
  virtual void SetAnySampled(bool on) { anySampled_ = on; }
  virtual void SetSampledFrom(const bool* flag);
  virtual bool IsConvertDegrees() const;
  virtual void SetConvertDegrees(bool on);
  virtual void SetOverwriteAtKeys(bool on);

  // Channel i (0 X, 1 Y, 2 Z, 3 W); null when absent.
  XEMotion* Channel(int i) const { return i >= 0 && i < count_ ? channels_[i] : nullptr; }
  const XSI::CString& Name(int i) const { return names_[i]; }
  void SetName(int i, const XSI::CString& name) { names_[i] = name; }
  int ChannelCount() const { return count_; }

 protected:
  // Takes ownership of the channels; the fourth only for four-channel forms.
  void Adopt(XEMotion* x, XEMotion* y, XEMotion* z, XEMotion* w = nullptr);
  void UpdateFlags();

  XEMotion* channels_[4] = {};
  XSI::CString names_[4];
  XSI::Parameter parameters_[4];
  XSI::X3DObject object_;
  bool anyAnimated_ = false;
  bool anySampled_ = false;
  int count_ = 3;
};

class DefaultVector3Anim : public XEVector3Anim {
 public:
  DefaultVector3Anim(const XSI::CString& x, const XSI::CString& y, const XSI::CString& z);
  DefaultVector3Anim(const DefaultVector3Anim& other) = default;
  XEVector3Anim* Clone() const override { return new DefaultVector3Anim(*this); }
};

class XERGBAnim : public XEVector3Anim {
 public:
  XERGBAnim() { SetChannelNames(L"red", L"green", L"blue"); }
  XERGBAnim(const XERGBAnim& other) = default;
};

class XEVector4Anim : public XEVector3Anim {
 public:
  XEVector4Anim() { count_ = 4; }
  XEVector4Anim(const XEVector4Anim& other) = default;
  bool IsAnySampled() const override;
  bool IsAnyAnimated() const override;
  virtual void SetDefaultValues4(double x, double y, double z, double w);
  virtual void SetChannelNames4(const XSI::CString& x, const XSI::CString& y, const XSI::CString& z,
                                const XSI::CString& w);
  virtual void SampleValues4(int frameIndex, double frame, double x, double y, double z, double w);
};

class XERGBAAnim : public XEVector4Anim {
 public:
  XERGBAAnim() { SetChannelNames4(L"red", L"green", L"blue", L"alpha"); }
  XERGBAAnim(const XERGBAAnim& other) = default;
};

}  // namespace xsiexp
