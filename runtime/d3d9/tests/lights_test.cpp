// Light slots into the shader's light arrays, and the fog block.
#include <gtest/gtest.h>

#include <cmath>

#include "kxruntime_d3d9.h"

namespace {

// The light slots are global to the library, so they are reset before each test and again after
// it.
class D3dLights : public ::testing::Test {
protected:
    void SetUp() override
    {
        kxInitLights();
        kxSetLightMatrix(nullptr);
    }
    void TearDown() override { kxInitLights(); }

    // The direction has length 2 on purpose, so a result of length 1 shows that it was normalised.
    static void Parallel(Sint32 slot, Float32 intensity = 1.0f)
    {
        KXS_LIGHT_PARALLEL l{0, {0.8f, 0.6f, 0.4f, 0.5f}, intensity, {0.0f, 0.0f, -2.0f}};
        kxSetLight(slot, &l, 1);
        kxSetLightSwitch(slot, 1);
    }
    // The target stays at the origin and the light sits at z 5, so it shines along -Z.
    static void Spot(Sint32 slot, Sint32 innerDegrees, Sint32 outerDegrees)
    {
        KXS_LIGHT_TARGET_SPOT l{};
        l.col[0] = l.col[1] = l.col[2] = l.col[3] = 1.0f;
        l.intensity = 1.0f;
        l.pos[2] = 5.0f;
        // Angles are stored as 65536 to the full turn. Integer division drops the rest: 20 degrees
        // becomes 3640, hence the tolerances in the angle checks.
        l.innerang = innerDegrees * 0x10000 / 360;
        l.outerang = outerDegrees * 0x10000 / 360;
        l.falloffstart = 1.0f;
        l.falloffend = 11.0f;
        kxSetLight(slot, &l, 4);
        kxSetLightSwitch(slot, 1);
    }
};

TEST_F(D3dLights, FourParallelLightsAtMostAndOnlyASwitchOfOne)
{
    for (Sint32 i = 0; i < 5; ++i) Parallel(i);
    // A switch value of 2 must not turn a light on, even once the slot holds a point light.
    kxSetLightSwitch(5, 2);  // not "on"
    KXS_LIGHT_POINT point{0, {1, 1, 1, 1}, 1.0f, {1, 2, 3}, 10.0f, 10.0f};
    kxSetLight(5, &point, 2);
    kxSetLightSwitch(5, 2);
    kxSetLightSwitch(8, 1);  // ignored
    kxApplyLights();
    const KXLightConstants *c = kxGetLightConstants();
    // Five lights are on, but only four are taken.
    EXPECT_EQ(c->parallel, 4);
    EXPECT_EQ(c->point, 0);
    EXPECT_EQ(c->spot, 0);
    // A parallel light shines from the negated, normalised direction.
    EXPECT_FLOAT_EQ(c->sources[0][14], 1.0f);
    EXPECT_FLOAT_EQ(c->sources[0][22], -1.0f);

    kxSetLightSwitch(5, 1);
    kxApplyLights();
    EXPECT_EQ(c->point, 1);
    // Start and end are equal, so the reciprocal of the range would divide by zero; 1e12 stands in
    // for it.
    EXPECT_FLOAT_EQ(c->pointFallOffScale[0], 1e12f);  // start 10, end 10
    EXPECT_FLOAT_EQ(c->sources[4][12], 1.0f);         // after the four parallel lights
    EXPECT_FLOAT_EQ(c->sources[4][28], 0.020833f);
}

// Half intensity turns 0.8, 0.6, 0.4 into 0.4, 0.3, 0.2, while the 0.5 of alpha stays. Elements 4
// to 7 and 8 to 11 hold two colours scaled alike.
TEST_F(D3dLights, IntensityScalesColoursButNotAlpha)
{
    Parallel(0, 0.5f);
    kxApplyLights();
    const Float32 *e = kxGetLightConstants()->sources[0];
    EXPECT_FLOAT_EQ(e[4], 0.4f);
    EXPECT_FLOAT_EQ(e[5], 0.3f);
    EXPECT_FLOAT_EQ(e[6], 0.2f);
    EXPECT_FLOAT_EQ(e[7], 0.5f);
    EXPECT_FLOAT_EQ(e[8], 0.4f);
    EXPECT_FLOAT_EQ(e[11], 0.5f);
}

TEST_F(D3dLights, SpotAngleScaleFollowsTheCosinesOfItsCones)
{
    Spot(0, 20, 40);  // usual: outer wider
    Spot(1, 40, 20);  // outer narrower
    Spot(2, 30, 30);  // equal
    kxApplyLights();
    const KXLightConstants *c = kxGetLightConstants();
    ASSERT_EQ(c->spot, 3);
    // cos 40 - cos 20 is about -0.174, so the scale is about -5.76. It is negative because the
    // cosine falls as the cone widens.
    const Float32 expected = 1.0f / (std::cos(40.0f * 3.14159265f / 180.0f) - std::cos(20.0f * 3.14159265f / 180.0f));
    EXPECT_LT(c->spotAngleScale[0], 0.0f);
    EXPECT_NEAR(c->spotAngleScale[0], expected, 0.02f);
    // An outer cone that is no wider than the inner one gives the fixed -1e12, for the narrower
    // and the equal case alike.
    EXPECT_FLOAT_EQ(c->spotAngleScale[1], -1e12f);
    EXPECT_FLOAT_EQ(c->spotAngleScale[2], -1e12f);
    // Fall-off runs from 1 to 11, so the scale is 1 / 10.
    EXPECT_FLOAT_EQ(c->spotFallOffScale[0], 0.1f);
    // Aimed at its target, from the light-space position.
    EXPECT_FLOAT_EQ(c->sources[0][22], -1.0f);
    EXPECT_FLOAT_EQ(c->sources[0][14], 5.0f);
    EXPECT_NEAR(c->sources[0][25], 40.0f, 0.01f);
}

TEST_F(D3dLights, RotationLightsTurnMinusZByTheirOrder)
{
    // A quarter of 65536, which is 90 degrees.
    const Sint32 quarter = 0x4000;
    struct Case {
        Sint32 order;
        Sint32 rx, ry;
        Float32 x, y, z;
    } cases[] = {
        {0, 0, quarter, -1, 0, 0},  // Y turns -Z to -X
        {4, quarter, 0, 0, 1, 0},   // X turns -Z to +Y
        {7, 0, quarter, -1, 0, 0},  // unknown orders turn like XYZ
    };
    for (const Case &t : cases) {
        KXS_LIGHT_ROTATION_DIRECTIONAL l{};
        l.col[0] = 1.0f;
        l.intensity = 1.0f;
        l.rottype = t.order;
        l.rot[0] = t.rx, l.rot[1] = t.ry;
        kxSetLight(0, &l, 32);
        kxSetLightSwitch(0, 1);
        kxApplyLights();
        // The direction is read from the slot after kxApplyLights, not from the packed constants.
        const Float32 *d = kxGetLightSlot(0)->direction;
        EXPECT_NEAR(d[0], t.x, 1e-4f) << t.order;
        EXPECT_NEAR(d[1], t.y, 1e-4f) << t.order;
        EXPECT_NEAR(d[2], t.z, 1e-4f) << t.order;
    }
}

// With fog off, the start is the far plane and the end one unit behind it, so the scale is 1 /
// (501 - 500) = 1. With fog on it is 1 / (110 - 10) = 0.01.
TEST_F(D3dLights, FogOffReachesPastTheFarPlaneAndLinearFogScalesByItsRange)
{
    kxSetNearFarClip(1.0f, 500.0f);
    kxSetFogColor(0.25f, 0.5f, 0.75f);
    kxSetFogLinear(10.0f, 110.0f);
    kxApplyFog(0);
    EXPECT_FLOAT_EQ(kxGetFogStart(), 500.0f);
    EXPECT_FLOAT_EQ(kxGetFogEnd(), 501.0f);
    EXPECT_FLOAT_EQ(kxGetFogScale(), 1.0f);
    EXPECT_FLOAT_EQ(kxGetFogColor()[3], 1.0f);
    kxApplyFog(1);
    EXPECT_FLOAT_EQ(kxGetFogStart(), 10.0f);
    EXPECT_FLOAT_EQ(kxGetFogEnd(), 110.0f);
    EXPECT_FLOAT_EQ(kxGetFogScale(), 0.01f);
    EXPECT_FLOAT_EQ(kxGetFogDensity(), 0.0f);
    kxSetFogLinear(5.0f, 5.0f);  // no division by zero
    kxApplyFog(1);
    EXPECT_TRUE(std::isfinite(kxGetFogScale()));
    // TearDown resets only the lights, so the far plane of 500 would carry over to later tests.
    kxSetNearFarClip(1.0f, 10000.0f);
}

}  // namespace
