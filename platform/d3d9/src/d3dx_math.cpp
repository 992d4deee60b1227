// d3dx_math.cpp - D3DX's row-major matrix functions (row vectors: v * M).
#include <cmath>
#include <cstring>

#include "kxd3d9.h"

D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *out)
{
    std::memset(out, 0, sizeof *out);
    out->m[0][0] = out->m[1][1] = out->m[2][2] = out->m[3][3] = 1.0f;
    return out;
}

D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *out, const D3DXMATRIX *a, const D3DXMATRIX *b)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *out, const D3DXMATRIX *m)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

// Cofactor expansion; null when the matrix is singular.
D3DXMATRIX *D3DXMatrixInverse(D3DXMATRIX *out, float *determinant, const D3DXMATRIX *in)
{
    const float *m = &in->m[0][0];
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (determinant) *determinant = det;
    if (det == 0.0f) return nullptr;
    for (int i = 0; i < 16; ++i) (&out->m[0][0])[i] = inv[i] / det;
    return out;
}

D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->m[3][0] = x, out->m[3][1] = y, out->m[3][2] = z;
    return out;
}

D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->m[0][0] = x, out->m[1][1] = y, out->m[2][2] = z;
    return out;
}

D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *out, float a)
{
    D3DXMatrixIdentity(out);
    const float c = std::cos(a), s = std::sin(a);
    out->m[1][1] = c, out->m[1][2] = s, out->m[2][1] = -s, out->m[2][2] = c;
    return out;
}

D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *out, float a)
{
    D3DXMatrixIdentity(out);
    const float c = std::cos(a), s = std::sin(a);
    out->m[0][0] = c, out->m[0][2] = -s, out->m[2][0] = s, out->m[2][2] = c;
    return out;
}

D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *out, float a)
{
    D3DXMatrixIdentity(out);
    const float c = std::cos(a), s = std::sin(a);
    out->m[0][0] = c, out->m[0][1] = s, out->m[1][0] = -s, out->m[1][1] = c;
    return out;
}

// Right-handed projections with depth 0 at the near and 1 at the far plane.
D3DXMATRIX *D3DXMatrixPerspectiveFovRH(D3DXMATRIX *out, float fovy, float aspect, float zn, float zf)
{
    std::memset(out, 0, sizeof *out);
    const float ys = 1.0f / std::tan(fovy / 2.0f);
    out->m[0][0] = ys / aspect;
    out->m[1][1] = ys;
    out->m[2][2] = zf / (zn - zf);
    out->m[2][3] = -1.0f;
    out->m[3][2] = zn * zf / (zn - zf);
    return out;
}

D3DXMATRIX *D3DXMatrixOrthoRH(D3DXMATRIX *out, float w, float h, float zn, float zf)
{
    D3DXMatrixIdentity(out);
    out->m[0][0] = 2.0f / w;
    out->m[1][1] = 2.0f / h;
    out->m[2][2] = 1.0f / (zn - zf);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

D3DXMATRIX *D3DXMatrixOrthoOffCenterRH(D3DXMATRIX *out, float l, float r, float b, float t, float zn, float zf)
{
    D3DXMatrixIdentity(out);
    out->m[0][0] = 2.0f / (r - l);
    out->m[1][1] = 2.0f / (t - b);
    out->m[2][2] = 1.0f / (zn - zf);
    out->m[3][0] = (l + r) / (l - r);
    out->m[3][1] = (t + b) / (b - t);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

D3DXMATRIX *D3DXMatrixLookAtRH(D3DXMATRIX *out, const D3DXVECTOR3 *eye, const D3DXVECTOR3 *at,
                               const D3DXVECTOR3 *up)
{
    auto normalise = [](D3DXVECTOR3 v) {
        const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return l > 0.0f ? D3DXVECTOR3{v.x / l, v.y / l, v.z / l} : v;
    };
    auto cross = [](D3DXVECTOR3 a, D3DXVECTOR3 b) {
        return D3DXVECTOR3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    auto dot = [](D3DXVECTOR3 a, D3DXVECTOR3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const D3DXVECTOR3 z = normalise({eye->x - at->x, eye->y - at->y, eye->z - at->z});
    const D3DXVECTOR3 x = normalise(cross(*up, z));
    const D3DXVECTOR3 y = cross(z, x);
    D3DXMatrixIdentity(out);
    out->m[0][0] = x.x, out->m[1][0] = x.y, out->m[2][0] = x.z;
    out->m[0][1] = y.x, out->m[1][1] = y.y, out->m[2][1] = y.z;
    out->m[0][2] = z.x, out->m[1][2] = z.y, out->m[2][2] = z.z;
    out->m[3][0] = -dot(x, *eye), out->m[3][1] = -dot(y, *eye), out->m[3][2] = -dot(z, *eye);
    return out;
}
