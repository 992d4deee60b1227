// Camera, light and shader function sets over the nodes' attributes.
#include "scene.h"

#include <maya/render.h>

using kxmaya::detail::SetStatus;

namespace {

// A missing attribute gives the fallback and kFailure. The callers test for a null object first
// and report kInvalidParameter, so the two cases can be told apart by status.
double ReadNumber(const MFnDependencyNode& fn, const char* attribute, double fallback, MStatus* status) {
  MStatus found;
  MPlug plug = fn.findPlug(attribute, &found);
  SetStatus(status, found ? MStatus::kSuccess : MStatus::kFailure);
  return found ? plug.asDouble() : fallback;
}

// A colour is a compound attribute whose three children are read in order as red, green and blue.
// An attribute with another number of children counts as a failure, the same as a missing one.
MColor ReadColor(const MFnDependencyNode& fn, const char* attribute, MStatus* status) {
  MStatus found;
  MPlug plug = fn.findPlug(attribute, &found);
  if (!found || plug.numChildren() != 3) {
    SetStatus(status, MStatus::kFailure);
    return MColor();
  }
  SetStatus(status, MStatus::kSuccess);
  return MColor(plug.child(0).asFloat(), plug.child(1).asFloat(), plug.child(2).asFloat());
}

// Shared by the setObject methods that take an MObject. An object of the wrong kind leaves the
// function set empty instead of on its former node. Base cannot be deduced from the arguments, so
// callers name both types.
template <class Fn, class Base>
MStatus Bind(Fn& fn, const MObject& object, MFn::Type kind) {
  if (!object.hasFn(kind)) {
    fn.Base::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  // The call is qualified with Base because Fn's own setObject calls Bind, and an unqualified call
  // would recurse without end.
  return fn.Base::setObject(object);
}

}  // namespace

// ---- MFnCamera

MFnCamera::MFnCamera(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
// Inside a constructor the call resolves to this class's own setObject, so the kind test for
// cameras applies from the start.
MFnCamera::MFnCamera(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

MStatus MFnCamera::setObject(const MObject& object) { return Bind<MFnCamera, MFnDagNode>(*this, object, MFn::kCamera); }

// Written out because Bind takes an MObject. The base receives the path itself, so the instance
// the caller chose is not reduced to its node.
MStatus MFnCamera::setObject(const MDagPath& path) {
  if (!path.hasFn(MFn::kCamera)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

// On failure the result is 0, which can also be a real value, so a caller who needs the difference
// has to read the status.
double MFnCamera::Number(const char* attribute, MStatus* status) const {
  if (object_.isNull()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return 0;
  }
  return ReadNumber(*this, attribute, 0, status);
}

// The attribute is read as a number and any value but 0 counts as true. A failed read gives 0 and
// so false.
bool MFnCamera::isOrtho(MStatus* status) const { return Number("orthographic", status) != 0; }

// In its own space a camera sits at the origin. In world space the origin times the path's matrix
// leaves just the translation: a camera moved to (0, 5, 10) gives that point.
MPoint MFnCamera::eyePoint(MSpace::Space space, MStatus* status) const {
  MDagPath path;
  // The path is looked up only for world space, so a query in another space does not depend on
  // finding one.
  if (object_.isNull() || (space == MSpace::kWorld && !getPath(path))) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MPoint();
  }
  SetStatus(status, MStatus::kSuccess);
  return space == MSpace::kWorld ? MPoint::origin * path.inclusiveMatrix() : MPoint::origin;
}

// Shared by the three direction queries. Multiplying a vector by the matrix leaves out its
// translation, so moving the camera does not change the result.
MVector MFnCamera::Direction(const MVector& local, MSpace::Space space, MStatus* status) const {
  MDagPath path;
  if (object_.isNull() || (space == MSpace::kWorld && !getPath(path))) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MVector();
  }
  SetStatus(status, MStatus::kSuccess);
  // normal() takes the scale back out: under a uniform scale of 2, (0, 0, -1) becomes (0, 0, -2)
  // and then (0, 0, -1) again. The other branch returns local untouched, so callers have to pass a
  // unit vector.
  return space == MSpace::kWorld ? (local * path.inclusiveMatrix()).normal() : local;
}

// A Maya camera looks down its own negative Z axis, with +Y up and +X to the right; the next two
// methods rely on the same axes.
MVector MFnCamera::viewDirection(MSpace::Space space, MStatus* status) const {
  return Direction(MVector(0, 0, -1), space, status);
}

MVector MFnCamera::upDirection(MSpace::Space space, MStatus* status) const {
  return Direction(MVector(0, 1, 0), space, status);
}

MVector MFnCamera::rightDirection(MSpace::Space space, MStatus* status) const {
  return Direction(MVector(1, 0, 0), space, status);
}

// Width over height of the film aperture: 1.5 by 1.0 gives 1.5. A vertical aperture of 0 is
// refused before the division. All failures end as 0 with kFailure, even a null object, for which
// Number itself reports kInvalidParameter.
double MFnCamera::aspectRatio(MStatus* status) const {
  MStatus a, b;
  double h = Number("horizontalFilmAperture", &a), v = Number("verticalFilmAperture", &b);
  bool ok = a && b && v != 0;
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kFailure);
  return ok ? h / v : 0;
}

double MFnCamera::nearClippingPlane(MStatus* status) const { return Number("nearClipPlane", status); }
double MFnCamera::farClippingPlane(MStatus* status) const { return Number("farClipPlane", status); }
double MFnCamera::focalLength(MStatus* status) const { return Number("focalLength", status); }
double MFnCamera::horizontalFilmAperture(MStatus* status) const { return Number("horizontalFilmAperture", status); }
double MFnCamera::verticalFilmAperture(MStatus* status) const { return Number("verticalFilmAperture", status); }
// The attribute is called "orthographicWidth", unlike the method. The strings in these getters
// must match the node's attribute names, or the read ends in kFailure.
double MFnCamera::orthoWidth(MStatus* status) const { return Number("orthographicWidth", status); }
double MFnCamera::centerOfInterest(MStatus* status) const { return Number("centerOfInterest", status); }

// ---- Lights

MFnLight::MFnLight(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnLight::MFnLight(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// Accepts every light in the kind table, as ambient, directional, point, spot, area and volume
// lights all have kLight as parent.
MStatus MFnLight::setObject(const MObject& object) { return Bind<MFnLight, MFnDagNode>(*this, object, MFn::kLight); }

MStatus MFnLight::setObject(const MDagPath& path) {
  if (!path.hasFn(MFn::kLight)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

double MFnLight::Number(const char* attribute, MStatus* status) const {
  if (object_.isNull()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return 0;
  }
  return ReadNumber(*this, attribute, 0, status);
}

// A null object gives kInvalidParameter, while a light without a usable "color" attribute gives
// kFailure from ReadColor.
MColor MFnLight::color(MStatus* status) const {
  if (object_.isNull()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MColor();
  }
  return ReadColor(*this, "color", status);
}

// The attribute is read as a double and narrowed to float afterwards, so digits beyond float
// precision are lost.
float MFnLight::intensity(MStatus* status) const { return static_cast<float>(Number("intensity", status)); }

MFnSpotLight::MFnSpotLight(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnSpotLight::MFnSpotLight(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// Narrower than MFnLight: a point light is refused here though MFnLight takes it.
MStatus MFnSpotLight::setObject(const MObject& object) {
  return Bind<MFnSpotLight, MFnDagNode>(*this, object, MFn::kSpotLight);
}

MStatus MFnSpotLight::setObject(const MDagPath& path) {
  if (!path.hasFn(MFn::kSpotLight)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

// The cone values go through MFnLight's Number, so they share its results for a null object and a
// missing attribute.
double MFnSpotLight::coneAngle(MStatus* status) const { return Number("coneAngle", status); }
double MFnSpotLight::penumbraAngle(MStatus* status) const { return Number("penumbraAngle", status); }
double MFnSpotLight::dropOff(MStatus* status) const { return Number("dropoff", status); }

// ---- Shaders

MFnLambertShader::MFnLambertShader(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }

// Takes more than plain lambert nodes. kReflect has kLambert as parent, so blinn, phong, phongE
// and anisotropic nodes pass too; a layeredShader hangs directly under kDependencyNode and is
// refused.
MStatus MFnLambertShader::setObject(const MObject& object) {
  return Bind<MFnLambertShader, MFnDependencyNode>(*this, object, MFn::kLambert);
}

// Base of all the colour getters, including those of MFnReflectShader. It tests for a null object
// before looking for the attribute.
MColor MFnLambertShader::Color(const char* attribute, MStatus* status) const {
  if (object_.isNull()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MColor();
  }
  return ReadColor(*this, attribute, status);
}

// Returns float, unlike the Number of cameras and lights, to suit the shader getters, which all
// give floats.
float MFnLambertShader::Number(const char* attribute, MStatus* status) const {
  if (object_.isNull()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return 0;
  }
  return static_cast<float>(ReadNumber(*this, attribute, 0, status));
}

MColor MFnLambertShader::color(MStatus* status) const { return Color("color", status); }
MColor MFnLambertShader::ambientColor(MStatus* status) const { return Color("ambientColor", status); }
MColor MFnLambertShader::incandescence(MStatus* status) const { return Color("incandescence", status); }
MColor MFnLambertShader::transparency(MStatus* status) const { return Color("transparency", status); }
// The attributes carry no "Coeff": the methods diffuseCoeff and translucenceCoeff read "diffuse"
// and "translucence".
float MFnLambertShader::diffuseCoeff(MStatus* status) const { return Number("diffuse", status); }
float MFnLambertShader::translucenceCoeff(MStatus* status) const { return Number("translucence", status); }

MFnReflectShader::MFnReflectShader(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }

// A plain lambert fails this test because kLambert is the parent of kReflect and not the other way
// round. Bind goes straight to MFnDependencyNode, so the test in MFnLambertShader is not run; any
// kReflect node would pass it anyway.
MStatus MFnReflectShader::setObject(const MObject& object) {
  return Bind<MFnReflectShader, MFnDependencyNode>(*this, object, MFn::kReflect);
}

MColor MFnReflectShader::specularColor(MStatus* status) const { return Color("specularColor", status); }
MColor MFnReflectShader::reflectedColor(MStatus* status) const { return Color("reflectedColor", status); }
float MFnReflectShader::reflectivity(MStatus* status) const { return Number("reflectivity", status); }

MFnPhongShader::MFnPhongShader(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }

// Takes phong nodes but not phongE: kPhongExplorer is a sibling under kReflect, not a child of
// kPhong.
MStatus MFnPhongShader::setObject(const MObject& object) {
  return Bind<MFnPhongShader, MFnDependencyNode>(*this, object, MFn::kPhong);
}

// Reads "cosinePower", an attribute that other shaders lack, hence the narrow kind test above.
float MFnPhongShader::cosPower(MStatus* status) const { return Number("cosinePower", status); }

MFnBlinnShader::MFnBlinnShader(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }

// Phong and anisotropic nodes are refused, though their common colours can still be read through
// MFnReflectShader.
MStatus MFnBlinnShader::setObject(const MObject& object) {
  return Bind<MFnBlinnShader, MFnDependencyNode>(*this, object, MFn::kBlinn);
}

float MFnBlinnShader::eccentricity(MStatus* status) const { return Number("eccentricity", status); }
float MFnBlinnShader::specularRollOff(MStatus* status) const { return Number("specularRollOff", status); }
