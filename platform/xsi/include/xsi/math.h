// Vectors, matrices, rotations and transformations of the host API.
// Row-vector convention: a point is multiplied on the left (p * M), so a
// chain of transformations reads left to right, and a rotation of order XYZ
// is Rx * Ry * Rz (its first axis turns first).
#pragma once

#include <xsi/values.h>

#include <vector>

namespace XSI::MATH {

class KXXSI_API CVector3 {
 public:
  CVector3() = default;
  CVector3(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  double GetX() const { return x_; }
  double GetY() const { return y_; }
  double GetZ() const { return z_; }
  void PutX(double v) { x_ = v; }
  void PutY(double v) { y_ = v; }
  void PutZ(double v) { z_ = v; }
  void Get(double& x, double& y, double& z) const { x = x_, y = y_, z = z_; }
  void Set(double x, double y, double z) { x_ = x, y_ = y, z_ = z; }
  double GetLength() const;
  bool operator==(const CVector3& o) const { return x_ == o.x_ && y_ == o.y_ && z_ == o.z_; }

 private:
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;
};

class KXXSI_API CMatrix3;

class KXXSI_API CQuaternion;

// A rotation: a matrix and the order its angles were given in.
class KXXSI_API CRotation {
 public:
  CRotation() = default;
  CRotation(double x, double y, double z, siRotationOrder order = siXYZ) { SetFromXYZAngles(x, y, z, order); }
  // Radians; the order says which axis turns first.
  void SetFromXYZAngles(double x, double y, double z, siRotationOrder order = siXYZ);
  // Radians, decomposed for the order XYZ.
  void GetXYZAngles(double& x, double& y, double& z) const;
  CVector3 GetXYZAngles() const;
  siRotationOrder GetOrder() const { return order_; }
  void PutOrder(siRotationOrder order) { order_ = order; }
  CMatrix3 GetMatrix() const;
  void SetFromMatrix(const CMatrix3& m);
  CQuaternion GetQuaternion() const;
  void SetFromQuaternion(const CQuaternion& q);

 private:
  double m_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  siRotationOrder order_ = siXYZ;
};

class KXXSI_API CQuaternion {
 public:
  CQuaternion() = default;
  CQuaternion(double w, double x, double y, double z) : w_(w), x_(x), y_(y), z_(z) {}
  double GetW() const { return w_; }
  double GetX() const { return x_; }
  double GetY() const { return y_; }
  double GetZ() const { return z_; }
  void Set(double w, double x, double y, double z) { w_ = w, x_ = x, y_ = y, z_ = z; }
  CRotation GetRotation() const;

 private:
  double w_ = 1.0, x_ = 0.0, y_ = 0.0, z_ = 0.0;
};

// 3x3, row-major.
class KXXSI_API CMatrix3 {
 public:
  CMatrix3() = default;
  CMatrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
           double m22);
  double GetValue(short row, short col) const { return m_[row * 3 + col]; }
  void SetValue(short row, short col, double v) { m_[row * 3 + col] = v; }
  void Get(double& m00, double& m01, double& m02, double& m10, double& m11, double& m12, double& m20,
           double& m21, double& m22) const;
  // False (and unchanged) for a singular matrix.
  bool InvertInPlace();
  CMatrix3& MulInPlace(const CMatrix3& other);  // this := this * other
  CMatrix3& TransposeInPlace();
  CQuaternion GetQuaternion() const;
  const double* Data() const { return m_; }

 private:
  double m_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// 4x4, row-major, translation in the last row.
class KXXSI_API CMatrix4 {
 public:
  CMatrix4() = default;
  double GetValue(short row, short col) const { return m_[row * 4 + col]; }
  void SetValue(short row, short col, double v) { m_[row * 4 + col] = v; }
  CMatrix4& MulInPlace(const CMatrix4& other);  // this := this * other
  bool InvertInPlace();

 private:
  double m_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Scaling, then rotation, then translation.
class KXXSI_API CTransformation {
 public:
  CTransformation() = default;
  void SetTranslationFromValues(double x, double y, double z) { t_.Set(x, y, z); }
  void SetTranslation(const CVector3& t) { t_ = t; }
  CVector3 GetTranslation() const { return t_; }
  void GetTranslationValues(double& x, double& y, double& z) const { t_.Get(x, y, z); }
  void SetScalingFromValues(double x, double y, double z) { s_.Set(x, y, z); }
  void SetScaling(const CVector3& s) { s_ = s; }
  CVector3 GetScaling() const { return s_; }
  void GetScalingValues(double& x, double& y, double& z) const { s_.Get(x, y, z); }
  void SetRotation(const CRotation& r) { r_ = r; }
  CRotation GetRotation() const { return r_; }
  // Radians, in the given order.
  void SetRotationFromXYZAngles(double x, double y, double z, siRotationOrder order = siXYZ) {
    r_.SetFromXYZAngles(x, y, z, order);
  }
  void GetRotationXYZAngles(double& x, double& y, double& z) const { r_.GetXYZAngles(x, y, z); }
  CMatrix3 GetRotationMatrix3() const { return r_.GetMatrix(); }
  siRotationOrder GetRotationOrder() const { return r_.GetOrder(); }
  void SetRotationOrder(siRotationOrder order) { r_.PutOrder(order); }
  CMatrix4 GetMatrix4() const;
  // Scaling, rotation and translation of a matrix without shear.
  void SetMatrix4(const CMatrix4& m);
  // this := this * other (this one first, then `other`).
  CTransformation& MulInPlace(const CTransformation& other);

 private:
  CVector3 s_{1, 1, 1};
  CRotation r_;
  CVector3 t_;
};

class KXXSI_API CVector3Array {
 public:
  long GetCount() const { return static_cast<long>(items_.size()); }
  void Add(const CVector3& v) { items_.push_back(v); }
  void Resize(long n) { items_.resize(n > 0 ? n : 0); }
  CVector3& operator[](long i) { return items_.at(i); }
  const CVector3& operator[](long i) const { return items_.at(i); }

 private:
  std::vector<CVector3> items_;
};

struct KXXSI_API CUV {
  double u = 0.0, v = 0.0;
};
struct KXXSI_API CColor {
  double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

// A vertex colour of four bytes.
struct KXXSI_API CVertexColor {
  unsigned char r = 0, g = 0, b = 0, a = 255;
};

class KXXSI_API CVertexColorArray {
 public:
  long GetCount() const { return static_cast<long>(items_.size()); }
  void Add(const CVertexColor& c) { items_.push_back(c); }
  CVertexColor& operator[](long i) { return items_.at(i); }
  const CVertexColor& operator[](long i) const { return items_.at(i); }

 private:
  std::vector<CVertexColor> items_;
};

class KXXSI_API CUVArray {
 public:
  long GetCount() const { return static_cast<long>(items_.size()); }
  void Add(const CUV& v) { items_.push_back(v); }
  void Resize(long n) { items_.resize(n > 0 ? n : 0); }
  CUV& operator[](long i) { return items_.at(i); }
  const CUV& operator[](long i) const { return items_.at(i); }

 private:
  std::vector<CUV> items_;
};

class KXXSI_API CColorArray {
 public:
  long GetCount() const { return static_cast<long>(items_.size()); }
  void Add(const CColor& c) { items_.push_back(c); }
  void Resize(long n) { items_.resize(n > 0 ? n : 0); }
  CColor& operator[](long i) { return items_.at(i); }
  const CColor& operator[](long i) const { return items_.at(i); }

 private:
  std::vector<CColor> items_;
};

}  // namespace XSI::MATH
