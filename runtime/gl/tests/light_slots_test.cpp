// Light slots applied to OpenGL's lights (read back with glGetLight) and to
// the values the standard shaders take.
#include "egl_context.h"
#include "gl_state.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// GoogleTest builds a new fixture object for each test, so each one begins with its own GL context
// and freshly initialised slots. The tests lean on those initial values, such as the parallel type
// and the diffuse colour of 1.
class LightSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_TRUE returns from SetUp on failure, so the slots are not initialised without a
        // context.
        ASSERT_TRUE(context_.Create()) << context_.error();
        kxInitLightSlots();
    }

    // GL writes four floats for a position but one for a cutoff or attenuation, so out needs room
    // for four and v[1] to v[3] can hold values of an earlier read.
    static void Light(GLenum light, GLenum name, GLfloat *out) { glGetLightfv(light, name, out); }

    kxgl_test::EglContext context_;
};

// The light sits at z = 10 and the target stays at the zeroed origin, which gives the direction
// (0, 0, -1). Fall-off from 1 to 5 gives the scale 1 / (5 - 1) = 0.25.
KXS_LIGHT_TARGET_SPOT Spot(Sint32 inner, Sint32 outer)
{
    KXS_LIGHT_TARGET_SPOT s = {};
    s.col[0] = s.col[1] = s.col[2] = s.col[3] = 1.0f;
    s.intensity = 1.0f;
    s.pos[2] = 10.0f;
    s.innerang = inner;
    s.outerang = outer;
    s.falloffstart = 1.0f;
    s.falloffend = 5.0f;
    return s;
}

TEST_F(LightSlots, AFifthLightOfAKindIsSwitchedOff)
{
    // The slots keep their initial parallel type, so all five compete for the same four places.
    // The one in slot 4 comes last and loses its on flag when the lights are applied.
    for (int i = 0; i < 5; ++i) kxSetLightSwitch(i, 1);
    kxApplyLights();
    EXPECT_EQ(kxGetLightSlot(4)->on, 0);
    EXPECT_EQ(kxGetLightSlot(3)->on, 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i), i < 4) << i;
    EXPECT_EQ(kxGetShaderLights()->numParallel, 4);
    // Slot indices past 7 are ignored.
    kxSetLightSwitch(8, 1);
    kxSetLightIntensity(8, 3.0f);
    EXPECT_EQ(kxGetLightSlot(8), nullptr);
}

TEST_F(LightSlots, LightsGetDenseNumbersByKind)
{
    KXS_LIGHT_POINT point = {};
    point.col[0] = point.col[1] = point.col[2] = 1.0f;
    point.intensity = 1.0f;
    point.pos[0] = 3.0f;
    point.falloffstart = 0.0f;
    point.falloffend = 0.0f;
    const KXS_LIGHT_TARGET_SPOT spot = Spot(0x1000, 0x4000);
    // Slots are loaded as spot, point, parallel, while GL numbers go to parallel, point, spot.
    // Slot 2 therefore lands in GL_LIGHT0 and slot 0 in GL_LIGHT2.
    kxSetLight(0, &spot, KXD_LIGHTTYPE_TARGET_SPOT);
    kxSetLight(1, &point, KXD_LIGHTTYPE_POINT);
    kxSetLightDirection(2, 0.0f, 0.0f, -1.0f);  // parallel, the initial type
    for (int i = 0; i < 3; ++i) kxSetLightSwitch(i, 1);
    kxApplyLights();
    GLfloat v[4];
    Light(GL_LIGHT0, GL_POSITION, v);  // the parallel light: towards it
    // The slot holds the direction the light travels, here z = -1. GL wants the vector towards the
    // light with w = 0, so the sign flips.
    EXPECT_EQ(v[2], 1.0f);
    EXPECT_EQ(v[3], 0.0f);
    Light(GL_LIGHT1, GL_POSITION, v);  // the point light
    EXPECT_EQ(v[0], 3.0f);
    EXPECT_EQ(v[3], 1.0f);
    Light(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, v);  // fall-off start 0
    // The quadratic term is 1 / start², which gives 1 for the spot's start of 1. A start of 0
    // would divide by zero and takes this large finite value instead.
    EXPECT_EQ(v[0], 1.0e12f);
    Light(GL_LIGHT1, GL_SPOT_CUTOFF, v);
    EXPECT_EQ(v[0], 180.0f);
    Light(GL_LIGHT2, GL_SPOT_CUTOFF, v);  // outer angle 0x4000
    EXPECT_EQ(v[0], 90.0f);
    Light(GL_LIGHT2, GL_SPOT_DIRECTION, v);  // from the position to the target
    EXPECT_FLOAT_EQ(v[2], -1.0f);
    Light(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));

    const KXS_SHADER_LIGHTS &sh = *kxGetShaderLights();
    EXPECT_EQ(sh.numParallel, 1);
    EXPECT_EQ(sh.numPoint, 1);
    EXPECT_EQ(sh.numSpot, 1);
    EXPECT_EQ(sh.pointFallOffScale[0], 1.0e12f);  // start = end
    EXPECT_EQ(sh.spotFallOffEnd[0], 5.0f);
    EXPECT_FLOAT_EQ(sh.spotFallOffScale[0], 0.25f);
    // The cosine falls as the angle grows, so the scale is negative: 1 / (0 - 0.924) is about
    // -1.08.
    EXPECT_FLOAT_EQ(sh.spotAngleScale[0], 1.0f / (kxCos(0x4000) - kxCos(0x1000)));
}

TEST_F(LightSlots, EqualSpotAnglesGiveAHardEdgeNotAnInfiniteScale)
{
    const KXS_LIGHT_TARGET_SPOT spot = Spot(0x2000, 0x2000);
    kxSetLight(0, &spot, KXD_LIGHTTYPE_TARGET_SPOT);
    kxSetLightSwitch(0, 1);
    kxApplyLights();
    const Float32 scale = kxGetShaderLights()->spotAngleScale[0];
    EXPECT_TRUE(std::isfinite(scale));
    // Equal angles make the cosine difference 0. The limit keeps the negative sign that an
    // ordinary spot's scale has.
    EXPECT_EQ(scale, -1.0e12f);
}

TEST_F(LightSlots, IntensityScalesColoursButNotAlpha)
{
    kxSetLightDiffuseColor(0, 0.8f, 0.6f, 0.4f);
    kxSetLightSwitch(0, 1);
    const struct {
        Float32 intensity;
        Float32 expect[4];
    } cases[] = {{1.0f, {0.8f, 0.6f, 0.4f, 1.0f}}, {0.5f, {0.4f, 0.3f, 0.2f, 1.0f}}};
    for (const auto &c : cases) {
        kxSetLightIntensity(0, c.intensity);
        kxApplyLights();
        GLfloat v[4];
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i], c.expect[i]) << c.intensity << " " << i;
    }
}

TEST_F(LightSlots, LoadingASlotByType)
{
    // Parallel: colour, intensity and direction; the slot's ambient goes to 0.
    kxSetLightAmbientColor(0, 0.5f, 0.5f, 0.5f);
    KXS_LIGHT_PARALLEL parallel = {};
    const Float32 colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const KXS_VECTOR direction = {1.0f, 0.0f, 0.0f};
    kxMakeParallelLight(&parallel, colour, 2.0f, &direction);
    kxSetLight(0, &parallel, KXD_LIGHTTYPE_PARALLEL);
    const KXS_LIGHT_SLOT &s = *kxGetLightSlot(0);
    // The slot keeps the colour unscaled beside its intensity of 2; the product is formed only
    // when lights are applied.
    EXPECT_EQ(s.diffuse[2], 0.3f);
    EXPECT_EQ(s.specular[1], 0.2f);
    EXPECT_EQ(s.intensity, 2.0f);
    EXPECT_EQ(s.direction[0], 1.0f);
    EXPECT_EQ(s.ambient[0], 0.0f);

    // Rotation spot, rotation type 4: direction (-sY cX, sX, -cX cY).
    KXS_LIGHT_ROTATION_SPOT rot = {};
    rot.rottype = 4;
    rot.rot[1] = 0x4000;
    rot.outerang = 0x2000;
    rot.falloffstart = 2.0f;
    rot.falloffend = 4.0f;
    kxSetLight(1, &rot, KXD_LIGHTTYPE_ROTATION_SPOT);
    const KXS_LIGHT_SLOT &r = *kxGetLightSlot(1);
    // Y is a quarter turn and X is 0, so the direction is (-1, 0, 0). The tolerance allows for a
    // cosine that is not exactly 0.
    EXPECT_NEAR(r.direction[0], -1.0f, 1e-6);
    EXPECT_NEAR(r.direction[2], 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(r.spotCutoff, 45.0f);
    EXPECT_FLOAT_EQ(r.quadraticAttenuation, 0.25f);

    // A record in slot form is copied; an unknown type only stores the type.
    KXS_LIGHT_SLOT_DATA data = {};
    data.diffuse[0] = 0.7f;
    data.spotCutoff = 30.0f;
    data.quadraticAttenuation = 0.5f;
    kxSetLight(2, &data, KXD_LIGHTTYPE_SLOT_FORM);
    EXPECT_EQ(kxGetLightSlot(2)->diffuse[0], 0.7f);
    EXPECT_EQ(kxGetLightSlot(2)->spotCutoff, 30.0f);
    // The record was zeroed, so this 1 does not come from it.
    EXPECT_EQ(kxGetLightSlot(2)->intensity, 1.0f);
    kxSetLight(3, &parallel, 64);
    EXPECT_EQ(kxGetLightSlot(3)->type, 64);
    // The parallel record's red is 0.1, so a value of 1 shows that none of its colour was read.
    EXPECT_EQ(kxGetLightSlot(3)->diffuse[0], 1.0f);
}

}  // namespace
