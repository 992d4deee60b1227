// angles.cpp - sine and cosine of integer angles (octant fold and short Taylor
// polynomials) and the perspective matrix built from them. Kept apart so a
// build with a table sine and another depth convention replaces this file.
#include "core_internal.h"

using kxrt::kAngleToRadian;

extern "C" {

void kxSinCos(Sint32 angle, Float32 *sine, Float32 *cosine)
{
    const Sint32 b = angle & 0xFFFF;
    const Sint32 o = angle & 0xE000;
    Sint32 d;
    int fold;  // 0: (S, C), 1: (C, -S), 2: (-S, -C), 3: (-C, S)
    switch (o) {
    case 0x0000: d = b; fold = 0; break;
    case 0x2000:
    case 0x4000: d = b - 0x4000; fold = 1; break;
    case 0x6000:
    case 0x8000: d = b - 0x8000; fold = 2; break;
    case 0xA000:
    case 0xC000: d = b - 0xC000; fold = 3; break;
    default: d = b - 0x10000; fold = 0; break;
    }
    const Float32 r = static_cast<Float32>(d) * kAngleToRadian;
    const Float32 e = r * r;
    const Float32 s = r * (1.0f + e * (-0.16666667f + e * 0.008333334f));
    const Float32 c = 1.0f + e * (-0.5f + e * (0.041666668f - e * 0.0013888889f));
    switch (fold) {
    case 0: *sine = s; *cosine = c; break;
    case 1: *sine = c; *cosine = -s; break;
    case 2: *sine = -s; *cosine = -c; break;
    default: *sine = -c; *cosine = s; break;
    }
}

Float32 kxSin(Sint32 angle)
{
    Float32 s, c;
    kxSinCos(angle, &s, &c);
    return s;
}

Float32 kxCos(Sint32 angle)
{
    return kxSin(kxrt::WrapAdd(angle, 0x4000));
}

void kxMakePerspectiveMatrix(KXS_MATRIX *dst, Sint32 fovy, Float32 aspect, Float32 znear, Float32 zfar)
{
    const Float32 h = static_cast<Float32>(fovy >> 1) * kAngleToRadian;
    const Float32 t = std::tan(h);
    const Float32 cot = 1.0f / t;
    const Float32 depth = zfar - znear;
    std::memset(dst->m, 0, sizeof dst->m);
    dst->m[0] = cot / aspect;
    dst->m[5] = cot;
    dst->m[10] = -znear / depth;
    dst->m[14] = -(zfar * znear) / depth;
    dst->m[11] = -1.0f;
}

}  // extern "C"
