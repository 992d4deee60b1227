// Rotations and transformations, row-vector convention: a rotation turning
// by +a about Z maps (1, 0, 0) to (cos a, sin a, 0), and Rx * Ry * Rz turns
// about X first.
#include <xsi/math.h>

#include <cmath>
#include <utility>

namespace XSI::MATH {

namespace {

using M3 = double[9];

void Mul3(const double* a, const double* b, double* out) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
  for (int k = 0; k < 9; ++k) out[k] = r[k];
}

void AxisRotation(int axis, double angle, double* m) {
  double c = std::cos(angle), s = std::sin(angle);
  for (int k = 0; k < 9; ++k) m[k] = (k % 4 == 0) ? 1.0 : 0.0;
  int a = (axis + 1) % 3, b = (axis + 2) % 3;
  m[a * 3 + a] = c;
  m[a * 3 + b] = s;
  m[b * 3 + a] = -s;
  m[b * 3 + b] = c;
}

// The axes of each order, first turning first.
constexpr int kOrderAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

void QuaternionOfMatrix(const double* m, double& w, double& x, double& y, double& z) {
  // The column-vector matrix is the transpose: c[i][j] = m[j][i].
  auto c = [m](int i, int j) { return m[j * 3 + i]; };
  double trace = c(0, 0) + c(1, 1) + c(2, 2);
  if (trace > 0) {
    double s = std::sqrt(trace + 1.0) * 2;
    w = 0.25 * s;
    x = (c(2, 1) - c(1, 2)) / s;
    y = (c(0, 2) - c(2, 0)) / s;
    z = (c(1, 0) - c(0, 1)) / s;
  } else if (c(0, 0) > c(1, 1) && c(0, 0) > c(2, 2)) {
    double s = std::sqrt(1.0 + c(0, 0) - c(1, 1) - c(2, 2)) * 2;
    w = (c(2, 1) - c(1, 2)) / s;
    x = 0.25 * s;
    y = (c(0, 1) + c(1, 0)) / s;
    z = (c(0, 2) + c(2, 0)) / s;
  } else if (c(1, 1) > c(2, 2)) {
    double s = std::sqrt(1.0 + c(1, 1) - c(0, 0) - c(2, 2)) * 2;
    w = (c(0, 2) - c(2, 0)) / s;
    x = (c(0, 1) + c(1, 0)) / s;
    y = 0.25 * s;
    z = (c(1, 2) + c(2, 1)) / s;
  } else {
    double s = std::sqrt(1.0 + c(2, 2) - c(0, 0) - c(1, 1)) * 2;
    w = (c(1, 0) - c(0, 1)) / s;
    x = (c(0, 2) + c(2, 0)) / s;
    y = (c(1, 2) + c(2, 1)) / s;
    z = 0.25 * s;
  }
}

void MatrixOfQuaternion(double w, double x, double y, double z, double* m) {
  double n = w * w + x * x + y * y + z * z;
  if (n > 0 && n != 1.0) {
    n = std::sqrt(n);
    w /= n, x /= n, y /= n, z /= n;
  }
  // Row form: the transpose of the column-vector matrix.
  m[0] = 1 - 2 * (y * y + z * z);
  m[1] = 2 * (x * y + w * z);
  m[2] = 2 * (x * z - w * y);
  m[3] = 2 * (x * y - w * z);
  m[4] = 1 - 2 * (x * x + z * z);
  m[5] = 2 * (y * z + w * x);
  m[6] = 2 * (x * z + w * y);
  m[7] = 2 * (y * z - w * x);
  m[8] = 1 - 2 * (x * x + y * y);
}

}  // namespace

double CVector3::GetLength() const { return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_); }

// ---- CRotation

void CRotation::SetFromXYZAngles(double x, double y, double z, siRotationOrder order) {
  int o = order >= 0 && order < 6 ? order : 0;
  const double angles[3] = {x, y, z};
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, axis[9];
  for (int k = 0; k < 3; ++k) {
    int a = kOrderAxes[o][k];
    AxisRotation(a, angles[a], axis);
    Mul3(m, axis, m);
  }
  for (int k = 0; k < 9; ++k) m_[k] = m[k];
  order_ = static_cast<siRotationOrder>(o);
}

void CRotation::GetXYZAngles(double& x, double& y, double& z) const {
  const double* m = m_;
  double a = -m[2];
  if (a >= 1.0) {
    y = M_PI / 2;
    z = 0;
    x = std::atan2(m[3], m[4]);
  } else if (a <= -1.0) {
    y = -M_PI / 2;
    z = 0;
    x = std::atan2(-m[3], m[4]);
  } else {
    y = std::asin(a);
    x = std::atan2(m[5], m[8]);
    z = std::atan2(m[1], m[0]);
  }
}

CVector3 CRotation::GetXYZAngles() const {
  double x, y, z;
  GetXYZAngles(x, y, z);
  return CVector3(x, y, z);
}

CMatrix3 CRotation::GetMatrix() const {
  return CMatrix3(m_[0], m_[1], m_[2], m_[3], m_[4], m_[5], m_[6], m_[7], m_[8]);
}

void CRotation::SetFromMatrix(const CMatrix3& m) {
  for (int k = 0; k < 9; ++k) m_[k] = m.Data()[k];
}

CQuaternion CRotation::GetQuaternion() const { return GetMatrix().GetQuaternion(); }

void CRotation::SetFromQuaternion(const CQuaternion& q) {
  MatrixOfQuaternion(q.GetW(), q.GetX(), q.GetY(), q.GetZ(), m_);
}

CRotation CQuaternion::GetRotation() const {
  CRotation r;
  r.SetFromQuaternion(*this);
  return r;
}

// ---- CMatrix3

CMatrix3::CMatrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                   double m22)
    : m_{m00, m01, m02, m10, m11, m12, m20, m21, m22} {}

void CMatrix3::Get(double& m00, double& m01, double& m02, double& m10, double& m11, double& m12, double& m20,
                   double& m21, double& m22) const {
  m00 = m_[0], m01 = m_[1], m02 = m_[2], m10 = m_[3], m11 = m_[4], m12 = m_[5], m20 = m_[6], m21 = m_[7],
  m22 = m_[8];
}

bool CMatrix3::InvertInPlace() {
  const double* m = m_;
  double c[9] = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                 m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                 m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
  double det = m[0] * c[0] + m[1] * c[3] + m[2] * c[6];
  if (det == 0.0 || !std::isfinite(det)) return false;
  for (int k = 0; k < 9; ++k) m_[k] = c[k] / det;
  return true;
}

CMatrix3& CMatrix3::MulInPlace(const CMatrix3& other) {
  Mul3(m_, other.m_, m_);
  return *this;
}

CMatrix3& CMatrix3::TransposeInPlace() {
  std::swap(m_[1], m_[3]);
  std::swap(m_[2], m_[6]);
  std::swap(m_[5], m_[7]);
  return *this;
}

CQuaternion CMatrix3::GetQuaternion() const {
  double w, x, y, z;
  QuaternionOfMatrix(m_, w, x, y, z);
  return CQuaternion(w, x, y, z);
}

// ---- CMatrix4

CMatrix4& CMatrix4::MulInPlace(const CMatrix4& other) {
  double r[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += m_[i * 4 + k] * other.m_[k * 4 + j];
      r[i * 4 + j] = sum;
    }
  for (int k = 0; k < 16; ++k) m_[k] = r[k];
  return *this;
}

bool CMatrix4::InvertInPlace() {
  double a[16], inv[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 16; ++k) a[k] = m_[k];
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r * 4 + col]) > std::fabs(a[pivot * 4 + col])) pivot = r;
    if (a[pivot * 4 + col] == 0.0) return false;
    for (int k = 0; k < 4; ++k) {
      std::swap(a[col * 4 + k], a[pivot * 4 + k]);
      std::swap(inv[col * 4 + k], inv[pivot * 4 + k]);
    }
    double d = a[col * 4 + col];
    for (int k = 0; k < 4; ++k) a[col * 4 + k] /= d, inv[col * 4 + k] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = a[r * 4 + col];
      for (int k = 0; k < 4; ++k) a[r * 4 + k] -= f * a[col * 4 + k], inv[r * 4 + k] -= f * inv[col * 4 + k];
    }
  }
  for (int k = 0; k < 16; ++k) m_[k] = inv[k];
  return true;
}

// ---- CTransformation

CMatrix4 CTransformation::GetMatrix4() const {
  CMatrix3 r = r_.GetMatrix();
  const double s[3] = {s_.GetX(), s_.GetY(), s_.GetZ()};
  CMatrix4 m;
  for (short i = 0; i < 3; ++i)
    for (short j = 0; j < 3; ++j) m.SetValue(i, j, s[i] * r.GetValue(i, j));
  m.SetValue(3, 0, t_.GetX());
  m.SetValue(3, 1, t_.GetY());
  m.SetValue(3, 2, t_.GetZ());
  return m;
}

void CTransformation::SetMatrix4(const CMatrix4& m) {
  double s[3], r[9];
  for (short i = 0; i < 3; ++i) {
    double len = std::sqrt(m.GetValue(i, 0) * m.GetValue(i, 0) + m.GetValue(i, 1) * m.GetValue(i, 1) +
                           m.GetValue(i, 2) * m.GetValue(i, 2));
    s[i] = len;
    for (short j = 0; j < 3; ++j) r[i * 3 + j] = len > 0 ? m.GetValue(i, j) / len : (i == j ? 1.0 : 0.0);
  }
  double det = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
               r[2] * (r[3] * r[7] - r[4] * r[6]);
  if (det < 0) {  // a mirror: one negative scaling, on X
    s[0] = -s[0];
    for (int j = 0; j < 3; ++j) r[j] = -r[j];
  }
  s_.Set(s[0], s[1], s[2]);
  siRotationOrder order = r_.GetOrder();
  r_.SetFromMatrix(CMatrix3(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]));
  r_.PutOrder(order);
  t_.Set(m.GetValue(3, 0), m.GetValue(3, 1), m.GetValue(3, 2));
}

CTransformation& CTransformation::MulInPlace(const CTransformation& other) {
  CMatrix4 m = GetMatrix4();
  m.MulInPlace(other.GetMatrix4());
  SetMatrix4(m);
  return *this;
}

}  // namespace XSI::MATH
