// ik.cpp - one- and two-bone inverse kinematics: aiming a joint's X axis and
// bending a two-bone chain by the triangle of its bone lengths.
#include "core_internal.h"

namespace {

void TranslationOf(const KXS_MATRIX &m, KXS_VECTOR *v)
{
    kxGetMatrixTranslation(v, &m);
}

// R = identity with e's 3x3; e's 3x3 = j's 3x3.
KXS_MATRIX SwapRotation(KXS_MATRIX *e, const KXS_MATRIX &j)
{
    KXS_MATRIX r = kxrt::Identity();
    kxCopyMatrix33(&r, e);
    kxCopyMatrix33(e, &j);
    return r;
}

}  // namespace

extern "C" {

void kxAimMatrixX(KXS_MATRIX *m, const KXS_VECTOR *v)
{
    const Float32 d = kxSqrt(v->x * v->x + v->y * v->y);
    // Straight along local Z there is no heading to take; keep it.
    if (d > 0.0f) kxRotateMatrixZSinCos(m, v->y / d, v->x / d);
    const Float32 l2 = v->x * v->x + v->y * v->y + v->z * v->z;
    if (l2 > 0.0f) {
        const Float32 f = kxInvSqrt(l2);
        kxRotateMatrixYSinCos(m, -v->z * f, d * f);
    }
}

void kxCalcIKTriangle(Float32 a, Float32 d, Float32 b, Float32 *cos1, Float32 *sin1, Float32 *cos2, Float32 *sin2)
{
    auto clamp = [](Float32 c, Float32 *co, Float32 *si) {
        if (c > 1.0f) {
            *co = 1.0f;
            *si = 0.0f;
        } else if (c < -1.0f) {
            *co = -1.0f;
            *si = 0.0f;
        } else {
            *co = c;
            *si = kxSqrt(1.0f - c * c);
        }
    };
    clamp((d * d + a * a - b * b) / (2.0f * a * d), cos1, sin1);
    clamp((a * a + b * b - d * d) / (2.0f * a * b), cos2, sin2);
}

void kxSolveIK1Bone(KXS_MATRIX *j, KXS_MATRIX *l, KXS_MATRIX *e, Float32 len)
{
    KXS_MATRIX inv;
    KXS_VECTOR et, p;
    kxInvertMatrix(&inv, j);
    TranslationOf(*e, &et);
    kxTransformVector(&p, &inv, &et);
    kxAimMatrixX(j, &p);

    const Float32 sx = l->m[0];
    kxScaleMatrix(l, l, 1.0f / sx, 1.0f, 1.0f);
    kxMultiplyMatrix(j, j, l);

    const KXS_MATRIX r = SwapRotation(e, *j);
    const KXS_VECTOR tip = {sx * len, 0.0f, 0.0f};
    KXS_VECTOR t;
    kxTransformVector(&t, j, &tip);
    kxSetMatrixTranslation(e, &t);
    kxMultiplyMatrix(e, e, &r);

    kxScaleMatrix(j, j, sx, 1.0f, 1.0f);
    kxScaleMatrix(e, e, sx, 1.0f, 1.0f);
}

void kxSolveIK2Bone(KXS_MATRIX *j1, KXS_MATRIX *l1, KXS_MATRIX *j2, KXS_MATRIX *l2, KXS_MATRIX *e, Float32 len1,
                    Float32 len2, Sint32 flip)
{
    KXS_MATRIX inv;
    KXS_VECTOR et, p;
    kxInvertMatrix(&inv, j1);
    TranslationOf(*e, &et);
    kxTransformVector(&p, &inv, &et);
    const Float32 d = kxVectorLength(&p);
    kxAimMatrixX(j1, &p);

    const Float32 s1 = l1->m[0];
    kxScaleMatrix(l1, l1, 1.0f / s1, 1.0f, 1.0f);
    const Float32 s2l = l2->m[0];
    kxScaleMatrix(l2, l2, 1.0f / s2l, 1.0f, 1.0f);
    const Float32 s2 = s1 * s2l;
    const Float32 a = s1 * len1;
    const Float32 bl = s2 * len2;

    Float32 cos1, sin1, cos2, sin2;
    kxCalcIKTriangle(a, d, bl, &cos1, &sin1, &cos2, &sin2);

    kxMultiplyMatrix(j1, j1, l1);
    kxRotateMatrixZSinCos(j1, flip ? sin1 : -sin1, cos1);

    kxTranslateMatrix(j2, j1, a, 0.0f, 0.0f);
    kxRotateMatrixZSinCos(j2, flip ? -sin2 : sin2, -cos2);
    l2->m[12] = l2->m[13] = l2->m[14] = 0.0f;
    kxMultiplyMatrix(j2, j2, l2);

    const KXS_MATRIX r = SwapRotation(e, *j2);
    if (d > a + bl) {
        // Out of reach: the end of the straightened chain.
        KXS_VECTOR t1, t2, t;
        TranslationOf(*j1, &t1);
        TranslationOf(*j2, &t2);
        const Float32 reach = a + bl;
        kxSetVector(&t, (t2.x * reach - t1.x * bl) / a, (t2.y * reach - t1.y * bl) / a, (t2.z * reach - t1.z * bl) / a);
        kxSetMatrixTranslation(e, &t);
    }
    kxMultiplyMatrix(e, e, &r);

    kxScaleMatrix(j1, j1, s1, 1.0f, 1.0f);
    kxScaleMatrix(j2, j2, s2, 1.0f, 1.0f);
    kxScaleMatrix(e, e, s2, 1.0f, 1.0f);
}

}  // extern "C"
