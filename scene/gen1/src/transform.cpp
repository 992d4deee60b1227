// Matrix and vector helpers (row vectors, row-major 4x4 doubles) and the world
// values of a node.
#include <cmath>
#include <cstring>

#include "scene_items.h"
#include "zqr.h"

namespace {

// Row r starts at index 4r, so the x translation, in row 3 and column 0, is m[12].
double& At(double* m, int r, int c) { return m[r * 4 + c]; }

// row r := a*row r + b*row s, row s := c*row s + d*row r (old rows)
void MixRows(double* m, int r, int s, double a, double b, double c, double d) {
    // Both old values are read before either row is written, since the second formula needs the
    // old row r that the first one replaces.
    for (int k = 0; k < 4; ++k) {
        const double vr = At(m, r, k), vs = At(m, s, k);
        At(m, r, k) = a * vr + b * vs;
        At(m, s, k) = c * vs + d * vr;
    }
}

// column r := a*col r + b*col s, column s := c*col s + d*col r (old columns)
void MixColumns(double* m, int r, int s, double a, double b, double c, double d) {
    // Mixing columns multiplies the matrix from the right, as the inverse rotations need; MixRows
    // multiplies from the left.
    for (int k = 0; k < 4; ++k) {
        const double vr = At(m, k, r), vs = At(m, k, s);
        At(m, k, r) = a * vr + b * vs;
        At(m, k, s) = c * vs + d * vr;
    }
}

enum Axis { kX, kY, kZ };

// The three rotations of an order, in the sequence they are applied to a point.
struct OrderSteps {
    Axis axis[3];
    // Kept apart from the axis because the repeated-axis orders differ: in XYX the second X turn
    // takes the z angle.
    int angle[3];  // which of (x, y, z) drives each step
};

// Looks up the steps of a rotation order. The order is the index into kSteps, so the rows must
// keep their places: 3, YXZ, gives the axes Y, X, Z driven by the angles y, x, z. On false *out is
// not written, and the callers return with their matrix unchanged.
bool StepsFor(int32_t order, OrderSteps* out) {
    static const OrderSteps kSteps[] = {
        {{kX, kY, kZ}, {0, 1, 2}},  // XYZ
        {{kX, kZ, kY}, {0, 2, 1}},  // XZY
        {{kY, kZ, kX}, {1, 2, 0}},  // YZX
        {{kY, kX, kZ}, {1, 0, 2}},  // YXZ
        {{kZ, kX, kY}, {2, 0, 1}},  // ZXY
        {{kZ, kY, kX}, {2, 1, 0}},  // ZYX
        {{kX, kX, kX}, {0, 0, 0}},  // quaternion: not an angle order
        // Repeated-axis orders take their angles in stored order: first axis by
        // x, second by y, third by z.
        {{kX, kY, kX}, {0, 1, 2}},  // XYX
        {{kX, kZ, kX}, {0, 1, 2}},  // XZX
        {{kY, kX, kY}, {0, 1, 2}},  // YXY
        {{kY, kZ, kY}, {0, 1, 2}},  // YZY
        {{kZ, kX, kZ}, {0, 1, 2}},  // ZXZ
        {{kZ, kY, kZ}, {0, 1, 2}},  // ZYZ
    };
    // The table row for 6 just holds its place, so that 7 to 12 still index their own rows.
    if (order < 0 || order > 12 || order == 6) return false;
    *out = kSteps[order];
    return true;
}

void RotateAxis(double* m, Axis axis, double a) {
    switch (axis) {
        case kX: zqMatRotateX(m, a); break;
        case kY: zqMatRotateY(m, a); break;
        case kZ: zqMatRotateZ(m, a); break;
    }
}

void InverseRotateAxis(double* m, Axis axis, double a) {
    switch (axis) {
        case kX: zqMatInverseRotateX(m, a); break;
        case kY: zqMatInverseRotateY(m, a); break;
        case kZ: zqMatInverseRotateZ(m, a); break;
    }
}

// M := Rq x M for a quaternion (x, y, z, w); a zero quaternion rotates nothing.
void RotateQuaternion(double* m, double x, double y, double z, double w) {
    // Dividing by the length keeps a quaternion that is not of unit length from scaling: (0, 0, 2,
    // 2) gives the same quarter turn about z as its unit form.
    const double len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0.0) return;
    x /= len, y /= len, z /= len, w /= len;
    // Row-vector form: rows are the images of the axes.
    const double r[16] = {
        1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),     0,
        2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),     0,
        2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y), 0,
        0,                       0,                       0,                       1,
    };
    // m is both operand and result, which works because zqMatMultiply builds the product in a
    // temporary.
    zqMatMultiply(m, r, m);
}

constexpr double kSmallestNormalFloat = 1.1754943508222875e-38;

}  // namespace

extern "C" {

void zqMatIdentity(double m[16]) {
    // Indices 0, 5, 10 and 15 form the diagonal.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// memmove allows d and s to be the same array, as happens when zqMatInverseMultiply is called with
// d equal to a.
void zqMatCopy(double d[16], const double s[16]) { std::memmove(d, s, 16 * sizeof(double)); }

void zqMatTranspose(double d[16], const double s[16]) {
    double t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t[c * 4 + r] = s[r * 4 + c];
    std::memcpy(d, t, sizeof t);
}

// d := a x b. With row vectors, a acts on a point first and b second. The product is complete in t
// before d is written, so d may be a or b.
void zqMatMultiply(double d[16], const double a[16], const double b[16]) {
    double t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
            t[r * 4 + c] = sum;
        }
    std::memcpy(d, t, sizeof t);
}

// Reduces a copy of src to the identity by row operations and applies the same operations to d,
// which turns d into inverse(src) x d. The caller therefore has to fill d first: with the identity
// for a plain inverse, or with the matrix to be multiplied. The return value is 4 even when a
// pivot was zero, so it does not tell a singular matrix from a regular one.
int zqMatGaussJordan(double d[16], const double src[16]) {
    double s[16];
    std::memcpy(s, src, sizeof s);
    for (int i = 0; i < 4; ++i) {
        int pivot = i;
        // The pivot is the row whose other elements are smallest relative to its element in column
        // i, not the row with the largest element. Of (10, 1000, 0, 0) and (2, 4, 0, 0) the second
        // wins, with ratio 2 against 100. If no row beats the starting value, row i stays.
        double best = 3.4028235e38;
        for (int j = i; j < 4; ++j) {
            const double sji = s[j * 4 + i];
            if (sji == 0.0) continue;
            double ratio = 0;
            bool any = false;
            for (int k = 0; k < 4; ++k) {
                if (k == i) continue;
                const double r = std::fabs(s[j * 4 + k] / sji);
                if (std::isnan(r)) continue;
                if (!any || r > ratio) ratio = r;
                any = true;
            }
            if (ratio < best) {
                best = ratio;
                pivot = j;
            }
        }
        if (pivot != i)
            for (int k = 0; k < 4; ++k) {
                std::swap(s[i * 4 + k], s[pivot * 4 + k]);
                std::swap(d[i * 4 + k], d[pivot * 4 + k]);
            }
        // With no usable pivot the division below would be by zero; this tiny value yields very
        // large numbers instead and lets the elimination run to its end.
        if (s[i * 4 + i] == 0.0) s[i * 4 + i] = kSmallestNormalFloat;
        const double sii = s[i * 4 + i];
        for (int k = 0; k < 4; ++k) {
            s[i * 4 + k] /= sii;
            d[i * 4 + k] /= sii;
        }
        for (int k = 0; k < 4; ++k) {
            if (k == i) continue;
            // Saved before the inner loop, which overwrites this element when c reaches i.
            const double u = s[k * 4 + i];
            for (int c = 0; c < 4; ++c) {
                s[k * 4 + c] -= u * s[i * 4 + c];
                d[k * 4 + c] -= u * d[i * 4 + c];
            }
        }
    }
    return 4;
}

// The copy must come before zqMatIdentity, which would wipe the input if both were one array.
int zqMatInverse(double d[16], const double s[16]) {
    double src[16];
    std::memcpy(src, s, sizeof src);  // d may be s
    zqMatIdentity(d);
    return zqMatGaussJordan(d, src);
}

// d := inverse(b) x a, found by running the elimination of b directly on a. b is copied before a
// goes into d, so d may be b as well as a.
int zqMatInverseMultiply(double d[16], const double a[16], const double b[16]) {
    double src[16];
    std::memcpy(src, b, sizeof src);
    zqMatCopy(d, a);
    return zqMatGaussJordan(d, src);
}

// Treats v as (x, y, z, 1), so row 3 adds the translation. Column 3 is not used and there is no
// division by w.
void zqMatTransformPoint(double d[3], const double v[3], const double m[16]) {
    double t[3];
    for (int c = 0; c < 3; ++c) t[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + m[12 + c];
    std::memcpy(d, t, sizeof t);
}

// Leaves out row 3, so directions turn and scale but do not move.
void zqMatTransformVector(double d[3], const double v[3], const double m[16]) {
    double t[3];
    for (int c = 0; c < 3; ++c) t[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c];
    std::memcpy(d, t, sizeof t);
}

void zqMatTransformVec4(double d[4], const double v[4], const double m[16]) {
    double t[4];
    for (int c = 0; c < 4; ++c) t[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
    std::memcpy(d, t, sizeof t);
}

// M := T x M, so the offset is measured along the axes already in m: if m scales x by 2,
// translating by x = 1 adds 2 to m[12].
void zqMatTranslate(double m[16], double x, double y, double z) {
    for (int k = 0; k < 4; ++k) m[12 + k] += x * m[k] + y * m[4 + k] + z * m[8 + k];
}

// M := S x M. Row 3 is left alone, so a translation already in m keeps its size.
void zqMatScale(double m[16], double x, double y, double z) {
    for (int k = 0; k < 4; ++k) {
        m[k] *= x;
        m[4 + k] *= y;
        m[8 + k] *= z;
    }
}

// M := Rx x M, with the angle in radians. On the identity a quarter turn makes row 1 equal to (0,
// 0, 1, 0): y turns into z.
void zqMatRotateX(double m[16], double a) {
    const double c = std::cos(a), s = std::sin(a);
    MixRows(m, 1, 2, c, s, c, -s);
}

void zqMatRotateY(double m[16], double a) {
    const double c = std::cos(a), s = std::sin(a);
    MixRows(m, 0, 2, c, -s, c, s);
}

void zqMatRotateZ(double m[16], double a) {
    const double c = std::cos(a), s = std::sin(a);
    MixRows(m, 0, 1, c, s, c, -s);
}

// Order 0, XYZ, calls Z, then Y, then X, which gives M := Rx x Ry x Rz x M.
void zqMatRotate(double m[16], double x, double y, double z, int32_t order) {
    OrderSteps steps;
    if (!StepsFor(order, &steps)) return;
    const double angles[3] = {x, y, z};
    // Pre-multiplication: the rotation applied first to a point is called last.
    for (int i = 2; i >= 0; --i) RotateAxis(m, steps.axis[i], angles[steps.angle[i]]);
}

void zqMatShear(double m[16], double xy, double yz, double xz) {
    // Row 2 has to be updated while row 1 is still the old one. With xy = 2, yz = 3 and xz = 0 on
    // the identity, row 2 becomes (0, 3, 1, 0); in the other order it would be (6, 3, 1, 0).
    for (int k = 0; k < 4; ++k) m[8 + k] += yz * m[4 + k] + xz * m[k];
    for (int k = 0; k < 4; ++k) m[4 + k] += xy * m[k];
}

// M := M x inverse(T). The inverse helpers multiply from the right, so applying one to a matrix
// just built by its forward partner from the identity undoes it. Column 3 weights the offset,
// which for an affine matrix confines the change to row 3.
void zqMatInverseTranslate(double m[16], double x, double y, double z) {
    const double t[3] = {x, y, z};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) m[r * 4 + c] -= t[c] * m[r * 4 + 3];
}

// The factors are divided by, so none of them may be zero.
void zqMatInverseScale(double m[16], double x, double y, double z) {
    for (int r = 0; r < 4; ++r) {
        m[r * 4 + 0] *= 1.0 / x;
        m[r * 4 + 1] *= 1.0 / y;
        m[r * 4 + 2] *= 1.0 / z;
    }
}

void zqMatInverseRotateX(double m[16], double a) {
    const double c = std::cos(a), s = std::sin(a);
    MixColumns(m, 1, 2, c, s, c, -s);
}

void zqMatInverseRotateY(double m[16], double a) {
    const double c = std::cos(a), s = std::sin(a);
    MixColumns(m, 0, 2, c, -s, c, s);
}

void zqMatInverseRotateZ(double m[16], double a) {
    const double c = std::cos(a), s = std::sin(a);
    MixColumns(m, 0, 1, c, s, c, -s);
}

// The loop runs in the same direction as in zqMatRotate, yet gives the inverse: multiplying from
// the right yields M x inverse(Rz) x inverse(Ry) x inverse(Rx) for XYZ, the reversed product.
void zqMatInverseRotate(double m[16], double x, double y, double z, int32_t order) {
    OrderSteps steps;
    if (!StepsFor(order, &steps)) return;
    const double angles[3] = {x, y, z};
    for (int i = 2; i >= 0; --i) InverseRotateAxis(m, steps.axis[i], angles[steps.angle[i]]);
}

void zqMatInverseShear(double m[16], double xy, double yz, double xz) {
    // Column 0 needs the old column 1, so it goes first. The xy * yz term comes from inverting
    // both shears together: for xy = 2, yz = 3 and xz = 0 the factor is 6.
    for (int r = 0; r < 4; ++r) m[r * 4 + 0] += -xy * m[r * 4 + 1] + (xy * yz - xz) * m[r * 4 + 2];
    for (int r = 0; r < 4; ++r) m[r * 4 + 1] += -yz * m[r * 4 + 2];
}

void zqVecClear(double v[3]) { v[0] = v[1] = v[2] = 0; }
void zqVecCopy(double d[3], const double s[3]) { std::memmove(d, s, 3 * sizeof(double)); }

void zqVecAdd(double d[3], const double a[3], const double b[3]) {
    for (int i = 0; i < 3; ++i) d[i] = a[i] + b[i];
}

void zqVecSubtract(double d[3], const double a[3], const double b[3]) {
    for (int i = 0; i < 3; ++i) d[i] = a[i] - b[i];
}

double zqVecDot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The result is finished in t first, so d may be a or b.
void zqVecCross(double d[3], const double a[3], const double b[3]) {
    const double t[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    std::memcpy(d, t, sizeof t);
}

double zqVecLength(const double v[3]) { return std::sqrt(zqVecDot(v, v)); }

void zqVecScale(double d[3], const double s[3], double f) {
    for (int i = 0; i < 3; ++i) d[i] = s[i] * f;
}

void zqVecNormalize(double d[3], const double s[3]) {
    const double len = zqVecLength(s);
    if (len == 0.0) {  // no direction: stay zero rather than spread NaN
        zqVecClear(d);
        return;
    }
    zqVecScale(d, s, 1.0 / len);
}

// Parallel or zero inputs have a zero cross product, which zqVecNormalize leaves as the zero
// vector.
void zqVecUnitCross(double d[3], const double a[3], const double b[3]) {
    zqVecCross(d, a, b);
    zqVecNormalize(d, d);
}

// The result is in radians from 0 to pi. Both vectors need a length: a zero vector makes the
// quotient 0/0 and the result NaN.
double zqVecAngle(const double a[3], const double b[3]) {
    return std::acos(zqVecDot(a, b) / std::sqrt(zqVecDot(b, b) * zqVecDot(a, a)));
}

// The order of the points sets the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0, 1), and
// swapping the last two flips it. Points on one line give the zero vector.
void zqVecPlaneNormal(double d[3], const double p0[3], const double p1[3], const double p2[3]) {
    double e1[3], e2[3];
    zqVecSubtract(e1, p1, p0);
    zqVecSubtract(e2, p2, p0);
    zqVecUnitCross(d, e1, e2);
}

}  // extern "C"

namespace ZQR_CORE {

// Lists this node first and its root last; the world functions walk the list backwards to start at
// the root.
std::vector<const Node*> Node::Ancestry() const {
    std::vector<const Node*> chain;
    const size_t limit = static_cast<size_t>(Count());
    // The size limit ends the walk after at most Count() + 1 nodes, even if the parent links form
    // a ring.
    for (const Node* n = this; n && chain.size() <= limit; n = static_cast<const Node*>(n->GetParent()))
        chain.push_back(n);
    return chain;
}

// Accumulates from the root down. Each step multiplies from the left, so for a point the node's
// own scale comes first, then its rotation, its translation and finally the ancestors. With
// initial set, the init values replace the current ones throughout.
void Node::GetWorldMatrix(double m[16], bool initial) const {
    const std::vector<const Node*> chain = Ancestry();
    zqMatIdentity(m);
    const Node* parent = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& k = **it;
        const CF3D& t = initial ? k.initTranslation : k.translation;
        const CF3D& r = initial ? k.initRotation : k.rotation;
        const CF4D& q = initial ? k.initQuaternion : k.quaternion;
        const CF3D& s = initial ? k.initScale : k.scale;
        zqMatTranslate(m, t.x, t.y, t.z);
        // Comes after the translation, so the child's offset still feels the inherited scale, but
        // before its own rotation and scale. With a parent scale of 2 in x that is not inherited,
        // a child offset of 1 lands at 2 while the child's x axis has length 1 again.
        if (parent)
            for (int axis = 0; axis < 3; ++axis)
                if (parent->inheritS[axis] == 0) zqVecNormalize(m + axis * 4, m + axis * 4);
        if (k.rotationType == ZQR_ROT_QUAT) RotateQuaternion(m, q.x, q.y, q.z, q.w);
        else zqMatRotate(m, r.x, r.y, r.z, k.rotationType);
        zqMatScale(m, s.x, s.y, s.z);
        parent = &k;
    }
}

// Without a parent the stored floats are returned as they are, with no matrix built.
void Node::GetWorldTranslation(float* x, float* y, float* z, bool initial) const {
    if (!GetParent()) {
        const CF3D& t = initial ? initTranslation : translation;
        *x = t.x, *y = t.y, *z = t.z;
        return;
    }
    double m[16];
    GetWorldMatrix(m, initial);
    *x = static_cast<float>(m[12]);
    *y = static_cast<float>(m[13]);
    *z = static_cast<float>(m[14]);
}

// Without a parent the stored angles come straight back. Otherwise they are read from the world
// matrix as XYZ angles, whatever order the node itself uses: in a pure rotation row 0 is (cos y
// cos z, cos y sin z, -sin y).
void Node::GetWorldRotation(float* x, float* y, float* z, bool initial) const {
    if (!GetParent()) {
        const CF3D& r = initial ? initRotation : rotation;
        *x = r.x, *y = r.y, *z = r.z;
        return;
    }
    double w[16];
    GetWorldMatrix(w, initial);
    const double w02 = w[2];
    // When w[2] reaches 1 or -1, y is a quarter turn and x and z turn about the same line, so
    // their atan2 arguments vanish. The other branches then set x to 0 and let z carry the whole
    // turn.
    if (w02 > -1.0 && w02 < 1.0) {
        *z = static_cast<float>(std::atan2(w[1], w[0]));
        *y = static_cast<float>(std::asin(-w02));
        *x = static_cast<float>(std::atan2(w[6], w[10]));
    } else if (w02 >= 1.0) {
        *z = static_cast<float>(std::atan2(-w[4], -w[8]));
        *y = -1.5707964f;
        *x = 0;
    } else {
        *z = static_cast<float>(-std::atan2(w[4], w[8]));
        *y = 1.5707964f;
        *x = 0;
    }
}

// Multiplies the scale factors along the chain without building a matrix. Where the parent's
// inheritS is 0 for an axis, the product so far is dropped: factors 2 and then 3 give 3 instead of
// 6.
void Node::GetWorldScale(float* x, float* y, float* z, bool initial) const {
    const std::vector<const Node*> chain = Ancestry();
    double s[3] = {1, 1, 1};
    const Node* parent = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& k = **it;
        if (parent)
            for (int axis = 0; axis < 3; ++axis)
                if (parent->inheritS[axis] == 0) s[axis] = 1;
        const CF3D& ks = initial ? k.initScale : k.scale;
        s[0] *= ks.x;
        s[1] *= ks.y;
        s[2] *= ks.z;
        parent = &k;
    }
    *x = static_cast<float>(s[0]);
    *y = static_cast<float>(s[1]);
    *z = static_cast<float>(s[2]);
}

}  // namespace ZQR_CORE
