// renderer_setup.cpp - renderer capabilities, screen constants and the
// projection load (with the depth range converted for OpenGL).
#include "gl_state.h"

#include <epoxy/gl.h>

#include <cstring>

namespace kxgl {

State MakeInitialState()
{
    State st = {};
    DrawSettings &d = st.draw;
    d.normalLength = d.tangentLength = d.binormalLength = 1.0f;
    const Float32 white[4] = {1, 1, 1, 1}, red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        d.normalColor[i] = white[i];
        d.tangentColor[i] = red[i];
        d.binormalColor[i] = green[i];
        d.resetColor[i] = white[i];
    }
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so this gives each shadow entry
    // the identity.
    for (auto &shadow : d.shadow)
        for (int i = 0; i < 16; ++i) shadow.matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    st.material.fogEnd = 1.0f;
    st.material.fogDensity = 1.0f;
    st.material.lastFlags = 0xFFFFFFFFu;
    st.primitive.shininess = 16.0f;
    st.primitive.blendMode = 1;
    st.primitive.emission[3] = 1.0f;
    st.primitive.ambient[0] = st.primitive.ambient[1] = st.primitive.ambient[2] = 0.0f;
    for (int i = 0; i < 16; ++i) st.primitive.matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    st.lockedList = -1;
    InitLightState(st.lights);
    InitStdShaderState(st.shader);
    return st;
}

}  // namespace kxgl

extern "C" {

// A null list, which glGetString can return, or an empty name counts as not supported.
Sint32 kxHasExtension(const char *name, const char *extensions)
{
    if (!name || !extensions || !*name) return 0;
    const size_t len = std::strlen(name);
    // A hit counts when a space or the end follows it, so a longer name that starts the same does
    // not match; the search then resumes one character on to find a later full entry.
    for (const char *p = std::strstr(extensions, name); p; p = std::strstr(p + 1, name)) {
        const char next = p[len];
        if (next == ' ' || next == '\0') return 1;
    }
    return 0;
}

void kxProbeRendererCaps(void)
{
    kxgl::Caps &caps = kxgl::GlState().caps;
    const char *ext = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    caps.textureUnits = units;
    GLint coords = 0;
    glGetIntegerv(GL_MAX_TEXTURE_COORDS, &coords);
    caps.textureCoords = coords;
    // 128 is the fixed-function limit and stands unless the extension reports another.
    caps.maxShininess = 128.0f;
    if (kxHasExtension("GL_NV_light_max_exponent", ext)) {
        GLfloat shininess = 0.0f;
        glGetFloatv(GL_MAX_SHININESS_NV, &shininess);
        caps.maxShininess = shininess;
    }
}

// The first call also probes the renderer, so a GL context must be current by then.
void kxSetScreenSize(const Sint32 size[2])
{
    kxgl::State &st = kxgl::GlState();
    if (!st.caps.probed) {
        st.caps.probed = true;
        kxProbeRendererCaps();
        kxInitDebugSphere();
    }
    kxgl::Screen &s = st.screen;
    s.width = static_cast<Float32>(size[0]);
    s.height = static_cast<Float32>(size[1]);
    s.hw = s.width * 0.5f;
    s.hh = s.height * 0.5f;
    s.left = -s.hw;
    // Pixel edges around a centred origin: a width of 640 gives left -320 and right 319.
    s.right = s.width - 1.0f - s.hw;
    s.top = -s.hh;
    s.bottom = s.height - 1.0f - s.hh;
    kxSetNearFarClip(1.0f, 10000.0f);
}

// The state and the view volume get the matrix as passed in; OpenGL alone gets the converted copy.
// Screen size must be set first, and GL_PROJECTION stays the current matrix mode afterwards.
void kxSetProjectionMatrix(const KXS_MATRIX *m, Sint32 kind)
{
    kxgl::State &st = kxgl::GlState();
    st.projection = *m;
    st.projectionKind = kind;
    const kxgl::Screen &s = st.screen;
    const Float32 screen[6] = {s.hw, s.hh, s.left, s.right, s.top, s.bottom};
    kxSetViewVolumeProjection(m, kind, screen);
    // OpenGL's depth runs from -1 to 1: z' = 2z + w in every column.
    KXS_MATRIX gl = *m;
    // Incoming z/w of -1, -0.5 and 0 becomes -1, 0 and 1.
    for (int c = 0; c < 4; ++c) gl.m[c * 4 + 2] = 2.0f * m->m[c * 4 + 2] + m->m[c * 4 + 3];
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(gl.m);
}

}  // extern "C"
