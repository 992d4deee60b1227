// Motions sampled frame by frame, joints of IK chains sampled at their
// handle's key times, and the pruning of channels that never change.
#include "channel_values.h"
#include "exporter.h"
#include "keys.h"

#include <mdt.h>
#include <mth_rig.h>
#include <mth_shell.h>

#include <maya/geometry.h>
#include <maya/graph.h>
#include <maya/transform.h>

#include <algorithm>
#include <cmath>

namespace {

void CreateLists(ZQR_HANDLE lists[3], int count) {
  for (int j = 0; j < 3; ++j) {
    lists[j] = ZQR_HANDLE{};
    if (count > 0) zqCreateHandle(&lists[j], count, kMthFloatKeyList);
  }
}

void WriteKeys(ZQR_HANDLE* trs, uint32_t member, int index, float frame, const float values[3]) {
  ZQR_HANDLE lists[3] = {};
  if (zqGetHandleX(trs, 0, member, lists) != 0) return;
  for (int j = 0; j < 3; ++j) {
    if (!zqIsValidHandle(&lists[j])) continue;
    zqSetValueFloat(&lists[j], index, ZQM_FRAME, frame);
    zqSetValueFloat(&lists[j], index, ZQM_KEY, values[j]);
  }
}

void Translation(int k, float out[3]) {
  DtShapeGetTranslation(k, out, MSpace::kTransform);
  for (int j = 0; j < 3; ++j) out[j] = static_cast<float>(MDistance::internalToUI(out[j]));
}

}  // namespace

void MthExportZQR::CreateSampledKeys(int k, int frames, bool camera) {
  MthNodeEntry& entry = nodes[static_cast<size_t>(k)];
  bool quaternion = entry.rotationInterpolation == 3;
  bool lookAt = camera && entry.cameraTarget && entry.cameraTarget->targetKind != 0;
  ZQR_HANDLE translation[3], rotation[3] = {}, scale[3];
  CreateLists(translation, frames);
  CreateLists(scale, frames);
  ZQR_HANDLE quaternionList{};
  if (quaternion) {
    if (frames > 0) zqCreateHandle(&quaternionList, frames, kMthQuaternionKeyList);
  } else {
    CreateLists(rotation, frames);
  }
  if (camera || GateOpen(k, 0)) zqSetHandleX(&entry.trsMotion, 0, ZQM_TRANSLATION, translation);
  if (camera ? !lookAt : GateOpen(k, 1)) {
    zqSetValueSint32(&entry.motion, 0, ZQM_ROTATIONTYPE, NodeRotationType(k));
    if (quaternion)
      zqSetHandle(&entry.trsMotion, 0, ZQM_QUATERNION, &quaternionList);
    else
      zqSetHandleX(&entry.trsMotion, 0, ZQM_ROTATION, rotation);
  }
  if (camera || GateOpen(k, 2)) zqSetHandleX(&entry.trsMotion, 0, ZQM_SCALE, scale);
}

void MthExportZQR::CreateSampledNodeKeys(int k, int frames) { CreateSampledKeys(k, frames, false); }
void MthExportZQR::CreateSampledCameraKeys(int k, int frames) { CreateSampledKeys(k, frames, true); }

bool MthExportZQR::IsSampled(int k) const {
  const MthExportSettings& s = settings_;
  switch (NodeKind(k)) {
    case MthNodeKind::kCamera: return s.outputCameraMotion && s.outputCameraInterpType == 0;
    case MthNodeKind::kLight: return s.outputLightMotion && s.outputLightInterpType == 0;
    default: return s.outputModelMotion && s.modelKeyType == 0;
  }
}

void MthExportZQR::SampleRotation(int k, bool joint, int order, float out[3]) {
  if (joint) {
    mthGetJointRotation(k, out, 0);
    return;
  }
  if (nodes[static_cast<size_t>(k)].lightAim) {
    // A cone volume light points down its Y axis: turn it onto -Z first.
    MObject transform;
    DtShapeGetTransform(k, transform);
    MEulerRotation rotation;
    MFnTransform(transform).getRotation(rotation);
    MEulerRotation turned = MEulerRotation(-1.5707963705062866, 0, 0, MEulerRotation::kXYZ) * rotation;
    out[0] = static_cast<float>(turned.x);
    out[1] = static_cast<float>(turned.y);
    out[2] = static_cast<float>(turned.z);
    return;
  }
  DtShapeGetRotation(k, out, order, MSpace::kTransform);
}

namespace {

const char* const kComponentAttributes[3][3] = {
    {"translateX", "translateY", "translateZ"}, {"rotateX", "rotateY", "rotateZ"}, {"scaleX", "scaleY", "scaleZ"}};

// One Euler or scale list of a sampled node. While every key so far equals
// the first, none is written: the list is either dropped at the end, as the
// pruning would drop it, or filled then.
struct HeldList {
  ZQR_HANDLE list{};
  bool constant = true;
  float value = 0;
};

// The lists of one sampled node, fetched once rather than at every frame,
// and its transform, attached once: it reads what DtShapeGetTranslation,
// DtShapeGetRotation and DtShapeGetScale read, without finding the node
// again at every frame.
struct SampledLists {
  int node = 0;
  bool quaternion = false;
  bool joint = false;
  bool lightAim = false;
  int order = 1;
  HeldList groups[3][3];
  ZQR_HANDLE rotation{};
  MFnTransform transform;
  bool attached = false;
  // Translation, rotation and scale of a group no connection feeds do not
  // change with the time: read once, at the first frame.
  bool still[3] = {};
  bool kept[3] = {};
  float values[3][3] = {};

  bool Translation(float out[3]) const {
    MStatus status;
    MVector t = attached ? transform.translation(MSpace::kTransform, &status) : MVector();
    bool read = attached && status;
    if (read) {
      out[0] = static_cast<float>(t.x);
      out[1] = static_cast<float>(t.y);
      out[2] = static_cast<float>(t.z);
    }
    for (int j = 0; j < 3; ++j) out[j] = static_cast<float>(MDistance::internalToUI(out[j]));
    return read;
  }
  bool Rotation(float out[3]) const {
    MEulerRotation r;
    if (!attached || !transform.getRotation(r, MSpace::kTransform)) return false;
    out[0] = static_cast<float>(r.x);
    out[1] = static_cast<float>(r.y);
    out[2] = static_cast<float>(r.z);
    return true;
  }
  bool Scale(float out[3]) const {
    double s[3];
    if (!attached || !transform.getScale(s)) return false;
    for (int j = 0; j < 3; ++j) out[j] = static_cast<float>(s[j]);
    return true;
  }
  // Group g into out: the values kept, else read (and kept when still).
  template <class Read>
  void Group(int g, float out[3], Read read) {
    if (kept[g]) {
      for (int j = 0; j < 3; ++j) out[j] = values[g][j];
      return;
    }
    if (read(out) && still[g]) {
      kept[g] = true;
      for (int j = 0; j < 3; ++j) values[g][j] = out[j];
    }
  }
};

// No connection into the compound or any of its children (nor into the
// rotation order for the rotation): nothing can move the group.
bool IsStill(const MObject& transform, int group) {
  static const char* const kPlugs[3][5] = {
      {"translate", "translateX", "translateY", "translateZ", nullptr},
      {"rotate", "rotateX", "rotateY", "rotateZ", "rotateOrder"},
      {"scale", "scaleX", "scaleY", "scaleZ", nullptr}};
  MFnDependencyNode node(transform);
  for (const char* name : kPlugs[group]) {
    if (!name) break;
    MStatus found;
    MPlug plug = node.findPlug(name, &found);
    if (!found) return false;
    MPlugArray sources;
    if (plug.connectedTo(sources, true, false)) return false;
  }
  return true;
}

// Values of one node at one frame: translation, rotation (three angles or a
// quaternion), scale.
constexpr int kSampleWidth = 10;
// Frames held before the keys go into the lists. Writing each list's keys in
// a run keeps to a few pages at a time; a frame written across every list
// touches one page per list.
constexpr int kFramesPerFlush = 64;

// Keys first .. first + count: the frames, then the keys (one member at a
// time keeps the library on the member it found last). values[f * stride]
// is key f of the run; a stride of 0 writes one value throughout.
void WriteRun(ZQR_HANDLE* list, int first, int count, const float* frames, const float* values, size_t stride,
              int width) {
  for (int f = 0; f < count; ++f) zqSetValueFloat(list, first + f, ZQM_FRAME, frames[f]);
  for (int f = 0; f < count; ++f) {
    const float* at = &values[static_cast<size_t>(f) * stride];
    if (width == 1)
      zqSetValueFloat(list, first + f, ZQM_KEY, *at);
    else
      zqSetFloatX(list, first + f, ZQM_KEY, at);
  }
}

// Keys first .. first + count of one list. A list still constant takes
// nothing until a key differs, and then its held keys first.
void WriteHeld(HeldList& held, int first, int count, const std::vector<float>& frames, const float* values,
               size_t stride) {
  if (!zqIsValidHandle(&held.list)) return;
  int f = 0;
  if (held.constant) {
    if (first == 0 && count > 0) held.value = values[0], f = 1;
    // As the constancy test compares: exactly, a NaN never equal.
    while (f < count && values[static_cast<size_t>(f) * stride] == held.value) ++f;
    if (f == count) return;
    held.constant = false;
    WriteRun(&held.list, 0, first + f, frames.data(), &held.value, 0, 1);
  }
  WriteRun(&held.list, first + f, count - f, frames.data() + first + f, values + static_cast<size_t>(f) * stride,
           stride, 1);
}

// Keys first .. first + frames of every list from the held samples, list by list.
void Flush(std::vector<SampledLists>& sampled, int first, const std::vector<float>& frames,
           const std::vector<float>& samples) {
  size_t stride = sampled.size() * kSampleWidth;
  int count = static_cast<int>(frames.size()) - first;
  for (size_t n = 0; n < sampled.size(); ++n) {
    SampledLists& lists = sampled[n];
    const float* at = samples.data() + n * kSampleWidth;
    for (int g = 0; g < 3; ++g) {
      if (g == 1 && lists.quaternion) {
        if (zqIsValidHandle(&lists.rotation))
          WriteRun(&lists.rotation, first, count, frames.data() + first, at + 3, stride, 4);
        continue;
      }
      const int offset[3] = {0, 3, 7};
      for (int j = 0; j < 3; ++j) WriteHeld(lists.groups[g][j], first, count, frames, at + offset[g] + j, stride);
    }
  }
}

}  // namespace

void MthExportZQR::SampleNodeMotions(int frames) {
  std::vector<SampledLists> sampled;
  const uint32_t members[3] = {ZQM_TRANSLATION, ZQM_ROTATION, ZQM_SCALE};
  for (int k = 0; k < nodeCount; ++k) {
    MthNodeEntry& entry = nodes[static_cast<size_t>(k)];
    if (entry.skipTree || !IsSampled(k)) continue;
    SampledLists lists;
    lists.node = k;
    lists.quaternion = entry.rotationInterpolation == 3;
    MObject shape;
    DtShapeGetShapeNode(k, shape);
    lists.joint = shape.apiType() == MFn::kJoint;
    lists.lightAim = entry.lightAim;
    DtShapeGetRotationOrder(k, &lists.order);
    MObject transform;
    DtShapeGetTransform(k, transform);
    lists.attached = static_cast<bool>(lists.transform.setObject(transform));
    for (int g = 0; g < 3; ++g) lists.still[g] = lists.attached && IsStill(transform, g);
    for (int g = 0; g < 3; ++g) {
      ZQR_HANDLE handles[3] = {};
      zqGetHandleX(&entry.trsMotion, 0, members[g], handles);
      for (int j = 0; j < 3; ++j) lists.groups[g][j].list = handles[j];
    }
    if (lists.quaternion) zqGetHandle(&entry.trsMotion, 0, ZQM_QUATERNION, &lists.rotation);
    sampled.push_back(lists);
  }
  std::vector<float> held;  // frame by frame, node by node
  std::vector<float> visited;
  held.reserve(sampled.size() * kSampleWidth * kFramesPerFlush);
  int first = 0;
  MFrameUtil keep;
  MTime t = MAnimControl::minTime();
  MTime end = MAnimControl::maxTime();
  // One evaluation a frame serves every node.
  for (int i = 0; i < frames && t <= end; ++i, t = MTime(t.value() + 1, t.unit())) {
    mthSetCurrentTime(t);
    visited.push_back(static_cast<float>(t.value()));
    for (SampledLists& lists : sampled) {
      int k = lists.node;
      // A read that fails leaves the values before it, as one reused
      // buffer would.
      float v[kSampleWidth] = {};
      lists.Group(0, v, [&](float* out) { return lists.Translation(out); });
      v[3] = v[0], v[4] = v[1], v[5] = v[2], v[6] = 1;
      if (lists.quaternion)
        DtShapeGetQuaternion(k, v + 3, MSpace::kTransform);
      else if (lists.joint || lists.lightAim)
        SampleRotation(k, lists.joint, lists.order, v + 3);
      else
        lists.Group(1, v + 3, [&](float* out) { return lists.Rotation(out); });
      v[7] = v[3], v[8] = v[4], v[9] = v[5];
      lists.Group(2, v + 7, [&](float* out) { return lists.Scale(out); });
      held.insert(held.end(), v, v + kSampleWidth);
    }
    if (visited.size() - static_cast<size_t>(first) == static_cast<size_t>(kFramesPerFlush)) {
      Flush(sampled, first, visited, held);
      first += kFramesPerFlush;
      held.clear();
    }
  }
  Flush(sampled, first, visited, held);
  // The lists that never changed: the pruning that follows drops those that
  // nothing drives, so they are dropped here without their keys written and
  // read back; the driven ones get their keys.
  int count = static_cast<int>(visited.size());
  for (SampledLists& lists : sampled) {
    MObject transform;
    DtShapeGetTransform(lists.node, transform);
    ZQR_HANDLE* trs = &nodes[static_cast<size_t>(lists.node)].trsMotion;
    for (int g = 0; g < 3; ++g) {
      if (g == 1 && lists.quaternion) continue;
      bool dropped = false;
      ZQR_HANDLE handles[3];
      for (int j = 0; j < 3; ++j) {
        HeldList& list = lists.groups[g][j];
        handles[j] = list.list;
        if (!zqIsValidHandle(&list.list) || !list.constant) continue;
        // A list with keys the loop never reached is left for the pruning
        // to judge with them.
        if (zqGetHandleDataCount(&list.list) != count || mthIsAttrDriven(transform, kComponentAttributes[g][j])) {
          WriteRun(&list.list, 0, count, visited.data(), &list.value, 0, 1);
          continue;
        }
        zqDeleteHandle(&handles[j]);
        handles[j] = ZQR_HANDLE{};
        dropped = true;
      }
      if (dropped) zqSetHandleX(trs, 0, members[g], handles);
    }
  }
}

void MthExportZQR::SampleIkChainMotion(int k) {
  if (!settings_.outputModelMotion) return;
  MthNodeEntry& entry = nodes[static_cast<size_t>(k)];
  if (entry.ikHandleIndex < 0 || entry.ikHandleIndex >= static_cast<int>(ikHandles.size())) return;
  const std::vector<float>& times = ikHandles[static_cast<size_t>(entry.ikHandleIndex)].keyTimes;
  int n = static_cast<int>(times.size());
  ZQR_HANDLE lists[3][3];
  for (auto& group : lists) CreateLists(group, n);
  const uint32_t members[3] = {ZQM_TRANSLATION, ZQM_ROTATION, ZQM_SCALE};
  for (int g = 0; g < 3; ++g) {
    if (!GateOpen(k, g)) continue;
    if (g == 1) {
      int order = 1;
      DtShapeGetRotationOrder(k, &order);
      zqSetValueSint32(&entry.motion, 0, ZQM_ROTATIONTYPE, mthMapRotationOrder(order));
    }
    zqSetHandleX(&entry.trsMotion, 0, members[g], lists[g]);
  }
  MFrameUtil keep;
  for (int i = 0; i < n; ++i) {
    mthSetCurrentTime(MTime(times[static_cast<size_t>(i)], MAnimControl::currentTime().unit()));
    float v[3][3] = {};
    Translation(k, v[0]);
    mthGetJointRotation(k, v[1], 0);
    DtShapeGetScale(k, v[2]);
    for (int g = 0; g < 3; ++g)
      if (GateOpen(k, g)) WriteKeys(&entry.trsMotion, members[g], i, times[static_cast<size_t>(i)], v[g]);
  }
}

std::vector<float> MthExportZQR::GetTranslateKeyTimes(const MObject& object) {
  std::vector<float> times;
  MthKeyRange range = KeyRange();
  for (const char* attribute : {"translateX", "translateY", "translateZ"}) {
    MPlug plug = MFnDependencyNode(object).findPlug(attribute);
    MPlugArray sources;
    if (plug.isNull() || !plug.connectedTo(sources, true, false)) continue;
    for (unsigned s = 0; s < sources.length(); ++s) {
      if (!sources[s].node().hasFn(MFn::kAnimCurve)) continue;
      MFnAnimCurve curve(sources[s].node());
      MthCurveKeyReader keys(curve);
      int first = 0, last = -1;
      mthSelectKeysStrict(keys, range.start, range.end, &first, &last);
      for (int i = first; i <= last; ++i) times.push_back(keys.Time(i));
    }
  }
  // A sort and one pass rather than sorted inserts: long curves stay linear-logarithmic.
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

void MthExportZQR::PruneNodeMotion(int k) {
  MthNodeEntry& entry = nodes[static_cast<size_t>(k)];
  MObject transform;
  DtShapeGetTransform(k, transform);
  mthPruneStaticChannels(&entry.trsMotion, transform, 0);
  if (entry.rotationInterpolation != 3) mthPruneStaticChannels(&entry.trsMotion, transform, 1);
  mthPruneStaticChannels(&entry.trsMotion, transform, 2);
}

void MthExportZQR::PruneNodeMotions() {
  for (int k = 0; k < nodeCount; ++k) PruneNodeMotion(k);
}
