// Camera motions: target, up target, roll, angle and clip planes of every
// camera, keyed from their curves or sampled at every frame. Positions and
// clip planes are in the user's distance unit, as the Camera element.
#include "channel_values.h"
#include "exporter.h"
#include "keys.h"

#include <mdt.h>
#include <mth_rig.h>
#include <mth_shell.h>

#include <maya/geometry.h>
#include <maya/graph.h>
#include <maya/render.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kCameraMotion = 0x25000;
const char* const kTranslate[3] = {"translateX", "translateY", "translateZ"};
const char* const kAngleAttributes[3] = {"focalLength", "horizontalFilmAperture", "verticalFilmAperture"};

float ToUI(double internal) { return static_cast<float>(MDistance::internalToUI(internal)); }

float CameraAngle(const MObject& shape) {
  MFnCamera camera(shape);
  double focal = camera.focalLength();
  double aperture = camera.verticalFilmAperture();
  return static_cast<float>(2.0 * std::atan((aperture * 0.5) / (focal / 25.4)));
}

ZQR_HANDLE PlainList(int count) {
  ZQR_HANDLE list{};
  if (count > 0) zqCreateHandle(&list, count, kMthFloatKeyList);
  return list;
}

void SetKey(ZQR_HANDLE* list, int index, float frame, float value) {
  if (!zqIsValidHandle(list)) return;
  zqSetValueFloat(list, index, ZQM_FRAME, frame);
  zqSetValueFloat(list, index, ZQM_KEY, value);
}

const MthCameraTarget& TargetOf(const MthNodeEntry& entry) {
  static const MthCameraTarget kPlain;
  return entry.cameraTarget ? *entry.cameraTarget : kPlain;
}

}  // namespace

void MthExportZQR::BuildCameraMotions() {
  if (!settings_.outputCameraMotion) return;
  for (int k = 0; k < nodeCount; ++k) {
    MObject shape;
    DtShapeGetShapeNode(k, shape);
    if (shape.isNull() || !shape.hasFn(MFn::kCamera)) continue;
    ZQR_HANDLE motion{};
    zqCreateHandle(&motion, 1, kCameraMotion);
    zqSetHandle(&nodes[static_cast<size_t>(k)].motion, 0, ZQM_ITEM, &motion);
    if (settings_.outputCameraInterpType != 0)
      BuildKeyedCameraMotion(k, &motion);
    else
      BuildSampledCameraMotion(k, &motion);
  }
}

void MthExportZQR::BuildKeyedCameraMotion(int k, ZQR_HANDLE* motion) {
  const MthCameraTarget& target = TargetOf(nodes[static_cast<size_t>(k)]);
  bool typical = settings_.outputCameraInterpType == 2;
  if (target.targetKind == 1 || target.targetKind == 2) {
    if (settings_.cameraMotTgtKeyType != 1)
      KeyCameraPosition(k, motion, target.aimTarget, ZQM_TARGET);
    else
      KeyCameraPositionShared(k, motion, target.aimTarget, ZQM_TARGET, 31, typical);
  }
  if (target.targetKind == 2) {
    if (settings_.cameraMotUpTgtKeyType != 1)
      KeyCameraPosition(k, motion, target.upObject, ZQM_UPTARGET);
    else
      KeyCameraPositionShared(k, motion, target.upObject, ZQM_UPTARGET, 34, typical);
  }
  MObject shape;
  DtShapeGetShapeNode(k, shape);
  KeyCameraAngle(shape, motion);
  if (target.targetKind == 1) KeyCameraScalar(k, motion, target.lookAt, "twist", 28, ZQM_ROLL);
  KeyCameraScalar(k, motion, shape, "nearClipPlane", 29, ZQM_NEARZ);
  KeyCameraScalar(k, motion, shape, "farClipPlane", 30, ZQM_FARZ);
}

void MthExportZQR::KeyCameraPosition(int k, ZQR_HANDLE* motion, const MObject& node, uint32_t member) {
  (void)k;
  MthKeyRange range = KeyRange();
  ZQR_HANDLE lists[3] = {};
  for (int c = 0; c < 3; ++c) {
    MthKeyChannel channel;
    channel.code = c;
    for (const MObject& object : mthCurvesInto(node, kTranslate[c])) {
      MFnAnimCurve curve(object);
      MthCurveKeyReader keys(curve);
      ZQR_HANDLE result{};
      lists[c] = mthGetKeysByType(settings_.outputCameraInterpType, &result, keys, channel, range) > 0 ? result
                                                                                                      : ZQR_HANDLE{};
    }
  }
  zqSetHandleX(motion, 0, member, lists);
}

void MthExportZQR::KeyCameraScalar(int k, ZQR_HANDLE* motion, const MObject& node, const char* attribute, int code,
                                   uint32_t member) {
  (void)k;
  MthKeyRange range = KeyRange();
  MthKeyChannel channel;
  channel.code = code;
  ZQR_HANDLE list{};
  int count = 0;
  for (const MObject& object : mthCurvesInto(node, attribute)) {
    MFnAnimCurve curve(object);
    MthCurveKeyReader keys(curve);
    ZQR_HANDLE result{};
    count = mthGetKeysByType(settings_.outputCameraInterpType, &result, keys, channel, range);
    list = count > 0 ? result : ZQR_HANDLE{};
  }
  if (count > 0) zqSetHandle(motion, 0, member, &list);
}

void MthExportZQR::KeyCameraPositionShared(int k, ZQR_HANDLE* motion, const MObject& node, uint32_t member,
                                           int evaluatedCode, bool typical) {
  MthKeyRange range = KeyRange();
  std::vector<MthKeyRecord> own[3];
  std::vector<float> times;
  for (int c = 0; c < 3; ++c) {
    for (const MObject& object : mthCurvesInto(node, kTranslate[c])) {
      MFnAnimCurve curve(object);
      MthCurveKeyReader keys(curve);
      mthTakeStrictRecords(keys, range.start, range.end, &own[c]);
      for (const MthKeyRecord& r : own[c]) times.push_back(r.frame);
    }
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  ZQR_HANDLE lists[3] = {};
  for (int c = 0; c < 3; ++c) {
    int n = static_cast<int>(own[c].size());
    if (typical && n == static_cast<int>(times.size())) {
      if (n > 0) zqCreateHandle(&lists[c], n, kMthTypicalFloatKeyList);
      mthWriteTypicalKeys(&lists[c], own[c].data(), n, c, range.fps);
      continue;
    }
    lists[c] = PlainList(static_cast<int>(times.size()));
    std::vector<int> found = mthMatchKeyFrames(times, own[c]);
    for (size_t m = 0; m < times.size(); ++m) {
      float u = times[m];
      float value = found[m] >= 0 ? own[c][static_cast<size_t>(found[m])].value
                                  : mthGetChannelValue(k, evaluatedCode + c, u, node, false);
      SetKey(&lists[c], static_cast<int>(m), u, ToUI(value));
    }
  }
  zqSetHandleX(motion, 0, member, lists);
}

void MthExportZQR::KeyCameraAngle(const MObject& shape, ZQR_HANDLE* motion) {
  std::vector<double> times;
  for (const char* attribute : kAngleAttributes) {
    MObject driver;
    if (!mthGetAttrDriver(shape, attribute, driver) || !driver.hasFn(MFn::kAnimCurve)) continue;
    MFnAnimCurve curve(driver);
    for (unsigned i = 0; i < curve.numKeys(); ++i) times.push_back(curve.time(i).value());
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  if (times.empty()) return;
  ZQR_HANDLE list = PlainList(static_cast<int>(times.size()));
  zqSetHandle(motion, 0, ZQM_ANGLE, &list);
  MFrameUtil keep;
  for (size_t i = 0; i < times.size(); ++i) {
    mthSetCurrentTime(MTime(times[i], MAnimControl::currentTime().unit()));
    SetKey(&list, static_cast<int>(i), static_cast<float>(times[i]), CameraAngle(shape));
  }
}

void MthExportZQR::BuildSampledCameraMotion(int k, ZQR_HANDLE* motion) {
  const MthCameraTarget& target = TargetOf(nodes[static_cast<size_t>(k)]);
  MObject shape;
  DtShapeGetShapeNode(k, shape);
  int count = SampledFrameCount();
  bool aim = target.targetKind == 1 || target.targetKind == 2;
  bool up = target.targetKind == 2;
  bool roll = target.targetKind == 1 && mthIsAttrDriven(target.lookAt, "twist");
  bool angle = false;
  for (const char* attribute : kAngleAttributes) angle |= mthIsAttrDriven(shape, attribute);
  bool nearClip = mthIsAttrDriven(shape, "nearClipPlane");
  bool farClip = mthIsAttrDriven(shape, "farClipPlane");
  ZQR_HANDLE targets[3] = {}, ups[3] = {};
  ZQR_HANDLE rollList{}, angleList{}, nearList{}, farList{};
  if (aim) {
    for (auto& list : targets) list = PlainList(count);
    zqSetHandleX(motion, 0, ZQM_TARGET, targets);
  }
  if (up) {
    for (auto& list : ups) list = PlainList(count);
    zqSetHandleX(motion, 0, ZQM_UPTARGET, ups);
  }
  auto single = [&](bool wanted, ZQR_HANDLE* list, uint32_t member) {
    if (!wanted) return;
    *list = PlainList(count);
    zqSetHandle(motion, 0, member, list);
  };
  single(roll, &rollList, ZQM_ROLL);
  single(angle, &angleList, ZQM_ANGLE);
  single(nearClip, &nearList, ZQM_NEARZ);
  single(farClip, &farList, ZQM_FARZ);
  if (aim || up || roll || angle || nearClip || farClip) {
    MFrameUtil keep;
    MTime t = MAnimControl::minTime();
    MTime end = MAnimControl::maxTime();
    for (int i = 0; i < count && t <= end; ++i, t = MTime(t.value() + 1, t.unit())) {
      mthSetCurrentTime(t);
      float frame = static_cast<float>(t.value());
      float position[3];
      if (aim) {
        GetCameraTargetPosition(target.aimTarget, position);
        for (int c = 0; c < 3; ++c) SetKey(&targets[c], i, frame, position[c]);
      }
      if (up) {
        GetCameraTargetPosition(target.upObject, position);
        for (int c = 0; c < 3; ++c) SetKey(&ups[c], i, frame, position[c]);
      }
      if (roll) SetKey(&rollList, i, frame, mthGetIkTwist(target.lookAt));
      if (angle) SetKey(&angleList, i, frame, CameraAngle(shape));
      if (nearClip) SetKey(&nearList, i, frame, ToUI(mthGetCameraNearClip(shape)));
      if (farClip) SetKey(&farList, i, frame, ToUI(mthGetCameraFarClip(shape)));
    }
  }
  mthPruneStaticChannels(motion, target.aimTarget, 4);
  mthPruneStaticChannels(motion, target.upObject, 5);
}
