// Cameras, lights and shaders as their function sets read them from the
// nodes' attributes.
#pragma once

#include <maya/dag.h>
#include <maya/geometry.h>

// A camera looks down its local -Z with +Y up from its local origin.
class KXMAYA_API MFnCamera : public MFnDagNode {
 public:
  // Starts with no object, so call setObject before the queries below.
  MFnCamera() = default;
  explicit MFnCamera(const MObject& object, MStatus* status = nullptr);
  explicit MFnCamera(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  // Declaring any setObject in a class hides the inherited overloads, so the node and path forms
  // have to stay declared together here. Only the node form is marked as an override.
  MStatus setObject(const MDagPath& path);

  bool isOrtho(MStatus* status = nullptr) const;
  MPoint eyePoint(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
  // By the axis convention above, the object-space answer is (0, 0, -1) for any camera, with up
  // (0, 1, 0) and right (1, 0, 0), which is view cross up. Ask for kWorld to learn how a camera is
  // turned in the scene.
  MVector viewDirection(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
  MVector upDirection(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
  MVector rightDirection(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
  // Horizontal over vertical film aperture.
  double aspectRatio(MStatus* status = nullptr) const;
  double nearClippingPlane(MStatus* status = nullptr) const;
  double farClippingPlane(MStatus* status = nullptr) const;
  double focalLength(MStatus* status = nullptr) const;
  // Maya measures film apertures in inches but focal length in millimetres, so a field of view
  // needs the factor 25.4: an aperture of 1 with a focal length of 25.4 gives 2 * atan(0.5), about
  // 53 degrees.
  double horizontalFilmAperture(MStatus* status = nullptr) const;
  double verticalFilmAperture(MStatus* status = nullptr) const;
  double orthoWidth(MStatus* status = nullptr) const;
  double centerOfInterest(MStatus* status = nullptr) const;

 private:
  // The attribute is chosen by its text, so a misspelt name still compiles and shows up only at
  // run time.
  double Number(const char* attribute, MStatus* status) const;
  MVector Direction(const MVector& local, MSpace::Space space, MStatus* status) const;
};

class KXMAYA_API MFnLight : public MFnDagNode {
 public:
  MFnLight() = default;
  explicit MFnLight(const MObject& object, MStatus* status = nullptr);
  explicit MFnLight(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  MColor color(MStatus* status = nullptr) const;
  float intensity(MStatus* status = nullptr) const;

 protected:
  double Number(const char* attribute, MStatus* status) const;
};

// Constructors are repeated at this level because a virtual call made while the MFnLight part is
// being built does not reach the setObject override here.
class KXMAYA_API MFnSpotLight : public MFnLight {
 public:
  MFnSpotLight() = default;
  explicit MFnSpotLight(const MObject& object, MStatus* status = nullptr);
  explicit MFnSpotLight(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  // Radians.
  double coneAngle(MStatus* status = nullptr) const;
  // Signed in Maya: a positive angle fades outward from the cone's edge, a negative one inward.
  double penumbraAngle(MStatus* status = nullptr) const;
  double dropOff(MStatus* status = nullptr) const;
};

// Shaders are not DAG nodes, so this family has no path constructors or path setObject.
class KXMAYA_API MFnLambertShader : public MFnDependencyNode {
 public:
  MFnLambertShader() = default;
  explicit MFnLambertShader(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;

  MColor color(MStatus* status = nullptr) const;
  MColor ambientColor(MStatus* status = nullptr) const;
  MColor incandescence(MStatus* status = nullptr) const;
  // Per channel and the reverse of alpha: 0 is opaque, and 0.25 means an opacity of 0.75.
  MColor transparency(MStatus* status = nullptr) const;
  float diffuseCoeff(MStatus* status = nullptr) const;
  float translucenceCoeff(MStatus* status = nullptr) const;

 protected:
  MColor Color(const char* attribute, MStatus* status) const;
  float Number(const char* attribute, MStatus* status) const;
};

class KXMAYA_API MFnReflectShader : public MFnLambertShader {
 public:
  MFnReflectShader() = default;
  explicit MFnReflectShader(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;

  MColor specularColor(MStatus* status = nullptr) const;
  MColor reflectedColor(MStatus* status = nullptr) const;
  float reflectivity(MStatus* status = nullptr) const;
};

class KXMAYA_API MFnPhongShader : public MFnReflectShader {
 public:
  MFnPhongShader() = default;
  explicit MFnPhongShader(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  float cosPower(MStatus* status = nullptr) const;
};

class KXMAYA_API MFnBlinnShader : public MFnReflectShader {
 public:
  MFnBlinnShader() = default;
  explicit MFnBlinnShader(const MObject& object, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  // A larger value widens the highlight, whereas a larger cosPower on a Phong narrows it.
  float eccentricity(MStatus* status = nullptr) const;
  float specularRollOff(MStatus* status = nullptr) const;
};
