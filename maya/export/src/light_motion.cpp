// Light motions: colour, intensity, angles and ranges of every animated
// light, keyed from their curves or sampled at every frame. Both ways key
// the quantities the Light element carries.
#include "channel_values.h"
#include "exporter.h"
#include "keys.h"
#include "light_attrs.h"

#include <mdt.h>
#include <mth_shell.h>

#include <maya/graph.h>
#include <maya/render.h>
#include <maya/transform.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gives a light node whose channels are driven a motion handle, placed in that node's motion list.
// BuildLightMotions picks one of two ways. The sampled way makes the lists AnimatedChannels flags,
// then steps Maya's current time through the frames and writes what ReadLight returns. The keyed
// way converts a curve directly where a quantity equals one attribute; for spot angles and most
// volume values, which mix several inputs, it gathers key times and evaluates the scene at them.
// Lists from PlainList are attached first and filled afterwards through the same handles, so that
// order relies on an attached handle still reaching its list.
constexpr int kLightMotion = 0x26000;

// The channels of a LightMotion; flag bits of the sampled way.
enum LightFlag : uint32_t {
  // The three colour bits must stay 1, 2 and 4, since the code tests and sets them as 1u << c with
  // c running over red, green and blue.
  kRed = 0x1, kGreen = 0x2, kBlue = 0x4, kIntensity = 0x8, kSpotInner = 0x10, kSpotOuter = 0x20,
  kConeInner = 0x40, kConeOuter = 0x80, kPointNearStart = 0x100, kPointNearEnd = 0x200, kPointFarStart = 0x400,
  kPointFarEnd = 0x800, kSpotNearStart = 0x1000, kSpotNearEnd = 0x2000, kSpotFarStart = 0x4000,
  kSpotFarEnd = 0x8000, kVolumeNearStart = 0x10000, kVolumeNearEnd = 0x20000, kVolumeFarStart = 0x40000,
  kVolumeFarEnd = 0x80000,
};

struct LightChannel {
  // Two rows may write the same member, such as the spot and cone inner angles. Their flags differ
  // because each belongs to another light type, and AnimatedChannels sets flags for one type at a
  // time.
  uint32_t flag;
  uint32_t member;
  const char* attribute;  // on the light shape; null for the volume channels
  int code;
};

// Row order is a contract: row n describes LightValues::values[n], and ReadLight and the volume
// functions use those indices as literals. Inserting or moving a row means renumbering them all.
const LightChannel kChannels[] = {
    {kIntensity, ZQM_INTENSITY, "intensity", 41},
    {kSpotInner, ZQM_INNERANGLE, "coneAngle", 42},
    {kSpotOuter, ZQM_OUTERANGLE, "penumbraAngle", 43},
    {kConeInner, ZQM_INNERANGLE, nullptr, 0},
    {kConeOuter, ZQM_OUTERANGLE, nullptr, 0},
    {kPointNearStart, ZQM_NEARRANGE_START, "kxFarRangeFalloffStart", 44},
    {kPointNearEnd, ZQM_NEARRANGE_END, "kxFarRangeFalloffMiddle", 45},
    {kPointFarStart, ZQM_FARRANGE_START, "kxFarRangeFalloffMiddle", 46},
    {kPointFarEnd, ZQM_FARRANGE_END, "kxFarRangeFalloffEnd", 47},
    {kSpotNearStart, ZQM_NEARRANGE_START, "startDistance1", 48},
    {kSpotNearEnd, ZQM_NEARRANGE_END, "endDistance1", 49},
    {kSpotFarStart, ZQM_FARRANGE_START, "startDistance3", 50},
    {kSpotFarEnd, ZQM_FARRANGE_END, "endDistance3", 51},
    {kVolumeNearStart, ZQM_NEARRANGE_START, nullptr, 0},
    {kVolumeNearEnd, ZQM_NEARRANGE_END, nullptr, 0},
    {kVolumeFarStart, ZQM_FARRANGE_START, nullptr, 0},
    {kVolumeFarEnd, ZQM_FARRANGE_END, nullptr, 0},
};
const char* const kColour[3] = {"colorR", "colorG", "colorB"};

bool Driven(const MObject& node, const char* attribute) { return mthIsAttrDriven(node, attribute); }

// Returns 0 for a light of another type, so callers can compare the result with 1 and 3 without
// testing the type first.
int VolumeShape(const MObject& shape) {
  if (shape.apiType() != MFn::kVolumeLight) return 0;
  MthVolumeLightInfo info;
  mthGetVolumeLightInfo(shape, &info);
  return info.lightShape;
}

// The quantities of the Light element at the current time.
struct LightValues {
  // Indexed by colour component, and below by kChannels row. Rows that belong to another light
  // type stay 0.
  float colour[3] = {0, 0, 0};
  float values[sizeof(kChannels) / sizeof(kChannels[0])] = {};
};

// Evaluates the light at whatever time is current, so callers set the time before each call. The
// transform matters for volume lights alone, whose sizes come from its scale.
LightValues ReadLight(const MObject& shape, const MObject& transform) {
  LightValues v;
  MFnLight light(shape);
  MColor colour = light.color();
  v.colour[0] = colour.r, v.colour[1] = colour.g, v.colour[2] = colour.b;
  v.values[0] = light.intensity();
  MFn::Type type = shape.apiType();
  if (type == MFn::kSpotLight) {
    MFnSpotLight spot(shape);
    // Maya's cone angle spans the whole cone, while the element wants the half angle. A cone of
    // 0.8 with a penumbra of 0.1 gives an inner angle of 0.4 and an outer one of 0.5.
    double inner = spot.coneAngle() * 0.5;
    v.values[1] = static_cast<float>(inner);
    v.values[2] = static_cast<float>(inner + spot.penumbraAngle());
    MthLightDecayRegions regions;
    mthGetLightDecayRegions(shape, &regions);
    v.values[9] = regions.startDistance1, v.values[10] = regions.endDistance1;
    v.values[11] = regions.startDistance3, v.values[12] = regions.endDistance3;
  } else if (type == MFn::kPointLight) {
    float falloff[3] = {0, 0, 0};  // start, end, middle
    mthGetFarRangeFalloff(shape, falloff);
    // The reader returns start, end, middle, so the indices are not in order here. A falloff of 2,
    // 10, 6 gives a near range of 2 to 6 and a far range of 6 to 10.
    v.values[5] = falloff[0], v.values[6] = falloff[2], v.values[7] = falloff[2], v.values[8] = falloff[1];
  } else if (type == MFn::kVolumeLight) {
    MthVolumeLightInfo info;
    mthGetVolumeLightInfo(shape, &info);
    double scale[3] = {1, 1, 1};
    MFnTransform(transform).getScale(scale);
    // Scales X and Y of 1 and 1 give atan(1), about 0.785. A penumbra middle of 0.5 then makes the
    // inner angle about 0.393.
    double angle = std::atan(scale[0] / scale[1]);
    v.values[3] = static_cast<float>(angle * info.penumbra.middle);
    v.values[4] = static_cast<float>(angle);
    v.values[13] = static_cast<float>(scale[0] * info.colorRange.first);
    // The ramp positions are fractions of the X scale. With scale X at 10, first at 0.2 and middle
    // at 0.6, the near range runs from 2 to 6 and the far range from 6 to 10.
    v.values[14] = v.values[15] = static_cast<float>(scale[0] * info.colorRange.middle);
    v.values[16] = static_cast<float>(scale[0]);
  }
  return v;
}

// The channels of one light that move, by the sampled way's rules.
uint32_t AnimatedChannels(const MObject& shape, const MObject& transform) {
  uint32_t flags = 0;
  for (int c = 0; c < 3; ++c)
    if (Driven(shape, kColour[c])) flags |= 1u << c;
  if (Driven(shape, "intensity")) flags |= kIntensity;
  MFn::Type type = shape.apiType();
  if (type == MFn::kSpotLight) {
    if (Driven(shape, "coneAngle")) flags |= kSpotInner;
    if (Driven(shape, "penumbraAngle")) flags |= kSpotOuter;
    const uint32_t ranges[4] = {kSpotNearStart, kSpotNearEnd, kSpotFarStart, kSpotFarEnd};
    const char* names[4] = {"startDistance1", "endDistance1", "startDistance3", "endDistance3"};
    for (int r = 0; r < 4; ++r)
      if (Driven(shape, names[r])) flags |= ranges[r];
  } else if (type == MFn::kPointLight) {
    if (Driven(shape, "kxFarRangeFalloffStart")) flags |= kPointNearStart;
    // The middle attribute ends the near range and starts the far one, so one driver moves two
    // channels.
    if (Driven(shape, "kxFarRangeFalloffMiddle")) flags |= kPointNearEnd | kPointFarStart;
    if (Driven(shape, "kxFarRangeFalloffEnd")) flags |= kPointFarEnd;
  } else if (type == MFn::kVolumeLight) {
    MthVolumeLightInfo info;
    mthGetVolumeLightInfo(shape, &info);
    // Scale X enters the outer cone angle and all four ranges, so driving it flags them even when
    // no ramp entry has a curve.
    bool scaleX = Driven(transform, "scaleX");
    if (info.lightShape == 3) {
      if (!info.penumbra.curves[1].isNull()) flags |= kConeInner;
      if (scaleX || Driven(transform, "scaleY")) flags |= kConeOuter;
    }
    if (info.lightShape == 1 || info.lightShape == 3) {
      if (scaleX || !info.colorRange.curves[0].isNull()) flags |= kVolumeNearStart;
      if (scaleX || !info.colorRange.curves[1].isNull()) flags |= kVolumeNearEnd | kVolumeFarStart;
      if (scaleX) flags |= kVolumeFarEnd;
    }
  }
  return flags;
}

// A count of zero or less yields an empty handle, which SetKey then ignores.
ZQR_HANDLE PlainList(int count) {
  ZQR_HANDLE list{};
  if (count > 0) zqCreateHandle(&list, count, kMthFloatKeyList);
  return list;
}

// Skipping invalid handles lets the frame loops call this for every channel, including those for
// which no list was made.
void SetKey(ZQR_HANDLE* list, int index, float frame, float value) {
  if (!zqIsValidHandle(list)) return;
  zqSetValueFloat(list, index, ZQM_FRAME, frame);
  zqSetValueFloat(list, index, ZQM_KEY, value);
}

// Null nodes and drivers that are not animation curves add nothing, so callers may pass any
// driver. Times are added as bare numbers, without their unit.
void AddKeyTimes(const MObject& curveNode, std::vector<double>* times) {
  if (curveNode.isNull() || !curveNode.hasFn(MFn::kAnimCurve)) return;
  MFnAnimCurve curve(curveNode);
  for (unsigned i = 0; i < curve.numKeys(); ++i) times->push_back(curve.time(i).value());
}

// Curves keyed at the same frame must yield one key. Times 1, 5, 1, 9 become 1, 5, 9. std::unique
// drops only neighbouring equals, hence the sort first.
void SortUnique(std::vector<double>* times) {
  std::sort(times->begin(), times->end());
  times->erase(std::unique(times->begin(), times->end()), times->end());
}

}  // namespace

void MthExportZQR::BuildLightMotions() {
  if (!settings_.outputLightMotion) return;
  for (int k = 0; k < nodeCount; ++k) {
    if (NodeKind(k) != MthNodeKind::kLight) continue;
    // Zero means sampling. Any other value is handed on to mthGetKeysByType as the kind of key to
    // make.
    if (settings_.outputLightInterpType != 0)
      BuildKeyedLightMotion(k);
    else
      BuildSampledLightMotion(k);
  }
}

void MthExportZQR::BuildSampledLightMotion(int k) {
  MObject shape, transform;
  DtShapeGetShapeNode(k, shape);
  DtShapeGetTransform(k, transform);
  uint32_t flags = AnimatedChannels(shape, transform);
  // Leaving before any handle is created keeps a still light without a motion.
  if (flags == 0) return;
  int count = SampledFrameCount();
  ZQR_HANDLE motion{};
  zqCreateHandle(&motion, 1, kLightMotion);
  ZQR_HANDLE colour[4] = {};
  for (int c = 0; c < 3; ++c)
    if (flags & (1u << c)) colour[c] = PlainList(count);
  // Colour goes in as one array. Components that are not driven, and the fourth slot, stay empty
  // handles.
  zqSetHandleX(&motion, 0, ZQM_COLOR, colour);
  constexpr size_t kCount = sizeof(kChannels) / sizeof(kChannels[0]);
  ZQR_HANDLE lists[kCount] = {};
  for (size_t n = 0; n < kCount; ++n) {
    if (!(flags & kChannels[n].flag)) continue;
    lists[n] = PlainList(count);
    zqSetHandle(&motion, 0, kChannels[n].member, &lists[n]);
  }
  zqSetHandle(&nodes[static_cast<size_t>(k)].motion, 0, ZQM_ITEM, &motion);
  MFrameUtil keep;
  MTime t = MAnimControl::minTime();
  MTime end = MAnimControl::maxTime();
  // Both limits matter: i stays below the size the lists were made with, and t does not pass the
  // end of the playback range. With a range of 1 to 24 and a count of 24, index 0 holds frame 1
  // and index 23 holds frame 24.
  for (int i = 0; i < count && t <= end; ++i, t = MTime(t.value() + 1, t.unit())) {
    mthSetCurrentTime(t);
    float frame = static_cast<float>(t.value());
    LightValues v = ReadLight(shape, transform);
    for (int c = 0; c < 3; ++c) SetKey(&colour[c], i, frame, v.colour[c]);
    for (size_t n = 0; n < kCount; ++n) SetKey(&lists[n], i, frame, v.values[n]);
  }
}

void MthExportZQR::BuildKeyedLightMotion(int k) {
  MObject shape, transform;
  DtShapeGetShapeNode(k, shape);
  DtShapeGetTransform(k, transform);
  MthKeyRange range = KeyRange();
  ZQR_HANDLE motion{};
  zqCreateHandle(&motion, 1, kLightMotion);
  bool any = false;
  // Tells whether the attribute is driven, not whether keys came out. A driver that is no
  // animation curve, or a curve that gives no keys, returns true and leaves *out empty.
  auto keyCurve = [&](const MObject& node, const char* attribute, int code, ZQR_HANDLE* out) {
    MObject driver;
    if (!mthGetAttrDriver(node, attribute, driver)) return false;
    *out = ZQR_HANDLE{};
    if (driver.hasFn(MFn::kAnimCurve)) {
      MFnAnimCurve curve(driver);
      MthCurveKeyReader keys(curve);
      MthKeyChannel channel;
      channel.code = code;
      ZQR_HANDLE result{};
      if (mthGetKeysByType(settings_.outputLightInterpType, &result, keys, channel, range) > 0) *out = result;
    }
    return true;
  };
  ZQR_HANDLE colour[4] = {};
  bool coloured = false;
  // The |= on a bool does not short-circuit, so all three components are keyed even after the
  // first returns true. Their codes are 38, 39 and 40.
  for (int c = 0; c < 3; ++c) coloured |= keyCurve(shape, kColour[c], 38 + c, &colour[c]);
  if (coloured) zqSetHandleX(&motion, 0, ZQM_COLOR, colour);
  any |= coloured;
  MFn::Type type = shape.apiType();
  for (const LightChannel& channel : kChannels) {
    if (!channel.attribute) continue;
    // Intensity applies to every light. Codes 42 and 43 pass no test here on purpose of the split
    // below: the spot angles are sums of attributes, and KeySpotAngles writes them. A spot light
    // therefore takes 41 and 48 to 51 from this loop.
    bool applies = channel.code == 41 || (type == MFn::kPointLight && channel.code >= 44 && channel.code <= 47) ||
                   (type == MFn::kSpotLight && channel.code >= 48);
    if (!applies) continue;
    ZQR_HANDLE list{};
    if (!keyCurve(shape, channel.attribute, channel.code, &list)) continue;
    any = true;
    if (zqIsValidHandle(&list)) zqSetHandle(&motion, 0, channel.member, &list);
  }
  // The call must stand on the right of |=; written as any || call, it would be skipped once
  // something else was keyed.
  if (type == MFn::kSpotLight) any |= KeySpotAngles(shape, &motion);
  int volume = VolumeShape(shape);
  if (volume == 3) any |= KeyVolumeAngles(shape, transform, &motion);
  if (volume == 1 || volume == 3) any |= KeyVolumeRanges(shape, transform, &motion);
  // The motion is handed to the node only if some channel is driven. Otherwise nothing else holds
  // it and it is deleted here.
  if (any)
    zqSetHandle(&nodes[static_cast<size_t>(k)].motion, 0, ZQM_ITEM, &motion);
  else
    zqDeleteHandle(&motion);
}

// The element's half cone and half cone plus penumbra, at the key times of
// the curves they come from, as the sampled way gives them.
bool MthExportZQR::KeySpotAngles(const MObject& shape, ZQR_HANDLE* motion) {
  MObject coneDriver, penumbraDriver;
  bool cone = mthGetAttrDriver(shape, "coneAngle", coneDriver);
  bool penumbra = mthGetAttrDriver(shape, "penumbraAngle", penumbraDriver);
  if (!cone && !penumbra) return false;
  MthKeyRange range = KeyRange();
  auto timesOf = [&](const MObject& driver, std::vector<double>* times) {
    if (driver.isNull() || !driver.hasFn(MFn::kAnimCurve)) return;
    MFnAnimCurve curve(driver);
    MthCurveKeyReader keys(curve);
    // These start values describe an empty span, so the loop adds nothing unless the selection
    // sets them.
    int first = 0, last = -1;
    mthSelectKeysStrict(keys, range.start, range.end, &first, &last);
    for (int i = first; i <= last; ++i) times->push_back(keys.Time(i));
  };
  std::vector<double> innerTimes, outerTimes;
  if (cone) timesOf(coneDriver, &innerTimes);
  // An outer key is half the cone plus the penumbra, so it needs the key times of both curves.
  // Cone keys at 1 and 10 and penumbra keys at 5 and 10 give outer keys at 1, 5 and 10.
  if (penumbra) {
    timesOf(coneDriver, &outerTimes);
    timesOf(penumbraDriver, &outerTimes);
  }
  SortUnique(&innerTimes);
  SortUnique(&outerTimes);
  MFrameUtil keep;
  auto write = [&](const std::vector<double>& times, uint32_t member, bool outer) {
    if (times.empty()) return;
    ZQR_HANDLE list = PlainList(static_cast<int>(times.size()));
    zqSetHandle(motion, 0, member, &list);
    for (size_t i = 0; i < times.size(); ++i) {
      // The spot light is read after the time is set, so the value is the scene's own at that key.
      // The bare number is taken in the unit of the current time.
      mthSetCurrentTime(MTime(times[i], MAnimControl::currentTime().unit()));
      MFnSpotLight spot(shape);
      double value = spot.coneAngle() * 0.5 + (outer ? spot.penumbraAngle() : 0.0);
      SetKey(&list, static_cast<int>(i), static_cast<float>(times[i]), static_cast<float>(value));
    }
  };
  write(innerTimes, ZQM_INNERANGLE, false);
  write(outerTimes, ZQM_OUTERANGLE, true);
  return true;
}

bool MthExportZQR::KeyVolumeAngles(const MObject& shape, const MObject& transform, ZQR_HANDLE* motion) {
  MthVolumeLightInfo info;
  mthGetVolumeLightInfo(shape, &info);
  MObject scaleX, scaleY;
  bool x = mthGetAttrDriver(transform, "scaleX", scaleX);
  bool y = mthGetAttrDriver(transform, "scaleY", scaleY);
  // The outer angle depends on both scales and the inner one on the penumbra ramp as well, so any
  // of the three is reason enough to key.
  if (!x && !y && info.penumbra.curves[1].isNull()) return false;
  MTime::setUIUnit(MAnimControl::currentTime().unit());
  std::vector<double> times;
  AddKeyTimes(scaleX, &times);
  AddKeyTimes(scaleY, &times);
  AddKeyTimes(info.penumbra.curves[1], &times);
  SortUnique(&times);
  // Both lists share one set of times and so one size, even if a curve affects just one of the
  // angles.
  ZQR_HANDLE inner = PlainList(static_cast<int>(times.size()));
  ZQR_HANDLE outer = PlainList(static_cast<int>(times.size()));
  zqSetHandle(motion, 0, ZQM_INNERANGLE, &inner);
  zqSetHandle(motion, 0, ZQM_OUTERANGLE, &outer);
  MFrameUtil keep;
  for (size_t i = 0; i < times.size(); ++i) {
    mthSetCurrentTime(MTime(times[i], MAnimControl::currentTime().unit()));
    LightValues v = ReadLight(shape, transform);
    float frame = static_cast<float>(times[i]);
    SetKey(&inner, static_cast<int>(i), frame, v.values[3]);
    SetKey(&outer, static_cast<int>(i), frame, v.values[4]);
  }
  return true;
}

bool MthExportZQR::KeyVolumeRanges(const MObject& shape, const MObject& transform, ZQR_HANDLE* motion) {
  MthVolumeLightInfo info;
  mthGetVolumeLightInfo(shape, &info);
  MObject scaleX;
  bool x = mthGetAttrDriver(transform, "scaleX", scaleX);
  bool any = false;
  MFrameUtil keep;
  // Keys one ramp position times scale X, at the key times of both, into every member given. With
  // no times it makes no list and leaves any as it was.
  auto keyRange = [&](const MObject& rampCurve, std::initializer_list<uint32_t> members, int valueIndex) {
    std::vector<double> times;
    if (x) AddKeyTimes(scaleX, &times);
    AddKeyTimes(rampCurve, &times);
    SortUnique(&times);
    if (times.empty()) return;
    any = true;
    std::vector<ZQR_HANDLE> lists;
    for (uint32_t member : members) {
      lists.push_back(PlainList(static_cast<int>(times.size())));
      zqSetHandle(motion, 0, member, &lists.back());
    }
    for (size_t i = 0; i < times.size(); ++i) {
      mthSetCurrentTime(MTime(times[i], MAnimControl::currentTime().unit()));
      LightValues v = ReadLight(shape, transform);
      for (ZQR_HANDLE& list : lists)
        SetKey(&list, static_cast<int>(i), static_cast<float>(times[i]), v.values[valueIndex]);
    }
  };
  keyRange(info.colorRange.curves[0], {ZQM_NEARRANGE_START}, 13);
  // The near range ends where the far range starts, so one evaluation fills both lists; values[14]
  // and values[15] are equal.
  keyRange(info.colorRange.curves[1], {ZQM_NEARRANGE_END, ZQM_FARRANGE_START}, 14);
  // The far end is scale X itself, so the curve's keys are copied without moving the scene's time.
  // A key of 4 at frame 10 is written as exactly that.
  if (x && scaleX.hasFn(MFn::kAnimCurve)) {
    any = true;
    MFnAnimCurve curve(scaleX);
    ZQR_HANDLE list = PlainList(static_cast<int>(curve.numKeys()));
    zqSetHandle(motion, 0, ZQM_FARRANGE_END, &list);
    for (unsigned j = 0; j < curve.numKeys(); ++j)
      SetKey(&list, static_cast<int>(j), static_cast<float>(curve.time(j).value()),
             static_cast<float>(curve.value(j)));
  }
  return any;
}
