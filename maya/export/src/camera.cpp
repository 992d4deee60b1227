// Cameras: the lookAt rig around a camera and its Camera element.
#include "exporter.h"

#include <mdt.h>
#include <mth_rig.h>

#include <maya/render.h>

#include <cmath>

namespace {

// Climbs from the camera shape to a transform and from there to a lookAt node. All parents are
// tried because a shape can be instanced, and the first match wins. Without a match the result is
// a null object.
bool FindLookAt(const MObject& shape, MObject* lookAt) {
  MFnDagNode camera(shape);
  for (unsigned i = 0; i < camera.parentCount(); ++i) {
    MObject parent = camera.parent(i);
    if (parent.apiType() != MFn::kTransform) continue;
    MFnDagNode transform(parent);
    for (unsigned j = 0; j < transform.parentCount(); ++j)
      if (transform.parent(j).apiType() == MFn::kLookAt) {
        *lookAt = transform.parent(j);
        return true;
      }
  }
  *lookAt = MObject::kNullObj;
  return false;
}

// Follows what feeds the lookAt's worldUpMatrix and accepts a transform only if it has a locator
// as a direct child. Any other source counts as no up object, which makes the rig one with a roll.
bool FindUpObject(const MObject& lookAt, MObject* up) {
  MPlug plug = MFnDependencyNode(lookAt).findPlug("worldUpMatrix");
  MPlugArray sources;
  if (!plug.isNull() && plug.connectedTo(sources, true, false))
    for (unsigned i = 0; i < sources.length(); ++i) {
      MObject node = sources[i].node();
      if (node.apiType() != MFn::kTransform) continue;
      MFnDagNode dag(node);
      for (unsigned j = 0; j < dag.childCount(); ++j)
        if (dag.child(j).apiType() == MFn::kLocator) {
          *up = node;
          return true;
        }
    }
  *up = MObject::kNullObj;
  return false;
}

// Takes the first transform that drives any child plug of a target element. When there is none,
// aim is left as it was.
void FindAimTarget(const MObject& lookAt, MObject* aim) {
  MPlug target = MFnDependencyNode(lookAt).findPlug("target");
  if (target.isNull()) return;
  unsigned count = target.numElements();
  for (unsigned i = 0; i < count; ++i) {
    MPlug element = target.elementByLogicalIndex(i);
    for (unsigned j = 0; j < element.numChildren(); ++j) {
      MPlugArray sources;
      if (!element.child(j).connectedTo(sources, true, false)) continue;
      // hasFn also accepts types derived from transform, such as joints, where an apiType
      // comparison would not.
      for (unsigned k = 0; k < sources.length(); ++k)
        if (sources[k].node().hasFn(MFn::kTransform)) {
          *aim = sources[k].node();
          return;
        }
    }
  }
}

}  // namespace

void MthExportZQR::GetCameraTarget(int node) {
  MthCameraTarget* target = nodes[static_cast<size_t>(node)].cameraTarget.get();
  if (!target) return;
  // Set before the search, so the early return below leaves a plain camera. Kind 1 is a rig with
  // aim and roll, kind 2 one with aim and up object.
  target->targetKind = 0;
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  if (!FindLookAt(shape, &target->lookAt)) return;
  if (FindUpObject(target->lookAt, &target->upObject)) {
    target->targetKind = 2;
    MarkSkipTree(target->upObject);
  } else {
    target->targetKind = 1;
    // Read only for kind 1, the one case in which BuildCamera writes a roll.
    target->twist = mthGetIkTwist(target->lookAt);
  }
  FindAimTarget(target->lookAt, &target->aimTarget);
  MarkSkipTree(target->aimTarget);
}

void MthExportZQR::GetCameraTargetPosition(const MObject& object, float out[3]) {
  out[0] = out[1] = out[2] = 0;
  // A rig can lack an aim transform; its target is then written as the origin.
  if (object.isNull()) return;
  mthGetWorldTranslation(object, out);
  // Node translations are written in the user's unit; targets follow them.
  for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(MDistance::internalToUI(out[k]));
}

void MthExportZQR::BuildCamera(int node, ZQR_HANDLE* nodeHandle) {
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  MFnCamera camera(shape);
  ZQR_HANDLE item{};
  zqCreateHandle(&item, 1, ZQM_CAMERA);
  zqSetValueSint32(&item, 0, ZQM_ID, cameraCount);
  zqSetHandle(nodeHandle, 0, ZQM_ITEM, &item);
  // An instanced camera shape has no rig record: a plain camera.
  static const MthCameraTarget kPlain;
  const MthCameraTarget* target = nodes[static_cast<size_t>(node)].cameraTarget.get();
  if (!target) target = &kPlain;
  zqSetValueSint32(&item, 0, ZQM_TYPE, target->targetKind);
  if (target->targetKind == 1 || target->targetKind == 2) {
    float position[3];
    GetCameraTargetPosition(target->aimTarget, position);
    zqSetFloatX(&item, 0, ZQM_TARGET, position);
    if (target->targetKind == 1) {
      zqSetValueFloat(&item, 0, ZQM_ROLL, target->twist);
    } else {
      GetCameraTargetPosition(target->upObject, position);
      zqSetFloatX(&item, 0, ZQM_UPTARGET, position);
    }
  }
  double nearClip = camera.nearClippingPlane();
  double farClip = camera.farClippingPlane();
  double aspect = camera.aspectRatio();
  double focal = camera.focalLength();
  double aperture = camera.verticalFilmAperture();
  // The film aperture is in inches and the focal length in millimetres, hence the 25.4. The result
  // is the vertical angle in radians: an aperture of 1 and a focal length of 25.4 give 2 *
  // atan(0.5), about 0.927.
  double angle = 2.0 * std::atan((aperture * 0.5) / (focal / 25.4));
  zqSetValueFloat(&item, 0, ZQM_IMAGEASPECT, static_cast<float>(aspect));
  zqSetValueFloat(&item, 0, ZQM_ANGLE, static_cast<float>(angle));
  // The clip planes are lengths and need the same unit as the targets; aspect and angle do not.
  zqSetValueFloat(&item, 0, ZQM_NEARZ, static_cast<float>(MDistance::internalToUI(nearClip)));
  zqSetValueFloat(&item, 0, ZQM_FARZ, static_cast<float>(MDistance::internalToUI(farClip)));
}
