// transform_state.cpp - the view and model matrices with the products the
// shaders take: P*V, V*M, its normal matrix and P*V*M.
#include <cstring>

#include "device_context.h"

namespace {

// Full 4x4 product of column-major matrices (projections included).
void Multiply(KXS_MATRIX *out, const KXS_MATRIX &a, const KXS_MATRIX &b)
{
    // Built in a local, so out may be the same matrix as a or b without overwriting terms still to
    // be read.
    KXS_MATRIX r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            Float32 sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    *out = r;
}

void Identity(KXS_MATRIX *m)
{
    std::memset(m->m, 0, sizeof m->m);
    m->m[0] = m->m[5] = m->m[10] = m->m[15] = 1.0f;
}

}  // namespace

namespace kxd3d9 {

Transform &Xform()
{
    // Made on the first call. With view and model both identity, the products can be plain copies
    // of view until a setter runs.
    static Transform t = [] {
        Transform x;
        Identity(&x.view);
        Identity(&x.model);
        x.viewProjection = x.modelView = x.normal = x.modelViewProjection = x.view;
        return x;
    }();
    return t;
}

}  // namespace kxd3d9

extern "C" {

void kxSetViewMatrix(const KXS_MATRIX *matrix)
{
    kxd3d9::Transform &t = kxd3d9::Xform();
    // Null selects identity; a copy is taken before t is written.
    KXS_MATRIX v;
    if (matrix) v = *matrix;
    else Identity(&v);
    t.view = v;
    // Refreshes P*V alone. modelView, normal and modelViewProjection keep the former view until
    // kxSetModelMatrix runs, so set the view first, then the model.
    Multiply(&t.viewProjection, kxd3d9::D3d().projection, t.view);
}

void kxSetModelMatrix(const KXS_MATRIX *matrix)
{
    kxd3d9::Transform &t = kxd3d9::Xform();
    if (matrix) {
        t.model = *matrix;
        Multiply(&t.modelView, t.view, t.model);
    } else {
        Identity(&t.model);
        t.modelView = t.view;
    }
    // Starts from identity so that no element keeps a value from the previous model matrix.
    Identity(&t.normal);
    kxCalcNormalMatrix(&t.normal, &t.modelView);
    // Uses the modelView computed above, giving P*(V*M); it has to stay last.
    Multiply(&t.modelViewProjection, kxd3d9::D3d().projection, t.modelView);
}

const KXS_MATRIX *kxGetModelViewProjectionMatrix(void) { return &kxd3d9::Xform().modelViewProjection; }
const KXS_MATRIX *kxGetModelMatrix(void) { return &kxd3d9::Xform().model; }

}  // extern "C"
