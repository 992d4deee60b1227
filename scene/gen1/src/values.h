// Small value objects of two, three and four floats. They stay plain (no
// virtual table) so a member reads and writes them as consecutive floats.
#pragma once

#include "zqr.h"

namespace ZQR_CORE {

struct CF2D {
    float x = 0, y = 0;
    CF2D() = default;
    CF2D(float x_, float y_) : x(x_), y(y_) {}
    void Set(float x_, float y_) { x = x_, y = y_; }
    void Set(const _ZQS_F2D& v) { x = v.x, y = v.y; }
    void Get(_ZQS_F2D* v) const { v->x = x, v->y = y; }
    // NaN compares unequal, as a float comparison does.
    int Equals(const _ZQS_F2D& v) const { return x == v.x && y == v.y; }
    int NotEquals(const _ZQS_F2D& v) const { return !Equals(v); }
};

struct CF3D {
    float x = 0, y = 0, z = 0;
    CF3D() = default;
    CF3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    void Set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }
    void Set(const _ZQS_F3D& v) { x = v.x, y = v.y, z = v.z; }
    void Get(_ZQS_F3D* v) const { v->x = x, v->y = y, v->z = z; }
    int Equals(const _ZQS_F3D& v) const { return x == v.x && y == v.y && z == v.z; }
    int NotEquals(const _ZQS_F3D& v) const { return !Equals(v); }
};
using CFXYZ = CF3D;
using CFRGB = CF3D;

struct CF4D {
    float x = 0, y = 0, z = 0, w = 0;
    CF4D() = default;
    CF4D(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    void Set(float x_, float y_, float z_, float w_) { x = x_, y = y_, z = z_, w = w_; }
    void Set(const _ZQS_F4D& v) { x = v.x, y = v.y, z = v.z, w = v.w; }
    void Get(_ZQS_F4D* v) const { v->x = x, v->y = y, v->z = z, v->w = w; }
    int Equals(const _ZQS_F4D& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    int NotEquals(const _ZQS_F4D& v) const { return !Equals(v); }
};
using CFXYZW = CF4D;
using CFRGBA = CF4D;

static_assert(sizeof(CF2D) == 2 * sizeof(float));
static_assert(sizeof(CF3D) == 3 * sizeof(float));
static_assert(sizeof(CF4D) == 4 * sizeof(float));

}  // namespace ZQR_CORE
