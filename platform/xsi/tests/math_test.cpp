// Rotations in the row-vector convention: every order composes so that the
// exporter's decompositions give the angles back.
#include <xsi/math.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace XSI;
using namespace XSI::MATH;

// The exporter's decomposition of a rotation matrix of each order (first,
// middle, last axis), before its final change of sign.
void Decompose(const CMatrix3& r, int order, double angles[3]) {
  double m[9];
  r.Get(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
  struct Row {
    int first, middle, last;
    double a, firstAngle, lastAngle;
  };
  const Row rows[6] = {
      {0, 1, 2, m[2], std::atan2(-m[5], m[8]), std::atan2(-m[1], m[0])},
      {0, 2, 1, -m[1], std::atan2(m[7], m[4]), std::atan2(m[2], m[0])},
      {1, 0, 2, -m[5], std::atan2(m[2], m[8]), std::atan2(m[3], m[4])},
      {1, 2, 0, m[3], std::atan2(-m[6], m[0]), std::atan2(-m[5], m[4])},
      {2, 0, 1, m[7], std::atan2(-m[1], m[4]), std::atan2(-m[6], m[8])},
      {2, 1, 0, -m[6], std::atan2(m[3], m[0]), std::atan2(m[7], m[8])},
  };
  const Row& row = rows[order];
  angles[row.first] = -row.firstAngle;
  angles[row.middle] = -std::asin(row.a);
  angles[row.last] = -row.lastAngle;
}

TEST(XsiMath, EveryRotationOrderComposesAndDecomposesBack) {
  // Middle angles inside a quarter turn, where the decomposition is unique.
  const double angles[][3] = {{0.3, -0.5, 1.1}, {-1.2, 0.7, 0.2}, {1.5, -1.4, 1.45}};
  for (int order = 0; order < 6; ++order) {
    for (const auto& a : angles) {
      CTransformation t;
      t.SetRotationFromXYZAngles(a[0], a[1], a[2], static_cast<siRotationOrder>(order));
      EXPECT_EQ(t.GetRotationOrder(), order);
      double back[3];
      Decompose(t.GetRotationMatrix3(), order, back);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], a[k], 1e-12) << "order " << order << " axis " << k;
    }
  }
}

TEST(XsiMath, QuaternionRoundTripGivesTheXyzAngles) {
  CMatrix3 m = CRotation(0.4, -0.9, 1.3).GetMatrix();
  double x, y, z;
  m.GetQuaternion().GetRotation().GetXYZAngles(x, y, z);
  EXPECT_NEAR(x, 0.4, 1e-12);
  EXPECT_NEAR(y, -0.9, 1e-12);
  EXPECT_NEAR(z, 1.3, 1e-12);
  // Row vectors: a quarter turn about Z takes X to Y.
  CQuaternion q = CRotation(0, 0, M_PI / 2).GetQuaternion();
  EXPECT_NEAR(q.GetW(), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(q.GetZ(), std::sqrt(0.5), 1e-15);
  CMatrix3 z90 = q.GetRotation().GetMatrix();
  EXPECT_NEAR(z90.GetValue(0, 1), 1.0, 1e-15);
  // At the lock the middle angle is a quarter turn and the last is 0.
  CRotation(0.25, M_PI / 2, 0).GetXYZAngles(x, y, z);
  EXPECT_NEAR(x, 0.25, 1e-12);
  EXPECT_NEAR(y, M_PI / 2, 1e-12);
  EXPECT_EQ(z, 0.0);
}

TEST(XsiMath, InvertingARotationTransposesIt) {
  CMatrix3 r = CRotation(0.3, 1.2, -0.7, siZXY).GetMatrix();
  CMatrix3 inverse = r;
  ASSERT_TRUE(inverse.InvertInPlace());
  for (short i = 0; i < 3; ++i)
    for (short j = 0; j < 3; ++j) EXPECT_NEAR(inverse.GetValue(i, j), r.GetValue(j, i), 1e-15);
  CMatrix3 singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
  EXPECT_FALSE(singular.InvertInPlace());
  EXPECT_EQ(singular.GetValue(0, 1), 2.0);
}

TEST(XsiMath, TransformationsChainLeftToRight) {
  CTransformation root, child;
  root.SetTranslationFromValues(1, 0, 0);
  root.SetRotationFromXYZAngles(0, 0, M_PI / 2);
  child.SetTranslationFromValues(1, 0, 0);
  child.SetScalingFromValues(2, 3, 4);
  child.MulInPlace(root);
  double x, y, z;
  child.GetTranslationValues(x, y, z);
  EXPECT_NEAR(x, 1, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);
  EXPECT_NEAR(z, 0, 1e-15);
  child.GetScalingValues(x, y, z);
  EXPECT_NEAR(x, 2, 1e-15);
  EXPECT_NEAR(y, 3, 1e-15);
  EXPECT_NEAR(z, 4, 1e-15);
  child.GetRotationXYZAngles(x, y, z);
  EXPECT_NEAR(z, M_PI / 2, 1e-15);
}

}  // namespace
