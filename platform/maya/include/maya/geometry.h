// Geometry values of the host API: spaces, points, vectors, colours,
// rotations, transformation matrices and distance units.
#pragma once

#include <maya/values.h>

class MSpace {
 public:
  // Shape geometry reads alike in every space but kWorld; transform values
  // are local in every space but kWorld.
  enum Space { kInvalid = 0, kTransform = 1, kPreTransform = 2, kPostTransform = 3, kWorld = 4, kLast = 5,
               kObject = kPreTransform };
};

class MQuaternion;
class MEulerRotation;

class KXMAYA_API MVector {
 public:
  enum Axis { kXaxis = 0, kYaxis = 1, kZaxis = 2, kWaxis = 3 };

  MVector() = default;
  MVector(double x, double y, double z = 0) : x(x), y(y), z(z) {}
  explicit MVector(const double xyz[3]) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

  double operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : z; }
  MVector operator+(const MVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
  MVector operator-(const MVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
  MVector operator-() const { return {-x, -y, -z}; }
  MVector operator*(double s) const { return {x * s, y * s, z * s}; }
  double operator*(const MVector& o) const { return x * o.x + y * o.y + z * o.z; }  // dot
  MVector operator^(const MVector& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  // Directions take the matrix's rotation and scale, not its translation.
  MVector operator*(const MMatrix& m) const;
  bool operator==(const MVector& o) const { return x == o.x && y == o.y && z == o.z; }
  bool isEquivalent(const MVector& o, double tolerance = 1e-10) const;
  double length() const;
  MVector normal() const;
  MStatus normalize();
  MVector rotateBy(const MQuaternion& q) const;
  MVector rotateBy(const MEulerRotation& r) const;
  // Turns about one axis by `angle` radians.
  MVector rotateBy(Axis axis, double angle) const;

  static const MVector zero, xAxis, yAxis, zAxis;
  double x = 0, y = 0, z = 0;
};

class KXMAYA_API MPoint {
 public:
  MPoint() = default;
  MPoint(double x, double y, double z = 0, double w = 1) : x(x), y(y), z(z), w(w) {}
  explicit MPoint(const MVector& v) : x(v.x), y(v.y), z(v.z) {}

  double operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  MPoint operator*(const MMatrix& m) const;
  MPoint operator+(const MVector& v) const { return {x + v.x, y + v.y, z + v.z, w}; }
  MVector operator-(const MPoint& o) const { return {x - o.x, y - o.y, z - o.z}; }
  bool operator==(const MPoint& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  bool isEquivalent(const MPoint& o, double tolerance = 1e-10) const;
  // Divides by w (a rational point to its position).
  MPoint cartesianize() const;
  MStatus get(double out[4]) const;

  static const MPoint origin;
  double x = 0, y = 0, z = 0, w = 1;
};

class KXMAYA_API MFloatVector {
 public:
  MFloatVector() = default;
  MFloatVector(float x, float y, float z = 0) : x(x), y(y), z(z) {}
  explicit MFloatVector(const MVector& v)
      : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)), z(static_cast<float>(v.z)) {}
  float operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : z; }
  bool operator==(const MFloatVector& o) const { return x == o.x && y == o.y && z == o.z; }
  float x = 0, y = 0, z = 0;
};

class KXMAYA_API MFloatPoint {
 public:
  MFloatPoint() = default;
  MFloatPoint(float x, float y, float z = 0, float w = 1) : x(x), y(y), z(z), w(w) {}
  bool operator==(const MFloatPoint& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  float x = 0, y = 0, z = 0, w = 1;
};

class KXMAYA_API MColor {
 public:
  MColor() = default;
  MColor(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
  float operator[](unsigned i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  bool operator==(const MColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  MColor operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  MStatus get(float out[4]) const;
  float r = 0, g = 0, b = 0, a = 1;
};

class MPointArray : public kxmaya::ArrayOf<MPoint> { using ArrayOf::ArrayOf; };
class MVectorArray : public kxmaya::ArrayOf<MVector> { using ArrayOf::ArrayOf; };
class MFloatVectorArray : public kxmaya::ArrayOf<MFloatVector> { using ArrayOf::ArrayOf; };
class MFloatPointArray : public kxmaya::ArrayOf<MFloatPoint> { using ArrayOf::ArrayOf; };
class MColorArray : public kxmaya::ArrayOf<MColor> { using ArrayOf::ArrayOf; };

// A rotation as three angles (radians) turned in `order`, the first axis
// of the order first.
class KXMAYA_API MEulerRotation {
 public:
  enum RotationOrder { kXYZ = 0, kYZX = 1, kZXY = 2, kXZY = 3, kYXZ = 4, kZYX = 5 };

  MEulerRotation() = default;
  MEulerRotation(double x, double y, double z, RotationOrder order = kXYZ) : x(x), y(y), z(z), order(order) {}
  explicit MEulerRotation(const MVector& v, RotationOrder order = kXYZ) : x(v.x), y(v.y), z(v.z), order(order) {}

  MMatrix asMatrix() const;
  MQuaternion asQuaternion() const;
  MVector asVector() const { return {x, y, z}; }
  // The rotation of `this` followed by `other`, in this rotation's order.
  MEulerRotation operator*(const MEulerRotation& other) const;
  MEulerRotation reorder(RotationOrder newOrder) const;
  MEulerRotation& setValue(double x, double y, double z, RotationOrder order = kXYZ);
  bool isEquivalent(const MEulerRotation& other, double tolerance = 1e-10) const;
  // The angles of a rotation matrix (scale removed first) in `order`.
  static MEulerRotation decompose(const MMatrix& matrix, RotationOrder order);

  double x = 0, y = 0, z = 0;
  RotationOrder order = kXYZ;
};

class KXMAYA_API MQuaternion {
 public:
  MQuaternion() = default;
  MQuaternion(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
  // A turn of `angle` radians about `axis`.
  MQuaternion(double angle, const MVector& axis);

  MMatrix asMatrix() const;
  MEulerRotation asEulerRotation() const;
  // This turn followed by `other`.
  MQuaternion operator*(const MQuaternion& other) const;
  MQuaternion conjugate() const { return {-x, -y, -z, w}; }
  MQuaternion normal() const;
  bool isEquivalent(const MQuaternion& other, double tolerance = 1e-10) const;
  static MQuaternion fromMatrix(const MMatrix& rotation);

  double x = 0, y = 0, z = 0, w = 1;
};

// A matrix taken apart into scale, rotation and translation (no shear).
class KXMAYA_API MTransformationMatrix {
 public:
  // Numbered from 1, unlike MEulerRotation's orders (0 xyz to 5 zyx).
  enum RotationOrder { kInvalid = 0, kXYZ = 1, kYZX = 2, kZXY = 3, kXZY = 4, kYXZ = 5, kZYX = 6, kLast = 7 };
  static RotationOrder OrderOf(MEulerRotation::RotationOrder order) { return static_cast<RotationOrder>(order + 1); }
  // kInvalid and values outside the list read as xyz.
  static MEulerRotation::RotationOrder EulerOrderOf(RotationOrder order) {
    return order >= kXYZ && order <= kZYX ? static_cast<MEulerRotation::RotationOrder>(order - 1) : MEulerRotation::kXYZ;
  }
  MTransformationMatrix() = default;
  MTransformationMatrix(const MMatrix& matrix);

  MMatrix asMatrix() const;
  MVector getTranslation(MSpace::Space space, MStatus* status = nullptr) const;
  MStatus setTranslation(const MVector& translation, MSpace::Space space);
  MQuaternion rotation() const;
  MEulerRotation eulerRotation() const;
  MStatus getRotation(double angles[3], RotationOrder& order) const;
  MStatus getRotationQuaternion(double& x, double& y, double& z, double& w) const;
  MStatus getScale(double scale[3], MSpace::Space space) const;
  MStatus setRotation(const MEulerRotation& rotation);
  MStatus setScale(const double scale[3], MSpace::Space space);

 private:
  MVector translation_;
  MEulerRotation rotation_;
  double scale_[3] = {1, 1, 1};
};

// Lengths in the host's internal unit (centimetres) and in the unit the
// user works in (the session's linear unit).
class KXMAYA_API MDistance {
 public:
  enum Unit { kInvalid = 0, kInches, kFeet, kYards, kMiles, kMillimeters, kCentimeters, kKilometers, kMeters };

  MDistance() = default;
  MDistance(double value, Unit unit = kCentimeters) : value_(value), unit_(unit) {}
  double value() const { return value_; }
  Unit unit() const { return unit_; }
  double asCentimeters() const;
  double asMeters() const { return asCentimeters() / 100; }
  double as(Unit unit, MStatus* status = nullptr) const;

  static double internalToUI(double internal);
  static double uiToInternal(double ui);
  static Unit uiUnit();
  static Unit internalUnit() { return kCentimeters; }

 private:
  double value_ = 0;
  Unit unit_ = kCentimeters;
};
