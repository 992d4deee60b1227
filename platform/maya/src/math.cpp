// Geometry values: vectors, points, rotations, matrices taken apart, and
// the session's distance unit.
#include "scene.h"

#include <maya/geometry.h>

#include <cmath>
#include <cstring>

// ---- MMatrix additions

MMatrix MMatrix::transpose() const {
  MMatrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.matrix[r][c] = matrix[c][r];
  return out;
}

MMatrix MMatrix::inverse() const {
  // Gauss-Jordan with partial pivoting.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? matrix[r][c] : (c - 4 == r ? 1.0 : 0.0);
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-300) return MMatrix();
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    double d = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0) continue;
      double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  MMatrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.matrix[r][c] = a[r][c + 4];
  return out;
}

MStatus MMatrix::get(float out[4][4]) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = static_cast<float>(matrix[r][c]);
  return MStatus::kSuccess;
}

// ---- Vectors and points

const MVector MVector::zero(0, 0, 0);
const MVector MVector::xAxis(1, 0, 0);
const MVector MVector::yAxis(0, 1, 0);
const MVector MVector::zAxis(0, 0, 1);
const MPoint MPoint::origin(0, 0, 0);

MVector MVector::operator*(const MMatrix& m) const {
  return {x * m(0, 0) + y * m(1, 0) + z * m(2, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1),
          x * m(0, 2) + y * m(1, 2) + z * m(2, 2)};
}

bool MVector::isEquivalent(const MVector& o, double tolerance) const {
  return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance;
}

double MVector::length() const { return std::sqrt(x * x + y * y + z * z); }

MVector MVector::normal() const {
  double l = length();
  return l > 0 ? *this * (1 / l) : *this;
}

MStatus MVector::normalize() {
  *this = normal();
  return MStatus::kSuccess;
}

MVector MVector::rotateBy(const MQuaternion& q) const { return *this * q.asMatrix(); }
MVector MVector::rotateBy(const MEulerRotation& r) const { return *this * r.asMatrix(); }

MVector MVector::rotateBy(Axis axis, double angle) const {
  if (axis > kZaxis) return *this;
  MVector a = axis == kXaxis ? xAxis : axis == kYaxis ? yAxis : zAxis;
  return rotateBy(MQuaternion(angle, a));
}

MPoint MPoint::operator*(const MMatrix& m) const {
  MPoint out;
  double in[4] = {x, y, z, w}, r[4];
  for (int c = 0; c < 4; ++c) r[c] = in[0] * m(0, c) + in[1] * m(1, c) + in[2] * m(2, c) + in[3] * m(3, c);
  out.x = r[0], out.y = r[1], out.z = r[2], out.w = r[3];
  return out;
}

bool MPoint::isEquivalent(const MPoint& o, double tolerance) const {
  return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance &&
         std::fabs(w - o.w) <= tolerance;
}

MPoint MPoint::cartesianize() const { return w != 0 && w != 1 ? MPoint(x / w, y / w, z / w, 1) : *this; }

MStatus MPoint::get(double out[4]) const {
  out[0] = x, out[1] = y, out[2] = z, out[3] = w;
  return MStatus::kSuccess;
}

MStatus MColor::get(float out[4]) const {
  out[0] = r, out[1] = g, out[2] = b, out[3] = a;
  return MStatus::kSuccess;
}

// ---- Rotations

namespace {

// Axes of each order, the one turned first first.
const int kOrderAxes[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};

MMatrix AxisRotation(int axis, double angle) {
  MMatrix m;
  double c = std::cos(angle), s = std::sin(angle);
  int a = (axis + 1) % 3, b = (axis + 2) % 3;
  m.matrix[a][a] = c;
  m.matrix[a][b] = s;
  m.matrix[b][a] = -s;
  m.matrix[b][b] = c;
  return m;
}

// The rotation part of a matrix with its rows' scale removed.
MMatrix RotationOnly(const MMatrix& m) {
  MMatrix r;
  for (int i = 0; i < 3; ++i) {
    double l = std::sqrt(m(i, 0) * m(i, 0) + m(i, 1) * m(i, 1) + m(i, 2) * m(i, 2));
    for (int c = 0; c < 3; ++c) r.matrix[i][c] = l > 0 ? m(i, c) / l : (i == c ? 1.0 : 0.0);
  }
  return r;
}

}  // namespace

MMatrix MEulerRotation::asMatrix() const {
  const double angles[3] = {x, y, z};
  int o = order >= kXYZ && order <= kZYX ? order : kXYZ;
  MMatrix m;
  for (int i = 0; i < 3; ++i) m = m * AxisRotation(kOrderAxes[o][i], angles[kOrderAxes[o][i]]);
  return m;
}

MQuaternion MEulerRotation::asQuaternion() const { return MQuaternion::fromMatrix(asMatrix()); }

MEulerRotation MEulerRotation::operator*(const MEulerRotation& other) const {
  return decompose(asMatrix() * other.asMatrix(), order);
}

MEulerRotation MEulerRotation::reorder(RotationOrder newOrder) const { return decompose(asMatrix(), newOrder); }

MEulerRotation& MEulerRotation::setValue(double nx, double ny, double nz, RotationOrder o) {
  x = nx, y = ny, z = nz, order = o;
  return *this;
}

bool MEulerRotation::isEquivalent(const MEulerRotation& other, double tolerance) const {
  return order == other.order && std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance &&
         std::fabs(z - other.z) <= tolerance;
}

MEulerRotation MEulerRotation::decompose(const MMatrix& matrix, RotationOrder order) {
  int o = order >= kXYZ && order <= kZYX ? order : kXYZ;
  int i = kOrderAxes[o][0], j = kOrderAxes[o][1], k = kOrderAxes[o][2];
  // Column form of the row-vector matrix: c(r, s) = m(s, r).
  MMatrix m = RotationOnly(matrix);
  auto c = [&](int r, int s) { return m(s, r); };
  double parity = (j == (i + 1) % 3) ? 1.0 : -1.0;
  double angles[3] = {0, 0, 0};
  double sinB = -parity * c(k, i);
  sinB = sinB > 1 ? 1 : sinB < -1 ? -1 : sinB;
  angles[j] = std::asin(sinB);
  if (std::fabs(sinB) < 1 - 1e-12) {
    angles[i] = std::atan2(parity * c(k, j), c(k, k));
    angles[k] = std::atan2(parity * c(j, i), c(i, i));
  } else {
    // Gimbal lock: the first and last axes line up; the last takes none.
    angles[i] = std::atan2(-parity * c(j, k), c(j, j));
    angles[k] = 0;
  }
  return MEulerRotation(angles[0], angles[1], angles[2], static_cast<RotationOrder>(o));
}

MQuaternion::MQuaternion(double angle, const MVector& axis) {
  MVector a = axis.normal();
  double s = std::sin(angle / 2);
  x = a.x * s, y = a.y * s, z = a.z * s, w = std::cos(angle / 2);
}

MMatrix MQuaternion::asMatrix() const {
  MQuaternion q = normal();
  double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  MMatrix m;
  // Row-vector form: the transpose of the usual column matrix.
  m.matrix[0][0] = 1 - 2 * (yy + zz);
  m.matrix[0][1] = 2 * (xy + wz);
  m.matrix[0][2] = 2 * (xz - wy);
  m.matrix[1][0] = 2 * (xy - wz);
  m.matrix[1][1] = 1 - 2 * (xx + zz);
  m.matrix[1][2] = 2 * (yz + wx);
  m.matrix[2][0] = 2 * (xz + wy);
  m.matrix[2][1] = 2 * (yz - wx);
  m.matrix[2][2] = 1 - 2 * (xx + yy);
  return m;
}

MEulerRotation MQuaternion::asEulerRotation() const {
  return MEulerRotation::decompose(asMatrix(), MEulerRotation::kXYZ);
}

MQuaternion MQuaternion::operator*(const MQuaternion& b) const {
  // Row vectors: this turn first, then b, which is the product b.this in
  // the column convention.
  const MQuaternion& a = b;
  const MQuaternion& c = *this;
  return {a.w * c.x + a.x * c.w + a.y * c.z - a.z * c.y, a.w * c.y - a.x * c.z + a.y * c.w + a.z * c.x,
          a.w * c.z + a.x * c.y - a.y * c.x + a.z * c.w, a.w * c.w - a.x * c.x - a.y * c.y - a.z * c.z};
}

MQuaternion MQuaternion::normal() const {
  double l = std::sqrt(x * x + y * y + z * z + w * w);
  return l > 0 ? MQuaternion(x / l, y / l, z / l, w / l) : MQuaternion();
}

bool MQuaternion::isEquivalent(const MQuaternion& o, double tolerance) const {
  bool same = std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance &&
              std::fabs(z - o.z) <= tolerance && std::fabs(w - o.w) <= tolerance;
  bool opposite = std::fabs(x + o.x) <= tolerance && std::fabs(y + o.y) <= tolerance &&
                  std::fabs(z + o.z) <= tolerance && std::fabs(w + o.w) <= tolerance;
  return same || opposite;
}

MQuaternion MQuaternion::fromMatrix(const MMatrix& matrix) {
  MMatrix r = RotationOnly(matrix);
  // Column matrix c(i, j) = r(j, i).
  auto c = [&](int i, int j) { return r(j, i); };
  double trace = c(0, 0) + c(1, 1) + c(2, 2);
  MQuaternion q;
  if (trace > 0) {
    double s = std::sqrt(trace + 1) * 2;
    q = {(c(2, 1) - c(1, 2)) / s, (c(0, 2) - c(2, 0)) / s, (c(1, 0) - c(0, 1)) / s, s / 4};
  } else if (c(0, 0) > c(1, 1) && c(0, 0) > c(2, 2)) {
    double s = std::sqrt(1 + c(0, 0) - c(1, 1) - c(2, 2)) * 2;
    q = {s / 4, (c(0, 1) + c(1, 0)) / s, (c(0, 2) + c(2, 0)) / s, (c(2, 1) - c(1, 2)) / s};
  } else if (c(1, 1) > c(2, 2)) {
    double s = std::sqrt(1 + c(1, 1) - c(0, 0) - c(2, 2)) * 2;
    q = {(c(0, 1) + c(1, 0)) / s, s / 4, (c(1, 2) + c(2, 1)) / s, (c(0, 2) - c(2, 0)) / s};
  } else {
    double s = std::sqrt(1 + c(2, 2) - c(0, 0) - c(1, 1)) * 2;
    q = {(c(0, 2) + c(2, 0)) / s, (c(1, 2) + c(2, 1)) / s, s / 4, (c(1, 0) - c(0, 1)) / s};
  }
  return q.normal();
}

// ---- MTransformationMatrix

MTransformationMatrix::MTransformationMatrix(const MMatrix& m) {
  translation_ = MVector(m(3, 0), m(3, 1), m(3, 2));
  for (int i = 0; i < 3; ++i) scale_[i] = std::sqrt(m(i, 0) * m(i, 0) + m(i, 1) * m(i, 1) + m(i, 2) * m(i, 2));
  // A mirrored matrix keeps a proper rotation by a negative x scale.
  double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
               m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  MMatrix r = m;
  if (det < 0) {
    scale_[0] = -scale_[0];
    for (int c = 0; c < 3; ++c) r.matrix[0][c] = -r.matrix[0][c];
  }
  rotation_ = MEulerRotation::decompose(r, MEulerRotation::kXYZ);
}

MMatrix MTransformationMatrix::asMatrix() const {
  MMatrix s;
  for (int i = 0; i < 3; ++i) s.matrix[i][i] = scale_[i];
  MMatrix out = s * rotation_.asMatrix();
  out.matrix[3][0] = translation_.x;
  out.matrix[3][1] = translation_.y;
  out.matrix[3][2] = translation_.z;
  return out;
}

MVector MTransformationMatrix::getTranslation(MSpace::Space, MStatus* status) const {
  kxmaya::detail::SetStatus(status, MStatus::kSuccess);
  return translation_;
}

MStatus MTransformationMatrix::setTranslation(const MVector& translation, MSpace::Space) {
  translation_ = translation;
  return MStatus::kSuccess;
}

MQuaternion MTransformationMatrix::rotation() const { return rotation_.asQuaternion(); }
MEulerRotation MTransformationMatrix::eulerRotation() const { return rotation_; }

MStatus MTransformationMatrix::getRotation(double angles[3], RotationOrder& order) const {
  angles[0] = rotation_.x, angles[1] = rotation_.y, angles[2] = rotation_.z;
  order = OrderOf(rotation_.order);
  return MStatus::kSuccess;
}

MStatus MTransformationMatrix::getRotationQuaternion(double& x, double& y, double& z, double& w) const {
  MQuaternion q = rotation();
  x = q.x, y = q.y, z = q.z, w = q.w;
  return MStatus::kSuccess;
}

MStatus MTransformationMatrix::getScale(double scale[3], MSpace::Space) const {
  for (int i = 0; i < 3; ++i) scale[i] = scale_[i];
  return MStatus::kSuccess;
}

MStatus MTransformationMatrix::setRotation(const MEulerRotation& rotation) {
  rotation_ = rotation;
  return MStatus::kSuccess;
}

MStatus MTransformationMatrix::setScale(const double scale[3], MSpace::Space) {
  for (int i = 0; i < 3; ++i) scale_[i] = scale[i];
  return MStatus::kSuccess;
}

// ---- MDistance

namespace {

struct UnitRow {
  MDistance::Unit unit;
  const char* name;
  const char* longName;
  double centimetres;
};

const UnitRow kUnits[] = {
    {MDistance::kInches, "in", "inch", 2.54},          {MDistance::kFeet, "ft", "foot", 30.48},
    {MDistance::kYards, "yd", "yard", 91.44},          {MDistance::kMiles, "mi", "mile", 160934.4},
    {MDistance::kMillimeters, "mm", "millimeter", 0.1}, {MDistance::kCentimeters, "cm", "centimeter", 1},
    {MDistance::kKilometers, "km", "kilometer", 100000}, {MDistance::kMeters, "m", "meter", 100},
};

double Centimetres(MDistance::Unit unit) {
  for (const UnitRow& row : kUnits)
    if (row.unit == unit) return row.centimetres;
  return 1;
}

}  // namespace

double MDistance::asCentimeters() const { return value_ * Centimetres(unit_); }

double MDistance::as(Unit unit, MStatus* status) const {
  kxmaya::detail::SetStatus(status, unit == kInvalid ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return asCentimeters() / Centimetres(unit);
}

namespace {

// The session's unit and its size, found again only when the unit's name
// changes: exports convert every distance they write.
const UnitRow& UiRow() {
  static const UnitRow kDefault = {MDistance::kCentimeters, "cm", "centimeter", 1};
  static std::string lastName;
  static const UnitRow* lastRow = nullptr;
  static uint64_t lastWord = 0;  // the bytes of a name of up to 8
  const std::string& name = kxmaya::detail::Host::Get().session.linearUnit;
  uint64_t word = 0;
  for (size_t i = 0; i < name.size() && i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  if (lastRow && name.size() == lastName.size() && word == lastWord && (name.size() <= 8 || name == lastName))
    return *lastRow;
  lastWord = word;
  lastRow = &kDefault;
  for (const UnitRow& row : kUnits)
    if (name == row.name || name == row.longName) {
      lastRow = &row;
      break;
    }
  lastName = name;
  return *lastRow;
}

}  // namespace

MDistance::Unit MDistance::uiUnit() { return UiRow().unit; }

double MDistance::internalToUI(double internal) { return internal / UiRow().centimetres; }
double MDistance::uiToInternal(double ui) { return ui * UiRow().centimetres; }
