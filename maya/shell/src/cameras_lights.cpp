// The camera and light tables that the DAG walk fills, and the camera
// queries over them.
#include "layer.h"

#include <maya/render.h>

#include <algorithm>
#include <cmath>

namespace {

// Both tables stay null until a reset or a first add creates them, so null means "no table" while
// an empty vector means "a table without entries".
std::unique_ptr<std::vector<mdt::DtCameraEntry>> cameras;
std::unique_ptr<std::vector<mdt::DtLightEntry>> lights;
// One buffer serves every matrix query; the pointer handed out sees its values change with the
// next successful one.
float matrixBuffer[16];

// Camera directions are asked in the camera's own space.
constexpr MSpace::Space kCameraSpace = MSpace::kPreTransform;
constexpr double kDegreesPerRadian = 57.29577950560105;
const char* const kFunctionSetError = "Error in getting the camera function set\n";

// The pointer aims into the vector, so it holds only until the table grows, is reset or is freed.
const mdt::DtCameraEntry* Camera(int cameraID) {
  if (!cameras || cameraID < 0 || cameraID >= static_cast<int>(cameras->size())) return nullptr;
  return &(*cameras)[cameraID];
}

// A camera query of one number: `invalid` for a bad index (result 0), `failed`
// when the function set does not bind (result 1).
template <class Read>
int CameraNumber(int cameraID, float* out, float invalid, float failed, bool report, Read read) {
  // The two failures differ for the caller: a bad index answers 0, an unbound function set answers
  // 1 and shows only in the value written.
  const mdt::DtCameraEntry* entry = Camera(cameraID);
  if (!entry) {
    *out = invalid;
    return 0;
  }
  MStatus status;
  MFnCamera fn(entry->camera, &status);
  if (!status) {
    if (report) DtErrorPrintf("%s", kFunctionSetError);
    *out = failed;
    return 1;
  }
  *out = static_cast<float>(read(fn));
  return 1;
}

}  // namespace

namespace mdt {

const std::vector<DtCameraEntry>* CameraTable() { return cameras.get(); }
const std::vector<DtLightEntry>* LightTable() { return lights.get(); }

// Works on the reversed view direction, in degrees. A view along -Z with +Y up gives r = (0, 0,
// 1), hence a = 90, b = 0, c = 0; a view along +X gives b = -90, wrapped to 270. A zero up vector
// becomes +Y so that the division by its length holds, and the clamp keeps rounding from pushing
// acos out of its domain.
void CameraAngles(const MVector& up0, const MVector& view, float* a, float* b, float* c) {
  MVector up = up0 == MVector(0, 0, 0) ? MVector(0, 1, 0) : up0;
  MVector r = -view;
  *a = DtVectorAngle(static_cast<float>(r.y), static_cast<float>(std::sqrt(r.x * r.x + r.z * r.z)));
  float turn = DtVectorAngle(static_cast<float>(r.z), static_cast<float>(r.x));
  if (turn < 0) turn += 360;
  *b = turn;
  // The angle between the up direction and +Y.
  *c = static_cast<float>(std::acos(std::clamp(up.y / up.length(), -1.0, 1.0)) * 180 / 3.141592654);
}

}  // namespace mdt

void DtCameraTableReset() {
  if (!cameras) cameras = std::make_unique<std::vector<mdt::DtCameraEntry>>();
  cameras->clear();
}

void DtLightTableReset() {
  if (!lights) lights = std::make_unique<std::vector<mdt::DtLightEntry>>();
  lights->clear();
}

void DtCameraTableFree() { cameras.reset(); }
void DtLightTableFree() { lights.reset(); }

int DtCameraAdd(const MObject& transform, const MObject& camera) {
  // Without the camera table option nothing is stored and the answer is 0.
  if (!DtExtGetCameraTable()) return 0;
  if (!cameras) DtCameraTableReset();
  MFnCamera fn(camera);
  // Kind 2 is an orthographic camera, 1 any other.
  cameras->push_back({fn.isOrtho() ? 2 : 1, camera, transform});
  return 1;
}

int DtLightAdd(const MObject& transform, const MObject& light) {
  struct Kind {
    MFn::Type type;
    int kind;
    float factor;
  };
  // The first matching row wins. The factor is stored beside the intensity, not multiplied in.
  static const Kind kKinds[] = {{MFn::kAmbientLight, 4, 1.0f},
                                {MFn::kDirectionalLight, 2, 1.0f},
                                {MFn::kPointLight, 1, 1.4f},
                                {MFn::kSpotLight, 3, 1.5f}};
  for (const Kind& k : kKinds) {
    if (!light.hasFn(k.type)) continue;
    double intensity = 0;
    MFnDependencyNode fn(light);
    MObject attribute = fn.attribute("intensity");
    // An unreadable intensity counts as 0; the light is still listed.
    if (attribute.isNull() || !MPlug(light, attribute).getValue(intensity, MDGContext::fsNormal)) intensity = 0;
    if (!lights) DtLightTableReset();
    lights->push_back({k.kind, static_cast<float>(intensity), k.factor, light, transform});
    break;
  }
  // Also reached for a light of none of the four types, which adds no entry.
  return 1;
}

// Takes x before y, unlike atan2, and answers in degrees from above -180 up to 180. The zero cases
// come first because the division needs a nonzero x. For (-1, 1) atan gives -45, and adding 180
// yields 135; for (-1, -1) it gives 45, and subtracting 180 yields -135.
float DtVectorAngle(float x, float y) {
  if (x == 0) return y == 0 ? 0.0f : y > 0 ? 90.0f : -90.0f;
  if (y == 0) return x > 0 ? 0.0f : 180.0f;
  float a = static_cast<float>(std::atan(y / x) * kDegreesPerRadian);
  if (x > 0) return a;
  return y > 0 ? static_cast<float>(a + 180.0) : static_cast<float>(a - 180.0);
}

int DtCameraGetPosition(int cameraID, float* x, float* y, float* z) {
  *x = *y = *z = 0;
  const mdt::DtCameraEntry* entry = Camera(cameraID);
  if (!entry) return 0;
  MStatus status;
  MFnCamera fn(entry->camera, &status);
  // Here the answer is still 1, with the position left at the origin.
  if (!status) {
    DtErrorPrintf("%s", kFunctionSetError);
    return 1;
  }
  MDagPath path;
  MFnDagNode(entry->transform).getPath(path);
  // The eye point is local to the camera; the transform's inclusive matrix carries it to world
  // space.
  MPoint eye = fn.eyePoint(kCameraSpace) * path.inclusiveMatrix();
  *x = static_cast<float>(eye.x);
  *y = static_cast<float>(eye.y);
  *z = static_cast<float>(eye.z);
  return 1;
}

int DtCameraGetOrientation(int cameraID, float* a, float* b, float* c) {
  const mdt::DtCameraEntry* entry = Camera(cameraID);
  if (!entry) {
    *a = *b = *c = 0;
    return 0;
  }
  MStatus status;
  MFnCamera fn(entry->camera, &status);
  // Unlike a bad index, this leaves the three outputs untouched.
  if (!status) {
    DtErrorPrintf("%s", kFunctionSetError);
    return 0;
  }
  // Both directions are local, so the transform's own rotation is not part of these angles.
  mdt::CameraAngles(fn.upDirection(kCameraSpace), fn.viewDirection(kCameraSpace), a, b, c);
  return 1;
}

int DtCameraGetMatrix(int cameraID, float** matrix) {
  const mdt::DtCameraEntry* entry = Camera(cameraID);
  if (!entry) {
    *matrix = nullptr;
    return 0;
  }
  MDagPath path;
  MFnDagNode(entry->transform).getPath(path);
  float values[4][4];
  path.inclusiveMatrix().get(values);
  // Row by row, so the world translation lands in elements 12 to 14.
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) matrixBuffer[r * 4 + col] = values[r][col];
  *matrix = matrixBuffer;
  return 1;
}

int DtCameraGetAspect(int cameraID, float* aspect) {
  // The one number query that stays silent when the function set fails.
  return CameraNumber(cameraID, aspect, 1.0f, 0.0f, false, [](MFnCamera& fn) { return fn.aspectRatio(); });
}

int DtCameraGetNearClip(int cameraID, float* nearClip) {
  return CameraNumber(cameraID, nearClip, 1.0f, 0.0f, true, [](MFnCamera& fn) { return fn.nearClippingPlane(); });
}

int DtCameraGetFarClip(int cameraID, float* farClip) {
  return CameraNumber(cameraID, farClip, 1.0f, 0.0f, true, [](MFnCamera& fn) { return fn.farClippingPlane(); });
}

int DtCameraGetFocalDistance(int cameraID, float* focal) {
  *focal = 1.0f;
  // This is the lens's focal length, which Maya keeps in millimetres; either failure gives 1.
  return CameraNumber(cameraID, focal, 1.0f, 1.0f, true, [](MFnCamera& fn) { return fn.focalLength(); });
}
