// Renderer setup under a real OpenGL context: screen constants, the
// projection load with its depth conversion, the view volume it fills, and
// the extension string test.
#include "egl_context.h"
#include "gl_state.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

class RuntimeGl : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own context. If creation
    // fails, the assertion keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(context_.Create()) << context_.error(); }
    kxgl_test::EglContext context_;
};

TEST_F(RuntimeGl, ScreenConstantsOf640x480)
{
    // These clip distances do not reach the view volume: after the screen size is set it reads 1
    // and 10000.
    kxSetNearFarClip(5.0f, 50.0f);
    const Sint32 size[2] = {640, 480};
    kxSetScreenSize(size);
    const kxgl::Screen &s = kxgl::GlState().screen;
    EXPECT_EQ(s.hw, 320.0f);
    EXPECT_EQ(s.hh, 240.0f);
    EXPECT_EQ(s.left, -320.0f);
    // The right and bottom edges name the last pixel, so they are one less than half the size: 320
    // - 1 = 319.
    EXPECT_EQ(s.right, 319.0f);
    EXPECT_EQ(s.top, -240.0f);
    EXPECT_EQ(s.bottom, 239.0f);
    EXPECT_EQ(kxGetViewVolume()->znear, 1.0f);
    EXPECT_EQ(kxGetViewVolume()->zfar, 10000.0f);
    // The first call probed the renderer.
    const kxgl::Caps &caps = kxgl::GlState().caps;
    EXPECT_GT(caps.textureUnits, 0);
    EXPECT_GT(caps.maxShininess, 0.0f);
    EXPECT_NE(kxGetDebugSphere()[0].x, 0.0f);
}

TEST_F(RuntimeGl, ProjectionIsLoadedInOpenGLDepthRange)
{
    const Sint32 size[2] = {640, 480};
    kxSetScreenSize(size);
    KXS_MATRIX p;
    kxMakePerspectiveMatrix(&p, 0x4000, 1.0f, 1.0f, 100.0f);
    kxSetProjectionMatrix(&p, 0);
    GLfloat loaded[16];
    glGetFloatv(GL_PROJECTION_MATRIX, loaded);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Loading replaces the depth row by 2 * z + w: 2 * (-1/99) - 1 = -101/99, and 2 * (-100/99) +
    // 0 = -200/99. That maps depths of -1..0 to OpenGL's -1..1.
    EXPECT_FLOAT_EQ(loaded[10], -101.0f / 99.0f);
    EXPECT_FLOAT_EQ(loaded[14], -200.0f / 99.0f);
    EXPECT_FLOAT_EQ(loaded[0], 1.0f);
    EXPECT_EQ(loaded[11], -1.0f);
    // The state keeps the matrix as it was passed in; only the one given to OpenGL is converted.
    const KXS_MATRIX &stored = kxgl::GlState().projection;
    EXPECT_FLOAT_EQ(stored.m[10], -1.0f / 99.0f);
    EXPECT_FLOAT_EQ(stored.m[14], -100.0f / 99.0f);

    // The view volume now has side planes: a sphere beyond the left edge is out.
    KXS_MATRIX id;
    kxMakeUnitMatrix(&id);
    // At depth 50 this projection is 50 wide to each side. The sphere at x = -60 lies about 7
    // beyond the slanted plane, more than its radius of 1.
    const KXS_VECTOR left = {-60, 0, -50}, ahead = {0, 0, -50};
    EXPECT_EQ(kxClipSphere(&left, 1.0f, &id), KXD_NODESTAT_OUTSIDE);
    EXPECT_EQ(kxClipSphere(&ahead, 1.0f, &id), KXD_NODESTAT_INSIDE);
}

TEST_F(RuntimeGl, DepthRowOfAnyProjection)
{
    const Sint32 size[2] = {64, 64};
    kxSetScreenSize(size);
    KXS_MATRIX p;
    // Distinct entries 1 to 16 expose any mixed-up element. In column 0 the depth entry becomes 2
    // * 3 + 4 = 10, and small integers like these compare exactly.
    for (int i = 0; i < 16; ++i) p.m[i] = static_cast<float>(i + 1);
    kxSetProjectionMatrix(&p, 1);
    GLfloat loaded[16];
    glGetFloatv(GL_PROJECTION_MATRIX, loaded);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(loaded[c * 4 + 2], 2.0f * p.m[c * 4 + 2] + p.m[c * 4 + 3]) << c;
        EXPECT_EQ(loaded[c * 4 + 1], p.m[c * 4 + 1]) << c;
    }
}

TEST(RuntimeGlExtensions, NameMustEndAtABlankOrTheEnd)
{
    const char *name = "GL_NV_light_max_exponent";
    // The fifth case matters most: the first match is only the start of a longer name, so the
    // search has to go on and find the real one behind it.
    struct Case {
        const char *extensions;
        Sint32 expect;
    } cases[] = {
        {"GL_ARB_multitexture GL_NV_light_max_exponent", 1},
        {"GL_NV_light_max_exponent GL_ARB_multitexture", 1},
        {"GL_NV_light_max_exponent2 GL_ARB_multitexture", 0},
        {"GL_NV_light_max_exponent_x", 0},
        {"GL_NV_light_max_exponent2 GL_NV_light_max_exponent", 1},
        {"", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(kxHasExtension(name, c.extensions), c.expect) << c.extensions;
    // A null extension string counts as having no extensions.
    EXPECT_EQ(kxHasExtension(name, nullptr), 0);
}

}  // namespace
