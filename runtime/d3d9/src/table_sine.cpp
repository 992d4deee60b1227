// table_sine.cpp - the Direct3D build's sine and cosine: a quarter wave of
// 1025 entries (six decimals) with sixteen linear steps between entries, and
// the perspective matrix the core's other angle file would give.
#include <array>
#include <cmath>

#include "core_internal.h"

using kxrt::kAngleToRadian;

namespace {

struct Tables {
    std::array<Float32, 1025> sine;
    std::array<Float32, 16> step;
    Tables() {
        const double quarter = std::acos(-1.0) / 2.0;
        for (int k = 0; k <= 1024; ++k) sine[size_t(k)] = Float32(std::round(std::sin(k * quarter / 1024.0) * 1e6) / 1e6);
        for (int f = 0; f < 16; ++f) step[size_t(f)] = Float32(f) / 16.0f;
    }
};

const Tables& T() {
    static const Tables t;
    return t;
}

// Sine of the first quadrant at index i and sixteenth f, and its mirror.
void Quarter(Sint32 angle, Float32* s, Float32* c) {
    const Tables& t = T();
    const Sint32 i = (angle >> 4) & 0x3FF, f = angle & 0xF;
    *s = t.sine[size_t(i)];
    *c = t.sine[size_t(1024 - i)];
    if (f) {
        *s += (t.sine[size_t(i + 1)] - *s) * t.step[size_t(f)];
        *c += (t.sine[size_t(1023 - i)] - *c) * t.step[size_t(f)];
    }
}

}  // namespace

extern "C" {

Float32 kxSin(Sint32 angle)
{
    Float32 s, c;
    Quarter(angle, &s, &c);
    const Sint32 q = (angle >> 14) & 3;
    const Float32 v = (q & 1) ? c : s;
    return q >= 2 ? -v : v;
}

Float32 kxCos(Sint32 angle)
{
    return kxSin(kxrt::WrapAdd(angle, 0x4000));
}

void kxSinCos(Sint32 angle, Float32 *sine, Float32 *cosine)
{
    Float32 s, c;
    Quarter(angle, &s, &c);
    switch ((angle >> 14) & 3) {
    case 0: *sine = s; *cosine = c; break;
    case 1: *sine = c; *cosine = -s; break;
    case 2: *sine = -s; *cosine = -c; break;
    default: *sine = -c; *cosine = s; break;
    }
}

// Right-handed, with Direct3D's depth: 0 at the near and 1 at the far plane.
void kxMakePerspectiveMatrix(KXS_MATRIX *dst, Sint32 fovy, Float32 aspect, Float32 znear, Float32 zfar)
{
    const Float32 h = static_cast<Float32>(fovy >> 1) * kAngleToRadian;
    const Float32 cot = 1.0f / std::tan(h);
    std::memset(dst->m, 0, sizeof dst->m);
    dst->m[0] = cot / aspect;
    dst->m[5] = cot;
    dst->m[10] = zfar / (znear - zfar);
    dst->m[14] = znear * zfar / (znear - zfar);
    dst->m[11] = -1.0f;
}

}  // extern "C"
