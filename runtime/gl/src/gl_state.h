// gl_state.h - the OpenGL back end's library-wide state: capabilities,
// screen constants, the last projection, the draw settings, the light slots
// and the standard shader system.
#pragma once

#include "kxruntime_gl.h"

namespace kxgl {

struct Caps {
    Sint32 textureUnits;
    Float32 maxShininess;
    bool probed;
};

// Screen rectangle in pixels relative to the centre.
struct Screen {
    Float32 width, height;
    Float32 hw, hh;
    Float32 left, right, top, bottom;
};

// Debug line settings and the shadow and user-sampler entries the texture
// stages and the shader binding read.
struct DrawSettings {
    Float32 normalLength, tangentLength, binormalLength;
    Float32 normalColor[4], tangentColor[4], binormalColor[4], resetColor[4];
    struct Shadow {
        Uint32 texture;
        Float32 matrix[16];
        Float32 color[3];
    } shadow[2];
    Uint32 userSampler[6];
};

struct Lights {
    KXS_LIGHT_SLOT slot[KXD_LIGHT_SLOT_COUNT];
    Float32 ambient[4];
    KXS_MATRIX matrix;
    KXS_SHADER_LIGHTS shader;
};

struct StdShader {
    Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT];
    KXS_STDSHADER_KEY *keys;          // compiled keys, sorted
    KXS_STDSHADER_PROGRAM *records;   // compiled, then pending
    Sint32 capacity, registered, compiled;
    KXS_STDSHADER_KEY lastKey;        // all ones when none
    const KXS_STDSHADER_PROGRAM *current;
    Sint32 lastMaterial, lastPass;
    KXS_STDSHADER_KEY plainKey, plainTexturedKey;
    Float32 userUniform[KXD_STDSHADER_USER_UNIFORMS][4];
    Float32 dualParaboloid[9];
    Uint32 failedVertex, failedFragment, failedProgram;
    const char *failedVertexText, *failedFragmentText;
};

struct State {
    Caps caps;
    Screen screen;
    KXS_MATRIX projection;  // the library's depth convention
    Sint32 projectionKind;
    DrawSettings draw;
    KXS_DRAW_CONTEXT context;
    Lights lights;
    StdShader shader;
    KXS_TEXINFO_LIST *texList;  // the current texture list
};

State &GlState();

// Start values, also used by the init calls.
void InitLightState(Lights &lights);
void InitStdShaderState(StdShader &shader);

}  // namespace kxgl
