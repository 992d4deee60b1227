// Euler decompositions of rotation matrices, one per rotation order.
#include <cmath>

#include "xe/xe_node.h"

namespace xsiexp {
namespace {

// Turns rotation matrices and quaternions into three axis angles. MatrixToEuler and the
// fixed-order methods pick a row of kRows and hand it to Decompose, which reads the matrix through
// the row's functions. The quaternion path builds a matrix first and then uses the XYZ row. Angles
// are in radians, except those QuaternionToEulerDegrees returns.
constexpr double kHalfPi = 1.5707963267948966;

// One order: its axes (first, middle, last), how to get the arcsine's
// argument, the first and last angles, and G, the first angle at a lock.
struct EulerRow {
  int axes[3];
  double (*a)(const double* m);
  double (*first)(const double* m);
  double (*last)(const double* m);
  double (*lock)(const double* m);
  double lockSign;  // sign of G when a >= 1
};

// The index is the order number: 0 XYZ, 1 XZY, 2 YXZ, 3 YZX, 4 ZXY, 5 ZYX. MatrixToEuler and the
// fixed-order methods index the table directly, so a row cannot move without them.
const EulerRow kRows[6] = {
    {{0, 1, 2}, [](const double* m) { return m[2]; }, [](const double* m) { return std::atan2(-m[5], m[8]); },
     [](const double* m) { return std::atan2(-m[1], m[0]); }, [](const double* m) { return std::atan2(m[3], m[4]); },
     -1.0},
    {{0, 2, 1}, [](const double* m) { return -m[1]; }, [](const double* m) { return std::atan2(m[7], m[4]); },
     [](const double* m) { return std::atan2(m[2], m[0]); }, [](const double* m) { return std::atan2(-m[6], m[8]); },
     -1.0},
    {{1, 0, 2}, [](const double* m) { return -m[5]; }, [](const double* m) { return std::atan2(m[2], m[8]); },
     [](const double* m) { return std::atan2(m[3], m[4]); }, [](const double* m) { return std::atan2(-m[1], m[0]); },
     -1.0},
    {{1, 2, 0}, [](const double* m) { return m[3]; }, [](const double* m) { return std::atan2(-m[6], m[0]); },
     [](const double* m) { return std::atan2(-m[5], m[4]); }, [](const double* m) { return std::atan2(m[7], m[8]); },
     1.0},
    {{2, 0, 1}, [](const double* m) { return m[7]; }, [](const double* m) { return std::atan2(-m[1], m[4]); },
     [](const double* m) { return std::atan2(-m[6], m[8]); }, [](const double* m) { return std::atan2(m[2], m[0]); },
     1.0},
    {{2, 1, 0}, [](const double* m) { return -m[6]; }, [](const double* m) { return std::atan2(m[3], m[0]); },
     [](const double* m) { return std::atan2(m[7], m[8]); }, [](const double* m) { return std::atan2(-m[1], m[2]); },
     -1.0},
};

bool Decompose(const EulerRow& row, const double* m, double& x, double& y, double& z) {
  double angles[3];
  double a = row.a(m);
  double b = XENode::ClampedAsin(a);
  // ClampedAsin answers plus or minus kHalfPi once a reaches 1 in size. There the first and last
  // axes line up and only their combined turn is defined, so the last angle is fixed at 0.
  bool regular = b > -kHalfPi && b < kHalfPi;
  if (regular) {
    angles[row.axes[0]] = row.first(m);
    angles[row.axes[1]] = b;
    angles[row.axes[2]] = row.last(m);
  } else {
    double sign = a >= 1.0 ? row.lockSign : -row.lockSign;
    angles[row.axes[0]] = sign * row.lock(m);
    // Undoes the swapped limits of ClampedAsin. For a = 1, b is -kHalfPi, the angle becomes
    // +kHalfPi and the result -kHalfPi, on the same side as a = 0.999, whose result is about
    // -1.526.
    angles[row.axes[1]] = -b;
    angles[row.axes[2]] = 0.0;
  }
  x = -angles[0];
  y = -angles[1];
  z = -angles[2];
  return regular;
}

}  // namespace

double XENode::ClampedAsin(double a) {
  if (a <= -1.0) return kHalfPi;
  if (a >= 1.0) return -kHalfPi;
  return std::asin(a);
}

bool XENode::MatrixToEuler(const double m[9], int order, double& x, double& y, double& z) {
  // An order outside 0 to 5 is treated as XYZ.
  if (order < 0 || order > 5) order = 0;
  return Decompose(kRows[order], m, x, y, z);
}

bool XENode::MatrixToEulerXYZ(const double m[9], double& x, double& y, double& z) { return Decompose(kRows[0], m, x, y, z); }
bool XENode::MatrixToEulerXZY(const double m[9], double& x, double& y, double& z) { return Decompose(kRows[1], m, x, y, z); }
bool XENode::MatrixToEulerYXZ(const double m[9], double& x, double& y, double& z) { return Decompose(kRows[2], m, x, y, z); }
bool XENode::MatrixToEulerYZX(const double m[9], double& x, double& y, double& z) { return Decompose(kRows[3], m, x, y, z); }
bool XENode::MatrixToEulerZXY(const double m[9], double& x, double& y, double& z) { return Decompose(kRows[4], m, x, y, z); }
bool XENode::MatrixToEulerZYX(const double m[9], double& x, double& y, double& z) { return Decompose(kRows[5], m, x, y, z); }

// Expects a unit quaternion, since nothing is normalised here. A quarter turn about z (w = z =
// 0.7071) gives m[1] = 1 and m[3] = -1, the transpose of the column-vector form; Decompose negates
// its angles to match.
void XENode::QuaternionToMatrix(double w, double x, double y, double z, double m[9]) {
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

void XENode::QuaternionToEulerDegrees(double w, double x, double y, double z, double& ax, double& ay, double& az) {
  double m[9];
  QuaternionToMatrix(w, x, y, z, m);
  // For that quarter turn the last angle is atan2(-1, 0), or -90 degrees, and its negation gives
  // az = 90.
  MatrixToEulerXYZ(m, ax, ay, az);
  constexpr double kDegrees = 180.0 / 3.14159265358979323846;
  ax *= kDegrees;
  ay *= kDegrees;
  az *= kDegrees;
}

}  // namespace xsiexp
