// interpolate.cpp - key search and interpolation of every key kind: constant,
// linear, Bezier and Hermite spline values, 16-bit fixed-point angles, and
// quaternion lerp, slerp and squad.
#include "core_internal.h"

using kxrt::FindFloatKey;
using kxrt::FindShortKey;
using kxrt::TruncToInt;

namespace {

Sint16 Short(Sint32 v) { return static_cast<Sint16>(v); }

// Float keys the value forms share: (frame, value) at a known index.
template <typename Key>
Float32 LinearT(const Key &k0, const Key &k1, Float32 x)
{
    return (x - static_cast<Float32>(k1.frame)) / (static_cast<Float32>(k0.frame) - static_cast<Float32>(k1.frame));
}

Float32 HermiteValue(Float32 f0, Float32 f1, Float32 v0, Float32 dv, Float32 out0, Float32 in1, Float32 x)
{
    const Float32 df = f1 - f0;
    const Float32 t = (x - f0) / df;
    return v0 + t * (df * out0 + t * ((3.0f * dv - df * (2.0f * out0 + in1)) + t * (df * (out0 + in1) - 2.0f * dv)));
}

Float32 BezierCurve(Float32 p0, Float32 o, Float32 d, Float32 i, Float32 t)
{
    return p0 + t * (3.0f * o + t * (3.0f * (d + i - 2.0f * o) + t * (3.0f * o - 3.0f * i - 2.0f * d)));
}

// Value of a Bezier span of keys whose value is read by `value`.
template <typename Key, typename Value>
Float32 BezierValue(const Key &k0, const Key &k1, Float32 x, Value value)
{
    const Float32 v0 = value(k0);
    const Float32 dv = value(k1) - v0;
    const Float32 t = kxSolveBezierParameter(k0.frame, k0.out[0], k1.frame, k1.in[0], x);
    return BezierCurve(v0, k0.out[1], dv, k1.in[1], t);
}

// 16-bit fixed-point step from a1 toward a0 the shorter way round.
Sint16 Angle16Lerp(Sint16 f0, Sint16 a0, Sint16 f1, Sint16 a1, Float32 x)
{
    const Sint32 t16 = TruncToInt((x - static_cast<Float32>(f1)) * 65536.0f /
                                  (static_cast<Float32>(f0) - static_cast<Float32>(f1)));
    const int64_t d = static_cast<int64_t>(t16) * Short(a0 - a1);
    return Short(a1 + static_cast<Sint32>(d >> 16));
}

Sint32 Angle32Lerp(Sint32 a0, Sint32 a1, Float32 t)
{
    const Float32 d = static_cast<Float32>(static_cast<int64_t>(a0) - a1);
    return kxrt::WrapAdd(a1, TruncToInt(t * d));
}

// Quaternion spans: lerp, slerp, or squad on the inner spans.
enum class QuatBlend { Lerp, Slerp, Squad };

template <typename Key, typename Quat>
void QuaternionSpan(const Key *k, Sint32 n, Sint32 lo, Float32 x, KXS_QUATERNION *out, QuatBlend blend, Quat quat)
{
    if (lo == n - 1) {
        *out = quat(k[lo]);
        return;
    }
    const KXS_QUATERNION q0 = quat(k[lo]), q1 = quat(k[lo + 1]);
    const Float32 f0 = static_cast<Float32>(k[lo].frame), f1 = static_cast<Float32>(k[lo + 1].frame);
    const Float32 t = (x - f0) / (f1 - f0);
    if (blend == QuatBlend::Lerp) {
        kxLerpQuaternion(out, &q0, &q1, t);
    } else if (blend == QuatBlend::Squad && lo >= 1 && lo <= n - 3) {
        const KXS_QUATERNION qp = quat(k[lo - 1]), qn = quat(k[lo + 2]);
        KXS_QUATERNION s1, s2;
        kxCalcSquadControlQuaternion(&s1, &qp, &q0, &q1);
        kxCalcSquadControlQuaternion(&s2, &q0, &q1, &qn);
        kxSquadQuaternion(out, &q0, &s1, &s2, &q1, t);
    } else {
        kxSlerpQuaternion(out, &q0, &q1, t);
    }
}

KXS_QUATERNION KeyQuat(const KXS_MOTION_KEY_QUATERNION &k)
{
    KXS_QUATERNION q = {k.value[0], k.value[1], k.value[2], k.value[3]};
    return q;
}

template <typename Key>
void Angle3Quaternion(const Key *k, Sint32 n, Float32 x, KXS_QUATERNION *out, Uint32 order, QuatBlend blend,
                      Sint32 lo)
{
    QuaternionSpan(k, n, lo, x, out, blend, [order](const Key &key) {
        KXS_QUATERNION q;
        kxMakeQuaternionByOrder(&q, key.value[0], key.value[1], key.value[2], order);
        return q;
    });
}

}  // namespace

extern "C" {

Float32 kxSolveBezierParameter(Float32 f0, Float32 of, Float32 f1, Float32 if1, Float32 x)
{
    const Float32 df = f1 - f0;
    const Float32 c2 = 3.0f * (df + if1 - 2.0f * of);
    const Float32 c3 = 3.0f * of - 3.0f * if1 - 2.0f * df;
    auto r = [&](Float32 t) { return BezierCurve(f0, of, df, if1, t) - x; };
    auto slope = [&](Float32 t) { return 3.0f * of + t * (2.0f * c2 + 3.0f * c3 * t); };
    const Float32 tol = df / 65536.0f;
    const Float32 tiny = 1.0f / 4294967296.0f;
    Float32 t = (x - f0) / df;
    Float32 rt = r(t);
    if (tol * tol > rt * rt) return t;
    Float32 s = slope(t);
    if (s < tol) {
        t = rt < 0.0f ? 1.0f : 0.0f;
    } else {
        const Float32 step = rt / s;
        if (step * step < tiny) return t;
        t = std::fmin(1.0f, std::fmax(0.0f, t - step));
    }
    for (int count = 1; (s = slope(t)) >= tol;) {
        const Float32 step = r(t) / s;
        if (step * step < tiny) return t;
        ++count;
        t -= step;
        if (count > 7) break;
    }
    Float32 c = 0.0f, w = 0.5f;
    for (int i = 0; i < 16; ++i) {
        if (r(c + w) < 0.0f) c += w;
        w *= 0.5f;
    }
    return c + 1.0f / 131072.0f;
}

void kxInterpolateFloatConstant(const KXS_MOTION_KEY_FLOAT *k, Sint32 n, Float32 f, Float32 *out)
{
    if (n < 1) return;
    *out = k[n < 2 ? 0 : FindFloatKey(k, n, f)].value;
}

void kxInterpolateFloatLinear(const KXS_MOTION_KEY_FLOAT *k, Sint32 n, Float32 f, Float32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    const Float32 t = LinearT(k[lo], k[lo + 1], f);
    *out = k[lo + 1].value + t * (k[lo].value - k[lo + 1].value);
}

void kxInterpolateFloatBezier(const KXS_MOTION_KEY_FLOAT_BEZIER *k, Sint32 n, Float32 f, Float32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    *out = BezierValue(k[lo], k[lo + 1], f, [](const KXS_MOTION_KEY_FLOAT_BEZIER &key) { return key.value; });
}

void kxInterpolateFloatSpline(const KXS_MOTION_KEY_FLOAT_SI_SPLINE *k, Sint32 n, Float32 f, Float32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    const auto &a = k[lo], &b = k[lo + 1];
    *out = HermiteValue(a.frame, b.frame, a.value, b.value - a.value, a.out, b.in, f);
}

void kxInterpolateVectorConstant(const KXS_MOTION_KEY_TRANSLATION_XYZ *k, Sint32 n, Float32 f, KXS_VECTOR *out)
{
    if (n < 1) return;
    const auto &key = k[FindFloatKey(k, n, f)];
    *out = kxrt::Vec3(key.value);
}

void kxInterpolateVectorLinear(const KXS_MOTION_KEY_TRANSLATION_XYZ *k, Sint32 n, Float32 f, KXS_VECTOR *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = kxrt::Vec3(k[lo].value);
        return;
    }
    const auto &a = k[lo], &b = k[lo + 1];
    const Float32 t = LinearT(a, b, f);
    Float32 v[3];
    for (int i = 0; i < 3; ++i) v[i] = b.value[i] + t * (a.value[i] - b.value[i]);
    *out = kxrt::Vec3(v);
}

void kxInterpolateAngleConstant(const KXS_MOTION_KEY_ROTATION_X *k, Sint32 n, Float32 f, Sint32 *out)
{
    if (n < 1) return;
    *out = k[n < 2 ? 0 : FindFloatKey(k, n, f)].value;
}

void kxInterpolateAngleLinear(const KXS_MOTION_KEY_ROTATION_X *k, Sint32 n, Float32 f, Sint32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    *out = Angle32Lerp(k[lo].value, k[lo + 1].value, LinearT(k[lo], k[lo + 1], f));
}

void kxInterpolateAngleBezier(const KXS_MOTION_KEY_ROTATION_X_BEZIER *k, Sint32 n, Float32 f, Sint32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    *out = TruncToInt(BezierValue(k[lo], k[lo + 1], f, [](const KXS_MOTION_KEY_ROTATION_X_BEZIER &key) {
        return static_cast<Float32>(key.value);
    }));
}

void kxInterpolateAngleSpline(const KXS_MOTION_KEY_ROTATION_X_SI_SPLINE *k, Sint32 n, Float32 f, Sint32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    const auto &a = k[lo], &b = k[lo + 1];
    const Float32 dv = static_cast<Float32>(static_cast<int64_t>(b.value) - a.value);
    *out = TruncToInt(HermiteValue(a.frame, b.frame, static_cast<Float32>(a.value), dv, a.out, b.in, f));
}

void kxInterpolateAngle16Constant(const KXS_MOTION_KEY_ROTATION_X_A16 *k, Sint32 n, Float32 f, Sint32 *out)
{
    if (n < 1) return;
    *out = k[n < 2 ? 0 : FindShortKey(k, n, f)].value;
}

void kxInterpolateAngle16Linear(const KXS_MOTION_KEY_ROTATION_X_A16 *k, Sint32 n, Float32 f, Sint32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindShortKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    *out = Angle16Lerp(k[lo].frame, k[lo].value, k[lo + 1].frame, k[lo + 1].value, f);
}

void kxInterpolateAngle16Spline(const KXS_MOTION_KEY_ROTATION_X_A16_SI_SPLINE *k, Sint32 n, Float32 f, Sint32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindShortKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    const auto &a = k[lo], &b = k[lo + 1];
    const Float32 dv = static_cast<Float32>(Short(b.value - a.value));
    *out = Short(TruncToInt(HermiteValue(a.frame, b.frame, static_cast<Float32>(a.value), dv, a.out, b.in, f)));
}

void kxInterpolateAngle3Constant(const KXS_MOTION_KEY_ROTATION_XYZ *k, Sint32 n, Float32 f, Sint32 out[3])
{
    if (n < 1) return;
    const auto &key = k[FindFloatKey(k, n, f)];
    for (int i = 0; i < 3; ++i) out[i] = key.value[i];
}

void kxInterpolateAngle3Linear(const KXS_MOTION_KEY_ROTATION_XYZ *k, Sint32 n, Float32 f, Sint32 out[3])
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        for (int i = 0; i < 3; ++i) out[i] = k[lo].value[i];
        return;
    }
    const Float32 t = LinearT(k[lo], k[lo + 1], f);
    for (int i = 0; i < 3; ++i) out[i] = Angle32Lerp(k[lo].value[i], k[lo + 1].value[i], t);
}

void kxInterpolateAngle3Lerp(const KXS_MOTION_KEY_ROTATION_XYZ *k, Sint32 n, Float32 f, KXS_QUATERNION *out, Uint32 order)
{
    if (n < 1) return;
    Angle3Quaternion(k, n, f, out, order, QuatBlend::Lerp, FindFloatKey(k, n, f));
}

void kxInterpolateAngle3Slerp(const KXS_MOTION_KEY_ROTATION_XYZ *k, Sint32 n, Float32 f, KXS_QUATERNION *out, Uint32 order)
{
    if (n < 1) return;
    Angle3Quaternion(k, n, f, out, order, QuatBlend::Slerp, FindFloatKey(k, n, f));
}

void kxInterpolateAngle3Squad(const KXS_MOTION_KEY_ROTATION_XYZ *k, Sint32 n, Float32 f, KXS_QUATERNION *out, Uint32 order)
{
    if (n < 1) return;
    Angle3Quaternion(k, n, f, out, order, QuatBlend::Squad, FindFloatKey(k, n, f));
}

void kxInterpolateAngle16x3Constant(const KXS_MOTION_KEY_ROTATION_XYZ_A16 *k, Sint32 n, Float32 f, Sint32 out[3])
{
    if (n < 1) return;
    const auto &key = k[FindShortKey(k, n, f)];
    for (int i = 0; i < 3; ++i) out[i] = key.value[i];
}

void kxInterpolateAngle16x3Linear(const KXS_MOTION_KEY_ROTATION_XYZ_A16 *k, Sint32 n, Float32 f, Sint32 out[3])
{
    if (n < 1) return;
    const Sint32 lo = FindShortKey(k, n, f);
    for (int i = 0; i < 3; ++i)
        out[i] = lo == n - 1 ? k[lo].value[i]
                             : Angle16Lerp(k[lo].frame, k[lo].value[i], k[lo + 1].frame, k[lo + 1].value[i], f);
}

void kxInterpolateAngle16x3Lerp(const KXS_MOTION_KEY_ROTATION_XYZ_A16 *k, Sint32 n, Float32 f, KXS_QUATERNION *out,
                                Uint32 order)
{
    if (n < 1) return;
    Angle3Quaternion(k, n, f, out, order, QuatBlend::Lerp, FindShortKey(k, n, f));
}

void kxInterpolateAngle16x3Slerp(const KXS_MOTION_KEY_ROTATION_XYZ_A16 *k, Sint32 n, Float32 f, KXS_QUATERNION *out,
                                 Uint32 order)
{
    if (n < 1) return;
    Angle3Quaternion(k, n, f, out, order, QuatBlend::Slerp, FindShortKey(k, n, f));
}

void kxInterpolateAngle16x3Squad(const KXS_MOTION_KEY_ROTATION_XYZ_A16 *k, Sint32 n, Float32 f, KXS_QUATERNION *out,
                                 Uint32 order)
{
    if (n < 1) return;
    Angle3Quaternion(k, n, f, out, order, QuatBlend::Squad, FindShortKey(k, n, f));
}

void kxInterpolateQuaternionConstant(const KXS_MOTION_KEY_QUATERNION *k, Sint32 n, Float32 f, KXS_QUATERNION *out)
{
    if (n < 1) return;
    *out = KeyQuat(k[FindFloatKey(k, n, f)]);
}

void kxInterpolateQuaternionLerp(const KXS_MOTION_KEY_QUATERNION *k, Sint32 n, Float32 f, KXS_QUATERNION *out)
{
    if (n < 1) return;
    QuaternionSpan(k, n, FindFloatKey(k, n, f), f, out, QuatBlend::Lerp, KeyQuat);
}

void kxInterpolateQuaternionSlerp(const KXS_MOTION_KEY_QUATERNION *k, Sint32 n, Float32 f, KXS_QUATERNION *out)
{
    if (n < 1) return;
    QuaternionSpan(k, n, FindFloatKey(k, n, f), f, out, QuatBlend::Slerp, KeyQuat);
}

void kxInterpolateQuaternionSquad(const KXS_MOTION_KEY_QUATERNION *k, Sint32 n, Float32 f, KXS_QUATERNION *out)
{
    if (n < 1) return;
    QuaternionSpan(k, n, FindFloatKey(k, n, f), f, out, QuatBlend::Squad, KeyQuat);
}

void kxInterpolateFloat2Constant(const KXS_MOTION_KEY_OFFSET_UV *k, Sint32 n, Float32 f, Float32 out[2])
{
    if (n < 1) return;
    const auto &key = k[FindFloatKey(k, n, f)];
    out[0] = key.value[0];
    out[1] = key.value[1];
}

void kxInterpolateFloat2Linear(const KXS_MOTION_KEY_OFFSET_UV *k, Sint32 n, Float32 f, Float32 out[2])
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        out[0] = k[lo].value[0];
        out[1] = k[lo].value[1];
        return;
    }
    const Float32 t = LinearT(k[lo], k[lo + 1], f);
    for (int i = 0; i < 2; ++i) out[i] = k[lo + 1].value[i] * (1.0f - t) + t * k[lo].value[i];
}

void kxInterpolateUIntLinear(const KXS_MOTION_KEY_USER_UINT32 *k, Sint32 n, Float32 f, Uint32 *out)
{
    if (n < 1) return;
    const Sint32 lo = FindFloatKey(k, n, f);
    if (lo == n - 1) {
        *out = k[lo].value;
        return;
    }
    const Float32 t = LinearT(k[lo], k[lo + 1], f);
    const double v = static_cast<double>((1.0f - t) * static_cast<Float32>(k[lo + 1].value) +
                                         t * static_cast<Float32>(k[lo].value));
    // Out-of-range blends (extrapolation, bad frames) saturate.
    *out = !(v > 0.0) ? 0u : v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<Uint32>(v);
}

void kxInterpolateIntConstant16(const KXS_MOTION_KEY_HIDE *k, Sint32 n, Float32 f, Uint32 *out)
{
    if (n < 1) return;
    const Float32 xf = static_cast<Float32>(kxrt::Frame16(f));
    *out = k[FindFloatKey(k, n, xf)].value;
}

}  // extern "C"
