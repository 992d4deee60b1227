// Signed 16-bit fixed-point values (FIXED16_n: x stored as x * 2^n) as the
// PlayStation 2 and GameCube back-ends store positions, normals and UVs, and
// the range warning that they and the PSP's 16-bit positions share.
#pragma once

#include <cmath>
#include <cstdint>

#include "kxc_records.h"

// Warns that `chosen`, the object's `what` ("position format", "morph
// position format"), cannot hold a coordinate of magnitude `value`, naming
// `holds`, a format that would. The values are written as they are.
void kxcWarnPositionRange(const KXC_OBJECT* object, const char* what, const char* chosen, double value,
                          const char* holds);

// x on the grid of 2^-bits: floor(x * 2^bits + 0.5) / 2^bits, so halves
// round up (2.5 -> 3, -2.5 -> -2).
inline float kxcRoundFixed16(float x, int32_t bits) {
    const double scale = std::ldexp(1.0, bits);
    return static_cast<float>(std::floor(double(x) * scale + 0.5) / scale);
}

// x * 2^bits rounded half away from zero to a 32-bit integer (the writers
// keep its low 16 or 8 bits). Values beyond 32 bits are held at its ends and
// a value that is not a number gives 0, so no conversion is undefined.
inline int32_t kxcFixed16(double x, int32_t bits) {
    const double v = x * std::ldexp(1.0, bits);
    if (std::isnan(v)) return 0;
    const double r = std::trunc(v > 0 ? v + 0.5 : v - 0.5);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}
