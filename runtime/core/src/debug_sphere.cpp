// debug_sphere.cpp - the unit sphere outline the debug drawing of every
// renderer draws: three circles of 20 segments, each segment as two points.
#include "core_internal.h"

namespace {

constexpr int kSegments = 20;
KXS_VECTOR g_sphere[3 * kSegments * 2];

Sint32 DegreesToAngle(Float32 degrees)
{
    return kxrt::TruncToInt(degrees * 182.04443f);
}

}  // namespace

extern "C" {

void kxInitDebugSphere(void)
{
    KXS_VECTOR *out = g_sphere;
    // Two circles through the poles, at theta 0 and 90 degrees.
    for (int circle = 0; circle < 2; ++circle) {
        Float32 st, ct;
        kxSinCos(DegreesToAngle(circle * 90.0f), &st, &ct);
        for (int k = 0; k < kSegments; ++k) {
            for (int e = 0; e < 2; ++e) {
                Float32 sp, cp;
                kxSinCos(DegreesToAngle(18.0f * static_cast<Float32>(k + e)), &sp, &cp);
                kxSetVector(out++, cp * ct, sp, cp * st);
            }
        }
    }
    // The horizontal circle.
    Float32 sq, cq;
    kxSinCos(0x7FFF, &sq, &cq);
    for (int k = 0; k < kSegments; ++k) {
        for (int e = 0; e < 2; ++e) {
            Float32 sp, cp;
            kxSinCos(DegreesToAngle(18.0f * static_cast<Float32>(k + e)), &sp, &cp);
            kxSetVector(out++, cp * cq, sq, sp * cq);
        }
    }
}

const KXS_VECTOR *kxGetDebugSphere(void)
{
    return g_sphere;
}

}  // extern "C"
