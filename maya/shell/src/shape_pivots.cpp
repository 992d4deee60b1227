// The pivots of a shape entry's transform as the static node walk reads
// them, and the number of UV sets the walk kept for a mesh entry.
#include "layer.h"

#include <maya/transform.h>

namespace {

mdt::DtShapeEntry* Entry(int shapeID) {
  mdt::DtSceneLocal* t = mdt::ShapeTable();
  if (!t || shapeID < 0 || shapeID >= t->shapeCount) return nullptr;
  return &t->shapes[static_cast<size_t>(shapeID)];
}

// The transform is asked through its own path, so that world-space answers
// follow the path the node is first reached by. The output is written only
// when the host answered.
template <class Value>
int Pivot(int shapeID, float out[3], int space, Value (MFnTransform::*query)(MSpace::Space, MStatus*) const) {
  mdt::DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  MStatus status;
  MFnDagNode node(e->transform, &status);
  if (!status) return 0;
  MDagPath path;
  if (!node.getPath(path)) return 0;
  MFnTransform fn(path, &status);
  if (!status) return 0;
  Value value = (fn.*query)(static_cast<MSpace::Space>(space), &status);
  if (!status) return 0;
  out[0] = static_cast<float>(value.x);
  out[1] = static_cast<float>(value.y);
  out[2] = static_cast<float>(value.z);
  return 1;
}

}  // namespace

int DtShapeGetRotatePivot(int shapeID, float pivot[3], int space) {
  return Pivot(shapeID, pivot, space, &MFnTransform::rotatePivot);
}

int DtShapeGetScalePivot(int shapeID, float pivot[3], int space) {
  return Pivot(shapeID, pivot, space, &MFnTransform::scalePivot);
}

int DtShapeGetRotatePivotTranslation(int shapeID, float translation[3], int space) {
  return Pivot(shapeID, translation, space, &MFnTransform::rotatePivotTranslation);
}

int DtShapeGetScalePivotTranslation(int shapeID, float translation[3], int space) {
  return Pivot(shapeID, translation, space, &MFnTransform::scalePivotTranslation);
}

int DtShapeGetUVSetCount(int shapeID, int* count) {
  mdt::DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  *count = e->geometry ? e->geometry->uvSetCount : 0;
  return 1;
}
