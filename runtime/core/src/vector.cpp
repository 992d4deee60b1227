// vector.cpp - signed square roots and three-component vector arithmetic.
#include "core_internal.h"

extern "C" {

Float32 kxSqrt(Float32 x)
{
    return kxrt::SignedSqrt(x);
}

Float32 kxInvSqrt(Float32 x)
{
    return kxrt::InvSqrt(x);
}

KXS_VECTOR *kxSetVector(KXS_VECTOR *dst, Float32 x, Float32 y, Float32 z)
{
    dst->x = x;
    dst->y = y;
    dst->z = z;
    return dst;
}

void kxAddVector(KXS_VECTOR *dst, const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    kxSetVector(dst, a->x + b->x, a->y + b->y, a->z + b->z);
}

KXS_VECTOR *kxSumVector(KXS_VECTOR *dst, const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    kxAddVector(dst, a, b);
    return dst;
}

void kxSubVector(KXS_VECTOR *dst, const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    kxSetVector(dst, a->x - b->x, a->y - b->y, a->z - b->z);
}

void kxScaleVector(KXS_VECTOR *dst, const KXS_VECTOR *v, Float32 s)
{
    kxSetVector(dst, v->x * s, v->y * s, v->z * s);
}

KXS_VECTOR *kxScaleVectorR(KXS_VECTOR *dst, const KXS_VECTOR *v, Float32 s)
{
    kxScaleVector(dst, v, s);
    return dst;
}

void kxScaleAddVector(KXS_VECTOR *dst, const KXS_VECTOR *a, const KXS_VECTOR *b, Float32 s)
{
    const Float32 x = b->x * s, y = b->y * s, z = b->z * s;
    kxSetVector(dst, a->x + x, a->y + y, a->z + z);
}

Float32 kxDotProduct(const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

KXS_VECTOR *kxCrossProduct(KXS_VECTOR *dst, const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    return kxSetVector(dst, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
}

Float32 kxVectorLengthSq(const KXS_VECTOR *v)
{
    return kxDotProduct(v, v);
}

Float32 kxVectorLength(const KXS_VECTOR *v)
{
    return kxSqrt(kxVectorLengthSq(v));
}

Float32 kxVectorDistanceSq(const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    KXS_VECTOR d;
    kxSubVector(&d, b, a);
    return kxVectorLengthSq(&d);
}

Float32 kxVectorDistance(const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    return kxSqrt(kxVectorDistanceSq(a, b));
}

Float32 kxDistance(const KXS_VECTOR *a, const KXS_VECTOR *b)
{
    return kxVectorDistance(a, b);
}

Sint32 kxNormalizeVector(KXS_VECTOR *dst, const KXS_VECTOR *v)
{
    const Float32 l2 = kxVectorLengthSq(v);
    if (l2 == 0.0f) {
        kxSetVector(dst, 0.0f, 0.0f, 0.0f);
        return 0;
    }
    kxScaleVector(dst, v, kxInvSqrt(l2));
    return 1;
}

KXS_VECTOR *kxTransformVector(KXS_VECTOR *dst, const KXS_MATRIX *m, const KXS_VECTOR *v)
{
    const Float32 *a = m->m;
    return kxSetVector(dst, a[0] * v->x + a[4] * v->y + a[8] * v->z + a[12],
                       a[1] * v->x + a[5] * v->y + a[9] * v->z + a[13],
                       a[2] * v->x + a[6] * v->y + a[10] * v->z + a[14]);
}

KXS_VECTOR *kxRotateVector(KXS_VECTOR *dst, const KXS_MATRIX *m, const KXS_VECTOR *v)
{
    const Float32 *a = m->m;
    return kxSetVector(dst, a[0] * v->x + a[4] * v->y + a[8] * v->z, a[1] * v->x + a[5] * v->y + a[9] * v->z,
                       a[2] * v->x + a[6] * v->y + a[10] * v->z);
}

void kxGetMatrixTranslation(KXS_VECTOR *dst, const KXS_MATRIX *m)
{
    kxSetVector(dst, m->m[12], m->m[13], m->m[14]);
}

}  // extern "C"
