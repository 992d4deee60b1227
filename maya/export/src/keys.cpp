// Key lists from animation curves.
#include "keys.h"

#include <mth_shell.h>

#include <maya/geometry.h>
#include <maya/graph.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kQuarterTurn = 1.5707964f;

// A code not listed here is written by mthChannelOutputValue exactly as it was read.
bool IsDistance(int code) { return (code >= 0 && code <= 2) || code == 29 || code == 30; }

// The value of key i by the rules of the typical operations.
float CurveOrJointValue(const MthKeyReader& keys, const MthKeyChannel& channel, int i) {
  // An evaluated joint value returns at once, so the quarter turn below never touches it. Without
  // an evaluator a joint falls back to the curve's own key value.
  if (channel.joint && channel.evaluate) return channel.evaluate(keys.Time(i), 0);
  float value = keys.Value(i);
  // The turn is in radians: a key at 0 becomes -1.5707964.
  if (channel.code == 3 && channel.lightAim) value -= kQuarterTurn;
  return value;
}

// CreateFCurve and LinkKeyList must see the same value for one list; a change between the two
// calls would link the keys into an FCurve that was never created.
bool g_plainKeyLists = false;

// Makes the containers for one channel. With FCurves, *out is a single FCurve with its AnimControl
// and *list a separate key list; in plain mode *out stays empty until LinkKeyList. The caller
// fills the list between the two calls.
void CreateFCurve(ZQR_HANDLE* out, ZQR_HANDLE* list, int count, int listType, const MthKeyReader& keys,
                  float frameRate) {
  *out = ZQR_HANDLE{};
  *list = ZQR_HANDLE{};
  if (g_plainKeyLists) {
    zqCreateHandle(list, count, listType);
    return;
  }
  zqCreateHandle(out, 1, kMthFCurve);
  mthSetFCurveAnimControl(out, keys, frameRate);
  *list = ZQR_HANDLE{};
  zqCreateHandle(list, count, listType);
}

// Both triples go on the key that starts the segment: its own outgoing side and the incoming side
// of the key after it.
void WriteParams(ZQR_HANDLE* list, int index, const float out[3], const float in[3]) {
  zqSetFloatX(list, index, ZQM_OUTPARAM, out);
  zqSetFloatX(list, index, ZQM_INPARAM, in);
}

// Value change a frame of a tangent; a vertical tangent has none to give.
float Slope(float x, float y, float fps, float frame) {
  // fps turns the tangent's x into frames: at 30 fps a tangent of (0.5, 3) runs 15 frames and
  // gives a slope of 0.2.
  float run = x * fps;
  if (run == 0) {
    mthPrintf("Warning : a tangent without length at frame %g is written as a slope of 0.\n", frame);
    return 0;
  }
  float slope = y / run;
  // A tiny run can overflow the division; that result becomes 0 as well, without a warning.
  return std::isfinite(slope) ? slope : 0;
}

// The key list in its FCurve, or itself where the scene has no FCurves.
void LinkKeyList(ZQR_HANDLE* out, ZQR_HANDLE* list) {
  if (g_plainKeyLists)
    *out = *list;
  else
    zqSetHandle(out, 0, ZQM_KEY, list);
}

}  // namespace

void mthSetPlainKeyLists(bool plain) { g_plainKeyLists = plain; }

int MthCurveKeyReader::Count() const { return static_cast<int>(curve_.numKeys()); }
float MthCurveKeyReader::Time(int key) const { return static_cast<float>(curve_.time(key).value()); }
float MthCurveKeyReader::Value(int key) const { return static_cast<float>(mthGetKeyValue(key, curve_)); }
int MthCurveKeyReader::Interpolation(int key, bool inSide) const {
  return mthGetKeyInterpolation(curve_, key, inSide);
}
void MthCurveKeyReader::Tangent(int key, bool inSide, float* x, float* y) const {
  curve_.getTangent(key, *x, *y, inSide);
}
int MthCurveKeyReader::RepeatType(bool before) const {
  return mthMapInfinityType(before ? curve_.preInfinityType() : curve_.postInfinityType());
}
bool MthCurveKeyReader::Typical() const { return mthGetCurveKeyType(curve_) == kMthTypicalFloatKeyList; }

// One second expressed in the session's time unit, for example 24 for film and 25 for PAL.
float mthSessionFps() { return static_cast<float>(MTime(1.0, MTime::kSeconds).as(MTime::uiUnit())); }

// Keeps the keys that bracket the range, so the curve can still be interpolated at both limits.
// With keys at 0, 10, 20, 30 and the range 12 to 18, s and e are both 2, which gives keys 1 to 2.
// A key exactly on start still brings the one before it. With no keys the result is 0 and -1.
void mthSelectKeysWithMargin(const MthKeyReader& keys, float start, float end, int* first, int* last) {
  int count = keys.Count();
  int s = -1, e = -1;
  for (int i = 0; i < count && e < 0; ++i) {
    float t = keys.Time(i);
    if (s < 0 && t >= start) s = i;
    if (e < 0 && t >= end) e = i;
  }
  *first = s <= 0 ? 0 : s - 1;
  *last = e < 0 ? count - 1 : e;
}

// Takes only keys inside the range, both limits included. With keys at 0, 10, 20, 30, the range 10
// to 20 gives keys 1 to 2, while 12 to 18 gives first 2 and last 1, a count of 0. Keys must be in
// time order, since each scan stops at the first key that fails.
void mthSelectKeysStrict(const MthKeyReader& keys, float start, float end, int* first, int* last) {
  int count = keys.Count();
  *first = 0;
  while (*first < count && !(keys.Time(*first) >= start)) ++*first;
  *last = *first - 1;
  while (*last + 1 < count && keys.Time(*last + 1) <= end) ++*last;
}

float mthChannelOutputValue(int code, float value) {
  // internalToUI converts from Maya's internal centimetres, so 250 becomes 2.5 when the user works
  // in metres.
  return IsDistance(code) ? static_cast<float>(MDistance::internalToUI(value)) : value;
}

int mthMapRotationOrder(int mayaOrder) {
  static const int kTypes[6] = {0, 2, 4, 1, 3, 5};
  // Maya's orders start at 1, hence the shift by one: order 4 (XZY) reads kTypes[3] and gives 1.
  // Anything outside 1 to 6 becomes 0, the same as XYZ.
  return mayaOrder >= 1 && mayaOrder <= 6 ? kTypes[mayaOrder - 1] : 0;
}

// The FCurve must already exist. The frames written span the whole curve, even where only part of
// its keys is exported.
void mthSetFCurveAnimControl(ZQR_HANDLE* fcurve, const MthKeyReader& keys, float frameRate) {
  ZQR_HANDLE control{};
  zqCreateHandle(&control, 1, kMthAnimControl);
  int count = keys.Count();
  // A curve without keys takes the playback range instead, as there is no key 0 to ask.
  float start = count > 0 ? keys.Time(0) : static_cast<float>(MAnimControl::minTime().value());
  float end = count > 0 ? keys.Time(count - 1) : static_cast<float>(MAnimControl::maxTime().value());
  zqSetValueFloat(&control, 0, ZQM_STARTFRAME, start);
  zqSetValueFloat(&control, 0, ZQM_ENDFRAME, end);
  zqSetValueFloat(&control, 0, ZQM_FRAMERATE, frameRate);
  zqSetHandle(fcurve, 0, ZQM_ANIMCONTROL, &control);
  zqSetValueSint32(fcurve, 0, ZQM_PREREPEATTYPE, keys.RepeatType(true));
  zqSetValueSint32(fcurve, 0, ZQM_POSTREPEATTYPE, keys.RepeatType(false));
}

// A Bezier control point lies a third of the tangent away from its key. At 30 fps an outgoing (1,
// 3) becomes (10, 1). The incoming tangent is negated because its offset runs back from the next
// key, so (1, 3) there becomes (-10, -1).
void mthSetKeyBezierParams(ZQR_HANDLE* list, const MthKeyRecord* key, const MthKeyRecord* next, int index,
                           float fps) {
  float out[3] = {key->outTangent[0] * fps / 3, key->outTangent[1] / 3, 0};
  float in[3] = {-next->inTangent[0] * fps / 3, -next->inTangent[1] / 3, 0};
  WriteParams(list, index, out, in);
}

// Only the first component carries data here: the value change per frame leaving this key and the
// one arriving at the next.
void mthSetKeySlopeParams(ZQR_HANDLE* list, const MthKeyRecord* key, const MthKeyRecord* next, int index,
                          float fps) {
  float out[3] = {Slope(key->outTangent[0], key->outTangent[1], fps, key->frame), 0, 0};
  float in[3] = {Slope(next->inTangent[0], next->inTangent[1], fps, next->frame), 0, 0};
  WriteParams(list, index, out, in);
}

// The caller provides room for the whole selection, which can be as large as keys.Count(). Records
// are packed from 0, so records[0] is the first selected key and not key 0 of the curve.
int mthReadTypicalRecords(const MthKeyReader& keys, const MthKeyChannel& channel, const MthKeyRange& range,
                          MthKeyRecord* records) {
  int first = 0, last = -1;
  mthSelectKeysWithMargin(keys, range.start, range.end, &first, &last);
  int n = 0;
  for (int i = first; i <= last; ++i, ++n) {
    MthKeyRecord& r = records[n];
    // Tangent is handed only the first two components, so this reset is what keeps the third at 0
    // in a reused record.
    r = MthKeyRecord{};
    r.frame = keys.Time(i);
    r.value = CurveOrJointValue(keys, channel, i);
    r.inType = keys.Interpolation(i, true);
    r.outType = keys.Interpolation(i, false);
    keys.Tangent(i, true, &r.inTangent[0], &r.inTangent[1]);
    keys.Tangent(i, false, &r.outTangent[0], &r.outTangent[1]);
    // Opacity keys are written as transparency.
    if (channel.code == 13) {
      // An opacity of 0.25 is stored as 0.75. Flipping the value flips the direction of change, so
      // the tangents' y is negated while x, the time part, stays.
      r.value = 1 - r.value;
      r.inTangent[1] = -r.inTangent[1];
      r.outTangent[1] = -r.outTangent[1];
    }
  }
  return n;
}

void mthWriteTypicalKeys(ZQR_HANDLE* list, const MthKeyRecord* records, int count, int code, float fps) {
  for (int i = 0; i < count; ++i) {
    const MthKeyRecord& r = records[i];
    zqSetValueFloat(list, i, ZQM_FRAME, r.frame);
    zqSetValueFloat(list, i, ZQM_KEY, mthChannelOutputValue(code, r.value));
    // Each key describes the segment up to its successor. The last one written has none, so it
    // gets the end marker and no parameters, which also keeps records[i + 1] within the array
    // below.
    if (i == count - 1) {
      zqSetValueSint32(list, i, ZQM_TYPE, kMthMayaLastKey);
      continue;
    }
    zqSetValueSint32(list, i, ZQM_TYPE, r.outType);
    if (r.outType == kMthMayaBezier)
      mthSetKeyBezierParams(list, &r, &records[i + 1], i, fps);
    else if (r.outType == kMthSiSpline)
      mthSetKeySlopeParams(list, &r, &records[i + 1], i, fps);
  }
}

int mthGetChannelKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                      const MthKeyRange& range) {
  bool colour = channel.code >= 13 && channel.code <= 16;
  // Evaluated channels use the strict selection, so evaluate is not called at key times outside
  // the range. The others read stored values and can afford the margin keys.
  bool evaluated = (colour || channel.joint) && channel.evaluate;
  int first = 0, last = -1;
  if (evaluated)
    mthSelectKeysStrict(keys, range.start, range.end, &first, &last);
  else
    mthSelectKeysWithMargin(keys, range.start, range.end, &first, &last);
  int count = last - first + 1;
  // This has to come before CreateFCurve, which clears *out.
  if (count <= 0) return 0;
  ZQR_HANDLE list{};
  CreateFCurve(out, &list, count, kMthFloatKeyList, keys, range.frameRate);
  // List indices start at 0 while i runs over curve keys, hence i - first.
  for (int i = first; i <= last; ++i) {
    float t = keys.Time(i);
    float value;
    if (evaluated)
      value = channel.evaluate(t, colour ? channel.flag : 0);
    else
      value = CurveOrJointValue(keys, MthKeyChannel{channel.code, false, channel.lightAim, 0, {}}, i);
    zqSetValueFloat(&list, i - first, ZQM_FRAME, t);
    zqSetValueFloat(&list, i - first, ZQM_KEY, mthChannelOutputValue(channel.code, value));
  }
  LinkKeyList(out, &list);
  return count;
}

int mthGetChannelTypicalKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                             const MthKeyRange& range) {
  // No selection is larger than keys.Count(), so the records always fit.
  std::vector<MthKeyRecord> records(keys.Count() + 2);
  int count = mthReadTypicalRecords(keys, channel, range, records.data());
  if (count <= 0) return 0;
  ZQR_HANDLE list{};
  CreateFCurve(out, &list, count, kMthTypicalFloatKeyList, keys, range.frameRate);
  mthWriteTypicalKeys(&list, records.data(), count, channel.code, range.fps);
  LinkKeyList(out, &list);
  return count;
}

// Ignores the plain list setting: the result is a bare list either way. Unlike in
// mthGetChannelTypicalKeys, an empty selection leaves *out as an empty handle.
int mthGetTypicalKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                      const MthKeyRange& range) {
  std::vector<MthKeyRecord> records(keys.Count() + 2);
  int count = mthReadTypicalRecords(keys, channel, range, records.data());
  *out = ZQR_HANDLE{};
  if (count <= 0) return 0;
  zqCreateHandle(out, count, kMthTypicalFloatKeyList);
  mthWriteTypicalKeys(out, records.data(), count, channel.code, range.fps);
  return count;
}

// Reads keys.Value directly, so the joint, cone light and opacity rules are not applied; only the
// distance conversion is.
int mthGetStepKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel, const MthKeyRange& range) {
  int first = 0, last = -1;
  mthSelectKeysStrict(keys, range.start, range.end, &first, &last);
  int count = last - first + 1;
  *out = ZQR_HANDLE{};
  if (count <= 0) return 0;
  zqCreateHandle(out, count, kMthTypicalFloatKeyList);
  for (int i = first; i <= last; ++i) {
    int k = i - first;
    zqSetValueFloat(out, k, ZQM_FRAME, keys.Time(i));
    zqSetValueFloat(out, k, ZQM_KEY, mthChannelOutputValue(channel.code, keys.Value(i)));
    zqSetValueSint32(out, k, ZQM_TYPE, i == last ? kMthMayaLastKey : kMthMayaConstant);
  }
  return count;
}

// Only the key times come from the curve; the rotation comes from sample, called once per selected
// key in index order.
int mthGetQuaternionKeys(ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyRange& range,
                         const std::function<void(float frame, float out[4])>& sample) {
  int first = 0, last = -1;
  mthSelectKeysStrict(keys, range.start, range.end, &first, &last);
  int count = last - first + 1;
  *out = ZQR_HANDLE{};
  if (count <= 0) return 0;
  zqCreateHandle(out, count, kMthQuaternionKeyList);
  for (int i = first; i <= last; ++i) {
    float t = keys.Time(i);
    // Starts as the identity, so a sampler that writes nothing yields no rotation.
    float q[4] = {0, 0, 0, 1};
    sample(t, q);
    zqSetValueFloat(out, i - first, ZQM_FRAME, t);
    zqSetFloatX(out, i - first, ZQM_KEY, q);
  }
  return count;
}

std::vector<MObject> mthCurvesInto(const MObject& node, const char* attribute) {
  std::vector<MObject> curves;
  if (node.isNull()) return curves;
  MPlug plug = MFnDependencyNode(node).findPlug(attribute);
  MPlugArray sources;
  // The flags ask for the source side only. Just direct connections are seen: a curve that reaches
  // the attribute through another node is not returned.
  if (plug.isNull() || !plug.connectedTo(sources, true, false)) return curves;
  for (unsigned i = 0; i < sources.length(); ++i)
    if (sources[i].node().hasFn(MFn::kAnimCurve)) curves.push_back(sources[i].node());
  return curves;
}

int mthGetKeysByType(int keyType, ZQR_HANDLE* out, const MthKeyReader& keys, const MthKeyChannel& channel,
                     const MthKeyRange& range) {
  switch (keyType) {
    case 1: return mthGetChannelKeys(out, keys, channel, range);
    // Typical() is asked of the whole curve, so a curve whose keys in the range are all linear can
    // still be written as typical.
    case 2:
      return keys.Typical() ? mthGetChannelTypicalKeys(out, keys, channel, range)
                            : mthGetChannelKeys(out, keys, channel, range);
    case 3: return mthGetTypicalKeys(out, keys, channel, range);
    default: return 0;
  }
}

// Stores values untouched by channel rules and units, so a caller that writes them out applies
// those itself. *out is cleared even when nothing is selected.
void mthTakeStrictRecords(const MthKeyReader& keys, float start, float end, std::vector<MthKeyRecord>* out) {
  int first = 0, last = -1;
  mthSelectKeysStrict(keys, start, end, &first, &last);
  out->clear();
  for (int i = first; i <= last; ++i) {
    MthKeyRecord r;
    r.frame = keys.Time(i);
    r.value = keys.Value(i);
    r.inType = keys.Interpolation(i, true);
    r.outType = keys.Interpolation(i, false);
    keys.Tangent(i, true, &r.inTangent[0], &r.inTangent[1]);
    keys.Tangent(i, false, &r.outTangent[0], &r.outTangent[1]);
    out->push_back(r);
  }
}

// pairs holds two floats per key with the frame first. Frames must be equal exactly, the first
// match wins, and *index is left alone when there is none.
bool mthFindFloatKey(float frame, int count, const float* pairs, int* index) {
  for (int i = 0; i < count; ++i)
    if (pairs[2 * i] == frame) {
      *index = i;
      return true;
    }
  return false;
}

std::vector<int> mthMatchKeyFrames(const std::vector<float>& times, const std::vector<MthKeyRecord>& own) {
  std::vector<int> found(times.size(), -1);
  bool ordered = std::is_sorted(times.begin(), times.end());
  for (size_t i = 1; ordered && i < own.size(); ++i) ordered = own[i - 1].frame <= own[i].frame;
  // The single pass below relies on both sequences ascending; otherwise each time is searched for
  // from the start, with the same first-match result.
  if (!ordered) {
    for (size_t m = 0; m < times.size(); ++m)
      for (size_t i = 0; i < own.size(); ++i)
        if (own[i].frame == times[m]) {
          found[m] = static_cast<int>(i);
          break;
        }
    return found;
  }
  size_t i = 0;
  // i stays on a matched key, so a repeated time finds the same index again. Times 0, 5, 10
  // against own keys at 0 and 10 give 0, -1, 1.
  for (size_t m = 0; m < times.size(); ++m) {
    while (i < own.size() && own[i].frame < times[m]) ++i;
    if (i < own.size() && own[i].frame == times[m]) found[m] = static_cast<int>(i);
  }
  return found;
}

// Compares exactly, without a tolerance. A valid list with one key counts as constant, an invalid
// handle does not.
bool mthIsConstantKeyList(ZQR_HANDLE* list, int count) {
  if (!zqIsValidHandle(list)) return false;
  float first = 0;
  zqGetValueFloat(list, 0, ZQM_KEY, &first);
  for (int i = 1; i < count; ++i) {
    float value = 0;
    zqGetValueFloat(list, i, ZQM_KEY, &value);
    if (!(value == first)) return false;
  }
  return true;
}

bool mthIsZeroKeyList(ZQR_HANDLE* list, int count) {
  if (!zqIsValidHandle(list)) return false;
  for (int i = 0; i < count; ++i) {
    float value = 0;
    zqGetValueFloat(list, i, ZQM_KEY, &value);
    if (std::fabs(value) >= 1e-8f) return false;
  }
  return true;
}

namespace {

// With attribute names, a component goes if its attribute is not driven and its keys are constant;
// with nullptr, only if its keys are all zero.
void PruneMember(ZQR_HANDLE* element, uint32_t member, const MObject& node, const char* const* attributes) {
  ZQR_HANDLE lists[3] = {};
  zqGetHandleX(element, 0, member, lists);
  bool changed = false;
  for (int c = 0; c < 3; ++c) {
    if (!zqIsValidHandle(&lists[c])) continue;
    int count = zqGetHandleDataCount(&lists[c]);
    bool drop = attributes ? !mthIsAttrDriven(node, attributes[c]) && mthIsConstantKeyList(&lists[c], count)
                           : mthIsZeroKeyList(&lists[c], count);
    if (!drop) continue;
    zqDeleteHandle(&lists[c]);
    // The emptied slot is what the write-back below stores in place of the deleted list.
    lists[c] = ZQR_HANDLE{};
    changed = true;
  }
  if (changed) zqSetHandleX(element, 0, member, lists);
}

}  // namespace

void mthPruneStaticChannels(ZQR_HANDLE* element, const MObject& node, int group) {
  static const char* const kTranslate[3] = {"translateX", "translateY", "translateZ"};
  static const char* const kRotate[3] = {"rotateX", "rotateY", "rotateZ"};
  static const char* const kScale[3] = {"scaleX", "scaleY", "scaleZ"};
  if (!zqIsValidHandle(element)) return;
  switch (group) {
    case 0: PruneMember(element, ZQM_TRANSLATION, node, kTranslate); break;
    case 1: PruneMember(element, ZQM_ROTATION, node, kRotate); break;
    case 2: PruneMember(element, ZQM_SCALE, node, kScale); break;
    // Targets are tested for zero rather than for constancy, so a constant offset other than zero
    // is kept.
    case 4:
      PruneMember(element, ZQM_TARGET, node, nullptr);
      PruneMember(element, ZQM_UPTARGET, node, nullptr);
      break;
    case 5: PruneMember(element, ZQM_UPTARGET, node, nullptr); break;
    default: break;
  }
}
