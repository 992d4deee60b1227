// Time and animation: time values in their units, the current time and
// playback range, and animation curves with their keys and evaluation.
#pragma once

#include <maya/graph.h>

class KXMAYA_API MTime {
 public:
  enum Unit {
    kInvalid = 0,
    kHours = 1,
    kMinutes = 2,
    kSeconds = 3,
    kMilliseconds = 4,
    kGames = 5,      // 15 a second
    kFilm = 6,       // 24
    kPALFrame = 7,   // 25
    kNTSCFrame = 8,  // 30
    kShowScan = 9,   // 48
    kPALField = 10,  // 50
    kNTSCField = 11, // 60
    kLast = 12,
  };

  MTime() = default;
  MTime(double value, Unit unit = uiUnit()) : value_(value), unit_(unit) {}

  double value() const { return value_; }
  Unit unit() const { return unit_; }
  double as(Unit unit) const;
  MStatus setValue(double value);
  MStatus setUnit(Unit unit);
  bool operator==(const MTime& other) const;
  bool operator<(const MTime& other) const;
  bool operator<=(const MTime& other) const { return !(other < *this); }

  // Units a second (kHours: 1/3600); 0 for kInvalid.
  static double unitsPerSecond(Unit unit);
  // The session's time unit ("film", "ntsc", ...).
  static Unit uiUnit();
  static MStatus setUIUnit(Unit unit);

 private:
  double value_ = 0;
  Unit unit_ = kFilm;
};

class MTimeArray : public kxmaya::ArrayOf<MTime> { using ArrayOf::ArrayOf; };

// The current time and the playback range, in the session's time unit.
class KXMAYA_API MAnimControl {
 public:
  static MTime currentTime();
  // Every plug driven by a curve answers for the new time.
  static MStatus setCurrentTime(const MTime& time);
  static MTime minTime();
  static MTime maxTime();
  static MStatus setMinTime(const MTime& time);
  static MStatus setMaxTime(const MTime& time);
  static MTime animationStartTime() { return minTime(); }
  static MTime animationEndTime() { return maxTime(); }
};

// An animation curve node. Time-input curves (types 0 to 3) read the
// current time; unitless-input curves (4 to 7, driven keys) read the plug
// connected into their "input".
class KXMAYA_API MFnAnimCurve : public MFnDependencyNode {
 public:
  enum AnimCurveType {
    kAnimCurveTA = 0, kAnimCurveTL = 1, kAnimCurveTT = 2, kAnimCurveTU = 3,
    kAnimCurveUA = 4, kAnimCurveUL = 5, kAnimCurveUT = 6, kAnimCurveUU = 7, kAnimCurveUnknown = 8,
  };
  enum TangentType {
    kTangentGlobal = 0, kTangentFixed = 1, kTangentLinear = 2, kTangentFlat = 3, kTangentSmooth = 4,
    kTangentStep = 5, kTangentSlow = 6, kTangentFast = 7, kTangentClamped = 8, kTangentPlateau = 9,
  };
  enum InfinityType { kConstant = 0, kLinear = 1, kCycle = 3, kCycleRelative = 4, kOscillate = 5 };

  MFnAnimCurve() = default;
  explicit MFnAnimCurve(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;

  AnimCurveType animCurveType(MStatus* status = nullptr) const;
  unsigned numKeys(MStatus* status = nullptr) const;
  unsigned numKeyframes(MStatus* status = nullptr) const { return numKeys(status); }
  // Key times are in the session's time unit.
  MTime time(unsigned index, MStatus* status = nullptr) const;
  double value(unsigned index, MStatus* status = nullptr) const;
  double unitlessInput(unsigned index, MStatus* status = nullptr) const;
  MStatus setValue(unsigned index, double value);
  TangentType inTangentType(unsigned index, MStatus* status = nullptr) const;
  TangentType outTangentType(unsigned index, MStatus* status = nullptr) const;
  MStatus setInTangentType(unsigned index, TangentType type);
  MStatus setOutTangentType(unsigned index, TangentType type);
  // The tangent's direction: x in seconds (input units for driven keys),
  // y in the curve's value unit.
  MStatus getTangent(unsigned index, float& x, float& y, bool inTangent) const;
  bool isWeighted(MStatus* status = nullptr) const;
  MStatus setIsWeighted(bool weighted);
  InfinityType preInfinityType(MStatus* status = nullptr) const;
  InfinityType postInfinityType(MStatus* status = nullptr) const;
  MStatus setPreInfinityType(InfinityType type);
  MStatus setPostInfinityType(InfinityType type);
  // A new key (kept in time order); its index.
  unsigned addKey(const MTime& time, double value, TangentType inType = kTangentGlobal,
                  TangentType outType = kTangentGlobal, MStatus* status = nullptr);
  MStatus remove(unsigned index);
  bool find(const MTime& time, unsigned& index, MStatus* status = nullptr) const;

  double evaluate(const MTime& time, MStatus* status = nullptr) const;
  MStatus evaluate(const MTime& time, double& value) const;
  MStatus evaluate(double unitlessInput, double& value) const;
};
