// Small value objects of two, three and four floats.
#pragma once

namespace ZQR_CORE {

struct CF2D {
    float x = 0, y = 0;
    CF2D() = default;
    CF2D(float x_, float y_) : x(x_), y(y_) {}
};

struct CF3D {
    float x = 0, y = 0, z = 0;
    CF3D() = default;
    CF3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};
using CFXYZ = CF3D;

struct CF4D {
    float x = 0, y = 0, z = 0, w = 0;
    CF4D() = default;
    CF4D(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};
using CFXYZW = CF4D;

struct CFRGBA {
    float r = 0, g = 0, b = 0, a = 0;
    CFRGBA() = default;
    CFRGBA(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

static_assert(sizeof(CF2D) == 2 * sizeof(float));
static_assert(sizeof(CF3D) == 3 * sizeof(float));
static_assert(sizeof(CF4D) == 4 * sizeof(float));
static_assert(sizeof(CFRGBA) == 4 * sizeof(float));

}  // namespace ZQR_CORE
