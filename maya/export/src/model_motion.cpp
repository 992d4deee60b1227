// Model motions: a mesh node's morph targets or shape keys, keyed from
// curves or sampled frame by frame, and the user data keys of nodes.
#include "exporter.h"
#include "list_ids.h"
#include "keys.h"
#include "morph_hooks.h"

#include <mdt.h>
#include <mth_shell.h>

#include <maya/dag.h>
#include <maya/graph.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kUserFloatCode = 55;
constexpr int kMayaOneShot = 0x806;

MObject CurveInto(int node, const char* attribute) {
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  std::vector<MObject> curves = mthCurvesInto(shape, attribute);
  return curves.empty() ? MObject() : curves.front();
}

}  // namespace

void MthExportZQR::BuildModelMotions() {
  const MthExportSettings& s = settings_;
  for (int j = 0; j < nodeCount; ++j) {
    MthNodeEntry& entry = nodes[static_cast<size_t>(j)];
    if (DtShapeGetOriginalID(j) != -1 || !entry.isMesh) continue;
    bool hasTargets = entry.morphTargetCount() != 0;
    bool keyed = mthHasShapeKeyAnim(j);
    // The switches are read only where there is something to switch.
    MthMorphShapeAttributes a;
    if (hasTargets || keyed) mthGetMorphShapeAttributes(j, &a);
    bool targets = a.buildTargets && hasTargets;
    bool blend = s.morphTargetSource == 0 && targets;
    bool shapes = a.buildShapeKeys && ((s.morphTargetSource == 0 && !targets) || s.morphTargetSource == 1) && keyed;
    if (!blend && !shapes && !s.outputMaterialMotion && !s.outputTexture) continue;
    ZQR_HANDLE modelMotion{};
    zqCreateHandle(&modelMotion, 1, ZQM_MODELMOT);
    // A node without a Motion element leaves the model motion unlinked.
    if (zqIsValidHandle(&entry.motion)) zqSetHandle(&entry.motion, 0, ZQM_ITEM, &modelMotion);
    int flags = 0;
    if (blend) {
      if (s.morphWtMotionKeyType == 0)
        flags = 1;
      else if (s.morphWtMotionKeyType == 1 || s.morphWtMotionKeyType == 2)
        BuildMorphTargets(j, &modelMotion);
    }
    // The DXG2 translator always asks for shape keys at the curve's key times.
    if (shapes && a.shapeKeyType == 0)
      flags |= 2;
    else if (shapes && (a.shapeKeyType == 1 || a.shapeKeyType == 2))
      mthiSetShapeKeyFrame(j, &modelMotion);
    if (flags != 0) BuildSampledModelMotion(j, &modelMotion, flags);
  }
}

// A shape key reads only its own mesh: its points are taken as they stand
// now, in the space the scene layer uses, instead of rebuilding the whole
// scene layer at every frame.
int MthExportZQR::BuildCurrentVertices(int node, ZQR_HANDLE* owner, int index) {
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  MFnMesh mesh;
  MSpace::Space space = MSpace::kTransform;
  if (DtExtGetTransformMode() != 0) {
    mesh.setObject(shape);
  } else {
    MDagPath path;
    MFnDagNode(shape).getPath(path);
    mesh.setObject(path);
    space = MSpace::kWorld;
  }
  MPointArray& points = framePoints_;
  if (!mesh.getPoints(points, space)) points.clear();
  int count = static_cast<int>(points.length());
  if (count <= 0) return count;
  // The unit's size asked once, not for every coordinate.
  double perUnit = MDistance::uiToInternal(1.0);
  std::vector<float>& values = frameFloats_;
  values.resize(3 * static_cast<size_t>(count));
  // Through float first, as the scene layer keeps them; in the internal
  // unit itself the division changes nothing and is left out.
  auto convert = [&](auto divide) {
    for (int v = 0; v < count; ++v) {
      const MPoint& p = points[static_cast<unsigned>(v)];
      float* value = &values[3 * static_cast<size_t>(v)];
      value[0] = static_cast<float>(divide(static_cast<float>(p.x)));
      value[1] = static_cast<float>(divide(static_cast<float>(p.y)));
      value[2] = static_cast<float>(divide(static_cast<float>(p.z)));
    }
  };
  if (perUnit == 1.0)
    convert([](float x) { return x; });
  else
    convert([perUnit](float x) { return x / perUnit; });
  // Each frame's list is new memory: its rows are written once.
  ZQR_HANDLE list{};
  zqCreateFloatXRunHandle(&list, count, ZQM_VECTOR3, IdsFromZero(count), ZQM_VALUE, values.data(), 3);
  zqSetHandle(owner, index, ZQM_VERTEX, &list);
  return count;
}

void MthExportZQR::BuildSampledModelMotion(int node, ZQR_HANDLE* modelMotion, int flags) {
  // The frames the loop below visits, so that no key is left unwritten.
  int frames = SampledFrameCount();
  ZQR_HANDLE shapeKeys{}, morphs{};
  if ((flags & 2) != 0 && frames > 0) {
    zqCreateHandle(&shapeKeys, frames, ZQM_SHAPEKEY);
    zqSetHandle(modelMotion, 0, ZQM_SHAPEKEY, &shapeKeys);
  }
  if ((flags & 1) != 0) {
    int count = static_cast<int>(PairedMorphWeights(node).size());
    if (count > 0) {
      zqCreateHandle(&morphs, count, ZQM_MORPHTARGET);
      zqSetHandle(modelMotion, 0, ZQM_MORPHTARGET, &morphs);
      BuildSampledMorphTargets(node, &morphs, frames);
    }
  }
  MFrameUtil keep;
  MTime t = MAnimControl::minTime();
  MTime end = MAnimControl::maxTime();
  for (int k = 0; k < frames && t <= end; ++k, t = MTime(t.value() + 1, t.unit())) {
    mthSetCurrentTime(t);
    float f = static_cast<float>(t.value());
    if (zqIsValidHandle(&shapeKeys)) SetShapeKey(node, k, f, &shapeKeys);
    if (zqIsValidHandle(&morphs)) SetMorphWeightKey(node, k, f, &morphs);
  }
}

void MthExportZQR::mthiSetShapeKeyFrame(int node, ZQR_HANDLE* modelMotion) {
  MObject shape;
  if (!DtShapeGetShapeNode(node, shape) || shape.isNull()) {
    mthPrintf("mthiSetShapeKeyFrame: shapeNode not found");
    return;
  }
  std::vector<float> times;
  for (const MObject& curveNode : mthCurvesInto(shape, "kxShapeKey")) {
    MFnAnimCurve curve(curveNode);
    unsigned keys = curve.numKeys();
    bool bounds = settings_.addRangeBoundKeys && keys > 0;
    if (bounds && settings_.animStartFrame < curve.time(0).value()) times.push_back(settings_.animStartFrame);
    for (unsigned k = 0; k < keys; ++k) times.push_back(static_cast<float>(curve.time(k).value()));
    if (bounds && curve.time(keys - 1).value() < settings_.animEndFrame) times.push_back(settings_.animEndFrame);
  }
  if (times.empty()) return;
  int count = static_cast<int>(times.size());
  ZQR_HANDLE list{};
  zqCreateHandle(&list, count, ZQM_SHAPEKEY);
  zqSetHandle(modelMotion, 0, ZQM_SHAPEKEY, &list);
  MFrameUtil keep;
  MTime::Unit unit = MAnimControl::currentTime().unit();
  for (int k = 0; k < count; ++k) {
    mthSetCurrentTime(MTime(times[static_cast<size_t>(k)], unit));
    SetShapeKey(node, k, times[static_cast<size_t>(k)], &list);
  }
}

void MthExportZQR::SetShapeKey(int node, int index, float frame, ZQR_HANDLE* list) {
  const MthNodeEntry& entry = nodes[static_cast<size_t>(node)];
  int source = settings_.morphTargetSource;
  if (!mthHasShapeKeyAnim(node)) return;
  MthMorphShapeAttributes a;
  mthGetMorphShapeAttributes(node, &a);
  bool targets = a.buildTargets && entry.morphTargetCount() != 0;
  if (!a.buildShapeKeys || !(source == 1 || (source == 0 && !targets))) return;
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  MFnMesh mesh(shape);
  zqSetValueFloat(list, index, ZQM_FRAME, frame);
  zqSetValueBool(list, index, ZQM_USEPOSITION, a.shapeVertex);
  zqSetValueBool(list, index, ZQM_USENORMAL, a.shapeNormal);
  zqSetValueBool(list, index, ZQM_USEVTXCOLOR, a.shapeColor);
  zqSetValueBool(list, index, ZQM_USEUV, a.shapeUV);
  zqSetValueBool(list, index, ZQM_USETANGENT, a.shapeTangent);
  if (const auto geometry = mthGetMorphShapeHooks().geometry) {
    geometry(this, node, -1, list, index);
    return;
  }
  if (a.shapeVertex) BuildCurrentVertices(node, list, index);
  if (a.shapeNormal) BuildNormals(node, list, index, mesh);
  if (a.shapeColor) BuildVertexColors(node, list, index, mesh);
  if (a.shapeUV) BuildTexCoords(list, index, mesh);
  if (a.shapeTangent) BuildTangentSpace(list, index, mesh);
  if (entry.hasBackFaces && a.shapeNormal) AppendBackNormals(node, list, index, mesh);
}

void MthExportZQR::BuildUserDataKeys() {
  if (!settings_.outputNodeUserDataMotion) return;
  for (int k = 0; k < nodeCount; ++k) {
    MthNodeEntry& entry = nodes[static_cast<size_t>(k)];
    if (mthIsAttrAnimated(k, "kxUserFloatKey")) BuildUserFloatKeys(k, &entry.motion);
    if (mthIsAttrAnimated(k, "kxUserIntegerKey")) BuildUserIntegerKeys(k, &entry.motion);
  }
}

void MthExportZQR::BuildUserFloatKeys(int node, ZQR_HANDLE* motion) {
  MObject curveNode = CurveInto(node, "kxUserFloatKey");
  if (curveNode.isNull()) return;
  MFnAnimCurve curve(curveNode);
  MthCurveKeyReader keys(curve);
  // A curve with no key inside the range gives none, not its margin keys.
  MthKeyRange range = KeyRange();
  int first = 0, last = -1;
  mthSelectKeysStrict(keys, range.start, range.end, &first, &last);
  if (last < first) return;
  ZQR_HANDLE out{};
  MthKeyChannel channel{kUserFloatCode, false, false, 0, {}};
  if (mthGetKeysByType(settings_.nodeUserDataMotkeyType, &out, keys, channel, range) > 0 &&
      zqIsValidHandle(motion))
    zqSetHandle(motion, 0, ZQM_NODEUSER_FLOAT, &out);
}

void MthExportZQR::BuildUserIntegerKeys(int node, ZQR_HANDLE* motion) {
  int mode = settings_.nodeUserDataMotIntp;
  if (mode == 0) {
    MthMorphShapeAttributes a;
    mthGetMorphShapeAttributes(node, &a);
    // Without a usable per-node choice the keys step without types.
    mode = a.userIntegerInterpType >= 0 && a.userIntegerInterpType <= 2 ? a.userIntegerInterpType : 0;
  } else if (mode != 1 && mode != 2) {
    return;
  }
  MObject curveNode = CurveInto(node, "kxUserIntegerKey");
  if (curveNode.isNull()) return;
  MFnAnimCurve curve(curveNode);
  int n = static_cast<int>(curve.numKeys());
  if (n == 0) return;
  ZQR_HANDLE list{};
  zqCreateHandle(&list, n, mode == 0 ? ZQM_UIDKEY : ZQM_TUIDKEY);
  for (int j = 0; j < n; ++j) {
    zqSetValueFloat(&list, j, ZQM_FRAME, static_cast<float>(curve.time(static_cast<unsigned>(j)).value()));
    // Truncated toward zero; values no 32-bit integer holds stop at its ends.
    double value = std::trunc(mthGetKeyValue(static_cast<unsigned>(j), curve));
    if (!(value >= -2147483648.0)) value = -2147483648.0;
    if (value > 2147483647.0) value = 2147483647.0;
    zqSetValueUint32(&list, j, ZQM_ID, static_cast<uint32_t>(static_cast<int32_t>(value)));
    if (mode != 0)
      zqSetValueSint32(&list, j, ZQM_TYPE, j == n - 1 ? kMthMayaLastKey : (mode == 1 ? kMthMayaConstant : kMayaOneShot));
  }
  if (zqIsValidHandle(motion)) zqSetHandle(motion, 0, ZQM_NODEUSER_UID, &list);
}
