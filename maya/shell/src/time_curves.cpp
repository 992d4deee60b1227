// Time, keys and animation curves: the current time and playback range,
// key kinds and interpolation types, key ranges, the nodes that drive an
// attribute, and the sorted and distinct lists the sampling keeps.
#include <mdt.h>
#include <mth_shell.h>

#include "network.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Any kind of animation curve counts, tested by function set, while constraints are matched by
// their exact type.
bool IsDriver(const MObject& node) {
  static const MFn::Type kConstraints[] = {
      MFn::kAimConstraint,   MFn::kGeometryConstraint,   MFn::kNormalConstraint,
      MFn::kOrientConstraint, MFn::kParentConstraint,    MFn::kPointConstraint,
      MFn::kPoleVectorConstraint, MFn::kScaleConstraint, MFn::kTangentConstraint,
  };
  if (node.hasFn(MFn::kAnimCurve)) return true;
  for (MFn::Type type : kConstraints)
    if (node.apiType() == type) return true;
  return false;
}

// A null node or name gives a null plug, so mthGetAttrDriver can pass its arguments on unchecked.
MPlug AttributePlug(const MObject& node, const char* attribute) {
  if (node.isNull() || !attribute) return MPlug();
  return MFnDependencyNode(node).findPlug(attribute);
}

// The list must already be in ascending order. Inserting 4 into {1, 3, 5} stops at 5 and inserts
// at index 2, whereas inserting 3 finds its equal and returns 0. Equality is exact, so values that
// differ by a rounding error are both kept.
template <typename T, typename List>
int InsertSorted(T value, List& list) {
  for (unsigned i = 0; i < list.length(); ++i) {
    if (list[i] == value) return 0;
    if (list[i] > value) {
      list.insert(value, i);
      return 1;
    }
  }
  list.append(value);
  return 1;
}

}  // namespace

// Remembers the current time on construction and the destructor puts it back, so a scope that
// moves the time leaves it as found on every way out.
MFrameUtil::MFrameUtil() : saved_(MAnimControl::currentTime()) {}

MFrameUtil::~MFrameUtil() { MAnimControl::setCurrentTime(saved_); }

void mthSetCurrentTime(const MTime& time) { MAnimControl::setCurrentTime(time); }

// Any of the three outputs may be null.
void mthGetAnimRange(float* start, float* end, float* fps) {
  MTime first = MAnimControl::minTime();
  MTime last = MAnimControl::maxTime();
  if (start) *start = static_cast<float>(first.value());
  if (end) *end = static_cast<float>(last.value());
  if (!fps) return;
  // The rate follows the unit of the end time and is given in units per second, which is why hours
  // give 1/3600. Units not listed get 30.
  switch (last.unit()) {
    case MTime::kHours: *fps = 1.0f / 3600.0f; break;
    case MTime::kMinutes: *fps = 1.0f / 60.0f; break;
    case MTime::kSeconds: *fps = 1.0f; break;
    case MTime::kMilliseconds: *fps = 1000.0f; break;
    case MTime::kGames: *fps = 15.0f; break;
    case MTime::kFilm: *fps = 24.0f; break;
    case MTime::kPALFrame: *fps = 25.0f; break;
    case MTime::kShowScan: *fps = 48.0f; break;
    case MTime::kPALField: *fps = 50.0f; break;
    case MTime::kNTSCField: *fps = 60.0f; break;
    default: *fps = 30.0f; break;
  }
}

// One key with a non-linear tangent on either side is enough for the general key list. A curve
// without keys passes the loop and counts as linear.
int mthGetCurveKeyType(const MFnAnimCurve& curve) {
  unsigned keys = curve.numKeys();
  for (unsigned i = 0; i < keys; ++i)
    if (curve.inTangentType(i) != MFnAnimCurve::kTangentLinear ||
        curve.outTangentType(i) != MFnAnimCurve::kTangentLinear)
      return kMthTypicalFloatKeyList;
  return kMthFloatKeyList;
}

int mthGetKeyInterpolation(const MFnAnimCurve& curve, unsigned key, bool inSide) {
  switch (inSide ? curve.inTangentType(key) : curve.outTangentType(key)) {
    case MFnAnimCurve::kTangentLinear: return kMthMayaLinear;
    case MFnAnimCurve::kTangentStep: return kMthMayaConstant;
    case MFnAnimCurve::kTangentFixed:
    case MFnAnimCurve::kTangentFlat:
    case MFnAnimCurve::kTangentSmooth:
    case MFnAnimCurve::kTangentSlow:
    case MFnAnimCurve::kTangentFast:
    // For these tangents the curve's weighting decides: weighted curves need Bezier handles,
    // others are given as splines.
    case MFnAnimCurve::kTangentClamped: return curve.isWeighted() ? kMthMayaBezier : kMthSiSpline;
    default: return kMthMayaBezier;
  }
}

double mthGetKeyValue(unsigned key, const MFnAnimCurve& curve) {
  MFnAnimCurve::AnimCurveType type = curve.animCurveType();
  // The range tests rely on the order of the host's enum. Curves over time give the key's value,
  // while curves driven by another attribute give the key's input.
  if (type >= MFnAnimCurve::kAnimCurveTA && type <= MFnAnimCurve::kAnimCurveTU) return curve.value(key);
  if (type >= MFnAnimCurve::kAnimCurveUA && type <= MFnAnimCurve::kAnimCurveUU) return curve.unitlessInput(key);
  return 0.0;
}

// Values are frame numbers and keep their sign; a curve without keys
// covers nothing.
unsigned mthGetCurveValueRange(const MObject& curve, int32_t* minimum, int32_t* maximum) {
  int32_t low = 0, high = 0;
  unsigned count = 0;
  if (!curve.isNull()) {
    MFnAnimCurve fn(curve);
    unsigned keys = fn.numKeys();
    for (unsigned i = 0; i < keys; ++i) {
      // Fractions are cut towards zero, so 2.7 becomes 2 and -2.7 becomes -2.
      double value = std::trunc(fn.value(i));
      // Clamped before the cast, because converting a double outside the int32_t range is
      // undefined.
      int32_t v = value >= INT32_MAX ? INT32_MAX : value <= INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
      if (i == 0 || v < low) low = v;
      if (i == 0 || v >= high) high = v;
    }
    if (keys > 0) {
      // Both ends count, so -2 to 5 covers 8 frames. The sum is done in 64 bits because the full
      // int32_t range spans one more than UINT32_MAX, and it is then clamped.
      int64_t span = static_cast<int64_t>(high) - low + 1;
      count = span > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(span);
    }
  }
  if (minimum) *minimum = low;
  if (maximum) *maximum = high;
  return count;
}

// Finds the first keys at or after start and end, then moves outwards by the margins. With keys at
// 0, 10, 20 and 30, start 10, end 20 and both margins 1, s is 1 and e is 2, so the range is keys 0
// to 2. With margin1 at 0 it ends at key 1, the last before end.
void mthGetCurveKeyRange(const MFnAnimCurve& curve, float start, float end, int margin0, int margin1, int* first,
                         int* last) {
  unsigned keys = curve.numKeys();
  std::vector<float> times;
  times.reserve(keys);
  for (unsigned i = 0; i < keys; ++i) times.push_back(static_cast<float>(curve.time(i).value()));
  int s = -1, e = -1;
  for (unsigned i = 0; i < keys; ++i) {
    if (s < 0 && times[i] >= start) s = static_cast<int>(i);
    if (e < 0 && times[i] >= end) e = static_cast<int>(i);
  }
  int count = static_cast<int>(keys);
  int from = s - margin0;
  if (from < 0 || s == -1 || count == 0) from = 0;
  // Widened to 64 bits so that a very large margin1 cannot overflow before it is held to the last
  // key.
  int64_t to = static_cast<int64_t>(margin1) + e - 1;
  // If no key reaches end, the range runs to the last key. A curve without keys gives first 0 and
  // last -1, an empty range for a loop that includes its last index.
  if (e == -1 || to >= count) to = count - 1;
  if (first) *first = from;
  if (last) *last = static_cast<int>(to);
}

int mthGetRotationInterpolation(int shapeID) {
  // Made once: asked of every node.
  static const MString kRotate[3] = {"rotateX", "rotateY", "rotateZ"};
  static const MString kRotationInterpolation("rotationInterpolation");
  MObject transform;
  // An unknown shape gives the same 1 as a transform without rotation curves.
  if (!DtShapeGetTransform(shapeID, transform)) return 1;
  int result = 1;
  if (transform.isNull()) return result;
  MFnDependencyNode fn(transform);
  // A node without connections has no curve on any channel.
  MPlugArray connected;
  // Spares the three plug lookups for unconnected nodes. If the query itself fails, the channels
  // are still examined.
  if (fn.getConnections(connected) && connected.length() == 0) return result;
  for (const MString& attribute : kRotate) {
    MObject curve;
    if (!mthGetPlugAnimCurve(fn.findPlug(attribute), curve)) continue;
    MPlug plug = MFnDependencyNode(curve).findPlug(kRotationInterpolation);
    int value = 0;
    // A curve without a readable rotationInterpolation gives 0, which differs from the 1 for
    // having no curve.
    if (plug.isNull() || !plug.getValue(value)) value = 0;
    // The loop does not stop at the first curve, so with several animated channels the last one in
    // X, Y, Z order decides.
    result = value;
  }
  return result;
}

int mthMapInfinityType(MFnAnimCurve::InfinityType type) {
  switch (type) {
    case MFnAnimCurve::kLinear: return 5;
    case MFnAnimCurve::kCycle: return 1;
    case MFnAnimCurve::kCycleRelative: return 2;
    case MFnAnimCurve::kOscillate: return 4;
    // Constant and any other type not listed map to 0.
    default: return 0;
  }
}

bool mthIsAttrDriven(const MObject& node, const char* attribute) {
  MObject driver;
  return mthGetAttrDriver(node, attribute, driver);
}

// Returns the first source that is a curve or constraint. On a miss the output is cleared, so no
// earlier driver is left in it.
bool mthGetAttrDriver(const MObject& node, const char* attribute, MObject& driver) {
  for (const MObject& source : mdt::Sources(AttributePlug(node, attribute)))
    if (IsDriver(source)) {
      driver = source;
      return true;
    }
  driver = MObject::kNullObj;
  return false;
}

bool mthIsPlugAnimated(const MPlug& plug) {
  MObject curve;
  return mthGetPlugAnimCurve(plug, curve);
}

bool mthGetPlugAnimCurve(const MPlug& plug, MObject& curve) {
  // The sources looked at in place: asked of every rotate channel of every
  // node, most of them fed by nothing.
  MPlugArray sources;
  // The flags ask for the plugs that feed this one and leave out those it feeds, so a curve
  // further downstream is not mistaken for its source.
  if (!plug.isNull() && plug.connectedTo(sources, true, false))
    for (unsigned i = 0; i < sources.length(); ++i) {
      MObject source = sources[i].node();
      if (source.hasFn(MFn::kAnimCurve)) {
        curve = source;
        return true;
      }
    }
  // Clears the output on a miss, for a null plug as well, so callers may test either the result or
  // the object.
  curve = MObject::kNullObj;
  return false;
}

// Both wrappers return 1 when the value was added and 0 when it was already there. The list has to
// be sorted on entry and stays sorted.
int mthInsertSortedFloat(float value, MFloatArray& list) { return InsertSorted(value, list); }

int mthInsertSortedDouble(double value, MDoubleArray& list) { return InsertSorted(value, list); }

// Compares with each string in turn and appends only new ones, so the list keeps the order in
// which texts first arrived.
int mthAppendUniqueString(const MString& text, MStringArray& list) {
  for (unsigned i = 0; i < list.length(); ++i)
    if (list[i] == text) return 0;
  list.append(text);
  return 1;
}
