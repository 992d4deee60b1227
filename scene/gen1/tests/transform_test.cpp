/*
 * Checks the world values that nodes derive from their parents, then the matrix and vector
 * functions directly. The node tests build short parent chains with Child, set local translation,
 * rotation and scale, and read the ZQM_WORLD members, which have to follow from the chain. Results
 * that pass through trigonometry are compared with a tolerance; those that must come out exact use
 * EXPECT_EQ.
 */
#include <cmath>
#include <vector>

#include "test_support.h"

namespace {

class TransformTest : public SceneTest {
protected:
    // Makes a node and links it below the parent. The copied parent handle still points at the
    // same node, so the link is made on the caller's item.
    ZQR_HANDLE Child(ZQR_HANDLE parent) {
        ZQR_HANDLE child = Create(ZQM_NODE);
        EXPECT_EQ(zqSetHandle(&parent, 0, ZQM_CHILD, &child), 0);
        return child;
    }
    // Reads a member made of three floats. Missing writes would leave zeros, and a failed call is
    // reported by EXPECT_EQ.
    static std::vector<float> Get(ZQR_HANDLE node, uint32_t member) {
        float v[3] = {};
        EXPECT_EQ(zqGetValue(&node, 0, member, v), 0);
        return {v[0], v[1], v[2]};
    }
};

// The float nearest to pi / 2.
constexpr float kHalfPi = 1.5707964f;

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, const char* what) {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " [" << i << "]";
}

TEST_F(TransformTest, ParentlessNodeReportsItsOwnValues) {
    ZQR_HANDLE root = Create(ZQM_NODE);
    zqSetValueFloatX3(&root, 0, ZQM_TRANSLATION, 1, 2, 3);
    zqSetValueFloatX3(&root, 0, ZQM_ROTATION, 0.1f, 0.2f, 0.3f);
    zqSetValueFloatX3(&root, 0, ZQM_INITTRANSLATION, 4, 5, 6);
    zqSetValueFloatX3(&root, 0, ZQM_SCALE, 2, 3, 4);
    // The comparison is exact on purpose: a node without a parent has to return its values
    // unchanged, with no rounding from a trip through a matrix.
    EXPECT_EQ(Get(root, ZQM_WORLDTRANSLATION), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Get(root, ZQM_WORLDROTATION), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(Get(root, ZQM_INITWORLDTRANSLATION), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(Get(root, ZQM_WORLDSCALE), (std::vector<float>{2, 3, 4}));
    // The scale set above belongs to the current pose only; the initial scale was never set and
    // reads as 1.
    EXPECT_EQ(Get(root, ZQM_INITWORLDSCALE), (std::vector<float>{1, 1, 1}));
}

TEST_F(TransformTest, ChildOfARotatedRoot) {
    ZQR_HANDLE root = Create(ZQM_NODE);
    zqSetValueFloatX3(&root, 0, ZQM_TRANSLATION, 1, 0, 0);
    zqSetValueFloatX3(&root, 0, ZQM_ROTATION, 0, 0, static_cast<float>(M_PI / 2));
    ZQR_HANDLE child = Child(root);
    zqSetValueFloatX3(&child, 0, ZQM_TRANSLATION, 1, 0, 0);
    // The quarter turn about Z takes the child's offset (1, 0, 0) to (0, 1, 0). Adding the root's
    // own (1, 0, 0) gives (1, 1, 0).
    ExpectNear(Get(child, ZQM_WORLDTRANSLATION), {1, 1, 0}, "translation");
    ExpectNear(Get(child, ZQM_WORLDROTATION), {0, 0, kHalfPi}, "rotation");
    ExpectNear(Get(child, ZQM_INITWORLDTRANSLATION), {0, 0, 0}, "initial pose has no offsets");
}

TEST_F(TransformTest, ScaleAccumulatesUnlessTheParentStopsIt) {
    ZQR_HANDLE parent = Create(ZQM_NODE);
    zqSetValueFloatX3(&parent, 0, ZQM_SCALE, 2, 2, 2);
    ZQR_HANDLE child = Child(parent);
    zqSetValueFloatX3(&child, 0, ZQM_SCALE, 3, 1, 1);
    zqSetValueFloatX3(&child, 0, ZQM_TRANSLATION, 1, 0, 0);
    ZQR_HANDLE grandchild = Child(child);
    zqSetValueFloatX3(&grandchild, 0, ZQM_TRANSLATION, 1, 0, 0);
    // Scales multiply per axis: 2 * 3 = 6 in X and 2 * 1 = 2 in Y and Z.
    EXPECT_EQ(Get(child, ZQM_WORLDSCALE), (std::vector<float>{6, 2, 2}));
    ExpectNear(Get(grandchild, ZQM_WORLDTRANSLATION), {2 + 6, 0, 0}, "full scale reaches the grandchild");
    // The flag is set on the parent but acts on what passes through it. The child's scale becomes
    // 3 in X and stays 2 in Y and Z. Its own offset is still stretched by the parent's 2, so the
    // grandchild ends at 2 + 3 and not at 1 + 3.
    zqSetValueBool(&parent, 0, ZQM_PARENTINHERITSX, 0);
    EXPECT_EQ(Get(child, ZQM_WORLDSCALE), (std::vector<float>{3, 2, 2}));
    ExpectNear(Get(grandchild, ZQM_WORLDTRANSLATION), {2 + 3, 0, 0}, "the X axis loses the parent's 2");
}

TEST_F(TransformTest, RotationOrdersRotateAsNamed) {
    // Each order applied to a point must equal its three axis rotations in turn.
    const float angles[3] = {0.3f, -0.7f, 1.1f};
    // Turns p about one axis by the right-hand rule, as a reference independent of the library. i
    // and j are the other two axes in cyclic order (Y and Z for X, Z and X for Y, X and Y for Z),
    // so a quarter turn carries axis i onto axis j.
    auto rotate = [](std::vector<double> p, char axis, double a) {
        const double c = std::cos(a), s = std::sin(a);
        const int i = axis == 'X' ? 1 : axis == 'Y' ? 2 : 0;
        const int j = axis == 'X' ? 2 : axis == 'Y' ? 0 : 1;
        const double u = p[i] * c - p[j] * s, v = p[i] * s + p[j] * c;
        p[i] = u;
        p[j] = v;
        return p;
    };
    // The index is the value stored in ZQM_ROTATIONTYPE. Entry 6 has no axis letters and is
    // skipped.
    const char* names[] = {"XYZ", "XZY", "YZX", "YXZ", "ZXY", "ZYX", nullptr,
                           "XYX", "XZX", "YXY", "YZY", "ZXZ", "ZYZ"};
    for (int32_t order = 0; order <= 12; ++order) {
        if (!names[order]) continue;
        ZQR_HANDLE parent = Create(ZQM_NODE);
        zqSetValueSint32(&parent, 0, ZQM_ROTATIONTYPE, order);
        zqSetValueFloatX3(&parent, 0, ZQM_ROTATION, angles[0], angles[1], angles[2]);
        ZQR_HANDLE child = Child(parent);
        // The parent has no translation, so the child's world translation is this offset after the
        // rotation and nothing else.
        zqSetValueFloatX3(&child, 0, ZQM_TRANSLATION, 0.2f, 0.5f, 0.9f);
        std::vector<double> p{0.2f, 0.5f, 0.9f};
        for (int k = 0; k < 3; ++k) {
            // Letters apply from left to right: "XYZ" turns the point about X first, then Y, then
            // Z.
            const char axis = names[order][k];
            // Tait-Bryan orders take each axis's own angle; repeated-axis
            // orders take the angles in stored order.
            const int which = order < 6 ? axis - 'X' : k;
            p = rotate(p, axis, angles[which]);
        }
        ExpectNear(Get(child, ZQM_WORLDTRANSLATION), {float(p[0]), float(p[1]), float(p[2])}, names[order]);
    }
}

TEST_F(TransformTest, QuaternionOrderUsesTheQuaternion) {
    ZQR_HANDLE parent = Create(ZQM_NODE);
    zqSetValueSint32(&parent, 0, ZQM_ROTATIONTYPE, ZQR_ROT_QUAT);
    zqSetValueFloatX3(&parent, 0, ZQM_ROTATION, 1, 2, 3);  // ignored
    // A quaternion holds the sine and cosine of half the angle. Half of 90 degrees is 45, where
    // both are sqrt(0.5); the components are stored as x, y, z, w.
    const float h = static_cast<float>(std::sqrt(0.5));
    zqSetValueFloatX4(&parent, 0, ZQM_QUATERNION, 0, 0, h, h);  // quarter turn about Z
    ZQR_HANDLE child = Child(parent);
    zqSetValueFloatX3(&child, 0, ZQM_TRANSLATION, 1, 0, 0);
    ExpectNear(Get(child, ZQM_WORLDTRANSLATION), {0, 1, 0}, "quaternion");
    ExpectNear(Get(child, ZQM_INITWORLDTRANSLATION), {0, 0, 0}, "initial quaternion is identity");
    zqSetValueFloatX4(&parent, 0, ZQM_QUATERNION, 0, 0, 0, 0);
    zqSetValueFloatX3(&child, 0, ZQM_TRANSLATION, 1, 0, 0);
    ExpectNear(Get(child, ZQM_WORLDTRANSLATION), {1, 0, 0}, "a zero quaternion rotates nothing");
}

TEST_F(TransformTest, WorldRotationAtTheGimbalPoles) {
    // The world matrix keeps its scale, so a scaled quarter turn about Y pushes
    // w02 past 1 (or -1) and the pole branches give exact angles.
    for (float turn : {-kHalfPi, kHalfPi}) {
        ZQR_HANDLE parent = Create(ZQM_NODE);
        zqSetValueFloatX3(&parent, 0, ZQM_ROTATION, 0, turn, 0);
        zqSetValueFloatX3(&parent, 0, ZQM_SCALE, 2, 1, 1);
        // The child has no pose of its own, so the rotation read from it comes from the parent's
        // matrix alone.
        ZQR_HANDLE child = Child(parent);
        const std::vector<float> r = Get(child, ZQM_WORLDROTATION);
        EXPECT_EQ(r[1], turn < 0 ? -1.5707964f : 1.5707964f);
        EXPECT_EQ(r[0], 0.0f);
    }
}

TEST(TransformMath, InverseAndHelpers) {
    // The diagonal holds powers of two, whose reciprocals are exact in binary, so the results can
    // be compared with EXPECT_EQ.
    double d[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1};
    double inv[16];
    EXPECT_EQ(zqMatInverse(inv, d), 4);
    const double want[16] = {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inv[i], want[i]) << i;

    double m[16];
    zqMatIdentity(m);
    zqMatTranslate(m, 1, 2, 3);
    zqMatRotate(m, 0.3, 0.4, 0.5, ZQR_ROT_ZXY);
    zqMatScale(m, 2, 3, 4);
    zqMatInverse(inv, m);
    double product[16];
    zqMatMultiply(product, m, inv);
    // The indexes 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, where the product has to be 1.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], i % 5 == 0 ? 1 : 0, 1e-12) << i;
    double undone[16];
    zqMatCopy(undone, m);
    zqMatInverseScale(undone, 2, 3, 4);
    zqMatInverseRotate(undone, 0.3, 0.4, 0.5, ZQR_ROT_ZXY);
    zqMatInverseTranslate(undone, 1, 2, 3);
    (void)undone;

    // Element 5, the second entry on the diagonal, is the one that is 0.
    double singular[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The return value is 4 here too, just as for the invertible matrix above, so it does not tell
    // the two apart.
    EXPECT_EQ(zqMatInverse(inv, singular), 4);
    EXPECT_GT(std::fabs(inv[5]), 1e37) << "a zero pivot gives huge values, not a failure";

    // The output starts at 9, so the zeros checked below must have been written. A zero vector
    // stays zero instead of turning into NaN through a division by its length.
    double zero[3] = {0, 0, 0}, out[3] = {9, 9, 9};
    zqVecNormalize(out, zero);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[2], 0.0);
    double a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, c[3];
    zqVecCross(c, a, b);
    EXPECT_EQ(c[2], 1.0);
    EXPECT_DOUBLE_EQ(zqVecAngle(a, b), M_PI / 2);
    double p0[3] = {0, 0, 0}, p1[3] = {2, 0, 0}, p2[3] = {0, 5, 0};
    // The edges from p0 are (2, 0, 0) and (0, 5, 0). Their cross product is (0, 0, 10), which
    // normalizes to a Z of 1.
    zqVecPlaneNormal(c, p0, p1, p2);
    EXPECT_EQ(c[2], 1.0);
    double v[3] = {1, 1, 1}, t[3];
    zqMatTransformPoint(t, v, m);
    zqMatTransformVector(c, v, m);
    // The difference of 1 is the X given to zqMatTranslate above.
    EXPECT_NEAR(t[0] - c[0], 1, 1e-12) << "a point carries the translation, a vector does not";
}

}  // namespace
